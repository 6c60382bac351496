// Nutrient uptake: the potential uptake per layer from the trees' demand, and
// the actual uptake returned to the stores and the yearly sums.
#include <cmath>
#include <numeric>

#include "NUTUPT.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using ANNUALSUMS::iCa;
using ANNUALSUMS::iK;
using ANNUALSUMS::iMg;
using ANNUALSUMS::iN;

namespace {

/// A stand of three layers (the last without roots) with room left in every
/// store, well past the start of flushing, and aluminium in the solution.
class Uptake : public ::testing::Test {
 public:
  // Collects everything the code under test prints, so an empty text means no warning was written
  // during the test.
  ScriptedConsole c;
  NUTUPT::State st;
  GeneralData general;
  BiomassData veg;
  GrowthState g;
  VegParams vp;
  NutrientTable nuts;
  std::vector<SoilLayer> layers;
  // The step length in years; SetUp makes it a 31-day month, 31/365, and every potential is
  // divided by it, which is why a zero step is tried among the degenerate cases.
  double dt = 0.0;

  // Each test gets a fresh NUTUPT::State with an empty share table. Layers 0 and 1 hold 300 and
  // 100 of the 400 fine roots, so their shares are 0.75 and 0.25. The degree-day sum of 400 lies
  // past FolStartGDD 150, so lumped uptake is on. The stores are below their limits by 2 g N, 0.3
  // Mg, 0.5 Ca and 0.6 K.
  void SetUp() override {
    st = NUTUPT::State{};
    // Each entry is a name, a molar mass and a third value that matches the charge factor (1, 2,
    // 2, 1) the expectations below multiply by.
    nuts = {{"N", 14.0067, 1.0}, {"Mg", 24.305, 2.0}, {"Ca", 40.078, 2.0}, {"K", 39.0983, 1.0}};
    layers.assign(3, SoilLayer{});
    dt = 31.0 / 365.0;
    general.nLayers = 3;
    veg.root.resize(3);
    veg.root[0].dw = 300.0;
    veg.root[1].dw = 100.0;
    veg.root[2].dw = 0.0;
    g.Fineroots = 400.0;
    g.NutMaxStore = {5.0, 0.8, 2.5, 1.6};
    g.PlantNut = {3.0, 0.5, 2.0, 1.0};
    g.DegreeDaySum = 400.0;
    vp.FolStartGDD = 150.0;
    vp.kBcAl = 0.1;
    for (SoilLayer& L : layers) {
      L.Bc = 2e-4;
      L.altot = 5e-5;
      L.Mg = 4e-5;
      L.Ca = 1e-4;
      L.K = 3e-5;
    }
    // ACTUPTAKE adds into these yearly sums, so they are sized to four nutrients and three layers
    // before any step.
    g.UptakeYr.assign(4, 0.0);
    g.UptakeLayerYr.assign(3, {});
  }
  // The room left in store i, divided by the molar mass and by 1000; for N, (5 - 3) / 14.0067 /
  // 1000 is about 1.43e-4. It turns negative when the store is above its limit.
  double deficit(std::size_t i) const { return (g.NutMaxStore[i] - g.PlantNut[i]) / nuts[i].molarMass / 1000.0; }
  // 400 is the fine-root total set in SetUp; layer 0 gives 300 / 400 = 0.75.
  double share(std::size_t l) const { return veg.root[l].dw / 400.0; }
  void potential() { NUTUPT::POTUPTAKE(c.rt, st, general, veg, g, vp, nuts, layers, dt); }
  void actual() { NUTUPT::ACTUPTAKE(c.rt, st, general, layers, g, nuts, dt); }
  /// The chemistry grants every potential in full.
  void grantAll() {
    // NH4 is set to zero so that all granted N arrives as nitrate, matching the single N
    // potential.
    for (SoilLayer& L : layers) {
      L.Uno3 = L.PotNUpt;
      L.Unh4 = 0.0;
      L.UBc = L.PotBcUpt;
      L.UMg = L.PotMgUpt;
      L.UCa = L.PotCaUpt;
      L.UK = L.PotKUpt;
    }
  }
  // Covers every potential of every layer and each slot of the share table, so a division by a
  // zero root mass, step or molar mass shows up as a failure.
  bool allFinite() const {
    for (const SoilLayer& L : layers)
      for (double v : {L.PotNUpt, L.PotBcUpt, L.PotMgUpt, L.PotCaUpt, L.PotKUpt})
        if (!std::isfinite(v)) return false;
    for (double v : st.BcUptakeShares)
      if (!std::isfinite(v)) return false;
    return true;
  }
};

TEST_F(Uptake, LumpedPotentialsFollowTheRootsAndTheAluminiumRatio) {
  potential();
  // The lumped demand weights each cation's deficit by its charge; the aluminium factor uses r =
  // Bc / altot = 4, so r / (r + kBcAl) = 4 / 4.1, about 0.976.
  const double bcDemand = deficit(iMg) * 2.0 + deficit(iCa) * 2.0 + deficit(iK) * 1.0;
  const double r = 2e-4 / 5e-5;
  for (std::size_t l = 0; l < 2; ++l) {
    SCOPED_TRACE(l);
    EXPECT_DOUBLE_EQ(layers[l].PotNUpt, deficit(iN) * share(l) / dt);
    EXPECT_DOUBLE_EQ(layers[l].PotBcUpt, bcDemand * share(l) / dt * r / (r + 0.1));
  }
  // Layer 3 has no roots and takes up nothing.
  EXPECT_EQ(layers[2].PotNUpt, 0.0);
  EXPECT_EQ(layers[2].PotBcUpt, 0.0);
  // One slot per nutrient with the N slot at zero; each cation's slot is its charge-weighted share
  // of the demand, so the three cation slots sum to 1.
  ASSERT_EQ(st.BcUptakeShares.size(), 4u);
  EXPECT_EQ(st.BcUptakeShares[iN], 0.0);
  EXPECT_DOUBLE_EQ(st.BcUptakeShares[iMg], deficit(iMg) * 2.0 / bcDemand);
  EXPECT_DOUBLE_EQ(st.BcUptakeShares[iCa], deficit(iCa) * 2.0 / bcDemand);
  EXPECT_DOUBLE_EQ(st.BcUptakeShares[iK], deficit(iK) / bcDemand);
  EXPECT_EQ(c.text(), "");
}

TEST_F(Uptake, LumpedUptakeWaitsUntilTheDegreeDaysPassTheFlushStart) {
  struct Case {
    double degreeDays;
    bool uptake;
  };
  // The switch is strict: a sum equal to FolStartGDD, 150, still gives no uptake, while 150.5
  // does.
  for (const Case k : {Case{0.0, false}, Case{150.0, false}, Case{150.5, true}}) {
    SCOPED_TRACE(k.degreeDays);
    g.DegreeDaySum = k.degreeDays;
    potential();
    EXPECT_EQ(layers[0].PotNUpt > 0.0, k.uptake);
    EXPECT_EQ(layers[0].PotBcUpt > 0.0, k.uptake);
    // Below the switch the potential must be exactly zero, not just non-positive.
    if (!k.uptake) {
      EXPECT_EQ(layers[0].PotNUpt, 0.0);
    }
  }
}

TEST_F(Uptake, SeparatePotentialsAreChargeAmountsPerCation) {
  general.lumpBaseCations = false;
  g.DegreeDaySum = 0.0;  // no degree-day switch in this mode
  // A preset lumped potential shows that separate mode leaves PotBcUpt untouched.
  layers[0].PotBcUpt = 7.0;
  potential();
  // Each cation gets its own aluminium factor from its own concentration; for Ca, 1e-4 / 5e-5 = 2,
  // so f is 2 / 2.1.
  const auto f = [](double c) { return (c / 5e-5) / (c / 5e-5 + 0.1); };
  const double s = share(0);
  EXPECT_DOUBLE_EQ(layers[0].PotNUpt, deficit(iN) * s / dt);
  EXPECT_DOUBLE_EQ(layers[0].PotMgUpt, deficit(iMg) * s / dt * 2.0 * f(4e-5));
  EXPECT_DOUBLE_EQ(layers[0].PotCaUpt, deficit(iCa) * s / dt * 2.0 * f(1e-4));
  EXPECT_DOUBLE_EQ(layers[0].PotKUpt, deficit(iK) * s / dt * f(3e-5));
  EXPECT_EQ(layers[0].PotBcUpt, 7.0);
  EXPECT_EQ(layers[2].PotCaUpt, 0.0);
}

// A store above its limit: the trees give N back (negative potential) but
// never base cations.
TEST_F(Uptake, AStoreAboveItsLimitGivesNegativeNButNoNegativeCations) {
  for (bool lumped : {true, false}) {
    SCOPED_TRACE(lumped);
    general.lumpBaseCations = lumped;
    // N 6 exceeds 5 and Mg 0.9 exceeds 0.8, while Ca and K still have room.
    g.PlantNut = {6.0, 0.9, 2.0, 1.0};  // N and Mg above their limits
    potential();
    EXPECT_LT(layers[0].PotNUpt, 0.0);
    EXPECT_DOUBLE_EQ(layers[0].PotNUpt, deficit(iN) * share(0) / dt);
    if (lumped) {
      // The charge-weighted demand of Ca and K, about 0.5/40.1*2 + 0.6/39.1, is larger than the Mg
      // excess of 0.1/24.3*2, so the lumped potential stays positive while the Mg share goes
      // negative.
      EXPECT_GT(layers[0].PotBcUpt, 0.0);  // the Ca and K demand outweighs the Mg excess
      EXPECT_LT(st.BcUptakeShares[iMg], 0.0);
    } else {
      EXPECT_EQ(layers[0].PotMgUpt, 0.0);
      EXPECT_GT(layers[0].PotCaUpt, 0.0);
    }
  }
  general.lumpBaseCations = true;
  // Mg 0.9, Ca 2.6 and K 1.7 each exceed their limits of 0.8, 2.5 and 1.6, so there is no cation
  // demand and the whole share table is zero.
  g.PlantNut = {3.0, 0.9, 2.6, 1.7};  // every base-cation store above its limit
  potential();
  EXPECT_EQ(layers[0].PotBcUpt, 0.0);
  EXPECT_EQ(st.BcUptakeShares, (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
}

// With altot zero the Bc-to-Al ratio would divide by zero; the expectations show the factor is
// then left out entirely, not set to NaN.
TEST_F(Uptake, WithoutAluminiumTheCationsAreNotReduced) {
  for (SoilLayer& L : layers) L.altot = 0.0;
  potential();
  const double bcDemand = deficit(iMg) * 2.0 + deficit(iCa) * 2.0 + deficit(iK);
  EXPECT_DOUBLE_EQ(layers[0].PotBcUpt, bcDemand * share(0) / dt);
  general.lumpBaseCations = false;
  potential();
  EXPECT_DOUBLE_EQ(layers[0].PotCaUpt, deficit(iCa) * share(0) / dt * 2.0);
  EXPECT_DOUBLE_EQ(layers[0].PotKUpt, deficit(iK) * share(0) / dt);
  EXPECT_TRUE(allFinite());
}

// Degenerate stands and steps give no uptake, never NaN or infinity.
TEST_F(Uptake, NoRootsNoTimeOrNoSolutionGiveZeroNotNaN) {
  struct Case {
    const char* what;
    bool lumped;
    bool nUptake;  ///< N is still taken up
    void (*make)(Uptake&);
  };
  const auto noRoots = [](Uptake& u) {
    for (BiomassPool& r : u.veg.root) r.dw = 0.0;
    u.g.Fineroots = 0.0;
  };
  // Each case names a mode, whether N uptake survives, and a function that spoils the fixture.
  const Case cases[] = {
      {"no roots", true, false, noRoots},
      {"no roots, separate", false, false, noRoots},
      {"no time", true, false, [](Uptake& u) { u.dt = 0.0; }},
      {"no time, separate", false, false, [](Uptake& u) { u.dt = 0.0; }},
      {"no cations, kBcAl 0", true, true,
       [](Uptake& u) {
         u.vp.kBcAl = 0.0;
         for (SoilLayer& L : u.layers) L.Bc = 0.0;
       }},
      {"no cations, kBcAl 0, separate", false, true,
       [](Uptake& u) {
         u.vp.kBcAl = 0.0;
         for (SoilLayer& L : u.layers) L.Mg = L.Ca = L.K = 0.0;
       }},
      {"molar masses 0", true, false, [](Uptake& u) { for (NutrientData& n : u.nuts) n.molarMass = 0.0; }},
      {"molar masses 0, separate", false, false, [](Uptake& u) { for (NutrientData& n : u.nuts) n.molarMass = 0.0; }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // SetUp is called again because the framework runs it only once per test, and each case must
    // start from the same stand.
    SetUp();
    general.lumpBaseCations = k.lumped;
    // Presetting every potential to 1 shows whether POTUPTAKE overwrites it with zero or leaves a
    // stale value.
    for (SoilLayer& L : layers) L.PotNUpt = L.PotBcUpt = L.PotCaUpt = L.PotMgUpt = L.PotKUpt = 1.0;
    k.make(*this);
    potential();
    EXPECT_TRUE(allFinite());
    // In the kBcAl-0 cases only the cations are removed, so N uptake goes on.
    EXPECT_EQ(layers[0].PotNUpt != 0.0, k.nUptake);
    if (k.lumped) {
      EXPECT_EQ(layers[0].PotBcUpt, 0.0);
    } else {
      EXPECT_EQ(layers[0].PotMgUpt + layers[0].PotCaUpt + layers[0].PotKUpt, 0.0);
    }
  }
}

// Taking up the whole potential of the step fills every store exactly to its
// limit: the potentials and the actual uptake use the same units.
TEST_F(Uptake, FullUptakeFillsTheStoresToTheirLimits) {
  for (bool lumped : {true, false}) {
    SCOPED_TRACE(lumped);
    SetUp();
    // Aluminium is removed so that no reduction factor keeps the potential below the deficit.
    for (SoilLayer& L : layers) L.altot = 0.0;
    general.lumpBaseCations = lumped;
    potential();
    grantAll();
    actual();
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(g.PlantNut[i], g.NutMaxStore[i], 1e-12) << i;
  }
  EXPECT_EQ(c.text(), "");
}

TEST_F(Uptake, ActualUptakeGoesToTheStoresAndTheYearlySums) {
  // The table is set by hand: all Bc goes to Mg, Ca and K in the ratio 0.25, 0.5, 0.25, and the N
  // slot is unused.
  st.BcUptakeShares = {0.0, 0.25, 0.5, 0.25};
  layers[0].Uno3 = 0.002;
  layers[0].Unh4 = 0.001;
  layers[0].UBc = 0.004;
  layers[1].Uno3 = 0.001;
  g.UptakeYr = {1.0, 0.0, 0.0, 0.0};
  actual();
  // Worked: n0 = dt * (Uno3 + Unh4) * 14.0067 / 1 * 1000, so 0.0849 * 0.003 * 14.0067 * 1000 is
  // about 3.57 g; ca0 = 0.0849 * 0.004 * 0.5 * 40.078 / 2 * 1000, about 3.40 g.
  const double n0 = dt * 0.003 * 14.0067 / 1.0 * 1000.0, n1 = dt * 0.001 * 14.0067 * 1000.0;
  const double ca0 = dt * 0.004 * 0.5 * 40.078 / 2.0 * 1000.0;
  EXPECT_DOUBLE_EQ(g.PlantNut[iN], 3.0 + n0 + n1);
  EXPECT_DOUBLE_EQ(g.UptakeLayerYr[0][iN], n0);
  EXPECT_DOUBLE_EQ(g.UptakeLayerYr[1][iN], n1);
  EXPECT_DOUBLE_EQ(g.UptakeYr[iN], 1.0 + n0 + n1);
  EXPECT_DOUBLE_EQ(g.PlantNut[iCa], 2.0 + ca0);
  EXPECT_DOUBLE_EQ(g.UptakeYr[iK], dt * 0.004 * 0.25 * 39.0983 * 1000.0);
  // Layer 1 was granted N only and layer 2 nothing, so their other sums stay at zero.
  EXPECT_EQ(g.UptakeLayerYr[1][iMg], 0.0);
  EXPECT_EQ(g.UptakeLayerYr[2][iN], 0.0);
}

TEST_F(Uptake, WithNoBaseCationDemandTheActualUptakeAddsNoCations) {
  // Mg and Ca sit exactly at their limits and K lies above its limit, so POTUPTAKE leaves every
  // cation share at zero and a granted UBc adds nothing.
  g.PlantNut = {3.0, 0.8, 2.5, 1.7};  // at or above every limit
  potential();
  layers[0].UBc = 0.01;  // granted all the same
  actual();
  EXPECT_EQ(g.PlantNut[iMg], 0.8);
  EXPECT_EQ(g.PlantNut[iCa], 2.5);
  EXPECT_EQ(g.PlantNut[iK], 1.7);
}

TEST_F(Uptake, ACationStoreAboveItsLimitIsReportedInLumpedModeOnly) {
  // All lumped cation uptake is sent to Mg, whose store of 0.79 lies just below its limit of 0.8;
  // the added 0.01 * dt * 24.305 / 2 * 1000, about 10.3 g, pushes it far above.
  st.BcUptakeShares = {0.0, 1.0, 0.0, 0.0};
  g.PlantNut[iMg] = 0.79;
  layers[0].UBc = 0.01;
  actual();
  const double store = 0.79 + dt * 0.01 * 24.305 / 2.0 * 1000.0;
  EXPECT_DOUBLE_EQ(g.PlantNut[iMg], store);  // not capped
  // Checked after each layer: the store stays above its limit in all three.
  const std::string line = FIO::freeText({"Too much ", "Mg", " in plant", g.PlantNut[iMg]}) + "\n";
  EXPECT_EQ(c.text(), line + line + line);

  ScriptedConsole quiet;
  // In separate mode the same overfull store prints nothing.
  general.lumpBaseCations = false;
  layers[0].UMg = 0.01;
  NUTUPT::ACTUPTAKE(quiet.rt, st, general, layers, g, nuts, dt);
  EXPECT_EQ(quiet.text(), "");
}

TEST_F(Uptake, TheShareTableIsMadeOnceAndRecomputedEachLumpedStep) {
  EXPECT_TRUE(st.BcUptakeShares.empty());
  general.lumpBaseCations = false;
  potential();
  // A separate-mode step leaves the table unmade.
  EXPECT_TRUE(st.BcUptakeShares.empty());  // only lumped steps make it
  general.lumpBaseCations = true;
  potential();
  const std::vector<double> first = st.BcUptakeShares;
  ASSERT_EQ(first.size(), 4u);
  // Filling the Ca store removes its share, so the remaining demand falls to Mg and K and Mg's
  // share grows.
  g.PlantNut[iCa] = 2.5;  // Ca store full: its share goes
  potential();
  EXPECT_EQ(st.BcUptakeShares[iCa], 0.0);
  EXPECT_GT(st.BcUptakeShares[iMg], first[iMg]);
}

TEST(UptakeShareTable, AFailedAllocationIsReportedWithAWaitAndTheStepGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer stops on a huge allocation";
#else
  // The scripted newline answers the pause that follows the allocation message.
  ScriptedConsole c("\n");
  std::vector<double> shares;
  // Half of max_size cannot be allocated, so MAKESHARES reports the failure, returns false and
  // leaves the vector empty.
  EXPECT_FALSE(NUTUPT::MAKESHARES(c.rt, shares, shares.max_size() / 2));
  EXPECT_TRUE(shares.empty());
  EXPECT_EQ(c.text().rfind(" Cannot allocate memory in subroutine PotUptake\n", 0), 0u);
  EXPECT_NE(c.text().find("Press Enter to continue"), std::string::npos);
  // With the default size the table is four zeros, one per nutrient.
  EXPECT_TRUE(NUTUPT::MAKESHARES(c.rt, shares));
  EXPECT_EQ(shares, (std::vector<double>{0.0, 0.0, 0.0, 0.0}));
#endif
}

}  // namespace
