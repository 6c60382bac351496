#include "ANNUALSUMS.h"

#include <algorithm>

namespace ANNUALSUMS {

namespace {

/// Make a yearly vector with `n` elements when it is not made yet.
void makeIfMissing(std::vector<double>& v, std::size_t n) {
  if (v.empty()) v.assign(n, 0.0);
}

void zero(std::vector<double>& v) { std::fill(v.begin(), v.end(), 0.0); }
void zero(std::span<double> v) { std::fill(v.begin(), v.end(), 0.0); }

/// The yearly sums of the growth model; MinLightEff restarts at 1, as the
/// lowest light efficiency of the new year can only be found below it.
void resetYearlySums(GrowthState& g) {
  for (double* v : {&g.DegreeDaySum, &g.NetPhotoYr, &g.SpareYrSum03, &g.SpareYrSum04, &g.SpareYrSum06,
                    &g.SpareYrSum07, &g.SpareYrSum08, &g.SpareYrSum09, &g.SpareYrSum26, &g.SpareYrSum27,
                    &g.SpareYrSum28, &g.SpareYrSum29, &g.SpareYrSum36, &g.WoodGDDFrac, &g.WoodGDDFracLast,
                    &g.FolProdCYr, &g.WoodProdCYr, &g.RootProdCYr, &g.WoodMaintRespYr, &g.RootMaintRespYr,
                    &g.FolGrowthRespYr, &g.WoodGrowthRespYr, &g.RootGrowthRespYr, &g.FolGDDFracLast,
                    &g.FolGDDFrac, &g.DWaterSum, &g.DWaterDays, &g.DeadWoodRespYr, &g.FolPosBalSum,
                    &g.FolPosBalDays, &g.BottomLightYr, &g.TopLightYr})
    *v = 0.0;
  g.MinLightEff = 1.0;
}

/// The ended year's net N mineralisation becomes last year's (the root
/// turnover of the new year reads it); the yearly mineralisation and the
/// snow-day deposition start again from zero.
void resetElsewhere(NewYearResets& others) {
  const std::size_t n = std::min(others.NetNMinLastYr.size(), others.NetNMinYr.size());
  std::copy_n(others.NetNMinYr.begin(), n, others.NetNMinLastYr.begin());
  for (std::span<double> v : {others.NetNMinYr, others.NetCMinYr, others.NetMgMinYr, others.NetCaMinYr,
                              others.NetKMinYr, others.SnowDayNutDepYr})
    zero(v);
}

}  // namespace

void CNNEWYEAR(GrowthState& g, NewYearResets others, int nLayers) {
  // The per-layer arrays are made anew at every year change, so a change of
  // the number of layers between scenario combinations is followed.
  const std::size_t rows = nLayers > 0 ? static_cast<std::size_t>(nLayers) : 0;
  g.RootLitLayerYr.assign(rows, {});
  g.UptakeLayerYr.assign(rows, {});

  for (std::vector<double>* v : {&g.FolLitYr, &g.WoodLitYr, &g.RootLitYr}) makeIfMissing(*v, nLitter);
  for (std::vector<double>* v : {&g.UptakeYr, &g.MoWoodAllocNut, &g.YrWoodAllocNut, &g.YrRootAllocNut,
                                 &g.MoRootAllocNut})
    makeIfMissing(*v, nNuts);

  resetYearlySums(g);
  resetElsewhere(others);

  // The monthly allocation overwrites MoWoodAllocNut and MoRootAllocNut in
  // every step, so they are left as the last step of the ended year set them.
  for (std::vector<double>* v : {&g.UptakeYr, &g.YrWoodAllocNut, &g.YrRootAllocNut, &g.FolLitYr, &g.WoodLitYr,
                                 &g.RootLitYr})
    zero(*v);
}

}  // namespace ANNUALSUMS
