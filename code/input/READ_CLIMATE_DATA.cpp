#include "READ_CLIMATE_DATA.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "INPUTCHECK.h"

namespace {

constexpr std::size_t WordLength = 30;   ///< scratch text for the heading words
constexpr std::size_t HeadingWords = 8;  ///< words of the heading line
constexpr std::size_t DroppedValues = 7; ///< values after the year when only the year is wanted
constexpr double MmPerM = 1000.0;        ///< precipitation of the file is in mm, the series holds m
constexpr double ObservedCO2 = 370.0;    ///< CO2 of every observed record, ppm (the file's value is replaced)
constexpr std::size_t WeightBlock = 12;  ///< records per block of the precipitation weights
constexpr int LastDayOfYear = 366;       ///< day of year of the last day of a leap year

/// Read the eight heading words and drop them.
void skipHeading(FIO::Runtime& rt, int unit) {
  std::string word;
  const std::vector<FIO::ReadItem> items(HeadingWords, FIO::TXT(word, WordLength));
  FIO::readList(rt, unit, items, false);
}

constexpr std::string_view Record = "a climate record";
constexpr std::size_t RecordValues = 1 + DroppedValues;  ///< values of a record: the year and seven more

/// The year of the next record; the other seven values are dropped. A
/// record stands on one line of its own: a short line would take the next
/// record's year and shift every record after it.
int readYear(FIO::Runtime& rt, int unit) {
  int year = 0;
  std::array<double, DroppedValues> rest{};
  FIO::READ(rt, unit, year, std::span<double>(rest));
  INPUTCHECK::requireOneLine(rt, unit, Record, RecordValues);
  return year;
}

/// Values of a record that no climate has: a day outside the year, a
/// minimum temperature above the maximum, negative precipitation. Decimal
/// commas most often show here: "1990 15 -1,5 -4,0 1,0 ..." is read with the
/// mean -1, the minimum 5 and the maximum -4.
void checkRecord(FIO::Runtime& rt, int unit, const ClimateRecord& r) {
  const auto refuse = [&](const char* what, double value, const std::string& rule) {
    INPUTCHECK::refuse(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOf(rt, unit), what, value, rule);
  };
  if (r.dayOfYear < 1 || r.dayOfYear > LastDayOfYear)
    refuse("the day of year", r.dayOfYear, "a day of year lies from 1 to 366");
  if (!(r.tMin <= r.tMax))
    refuse("the minimum temperature", r.tMin, "it lies above the maximum temperature " + INPUTCHECK::shown(r.tMax));
  if (!(r.precipitation >= 0.0)) refuse("the precipitation", r.precipitation, "it must be a number of 0 or more");
}

/// Read the next record of the file into `r` in the file's column order
/// (readYear has found every record on a line of its own). The days between
/// records are the step length, counted day by day.
void readRecord(FIO::Runtime& rt, int unit, ClimateRecord& r) {
  FIO::READ(rt, unit, r.year, r.dayOfYear, r.tAve, r.tMin, r.tMax, r.precipitation, r.par, r.co2);
  checkRecord(rt, unit, r);
  r.tMinCopy = r.tMin;
  r.zeroSlot = 0.0;
  r.ozone = 0.0;
}

/// A year of the site file taken to its integer part (kept inside the
/// range of an int, so a wild value cannot overflow the conversion).
int wholeYear(double year) {
  return static_cast<int>(std::clamp(std::trunc(year), static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

/// Records for `years` years of `navg` records, cut to an integer, 0 when
/// negative.
double recordsFor(double years, std::size_t navg) {
  return std::max(std::trunc(years * static_cast<double>(navg)), 0.0);
}

/// Records of the file from the current position to its end whose year
/// lies within the run's years.
int countObserved(FIO::Runtime& rt, int unit, const GeneralData& g) {
  int n = 0;
  while (!FIO::endOfFile(rt, unit)) {
    const int year = readYear(rt, unit);
    if (year >= g.startYear && year <= g.endYear) ++n;
  }
  return n;
}

/// The deposition of `r` for the time `year`, one step of the table lookup.
void lookUpDeposition(FIO::Runtime& rt, SITEDATA::State& dep, int year, double& dt, ClimateRecord& r,
                      SiteRecord& site) {
  auto& w = r.wetDeposition;
  SITEDATA::QUILDERDRIVERS(rt, dep, static_cast<double>(year), dt, w[DepSO4], w[DepCl], w[DepNO3], w[DepNH4],
                           w[DepCa], w[DepMg], w[DepK], w[DepNa], site);
}

/// Everything one pass over the series needs besides the record itself.
struct SeriesBuild {
  FIO::Runtime& rt;
  int unit;
  SiteRecord& site;
  SITEDATA::State& dep;
  ClimateSeries& clim;
  double dt = 0.0;  ///< distance to the next deposition key, kept by the lookup
  std::size_t j = 0;  ///< records of the average year used so far in the current year
};

/// Observed record: the next record of the file within the run's years.
/// Its deposition is looked up with the running year from before it, so the
/// deposition row changes one record after the year does.
void observedRecord(SeriesBuild& b, ClimateRecord& r, bool last) {
  const GeneralData& g = b.site.general;
  // Records of years before the start year (or after the end year) are not
  // part of the run; taking them would stamp the wrong years on the series.
  do readRecord(b.rt, b.unit, r);
  while (r.year < g.startYear || r.year > g.endYear);
  lookUpDeposition(b.rt, b.dep, b.clim.ClimYear, b.dt, r, b.site);
  r.precipitation /= MmPerM;
  b.clim.ClimYear = r.year;
  r.co2 = ObservedCO2;
  if (last) ++b.clim.ClimYear;
}

/// Record from the average year, stamped with the running year.
void averageRecord(SeriesBuild& b, ClimateRecord& r) {
  const ClimateRecord& a = b.clim.Ave[b.j++];
  r.year = b.clim.ClimYear;
  lookUpDeposition(b.rt, b.dep, b.clim.ClimYear, b.dt, r, b.site);
  r.dayOfYear = a.dayOfYear;
  r.tMax = a.tMax;
  r.tMin = a.tMin;
  r.tMinCopy = a.tMinCopy;
  r.tAve = a.tAve;
  r.zeroSlot = a.zeroSlot;
  r.par = a.par;
  r.co2 = a.co2;
  r.ozone = a.ozone;
  r.precipitation = a.precipitation / MmPerM;
  if (b.j == b.clim.Ave.size()) {
    ++b.clim.ClimYear;
    b.j = 0;
  }
}

/// Deposition weights by blocks of 12 records from the first: each record's
/// share of its block's precipitation times the block's length. A block
/// without precipitation, and every block when the switch is off, weighs 1.
void precipWeights(std::vector<ClimateRecord>& data, bool weighted) {
  for (std::size_t first = 0; first < data.size(); first += WeightBlock) {
    const std::size_t end = std::min(first + WeightBlock, data.size());
    double sum = 0.0;
    for (std::size_t i = first; i < end; ++i) sum += data[i].precipitation;
    const double length = static_cast<double>(end - first);
    for (std::size_t i = first; i < end; ++i)
      data[i].precipWeight = weighted && sum > 0.0 ? data[i].precipitation / sum * length : 1.0;
  }
}

/// Stop for a series longer than MaxClimSteps, naming the climate file.
[[noreturn]] void tooManyRecords(FIO::Runtime& rt, int unit, double total, const GeneralData& g) {
  FIO::say(rt, {"Too many climate records:", static_cast<long>(std::min(total, 1e18)), "from the start year",
                wholeYear(g.startYear), "to", wholeYear(g.endYear)});
  FIO::say(rt, {std::string("in the climate file ").append(FIO::connectedName(rt, unit))});
  FIO::say(rt, {"Can not allocate memory to climate data array."});
  FIO::stop(rt, FIO::EXIT_FATAL);
}

}  // namespace

void READ_AVERAGE_CLIMATE(FIO::Runtime& rt, int unit, ClimateSeries& clim) {
  skipHeading(rt, unit);
  const int firstYear = readYear(rt, unit);
  // The record that ends the count belongs to the next year and stands for
  // the first record, which was read before the count began.
  std::size_t navg = 0;
  int year = 0;
  do {
    year = readYear(rt, unit);
    ++navg;
  } while (year == firstYear);
  FIO::rewind(rt, unit);

  try {
    clim.Ave.assign(navg, ClimateRecord{});
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {"Can not allocate memory to Average climate array (Ave)."});
    FIO::stop(rt, FIO::EXIT_FATAL);
  }
  skipHeading(rt, unit);
  for (ClimateRecord& a : clim.Ave) {
    readRecord(rt, unit, a);
    a.year = 0;  // the average year belongs to no calendar year
  }
  FIO::rewind(rt, unit);
  FIO::close(rt, unit);
}

namespace READ_CLIMATE_DATA {

void READMO(FIO::Runtime& rt, int unit, SiteRecord& site, const ManagementScenario& scen, SITEDATA::State& dep,
            ClimateSeries& clim) {
  const GeneralData& g = site.general;
  const std::size_t navg = clim.Ave.size();
  skipHeading(rt, unit);

  // Average-year records before the window (from the start year) and after
  // it (up to the end year).
  const double nBefore = recordsFor(scen.ClimDataFirstYear - g.startYear, navg);
  const double nAfter = recordsFor(g.endYear - scen.ClimDataLastYear, navg);
  const int nObs = countObserved(rt, unit, g);
  const double total = nBefore + nObs + nAfter;
  if (total > MaxClimSteps) tooManyRecords(rt, unit, total, g);

  FIO::rewind(rt, unit);
  clim.NumClimSteps = static_cast<int>(total);
  skipHeading(rt, unit);
  try {
    clim.ClimData.assign(static_cast<std::size_t>(clim.NumClimSteps), ClimateRecord{});
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {"Can not allocate memory to climate data array."});
    FIO::stop(rt, FIO::EXIT_FATAL);
  }

  clim.ClimYear = wholeYear(g.startYear);
  SeriesBuild b{rt, unit, site, dep, clim};
  const int obsFirst = static_cast<int>(nBefore);
  const int obsEnd = obsFirst + nObs;
  for (int i = 0; i < clim.NumClimSteps; ++i) {
    ClimateRecord& r = clim.ClimData[static_cast<std::size_t>(i)];
    if (i >= obsFirst && i < obsEnd)
      observedRecord(b, r, i == obsEnd - 1);
    else
      averageRecord(b, r);
  }
  FIO::close(rt, unit);
  precipWeights(clim.ClimData, g.precipWeightedDeposition);
}

float RAMP(int year, int startYear, int endYear, double startValue, double endValue) {
  if (endYear == startYear) return 0.0f;
  return static_cast<float>((static_cast<double>(year) - startYear) * (endValue - startValue) /
                            (static_cast<double>(endYear) - startYear));
}

}  // namespace READ_CLIMATE_DATA
