// The monthly and yearly result files: names, header lines, the fixed-format
// rows joined by TABs, rows longer than their layout, special values and the
// rewriting of the files by a later run.
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "PRINTOUT.h"
#include "TestSupport.h"

using testsupport::readFile;
using testsupport::ScriptedConsole;
using testsupport::TempDirTest;

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Splits text at each newline with getline, so a final newline adds no empty entry: a header plus
// one row written as "h\nr\n" gives two lines, which the tests use to count rows.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// Splits a line at every TAB and keeps empty fields, so "a\t\tb" gives {"a", "", "b"}. A line
// without a TAB gives one field; when find returns npos, substr takes the rest of the line.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    out.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return out;
    start = tab + 1;
  }
}

/// Everything the four routines read, for a site with `n` layers.
struct Scene {
  // Holds every input the four print routines take. The layer vector, the vegetation roots and the
  // harvested roots must have the same length, because the routines are given the layer count
  // separately.
  GeneralData general;
  std::vector<SoilLayer> layers;
  BiomassData veg, harv;
  GrowthState growth;
  HYDROLOGY::State hydro;
  ClimateSeries clim;
  BIODIVERSITY::State groundVeg;
  std::vector<PlantGroup> plants;
  std::vector<double> cover;
  // MonthIndex picks the climate record the monthly rows read. RunTime is written as the first
  // column, as " 1990.2500". TimeStep scales some per-step columns: an NMN of 250 with 0.1 is
  // printed as 25.00.
  int MonthIndex = 1;
  double RunTime = 1990.25;
  double TimeStep = 0.1;

  // Each root pool gets 100 g with 1 g of each nutrient, and the harvested roots get empty pools,
  // one per layer. BudC is set to 1 so the bud share of the nutrient-pool row has a nonzero
  // divisor unless a test clears it.
  explicit Scene(int n) : layers(static_cast<std::size_t>(n)) {
    veg.root.assign(static_cast<std::size_t>(n), BiomassPool{100.0, {1.0, 1.0, 1.0, 1.0}});
    harv.root.assign(static_cast<std::size_t>(n), BiomassPool{});
    veg.foliage = {850.0, {10.2, 0.85, 4.25, 5.1}};
    veg.wood = {10000.0, {50.0, 10.0, 80.0, 30.0}};
    clim.ClimData.resize(1);
    clim.NumClimSteps = 1;
    for (SoilLayer& l : layers) {
      l.somn = {1.0, 1.0, 1.0, 1.0};
      l.layerOutflow = 0.1;
    }
    growth.BudC = 1.0;
  }
  // Both counts are narrowed to int because the print routines take int counts.
  int nLayers() const { return static_cast<int>(layers.size()); }
  int nPlants() const { return static_cast<int>(plants.size()); }

  // Opens the ten result files and writes their headers. The run code joins clim, dep and mgmt
  // digit by digit, so 2, 1 and 3 give "213".
  void init(FIO::Runtime& rt, PRINTOUT::State& st, std::string_view folder, std::string_view site, int clim1,
            int dep, int mgmt) const {
    PRINTOUT::INITOUTPUT(rt, st, folder, nLayers(), nPlants(), plants, site, clim1, dep, mgmt);
  }
  void month(FIO::Runtime& rt, PRINTOUT::State& st) const {
    PRINTOUT::PRINTMONTHLY(rt, st, general, layers, veg, MonthIndex, RunTime, nLayers(), harv, TimeStep, growth,
                           hydro, clim);
  }
  // Appends the yearly rows to the soil-organic-matter and ground-vegetation files; a year of -999
  // adds none.
  void year(FIO::Runtime& rt, PRINTOUT::State& st, int y) const {
    PRINTOUT::PRINTANNUALLY(rt, st, layers, y, cover, nPlants(), growth, groundVeg);
  }
};

/// The two-layer site whose rows the file table below gives.
Scene knownSite() {
  // Every value below is chosen so that its formatted text appears, unchanged, in the row column
  // of knownFiles.
  Scene s(2);
  s.general.bc0 = 1.5e-4;
  // The month's record is the second one: the first must not be read.
  s.clim.ClimData.assign(2, ClimateRecord{});
  s.clim.NumClimSteps = 2;
  s.clim.ClimData[0].year = 1989;
  s.clim.ClimData[0].dayOfYear = 350;
  s.clim.ClimData[0].precipitation = 0.9;
  s.clim.ClimData[1].year = 1990;
  s.clim.ClimData[1].dayOfYear = 15;
  s.clim.ClimData[1].precipitation = 0.0523;
  // With MonthIndex 2 the row reads the second record. Its 0.0523 precipitation appears as
  // 52.300000 in the water file, and its year and day as "1990\t 15" in the DOC file.
  s.MonthIndex = 2;

  s.veg.foliage = {850.0, {10.2, 0.85, 4.25, 5.1}};
  s.veg.wood = {10000.0, {50.0, 10.0, 80.0, 30.0}};
  s.veg.root = {{200.0, {2.4, 0.2, 1.0, 1.6}}, {100.0, {0.9, 0.05, 0.3, 0.7}}};
  s.harv.wood.dw = 0.0;
  // The 77 g of harvested foliage does not appear anywhere: the tree row's HarvWood column shows
  // only the wood harvest, 0.00.
  s.harv.foliage.dw = 77.0;

  GrowthState& g = s.growth;
  // Printed with two decimals, so 4.567 appears as 4.57.
  g.LAI = 4.567;
  g.Fineroots = 300.0;
  g.PotEvp = 0.002;
  g.ActEvp = 0.0125;
  g.DWater = 0.875;
  g.PlantNut = {1.5, 0.25, 0.75, 0.5};
  g.NutMaxStore = {20.0, 3.0, 12.0, 8.5};
  g.BudNut = {100000.0, 0.0, 0.0, 0.0};
  g.BudC = 4.5;
  // Only the first two entries show up, as the deadwood C (500.0) and N (1.250) columns of the som
  // row.
  g.DeadWood = {500.0, 1.25, 9.0, 9.0, 9.0};

  SoilLayer& a = s.layers[0];
  SoilLayer& b = s.layers[1];
  a.moistureStart = 0.25;
  b.moistureStart = 0.125;
  a.layerOutflow = 9.0;
  b.layerOutflow = 0.4;
  // The uptake and mineralisation values span many magnitudes and both signs to exercise the
  // exponent formats: 0.000123 appears as 0.12E-03, 1e-20 as 0.10E-19 and -0.0456 as -0.46E-01.
  a.Uno3 = 0.000123;
  b.Uno3 = 0.5;
  a.UBc = 12.3;
  b.UBc = 0.0;
  a.PotNUpt = 99.7;
  b.PotNUpt = -0.0456;
  a.PotBcUpt = 1.0e-20;
  b.PotBcUpt = 3.14159;
  a.NMC = 12.5;
  b.NMC = 0.000123;
  a.NMN = 250.0;
  b.NMN = -4.0;
  a.NMBc = 1234.56;
  b.NMBc = 99999.0;
  a.doc = 12.0;
  b.doc = 3.4;
  // The som row reports layer 1 only: somc sums to 10000 (0.1000E+05), somn to 100, their ratio to
  // 100.0, and somBc to 10.5. The second layer's somc never appears.
  a.somc = {1000.0, 2000.0, 3000.0, 4000.0};
  a.somn = {10.0, 20.0, 30.0, 40.0};
  a.somBc = {1.0, 2.0, 3.0, 4.5};
  b.somc = {7.0, 7.0, 7.0, 7.0};

  s.hydro.LeachN = 0.0123;
  s.hydro.LeachMg = 0.5;
  s.hydro.LeachCa = 1.0;
  s.hydro.LeachK = 0.0;
  s.hydro.LeachBC = 2.5e-5;
  s.hydro.LeachDOC = 45.6;

  // The trailing spaces of the second name are dropped in the veg header, which reads "Dwarf
  // shrubs".
  s.plants = {{"Grass"}, {"Dwarf shrubs   "}};
  // Printed with three decimals, so 0.6666 appears as 0.667.
  s.cover = {0.25, 0.6666};
  s.groundVeg.MassIndex = 12.3456;
  return s;
}

struct FileCase {
  const char* name;  ///< in the results folder
  const char* header;
  const char* row;   ///< the row of knownSite(), PRINTANNUALLY for 1990
};

// The ten files in the order INITOUTPUT opens them, each with its header line and the single row
// that knownSite gives.
const FileCase knownFiles[] = {
    {"Skogaby.tre.213.txt",
     "timestep\tLeaves (g/m2)\tLAI (m2/m2)\tStem (g/m2)\tFineroots (g/m2)\tfolN%\tHarvWood (g/m2)",
     " 1990.2500\t      850.00\t        4.57\t    10000.00\t      300.00\t        1.20\t        0.00"},
    {"Skogaby.wat.213.txt",
     "Timestep\tPrec(l/m2)\tmst1(l/m3)\tmst2(l/m3)\tPotEvp(l/dt)\tActEvp(l/dt)\tpercolation(l/dt)\tDWater",
     " 1990.2500\t   52.300000\t  250.000000\t  125.000000\t   73.000000\t   12.500000\t   40.000000\t    0.875000"},
    {"uptakeres.213.txt",
     "Timestep\tActNUpt_1(keq/m2,dt)\tActNUpt_2(keq/m2,dt)\tActBcUpt_1(keq/m2,dt)\tActBcUpt_2(keq/m2,dt)"
     "\tPotNUpt_1(keq/m2,dt)\tPotNUpt_2(keq/m2,dt)\tPotBcUpt_1(keq/m2,dt)\tPotBcUpt_2(keq/m2,dt)",
     " 1990.2500\t    0.12E-03\t    0.50    \t     12.    \t     0.0    \t    0.10E+03\t   -0.46E-01"
     "\t    0.10E-19\t     3.1    "},
    {"vegnutres.213.txt",
     "Timestep\tPlantN(g/m2)\tPlantMg(g/m2)\tPlantCa(g/m2)\tPlantK(g/m2,yr)\tLeafN(%)\tLeafMg(%)\tLeafCa(%)"
     "\tLeafK(%)\tWoodN(%)\tWoodMg(%)\tWoodCa(%)\tWoodK(%)\tRootN_1(%)\tRootN_2(%)\tRootMg_1(%)\tRootMg_2(%)"
     "\tRootCa_1(%)\tRootCa_2(%)\tRootK_1(%)\tRootK_2(%)",
     " 1990.2500\t        1.50\t        0.25\t        0.75\t        0.50\t        1.20\t        0.10\t        0.50"
     "\t        0.60\t        0.50\t        0.10\t        0.80\t        0.30\t        1.20\t        0.90"
     "\t        0.10\t        0.05\t        0.50\t        0.30\t        0.80\t        0.70"},
    // BudN/Dw: the bud mass is BudC / 0.45 in single precision (1000000.00
    // with the double 0.45).
    {"nutpoolsveg.213.txt",
     "timestep\tPlant N\tPlant Mg\tPlant Ca\tPlant K\tNMaxStore\tMgMaxStore\tCaMaxStore\tKMaxStore\tBudN(g/m2)"
     "\tBudN/Dw (%)",
     " 1990.2500\t        1.50\t        0.25\t        0.75\t        0.50\t       20.00\t        3.00\t       12.00"
     "\t        8.50\t   100000.00\t   999999.97"},
    // NMN per layer times the step length, its total not.
    {"decomposed.213.txt",
     "timestep\tNMC(g/m2/dt)_l1\tNMC(g/m2/dt)_l2\tNMN(meq/m2/dt)_l1\tNMN(meq/m2/dt)_l2\tNMBc(meq/m2/dt)_l1"
     "\tNMBc(meq/m2/dt)_l2\tNMCtot(meq/m2/dt)\tNMNtot(meq/m2/dt)\tNMBctot(meq/m2/dt)",
     " 1990.2500\t   12.50    \t  0.1230E-03\t   25.00    \t -0.4000    \t   1235.    \t  0.1000E+06"
     "\t   12.50    \t   246.0    \t  0.1012E+06"},
    {"Skogaby.som.213.txt",
     "Year\tsomc1 (g/m2)\tsomn (g/m2)\tc/n1\tsomBc1 (g/m2)\tdoc1 (?)\tdeadwood C (g/m2)\tdeadwood N (g/m2)",
     "1990\t  0.1000E+05\t   100.0    \t   100.0    \t   10.50    \t   12.00    \t   500.0    \t   1.250    "},
    {"Leachmonthly.213.txt",
     "timestep\tLeachN (g/m2/dt)\tLeachMg (g/m2/dt)\tLeachCa (g/m2/dt)\tLeachK (g/m2/dt)\tLeachBC (kmol/m2/dt)"
     "\tLeachDOC\tbc0",
     " 1990.2500\t    0.12E-01\t    0.50    \t     1.0    \t     0.0    \t    0.25E-04\t     46.    \t    0.15E-03"},
    {"DOC.213.txt", "Year\tDOY\ttimestep\tDOC layer1\tDOC layer2",
     "1990\t 15\t 1990.2500\t     12.    \t     3.4    "},
    {"Skogaby.213.veg", "Year\tGrass\tDwarf shrubs\tMass Index", "1990\t  0.250\t  0.667\t 12.346"},
};

// Every test runs inside the temporary directory of TempDirTest, with '/' as the path separator
// and a "results" folder already created. c supplies the runtime with a scripted console.
class PrintoutTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    c.rt.PathSep = '/';
    std::filesystem::create_directories("results");
  }
  ScriptedConsole c;
  PRINTOUT::State st;
};

TEST_F(PrintoutTest, KnownSiteGivesTheTenFilesWithTheirHeadersAndRows) {
  std::filesystem::create_directories("data/sites/Skogaby/results");
  const Scene s = knownSite();
  // The folder is given with backslashes, but the files appear under data/sites/Skogaby/results,
  // so each separator is replaced by rt.PathSep.
  s.init(c.rt, st, "data\\sites\\Skogaby\\results", "Skogaby", 2, 1, 3);
  EXPECT_EQ(st.RunCode, "213");
  // Opened in the order of the file table: each takes the next free unit.
  const int units[] = {st.TreUnit, st.WatUnit, st.UptakeResUnit, st.VegNutResUnit, st.NutPoolsVegUnit,
                       st.MineralisationUnit, st.SomUnit, st.LeachMonthlyUnit, st.DocUnit, st.VegUnit};
  // The units are handed out in opening order, starting at 20 and ending at 29.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(units[k], 20 + k) << "file " << k + 1;
  s.month(c.rt, st);
  s.year(c.rt, st, 1990);
  PRINTOUT::CLOSE_OUTPUTFILES(c.rt, st);
  // Closing resets each stored unit to -1 and frees its number.
  EXPECT_EQ(st.TreUnit, -1);
  EXPECT_FALSE(FIO::isConnected(c.rt, 20));

  const std::filesystem::path folder = "data/sites/Skogaby/results";
  // Exactly ten entries means no extra or temporary file is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 10);
  for (const FileCase& f : knownFiles) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(std::filesystem::exists(folder / f.name));
    EXPECT_EQ(readFile(folder / f.name), std::string(f.header) + "\n" + f.row + "\n");
  }
}

TEST_F(PrintoutTest, FileNamesCarryTheScenarioCodeAndTheTrimmedSiteName) {
  struct Case {
    int clim, dep, mgmt;
    const char* code;
  };
  // A zero digit is kept, so 0, 9 and 0 give "090" rather than "90".
  const Case cases[] = {{1, 0, 2, "102"}, {2, 1, 3, "213"}, {0, 9, 0, "090"}};
  const Scene s(1);
  for (const Case& k : cases) {
    SCOPED_TRACE(k.code);
    // Trailing spaces in both the folder and the site name are trimmed, so the files land in
    // "results" with names starting "S.".
    s.init(c.rt, st, "results   ", "S  ", k.clim, k.dep, k.mgmt);
    PRINTOUT::CLOSE_OUTPUTFILES(c.rt, st);
    EXPECT_EQ(st.RunCode, k.code);
    const std::string code = k.code;
    for (const std::string& name :
         {"S.tre." + code + ".txt", "S.wat." + code + ".txt", "uptakeres." + code + ".txt",
          "vegnutres." + code + ".txt", "nutpoolsveg." + code + ".txt", "decomposed." + code + ".txt",
          "S.som." + code + ".txt", "Leachmonthly." + code + ".txt", "DOC." + code + ".txt", "S." + code + ".veg"})
      EXPECT_TRUE(std::filesystem::exists(std::filesystem::path("results") / name)) << name;
  }
  // Three codes times ten files: no run code's files replace another's.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("results"), std::filesystem::directory_iterator()), 30);
}

TEST_F(PrintoutTest, OneLayerSiteHasFiveUptakeColumns) {
  const Scene s(1);
  s.init(c.rt, st, "results", "S", 1, 1, 1);
  PRINTOUT::CLOSE_OUTPUTFILES(c.rt, st);
  // With one layer, each of the four uptake kinds has one column.
  EXPECT_EQ(readFile("results/uptakeres.111.txt"),
            "Timestep\tActNUpt_1(keq/m2,dt)\tActBcUpt_1(keq/m2,dt)\tPotNUpt_1(keq/m2,dt)\tPotBcUpt_1(keq/m2,dt)\n");
}

TEST_F(PrintoutTest, RowsLongerThanTheirLayoutGoOnInANewLine) {
  struct Case {
    const char* file;
    int layers;
    std::size_t values;  ///< after the first column
    const char* secondLine;  ///< nullptr: the row stays one line
  };
  // Layer l has roots with l g of K per 100 g and a potential Bc uptake of l.
  const Case cases[] = {
      {"vegnutres.111.txt", 9, 48, nullptr},
      {"vegnutres.111.txt", 10, 52, "\t        9.00\t       10.00"},
      {"uptakeres.111.txt", 12, 48, nullptr},
      {"uptakeres.111.txt", 13, 52, "\t     12.    \t     13.    "},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.file) + " with " + std::to_string(k.layers) + " layers");
    Scene s(k.layers);
    for (int l = 0; l < k.layers; ++l) {
      // Each root pool has 100 g of mass, so a K content of l + 1 g prints as l + 1 percent.
      s.veg.root[static_cast<std::size_t>(l)].nuts[3] = l + 1.0;
      s.layers[static_cast<std::size_t>(l)].PotBcUpt = l + 1.0;
    }
    s.init(c.rt, st, "results", "S", 1, 1, 1);
    s.month(c.rt, st);
    PRINTOUT::CLOSE_OUTPUTFILES(c.rt, st);
    const std::vector<std::string> got = lines(readFile(std::string("results/") + k.file));
    ASSERT_EQ(got.size(), k.secondLine ? 3u : 2u);
    // Only data rows wrap; the header stays on one line however many columns it has.
    EXPECT_EQ(fields(got[0]).size(), k.values + 1) << "the header is one line";
    if (!k.secondLine) {
      EXPECT_EQ(fields(got[1]).size(), k.values + 1);
      continue;
    }
    const std::vector<std::string> first = fields(got[1]);
    EXPECT_EQ(first.size(), 51u) << "the first value and 50 more";
    // The break comes after the 50th value. The first line ends without a TAB, and the
    // continuation line starts with one.
    EXPECT_NE(got[1].back(), '\t');
    EXPECT_EQ(got[2], k.secondLine);
  }
}

TEST_F(PrintoutTest, ZeroDivisorsAndValuesThatDoNotFit) {
  Scene s(2);
  s.veg.foliage = {0.0, {5.0, 1.0, 1.0, 1.0}};  // no foliage: folN% and the Leaf columns 0
  s.veg.wood = {0.0, {1.0, 0.0, -1.0, 0.0}};
  s.veg.root[1] = {0.0, {-2.0, 0.0, 0.0, 0.0}};
  s.growth.BudNut[0] = 0.5;
  s.growth.BudC = 0.0;
  s.layers[0].somn = {};
  // With somn all zero and somc summing to 1, the c/n column divides by zero and shows "Infinity".
  s.layers[0].somc = {1.0, 0.0, 0.0, 0.0};
  // A value too wide for its field is printed as asterisks filling the field: ten for the timestep
  // here, four for the year 12345 below.
  s.RunTime = 123456.0;  // wider than F10.4
  // Three cover values match three plant groups. 1000 does not fit the seven-character field and
  // becomes asterisks, while NaN and the infinities are written as words.
  s.cover = {nan, inf, 1000.0};
  s.plants = {{"a"}, {"b"}, {"c"}};
  s.groundVeg.MassIndex = -inf;
  s.init(c.rt, st, "results", "S", 1, 1, 1);
  s.month(c.rt, st);
  s.year(c.rt, st, 12345);
  PRINTOUT::CLOSE_OUTPUTFILES(c.rt, st);

  struct Expect {
    const char* file;
    std::size_t field;
    const char* text;
  };
  const Expect expects[] = {
      {"S.tre.111.txt", 0, "**********"},
      {"S.tre.111.txt", 5, "        0.00"},  // folN%
      {"vegnutres.111.txt", 5, "        0.00"},  // LeafN .. LeafK
      {"vegnutres.111.txt", 8, "        0.00"},
      {"vegnutres.111.txt", 9, "        0.00"},  // WoodN .. WoodCa: no wood
      {"vegnutres.111.txt", 10, "        0.00"},
      {"vegnutres.111.txt", 11, "        0.00"},
      {"vegnutres.111.txt", 14, "        0.00"},  // RootN_2: no roots in layer 2
      {"nutpoolsveg.111.txt", 10, "        0.00"},  // BudN/Dw: no buds
      {"S.som.111.txt", 0, "****"},
      {"S.som.111.txt", 3, "    Infinity"},  // c/n1
      {"S.111.veg", 1, "    NaN"},
      {"S.111.veg", 2, "    Inf"},
      {"S.111.veg", 3, "*******"},
      {"S.111.veg", 4, "   -Inf"},
  };
  for (const Expect& e : expects) {
    SCOPED_TRACE(std::string(e.file) + " field " + std::to_string(e.field));
    const std::vector<std::string> got = lines(readFile(std::string("results/") + e.file));
    ASSERT_EQ(got.size(), 2u);
    const std::vector<std::string> row = fields(got[1]);
    ASSERT_LT(e.field, row.size());
    EXPECT_EQ(row[e.field], e.text);
  }
}

TEST_F(PrintoutTest, YearlyRowsWithoutPlantGroupsAndNoneForYearMinus999) {
  Scene s(1);
  // With no plant groups, the veg header has just Year and Mass Index, and each row has two
  // fields.
  s.groundVeg.MassIndex = 3.5;
  s.init(c.rt, st, "results", "S", 1, 1, 1);
  s.year(c.rt, st, -999);
  s.year(c.rt, st, 1990);
  PRINTOUT::CLOSE_OUTPUTFILES(c.rt, st);
  EXPECT_EQ(readFile("results/S.111.veg"), "Year\tMass Index\n1990\t  3.500\n");
  // The som file holds its header and the 1990 row only; the -999 call wrote nothing.
  EXPECT_EQ(lines(readFile("results/S.som.111.txt")).size(), 2u);
}

TEST_F(PrintoutTest, ALaterRunWritesTheFilesAnew) {
  const Scene s = knownSite();
  s.init(c.rt, st, "results", "Skogaby", 2, 1, 3);
  s.month(c.rt, st);
  s.month(c.rt, st);
  s.year(c.rt, st, 1990);
  PRINTOUT::CLOSE_OUTPUTFILES(c.rt, st);
  // Header plus two monthly rows.
  EXPECT_EQ(lines(readFile("results/DOC.213.txt")).size(), 3u);

  // Initialising again truncates every file. After one more month, the monthly files hold one row
  // and the yearly files only their header.
  s.init(c.rt, st, "results", "Skogaby", 2, 1, 3);
  s.month(c.rt, st);
  PRINTOUT::CLOSE_OUTPUTFILES(c.rt, st);
  for (const FileCase& f : knownFiles) {
    SCOPED_TRACE(f.name);
    // Yearly files are told apart by ".som." in the name or a ".veg" ending.
    const bool yearly = std::string(f.name).find(".som.") != std::string::npos ||
                        std::string(f.name).ends_with(".veg");
    const std::string expected = std::string(f.header) + "\n" + (yearly ? "" : std::string(f.row) + "\n");
    EXPECT_EQ(readFile(std::filesystem::path("results") / f.name), expected);
  }
}

TEST_F(PrintoutTest, MissingResultsFolderStopsTheRunAtTheFirstFile) {
  // The newline answers the "Press return to quit" prompt so the fatal stop does not wait for
  // input.
  ScriptedConsole console("\n");
  console.rt.PathSep = '/';
  const Scene s(1);
  try {
    s.init(console.rt, st, "nowhere", "S", 1, 0, 2);
    FAIL() << "the run went on";
  } catch (const FIO::ProgramEnd& e) {
    EXPECT_EQ(e.status, FIO::EXIT_FATAL);
  }
  EXPECT_NE(console.text().find("Error on opening file nowhere/S.tre.102.txt"), std::string::npos) << console.text();
  EXPECT_NE(console.text().find("Press return to quit"), std::string::npos);
  // Opening files must not create a missing folder.
  EXPECT_FALSE(std::filesystem::exists("nowhere"));
}

}  // namespace
