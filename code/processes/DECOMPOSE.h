// Litter and soil organic matter decomposition.
//
// Not yet part of the model: the routines below stand at their places in the
// set-up and the monthly loop and change nothing. The state holds the values
// that the built parts of the model already read or reset.
#pragma once

#include <vector>

#include "FIO.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

/// The decomposition tables.
struct LitterDecayParams {
  double docToRecalRate = 0.0;  ///< rate of dissolved organic carbon turning into recalcitrant matter, 1/yr
};

namespace DECOMPOSE {

/// Per-layer yearly mineralisation sums; reset by the new-year step.
struct State {
  std::vector<double> NetCMinYr, NetNMinYr, NetNMinLastYr, NetMgMinYr, NetCaMinYr, NetKMinYr;  ///< g/m2 per layer
};

void INITMORVAT(FIO::Runtime& rt, State& st, const GeneralData& general, LitterDecayParams& params, bool& ErrorFlag,
                std::vector<SoilLayer>& layers, int SiteIndex);
void MORVAT(State& st, const GeneralData& general, std::vector<SoilLayer>& layers, BiomassData& litter,
            std::array<double, 5>& DeadWoodFlux, double TimeStep, const LitterDecayParams& params,
            const NutrientTable& nutTable);

}  // namespace DECOMPOSE
