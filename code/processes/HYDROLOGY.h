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

#include <vector>

#include "CLIMATE.h"
#include "FIO.h"
#include "GROWTHSTATE.h"
#include "HYDROLOGYSTATE.h"
#include "NUTRIENTS.h"
#include "SITEFILES.h"
#include "SITERECORD.h"
#include "SOILLAYER.h"
#include "VEGPARAMS.h"
#include "WATER.h"

namespace HYDROLOGY {

/// Read the hydrology file `HydFile` (unit set) and set up the layers:
/// `midDepth`, `tempLagDays`, `rootFraction`, the water limits as amounts
/// (m), and the start at field capacity (`moisture`, `moistureStart`,
/// `meanMoistureYr`); `veg.RootDistribution` takes each layer record's last
/// value. `ErrorFlag` is set false. A value beyond its bound (INPUTBOUNDS),
/// a layer label other than the layer's place and root shares that do not
/// add up to 1 stop the run at their line; values that would divide by zero
/// or give no lag stop it with a message naming the file. The stop of a
/// layer that lies below the temperature lag depth also names the
/// thicknesses that put it there, where `soilPlaces` tells where they stand
/// in the site and soil file.
void INITHYDRO(FIO::Runtime& rt, State& st, VegParams& veg, std::vector<SoilLayer>& layers, FileSpec& HydFile,
               int nLayers, bool& ErrorFlag, const SoilFilePlaces& soilPlaces = {});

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
