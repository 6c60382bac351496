// The new year of the tree-growth model and its saved forest state.
//
// `ANNUALSUMS::CNNEWYEAR` starts a model year: it resets the yearly sums and
// makes the per-layer yearly arrays anew. `SAVE_FOREST_STATE` and
// `RESTORE_FOREST_STATE` keep and put back the 17 forest-state values of the
// trees (`ForestBackup`), all or all but the dead wood. The driver calls
// neither: a combination that runs more than once puts its whole set-up
// state back before each run, these values with the rest. The growth-model
// state they work on, `GrowthState`, is in GROWTHSTATE.h.
#pragma once

#include <array>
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

/// The forest state saved before the runs of a scenario combination:
/// [0..3] PlantNut, [4] PlantC, [5..8] BudNut, [9] BudC, [10] WoodC,
/// [11] RootC, [12..16] DeadWood (dry mass, N, Mg, Ca, K).
constexpr std::size_t ForestStateSize = 17;
using ForestBackup = std::array<double, ForestStateSize>;
/// Values of a partial restore: the first 12, everything but DeadWood.
constexpr std::size_t ForestStateWithoutDeadWood = 12;

/// Which values a restore puts back.
enum class ForestRestore {
  All,              ///< all 17
  WithoutDeadWood,  ///< the first 12
};

/// ForestStateBackup := the 17 forest-state values of `g`.
void SAVE_FOREST_STATE(const GrowthState& g, ForestBackup& ForestStateBackup);
/// Put the saved values back into `g`.
void RESTORE_FOREST_STATE(GrowthState& g, const ForestBackup& ForestStateBackup, ForestRestore which);

}  // namespace ANNUALSUMS
