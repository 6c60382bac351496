// The example script examples/layer_means.py on the demo's results: it must
// keep reading the result files as the program writes them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using testsupport::readFile;
using testsupport::runQuilder;
using testsupport::writeFile;

std::vector<std::string> splitTabs(const std::string& line) {
  std::vector<std::string> cells;
  std::stringstream s(line);
  for (std::string c; std::getline(s, c, '\t');) cells.push_back(c);
  return cells;
}

/// The monthly values of one column of a per-layer result file.
std::vector<double> column(const std::filesystem::path& file, const std::string& name) {
  std::istringstream in(readFile(file));
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> header = splitTabs(line);
  std::size_t k = 0;
  while (k < header.size() && header[k] != name) ++k;
  std::vector<double> values;
  while (std::getline(in, line)) values.push_back(std::stod(splitTabs(line).at(k)));
  return values;
}

/// Mean of the 12 monthly rows of year `index` (0 for the start year).
double yearMean(const std::vector<double>& monthly, std::size_t index) {
  double s = 0.0;
  for (std::size_t i = 12 * index; i < 12 * index + 12; ++i) s += monthly.at(i);
  return s / 12.0;
}

/// The printed line of `year`, split into its five numbers.
std::vector<double> printedYear(const std::string& out, int year) {
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    int y = 0;
    if (!(words >> y) || y != year) continue;
    std::vector<double> v{static_cast<double>(y)};
    for (double x; words >> x;) v.push_back(x);
    return v;
  }
  return {};
}

class LayerMeansScript : public testsupport::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  }

  /// The demo with two combinations, 111 and 121, which differ in their deposition.
  void runDemo() {
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
    std::string config = readFile("data/common/initfile.txt");
    const std::string management = "1 2    ! management";
    config.replace(config.find(management), management.size(), "1      ! management");
    writeFile("data/common/initfile.txt", config);
    const auto r = runQuilder(dir());
    ASSERT_EQ(r.status, 0) << r.output;
  }

  /// Run the script with `args`; its exit status, and its output in `out`.
  int script(const std::string& args, std::string& out) {
    const std::string cmd = "python3 '" QUILDER_SOURCE_DIR "/examples/layer_means.py' " + args + " > .script 2>&1";
    const int raw = std::system(cmd.c_str());
    out = readFile(".script");
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  }

  const std::filesystem::path results = "data/sites/Skogaby/results";
};

TEST_F(LayerMeansScript, YearlyMeansOfTwoCombinationsGroupTheMonthsByCalendarYear) {
  ASSERT_NO_FATAL_FAILURE(runDemo());
  std::string out;
  ASSERT_EQ(script("data/sites/Skogaby/results --runs 111 121 --layer 2 --no-plot", out), 0) << out;
  EXPECT_EQ(out.rfind("Skogaby, layer 2: yearly means of the monthly values, runs 111 and 121\n", 0), 0u) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2 + 151) << out;
  // January of every year after the first is stamped in the year before; the
  // means must still take the twelve rows of the calendar year (grouped by
  // the stamp, 1950 would get thirteen rows and 2100 eleven).
  for (const auto& [year, index] : {std::pair{1950, 0}, std::pair{1951, 1}, std::pair{2100, 150}}) {
    const std::vector<double> printed = printedYear(out, year);
    ASSERT_EQ(printed.size(), 5u) << year << "\n" << out;
    const std::size_t i = static_cast<std::size_t>(index);
    EXPECT_NEAR(printed[1], yearMean(column(results / "Skogaby.res2.111.txt", "Modelled pH"), i), 5.1e-4) << year;
    EXPECT_NEAR(printed[2], yearMean(column(results / "Skogaby.res2.121.txt", "Modelled pH"), i), 5.1e-4) << year;
    EXPECT_NEAR(printed[3], yearMean(column(results / "Skogaby.res2.111.txt", "Modelled BS"), i), 5.1e-5) << year;
    EXPECT_NEAR(printed[4], yearMean(column(results / "Skogaby.res2.121.txt", "Modelled BS"), i), 5.1e-5) << year;
  }
}

TEST_F(LayerMeansScript, MissingCombinationsAreNamed) {
  writeFile("results/S.res1.111.txt", "year\tModelled BS\tModelled pH\n");
  std::string out;
  EXPECT_EQ(script("results --runs 111 122 --no-plot", out), 1);
  EXPECT_NE(out.find("no results of combination 122 for layer 1 in results"), std::string::npos) << out;
  EXPECT_EQ(script("results --runs 111 111 111 --no-plot", out), 1);
  EXPECT_NE(out.find("3 scenario codes given; the table holds one or two"), std::string::npos) << out;
}

TEST_F(LayerMeansScript, OneCombinationPrintsOneColumnEach) {
  // Two months of 1950, whose year the DOC file gives.
  writeFile("results/S.res1.111.txt", "year\tModelled BS\tModelled pH\n1949.9945\t0.2\t4.4\n1950.0849\t0.3\t4.6\n");
  writeFile("results/DOC.111.txt", "Year\tDOC\n1950\t1\n1950\t1\n");
  std::string out;
  ASSERT_EQ(script("results --no-plot", out), 0) << out;
  EXPECT_EQ(out,
            "S, layer 1: yearly means of the monthly values, run 111\n"
            "year    pH 111    BS 111\n"
            "1950     4.500    0.2500\n");
  ASSERT_EQ(script("results --runs 111 --no-plot", out), 0) << out;
  EXPECT_NE(out.find("1950     4.500    0.2500\n"), std::string::npos) << out;
}

}  // namespace
