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
/// the logarithm, from 0.999 SO4max down over ScanDecades decades, which it
/// always tries, and on below them while f has values (above 0.999 SO4max,
/// likewise in the distance from SO4max). The lowest trial of the ScanDecades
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
};

/// The scan of the sulphate solver over every x in (0, SO4max) where f has a
/// value: first, closing in on SO4max, the trials SO4max (1 - 10^-d) for d
/// from 3 + ScanDecadesBelowSO4max down to 3, ScanTrialsPerDecade to a decade;
/// then from top = SO4maxShare SO4max down, ScanTrialsPerDecade to a decade
/// of x, over ScanDecades decades and on below them until f has no finite
/// value or x leaves the normal doubles. Every change of sign between two
/// neighbouring trials whose values are finite (as f leaves them), and
/// every trial that is an exact root, is refined (refinedRoot); `solves`
/// (which leaves the layer in the state of the root and gives why it does
/// not solve the balances, or null when it does) and whyNoRoot sort them; of
/// each kind the one nearest SO4_old is kept.
template <class F, class Solves>
SulphateScan scanSulphate(FIO::Runtime& rt, F& f, Solves& solves, double SO4max, double SO4_old) {
  SulphateScan scan;
  const auto keep = [&](const RefinedRoot& r) {
    scan.signChange = true;
    double x = r.x;
    const char* why = whyNoRoot(r, solves(x));
    const double distance = std::abs(x - SO4_old);
    if (!why) {
      if (!scan.found || distance < std::abs(scan.SO4 - SO4_old)) {
        scan.found = true;
        scan.SO4 = x;
        scan.ok = r.ok;
      }
    } else if (distance < scan.failedDistance) {
      scan.failedDistance = distance;
      scan.whyNot = why;
    }
  };
  double upper = 0.0, fUpper = HUGE_VAL;  // the trial before, none yet
  // One trial; false where f has no finite value there.
  const auto trial = [&](double x) {
    const double fx = f(x);
    const bool finite = std::isfinite(fx);
    if (finite && fx == 0.0)
      keep(RefinedRoot{x, true, true});
    else if (finite && std::isfinite(fUpper) && fx * fUpper < 0.0)
      keep(refinedRoot(rt, f, x, upper, fx, fUpper));
    upper = x;
    fUpper = fx;
    return finite;
  };
  const double perDecade = ScanTrialsPerDecade;
  double last = SO4max;  // near SO4max, neighbouring distances can give the same double
  for (int j = ScanDecadesBelowSO4max * ScanTrialsPerDecade; j >= 1; --j) {
    const double x = SO4max - SO4max * std::pow(10.0, -3.0 - j / perDecade);
    if (x < last) trial(x);
    last = std::min(last, x);
  }
  const double top = SO4maxShare * SO4max;
  for (int k = 0; k <= ScanDecades * ScanTrialsPerDecade; ++k) trial(top * std::pow(10.0, -k / perDecade));
  for (int k = ScanDecades * ScanTrialsPerDecade + 1;; ++k) {
    const double x = top * std::pow(10.0, -k / perDecade);
    if (!(x >= std::numeric_limits<double>::min()) || !trial(x)) break;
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
/// finite, the scan (scanSulphate) looks for every root in (0, SO4max) and
/// keeps the solution nearest the layer's sulphate at the start. Without one
/// the run ends: "Major failure in solveSO4" where neither found a change of
/// sign, else
/// a message that names the layer, the year and the day, and
/// EXCHANGE::NoSolution is thrown.
void SOLVESO4(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general,
              std::vector<SoilLayer>& layers, VelmStepState& step, int i, double SO4In, double BcIn, double CaIn,
              double MgIn, double KIn, bool& ok);
