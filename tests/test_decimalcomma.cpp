// A sweep of decimal commas: in every input file of the shortened demo
// (ShortDemo.h), every decimal point that stands between two digits is
// written as a comma, one at a time. Each run must either stop with a
// message that names the file and the line of the comma, or give result
// files byte-identical to those of the unmutated site (a value that the run
// never uses, or a note). The second deposition table is swept in a run of
// its deposition scenario, the calibration targets in a run with the
// calibration on; the file of calibrated base saturation counts as a
// result file there.
//
// Under the sanitizers every run is slower: there the sweep takes an even
// spread of each file's decimal points, every file still included.
#include <cctype>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ShortDemo.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using shortdemo::Site;
using shortdemo::TimeLimitSeconds;
using testsupport::readFile;
using testsupport::writeFile;

constexpr int Batches = 32;  ///< parameterised tests, run in parallel by ctest
#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t SpotsPerFile = 10;  ///< at most, evenly spread over the file
#else
constexpr std::size_t SpotsPerFile = std::size_t(-1);  ///< every decimal point
#endif

/// The run configurations the sweep needs: the demo's shortened run, the
/// same with the second deposition table, the same with calibration on.
enum class RunKind { Plain, SecondDeposition, Calibrated };

RunKind runFor(const fs::path& file) {
  if (file.filename() == "Skogaby.dep2") return RunKind::SecondDeposition;
  if (file.filename() == "Skogaby.cal") return RunKind::Calibrated;
  return RunKind::Plain;
}

/// One decimal point of one file: its byte and its line (from 1).
struct Spot {
  fs::path file;
  std::size_t at;
  std::size_t line;
};

/// The decimal points of every input file, at most SpotsPerFile of each,
/// evenly spread; the order is fixed.
std::vector<Spot> sweepSpots(const fs::path& site) {
  std::vector<Spot> spots;
  for (const fs::path& file : shortdemo::inputFiles(site)) {
    const std::string text = readFile(site / file);
    std::vector<Spot> all;
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') ++line;
      if (text[i] == '.' && i > 0 && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i - 1])) &&
          std::isdigit(static_cast<unsigned char>(text[i + 1])))
        all.push_back({file, i, line});
    }
    const std::size_t n = std::min(all.size(), SpotsPerFile);
    for (std::size_t k = 0; k < n; ++k) spots.push_back(all[k * all.size() / n]);
  }
  return spots;
}

/// The shortened demo with every file, set up for `run`, in `dir`.
void makeRunSite(const fs::path& dir, RunKind run) {
  shortdemo::makeSite(dir, true);
  if (run == RunKind::SecondDeposition)
    shortdemo::replaceIn(dir / "data/common/initfile.txt", "1      ! deposition", "2      ! deposition");
  if (run == RunKind::Calibrated)
    shortdemo::replaceIn(dir / "data/common/initfile.txt", "F            ! T or F: T fits",
                         "T            ! T or F: T fits");
}

/// What a run leaves: its status, its console and its result files (with
/// the file of calibrated base saturation), which are then removed.
struct Outcome {
  int status = -1;       ///< -1 when a signal ended the run
  std::string console;   ///< standard output and error
  std::map<std::string, std::string> results;
};

Outcome runIn(const fs::path& dir) {
  const shortdemo::TimedRun run = shortdemo::runTimed(dir);
  Outcome o;
  o.status = run.signalled ? -1 : run.status;
  o.console = run.out + run.err;
  const fs::path site = dir / Site;
  for (const auto& e : fs::directory_iterator(site / "results")) {
    if (e.path().filename() == "README.txt") continue;
    o.results[e.path().filename().string()] = readFile(e.path());
    fs::remove(e.path());
  }
  if (fs::exists(site / "Skogaby.bs")) {
    o.results["Skogaby.bs"] = readFile(site / "Skogaby.bs");
    fs::remove(site / "Skogaby.bs");
  }
  return o;
}

/// Does the console name the file and "line N"?
bool namesFileAndLine(const std::string& console, const fs::path& file, std::size_t line) {
  const std::regex lineN("line " + std::to_string(line) + "([^0-9]|$)");
  return console.find(file.filename().string()) != std::string::npos && std::regex_search(console, lineN);
}

class DecimalCommaSweep : public testsupport::TempDirTest, public ::testing::WithParamInterface<int> {};

TEST_P(DecimalCommaSweep, StopsAtTheCommaOrChangesNothing) {
  const fs::path listed = dir() / "listed";
  shortdemo::makeSite(listed, true);
  const std::vector<Spot> spots = sweepSpots(listed);
  std::map<RunKind, fs::path> sites;
  std::map<RunKind, Outcome> unmutated;
  int stops = 0, unchanged = 0;
  for (std::size_t c = static_cast<std::size_t>(GetParam()); c < spots.size(); c += Batches) {
    const Spot& s = spots[c];
    const RunKind run = runFor(s.file);
    if (!sites.count(run)) {
      sites[run] = dir() / ("run" + std::to_string(static_cast<int>(run)));
      makeRunSite(sites[run], run);
      unmutated[run] = runIn(sites[run]);
      ASSERT_EQ(unmutated[run].status, 0) << unmutated[run].console;
    }
    const fs::path file = sites[run] / s.file;
    const std::string original = readFile(file);
    std::string text = original;
    text[s.at] = ',';
    writeFile(file, text);
    const Outcome o = runIn(sites[run]);
    writeFile(file, original);
    const std::size_t from = text.rfind('\n', s.at) + 1;  // npos + 1 is 0: the first line
    SCOPED_TRACE(s.file.string() + ", line " + std::to_string(s.line) + ": " +
                 text.substr(from, text.find('\n', s.at) - from));
    ASSERT_NE(o.status, 124) << "no end within " << TimeLimitSeconds << " s";
    if (o.status == 0) {
      ++unchanged;
      EXPECT_TRUE(o.results == unmutated[run].results) << "other results, and no stop";
    } else {
      ++stops;
      EXPECT_TRUE(o.status == 1 || o.status == 2) << o.status;
      EXPECT_TRUE(namesFileAndLine(o.console, s.file, s.line)) << o.console.substr(o.console.size() > 2000 ? o.console.size() - 2000 : 0);
    }
  }
  std::cout << stops + unchanged << " decimal commas: " << stops << " stopped the run, " << unchanged
            << " left the results as they were\n";
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalCommaSweep, ::testing::Range(0, Batches));

/// The numbers at the start of `line` joined by commas, a whole number
/// without its ".0": the line as a spreadsheet saves it, its note dropped.
std::string asCsv(const std::string& line) {
  std::istringstream in(line);
  std::string out;
  for (std::string w; in >> w;) {
    char* end = nullptr;
    std::strtod(w.c_str(), &end);
    if (*end != '\0') break;
    if (w.size() > 2 && w.ends_with(".0")) w.resize(w.size() - 2);
    out += (out.empty() ? "" : ",") + w;
  }
  return out;
}

/// Every line of `file` rewritten by `edit`, which gets the line's number
/// (from 1) and its text.
template <class Edit>
void editLines(const fs::path& file, Edit edit) {
  std::istringstream in(readFile(file));
  std::string out;
  std::size_t n = 0;
  for (std::string line; std::getline(in, line);) out += edit(++n, line) + "\n";
  writeFile(file, out);
}

/// Line `n` of `file` replaced by `text`.
void setLine(const fs::path& file, std::size_t n, const std::string& text) {
  editLines(file, [&](std::size_t k, const std::string& line) { return k == n ? text : line; });
}

bool beginsWithDigit(const std::string& line) {
  return !line.empty() && std::isdigit(static_cast<unsigned char>(line[0]));
}

// Layouts that spreadsheets and hands write, whose values are joined by
// commas, with values after the ones a read takes, a note, or numbers in a
// title: each reads as the file with its values separated by blanks, so
// the shortened demo gives the same result files byte for byte.
struct CommaLayout {
  const char* name;
  void (*apply)(const fs::path& dir);
};

const CommaLayout commaLayouts[] = {
    {"the climate file as CSV with a 9th column",
     [](const fs::path& dir) {
       editLines(dir / Site / "Skogaby.clim1", [](std::size_t n, const std::string& line) {
         return n == 1 ? std::string("Year,DOY,Tave,Tmin,Tmax,Precip,PAR,CO2,Station") : asCsv(line) + ",7";
       });
     }},
    {"the initial stand file as CSV with surplus values",
     [](const fs::path& dir) {
       const fs::path file = dir / "data/common/sitefile.site";
       editLines(file, [](std::size_t, const std::string& line) { return beginsWithDigit(line) ? asCsv(line) : line; });
       setLine(file, 2, "1300,11000,5");
       ASSERT_NE(readFile(file).find("\n120,75,35,15,8,4,2,1,1,1\n"), std::string::npos);
     }},
    {"a soil-file line 3 joined by commas, with a note",
     [](const fs::path& dir) { setLine(dir / Site / "Skogaby.soil", 3, "4,2090,2100,4,56.55,13.22   4 layers"); }},
    {"a soil layer with a number with a point joined by a comma to the next",
     [](const fs::path& dir) {
       shortdemo::replaceIn(dir / Site / "Skogaby.soil", "\n0.10 0.30 900 ", "\n0.10 0.30,900 ");
     }},
    {"a title that begins with numbers",
     [](const fs::path& dir) { setLine(dir / Site / "Skogaby.sce2", 1, "1995,2030 thinnings"); }},
    {"a title with numbers after its name",
     [](const fs::path& dir) { setLine(dir / "data/common/spruce.veg", 1, "spruce,1,2 cohorts"); }},
    {"the nutrient table as CSV with a surplus value",
     [](const fs::path& dir) {
       const fs::path file = dir / "data/common/nutrients.txt";
       setLine(file, 2, "N,14.0067,1,2");
       setLine(file, 3, "Mg,24.305,2,2");
       setLine(file, 4, "Ca,40.078,2,2");
       setLine(file, 5, "K,39.0983,1,2");
     }},
};

class DecimalCommaLayouts : public testsupport::TempDirTest {};

TEST_F(DecimalCommaLayouts, ValuesJoinedByCommasReadAsWithBlanks) {
  makeRunSite(dir() / "blanks", RunKind::Plain);
  const Outcome blanks = runIn(dir() / "blanks");
  ASSERT_EQ(blanks.status, 0) << blanks.console;
  for (const CommaLayout& k : commaLayouts) {
    SCOPED_TRACE(k.name);
    const fs::path site = dir() / "commas";
    fs::remove_all(site);
    makeRunSite(site, RunKind::Plain);
    k.apply(site);
    const Outcome commas = runIn(site);
    EXPECT_EQ(commas.status, 0) << commas.console;
    EXPECT_TRUE(commas.results == blanks.results) << "other results";
  }
}

}  // namespace
