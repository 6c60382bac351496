// The bounds of the input values: a value beyond its bound is one that no
// site, soil or climate can have in the unit its file asks for, most often a
// value written in another unit (a share in percent, a concentration in
// ueq/l, the logarithm of a constant for the constant itself). A merely
// unusual value lies within its bound and runs.
//
// Every bound stands once in `Table`: the values it holds for, their file and
// unit, the bound, a hint at the likely unit of a value beyond it, and why no
// site passes it. The readers check a value against its entry right after
// the read that took it (`require`, `requireOrder`), so the stop comes before
// the first month and names the file, the line and the value as written,
// through INPUTCHECK. docs/input-files.md states every entry beside its
// values, as `stated` gives its bound; a test holds the two together.
#pragma once

#include <array>
#include <cstddef>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "FIO.h"

namespace INPUTBOUNDS {

/// The entries of the table, one per kind of value and file.
enum Entry : std::size_t {
  // SITE.soil: a layer line (the 16 values) and its mineral contents. The
  // layer's water content, CO2, DOC, aluminium solubility and exchange
  // capacity have no bound here: SITE_soil.init gives them anew, and the run
  // never uses the site file's.
  SoilThickness,
  SoilBulkDensity,
  SoilSurfaceArea,
  SoilMineralContent,
  // SITE.hyd: a layer record
  HydWaterContent,
  HydRootDistribution,
  // SITE_soil.init: the 82 values of a layer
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
  // SITE.sceN: a harvest row
  HarvestIntensity,
  HarvestShare,
  // SITE.climN: a climate record
  ClimateTemperatureOrder,
  // SITE.depN: a deposition row
  Deposition,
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
  std::string_view why{};        ///< why no site passes the bound, in a few words
};

/// Hints that several entries give.
namespace hint {
constexpr std::string_view Percent = "(30 % is 0.30)";  ///< a share written in percent
constexpr std::string_view CationExchangeCapacity = "(cmol/kg? 9 cmol/kg is 9e-5 keq/kg)";  ///< 1 cmol/kg is 1e-5 keq/kg
}  // namespace hint

/// The table, in the order of `Entry`.
inline constexpr std::array<Bound, Entries> Table = {{
    // SITE.soil
    {.entry = SoilThickness, .values = "1: layer thickness", .file = "SITE.soil", .kind = "a layer thickness",
     .unit = "m", .least = 0.0, .most = 100.0, .above = "(mm? 300 mm is 0.30 m)",
     .why = "no soil layer is 100 m thick"},
    {.entry = SoilBulkDensity, .values = "3: bulk density", .file = "SITE.soil", .kind = "a bulk density",
     .unit = "kg/m3", .least = 3.0, .below = "(g/cm3? 1.2 g/cm3 is 1200 kg/m3)",
     .why = "even fresh moss weighs about 10 kg/m3"},
    {.entry = SoilSurfaceArea, .values = "4: mineral surface area", .file = "SITE.soil",
     .kind = "a surface area", .unit = "m2/m3", .least = 0.0, .why = "an area is not negative"},
    {.entry = SoilMineralContent, .values = "mineral contents", .file = "SITE.soil", .kind = "a mineral content",
     .unit = "%", .least = 0.0, .most = 100.0, .above = "(g/kg? 100 g/kg is 10 %)",
     .why = "a content is a part of the whole soil"},
    // SITE.hyd
    {.entry = HydWaterContent, .values = "field capacity, wilting point, uptake limit, largest content",
     .file = "SITE.hyd", .kind = "a water content", .unit = "m3/m3", .least = 0.0, .most = 1.0,
     .above = hint::Percent, .why = "water fills at most the whole soil volume"},
    {.entry = HydRootDistribution, .values = "root distribution", .file = "SITE.hyd", .kind = "a share",
     .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "a share of the new roots"},
    // SITE_soil.init
    {.entry = InitExchangeCapacity, .values = "1: cation exchange capacity", .file = "SITE_soil.init",
     .kind = "a CEC", .unit = "keq/kg", .least = 0.0, .most = 0.01,
     .above = hint::CationExchangeCapacity, .why = "humus, the highest, holds about 0.003"},
    {.entry = InitSoilTemperature, .values = "10: soil temperature", .file = "SITE_soil.init",
     .kind = "a soil temperature", .unit = "deg C", .least = -90.0, .most = 60.0,
     .below = "(a missing-value code?)", .above = "(K? 283.15 K is 10 deg C)",
     .why = "no soil on earth is colder or warmer"},
    {.entry = InitDOC, .values = "11: DOC", .file = "SITE_soil.init", .kind = "a DOC", .unit = "mg/l",
     .least = 0.0, .why = "a concentration is not negative"},
    {.entry = InitCO2, .values = "12: CO2 partial pressure", .file = "SITE_soil.init",
     .kind = "a pCO2", .unit = "atm", .least = 0.0, .most = 1.0,
     .above = "(5 times the air's, or 2000 ppm, is 0.002 atm)",
     .why = "1 atm is the whole soil air"},
    {.entry = InitAlSolubility, .values = "13: aluminium solubility, K itself", .file = "SITE_soil.init",
     .kind = "an Al solubility", .unit = NoUnit, .least = 1e3,
     .below = "(the constant, not its log10: 8.0 is 1e8)", .why = "soils lie near 1e7 to 1e11"},
    {.entry = InitWaterContent, .values = "15, 70: water contents", .file = "SITE_soil.init",
     .kind = "a water content", .unit = "m3/m3", .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "water fills at most the whole soil volume"},
    {.entry = InitConcentration,
     .values = "21 to 24, 34 to 38, 55, 57 to 60: Mg, Ca, K, NH4, SO4, Cl, NO3, Bc, Na, H+, the Al species, "
               "total Al",
     .file = "SITE_soil.init", .kind = "a concentration", .unit = "mol/l", .least = 0.0, .most = 1.0,
     .above = "(ueq/l or mg/l? 1 umol/l is 1e-6)", .why = "no soil water holds 1 mol/l of an ion"},
    {.entry = InitANC, .values = "39: ANC", .file = "SITE_soil.init", .kind = "an ANC", .unit = "eq/l",
     .least = -1.0, .most = 1.0, .below = "(ueq/l? 15 ueq/l is 1.5e-5 eq/l)",
     .above = "(ueq/l? 15 ueq/l is 1.5e-5 eq/l)", .why = "no soil water holds 1 eq/l of acid or base"},
    {.entry = InitOrganicAnion, .values = "63: organic anion", .file = "SITE_soil.init",
     .kind = "an organic anion", .unit = "eq/l", .least = 0.0, .most = 1.0,
     .above = "(ueq/l? 100 ueq/l is 1e-4 eq/l)", .why = "no soil water holds 1 eq/l of organic anions"},
    {.entry = InitExchangeableFraction, .values = "41 to 45: exchangeable Ca, Mg, K, H and Al fractions",
     .file = "SITE_soil.init", .kind = "an exchangeable fraction", .unit = NoUnit, .least = 0.0, .most = 1.0,
     .above = hint::Percent, .why = "a share of the exchange capacity"},
    // SITE.sceN
    {.entry = HarvestIntensity, .values = "intensity", .file = "SITE.sceN", .kind = "a harvest intensity",
     .unit = NoUnit, .least = 0.0, .most = 1.0, .codes = HarvestCodes, .above = hint::Percent,
     .why = "a share of the stand; -1 and 99 are codes"},
    {.entry = HarvestShare, .values = "shares of wood and foliage taken off, soil loss", .file = "SITE.sceN",
     .kind = "a share", .unit = NoUnit, .least = 0.0, .most = 1.0, .above = hint::Percent,
     .why = "shares of what is harvested"},
    // SITE.climN
    {.entry = ClimateTemperatureOrder, .values = "lowest, mean and highest temperature", .file = "SITE.climN",
     .kind = "in a record", .unit = "deg C", .order = "Tmin <= Tave <= Tmax",
     .above = "(columns in another order?)", .why = "a mean lies between the lowest and the highest"},
    // SITE.depN
    {.entry = Deposition, .values = "the eight depositions", .file = "SITE.depN", .kind = "a deposition",
     .unit = "meq/m2/yr", .least = 0.0, .why = "a deposition is not negative"},
}};

static_assert([] {
  for (std::size_t e = 0; e < Entries; ++e)
    if (Table[e].entry != e) return false;
  return true;
}(), "the table stands in the order of Entry");

/// The bound as the documentation states it: "0 to 1", "not below 0",
/// "0 to 1, or -1 or 99", or the order.
std::string stated(const Bound& b);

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

}  // namespace INPUTBOUNDS
