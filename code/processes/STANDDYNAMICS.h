// Stand dimensions of a mean tree.
//
// The mean tree of the stand (stems per hectare, mean height, mean diameter
// at breast height) is tied to the trees' wood dry mass: `STANDINIT` sets the
// wood dry mass from three console answers, and `UPDATESTAND` grows the mean
// tree by the year's wood production, dividing the stem growth between
// height and diameter by how densely the crowns cover the ground. The model's
// processes read none of these values: the trees' wood comes from the
// initial-stand and initial-state files.
#pragma once

#include "BIOMASS.h"
#include "FIO.h"
#include "GROWTHSTATE.h"

namespace STANDDYNAMICS {

/// The mean tree; masses are dry masses of one tree. Zero at program start
/// and at the set-up of every scenario combination; within a combination the
/// values carry from run to run, changed only by STANDINIT and UPDATESTAND.
struct State {
  double StandStems = 0.0;       ///< number of trees, stems/ha
  double StandHeight = 0.0;      ///< mean tree height, m
  double StandDbh = 0.0;         ///< mean stem diameter at breast height (1.3 m), m
  double StemBaseDiam = 0.0;     ///< stem diameter at the ground, m
  double StemVolume = 0.0;       ///< stem volume, m3 (set only by STANDINIT)
  double StemMass = 0.0;         ///< stem mass, kg (350 kg per m3 of stem volume at set-up)
  double BranchFrac = 0.0;       ///< branch mass per stem mass at set-up; branch share of the year's production in the update
  double BranchMass = 0.0;       ///< branch mass, kg
  double OtherTreeMass = 0.0;    ///< the rest of the tree, kg
  double TreeMass = 0.0;         ///< StemMass + BranchMass + OtherTreeMass, kg
  double HeightDiamRatio = 0.0;  ///< StandHeight / StandDbh at the start of the last update, m/m
  double CoverWidth = 0.0;       ///< width of the ground circle counted for each tree in the last update, m
  double GroundCover = 0.0;      ///< area of StandStems circles of diameter CoverWidth as a share of one hectare
};

/// Ask for the stem count, mean height and breast-height diameter (each
/// answer remembered in its memory file), derive the mean tree and set
/// `veg.wood.dw` (g/m2) from it; the wood's nutrients and the other pools
/// are not changed.
void STANDINIT(FIO::Runtime& rt, State& s, BiomassData& veg);

/// Grow the mean tree by the latest year's wood production `g.WoodProdYr`
/// (g/m2 per year) and divide its stem growth between height and base
/// diameter. After a harvest (`g.HarvFrac` above 0) the stem count falls by
/// that share, after the growth was divided with the count before it. A
/// tree whose stem count, height or diameters are not positive is left as
/// it is (its growth would divide by zero).
void UPDATESTAND(State& s, const GrowthState& g);

}  // namespace STANDDYNAMICS
