// Canopy photosynthesis and transpiration.
//
// Not yet part of the model: the routines stand at their places in the
// monthly loop and change nothing.
#pragma once

#include <array>
#include <vector>

#include "READ_CLIMATE_DATA.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

namespace PHOTO {

void PHOTOSYN(BiomassData& veg, int MonthIndex, double TimeStep, bool first, bool second);
void PHOTOSYN2(BiomassData& veg, int MonthIndex, bool ozone, double TimeStep, int NDays);

}  // namespace PHOTO
