#include "PHENO.h"

#include <algorithm>
#include <cstddef>

namespace PHENO {

namespace {

constexpr int SenescenceStartDay = 270;  ///< day of year after which foliage is shed, day
constexpr int WinterStartDay = 340;      ///< day of year after which the positive-balance foliage falls to the floor, day

/// Release the buds into the foliage by the share of the foliage degree-day
/// window passed since the last flush step.
void flushFoliage(GrowthState& g, const VegParams& veg, BiomassPool& foliage) {
  if (g.DegreeDaySum < veg.FolStartGDD) {
    g.FolProdCMo = 0.0;
    g.FolGrowthRespMo = 0.0;
    return;
  }
  double frac = (g.DegreeDaySum - veg.FolStartGDD) / (veg.FolEndGDD - veg.FolStartGDD);
  if (frac > 1.0) frac = 1.0;
  if (frac < 0.0) frac = 0.0;
  g.FolGDDFrac = frac;
  const double delta = frac - g.FolGDDFracLast;
  const double old = foliage.dw;
  foliage.dw += delta * g.BudC / veg.CarbonFrac;
  for (std::size_t k = 0; k < ANNUALSUMS::nNuts; ++k) foliage.nuts[k] += delta * g.BudNut[k];
  g.FolProdCMo = (foliage.dw - old) * veg.CarbonFrac;
  g.FolGrowthRespMo = g.FolProdCMo * veg.GrowthRespFrac;
  g.FolGDDFracLast = frac;
}

/// Move the foliage above `keep` (g/m2) with its share of the nutrients into
/// the leaf litter. `fol` is the foliage dry mass before, > keep and > 0. The
/// litter takes at most what the foliage holds, so that shedding all of it
/// (a foliage retention of one year) leaves no nutrient a rounding below 0.
void shedFoliage(BiomassPool& foliage, BiomassPool& leafLitter, double fol, double keep) {
  const double shed = fol - keep;
  leafLitter.dw = shed;
  for (std::size_t k = 0; k < ANNUALSUMS::nNuts; ++k) {
    leafLitter.nuts[k] = std::min(foliage.nuts[k] * shed / fol, foliage.nuts[k]);
    foliage.nuts[k] -= leafLitter.nuts[k];
  }
  foliage.dw = keep;
}

/// Autumn senescence of the foliage into the leaf litter.
void senesce(GrowthState& g, const VegParams& veg, int dayOfYear, BiomassPool& foliage, BiomassPool& leafLitter) {
  if (dayOfYear > WinterStartDay) g.FolPosBalMass = g.FolMassMin;
  leafLitter.dw = 0.0;
  const double fol = foliage.dw;
  if (!(dayOfYear > SenescenceStartDay && g.FolPosBalMass < fol)) return;
  const double retained = std::max(fol - fol * (1.0 / veg.FolRetentionYrs), g.FolMassMin);
  const double keep = std::max(g.FolPosBalMass, retained);
  // An empty or negative foliage has nothing to shed and no share to divide by.
  const bool sheds = keep < fol && fol > 0.0;
  if (keep == 0.0)
    g.LAI = 0.0;
  else if (sheds)
    g.LAI = g.LAI * keep / fol;
  if (sheds) shedFoliage(foliage, leafLitter, fol, keep);
  g.FolMassMin = retained;
}

}  // namespace

void PHENOLOGY(GrowthState& g, const VegParams& veg, const ClimateSeries& climate, BiomassData& trees,
               BiomassData& litter, int MonthIndex, bool flush) {
  if (flush) {
    flushFoliage(g, veg, trees.foliage);
    return;
  }
  const ClimateRecord& rec = climate.ClimData[static_cast<std::size_t>(MonthIndex - 1)];
  senesce(g, veg, rec.dayOfYear, trees.foliage, litter.foliage);
}

}  // namespace PHENO
