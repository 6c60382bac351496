#include "TRANS.h"

namespace TRANS {

void CNTRANS(int, std::vector<SoilLayer>&, BiomassData&, BiomassData&, std::array<double, 5>&, int, int, BiomassData&, double, bool&, bool&) {}

}  // namespace TRANS
