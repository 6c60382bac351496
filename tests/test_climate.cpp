// Climate file and the monthly driver series: the average year, the switch
// from average to observed records and back, the years and days of the
// records, CO2 and precipitation units, the deposition of each record with
// its one-record lag inside the window, the precipitation weights, and
// broken files.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "MYOPENFILE.h"
#include "READ_CLIMATE_DATA.h"
#include "READ_SCENARIOFILE.h"
#include "SITEDATA.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

constexpr int Days[12] = {15, 46, 74, 105, 135, 166, 196, 227, 258, 288, 319, 349};

/// Precipitation in mm of month m (0-11) of a year.
using PrecipFn = std::function<double(int year, int m)>;

double plainPrecip(int year, int m) { return 10.0 * (m + 1) + (year % 100); }

/// Minimum temperature of every record of a year (deg C): it tells the year.
double tMinOf(int year) { return (year % 100) / 2.0 - 50.0; }

/// A climate file with the twelve monthly records of each year from `first`
/// to `last`. Each value tells where it came from: tMin is tMinOf(year),
/// tMax 10 + month (above every tMin), tAve the month + 0.5, PAR 100 +
/// month, CO2 300 + the year's last two digits.
std::string climateFile(int first, int last, const PrecipFn& precip = plainPrecip) {
  std::string s = "Year DOY Tave Tmin Tmax Precip PAR CO2\n";
  for (int y = first; y <= last; ++y)
    for (int m = 0; m < 12; ++m)
      s += std::to_string(y) + " " + std::to_string(Days[m]) + " " + std::to_string(m + 0.5) + " " +
           std::to_string(tMinOf(y)) + " " + std::to_string(10 + m) + " " + std::to_string(precip(y, m)) + " " +
           std::to_string(100 + m) + " " + std::to_string(300 + y % 100) + "\n";
  return s;
}

/// Deposition table with one row per year from `first` to `last` and the
/// closing sentinel row; ion k of the row of year Y holds 10 Y + k, so a
/// record's deposition tells which row it was given.
std::vector<std::vector<double>> depositionTable(int first, int last) {
  std::vector<std::vector<double>> t;
  for (int y = first; y <= last; ++y) {
    std::vector<double> row{static_cast<double>(y)};
    for (int k = 0; k < 8; ++k) row.push_back(10.0 * y + k);
    t.push_back(row);
  }
  t.push_back(t.back());
  t.back()[0] = std::numeric_limits<double>::max();
  return t;
}

/// Year of the deposition row that record `r` was given.
int depositionYear(const ClimateRecord& r) { return static_cast<int>(r.wetDeposition[DepSO4] / 10.0); }

/// Read the climate file `text` twice, as the run reads it: first the
/// average year, then the series. Returns the exit status (0 when both
/// readers returned).
int buildSeries(ScriptedConsole& c, SiteRecord& site, const ManagementScenario& scen, SITEDATA::State& dep,
                ClimateSeries& clim, const std::string& text) {
  writeFile("data/sites/s/s.clim1", text);
  try {
    int unit = -1;
    MYOPENFILE::OPENFILE(c.rt, unit, "data\\sites\\s\\s.clim1", "old", "read");
    READ_AVERAGE_CLIMATE(c.rt, unit, clim);
    EXPECT_FALSE(FIO::isConnected(c.rt, unit));
    unit = -1;
    MYOPENFILE::OPENFILE(c.rt, unit, "data\\sites\\s\\s.clim1", "old", "read");
    READ_CLIMATE_DATA::READMO(c.rt, unit, site, scen, dep, clim);
    EXPECT_FALSE(FIO::isConnected(c.rt, unit));
  } catch (const FIO::ProgramEnd& e) {
    return e.status;
  }
  return 0;
}

class ClimateSeriesTest : public testsupport::TempDirTest {
 protected:
  ScriptedConsole c;
  SiteRecord site;
  ManagementScenario scen;
  SITEDATA::State dep;
  ClimateSeries clim;

  void setUp(double startYear, int windowFirst, int windowLast, bool weighted = true) {
    site.general.startYear = startYear;
    site.general.endYear = 2100.0;
    site.general.precipWeightedDeposition = weighted;
    site.depositionTable = depositionTable(static_cast<int>(startYear), 2101);
    site.lastDriverTime = 2.0 * startYear;
    scen.ClimDataFirstYear = windowFirst;
    scen.ClimDataLastYear = windowLast;
    scen.windowFile = "data\\sites\\s\\s.sce1";
  }

  /// Harvest rows of the years `years`, from line 5 of the scenario file on.
  void harvestIn(const std::vector<int>& years) {
    scen.HarvestTableLoaded = !years.empty();
    scen.HarvYear = years;
    scen.harvestRowLines.clear();
    for (std::size_t i = 0; i < years.size(); ++i) scen.harvestRowLines.push_back(5 + static_cast<int>(i));
  }

  /// Read the climate file `text` twice, as the run reads it, into the
  /// fixture's series.
  int build(const std::string& text) { return buildSeries(c, site, scen, dep, clim, text); }

  /// Every record i (0-based) has the year start + i / 12 and the day of
  /// month i % 12, up to December of 2100.
  void expectWholeMonthlyYears(int start) {
    ASSERT_EQ(clim.NumClimSteps, 12 * (2100 - start + 1));
    ASSERT_EQ(clim.ClimData.size(), static_cast<std::size_t>(clim.NumClimSteps));
    for (std::size_t i = 0; i < clim.ClimData.size(); ++i) {
      EXPECT_EQ(clim.ClimData[i].year, start + static_cast<int>(i / 12)) << "record " << i + 1;
      EXPECT_EQ(clim.ClimData[i].dayOfYear, Days[i % 12]) << "record " << i + 1;
    }
  }
};

TEST_F(ClimateSeriesTest, AverageYearIsTheFilesFirstYearInMillimetres) {
  setUp(2090, 2094, 2096);
  ASSERT_EQ(build(climateFile(2094, 2096)), 0) << c.text();
  ASSERT_EQ(clim.Ave.size(), 12u);
  for (int m = 0; m < 12; ++m) {
    const ClimateRecord& a = clim.Ave[m];
    EXPECT_EQ(a.year, 0);
    EXPECT_EQ(a.dayOfYear, Days[m]);
    EXPECT_EQ(a.tAve, m + 0.5);
    EXPECT_EQ(a.tMin, tMinOf(2094));
    EXPECT_EQ(a.tMinCopy, tMinOf(2094));
    EXPECT_EQ(a.tMax, 10.0 + m);
    EXPECT_EQ(a.precipitation, plainPrecip(2094, m));
    EXPECT_EQ(a.par, 100.0 + m);
    EXPECT_EQ(a.co2, 394.0);
  }
}

// Start 2090, window 2094-2096: four average years, the three observed
// years, four average years again.
TEST_F(ClimateSeriesTest, AverageThenObservedThenAverage) {
  setUp(2090, 2094, 2096);
  ASSERT_EQ(build(climateFile(2094, 2096)), 0) << c.text();
  expectWholeMonthlyYears(2090);
  for (std::size_t i = 0; i < clim.ClimData.size(); ++i) {
    const ClimateRecord& r = clim.ClimData[i];
    const int m = static_cast<int>(i % 12);
    const bool observed = r.year >= 2094 && r.year <= 2096;
    const int source = observed ? r.year : 2094;  // the average year is the file's 2094
    EXPECT_EQ(r.tMin, tMinOf(source)) << "record " << i + 1;
    EXPECT_EQ(r.tMinCopy, r.tMin);
    EXPECT_EQ(r.tMax, 10.0 + m);
    EXPECT_EQ(r.tAve, m + 0.5);
    EXPECT_EQ(r.par, 100.0 + m);
    EXPECT_EQ(r.precipitation, plainPrecip(source, m) / 1000.0) << "record " << i + 1;
    EXPECT_EQ(r.co2, observed ? 370.0 : 394.0) << "record " << i + 1;
    EXPECT_EQ(r.ozone, 0.0);
    EXPECT_EQ(r.zeroSlot, 0.0);
    EXPECT_EQ(r.dryDeposition, (std::array<double, 8>{}));
    EXPECT_EQ(r.nutMinInputA, (std::array<double, 4>{}));
    EXPECT_EQ(r.nutMinInputB, (std::array<double, 4>{}));
    EXPECT_EQ(r.extraInput, (std::array<double, 4>{}));
    EXPECT_EQ(r.sMinInput, 0.0);
  }
}

// Average records take the row of their own year; inside the window each
// record is looked up with the year of the record before it, so January of
// every observed year after the first still gets the previous year's row.
TEST_F(ClimateSeriesTest, DepositionRowsAndTheirLagInsideTheWindow) {
  setUp(2090, 2094, 2096);
  ASSERT_EQ(build(climateFile(2094, 2096)), 0) << c.text();
  const auto& d = clim.ClimData;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const bool observed = i >= 48 && i < 84;
    const int expected = observed && i > 48 ? d[i - 1].year : d[i].year;
    EXPECT_EQ(depositionYear(d[i]), expected) << "record " << i + 1 << " of " << d[i].year;
    for (int k = 0; k < 8; ++k) EXPECT_EQ(d[i].wetDeposition[k], 10.0 * expected + k);
  }
  EXPECT_EQ(depositionYear(d[60]), 2094);  // January 2095
  EXPECT_EQ(depositionYear(d[61]), 2095);
  EXPECT_EQ(depositionYear(d[84]), 2097);  // first average record after the window
}

TEST_F(ClimateSeriesTest, CenturyRunAroundAFortyOneYearWindow) {
  setUp(1900, 1960, 2000, false);
  ASSERT_EQ(build(climateFile(1960, 2000)), 0) << c.text();
  expectWholeMonthlyYears(1900);
  ASSERT_EQ(clim.NumClimSteps, 2412);
  const auto& d = clim.ClimData;
  EXPECT_EQ(d[719].year, 1959);
  EXPECT_EQ(d[719].tMin, tMinOf(1960));  // the average year
  EXPECT_EQ(d[720].year, 1960);  // record 721: the file's first record
  EXPECT_EQ(d[720].co2, 370.0);
  EXPECT_EQ(d[1211].year, 2000);
  EXPECT_EQ(d[1211].tMin, tMinOf(2000));
  EXPECT_EQ(d[1212].year, 2001);  // record 1213: the average year again
  EXPECT_EQ(d[1212].tMin, tMinOf(1960));
  EXPECT_EQ(d[1212].co2, 360.0);
  for (const ClimateRecord& r : d) EXPECT_EQ(r.precipWeight, 1.0);
}

// A file whose records begin before the start year: those records are not
// part of the run, so the series still starts in January of the start year
// and ends in December of 2100.
TEST_F(ClimateSeriesTest, RecordsBeforeTheStartYearArePassedOver) {
  setUp(2090, 2080, 2094);
  ASSERT_EQ(build(climateFile(2080, 2094)), 0) << c.text();
  expectWholeMonthlyYears(2090);
  const auto& d = clim.ClimData;
  EXPECT_EQ(d[0].tMin, tMinOf(2090));  // the file's January 2090
  EXPECT_EQ(d[0].co2, 370.0);
  EXPECT_EQ(depositionYear(d[0]), 2090);
  EXPECT_EQ(d[59].tMin, tMinOf(2094));  // December 2094, the last observed record
  EXPECT_EQ(d[60].tMin, tMinOf(2080));  // average year: the file's first year
  EXPECT_EQ(depositionYear(d[60]), 2095);
}

TEST_F(ClimateSeriesTest, FractionalStartYear) {
  setUp(2090.5, 2094, 2096);
  ASSERT_EQ(build(climateFile(2094, 2096)), 0) << c.text();
  // (2094 - 2090.5) x 12 = 42 average records from 2090, then the window.
  ASSERT_EQ(clim.NumClimSteps, 42 + 36 + 48);
  const auto& d = clim.ClimData;
  EXPECT_EQ(d[0].year, 2090);
  EXPECT_EQ(d[41].year, 2093);
  EXPECT_EQ(d[41].dayOfYear, Days[5]);  // the window starts after June of 2093
  EXPECT_EQ(d[42].year, 2094);
  EXPECT_EQ(d[42].dayOfYear, Days[0]);
  EXPECT_EQ(depositionYear(d[42]), 2093);  // 2093 was left half done: the running year is still 2093
  EXPECT_EQ(d[78].year, 2097);
  EXPECT_EQ(d[78].dayOfYear, Days[6]);  // the average year goes on where it stopped
  EXPECT_EQ(d.back().year, 2101);
}

/// Weights of each block of 12 records (and of a shorter last block): each
/// record's share of its block's precipitation times the block's length.
void expectBlockWeights(const std::vector<ClimateRecord>& d) {
  for (std::size_t first = 0; first < d.size(); first += 12) {
    const std::size_t end = std::min(first + 12, d.size());
    double precip = 0.0, weights = 0.0;
    for (std::size_t i = first; i < end; ++i) precip += d[i].precipitation, weights += d[i].precipWeight;
    EXPECT_NEAR(weights, static_cast<double>(end - first), 1e-12) << "block from record " << first + 1;
    for (std::size_t i = first; i < end; ++i) {
      const double expected = precip > 0 ? d[i].precipitation / precip * static_cast<double>(end - first) : 1.0;
      EXPECT_NEAR(d[i].precipWeight, expected, 1e-14) << "record " << i + 1;
    }
  }
}

TEST_F(ClimateSeriesTest, PrecipitationWeightsOfWholeAndShortBlocks) {
  setUp(2090.5, 2094, 2096);
  ASSERT_EQ(build(climateFile(2094, 2096)), 0) << c.text();
  ASSERT_EQ(clim.NumClimSteps % 12, 6);  // a last block of six records
  expectBlockWeights(clim.ClimData);
  EXPECT_NE(clim.ClimData[0].precipWeight, 1.0);
}

// A dry year (the average year here) has no precipitation to weigh by:
// its blocks weigh 1.0 instead of dividing by zero.
TEST_F(ClimateSeriesTest, BlocksWithoutPrecipitationWeighOne) {
  setUp(2090, 2094, 2096);
  ASSERT_EQ(build(climateFile(2094, 2096, [](int y, int m) { return y == 2094 ? 0.0 : plainPrecip(y, m); })), 0)
      << c.text();
  const auto& d = clim.ClimData;
  for (std::size_t i = 0; i < d.size(); ++i) {
    ASSERT_FALSE(std::isnan(d[i].precipWeight)) << "record " << i + 1;
    if (d[i].year <= 2094 || d[i].year >= 2097) {
      EXPECT_EQ(d[i].precipWeight, 1.0) << "record " << i + 1;
    }
  }
  expectBlockWeights(d);
}

// The average-year records before the window are the years from the start
// year to the window's first year, those after it the years from the
// window's last year to the end year, whatever the window: a window that
// ends before the start year or begins after the end year, with a file that
// has no record of the run's years, still gives them their full count (the
// monthly loop ends with the end year). A window or start year that asks for
// an absurd series stops the run before allocating for it.
TEST_F(ClimateSeriesTest, SeriesLengthFollowsTheWindowOutsideTheRun) {
  struct Case {
    const char* what;
    int windowFirst, windowLast;  ///< the window, and the years of the file
    int nBefore, nObs, nAfter;
    int lastYear;  ///< year of the series' last record
  } cases[] = {
      {"window ends before the start year", 2000, 2010, 0, 0, (2100 - 2010) * 12, 2090 + 90 - 1},
      {"window begins after the end year", 2200, 2210, (2200 - 2090) * 12, 0, 0, 2199},
      {"window inside the run", 2094, 2096, 48, 36, 48, 2100},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedConsole console;
    SiteRecord s;
    s.general.startYear = 2090;
    s.general.endYear = 2100;
    s.general.precipWeightedDeposition = true;
    s.depositionTable = depositionTable(2090, 2101);
    s.lastDriverTime = 2.0 * 2090;
    ManagementScenario w;
    w.ClimDataFirstYear = k.windowFirst;
    w.ClimDataLastYear = k.windowLast;
    SITEDATA::State row;
    ClimateSeries series;
    ASSERT_EQ(buildSeries(console, s, w, row, series, climateFile(k.windowFirst, k.windowLast)), 0)
        << console.text();
    ASSERT_EQ(series.NumClimSteps, k.nBefore + k.nObs + k.nAfter);
    const auto& d = series.ClimData;
    EXPECT_EQ(d[0].year, 2090);
    if (k.nObs > 0) {
      EXPECT_EQ(d[static_cast<std::size_t>(k.nBefore) - 1].year, 2090 + k.nBefore / 12 - 1);
      EXPECT_EQ(d[static_cast<std::size_t>(k.nBefore)].year, k.windowFirst);
      EXPECT_EQ(d[static_cast<std::size_t>(k.nBefore)].co2, 370.0);
    }
    EXPECT_EQ(d.back().year, k.lastYear);
  }

  setUp(2090, 2000000000, -2000000000);
  EXPECT_EQ(build(climateFile(2094, 2096)), FIO::EXIT_FATAL);
  EXPECT_NE(c.text().find("Too many climate records"), std::string::npos) << c.text();

  ScriptedConsole other;
  SiteRecord wild;
  wild.general.startYear = -1.0e9;
  wild.general.endYear = 2100.0;
  ManagementScenario window;
  window.ClimDataFirstYear = 2094;
  window.ClimDataLastYear = 2096;
  SITEDATA::State row;
  ClimateSeries series;
  series.Ave.resize(12);
  writeFile("data/sites/s/s.clim2", climateFile(2094, 2096));
  int unit = -1;
  try {
    MYOPENFILE::OPENFILE(other.rt, unit, "data\\sites\\s\\s.clim2", "old", "read");
    READ_CLIMATE_DATA::READMO(other.rt, unit, wild, window, row, series);
    FAIL() << "an absurd series was built";
  } catch (const FIO::ProgramEnd& e) {
    EXPECT_EQ(e.status, FIO::EXIT_FATAL);
  }
  EXPECT_NE(other.text().find("Too many climate records"), std::string::npos) << other.text();
  EXPECT_NE(other.text().find("s.clim2"), std::string::npos) << other.text();
  EXPECT_NE(other.text().find("Can not allocate memory to climate data array."), std::string::npos);
  EXPECT_TRUE(series.ClimData.empty());
}

TEST_F(ClimateSeriesTest, ASecondBuildReplacesTheSeries) {
  setUp(2090, 2094, 2096);
  ASSERT_EQ(build(climateFile(2094, 2096)), 0) << c.text();
  // The deposition row position is left where the first series ended; the
  // earlier time of the new series sends the lookup back to the first row.
  setUp(2095, 2095, 2096);
  ASSERT_EQ(build(climateFile(2095, 2096)), 0) << c.text();
  expectWholeMonthlyYears(2095);
  EXPECT_EQ(clim.Ave.size(), 12u);
  EXPECT_EQ(clim.ClimData[0].tMin, tMinOf(2095));
  EXPECT_EQ(clim.ClimData[12].tMin, tMinOf(2096));
  EXPECT_EQ(clim.ClimData[24].tMin, tMinOf(2095));  // 2097: the average year again
  EXPECT_EQ(depositionYear(clim.ClimData[0]), 2095);
  EXPECT_EQ(depositionYear(clim.ClimData.back()), 2100);
}

TEST_F(ClimateSeriesTest, BrokenFilesEndTheRunWithTheReadError) {
  setUp(2090, 2094, 2096);
  const std::string good = climateFile(2094, 2095);
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty file", "", "Unexpected end of file data\\sites\\s\\s.clim1"},
      {"heading only", "Year DOY Tave Tmin Tmax Precip PAR CO2\n", "Unexpected end of file"},
      {"last record short", good + "2096 15 1.0 0 2\n", "Unexpected end of file"},
      {"day of year not an integer", good + "2096 15.5 1 1 1 1 1 1\n", "\"15.5\" is not an integer"},
      {"year not an integer", "Year DOY Tave Tmin Tmax Precip PAR CO2\nJan 15 1 1 1 1 1 1\n", "\"Jan\" is not an integer"},
  };
  for (const Case& k : cases) {
    ScriptedConsole console;
    ClimateSeries fresh;
    SITEDATA::State row;
    EXPECT_EQ(buildSeries(console, site, scen, row, fresh, k.text), FIO::EXIT_READ_FAILED) << k.what;
    EXPECT_NE(console.text().find(k.message), std::string::npos) << k.what << ": " << console.text();
  }
}

/// `text` with line `line` (from 1) replaced by `replacement`.
std::string withLine(std::string text, int line, const std::string& replacement) {
  std::size_t at = 0;
  for (int l = 1; l < line; ++l) at = text.find('\n', at) + 1;
  return text.replace(at, text.find('\n', at) - at, replacement);
}

/// Line `line` (from 1) of `text`.
std::string lineOf(const std::string& text, int line) {
  std::size_t at = 0;
  for (int l = 1; l < line; ++l) at = text.find('\n', at) + 1;
  return text.substr(at, text.find('\n', at) - at);
}

/// `text` with value `index` (from 0; values separated by single blanks) of
/// line `line` (from 1) replaced by `value`.
std::string withValue(const std::string& text, int line, std::size_t index, const std::string& value) {
  std::string l = lineOf(text, line);
  std::size_t from = 0;
  for (std::size_t v = 0; v < index; ++v) from = l.find(' ', from) + 1;
  return withLine(text, line, l.replace(from, std::min(l.find(' ', from), l.size()) - from, value));
}

/// The records of a climate file, without its heading line.
std::string withoutHeading(const std::string& text) { return text.substr(text.find('\n') + 1); }

// Notes after the values, an empty line between two records, and empty
// lines and lines of blanks after the last record, as editors leave them.
TEST_F(ClimateSeriesTest, NotesAfterTheValuesAndEmptyLinesReadAsBefore) {
  setUp(2090, 2094, 2095);
  const std::string good = climateFile(2094, 2095);
  ASSERT_EQ(build(good), 0) << c.text();
  const ClimateSeries plain = clim;
  std::string noted = withLine(good, 2, lineOf(good, 2) + "   deg C, mm, ppm; the first year is the average year");
  noted = withLine(noted, 14, lineOf(noted, 14) + "\t2095 starts here\n");
  noted += "\n   \n\t \n\n";
  ClimateSeries again;
  SITEDATA::State row;
  ScriptedConsole console;
  ASSERT_EQ(buildSeries(console, site, scen, row, again, noted), 0) << console.text();
  EXPECT_EQ(again.Ave, plain.Ave);
  EXPECT_EQ(again.ClimData, plain.ClimData);
}

// The average year ends where a record of a later year follows: a file of
// one year names what it lacks, at its last record, blank lines after it or
// not.
TEST_F(ClimateSeriesTest, AFileOfTheAverageYearOnlyLacksARecordOfALaterYear) {
  setUp(2090, 2094, 2094);
  for (const char* after : {"", "\n  \n"}) {
    ScriptedConsole console;
    ClimateSeries fresh;
    SITEDATA::State row;
    EXPECT_EQ(buildSeries(console, site, scen, row, fresh, climateFile(2094, 2094) + after), FIO::EXIT_FATAL);
    EXPECT_NE(console.text().find(" Error in file data\\sites\\s\\s.clim1, line 13:\n"
                                  " the file holds only records of 2094:\n"
                                  " its first year, the average year, needs a record of a later year after it\n"),
              std::string::npos)
        << console.text();
  }
}

TEST_F(ClimateSeriesTest, ARecordWithoutAllItsValuesOnItsLineStops) {
  setUp(2090, 2094, 2096);
  const std::string good = climateFile(2094, 2095);
  struct Case {
    int line;    ///< line of the short record
    int values;  ///< values left on it
  } cases[] = {{2, 7}, {8, 5}, {20, 7}, {24, 1}};  // the first record, the average year, a later year, the last but one
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    std::string line = lineOf(good, k.line);
    std::size_t cut = 0;
    for (int v = 0; v < k.values; ++v) cut = line.find(' ', cut + 1);
    const std::string text = withLine(good, k.line, line.substr(0, cut));
    ScriptedConsole console;
    ClimateSeries fresh;
    SITEDATA::State row;
    EXPECT_EQ(buildSeries(console, site, scen, row, fresh, text), FIO::EXIT_FATAL);
    EXPECT_NE(console.text().find(" Error in file data\\sites\\s\\s.clim1, line " + std::to_string(k.line) +
                                  ":\n the number of values on the line is " + std::to_string(k.values) +
                                  ": a climate record holds 8 on one line\n"),
              std::string::npos)
        << console.text();
  }
}

TEST_F(ClimateSeriesTest, DaysOfYearOutsideAYearStopTheRun) {
  setUp(2090, 2094, 2096);
  struct Case {
    int line;  ///< line of the record in the file
    const char* day;
  } cases[] = {{3, "2147483647"}, {15, "0"}, {20, "-5"}, {25, "367"}};
  for (const Case& k : cases) {
    std::string text = climateFile(2094, 2095);
    std::size_t at = 0;
    for (int l = 1; l < k.line; ++l) at = text.find('\n', at) + 1;
    const std::size_t day = text.find(' ', at) + 1;
    text.replace(day, text.find(' ', day) - day, k.day);
    ScriptedConsole console;
    ClimateSeries fresh;
    SITEDATA::State row;
    EXPECT_EQ(buildSeries(console, site, scen, row, fresh, text), FIO::EXIT_FATAL) << k.day;
    EXPECT_NE(console.text().find(" Error in file data\\sites\\s\\s.clim1, line " + std::to_string(k.line) +
                                  ":\n the day of year is " + k.day + ": a day of year lies from 1 to 366\n"),
              std::string::npos)
        << console.text();
  }
}

TEST_F(ClimateSeriesTest, TheFirstAndTheLastDayOfALeapYearAreDaysOfYear) {
  setUp(2090, 2094, 2096);
  std::string text = climateFile(2094, 2096);
  text = withLine(text, 26, "2096 1 0.5 -2 10 50 100 396");      // January of 2096 on its first day
  text = withLine(text, 37, "2096 366 11.5 -2 21 50 111 396");  // December on day 366 of the leap year
  ASSERT_EQ(build(text), 0) << c.text();
  const std::size_t january2096 = 12 * (2094 - 2090) + 24;
  EXPECT_EQ(clim.ClimData[january2096].dayOfYear, 1);
  EXPECT_EQ(clim.ClimData[january2096 + 11].dayOfYear, 366);
  EXPECT_EQ(clim.ClimData[january2096 + 11].year, 2096);
}

TEST_F(ClimateSeriesTest, ARecordThatNoClimateHasStopsTheRun) {
  setUp(2090, 2094, 2096);
  struct Case {
    const char* what;
    int line;
    const char* record;
    const char* message;
  } cases[] = {
      {"minimum above maximum, in the average year", 8, "2094 196 6.5 12 8 60 106 394",
       "line 8:\n the minimum temperature is 12: it lies above the maximum temperature 8\n"},
      {"negative precipitation", 20, "2095 196 6.5 -2 9 -0.5 106 395",
       "line 20:\n the precipitation is -0.5: it must be a number of 0 or more\n"},
      // Else read as the mean -1, the minimum 5, the maximum -4 and 0 mm.
      {"decimal commas", 25, "2095 349 -1,5 -4,0 1,0 95,0 120 395",
       "line 25:\n -1,5: a decimal comma? Write -1.5\n"},
      // Missing-value codes and other temperatures no air has, shown as
      // written; a maximum at the code is not taken for one below the minimum.
      {"mean temperature code, in the average year", 5, "2094 105 -999.0 -2 13 40 103 394",
       "line 5:\n the mean temperature is -999.0: an air temperature lies from -90 to 60 deg C\n"},
      {"minimum temperature code", 16, "2095 74 2.5 -9999 12 40 102 395",
       "line 16:\n the minimum temperature is -9999: an air temperature lies from -90 to 60 deg C\n"},
      {"maximum temperature code", 17, "2095 105 3.5 -2 -999 40 103 395",
       "line 17:\n the maximum temperature is -999: an air temperature lies from -90 to 60 deg C\n"},
      {"maximum above 60 deg C", 18, "2095 135 4.5 -2 60.5 40 104 395",
       "line 18:\n the maximum temperature is 60.5: an air temperature lies from -90 to 60 deg C\n"},
      {"PAR code, in the average year", 3, "2094 15 0.5 -3 10 40 -999 394",
       "line 3:\n the PAR is -999: it must be a number of 0 or more\n"},
      {"PAR code in an observed record", 20, "2095 196 6.5 -2 16 40 -999 395",
       "line 20:\n the PAR is -999: it must be a number of 0 or more\n"},
      {"CO2 code, in the average year", 4, "2094 46 1.5 -3 11 40 101 -999",
       "line 4:\n the CO2 is -999: it must be a number above 0\n"},
      {"CO2 of 0, in the average year", 6, "2094 135 4.5 -3 14 40 104 0",
       "line 6:\n the CO2 is 0: it must be a number above 0\n"},
      // An empty spreadsheet cell would keep the value of the record before.
      {"an empty cell, in the average year", 7, "2094,166,5.5,,15,40,105,394",
       "line 7:\n 5.5,,15: an empty value between two commas\n"},
      {"an empty cell in an observed record", 23, "2095,288, 9.5 , ,19,40,109,395",
       "line 23:\n 9.5 , ,19: an empty value between two commas\n"},
      // The average year's CO2 is the series' own; an observed record's may
      // be an empty cell (the series puts its own there).
      {"an empty CO2 cell in the average year", 8, "2094,196,6.5,-3,16,40,106,,394",
       "line 8:\n 106,,394: an empty value between two commas\n"},
      // Far below any air's: a CO2 in atm, or as a fraction of the air.
      {"a CO2 in atm, in the average year", 9, "2094 227 7.5 -3 17 40 107 0.00035",
       "line 9:\n the CO2 is 0.00035:\n an atmospheric CO2 lies from 50 to 10000 ppm (atm? 350 ppm is 0.00035 atm)\n"},
      {"a CO2 in ppb, in the average year", 10, "2094 258 8.5 -3 18 40 108 394000",
       "line 10:\n the CO2 is 394000: an atmospheric CO2 lies from 50 to 10000 ppm\n"},
      {"a precipitation that no year brings", 21, "2095 227 7.5 -2 17 30001 107 395",
       "line 21:\n the precipitation is 30001: a precipitation lies from 0 to 30000 mm\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedConsole console;
    ClimateSeries fresh;
    SITEDATA::State row;
    EXPECT_EQ(buildSeries(console, site, scen, row, fresh, withLine(climateFile(2094, 2095), k.line, k.record)),
              FIO::EXIT_FATAL);
    EXPECT_NE(console.text().find(std::string(" Error in file data\\sites\\s\\s.clim1, ") + k.message),
              std::string::npos)
        << console.text();
  }
  // A minimum equal to the maximum is a climate; so are the bounds of the
  // air temperatures and a PAR of 0.
  std::string bounds = withLine(climateFile(2094, 2096), 8, "2094 196 5.5 5.5 5.5 60 106 394");
  bounds = withLine(bounds, 15, "2095 46 -90 -90 60 30 0 395");
  bounds = withLine(bounds, 9, "2094 227 7.5 -3 17 30000 107 50");
  bounds = withLine(bounds, 10, "2094 258 8.5 -3 18 40 108 10000");
  ASSERT_EQ(build(bounds), 0) << c.text();
  EXPECT_EQ(clim.ClimData[12 * 5 + 1].par, 0.0);
}

// Values that the series never takes are not checked: the CO2 of an
// observed record (the series puts 370 ppm there), and every value of a
// record passed over before the start year (a long station file with
// gaps). Empty cells after a record's last value are never read, nor is an
// observed record's empty CO2 cell. Each file gives the series of the file
// without them.
TEST_F(ClimateSeriesTest, ValuesTheSeriesNeverTakesAreNotChecked) {
  setUp(2090, 2094, 2096);
  // A mean year labelled 2080 (lines 2-13), then 2094 to 2096 (lines 14-49).
  const std::string file = climateFile(2080, 2080) + withoutHeading(climateFile(2094, 2096));
  ASSERT_EQ(build(file), 0) << c.text();
  const ClimateSeries plain = clim;
  const auto commas = [](std::string line) {
    std::replace(line.begin(), line.end(), ' ', ',');
    return line;
  };
  const auto emptyCO2 = [&](const std::string& line) {
    const std::string values = commas(line);
    return values.substr(0, values.rfind(',') + 1) + ",";
  };
  std::string passedOver = withoutHeading(climateFile(2085, 2085));
  passedOver = withLine(passedOver, 3, "2085 74 -999 -999 -999 -999 -999 -999");
  passedOver = withLine(passedOver, 4, "2085,105,,,,,,,");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a code in an observed CO2", withValue(file, 33, 7, "-9999")},
      {"a CO2 of 0 in an observed record", withValue(file, 34, 7, "0")},
      {"a CO2 in atm in an observed record", withValue(file, 35, 7, "0.00037")},
      {"empty cells after the values", withLine(file, 36, commas(lineOf(file, 36)) + ",,,")},
      // A spreadsheet's empty cell in the CO2 column: the value just after
      // those that the series takes.
      {"an empty CO2 cell in an observed record", withLine(file, 30, emptyCO2(lineOf(file, 30)))},
      {"codes and empty cells in records passed over",
       std::string(file).insert(file.find("\n2094 ") + 1, passedOver)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedConsole console;
    ClimateSeries again;
    SITEDATA::State row;
    ASSERT_EQ(buildSeries(console, site, scen, row, again, k.text), 0) << console.text();
    EXPECT_EQ(again.Ave, plain.Ave);
    EXPECT_EQ(again.ClimData, plain.ClimData);
  }
}

/// `text` without the lines `from` to `to` (from 1).
std::string withoutLines(const std::string& text, int from, int to) {
  std::size_t a = 0;
  for (int l = 1; l < from; ++l) a = text.find('\n', a) + 1;
  std::size_t b = a;
  for (int l = from; l <= to; ++l) b = text.find('\n', b) + 1;
  return text.substr(0, a) + text.substr(b);
}

/// `text` with lines `a` and `a` + 1 (from 1) swapped.
std::string swapped(const std::string& text, int a) {
  return withLine(withLine(text, a, lineOf(text, a + 1)), a + 1, lineOf(text, a));
}

/// `text` with line `line` (from 1) written twice.
std::string doubled(const std::string& text, int line) {
  return withLine(text, line, lineOf(text, line) + "\n" + lineOf(text, line));
}

// The records the series takes as observed, those of the run's years, must
// be the window's years within the run, each once, in order, with the
// average year's twelve records and rising days. Run 2090-2100; the file
// holds 2094 (lines 2-13), 2095 (lines 14-25) and 2096 (lines 26-37). The
// stop names the climate file, the line of the first record that does not
// fit, and the window's line with its years.
TEST_F(ClimateSeriesTest, ObservedRecordsThatDoNotFitTheWindowStop) {
  const std::string file = climateFile(2094, 2096);
  struct Case {
    const char* what;
    int windowFirst, windowLast;
    std::string text;
    int line;          ///< line named
    const char* rule;  ///< what does not fit
  } cases[] = {
      {"a window one year later than the file", 2095, 2096, file, 2,
       "the climate file's records within the run's years begin with 2094"},
      {"a window one year earlier than the file", 2093, 2096, file, 2,
       "the climate file's records within the run's years begin with 2094"},
      {"a window that ends a year before the file", 2094, 2095, file, 26,
       "the climate file's records within the run's years go on with 2096"},
      {"a window that ends a year after the file", 2094, 2097, file, 37,
       "the climate file's records within the run's years end with 2096"},
      {"a window outside the run with records of the run", 2000, 2010, file, 2,
       "the climate file's records within the run's years begin with 2094"},
      // A year with too few records is named at its first record.
      {"a deleted record", 2094, 2096, withoutLines(file, 17, 17), 14,
       "the year 2095 holds 11 records, the average year 12"},
      {"the last record deleted", 2094, 2096, withoutLines(file, 37, 37), 26,
       "the year 2096 holds 11 records, the average year 12"},
      {"a year of one record", 2094, 2096, withoutLines(file, 15, 25), 14,
       "the year 2095 holds 1 record, the average year 12"},
      // The average year is the file's first year: where the years after it
      // hold more records, it is the short one.
      {"a deleted record of the average year", 2094, 2096, withoutLines(file, 5, 5), 2,
       "the year 2094 holds 11 records, the year 2095 more"},
      {"a record added to the year after the average year", 2094, 2096,
       withLine(file, 25, "2095 340 11.5 -2.5 21 50 111 395\n" + lineOf(file, 25)), 26,
       "the year 2095 holds more records than the average year"},
      {"a record added to the last year", 2094, 2096,
       withLine(file, 37, "2096 340 11.5 -2 21 50 111 396\n" + lineOf(file, 37)), 38,
       "the year 2096 holds more records than the average year"},
      {"two records swapped", 2094, 2096, swapped(file, 16), 17,
       "the day of year 74 follows 105 in 2095: the day of year rises within a year"},
      {"two records swapped over the year's end", 2094, 2096, swapped(file, 25), 14,
       "the year 2095 holds 11 records, the average year 12"},
      {"a record doubled", 2094, 2096, doubled(file, 20), 21,
       "the day of year 196 follows 196 in 2095: the day of year rises within a year"},
      {"a year's last record doubled", 2094, 2096, doubled(file, 25), 26,
       "the day of year 349 follows 349 in 2095: the day of year rises within a year"},
      {"a year missing", 2094, 2096, withoutLines(file, 14, 25), 14,
       "the year 2096 follows 2094: the years run in order, each once"},
      {"a year pasted again after the next", 2094, 2096, withoutLines(file, 26, 37) + withoutLines(file, 1, 1), 26,
       "the year 2094 follows 2095: the years run in order, each once"},
      {"no record within the run's years", 2094, 2096, climateFile(2080, 2081), 25,
       "the climate file holds no record within the run's years"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    setUp(2090, k.windowFirst, k.windowLast);
    ScriptedConsole console;
    ClimateSeries fresh;
    SITEDATA::State row;
    EXPECT_EQ(buildSeries(console, site, scen, row, fresh, k.text), FIO::EXIT_FATAL);
    const std::string window = " line 3 of data\\sites\\s\\s.sce1 names " + std::to_string(k.windowFirst) + " to " +
                               std::to_string(k.windowLast) + ":\n";
    EXPECT_NE(console.text().find(" Error in file data\\sites\\s\\s.clim1, line " + std::to_string(k.line) + ":\n" +
                                  window + " " + k.rule + "\n"),
              std::string::npos)
        << console.text();
  }
}

/// `text` with the day of year of every record on the first of its month
/// (1, 32, ..., 335), or on the month's number (1 to 12) with `monthNumbers`.
std::string daysOnTheFirst(const std::string& text, bool monthNumbers = false) {
  constexpr int FirstDays[12] = {1, 32, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335};
  std::istringstream in(text);
  std::string out, line;
  std::getline(in, line);
  out = line + "\n";
  while (std::getline(in, line)) {
    const std::size_t from = line.find(' ') + 1, to = line.find(' ', from);
    const int m = static_cast<int>(std::find(Days, Days + 12, std::stoi(line.substr(from, to - from))) - Days);
    out += line.replace(from, to - from, std::to_string(monthNumbers ? m + 1 : FirstDays[m])) + "\n";
  }
  return out;
}

// The monthly loop closes a year at its record after day 320 and takes a
// harvest in the step after day 335 of the harvest's year: every year of
// the series needs the one, a year with a harvest row the other. A year
// that goes back from one within the run's years to one outside them (a
// code in the year column) is named at its own line. Run 2090-2100, window
// 2094-2096; the file holds 2094 (lines 2-13), 2095 (14-25) and 2096
// (26-37); harvest rows stand on lines 5 and 6 of the scenario file.
TEST_F(ClimateSeriesTest, DaysAndYearsTheMonthlyLoopCannotTakeStop) {
  const std::string file = climateFile(2094, 2096);
  const std::string firsts = daysOnTheFirst(file);
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> harvests;  ///< years of the harvest rows
    const char* message;        ///< after " Error in file data\sites\s\s.clim1, "
  } cases[] = {
      {"month numbers for days", daysOnTheFirst(file, true), {},
       "line 13:\n the average year ends with the day of year 12:\n a year needs a record after day 320, its"
       " December record\n"},
      {"an observed year without a record after day 320", withValue(file, 25, 1, "320"), {},
       "line 25:\n the year 2095 ends with the day of year 320:\n a year needs a record after day 320, its December"
       " record\n"},
      {"first-of-month days with a harvest in an observed year", firsts, {2095},
       "line 25:\n line 5 of data\\sites\\s\\s.sce1 harvests in 2095:\n the year 2095 ends with the day of year 335:"
       " a harvest comes after day 335\n"},
      {"first-of-month days with a harvest in an average year", firsts, {2091, 2092},
       "line 13:\n line 5 of data\\sites\\s\\s.sce1 harvests in 2091:\n the average year ends with the day of year"
       " 335: a harvest comes after day 335\n"},
      {"a code in the year column", withValue(file, 20, 0, "-999"), {},
       "line 20:\n the year -999 follows 2095 of line 19: the records run in order of year\n"},
      {"a code in the year column after the average year", withValue(file, 14, 0, "-999"), {},
       "line 14:\n the year -999 follows 2094 of line 13: the records run in order of year\n"},
      {"a year after the run's last between observed years", withValue(file, 20, 0, "9999"), {},
       "line 21:\n the year 2095 follows 9999 of line 20: the records run in order of year\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    setUp(2090, 2094, 2096);
    harvestIn(k.harvests);
    ScriptedConsole console;
    ClimateSeries fresh;
    SITEDATA::State row;
    EXPECT_EQ(buildSeries(console, site, scen, row, fresh, k.text), FIO::EXIT_FATAL);
    EXPECT_NE(console.text().find(std::string(" Error in file data\\sites\\s\\s.clim1, ") + k.message),
              std::string::npos)
        << console.text();
  }
}

// What the monthly loop can take runs: first-of-month days without a
// harvest, or with harvest rows only after the run's last year, and
// harvests in average and observed years whose last record lies after day
// 335.
TEST_F(ClimateSeriesTest, DaysTheMonthlyLoopCanTakeRun) {
  const std::string firsts = daysOnTheFirst(climateFile(2094, 2096));
  setUp(2090, 2094, 2096);
  ASSERT_EQ(build(firsts), 0) << c.text();
  EXPECT_EQ(clim.ClimData.back().dayOfYear, 335);
  harvestIn({2105, 2102});
  ASSERT_EQ(build(firsts), 0) << c.text();
  harvestIn({2091, 2095});
  ASSERT_EQ(build(climateFile(2094, 2096)), 0) << c.text();
}

// A harvest is held to the last day of the year whose records the series
// takes for its year: the average year's for every year of the run outside
// the window (the start year, and the years after a window that begins
// with it), its own for every year of the window. Days on the first of
// each month end a year with day 335; the harvest row stands on line 5 of
// the scenario file.
TEST_F(ClimateSeriesTest, AHarvestIsHeldToTheLastDayOfTheYearThatGivesItsRecords) {
  const std::string meanYearOnTheFirst =
      daysOnTheFirst(climateFile(2080, 2080)) + withoutHeading(climateFile(2094, 2096));
  const std::string averageYearEnds =
      "the average year ends with the day of year 335: a harvest comes after day 335\n";
  const struct {
    const char* what;
    int windowFirst, windowLast;
    std::string text;
    int harvest;
    std::string message;  ///< after " Error in file data\sites\s\s.clim1, "; empty: the series is built
  } cases[] = {
      {"a harvest in the start year before the window", 2094, 2096, daysOnTheFirst(climateFile(2094, 2096)), 2090,
       "line 13:\n line 5 of data\\sites\\s\\s.sce1 harvests in 2090:\n " + averageYearEnds},
      {"a harvest after a window that begins with the start year", 2090, 2092,
       daysOnTheFirst(climateFile(2090, 2092)), 2095,
       "line 13:\n line 5 of data\\sites\\s\\s.sce1 harvests in 2095:\n " + averageYearEnds},
      {"a harvest in the window's first year, a mean year of its own on the first of each month", 2094, 2096,
       meanYearOnTheFirst, 2094, ""},
      {"a harvest in the window's last year, a mean year of its own on the first of each month", 2094, 2096,
       meanYearOnTheFirst, 2096, ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    setUp(2090, k.windowFirst, k.windowLast);
    harvestIn({k.harvest});
    ScriptedConsole console;
    ClimateSeries fresh;
    SITEDATA::State row;
    EXPECT_EQ(buildSeries(console, site, scen, row, fresh, k.text), k.message.empty() ? 0 : FIO::EXIT_FATAL);
    if (!k.message.empty()) {
      EXPECT_NE(console.text().find(" Error in file data\\sites\\s\\s.clim1, " + k.message), std::string::npos)
          << console.text();
    }
  }
}

// The records of the average year are the steps of every year outside the
// window: their days rise too, whether or not the year is also observed.
TEST_F(ClimateSeriesTest, AnAverageYearWhoseDaysDoNotRiseStops) {
  setUp(2090, 2094, 2096);
  EXPECT_EQ(build(swapped(climateFile(2094, 2096), 4)), FIO::EXIT_FATAL);
  EXPECT_NE(c.text().find(" Error in file data\\sites\\s\\s.clim1, line 5:\n the day of year is 74:\n it follows 105 in"
                          " the average year: the day of year rises within a year\n"),
            std::string::npos)
      << c.text();
}

// A day of year given twice in the average year stops the run too, also
// where the average year is a block of its own, labelled before the start
// year and so never read as observed: it would give a step of no days. The
// average year on lines 2 to 13, its twelve records with the record of day
// 196 (line 8) again in place of that of day 227.
TEST_F(ClimateSeriesTest, AnAverageYearThatGivesADayTwiceStops) {
  const auto dayTwice = [](const std::string& text) { return withLine(text, 9, lineOf(text, 8)); };
  const std::string observed = climateFile(2094, 2096);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a mean year of its own", dayTwice(climateFile(2080, 2080)) + observed.substr(observed.find('\n') + 1)},
      {"an observed year", dayTwice(observed)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    setUp(2090, 2094, 2096);
    ScriptedConsole console;
    ClimateSeries fresh;
    SITEDATA::State row;
    EXPECT_EQ(buildSeries(console, site, scen, row, fresh, k.text), FIO::EXIT_FATAL);
    EXPECT_NE(console.text().find(" Error in file data\\sites\\s\\s.clim1, line 9:\n the day of year is 196:\n it"
                                  " follows 196 in the average year: the day of year rises within a year\n"),
              std::string::npos)
        << console.text();
  }
}

// Files the check lets through: a mean year of one's own labelled with a
// year before the start year, records that go on past the end year, a
// window that begins before the start year, and a site whose start year
// lies after its end year, which has no year to check.
TEST_F(ClimateSeriesTest, SoundFilesPassTheWindowCheck) {
  const std::string observed = climateFile(2094, 2096);
  const std::string meanYear = climateFile(2080, 2080) + observed.substr(observed.find('\n') + 1);
  setUp(2090, 2094, 2096);
  ASSERT_EQ(build(meanYear), 0) << c.text();
  expectWholeMonthlyYears(2090);
  EXPECT_EQ(clim.ClimData[0].tMin, tMinOf(2080));
  EXPECT_EQ(clim.ClimData[48].tMin, tMinOf(2094));
  EXPECT_EQ(clim.ClimData[84].tMin, tMinOf(2080));

  setUp(2090, 2094, 2110);
  ASSERT_EQ(build(climateFile(2094, 2105)), 0) << c.text();
  expectWholeMonthlyYears(2090);
  EXPECT_EQ(clim.ClimData.back().tMin, tMinOf(2100));

  setUp(2090, 2085, 2096);
  ASSERT_EQ(build(climateFile(2085, 2096)), 0) << c.text();
  expectWholeMonthlyYears(2090);

  setUp(2090, 2094, 2096);
  site.general.startYear = 2101;
  ASSERT_EQ(build(climateFile(2094, 2096)), 0) << c.text();
  EXPECT_EQ(clim.ClimData.front().year, 2101);
}

TEST(ClimateRamp, SinglePrecisionShareOfTheChange) {
  EXPECT_EQ(READ_CLIMATE_DATA::RAMP(1991, 1990, 1993, 0.0, 1.0), 1.0f / 3.0f);
  EXPECT_NE(static_cast<double>(READ_CLIMATE_DATA::RAMP(1991, 1990, 1993, 0.0, 1.0)), 1.0 / 3.0);
  EXPECT_EQ(READ_CLIMATE_DATA::RAMP(2000, 1990, 1990, 0.0, 1.0), 0.0f);
}

}  // namespace

// The demo site: its scenario files give the window 1990-2005 (scenario 2
// with one thinning), its climate file the observed months of that window,
// and the series runs from its start year 1950 to 2100 with whole years.
TEST_F(ClimateSeriesTest, DemoSiteSkogaby) {
  std::filesystem::copy(std::filesystem::path(QUILDER_SOURCE_DIR) / "examples/demo/data", "data",
                        std::filesystem::copy_options::recursive);
  const std::string sitePath = "data\\sites\\Skogaby\\Skogaby";
  const auto readScenario = [&](const char* suffix) {
    int unit = -1;
    MYOPENFILE::OPENFILE(c.rt, unit, sitePath + suffix, "old", "read");
    READ_SCENARIOFILE(c.rt, unit, false, site.general, scen);
  };
  readScenario(".sce2");
  EXPECT_TRUE(scen.HarvestTableLoaded);
  EXPECT_EQ(scen.HarvYear, std::vector<int>{1995});
  EXPECT_EQ(scen.HarvIntens, std::vector<double>{0.30});
  readScenario(".sce1");
  EXPECT_FALSE(scen.HarvestTableLoaded);  // scenario 1 has no harvests
  EXPECT_EQ(scen.ClimDataFirstYear, 1990);
  EXPECT_EQ(scen.ClimDataLastYear, 2005);

  site.general.startYear = 1950.0;
  site.general.endYear = 2100.0;
  site.general.precipWeightedDeposition = true;
  int nLines = 0;
  SITEDATA::READTHEFILE2(c.rt, sitePath, ".dep1", site.general.startYear, 2100.0, site.depositionTable, 9, nLines,
                         site.depositionRow);
  site.lastDriverTime = 2.0 * site.general.startYear;
  ASSERT_EQ(build(testsupport::readFile("data/sites/Skogaby/Skogaby.clim1")), 0) << c.text();
  expectWholeMonthlyYears(1950);
  const auto& d = clim.ClimData;
  const std::size_t window = 12 * (1990 - 1950);
  EXPECT_EQ(d[window - 1].co2, clim.Ave[11].co2);
  EXPECT_EQ(d[window].co2, 370.0);
  EXPECT_EQ(d[window + 12 * 16 - 1].co2, 370.0);
  EXPECT_EQ(d[window + 12 * 16].co2, clim.Ave[0].co2);
  expectBlockWeights(d);
  for (const ClimateRecord& r : d) {
    EXPECT_GT(r.precipitation, 0.0);
    EXPECT_LT(r.precipitation, 0.4);  // m per month
    EXPECT_LT(r.tMin, r.tMax);
    EXPECT_GT(r.wetDeposition[DepSO4], 0.0);
  }
}
