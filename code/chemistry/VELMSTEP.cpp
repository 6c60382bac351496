#include "VELMSTEP.h"

// The layer chemistry is not yet part of the monthly loop: the step changes
// no layer and forms the stream water of the layers as they stand.
void VELMSTEP(FIO::Runtime&, WQ::WaterChemistryState&, HYDROLOGY::State& hydro, const VegParams&, GeneralData&,
              const ClimateRecord&, std::vector<SoilLayer>& layers, double, bool& ChemistryOk, StreamWater& stream,
              const InputConcentrations&, double) {
  ChemistryOk = true;
  HYDROLOGY::CALCSTREAM(hydro, layers, stream);
}
