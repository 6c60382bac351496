#include "PHOTO.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "SINGLE.h"

namespace PHOTO {

namespace {

constexpr double SecondsPerDay = 86400.0;            ///< s
constexpr double DaysPerYear = 365.0;                ///< days of a model year
constexpr double FrostTempLimit = 6.0;               ///< minimum temperature below which frost lowers photosynthesis, deg C
constexpr double FrostDays = 30.0;                   ///< days over which a frost's effect is counted, days
constexpr double ReferenceCO2 = 350.0;               ///< CO2 of the photosynthesis parameters, ppm
constexpr double CO2Compensation = 68.0;             ///< internal CO2 of zero assimilation in the CO2 response, ppm
constexpr double CO2HalfResponse = 136.0;            ///< half-response term of the CO2 response, ppm
constexpr int LastPhotoDay = 270;                    ///< day of year from which the positive-balance foliage is no longer summed, day

/// Relative assimilation at internal CO2 x (ppm).
double assimilation(double x) { return sp(1.22f) * (x - CO2Compensation) / (x + CO2HalfResponse); }

/// Temperature factor of photosynthesis (0 or more), with the frost of a
/// cold night after the flush.
double temperatureFactor(const GrowthState& g, const VegParams& veg, double tMin, double dt) {
  const double half = (veg.PhotoTMax - veg.PhotoTMin) * 0.5;
  double ps = (veg.PhotoTMax - g.DayTemp) * (g.DayTemp - veg.PhotoTMin) / (half * half);
  if (g.DegreeDaySum >= veg.FolEndGDD && ps > 0.0 && tMin < FrostTempLimit)
    ps = ps * (1.0 - (dt * DaysPerYear / FrostDays) * (FrostTempLimit - tMin) / FrostTempLimit);
  return std::max(ps, 0.0);
}

/// Vapour-pressure-deficit factor 1 - c x Vpd^e, not bounded. A negative
/// deficit with a non-integer exponent has no power: the air counts as
/// saturated, factor 1.
double vpdFactor(const GrowthState& g, const VegParams& veg) {
  const double p = std::pow(g.Vpd, veg.VpdEffectExp);
  if (std::isnan(p) && g.Vpd < 0.0) return 1.0;
  return 1.0 - veg.VpdEffectCoef * p;
}

/// Leaf-level rates of the step, per g of foliage.
struct LeafRates {
  double DelAmax = 1.0;    ///< CO2 factor of maximum photosynthesis, ratio to 350 ppm
  double DWUE = 1.0;       ///< CO2 factor of the water-use efficiency, ratio to 350 ppm
  double PsnTMod = 0.0;    ///< temperature factor, 0 or more
  double GrossAmax = 0.0;  ///< gross photosynthesis of a fully lit layer, g C per g foliage per day
};

/// The leaf rates, and the day and night foliar respiration into `g`.
LeafRates leafRates(GrowthState& g, const VegParams& veg, const ClimateRecord& rec, double dt) {
  LeafRates L;
  L.PsnTMod = temperatureFactor(g, veg, rec.tMin, dt);
  const double DVPD = vpdFactor(g, veg);
  const double r = 0.875 - sp(0.075f) * g.FolNutPct[ANNUALSUMS::iN];
  const double ci = rec.co2 * r;
  const double ci350 = ReferenceCO2 * r;
  L.DelAmax = 1.0 + (assimilation(ci) - assimilation(ci350)) / assimilation(ci350);
  L.DWUE = 1.0 + (1.0 - L.DelAmax / ((rec.co2 - ci) / (ReferenceCO2 - ci350)));
  const double Amax = (veg.MaxPhotoIntercept + veg.MaxPhotoSlope * g.FolNutPct[ANNUALSUMS::iN]) * L.DelAmax;
  const double BaseFolResp = Amax * veg.FolRespFrac;
  L.GrossAmax = (Amax * veg.DailyPhotoFrac + BaseFolResp) * DVPD * L.PsnTMod * g.DayLength * 12.0 / 1000000000.0;
  if (L.GrossAmax < 0.0) L.GrossAmax = 0.0;
  g.DayFolResp = std::pow(veg.FolRespQ10, (g.DayTemp - veg.PhotoTOpt) / 10.0) * BaseFolResp * g.DayLength * 12.0 /
                 1000000000.0;
  g.NightFolResp = (SecondsPerDay - g.DayLength) * std::pow(veg.FolRespQ10, (g.NightTemp - veg.PhotoTOpt) / 10.0) *
                   BaseFolResp * 12.0 / 1000000000.0;
  return L;
}

/// Light below the bottom layer and that layer's light efficiency.
struct CanopyBottom {
  double light = 0.0;       ///< light below layer 50, unit of par
  double efficiency = 0.0;  ///< light efficiency of layer 50, 0 to 1
};

/// Walk the 50 layers top down: `CanopyGrossPhoto`, `LAI` and
/// `FolPosBalMass` of the foliage FolMass (> 0).
CanopyBottom canopy(GrowthState& g, const VegParams& veg, double par, double GrossAmax, double FolMass) {
  const double layerMass = FolMass / CanopyLayers;
  g.CanopyGrossPhoto = 0.0;
  g.LAI = 0.0;
  g.FolPosBalMass = FolMass;
  const double layerResp = (g.NightFolResp + g.DayFolResp) * layerMass;
  CanopyBottom b;
  for (int i = 1; i <= CanopyLayers; ++i) {
    const double lma = veg.LeafMassAreaTop - veg.LeafMassAreaSlope * layerMass * i;
    g.LAI += layerMass / lma;
    b.light = par * std::exp(-veg.LightExtinction * g.LAI);
    b.efficiency = 1.0 - std::exp(-b.light * sp(0.6931472f) / veg.LightHalfSat);
    const double gross = GrossAmax * b.efficiency * layerMass;
    if (gross - layerResp < 0.0 && g.FolPosBalMass == FolMass) g.FolPosBalMass = layerMass * (i - 1);
    g.CanopyGrossPhoto += gross;
  }
  return b;
}

/// The yearly light, light-efficiency and positive-balance sums of a step
/// with foliage.
void addYearlySums(GrowthState& g, const VegParams& veg, const ClimateRecord& rec, const LeafRates& L,
                   const CanopyBottom& b, double dt) {
  g.TopLightYr += rec.par / 12.0;
  g.BottomLightYr += b.light / 12.0;
  if (L.PsnTMod > 0.0 && g.DegreeDaySum > veg.FolEndGDD && rec.dayOfYear < LastPhotoDay) {
    g.FolPosBalSum += g.FolPosBalMass * DaysPerYear * dt;
    g.FolPosBalDays += dt * DaysPerYear;
  }
  g.MinLightEff = std::min(g.MinLightEff, b.efficiency);
}

}  // namespace

void PHOTOSYN(GrowthState& g, const VegParams& veg, const ClimateSeries& climate, const BiomassData& trees,
              int MonthIndex, double TimeStep) {
  const ClimateRecord& rec = climate.ClimData[static_cast<std::size_t>(MonthIndex - 1)];
  const LeafRates L = leafRates(g, veg, rec, TimeStep);
  const double FolMass = trees.foliage.dw;
  if (FolMass <= 0.0) {
    g.FolPosBalMass = g.CanopyGrossPhoto = g.LAI = g.DayFolResp = g.NightFolResp = 0.0;
  } else {
    const CanopyBottom b = canopy(g, veg, rec.par, L.GrossAmax, FolMass);
    addYearlySums(g, veg, rec, L, b, TimeStep);
  }
  // No vapour pressure deficit, no demand: a negative one would make the
  // trees give water to the soil.
  g.PotEvp = g.Vpd > 0.0 ? g.CanopyGrossPhoto * 1000.0 * 3.0 / L.DelAmax / ((veg.WaterUseEff / g.Vpd) * L.DWUE) /
                               1000000.0
                         : 0.0;
  g.HydroPotEvp = g.PotEvp;
}

void PHOTOSYN2(GrowthState& g, const BiomassData& trees, double TimeStep) {
  const double dt = TimeStep;
  // A step without length has no demand to compare with.
  g.DWater = g.PotEvp > 0.0 && dt > 0.0 ? g.ActEvp / (g.PotEvp * dt * DaysPerYear) : 1.0;
  g.DWaterSum += g.DWater * dt * DaysPerYear;
  g.DWaterDays += dt * DaysPerYear;
  const double FolMass = trees.foliage.dw;
  g.GrossPhotoMo = g.CanopyGrossPhoto * g.DWater * DaysPerYear * dt;
  g.NetPhotoMo = (g.CanopyGrossPhoto * g.DWater - (g.DayFolResp + g.NightFolResp) * FolMass) * DaysPerYear * dt;
  g.NetPhotoYr += g.NetPhotoMo;
}

}  // namespace PHOTO
