#include "CALIBRATION.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "EXCHANGE.h"
#include "INITVARS.h"
#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"
#include "MAIN.h"
#include "MYOPENFILE.h"
#include "RUNQUILDER.h"
#include "SINGLE.h"
#include "STOP.h"
#include "TYPES.h"

namespace {

std::size_t idx(int fromOne) { return static_cast<std::size_t>(fromOne - 1); }

const std::string& siteNameOf(const MainState& m) { return m.site.general.siteName.at(idx(m.SiteIndex)); }

/// Sums of the three fractions above 1 by no more than this are rounding
/// of their decimals (0.34 + 0.56 + 0.1), not a base saturation above 1.
constexpr double SumRounding = 1e-12;

/// An observation ends the trial runs of its layer in the December of its
/// year: a whole year within the run's years, from the start year of the
/// site and soil file to its end year. `years` as read last from `unit`.
void requireRunYears(FIO::Runtime& rt, int unit, int layer, std::span<const double> years, const GeneralData& g) {
  const std::string what = "the observation year of layer " + std::to_string(layer);
  INPUTCHECK::refuseEmptyValue(rt, unit, years.size());
  for (std::size_t j = 0; j < years.size(); ++j) {
    const double year = years[j];
    const auto refuse = [&](const std::string& rule) {
      INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOfValue(rt, unit, j),
                                  what + " is " + INPUTCHECK::writtenValue(rt, unit, j, year), rule);
    };
    if (year != std::floor(year)) refuse("an observation year is a whole year");
    if (!(year >= g.startYear && year <= g.endYear))
      refuse("the run's years are " + INPUTCHECK::shown(g.startYear) + " to " + INPUTCHECK::shown(g.endYear));
  }
  INPUTBOUNDS::checkList(rt, unit, INPUTBOUNDS::CalObservationYear, years, [&](std::size_t) { return what; });
}

/// The observed base saturation, Ca + Mg + K, read from `lines`.
void requireBaseSaturation(FIO::Runtime& rt, int unit, int layer, const std::string& lines, double sum) {
  if (sum <= 1.0 + SumRounding) return;
  // Shown to 12 decimals, so that the sum of the decimals read shows as such.
  INPUTCHECK::refuse(rt, FIO::connectedName(rt, unit), lines,
                     "Ca + Mg + K of layer " + std::to_string(layer), std::round(sum * 1e12) / 1e12,
                     "the base saturation is at most 1");
}

/// The blocks of the targets file stand in the order of the layers, top
/// first: a block numbered for another layer would give its targets to the
/// layer of its place.
void requireLayerNumber(FIO::Runtime& rt, int unit, int layer, int number) {
  INPUTBOUNDS::requireLayerNumber(rt, unit, 0, number, layer, "the blocks run in layer order, top first");
}

/// One observation of a layer of the targets file, each value from a line
/// of its own: the year, then the exchangeable Ca, Mg and K fractions, each
/// a fraction of the exchange capacity: a target in percent could not be
/// reached, and its search would leave the layer uncalibrated.
void readObservations(FIO::Runtime& rt, int unit, SiteRecord& site, int l) {
  const std::size_t L = idx(l);
  const std::size_t n = static_cast<std::size_t>(site.nObs[L]);
  std::vector<double> values(n);
  FIO::READ(rt, unit, values);
  requireRunYears(rt, unit, l, values, site.general);
  for (std::size_t j = 0; j < n; ++j) site.obsYear[j][L] = values[j];
  const std::pair<ObservationTable*, const char*> fractions[] = {{&site.obsECa, "the exchangeable Ca"},
                                                                  {&site.obsEMg, "the exchangeable Mg"},
                                                                  {&site.obsEK, "the exchangeable K"}};
  int firstFractionLine = 0;
  for (const auto& [table, what] : fractions) {
    FIO::READ(rt, unit, values);
    if (firstFractionLine == 0) firstFractionLine = INPUTCHECK::lastLine(rt, unit);
    INPUTBOUNDS::checkList(rt, unit, INPUTBOUNDS::CalExchangeableFraction, values, [&, what = what](std::size_t) {
      return std::string(what).append(" of layer ").append(std::to_string(l));
    });
    for (std::size_t j = 0; j < n; ++j) (*table)[j][L] = values[j];
  }
  const std::string lines =
      "lines " + std::to_string(firstFractionLine) + " to " + std::to_string(INPUTCHECK::lastLine(rt, unit));
  for (std::size_t j = 0; j < n; ++j) {
    site.obsEBc[j][L] = site.obsECa[j][L] + site.obsEMg[j][L] + site.obsEK[j][L];
    requireBaseSaturation(rt, unit, l, lines, site.obsEBc[j][L]);
  }
}

/// The last observed EBc of layer l, the target of its search.
double lastObservedEBc(const SiteRecord& site, int l) {
  return site.obsEBc[static_cast<std::size_t>(site.nObs[idx(l)] - 1)][idx(l)];
}

/// The observation years of layer l, in the order of its runs.
std::vector<double> observationYears(const SiteRecord& site, int l) {
  std::vector<double> years;
  for (int j = 0; j < site.nObs[idx(l)]; ++j) years.push_back(site.obsYear[static_cast<std::size_t>(j)][idx(l)]);
  return years;
}

/// The initial EBc of every layer in a trial at x of layer CalLayer.
std::vector<double> trialState(const CalibrationState& cal, double x) {
  std::vector<double> state = cal.calibratedEBc;
  state[idx(cal.CalLayer)] = x;
  return state;
}

/// The error of layer l, and its EBc at the end of the last run, from the
/// trial `t`, whose runs ended in the layer's observation years.
CalibrationTrial errorOf(const TrialRecord& t, const SiteRecord& site, int l) {
  if (!t.taken) return {0.0, 0.0, false};
  CalibrationTrial found;
  for (std::size_t j = 0; j < t.endEBc.size(); ++j) found.error += t.endEBc[j][idx(l)] - site.obsEBc[j][idx(l)];
  found.simulatedEBc = t.endEBc.back()[idx(l)];
  return found;
}

/// The error of layer l, and its EBc at the end of the last run, from a
/// trial of the state `startEBc` whose runs end in the layer's observation
/// years (not taken where that trial's chemistry had no solution); false
/// where no such trial was made.
bool recordedError(const MainState& m, const std::vector<double>& startEBc, int l, CalibrationTrial& found) {
  const std::vector<double> years = observationYears(m.site, l);
  for (const TrialRecord& t : m.calibration.trials) {
    if (t.startEBc != startEBc || t.endYears != years || years.empty()) continue;
    found = errorOf(t, m.site, l);
    return true;
  }
  return false;
}

/// A new trial by `run` at x of layer CalLayer, every other layer at its
/// calibrated value, recorded with its state and the layer's observation
/// years; its value for the search.
CalibrationTrial newTrial(MainState& m, const TrialRun& run, double x) {
  CalibrationState& cal = m.calibration;
  TrialRecord& t = cal.trials.emplace_back(run(x));
  t.startEBc = trialState(cal, x);
  t.endYears = observationYears(m.site, cal.CalLayer);
  return errorOf(t, m.site, cal.CalLayer);
}

/// The value of the search at x of layer CalLayer, every other layer at its
/// calibrated value: from the recorded trial of that state, or from a new one.
CalibrationTrial valueOfTrial(MainState& m, const TrialRun& run, double x) {
  CalibrationTrial found;
  if (recordedError(m, trialState(m.calibration, x), m.calibration.CalLayer, found)) return found;
  return newTrial(m, run, x);
}

}  // namespace

void readCalibrationTargets(FIO::Runtime& rt, MainState& m) {
  CalibrationState& cal = m.calibration;
  SiteRecord& site = m.site;
  const int nLayers = site.general.nLayers;
  if (nLayers > static_cast<int>(TYPES::MaxObservedLayers)) {
    FIO::say(rt, {"The calibration targets hold at most", static_cast<int>(TYPES::MaxObservedLayers),
                  "layers; the site has", nLayers});
    EXITPROGRAM(rt);
  }
  int unit = -1;
  const std::string name = std::string(FIO::rtrim(m.SiteFolder)).append("\\").append(FIO::rtrim(siteNameOf(m))).append(".cal");
  MYOPENFILE::OPENFILE(rt, unit, name, "old", "read");
  FIO::READ(rt, unit, FIO::TXT(cal.CalLine, 400));
  FIO::READ(rt, unit, FIO::TXT(cal.CalLine, 400));
  for (int l = 1; l <= nLayers; ++l) {
    FIO::READ(rt, unit, cal.CalLayerNo);
    site.nObs[idx(l)] = 1;
    requireLayerNumber(rt, unit, l, cal.CalLayerNo);
    readObservations(rt, unit, site, l);
  }
  FIO::close(rt, unit);
}

void restoreSetUpState(MainState& m, const CombinationState& setUp) {
  CalibrationState calibration = std::move(m.calibration);
  static_cast<CombinationState&>(m) = setUp;
  m.calibration = std::move(calibration);
}

TrialRecord STEPTHROUGHQUILDER(FIO::Runtime& rt, MainState& m, const CombinationState& setUp, double x) {
  CalibrationState& cal = m.calibration;
  const std::size_t L = idx(cal.CalLayer);
  // The set-up state holds the initial trees, forest state, litter, net N
  // mineralisation, snow pack and ground vegetation of the combination and
  // its harvest table as read; nothing of an earlier trial is left.
  restoreSetUpState(m, setUp);
  m.site.general.calLayer = cal.CalLayer;
  for (std::size_t l = 0; l < m.site.layers.size() && l < cal.calibratedEBc.size(); ++l)
    m.site.layers[l].EBc = cal.calibratedEBc[l];
  m.site.layers[L].EBc = x;
  INITVARS(rt, m.waterChemistry, m.site.general, m.site);
  TYPES::ASSIGN_SOIL(m.RunLayers, m.site.layers);
  cal.cumEBcError[L] = 0.0;
  TYPES::ASSIGN_GENERAL(m.RunGeneral, m.site.general);
  TrialRecord record;
  for (const SoilLayer& l : m.site.layers) record.startEBc.push_back(l.EBc);
  static const FIO::Format trialLine("(1P,I2,A,3(E11.3,A1))");
  for (int j = 0; j < m.site.nObs[L]; ++j) {
    const std::size_t J = static_cast<std::size_t>(j);
    m.RunGeneral.endYear = m.site.obsYear[J][L];
    RUNQUILDER(rt, m, false);
    cal.cumEBcError[L] += m.RunLayers[L].EBc - m.site.obsEBc[J][L];
    FIO::writeFormatted(rt, FIO::CONSOLE, trialLine,
                        {cal.CalLayer, " cumEBcError: ", static_cast<float>(cal.cumEBcError[L]), " ",
                         static_cast<float>(m.RunLayers[L].EBc), " ", static_cast<float>(m.site.obsEBc[J][L])});
    record.endYears.push_back(m.RunGeneral.endYear);
    record.endEBc.emplace_back();
    for (const SoilLayer& l : m.RunLayers) record.endEBc.back().push_back(l.EBc);
    m.RunGeneral.startYear = m.RunGeneral.endYear;
  }
  return record;
}

TrialRun modelTrials(FIO::Runtime& rt, MainState& m, const CombinationState& setUp) {
  return [&rt, &m, &setUp](double x) {
    FIO::say(rt, {"calling stepthroughquilder with", x});
    try {
      return STEPTHROUGHQUILDER(rt, m, setUp, x);
    } catch (const EXCHANGE::NoSolution&) {
      FIO::say(rt, {"No solution of the chemistry from this base saturation: not used"});
      TrialRecord notTaken;
      notTaken.taken = false;
      return notTaken;
    }
  };
}

namespace {

constexpr int MaxWidenings = 2;     // widenings of the start interval before the search fails
constexpr int MaxIterations = 200;  // trials of the bracketed search
// Points halfway back towards a taken point after a point whose trial is not
// taken: the last lies within a thousandth of the way, where a point adds
// little to the one already taken.
constexpr int MaxRetreats = 10;

// One widening of the start interval: downwards to a hundredth of its lower
// end, upwards 0.99 of the way from its upper end to 1.
double widenedDown(double lo) { return lo / 100; }
double widenedUp(double hi) { return hi + sp(0.99f) * (1 - hi); }

// Second start point: the odds of the first point x0 times the ratio of the
// observed odds o to the simulated odds s. A target of 1 (or 0) has infinite
// (or zero) odds, which puts the point at 1 (or 0, or makes it not a number).
double oddsScaled(double x0, double s, double o) {
  const double r = (x0 / (1 - x0)) * ((1 - s) / s) * (o / (1 - o));
  return std::isinf(r) ? 1.0 : r / (r + 1);
}

// A point of the odds scaling can be tried where it is a base saturation
// that the exchange holds, from 2^-52 to 1 - 2^-52 (a trial below would begin
// at the limit); it is never a point that is not a number.
bool insideExchangeLimits(double x) { return x >= EXCHANGE::EpsilonEBc && x <= 1 - EXCHANGE::EpsilonEBc; }

// Where the odds scaling gives no point to try, or one whose trial the
// chemistry cannot take, the second point is held at the end of the reach of
// the widenings on its side, strictly between 0 and 1 (a point that is not
// a number goes low).
double heldPoint(double x1, double lo, double hi) {
  for (int w = 0; w < MaxWidenings; ++w) {
    lo = widenedDown(lo);
    hi = widenedUp(hi);
  }
  return x1 > 0.5 ? hi : lo;
}

/// The trials of one search, each point run once: a point tried before gives
/// its first value again.
class TriedPoints {
 public:
  explicit TriedPoints(const std::function<CalibrationTrial(double)>& trial) : trial_(trial) {}
  CalibrationTrial operator()(double p) {
    for (const auto& [q, value] : tried_)
      if (q == p) return value;
    tried_.emplace_back(p, trial_(p));
    return tried_.back().second;
  }
  /// The taken trial with the smallest |error|, the first of equals.
  BestTrial best() const {
    BestTrial b;
    for (const auto& [p, value] : tried_)
      if (value.taken && (!b.found || std::abs(value.error) < std::abs(b.value.error))) b = {true, p, value};
    return b;
  }

 private:
  const std::function<CalibrationTrial(double)>& trial_;
  std::vector<std::pair<double, CalibrationTrial>> tried_;
};

/// The two latest points of a search with their function values, and its
/// interval.
struct SearchPoints {
  double x0 = 0, f0 = 0, x1 = 0, f1 = 0, lo = 0, hi = 0;
};

/// The function value at p into f; false where the chemistry cannot take p.
bool valueAt(TriedPoints& trial, double p, double& f) {
  const CalibrationTrial t = trial(p);
  f = t.error;
  return t.taken;
}

/// The function value at p into f or, where the chemistry cannot take p, at
/// the first taken of the points halfway back from p towards `taken` (a point
/// whose trial was taken), at most MaxRetreats of them; p becomes the point
/// whose value f holds. False where none of them is taken.
bool takenValueAt(TriedPoints& trial, double& p, double taken, double& f) {
  for (int retreat = 0;; ++retreat) {
    if (valueAt(trial, p, f)) return true;
    if (retreat == MaxRetreats) return false;
    p = (p + taken) * 0.5;
  }
}

/// The start point and the second point by odds scaling, in ascending order;
/// false where the chemistry cannot take the start point, or neither the
/// (held) second point nor any point back from it towards the start point.
bool startPoints(TriedPoints& trial, double observedEBc, double start, SearchPoints& s) {
  const CalibrationTrial first = trial(start);
  if (!first.taken) return false;
  s.x0 = start;
  s.f0 = first.error;
  const double scaled = oddsScaled(start, first.simulatedEBc, observedEBc);
  s.x1 = insideExchangeLimits(scaled) ? scaled : heldPoint(scaled, s.lo, s.hi);
  if (!valueAt(trial, s.x1, s.f1)) {
    s.x1 = heldPoint(scaled, s.lo, s.hi);  // a held point already tried gives its value again
    if (!takenValueAt(trial, s.x1, start, s.f1)) return false;
  }
  if (s.x1 < s.x0) {
    std::swap(s.x0, s.x1);
    std::swap(s.f0, s.f1);
  }
  return true;
}

/// At most two widenings of the interval, while the two points have errors
/// of one sign; false where no change of sign follows, or the chemistry
/// takes neither a widening point nor any point back from it towards the
/// other point of the pair. The interval widens to its ends all the same.
bool widen(TriedPoints& trial, SearchPoints& s) {
  for (int widening = 0; widening < MaxWidenings && s.f0 * s.f1 > 0; ++widening) {
    bool taken;
    if (s.f1 >= 0) {
      s.x1 = s.x0;
      s.f1 = s.f0;
      s.hi = s.lo;
      s.lo = widenedDown(s.lo);
      s.x0 = s.lo;
      taken = takenValueAt(trial, s.x0, s.x1, s.f0);
    } else {
      s.x0 = s.x1;
      s.f0 = s.f1;
      s.lo = s.hi;
      s.hi = widenedUp(s.hi);
      s.x1 = s.hi;
      taken = takenValueAt(trial, s.x1, s.x0, s.f1);
    }
    if (!taken) return false;
  }
  return s.f0 * s.f1 <= 0;
}

/// The secant search from the two points, kept inside the bracket they span;
/// a point that the chemistry cannot take moves halfway back towards the
/// newest point. False where neither such a point nor any point back from it
/// is taken.
bool bracketedSearch(FIO::Runtime& rt, TriedPoints& trial, double tolX, double tolF, SearchPoints& s) {
  double a = s.x0, fa = s.f0, b = s.x1, fb = s.f1;
  bool bisection = true;
  int iteration = 0;
  for (; iteration < MaxIterations; ++iteration) {
    if (std::min(std::abs(s.f0), std::abs(s.f1)) < tolF || std::abs(s.x0 - s.x1) < std::abs(s.x1) * tolX) break;
    double xn = std::abs(s.f1 - s.f0) <= 1e-30 ? 1e30 : s.x1 - (s.x1 - s.x0) * s.f1 / (s.f1 - s.f0);
    if (!(xn >= std::min(a, b) && xn <= std::max(a, b))) {
      xn = bisection ? (a + b) * 0.5 : b - (b - a) * fb / (fb - fa);
      bisection = !bisection;
    }
    double fn = 0;
    if (!takenValueAt(trial, xn, s.x1, fn)) return false;
    if (fa * fn <= 0) {
      b = xn;
      fb = fn;
    } else {
      a = xn;
      fa = fn;
    }
    s.x0 = s.x1;
    s.f0 = s.f1;
    s.x1 = xn;
    s.f1 = fn;
  }
  if (iteration == MaxIterations) FIO::say(rt, {"Problems in iteration"});
  return true;
}

/// The search from `start` in the interval of `s`: the start points, the
/// widenings and the bracketed search; false where it fails.
bool search(FIO::Runtime& rt, TriedPoints& trial, double observedEBc, double start, double tolX, double tolF,
            SearchPoints& s) {
  if (!startPoints(trial, observedEBc, start, s)) return false;
  // Widening, unless a start value is within the tolerance already; once it
  // has begun, only a change of sign ends it.
  if (s.f0 * s.f1 > 0 && std::min(std::abs(s.f0), std::abs(s.f1)) > tolF && !widen(trial, s)) return false;
  return bracketedSearch(rt, trial, tolX, tolF, s);
}

}  // namespace

void searchBaseSaturation(FIO::Runtime& rt, const std::function<CalibrationTrial(double)>& runTrial,
                          double observedEBc, double& x, double start, double lo, double hi, double tolX, double tolF,
                          bool& done, bool& failed, BestTrial& best) {
  TriedPoints trial(runTrial);
  SearchPoints s;
  s.lo = lo;
  s.hi = hi;
  done = search(rt, trial, observedEBc, start, tolX, tolF, s);
  failed = !done;
  best = trial.best();
  if (failed) return;
  if (std::min(std::abs(s.f0), std::abs(s.f1)) <= tolF)
    x = std::abs(s.f0) <= std::abs(s.f1) ? s.x0 : s.x1;
  else
    x = s.x1;
}

void BISECTSOLVER(FIO::Runtime& rt, MainState& m, const TrialRun& run, double& x, double start, double lo, double hi,
                  double tolX, double tolF, bool& done, bool& failed, BestTrial& best) {
  const double observed = lastObservedEBc(m.site, m.calibration.CalLayer);
  const auto value = [&](double p) { return valueOfTrial(m, run, p); };
  searchBaseSaturation(rt, value, observed, x, start, lo, hi, tolX, tolF, done, failed, best);
}

namespace {

constexpr int MaxPasses = 10;             // top-down passes over the layers
constexpr double HoldTolerance = 1e-3;    // largest |simulated - observed| EBc of a layer that holds its target

/// The value that layer CalLayer keeps where its search failed, with its
/// console line: the search's best taken trial where that is better than the
/// value the layer had, or where the chemistry cannot take that value (its
/// trial, recorded or new, with every other layer at its calibrated value);
/// otherwise the value it had.
double keptValue(FIO::Runtime& rt, MainState& m, const TrialRun& run, const BestTrial& best) {
  const CalibrationState& cal = m.calibration;
  const double had = cal.calibratedEBc[idx(cal.CalLayer)];
  if (best.found) {
    const CalibrationTrial present = valueOfTrial(m, run, had);
    if (!present.taken || std::abs(best.value.error) < std::abs(present.error)) {
      static const FIO::Format bestLines("(A,I3,A,/,A,1P,E11.3,A,E11.3)");
      FIO::writeFormatted(rt, FIO::CONSOLE, bestLines,
                          {" No calibrated base saturation found for layer", cal.CalLayer, ";",
                           " it keeps its best trial", static_cast<float>(best.x), ", simulated EBc",
                           static_cast<float>(best.value.simulatedEBc)});
      return best.x;
    }
  }
  static const FIO::Format keepsLine("(A,I3,A,1P,E11.3)");
  FIO::writeFormatted(rt, FIO::CONSOLE, keepsLine,
                      {" No calibrated base saturation found for layer", cal.CalLayer, "; it keeps",
                       static_cast<float>(had)});
  return had;
}

/// The search of one layer in a pass: from the middle of the interval in the
/// first pass, from the layer's calibrated value in every later one. A
/// layer whose search fails keeps its best trial or the value it had.
void calibrateLayer(FIO::Runtime& rt, MainState& m, const TrialRun& run) {
  CalibrationState& cal = m.calibration;
  const std::size_t L = idx(cal.CalLayer);
  const double lo = sp(0.01f), hi = 1 - lo, tolF = sp(1e-4f);
  const double start = cal.CalPass == 1 ? (lo + hi) * 0.5 : cal.calibratedEBc[L];
  // In a later pass, a layer that a trial of the present state already shows
  // within the search's tolerance keeps its value: no trial could do better.
  CalibrationTrial present;
  if (cal.CalPass > 1 && recordedError(m, cal.calibratedEBc, cal.CalLayer, present) && present.taken &&
      std::abs(present.error) < tolF) {
    cal.hasTakenTrial[L] = true;
    return;
  }
  BestTrial best;
  BISECTSOLVER(rt, m, run, cal.CalEBc, start, lo, hi, sp(1e-8f), tolF, cal.CalDone, cal.CalFailed, best);
  if (best.found) cal.hasTakenTrial[L] = true;
  if (cal.CalFailed) cal.CalEBc = keptValue(rt, m, run, best);
  cal.calibratedEBc[L] = cal.CalEBc;
}

/// The error of every layer with every layer at its calibrated value, read
/// from the trial of that state that ran to the layer's observation years,
/// or from a new trial where none did; not taken where the chemistry cannot
/// take that state.
std::vector<CalibrationTrial> checkLayers(MainState& m, const TrialRun& run) {
  CalibrationState& cal = m.calibration;
  std::vector<CalibrationTrial> check(cal.calibratedEBc.size());
  for (int l = 1; l <= static_cast<int>(check.size()); ++l) {
    CalibrationTrial& c = check[idx(l)];
    if (!recordedError(m, cal.calibratedEBc, l, c)) {
      cal.CalLayer = l;
      c = newTrial(m, run, cal.calibratedEBc[idx(l)]);
    }
    if (c.taken) cal.hasTakenTrial[idx(l)] = true;
  }
  return check;
}

bool allTaken(const std::vector<CalibrationTrial>& check) {
  return std::all_of(check.begin(), check.end(), [](const CalibrationTrial& c) { return c.taken; });
}

/// Where the chemistry cannot take the calibrated values, a layer among them
/// that has had no taken trial at all has no value to go on from: each such
/// layer is named, and the program stops.
void stopWhereALayerHasNoTakenTrial(FIO::Runtime& rt, const MainState& m, const std::vector<CalibrationTrial>& check) {
  static const FIO::Format stopLine("(A,I3,A)");
  bool stop = false;
  for (int l = 1; l <= static_cast<int>(check.size()); ++l) {
    if (check[idx(l)].taken || m.calibration.hasTakenTrial[idx(l)]) continue;
    FIO::writeFormatted(rt, FIO::CONSOLE, stopLine,
                        {" Calibration stops: no initial base saturation tried for layer", l, " runs"});
    stop = true;
  }
  if (stop) EXITPROGRAM(rt);
}

/// The layer with the largest |error|, from 1 (the first of equals).
int worstLayer(const std::vector<CalibrationTrial>& check) {
  int worst = 1;
  for (int l = 2; l <= static_cast<int>(check.size()); ++l)
    if (std::abs(check[idx(l)].error) > std::abs(check[idx(worst)].error)) worst = l;
  return worst;
}

/// The chemistry of a check that it cannot take, as the pass line and the
/// line of a layer off its target say it.
constexpr const char* NoSolutionFromCalibratedValues = " no solution of the chemistry from the calibrated values";

void showPass(FIO::Runtime& rt, int pass, const std::vector<CalibrationTrial>& check) {
  if (!allTaken(check)) {
    static const FIO::Format noSolutionLine("(A,I3,A,A)");
    FIO::writeFormatted(rt, FIO::CONSOLE, noSolutionLine, {" Calibration pass", pass, ":", NoSolutionFromCalibratedValues});
    return;
  }
  static const FIO::Format passLine("(A,I3,A,1P,E11.3,A,I3)");
  const int worst = worstLayer(check);
  FIO::writeFormatted(rt, FIO::CONSOLE, passLine,
                      {" Calibration pass", pass, ": largest |simulated - observed| EBc",
                       static_cast<float>(std::abs(check[idx(worst)].error)), " in layer", worst});
}

/// Each layer off its target, or whose chemistry has no solution from the
/// calibrated values, on two lines: one line would be longer than 80
/// characters.
void showLayersOffTarget(FIO::Runtime& rt, const MainState& m, const std::vector<CalibrationTrial>& check) {
  static const FIO::Format offLines("(A,I3,A,/,A,1P,E11.3,A,E11.3)");
  static const FIO::Format noSolutionLines("(A,I3,A,/,A)");
  for (int l = 1; l <= static_cast<int>(check.size()); ++l) {
    const CalibrationTrial& c = check[idx(l)];
    if (!c.taken) {
      FIO::writeFormatted(rt, FIO::CONSOLE, noSolutionLines,
                          {" Calibrated layer", l, " does not hold its target:", NoSolutionFromCalibratedValues});
      continue;
    }
    if (std::abs(c.error) <= HoldTolerance) continue;
    const double observed = lastObservedEBc(m.site, l);
    FIO::writeFormatted(rt, FIO::CONSOLE, offLines,
                        {" Calibrated layer", l, " does not hold its target:", " simulated EBc",
                         static_cast<float>(c.simulatedEBc), ", observed", static_cast<float>(observed)});
  }
}

}  // namespace

std::vector<CalibrationTrial> calibrationPasses(FIO::Runtime& rt, MainState& m, const TrialRun& run) {
  CalibrationState& cal = m.calibration;
  const int nLayers = static_cast<int>(cal.calibratedEBc.size());
  std::vector<CalibrationTrial> check;
  cal.hasTakenTrial.assign(cal.calibratedEBc.size(), false);
  for (cal.CalPass = 1; cal.CalPass <= MaxPasses; ++cal.CalPass) {
    const std::vector<double> before = cal.calibratedEBc;
    for (cal.CalLayer = 1; cal.CalLayer <= nLayers; ++cal.CalLayer) calibrateLayer(rt, m, run);
    check = checkLayers(m, run);
    if (check.empty()) break;
    // Where the chemistry cannot take the calibrated values, the next pass
    // goes on from them while every layer has had a taken trial.
    stopWhereALayerHasNoTakenTrial(rt, m, check);
    showPass(rt, cal.CalPass, check);
    // A pass that changed no layer would be repeated by the next one.
    const bool holds = allTaken(check) && std::abs(check[idx(worstLayer(check))].error) <= HoldTolerance;
    if (holds || cal.calibratedEBc == before) break;
  }
  return check;
}

void calibrateBaseSaturation(FIO::Runtime& rt, MainState& m) {
  CalibrationState& cal = m.calibration;
  readCalibrationTargets(rt, m);
  const int nLayers = m.site.general.nLayers;
  const std::size_t n = static_cast<std::size_t>(std::max(nLayers, 0));
  cal.cumEBcError.assign(n, 0.0);
  cal.calibratedEBc.clear();
  for (std::size_t l = 0; l < n; ++l) cal.calibratedEBc.push_back(m.site.layers[l].EBc);
  cal.trials.clear();
  // Every trial, and the run with output, starts from the state the set-up
  // left, so that a trial's result depends on the initial EBc values only.
  const auto setUp = std::make_unique<const CombinationState>(static_cast<const CombinationState&>(m));
  const std::vector<CalibrationTrial> check = calibrationPasses(rt, m, modelTrials(rt, m, *setUp));
  showLayersOffTarget(rt, m, check);
  restoreSetUpState(m, *setUp);
  for (std::size_t l = 0; l < n; ++l) m.site.layers[l].EBc = cal.calibratedEBc[l];
  INITVARS(rt, m.waterChemistry, m.site.general, m.site);
  ROUTINES::SAVE_CAL(rt, siteNameOf(m), nLayers, m.site.layers);
  TYPES::ASSIGN_SOIL(m.RunLayers, m.site.layers);
  TYPES::ASSIGN_GENERAL(m.RunGeneral, m.site.general);
  TYPES::ASSIGN_BIOMASS(m.RunVeg, m.site.veg);
}
