#include "READ_CLIMATE_DATA.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <new>
#include <span>
#include <string>
#include <string_view>

#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"

namespace {

constexpr std::size_t WordLength = 30;   ///< scratch text for the heading words
constexpr std::size_t HeadingWords = 8;  ///< words of the heading line
constexpr std::size_t DroppedValues = 7; ///< values after the year when only the year is wanted
constexpr double MmPerM = 1000.0;        ///< precipitation of the file is in mm, the series holds m
constexpr double ObservedCO2 = 370.0;    ///< CO2 of every observed record, ppm (the file's value is replaced)
constexpr std::size_t WeightBlock = 12;  ///< records per block of the precipitation weights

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
/// record's year and shift every record after it. This reading only counts
/// the records: its values are passed over, and checked where a record is
/// taken.
int readYear(FIO::Runtime& rt, int unit) {
  int year = 0;
  std::array<double, DroppedValues> rest{};
  FIO::READ(rt, unit, year, std::span<double>(rest));
  INPUTCHECK::requireOneLine(rt, unit, Record, RecordValues);
  INPUTBOUNDS::passOver(rt, unit, RecordValues);
  return year;
}

/// Positions of the values in a record, for the messages that show a value
/// as written.
enum RecordValue : std::size_t { AtDay = 1, AtTave, AtTmin, AtTmax, AtPrecip, AtPAR, AtCO2 };

/// Values of a record that no climate has, through their entries: a day
/// outside the year, an air temperature out of the range of the earth's, a
/// minimum temperature above the maximum, a mean outside the two (columns in
/// another order), negative precipitation or PAR, a CO2 not above 0 or far
/// below any air's (a CO2 in atm). The codes of missing values (-999, -9999)
/// are such values. Only the records that the series takes are checked: the
/// CO2 of an observed record, which the series replaces, takes any number
/// (`co2Used` false). Decimal commas most often show here:
/// "1990 15 -1,5 -4,0 1,0 ..." is read with the mean -1, the minimum 5 and
/// the maximum -4. An empty cell among the values stops the run as well,
/// since it keeps the value of the record before; the CO2 of an observed
/// record may be one.
void checkRecord(FIO::Runtime& rt, int unit, const ClimateRecord& r, bool co2Used) {
  INPUTCHECK::refuseEmptyValue(rt, unit, co2Used ? RecordValues : AtCO2);
  const auto refuse = [&](const char* what, std::size_t at, double value, const std::string& rule) {
    const std::string written = std::string(what).append(" is ").append(INPUTCHECK::writtenValue(rt, unit, at, value));
    INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOf(rt, unit), written, rule);
  };
  const double head[] = {static_cast<double>(r.year), static_cast<double>(r.dayOfYear), r.tAve, r.tMin, r.tMax};
  INPUTBOUNDS::check(rt, unit, INPUTBOUNDS::ClimateRecordHead, head);
  if (!(r.tMin <= r.tMax))
    refuse("the minimum temperature", AtTmin, r.tMin,
           "it lies above the maximum temperature " + INPUTCHECK::writtenValue(rt, unit, AtTmax, r.tMax));
  const INPUTBOUNDS::ReadValue order[] = {{"the minimum temperature", AtTmin, r.tMin},
                                          {"the mean temperature", AtTave, r.tAve},
                                          {"the maximum temperature", AtTmax, r.tMax}};
  INPUTBOUNDS::requireOrder(rt, unit, INPUTBOUNDS::ClimateTemperatureOrder, order);
  // The lower sides of the last three keep their own words.
  if (!(r.precipitation >= 0.0))
    refuse("the precipitation", AtPrecip, r.precipitation, "it must be a number of 0 or more");
  if (!(r.par >= 0.0)) refuse("the PAR", AtPAR, r.par, "it must be a number of 0 or more");
  if (co2Used && !(r.co2 > 0.0)) refuse("the CO2", AtCO2, r.co2, "it must be a number above 0");
  const double tail[] = {r.precipitation, r.par, r.co2};
  INPUTBOUNDS::check(rt, unit, co2Used ? INPUTBOUNDS::AverageRecordTail : INPUTBOUNDS::ObservedRecordTail, tail, {},
                     AtPrecip);
}

/// Read the next record of the file into `r` in the file's column order
/// (readYear has found every record on a line of its own). The days between
/// records are the step length, counted day by day.
void readRecord(FIO::Runtime& rt, int unit, ClimateRecord& r) {
  FIO::READ(rt, unit, r.year, r.dayOfYear, r.tAve, r.tMin, r.tMax, r.precipitation, r.par, r.co2);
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

/// What the first reading of the records finds: how many lie within the
/// run's years, and the average year's label and the lines of its first and
/// last record, for the messages.
struct FirstReading {
  int nObs = 0;
  int aveYear = 0;
  int aveFirstLine = 0, aveLastLine = 0;
};

/// Read the records of the file from the current position to its end (the
/// first of them begins the average year of `navg` records).
FirstReading countObserved(FIO::Runtime& rt, int unit, const GeneralData& g, std::size_t navg) {
  FirstReading f;
  std::size_t records = 0;
  while (!FIO::endOfFile(rt, unit)) {
    const int year = readYear(rt, unit);
    if (++records == 1) {
      f.aveYear = year;
      f.aveFirstLine = INPUTCHECK::lastLine(rt, unit);
    }
    if (records == navg) f.aveLastLine = INPUTCHECK::lastLine(rt, unit);
    if (year >= g.startYear && year <= g.endYear) ++f.nObs;
  }
  return f;
}

constexpr int LastDayBeforeDecember = 320;  ///< the record after this day closes the year
constexpr int LastDayBeforeHarvests = 335;  ///< harvests are taken in a step after this day

std::string records(std::size_t n) { return std::to_string(n) + (n == 1 ? " record" : " records"); }

/// The rows of the harvest table that have their line in the scenario file.
std::size_t harvestRows(const ManagementScenario& scen) {
  return scen.HarvestTableLoaded ? std::min(scen.HarvYear.size(), scen.harvestRowLines.size()) : 0;
}

/// The row of the harvest table of the year `year`, or -1. Rows after the
/// run's last year are never taken, and may repeat a year.
int harvestRow(const ManagementScenario& scen, int year) {
  for (std::size_t i = 0; i < harvestRows(scen); ++i)
    if (scen.HarvYear[i] == year) return static_cast<int>(i);
  return -1;
}

/// A year that ends with the day of year `lastDay` on line `line` of the
/// climate file: the year `year`, or the average year.
struct YearEnd {
  int year;
  bool average;
  int lastDay;
  int line;
  std::string ends() const {
    return (average ? std::string("the average year") : "the year " + std::to_string(year)) +
           " ends with the day of year " + std::to_string(lastDay);
  }
};

/// A year of the series must close, with a record after day 320: the
/// December record of the monthly loop (ground vegetation, yearly results).
void checkDecember(FIO::Runtime& rt, int unit, const YearEnd& e) {
  if (e.lastDay > LastDayBeforeDecember) return;
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), "line " + std::to_string(e.line), e.ends(),
                              "a year needs a record after day 320, its December record");
}

/// A year with the harvest row `row` (-1: none) needs a record after day
/// 335, the step in which harvests are taken.
void checkHarvestDay(FIO::Runtime& rt, int unit, const ManagementScenario& scen, int row, const YearEnd& e) {
  if (row < 0 || e.lastDay > LastDayBeforeHarvests) return;
  const std::size_t i = static_cast<std::size_t>(row);
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), "line " + std::to_string(e.line),
                              "line " + std::to_string(scen.harvestRowLines[i]) + " of " + scen.windowFile +
                                  " harvests in " + std::to_string(scen.HarvYear[i]),
                              e.ends() + ": a harvest comes after day 335");
}

/// The records that the series takes as observed: the file's records of the
/// run's years, in file order. They must be the records of the years of the
/// window of the management scenario file within the run's years, every year
/// once and in order, each with the average year's number of records whose
/// day of year rises, and each closed by its December record. Then the
/// series holds every year of the run once, in order, with the average
/// year's number of records. The stop names the climate file, the line of
/// the first record that does not fit (of a year with too few records, its
/// first record), and the window's line with its years.
class ObservedYears {
 public:
  ObservedYears(const ManagementScenario& scen, const GeneralData& g, std::size_t navg, const FirstReading& file)
      : scen_(scen),
        first_(std::max(scen.ClimDataFirstYear, wholeYear(std::ceil(g.startYear)))),
        last_(std::min(scen.ClimDataLastYear, wholeYear(g.endYear))),
        navg_(navg),
        file_(file) {}

  /// Is `year` a year of the series that the file's records give?
  bool observed(int year) const { return year >= first_ && year <= last_; }

  /// Check the record `r` just read from `unit`, the next observed one.
  void take(FIO::Runtime& rt, int unit, const ClimateRecord& r) {
    const int line = INPUTCHECK::lastLine(rt, unit);
    if (count_ == 0) {
      if (r.year != first_ || first_ > last_)
        refuse(rt, unit, line, "the climate file's records within the run's years begin with " + year(r.year));
    } else if (r.year == year_) {
      if (r.dayOfYear <= day_)
        refuse(rt, unit, line,
               "the day of year " + std::to_string(r.dayOfYear) + " follows " + std::to_string(day_) + " in " +
                   year(r.year) + ": the day of year rises within a year");
      if (count_ == navg_) refuseOverfull(rt, unit, line, r.year);
    } else {
      closeYear(rt, unit);
      if (year_ == last_)
        refuse(rt, unit, line, "the climate file's records within the run's years go on with " + year(r.year));
      if (r.year != year_ + 1)
        refuse(rt, unit, line,
               "the year " + year(r.year) + " follows " + year(year_) + ": the years run in order, each once");
      count_ = 0;
    }
    if (count_ == 0) yearLine_ = line;
    year_ = r.year;
    day_ = r.dayOfYear;
    line_ = line;
    ++count_;
  }

  /// After the last observed record: the window's years must all be there.
  void finish(FIO::Runtime& rt, int unit) {
    if (count_ == 0) {
      if (first_ <= last_)
        refuse(rt, unit, static_cast<int>(rt.units.at(unit).lines.size()),
               "the climate file holds no record within the run's years");
      return;
    }
    closeYear(rt, unit);
    if (year_ < last_)
      refuse(rt, unit, line_, "the climate file's records within the run's years end with " + year(year_));
  }

 private:
  static std::string year(int y) { return std::to_string(y); }

  /// The year taken so far ends: whole, and closed.
  void closeYear(FIO::Runtime& rt, int unit) const {
    if (count_ < navg_)
      refuse(rt, unit, yearLine_,
             "the year " + year(year_) + " holds " + records(count_) + ", the average year " + std::to_string(navg_));
    const YearEnd end{year_, false, day_, line_};
    checkDecember(rt, unit, end);
    checkHarvestDay(rt, unit, scen_, harvestRow(scen_, year_), end);
  }

  /// A record of `y` after the average year's number of them. Where the
  /// average year is the first observed year, `y` follows it and the year
  /// after `y` does not hold as few records either, the average year is the
  /// short one (a record deleted from it): it is named at its first record.
  [[noreturn]] void refuseOverfull(FIO::Runtime& rt, int unit, int line, int y) const {
    if (file_.aveYear == first_ && y == first_ + 1 && recordsOf(rt, unit, y + 1) != navg_)
      refuse(rt, unit, file_.aveFirstLine,
             "the year " + year(first_) + " holds " + records(navg_) + ", the year " + year(y) + " more");
    refuse(rt, unit, line, "the year " + year(y) + " holds more records than the average year");
  }

  /// The records of the year `y` in the file of `unit` from its current
  /// position on: the lines that begin with `y`.
  static std::size_t recordsOf(const FIO::Runtime& rt, int unit, int y) {
    const FIO::Unit& u = rt.units.at(unit);
    std::size_t n = 0;
    double first = 0.0;
    for (std::size_t i = u.line; i < u.lines.size(); ++i) n += FIO::beginsWithNumber(u.lines[i], first) && first == y;
    return n;
  }

  [[noreturn]] void refuse(FIO::Runtime& rt, int unit, int line, const std::string& rule) const {
    const std::string window = "line " + std::to_string(scen_.windowLine) + " of " + scen_.windowFile + " names " +
                               year(scen_.ClimDataFirstYear) + " to " + year(scen_.ClimDataLastYear);
    INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), "line " + std::to_string(line), window, rule);
  }

  const ManagementScenario& scen_;
  const int first_;           ///< first year the series takes as observed
  const int last_;            ///< last year it takes as observed
  const std::size_t navg_;    ///< records of the average year
  const FirstReading file_;   ///< the average year's label and lines
  int year_ = 0;              ///< year of the records taken so far
  std::size_t count_ = 0;     ///< records taken of that year
  int day_ = 0;               ///< day of year of the record taken last
  int line_ = 0;              ///< line of the record taken last
  int yearLine_ = 0;          ///< line of the first record of year_
};

/// The years of the records in file order, the records passed over
/// included: a year does not go back from one within the run's years to one
/// outside them, or the other way round (ObservedYears sees to the records
/// within them). A code such as -999 in the year column would otherwise pass
/// the record over as one before the start year, and a later record would be
/// named for it. The average year's records may carry a label outside the
/// run's years.
class RecordOrder {
 public:
  RecordOrder(const GeneralData& g, int aveYear) : g_(g), aveYear_(aveYear) {}

  void take(FIO::Runtime& rt, int unit, int year) {
    const bool inRun = year >= g_.startYear && year <= g_.endYear;
    inAverageBlock_ = inAverageBlock_ && year == aveYear_;
    if (inAverageBlock_ && !inRun) return;
    const int line = INPUTCHECK::lastLine(rt, unit);
    if (line_ != 0 && year < year_ && inRun != inRun_)
      INPUTCHECK::refuseOutOfOrder(rt, unit, static_cast<std::size_t>(line),
                                   "the year " + INPUTCHECK::writtenValue(rt, unit, 0, year), std::to_string(year_),
                                   static_cast<std::size_t>(line_), "the records run in order of year");
    year_ = year;
    line_ = line;
    inRun_ = inRun;
  }

 private:
  const GeneralData& g_;
  const int aveYear_;
  bool inAverageBlock_ = true;  ///< no record of another year read yet
  int year_ = 0, line_ = 0;     ///< the record read before: its year and line (0: none)
  bool inRun_ = false;          ///< its year lies within the run's years
};

/// The average year is the series' year outside the window: where the
/// series holds average years, it must close as every year, and a harvest
/// in such a year needs its record after day 335.
void checkAverageYear(FIO::Runtime& rt, int unit, const ManagementScenario& scen, const GeneralData& g,
                      const ClimateSeries& clim, const FirstReading& file, const ObservedYears& years) {
  const YearEnd end{0, true, clim.Ave.back().dayOfYear, file.aveLastLine};
  checkDecember(rt, unit, end);
  for (std::size_t i = 0; i < harvestRows(scen); ++i) {
    const int year = scen.HarvYear[i];
    if (year >= wholeYear(g.startYear) && year <= g.endYear && !years.observed(year))
      checkHarvestDay(rt, unit, scen, static_cast<int>(i), end);
  }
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
  ObservedYears years;
  RecordOrder order;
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
  // Their values are not checked: the run does not use them.
  while (true) {
    readRecord(b.rt, b.unit, r);
    b.order.take(b.rt, b.unit, r.year);
    if (r.year >= g.startYear && r.year <= g.endYear) break;
    INPUTBOUNDS::passOver(b.rt, b.unit, RecordValues);
  }
  checkRecord(b.rt, b.unit, r, false);
  b.years.take(b.rt, b.unit, r);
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

/// The average year's days must rise: the step lengths are the days from one
/// record to the next.
[[noreturn]] void refuseDayOfYear(FIO::Runtime& rt, int unit, int day, int before) {
  INPUTCHECK::refuseAsWritten(
      rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOf(rt, unit),
      "the day of year is " + INPUTCHECK::writtenValue(rt, unit, AtDay, day),
      "it follows " + std::to_string(before) + " in the average year: the day of year rises within a year");
}

/// The first year of the file is its average year, whose records end where
/// a record of another year follows: a file that holds no other year has no
/// end to its average year. The stop names the line of its last record.
[[noreturn]] void refuseOnlyAverageYear(FIO::Runtime& rt, int unit, int year) {
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOf(rt, unit),
                              "the file holds only records of " + std::to_string(year),
                              "its first year, the average year, needs a record of a later year after it");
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
    if (FIO::endOfFile(rt, unit)) refuseOnlyAverageYear(rt, unit, firstYear);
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
  int lastDay = 0;
  for (ClimateRecord& a : clim.Ave) {
    readRecord(rt, unit, a);
    checkRecord(rt, unit, a, true);
    a.year = 0;  // the average year belongs to no calendar year
    if (a.dayOfYear <= lastDay) refuseDayOfYear(rt, unit, a.dayOfYear, lastDay);
    lastDay = a.dayOfYear;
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
  const FirstReading file = countObserved(rt, unit, g, navg);
  const int nObs = file.nObs;
  const double total = nBefore + nObs + nAfter;
  if (total > MaxClimSteps) tooManyRecords(rt, unit, total, g);
  const ObservedYears years(scen, g, navg, file);
  if (nBefore + nAfter > 0) checkAverageYear(rt, unit, scen, g, clim, file, years);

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
  SeriesBuild b{rt, unit, site, dep, clim, years, RecordOrder(g, file.aveYear)};
  const int obsFirst = static_cast<int>(nBefore);
  const int obsEnd = obsFirst + nObs;
  for (int i = 0; i < clim.NumClimSteps; ++i) {
    ClimateRecord& r = clim.ClimData[static_cast<std::size_t>(i)];
    if (i >= obsFirst && i < obsEnd)
      observedRecord(b, r, i == obsEnd - 1);
    else
      averageRecord(b, r);
  }
  b.years.finish(rt, unit);
  FIO::close(rt, unit);
  precipWeights(clim.ClimData, g.precipWeightedDeposition);
}

float RAMP(int year, int startYear, int endYear, double startValue, double endValue) {
  if (endYear == startYear) return 0.0f;
  return static_cast<float>((static_cast<double>(year) - startYear) * (endValue - startValue) /
                            (static_cast<double>(endYear) - startYear));
}

}  // namespace READ_CLIMATE_DATA
