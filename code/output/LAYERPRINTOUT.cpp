/*
 * Writes the monthly per-layer result rows and the yearly console progress line. CHOOSEOUTPUT
 * builds the column mask and header that OPENRESULTFILES writes at the top of each layer's file.
 * SOILPRINTOUT, called each month, prints a progress line once a new whole year has begun and runs
 * the stream and layer H+ solves. It then passes each layer with an open unit to writeLayerRow,
 * which formats columnValues into the reused row buffer and compacts it with the mask.
 * OPENRESULTFILES first calls CLOSERESULTFILES, so reopening for a new scenario closes the earlier
 * files.
 */
#include "LAYERPRINTOUT.h"

#include <cmath>
#include <new>
#include <utility>

#include "MYOPENFILE.h"
#include "SELECTION.h"
#include "STOP.h"
#include "THEDATE.h"

namespace LAYERPRINTOUT {

namespace {

constexpr double PerHa = 10000.0;  ///< keq/m2/yr to keq/ha/yr
constexpr double Micro = 1e6;      ///< mol/l to umol/l

/// Items of a row: the year, then a TAB and the value of each column.
constexpr std::size_t RowItems = 1 + 2 * NumColumns;

// Builds RowItems placeholder items of 0.0 so the array can then be filled slot by slot; the index
// pack only fixes the count.
template <std::size_t... I>
std::array<FIO::Item, sizeof...(I)> itemArray(std::index_sequence<I...>) {
  return {{(static_cast<void>(I), FIO::Item(0.0))...}};
}

// A SiteIndex outside 1..siteName.size() yields the static empty name instead of an out-of-range
// read; index 1 maps to siteName[0].
const std::string& siteNameOf(const GeneralData& general, int SiteIndex) {
  static const std::string none;
  if (SiteIndex < 1 || static_cast<std::size_t>(SiteIndex) > general.siteName.size()) return none;
  return general.siteName[static_cast<std::size_t>(SiteIndex - 1)];
}

/// The four header lines of the progress table.
void progressHeader(FIO::Runtime& rt, const GeneralData& general, std::string_view site) {
  static const FIO::Format heading("(A4,1X,A5,1X,A8,1X,A4,1X,A7,1X,A5,1X,A6)");
  FIO::say(rt, {});
  FIO::writeLine(rt, FIO::CONSOLE, std::string("Site: ").append(FIO::rtrim(site)));
  FIO::writeLine(rt, FIO::CONSOLE, std::string("Layers: ").append(FIO::fieldI(general.nLayers, 2)));
  FIO::writeFormatted(rt, FIO::CONSOLE, heading, {"Site", "year", "calctime", "pH", "biomass", "somc", "c/n"});
}

/// One progress line: site, year, wall-clock time, pH of layer 1, wood mass,
/// layer-1 organic carbon and its C/N ratio.
void progressLine(FIO::Runtime& rt, std::string_view site, double RunTime, double H1, double woodMass, double somC1,
                  double cn1) {
  static const FIO::Format layout("(A10,1X,I5,1X,A8,1X,F4.2,1X,F7.1,1X,F8.1,1X,F7.2)");
  std::string time;
  THEDATE::DATE_AND_TIME2(nullptr, &time);
  // Padding to six characters guarantees the three two-character pieces exist, so an hhmmss text
  // becomes "hh:mm:ss".
  time.resize(6, ' ');
  const std::string clock = time.substr(0, 2).append(":").append(time.substr(2, 2)).append(":").append(time.substr(4, 2));
  // Takes at most the first 10 characters, so a longer name cannot widen the A10 field.
  std::string site10(site.substr(0, std::min<std::size_t>(10, site.size())));
  site10.resize(10, ' ');  // the first 10 characters of the padded name
  FIO::writeFormatted(rt, FIO::CONSOLE, layout,
                      {site10, std::lround(RunTime), clock, -std::log10(H1), woodMass, somC1, cn1});
}

/// H+ solve of the stream water; only its effect on the solver's bracket
/// factor lasts, and its result starts the next stream solve.
void solveStream(FIO::Runtime& rt, State& st, WQ::WaterChemistryState& wc, const StreamWater& s) {
  // Charge balance in eq/l, with Bc and SO4 counted twice because they are divalent.
  const double anc = 2.0 * s.bc + s.na - 2.0 * s.so4 - s.cl - s.no3;
  double altot = 0.0, R = 0.0;
  std::array<double, 3> al{};
  bool ok = false;
  const double H = WQ::CALCHFROMANC(rt, wc, anc, s.pCO2, s.doc, true, s.alSolubility, altot, al, R,
                                    st.StreamHGuess, ok);
  if (ok) st.StreamHGuess = H;  // a failed search keeps the previous value
}

}  // namespace

void writeLayerRow(FIO::Runtime& rt, State& st, int unit, double RunTime, const SoilLayer& l) {
  static const FIO::Format layout(
      "(F9.2,A1,G12.4,A1,2(G12.4,A1),F6.4,A1,19(G12.4,A1),F6.4,6(A1,G12.4))");
  static constexpr std::string_view TAB = "\t";
  const std::array<double, NumColumns> v = columnValues(l);
  // Layout of the items: [0] is the year, odd slots hold TAB and even slots hold values; column 29
  // ends at items[60], the 61st of RowItems.
  std::array<FIO::Item, RowItems> items = itemArray(std::make_index_sequence<RowItems>{});
  items[0] = FIO::Item(RunTime);
  for (std::size_t k = 0; k < v.size(); ++k) {
    items[1 + 2 * k] = FIO::Item(TAB);
    items[2 + 2 * k] = FIO::Item(v[k]);
  }
  FIO::internalWrite(layout, std::span<const FIO::Item>(items), st.row);
  // Cuts the row to RowLength before COMPRESSRESULTS removes the columns whose mask character is
  // not "1".
  if (st.row.size() > RowLength) st.row.resize(RowLength);
  int length = 0;
  COMPRESSRESULTS(rt, st.row, ' ', length, st.ColumnMask);
  FIO::writeLine(rt, unit, FIO::rtrim(st.row));
}

std::array<double, NumColumns> columnValues(const SoilLayer& l) {
  const double alm = l.al[0] + l.al[1] + l.al[2];  // inorganic aluminium, mol/l
  // From H = (1 - EBc)/EBc x s follows EBc = s/(H + s), which v[23] writes as the equilibrium
  // saturation beside the modelled EBc in v[0].
  const double s = std::sqrt(l.bcSelectivity * l.Bc);
  std::array<double, NumColumns> v{};
  v[0] = l.EBc;
  v[1] = l.weathBc * PerHa;
  v[2] = l.weathBcNa * PerHa;
  v[3] = -std::log10(l.H);
  v[4] = l.ANC * Micro;
  // SO4 and Bc are doubled to give ueq/l; v[10] weights Al3+, AlOH2+ and Al(OH)2+ by charges 3, 2
  // and 1.
  v[5] = l.SO4 * 2.0 * Micro;
  v[6] = l.Cl * Micro;
  v[7] = l.NO3 * Micro;
  v[8] = l.Bc * 2.0 * Micro;
  v[9] = l.Na * Micro;
  v[10] = (3.0 * l.al[2] + 2.0 * l.al[1] + l.al[0]) * Micro;
  v[11] = alm != 0.0 ? l.Bc / alm : 0.0;  // no inorganic aluminium: no ratio, written as 0
  v[12] = alm * Micro;
  v[13] = l.al[2] * Micro;
  v[14] = l.al[1] * Micro;
  v[15] = l.al[0] * Micro;
  // The seven elements fill v[16] through v[22].
  for (std::size_t e = 0; e < l.weathElement.size(); ++e) v[16 + e] = l.weathElement[e] * PerHa;
  v[23] = l.H + s != 0.0 ? s / (l.H + s) : 0.0;  // H and Bc both zero: written as 0
  // ANC recomputed from the ions, written next to the modelled ANC in v[4] for comparison.
  v[24] = (2.0 * l.Bc + l.Na - 2.0 * l.SO4 - l.Cl - l.NO3) * Micro;
  v[25] = l.rdenit * PerHa;
  v[26] = l.immno3 * PerHa;
  v[27] = l.Uno3 * PerHa;
  v[28] = l.UBc * PerHa;
  v[29] = l.doc;
  return v;
}

void CHOOSEOUTPUT(FIO::Runtime& rt, State& st) {
  // The selection is fixed to all columns; DECODEC turns "1-30" into the mask and reports a
  // problem through err.
  st.ColumnSelection = "1-30";
  int count = 0, err = 0;
  DECODEC(st.ColumnSelection, st.ColumnMask, NumColumns, count, err);
  if (err != 0) FIO::say(rt, {"Warning: Problems in decoding user input"});
  st.ResultHeader = "year";
  // Only the columns whose mask character is "1" get a name; the bound check keeps a short mask
  // from being overrun.
  for (std::size_t k = 0; k < ResultColumnNames.size(); ++k)
    if (k < st.ColumnMask.size() && st.ColumnMask[k] == '1')
      st.ResultHeader.append("\t").append(FIO::rtrim(ResultColumnNames[k]));
  if (st.ResultHeader.size() > HeaderLength) st.ResultHeader.resize(HeaderLength);
}

void OPENRESULTFILES(FIO::Runtime& rt, State& st, std::string_view ResultsFolder, std::string_view siteName,
                     int nLayers, int climScen, int depScen, int mgmtScen) {
  // One digit per scenario, so scenarios 2, 1 and 3 give "213".
  st.RunCode = FIO::fieldI(climScen, 1).append(FIO::fieldI(depScen, 1)).append(FIO::fieldI(mgmtScen, 1));
  CLOSERESULTFILES(rt, st);
  const std::size_t n = nLayers > 0 ? static_cast<std::size_t>(nLayers) : 0;
  try {
    // Reallocates only when the layer count has changed; the loop below then resets every unit to
    // -1 either way.
    if (st.ResultUnits.size() != n) st.ResultUnits.assign(n, -1);
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {"Memory allocation failure in openresultfiles"});
    EXITPROGRAM(rt);
  }
  for (int& u : st.ResultUnits) u = -1;
  const std::string prefix =
      std::string(FIO::rtrim(ResultsFolder)).append(1, rt.PathSep).append(FIO::rtrim(siteName)).append(".res");
  for (std::size_t i = 0; i < n; ++i) {
    // For layer 1 of site "abc" and run code "213" this gives the folder, rt.PathSep, then
    // "abc.res1.213.txt".
    const std::string name =
        std::string(prefix).append(std::to_string(i + 1)).append(".").append(st.RunCode).append(".txt");
    MYOPENFILE::OPENFILE(rt, st.ResultUnits[i], name, "unknown", "write");
    FIO::writeLine(rt, st.ResultUnits[i], FIO::rtrim(st.ResultHeader));
  }
}

void CLOSERESULTFILES(FIO::Runtime& rt, State& st) {
  for (int& u : st.ResultUnits) {
    if (u != -1) FIO::close(rt, u);
    u = -1;
  }
}

void SOILPRINTOUT(FIO::Runtime& rt, State& st, WQ::WaterChemistryState& wc, double RunTime,
                  const GeneralData& general, const std::vector<SoilLayer>& layers, const StreamWater& stream,
                  double co2, int SiteIndex, double woodMass, double somC1, double cn1) {
  const std::string& site = siteNameOf(general, SiteIndex);
  // Prints at the first call of a run, or once RunTime reaches LastPrintYear + 1: with 1990
  // stored, 1990.92 prints nothing and 1991.0 prints.
  if (st.SoilPrintFirstCall || RunTime - st.LastPrintYear - 1.0 >= 0.0) {
    if (st.SoilPrintFirstCall) progressHeader(rt, general, site);
    progressLine(rt, site, RunTime, layers.empty() ? 0.0 : layers[0].H, woodMass, somC1, cn1);
    // Stores only the whole year, so later months of that year fail the test above.
    st.LastPrintYear = static_cast<int>(std::trunc(RunTime));
  }
  solveStream(rt, st, wc, stream);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const SoilLayer& l = layers[i];
    double altot = 0.0, R = 0.0;
    std::array<double, 3> al{};
    bool ok = false;
    // The month's CO2 value goes in as it is passed; the solve only adapts the
    // solver's shared bracket factor.
    WQ::CALCHFROMANC(rt, wc, l.ANC, co2, l.doc, true, l.alSolubility, altot, al, R, LayerHGuess, ok);
    // A layer gets a row only if its unit exists and is open; layers beyond ResultUnits are
    // skipped.
    if (i < st.ResultUnits.size() && st.ResultUnits[i] != -1) writeLayerRow(rt, st, st.ResultUnits[i], RunTime, l);
  }
  // Cleared so the header appears once per run until the monthly loop sets the flag again.
  st.SoilPrintFirstCall = false;
}

}  // namespace LAYERPRINTOUT
