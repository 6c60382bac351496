// A sweep of decimal commas: in every input file of the shortened demo
// (ShortDemo.h), decimal points that stand between two digits are written
// as commas, one at a time. Each run must either stop with a message that
// names the file and the line of the comma, or give result files
// byte-identical to those of the program's run of the unmutated site (a
// value that the run never uses, or a note). The second deposition table is
// swept in a run of its deposition scenario, the calibration targets in a
// run with the calibration on; the file of calibrated base saturation
// counts as a result file there.
//
// Every decimal point of a file is swept, except in the long tables, whose
// rows repeat one layout:
// - in the climate file and the deposition tables, a row or record a year,
//   the sweep takes every decimal point of the rows of each place in the
//   run's years (the first row, the first of the second year, the last
//   before the start year, the first of the start year and of a year inside
//   the run, the last of the run, the first after it, the last row) and of
//   the first row of each value shape of each column;
// - in the mineral table, a record of five lines a mineral, those of the
//   records of the site's minerals, which the run reads, of the first record
//   that it passes over on its way to them, and of the last record, which it
//   never reaches.
//
// The program runs in the test's own process (DemoSupport.h), from a fresh
// model state each time, a hang or a crash named by shortdemo::CaseGuard.
// The unmutated site's results, the reference, come from one run of the
// program for each run configuration, so a mutated run that changes nothing
// also shows that the run in the test's process gives the program's result
// files. Under the sanitizers every run is slower:
// there the sweep takes an even spread of each file's decimal points, every
// file still included.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "ShortDemo.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using shortdemo::Site;
using testsupport::linesOf;
using testsupport::readFile;
using testsupport::writeFile;

#ifdef __SANITIZE_ADDRESS__
constexpr std::size_t SpotsPerFile = 10;  ///< at most, evenly spread over the file's spots
#else
constexpr std::size_t SpotsPerFile = std::size_t(-1);  ///< every spot
#endif

/// The run configurations the sweep needs: the demo's shortened run, the
/// same with the second deposition table, the same with calibration on.
enum class RunKind { Plain, SecondDeposition, Calibrated };

RunKind runFor(const fs::path& file) {
  if (file.filename() == "Skogaby.dep2") return RunKind::SecondDeposition;
  if (file.filename() == "Skogaby.cal") return RunKind::Calibrated;
  return RunKind::Plain;
}

/// The tables whose rows repeat one layout, a row or a record a year.
bool isLongTable(const fs::path& file) {
  const std::string name = file.filename().string();
  return name == "Skogaby.clim1" || name == "Skogaby.dep1" || name == "Skogaby.dep2";
}

/// The mineral table, one record of five lines for each mineral, and the
/// minerals of the site file, whose records the weathering reads.
const char* const MineralTable = "mineraldata_140514.txt";
const char* const SiteMinerals[] = {"K-feldspar", "Plagioclase", "Hornblende", "Biotite"};

/// One decimal point of one file: its byte and its line (from 1).
struct Spot {
  fs::path file;
  std::size_t at;
  std::size_t line;
};

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

/// The shape of each value of a row, column by column: its digits as 'd'
/// ("-d.d" for "-4.5"), then what follows it (a blank, a tab, the line's
/// end).
std::vector<std::string> valueShapes(const std::string& line) {
  std::vector<std::string> shapes;
  std::size_t i = line.find_first_not_of(" \t");
  while (i < line.size()) {
    std::string shape;
    for (; i < line.size() && line[i] != ' ' && line[i] != '\t'; ++i) shape += isDigit(line[i]) ? 'd' : line[i];
    shape += i < line.size() ? line[i] : '$';
    shapes.push_back(shape);
    i = line.find_first_not_of(" \t", i);
  }
  return shapes;
}

/// The lines (from 1) of the rows of a long table that the sweep takes: the
/// rows of each place in the run's years, then, of the rows left, the first
/// of each shape of each column not yet among them. A row begins with its
/// year.
std::set<std::size_t> layoutRows(const std::vector<std::string>& lines) {
  constexpr int Start = shortdemo::StartYear, End = shortdemo::EndYear, Inside = (Start + End) / 2;
  std::vector<std::pair<std::size_t, int>> rows;  // line, year
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (!lines[i].empty() && isDigit(lines[i][0])) rows.emplace_back(i + 1, std::atoi(lines[i].c_str()));
  std::set<std::size_t> taken;
  if (rows.empty()) return taken;
  // The first and the last row whose year holds a condition.
  const auto first = [&](auto holds) {
    const auto r = std::find_if(rows.begin(), rows.end(), [&](const auto& row) { return holds(row.second); });
    if (r != rows.end()) taken.insert(r->first);
  };
  const auto last = [&](auto holds) {
    const auto r = std::find_if(rows.rbegin(), rows.rend(), [&](const auto& row) { return holds(row.second); });
    if (r != rows.rend()) taken.insert(r->first);
  };
  taken.insert(rows.front().first);
  taken.insert(rows.back().first);
  first([&](int year) { return year != rows.front().second; });
  last([](int year) { return year < Start; });
  first([](int year) { return year == Start; });
  first([](int year) { return year == Inside; });
  last([](int year) { return year <= End; });
  first([](int year) { return year > End; });
  std::set<std::pair<std::size_t, std::string>> shapes;  // column, shape
  for (std::size_t line : taken) {
    const std::vector<std::string> s = valueShapes(lines[line - 1]);
    for (std::size_t c = 0; c < s.size(); ++c) shapes.emplace(c, s[c]);
  }
  for (const auto& [line, year] : rows) {
    const std::vector<std::string> s = valueShapes(lines[line - 1]);
    for (std::size_t c = 0; c < s.size(); ++c)
      if (shapes.emplace(c, s[c]).second) taken.insert(line);
  }
  return taken;
}

/// The lines (from 1) of the mineral table that the sweep takes: those
/// before its first record, the records of the site's minerals, the first
/// record that the reader passes over on its way to them, and the last
/// record, which it never reaches. A record begins with a line "Name:".
std::set<std::size_t> mineralLines(const std::vector<std::string>& lines) {
  static const std::regex nameLine("^([A-Za-z][-A-Za-z0-9]*):");
  const auto ofSite = [](const std::string& name) {
    return std::find(std::begin(SiteMinerals), std::end(SiteMinerals), name) != std::end(SiteMinerals);
  };
  std::vector<bool> takes(lines.size(), true);  // by line (from 0): the lines before the first record
  std::size_t siteRecordsToCome = std::size(SiteMinerals);
  bool passedOver = false;  // a record passed over taken
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    if (!std::regex_search(lines[i], m, nameLine)) {
      if (i > 0) takes[i] = takes[i - 1];  // a line of the record above
      continue;
    }
    const bool site = ofSite(m[1].str());
    takes[i] = site || (siteRecordsToCome > 0 && !passedOver);
    passedOver = passedOver || (!site && takes[i]);
    siteRecordsToCome -= site ? 1 : 0;
  }
  // The last record, which the reader never reaches.
  for (std::size_t i = lines.size(); i-- > 0;) {
    takes[i] = true;
    if (std::regex_search(lines[i], nameLine)) break;
  }
  std::set<std::size_t> taken;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (takes[i]) taken.insert(i + 1);
  return taken;
}

/// The decimal points of every input file swept in the run `run`: of a long
/// table those of its layout rows, of the mineral table those of the lines
/// that mineralLines takes; at most SpotsPerFile of each file, evenly
/// spread; the order is fixed.
std::vector<Spot> sweepSpots(const fs::path& site, RunKind run) {
  std::vector<Spot> spots;
  for (const fs::path& file : shortdemo::inputFiles(site)) {
    if (runFor(file) != run) continue;
    const std::string text = readFile(site / file);
    const bool everyLine = !isLongTable(file) && file.filename() != MineralTable;
    const std::set<std::size_t> lines = isLongTable(file) ? layoutRows(linesOf(text))
                                        : everyLine       ? std::set<std::size_t>{}
                                                          : mineralLines(linesOf(text));
    std::vector<Spot> all;
    std::size_t line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') ++line;
      if (text[i] == '.' && i > 0 && i + 1 < text.size() && isDigit(text[i - 1]) && isDigit(text[i + 1]) &&
          (everyLine || lines.count(line)))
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

using Results = std::map<std::string, std::string>;  ///< file name -> bytes

/// The result files of the site in `dir` (with the file of calibrated base
/// saturation), which are then removed, so that the next run starts from
/// the results folder as the demo ships it.
Results takeResults(const fs::path& dir) {
  Results results;
  const fs::path site = dir / Site;
  for (const auto& e : fs::directory_iterator(site / "results")) {
    if (e.path().filename() == "README.txt") continue;
    results[e.path().filename().string()] = readFile(e.path());
    fs::remove(e.path());
  }
  if (fs::exists(site / "Skogaby.bs")) {
    results["Skogaby.bs"] = readFile(site / "Skogaby.bs");
    fs::remove(site / "Skogaby.bs");
  }
  return results;
}

/// The names of the files that `a` and `b` do not hold alike.
std::string differingFiles(const Results& a, const Results& b) {
  std::string names;
  for (const auto& [name, text] : a)
    if (!b.count(name) || b.at(name) != text) names += " " + name;
  for (const auto& [name, text] : b)
    if (!a.count(name)) names += " " + name;
  return names;
}

/// The program's results of the site in `dir`, unmutated: the reference.
Results referenceResults(const fs::path& dir) {
  const shortdemo::TimedRun run = shortdemo::runTimed(dir);
  EXPECT_FALSE(run.signalled);
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  return takeResults(dir);
}

/// Does the console name the file and "line N"?
bool namesFileAndLine(const std::string& console, const fs::path& file, std::size_t line) {
  const std::regex lineN("line " + std::to_string(line) + "([^0-9]|$)");
  return console.find(file.filename().string()) != std::string::npos && std::regex_search(console, lineN);
}

/// The last `n` characters of `text`.
std::string tail(const std::string& text, std::size_t n = 2000) {
  return text.substr(text.size() > n ? text.size() - n : 0);
}

class DecimalCommaSweep : public testsupport::TempDirTest, public ::testing::WithParamInterface<RunKind> {};

TEST_P(DecimalCommaSweep, StopsAtTheCommaOrChangesNothing) {
  const fs::path site = dir() / "site";
  makeRunSite(site, GetParam());
  std::string minerals;
  for (const char* m : SiteMinerals) minerals += (minerals.empty() ? "" : " ") + std::string(m);
  ASSERT_NE(readFile(site / Site / "Skogaby.soil").find("\n" + minerals + " "), std::string::npos)
      << "the site file names other minerals than " << minerals;
  const std::vector<Spot> spots = sweepSpots(site, GetParam());
  ASSERT_FALSE(spots.empty());
  const Results reference = referenceResults(site);
  ASSERT_FALSE(reference.empty());
  shortdemo::CaseGuard guard;
  int stops = 0, unchanged = 0;
  for (const Spot& s : spots) {
    const fs::path file = site / s.file;
    const std::string original = readFile(file);
    std::string text = original;
    text[s.at] = ',';
    const std::size_t from = text.rfind('\n', s.at) + 1;  // npos + 1 is 0: the first line
    const std::string where = s.file.string() + ", line " + std::to_string(s.line) + ": " +
                              text.substr(from, text.find('\n', s.at) - from);
    SCOPED_TRACE(where);
    guard.start(where);
    writeFile(file, text);
    const testsupport::InProcessRun run = testsupport::runInProcess(site);
    writeFile(file, original);
    const Results results = takeResults(site);
    if (run.status == 0) {
      ++unchanged;
      EXPECT_TRUE(results == reference) << "other results, and no stop:" << differingFiles(results, reference);
    } else {
      ++stops;
      EXPECT_TRUE(run.status == FIO::EXIT_FATAL || run.status == FIO::EXIT_READ_FAILED) << run.status;
      EXPECT_TRUE(namesFileAndLine(run.console, s.file, s.line)) << tail(run.console);
    }
  }
  std::cout << stops + unchanged << " decimal commas: " << stops << " stopped the run, " << unchanged
            << " left the results as they were\n";
}

INSTANTIATE_TEST_SUITE_P(Runs, DecimalCommaSweep,
                         ::testing::Values(RunKind::Plain, RunKind::SecondDeposition, RunKind::Calibrated),
                         [](const ::testing::TestParamInfo<RunKind>& info) {
                           switch (info.param) {
                             case RunKind::SecondDeposition: return std::string("SecondDepositionTable");
                             case RunKind::Calibrated: return std::string("CalibrationTargets");
                             default: return std::string("EveryOtherFile");
                           }
                         });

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

bool beginsWithDigit(const std::string& line) { return !line.empty() && isDigit(line[0]); }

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
  const Results blanks = referenceResults(dir() / "blanks");
  ASSERT_FALSE(blanks.empty());
  for (const CommaLayout& k : commaLayouts) {
    SCOPED_TRACE(k.name);
    const fs::path site = dir() / "commas";
    fs::remove_all(site);
    makeRunSite(site, RunKind::Plain);
    k.apply(site);
    const testsupport::InProcessRun commas = testsupport::runInProcess(site);
    EXPECT_EQ(commas.status, 0) << tail(commas.console);
    const Results results = takeResults(site);
    EXPECT_TRUE(results == blanks) << "other results:" << differingFiles(results, blanks);
  }
}

}  // namespace
