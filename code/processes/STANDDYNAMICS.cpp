#include "STANDDYNAMICS.h"

#include <algorithm>
#include <cmath>

#include "MEMQUESTIONS.h"
#include "SINGLE.h"

namespace STANDDYNAMICS {

namespace {

constexpr double Pi = sp(3.1415927f);                ///< pi as the model has it (single precision)
constexpr double BreastHeight = sp(1.3f);            ///< height of the breast-height diameter, m
constexpr double ConeFromHeight = sp(1.4f);          ///< height from which the stem is a cone, m
constexpr double StemDensity = 350.0;                ///< stem mass per stem volume, kg/m3
constexpr double MinBranchFrac = sp(0.08f);          ///< branch share of a thick tree
constexpr double BranchDecay = 20.0;                 ///< decrease of the branch share with the diameter, per m
constexpr double MaxBranchFrac = sp(0.2f);           ///< upper limit of the branch share in the update
constexpr double OtherFrac = sp(0.2f);               ///< share of the rest of the tree in mass and production
constexpr double DiamGrowthCoef = 274.88936483860016;   ///< 350 pi / 4: base-diameter growth at given cover, kg/m3
constexpr double AllDiamCoef = 183.25957655906677;      ///< 350 pi / 6: all stem growth into the base diameter, kg/m3
constexpr double AllHeightCoef = 91.62978827953339;     ///< 350 pi / 12: all stem growth into the height, kg/m3

double branchFrac(double dbh) { return (1.0 - MinBranchFrac) * std::exp(-BranchDecay * dbh) + MinBranchFrac; }

}  // namespace

void STANDINIT(FIO::Runtime& rt, State& s, BiomassData& veg) {
  MEMNUMBER(rt, "stems.tmp", "Number of trees in stand? [stems/ha]", s.StandStems);
  MEMNUMBER(rt, "height.tmp", "Average height of trees in stand? [m]", s.StandHeight);
  MEMNUMBER(rt, "dbh.tmp", "Average diameter at breast height (1.3 m) in stand? [m]", s.StandDbh);
  if (s.StandHeight < ConeFromHeight) {
    s.StemBaseDiam = s.StandDbh;
    s.StemVolume = s.StandDbh * s.StandDbh * s.StandHeight * Pi * 0.25;
  } else {
    s.StemBaseDiam = s.StandHeight / (s.StandHeight - BreastHeight) * s.StandDbh;
    s.StemVolume = s.StemBaseDiam * s.StemBaseDiam * s.StandHeight * Pi / 12.0;
  }
  s.StemMass = s.StemVolume * StemDensity;
  s.BranchFrac = branchFrac(s.StandDbh);
  s.BranchMass = s.StemMass * s.BranchFrac;
  s.OtherTreeMass = OtherFrac * s.StemMass;
  s.TreeMass = s.StemMass + s.BranchMass + s.OtherTreeMass;
  veg.wood.dw = s.StandStems * s.TreeMass / 10.0;  // kg/ha to g/m2
}

void UPDATESTAND(State& s, const GrowthState& g) {
  const double H = s.StandHeight, D = s.StemBaseDiam, d = s.StandDbh;
  if (!(s.StandStems > 0.0 && H > 0.0 && D > 0.0 && d > 0.0)) return;

  s.BranchFrac = branchFrac(d);
  if (s.BranchFrac > MaxBranchFrac) s.BranchFrac = MaxBranchFrac;
  const double perTree = g.WoodProdYr * 10.0 / s.StandStems;                 // kg per tree
  const double stemShare = g.WoodProdYr / 1000.0 * 10000.0 / s.StandStems;   // the same amount, kg per tree
  const double dS = (1.0 - s.BranchFrac - OtherFrac) * stemShare;
  s.StemMass += dS;
  s.BranchMass += s.BranchFrac * perTree;
  s.OtherTreeMass += OtherFrac * perTree;
  s.TreeMass = s.StemMass + s.BranchMass + s.OtherTreeMass;

  s.HeightDiamRatio = H / d;
  s.CoverWidth = 25.0 * d * 130.0 / (2.0 * s.HeightDiamRatio);
  s.GroundCover = s.CoverWidth * s.CoverWidth * Pi * s.StandStems / 40000.0;

  // Stem as a cone of mass 350 pi / 12 D^2 H; a denser cover gives less
  // diameter and more height growth. Without stem growth nothing changes.
  double newH = H, newD = D;
  if (dS != 0.0) {
    const double dD = dS / (DiamGrowthCoef * D * D * (30.0 * s.GroundCover + 50.0));
    const double dDall = dS / (AllDiamCoef * D * H);
    const double dHall = dS / (AllHeightCoef * D * D);
    newH = H + (1.0 - dD / dDall) * dHall;
    newD = D + dD;
  }
  const double newDbh = newH >= ConeFromHeight ? (newH - BreastHeight) * newD / newH : newD;

  if (g.HarvFrac > 0.0) s.StandStems *= std::max(1.0 - g.HarvFrac, 0.0);
  s.StandDbh = newDbh;
  s.StandHeight = newH;
  s.StemBaseDiam = newD;
}

}  // namespace STANDDYNAMICS
