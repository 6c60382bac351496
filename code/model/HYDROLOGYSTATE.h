// The state of the hydrology, `HYDROLOGY::State`: the hydrology file's
// parameters, the snow pack with its solutes, the leaching of the step with
// its yearly sums, and the work arrays of the water balance. Besides the
// hydrology, the initial stand reader empties the snow, the initial-state
// files carry the snow-day deposition, the soil chemistry hands the state to
// the stream water and the output writes the leaching.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "CLIMATE.h"
#include "NUTRIENTS.h"

namespace HYDROLOGY {

constexpr std::size_t nIons = NumDepositionIons;  ///< ions of the snow solutes and the incoming water: SO4, Cl, NO3, NH4, Ca, Mg, K, Na

/// Module state of the hydrology.
///
/// What carries over from run to run: the file's parameters (`RootDecayCoef`,
/// `TempLagDepth`, `SnowMeltFactor`, `RootSum`) are set anew by `INITHYDRO` at
/// every scenario combination; the snow (`SnowPack`, `SnowSolutes`,
/// `SnowSoluteConc`) is zeroed only by the initial stand reader; every run of a
/// combination starts with the snow of the set-up (a calibration puts the
/// set-up state back before each trial and before the run with output), so
/// no run inherits the snow of another. `SnowDayNutDepYr`
/// is zeroed at each new year and carried by the initial-state files; the
/// leaching values are set every step, their yearly sums zeroed each new year
/// by the monthly loop. The work arrays hold nothing between steps. Every
/// scenario combination starts from a fresh state (zero snow, no leaching),
/// so nothing passes from one combination to the next.
struct State {
  // Parameters of the hydrology file.
  double RootDecayCoef = 0.0;   ///< decay of the root density with depth, 1/m
  double TempLagDepth = 0.0;    ///< depth scale of the lag of the soil temperature behind the surface, m
  double SnowMeltFactor = 0.0;  ///< degree-day melt factor, cm of water per degree and day
  double RootSum = 0.0;         ///< sum over the layers of exp(-RootDecayCoef x midDepth) x thickness, m

  // Snow.
  double SnowPack = 0.0;                        ///< water held in the snow pack, m
  std::array<double, nIons> SnowSolutes{};      ///< solutes of the snow pack: SO4, Cl, NO3, NH4, Ca, Mg, K, Na, meq/m2
  std::array<double, nIons> SnowSoluteConc{};   ///< SnowSolutes / SnowPack, same order, ueq/l (= meq/m3); kept while no snow lies
  std::array<double, ANNUALSUMS::nNuts> SnowDayNutDepYr{};  ///< whole daily deposition of N (NO3 + NH4), Mg, Ca, K on days with a snow pack this year, meq/m2

  // Leaching of the step and its yearly sums.
  double LeachN = 0.0;    ///< nitrate N leached in the step, g/m2 per step
  double LeachMg = 0.0;   ///< Mg leached in the step, g/m2 per step
  double LeachCa = 0.0;   ///< Ca leached in the step, g/m2 per step
  double LeachK = 0.0;    ///< K leached in the step, g/m2 per step
  double LeachBC = 0.0;   ///< base cations (divalent) leached in the step, kmol/m2 per step
  double LeachDOC = 0.0;  ///< dissolved organic carbon leached in the step (mg/l x m), g/m2 per step
  double LeachNYr = 0.0;    ///< LeachN summed over the year, g/m2
  double LeachMgYr = 0.0;   ///< LeachMg summed over the year, g/m2
  double LeachCaYr = 0.0;   ///< LeachCa summed over the year, g/m2
  double LeachKYr = 0.0;    ///< LeachK summed over the year, g/m2
  double LeachBCYr = 0.0;   ///< LeachBC summed over the year, kmol/m2
  double LeachDOCYr = 0.0;  ///< LeachDOC summed over the year, g/m2

  // Work arrays of HYDRO (sized once, reused every step).
  std::vector<double> DailyPrecip;  ///< precipitation of each day of the step, m per day
  std::vector<double> LayerWater;   ///< water amount of each layer during the step, m
};

}  // namespace HYDROLOGY
