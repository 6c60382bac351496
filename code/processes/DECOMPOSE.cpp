#include "DECOMPOSE.h"

namespace DECOMPOSE {

void INITMORVAT(FIO::Runtime&, State&, const GeneralData&, LitterDecayParams&, bool& ErrorFlag, std::vector<SoilLayer>&,
                int) {
  ErrorFlag = false;
}
void MORVAT(State&, const GeneralData&, std::vector<SoilLayer>&, BiomassData&, std::array<double, 5>&, double,
            const LitterDecayParams&, const NutrientTable&) {}

}  // namespace DECOMPOSE
