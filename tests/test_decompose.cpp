// Decomposition: the Morvat tables and the monthly decay of litter and soil
// organic matter.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "DECOMPOSE.h"
#include "ROUTINES_SITE.h"
#include "TestSupport.h"
#include "ValueStop.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

// ---------------------------------------------------------------------------
// The tables.

/// A litter-class table whose first three shares of every class equal
/// `share` (at most 1/3), the recal share the rest of 1.
std::string litterTable(double share) {
  // std::to_string writes six decimals: 0.3125 becomes "0.312500" and the recal share 1 - 0.9375
  // becomes "0.062500", so each row still adds up to 1.
  const std::string s = std::to_string(share);
  std::string row = " " + s + " " + s + " " + s + " " + std::to_string(1.0 - 3.0 * share) + "\n";
  return "title\nclass easy cell lign recal\nfoliage" + row + "deadwood" + row + "roots" + row;
}

// Writes a full set of tables under data/morvat, each holding values that a test reads back, and
// describes a site with three layers.
class MorvatTables : public testsupport::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    // Four pool rows of thirteen values and, after a label line, the dissolved-carbon rate; the
    // third row breaks after its fourth value and ends with words after its thirteenth, and the
    // reader still fills it.
    writeFile("data/morvat/decc.txt",
              "title\nheader\n"
              "1 1.5 55 283.16 12 2 40 0.5 0 0 0.1 0.05 0\n"
              "2 0.5 55 283.16 12 2 40 0.5 0 0 0.2 0.05 0\n"
              "3 0.12 60 283.16\n 10 2 40 0.5 0 0 0 0.25 0 rest of line\n"
              "4 0.004 65 283.16 10 2 40 0.5 0 0 0 0 0.77\n"
              "doc to recal\n0.002\n");
    // The tables decn, decbc and deck carry their values on the fourth line, after three lines the
    // reader passes over.
    writeFile("data/morvat/decn.txt", "a\nb\nc\n25 8 0.4\n");
    writeFile("data/morvat/decbc.txt", "a\nb\nc\n0.3\n");
    writeFile("data/morvat/deck.txt", "a\nb\nc\n0.1\n");
    writeFile("data/morvat/lfclassc.txt", litterTable(0.25));
    writeFile("data/morvat/lfclassc-c.txt", litterTable(0.3125));
    writeFile("data/morvat/lfclassc-cd.txt", litterTable(0.125));
    writeFile("data/morvat/lfclassc-d.txt", litterTable(0.0625));
    writeFile("data/morvat/lfclassn.txt", litterTable(0.1));
    writeFile("data/morvat/lfclassbc.txt", litterTable(0.2));
    writeFile("data/morvat/lfclassk.txt", litterTable(0.3));
    // The expected names keep backslashes, as the carbon-table check in
    // VegetationNameChoosesTheCarbonTable shows, while the files are written here with slashes.
    files.DataRoot = "data";
    ROUTINES::buildFileNames(files, "data\\sites\\S", "S", '/');
    general.nLayers = 3;
    // INITMORVAT takes the vegetation of site `isite` from this list: site 1 reads "pine", site 2
    // "spruce".
    general.vegName = {"pine", "spruce"};
    layers.assign(3, SoilLayer{});
    // A nonzero recal input lets the tests see whether INITMORVAT clears it.
    for (SoilLayer& l : layers) l.recalInput = 7.0;
  }
  void init(int isite) {
    // Starting at true shows that INITMORVAT clears the flag itself when the tables read.
    bool err = true;
    DECOMPOSE::INITMORVAT(c.rt, st, files, general, params, err, layers, isite);
    EXPECT_FALSE(err);
  }
  ScriptedConsole c;
  DECOMPOSE::State st;
  ROUTINES::SiteFiles files;
  GeneralData general;
  LitterDecayParams params;
  std::vector<SoilLayer> layers;
};

// Checks where each table's values land; the recal row's thirteenth value, 0.77, is read back from
// column 11.
TEST_F(MorvatTables, FirstSiteReadsEveryTable) {
  init(1);
  EXPECT_EQ(params.poolKinetics[DECOMPOSE::Easy][DECOMPOSE::RateConstant], 1.5);
  EXPECT_EQ(params.poolKinetics[DECOMPOSE::Cell][DECOMPOSE::shareColumn(DECOMPOSE::Lign)], 0.2);
  EXPECT_EQ(params.poolKinetics[DECOMPOSE::Lign][DECOMPOSE::shareColumn(DECOMPOSE::Recal)], 0.25);  // over two lines
  EXPECT_EQ(params.poolKinetics[DECOMPOSE::Recal][11], 0.77);
  EXPECT_EQ(params.docToRecalRate, 0.002);
  EXPECT_EQ(params.decnValues, (std::array<double, 3>{25, 8, 0.4}));
  EXPECT_EQ(params.bcRetention, 0.3);
  EXPECT_EQ(params.deckValue, 0.1);
  EXPECT_EQ(params.litterFracC[DECOMPOSE::RootLitter][DECOMPOSE::Recal], 0.25);  // "pine": default table
  EXPECT_EQ(params.litterFracN[0][0], 0.1);
  EXPECT_EQ(params.litterFracBC[1][2], 0.2);
  EXPECT_EQ(params.litterFracK[2][2], 0.3);
  // The first site sets all five yearly sums to zero per layer and the previous-year N to 10 per
  // layer, clears every recal input and leaves units 20 to 29 closed.
  for (const auto* v : {&st.NetCMinYr, &st.NetNMinYr, &st.NetMgMinYr, &st.NetCaMinYr, &st.NetKMinYr})
    EXPECT_EQ(*v, std::vector<double>(3, 0.0));
  EXPECT_EQ(st.NetNMinLastYr, std::vector<double>(3, 10.0));
  for (const SoilLayer& l : layers) EXPECT_EQ(l.recalInput, 0.0);
  for (int unit = 20; unit < 30; ++unit) EXPECT_FALSE(FIO::isConnected(c.rt, unit));
}

TEST_F(MorvatTables, VegetationNameChoosesTheCarbonTable) {
  struct Case {
    const char* vegName;
    const char* table;  // empty: the default "lfclassc.txt"
  };
  // Trailing spaces are ignored, but another letter case, a leading space or an added letter falls
  // back to the default table.
  for (const Case& k : {Case{"spruce", "lfclassc-c.txt"}, Case{"spruce   ", "lfclassc-c.txt"},
                        Case{"spruce-w", "lfclassc-c.txt"}, Case{"spruce-c", "lfclassc-c.txt"},
                        Case{"spruce-m", "lfclassc-c.txt"}, Case{"sprfir", "lfclassc-c.txt"},
                        Case{"beespr", "lfclassc-cd.txt"}, Case{"NHWD_BB", "lfclassc-cd.txt"},
                        Case{"beech", "lfclassc-d.txt"}, Case{"NHWD_HB", "lfclassc-d.txt"}, Case{"Spruce", ""},
                        Case{" spruce", ""}, Case{"spruces", ""}, Case{"nhwd_hb", ""}, Case{"pine", ""}})
    EXPECT_EQ(DECOMPOSE::litterClassCVariant(k.vegName), k.table) << k.vegName;

  // With a single name, site 1 takes "beech" and reads its carbon table through the built file
  // name.
  general.vegName = {"beech"};
  init(1);
  EXPECT_EQ(files.LfclasscFile.name, "data\\morvat\\lfclassc-d.txt");
  EXPECT_EQ(params.litterFracC[0][0], 0.0625);
}

// Removing the tables shows that site 2 reads none of them; it still sizes the yearly sums to the
// new five layers, with the previous-year N at 0 rather than 10, and leaves recal inputs alone.
TEST_F(MorvatTables, LaterSitesKeepTheFirstSitesTables) {
  init(1);
  const LitterDecayParams first = params;
  std::filesystem::remove_all("data/morvat");  // a second read would end the run
  general.nLayers = 5;
  layers.assign(5, SoilLayer{});
  layers[0].recalInput = 3.0;
  st.NetNMinYr.assign(3, 4.0);
  init(2);  // "spruce" would choose another carbon table
  EXPECT_EQ(params.litterFracC, first.litterFracC);
  EXPECT_EQ(params.poolKinetics, first.poolKinetics);
  EXPECT_EQ(st.NetNMinYr, std::vector<double>(5, 0.0));
  EXPECT_EQ(st.NetNMinLastYr, std::vector<double>(5, 0.0));
  EXPECT_EQ(layers[0].recalInput, 3.0);
}

// Zero or negative layer counts give empty yearly sums, but the tables are read all the same.
TEST_F(MorvatTables, NoLayersStillReadsTheTables) {
  general.nLayers = 0;
  layers.clear();
  init(1);
  EXPECT_TRUE(st.NetCMinYr.empty());
  EXPECT_TRUE(st.NetNMinLastYr.empty());
  EXPECT_EQ(params.bcRetention, 0.3);
  general.nLayers = -1;
  init(2);
  EXPECT_TRUE(st.NetKMinYr.empty());
}

// A table one value short ends the run by throwing FIO::ProgramEnd, with the file named on the
// console.
TEST_F(MorvatTables, MissingOrShortTableEndsTheRun) {
  writeFile("data/morvat/decbc.txt", "a\nb\nc\n");
  EXPECT_THROW(init(1), FIO::ProgramEnd);
  EXPECT_NE(c.text().find("decbc.txt"), std::string::npos) << c.text();
  std::filesystem::remove("data/morvat/lfclassk.txt");
  // A fresh console, so the second message is not confused with the first.
  ScriptedConsole c2;
  bool err = false;
  EXPECT_THROW(DECOMPOSE::INITMORVAT(c2.rt, st, files, general, params, err, layers, 1), FIO::ProgramEnd);
  EXPECT_NE(c2.text().find("lfclassk.txt"), std::string::npos) << c2.text();
}

// A value of each kind that no decomposition has, in the table it stands
// in: a negative rate, an activation energy in J/mol, a reference
// temperature in deg C, a share in percent, a code where a value is used,
// a gap between two commas. The tables that no process reads are held to
// their bounds as well.
TEST_F(MorvatTables, ValuesBeyondTheirBoundsStopAtTheirLine) {
  // The fixture's decc table with its third row on one line, no trailing words and a last value of
  // 0, so that each case is one replace of a piece found in it.
  const std::string decc = "title\nheader\n"
                           "1 1.5 55 283.16 12 2 40 0.5 0 0 0.1 0.05 0\n"
                           "2 0.5 55 283.16 12 2 40 0.5 0 0 0.2 0.05 0\n"
                           "3 0.12 60 283.16 10 2 40 0.5 0 0 0 0.25 0\n"
                           "4 0.004 65 283.16 10 2 40 0.5 0 0 0 0 0\n"
                           "doc to recal\n0.002\n";
  // Replaces only the first occurrence; a piece not found would make replace throw
  // std::out_of_range.
  const auto edited = [&decc](const std::string& from, const std::string& to) {
    std::string text = decc;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  // Each case gives the table's text, the line from 1 of the bad value, the value as printed and
  // its bound; for instance 0.5 + 0.4 + 0.3 = 1.2 passed on by the easy pool is above 1.
  const struct {
    const char* file;
    testsupport::ValueStop stop;
  } cases[] = {
      {"decc.txt", {edited("1 1.5 55", "1 -1.5 55"), 3, "the rate constant of the easy pool is -1.5",
       "a rate constant is not below 0 1/yr"}},
      {"decc.txt", {edited("2 0.5 55", "2 0.5 55000"), 4, "the activation energy of the cell pool is 55000",
       "an activation energy lies from 0 to 300 kJ/mol (J/mol? 55000 J/mol is 55)"}},
      {"decc.txt", {edited("60 283.16", "60 10"), 5, "the reference temperature of the lign pool is 10",
       "a temperature lies from 183.15 to 333.15 K (deg C? 10 deg C is 283.15 K)"}},
      {"decc.txt", {edited("65 283.16 10", "65 283.16 -999"), 6, "the moisture coefficient of the recal pool is -999",
       "a coefficient is not below 0"}},
      {"decc.txt", {edited("0 0.2 0.05", "0 20 0.05"), 4, "the share passed to the lign pool of the cell pool is 20",
       "a share lies from 0 to 1 (30 % is 0.30)"}},
      {"decc.txt", {edited("3 0.12 60", "3 0.12,,60"), 5, "0.12,,60", "an empty value between two commas"}},
      {"decc.txt", {edited("\n0.002\n", "\n-0.002\n"), 8, "the rate of dissolved carbon into the recal pool is -0.002",
       "a rate is not below 0"}},
      {"decc.txt", {edited("0 0 0.1 0.05 0\n", "0 0.5 0.4 0.3 0\n"), 3, "the shares passed on by the easy pool 0.5 0.4 0.3 add up to 1.2",
       "the shares passed on add up to 1 at most: the rest is respired"}},
      {"decbc.txt", {"a\nb\nc\n30\n", 4, "the base-cation retention is 30", "a share lies from 0 to 1 (30 % is 0.30)"}},
      {"lfclassc.txt", {"title\nclass easy cell lign recal\nfoliage 22 45 33 0\ndeadwood 0.1 0.5 0.4 0\nroots 0.2 0.4 0.4 0\n",
       3, "the easy share of the foliage litter is 22", "a share lies from 0 to 1 (30 % is 0.30)"}},
      {"lfclassc.txt", {"title\nclass\nfoliage 0.22 0.45 0.33 0\ndeadwood 0.1 0.5 0.5 0\nroots 0.2 0.4 0.4 0\n", 4,
       "the shares of the dead wood 0.1 0.5 0.5 0 add up to 1.1", "the four shares of a litter class add up to 1, within 0.02"}},
      {"lfclassk.txt", {"title\nclass\nfoliage 0.8 0.15 0.05 0\ndeadwood 0.4 0.4 0.2 0\nroots 0.7 0.2 0 0\n", 5,
       "the shares of the root litter 0.7 0.2 0 0 add up to 0.9", "add up to 1, within 0.02"}},
      {"lfclassn.txt", {"title\nclass\nfoliage 0.4 0.3 0.3 0\ndeadwood 0.1 0.5 0.4 0\nroots 0.2 0.4 0.4 -0.1\n", 5,
       "the recal share of the root litter is -0.1", "a share lies from 0 to 1"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.stop.value);
    const std::string file = std::string("data/morvat/") + k.file;
    // The sound text is put back after each case, so every case meets only its own fault.
    const std::string sound = testsupport::readFile(file);
    writeFile(file, k.stop.text);
    ScriptedConsole fresh;
    bool err = false;
    // The stop must end with the fatal status, each case on a fresh console.
    EXPECT_EQ(testsupport::status([&] { DECOMPOSE::INITMORVAT(fresh.rt, st, files, general, params, err, layers, 1); }),
              FIO::EXIT_FATAL);
    writeFile(file, sound);
    // Checked after the restore, so a failed check still leaves the table sound for the next case.
    testsupport::expectValueStop(fresh.text(), file, k.stop);
  }
}

// The values that no process reads take any number, the pool labels
// included; the other values read at the edges of their bounds, the shares
// passed on adding up to 1.
TEST_F(MorvatTables, ValuesWithoutABoundAndAtTheirBoundsRead) {
  // Edges of the bounds: rates 0 and 100, activation energies 0 and 300, temperatures 183.15 and
  // 333.15 K, shares 0.5 + 0.3 + 0.2 = 1 and a dissolved-carbon rate of 0; -999 and 1e30 are read
  // in the label and in the columns no process reads.
  writeFile("data/morvat/decc.txt",
            "title\nheader\n"
            "-999 0 0 183.15 0 0 0 0 -999 0.5 0.3 0.2 -999\n"
            "7 100 300 333.15 100 10 100 10 1e30 0 0 0 1e30\n"
            "3 0.12 60 283.16 10 2 40 0.5 0 0 0 0.25 0\n"
            "4 0.004 65 283.16 10 2 40 0.5 0 0 0 0 0\n"
            "doc to recal\n0\n");
  // All three decn values and the deck value read as -999, since no bound holds them.
  writeFile("data/morvat/decn.txt", "a\nb\nc\n-999 -999 -999\n");
  writeFile("data/morvat/deck.txt", "a\nb\nc\n-999\n");
  // A retention of 1 is the upper edge of a share.
  writeFile("data/morvat/decbc.txt", "a\nb\nc\n1\n");
  init(1);
  EXPECT_EQ(params.poolKinetics[DECOMPOSE::Cell][DECOMPOSE::RefTemperature], 333.15);
  EXPECT_EQ(params.deckValue, -999.0);
}

// ---------------------------------------------------------------------------
// The monthly step.

TEST(MorvatFactors, TemperatureMoistureAndAcidity) {
  // The reference is built with the single-precision 273.16, so the temperature factor at the
  // reference is expected to be exactly 1.
  EXPECT_EQ(DECOMPOSE::TREG(10.0, 55.0, 10.0 + double(273.16f)), 1.0);
  // Arrhenius form with R = 0.0083143 kJ/mol/K: 20 deg C against 283.16 K gives exp(6615 x
  // 0.0001205), about 2.2.
  EXPECT_NEAR(DECOMPOSE::TREG(20.0, 55.0, 283.16), std::exp(55.0 / 0.0083143 * (1 / 283.16 - 1 / 293.16)), 1e-6);
  EXPECT_LT(DECOMPOSE::TREG(0.0, 55.0, 283.16), 1.0);
  EXPECT_DOUBLE_EQ(DECOMPOSE::H2OREG(0.5, 4.0, 1.0), 2.0 / 3.0);
  // Dry soil gives a moisture factor of 0, so no decay at all.
  EXPECT_EQ(DECOMPOSE::H2OREG(0.0, 4.0, 2.0), 0.0);
  // The expected 1/1.4 is 1/(1 + 40 x 0.01), 0.01 being 1e-4 raised to 0.5; a coefficient of 0
  // gives 1.
  EXPECT_DOUBLE_EQ(DECOMPOSE::PHREG(1e-4, 40.0, 0.5), 1.0 / 1.4);
  EXPECT_EQ(DECOMPOSE::PHREG(1e-4, 0.0, 0.5), 1.0);
}

/// Kinetics whose factors are all 1 except the moisture factor 0.5 (a = 1,
/// b = 0), so that k = rate x dt / 2; no pool passes anything on.
class MorvatStep : public ::testing::Test {
 protected:
  // With zero activation energy the temperature factor is 1 at any soil temperature, and with the
  // acidity coefficient at 0 the acidity factor is 1, as the factor test shows.
  void SetUp() override {
    for (auto& row : params.poolKinetics) {
      row = {};
      row[DECOMPOSE::RefTemperature] = 283.16;
      row[DECOMPOSE::MoistureA] = 1.0;
    }
    general.nLayers = 2;
    layers.assign(2, SoilLayer{});
    for (SoilLayer& l : layers) {
      l.soilTemp = 5.0;
      l.relWater = 0.4;
      l.H = 1e-4;
    }
    // One root-litter pool per layer; the foliage litter and dead wood start empty.
    litter.root.assign(2, BiomassPool{});
    // Name, molar mass and charge; the charge doubles the Mg and Ca rates checked in
    // RetentionAndUnitsOfTheElements.
    nutrients = {{"N", 14.0067, 1}, {"Mg", 24.305, 2}, {"Ca", 40.078, 2}, {"K", 39.0983, 1}};
    // Yearly sums for the two layers, all at 0.
    st.NetCMinYr = st.NetNMinYr = st.NetNMinLastYr = st.NetMgMinYr = st.NetCaMinYr = st.NetKMinYr = {0.0, 0.0};
    // Top-layer N retention f = (slope x N% + intercept)/100, as the expected values below work it
    // out.
    veg.NRetainSlope = 5.0;
    veg.NRetainIntercept = 10.0;
  }
  // Sets the rate so that the step's k equals `k`; k = 1 leaves half a pool, as the expected
  // values show.
  void rate(std::size_t pool, double k) { params.poolKinetics[pool][DECOMPOSE::RateConstant] = 2.0 * k / dt; }
  void step() {
    DECOMPOSE::MORVAT(c.rt, st, general, layers, litter, deadWood, dt, params, nutrients, veg);
  }
  ScriptedConsole c;
  DECOMPOSE::State st;
  GeneralData general;
  std::vector<SoilLayer> layers;
  BiomassData litter;
  std::array<double, 5> deadWood{};
  double dt = 1.0 / 12.0;
  LitterDecayParams params;
  NutrientTable nutrients;
  VegParams veg;
};

TEST_F(MorvatStep, WithoutDecayPoolsTakeTheirSharesAndTheRestIsMineralised) {
  // Rows are foliage, dead wood and roots, columns easy, cell, lign and recal; the foliage shares
  // add up to 0.9, leaving 0.1 of its litter without a pool.
  params.litterFracC = {{{0.2, 0.3, 0.3, 0.1}, {0.0, 0.5, 0.5, 0.0}, {0.25, 0.25, 0.25, 0.25}}};
  litter.foliage.dw = 100.0;
  deadWood[DECOMPOSE::DeadWoodMassFlux] = 40.0;
  // Each layer's root litter goes into that layer: 20 gives 5 to each pool of layer 0 and 8 gives
  // 2 to each of layer 1.
  litter.root = {{20.0, {}}, {8.0, {}}};
  layers[0].somc = {1, 2, 3, 4};
  step();
  // Layer 0 takes 20, 30, 30 and 10 from the foliage, 0, 20, 20 and 0 from the dead wood and 5 per
  // pool from its roots.
  EXPECT_EQ(layers[0].somc, (std::array<double, 4>{1 + 20 + 5, 2 + 30 + 20 + 5, 3 + 30 + 20 + 5, 4 + 10 + 5}));
  EXPECT_NEAR(layers[0].NMC, 10.0, 1e-12);  // 10 % of the foliage litter has no pool
  EXPECT_EQ(layers[1].somc, (std::array<double, 4>{2, 2, 2, 2}));
  EXPECT_NEAR(layers[1].NMC, 0.0, 1e-12);
  EXPECT_NEAR(layers[0].docProduction, 0.5 * 10.0 / dt, 1e-9);
}

TEST_F(MorvatStep, DecomposedCarbonPassesOnAndReleasesElements) {
  rate(DECOMPOSE::Easy, 1.0);
  rate(DECOMPOSE::Lign, 1.0);
  auto& P = params.poolKinetics;
  P[DECOMPOSE::Easy][DECOMPOSE::shareColumn(DECOMPOSE::Cell)] = 0.2;
  P[DECOMPOSE::Easy][DECOMPOSE::shareColumn(DECOMPOSE::Lign)] = 0.1;
  P[DECOMPOSE::Easy][DECOMPOSE::shareColumn(DECOMPOSE::Recal)] = 0.1;
  P[DECOMPOSE::Cell][DECOMPOSE::shareColumn(DECOMPOSE::Cell)] = 0.9;  // not used: cell keeps nothing
  P[DECOMPOSE::Lign][DECOMPOSE::shareColumn(DECOMPOSE::Lign)] = 0.5;  // kept by lign
  P[DECOMPOSE::Lign][DECOMPOSE::shareColumn(DECOMPOSE::Recal)] = 0.2;
  SoilLayer& top = layers[0];
  top.somc = {100, 0, 40, 0};
  top.somn = {1, 2, 3, 4};  // moved into "recal" by the step
  top.sommg = {0, 0, 0, 2};
  top.somca = {0, 0, 0, 4};
  top.somk = {0, 0, 0, 1};
  step();
  // easy: 50 left, 50 decomposed: 10 to cell, 5 to lign, 5 to recal.
  // lign: (40 + 5)/2 = 22.5 left, 22.5 decomposed: 11.25 kept, 4.5 to recal.
  EXPECT_DOUBLE_EQ(top.somc[0], 50.0);
  EXPECT_DOUBLE_EQ(top.somc[1], 10.0);
  EXPECT_DOUBLE_EQ(top.somc[2], 33.75);
  EXPECT_DOUBLE_EQ(top.somc[3], 9.5);
  // 50 + 10 + 33.75 + 9.5 = 103.25 of the carbon stays, so NMC = 36.75.
  const double nmc = 140.0 - 103.25;
  EXPECT_DOUBLE_EQ(top.NMC, nmc);
  // N: 10 g in 140 g C, release 10/140 x NMC; top-layer retention from N:C.
  const double releasedN = 10.0 / 140.0 * nmc;
  // The released N is 2.625, leaving 7.375 g N in 103.25 g C, 7.14 %, so f = (5 x 7.14 + 10)/100,
  // about 0.457.
  const double nPercent = 100.0 * (10.0 - releasedN) / 103.25;
  const double f = (5.0 * nPercent + 10.0) / 100.0;
  // All N ends in recal: the N left after the release plus the retained share of the released N.
  EXPECT_DOUBLE_EQ(top.somn[3], 10.0 - releasedN + f * releasedN);
  EXPECT_EQ(top.somn[0] + top.somn[1] + top.somn[2], 0.0);
  // The expected rate divides the unretained N by the single-precision 14.01, by 1000 and by dt.
  EXPECT_NEAR(top.NMN, (1 - f) * releasedN / double(14.01f) / 1000 / dt, 1e-15);
  EXPECT_DOUBLE_EQ(st.NetNMinYr[0], (1 - f) * releasedN);
  EXPECT_DOUBLE_EQ(st.NetCMinYr[0], nmc);
  // docRate from the lign row: rate x TREG, no moisture factor, no dt.
  EXPECT_DOUBLE_EQ(top.docRate, P[DECOMPOSE::Lign][0] * DECOMPOSE::TREG(5.0, 0.0, 283.16));
  step();
  EXPECT_GT(st.NetCMinYr[0], nmc);  // the sums add up over the year
}

TEST_F(MorvatStep, RetentionAndUnitsOfTheElements) {
  rate(DECOMPOSE::Recal, 1.0);  // half of every layer's carbon is mineralised
  params.bcRetention = 0.25;
  for (SoilLayer& l : layers) {
    // Each layer has 100 C in recal; halving it releases half of each element: N 5, Mg 2, Ca 4 and
    // K 1.
    l.somc = {0, 0, 0, 100};
    l.somn = {0, 0, 0, 10};
    l.sommg = {0, 0, 0, 4};
    l.somca = {0, 0, 0, 8};
    l.somk = {0, 0, 0, 2};
  }
  veg.NRetainSlope = 50.0;  // N% 10 gives f = 5.1: capped at 0.95
  step();
  EXPECT_DOUBLE_EQ(layers[0].somn[3], 5.0 + double(0.95f) * 5.0);
  EXPECT_DOUBLE_EQ(layers[1].somn[3], 5.0 + double(0.6f) * 5.0);  // deeper layers: 60 %, whatever N:C
  for (const SoilLayer& l : layers) {
    EXPECT_DOUBLE_EQ(l.sommg[3], 2.0 + 0.25 * 2.0);
    EXPECT_DOUBLE_EQ(l.somca[3], 4.0 + 0.25 * 4.0);
    EXPECT_DOUBLE_EQ(l.somk[3], 1.0 + 0.25 * 1.0);
    EXPECT_DOUBLE_EQ(l.somBc[3], l.sommg[3] + l.somca[3] + l.somk[3]);
    // Mg and Ca are expected with the single-precision 24.3 and 40.1 and doubled for their charge
    // of 2; K uses the table's 39.0983 and its charge of 1.
    EXPECT_DOUBLE_EQ(l.NMMg, 1.5 / double(24.3f) / 1000 / dt * 2);
    EXPECT_DOUBLE_EQ(l.NMCa, 3.0 / double(40.1f) / 1000 / dt * 2);
    EXPECT_DOUBLE_EQ(l.NMK, 0.75 / 39.0983 / 1000 / dt);
    EXPECT_DOUBLE_EQ(l.NMBc, l.NMMg + l.NMCa + l.NMK);
  }
  // The yearly sums are in grams: Mg 2 released less 0.5 retained is 1.5.
  EXPECT_DOUBLE_EQ(st.NetMgMinYr[1], 1.5);
  EXPECT_DOUBLE_EQ(st.NetKMinYr[0], 0.75);

  // A negative retention is used as it is: more N mineralised than released.
  veg.NRetainSlope = 0.0;
  // f = -0.5, so the layer loses its released N and half as much again.
  veg.NRetainIntercept = -50.0;
  const double somn = layers[0].somn[3];
  const double released = somn * 0.5;  // C 50 -> 25 in the second step: half of the N is released
  step();
  EXPECT_NEAR(layers[0].somn[3], somn - released - 0.5 * released, 1e-12);
  // The first step's unretained 5 x (1 - 0.95) stays in the yearly sum.
  EXPECT_NEAR(st.NetNMinYr[0], (1 - double(0.95f)) * 5.0 + 1.5 * released, 1e-12);
}

// Layer 0 has no carbon at all and layer 1 only N; neither releases anything, docRate stays a
// number and nothing is printed.
TEST_F(MorvatStep, EmptyLayerReleasesNothing) {
  rate(DECOMPOSE::Recal, 1.0);
  layers[1].somn = {0, 0, 0, 3};  // nitrogen without carbon stays
  step();
  for (const SoilLayer& l : layers) {
    EXPECT_EQ(l.NMC, 0.0);
    EXPECT_EQ(l.NMN, 0.0);
    EXPECT_EQ(l.NMBc, 0.0);
    EXPECT_EQ(l.docProduction, 0.0);
    EXPECT_FALSE(std::isnan(l.docRate));
  }
  EXPECT_EQ(layers[1].somn[3], 3.0);
  EXPECT_EQ(c.text(), "");
}

TEST_F(MorvatStep, NegativeBaseCationMineralisationWritesAnEmptyLine) {
  // A negative rate makes the recal pool grow, so the mineralised carbon and base cations come out
  // negative, and the step prints a line holding one space.
  params.poolKinetics[DECOMPOSE::Recal][DECOMPOSE::RateConstant] = -0.6 / dt;  // k = -0.3: the pool grows
  layers[0].somc = {0, 0, 0, 100};
  layers[0].somca = {0, 0, 0, 5};
  step();
  EXPECT_LT(layers[0].NMC, 0.0);
  EXPECT_LT(layers[0].NMBc, 0.0);
  EXPECT_EQ(c.text(), " \n");
}

TEST_F(MorvatStep, LayersBeyondTheArraysAreLeftAlone) {
  // With more layers than records, the step still updates the two that exist: layer 1 halves from
  // 10 to 5.
  general.nLayers = 3;  // only two layer records, root litter and yearly sums
  rate(DECOMPOSE::Recal, 1.0);
  for (SoilLayer& l : layers) l.somc = {0, 0, 0, 10};
  step();
  EXPECT_DOUBLE_EQ(layers[1].somc[3], 5.0);
  EXPECT_DOUBLE_EQ(st.NetCMinYr[1], 5.0);
}

}  // namespace
