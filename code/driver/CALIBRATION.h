// Calibration of the initial base saturation: the initial EBc of every soil
// layer for which a silent run from the start year reproduces the base
// saturation observed in the layer. Each layer is found by a secant search
// kept inside a sign-change bracket; every function evaluation is a trial, a
// complete silent run of the monthly loop from the combination's set-up
// state. Since the layers act on one another (the trees take up from all of
// them), the layers are searched top-down in passes until, with every layer
// at its calibrated value, every layer holds its target.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FIO.h"

struct MainState;
struct CombinationState;

/// One trial of the calibration: the state it started from and where its
/// runs ended, so that the error of any layer observed in the same years can
/// be read from it without running the same state again; a trial that the
/// chemistry could not take is recorded as well, so that no search runs it
/// again.
struct TrialRecord {
  std::vector<double> startEBc;             ///< initial EBc of every layer, fraction
  std::vector<double> endYears;             ///< the years its runs end: the observation years of its layer
  std::vector<std::vector<double>> endEBc;  ///< every layer's EBc at the end of each of its runs, fraction
  bool taken = true;  ///< false where a month of its runs has no solution of its chemistry
};

/// Values of the main program used only by the calibration.
struct CalibrationState {
  int CalLayer = 0;       ///< layer being calibrated, from 1
  double CalEBc = 0.0;    ///< result of the search for the current layer, fraction
  bool CalDone = false;   ///< the search ended with a result
  bool CalFailed = false; ///< the search found no bracket
  int CalLayerNo = 0;     ///< layer number read at the head of a layer block of the targets file
  std::string CalLine;    ///< the heading lines of the targets file
  std::vector<double> cumEBcError;  ///< per layer: simulated minus observed EBc summed over the observations of its latest trial
  int CalPass = 0;        ///< top-down pass over the layers, from 1
  /// Per layer, the initial EBc that every trial gives it (but the trial's
  /// own layer, which gets the trial point): its latest calibrated value, or
  /// the set-up's before its first search.
  std::vector<double> calibratedEBc;
  std::vector<TrialRecord> trials;  ///< every trial of the calibration, in order
  /// Per layer: a trial of its own searches or checks was taken, so that its
  /// calibrated value is one from which its trial ran.
  std::vector<bool> hasTakenTrial;
};

/// The calibration targets file of the site run, "SITE.cal" in its site
/// folder: per layer its number and one observation, the year and the
/// exchangeable Ca, Mg and K fractions, into `m.site`. A layer number out of
/// place, a year outside the run's years, a fraction outside 0 to 1 or a
/// base saturation above 1 stops the run at its line.
void readCalibrationTargets(FIO::Runtime& rt, MainState& m);

/// The calibration branch of the main program: targets, the passes of
/// searches over the layers with the check after each, the calibrated base
/// saturation file, and the state of the run with output: the set-up state
/// with the calibrated pairs, as a later combination has it from the file.
void calibrateBaseSaturation(FIO::Runtime& rt, MainState& m);

/// Make `m` the set-up state `setUp` again, but for the calibration's own
/// values (`m.calibration`).
void restoreSetUpState(MainState& m, const CombinationState& setUp);

/// One trial at initial base saturation x of layer CalLayer, every other
/// layer at its `calibratedEBc`, from the set-up state `setUp`; its result is
/// left in cumEBcError(CalLayer), and its record returned. A month whose
/// chemistry has no solution ends it with EXCHANGE::NoSolution.
TrialRecord STEPTHROUGHQUILDER(FIO::Runtime& rt, MainState& m, const CombinationState& setUp, double x);

/// A trial of the calibration at initial base saturation x of layer
/// CalLayer, every other layer at its `calibratedEBc`: where its runs ended,
/// or that it was not taken. The search records it with that state and the
/// layer's observation years.
using TrialRun = std::function<TrialRecord(double x)>;

/// The trials of the model from the set-up state `setUp`: the trial line
/// "calling stepthroughquilder with", then STEPTHROUGHQUILDER; a trial whose
/// chemistry has no solution in some month says that it is not used and is
/// recorded as not taken.
TrialRun modelTrials(FIO::Runtime& rt, MainState& m, const CombinationState& setUp);

/// What one trial of the search gives back.
struct CalibrationTrial {
  double error = 0.0;         ///< simulated minus observed EBc of the layer, summed over its observations
  double simulatedEBc = 0.0;  ///< the layer's EBc at the end of the trial's run, fraction
  bool taken = true;          ///< false where a month of the trial has no solution of its chemistry
};

/// The taken trial of a search with the smallest |error| (the first of
/// equals), where the search has one.
struct BestTrial {
  bool found = false;
  double x = 0.0;            ///< its initial EBc, fraction
  CalibrationTrial value{};  ///< what it gave
};

/// Search the initial EBc of layer CalLayer in [lo, hi] to the relative
/// tolerance tolX on the point or tolF on the function value, starting at
/// `start`; every function value is a trial by `run` (searchBaseSaturation),
/// recorded in `trials`, unless a recorded trial of the same state gives it.
/// `best` is the search's best taken trial.
void BISECTSOLVER(FIO::Runtime& rt, MainState& m, const TrialRun& run, double& x, double start, double lo, double hi,
                  double tolX, double tolF, bool& done, bool& failed, BestTrial& best);

/// The search of BISECTSOLVER for the initial EBc at which `trial` gives an
/// error of 0, for a layer whose last observed EBc is `observedEBc`: a first
/// point at `start` (the middle of [lo, hi] in the first pass), a second by
/// odds scaling, at most two widenings of the interval until the errors
/// change sign, then a secant search kept inside the bracket. No point is
/// tried twice: a point tried before gives its first value again. The second
/// point is held within the reach of the two widenings (lo/10^4 and two
/// widenings above hi) only where the odds scaling gives a point outside the
/// limits of the base saturation that the exchange holds (2^-52 to 1 -
/// 2^-52), or no number, or a point whose trial is not taken. Where a trial
/// after the first is not taken, the search tries points halfway back
/// towards a point already taken (the first point for the second point, the
/// other point of the pair for a widening, the newest point in the bracket),
/// at most ten of them, and goes on from the first that is taken; the
/// widened interval stays as it is. `failed` is true (and `done` false, `x`
/// untouched) when the widenings find no change of sign, or when no trial is
/// taken at the first point or at any of the points back from one that is
/// not. `best` is the search's taken trial with the smallest |error|, found
/// false where it took none.
void searchBaseSaturation(FIO::Runtime& rt, const std::function<CalibrationTrial(double)>& trial,
                          double observedEBc, double& x, double start, double lo, double hi, double tolX,
                          double tolF, bool& done, bool& failed, BestTrial& best);

/// The passes of searches over the layers of `m.site`, top-down from their
/// `calibratedEBc`, every trial made by `run` and recorded in `trials`
/// unless a recorded trial of the same state and observation years gives
/// it; after each pass the check of every layer and the pass line. A layer
/// whose search fails keeps its best taken trial where that is better than
/// the value it had, or where the chemistry cannot take that value. The
/// passes end when every layer holds its target within 1e-3, when a pass
/// changes no layer, or after 10. Gives the check of the last pass, in which
/// a layer whose chemistry has no solution is not taken; where such a layer
/// has had no taken trial at all, the program stops, naming it.
std::vector<CalibrationTrial> calibrationPasses(FIO::Runtime& rt, MainState& m, const TrialRun& run);
