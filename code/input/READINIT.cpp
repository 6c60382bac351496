#include "READINIT.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"
#include "READ_STAND.h"
#include "MYOPENFILE.h"
#include "SINGLE.h"

namespace ROUTINES {

using ANNUALSUMS::nLitter;
using ANNUALSUMS::nNuts;

namespace {

std::size_t layerCount(int nLayers) { return nLayers > 0 ? static_cast<std::size_t>(nLayers) : 0; }

// ---------------------------------------------------------------------------
// The order of the values in the files.

/// A field of a soil layer, or its three aluminium species.
using LayerField = std::variant<double SoilLayer::*, std::array<double, 3> SoilLayer::*>;

/// The values of one layer in the soil file, in their order. They are the
/// values as the model holds them (pCO2 in atm, alSolubility itself).
constexpr LayerField LayerFields[] = {
    &SoilLayer::cec, &SoilLayer::NMC, &SoilLayer::NMN, &SoilLayer::NMBc, &SoilLayer::NMK, &SoilLayer::NMS,
    &SoilLayer::NMMg, &SoilLayer::NMCa,
    &SoilLayer::tempLagDays, &SoilLayer::soilTemp, &SoilLayer::doc, &SoilLayer::pCO2, &SoilLayer::alSolubility,
    &SoilLayer::bcSelectivity,
    &SoilLayer::moisture, &SoilLayer::moistureChange, &SoilLayer::layerInflow, &SoilLayer::layerOutflow,
    &SoilLayer::evapotranspirationFlow, &SoilLayer::initFileValue1,
    &SoilLayer::Mg, &SoilLayer::Ca, &SoilLayer::K, &SoilLayer::NH4, &SoilLayer::pH, &SoilLayer::coadsorptionCharge,
    &SoilLayer::initFileValue2, &SoilLayer::initFileValue3, &SoilLayer::initFileValue4, &SoilLayer::initFileValue5,
    &SoilLayer::docRate, &SoilLayer::docProduction, &SoilLayer::recalInput,
    &SoilLayer::SO4, &SoilLayer::Cl, &SoilLayer::NO3, &SoilLayer::Bc, &SoilLayer::Na, &SoilLayer::ANC,
    &SoilLayer::EBc, &SoilLayer::ECa, &SoilLayer::EMg, &SoilLayer::EK, &SoilLayer::EH, &SoilLayer::EAl,
    &SoilLayer::kH_Al, &SoilLayer::kH_Ca, &SoilLayer::kH_Mg, &SoilLayer::kH_K,
    &SoilLayer::coadsorbedBc, &SoilLayer::adsorbedSO4, &SoilLayer::coadsorbedCa, &SoilLayer::coadsorbedMg,
    &SoilLayer::coadsorbedK,
    &SoilLayer::H, &SoilLayer::initFileValue6, &SoilLayer::al, &SoilLayer::altot, &SoilLayer::initFileValue7,
    &SoilLayer::initFileValue8, &SoilLayer::organicAnion, &SoilLayer::initFileValue9,
    &SoilLayer::PotNUpt, &SoilLayer::PotBcUpt, &SoilLayer::PotCaUpt, &SoilLayer::PotMgUpt, &SoilLayer::PotKUpt,
    &SoilLayer::moistureStart,
    &SoilLayer::weathBcNa, &SoilLayer::weathBc, &SoilLayer::immno3, &SoilLayer::rdenit, &SoilLayer::Uno3,
    &SoilLayer::UBc, &SoilLayer::Unh4, &SoilLayer::UCa, &SoilLayer::UMg, &SoilLayer::UK, &SoilLayer::immnh4,
    &SoilLayer::rnit,
};
static_assert(std::size(LayerFields) + 2 == InitLayerValues, "al stands for three values");

/// The co-adsorbed base cations of a layer that adsorbs sulphate may differ
/// from (2 - coadsorptionCharge) x adsorbedSO4 by this share of it, however
/// many digits they are written with.
constexpr double CoadsorbedRelative = 1e-6;

/// Visit the 82 values of layer `L` in file order.
void forEachLayerValue(auto& L, auto&& visit) {
  for (const LayerField& f : LayerFields) {
    if (const auto* scalar = std::get_if<double SoilLayer::*>(&f))
      visit(L.**scalar);
    else
      for (auto& species : L.*std::get<std::array<double, 3> SoilLayer::*>(f)) visit(species);
  }
}

/// Items 1 to 33 of the growth read. Items 2 and 15, 20 and 23, 21 and 22
/// name the same value: the later one replaces the earlier.
constexpr double GrowthState::*GrowthScalars[] = {
    &GrowthState::DegreeDaySum,    &GrowthState::WoodMaintRespYr,  &GrowthState::SpareYrSum03,
    &GrowthState::SpareYrSum04,    &GrowthState::NetPhotoYr,       &GrowthState::SpareYrSum06,
    &GrowthState::SpareYrSum07,    &GrowthState::SpareYrSum08,     &GrowthState::SpareYrSum09,
    &GrowthState::WoodGDDFrac,     &GrowthState::WoodGDDFracLast,  &GrowthState::FolProdCYr,
    &GrowthState::WoodProdCYr,     &GrowthState::RootProdCYr,      &GrowthState::WoodMaintRespYr,
    &GrowthState::RootMaintRespYr, &GrowthState::FolGrowthRespYr,  &GrowthState::WoodGrowthRespYr,
    &GrowthState::RootGrowthRespYr, &GrowthState::FolGDDFrac,      &GrowthState::FolGDDFracLast,
    &GrowthState::FolGDDFracLast,  &GrowthState::FolGDDFrac,       &GrowthState::DWaterSum,
    &GrowthState::DWaterDays,      &GrowthState::SpareYrSum26,     &GrowthState::SpareYrSum27,
    &GrowthState::SpareYrSum28,    &GrowthState::SpareYrSum29,     &GrowthState::DeadWoodRespYr,
    &GrowthState::FolPosBalSum,    &GrowthState::FolPosBalDays,    &GrowthState::MinLightEff,
};
static_assert(std::size(GrowthScalars) == 33);

void forEachElement(auto& array, auto&& visit) {
  for (auto& x : array) visit(x);
}

/// A layers x k array, the layer index varying fastest.
void forEachLayerFastest(auto& rows, auto&& visit) {
  if (rows.empty()) return;
  for (std::size_t k = 0; k < rows.front().size(); ++k)
    for (auto& row : rows) visit(row[k]);
}

/// Visit the values of the growth read in file order (its 49 items).
void forEachGrowthValue(auto& g, auto& dec, auto& hyd, auto&& visit) {
  for (auto field : GrowthScalars) visit(g.*field);  // 1 to 33
  forEachElement(dec.NetNMinLastYr, visit);          // 34
  forEachElement(dec.NetNMinYr, visit);              // 35
  visit(g.SpareYrSum36);                             // 36
  for (auto* perLayer : {&dec.NetCMinYr, &dec.NetMgMinYr, &dec.NetCaMinYr, &dec.NetKMinYr})  // 37 to 40
    forEachElement(*perLayer, visit);
  forEachElement(hyd.SnowDayNutDepYr, visit);  // 41
  forEachLayerFastest(g.UptakeLayerYr, visit);  // 42
  for (auto* yearly : {&g.UptakeYr, &g.YrWoodAllocNut, &g.YrRootAllocNut, &g.FolLitYr, &g.WoodLitYr,
                       &g.RootLitYr})  // 43 to 48
    forEachElement(*yearly, visit);
  forEachLayerFastest(g.RootLitLayerYr, visit);  // 49
}

/// Give every array that the files carry its length, keeping what it holds:
/// the decomposition's per-layer yearly sums (when its set-up has not made
/// them), the growth model's per-layer yearly arrays, and its nutrient and
/// litter vectors. The reader fills every element afterwards.
void sizeArrays(GrowthState& g, DECOMPOSE::State& dec, std::size_t nLayers) {
  for (std::vector<double>* v :
       {&dec.NetCMinYr, &dec.NetNMinYr, &dec.NetNMinLastYr, &dec.NetMgMinYr, &dec.NetCaMinYr, &dec.NetKMinYr})
    v->resize(nLayers);
  g.UptakeLayerYr.resize(nLayers);
  g.RootLitLayerYr.resize(nLayers);
  for (std::vector<double>* v : {&g.UptakeYr, &g.MoWoodAllocNut, &g.YrWoodAllocNut, &g.MoRootAllocNut,
                                 &g.YrRootAllocNut})
    v->resize(nNuts);
  for (std::vector<double>* v : {&g.FolLitYr, &g.WoodLitYr, &g.RootLitYr}) v->resize(nLitter);
}

/// The per-layer records come from the site set-up with one entry per layer;
/// a mismatch is a fault of the program, not of the files.
void checkLayerArrays(FIO::Runtime& rt, const char* routine, std::size_t nLayers,
                      std::initializer_list<std::pair<const char*, std::size_t>> arrays) {
  for (const auto& [name, size] : arrays) {
    if (size == nLayers) continue;
    FIO::say(rt, {std::string(routine)
                      .append(": ")
                      .append(std::to_string(nLayers))
                      .append(" layers, but ")
                      .append(std::to_string(size))
                      .append(" entries in ")
                      .append(name)});
    FIO::stop(rt, FIO::EXIT_FATAL);
  }
}

int openInitFile(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, std::string_view suffix,
                 std::string_view status, std::string_view action) {
  int unit = -1;
  MYOPENFILE::OPENFILE(rt, unit, initFileName(general, SiteIndex, suffix), status, action);
  return unit;
}

// ---------------------------------------------------------------------------
// Reading.

/// Values of the vegetation file: foliage, wood, a root row per layer, buds,
/// wood and root allocation, stores and nutrient ratios.
constexpr std::size_t vegFileValues(std::size_t nLayers) { return 5 + 5 + 5 * nLayers + 5 + 9 + 9 + 5 + 4; }
/// Values of the organic-matter file: dead wood and one N mineralisation a
/// layer, the leaf litter, and per layer its root litter (with the layer
/// number) and its pools (with the layer number).
constexpr std::size_t somFileValues(std::size_t nLayers) { return 1 + nLayers + 5 + 5 * nLayers + 21 * nLayers; }

/// "the site's N layers need" (or "the site's layer needs") and `what`.
std::string layersNeed(std::size_t nLayers, const std::string& what) {
  return (nLayers == 1 ? std::string("the site's layer needs ")
                       : "the site's " + std::to_string(nLayers) + " layers need ") + what;
}

/// The values of a file end where the site's layers need no more: a number
/// after them (a file written for more layers, or a decimal comma) stops the
/// run; notes may follow. `values` names what the last read took.
void requireEndOfValues(FIO::Runtime& rt, int unit, std::size_t nLayers, const std::string& values,
                        std::size_t fileValues) {
  INPUTCHECK::requireNoNumberToTheEnd(rt, unit, values,
                                      layersNeed(nLayers, std::to_string(fileValues) + " values in this file"));
}

/// A title or label row: a read without values skips one line.
void skipRow(FIO::Runtime& rt, int unit) { FIO::readList(rt, unit, {}, false); }

/// One read that fills the values in the order `each` visits them: a block
/// of values laid out over several lines.
void readInOrder(FIO::Runtime& rt, int unit, auto&& each) {
  std::vector<FIO::ReadItem> items;
  each([&items](double& x) { items.push_back(FIO::toReadItem(x)); });
  FIO::readList(rt, unit, items, false, FIO::ValuesOn::ManyLines);
}

/// A pool row: dry mass, N, Mg, Ca, K.
void readPool(FIO::Runtime& rt, int unit, BiomassPool& pool) {
  FIO::READ(rt, unit, pool.dw, std::span<double>(pool.nuts));
}

std::array<double, 5> poolValues(const BiomassPool& pool) {
  return {pool.dw, pool.nuts[0], pool.nuts[1], pool.nuts[2], pool.nuts[3]};
}

/// A sum as the messages show it: 12 significant digits, so that the sum of
/// the decimals read shows as such.
std::string shownSum(double sum) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", sum);
  return text;
}

/// The nutrients of a pool are part of its dry mass: their sum, `nutrients`
/// (named `what`), of the last read of `unit`, is not above the dry mass,
/// which is value `massIndex` of that read, `massRead` as read, divided by
/// `carbonFrac` where that value is the pool's carbon (1 for a dry mass).
/// A pool that held more would have nutrient concentrations above 100 %,
/// and infinite ones for a dry mass near 0.
void requireNutrientsWithin(FIO::Runtime& rt, int unit, const std::string& what, double nutrients,
                            std::size_t massIndex, double massRead, double carbonFrac, const char* mass) {
  if (nutrients * carbonFrac <= massRead) return;
  std::string found = what + " add up to " + shownSum(nutrients) + ", above " + mass + " " +
                      INPUTCHECK::writtenValue(rt, unit, massIndex, massRead);
  if (carbonFrac != 1.0) found.append(" / CarbonFrac ").append(INPUTCHECK::shown(carbonFrac));
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOfValue(rt, unit, massIndex), found,
                              "the nutrients are part of the dry mass");
}

double sumOf(std::span<const double> values) {
  double sum = 0.0;
  for (double x : values) sum += x;
  return sum;
}

/// A tree pool row through its entries: dry mass, N, Mg, Ca, K of `of` ("
/// of the wood"), the nutrients within the dry mass.
void readTreePool(FIO::Runtime& rt, int unit, BiomassPool& pool, const std::string& of) {
  readPool(rt, unit, pool);
  INPUTBOUNDS::check(rt, unit, INPUTBOUNDS::VegPoolLine, poolValues(pool), of);
  requireNutrientsWithin(rt, unit, "the nutrients" + of, sumOf(pool.nuts), 0, pool.dw, 1.0, "the dry mass");
}

/// The 82 values of layer `L` in file order.
std::array<double, InitLayerValues> layerValues(const SoilLayer& L) {
  std::array<double, InitLayerValues> values{};
  std::size_t k = 0;
  forEachLayerValue(L, [&](double x) { values[k++] = x; });
  return values;
}

/// Position (from 1) of a field among the values of a layer in the soil file;
/// of the first of the three aluminium species for `al`.
std::size_t positionOf(const LayerField& field) {
  std::size_t position = 1;
  for (const LayerField& f : LayerFields) {
    if (f == field) return position;
    position += std::holds_alternative<double SoilLayer::*>(f) ? 1 : std::tuple_size_v<std::array<double, 3>>;
  }
  return 0;
}

/// The stop for the value `field` of layer `l`, read last from `u`, that the
/// layer cannot hold: "W of layer l is V: R" at the line of the value, V as
/// written, W the field's name.
[[noreturn]] void refuseLayerValue(FIO::Runtime& rt, int u, std::size_t l, const LayerField& field, double value,
                                   const std::string& rule) {
  const std::size_t index = positionOf(field) - 1;
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, u), INPUTCHECK::lineOfValue(rt, u, index),
                              std::string(INPUTBOUNDS::InitLayer[index].what)
                                  .append(" of layer ")
                                  .append(std::to_string(l))
                                  .append(" is ")
                                  .append(INPUTCHECK::writtenValue(rt, u, index, value)),
                              rule);
}

/// The values of a layer that the chemistry divides by or takes the root or
/// logarithm of.
void checkDivisors(FIO::Runtime& rt, int u, std::size_t l, const SoilLayer& L) {
  if (!INPUTCHECK::positive(L.cec)) refuseLayerValue(rt, u, l, &SoilLayer::cec, L.cec, "it must be a number above 0");
  if (!INPUTCHECK::positive(L.H)) refuseLayerValue(rt, u, l, &SoilLayer::H, L.H, "it must be a number above 0");
}

/// The water content of a layer lies within the limits that the hydrology
/// file gave the layer (amounts of water, m).
void checkWaterLimits(FIO::Runtime& rt, int u, std::size_t l, const SoilLayer& L) {
  const double water = L.moisture * L.thickness;
  if (!(water >= L.wiltWater))
    refuseLayerValue(rt, u, l, &SoilLayer::moisture, L.moisture,
                     "below the wilting point " + INPUTCHECK::shown(L.wiltWater / L.thickness));
  if (!(water <= L.maxWater))
    refuseLayerValue(rt, u, l, &SoilLayer::moisture, L.moisture,
                     "above the largest content " + INPUTCHECK::shown(L.maxWater / L.thickness));
}

/// The base saturation that the exchanger holds: from 2^-52 to 1 - 2^-52,
/// the limits within which the chemistry keeps it. 0 and 1 are outside: the
/// Gapon relation gives no selectivity coefficient at 1 and no H+ at 0.
constexpr double LeastBaseSaturation = std::numeric_limits<double>::epsilon();

}  // namespace

void requireBaseSaturation(FIO::Runtime& rt, int unit, std::size_t index, std::size_t layer, double EBc) {
  if (EBc >= LeastBaseSaturation && EBc <= 1.0 - LeastBaseSaturation) return;
  const std::string fraction = "it must lie above 0 and below 1";
  const std::string rule = EBc > 0.0 && EBc < 1.0
                               ? "the exchanger holds " + INPUTCHECK::shown(LeastBaseSaturation) + " to 1 - " +
                                     INPUTCHECK::shown(LeastBaseSaturation)
                           : EBc > 1.0 ? fraction + " (40 % is 0.40)"
                                       : fraction;
  INPUTCHECK::refuseAsWritten(
      rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOfValue(rt, unit, index),
      "EBc of layer " + std::to_string(layer) + " is " + INPUTCHECK::writtenValue(rt, unit, index, EBc), rule);
}

namespace {

/// One unit of the last digit of a number as written ("7.95e-6": 1e-8), or 0
/// for a written 0, which has no digit to round, and for a text that is no
/// plain number.
double lastDigitUnit(std::string_view written) {
  std::size_t i = written.empty() || (written[0] != '+' && written[0] != '-') ? 0 : 1;
  std::size_t digits = 0, decimals = 0;
  bool point = false, nonZero = false;
  for (; i < written.size(); ++i) {
    const char c = written[i];
    if (c >= '0' && c <= '9') {
      ++digits;
      decimals += point ? 1 : 0;
      nonZero = nonZero || c != '0';
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits == 0 || !nonZero) return 0.0;
  int exponent = 0;
  if (i < written.size()) {
    if (std::string_view("EeDdQq").find(written[i]) == std::string_view::npos) return 0.0;
    ++i;
    if (i < written.size() && written[i] == '+') ++i;
    const char* end = written.data() + written.size();
    const auto [stop, ec] = std::from_chars(written.data() + i, end, exponent);
    if (ec != std::errc() || stop != end) return 0.0;
  }
  return std::pow(10.0, exponent - static_cast<int>(decimals));
}

/// A layer that adsorbs sulphate starts the sulphate solver from its
/// dissolved sulphate, which must be above 0, and holds base cations
/// adsorbed with its sulphate (whose amount is not below 0, as every
/// adsorbed amount): (2 - coadsorptionCharge) x the adsorbed sulphate, as
/// the solver keeps them. The pool as written holds it to its digits: less
/// than one unit of its last digit from it, so that a value rounded or cut
/// off there reads, or within 1e-6 of it relatively, whichever is wider.
void checkAdsorbingLayer(FIO::Runtime& rt, int u, std::size_t l, std::size_t first, const SoilLayer& L) {
  if (!(L.so4AdsorptionCoefficient > 0.0)) return;
  if (!(L.SO4 > 0.0))
    refuseLayerValue(rt, u, l, &SoilLayer::SO4, L.SO4, "a layer that adsorbs sulphate needs a concentration above 0");
  const double carried = (2.0 - L.coadsorptionCharge) * L.adsorbedSO4;
  const double off = std::abs(L.coadsorbedBc - carried);
  if (off <= CoadsorbedRelative * std::abs(carried)) return;
  const std::string written = FIO::findValue(rt, u, first, positionOf(&SoilLayer::coadsorbedBc)).written;
  if (!(off < lastDigitUnit(written)))
    refuseLayerValue(rt, u, l, &SoilLayer::coadsorbedBc, L.coadsorbedBc,
                     "it must be (2 - " + INPUTCHECK::shown(L.coadsorptionCharge) + ") x adsorbedSO4, " +
                         INPUTCHECK::shown(carried) + ", to its digits");
}

void readSoilFile(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, std::vector<SoilLayer>& layers) {
  const int u = openInitFile(rt, general, SiteIndex, "_soil", "old", "read");
  skipRow(rt, u);
  skipRow(rt, u);
  const std::size_t n = layers.size();
  const std::string need = layersNeed(n, std::to_string(InitLayerValues) + " values each");
  for (std::size_t l = 0; l < n; ++l) {
    SoilLayer& L = layers[l];
    readInOrder(rt, u, [&L](auto&& visit) { forEachLayerValue(L, visit); });
    const std::size_t first = FIO::lastRead(rt, u).firstLine;
    // An empty cell moves every later value of the read by one place: it
    // stops first.
    INPUTCHECK::refuseEmptyValue(rt, u, InitLayerValues);
    const std::string values = "the " + std::to_string(InitLayerValues) + " values of layer " + std::to_string(l + 1);
    if (l + 1 < n)
      INPUTCHECK::requireNoNumberAfter(rt, u, values, need);
    else
      INPUTCHECK::requireNoNumberToTheEnd(rt, u, values, need);
    // The base saturation has limits of its own, within its entry's.
    requireBaseSaturation(rt, u, positionOf(&SoilLayer::EBc) - 1, l + 1, L.EBc);
    INPUTBOUNDS::check(rt, u, INPUTBOUNDS::InitLayer, layerValues(L), " of layer " + std::to_string(l + 1));
    checkDivisors(rt, u, l + 1, L);
    checkWaterLimits(rt, u, l + 1, L);
    checkAdsorbingLayer(rt, u, l + 1, first, L);
  }
  FIO::close(rt, u);
}

/// The bud row: bud carbon and nutrients, the nutrients within the buds' dry
/// mass, their carbon / `CarbonFrac`.
void readBuds(FIO::Runtime& rt, int u, GrowthState& g, double CarbonFrac) {
  FIO::READ(rt, u, g.BudC, std::span<double>(g.BudNut));
  const double values[] = {g.BudC, g.BudNut[0], g.BudNut[1], g.BudNut[2], g.BudNut[3]};
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::VegBudRow, values);
  requireNutrientsWithin(rt, u, "the bud nutrients", sumOf(g.BudNut), 0, g.BudC, CarbonFrac, "the bud carbon");
}

/// An allocation row: the carbon for wood or root growth, the nutrients
/// built in this year and in the last step.
void readAllocation(FIO::Runtime& rt, int u, double& carbon, std::vector<double>& year, std::vector<double>& step,
                    std::span<const INPUTBOUNDS::Value> layout) {
  FIO::READ(rt, u, carbon, year, step);
  std::vector<double> values{carbon};
  values.insert(values.end(), year.begin(), year.end());
  values.insert(values.end(), step.begin(), step.end());
  INPUTBOUNDS::check(rt, u, layout, values);
}

void readVegFile(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, BiomassData& veg, GrowthState& g,
                 const VegParams& vegParams) {
  const int u = openInitFile(rt, general, SiteIndex, "_veg", "old", "read");
  skipRow(rt, u);
  skipRow(rt, u);
  readTreePool(rt, u, veg.foliage, " of the foliage");
  READ_STAND::requireCanopyHolds(rt, u, veg.foliage.dw, vegParams);
  skipRow(rt, u);
  readTreePool(rt, u, veg.wood, " of the wood");
  skipRow(rt, u);
  for (std::size_t l = 0; l < veg.root.size(); ++l)
    readTreePool(rt, u, veg.root[l], " of the roots of layer " + std::to_string(l + 1));
  skipRow(rt, u);
  readBuds(rt, u, g, vegParams.CarbonFrac);
  skipRow(rt, u);
  readAllocation(rt, u, g.WoodC, g.YrWoodAllocNut, g.MoWoodAllocNut, INPUTBOUNDS::VegWoodRow);
  skipRow(rt, u);
  readAllocation(rt, u, g.RootC, g.YrRootAllocNut, g.MoRootAllocNut, INPUTBOUNDS::VegRootRow);
  skipRow(rt, u);
  FIO::READ(rt, u, std::span<double>(g.PlantNut), g.PlantC);
  const double stores[] = {g.PlantNut[0], g.PlantNut[1], g.PlantNut[2], g.PlantNut[3], g.PlantC};
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::VegStoreRow, stores);
  skipRow(rt, u);
  FIO::READ(rt, u, std::span<double>(g.NutRatio));
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::VegRatioRow, g.NutRatio);
  requireEndOfValues(rt, u, veg.root.size(), "the nutrient ratios", vegFileValues(veg.root.size()));
  FIO::close(rt, u);
}

/// The nutrient concentration of foliage plus buds comes from the buds'
/// nutrients alone; then the buds go back into the stores.
void budsIntoStores(GrowthState& g, const BiomassData& veg, double CarbonFrac) {
  const double foliageAndBuds = g.BudC / CarbonFrac + veg.foliage.dw;
  for (std::size_t k = 0; k < nNuts; ++k) {
    // Neither foliage nor buds: no concentration.
    g.FolNutPct[k] = foliageAndBuds != 0.0 ? g.BudNut[k] / foliageAndBuds * 100.0 : 0.0;
    g.PlantNut[k] += g.BudNut[k];
    g.BudNut[k] = 0.0;
  }
  g.PlantC += g.BudC;
  g.BudC = 0.0;
}

/// The per-layer lines of the organic-matter file begin with the layer's
/// number, its place from the top.
constexpr std::string_view SomLayerLines = "the lines of the layers run from the top, one line a layer";

/// The dead wood's nutrients and the root litter's dry mass are not in the
/// file and keep their values.
void readSomFile(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, std::vector<SoilLayer>& layers,
                 BiomassData& litter, GrowthState& g, DECOMPOSE::State& dec) {
  const int u = openInitFile(rt, general, SiteIndex, "_som", "old", "read");
  skipRow(rt, u);
  skipRow(rt, u);
  double& deadWood = g.DeadWood[ANNUALSUMS::DeadWoodMass];
  FIO::READ(rt, u, deadWood, dec.NetNMinYr);
  const std::size_t n = layers.size();
  INPUTCHECK::refuseEmptyValue(rt, u, 1 + n);
  INPUTCHECK::requireNoNumberAfter(rt, u, "the " + std::to_string(1 + n) + " values of the row",
                                   layersNeed(n, "the dead wood and one value each"));
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::SomDeadWoodValue, std::span<const double>(&deadWood, 1));
  INPUTBOUNDS::checkList(
      rt, u, INPUTBOUNDS::SomNetNMineralisation, dec.NetNMinYr,
      [](std::size_t k) { return "the net N mineralisation of layer " + std::to_string(k + 1); }, 1);
  skipRow(rt, u);
  readPool(rt, u, litter.foliage);
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::SomLeafLitterLine, poolValues(litter.foliage));
  skipRow(rt, u);
  int layerNumber = 0;
  for (std::size_t l = 0; l < litter.root.size(); ++l) {
    BiomassPool& root = litter.root[l];
    FIO::READ(rt, u, layerNumber, std::span<double>(root.nuts));
    INPUTBOUNDS::check(rt, u, INPUTBOUNDS::SomRootLitterLine, root.nuts, " of layer " + std::to_string(l + 1), 1);
    INPUTBOUNDS::requireLayerNumber(rt, u, 0, layerNumber, static_cast<int>(l + 1), SomLayerLines);
  }
  skipRow(rt, u);
  for (std::size_t l = 0; l < n; ++l) {
    SoilLayer& L = layers[l];
    FIO::READ(rt, u, layerNumber, std::span<double>(L.somc), std::span<double>(L.somn), std::span<double>(L.sommg),
              std::span<double>(L.somca), std::span<double>(L.somk));
    std::vector<double> pools;
    for (const auto* element : {&L.somc, &L.somn, &L.sommg, &L.somca, &L.somk})
      pools.insert(pools.end(), element->begin(), element->end());
    INPUTBOUNDS::check(rt, u, INPUTBOUNDS::SomPoolLine, pools, " of layer " + std::to_string(l + 1), 1);
    INPUTBOUNDS::requireLayerNumber(rt, u, 0, layerNumber, static_cast<int>(l + 1), SomLayerLines);
    for (std::size_t p = 0; p < L.somBc.size(); ++p) L.somBc[p] = L.sommg[p] + L.somca[p] + L.somk[p];
  }
  requireEndOfValues(rt, u, n, "the organic matter of layer " + std::to_string(n), somFileValues(n));
  FIO::close(rt, u);
}

/// The values of an item of the growth read a layer, or in all where the
/// item has none per layer.
std::size_t elementsOf(INPUTBOUNDS::GrowthExtent e) {
  using INPUTBOUNDS::GrowthExtent;
  if (e == GrowthExtent::Nutrients || e == GrowthExtent::LayersByNutrients) return nNuts;
  if (e == GrowthExtent::Litter || e == GrowthExtent::LayersByLitter) return nLitter;
  return 1;
}

bool perLayer(INPUTBOUNDS::GrowthExtent e) {
  using INPUTBOUNDS::GrowthExtent;
  return e == GrowthExtent::Layers || e == GrowthExtent::LayersByNutrients || e == GrowthExtent::LayersByLitter;
}

/// The names of the values of an item of the growth read for `nLayers`
/// layers, in file order: "NetNMinYr(2)" for layer 2, "UptakeYr(1)" for the
/// first nutrient, "UptakeLayerYr(2, 1)" for both (the layer index varying
/// fastest).
void growthItemNames(const INPUTBOUNDS::GrowthItem& item, std::size_t nLayers, std::vector<std::string>& names) {
  const std::size_t elements = elementsOf(item.extent), layers = perLayer(item.extent) ? nLayers : 1;
  for (std::size_t k = 1; k <= elements; ++k)
    for (std::size_t l = 1; l <= layers; ++l) {
      std::string name(item.what);
      if (perLayer(item.extent)) name.append("(").append(std::to_string(l)).append(elements > 1 ? ", " : ")");
      if (elements > 1) name.append(perLayer(item.extent) ? "" : "(").append(std::to_string(k)).append(")");
      names.push_back(std::move(name));
    }
}

/// The values of the growth read, read last from `u`, through the entries of
/// their items.
void checkGrowthValues(FIO::Runtime& rt, int u, std::size_t nLayers, GrowthState& g, DECOMPOSE::State& dec,
                       HYDROLOGY::State& hyd) {
  std::vector<std::string> names;
  std::vector<INPUTBOUNDS::Entry> entries;
  for (const INPUTBOUNDS::GrowthItem& item : INPUTBOUNDS::GrowthRead) {
    growthItemNames(item, nLayers, names);
    entries.resize(names.size(), item.entry);
  }
  std::vector<INPUTBOUNDS::Value> layout;
  for (std::size_t k = 0; k < names.size(); ++k) layout.push_back({names[k], entries[k]});
  std::vector<double> values;
  forEachGrowthValue(g, dec, hyd, [&values](double x) { values.push_back(x); });
  INPUTBOUNDS::check(rt, u, layout, values);
}

void readGrowthFile(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, GrowthState& g,
                    DECOMPOSE::State& dec, HYDROLOGY::State& hyd) {
  const int u = openInitFile(rt, general, SiteIndex, "_grw", "old", "read");
  skipRow(rt, u);
  skipRow(rt, u);
  readInOrder(rt, u, [&](auto&& visit) { forEachGrowthValue(g, dec, hyd, visit); });
  const std::size_t n = layerCount(general.nLayers), values = growthFileValues(n);
  INPUTCHECK::refuseEmptyValue(rt, u, values);
  requireEndOfValues(rt, u, n, "the " + std::to_string(values) + " values", values);
  checkGrowthValues(rt, u, n, g, dec, hyd);
  FIO::close(rt, u);
}

// ---------------------------------------------------------------------------
// Writing.

const FIO::Format Texts("(100A)");
/// Each value in a 15-character general field of 8 significant digits.
const FIO::Format Values("(100(G15.8,A))");
/// The layer number in 2 characters, then values as above.
const FIO::Format NumberedValues("(I2,A,100(G15.8,A))");

/// The values, each followed by ",".
std::vector<FIO::Item> commaAfterEach(std::initializer_list<std::span<const double>> groups) {
  std::vector<FIO::Item> items;
  for (std::span<const double> group : groups)
    for (double x : group) {
      items.emplace_back(x);
      items.emplace_back(",");
    }
  return items;
}

/// One free-format line of the values in the order `each` visits them.
void writeInOrder(FIO::Runtime& rt, int unit, auto&& each) {
  std::vector<FIO::Item> items;
  each([&items](double x) { items.emplace_back(x); });
  FIO::freeLine(rt, unit, items);
}

void writeSoilFile(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, const std::vector<SoilLayer>& layers) {
  const int u = openInitFile(rt, general, SiteIndex, "_soil", "replace", "write");
  FIO::freeLine(rt, u, {"Quilder init, soil file"});
  FIO::freeLine(rt, u, {"entire soil struct without som"});
  for (const SoilLayer& L : layers) writeInOrder(rt, u, [&L](auto&& visit) { forEachLayerValue(L, visit); });
  FIO::close(rt, u);
}

void writeVegFile(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, const BiomassData& veg,
                  const GrowthState& g) {
  const int u = openInitFile(rt, general, SiteIndex, "_veg", "replace", "write");
  FIO::freeLine(rt, u, {"Quilder init, vegetation file"});
  FIO::writeFormatted(rt, u, Texts, {"foliage DW", ",", " foliage nuts"});
  FIO::writeFormatted(rt, u, Values, commaAfterEach({poolValues(veg.foliage)}));
  FIO::writeFormatted(rt, u, Texts, {"wood DW", ",", " wood nuts"});
  FIO::writeFormatted(rt, u, Values, commaAfterEach({poolValues(veg.wood)}));
  FIO::freeLine(rt, u, {"root dw", ",", " root nuts"});
  for (const BiomassPool& root : veg.root) FIO::writeFormatted(rt, u, Values, commaAfterEach({poolValues(root)}));
  FIO::writeFormatted(rt, u, Texts, {"bud C ", ",", " bud nuts"});
  FIO::freeLine(rt, u, commaAfterEach({std::span(&g.BudC, 1), g.BudNut}));
  FIO::freeLine(rt, u, {" wood C", ",", " yr wood alloc nuts", ",", " mo wood alloc nuts "});
  FIO::freeLine(rt, u, commaAfterEach({std::span(&g.WoodC, 1), g.YrWoodAllocNut, g.MoWoodAllocNut}));
  FIO::freeLine(rt, u, {" root C", ",", " yr root alloc nuts ", ",", " mo root alloc nuts"});
  FIO::freeLine(rt, u, commaAfterEach({std::span(&g.RootC, 1), g.YrRootAllocNut, g.MoRootAllocNut}));
  FIO::freeLine(rt, u, {" plant N", ",", " plant Mg", ",", " plant Ca", ",", " plant K", ",", " plant C"});
  FIO::writeFormatted(rt, u, Values, commaAfterEach({g.PlantNut, std::span(&g.PlantC, 1)}));
  FIO::freeLine(rt, u, {"nut ratios "});
  FIO::freeLine(rt, u, {g.NutRatio[0], g.NutRatio[1], g.NutRatio[2], g.NutRatio[3]});
  FIO::close(rt, u);
}

/// "layer ,somc easy ,somc cell ,..., somk lign ,somk recal".
std::vector<std::string> somLabel() {
  std::vector<std::string> texts{"layer "};
  for (const char* element : {"somc", "somn", "sommg", "somca", "somk"})
    for (const char* pool : {"easy", "cell", "lign", "recal"}) {
      texts.emplace_back(",");
      texts.push_back(std::string(element).append(" ").append(pool).append(" "));
    }
  texts.back().pop_back();
  return texts;
}

void writeSomFile(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, const std::vector<SoilLayer>& layers,
                  const BiomassData& litter, const GrowthState& g, const DECOMPOSE::State& dec) {
  const int u = openInitFile(rt, general, SiteIndex, "_som", "replace", "write");
  FIO::freeLine(rt, u, {"Quilder init, som file"});
  FIO::freeLine(rt, u, {"dead wood dw ", ",", " net N min yr"});
  std::vector<FIO::Item> deadWoodAndN{g.DeadWood[ANNUALSUMS::DeadWoodMass]};
  for (double x : dec.NetNMinYr) deadWoodAndN.emplace_back(x);
  FIO::freeLine(rt, u, deadWoodAndN);
  FIO::freeLine(rt, u, {"leaf litter dw ", ",", "leaf litter nuts"});
  FIO::freeLine(rt, u, commaAfterEach({poolValues(litter.foliage)}));
  FIO::freeLine(rt, u, {"layer ", ",", "root litter dw ", ",", "root litter nuts"});
  for (std::size_t l = 0; l < litter.root.size(); ++l) {
    std::vector<FIO::Item> row{static_cast<int>(l + 1), ","};
    for (const FIO::Item& x : commaAfterEach({litter.root[l].nuts})) row.push_back(x);
    FIO::freeLine(rt, u, row);
  }
  const std::vector<std::string> label = somLabel();
  FIO::writeFormatted(rt, u, Texts, std::vector<FIO::Item>(label.begin(), label.end()));
  for (std::size_t l = 0; l < layers.size(); ++l) {
    const SoilLayer& L = layers[l];
    std::vector<FIO::Item> row{static_cast<int>(l + 1), ","};
    for (const FIO::Item& x : commaAfterEach({L.somc, L.somn, L.sommg, L.somca, L.somk})) row.push_back(x);
    FIO::writeFormatted(rt, u, NumberedValues, row);
  }
  FIO::close(rt, u);
}

void writeGrowthFile(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, const GrowthState& g,
                     const DECOMPOSE::State& dec, const HYDROLOGY::State& hyd) {
  const int u = openInitFile(rt, general, SiteIndex, "_grw", "replace", "write");
  FIO::freeLine(rt, u, {"Quilder init, growth parameters file"});
  FIO::freeLine(rt, u, {"Growth pars needed to continue growth from init data"});
  writeInOrder(rt, u, [&](auto&& visit) { forEachGrowthValue(g, dec, hyd, visit); });
  FIO::close(rt, u);
}

}  // namespace

std::string initFileName(const GeneralData& general, int SiteIndex, std::string_view suffix) {
  const std::string_view site = FIO::rtrim(general.siteName.at(static_cast<std::size_t>(SiteIndex - 1)));
  return std::string("data\\sites\\").append(site).append("\\").append(site).append(suffix).append(".init");
}

void READINIT(FIO::Runtime& rt, GeneralData& general, int SiteIndex, SiteRecord& site, BiomassData& veg,
              const NutrientTable& /*nutTable*/, BiomassData& litter, const VegParams& vegParams, GrowthState& growth,
              DECOMPOSE::State& decomposition, HYDROLOGY::State& hydro) {
  const std::size_t n = layerCount(general.nLayers);
  checkLayerArrays(rt, "READINIT", n,
                   {{"the soil layers", site.layers.size()}, {"the tree roots", veg.root.size()},
                    {"the root litter", litter.root.size()}});
  sizeArrays(growth, decomposition, n);
  readSoilFile(rt, general, SiteIndex, site.layers);
  readVegFile(rt, general, SiteIndex, veg, growth, vegParams);
  budsIntoStores(growth, veg, vegParams.CarbonFrac);
  readSomFile(rt, general, SiteIndex, site.layers, litter, growth, decomposition);
  readGrowthFile(rt, general, SiteIndex, growth, decomposition, hydro);
}

void WRITEINITFILE(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, const std::vector<SoilLayer>& layers,
                   const BiomassData& veg, const BiomassData& litter, const GrowthState& growth,
                   const DECOMPOSE::State& decomposition, const HYDROLOGY::State& hydro) {
  const std::size_t n = layerCount(general.nLayers);
  checkLayerArrays(rt, "WRITEINITFILE", n,
                   {{"the soil layers", layers.size()}, {"the tree roots", veg.root.size()},
                    {"the root litter", litter.root.size()}});
  // Arrays not made yet are written as zeros, so that every row holds its
  // values.
  GrowthState g = growth;
  DECOMPOSE::State dec = decomposition;
  sizeArrays(g, dec, n);
  writeSoilFile(rt, general, SiteIndex, layers);
  writeVegFile(rt, general, SiteIndex, veg, g);
  writeSomFile(rt, general, SiteIndex, layers, litter, g, dec);
  writeGrowthFile(rt, general, SiteIndex, g, dec, hydro);
}

void DEFAULTVEG(BiomassData& veg, int nLayers, GrowthState& growth) {
  // Fine roots of the top ten layers; deeper layers have none.
  constexpr std::array<double, 10> RootDryMass = {4.0, 10.0, 4.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
  veg.foliage.dw = 25.0;
  veg.foliage.nuts.fill(0.25);
  veg.wood.dw = 250.0;
  veg.wood.nuts.fill(0.25);
  veg.root.assign(layerCount(nLayers), BiomassPool{});
  for (std::size_t l = 0; l < veg.root.size(); ++l) {
    BiomassPool& root = veg.root[l];
    root.dw = l < RootDryMass.size() ? RootDryMass[l] : 0.0;
    root.nuts.fill(root.dw / 100.0);
  }
  growth.PlantNut = {1.0, sp(0.15f), sp(0.35f), sp(0.65f)};
  growth.PlantC = 250.0;
  growth.BudC = 2.0;
  growth.WoodC = 15.0;
  growth.NutRatio.fill(sp(1.05f));
}

}  // namespace ROUTINES
