/*
 * Reads the run configuration at start-up and keeps a site's calibration store. INITIALISE resets
 * the settings to their defaults and shows the banner. It then reads the configuration file in a
 * fixed line order: the operating-system word, the deposition and calibration switches, the site
 * count, the three scenario lines through READSCENS, and one line of names per site run. SAVE_CAL
 * writes and RETREIVE_CAL reads the same per-layer file. A calibration in one combination
 * therefore feeds the stored base saturation of the site's later combinations and program runs.
 */
#include "ROUTINES.h"

#include <string>

#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"
#include "MYOPENFILE.h"
#include "PLATFORM.h"
#include "READINIT.h"
#include "STOP.h"
#include "TEXTUTIL.h"

namespace ROUTINES {

namespace {

// Width given to FIO::TXT for each of the three names on a site line.
constexpr std::size_t NameLength = 300;  ///< site, vegetation and file names
// Only the first 20 characters of a scenario line count, so at most 20 numbers fit one list.
constexpr std::size_t ScenarioColumns = 20;

/// Operating-system code of a lower-cased word of the run configuration; 0 for none.
int osCodeOf(std::string_view word) {
  // Several spellings share one code: 1 for the classic Mac forms, 2 for Windows, 3 for Unix and
  // Linux, and 4 for the Mac OS X forms. The caller lower-cases the word first.
  static const struct {
    std::string_view word;
    int code;
  } words[] = {{"mac", 1},      {"macos", 1},   {"macintosh", 1}, {"win", 2},     {"windows", 2},
               {"winxp", 2},    {"unix", 3},    {"linux", 3},     {"mac os x", 4}, {"macos x", 4},
               {"macosx", 4},   {"mac osx", 4}, {"os x", 4}};
  // Trailing blanks of the fixed-width field are dropped before comparing, so "windows   " matches
  // and gives 2.
  for (const auto& w : words)
    if (FIO::rtrim(word) == w.word) return w.code;
  return 0;
}

// Code 1 separates with ':', code 2 with a backslash, and every other code, 3 or 4, with '/'.
char pathSepOf(int code) { return code == 1 ? ':' : code == 2 ? '\\' : '/'; }

/// The scenario numbers of one line of the run configuration.
std::vector<int> scenarioDigits(std::string_view line) {
  // "1 3 ! text" gives {1, 3}, and "13" also gives {1, 3}, since each digit is a number of its
  // own. A line with no digit before the mark gives an empty list, which leaves no combination to
  // run.
  std::vector<int> digits;
  for (char c : line.substr(0, std::min(line.size(), ScenarioColumns))) {
    if (c == '!') break;
    if (c >= '0' && c <= '9') digits.push_back(c - '0');
  }
  return digits;
}

}  // namespace

void READSCENS(FIO::Runtime& rt, int unit, ScenarioLists& lists) {
  std::string line;
  // The lines come in the order climate, deposition, management; each is read at the 20-column
  // width and parsed on its own.
  for (std::vector<int>* list : {&lists.climateScenarios, &lists.depositionScenarios, &lists.managementScenarios}) {
    FIO::readLine(rt, unit, line, ScenarioColumns);
    *list = scenarioDigits(line);
  }
}

void INITIALISE(FIO::Runtime& rt, State& st, GeneralData& general) {
  // Every setting is reset before reading, so a field the file does not set holds its default
  // rather than an earlier value.
  general = GeneralData{};
  const std::string hyphens(42, '-');
  FIO::say(rt, {""});
  FIO::say(rt, {hyphens});
  FIO::say(rt, {"    Quilder-Tosk, ver 2006-12-01"});
  FIO::say(rt, {hyphens});
  FIO::say(rt, {""});

  MYOPENFILE::OPENFILE(rt, st.InitFileUnit, "data\\common\\initfile.txt", "old", "read");
  const int u = st.InitFileUnit;
  std::string osWord;
  // Each READ without variables passes over one line, so the values must stand on the lines this
  // fixed sequence expects.
  FIO::READ(rt, u);
  FIO::READ(rt, u);
  FIO::READ(rt, u, FIO::TXT(osWord, 50));
  FIO::READ(rt, u);
  FIO::READ(rt, u, general.precipWeightedDeposition);
  FIO::READ(rt, u);
  FIO::READ(rt, u, general.calibrate);
  FIO::READ(rt, u);
  FIO::READ(rt, u, general.nSites);
  const double siteCount[] = {static_cast<double>(general.nSites)};
  // The site count is checked against its bounds before any site line is read.
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::RunConfigurationSiteCount, siteCount);
  FIO::READ(rt, u);
  READSCENS(rt, u, st.scenarioLists);

  // The per-site-run lists grow line by line, so a count larger than the
  // file ends the run at the end of the file instead of allocating for it.
  const int n = general.nSites;
  FIO::READ(rt, u);
  FIO::READ(rt, u);
  for (int i = 0; i < n; ++i) {
    std::string name, veg, groundVeg;
    FIO::READ(rt, u, FIO::TXT(name, NameLength), FIO::TXT(veg, NameLength), FIO::TXT(groundVeg, NameLength));
    general.siteName.push_back(name);
    general.vegName.push_back(veg);
    // The vegetation file gets the .veg ending; the ground-vegetation name is used as written,
    // with no ending added.
    general.vegFile.push_back("data\\common\\" + std::string(FIO::rtrim(veg)) + ".veg");
    general.groundVegFile.push_back("data\\common\\" + std::string(FIO::rtrim(groundVeg)));
  }
  // Every site read gets region class 0, in a list as long as the names actually read.
  general.regionClass.assign(general.siteName.size(), 0);

  // The operating-system word is checked only after the whole file has been read.
  REMOVECAPS(osWord);
  const int code = osCodeOf(osWord);
  if (code == 0) {
    FIO::say(rt, {"Not a recognized operating system. Mac, Windows, Unix or MacOSX is supported."});
    EXITPROGRAM(rt);
  }
  // OSCode and PathSep are set on the runtime only for a recognised word.
  rt.OSCode = code;
  rt.PathSep = pathSepOf(code);
  FIO::close(rt, u);
}

void CHECKERROR(FIO::Runtime& rt, bool flag, std::string_view step) {
  // A false flag does nothing; otherwise the program waits for a console line before the fatal
  // stop, so the message stays on screen.
  if (!flag) return;
  FIO::say(rt, {"error in " + std::string(FIO::rtrim(step))});
  FIO::say(rt, {"press enter to exit"});
  std::string line;
  FIO::readConsoleLine(rt, line);
  FIO::stop(rt, FIO::EXIT_FATAL, "quilder stopped");
}

std::string calibrationFileName(std::string_view siteName) {
  const std::string_view site = FIO::rtrim(siteName);
  return std::string("data\\sites\\").append(site).append("\\").append(site).append(".bs");
}

void SAVE_CAL(FIO::Runtime& rt, std::string_view siteName, int nLayers, const std::vector<SoilLayer>& layers) {
  int unit = -1;
  // "replace" rewrites the file from the start, so it holds only this calibration's values.
  MYOPENFILE::OPENFILE(rt, unit, calibrationFileName(siteName), "replace", "write");
  FIO::freeLine(rt, unit, {"calibrated base saturation"});
  // One line per layer follows the heading line that RETREIVE_CAL passes over, never more lines
  // than the vector holds.
  for (int i = 0; i < nLayers && i < static_cast<int>(layers.size()); ++i)
    FIO::freeLine(rt, unit, {layers[static_cast<std::size_t>(i)].EBc, layers[static_cast<std::size_t>(i)].bcSelectivity});
  FIO::close(rt, unit);
}

void RETREIVE_CAL(FIO::Runtime& rt, std::string_view siteName, int nLayers, std::vector<SoilLayer>& layers) {
  const std::string name = calibrationFileName(siteName);
  // Without the file, the layers keep the values of the initial-state soil file.
  if (!PLATFORM::exists(name)) return;
  int unit = -1;
  MYOPENFILE::OPENFILE(rt, unit, name, "old", "read");
  FIO::READ(rt, unit);
  for (int i = 0; i < nLayers && i < static_cast<int>(layers.size()); ++i) {
    SoilLayer& l = layers[static_cast<std::size_t>(i)];
    FIO::READ(rt, unit, l.EBc, l.bcSelectivity);
    // The stored values replace those of the initial-state soil file and
    // hold its limits.
    const std::size_t layer = static_cast<std::size_t>(i + 1);
    // Each pair is checked as it is read: no empty field among the two, a valid base saturation,
    // and the bounds of a .bs layer line.
    INPUTCHECK::refuseEmptyValue(rt, unit, 2);
    requireBaseSaturation(rt, unit, 0, layer, l.EBc);
    const double values[] = {l.EBc, l.bcSelectivity};
    INPUTBOUNDS::check(rt, unit, INPUTBOUNDS::BsLayerLine, values, " of layer " + std::to_string(layer));
    // The exchanger's H+ follows from the stored selectivity: at 0 it has
    // none, and the pH of the layer has no value.
    if (!INPUTCHECK::positive(l.bcSelectivity))
      INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOfValue(rt, unit, 1),
                                  "bcSelectivity of layer " + std::to_string(layer) + " is " +
                                      INPUTCHECK::writtenValue(rt, unit, 1, l.bcSelectivity),
                                  "a stored selectivity is a number above 0");
  }
  FIO::close(rt, unit);
}

}  // namespace ROUTINES
