// Mineral weathering: the mineral data table and the weathering rates.
//
// Not yet part of the model: the calls stand at their places in the set-up
// and the chemistry step; nothing is read and no mineral weathers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FIO.h"
#include "TYPES.h"

namespace WEATH {

void INITWEATH(FIO::Runtime& rt, double temperature, double internalTimeUnit, int nMinerals, bool print,
               const std::vector<std::string>& mineralNames, std::string_view folder);

/// Weathering rates of a layer: writes weathBcNa, weathBc and weathElement.
void CALCWEATH(SoilLayer& layer, double bcForWeathering);

}  // namespace WEATH
