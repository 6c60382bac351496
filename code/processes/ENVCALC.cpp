#include "ENVCALC.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "SINGLE.h"

namespace ENVCALC {

namespace {

constexpr double TwoPi = sp(6.2831855f);                  ///< 2 pi as the model has it (single precision), rad
constexpr double PolarLatitudeLimit = sp(1.5707964f);     ///< |latitude| from which the polar value is used, rad
constexpr double PolarLatitude = 1.560796370729804;       ///< latitude used at and beyond the poles, rad
constexpr double SnowInsulationDepth = sp(0.005f);        ///< snow pack from which the surface stays at 1 deg C, m of water
constexpr double SnowSurfaceTemp = 1.0;                   ///< soil-surface temperature under snow, deg C
constexpr double FrozenSurfaceFactor = sp(0.1f);          ///< share of a negative air temperature reaching the bare surface
constexpr std::size_t HistoryDays = ANNUALSUMS::SurfaceTempDays;  ///< days held in the surface-temperature history

/// Saturation vapour pressure (kPa) at T deg C with the Magnus constants
/// over water (T >= 0) and over ice (T < 0).
double saturationPressure(double T, double waterCoef, double iceCoef) {
  if (T >= 0.0) return sp(0.61078f) * std::exp(waterCoef * T / (T + sp(237.3f)));
  return sp(0.61078f) * std::exp(iceCoef * T / (T + 265.5));
}

/// Soil-surface temperature of the step, deg C.
double surfaceTemp(double SnowPack, double MeanTemp) {
  if (SnowPack >= SnowInsulationDepth) return SnowSurfaceTemp;
  return MeanTemp >= 0.0 ? MeanTemp : FrozenSurfaceFactor * MeanTemp;
}

/// Move the daily history on by nd days, climbing linearly from the last
/// surface temperature to Ts on the step's last day.
void advanceHistory(GrowthState& g, double Ts, long nd) {
  if (nd < 1) return;
  const double inc = (Ts - g.LastSurfaceTemp) / static_cast<double>(nd);
  auto& h = g.SurfaceTempHistory;
  for (long k = 1; k <= nd; ++k) {
    std::copy_backward(h.begin(), h.end() - 1, h.end());
    h[0] = g.LastSurfaceTemp + inc * static_cast<double>(k);
  }
}

/// Temperature of one layer: the mean of the newest tempLagDays surface
/// values, pulled towards the mean annual temperature.
double layerTemp(const GrowthState& g, SoilLayer& l) {
  if (!(l.tempLagDays >= 1.0)) l.tempLagDays = 1.0;
  // The history holds one year: a longer lag averages what there is, and
  // divides by the days summed.
  const bool wholeHistory = l.tempLagDays >= static_cast<double>(HistoryDays);
  const std::size_t n = wholeHistory ? HistoryDays : static_cast<std::size_t>(l.tempLagDays);
  const double days = wholeHistory ? static_cast<double>(HistoryDays) : l.tempLagDays;
  double t = 0.0;
  for (std::size_t j = 0; j < n; ++j) {
    const double s = g.SurfaceTempHistory[j];
    t += s / days + (g.MeanAnnualTemp - s) / 365.0;
  }
  return t;
}

}  // namespace

double DAYLENGTH(double latitude, int dayOfYear) {
  double lat = latitude * TwoPi / 360.0;
  const double d = static_cast<double>(static_cast<float>(dayOfYear));
  const double z = sp(0.39785f) * std::sin(sp(4.868961f) + sp(0.017203f) * d +
                                           sp(0.033446f) * std::sin(sp(6.224111f) + sp(0.017202f) * d));
  // The model divides by the square of (1 - z^2), not by its square root.
  const double oneMinus = 1.0 - z * z;
  const double declination = std::atan(z / (oneMinus * oneMinus));
  if (std::fabs(lat) >= PolarLatitudeLimit) lat = PolarLatitude;
  const double w = -(std::tan(declination) * std::tan(lat));
  double h = 0.0;
  if (w >= 1.0)
    h = 0.0;
  else if (w <= -1.0)
    h = sp(3.1415927f);
  else
    h = std::acos(w);
  return h * 24.0 * 2.0 / TwoPi * 3600.0;
}

double VPD(double dayTemp, double tMin) {
  return saturationPressure(dayTemp, sp(17.269388f), sp(21.874557f)) -
         saturationPressure(tMin, sp(17.26939f), sp(21.87456f));
}

void ATMENVIRON(GrowthState& g, const GeneralData& general, std::vector<SoilLayer>& layers,
                const ClimateSeries& climate, double SnowPack, int MonthIndex, double TimeStep) {
  const ClimateRecord& rec = climate.ClimData[static_cast<std::size_t>(MonthIndex - 1)];
  g.MeanTemp = rec.tAve;
  g.DayTemp = (g.MeanTemp + rec.tMax) * 0.5;
  g.NightTemp = (g.MeanTemp + rec.tMin) * 0.5;
  g.DayLength = DAYLENGTH(general.location[1], rec.dayOfYear);
  g.Vpd = VPD(g.DayTemp, rec.tMin);  // below 0 when the minimum lies above the day temperature: kept

  const long nd = std::lround(TimeStep * 365.0);
  g.DegreeDaySum += std::max(0.0, g.MeanTemp * static_cast<double>(nd));

  const std::size_t n = std::min(layers.size(), static_cast<std::size_t>(std::max(general.nLayers, 0)));
  for (SoilLayer& l : layers) l.soilTemp = 0.0;
  const double Ts = surfaceTemp(SnowPack, g.MeanTemp);
  advanceHistory(g, Ts, nd);
  for (std::size_t i = 0; i < n; ++i) layers[i].soilTemp = layerTemp(g, layers[i]);
  g.LastSurfaceTemp = Ts;
}

}  // namespace ENVCALC
