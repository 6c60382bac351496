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
  HydWaterContent,
  HydRootDistribution,

  // ---- SITE_soil.init: the 82 values of a layer
  InitExchangeCapacity,
  InitSoilTemperature,
  InitDOC,
  InitCO2,
  InitAlSolubility,
  InitWaterContent,
  InitConcentration,
  InitANC,
  InitOrganicAnion,
  InitExchangeableFraction,

  // ---- SITE_veg.init, SITE_som.init, SITE_grw.init

  // ---- SITE.cal, SITE.bs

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
     .kind = "an atmospheric CO2", .unit = "ppm", .why = "the series puts 370 in its place"},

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
    {.entry = HydWaterContent, .place = "layer lines, 2 to 5", .values = "field capacity, wilting point, uptake limit, largest content",
     .file = "SITE.hyd", .kind = "a water content", .unit = "m3/m3", .least = 0.0, .most = 1.0,
     .above = hint::Percent, .why = "water fills at most the whole soil volume"},
    {.entry = HydRootDistribution, .place = "layer lines, 6", .values = "root distribution", .file = "SITE.hyd", .kind = "a share",
     .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "a share of the new roots"},

    // ---- SITE_soil.init
    {.entry = InitExchangeCapacity, .place = "1", .values = "cation exchange capacity", .file = "SITE_soil.init",
     .kind = "a CEC", .unit = "keq/kg", .least = 0.0, .most = 0.01,
     .above = hint::CationExchangeCapacity, .why = "humus, the highest, holds about 0.003"},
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
    {.entry = InitWaterContent, .place = "15, 70", .values = "water contents", .file = "SITE_soil.init",
     .kind = "a water content", .unit = "m3/m3", .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "water fills at most the whole soil volume"},
    {.entry = InitConcentration,
     .place = "21 to 24, 34 to 38, 55, 57 to 60",
     .values = "Mg, Ca, K, NH4, SO4, Cl, NO3, Bc, Na, H+, the Al species, total Al",
     .file = "SITE_soil.init", .kind = "a concentration", .unit = "mol/l", .least = 0.0, .most = 1.0,
     .above = "(ueq/l or mg/l? 1 umol/l is 1e-6)", .why = "no soil water holds 1 mol/l of an ion"},
    {.entry = InitANC, .place = "39", .values = "ANC", .file = "SITE_soil.init", .kind = "an ANC", .unit = "eq/l",
     .least = -1.0, .most = 1.0, .below = "(ueq/l? 15 ueq/l is 1.5e-5 eq/l)",
     .above = "(ueq/l? 15 ueq/l is 1.5e-5 eq/l)", .why = "no soil water holds 1 eq/l of acid or base"},
    {.entry = InitOrganicAnion, .place = "63", .values = "organic anion", .file = "SITE_soil.init",
     .kind = "an organic anion", .unit = "eq/l", .least = 0.0, .most = 1.0,
     .above = "(ueq/l? 100 ueq/l is 1e-4 eq/l)", .why = "no soil water holds 1 eq/l of organic anions"},
    {.entry = InitExchangeableFraction, .place = "41 to 45", .values = "exchangeable Ca, Mg, K, H and Al fractions",
     .file = "SITE_soil.init", .kind = "an exchangeable fraction", .unit = NoUnit, .least = 0.0, .most = 1.0,
     .above = hint::Percent, .why = "a share of the exchange capacity"},

    // ---- SITE_veg.init, SITE_som.init, SITE_grw.init

    // ---- SITE.cal, SITE.bs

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

// ---- SITE_soil.init

// ---- SITE_veg.init, SITE_som.init, SITE_grw.init

// ---- SITE.cal, SITE.bs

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
