// Canopy photosynthesis: the leaf-level rates with their temperature, frost,
// vapour-pressure-deficit and CO2 factors, the 50-layer canopy with its leaf
// area and positive-balance foliage, the yearly light sums, the potential
// transpiration handed to the hydrology, and the realised photosynthesis
// once the hydrology has given the actual transpiration.
#include <cmath>

#include "PHOTO.h"
#include "TestSupport.h"

namespace {

/// A canopy whose every layer is fully lit unless a test dims it. With these
/// values a g of foliage photosynthesises at most 15 nmol/s (Amax 25 at 1 %
/// N, 0.5 of it as daily mean, plus 2.5 of respiration), which is 0.009 g C
/// per day over 50000 s of daylight; 1000 g/m2 of foliage give 9 g C/m2/day.
struct Canopy {
  GrowthState g;
  VegParams veg;
  ClimateSeries clim;
  BiomassData trees;
  double dt = 30.0 / 365.0;
  Canopy() {
    veg.MaxPhotoIntercept = 5.0;
    veg.MaxPhotoSlope = 20.0;
    veg.FolRespFrac = 0.1;
    veg.DailyPhotoFrac = 0.5;
    veg.FolRespQ10 = 2.0;
    veg.PhotoTMin = 0.0;
    veg.PhotoTOpt = 20.0;
    veg.PhotoTMax = 40.0;
    veg.LightHalfSat = 1.0;
    veg.LightExtinction = 0.5;
    veg.LeafMassAreaTop = 100.0;
    veg.LeafMassAreaSlope = 0.0;
    veg.FolEndGDD = 600.0;
    veg.VpdEffectCoef = 0.0;
    veg.VpdEffectExp = 2.0;
    veg.WaterUseEff = 10.0;
    g.FolNutPct = {1.0, 0.1, 0.4, 0.5};
    g.DayTemp = 20.0;
    g.NightTemp = 10.0;
    g.DayLength = 50000.0;
    g.Vpd = 0.5;
    g.DegreeDaySum = 800.0;
    g.MinLightEff = 1.0;
    trees.foliage.dw = 1000.0;
    ClimateRecord r;
    r.dayOfYear = 196;
    r.tMin = 10.0;
    r.par = 1.0e6;
    r.co2 = 350.0;
    clim.ClimData = {r};
  }
  ClimateRecord& rec() { return clim.ClimData[0]; }
  void photosyn() { PHOTO::PHOTOSYN(g, veg, clim, trees, 1, dt); }
};

TEST(Photosynthesis, FullyLitCanopyAtReferenceCO2) {
  Canopy c;
  c.photosyn();
  EXPECT_NEAR(c.g.CanopyGrossPhoto, 9.0, 1e-12);
  EXPECT_NEAR(c.g.DayFolResp, 2.5 * 50000.0 * 12.0 / 1e9, 1e-15);             // at the optimum temperature
  EXPECT_NEAR(c.g.NightFolResp, 36400.0 * 0.5 * 2.5 * 12.0 / 1e9, 1e-15);     // 10 degrees below: half
  EXPECT_NEAR(c.g.LAI, 10.0, 1e-12);
  EXPECT_EQ(c.g.FolPosBalMass, 1000.0);  // every layer in positive balance
  // At 350 ppm neither CO2 factor acts: 9 g C/day x 3000 / (10 / 0.5) / 1e6.
  EXPECT_NEAR(c.g.PotEvp, 9.0 * 3000.0 / 20.0 / 1e6, 1e-15);
  EXPECT_EQ(c.g.HydroPotEvp, c.g.PotEvp);
  EXPECT_DOUBLE_EQ(c.g.TopLightYr, 1.0e6 / 12.0);
  EXPECT_NEAR(c.g.BottomLightYr, 1.0e6 * std::exp(-5.0) / 12.0, 1e-6);
  EXPECT_EQ(c.g.MinLightEff, 1.0);
}

TEST(Photosynthesis, TemperatureAndFrostFactors) {
  struct Case {
    double dayTemp, tMin, degreeDays, days, share;
  } cases[] = {
      {20.0, 10.0, 800.0, 30.0, 1.0},    // optimum
      {10.0, 10.0, 800.0, 30.0, 0.75},   // (40 - 10) x (10 - 0) / 20^2
      {0.0, -5.0, 800.0, 30.0, 0.0},     // at the lower limit
      {-5.0, -8.0, 100.0, 30.0, 0.0},    // below it: not negative
      {45.0, 10.0, 800.0, 30.0, 0.0},    // above the upper limit
      {20.0, 3.0, 800.0, 30.0, 0.5},     // frost after the flush: 1 - (30/30) x 3/6
      {20.0, 3.0, 800.0, 15.0, 0.75},    // over half a month: 1 - 0.5 x 3/6
      {20.0, 3.0, 600.0, 30.0, 0.5},     // at the end of the flush window
      {20.0, 3.0, 599.0, 30.0, 1.0},     // before it no frost
      {20.0, 6.0, 800.0, 30.0, 1.0},     // 6 degrees is no frost
      {20.0, -10.0, 800.0, 30.0, 0.0},   // hard frost stops photosynthesis, not below 0
  };
  for (const Case& k : cases) {
    Canopy c;
    c.g.DayTemp = k.dayTemp;
    c.rec().tMin = k.tMin;
    c.g.DegreeDaySum = k.degreeDays;
    c.dt = k.days / 365.0;
    c.photosyn();
    EXPECT_NEAR(c.g.CanopyGrossPhoto, 9.0 * k.share, 1e-12) << k.dayTemp << " " << k.tMin << " " << k.days;
  }
}

TEST(Photosynthesis, DoubledCO2RaisesAssimilationAndWaterUseEfficiency) {
  Canopy ref, c;
  ref.photosyn();
  c.rec().co2 = 700.0;
  c.photosyn();
  const double DelAmax = 1.3871177634966803;  // internal CO2 560 against 280 ppm at 1 % foliar N
  const double DWUE = 1.30644111825166;
  EXPECT_NEAR(c.g.CanopyGrossPhoto, 9.0 * DelAmax, 1e-9);
  EXPECT_NEAR(c.g.DayFolResp, ref.g.DayFolResp * DelAmax, 1e-12);
  EXPECT_NEAR(c.g.PotEvp, ref.g.PotEvp / DWUE, 1e-12);
}

TEST(Photosynthesis, VapourPressureDeficit) {
  Canopy c;
  c.veg.VpdEffectCoef = 0.1;
  c.g.Vpd = 1.0;
  c.photosyn();
  EXPECT_NEAR(c.g.CanopyGrossPhoto, 9.0 * 0.9, 1e-12);
  EXPECT_NEAR(c.g.PotEvp, 8.1 * 3000.0 / 10.0 / 1e6, 1e-15);

  struct Case {
    double vpd, exponent, share;
  } cases[] = {
      {0.0, 2.0, 1.0},     // saturated air: no demand
      {-0.2, 2.0, 0.996},  // a negative deficit with an integer exponent keeps its factor
      {-0.2, 1.5, 1.0},    // no power of a negative deficit: taken as saturated
  };
  for (const Case& k : cases) {
    Canopy d;
    d.veg.VpdEffectCoef = 0.1;
    d.veg.VpdEffectExp = k.exponent;
    d.g.Vpd = k.vpd;
    d.photosyn();
    EXPECT_NEAR(d.g.CanopyGrossPhoto, 9.0 * k.share, 1e-12) << k.vpd << " " << k.exponent;
    EXPECT_EQ(d.g.PotEvp, 0.0) << k.vpd;  // the trees never give water to the soil
    EXPECT_EQ(d.g.HydroPotEvp, 0.0);
  }
}

TEST(Photosynthesis, ShadedLayersLimitThePositiveBalanceFoliage) {
  Canopy c;  // 20 g per layer, leaf area 0.2 each: light par x exp(-0.1 i)
  c.rec().par = 100.0;
  c.veg.LightHalfSat = 100.0;
  c.photosyn();
  // Layer 10 is the first whose gross (0.18 x efficiency) falls below its
  // respiration (0.04092): the nine layers above it are in balance.
  EXPECT_DOUBLE_EQ(c.g.FolPosBalMass, 180.0);
  EXPECT_NEAR(c.g.BottomLightYr, 100.0 * std::exp(-5.0) / 12.0, 1e-12);
  EXPECT_NEAR(c.g.MinLightEff, 0.0046594996704387714, 1e-9);

  Canopy dark;  // no light: already the top layer loses carbon
  dark.rec().par = 0.0;
  dark.photosyn();
  EXPECT_EQ(dark.g.FolPosBalMass, 0.0);
  EXPECT_EQ(dark.g.CanopyGrossPhoto, 0.0);
  EXPECT_EQ(dark.g.MinLightEff, 0.0);
  EXPECT_EQ(dark.g.PotEvp, 0.0);
}

TEST(Photosynthesis, LeafMassPerAreaFallsWithDepth) {
  Canopy c;  // 20 g per layer, leaf mass per area 240 - i in layer i
  c.veg.LeafMassAreaTop = 240.0;
  c.veg.LeafMassAreaSlope = 0.05;
  c.photosyn();
  EXPECT_NEAR(c.g.LAI, 4.683279168699675, 1e-12);
}

TEST(Photosynthesis, PositiveBalanceFoliageIsSummedInTheGrowingSeason) {
  struct Case {
    int day;
    double degreeDays, dayTemp;
    bool counted;
  } cases[] = {
      {196, 800.0, 20.0, true},
      {269, 800.0, 20.0, true},
      {270, 800.0, 20.0, false},  // from day 270 on not
      {196, 600.0, 20.0, false},  // only after the flush
      {196, 800.0, 0.0, false},   // not without photosynthesis
  };
  for (const Case& k : cases) {
    Canopy c;
    c.rec().dayOfYear = k.day;
    c.g.DegreeDaySum = k.degreeDays;
    c.g.DayTemp = k.dayTemp;
    c.g.FolPosBalSum = 1000.0;
    c.g.FolPosBalDays = 10.0;
    c.photosyn();
    EXPECT_NEAR(c.g.FolPosBalSum, k.counted ? 1000.0 + 1000.0 * 30.0 : 1000.0, 1e-9) << k.day;
    EXPECT_NEAR(c.g.FolPosBalDays, k.counted ? 40.0 : 10.0, 1e-12) << k.day;
  }
}

TEST(Photosynthesis, EmptyCanopyLeavesTheYearlySumsAlone) {
  Canopy c;
  c.trees.foliage.dw = 0.0;
  c.g.LAI = 3.0;
  c.g.FolPosBalMass = 200.0;
  c.g.CanopyGrossPhoto = 5.0;
  c.g.TopLightYr = 400.0;
  c.g.BottomLightYr = 40.0;
  c.g.MinLightEff = 0.3;
  c.photosyn();
  for (double v : {c.g.CanopyGrossPhoto, c.g.LAI, c.g.FolPosBalMass, c.g.DayFolResp, c.g.NightFolResp, c.g.PotEvp,
                   c.g.HydroPotEvp})
    EXPECT_EQ(v, 0.0);
  EXPECT_EQ(c.g.TopLightYr, 400.0);
  EXPECT_EQ(c.g.BottomLightYr, 40.0);
  EXPECT_EQ(c.g.MinLightEff, 0.3);
}

TEST(RealisedPhotosynthesis, WaterStressFromTheActualTranspiration) {
  Canopy c;
  c.photosyn();                              // 9 g C/day, respiration 0.002046 g per g per day
  c.g.PotEvp = 0.002;                        // m per day: 0.06 m over the 30 days
  c.g.ActEvp = 0.045;                        // m over the step
  PHOTO::PHOTOSYN2(c.g, c.trees, c.dt);
  EXPECT_NEAR(c.g.DWater, 0.75, 1e-12);
  EXPECT_NEAR(c.g.GrossPhotoMo, 9.0 * 0.75 * 30.0, 1e-9);
  EXPECT_NEAR(c.g.NetPhotoMo, (6.75 - 0.002046 * 1000.0) * 30.0, 1e-9);
  EXPECT_NEAR(c.g.DWaterSum, 22.5, 1e-9);
  EXPECT_NEAR(c.g.DWaterDays, 30.0, 1e-9);
  c.g.ActEvp = 0.09;  // more than the demand: the factor is not bounded
  PHOTO::PHOTOSYN2(c.g, c.trees, c.dt);
  EXPECT_NEAR(c.g.DWater, 1.5, 1e-12);
  EXPECT_NEAR(c.g.DWaterSum, 22.5 + 45.0, 1e-9);
  EXPECT_NEAR(c.g.DWaterDays, 60.0, 1e-9);
  EXPECT_NEAR(c.g.NetPhotoYr, (6.75 - 2.046) * 30.0 + (13.5 - 2.046) * 30.0, 1e-9);
}

TEST(RealisedPhotosynthesis, NoDemandOrNoStepMeansNoStress) {
  Canopy c;
  c.photosyn();
  c.g.PotEvp = 0.0;
  c.g.ActEvp = 0.0;
  PHOTO::PHOTOSYN2(c.g, c.trees, c.dt);
  EXPECT_EQ(c.g.DWater, 1.0);
  EXPECT_NEAR(c.g.GrossPhotoMo, 9.0 * 30.0, 1e-9);

  Canopy z;  // a step without length
  z.photosyn();
  z.g.ActEvp = 0.0;
  PHOTO::PHOTOSYN2(z.g, z.trees, 0.0);
  EXPECT_EQ(z.g.DWater, 1.0);
  EXPECT_EQ(z.g.GrossPhotoMo, 0.0);
  EXPECT_EQ(z.g.NetPhotoMo, 0.0);
  EXPECT_EQ(z.g.DWaterSum, 0.0);

  Canopy e;  // no foliage: no respiration to pay
  e.trees.foliage.dw = 0.0;
  e.photosyn();
  PHOTO::PHOTOSYN2(e.g, e.trees, e.dt);
  EXPECT_EQ(e.g.DWater, 1.0);
  EXPECT_EQ(e.g.GrossPhotoMo, 0.0);
  EXPECT_EQ(e.g.NetPhotoMo, 0.0);
}

}  // namespace
