// The vegetation parameter file and the initial stand file.
//
// READ_VEG_PAR reads the tree physiology of one vegetation type (the ".veg"
// file of the site run's vegetation name) into `VegParams`; STAND_INIT reads
// "data\common\sitefile.site", a stand and the recalcitrant organic matter
// under it, into a `BiomassData` record, the growth-model state and the soil
// layers, and derives the nutrients of the tree pools from the vegetation
// parameters. Both files are free-format value lists with heading lines in
// between; the heading words are free.
#pragma once

#include <span>
#include <vector>

#include "BIOMASS.h"
#include "FIO.h"
#include "GROWTHSTATE.h"
#include "SOILLAYER.h"
#include "VEGPARAMS.h"

namespace READ_STAND {

/// Read the open vegetation parameter file on `unit` into `veg` and close
/// it. `RootDistribution` and `MinFracRoot` get nLayers fresh elements
/// (none when negative); every layer gets the file's root nutrient contents.
/// Parameters that would make the processes divide by zero stop the run.
void READ_VEG_PAR(FIO::Runtime& rt, VegParams& veg, int nLayers, int unit);

/// The leaves' mass per area falls from LeafMassAreaTop of the vegetation
/// parameters `v` by LeafMassAreaSlope for each g/m2 of foliage above them:
/// the canopy holds less foliage than Top / Slope, for the lowest leaves of
/// more would have no mass per area, and the leaf area index no bound. The
/// foliage dry mass `foliage` is value 0 of the last read of `unit`, where
/// a stop names it as written.
void requireCanopyHolds(FIO::Runtime& rt, int unit, double foliage, const VegParams& v);

/// Read the open initial stand file on `unit` and close it.
/// - partial false (set-up, and the re-initialisation code 99.0 of the
///   harvest table): the whole file, into `biomass`, the growth state `g`,
///   the snow of the hydrology and the organic pools of `layers`.
/// - partial true (re-initialisation code -1.0): only the stand (foliage,
///   wood, roots, plant stores, BudC, WoodC); nothing else changes.
/// The tissue nutrients are derived with the NutRatio and BudNut that `g`
/// holds on entry. `clear` has no effect: every caller passes false.
/// `veg.MinFracRoot` and `layers` must hold nLayers entries.
void STAND_INIT(FIO::Runtime& rt, GrowthState& g, const VegParams& veg, double& SnowPack,
                std::span<double> SnowSolutes, int nLayers, std::vector<SoilLayer>& layers, BiomassData& biomass,
                int unit, bool partial, bool clear);

}  // namespace READ_STAND
