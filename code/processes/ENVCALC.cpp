#include "ENVCALC.h"

namespace ENVCALC {

void ATMENVIRON(GeneralData&, std::vector<SoilLayer>&, int, double) {}

}  // namespace ENVCALC
