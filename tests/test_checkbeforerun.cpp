// The check before the first month: every input file that the site runs and
// scenario combinations of the run configuration read is read and checked
// before the first calibration and month, so that a slip in a file of a later
// combination or site run stops the program with the message of its reader
// before any result file or calibrated base saturation file exists, and a
// sound run goes on as without the check. Also: empty lines at the end of the
// input files, and the stops that name the file with the slip.
//
// The runs use the shortened demo (2090 to 2100) and run in-process: a stop
// ends MAIN with FIO::ProgramEnd.
#include <filesystem>
#include <memory>
#include <regex>
#include <string>

#include "DemoSupport.h"
#include "MAIN.h"
#include "ShortDemo.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::editFile;
using testsupport::readFile;
using testsupport::ScriptedConsole;

const fs::path Site = "data/sites/Skogaby";
const fs::path Config = "data/common/initfile.txt";

/// The shortened demo in the working folder with every scenario file, its
/// years moved into the run, and the scenario lines `deposition` and
/// `management`; calibration switched on where `calibrate`.
void shortDemo(const std::string& deposition, const std::string& management, bool calibrate) {
  shortdemo::makeSite(".", true);
  shortdemo::shiftYears(Site / "Skogaby.sce1");
  editFile(Config, "1      ! deposition", deposition + "    ! deposition");
  editFile(Config, "2      ! management", management + "    ! management");
  if (calibrate) editFile(Config, "F            ! T or F: T fits", "T            ! T or F: T fits");
}

/// The run of the program on the files of the working folder: its exit
/// status (0 after its normal end) and console.
struct MainRun {
  int status;
  std::string console;
};
MainRun runMain() {
  const testsupport::InProcessRun r = testsupport::runInProcess(fs::current_path());
  return {r.status, r.console};
}

/// The files that a run writes into the site folders: result files and the
/// calibrated base saturation file (the results folders' README excepted).
std::vector<fs::path> writtenFiles() {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator("data/sites"))
    if (e.is_regular_file() && e.path().filename() != "README.txt" &&
        (e.path().parent_path().filename() == "results" || e.path().extension() == ".bs"))
      files.push_back(e.path());
  return files;
}

/// Occurrences of `what` in `text`.
std::size_t count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

class CheckBeforeRun : public testsupport::TempDirTest {};

// Two deposition and two management scenarios with calibration on: the run
// reads the second deposition table last, at its third combination (121),
// after the calibration of the first. The slip there stops the program
// before the calibration; the console shows the set-up of that combination
// from its start, then the stop.
TEST_F(CheckBeforeRun, ASlipInTheLastFileOfTheCombinationsStopsBeforeAnyResult) {
  shortDemo("1 2", "1 2", true);
  std::string dep2 = readFile(Site / "Skogaby.dep2");
  const std::size_t headingEnd = dep2.find('\n');
  dep2.replace(0, headingEnd, std::regex_replace(dep2.substr(0, headingEnd), std::regex("\t"), " "));
  testsupport::writeFile(Site / "Skogaby.dep2", dep2);

  const MainRun r = runMain();
  EXPECT_EQ(r.status, FIO::EXIT_FATAL);
  EXPECT_EQ(writtenFiles(), std::vector<fs::path>{});
  EXPECT_NE(r.console.find(" Error in file data\\sites\\Skogaby\\Skogaby.dep2, line 1:\n"
                           " the heading's names are separated by blanks: they are separated by tabs\n"
                           " Press return to quit\n"),
            std::string::npos)
      << r.console;
  EXPECT_EQ(count(r.console, "=data\\sites\\Skogaby\\Skogaby.soil\n"), 1u) << r.console;
  EXPECT_EQ(r.console.find("calling stepthroughquilder"), std::string::npos);
  EXPECT_EQ(r.console.find("Site: Skogaby"), std::string::npos);
}

// Two site lines, the slip in the second site's files: the first site run
// writes nothing before the stop.
TEST_F(CheckBeforeRun, ASlipInTheSecondSitesFilesStopsBeforeTheFirstSiteRuns) {
  shortDemo("1", "2", false);
  const fs::path second = "data/sites/Second";
  fs::copy(Site, second, fs::copy_options::recursive);
  std::vector<fs::path> named;
  for (const auto& e : fs::directory_iterator(second))
    if (e.path().filename().string().starts_with("Skogaby")) named.push_back(e.path());
  for (const fs::path& f : named) fs::rename(f, second / ("Second" + f.filename().string().substr(7)));
  editFile(Config, "1            ! site lines", "2            ! site lines");
  testsupport::writeFile(Config, readFile(Config) + "Second  spruce  groundveg_south.txt\n");
  editFile(second / "Second.soil", "\n0.10 0.30 900", "\n10 0.30 900");

  const MainRun r = runMain();
  EXPECT_EQ(r.status, FIO::EXIT_FATAL);
  EXPECT_EQ(writtenFiles(), std::vector<fs::path>{});
  EXPECT_NE(r.console.find(" Hydrology file data\\sites\\Second/Second.hyd:\n"
                           " layer 1 lies below the temperature lag depth\n"
                           " mid-depth 5, TempLagDepth 4\n"),
            std::string::npos)
      << r.console;
  EXPECT_EQ(count(r.console, "=data\\sites\\Skogaby\\Skogaby.soil\n"), 0u) << r.console;
}

// A sound check leaves the console and the units as they were: the run's
// console and its unit numbers are those of a run without it.
TEST_F(CheckBeforeRun, ASoundCheckLeavesNoTrace) {
  shortDemo("1 2", "1 2", true);
  ScriptedConsole c;
  auto m = std::make_unique<MainState>();
  ROUTINES::INITIALISE(c.rt, m->routines, m->site.general);
  const std::string startUp = c.text();
  checkInputFiles(c.rt, *m);
  EXPECT_EQ(c.text(), startUp);
  EXPECT_TRUE(c.rt.units.empty());
  EXPECT_EQ(writtenFiles(), std::vector<fs::path>{});
}

/// Every input file of the site folder with empty lines and lines of
/// blanks and tabs after its last line.
void blankLinesAfterEveryInputFile() {
  for (const fs::path& f : shortdemo::inputFiles("."))
    testsupport::writeFile(f, readFile(f) + "\n   \n\t \n\n");
}

/// The console without its clock.
std::string withoutClock(const std::string& console) {
  return std::regex_replace(console, std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "hh:mm:ss");
}

// Empty lines and lines of blanks at the end of every input file read as
// the end of the file: the same results, stored base saturation and console
// as without them. The first runs calibrate (the targets file), the second
// read the stored base saturation back.
TEST_F(CheckBeforeRun, EmptyLinesAtTheEndOfEveryInputFileGiveTheSameResults) {
  for (const char* folder : {"plain", "blanks"}) {
    fs::create_directory(folder);
    fs::current_path(folder);
    shortDemo("1", "1 2", true);
    if (std::string(folder) == "blanks") blankLinesAfterEveryInputFile();
    const MainRun calibrating = runMain();
    ASSERT_EQ(calibrating.status, 0) << calibrating.console;
    fs::copy_file(Site / "Skogaby.bs", "calibrated.bs");
    editFile(Config, "T            ! T or F: T fits", "F            ! T or F: T fits");
    if (std::string(folder) == "blanks")
      testsupport::writeFile(Site / "Skogaby.bs", readFile(Site / "Skogaby.bs") + "\n \n");
    const MainRun stored = runMain();
    ASSERT_EQ(stored.status, 0) << stored.console;
    testsupport::writeFile("console.txt", withoutClock(calibrating.console + stored.console));
    fs::current_path("..");
  }
  fs::current_path("plain");
  const std::vector<fs::path> written = writtenFiles();
  fs::current_path("..");
  ASSERT_FALSE(written.empty());
  for (const fs::path& f : written) {
    SCOPED_TRACE(f.string());
    if (f.extension() != ".bs") {
      EXPECT_EQ(readFile("blanks" / f), readFile("plain" / f));
    }
  }
  for (const char* f : {"calibrated.bs", "console.txt"})
    EXPECT_EQ(readFile(fs::path("blanks") / f), readFile(fs::path("plain") / f)) << f;
}

// The stops (and the warning) that name the file with the slip, each with
// its file and line, in the set-up of the shortened demo.
TEST_F(CheckBeforeRun, SlipsAreNamedInTheirOwnFile) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    int status;
    const char* message;
  } cases[] = {
      // A thickness in cm puts the layer below the temperature lag depth.
      {"a thickness in cm", "\n0.10 0.30 900", "\n8 0.30 900", FIO::EXIT_FATAL,
       " mid-depth 4, TempLagDepth 4\n"
       " The layer thicknesses in m of data\\sites\\Skogaby\\Skogaby.soil put it there:\n"
       " layer 1, line 9: 8\n"
       " In cm or mm? 8 cm is 0.08 m\n"
       " Or raise TempLagDepth (line 4 of data\\sites\\Skogaby/Skogaby.hyd: 4.0) above 4\n"
       " Press return to quit\n"},
      // So does a real 10 m layer under a lag depth of 4 m: the value to raise.
      {"a 10 m layer", "\n0.10 0.30 900", "\n10 0.30 900", FIO::EXIT_FATAL,
       " layer 1, line 9: 10\n In cm or mm? 10 cm is 0.1 m\n"
       " Or raise TempLagDepth (line 4 of data\\sites\\Skogaby/Skogaby.hyd: 4.0) above 5\n"},
      // The thicknesses above a layer put it there as well.
      {"a deeper layer", "\n0.20 0.22 1400", "\n8 0.22 1400", FIO::EXIT_FATAL,
       " layer 3 lies below the temperature lag depth\n"},
      {"the thicknesses down to it", "\n0.20 0.22 1400", "\n8 0.22 1400", FIO::EXIT_FATAL,
       " layer 1, line 9: 0.10\n layer 2, line 12: 0.20\n layer 3, line 15: 8\n In cm or mm? 8 cm is 0.08 m\n"},
      // A start-year typo: the deposition table has no row for it.
      {"a start-year typo", "4 2090 2100", "4 1690 2100", 0,
       " Could not find   1690.00000000000      in the file\n data\\sites\\Skogaby\\Skogaby.dep1\n"
       " The start year is 1690 in data\\sites\\Skogaby\\Skogaby.soil, line 3\n"},
  };
  shortdemo::makeSite(".");
  const std::string soil = readFile(Site / "Skogaby.soil");
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    testsupport::writeFile(Site / "Skogaby.soil", soil);
    editFile(Site / "Skogaby.soil", k.from, k.to);
    ScriptedConsole c;
    EXPECT_EQ(testsupport::status([&] { testsupport::demoCombination(c.rt, false, 1, 1, 2); }), k.status);
    EXPECT_NE(c.text().find(k.message), std::string::npos) << c.text();
  }
}

}  // namespace
