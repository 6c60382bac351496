// The records of the ground vegetation: one plant group with its response
// parameters (`PlantGroup`) and the values of the yearly cover computation
// that the result files show (`BIODIVERSITY::State`).
#pragma once

#include <string>

/// One ground-vegetation plant group with its response parameters. All
/// fields but the name are single-precision values, as the file's classes give them.
struct PlantGroup {
  std::string name;            ///< the group's name (40 characters): heading of the cover file, label of the response file
  float coverDelay = 0.0f;     ///< damping of cover increases (an increase is divided by it), years
  float rootDepth = 0.0f;      ///< depth of the root zone, m; 0 means the top layer alone
  float shadeValue = 0.0f;     ///< shade value, none: the shade factor is 0.0273 x exp(3 x shadeValue)
  float tempLow = 0.0f;        ///< the annual mean air temperature must lie above it, deg C
  float tempHigh = 0.0f;       ///< the annual mean air temperature must not lie above it, deg C
  float lightOpt = 0.0f;       ///< optimum of the light reaching the ground, share of the light above the canopy
  float lightWidth = 0.0f;     ///< width of the light response on both sides, share of the light above the canopy
  float waterOpt = 0.0f;       ///< optimum of the root-zone relative water (0 wilting point, 1 largest content)
  float waterLowWidth = 0.0f;  ///< width of the water response below the optimum, relative water
  float waterHighWidth = 0.0f; ///< width of the water response above the optimum, relative water
  float nOpt = 0.0f;           ///< optimum of the root-zone nitrate nitrogen, mg N/l
  float nLowWidth = 0.0f;      ///< width of the nitrogen response below the optimum, mg N/l
  float nHighWidth = 0.0f;     ///< width of the nitrogen response above the optimum, mg N/l
  float phOpt = 0.0f;          ///< optimum of the root-zone pH, pH units
  float phLowWidth = 0.0f;     ///< width of the pH response below the optimum, pH units
  float phHighWidth = 0.0f;    ///< width of the pH response above the optimum, pH units
};

namespace BIODIVERSITY {

/// Shared values of the ground vegetation. `MassIndex` holds the value of the
/// last December and carries over from run to run within a scenario
/// combination (the next run's first December sets it anew); every
/// combination starts from 0.
struct State {
  double MassIndex = 0.0;  ///< sum of the strengths of all groups at the last yearly computation, before normalisation, none
};

}  // namespace BIODIVERSITY
