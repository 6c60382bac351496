#include "DECOMPOSE.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>

#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"
#include "MYOPENFILE.h"
#include "SINGLE.h"
#include "STOP.h"

namespace DECOMPOSE {

namespace {

constexpr double GasConstant = sp(0.0083143f);  ///< kJ/mol/K
constexpr double ZeroCelsius = sp(273.16f);     ///< K
constexpr double DocAcidityScale = sp(0.1f);    ///< scales the "lign" acidity coefficient for the DOC loss rate
constexpr double CappedNRetention = sp(0.95f);  ///< top-layer N retention used when the N:C relation gives more than 1
constexpr double DeepNRetention = sp(0.6f);     ///< N retention of every layer below the top one, fraction
constexpr double MolarMassN = sp(14.01f);       ///< g/mol
constexpr double MolarMassMg = sp(24.3f);       ///< g/mol
constexpr double MolarMassCa = sp(40.1f);       ///< g/mol
constexpr double InitialNetNMinLastYr = 10.0;   ///< net N mineralisation of the year before the first, g/m2

/// The organic-matter vector of each element, in the order N, Mg, Ca, K.
constexpr std::array<std::array<double, nPools> SoilLayer::*, nElements> ElementPools = {
    &SoilLayer::somn, &SoilLayer::sommg, &SoilLayer::somca, &SoilLayer::somk};

using LitterTable = std::array<std::array<double, nPools>, nLitterClasses>;

double sum(const std::array<double, nPools>& pools) { return pools[0] + pools[1] + pools[2] + pools[3]; }

// ---------------------------------------------------------------------------
// Set-up.

/// Give one yearly array one element (at 0) per layer; stop when it cannot be made.
void makeLayerArray(FIO::Runtime& rt, std::vector<double>& array, const char* name, int nLayers) {
  try {
    std::vector<double>().swap(array);
    array.assign(nLayers > 0 ? static_cast<std::size_t>(nLayers) : 0, 0.0);
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {std::string("Cannot allocate memory to ").append(name).append(" in subroutine initmorvat")});
    EXITPROGRAM(rt);
  } catch (const std::length_error&) {
    FIO::say(rt, {std::string("Cannot allocate memory to ").append(name).append(" in subroutine initmorvat")});
    EXITPROGRAM(rt);
  }
}

// Every value line of the tables goes through its layout (INPUTBOUNDS) right
// after its read.

/// The pools and the litter classes as the stops name them.
constexpr const char* PoolNames[nPools] = {"the easy pool", "the cell pool", "the lign pool", "the recal pool"};
constexpr const char* LitterClassNames[nLitterClasses] = {"the foliage litter", "the dead wood", "the root litter"};

/// A litter class's four shares add up to 1 within the rounding of four
/// shares of two digits.
constexpr double LitterShareSumTolerance = 0.02 + 1e-9;

/// Shares of one read that add up to a whole: the sum of `shares`, value
/// `from` on of the last read of `unit`, lies from `least` to `most`;
/// otherwise the stop names the line and the shares as written ("the
/// shares of the foliage litter 1 1 1 1 add up to 4:") and `rule`.
void requireShareSum(FIO::Runtime& rt, int unit, std::span<const double> shares, std::size_t from, double least,
                     double most, std::string_view what, std::string_view rule) {
  const double sum = std::accumulate(shares.begin(), shares.end(), 0.0);
  if (sum >= least && sum <= most) return;
  std::string found(what);
  for (std::size_t k = 0; k < shares.size(); ++k)
    found.append(" ").append(INPUTCHECK::writtenValue(rt, unit, from + k, shares[k]));
  std::ostringstream total;
  total << sum;  // six digits: the rounding of the sum is of no interest
  found.append(" add up to ").append(total.str());
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOfValue(rt, unit, from), found, rule);
}

void readKinetics(FIO::Runtime& rt, int unit, LitterDecayParams& params, std::vector<SoilLayer>& layers) {
  FIO::READ(rt, unit);
  FIO::READ(rt, unit);
  for (std::size_t p = 0; p < nPools; ++p) {
    std::array<double, nKineticsColumns>& row = params.poolKinetics[p];
    int poolLabel = 0;
    FIO::READ(rt, unit, poolLabel, std::span<double>(row));
    std::array<double, 1 + nKineticsColumns> values{static_cast<double>(poolLabel)};
    std::copy(row.begin(), row.end(), values.begin() + 1);
    INPUTBOUNDS::check(rt, unit, INPUTBOUNDS::DecompPoolLine, values, std::string(" of ").append(PoolNames[p]));
    requireShareSum(rt, unit, std::span<const double>(row).subspan(shareColumn(Cell), 3), 1 + shareColumn(Cell), 0.0,
                    1.0, std::string("the shares passed on by ").append(PoolNames[p]),
                    "the shares passed on add up to 1 at most: the rest is respired");
  }
  for (SoilLayer& layer : layers) layer.recalInput = 0.0;
  FIO::READ(rt, unit);
  FIO::READ(rt, unit, params.docToRecalRate);
  INPUTBOUNDS::check(rt, unit, INPUTBOUNDS::DecompDocLine, std::array{params.docToRecalRate});
}

/// Three title lines, then the values of `layout`.
void readAfterTitle(FIO::Runtime& rt, int unit, std::span<double> values,
                    std::span<const INPUTBOUNDS::Value> layout) {
  for (int line = 0; line < 3; ++line) FIO::READ(rt, unit);
  FIO::READ(rt, unit, values);
  INPUTBOUNDS::check(rt, unit, layout, values);
}

void readLitterClasses(FIO::Runtime& rt, int unit, LitterTable& table) {
  FIO::READ(rt, unit);
  FIO::READ(rt, unit);
  std::string classLabel;
  for (std::size_t c = 0; c < nLitterClasses; ++c) {
    FIO::READ(rt, unit, FIO::TXT(classLabel, 256), std::span<double>(table[c]));
    INPUTBOUNDS::check(rt, unit, INPUTBOUNDS::DecompLitterClassLine, table[c],
                       std::string(" of ").append(LitterClassNames[c]), 1);
    requireShareSum(rt, unit, table[c], 1, 1.0 - LitterShareSumTolerance, 1.0 + LitterShareSumTolerance,
                    std::string("the shares of ").append(LitterClassNames[c]),
                    "the four shares of a litter class add up to 1, within 0.02");
  }
}

// ---------------------------------------------------------------------------
// Monthly step of one layer.

/// Litter of the step that enters a layer: root litter, and for the top layer
/// foliage litter and decayed dead wood.
struct LayerInput {
  double rootMass = 0.0;      ///< root litter, g/m2
  double foliageMass = 0.0;   ///< foliage litter (top layer), g/m2
  double deadWoodMass = 0.0;  ///< decayed dead wood (top layer), g/m2
  std::array<double, nElements> elements{};  ///< N, Mg, Ca, K of all of it, g/m2
};

LayerInput layerInput(const BiomassData& litter, const std::array<double, 5>& deadWoodFlux, std::size_t l) {
  LayerInput in;
  if (l < litter.root.size()) {
    in.rootMass = litter.root[l].dw;
    in.elements = litter.root[l].nuts;
  }
  if (l == 0) {
    in.foliageMass = litter.foliage.dw;
    in.deadWoodMass = deadWoodFlux[DeadWoodMassFlux];
    for (std::size_t x = 0; x < nElements; ++x) in.elements[x] += litter.foliage.nuts[x] + deadWoodFlux[x];
  }
  return in;
}

/// Decay of the four carbon pools in the step, and the DOC loss rate.
void decayCarbon(SoilLayer& layer, const LayerInput& in, bool top, double dt, const LitterDecayParams& params) {
  const LitterTable& F = params.litterFracC;
  std::array<double, nPools> passedOn{};  // carbon passed on to the pools within this layer, g/m2
  for (std::size_t p = 0; p < nPools; ++p) {
    const std::array<double, nKineticsColumns>& P = params.poolKinetics[p];
    const double k = P[RateConstant] * dt * TREG(layer.soilTemp, P[ActivationEnergy], P[RefTemperature]) *
                     H2OREG(layer.relWater, P[MoistureA], P[MoistureB]) * PHREG(layer.H, P[AcidityA], P[AcidityB]);
    double input = F[RootLitter][p] * in.rootMass;
    if (top) input += F[FoliageLitter][p] * in.foliageMass + F[DeadWoodLitter][p] * in.deadWoodMass;
    if (p != Easy) input += passedOn[p];
    if (p == Recal) input += layer.recalInput * dt;
    const double old = layer.somc[p];
    const double remaining = (input + old) / (1.0 + k);
    const double decomposed = input + old - remaining;
    layer.somc[p] = remaining;
    for (std::size_t q = p + 1; q < nPools; ++q) passedOn[q] += decomposed * P[shareColumn(q)];
    if (p >= Lign) layer.somc[p] = remaining + decomposed * P[shareColumn(p)];
  }
  const std::array<double, nKineticsColumns>& L = params.poolKinetics[Lign];
  layer.docRate = L[RateConstant] * TREG(layer.soilTemp, L[ActivationEnergy], L[RefTemperature]) /
                  (1.0 + DocAcidityScale * L[AcidityA] * std::pow(layer.H, L[AcidityB]));
}

/// Release of the elements with the carbon mineralised: the layer's element
/// totals lose the released amounts (returned, g/m2); NMC is set.
std::array<double, nElements> releaseElements(SoilLayer& layer, const LayerInput& in, bool top, double dt,
                                              double oldCarbon, const std::array<std::array<double, nPools>, nElements>& oldElements) {
  double carbonIn = in.rootMass + layer.recalInput * dt;
  if (top) carbonIn += in.foliageMass + in.deadWoodMass;
  layer.NMC = oldCarbon + carbonIn - sum(layer.somc);
  const double carbonTotal = oldCarbon + carbonIn;
  std::array<double, nElements> released{};
  for (std::size_t x = 0; x < nElements; ++x) {
    const double oldTotal = sum(oldElements[x]);
    if (carbonTotal > 0.0) released[x] = (oldTotal + in.elements[x]) / carbonTotal * layer.NMC;
    std::array<double, nPools>& pools = layer.*ElementPools[x];
    pools = {0.0, 0.0, 0.0, oldTotal + in.elements[x] - released[x]};
  }
  return released;
}

/// Retention of part of the released elements; the rest is the net
/// mineralisation of the step (returned, g/m2).
std::array<double, nElements> retainElements(SoilLayer& layer, const std::array<double, nElements>& released,
                                             bool top, double bcRetention, const VegParams& veg) {
  std::array<double, nElements> net{};
  const double carbon = sum(layer.somc);
  if (carbon <= 0.0) return net;
  const double nPercent = 100.0 * sum(layer.somn) / carbon;
  double f = (veg.NRetainSlope * nPercent + veg.NRetainIntercept) / 100.0;
  if (f > 1.0) f = CappedNRetention;
  if (!top) f = DeepNRetention;
  const double retainedN = f * released[ElemN];
  layer.somn[Recal] += retainedN;
  net[ElemN] = released[ElemN] - retainedN;
  for (std::size_t x : {ElemMg, ElemCa, ElemK}) {
    (layer.*ElementPools[x])[Recal] += bcRetention * released[x];
    net[x] = (1.0 - bcRetention) * released[x];
  }
  layer.somBc[Recal] = layer.sommg[Recal] + layer.somca[Recal] + layer.somk[Recal];
  return net;
}

void addToYear(std::vector<double>& yearly, std::size_t l, double amount) {
  if (l < yearly.size()) yearly[l] += amount;
}

/// Yearly sums and the layer's rates of the step (keq/m2/yr, g/m2/yr).
void layerRates(FIO::Runtime& rt, State& st, SoilLayer& layer, std::size_t l, const std::array<double, nElements>& net,
                double dt, double molarMassK) {
  addToYear(st.NetCMinYr, l, layer.NMC);
  addToYear(st.NetNMinYr, l, net[ElemN]);
  addToYear(st.NetMgMinYr, l, net[ElemMg]);
  addToYear(st.NetCaMinYr, l, net[ElemCa]);
  addToYear(st.NetKMinYr, l, net[ElemK]);
  if (dt > 0.0) {
    layer.NMN = net[ElemN] / MolarMassN / 1000.0 / dt;
    layer.NMMg = net[ElemMg] / MolarMassMg / 1000.0 / dt * 2.0;
    layer.NMCa = net[ElemCa] / MolarMassCa / 1000.0 / dt * 2.0;
    layer.NMK = molarMassK > 0.0 ? net[ElemK] / molarMassK / 1000.0 / dt : 0.0;
    layer.docProduction = 0.5 * layer.NMC / dt;
  }
  layer.NMBc = layer.NMMg + layer.NMCa + layer.NMK;
  if (layer.NMBc < 0.0) FIO::say(rt, {});
}

}  // namespace

// ---------------------------------------------------------------------------

double TREG(double T, double E, double Tref) {
  return std::exp(E / (GasConstant * Tref) - E / (GasConstant * (T + ZeroCelsius)));
}

double H2OREG(double x, double a, double b) {
  const double ax = a * std::pow(x, b);
  return ax / (1.0 + ax);
}

double PHREG(double x, double a, double b) { return 1.0 / (1.0 + a * std::pow(x, b)); }

std::string_view litterClassCVariant(std::string_view vegName) {
  const std::string_view name = FIO::rtrim(vegName);
  for (std::string_view w : {"spruce-w", "spruce-c", "spruce-m", "spruce", "sprfir"})
    if (name == w) return "lfclassc-c.txt";
  for (std::string_view w : {"beespr", "NHWD_BB"})
    if (name == w) return "lfclassc-cd.txt";
  for (std::string_view w : {"beech", "NHWD_HB"})
    if (name == w) return "lfclassc-d.txt";
  return {};
}

void INITMORVAT(FIO::Runtime& rt, State& st, ROUTINES::SiteFiles& files, const GeneralData& general,
                LitterDecayParams& params, bool& errorFlag, std::vector<SoilLayer>& layers, int isite) {
  errorFlag = false;
  makeLayerArray(rt, st.NetCMinYr, "NetCMinYr", general.nLayers);
  makeLayerArray(rt, st.NetNMinYr, "NetNMinYr", general.nLayers);
  makeLayerArray(rt, st.NetNMinLastYr, "NetNMinLastYr", general.nLayers);
  makeLayerArray(rt, st.NetMgMinYr, "NetMgMinYr", general.nLayers);
  makeLayerArray(rt, st.NetCaMinYr, "NetCaMinYr", general.nLayers);
  makeLayerArray(rt, st.NetKMinYr, "NetKMinYr", general.nLayers);
  if (isite > 1) return;

  const std::array<FileSpec*, 8> tables = {&files.DeccFile,     &files.DecnFile,     &files.DecbcFile,
                                           &files.DeckFile,     &files.LfclasscFile, &files.LfclassnFile,
                                           &files.LfclassbcFile, &files.LfclasskFile};
  for (FileSpec* table : tables) table->unit = -1;
  const std::size_t s = static_cast<std::size_t>(isite - 1);
  if (isite >= 1 && s < general.vegName.size()) {
    const std::string_view variant = litterClassCVariant(general.vegName[s]);
    if (!variant.empty())
      files.LfclasscFile.name = std::string(FIO::rtrim(files.DataRoot)).append("\\morvat\\").append(variant);
  }
  for (FileSpec* table : tables) MYOPENFILE::OPENFILE(rt, table->unit, table->name, "OLD", "READ");

  for (double& n : st.NetNMinLastYr) n = InitialNetNMinLastYr;
  readKinetics(rt, files.DeccFile.unit, params, layers);
  readAfterTitle(rt, files.DecnFile.unit, params.decnValues, INPUTBOUNDS::DecompNitrogenLine);
  readAfterTitle(rt, files.DecbcFile.unit, std::span<double>(&params.bcRetention, 1),
                 INPUTBOUNDS::DecompBaseCationLine);
  readAfterTitle(rt, files.DeckFile.unit, std::span<double>(&params.deckValue, 1), INPUTBOUNDS::DecompPotassiumLine);
  readLitterClasses(rt, files.LfclasscFile.unit, params.litterFracC);
  readLitterClasses(rt, files.LfclassnFile.unit, params.litterFracN);
  readLitterClasses(rt, files.LfclassbcFile.unit, params.litterFracBC);
  readLitterClasses(rt, files.LfclasskFile.unit, params.litterFracK);
  for (FileSpec* table : tables) FIO::close(rt, table->unit);
}

void MORVAT(FIO::Runtime& rt, State& st, const GeneralData& general, std::vector<SoilLayer>& layers,
            const BiomassData& litter, const std::array<double, 5>& deadWoodFlux, double dt,
            const LitterDecayParams& params, const NutrientTable& nutrients, const VegParams& veg) {
  const std::size_t n = general.nLayers > 0 ? std::min(static_cast<std::size_t>(general.nLayers), layers.size()) : 0;
  const double molarMassK = nutrients.size() > ElemK ? nutrients[ElemK].molarMass : 0.0;
  for (std::size_t l = 0; l < n; ++l) {
    SoilLayer& layer = layers[l];
    const bool top = l == 0;
    const double oldCarbon = sum(layer.somc);
    std::array<std::array<double, nPools>, nElements> oldElements;
    for (std::size_t x = 0; x < nElements; ++x) oldElements[x] = layer.*ElementPools[x];
    layer.NMC = layer.NMN = layer.NMBc = layer.NMK = layer.NMMg = layer.NMCa = layer.docProduction = 0.0;

    const LayerInput in = layerInput(litter, deadWoodFlux, l);
    decayCarbon(layer, in, top, dt, params);
    const std::array<double, nElements> released = releaseElements(layer, in, top, dt, oldCarbon, oldElements);
    const std::array<double, nElements> net = retainElements(layer, released, top, params.bcRetention, veg);
    layerRates(rt, st, layer, l, net, dt, molarMassK);
  }
}

}  // namespace DECOMPOSE
