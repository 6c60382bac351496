// The monthly soil-solution chemistry step of all layers, ending with the
// stream water of the step.
#pragma once

#include <vector>

#include "FIO.h"
#include "HYDROLOGY.h"
#include "READ_CLIMATE_DATA.h"
#include "READ_STAND.h"
#include "TYPES.h"
#include "WQ.h"

/// One month of soil-solution chemistry in every layer of `layers`.
void VELMSTEP(FIO::Runtime& rt, WQ::WaterChemistryState& wc, HYDROLOGY::State& hydro, const VegParams& veg,
              GeneralData& general, const ClimateRecord& clim, std::vector<SoilLayer>& layers, double dt,
              bool& ChemistryOk, StreamWater& stream, const InputConcentrations& inputConcentrations,
              double docToRecalRate);
