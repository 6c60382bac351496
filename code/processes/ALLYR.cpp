#include "ALLYR.h"

#include <algorithm>

#include "ALLMO.h"
#include "SINGLE.h"

namespace ALLYR {

namespace {

using ANNUALSUMS::nNuts;

constexpr double NegativeCarbonLimit = sp(-0.001f);  ///< carbon reserve below which a warning is written, g C/m2

void warnCarbon(FIO::Runtime& rt, double PlantC, const char* where) {
  if (PlantC < NegativeCarbonLimit) FIO::say(rt, {"PlantC = ", PlantC, where});
}

/// Foliage mass kept through autumn senescence for a target `max`, g/m2.
double foliageMinimum(double max, const VegParams& par) { return max - max * (1.0 / par.FolRetentionYrs); }

/// Steps 2 to 5: wood production of the ended year and the foliage limits.
void foliageLimits(GrowthState& g, const VegParams& par, double FolMass, double FolMassMinHarv) {
  g.WoodProdYr = g.WoodProdCYr / par.CarbonFrac;
  const double meanDW = g.DWaterDays > 0.0 ? g.DWaterSum / g.DWaterDays : 1.0;
  const double meanFPB = g.FolPosBalDays > 0.0 ? g.FolPosBalSum / g.FolPosBalDays : FolMass;
  const double B = meanFPB * (1.0 + par.FolMassIncreaseFrac * g.MinLightEff);
  g.FolMassMax = std::min(B, meanDW * B);
  if (g.HarvestedThisYear) {
    g.FolMassMax = std::max((1.0 - g.HarvFrac) * g.FolMassMax, FolMassMinHarv);
    g.HarvestedThisYear = false;
    g.HarvFrac = 0.0;
  }
  g.FolMassMin = foliageMinimum(g.FolMassMax, par);
}

double budNutrient(const GrowthState& g, const VegParams& par, std::size_t k) {
  return g.BudC / par.CarbonFrac * par.FolNutFrac[k] * g.NutRatio[k];
}

/// Step 7: nutrient ratios and bud nutrients; a nutrient whose store cannot
/// fill its buds shrinks BudC, and the nutrients before it are recomputed.
/// A negative store counts as an empty one, so that it gives no buds (and
/// no negative bud carbon) rather than a quotient with a zero bud need.
void budNutrients(GrowthState& g, const VegParams& par) {
  for (std::size_t k = 0; k < nNuts; ++k) {
    g.NutRatio[k] = NUTRATIO(g.PlantNut[k], g.NutMaxStore[k], par.NutRatioRange[k]);
    g.BudNut[k] = budNutrient(g, par, k);
    const double supply = std::max(g.PlantNut[k], 0.0);
    if (g.BudNut[k] > supply) {
      g.BudC = g.BudC * supply / g.BudNut[k];
      g.BudNut[k] = supply;
      for (std::size_t j = 0; j < k; ++j) {
        g.NutRatio[j] = NUTRATIO(g.PlantNut[j], g.NutMaxStore[j], par.NutRatioRange[j]);
        g.BudNut[j] = budNutrient(g, par, j);
      }
    }
  }
}

/// Nutrient concentration (%) of `nut` g/m2 in `dw` g/m2 of dry mass; with
/// no dry mass the concentration `previous` is kept.
double percent(double nut, double dw, double previous) { return dw != 0.0 ? nut / dw * 100.0 : previous; }

/// Step 11: buds and wood divided again so that the wood gets at least
/// MinWoodBudRatio times the bud carbon.
void redivide(GrowthState& g, const VegParams& par, double FolMass) {
  const double total = g.WoodC + g.BudC;
  g.WoodC = par.MinWoodBudRatio / (par.MinWoodBudRatio + 1.0) * total;
  g.BudC = total - g.WoodC;
  const double budDW = g.BudC / par.CarbonFrac;
  g.FolMassMax = FolMass + budDW;
  g.FolMassMin = foliageMinimum(g.FolMassMax, par);
  for (std::size_t k = 0; k < nNuts; ++k) {
    g.BudNut[k] = budDW * par.FolNutFrac[k] / (1.0 - par.FolRetransFrac[k]) * g.NutRatio[k];
    g.FolNutPct[k] = percent(g.FolNutPct[k] / 100.0 * FolMass + g.BudNut[k], FolMass + budDW, g.FolNutPct[k]);
  }
}

}  // namespace

double NUTRATIO(double PlantNut, double NutMaxStore, double NutRatioRange) {
  double r = NutMaxStore == 0.0 ? 1.0 : 1.0 + NutRatioRange * PlantNut / NutMaxStore;
  if (r < 1.0) r = 1.0;
  if (r > 1.0 + NutRatioRange) r = 1.0 + NutRatioRange;
  return r;
}

void ALLOCATEYR(FIO::Runtime& rt, bool& skipOnce, GrowthState& g, const VegParams& par, const BiomassPool& foliage,
                double FolMassMinHarv, const NutrientTable& nutrients) {
  if (skipOnce) {
    skipOnce = false;
    return;
  }
  const double FolMass = foliage.dw;
  foliageLimits(g, par, FolMass, FolMassMinHarv);

  g.BudC = std::min((g.FolMassMax - FolMass) * par.CarbonFrac,
                    g.PlantC * (1.0 - par.CReserveFrac) / (1.0 + par.MinWoodBudRatio));
  if (g.BudC < 0.0) g.BudC = 0.0;
  budNutrients(g, par);

  const double budDW = g.BudC / par.CarbonFrac;
  for (std::size_t k = 0; k < nNuts; ++k)
    g.FolNutPct[k] = percent(g.BudNut[k] + foliage.nuts[k], budDW + FolMass, g.FolNutPct[k]);

  g.PlantC -= g.BudC;
  warnCarbon(rt, g.PlantC, " after allocation to buds");
  // A reserve that respiration overdrew sets nothing aside for wood, as it
  // gives no buds: the shortfall stays in the reserve until photosynthesis
  // makes it good.
  g.WoodC = std::max((1.0 - par.CReserveFrac) * g.PlantC, 0.0);
  g.PlantC -= g.WoodC;
  warnCarbon(rt, g.PlantC, " after allocation to wood");

  if (par.MinWoodBudRatio * g.BudC > g.WoodC) redivide(g, par, FolMass);

  for (std::size_t k = 0; k < nNuts; ++k) {
    g.PlantNut[k] -= g.BudNut[k];
    if (g.PlantNut[k] < 0.0)
      FIO::say(rt, {"plant(", ALLMO::nutrientName(nutrients, k), ") < 0 in AllocYr subroutine"});
  }
}

}  // namespace ALLYR
