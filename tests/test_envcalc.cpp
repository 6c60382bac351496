// The atmospheric environment of a step: day length, vapour pressure
// deficit, degree days, the surface-temperature history and the layer
// temperatures that follow it.
#include <cmath>
#include <numeric>

#include "ENVCALC.h"
#include "SINGLE.h"
#include "TestSupport.h"

namespace {

TEST(DayLength, LatitudesAndSeasons) {
  struct Case {
    double lat;
    int day;
    double seconds, tolerance;
  } cases[] = {
      {60.0, 172, 79918.0, 1.0},   // the model's declination formula gives 22.2 h
      {60.0, 355, 6524.0, 1.0},
      {0.0, 1, 43200.0, 0.05},     // the equator has 12 hours every day
      {0.0, 172, 43200.0, 0.05},
      {0.0, 355, 43200.0, 0.05},
      {90.0, 172, 86400.0, 0.1},   // polar day
      {-90.0, 172, 86400.0, 0.1},  // the pole value is north whatever the sign
      {90.0, 355, 0.0, 0.0},       // polar night
  };
  for (const Case& k : cases)
    EXPECT_NEAR(ENVCALC::DAYLENGTH(k.lat, k.day), k.seconds, k.tolerance) << k.lat << " " << k.day;
  EXPECT_EQ(ENVCALC::DAYLENGTH(-90.0, 172), ENVCALC::DAYLENGTH(90.0, 172));
}

TEST(VapourPressureDeficit, DayAgainstMinimumTemperature) {
  EXPECT_NEAR(ENVCALC::VPD(12.5, 5.0), 0.5771, 5e-5);
  EXPECT_NEAR(ENVCALC::VPD(-3.0, -10.0), 0.61078 * (std::exp(21.874557 * -3 / 262.5) - std::exp(21.87456 * -10 / 255.5)),
              1e-6);  // below 0 the constants over ice
  EXPECT_LT(ENVCALC::VPD(5.0, 8.0), 0.0);
}

/// A run state of one record and the layers with the given lags.
struct Env {
  GrowthState g;
  GeneralData general;
  std::vector<SoilLayer> layers;
  ClimateSeries clim;
  Env(double tMin, double tMax, double tAve, std::vector<double> lags) {
    general.nLayers = static_cast<int>(lags.size());
    general.location = {0.0, 56.55};
    for (double lag : lags) {
      SoilLayer l;
      l.tempLagDays = lag;
      l.soilTemp = 99.0;
      layers.push_back(l);
    }
    ClimateRecord r;
    r.dayOfYear = 196;
    r.tMin = tMin;
    r.tMax = tMax;
    r.tAve = tAve;
    clim.ClimData = {r};
  }
  void run(double snow, double dt = 31.0 / 365.0) {
    ENVCALC::ATMENVIRON(g, general, layers, clim, snow, 1, dt);
  }
};

TEST(AtmEnvironment, TemperaturesAndDegreeDays) {
  Env e(5.0, 15.0, 10.0, {1.0});
  e.g.DegreeDaySum = 100.0;
  e.run(0.0);
  EXPECT_EQ(e.g.MeanTemp, 10.0);
  EXPECT_EQ(e.g.DayTemp, 12.5);
  EXPECT_EQ(e.g.NightTemp, 7.5);
  EXPECT_NEAR(e.g.Vpd, 0.5771, 5e-5);
  EXPECT_EQ(e.g.DayLength, ENVCALC::DAYLENGTH(56.55, 196));
  EXPECT_EQ(e.g.DegreeDaySum, 100.0 + 10.0 * 31);

  Env cold(-8.0, 0.0, -4.0, {1.0});
  cold.run(0.0);
  EXPECT_EQ(cold.g.DegreeDaySum, 0.0);

  Env inverted(5.0, 6.0, 3.0, {1.0});  // a cold mean: the minimum lies above the day temperature 4.5
  inverted.run(0.0);
  EXPECT_LT(inverted.g.Vpd, 0.0);  // kept as it is
}

TEST(AtmEnvironment, SurfaceTemperatureUnderSnowAndFrost) {
  struct Case {
    double tAve, snow, surface;
  } cases[] = {
      {-5.0, 0.005, 1.0},  // a snow pack of 5 mm water insulates
      {12.0, 0.2, 1.0},
      {-5.0, sp(0.005f) * 0.99, sp(0.1f) * -5.0},  // bare frozen ground gets a tenth
      {6.0, 0.0, 6.0},
  };
  for (const Case& k : cases) {
    Env e(k.tAve - 2, k.tAve + 2, k.tAve, {1.0});
    e.run(k.snow);
    EXPECT_DOUBLE_EQ(e.g.LastSurfaceTemp, k.surface) << k.tAve << " " << k.snow;
    EXPECT_DOUBLE_EQ(e.g.SurfaceTempHistory[0], k.surface);
  }
}

TEST(AtmEnvironment, HistoryClimbsFromTheLastSurfaceTemperature) {
  Env e(4.0, 12.0, 8.0, {1.0});
  e.g.SurfaceTempHistory.fill(-3.0);
  e.g.LastSurfaceTemp = 2.0;
  e.run(0.0);
  // 31 new days from 2 + 6/31 up to 8 (newest first); the rest moved on.
  for (int k = 1; k <= 31; ++k) EXPECT_DOUBLE_EQ(e.g.SurfaceTempHistory[31 - k], 2.0 + 6.0 / 31 * k) << k;
  EXPECT_EQ(e.g.SurfaceTempHistory[31], -3.0);
  EXPECT_EQ(e.g.SurfaceTempHistory[364], -3.0);

  Env none(4.0, 12.0, 8.0, {1.0});
  none.g.SurfaceTempHistory.fill(-3.0);
  none.run(0.0, 0.0);  // a step without days leaves the history
  EXPECT_EQ(none.g.SurfaceTempHistory[0], -3.0);
  EXPECT_EQ(none.g.LastSurfaceTemp, 8.0);
}

TEST(AtmEnvironment, LayerTemperaturesFollowTheirLag) {
  Env e(0.0, 10.0, 5.0, {0.4, 30.7, 5000.0});
  e.g.MeanAnnualTemp = 6.0;
  std::iota(e.g.SurfaceTempHistory.begin(), e.g.SurfaceTempHistory.end(), 0.0);  // values 0..364
  e.g.LastSurfaceTemp = 5.0;
  e.run(0.0, 0.0);  // history unchanged
  EXPECT_EQ(e.layers[0].tempLagDays, 1.0);
  EXPECT_DOUBLE_EQ(e.layers[0].soilTemp, 0.0 + (6.0 - 0.0) / 365);
  double sum = 0.0;
  for (int j = 0; j < 30; ++j) sum += j / 30.7 + (6.0 - j) / 365.0;
  EXPECT_DOUBLE_EQ(e.layers[1].soilTemp, sum);
  // A lag beyond the year of history averages the 365 days there are,
  // dividing by those days: here the mean annual temperature.
  double all = 0.0;
  for (int j = 0; j < 365; ++j) all += j / 365.0 + (6.0 - j) / 365.0;
  EXPECT_DOUBLE_EQ(e.layers[2].soilTemp, all);
  EXPECT_NEAR(e.layers[2].soilTemp, 6.0, 1e-12);
}

TEST(AtmEnvironment, ALagAboveAYearKeepsAConstantTemperature) {
  Env e(0.0, 10.0, 5.0, {365.0, 400.0});
  e.g.MeanAnnualTemp = 5.0;
  e.g.SurfaceTempHistory.fill(5.0);
  e.g.LastSurfaceTemp = 5.0;
  e.run(0.0, 0.0);
  EXPECT_NEAR(e.layers[0].soilTemp, 5.0, 1e-12);
  EXPECT_NEAR(e.layers[1].soilTemp, 5.0, 1e-12);  // not 365 x 5 / 400
}

// The layer temperatures of a month follow the surface-temperature history
// after it has taken in the month's days: a layer with a one-day lag has the
// month's newest surface value (the step's surface temperature), pulled
// 1/365 of the way towards the mean annual temperature, not last month's.
TEST(AtmEnvironment, LayerTemperaturesFollowTheHistoryWithThisMonthsDays) {
  Env e(4.0, 12.0, 8.0, {1.0, 31.0});
  e.g.MeanAnnualTemp = 6.0;
  e.g.SurfaceTempHistory.fill(-3.0);  // last month's days
  e.g.LastSurfaceTemp = -3.0;
  e.run(0.0);  // 31 days climbing from -3 to 8
  EXPECT_DOUBLE_EQ(e.layers[0].soilTemp, 8.0 + (6.0 - 8.0) / 365);
  double month = 0.0;
  for (int k = 31; k >= 1; --k) {
    const double s = -3.0 + 11.0 / 31 * k;
    month += s / 31.0 + (6.0 - s) / 365.0;
  }
  EXPECT_NEAR(e.layers[1].soilTemp, month, 1e-12);
}

}  // namespace
