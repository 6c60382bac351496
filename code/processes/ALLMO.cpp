#include "ALLMO.h"

namespace ALLMO {

void ALLOCATEMO(BiomassData&, int, double, int, const NutrientTable&, bool) {}

}  // namespace ALLMO
