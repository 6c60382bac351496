// Monthly allocation of carbon and nutrients to wood and fine roots.
//
// `ALLMO::ALLOCATEMO` runs every monthly step after the realised
// photosynthesis: it caps the plant nutrient stores at limits that follow the
// wood mass, adds the step's net photosynthesis to the carbon reserve, grows
// wood as the degree days advance (from the wood carbon set aside at the year
// change), feeds the root carbon pool and builds new fine roots into every
// soil layer, with the nutrients that new wood and roots take from the
// stores. The module has no state of its own: all it changes lives in the
// growth-model state and the trees' biomass.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "BIOMASS.h"
#include "FIO.h"
#include "GROWTHSTATE.h"
#include "NUTRIENTS.h"
#include "VEGPARAMS.h"

namespace ALLMO {

/// Store limits of the plant nutrient stores for a wood dry mass `woodDw`
/// (g/m2): 10 / f for N and 3 / f for Mg, Ca, K, f = 100 exp(-W/1000) + 1.
std::array<double, ANNUALSUMS::nNuts> NUTMAXSTORE(double woodDw);

/// Name of nutrient k (0 N, 1 Mg, 2 Ca, 3 K) for the warnings, without
/// trailing blanks; empty when the nutrient table does not hold it.
std::string_view nutrientName(const NutrientTable& nutrients, std::size_t k);

/// The monthly allocation of a step of `dt` years: store limits and capped
/// stores, the carbon reserve, the wood and root carbon and respiration of
/// the step with their yearly sums, new wood and new fine roots in the first
/// nLayers layers (at most as many as `veg.root`, `RootDistribution` and
/// `MinFracRoot` hold) with their nutrients. Inconsistencies are console
/// warnings; `nutrients` gives the nutrient names of the warnings.
void ALLOCATEMO(FIO::Runtime& rt, GrowthState& g, const VegParams& par, BiomassData& veg, int nLayers, double dt,
                const NutrientTable& nutrients);

}  // namespace ALLMO
