/*
 * Writes the run's ten tab-separated result files. Each file is described by a table of columns,
 * and every column pairs a header name with a function that reads one value from a snapshot
 * struct: Month for the eight monthly files, Year for the soil organic matter file. INITOUTPUT
 * builds the scenario code and the layer labels, then opens each file and writes its header from
 * the same column tables. Because rows come from those tables too, the headers and rows line up.
 * PRINTMONTHLY and PRINTANNUALLY fill the shared reusable item buffer in State::row, and
 * CLOSE_OUTPUTFILES must run last to close the units opened here.
 */
#include "PRINTOUT.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "MYOPENFILE.h"
#include "SINGLE.h"

namespace PRINTOUT {

namespace {

// Sits between every two values of a row and of a header; each layout takes it through an A1
// field.
constexpr std::string_view TAB = "\t";

// Row layouts: the first value, then groups of a TAB and a value.
const FIO::Format Fixed2("(F10.4,50(A1,F12.2))");
// Used for the water file, whose soil moisture values need six decimals.
const FIO::Format Fixed6("(F10.4,50(A1,F12.6))");
const FIO::Format General2("(F10.4,50(A1,G12.2))");
const FIO::Format General4("(F10.4,50(A1,G12.4))");
const FIO::Format YearGeneral4("(I4,50(A1,G12.4))");
// Matches DocColumns: the year in I4, a TAB, the day of year in I3, a TAB, the run time in F10.4,
// then the per-layer values.
const FIO::Format DateGeneral2("(I4,A1,I3,A1,F10.4,50(A1,G12.2))");
// Used for the cover row, which is built by hand because its width follows the number of plant
// groups.
const FIO::Format YearCover("(I4,500(A1,F7.3))");

/// One column of a result file, or one column per soil layer. `Rows` holds
/// what the file's rows are made of.
template <class Rows>
struct Column {
  std::string_view name;    ///< the column name; of a per-layer column the part before the layer label
  std::string_view suffix;  ///< of a per-layer column the part after the layer label
  // When true, the column repeats once per layer, and the layer index passed to value runs from 0
  // to nLayers - 1.
  bool perLayer;
  // Only captureless lambdas and plain functions fit here, so each column table stays a static
  // array with no per-call allocation.
  FIO::Item (*value)(const Rows&, std::size_t layer);  ///< layer: 0 = top layer
};

// A single column has an empty suffix, and writeRow calls its value function once, with layer 0.
template <class Rows>
constexpr Column<Rows> single(std::string_view name, FIO::Item (*value)(const Rows&, std::size_t)) {
  return {name, {}, false, value};
}
// A per-layer header name is prefix + label + suffix, for example "mst" + "2" + "(l/m3)" gives
// "mst2(l/m3)".
template <class Rows>
constexpr Column<Rows> layered(std::string_view prefix, std::string_view suffix,
                               FIO::Item (*value)(const Rows&, std::size_t)) {
  return {prefix, suffix, true, value};
}

/// The header line: the column names joined by TABs, a per-layer column
/// once for each layer label.
template <class Rows>
std::string headerLine(std::span<const Column<Rows>> columns, const std::vector<std::string>& labels) {
  // Puts a TAB only between names. With labels {"1","2"}, the water header starts
  // "Timestep\tPrec(l/m2)\tmst1(l/m3)\tmst2(l/m3)\tPotEvp(l/dt)".
  std::string line;
  auto add = [&line](std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    if (!line.empty()) line.append(TAB);
    line.append(a).append(b).append(c);
  };
  for (const Column<Rows>& c : columns) {
    if (!c.perLayer) {
      add(c.name);
      continue;
    }
    for (const std::string& label : labels) add(c.name, label, c.suffix);
  }
  return line;
}

/// Write one row: the column values in column order, a per-layer column for
/// layers 1 to nLayers, joined by TABs.
template <class Rows>
void writeRow(FIO::Runtime& rt, int unit, const FIO::Format& layout, std::span<const Column<Rows>> columns,
              const Rows& rows, int nLayers, std::vector<FIO::Item>& row) {
  // Clearing keeps the capacity reserved in INITOUTPUT, so later rows do not reallocate.
  row.clear();
  for (const Column<Rows>& c : columns) {
    // A negative nLayers gives per-layer columns no values. Headers and rows line up only when
    // nLayers equals the count INITOUTPUT made the labels from.
    const std::size_t n = c.perLayer ? static_cast<std::size_t>(std::max(nLayers, 0)) : 1;
    for (std::size_t i = 0; i < n; ++i) {
      // Items alternate value, TAB, value, which matches the layouts' first field followed by
      // repeated (A1, number) groups.
      if (!row.empty()) row.emplace_back(TAB);
      row.push_back(c.value(rows, i));
    }
  }
  FIO::writeFormatted(rt, unit, layout, row);
}

/// Nutrient content as % of the dry mass; a pool without mass holds 0 %.
double percent(double nutrient, double dw) { return dw != 0.0 ? nutrient / dw * 100.0 : 0.0; }

// Adds the four organic matter pools of a layer into one total for the yearly row.
double poolSum(const std::array<double, 4>& pools) {
  double s = 0.0;
  for (double p : pools) s += p;
  return s;
}

// ---------------------------------------------------------------------------
// Monthly files

/// What the monthly rows are made of.
struct Month {
  const GeneralData& general;
  // Per-layer columns index this vector directly with the layer index, so it must hold at least
  // nLayers layers.
  const std::vector<SoilLayer>& layers;
  const BiomassData& veg;
  const BiomassData& harv;
  const GrowthState& growth;
  const HYDROLOGY::State& hydro;
  // Chosen by PRINTMONTHLY from MonthIndex; it supplies precipitation and the date columns.
  const ClimateRecord& record;  ///< the month's climate record
  double RunTime;
  double TimeStep;
  int nLayers;
  // PRINTMONTHLY sets these only when the foliage mass is nonzero, so the zero default stands for
  // bare trees.
  std::array<double, 4> leafPct;  ///< foliage nutrients, % of the foliage mass; 0 without foliage
  // Sums of the unscaled per-layer values; NMNtot is therefore not multiplied by TimeStep, unlike
  // the per-layer NMN columns.
  double NMCtot, NMNtot, NMBctot;  ///< mineralisation summed over the layers
};

using MonthColumn = Column<Month>;

FIO::Item runTime(const Month& m, std::size_t) { return m.RunTime; }

/// A fine-root pool; a layer without a root pool counts as an empty one.
const BiomassPool& rootOf(const Month& m, std::size_t i) {
  // An empty pool returned when veg.root holds fewer pools than there are layers, so per-layer
  // root columns never read past veg.root.
  static const BiomassPool none;
  return i < m.veg.root.size() ? m.veg.root[i] : none;
}

// The nutrient index is a template argument, so each nutrient gets its own plain function that
// fits the value pointer.
template <std::size_t k>
FIO::Item plantNut(const Month& m, std::size_t) { return m.growth.PlantNut[k]; }
template <std::size_t k>
FIO::Item leafPct(const Month& m, std::size_t) { return m.leafPct[k]; }
// Wood percentages have no zero guard of their own; percent returns 0 when the wood mass is 0.
template <std::size_t k>
FIO::Item woodPct(const Month& m, std::size_t) { return percent(m.veg.wood.nuts[k], m.veg.wood.dw); }
template <std::size_t k>
FIO::Item rootPct(const Month& m, std::size_t i) {
  const BiomassPool& r = rootOf(m, i);
  return percent(r.nuts[k], r.dw);
}
template <std::size_t k>
FIO::Item maxStore(const Month& m, std::size_t) { return m.growth.NutMaxStore[k]; }

// The tree file has no per-layer column, so its width does not depend on nLayers.
const MonthColumn TreColumns[] = {
    single<Month>("timestep", runTime),
    single<Month>("Leaves (g/m2)", [](const Month& m, std::size_t) -> FIO::Item { return m.veg.foliage.dw; }),
    single<Month>("LAI (m2/m2)", [](const Month& m, std::size_t) -> FIO::Item { return m.growth.LAI; }),
    single<Month>("Stem (g/m2)", [](const Month& m, std::size_t) -> FIO::Item { return m.veg.wood.dw; }),
    single<Month>("Fineroots (g/m2)", [](const Month& m, std::size_t) -> FIO::Item { return m.growth.Fineroots; }),
    single<Month>("folN%", leafPct<ANNUALSUMS::iN>),
    single<Month>("HarvWood (g/m2)", [](const Month& m, std::size_t) -> FIO::Item { return m.harv.wood.dw; }),
};

// Water values are scaled by 1000. Potential evaporation is also multiplied by 365 × TimeStep:
// with TimeStep 1/12 the factor is 1000 × 30.4167 ≈ 30417, while actual evaporation gets only
// 1000.
const MonthColumn WatColumns[] = {
    single<Month>("Timestep", runTime),
    single<Month>("Prec(l/m2)", [](const Month& m, std::size_t) -> FIO::Item { return m.record.precipitation * 1000.0; }),
    layered<Month>("mst", "(l/m3)",
                   [](const Month& m, std::size_t i) -> FIO::Item { return m.layers[i].moistureStart * 1000.0; }),
    single<Month>("PotEvp(l/dt)",
                  [](const Month& m, std::size_t) -> FIO::Item { return m.growth.PotEvp * 1000.0 * 365.0 * m.TimeStep; }),
    single<Month>("ActEvp(l/dt)", [](const Month& m, std::size_t) -> FIO::Item { return m.growth.ActEvp * 1000.0; }),
    single<Month>("percolation(l/dt)",
                  [](const Month& m, std::size_t) -> FIO::Item {
                    // Percolation is the outflow of the deepest written layer, index nLayers - 1,
                    // scaled by the step length.
                    return m.layers[static_cast<std::size_t>(m.nLayers) - 1].layerOutflow * m.TimeStep * 1000.0;
                  }),
    single<Month>("DWater", [](const Month& m, std::size_t) -> FIO::Item { return m.growth.DWater; }),
};

// Every layer of one quantity comes before the next quantity, so with 3 layers the row holds
// timestep, then 3 ActNUpt values, 3 ActBcUpt values, and so on.
const MonthColumn UptakeColumns[] = {
    single<Month>("Timestep", runTime),
    layered<Month>("ActNUpt_", "(keq/m2,dt)", [](const Month& m, std::size_t i) -> FIO::Item { return m.layers[i].Uno3; }),
    layered<Month>("ActBcUpt_", "(keq/m2,dt)", [](const Month& m, std::size_t i) -> FIO::Item { return m.layers[i].UBc; }),
    layered<Month>("PotNUpt_", "(keq/m2,dt)",
                   [](const Month& m, std::size_t i) -> FIO::Item { return m.layers[i].PotNUpt; }),
    layered<Month>("PotBcUpt_", "(keq/m2,dt)",
                   [](const Month& m, std::size_t i) -> FIO::Item { return m.layers[i].PotBcUpt; }),
};

// Thirteen single columns plus four per-layer ones give 13 + 4 × nLayers values, the widest
// monthly row. INITOUTPUT reserves the buffer for this.
const MonthColumn VegNutColumns[] = {
    single<Month>("Timestep", runTime),
    single<Month>("PlantN(g/m2)", plantNut<ANNUALSUMS::iN>),
    single<Month>("PlantMg(g/m2)", plantNut<ANNUALSUMS::iMg>),
    single<Month>("PlantCa(g/m2)", plantNut<ANNUALSUMS::iCa>),
    single<Month>("PlantK(g/m2,yr)", plantNut<ANNUALSUMS::iK>),
    single<Month>("LeafN(%)", leafPct<ANNUALSUMS::iN>),
    single<Month>("LeafMg(%)", leafPct<ANNUALSUMS::iMg>),
    single<Month>("LeafCa(%)", leafPct<ANNUALSUMS::iCa>),
    single<Month>("LeafK(%)", leafPct<ANNUALSUMS::iK>),
    single<Month>("WoodN(%)", woodPct<ANNUALSUMS::iN>),
    single<Month>("WoodMg(%)", woodPct<ANNUALSUMS::iMg>),
    single<Month>("WoodCa(%)", woodPct<ANNUALSUMS::iCa>),
    single<Month>("WoodK(%)", woodPct<ANNUALSUMS::iK>),
    layered<Month>("RootN_", "(%)", rootPct<ANNUALSUMS::iN>),
    layered<Month>("RootMg_", "(%)", rootPct<ANNUALSUMS::iMg>),
    layered<Month>("RootCa_", "(%)", rootPct<ANNUALSUMS::iCa>),
    layered<Month>("RootK_", "(%)", rootPct<ANNUALSUMS::iK>),
};

// Store limits are shown next to the stores, so any excess over a limit can be read off one row.
const MonthColumn NutPoolsColumns[] = {
    single<Month>("timestep", runTime),
    single<Month>("Plant N", plantNut<ANNUALSUMS::iN>),
    single<Month>("Plant Mg", plantNut<ANNUALSUMS::iMg>),
    single<Month>("Plant Ca", plantNut<ANNUALSUMS::iCa>),
    single<Month>("Plant K", plantNut<ANNUALSUMS::iK>),
    single<Month>("NMaxStore", maxStore<ANNUALSUMS::iN>),
    single<Month>("MgMaxStore", maxStore<ANNUALSUMS::iMg>),
    single<Month>("CaMaxStore", maxStore<ANNUALSUMS::iCa>),
    single<Month>("KMaxStore", maxStore<ANNUALSUMS::iK>),
    single<Month>("BudN(g/m2)", [](const Month& m, std::size_t) -> FIO::Item { return m.growth.BudNut[ANNUALSUMS::iN]; }),
    // Bud dry mass from its carbon with the carbon fraction 0.45; without
    // buds (through the first year of a run) the concentration is 0.
    single<Month>("BudN/Dw (%)",
                  [](const Month& m, std::size_t) -> FIO::Item {
                    // Example: BudC 0.9 g/m2 gives a dry mass of 2.0 g/m2, and BudN 0.03 g/m2 then
                    // gives 1.5 %.
                    return percent(m.growth.BudNut[ANNUALSUMS::iN], m.growth.BudC / sp(0.45f));
                  }),
};

// Of the three per-layer values, only NMN is multiplied by TimeStep. NMC and NMBc are written as
// the layers hold them.
const MonthColumn MineralisationColumns[] = {
    single<Month>("timestep", runTime),
    layered<Month>("NMC(g/m2/dt)_l", "", [](const Month& m, std::size_t i) -> FIO::Item { return m.layers[i].NMC; }),
    layered<Month>("NMN(meq/m2/dt)_l", "",
                   [](const Month& m, std::size_t i) -> FIO::Item { return m.layers[i].NMN * m.TimeStep; }),
    layered<Month>("NMBc(meq/m2/dt)_l", "", [](const Month& m, std::size_t i) -> FIO::Item { return m.layers[i].NMBc; }),
    single<Month>("NMCtot(meq/m2/dt)", [](const Month& m, std::size_t) -> FIO::Item { return m.NMCtot; }),
    // The layers' rates, not multiplied by the step length.
    single<Month>("NMNtot(meq/m2/dt)", [](const Month& m, std::size_t) -> FIO::Item { return m.NMNtot; }),
    single<Month>("NMBctot(meq/m2/dt)", [](const Month& m, std::size_t) -> FIO::Item { return m.NMBctot; }),
};

const MonthColumn LeachColumns[] = {
    single<Month>("timestep", runTime),
    single<Month>("LeachN (g/m2/dt)", [](const Month& m, std::size_t) -> FIO::Item { return m.hydro.LeachN; }),
    single<Month>("LeachMg (g/m2/dt)", [](const Month& m, std::size_t) -> FIO::Item { return m.hydro.LeachMg; }),
    single<Month>("LeachCa (g/m2/dt)", [](const Month& m, std::size_t) -> FIO::Item { return m.hydro.LeachCa; }),
    single<Month>("LeachK (g/m2/dt)", [](const Month& m, std::size_t) -> FIO::Item { return m.hydro.LeachK; }),
    single<Month>("LeachBC (kmol/m2/dt)", [](const Month& m, std::size_t) -> FIO::Item { return m.hydro.LeachBC; }),
    single<Month>("LeachDOC", [](const Month& m, std::size_t) -> FIO::Item { return m.hydro.LeachDOC; }),
    single<Month>("bc0", [](const Month& m, std::size_t) -> FIO::Item { return m.general.bc0; }),
};

// The only monthly file whose rows start with the date, so it uses DateGeneral2 instead of a
// layout with one leading F10.4 field.
const MonthColumn DocColumns[] = {
    single<Month>("Year", [](const Month& m, std::size_t) -> FIO::Item { return m.record.year; }),
    single<Month>("DOY", [](const Month& m, std::size_t) -> FIO::Item { return m.record.dayOfYear; }),
    single<Month>("timestep", runTime),
    layered<Month>("DOC layer", "", [](const Month& m, std::size_t i) -> FIO::Item { return m.layers[i].doc; }),
};

/// A monthly file: its unit, row layout and columns.
struct MonthlyFile {
  // A pointer to a State member, so the same table serves whichever State is passed in.
  int State::*unit;
  const FIO::Format* layout;
  // Points into one of the column arrays above; the arrays are static, so the span never dangles.
  std::span<const MonthColumn> columns;
};

/// The monthly files in the order their rows are written.
const MonthlyFile MonthlyFiles[] = {
    {&State::TreUnit, &Fixed2, TreColumns},
    {&State::WatUnit, &Fixed6, WatColumns},
    {&State::UptakeResUnit, &General2, UptakeColumns},
    {&State::VegNutResUnit, &Fixed2, VegNutColumns},
    {&State::NutPoolsVegUnit, &Fixed2, NutPoolsColumns},
    {&State::MineralisationUnit, &General4, MineralisationColumns},
    {&State::LeachMonthlyUnit, &General2, LeachColumns},
    {&State::DocUnit, &DateGeneral2, DocColumns},
};

// ---------------------------------------------------------------------------
// Yearly files

/// What the yearly row of the soil organic matter file is made of.
struct Year {
  int year;
  // Taken from RunLayers.front(), so PRINTANNUALLY needs at least one layer.
  const SoilLayer& top;  ///< layer 1
  const GrowthState& growth;
  double somc, somn, somBc;  ///< the layer's four pools summed
};

using YearColumn = Column<Year>;

// The c/n column divides the summed C by the summed N without a guard, so zero organic N gives a
// non-finite value.
const YearColumn SomColumns[] = {
    single<Year>("Year", [](const Year& y, std::size_t) -> FIO::Item { return y.year; }),
    single<Year>("somc1 (g/m2)", [](const Year& y, std::size_t) -> FIO::Item { return y.somc; }),
    single<Year>("somn (g/m2)", [](const Year& y, std::size_t) -> FIO::Item { return y.somn; }),
    single<Year>("c/n1", [](const Year& y, std::size_t) -> FIO::Item { return y.somc / y.somn; }),
    single<Year>("somBc1 (g/m2)", [](const Year& y, std::size_t) -> FIO::Item { return y.somBc; }),
    single<Year>("doc1 (?)", [](const Year& y, std::size_t) -> FIO::Item { return y.top.doc; }),
    single<Year>("deadwood C (g/m2)",
                 [](const Year& y, std::size_t) -> FIO::Item { return y.growth.DeadWood[ANNUALSUMS::DeadWoodMass]; }),
    single<Year>("deadwood N (g/m2)",
                 [](const Year& y, std::size_t) -> FIO::Item { return y.growth.DeadWood[1 + ANNUALSUMS::iN]; }),
};

/// Header of the cover file: "Year", the plant groups' names, "Mass Index".
std::string coverHeader(std::span<const PlantGroup> plants) {
  // Names are right-trimmed so that padding blanks do not end up in the header.
  std::string line = "Year";
  for (const PlantGroup& p : plants) line.append(TAB).append(FIO::rtrim(p.name));
  line.append(TAB).append("Mass Index");
  return line;
}

// ---------------------------------------------------------------------------
// The ten files

/// What the header lines are made of.
struct HeaderInputs {
  const std::vector<std::string>& labels;
  // Holds only the first `groups` plant groups, so the cover header has as many names as the cover
  // row has values.
  std::span<const PlantGroup> plants;
};

/// A result file: its unit and name, results folder + [site] + middle +
/// RunCode + extension, and its header line.
struct ResultFile {
  int State::*unit;
  bool siteNamed;  ///< the name begins with the site name
  // The name is folder + [site] + middle + RunCode + extension. With folder "out", separator '/',
  // site "S1" and code "213" this gives "out/S1.tre.213.txt", "out/uptakeres.213.txt" and
  // "out/S1.213.veg".
  std::string_view middle;
  std::string_view extension;
  // Each entry's lambda calls headerLine on the same column table its rows use, so the header
  // matches the row.
  std::string (*header)(const HeaderInputs&);
};

/// The ten files in the order they are opened.
const ResultFile ResultFiles[] = {
    {&State::TreUnit, true, ".tre.", ".txt",
     [](const HeaderInputs& h) { return headerLine<Month>(TreColumns, h.labels); }},
    {&State::WatUnit, true, ".wat.", ".txt",
     [](const HeaderInputs& h) { return headerLine<Month>(WatColumns, h.labels); }},
    {&State::UptakeResUnit, false, "uptakeres.", ".txt",
     [](const HeaderInputs& h) { return headerLine<Month>(UptakeColumns, h.labels); }},
    {&State::VegNutResUnit, false, "vegnutres.", ".txt",
     [](const HeaderInputs& h) { return headerLine<Month>(VegNutColumns, h.labels); }},
    {&State::NutPoolsVegUnit, false, "nutpoolsveg.", ".txt",
     [](const HeaderInputs& h) { return headerLine<Month>(NutPoolsColumns, h.labels); }},
    {&State::MineralisationUnit, false, "decomposed.", ".txt",
     [](const HeaderInputs& h) { return headerLine<Month>(MineralisationColumns, h.labels); }},
    {&State::SomUnit, true, ".som.", ".txt",
     [](const HeaderInputs& h) { return headerLine<Year>(SomColumns, h.labels); }},
    {&State::LeachMonthlyUnit, false, "Leachmonthly.", ".txt",
     [](const HeaderInputs& h) { return headerLine<Month>(LeachColumns, h.labels); }},
    {&State::DocUnit, false, "DOC.", ".txt",
     [](const HeaderInputs& h) { return headerLine<Month>(DocColumns, h.labels); }},
    {&State::VegUnit, true, ".", ".veg", [](const HeaderInputs& h) { return coverHeader(h.plants); }},
};

}  // namespace

void INITOUTPUT(FIO::Runtime& rt, State& st, std::string_view ResultsFolder, int nLayers, int nPlants,
                const std::vector<PlantGroup>& plants, std::string_view siteName, int climScen, int depScen,
                int mgmtScen) {
  // A negative layer count is treated as 0 layers.
  const std::size_t layers = static_cast<std::size_t>(std::max(nLayers, 0));
  st.layerLabels.clear();
  // Labels are made before the headers are built, because every per-layer header name uses them.
  for (std::size_t i = 1; i <= layers; ++i) st.layerLabels.push_back(std::to_string(i));

  // One digit per scenario number, as an I1 field writes it.
  st.RunCode = FIO::fieldI(climScen, 1).append(FIO::fieldI(depScen, 1)).append(FIO::fieldI(mgmtScen, 1));

  // Room for the longest row: the tree nutrient file's, or the cover file's.
  const std::size_t groups = static_cast<std::size_t>(std::clamp(nPlants, 0, static_cast<int>(plants.size())));
  st.row.clear();
  // Values plus the TABs between them take about twice the value count. With 5 layers the widest
  // monthly row has 13 + 20 = 33 values, so 66 items are reserved.
  st.row.reserve(2 * std::max(13 + 4 * layers, groups + 2));

  // Trailing blanks are trimmed from the folder, then one path separator is appended before each
  // file name.
  const std::string folder = std::string(FIO::rtrim(ResultsFolder)).append(1, rt.PathSep);
  const std::string_view site = FIO::rtrim(siteName);
  const HeaderInputs headers{st.layerLabels, std::span<const PlantGroup>(plants.data(), groups)};
  // Files are opened in table order, and each header is written right after its file opens, so the
  // header is the first line.
  for (const ResultFile& f : ResultFiles) {
    int& unit = st.*f.unit;
    unit = -1;
    std::string name = folder;
    if (f.siteNamed) name.append(site);
    name.append(f.middle).append(st.RunCode).append(f.extension);
    // The "unknown" status and "write" action are passed to OPENFILE, which works on the unit in
    // the entry's State member.
    MYOPENFILE::OPENFILE(rt, unit, name, "unknown", "write");
    FIO::writeLine(rt, unit, f.header(headers));
  }
}

void PRINTMONTHLY(FIO::Runtime& rt, State& st, const GeneralData& RunGeneral, const std::vector<SoilLayer>& RunLayers,
                  const BiomassData& RunVeg, int MonthIndex, double RunTime, int nLayers, const BiomassData& Harv,
                  double TimeStep, const GrowthState& growth, const HYDROLOGY::State& hydro,
                  const ClimateSeries& clim) {
  // MonthIndex counts from 1, so record 1 is ClimData[0]. The snapshot only refers to the
  // arguments and lasts for this call.
  Month m{RunGeneral, RunLayers, RunVeg, Harv, growth, hydro, clim.ClimData[static_cast<std::size_t>(MonthIndex) - 1],
          RunTime, TimeStep, nLayers, {}, 0.0, 0.0, 0.0};
  if (RunVeg.foliage.dw != 0.0)
    for (std::size_t k = 0; k < ANNUALSUMS::nNuts; ++k) m.leafPct[k] = percent(RunVeg.foliage.nuts[k], RunVeg.foliage.dw);
  // Totals cover only the first nLayers layers, the same layers the per-layer columns write.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max(nLayers, 0)); ++i) {
    m.NMCtot += RunLayers[i].NMC;
    m.NMNtot += RunLayers[i].NMN;
    m.NMBctot += RunLayers[i].NMBc;
  }
  // Each monthly file gets its row in MonthlyFiles order, and all of them share the one buffer in
  // st.row.
  for (const MonthlyFile& f : MonthlyFiles) writeRow(rt, st.*f.unit, *f.layout, f.columns, m, nLayers, st.row);
}

void PRINTANNUALLY(FIO::Runtime& rt, State& st, const std::vector<SoilLayer>& RunLayers, int year,
                   const std::vector<double>& cover, int nPlants, const GrowthState& growth,
                   const BIODIVERSITY::State& veg) {
  // A year of -999 means no year has ended, and no row is written to either yearly file.
  if (year == -999) return;
  const SoilLayer& top = RunLayers.front();
  const Year y{year, top, growth, poolSum(top.somc), poolSum(top.somn), poolSum(top.somBc)};
  // SomColumns has no per-layer column, so the layer count of 1 has no effect on the row.
  writeRow<Year>(rt, st.SomUnit, YearGeneral4, SomColumns, y, 1, st.row);

  std::vector<FIO::Item>& row = st.row;
  row.clear();
  row.emplace_back(year);
  // With nPlants 3 and enough cover values, the row is year, TAB, c1, TAB, c2, TAB, c3, TAB,
  // MassIndex, which is 9 items.
  const std::size_t groups = static_cast<std::size_t>(std::clamp(nPlants, 0, static_cast<int>(cover.size())));
  for (std::size_t j = 0; j < groups; ++j) {
    row.emplace_back(TAB);
    row.emplace_back(cover[j]);
  }
  row.emplace_back(TAB);
  row.emplace_back(veg.MassIndex);
  FIO::writeFormatted(rt, st.VegUnit, YearCover, row);
}

void CLOSE_OUTPUTFILES(FIO::Runtime& rt, State& st) {
  // Units are closed in table order and set to -1, the value the header gives for a unit that is
  // not open.
  for (const ResultFile& f : ResultFiles) {
    FIO::close(rt, st.*f.unit);
    st.*f.unit = -1;
  }
}

}  // namespace PRINTOUT
