#include "ALLYR.h"

namespace ALLYR {

void ALLOCATEYR(bool, BiomassData&, int, const NutrientTable&, int, bool) {}

}  // namespace ALLYR
