// The vegetation parameter file and the initial stand file: where every value
// goes, the derived values, the layout freedoms of free-format files, the
// whole and the partial (stand only) reading, broken files, the parameters
// that would make the processes divide by zero, and the demo's two files.
#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "MYOPENFILE.h"
#include "READ_STAND.h"
#include "TestSupport.h"
#include "ValueStop.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

using Lines = std::vector<std::string>;

std::string join(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s.append(l).append("\n");
  return s;
}

/// Open a file of the data tree by its model name (backslashes).
int openData(ScriptedConsole& c, const std::string& name) {
  int unit = -1;
  MYOPENFILE::OPENFILE(c.rt, unit, name, "old", "read");
  return unit;
}

using testsupport::status;

// ---------------------------------------------------------------------------
// Vegetation parameter file

const char* const VegName = "data\\common\\test.veg";

/// One statement per line; every value tells its statement and place, in
/// its digits or in the digits after "0." where its bound keeps it below 1
/// (a share) or 0.1 (a nutrient content).
const Lines TestVeg = {
    "title 7",
    "h h h h h h h h",
    "1.1 1.2 1.3 0.14 1.5 2.0 24.0 0.18",
    "h h h h h h h h",
    "5.0 22.0 2.3 100 600 200 900 2.8",
    "h h",
    "3.1 3.2",
    "h h h h h h h h",
    "0.5 4.2 4.3 0.44 0.45 4.6 0.47 4.8",
    "h h h h",
    "5.1 5.2 5.3 0.54 5.5",
    "h",
    "0.061 0.062 0.063 0.064",
    "h",
    "0.071 0.072 0.073 0.074",
    "h",
    "0.081 0.082 0.083 0.084",
    "h",
    "9.1 9.2 9.3 9.4",
    "h",
    "0.11 0.12 0.13 0.14",
    "h",
    "0.21 0.22 0.23 0.24",
    "h h h h",
    "0.121 12.2 12.3 12.4",
    "h h h h",
    "0.131 0.132 13.3 13.4",
};

class VegParFile : public testsupport::TempDirTest {
 protected:
  ScriptedConsole c;
  VegParams veg;

  int read(const Lines& lines, int nLayers) {
    writeFile("data/common/test.veg", join(lines));
    return status([&] { READ_STAND::READ_VEG_PAR(c.rt, veg, nLayers, openData(c, VegName)); });
  }
};

TEST_F(VegParFile, EveryValueLandsInItsParameter) {
  ASSERT_EQ(read(TestVeg, 3), 0) << c.text();
  const struct {
    double VegParams::*field;
    double value;
  } scalars[] = {
      {&VegParams::MaxPhotoIntercept, 1.1}, {&VegParams::MaxPhotoSlope, 1.2},    {&VegParams::LightHalfSat, 1.3},
      {&VegParams::FolRespFrac, 0.14},      {&VegParams::FolRespQ10, 1.5},       {&VegParams::PhotoTMin, 2.0},
      {&VegParams::PhotoTOpt, 24.0},        {&VegParams::DailyPhotoFrac, 0.18},  {&VegParams::FolRetentionYrs, 5.0},
      {&VegParams::LeafMassAreaTop, 22.0},  {&VegParams::LeafMassAreaSlope, 2.3}, {&VegParams::FolStartGDD, 100},
      {&VegParams::FolEndGDD, 600},         {&VegParams::WoodStartGDD, 200},     {&VegParams::WoodEndGDD, 900},
      {&VegParams::SpareVegPar, 2.8},       {&VegParams::LightExtinction, 3.1},  {&VegParams::FolMassIncreaseFrac, 3.2},
      {&VegParams::CarbonFrac, 0.5},        {&VegParams::RootAllocBase, 4.2},    {&VegParams::RootAllocPerFolC, 4.3},
      {&VegParams::GrowthRespFrac, 0.44},   {&VegParams::WoodMaintRespFrac, 0.45}, {&VegParams::RootMaintRespFrac, 4.6},
      {&VegParams::CReserveFrac, 0.47},     {&VegParams::MinWoodBudRatio, 4.8},  {&VegParams::VpdEffectCoef, 5.1},
      {&VegParams::VpdEffectExp, 5.2},      {&VegParams::WaterUseEff, 5.3},      {&VegParams::InterceptFrac, 0.54},
      {&VegParams::kBcAl, 5.5},             {&VegParams::WoodTurnoverRate, 0.121}, {&VegParams::RootTurnoverConst, 12.2},
      {&VegParams::RootTurnoverLin, 12.3},  {&VegParams::RootTurnoverQuad, 12.4}, {&VegParams::DeadWoodDecayRate, 0.131},
      {&VegParams::DeadWoodRespFrac, 0.132}, {&VegParams::NRetainIntercept, 13.3}, {&VegParams::NRetainSlope, 13.4},
      // derived: (PhotoTOpt - PhotoTMin) + PhotoTOpt
      {&VegParams::PhotoTMax, 46.0},
  };
  for (const auto& s : scalars) EXPECT_EQ(veg.*s.field, s.value) << s.value;

  using Nuts = std::array<double, 4>;
  EXPECT_EQ(veg.FolNutFrac, (Nuts{0.061, 0.062, 0.063, 0.064}));
  EXPECT_EQ(veg.WoodNutFrac, (Nuts{0.071, 0.072, 0.073, 0.074}));
  EXPECT_EQ(veg.NutRatioRange, (Nuts{9.1, 9.2, 9.3, 9.4}));
  EXPECT_EQ(veg.FolRetransFrac, (Nuts{0.11, 0.12, 0.13, 0.14}));
  EXPECT_EQ(veg.RootRetransFrac, (Nuts{0.21, 0.22, 0.23, 0.24}));
  // Three layers: three root entries with the same contents, and three
  // root-distribution entries that the hydrology set-up fills later.
  ASSERT_EQ(veg.MinFracRoot.size(), 3u);
  for (const BiomassPool& r : veg.MinFracRoot) EXPECT_EQ(r.nuts, (Nuts{0.081, 0.082, 0.083, 0.084}));
  EXPECT_EQ(veg.RootDistribution, std::vector<double>(3, 0.0));
  EXPECT_FALSE(FIO::isConnected(c.rt, MYOPENFILE::FirstUserUnit));  // closed
}

TEST_F(VegParFile, LayoutFreedomsGiveTheSameParameters) {
  ASSERT_EQ(read(TestVeg, 2), 0) << c.text();
  const VegParams plain = veg;

  Lines free = TestVeg;
  free[0] = "'Norway spruce' 42 the title's integer has no effect";
  free[1] = "MaxPhoto Slope HalfSat Resp Q10 TMin TOpt Frac and more words";  // extra words ignored
  free[2] = "1.1\n1.2 1.3\n0.14 1.5 2.0\n24.0\n0.18 99 99";  // split over lines, extras on the last
  free[6] = "3.1 3.2 3.3 3.4 3.5";                      // more values than the statement reads
  free[12] = "0.061, 0.062,0.063 ,0.064";                // commas separate as blanks do
  ASSERT_EQ(read(free, 2), 0) << c.text();
  EXPECT_TRUE(veg == plain);
}

TEST_F(VegParFile, RootArraysAreFreshAtEveryCall) {
  ASSERT_EQ(read(TestVeg, 3), 0);
  veg.RootDistribution = {0.5, 0.3, 0.2};
  struct Case {
    int nLayers;
    std::size_t entries;
  } cases[] = {{2, 2}, {5, 5}, {0, 0}, {-1, 0}};
  for (const Case& k : cases) {
    ASSERT_EQ(read(TestVeg, k.nLayers), 0) << k.nLayers;
    EXPECT_EQ(veg.RootDistribution, std::vector<double>(k.entries, 0.0)) << k.nLayers;
    EXPECT_EQ(veg.MinFracRoot.size(), k.entries) << k.nLayers;
  }
}

TEST_F(VegParFile, ParametersThatWouldDivideByZeroStop) {
  struct Case {
    std::size_t line;
    const char* text;
    const char* named;
  } cases[] = {
      {4, "5.0 22.0 2.3 600 600 200 900 2.8", "FolEndGDD equals FolStartGDD (600)"},
      {4, "5.0 22.0 2.3 100 600 900 900 2.8", "WoodEndGDD equals WoodStartGDD (900)"},
      {2, "1.1 1.2 1.3 0.14 1.5 24.0 24.0 0.18", "PhotoTOpt equals PhotoTMin (24)"},
      {4, "0 22.0 2.3 100 600 200 900 2.8", "FolRetentionYrs is 0"},
      {8, "0 4.2 4.3 0.44 0.45 4.6 0.47 4.8", "CarbonFrac is 0"},
      {2, "1.1 1.2 0 0.14 1.5 2.0 24.0 0.18", "LightHalfSat is 0"},
      // A WaterUseEff of 0, a MinWoodBudRatio of -1 and a RootMaintRespFrac +
      // GrowthRespFrac of -1 lie below the bounds of their values
      // (ValuesBeyondTheirBoundsStopAtTheirLine).
      {22, "0.21 1.0 0.23 0.24", "RootRetransFrac of Mg is 1"},
  };
  for (const Case& k : cases) {
    ScriptedConsole fresh;
    Lines lines = TestVeg;
    lines[k.line] = k.text;
    writeFile("data/common/test.veg", join(lines));
    EXPECT_EQ(status([&] { READ_STAND::READ_VEG_PAR(fresh.rt, veg, 2, openData(fresh, VegName)); }),
              FIO::EXIT_FATAL)
        << k.named;
    const std::string out = fresh.text();
    EXPECT_NE(out.find(" Error in vegetation parameter file data\\common\\test.veg\n"), std::string::npos) << out;
    // The fault stands whole on one console line.
    const std::size_t at = out.find(std::string(" ").append(k.named));
    ASSERT_NE(at, std::string::npos) << out;
    const std::string line = out.substr(at, out.find('\n', at) - at);
    EXPECT_TRUE(line.ends_with(" would divide by zero")) << line;
    EXPECT_NE(out.find("Press return to quit"), std::string::npos) << out;
  }
}


TEST_F(VegParFile, EveryDivisorFaultIsNamedBeforeTheStop) {
  Lines lines = TestVeg;
  lines[4] = "0 22.0 2.3 600 600 900 900 2.8";
  EXPECT_EQ(read(lines, 2), FIO::EXIT_FATAL);
  const std::string out = c.text();
  for (const char* name : {"FolEndGDD equals", "WoodEndGDD equals", "FolRetentionYrs is 0"})
    EXPECT_NE(out.find(name), std::string::npos) << name << "\n" << out;
}

using testsupport::expectValueStop;
using testsupport::ValueStop;

// One value of each kind that no vegetation has in the file's units, the
// slips a new user makes (percent for shares, kelvin, days, kg/m2, % of dry
// mass), and the columns of a window in another order.
TEST_F(VegParFile, ValuesBeyondTheirBoundsStopAtTheirLine) {
  const ValueStop cases[] = {
      {"1.1 1.2 -200 0.14 1.5 2.0 24.0 0.18", 3, "LightHalfSat is -200", "a light is not below 0"},
      {"1.1 1.2 1.3 10 1.5 2.0 24.0 0.18", 3, "FolRespFrac is 10", "a share lies from 0 to 1 (30 % is 0.30)"},
      {"1.1 1.2 1.3 0.14 11 2.0 24.0 0.18", 3, "FolRespQ10 is 11", "a Q10 lies from 1 to 10"},
      {"1.1 1.2 1.3 0.14 1.5 2.0 293.15 0.18", 3, "PhotoTOpt is 293.15",
       "a temperature lies from -90 to 60 deg C (K? 273.15 K is 0 deg C)"},
      {"1.1 1.2 1.3 0.14 1.5 24.0 2.0 0.18", 3, "PhotoTMin is 24.0, above PhotoTOpt 2.0",
       "photosynthesis needs PhotoTMin <= PhotoTOpt (columns in another order?)"},
      {"1825 22.0 2.3 100 600 200 900 2.8", 5, "FolRetentionYrs is 1825",
       "a foliage retention lies from 0 to 100 years (months? 5 years is 60 months)"},
      {"5.0 0.24 2.3 100 600 200 900 2.8", 5, "LeafMassAreaTop is 0.24",
       "a leaf mass per area lies from 5 to 2000 g/m2 (kg/m2? 0.24 kg/m2 is 240 g/m2)"},
      {"5.0 22.0 2.3 -100 600 200 900 2.8", 5, "FolStartGDD is -100", "a degree-day sum lies from 0 to 20000 deg C days"},
      {"5.0 22.0 2.3 100 600 900 200 2.8", 5, "WoodStartGDD is 900, above WoodEndGDD 200",
       "a window needs start <= end (columns in another order?)"},
      {"50 3.2", 7, "LightExtinction is 50", "a light extinction lies from 0 to 5 per LAI"},
      {"3.1 30", 7, "FolMassIncreaseFrac is 30", "a relative increase lies from 0 to 10 (30 % is 0.30)"},
      {"45 4.2 4.3 0.44 0.45 4.6 0.47 4.8", 9, "CarbonFrac is 45", "a carbon share lies from 0 to 1 g/g (30 % is 0.30)"},
      {"0.5 -10 4.3 0.44 0.45 4.6 0.47 4.8", 9, "RootAllocBase is -10", "a root allocation is not below 0 g C/m2/yr"},
      // Two values that the divisor checks refused before they had bounds.
      {"0.5 4.2 4.3 0.44 0.45 4.6 0.47 -1", 9, "MinWoodBudRatio is -1", "a ratio or coefficient is not below 0"},
      {"0.5 4.2 4.3 -0.5 0.45 -0.5 0.47 4.8", 9, "GrowthRespFrac is -0.5", "a share lies from 0 to 1"},
      {"5.1 -1 5.3 0.54 5.5", 11, "VpdEffectExp is -1", "an exponent lies from 0 to 10"},
      {"5.1 5.2 0 0.54 5.5", 11, "WaterUseEff is 0", "a water-use efficiency is not below 1"},
      {"5.1,,5.3,0.54,5.5", 11, "5.1,,5.3", "an empty value between two commas"},
      {"1.2 0.062 0.063 0.064", 13, "FolNutFrac of N is 1.2",
       "a nutrient content lies from 0 to 0.1 g/g (% of dry mass? 1.2 % is 0.012)"},
      {"9.1 50 9.3 9.4", 19, "NutRatioRange of Mg is 50", "a range lies from 0 to 10 (30 % is 0.30)"},
      {"0.21 0.22 0.23 -999", 23, "RootRetransFrac of K is -999", "a share lies from 0 to 1"},
      {"2.5 12.2 12.3 12.4", 25, "WoodTurnoverRate is 2.5", "a rate lies from 0 to 1 1/yr (% per year? 2.5 % is 0.025)"},
      {"0.131 70 13.3 13.4", 27, "DeadWoodRespFrac is 70", "a share lies from 0 to 1 (30 % is 0.30)"},
  };
  for (const ValueStop& k : cases) {
    SCOPED_TRACE(k.value);
    ScriptedConsole fresh;
    Lines lines = TestVeg;
    lines.at(k.line - 1) = k.text;
    writeFile("data/common/test.veg", join(lines));
    EXPECT_EQ(status([&] { READ_STAND::READ_VEG_PAR(fresh.rt, veg, 2, openData(fresh, VegName)); }),
              FIO::EXIT_FATAL);
    expectValueStop(fresh.text(), VegName, k);
  }
}

// A Q10 below 1, which the power of foliar respiration refused at 0 and
// below, lies below its bound: the stop names the line.
TEST_F(VegParFile, AQ10BelowOneStopsAtItsLine) {
  for (const char* q10 : {"0", "-2", "0.5"}) {
    SCOPED_TRACE(q10);
    ScriptedConsole fresh;
    Lines lines = TestVeg;
    lines[2] = std::string("1.1 1.2 1.3 0.14 ") + q10 + " 2.0 24.0 0.18";
    writeFile("data/common/test.veg", join(lines));
    EXPECT_EQ(status([&] { READ_STAND::READ_VEG_PAR(fresh.rt, veg, 2, openData(fresh, VegName)); }),
              FIO::EXIT_FATAL);
    const std::string value = std::string("FolRespQ10 is ") + q10;
    expectValueStop(fresh.text(), VegName, {"", 3, value.c_str(), "a Q10 lies from 1 to 10"});
  }
}

// Values at the edges of their bounds, and values that have none (fitted
// terms that keep their signs, the values no process reads), read.
TEST_F(VegParFile, ValuesAtTheirBoundsAndValuesWithoutOneRead) {
  const struct {
    std::size_t line;
    const char* text;
  } cases[] = {
      {1, "title -999"},
      {3, "-5.3 -21.5 0.001 0 1 -90 60 1"},
      {3, "1.1 1.2 1.3 0.14 10 2.0 24.0 0.18"},
      {5, "100 5 -0.05 0 20000 0 20000 -999"},
      {5, "1 2000 0.05 300 300.5 300 300.5 0"},
      {7, "0 10"},
      {9, "1 0 0 1 1 0 0 0"},
      {11, "0 10 1 1 0"},
      {13, "0 0.1 0 0.1"},
      {19, "0 10 0 10"},
      {21, "0 0.99 0 0.5"},
      {25, "1 -0.789 -0.191 -0.0211"},
      {27, "0 1 -30 -12"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    Lines lines = TestVeg;
    lines.at(k.line - 1) = k.text;
    EXPECT_EQ(read(lines, 2), 0) << c.text();
  }
}

TEST_F(VegParFile, BrokenFilesStopWithTheFileAndLine) {
  Lines truncated(TestVeg.begin(), TestVeg.begin() + 20);
  Lines badValue = TestVeg;
  badValue[2] = "1.1 1.2 1.3x 0.14 1.5 2.0 24.0 0.18";
  Lines shortHeading = TestVeg;
  shortHeading[1] = "h h h";  // the heading read takes words of line 3, statement 3 meets line 4
  const struct {
    const char* what;
    Lines lines;
    const char* message;
  } cases[] = {
      {"end of file", truncated, " Unexpected end of file data\\common\\test.veg after line 20"},
      {"bad value", badValue, " Read error in file data\\common\\test.veg at line 3: \"1.3x\""},
      {"short heading", shortHeading,
       " Read error in file data\\common\\test.veg at line 4 (a read that began at line 2 went on to line 3): \"h\""},
  };
  for (const auto& k : cases) {
    ScriptedConsole fresh;
    writeFile("data/common/test.veg", join(k.lines));
    EXPECT_EQ(status([&] { READ_STAND::READ_VEG_PAR(fresh.rt, veg, 2, openData(fresh, VegName)); }),
              FIO::EXIT_READ_FAILED)
        << k.what;
    EXPECT_NE(fresh.text().find(k.message), std::string::npos) << k.what << "\n" << fresh.text();
  }
}

// ---------------------------------------------------------------------------
// Initial stand file

const char* const StandName = "data\\common\\sitefile.site";

/// A stand on two soil layers, one statement per line.
const Lines TestStand = {
    "Stand file",        // 1
    "1000 20000",        // 2 foliage, wood
    "roots",             // 3
    "80 40",             // 4 roots per layer
    "stores",            // 5
    "3 0.3 1 1.2 150",   // 6 PlantNut, PlantC
    "budc",              // 7
    "100",               // 8 BudC
    "woodc",             // 9
    "300",               // 10 WoodC
    "ratios",            // 11
    "1.2 1.1 1.0 1.3",   // 12 NutRatio
    "deadwood",          // 13
    "500",               // 14 DeadWood dry mass
    "recalc",            // 15
    "4000 2000",         // 16 recalcitrant C
    "recaln",            // 17
    "150 80",            // 18 recalcitrant N
    "recalbc",           // 19
    "100 20",            // 20 recalcitrant base cations
    "snow dwater mat",   // 21
    "0.5 0.9 7.5",       // 22 snow, DWater, MeanAnnualTemp
};

using Nuts = std::array<double, 4>;

class StandFile : public testsupport::TempDirTest {
 protected:
  ScriptedConsole c;
  VegParams veg;
  GrowthState g;
  std::vector<SoilLayer> layers = std::vector<SoilLayer>(2);
  BiomassData biomass;
  double SnowPack = 0.0;
  std::array<double, 8> SnowSolutes{};
  int unit = -1;

  StandFile() {
    veg.CarbonFrac = 0.5;
    veg.FolNutFrac = {0.012, 0.001, 0.004, 0.005};
    veg.WoodNutFrac = {0.002, 0.0002, 0.001, 0.0008};
    veg.MinFracRoot.assign(2, BiomassPool{0.0, {0.01, 0.0008, 0.003, 0.002}});
  }

  /// A running stand: the state that a harvest re-read finds.
  void makeRunning() {
    g.NutRatio = {1.1, 1.05, 1.0, 1.2};
    g.BudNut = {2.0, 0.2, 0.6, 0.9};
    g.DeadWood = {700, 1, 2, 3, 4};
    g.FolMassMin = 900;
    g.FolMassMax = 1100;
    g.Fineroots = 77;
    g.RootC = 55;
    g.MeanAnnualTemp = 6.0;
    g.DWater = 0.7;
    g.SurfaceTempHistory.fill(3.0);
    for (SoilLayer& l : layers) {
      l.somc = {1, 2, 3, 4};
      l.somn = {5, 6, 7, 8};
      l.sommg = l.somca = l.somk = {0.1, 0.2, 0.3, 0.4};
      l.somBc = {9, 9, 9, 9};
    }
    SnowPack = 0.2;
    SnowSolutes.fill(1.5);
    biomass.root.assign(3, BiomassPool{5.0, {1, 1, 1, 1}});
  }

  int read(const Lines& lines, bool partial) {
    writeFile("data/common/sitefile.site", join(lines));
    return status([&] {
      unit = openData(c, StandName);
      READ_STAND::STAND_INIT(c.rt, g, veg, SnowPack, SnowSolutes, 2, layers, biomass, unit, partial, false);
    });
  }
};

TEST_F(StandFile, WholeReadingOfARunningStand) {
  makeRunning();
  ASSERT_EQ(read(TestStand, false), 0) << c.text();
  EXPECT_FALSE(FIO::isConnected(c.rt, unit));

  // Tissue nutrients with the ratios held before the call (1.1, 1.05, 1.0, 1.2).
  const struct {
    const char* what;
    Nuts actual, expected;
  } nutrients[] = {
      {"foliage", biomass.foliage.nuts, {13.2, 1.05, 4.0, 6.0}},
      {"wood", biomass.wood.nuts, {44.0, 4.2, 20.0, 19.2}},
      {"root 1", biomass.root[0].nuts, {0.88, 0.0672, 0.24, 0.192}},
      {"root 2", biomass.root[1].nuts, {0.44, 0.0336, 0.12, 0.096}},
      // 100 x BudNut held before / (foliage + BudC / CarbonFrac = 1200)
      {"FolNutPct", g.FolNutPct, {2.0 / 12, 0.2 / 12, 0.6 / 12, 0.9 / 12}},
      // the buds take the foliage's concentration: nuts / 1000 x BudC
      {"BudNut", g.BudNut, {1.32, 0.105, 0.4, 0.6}},
      {"PlantNut", g.PlantNut, {3, 0.3, 1, 1.2}},
      {"NutRatio", g.NutRatio, {1.2, 1.1, 1.0, 1.3}},
  };
  for (const auto& n : nutrients)
    for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(n.actual[k], n.expected[k]) << n.what << " " << k;
  ASSERT_EQ(biomass.root.size(), 2u);

  // Dead-wood nutrients with the ratios just read.
  const std::array<double, 5> deadWood = {500, 1.2, 0.11, 0.5, 0.52};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_DOUBLE_EQ(g.DeadWood[k], deadWood[k]) << k;

  const struct {
    const char* what;
    double actual, expected;
  } values[] = {
      {"foliage dw", biomass.foliage.dw, 1000}, {"wood dw", biomass.wood.dw, 20000},
      {"root 1 dw", biomass.root[0].dw, 80},    {"root 2 dw", biomass.root[1].dw, 40},
      {"PlantC", g.PlantC, 150},                {"BudC", g.BudC, 100},
      {"WoodC", g.WoodC, 300},                  {"RootC", g.RootC, 100},
      {"FolMassMin", g.FolMassMin, 1000},       {"FolMassMax", g.FolMassMax, 1000},
      {"Fineroots", g.Fineroots, 120},          {"DWater", g.DWater, 0.9},
      {"MeanAnnualTemp", g.MeanAnnualTemp, 7.5}, {"SnowPack (file says 0.5)", SnowPack, 0.0},
  };
  for (const auto& v : values) EXPECT_EQ(v.actual, v.expected) << v.what;
  EXPECT_EQ(SnowSolutes, (std::array<double, 8>{}));
  for (double t : g.SurfaceTempHistory) ASSERT_EQ(t, 7.5);

  // Organic pools: easy, cell and lign emptied, recal from the file, the
  // base cations split 0.45 / 0.45 / 0.1 (single-precision shares).
  const struct {
    double c, n, mg, ca, k;
  } recal[] = {{4000, 150, 44.999998807907104, 44.999998807907104, 10.000000149011612},
               {2000, 80, 8.999999761581421, 8.999999761581421, 2.0000000298023224}};
  for (std::size_t l = 0; l < 2; ++l) {
    const SoilLayer& s = layers[l];
    EXPECT_EQ(s.somc, (Nuts{0, 0, 0, recal[l].c})) << l;
    EXPECT_EQ(s.somn, (Nuts{0, 0, 0, recal[l].n})) << l;
    EXPECT_EQ(s.sommg, (Nuts{0, 0, 0, recal[l].mg})) << l;
    EXPECT_EQ(s.somca, (Nuts{0, 0, 0, recal[l].ca})) << l;
    EXPECT_EQ(s.somk, (Nuts{0, 0, 0, recal[l].k})) << l;
    EXPECT_EQ(s.somBc, (Nuts{9, 9, 9, 9})) << l;  // not touched
  }
}

TEST_F(StandFile, FirstSetUpOfAProgramRunGivesNoTissueNutrients) {
  // NutRatio and BudNut are still 0 at the first set-up.
  ASSERT_EQ(read(TestStand, false), 0) << c.text();
  for (const Nuts* n : {&biomass.foliage.nuts, &biomass.wood.nuts, &biomass.root[0].nuts, &biomass.root[1].nuts,
                        &g.FolNutPct, &g.BudNut})
    EXPECT_EQ(*n, (Nuts{}));
  EXPECT_DOUBLE_EQ(g.DeadWood[1], 1.2);  // the dead wood uses the file's ratios
  EXPECT_DOUBLE_EQ(g.DeadWood[4], 0.52);
}

TEST_F(StandFile, BudsWithoutCarbonOrFoliageKeepTheirNutrients) {
  // The buds take the foliage's concentration only when BudC x foliage dry
  // mass is not 0; otherwise BudNut keeps the running values, and the
  // concentration of foliage plus buds comes from those.
  const Nuts running = {2.0, 0.2, 0.6, 0.9};
  const struct {
    const char* what;
    const char* standLine;  // statement 2: foliage, wood
    const char* budLine;    // statement 8: BudC
    double folAndBudMass;   // foliage + BudC / CarbonFrac
  } cases[] = {
      {"no bud carbon", "1000 20000", "0", 1000.0},
      {"no foliage", "0 20000", "100", 200.0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    makeRunning();
    Lines lines = TestStand;
    lines[1] = k.standLine;
    lines[7] = k.budLine;
    ASSERT_EQ(read(lines, false), 0) << c.text();
    EXPECT_EQ(g.BudNut, running);
    for (std::size_t n = 0; n < 4; ++n) EXPECT_DOUBLE_EQ(g.FolNutPct[n], 100.0 * running[n] / k.folAndBudMass) << n;
  }
}

TEST_F(StandFile, PartialReadingReplacesOnlyTheStand) {
  makeRunning();
  GrowthState expected = g;
  expected.PlantNut = {3, 0.3, 1, 1.2};
  expected.PlantC = 150;
  expected.BudC = 100;
  expected.WoodC = 300;
  expected.FolNutPct = {2.0 / 12, 0.2 / 12, 0.6 / 12, 0.9 / 12};
  const std::vector<SoilLayer> layersBefore = layers;

  // The file may end after the stand part.
  const Lines standOnly(TestStand.begin(), TestStand.begin() + 10);
  ASSERT_EQ(read(standOnly, true), 0) << c.text();
  EXPECT_FALSE(FIO::isConnected(c.rt, unit));

  for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(g.FolNutPct[k], expected.FolNutPct[k]);
  g.FolNutPct = expected.FolNutPct;
  // Dead wood, ratios, BudNut, foliage limits, fine roots, RootC, water
  // stress, temperatures and snow keep their running values.
  EXPECT_TRUE(g == expected);
  EXPECT_TRUE(layers == layersBefore);
  EXPECT_EQ(SnowPack, 0.2);
  EXPECT_EQ(SnowSolutes[7], 1.5);

  EXPECT_EQ(biomass.foliage.dw, 1000);
  EXPECT_DOUBLE_EQ(biomass.foliage.nuts[0], 13.2);  // running ratios
  ASSERT_EQ(biomass.root.size(), 2u);
  EXPECT_EQ(biomass.root[1].dw, 40);
  EXPECT_DOUBLE_EQ(biomass.root[1].nuts[3], 0.096);
}

TEST_F(StandFile, WholeReadingNeedsTheWholeFile) {
  const Lines standOnly(TestStand.begin(), TestStand.begin() + 10);
  EXPECT_EQ(read(standOnly, false), FIO::EXIT_READ_FAILED);
  EXPECT_NE(c.text().find(" Unexpected end of file data\\common\\sitefile.site after line 10"), std::string::npos)
      << c.text();
}

TEST_F(StandFile, LayerValuesMayContinueOnTheNextLine) {
  ASSERT_EQ(read(TestStand, false), 0);
  const GrowthState plainState = g;
  const BiomassData plainBiomass = biomass;
  const std::vector<SoilLayer> plainLayers = layers;

  Lines split = TestStand;
  for (std::size_t line : {3, 15, 17, 19}) split[line].replace(split[line].find(' '), 1, "\n");
  split[1] = "1000 20000 999 extra values are ignored";
  g = GrowthState{};
  layers.assign(2, SoilLayer{});
  ASSERT_EQ(read(split, false), 0) << c.text();
  EXPECT_TRUE(g == plainState);
  EXPECT_TRUE(biomass == plainBiomass);
  EXPECT_TRUE(layers == plainLayers);
}

// A value of each kind that no stand has, in the whole and in the stand-only
// reading of a harvest code: a sign slip, a missing-value code, percent for
// a ratio, and the mean annual temperature in kelvin, degrees Fahrenheit or
// with a digit too many.
TEST_F(StandFile, ValuesBeyondTheirBoundsStopAtTheirLine) {
  const struct {
    bool partial;
    ValueStop stop;
  } cases[] = {
      {false, {"-1300 20000", 2, "the foliage dry mass is -1300", "a dry mass is not below 0 g/m2"}},
      {true, {"80 -40", 4, "the fine-root dry mass of layer 2 is -40", "a dry mass is not below 0 g/m2"}},
      {true, {"-2.4 0.3 1 1.2 150", 6, "the plant store of N is -2.4", "a store is not below 0 g/m2"}},
      {true, {"3,,1 1.2 150", 6, "3,,1", "an empty value between two commas"}},
      {false, {"-999", 8, "the bud carbon is -999", "a store is not below 0 g/m2"}},
      {false, {"-300", 10, "the wood carbon is -300", "a store is not below 0 g/m2"}},
      {false, {"115 110 100 130", 12, "the nutrient-status ratio of N is 115",
               "a nutrient-status ratio lies from 0 to 11 (115 % is 1.15)"}},
      {false, {"-999", 14, "the dead-wood dry mass is -999", "a dry mass is not below 0 g/m2"}},
      {false, {"150 -999", 18, "the recalcitrant nitrogen of layer 2 is -999", "a pool is not below 0 g/m2"}},
      {false, {"0.5 -999 7.5", 22, "the water-stress factor is -999", "a water-stress factor is not below 0"}},
      {false, {"0.5 0.9 278.9", 22, "the mean annual temperature is 278.9",
               "a mean temperature lies from -60 to 40 deg C (F or K? 7 deg C is 44.6 F, 280 K)"}},
      {false, {"0.5 0.9 42.3", 22, "the mean annual temperature is 42.3", "(F or K? 7 deg C is 44.6 F, 280 K)"}},
      {false, {"0.5 0.9 57", 22, "the mean annual temperature is 57", "a mean temperature lies from -60 to 40 deg C"}},
      {false, {"0.5 0.9 -999", 22, "the mean annual temperature is -999",
               "a mean temperature lies from -60 to 40 deg C (a missing-value code?)"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stop.value);
    ScriptedConsole fresh;
    Lines lines = TestStand;
    lines.at(k.stop.line - 1) = k.stop.text;
    writeFile("data/common/sitefile.site", join(lines));
    EXPECT_EQ(status([&] {
                READ_STAND::STAND_INIT(fresh.rt, g, veg, SnowPack, SnowSolutes, 2, layers, biomass,
                                       openData(fresh, StandName), k.partial, false);
              }),
              FIO::EXIT_FATAL);
    expectValueStop(fresh.text(), StandName, k.stop);
  }
}

// The coldest and the warmest mean annual temperature a site has, stores and
// masses of 0, the ratios at their bounds, and a code in the snow value, which
// no process reads.
TEST_F(StandFile, ValuesAtTheirBoundsRead) {
  const struct {
    std::size_t line;
    const char* text;
  } cases[] = {
      {22, "-999 0 -60"}, {22, "0 1.0 40"}, {2, "0 0"}, {4, "0 0"}, {6, "0 0 0 0 0"}, {12, "0 11 1 1"}, {20, "0 0"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    Lines lines = TestStand;
    lines.at(k.line - 1) = k.text;
    EXPECT_EQ(read(lines, false), 0) << c.text();
  }
}

TEST_F(StandFile, BrokenFilesStopWithTheFileAndLine) {
  Lines badValue = TestStand;
  badValue[15] = "4000 two";
  EXPECT_EQ(read(badValue, false), FIO::EXIT_READ_FAILED);
  EXPECT_NE(c.text().find(" Read error in file data\\common\\sitefile.site at line 16: \"two\""), std::string::npos)
      << c.text();

  // One root value too few: the read takes the heading word of line 5.
  Lines fewRoots = TestStand;
  fewRoots[3] = "80";
  ScriptedConsole fresh;
  writeFile("data/common/sitefile.site", join(fewRoots));
  EXPECT_EQ(status([&] {
              READ_STAND::STAND_INIT(fresh.rt, g, veg, SnowPack, SnowSolutes, 2, layers, biomass,
                                     openData(fresh, StandName), true, false);
            }),
            FIO::EXIT_READ_FAILED);
  // The message leads back to the short line.
  EXPECT_NE(fresh.text().find(" Read error in file data\\common\\sitefile.site at line 5 (the read began at line 4):"
                              " \"stores\" is not a real number\n"),
            std::string::npos)
      << fresh.text();
}

// ---------------------------------------------------------------------------
// The demo's vegetation parameter file and initial stand

class StandDemoFiles : public testsupport::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    const std::filesystem::path demo = std::filesystem::path(QUILDER_SOURCE_DIR) / "examples/demo/data/common";
    std::filesystem::create_directories("data/common");
    for (const char* f : {"spruce.veg", "sitefile.site"})
      std::filesystem::copy_file(demo / f, std::filesystem::path("data/common") / f);
  }
};

TEST_F(StandDemoFiles, SpruceStandReadsForFourToTenLayers) {
  for (int nLayers : {4, 5, 6, 8, 10}) {
    ScriptedConsole c;
    VegParams veg;
    GrowthState g;
    std::vector<SoilLayer> layers(nLayers);
    BiomassData biomass;
    double SnowPack = 0.0;
    std::array<double, 8> SnowSolutes{};
    ASSERT_EQ(status([&] {
                READ_STAND::READ_VEG_PAR(c.rt, veg, nLayers, openData(c, "data\\common\\spruce.veg"));
                READ_STAND::STAND_INIT(c.rt, g, veg, SnowPack, SnowSolutes, nLayers, layers, biomass,
                                       openData(c, StandName), false, false);
              }),
              0)
        << nLayers << "\n"
        << c.text();
    EXPECT_EQ(veg.CarbonFrac, 0.45);
    EXPECT_LT(veg.FolStartGDD, veg.FolEndGDD);
    EXPECT_LT(veg.WoodStartGDD, veg.WoodEndGDD);
    EXPECT_GT(veg.PhotoTMax, veg.PhotoTOpt);
    EXPECT_GT(biomass.foliage.dw, 0.0);
    EXPECT_GT(g.MeanAnnualTemp, 5.0);
    EXPECT_LT(g.MeanAnnualTemp, 10.0);
    for (int l = 0; l < nLayers; ++l) {
      EXPECT_GT(biomass.root[l].dw, 0.0) << l;
      EXPECT_GT(layers[l].somc[3], 0.0) << l;
      EXPECT_GT(layers[l].somn[3], 0.0) << l;
      if (l > 0) {
        EXPECT_LE(biomass.root[l].dw, biomass.root[l - 1].dw) << l;
      }
    }
    // The dead wood carries nutrients; the spruce needles about 1.4 % N at the file's ratio.
    EXPECT_GT(g.DeadWood[1], 0.0);
    EXPECT_NEAR(veg.FolNutFrac[0] * g.NutRatio[0], 0.014, 0.002);
  }
}

}  // namespace
