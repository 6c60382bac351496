// Yearly allocation of carbon and nutrients at the first record of a year.
//
// Not yet part of the model: the routines stand at their places in the
// monthly loop and change nothing.
#pragma once

#include <array>
#include <vector>

#include "READ_CLIMATE_DATA.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

namespace ALLYR {

/// Module state of the yearly allocation.
struct State {
  bool SkipAllocYr = false;  ///< skip the yearly allocation at the first year change of a run
};

void ALLOCATEYR(bool SkipAllocYr, BiomassData& veg, int nNutrients, const NutrientTable& nutTable, int LastYear, bool lumpBaseCations);

}  // namespace ALLYR
