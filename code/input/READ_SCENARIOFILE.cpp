#include "READ_SCENARIOFILE.h"

#include <array>
#include <cmath>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"

namespace {

constexpr std::size_t LabelLength = 30;  ///< scratch text for the words that are read and dropped
constexpr double FolMassFloor = 100.0;   ///< foliage mass maximum kept after a harvest, g/m2

/// Array named by the allocation message of each pair, in the pair order
/// (the two flag arrays are made together under the name of the first).
constexpr std::array<std::string_view, 7> PairNames = {"HarvYear",     "HarvIntens", "WoodRemoveFr", "FolRemoveFr",
                                                       "SoilLossFrac", "rootharv",   "rootharv"};

/// Line 3, read last from `unit`: the window of observed climate runs from
/// its first year to its last (swapped years would ask the climate file for
/// a series longer than the run).
void checkWindow(FIO::Runtime& rt, int unit, const ManagementScenario& scen) {
  const double years[] = {static_cast<double>(scen.ClimDataFirstYear), static_cast<double>(scen.ClimDataLastYear)};
  INPUTBOUNDS::check(rt, unit, INPUTBOUNDS::ScenarioWindowLine, years);
  const INPUTBOUNDS::ReadValue order[] = {{INPUTBOUNDS::ScenarioWindowLine[0].what, 0, years[0]},
                                          {INPUTBOUNDS::ScenarioWindowLine[1].what, 1, years[1]}};
  INPUTBOUNDS::requireOrder(rt, unit, INPUTBOUNDS::ScenarioWindow, order);
}

/// Read `count` words as one list (continuing on the next line when the
/// line holds fewer) and drop them; the rest of the last line is passed over.
void skipWords(FIO::Runtime& rt, int unit, std::size_t count) {
  std::string word;
  const std::vector<FIO::ReadItem> items(count, FIO::TXT(word, LabelLength));
  FIO::readList(rt, unit, items, false);
}

/// Lines from the current position to the end of the file, each skipped by
/// a read without values; a blank line counts as well.
int countRows(FIO::Runtime& rt, int unit) {
  int n = 0;
  while (!FIO::endOfFile(rt, unit)) {
    ++n;
    FIO::READ(rt, unit);
  }
  return n;
}

/// Give every array and twin `n` elements of its default; a failed
/// allocation names the pair and ends the program at once.
void makeTable(FIO::Runtime& rt, ManagementScenario& scen, int n) {
  std::size_t pair = 0;
  forEachHarvestPair(scen, [&](auto& array, auto& twin) {
    try {
      array.assign(static_cast<std::size_t>(n), {});
      twin.assign(static_cast<std::size_t>(n), {});
    } catch (const std::bad_alloc&) {
      FIO::say(rt, {std::string("Can not allocate memory to ").append(PairNames[pair]).append(".")});
      FIO::stop(rt, FIO::EXIT_FATAL);
    }
    ++pair;
  });
}

/// The tree transfers look only at the first row still to come, and take
/// at most one event a year: a row before the run's first year, or one not
/// after the row before it, would never be taken and would hold back every
/// row after it. Rows after the run's last year hold back nothing.
void checkRowYear(FIO::Runtime& rt, int unit, const GeneralData& g, const ManagementScenario& scen, int i) {
  const std::size_t k = static_cast<std::size_t>(i);
  const int year = scen.HarvYear[k];
  const auto harvestYear = [&] { return "the harvest year " + INPUTCHECK::writtenValue(rt, unit, 0, year); };
  if (year < std::trunc(g.startYear))
    INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOf(rt, unit),
                                harvestYear() + " lies before the start year " + INPUTCHECK::shown(g.startYear),
                                "the run never reaches it");
  if (k == 0 || year > scen.HarvYear[k - 1] || year > g.endYear) return;
  INPUTCHECK::refuseOutOfOrder(rt, unit, static_cast<std::size_t>(INPUTCHECK::lastLine(rt, unit)), harvestYear(),
                               std::to_string(scen.HarvYear[k - 1]),
                               static_cast<std::size_t>(scen.harvestRowLines[k - 1]),
                               "the rows run in order of year, one a year");
}

/// The numbers of harvest row `i`, read last from `unit`, through their
/// entries: no empty cell, an intensity that is a share of the stand or one
/// of the two codes, and shares of what is harvested (in percent they stop
/// the run). A row after the run's last year is never taken: its values are
/// passed over unchecked.
void checkRowValues(FIO::Runtime& rt, int unit, const GeneralData& g, const ManagementScenario& scen, int i) {
  const std::size_t k = static_cast<std::size_t>(i);
  const double values[] = {static_cast<double>(scen.HarvYear[k]), scen.HarvIntens[k], scen.WoodRemoveFr[k],
                           scen.FolRemoveFr[k], scen.SoilLossFrac[k]};
  if (scen.HarvYear[k] > g.endYear)
    INPUTBOUNDS::passOver(rt, unit, std::size(values));
  else
    INPUTBOUNDS::check(rt, unit, INPUTBOUNDS::HarvestRow, values);
}

/// The rows after the run's last year, which the run reads and never takes,
/// each named once at the set-up with its file, line and year: a year
/// mistyped (2401 for 2041) would otherwise go unnoticed.
void nameRowsNeverTaken(FIO::Runtime& rt, int unit, const GeneralData& g, const ManagementScenario& scen) {
  bool first = true;
  for (std::size_t k = 0; k < scen.HarvYear.size(); ++k) {
    if (scen.HarvYear[k] <= g.endYear) continue;
    if (first) FIO::say(rt, {"Harvest rows after " + INPUTCHECK::shown(g.endYear) + ", which the run never takes:"});
    first = false;
    FIO::say(rt, {FIO::connectedName(rt, unit) + ", line " + std::to_string(scen.harvestRowLines[k]) +
                  ": the year " + std::to_string(scen.HarvYear[k])});
  }
}

/// Read the n harvest rows, one free-format read of six values each.
void readRows(FIO::Runtime& rt, int unit, const GeneralData& g, ManagementScenario& scen, int n) {
  for (int i = 0; i < n; ++i) {
    bool root = false;
    FIO::READ(rt, unit, scen.HarvYear[i], scen.HarvIntens[i], scen.WoodRemoveFr[i], scen.FolRemoveFr[i],
              scen.SoilLossFrac[i], root);
    scen.harvestRowLines[static_cast<std::size_t>(i)] = INPUTCHECK::lastLine(rt, unit);
    checkRowValues(rt, unit, g, scen, i);
    checkRowYear(rt, unit, g, scen, i);
    scen.rootharv[i] = root;
    scen.HarvAuxFlag[i] = false;
  }
  nameRowsNeverTaken(rt, unit, g, scen);
}

/// Release every array and twin: the scenario has no harvests.
void clearTable(ManagementScenario& scen) {
  forEachHarvestPair(scen, [](auto& array, auto& twin) {
    array.clear();
    twin.clear();
  });
  scen.harvestRowLines.clear();
}

}  // namespace

void SAVE_HARVEST_TWINS(ManagementScenario& scen) {
  forEachHarvestPair(scen, [](auto& array, auto& twin) { twin = array; });
}

void READ_SCENARIOFILE(FIO::Runtime& rt, int unit, bool skipHarvestTable, const GeneralData& general,
                       ManagementScenario& scen) {
  skipWords(rt, unit, 1);
  skipWords(rt, unit, 2);
  FIO::READ(rt, unit, scen.ClimDataFirstYear, scen.ClimDataLastYear);
  checkWindow(rt, unit, scen);
  scen.windowFile = FIO::connectedName(rt, unit);
  scen.windowLine = static_cast<int>(FIO::lastRead(rt, unit).firstLine);
  scen.FolMassMinHarv = FolMassFloor;
  skipWords(rt, unit, 4);
  if (skipHarvestTable) {
    FIO::close(rt, unit);
    return;
  }

  const int n = countRows(rt, unit);
  if (n >= 1) {
    for (int k = 0; k < n; ++k) FIO::backspace(rt, unit);
    scen.HarvestTableLoaded = true;
    makeTable(rt, scen, n);
    scen.harvestRowLines.assign(static_cast<std::size_t>(n), 0);
    readRows(rt, unit, general, scen, n);
    SAVE_HARVEST_TWINS(scen);
  } else {
    // A scenario without harvest rows has no harvests: an earlier scenario's
    // table (shifted by the runs since) must not stay in force.
    clearTable(scen);
    scen.HarvestTableLoaded = false;
  }
  FIO::close(rt, unit);
}
