// Phenology: flush and senescence of the foliage.
//
// Not yet part of the model: the routines stand at their places in the
// monthly loop and change nothing.
#pragma once

#include <array>
#include <vector>

#include "READ_CLIMATE_DATA.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

namespace PHENO {

void PHENOLOGY(BiomassData& veg, BiomassData& litter, int MonthIndex, bool flush);

}  // namespace PHENO
