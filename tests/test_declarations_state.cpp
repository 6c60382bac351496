// The hydrology file, the initial-state files and the stored base saturation
// on the shortened demo, run in-process: the slips of a new site's files stop
// before the first month with the file, the line and the value as written,
// and realistic extremes run to 2100 without NaN or Inf in a result file.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "ShortDemo.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

/// Value `v` (from 0) of line `line` (from 1) of a file of the demo site.
struct Edit {
  // Path of the file inside the site folder, such as "Skogaby.hyd" or "Skogaby_veg.init".
  const char* file;
  // Counted from 1, as in the error messages; runEdited passes line - 1 to setValue.
  std::size_t line;
  // Position of the value on its line, counted from 0.
  std::size_t v;
  // Kept as text, so spellings such as "1e-320", "-999" or "0.00" reach the reader as written and
  // its messages can echo them.
  const char* value;
};

/// A whole line (from 1) of a file of the demo site, replaced.
struct LineEdit {
  const char* file;
  // Counted from 1; text.at in runEdited throws std::out_of_range if the file has fewer lines.
  std::size_t line;
  // Replaces the whole line, which lets a case change a layer number or the separators, as the
  // comma case does.
  const char* text;
};

// Exit status and console text of one run; the tests check the status and search the text for a
// message or a year.
struct DemoRun {
  int status;
  std::string console;
};

/// The shortened demo in `dir` with `edits` made, run by the main program
/// in-process in that folder.
DemoRun runEdited(const fs::path& dir, const std::vector<Edit>& edits, const std::vector<LineEdit>& lines = {}) {
  // Each case passes its own folder, so the shortened demo is built afresh there and no edit of an
  // earlier case remains.
  shortdemo::makeSite(dir);
  const fs::path site = dir / shortdemo::Site;
  // Value edits go in first and whole-line edits after, so a line edit on the same line would
  // replace a value edit made there.
  for (const Edit& e : edits) testsupport::setValue(site / e.file, e.line - 1, e.v, e.value);
  for (const LineEdit& e : lines) {
    std::vector<std::string> text;
    std::istringstream in(testsupport::readFile(site / e.file));
    // std::getline drops each newline, and a last line without one is still read.
    for (std::string l; std::getline(in, l);) text.push_back(l);
    text.at(e.line - 1) = e.text;
    std::string out;
    // Every line is written back with a newline, so the edited file always ends in one.
    for (const std::string& l : text) out += l + "\n";
    testsupport::writeFile(site / e.file, out);
  }
  // The main program runs in this process with `dir` as its folder; only its status and console
  // text are kept.
  const testsupport::InProcessRun r = testsupport::runInProcess(dir);
  return {r.status, r.console};
}

class StateDeclarationsDemo : public testsupport::TempDirTest {};

// Every case must end with the fatal status, print its message right after the prefix that names
// the site folder, and print no line for the site's year 2090, which the check reports as a month
// that ran.
TEST_F(StateDeclarationsDemo, TheSlipsOfANewSiteStopAtTheirLineBeforeTheFirstMonth) {
  const struct {
    const char* what;
    std::vector<Edit> edits;
    std::vector<LineEdit> lines;
    // The prefix ends in the site folder, so the expected messages of the .hyd file start with "/"
    // and those of the .init files with "\\".
    const char* message;  ///< after " Error in file data\sites\Skogaby"
  } cases[] = {
      {"cumulative root shares",
       {{"Skogaby.hyd", 8, 5, "0.75"}, {"Skogaby.hyd", 9, 5, "0.92"}, {"Skogaby.hyd", 10, 5, "1.00"}},
       {},
       "/Skogaby.hyd, lines 7 to 10:\n the root distribution 0.45 + 0.75 + 0.92 + 1.00 adds up to 3.12:\n"
       " the root shares add up to 1: 0.98 to 1.02 for 4 layers (cumulative shares?)\n"},
      {"a layer line twice",
       {},
       {{"Skogaby.hyd", 9, "2  0.25  0.07  0.14  0.45  0.30"}},
       "/Skogaby.hyd, line 9:\n the layer number is 2, in the place of layer 3:\n"
       " the layer lines run from the top, one line a layer\n"},
      {"layer lines sorted by root share",
       {},
       {{"Skogaby.hyd", 7, "4  0.20  0.05  0.11  0.36  0.08"}, {"Skogaby.hyd", 10, "1  0.30  0.08  0.16  0.55  0.45"}},
       "/Skogaby.hyd, line 7:\n the layer number is 4, in the place of layer 1:\n"},
      {"an empty cell of a layer line", {}, {{"Skogaby.hyd", 8, "2,0.25,,0.14,0.45,0.30"}},
       "/Skogaby.hyd, line 8:\n 0.25,,0.14: an empty value between two commas\n"},
      {"a wilting point of 0", {{"Skogaby.hyd", 10, 2, "0.00"}}, {},
       "/Skogaby.hyd, line 10:\n the wilting point of layer 4 is 0.00:\n a wilting point lies from 0.001 to 1 m3/m3"
       " (0 lets the layer dry out)\n"},
      {"a CEC of the wrong sign", {{"Skogaby_soil.init", 14, 0, "-1e-5"}}, {},
       "\\Skogaby_soil.init, line 14:\n cec of layer 2 is -1e-5: a CEC lies from 0 to 0.01 keq/kg\n"},
      {"a plant N store of the wrong sign", {{"Skogaby_veg.init", 18, 0, "-2.4"}}, {},
       "\\Skogaby_veg.init, line 18:\n the plant N store is -2.4: a nutrient store lies from 0 to 10000 g/m2\n"},
      {"an unknown foliage Mg", {{"Skogaby_veg.init", 3, 2, "-999"}}, {},
       "\\Skogaby_veg.init, line 3:\n the Mg of the foliage is -999: a tree mass lies from 0 to 1e+06 g/m2\n"},
      {"a wood mass near 0", {{"Skogaby_veg.init", 5, 0, "1e-320"}}, {},
       "\\Skogaby_veg.init, line 5:\n the nutrients of the wood add up to 36.9325, above the dry mass 1e-320:\n"
       " the nutrients are part of the dry mass\n"},
      {"an unknown dead-wood mass", {{"Skogaby_som.init", 3, 0, "-999"}}, {},
       "\\Skogaby_som.init, line 3:\n the dead-wood dry mass is -999: a dead-wood mass lies from 0 to 1e+06 g/m2\n"},
      {"an unknown organic pool", {{"Skogaby_som.init", 13, 4, "-999"}}, {},
       "\\Skogaby_som.init, line 13:\n somc recal of layer 2 is -999: an organic pool lies from 0 to 1e+07 g/m2\n"},
      {"pool lines of two layers swapped", {{"Skogaby_som.init", 12, 0, "2"}, {"Skogaby_som.init", 13, 0, "1"}}, {},
       "\\Skogaby_som.init, line 12:\n the layer number is 2, in the place of layer 1:\n"},
      {"a net N mineralisation in kg/ha", {{"Skogaby_grw.init", 8, 0, "290"}}, {},
       "\\Skogaby_grw.init, line 8:\n NetNMinYr(1) is 290:\n a net N mineralisation lies from -100 to 100 g/m2"
       " (kg/ha? 30 kg/ha is 3 g/m2)\n"},
  };
  // Numbers the case folders case1, case2 and so on, so the runs share no files.
  int number = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const DemoRun r = runEdited(dir() / ("case" + std::to_string(++number)), k.edits, k.lines);
    EXPECT_EQ(r.status, FIO::EXIT_FATAL) << r.console;
    EXPECT_NE(r.console.find(std::string(" Error in file data\\sites\\Skogaby") + k.message), std::string::npos)
        << r.console;
    EXPECT_EQ(r.console.find("Skogaby     2090"), std::string::npos) << "a month ran:\n" << r.console;
  }
}

// Each case must end with status 0, print the site's line for 2100 and leave no "NaN", "nan",
// "Inf", "inf" or "***" in any file of the results folder.
TEST_F(StateDeclarationsDemo, RealisticExtremesRunWithoutNaNOrInf) {
  const struct {
    const char* what;
    std::vector<Edit> edits;
  } cases[] = {
      {"root shares that add up to 0.98", {{"Skogaby.hyd", 10, 5, "0.06"}}},
      {"root shares that add up to 1.02", {{"Skogaby.hyd", 7, 5, "0.46"}, {"Skogaby.hyd", 10, 5, "0.09"}}},
      {"a base saturation of 0.999", {{"Skogaby_soil.init", 9, 0, "0.999"}}},
      {"a peat layer's CEC of 0.002 keq/kg", {{"Skogaby_soil.init", 3, 0, "0.002"}}},
      {"a wilting point of 0.001", {{"Skogaby.hyd", 7, 2, "0.001"}}},
      {"a missing-value code where no value is used",
       {{"Skogaby_soil.init", 5, 5, "-999"}, {"Skogaby_veg.init", 20, 0, "-999"}, {"Skogaby_som.init", 5, 0, "-999"},
        {"Skogaby_grw.init", 3, 2, "-999"}}},
  };
  int number = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Kept as a variable so the results folder of this case can be walked after the run.
    const fs::path work = dir() / ("case" + std::to_string(++number));
    const DemoRun r = runEdited(work, k.edits);
    EXPECT_EQ(r.status, 0) << r.console;
    // The trailing space keeps "2100" from matching the start of a longer value.
    EXPECT_NE(r.console.find("Skogaby     2100 "), std::string::npos) << r.console;
    // std::filesystem::directory_iterator throws if the results folder does not exist, which fails
    // the case.
    for (const auto& e : fs::directory_iterator(work / shortdemo::Site / "results")) {
      const std::string text = testsupport::readFile(e.path());
      // Each spelling is searched in each result file; the path and the text found go into the
      // failure message.
      for (const char* bad : {"NaN", "nan", "Inf", "inf", "***"})
        EXPECT_EQ(text.find(bad), std::string::npos) << e.path() << ": " << bad;
    }
  }
}

}  // namespace
