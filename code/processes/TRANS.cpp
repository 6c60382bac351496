#include "TRANS.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "MYOPENFILE.h"
#include "READ_SCENARIOFILE.h"
#include "READ_STAND.h"
#include "SINGLE.h"

namespace TRANS {

namespace {

using ANNUALSUMS::DeadWoodMass;
using ANNUALSUMS::LitterMass;
using ANNUALSUMS::nNuts;

constexpr int FirstDayOfHarvests = 335;  ///< harvest events are taken only after this day of the year

/// Every array of the harvest table moves one place towards the front; the
/// freed last place holds 0 (or false).
template <class V>
void shiftTowardsFront(V& a) {
  if (a.empty()) return;
  for (std::size_t i = 0; i + 1 < a.size(); ++i) a[i] = a[i + 1];
  a.back() = typename V::value_type{};
}

/// Re-read the initial stand file into the running stand: the stand part
/// only, or the whole file with the soil organic matter and the snow.
void rereadStand(FIO::Runtime& rt, const Links& in, int nLayers, std::vector<SoilLayer>& layers,
                 BiomassData& veg, bool partial) {
  int unit = -1;
  MYOPENFILE::OPENFILE(rt, unit, FIO::rtrim(in.StandFileName), "old", "read");
  READ_STAND::STAND_INIT(rt, in.growth, in.veg, in.SnowPack, in.SnowSolutes, nLayers, layers, veg, unit, partial,
                         false);
}

/// The harvest event of the first row of the harvest table, when it falls
/// due in this step: a stand re-read or a harvest of share HarvIntens(1).
void harvestEvent(FIO::Runtime& rt, State& s, const Links& in, int nLayers, std::vector<SoilLayer>& layers,
                  BiomassData& veg, int year, int dayOfYear, bool& NewMonth, bool& HarvAuxFlagNow) {
  ManagementScenario& t = in.scenario;
  GrowthState& g = in.growth;
  if (!t.HarvestTableLoaded || !NewMonth || g.HarvestedThisYear || dayOfYear <= FirstDayOfHarvests) return;
  if (t.HarvYear.empty() || year != t.HarvYear.front()) return;
  const double code = t.HarvIntens.front();
  if (code == RereadStandPart || code == RereadWholeFile) {
    rereadStand(rt, in, nLayers, layers, veg, code == RereadStandPart);
  } else {
    g.HarvFrac = code;
    s.WoodRemoveNow = t.WoodRemoveFr.front();
    s.FolRemoveNow = t.FolRemoveFr.front();
    s.RootHarvNow = t.rootharv.front();
    HarvAuxFlagNow = t.HarvAuxFlag.front();
  }
  forEachHarvestPair(t, [](auto& array, auto&) { shiftTowardsFront(array); });
  g.HarvestedThisYear = true;
  NewMonth = false;
}

void scale(BiomassPool& p, double f) {
  p.dw *= f;
  for (double& x : p.nuts) x *= f;
}

/// p := f x from, dry mass and nutrients.
void setShare(BiomassPool& p, const BiomassPool& from, double f) {
  p.dw = f * from.dw;
  for (std::size_t k = 0; k < nNuts; ++k) p.nuts[k] = f * from.nuts[k];
}

/// Move the share `retrans` of each nutrient of a litter pool back into the
/// plant stores, at most up to the store limits; a store above its limit
/// gives its excess to the litter.
void retranslocate(FIO::Runtime& rt, GrowthState& g, BiomassPool& lit, const std::array<double, nNuts>& retrans) {
  for (std::size_t k = 0; k < nNuts; ++k) {
    const double m = std::min(lit.nuts[k] * retrans[k], g.NutMaxStore[k] - g.PlantNut[k]);
    lit.nuts[k] -= m;
    g.PlantNut[k] += m;
    if (g.PlantNut[k] > g.NutMaxStore[k]) FIO::say(rt, {"Too much nutrient", static_cast<int>(k + 1), "in tree"});
  }
}

/// Turnover rate of the fine roots from the previous year's net N
/// mineralisation, per year, kept within 0.1 and 2.5.
double rootTurnoverRate(const VegParams& p, double N) {
  double rate = p.RootTurnoverConst + p.RootTurnoverLin * N + p.RootTurnoverQuad * N * N;
  if (rate > 2.5) rate = 2.5;
  if (rate < sp(0.1f)) rate = sp(0.1f);
  return rate;
}

/// Fine-root litter of every layer: the harvested share, or the turnover
/// with the nutrients moved back into the stores.
void fineRoots(FIO::Runtime& rt, const Links& in, int nLayers, BiomassData& veg, BiomassData& litter,
               BiomassData& Harv, double dt) {
  GrowthState& g = in.growth;
  const std::size_t n = std::min({static_cast<std::size_t>(std::max(nLayers, 0)), veg.root.size(), litter.root.size()});
  for (std::size_t l = 0; l < n; ++l) {
    BiomassPool& root = veg.root[l];
    BiomassPool& lit = litter.root[l];
    if (root.dw <= 0.0) {
      root = BiomassPool{};
      lit = BiomassPool{};
      continue;
    }
    const double N = l < in.NetNMinLastYr.size() ? in.NetNMinLastYr[l] : 0.0;
    const double frac = rootTurnoverRate(in.veg, N) * dt;
    if (g.HarvFrac > frac) {
      setShare(lit, root, g.HarvFrac);
      scale(root, 1.0 - g.HarvFrac);
      if (l < Harv.root.size()) Harv.root[l] = BiomassPool{};
    } else {
      setShare(lit, root, frac);
      scale(root, 1.0 - frac);
      retranslocate(rt, g, lit, in.veg.RootRetransFrac);
    }
  }
}

/// Wood harvest of share HarvFrac: the harvested wood with the carbon reserve
/// and the plant stores is taken off the site or left as wood litter; the
/// store limits follow the reduced wood.
void woodHarvest(const State& s, GrowthState& g, BiomassData& veg, BiomassData& litter, BiomassData& Harv) {
  const double f = g.HarvFrac;
  const double H = f * (g.PlantC / sp(0.45f) + veg.wood.dw);
  litter.wood.dw = H * (1.0 - s.WoodRemoveNow);
  Harv.wood.dw = s.WoodRemoveNow * H;
  veg.wood.dw = (1.0 - f) * veg.wood.dw;
  g.PlantC = (1.0 - f) * g.PlantC;
  for (std::size_t k = 0; k < nNuts; ++k) {
    const double Hk = f * (g.PlantNut[k] + veg.wood.nuts[k]);
    litter.wood.nuts[k] = Hk * (1.0 - s.WoodRemoveNow);
    Harv.wood.nuts[k] = s.WoodRemoveNow * Hk;
    veg.wood.nuts[k] = (1.0 - f) * veg.wood.nuts[k];
    g.PlantNut[k] = (1.0 - f) * g.PlantNut[k];
  }
  const double stores = 100.0 * std::exp(-veg.wood.dw / 1000.0) + 1.0;
  g.NutMaxStore[ANNUALSUMS::iN] = 10.0 / stores;
  for (std::size_t k = ANNUALSUMS::iMg; k < nNuts; ++k) g.NutMaxStore[k] = 3.0 / stores;
  for (std::size_t k = 0; k < nNuts; ++k) g.PlantNut[k] = std::min(g.PlantNut[k], g.NutMaxStore[k]);
}

/// Wood turnover into wood litter.
void woodTurnover(const VegParams& p, BiomassData& veg, BiomassData& litter, double dt) {
  litter.wood.dw = p.WoodTurnoverRate * veg.wood.dw * dt;
  veg.wood.dw -= litter.wood.dw;
  for (std::size_t k = 0; k < nNuts; ++k) {
    litter.wood.nuts[k] = p.WoodTurnoverRate * veg.wood.nuts[k] * dt;
    veg.wood.nuts[k] -= litter.wood.nuts[k];
  }
}

/// The wood litter enters the dead wood, which decays: the respired share of
/// the decayed mass leaves as carbon, the rest and all its nutrients pass to
/// the decomposition. Warns when the step's balance of the pool is off; the
/// balance starts from the pool after the step's harvest event, so a whole
/// re-read of the stand file, which sets the pool anew, is not counted as an
/// error.
void deadWood(FIO::Runtime& rt, const Links& in, const BiomassData& litter,
              std::array<double, nFlux>& DeadWoodFlux, double dt) {
  GrowthState& g = in.growth;
  const VegParams& p = in.veg;
  std::array<double, ANNUALSUMS::nDeadWood>& D = g.DeadWood;
  const std::array<double, ANNUALSUMS::nDeadWood> DeadWoodAtStart = D;
  D[DeadWoodMass] += litter.wood.dw;
  for (std::size_t k = 0; k < nNuts; ++k) D[k + 1] += litter.wood.nuts[k];

  const double decay = D[DeadWoodMass] * p.DeadWoodDecayRate * dt;
  DeadWoodFlux[FluxMass] = (1.0 - p.DeadWoodRespFrac) * decay;
  g.DeadWoodResp = (decay - DeadWoodFlux[FluxMass]) * p.CarbonFrac;
  g.DeadWoodRespYr += g.DeadWoodResp;
  if (D[DeadWoodMass] > 0.0) {
    const double share = decay / D[DeadWoodMass];
    for (std::size_t k = 0; k < nNuts; ++k) DeadWoodFlux[k] = share * D[k + 1];
    D[DeadWoodMass] -= decay;
  } else {
    for (std::size_t k = 0; k < nNuts; ++k) DeadWoodFlux[k] = 0.0;
  }
  for (std::size_t k = 0; k < nNuts; ++k) D[k + 1] -= DeadWoodFlux[k];

  const double limit = sp(1e-10f);
  if (std::abs(litter.wood.dw - decay - D[DeadWoodMass] + DeadWoodAtStart[DeadWoodMass]) > limit)
    FIO::say(rt, {"Error in dead wood MB for carbon in subroutine CNTrans."});
  for (std::size_t k = 0; k < nNuts; ++k)
    if (std::abs(litter.wood.nuts[k] - DeadWoodFlux[k] - D[k + 1] + DeadWoodAtStart[k + 1]) > limit)
      FIO::say(rt, {"Error in dead wood MB for ", static_cast<int>(k + 1), "in subroutine CNTrans."});
}

/// Nutrients of the shed foliage moved back into the stores; leaf litter
/// without dry mass holds no nutrients.
void leafLitter(FIO::Runtime& rt, const Links& in, BiomassData& litter) {
  if (litter.foliage.dw > 0.0)
    retranslocate(rt, in.growth, litter.foliage, in.veg.FolRetransFrac);
  else
    litter.foliage.nuts.fill(0.0);
}

/// Foliage harvest of share HarvFrac: taken off the site or added to the
/// leaf litter.
void foliageHarvest(const State& s, double f, BiomassData& veg, BiomassData& litter, BiomassData& Harv) {
  const double H = f * veg.foliage.dw;
  litter.foliage.dw += H * (1.0 - s.FolRemoveNow);
  Harv.foliage.dw = s.FolRemoveNow * H;
  veg.foliage.dw = (1.0 - f) * veg.foliage.dw;
  for (std::size_t k = 0; k < nNuts; ++k) {
    const double Hk = f * veg.foliage.nuts[k];
    litter.foliage.nuts[k] += Hk * (1.0 - s.FolRemoveNow);
    Harv.foliage.nuts[k] = s.FolRemoveNow * Hk;
    veg.foliage.nuts[k] = (1.0 - f) * veg.foliage.nuts[k];
  }
}

/// Add a litter pool to a yearly litter vector (nutrients, then dry mass),
/// when the vector has been made.
void addLitter(std::vector<double>& sum, const BiomassPool& p) {
  if (sum.size() < ANNUALSUMS::nLitter) return;
  for (std::size_t k = 0; k < nNuts; ++k) sum[k] += p.nuts[k];
  sum[LitterMass] += p.dw;
}

/// The step's litter into the yearly sums; the fine-root mass of all layers.
void yearlySums(GrowthState& g, int nLayers, const BiomassData& veg, const BiomassData& litter) {
  addLitter(g.FolLitYr, litter.foliage);
  addLitter(g.WoodLitYr, litter.wood);
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(nLayers, 0)), litter.root.size());
  for (std::size_t l = 0; l < n; ++l) {
    const BiomassPool& r = litter.root[l];
    addLitter(g.RootLitYr, r);
    if (l < g.RootLitLayerYr.size()) {
      for (std::size_t k = 0; k < nNuts; ++k) g.RootLitLayerYr[l][k] += r.nuts[k];
      g.RootLitLayerYr[l][LitterMass] += r.dw;
    }
  }
  const std::size_t nRoots = std::min(static_cast<std::size_t>(std::max(nLayers, 0)), veg.root.size());
  double fineroots = 0.0;
  for (std::size_t l = 0; l < nRoots; ++l) fineroots += veg.root[l].dw;
  g.Fineroots = fineroots;
}

}  // namespace

void CNTRANS(FIO::Runtime& rt, State& s, const Links& in, int nLayers, std::vector<SoilLayer>& layers,
             BiomassData& veg, BiomassData& litter, std::array<double, nFlux>& DeadWoodFlux, int year,
             int dayOfYear, BiomassData& Harv, double dt, bool& NewMonth, bool& HarvAuxFlagNow) {
  GrowthState& g = in.growth;
  Harv.foliage = BiomassPool{};
  Harv.wood = BiomassPool{};
  harvestEvent(rt, s, in, nLayers, layers, veg, year, dayOfYear, NewMonth, HarvAuxFlagNow);
  fineRoots(rt, in, nLayers, veg, litter, Harv, dt);
  if (g.HarvFrac > 0.0)
    woodHarvest(s, g, veg, litter, Harv);
  else
    woodTurnover(in.veg, veg, litter, dt);
  deadWood(rt, in, litter, DeadWoodFlux, dt);
  leafLitter(rt, in, litter);
  if (g.HarvFrac > 0.0) foliageHarvest(s, g.HarvFrac, veg, litter, Harv);
  yearlySums(g, nLayers, veg, litter);
}

void ASHRECYCLING(AshReturn& ash, const BiomassData& Harv, const NutrientTable& nutrients,
                  const ManagementScenario& scenario) {
  if (!scenario.HarvestTableLoaded || nutrients.size() < nNuts) return;
  const auto charge = [&](std::size_t k) {
    const NutrientData& e = nutrients[k];
    if (e.molarMass <= 0.0) return 0.0;
    return (Harv.foliage.nuts[k] + Harv.wood.nuts[k]) / e.molarMass * e.charge * 1000.0;
  };
  const double mg = charge(ANNUALSUMS::iMg);
  ash.Mg += mg;
  ash.Bc += mg;
  ash.K += charge(ANNUALSUMS::iK);
}

}  // namespace TRANS
