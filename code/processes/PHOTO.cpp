#include "PHOTO.h"

namespace PHOTO {

void PHOTOSYN(BiomassData&, int, double, bool, bool) {}
void PHOTOSYN2(BiomassData&, int, bool, double, int) {}

}  // namespace PHOTO
