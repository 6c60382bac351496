#include "LAYERPRINTOUT.h"

namespace LAYERPRINTOUT {

void CHOOSEOUTPUT(FIO::Runtime&, State&) {}
void OPENRESULTFILES(FIO::Runtime&, State&, std::string_view, std::string_view, int, int, int, int) {}
void SOILPRINTOUT(FIO::Runtime&, State& st, double, const GeneralData&, const std::vector<SoilLayer>&,
                  const StreamWater&, double, int, double, double, double) {
  st.SoilPrintFirstCall = false;
}
void CLOSERESULTFILES(FIO::Runtime&, State&) {}

}  // namespace LAYERPRINTOUT
