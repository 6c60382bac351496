// The state of the decomposition that other modules read: the per-layer
// yearly mineralisation sums (`DECOMPOSE::State`), which the decomposition
// adds to, the initial-state files carry, the tree transfers read and the
// new year resets.
#pragma once

#include <vector>

namespace DECOMPOSE {

/// Per-layer yearly mineralisation sums ([l-1] is layer l, g/m2). Made anew
/// with one element per layer (at 0) at the set-up of every scenario
/// combination; the initial-state files may set them. The new-year step at
/// the first record of every run copies NetNMinYr into NetNMinLastYr and
/// zeroes the sums, so the NetNMinYr of the set-up (from the initial-state
/// files) becomes the first year's NetNMinLastYr of every run of the
/// combination, calibration trials included.
struct State {
  std::vector<double> NetCMinYr;      ///< carbon mineralised this year, g/m2
  std::vector<double> NetNMinYr;      ///< net N mineralisation this year, g/m2
  std::vector<double> NetNMinLastYr;  ///< net N mineralisation of the previous year, g/m2 (10 at the first site's set-up)
  std::vector<double> NetMgMinYr;     ///< net Mg mineralisation this year, g/m2
  std::vector<double> NetCaMinYr;     ///< net Ca mineralisation this year, g/m2
  std::vector<double> NetKMinYr;      ///< net K mineralisation this year, g/m2
};

}  // namespace DECOMPOSE
