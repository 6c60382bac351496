#include "WEATH.h"

namespace WEATH {

void INITWEATH(FIO::Runtime&, double, double, int, bool, const std::vector<std::string>&, std::string_view) {}

void CALCWEATH(SoilLayer&, double) {}

}  // namespace WEATH
