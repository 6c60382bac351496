#include "READ_STAND.h"

#include <algorithm>
#include <array>
#include <exception>
#include <iterator>
#include <numeric>
#include <sstream>
#include <string>
#include <utility>

#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"
#include "SINGLE.h"
#include "STOP.h"

namespace READ_STAND {

using ANNUALSUMS::nNuts;

namespace {

constexpr std::size_t HeadingLength = 30;  ///< characters kept of a heading word (dropped anyway)

/// Shares of the recalcitrant base cations that are Mg, Ca and K.
const double BcShareMg = sp(0.45f);
const double BcShareCa = sp(0.45f);
const double BcShareK = sp(0.1f);

std::size_t layerCount(int nLayers) { return nLayers > 0 ? static_cast<std::size_t>(nLayers) : 0; }

/// One read of `n` heading words, which are dropped.
void skipWords(FIO::Runtime& rt, int unit, std::size_t n) {
  std::vector<std::string> words(n);
  std::vector<FIO::ReadItem> items;
  for (std::string& w : words) items.push_back(FIO::TXT(w, HeadingLength));
  FIO::readList(rt, unit, items, false);
}

/// Fresh storage of `n` zero elements; a failed allocation is reported with
/// `failText` and ends the program at once.
template <class T>
void allocate(FIO::Runtime& rt, std::vector<T>& v, std::size_t n, const char* failText) {
  try {
    std::vector<T>(n).swap(v);
  } catch (const std::exception&) {  // bad_alloc, or length_error beyond the largest vector
    FIO::say(rt, {failText});
    FIO::stop(rt, FIO::EXIT_FATAL);
  }
}

/// The nutrients of a vector, in its order.
constexpr const char* NutNames[nNuts] = {"N", "Mg", "Ca", "K"};

/// The values of the last read of `u`, one per layer, all of `entry`: value
/// k is named `what` + " of layer k + 1".
void checkPerLayer(FIO::Runtime& rt, int u, INPUTBOUNDS::Entry entry, std::span<const double> values,
                   std::string_view what) {
  INPUTBOUNDS::checkList(rt, u, entry, values, [what](std::size_t k) {
    return std::string(what).append(" of layer ").append(std::to_string(k + 1));
  });
}
/// The same for a nutrient vector: value k is named `what` + " of N" (Mg,
/// Ca, K).
void checkPerNutrient(FIO::Runtime& rt, int u, INPUTBOUNDS::Entry entry, std::span<const double> values,
                      std::string_view what) {
  INPUTBOUNDS::checkList(rt, u, entry, values,
                         [what](std::size_t k) { return std::string(what).append(" of ").append(NutNames[k]); });
}

std::string number(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// ---------------------------------------------------------------------------
// Vegetation parameter file.

// Every value line goes through its layout (INPUTBOUNDS) right after its
// read; the temperatures of photosynthesis and the two degree-day windows
// stand in order as well.

void readPhotosynthesis(FIO::Runtime& rt, int u, VegParams& v) {
  using namespace INPUTBOUNDS;
  std::string title;
  int titleNumber = 0;
  FIO::READ(rt, u, FIO::TXT(title, HeadingLength), titleNumber);
  INPUTBOUNDS::check(rt, u, VegTitleLine, std::array{static_cast<double>(titleNumber)}, {}, 1);
  skipWords(rt, u, 8);
  FIO::READ(rt, u, v.MaxPhotoIntercept, v.MaxPhotoSlope, v.LightHalfSat, v.FolRespFrac, v.FolRespQ10, v.PhotoTMin,
            v.PhotoTOpt, v.DailyPhotoFrac);
  INPUTBOUNDS::check(rt, u, VegPhotosynthesisValues,
        std::array{v.MaxPhotoIntercept, v.MaxPhotoSlope, v.LightHalfSat, v.FolRespFrac, v.FolRespQ10, v.PhotoTMin,
                   v.PhotoTOpt, v.DailyPhotoFrac});
  const ReadValue temperatures[] = {{"PhotoTMin", 5, v.PhotoTMin}, {"PhotoTOpt", 6, v.PhotoTOpt}};
  requireOrder(rt, u, VegPhotosynthesisTemperatureOrder, temperatures);
  skipWords(rt, u, 8);
  FIO::READ(rt, u, v.FolRetentionYrs, v.LeafMassAreaTop, v.LeafMassAreaSlope, v.FolStartGDD, v.FolEndGDD,
            v.WoodStartGDD, v.WoodEndGDD, v.SpareVegPar);
  INPUTBOUNDS::check(rt, u, VegCanopyValues,
        std::array{v.FolRetentionYrs, v.LeafMassAreaTop, v.LeafMassAreaSlope, v.FolStartGDD, v.FolEndGDD,
                   v.WoodStartGDD, v.WoodEndGDD, v.SpareVegPar});
  const ReadValue flush[] = {{"FolStartGDD", 3, v.FolStartGDD}, {"FolEndGDD", 4, v.FolEndGDD}};
  const ReadValue woodGrowth[] = {{"WoodStartGDD", 5, v.WoodStartGDD}, {"WoodEndGDD", 6, v.WoodEndGDD}};
  requireOrder(rt, u, VegDegreeDayWindow, flush);
  requireOrder(rt, u, VegDegreeDayWindow, woodGrowth);
  skipWords(rt, u, 2);
  FIO::READ(rt, u, v.LightExtinction, v.FolMassIncreaseFrac);
  INPUTBOUNDS::check(rt, u, VegLightValues, std::array{v.LightExtinction, v.FolMassIncreaseFrac});
}

void readCarbonAndWater(FIO::Runtime& rt, int u, VegParams& v) {
  skipWords(rt, u, 8);
  FIO::READ(rt, u, v.CarbonFrac, v.RootAllocBase, v.RootAllocPerFolC, v.GrowthRespFrac, v.WoodMaintRespFrac,
            v.RootMaintRespFrac, v.CReserveFrac, v.MinWoodBudRatio);
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::VegCarbonValues,
        std::array{v.CarbonFrac, v.RootAllocBase, v.RootAllocPerFolC, v.GrowthRespFrac, v.WoodMaintRespFrac,
                   v.RootMaintRespFrac, v.CReserveFrac, v.MinWoodBudRatio});
  skipWords(rt, u, 4);
  FIO::READ(rt, u, v.VpdEffectCoef, v.VpdEffectExp, v.WaterUseEff, v.InterceptFrac, v.kBcAl);
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::VegWaterValues,
        std::array{v.VpdEffectCoef, v.VpdEffectExp, v.WaterUseEff, v.InterceptFrac, v.kBcAl});
}

/// Statements 12 to 23: six nutrient vectors, each after a one-word heading.
/// The root contents go to every layer of MinFracRoot.
void readNutrientVectors(FIO::Runtime& rt, int u, VegParams& v) {
  std::array<double, nNuts> rootNuts{};
  const std::array<std::array<double, nNuts>*, std::size(INPUTBOUNDS::VegNutrientVectors)> vectors = {
      &v.FolNutFrac, &v.WoodNutFrac, &rootNuts, &v.NutRatioRange, &v.FolRetransFrac, &v.RootRetransFrac};
  for (std::size_t k = 0; k < vectors.size(); ++k) {
    skipWords(rt, u, 1);
    FIO::READ(rt, u, std::span<double>(*vectors[k]));
    const INPUTBOUNDS::NutrientVector& named = INPUTBOUNDS::VegNutrientVectors[k];
    checkPerNutrient(rt, u, named.entry, *vectors[k], named.name);
    if (vectors[k] == &rootNuts)
      for (BiomassPool& layer : v.MinFracRoot) layer.nuts = rootNuts;
  }
}

void readTurnover(FIO::Runtime& rt, int u, VegParams& v) {
  skipWords(rt, u, 4);
  FIO::READ(rt, u, v.WoodTurnoverRate, v.RootTurnoverConst, v.RootTurnoverLin, v.RootTurnoverQuad);
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::VegTurnoverValues,
        std::array{v.WoodTurnoverRate, v.RootTurnoverConst, v.RootTurnoverLin, v.RootTurnoverQuad});
  skipWords(rt, u, 4);
  FIO::READ(rt, u, v.DeadWoodDecayRate, v.DeadWoodRespFrac, v.NRetainIntercept, v.NRetainSlope);
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::VegDeadWoodValues,
        std::array{v.DeadWoodDecayRate, v.DeadWoodRespFrac, v.NRetainIntercept, v.NRetainSlope});
}

/// "A equals B (value)".
std::string same(const char* a, const char* b, double value) {
  return std::string(a).append(" equals ").append(b).append(" (").append(number(value)).append(")");
}

/// Parameters by which the processes divide: a value within its bound that
/// still makes a divisor zero is an input error. Every such fault is named,
/// with the process that would divide by it, before the stop. The bounds
/// keep the other divisors and the Q10 away from zero (WaterUseEff not
/// below 1, MinWoodBudRatio and RootMaintRespFrac not below 0, FolRespQ10
/// not below 1).
void checkDivisors(FIO::Runtime& rt, const VegParams& v, const std::string& file) {
  std::vector<std::string> faults;
  const auto fault = [&faults](bool found, std::string what, const char* process) {
    if (found) faults.push_back(what.append(": ").append(process).append(" would divide by zero"));
  };
  fault(v.FolEndGDD == v.FolStartGDD, same("FolEndGDD", "FolStartGDD", v.FolEndGDD), "the flush");
  fault(v.WoodEndGDD == v.WoodStartGDD, same("WoodEndGDD", "WoodStartGDD", v.WoodEndGDD), "wood growth");
  fault(v.PhotoTOpt == v.PhotoTMin, same("PhotoTOpt", "PhotoTMin", v.PhotoTOpt), "photosynthesis");
  fault(v.FolRetentionYrs == 0.0, "FolRetentionYrs is 0", "foliage retention");
  fault(v.CarbonFrac == 0.0, "CarbonFrac is 0", "the dry mass of carbon");
  fault(v.LightHalfSat == 0.0, "LightHalfSat is 0", "the light efficiency");
  for (std::size_t n = 0; n < nNuts; ++n) {
    fault(v.FolRetransFrac[n] == 1.0, std::string("FolRetransFrac of ").append(NutNames[n]).append(" is 1"),
          "bud growth");
    fault(v.RootRetransFrac[n] == 1.0, std::string("RootRetransFrac of ").append(NutNames[n]).append(" is 1"),
          "root growth");
  }
  if (faults.empty()) return;
  FIO::say(rt, {std::string("Error in vegetation parameter file ").append(file)});
  for (const std::string& f : faults) FIO::say(rt, {f});
  EXITPROGRAM(rt);
}

}  // namespace

void READ_VEG_PAR(FIO::Runtime& rt, VegParams& veg, int nLayers, int unit) {
  // Every parameter comes from this file; nothing of an earlier vegetation
  // type is kept, the per-layer root arrays included.
  veg = VegParams{};
  const std::size_t n = layerCount(nLayers);
  allocate(rt, veg.RootDistribution, n, "Can not allocate memory to root distribution array.");
  allocate(rt, veg.MinFracRoot, n, "Can not allocate memory to min frac root array.");

  const std::string file = FIO::connectedName(rt, unit);
  readPhotosynthesis(rt, unit, veg);
  readCarbonAndWater(rt, unit, veg);
  readNutrientVectors(rt, unit, veg);
  readTurnover(rt, unit, veg);
  FIO::close(rt, unit);

  veg.PhotoTMax = (veg.PhotoTOpt - veg.PhotoTMin) + veg.PhotoTOpt;
  checkDivisors(rt, veg, file);
}

// ---------------------------------------------------------------------------
// Initial stand file.

namespace {

/// Statements 1 to 10: foliage and wood, fine roots per layer, plant stores,
/// bud and wood carbon.
/// Every value line goes through its layout (INPUTBOUNDS) right after its
/// read.
void readStand(FIO::Runtime& rt, int u, std::size_t nLayers, BiomassData& biomass, GrowthState& g,
               const VegParams& veg) {
  using namespace INPUTBOUNDS;
  skipWords(rt, u, 2);
  FIO::READ(rt, u, biomass.foliage.dw, biomass.wood.dw);
  INPUTBOUNDS::check(rt, u, StandTreeLine, std::array{biomass.foliage.dw, biomass.wood.dw});
  requireCanopyHolds(rt, u, biomass.foliage.dw, veg);
  skipWords(rt, u, 1);
  std::vector<double> roots(nLayers);
  FIO::READ(rt, u, roots);
  checkPerLayer(rt, u, StandDryMass, roots, "the fine-root dry mass");
  for (std::size_t l = 0; l < nLayers; ++l) biomass.root[l].dw = roots[l];
  skipWords(rt, u, 1);
  FIO::READ(rt, u, std::span<double>(g.PlantNut), g.PlantC);
  INPUTBOUNDS::check(rt, u, StandStoreLine,
                     std::array{g.PlantNut[0], g.PlantNut[1], g.PlantNut[2], g.PlantNut[3], g.PlantC});
  skipWords(rt, u, 1);
  FIO::READ(rt, u, g.BudC);
  INPUTBOUNDS::check(rt, u, StandBudLine, std::array{g.BudC});
  skipWords(rt, u, 1);
  FIO::READ(rt, u, g.WoodC);
  INPUTBOUNDS::check(rt, u, StandWoodCarbonLine, std::array{g.WoodC});
}

/// Nutrients of foliage, wood and roots and the nutrient concentration of
/// foliage plus buds, with the NutRatio and BudNut that the state holds.
void deriveTissueNutrients(GrowthState& g, const VegParams& veg, BiomassData& biomass) {
  // A stand without foliage and buds has no concentration: 0.
  const double folAndBudMass = biomass.foliage.dw + g.BudC / veg.CarbonFrac;
  for (std::size_t n = 0; n < nNuts; ++n) {
    biomass.foliage.nuts[n] = biomass.foliage.dw * veg.FolNutFrac[n] * g.NutRatio[n];
    biomass.wood.nuts[n] = biomass.wood.dw * veg.WoodNutFrac[n] * g.NutRatio[n];
    g.FolNutPct[n] = folAndBudMass != 0.0 ? 100.0 * g.BudNut[n] / folAndBudMass : 0.0;
    for (std::size_t l = 0; l < biomass.root.size(); ++l)
      biomass.root[l].nuts[n] = biomass.root[l].dw * veg.MinFracRoot[l].nuts[n] * g.NutRatio[n];
  }
}

/// Statements 11 to 14: the nutrient-status ratios and the dead wood, whose
/// nutrients follow from the ratios just read.
void readRatiosAndDeadWood(FIO::Runtime& rt, int u, GrowthState& g, const VegParams& veg) {
  skipWords(rt, u, 1);
  FIO::READ(rt, u, std::span<double>(g.NutRatio));
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::StandRatioLine, g.NutRatio);
  skipWords(rt, u, 1);
  FIO::READ(rt, u, g.DeadWood[ANNUALSUMS::DeadWoodMass]);
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::StandDeadWoodLine, std::array{g.DeadWood[ANNUALSUMS::DeadWoodMass]});
  for (std::size_t n = 0; n < nNuts; ++n)
    g.DeadWood[n + 1] = g.DeadWood[ANNUALSUMS::DeadWoodMass] * veg.WoodNutFrac[n] * g.NutRatio[n];
}

/// The recalcitrant organic pool of each layer as the file gives it, g/m2.
struct RecalcitrantPools {
  std::vector<double> c, n, bc;
};

/// Statements 15 to 22: the recalcitrant pools, then snow (not used), the
/// water-stress factor and the mean annual temperature.
RecalcitrantPools readSoilAndClimate(FIO::Runtime& rt, int u, std::size_t nLayers, GrowthState& g) {
  RecalcitrantPools pools{std::vector<double>(nLayers), std::vector<double>(nLayers), std::vector<double>(nLayers)};
  const std::pair<std::vector<double>*, const char*> lists[] = {{&pools.c, "the recalcitrant carbon"},
                                                                  {&pools.n, "the recalcitrant nitrogen"},
                                                                  {&pools.bc, "the recalcitrant base cations"}};
  for (const auto& [list, what] : lists) {
    skipWords(rt, u, 1);
    FIO::READ(rt, u, *list);
    checkPerLayer(rt, u, INPUTBOUNDS::StandOrganicPool, *list, what);
  }
  skipWords(rt, u, 3);
  double snow = 0.0;  // the snow pack always starts empty
  FIO::READ(rt, u, snow, g.DWater, g.MeanAnnualTemp);
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::StandClimateLine, std::array{snow, g.DWater, g.MeanAnnualTemp});
  return pools;
}

/// Every organic pool of the layers emptied, then the recalcitrant pool set
/// from the file; the base cations are split 45 % Mg, 45 % Ca, 10 % K.
void setOrganicPools(std::vector<SoilLayer>& layers, const RecalcitrantPools& pools) {
  constexpr std::size_t recal = 3;
  for (std::size_t l = 0; l < pools.c.size(); ++l) {
    SoilLayer& layer = layers[l];
    for (std::array<double, 4>* som : {&layer.somc, &layer.somn, &layer.somk, &layer.sommg, &layer.somca})
      som->fill(0.0);
    layer.somc[recal] = pools.c[l];
    layer.somn[recal] = pools.n[l];
    layer.sommg[recal] = pools.bc[l] * BcShareMg;
    layer.somca[recal] = pools.bc[l] * BcShareCa;
    layer.somk[recal] = pools.bc[l] * BcShareK;
  }
}

/// The state that a whole reading starts the growth model from.
void startGrowthState(GrowthState& g, const BiomassData& biomass) {
  g.SurfaceTempHistory.fill(g.MeanAnnualTemp);
  g.FolMassMin = biomass.foliage.dw;
  g.Fineroots = std::accumulate(biomass.root.begin(), biomass.root.end(), 0.0,
                                [](double sum, const BiomassPool& r) { return sum + r.dw; });
  g.FolMassMax = g.FolMassMin;
  // The buds carry the foliage's nutrient concentration.
  if (g.BudC * biomass.foliage.dw != 0.0)
    for (std::size_t n = 0; n < nNuts; ++n) g.BudNut[n] = biomass.foliage.nuts[n] / biomass.foliage.dw * g.BudC;
  g.RootC = g.WoodC / 3.0;
}

/// The callers size the per-layer arrays from the same number of layers; a
/// mismatch is a fault of the program, not of the file.
void checkLayerArrays(FIO::Runtime& rt, std::size_t nLayers, std::size_t rootContents, std::size_t soilLayers) {
  if (rootContents >= nLayers && soilLayers >= nLayers) return;
  FIO::say(rt, {std::string("STAND_INIT: ")
                    .append(std::to_string(nLayers))
                    .append(" layers, but root contents for ")
                    .append(std::to_string(rootContents))
                    .append(" and ")
                    .append(std::to_string(soilLayers))
                    .append(" soil layers")});
  FIO::stop(rt, FIO::EXIT_FATAL);
}

}  // namespace

void requireCanopyHolds(FIO::Runtime& rt, int unit, double foliage, const VegParams& v) {
  if (!(v.LeafMassAreaSlope > 0.0) || foliage * v.LeafMassAreaSlope < v.LeafMassAreaTop) return;
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOfValue(rt, unit, 0),
                              "the dry mass of the foliage is " + INPUTCHECK::writtenValue(rt, unit, 0, foliage),
                              "the canopy holds less: LeafMassAreaTop / LeafMassAreaSlope is " +
                                  INPUTCHECK::shown(v.LeafMassAreaTop / v.LeafMassAreaSlope));
}

void STAND_INIT(FIO::Runtime& rt, GrowthState& g, const VegParams& veg, double& SnowPack,
                std::span<double> SnowSolutes, int nLayers, std::vector<SoilLayer>& layers, BiomassData& biomass,
                int unit, bool partial, [[maybe_unused]] bool clear) {
  const std::size_t n = layerCount(nLayers);
  checkLayerArrays(rt, n, veg.MinFracRoot.size(), partial ? n : layers.size());
  allocate(rt, biomass.root, n, "Can not allocate memory to biomass%root array.");

  readStand(rt, unit, n, biomass, g, veg);
  deriveTissueNutrients(g, veg, biomass);
  if (partial) {
    FIO::close(rt, unit);
    return;
  }

  readRatiosAndDeadWood(rt, unit, g, veg);
  const RecalcitrantPools pools = readSoilAndClimate(rt, unit, n, g);
  SnowPack = 0.0;
  std::fill(SnowSolutes.begin(), SnowSolutes.end(), 0.0);
  startGrowthState(g, biomass);
  setOrganicPools(layers, pools);
  FIO::close(rt, unit);
}

}  // namespace READ_STAND
