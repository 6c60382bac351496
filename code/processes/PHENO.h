// Phenology: flush and senescence of the foliage.
//
// In spring the buds set aside at the year change are released into the
// foliage as the year's degree days pass through the foliage window
// (`FolStartGDD` to `FolEndGDD`); in autumn the foliage beyond what the
// canopy can keep in positive carbon balance, and at least the share that
// outlives its retention time, is shed as leaf litter. The module keeps no
// state of its own: the degree-day progress, the foliage floor and the leaf
// area index live in the growth-model state.
#pragma once

#include "BIOMASS.h"
#include "CLIMATE.h"
#include "GROWTHSTATE.h"
#include "VEGPARAMS.h"

namespace PHENO {

/// Foliage phenology of step `MonthIndex` (its record is
/// ClimData[MonthIndex-1]); only `trees.foliage` and `litter.foliage` are used.
/// - flush true: once `DegreeDaySum` reaches `FolStartGDD`, the share of the
///   foliage window passed since the last flush step moves that share of
///   `BudC` (as dry mass, / `CarbonFrac`) and of `BudNut` into the foliage
///   (the bud pools are not reduced) and gives `FolProdCMo` and
///   `FolGrowthRespMo`; before it both are 0.
/// - flush false (senescence): after day 340 `FolPosBalMass` drops to
///   `FolMassMin`; the leaf-litter dry mass is set to 0, and after day 270
///   the foliage above max(`FolPosBalMass`, its retained share, `FolMassMin`)
///   goes to the leaf litter with its share of the nutrients, `LAI` shrinks
///   with it and `FolMassMin` rises to the retained foliage.
void PHENOLOGY(GrowthState& g, const VegParams& veg, const ClimateSeries& climate, BiomassData& trees,
               BiomassData& litter, int MonthIndex, bool flush);

}  // namespace PHENO
