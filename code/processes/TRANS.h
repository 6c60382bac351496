// Tree transfers: litterfall, root and wood turnover, dead wood and harvests.
//
// Not yet part of the model: the routines stand at their places in the
// monthly loop and change nothing.
#pragma once

#include <array>
#include <vector>

#include "READ_CLIMATE_DATA.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

namespace TRANS {

void CNTRANS(int nLayers, std::vector<SoilLayer>& layers, BiomassData& veg, BiomassData& litter, std::array<double, 5>& DeadWoodFlux, int year, int dayOfYear, BiomassData& Harv, double TimeStep, bool& NewMonth, bool& HarvAuxFlagNow);

}  // namespace TRANS
