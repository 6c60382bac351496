// Atmospheric environment of the step.
//
// `ENVCALC::ATMENVIRON` is the first process of every monthly step: from the
// step's climate record it derives the air temperatures of the day and the
// night, the day length, the vapour pressure deficit and the degree days of
// the step, moves the daily history of the soil-surface temperature on by the
// days of the step, and from that history gives every soil layer its
// temperature. The module has no state of its own: what it keeps between
// steps (the history, the last surface temperature, the degree-day sum) lives
// in the growth-model state.
#pragma once

#include <vector>

#include "CLIMATE.h"
#include "GENERALDATA.h"
#include "GROWTHSTATE.h"
#include "SOILLAYER.h"

namespace ENVCALC {

/// The environment of step `MonthIndex` (its record is ClimData[MonthIndex-1])
/// of length `TimeStep` years: `MeanTemp`, `DayTemp`, `NightTemp`,
/// `DayLength`, `Vpd`, `DegreeDaySum`, `SurfaceTempHistory` and
/// `LastSurfaceTemp` of `g`, and each layer's `soilTemp` (a `tempLagDays`
/// below 1 is raised to 1 in the layer). `SnowPack` (m of water) decides
/// whether the snow insulates the soil surface. A negative vapour pressure
/// deficit (a minimum temperature above the day temperature) is kept.
void ATMENVIRON(GrowthState& g, const GeneralData& general, std::vector<SoilLayer>& layers,
                const ClimateSeries& climate, double SnowPack, int MonthIndex, double TimeStep);

/// Day length in seconds at `latitude` degrees (north positive) on day of
/// year `dayOfYear`.
double DAYLENGTH(double latitude, int dayOfYear);

/// Vapour pressure deficit in kPa between the saturation pressures at the
/// day temperature and at the minimum temperature (deg C).
double VPD(double dayTemp, double tMin);

}  // namespace ENVCALC
