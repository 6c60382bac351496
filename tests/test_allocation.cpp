// Carbon and nutrient allocation: the monthly wood and root growth with the
// store limits, and the yearly foliage target, buds and wood carbon.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ALLMO.h"
#include "ALLYR.h"
#include "SINGLE.h"
#include "TestSupport.h"

namespace {

using testsupport::ScriptedConsole;
constexpr std::size_t N = ANNUALSUMS::iN, Mg = ANNUALSUMS::iMg, Ca = ANNUALSUMS::iCa, K = ANNUALSUMS::iK;

NutrientTable nutrientNames() { return {{"N  ", 14.0, 1.0}, {"Mg ", 24.3, 2.0}, {"Ca ", 40.1, 2.0}, {"K  ", 39.1, 1.0}}; }

/// A spruce stand on two soil layers, its parameters and a growth state
/// with well-filled stores; no photosynthesis unless a test gives it.
class Allocation : public ::testing::Test {
 protected:
  ScriptedConsole c;
  GrowthState g;
  VegParams p;
  BiomassData veg;
  NutrientTable nuts = nutrientNames();
  bool skip = false;

  Allocation() {
    p.CarbonFrac = 0.5;
    p.GrowthRespFrac = 0.25;
    p.WoodMaintRespFrac = 0.1;
    p.RootMaintRespFrac = 1.0;
    p.RootAllocBase = 12.0;
    p.RootAllocPerFolC = 2.0;
    p.WoodStartGDD = 300.0;
    p.WoodEndGDD = 1300.0;
    p.FolRetentionYrs = 5.0;
    p.FolMassIncreaseFrac = 0.3;
    p.CReserveFrac = 0.75;
    p.MinWoodBudRatio = 1.3;
    p.FolNutFrac = {0.012, 0.0008, 0.003, 0.0045};
    p.WoodNutFrac = {0.0012, 0.00015, 0.001, 0.0006};
    p.NutRatioRange = {0.5, 0.5, 0.5, 0.5};
    p.FolRetransFrac = {0.5, 0.3, 0.0, 0.6};
    p.RootRetransFrac = {0.1, 0.1, 0.0, 0.2};
    p.RootDistribution = {0.7, 0.3};
    p.MinFracRoot.assign(2, BiomassPool{0.0, {0.009, 0.0008, 0.0025, 0.002}});
    veg.foliage = {1000.0, {12.0, 1.0, 4.0, 5.0}};
    veg.wood = {11000.0, {15.0, 2.0, 10.0, 7.0}};
    veg.root = {BiomassPool{120.0, {1.0, 0.1, 0.3, 0.2}}, BiomassPool{50.0, {0.4, 0.04, 0.1, 0.1}}};
    g.PlantNut = {3.0, 0.8, 1.5, 1.5};
    g.NutRatio = {1.2, 1.1, 1.0, 1.3};
    g.PlantC = 100.0;
    g.WoodC = 400.0;
    g.RootC = 30.0;
  }

  void monthly(double dt = 1.0 / 12.0) { ALLMO::ALLOCATEMO(c.rt, g, p, veg, 2, dt, nuts); }
  void yearly(double FolMassMinHarv = 100.0) { ALLYR::ALLOCATEYR(c.rt, skip, g, p, veg.foliage, FolMassMinHarv, nuts); }
};

// ---------------------------------------------------------------------------
// Monthly allocation.

TEST(StoreLimits, FollowTheWoodMass) {
  struct Case {
    double wood, n, other;
  };
  const Case cases[] = {
      {0.0, 10.0 / 101.0, 3.0 / 101.0},
      {5000.0, 10.0 / (100.0 * std::exp(-5.0) + 1.0), 3.0 / (100.0 * std::exp(-5.0) + 1.0)},
      {1.0e6, 10.0, 3.0},
  };
  for (const Case& t : cases) {
    const auto limit = ALLMO::NUTMAXSTORE(t.wood);
    EXPECT_DOUBLE_EQ(limit[N], t.n) << t.wood;
    for (std::size_t k : {Mg, Ca, K}) EXPECT_DOUBLE_EQ(limit[k], t.other) << t.wood;
  }
  EXPECT_NEAR(ALLMO::NUTMAXSTORE(5000.0)[N], 5.974, 0.0005);
}

TEST_F(Allocation, StoresAboveTheirLimitsAreLoweredFirst) {
  veg.wood.dw = 0.0;
  g.WoodC = 0.0;
  p.RootAllocBase = 0.0;
  g.RootC = 0.0;
  g.PlantNut = {2.0, 0.01, 2.0, 2.0};
  monthly();
  EXPECT_DOUBLE_EQ(g.NutMaxStore[N], 10.0 / 101.0);
  EXPECT_DOUBLE_EQ(g.PlantNut[N], 10.0 / 101.0);
  EXPECT_DOUBLE_EQ(g.PlantNut[Mg], 0.01);  // below its limit: kept
  EXPECT_DOUBLE_EQ(g.PlantNut[Ca], 3.0 / 101.0);
  EXPECT_EQ(c.text().find("too much nut"), std::string::npos);
}

TEST_F(Allocation, CarbonReserveRespirationAndYearlySums) {
  g.NetPhotoMo = 40.0;
  g.GrossPhotoMo = 90.0;
  g.FolGrowthRespMo = 5.0;
  g.FolProdCMo = 6.0;
  g.DegreeDaySum = 800.0;  // half the wood window
  g.WoodGDDFracLast = 0.25;
  const double dt = 1.0 / 12.0;
  monthly(dt);

  const double wmr = 90.0 * 0.1;
  const double woodC = 0.25 * 400.0;
  const double wgr = woodC * 0.25;
  const double alloc = 12.0 * dt + 2.0 * 6.0;
  const double release = dt * (30.0 + alloc);
  const double rootC = release / 2.25;
  EXPECT_DOUBLE_EQ(g.PlantC, 40.0 + 100.0 - 5.0 - alloc - wmr - wgr);
  EXPECT_DOUBLE_EQ(g.WoodMaintRespYr, wmr);
  EXPECT_DOUBLE_EQ(g.FolProdCYr, 6.0);
  EXPECT_DOUBLE_EQ(g.FolGrowthRespYr, 5.0);
  EXPECT_DOUBLE_EQ(g.WoodGDDFrac, 0.5);
  EXPECT_DOUBLE_EQ(g.WoodGDDFracLast, 0.5);
  EXPECT_DOUBLE_EQ(g.WoodProdCYr, woodC);
  EXPECT_DOUBLE_EQ(g.WoodGrowthRespYr, wgr);
  EXPECT_DOUBLE_EQ(g.RootC, 30.0 + alloc - release);
  EXPECT_DOUBLE_EQ(g.RootProdCYr, rootC);
  EXPECT_DOUBLE_EQ(g.RootMaintRespYr, rootC);
  EXPECT_DOUBLE_EQ(g.RootGrowthRespYr, rootC * 0.25);
  EXPECT_DOUBLE_EQ(g.WoodC, 400.0);  // the year's wood carbon is drawn on, not used up
  EXPECT_EQ(c.text(), "");
}

TEST_F(Allocation, NewWoodTakesItsNutrientsFromTheStores) {
  g.DegreeDaySum = 800.0;
  g.PlantNut[Mg] = 0.01;  // less than the new wood needs
  monthly();
  const double dw = 0.5 * 400.0 / 0.5;  // half the wood window passed
  EXPECT_DOUBLE_EQ(veg.wood.dw, 11000.0 + dw);
  EXPECT_DOUBLE_EQ(veg.wood.nuts[N], 15.0 + dw * 0.0012 * 1.2);
  EXPECT_DOUBLE_EQ(veg.wood.nuts[Mg], 2.0 + 0.01);  // all the store had
  ASSERT_EQ(g.MoWoodAllocNut.size(), 4u);
  EXPECT_DOUBLE_EQ(g.MoWoodAllocNut[N], dw * 0.0012 * 1.2);
  EXPECT_DOUBLE_EQ(g.YrWoodAllocNut[Mg], 0.01);
  EXPECT_DOUBLE_EQ(g.MoWoodAllocNut[Mg], 0.01);
}

TEST_F(Allocation, WoodFollowsTheDegreeDayWindow) {
  struct Case {
    double degreeDays, fracLast, fracAfter, woodC;
  };
  const Case cases[] = {
      {299.0, 0.0, 0.3, 0.0},   // before the window: nothing, the fraction untouched
      {300.0, 0.0, 0.0, 0.0},   // its start
      {2000.0, 0.5, 1.0, 200.0},  // past its end: the rest of WoodC
  };
  for (const Case& t : cases) {
    g = {};
    g.PlantNut = {3.0, 0.8, 1.5, 1.5};
    g.WoodC = 400.0;
    g.WoodGDDFrac = 0.3;
    g.WoodGDDFracLast = t.fracLast;
    g.DegreeDaySum = t.degreeDays;
    veg.wood.dw = 11000.0;
    monthly();
    EXPECT_DOUBLE_EQ(g.WoodGDDFrac, t.fracAfter) << t.degreeDays;
    EXPECT_DOUBLE_EQ(g.WoodProdCYr, t.woodC) << t.degreeDays;
    EXPECT_DOUBLE_EQ(veg.wood.dw, 11000.0 + t.woodC / 0.5) << t.degreeDays;
  }
}

TEST_F(Allocation, StepsOfAYearOrMoreReleaseTheWholeRootPool) {
  monthly(1.5);
  EXPECT_DOUBLE_EQ(g.RootC, 0.0);
  const double rootC = (30.0 + 12.0 * 1.5) / 2.25;
  EXPECT_DOUBLE_EQ(g.RootProdCYr, rootC);
  EXPECT_DOUBLE_EQ(veg.root[0].dw, 120.0 + rootC / 0.5 * 0.7);
  EXPECT_DOUBLE_EQ(veg.root[1].dw, 50.0 + rootC / 0.5 * 0.3);
}

TEST_F(Allocation, ALayerWhoseRootsNeedMoreThanTheStoreGetsNoneOfIt) {
  g.RootC = 300.0;
  g.PlantNut[K] = 0.4;
  monthly(1.0);
  const double rootDw = (300.0 + 12.0) / 2.25 / 0.5;
  const double needK0 = rootDw * 0.002 * 0.7 / 0.8;  // 0.485: above the store
  const double needK1 = rootDw * 0.002 * 0.3 / 0.8;  // 0.208: the store holds it
  ASSERT_GT(needK0, 0.4);
  EXPECT_DOUBLE_EQ(veg.root[0].dw, 120.0 + rootDw * 0.7);  // the dry mass grows all the same
  EXPECT_DOUBLE_EQ(veg.root[0].nuts[K], 0.2);
  EXPECT_DOUBLE_EQ(veg.root[1].nuts[K], 0.1 + needK1);
  EXPECT_DOUBLE_EQ(g.PlantNut[K], 0.4 - needK1);
  EXPECT_DOUBLE_EQ(g.YrRootAllocNut[K], needK1);
  EXPECT_DOUBLE_EQ(g.MoRootAllocNut[K], needK1);  // the last layer's
  EXPECT_DOUBLE_EQ(veg.root[0].nuts[N], 1.0 + rootDw * 0.009 * 0.7 / 0.9);
}

TEST_F(Allocation, NegativeCarbonReserveIsReportedTwice) {
  g.PlantC = -1.0;
  monthly();
  const std::string t = c.text();
  EXPECT_NE(t.find("PlantC = "), std::string::npos);
  EXPECT_NE(t.find(" in AllocMo 1"), std::string::npos);
  EXPECT_NE(t.find(" in AllocMo 2"), std::string::npos);
}

// The root allocation takes at most what the reserve holds after the wood's
// respiration: on a bare site after a clear-cut, whose reserve is empty, the
// roots get nothing and the reserve stays at 0, exactly; a reserve that the
// foliage's respiration already overdrew keeps its shortfall, which the
// warnings report.
TEST_F(Allocation, TheRootAllocationTakesAtMostWhatTheReserveHolds) {
  struct Case {
    const char* what;
    double PlantC, GrossPhotoMo, alloc, PlantCAfter;
  };
  // dt 0.5 year: RootAllocBase 12 asks for 6; wood maintenance respiration
  // is 0.1 of the gross photosynthesis.
  const Case cases[] = {
      {"a reserve that pays in full", 100.0, 20.0, 6.0, 100.0 - 6.0 - 2.0},
      {"a reserve short of the allocation", 5.1, 1.0, 5.0, 0.0},
      {"a reserve spent on the wood's respiration", 0.1, 1.0, 0.0, 0.0},
      {"an empty reserve: a bare site", 0.0, 0.0, 0.0, 0.0},
      {"a reserve overdrawn by respiration", -2.0, 0.0, 0.0, -2.0},
  };
  for (const Case& t : cases) {
    ScriptedConsole out;
    g = {};
    g.PlantNut = {3.0, 0.8, 1.5, 1.5};
    g.PlantC = t.PlantC;
    g.GrossPhotoMo = t.GrossPhotoMo;
    g.RootC = 30.0;
    ALLMO::ALLOCATEMO(out.rt, g, p, veg, 2, 0.5, nuts);
    EXPECT_EQ(g.PlantC, t.PlantCAfter) << t.what;
    EXPECT_DOUBLE_EQ(g.RootC, 0.5 * (30.0 + t.alloc)) << t.what;
    EXPECT_DOUBLE_EQ(g.RootProdCYr, 0.5 * (30.0 + t.alloc) / 2.25) << t.what;
    EXPECT_EQ(out.text().find("PlantC = ") != std::string::npos, t.PlantCAfter < 0.0) << t.what << out.text();
  }
}

TEST_F(Allocation, MoreLayersThanTheRootArraysHoldAreNotTouched) {
  ALLMO::ALLOCATEMO(c.rt, g, p, veg, 5, 1.0 / 12.0, nuts);
  EXPECT_EQ(veg.root.size(), 2u);
  EXPECT_GT(veg.root[1].dw, 50.0);
}

// ---------------------------------------------------------------------------
// Yearly allocation.

TEST(NutrientRatio, FollowsTheStoreWithinItsRange) {
  struct Case {
    double store, limit, range, ratio;
  };
  const Case cases[] = {
      {0.5, 1.0, 0.6, 1.3}, {2.0, 1.0, 0.6, 1.6}, {5.0, 0.0, 0.6, 1.0}, {-1.0, 1.0, 0.6, 1.0}, {0.0, 1.0, 0.6, 1.0},
  };
  for (const Case& t : cases) EXPECT_DOUBLE_EQ(ALLYR::NUTRATIO(t.store, t.limit, t.range), t.ratio) << t.store;
}

TEST_F(Allocation, SkipOnceOnlyClearsTheFlag) {
  skip = true;
  g.DWaterDays = 100.0;
  const GrowthState before = g;
  yearly();
  EXPECT_FALSE(skip);
  EXPECT_EQ(g, before);
}

TEST_F(Allocation, AYearOfCarbonLimitedBuds) {
  g.DWaterSum = 300.0;
  g.DWaterDays = 365.0;
  g.FolPosBalSum = 1200.0 * 365.0;
  g.FolPosBalDays = 365.0;
  g.MinLightEff = 0.5;
  g.PlantC = 400.0;
  g.WoodProdCYr = 90.0;
  g.NutMaxStore = {6.0, 2.0, 2.0, 2.0};
  g.PlantNut = {3.0, 0.8, 1.5, 1.5};
  yearly();

  const double target = std::min(1380.0, 300.0 / 365.0 * 1380.0);  // 1134.25
  const double budC = 400.0 * 0.25 / 2.3;  // less than (target - 1000) x 0.5
  const double ratio[] = {1.25, 1.2, 1.375, 1.375};
  EXPECT_DOUBLE_EQ(g.WoodProdYr, 180.0);
  EXPECT_DOUBLE_EQ(g.FolMassMax, target);
  EXPECT_DOUBLE_EQ(g.FolMassMin, target - target * 0.2);
  EXPECT_DOUBLE_EQ(g.BudC, budC);
  for (std::size_t k = 0; k < 4; ++k) {
    const double bud = budC / 0.5 * p.FolNutFrac[k] * ratio[k];
    EXPECT_DOUBLE_EQ(g.NutRatio[k], ratio[k]) << k;
    EXPECT_DOUBLE_EQ(g.BudNut[k], bud) << k;
    EXPECT_DOUBLE_EQ(g.FolNutPct[k], (bud + veg.foliage.nuts[k]) / (budC / 0.5 + 1000.0) * 100.0) << k;
  }
  EXPECT_DOUBLE_EQ(g.PlantNut[N], 3.0 - g.BudNut[N]);
  EXPECT_DOUBLE_EQ(g.WoodC, 0.25 * (400.0 - budC));
  EXPECT_DOUBLE_EQ(g.PlantC, 0.75 * (400.0 - budC));
  EXPECT_EQ(c.text(), "");
}

TEST_F(Allocation, AYearWithoutSumsTakesTheFoliageAsItStands) {
  g.MinLightEff = 1.0;
  g.PlantC = 1.0e5;  // the target limits the buds
  g.PlantNut = {10.0, 10.0, 10.0, 10.0};
  yearly();
  EXPECT_DOUBLE_EQ(g.FolMassMax, 1000.0 * 1.3);
  EXPECT_DOUBLE_EQ(g.BudC, 300.0 * 0.5);
}

TEST_F(Allocation, TheShortestNutrientLimitsTheBuds) {
  g.MinLightEff = 1.0;
  g.PlantC = 1000.0;
  g.NutMaxStore = {6.0, 2.0, 2.0, 2.0};
  g.PlantNut = {5.0, 0.05, 1.5, 1.5};
  yearly();
  const double full = 1000.0 * 0.25 / 2.3;
  const double mgNeed = full / 0.5 * 0.0008 * 1.0125;
  const double budC = full * 0.05 / mgNeed;
  EXPECT_DOUBLE_EQ(g.BudC, budC);
  EXPECT_DOUBLE_EQ(g.BudNut[Mg], 0.05);
  EXPECT_DOUBLE_EQ(g.PlantNut[Mg], 0.0);
  EXPECT_DOUBLE_EQ(g.BudNut[N], budC / 0.5 * 0.012 * (1.0 + 0.5 * 5.0 / 6.0));  // recomputed with the smaller BudC
  EXPECT_DOUBLE_EQ(g.BudNut[Ca], budC / 0.5 * 0.003 * 1.375);
  EXPECT_DOUBLE_EQ(g.BudNut[K], budC / 0.5 * 0.0045 * 1.375);
}

TEST_F(Allocation, BudsAndWoodAreDividedAgainWhenTheWoodGetsTooLittle) {
  // A negative reserve share lets the buds take more than the wood's minimum.
  p.CReserveFrac = -0.5;
  p.MinWoodBudRatio = 2.0;
  g.MinLightEff = 1.0;
  g.PlantC = 100.0;
  g.NutMaxStore = {6.0, 2.0, 2.0, 2.0};
  yearly();
  // Step by step: BudC 50, WoodC 1.5 x 50 = 75 < 2 x 50; total 125.
  const double woodC = 2.0 / 3.0 * 125.0, budC = 125.0 - woodC, budDW = budC / 0.5;
  EXPECT_DOUBLE_EQ(g.WoodC, woodC);
  EXPECT_DOUBLE_EQ(g.BudC, budC);
  EXPECT_DOUBLE_EQ(g.FolMassMax, 1000.0 + budDW);
  EXPECT_DOUBLE_EQ(g.FolMassMin, (1000.0 + budDW) * 0.8);
  const double ratioN = 1.25;
  const double bud = budDW * 0.012 / (1.0 - 0.5) * ratioN;  // FolRetransFrac of N 0.5
  EXPECT_DOUBLE_EQ(g.BudNut[N], bud);
  const double pct8 = (50.0 / 0.5 * 0.012 * ratioN + 12.0) / (50.0 / 0.5 + 1000.0) * 100.0;
  EXPECT_DOUBLE_EQ(g.FolNutPct[N], (pct8 / 100.0 * 1000.0 + bud) / (1000.0 + budDW) * 100.0);
  EXPECT_NE(c.text().find(" after allocation to wood"), std::string::npos);
}

TEST_F(Allocation, AHarvestLowersTheFoliageTargetToAFloor) {
  struct Case {
    double posBal, target;
  };
  // With MinLightEff 0 and no water stress, the year's target is the mean
  // positive-balance foliage.
  const Case cases[] = {{500.0, 300.0}, {150.0, 100.0}};
  for (const Case& t : cases) {
    g = {};
    g.FolPosBalSum = t.posBal;
    g.FolPosBalDays = 1.0;
    g.HarvestedThisYear = true;
    g.HarvFrac = 0.4;
    yearly(100.0);
    EXPECT_DOUBLE_EQ(g.FolMassMax, t.target) << t.posBal;
    EXPECT_DOUBLE_EQ(g.FolMassMin, t.target * 0.8) << t.posBal;
    EXPECT_FALSE(g.HarvestedThisYear);
    EXPECT_EQ(g.HarvFrac, 0.0);
  }
}

TEST_F(Allocation, AStoreBelowZeroGivesNoBudsInsteadOfNaN) {
  g.MinLightEff = 1.0;
  g.NutMaxStore = {6.0, 2.0, 2.0, 2.0};
  g.PlantNut = {3.0, 0.8, 1.5, -0.2};
  yearly();
  EXPECT_EQ(g.BudC, 0.0);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(g.BudNut[k], 0.0) << k;
  EXPECT_DOUBLE_EQ(g.FolNutPct[N], 12.0 / 1000.0 * 100.0);
  EXPECT_NE(c.text().find("plant(K) < 0 in AllocYr subroutine"), std::string::npos);
}

TEST_F(Allocation, NoFoliageAndNoBudsKeepTheFoliarConcentrations) {
  veg.foliage = {};
  g.PlantC = 0.0;
  g.FolNutPct = {1.4, 0.1, 0.4, 0.5};
  yearly();
  EXPECT_EQ(g.BudC, 0.0);
  EXPECT_DOUBLE_EQ(g.FolNutPct[N], 1.4);
  for (double v : g.FolNutPct) EXPECT_FALSE(std::isnan(v));
}

// A reserve that respiration overdrew at the year change sets nothing aside:
// no buds and no wood carbon, and so no division of the two into negative
// carbon and negative bud nutrients that the flush and the wood growth would
// carry into the foliage and the stem. The shortfall stays in the reserve.
TEST_F(Allocation, AReserveInDebtSetsNothingAsideForBudsOrWood) {
  g.MinLightEff = 1.0;
  g.NutMaxStore = {6.0, 2.0, 2.0, 2.0};
  g.PlantC = -10.0;
  const auto stores = g.PlantNut;
  yearly();
  EXPECT_EQ(g.BudC, 0.0);
  EXPECT_EQ(g.WoodC, 0.0);
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(g.BudNut[k], 0.0) << k;
  EXPECT_EQ(g.PlantNut, stores);
  EXPECT_EQ(g.PlantC, -10.0);
  EXPECT_DOUBLE_EQ(g.FolMassMax, 1000.0 * 1.3);  // the season's target, not lowered by the debt
  const std::string t = c.text();
  EXPECT_NE(t.find(" after allocation to buds"), std::string::npos);
  EXPECT_NE(t.find(" after allocation to wood"), std::string::npos);
}

TEST_F(Allocation, NegativeCarbonAfterTheBudsIsReported) {
  g.PlantC = -1.0;
  yearly();
  EXPECT_NE(c.text().find(" after allocation to buds"), std::string::npos);
}

}  // namespace
