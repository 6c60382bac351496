// The bounds of the input values: the table's bounds, codes and edges, its
// stops that name the line and the value as written with the hint of the
// side the value passed, the order of the values of a record, every entry
// stated in docs/input-files.md, and on the shortened demo the edits that
// stop before the first month and the edge values that still run.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "INPUTBOUNDS.h"
#include "MAIN.h"
#include "MYOPENFILE.h"
#include "ShortDemo.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using INPUTBOUNDS::Table;
using testsupport::ScriptedConsole;

// The rule test below requires every rule to be strictly shorter than this, so a rule of 79
// characters passes and one of 80 fails.
constexpr std::size_t ConsoleLine = 80;  ///< characters of a console line, its leading blank included

TEST(InputBounds, CodesAndEdgesHoldAndTheValuesBeyondDoNot) {
  const struct {
    INPUTBOUNDS::Entry entry;
    double value;
    bool holds;
  } cases[] = {
      {INPUTBOUNDS::HydRootDistribution, 1.0, true},
      {INPUTBOUNDS::HydRootDistribution, 0.0, true},
      {INPUTBOUNDS::HydRootDistribution, 1.0000000000000002, false},
      {INPUTBOUNDS::HydRootDistribution, -1e-300, false},
      {INPUTBOUNDS::HarvestIntensity, -1.0, true},
      {INPUTBOUNDS::HarvestIntensity, 99.0, true},
      {INPUTBOUNDS::HarvestIntensity, 1.0, true},
      {INPUTBOUNDS::HarvestIntensity, 30.0, false},
      {INPUTBOUNDS::HarvestIntensity, 98.0, false},
      {INPUTBOUNDS::HarvestIntensity, -0.5, false},
      {INPUTBOUNDS::HarvestShare, -1.0, false},
      {INPUTBOUNDS::InitANC, -1.0, true},
      {INPUTBOUNDS::InitANC, -1.5, false},
      {INPUTBOUNDS::InitAlSolubility, 1e3, true},
      {INPUTBOUNDS::InitAlSolubility, 999.99, false},
      {INPUTBOUNDS::InitAlSolubility, 1e300, true},
      {INPUTBOUNDS::InitSoilTemperature, -90.0, true},
      {INPUTBOUNDS::InitSoilTemperature, 60.0, true},
      {INPUTBOUNDS::InitSoilTemperature, 60.01, false},
      {INPUTBOUNDS::InitExchangeCapacity, 0.01, true},
      {INPUTBOUNDS::InitExchangeCapacity, 9.0, false},
      {INPUTBOUNDS::Deposition, 0.0, true},
      {INPUTBOUNDS::Deposition, -1e-300, false},
  };
  // On a failure the message gives the entry's values label and the value tried.
  for (const auto& k : cases)
    EXPECT_EQ(INPUTBOUNDS::holds(Table[k.entry], k.value), k.holds) << Table[k.entry].values << ": " << k.value;

  // stated renders a bound as text: a range, a range with its codes, a one-sided bound, or for an
  // order entry the relation itself.
  EXPECT_EQ(INPUTBOUNDS::stated(Table[INPUTBOUNDS::HarvestIntensity]), "0 to 1, or -1 or 99");
  EXPECT_EQ(INPUTBOUNDS::stated(Table[INPUTBOUNDS::InitAlSolubility]), "not below 1000");
  EXPECT_EQ(INPUTBOUNDS::stated(Table[INPUTBOUNDS::InitExchangeCapacity]), "0 to 0.01");
  EXPECT_EQ(INPUTBOUNDS::stated(Table[INPUTBOUNDS::ClimateTemperatureOrder]), "Tmin <= Tave <= Tmax");
}

// A hint names the likely unit of a value beyond one side of its bound: a
// percent above 1, a logarithm below 1e3; the other side gets none.
TEST(InputBounds, TheHintIsThatOfTheSideTheValuePassed) {
  // Each case gives an entry, a value beyond its bound and the full rule text that value draws.
  const struct {
    INPUTBOUNDS::Entry entry;
    double value;
    const char* rule;
  } cases[] = {
      {INPUTBOUNDS::HydRootDistribution, 45.0, "a share lies from 0 to 1 (30 % is 0.30)"},
      {INPUTBOUNDS::HydRootDistribution, -0.45, "a share lies from 0 to 1"},
      {INPUTBOUNDS::HarvestIntensity, 30.0, "a harvest intensity lies from 0 to 1, or is -1 or 99 (30 % is 0.30)"},
      {INPUTBOUNDS::InitAlSolubility, 8.0, "an Al solubility is not below 1000 (the constant, not its log10: 8.0 is 1e8)"},
      {INPUTBOUNDS::InitSoilTemperature, -999.0, "a soil temperature lies from -90 to 60 deg C (a missing-value code?)"},
      {INPUTBOUNDS::InitSoilTemperature, 283.15, "a soil temperature lies from -90 to 60 deg C (K? 283.15 K is 10 deg C)"},
      {INPUTBOUNDS::Deposition, -3.0, "a deposition lies from 0 to 5000 meq/m2/yr"},
  };
  // The hint depends on the side passed: the same root-distribution entry adds the percent hint
  // for 45 but gives the bare rule for -0.45.
  for (const auto& k : cases) EXPECT_EQ(INPUTBOUNDS::rule(Table[k.entry], k.value), k.rule);
}

// A stop shows its rule on a line of its own where the value's line is long:
// every rule, with the hint of either side, fits one console line.
TEST(InputBounds, EveryRuleFitsAConsoleLine) {
  // Entries with a non-empty order relate several values of a record instead of bounding one, so
  // they have no side to probe and are skipped.
  for (const INPUTBOUNDS::Bound& b : Table) {
    if (!b.order.empty()) continue;
    // One probe lies 1 below the least value and one lies 1 above the most, so each side's hint is
    // measured. With the soil temperature bound of -90 to 60 the probes are -91 and 61.
    for (double beyond : {b.least - 1.0, b.most + 1.0}) {
      // An infinite bound stays infinite after adding 1, so an open side yields no probe and no
      // rule.
      if (!std::isfinite(beyond)) continue;
      const std::string rule = INPUTBOUNDS::rule(b, beyond);
      EXPECT_LT(rule.size(), ConsoleLine) << rule;
    }
  }
}

/// A file of `text` opened on a unit of the console `c`, its first line read.
int openWith(ScriptedConsole& c, const std::string& text) {
  // The expected messages below name the file by this relative name, values.txt.
  testsupport::writeFile("values.txt", text);
  int unit = -1;
  MYOPENFILE::OPENFILE(c.rt, unit, "values.txt", "old", "read");
  return unit;
}

// Each test of this fixture runs in a directory of its own, so values.txt is written afresh for
// every test.
class InputBoundsStop : public testsupport::TempDirTest {};

TEST_F(InputBoundsStop, NamesTheLineOfTheValueAndTheValueAsWritten) {
  const struct {
    const char* text;  ///< a read of three values from its first line
    // This is the position, within the read, of the value checked; the stop names the line from
    // which that value came.
    std::size_t index;
    INPUTBOUNDS::Entry entry;
    const char* message;  ///< empty: the value holds
  } cases[] = {
      {"0.45 0.30\n45.0 note\n", 2, INPUTBOUNDS::HydRootDistribution,
       " Error in file values.txt, line 2:\n the share is 45.0: a share lies from 0 to 1 (30 % is 0.30)\n"},
      {"1, 1.0 ,30.\n", 2, INPUTBOUNDS::HarvestShare,
       " Error in file values.txt, line 1:\n the share is 30.: a share lies from 0 to 1 (30 % is 0.30)\n"},
      {"3*45\n", 1, INPUTBOUNDS::HarvestShare,  // a repeat count: the value as read
       " Error in file values.txt, line 1:\n the share is 45: a share lies from 0 to 1 (30 % is 0.30)\n"},
      {"2090 99.0 1.0\n", 1, INPUTBOUNDS::HarvestIntensity, ""},
      {"2090 -1 1.0\n", 1, INPUTBOUNDS::HarvestIntensity, ""},
      {"2090 1.0E0 1\n", 1, INPUTBOUNDS::HarvestIntensity, ""},
      {"1 2\n-999.0\n", 2, INPUTBOUNDS::InitSoilTemperature,
       " Error in file values.txt, line 2:\n the share is -999.0:\n a soil temperature lies from -90 to 60 deg C"
       " (a missing-value code?)\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    ScriptedConsole c;
    const int unit = openWith(c, k.text);
    // Zeroing the array keeps any value that the read does not fill defined.
    double v[3] = {};
    FIO::READ(c.rt, unit, v[0], v[1], v[2]);
    // status runs the check and returns FIO::EXIT_FATAL when it stops, or 0 when the value holds.
    const int status =
        testsupport::status([&] { INPUTBOUNDS::require(c.rt, unit, k.entry, "the share", k.index, v[k.index]); });
    // An empty message means the value holds and nothing may stop.
    EXPECT_EQ(status, *k.message ? FIO::EXIT_FATAL : 0);
    if (*k.message) {
      EXPECT_NE(c.text().find(k.message), std::string::npos) << c.text();
    }
  }
}

// Equal values hold ("5 5 5.0"), and only the first pair out of order is reported.
TEST_F(InputBoundsStop, ValuesOfARecordInOrderOrEqualHoldAndTheFirstOutOfOrderStops) {
  const struct {
    const char* text;  ///< Tmin, Tave, Tmax of a record
    const char* message;
  } cases[] = {
      {"-4.0 -1.5 1.0\n", ""},
      {"5 5 5.0\n", ""},
      {"-1.5 -4.0 1.0\n",
       " Error in file values.txt, line 1:\n Tmin is -1.5, above Tave -4.0:\n in a record Tmin <= Tave <= Tmax"
       " (columns in another order?)\n"},
      {"-4.0 1.0\n-1.5\n",
       " Error in file values.txt, line 1:\n Tave is 1.0, above Tmax -1.5:\n in a record Tmin <= Tave <= Tmax"
       " (columns in another order?)\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    ScriptedConsole c;
    const int unit = openWith(c, k.text);
    double tMin = 0.0, tAve = 0.0, tMax = 0.0;
    FIO::READ(c.rt, unit, tMin, tAve, tMax);
    const INPUTBOUNDS::ReadValue values[] = {{"Tmin", 0, tMin}, {"Tave", 1, tAve}, {"Tmax", 2, tMax}};
    // The relation is checked pair by pair in record order: with -1.5 -4.0 the Tmin-Tave pair
    // fails first, so the message names Tmin.
    const int status = testsupport::status(
        [&] { INPUTBOUNDS::requireOrder(c.rt, unit, INPUTBOUNDS::ClimateTemperatureOrder, values); });
    EXPECT_EQ(status, *k.message ? FIO::EXIT_FATAL : 0);
    if (*k.message) {
      EXPECT_NE(c.text().find(k.message), std::string::npos) << c.text();
    }
  }
}

// ---------------------------------------------------------------------------
// The documentation

/// The section of docs/input-files.md that describes each file.
const std::map<std::string_view, std::string_view> Sections = {
    {"initfile.txt", "## Run configuration"},
    {"SITE.soil", "## Site and soil file"},
    {"SITE.depN", "## Deposition table"},
    {"SITE.climN", "## Climate file"},
    {"SITE.sceN", "## Management scenario"},
    {"SITE.hyd", "## Hydrology file"},
    {"SITE_soil.init", "## Initial-state files"},
    {"SITE_veg.init", "## Initial-state files"},
    {"SITE_som.init", "## Initial-state files"},
    {"SITE_grw.init", "## Initial-state files"},
    {"SITE.cal", "## Calibration targets and the stored base saturation"},
    {"SITE.bs", "## Calibration targets and the stored base saturation"},
    {"mineraldata_140514.txt", "## Mineral data table"},
    {"VEG.veg", "## Vegetation parameter file"},
    {"sitefile.site", "## Initial stand file"},
    {"nutrients.txt", "## Nutrient table"},
    {"the plant-group file", "## Plant-group file"},
    {"morvat", "## Decomposition tables"},
};

// Only a table whose header row equals this text exactly, after its leading blanks are removed, is
// read as a table of bounds.
constexpr std::string_view BoundsHeading = "| place | values | unit | bound | why |";

/// The rows of the tables of bounds in the section that begins with `heading`.
std::vector<std::string> boundRows(const std::string& docs, std::string_view heading) {
  // Newlines are required on both sides of the heading, so it matches only as a whole line and
  // never as the start of a longer heading.
  const std::size_t from = docs.find(std::string("\n").append(heading).append("\n"));
  EXPECT_NE(from, std::string::npos) << heading;
  // The section ends at the next "\n## " or at the end of the file. A "### " subheading does not
  // match, so the tables under subheadings stay in the section. The search starts at from + 1 so
  // that the section's own newline is not taken as its end.
  const std::size_t to = std::min(docs.find("\n## ", from + 1), docs.size());
  std::istringstream section(docs.substr(from, to - from));
  std::vector<std::string> rows;
  bool inTable = false;
  for (std::string line; std::getline(section, line);) {
    // An all-blank line has no non-blank character; the min then equals the line's size and the
    // whole line is erased.
    line.erase(0, std::min(line.find_first_not_of(' '), line.size()));  // a table inside a list item
    if (line == BoundsHeading) {
      inTable = true;
      // This skips the separator row under the header, so it is never taken as a row.
      std::getline(section, line);  // |---|---|...
    } else if (inTable && line.rfind("| ", 0) == 0) {
      rows.push_back(line);
    } else {
      inTable = false;
    }
  }
  return rows;
}

// The check runs both ways: every entry of the table must be a row in its file's section, and
// every row in a section must be an entry.
TEST(InputBoundsDocs, EveryEntryStandsInTheSectionOfItsFileAndEveryRowIsAnEntry) {
  const std::string docs = testsupport::readFile(QUILDER_SOURCE_DIR "/docs/input-files.md");
  std::map<std::string_view, std::set<std::string>> entries;  // by section
  // Every heading is inserted even if no bound names its file, so a section that documents rows no
  // entry has still fails the reverse check.
  for (const auto& [file, heading] : Sections) entries[heading];
  for (const INPUTBOUNDS::Bound& b : Table) {
    // ASSERT stops the test at the first file with no section in the map, before .at could throw.
    ASSERT_TRUE(Sections.count(b.file)) << b.file;
    // row renders an entry as its documentation row; the set merges entries whose rows are
    // identical.
    entries[Sections.at(b.file)].insert(INPUTBOUNDS::row(b));
  }
  for (const auto& [heading, rowsOfTable] : entries) {
    SCOPED_TRACE(heading);
    const std::vector<std::string> rows = boundRows(docs, heading);
    for (const std::string& r : rowsOfTable)
      EXPECT_NE(std::find(rows.begin(), rows.end(), r), rows.end()) << "not in the documentation:\n" << r;
    for (const std::string& r : rows) EXPECT_TRUE(rowsOfTable.count(r)) << "not in the table of bounds:\n" << r;
  }
}

// ---------------------------------------------------------------------------
// The shortened demo

/// The shortened demo in `dir` with value `v` (from 0) of line `line` (from
/// 1) of each file replaced, and the program run in it.
struct Edit {
  // This is the file's name within the site directory.
  const char* file;
  // The line counts from 1, and runEdited passes line - 1 to setValue.
  std::size_t line;
  // The value counts from 0 along the line.
  std::size_t v;
  const char* value;
};

// The site is made afresh in dir, and then the edits are applied in order, so several edits of one
// line each change their own value before the program runs.
testsupport::RunResult runEdited(const fs::path& dir, const std::vector<Edit>& edits) {
  shortdemo::makeSite(dir);
  for (const Edit& e : edits) testsupport::setValue(dir / shortdemo::Site / e.file, e.line - 1, e.v, e.value);
  return testsupport::runQuilder(dir);
}

// Each case below runs in a subdirectory of the fixture's directory.
class InputBoundsDemo : public testsupport::TempDirTest {};

TEST_F(InputBoundsDemo, AValueInAnotherUnitStopsAtItsLineBeforeTheFirstMonth) {
  const struct {
    const char* what;
    std::vector<Edit> edits;
    const char* message;  ///< after " Error in file data\sites\Skogaby"
  } cases[] = {
      {"root distribution in percent",
       {{"Skogaby.hyd", 7, 5, "45"}, {"Skogaby.hyd", 8, 5, "30"}, {"Skogaby.hyd", 9, 5, "17"},
        {"Skogaby.hyd", 10, 5, "8"}},
       "/Skogaby.hyd, line 7:\n the root distribution of layer 1 is 45: a share lies from 0 to 1 (30 % is 0.30)\n"},
      {"water contents in percent",
       {{"Skogaby.hyd", 8, 1, "25"}, {"Skogaby.hyd", 8, 2, "7"}, {"Skogaby.hyd", 8, 3, "14"},
        {"Skogaby.hyd", 8, 4, "45"}},
       "/Skogaby.hyd, line 8:\n the field capacity of layer 2 is 25:\n a water content lies from 0 to 1 m3/m3"
       " (30 % is 0.30)\n"},
      {"aluminium solubility as its log10", {{"Skogaby_soil.init", 4, 4, "8.0"}},
       "\\Skogaby_soil.init, line 4:\n alSolubility of layer 1 is 8.0:\n an Al solubility is not below 1000"
       " (the constant, not its log10: 8.0 is 1e8)\n"},
      {"CO2 partial pressure as a multiple of the air's", {{"Skogaby_soil.init", 4, 3, "5"}},
       "\\Skogaby_soil.init, line 4:\n pCO2 of layer 1 is 5:\n a pCO2 lies from 0 to 1 atm (5 times the air's,"
       " or 2000 ppm, is 0.002 atm)\n"},
      {"CO2 partial pressure in ppm", {{"Skogaby_soil.init", 15, 3, "4000"}},
       "\\Skogaby_soil.init, line 15:\n pCO2 of layer 2 is 4000:\n"},
      {"SO4 in ueq/l", {{"Skogaby_soil.init", 8, 0, "80"}},
       "\\Skogaby_soil.init, line 8:\n SO4 of layer 1 is 80:\n a concentration lies from 0 to 1 mol/l"
       " (ueq/l or mg/l? 1 umol/l is 1e-6)\n"},
      {"exchange capacity in cmol/kg", {{"Skogaby_soil.init", 3, 0, "9.0"}},
       "\\Skogaby_soil.init, line 3:\n cec of layer 1 is 9.0:\n a CEC lies from 0 to 0.01 keq/kg (cmol/kg? 9"
       " cmol/kg is 9e-5 keq/kg)\n"},
      {"base saturation in percent", {{"Skogaby_soil.init", 9, 0, "8.0"}},
       "\\Skogaby_soil.init, line 9:\n EBc of layer 1 is 8.0: it must lie above 0 and below 1 (40 % is 0.40)\n"},
      {"soil temperature in K", {{"Skogaby_soil.init", 37, 1, "279.15"}},
       "\\Skogaby_soil.init, line 37:\n soilTemp of layer 4 is 279.15:\n"},
      {"an exchangeable fraction in percent", {{"Skogaby_soil.init", 20, 5, "93"}},
       "\\Skogaby_soil.init, line 20:\n EAl of layer 2 is 93: an exchangeable fraction lies from 0 to 1"
       " (30 % is 0.30)\n"},
      {"a layer thickness in mm", {{"Skogaby.soil", 18, 0, "300"}},
       "\\Skogaby.soil, line 18:\n the thickness of layer 4 is 300:\n a layer thickness lies from 0.001 to 100 m"
       " (mm? 300 mm is 0.30 m)\n"},
      {"a water content of the site file in percent, which the initial-state soil file replaces",
       {{"Skogaby.soil", 9, 1, "30"}},
       "\\Skogaby.soil, line 9:\n the water content of layer 1 is 30:\n a water content lies from 0 to 1 m3/m3"
       " (30 % is 0.30)\n"},
      {"a bulk density in g/cm3", {{"Skogaby.soil", 9, 2, "0.9"}},
       "\\Skogaby.soil, line 9:\n the bulk density of layer 1 is 0.9:\n"},
      {"a mineral content in g/kg", {{"Skogaby.soil", 19, 0, "140"}},
       "\\Skogaby.soil, line 19:\n the K-feldspar content of layer 4 is 140:\n"},
      {"a harvest intensity in percent", {{"Skogaby.sce2", 5, 1, "30"}},
       "\\Skogaby.sce2, line 5:\n the harvest intensity is 30:\n a harvest intensity lies from 0 to 1, or is -1 or 99"
       " (30 % is 0.30)\n"},
      {"a share of the wood taken off in percent", {{"Skogaby.sce2", 5, 2, "90"}},
       "\\Skogaby.sce2, line 5:\n the share of the wood taken off is 90: a share lies from 0 to 1 (30 % is 0.30)\n"},
      {"a negative deposition", {{"Skogaby.dep1", 143, 3, "-3"}},
       "\\Skogaby.dep1, line 143:\n the NO3 deposition is -3: a deposition lies from 0 to 5000 meq/m2/yr\n"},
      {"temperature columns in another order", {{"Skogaby.clim1", 3, 2, "-4.5"}, {"Skogaby.clim1", 3, 3, "-1.5"}},
       "\\Skogaby.clim1, line 3:\n the minimum temperature is -1.5, above the mean temperature -4.5:\n in a record"
       " Tmin <= Tave <= Tmax (columns in another order?)\n"},
  };
  // Numbering the cases gives each its own directory, case1, case2 and so on, so no edit carries
  // into the next case.
  int number = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const testsupport::RunResult r = runEdited(dir() / ("case" + std::to_string(++number)), k.edits);
    EXPECT_EQ(r.status, FIO::EXIT_FATAL) << r.output;
    // Each case's text begins with its own separator before the file name: "/" for the hydrology
    // file, "\\" for the rest.
    EXPECT_NE(r.output.find(std::string(" Error in file data\\sites\\Skogaby") + k.message), std::string::npos)
        << r.output;
    // "Skogaby     2090" is the start of the progress line for year 2090. Its absence shows the
    // run stopped while reading, before any month was computed.
    EXPECT_EQ(r.output.find("Skogaby     2090"), std::string::npos) << "a month ran:\n" << r.output;
  }
}

// Edge values must run to status 0 and leave no NaN or Inf in any result file.
TEST_F(InputBoundsDemo, SoundEdgeValuesStillRun) {
  const struct {
    const char* what;
    std::vector<Edit> edits;
  } cases[] = {
      {"a root distribution of exactly 1 and ones of 0",
       {{"Skogaby.hyd", 7, 5, "1"}, {"Skogaby.hyd", 8, 5, "0"}, {"Skogaby.hyd", 9, 5, "0"}, {"Skogaby.hyd", 10, 5, "0"}}},
      {"a largest water content of exactly 1", {{"Skogaby.hyd", 7, 4, "1.0"}}},
      {"a soil temperature of -90 and one of 60", {{"Skogaby_soil.init", 4, 1, "-90"}, {"Skogaby_soil.init", 15, 1, "60"}}},
      {"a CO2 partial pressure of 1 atm", {{"Skogaby_soil.init", 4, 3, "1"}}},
      {"an aluminium solubility of 1e3", {{"Skogaby_soil.init", 4, 4, "1e3"}}},
      {"an exchange capacity of 0.01 keq/kg", {{"Skogaby_soil.init", 3, 0, "0.01"}}},
      {"an exchangeable Al fraction of exactly 1", {{"Skogaby_soil.init", 9, 5, "1"}}},
      {"an SO4 of 1 mol/l and an ANC of -1 eq/l", {{"Skogaby_soil.init", 8, 0, "1"}, {"Skogaby_soil.init", 8, 5, "-1"}}},
      {"a mineral content of 100 % and of 0 %",
       {{"Skogaby.soil", 10, 0, "100"}, {"Skogaby.soil", 10, 1, "0"}, {"Skogaby.soil", 10, 2, "0"},
        {"Skogaby.soil", 10, 3, "0"}}},
      // The initial-state soil file gives these anew: a run never uses the
      // site file's, and values at the edges of their bounds run.
      {"the replaced values of a site file layer at the edges of their bounds",
       {{"Skogaby.soil", 9, 1, "1"}, {"Skogaby.soil", 9, 4, "2500"}, {"Skogaby.soil", 9, 9, "0"},
        {"Skogaby.soil", 9, 10, "20"}, {"Skogaby.soil", 9, 11, "0.01"}, {"Skogaby.soil", 9, 12, "0"}}},
      {"a bulk density of 3 kg/m3", {{"Skogaby.soil", 9, 2, "3"}}},
      {"a clear-cut, every share 1", {{"Skogaby.sce2", 5, 1, "1"}, {"Skogaby.sce2", 5, 2, "1"},
                                      {"Skogaby.sce2", 5, 3, "1"}, {"Skogaby.sce2", 5, 4, "1"}}},
      {"the harvest intensity code -1", {{"Skogaby.sce2", 5, 1, "-1"}}},
      {"the harvest intensity code 99", {{"Skogaby.sce2", 5, 1, "99"}}},
      {"a deposition of 0", {{"Skogaby.dep1", 143, 1, "0"}, {"Skogaby.dep1", 143, 3, "0.0"}}},
      {"equal temperatures", {{"Skogaby.clim1", 3, 2, "1.5"}, {"Skogaby.clim1", 3, 3, "1.5"}}},
  };
  int number = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const fs::path work = dir() / ("case" + std::to_string(++number));
    const testsupport::RunResult r = runEdited(work, k.edits);
    EXPECT_EQ(r.status, 0) << r.output;
    // Every file in the results directory is scanned as text, so the substrings "NaN" and "Inf"
    // anywhere count as failures.
    for (const auto& e : fs::directory_iterator(work / shortdemo::Site / "results")) {
      const std::string text = testsupport::readFile(e.path());
      EXPECT_EQ(text.find("NaN"), std::string::npos) << e.path();
      EXPECT_EQ(text.find("Inf"), std::string::npos) << e.path();
    }
  }
}

// ---------------------------------------------------------------------------
// Every number declared

// Every number that a reader takes from an input file goes through an entry
// of the table (or is passed over on purpose): the shortened demo with every
// scenario file and calibration on reads every input file of a site, the
// stored base saturation included, and each file closed names its numbers
// that no entry declared.
class InputDeclarations : public testsupport::TempDirTest {};

TEST_F(InputDeclarations, EveryNumberThatTheReadersTakeIsDeclared) {
  shortdemo::makeSite(dir(), true);
  shortdemo::shiftYears(dir() / shortdemo::Site / "Skogaby.sce1");
  const fs::path init = dir() / "data/common/initfile.txt";
  // replaceIn matches the whole quoted text, blanks included. These three edits turn on both
  // deposition files, both management files and the calibration fit.
  shortdemo::replaceIn(init, "1      ! deposition", "1 2    ! deposition");
  shortdemo::replaceIn(init, "2      ! management", "1 2    ! management");
  shortdemo::replaceIn(init, "F            ! T or F: T fits", "T            ! T or F: T fits");
  std::vector<std::string> undeclared;
  {
    ScriptedConsole c;
    // The readers append to this vector through the pointer, so the vector is declared outside the
    // block that it must outlive.
    c.rt.undeclaredNumbers = &undeclared;
    auto m = std::make_unique<MainState>();
    ASSERT_EQ(testsupport::status([&] { MAIN(c.rt, *m); }), 0) << c.text();
    // Each closed file reports its undeclared numbers, so every unit is closed before the vector
    // is read.
    c.rt.closeAll();
  }
  std::string list;
  // The names are joined one per line for the failure message.
  for (const std::string& u : undeclared) list.append(u).append("\n");
  EXPECT_TRUE(undeclared.empty()) << list;
}

}  // namespace
