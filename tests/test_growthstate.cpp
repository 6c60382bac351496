// The growth-model state: the new-year step (which values it resets, which it
// keeps, the arrays it makes).
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "ANNUALSUMS.h"

namespace {

/// A state as a year of growth leaves it: every value away from zero and
/// distinct, every array made with values.
GrowthState grownState() {
  GrowthState g;
  // Each call to mark sets its value to the running number plus 1.25, so values run 2.25, 3.5,
  // 4.75 and so on, none zero and no two equal, and a field reset, kept or swapped with another
  // shows up in the comparison.
  double next = 1.0;
  const auto mark = [&next](double& v) { v = (next += 1.25); };
  for (double* v :
       {&g.PlantC, &g.BudC, &g.WoodC, &g.RootC, &g.FolMassMax, &g.FolMassMin, &g.Fineroots, &g.LAI, &g.HarvFrac,
        &g.MeanTemp, &g.DayTemp, &g.NightTemp, &g.DayLength, &g.Vpd, &g.DegreeDaySum, &g.LastSurfaceTemp,
        &g.MeanAnnualTemp, &g.FolGDDFrac, &g.FolGDDFracLast, &g.WoodGDDFrac, &g.WoodGDDFracLast, &g.FolProdCMo,
        &g.FolGrowthRespMo, &g.FolPosBalMass, &g.CanopyGrossPhoto, &g.DayFolResp, &g.NightFolResp, &g.PotEvp,
        &g.HydroPotEvp, &g.ActEvp, &g.DWater, &g.GrossPhotoMo, &g.NetPhotoMo, &g.DeadWoodResp, &g.WoodProdYr,
        &g.NetPhotoYr, &g.FolProdCYr, &g.WoodProdCYr, &g.RootProdCYr, &g.FolGrowthRespYr, &g.WoodGrowthRespYr,
        &g.RootGrowthRespYr, &g.WoodMaintRespYr, &g.RootMaintRespYr, &g.DeadWoodRespYr, &g.DWaterSum,
        &g.DWaterDays, &g.FolPosBalSum, &g.FolPosBalDays, &g.MinLightEff, &g.TopLightYr, &g.BottomLightYr,
        &g.SpareYrSum03, &g.SpareYrSum04, &g.SpareYrSum06, &g.SpareYrSum07, &g.SpareYrSum08, &g.SpareYrSum09,
        &g.SpareYrSum26, &g.SpareYrSum27, &g.SpareYrSum28, &g.SpareYrSum29, &g.SpareYrSum36})
    mark(*v);
  // These nutrient members are walked element by element and never resized, so each keeps whatever
  // length its type gives it.
  for (auto* a : {&g.PlantNut, &g.BudNut, &g.NutMaxStore, &g.NutRatio, &g.FolNutPct})
    for (double& v : *a) mark(v);
  for (double& v : g.DeadWood) mark(v);
  for (double& v : g.SurfaceTempHistory) mark(v);
  // The flag is set true, and expected keeps it true, so the first test checks that the new year
  // leaves it alone.
  g.HarvestedThisYear = true;
  for (auto* v : {&g.MoWoodAllocNut, &g.YrWoodAllocNut, &g.MoRootAllocNut, &g.YrRootAllocNut, &g.UptakeYr}) {
    // Four filled entries each: the yearly vectors should come back as four zeros, and the monthly
    // ones with their values untouched.
    v->resize(4);
    for (double& x : *v) mark(x);
  }
  for (auto* v : {&g.FolLitYr, &g.WoodLitYr, &g.RootLitYr}) {
    v->resize(5);
    for (double& x : *v) mark(x);
  }
  // The two uptake rows and five root-litter rows differ from the three layers used later, so the
  // tests can see that the per-layer arrays are rebuilt to the layer count rather than zeroed at
  // their old size.
  g.UptakeLayerYr.resize(2);
  for (auto& row : g.UptakeLayerYr)
    for (double& x : row) mark(x);
  g.RootLitLayerYr.resize(5);
  for (auto& row : g.RootLitLayerYr)
    for (double& x : row) mark(x);
  return g;
}

/// The yearly values of the decomposition and the hydrology, owned here.
struct OtherYearly {
  // Two layers per vector; NetNMinYr and NetNMinLastYr hold different values, so the last test can
  // see the copy from one to the other.
  std::vector<double> NetCMinYr{40.0, 20.0}, NetNMinYr{12.5, 3.0}, NetNMinLastYr{9.0, 9.0}, NetMgMinYr{0.5, 0.25},
      NetCaMinYr{1.5, 0.75}, NetKMinYr{0.4, 0.2};
  std::array<double, 4> SnowDayNutDepYr{8.0, 1.0, 2.0, 0.5};
  // The last test reads these members after CNNEWYEAR, expecting the changes it made through this
  // view.
  ANNUALSUMS::NewYearResets view() {
    return {NetCMinYr, NetNMinYr, NetNMinLastYr, NetMgMinYr, NetCaMinYr, NetKMinYr, SnowDayNutDepYr};
  }
};

// ---------------------------------------------------------------------------
// New year

TEST(GrowthNewYear, ResetsTheYearlySumsAndKeepsEverythingElse) {
  GrowthState g = grownState();
  // The copy is taken before the call and then edited into what the reset should leave, so any
  // field not edited here must come through unchanged.
  GrowthState expected = g;
  // The yearly sums and arrays start again; MinLightEff starts at 1.
  for (double* v : {&expected.DegreeDaySum, &expected.NetPhotoYr, &expected.WoodGDDFrac, &expected.WoodGDDFracLast,
                    &expected.FolProdCYr, &expected.WoodProdCYr, &expected.RootProdCYr, &expected.WoodMaintRespYr,
                    &expected.RootMaintRespYr, &expected.FolGrowthRespYr, &expected.WoodGrowthRespYr,
                    &expected.RootGrowthRespYr, &expected.FolGDDFracLast, &expected.FolGDDFrac, &expected.DWaterSum,
                    &expected.DWaterDays, &expected.DeadWoodRespYr, &expected.FolPosBalSum, &expected.FolPosBalDays,
                    &expected.BottomLightYr, &expected.TopLightYr, &expected.SpareYrSum03, &expected.SpareYrSum04,
                    &expected.SpareYrSum06, &expected.SpareYrSum07, &expected.SpareYrSum08, &expected.SpareYrSum09,
                    &expected.SpareYrSum26, &expected.SpareYrSum27, &expected.SpareYrSum28, &expected.SpareYrSum29,
                    &expected.SpareYrSum36})
    *v = 0.0;
  expected.MinLightEff = 1.0;
  // assign keeps each vector's length (four or five) and sets every entry to zero.
  for (auto* v : {&expected.UptakeYr, &expected.YrWoodAllocNut, &expected.YrRootAllocNut, &expected.FolLitYr,
                  &expected.WoodLitYr, &expected.RootLitYr})
    v->assign(v->size(), 0.0);
  // Three rows to match the three layers passed below, each row a value-initialised array of
  // zeros.
  expected.UptakeLayerYr.assign(3, {});
  expected.RootLitLayerYr.assign(3, {});

  OtherYearly other;
  ANNUALSUMS::CNNEWYEAR(g, other.view(), 3);

  // Everything else is kept: stores, pools, ratios, the step values, the
  // harvest flags, the surface-temperature history and the step's
  // allocation vectors MoWoodAllocNut and MoRootAllocNut.
  EXPECT_TRUE(g == expected);
  // The monthly allocation vectors are also checked on their own, so a failure names them
  // directly.
  EXPECT_EQ(g.MoWoodAllocNut, expected.MoWoodAllocNut);
  EXPECT_EQ(g.MoRootAllocNut, expected.MoRootAllocNut);
  EXPECT_EQ(g.MinLightEff, 1.0);
}

TEST(GrowthNewYear, PerLayerArraysAreMadeAnewWithTheNumberOfLayers) {
  struct Case {
    int nLayers;
    std::size_t rows;
  } cases[] = {{3, 3}, {1, 1}, {6, 6}, {0, 0}, {-2, 0}};
  for (const Case& k : cases) {
    GrowthState g = grownState();  // 2 uptake rows and 5 root-litter rows before
    OtherYearly other;
    ANNUALSUMS::CNNEWYEAR(g, other.view(), k.nLayers);
    ASSERT_EQ(g.RootLitLayerYr.size(), k.rows) << k.nLayers;
    ASSERT_EQ(g.UptakeLayerYr.size(), k.rows) << k.nLayers;
    // After the call, every root-litter row is five zeros and every uptake row is four zeros,
    // whatever the rows held before.
    for (const auto& row : g.RootLitLayerYr) EXPECT_EQ(row, (std::array<double, 5>{})) << k.nLayers;
    for (const auto& row : g.UptakeLayerYr) EXPECT_EQ(row, (std::array<double, 4>{})) << k.nLayers;
  }
}

TEST(GrowthNewYear, MakesTheMissingYearlyArrays) {
  GrowthState g;  // program start: no array made yet
  OtherYearly other;
  ANNUALSUMS::CNNEWYEAR(g, other.view(), 2);
  // From empty vectors the call makes five zeros per litter array and four per uptake and
  // allocation array. The monthly ones are included here, although the first test shows them kept
  // when they already exist.
  for (const auto* v : {&g.FolLitYr, &g.WoodLitYr, &g.RootLitYr}) EXPECT_EQ(*v, std::vector<double>(5, 0.0));
  for (const auto* v : {&g.UptakeYr, &g.MoWoodAllocNut, &g.YrWoodAllocNut, &g.YrRootAllocNut, &g.MoRootAllocNut})
    EXPECT_EQ(*v, std::vector<double>(4, 0.0));
  EXPECT_EQ(g.MinLightEff, 1.0);
}

TEST(GrowthNewYear, LastYearsMineralisationAndTheOtherYearlySums) {
  GrowthState g = grownState();
  OtherYearly other;
  ANNUALSUMS::CNNEWYEAR(g, other.view(), 2);
  // A layer whose net N mineralisation was 12.5 g/m2 starts the year with
  // NetNMinLastYr 12.5 and NetNMinYr 0.
  EXPECT_EQ(other.NetNMinLastYr, (std::vector<double>{12.5, 3.0}));
  for (const auto* v : {&other.NetNMinYr, &other.NetCMinYr, &other.NetMgMinYr, &other.NetCaMinYr, &other.NetKMinYr})
    EXPECT_EQ(*v, std::vector<double>(2, 0.0));
  // All four snow-day deposition sums are set to zero.
  EXPECT_EQ(other.SnowDayNutDepYr, (std::array<double, 4>{}));
}

}  // namespace
