#include "BIODIVERSITY.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>

#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"
#include "MYOPENFILE.h"
#include "SINGLE.h"
#include "STOP.h"

namespace BIODIVERSITY {

namespace {

using namespace PlantClassTables;

constexpr double MolarMassN = sp(14.01f);    ///< g/mol
constexpr double MinCover = sp(0.001f);      ///< covers below it are cut off after the first normalisation, share
constexpr double ShadeBase = sp(0.0273f);    ///< shade factor of the shade value 0, none
constexpr std::size_t NameLength = 40;       ///< characters of a group's name
constexpr std::size_t LetterLength = 3;      ///< characters of a tolerance letter
constexpr int PhLetters = 3;                 ///< the pH items know the letters "I" to "III" only
constexpr int Letters = 5;                   ///< the other items know "I" to "V"

// ---------------------------------------------------------------------------
// Classes and tolerance letters of the plant-group file.

/// Integer part of a class number, truncated toward zero: 0 for every class
/// below 1 and n + 1 for every class above the n entries of its table.
int classIndex(double x, int n) {
  if (!(x >= 1.0)) return 0;
  if (x >= n + 1.0) return n + 1;
  return static_cast<int>(x);
}

/// Table entry of class i (from 1).
double at(std::span<const float> T, int i) { return static_cast<double>(T[static_cast<std::size_t>(i - 1)]); }

/// Optimum of a single-precision class x in table T: interpolated between the
/// class's entry and the next by the fraction, the last entry at the last
/// class whatever the fraction, 0 below class 1.
float optimum(float x, std::span<const float> T) {
  const int n = static_cast<int>(T.size());
  const int i = classIndex(x, n);
  if (i < 1) return 0.0f;
  if (i >= n) return T[T.size() - 1];
  const double f = std::fmod(x, 1.0f);
  return static_cast<float>((1.0 - f) * at(T, i) + f * at(T, i + 1));
}

/// Tolerance number of a letter text: 1 for "I" up to 5 for "V", 0 otherwise
/// (upper case only; the text has no trailing blanks).
int tolerance(const std::string& letter) {
  static constexpr std::array<const char*, 5> Numerals{"I", "II", "III", "IV", "V"};
  for (std::size_t m = 0; m < Numerals.size(); ++m)
    if (letter == Numerals[m]) return static_cast<int>(m) + 1;
  return 0;
}

/// Width below the optimum `opt` of class i with tolerance m (letters up to mMax).
float lowWidth(int i, float opt, int m, std::span<const float> Opt, std::span<const float> Low, int mMax) {
  if (i < 1 || m < 1 || m > mMax) return 0.0f;
  const double low = m == 1 ? at(Low, i) : std::min(at(Low, i), at(Opt, std::max(i - m + 1, 1)));
  return static_cast<float>((opt - low) * 0.5);
}

/// Width above the optimum `opt` of class i with tolerance m (letters up to mMax).
float highWidth(int i, float opt, int m, std::span<const float> Opt, std::span<const float> High, int mMax) {
  if (i < 1 || m < 1 || m > mMax) return 0.0f;
  const int n = static_cast<int>(Opt.size());
  const double high = m == 1 ? at(High, i) : std::max(at(High, i), at(Opt, std::min(i + m - 1, n)));
  return static_cast<float>((high - opt) * 0.5);
}

/// Width of the light response of class i with tolerance m: the farther of the
/// neighbouring optima k classes away, a quarter of it for "I", half for "II" to "V".
float lightWidth(int i, float opt, int m) {
  if (i < 1 || m < 1) return 0.0f;
  const int k = m == 1 ? 1 : m - 1;
  const double a = at(LightOptTable, std::max(i - k, 1));
  const double b = at(LightOptTable, std::min(i + k, static_cast<int>(LightOptTable.size())));
  const double d = std::max(opt - a, b - opt);
  return static_cast<float>(d * (m == 1 ? 0.25 : 0.5));
}

/// The 18 items of one plant group's record, as read.
struct GroupRecord {
  std::string name;                       ///< item 1
  double coverDelayClass = 0.0;           ///< item 2
  double unusedClass = 0.0;               ///< item 3, not used
  double rootDepthClass = 0.0;            ///< item 4
  float shadeClass = 0.0f;                ///< item 5
  double unusedNumber = 0.0;              ///< item 6, not used
  double tempLow = 0.0, tempHigh = 0.0;   ///< items 7, 8, deg C
  float lightClass = 0.0f;                ///< item 9
  std::string lightLetter;                ///< item 10
  float waterClass = 0.0f;                ///< item 11
  std::string waterLowLetter, waterHighLetter;  ///< items 12, 13
  float nClass = 0.0f;                    ///< item 14
  std::string nHighLetter;                ///< item 15
  float phClass = 0.0f;                   ///< item 16
  std::string phLowLetter, phHighLetter;  ///< items 17, 18
};

/// One group's record.
void readGroup(FIO::Runtime& rt, int unit, GroupRecord& r) {
  FIO::READ(rt, unit, FIO::TXT(r.name, NameLength), r.coverDelayClass, r.unusedClass, r.rootDepthClass, r.shadeClass,
            r.unusedNumber, r.tempLow, r.tempHigh, r.lightClass, FIO::TXT(r.lightLetter, LetterLength), r.waterClass,
            FIO::TXT(r.waterLowLetter, LetterLength), FIO::TXT(r.waterHighLetter, LetterLength), r.nClass,
            FIO::TXT(r.nHighLetter, LetterLength), r.phClass, FIO::TXT(r.phLowLetter, LetterLength),
            FIO::TXT(r.phHighLetter, LetterLength));
}

/// Where a group's record stands, for messages.
struct RecordPlace {
  const std::string& file;
  std::size_t line;  ///< 1-based line the record begins in
};

/// Stop when class x of `what` lies outside the classes 1 to n of its table
/// (below 1 only when `belowAllowed` is false).
void checkClass(FIO::Runtime& rt, const RecordPlace& place, const GroupRecord& r, const char* what, double x, int n,
                bool belowAllowed) {
  const int i = classIndex(x, n);
  if (i <= n && (i >= 1 || belowAllowed)) return;
  FIO::say(rt, {std::string("Class outside its table in the plant-group file ").append(FIO::rtrim(place.file))});
  FIO::say(rt, {std::string("line ")
                    .append(std::to_string(place.line))
                    .append(", group ")
                    .append(r.name)
                    .append(": ")
                    .append(what)
                    .append(" ")
                    .append(FIO::trim(FIO::fieldG(x, 15, 7)))
                    .append(" is not in 1 to ")
                    .append(std::to_string(n))});
  EXITPROGRAM(rt);
}

/// Item of the record (from 0, the name first) at which each layout of the
/// record's numbers begins.
constexpr std::size_t FirstNumbersAt = 1, WaterClassAt = 10, NitrogenClassAt = 13, PhClassAt = 15;
constexpr std::size_t RecordItems = 18;  ///< the name, 11 numbers, 6 letters

/// The record read last from `unit`, of group `r.name`: no empty cell among
/// its 18 items, every class within its table, then the numbers through
/// their layouts (INPUTBOUNDS), the temperature window in order.
void checkGroup(FIO::Runtime& rt, int unit, const RecordPlace& place, const GroupRecord& r) {
  INPUTCHECK::refuseEmptyValue(rt, unit, RecordItems);
  checkClass(rt, place, r, "cover-delay class", r.coverDelayClass, 4, false);
  checkClass(rt, place, r, "root-depth class", r.rootDepthClass, 4, false);
  checkClass(rt, place, r, "shade class", r.shadeClass, 6, true);
  checkClass(rt, place, r, "light class", r.lightClass, 5, true);
  checkClass(rt, place, r, "water class", r.waterClass, 5, true);
  checkClass(rt, place, r, "nitrogen class", r.nClass, 5, true);
  checkClass(rt, place, r, "pH class", r.phClass, 4, true);
  using namespace INPUTBOUNDS;
  const std::string of = " of group " + r.name;
  check(rt, unit, GroupFirstNumbers,
        std::array<double, 8>{r.coverDelayClass, r.unusedClass, r.rootDepthClass, r.shadeClass, r.unusedNumber,
                              r.tempLow, r.tempHigh, r.lightClass},
        of, FirstNumbersAt);
  check(rt, unit, GroupWaterClass, std::array<double, 1>{r.waterClass}, of, WaterClassAt);
  check(rt, unit, GroupNitrogenClass, std::array<double, 1>{r.nClass}, of, NitrogenClassAt);
  check(rt, unit, GroupPhClass, std::array<double, 1>{r.phClass}, of, PhClassAt);
  const std::string low = "the lowest temperature" + of;
  const ReadValue window[] = {{low, FirstNumbersAt + 5, r.tempLow},
                              {"the highest temperature", FirstNumbersAt + 6, r.tempHigh}};
  requireOrder(rt, unit, GroupTemperatureOrder, window);
}

/// The plant group of a record: optima and widths from the classes and letters.
PlantGroup makeGroup(const GroupRecord& r) {
  PlantGroup p;
  p.name = r.name;
  p.coverDelay = CoverDelayTable[static_cast<std::size_t>(classIndex(r.coverDelayClass, 4) - 1)];
  p.rootDepth = RootDepthTable[static_cast<std::size_t>(classIndex(r.rootDepthClass, 4) - 1)];
  p.shadeValue = optimum(r.shadeClass, ShadeTable);
  p.tempLow = static_cast<float>(r.tempLow);
  p.tempHigh = static_cast<float>(r.tempHigh);

  const int light = classIndex(r.lightClass, 5);
  p.lightOpt = optimum(r.lightClass, LightOptTable);
  p.lightWidth = lightWidth(light, p.lightOpt, tolerance(r.lightLetter));

  const int water = classIndex(r.waterClass, 5);
  p.waterOpt = optimum(r.waterClass, WaterOptTable);
  p.waterLowWidth = lowWidth(water, p.waterOpt, tolerance(r.waterLowLetter), WaterOptTable, WaterLowTable, Letters);
  p.waterHighWidth =
      highWidth(water, p.waterOpt, tolerance(r.waterHighLetter), WaterOptTable, WaterHighTable, Letters);

  const int n = classIndex(r.nClass, 5);
  p.nOpt = optimum(r.nClass, NOptTable);
  p.nLowWidth = n < 1 ? 0.0f : static_cast<float>((p.nOpt - at(NLowTable, n)) * 0.5);
  p.nHighWidth = highWidth(n, p.nOpt, tolerance(r.nHighLetter), NOptTable, NHighTable, Letters);

  const int ph = classIndex(r.phClass, 4);
  p.phOpt = optimum(r.phClass, PhOptTable);
  p.phLowWidth = lowWidth(ph, p.phOpt, tolerance(r.phLowLetter), PhOptTable, PhLowTable, PhLetters);
  p.phHighWidth = highWidth(ph, p.phOpt, tolerance(r.phHighLetter), PhOptTable, PhHighTable, PhLetters);
  return p;
}

// ---------------------------------------------------------------------------
// Root zone and responses.

/// Root-zone values of a group.
struct RootZone {
  double n = 0.0;      ///< nitrate nitrogen, mg N/l
  double ph = 0.0;     ///< pH
  double water = 0.0;  ///< relative water, 0 at the wilting point, 1 at the largest content
};

/// A layer's relative water; false when the layer has no thickness or no
/// range between its wilting and largest water.
bool relativeWater(const SoilLayer& l, double& r) {
  if (!(l.thickness > 0.0) || l.maxWater == l.wiltWater) return false;
  r = (l.meanMoistureYr - l.wiltWater / l.thickness) / (l.maxWater / l.thickness - l.wiltWater / l.thickness);
  return true;
}

/// Layer 1 alone, without weights.
RootZone topLayer(const SoilLayer& l) {
  RootZone z;
  z.n = l.meanNO3Yr * 1000.0 * MolarMassN;
  z.ph = -std::log10(l.H);
  if (!relativeWater(l, z.water)) z.water = 0.0;
  return z;
}

/// Root-zone values over the layers whose top lies above the root depth:
/// nitrate and H+ weighted by the yearly mean moisture (plain means when the
/// moisture adds up to 0), relative water weighted by thickness.
RootZone rootZone(const PlantGroup& p, std::span<const SoilLayer> layers) {
  if (p.rootDepth == 0.0f) return topLayer(layers[0]);
  double no3 = 0.0, h = 0.0, moisture = 0.0, no3Plain = 0.0, hPlain = 0.0, water = 0.0, thickness = 0.0;
  std::size_t count = 0;
  for (const SoilLayer& l : layers) {
    if (!(l.midDepth - l.thickness * 0.5 < p.rootDepth)) break;
    ++count;
    no3 += l.meanNO3Yr * 1000.0 * MolarMassN * l.meanMoistureYr;
    h += l.H * l.meanMoistureYr;
    moisture += l.meanMoistureYr;
    no3Plain += l.meanNO3Yr * 1000.0 * MolarMassN;
    hPlain += l.H;
    double r = 0.0;
    if (relativeWater(l, r)) {
      water += l.thickness * r;
      thickness += l.thickness;
    }
  }
  if (count == 0) return topLayer(layers[0]);
  RootZone z;
  const bool weighted = moisture > 0.0;
  z.n = weighted ? no3 / moisture : no3Plain / static_cast<double>(count);
  z.ph = -std::log10(weighted ? h / moisture : hPlain / static_cast<double>(count));
  z.water = thickness > 0.0 ? water / thickness : 0.0;
  return z;
}

/// Bell-shaped response to x around opt, with the width on x's side of the
/// optimum; a width of 0 gives 1 at the optimum and 0 elsewhere, a value that
/// is not finite gives 0.
double response(double x, double opt, double lowWidth, double highWidth) {
  if (!std::isfinite(x)) return 0.0;
  const double w = x >= opt ? highWidth : lowWidth;
  if (w == 0.0) return x == opt ? 1.0 : 0.0;
  return std::exp(-(x - opt) * (x - opt) / (2.0 * w * w));
}

}  // namespace

// ---------------------------------------------------------------------------

void INITGRNDVEG(FIO::Runtime& rt, const std::string& groundVegFile, std::vector<PlantGroup>& plants, int& nPlants,
                 std::vector<double>& cover, double latitude, int& regionClass) {
  int unit = -1;
  MYOPENFILE::OPENFILE(rt, unit, groundVegFile, "old", "read");
  FIO::READ(rt, unit);
  FIO::READ(rt, unit, nPlants);
  INPUTBOUNDS::check(rt, unit, INPUTBOUNDS::GroupCountLine, std::array{static_cast<double>(nPlants)});
  FIO::READ(rt, unit);
  FIO::READ(rt, unit);
  nPlants = std::max(nPlants, 0);
  // The lists grow record by record, so a count larger than the file ends
  // at the file's end and never sizes an allocation.
  plants.clear();
  cover.clear();
  GroupRecord r;  // items a slash leaves out keep the values of the record before
  for (int k = 0; k < nPlants; ++k) {
    const RecordPlace place{groundVegFile, rt.units.at(unit).line + 1};
    readGroup(rt, unit, r);
    checkGroup(rt, unit, place, r);
    plants.push_back(makeGroup(r));
  }
  cover.assign(plants.size(), 0.0);
  FIO::close(rt, unit);
  regionClass = latitude > 61.0 ? 1 : (latitude > 57.0 ? 2 : 3);
}

double VEGRESP(const GrowthState& growth, const PlantGroup& plant, double n, double ph, double water,
               [[maybe_unused]] int regionClass, std::array<double, NRESP>& responses) {
  const double light = growth.TopLightYr > 0.0 ? growth.BottomLightYr / growth.TopLightYr : 0.0;
  const double T = growth.MeanAnnualTemp;
  const double temp = (plant.tempLow < T && T <= plant.tempHigh) ? 1.0 : 0.0;
  responses = {response(n, plant.nOpt, plant.nLowWidth, plant.nHighWidth),
               response(ph, plant.phOpt, plant.phLowWidth, plant.phHighWidth),
               temp,
               response(water, plant.waterOpt, plant.waterLowWidth, plant.waterHighWidth),
               1.0,
               response(light, plant.lightOpt, plant.lightWidth, plant.lightWidth),
               ShadeBase * std::exp(3.0 * plant.shadeValue)};
  double strength = responses[0];
  for (std::size_t k = 1; k < NRESP; ++k) strength *= responses[k];
  return strength;
}

void GRNDVEGCOMP(State& st, const GrowthState& growth, std::vector<std::array<double, NRESP>>& resp,
                 const std::vector<PlantGroup>& plants, std::vector<double>& cover, int nPlants, int regionClass,
                 int nLayers, const std::vector<SoilLayer>& layers, bool& VegFirstCall) {
  const std::size_t groups =
      std::min({static_cast<std::size_t>(std::max(nPlants, 0)), plants.size(), cover.size()});
  const std::size_t nL = std::min(static_cast<std::size_t>(std::max(nLayers, 0)), layers.size());
  if (resp.size() < groups) resp.resize(groups);
  const std::vector<double> old(cover.begin(), cover.begin() + static_cast<std::ptrdiff_t>(groups));
  const std::span<const SoilLayer> zoneLayers(layers.data(), nL);

  st.MassIndex = 0.0;
  for (std::size_t p = 0; p < groups; ++p) {
    const RootZone z = nL > 0 ? rootZone(plants[p], zoneLayers) : RootZone{};
    cover[p] = VEGRESP(growth, plants[p], z.n, z.ph, z.water, regionClass, resp[p]);
    st.MassIndex += cover[p];
  }
  for (std::size_t p = 0; p < groups; ++p) {
    cover[p] = st.MassIndex > 0.0 ? cover[p] / st.MassIndex : 0.0;
    if (cover[p] < MinCover) cover[p] = 0.0;
  }
  double S = 0.0;
  for (std::size_t p = 0; p < groups; ++p) S += cover[p];
  for (std::size_t p = 0; p < groups; ++p) {
    cover[p] = S > 0.0 ? cover[p] / S : 0.0;
    if (!VegFirstCall && cover[p] > old[p]) cover[p] = old[p] + (cover[p] - old[p]) / plants[p].coverDelay;
  }
  S = 0.0;
  for (std::size_t p = 0; p < groups; ++p) S += cover[p];
  if (S > 0.0)
    for (std::size_t p = 0; p < groups; ++p) cover[p] /= S;
  VegFirstCall = false;
}

}  // namespace BIODIVERSITY
