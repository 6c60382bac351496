// Yearly allocation of carbon and nutrients at the first record of a year.
//
// `ALLYR::ALLOCATEYR` sets the season's foliage mass target from the ended
// year's foliage balance, water stress and light (lowered after a harvest,
// with a floor), puts carbon and nutrients into the buds that flush during
// the year (the nutrient in shortest supply limits them), sets the
// nutrient-status ratios and the foliar nutrient concentrations that drive
// photosynthesis, and sets aside the carbon of the year's wood growth. It
// reads the yearly sums of the ended year before the new-year step resets
// them.
#pragma once

#include "BIOMASS.h"
#include "FIO.h"
#include "GROWTHSTATE.h"
#include "NUTRIENTS.h"
#include "VEGPARAMS.h"

namespace ALLYR {

/// Module state of the yearly allocation. `SkipAllocYr` is set by the
/// monthly loop at the start of every run (true when the run does not start
/// from initial-state files) and cleared by the first year change of the run,
/// which then allocates nothing; it carries nothing else from run to run.
struct State {
  bool SkipAllocYr = false;  ///< skip the yearly allocation at the first year change of a run
};

/// Nutrient-status ratio of a store `PlantNut` (g/m2) under the limit
/// `NutMaxStore` (g/m2): 1 + range x PlantNut / NutMaxStore, kept within
/// 1 to 1 + range; 1 when the limit is 0.
double NUTRATIO(double PlantNut, double NutMaxStore, double NutRatioRange);

/// The yearly allocation. When `skipOnce` is true it is only cleared.
/// Otherwise, from the foliage pool of the trees (dry mass and nutrients)
/// and the ended year's sums in `g`: `WoodProdYr`, `FolMassMax`,
/// `FolMassMin` (after a harvest the target is lowered by `HarvFrac` but not
/// below `FolMassMinHarv`, g/m2, and the harvest marks are cleared),
/// `BudC`, `NutRatio`, `BudNut`, `FolNutPct`, `WoodC`, and the carbon
/// reserve and stores lose what buds and wood take. Inconsistencies are
/// console warnings; `nutrients` gives the nutrient names of the warnings.
void ALLOCATEYR(FIO::Runtime& rt, bool& skipOnce, GrowthState& g, const VegParams& par, const BiomassPool& foliage,
                double FolMassMinHarv, const NutrientTable& nutrients);

}  // namespace ALLYR
