// Start-up: the banner, the run configuration with its switches, site runs
// and scenario lists, the operating-system word, and the program end to end.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>

#include "ROUTINES.h"
#include "TestSupport.h"

using testsupport::runQuilder;
using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

// The start-up output opens with these five lines, the blank ones with their leading space; the
// tests below compare whole outputs or their start against it byte for byte.
const char* const Banner =
    " \n"
    " ------------------------------------------\n"
    "     Quilder-Tosk, ver 2006-12-01\n"
    " ------------------------------------------\n"
    " \n";

/// A run configuration with the given operating-system line, scenario lines
/// and site lines.
std::string config(const std::string& os, const std::string (&scen)[3], int nSites, const std::string& siteLines) {
  return "title\nlabel\n" + os + "\nlabel\nT\nlabel\nF\nlabel\n" + std::to_string(nSites) + "\nlabel\n" + scen[0] +
         "\n" + scen[1] + "\n" + scen[2] + "\nlabel\nlabel\n" + siteLines;
}

// One digit per list, so the climate, deposition and management lists read as {1}, {2} and {3}.
const std::string plainScen[3] = {"1", "2", "3"};

// The configuration is written to data/common/initfile.txt relative to the working directory;
// INITIALISE reports that file as data\common\initfile.txt, so the path is the same across
// platforms.
class StartUp : public testsupport::TempDirTest {
 protected:
  /// Run the start-up on a configuration; returns the exit status (0 when it returned).
  int start(ScriptedConsole& c, const std::string& text, GeneralData& g, ROUTINES::State& st) {
    // The run configuration is written before each start-up, so a case never sees the text of the
    // one before.
    writeFile("data/common/initfile.txt", text);
    try {
      // INITIALISE stops the program by throwing FIO::ProgramEnd with its exit status; a plain
      // return maps to 0, so a stop with status 0 would look the same as a return.
      ROUTINES::INITIALISE(c.rt, st, g);
    } catch (const FIO::ProgramEnd& e) {
      return e.status;
    }
    return 0;
  }
};

// Case does not matter, and "winxp" counts as Windows. The result is a code and a path separator:
// 2 with '\\' for Windows, 3 with '/' for Unix and Linux, 1 with ':' for Mac, and 4 with '/' for
// Mac OS X. "Mac OS X" is recognised only when quoted or written as one word.
TEST_F(StartUp, OperatingSystemWords) {
  struct Case {
    const char* word;
    int code;
    char sep;
  } cases[] = {
      {"Windows", 2, '\\'}, {"WINDOWS", 2, '\\'}, {"windows", 2, '\\'}, {"winxp", 2, '\\'},
      {"linux", 3, '/'},    {"Unix", 3, '/'},      {"mac", 1, ':'},     {"macintosh", 1, ':'},
      {"mac os x", 1, ':'},  // unquoted: only the word "mac" is read
      {"'mac os x'", 4, '/'}, {"\"os x\"", 4, '/'}, {"'macos x'", 4, '/'}, {"macosx", 4, '/'},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    GeneralData g;
    ROUTINES::State st;
    // A site count of 0 needs no site lines, so the configuration ends after the two label lines.
    EXPECT_EQ(start(c, config(k.word, plainScen, 0, ""), g, st), 0) << k.word;
    EXPECT_EQ(c.rt.OSCode, k.code) << k.word;
    EXPECT_EQ(c.rt.PathSep, k.sep) << k.word;
  }
}

TEST_F(StartUp, UnknownOperatingSystemStopsWithItsMessage) {
  ScriptedConsole c;
  GeneralData g;
  ROUTINES::State st;
  // "win32" is not accepted even though "winxp" is. The stop prints the echo of the opened
  // configuration, the message and two prompts, and ends with EXIT_FATAL.
  EXPECT_EQ(start(c, config("win32", plainScen, 0, ""), g, st), FIO::EXIT_FATAL);
  EXPECT_EQ(c.text(), std::string(Banner) +
                          "          20 =data\\common\\initfile.txt\n"
                          " Not a recognized operating system. Mac, Windows, Unix or MacOSX is supported.\n"
                          " Press return to quit\n"
                          "Press Enter to continue\n");
}

// Each digit in the list's first 20 columns is one scenario. "!" ends the list, and any other
// character, commas and minus signs included, is skipped. Duplicates stay, so "3 3" gives two runs
// of scenario 3, and "10" gives scenarios 1 and 0.
TEST_F(StartUp, ScenarioLines) {
  struct Case {
    const char* line;
    std::vector<int> digits;
  } cases[] = {
      {"1 2 3 ! a comment 4", {1, 2, 3}},
      {"123", {1, 2, 3}},
      {"12, 4", {1, 2, 4}},
      {"3 3", {3, 3}},
      {"10", {1, 0}},
      {"!", {}},
      {"   ", {}},
      {"                    56", {}},  // digits beyond column 20 are never seen
      {"a1-2.x", {1, 2}},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    GeneralData g;
    ROUTINES::State st;
    // The deposition line is a plain "0", which shows that each list is read from its own line and
    // none takes the digits of a neighbour.
    const std::string scen[3] = {k.line, "0", k.line};
    ASSERT_EQ(start(c, config("linux", scen, 0, ""), g, st), 0) << k.line;
    EXPECT_EQ(st.scenarioLists.climateScenarios, k.digits) << k.line;
    EXPECT_EQ(st.scenarioLists.depositionScenarios, std::vector<int>{0});
    EXPECT_EQ(st.scenarioLists.managementScenarios, k.digits) << k.line;
  }
}

// A site line's first three words are the site, the vegetation and the ground-vegetation file.
// Quotes join words that contain spaces or commas, later words are ignored, and lines beyond the
// site count are never read.
TEST_F(StartUp, SettingsAndSiteRuns) {
  ScriptedConsole c;
  GeneralData g;
  // Reading the count replaces the old value, so the lists end up sized to 2 and not to 99.
  g.nSites = 99;  // whatever the record held is discarded
  ROUTINES::State st;
  const std::string sites = "S1 spruce groundveg.txt extra words\n'Site two' \"pine, old\" gv2.txt\nignored line\n";
  ASSERT_EQ(start(c, config("linux", plainScen, 2, sites), g, st), 0);
  EXPECT_TRUE(g.precipWeightedDeposition);
  EXPECT_FALSE(g.calibrate);
  EXPECT_EQ(g.nSites, 2);
  EXPECT_EQ(g.siteName, (std::vector<std::string>{"S1", "Site two"}));
  EXPECT_EQ(g.vegName, (std::vector<std::string>{"spruce", "pine, old"}));
  // The vegetation file is built as data\common\<name>.veg, with backslashes even under Linux, and
  // a quoted name keeps its comma and space.
  EXPECT_EQ(g.vegFile, (std::vector<std::string>{"data\\common\\spruce.veg", "data\\common\\pine, old.veg"}));
  EXPECT_EQ(g.groundVegFile, (std::vector<std::string>{"data\\common\\groundveg.txt", "data\\common\\gv2.txt"}));
  // regionClass gets one entry per site run, with no value given in the configuration.
  EXPECT_EQ(g.regionClass.size(), 2u);
  EXPECT_FALSE(FIO::isConnected(c.rt, st.InitFileUnit)) << "the run configuration is closed";
}

// A negative site count behaves like 0: the start-up returns normally and every per-site list
// stays empty.
TEST_F(StartUp, NoSiteRunsGiveEmptyLists) {
  for (int n : {0, -3}) {
    ScriptedConsole c;
    GeneralData g;
    ROUTINES::State st;
    ASSERT_EQ(start(c, config("linux", plainScen, n, ""), g, st), 0);
    EXPECT_TRUE(g.siteName.empty());
    EXPECT_TRUE(g.regionClass.empty());
  }
}

TEST_F(StartUp, ReadFailuresEndTheRunWithStatus2) {
  struct Case {
    std::string text;
    const char* message;
  } cases[] = {
      {config("linux", plainScen, 3, "S1 spruce gv\n"),
       " Unexpected end of file data\\common\\initfile.txt after line 16: expected a text\n"},
      {config("linux", plainScen, 2000000000, "S1 spruce gv\n"),
       " Unexpected end of file data\\common\\initfile.txt after line 16: expected a text\n"},
      {"title\nlabel\nlinux\nlabel\nmaybe\n",
       " Read error in file data\\common\\initfile.txt at line 5: \"maybe\" is not a logical value (T or F)\n"},
      {"title\nlabel\nlinux\nlabel\nT\nlabel\nF\nlabel\nthree\n",
       " Read error in file data\\common\\initfile.txt at line 9: \"three\" is not an integer\n"},
      {"title\nlabel\nlinux\nlabel\nT\nlabel\nF\nlabel\n1\nlabel\n1\n",
       " Unexpected end of file data\\common\\initfile.txt after line 11: expected a text\n"},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    GeneralData g;
    ROUTINES::State st;
    EXPECT_EQ(start(c, k.text, g, st), FIO::EXIT_READ_FAILED);
    const std::string out = c.text();
    // Only the tail of the output is compared. std::min keeps substr in range when the output is
    // shorter than the expected message.
    EXPECT_EQ(out.substr(out.size() - std::min(out.size(), std::strlen(k.message))), k.message) << out;
  }
}

// CHECKERROR prints nothing when its flag is false. When the flag is true it prints the trimmed
// name, waits for the scripted Enter, and throws ProgramEnd with EXIT_FATAL; ADD_FAILURE marks a
// call that came back instead.
TEST(CheckError, PassesWhenFalseAndStopsWhenTrue) {
  ScriptedConsole ok;
  ROUTINES::CHECKERROR(ok.rt, false, "hydrology");
  EXPECT_EQ(ok.text(), "");
  ScriptedConsole c("\n");
  try {
    ROUTINES::CHECKERROR(c.rt, true, "hydrology   ");
    ADD_FAILURE();
  } catch (const FIO::ProgramEnd& e) {
    EXPECT_EQ(e.status, FIO::EXIT_FATAL);
  }
  EXPECT_EQ(c.text(), " error in hydrology\n press enter to exit\nquilder stopped\n");
}

// ---------------------------------------------------------------------------
// The program end to end.

class Program : public testsupport::TempDirTest {};

TEST_F(Program, DemoSiteRunsEveryCombinationAndWritesItsResultFiles) {
  // Each TempDirTest gets its own directory, so the copied demo starts from the example files
  // alone.
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
  const auto r = runQuilder(dir());
  EXPECT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(r.output.rfind(std::string(Banner) + "          20 =data\\common\\initfile.txt\n", 0), 0u) << r.output;
  // "Press Enter to continue\n" is 24 characters long, so this checks that the output ends with
  // that prompt.
  EXPECT_EQ(r.output.substr(r.output.size() - 24), "Press Enter to continue\n");
  // Management varies fastest: 111, 112, 121, 122.
  std::size_t at = 0;
  // The output must name each combination's tree file in this order: every search starts at the
  // position where the previous code was found.
  for (const char* code : {"111", "112", "121", "122"}) {
    const std::filesystem::path results = dir() / "data/sites/Skogaby/results";
    for (const char* name :
         {"Skogaby.tre.", "Skogaby.wat.", "uptakeres.", "vegnutres.", "nutpoolsveg.", "decomposed.", "Skogaby.som.",
          "Leachmonthly.", "DOC."}) {
      const auto file = results / (std::string(name) + code + ".txt");
      EXPECT_TRUE(std::filesystem::exists(file)) << file;
    }
    EXPECT_TRUE(std::filesystem::exists(results / (std::string("Skogaby.") + code + ".veg")));
    const std::size_t next = r.output.find(std::string("results/Skogaby.tre.") + code, at);
    EXPECT_NE(next, std::string::npos) << code;
    at = next;
  }
  // 151 years of 12 monthly rows after the header line.
  const std::string tre = testsupport::readFile(dir() / "data/sites/Skogaby/results/Skogaby.tre.122.txt");
  // The demo runs from 1950 to 2100, which is 151 years. The tree file therefore holds one header
  // line and then 151 × 12 monthly lines.
  EXPECT_EQ(std::count(tre.begin(), tre.end(), '\n'), 1 + 151 * 12);
}

TEST_F(Program, MissingRunConfigurationStopsWithStatus1) {
  const auto r = runQuilder(dir());
  // Without a run configuration the program prints the banner and the open failure and then stops
  // with status 1, before any reading.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.output, std::string(Banner) +
                          " Can not open file data\\common\\initfile.txt\n"
                          " with status=old since the file does not exist\n"
                          " Press return to quit\n"
                          "Press Enter to continue\n");
}

TEST_F(Program, BadValueStopsWithStatus2AndWindowsLineEndsRead) {
  // The configuration uses CR LF line ends throughout; the quoted value in the message shows that
  // the CR is dropped from "x".
  writeFile("data/common/initfile.txt", "title\r\nlabel\r\nlinux\r\nlabel\r\nT\r\nlabel\r\nF\r\nlabel\r\nx\r\n");
  const auto r = runQuilder(dir());
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.output.find(" Read error in file data\\common\\initfile.txt at line 9: \"x\" is not an integer\n"),
            std::string::npos)
      << r.output;
}

}  // namespace

namespace {

// Files saved by Windows editors: UTF-8 with a byte-order mark, and CR LF
// line ends. The demo's input files saved so give the same results (one
// scenario combination, with the second deposition table and the scenario
// file with a thinning).
class DemoSavedOnWindows : public testsupport::TempDirTest {};

TEST_F(DemoSavedOnWindows, ByteOrderMarksAndWindowsLineEndsReadAsThePlainFiles) {
  namespace fs = std::filesystem;
  for (const char* copy : {"plain", "windows"}) {
    // Both copies start from the same demo, so any difference in their results comes from the
    // re-encoding alone.
    fs::copy(QUILDER_SOURCE_DIR "/examples/demo", dir() / copy, fs::copy_options::recursive);
    const fs::path initfile = dir() / copy / "data" / "common" / "initfile.txt";
    std::string config = testsupport::readFile(initfile);
    for (const char* list : {"1 2    ! deposition", "1 2    ! management"})
      config.replace(config.find(list), 3, "2  ");
    writeFile(initfile, config);
  }
  int saved = 0;
  // Every input file below data is rewritten except those in results directories, so the only
  // change to each file is the byte-order mark and the line ends.
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(dir() / "windows" / "data")) {
    if (!e.is_regular_file() || e.path().parent_path().filename() == "results") continue;
    std::string text = "\xEF\xBB\xBF";
    // The UTF-8 byte-order mark goes first, and each LF becomes CR LF; all other bytes are copied
    // unchanged.
    for (char ch : testsupport::readFile(e.path())) text += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    writeFile(e.path(), text);
    ++saved;
  }
  // The count shows that the walk reached the run configuration, the site's files and the shared
  // tables.
  EXPECT_GE(saved, 26);  // the run configuration, the site's files, the shared tables
  const auto plain = runQuilder(dir() / "plain");
  const auto windows = runQuilder(dir() / "windows");
  // Only the first 2000 characters are shown, to keep a failure report readable.
  ASSERT_EQ(plain.status, 0) << plain.output.substr(0, 2000);
  ASSERT_EQ(windows.status, 0) << windows.output.substr(0, 2000);
  const fs::path results = fs::path("data") / "sites" / "Skogaby" / "results";
  int compared = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir() / "plain" / results)) {
    SCOPED_TRACE(e.path().filename().string());
    // Each result file of the plain copy must match its namesake in the Windows copy byte for
    // byte.
    EXPECT_TRUE(testsupport::readFile(e.path()) ==
                testsupport::readFile(dir() / "windows" / results / e.path().filename()));
    ++compared;
  }
  EXPECT_GE(compared, 14);
  EXPECT_TRUE(fs::exists(dir() / "windows" / results / "Skogaby.tre.122.txt"));
}

class CalibratedBaseSaturation : public testsupport::TempDirTest {};

TEST_F(CalibratedBaseSaturation, SavedValuesComeBackIntoTheLayers) {
  ScriptedConsole c;
  std::filesystem::create_directories("data/sites/S1");
  std::vector<SoilLayer> layers(2);
  layers[0].EBc = 0.0812345678901234;
  layers[0].bcSelectivity = 3.25e-4;
  layers[1].EBc = 0.125;
  layers[1].bcSelectivity = 17.5;
  // The site name is given with trailing blanks, and the file is still written to
  // data/sites/S1/S1.bs, so the name is trimmed.
  ROUTINES::SAVE_CAL(c.rt, "S1  ", 2, layers);
  const std::string text = testsupport::readFile("data/sites/S1/S1.bs");
  // A 28-character heading line comes first, then one line per layer; RETREIVE_CAL reads these
  // layer lines after the heading.
  EXPECT_EQ(text.substr(0, 28), " calibrated base saturation\n");
  std::vector<SoilLayer> back(2);
  ROUTINES::RETREIVE_CAL(c.rt, "S1", 2, back);
  // The tolerances of 1e-15 and 1e-18 show that the written values keep enough digits to come back
  // almost exactly.
  EXPECT_NEAR(back[0].EBc, layers[0].EBc, 1e-15);
  EXPECT_NEAR(back[0].bcSelectivity, layers[0].bcSelectivity, 1e-18);
  EXPECT_EQ(back[1].EBc, 0.125);
  EXPECT_EQ(back[1].bcSelectivity, 17.5);
  EXPECT_NE(c.text().find("=data\\sites\\S1\\S1.bs"), std::string::npos);
}

// With no stored file, RETREIVE_CAL returns without a message and leaves every layer as it was.
TEST_F(CalibratedBaseSaturation, MissingFileChangesNothing) {
  ScriptedConsole c;
  std::vector<SoilLayer> layers(1);
  layers[0].EBc = 0.3;
  ROUTINES::RETREIVE_CAL(c.rt, "S1", 1, layers);
  EXPECT_EQ(layers[0].EBc, 0.3);
  EXPECT_EQ(c.text(), "");
}

// The stored values replace those of the initial-state soil file and hold
// its limits: a base saturation that the exchanger holds and a selectivity
// coefficient above 0, each stopping at its line as written.
TEST_F(CalibratedBaseSaturation, StoredValuesHoldTheLimitsOfTheSoilFile) {
  const struct {
    const char* layers;  ///< the lines after the heading
    const char* message;  ///< after " Error in file data\sites\S1\S1.bs, "; empty: read
  } cases[] = {
      {" 40 2.0\n 0.1 2.0\n", "line 2:\n EBc of layer 1 is 40: it must lie above 0 and below 1 (40 % is 0.40)\n"},
      {" 0.1 2.0\n 1.0 2.0\n", "line 3:\n EBc of layer 2 is 1.0: it must lie above 0 and below 1\n"},
      {" 0.1 -2.0\n 0.1 2.0\n", "line 2:\n bcSelectivity of layer 1 is -2.0: a selectivity coefficient is not below 0\n"},
      {" 0.1,,2.0\n 0.1 2.0\n", "line 2:\n 0.1,,2.0: an empty value between two commas\n"},
      {" 0.1 0\n 0.1 2.0\n", "line 2:\n bcSelectivity of layer 1 is 0: a stored selectivity is a number above 0\n"},
      {" 0.999 1e-30\n 1e-3 2.0\n", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.layers);
    writeFile("data/sites/S1/S1.bs", std::string(" calibrated base saturation\n") + k.layers);
    ScriptedConsole c;
    std::vector<SoilLayer> layers(2);
    // testsupport::status yields the exit status of a stop, or 0 when the call returns; an empty
    // message marks a case that must read without stopping.
    const int status = testsupport::status([&] { ROUTINES::RETREIVE_CAL(c.rt, "S1", 2, layers); });
    EXPECT_EQ(status, *k.message ? FIO::EXIT_FATAL : 0) << c.text();
    if (*k.message) {
      EXPECT_NE(c.text().find(std::string(" Error in file data\\sites\\S1\\S1.bs, ") + k.message),
                std::string::npos)
          << c.text();
    }
  }
}

TEST_F(CalibratedBaseSaturation, ShortFileEndsTheRun) {
  ScriptedConsole c;
  writeFile("data/sites/S1/S1.bs", " calibrated base saturation\n 0.1 2.0\n");
  std::vector<SoilLayer> layers(2);
  EXPECT_THROW(ROUTINES::RETREIVE_CAL(c.rt, "S1", 2, layers), FIO::ProgramEnd);
  EXPECT_NE(c.text().find("Unexpected end of file data\\sites\\S1\\S1.bs after line 2"), std::string::npos)
      << c.text();
}

}  // namespace

namespace {

const char* const DemoTargets =
    "Calibration targets\nlayer / year / ECa / EMg / EK\n"
    "1\n1988\n0.040\n0.015\n0.010\n"
    "2\n1988\n0.035\n0.012\n0.008\n"
    "3\n1988\n0.050\n0.015\n0.010\n"
    "4\n1988\n0.070\n0.020\n0.012\n";

class Calibration : public testsupport::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
    std::string config = testsupport::readFile("data/common/initfile.txt");
    const std::string off = "layers (T/F)\nF";
    // The demo turns calibration off; replacing the switch's "F" with "T" is the only change.
    config.replace(config.find(off), off.size(), "layers (T/F)\nT");
    writeFile("data/common/initfile.txt", config);
  }
  /// A run with the targets file `targets` stops with "Error in file", the
  /// file and `message`, before the first trial and without a stored file.
  void stopsBeforeTheFirstTrial(const std::string& targets, const std::string& message) {
    // The demo's own targets file is replaced by the case's text.
    writeFile("data/sites/Skogaby/Skogaby.cal", targets);
    const auto r = runQuilder(dir());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find(" Error in file data\\sites\\Skogaby\\Skogaby.cal, " + message), std::string::npos)
        << r.output.substr(r.output.size() > 3000 ? r.output.size() - 3000 : 0);
    // The absence of this line shows that validation stopped the run before any trial. The absence
    // of Skogaby.bs shows that nothing was stored.
    EXPECT_EQ(r.output.find("calling stepthroughquilder"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists("data/sites/Skogaby/Skogaby.bs"));
  }
};

TEST_F(Calibration, FirstCombinationCalibratesAndTheOthersReadTheStoredValues) {
  // The demo's own targets file: switching calibration on is all it takes.
  const auto r = runQuilder(dir());
  ASSERT_EQ(r.status, 0) << r.output;
  // Trials run only in the first combination.
  const std::size_t lastTrial = r.output.rfind("calling stepthroughquilder with");
  ASSERT_NE(lastTrial, std::string::npos);
  // The last trial comes before the output names the second combination's tree file, so trials run
  // only in the first combination.
  EXPECT_LT(lastTrial, r.output.find("results/Skogaby.tre.112.txt"));
  std::size_t reads = 0;
  for (std::size_t at = r.output.find("=data\\sites\\Skogaby\\Skogaby.bs"); at != std::string::npos;
       at = r.output.find("=data\\sites\\Skogaby\\Skogaby.bs", at + 1))
    ++reads;
  // Each write and each read of the stored file echoes its path. Four echoes are one write by the
  // first combination and three reads, one per other combination.
  EXPECT_EQ(reads, 4u);  // written once, read back by the three other combinations
  // Each layer ends within the tolerance of its observed base saturation.
  for (const char* line : {" 1 cumEBcError:", " 2 cumEBcError:", " 3 cumEBcError:", " 4 cumEBcError:"})
    EXPECT_NE(r.output.find(line), std::string::npos) << line;
  std::istringstream stored(testsupport::readFile("data/sites/Skogaby/Skogaby.bs"));
  std::string heading;
  std::getline(stored, heading);
  EXPECT_EQ(heading, " calibrated base saturation");
  double ebc = 0, selectivity = 0;
  int layers = 0;
  // The stored file holds one pair of numbers per layer, and each base saturation must lie
  // strictly between 0 and 1.
  while (stored >> ebc >> selectivity) {
    EXPECT_TRUE(ebc > 0.0 && ebc < 1.0) << ebc;
    ++layers;
  }
  EXPECT_EQ(layers, 4);
}

// The blocks of the targets file stand in layer order: a block numbered for
// another layer would give its targets to the layer of its place. The stop
// names the line of the number, before the first trial and without a
// stored file.
TEST_F(Calibration, ABlockNumberedForAnotherLayerStopsBeforeTheFirstTrial) {
  const struct {
    const char* what;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"a number beyond the layers", "\n2\n1988", "\n7\n1988",
       "line 8:\n the layer number is 7, in the place of layer 2:\n the blocks run in layer order, top first\n"},
      {"two blocks swapped", "\n2\n1988\n0.035\n0.012\n0.008\n3\n1988\n0.050\n0.015\n0.010\n",
       "\n3\n1988\n0.050\n0.015\n0.010\n2\n1988\n0.035\n0.012\n0.008\n",
       "line 8:\n the layer number is 3, in the place of layer 2:\n the blocks run in layer order, top first\n"},
      {"layers counted from 0", "layer / year / ECa / EMg / EK\n1\n", "layer / year / ECa / EMg / EK\n0\n",
       "line 3:\n the layer number is 0, in the place of layer 1:\n the blocks run in layer order, top first\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Each case edits DemoTargets in place, so every other block and every line number stays as in
    // the demo.
    std::string targets = DemoTargets;
    targets.replace(targets.find(k.from), std::string(k.from).size(), k.to);
    stopsBeforeTheFirstTrial(targets, k.message);
  }
}

TEST_F(Calibration, AnObservationYearBeyondTheRecordArithmeticStops) {
  std::string targets = DemoTargets;
  targets.replace(targets.find("\n3\n1988"), 7, "\n3\n1e12");
  writeFile("data/sites/Skogaby/Skogaby.cal", targets);
  const auto r = runQuilder(dir());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find(" Error in file data\\sites\\Skogaby\\Skogaby.cal, line 14:\n the observation year of"
                          " layer 3 is 1e12: the run's years are 1950 to 2100\n"),
            std::string::npos)
      << r.output.substr(0, 3000);
}

/// A targets file for the demo's four layers: per layer the year and the
/// Ca, Mg and K fractions, as written.
std::string targetsFile(const std::array<std::array<const char*, 4>, 4>& layers) {
  // The layout is the same as in DemoTargets, so the line numbers stay the same. Each value is
  // written exactly as given, so texts like "4.0" and "1996.5" reach the reader unchanged.
  std::string s = "Calibration targets\nlayer / year / ECa / EMg / EK\n";
  for (std::size_t l = 0; l < layers.size(); ++l) {
    s += std::to_string(l + 1) + "\n";
    for (const char* value : layers[l]) s.append(value).append("\n");
  }
  return s;
}

TEST_F(Calibration, TargetsThatNoSearchCanReachStopBeforeTheFirstTrial) {
  using Layers = std::array<std::array<const char*, 4>, 4>;
  // A layer that passes every check, used to fill the layers a case does not test.
  const std::array<const char*, 4> plain = {"1988", "0.04", "0.015", "0.01"};
  const struct {
    const char* what;
    Layers layers;
    const char* message;
  } cases[] = {
      {"a target in percent", {{{"1988", "4.0", "0.015", "0.01"}, plain, plain, plain}},
       "line 5:\n the exchangeable Ca of layer 1 is 4.0:\n an exchangeable fraction lies from 0 to 1 (30 % is 0.30)\n"},
      {"a negative fraction", {{plain, {"1988", "0.035", "-0.012", "0.008"}, plain, plain}},
       "line 11:\n the exchangeable Mg of layer 2 is -0.012:\n an exchangeable fraction lies from 0 to 1\n"},
      {"fractions above 1 in all", {{plain, plain, plain, {"1988", "0.5", "0.3", "0.3"}}},
       "lines 20 to 22:\n Ca + Mg + K of layer 4 is 1.1: the base saturation is at most 1\n"},
      {"a year before the start year", {{plain, {"1900", "0.035", "0.012", "0.008"}, plain, plain}},
       "line 9:\n the observation year of layer 2 is 1900: the run's years are 1950 to 2100\n"},
      {"a year after the end year", {{plain, plain, plain, {"2101", "0.07", "0.02", "0.012"}}},
       "line 19:\n the observation year of layer 4 is 2101: the run's years are 1950 to 2100\n"},
      // Its trial runs would end in the December of another year.
      {"a year that is not a whole year", {{plain, {"1996.5", "0.035", "0.012", "0.008"}, plain, plain}},
       "line 9:\n the observation year of layer 2 is 1996.5: an observation year is a whole year\n"},
      // The start and end years, fractions of 0 and 1 and a sum that is 1
      // but for rounding are targets: the stop comes at the last layer.
      {"edges pass", {{{"1950", "0.34", "0.56", "0.1"}, {"2100", "1", "0", "0"}, {"1988", "0", "0", "0"},
                       {"1988", "0.07", "0.02", "1.5"}}},
       "line 22:\n the exchangeable K of layer 4 is 1.5:\n an exchangeable fraction lies from 0 to 1 (30 % is 0.30)\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    stopsBeforeTheFirstTrial(targetsFile(k.layers), k.message);
  }
}

TEST_F(Calibration, MissingTargetsFileStops) {
  // With calibration switched on, the targets file is required: the run cannot open it and stops
  // with status 1.
  std::filesystem::remove("data/sites/Skogaby/Skogaby.cal");
  const auto r = runQuilder(dir());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find(" Can not open file data\\sites\\Skogaby\\Skogaby.cal"), std::string::npos);
}

}  // namespace
