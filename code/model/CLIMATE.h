// The monthly drivers: one step's climate and deposition (`ClimateRecord`)
// and the climate series of a run (`ClimateSeries`: the average year `Ave`
// and the driver series `ClimData`), which the climate reader builds and the
// monthly loop, the processes, the soil chemistry and the output read.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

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
