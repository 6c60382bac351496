// Cation exchange and sulphate adsorption of one soil layer inside the
// monthly chemistry step, solved implicitly in time.
//
// BC_FROM_H evaluates, for a trial H+, the base cations that close the charge
// balance, their uptake, the exchanger's mass balance and the H+ that the
// exchange equilibrium then implies; SOLVEEBC finds the trial H+ at which the
// implied H+ equals the trial. ADSSO4_FROMSO4 does the same for a trial
// sulphate concentration through the sulphate isotherm, and SOLVESO4 finds
// that trial. A layer without sulphate adsorption uses SOLVEEBC directly, a
// layer with it SOLVESO4, which runs BC_FROM_H inside every evaluation.
//
// Base cations are either lumped (Ca, Mg and K as one divalent cation Bc,
// exchanged against H by the Gapon equation) or separate (Ca, Mg, K and Al
// each with their own exchange constant against H), after
// GeneralData::lumpBaseCations.
//
// Every evaluation writes its results into the layer's record, so the record
// always holds the state of the last evaluation; both solvers end with one
// evaluation at the chosen point. Layers are numbered from 1 (the top layer
// is layers[0]). Concentrations are mol/l of the ion (Bc divalent), fluxes
// keq/m2/yr, exchanger fractions 0..1.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "FIO.h"
#include "GENERALDATA.h"
#include "SINGLE.h"
#include "SOILLAYER.h"
#include "WQ.h"

/// State of the monthly chemistry step shared with the exchange and sulphate
/// solvers for the layer being solved; the step sets it again for every
/// layer (after the uptake limits, just before the solvers run) and keeps
/// nothing of it between steps.
struct VelmStepState {
  double dt = 0.0;           ///< step length, yr
  double otherCharge = 0.0;  ///< charge of the strong ions other than the base cations, Na + NH4 - 2 SO4 - Cl - NO3, eq/l
  double bcForWeathering = 0.0;  ///< Bc handed to the weathering, max(Bc, 1e-20), mol/l
  int year = 0;  ///< calendar year of the step, named when the solvers find no solution
  int day = 0;   ///< day of year of the step, likewise

  // Uptake limits of the layer, keq/m2/yr.
  double L_Bc = 0.0;  ///< base cations (lumped)
  double L_Ca = 0.0;  ///< calcium (separate)
  double L_Mg = 0.0;  ///< magnesium (separate)
  double L_K = 0.0;   ///< potassium (separate)

  // The layer's values at the start of the exchange stage (the old storage of
  // the implicit balances).
  double Bc_old = 0.0;            ///< solution base cations, mol/l
  double EBc_old = 0.0;           ///< base saturation, fraction
  double coadsorbedBc_old = 0.0;  ///< base cations adsorbed with sulphate, per m2
  double coadsorbedCa_old = 0.0;  ///< calcium adsorbed with sulphate, per m2
  double coadsorbedMg_old = 0.0;  ///< magnesium adsorbed with sulphate, per m2
  double coadsorbedK_old = 0.0;   ///< potassium adsorbed with sulphate, per m2
  double adsorbedSO4_old = 0.0;   ///< adsorbed sulphate, per m2
  double SO4_old = 0.0;           ///< solution sulphate, mol/l
  double Ca_old = 0.0;            ///< solution calcium, mol/l (separate)
  double Mg_old = 0.0;            ///< solution magnesium, mol/l (separate)
  double K_old = 0.0;             ///< solution potassium, mol/l (separate)
  double ECa_old = 0.0;           ///< exchangeable calcium fraction (separate)
  double EMg_old = 0.0;           ///< exchangeable magnesium fraction (separate)
  double EK_old = 0.0;            ///< exchangeable potassium fraction (separate)
};

namespace EXCHANGE {

/// Most halvings or doublings of the bracket searches of SOLVEEBC and SOLVESO4
/// (2^100 is 30 orders of magnitude).
constexpr int MaxBracketSteps = 100;
/// The scan of SOLVESO4 for a solution where its search found none
/// (scanSulphate): ScanTrialsPerDecade trials to a decade, evenly spaced in
/// the logarithm, from 0.999 SO4max down over ScanDecades decades and on
/// below them while f has values (above 0.999 SO4max, likewise in the
/// distance from SO4max). The lowest trial of the ScanDecades
/// is also the lowest that the bracket search of SOLVESO4 goes down to: with
/// the usual isotherm exponents the isotherm's H+ there stays far below the
/// H+ at which the organic-acid constant overflows (about 1e78).
constexpr int ScanDecades = 30;
constexpr int ScanTrialsPerDecade = 40;
/// Most bisection steps of SOLVEEBC and SOLVESO4; a search that needs more
/// ends there and reports failure.
constexpr int MaxBisectionSteps = 20000;
/// Relative width of the bracket at which the bisections stop.
constexpr double BisectionTolerance = sp(1e-8f);
/// Limits of the base saturation: 2^-52 and 1 - 2^-52.
constexpr double EpsilonEBc = 2.220446049250313e-16;
/// Half-saturation term of the base-cation uptake factor Bc^4/(Bc^4 + c4):
/// (1.5e-6)^4 with 1.5e-6 single precision.
constexpr double c4 = 5.062500716259857e-24;

/// Whether the state of the last evaluation of layer L solves its balances:
/// the exchanger balance gave a base saturation `EBcStar` that the limits
/// did not hold (so strictly inside 0 and 1), the charge balance gave Bc
/// above the floor of WQ::CALCBCFROMH, and the exchanger implied a finite
/// H+ above 0. A state held by a limit or a floor makes or destroys base
/// cations, and a value that is not a number is no state at all.
bool balancesHold(const SoilLayer& L, double EBcStar);

/// Thrown, once the lines that name the layer, the year, the day and the
/// reason are written, where no state of a layer solves its balances in the
/// month, so that the run cannot go on. The monthly loop ends a run with
/// output through the fatal stop; a calibration trial is given up instead,
/// since the chemistry cannot take its initial base saturation.
struct NoSolution {};

/// Save the layer's values that the exchange stage uses as its old storage
/// (the separate-mode values only when `lumpBaseCations` is false).
void saveOldValues(VelmStepState& step, const SoilLayer& layer, bool lumpBaseCations);

/// The dissolved sulphate of layer L if the whole adsorbed pool of the
/// step's start went into solution, with `SO4In` entering (mol/l): the upper
/// end of the range of the sulphate solver.
inline double SO4max(const SoilLayer& L, const VelmStepState& step, double SO4In) {
  const double dt = step.dt, z = L.thickness, theta = L.moistureStart, mc = L.moistureChange;
  return (step.adsorbedSO4_old / dt + 2.0 * L.layerInflow * SO4In + step.SO4_old * 2.0 * z * theta / dt) /
         (2.0 * L.layerOutflow + 2.0 * z * theta / dt + 2.0 * z * mc);
}

/// The bracket of a bisection has lost its change of sign: "program error,
/// fa*fb>0" and the fatal stop.
[[noreturn]] void bisectionError(FIO::Runtime& rt);

/// Halve the bracket [a, b] of f (fa x fb <= 0) until its width is within
/// BisectionTolerance of the smaller end. `replacesA(fx, fb)` says whether the
/// midpoint takes the place of a (else of b); each solver has its own rule.
/// f may move the midpoint (the sulphate evaluation halves a trial it cannot
/// use), and the moved point is the one kept. The width test never holds
/// while one end is exactly 0, so the halving also ends once it has taken
/// more than MaxBisectionSteps steps, with `ok` false. Once the width test
/// holds, `keepOn(a, b, fa, fb)` may ask for more halvings, which end at
/// neighbouring doubles at the latest.
template <class F, class Side, class KeepOn>
void bisect(FIO::Runtime& rt, F&& f, double& a, double& b, double& fa, double& fb, bool& ok, Side replacesA,
            KeepOn keepOn) {
  int k = 0;
  for (;;) {
    const double mid = (a + b) / 2.0;
    if (std::abs(a - b) <= BisectionTolerance * std::min(std::abs(a), std::abs(b)) &&
        (!keepOn(a, b, fa, fb) || mid == a || mid == b))
      return;
    double x = mid;
    const double fx = f(x);
    if (replacesA(fx, fb)) {
      a = x;
      fa = fx;
    } else {
      b = x;
      fb = fx;
    }
    if (!(fa * fb <= 0.0)) bisectionError(rt);
    if (++k > MaxBisectionSteps) {
      ok = false;
      return;
    }
  }
}

template <class F, class Side>
void bisect(FIO::Runtime& rt, F&& f, double& a, double& b, double& fa, double& fb, bool& ok, Side replacesA) {
  bisect(rt, f, a, b, fa, fb, ok, replacesA, [](double, double, double, double) { return false; });
}

/// Largest |f(x)|/x of the sulphate solver's function at a root that it
/// keeps: the isotherm gives back the trial within this share of it, so the
/// dissolved sulphate the layer keeps is, to that share, the one at which its
/// adsorbed pool and the charge of the other ions were computed. Far below
/// the four digits of the result files; the width test of the bisection
/// alone leaves residuals of a few 1e-6 at ordinary roots, and a bracket that
/// meets the width test with a larger one (a steep root) is halved on.
constexpr double RootResidual = 1e-5;

/// A change of sign of the sulphate solver's function refined from a bracket.
struct RefinedRoot {
  double x = 0.0;     ///< the end of the bisected bracket with the smaller |f|
  bool root = false;  ///< f is small against x there (RootResidual): the isotherm holds
  bool ok = true;     ///< the bisection ended within MaxBisectionSteps
};

/// Why a change of sign whose state solves the balances is no solution:
/// even at neighbouring doubles the isotherm does not give back the trial.
constexpr const char* NoIsothermRoot = "the isotherm jumps past the sulphate of the balance";

/// Why the state at a refined change of sign `r` is no solution (`held` from
/// balancesHold there, or null), or null where it is one.
inline const char* whyNoRoot(const RefinedRoot& r, const char* held) {
  if (held) return held;
  return r.root ? nullptr : NoIsothermRoot;
}

/// The root of the sulphate solver's function in the bracket [a, b]
/// (fa x fb <= 0, both finite) by the solver's side rule, bisected until the
/// width test holds and f is small against x at the nearer end, or to
/// neighbouring doubles; an exact zero at an end needs no bisection. A
/// change of sign that does not refine to a small f (a jump of f, or a rise
/// too steep for the doubles) is no root.
template <class F>
RefinedRoot refinedRoot(FIO::Runtime& rt, F& f, double a, double b, double fa, double fb) {
  const auto small = [](double x, double fx) { return std::abs(fx) <= RootResidual * std::abs(x); };
  const auto residualTooLarge = [&](double a_, double b_, double fa_, double fb_) {
    return std::abs(fa_) < std::abs(fb_) ? !small(a_, fa_) : !small(b_, fb_);
  };
  RefinedRoot r;
  if (fa != 0.0 && fb != 0.0)
    bisect(rt, f, a, b, fa, fb, r.ok, [](double fx, double fbNow) { return fx * fbNow <= 0.0; }, residualTooLarge);
  const bool aNearer = std::abs(fa) < std::abs(fb);
  r.x = aNearer ? a : b;
  r.root = small(r.x, aNearer ? fa : fb);
  return r;
}

/// Upper trial of the bracket search of SOLVESO4 as a share of SO4max, and
/// the share below which the scan's trials lie evenly in the logarithm of x.
constexpr double SO4maxShare = sp(0.999f);
/// Decades of the distance from SO4max, below 1e-3 SO4max, over which the
/// scan tries the range between SO4maxShare SO4max and SO4max (down to a
/// distance of 1e-16 SO4max, below what a double resolves there).
constexpr int ScanDecadesBelowSO4max = 13;
/// Of those, the decades next to SO4max (distances below 1e-14 SO4max), in
/// which the sulphate balance, to its rounding, may leave no adsorbed pool
/// at a trial: the evaluation then halves the trial, and a change of sign
/// there may lead to a root anywhere down to a quarter of SO4max. The scan
/// tries these trials as one block. Below them the pool at a trial exceeds
/// the rounding of its balance many times.
constexpr int ScanDecadesNextToSO4max = 2;
/// Trials of the finer scan to each step of the scan.
constexpr int FinerScan = 50;

/// Why no root of a scan solves the balances, where no root said why.
constexpr const char* NoRootSolves = "none of the roots solves them";

/// What the scan of the sulphate solver found.
struct SulphateScan {
  bool signChange = false;  ///< a change of sign between neighbouring trials
  bool found = false;       ///< a root there that solves the balances
  double SO4 = 0.0;         ///< of those roots the one nearest SO4_old, mol/l
  bool ok = true;           ///< its bisection ended within MaxBisectionSteps
  const char* whyNot = NoRootSolves;  ///< why the nearest root that does not solve the balances fails
  double failedDistance = HUGE_VAL;   ///< that root's distance from SO4_old, mol/l
  bool value = false;       ///< f had a finite value at a trial
};

/// The order in which the scan tries its trials.
enum class ScanOrder {
  /// From SO4_old outward, until no trial left can lead to a root nearer
  /// than the nearest that solves the balances; for an f of x alone.
  Outward,
  /// Every trial, from SO4max down; for an f that also depends on the
  /// evaluation before.
  FromTop,
};

/// The trials of a scan of the sulphate solver, numbered from SO4max down,
/// `perDecade` to a decade. First, closing in on SO4max, SO4max (1 - 10^-d)
/// for d from 3 + ScanDecadesBelowSO4max down to 3, each where a double
/// tells it from the one before (and from SO4max); the first `block()` of
/// these numbers are those of the block next to SO4max. Then from top =
/// SO4maxShare SO4max down, evenly in the logarithm of x, over ScanDecades
/// decades, and on below them, from number `tail()`, while x is a normal
/// double.
class ScanTrials {
 public:
  /// Trials to a decade of the scan; for these the powers of ten of the
  /// trials above the tail are worked out once (scanPowers).
  static constexpr int Coarse = ScanTrialsPerDecade;
  static constexpr int PowersAboveTail = (ScanDecadesBelowSO4max + ScanDecades) * Coarse + 1;

  ScanTrials(double SO4max, int perDecade)
      : SO4max_(SO4max),
        top_(SO4maxShare * SO4max),
        perDecade_(perDecade),
        nearTop_(ScanDecadesBelowSO4max * perDecade),
        tail_(nearTop_ + ScanDecades * perDecade + 1),
        block_(ScanDecadesNextToSO4max * perDecade),
        powers_(perDecade == Coarse ? scanPowers().data() : nullptr) {}
  double SO4max() const { return SO4max_; }
  int block() const { return block_; }
  int tail() const { return tail_; }
  /// The x of number n.
  double at(int n) const { return n < nearTop_ ? SO4max_ - SO4max_ * power(n) : top_ * power(n); }
  /// The power of ten of number n: 10^-d of its distance from SO4max, or
  /// of x from top.
  double power(int n) const { return powers_ && n < tail_ ? powers_[n] : powerOfTen(n, nearTop_, perDecade_); }
  static double powerOfTen(int n, int nearTop, double perDecade) {
    return n < nearTop ? std::pow(10.0, -3.0 - (nearTop - n) / perDecade) : std::pow(10.0, -(n - nearTop) / perDecade);
  }
  /// The powers of ten of the trials above the tail at Coarse trials to a decade.
  static const std::array<double, PowersAboveTail>& scanPowers();
  /// Whether number n is a trial (the x fall as n rises).
  bool isTrial(int n) const {
    if (n < nearTop_) return at(n) < (n == 0 ? SO4max_ : at(n - 1));
    return n < tail_ || at(n) >= std::numeric_limits<double>::min();
  }
  /// The first trial from number n down, or -1 where the trials end.
  int down(int n) const {
    for (; n < nearTop_; ++n)
      if (isTrial(n)) return n;
    return isTrial(n) ? n : -1;
  }
  /// The first trial from number n up to the trial `highest`, or -1 above it.
  int up(int n, int highest) const {
    while (n > highest && !isTrial(n)) --n;
    return n >= highest ? n : -1;
  }
  /// About the number of the first trial at or below x (x above 0), but
  /// not below the block next to SO4max nor in the tail.
  int near(double x) const {
    double n = 0.0;
    if (!(x > 0.0))
      n = tail_;
    else if (x > top_ && x < SO4max_)
      n = nearTop_ - perDecade_ * (std::log10(SO4max_ / (SO4max_ - x)) - 3.0);
    else if (x <= top_)
      n = nearTop_ + perDecade_ * std::log10(top_ / x);
    return static_cast<int>(std::clamp(std::ceil(n), double(block_), double(tail_ - 1)));
  }

 private:
  double SO4max_, top_, perDecade_;
  int nearTop_, tail_, block_;
  const double* powers_;
};

/// One scan of the sulphate solver's function f over the trials of
/// `trials`. Every change of sign between two neighbouring trials whose
/// values are finite (as f leaves them), and every trial that is an exact
/// root, is refined (refinedRoot); `solves` (which leaves the layer in the
/// state of the root and gives why it does not solve the balances, or null
/// when it does) and whyNoRoot sort the roots. Of each kind the one nearest
/// SO4_old is kept, and of two as near the one that a scan from SO4max down
/// meets first, so that the order of the trials changes nothing where f
/// depends on x alone.
template <class F, class Solves>
class SulphateGridScan {
 public:
  SulphateGridScan(FIO::Runtime& rt, F& f, Solves& solves, const ScanTrials& trials, double SO4_old)
      : rt_(rt), f_(f), solves_(solves), trials_(trials), SO4_old_(SO4_old) {}

  /// Every trial, from SO4max down.
  SulphateScan fromTop() {
    Trial upper = block();
    for (int n = trials_.down(trials_.block()); n >= 0; n = trials_.down(n + 1)) {
      const Trial t = evaluate(n);
      pair(upper, t);
      upper = t;
      if (n >= trials_.tail() && !std::isfinite(t.f)) break;
    }
    return scan_;
  }

  /// From the trial next to SO4_old outward, on each side until no trial
  /// left there can lead to a root nearer than the nearest that solves the
  /// balances. The roots of a change of sign lie between its two trials
  /// (below the block next to SO4max, no trial is halved), so on either
  /// side the trial reached bounds them; where one is halved after all,
  /// every trial is made. The block next to SO4max comes last, where its
  /// roots can lie near enough. The trials below the ScanDecades end at the
  /// first without a value, so the scan starts above them.
  SulphateScan outward() {
    const int highest = trials_.down(trials_.block());
    Trial upper = evaluate(trials_.down(trials_.near(SO4_old_)));
    Trial lower = upper;
    bool lowerLeft = true;
    for (;;) {
      const bool up = upper.n > highest && !beyondNearest(upper.x - SO4_old_);
      const bool down = lowerLeft && !beyondNearest(SO4_old_ - lower.x);
      if (!up && !down) break;
      if (up && (!down || upper.x - SO4_old_ <= SO4_old_ - lower.x)) {
        const Trial t = evaluate(trials_.up(upper.n - 1, highest));
        pair(t, upper);
        upper = t;
      } else {
        const int n = trials_.down(lower.n + 1);
        if (n < 0) {
          lowerLeft = false;
          continue;
        }
        const Trial t = evaluate(n);
        pair(lower, t);
        lower = t;
        if (n >= trials_.tail() && !std::isfinite(t.f)) lowerLeft = false;
      }
    }
    if (!scan_.found || halved_ || blockDistance() <= nearestDistance()) {
      const Trial last = block();
      if (last.n >= 0) pair(last, upper.n == highest ? upper : evaluate(highest));
    }
    return scan_;
  }

 private:
  struct Trial {
    int n = -1;         ///< its number
    double x = 0.0;     ///< as f leaves it
    double f = HUGE_VAL;
  };

  // f at trial n; a trial that is an exact root is kept.
  Trial evaluate(int n) {
    const double x = trials_.at(n);
    Trial t{n, x, 0.0};
    t.f = f_(t.x);
    if (t.x != x && n >= trials_.block()) halved_ = true;
    if (std::isfinite(t.f)) {
      scan_.value = true;
      if (t.f == 0.0) keep(n, RefinedRoot{t.x, true, true});
    }
    return t;
  }

  // A change of sign between neighbouring trials, refined.
  void pair(const Trial& upper, const Trial& lower) {
    if (std::isfinite(lower.f) && std::isfinite(upper.f) && lower.f * upper.f < 0.0)
      keep(lower.n, refinedRoot(rt_, f_, lower.x, upper.x, lower.f, upper.f));
  }

  // The trials of the block next to SO4max, from the top; the lowest.
  Trial block() {
    Trial upper;
    for (int n = trials_.down(0); n >= 0 && n < trials_.block(); n = trials_.down(n + 1)) {
      const Trial t = evaluate(n);
      if (upper.n >= 0) pair(upper, t);
      upper = t;
    }
    return upper;
  }

  // The root of trial n (the lower trial of its change of sign), sorted.
  void keep(int n, const RefinedRoot& r) {
    scan_.signChange = true;
    double x = r.x;
    const char* why = whyNoRoot(r, solves_(x));
    const double distance = std::abs(x - SO4_old_);
    if (!why) {
      if (!scan_.found || distance < nearestDistance() || (distance == nearestDistance() && n < nearest_)) {
        scan_.found = true;
        scan_.SO4 = x;
        scan_.ok = r.ok;
        nearest_ = n;
      }
    } else if (distance < scan_.failedDistance || (distance == scan_.failedDistance && n < failed_)) {
      scan_.failedDistance = distance;
      scan_.whyNot = why;
      failed_ = n;
    }
  }

  double nearestDistance() const { return std::abs(scan_.SO4 - SO4_old_); }
  // Whether every root beyond a trial at `distance` from SO4_old lies
  // farther than the nearest that solves the balances.
  bool beyondNearest(double distance) const { return scan_.found && !halved_ && distance > nearestDistance(); }
  // How near SO4_old a root of the block next to SO4max can lie: a change
  // of sign there refines to a root between a quarter of SO4max and SO4max
  // (an eighth leaves room for the rounding of the halved trials).
  double blockDistance() const {
    const double lowest = trials_.SO4max() / 8.0;
    if (SO4_old_ < lowest) return lowest - SO4_old_;
    return SO4_old_ > trials_.SO4max() ? SO4_old_ - trials_.SO4max() : 0.0;
  }

  FIO::Runtime& rt_;
  F& f_;
  Solves& solves_;
  const ScanTrials& trials_;
  const double SO4_old_;
  SulphateScan scan_;
  int nearest_ = -1, failed_ = -1;  // trial numbers of the kept roots
  bool halved_ = false;             // a trial below the block was halved
};

/// The scan of the sulphate solver over every x in (0, SO4max) where f has a
/// value (ScanTrials, ScanTrialsPerDecade to a decade), in the given order.
/// Where it finds no root that solves the balances, but f has values, the
/// scan is made again with FinerScan trials to each of its steps, which
/// sees a pair of roots that lie within one step; of the roots that do not
/// solve the balances the one nearest SO4_old over both scans names why.
template <class F, class Solves>
SulphateScan scanSulphate(FIO::Runtime& rt, F& f, Solves& solves, double SO4max, double SO4_old,
                          ScanOrder order = ScanOrder::Outward) {
  const auto scanAt = [&](int perDecade) {
    const ScanTrials trials(SO4max, perDecade);
    SulphateGridScan<F, Solves> scan(rt, f, solves, trials, SO4_old);
    return order == ScanOrder::Outward ? scan.outward() : scan.fromTop();
  };
  SulphateScan scan = scanAt(ScanTrialsPerDecade);
  if (scan.found || !scan.value) return scan;
  const SulphateScan finer = scanAt(ScanTrialsPerDecade * FinerScan);
  if (finer.failedDistance < scan.failedDistance) {
    scan.failedDistance = finer.failedDistance;
    scan.whyNot = finer.whyNot;
  }
  scan.signChange = scan.signChange || finer.signChange;
  if (finer.found) {
    scan.found = true;
    scan.SO4 = finer.SO4;
    scan.ok = finer.ok;
  }
  return scan;
}

}  // namespace EXCHANGE

/// One evaluation for layer i at the trial H+ `Htrial`: Bc from the charge
/// balance, base-cation uptake, base saturation from the exchanger's mass
/// balance, and the H+ that the exchanger then implies, written to the
/// layer's `H`. Writes Bc, EBc, H, UBc and in separate mode also UCa, UMg,
/// UK, EH, EAl, Ca, ECa, Mg, EMg, K, EK. `BcIn` .. `KIn` are the
/// concentrations of the water entering the layer (mol/l).
/// When no positive H+ follows, the problem is printed, the run waits for
/// Enter and goes on with the non-positive value in `H`; an H+ that is not a
/// number (from a Bc or EBc that is none) is passed on silently, for the
/// solver's check to reject. Returns EBc*, the base saturation that the
/// exchanger balance gives before it is held inside its limits.
double BC_FROM_H(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general,
                 std::vector<SoilLayer>& layers, const VelmStepState& step, int i, double Htrial, double BcIn,
                 double CaIn, double MgIn, double KIn);

/// Base cations, base saturation and H+ of layer i together: the H+ at which
/// BC_FROM_H implies the trial itself, searched from `Hguess` (1e-5 when it
/// is not positive). Leaves the layer in the state of the chosen H+. `ok` is
/// false when the bracket search finds no change of sign within
/// MaxBracketSteps, when the bisection takes more than MaxBisectionSteps,
/// when Bc or the unlimited EBc* ends outside its physical range (also when
/// not a number; with the message "Problem, unrealistic simulated base
/// saturation"). A root that does not solve the balances (balancesHold)
/// means that no state does, since the H+ of the fixed point is unique: a
/// message names the layer, year and day, and EXCHANGE::NoSolution is thrown.
void SOLVEEBC(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general,
              std::vector<SoilLayer>& layers, const VelmStepState& step, int i, double Hguess, double BcIn,
              double CaIn, double MgIn, double KIn, bool& ok);

/// One evaluation for layer i at the trial sulphate `SO4trial` (mol/l): the
/// adsorbed pool from the sulphate balance (the trial is halved, in the
/// caller's variable, while the pool would be negative), the co-adsorbed base
/// cations, the step's otherCharge, H+ from the isotherm, BC_FROM_H, and the
/// dissolved sulphate that the isotherm gives with the exchanger's H+.
/// Returns the EBc* of its BC_FROM_H.
double ADSSO4_FROMSO4(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general,
                      std::vector<SoilLayer>& layers, VelmStepState& step, int i, double& SO4trial, double SO4In,
                      double BcIn, double CaIn, double MgIn, double KIn);

/// Dissolved and adsorbed sulphate, base cations, base saturation and H+ of
/// layer i together: the sulphate at which ADSSO4_FROMSO4 gives back the
/// trial, to RootResidual of it. Leaves the layer in the state of the chosen
/// sulphate. `ok` is false after more than MaxBisectionSteps bisection steps
/// or when Bc or EBc* ends outside its physical range.
/// The search starts from the bracket [SO4/2, 2 SO4] around the layer's
/// sulphate. Where it ends on a root that does not solve the balances
/// (balancesHold), without a change of sign, or on a value that is not
/// finite, the scan (scanSulphate) looks among the roots in (0, SO4max) for
/// the solution nearest the layer's sulphate at the start, and where it
/// finds none, looks again in finer steps. Without one the run ends: "Major
/// failure in solveSO4" where neither found a change of sign, else a message
/// that names the layer, the year and the day, and EXCHANGE::NoSolution is
/// thrown.
void SOLVESO4(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general,
              std::vector<SoilLayer>& layers, VelmStepState& step, int i, double SO4In, double BcIn, double CaIn,
              double MgIn, double KIn, bool& ok);
