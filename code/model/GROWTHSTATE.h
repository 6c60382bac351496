// The state of the tree-growth model.
//
// The tree processes (atmospheric environment, phenology, photosynthesis,
// allocation, transfers, uptake) share one state record, `GrowthState`: the
// carbon and nutrient stores of the trees, the bud and dead-wood pools, the
// step's climate and photosynthesis values, the degree-day progress of the
// year, the soil-surface temperature history and the yearly sums. The trees'
// biomass itself (foliage, wood, fine roots per layer) is the `BiomassData`
// record `RunVeg` of the driver.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "NUTRIENTS.h"

namespace ANNUALSUMS {

/// Yearly litter vectors: the four nutrients, then the dry mass.
constexpr std::size_t LitterMass = 4;  ///< index of the dry mass
constexpr std::size_t nLitter = 5;     ///< elements of a litter vector

/// Dead wood: the dry mass first, nutrient n at n + 1.
constexpr std::size_t DeadWoodMass = 0;  ///< index of the dry mass
constexpr std::size_t nDeadWood = 5;     ///< elements of the dead-wood pool

constexpr std::size_t SurfaceTempDays = 365;  ///< days of soil-surface temperature history

}  // namespace ANNUALSUMS

/// The state of the tree-growth model; amounts per m2 of ground, nutrient
/// vectors N, Mg, Ca, K. At program start, and again at the set-up of every
/// scenario combination, every value is zero and every array not made
/// (empty), before the initial stand and the initial-state files fill what
/// they carry.
///
/// Every run of a combination starts from these values as the set-up left
/// them: from what the initial stand and the initial-state files gave, and
/// from zero in every value they do not carry. A combination without
/// calibration runs once; one that calibrates puts its whole set-up state
/// back before each calibration trial and before its run with output, so
/// nothing passes from one run to the next, nor from one combination to the
/// next. Within a run, `LastSurfaceTemp` is set to 0 at its start, and its
/// first record is a year change, so the yearly allocation first consumes
/// the sums the set-up gave and the new-year step then resets them. The 17
/// forest-state values (`PlantNut`, `PlantC`, `BudNut`, `BudC`, `WoodC`,
/// `RootC`, `DeadWood`), the ForestStateBackup of the trees, need no copy of
/// their own: the set-up state that a calibrating combination puts back
/// holds them with the rest.
struct GrowthState {
  // Tree stores and pools.
  std::array<double, ANNUALSUMS::nNuts> PlantNut{};  ///< plant nutrient stores: taken up, not yet built into tissue, g/m2
  double PlantC = 0.0;                               ///< plant carbon reserve: net photosynthesis not yet built into tissue, g C/m2
  std::array<double, ANNUALSUMS::nNuts> BudNut{};    ///< nutrients put into the buds at the year change, released as the foliage flushes, g/m2
  double BudC = 0.0;                                 ///< carbon of the buds, g C/m2
  double WoodC = 0.0;                                ///< carbon set aside at the year change for the year's wood growth, g C/m2
  double RootC = 0.0;                                ///< carbon waiting to be built into fine roots, g C/m2
  std::array<double, ANNUALSUMS::nDeadWood> DeadWood{};  ///< dead-wood pool: dry mass, then N, Mg, Ca, K, g/m2
  std::array<double, ANNUALSUMS::nNuts> NutMaxStore{};   ///< store limits, recomputed from the wood dry mass, g/m2
  std::array<double, ANNUALSUMS::nNuts> NutRatio{};      ///< nutrient-status ratios (1 to 1 + NutRatioRange) multiplying the nutrient contents of new tissue
  std::array<double, ANNUALSUMS::nNuts> FolNutPct{};     ///< nutrient concentration of foliage plus buds, % of dry mass; [iN] drives photosynthesis
  double FolMassMax = 0.0;    ///< foliage dry-mass target of the season, g/m2
  double FolMassMin = 0.0;    ///< foliage dry mass kept through autumn senescence, g/m2
  double Fineroots = 0.0;     ///< fine-root dry mass of all layers, g/m2
  double LAI = 0.0;           ///< leaf area index of the canopy, m2/m2
  double HarvFrac = 0.0;      ///< intensity of this year's harvest, share; 0 when none
  bool HarvestedThisYear = false;  ///< a harvest event was taken this year; cleared by the next yearly allocation
  std::vector<double> MoWoodAllocNut;  ///< nutrients built into new wood in the step, g/m2 per step (4 once made)
  std::vector<double> YrWoodAllocNut;  ///< nutrients built into new wood this year, g/m2 per year (4 once made)
  std::vector<double> MoRootAllocNut;  ///< nutrients built into new roots in the step (last layer treated), g/m2 per step (4 once made)
  std::vector<double> YrRootAllocNut;  ///< nutrients built into new roots this year, all layers, g/m2 per year (4 once made)

  // Values of the step: environment, phenology, photosynthesis.
  double MeanTemp = 0.0;      ///< mean air temperature of the step, deg C
  double DayTemp = 0.0;       ///< daytime temperature, deg C
  double NightTemp = 0.0;     ///< night temperature, deg C
  double DayLength = 0.0;     ///< day length, s
  double Vpd = 0.0;           ///< vapour pressure deficit, kPa
  double DegreeDaySum = 0.0;  ///< degree days of the model year so far, deg C x days
  std::array<double, ANNUALSUMS::SurfaceTempDays> SurfaceTempHistory{};  ///< daily soil-surface temperatures, newest first, deg C
  double LastSurfaceTemp = 0.0;  ///< soil-surface temperature of the previous step, deg C; 0 at every run start
  double MeanAnnualTemp = 0.0;   ///< mean annual air temperature, deg C
  double FolGDDFrac = 0.0;       ///< share (0 to 1) of the foliage degree-day window passed
  double FolGDDFracLast = 0.0;   ///< the same at the previous flush step
  double WoodGDDFrac = 0.0;      ///< share (0 to 1) of the wood degree-day window passed
  double WoodGDDFracLast = 0.0;  ///< the same at the previous step
  double FolProdCMo = 0.0;       ///< carbon built into new foliage in the step, g C/m2 per step
  double FolGrowthRespMo = 0.0;  ///< growth respiration of that foliage, g C/m2 per step
  double FolPosBalMass = 0.0;    ///< foliage mass above the first canopy layer with a negative carbon balance, g/m2
  double CanopyGrossPhoto = 0.0; ///< potential gross photosynthesis of the canopy, g C/m2 per day
  double DayFolResp = 0.0;       ///< foliar respiration of the daylight hours, g C per g foliage per day
  double NightFolResp = 0.0;     ///< foliar respiration of the night, g C per g foliage per day
  double PotEvp = 0.0;           ///< potential transpiration, m of water per day
  double HydroPotEvp = 0.0;      ///< the copy of PotEvp that the hydrology reads, m of water per day
  double ActEvp = 0.0;           ///< actual transpiration of the step, m of water per step
  double DWater = 0.0;           ///< water-stress factor of the step, ratio
  double GrossPhotoMo = 0.0;     ///< realised gross photosynthesis, g C/m2 per step
  double NetPhotoMo = 0.0;       ///< realised net photosynthesis, g C/m2 per step
  double DeadWoodResp = 0.0;     ///< carbon respired from decaying dead wood, g C/m2 per step
  double WoodProdYr = 0.0;       ///< wood production of the ended year (WoodProdCYr / CarbonFrac), g/m2 per year

  // Yearly sums, reset by CNNEWYEAR.
  double NetPhotoYr = 0.0;        ///< net photosynthesis, g C/m2
  double FolProdCYr = 0.0;        ///< carbon built into foliage, g C/m2
  double WoodProdCYr = 0.0;       ///< carbon built into wood, g C/m2
  double RootProdCYr = 0.0;       ///< carbon built into roots, g C/m2
  double FolGrowthRespYr = 0.0;   ///< growth respiration of foliage, g C/m2
  double WoodGrowthRespYr = 0.0;  ///< growth respiration of wood, g C/m2
  double RootGrowthRespYr = 0.0;  ///< growth respiration of roots, g C/m2
  double WoodMaintRespYr = 0.0;   ///< maintenance respiration of wood, g C/m2
  double RootMaintRespYr = 0.0;   ///< maintenance respiration of roots, g C/m2
  double DeadWoodRespYr = 0.0;    ///< carbon respired from dead wood, g C/m2
  double DWaterSum = 0.0;         ///< sum of DWater x days of the steps, days
  double DWaterDays = 0.0;        ///< days counted into DWaterSum, days
  double FolPosBalSum = 0.0;      ///< sum of FolPosBalMass x days over the counted steps, g/m2 x days
  double FolPosBalDays = 0.0;     ///< days counted into FolPosBalSum, days
  double MinLightEff = 0.0;       ///< lowest light efficiency (0 to 1) of the bottom canopy layer this year; 1 after the reset
  double TopLightYr = 0.0;        ///< yearly mean light above the canopy (each step adds its light / 12), unit of the climate record's par
  double BottomLightYr = 0.0;     ///< yearly mean light below the bottom canopy layer, the same unit
  // Spare yearly values: zeroed by the reset and carried by the growth
  // initial-state file at the item numbers in their names; no process uses them.
  double SpareYrSum03 = 0.0;  ///< spare yearly value, item 3 of the growth file
  double SpareYrSum04 = 0.0;  ///< spare yearly value, item 4
  double SpareYrSum06 = 0.0;  ///< spare yearly value, item 6
  double SpareYrSum07 = 0.0;  ///< spare yearly value, item 7
  double SpareYrSum08 = 0.0;  ///< spare yearly value, item 8
  double SpareYrSum09 = 0.0;  ///< spare yearly value, item 9
  double SpareYrSum26 = 0.0;  ///< spare yearly value, item 26
  double SpareYrSum27 = 0.0;  ///< spare yearly value, item 27
  double SpareYrSum28 = 0.0;  ///< spare yearly value, item 28
  double SpareYrSum29 = 0.0;  ///< spare yearly value, item 29
  double SpareYrSum36 = 0.0;  ///< spare yearly value, item 36

  // Yearly arrays, made and reset by CNNEWYEAR (and by the initial-state reader).
  std::vector<double> UptakeYr;  ///< nutrients taken up by the trees this year, g/m2 (4 once made)
  std::vector<std::array<double, ANNUALSUMS::nNuts>> UptakeLayerYr;  ///< the same per soil layer, [l-1][n], g/m2 (nLayers)
  std::vector<double> FolLitYr;   ///< foliage litter this year: N, Mg, Ca, K, dry mass, g/m2 (5 once made)
  std::vector<double> WoodLitYr;  ///< wood litter this year, same order, g/m2 (5 once made)
  std::vector<double> RootLitYr;  ///< root litter of all layers this year, same order, g/m2 (5 once made)
  std::vector<std::array<double, ANNUALSUMS::nLitter>> RootLitLayerYr;  ///< root litter per layer, [l-1][same order], g/m2 (nLayers)

  bool operator==(const GrowthState&) const = default;
};
