// A sweep of bad input: the demo site's input files, each case with one
// mutation (a value replaced, lines dropped, doubled or swapped, the file cut
// or emptied, CRLF line ends, binary bytes). Every case must end within the
// time limit with status 0, 1 or 2, without a sanitizer report, and a run
// that ends with 0 must hold no NaN or Inf in its result files. The cases
// come from a fixed seed, so every run of the tests sweeps the same cases.
//
// The site is the shortened copy of the demo (ShortDemo.h). The program runs
// in the test's own process (DemoSupport.h) from a fresh model state, in a
// fresh copy of the site for each case. A case that hangs or crashes, or
// that a sanitizer reports (the sanitizer then ends the process), ends the
// test program; shortdemo::CaseGuard names it on standard error, except
// after a report of the UndefinedBehaviorSanitizer, which names the line of
// the code.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "Fingerprints.h"
#include "ShortDemo.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using shortdemo::inputFiles;
using shortdemo::makeSite;
using shortdemo::replaceIn;
using shortdemo::Site;
using testsupport::readFile;
using testsupport::writeFile;

constexpr int Batches = 24;       ///< parameterised tests, run in parallel by ctest
constexpr int CasesPerBatch = 10;
constexpr std::uint32_t Seed = 20240613;

/// Values put in place of a number: words, limits of the number types,
/// zero, signs, separators and the other free-format items.
const char* const Replacements[] = {"",   "abc", "1e400", "-1",  "0",      "-0",     "-999999", "99999999999",
                                    "2147483648", "1e-320", "-1e30", "1e30", "0.0",  "1,2",    "*",
                                    "/",  "'x'", "T",     "3.4e38", "1e-30", "1e12",  "-2147483649"};

/// The deterministic choices of one case.
class Choices {
 public:
  explicit Choices(std::uint32_t seed) : rng_(seed) {}
  /// A number in 0 .. n-1 (n > 0), the same on every platform.
  std::size_t below(std::size_t n) { return static_cast<std::size_t>(rng_() % n); }

 private:
  std::mt19937 rng_;
};

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at; (at = text.find('\n', from)) != std::string::npos; from = at + 1)
    lines.push_back(text.substr(from, at - from));
  lines.push_back(text.substr(from));
  return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
  return text;
}

/// One mutation of a file's text; returns what it did.
struct Mutation {
  const char* kind;
  std::string (*apply)(Choices&, std::string&);
};

std::string replaceNumber(Choices& c, std::string& text) {
  static const std::regex number("[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eEdD][-+]?[0-9]+)?");
  std::vector<std::pair<std::size_t, std::size_t>> spots;
  for (std::sregex_iterator m(text.begin(), text.end(), number), end; m != end; ++m) {
    const std::size_t at = static_cast<std::size_t>(m->position());
    if (at > 0 && (std::isalpha(static_cast<unsigned char>(text[at - 1])) || text[at - 1] == '_')) continue;
    spots.emplace_back(at, static_cast<std::size_t>(m->length()));
  }
  if (spots.empty()) return "no number";
  const auto [at, length] = spots[c.below(spots.size())];
  const std::string by = Replacements[c.below(std::size(Replacements))];
  const std::string what = "byte " + std::to_string(at) + ": " + text.substr(at, length) + " -> '" + by + "'";
  text.replace(at, length, by);
  return what;
}

std::string dropLine(Choices& c, std::string& text) {
  std::vector<std::string> lines = splitLines(text);
  const std::size_t i = c.below(lines.size());
  lines.erase(lines.begin() + static_cast<long>(i));
  text = joinLines(lines);
  return "line " + std::to_string(i + 1) + " dropped";
}

std::string doubleLine(Choices& c, std::string& text) {
  std::vector<std::string> lines = splitLines(text);
  const std::size_t i = c.below(lines.size());
  lines.insert(lines.begin() + static_cast<long>(i), lines[i]);
  text = joinLines(lines);
  return "line " + std::to_string(i + 1) + " doubled";
}

std::string swapLines(Choices& c, std::string& text) {
  std::vector<std::string> lines = splitLines(text);
  if (lines.size() < 2) return "too short to swap";
  const std::size_t i = c.below(lines.size() - 1);
  std::swap(lines[i], lines[i + 1]);
  text = joinLines(lines);
  return "lines " + std::to_string(i + 1) + " and " + std::to_string(i + 2) + " swapped";
}

std::string foreignLine(Choices& c, std::string& text) {
  static const char* const lines_[] = {"garbage here", "1 2 3 4 5 6 7 8 9", "\t\t", ",,,,", "-", "/"};
  std::vector<std::string> lines = splitLines(text);
  const std::size_t i = c.below(lines.size() + 1);
  const std::string line = lines_[c.below(std::size(lines_))];
  lines.insert(lines.begin() + static_cast<long>(i), line);
  text = joinLines(lines);
  return "'" + line + "' put before line " + std::to_string(i + 1);
}

std::string cut(Choices& c, std::string& text) {
  const std::size_t n = c.below(text.size() + 1);
  text.resize(n);
  return "cut after byte " + std::to_string(n);
}

std::string crlf(Choices&, std::string& text) {
  text = std::regex_replace(text, std::regex("\n"), "\r\n");
  return "CRLF line ends";
}

std::string emptied(Choices&, std::string& text) {
  text.clear();
  return "emptied";
}

std::string longLine(Choices& c, std::string& text) {
  std::vector<std::string> lines = splitLines(text);
  const std::size_t i = c.below(lines.size());
  lines[i] += " " + std::string(5000, '9');
  text = joinLines(lines);
  return "5000 digits added to line " + std::to_string(i + 1);
}

std::string binary(Choices& c, std::string& text) {
  const std::size_t n = c.below(text.size() + 1);
  text.insert(n, std::string("\0\0\xff\xfe", 4));
  return "binary bytes at byte " + std::to_string(n);
}

/// The kinds with their weights: replaced numbers most often.
const Mutation Mutations[] = {
    {"number", replaceNumber}, {"number", replaceNumber}, {"number", replaceNumber}, {"number", replaceNumber},
    {"number", replaceNumber}, {"number", replaceNumber}, {"drop line", dropLine},   {"double line", doubleLine},
    {"swap lines", swapLines}, {"foreign line", foreignLine}, {"cut", cut},         {"CRLF", crlf},
    {"empty", emptied},        {"long line", longLine},   {"binary", binary},
};

/// NaN or Inf in any result file of the site.
std::string nonFinite(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir / Site / "results")) {
    const std::string text = readFile(e.path());
    if (text.find("NaN") != std::string::npos || text.find("Inf") != std::string::npos)
      return e.path().filename().string();
  }
  return {};
}

class BadInputSweep : public testsupport::TempDirTest, public ::testing::WithParamInterface<int> {};

TEST_P(BadInputSweep, EndsCleanly) {
  const fs::path base = dir() / "site";
  makeSite(base);
  const std::vector<fs::path> files = inputFiles(base);
  shortdemo::CaseGuard guard;
  for (int k = 0; k < CasesPerBatch; ++k) {
    const int number = GetParam() * CasesPerBatch + k;
    Choices c(Seed + static_cast<std::uint32_t>(number));
    const fs::path work = dir() / ("case" + std::to_string(number));
    fs::copy(base, work, fs::copy_options::recursive);
    const fs::path file = files[c.below(files.size())];
    const Mutation& m = Mutations[c.below(std::size(Mutations))];
    std::string text = readFile(work / file);
    const std::string what = m.apply(c, text);
    writeFile(work / file, text);
    const std::string description =
        "case " + std::to_string(number) + ": " + file.string() + ", " + m.kind + ", " + what;
    SCOPED_TRACE(description);
    guard.start(description);

    const testsupport::InProcessRun run = testsupport::runInProcess(work);
    const int status = run.status;
    EXPECT_TRUE(status == 0 || status == 1 || status == 2) << "status " << status << "\n" << run.console;
    if (status == 0) {
      EXPECT_EQ(nonFinite(work), "") << "NaN or Inf after a run that ended with 0";
    }
    std::error_code ec;
    if (!HasFailure()) fs::remove_all(work, ec);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadInputSweep, ::testing::Range(0, Batches));

// Mistakes that read as numbers: each stops the shortened demo with its file,
// its line and the value, before a result row is written.
class BadInputRefusal : public testsupport::TempDirTest {};

TEST_F(BadInputRefusal, ValuesThatReadWellButCannotBeStopTheRun) {
  struct Case {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    const char* message;
  } cases[] = {
      {"decimal commas in the isotherm exponents", "Skogaby.soil", "8.0 6.0e-5 2.0 0.5 0.5 0.5",
       "8.0 6.0e-5 2.0 0.5 0,5 0,5",
       " Error in file data\\sites\\Skogaby\\Skogaby.soil, line 9:\n 0,5: a decimal comma? Write 0.5\n"},
      {"a typo in a middle deposition row", "Skogaby.dep1", "2095\t18.0\t150.0", "2095\tl8.0\t150.0",
       " Error in file data\\sites\\Skogaby\\Skogaby.dep1, line 147:\n l8.0: does not read as a number; a"
       " deposition row holds 9 numbers\n"},
      {"an initial growth state with values left over", "Skogaby_grw.init", "48.0     30.0     14.0     6.0",
       "48.0     30.0     14.0     6.0  7.5",
       " Error in file data\\sites\\Skogaby\\Skogaby_grw.init, line 29:\n the number after the 125 values is"
       " 7.5:\n the site's 4 layers need 125 values in this file\n"},
      {"a climate record with decimal commas", "Skogaby.clim1", "2090  15   -1.5   -4.0    1.0   95.0",
       "2090  15   -1,5   -4,0    1,0   95,0",
       " Error in file data\\sites\\Skogaby\\Skogaby.clim1, line 2:\n -1,5: a decimal comma? Write -1.5\n"},
      {"a window one year later than the climate file", "Skogaby.sce2", "2090 2105", "2091 2105",
       " Error in file data\\sites\\Skogaby\\Skogaby.clim1, line 2:\n line 3 of"
       " data\\sites\\Skogaby\\Skogaby.sce2 names 2091 to 2105:\n the climate file's records within the run's"
       " years begin with 2090\n"},
      {"a deleted climate record", "Skogaby.clim1", "2095 196   16.0   10.4   21.6   60.1  1087  361.5\n", "",
       " Error in file data\\sites\\Skogaby\\Skogaby.clim1, line 62:\n line 3 of"
       " data\\sites\\Skogaby\\Skogaby.sce2 names 2090 to 2105:\n the year 2095 holds 11 records, the average"
       " year 12\n"},
      {"two deposition rows swapped", "Skogaby.dep1", "2095\t18.0\t150.0\t22.0\t30.0\t12.0\t32.0\t4.0\t130.0\n"
       "2096\t18.0\t150.0\t22.0\t30.0\t12.0\t32.0\t4.0\t130.0",
       "2096\t18.0\t150.0\t22.0\t30.0\t12.0\t32.0\t4.0\t130.0\n"
       "2095\t18.0\t150.0\t22.0\t30.0\t12.0\t32.0\t4.0\t130.0",
       " Error in file data\\sites\\Skogaby\\Skogaby.dep1, line 148:\n the year 2095 follows 2096 of line 147:\n"
       " the rows run in order of year, each year once\n"},
      {"a PAR of -999", "Skogaby.clim1", "2092 105    6.1    0.9   11.3   57.2   678",
       "2092 105    6.1    0.9   11.3   57.2  -999",
       " Error in file data\\sites\\Skogaby\\Skogaby.clim1, line 29:\n the PAR is -999: it must be a number of 0 or"
       " more\n"},
      {"an adsorbing layer without sulphate in solution", "Skogaby_soil.init",
       "5e-5             1e-4             1e-5             5.459244137e-5",
       "0                1e-4             1e-5             5.459244137e-5",
       " Error in file data\\sites\\Skogaby\\Skogaby_soil.init, line 30:\n SO4 of layer 3 is 0:\n a layer that"
       " adsorbs sulphate needs a concentration above 0\n"},
      {"a negative adsorbed sulphate", "Skogaby_soil.init", "0                2.653165175e-5",
       "0                -2.653165175e-5",
       " Error in file data\\sites\\Skogaby\\Skogaby_soil.init, line 32:\n adsorbedSO4 of layer 3 is"
       " -2.653165175e-5: an adsorbed amount is not below 0\n"},
      {"co-adsorbed base cations that the adsorbed sulphate does not carry", "Skogaby_soil.init",
       "0                2.653165175e-5", "1.0              2.653165175e-5",
       " Error in file data\\sites\\Skogaby\\Skogaby_soil.init, line 32:\n coadsorbedBc of layer 3 is 1.0:\n it must"
       " be (2 - 2) x adsorbedSO4, 0, to its digits\n"},
      {"a mineral that the table lacks", "Skogaby.soil", "K-feldspar Plagioclase Hornblende",
       "K-feldspar Plagioclase Amphibole",
       " Is it possible that you misspelled a mineral name?\n Not found in the file"
       " data\\sites\\Skogaby\\mineraldata_140514.txt: Amphibole\n"},
  };
  const fs::path base = dir() / "site";
  makeSite(base);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const fs::path work = dir() / k.what;
    fs::copy(base, work, fs::copy_options::recursive);
    replaceIn(work / Site / k.file, k.from, k.to);
    const testsupport::RunResult r = testsupport::runQuilder(work);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(k.message), std::string::npos) << r.output;
    EXPECT_EQ(nonFinite(work), "");
  }
}

/// The climate file's records with the day of year of each on the first of
/// its month (1, 32, ..., 335), as a spreadsheet of monthly dates gives it.
void daysOnTheFirst(const fs::path& file) {
  static const std::regex record("^([0-9]+ +)(15|46|74|105|135|166|196|227|258|288|319|349)( )");
  const std::map<std::string, std::string> first = {{"15", "1"},    {"46", "32"},   {"74", "60"},   {"105", "91"},
                                                    {"135", "121"}, {"166", "152"}, {"196", "182"}, {"227", "213"},
                                                    {"258", "244"}, {"288", "274"}, {"319", "305"}, {"349", "335"}};
  std::istringstream in(readFile(file));
  std::string out;
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_search(line, m, record)) line = m[1].str() + first.at(m[2].str()) + m[3].str() + m.suffix().str();
    out += line + "\n";
  }
  writeFile(file, out);
}

/// The names of the files in the results folder of the site in `dir`.
std::set<std::string> resultNames(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / Site / "results")) names.insert(e.path().filename().string());
  return names;
}

// A harvest is taken in the step after day 335 of its year: with the days
// on the first of each month (the last on day 335) the thinning of 2095
// would never be taken. The run stops before its first month instead, and
// writes no result file.
TEST_F(BadInputRefusal, FirstOfMonthDaysWithAHarvestStopTheRun) {
  const fs::path work = dir() / "site";
  makeSite(work);
  daysOnTheFirst(work / Site / "Skogaby.clim1");
  const testsupport::RunResult r = testsupport::runQuilder(work);
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find(" Error in file data\\sites\\Skogaby\\Skogaby.clim1, line 73:\n line 5 of"
                          " data\\sites\\Skogaby\\Skogaby.sce2 harvests in 2095:\n the year 2095 ends with the"
                          " day of year 335: a harvest comes after day 335\n"),
            std::string::npos)
      << r.output;
  EXPECT_EQ(resultNames(work), std::set<std::string>{"README.txt"});
}

/// Every result file of the site in `dir`, by name.
std::map<std::string, std::string> results(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir / Site / "results"))
    files[e.path().filename().string()] = readFile(e.path());
  return files;
}

// Lines that a run never uses, as spreadsheets and hand edits leave them,
// run to the same results as the files without them: a deposition row
// after 2100 without values, a note after the deposition table, a harvest
// row after 2100, and a missing-value code in the CO2 of an observed
// climate record (the series puts 370 ppm there).
TEST_F(BadInputRefusal, LinesTheRunNeverUsesLeaveItsResults) {
  const fs::path base = dir() / "site";
  makeSite(base);
  ASSERT_EQ(testsupport::runQuilder(base).status, 0);
  const std::map<std::string, std::string> expected = results(base);
  ASSERT_GT(expected.size(), 1u);
  const std::string lastRow = "2100\t18.0\t150.0\t22.0\t30.0\t12.0\t32.0\t4.0\t130.0\n";
  const struct {
    const char* what;
    const char* file;
    std::string from, to;
  } cases[] = {
      {"a deposition row after 2100 without values", "Skogaby.dep1", lastRow,
       lastRow + "2101\tn.a.\tn.a.\tn.a.\tn.a.\tn.a.\tn.a.\tn.a.\tn.a.\n"},
      {"a note after the deposition table", "Skogaby.dep1", lastRow, lastRow + "\nsource: EMEP, 2019 run\n"},
      {"a harvest row after 2100", "Skogaby.sce2", "root harvest\n", "root harvest\n2150 1.0 1.0 1.0 0.0 F\n"},
      {"a code in an observed CO2", "Skogaby.clim1", "2097 166   14.9    9.5   20.3   73.0  1099  366.9",
       "2097 166   14.9    9.5   20.3   73.0  1099  -999"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const fs::path work = dir() / k.what;
    fs::copy(base, work, fs::copy_options::recursive);
    for (const auto& e : fs::directory_iterator(work / Site / "results"))
      if (e.path().filename() != "README.txt") fs::remove(e.path());
    replaceIn(work / Site / k.file, k.from, k.to);
    const testsupport::RunResult r = testsupport::runQuilder(work);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(results(work) == expected);
  }
}

// First-of-month days without a harvest: every year closes with its record
// of day 335, and the run goes on to its end, to the results that it has
// always given (stored as fingerprints in tests/data/fingerprints).
TEST_F(BadInputRefusal, FirstOfMonthDaysWithoutAHarvestRun) {
  const fs::path work = dir() / "site";
  makeSite(work);
  daysOnTheFirst(work / Site / "Skogaby.clim1");
  replaceIn(work / Site / "Skogaby.sce2", "2095 0.30", "2195 0.30");
  const testsupport::RunResult r = testsupport::runQuilder(work);
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(nonFinite(work), "");
  EXPECT_NE(r.output.find("Skogaby     2100 "), std::string::npos) << r.output;
  fingerprints::Fingerprints now;
  for (const auto& [name, text] : results(work))
    if (name != "README.txt") now[name] = fingerprints::hex(fingerprints::fnv1a64(text));
  fingerprints::expectStored({"short-demo-first-of-month-days", "the shortened demo with first-of-month days",
                              "tests/test_badinput.cpp", "BadInputRefusal.FirstOfMonthDaysWithoutAHarvestRun"},
                             now);
}

}  // namespace
