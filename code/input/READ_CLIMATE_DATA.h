// Climate file and the run's series of monthly driver records.
//
// The climate file holds one record per line after a heading line of eight
// words: year, day of year, mean, minimum and maximum air temperature
// (deg C), precipitation of the period (mm), PAR and CO2 (ppm). Its first
// year is the average climate year `Ave`. The series `ClimData` runs from
// the start year to the end year: the average year repeated before and after
// the observed-climate window of the management scenario, the file's records
// inside it. Each record carries the deposition of its year from the site's
// deposition table and a precipitation weight for that deposition.
#pragma once

#include "CLIMATE.h"
#include "FIO.h"
#include "MANAGEMENTSCENARIO.h"
#include "SITEDATA.h"
#include "SITERECORD.h"

/// Read the first year of the climate file open on `unit` into `clim.Ave`;
/// rewind and close the file.
void READ_AVERAGE_CLIMATE(FIO::Runtime& rt, int unit, ClimateSeries& clim);

namespace READ_CLIMATE_DATA {

/// Most records a series may have; a site or scenario file that asks for
/// more stops the run instead of allocating for it.
constexpr int MaxClimSteps = 240000;

/// Build `clim.ClimData` and `clim.NumClimSteps` from the climate file open
/// on `unit` (opened again after READ_AVERAGE_CLIMATE), the average year
/// `clim.Ave`, the window of `scen`, and the start year, end year and
/// deposition switch of `site.general`; each record's deposition comes from
/// `site`'s deposition table, looked up in record order through `dep`.
/// Closes the file.
void READMO(FIO::Runtime& rt, int unit, SiteRecord& site, const ManagementScenario& scen, SITEDATA::State& dep,
            ClimateSeries& clim);

/// Linear ramp of a driver: (year - startYear) x (endValue - startValue) /
/// (endYear - startYear) as a single-precision value; 0 when the two years
/// are equal. The series builder applies no ramp.
float RAMP(int year, int startYear, int endYear, double startValue, double endValue);

}  // namespace READ_CLIMATE_DATA
