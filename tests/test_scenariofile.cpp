// Management scenario file: the observed-climate window, the harvest table
// with its saved twins, the table of a scenario without harvests, and broken
// files.
#include <string>
#include <vector>

#include "MYOPENFILE.h"
#include "READ_SCENARIOFILE.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

const char* const Head =
    "Skogaby spruce stand, thinning scenario\n"
    "FirstYear LastYear\n"
    "1990 2005\n"
    "Year Intensity WoodRemoved FoliageRemoved SoilLoss RootHarvest\n";

class ScenarioFile : public testsupport::TempDirTest {
 protected:
  ScenarioFile() {
    general.startYear = 1950.0;
    general.endYear = 2100.0;
  }

  GeneralData general;  ///< the run's years, 1950 to 2100

  /// Write `text` as the scenario file of site s, open it as the run opens
  /// it and read it; returns the exit status (0 when the reader returned).
  int read(ScriptedConsole& c, const std::string& text, ManagementScenario& scen, bool skip = false) {
    writeFile("data/sites/s/s.sce1", text);
    try {
      int unit = -1;
      MYOPENFILE::OPENFILE(c.rt, unit, "data\\sites\\s\\s.sce1", "old", "read");
      READ_SCENARIOFILE(c.rt, unit, skip, general, scen);
      EXPECT_FALSE(FIO::isConnected(c.rt, unit)) << "the reader closes the file";
    } catch (const FIO::ProgramEnd& e) {
      return e.status;
    }
    return 0;
  }

  /// Every twin equal to its array.
  static void expectTwinsEqual(ManagementScenario& scen) {
    forEachHarvestPair(scen, [](const auto& array, const auto& twin) { EXPECT_EQ(array, twin); });
  }

  /// Move every array one place to the front, as a harvest event of a run does.
  static void shiftAsARunDoes(ManagementScenario& scen) {
    forEachHarvestPair(scen, [](auto& array, auto&) {
      for (std::size_t i = 0; i + 1 < array.size(); ++i) array[i] = array[i + 1];
      if (!array.empty()) array.back() = {};
    });
  }
};

TEST_F(ScenarioFile, ReadsWindowRowsInFileOrderAndTwins) {
  ScriptedConsole c;
  ManagementScenario scen;
  // A seventh value on one row, commas as separators; rows after the run's
  // last year, never taken, in any order among themselves and unchecked.
  const std::string text = std::string(Head) +
                           "1995, 0.25, 0.90, 0.00, 0.05, F, 7\n"
                           "2010 0.30 0.95 0.10 0.00 T\n"
                           "2030 -1.0 0 0 0 F\n"
                           "2150 99 0 0 0 F\n"
                           "2120 50 100 100 0 F\n";
  ASSERT_EQ(read(c, text, scen), 0) << c.text();
  EXPECT_EQ(scen.ClimDataFirstYear, 1990);
  EXPECT_EQ(scen.ClimDataLastYear, 2005);
  EXPECT_EQ(scen.FolMassMinHarv, 100.0);
  EXPECT_TRUE(scen.HarvestTableLoaded);
  EXPECT_EQ(scen.HarvYear, (std::vector<int>{1995, 2010, 2030, 2150, 2120}));
  EXPECT_EQ(scen.HarvIntens, (std::vector<double>{0.25, 0.30, -1.0, 99.0, 50.0}));
  EXPECT_EQ(scen.WoodRemoveFr, (std::vector<double>{0.90, 0.95, 0.0, 0.0, 100.0}));
  EXPECT_EQ(scen.FolRemoveFr, (std::vector<double>{0.0, 0.10, 0.0, 0.0, 100.0}));
  EXPECT_EQ(scen.SoilLossFrac, (std::vector<double>{0.05, 0.0, 0.0, 0.0, 0.0}));
  EXPECT_EQ(scen.rootharv, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(scen.HarvAuxFlag, (std::vector<bool>(5, false)));
  EXPECT_EQ(scen.harvestRowLines, (std::vector<int>{5, 6, 7, 8, 9}));
  expectTwinsEqual(scen);
}

// The tree transfers look only at the first row still to come and take at
// most one event a year: a row that could never be taken would hold back
// every row after it. Such a row stops the run at its line; rows after the
// run's last year (2100 here) hold back nothing. The run starts in 1950.
TEST_F(ScenarioFile, RowsTheRunCouldNeverTakeStop) {
  const struct {
    const char* what;
    std::string rows;
    const char* message;  ///< after " Error in file data\sites\s\s.sce1, "
  } cases[] = {
      {"a row before the start year", "1949 0.3 0.9 0 0 F\n1995 0.3 0.9 0 0 F\n",
       "line 5:\n the harvest year 1949 lies before the start year 1950: the run never reaches it\n"},
      {"rows out of year order", "2010 0.3 0.9 0 0 F\n1995 0.3 0.9 0 0 F\n",
       "line 6:\n the harvest year 1995 follows 2010 of line 5:\n the rows run in order of year, one a year\n"},
      {"two rows of one year", "1995 0.3 0.9 0 0 F\n1995 -1 0 0 0 F\n",
       "line 6:\n the harvest year 1995 follows 1995 of line 5:\n the rows run in order of year, one a year\n"},
      {"a row of the run after one after its last year", "2150 0.3 0.9 0 0 F\n2050 0.3 0.9 0 0 F\n",
       "line 6:\n the harvest year 2050 follows 2150 of line 5:\n the rows run in order of year, one a year\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedConsole c;
    ManagementScenario scen;
    EXPECT_EQ(read(c, std::string(Head) + k.rows, scen), FIO::EXIT_FATAL);
    EXPECT_NE(c.text().find(std::string(" Error in file data\\sites\\s\\s.sce1, ") + k.message), std::string::npos)
        << c.text();
  }
  // A row of the start year itself is taken.
  ScriptedConsole c;
  ManagementScenario scen;
  ASSERT_EQ(read(c, std::string(Head) + "1950 0.3 0.9 0 0 F\n", scen), 0) << c.text();
  EXPECT_EQ(scen.HarvYear, std::vector<int>{1950});
}

// The intensity and the shares of a row that the run takes, its last year's
// included, are shares (or the intensity's codes): one in percent stops the
// run at its row, the value as written.
TEST_F(ScenarioFile, AShareInPercentStopsAtItsRow) {
  const std::string percent = "a share lies from 0 to 1 (30 % is 0.30)\n";
  const struct {
    const char* what;
    const char* rows;
    std::string message;  ///< after " Error in file data\sites\s\s.sce1, "
  } cases[] = {
      {"an intensity in percent in the row of the last year", "1995 0.3 0.9 0 0 F\n2100 30 0.9 0 0 F\n",
       "line 6:\n the harvest intensity is 30:\n a harvest intensity lies from 0 to 1, or is -1 or 99 (30 % is"
       " 0.30)\n"},
      {"the share of the wood taken off in percent", "1995 0.3 90.0 0 0 F\n",
       "line 5:\n the share of the wood taken off is 90.0:\n " + percent},
      {"the share of the foliage taken off in percent", "1995 0.3 0.9 50.0 0 F\n",
       "line 5:\n the share of the foliage taken off is 50.0:\n " + percent},
      {"a soil loss in percent", "1995 0.3 0.9 0 5.0 F\n", "line 5:\n the soil loss share is 5.0: " + percent},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedConsole c;
    ManagementScenario scen;
    EXPECT_EQ(read(c, std::string(Head) + k.rows, scen), FIO::EXIT_FATAL);
    EXPECT_NE(c.text().find(" Error in file data\\sites\\s\\s.sce1, " + k.message), std::string::npos) << c.text();
  }
}

// The window's years in order, and a harvest row's numbers without an empty
// cell, which would read as no harvest; empty cells after the root-harvest
// switch are never read, and a window of one year is read.
TEST_F(ScenarioFile, ASwappedWindowAndAnEmptyCellStopAtTheirLine) {
  const struct {
    const char* what;
    std::string text;
    const char* message;  ///< after " Error in file data\sites\s\s.sce1, "; empty: read
  } cases[] = {
      {"the window's years swapped", "title\na b\n2005 1990\na b c d\n",
       "line 3:\n the first year of observed climate is 2005, above the last year 1990:\n in a window of observed"
       " climate first <= last (the two years swapped?)\n"},
      {"an empty intensity", std::string(Head) + "2041,,0.9,0,0,F\n",
       "line 5:\n 2041,,0.9: an empty value between two commas\n"},
      {"an empty soil loss share", std::string(Head) + "2041 0.3 0.9 0 , , F\n",
       "line 5:\n 0 , , F: an empty value between two commas\n"},
      {"a window of one year", "title\na b\n1990 1990\na b c d\n", ""},
      {"empty cells after the switch", std::string(Head) + "2041,0.3,0.9,0,0,F,,,\n", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedConsole c;
    ManagementScenario scen;
    EXPECT_EQ(read(c, k.text, scen), *k.message ? FIO::EXIT_FATAL : 0) << c.text();
    if (*k.message) {
      EXPECT_NE(c.text().find(std::string(" Error in file data\\sites\\s\\s.sce1, ") + k.message), std::string::npos)
          << c.text();
    }
  }
}

// Rows after the run's last year are read and never taken: the reader names
// each once, with its file, line and year, so that a mistyped year (2401
// for 2041) shows; a file without such rows adds nothing to the console.
TEST_F(ScenarioFile, RowsAfterTheRunAreNamedOnceWithTheirLineAndYear) {
  ScriptedConsole c;
  ManagementScenario scen;
  ASSERT_EQ(read(c, std::string(Head) + "2030 0.3 0.9 0 0 F\n2401 0.3 0.9 0 0 F\n2150 99 0 0 0 F\n", scen), 0)
      << c.text();
  const std::string named =
      " Harvest rows after 2100, which the run never takes:\n"
      " data\\sites\\s\\s.sce1, line 6: the year 2401\n"
      " data\\sites\\s\\s.sce1, line 7: the year 2150\n";
  const std::string out = c.text();
  ASSERT_NE(out.find(named), std::string::npos) << out;
  EXPECT_EQ(out.find("Harvest rows after", out.find(named) + named.size()), std::string::npos) << out;
  EXPECT_EQ(scen.HarvYear, (std::vector<int>{2030, 2401, 2150}));

  ScriptedConsole plain;
  ASSERT_EQ(read(plain, std::string(Head) + "2030 0.3 0.9 0 0 F\n2100 0.3 0.9 0 0 F\n", scen), 0);
  EXPECT_EQ(plain.text().find("Harvest rows"), std::string::npos) << plain.text();
}

// The climate file's messages name the file and the line of the window: a
// title in quotes may run on over two lines and move it to line 4.
TEST_F(ScenarioFile, TheWindowKeepsItsFileAndLine) {
  ScriptedConsole c;
  ManagementScenario scen;
  ASSERT_EQ(read(c, Head, scen), 0) << c.text();
  EXPECT_EQ(scen.windowFile, "data\\sites\\s\\s.sce1");
  EXPECT_EQ(scen.windowLine, 3);
  ASSERT_EQ(read(c, "'Skogaby spruce,\nthinning' scenario\nFirstYear LastYear\n1990 2005\na b c d\n", scen), 0)
      << c.text();
  EXPECT_EQ(scen.ClimDataFirstYear, 1990);
  EXPECT_EQ(scen.windowLine, 4);
}

TEST_F(ScenarioFile, LaterReadingReplacesTheTable) {
  ScriptedConsole c;
  ManagementScenario scen;
  ASSERT_EQ(read(c, std::string(Head) + "2000 0.2 1 0 0 F\n2010 0.2 1 0 0 F\n2020 0.2 1 0 0 F\n", scen), 0);
  shiftAsARunDoes(scen);
  ASSERT_EQ(read(c, std::string(Head) + "2040 0.5 0.8 0.2 0 T\n", scen), 0) << c.text();
  EXPECT_EQ(scen.HarvYear, std::vector<int>{2040});
  EXPECT_EQ(scen.HarvIntens, std::vector<double>{0.5});
  EXPECT_EQ(scen.rootharv, std::vector<bool>{true});
  expectTwinsEqual(scen);
  forEachHarvestPair(scen, [](const auto& array, const auto& twin) {
    EXPECT_EQ(array.size(), 1u);
    EXPECT_EQ(twin.size(), 1u);
  });
}

// A scenario without harvest rows must not keep the table of an earlier
// scenario: the runs of the earlier one left rows in it that could still
// come due (here the 2020 row after the 2000 event was shifted out).
TEST_F(ScenarioFile, NoRowsClearsAnEarlierTable) {
  ScriptedConsole c;
  ManagementScenario scen;
  ASSERT_EQ(read(c, std::string(Head) + "2000 0.2 1 0 0 F\n2020 0.2 1 0 0 T\n", scen), 0);
  shiftAsARunDoes(scen);
  ASSERT_EQ(scen.HarvYear, (std::vector<int>{2020, 0}));

  const std::string noRows =
      "Skogaby no harvests\n"
      "FirstYear LastYear\n"
      "1985 2000\n"
      "Year Intensity WoodRemoved FoliageRemoved\n";
  ASSERT_EQ(read(c, noRows, scen), 0) << c.text();
  EXPECT_FALSE(scen.HarvestTableLoaded);
  forEachHarvestPair(scen, [](const auto& array, const auto& twin) {
    EXPECT_TRUE(array.empty());
    EXPECT_TRUE(twin.empty());
  });
  EXPECT_EQ(scen.ClimDataFirstYear, 1985);
  EXPECT_EQ(scen.ClimDataLastYear, 2000);
  EXPECT_EQ(scen.FolMassMinHarv, 100.0);
}

// Empty lines and lines of blanks after the last row, as editors leave
// them, end the table: the table is the one without them, and a file with
// no rows keeps no harvests.
TEST_F(ScenarioFile, EmptyLinesAfterTheLastRowEndTheTable) {
  for (const std::string rows : {"", "2000 0.2 1 0 0 F\n2020 0.3 0.9 0 0 T\n"}) {
    ScriptedConsole c;
    ManagementScenario plain, blanks;
    ASSERT_EQ(read(c, std::string(Head) + rows, plain), 0) << c.text();
    ASSERT_EQ(read(c, std::string(Head) + rows + "\n   \n\t\n\n", blanks), 0) << c.text();
    EXPECT_EQ(blanks.HarvestTableLoaded, !rows.empty());
    EXPECT_EQ(blanks.HarvYear, plain.HarvYear);
    EXPECT_EQ(blanks.HarvIntens, plain.HarvIntens);
    EXPECT_EQ(blanks.rootharv, plain.rootharv);
    EXPECT_EQ(blanks.harvestRowLines, plain.harvestRowLines);
  }
}

TEST_F(ScenarioFile, FirstReadingWithoutRows) {
  ScriptedConsole c;
  ManagementScenario scen;
  ASSERT_EQ(read(c, Head, scen), 0) << c.text();
  EXPECT_FALSE(scen.HarvestTableLoaded);
  EXPECT_TRUE(scen.HarvYear.empty());
  EXPECT_EQ(scen.ClimDataFirstYear, 1990);
}

TEST_F(ScenarioFile, SkipSwitchReadsOnlyTheWindow) {
  ScriptedConsole c;
  ManagementScenario scen;
  ASSERT_EQ(read(c, std::string(Head) + "2000 0.2 1 0 0 F\n", scen), 0);
  ASSERT_EQ(read(c, "t\na b\n1970 1980\na b c d\n2050 0.4 1 0 0 T\n2060 0.4 1 0 0 T\n", scen, true), 0);
  EXPECT_EQ(scen.ClimDataFirstYear, 1970);
  EXPECT_EQ(scen.ClimDataLastYear, 1980);
  EXPECT_TRUE(scen.HarvestTableLoaded);
  EXPECT_EQ(scen.HarvYear, std::vector<int>{2000});
  EXPECT_EQ(scen.SavedHarvYear, std::vector<int>{2000});
}

TEST_F(ScenarioFile, SaveTwinsMakesThemAgainFromTheArrays) {
  ScriptedConsole c;
  ManagementScenario scen;
  ASSERT_EQ(read(c, std::string(Head) + "2000 0.2 0.9 0.1 0 T\n2020 0.3 0.8 0 0 F\n", scen), 0);
  scen.HarvYear = {2050};
  SAVE_HARVEST_TWINS(scen);
  EXPECT_EQ(scen.SavedHarvYear, std::vector<int>{2050});
  EXPECT_EQ(scen.SavedHarvIntens, (std::vector<double>{0.2, 0.3}));
}

TEST_F(ScenarioFile, BrokenFilesEndTheRunWithTheReadError) {
  const std::string row = "2000 0.2 1 0 0 F\n";
  struct Case {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty file", "", "Unexpected end of file data\\sites\\s\\s.sce1"},
      {"line 3 missing", "title\nFirstYear LastYear\n", "Unexpected end of file"},
      {"window year not an integer", "title\na b\n1990.5 2005\na b c d\n", "\"1990.5\" is not an integer"},
      {"flag not logical", std::string(Head) + "2000 0.2 1 0 0 X\n", "\"X\" is not a logical value"},
      {"harvest year not an integer", std::string(Head) + "2000.5 0.2 1 0 0 F\n", "is not an integer"},
      {"row split over two lines", std::string(Head) + "2000 0.2 1\n0 0 F\n", "Unexpected end of file"},
      {"last row short", std::string(Head) + row + "2010 0.2 1 0\n", "Unexpected end of file"},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    ManagementScenario scen;
    EXPECT_EQ(read(c, k.text, scen), FIO::EXIT_READ_FAILED) << k.what;
    EXPECT_NE(c.text().find(k.message), std::string::npos) << k.what << ": " << c.text();
  }
}

TEST_F(ScenarioFile, MissingFileIsReportedByTheOpening) {
  ScriptedConsole c;
  int unit = -1;
  try {
    MYOPENFILE::OPENFILE(c.rt, unit, "data\\sites\\s\\s.sce7", "old", "read");
    FAIL() << "the opening returned";
  } catch (const FIO::ProgramEnd& e) {
    EXPECT_NE(e.status, 0);
  }
  EXPECT_NE(c.text().find("s.sce7"), std::string::npos) << c.text();
}

}  // namespace
