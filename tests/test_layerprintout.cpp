// Per-layer chemistry result files and the console progress table.
#include <cmath>
#include <regex>
#include <sstream>

#include "LAYERPRINTOUT.h"
#include "TestSupport.h"

using testsupport::readFile;
using testsupport::ScriptedConsole;

namespace {

// getline drops an empty last field, so a trailing separator adds one: "a\tb\t" gives "a", "b" and
// "". An empty string gives no parts.
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(s);
  while (std::getline(in, part, sep)) parts.push_back(part);
  if (!s.empty() && s.back() == sep) parts.emplace_back();
  return parts;
}

// This drops the single empty part left by the text's final newline.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> l = split(text, '\n');
  if (!l.empty() && l.back().empty()) l.pop_back();
  return l;
}

/// A podzol layer at about pH 4.4 with base saturation 0.2.
SoilLayer podzolLayer() {
  SoilLayer l;
  l.EBc = 0.2;
  l.H = std::pow(10.0, -4.4);
  l.ANC = -40e-6;
  l.SO4 = 30e-6;
  l.Cl = 80e-6;
  l.NO3 = 2e-6;
  l.Bc = 40e-6;
  l.Na = 90e-6;
  // The species are Al(OH)2+, AlOH2+ and Al3+, with charges 1, 2 and 3. They give Al-tot 0.1 + 2×2
  // + 3×8 = 28.1 ueq/l and Alm 10.1 umol/l.
  l.al = {1e-7, 2e-6, 8e-6};
  l.weathBc = 1.5e-5;
  l.weathBcNa = 2.0e-5;
  l.weathElement = {6e-6, 5e-6, 4e-6, 5e-6, 1e-6, 0.0, 0.0};
  l.bcSelectivity = 1e-3;
  l.rdenit = 1e-6;
  l.immno3 = 2e-6;
  l.Uno3 = 3e-5;
  l.UBc = 2.5e-5;
  l.doc = 20.0;
  l.alSolubility = 1e8;
  return l;
}

class LayerPrintout : public testsupport::TempDirTest {
 protected:
  ScriptedConsole c;
  LAYERPRINTOUT::State st;
  WQ::WaterChemistryState wc;
  GeneralData general;
  std::vector<SoilLayer> layers;
  StreamWater stream;

  // The base SetUp runs first so that res is made inside the temporary directory. CHOOSEOUTPUT
  // sets the column mask before the files are opened.
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directories("res");
    WQ::INITWATERCHEMISTRY(wc, 8.0);
    general.nLayers = 3;
    general.siteName = {"Skogaby"};
    layers.assign(3, podzolLayer());
    stream.bc = 40e-6;
    stream.na = 90e-6;
    stream.so4 = 30e-6;
    stream.cl = 80e-6;
    stream.no3 = 2e-6;
    stream.doc = 10.0;
    stream.pCO2 = 0.004;
    stream.alSolubility = 1e8;
    LAYERPRINTOUT::CHOOSEOUTPUT(c.rt, st);
    // The last three numbers form the name's suffix: with 2, 1 and 3, each layer writes
    // Skogaby.res<layer>.213.txt.
    LAYERPRINTOUT::OPENRESULTFILES(c.rt, st, "res", "Skogaby", 3, 2, 1, 3);
    // Clearing the console keeps each test's text to what follows set-up.
    c.out.str("");  // the log lines of the opened files
  }

  void month(double RunTime) {
    // The values 12000, 6500 and 30 reappear in the progress line as biomass, somc and c/n.
    LAYERPRINTOUT::SOILPRINTOUT(c.rt, st, wc, RunTime, general, layers, stream, 315.0, 1, 12000.0, 6500.0, 30.0);
  }
  std::string file(int layer) { return readFile("res/Skogaby.res" + std::to_string(layer) + ".213.txt"); }
  /// The 31 fields of the one row that a month of 1950 writes for layer 2.
  void rowOfLayer2(std::vector<std::string>& f) {
    month(1950.0);
    LAYERPRINTOUT::CLOSERESULTFILES(c.rt, st);
    const std::vector<std::string> rows = lines(file(2));
    ASSERT_EQ(rows.size(), 2u);
    f = split(rows[1], '\t');
    ASSERT_EQ(f.size(), 31u);
  }
};

TEST_F(LayerPrintout, HeaderHoldsYearAndThirtyNamesWithTheMicroByte) {
  // The header is tab-separated: the year, then the 30 result columns.
  const std::vector<std::string> names = split(st.ResultHeader, '\t');
  ASSERT_EQ(names.size(), 31u);
  EXPECT_EQ(names[0], "year");
  EXPECT_EQ(names[1], "Modelled BS");
  EXPECT_EQ(names[5], "Modelled ANC (\xB5" "eq/l)");
  EXPECT_EQ(names[30], "DOC (mg/l)");
  // The micro sign is the single byte 0xB5; the two-byte UTF-8 form C2 B5 must not appear.
  EXPECT_EQ(st.ResultHeader.find("\xC2\xB5"), std::string::npos);  // one byte, not UTF-8
  // After CHOOSEOUTPUT all 30 columns are chosen.
  EXPECT_EQ(st.ColumnMask, std::string(30, '1'));
}

TEST_F(LayerPrintout, OneFilePerLayerWithTheHeaderLine) {
  LAYERPRINTOUT::CLOSERESULTFILES(c.rt, st);
  for (int layer = 1; layer <= 3; ++layer) EXPECT_EQ(file(layer), st.ResultHeader + "\n") << layer;
  // Closing sets every unit to -1 and leaves the runtime with no open units.
  EXPECT_EQ(st.ResultUnits, std::vector<int>(3, -1));
  EXPECT_TRUE(c.rt.units.empty());
  LAYERPRINTOUT::CLOSERESULTFILES(c.rt, st);  // closing closed files has no effect
  EXPECT_EQ(st.ResultUnits, std::vector<int>(3, -1));
}

TEST_F(LayerPrintout, SecondSetUpReusesOrRemakesTheUnits) {
  const std::vector<int> first = st.ResultUnits;
  LAYERPRINTOUT::OPENRESULTFILES(c.rt, st, "res", "Skogaby", 3, 2, 1, 3);
  EXPECT_EQ(st.ResultUnits, first);  // the old files were closed first, so the same units are free
  // With two layers only two units remain open; the third layer's file is not reopened.
  LAYERPRINTOUT::OPENRESULTFILES(c.rt, st, "res", "Other", 2, 1, 1, 1);
  ASSERT_EQ(st.ResultUnits.size(), 2u);
  EXPECT_EQ(c.rt.units.size(), 2u);
  LAYERPRINTOUT::CLOSERESULTFILES(c.rt, st);
  EXPECT_EQ(readFile("res/Other.res2.111.txt"), st.ResultHeader + "\n");
}

TEST_F(LayerPrintout, RowsAreCompactedValuesOfTheThirtyColumns) {
  std::vector<std::string> f;
  ASSERT_NO_FATAL_FAILURE(rowOfLayer2(f));
  // Compaction trims trailing blanks and zeros, so F6.4 4.4000 becomes "4.4" and the year becomes
  // "1950.".
  EXPECT_EQ(f[0], "1950.");
  EXPECT_EQ(f[1], "0.2");      // EBc, G12.4 0.2000
  EXPECT_EQ(f[4], "4.4");      // pH, F6.4 4.4000
  EXPECT_EQ(f[5], "-40.");     // ANC, ueq/l
  EXPECT_EQ(f[6], "60.");      // SO4 x 2
  EXPECT_EQ(f[9], "80.");      // Bc x 2
  EXPECT_EQ(f[11], "28.1");    // 3 x 8 + 2 x 2 + 0.1 ueq/l
  EXPECT_EQ(f[30], "20.");     // DOC
  // Value k of columnValues is field k + 1, after the year.
  const std::array<double, 30> v = LAYERPRINTOUT::columnValues(layers[1]);
  for (std::size_t k = 0; k < v.size(); ++k) {
    EXPECT_EQ(f[k + 1].find(' '), std::string::npos) << k + 1;
    // The relative tolerance of 1e-3 matches the printed digits, and 1e-12 lets zero columns
    // compare.
    EXPECT_NEAR(std::stod(f[k + 1]), v[k], std::abs(v[k]) * 1e-3 + 1e-12) << k + 1;
  }
  // 40 umol/l Bc over 0.1 + 2 + 8 = 10.1 umol/l Al.
  EXPECT_NEAR(v[11], 40e-6 / 10.1e-6, 1e-12);                                      // molar Bc/Al
  EXPECT_NEAR(v[23], std::sqrt(4e-8) / (std::pow(10.0, -4.4) + std::sqrt(4e-8)), 1e-12);  // Eq sat
  // 2×40 + 90 - 2×30 - 80 - 2 = 28 ueq/l.
  EXPECT_NEAR(v[24], (80e-6 + 90e-6 - 60e-6 - 80e-6 - 2e-6) * 1e6, 1e-9);          // checkANC
  // weathBc 1.5e-5 times 1e4 is 0.15.
  EXPECT_NEAR(v[1], 0.15, 1e-12);                                                  // keq/ha/yr
}

TEST_F(LayerPrintout, AluminiumColumnsHoldEachSpeciesOfTheirLayer) {
  // Layer 2 alone has these species, each its own size: Al(OH)2+ 0.3, AlOH2+
  // 5 and Al3+ 7 umol/l.
  layers[1].al = {0.3e-6, 5e-6, 7e-6};
  std::vector<std::string> f;
  ASSERT_NO_FATAL_FAILURE(rowOfLayer2(f));
  const std::vector<std::string> names = split(st.ResultHeader, '\t');
  const struct {
    std::size_t field;
    const char* name;
    double value;
  } columns[] = {
      {11, "Modelled Al-tot (\xB5" "eq/l)", 3 * 7 + 2 * 5 + 0.3},  // charges 3, 2, 1
      {12, "Modelled molar Bc/Al", 40.0 / 12.3},
      {13, "Modelled Alm (\xB5" "mol/l)", 12.3},
      {14, "Modelled Al (\xB5" "mol/l)", 7.0},
      {15, "Al(OH) (\xB5" "mol/l)", 5.0},
      {16, "Al(OH)2 (\xB5" "mol/l)", 0.3},
  };
  for (const auto& k : columns) {
    EXPECT_EQ(names[k.field], k.name) << k.field;
    EXPECT_NEAR(std::stod(f[k.field]), k.value, k.value * 5e-4) << k.name;
  }
}

TEST_F(LayerPrintout, ThreeDigitExponentsKeepTheirLetterThroughCompaction) {
  layers[1].weathBc = 1.234e-105;  // column 2: 1.234e-101 keq/ha/yr
  layers[1].Cl = 1.0e-107;         // column 7: 1e-101 ueq/l
  layers[1].doc = 1.0e120;         // column 30
  std::vector<std::string> f;
  ASSERT_NO_FATAL_FAILURE(rowOfLayer2(f));
  // The three-digit exponent keeps its letter: 1.234e-101 is written as 0.1234E-100.
  EXPECT_EQ(f[2], "0.1234E-100");
  EXPECT_EQ(f[7], "0.1E-100");
  EXPECT_EQ(f[30], "0.1E+121");
  EXPECT_EQ(c.text().find("before"), std::string::npos);  // no exponent was taken for a zero one
}

// A default layer gives zero divisors; the columns hold 0, not NaN or Inf.
TEST_F(LayerPrintout, ZeroDivisorsOfBcAlAndEqSatWriteZero) {
  SoilLayer l;
  const std::array<double, 30> v = LAYERPRINTOUT::columnValues(l);
  EXPECT_EQ(v[11], 0.0);
  EXPECT_EQ(v[23], 0.0);
}

TEST_F(LayerPrintout, ProgressTableHasItsHeaderOnceAndOneLinePerYear) {
  // Thirty months from 1900 reach 1902 (29/12 ≈ 2.4), so the progress table gets three year lines
  // and each file gets thirty rows.
  for (int m = 0; m < 30; ++m) month(1900.0 + m / 12.0);
  LAYERPRINTOUT::CLOSERESULTFILES(c.rt, st);
  const std::vector<std::string> out = lines(c.text());
  ASSERT_GE(out.size(), 7u);
  EXPECT_EQ(out[1], "Site: Skogaby");
  EXPECT_EQ(out[2], "Layers:  3");
  EXPECT_EQ(out[3], "Site  year calctime   pH biomass  somc    c/n");
  // H of 10^-4.4 prints as pH 4.40; the calculation time varies and is matched only in its form.
  const std::regex line(R"(Skogaby    ( \d{4}) \d\d:\d\d:\d\d 4\.40 12000\.0   6500\.0   30\.00)");
  std::vector<std::string> years;
  for (std::size_t i = 4; i < out.size(); ++i) {
    std::smatch mt;
    ASSERT_TRUE(std::regex_match(out[i], mt, line)) << out[i];
    years.push_back(mt[1]);
  }
  EXPECT_EQ(years, (std::vector<std::string>{" 1900", " 1901", " 1902"}));
  EXPECT_EQ(lines(file(3)).size(), 31u);  // header and one row per month
}

TEST_F(LayerPrintout, NextRunWritesItsHeaderAndFirstLineAgain) {
  month(1950.0);
  month(1950.5);
  // Resetting the flag makes the next month print the site header again.
  st.SoilPrintFirstCall = true;
  month(1950.0);  // a new run starting at the same year
  const std::string text = c.text();
  std::size_t count = 0;
  for (std::size_t p = text.find("Site: "); p != std::string::npos; p = text.find("Site: ", p + 1)) ++count;
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(st.LastPrintYear, 1950);
}

TEST_F(LayerPrintout, PhOfTenOrMoreShowsAsterisks) {
  // pH 10 overflows its field and prints as asterisks.
  layers[0].H = 1e-10;
  month(1950.0);
  EXPECT_NE(c.text().find(" **** "), std::string::npos) << c.text();
}

TEST_F(LayerPrintout, StreamGuessFollowsSuccessfulSolvesOnly) {
  month(1950.0);
  const double h = st.StreamHGuess;
  EXPECT_GT(h, 1e-6);
  EXPECT_LT(h, 1e-3);
  // A NaN Bc makes the stream's search fail.
  stream.bc = std::nan("");
  month(1950.1);
  EXPECT_EQ(st.StreamHGuess, h);  // a failed search keeps the previous value
}

}  // namespace
