// The example scripts examples/layer_means.py and examples/plot_run.py on
// the demo's results: they must keep reading the result files as the program
// writes them.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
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
    // Looked up on the PATH, not started: a Python start costs more than
    // the rest of such a test.
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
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

// The example script examples/plot_run.py: the PNG files it draws of the
// demo's results, the series in them, and the faults of its input.
namespace {

const std::string SystemPython = "/usr/bin/python3";

/// Run `command` with its output into `out`; its exit status.
int shell(const std::string& command, std::string& out) {
  const int raw = std::system((command + " > .shell 2>&1").c_str());
  out = readFile(".shell");
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class PlotRunScript : public testsupport::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    if (!std::filesystem::exists(SystemPython)) GTEST_SKIP() << SystemPython << " is not installed";
    // Debian's package, as scripts/deps.sh installs it; looked for, not
    // imported, since an import costs more than the rest of such a test.
    ASSERT_TRUE(std::filesystem::exists("/usr/lib/python3/dist-packages/matplotlib/__init__.py"))
        << "python3-matplotlib is not installed (scripts/deps.sh installs it)";
  }

  /// The demo with the one combination 111, and a stored base saturation as
  /// a calibration of the demo writes it (so that the calibration is drawn).
  void runDemo() {
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
    testsupport::editFile("data/common/initfile.txt", "1 2    ! deposition", "1      ! deposition");
    testsupport::editFile("data/common/initfile.txt", "1 2    ! management", "1      ! management");
    writeFile(site / "Skogaby.bs",
              " calibrated base saturation\n"
              "  0.599549442643587       9.240259814585148E-005\n"
              "  0.401330971246225       8.281280782061307E-006\n"
              "  0.353437775475498       2.179077915530459E-006\n"
              "  0.320516814938795       1.065755289138576E-006\n");
    const auto r = runQuilder(dir());
    ASSERT_EQ(r.status, 0) << r.output;
  }

  /// A run of two months of a one-layer site S in results/, its site files
  /// in the working folder.
  void smallRun() {
    writeFile("results/DOC.111.txt", "Year\tDOY\ttimestep\tDOC layer1\n1950\t 15\t 1950.0000\t 8.0\n"
                                     "1950\t349\t 1950.9123\t 8.1\n");
    writeFile("results/S.tre.111.txt",
              "timestep\tLeaves (g/m2)\tLAI (m2/m2)\tStem (g/m2)\tFineroots (g/m2)\n"
              " 1950.0000\t     1300.00\t        6.34\t    10978.15\t      244.18\n"
              " 1950.9123\t     1040.00\t        5.10\t    10855.71\t      200.70\n");
    writeFile("results/S.wat.111.txt", "Timestep\tPrec(l/m2)\n 1950.0000\t       95.00\n 1950.9123\t      105.00\n");
    writeFile("results/S.res1.111.txt", "year\tModelled BS\tModelled pH\tModelled Alm (\xB5mol/l)\n"
                                         "1950.\t0.778E-01\t4.1476\t56.1\n1950.91\t0.31E-01\t3.9\t210.\n");
    writeFile("S.dep1", "Year\tSO4\tCl\tNO3\tNH4\tCa\tMg\tK\tNa\n1950\t60.0\t150.0\t20.0\t25.0\t30.0\t32.0\t6.0\t130.0\n");
    writeFile("S.cal", "targets\nper layer\n1\n1950\n0.10\n0.04\n0.03\n");
  }

  /// Run the script with `python` and `args`; its exit status, its output in `out`.
  int script(const std::string& python, const std::string& args, std::string& out) {
    return shell(python + " '" QUILDER_SOURCE_DIR "/examples/plot_run.py' " + args, out);
  }

  const std::filesystem::path site = "data/sites/Skogaby";
  const std::filesystem::path results = site / "results";
};

/// "NAME WIDTH HEIGHT PANELS" of each PNG file, decoded.
std::map<std::string, std::vector<double>> pngs(const std::vector<std::filesystem::path>& files) {
  std::string command = SystemPython + " '" QUILDER_SOURCE_DIR "/tests/data/plot_run/png_panels.py'";
  for (const auto& f : files) command += " '" + f.string() + "'";
  std::string out;
  EXPECT_EQ(shell(command, out), 0) << out;
  std::map<std::string, std::vector<double>> sizes;
  std::istringstream lines(out);
  for (std::string name; lines >> name;) {
    std::vector<double> v(3);
    lines >> v[0] >> v[1] >> v[2];
    sizes[name] = v;
  }
  return sizes;
}

TEST_F(PlotRunScript, DrawsTheDemoRunIntoPngFilesOfTheirPanels) {
  ASSERT_NO_FATAL_FAILURE(runDemo());
  std::string out;
  ASSERT_EQ(script(SystemPython, results.string() + " --run 111", out), 0) << out;
  const std::filesystem::path plots = results / "plots";
  const std::vector<std::string> names = {"Skogaby.111.stand.png", "Skogaby.111.layers.png",
                                          "Skogaby.111.drivers.png", "Skogaby.111.calibration.png"};
  std::vector<std::filesystem::path> files;
  for (const std::string& n : names) {
    files.push_back(plots / n);
    EXPECT_NE(out.find("wrote " + (plots / n).string() + "\n"), std::string::npos) << out;
  }
  // Width and height in pixels, and panels: 3 of the stand, 3 for each of the
  // 4 layers, precipitation and two of deposition, 1 of the calibration.
  const std::map<std::string, std::vector<double>> expected = {{names[0], {1000, 800, 3}},
                                                               {names[1], {1200, 1100, 12}},
                                                               {names[2], {1000, 800, 3}},
                                                               {names[3], {800, 500, 1}}};
  EXPECT_EQ(pngs(files), expected);
}

/// The series of every line that the figures of the demo's run draw, as the
/// script's own reading and drawing give them.
struct Drawn {
  double firstX = 0.0, lastX = 0.0;
  bool rising = false;
  std::vector<double> y;
};

TEST_F(PlotRunScript, SeriesDrawnAreTheColumnsOfTheResultFiles) {
  ASSERT_NO_FATAL_FAILURE(runDemo());
  writeFile("series.py",
            "import sys\n"
            "sys.path.insert(0, sys.argv[1])\n"
            "import plot_run\n"
            "run = plot_run.read_run(sys.argv[2], '111')\n"
            "for name, fig in plot_run.figures(run):\n"
            "    for i, ax in enumerate(fig.axes):\n"
            "        for line in ax.lines:\n"
            "            x = [float(v) for v in line.get_xdata()]\n"
            "            y = [float(v) for v in line.get_ydata()]\n"
            "            rising = all(a < b for a, b in zip(x, x[1:]))\n"
            "            print('\\t'.join([f'{name}|{i}|{line.get_label()}', repr(x[0]), repr(x[-1]), str(rising)]\n"
            "                            + [repr(v) for v in y]))\n");
  std::string out;
  ASSERT_EQ(shell("PYTHONIOENCODING=latin-1 " + SystemPython + " series.py '" QUILDER_SOURCE_DIR "/examples' " +
                      results.string(),
                  out),
            0)
      << out;
  std::map<std::string, Drawn> drawn;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const std::vector<std::string> c = splitTabs(line);
    ASSERT_GE(c.size(), 5u) << line;
    Drawn d{std::stod(c[1]), std::stod(c[2]), c[3] == "True", {}};
    for (std::size_t k = 4; k < c.size(); ++k) d.y.push_back(std::stod(c[k]));
    drawn[c[0]] = d;
  }
  const auto expectSeries = [&](const std::string& key, const std::vector<double>& values) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(drawn.count(key));
    EXPECT_EQ(drawn[key].y, values);
    EXPECT_TRUE(drawn[key].rising);
  };
  // Monthly series, at the dates of January 1950 to December 2100.
  const auto expectMonthly = [&](const std::string& key, const std::filesystem::path& file, const std::string& name) {
    expectSeries(key, column(file, name));
    EXPECT_GE(drawn[key].firstX, 1950.0);
    EXPECT_LT(drawn[key].firstX, 1951.0);
    EXPECT_GE(drawn[key].lastX, 2100.0);
    EXPECT_LT(drawn[key].lastX, 2101.0);
  };
  const std::filesystem::path tre = results / "Skogaby.tre.111.txt";
  expectMonthly("Skogaby.111.stand.png|0|Leaves (g/m2)", tre, "Leaves (g/m2)");
  expectMonthly("Skogaby.111.stand.png|1|Stem (g/m2)", tre, "Stem (g/m2)");
  expectMonthly("Skogaby.111.stand.png|2|Fineroots (g/m2)", tre, "Fineroots (g/m2)");
  const std::string layerColumns[] = {"Modelled pH", "Modelled BS", "Modelled Alm (\xB5mol/l)"};
  for (int l = 1; l <= 4; ++l)
    for (int k = 0; k < 3; ++k)
      expectMonthly("Skogaby.111.layers.png|" + std::to_string(3 * (l - 1) + k) + "|" + layerColumns[k],
                    results / ("Skogaby.res" + std::to_string(l) + ".111.txt"), layerColumns[k]);
  expectMonthly("Skogaby.111.drivers.png|0|Prec(l/m2)", results / "Skogaby.wat.111.txt", "Prec(l/m2)");
  // The deposition table of the run holds a row for every year of it.
  const std::pair<int, const char*> ions[] = {{1, "SO4"}, {1, "NO3"}, {1, "NH4"}, {2, "Ca"},
                                              {2, "Mg"},  {2, "K"},   {2, "Na"},  {2, "Cl"}};
  for (const auto& [axis, ion] : ions) {
    const std::string key = "Skogaby.111.drivers.png|" + std::to_string(axis) + "|" + ion;
    expectSeries(key, column(site / "Skogaby.dep1", ion));
    EXPECT_EQ(drawn[key].firstX, 1950.0);
    EXPECT_EQ(drawn[key].lastX, 2100.0);
  }
  // Each layer's target, Ca + Mg + K of its block, against its base
  // saturation in December of its observation year, 1998.
  std::vector<double> targets;
  std::istringstream cal(readFile(site / "Skogaby.cal"));
  std::vector<double> first;
  std::string line;
  for (int n = 0; std::getline(cal, line); ++n)
    if (n >= 2) first.push_back(std::stod(line));
  ASSERT_EQ(first.size(), 20u);
  for (std::size_t l = 0; l < 4; ++l) targets.push_back(first[5 * l + 2] + first[5 * l + 3] + first[5 * l + 4]);
  expectSeries("Skogaby.111.calibration.png|0|target (Ca + Mg + K)", targets);
  const std::vector<double> years = column(results / "DOC.111.txt", "Year");
  const std::vector<double> days = column(results / "DOC.111.txt", "DOY");
  std::size_t december = 0;
  while (december < years.size() && !(years[december] == 1998 && days[december] == 349)) ++december;
  ASSERT_LT(december, years.size());
  std::vector<double> simulated;
  for (int l = 1; l <= 4; ++l)
    simulated.push_back(column(results / ("Skogaby.res" + std::to_string(l) + ".111.txt"), "Modelled BS").at(december));
  expectSeries("Skogaby.111.calibration.png|0|simulated, December of the year", simulated);
}

TEST_F(PlotRunScript, RunsItselfAgainWithTheSystemPythonWhereMatplotlibIsMissing) {
  // -S keeps Debian's packages, and so matplotlib, out of the Python that
  // starts the script.
  smallRun();
  std::string out;
  ASSERT_NE(shell(SystemPython + " -S -c 'import matplotlib'", out), 0) << out;
  ASSERT_EQ(script(SystemPython + " -S", "results --run 111 --out pngs", out), 0) << out;
  EXPECT_EQ(out, "wrote pngs/S.111.stand.png\nwrote pngs/S.111.layers.png\nwrote pngs/S.111.drivers.png\n");
  // S.cal without S.bs: no calibration plot.
  EXPECT_FALSE(std::filesystem::exists("pngs/S.111.calibration.png"));
  EXPECT_EQ(readFile("pngs/S.111.stand.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(PlotRunScript, FaultsOfItsInputNameTheFileAndTheColumn) {
  const struct {
    const char* fault;
    std::function<void()> make;
    std::string message;
  } cases[] = {
      {"a missing column",
       [] { testsupport::editFile("results/S.tre.111.txt", "Stem (g/m2)", "Stems (g/m2)"); },
       "plot_run.py: results/S.tre.111.txt has no column \"Stem (g/m2)\"\n"},
      {"a missing file", [] { std::filesystem::remove("results/S.wat.111.txt"); },
       "plot_run.py: cannot read results/S.wat.111.txt: No such file or directory\n"},
      {"a missing deposition table", [] { std::filesystem::remove("S.dep1"); },
       "S.dep1: No such file or directory\n"},
      {"a value that is no number", [] { testsupport::editFile("results/S.tre.111.txt", "10855.71", "1O855.71"); },
       "plot_run.py: results/S.tre.111.txt, line 3, column \"Stem (g/m2)\": \"1O855.71\" is not a number\n"},
      {"a deposition that is no number", [] { testsupport::editFile("S.dep1", "25.0", "n.a."); },
       "S.dep1, line 2, column \"NH4\": \"n.a.\" is not a number\n"},
      {"a file with fewer rows", [] { writeFile("results/S.wat.111.txt", "Timestep\tPrec(l/m2)\n1950.0\t95.0\n"); },
       "plot_run.py: results/S.wat.111.txt has 1 rows but results/DOC.111.txt has 2\n"},
      {"a calibration target that is no number",
       [] {
         writeFile("S.bs", " calibrated base saturation\n 0.1 1e-5\n");
         testsupport::editFile("S.cal", "0.10", "O.10");
       },
       "S.cal, line 5: the exchangeable Ca of layer 1 is \"O.10\", not a number\n"},
      {"an observation year outside the run",
       [] {
         writeFile("S.bs", " calibrated base saturation\n 0.1 1e-5\n");
         testsupport::editFile("S.cal", "1950", "1951");
       },
       "has no December record of 1951, the observation year of layer 1 in "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    smallRun();
    std::filesystem::remove("S.bs");
    c.make();
    std::string out;
    EXPECT_EQ(script(SystemPython, "results --run 111", out), 1);
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
    EXPECT_FALSE(std::filesystem::exists("results/plots")) << "nothing is drawn";
  }
}

}  // namespace
