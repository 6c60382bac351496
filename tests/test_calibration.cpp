// The search of the calibration on model responses given as functions (the
// start points, the widening, targets of 0 and 1), the trials of the demo
// site (their line, the net N mineralisation they start from), and a
// calibration of the demo site whose targets the model cannot reach.
#include <cmath>
#include <functional>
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
/// EBc), observed `observed`; it keeps every trial point.
struct Search {
  std::function<double(double)> model;
  double observed;
  std::vector<double> trials{};
  double x = -1.0;
  bool done = false, failed = false;

  void run() {
    ScriptedConsole c;
    const auto trial = [&](double p) {
      trials.push_back(p);
      const double s = model(p);
      return CalibrationTrial{s - observed, s};
    };
    searchBaseSaturation(c.rt, trial, observed, x, lo, hi, tolX, tolF, done, failed);
  }
  bool trialsInsideZeroAndOne() const {
    for (double p : trials)
      if (!(p > 0.0 && p < 1.0)) return false;
    return true;
  }
};

TEST(CalibrationSearch, SecondPointByOddsScaling) {
  // First point 0.5 simulated as 0.4, observed 0.3.
  Search s{[](double x) { return 0.8 * x; }, 0.3};
  s.run();
  ASSERT_GE(s.trials.size(), 2u);
  EXPECT_EQ(s.trials[0], 0.5);
  EXPECT_NEAR(s.trials[1], 0.391304347826087, 1e-15);
  EXPECT_TRUE(s.done);
  EXPECT_NEAR(s.x, 0.375, 1e-4 / 0.8);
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
    EXPECT_EQ(s.failed, k.failed);
    if (!k.failed) {
      EXPECT_TRUE(s.done);
      EXPECT_LE(std::abs(s.model(s.x) - k.observed), tolF);
      EXPECT_EQ(s.trials.size(), 2u);
    }
  }
}

class CalibrationOfTheDemo : public testsupport::TempDirTest {
 protected:
  /// The demo's first combination, set up for trials of layer 1 against one
  /// observation of base saturation `observed` in `year`.
  std::unique_ptr<MainState> trialsOfLayer1(ScriptedConsole& c, double year, double observed) {
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
    auto m = testsupport::demoCombination(c.rt, false);
    m->calibration.CalLayer = 1;
    m->calibration.cumEBcError.assign(m->site.layers.size(), 0.0);
    m->site.nObs[0] = 1;
    m->site.obsYear[0][0] = year;
    m->site.obsEBc[0][0] = observed;
    return m;
  }
};

// A trial's line shows the layer, the simulated minus the observed base
// saturation (the function value of the search: positive when the run ends
// above the observation), the simulated and the observed base saturation.
TEST_F(CalibrationOfTheDemo, TheTrialLineShowsSimulatedMinusObservedBaseSaturation) {
  ScriptedConsole c;
  auto m = trialsOfLayer1(c, 1950, 0.17);
  const std::size_t from = c.text().size();
  STEPTHROUGHQUILDER(c.rt, *m, 0.5);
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

// Each trial starts this year's net N mineralisation of every layer at
// 10 g/m2, whatever the trial before it ended with, and leaves last year's
// as it is. A trial whose observation lies before the start year runs no
// step and shows both as the trial's start left them; a trial over the start
// year shows the 10 g/m2 passed on to last year's at its January record.
TEST_F(CalibrationOfTheDemo, EachTrialStartsThisYearsNetNitrogenMineralisationAt10) {
  ScriptedConsole c;
  auto m = trialsOfLayer1(c, 1949, 0.17);
  const std::size_t n = m->site.layers.size();
  const std::vector<double> previousThisYear{3.0, 4.0, 5.0, 6.0}, previousLastYear{7.0, 8.0, 9.0, 1.0};
  ASSERT_EQ(n, previousThisYear.size());
  auto& d = m->decomposition;
  d.NetNMinYr = previousThisYear;  // as a previous trial left them
  d.NetNMinLastYr = previousLastYear;
  STEPTHROUGHQUILDER(c.rt, *m, 0.5);
  EXPECT_EQ(d.NetNMinYr, std::vector<double>(n, 10.0));
  EXPECT_EQ(d.NetNMinLastYr, previousLastYear);

  m->site.obsYear[0][0] = 1950;
  d.NetNMinYr = previousThisYear;
  d.NetNMinLastYr = previousLastYear;
  STEPTHROUGHQUILDER(c.rt, *m, 0.5);
  EXPECT_EQ(d.NetNMinLastYr, std::vector<double>(n, 10.0));
}

// The demo site calibrated against observed base saturations of 0 (layer 3)
// and 1 (layer 4). Layer 3 comes within the tolerance of 0. Layer 4 holds an
// H+ a thousandth of what its solution gives, so the exchanger made
// consistent with it gives up base cations at once and never comes near 1:
// its search fails. The calibration ends all the same, and every layer
// stores a base saturation with its own selectivity.

TEST_F(CalibrationOfTheDemo, TargetsOfZeroAndOneLeaveEveryLayerWithItsOwnSelectivity) {
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
  writeFile("data/sites/Skogaby/Skogaby.cal",
            "Calibration targets\nlayer / year / ECa / EMg / EK\n"
            "1\n1960\n0.040\n0.015\n0.010\n"
            "2\n1960\n0.035\n0.012\n0.008\n"
            "3\n1960\n0.0\n0.0\n0.0\n"
            "4\n1960\n1.0\n0.0\n0.0\n");
  ScriptedConsole c;
  auto m = testsupport::demoCombination(c.rt, false);
  SoilLayer& fourth = m->site.layers[3];
  fourth.H /= 1000;
  const double initialEBc = fourth.EBc;
  const std::size_t from = c.text().size();
  ASSERT_EQ(testsupport::status([&] { calibrateBaseSaturation(c.rt, *m); }), 0) << c.text().substr(from);
  const std::string text = c.text().substr(from);
  EXPECT_EQ(text.find("NaN"), std::string::npos);
  EXPECT_EQ(text.find("Problems in calculating H"), std::string::npos);
  EXPECT_EQ(text.find("No calibrated base saturation found for layer           3"), std::string::npos) << text;
  EXPECT_NE(text.find("No calibrated base saturation found for layer           4"), std::string::npos) << text;
  EXPECT_LE(m->site.layers[2].EBc, 1e-5);
  EXPECT_EQ(fourth.EBc, initialEBc);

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

}  // namespace
