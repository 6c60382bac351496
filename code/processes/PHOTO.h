// Canopy photosynthesis and transpiration.
//
// `PHOTO::PHOTOSYN` gives the potential gross photosynthesis of the canopy,
// split into 50 layers of equal foliage mass that shade one another, with
// the effects of temperature, frost, vapour pressure deficit, foliar
// nitrogen and atmospheric CO2; the foliar respiration of day and night; the
// leaf area index; the yearly light and foliage-balance sums; and the
// potential transpiration that the hydrology takes as its demand. After the
// hydrology, `PHOTO::PHOTOSYN2` compares the actual transpiration with that
// demand and realises the step's gross and net photosynthesis, which the
// monthly allocation spends. The module keeps no state of its own: all it
// sets lives in the growth-model state.
#pragma once

#include "BIOMASS.h"
#include "CLIMATE.h"
#include "GROWTHSTATE.h"
#include "VEGPARAMS.h"

namespace PHOTO {

constexpr int CanopyLayers = 50;  ///< canopy layers of equal foliage mass

/// Potential photosynthesis of step `MonthIndex` (its record is
/// ClimData[MonthIndex-1]; `dayOfYear`, `tMin`, `par`, `co2` are read) of
/// length `TimeStep` years for the foliage `trees.foliage.dw` (g/m2):
/// `CanopyGrossPhoto`, `DayFolResp`, `NightFolResp`, `LAI`,
/// `FolPosBalMass`, `PotEvp` and `HydroPotEvp` of `g`, and the yearly
/// `TopLightYr`, `BottomLightYr`, `MinLightEff`, `FolPosBalSum`,
/// `FolPosBalDays`. An empty canopy photosynthesises, respires and
/// transpires nothing and leaves the yearly sums alone. Without a vapour
/// pressure deficit (`Vpd` <= 0) there is no transpiration demand.
void PHOTOSYN(GrowthState& g, const VegParams& veg, const ClimateSeries& climate, const BiomassData& trees,
              int MonthIndex, double TimeStep);

/// Realised photosynthesis of a step of `TimeStep` years once the hydrology
/// has given `ActEvp`: the water-stress factor `DWater` (1 without demand),
/// `GrossPhotoMo`, `NetPhotoMo` (less the foliar respiration of
/// `trees.foliage.dw`), and the yearly `DWaterSum`, `DWaterDays`,
/// `NetPhotoYr`.
void PHOTOSYN2(GrowthState& g, const BiomassData& trees, double TimeStep);

}  // namespace PHOTO
