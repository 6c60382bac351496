// Hydrology, stream water and leaching.
//
// The water balance of the model: `INITHYDRO` reads the site's hydrology file
// and gives the soil layers their water limits, root fractions, mid-depths and
// temperature lags; `HYDRO` walks the days of a step, splits the day's
// precipitation into intercepted water, rain and snow, keeps one snow pack
// with the solutes deposited on it, melts it by a degree-day rule and passes
// the water down the layers as a cascade of buckets from which the trees
// transpire by their root fractions. It hands the chemistry step each layer's
// water content and flows and the ion concentrations of the water that
// entered the top layer. `CALCSTREAM` forms the stream water from the water
// leaving the layers, and `LEACHING` the amounts leached with it.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "ANNUALSUMS.h"
#include "FIO.h"
#include "READ_CLIMATE_DATA.h"
#include "READ_STAND.h"
#include "ROUTINES_SITE.h"
#include "TYPES.h"

namespace HYDROLOGY {

constexpr std::size_t nIons = NumDepositionIons;  ///< ions of the snow solutes and the incoming water: SO4, Cl, NO3, NH4, Ca, Mg, K, Na

/// Module state of the hydrology.
///
/// What carries over from run to run: the file's parameters (`RootDecayCoef`,
/// `TempLagDepth`, `SnowMeltFactor`, `RootSum`) are set anew by `INITHYDRO` at
/// every scenario combination; the snow (`SnowPack`, `SnowSolutes`,
/// `SnowSoluteConc`) is zeroed only by the initial stand reader, so a run that
/// follows another run of the same combination (a calibration trial, the run
/// with output) starts with the snow the previous run left. `SnowDayNutDepYr`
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

/// Read the hydrology file `HydFile` (unit set) and set up the layers:
/// `midDepth`, `tempLagDays`, `rootFraction`, the water limits as amounts
/// (m), and the start at field capacity (`moisture`, `moistureStart`,
/// `meanMoistureYr`); `veg.RootDistribution` takes each layer record's last
/// value. `ErrorFlag` is set false. Values that would divide by zero or give
/// no lag stop the run with a message naming the file.
void INITHYDRO(FIO::Runtime& rt, State& st, VegParams& veg, std::vector<SoilLayer>& layers, FileSpec& HydFile,
               int nLayers, bool& ErrorFlag);

/// The water balance of step `MonthIndex` (record ClimData[MonthIndex-1]) of
/// `NDays` days and `TimeStep` years: snow pack and its solutes, each layer's
/// moisture, flows (m/yr), transpiration (m per step), `g.ActEvp`, and the
/// water that entered layer 1 with its ion concentrations (ueq/l). Reads
/// `g.HydroPotEvp` (m per day), `g.MeanTemp` and `veg.InterceptFrac`.
void HYDRO(FIO::Runtime& rt, State& st, GrowthState& g, const VegParams& veg, const ClimateSeries& climate,
           int nLayers, std::vector<SoilLayer>& layers, int MonthIndex, double TimeStep, int NDays,
           InputConcentrations& inputConcentrations);

/// Spread the step's precipitation (m) evenly over its `nDays` days in
/// `daily` (m per day), through single precision.
void DISTRIBPREC(double precipitation, int nDays, double dt, std::vector<double>& daily);

/// Stream water: the flow-weighted mean concentrations of the water leaving
/// the layers sideways (the bottom layer's drainage). `pCO2` and
/// `alSolubility` stay. The module state is not read.
void CALCSTREAM(const State& st, int nLayers, StreamWater& stream, const std::vector<SoilLayer>& layers);

/// Amounts leached with the stream water in the step of `TimeStep` years,
/// and their yearly sums; `nutTable` gives molar masses and charges.
void LEACHING(State& st, const StreamWater& stream, double TimeStep, const NutrientTable& nutTable);

}  // namespace HYDROLOGY
