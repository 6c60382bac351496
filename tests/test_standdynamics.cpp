// Stand dimensions of the mean tree: the set-up from three console answers
// and the yearly growth in height and diameter.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "STANDDYNAMICS.h"
#include "TestSupport.h"

namespace {

using testsupport::ScriptedConsole;

// The state and the veg record persist across init calls within one test, which the
// remembered-answers test relies on.
class Stand : public testsupport::TempDirTest {
 protected:
  STANDDYNAMICS::State s;
  BiomassData veg;

  /// Set the stand up from typed answers: stems, height, diameter.
  void init(const std::string& answers) {
    // The answers are fed to STANDINIT as console input, and everything it prints is kept in
    // prompts.
    ScriptedConsole c(answers);
    STANDDYNAMICS::STANDINIT(c.rt, s, veg);
    prompts = c.text();
  }
  std::string prompts;
};

// The base diameter is the breast-height diameter scaled by height/(height−1.3): 0.25 × 20/18.7 =
// 0.26738. The volume is that of a cone, π/12 × 0.26738² × 20 = 0.374331. StemMass is 350 times
// that. Wood dw is TreeMass times 100 for these 1000 stems.
TEST_F(Stand, SetUpOfAConicalStem) {
  veg.wood.nuts = {15.0, 2.0, 10.0, 7.0};
  init("1000\n20\n0.25\n");
  EXPECT_EQ(s.StandStems, 1000.0);
  EXPECT_NEAR(s.StemBaseDiam, 0.26738, 5e-6);
  EXPECT_NEAR(s.StemVolume, 0.374331, 5e-7);
  EXPECT_NEAR(s.StemMass, 131.0157, 5e-5);
  EXPECT_NEAR(s.BranchFrac, 0.086199, 5e-7);
  EXPECT_NEAR(s.BranchMass, 11.2934, 5e-5);
  EXPECT_NEAR(s.OtherTreeMass, 26.2031, 5e-5);
  EXPECT_NEAR(s.TreeMass, 168.5123, 5e-5);
  EXPECT_NEAR(veg.wood.dw, 16851.23, 5e-3);
  EXPECT_EQ(veg.wood.nuts[0], 15.0);  // the nutrients stay
  EXPECT_NE(prompts.find("Number of trees in stand? [stems/ha]"), std::string::npos);
  EXPECT_NE(prompts.find("Average height of trees in stand? [m]"), std::string::npos);
  EXPECT_NE(prompts.find("Average diameter at breast height (1.3 m) in stand? [m]"), std::string::npos);
}

// At 1.2 m the stem is a cylinder with a base diameter equal to the 0.02 dbh, giving π/4 × 0.02² ×
// 1.2 = 0.000377. At 1.4 m the conical rule gives 0.02 × 1.4/0.1 = 0.28. A volume of -1 means that
// case does not check the volume.
TEST_F(Stand, SmallTreesAreCylindersUpTo1Point4Metres) {
  struct Case {
    const char* answers;
    double baseDiam, volume, woodDw, tolerance;
  };
  const Case cases[] = {
      {"2000\n1.2\n0.02\n", 0.02, 0.000377, 50.05, 0.005},
      {"2000\n1.4\n0.02\n", 0.28, -1.0, 3815.1, 0.05},
  };
  for (const Case& t : cases) {
    init(t.answers);
    EXPECT_NEAR(s.StemBaseDiam, t.baseDiam, 1e-6) << t.answers;
    if (t.volume > 0.0) {
      EXPECT_NEAR(s.StemVolume, t.volume, 5e-7) << t.answers;
    }
    EXPECT_NEAR(veg.wood.dw, t.woodDw, t.tolerance) << t.answers;
  }
}

// Empty answers reuse the previous set-up's values, so the wood dw comes out the same.
TEST_F(Stand, AnswersAreRememberedForTheNextSetUp) {
  init("1000\n20\n0.25\n");
  const double first = veg.wood.dw;
  veg = {};
  init("\n\n\n");
  EXPECT_EQ(veg.wood.dw, first);
}

// 300 of wood production over 1000 stems adds 3 to each tree's mass (168.5123 → 171.5123). The
// height/diameter ratio is 20/0.25 = 80.
TEST_F(Stand, AYearOfGrowth) {
  init("1000\n20\n0.25\n");
  GrowthState g;
  g.WoodProdYr = 300.0;
  STANDDYNAMICS::UPDATESTAND(s, g);
  EXPECT_NEAR(s.TreeMass, 171.5123, 5e-5);
  EXPECT_NEAR(s.StemMass, 131.0157 + 2.141403, 5e-5);
  EXPECT_DOUBLE_EQ(s.HeightDiamRatio, 80.0);
  EXPECT_DOUBLE_EQ(s.CoverWidth, 5.078125);
  EXPECT_NEAR(s.GroundCover, 2.025334, 5e-7);
  EXPECT_NEAR(s.StandHeight, 20.17972, 5e-6);
  EXPECT_NEAR(s.StemBaseDiam, 0.268363, 5e-7);
  EXPECT_NEAR(s.StandDbh, 0.251075, 5e-7);
  EXPECT_EQ(s.StandStems, 1000.0);
  EXPECT_NEAR(s.StemVolume, 0.374331, 5e-7);  // not changed by growth
}

// A 0.01 m dbh gives a branch share of 0.833 at set-up, with no limit applied. The update then
// caps the share at the single-precision 0.2.
TEST_F(Stand, BranchShareIsLimitedOnlyInTheUpdate) {
  init("1000\n20\n0.01\n");
  EXPECT_NEAR(s.BranchFrac, 0.833, 5e-4);
  GrowthState g;
  g.WoodProdYr = 10.0;
  STANDDYNAMICS::UPDATESTAND(s, g);
  EXPECT_DOUBLE_EQ(s.BranchFrac, static_cast<double>(0.2f));
}

// The growth is divided among the stems before thinning, so a harvest fraction of 0.4 leaves 600
// stems but the same height and tree mass as no harvest.
TEST_F(Stand, AHarvestThinsTheStandAfterTheGrowth) {
  init("1000\n20\n0.25\n");
  STANDDYNAMICS::State unharvested = s;
  GrowthState g;
  g.WoodProdYr = 300.0;
  STANDDYNAMICS::UPDATESTAND(unharvested, g);
  g.HarvFrac = 0.4;
  STANDDYNAMICS::UPDATESTAND(s, g);
  EXPECT_DOUBLE_EQ(s.StandStems, 600.0);
  EXPECT_EQ(s.StandHeight, unharvested.StandHeight);  // growth divided with 1000 stems
  EXPECT_EQ(s.TreeMass, unharvested.TreeMass);
}

// A zeroed state stays zero rather than producing NaN. With zero production the height stays 20,
// and the dbh is rebuilt from the base diameter as (H−1.3) × base/H.
TEST_F(Stand, ATreeThatCannotGrowIsLeftAsItIs) {
  GrowthState g;
  g.WoodProdYr = 300.0;
  STANDDYNAMICS::UPDATESTAND(s, g);  // never set up: all zero
  EXPECT_EQ(s.StandHeight, 0.0);
  EXPECT_EQ(s.TreeMass, 0.0);

  init("1000\n20\n0.25\n");
  g.WoodProdYr = 0.0;  // no production: no growth, and no 0/0
  STANDDYNAMICS::UPDATESTAND(s, g);
  EXPECT_EQ(s.StandHeight, 20.0);
  EXPECT_FALSE(std::isnan(s.StandDbh));
  EXPECT_NEAR(s.StandDbh, (20.0 - static_cast<double>(1.3f)) * s.StemBaseDiam / 20.0, 1e-15);
}

}  // namespace
