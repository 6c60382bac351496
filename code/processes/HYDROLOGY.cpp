#include "HYDROLOGY.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"
#include "MYOPENFILE.h"
#include "STOP.h"

namespace HYDROLOGY {

namespace {

constexpr double AllRainAbove = 2.0;    ///< mean temperature above which precipitation falls as rain, deg C
constexpr double AllSnowBelow = -5.0;   ///< mean temperature below which it falls as snow, deg C
constexpr double SnowShareSpan = -7.0;  ///< (T - 2)/-7 is the snow share between the two, deg C
constexpr double MinMeltDegrees = 1.0;  ///< the melt of a lying snow pack counts at least this many degrees, deg C

/// Numbers of the hydrology file's parameter line.
struct FileParams {
  double RootDecayCoef = 0.0, unused1 = 0.0, unused2 = 0.0, TempLagDepth = 0.0, SnowMeltFactor = 0.0,
         unused3 = 0.0;
  std::string TempLagDepthLine;     ///< "line N" of TempLagDepth, for the stop of a layer below it
  std::string TempLagDepthWritten;  ///< TempLagDepth as written there
};

/// One layer record of the hydrology file: volumetric contents in m3/m3.
struct LayerRecord {
  int label = 0;              ///< layer label: the layer's place, top first
  double fieldCap = 0.0;      ///< field capacity, m3/m3
  double wilt = 0.0;          ///< wilting point, m3/m3
  double uptakeLimit = 0.0;   ///< content below which transpiration falls off, m3/m3
  double maxContent = 0.0;    ///< largest content, m3/m3
  double rootDistribution = 0.0;  ///< share of new root growth; the layers' shares add up to 1
  std::string line;               ///< "line N" of the record, for the stops of its water contents
  /// The four water contents as written, in the order above.
  std::string fieldCapWritten, wiltWritten, uptakeLimitWritten, maxContentWritten;
};

/// A value of a stop's message: its name and its text.
using ShownValue = std::pair<const char*, std::string>;

/// The message of a stop: the file (with `place`, ", line N", where the
/// record's line is known), the layer and what is wrong, then the values.
void sayFault(FIO::Runtime& rt, const FileSpec& f, std::string_view place, int layer, const char* what,
              std::initializer_list<ShownValue> values) {
  FIO::say(rt, {std::string("Hydrology file ").append(FIO::rtrim(f.name)).append(place).append(":")});
  FIO::say(rt, {std::string("layer ").append(std::to_string(layer)).append(" ").append(what)});
  std::string shown;
  for (const auto& [name, v] : values) shown.append(shown.empty() ? "" : ", ").append(name).append(" ").append(v);
  FIO::say(rt, {shown});
}

/// The stop, with that message.
[[noreturn]] void badFile(FIO::Runtime& rt, const FileSpec& f, std::string_view place, int layer, const char* what,
                          std::initializer_list<ShownValue> values) {
  sayFault(rt, f, place, layer, what, values);
  EXITPROGRAM(rt);
}

/// The thicknesses of layers 1 to l as written in the site and soil file,
/// one line each, and the two ways to mend a layer that lies below the
/// temperature lag depth: thicknesses written in cm or mm, or a lag depth
/// too shallow for a deep layer. Nothing of the thicknesses where the
/// file's version does not tell where they stand.
void sayDepthSources(FIO::Runtime& rt, const FileSpec& f, int l, const std::vector<SoilLayer>& layers,
                     const SoilFilePlaces& places, const FileParams& p) {
  const std::size_t n = static_cast<std::size_t>(l);
  std::string example = INPUTCHECK::shown(layers[n - 1].thickness);
  if (places.thickness.size() >= n && places.thickness[n - 1].line != 0) {
    FIO::say(rt, {"The layer thicknesses in m of ", places.file, " put it there:"});
    for (std::size_t k = 0; k < n; ++k)
      FIO::say(rt, {"layer " + std::to_string(k + 1) + ", line " + std::to_string(places.thickness[k].line) + ": " +
                    places.thickness[k].written});
    example = places.thickness[n - 1].written;
  }
  FIO::say(rt, {"In cm or mm? " + example + " cm is " + INPUTCHECK::shown(layers[n - 1].thickness / 100.0) + " m"});
  FIO::say(rt, {"Or raise TempLagDepth (" + p.TempLagDepthLine + " of ", std::string(FIO::rtrim(f.name)),
                ": " + p.TempLagDepthWritten + ") above " + INPUTCHECK::shown(layers[n - 1].midDepth)});
}

/// A layer whose middle lies at or below the temperature lag depth would
/// get no lag, or a negative one.
void checkLagDepth(FIO::Runtime& rt, const FileSpec& f, int l, const std::vector<SoilLayer>& layers,
                   const SoilFilePlaces& places, const FileParams& p) {
  const SoilLayer& L = layers[static_cast<std::size_t>(l - 1)];
  if (p.TempLagDepth > L.midDepth) return;
  sayFault(rt, f, "", l, "lies below the temperature lag depth",
           {{"mid-depth", INPUTCHECK::shown(L.midDepth)}, {"TempLagDepth", INPUTCHECK::shown(p.TempLagDepth)}});
  sayDepthSources(rt, f, l, layers, places, p);
  EXITPROGRAM(rt);
}

/// Values that would give NaN, infinite or negative results in the water
/// balance or the soil solution stop the set-up. The wilting point keeps
/// water in every layer, so the solution of a layer never has no volume; the
/// uptake limit is a content the layer can hold.
void checkLayer(FIO::Runtime& rt, const FileSpec& f, int l, const SoilLayer& L, const LayerRecord& r) {
  if (!(L.thickness > 0.0))
    badFile(rt, f, "", l, "has no thickness in the site file", {{"thickness", INPUTCHECK::shown(L.thickness)}});
  const std::string at = ", " + r.line;
  const auto fault = [&](bool found, const char* what, std::initializer_list<ShownValue> v) {
    if (found) badFile(rt, f, at, l, what, v);
  };
  fault(!(r.fieldCap > r.wilt), "has a field capacity not above its wilting point",
        {{"field capacity", r.fieldCapWritten}, {"wilting point", r.wiltWritten}});
  fault(!(r.uptakeLimit >= r.wilt), "has an uptake limit below its wilting point",
        {{"uptake limit", r.uptakeLimitWritten}, {"wilting point", r.wiltWritten}});
  fault(!(r.maxContent >= r.fieldCap), "has a largest water content below its field capacity",
        {{"largest content", r.maxContentWritten}, {"field capacity", r.fieldCapWritten}});
  fault(!(r.uptakeLimit <= r.maxContent), "has an uptake limit above its largest water content",
        {{"uptake limit", r.uptakeLimitWritten}, {"largest content", r.maxContentWritten}});
}

/// The six parameters of line 4, read last from `u`, through their entries.
void checkParameters(FIO::Runtime& rt, int u, const FileParams& p) {
  const double values[] = {p.RootDecayCoef, p.unused1, p.unused2, p.TempLagDepth, p.SnowMeltFactor, p.unused3};
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::HydParameterLine, values);
}

/// The layer line of layer `l`, read last from `u`: its values through their
/// entries, then its label, which is its place: a line given twice, or the
/// lines in another order (sorted by root share), would give their water
/// limits and roots to other layers.
void checkRecord(FIO::Runtime& rt, int u, int l, const LayerRecord& r) {
  const double values[] = {r.fieldCap, r.wilt, r.uptakeLimit, r.maxContent, r.rootDistribution};
  // The values follow the layer label, the first value of the line.
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::HydLayerLine, values, " of layer " + std::to_string(l), 1);
  INPUTBOUNDS::requireLayerNumber(rt, u, 0, r.label, l, "the layer lines run from the top, one line a layer");
}

/// A share written with two decimals lies at most half a unit of its last
/// digit from the share it stands for.
constexpr double TwoDigitRounding = 0.005;
/// What the sum of the shares as read may carry beyond that of its binary
/// fractions.
constexpr double SumSlack = 1e-9;

/// The root distribution gives each layer its share of the new roots, and
/// the allocation builds roots by each share as it stands: shares that add
/// up to more than 1 make carbon and nutrients, fewer lose them. They add up
/// to 1 within the rounding of two-digit shares, 0.005 a layer; cumulative
/// shares (0.40 0.70 0.88 1.00) stop, at the lines `lines` of file `u`, with
/// each share as written.
void checkRootShares(FIO::Runtime& rt, int u, const std::string& lines, const std::vector<LayerRecord>& recs,
                     const std::vector<std::string>& written) {
  double sum = 0.0;
  for (const LayerRecord& r : recs) sum += r.rootDistribution;
  const double within = TwoDigitRounding * static_cast<double>(recs.size());
  if (std::abs(sum - 1.0) <= within + SumSlack) return;
  std::string shares;
  for (const std::string& w : written) shares.append(shares.empty() ? "" : " + ").append(w);
  // Shown to 12 decimals, so that the sum of the decimals read shows as such.
  const std::string found = "the root distribution " + shares + " adds up to " +
                            INPUTCHECK::shown(std::round(sum * 1e12) / 1e12);
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, u), lines, found,
                              "the root shares add up to 1: " + INPUTCHECK::shown(1.0 - within) +
                                  " to " + INPUTCHECK::shown(1.0 + within) + " for " + std::to_string(recs.size()) +
                                  (recs.size() == 1 ? " layer" : " layers") + (sum > 1.0 ? " (cumulative shares?)" : ""));
}

/// The layer lines of the `n` layers from `u`, top first, each through its
/// entries, their root shares adding up to 1.
std::vector<LayerRecord> readLayerLines(FIO::Runtime& rt, int u, std::size_t n) {
  std::vector<LayerRecord> recs(n);
  std::vector<std::string> sharesWritten(n);
  std::size_t firstLine = 0;
  for (std::size_t l = 0; l < n; ++l) {
    LayerRecord& r = recs[l];
    FIO::READ(rt, u, r.label, r.fieldCap, r.wilt, r.uptakeLimit, r.maxContent, r.rootDistribution);
    checkRecord(rt, u, static_cast<int>(l + 1), r);
    sharesWritten[l] = INPUTCHECK::writtenValue(rt, u, 5, r.rootDistribution);
    r.line = INPUTCHECK::lineOfValue(rt, u, 1);
    r.fieldCapWritten = INPUTCHECK::writtenValue(rt, u, 1, r.fieldCap);
    r.wiltWritten = INPUTCHECK::writtenValue(rt, u, 2, r.wilt);
    r.uptakeLimitWritten = INPUTCHECK::writtenValue(rt, u, 3, r.uptakeLimit);
    r.maxContentWritten = INPUTCHECK::writtenValue(rt, u, 4, r.maxContent);
    if (l == 0) firstLine = FIO::lastRead(rt, u).firstLine;
  }
  if (n > 0)
    checkRootShares(rt, u, "lines " + std::to_string(firstLine) + " to " + std::to_string(INPUTCHECK::lastLine(rt, u)),
                    recs, sharesWritten);
  return recs;
}

/// Deep layers and a steep root decay can leave no root weight that a
/// double holds: the root fractions would divide by 0. The stop names the
/// coefficient at `line` of file `f`, as written.
void requireRootWeight(FIO::Runtime& rt, const FileSpec& f, const std::string& line, const std::string& written,
                       double RootSum) {
  if (RootSum > 0.0) return;
  INPUTCHECK::refuseAsWritten(rt, FIO::rtrim(f.name), line, "the root decay coefficient is " + written,
                              "with it exp(-coefficient x mid-depth) x thickness is 0 in every layer");
}

/// Root weight of a layer: exp(-RootDecayCoef x midDepth) x thickness, m.
double rootWeight(const State& st, const SoilLayer& L) { return std::exp(-st.RootDecayCoef * L.midDepth) * L.thickness; }

double limit01(double x) { return std::clamp(x, 0.0, 1.0); }

/// Snow share of the day's throughfall at mean temperature T.
double snowShare(double T) {
  if (T > AllRainAbove) return 0.0;
  if (T < AllSnowBelow) return 1.0;
  return (T - AllRainAbove) / SnowShareSpan;
}

/// Deposition of the day: into the soil input, or shared with the snow pack.
void depositDay(State& st, const std::array<double, nIons>& dayDep, double s, std::array<double, nIons>& input) {
  if (st.SnowPack <= 0.0) {
    for (std::size_t i = 0; i < nIons; ++i) input[i] += dayDep[i];
    return;
  }
  for (std::size_t i = 0; i < nIons; ++i) {
    st.SnowSolutes[i] += s * dayDep[i];
    input[i] += (1.0 - s) * dayDep[i];
    st.SnowSoluteConc[i] = st.SnowSolutes[i] / st.SnowPack;
  }
  st.SnowDayNutDepYr[ANNUALSUMS::iN] += dayDep[DepNO3] + dayDep[DepNH4];
  st.SnowDayNutDepYr[ANNUALSUMS::iMg] += dayDep[DepMg];
  st.SnowDayNutDepYr[ANNUALSUMS::iCa] += dayDep[DepCa];
  st.SnowDayNutDepYr[ANNUALSUMS::iK] += dayDep[DepK];
}

/// Melt of the day (m) with its solutes released into the soil input.
double meltDay(State& st, double T, std::array<double, nIons>& input) {
  if (st.SnowPack <= 0.0) return 0.0;
  const double melt = std::min(st.SnowMeltFactor / 100.0 * std::max(T, MinMeltDegrees), st.SnowPack);
  for (std::size_t i = 0; i < nIons; ++i) {
    input[i] += melt * st.SnowSoluteConc[i];
    st.SnowSolutes[i] -= melt * st.SnowSoluteConc[i];
  }
  st.SnowPack -= melt;
  return melt;
}

/// One day of one layer: inflow Q, transpiration by the root fraction,
/// drainage by the share above the wilting point. Returns the drainage (m).
double layerDay(SoilLayer& L, double& W, double Q, double potEvp) {
  const double f = W >= L.uptakeLimitWater ? 1.0 : limit01((W - L.wiltWater) / (L.uptakeLimitWater - L.wiltWater));
  const double t = potEvp * L.rootFraction * f;
  const double g = limit01((W - L.wiltWater) / (L.fieldCapWater - L.wiltWater));
  double X = g * Q;
  W = W + Q - g * Q - t;
  if (W < L.wiltWater) W = L.wiltWater;
  if (W > L.maxWater) {
    X += W - L.maxWater;
    W = L.maxWater;
  }
  L.evapotranspirationFlow += t;
  L.layerInflow += Q;
  L.layerOutflow += X;
  return X;
}

/// Per-step rate of an amount: amount / dt, and 0 for a step without length.
double perYear(double amount, double dt) { return dt > 0.0 ? amount / dt : 0.0; }

/// Close the step of one layer; layerInflow, layerOutflow and
/// evapotranspirationFlow hold the step's amounts (m) on entry.
void closeLayer(FIO::Runtime& rt, SoilLayer& L, double W, double dt) {
  const double m0 = L.moistureStart;
  const double drained = L.layerOutflow;
  L.moisture = W / L.thickness;
  L.layerInflow = perYear(L.layerInflow, dt);
  L.layerOutflow = perYear(drained, dt);
  L.relWater = L.moisture * L.thickness / L.maxWater;
  L.moistureChange = perYear(L.moisture - m0, dt);
  if (m0 * L.thickness + (L.moisture - m0) * L.thickness + drained < 0.0) {
    FIO::pause(rt, "moist bal neg");
    FIO::say(rt, {});
  }
  L.meanMoistureYr += m0 / 12.0;
  L.outflowYr += drained;
}

}  // namespace

void INITHYDRO(FIO::Runtime& rt, State& st, VegParams& veg, std::vector<SoilLayer>& layers, FileSpec& HydFile,
               int nLayers, bool& ErrorFlag, const SoilFilePlaces& soilPlaces) {
  ErrorFlag = false;
  HydFile.unit = -1;
  MYOPENFILE::OPENFILE(rt, HydFile.unit, HydFile.name, "OLD", "READ");
  const int u = HydFile.unit;
  for (int i = 0; i < 3; ++i) FIO::READ(rt, u);
  FileParams p;
  FIO::READ(rt, u, p.RootDecayCoef, p.unused1, p.unused2, p.TempLagDepth, p.SnowMeltFactor, p.unused3);
  checkParameters(rt, u, p);
  const std::string decayLine = INPUTCHECK::lineOfValue(rt, u, 0);
  const std::string decayWritten = INPUTCHECK::writtenValue(rt, u, 0, p.RootDecayCoef);
  p.TempLagDepthLine = INPUTCHECK::lineOfValue(rt, u, 3);
  p.TempLagDepthWritten = INPUTCHECK::writtenValue(rt, u, 3, p.TempLagDepth);
  st.RootDecayCoef = p.RootDecayCoef;
  st.TempLagDepth = p.TempLagDepth;
  st.SnowMeltFactor = p.SnowMeltFactor;
  for (int i = 0; i < 2; ++i) FIO::READ(rt, u);

  const std::size_t n = std::min(layers.size(), static_cast<std::size_t>(std::max(nLayers, 0)));
  if (veg.RootDistribution.size() < n) veg.RootDistribution.resize(n, 0.0);
  const std::vector<LayerRecord> recs = readLayerLines(rt, u, n);
  FIO::close(rt, u);

  double depth = 0.0;
  for (std::size_t l = 0; l < n; ++l) {
    layers[l].midDepth = depth + layers[l].thickness * 0.5;
    depth += layers[l].thickness;
    veg.RootDistribution[l] = recs[l].rootDistribution;
    checkLayer(rt, HydFile, static_cast<int>(l + 1), layers[l], recs[l]);
    checkLagDepth(rt, HydFile, static_cast<int>(l + 1), layers, soilPlaces, p);
  }
  st.RootSum = 0.0;
  for (std::size_t l = 0; l < n; ++l) {
    SoilLayer& L = layers[l];
    st.RootSum += rootWeight(st, L);
    L.tempLagDays = std::round(L.midDepth * 365.0 / (st.TempLagDepth - L.midDepth));
  }
  if (n > 0) requireRootWeight(rt, HydFile, decayLine, decayWritten, st.RootSum);
  for (std::size_t l = 0; l < n; ++l) {
    SoilLayer& L = layers[l];
    const LayerRecord& r = recs[l];
    L.rootFraction = std::max(0.0, rootWeight(st, L) / st.RootSum);
    L.moisture = L.moistureStart = L.meanMoistureYr = r.fieldCap;
    L.fieldCapWater = r.fieldCap * L.thickness;
    L.maxWater = r.maxContent * L.thickness;
    L.wiltWater = r.wilt * L.thickness;
    L.uptakeLimitWater = r.uptakeLimit * L.thickness;
  }
}

void DISTRIBPREC(double precipitation, int nDays, double dt, std::vector<double>& daily) {
  daily.assign(static_cast<std::size_t>(std::max(nDays, 0)), 0.0);
  if (nDays <= 0) return;
  const double n = static_cast<double>(std::lround(365.0 * dt));
  const float T = static_cast<float>(precipitation / nDays * n);
  const double perDay = static_cast<double>(static_cast<float>(static_cast<double>(T) / nDays));
  std::fill(daily.begin(), daily.end(), perDay);
}

void HYDRO(FIO::Runtime& rt, State& st, GrowthState& g, const VegParams& veg, const ClimateSeries& climate,
           int nLayers, std::vector<SoilLayer>& layers, int MonthIndex, double TimeStep, int NDays,
           InputConcentrations& inputConcentrations) {
  const ClimateRecord& rec = climate.ClimData[static_cast<std::size_t>(MonthIndex - 1)];
  const std::size_t n = std::min(layers.size(), static_cast<std::size_t>(std::max(nLayers, 0)));
  std::vector<double>& W = st.LayerWater;
  W.resize(n);
  for (std::size_t l = 0; l < n; ++l) {
    SoilLayer& L = layers[l];
    L.moistureStart = L.moisture;
    W[l] = L.moisture * L.thickness;
    L.evapotranspirationFlow = L.layerInflow = L.layerOutflow = 0.0;  // step amounts, m, until closed
  }
  DISTRIBPREC(rec.precipitation, NDays, TimeStep, st.DailyPrecip);
  std::array<double, nIons> input{};
  g.ActEvp = 0.0;
  std::array<double, nIons> dayDep{};
  for (std::size_t i = 0; i < nIons; ++i)
    dayDep[i] = (rec.wetDeposition[i] + rec.dryDeposition[i]) / 365.0 * rec.precipWeight;

  const double T = g.MeanTemp;
  for (const double P : st.DailyPrecip) {
    const double TF = (1.0 - veg.InterceptFrac) * P;
    const double s = snowShare(T);
    const double rain = TF * (1.0 - s);
    st.SnowPack += TF * s;
    depositDay(st, dayDep, s, input);
    double Q = rain + meltDay(st, T, input);
    for (std::size_t l = 0; l < n; ++l) Q = layerDay(layers[l], W[l], Q, g.HydroPotEvp);
  }
  const double enteredTop = n > 0 ? layers[0].layerInflow : 0.0;
  for (std::size_t l = 0; l < n; ++l) {
    g.ActEvp += layers[l].evapotranspirationFlow;
    closeLayer(rt, layers[l], W[l], TimeStep);
  }
  // Without water entering the top layer the concentrations mean nothing: 0.
  const auto conc = [&](std::size_t i) { return enteredTop > 0.0 ? input[i] / enteredTop : 0.0; };
  InputConcentrations& ic = inputConcentrations;
  ic.so4 = conc(DepSO4);
  ic.cl = conc(DepCl);
  ic.no3 = conc(DepNO3);
  ic.nh4 = conc(DepNH4);
  ic.ca = conc(DepCa);
  ic.mg = conc(DepMg);
  ic.k = conc(DepK);
  ic.na = conc(DepNa);
  ic.water = enteredTop;
}

namespace {

/// Stream concentrations and the layer concentrations they come from.
struct StreamPair {
  double StreamWater::*stream;
  double SoilLayer::*layer;
};
constexpr std::array<StreamPair, 9> StreamConcs{{{&StreamWater::so4, &SoilLayer::SO4},
                                                  {&StreamWater::cl, &SoilLayer::Cl},
                                                  {&StreamWater::no3, &SoilLayer::NO3},
                                                  {&StreamWater::bc, &SoilLayer::Bc},
                                                  {&StreamWater::na, &SoilLayer::Na},
                                                  {&StreamWater::mg, &SoilLayer::Mg},
                                                  {&StreamWater::ca, &SoilLayer::Ca},
                                                  {&StreamWater::k, &SoilLayer::K},
                                                  {&StreamWater::doc, &SoilLayer::doc}}};

}  // namespace

void CALCSTREAM(const State&, int nLayers, StreamWater& stream, const std::vector<SoilLayer>& layers) {
  stream.flow = 0.0;
  for (const StreamPair& c : StreamConcs) stream.*c.stream = 0.0;
  const std::size_t n = std::min(layers.size(), static_cast<std::size_t>(std::max(nLayers, 0)));
  for (std::size_t l = 0; l < n; ++l) {
    const double below = l + 1 < n ? layers[l + 1].layerInflow : 0.0;
    const double q = layers[l].layerOutflow - below;
    stream.flow += q;
    for (const StreamPair& c : StreamConcs) stream.*c.stream += layers[l].*c.layer * q;
  }
  for (const StreamPair& c : StreamConcs) stream.*c.stream = stream.flow > 0.0 ? stream.*c.stream / stream.flow : 0.0;
}

void LEACHING(State& st, const StreamWater& stream, double TimeStep, const NutrientTable& nutTable) {
  // g/m2 of nutrient i leached with a concentration of conc mol/l, per
  // charge for the cations; a nutrient missing from the table counts 0.
  const auto grams = [&](double conc, std::size_t i) {
    if (i >= nutTable.size()) return 0.0;
    const double g = conc * stream.flow * TimeStep * 1000.0 * nutTable[i].molarMass;
    return i == ANNUALSUMS::iN ? g : g / nutTable[i].charge;
  };
  st.LeachN = grams(stream.no3, ANNUALSUMS::iN);
  st.LeachMg = grams(stream.mg, ANNUALSUMS::iMg);
  st.LeachCa = grams(stream.ca, ANNUALSUMS::iCa);
  st.LeachK = grams(stream.k, ANNUALSUMS::iK);
  st.LeachBC = stream.bc * stream.flow * TimeStep;
  st.LeachDOC = stream.doc * stream.flow * TimeStep;
  using Sum = std::array<double State::*, 2>;
  static constexpr std::array<Sum, 6> sums{{{&State::LeachN, &State::LeachNYr},
                                            {&State::LeachMg, &State::LeachMgYr},
                                            {&State::LeachCa, &State::LeachCaYr},
                                            {&State::LeachK, &State::LeachKYr},
                                            {&State::LeachBC, &State::LeachBCYr},
                                            {&State::LeachDOC, &State::LeachDOCYr}}};
  for (const Sum& s : sums) st.*s[1] += st.*s[0];
}

}  // namespace HYDROLOGY
