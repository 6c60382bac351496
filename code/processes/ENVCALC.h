// Atmospheric environment of the step: day length, temperatures, soil temperatures.
//
// Not yet part of the model: the routines stand at their places in the
// monthly loop and change nothing.
#pragma once

#include <array>
#include <vector>

#include "READ_CLIMATE_DATA.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

namespace ENVCALC {

void ATMENVIRON(GeneralData& general, std::vector<SoilLayer>& layers, int MonthIndex, double TimeStep);

}  // namespace ENVCALC
