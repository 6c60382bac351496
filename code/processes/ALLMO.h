// Monthly allocation of carbon and nutrients to foliage, wood and roots.
//
// Not yet part of the model: the routines stand at their places in the
// monthly loop and change nothing.
#pragma once

#include <array>
#include <vector>

#include "READ_CLIMATE_DATA.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

namespace ALLMO {

void ALLOCATEMO(BiomassData& veg, int nLayers, double TimeStep, int nNutrients, const NutrientTable& nutTable, bool lumpBaseCations);

}  // namespace ALLMO
