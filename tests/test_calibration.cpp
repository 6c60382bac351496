// The search of the calibration on model responses given as functions (the
// start points, the secant step, the widening, the held second point,
// targets of 0 and 1), the passes on such responses (the memo of trials, the
// best trial that a failed search keeps, the check whose chemistry has no
// solution), the trials of the demo site (their line, the set-up state every
// trial starts from, repeatable results), calibrations of the demo site whose
// targets the model cannot reach, and the demo calibrated as a user runs it:
// every layer on target in the calibrating run and in a later run from the
// stored file.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "CALIBRATION.h"
#include "DemoSupport.h"
#include "MAIN.h"
#include "SINGLE.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

const double lo = sp(0.01f), hi = 1 - lo, tolX = sp(1e-8f), tolF = sp(1e-4f);

/// A search on a layer whose simulated base saturation is `model`(initial
/// EBc), observed `observed`, from `start`; it keeps every trial point.
struct Search {
  std::function<double(double)> model;
  double observed;
  double start = (lo + hi) * 0.5;
  double takenFrom = 0.0;  ///< the chemistry cannot take a trial below this
  std::function<bool(double)> takenAt{};  ///< where set, the points whose trials the chemistry takes
  std::vector<double> trials{};
  double x = -1.0;
  bool done = false, failed = false;
  BestTrial best{};

  bool taken(double p) const { return takenAt ? takenAt(p) : p >= takenFrom; }
  void run() {
    ScriptedConsole c;
    const auto trial = [&](double p) {
      trials.push_back(p);
      const double s = model(p);
      return CalibrationTrial{s - observed, s, taken(p)};
    };
    searchBaseSaturation(c.rt, trial, observed, x, start, lo, hi, tolX, tolF, done, failed, best);
  }
  bool trialsInsideZeroAndOne() const {
    for (double p : trials)
      if (!(p > 0.0 && p < 1.0)) return false;
    return true;
  }
  /// Every trial after one that the chemistry did not take is the held
  /// second point (at the widenings' reach) or halfway between that trial and
  /// an earlier one that it took.
  bool movesHalfwayBackAfterAnUntakenTrial() const {
    for (std::size_t k = 1; k + 1 < trials.size(); ++k) {
      if (taken(trials[k])) continue;
      const double next = trials[k + 1];
      bool halfway = next == lo / 1e4 && k == 1;
      for (std::size_t j = 0; j < k; ++j)
        if (taken(trials[j]) && next == (trials[k] + trials[j]) * 0.5) halfway = true;
      if (!halfway) return false;
    }
    return true;
  }
  bool noPointTriedTwice() const {
    for (std::size_t i = 0; i < trials.size(); ++i)
      for (std::size_t k = 0; k < i; ++k)
        if (trials[i] == trials[k]) return false;
    return true;
  }
};

// First point 0.5 simulated as 0.4, observed 0.3. Both start points end
// above the target, so the interval widens downwards; on a linear response
// the secant through the bracket's ends then meets the target at once.
TEST(CalibrationSearch, SecondPointByOddsScalingThenTheSecant) {
  Search s{[](double x) { return 0.8 * x; }, 0.3};
  s.run();
  ASSERT_EQ(s.trials.size(), 4u);
  EXPECT_EQ(s.trials[0], 0.5);
  EXPECT_NEAR(s.trials[1], 0.391304347826087, 1e-15);
  EXPECT_NEAR(s.trials[2], lo / 100, 1e-15);
  EXPECT_NEAR(s.trials[3], 0.375, 1e-15);
  EXPECT_TRUE(s.done);
  EXPECT_EQ(s.x, s.trials[3]);
}

// A later pass starts the search at the layer's calibrated value; the odds
// scaling follows from there.
TEST(CalibrationSearch, StartsWhereItIsTold) {
  Search s{[](double x) { return 0.8 * x; }, 0.3, 0.4};
  s.run();
  ASSERT_GE(s.trials.size(), 2u);
  EXPECT_EQ(s.trials[0], 0.4);
  // Odds 0.4/0.6 times (1 - 0.32)/0.32 times 0.3/0.7.
  const double r = (0.4 / 0.6) * (0.68 / 0.32) * (0.3 / 0.7);
  EXPECT_NEAR(s.trials[1], r / (r + 1), 1e-15);
  EXPECT_TRUE(s.done);
  EXPECT_NEAR(s.x, 0.375, 1e-4 / 0.8);
}

// The second point is the odds-scaled one wherever that is a base
// saturation the exchange holds and the chemistry can take its trial,
// however far below the widenings' reach; only another point is held (at
// lo/10^4 here), and no point is tried twice.
TEST(CalibrationSearch, SecondPointHeldOnlyWhereItCannotBeTried) {
  const auto steep = [](double x) { return std::min(0.999, 1000 * x); };
  struct Case {
    const char* what;
    std::function<double(double)> model;
    double observed;
    double takenFrom;
    std::vector<double> trials;  // after the first; 0 for the odds-scaled point
    bool failed;
  } cases[] = {
      {"target reached below the widenings' reach", steep, 1e-4, 0.0, {0}, false},
      {"odds point below 2^-52", [](double) { return 0.999; }, 1e-14, 0.0, {lo / 1e4, lo / 100}, true},
      {"target of 0", [](double x) { return 0.2 + 0.6 * x; }, 0.0, 0.0, {lo / 1e4, lo / 100}, true},
      {"odds point that the chemistry cannot take", [](double x) { return x < 0.1 ? x : 0.999; }, 2e-5, 1e-7,
       {0, lo / 1e4}, false},
      {"start point that the chemistry cannot take", steep, 0.3, 0.6, {}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Search s{k.model, k.observed};
    s.takenFrom = k.takenFrom;
    s.run();
    const double s0 = k.model(0.5), o = k.observed;
    const double r = (1 - s0) / s0 * (o / (1 - o));
    ASSERT_EQ(s.trials.size(), 1 + k.trials.size());
    for (std::size_t t = 0; t < k.trials.size(); ++t) {
      const double expected = k.trials[t] != 0 ? k.trials[t] : r / (r + 1);
      EXPECT_NEAR(s.trials[t + 1], expected, 1e-9 * expected) << "trial " << t + 2;
    }
    EXPECT_EQ(s.failed, k.failed);
    EXPECT_EQ(s.done, !k.failed);
    EXPECT_TRUE(s.noPointTriedTwice());
    if (k.failed)
      EXPECT_EQ(s.x, -1.0);
    else
      EXPECT_LE(std::abs(k.model(s.x) - o), tolF);
  }
}

// A point whose trial the chemistry cannot take does not end the search:
// the search moves it halfway back towards a point already taken, again
// while the chemistry cannot take it, and goes on from the first point taken.
// The widened interval stays as it is. The search fails only where none of
// those points is taken. A secant point moves back towards the newer point
// of the pair it came from: the upper start point for the first secant
// step, the secant point before it for a later one.
TEST(CalibrationSearch, AnUntakenPointMovesHalfwayBackTowardsATakenPoint) {
  const auto cubeRoot = [](double x) { return 0.9 * std::cbrt(x); };
  const auto twice = [](double x) { return std::min(0.999, 2 * x); };
  const auto square = [](double x) { return x * x; };
  struct Case {
    const char* what;
    std::function<double(double)> model;
    double observed;
    std::function<bool(double)> takenAt;
    bool failed;
    std::size_t towards = 0;  ///< where set, the trial (from 1) towards which the first untaken point moves back
  } cases[] = {
      // Both start points above the target; no trial below 0.003 is taken,
      // so each widening point moves back towards the lower start point.
      {"widening below both start points", cubeRoot, 0.9 * std::cbrt(0.06), [](double p) { return p >= 0.003; },
       false},
      // The odds-scaled point and the held point lie where no trial is
      // taken: the second point moves back towards the first.
      {"second point", twice, 0.2, [](double p) { return p >= 0.003; }, false},
      // The secant point falls into a band that the chemistry cannot take,
      // inside a bracket of taken points: the first, from the start points
      // 0.5 and 0.229, moves back towards 0.5; the second, from 0.5 and the
      // first secant point 0.280, towards 0.280.
      {"secant point", square, 0.09, [](double p) { return p < 0.27 || p > 0.29; }, false, 1},
      {"a later secant point", square, 0.09, [](double p) { return p < 0.29 || p > 0.298; }, false, 3},
      // Nothing below the start point is taken.
      {"no point back is taken", [](double x) { return x; }, 0.1, [](double p) { return p >= 0.5; }, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Search s{k.model, k.observed};
    s.takenAt = k.takenAt;
    s.run();
    bool untaken = false;
    for (double p : s.trials) untaken = untaken || !s.taken(p);
    EXPECT_TRUE(untaken) << "no trial that the chemistry does not take: not a test of one";
    EXPECT_TRUE(s.movesHalfwayBackAfterAnUntakenTrial());
    if (k.towards) {
      std::size_t u = 0;
      while (u < s.trials.size() && s.taken(s.trials[u])) ++u;
      ASSERT_LT(u + 1, s.trials.size());
      ASSERT_LT(k.towards, u + 1);
      EXPECT_EQ(s.trials[u + 1], (s.trials[u] + s.trials[k.towards - 1]) * 0.5);
    }
    EXPECT_TRUE(s.noPointTriedTwice());
    EXPECT_EQ(s.failed, k.failed);
    EXPECT_EQ(s.done, !k.failed);
    if (k.failed) {
      EXPECT_EQ(s.x, -1.0);
      EXPECT_LE(s.trials.size(), 20u);
    } else {
      EXPECT_TRUE(s.taken(s.x));
      EXPECT_LE(std::abs(k.model(s.x) - k.observed), tolF);
    }
  }
}

// Once the widening has begun only a change of sign ends it: a widening
// point within the tolerance, but on the same side, does not.
TEST(CalibrationSearch, WideningEndsOnlyOnAChangeOfSign) {
  struct Case {
    const char* what;
    std::function<double(double)> model;
    double observed;
    bool failed;
    std::size_t trials;
  } cases[] = {
      // Always above the observation, within the tolerance from 1e-4 on.
      {"no change of sign", [](double x) { return 0.1 + 2e-5 + 0.5 * x; }, 0.1, true, 4},
      // Within the tolerance at 1e-4, below the observation at 1e-6.
      {"change of sign at the second widening", [](double x) { return 0.1 - 5e-6 + 0.5 * x; }, 0.1, false, 4},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Search s{k.model, k.observed};
    s.run();
    EXPECT_EQ(s.failed, k.failed);
    EXPECT_EQ(s.done, !k.failed);
    ASSERT_EQ(s.trials.size(), k.trials);
    EXPECT_NEAR(s.trials[2], lo / 100, 1e-12);
    EXPECT_NEAR(s.trials[3], lo / 10000, 1e-14);
    if (k.failed)
      EXPECT_EQ(s.x, -1.0);  // untouched
    else
      EXPECT_EQ(s.x, s.trials[3]);
  }
}

// Both start points too high (a layer whose base saturation answers steeply
// to its initial value near 0): the search widens towards lower saturation,
// to a hundredth of the interval's lower end, where the layer ends below its
// target, and then finds the target inside that lower bracket.
TEST(CalibrationSearch, BothStartPointsTooHighWidenDownwardsAndFindTheTarget) {
  Search s{[](double x) { return 0.9 * std::cbrt(x); }, 0.05};
  s.run();
  ASSERT_GE(s.trials.size(), 3u);
  EXPECT_EQ(s.trials[0], 0.5);
  EXPECT_GT(s.model(s.trials[0]), s.observed);
  EXPECT_GT(s.model(s.trials[1]), s.observed);
  EXPECT_NEAR(s.trials[2], lo / 100, 1e-15);
  EXPECT_FALSE(s.failed);
  EXPECT_TRUE(s.done);
  EXPECT_LE(std::abs(s.model(s.x) - s.observed), tolF);
  EXPECT_NEAR(s.x, std::pow(0.05 / 0.9, 3), 1e-4 * 3 * std::pow(0.05 / 0.9, 3) / 0.05);
  for (std::size_t k = 3; k < s.trials.size(); ++k) {
    EXPECT_GE(s.trials[k], lo / 100);
    EXPECT_LE(s.trials[k], std::min(s.trials[0], s.trials[1]));
  }
}

// Observations of exactly 0 and 1: every trial lies strictly between 0 and
// 1; a model that cannot come within the tolerance of them fails the
// search, one that can gives its point.
TEST(CalibrationSearch, TargetsOfZeroAndOne) {
  struct Case {
    const char* what;
    std::function<double(double)> model;
    double observed;
    bool failed;
  } cases[] = {
      {"1, out of reach", [](double x) { return 0.2 + 0.6 * x; }, 1.0, true},
      {"0, out of reach", [](double x) { return 0.2 + 0.6 * x; }, 0.0, true},
      {"1, within the tolerance near 1", [](double x) { return x; }, 1.0, false},
      {"0, within the tolerance near 0", [](double x) { return x; }, 0.0, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Search s{k.model, k.observed};
    s.run();
    EXPECT_TRUE(s.trialsInsideZeroAndOne());
    EXPECT_TRUE(s.noPointTriedTwice());
    EXPECT_EQ(s.failed, k.failed);
    if (!k.failed) {
      EXPECT_TRUE(s.done);
      EXPECT_LE(std::abs(s.model(s.x) - k.observed), tolF);
      EXPECT_EQ(s.trials.size(), 2u);
    }
  }
}

/// The passes of the calibration on a model given as a function: `model`
/// gives every layer's EBc at the end of a run from the initial EBc of every
/// layer to `year`; the chemistry takes no state whose initial EBc of some
/// layer lies below `takenFrom`, or, where `takenAt` is set, no run that it
/// does not take. Every trial that the passes ask for is kept, and so is the
/// exit status of a stop.
struct Passes {
  using State = std::vector<double>;
  std::function<State(const State&, double year)> model;
  State initial;               ///< initial EBc of every layer before the calibration
  State observed;              ///< the target of every layer
  std::vector<double> years;   ///< the observation year of every layer
  double takenFrom = 0.0;
  std::function<bool(const State&, double year)> takenAt{};
  struct Asked {
    int pass, layer;
    State state;
  };
  std::vector<Asked> asked{};
  std::vector<CalibrationTrial> check{};
  std::unique_ptr<MainState> m = std::make_unique<MainState>();
  std::string console{};
  int status = 0;

  bool taken(const State& state, double year = 0) const {
    if (takenAt) return takenAt(state, year);
    for (double x : state)
      if (x < takenFrom) return false;
    return true;
  }
  void run() {
    ScriptedConsole c;
    CalibrationState& cal = m->calibration;
    for (std::size_t l = 0; l < initial.size(); ++l) {
      m->site.nObs[l] = 1;
      m->site.obsYear[0][l] = years[l];
      m->site.obsEBc[0][l] = observed[l];
    }
    cal.calibratedEBc = initial;
    const TrialRun trial = [&](double x) {
      State state = cal.calibratedEBc;
      state[static_cast<std::size_t>(cal.CalLayer - 1)] = x;
      asked.push_back({cal.CalPass, cal.CalLayer, state});
      const double year = years[static_cast<std::size_t>(cal.CalLayer - 1)];
      TrialRecord t;
      t.taken = taken(state, year);
      if (t.taken) t.endEBc.push_back(model(state, year));
      return t;
    };
    status = testsupport::status([&] { check = calibrationPasses(c.rt, *m, trial); });
    console = c.text();
  }
  /// Whether a search of `layer` in a pass after the first asked for a state
  /// that the chemistry does not take.
  bool laterPassMeetsAnUntakenTrial(int layer) const {
    for (const Asked& a : asked)
      if (a.pass > 1 && a.layer == layer && !taken(a.state)) return true;
    return false;
  }
};

// Responses in odds: a layer's end odds are the square root of its initial
// odds (so that the odds-scaled second point of a search falls short of the
// target) times a factor that the other layer's initial EBc sets.
double logit(double p) { return std::log(p / (1 - p)); }
double logistic(double z) { return 1 / (1 + std::exp(-z)); }

// Two layers that act on one another; the chemistry takes no trial that
// starts a layer below 0.003. Each pass moves layer 1 a little, which moves
// layer 2 off its target; in the third pass both start points of layer 2's
// search end above its target, so the search widens downwards to lo/100,
// which the chemistry cannot take. It moves back halfway towards the lower
// start point and goes on from there: every layer holds its target.
TEST(CalibrationPasses, ALaterPassWhoseStartPointsLieOnOneSideOfTheTargetReachesIt) {
  Passes p;
  p.model = [](const Passes::State& x, double) {
    return Passes::State{logistic(0.5 * logit(x[0]) + 0.4 * (x[1] - 0.5) - 0.5),
                         logistic(0.5 * logit(x[1]) - 0.5 * (x[0] - 0.5) - 1.0)};
  };
  p.initial = {0.5, 0.9};
  p.observed = {0.3, 0.2};
  p.years = {1996, 1996};
  p.takenFrom = 0.003;
  p.run();
  EXPECT_TRUE(p.laterPassMeetsAnUntakenTrial(2)) << "not a test of a later pass" << p.console;
  EXPECT_EQ(p.console.find("No calibrated"), std::string::npos) << p.console;
  ASSERT_EQ(p.check.size(), 2u);
  for (std::size_t l = 0; l < 2; ++l) EXPECT_LE(std::abs(p.check[l].error), 1e-3) << "layer " << l + 1;
}

// Layers observed in different years: a trial of a state that ran to the
// observation year of layer 1 does not stand in for a trial of the same state
// to the year of layer 2, whose base saturation has gone on falling since.
// Layer 2's search starts from the state of layer 1's last trial, so it
// makes that trial again for its own year; and the check reads every
// layer's error from a trial that ran to that layer's year.
TEST(CalibrationPasses, ATrialToAnotherObservationYearDoesNotStandInForOne) {
  Passes p;
  p.model = [](const Passes::State& x, double year) {
    const double falling = 0.05 * (year - 1990);
    return Passes::State{logistic(0.5 * logit(x[0]) - 0.2 * x[1] - falling),
                         logistic(0.5 * logit(x[1]) - 0.2 * x[0] - falling)};
  };
  p.initial = {0.5, 0.5};
  p.observed = {0.3, 0.2};
  p.years = {1990, 2000};
  p.run();
  ASSERT_GE(p.asked.size(), 2u);
  bool layer2AtItsStart = false;
  for (const auto& a : p.asked)
    if (a.layer == 2 && a.state[1] == 0.5) layer2AtItsStart = true;
  EXPECT_TRUE(layer2AtItsStart);
  ASSERT_EQ(p.check.size(), 2u);
  const Passes::State& calibrated = p.m->calibration.calibratedEBc;
  for (std::size_t l = 0; l < 2; ++l) {
    SCOPED_TRACE("layer " + std::to_string(l + 1));
    EXPECT_EQ(p.check[l].simulatedEBc, p.model(calibrated, p.years[l])[l]);
    EXPECT_LE(std::abs(p.check[l].error), 1e-3);
  }
}

// A layer whose target lies below what any initial base saturation gives
// (its end EBc is at least 0.3), with no trial below 0.003 taken: its search
// fails in each pass, and each time widens to the same points, lo/100 and
// lo/10^4, which move back towards the start point; the layer keeps its best
// trial, the lowest point taken, from which the next pass starts. The trials
// that the chemistry could not take are recorded too: no state is run twice.
TEST(CalibrationPasses, AStateTheChemistryCannotTakeIsNotRunTwice) {
  Passes p;
  p.model = [](const Passes::State& x, double) {
    return Passes::State{logistic(0.5 * logit(x[0]) - 0.5), 0.3 + 0.5 * x[1]};
  };
  p.initial = {0.5, 0.2};
  p.observed = {0.3, 0.1};
  p.years = {1996, 1996};
  p.takenFrom = 0.003;
  p.run();
  EXPECT_NE(p.console.find(" Calibration pass  2:"), std::string::npos) << "one pass: not a test" << p.console;
  bool searchedAgain = false;
  for (const auto& a : p.asked) searchedAgain = searchedAgain || (a.pass == 2 && a.layer == 2);
  EXPECT_TRUE(searchedAgain);
  EXPECT_NE(p.console.find(" No calibrated base saturation found for layer  2;\n it keeps its best trial"),
            std::string::npos)
      << p.console;
  for (std::size_t i = 0; i < p.asked.size(); ++i)
    for (std::size_t k = 0; k < i; ++k)
      EXPECT_FALSE(p.asked[i].layer == p.asked[k].layer && p.asked[i].state == p.asked[k].state)
          << "trial " << i + 1 << " repeats trial " << k + 1;
  const double kept = p.m->calibration.calibratedEBc[1];
  EXPECT_GE(kept, 0.003);
  EXPECT_LT(kept, 0.0031);
}

// A layer whose target lies below what any initial base saturation gives
// (its end EBc is 0.3 + 0.5 x its initial EBc): its search fails, and in the
// first pass its best trial is the lowest point tried, the second widening's
// lo/10^4. The layer keeps that trial where it is better than the value it
// had, or where the chemistry cannot take that value; a value it had that
// does better stays. A later pass starts from the value kept, and keeps it
// or a better trial.
TEST(CalibrationPasses, AFailedSearchKeepsItsBestTrial) {
  const double bestPoint = lo / 100 / 100;
  struct Case {
    const char* what;
    double had;        // the layer's set-up value
    double takenFrom;  // the chemistry takes no trial below this
    double kept;  // in the first pass
    const char* line;
  } cases[] = {
      {"a value that does worse", 0.9, 0.0, bestPoint,
       " No calibrated base saturation found for layer  1;\n it keeps its best trial  1.000E-06, simulated EBc  3.000E-01\n"},
      {"a value that does better", 1e-9, 0.0, 1e-9,
       " No calibrated base saturation found for layer  1; it keeps  1.000E-09\n"},
      {"a value the chemistry cannot take", 1e-9, 1e-7, bestPoint,
       " No calibrated base saturation found for layer  1;\n it keeps its best trial  1.000E-06, simulated EBc  3.000E-01\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Passes p;
    p.model = [](const Passes::State& x, double) { return Passes::State{0.3 + 0.5 * x[0]}; };
    p.initial = {k.had};
    p.observed = {0.1};
    p.years = {1996};
    p.takenFrom = k.takenFrom;
    p.run();
    ASSERT_EQ(p.status, 0) << p.console;
    EXPECT_EQ(p.console.find(" No calibrated"), p.console.find(k.line)) << p.console;
    const double calibrated = p.m->calibration.calibratedEBc[0];
    EXPECT_LE(calibrated, k.kept);
    EXPECT_GE(calibrated, k.takenFrom);
    ASSERT_EQ(p.check.size(), 1u);
    EXPECT_TRUE(p.check[0].taken);
    EXPECT_EQ(p.check[0].simulatedEBc, 0.3 + 0.5 * calibrated);
  }
}

// Layer 1 observed in 1990, layer 2 in 2000; the chemistry cannot take a run
// past 1995 from some states. Where it cannot take the calibrated values of
// a layer that has had a taken trial, the calibration goes on from them: in
// pass 2 layer 1 moves to 0.366, from where no run of layer 2 past 1995 is
// taken while layer 1 lies above 0.3; layer 2 keeps its value of pass 1, and
// the passes end when they change no layer, with the check of layer 2 not
// taken. Where the layer has had no taken trial at all (no run past 1995 is
// taken while layer 2 lies above 0.3, its set-up value 0.4 among them), the
// calibration stops, naming it.
TEST(CalibrationPasses, ACheckTheChemistryCannotTakeStopsOnlyWhereALayerHasNoTakenTrial) {
  struct Case {
    const char* what;
    double setUp2;
    std::function<bool(const Passes::State&, double)> takenAt;
    int status;
    const char* line;
  } cases[] = {
      {"every layer has had a taken trial", 0.9,
       [](const Passes::State& x, double year) { return year < 1995 || x[0] <= 0.3; }, 0,
       " Calibration pass  2: no solution of the chemistry from the calibrated values\n"},
      {"layer 2 has had none", 0.4, [](const Passes::State& x, double year) { return year < 1995 || x[1] <= 0.3; },
       1, " Calibration stops: no initial base saturation tried for layer  2 runs\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Passes p;
    p.model = [](const Passes::State& x, double) {
      return Passes::State{logistic(0.5 * logit(x[0]) + 0.4 * (x[1] - 0.5) - 0.5), logistic(0.5 * logit(x[1]) - 1.0)};
    };
    p.initial = {0.5, k.setUp2};
    p.observed = {0.3, 0.2};
    p.years = {1990, 2000};
    p.takenAt = k.takenAt;
    p.run();
    EXPECT_EQ(p.status, k.status) << p.console;
    EXPECT_NE(p.console.find(k.line), std::string::npos) << p.console;
    EXPECT_EQ(p.console.find("layer  1 runs"), std::string::npos) << p.console;
    if (k.status != 0) continue;
    EXPECT_EQ(p.console.find("Calibration stops"), std::string::npos) << p.console;
    ASSERT_EQ(p.check.size(), 2u);
    EXPECT_TRUE(p.check[0].taken);
    EXPECT_FALSE(p.check[1].taken);
  }
}

class CalibrationOfTheDemo : public testsupport::TempDirTest {
 protected:
  /// The demo's first combination, set up for trials of layer 1 against one
  /// observation of base saturation `observed` in `year`; `setUp` holds the
  /// state the trials start from.
  std::unique_ptr<MainState> trialsOfLayer1(ScriptedConsole& c, double year, double observed) {
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
    auto m = testsupport::demoCombination(c.rt, false);
    CalibrationState& cal = m->calibration;
    cal.CalLayer = 1;
    cal.cumEBcError.assign(m->site.layers.size(), 0.0);
    for (const SoilLayer& l : m->site.layers) cal.calibratedEBc.push_back(l.EBc);
    m->site.nObs[0] = 1;
    m->site.obsYear[0][0] = year;
    m->site.obsEBc[0][0] = observed;
    setUp = std::make_unique<CombinationState>(static_cast<const CombinationState&>(*m));
    return m;
  }
  double trialAt(ScriptedConsole& c, MainState& m, double x) {
    STEPTHROUGHQUILDER(c.rt, m, *setUp, x);
    return m.calibration.cumEBcError[0];
  }
  std::unique_ptr<CombinationState> setUp;
};

// A trial's line shows the layer, the simulated minus the observed base
// saturation (the function value of the search: positive when the run ends
// above the observation), the simulated and the observed base saturation.
TEST_F(CalibrationOfTheDemo, TheTrialLineShowsSimulatedMinusObservedBaseSaturation) {
  ScriptedConsole c;
  auto m = trialsOfLayer1(c, 1950, 0.17);
  const std::size_t from = c.text().size();
  trialAt(c, *m, 0.5);
  const double simulated = m->RunLayers[0].EBc;
  ASSERT_GT(simulated, 0.3);  // a year from 0.5 ends well above the observation
  EXPECT_EQ(m->calibration.cumEBcError[0], simulated - 0.17);
  const std::string text = c.text().substr(from);
  const std::size_t at = text.find(" 1 cumEBcError: ");
  ASSERT_NE(at, std::string::npos) << text;
  std::istringstream line(text.substr(at + 16));
  double error = 0, shownSimulated = 0, shownObserved = 0;
  ASSERT_TRUE(line >> error >> shownSimulated >> shownObserved) << text;
  EXPECT_NEAR(error, simulated - 0.17, 5e-4 * (simulated - 0.17));
  EXPECT_NEAR(shownSimulated, simulated, 5e-4 * simulated);
  EXPECT_NEAR(shownObserved, 0.17, 1e-6);
}

// Every trial starts from the combination's set-up state: whatever a trial
// over fifty years leaves in the trees' dead wood, the litter, the net N
// mineralisation, the snow's solute concentrations, the ground vegetation,
// the growth model's temperature or the step length, the next trial starts
// where the set-up did. (A trial whose observation lies before the start
// year runs no step, so it shows its start.)
TEST_F(CalibrationOfTheDemo, EveryTrialStartsFromTheSetUpState) {
  ScriptedConsole c;
  auto m = trialsOfLayer1(c, 1998, 0.17);
  using Values = std::vector<double>;
  const struct {
    const char* what;
    std::function<Values(const CombinationState&)> values;
  } parts[] = {
      {"dead wood", [](const CombinationState& s) { return Values(s.growth.DeadWood.begin(), s.growth.DeadWood.end()); }},
      {"net N mineralisation of this year", [](const CombinationState& s) { return s.decomposition.NetNMinYr; }},
      {"net N mineralisation of last year", [](const CombinationState& s) { return s.decomposition.NetNMinLastYr; }},
      {"foliage litter", [](const CombinationState& s) { return Values(s.litter.foliage.nuts.begin(), s.litter.foliage.nuts.end()); }},
      {"snow solute concentrations",
       [](const CombinationState& s) { return Values(s.hydro.SnowSoluteConc.begin(), s.hydro.SnowSoluteConc.end()); }},
      {"ground-vegetation cover", [](const CombinationState& s) { return s.cover; }},
      {"day of the last record", [](const CombinationState& s) { return Values{s.run.LastDay}; }},
      {"mean annual temperature", [](const CombinationState& s) { return Values{s.growth.MeanAnnualTemp}; }},
  };
  trialAt(c, *m, 0.9);
  for (const auto& part : parts) {
    SCOPED_TRACE(part.what);
    EXPECT_NE(part.values(*m), part.values(*setUp)) << "the fifty years changed nothing: not a test of the start";
  }
  setUp->site.obsYear[0][0] = 1949;
  trialAt(c, *m, 0.5);
  for (const auto& part : parts) {
    SCOPED_TRACE(part.what);
    EXPECT_EQ(part.values(*m), part.values(*setUp));
  }
}

// Two trials at the same point agree whatever trials ran between them: the
// only thing they carry over is the H+ solver's bracket factors, which
// change the solver's path to the same root.
TEST_F(CalibrationOfTheDemo, TrialsAtTheSamePointAgree) {
  ScriptedConsole c;
  auto m = trialsOfLayer1(c, 1998, 0.17);
  const double first = trialAt(c, *m, 0.5);
  trialAt(c, *m, 0.2);
  trialAt(c, *m, 0.9);
  EXPECT_NEAR(trialAt(c, *m, 0.5), first, 1e-7);
}

// A target so low that the odds-scaled second point starts the top layer
// with so little base saturation (9e-14) that a month of its chemistry has
// no solution. The search does not use that trial and goes on from the held
// point, without a stop; that point already ends within the search's
// tolerance of the target. The chemistry's message and the calibration's
// line each stand on lines of their own, not after the progress dots, and no
// line is longer than 80 characters.
TEST_F(CalibrationOfTheDemo, ATrialTheChemistryCannotTakeIsNotUsed) {
  ScriptedConsole c;
  auto m = trialsOfLayer1(c, 1998, 1e-14);
  const std::size_t from = c.text().size();
  double x = -1;
  bool done = true, failed = false;
  BestTrial best;
  const TrialRun run = modelTrials(c.rt, *m, *setUp);
  ASSERT_EQ(testsupport::status([&] { BISECTSOLVER(c.rt, *m, run, x, 0.5, lo, hi, tolX, tolF, done, failed, best); }),
            0);
  const std::string text = c.text().substr(from);
  EXPECT_NE(text.find("\n No solution of the sulphate and base-cation balances in layer 1"), std::string::npos) << text;
  EXPECT_NE(text.find("\n No solution of the chemistry from this base saturation: not used\n"), std::string::npos);
  EXPECT_EQ(text.find("Press"), std::string::npos) << text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_FALSE(failed);
  EXPECT_TRUE(done);
  EXPECT_NEAR(x, lo / 1e4, 1e-18);
  // Recorded: 0.5, the odds-scaled point (not taken) and the held point.
  const std::vector<TrialRecord>& trials = m->calibration.trials;
  ASSERT_EQ(trials.size(), 3u);
  EXPECT_TRUE(trials[0].taken);
  EXPECT_FALSE(trials[1].taken);
  EXPECT_TRUE(trials[2].taken);
  EXPECT_LE(std::abs(m->calibration.cumEBcError[0]), tolF);
}

// The demo site calibrated against observed base saturations of 0 (layer 3)
// and 1 (layer 4). Layer 3 comes within the tolerance of 0. Layer 4 holds an
// H+ a thousandth of what its solution gives, so the exchanger made
// consistent with it gives up base cations at once and does not reach 1
// within the tolerance: its search fails in every pass, it keeps its best
// trial, the highest initial value tried, and the console names it as off
// target, each line within 80 characters. The calibration ends all the same
// (the passes stop once a pass changes no layer), and every layer stores a
// base saturation with its own selectivity.

/// The demo's first combination with targets of 0 (layer 3) and 1 (layer 4)
/// in 1960, its layer 4 with a thousandth of the H+ of its solution.
std::unique_ptr<MainState> demoWithTargetsOfZeroAndOne(ScriptedConsole& c, const std::filesystem::path& dir) {
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir, std::filesystem::copy_options::recursive);
  writeFile("data/sites/Skogaby/Skogaby.cal",
            "Calibration targets\nlayer / year / ECa / EMg / EK\n"
            "1\n1960\n0.040\n0.015\n0.010\n"
            "2\n1960\n0.035\n0.012\n0.008\n"
            "3\n1960\n0.0\n0.0\n0.0\n"
            "4\n1960\n1.0\n0.0\n0.0\n");
  auto m = testsupport::demoCombination(c.rt, false);
  m->site.layers[3].H /= 1000;
  return m;
}

TEST_F(CalibrationOfTheDemo, TargetsOfZeroAndOneLeaveEveryLayerWithItsOwnSelectivity) {
  ScriptedConsole c;
  auto m = demoWithTargetsOfZeroAndOne(c, dir());
  const SoilLayer& fourth = m->site.layers[3];
  const std::size_t from = c.text().size();
  ASSERT_EQ(testsupport::status([&] { calibrateBaseSaturation(c.rt, *m); }), 0) << c.text().substr(from);
  const std::string text = c.text().substr(from);
  EXPECT_EQ(text.find("NaN"), std::string::npos);
  EXPECT_EQ(text.find("Problems in calculating H"), std::string::npos);
  EXPECT_EQ(text.find(" No calibrated base saturation found for layer  3;"), std::string::npos) << text;
  EXPECT_NE(text.find(" No calibrated base saturation found for layer  4;\n it keeps its best trial  1.000E+00"),
            std::string::npos)
      << text;
  EXPECT_LE(m->site.layers[2].EBc, 1e-5);
  EXPECT_GT(fourth.EBc, 0.999);
  EXPECT_NE(text.find(" Calibrated layer  4 does not hold its target:\n simulated EBc"), std::string::npos) << text;
  EXPECT_EQ(text.find(" Calibrated layer  3 does not hold"), std::string::npos) << text;
  EXPECT_EQ(text.find(" Calibration pass 10"), std::string::npos) << text;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;

  std::istringstream stored(testsupport::readFile("data/sites/Skogaby/Skogaby.bs"));
  std::string heading;
  std::getline(stored, heading);
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE("layer " + std::to_string(i + 1));
    const SoilLayer& l = m->site.layers[i];
    double EBc = 0, selectivity = 0;
    ASSERT_TRUE(stored >> EBc >> selectivity);
    EXPECT_NEAR(EBc, l.EBc, 1e-6 * l.EBc);
    EXPECT_NEAR(selectivity, l.bcSelectivity, 1e-6 * l.bcSelectivity);
    // The stored pair obeys the Gapon relation at the layer's H+ and Bc.
    EXPECT_NEAR(l.bcSelectivity, l.H * l.H * l.EBc * l.EBc / ((1 - l.EBc) * (1 - l.EBc) * l.Bc),
                1e-12 * l.bcSelectivity);
  }
}

// As above, with layer 4 set up at a base saturation of 3e-16, from which the
// chemistry of its first month has no solution: so has every trial of layers
// 1 to 3 in the first pass, which keep their values. The search of layer 4
// fails, but it has taken trials, and the layer keeps the best of them.
// With that value every layer's trial runs: the calibration goes on and
// ends, and the file of calibrated values holds it.
TEST_F(CalibrationOfTheDemo, ASetUpValueTheChemistryCannotTakeGivesWayToATakenTrial) {
  ScriptedConsole c;
  auto m = demoWithTargetsOfZeroAndOne(c, dir());
  m->site.layers[3].EBc = 3e-16;
  const std::size_t from = c.text().size();
  ASSERT_EQ(testsupport::status([&] { calibrateBaseSaturation(c.rt, *m); }), 0) << c.text().substr(from);
  const std::string text = c.text().substr(from);
  for (const char* line : {" No calibrated base saturation found for layer  1; it keeps  8.000E-02\n",
                           " No calibrated base saturation found for layer  4;\n it keeps its best trial  1.000E+00",
                           " Calibration pass  2: largest"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  std::istringstream stored(testsupport::readFile("data/sites/Skogaby/Skogaby.bs"));
  std::string heading;
  std::getline(stored, heading);
  std::vector<double> EBc(4), selectivity(4);
  for (std::size_t i = 0; i < 4; ++i) ASSERT_TRUE(stored >> EBc[i] >> selectivity[i]);
  EXPECT_GT(EBc[3], 0.999);
  EXPECT_NEAR(EBc[3], m->site.layers[3].EBc, 1e-6);
}

// The demo calibrated as a user runs it: calibration on, one scenario
// combination, then a second program run that reads the stored file. Its
// four layers act on one another, so the calibration takes more than one
// pass; at its end every layer holds its target in December of the
// observation year, in the calibrating run's own result files and in the
// later run's, and the two runs' result files agree within the H+ solver's
// tolerance (the second run starts with fresh bracket factors).
class DemoCalibratedAsAUserRunsIt : public testsupport::TempDirTest {
 protected:
  const std::filesystem::path results = "data/sites/Skogaby/results";
  static constexpr double targets[] = {0.17, 0.07, 0.05, 0.065};  // Skogaby.cal, 1998
  // Data rows of the per-layer files are months from January of the start
  // year 1950: December 1998 is row 12 x 49.
  static constexpr std::size_t December1998 = 12 * 49;

  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
    testsupport::editFile("data/common/initfile.txt", "\nF            ! T or F: T fits", "\nT            ! T or F: T fits");
    testsupport::editFile("data/common/initfile.txt", "\n1 2    ! deposition", "\n1      ! deposition");
    testsupport::editFile("data/common/initfile.txt", "\n1 2    ! management", "\n1      ! management");
  }

  static std::vector<std::string> split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, at);) parts.push_back(part);
    return parts;
  }

  /// The modelled base saturation of every layer in December 1998.
  std::vector<double> baseSaturationDecember1998() const {
    std::vector<double> bs;
    for (int l = 1; l <= 4; ++l) {
      const auto lines = split(testsupport::readFile(results / ("Skogaby.res" + std::to_string(l) + ".111.txt")), '\n');
      EXPECT_GT(lines.size(), December1998);
      if (lines.size() <= December1998) return {};
      bs.push_back(std::stod(split(lines[December1998], '\t').at(1)));
    }
    return bs;
  }

  /// One unit of the last digit that the field shows.
  static double lastDigit(const std::string& field) {
    const std::size_t point = field.find('.');
    const std::size_t exponent = field.find_first_of("Ee");
    int decimals = 0;
    if (point != std::string::npos) decimals = static_cast<int>((exponent == std::string::npos ? field.size() : exponent) - point - 1);
    const int power = exponent == std::string::npos ? 0 : std::stoi(field.substr(exponent + 1));
    return std::pow(10.0, power - decimals);
  }

  /// Where two result texts differ by more than one unit of the last printed
  /// digit and 0.1 % of the value; empty when they do not.
  static std::string beyondTolerance(const std::string& a, const std::string& b) {
    const auto linesA = split(a, '\n'), linesB = split(b, '\n');
    if (linesA.size() != linesB.size()) return "the line counts differ";
    for (std::size_t i = 0; i < linesA.size(); ++i) {
      const auto fa = split(linesA[i], '\t'), fb = split(linesB[i], '\t');
      if (fa.size() != fb.size()) return "line " + std::to_string(i + 1) + ": the field counts differ";
      for (std::size_t k = 0; k < fa.size(); ++k) {
        if (fa[k] == fb[k]) continue;
        char* endA = nullptr;
        char* endB = nullptr;
        const double x = std::strtod(fa[k].c_str(), &endA), y = std::strtod(fb[k].c_str(), &endB);
        const double unit = std::max(lastDigit(fa[k]), lastDigit(fb[k]));
        if (*endA != '\0' || *endB != '\0' || std::abs(x - y) > std::max(unit * 1.000001, 1e-3 * std::abs(x)))
          return "line " + std::to_string(i + 1) + ", field " + std::to_string(k + 1) + ": " + fa[k] + " against " + fb[k];
      }
    }
    return "";
  }

  std::map<std::string, std::string> resultFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& f : std::filesystem::directory_iterator(results))
      if (f.path().filename().string().find(".111.") != std::string::npos)
        files[f.path().filename().string()] = testsupport::readFile(f.path());
    return files;
  }
};

TEST_F(DemoCalibratedAsAUserRunsIt, EveryLayerHoldsItsTargetInBothRuns) {
  const auto calibrating = testsupport::runQuilder(dir());
  ASSERT_EQ(calibrating.status, 0) << calibrating.output;
  const std::string& console = calibrating.output;
  ASSERT_NE(console.find(" Calibration pass  2:"), std::string::npos) << console;
  const std::size_t last = console.rfind(" Calibration pass");
  std::istringstream lastPass(console.substr(console.find("EBc", last) + 3));
  double largest = 1;
  ASSERT_TRUE(lastPass >> largest) << console.substr(last, 120);
  EXPECT_LE(largest, 1e-3);
  EXPECT_EQ(console.find("does not hold its target"), std::string::npos);

  const std::vector<double> inCalibratingRun = baseSaturationDecember1998();
  const auto calibratingFiles = resultFiles();
  testsupport::editFile("data/common/initfile.txt", "\nT            ! T or F: T fits", "\nF            ! T or F: T fits");
  const auto later = testsupport::runQuilder(dir());
  ASSERT_EQ(later.status, 0) << later.output;
  EXPECT_EQ(later.output.find("calling stepthroughquilder"), std::string::npos);
  const std::vector<double> inLaterRun = baseSaturationDecember1998();
  ASSERT_EQ(inCalibratingRun.size(), 4u);
  ASSERT_EQ(inLaterRun.size(), 4u);
  for (std::size_t l = 0; l < 4; ++l) {
    SCOPED_TRACE("layer " + std::to_string(l + 1));
    EXPECT_NEAR(inCalibratingRun[l], targets[l], 2e-3);
    EXPECT_NEAR(inLaterRun[l], targets[l], 2e-3);
  }
  const auto laterFiles = resultFiles();
  ASSERT_EQ(laterFiles.size(), calibratingFiles.size());
  for (const auto& [name, text] : calibratingFiles) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(laterFiles.count(name));
    EXPECT_EQ(beyondTolerance(text, laterFiles.at(name)), "");
  }
}

}  // namespace
