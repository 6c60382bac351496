#include "NUTUPT.h"

namespace NUTUPT {

void POTUPTAKE(GeneralData&, BiomassData&, const NutrientTable&, std::vector<SoilLayer>&, double) {}
void ACTUPTAKE(GeneralData&, std::vector<SoilLayer>&, const NutrientTable&, double, const ClimateRecord&) {}

}  // namespace NUTUPT
