// The new year of the tree-growth model.
//
// `ANNUALSUMS::CNNEWYEAR` starts a model year: it resets the yearly sums and
// makes the per-layer yearly arrays anew. The growth-model state it works
// on, `GrowthState`, is in GROWTHSTATE.h.
#pragma once

#include <cstddef>
#include <span>

#include "GROWTHSTATE.h"

namespace ANNUALSUMS {

/// The yearly values of the decomposition and the hydrology that the new
/// year also resets; each views its owner's array.
struct NewYearResets {
  std::span<double> NetCMinYr;        ///< net C mineralisation this year per layer, g/m2
  std::span<double> NetNMinYr;        ///< net N mineralisation this year per layer, g/m2
  std::span<double> NetNMinLastYr;    ///< the previous year's NetNMinYr per layer, g/m2
  std::span<double> NetMgMinYr;       ///< net Mg mineralisation this year per layer, g/m2
  std::span<double> NetCaMinYr;       ///< net Ca mineralisation this year per layer, g/m2
  std::span<double> NetKMinYr;        ///< net K mineralisation this year per layer, g/m2
  std::span<double> SnowDayNutDepYr;  ///< deposition of N, Mg, Ca, K on snow days this year, meq/m2 (4)
};

/// Start a model year (at the first record of each year, after the yearly
/// allocation): the per-layer yearly arrays are made anew with nLayers rows
/// (none when negative), missing yearly arrays are made, and the yearly sums
/// are reset (`MinLightEff` to 1). `NetNMinLastYr` takes the ended year's
/// `NetNMinYr`. `MoWoodAllocNut` and `MoRootAllocNut` keep their values.
void CNNEWYEAR(GrowthState& g, NewYearResets others, int nLayers);

}  // namespace ANNUALSUMS
