#include "ALLMO.h"

#include <algorithm>
#include <cmath>

#include "SINGLE.h"

namespace ALLMO {

namespace {

using ANNUALSUMS::nNuts;

constexpr double NMaxStoreBase = 10.0;      ///< N store limit of a stand without wood damping, g/m2 (divided by f)
constexpr double OtherMaxStoreBase = 3.0;   ///< Mg, Ca and K store limit without wood damping, g/m2 (divided by f)
constexpr double StoreWoodScale = 1000.0;   ///< wood dry mass scale of the limits' damping factor, g/m2
constexpr double NegativeCarbonLimit = sp(-0.001f);  ///< carbon reserve below which a warning is written, g C/m2
constexpr double StoreExcessShare = sp(0.1f);        ///< share of a store by which it may exceed its limit without a warning

/// A per-step nutrient vector of the growth state, made with four zeros when
/// the new-year step has not made it yet.
std::vector<double>& made(std::vector<double>& v) {
  if (v.size() < nNuts) v.resize(nNuts, 0.0);
  return v;
}

void warnCarbon(FIO::Runtime& rt, double PlantC, const char* where) {
  if (PlantC < NegativeCarbonLimit) FIO::say(rt, {"PlantC = ", PlantC, where});
}

void warnNegativeStore(FIO::Runtime& rt, const GrowthState& g, const NutrientTable& nutrients, std::size_t k,
                       const char* where) {
  if (g.PlantNut[k] < 0.0) FIO::say(rt, {"plant(", nutrientName(nutrients, k), where, g.PlantNut[k]});
}

/// Step 1: the store limits from the wood mass, and the stores capped at them.
void capStores(GrowthState& g, double woodDw) {
  g.NutMaxStore = NUTMAXSTORE(woodDw);
  for (std::size_t k = 0; k < nNuts; ++k) g.PlantNut[k] = std::min(g.PlantNut[k], g.NutMaxStore[k]);
}

/// Step 4: wood carbon of the step as the degree days pass the wood window;
/// sets woodC and its growth respiration wgr (both 0 before the window).
void woodCarbon(GrowthState& g, const VegParams& par, double& woodC, double& wgr) {
  woodC = 0.0;
  wgr = 0.0;
  if (g.DegreeDaySum < par.WoodStartGDD) return;
  double frac = (g.DegreeDaySum - par.WoodStartGDD) / (par.WoodEndGDD - par.WoodStartGDD);
  if (frac > 1.0) frac = 1.0;
  if (frac < 0.0) frac = 0.0;
  g.WoodGDDFrac = frac;
  woodC = (g.WoodGDDFrac - g.WoodGDDFracLast) * g.WoodC;
  wgr = woodC * par.GrowthRespFrac;
  g.WoodProdCYr += woodC;
  g.WoodGrowthRespYr += wgr;
  g.WoodGDDFracLast = g.WoodGDDFrac;
}

/// Step 5: the root carbon pool takes the step's allocation `alloc` and
/// releases its share of the step; returns the released carbon built into
/// roots (rootC).
double rootCarbon(GrowthState& g, const VegParams& par, double dt, double alloc) {
  const double pool = g.RootC + alloc;
  const double release = std::min(dt, 1.0) * pool;
  g.RootC = pool - release;
  const double rootC = release / (1.0 + par.RootMaintRespFrac + par.GrowthRespFrac);
  g.RootProdCYr += rootC;
  g.RootMaintRespYr += rootC * par.RootMaintRespFrac;
  g.RootGrowthRespYr += rootC * par.GrowthRespFrac;
  return rootC;
}

/// Step 7: new wood from woodC with its nutrients, at most what the stores hold.
void newWood(FIO::Runtime& rt, GrowthState& g, const VegParams& par, BiomassPool& wood, double woodC,
             const NutrientTable& nutrients) {
  wood.dw += woodC / par.CarbonFrac;
  std::vector<double>& mo = made(g.MoWoodAllocNut);
  std::vector<double>& yr = made(g.YrWoodAllocNut);
  for (std::size_t k = 0; k < nNuts; ++k) {
    double m = woodC / par.CarbonFrac * par.WoodNutFrac[k] * g.NutRatio[k];
    if (m > g.PlantNut[k]) m = g.PlantNut[k];
    mo[k] = m;
    wood.nuts[k] += m;
    g.PlantNut[k] -= m;
    yr[k] += m;
    warnNegativeStore(rt, g, nutrients, k, ") < 0 in monthly wood allocation loop");
  }
}

/// Step 8: new fine roots from rootC in each layer; a layer whose need of a
/// nutrient exceeds the store gets none of it in this step.
void newRoots(FIO::Runtime& rt, GrowthState& g, const VegParams& par, BiomassData& veg, int nLayers, double rootC,
              const NutrientTable& nutrients) {
  std::vector<double>& mo = made(g.MoRootAllocNut);
  std::vector<double>& yr = made(g.YrRootAllocNut);
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(nLayers, 0)), veg.root.size(),
                                  par.RootDistribution.size(), par.MinFracRoot.size()});
  for (std::size_t l = 0; l < n; ++l) {
    BiomassPool& root = veg.root[l];
    const double share = par.RootDistribution[l];
    root.dw += rootC / par.CarbonFrac * share;
    for (std::size_t k = 0; k < nNuts; ++k) {
      double m = rootC / par.CarbonFrac * par.MinFracRoot[l].nuts[k] * share / (1.0 - par.RootRetransFrac[k]);
      if (m > g.PlantNut[k]) m = 0.0;
      mo[k] = m;
      root.nuts[k] += m;
      g.PlantNut[k] -= m;
      yr[k] += m;
      warnNegativeStore(rt, g, nutrients, k, ") < 0 in monthly root allocation loop");
    }
  }
}

/// Step 9: a store more than a tenth of itself above its limit.
void warnExcessStores(FIO::Runtime& rt, const GrowthState& g) {
  for (std::size_t k = 0; k < nNuts; ++k) {
    if (g.PlantNut[k] - g.NutMaxStore[k] > StoreExcessShare * g.PlantNut[k]) {
      FIO::say(rt, {"too much nut in pool ", static_cast<int>(k + 1)});
      FIO::say(rt, {"pool ", g.PlantNut[k], "max ", g.NutMaxStore[k]});
    }
  }
}

}  // namespace

std::array<double, ANNUALSUMS::nNuts> NUTMAXSTORE(double woodDw) {
  const double f = 100.0 * std::exp(-woodDw / StoreWoodScale) + 1.0;
  std::array<double, nNuts> limit{};
  limit[ANNUALSUMS::iN] = NMaxStoreBase / f;
  limit[ANNUALSUMS::iMg] = OtherMaxStoreBase / f;
  limit[ANNUALSUMS::iCa] = OtherMaxStoreBase / f;
  limit[ANNUALSUMS::iK] = OtherMaxStoreBase / f;
  return limit;
}

std::string_view nutrientName(const NutrientTable& nutrients, std::size_t k) {
  return k < nutrients.size() ? FIO::rtrim(nutrients[k].name) : std::string_view();
}

void ALLOCATEMO(FIO::Runtime& rt, GrowthState& g, const VegParams& par, BiomassData& veg, int nLayers, double dt,
                const NutrientTable& nutrients) {
  capStores(g, veg.wood.dw);

  g.PlantC = g.NetPhotoMo + g.PlantC - g.FolGrowthRespMo;
  warnCarbon(rt, g.PlantC, " in AllocMo 1");

  const double wmr = g.GrossPhotoMo * par.WoodMaintRespFrac;
  g.WoodMaintRespYr += wmr;
  g.FolProdCYr += g.FolProdCMo;
  g.FolGrowthRespYr += g.FolGrowthRespMo;

  double woodC = 0.0, wgr = 0.0;
  woodCarbon(g, par, woodC, wgr);
  // The root allocation takes at most what the reserve holds after the
  // wood's respiration (a bare site after a clear-cut holds nothing), so that
  // the reserve is short only where respiration overdraws it.
  const double want = par.RootAllocBase * dt + par.RootAllocPerFolC * g.FolProdCMo;
  const double spare = g.PlantC - wmr - wgr;
  const double alloc = std::min(want, std::max(spare, 0.0));
  const double rootC = rootCarbon(g, par, dt, alloc);

  // The wood carbon itself comes from WoodC; the root respiration comes out
  // of the released root carbon.
  g.PlantC = alloc < want ? spare - alloc : g.PlantC - alloc - wmr - wgr;
  warnCarbon(rt, g.PlantC, " in AllocMo 2");

  newWood(rt, g, par, veg.wood, woodC, nutrients);
  newRoots(rt, g, par, veg, nLayers, rootC, nutrients);
  warnExcessStores(rt, g);
}

}  // namespace ALLMO
