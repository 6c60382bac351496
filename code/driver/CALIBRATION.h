// Calibration of the initial base saturation: for each soil layer from the
// top down, the initial EBc for which a silent run from the start year
// reproduces the base saturation observed in the layer, found by a secant
// search kept inside a sign-change bracket. Every function evaluation is a
// trial: a complete silent run of the monthly loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "FIO.h"

struct MainState;

/// Values of the main program used only by the calibration.
struct CalibrationState {
  int CalLayer = 0;       ///< layer being calibrated, from 1
  double CalEBc = 0.0;    ///< result of the search for the current layer, fraction
  bool CalDone = false;   ///< the search ended with a result
  bool CalFailed = false; ///< the search found no bracket
  int CalLayerNo = 0;     ///< layer number read at the head of a layer block of the targets file
  std::string CalLine;    ///< the heading lines of the targets file
  std::vector<double> cumEBcError;  ///< per layer: simulated minus observed EBc summed over the observations of its latest trial
};

/// The calibration branch of the main program: targets, the search of every
/// layer, the calibrated base saturation file and the run copies for the run
/// with output.
void calibrateBaseSaturation(FIO::Runtime& rt, MainState& m);

/// One trial at initial base saturation x of layer CalLayer; its result is
/// left in cumEBcError(CalLayer).
void STEPTHROUGHQUILDER(FIO::Runtime& rt, MainState& m, double x);

/// Search the initial EBc of layer CalLayer in [lo, hi] to the relative
/// tolerance tolX on the point or tolF on the function value; every function
/// value is a trial (searchBaseSaturation).
void BISECTSOLVER(FIO::Runtime& rt, MainState& m, double& x, double lo, double hi, double tolX, double tolF,
                  bool& done, bool& failed);

/// What one trial of the search gives back.
struct CalibrationTrial {
  double error = 0.0;         ///< simulated minus observed EBc of the layer, summed over its observations
  double simulatedEBc = 0.0;  ///< the layer's EBc at the end of the trial's run, fraction
};

/// The search of BISECTSOLVER for the initial EBc at which `trial` gives an
/// error of 0, for a layer whose last observed EBc is `observedEBc`: a first
/// point in the middle of [lo, hi], a second by odds scaling, at most two
/// widenings of the interval until the errors change sign, then a secant
/// search kept inside the bracket. Every trial lies strictly between 0 and 1,
/// within the reach of the two widenings (lo/10^4 and two widenings above
/// hi). `failed` is true (and `done` false, `x` untouched) when the widenings
/// find no change of sign.
void searchBaseSaturation(FIO::Runtime& rt, const std::function<CalibrationTrial(double)>& trial,
                          double observedEBc, double& x, double lo, double hi, double tolX, double tolF, bool& done,
                          bool& failed);
