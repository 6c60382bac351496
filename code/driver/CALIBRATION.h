// Calibration of the initial base saturation: for each soil layer from the
// top down, the initial EBc for which a silent run from the start year
// reproduces the base saturation observed in the layer, found by a secant
// search kept inside a sign-change bracket. Every function evaluation is a
// trial: a complete silent run of the monthly loop.
#pragma once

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
/// tolerance tolX on the point or tolF on the function value.
void BISECTSOLVER(FIO::Runtime& rt, MainState& m, double& x, double lo, double hi, double tolX, double tolF,
                  bool& done, bool& failed);
