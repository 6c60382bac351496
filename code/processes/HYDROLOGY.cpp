#include "HYDROLOGY.h"

namespace HYDROLOGY {

void INITHYDRO(FIO::Runtime&, State&, std::vector<SoilLayer>&, FileSpec&, int, bool& ErrorFlag) { ErrorFlag = false; }
void HYDRO(State&, int, std::vector<SoilLayer>&, int, double, int, InputConcentrations&) {}
void CALCSTREAM(State&, const std::vector<SoilLayer>&, StreamWater&) {}
void LEACHING(State&, StreamWater&, GeneralData&, double, std::vector<SoilLayer>&, const NutrientTable&) {}

}  // namespace HYDROLOGY
