// Hydrology, stream water and leaching.
//
// Not yet part of the model: the routines below stand at their places in the
// set-up and the monthly loop and change nothing. The state holds the values
// that the built parts of the model already read or reset.
#pragma once

#include <array>
#include <vector>

#include "FIO.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

namespace HYDROLOGY {

/// Module state of the hydrology; it carries over from run to run.
struct State {
  double SnowPack = 0.0;                  ///< water held in the snow pack, m
  std::array<double, 8> SnowSolutes{};    ///< solutes of the snow pack: SO4, Cl, NO3, NH4, Ca, Mg, K, Na
  std::array<double, 4> SnowDayNutDepYr{};  ///< nutrients deposited on snow days this year: N, Mg, Ca, K
  // Leaching of the step and its yearly sums.
  double LeachN = 0.0, LeachMg = 0.0, LeachCa = 0.0, LeachK = 0.0;  ///< g/m2 in the step
  double LeachBC = 0.0;   ///< base cations leached in the step, kmol/m2
  double LeachDOC = 0.0;  ///< dissolved organic carbon leached in the step
  double LeachNYr = 0.0, LeachMgYr = 0.0, LeachCaYr = 0.0, LeachKYr = 0.0, LeachBCYr = 0.0, LeachDOCYr = 0.0;  ///< yearly sums
};

void INITHYDRO(FIO::Runtime& rt, State& st, std::vector<SoilLayer>& layers, FileSpec& HydFile, int nLayers,
               bool& ErrorFlag);
void HYDRO(State& st, int nLayers, std::vector<SoilLayer>& layers, int MonthIndex, double TimeStep, int NDays,
           InputConcentrations& inputConcentrations);
void CALCSTREAM(State& st, const std::vector<SoilLayer>& layers, StreamWater& stream);
void LEACHING(State& st, StreamWater& stream, GeneralData& general, double TimeStep, std::vector<SoilLayer>& layers,
              const NutrientTable& nutTable);

}  // namespace HYDROLOGY
