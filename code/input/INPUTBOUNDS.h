// The declarations of the input values: every number that a reader takes
// from an input file stands in `Table`, once, with its file, its place in
// the file (as docs/input-files.md names it), its unit, its bound or "no
// bound" with the reason, the codes it accepts and a hint at the likely unit
// of a value beyond each side. A value beyond its bound is one that no
// site, soil, stand or climate can have in the unit its file asks for, most
// often a value written in another unit (a share in percent, a
// concentration in ueq/l, the logarithm of a constant for the constant
// itself). A merely unusual value lies within its bound and runs.
//
// The readers take their values through the entries: each read has a
// layout (`Value`s in the order of the read, each naming its entry), and the
// reader hands the values it read to `check`, right after the read, so that
// a stop comes before the first month and names the file, the line and the
// value as written, through INPUTCHECK. `check` also stops at an empty
// spreadsheet cell among the values, and declares the numbers to the I/O
// layer (FIO::declareNumbers): a test reads every input file of the demo
// with the count on and fails for a number that no entry declared.
// docs/input-files.md states every entry in its file's section, as `row`
// gives it; a test holds the two together in both directions.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "FIO.h"

namespace INPUTBOUNDS {

/// The entries of the table, grouped by file in the order of
/// docs/input-files.md. An entry declares one value, or several values of
/// one kind that share unit, bound and reason.
enum Entry : std::size_t {
  // ---- data\common\initfile.txt (the run configuration)
  RunSiteCount,

  // ---- SITE.soil: read 3 (counts, years, location), read 5 (constants),
  // read 6 (stream water), a layer line (read b, the 16 values) and its
  // mineral contents (read c); then the values that only the older versions
  // 0.2 to 0.6 give
  SoilLayerCount,
  SoilStartYear,
  SoilEndYear,
  SoilMineralCount,
  SoilLatitude,
  SoilLongitude,
  SoilReplacedConstants,
  SoilNitrificationConstant,
  SoilUnusedConstants,
  StreamDOC,
  StreamCO2,
  StreamAlSolubility,
  SoilThickness,
  SoilWaterContent,
  SoilBulkDensity,
  SoilSurfaceArea,
  SoilCO2,
  SoilUnusedPercentages,
  SoilDOC,
  SoilAlSolubility,
  SoilExchangeCapacity,
  SoilCoadsorptionCharge,
  SoilSulphateAdsorption,
  SoilIsothermExponent,
  SoilMineralContent,
  SoilOldUnused,
  SoilOldPH,
  SoilOldBaseSaturation,
  SoilOldConcentration,

  // ---- SITE.depN: a deposition row
  DepositionYear,
  Deposition,
  DepositionSeaSalt,

  // ---- SITE.climN: a climate record
  ClimateYear,
  ClimateDayOfYear,
  ClimateTemperature,
  ClimateTemperatureOrder,
  ClimatePrecipitation,
  ClimatePAR,
  ClimateCO2,
  ClimateObservedCO2,

  // ---- SITE.sceN: the window of observed climate and a harvest row
  ScenarioWindow,
  HarvestYear,
  HarvestIntensity,
  HarvestShare,

  // ---- SITE.hyd: the parameters and a layer line
  HydRootDecay,
  HydUnusedParameters,
  HydTempLagDepth,
  HydSnowMeltFactor,
  HydWaterContent,
  HydWiltingPoint,
  HydRootDistribution,

  // ---- SITE_soil.init: the 82 values of a layer
  InitExchangeCapacity,
  InitRate,
  InitTemperatureLag,
  InitSoilTemperature,
  InitDOC,
  InitCO2,
  InitAlSolubility,
  InitSelectivity,
  InitWaterContent,
  InitConcentration,
  InitUnused,
  InitCoadsorptionCharge,
  InitRecalcitrantInput,
  InitANC,
  InitExchangeableFraction,
  InitExchangeConstant,
  InitAdsorbed,
  InitOrganicAnion,

  // ---- SITE_veg.init, SITE_som.init, SITE_grw.init
  VegTreeMass,
  VegCarbon,
  VegNutrientStore,
  VegAllocatedNutrients,
  VegNutrientRatio,
  SomDeadWood,
  SomNetNMineralisation,
  SomLitter,
  SomPool,
  GrwSpare,
  GrwRestartedSum,
  GrwWoodProduction,
  GrwDaySum,
  GrwLightEfficiency,
  GrwNetNMineralisation,

  // ---- SITE.cal, SITE.bs
  CalObservationYear,
  CalExchangeableFraction,
  BsBaseSaturation,
  BsSelectivity,

  // ---- mineraldata_140514.txt
  MineralCommentLines,
  MineralRatePk,
  MineralTemperatureCoefficient,
  MineralReactionOrder,
  MineralConcentrationLimit,
  MineralOrganicHalfSaturation,
  MineralStoichiometry,

  // ---- data\common\VEG.veg (vegetation parameters)
  VegUnused,
  VegPhotosynthesisLine,
  VegLightHalfSaturation,
  VegShare,
  VegRespirationQ10,
  VegPhotosynthesisTemperature,
  VegPhotosynthesisTemperatureOrder,
  VegFoliageRetention,
  VegLeafMassPerArea,
  VegLeafMassPerAreaSlope,
  VegDegreeDays,
  VegDegreeDayWindow,
  VegLightExtinction,
  VegFoliageIncrease,
  VegCarbonShare,
  VegRootAllocationBase,
  VegNotNegative,
  VegWaterUseEfficiency,
  VegVpdExponent,
  VegTissueContent,
  VegNutrientRatioRange,
  VegTurnoverRate,
  VegRootTurnover,
  VegNRetention,

  // ---- data\common\sitefile.site (initial stand)
  StandDryMass,
  StandStore,
  StandNutrientRatio,
  StandOrganicPool,
  StandSnow,
  StandWaterStress,
  StandMeanAnnualTemperature,

  // ---- nutrients.txt
  NutrientMolarMass,
  NutrientCharge,

  // ---- the plant-group file
  GroupCount,
  GroupClassFromOne,
  GroupClassFromZero,
  GroupUnused,
  GroupTemperature,
  GroupTemperatureOrder,

  // ---- morvat\ decomposition tables
  DecompPoolLabel,
  DecompRateConstant,
  DecompActivationEnergy,
  DecompReferenceTemperature,
  DecompFactor,
  DecompUnused,
  DecompShare,
  DecompDocRate,

  Entries
};

constexpr double Open = std::numeric_limits<double>::infinity();  ///< no bound on that side
/// The unit of a share, and of a value whose documentation gives its unit in
/// words: the stop names no unit.
constexpr std::string_view NoUnit = "-";

/// The two codes that a harvest intensity may be instead of a share: -1
/// replaces the stand by the stand of the initial stand file, 99 by the
/// whole file.
inline constexpr double HarvestCodes[] = {-1.0, 99.0};

/// One bound of the table.
struct Bound {
  Entry entry;                   ///< its place in the table
  std::string_view place{};      ///< where its values stand, as the documentation names it ("b 1", "21 to 24")
  std::string_view values{};     ///< the values it holds for, as the documentation names them
  std::string_view file{};       ///< their file, as the documentation names it ("SITE.hyd")
  std::string_view kind{};       ///< what such a value is, as the stop names it ("a share")
  std::string_view unit{};       ///< their unit in that file; NoUnit for a share
  double least = -Open;          ///< no value lies below it
  double most = Open;            ///< nor above it
  std::span<const double> codes{}; ///< values that stand for a code, beyond the bounds
  /// For values of one record that stand in order, each not above the next
  /// (`requireOrder`): the order ("Tmin <= Tave <= Tmax"); empty otherwise.
  std::string_view order{};
  std::string_view below{};      ///< hint at the likely unit of a value below `least` (may be empty)
  std::string_view above{};      ///< the same for a value above `most`, or out of `order`
  std::string_view why{};        ///< why no site passes the bound, or why the values have none, in a few words
  /// An empty cell passes as well: a value that the run replaces before any
  /// process reads it (the CO2 of an observed climate record).
  bool emptyCell = false;
};

/// One value of a read: its name in a stop ("the thickness", to which the
/// reader may add where it stands, " of layer 4") and its entry. A read's
/// layout lists its values in the order of the read.
struct Value {
  std::string_view what;
  Entry entry;
};

/// Hints that several entries give.
namespace hint {
constexpr std::string_view Percent = "(30 % is 0.30)";  ///< a share written in percent
constexpr std::string_view CationExchangeCapacity = "(cmol/kg? 9 cmol/kg is 9e-5 keq/kg)";  ///< 1 cmol/kg is 1e-5 keq/kg
}  // namespace hint

/// The table, in the order of `Entry`.
inline constexpr std::array<Bound, Entries> Table = {{
    // ---- data\common\initfile.txt
    {.entry = RunSiteCount, .place = "9", .values = "number of site runs", .file = "initfile.txt",
     .kind = "a number of site runs", .unit = NoUnit, .why = "0 or less runs no site"},

    // ---- SITE.soil
    {.entry = SoilLayerCount, .place = "3, 1", .values = "number of soil layers", .file = "SITE.soil",
     .kind = "a number of soil layers", .unit = NoUnit, .least = 1.0, .why = "a site needs at least one layer"},
    {.entry = SoilStartYear, .place = "3, 2", .values = "start year", .file = "SITE.soil", .kind = "a start year",
     .unit = NoUnit, .most = 2100.0, .why = "the run ends in 2100"},
    {.entry = SoilEndYear, .place = "3, 3", .values = "end year", .file = "SITE.soil", .kind = "an end year",
     .unit = NoUnit, .why = "replaced by 2100"},
    {.entry = SoilMineralCount, .place = "3, 4", .values = "number of minerals", .file = "SITE.soil",
     .kind = "a number of minerals", .unit = NoUnit, .least = 0.0, .why = "a count is not negative"},
    {.entry = SoilLatitude, .place = "3, 5", .values = "latitude", .file = "SITE.soil", .kind = "a latitude",
     .unit = "deg N", .least = -90.0, .most = 90.0, .below = "(a missing-value code?)",
     .above = "(degrees and minutes? 56 deg 33' is 56.55)", .why = "the poles lie at -90 and 90"},
    {.entry = SoilLongitude, .place = "3, 6", .values = "longitude", .file = "SITE.soil", .kind = "a longitude",
     .unit = "deg E", .why = "stored, no process reads it"},
    {.entry = SoilReplacedConstants, .place = "5, 1, 2, 5, 6",
     .values = "immobilisation and denitrification constants, Bc uptake limitation, NH4 root parameter",
     .file = "SITE.soil", .kind = "a constant", .unit = NoUnit, .why = "replaced by 0 or 1"},
    {.entry = SoilNitrificationConstant, .place = "5, 3", .values = "nitrification rate constant at 25 deg C",
     .file = "SITE.soil", .kind = "a nitrification rate constant", .unit = "1/yr", .least = 0.0,
     .why = "a rate constant is not negative"},
    {.entry = SoilUnusedConstants, .place = "5, 4, 7 to 9", .values = "four constants", .file = "SITE.soil",
     .kind = "a constant", .unit = NoUnit, .why = "stored, no process reads them"},
    {.entry = StreamDOC, .place = "6, 1", .values = "stream water DOC", .file = "SITE.soil", .kind = "a DOC",
     .unit = "mg/l", .least = 0.0, .most = 1000.0, .above = "(umol/l? 1 mg/l of carbon is 83 umol/l)",
     .why = "bog waters hold a few hundred mg/l at most"},
    {.entry = StreamCO2, .place = "6, 2", .values = "stream water CO2, a multiple of the air's", .file = "SITE.soil",
     .kind = "a CO2 multiple", .unit = NoUnit, .least = 0.0, .most = 2500.0,
     .above = "(ppm? 2000 ppm is 5 times the air's)", .why = "2500 times 0.0004 atm is the whole soil air"},
    {.entry = StreamAlSolubility, .place = "6, 3", .values = "stream water aluminium solubility, log10 of K",
     .file = "SITE.soil", .kind = "an Al solubility log10", .unit = NoUnit, .least = 0.0, .most = 20.0,
     .above = "(the log10, not K: 1e8 is 8.0)", .why = "waters lie near 7 to 11"},
    {.entry = SoilThickness, .place = "b 1", .values = "layer thickness", .file = "SITE.soil", .kind = "a layer thickness",
     .unit = "m", .least = 0.001, .most = 100.0, .above = "(mm? 300 mm is 0.30 m)",
     .why = "a layer of less than 1 mm holds no soil, none is 100 m thick"},
    {.entry = SoilWaterContent, .place = "b 2", .values = "volumetric water content", .file = "SITE.soil",
     .kind = "a water content", .unit = "m3/m3", .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "water fills at most the whole soil volume"},
    {.entry = SoilBulkDensity, .place = "b 3", .values = "bulk density", .file = "SITE.soil", .kind = "a bulk density",
     .unit = "kg/m3", .least = 3.0, .most = 3000.0,
     .below = "(g/cm3? 1.2 g/cm3 is 1200 kg/m3)", .above = "(a zero too many? 1580, not 15800)",
     .why = "fresh moss weighs about 10 kg/m3, the mineral grains themselves 2650"},
    {.entry = SoilSurfaceArea, .place = "b 4", .values = "mineral surface area", .file = "SITE.soil",
     .kind = "a surface area", .unit = "m2/m3", .least = 0.0, .why = "an area is not negative"},
    {.entry = SoilCO2, .place = "b 5", .values = "CO2 partial pressure, a multiple of the air's", .file = "SITE.soil",
     .kind = "a CO2 multiple", .unit = NoUnit, .least = 0.0, .most = 2500.0,
     .above = "(ppm? 2000 ppm is 5 times the air's)", .why = "2500 times 0.0004 atm is the whole soil air"},
    {.entry = SoilUnusedPercentages, .place = "b 6 to 9", .values = "four percentages", .file = "SITE.soil",
     .kind = "a percentage", .unit = "%", .why = "no process reads them"},
    {.entry = SoilDOC, .place = "b 10", .values = "DOC", .file = "SITE.soil", .kind = "a DOC", .unit = "mg/l",
     .least = 0.0, .most = 1000.0, .above = "(umol/l? 1 mg/l of carbon is 83 umol/l)",
     .why = "bog waters hold a few hundred mg/l at most"},
    {.entry = SoilAlSolubility, .place = "b 11", .values = "aluminium solubility, log10 of K", .file = "SITE.soil",
     .kind = "an Al solubility log10", .unit = NoUnit, .least = 0.0, .most = 20.0,
     .above = "(the log10, not K: 1e8 is 8.0)", .why = "soils lie near 7 to 11"},
    {.entry = SoilExchangeCapacity, .place = "b 12", .values = "cation exchange capacity", .file = "SITE.soil",
     .kind = "a CEC", .unit = "keq/kg", .least = 0.0, .most = 0.01, .above = hint::CationExchangeCapacity,
     .why = "humus, the highest, holds about 0.003"},
    {.entry = SoilCoadsorptionCharge, .place = "b 13", .values = "co-adsorption charge", .file = "SITE.soil",
     .kind = "a co-adsorption charge", .unit = NoUnit, .least = 0.0, .most = 2.0,
     .why = "2 - c base cations go with each adsorbed SO4: 2 means none"},
    {.entry = SoilSulphateAdsorption, .place = "b 14", .values = "sulphate adsorption coefficient", .file = "SITE.soil",
     .kind = "a sulphate adsorption coefficient", .unit = NoUnit, .why = "0 or less is the code for none"},
    {.entry = SoilIsothermExponent, .place = "b 15, 16", .values = "exponents of the sulphate isotherm",
     .file = "SITE.soil", .kind = "an exponent", .unit = NoUnit,
     .why = "above 0 where the layer adsorbs, else not used"},
    {.entry = SoilMineralContent, .place = "c", .values = "mineral contents", .file = "SITE.soil", .kind = "a mineral content",
     .unit = "%", .least = 0.0, .most = 100.0, .above = "(g/kg? 100 g/kg is 10 %)",
     .why = "a content is a part of the whole soil"},
    {.entry = SoilOldUnused, .place = "3 (0.2 to 0.6)", .values = "the values of read 3 that no process reads",
     .file = "SITE.soil", .kind = "a value", .unit = NoUnit, .why = "stored, no process reads them"},
    {.entry = SoilOldPH, .place = "b 13 (0.2 to 0.6)", .values = "pH", .file = "SITE.soil", .kind = "a pH",
     .unit = NoUnit, .least = 0.0, .most = 14.0, .why = "the scale of pH in water"},
    {.entry = SoilOldBaseSaturation, .place = "b 15 (0.2 to 0.6)", .values = "base saturation", .file = "SITE.soil",
     .kind = "a base saturation", .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "a share of the exchange capacity"},
    {.entry = SoilOldConcentration, .place = "b 14, 16 to 19 (0.2 to 0.6)", .values = "Bc, NO3, Na, SO4, Cl",
     .file = "SITE.soil", .kind = "a concentration", .unit = NoUnit,
     .why = "SITE_soil.init gives them anew, in its own unit"},

    // ---- SITE.depN
    {.entry = DepositionYear, .place = "1", .values = "year", .file = "SITE.depN", .kind = "a year", .unit = NoUnit,
     .why = "the rows run in order of year"},
    {.entry = Deposition, .place = "2, 4 to 8", .values = "SO4, NO3, NH4, Ca, Mg, K", .file = "SITE.depN",
     .kind = "a deposition", .unit = "meq/m2/yr", .least = 0.0, .most = 5000.0,
     .above = "(ueq/m2/yr? 1000 ueq is 1 meq)", .why = "the most polluted forests got about 1300 of SO4"},
    {.entry = DepositionSeaSalt, .place = "3, 9", .values = "Cl, Na", .file = "SITE.depN", .kind = "a deposition",
     .unit = "meq/m2/yr", .least = 0.0, .most = 20000.0, .above = "(ueq/m2/yr? 1000 ueq is 1 meq)",
     .why = "sea spray brings a few thousand to an exposed coast"},

    // ---- SITE.climN
    {.entry = ClimateYear, .place = "1", .values = "year", .file = "SITE.climN", .kind = "a year", .unit = NoUnit,
     .why = "the records run in order of year"},
    {.entry = ClimateDayOfYear, .place = "2", .values = "day of year", .file = "SITE.climN", .kind = "a day of year",
     .unit = NoUnit, .least = 1.0, .most = 366.0, .why = "366 is the last day of a leap year"},
    {.entry = ClimateTemperature, .place = "3 to 5", .values = "mean, lowest and highest temperature",
     .file = "SITE.climN", .kind = "an air temperature", .unit = "deg C", .least = -90.0, .most = 60.0,
     .why = "the coldest and warmest air on earth: -89 and 57"},
    {.entry = ClimateTemperatureOrder, .place = "3 to 5", .values = "mean, lowest and highest temperature", .file = "SITE.climN",
     .kind = "in a record", .unit = "deg C", .order = "Tmin <= Tave <= Tmax",
     .above = "(columns in another order?)", .why = "a mean lies between the lowest and the highest"},
    {.entry = ClimatePrecipitation, .place = "6", .values = "precipitation of the record's period", .file = "SITE.climN",
     .kind = "a precipitation", .unit = "mm", .least = 0.0, .most = 30000.0,
     .why = "the wettest year on record brought 26500 mm"},
    {.entry = ClimatePAR, .place = "7", .values = "PAR", .file = "SITE.climN", .kind = "a PAR", .unit = NoUnit,
     .least = 0.0, .why = "light is not negative; its unit is that of LightHalfSat"},
    {.entry = ClimateCO2, .place = "8", .values = "CO2 of the average year", .file = "SITE.climN",
     .kind = "an atmospheric CO2", .unit = "ppm", .least = 50.0, .most = 10000.0,
     .below = "(atm? 350 ppm is 0.00035 atm)", .why = "glacial air held 180, the Cambrian's a few thousand"},
    {.entry = ClimateObservedCO2, .place = "8", .values = "CO2 of the observed records", .file = "SITE.climN",
     .kind = "an atmospheric CO2", .unit = "ppm", .why = "the series puts 370 in its place", .emptyCell = true},

    // ---- SITE.sceN
    {.entry = ScenarioWindow, .place = "line 3", .values = "first and last year of observed climate",
     .file = "SITE.sceN", .kind = "in a window of observed climate", .unit = NoUnit, .order = "first <= last",
     .above = "(the two years swapped?)", .why = "a window holds at least one year"},
    {.entry = HarvestYear, .place = "rows, 1", .values = "year", .file = "SITE.sceN", .kind = "a harvest year",
     .unit = NoUnit, .why = "the rows run in order of year from the start year"},
    {.entry = HarvestIntensity, .place = "rows, 2", .values = "intensity", .file = "SITE.sceN", .kind = "a harvest intensity",
     .unit = NoUnit, .least = 0.0, .most = 1.0, .codes = HarvestCodes, .above = hint::Percent,
     .why = "a share of the stand; -1 and 99 are codes"},
    {.entry = HarvestShare, .place = "rows, 3 to 5", .values = "shares of wood and foliage taken off, soil loss", .file = "SITE.sceN",
     .kind = "a share", .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "shares of what is harvested"},

    // ---- SITE.hyd
    {.entry = HydRootDecay, .place = "line 4, 1", .values = "root decay coefficient", .file = "SITE.hyd",
     .kind = "a root decay coefficient", .unit = "1/m", .least = 0.0, .most = 100.0,
     .why = "roots thin out with depth; at 100 per m 99 % lie in the top 5 cm"},
    {.entry = HydUnusedParameters, .place = "line 4, 2, 3, 6", .values = "three numbers not used", .file = "SITE.hyd",
     .kind = "a number", .unit = NoUnit, .why = "no process reads them"},
    {.entry = HydTempLagDepth, .place = "line 4, 4", .values = "temperature lag depth", .file = "SITE.hyd",
     .kind = "a temperature lag depth", .unit = "m", .least = 0.0, .most = 100.0, .above = "(cm? 400 cm is 4 m)",
     .why = "the year's temperature wave fades within about 20 m of soil"},
    {.entry = HydSnowMeltFactor, .place = "line 4, 5", .values = "snow melt factor", .file = "SITE.hyd",
     .kind = "a snow melt factor", .unit = "cm per degree and day", .least = 0.0, .most = 2.0,
     .above = "(mm? 3 mm is 0.3 cm)", .why = "snow melts 0.2 to 1.2 cm of water per degree and day, ice up to 2"},
    {.entry = HydWaterContent, .place = "layer lines, 2, 4, 5", .values = "field capacity, uptake limit, largest content",
     .file = "SITE.hyd", .kind = "a water content", .unit = "m3/m3", .least = 0.0, .most = 1.0,
     .above = hint::Percent, .why = "water fills at most the whole soil volume"},
    {.entry = HydWiltingPoint, .place = "layer lines, 3", .values = "wilting point", .file = "SITE.hyd",
     .kind = "a wilting point", .unit = "m3/m3", .least = 0.001, .most = 1.0, .below = "(0 lets the layer dry out)",
     .above = hint::Percent, .why = "the soil solution needs water: coarse sand holds 0.01"},
    {.entry = HydRootDistribution, .place = "layer lines, 6", .values = "root distribution", .file = "SITE.hyd", .kind = "a share",
     .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "a share of the new roots"},

    // ---- SITE_soil.init
    {.entry = InitExchangeCapacity, .place = "1", .values = "cation exchange capacity", .file = "SITE_soil.init",
     .kind = "a CEC", .unit = "keq/kg", .least = 0.0, .most = 0.01,
     .above = hint::CationExchangeCapacity, .why = "humus, the highest, holds about 0.003"},
    {.entry = InitRate, .place = "2 to 8, 16 to 19, 31, 32, 65 to 69, 71 to 82",
     .values = "rates and changes of the last step", .file = "SITE_soil.init", .kind = "a rate", .unit = NoUnit,
     .why = "not used: the first month gives them anew"},
    {.entry = InitTemperatureLag, .place = "9", .values = "temperature lag", .file = "SITE_soil.init",
     .kind = "a temperature lag", .unit = "days", .least = 0.0, .why = "a lag is not negative"},
    {.entry = InitSoilTemperature, .place = "10", .values = "soil temperature", .file = "SITE_soil.init",
     .kind = "a soil temperature", .unit = "deg C", .least = -90.0, .most = 60.0,
     .below = "(a missing-value code?)", .above = "(K? 283.15 K is 10 deg C)",
     .why = "no soil on earth is colder or warmer"},
    {.entry = InitDOC, .place = "11", .values = "DOC", .file = "SITE_soil.init", .kind = "a DOC", .unit = "mg/l",
     .least = 0.0, .why = "a concentration is not negative"},
    {.entry = InitCO2, .place = "12", .values = "CO2 partial pressure", .file = "SITE_soil.init",
     .kind = "a pCO2", .unit = "atm", .least = 0.0, .most = 1.0,
     .above = "(5 times the air's, or 2000 ppm, is 0.002 atm)",
     .why = "1 atm is the whole soil air"},
    {.entry = InitAlSolubility, .place = "13", .values = "aluminium solubility, K itself", .file = "SITE_soil.init",
     .kind = "an Al solubility", .unit = NoUnit, .least = 1e3,
     .below = "(the constant, not its log10: 8.0 is 1e8)", .why = "soils lie near 1e7 to 1e11"},
    {.entry = InitSelectivity, .place = "14", .values = "Bc selectivity coefficient", .file = "SITE_soil.init",
     .kind = "a selectivity coefficient", .unit = NoUnit, .least = 0.0, .why = "H+ follows from its square root"},
    {.entry = InitWaterContent, .place = "15, 70", .values = "water contents", .file = "SITE_soil.init",
     .kind = "a water content", .unit = "m3/m3", .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "water fills at most the whole soil volume"},
    {.entry = InitConcentration,
     .place = "21 to 24, 34 to 38, 55, 57 to 60",
     .values = "Mg, Ca, K, NH4, SO4, Cl, NO3, Bc, Na, H+, the Al species, total Al",
     .file = "SITE_soil.init", .kind = "a concentration", .unit = "mol/l", .least = 0.0, .most = 1.0,
     .above = "(ueq/l or mg/l? 1 umol/l is 1e-6)", .why = "no soil water holds 1 mol/l of an ion"},
    {.entry = InitUnused, .place = "20, 25, 27 to 30, 56, 61, 62, 64", .values = "values not used (25: a pH)",
     .file = "SITE_soil.init", .kind = "a value", .unit = NoUnit, .why = "no process reads them"},
    {.entry = InitCoadsorptionCharge, .place = "26", .values = "co-adsorption charge", .file = "SITE_soil.init",
     .kind = "a co-adsorption charge", .unit = NoUnit, .least = 0.0, .most = 2.0,
     .why = "2 - c base cations go with each adsorbed SO4: 2 means none"},
    {.entry = InitRecalcitrantInput, .place = "33", .values = "input to the recalcitrant pool",
     .file = "SITE_soil.init", .kind = "a carbon input", .unit = "g/m2/yr", .least = 0.0,
     .why = "DOC x water x thickness x a rate"},
    {.entry = InitANC, .place = "39", .values = "ANC", .file = "SITE_soil.init", .kind = "an ANC", .unit = "eq/l",
     .least = -1.0, .most = 1.0, .below = "(ueq/l? 15 ueq/l is 1.5e-5 eq/l)",
     .above = "(ueq/l? 15 ueq/l is 1.5e-5 eq/l)", .why = "no soil water holds 1 eq/l of acid or base"},
    {.entry = InitExchangeableFraction, .place = "40 to 45",
     .values = "base saturation, exchangeable Ca, Mg, K, H and Al fractions", .file = "SITE_soil.init",
     .kind = "an exchangeable fraction", .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "a share of the exchange capacity"},
    {.entry = InitExchangeConstant, .place = "46 to 49", .values = "exchange constants of Al, Ca, Mg and K against H",
     .file = "SITE_soil.init", .kind = "an exchange constant", .unit = NoUnit,
     .why = "not used: the set-up derives them where Ca, Mg and K are separate"},
    {.entry = InitAdsorbed, .place = "50 to 54", .values = "co-adsorbed Bc, adsorbed SO4, co-adsorbed Ca, Mg, K",
     .file = "SITE_soil.init", .kind = "an adsorbed amount", .unit = NoUnit, .least = 0.0,
     .why = "an adsorbed amount is not negative"},
    {.entry = InitOrganicAnion, .place = "63", .values = "organic anion", .file = "SITE_soil.init",
     .kind = "an organic anion", .unit = "eq/l", .least = 0.0, .most = 1.0,
     .above = "(ueq/l? 100 ueq/l is 1e-4 eq/l)", .why = "no soil water holds 1 eq/l of organic anions"},

    // ---- SITE_veg.init, SITE_som.init, SITE_grw.init
    {.entry = VegTreeMass, .place = "3, 5, root lines", .values = "foliage, wood, fine roots: dry mass, N, Mg, Ca, K",
     .file = "SITE_veg.init", .kind = "a tree mass", .unit = "g/m2", .least = 0.0, .most = 1e6,
     .why = "no stand holds 10,000 t/ha; the tallest hold 3,500"},
    {.entry = VegCarbon, .place = "bud row 1, wood row 1, root row 1, store row 5",
     .values = "carbon of the buds, for wood and for root growth, carbon reserve", .file = "SITE_veg.init",
     .kind = "a carbon pool", .unit = "g C/m2", .least = 0.0, .most = 1e5,
     .why = "not negative; 1,000 t C/ha is more than any stand holds"},
    {.entry = VegNutrientStore, .place = "bud row 2 to 5, store row 1 to 4", .values = "bud nutrients, plant stores",
     .file = "SITE_veg.init", .kind = "a nutrient store", .unit = "g/m2", .least = 0.0, .most = 1e4,
     .why = "not negative; 100 t/ha is more than a whole soil holds"},
    {.entry = VegAllocatedNutrients, .place = "wood row 2 to 9, root row 2 to 9",
     .values = "nutrients built into wood and roots", .file = "SITE_veg.init", .kind = "an amount", .unit = "g/m2",
     .why = "not used: the growth file and the first month give them anew"},
    {.entry = VegNutrientRatio, .place = "ratio row", .values = "nutrient-status ratios", .file = "SITE_veg.init",
     .kind = "a ratio", .unit = NoUnit, .why = "not used: the first yearly allocation gives them anew"},
    {.entry = SomDeadWood, .place = "3, 1", .values = "dead-wood dry mass", .file = "SITE_som.init",
     .kind = "a dead-wood mass", .unit = "g/m2", .least = 0.0, .most = 1e6,
     .why = "no stand holds 10,000 t/ha"},
    {.entry = SomNetNMineralisation, .place = "3, 2 on", .values = "net N mineralisation of each layer",
     .file = "SITE_som.init", .kind = "a net N mineralisation", .unit = "g/m2",
     .why = "not used: item 35 of the growth file replaces it"},
    {.entry = SomLitter, .place = "5, root-litter lines 2 to 5", .values = "leaf litter and root-litter nutrients",
     .file = "SITE_som.init", .kind = "a litter amount", .unit = "g/m2",
     .why = "not used: the first month gives them anew"},
    {.entry = SomPool, .place = "pool lines 2 to 21", .values = "organic C, N, Mg, Ca, K of the four pools",
     .file = "SITE_som.init", .kind = "an organic pool", .unit = "g/m2", .least = 0.0, .most = 1e7,
     .why = "not negative; 10 t/m2 is 10 m of peat"},
    {.entry = GrwSpare, .place = "items 3, 4, 6 to 9, 26 to 29, 36", .values = "spare values", .file = "SITE_grw.init",
     .kind = "a spare value", .unit = NoUnit, .why = "no process reads them"},
    {.entry = GrwRestartedSum, .place = "items 1, 2, 5, 10 to 12, 14 to 23, 30, 34, 37 to 49",
     .values = "sums, fractions and arrays of the last year", .file = "SITE_grw.init", .kind = "a yearly value",
     .unit = NoUnit, .why = "not used: the run's first new year starts them anew"},
    {.entry = GrwWoodProduction, .place = "item 13", .values = "carbon built into wood", .file = "SITE_grw.init",
     .kind = "a wood production", .unit = "g C/m2", .least = 0.0, .why = "production is not negative"},
    {.entry = GrwDaySum, .place = "items 24, 25, 31, 32", .values = "water-stress and foliage sums and their days",
     .file = "SITE_grw.init", .kind = "a sum over days", .unit = NoUnit, .least = 0.0,
     .why = "sums of days and of values not below 0"},
    {.entry = GrwLightEfficiency, .place = "item 33", .values = "lowest light efficiency", .file = "SITE_grw.init",
     .kind = "a light efficiency", .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "a share of the light"},
    {.entry = GrwNetNMineralisation, .place = "item 35", .values = "net N mineralisation of each layer",
     .file = "SITE_grw.init", .kind = "a net N mineralisation", .unit = "g/m2", .least = -100.0, .most = 100.0,
     .below = "(a missing-value code?)", .above = "(kg/ha? 30 kg/ha is 3 g/m2)",
     .why = "no layer turns over 1 t of N per ha in a year"},

    // ---- SITE.cal, SITE.bs
    {.entry = CalObservationYear, .place = "b", .values = "year of the observation", .file = "SITE.cal",
     .kind = "an observation year", .unit = NoUnit, .most = 2100.0,
     .why = "the run ends in 2100; a whole year from the start year on"},
    {.entry = CalExchangeableFraction, .place = "c to e", .values = "observed exchangeable Ca, Mg, K",
     .file = "SITE.cal", .kind = "an exchangeable fraction", .unit = NoUnit, .least = 0.0, .most = 1.0,
     .above = hint::Percent, .why = "a share of the exchange capacity"},
    {.entry = BsBaseSaturation, .place = "layer lines, 1", .values = "calibrated base saturation", .file = "SITE.bs",
     .kind = "a base saturation", .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "a share of the exchange capacity"},
    {.entry = BsSelectivity, .place = "layer lines, 2", .values = "Bc selectivity coefficient", .file = "SITE.bs",
     .kind = "a selectivity coefficient", .unit = NoUnit, .least = 0.0, .why = "H+ follows from its square root"},

    // ---- mineraldata_140514.txt
    {.entry = MineralCommentLines, .place = "2", .values = "number of comment lines", .file = "mineraldata_140514.txt",
     .kind = "a number of lines", .unit = NoUnit, .least = 0.0, .why = "a number of lines is not negative"},
    {.entry = MineralRatePk, .place = "record line 2", .values = "pk of the four reactions, -log10 of kmol/m2/s",
     .file = "mineraldata_140514.txt", .kind = "a pk", .unit = NoUnit, .least = 1.0,
     .below = "(the -log10, not the constant: 1e-14 is 14)",
     .why = "a pk below 1 dissolves faster than any mineral"},
    {.entry = MineralTemperatureCoefficient, .place = "record line 3",
     .values = "temperature coefficients of the four reactions",
     .file = "mineraldata_140514.txt", .kind = "a temperature coefficient", .unit = "K", .least = 0.0, .most = 20000.0,
     .above = "(J/mol? 60 kJ/mol is 3134 K)",
     .why = "a rate grows with warmth; 20000 K is 380 kJ/mol, above any dissolution"},
    {.entry = MineralReactionOrder, .place = "record line 4: 1 to 6",
     .values = "H+ order, brake exponents of the H+ and water reactions, CO2 order", .file = "mineraldata_140514.txt",
     .kind = "a reaction order or brake exponent", .unit = NoUnit, .least = 0.0, .most = 5.0, .above = hint::Percent,
     .why = "the rate laws' orders and exponents lie near 0 to 1"},
    {.entry = MineralConcentrationLimit, .place = "record line 4: 7, 9", .values = "Al3+ limit, Bc limit",
     .file = "mineraldata_140514.txt", .kind = "a limit", .unit = "mol/l", .least = 0.0, .most = 1.0,
     .above = "(umol/l? 4 umol/l is 4e-6)", .why = "no soil water holds 1 mol/l of an ion; 0 stops as a divisor"},
    {.entry = MineralOrganicHalfSaturation, .place = "record line 4: 8", .values = "organic-anion half saturation",
     .file = "mineraldata_140514.txt", .kind = "a half saturation", .unit = "eq/l", .least = 0.0, .most = 1.0,
     .above = "(ueq/l? 5 ueq/l is 5e-6)", .why = "no soil water holds 1 eq/l of organic anions; 0 stops as a divisor"},
    {.entry = MineralStoichiometry, .place = "record line 5", .values = "stoichiometry of Ca, Mg, K, Na, Al, Si, PO4",
     .file = "mineraldata_140514.txt", .kind = "a stoichiometric number", .unit = "mol/mol", .least = 0.0,
     .why = "a formula holds no negative amount"},

    // ---- data\common\VEG.veg
    {.entry = VegUnused, .place = "1: 2; 5: 8", .values = "the title's number, the eighth value of line 5",
     .file = "VEG.veg", .kind = "a value not used", .unit = NoUnit, .why = "no process reads them"},
    {.entry = VegPhotosynthesisLine, .place = "3: 1, 2",
     .values = "maximum photosynthesis at 0 % foliar N and its increase per % N", .file = "VEG.veg",
     .kind = "a photosynthesis parameter", .unit = "nmol CO2/g/s", .why = "a fitted line keeps the signs of its terms"},
    {.entry = VegLightHalfSaturation, .place = "3: 3",
     .values = "light at half saturation, in the climate file's PAR unit",
     .file = "VEG.veg", .kind = "a light", .unit = NoUnit, .least = 0.0,
     .why = "a light is not negative; 0 stops as a divisor"},
    {.entry = VegShare, .place = "3: 4, 8; 9: 4, 5, 7; 11: 4; 21, 23; 27: 2",
     .values = "FolRespFrac, DailyPhotoFrac, GrowthRespFrac, WoodMaintRespFrac, CReserveFrac, InterceptFrac, "
               "FolRetransFrac, RootRetransFrac, DeadWoodRespFrac",
     .file = "VEG.veg", .kind = "a share", .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "shares of a whole; a retranslocation share of 1 stops as a divisor"},
    {.entry = VegRespirationQ10, .place = "3: 5", .values = "Q10 of foliar respiration", .file = "VEG.veg",
     .kind = "a Q10", .unit = NoUnit, .least = 1.0, .most = 10.0,
     .why = "respiration rises with warmth, two- to fourfold per 10 deg C"},
    {.entry = VegPhotosynthesisTemperature, .place = "3: 6, 7",
     .values = "lowest and optimum temperature of photosynthesis",
     .file = "VEG.veg", .kind = "a temperature", .unit = "deg C", .least = -90.0, .most = 60.0,
     .below = "(a missing-value code?)", .above = "(K? 273.15 K is 0 deg C)",
     .why = "no air on earth is colder or warmer"},
    {.entry = VegPhotosynthesisTemperatureOrder, .place = "3: 6, 7",
     .values = "lowest and optimum temperature of photosynthesis",
     .file = "VEG.veg", .kind = "photosynthesis needs", .unit = "deg C", .order = "PhotoTMin <= PhotoTOpt",
     .above = "(columns in another order?)", .why = "the optimum lies above the lowest; equal stops as a divisor"},
    {.entry = VegFoliageRetention, .place = "5: 1", .values = "foliage retention", .file = "VEG.veg",
     .kind = "a foliage retention", .unit = "years", .least = 0.0, .most = 100.0,
     .above = "(months? 5 years is 60 months)",
     .why = "the longest-lived needles live some 40 years; 0 stops as a divisor"},
    {.entry = VegLeafMassPerArea, .place = "5: 2", .values = "leaf mass per area at the canopy top", .file = "VEG.veg",
     .kind = "a leaf mass per area", .unit = "g/m2", .least = 5.0, .most = 2000.0,
     .below = "(kg/m2? 0.24 kg/m2 is 240 g/m2)", .above = "(mg/m2? write g per m2 of leaf)",
     .why = "thin shade leaves weigh some 15 g/m2 of leaf, thick needles some 400"},
    {.entry = VegLeafMassPerAreaSlope, .place = "5: 3",
     .values = "decrease of leaf mass per area per g/m2 of foliage above",
     .file = "VEG.veg", .kind = "a slope", .unit = NoUnit, .why = "a change keeps its sign"},
    {.entry = VegDegreeDays, .place = "5: 4 to 7",
     .values = "degree days at which flushing and wood growth start and end",
     .file = "VEG.veg", .kind = "a degree-day sum", .unit = "deg C days", .least = 0.0, .most = 20000.0,
     .why = "a degree-day sum is not negative; a year at 55 deg C sums 20000"},
    {.entry = VegDegreeDayWindow, .place = "5: 4, 5 and 6, 7",
     .values = "start and end of the flush and of wood growth",
     .file = "VEG.veg", .kind = "a window needs", .unit = "deg C days", .order = "start <= end",
     .above = "(columns in another order?)", .why = "a window starts before it ends; equal stops as a divisor"},
    {.entry = VegLightExtinction, .place = "7: 1", .values = "light extinction coefficient", .file = "VEG.veg",
     .kind = "a light extinction", .unit = "per LAI", .least = 0.0, .most = 5.0,
     .why = "light falls through a canopy, by some 0.3 to 0.8 per unit LAI"},
    {.entry = VegFoliageIncrease, .place = "7: 2", .values = "increase of the foliage mass target", .file = "VEG.veg",
     .kind = "a relative increase", .unit = NoUnit, .least = 0.0, .most = 10.0, .above = hint::Percent,
     .why = "a share of the year's foliage; 10 is an elevenfold foliage"},
    {.entry = VegCarbonShare, .place = "9: 1", .values = "carbon share of dry mass", .file = "VEG.veg",
     .kind = "a carbon share", .unit = "g/g", .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "carbon is a part of the dry mass; 0 stops as a divisor"},
    {.entry = VegRootAllocationBase, .place = "9: 2", .values = "root carbon allocation independent of foliage",
     .file = "VEG.veg", .kind = "a root allocation", .unit = "g C/m2/yr", .least = 0.0,
     .why = "roots take carbon, they do not give it"},
    {.entry = VegNotNegative, .place = "9: 3, 6, 8; 11: 1, 5",
     .values = "RootAllocPerFolC, RootMaintRespFrac, MinWoodBudRatio, VpdEffectCoef, kBcAl",
     .file = "VEG.veg", .kind = "a ratio or coefficient", .unit = NoUnit, .least = 0.0,
     .why = "each acts with its sign: carbon to roots, respiration, a brake"},
    {.entry = VegWaterUseEfficiency, .place = "11: 3", .values = "water-use-efficiency constant", .file = "VEG.veg",
     .kind = "a water-use efficiency", .unit = NoUnit, .least = 1.0,
     .why = "trees lie near 10; below 1 the demand for water outgrows any canopy"},
    {.entry = VegVpdExponent, .place = "11: 2", .values = "exponent of the vapour-pressure-deficit factor",
     .file = "VEG.veg", .kind = "an exponent", .unit = NoUnit, .least = 0.0, .most = 10.0,
     .why = "below 0 a saturated air has no power; 10 makes 3 kPa a factor of 59000"},
    {.entry = VegTissueContent, .place = "13, 15, 17", .values = "N, Mg, Ca, K of new foliage, wood and fine roots",
     .file = "VEG.veg", .kind = "a nutrient content", .unit = "g/g", .least = 0.0, .most = 0.1,
     .above = "(% of dry mass? 1.2 % is 0.012)", .why = "no tissue holds a tenth of its dry mass of one nutrient"},
    {.entry = VegNutrientRatioRange, .place = "19", .values = "range of the nutrient-status ratios", .file = "VEG.veg",
     .kind = "a range", .unit = NoUnit, .least = 0.0, .most = 10.0, .above = hint::Percent,
     .why = "the ratios lie from 1 to 1 + range"},
    {.entry = VegTurnoverRate, .place = "25: 1; 27: 1", .values = "wood turnover, dead-wood decay rate",
     .file = "VEG.veg",
     .kind = "a rate", .unit = "1/yr", .least = 0.0, .most = 1.0, .above = "(% per year? 2.5 % is 0.025)",
     .why = "no wood turns over or decays within a year"},
    {.entry = VegRootTurnover, .place = "25: 2 to 4",
     .values = "root turnover: constant, linear and quadratic coefficient",
     .file = "VEG.veg", .kind = "a root turnover term", .unit = NoUnit,
     .why = "a fitted polynomial keeps its signs; the rate is held from 0.1 to 2.5 per year"},
    {.entry = VegNRetention, .place = "27: 3, 4", .values = "intercept and slope of the top layer's N retention",
     .file = "VEG.veg", .kind = "an N retention term", .unit = "%, % per %",
     .why = "a fitted line keeps its signs; the retention is held to 0.95 above 1"},

    // ---- data\common\sitefile.site
    {.entry = StandDryMass, .place = "2, 4, 14", .values = "foliage, wood, fine-root and dead-wood dry mass",
     .file = "sitefile.site", .kind = "a dry mass", .unit = "g/m2", .least = 0.0, .why = "a mass is not negative"},
    {.entry = StandStore, .place = "6, 8, 10", .values = "plant stores of N, Mg, Ca, K and carbon, bud and wood carbon",
     .file = "sitefile.site", .kind = "a store", .unit = "g/m2", .least = 0.0, .why = "a store is not negative"},
    {.entry = StandNutrientRatio, .place = "12", .values = "nutrient-status ratios", .file = "sitefile.site",
     .kind = "a nutrient-status ratio", .unit = NoUnit, .least = 0.0, .most = 11.0, .above = "(115 % is 1.15)",
     .why = "the model holds them from 1 to 1 + NutRatioRange, at most 11"},
    {.entry = StandOrganicPool, .place = "16, 18, 20",
     .values = "carbon, nitrogen and base cations of the recalcitrant pool",
     .file = "sitefile.site", .kind = "a pool", .unit = "g/m2", .least = 0.0, .why = "a pool is not negative"},
    {.entry = StandSnow, .place = "22: 1", .values = "snow", .file = "sitefile.site", .kind = "a snow", .unit = NoUnit,
     .why = "not used: the snow pack starts empty"},
    {.entry = StandWaterStress, .place = "22: 2", .values = "water-stress factor", .file = "sitefile.site",
     .kind = "a water-stress factor", .unit = NoUnit, .least = 0.0,
     .why = "a ratio of actual to potential transpiration"},
    {.entry = StandMeanAnnualTemperature, .place = "22: 3", .values = "mean annual air temperature",
     .file = "sitefile.site", .kind = "a mean temperature", .unit = "deg C", .least = -60.0, .most = 40.0,
     .below = "(a missing-value code?)", .above = "(F or K? 7 deg C is 44.6 F, 280 K)",
     .why = "the coldest place on earth has a mean of some -55 deg C, the hottest some 35"},

    // ---- nutrients.txt
    {.entry = NutrientMolarMass, .place = "2 to 5: 2", .values = "molar mass", .file = "nutrients.txt",
     .kind = "a molar mass", .unit = "g/mol", .least = 1.0, .most = 300.0,
     .below = "(kg/mol? 0.014 kg/mol is 14 g/mol)",
     .why = "hydrogen, the lightest, weighs 1 g/mol; N, Mg, Ca, K weigh 14 to 40"},
    {.entry = NutrientCharge, .place = "2 to 5: 3", .values = "charge", .file = "nutrients.txt", .kind = "a charge",
     .unit = "eq/mol", .least = 1.0, .most = 3.0, .why = "N and K carry 1 charge per mol, Mg and Ca 2"},

    // ---- the plant-group file
    {.entry = GroupCount, .place = "2", .values = "number of plant groups", .file = "the plant-group file",
     .kind = "a number of groups", .unit = NoUnit, .least = 0.0, .why = "a number of groups is not negative"},
    {.entry = GroupClassFromOne, .place = "group lines: 2, 4", .values = "cover-delay and root-depth class",
     .file = "the plant-group file", .kind = "a class", .unit = NoUnit, .least = 1.0,
     .why = "a class of its table; an integer part above 4 stops as a class outside its table"},
    {.entry = GroupClassFromZero, .place = "group lines: 5, 9, 11, 14, 16",
     .values = "shade, light, water, nitrogen and pH class",
     .file = "the plant-group file", .kind = "a class", .unit = NoUnit, .least = 0.0,
     .why = "below 1 the group has no optimum; an integer part above its table stops as a class outside it"},
    {.entry = GroupUnused, .place = "group lines: 3, 6", .values = "a class number and a number",
     .file = "the plant-group file",
     .kind = "a value not used", .unit = NoUnit, .why = "no process reads them"},
    {.entry = GroupTemperature, .place = "group lines: 7, 8", .values = "lowest and highest annual mean temperature",
     .file = "the plant-group file", .kind = "a temperature", .unit = "deg C", .least = -90.0, .most = 60.0,
     .below = "(a missing-value code?)", .above = "(K? 283.15 K is 10 deg C)",
     .why = "no air on earth is colder or warmer"},
    {.entry = GroupTemperatureOrder, .place = "group lines: 7, 8",
     .values = "lowest and highest annual mean temperature",
     .file = "the plant-group file", .kind = "a group needs", .unit = "deg C", .order = "TLow <= THigh",
     .above = "(columns in another order?)", .why = "the window of a group opens below where it closes"},

    // ---- morvat\ decomposition tables
    {.entry = DecompPoolLabel, .place = "decc.txt 3 to 6: the label", .values = "pool label", .file = "morvat",
     .kind = "a label", .unit = NoUnit, .why = "no process reads it"},
    {.entry = DecompRateConstant, .place = "decc.txt 3 to 6: 1", .values = "rate constant", .file = "morvat",
     .kind = "a rate constant", .unit = "1/yr", .least = 0.0, .why = "a pool does not grow by decaying"},
    {.entry = DecompActivationEnergy, .place = "decc.txt 3 to 6: 2", .values = "activation energy", .file = "morvat",
     .kind = "an activation energy", .unit = "kJ/mol", .least = 0.0, .most = 300.0,
     .above = "(J/mol? 55000 J/mol is 55)", .why = "decay grows with warmth; decomposers lie near 30 to 100 kJ/mol"},
    {.entry = DecompReferenceTemperature, .place = "decc.txt 3 to 6: 3", .values = "reference temperature",
     .file = "morvat",
     .kind = "a temperature", .unit = "K", .least = 183.15, .most = 333.15,
     .below = "(deg C? 10 deg C is 283.15 K)", .why = "-90 to 60 deg C, the soils on earth"},
    {.entry = DecompFactor, .place = "decc.txt 3 to 6: 4 to 7",
     .values = "moisture and acidity factors: coefficients and exponents", .file = "morvat", .kind = "a coefficient",
     .unit = NoUnit, .least = 0.0, .why = "the factors a x^b / (1 + a x^b) and 1 / (1 + a H^b) stay within 0 and 1"},
    {.entry = DecompUnused, .place = "decc.txt 3 to 6: 8, 12; decn.txt; deck.txt", .values = "values not used",
     .file = "morvat", .kind = "a value not used", .unit = NoUnit, .why = "no process reads them"},
    {.entry = DecompShare, .place = "decc.txt 3 to 6: 9 to 11; decbc.txt; litter-class tables",
     .values = "shares passed on, base-cation retention, litter shares of the pools", .file = "morvat",
     .kind = "a share", .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent, .why = "shares of a whole"},
    {.entry = DecompDocRate, .place = "decc.txt 8", .values = "rate of dissolved carbon into the recal pool",
     .file = "morvat", .kind = "a rate", .unit = NoUnit, .least = 0.0,
     .why = "a flow from the dissolved carbon into the pool"},

}};

static_assert([] {
  for (std::size_t e = 0; e < Entries; ++e)
    if (Table[e].entry != e) return false;
  return true;
}(), "the table stands in the order of Entry");

// ---------------------------------------------------------------------------
// The layouts of the reads, file by file: the values of each read in the
// order of the read, each with its name in a stop and its entry.

// ---- data\common\initfile.txt
/// Line 9: the number of site runs.
inline constexpr Value RunConfigurationSiteCount[] = {{"the number of site runs", RunSiteCount}};

// ---- SITE.soil
/// Read 3 of version 1.1: counts, years and location.
inline constexpr Value SoilCountsLine[] = {
    {"the number of soil layers", SoilLayerCount}, {"the start year", SoilStartYear},
    {"the end year", SoilEndYear},                 {"the number of minerals", SoilMineralCount},
    {"the latitude", SoilLatitude},                {"the longitude", SoilLongitude},
};

/// Read 5: the nine constants.
inline constexpr Value SoilConstantsLine[] = {
    {"the immobilisation constant", SoilReplacedConstants},
    {"the denitrification constant", SoilReplacedConstants},
    {"the nitrification rate constant", SoilNitrificationConstant},
    {"the fourth constant", SoilUnusedConstants},
    {"the Bc uptake limitation", SoilReplacedConstants},
    {"the NH4 root parameter", SoilReplacedConstants},
    {"the seventh constant", SoilUnusedConstants},
    {"the eighth constant", SoilUnusedConstants},
    {"the ninth constant", SoilUnusedConstants},
};

/// Read 6: the stream water.
inline constexpr Value StreamWaterLine[] = {
    {"the stream water DOC", StreamDOC},
    {"the stream water CO2", StreamCO2},
    {"the stream water aluminium solubility", StreamAlSolubility},
};

/// Read b: the 16 values of a layer line; the older versions give the first
/// 12 of them in the same units.
inline constexpr Value SoilLayerLine[] = {
    {"the thickness", SoilThickness},
    {"the water content", SoilWaterContent},
    {"the bulk density", SoilBulkDensity},
    {"the mineral surface area", SoilSurfaceArea},
    {"the CO2", SoilCO2},
    {"the first percentage", SoilUnusedPercentages},
    {"the second percentage", SoilUnusedPercentages},
    {"the third percentage", SoilUnusedPercentages},
    {"the fourth percentage", SoilUnusedPercentages},
    {"the DOC", SoilDOC},
    {"the aluminium solubility", SoilAlSolubility},
    {"the exchange capacity", SoilExchangeCapacity},
    {"the co-adsorption charge", SoilCoadsorptionCharge},
    {"the sulphate adsorption coefficient", SoilSulphateAdsorption},
    {"the SO4 exponent of the sulphate isotherm", SoilIsothermExponent},
    {"the H exponent of the sulphate isotherm", SoilIsothermExponent},
};

/// Read 3 of versions 0.6 and 0.7 (whose fourth and fifth values are the
/// immobilisation and the denitrification constant, replaced by 0 as those
/// of version 1.1).
inline constexpr Value SoilCountsLineV06[] = {
    {"the number of soil layers", SoilLayerCount},
    {"the start year", SoilStartYear},
    {"the end year", SoilEndYear},
    {"the fourth value", SoilOldUnused},
    {"the fifth value", SoilOldUnused},
    {"the number of minerals", SoilMineralCount},
    {"the stream water DOC", StreamDOC},
    {"the stream water CO2", StreamCO2},
    {"the stream water aluminium solubility", StreamAlSolubility},
    {"the latitude", SoilLatitude},
    {"the longitude", SoilLongitude},
};

/// Read 3 of versions 0.2 to 0.5 after the number of the first layer.
inline constexpr Value SoilCountsLineV02[] = {
    {"the number of soil layers", SoilLayerCount},
    {"the start year", SoilStartYear},
    {"the end year", SoilEndYear},
    {"the fifth value", SoilOldUnused},
    {"the sixth value", SoilOldUnused},
    {"the seventh value", SoilOldUnused},
    {"the eighth value", SoilOldUnused},
    {"the ninth value", SoilOldUnused},
    {"the stream water DOC", StreamDOC},
    {"the stream water CO2", StreamCO2},
};

/// Read b of versions 0.2 to 0.6 after the 12 values of a version 1.1 layer
/// line: version 0.2 ends with the base saturation.
inline constexpr Value SoilOldLayerLineEnd[] = {
    {"the pH", SoilOldPH}, {"the Bc", SoilOldConcentration}, {"the base saturation", SoilOldBaseSaturation},
    {"the NO3", SoilOldConcentration}, {"the Na", SoilOldConcentration}, {"the SO4", SoilOldConcentration},
    {"the Cl", SoilOldConcentration},
};

// ---- SITE.depN
/// A row: the year and the eight depositions.
inline constexpr Value DepositionRow[] = {
    {"the year", DepositionYear},
    {"the SO4 deposition", Deposition},
    {"the Cl deposition", DepositionSeaSalt},
    {"the NO3 deposition", Deposition},
    {"the NH4 deposition", Deposition},
    {"the Ca deposition", Deposition},
    {"the Mg deposition", Deposition},
    {"the K deposition", Deposition},
    {"the Na deposition", DepositionSeaSalt},
};

// ---- SITE.climN
/// A record's first five values: year, day of year and the three
/// temperatures.
inline constexpr Value ClimateRecordHead[] = {
    {"the year", ClimateYear},
    {"the day of year", ClimateDayOfYear},
    {"the mean temperature", ClimateTemperature},
    {"the minimum temperature", ClimateTemperature},
    {"the maximum temperature", ClimateTemperature},
};
/// The last three of a record of the average year, whose CO2 the series
/// takes, and of an observed record, whose CO2 it replaces.
inline constexpr Value AverageRecordTail[] = {
    {"the precipitation", ClimatePrecipitation}, {"the PAR", ClimatePAR}, {"the CO2", ClimateCO2}};
inline constexpr Value ObservedRecordTail[] = {
    {"the precipitation", ClimatePrecipitation}, {"the PAR", ClimatePAR}, {"the CO2", ClimateObservedCO2}};

// ---- SITE.sceN
/// Line 3: the window of observed climate.
inline constexpr Value ScenarioWindowLine[] = {
    {"the first year of observed climate", ScenarioWindow}, {"the last year", ScenarioWindow}};
/// A harvest row's numbers (the root-harvest flag after them is a switch).
inline constexpr Value HarvestRow[] = {
    {"the harvest year", HarvestYear},
    {"the harvest intensity", HarvestIntensity},
    {"the share of the wood taken off", HarvestShare},
    {"the share of the foliage taken off", HarvestShare},
    {"the soil loss share", HarvestShare},
};

// ---- SITE.hyd
/// Line 4: the six parameters.
inline constexpr Value HydParameterLine[] = {
    {"the root decay coefficient", HydRootDecay},  {"the second number", HydUnusedParameters},
    {"the third number", HydUnusedParameters},     {"the temperature lag depth", HydTempLagDepth},
    {"the snow melt factor", HydSnowMeltFactor},   {"the sixth number", HydUnusedParameters},
};
/// A layer line after its layer label: the four water contents and the root
/// distribution.
inline constexpr Value HydLayerLine[] = {
    {"the field capacity", HydWaterContent},        {"the wilting point", HydWiltingPoint},
    {"the uptake limit", HydWaterContent},          {"the largest water content", HydWaterContent},
    {"the root distribution", HydRootDistribution},
};

// ---- SITE_soil.init
/// The 82 values of a layer, named as the model's fields.
inline constexpr Value InitLayer[] = {
    {"cec", InitExchangeCapacity},   {"NMC", InitRate},          {"NMN", InitRate},
    {"NMBc", InitRate},              {"NMK", InitRate},          {"NMS", InitRate},
    {"NMMg", InitRate},              {"NMCa", InitRate},         {"tempLagDays", InitTemperatureLag},
    {"soilTemp", InitSoilTemperature}, {"doc", InitDOC},         {"pCO2", InitCO2},
    {"alSolubility", InitAlSolubility}, {"bcSelectivity", InitSelectivity}, {"moisture", InitWaterContent},
    {"moistureChange", InitRate},    {"layerInflow", InitRate},  {"layerOutflow", InitRate},
    {"evapotranspirationFlow", InitRate}, {"initFileValue1", InitUnused}, {"Mg", InitConcentration},
    {"Ca", InitConcentration},       {"K", InitConcentration},   {"NH4", InitConcentration},
    {"pH", InitUnused},              {"coadsorptionCharge", InitCoadsorptionCharge}, {"initFileValue2", InitUnused},
    {"initFileValue3", InitUnused},  {"initFileValue4", InitUnused}, {"initFileValue5", InitUnused},
    {"docRate", InitRate},           {"docProduction", InitRate}, {"recalInput", InitRecalcitrantInput},
    {"SO4", InitConcentration},      {"Cl", InitConcentration},  {"NO3", InitConcentration},
    {"Bc", InitConcentration},       {"Na", InitConcentration},  {"ANC", InitANC},
    {"EBc", InitExchangeableFraction}, {"ECa", InitExchangeableFraction}, {"EMg", InitExchangeableFraction},
    {"EK", InitExchangeableFraction}, {"EH", InitExchangeableFraction}, {"EAl", InitExchangeableFraction},
    {"kH_Al", InitExchangeConstant}, {"kH_Ca", InitExchangeConstant}, {"kH_Mg", InitExchangeConstant},
    {"kH_K", InitExchangeConstant},  {"coadsorbedBc", InitAdsorbed}, {"adsorbedSO4", InitAdsorbed},
    {"coadsorbedCa", InitAdsorbed},  {"coadsorbedMg", InitAdsorbed}, {"coadsorbedK", InitAdsorbed},
    {"H", InitConcentration},        {"initFileValue6", InitUnused}, {"al(1)", InitConcentration},
    {"al(2)", InitConcentration},    {"al(3)", InitConcentration}, {"altot", InitConcentration},
    {"initFileValue7", InitUnused},  {"initFileValue8", InitUnused}, {"organicAnion", InitOrganicAnion},
    {"initFileValue9", InitUnused},  {"PotNUpt", InitRate},      {"PotBcUpt", InitRate},
    {"PotCaUpt", InitRate},          {"PotMgUpt", InitRate},     {"PotKUpt", InitRate},
    {"moistureStart", InitWaterContent}, {"weathBcNa", InitRate}, {"weathBc", InitRate},
    {"immno3", InitRate},            {"rdenit", InitRate},       {"Uno3", InitRate},
    {"UBc", InitRate},               {"Unh4", InitRate},         {"UCa", InitRate},
    {"UMg", InitRate},               {"UK", InitRate},           {"immnh4", InitRate},
    {"rnit", InitRate},
};
static_assert(std::size(InitLayer) == 82);

// ---- SITE_veg.init, SITE_som.init, SITE_grw.init
/// A tree pool line of SITE_veg.init: foliage, wood, the fine roots of a layer.
inline constexpr Value VegPoolLine[] = {
    {"the dry mass", VegTreeMass}, {"the N", VegTreeMass}, {"the Mg", VegTreeMass},
    {"the Ca", VegTreeMass},       {"the K", VegTreeMass},
};
inline constexpr Value VegBudRow[] = {
    {"the bud carbon", VegCarbon},   {"the bud N", VegNutrientStore}, {"the bud Mg", VegNutrientStore},
    {"the bud Ca", VegNutrientStore}, {"the bud K", VegNutrientStore},
};
inline constexpr Value VegWoodRow[] = {
    {"the carbon for wood growth", VegCarbon},
    {"the wood N of the year", VegAllocatedNutrients},  {"the wood Mg of the year", VegAllocatedNutrients},
    {"the wood Ca of the year", VegAllocatedNutrients}, {"the wood K of the year", VegAllocatedNutrients},
    {"the wood N of the step", VegAllocatedNutrients},  {"the wood Mg of the step", VegAllocatedNutrients},
    {"the wood Ca of the step", VegAllocatedNutrients}, {"the wood K of the step", VegAllocatedNutrients},
};
inline constexpr Value VegRootRow[] = {
    {"the carbon for root growth", VegCarbon},
    {"the root N of the year", VegAllocatedNutrients},  {"the root Mg of the year", VegAllocatedNutrients},
    {"the root Ca of the year", VegAllocatedNutrients}, {"the root K of the year", VegAllocatedNutrients},
    {"the root N of the step", VegAllocatedNutrients},  {"the root Mg of the step", VegAllocatedNutrients},
    {"the root Ca of the step", VegAllocatedNutrients}, {"the root K of the step", VegAllocatedNutrients},
};
inline constexpr Value VegStoreRow[] = {
    {"the plant N store", VegNutrientStore},  {"the plant Mg store", VegNutrientStore},
    {"the plant Ca store", VegNutrientStore}, {"the plant K store", VegNutrientStore},
    {"the carbon reserve", VegCarbon},
};
inline constexpr Value VegRatioRow[] = {
    {"the N ratio", VegNutrientRatio},  {"the Mg ratio", VegNutrientRatio},
    {"the Ca ratio", VegNutrientRatio}, {"the K ratio", VegNutrientRatio},
};
/// Line 3 of SITE_som.init begins with the dead wood; one net N
/// mineralisation a layer follows (SomNetNMineralisation).
inline constexpr Value SomDeadWoodValue[] = {{"the dead-wood dry mass", SomDeadWood}};
inline constexpr Value SomLeafLitterLine[] = {
    {"the leaf-litter dry mass", SomLitter}, {"the leaf-litter N", SomLitter}, {"the leaf-litter Mg", SomLitter},
    {"the leaf-litter Ca", SomLitter},       {"the leaf-litter K", SomLitter},
};
/// A root-litter line after its layer number.
inline constexpr Value SomRootLitterLine[] = {
    {"the root-litter N", SomLitter}, {"the root-litter Mg", SomLitter},
    {"the root-litter Ca", SomLitter}, {"the root-litter K", SomLitter},
};
/// A pool line after its layer number: each element in the pools easy,
/// cell, lign, recal.
inline constexpr Value SomPoolLine[] = {
    {"somc easy", SomPool},  {"somc cell", SomPool},  {"somc lign", SomPool},  {"somc recal", SomPool},
    {"somn easy", SomPool},  {"somn cell", SomPool},  {"somn lign", SomPool},  {"somn recal", SomPool},
    {"sommg easy", SomPool}, {"sommg cell", SomPool}, {"sommg lign", SomPool}, {"sommg recal", SomPool},
    {"somca easy", SomPool}, {"somca cell", SomPool}, {"somca lign", SomPool}, {"somca recal", SomPool},
    {"somk easy", SomPool},  {"somk cell", SomPool},  {"somk lign", SomPool},  {"somk recal", SomPool},
};

/// How many values an item of the one read of SITE_grw.init holds.
enum class GrowthExtent {
  One,
  Nutrients,          ///< N, Mg, Ca, K
  Litter,             ///< N, Mg, Ca, K, dry mass
  Layers,             ///< one a layer
  LayersByNutrients,  ///< the layer index varying fastest
  LayersByLitter,
};
/// An item of the growth read: its name as the model's, its entry, its values.
struct GrowthItem {
  std::string_view what;
  Entry entry;
  GrowthExtent extent = GrowthExtent::One;
};
/// The 49 items of the growth read, in order.
inline constexpr GrowthItem GrowthRead[] = {
    {"DegreeDaySum", GrwRestartedSum},     {"WoodMaintRespYr", GrwRestartedSum},
    {"SpareYrSum03", GrwSpare},            {"SpareYrSum04", GrwSpare},
    {"NetPhotoYr", GrwRestartedSum},       {"SpareYrSum06", GrwSpare},
    {"SpareYrSum07", GrwSpare},            {"SpareYrSum08", GrwSpare},
    {"SpareYrSum09", GrwSpare},            {"WoodGDDFrac", GrwRestartedSum},
    {"WoodGDDFracLast", GrwRestartedSum},  {"FolProdCYr", GrwRestartedSum},
    {"WoodProdCYr", GrwWoodProduction},    {"RootProdCYr", GrwRestartedSum},
    {"WoodMaintRespYr", GrwRestartedSum},  {"RootMaintRespYr", GrwRestartedSum},
    {"FolGrowthRespYr", GrwRestartedSum},  {"WoodGrowthRespYr", GrwRestartedSum},
    {"RootGrowthRespYr", GrwRestartedSum}, {"FolGDDFrac", GrwRestartedSum},
    {"FolGDDFracLast", GrwRestartedSum},   {"FolGDDFracLast", GrwRestartedSum},
    {"FolGDDFrac", GrwRestartedSum},       {"DWaterSum", GrwDaySum},
    {"DWaterDays", GrwDaySum},             {"SpareYrSum26", GrwSpare},
    {"SpareYrSum27", GrwSpare},            {"SpareYrSum28", GrwSpare},
    {"SpareYrSum29", GrwSpare},            {"DeadWoodRespYr", GrwRestartedSum},
    {"FolPosBalSum", GrwDaySum},           {"FolPosBalDays", GrwDaySum},
    {"MinLightEff", GrwLightEfficiency},   {"NetNMinLastYr", GrwRestartedSum, GrowthExtent::Layers},
    {"NetNMinYr", GrwNetNMineralisation, GrowthExtent::Layers}, {"SpareYrSum36", GrwSpare},
    {"NetCMinYr", GrwRestartedSum, GrowthExtent::Layers},  {"NetMgMinYr", GrwRestartedSum, GrowthExtent::Layers},
    {"NetCaMinYr", GrwRestartedSum, GrowthExtent::Layers}, {"NetKMinYr", GrwRestartedSum, GrowthExtent::Layers},
    {"SnowDayNutDepYr", GrwRestartedSum, GrowthExtent::Nutrients},
    {"UptakeLayerYr", GrwRestartedSum, GrowthExtent::LayersByNutrients},
    {"UptakeYr", GrwRestartedSum, GrowthExtent::Nutrients},
    {"YrWoodAllocNut", GrwRestartedSum, GrowthExtent::Nutrients},
    {"YrRootAllocNut", GrwRestartedSum, GrowthExtent::Nutrients},
    {"FolLitYr", GrwRestartedSum, GrowthExtent::Litter},
    {"WoodLitYr", GrwRestartedSum, GrowthExtent::Litter},
    {"RootLitYr", GrwRestartedSum, GrowthExtent::Litter},
    {"RootLitLayerYr", GrwRestartedSum, GrowthExtent::LayersByLitter},
};
static_assert(std::size(GrowthRead) == 49);

// ---- SITE.cal, SITE.bs
/// A layer line of SITE.bs.
inline constexpr Value BsLayerLine[] = {{"EBc", BsBaseSaturation}, {"bcSelectivity", BsSelectivity}};

// ---- mineraldata_140514.txt
/// Line 2: the number of comment lines.
inline constexpr Value MineralCommentLine[] = {{"the number of comment lines", MineralCommentLines}};
/// Record line 2: the pk of the four reactions.
inline constexpr Value MineralPkLine[] = {
    {"the pk of the H+ reaction", MineralRatePk},
    {"the pk of the water reaction", MineralRatePk},
    {"the pk of the CO2 reaction", MineralRatePk},
    {"the pk of the organic-acid reaction", MineralRatePk},
};
/// Record line 3: their temperature coefficients.
inline constexpr Value MineralTemperatureLine[] = {
    {"the temperature coefficient of the H+ reaction", MineralTemperatureCoefficient},
    {"the temperature coefficient of the water reaction", MineralTemperatureCoefficient},
    {"the temperature coefficient of the CO2 reaction", MineralTemperatureCoefficient},
    {"the temperature coefficient of the organic-acid reaction", MineralTemperatureCoefficient},
};
/// Record line 4: the nine reaction coefficients.
inline constexpr Value MineralCoefficientLine[] = {
    {"the H+ order", MineralReactionOrder},
    {"the Al brake exponent of the H+ reaction", MineralReactionOrder},
    {"the Bc brake exponent of the H+ reaction", MineralReactionOrder},
    {"the Al brake exponent of the water reaction", MineralReactionOrder},
    {"the Bc brake exponent of the water reaction", MineralReactionOrder},
    {"the CO2 order", MineralReactionOrder},
    {"the Al3+ limit", MineralConcentrationLimit},
    {"the organic-anion half saturation", MineralOrganicHalfSaturation},
    {"the Bc limit", MineralConcentrationLimit},
};
/// Record line 5: the stoichiometry.
inline constexpr Value MineralStoichiometryLine[] = {
    {"the Ca stoichiometry", MineralStoichiometry}, {"the Mg stoichiometry", MineralStoichiometry},
    {"the K stoichiometry", MineralStoichiometry},  {"the Na stoichiometry", MineralStoichiometry},
    {"the Al stoichiometry", MineralStoichiometry}, {"the Si stoichiometry", MineralStoichiometry},
    {"the PO4 stoichiometry", MineralStoichiometry},
};

// ---- data\common\VEG.veg
/// Line 1: the title's number, after the title word.
inline constexpr Value VegTitleLine[] = {{"the title's number", VegUnused}};
/// Line 3: photosynthesis.
inline constexpr Value VegPhotosynthesisValues[] = {
    {"MaxPhotoIntercept", VegPhotosynthesisLine}, {"MaxPhotoSlope", VegPhotosynthesisLine},
    {"LightHalfSat", VegLightHalfSaturation},     {"FolRespFrac", VegShare},
    {"FolRespQ10", VegRespirationQ10},            {"PhotoTMin", VegPhotosynthesisTemperature},
    {"PhotoTOpt", VegPhotosynthesisTemperature},  {"DailyPhotoFrac", VegShare},
};
/// Line 5: the canopy and the degree-day windows.
inline constexpr Value VegCanopyValues[] = {
    {"FolRetentionYrs", VegFoliageRetention}, {"LeafMassAreaTop", VegLeafMassPerArea},
    {"LeafMassAreaSlope", VegLeafMassPerAreaSlope}, {"FolStartGDD", VegDegreeDays},
    {"FolEndGDD", VegDegreeDays}, {"WoodStartGDD", VegDegreeDays},
    {"WoodEndGDD", VegDegreeDays}, {"the eighth value", VegUnused},
};
/// Line 7: light extinction and the foliage target.
inline constexpr Value VegLightValues[] = {
    {"LightExtinction", VegLightExtinction},
    {"FolMassIncreaseFrac", VegFoliageIncrease},
};
/// Line 9: carbon allocation and respiration.
inline constexpr Value VegCarbonValues[] = {
    {"CarbonFrac", VegCarbonShare},          {"RootAllocBase", VegRootAllocationBase},
    {"RootAllocPerFolC", VegNotNegative},    {"GrowthRespFrac", VegShare},
    {"WoodMaintRespFrac", VegShare},         {"RootMaintRespFrac", VegNotNegative},
    {"CReserveFrac", VegShare},              {"MinWoodBudRatio", VegNotNegative},
};
/// Line 11: water and uptake.
inline constexpr Value VegWaterValues[] = {
    {"VpdEffectCoef", VegNotNegative}, {"VpdEffectExp", VegVpdExponent}, {"WaterUseEff", VegWaterUseEfficiency},
    {"InterceptFrac", VegShare},       {"kBcAl", VegNotNegative},
};
/// Lines 13 to 23: the six nutrient vectors, each named as its parameter,
/// and their entries.
struct NutrientVector {
  std::string_view name;
  Entry entry;
};
inline constexpr NutrientVector VegNutrientVectors[] = {
    {"FolNutFrac", VegTissueContent},    {"WoodNutFrac", VegTissueContent}, {"MinFracRoot", VegTissueContent},
    {"NutRatioRange", VegNutrientRatioRange}, {"FolRetransFrac", VegShare}, {"RootRetransFrac", VegShare},
};
/// Line 25: turnover.
inline constexpr Value VegTurnoverValues[] = {
    {"WoodTurnoverRate", VegTurnoverRate}, {"RootTurnoverConst", VegRootTurnover},
    {"RootTurnoverLin", VegRootTurnover},  {"RootTurnoverQuad", VegRootTurnover},
};
/// Line 27: dead wood and the retention of organic N.
inline constexpr Value VegDeadWoodValues[] = {
    {"DeadWoodDecayRate", VegTurnoverRate}, {"DeadWoodRespFrac", VegShare},
    {"NRetainIntercept", VegNRetention},    {"NRetainSlope", VegNRetention},
};

// ---- data\common\sitefile.site
/// Line 2: foliage and wood.
inline constexpr Value StandTreeLine[] = {{"the foliage dry mass", StandDryMass}, {"the wood dry mass", StandDryMass}};
/// Line 6: the plant stores.
inline constexpr Value StandStoreLine[] = {
    {"the plant store of N", StandStore}, {"the plant store of Mg", StandStore}, {"the plant store of Ca", StandStore},
    {"the plant store of K", StandStore}, {"the plant carbon", StandStore},
};
/// Lines 8 and 10: bud and wood carbon.
inline constexpr Value StandBudLine[] = {{"the bud carbon", StandStore}};
inline constexpr Value StandWoodCarbonLine[] = {{"the wood carbon", StandStore}};
/// Line 12: the nutrient-status ratios.
inline constexpr Value StandRatioLine[] = {
    {"the nutrient-status ratio of N", StandNutrientRatio}, {"the nutrient-status ratio of Mg", StandNutrientRatio},
    {"the nutrient-status ratio of Ca", StandNutrientRatio}, {"the nutrient-status ratio of K", StandNutrientRatio},
};
/// Line 14: the dead wood.
inline constexpr Value StandDeadWoodLine[] = {{"the dead-wood dry mass", StandDryMass}};
/// Line 22: snow, water stress and the mean annual temperature.
inline constexpr Value StandClimateLine[] = {
    {"the snow", StandSnow},
    {"the water-stress factor", StandWaterStress},
    {"the mean annual temperature", StandMeanAnnualTemperature},
};

// ---- nutrients.txt
/// Lines 2 to 5: a nutrient's molar mass and charge, after its name.
inline constexpr Value NutrientRecord[] = {{"the molar mass", NutrientMolarMass}, {"the charge", NutrientCharge}};

// ---- the plant-group file
/// Line 2: the number of groups.
inline constexpr Value GroupCountLine[] = {{"the number of plant groups", GroupCount}};
/// A group's items 2 to 9, after its name; items 11, 14 and 16 follow
/// letters, each a layout of its own.
inline constexpr Value GroupFirstNumbers[] = {
    {"the cover-delay class", GroupClassFromOne}, {"item 3", GroupUnused},
    {"the root-depth class", GroupClassFromOne},  {"the shade class", GroupClassFromZero},
    {"item 6", GroupUnused},                      {"the lowest temperature", GroupTemperature},
    {"the highest temperature", GroupTemperature}, {"the light class", GroupClassFromZero},
};
inline constexpr Value GroupWaterClass[] = {{"the water class", GroupClassFromZero}};
inline constexpr Value GroupNitrogenClass[] = {{"the nitrogen class", GroupClassFromZero}};
inline constexpr Value GroupPhClass[] = {{"the pH class", GroupClassFromZero}};

// ---- morvat\ decomposition tables
/// decc.txt, lines 3 to 6: a pool's label and its 12 values.
inline constexpr Value DecompPoolLine[] = {
    {"the pool label", DecompPoolLabel},
    {"the rate constant", DecompRateConstant},
    {"the activation energy", DecompActivationEnergy},
    {"the reference temperature", DecompReferenceTemperature},
    {"the moisture coefficient", DecompFactor},
    {"the moisture exponent", DecompFactor},
    {"the acidity coefficient", DecompFactor},
    {"the acidity exponent", DecompFactor},
    {"value 8", DecompUnused},
    {"the share passed to the cell pool", DecompShare},
    {"the share passed to the lign pool", DecompShare},
    {"the share passed to the recal pool", DecompShare},
    {"value 12", DecompUnused},
};
/// decc.txt, line 8.
inline constexpr Value DecompDocLine[] = {{"the rate of dissolved carbon into the recal pool", DecompDocRate}};
/// decn.txt, decbc.txt and deck.txt after their three title lines.
inline constexpr Value DecompNitrogenLine[] = {
    {"value 1 of decn.txt", DecompUnused},
    {"value 2 of decn.txt", DecompUnused},
    {"value 3 of decn.txt", DecompUnused},
};
inline constexpr Value DecompBaseCationLine[] = {{"the base-cation retention", DecompShare}};
inline constexpr Value DecompPotassiumLine[] = {{"the value of deck.txt", DecompUnused}};
/// A litter class of a litter-class table: its shares of the four pools,
/// after its label.
inline constexpr Value DecompLitterClassLine[] = {
    {"the easy share", DecompShare}, {"the cell share", DecompShare},
    {"the lign share", DecompShare}, {"the recal share", DecompShare},
};


/// Has `b` a bound at all? An entry without one declares values that may
/// take any number, with the reason in `why`.
bool bounded(const Bound& b);

/// The bound as the documentation states it: "0 to 1", "not below 0",
/// "0 to 1, or -1 or 99", the order, or "no bound".
std::string stated(const Bound& b);

/// The row of the documentation's table of entries that states `b`:
/// "| place | values | unit | bound | why |".
std::string row(const Bound& b);

/// Does `value` lie within the bounds of `b` or is it one of its codes?
bool holds(const Bound& b, double value);

/// What a value must be, as the stop gives it after the value: the kind and
/// the bound with its unit, then the hint of the side that `value` passed
/// ("a share lies from 0 to 1 (30 % is 0.30)").
std::string rule(const Bound& b, double value);

/// Refuse value `index` (from 0) of the last read of `unit`, `value` as read,
/// unless it holds the bound of `entry`: "Error in file F, line N:" and
/// "W is V: R", with W = `what` ("the root distribution of layer 1"), V the
/// value as written and R its `rule`, then the fatal stop.
void require(FIO::Runtime& rt, int unit, Entry entry, std::string_view what, std::size_t index, double value);

/// A value of a read for `requireOrder`: its name, its index in the read
/// (from 0) and its value as read.
struct ReadValue {
  std::string_view what;
  std::size_t index;
  double value;
};

/// Refuse the values of the last read of `unit` unless each is not above the
/// next (equal values hold), the order of `entry`: at the first that lies
/// above the next, "W is V, above W2 V2:" and "R", both values as written, R
/// the kind, the order and the hint of the entry ("in a record Tmin <= Tave
/// <= Tmax (columns in another order?)").
void requireOrder(FIO::Runtime& rt, int unit, Entry entry, std::span<const ReadValue> values);

/// The values of the last read of `unit` through their layout: `values` as
/// read, value k being value `from` + k of the read (from 0; `from` skips
/// texts before them), `layout` their entries in the same order. An empty
/// cell among them stops the run (INPUTCHECK::refuseEmptyValue), but where
/// the last values' entries take one (`emptyCell`), then the
/// first value beyond its entry's bound, named "W" + `of` ("the thickness of
/// layer 4"); then the values are declared (FIO::declareNumbers).
void check(FIO::Runtime& rt, int unit, std::span<const Value> layout, std::span<const double> values,
           std::string_view of = {}, std::size_t from = 0);

/// The name in a stop of value k of a list.
using NameOf = std::function<std::string(std::size_t k)>;

/// The same for a list of values of one entry whose length the site gives
/// (the mineral contents of a layer, the fine roots of each layer): value k
/// is named `nameOf(k)`.
void checkList(FIO::Runtime& rt, int unit, Entry entry, std::span<const double> values, const NameOf& nameOf,
               std::size_t from = 0);

/// Declare the `n` numbers of the last reads of `unit` that a reader passes
/// over without using them (the first of two readings of a table, rows
/// before the run's years): no entry is needed for a value never used.
void passOver(FIO::Runtime& rt, int unit, std::size_t n);

/// The layer number that a layer's block or line of a file begins with,
/// value `index` (from 0) of the last read of `unit`, is its place from the
/// top: another number stops the run at its line, naming both ("the layer
/// number is 3, in the place of layer 2:" and `rule`), so that blocks or
/// lines in another order are never read into the wrong layers. The number
/// is declared.
void requireLayerNumber(FIO::Runtime& rt, int unit, std::size_t index, double number, int layer,
                        std::string_view rule);

}  // namespace INPUTBOUNDS
