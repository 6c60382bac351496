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

  // ---- SITE.soil: read 3, a layer line (read b, the 16 values) and its
  // mineral contents (read c)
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

  // ---- SITE.depN: a deposition row
  Deposition,

  // ---- SITE.climN: a climate record
  ClimateTemperatureOrder,

  // ---- SITE.sceN: a harvest row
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

  // ---- data\common\VEG.veg (vegetation parameters)

  // ---- data\common\sitefile.site (initial stand)

  // ---- nutrients.txt

  // ---- the plant-group file

  // ---- morvat\ decomposition tables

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

    // ---- SITE.soil
    {.entry = SoilThickness, .place = "b 1", .values = "layer thickness", .file = "SITE.soil", .kind = "a layer thickness",
     .unit = "m", .least = 0.0, .most = 100.0, .above = "(mm? 300 mm is 0.30 m)",
     .why = "no soil layer is 100 m thick"},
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

    // ---- SITE.depN
    {.entry = Deposition, .place = "2 to 9", .values = "the eight depositions", .file = "SITE.depN", .kind = "a deposition",
     .unit = "meq/m2/yr", .least = 0.0, .why = "a deposition is not negative"},

    // ---- SITE.climN
    {.entry = ClimateTemperatureOrder, .place = "3 to 5", .values = "mean, lowest and highest temperature", .file = "SITE.climN",
     .kind = "in a record", .unit = "deg C", .order = "Tmin <= Tave <= Tmax",
     .above = "(columns in another order?)", .why = "a mean lies between the lowest and the highest"},

    // ---- SITE.sceN
    {.entry = HarvestIntensity, .place = "2", .values = "intensity", .file = "SITE.sceN", .kind = "a harvest intensity",
     .unit = NoUnit, .least = 0.0, .most = 1.0, .codes = HarvestCodes, .above = hint::Percent,
     .why = "a share of the stand; -1 and 99 are codes"},
    {.entry = HarvestShare, .place = "3 to 5", .values = "shares of wood and foliage taken off, soil loss", .file = "SITE.sceN",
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

    // ---- data\common\VEG.veg

    // ---- data\common\sitefile.site

    // ---- nutrients.txt

    // ---- the plant-group file

    // ---- morvat\ decomposition tables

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

// ---- SITE.soil
/// Read b: the 16 values of a layer line.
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

// ---- SITE.depN

// ---- SITE.climN

// ---- SITE.sceN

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

// ---- data\common\VEG.veg

// ---- data\common\sitefile.site

// ---- nutrients.txt

// ---- the plant-group file

// ---- morvat\ decomposition tables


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
/// cell among them stops the run (INPUTCHECK::refuseEmptyValue), then the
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
