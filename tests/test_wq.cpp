// Tests of the water chemistry: the equilibrium constants and their
// temperature rule, the ANC and base cations at a given H+, H+ from ANC with
// its adaptive starting bracket, failure report and bounded bracket search,
// and the two surface-H solvers and the diagnostics that no model routine
// calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <limits>
#include <numeric>
#include <string>

#include "FIO.h"
#include "TestSupport.h"
#include "WATERCHEMISTRY.h"
#include "WQ.h"

namespace {

using testsupport::ScriptedConsole;
using WQ::WaterChemistryState;

// Counts non-overlapping occurrences: each search resumes just past the end of the previous match,
// so "aa" is found once in "aaa".
int countOf(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
  return n;
}

// Each solver call adds one to exactly one bin, so the sum is the number of calls recorded.
int histogramTotal(const std::array<int, WQ::HistogramLength>& h) { return std::accumulate(h.begin(), h.end(), 0); }

// The evaluation count of the one call that changed the histogram.
int newCount(const std::array<int, WQ::HistogramLength>& before, const std::array<int, WQ::HistogramLength>& after) {
  // Bin n holds the calls that took n+1 evaluations (bin 4 is five evaluations), so the first
  // differing bin gives the count. This is only meaningful when a single call lies between the two
  // snapshots. It returns 0 when nothing changed.
  for (std::size_t n = 0; n < before.size(); ++n)
    if (after[n] != before[n]) return static_cast<int>(n) + 1;
  return 0;
}

// ---------------------------------------------------------------------------
// Equilibrium constants.

struct ConstantsCase {
  // Values below 200 are read as Celsius and shifted by 273.2; 200 and above are taken as kelvin,
  // as the 199.9 and 200.0 rows show.
  double temperature;  // as handed to the set-up
  double TK;           // the kelvin it stands for
  double k_henry, k_water, kco2_1, kco2_2;
};

// Reference values evaluated independently in 30-digit arithmetic.
const ConstantsCase constantsCases[] = {
    {0.0, 273.2, 0.079014717941396974, 1.1297435059777909e-15, 2.7390786924894818e-7, 2.4600501076849863e-11},
    {10.0, 283.2, 0.054905953133217809, 2.8830396915205866e-15, 3.5495983108421547e-7, 3.3770739049109838e-11},
    {25.0, 298.2, 0.034531227663587836, 9.9423010225738916e-15, 4.6106563080584435e-7, 4.8719464755820563e-11},
    {298.2, 298.2, 0.034531227663587836, 9.9423010225738916e-15, 4.6106563080584435e-7, 4.8719464755820563e-11},
    {199.9, 473.1, 0.010399494509677389, 3.5445139326749115e-12, 1.4483548565224834e-8, 1.342008927066641e-11},
    {200.0, 200.0, 8.3176377110267131, 2.0653801558105281e-20, 1.8836490894898019e-9, 1.7378008287493751e-13},
};

// Each temperature is checked against the reference constants to a relative 1e-12. The two
// aluminium constants and Oliv0 must come out identical at every temperature.
TEST(WaterChemistryConstants, TableOfTemperatures) {
  for (const ConstantsCase& c : constantsCases) {
    SCOPED_TRACE(c.temperature);
    WaterChemistryState wc;
    WQ::INITWATERCHEMISTRY(wc, c.temperature);
    // 199.9 maps to 473.1 K while 200.0 stays at 200 K, which pins where the Celsius-to-kelvin
    // switch sits.
    EXPECT_NEAR(WATERCHEMISTRY::kelvinOf(c.temperature), c.TK, 1e-9);
    EXPECT_NEAR(wc.k_henry, c.k_henry, 1e-12 * c.k_henry);
    EXPECT_NEAR(wc.k_water, c.k_water, 1e-12 * c.k_water);
    EXPECT_NEAR(wc.kco2_1, c.kco2_1, 1e-12 * c.kco2_1);
    EXPECT_NEAR(wc.kco2_2, c.kco2_2, 1e-12 * c.kco2_2);
    EXPECT_EQ(wc.k_aloh, 1e-5);
    EXPECT_EQ(wc.k_aloh2, 5e-10);
    EXPECT_EQ(wc.Oliv0, 0.1096478196143185);
  }
}

// 298.2 is at or above 200, so it is used as kelvin directly. Oliv0 is exactly 10^-0.96.
TEST(WaterChemistryConstants, RoundedValuesAt298K) {
  WaterChemistryState wc;
  WQ::INITWATERCHEMISTRY(wc, 298.2);
  EXPECT_NEAR(wc.k_henry, 0.03453, 0.000005);
  EXPECT_NEAR(wc.k_water, 9.94e-15, 0.005e-15);
  EXPECT_NEAR(wc.kco2_1, 4.61e-7, 0.005e-7);
  EXPECT_NEAR(wc.kco2_2, 4.87e-11, 0.005e-11);
  EXPECT_NEAR(wc.Oliv0, std::pow(10.0, -0.96), 1e-16);
}

// INITWATERCHEMISTRY resets eps to 5e-9 when no tolerance is passed and puts HfactorWeight back to
// 25, even after two CHANGEWEIGHT calls raised it to 26. The learned bracket factors and the
// iteration histogram are carried over as they were.
TEST(WaterChemistryConstants, SetUpResetsToleranceAndWeightButNotTheBrackets) {
  WaterChemistryState wc;
  wc.Hfactor = {0.93, 1.2};
  wc.SurfaceHfactor = {0.8, 1.3};
  wc.HIterationCounts[6] = 3;
  WQ::INITWATERCHEMISTRY(wc, 5.0, 1e-6);
  EXPECT_EQ(wc.eps, 1e-6);
  WQ::CHANGEWEIGHT(wc);
  WQ::CHANGEWEIGHT(wc);
  EXPECT_EQ(wc.HfactorWeight, 26.0);
  WQ::INITWATERCHEMISTRY(wc, 5.0);
  EXPECT_EQ(wc.eps, 5e-9);
  EXPECT_EQ(wc.HfactorWeight, 25.0);
  EXPECT_EQ(wc.Hfactor[0], 0.93);
  EXPECT_EQ(wc.SurfaceHfactor[1], 1.3);
  EXPECT_EQ(wc.HIterationCounts[6], 3);
}

// The set-up must give bit-identical constants whenever it is handed the same temperature, however
// it was reached. The sequence includes repeats, -0.0 against 0.0, and 8.0 against 281.2, which
// both mean 281.2 K.
TEST(WaterChemistryConstants, SetUpAtTheSameTemperatureGivesTheSameBits) {
  // Fresh set-ups are the reference; one state goes through a sequence of
  // temperatures with repeats, as the layers and months hand them over.
  using Bits = std::array<std::uint64_t, 4>;
  // Reinterpreting the four doubles as 64-bit words makes EXPECT_EQ compare bit for bit, so -0.0
  // and 0.0 are told apart.
  const auto bitsOf = [](const WaterChemistryState& w) {
    return std::bit_cast<Bits>(std::array{w.k_henry, w.k_water, w.kco2_1, w.kco2_2});
  };
  const auto constantsAt = [&bitsOf](double t) {
    WaterChemistryState fresh;
    WQ::INITWATERCHEMISTRY(fresh, t);
    return bitsOf(fresh);
  };
  WaterChemistryState wc;
  for (double t : {8.0, 8.0, 6.5, 8.0, 281.2, 281.2, -0.0, 0.0, 199.9, 199.9}) {
    SCOPED_TRACE(t);
    // Values left by anything else in between are written over as before.
    wc.k_henry = wc.k_water = wc.kco2_1 = wc.kco2_2 = -1.0;
    wc.k_aloh = wc.Oliv0 = -1.0;
    // The first call passes a tolerance of 1e-6 and the second passes none, so eps must fall back
    // to 5e-9 each time.
    WQ::INITWATERCHEMISTRY(wc, t, 1e-6);
    WQ::INITWATERCHEMISTRY(wc, t);
    EXPECT_EQ(bitsOf(wc), constantsAt(t));
    EXPECT_EQ(wc.k_aloh, 1e-5);
    EXPECT_EQ(wc.Oliv0, 0.1096478196143185);
    EXPECT_EQ(wc.eps, 5e-9);
  }
}

// Checks the defaults of a state that was never set up. DiagnosticUnit is -1 until DIAGNOSTICWC
// opens its file; after that it is non-negative.
TEST(WaterChemistryConstants, ProgramStartValues) {
  const WaterChemistryState wc;
  EXPECT_EQ(wc.Hfactor[0], 0.9999);
  EXPECT_EQ(wc.Hfactor[1], 1.2);
  EXPECT_EQ(wc.SurfaceHfactor[0], 0.9999);
  EXPECT_EQ(wc.SurfaceHfactor[1], 1.0001);
  EXPECT_EQ(wc.eps, 5e-9);
  EXPECT_EQ(wc.DiagnosticUnit, -1);
  EXPECT_EQ(histogramTotal(wc.HIterationCounts) + histogramTotal(wc.SurfaceHIterationCounts), 0);
}

// ---------------------------------------------------------------------------
// ANC and base cations at a given H+.

class WaterChemistryAnc : public ::testing::Test {
 protected:
  // Sets the constants for 10, which is read as Celsius, i.e. 283.2 K.
  void SetUp() override { WQ::INITWATERCHEMISTRY(wc, 10.0); }
  ScriptedConsole c;
  WaterChemistryState wc;
};

// Rebuilds the charge balance by hand. Carbonate comes from Henry's law and the two acid
// constants. Al3 is held by the solid phase as Kgibb·H³, and the two hydroxo complexes follow from
// it. The organic anion uses the pH-dependent Ka. The al slots hold Al(OH)2, AlOH and Al3, in that
// order.
TEST_F(WaterChemistryAnc, SpeciesOfTheChargeBalance) {
  const double H = 2e-5, pCO2 = 0.004, DOC = 15.0, Kgibb = std::pow(10.0, 8.5);
  double altot = 0, R = 0;
  std::array<double, 3> al{};
  bool ok = false;
  const double ANC = WQ::CALCANC(c.rt, wc, H, pCO2, DOC, true, Kgibb, altot, al, R, ok);
  EXPECT_TRUE(ok);
  const double HCO3 = wc.kco2_1 * wc.k_henry * pCO2 / H;
  const double CO3 = wc.kco2_2 * HCO3 / H;
  const double OH = wc.k_water / H;
  const double Al3 = Kgibb * H * H * H;
  const double AlOH = wc.k_aloh * Al3 / H;
  const double AlOH2 = wc.k_aloh2 * Al3 / (H * H);
  const double Ka = wc.Oliv0 * std::pow(H, 0.9 + 0.039 * std::log10(H));
  const double Rexp = 7e-6 * DOC * Ka / (Ka + H);
  EXPECT_NEAR(al[0], AlOH2, 1e-13 * AlOH2);
  EXPECT_NEAR(al[1], AlOH, 1e-13 * AlOH);
  EXPECT_NEAR(al[2], Al3, 1e-13 * Al3);
  EXPECT_NEAR(altot, AlOH2 + AlOH + Al3, 1e-13 * altot);
  EXPECT_NEAR(R, Rexp, 1e-13 * Rexp);
  const double expected = HCO3 + 2 * CO3 + OH + Rexp - H - AlOH2 - 2 * AlOH - 3 * Al3;
  // ANC is a difference of large terms that can cancel, so the tolerance is scaled by the size of
  // those terms rather than by ANC itself.
  EXPECT_NEAR(ANC, expected, 1e-12 * std::abs(HCO3 + Rexp + H + 3 * Al3));
  EXPECT_EQ(c.text(), "");
}

// With pCO2 and DOC both zero, the carbonate and organic terms vanish. R is overwritten with 0
// even though it came in as 1.
TEST_F(WaterChemistryAnc, WithoutCarbonateAndOrganicAcidOnlyWaterAndAluminiumRemain) {
  const double H = 1e-4, Kgibb = 1e8;
  double altot = 0, R = 1, ANC;
  std::array<double, 3> al{};
  bool ok = false;
  ANC = WQ::CALCANC(c.rt, wc, H, 0.0, 0.0, true, Kgibb, altot, al, R, ok);
  EXPECT_EQ(R, 0.0);
  const double expected = wc.k_water / H - H - al[0] - 2 * al[1] - 3 * al[2];
  EXPECT_NEAR(ANC, expected, 1e-15 * std::abs(expected));
}

TEST_F(WaterChemistryAnc, OrganicAcidConstantAtPH4) {
  // Ka = 10^-0.96 x (1e-4)^(0.9 - 0.156) = 10^-3.936.
  const double Ka = std::pow(10.0, -3.936);
  double altot, R;
  std::array<double, 3> al{};
  bool ok;
  WQ::CALCANC(c.rt, wc, 1e-4, 0.0, 10.0, true, 0.0, altot, al, R, ok);
  // R = 7e-6·DOC·Ka/(Ka+H); DOC 10 gives the factor 7e-5. Kgibb 0 removes aluminium altogether.
  EXPECT_NEAR(R, 7e-5 * Ka / (Ka + 1e-4), 1e-12 * R);
}

// With the solid phase switched off, the call prints " Not implemented", clears ok and leaves
// every output exactly as passed in.
TEST_F(WaterChemistryAnc, WithoutTheSolidPhaseNothingIsComputed) {
  double altot = 7, R = 8;
  std::array<double, 3> al{1, 2, 3};
  bool ok = true;
  WQ::CALCANC(c.rt, wc, 1e-4, 0.004, 10.0, false, 1e8, altot, al, R, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(c.text(), " Not implemented\n");
  EXPECT_EQ(altot, 7);
  EXPECT_EQ(R, 8);
  EXPECT_EQ(al, (std::array<double, 3>{1, 2, 3}));
}

// CALCBCFROMH solves 2·Bc + otherCharge = ANC(H) for Bc. Choosing otherCharge = ANC - 4e-4 must
// give Bc = 2e-4 at every H tried.
TEST_F(WaterChemistryAnc, BaseCationsCloseTheChargeBalance) {
  const double pCO2 = 0.004, DOC = 12.0, Kgibb = 3e8;
  for (double H : {1e-6, 1e-5, 3e-5, 1e-4}) {
    SCOPED_TRACE(H);
    double altot, R;
    std::array<double, 3> al{};
    bool ok;
    const double ANC = WQ::CALCANC(c.rt, wc, H, pCO2, DOC, true, Kgibb, altot, al, R, ok);
    const double otherCharge = ANC - 4e-4;  // leaves 2 Bc = 4e-4
    const double Bc = WQ::CALCBCFROMH(wc, H, otherCharge, Kgibb, pCO2, DOC);
    EXPECT_NEAR(2 * Bc + otherCharge, ANC, 1e-12 * std::abs(otherCharge));
    EXPECT_NEAR(Bc, 2e-4, 1e-9);
  }
}

TEST_F(WaterChemistryAnc, BaseCationFloors) {
  // H at 0 is taken as 1e-15.
  EXPECT_EQ(WQ::CALCBCFROMH(wc, 0.0, -1.0, 1e8, 0.004, 5.0), WQ::CALCBCFROMH(wc, 1e-15, -1.0, 1e8, 0.004, 5.0));
  // A negative H is moved to the same 1e-15 floor as zero.
  EXPECT_EQ(WQ::CALCBCFROMH(wc, -3.0, -1.0, 1e8, 0.004, 5.0), WQ::CALCBCFROMH(wc, 1e-15, -1.0, 1e8, 0.004, 5.0));
  double altot, R;
  std::array<double, 3> al{};
  bool ok;
  const double atFloor = WQ::CALCANC(c.rt, wc, 1e-15, 0.004, 5.0, true, 1e8, altot, al, R, ok);
  // At the floor, Bc = (ANC - otherCharge)/2 = (ANC + 1)/2.
  EXPECT_NEAR(WQ::CALCBCFROMH(wc, 0.0, -1.0, 1e8, 0.004, 5.0), (atFloor + 1.0) / 2, 1e-15 * atFloor);
  // Strong ions carrying more charge than the ANC: the floor 1e-12/2.
  EXPECT_EQ(WQ::CALCBCFROMH(wc, 1e-4, 0.01, 1e8, 0.004, 5.0), 5e-13);
  // A charge balance that is no number is not floored into one: at an H that
  // is none or infinite, or so high that the organic-acid constant overflows
  // (near 1.4e78), the solvers' checks reject the Bc that is none either.
  // Just below that H the balance is a number, and the floor holds it.
  for (double H : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e79})
    EXPECT_TRUE(std::isnan(WQ::CALCBCFROMH(wc, H, -1.0, 1e8, 0.004, 5.0))) << H;
  // At 1e77 the balance is still a finite number but very negative, so the result is clamped to
  // BcFloor.
  EXPECT_EQ(WQ::CALCBCFROMH(wc, 1e77, -1.0, 1e8, 0.004, 5.0), WQ::BcFloor);
  // Minus infinity is floored like any negative H, so Bc stays a positive number for both signs of
  // otherCharge.
  for (double otherCharge : {-1.0, 0.01})
    EXPECT_GT(WQ::CALCBCFROMH(wc, -std::numeric_limits<double>::infinity(), otherCharge, 1e8, 0.004, 5.0), 0.0);
}

// LOCALCALCALTOT rebuilds total aluminium from Al3 alone. It must match the total that CALCANC
// gives at the same H.
TEST_F(WaterChemistryAnc, TotalAluminiumOfAGivenAl3) {
  const double H = 5e-5, Kgibb = 2e8;
  double altot, R;
  std::array<double, 3> al{};
  bool ok = false;
  WQ::CALCANC(c.rt, wc, H, 0.004, 0.0, true, Kgibb, altot, al, R, ok);
  bool ok2 = false;
  EXPECT_NEAR(WATERCHEMISTRY::LOCALCALCALTOT(wc, al[2], H, ok2), altot, 1e-13 * altot);
  EXPECT_TRUE(ok2);
}

// ---------------------------------------------------------------------------
// H+ from ANC.

struct HCase {
  const char* name;
  // A Hguess of zero or below counts as no guess; the solver then starts from 1e-5.
  double ANC, pCO2, DOC, Kgibb, Hguess;
};

// The cases cover both signs of ANC and carbonate only, organic acid and aluminium. Guesses are
// near, far below, far above, absent or negative.
const HCase hCases[] = {
    {"carbonate, alkaline, no guess", 2e-4, 0.004, 0.0, 0.0, 0.0},
    {"carbonate, acid, guess near", -1e-4, 0.004, 0.0, 0.0, 9e-5},
    {"carbonate at air pCO2, strongly alkaline", 1e-2, 0.0004, 0.0, 0.0, 0.0},
    {"organic acid", 5e-5, 0.004, 20.0, 0.0, 1e-5},
    {"organic acid and aluminium", -2e-4, 0.004, 10.0, std::pow(10.0, 8.1), 3e-5},
    {"aluminium, guess far below", -5e-4, 0.01, 5.0, 1e9, 1e-8},
    {"aluminium, guess far above", 3e-4, 0.01, 5.0, 1e9, 1e-3},
    {"negative guess", 1e-4, 0.004, 8.0, 1e8, -1.0},
};

class WaterChemistryHFromAnc : public ::testing::Test {
 protected:
  // 8 is read as Celsius, i.e. 281.2 K.
  void SetUp() override { WQ::INITWATERCHEMISTRY(wc, 8.0); }

  // Evaluates ANC at H with the solid phase on and throws the species away. The solver tests use
  // it as their reference.
  double ancAt(const HCase& h, double H) {
    double altot, R;
    std::array<double, 3> al{};
    bool ok;
    return WQ::CALCANC(c.rt, wc, H, h.pCO2, h.DOC, true, h.Kgibb, altot, al, R, ok);
  }

  ScriptedConsole c;
  WaterChemistryState wc;
};

TEST_F(WaterChemistryHFromAnc, ReturnedHSatisfiesTheAncEquation) {
  for (const HCase& h : hCases) {
    SCOPED_TRACE(h.name);
    // The outputs are preset to -1 so that any output the solver fails to overwrite shows up.
    double altot = -1, R = -1;
    std::array<double, 3> al{-1, -1, -1};
    bool ok = false;
    const double H = WQ::CALCHFROMANC(c.rt, wc, h.ANC, h.pCO2, h.DOC, true, h.Kgibb, altot, al, R, h.Hguess, ok);
    ASSERT_TRUE(ok);
    ASSERT_GT(H, 0.0);
    // The root lies within a relative 1e-7 of H: the ANC equation changes sign there.
    EXPECT_GE(ancAt(h, H * (1 - 1e-7)), h.ANC);
    EXPECT_LE(ancAt(h, H * (1 + 1e-7)), h.ANC);
    // The species written are those of H.
    double altot2, R2;
    std::array<double, 3> al2{};
    bool ok2;
    WQ::CALCANC(c.rt, wc, H, h.pCO2, h.DOC, true, h.Kgibb, altot2, al2, R2, ok2);
    // The 1e-300 term lets species that are exactly zero, such as aluminium when Kgibb is 0,
    // compare equal.
    EXPECT_NEAR(R, R2, 1e-13 * R2 + 1e-300);
    EXPECT_NEAR(altot, altot2, 1e-13 * altot2 + 1e-300);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(al[k], al2[k], 1e-13 * al2[k] + 1e-300);
  }
  EXPECT_EQ(c.text(), "");
}

// The guess and Hfactor[0] only set where the search starts. Over six decades of guess and three
// factors, the root must agree with the unguided one to a relative 2e-8.
TEST_F(WaterChemistryHFromAnc, SolutionDoesNotDependOnTheGuessOrTheBracketFactor) {
  const HCase& h = hCases[4];
  double altot, R;
  std::array<double, 3> al{};
  bool ok;
  const double H0 = WQ::CALCHFROMANC(c.rt, wc, h.ANC, h.pCO2, h.DOC, true, h.Kgibb, altot, al, R, 0.0, ok);
  for (double factor : {0.9999, 0.9, 0.5}) {
    for (double guess : {0.0, 1e-7, 1e-5, 1e-3, 1e-1}) {
      SCOPED_TRACE(std::to_string(factor) + " " + std::to_string(guess));
      wc.Hfactor[0] = factor;
      const double H = WQ::CALCHFROMANC(c.rt, wc, h.ANC, h.pCO2, h.DOC, true, h.Kgibb, altot, al, R, guess, ok);
      EXPECT_TRUE(ok);
      EXPECT_NEAR(H, H0, 2e-8 * H0);
    }
  }
}

// Hfactor[0] is a running average, weight 25 to 1, of the squared ratio of the
// new to the reference H+ (the guess, or 1e-5 without one), diminished by
// 1 - 10 eps; calls with at most 4 evaluations leave it alone.
TEST_F(WaterChemistryHFromAnc, BracketFactorLearnsFromEachSolution) {
  // Counts the cases that took more than 4 evaluations; at least four cases must adapt the factor.
  int adapted = 0;
  for (const HCase& h : hCases) {
    SCOPED_TRACE(h.name);
    const double before = wc.Hfactor[0];
    const auto counts = wc.HIterationCounts;
    double altot, R;
    std::array<double, 3> al{};
    bool ok;
    const double H = WQ::CALCHFROMANC(c.rt, wc, h.ANC, h.pCO2, h.DOC, true, h.Kgibb, altot, al, R, h.Hguess, ok);
    // The evaluation count of this call, read from the single histogram bin it raised.
    const int t = newCount(counts, wc.HIterationCounts);
    ASSERT_GE(t, 2);
    EXPECT_EQ(histogramTotal(wc.HIterationCounts), histogramTotal(counts) + 1);
    if (t <= 4) {
      EXPECT_EQ(wc.Hfactor[0], before);
    } else {
      ++adapted;
      const double ref = h.Hguess > 0 ? h.Hguess : 1e-5;
      const double m = std::min(H / ref, ref / H);
      // With eps 5e-9, 1 - 10·eps is 1 - 5e-8. For example, starting from 0.9999 with m = 1, the
      // new factor is (24.9975 + 0.99999995)/26.
      EXPECT_NEAR(wc.Hfactor[0], (25 * before + m * m * (1 - 5e-8)) / 26, 1e-15);
    }
    EXPECT_EQ(wc.Hfactor[1], 1.2);
  }
  EXPECT_GT(adapted, 3);
}

// The ANC is made from Hguess itself, so the root is the guess and the ratio m is 1.
TEST_F(WaterChemistryHFromAnc, SolutionAtTheGuessMovesTheFactorTowardsOne) {
  const double Hguess = 2e-5;
  wc.Hfactor[0] = 0.5;  // a wide bracket: the search needs more than 4 evaluations
  const double ANC = ancAt(hCases[3], Hguess);
  double altot, R;
  std::array<double, 3> al{};
  bool ok;
  const double H = WQ::CALCHFROMANC(c.rt, wc, ANC, hCases[3].pCO2, hCases[3].DOC, true, 0.0, altot, al, R, Hguess, ok);
  EXPECT_NEAR(H, Hguess, 1e-8 * Hguess);
  const double m = std::min(H / Hguess, Hguess / H);
  EXPECT_NEAR(wc.Hfactor[0], (25 * 0.5 + m * m * (1 - 5e-8)) / 26, 1e-15);
  // With m = 1 the factor goes from 0.5 to (12.5 + 1 - 5e-8)/26 ≈ 0.5192, one step towards 1.
  EXPECT_NEAR(wc.Hfactor[0], (12.5 + (1 - 5e-8)) / 26, 1e-9);
}

// A NaN ANC never changes sign across any bracket. The call returns FailedH (-99), clears ok and
// leaves the outputs, Hfactor[0] and the histogram untouched.
TEST_F(WaterChemistryHFromAnc, FailureIsReportedAndLeavesEverythingAsItWas) {
  wc.Hfactor[0] = 0.8;
  const auto counts = wc.HIterationCounts;
  double altot = 11, R = 12;
  std::array<double, 3> al{13, 14, 15};
  bool ok = true;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double H = WQ::CALCHFROMANC(c.rt, wc, nan, 0.004, 5.0, true, 1e8, altot, al, R, 1e-4, ok);
  EXPECT_EQ(H, WQ::FailedH);
  EXPECT_EQ(H, -99.0);
  EXPECT_FALSE(ok);
  EXPECT_EQ(altot, 11);
  EXPECT_EQ(R, 12);
  EXPECT_EQ(al, (std::array<double, 3>{13, 14, 15}));
  EXPECT_EQ(wc.Hfactor[0], 0.8);
  EXPECT_EQ(wc.HIterationCounts, counts);
  // The pH at both ends of the starting bracket 0.8 x 1e-4 .. 1e-4 / 0.8.
  const std::string expected = FIO::freeText({"failed H iteration", static_cast<float>(-std::log10(0.8 * 1e-4)),
                                              static_cast<float>(-std::log10(1e-4 / 0.8))});
  EXPECT_EQ(c.text(), expected + "\n");
}

// Without a guess, the reported bracket is 5e-6 to 2e-5, a factor of 2 either side of 1e-5, even
// though the fixture's Hfactor[0] is 0.9999.
TEST_F(WaterChemistryHFromAnc, StartingBracketWithoutGuess) {
  bool ok = true;
  double altot, R;
  std::array<double, 3> al{};
  WQ::CALCHFROMANC(c.rt, wc, std::numeric_limits<double>::quiet_NaN(), 0.004, 5.0, true, 1e8, altot, al, R, 0.0, ok);
  EXPECT_EQ(c.text(), FIO::freeText({"failed H iteration", static_cast<float>(-std::log10(5e-6)),
                                     static_cast<float>(-std::log10(2e-5))}) +
                          "\n");
}

TEST_F(WaterChemistryHFromAnc, FarRootIsReachedWithWarningsAfter200Evaluations) {
  // Water only: ANC(x) = k_water/x - x, so an ANC of 1e12 puts the root near
  // 1e-27, more than 200 bracket steps below the start.
  double altot, R;
  std::array<double, 3> al{};
  bool ok = false;
  const double H = WQ::CALCHFROMANC(c.rt, wc, 1e12, 0.0, 0.0, true, 0.0, altot, al, R, 0.0, ok);
  EXPECT_TRUE(ok);
  EXPECT_NEAR(H, wc.k_water / 1e12, 1e-7 * H);
  // Warnings begin only after 200 evaluations. Having fewer than MaxHBracketEvaluations - 200 of
  // them shows the root was bracketed before the bound.
  const int warnings = countOf(c.text(), " iteration problems H iteration\n");
  EXPECT_GT(warnings, 0);
  EXPECT_LT(warnings, WQ::MaxHBracketEvaluations - 200);
  EXPECT_EQ(countOf(c.text(), "failed H iteration"), 0);
  EXPECT_EQ(wc.HIterationCounts[WQ::HistogramLength - 1], 1);  // 200 evaluations or more
  // A near root: no warnings.
  ScriptedConsole near;
  // The root lies near 1e-4 and the guess is 1e-6, a hundredfold away, yet it is reached well
  // within 200 evaluations.
  WQ::CALCHFROMANC(near.rt, wc, 1e-4, 0.004, 0.0, true, 0.0, altot, al, R, 1e-6, ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(near.text(), "");
}

TEST_F(WaterChemistryHFromAnc, BracketSearchIsBounded) {
  // A bracket factor just below the step factor 1.2 moves the bracket by
  // only 1.2/1.19 per step: the root 1000 times below the guess lies out of
  // reach of the bounded search.
  wc.Hfactor[0] = 1.19;
  double altot = 1, R = 2;
  std::array<double, 3> al{};
  bool ok = true;
  // ANC = k_water/1e-8 puts the root near 1e-8, a thousand times below the guess of 1e-5.
  const double H = WQ::CALCHFROMANC(c.rt, wc, wc.k_water / 1e-8, 0.0, 0.0, true, 0.0, altot, al, R, 1e-5, ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(H, WQ::FailedH);
  // One warning is printed per evaluation past 200, so this count shows the search stopped exactly
  // at MaxHBracketEvaluations.
  EXPECT_EQ(countOf(c.text(), " iteration problems H iteration\n"), WQ::MaxHBracketEvaluations - 200);
  EXPECT_EQ(countOf(c.text(), " failed H iteration"), 1);
  EXPECT_EQ(altot, 1);
  EXPECT_EQ(R, 2);
  // Failure leaves the learned factor alone, just as in the NaN case.
  EXPECT_EQ(wc.Hfactor[0], 1.19);
}

// With the solid phase off, the call prints its message and then ends the run with
// FIO::ProgramEnd. The console is scripted with one empty line of input.
TEST_F(WaterChemistryHFromAnc, WithoutTheSolidPhaseTheRunEnds) {
  ScriptedConsole stopped("\n");
  double altot, R;
  std::array<double, 3> al{};
  bool ok;
  EXPECT_THROW(WQ::CALCHFROMANC(stopped.rt, wc, 1e-4, 0.004, 5.0, false, 1e8, altot, al, R, 1e-5, ok),
               FIO::ProgramEnd);
  EXPECT_EQ(stopped.text().rfind(" calcHfromANC called with use_solid_phase as false\n not implemented\n", 0), 0u);
}

// ---------------------------------------------------------------------------
// Surface H+ solvers.

TEST_F(WaterChemistryHFromAnc, SurfaceHSolversSatisfyTheGaponEquation) {
  // The Gapon relation tested is H = cG·√Bc, with cG = √kG·(1 - EBc)/EBc.
  const double EBc = 0.4, kG = 2e-4, pCO2 = 0.004, DOC = 8.0, Kgibb = 1e8;
  const double H0 = 3e-5;
  double altot, R;
  std::array<double, 3> al{};
  bool ok;
  const double ANC0 = ancAt({"", 0, pCO2, DOC, Kgibb, 0}, H0);
  const double Bc0 = 1e-4;
  const double cG = std::sqrt(kG) * (1 - EBc) / EBc;
  // Bc shifts by half the change in ANC from H0, keeping 2·Bc - ANC at its value for H0 and Bc0.
  auto bcOf = [&](double H) { return Bc0 - (ANC0 - ancAt({"", 0, pCO2, DOC, Kgibb, 0}, H)) / 2; };

  // CALCSURFACEH is given the starting bracket H0 to 2·H0.
  const double H = WQ::CALCSURFACEH(c.rt, wc, H0, 2 * H0, EBc, Bc0, ANC0, kG, pCO2, DOC, true, Kgibb, altot, al, R, ok);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(H, cG * std::sqrt(bcOf(H)), 1e-7 * H);
  // Each surface solve adds one entry to its own histogram, separate from the H histogram.
  EXPECT_EQ(histogramTotal(wc.SurfaceHIterationCounts), 1);

  double Bc = Bc0;
  // NEWCALCSURFACEH writes the new Bc back through its first argument.
  const double H2 = WQ::NEWCALCSURFACEH(c.rt, wc, Bc, EBc, ANC0, Bc0, kG, pCO2, DOC, true, Kgibb, altot, al, R, ok);
  ASSERT_TRUE(ok);
  EXPECT_NEAR(H2, H, 1e-6 * H);
  // H2 matches the Gapon relation with the returned Bc to a relative 1e-12. Bc matches the charge
  // balance only to 1e-6, the looser of the two conditions.
  EXPECT_NEAR(H2, cG * std::sqrt(Bc), 1e-12 * H2);
  EXPECT_NEAR(Bc, bcOf(H2), 1e-6 * Bc);
  EXPECT_EQ(histogramTotal(wc.SurfaceHIterationCounts), 2);
  EXPECT_EQ(c.text(), "");
}

// ---------------------------------------------------------------------------
// Routines that no model routine calls.

TEST_F(WaterChemistryHFromAnc, ParameterListingSetsTheConstantsFor298K) {
  // eps is spoiled first to show that the listing re-runs the set-up.
  wc.eps = 1e-3;
  // PRINTWCPARAMETERS sets the state up at 298 K and then lists the constants, the bracket factors
  // and the aluminium species count.
  WQ::PRINTWCPARAMETERS(c.rt, wc);
  WaterChemistryState at298;
  WQ::INITWATERCHEMISTRY(at298, 298.0);
  EXPECT_EQ(wc.k_henry, at298.k_henry);
  EXPECT_EQ(wc.eps, 5e-9);
  const std::string text = c.text();
  EXPECT_EQ(text.rfind(" ANC package:\n", 0), 0u);
  EXPECT_NE(text.find(FIO::freeText({"   Eq konstants at ", 298.0, " K"}) + "\n"), std::string::npos);
  EXPECT_NE(text.find(FIO::freeText({"   k_henry", at298.k_henry}) + "\n"), std::string::npos);
  EXPECT_NE(text.find(FIO::freeText({"   Initial H guess factors", 0.9999, 1.2}) + "\n"), std::string::npos);
  EXPECT_NE(text.find(FIO::freeText({"   Al species considered", 3}) + "\n"), std::string::npos);
  // The listing ends with a line holding a single blank.
  EXPECT_EQ(text.substr(text.size() - 2), " \n");
}

class WaterChemistryDiagnostics : public testsupport::TempDirTest {};

TEST_F(WaterChemistryDiagnostics, HistogramsAreWrittenAndCleared) {
  std::string file;
  {
    ScriptedConsole c;
    WaterChemistryState wc;
    WQ::INITWATERCHEMISTRY(wc, 8.0);
    wc.HIterationCounts[4] = 2;         // two calls of 5 evaluations
    wc.HIterationCounts[9] = 1;         // one of 10
    wc.SurfaceHIterationCounts[9] = 4;  // four surface calls of 10
    WQ::DIAGNOSTICWC(c.rt, wc);
    // The first call opens the "diagnosticWC" file, stores its unit and empties both histograms.
    EXPECT_GE(wc.DiagnosticUnit, 0);
    EXPECT_EQ(histogramTotal(wc.HIterationCounts) + histogramTotal(wc.SurfaceHIterationCounts), 0);
    WQ::DIAGNOSTICWC(c.rt, wc);  // the same file, without a second heading
  }
  file = testsupport::readFile("diagnosticWC");
  EXPECT_EQ(countOf(file, " Diagnostics about waterchemistry\n"), 1);
  EXPECT_EQ(file.rfind(" Diagnostics about waterchemistry\n", 0), 0u);
  // Each row gives an evaluation count, the calcHfromANC calls and the CalcSurfaceH calls with
  // that count.
  EXPECT_NE(file.find(FIO::freeText({5, 2, 0}) + "\n"), std::string::npos);
  EXPECT_NE(file.find(FIO::freeText({10, 1, 4}) + "\n"), std::string::npos);
  // The totals are 3 calls against 4. The iterations are 2·5 + 10 = 20 against 4·10 = 40. The
  // averages are 20/3 and 10.
  EXPECT_NE(file.find(FIO::freeText({"calls:     ", 3L, 4L}) + "\n"), std::string::npos);
  EXPECT_NE(file.find(FIO::freeText({"iterations:", 20L, 40L}) + "\n"), std::string::npos);
  EXPECT_NE(file.find(FIO::freeText({"average:   ", 20.0f / 3.0f, 10.0f}) + "\n"), std::string::npos);
  // The column heading is written on each call, so two calls give it twice, while the title
  // appears once.
  EXPECT_EQ(countOf(file, " number of iterations, calcHfromANC, CalcSurfaceH\n"), 2);
}

}  // namespace
