// Tests of the mineral weathering: finding and reading the mineral data table
// (site folder before working directory, when it is read again, the matching
// of names, the failures), the rate constants at a temperature, and the
// weathering of a layer from the four reactions with their brakes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "LOCALWEATHERING.h"
#include "SINGLE.h"
#include "TestSupport.h"
#include "ValueStop.h"
#include "WEATH.h"

namespace {

using testsupport::ScriptedConsole;
using testsupport::writeFile;

constexpr double SecondsPerYear = 31536000.0;

/// One record of a mineral data table.
struct Record {
  std::string word;  ///< the name word as the file spells it
  std::array<double, 4> pk{14.0, 16.0, 17.0, 15.0};
  std::array<double, 4> ea{3000.0, 1500.0, 1000.0, 800.0};
  std::array<double, 9> coef{0.5, 0.4, 0.15, 0.2, 0.15, 0.6, 4e-6, 5e-6, 5e-5};
  std::array<double, 7> stoich{0.25, 0.0, 0.0, 0.75, 1.25, 2.75, 0.0};
};

template <std::size_t N>
std::string line(const std::array<double, N>& v) {
  std::ostringstream s;
  s.precision(17);
  for (double x : v) s << x << ' ';
  return s.str() + "\n";
}

std::string table(const std::vector<Record>& records, const std::string& format = "2.0") {
  std::string t = format + "\n2\nfirst comment line\nsecond comment, with 2 values\n";
  for (const Record& r : records)
    t += r.word + " free text after the word\n" + line(r.pk) + line(r.ea) + line(r.coef) + line(r.stoich);
  return t;
}

Record rec(const std::string& word, double pk1 = 14.0) {
  Record r;
  r.word = word;
  r.pk[0] = pk1;
  return r;
}

double rateAt(double pk, double ea, double TK) { return SecondsPerYear * std::pow(10.0, -(pk + ea * (1.0 / TK - 0.00356))); }

void init(ScriptedConsole& c, WEATH::State& s, double temperature, const std::vector<std::string>& names,
          const std::string& path = {}, bool print = false) {
  WEATH::INITWEATH(c.rt, s, temperature, SecondsPerYear, static_cast<int>(names.size()), print, names, path);
}

class MineralTable : public testsupport::TempDirTest {};

TEST_F(MineralTable, RateConstantsFollowTheTemperature) {
  Record kaolinite = rec("Kaolinite:");
  kaolinite.stoich = {0, 0, 0, 0, 2.0, 2.0, 0};  // no base cations: the Al number stands in
  writeFile("mineraldata_140514.txt", table({rec("Albite:", 14.5), kaolinite}));
  ScriptedConsole c;
  WEATH::State s;
  struct Case {
    double temperature, TK;
  } cases[] = {{10.0, 10.0 + 273.2}, {-5.0, -5.0 + 273.2}, {290.0, 290.0}, {1.0 / 0.00356, 1.0 / 0.00356}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.temperature);
    init(c, s, k.temperature, {"Albite", "Kaolinite"});
    EXPECT_EQ(s.LastRateTemperature, k.TK);
    for (int r = 0; r < 4; ++r) EXPECT_DOUBLE_EQ(s.MineralRateK[0][r], rateAt(s.MineralPk[0][r], s.MineralEa[0][r], k.TK));
  }
  // At the reference temperature (the last case) the constants are the time unit times 10^-pk.
  EXPECT_DOUBLE_EQ(s.MineralRateK[0][0], SecondsPerYear * std::pow(10.0, -14.5));
  EXPECT_DOUBLE_EQ(s.MineralBcEq[0], 2 * 0.25 + 0.75);
  EXPECT_EQ(s.MineralBcEq[1], 2.0);
  EXPECT_EQ(s.MineralNames[0], "Albite:");
}

// The chemistry step's calls hand over neither names nor path: with the same
// number of minerals they never touch the file, and they recompute the rate
// constants only for a new temperature.
TEST_F(MineralTable, CallsWithoutNamesOnlyFollowTheTemperature) {
  writeFile("mineraldata_140514.txt", table({rec("Biotite:"), rec("Apatite:")}));
  ScriptedConsole c;
  WEATH::State s;
  init(c, s, 8.0, {"Biotite", "Apatite"});
  std::filesystem::remove("mineraldata_140514.txt");
  const std::string before = c.text();
  s.MineralRateK[1][2] = -1.0;  // a mark: survives when nothing is recomputed
  WEATH::INITWEATH(c.rt, s, 8.0, SecondsPerYear, 2, false);
  EXPECT_EQ(s.MineralRateK[1][2], -1.0);
  WEATH::INITWEATH(c.rt, s, 12.0, SecondsPerYear, 2, false);
  EXPECT_DOUBLE_EQ(s.MineralRateK[1][2], rateAt(17.0, 1000.0, 12.0 + 273.2));
  EXPECT_EQ(c.text(), before);  // no file opened, nothing written
}

TEST_F(MineralTable, SiteFolderTableTakesPrecedenceAndIsReadOnEveryCall) {
  writeFile("mineraldata_140514.txt", table({rec("Biotite:", 13.0)}));
  writeFile("data/sites/Here/mineraldata_140514.txt", table({rec("Biotite:", 15.0)}));
  ScriptedConsole c;
  WEATH::State s;
  init(c, s, 8.0, {"Biotite"}, "data\\sites\\Here\\");
  EXPECT_EQ(s.MineralDataSource, "local");
  EXPECT_EQ(s.MineralPk[0][0], 15.0);
  writeFile("data/sites/Here/mineraldata_140514.txt", table({rec("Biotite:", 15.5)}));
  init(c, s, 8.0, {"Biotite"}, "data\\sites\\Here\\");
  EXPECT_EQ(s.MineralPk[0][0], 15.5);
  // A folder without the table: the working directory's.
  init(c, s, 8.0, {"Biotite"}, "data\\sites\\Elsewhere\\");
  EXPECT_EQ(s.MineralDataSource, "global");
  EXPECT_EQ(s.MineralPk[0][0], 13.0);
  EXPECT_NE(c.text().find("data\\sites\\Here\\mineraldata_140514.txt"), std::string::npos);
}

TEST(MineralNames, AFileWordMatchesTheNameFollowedByOneCharacter) {
  struct Case {
    const char* name;
    const char* word;
    bool matches;
  } cases[] = {
      {"Biotite", "Biotite:", true},   {"biotite", "BIOTITE_", true},   {"K-feldspar", "K-feldspar1", true},
      {"Biotite", "Biotite", false},   {"Biotite", "Biotite::", false}, {"Biotite", "Biotit", false},
      {"Bio", "Biotite", false},       {"Biotite ", "Biotite:", true},  {"Hornblende", "Biotite:", false},
  };
  for (const Case& k : cases)
    EXPECT_EQ(LOCALWEATHERING::MATCHES(k.name, k.word), k.matches) << k.name << " / " << k.word;
}

// The forward search stores each record under the requested name it matches,
// whatever the order of the request; other records are passed over.
TEST_F(MineralTable, RequestedNamesInAnyOrder) {
  writeFile("mineraldata_140514.txt",
            table({rec("K-feldspar:", 14.1), rec("Albite:", 14.2), rec("Hornblende:", 14.3), rec("Biotite:", 14.4)}));
  ScriptedConsole c;
  WEATH::State s;
  init(c, s, 8.0, {"biotite", "K-FELDSPAR", "Hornblende"}, {}, true);
  EXPECT_EQ(s.MineralPk[0][0], 14.4);
  EXPECT_EQ(s.MineralPk[1][0], 14.1);
  EXPECT_EQ(s.MineralPk[2][0], 14.3);
  EXPECT_EQ(s.MineralNames[0], "Biotite:");
  EXPECT_NE(c.text().find(" Order of minerals:\n K-feldspar:\n Mineral"), std::string::npos) << c.text();
  EXPECT_NE(c.text().find(" Albite:\n Hornblende:\n"), std::string::npos) << c.text();
  std::vector<std::string> names;
  WEATH::RETRIEVEMINERALNAMES(c.rt, s, 3, names);
  EXPECT_EQ(names, (std::vector<std::string>{"Biotite:", "K-feldspar:", "Hornblende:"}));
}

TEST_F(MineralTable, FaultsOfTheTableEndTheRun) {
  Record noLimit = rec("Biotite:");
  noLimit.coef[8] = 0.0;  // the Bc brake would divide by zero
  Record noRelease = rec("Biotite:");
  noRelease.stoich = {0, 0, 0, 0, 0, 1.0, 0};
  struct Case {
    const char* what;
    std::string file;
    std::vector<std::string> names;
    std::string message;
  } cases[] = {
      {"format", table({rec("Biotite:")}, "1.0"), {"Biotite"},
       " the file mineraldata has an unknown data format (not 2.0)\npress .lt.command.gt.q to exit\n"},
      {"missing", table({rec("Biotite:")}), {"Biotite", "Apatite"},
       " Failed to find all specified minerals in the mineraldata file\n"
       " Is it possible that you misspelled a mineral name?\n"},
      {"missing, named with the table", table({rec("Biotite:"), rec("Amphibole")}), {"Apatite", "Biotite", "Amphibole"},
       " Is it possible that you misspelled a mineral name?\n"
       " Not found in the file mineraldata_140514.txt: Apatite, Amphibole\n"},  // "Amphibole" lacks its character
      {"twice", table({rec("Biotite:"), rec("Biotite_")}), {"Biotite", "Apatite"},
       " Error in reading file mineraldata, possible mismatch between \n mineral names in mineraldata and input\n"},
      {"zero limit", table({noLimit}), {"Biotite"}, "has a non-positive limit (coefficients 7, 8 or 9) on line"},
      {"no release", table({noRelease}), {"Biotite"}, "releases neither Ca, Mg, K, Na nor Al"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    writeFile("mineraldata_140514.txt", k.file);
    ScriptedConsole c;
    WEATH::State s;
    EXPECT_THROW(init(c, s, 8.0, k.names), FIO::ProgramEnd);
    EXPECT_NE(c.text().find(k.message), std::string::npos) << c.text();
    EXPECT_NE(c.text().find("Press return to quit"), std::string::npos);
  }
}

// A value of each kind that no mineral has, as a new user slips: the rate
// constant for its -log10, an activation energy in J/mol, an order in
// percent, a limit in umol/l, a negative amount, a gap between two commas.
// The stop names the table, the line, the mineral and the value as written.
TEST_F(MineralTable, ValuesBeyondTheirBoundsStopAtTheirLine) {
  const std::string head = "2.0\n2\nfirst comment\nsecond comment\nBiotite: K(Mg,Fe)3AlSi3O10(OH)2\n";
  const std::string pk = "14.8 16.7 16.5 14.8\n", ea = "2700 1400 1100 900\n",
                    coef = "0.6 0.3 0.15 0.3 0.15 0.5 4.0e-6 5.0e-6 5.0e-5\n", stoich = "0.0 1.5 0.9 0.05 1.0 3.0 0.0\n";
  const testsupport::ValueStop cases[] = {
      {"2.0\n-1\nBiotite: text\n" + pk + ea + coef + stoich, 2, "the number of comment lines is -1",
       "a number of lines is not below 0"},
      {head + "14.8 1e-17 16.5 14.8\n" + ea + coef + stoich, 6, "the pk of the water reaction of Biotite is 1e-17",
       "a pk is not below 1 (the -log10, not the constant: 1e-14 is 14)"},
      {head + "-14.8 16.7 16.5 14.8\n" + ea + coef + stoich, 6, "the pk of the H+ reaction of Biotite is -14.8",
       "a pk is not below 1"},
      {head + pk + "2700 1400 1100 52000\n" + coef + stoich, 7,
       "the temperature coefficient of the organic-acid reaction of Biotite is 52000",
       "a temperature coefficient lies from 0 to 20000 K (J/mol? 60 kJ/mol is 3134 K)"},
      {head + pk + ea + "60 0.3 0.15 0.3 0.15 0.5 4.0e-6 5.0e-6 5.0e-5\n" + stoich, 8, "the H+ order of Biotite is 60",
       "a reaction order or brake exponent lies from 0 to 5 (30 % is 0.30)"},
      {head + pk + ea + "0.6 0.3 0.15 0.3 0.15 0.5 4 5.0e-6 5.0e-5\n" + stoich, 8, "the Al3+ limit of Biotite is 4",
       "a limit lies from 0 to 1 mol/l (umol/l? 4 umol/l is 4e-6)"},
      {head + pk + ea + "0.6 0.3 0.15 0.3 0.15 0.5 4.0e-6 -5.0e-6 5.0e-5\n" + stoich, 8,
       "the organic-anion half saturation of Biotite is -5.0e-6", "a half saturation lies from 0 to 1 eq/l"},
      {head + pk + ea + coef + "0.0 1.5 0.9 0.05 -1.0 3.0 0.0\n", 9, "the Al stoichiometry of Biotite is -1.0",
       "a stoichiometric number is not below 0 mol/mol"},
      {head + pk + ea + coef + "0.0,1.5,,0.05,1.0,3.0,0.0\n", 9, "1.5,,0.05", "an empty value between two commas"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.value);
    writeFile("mineraldata_140514.txt", k.text);
    ScriptedConsole c;
    WEATH::State s;
    EXPECT_EQ(testsupport::status([&] { init(c, s, 8.0, {"Biotite"}); }), FIO::EXIT_FATAL);
    testsupport::expectValueStop(c.text(), "mineraldata_140514.txt", k);
  }
}

// The edges of the bounds read: the fastest pk, no temperature effect and
// the largest one, orders of 0 and 5, limits of 1, and records that the site
// does not ask for, whose values are passed over unread.
TEST_F(MineralTable, ValuesAtTheirBoundsRead) {
  Record edges = rec("Biotite:", 1.0);
  edges.ea = {0.0, 20000.0, 0.0, 20000.0};
  edges.coef = {0.0, 5.0, 0.0, 5.0, 0.0, 5.0, 1.0, 1.0, 1.0};
  Record unread = rec("Apatite:", -14.0);  // passed over before its values are read
  unread.stoich = {-1, -1, -1, -1, -1, -1, -1};
  writeFile("mineraldata_140514.txt", table({unread, edges}));
  ScriptedConsole c;
  WEATH::State s;
  EXPECT_EQ(testsupport::status([&] { init(c, s, 8.0, {"Biotite"}); }), 0) << c.text();
  EXPECT_EQ(s.MineralPk[0][0], 1.0);
}

// A site without minerals opens the table all the same (and reads no
// record of it); without the table the run stops.
TEST_F(MineralTable, ASiteWithoutMineralsStillOpensTheTable) {
  {
    ScriptedConsole c;
    WEATH::State s;
    EXPECT_THROW(init(c, s, 8.0, {}, "data\\sites\\Here\\"), FIO::ProgramEnd);
    EXPECT_NE(c.text().find(" Can not open file mineraldata_140514.txt"), std::string::npos) << c.text();
  }
  writeFile("mineraldata_140514.txt", table({rec("Biotite:")}));
  ScriptedConsole c;
  WEATH::State s;
  init(c, s, 8.0, {}, "data\\sites\\Here\\");
  EXPECT_EQ(s.LoadedMineralCount, 0);
  EXPECT_EQ(s.MineralDataSource, "global");
  EXPECT_NE(c.text().find("=mineraldata_140514.txt"), std::string::npos) << c.text();
  EXPECT_EQ(c.text().find("Biotite"), std::string::npos);
  // The chemistry step's calls without path open nothing.
  const std::string before = c.text();
  WEATH::INITWEATH(c.rt, s, 9.0, SecondsPerYear, 0, false);
  EXPECT_EQ(c.text(), before);
}

TEST_F(MineralTable, TheDemoTableHoldsTheDemoMinerals) {
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
  ScriptedConsole c;
  WEATH::State s;
  init(c, s, 8.0, {"K-feldspar", "Plagioclase", "Hornblende", "Biotite"}, "data\\sites\\Skogaby\\");
  EXPECT_EQ(s.MineralDataSource, "local");
  for (std::size_t j = 0; j < 4; ++j) {
    EXPECT_GT(s.MineralBcEq[j], 0.5) << j;
    EXPECT_GT(s.MineralStoich[j][WEATH::Si], 0.0) << j;
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(s.MineralPk[j][r] > 10.0 && s.MineralPk[j][r] < 20.0);
  }
}

// ---------------------------------------------------------------------------
// Weathering of a layer.

/// A table of two minerals with rate constants set directly.
WEATH::State twoMinerals() {
  WEATH::State s;
  s.LoadedMineralCount = 2;
  s.MineralNames = {"Plagioclase:", "Biotite:"};
  s.MineralRateK = {{1e-6, 2e-9, 3e-8, 4e-7}, {5e-7, 1e-9, 2e-8, 3e-7}};
  s.MineralCoef = {{0.5, 0.4, 0.15, 0.2, 0.1, 0.6, 4e-6, 5e-6, 5e-5}, {0.6, 0.3, 0.2, 0.3, 0.25, 0.5, 2e-6, 1e-5, 1e-4}};
  s.MineralStoich = {{0.25, 0.0, 0.02, 0.73, 1.25, 2.75, 0.0}, {0.0, 1.5, 0.9, 0.05, 1.0, 3.0, 0.1}};
  s.MineralBcEq = {2 * 0.25 + 0.02 + 0.73, 2 * 1.5 + 0.9 + 0.05};
  s.MineralPk.assign(2, {});
  s.MineralEa.assign(2, {});
  return s;
}

struct Solution {
  double pCO2 = 0.004, Bc = 1e-4, H = 3e-5, R = 2e-5;
  std::array<double, 3> al{1e-6, 3e-6, 2e-5};
};

/// The rate law written out for mineral j.
double rateLaw(const WEATH::State& s, std::size_t j, const Solution& w) {
  const auto& c = s.MineralCoef[j];
  const auto& k = s.MineralRateK[j];
  const double fBc = 1 + w.Bc / c[8], fAl = 1 + w.al[2] / c[6];
  return k[0] * std::pow(w.H, c[0]) / (std::pow(fAl, c[1]) * std::pow(fBc, c[2])) +
         k[1] / (std::pow(fAl, c[3]) * std::pow(fBc, c[4])) + k[2] * std::pow(w.pCO2, c[5]) +
         k[3] * 0.7 * std::sqrt(w.R) / (1 + std::sqrt(w.R / c[7]));
}

struct Weathering {
  double bcNa = -1, bc = -1;
  std::array<double, 7> element{};
  std::vector<std::array<double, 7>> perMineral = std::vector<std::array<double, 7>>(2);
};

Weathering weather(const WEATH::State& s, const std::vector<double>& x, const Solution& w, double relWater = 0.6) {
  Weathering out;
  WEATH::CALCWEATH(s, x, 1.5e6, 0.2, relWater, w.pCO2, w.Bc, w.H, w.R, w.al, out.bcNa, out.bc, out.element,
                   out.perMineral);
  return out;
}

TEST(LayerWeathering, EachMineralReleasesItsRateLawAsBaseCationsAndNa) {
  const WEATH::State s = twoMinerals();
  const Solution w;
  const std::vector<double> x{0.12, 0.004};
  const Weathering out = weather(s, x, w);
  double bcNa = 0, na = 0;
  std::array<double, 7> element{};
  for (std::size_t j = 0; j < 2; ++j) {
    const double law = rateLaw(s, j, w) * 1.5e6 * x[j] * 0.6 * 0.2;
    const auto& S = s.MineralStoich[j];
    const double rate = law / s.MineralBcEq[j];
    EXPECT_NEAR(rate * (2 * S[0] + 2 * S[1] + S[2] + S[3]), law, 1e-14 * law);
    bcNa += law;
    na += rate * S[3];
    for (int e = 0; e < 7; ++e) {
      element[e] += WEATH::ElementCharge[e] * S[e] * rate;
      EXPECT_NEAR(out.perMineral[j][e], WEATH::ElementCharge[e] * S[e] * rate, 1e-14 * law);
    }
  }
  EXPECT_NEAR(out.bcNa, bcNa, 1e-14 * bcNa);
  EXPECT_NEAR(out.bcNa - out.bc, na, 1e-12 * bcNa);  // the sodium source of the chemistry step
  EXPECT_NEAR(out.element[WEATH::Na], na, 1e-12 * bcNa);
  for (int e = 0; e < 7; ++e) EXPECT_NEAR(out.element[e], element[e], 1e-14 * bcNa) << e;
  EXPECT_GT(out.element[WEATH::PO4], 0.0);
}

TEST(LayerWeathering, ReactionsAndBrakes) {
  const WEATH::State s = twoMinerals();
  const std::vector<double> onlyFirst{0.1, 0.0};
  const double surface = 1.5e6 * 0.1 * 0.6 * 0.2 / s.MineralBcEq[0];
  const auto& c = s.MineralCoef[0];
  const auto& k = s.MineralRateK[0];

  Solution none;  // no H+, CO2 or organic acid: the water reaction alone
  none.H = none.pCO2 = none.R = 0.0;
  none.Bc = c[8];     // base-cation brake 2
  none.al[2] = c[6];  // aluminium brake 2
  const double T2 = k[1] / (std::pow(2.0, c[3]) * std::pow(2.0, c[4]));
  EXPECT_NEAR(weather(s, onlyFirst, none).bcNa, T2 * surface * s.MineralBcEq[0], 1e-14 * T2 * surface);

  Solution acid = none;  // and the H+ reaction with both brakes at 2
  acid.H = 1e-4;
  const double T1 = k[0] * std::pow(1e-4, c[0]) / (std::pow(2.0, c[1]) * std::pow(2.0, c[2]));
  EXPECT_NEAR(weather(s, onlyFirst, acid).bcNa, (T1 + T2) * surface * s.MineralBcEq[0], 1e-13 * T1 * surface);

  // A failed H+ search leaves a negative mark: it drives no reaction.
  Solution failed = none;
  failed.H = -99.0;
  EXPECT_DOUBLE_EQ(weather(s, onlyFirst, failed).bcNa, weather(s, onlyFirst, none).bcNa);
}

TEST(LayerWeathering, NothingWeathersWithoutContentOrWater) {
  WEATH::State s = twoMinerals();
  s.MineralRateK[1] = {1e10, 1e10, 1e10, 1e10};
  const Solution w;
  const Weathering tiny = weather(s, {0.0, sp(1e-20f) / 2}, w);
  EXPECT_EQ(tiny.bcNa, 0.0);
  EXPECT_EQ(tiny.perMineral[1][WEATH::Si], 0.0);
  EXPECT_GT(weather(s, {0.0, sp(1e-20f)}, w).bcNa, 0.0);
  const Weathering dry = weather(s, {0.1, 0.1}, w, 0.0);
  EXPECT_EQ(dry.bcNa, 0.0);
  EXPECT_EQ(dry.bc, 0.0);
  for (double e : dry.element) EXPECT_EQ(e, 0.0);
}

// The chemistry step's form reads each input from its own layer field.
TEST(LayerWeathering, TheLayerFormReadsTheLayersFields) {
  const WEATH::State s = twoMinerals();
  SoilLayer l;
  l.mineralContent = {0.12, 0.004};
  l.mineralSurfaceArea = 1.5e6;
  l.thickness = 0.2;
  l.relWater = 0.6;
  l.pCO2 = 0.004;
  l.H = 3e-5;
  l.organicAnion = 2e-5;
  l.al = {1e-6, 3e-6, 2e-5};
  WEATH::CALCWEATH(s, l, 1e-4);
  const Weathering w = weather(s, l.mineralContent, Solution{});
  EXPECT_EQ(l.weathBcNa, w.bcNa);
  EXPECT_EQ(l.weathBc, w.bc);
  EXPECT_EQ(l.weathElement, w.element);
}

TEST(LayerWeathering, OlderFormTakesItsOwnExposure) {
  const WEATH::State s = twoMinerals();
  const Solution w;
  const std::vector<double> x{0.12, 0.004};
  const Weathering now = weather(s, x, w);
  double bcNa = 0, bc = 0;
  std::array<double, 7> element{};
  WEATH::CALCWEATHOLD(s, bcNa, bc, element, x, 1.5e6 * 0.6, 0.2 * 4.0, 4.0, w.pCO2, w.Bc, w.H, w.R, w.al);
  EXPECT_NEAR(bcNa, now.bcNa, 1e-13 * now.bcNa);
  EXPECT_NEAR(element[WEATH::Si], now.element[WEATH::Si], 1e-13 * now.element[WEATH::Si]);
  WEATH::CALCWEATHOLD(s, bcNa, bc, element, x, 1.5e6, 0.2, 0.0, w.pCO2, w.Bc, w.H, w.R, w.al);
  EXPECT_EQ(bcNa, 0.0);  // a divisor of 0 gives no weathering rather than infinities
  EXPECT_EQ(element[WEATH::Al], 0.0);
}

TEST(WeathPackage, StoichiometryOfThePlagioclaseAndThePackageLines) {
  ScriptedConsole c;
  WEATH::State s = twoMinerals();
  WEATH::ADJUSTSTOICH(c.rt, s, 0.5);
  EXPECT_DOUBLE_EQ(s.MineralStoich[1][WEATH::Ca], 2 * 0.5 / 1.5);
  EXPECT_DOUBLE_EQ(s.MineralStoich[1][WEATH::Na], 1 - 2 * 0.5 / 1.5);
  EXPECT_EQ(s.MineralStoich[1][WEATH::Mg], 0.0);
  EXPECT_EQ(s.MineralStoich[1][WEATH::K], 0.0);
  EXPECT_DOUBLE_EQ(s.MineralBcEq[1], 2 * (2 * 0.5 / 1.5) + 1 - 2 * 0.5 / 1.5);
  WEATH::State one;
  one.MineralStoich.assign(1, {});
  EXPECT_THROW(WEATH::ADJUSTSTOICH(c.rt, one, 0.5), FIO::ProgramEnd);

  ScriptedConsole p;
  WEATH::PRINTWEATHPARAMETERS(p.rt);
  EXPECT_NE(p.text().find(" Weathering Package:\n    Number of minerals is adjustable\n"), std::string::npos) << p.text();
  EXPECT_NE(p.text().find("    Number of reaction coefficients"), std::string::npos);

  ScriptedConsole r;
  std::vector<std::string> names;
  WEATH::State empty;
  WEATH::RETRIEVEMINERALNAMES(r.rt, empty, 0, names);
  EXPECT_TRUE(names.empty());
  EXPECT_THROW(WEATH::RETRIEVEMINERALNAMES(r.rt, s, 3, names), FIO::ProgramEnd);
  EXPECT_NE(r.text().find(" Error in retreiving mineralnames"), std::string::npos);
}

}  // namespace
