// The monthly loop: the record range, the step lengths with LastDay carried
// from run to run, the year change, the December record, the fixed order of
// the processes, the progress dots and the ground-vegetation response file.
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "DemoSupport.h"
#include "EXCHANGE.h"
#include "INITVARS.h"
#include "MAIN.h"
#include "RUNQUILDER.h"
#include "TYPES.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;

namespace {

/// Monthly records of the years [from, to], days of year 15, 46, ..., 349.
std::vector<ClimateRecord> months(int from, int to) {
  static const int days[12] = {15, 46, 74, 105, 135, 166, 196, 227, 258, 288, 319, 349};
  std::vector<ClimateRecord> recs;
  for (int y = from; y <= to; ++y)
    for (int k = 0; k < 12; ++k) {
      ClimateRecord r;
      r.year = y;
      r.dayOfYear = days[k];
      r.tMin = k;  // mean (tMin + tMax)/2 of a year: 5.5 + 1
      r.tMax = k + 2.0;
      r.tAve = k + 1.0;
      recs.push_back(r);
    }
  return recs;
}

/// A state ready for silent runs over the years [from, to] with `nLayers`
/// layer records. The processes are handed no layers (nLayers 0 in the run
/// settings), so what the loop itself does to the layers is seen alone.
std::unique_ptr<MainState> stateFor(int from, int to, int nLayers = 2) {
  auto m = std::make_unique<MainState>();
  m->site.general.startYear = from;
  m->site.general.endYear = to;
  m->site.general.nLayers = 0;
  m->site.general.siteName = {"S1"};
  m->site.general.regionClass = {1};
  m->site.layers.assign(static_cast<std::size_t>(nLayers), SoilLayer{});
  m->SiteIndex = 1;
  m->SiteFolder = "data\\sites\\S1";
  m->climate.ClimData = months(from, to);
  m->climate.NumClimSteps = static_cast<int>(m->climate.ClimData.size());
  TYPES::ASSIGN_GENERAL(m->RunGeneral, m->site.general);
  TYPES::ASSIGN_SOIL(m->RunLayers, m->site.layers);
  return m;
}

TEST(MainLoopRange, RecordRangeFromRunAndInitialYears) {
  struct Case {
    double runStart, runEnd, start;
    int steps;
    int first, last;
  } cases[] = {
      {1950, 2100, 1950, 1812, 1, 1812},  // the run with output: every record
      {1960, 1970, 1950, 1812, 121, 252},  // a calibration trial's span
      {1940, 1955, 1950, 1812, 1, 72},     // a start before the first record is raised to 1
      {1950, 2200, 1950, 1812, 1, 1812},   // an end beyond the series is lowered to its last record
      {1950, 1949, 1950, 1812, 1, 0},      // end before start: no step
      {1950.5, 1951, 1950, 1812, 13, 24},  // halves round away from zero
  };
  for (const Case& k : cases) {
    GeneralData run, initial;
    run.startYear = k.runStart;
    run.endYear = k.runEnd;
    initial.startYear = k.start;
    EXPECT_EQ(recordRange(run, initial, k.steps), std::make_pair(k.first, k.last)) << k.runStart << " " << k.runEnd;
  }
}

TEST(MainLoopRange, MeanAnnualTempOverTheRecordsThatExist) {
  const std::vector<ClimateRecord> recs = months(1900, 1900);
  EXPECT_DOUBLE_EQ(meanAnnualTemp(recs, 1), 6.5);
  // Six records left: their own mean, not a sum over missing records.
  EXPECT_DOUBLE_EQ(meanAnnualTemp(recs, 7), (7.0 + 8 + 9 + 10 + 11 + 12) / 6.0);
}

// The mean annual temperature of a new year is the mean of (tMin + tMax)/2
// over its twelve records, not the mean of their air temperatures tAve:
// here tAve is the minimum, 2 degrees below the midpoint, and the second
// year is 10 degrees warmer than the first.
TEST(MainLoopYear, MeanAnnualTempOfTheNewYearFromMinimaAndMaxima) {
  ScriptedConsole c;
  auto m = stateFor(1900, 1901);
  for (std::size_t k = 0; k < m->climate.ClimData.size(); ++k) {
    ClimateRecord& r = m->climate.ClimData[k];
    r.tMin = static_cast<double>(k % 12) + (k < 12 ? 0.0 : 10.0);
    r.tMax = r.tMin + 4.0;
    r.tAve = r.tMin;
  }
  EXPECT_DOUBLE_EQ(meanAnnualTemp(m->climate.ClimData, 1), 5.5 + 2.0);
  RUNQUILDER(c.rt, *m, false);
  EXPECT_DOUBLE_EQ(m->growth.MeanAnnualTemp, 5.5 + 2.0 + 10.0);  // set at the January record of 1901
}

class MainLoop : public testsupport::TempDirTest {};

TEST_F(MainLoop, StepLengthsAndLastDayCarriedIntoTheNextRun) {
  ScriptedConsole c;
  auto m = stateFor(1900, 1901);
  RUNQUILDER(c.rt, *m, false);
  // First step 365 - 351 + 15 = 29 days, then the days between the records;
  // the year change from day 349 to day 15 is 31 days.
  const double firstRun = 29 + 334 + 31 + 334;
  EXPECT_NEAR(m->run.RunTime, 1900 + firstRun / 365.0, 1e-9);
  EXPECT_EQ(m->run.LastDay, 349.0);
  EXPECT_EQ(m->run.LastYear, 1901);
  EXPECT_EQ(m->run.NDays, 30);  // December after November
  // The next run resets RunTime but starts from the previous run's LastDay.
  RUNQUILDER(c.rt, *m, false);
  EXPECT_NEAR(m->run.RunTime, 1900 + (31 + 334 + 31 + 334) / 365.0, 1e-9);
}

TEST_F(MainLoop, YearChangeAndDecemberMeans) {
  ScriptedConsole c;
  auto m = stateFor(1900, 1900);
  for (SoilLayer& l : m->site.layers) {
    l.NO3 = 2.0e-5;
    l.moisture = 0.25;
    l.layerOutflow = 0.5;
    l.meanNO3Yr = 99.0;  // stale sums of an earlier year are reset at the first record
  }
  m->site.layers[1].moisture = 0.0;  // a layer without moisture or outflow all year
  m->site.layers[1].layerOutflow = 0.0;
  TYPES::ASSIGN_SOIL(m->RunLayers, m->site.layers);
  m->RunLayers[0].meanNO3Yr = 99.0;
  RUNQUILDER(c.rt, *m, false);
  EXPECT_DOUBLE_EQ(m->RunLayers[0].meanNO3Yr, 2.0e-5);
  EXPECT_DOUBLE_EQ(m->RunLayers[0].outflowNO3Yr, 2.0e-5);
  EXPECT_DOUBLE_EQ(m->RunLayers[0].moistureSumYr, 12 * 0.25);
  EXPECT_EQ(m->RunLayers[1].meanNO3Yr, 0.0);
  EXPECT_EQ(m->RunLayers[1].outflowNO3Yr, 0.0);
  EXPECT_DOUBLE_EQ(m->growth.MeanAnnualTemp, 6.5);
}

TEST_F(MainLoop, FixedOrderOfTheProcesses) {
  ScriptedConsole c;
  auto m = stateFor(1900, 1900);
  std::vector<const char*> trace;
  m->trace = &trace;
  const std::vector<std::string> everyMonth = {
      "ENVCALC::ATMENVIRON", "HYDROLOGY::HYDRO", "PHOTO::PHOTOSYN2",  "ALLMO::ALLOCATEMO", "PHENO::PHENOLOGY",
      "TRANS::CNTRANS",      "DECOMPOSE::MORVAT", "NUTUPT::POTUPTAKE", "VELMSTEP",          "NUTUPT::ACTUPTAKE",
      "HYDROLOGY::LEACHING"};
  // Without roots the flush and the photosynthesis are left out.
  RUNQUILDER(c.rt, *m, false);
  std::vector<std::string> expected = {"ALLYR::ALLOCATEYR", "ANNUALSUMS::CNNEWYEAR"};
  for (int month = 0; month < 12; ++month) {
    expected.insert(expected.end(), everyMonth.begin(), everyMonth.end());
    if (month == 11) expected.push_back("BIODIVERSITY::GRNDVEGCOMP");
  }
  EXPECT_EQ(std::vector<std::string>(trace.begin(), trace.end()), expected);

  // With roots the month opens with the flush and the photosynthesis.
  trace.clear();
  m->site.veg.root.assign(2, BiomassPool{});
  m->site.veg.root[1].dw = 10.0;
  TYPES::ASSIGN_BIOMASS(m->RunVeg, m->site.veg);
  RUNQUILDER(c.rt, *m, false);
  const std::vector<std::string> firstMonth(trace.begin() + 2, trace.begin() + 2 + 5);
  EXPECT_EQ(firstMonth, (std::vector<std::string>{"ENVCALC::ATMENVIRON", "PHENO::PHENOLOGY", "PHOTO::PHOTOSYN",
                                                  "HYDROLOGY::HYDRO", "PHOTO::PHOTOSYN2"}));
}

TEST_F(MainLoop, SilentRunShowsOneDotPerDecade) {
  ScriptedConsole c;
  std::filesystem::create_directories("data/sites/S1/results");
  auto m = stateFor(1900, 2000);
  RUNQUILDER(c.rt, *m, false);
  // The December of 1997 writes the response file even in a silent run; the
  // line that names it stands on a line of its own, and the dots go on after
  // it until the empty line that ends the run ends theirs.
  EXPECT_EQ(c.text(), "..........\n          20 =data\\sites\\S1\\results\\S1.vegresp.1997\n. \n");
}

TEST_F(MainLoop, ResponseFileOfDecember1997) {
  ScriptedConsole c;
  std::filesystem::create_directories("data/sites/S1/results");
  auto m = stateFor(1996, 1998);
  m->plants = {PlantGroup{"Grasses"}, PlantGroup{"Dwarf shrubs"}};
  m->nPlants = 2;
  RUNQUILDER(c.rt, *m, false);
  EXPECT_EQ(testsupport::readFile("data/sites/S1/results/S1.vegresp.1997"),
            "Plant\tNresp\tpHresp\tTemp\tWater\tGif\tLight\tShade\n"
            "Grasses\t0.0000\t0.0000\t0.0000\t0.0000\t0.0000\t0.0000\t0.0000\n"
            "Dwarf shrubs\t0.0000\t0.0000\t0.0000\t0.0000\t0.0000\t0.0000\t0.0000\n");
  EXPECT_NE(c.text().find("=data\\sites\\S1\\results\\S1.vegresp.1997"), std::string::npos) << c.text();
}

TEST_F(MainLoop, LongSiteNameStillWritesTheResponseFile) {
  ScriptedConsole c;
  const std::string name(120, 'n');
  std::filesystem::create_directories("data/sites/" + name + "/results");
  auto m = stateFor(1997, 1997);
  m->site.general.siteName = {name};
  m->RunGeneral.siteName = {name};
  m->SiteFolder = "data\\sites\\" + name;
  RUNQUILDER(c.rt, *m, false);
  EXPECT_TRUE(std::filesystem::exists("data/sites/" + name + "/results/" + name + ".vegresp.1997"));
}

TEST_F(MainLoop, EmptyRangeRunsNoStep) {
  ScriptedConsole c;
  auto m = stateFor(1900, 1900);
  m->RunGeneral.endYear = 1899;
  std::vector<const char*> trace;
  m->trace = &trace;
  RUNQUILDER(c.rt, *m, false);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(c.text(), " \n");
}

// A run that read the initial-state files makes its yearly allocation at its
// first January step: from the stores and yearly sums the files gave, the
// buds and the wood carbon of the year are set. A run without them skips
// that first allocation once. Each run here is the first step of the demo,
// a January record, whose flush and wood growth do not touch the buds and
// the wood carbon yet.
TEST_F(MainLoop, TheFirstJanuaryStepAllocatesAfterTheInitialStateFiles) {
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
  for (const bool readInit : {true, false}) {
    SCOPED_TRACE(readInit ? "initial-state files read" : "without initial-state files");
    ScriptedConsole c;
    auto m = testsupport::demoCombination(c.rt, true);
    ASSERT_TRUE(m->site.general.readInit);
    m->RunVeg.foliage.dw *= 0.5;  // a stand with half its foliage: the buds have room
    const GrowthState before = m->growth;
    m->RunGeneral.readInit = readInit;
    m->climate.NumClimSteps = 1;  // the January record of the start year only
    RUNQUILDER(c.rt, *m, false);
    if (readInit) {
      EXPECT_GT(m->growth.BudC, 0.0);
      EXPECT_GT(m->growth.WoodC, 0.0);
      EXPECT_NE(m->growth.BudC, before.BudC);
      EXPECT_NE(m->growth.WoodC, before.WoodC);
      EXPECT_NE(m->growth.BudNut, before.BudNut);
    } else {
      EXPECT_EQ(m->growth.BudC, before.BudC);
      EXPECT_EQ(m->growth.WoodC, before.WoodC);
      EXPECT_EQ(m->growth.BudNut, before.BudNut);
    }
    EXPECT_FALSE(m->allocation.SkipAllocYr);  // skipped once at most
  }
}


// A month whose chemistry has no solution (the top layer of the demo starts
// with a base saturation of 3e-16, which a month's leaching overdraws): a run
// with output ends with the fatal stop after the message; a silent run, a
// calibration trial, only signals it to its caller.
class MainLoopOfTheDemo : public testsupport::TempDirTest {
 protected:
  std::unique_ptr<MainState> withTopLayerAt(ScriptedConsole& c, double EBc) {
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    auto m = testsupport::demoCombination(c.rt, false);
    m->site.layers[0].EBc = EBc;
    INITVARS(c.rt, m->waterChemistry, m->site.general, m->site);
    TYPES::ASSIGN_SOIL(m->RunLayers, m->site.layers);
    return m;
  }
};

TEST_F(MainLoopOfTheDemo, AMonthWithoutSolutionEndsARunWithOutputAndSignalsASilentOne) {
  {
    ScriptedConsole c;
    auto m = withTopLayerAt(c, 3e-16);
    EXPECT_EQ(testsupport::status([&] { RUNQUILDER(c.rt, *m, true); }), FIO::EXIT_FATAL);
    const std::string text = c.text();
    const std::size_t at = text.find(" No solution of the sulphate and base-cation balances in layer 1, year ");
    ASSERT_NE(at, std::string::npos) << text;
    EXPECT_NE(text.find(" Press return to quit", at), std::string::npos);
  }
  ScriptedConsole c;
  auto m = withTopLayerAt(c, 3e-16);
  EXPECT_THROW(RUNQUILDER(c.rt, *m, false), EXCHANGE::NoSolution);
  EXPECT_EQ(c.text().find("Press return to quit"), std::string::npos);
}

}  // namespace
