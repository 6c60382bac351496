// Tests of the cation exchange and sulphate adsorption solvers of one soil
// layer: the exchanger's mass balance and the Gapon relation after SOLVEEBC,
// the conservation of charge in a closed layer, the uptake factor, the limits
// of the base saturation, the separate-cation balances, the sulphate isotherm
// and balance after SOLVESO4, the bounded searches and their failures, and
// the scan for the state that solves the balances where the search ends on
// one that does not: from the start outward, it keeps the root that a scan
// of every trial keeps, and a finer scan finds a root that lies next to
// another within one step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "EXCHANGE.h"
#include "FIO.h"
#include "INPUTCHECK.h"
#include "SINGLE.h"
#include "TestSupport.h"
#include "WQ.h"

namespace {

using testsupport::ScriptedConsole;

int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

bool consoleInputUsedUp(ScriptedConsole& c) {
  std::string rest;
  return !std::getline(c.in, rest);
}

// A forest soil layer in equilibrium-like shape: 30 cm, 30 % water, base
// saturation 0.3 at pH 4.5, water flowing through.
SoilLayer makeLayer() {
  SoilLayer L;
  L.thickness = 0.3;
  L.bulkDensity = 1200.0;
  L.cec = 1e-4;
  L.moistureStart = 0.3;
  L.moistureChange = 0.0;
  L.layerInflow = 0.6;
  L.layerOutflow = 0.5;
  L.doc = 10.0;
  L.pCO2 = 0.004;
  L.alSolubility = std::pow(10.0, 8.5);
  L.Bc = 1e-4;
  L.EBc = 0.3;
  L.H = std::pow(10.0, -4.5);
  L.SO4 = 5e-5;
  L.Cl = 3e-5;
  L.NO3 = 1e-5;
  L.Na = 5e-5;
  L.NH4 = 0.0;
  // The selectivity that makes the layer's H, EBc and Bc a Gapon pair.
  L.bcSelectivity = L.H * L.H * L.EBc * L.EBc / ((1 - L.EBc) * (1 - L.EBc) * L.Bc);
  L.weathBc = 1e-5;
  L.NMBc = 5e-6;
  L.PotBcUpt = 2e-5;
  return L;
}

double otherChargeOf(const SoilLayer& L) { return L.Na - 2 * L.SO4 - L.Cl - L.NO3 + L.NH4; }

// Charge held by the exchanger, the solution and the base cations adsorbed
// with sulphate (a per-m2 amount already), keq/m2: the quantity a closed
// layer keeps.
double heldCharge(const SoilLayer& L) {
  return L.EBc * L.cec * L.thickness * L.bulkDensity + 2 * L.thickness * L.moistureStart * L.Bc +
         2 * L.coadsorbedBc;
}

void close(SoilLayer& L) {
  L.layerInflow = L.layerOutflow = L.moistureChange = 0.0;
  L.weathBc = L.NMBc = L.PotBcUpt = 0.0;
}

class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WQ::INITWATERCHEMISTRY(wc, 8.0);
    general.lumpBaseCations = true;
    layers = {balanced(makeLayer()), balanced(makeLayer())};
    step.dt = 1.0 / 12.0;
    step.L_Bc = 1e-4;
    prepare();
  }
  // What the chemistry step does before the solvers: save the old storage and
  // the charge of the other strong ions.
  void prepare() {
    EXCHANGE::saveOldValues(step, L(), general.lumpBaseCations);
    step.otherCharge = otherChargeOf(L());
  }
  SoilLayer& L() { return layers[1]; }

  // The layer with its sodium set so that its charge balance holds at its H:
  // with the Gapon selectivity of makeLayer, the layer is then a fixed point
  // of the exchange solver.
  SoilLayer balanced(SoilLayer s) {
    double altot, R;
    std::array<double, 3> al{};
    bool ok;
    const double ANC = WQ::CALCANC(c.rt, wc, s.H, s.pCO2, s.doc, true, s.alSolubility, altot, al, R, ok);
    s.Na += ANC - (2 * s.Bc + otherChargeOf(s));
    return s;
  }

  void solve(double Hguess, bool& ok) { SOLVEEBC(c.rt, wc, general, layers, step, 2, Hguess, BcIn, 0, 0, 0, ok); }
  void evaluate(double Htrial) { BC_FROM_H(c.rt, wc, general, layers, step, 2, Htrial, BcIn, CaIn, MgIn, KIn); }

  ScriptedConsole c;
  WQ::WaterChemistryState wc;
  GeneralData general;
  std::vector<SoilLayer> layers;
  VelmStepState step;
  double BcIn = 8e-5, CaIn = 0, MgIn = 0, KIn = 0;
};

// ---------------------------------------------------------------------------
// SOLVEEBC, lumped base cations.

TEST_F(ExchangeTest, ClosedLayerConservesTheChargeOnExchangerAndInSolution) {
  struct Case {
    double chargeShift;  // strong acid (negative) or base (positive) added to the solution, eq/l
    double theta;
  };
  for (const Case k : {Case{-1e-4, 0.3}, Case{1e-4, 0.3}, Case{-3e-4, 0.1}, Case{2e-4, 0.45}}) {
    SCOPED_TRACE(k.chargeShift);
    layers[1] = balanced(makeLayer());
    close(L());
    L().moistureStart = k.theta;
    prepare();
    step.otherCharge += k.chargeShift;
    const double before = heldCharge(L());
    bool ok = false;
    solve(L().H, ok);
    EXPECT_TRUE(ok);
    EXPECT_NEAR(heldCharge(L()), before, 1e-12 * before);
    EXPECT_GT(std::abs(L().EBc - 0.3), 1e-6);  // the exchanger took part
    // Acid lowers the base saturation, base raises it.
    EXPECT_EQ(L().EBc > 0.3, k.chargeShift > 0);
  }
  EXPECT_EQ(c.text(), "");
}

TEST_F(ExchangeTest, OpenLayerClosesTheBaseCationBalance) {
  L().moistureChange = 0.4;
  prepare();
  bool ok = false;
  solve(L().H, ok);
  ASSERT_TRUE(ok);
  const SoilLayer& s = L();
  const double z = s.thickness, dt = step.dt;
  const double inputs = dt * (2 * s.layerInflow * BcIn + s.weathBc - s.UBc + s.NMBc - 2 * s.layerOutflow * s.Bc -
                              2 * z * s.moistureChange * s.Bc);
  const double stores = (s.EBc - step.EBc_old) * s.cec * z * s.bulkDensity +
                        2 * z * s.moistureStart * (s.Bc - step.Bc_old);
  EXPECT_NEAR(stores, inputs, 1e-12 * s.cec * z * s.bulkDensity);
  EXPECT_GT(s.UBc, 0.0);
}

TEST_F(ExchangeTest, SolutionObeysGaponAndChargeBalanceWhateverTheGuess) {
  const SoilLayer start = L();
  double H0 = 0;
  for (double guess : {start.H, 0.0, -1.0, 100 * start.H, start.H / 100}) {
    SCOPED_TRACE(guess);
    layers[1] = start;
    bool ok = false;
    solve(guess, ok);
    ASSERT_TRUE(ok);
    const SoilLayer& s = L();
    // Gapon: H = (1 - EBc)/EBc sqrt(kG Bc).
    EXPECT_NEAR(s.H, (1 - s.EBc) / s.EBc * std::sqrt(s.bcSelectivity * s.Bc), 1e-12 * s.H);
    // Fixed point: the Bc of the trial closes the charge balance at the implied H.
    EXPECT_NEAR(WQ::CALCBCFROMH(wc, s.H, step.otherCharge, s.alSolubility, s.pCO2, s.doc), s.Bc, 1e-7 * s.Bc);
    if (H0 == 0) H0 = s.H;
    EXPECT_NEAR(s.H, H0, 5e-8 * H0);
  }
  EXPECT_EQ(c.text(), "");
}

// The bisection ends with a bracket [a, b] a few parts in 1e9 wide, f(a) <= 0
// < f(b); the layer is left in the state of the end whose residual
// |x - H(x)| is the smaller. The final bracket is found here by the same
// halving or doubling from the guess and the same bisection, each evaluation
// a BC_FROM_H on a copy of the layers; the state after SOLVEEBC must be that
// of the nearer end, which differs from that of the other end.
TEST_F(ExchangeTest, TheLayerIsLeftAtTheEndOfTheFinalBracketWithTheSmallerResidual) {
  struct End {
    double x, f, Bc, EBc, H;
  };
  const auto at = [&](double x) {
    std::vector<SoilLayer> copy = layers;
    BC_FROM_H(c.rt, wc, general, copy, step, 2, x, BcIn, 0, 0, 0);
    return End{x, x - copy[1].H, copy[1].Bc, copy[1].EBc, copy[1].H};
  };
  const auto finalBracket = [&](double guess) {
    End a = at(guess), b = a;
    for (int k = 0; k < EXCHANGE::MaxBracketSteps && a.f * b.f >= 0; ++k) {
      if (a.f > 0)
        a = at(a.x / 2);
      else
        b = at(b.x * 2);
    }
    while (std::abs(a.x - b.x) > EXCHANGE::BisectionTolerance * std::min(a.x, b.x)) {
      const End m = at((a.x + b.x) / 2);
      (m.f <= 0 ? a : b) = m;
    }
    return std::pair{a, b};
  };
  const SoilLayer start = L();
  int nearerIsA = 0, nearerIsB = 0;
  for (const double guess : {start.H, 3 * start.H, start.H / 7, 1.3 * start.H, 1e-5, 4e-6, 2.5e-4}) {
    SCOPED_TRACE(guess);
    layers[1] = start;
    const auto [a, b] = finalBracket(guess);
    ASSERT_LT(a.f * b.f, 0.0);
    ASSERT_LE(a.f, 0.0);
    ASSERT_GT(b.f, 0.0);
    const bool aNearer = std::abs(a.f) < std::abs(b.f);
    const End& nearer = aNearer ? a : b;
    const End& farther = aNearer ? b : a;
    if (std::min(std::abs(a.f), std::abs(b.f)) > 0.5 * std::max(std::abs(a.f), std::abs(b.f))) continue;
    ++(aNearer ? nearerIsA : nearerIsB);
    ASSERT_NE(nearer.Bc, farther.Bc);
    bool ok = false;
    solve(guess, ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(L().Bc, nearer.Bc);
    EXPECT_EQ(L().EBc, nearer.EBc);
    EXPECT_EQ(L().H, nearer.H);
  }
  // Cases of both kinds: the nearer end is a in some, b in others.
  EXPECT_GT(nearerIsA, 0);
  EXPECT_GT(nearerIsB, 0);
}

TEST_F(ExchangeTest, ExactRootEndsTheSearch) {
  // With this much strong-base charge, Bc stays at its floor 5e-13 for every
  // trial, so the implied H is one constant Hc and f(x) = x - Hc. The search
  // ends at Hc; a root where Bc sits at its floor does not solve the charge
  // balance, so the solver names the layer, year and day, and signals that
  // the month has no solution.
  L().pCO2 = 0;
  L().doc = 0;
  L().alSolubility = 0;
  step.otherCharge = 1.0;
  step.year = 1965;
  step.day = 258;
  evaluate(1e-6);
  const double Hc = L().H;
  ASSERT_GT(Hc, 0.0);
  bool ok = true;
  EXPECT_THROW(solve(Hc, ok), EXCHANGE::NoSolution);  // f(Hc) = 0 exactly
  EXPECT_EQ(L().H, Hc);
  for (double guess : {1000 * Hc, Hc / 1000}) {
    EXPECT_THROW(solve(guess, ok), EXCHANGE::NoSolution);
    EXPECT_NEAR(L().H, Hc, 1e-7 * Hc);
  }
  const std::string noSolution =
      " No solution of the base-cation balance in layer 2, year 1965,\n"
      " day 258: the other ions leave no room for base cations in the charge balance\n";
  EXPECT_EQ(c.text(), noSolution + noSolution + noSolution);
}

TEST_F(ExchangeTest, BracketSearchWithoutChangeOfSignIsBounded) {
  // No selectivity: the exchanger implies H = 0 at every trial, f(x) = x > 0.
  ScriptedConsole quiet;  // the pauses end at the end of the console input
  L().bcSelectivity = 0.0;
  bool ok = true;
  SOLVEEBC(quiet.rt, wc, general, layers, step, 2, 1e-5, BcIn, 0, 0, 0, ok);
  EXPECT_FALSE(ok);
  const int problems = countOf(quiet.text(), " Problems in calculating H in layer ");
  EXPECT_EQ(problems, EXCHANGE::MaxBracketSteps + 2);  // start, bracket steps, final evaluation
}

TEST_F(ExchangeTest, NotANumberFailsTheBaseSaturationCheck) {
  ScriptedConsole quiet;
  L().cec = std::numeric_limits<double>::quiet_NaN();
  bool ok = true;
  SOLVEEBC(quiet.rt, wc, general, layers, step, 2, 1e-5, BcIn, 0, 0, 0, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(countOf(quiet.text(), " Problem, unrealistic simulated base saturation"), 1);
}

// The bisection of both solvers. A root at an end that is exactly 0 can never
// meet the relative width test: the halving ends at its step limit with ok
// false, for either side rule.
TEST(ExchangeBisection, EndsAtItsStepLimitWhenOneEndIsZero) {
  ScriptedConsole c;
  struct Case {
    const char* rule;
    std::function<bool(double, double)> replacesA;
  } cases[] = {
      {"exchange side rule", [](double fx, double) { return fx <= 0.0; }},
      {"sulphate side rule", [](double fx, double fb) { return fx * fb <= 0.0; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.rule);
    int evaluations = 0;
    auto f = [&](double& x) {
      ++evaluations;
      return x > 0.0 ? 1.0 : -1.0;  // changes sign at 0
    };
    double a = 0.0, fa = -1.0, b = 1.0, fb = 1.0;
    bool ok = true;
    EXCHANGE::bisect(c.rt, f, a, b, fa, fb, ok, k.replacesA);
    EXPECT_FALSE(ok);
    EXPECT_EQ(evaluations, EXCHANGE::MaxBisectionSteps + 1);
    EXPECT_EQ(a, 0.0);
    EXPECT_LT(b, 1e-300);
    // A root away from 0 is found to the tolerance, and ok stays.
    auto g = [](double& x) { return x - 0.3; };
    a = 0.0, fa = -0.3, b = 1.0, fb = 0.7;
    ok = true;
    EXCHANGE::bisect(c.rt, g, a, b, fa, fb, ok, k.replacesA);
    EXPECT_TRUE(ok);
    EXPECT_LE(std::abs(a - b), EXCHANGE::BisectionTolerance * std::min(a, b));
    EXPECT_NEAR(a, 0.3, 1e-8);
  }
  EXPECT_EQ(c.text(), "");
}

// The sulphate solver's refinement: a bracket that meets the width test where
// f is small against x ends there, with the evaluations of the width test
// alone; a steep root is halved on until f is small against x; a jump of f,
// halved to neighbouring doubles, is no root.
TEST(ExchangeBisection, SulphateRootIsHalvedOnUntilFIsSmallAgainstX) {
  ScriptedConsole c;
  const double r0 = 3e-5;
  int evaluations = 0;
  const auto count = [&](auto g) {
    return [&evaluations, g](double& x) {
      ++evaluations;
      return g(x);
    };
  };
  auto gentle = count([&](double x) { return x - r0; });
  auto steep = count([&](double x) { return x * std::tanh((x - r0) / 1e-14); });  // x over 1e-13 of r0, 3e-9 of it
  auto jump = count([&](double x) { return x > r0 ? x : -x; });

  double a = 1e-5, b = 1e-4, fa = a - r0, fb = b - r0;
  bool ok = true;
  EXCHANGE::bisect(c.rt, gentle, a, b, fa, fb, ok, [](double fx, double fbNow) { return fx * fbNow <= 0.0; });
  const int widthTestAlone = evaluations;
  evaluations = 0;
  EXCHANGE::RefinedRoot r = EXCHANGE::refinedRoot(c.rt, gentle, 1e-5, 1e-4, 1e-5 - r0, 1e-4 - r0);
  EXPECT_EQ(evaluations, widthTestAlone);
  EXPECT_EQ(r.x, std::abs(fa) < std::abs(fb) ? a : b);
  EXPECT_TRUE(r.root);

  evaluations = 0;
  r = EXCHANGE::refinedRoot(c.rt, steep, 1e-5, 1e-4, -1e-5, 1e-4);
  EXPECT_TRUE(r.root);
  EXPECT_TRUE(r.ok);
  EXPECT_LE(std::abs(r.x - r0), 1e-5 * 1e-14);
  EXPECT_GT(evaluations, widthTestAlone);
  EXPECT_LT(evaluations, widthTestAlone + 64);

  r = EXCHANGE::refinedRoot(c.rt, jump, 1e-5, 1e-4, -1e-5, 1e-4);
  EXPECT_FALSE(r.root);
  EXPECT_LE(std::abs(r.x - r0), std::nextafter(r0, 1.0) - r0);
  EXPECT_EQ(c.text(), "");
}

// Once the bracket meets the width test, the refinement asks only whether f
// is small against x at the end with the smaller |f|, the end it keeps: a
// root gentle on one side and steep on the other ends there, with the
// evaluations of the width test alone, whichever side is steep.
TEST(ExchangeBisection, SulphateRootIsRefinedAtTheEndWithTheSmallerResidual) {
  ScriptedConsole c;
  const double r0 = 3e-5;
  for (const double steepSide : {1.0, -1.0}) {
    SCOPED_TRACE(steepSide > 0 ? "steep above the root" : "steep below the root");
    int evaluations = 0;
    auto f = [&](double& x) {
      ++evaluations;
      return (x - r0) * ((x - r0) * steepSide > 0 ? 1e9 : 1.0);
    };
    double a = 1e-5, b = 1e-4, fa = f(a), fb = f(b);
    const double fLow = fa, fHigh = fb;
    bool ok = true;
    evaluations = 0;
    EXCHANGE::bisect(c.rt, f, a, b, fa, fb, ok, [](double fx, double fbNow) { return fx * fbNow <= 0.0; });
    const int widthTestAlone = evaluations;
    const bool aNearer = std::abs(fa) < std::abs(fb);
    // The far end is not small against x, the near end is.
    ASSERT_GT(std::abs(aNearer ? fb : fa), EXCHANGE::RootResidual * r0);
    evaluations = 0;
    const EXCHANGE::RefinedRoot r = EXCHANGE::refinedRoot(c.rt, f, 1e-5, 1e-4, fLow, fHigh);
    EXPECT_EQ(evaluations, widthTestAlone);
    EXPECT_EQ(r.x, aNearer ? a : b);
    EXPECT_TRUE(r.root);
    EXPECT_TRUE(r.ok);
  }
  EXPECT_EQ(c.text(), "");
}

// The scan of the sulphate solver on functions of its own: its trials, the
// refinement of each change of sign, and the choice among the roots.

// Where the finer scan of a scan from the top begins: its first trial lies
// above the one before.
std::size_t finerScanStart(const std::vector<double>& trials) {
  std::size_t k = 1;
  while (k < trials.size() && trials[k] < trials[k - 1]) ++k;
  return k;
}

TEST(ExchangeScan, TrialsCoverTheRangeFromJustBelowSO4maxToTheSmallestNormalX) {
  ScriptedConsole c;
  const double SO4max = 2e-3, top = sp(0.999f) * SO4max;
  std::vector<double> trials;
  double noNumberBelow = 0.0;  // f has no number below this x
  auto f = [&](double& x) {
    trials.push_back(x);
    return x < noNumberBelow ? std::numeric_limits<double>::quiet_NaN() : 1.0;  // no change of sign
  };
  auto solves = [](double&) -> const char* { return nullptr; };
  const double step = std::pow(10.0, -1.0 / 40);
  EXCHANGE::SulphateScan scan = EXCHANGE::scanSulphate(c.rt, f, solves, SO4max, 1e-4, EXCHANGE::ScanOrder::FromTop);
  EXPECT_FALSE(scan.signChange);
  EXPECT_FALSE(scan.found);
  const std::vector<double> all = trials;
  const std::vector<double> coarse(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(finerScanStart(all)));
  // Closing in on SO4max: the distances from it 10^-3 ... 10^-16 of it, 40 to
  // a decade, as far as a double tells the trial from SO4max.
  const auto atTop = std::find(coarse.begin(), coarse.end(), top);
  ASSERT_NE(atTop, coarse.end());
  EXPECT_LT(SO4max - coarse.front(), 1e-15 * SO4max);
  for (auto t = coarse.begin(); t != atTop; ++t) {
    ASSERT_LT(*t, t == coarse.begin() ? SO4max : *(t - 1));
    if (SO4max - *t > 1e-12 * SO4max) {
      ASSERT_NEAR((SO4max - *(t - 1)) / (SO4max - *t), step, 1e-3) << *t;
    }
  }
  EXPECT_GT(atTop - coarse.begin(), 11 * 40);
  // From 0.999 SO4max down to the smallest normal double, 40 to a decade.
  for (auto t = atTop + 1; t != coarse.end(); ++t) ASSERT_NEAR(*t / *(t - 1), step, 1e-12) << *t;
  EXPECT_GE(coarse.back(), std::numeric_limits<double>::min());
  EXPECT_LT(coarse.back() * step, std::numeric_limits<double>::min());

  // Without a root the scan is made again, 50 times finer, over the same
  // range; each trial of the scan is one of its trials.
  std::vector<double> finer(all.begin() + static_cast<std::ptrdiff_t>(coarse.size()), all.end());
  const auto finerTop = std::find(finer.begin(), finer.end(), top);
  ASSERT_NE(finerTop, finer.end());
  for (auto t = finerTop + 1; t != finer.end(); ++t)
    ASSERT_NEAR(*t / *(t - 1), std::pow(10.0, -1.0 / 2000), 1e-12) << *t;
  EXPECT_GE(finer.back(), std::numeric_limits<double>::min());
  EXPECT_LT(finer.back() * std::pow(10.0, -1.0 / 2000), std::numeric_limits<double>::min());
  EXPECT_GT(finer.end() - finerTop, 49 * (coarse.end() - atTop));
  std::sort(finer.begin(), finer.end());
  std::vector<double> sortedCoarse = coarse;
  std::sort(sortedCoarse.begin(), sortedCoarse.end());
  EXPECT_TRUE(std::includes(finer.begin(), finer.end(), sortedCoarse.begin(), sortedCoarse.end()));

  // Without a root, the scan outward from the start makes the same trials.
  trials.clear();
  scan = EXCHANGE::scanSulphate(c.rt, f, solves, SO4max, 1e-4);
  EXPECT_FALSE(scan.found);
  std::vector<double> outward = trials, fromTop = all;
  std::sort(outward.begin(), outward.end());
  std::sort(fromTop.begin(), fromTop.end());
  EXPECT_EQ(outward, fromTop);

  // Where f has no number below the thirty decades, the scan ends at the
  // first trial there; within them, it passes over.
  for (const double below : {1e-40 * top, 1e-20 * top}) {
    SCOPED_TRACE(below);
    trials.clear();
    noNumberBelow = below;
    scan = EXCHANGE::scanSulphate(c.rt, f, solves, SO4max, 1e-4, EXCHANGE::ScanOrder::FromTop);
    const double last = trials[finerScanStart(trials) - 1];
    EXPECT_LT(last, std::min(below, 1e-30 * top));
    EXPECT_GE(last, std::min(below, 1e-30 * top) * step * (1 - 1e-12));
  }
  EXPECT_EQ(c.text(), "");
}

TEST(ExchangeScan, KeepsTheRootThatSolvesTheBalancesNearestTheStart) {
  ScriptedConsole c;
  // Roots at 2e-4, 3e-5, 1e-6 and 1e-20 of a function that scales with x, as
  // the solver's does; a jump of f at 6e-5, which is no root although its
  // state solves the balances; a pole, infinite between 1e-12 and 1e-11,
  // which is none; no number below 1e-25. The root at 3e-5, nearest the
  // start 4e-5, does not solve the balances. 1e-6 is itself a trial: an exact
  // root counts once.
  const double SO4max = 1e-3 / sp(0.999f), top = sp(0.999f) * SO4max;
  const std::vector<double> roots{2e-4, 6e-5, 3e-5, top * std::pow(10.0, -120 / 40.0), 1e-20};
  auto f = [&](double& x) {
    if (x < 1e-25) return std::numeric_limits<double>::quiet_NaN();
    if (x > 1e-12 && x < 1e-11) return std::numeric_limits<double>::infinity();
    double p = x > 6e-5 ? x : -x;
    for (const double r : roots)
      if (r != 6e-5) p *= (x - r) / r;
    return p;
  };
  std::vector<double> tried;
  auto solves = [&](double& x) -> const char* {
    tried.push_back(x);
    return std::abs(x - 3e-5) < 1e-9 ? "held" : nullptr;
  };
  // The scan of every trial refines each change of sign, from SO4max down;
  // the scan outward from the start only those that can lie nearer than the
  // root it keeps, 3.9e-5 away: not 2e-4 nor 1e-20.
  const EXCHANGE::SulphateScan all =
      EXCHANGE::scanSulphate(c.rt, f, solves, SO4max, 4e-5, EXCHANGE::ScanOrder::FromTop);
  ASSERT_EQ(tried.size(), roots.size());
  for (std::size_t k = 0; k < roots.size(); ++k) EXPECT_NEAR(tried[k], roots[k], 1e-8 * roots[k]);
  tried.clear();
  const EXCHANGE::SulphateScan scan = EXCHANGE::scanSulphate(c.rt, f, solves, SO4max, 4e-5);
  std::sort(tried.begin(), tried.end());
  ASSERT_EQ(tried.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(tried[k], roots[3 - k], 1e-8 * roots[3 - k]);
  for (const EXCHANGE::SulphateScan& s : {all, scan}) {
    EXPECT_TRUE(s.signChange);
    ASSERT_TRUE(s.found);
    EXPECT_NEAR(s.SO4, 1e-6, 1e-14);
    EXPECT_TRUE(s.ok);
    EXPECT_STREQ(s.whyNot, "held");
    EXPECT_NEAR(s.failedDistance, 1e-5, 1e-12);
  }
  EXPECT_EQ(scan.SO4, all.SO4);
  EXPECT_EQ(c.text(), "");
}

// A function of x for the scan: x times (x - r)/r for each of its roots, of
// which those `held` do not solve the balances; no number from
// `noNumberFrom` to `noNumberTo`; and, as the sulphate evaluation does
// where the adsorbed pool would fall below zero, the trial halved above
// `halvedAbove`.
struct ScanFunction {
  std::vector<double> roots, held;
  double halvedAbove = HUGE_VAL, noNumberFrom = 0.0, noNumberTo = 0.0;
  int evaluations = 0;
  double operator()(double& x) {
    ++evaluations;
    if (x > halvedAbove) x /= 2;
    if (x >= noNumberFrom && x <= noNumberTo) return std::numeric_limits<double>::quiet_NaN();
    double p = x;
    for (const double r : roots) p *= (x - r) / r;
    return p;
  }
  const char* solves(double x) {
    ++evaluations;
    for (const double h : held)
      if (std::abs(x - h) < 1e-6 * h) return "held";
    return nullptr;
  }
};

// Where the scan outward from the start stops early, it keeps the root that
// the scan of every trial from SO4max down keeps, to the last bit; where no
// root solves the balances, both name the same one nearest the start.
TEST(ExchangeScan, OutwardScanKeepsTheRootOfTheScanOfEveryTrial) {
  ScriptedConsole c;
  const double S = 1e-3;  // SO4max
  struct Case {
    const char* what;
    double SO4_old;
    ScanFunction f;
    double kept;  // the root kept, 0 for none
  } cases[] = {
      // Two roots about as near the start, on either side, and the nearer
      // found second: the scan goes on, on the side of the other, until its
      // trials lie farther than the root found first.
      {"nearer root below the start, found second", 1e-4, {{1.25e-4, 7.9e-5, 1e-6}, {}}, 7.9e-5},
      {"nearer root above the start, found second", 1e-4, {{1.2e-4, 7.95e-5, 1e-6}, {}}, 1.2e-4},
      {"nearer root above, behind one still nearer that is held", 1e-4, {{1.1e-4, 9.5e-5, 8.5e-5}, {9.5e-5}},
       1.1e-4},
      {"start above SO4max: the root nearest SO4max", 1.5 * S,
       {{S * (1 - 1e-6), S * (1 - 1e-4), 0.5 * S}, {S * (1 - 1e-6)}}, S * (1 - 1e-4)},
      // The trials within 1e-15 SO4max of it are halved; the change of sign
      // between the last of them and the trial below refines to the lower of
      // a pair of roots that lies within one step of the trials, nearer the
      // start than the root that the trials see.
      {"halved trials next to SO4max", 0.7 * S, {{0.7499 * S, 0.7501 * S, 0.99 * S}, {}, S * (1 - 1e-15)},
       0.7499 * S},
      // The trials below the thirty decades end where f has no number; the
      // root below that, nearest the start, is not reached.
      {"start below the end of the trials", 1e-50 * S, {{1e-20 * S, 1e-48 * S}, {}, HUGE_VAL, 1e-45 * S, 1e-44 * S},
       1e-20 * S},
      {"no root solves the balances", 1e-4, {{2e-4, 3e-5}, {2e-4, 3e-5}}, 0.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScanFunction g = k.f;
    auto solves = [&](double& x) { return g.solves(x); };
    const EXCHANGE::SulphateScan all =
        EXCHANGE::scanSulphate(c.rt, g, solves, S, k.SO4_old, EXCHANGE::ScanOrder::FromTop);
    const int everyTrial = g.evaluations;
    g.evaluations = 0;
    const EXCHANGE::SulphateScan scan = EXCHANGE::scanSulphate(c.rt, g, solves, S, k.SO4_old);
    ASSERT_EQ(scan.found, k.kept > 0.0);
    EXPECT_EQ(all.found, scan.found);
    EXPECT_EQ(all.SO4, scan.SO4);
    EXPECT_EQ(all.ok, scan.ok);
    EXPECT_EQ(all.signChange, scan.signChange);
    if (!scan.found) {
      EXPECT_STREQ(all.whyNot, scan.whyNot);
      EXPECT_EQ(all.failedDistance, scan.failedDistance);
      continue;
    }
    EXPECT_NEAR(scan.SO4, k.kept, 1e-7 * k.kept);
    EXPECT_LT(g.evaluations, everyTrial / 2);
  }
  EXPECT_EQ(c.text(), "");
}

// ---------------------------------------------------------------------------
// BC_FROM_H, lumped base cations.

TEST_F(ExchangeTest, UptakeFollowsTheBaseCations) {
  EXPECT_NEAR(EXCHANGE::c4, std::pow(sp(1.5e-6f), 4), 1e-15 * EXCHANGE::c4);
  // Bc at its floor: no uptake.
  step.otherCharge = 1.0;
  evaluate(1e-5);
  EXPECT_LE(L().Bc, sp(1e-12f));
  EXPECT_EQ(L().UBc, 0.0);
  // Plenty of Bc: the limit, or the potential uptake when that is smaller.
  layers[1] = balanced(makeLayer());
  prepare();
  L().PotBcUpt = 1.0;
  evaluate(L().H);
  EXPECT_GT(L().Bc, 1e-5);
  EXPECT_NEAR(L().UBc, step.L_Bc, 1e-5 * step.L_Bc);
  L().PotBcUpt = 1e-6;
  evaluate(L().H);
  EXPECT_EQ(L().UBc, 1e-6);
  // Bc near the half-saturation 1.5e-6: half the limit.
  step.otherCharge = 0.0;
  L().PotBcUpt = 1.0;
  L().pCO2 = 0;
  L().doc = 0;
  L().alSolubility = 0;
  evaluate(wc.k_water / 3e-6);  // ANC = k_water/H - H, Bc = ANC/2 = 1.5e-6
  EXPECT_NEAR(L().Bc, 1.5e-6, 1e-9);
  EXPECT_NEAR(L().UBc, 0.5 * step.L_Bc, 2e-3 * step.L_Bc);
}

TEST_F(ExchangeTest, UptakeLimitationBelowOneUsesTheThickness) {
  general.bcUptakeLimitation = 0.5;
  L().PotBcUpt = 1.0;
  evaluate(L().H);
  EXPECT_NEAR(L().UBc, (1 - std::pow(0.5, 0.3)) * step.L_Bc, 1e-15);
}

TEST_F(ExchangeTest, BaseSaturationIsHeldInsideZeroAndOne) {
  const double eps = std::numeric_limits<double>::epsilon();
  EXPECT_EQ(EXCHANGE::EpsilonEBc, eps);
  BcIn = 1.0;  // a flood of base cations
  evaluate(L().H);
  EXPECT_EQ(L().EBc, 1 - eps);
  EXPECT_NEAR(L().H, eps / (1 - eps) * std::sqrt(L().bcSelectivity * L().Bc), 1e-12 * L().H);
  BcIn = 0.0;
  L().layerOutflow = 1e4;  // a flood of water washing them out
  evaluate(L().H);
  EXPECT_EQ(L().EBc, eps);
  EXPECT_NEAR(L().H, (1 - eps) / eps * std::sqrt(L().bcSelectivity * L().Bc), 1e-12 * L().H);
}

// A trial whose Bc is no number (an H+ the organic-acid constant overflows
// at) gives an H+ that is none: passed on without a message or a pause, for
// the solver to reject.
TEST_F(ExchangeTest, NoNumberForHIsPassedOnWithoutAPause) {
  ScriptedConsole waits("\n");
  BC_FROM_H(waits.rt, wc, general, layers, step, 2, 1e79, BcIn, 0, 0, 0);
  EXPECT_TRUE(std::isnan(L().Bc));
  EXPECT_TRUE(std::isnan(L().H));
  EXPECT_EQ(waits.text(), "");
  EXPECT_FALSE(consoleInputUsedUp(waits));
}

TEST_F(ExchangeTest, NoPositiveHIsReportedWithAPause) {
  ScriptedConsole waits("\n");
  L().bcSelectivity = 0.0;
  BC_FROM_H(waits.rt, wc, general, layers, step, 2, 1e-5, BcIn, 0, 0, 0);
  EXPECT_EQ(L().H, 0.0);
  const std::string text = waits.text();
  EXPECT_EQ(text.rfind(FIO::freeText({"Problems in calculating H in layer ", 2}) + "\n", 0), 0u);
  EXPECT_NE(text.find("\n MB Bc:"), std::string::npos);
  EXPECT_TRUE(consoleInputUsedUp(waits));
}

// ---------------------------------------------------------------------------
// BC_FROM_H, separate Ca, Mg and K.

class ExchangeSeparateTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    general.lumpBaseCations = false;
    SoilLayer& s = L();
    s.Ca = 3e-5;
    s.Mg = 1.5e-5;
    s.K = 2e-5;
    s.ECa = 0.2;
    s.EMg = 0.07;
    s.EK = 0.03;
    s.kH_Al = 1.0;
    s.EH = (1 - s.EBc) / (s.kH_Al / s.H + 1);
    s.kH_Ca = s.H * s.ECa / s.EH;
    s.kH_Mg = s.H * s.EMg / s.EH;
    s.kH_K = (s.H / s.K) * s.EK / s.EH;
    s.PotCaUpt = s.PotMgUpt = s.PotKUpt = 1e-5;
    step.L_Ca = 4e-5;
    step.L_Mg = 2e-5;
    step.L_K = 3e-5;
    prepare();
  }
};

TEST_F(ExchangeSeparateTest, ExchangeFractionsUseTheHOfThePreviousEvaluation) {
  const double H0 = L().H;
  evaluate(1.2 * H0);
  const SoilLayer first = L();
  EXPECT_NEAR(first.EH, (1 - first.EBc) / (first.kH_Al / H0 + 1), 1e-15);
  EXPECT_NEAR(first.EAl, first.EH * first.kH_Al / H0, 1e-15);
  EXPECT_NEAR(first.ECa, first.EH * first.kH_Ca / H0, 1e-15);
  EXPECT_NEAR(first.EMg, first.EH * first.kH_Mg / H0, 1e-15);
  EXPECT_EQ(first.EK, std::max(first.EBc - first.ECa - first.EMg, 1e-11));
  EXPECT_NEAR(first.H, first.kH_K * first.K * first.EH / first.EK, 1e-15 * first.H);
  EXPECT_EQ(first.UBc, first.UCa + first.UMg + first.UK);
  EXPECT_EQ(first.UCa, 1e-5);  // the potential uptake is the smaller
  // The same trial again: now the exchange fractions follow the H implied above.
  evaluate(1.2 * H0);
  ASSERT_NE(first.H, H0);
  EXPECT_NEAR(L().EH, (1 - L().EBc) / (L().kH_Al / first.H + 1), 1e-15);
  EXPECT_NEAR(L().ECa, L().EH * L().kH_Ca / first.H, 1e-15);
}

// A layer where the exchanger term cec z rho/dt is 1 and the Ca and Mg
// balances have A = 2, so the roots can be worked out by hand.
class ExchangeWorkedBalanceTest : public ExchangeSeparateTest {
 protected:
  void SetUp() override {
    ExchangeSeparateTest::SetUp();
    SoilLayer& s = L();
    s.thickness = 1.0;
    s.bulkDensity = 1.0;
    s.cec = 1.0;
    s.moistureStart = 0.5;
    s.layerOutflow = 0.0;
    s.layerInflow = 0.0;
    s.coadsorbedCa = s.coadsorbedMg = s.coadsorbedK = 0.0;
    step.dt = 1.0;
    step.L_Ca = step.L_Mg = step.L_K = 0.0;
    prepare();
    step.ECa_old = 0.2;
    step.Ca_old = 0.1;
    step.EMg_old = 0.05;
    step.Mg_old = 0.05;
    step.EK_old = 0.03;
    step.K_old = 0.06;
  }
};

TEST_F(ExchangeWorkedBalanceTest, LargerRootOfEachCationBalance) {
  evaluate(L().H);
  EXPECT_NEAR(L().Ca, 0.21097722286464438, 1e-15);  // x^2 + 0.5 x - 0.15 = 0
  EXPECT_NEAR(L().Mg, 0.08541019662496846, 1e-15);  // x^2 + 0.5 x - 0.05 = 0
  EXPECT_NEAR(L().K, 0.055396792989686694, 1e-15);  // x^2 + x/1.5 - 0.04 = 0
  EXPECT_EQ(c.text(), "");
}

TEST_F(ExchangeWorkedBalanceTest, NegativeDiscriminantIsTakenAsZero) {
  L().weathElement[0] = -10.0;  // x^2 + 0.5 x + 4.85 = 0 has no real root
  evaluate(L().H);
  EXPECT_EQ(L().Ca, -0.25);
  EXPECT_FALSE(std::isnan(L().H));
  EXPECT_EQ(countOf(c.text(), " Negative discriminant of the Ca balance taken as 0:"), 1);
  EXPECT_NE(c.text().find(FIO::freeText({"Two Ca solutions:", -0.25, -0.25})), std::string::npos);
}

TEST_F(ExchangeSeparateTest, NoPositiveHFromPotassiumIsReportedWithAPause) {
  ScriptedConsole waits("\n");
  L().kH_K = 0.0;
  BC_FROM_H(waits.rt, wc, general, layers, step, 2, L().H, BcIn, 0, 0, 0);
  EXPECT_EQ(L().H, 0.0);
  const SoilLayer& s = L();
  EXPECT_EQ(waits.text().rfind(" Problems in calculating H from K and E_K\n" + FIO::freeText({s.Bc, s.Ca, s.Mg, s.K}) +
                                   "\n",
                               0),
            0u);
  EXPECT_TRUE(consoleInputUsedUp(waits));
}

// ---------------------------------------------------------------------------
// Sulphate adsorption.

class ExchangeSulphateTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    adsorbing(1.5);
  }
  // The layer adsorbing sulphate on the isotherm at its H and SO4 (or
  // `poolFactor` times that), with the base cations that go with it at the
  // given charge.
  void adsorbing(double coadsorptionCharge, double coefficient = 1e-3, double hExponent = 0.3,
                 double poolFactor = 1.0) {
    SoilLayer& s = L();
    s.so4AdsorptionCoefficient = coefficient;
    s.so4IsothermSO4Exponent = 0.5;
    s.so4IsothermHExponent = hExponent;
    s.coadsorptionCharge = coadsorptionCharge;
    s.adsorbedSO4 = isotherm(s, s.SO4, s.H) * poolFactor;
    s.coadsorbedBc = (2 - s.coadsorptionCharge) * s.adsorbedSO4;
    prepare();
  }
  static double isotherm(const SoilLayer& s, double SO4, double H) {
    return s.thickness * s.bulkDensity * s.so4AdsorptionCoefficient * std::pow(SO4, s.so4IsothermSO4Exponent) *
           std::pow(H, s.so4IsothermHExponent);
  }
  void solveSO4(bool& ok) { SOLVESO4(c.rt, wc, general, layers, step, 2, SO4In, BcIn, 0, 0, 0, ok); }
  double sulphateBalance(const SoilLayer& s, double SO4) const {
    return step.adsorbedSO4_old + step.dt * (2 * s.layerInflow * SO4In - 2 * s.layerOutflow * SO4 -
                                             2 * s.thickness * s.moistureStart * (SO4 - step.SO4_old) / step.dt -
                                             2 * s.thickness * s.moistureChange * SO4);
  }
  // The sulphate at which the whole pool would be in solution.
  double SO4max() { return EXCHANGE::SO4max(L(), step, SO4In); }
  // One evaluation at the trial x on a copy of the layers: x - the sulphate
  // it gives back, with the layer's state there and the EBc* of its
  // exchanger balance.
  struct Trial {
    double f, EBcStar;
    SoilLayer layer;
  };
  Trial at(double x) {
    std::vector<SoilLayer> copy = layers;
    VelmStepState s = step;
    const double EBcStar = ADSSO4_FROMSO4(c.rt, wc, general, copy, s, 2, x, SO4In, BcIn, 0, 0, 0);
    return {x - copy[1].SO4, EBcStar, copy[1]};
  }
  // What the exchanger's balance of the step misses: the change of the
  // stores (exchanger, solution, base cations adsorbed with sulphate) less
  // what came in and went out, keq/m2; 0 where no base cations are made.
  double baseCationsMade(const SoilLayer& s) const {
    const double z = s.thickness, dt = step.dt;
    const double stores = (s.EBc - step.EBc_old) * s.cec * z * s.bulkDensity + 2 * z * s.moistureStart * (s.Bc - step.Bc_old) +
                          2 * (s.coadsorbedBc - step.coadsorbedBc_old);
    const double flows = dt * (2 * s.layerInflow * BcIn + s.weathBc - s.UBc + s.NMBc - 2 * s.layerOutflow * s.Bc -
                               2 * z * s.moistureChange * s.Bc);
    return stores - flows;
  }
  // A layer of an acid site, base saturation 2e-4 at pH 3.92: 30 cm of bulk
  // density 1350 and exchange capacity 8e-5, isotherm factor z rho k = 16.2
  // with both exponents 0.5, selectivity 4.81e-8; water with little base
  // cations enters.
  void acidLayer(double coadsorptionCharge, double SO4, double poolFactor) {
    SoilLayer s = makeLayer();
    s.bulkDensity = 1350.0;
    s.cec = 8e-5;
    s.EBc = 2.04e-4;
    s.Bc = 1.5e-8;
    s.H = std::pow(10.0, -3.92);
    s.SO4 = SO4;
    s.bcSelectivity = 4.81e-8;
    layers[1] = balanced(s);
    adsorbing(coadsorptionCharge, 0.04, 0.5, poolFactor);
    BcIn = 1e-6;
  }
  // A layer in the state of layer 3 of the demo site in June 1954, with
  // every layer at co-adsorption charge 1.5 and started at a base
  // saturation of 1e-9 (its values to four digits): the exchanger holds
  // almost no base cations, and the co-adsorbed ones leave with the sulphate
  // that desorbs. Between 0.0380 and 0.0391 SO4max the exchanger balance
  // holds (EBc* above 0) but the charge balance leaves Bc at its floor, and
  // the isotherm gives back far more sulphate than the trial (f < 0); on
  // either side the exchanger cannot give the base cations (EBc* below 0)
  // and f > 0. Both roots of that band lie within one step of the scan.
  void closePairLayer() {
    SoilLayer s = makeLayer();
    s.thickness = 0.2;
    s.bulkDensity = 1400.0;
    s.cec = 2.5e-5;
    s.moistureStart = 0.1613;
    s.moistureChange = -0.8871;
    s.layerInflow = 0.04484;
    s.layerOutflow = 0.02002;
    s.doc = 209.0;
    s.pCO2 = 0.006;
    s.alSolubility = 6.31e8;
    s.bcSelectivity = 7.292e-24;
    s.weathBc = 5.962e-6;
    s.NMBc = 1.601e-6;
    s.PotBcUpt = 1.633e-4;
    s.Na = 7.705e-4;
    s.Cl = 7.951e-4;
    s.NO3 = 3.878e-5;
    s.NH4 = 0.0;
    s.SO4 = 6.362e-5;
    s.Bc = 2.394e-5;
    s.EBc = 1.906e-10;
    layers[1] = s;
    WQ::INITWATERCHEMISTRY(wc, 11.5);
    step.dt = 31.0 / 365.0;
    step.L_Bc = 6.882e-6;
    adsorbing(1.5, 0.003, 0.5);
    L().adsorbedSO4 = 5.579e-5;
    L().coadsorbedBc = 0.5 * L().adsorbedSO4;
    prepare();
    SO4In = 5.047e-5;
    BcIn = 1.916e-6;
  }
  // The scan of SOLVESO4 on the layer as it stands, in the given order,
  // with the count of its evaluations.
  EXCHANGE::SulphateScan scan(EXCHANGE::ScanOrder order, int& evaluations) {
    evaluations = 0;
    auto f = [&](double& x) {
      ++evaluations;
      ADSSO4_FROMSO4(c.rt, wc, general, layers, step, 2, x, SO4In, BcIn, 0, 0, 0);
      return x - L().SO4;
    };
    auto solves = [&](double& x) -> const char* {
      ++evaluations;
      const double EBcStar = ADSSO4_FROMSO4(c.rt, wc, general, layers, step, 2, x, SO4In, BcIn, 0, 0, 0);
      return EXCHANGE::balancesHold(L(), EBcStar) ? nullptr : "held";
    };
    return EXCHANGE::scanSulphate(c.rt, f, solves, SO4max(), step.SO4_old, order);
  }
  double SO4In = 6e-5;
};

TEST_F(ExchangeSulphateTest, OpenLayerMeetsIsothermAndSulphateBalance) {
  L().moistureChange = -0.3;  // the layer dries
  bool ok = false;
  solveSO4(ok);
  ASSERT_TRUE(ok);
  const SoilLayer& s = L();
  EXPECT_NEAR(s.adsorbedSO4, isotherm(s, s.SO4, s.H), 1e-12 * s.adsorbedSO4);
  EXPECT_NEAR(s.adsorbedSO4, sulphateBalance(s, s.SO4), 1e-7 * s.adsorbedSO4);
  EXPECT_NEAR(s.coadsorbedBc, 0.5 * s.adsorbedSO4, 1e-18);
  EXPECT_NEAR(step.otherCharge, s.Na - 2 * s.SO4 - s.Cl - s.NO3 + s.NH4, 1e-7 * std::abs(step.otherCharge));
  EXPECT_NEAR(s.H, (1 - s.EBc) / s.EBc * std::sqrt(s.bcSelectivity * s.Bc), 1e-12 * s.H);
  EXPECT_EQ(c.text(), "");
}

// A closed layer (no water flows, sources or uptake) with more sulphate in
// solution than the isotherm holds: some adsorbs, taking base cations from
// the exchanger with it, and neither sulphate nor base cations are made or
// lost. Without co-adsorption (charge 2) only the charge balance moves them.
TEST_F(ExchangeSulphateTest, ClosedLayerConservesSulphateAndBaseCations) {
  for (const double charge : {1.0, 1.5, 1.9, 2.0}) {
    SCOPED_TRACE(charge);
    layers[1] = balanced(makeLayer());
    close(L());
    L().SO4 = 9e-5;
    adsorbing(charge);
    const SoilLayer start = L();
    const double sulphate = start.adsorbedSO4 + 2 * start.thickness * start.moistureStart * start.SO4;
    const double baseCations = heldCharge(start);
    bool ok = false;
    solveSO4(ok);
    ASSERT_TRUE(ok);
    const SoilLayer& s = L();
    EXPECT_GT(s.adsorbedSO4, start.adsorbedSO4);
    EXPECT_NEAR(s.adsorbedSO4 + 2 * s.thickness * s.moistureStart * s.SO4, sulphate, 1e-7 * sulphate);
    EXPECT_NEAR(heldCharge(s), baseCations, 1e-12 * baseCations);
    EXPECT_NEAR(s.adsorbedSO4, isotherm(s, s.SO4, s.H), 1e-12 * s.adsorbedSO4);
    EXPECT_EQ(s.coadsorbedBc, (2 - charge) * s.adsorbedSO4);
    // A root of the layer, not of the limits: the exchanger gave up little.
    EXPECT_NEAR(s.EBc, start.EBc, 0.05 * start.EBc);
    EXPECT_GT(s.SO4, 1e-6);
  }
  EXPECT_EQ(c.text(), "");
}

TEST_F(ExchangeSulphateTest, TooHighTrialIsHalvedUntilThePoolStaysPositive) {
  double trial = 1.0;
  ADSSO4_FROMSO4(c.rt, wc, general, layers, step, 2, trial, SO4In, BcIn, 0, 0, 0);
  EXPECT_LT(trial, 1.0);
  EXPECT_EQ(std::log2(trial), std::round(std::log2(trial)));  // 1/2^k
  EXPECT_GE(L().adsorbedSO4, 0.0);
  EXPECT_NEAR(L().adsorbedSO4, sulphateBalance(L(), trial), 1e-15);
  double twice = 2 * trial;  // the last trial rejected
  ADSSO4_FROMSO4(c.rt, wc, general, layers, step, 2, twice, SO4In, BcIn, 0, 0, 0);
  EXPECT_EQ(twice, trial);
  EXPECT_NEAR(step.otherCharge, L().Na - 2 * trial - L().Cl - L().NO3 + L().NH4, 1e-18);
}

TEST_F(ExchangeSulphateTest, CoadsorbedBaseCations) {
  L().coadsorptionCharge = 2.0;
  double trial = L().SO4;
  ADSSO4_FROMSO4(c.rt, wc, general, layers, step, 2, trial, SO4In, BcIn, 0, 0, 0);
  EXPECT_EQ(L().coadsorbedBc, 0.0);
  // Separate cations share the co-adsorbed charge as they share the solution.
  general.lumpBaseCations = false;
  L().coadsorptionCharge = 1.0;
  L().Ca = 3e-5;
  L().Mg = 1e-5;
  L().K = 0.0;
  L().kH_Al = L().kH_Ca = L().kH_Mg = L().kH_K = 1.0;
  ADSSO4_FROMSO4(c.rt, wc, general, layers, step, 2, trial, SO4In, BcIn, 0, 0, 0);
  EXPECT_NEAR(L().coadsorbedCa, 0.75 * L().coadsorbedBc, 1e-18);
  EXPECT_NEAR(L().coadsorbedMg, 0.25 * L().coadsorbedBc, 1e-18);
  EXPECT_EQ(L().coadsorbedK, 0.0);
}

TEST_F(ExchangeSulphateTest, TrialWithoutANumberForHFailsAtTheSolversCheck) {
  // No sulphate anywhere: the trial 0 leaves an empty pool and the isotherm
  // gives no number for H. Bc follows as no number and the solver's guard
  // ends the run, instead of a made-up Bc passing on.
  ScriptedConsole quiet;
  L().SO4 = 0.0;
  L().adsorbedSO4 = 0.0;
  prepare();
  SO4In = 0.0;
  double trial = 0.0;
  ADSSO4_FROMSO4(quiet.rt, wc, general, layers, step, 2, trial, SO4In, BcIn, 0, 0, 0);
  EXPECT_TRUE(std::isnan(L().Bc));
  bool ok = true;
  EXPECT_THROW(SOLVESO4(quiet.rt, wc, general, layers, step, 2, SO4In, BcIn, 0, 0, 0, ok), FIO::ProgramEnd);
  EXPECT_EQ(countOf(quiet.text(), " Major failure in solveSO4. Probably programming error."), 1);
}

TEST_F(ExchangeSulphateTest, BracketSearchWithoutChangeOfSignEndsTheRun) {
  // No selectivity: the exchanger implies H = 0, the isotherm then gives an
  // infinite sulphate at every trial and f never changes sign. A value that
  // is not finite sends the search to the scan, which ends at its first such
  // trial below its thirty decades: both stay bounded.
  ScriptedConsole quiet;
  L().bcSelectivity = 0.0;
  bool ok = true;
  EXPECT_THROW(SOLVESO4(quiet.rt, wc, general, layers, step, 2, SO4In, BcIn, 0, 0, 0, ok), FIO::ProgramEnd);
  EXPECT_EQ(countOf(quiet.text(), " Major failure in solveSO4. Probably programming error.\n a,b,fa,fb"), 1);
  const int scanTrials = (EXCHANGE::ScanDecadesBelowSO4max + EXCHANGE::ScanDecades) * EXCHANGE::ScanTrialsPerDecade + 2;
  EXPECT_LE(countOf(quiet.text(), " Problems in calculating H in layer "), EXCHANGE::MaxBracketSteps + 2 + scanTrials);
}

// The search starts from the bracket [SO4/2, 2 SO4] around the layer's
// sulphate: where that holds the root, the same bisection from it, each
// evaluation on a copy of the layers, ends on the state the solver leaves.
TEST_F(ExchangeSulphateTest, SearchStartsFromHalfToTwiceTheSulphate) {
  struct Case {
    const char* what;
    double SO4, moistureChange, SO4In;
  } cases[] = {
      {"near the sulphate", 5e-5, 0.0, 6e-5},
      {"drying layer", 5e-5, -0.3, 6e-5},
      {"towards twice the sulphate", 3e-5, 0.0, 2e-4},
      {"towards half the sulphate", 1e-4, 0.0, 0.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    layers[1] = balanced(makeLayer());
    L().SO4 = k.SO4;
    L().moistureChange = k.moistureChange;
    adsorbing(1.5);
    SO4In = k.SO4In;
    double a = k.SO4 / 2, b = 2 * k.SO4;
    Trial ta = at(a), tb = at(b);
    ASSERT_LT(ta.f * tb.f, 0.0);
    while (std::abs(a - b) > EXCHANGE::BisectionTolerance * std::min(a, b)) {
      const double x = (a + b) / 2;
      const Trial tx = at(x);
      if (tx.f * tb.f <= 0) {
        a = x;
        ta = tx;
      } else {
        b = x;
        tb = tx;
      }
    }
    const Trial& nearer = std::abs(ta.f) < std::abs(tb.f) ? ta : tb;
    bool ok = false;
    solveSO4(ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(L().adsorbedSO4, nearer.layer.adsorbedSO4);
    EXPECT_EQ(L().SO4, nearer.layer.SO4);
    EXPECT_EQ(L().EBc, nearer.layer.EBc);
  }
  EXPECT_EQ(c.text(), "");
}

// The start bracket holds the layer's root and a second one where Bc sits at
// its floor, f is positive at both its ends, and far below lies a root of the
// limits: base saturation held at 2^-52, Bc at its floor, H near 7e5. The
// search that walks down to that root ends on a state that makes base
// cations; the solver passes over it to the root that balances.
TEST_F(ExchangeSulphateTest, RootHeldByTheLimitsBelowTheStartBracketIsPassedOver) {
  acidLayer(1.5, 7.44e-5, 1.0);
  const double SO4old = L().SO4;
  for (const double end : {SO4old / 2, 2 * SO4old}) {
    const Trial t = at(end);
    EXPECT_GT(t.f, 0.0);
    EXPECT_LT(t.EBcStar, 0.0);
  }
  const Trial low = at(1e-14), high = at(1e-13);
  ASSERT_LT(low.f * high.f, 0.0);
  EXPECT_EQ(low.layer.EBc, EXCHANGE::EpsilonEBc);
  EXPECT_EQ(low.layer.Bc, WQ::BcFloor);

  bool ok = false;
  solveSO4(ok);
  ASSERT_TRUE(ok);
  const SoilLayer& s = L();
  EXPECT_NEAR(s.SO4, SO4old, 0.05 * SO4old);
  EXPECT_GT(s.EBc, EXCHANGE::EpsilonEBc);
  EXPECT_GT(s.Bc, WQ::BcFloor);
  EXPECT_NEAR(baseCationsMade(s), 0.0, 1e-12 * s.cec * s.thickness * s.bulkDensity);
  EXPECT_NEAR(s.adsorbedSO4, isotherm(s, s.SO4, s.H), 1e-12 * s.adsorbedSO4);
  EXPECT_EQ(c.text(), "");
}

// The root lies above the start bracket, but f is negative and about equal
// at its ends, so the search walks down; unbounded it would reach trials at
// which the isotherm's H+ makes the organic-acid constant overflow. With the
// SO4 exponent 0.5 the search, bounded at the scan's lowest trial of its
// thirty decades, ends there with finite values; with 1.5 the overflow comes
// well above that trial, and a value that is not a number ends the search.
// Either way the scan finds the root, without a value that is not a number
// in the layer and without a pause.
TEST_F(ExchangeSulphateTest, DownwardSearchEndsAboveTheOverflowOrAtIt) {
  struct Case {
    double SO4Exponent;
    double noNumberAt;  // a trial without a number, mol/l
  } cases[] = {{0.5, 1e-87}, {1.5, 5e-30}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.SO4Exponent);
    acidLayer(1.0, 1e-5, 3.0);
    L().so4IsothermSO4Exponent = k.SO4Exponent;
    prepare();
    SO4In = 1e-5;
    const double SO4old = L().SO4;
    const Trial a = at(SO4old / 2), b = at(2 * SO4old);
    EXPECT_LT(a.f, 0.0);
    EXPECT_LT(b.f, 0.0);
    EXPECT_LE(std::abs(a.f), std::abs(b.f));
    EXPECT_TRUE(std::isnan(at(k.noNumberAt).f));
    EXPECT_EQ(k.noNumberAt > 100 * sp(0.999f) * SO4max() * 1e-30, k.SO4Exponent > 1.0);

    ScriptedConsole waits("\n");
    bool ok = false;
    SOLVESO4(waits.rt, wc, general, layers, step, 2, SO4In, BcIn, 0, 0, 0, ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(waits.text(), "");
    EXPECT_FALSE(consoleInputUsedUp(waits));
    const SoilLayer& s = L();
    for (const double v : {s.SO4, s.adsorbedSO4, s.Bc, s.EBc, s.H}) EXPECT_TRUE(std::isfinite(v));
    EXPECT_GT(s.SO4, 2 * SO4old);
    EXPECT_GT(s.Bc, WQ::BcFloor);
    EXPECT_NEAR(baseCationsMade(s), 0.0, 1e-12 * s.cec * s.thickness * s.bulkDensity);
    EXPECT_NEAR(s.adsorbedSO4, sulphateBalance(s, s.SO4), 2e-6 * s.adsorbedSO4);
  }
}

// Months in which no state solves the balances: the solver names the layer,
// the year and the day, without a pause, and signals that the month has no
// solution.
TEST_F(ExchangeSulphateTest, NoStateThatSolvesTheBalancesNamesWhereAndSignals) {
  struct Case {
    const char* what;
    std::function<void()> layer;
    const char* why;
  } cases[] = {
      // Sulphate enters faster than the layer's base cations can follow it
      // onto the adsorbent: every change of sign over the scan is a root held
      // by the limits.
      {"sulphate entering fast", [&] {
         acidLayer(1.5, 7.44e-5, 1.0);
         SO4In = 3e-4;
       },
       "the co-adsorbed base cations need more than the layer holds"},
      // An exchanger so selective that f > 0 at every trial of the search,
      // down to its lowest; the exchanger's H+ at the floor of Bc fixes the
      // isotherm's sulphate, which the scan reaches some twenty decades
      // further down. That root does not solve the charge balance: the
      // month has no solution, although the search found no change of sign.
      {"a root below the search", [&] {
         layers[1] = balanced(makeLayer());
         L().bcSelectivity = 1e60;
         adsorbing(1.5, 1e-3, 1.0);
         const Trial low = at(1e-60 * SO4max()), lowest = at(sp(0.999f) * SO4max() * 1e-30);
         EXPECT_LT(low.f, 0.0);
         EXPECT_GT(lowest.f, 0.0);
         EXPECT_EQ(low.layer.Bc, WQ::BcFloor);
       },
       "the other ions leave no room for base cations in the charge balance"},
  };
  step.year = 1965;
  step.day = 258;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedConsole quiet;
    k.layer();
    bool ok = true;
    EXPECT_THROW(SOLVESO4(quiet.rt, wc, general, layers, step, 2, SO4In, BcIn, 0, 0, 0, ok), EXCHANGE::NoSolution);
    EXPECT_EQ(quiet.text(),
              " No solution of the sulphate and base-cation balances in layer 2, year 1965,\n"
              " day 258: " + std::string(k.why) + "\n");
  }
}

// An exchanger more selective still, so that the solution keeps almost no
// sulphate: f > 0 at every trial down to the search's lowest, where the
// search ends, and on below it down to where f has no number; without a
// change of sign anywhere the guard ends the run.
TEST_F(ExchangeSulphateTest, NoChangeOfSignAnywhereEndsTheRunAtTheScansLowestTrial) {
  L().bcSelectivity = 1e200;
  adsorbing(1.5, 1e-3, 1.0);
  const double lowest = sp(0.999f) * SO4max() * 1e-30;
  bool ok = true;
  EXPECT_EQ(testsupport::status([&] { solveSO4(ok); }), FIO::EXIT_FATAL);
  const std::string text = c.text();
  ASSERT_EQ(text.rfind(" Major failure in solveSO4. Probably programming error.\n a,b,fa,fb", 0), 0u);
  std::istringstream values(text.substr(text.find("a,b,fa,fb") + 9));
  double a = 0, b = 0, fa = 0, fb = 0;
  values >> a >> b >> fa >> fb;
  EXPECT_NEAR(a, lowest, 1e-9 * lowest);
  EXPECT_GT(fa, 0.0);
  EXPECT_GT(fb, 0.0);
}

// Roots that the search keeps far from the state, or cannot reach: the
// solver keeps each where the sulphate of the layer agrees, to
// RootResidual, with the trial at which the adsorbed pool and the charge of
// the other ions were computed (otherCharge holds -2 x the trial), and where
// the balances hold.
TEST_F(ExchangeSulphateTest, KeptRootsBalanceWhereverTheyLie) {
  struct Case {
    const char* what;
    bool acid;  // the acid layer, else the fixture's layer
    double SO4, poolFactor, coefficient, SO4Exponent, HExponent;
    double lowestShare, highestShare;  // where the root must lie, as shares of SO4max
  } cases[] = {
      // With the H+ exponent 0.3 the acid layer's root is steep: where the
      // bracket meets the width test, the isotherm gives back a sulphate a
      // fifth away from the trial.
      {"a steep root", true, 1e-5, 1.0, 0.04, 0.5, 0.3, 1e-5, 0.01},
      // The isotherm's exponents 0.1 put the sulphate that a tenth of the
      // pool leaves in solution some 37 decades below SO4max.
      {"below thirty decades under SO4max", false, 5e-5, 0.1, 1e-3, 0.1, 0.1, 0.0, 1e-30},
      // Exponent 2 and a weak isotherm: nearly all of the pool desorbs.
      {"above 0.999 SO4max", true, 7.44e-5, 1.0, 0.004, 2.0, 0.5, sp(0.999f), 1.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    if (k.acid) {
      acidLayer(1.5, k.SO4, k.poolFactor);
    } else {
      SoilLayer fixture = makeLayer();
      fixture.SO4 = k.SO4;
      layers[1] = balanced(fixture);
      adsorbing(1.5, k.coefficient, 0.3, k.poolFactor);
    }
    L().so4AdsorptionCoefficient = k.coefficient;
    L().so4IsothermSO4Exponent = k.SO4Exponent;
    L().so4IsothermHExponent = k.HExponent;
    prepare();
    SO4In = 6e-5;
    bool ok = false;
    solveSO4(ok);
    ASSERT_TRUE(ok);
    const SoilLayer& s = L();
    EXPECT_GT(s.SO4, k.lowestShare * SO4max());
    EXPECT_LT(s.SO4, k.highestShare * SO4max());
    EXPECT_NEAR(step.otherCharge, s.Na - 2 * s.SO4 - s.Cl - s.NO3 + s.NH4, 2 * EXCHANGE::RootResidual * s.SO4);
    EXPECT_NEAR(s.adsorbedSO4, isotherm(s, s.SO4, s.H), 1e-12 * s.adsorbedSO4);
    EXPECT_GT(s.EBc, EXCHANGE::EpsilonEBc);
    EXPECT_GT(s.Bc, WQ::BcFloor);
    EXPECT_NEAR(baseCationsMade(s), 0.0, 1e-12 * s.cec * s.thickness * s.bulkDensity);
  }
  EXPECT_EQ(c.text(), "");
}

// Layers on which the search ends without a root that solves the balances:
// the scan outward from the start keeps the root that the scan of every
// trial keeps, to the last bit.
TEST_F(ExchangeSulphateTest, OutwardScanKeepsTheRootOfTheScanOfEveryTrial) {
  struct Case {
    const char* what;
    double SO4, poolFactor, coefficient, SO4Exponent, HExponent, SO4In;
    double lowestShare, highestShare;  // where the root lies, as shares of SO4max
    bool fewer;                        // the outward scan needs less than half the evaluations
  } cases[] = {
      // Nearly the whole pool desorbs and the water takes more sulphate out
      // than it brings: the start lies above SO4max, and the root nearest
      // it is the highest.
      {"start above SO4max, exponents 0.5 / 1.5", 1e-5, 1e-4, 0.04, 0.5, 1.5, 0.0, 0.96, 0.98, true},
      {"start above SO4max, exponents 2.0 / 0.5", 1e-5, 1e-4, 0.04, 2.0, 0.5, 0.0, 0.999995, 1.0, true},
      // The trials next to SO4max are halved, and the change of sign
      // between the last of them and the trial below refines to the root
      // kept: the root that the trials below see, a few doubles nearer.
      {"halved trials next to SO4max", 3e-5, 1.0, 0.04, 2.0, 0.5, 0.0, 0.9969, 0.9970, false},
      {"root far below the start", 1e-5, 0.01, 0.04, 0.5, 0.5, 0.0, 6e-5, 7e-5, true},
      {"root some sixty decades below the start", 1e-5, 1e-4, 0.04, 0.1, 0.1, 0.0, 1e-61, 1e-60, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    acidLayer(1.0, k.SO4, k.poolFactor);
    L().so4AdsorptionCoefficient = k.coefficient;
    L().so4IsothermSO4Exponent = k.SO4Exponent;
    L().so4IsothermHExponent = k.HExponent;
    prepare();
    SO4In = k.SO4In;
    int everyTrial = 0, outward = 0;
    const EXCHANGE::SulphateScan all = scan(EXCHANGE::ScanOrder::FromTop, everyTrial);
    const EXCHANGE::SulphateScan scanned = scan(EXCHANGE::ScanOrder::Outward, outward);
    ASSERT_TRUE(all.found);
    EXPECT_TRUE(scanned.found);
    EXPECT_EQ(scanned.SO4, all.SO4);
    EXPECT_EQ(scanned.ok, all.ok);
    EXPECT_GT(all.SO4, k.lowestShare * SO4max());
    EXPECT_LT(all.SO4, k.highestShare * SO4max());
    if (k.fewer) {
      EXPECT_LT(outward, everyTrial / 2);
    }
  }
  EXPECT_EQ(c.text(), "");
}

// The layer of closePairLayer: the trials of the scan on either side of the
// band have f > 0, and the one change of sign that they see, at 4e-4
// SO4max, refines to a state held by the limits. The finer scan finds the
// root at the upper edge of the band, where the balances hold; 3 % below it
// lies the other, held by the limits.
TEST_F(ExchangeSulphateTest, ValidRootOfTwoWithinOneStepOfTheScanIsFound) {
  closePairLayer();
  {
    auto f = [&](double& x) { return at(x).f; };
    auto solves = [&](double& x) -> const char* {
      const Trial t = at(x);
      return EXCHANGE::balancesHold(t.layer, t.EBcStar) ? nullptr : "held";
    };
    const EXCHANGE::ScanTrials trials(SO4max(), EXCHANGE::ScanTrialsPerDecade);
    EXCHANGE::SulphateGridScan<decltype(f), decltype(solves)> coarse(c.rt, f, solves, trials, step.SO4_old);
    const EXCHANGE::SulphateScan scan = coarse.fromTop();
    EXPECT_TRUE(scan.signChange);
    EXPECT_FALSE(scan.found);
    EXPECT_NEAR(scan.failedDistance, step.SO4_old - 4e-4 * SO4max(), 1e-4 * SO4max());
  }
  bool ok = false;
  solveSO4(ok);
  ASSERT_TRUE(ok);
  const SoilLayer s = L();
  EXPECT_NEAR(s.SO4, 0.03907 * SO4max(), 1e-5 * SO4max());
  EXPECT_GT(s.EBc, EXCHANGE::EpsilonEBc);
  EXPECT_GT(s.Bc, WQ::BcFloor);
  EXPECT_NEAR(baseCationsMade(s), 0.0, 1e-12 * s.cec * s.thickness * s.bulkDensity);
  EXPECT_NEAR(s.adsorbedSO4, isotherm(s, s.SO4, s.H), 1e-12 * s.adsorbedSO4);
  EXPECT_NEAR(step.otherCharge, s.Na - 2 * s.SO4 - s.Cl - s.NO3 + s.NH4, 2 * EXCHANGE::RootResidual * s.SO4);
  // The trials of the scan on either side of the root, f > 0 at both; in
  // the band f < 0; below it, 3 % below the root and within the same step,
  // f > 0 again, with the exchanger held at its limit.
  const double top = sp(0.999f) * SO4max(), k = std::floor(40 * std::log10(top / s.SO4));
  const double above = top * std::pow(10.0, -k / 40), below = top * std::pow(10.0, -(k + 1) / 40);
  EXPECT_GT(at(above).f, 0.0);
  EXPECT_GT(at(below).f, 0.0);
  EXPECT_LT(at(0.99 * s.SO4).f, 0.0);
  const Trial under = at(0.97 * s.SO4);
  EXPECT_GT(under.f, 0.0);
  EXPECT_LT(under.EBcStar, 0.0);
  EXPECT_GT(0.97 * s.SO4, below);
  EXPECT_EQ(c.text(), "");
}

// With separate base cations an evaluation shares the co-adsorbed base
// cations out by the Ca, Mg and K of the evaluation before it, so the order
// of the scan's trials shows in the state that the solver keeps: it keeps
// that of the scan of every trial from SO4max down, not that of the scan
// outward from the start. A weak isotherm (H+ exponent 2, SO4 exponent
// 0.1) lets nearly the whole pool desorb: the root lies above 0.999 SO4max,
// beyond the search, and only the scan reaches it. The layer's Ca, Mg and K
// stand near what their balances give; its exchanger, weathering, net
// mineralisation and uptake share them out five to three to two, with
// exchange constants that hold at its H+.
TEST_F(ExchangeSulphateTest, SeparateBaseCationsKeepTheRootOfTheScanFromTheTop) {
  adsorbing(1.5, 1e-3, 2.0);
  general.lumpBaseCations = false;
  SoilLayer& s = L();
  s.so4IsothermSO4Exponent = 0.1;
  s.Ca = 0.52;
  s.Mg = 0.5;
  s.K = 0.36;
  const double shares[3] = {0.5, 0.3, 0.2};
  s.ECa = shares[0] * s.EBc;
  s.EMg = shares[1] * s.EBc;
  s.EK = shares[2] * s.EBc;
  s.kH_Al = 1.0;
  s.EH = (1 - s.EBc) / (s.kH_Al / s.H + 1);
  s.kH_Ca = s.H * s.ECa / s.EH;
  s.kH_Mg = s.H * s.EMg / s.EH;
  s.kH_K = (s.H / s.K) * s.EK / s.EH;
  s.weathElement = {shares[0] * s.weathBc, shares[1] * s.weathBc, shares[2] * s.weathBc};
  s.NMCa = shares[0] * s.NMBc;
  s.NMMg = shares[1] * s.NMBc;
  s.NMK = shares[2] * s.NMBc;
  s.PotCaUpt = shares[0] * s.PotBcUpt;
  s.PotMgUpt = shares[1] * s.PotBcUpt;
  s.PotKUpt = shares[2] * s.PotBcUpt;
  step.L_Ca = shares[0] * step.L_Bc;
  step.L_Mg = shares[1] * step.L_Bc;
  step.L_K = shares[2] * step.L_Bc;
  const double sum = s.Ca + s.Mg + s.K;
  s.coadsorbedCa = s.coadsorbedBc * s.Ca / sum;
  s.coadsorbedMg = s.coadsorbedBc * s.Mg / sum;
  s.coadsorbedK = s.coadsorbedBc * s.K / sum;
  prepare();
  const std::vector<SoilLayer> start = layers;
  const VelmStepState startStep = step;
  // Each scan from the start, then the evaluation at the root it keeps.
  const auto keptBy = [&](EXCHANGE::ScanOrder order) {
    layers = start;
    step = startStep;
    int evaluations = 0;
    const EXCHANGE::SulphateScan found = scan(order, evaluations);
    EXPECT_TRUE(found.found);
    double x = found.SO4;
    ADSSO4_FROMSO4(c.rt, wc, general, layers, step, 2, x, SO4In, BcIn, 0, 0, 0);
    return L();
  };
  const SoilLayer fromTop = keptBy(EXCHANGE::ScanOrder::FromTop);
  const SoilLayer outward = keptBy(EXCHANGE::ScanOrder::Outward);
  ASSERT_NE(fromTop.SO4, outward.SO4) << "the order of the trials does not show: not a test of it";
  layers = start;
  step = startStep;
  bool ok = false;
  solveSO4(ok);
  ASSERT_TRUE(ok);
  const SoilLayer& kept = L();
  EXPECT_GT(kept.SO4, sp(0.999f) * SO4max());
  EXPECT_EQ(kept.SO4, fromTop.SO4);
  EXPECT_EQ(kept.H, fromTop.H);
  for (const auto field : {&SoilLayer::Ca, &SoilLayer::Mg, &SoilLayer::K, &SoilLayer::coadsorbedCa, &SoilLayer::EBc})
    EXPECT_EQ(kept.*field, fromTop.*field);
  EXPECT_GT(kept.EBc, EXCHANGE::EpsilonEBc);
  EXPECT_GT(kept.Bc, WQ::BcFloor);
  EXPECT_EQ(c.text(), "");
}

// ---------------------------------------------------------------------------
// The demo site run to 2100 with base cations co-adsorbed with sulphate.

// Runs of the demo's first combination (deposition and management scenario
// 1) with values of its site files replaced.
class DemoRun : public testsupport::TempDirTest {
 protected:
  struct Edit {
    const char* file;      // in the site folder
    std::size_t line, v;  // from 0
    std::string value;
  };
  /// The site folder of the run, which ended with status 0.
  std::filesystem::path run(const std::string& name, const std::vector<Edit>& edits) {
    const std::filesystem::path folder = dir() / name;
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", folder, std::filesystem::copy_options::recursive);
    const std::filesystem::path site = folder / "data/sites/Skogaby";
    std::string config = testsupport::readFile(folder / "data/common/initfile.txt");
    for (const char* list : {"1 2    ! deposition scenarios", "1 2    ! management scenarios"})
      config.replace(config.find(list), 3, "1  ");
    testsupport::writeFile(folder / "data/common/initfile.txt", config);
    for (const Edit& e : edits) testsupport::setValue(site / e.file, e.line, e.v, e.value);
    const auto r = testsupport::runQuilder(folder);
    EXPECT_EQ(r.status, 0) << r.output;
    return site;
  }
  /// The rows of a layer's result file, each its tab-separated values.
  static std::vector<std::vector<double>> layerRows(const std::filesystem::path& site, int layer) {
    std::istringstream res(testsupport::readFile(site / ("results/Skogaby.res" + std::to_string(layer) + ".111.txt")));
    std::vector<std::vector<double>> rows;
    std::string line;
    std::getline(res, line);
    while (std::getline(res, line)) {
      std::vector<double> row;
      std::istringstream fields(line);
      for (std::string field; std::getline(fields, field, '\t');) row.push_back(std::stod(field));
      rows.push_back(row);
    }
    return rows;
  }
  /// The monthly base saturation of layer 2 with its sulphate adsorbing base
  /// cations at the given charge: the charge in its site-file line and in its
  /// initial state, with the initial co-adsorbed pool that goes with the
  /// initial adsorbed sulphate (3.976353644e-5 keq/m2).
  std::vector<double> baseSaturationOfLayer2(const std::string& charge) {
    const std::string pool = INPUTCHECK::shown((2 - std::stod(charge)) * 3.976353644e-5);
    const std::filesystem::path site = run("charge" + charge, {{"Skogaby.soil", 11, 12, charge},
                                                               {"Skogaby_soil.init", 16, 5, charge},
                                                               {"Skogaby_soil.init", 20, 0, pool}});
    std::vector<double> bs;
    for (const std::vector<double>& row : layerRows(site, 2)) bs.push_back(row.at(1));
    return bs;
  }
};

// At charge 1.8 a fifth of the adsorbed sulphate's charge is carried by base
// cations taken from the exchanger and given back when sulphate desorbs; the
// layer's base saturation stays close to the run without co-adsorption.
TEST_F(DemoRun, LayerAtCharge18RunsTo2100CloseToTheRunAtCharge2) {
  const std::vector<double> plain = baseSaturationOfLayer2("2.0");
  const std::vector<double> coadsorbing = baseSaturationOfLayer2("1.8");
  ASSERT_EQ(plain.size(), 151u * 12u);
  ASSERT_EQ(coadsorbing.size(), plain.size());
  for (std::size_t k = 0; k < plain.size(); ++k)
    ASSERT_NEAR(coadsorbing[k], plain[k], 0.15 * plain[k]) << "month " << k + 1;
}

// Isotherm exponents 0.1 for SO4 and H+ in every layer (all four adsorb
// sulphate): the isotherm then holds nearly all the sulphate. In the first
// month the solution of layers 2 to 4 keeps some 1e-40 mol/l, far below the
// reach of the search from the initial sulphate, which the scan finds. The
// run reaches 2100, and every month of every layer keeps a state that balances:
// a base saturation inside its limits, Bc above its floor (the states that
// make or lose base cations), and an ANC of the kept state (2 Bc + the other
// ions of the trial) that the ions give back (checkANC) to the written digits.
TEST_F(DemoRun, IsothermExponentsOfOneTenthRunTo2100WithStatesThatBalance) {
  std::vector<Edit> edits;
  for (const std::size_t line : {8u, 11u, 14u, 17u})
    for (const std::size_t v : {14u, 15u}) edits.push_back({"Skogaby.soil", line, v, "0.1"});
  const std::filesystem::path site = run("exponents", edits);
  for (int layer = 1; layer <= 4; ++layer) {
    SCOPED_TRACE(layer);
    const std::vector<std::vector<double>> rows = layerRows(site, layer);
    ASSERT_EQ(rows.size(), 151u * 12u);
    EXPECT_GT(rows.back().at(0), 2100.9);
    for (const std::vector<double>& row : rows) {
      ASSERT_EQ(row.size(), 31u);
      const double EBc = row[1], ANC = row[5], SO4 = row[6], Bc = row[9], checkANC = row[25];
      ASSERT_TRUE(EBc > 1e-12 && EBc < 1 - 1e-12) << row[0] << ": EBc " << EBc;
      ASSERT_GT(Bc, 1e-3) << row[0];  // ueq/l
      ASSERT_LT(SO4, 0.1) << row[0];  // ueq/l
      ASSERT_NEAR(ANC, checkANC, 1e-3 * std::abs(ANC) + 1e-3) << row[0];
    }
  }
}

}  // namespace
