// Foliage phenology: the flush of the buds into the foliage along the
// degree-day window, and the autumn shedding of foliage into the leaf litter.
#include <array>
#include <limits>

#include "PHENO.h"
#include "TestSupport.h"

namespace {

/// One step of a stand with its bud pools and foliage.
struct Stand {
  GrowthState g;
  VegParams veg;
  ClimateSeries clim;
  BiomassData trees, litter;
  Stand() {
    veg.FolStartGDD = 100.0;
    veg.FolEndGDD = 600.0;
    veg.CarbonFrac = 0.5;
    veg.GrowthRespFrac = 0.25;
    veg.FolRetentionYrs = 4.0;
    g.BudC = 80.0;
    g.BudNut = {1.6, 0.12, 0.4, 0.6};
    trees.foliage = {1000.0, {12.0, 0.8, 3.0, 4.5}};
    clim.ClimData.resize(1);
  }
  void flush(double degreeDays) {
    g.DegreeDaySum = degreeDays;
    PHENO::PHENOLOGY(g, veg, clim, trees, litter, 1, true);
  }
  void senesce(int day) {
    clim.ClimData[0].dayOfYear = day;
    PHENO::PHENOLOGY(g, veg, clim, trees, litter, 1, false);
  }
};

TEST(Flush, ReleasesTheBudsAlongTheDegreeDayWindow) {
  Stand s;
  s.g.FolGDDFracLast = 0.2;
  s.flush(350.0);
  EXPECT_DOUBLE_EQ(s.g.FolGDDFrac, 0.5);
  EXPECT_DOUBLE_EQ(s.g.FolGDDFracLast, 0.5);
  EXPECT_DOUBLE_EQ(s.trees.foliage.dw, 1000.0 + 0.3 * 80.0 / 0.5);
  const std::array<double, 4> before{12.0, 0.8, 3.0, 4.5};
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_NEAR(s.trees.foliage.nuts[k], before[k] + 0.3 * s.g.BudNut[k], 1e-12) << k;
  EXPECT_NEAR(s.g.FolProdCMo, 0.3 * 80.0, 1e-9);
  EXPECT_NEAR(s.g.FolGrowthRespMo, 0.3 * 80.0 * 0.25, 1e-9);
  EXPECT_DOUBLE_EQ(s.g.BudC, 80.0);  // the buds are not emptied
  EXPECT_DOUBLE_EQ(s.g.BudNut[0], 1.6);
}

TEST(Flush, CompleteWindowAddsNothingMore) {
  Stand s;
  s.flush(900.0);
  EXPECT_DOUBLE_EQ(s.g.FolGDDFrac, 1.0);
  EXPECT_DOUBLE_EQ(s.trees.foliage.dw, 1000.0 + 80.0 / 0.5);
  s.flush(1200.0);  // later in the same year
  EXPECT_DOUBLE_EQ(s.trees.foliage.dw, 1160.0);
  EXPECT_EQ(s.g.FolProdCMo, 0.0);
  EXPECT_EQ(s.g.FolGrowthRespMo, 0.0);
}

TEST(Flush, BeforeTheWindowOnlyClearsTheStepsProduction) {
  Stand s;
  s.g.FolProdCMo = 7.0;
  s.g.FolGrowthRespMo = 2.0;
  s.g.FolGDDFrac = 0.3;  // as an initial-state file may leave them
  s.g.FolGDDFracLast = 0.3;
  s.flush(99.0);
  EXPECT_EQ(s.g.FolProdCMo, 0.0);
  EXPECT_EQ(s.g.FolGrowthRespMo, 0.0);
  EXPECT_EQ(s.g.FolGDDFrac, 0.3);
  EXPECT_EQ(s.g.FolGDDFracLast, 0.3);
  EXPECT_EQ(s.trees.foliage.dw, 1000.0);
}

TEST(Flush, WithoutBudsOrFoliageStaysFinite) {
  Stand s;  // the yearly allocation has not yet filled the buds
  s.g.BudC = 0.0;
  s.g.BudNut = {};
  s.trees.foliage = {};
  s.flush(350.0);
  EXPECT_EQ(s.trees.foliage.dw, 0.0);
  EXPECT_EQ(s.g.FolProdCMo, 0.0);
  EXPECT_DOUBLE_EQ(s.g.FolGDDFracLast, 0.5);
}

TEST(Senescence, ShedsTheFoliageBeyondItsRetentionAfterDay270) {
  Stand s;
  s.trees.foliage = {500.0, {6.0, 0.4, 2.0, 2.4}};
  s.g.FolMassMin = 300.0;
  s.g.FolPosBalMass = 200.0;
  s.g.LAI = 4.0;
  s.senesce(300);
  EXPECT_DOUBLE_EQ(s.trees.foliage.dw, 375.0);  // max(500 - 500/4, 300)
  EXPECT_DOUBLE_EQ(s.litter.foliage.dw, 125.0);
  const std::array<double, 4> before{6.0, 0.4, 2.0, 2.4};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(s.litter.foliage.nuts[k], before[k] / 4.0) << k;
    EXPECT_DOUBLE_EQ(s.trees.foliage.nuts[k], before[k] * 0.75) << k;
  }
  EXPECT_DOUBLE_EQ(s.g.LAI, 3.0);
  EXPECT_DOUBLE_EQ(s.g.FolMassMin, 375.0);
}

TEST(Senescence, KeepsThePositiveBalanceFoliageAboveTheRetainedShare) {
  Stand s;
  s.trees.foliage = {500.0, {6.0, 0.4, 2.0, 2.4}};
  s.g.FolMassMin = 300.0;
  s.g.FolPosBalMass = 450.0;
  s.g.LAI = 5.0;
  s.senesce(300);
  EXPECT_DOUBLE_EQ(s.trees.foliage.dw, 450.0);
  EXPECT_DOUBLE_EQ(s.litter.foliage.dw, 50.0);
  EXPECT_DOUBLE_EQ(s.g.LAI, 4.5);
  EXPECT_DOUBLE_EQ(s.g.FolMassMin, 375.0);  // the floor is the retained share, not what was kept
}

TEST(Senescence, NoLitterBeforeDay271OrWithTheWholeCanopyInBalance) {
  struct Case {
    int day;
    double posBal;
  } cases[] = {{270, 200.0}, {150, 0.0}, {300, 500.0}, {300, 650.0}};
  for (const Case& k : cases) {
    Stand s;
    s.trees.foliage = {500.0, {6.0, 0.4, 2.0, 2.4}};
    s.litter.foliage = {40.0, {0.5, 0.1, 0.1, 0.1}};  // last step's leaf litter
    s.g.FolMassMin = 300.0;
    s.g.FolPosBalMass = k.posBal;
    s.g.LAI = 4.0;
    s.senesce(k.day);
    EXPECT_EQ(s.litter.foliage.dw, 0.0) << k.day << " " << k.posBal;
    EXPECT_EQ(s.litter.foliage.nuts[0], 0.5);  // replaced only when foliage is shed
    EXPECT_EQ(s.trees.foliage.dw, 500.0);
    EXPECT_EQ(s.g.LAI, 4.0);
    EXPECT_EQ(s.g.FolMassMin, 300.0);
  }
}

TEST(Senescence, AfterDay340ThePositiveBalanceFallsToTheFloor) {
  Stand s;
  s.trees.foliage = {500.0, {6.0, 0.4, 2.0, 2.4}};
  s.g.FolMassMin = 420.0;
  s.g.FolPosBalMass = 500.0;  // the whole canopy was in balance
  s.g.LAI = 4.0;
  s.senesce(341);
  EXPECT_DOUBLE_EQ(s.trees.foliage.dw, 420.0);  // max(420, max(375, 420))
  EXPECT_DOUBLE_EQ(s.litter.foliage.dw, 80.0);
  EXPECT_DOUBLE_EQ(s.g.FolMassMin, 420.0);
  Stand t = s;
  t.g.FolPosBalMass = 500.0;
  t.senesce(340);  // not yet winter: the balance holds the foliage
  EXPECT_DOUBLE_EQ(t.trees.foliage.dw, 420.0);
  EXPECT_EQ(t.litter.foliage.dw, 0.0);
}

TEST(Senescence, EmptyCanopyAndZeroFloorStaySound) {
  Stand s;  // shedding the whole canopy clears the leaf area
  s.trees.foliage = {500.0, {6.0, 0.4, 2.0, 2.4}};
  s.veg.FolRetentionYrs = 1.0;
  s.g.FolMassMin = 0.0;
  s.g.FolPosBalMass = 0.0;
  s.g.LAI = std::numeric_limits<double>::infinity();  // as a canopy reaching zero leaf mass per area leaves it
  s.senesce(320);
  EXPECT_EQ(s.trees.foliage.dw, 0.0);
  EXPECT_EQ(s.litter.foliage.dw, 500.0);
  EXPECT_EQ(s.g.LAI, 0.0);
  EXPECT_EQ(s.trees.foliage.nuts[0], 0.0);

  Stand e;  // no foliage, a floor below zero: nothing to shed, nothing to divide by
  e.trees.foliage = {};
  e.g.FolMassMin = -5.0;
  e.g.FolPosBalMass = -10.0;
  e.g.LAI = 1.0;
  e.senesce(300);
  EXPECT_EQ(e.trees.foliage.dw, 0.0);
  EXPECT_EQ(e.litter.foliage.dw, 0.0);
  EXPECT_EQ(e.g.LAI, 0.0);
  EXPECT_EQ(e.g.FolMassMin, 0.0);
  for (double n : e.litter.foliage.nuts) EXPECT_EQ(n, 0.0);
}

// Shedding the whole canopy (a foliage retention of one year) moves every
// nutrient into the leaf litter and leaves none a rounding below 0: 0.1 and
// 0.8 times 3 divided by 3 come out above 0.1 and 0.8, which the foliage
// does not hold.
TEST(Senescence, SheddingTheWholeCanopyLeavesNoNutrientBelowZero) {
  Stand s;
  const std::array<double, 4> nuts{0.1, 0.8, 0.7, 4.5};
  s.trees.foliage = {3.0, nuts};
  s.veg.FolRetentionYrs = 1.0;
  s.g.FolMassMin = 0.0;
  s.g.FolPosBalMass = 0.0;
  s.senesce(300);
  EXPECT_EQ(s.litter.foliage.dw, 3.0);
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_GE(s.trees.foliage.nuts[k], 0.0) << k;
    EXPECT_DOUBLE_EQ(s.litter.foliage.nuts[k], nuts[k]) << k;
  }
  EXPECT_EQ(s.trees.foliage.nuts[0], 0.0);
  EXPECT_EQ(s.trees.foliage.nuts[1], 0.0);
}

}  // namespace
