// Nutrient uptake by the trees: potential uptake per layer, then the actual uptake.
//
// Not yet part of the model: the routines stand at their places in the
// monthly loop and change nothing.
#pragma once

#include <array>
#include <vector>

#include "READ_CLIMATE_DATA.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

namespace NUTUPT {

void POTUPTAKE(GeneralData& general, BiomassData& veg, const NutrientTable& nutTable, std::vector<SoilLayer>& layers, double TimeStep);
void ACTUPTAKE(GeneralData& general, std::vector<SoilLayer>& layers, const NutrientTable& nutTable, double TimeStep, const ClimateRecord& record);

}  // namespace NUTUPT
