// Tree transfers: root, wood and foliage litter, dead wood, harvest events
// and the stand re-reads of the harvest table.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <cmath>
#include <string>
#include <vector>

#include "SINGLE.h"
#include "TRANS.h"
#include "TestSupport.h"

namespace {

using testsupport::ScriptedConsole;
using testsupport::status;
using testsupport::writeFile;

/// Two soil layers, a stand of foliage, wood and roots, stores well below
/// their limits and nothing that decays unless a test asks for it.
class Transfers : public testsupport::TempDirTest {
 protected:
  // The fixture keeps these fields across calls so that each test can set them, call CNTRANS and
  // then inspect what it changed.
  ScriptedConsole c;
  TRANS::State s;
  GrowthState g;
  VegParams p;
  ManagementScenario scen;
  // One value per soil layer, matching the two layers below and the layer count 2 passed in
  // call().
  std::vector<double> NetNMinLastYr = {0.0, 0.0};
  double SnowPack = 0.3;
  std::array<double, 8> SnowSolutes{};
  // ReReadCodesReplaceTheStandInsteadOfHarvestingIt writes the stand at data/common/sitefile.site
  // for this name, and AReReadWithoutTheStandFileStops expects a message naming sitefile.site when
  // the file is missing.
  std::string standFile = "data\\common\\sitefile.site";
  std::vector<SoilLayer> layers = std::vector<SoilLayer>(2);
  BiomassData veg, litter, Harv;
  std::array<double, 5> DeadWoodFlux{};
  bool NewMonth = true;
  bool HarvAux = false;
  // A monthly step: yearly rates are multiplied by dt to give the monthly share, so a rate of 0.6
  // per year sheds 0.05 of a pool.
  double dt = 1.0 / 12.0;

  // The constructor runs reset(), so every test starts from the same stand; looping tests call
  // reset() again for each case.
  Transfers() { reset(); }

  /// The fixture's stand and state afresh (the test folder stays).
  void reset() {
    // The state structs are value-initialised first, so any field not set below starts at zero. In
    // particular decay, wood turnover and retranslocation stay off unless a test sets them.
    s = {};
    g = {};
    p = {};
    scen = {};
    NetNMinLastYr = {0.0, 0.0};
    SnowPack = 0.3;
    litter = Harv = {};
    DeadWoodFlux = {};
    NewMonth = true;
    HarvAux = false;
    p.CarbonFrac = 0.5;
    p.RootTurnoverConst = 0.6;
    p.FolNutFrac = {0.012, 0.001, 0.004, 0.005};
    p.WoodNutFrac = {0.002, 0.0002, 0.001, 0.0008};
    p.MinFracRoot.assign(2, BiomassPool{0.0, {0.01, 0.0008, 0.003, 0.002}});
    veg.foliage = {1300.0, {16.0, 1.2, 5.0, 6.0}};
    veg.wood = {11000.0, {20.0, 2.0, 10.0, 8.0}};
    veg.root = {{120.0, {1.2, 0.1, 0.4, 0.3}}, {75.0, {0.7, 0.06, 0.2, 0.15}}};
    litter.root.assign(2, BiomassPool{});
    // Harvested roots start at 7.0 per layer, so a test can tell whether a step cleared the root
    // harvest.
    Harv.root.assign(2, BiomassPool{7.0, {1, 1, 1, 1}});
    g.PlantNut = {3.0, 0.3, 1.0, 1.2};
    g.PlantC = 120.0;
    g.NutMaxStore = {50.0, 50.0, 50.0, 50.0};
    g.NutRatio = {1.0, 1.0, 1.0, 1.0};
    // Each yearly sum has five entries. The tests compare entry 0 with nitrogen and entry 4 with
    // dry weight.
    g.FolLitYr.assign(5, 0.0);
    g.WoodLitYr.assign(5, 0.0);
    g.RootLitYr.assign(5, 0.0);
    g.RootLitLayerYr.assign(2, {});
    for (SoilLayer& l : layers) l.somc = {10, 20, 30, 40};
  }

  // Day 350 is after day 335, so by default a harvest row for the call's year is due.
  void call(int year = 1990, int day = 350) {
    TRANS::CNTRANS(c.rt, s, {g, p, scen, standFile, NetNMinLastYr, SnowPack, SnowSolutes}, 2, layers, veg, litter,
                   DeadWoodFlux, year, day, Harv, dt, NewMonth, HarvAux);
  }

  // Every row of the table removes 90 % of the cut wood and 25 % of the cut foliage, harvests the
  // roots, sets the aux flag and loses no soil.
  void table(const std::vector<int>& years, const std::vector<double>& intens) {
    scen.HarvestTableLoaded = true;
    scen.HarvYear = years;
    scen.HarvIntens = intens;
    const std::size_t n = years.size();
    scen.WoodRemoveFr.assign(n, 0.9);
    scen.FolRemoveFr.assign(n, 0.25);
    scen.SoilLossFrac.assign(n, 0.0);
    scen.rootharv.assign(n, true);
    scen.HarvAuxFlag.assign(n, true);
  }
};

// ---------------------------------------------------------------------------
// Fine roots

TEST_F(Transfers, RootTurnoverRateFollowsLastYearsMineralisationWithinItsBounds) {
  struct Case {
    const char* what;
    double netN, constant, lin, quad, rate;
  };
  // The rate is constant + lin·N + quad·N², held between sp(0.1f) and 2.5. For N = 2: 0.2 + 0.2 +
  // 0.2 = 0.6. For N = 10: 0.2 + 1 + 5 = 6.2, which is lowered to 2.5.
  const Case cases[] = {
      {"raised to the single-precision 0.1", 0.0, 0.05, 0.0, 0.0, sp(0.1f)},
      {"lowered to 2.5", 0.0, 3.0, 0.0, 0.0, 2.5},
      {"quadratic in N", 2.0, 0.2, 0.1, 0.05, 0.2 + 0.1 * 2.0 + 0.05 * 2.0 * 2.0},
      {"high N hits the upper bound", 10.0, 0.2, 0.1, 0.05, 2.5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    reset();
    p.RootTurnoverConst = k.constant;
    p.RootTurnoverLin = k.lin;
    p.RootTurnoverQuad = k.quad;
    NetNMinLastYr = {k.netN, k.netN};
    call();
    const double frac = k.rate * dt;
    // The dry weight is checked with exact equality, so the expected value must be formed as the
    // same product frac × pool.
    EXPECT_EQ(litter.root[0].dw, frac * 120.0);
    EXPECT_EQ(veg.root[0].dw, (1.0 - frac) * 120.0);
    EXPECT_EQ(litter.root[1].dw, frac * 75.0);
    EXPECT_DOUBLE_EQ(g.Fineroots, (1.0 - frac) * 195.0);
  }
  // With NetNMinLastYr 0 and a constant of 0.05, each layer sheds 1/120 of its roots.
  EXPECT_NEAR(sp(0.1f) * dt, 1.0 / 120.0, 1e-9);
}

TEST_F(Transfers, RootNutrientsMoveBackUpToTheStoreLimits) {
  p.RootRetransFrac = {0.5, 0.5, 0.5, 0.5};
  g.PlantNut = {3.0, 0.3, 1.0, 1.2};
  g.NutMaxStore = {50.0, 0.3005, 0.5, 50.0};  // Mg nearly full, Ca above its limit
  call();
  // frac = 0.6 / 12 = 0.05, so the root litter N in layer 0 is 0.05 × 1.2 = 0.06, and half of it
  // moves back, leaving 0.03. The Mg store had only 0.0005 of room left. The Ca store was 0.5
  // above its limit, so it falls to 0.5, no Ca moves back, and the 0.5 is added to the root litter
  // of layer 0.
  const double frac = 0.6 * dt;
  const double litN = frac * 1.2;
  EXPECT_DOUBLE_EQ(litter.root[0].nuts[0], litN - 0.5 * litN);
  // Mg: the room left in the store limits the move; Ca: the excess goes to the litter.
  EXPECT_DOUBLE_EQ(g.PlantNut[1], 0.3005);
  EXPECT_DOUBLE_EQ(g.PlantNut[2], 0.5);
  EXPECT_DOUBLE_EQ(litter.root[0].nuts[2], frac * 0.4 + 0.5);
  EXPECT_EQ(c.text().find("Too much nutrient"), std::string::npos) << c.text();
}

TEST_F(Transfers, AHarvestAboveTheTurnoverShareTakesTheRootsWithoutRetranslocation) {
  p.RootRetransFrac = {0.5, 0.5, 0.5, 0.5};
  // A harvest share of 0.3 exceeds the turnover share of 0.02. The roots lose 30 % (36 of 120),
  // their nutrients go to the litter with none moved back, and the preset 7.0 in Harv.root is
  // cleared.
  p.RootTurnoverConst = 0.24;  // share 0.02 in the month
  g.HarvFrac = 0.3;
  call();
  for (std::size_t l = 0; l < 2; ++l) {
    EXPECT_EQ(Harv.root[l], BiomassPool{}) << l;
    EXPECT_DOUBLE_EQ(veg.root[l].dw, (l == 0 ? 120.0 : 75.0) * 0.7);
  }
  EXPECT_DOUBLE_EQ(litter.root[0].dw, 36.0);
  EXPECT_DOUBLE_EQ(litter.root[0].nuts[0], 0.3 * 1.2);  // nothing moved back

  // The same month with intensity 0.01 is ordinary turnover.
  reset();
  p.RootRetransFrac = {0.5, 0.5, 0.5, 0.5};
  p.RootTurnoverConst = 0.24;
  g.HarvFrac = 0.01;
  call();
  // With a share of 0.01, below the turnover share, ordinary turnover with retranslocation applies
  // and Harv.root keeps its 7.0.
  EXPECT_DOUBLE_EQ(litter.root[0].dw, 0.24 * dt * 120.0);
  EXPECT_DOUBLE_EQ(litter.root[0].nuts[0], 0.5 * 0.24 * dt * 1.2);
  EXPECT_EQ(Harv.root[0].dw, 7.0);
}

TEST_F(Transfers, ALayerWithoutRootsHasNoRootPoolAndNoRootLitter) {
  // A layer whose root mass is zero has its nutrients zeroed as well, and the litter already in
  // that layer is cleared too.
  veg.root[1] = {0.0, {0.2, 0.1, 0.1, 0.1}};
  litter.root[1] = {5.0, {1, 1, 1, 1}};
  call();
  EXPECT_EQ(veg.root[1], BiomassPool{});
  EXPECT_EQ(litter.root[1], BiomassPool{});
  EXPECT_GT(litter.root[0].dw, 0.0);
}

// ---------------------------------------------------------------------------
// Wood and dead wood

TEST_F(Transfers, HalfHarvestOfTheWoodWithItsCarbonReserve) {
  g.HarvFrac = 0.5;
  s.WoodRemoveNow = 0.8;
  g.PlantC = 45.0;
  veg.wood = {10000.0, {20.0, 2.0, 10.0, 8.0}};
  g.PlantNut = {20.0, 1.0, 2.0, 4.0};
  g.DeadWood = {600.0, 1.0, 0.1, 0.5, 0.4};
  call();
  // The carbon reserve is added to the wood as dry weight: 45 / sp(0.45f) is about 100, so H = 0.5
  // × (100 + 10000) = 5050. 80 % of it, 4040, is removed and the other 1010 becomes litter that
  // joins the dead wood.
  const double H = 0.5 * (45.0 / sp(0.45f) + 10000.0);
  EXPECT_NEAR(H, 5050.0, 1e-5);
  EXPECT_EQ(Harv.wood.dw, 0.8 * H);
  EXPECT_NEAR(Harv.wood.dw, 4040.0, 1e-5);
  EXPECT_NEAR(litter.wood.dw, 1010.0, 1e-5);
  EXPECT_DOUBLE_EQ(g.DeadWood[0], 600.0 + litter.wood.dw);  // no decay at rate 0
  EXPECT_EQ(veg.wood.dw, 5000.0);
  EXPECT_EQ(g.PlantC, 22.5);
  // Half the wood N (10) plus half the store N (10) gives 20 cut, split 16 removed and 4 left as
  // litter.
  EXPECT_DOUBLE_EQ(Harv.wood.nuts[0], 0.8 * 0.5 * (20.0 + 20.0));
  EXPECT_DOUBLE_EQ(litter.wood.nuts[0], 0.2 * 0.5 * (20.0 + 20.0));
  EXPECT_DOUBLE_EQ(veg.wood.nuts[0], 10.0);
  const double f = 100.0 * std::exp(-5.0) + 1.0;
  EXPECT_DOUBLE_EQ(g.NutMaxStore[0], 10.0 / f);
  EXPECT_DOUBLE_EQ(g.NutMaxStore[3], 3.0 / f);
  // Half of each store, capped at the new limits.
  EXPECT_DOUBLE_EQ(g.PlantNut[0], 10.0 / f);
  EXPECT_DOUBLE_EQ(g.PlantNut[1], 0.5);
  EXPECT_DOUBLE_EQ(g.PlantNut[2], 1.0);
  EXPECT_DOUBLE_EQ(g.PlantNut[3], 3.0 / f);
  EXPECT_DOUBLE_EQ(g.WoodLitYr[4], litter.wood.dw);
  EXPECT_EQ(c.text().find("Error in dead wood"), std::string::npos) << c.text();
}

TEST_F(Transfers, WoodTurnoverFeedsTheDeadWoodWhichDecaysIntoTheDecomposition) {
  p.WoodTurnoverRate = 0.006;
  p.DeadWoodDecayRate = 0.12;
  p.DeadWoodRespFrac = 0.3;
  g.DeadWood = {1000.0, 10.0, 1.0, 2.0, 3.0};
  g.DeadWoodRespYr = 4.0;
  call();
  // Turnover gives 0.006 × 11000 / 12 = 5.5, so D = 1005.5 and the monthly decay is D × 0.12 / 12
  // ≈ 10.06. 70 % of the decayed mass goes to DeadWoodFlux[4]; the respired 30 % is counted as
  // carbon at the carbon fraction of 0.5.
  EXPECT_DOUBLE_EQ(litter.wood.dw, 0.006 * 11000.0 * dt);
  EXPECT_DOUBLE_EQ(veg.wood.dw, 11000.0 - litter.wood.dw);
  EXPECT_DOUBLE_EQ(litter.wood.nuts[0], 0.006 * 20.0 * dt);
  const double D = 1000.0 + litter.wood.dw;
  const double decay = D * 0.12 * dt;
  EXPECT_DOUBLE_EQ(DeadWoodFlux[4], 0.7 * decay);
  EXPECT_DOUBLE_EQ(g.DeadWoodResp, 0.3 * decay * 0.5);
  EXPECT_DOUBLE_EQ(g.DeadWoodRespYr, 4.0 + g.DeadWoodResp);
  EXPECT_DOUBLE_EQ(g.DeadWood[0], D - decay);
  // All nutrients of the decayed mass pass on; none are respired.
  EXPECT_DOUBLE_EQ(DeadWoodFlux[0], decay / D * (10.0 + litter.wood.nuts[0]));
  EXPECT_DOUBLE_EQ(g.DeadWood[1] + DeadWoodFlux[0], 10.0 + litter.wood.nuts[0]);
  EXPECT_EQ(c.text().find("Error in dead wood"), std::string::npos) << c.text();
}

TEST_F(Transfers, NoDeadWoodAndNoWoodLitterGiveNoFlux) {
  // The 9s prove that the flux is overwritten with zeros rather than left alone when there is no
  // dead wood and no wood litter.
  DeadWoodFlux = {9, 9, 9, 9, 9};
  p.DeadWoodDecayRate = 0.12;
  call();
  EXPECT_EQ(DeadWoodFlux, (std::array<double, 5>{}));
  EXPECT_EQ(g.DeadWood, (std::array<double, 5>{}));
  EXPECT_EQ(c.text().find("Error"), std::string::npos) << c.text();
}

// ---------------------------------------------------------------------------
// Foliage

TEST_F(Transfers, LeafLitterWithoutMassHoldsNoNutrients) {
  p.FolRetransFrac = {0.5, 0.5, 0.5, 0.5};
  // Litter without mass keeps no nutrients, and with zero mass nothing is moved back to the store
  // either.
  litter.foliage = {0.0, {1, 2, 3, 4}};
  call();
  EXPECT_EQ(litter.foliage, BiomassPool{});
  EXPECT_DOUBLE_EQ(g.PlantNut[0], 3.0);  // roots move nothing at retrans share 0
}

TEST_F(Transfers, ShedFoliageGivesNutrientsBackAndAFullStoreGivesItsExcessToTheLitter) {
  p.FolRetransFrac = {0.5, 0.4, 0.0, 0.6};
  litter.foliage = {200.0, {2.0, 0.2, 1.0, 0.9}};
  g.NutMaxStore = {50.0, 50.0, 50.0, 1.0};  // K store 1.2 above its limit 1
  // Roots of zero mass leave no root litter, so the store excess has to go to the leaf litter. K:
  // 0.9 × 0.6 = 0.54 moves back, taking the store from 1.2 to 1.74; it is capped at 1.0 and the
  // 0.74 excess joins the remaining 0.36, giving 1.1.
  veg.root[0].dw = veg.root[1].dw = 0.0;     // no root litter takes the excess first
  call();
  EXPECT_DOUBLE_EQ(litter.foliage.nuts[0], 1.0);
  EXPECT_DOUBLE_EQ(g.PlantNut[0], 4.0);
  EXPECT_DOUBLE_EQ(litter.foliage.nuts[1], 0.12);
  EXPECT_DOUBLE_EQ(litter.foliage.nuts[3], 1.1);
  EXPECT_DOUBLE_EQ(g.PlantNut[3], 1.0);
  EXPECT_EQ(litter.foliage.dw, 200.0);
  EXPECT_DOUBLE_EQ(g.FolLitYr[0], 1.0);
  EXPECT_DOUBLE_EQ(g.FolLitYr[4], 200.0);
}

TEST_F(Transfers, HarvestedFoliageLeftOnSiteJoinsTheLeafLitterAfterRetranslocation) {
  p.FolRetransFrac = {0.5, 0.5, 0.5, 0.5};
  litter.foliage = {50.0, {0.4, 0.04, 0.2, 0.1}};
  g.HarvFrac = 0.3;
  s.FolRemoveNow = 0.25;
  call();
  // H = 390. 25 % of it (97.5) is removed and 75 % (292.5) joins the litter. Only the old litter
  // is retranslocated: 0.2 of N stays from 0.4, while the cut foliage keeps all of its N.
  const double H = 0.3 * 1300.0;
  EXPECT_DOUBLE_EQ(litter.foliage.dw, 50.0 + 0.75 * H);
  EXPECT_DOUBLE_EQ(Harv.foliage.dw, 0.25 * H);
  EXPECT_DOUBLE_EQ(veg.foliage.dw, 0.7 * 1300.0);
  EXPECT_DOUBLE_EQ(litter.foliage.nuts[0], 0.2 + 0.75 * 0.3 * 16.0);
  EXPECT_DOUBLE_EQ(Harv.foliage.nuts[0], 0.25 * 0.3 * 16.0);
  EXPECT_DOUBLE_EQ(veg.foliage.nuts[0], 0.7 * 16.0);
}

TEST_F(Transfers, YearlySumsGrowStepByStepAndUnmadeArraysAreLeftAlone) {
  litter.foliage = {10.0, {0.1, 0.01, 0.05, 0.02}};
  call();
  const BiomassPool r0 = litter.root[0], r1 = litter.root[1];
  litter.foliage = {10.0, {0.1, 0.01, 0.05, 0.02}};
  call();
  EXPECT_DOUBLE_EQ(g.FolLitYr[4], 20.0);
  EXPECT_DOUBLE_EQ(g.RootLitYr[4], r0.dw + r1.dw + litter.root[0].dw + litter.root[1].dw);
  EXPECT_DOUBLE_EQ(g.RootLitLayerYr[1][4], r1.dw + litter.root[1].dw);
  EXPECT_DOUBLE_EQ(g.RootLitLayerYr[0][0], r0.nuts[0] + litter.root[0].nuts[0]);
  EXPECT_DOUBLE_EQ(g.Fineroots, veg.root[0].dw + veg.root[1].dw);

  // The yearly arrays are not resized when empty; CNTRANS leaves them as they are.
  g.FolLitYr.clear();
  g.RootLitLayerYr.clear();
  call();
  EXPECT_TRUE(g.FolLitYr.empty());
}

TEST_F(Transfers, HarvestOfTheStepOnlyStaysInHarvForOneStep) {
  Harv.foliage = {5.0, {1, 1, 1, 1}};
  Harv.wood = {50.0, {1, 1, 1, 1}};
  call();
  EXPECT_EQ(Harv.foliage, BiomassPool{});
  EXPECT_EQ(Harv.wood, BiomassPool{});
  // Foliage and wood harvests hold only the current step's amounts and are zeroed at the start of
  // the next call.
  EXPECT_EQ(Harv.root[0].dw, 7.0);  // only a root harvest clears the roots
}

// ---------------------------------------------------------------------------
// Harvest events

TEST_F(Transfers, AHarvestEventIsTakenAfterDay335OfItsYearOnceAndShiftsTheTable) {
  table({2010, 2010, 2012}, {0.3, 0.4, 0.5});
  // Day 335 is not enough; a row is taken only from day 336 on. Taking it shifts the table one row
  // to the left, filling the end with 0, 0.0 and false, and it clears NewMonth so that no second
  // event happens in the same month.
  call(2010, 335);
  EXPECT_EQ(g.HarvFrac, 0.0);
  EXPECT_TRUE(NewMonth);
  call(2010, 336);
  EXPECT_EQ(g.HarvFrac, 0.3);
  EXPECT_TRUE(g.HarvestedThisYear);
  EXPECT_FALSE(NewMonth);
  EXPECT_TRUE(HarvAux);
  EXPECT_EQ(s.WoodRemoveNow, 0.9);
  EXPECT_EQ(s.FolRemoveNow, 0.25);
  EXPECT_TRUE(s.RootHarvNow);
  EXPECT_EQ(scen.HarvYear, (std::vector<int>{2010, 2012, 0}));
  EXPECT_EQ(scen.HarvIntens, (std::vector<double>{0.4, 0.5, 0.0}));
  EXPECT_EQ(scen.rootharv, (std::vector<bool>{true, true, false}));
  EXPECT_EQ(scen.HarvAuxFlag, (std::vector<bool>{true, true, false}));
  EXPECT_GT(Harv.wood.dw, 0.0);

  // The yearly allocation clears the harvest; the second 2010 row is never
  // taken and holds back the 2012 row.
  for (int year : {2011, 2012, 2013}) {
    // This mimics the yearly reset. The leftover 2010 row at the front is never due again, so the
    // 2012 row behind it is never reached.
    g.HarvFrac = 0.0;
    g.HarvestedThisYear = false;
    NewMonth = true;
    call(year, 350);
    EXPECT_EQ(g.HarvFrac, 0.0) << year;
  }
  EXPECT_EQ(scen.HarvYear, (std::vector<int>{2010, 2012, 0}));
}

TEST_F(Transfers, NoEventWithoutTableOrNewMonthOrAfterAHarvestThisYear) {
  struct Case {
    const char* what;
    bool loaded, newMonth, harvested;
  };
  const Case cases[] = {{"no table", false, true, false},
                        {"not a new month", true, false, false},
                        {"harvested this year", true, true, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    table({1995}, {0.3});
    scen.HarvestTableLoaded = k.loaded;
    NewMonth = k.newMonth;
    g.HarvestedThisYear = k.harvested;
    g.HarvFrac = 0.0;
    call(1995, 350);
    EXPECT_EQ(g.HarvFrac, 0.0);
    EXPECT_EQ(scen.HarvYear, std::vector<int>{1995});
  }
}

/// The stand of the initial stand file on two layers.
const char* const StandText =
    "Stand file\n1000 20000\nroots\n80 40\nstores\n3 0.3 1 1.2 150\nbudc\n100\nwoodc\n300\n"
    "ratios\n1.2 1.1 1.0 1.3\ndeadwood\n500\nrecalc\n4000 2000\nrecaln\n150 80\nrecalbc\n100 20\n"
    "snow dwater mat\n0.5 0.9 7.5\n";

TEST_F(Transfers, ReReadCodesReplaceTheStandInsteadOfHarvestingIt) {
  // Both codes replace the stand with the file's values instead of cutting it. Root turnover is
  // then applied to the re-read 80, and foliage N is recomputed as 1000 × FolNutFrac[0]. Only 99
  // also resets the dead wood to 500, the soil carbon to {0, 0, 0, 4000} and the snow pack to 0.
  for (const double code : {-1.0, 99.0}) {
    SCOPED_TRACE(code);
    reset();
    writeFile("data/common/sitefile.site", StandText);
    table({1995, 2000}, {code, 0.2});
    g.DeadWood = {700.0, 1.0, 2.0, 3.0, 4.0};
    p.RootTurnoverConst = 1.2;
    // status returns the exit status of the call, so 0 means the run was not stopped.
    ASSERT_EQ(status([&] { call(1995, 350); }), 0) << c.text();
    const double frac = 1.2 * dt;
    EXPECT_EQ(veg.foliage.dw, 1000.0);
    EXPECT_EQ(veg.wood.dw, 20000.0);
    EXPECT_DOUBLE_EQ(veg.root[0].dw, (1.0 - frac) * 80.0);
    EXPECT_DOUBLE_EQ(veg.foliage.nuts[0], 1000.0 * 0.012);
    EXPECT_EQ(g.PlantC, 150.0);
    EXPECT_EQ(g.HarvFrac, 0.0);
    EXPECT_TRUE(g.HarvestedThisYear);
    EXPECT_FALSE(NewMonth);
    EXPECT_EQ(Harv.wood, BiomassPool{});
    EXPECT_EQ(scen.HarvYear, (std::vector<int>{2000, 0}));
    if (code < 0) {
      EXPECT_EQ(g.DeadWood[0], 700.0);
      EXPECT_EQ(layers[0].somc[0], 10.0);
      EXPECT_EQ(SnowPack, 0.3);
    } else {
      EXPECT_EQ(g.DeadWood[0], 500.0);
      EXPECT_EQ(layers[0].somc, (std::array<double, 4>{0, 0, 0, 4000}));
      EXPECT_EQ(SnowPack, 0.0);
    }
    // The re-read pool is where the step's dead-wood balance starts.
    EXPECT_EQ(c.text().find("Error in dead wood"), std::string::npos) << c.text();
  }
}

TEST_F(Transfers, AReReadWithoutTheStandFileStops) {
  table({1995}, {-1.0});
  // No stand file is written in this test, so the re-read has to fail.
  EXPECT_NE(status([&] { call(1995, 350); }), 0);
  EXPECT_NE(c.text().find("sitefile.site"), std::string::npos) << c.text();
}

// ---------------------------------------------------------------------------
// Ash of a harvest

TEST_F(Transfers, AshOfTheHarvestedMagnesiumAndPotassiumAsCharge) {
  // Each entry gives a molar mass and a charge. The harvested Mg of foliage and wood (0.1 + 0.2)
  // is divided by its molar mass and multiplied by its charge and by 1000. Only the Mg amount is
  // added to the base cations here, and K uses its charge of 1.
  const NutrientTable nuts = {{"N", 14.007, 1.0}, {"Mg", 24.305, 2.0}, {"Ca", 40.078, 2.0}, {"K", 39.098, 1.0}};
  Harv.foliage = {100.0, {1.0, 0.1, 0.5, 0.3}};
  Harv.wood = {1000.0, {2.0, 0.2, 1.0, 0.6}};
  TRANS::AshReturn ash{1.0, 2.0, 3.0};
  TRANS::ASHRECYCLING(ash, Harv, nuts, scen);
  // Without a loaded harvest table the ash stays unchanged.
  EXPECT_EQ(ash.Mg, 1.0);  // no harvest table loaded
  scen.HarvestTableLoaded = true;
  TRANS::ASHRECYCLING(ash, Harv, nuts, scen);
  const double mg = 0.3 / 24.305 * 2.0 * 1000.0;
  EXPECT_DOUBLE_EQ(ash.Mg, 1.0 + mg);
  EXPECT_DOUBLE_EQ(ash.Bc, 2.0 + mg);
  EXPECT_DOUBLE_EQ(ash.K, 3.0 + 0.9 / 39.098 * 1000.0);
}

}  // namespace

// ---------------------------------------------------------------------------
// The demo stand: management scenario 2 thins it once, in December 1995.

namespace {

/// The rows of a tab-separated result file, split into fields.
std::vector<std::vector<std::string>> tableRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream cells(line);
    // std::getline splits each line at tabs; a trailing tab does not produce an empty last field.
    for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
    rows.push_back(fields);
  }
  return rows;
}

class DemoHarvest : public testsupport::TempDirTest {};

TEST_F(DemoHarvest, OnlyTheThinningScenarioHarvestsAndOnlyOnce) {
  // The demo is copied into the test folder so that the init file can be edited without touching
  // the source tree.
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
  std::string init = testsupport::readFile("data/common/initfile.txt");
  const std::size_t at = init.find("1 2    ! deposition");
  ASSERT_NE(at, std::string::npos);
  // The three replaced characters are swapped for three others, so the rest of the line keeps its
  // column positions.
  init.replace(at, 3, "1  ");
  writeFile("data/common/initfile.txt", init);
  const auto r = testsupport::runQuilder(dir());
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* code : {"111", "112"}) {
    SCOPED_TRACE(code);
    const auto rows = tableRows(testsupport::readFile(std::string("data/sites/Skogaby/results/Skogaby.tre.") + code + ".txt"));
    ASSERT_GT(rows.size(), 1u);
    std::size_t harvCol = 0, stemCol = 0;
    for (std::size_t i = 0; i < rows[0].size(); ++i) {
      if (rows[0][i] == "HarvWood (g/m2)") harvCol = i;
      if (rows[0][i] == "Stem (g/m2)") stemCol = i;
    }
    // Column 0 holds the time, so a harvest column index of 0 means the heading was not found.
    ASSERT_GT(harvCol, 0u);
    std::vector<std::size_t> harvests;
    for (std::size_t k = 1; k < rows.size(); ++k)
      if (std::stod(rows[k].at(harvCol)) > 0.0) harvests.push_back(k);
    if (std::string(code) == "111") {
      EXPECT_TRUE(harvests.empty());
      continue;
    }
    ASSERT_EQ(harvests.size(), 1u);
    const std::size_t k = harvests[0];
    const double time = std::stod(rows[k][0]);
    // A time between 1995.9 and 1996 puts the one harvest in December 1995.
    EXPECT_GT(time, 1995.9);
    EXPECT_LT(time, 1996.0);
    // 30 % of the stem is cut; 90 % of the cut wood and carbon reserve leaves.
    const double before = std::stod(rows[k - 1][stemCol]), after = std::stod(rows[k][stemCol]);
    EXPECT_NEAR(after / before, 0.7, 0.01);
    // 90 % of a 30 % cut is 0.27 of the stem before the harvest; the harvested wood must exceed
    // that, as the carbon reserve is cut with it.
    EXPECT_GT(std::stod(rows[k][harvCol]), 0.27 * before);
  }
}

}  // namespace
