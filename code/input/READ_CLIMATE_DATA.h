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

#include <array>
#include <cstddef>
#include <vector>

#include "FIO.h"
#include "READ_SCENARIOFILE.h"
#include "SITEDATA.h"
#include "TYPES.h"

/// Positions of the eight ions in `wetDeposition` and `dryDeposition`.
enum DepositionIon : std::size_t { DepSO4, DepCl, DepNO3, DepNH4, DepCa, DepMg, DepK, DepNa, NumDepositionIons };

/// One step of climate and deposition drivers. Nutrient arrays are in the
/// order N, Mg, Ca, K.
struct ClimateRecord {
  int year = 0;                 ///< calendar year of the step, yr
  int dayOfYear = 0;            ///< day of year of the step, day; the days between records give the step length
  double tMin = 0.0;            ///< minimum air temperature, deg C
  double tMax = 0.0;            ///< maximum air temperature, deg C
  double tMinCopy = 0.0;        ///< copy of tMin, deg C; no process reads it
  double zeroSlot = 0.0;        ///< always 0; no process reads it
  double tAve = 0.0;            ///< mean air temperature, deg C
  double precipitation = 0.0;   ///< precipitation of the step, m (in Ave: mm, as in the file)
  double par = 0.0;             ///< photosynthetically active radiation above the canopy, unit of the vegetation's LightHalfSat
  double co2 = 0.0;             ///< atmospheric CO2, ppm
  double ozone = 0.0;           ///< ozone; always 0 (no input gives it)
  double precipWeight = 0.0;    ///< weight of the step's deposition: its share of the precipitation of its block of 12 records x the block's length; 1 when the block has no precipitation or weighting is off
  std::array<double, NumDepositionIons> dryDeposition{};  ///< dry deposition of SO4, Cl, NO3, NH4, Ca, Mg, K, Na, meq/m2/yr; never filled, always 0
  std::array<double, NumDepositionIons> wetDeposition{};  ///< wet deposition of SO4, Cl, NO3, NH4, Ca, Mg, K, Na from the deposition table, meq/m2/yr
  std::array<double, 4> nutMinInputA{};  ///< mineralisation input of N, Mg, Ca, K to the top layer (first source); always 0
  std::array<double, 4> nutMinInputB{};  ///< mineralisation input of N, Mg, Ca, K to the top layer (second source); always 0
  double sMinInput = 0.0;                ///< sulphate source of the top layer; always 0
  std::array<double, 4> extraInput{};    ///< extra N, Mg, Ca, K added to the incoming water; always 0

  bool operator==(const ClimateRecord&) const = default;
};

/// Module state of the climate series. ClimData[MonthIndex - 1] is the
/// record of step MonthIndex of the monthly loop.
struct ClimateSeries {
  std::vector<ClimateRecord> Ave;       ///< records of the climate file's first year (the average year); precipitation in mm, year not set
  std::vector<ClimateRecord> ClimData;  ///< the run's driver series, one record per step in time order
  int NumClimSteps = 0;                 ///< number of records of ClimData; the bound of the monthly loop
  int ClimYear = 0;                     ///< running calendar year while ClimData is built, yr
};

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
