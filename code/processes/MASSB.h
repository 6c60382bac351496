// Mass-balance check of the trees: the change of what foliage, wood, roots
// and stores hold against the year's uptake, litter and photosynthesis.
// No routine of the model calls it.
#pragma once

#include <array>

#include "BIOMASS.h"
#include "FIO.h"
#include "GROWTHSTATE.h"
#include "NUTRIENTS.h"

namespace MASSB {

/// Totals recorded at the first call.
struct State {
  std::array<double, ANNUALSUMS::nNuts> NutStart{};  ///< nutrients in foliage, wood, roots, buds and stores, g/m2
  double DryMassStart = 0.0;  ///< dry mass of foliage, wood and roots plus the carbon reserves / 0.45, g/m2
};

/// On the first call (which clears `firstCall`) record the totals and zero the
/// sums compared; later, write "MB C error " and "MBtree error in " lines for
/// differences above 0.0001 unless `quiet`.
void MBCHECK(FIO::Runtime& rt, State& st, bool& firstCall, bool quiet, GrowthState& g, const BiomassData& veg,
             const NutrientTable& nutrients);

}  // namespace MASSB
