// The site and soil file, the deposition table and the yearly deposition
// lookup: what every read fills, the conversions to model units, the initial
// sulphate adsorption, the options, and the stops on broken files.
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "FIO.h"
#include "SINGLE.h"
#include "SITEDATA.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

constexpr double Max = std::numeric_limits<double>::max();
const char* const SitePath = "data\\sites\\X\\X";

/// A version 1.1 site and soil file, one entry per read; a test changes the
/// reads it is about.
struct SiteText {
  std::string kind = "Velm";
  std::string version = "1.1";
  std::string counts = "1 1990 2050 2 56.5 13.2";
  std::string switches = "T F T F F T T F T";
  std::string constants = "1 2 3 4 5 6 7 8 9";
  std::string stream = "7 3 8.5";
  std::string names = "Quartz K-feldspar";
  std::vector<std::string> layers = {"1\n0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 2.0 0.5 0.25\n12.5 40"};

  std::string text() const {
    std::string s = kind + "\n" + version + "\n" + counts + "\n" + switches + "\n" + constants + "\n" + stream +
                    "\n" + names + "\n";
    for (const std::string& l : layers) s += l + "\n";
    return s;
  }
};

/// A deposition row: the year and eight values base, base + 1, ...
std::string depRow(double year, double base) {
  std::ostringstream s;
  s << year;
  for (int k = 0; k < 8; ++k) s << '\t' << base + k;
  return s.str();
}

const std::string DepHeader = "Year\tSO4\tCl\tNO3\tNH4\tCa\tMg\tK\tNa\n";

std::string depTable(std::initializer_list<double> years) {
  std::string s = DepHeader;
  double base = 10;
  for (double y : years) s += depRow(y, base += 10) + "\n";
  return s;
}

class SiteFile : public testsupport::TempDirTest {
 protected:
  void write(const SiteText& t, int depScen = 1, const std::string& dep = depTable({1980, 1990, 2000})) {
    writeFile("data/sites/X/X.soil", t.text());
    writeFile("data/sites/X/X.dep" + std::to_string(depScen), dep);
  }
  /// Read the site expecting success.
  SiteRecord read(ScriptedConsole& c, int depScen = 1) {
    SiteRecord site;
    SITEDATA::READVELMFILES(c.rt, SitePath, site, depScen);
    return site;
  }
  /// Read the site expecting the run to end with `status`; the console text.
  std::string fails(const SiteText& t, int status, int depScen = 1,
                    const std::string& dep = depTable({1980, 1990, 2000})) {
    write(t, depScen, dep);
    ScriptedConsole c;
    c.rt.OSCode = 3;
    SiteRecord site;
    try {
      SITEDATA::READVELMFILES(c.rt, SitePath, site, depScen);
      ADD_FAILURE() << "the run went on";
    } catch (const FIO::ProgramEnd& e) {
      EXPECT_EQ(e.status, status);
    }
    return c.text();
  }
  /// Read `t`: where `line` is empty, expecting its layer to be read; else
  /// expecting the stop "Error in file ..., line " + `line`.
  void expectReadOrStop(const SiteText& t, const std::string& line) {
    if (line.empty()) {
      write(t);
      ScriptedConsole c;
      EXPECT_EQ(read(c).layers.size(), 1u);
      return;
    }
    const std::string out = fails(t, FIO::EXIT_FATAL);
    EXPECT_NE(out.find(" Error in file data\\sites\\X\\X.soil, line " + line), std::string::npos) << out;
  }
};

/// The standard file with one read replaced.
SiteText with(std::string SiteText::*read, const std::string& value) {
  SiteText t;
  t.*read = value;
  return t;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(SiteFile, LayerValuesInModelUnits) {
  write(SiteText{});
  ScriptedConsole c;
  const SiteRecord site = read(c);
  ASSERT_EQ(site.layers.size(), 1u);
  const SoilLayer& L = site.layers[0];
  const double coefficient = 2.0 * 2.0 / 1000.0;
  // A version 1.1 file gives the layer no SO4 (its H is 1.0): nothing is
  // adsorbed before the initial-state files give the adsorbed SO4.
  const double adsorbed = 0.0;
  struct Case {
    const char* field;
    double SoilLayer::*member;
    double expected;
  } cases[] = {
      {"thickness", &SoilLayer::thickness, 0.25},
      {"moisture", &SoilLayer::moisture, 0.3},
      {"bulkDensity", &SoilLayer::bulkDensity, 1100},
      {"mineralSurfaceArea", &SoilLayer::mineralSurfaceArea, 2.0e6},
      {"pCO2 (5 x atmosphere)", &SoilLayer::pCO2, 0.002},
      {"layerLineFractionA", &SoilLayer::layerLineFractionA, 0.5},
      {"layerLineFractionB", &SoilLayer::layerLineFractionB, 0.25},
      {"layerLineFractionC", &SoilLayer::layerLineFractionC, 0.1},
      {"layerLineFractionD", &SoilLayer::layerLineFractionD, 0.2},
      {"doc", &SoilLayer::doc, 12},
      {"alSolubility (log 8.5)", &SoilLayer::alSolubility, std::pow(10.0, 8.5)},
      {"cec", &SoilLayer::cec, 3.0e-5},
      {"coadsorptionCharge", &SoilLayer::coadsorptionCharge, 1.5},
      {"so4AdsorptionCoefficient", &SoilLayer::so4AdsorptionCoefficient, coefficient},
      {"so4IsothermSO4Exponent", &SoilLayer::so4IsothermSO4Exponent, 0.5},
      {"so4IsothermHExponent", &SoilLayer::so4IsothermHExponent, 0.25},
      {"H from the default pH 0", &SoilLayer::H, 1.0},
      {"Bc halved", &SoilLayer::Bc, sp(1.0e-5f) * 0.5},
      {"adsorbedSO4", &SoilLayer::adsorbedSO4, adsorbed},
      {"coadsorbedBc", &SoilLayer::coadsorbedBc, 0.5 * adsorbed},
      {"EBc default", &SoilLayer::EBc, 0.5},
      {"wiltWater default", &SoilLayer::wiltWater, sp(0.15f)},
      {"fieldCapWater default", &SoilLayer::fieldCapWater, sp(0.4f)},
      {"bcSelectivity default", &SoilLayer::bcSelectivity, -1.0},
      {"kH_Al default", &SoilLayer::kH_Al, -1.0},
      {"layerOutflow default", &SoilLayer::layerOutflow, 1.0},
      {"soilTemp", &SoilLayer::soilTemp, 0.0},
  };
  for (const Case& k : cases) EXPECT_DOUBLE_EQ(L.*k.member, k.expected) << k.field;
  EXPECT_EQ(L.mineralContent, (std::vector<double>{0.125, 0.4}));
  EXPECT_EQ(L.somc, (std::array<double, 4>{}));
}

TEST_F(SiteFile, GeneralSettingsAndStream) {
  SiteText t;
  t.names = "Quartz AVeryLongMineralNameThatGoesOnAndOn extra words";
  write(t);
  ScriptedConsole c;
  const SiteRecord site = read(c);
  const GeneralData& g = site.general;
  EXPECT_EQ(g.nLayers, 1);
  EXPECT_EQ(g.nMinerals, 2);
  EXPECT_EQ(g.startYear, 1990.0);
  EXPECT_EQ(g.endYear, 2050.0);
  EXPECT_EQ(g.location[1], 56.5);  // the latitude comes first in the file
  EXPECT_EQ(g.location[0], 13.2);
  EXPECT_EQ(g.mineralNames, (std::vector<std::string>{"Quartz", "AVeryLongMineralNameThatGoesOn"}));
  const double constants[] = {g.immobilisationConstant, g.denitrificationConstant, g.nitrificationConstant,
                              g.siteParam4, g.bcUptakeLimitation, g.nh4RootParameter, g.siteParam7,
                              g.siteParam8, g.siteParam9};
  const double expected[] = {1, 2, 3, 4, 1.0, 1.0, 7, 8, 9};  // the two uptake factors are fixed at 1
  for (int k = 0; k < 9; ++k) EXPECT_EQ(constants[k], expected[k]) << "constant " << k + 1;
  EXPECT_DOUBLE_EQ(site.stream.doc, 7);
  EXPECT_DOUBLE_EQ(site.stream.pCO2, 0.0012);
  EXPECT_DOUBLE_EQ(site.stream.alSolubility, std::pow(10.0, 8.5));
  EXPECT_EQ(g.internalTimeUnit, 31536000.0);
  EXPECT_EQ(site.lastDriverTime, 3980.0);
  EXPECT_EQ(site.depositionRow, 1);
  EXPECT_EQ(site.depositionTable[0][0], 1990.0);
  EXPECT_TRUE(contains(c.text(), " xminer layers and minerals:           1           2\n"));
}

TEST_F(SiteFile, SwitchesInTheirOrder) {
  // Four patterns: switch k is bit b of k, so any two switches differ in one of them.
  for (int b = 0; b < 4; ++b) {
    SCOPED_TRACE(b);
    SiteText t;
    t.switches.clear();
    bool want[9];
    for (int k = 1; k <= 9; ++k) {
      want[k - 1] = (k >> b) & 1;
      t.switches += want[k - 1] ? "T " : "F ";
    }
    write(t);
    ScriptedConsole c;
    const GeneralData g = read(c).general;
    const bool got[9] = {g.accountForNProcesses, g.limitingImmobilisation, g.siteSwitch3,
                         g.siteSwitch4,          g.coupledUptake,          g.lumpBaseCations,
                         g.siteSwitch7,          g.separateNH4,            g.siteSwitch9};
    for (int k = 0; k < 9; ++k) EXPECT_EQ(got[k], want[k]) << "switch " << k + 1;
  }
}

TEST_F(SiteFile, CoadsorbedSharesWithoutSolutionCationsAreZero) {
  for (const char* lump : {"T", "F"}) {
    SCOPED_TRACE(lump);
    SiteText t;
    t.switches = std::string("F F F F F ") + lump + " F T F";
    write(t);
    ScriptedConsole c;
    const SoilLayer L = read(c).layers[0];
    EXPECT_EQ(L.coadsorbedBc, 0.0);  // no SO4 adsorbed: 0 shared out over no cations
    EXPECT_EQ(L.coadsorbedCa, 0.0);
    EXPECT_EQ(L.coadsorbedMg, 0.0);
    EXPECT_EQ(L.coadsorbedK, 0.0);
  }
}

TEST_F(SiteFile, KindAndVersionWords) {
  for (const char* kind : {"VELM", "velm", "  Velm  and the rest of the line"}) {
    SCOPED_TRACE(kind);
    SiteText t;
    t.kind = kind;
    write(t);
    ScriptedConsole c;
    EXPECT_EQ(read(c).general.nLayers, 1);
  }
  // Any other pair goes to the older-version reader, which takes the rest of
  // this version 1.1 layout by its own rules and stops.
  struct Case {
    const char* kind;
    const char* version;
    const char* message;
  } older[] = {
      {"Velm", "1.10", " This input file is version1.10\n"},
      {"Velm", "0.6", " Error reading general data 2\n"},            // the switches are no numbers
      {"Windows 0.5", "Velm", " Error reading general data 3\n"},    // platform and version, then task Velm
      {"Parameters", "1.1", " This input file is version1.1\n"},     // the version word comes from line 2
  };
  for (const Case& k : older) {
    SCOPED_TRACE(k.version);
    SiteText t;
    t.kind = k.kind;
    t.version = k.version;
    const std::string out = fails(t, FIO::EXIT_FATAL);
    EXPECT_TRUE(contains(out, " Translating site input from old file format\n")) << out;
    EXPECT_TRUE(contains(out, k.message)) << out;
  }
}

TEST_F(SiteFile, AByteOrderMarkBeforeTheKindWordIsDropped) {
  // As Windows editors save a file in UTF-8, with Windows line ends.
  SiteText t;
  t.kind = "\xEF\xBB\xBFVelm";
  std::string text;
  for (char ch : t.text()) text += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  writeFile("data/sites/X/X.soil", text);
  writeFile("data/sites/X/X.dep1", std::string("\xEF\xBB\xBF").append(depTable({1980, 1990, 2000})));
  ScriptedConsole c;
  const SiteRecord site = read(c);
  EXPECT_FALSE(contains(c.text(), "Translating")) << c.text();
  EXPECT_EQ(site.layers.size(), 1u);
  EXPECT_EQ(site.depositionTable[0][0], 1990.0);
}

// A layer block whose number is not its place (blocks swapped, or one left
// out) stops the run at the number's line, naming both: its values would go
// to the wrong layer.
TEST_F(SiteFile, LayerBlocksOutOfOrderStopAtTheirNumber) {
  SiteText t;
  t.counts = "2 1990 2050 1 56.5 13.2";
  t.names = "Quartz";
  t.layers = {"1\n0.1 0.3 1000 1e6 1 100 100 15 15 5 8 1e-5 2 0 0.5 0.5\n10",
              "3\n0.2 0.3 1300 1e6 1 100 100 15 15 5 8 1e-5 2 0 0.5 0.5\n20"};
  const std::string out = fails(t, FIO::EXIT_FATAL);
  EXPECT_TRUE(contains(out, " Error in file data\\sites\\X\\X.soil, line 11:\n the layer number is 3, in the place of"
                            " layer 2:\n the layer blocks run in order from the top, layer 1 first\n"))
      << out;
  EXPECT_FALSE(contains(out, "Strange input")) << out;
}

TEST_F(SiteFile, NoMineralsStillTakeTheirLines) {
  SiteText t;
  t.counts = "2 1990 2050 0 56.5 13.2";
  t.names = "none";
  t.layers = {"1\n0.1 0.3 1000 1e6 1 100 100 15 15 5 8 1e-5 2 0 0.5 0.5\n-",
              "2\n0.2 0.3 1300 1e6 1 100 100 15 15 5 8 1e-5 2 0 0.5 0.5\n-"};
  write(t);
  ScriptedConsole c;
  const SiteRecord site = read(c);
  EXPECT_TRUE(site.general.mineralNames.empty());
  ASSERT_EQ(site.layers.size(), 2u);
  EXPECT_TRUE(site.layers[1].mineralContent.empty());
  EXPECT_EQ(site.layers[1].thickness, 0.2);
}

TEST_F(SiteFile, DepositionScenarioIsOneDigit) {
  for (int scen : {0, 7, 9}) {
    write(SiteText{}, scen);
    ScriptedConsole c;
    read(c, scen);
    EXPECT_TRUE(contains(c.text(), "=data\\sites\\X\\X.dep" + std::to_string(scen) + "\n")) << c.text();
  }
  const std::string out = fails(SiteText{}, FIO::EXIT_FATAL, 12);
  EXPECT_TRUE(contains(out, "X.dep*")) << out;
}

TEST_F(SiteFile, BrokenFilesStopWithTheirMessage) {
  struct Case {
    const char* name;
    SiteText text;
    int status;
    const char* message;
  } cases[] = {
      {"truncated", [] { SiteText t; t.layers = {"1\n0.25 0.3 1100"}; return t; }(), FIO::EXIT_READ_FAILED,
       " Unexpected end of file data\\sites\\X\\X.soil after line 9: expected a real number"},
      {"a word for a number", with(&SiteText::stream, "7 three 8.5"), FIO::EXIT_READ_FAILED,
       " Read error in file data\\sites\\X\\X.soil at line 6: \"three\" is not a real number"},
      {"a word for a switch", with(&SiteText::switches, "T F maybe F F T T F T"),
       FIO::EXIT_READ_FAILED, "\"maybe\" is not a logical value"},
      {"layer count as a real", with(&SiteText::counts, "1.5 1990 2050 2 56.5 13.2"),
       FIO::EXIT_READ_FAILED, "\"1.5\" is not an integer"},
      {"negative layer count", with(&SiteText::counts, "-2 1990 2050 2 56.5 13.2"),
       FIO::EXIT_FATAL,
       " Error in data given to subroutine defaultsoil:\n Mismatch in number of layers (          -2           0 )\n"},
      {"negative mineral count", with(&SiteText::counts, "1 1990 2050 -1 56.5 13.2"),
       FIO::EXIT_FATAL,
       " Error in data given to subroutine defaultsoil:\n Mismatch in number of minerals (          -1           0 )\n"},
      {"negative mineral count, no layers", with(&SiteText::counts, "0 1990 2050 -1 56.5 13.2"),
       FIO::EXIT_FATAL, " Number of minerals below zero in file data\\sites\\X\\X.soil:          -1\n"},
      {"more layers than the file can hold", with(&SiteText::counts, "2000000000 1990 2050 2 56.5 13.2"),
       FIO::EXIT_FATAL, " Memory allocation failure in readvelmfiles (1)\n Press return to quit\n"},
      {"more minerals than the file can hold",
       with(&SiteText::counts, "1 1990 2050 2000000000 56.5 13.2"), FIO::EXIT_FATAL, " Memory allocation failure in readvelmfiles (1)\n"},
      {"layers times minerals", with(&SiteText::counts, "8 1990 2050 100 56.5 13.2"),
       FIO::EXIT_FATAL, " Memory allocation failure in readvelmfiles (1)\n"},
      {"no layers", with(&SiteText::counts, "0 1990 2050 2 56.5 13.2"), FIO::EXIT_FATAL,
       " Error in file data\\sites\\X\\X.soil, line 3:\n the number of soil layers is 0: a site needs at least"
       " one layer\n Press return to quit\n"},
      {"no bulk density", [] { SiteText t; t.layers = {"1\n0.25 0.3 0 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 2.0 0.5 0\n1 2"}; return t; }(),
       FIO::EXIT_FATAL,
       " Error in file data\\sites\\X\\X.soil, line 9:\n the bulk density of layer 1 is 0: it must be a number"
       " above 0\n"},
      {"a short layer line, which takes the first value of the next line",
       [] {
         SiteText t = with(&SiteText::counts, "2 1990 2050 2 56.5 13.2");
         t.layers = {"1\n0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 2.0 0.5\n12.5 40",
                     "2\n0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 2.0 0.5 0\n12.5 40"};
         return t;
       }(),
       FIO::EXIT_FATAL,
       " Error in file data\\sites\\X\\X.soil, line 10:\n the number after the 16 values of layer 1 is 40: a layer line"
       " holds 16 values\n"},
      {"decimal commas in the isotherm exponents",
       [] { SiteText t; t.layers = {"1\n0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 2.0 0,5 0,5\n1 2"}; return t; }(),
       FIO::EXIT_FATAL,
       " Error in file data\\sites\\X\\X.soil, line 9:\n 0,5: a decimal comma? Write 0.5\n Press return to quit\n"},
      {"an isotherm exponent of 0",
       [] { SiteText t; t.layers = {"1\n0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 2.0 0.5 0\n1 2"}; return t; }(),
       FIO::EXIT_FATAL,
       " Error in file data\\sites\\X\\X.soil, line 9:\n the H exponent of the sulphate isotherm of layer 1 is 0:\n"
       " it must be a number above 0 where the adsorption coefficient is above 0\n"},
      {"a negative isotherm exponent",
       [] {
         SiteText t = with(&SiteText::counts, "2 1990 2050 2 56.5 13.2");
         t.layers = {"1\n0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 0 0 0\n1 2",
                     "2\n0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 1e-3 -0.5 0.5\n1 2"};
         return t;
       }(),
       FIO::EXIT_FATAL,
       " Error in file data\\sites\\X\\X.soil, line 12:\n the SO4 exponent of the sulphate isotherm of layer 2 is"
       " -0.5:\n"},
      {"a start year beyond the record arithmetic", with(&SiteText::counts, "1 2147483648 2050 2 56.5 13.2"),
       FIO::EXIT_FATAL,
       " Error in file data\\sites\\X\\X.soil, line 3:\n the start year is 2147483648: the model counts years up"
       " to 89478485\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string out = fails(k.text, k.status);
    EXPECT_TRUE(contains(out, k.message)) << out;
  }
}

TEST_F(SiteFile, CountsAreCheckedAgainstTheValuesNotTheCharacters) {
  // 4 layers of 300 minerals in a few hundred bytes: repeat counts hold them.
  SiteText t = with(&SiteText::counts, "4 1990 2050 300 56.5 13.2");
  t.names = "300*Quartz";
  const std::string layer = "\n0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 2.0 0.5 0.25\n300*0";
  t.layers = {"1" + layer, "2" + layer, "3" + layer, "4" + layer};
  ASSERT_LT(t.text().size(), 450u);
  write(t);
  ScriptedConsole c;
  const SiteRecord site = read(c);
  ASSERT_EQ(site.layers.size(), 4u);
  EXPECT_EQ(site.layers[3].mineralContent.size(), 300u);
  EXPECT_EQ(site.general.mineralNames[299], "Quartz");
}

// A layer value that no soil has in the unit of the file stops the run at its
// line with the value as written and a hint at the likely unit: value v
// (from 0) of the layer line (line 9) or a mineral content (line 10). The
// values that no process reads, and the isotherm, have no such bound; the
// edges read.
TEST_F(SiteFile, LayerValuesThatNoSoilHasStopAtTheirLineWithAHint) {
  const std::string layer = "0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 1.5 2.0 0.5 0.25";
  const struct {
    std::size_t line;
    std::size_t v;
    const char* written;
    const char* message;  ///< after "Error in file ..., line N:\n"; empty: read
  } cases[] = {
      {9, 0, "250", " the thickness of layer 1 is 250:\n a layer thickness lies from 0.001 to 100 m (mm? 300 mm is 0.30 m)\n"},
      {9, 0, "-0.25", " the thickness of layer 1 is -0.25: a layer thickness lies from 0.001 to 100 m\n"},
      {9, 0, "100", ""},
      // Values that the initial-state soil file gives anew are held to their
      // bounds as well: a unit slip there is a slip.
      {9, 1, "30.0", " the water content of layer 1 is 30.0:\n a water content lies from 0 to 1 m3/m3 (30 % is 0.30)\n"},
      {9, 1, "1", ""},
      {9, 2, "1.1", " the bulk density of layer 1 is 1.1:\n a bulk density lies from 3 to 3000 kg/m3 (g/cm3? 1.2 g/cm3 is"
                    " 1200 kg/m3)\n"},
      {9, 2, "15800", " the bulk density of layer 1 is 15800:\n a bulk density lies from 3 to 3000 kg/m3 (a zero too"
                      " many? 1580, not 15800)\n"},
      {9, 2, "3", ""},
      {9, 2, "3000", ""},
      {9, 3, "-2.0e6", " the mineral surface area of layer 1 is -2.0e6:\n a surface area is not below 0 m2/m3\n"},
      {9, 4, "2600", " the CO2 of layer 1 is 2600:\n a CO2 multiple lies from 0 to 2500 (ppm? 2000 ppm is 5 times"
                     " the air's)\n"},
      {9, 4, "2500", ""},
      {9, 5, "-50", ""},  // a percentage that no process reads
      {9, 9, "-12", " the DOC of layer 1 is -12: a DOC lies from 0 to 1000 mg/l\n"},
      {9, 10, "3.16e8", " the aluminium solubility of layer 1 is 3.16e8:\n an Al solubility log10 lies from 0 to 20"
                        " (the log10, not K: 1e8 is 8.0)\n"},
      {9, 11, "3.0", " the exchange capacity of layer 1 is 3.0:\n a CEC lies from 0 to 0.01 keq/kg (cmol/kg? 9 cmol/kg"
                     " is 9e-5 keq/kg)\n"},
      {9, 12, "-4", " the co-adsorption charge of layer 1 is -4:\n a co-adsorption charge lies from 0 to 2\n"},
      {9, 13, "-1", ""},  // 0 or less: no sulphate adsorption
      {10, 1, "400", " the K-feldspar content of layer 1 is 400:\n a mineral content lies from 0 to 100 % (g/kg? 100 g/kg"
                     " is 10 %)\n"},
      {10, 0, "-12.5", " the Quartz content of layer 1 is -12.5: a mineral content lies from 0 to 100 %\n"},
      // Together the contents are at most the whole soil: g/kg each below 100
      // can add up to more (the rounding of the contents may give 101 %).
      {10, 1, "87.5", ""},
      {10, 1, "88.5", ""},
      {10, 1, "90", " the mineral contents of layer 1 add up to 102.5:\n the contents of a layer add up to at most 100 %"
                    " (g/kg? 100 g/kg is 10 %)\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.line) + ", " + std::to_string(k.v) + ": " + k.written);
    std::istringstream values(k.line == 9 ? layer : "12.5 40");
    std::string edited, value;
    for (std::size_t v = 0; values >> value; ++v) edited.append(v == k.v ? k.written : value).append(" ");
    SiteText t;
    t.layers = {k.line == 9 ? "1\n" + edited + "\n12.5 40" : "1\n" + layer + "\n" + edited};
    expectReadOrStop(t, *k.message ? std::to_string(k.line) + ":\n" + k.message : "");
  }
}

// The counts, years and location (read 3), the constants (read 5) and the
// stream water (read 6): a value that no site has stops the run at its line,
// as written, with the hint of the likely slip; the edges, and the values
// that the set-up replaces or no process reads, are read.
TEST_F(SiteFile, CountsLocationConstantsAndStreamThatNoSiteHasStopAtTheirLine) {
  const struct {
    std::string SiteText::*read;
    const char* value;
    const char* message;  ///< after "Error in file ..., line N:\n"; empty: read
  } cases[] = {
      {&SiteText::counts, "1 1990 2050 2 5862 13.2",
       "3:\n the latitude is 5862:\n a latitude lies from -90 to 90 deg N (degrees and minutes? 56 deg 33' is 56.55)\n"},
      {&SiteText::counts, "1 1990 2050 2 -999 13.2",
       "3:\n the latitude is -999:\n a latitude lies from -90 to 90 deg N (a missing-value code?)\n"},
      {&SiteText::counts, "1 2101 2150 2 56.5 13.2", "3:\n the start year is 2101: a start year is not above 2100\n"},
      // An empty cell would keep the value before it (here the end year).
      {&SiteText::counts, "1,1990,,2,56.5,13.2", "3:\n 1990,,2: an empty value between two commas\n"},
      {&SiteText::counts, "1,1990,2050,2,56.5,13.2,,,", ""},
      {&SiteText::counts, "1 1990 2050 2 90 -999", ""},  // the longitude: no process reads it
      {&SiteText::counts, "1 2000 -999 2 -90 13.2", ""},  // the end year is replaced by 2100
      {&SiteText::counts, "1 1990 2050 2 70 13.2", ""},
      {&SiteText::counts, "1 1990 2050 2 -45 170", ""},
      {&SiteText::constants, "1 2 -0.2 4 5 6 7 8 9",
       "5:\n the nitrification rate constant is -0.2:\n a nitrification rate constant is not below 0 1/yr\n"},
      {&SiteText::constants, "-1 -2 0 -4 -999 -6 -7 -8 -9", ""},  // replaced, or read by no process
      {&SiteText::stream, "8000 3 8.5",
       "6:\n the stream water DOC is 8000:\n a DOC lies from 0 to 1000 mg/l (umol/l? 1 mg/l of carbon is 83 umol/l)\n"},
      {&SiteText::stream, "7 2600 8.5", "6:\n the stream water CO2 is 2600:\n"},
      {&SiteText::stream, "7 3 3.16e8",
       "6:\n the stream water aluminium solubility is 3.16e8:\n an Al solubility log10 lies from 0 to 20 (the log10,"
       " not K: 1e8 is 8.0)\n"},
      {&SiteText::stream, "0 2500 20", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.value);
    expectReadOrStop(with(k.read, k.value), k.message);
  }
}

// The deposition lookups of every run reach 2100, whatever end year the site
// file gives (2050 here): its rows up to 2100 are checked as rows of the run,
// and a row after the end year that does not read does not end the table.
TEST_F(SiteFile, DepositionRowsAreCheckedUpTo2100WhateverTheEndYear) {
  const std::string rows = DepHeader + depRow(1990, 1) + "\n" + depRow(2000, 2) + "\n";
  const std::string row2100 = depRow(2100, 3) + "\n";
  const struct {
    const char* what;
    std::string dep;
    const char* message;  ///< after " Error in file data\sites\X\X.dep1, "
  } cases[] = {
      {"a negative deposition after the end year", rows + "2060 60 150 -20 25 30 32 6 130\n" + row2100,
       "line 4:\n the NO3 deposition is -20: a deposition lies from 0 to 5000 meq/m2/yr\n"},
      {"a row after the end year that does not read", rows + "2060 60 150 n.a. 25 30 32 6 130\n" + row2100,
       "line 4:\n n.a.: does not read as a number; a deposition row holds 9 numbers\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const std::string out = fails(SiteText(), FIO::EXIT_FATAL, 1, k.dep);
    EXPECT_TRUE(contains(out, std::string(" Error in file data\\sites\\X\\X.dep1, ") + k.message)) << out;
  }
}

TEST_F(SiteFile, DemoSiteSkogaby) {
  std::filesystem::create_directories("data/sites");
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo/data/sites/Skogaby", "data/sites/Skogaby");
  for (int scen : {1, 2}) {
    SCOPED_TRACE(scen);
    ScriptedConsole c;
    SiteRecord site;
    SITEDATA::READVELMFILES(c.rt, "data\\sites\\Skogaby\\Skogaby", site, scen);
    EXPECT_GE(site.general.nLayers, 4);
    EXPECT_GE(site.general.nMinerals, 2);
    ASSERT_EQ(site.layers.size(), static_cast<std::size_t>(site.general.nLayers));
    for (const SoilLayer& L : site.layers) {
      EXPECT_GT(L.bulkDensity, 500);
      EXPECT_GT(L.cec, 0);
      EXPECT_EQ(L.mineralContent.size(), static_cast<std::size_t>(site.general.nMinerals));
    }
    const auto& table = site.depositionTable;
    EXPECT_EQ(table[0][0], site.general.startYear);
    std::size_t last = 0;
    while (table[last][0] != Max) ++last;
    EXPECT_EQ(table[last - 1][0], 2100.0);
    EXPECT_EQ(c.text().find("Could not find"), std::string::npos);
  }
}

// ---------------------------------------------------------------------------
// The older site and soil file versions 0.2 to 0.7.

/// 19 layer values of versions 0.3 to 0.6: the 15 of version 0.2, then NO3, Na, SO4, Cl.
const std::string OldLayerValues15 = "0.25 0.3 1100 2.0e6 5 50 25 10 20 12 8.5 3.0e-5 4.5 2.0e-4 0.3";
const std::string OldLayerValues19 = OldLayerValues15 + " 1.0e-5 2.0e-4 4.0e-5 3.0e-4";
/// Fourteen contents that add up to less than the whole soil (97 %).
const std::string FourteenMinerals = "1 2 3 4 5 6 7 8 9 10 11 12 5 14";

/// A version 0.6 file with two layers and two minerals.
std::string version06(const std::string& task = "Velm", const std::string& version = "0.6") {
  return task + "\n" + version + "\n2 1960 2050 3.65 7.3 2 7 3 8.2 56.5 13.2\nQuartz K-feldspar\n" + "1\n" +
         OldLayerValues19 + "\n12.5 40\n2\n" + OldLayerValues19 + "\n20 30\n";
}

/// A version 0.2 to 0.5 file with one layer and the fixed 14 minerals.
std::string version02to05(const std::string& version, const std::string& values) {
  return "Windows " + version + "\nVelm\n1 1 1960 2050 9 9 9 3.65 7.3 7 3\n1\n" + values + "\n" + FourteenMinerals +
         "\n";
}

class OldSiteFile : public testsupport::TempDirTest {
 protected:
  /// Settings held before the read; an older file keeps those it does not give.
  OldSiteFile() {
    site.general.nitrificationConstant = 0.7;
    site.general.siteSwitch7 = true;
    site.general.siteParam4 = 4.0;
    site.general.location = {1.0, 2.0};
    site.general.accountForNProcesses = site.general.coupledUptake = site.general.separateNH4 = true;
    site.general.siteSwitch3 = site.general.siteSwitch4 = site.general.limitingImmobilisation = true;
    site.general.lumpBaseCations = false;
  }
  void write(const std::string& soil) {
    writeFile("data/sites/X/X.soil", soil);
    writeFile("data/sites/X/X.dep1", depTable({1950, 1960, 1970}));
  }
  /// Read expecting success; the console text.
  std::string read(const std::string& soil) {
    write(soil);
    ScriptedConsole c;
    SITEDATA::READVELMFILES(c.rt, SitePath, site, 1);
    return c.text();
  }
  /// Read expecting the fatal stop; the console text. `closed`: the file was
  /// closed before the stop.
  std::string stops(const std::string& soil, bool* closed = nullptr) {
    write(soil);
    ScriptedConsole c;
    c.rt.OSCode = 3;
    try {
      SITEDATA::READVELMFILES(c.rt, SitePath, site, 1);
      ADD_FAILURE() << "the run went on";
    } catch (const FIO::ProgramEnd& e) {
      EXPECT_EQ(e.status, FIO::EXIT_FATAL);
    }
    if (closed) *closed = !FIO::isOpenByName(c.rt, "data\\sites\\X\\X.soil");
    return c.text();
  }
  SiteRecord site;
};

TEST_F(OldSiteFile, Version06LayersInModelUnits) {
  const std::string out = read(version06());
  EXPECT_TRUE(contains(out, " Translating site input from old file format\n xminer layers and minerals:           2"
                            "           2\n")) << out;
  ASSERT_EQ(site.layers.size(), 2u);
  const SoilLayer& L = site.layers[0];
  struct Case {
    const char* field;
    double SoilLayer::*member;
    double expected;
  } cases[] = {
      {"thickness", &SoilLayer::thickness, 0.25},
      {"moisture", &SoilLayer::moisture, 0.3},
      {"bulkDensity", &SoilLayer::bulkDensity, 1100},
      {"mineralSurfaceArea", &SoilLayer::mineralSurfaceArea, 2.0e6},
      {"pCO2 (5 x atmosphere)", &SoilLayer::pCO2, 0.002},
      {"layerLineFractionA", &SoilLayer::layerLineFractionA, 0.5},
      {"layerLineFractionB", &SoilLayer::layerLineFractionB, 0.25},
      {"layerLineFractionC", &SoilLayer::layerLineFractionC, 0.1},
      {"layerLineFractionD", &SoilLayer::layerLineFractionD, 0.2},
      {"doc", &SoilLayer::doc, 12},
      {"alSolubility (log 8.5)", &SoilLayer::alSolubility, std::pow(10.0, 8.5)},
      {"cec", &SoilLayer::cec, 3.0e-5},
      {"H from pH 4.5", &SoilLayer::H, std::pow(10.0, -4.5)},
      {"Bc halved", &SoilLayer::Bc, 1.0e-4},
      {"EBc", &SoilLayer::EBc, 0.3},
      {"NO3", &SoilLayer::NO3, 1.0e-5},
      {"Na", &SoilLayer::Na, 2.0e-4},
      {"SO4 halved", &SoilLayer::SO4, 2.0e-5},
      {"Cl", &SoilLayer::Cl, 3.0e-4},
      {"coadsorptionCharge zero", &SoilLayer::coadsorptionCharge, 0.0},
      {"layerOutflow zero", &SoilLayer::layerOutflow, 0.0},
      {"so4IsothermSO4Exponent zero", &SoilLayer::so4IsothermSO4Exponent, 0.0},
      {"so4IsothermHExponent zero", &SoilLayer::so4IsothermHExponent, 0.0},
      {"no SO4 adsorption coefficient", &SoilLayer::so4AdsorptionCoefficient, 0.0},
      {"no adsorbed SO4", &SoilLayer::adsorbedSO4, 0.0},
      {"no co-adsorbed Bc", &SoilLayer::coadsorbedBc, 0.0},
      {"bcSelectivity", &SoilLayer::bcSelectivity, -1.0},
      {"layerInflow default", &SoilLayer::layerInflow, 1.0},
      {"wiltWater default", &SoilLayer::wiltWater, sp(0.15f)},
  };
  for (const Case& k : cases) EXPECT_DOUBLE_EQ(L.*k.member, k.expected) << k.field;
  EXPECT_EQ(L.mineralContent, (std::vector<double>{0.125, 0.4}));
  EXPECT_EQ(site.layers[1].mineralContent, (std::vector<double>{0.2, 0.3}));
  EXPECT_EQ(site.layers[1].thickness, 0.25);
}

TEST_F(OldSiteFile, Version06SettingsStreamAndSwitches) {
  read(version06("continueVelm"));
  const GeneralData& g = site.general;
  EXPECT_TRUE(g.oldFormat0607);
  EXPECT_EQ(g.nLayers, 2);
  EXPECT_EQ(g.nMinerals, 2);
  EXPECT_EQ(g.startYear, 1960.0);
  EXPECT_EQ(g.endYear, 2050.0);
  EXPECT_DOUBLE_EQ(g.oldParamA, 3.65 * 365);
  EXPECT_DOUBLE_EQ(g.oldParamB, 7.3 / 365);
  EXPECT_EQ(g.immobilisationConstant, 0.0);
  EXPECT_EQ(g.denitrificationConstant, 0.0);
  EXPECT_EQ(g.location, (std::array<double, 2>{13.2, 56.5}));  // the latitude comes first in the file
  EXPECT_EQ(g.mineralNames, (std::vector<std::string>{"Quartz", "K-feldspar"}));
  EXPECT_DOUBLE_EQ(site.stream.doc, 7);
  EXPECT_DOUBLE_EQ(site.stream.pCO2, 0.0012);
  EXPECT_DOUBLE_EQ(site.stream.alSolubility, std::pow(10.0, 8.2));
  EXPECT_EQ(g.internalTimeUnit, 31536000.0);
  // Only lumped base cations, no nitrogen processes, whatever was set before.
  EXPECT_TRUE(g.lumpBaseCations);
  for (bool off : {g.accountForNProcesses, g.siteSwitch3, g.siteSwitch4, g.coupledUptake, g.limitingImmobilisation,
                   g.separateNH4})
    EXPECT_FALSE(off);
  // What the older layout does not give keeps its earlier value.
  EXPECT_EQ(g.nitrificationConstant, 0.7);
  EXPECT_TRUE(g.siteSwitch7);
  EXPECT_EQ(g.siteParam4, 4.0);
  // The deposition table follows as for a version 1.1 file.
  EXPECT_EQ(site.depositionTable[0][0], 1960.0);
  EXPECT_EQ(site.lastDriverTime, 3920.0);
}

TEST_F(OldSiteFile, Versions02To05) {
  struct Case {
    const char* version;
    std::string values;
    double no3;  ///< after the conversions
  } cases[] = {
      {"0.2", OldLayerValues15, 0.0},  // no nitrate, sodium, sulphate or chloride
      {"0.3", OldLayerValues19, 1.0e-5},
      {"0.4", OldLayerValues19, 1.0e-5},
      {"0.5", OldLayerValues19, 1.0e-5},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.version);
    site = SiteRecord{};
    site.general.location = {1.0, 2.0};
    site.general.oldFormat0607 = true;  // left by an earlier 0.6 file
    const std::string out = read(version02to05(k.version, k.values));
    EXPECT_TRUE(contains(out, " xminer layers and minerals:           1          14\n")) << out;
    const GeneralData& g = site.general;
    EXPECT_FALSE(g.oldFormat0607);
    EXPECT_EQ(g.nMinerals, 14);
    EXPECT_EQ(g.mineralNames, std::vector<std::string>(14));
    EXPECT_EQ(g.location, (std::array<double, 2>{1.0, 2.0}));
    EXPECT_EQ(g.startYear, 1960.0);
    EXPECT_DOUBLE_EQ(g.oldParamA, 3.65 * 365);
    EXPECT_DOUBLE_EQ(site.stream.doc, 7);
    EXPECT_DOUBLE_EQ(site.stream.pCO2, 0.0012);
    EXPECT_DOUBLE_EQ(site.stream.alSolubility, std::pow(10.0, 8.5));
    ASSERT_EQ(site.layers.size(), 1u);
    const SoilLayer& L = site.layers[0];
    EXPECT_DOUBLE_EQ(L.H, std::pow(10.0, -4.5));
    EXPECT_DOUBLE_EQ(L.EBc, 0.3);
    EXPECT_DOUBLE_EQ(L.NO3, k.no3);
    EXPECT_EQ(L.Cl == 0.0, k.no3 == 0.0);
    ASSERT_EQ(L.mineralContent.size(), 14u);
    EXPECT_DOUBLE_EQ(L.mineralContent[13], 0.14);
    EXPECT_EQ(site.depositionTable[0][0], 1960.0);
  }
}

TEST_F(OldSiteFile, TaskWords) {
  struct Case {
    const char* task;
    bool accepted;
    const char* message;  ///< when not accepted
  } cases[] = {
      {"Velm", true, ""},
      {"VELM", true, ""},
      {"continueVelm", true, ""},
      {"CONTINUEvelm", true, ""},
      // Let through by the task check, then refused as the wrong kind.
      {"RegionalVelm", false, " This seems to be the wrong kind of file. Expected 'Velm' but foundRegionalVelm\n"},
      {"continueRegionalVelmW", false, "Expected 'Velm' but foundRegionalVelmW\n"},
      {"VelmW", false, "Expected 'Velm' but foundVelmW\n"},
      // Refused by the task check.
      {"Parameters", false,
       " The task is specified asParameters\n"
       // A free-format line continues at 80 characters.
       " It should be specified as Velm, RegionalVelm (both optionally preceded by \"cont\n"
       " inue\"\n"
       " or followed by \"W\") or Parameters\n Press return to quit\n"},
      {"continue", false, " The task is specified as\n"},
      {"Vel", false, " The task is specified asVel\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.task);
    site = SiteRecord{};
    if (k.accepted) {
      read(version06(k.task));
      EXPECT_EQ(site.layers.size(), 2u);
      continue;
    }
    bool closed = false;
    const std::string out = stops(version06(k.task), &closed);
    EXPECT_TRUE(contains(out, k.message)) << out;
    const bool readWhole = contains(out, "wrong kind");
    EXPECT_EQ(closed, readWhole);
    if (readWhole) {
      EXPECT_EQ(site.layers[1].mineralContent, (std::vector<double>{20, 30}));
    }
  }
}

TEST_F(OldSiteFile, Version07StopsAfterItsMineralNames) {
  const std::string out = stops(version06("Velm", "0.7"));
  EXPECT_TRUE(contains(out, " xminer layers and minerals:           2           2\n"
                            " Reading 0.7 file format not fully implemented\n Press return to quit\n"))
      << out;
  const GeneralData& g = site.general;
  EXPECT_TRUE(g.oldFormat0607);
  EXPECT_EQ(g.mineralNames, (std::vector<std::string>{"Quartz", "K-feldspar"}));
  EXPECT_EQ(g.immobilisationConstant, 3.65);  // in place of the two values of version 0.6
  EXPECT_EQ(g.denitrificationConstant, 7.3);
  EXPECT_EQ(g.oldParamA, -1.0);
  EXPECT_EQ(g.oldParamB, 14.0);
}

TEST_F(OldSiteFile, BrokenFilesStopWithTheirMessage) {
  const std::string layer1 = "1\n" + OldLayerValues19 + "\n12.5 40\n";
  const std::string head06 = "Velm\n0.6\n2 1960 2050 3.65 7.3 2 7 3 8.2 56.5 13.2\nQuartz K-feldspar\n";
  struct Case {
    const char* name;
    std::string soil;
    const char* message;
  } cases[] = {
      {"version 0.8", "Velm\n0.8\n1 1960 2050\n",
       " Translating site input from old file format\n This input file is version0.8\n"
       " The file version should be 0.2, 0.3, 0.4, 0.5, 0.6 or 0.7\n Press return to quit\n"},
      {"a 1.1 file of another kind", "Parameters\n1.1\n1 1960 2050\n", " This input file is version1.1\n"},
      {"no task line", "Windows\n0.5\n", " Error reading task\n"},
      {"first layer not 1", "Windows 0.5\nVelm\n2 1 1960 2050 9 9 9 3.65 7.3 7 3\n",
       " firstlayer must equal 1\n Press return to quit\n"},
      {"general data of 0.5", "Windows 0.5\nVelm\n1 1 1960 2050 9 9 9 3.65 7.3 x 3\n",
       " Error reading general data 3\n"},
      {"general data of 0.6", "Velm\n0.6\n2 1960 2050 3.65 7.3 2.5 7 3 8.2 56.5 13.2\n",
       " Error reading general data 2\n"},
      {"general data of 0.7", "Velm\n0.7\n2 1960 2050 3.65 7.3 2 7 3\n", " Error reading general data 1\n"},
      {"no mineral names", "Velm\n0.6\n2 1960 2050 3.65 7.3 2 7 3 8.2 56.5 13.2\n", " Error reading mineral names\n"},
      {"layer number missing", head06 + layer1, " Error reading layer number           2\n"},
      {"layer out of order", head06 + layer1 + "3\n",
       " Unexpected file format. Expected info on layer           2\n but found info on layer           3\n"},
      {"layer values", head06 + layer1 + "2\n0.25 0.3 dense\n", " Error reading layer data\n"},
      {"13 minerals of 0.5",
       "Windows 0.5\nVelm\n1 1 1960 2050 9 9 9 3.65 7.3 7 3\n1\n" + OldLayerValues19 + "\n1 2 3 4 5 6 7 8 9 10 11 12 13\n",
       " Error reading mineral data\n"},
      {"negative layer count", "Velm\n0.6\n-2 1960 2050 3.65 7.3 2 7 3 8.2 56.5 13.2\n",
       " Error in data given to subroutine defaultsoil:\n Mismatch in number of layers (          -2           0 )\n"},
      {"negative mineral count", "Velm\n0.6\n0 1960 2050 3.65 7.3 -1 7 3 8.2 56.5 13.2\n-\n",
       " Number of minerals below zero in file data\\sites\\X\\X.soil:          -1\n"},
      {"more layers than the file can hold", "Velm\n0.6\n2000000000 1960 2050 3.65 7.3 2 7 3 8.2 56.5 13.2\n",
       " Memory allocation failure in initsitedata (1)\n Press return to quit\n"},
      {"more minerals than the file can hold", "Velm\n0.6\n1 1960 2050 3.65 7.3 2000000000 7 3 8.2 56.5 13.2\n",
       " Memory allocation failure in initsitedata (1)\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    site = SiteRecord{};
    const std::string out = stops(k.soil);
    EXPECT_TRUE(contains(out, k.message)) << out;
  }
}

// The older versions take the bounds of version 1.1 where their values
// stand in its units, and bounds of their own for the pH and the base
// saturation of a layer; the stop names the line and the value as written.
TEST_F(OldSiteFile, ValuesThatNoSoilHasStopAtTheirLine) {
  const std::string head05 = "Windows 0.5\nVelm\n1 1 1960 2050 9 9 9 3.65 7.3 7 3\n1\n";
  const std::string layer = OldLayerValues19;
  const auto edited = [](const std::string& values, std::size_t v, const std::string& value) {
    std::istringstream in(values);
    std::string out, word;
    for (std::size_t k = 0; in >> word; ++k) out.append(k ? " " : "").append(k == v ? value : word);
    return out;
  };
  const struct {
    const char* what;
    std::string soil;
    const char* message;  ///< after " Error in file data\sites\X\X.soil, "
  } cases[] = {
      {"a latitude in degrees and minutes, 0.6",
       "Velm\n0.6\n2 1960 2050 3.65 7.3 2 7 3 8.2 5862 13.2\nQuartz K-feldspar\n",
       "line 3:\n the latitude is 5862:\n"},
      {"a stream DOC in umol/l, 0.5", "Windows 0.5\nVelm\n1 1 1960 2050 9 9 9 3.65 7.3 2000 3\n",
       "line 3:\n the stream water DOC is 2000:\n"},
      {"a start year after the run, 0.5", "Windows 0.5\nVelm\n1 1 2101 2150 9 9 9 3.65 7.3 7 3\n",
       "line 3:\n the start year is 2101: a start year is not above 2100\n"},
      {"a thickness in mm, 0.5", head05 + edited(layer, 0, "250") + "\n" + FourteenMinerals + "\n",
       "line 5:\n the thickness of layer 1 is 250:\n a layer thickness lies from 0.001 to 100 m"},
      {"a pH in percent of something, 0.5", head05 + edited(layer, 12, "45") + "\n" + FourteenMinerals + "\n",
       "line 5:\n the pH of layer 1 is 45: a pH lies from 0 to 14\n"},
      {"a base saturation in percent, 0.2", head05 + edited(OldLayerValues15, 14, "30") + "\n" + FourteenMinerals + "\n",
       "line 5:\n the base saturation of layer 1 is 30:\n a base saturation lies from 0 to 1 (30 % is 0.30)\n"},
      {"a mineral content in g/kg, 0.5", head05 + layer + "\n1 400 3 4 5 6 7 8 9 10 11 12 5 14\n",
       "line 6:\n mineral 2 of layer 1 is 400:\n a mineral content lies from 0 to 100 % (g/kg? 100 g/kg is 10 %)\n"},
      {"mineral contents in g/kg, each below 100, 0.5", head05 + layer + "\n10 10 10 10 10 10 10 10 10 10 10 10 10 10\n",
       "line 6:\n the mineral contents of layer 1 add up to 140:\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    site = SiteRecord{};
    const std::string out = stops(k.soil);
    EXPECT_TRUE(contains(out, std::string(" Error in file data\\sites\\X\\X.soil, ") + k.message)) << out;
  }
  // The concentrations of an older layer line take any number:
  // SITE_soil.init gives them anew.
  read(version02to05("0.3", edited(edited(layer, 13, "-999"), 18, "1e3")));
  EXPECT_EQ(site.layers.size(), 1u);
}

// Every number that the readers of the site and soil file and of its
// deposition table take goes through an entry, for every version.
TEST_F(OldSiteFile, EveryNumberOfEveryVersionIsDeclared) {
  const std::string files[] = {version06(), version02to05("0.2", OldLayerValues15),
                               version02to05("0.5", OldLayerValues19),
                               with(&SiteText::counts, "1 1960 2050 2 56.5 13.2").text()};
  for (const std::string& soil : files) {
    SCOPED_TRACE(soil.substr(0, soil.find('\n', soil.find('\n') + 1)));
    write(soil);
    std::vector<std::string> undeclared;
    ScriptedConsole c;
    c.rt.undeclaredNumbers = &undeclared;
    site = SiteRecord{};
    SITEDATA::READVELMFILES(c.rt, SitePath, site, 1);
    c.rt.closeAll();
    EXPECT_TRUE(undeclared.empty()) << (undeclared.empty() ? "" : undeclared.front());
  }
}

TEST(SiteDefaults, EveryLayerGetsItsDefaults) {
  ScriptedConsole c;
  SiteRecord site;
  site.layers.assign(2, SoilLayer{});
  for (SoilLayer& L : site.layers) {
    L.mineralContent.assign(3, 7.0);
    L.NO3 = 4.0;
  }
  SITEDATA::DEFAULTSOIL(c.rt, site, 2, 3);
  SoilLayer expected;
  expected.thickness = expected.layerLineFractionC = expected.layerLineFractionD = sp(0.15f);
  expected.wiltWater = expected.so4IsothermSO4Exponent = expected.so4IsothermHExponent = sp(0.15f);
  expected.bulkDensity = 1200.0;
  expected.mineralSurfaceArea = 5.0e6;
  expected.cec = sp(2.0e-5f);
  expected.moisture = sp(0.3f);
  expected.fieldCapWater = sp(0.4f);
  expected.relWater = expected.EBc = 0.5;
  expected.doc = expected.pCO2 = 5.0;
  expected.alSolubility = 9.0;
  expected.bcSelectivity = expected.kH_Al = expected.kH_Ca = expected.kH_Mg = expected.kH_K = -1.0;
  expected.layerInflow = expected.layerOutflow = expected.layerLineFractionA = expected.layerLineFractionB = 1.0;
  expected.coadsorptionCharge = 2.0;
  expected.Bc = sp(1.0e-5f);
  expected.mineralContent.assign(3, 0.0);
  for (const SoilLayer& L : site.layers) EXPECT_EQ(L, expected);
}

TEST(SiteDefaults, SettingsAndStream) {
  ScriptedConsole c;
  GeneralData g;
  g.mineralNames = {"a", "b"};
  g.separateNH4 = true;
  SITEDATA::DEFAULTGENERAL(c.rt, g, 2, false);
  EXPECT_EQ(g.nLayers, 1);
  EXPECT_EQ(g.nMinerals, 14);
  EXPECT_EQ(g.mineralNames, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(g.startYear, 1800.0);
  EXPECT_EQ(g.location, (std::array<double, 2>{-1.0, -1.0}));
  EXPECT_EQ(g.nh4RootParameter, sp(0.99f));
  EXPECT_FALSE(g.separateNH4);
  EXPECT_TRUE(g.accountForNProcesses);
  try {
    SITEDATA::DEFAULTGENERAL(c.rt, g, 3, false);
    ADD_FAILURE() << "a wrong mineral count went on";
  } catch (const FIO::ProgramEnd&) {
  }
  EXPECT_TRUE(contains(c.text(), " Error in data given to subroutine defaultgeneral:\n"
                                 " Mismatch in number of minerals (           3           2 )\n"));
  StreamWater s;
  SITEDATA::DEFAULTSTREAM(s);
  EXPECT_EQ(s.doc, 7.0);
  EXPECT_EQ(s.pCO2, 2.0);
  EXPECT_EQ(s.alSolubility, sp(8.1f));
}

// ---------------------------------------------------------------------------
// The deposition table reader.

struct TableRead {
  std::vector<std::vector<double>> table;
  int nLines = 0, row = 0;
  std::string console;
};

class DepositionTable : public testsupport::TempDirTest {
 protected:
  TableRead read(const std::string& content, double start, int nCols = 9) {
    writeFile("d.dep1", content);
    ScriptedConsole c;
    TableRead r;
    SITEDATA::READTHEFILE2(c.rt, "d   ", ".dep1", start, 2100.0, r.table, nCols, r.nLines, r.row);
    r.console = c.text();
    return r;
  }
  std::string fails(const std::string& content, double start, int nCols = 9) {
    writeFile("d.dep1", content);
    ScriptedConsole c;
    c.rt.OSCode = 3;
    std::vector<std::vector<double>> table;
    int nLines = 0, row = 0;
    try {
      SITEDATA::READTHEFILE2(c.rt, "d", ".dep1", start, 2100.0, table, nCols, nLines, row);
      ADD_FAILURE() << "the run went on";
    } catch (const FIO::ProgramEnd& e) {
      EXPECT_EQ(e.status, FIO::EXIT_FATAL);
    }
    return c.text();
  }
};

TEST_F(DepositionTable, StartSearchAndSentinel) {
  struct Case {
    const char* name;
    std::string content;
    double start;
    std::vector<double> keys;  ///< keys of the rows read, the sentinel last
    bool warning;
  } cases[] = {
      {"earlier rows dropped", depTable({1980, 1985, 1990, 1995}), 1990, {1990, 1995, Max}, false},
      {"start year missing", depTable({1990, 1995}), 1992, {1995, Max}, true},
      {"start rounded to a whole year", depTable({1990, 1991}), 1989.6, {1990, 1991, Max}, false},
      {"keys rounded, halves away from zero", depTable({1990.4, 1990.5, 1992}), 1991, {1990.5, 1992, Max}, false},
      // Lines after the last row that hold no row end the table quietly.
      {"a note after the last row", DepHeader + depRow(1990, 1) + "\n" + depRow(1991, 2) +
           "\nend of the table\n\nsource: EMEP; 2019 x 1 2 3 4 5 6 7 8\n", 1990, {1990, 1991, Max}, false},
      {"a note with semicolons after the last row", DepHeader + depRow(1990, 1) + "\nEMEP;2019;revised\n", 1990,
       {1990, Max}, false},
      {"notes after the values", DepHeader + depRow(1990, 1) + "\t\tmeq/m2/yr; a note\n" + depRow(1991, 2) +
           " , from 1991 on\n", 1990, {1990, 1991, Max}, false},
      {"empty lines between rows", DepHeader + "\n" + depRow(1990, 1) + "\n\n  \n" + depRow(1991, 2) + "\n", 1990,
       {1990, 1991, Max}, false},
      {"semicolon heading, tab rows", "Year;SO4;Cl;NO3;NH4;Ca;Mg;K;Na\n" + depRow(2000, 1) + "\n", 2000,
       {2000, Max}, false},
      {"blank lines at the end", depTable({2000, 2001}) + "\n\n", 2000, {2000, 2001, Max}, false},
      {"values joined by commas", "Year,SO4,Cl,NO3,NH4,Ca,Mg,K,Na\n2000,60,150,20,25,30,32,6,130\n"
                                  "2001,61,150,21,26,30,32,6,130\n", 2000, {2000, 2001, Max}, false},
      // Rows that the run never uses: after its last year (2100), where a
      // spreadsheet that runs on writes rows without values, and before its
      // start year. They may stand out of order among themselves and hold
      // empty cells; so may every row after its last value.
      {"a row after the last year that does not read", depTable({2099, 2100}) +
           "2101\tn.a.\tn.a.\tn.a.\tn.a.\tn.a.\tn.a.\tn.a.\tn.a.\n2102\t#N/A\n", 2099, {2099, 2100, Max}, false},
      {"rows after the last year out of order", depTable({2100, 2150, 2120}), 2100, {2100, 2150, 2120, Max}, false},
      {"rows before the start year out of order", depTable({1980, 1970, 1990}), 1990, {1990, Max}, false},
      {"empty cells after the values", "Year,SO4,Cl,NO3,NH4,Ca,Mg,K,Na\n2000,60,150,20,25,30,32,6,130,,\n", 2000,
       {2000, Max}, false},
      {"empty cells and codes in rows that the run never uses",
       "Year,SO4,Cl,NO3,NH4,Ca,Mg,K,Na\n1980,60,,20,25,30,32,6,130\n1985,-999,150,20,25,30,32,6,130\n"
       "2000,60,150,20,25,30,32,6,130\n2101,60,,20,-999,30,32,6,130\n", 2000, {2000, 2101, Max}, false},
      {"depositions of 0", DepHeader + "2000 0 0 0 0 0 0 0 0.0\n", 2000, {2000, Max}, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const TableRead r = read(k.content, k.start);
    int lines = 0;
    for (char ch : k.content) lines += ch == '\n';
    EXPECT_EQ(r.nLines, lines);
    ASSERT_EQ(r.table.size(), static_cast<std::size_t>(lines) + 1);
    EXPECT_EQ(r.row, 1);
    for (std::size_t i = 0; i < k.keys.size(); ++i) EXPECT_EQ(r.table[i][0], k.keys[i]) << "row " << i + 1;
    const std::size_t s = k.keys.size() - 1;
    if (s > 0) {
      for (int col = 1; col < 9; ++col) EXPECT_EQ(r.table[s][col], r.table[s - 1][col]);
    }
    EXPECT_EQ(contains(r.console, " Could not find"), k.warning) << r.console;
    if (!k.warning) {
      EXPECT_EQ(r.console, "          20 =d.dep1\n");
    }
  }
}

TEST_F(DepositionTable, MissingStartWarningNamesStartAndFile) {
  const TableRead r = read(depTable({1990, 1995}), 1992);
  EXPECT_TRUE(contains(r.console, " Could not find   1992.00000000000      in the filed.dep1\n")) << r.console;
  EXPECT_EQ(r.table[0][1], 30.0);
  // Where the start year comes from, as the site and soil file tells it.
  writeFile("d.dep1", depTable({1990, 1995}));
  ScriptedConsole c;
  TableRead t;
  SITEDATA::READTHEFILE2(c.rt, "d", ".dep1", 1992, 2100.0, t.table, 9, t.nLines, t.row,
                         "The start year is 1992 in s.soil, line 3");
  EXPECT_TRUE(contains(c.text(), "in the filed.dep1\n The start year is 1992 in s.soil, line 3\n")) << c.text();
}

TEST_F(DepositionTable, FaultsStopWithTheirMessage) {
  struct Case {
    const char* name;
    std::string content;
    double start;
    int nCols;
    const char* message;
  } cases[] = {
      {"start beyond the last row", depTable({1990, 1995}), 2000, 9,
       " Error in reading filed.dep1\n It seems it is only one line long!?\n Can't continue\n Press return to quit\n"},
      {"heading only", DepHeader, 1990, 9, " Error in reading filed.dep1\n It seems it is only one line long!?\n"},
      // The heading counts the columns: the stop names its line.
      {"eight columns", "Year\tSO4\tCl\tNO3\tNH4\tCa\tMg\tK\n", 1990, 9,
       " Unexpected number of columns in filed.dep1\n Expected            9  columns, but found            8\n"
       " Error in file d.dep1, line 1:\n the heading holds 8 names: it holds 9 names, one for each column\n"},
      {"ten columns", "Year,SO4,Cl,NO3,NH4,Ca,Mg,K,Na,X\n", 1990, 9,
       " Expected            9  columns, but found           10\n Error in file d.dep1, line 1:\n"
       " the heading holds 10 names: it holds 9 names, one for each column\n"},
      {"names separated by blanks", "Year SO4 Cl NO3 NH4 Ca Mg K Na\n" + depRow(1990, 1) + "\n", 1990, 9,
       " Expected            9  columns, but found            1\n Error in file d.dep1, line 1:\n"
       " the heading's names are separated by blanks: they are separated by tabs\n"},
      {"an empty line for the heading", "\n" + depRow(1990, 1) + "\n", 1990, 9,
       " Error in file d.dep1, line 1:\n line 1 is empty: it holds the heading, 9 names separated by tabs\n"},
      {"empty file", "", 1990, 1,
       " Couldn't read the filed.dep1\n Check that it is not empty and make sure it is a text file\n Can't continue\n"},
      // A row stands on one line of its own: a short row would take the next
      // row's year. A decimal comma is named as written.
      {"a row without its Na value", DepHeader + depRow(1990, 1) + "\n1991 1 2 3 4 5 6 7\n" + depRow(1992, 3) + "\n",
       1990, 9,
       " Error in file d.dep1, line 3:\n the number of values on the line is 8: a deposition row holds 9 on one"
       " line\n Press return to quit\n"},
      {"a short row before the start year", DepHeader + "1980 1 2\n" + depRow(1990, 1) + "\n", 1990, 9,
       " Error in file d.dep1, line 2:\n the number of values on the line is 3: a deposition row"},
      {"a short last row", DepHeader + depRow(1990, 1) + "\n" + depRow(1991, 2) + "\n1992 1 2 3\n", 1990, 9,
       " Error in file d.dep1, line 4:\n the number of values on the line is 4: a deposition row"},
      {"a short row before a word", DepHeader + depRow(1990, 1) + "\n1991 1 2 3\nend\n", 1990, 9,
       " Error in file d.dep1, line 3:\n the number of values on the line is 4: a deposition row"},
      {"decimal commas", DepHeader + depRow(1990, 1) + "\n1991\t60,0\t150,0\t20,0\t25,5\t30,0\t32,0\t6,0\t130,0\n",
       1990, 9,
       " Error in file d.dep1, line 3:\n 60,0: a decimal comma? Write 60.0\n Press return to quit\n"},
      {"a number too many before a note", DepHeader + depRow(1990, 1) + " 7 samples\n", 1990, 9,
       " Error in file d.dep1, line 2:\n the number after the 9 columns is 7: the heading line names 9 columns\n"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string out = fails(k.content, k.start, k.nCols);
    EXPECT_TRUE(contains(out, k.message)) << out;
  }
}

// A row that does not read would end the table, and the last row read would
// hold to 2100: it stops the run where its year reads, or where a row
// follows it, with the line and the value as written. A row of a spreadsheet
// that separates its values by semicolons gets the separators named.
TEST_F(DepositionTable, ARowThatDoesNotReadStopsWhereTheTableGoesOn) {
  const std::string row1990 = DepHeader + depRow(1990, 1) + "\n";
  const std::string row1992 = depRow(1992, 3) + "\n";
  const struct {
    const char* name;
    std::string content;
    const char* message;  ///< after " Error in file d.dep1, "
  } cases[] = {
      {"a typo in a middle row", row1990 + "1991\t1O5.0\t150\t38\t38.5\t34.5\t32\t6.6\t130\n" + row1992,
       "line 3:\n 1O5.0: does not read as a number; a deposition row holds 9 numbers\n Press return to quit\n"},
      {"a spreadsheet's n.a.", row1990 + "1991\t12\t150\tn.a.\t38.5\t34.5\t32\t6.6\t130\n" + row1992,
       "line 3:\n n.a.: does not read as a number"},
      {"a spreadsheet's #N/A", row1990 + "1991,12,150,#N/A,38.5,34.5,32,6.6,130\n" + row1992,
       "line 3:\n #N/A: does not read as a number"},
      {"a typo in the last row", row1990 + "1991 12 150 38 38.5 34.5 32 6.6 13O\n\nend\n",
       "line 3:\n 13O: does not read as a number"},
      {"a typo in a row before the start year", DepHeader + "1980 1 2 3 4 5 6 7 x\n" + depRow(1990, 1) + "\n",
       "line 2:\n x: does not read as a number"},
      {"a typo in the year", row1990 + "19S1 12 150 38 38.5 34.5 32 6.6 130\n" + row1992,
       "line 3:\n 19S1: does not read as a year; a deposition row holds 9 numbers\n"},
      {"a typo in the year of the last row", row1990 + "21O0 12 150 38 38.5 34.5 32 6.6 130\n",
       "line 3:\n 21O0: does not read as a year; a deposition row holds 9 numbers\n"},
      {"n.a. for the year of the last row", row1990 + "n.a.,12,150,38,38.5,34.5,32,6.6,130\nend\n",
       "line 3:\n n.a.: does not read as a year; a deposition row holds 9 numbers\n"},
      {"a row that does not read after the last year, then a row of the run", row1990 + "2101 n.a.\n" + row1992,
       "line 4:\n the year 1992 follows 2101 of line 3:\n the rows run in order of year, each year once\n"},
      {"a note between rows", row1990 + "end of the first part\n\n" + row1992,
       "line 3:\n end: does not read as a year, and a row follows on line 5\n"},
      {"semicolon rows", "Year;SO4;Cl;NO3;NH4;Ca;Mg;K;Na\n1990;60.0;150.0;20.0;25.0;30.0;32.0;6.0;130.0\n",
       "line 2:\n 1990;60.0;150.0;20.0;25.0;30.0;32.0;6.0;130.0:\n values in a row are separated by blanks,"
       " tabs or commas\n"},
      {"a semicolon row with decimal commas in the middle", row1990 + "1991;62,5;150,0;21,0;25,8;30,2;32,0;6,0;130,0"
       "  from the spreadsheet\n" + row1992,
       "line 3:\n 1991;62,5;150,0;21,0;25,8;30,2;32,0;6,0;130,0:\n values in a row are separated by"},
      {"a note before semicolon rows", row1990 + "pasted below\n1991;62.5;150.0;21.0;25.8;30.2;32.0;6.0;130.0\n",
       "line 3:\n pasted: does not read as a year, and a row follows on line 4\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string out = fails(k.content, 1990);
    EXPECT_TRUE(contains(out, std::string(" Error in file d.dep1, ") + k.message)) << out;
  }
}

// The lookup moves on only to a later year: a row out of order holds back
// every row after it, and of a year given twice the second row would win.
// Rows that the run uses hold no empty cell, which would read as the value
// of the row before, and no deposition below 0. Each stops the run at its
// line, before the warning of a missing start year.
TEST_F(DepositionTable, RowsOutOfOrderEmptyCellsAndNegativeValuesStop) {
  const struct {
    const char* name;
    std::string content;
    const char* message;  ///< after " Error in file d.dep1, "
  } cases[] = {
      {"two rows swapped", depTable({1990, 1992, 1991, 1993}),
       "line 4:\n the year 1991 follows 1992 of line 3:\n the rows run in order of year, each year once\n"},
      {"the rows newest first", depTable({1993, 1992, 1991, 1990}),
       "line 3:\n the year 1992 follows 1993 of line 2:\n the rows run in order of year, each year once\n"},
      {"a year given twice", depTable({1990, 1991, 1991, 1992}),
       "line 4:\n the year 1991 follows 1991 of line 3:\n"},
      {"a row of the run after one after its last year", depTable({2099, 2150, 2100}),
       "line 4:\n the year 2100 follows 2150 of line 3:\n"},
      {"a row of the run after one before its start year", depTable({1990, 1991, 1985, 1992}),
       "line 4:\n the year 1985 follows 1991 of line 3:\n"},
      {"an empty cell", DepHeader + "1990,70.0,150.0,,48.3,30.0,32.0,6.0,130.0\n",
       "line 2:\n 150.0,,48.3: an empty value between two commas\n"},
      {"an empty cell between blanks", DepHeader + depRow(1990, 1) + "\n1991, 70.0 , , 48.3, 1, 2, 3, 4, 5\n",
       "line 3:\n 70.0 , , 48.3: an empty value between two commas\n"},
      {"a negative deposition", DepHeader + "1990 60 150 -20 25 30 32 6 130\n",
       "line 2:\n the NO3 deposition is -20: a deposition lies from 0 to 5000 meq/m2/yr\n"},
      {"a missing-value code", DepHeader + depRow(1990, 1) + "\n1991 60 150 20 25 30 32 6 -999.0\n",
       "line 3:\n the Na deposition is -999.0: a deposition lies from 0 to 20000 meq/m2/yr\n"},
      {"an empty cell in the last column, a note after it",
       DepHeader + "1990,70.0,150.0,20.0,48.3,30.0,32.0,6.0,,EMEP\n",
       "line 2:\n 6.0,,EMEP: an empty value between two commas\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    const std::string out = fails(k.content, 1990);
    EXPECT_TRUE(contains(out, std::string(" Error in file d.dep1, ") + k.message)) << out;
    EXPECT_FALSE(contains(out, "Could not find")) << out;
  }
}

// A table in ueq/m2/yr, a thousand times the meq, stops at its first row
// that the run uses, named as written with the hint; Cl and Na, which sea
// spray brings, have the higher bound. The edges, and codes and other units
// in rows that the run passes over, are read.
TEST_F(DepositionTable, DepositionsThatNoSiteGetsStopAtTheirRow) {
  const struct {
    const char* name;
    std::string content;
    const char* message;  ///< after " Error in file d.dep1, "; empty: read
  } cases[] = {
      {"a table in ueq/m2/yr", DepHeader + "1990 60000 150000 20000 25000 30000 32000 6000 130000\n",
       "line 2:\n the SO4 deposition is 60000:\n a deposition lies from 0 to 5000 meq/m2/yr (ueq/m2/yr? 1000 ueq is"
       " 1 meq)\n"},
      {"Cl in ueq/m2/yr", DepHeader + depRow(1990, 1) + "\n1991 60 150000 20 25 30 32 6 130\n",
       "line 3:\n the Cl deposition is 150000:\n a deposition lies from 0 to 20000 meq/m2/yr (ueq/m2/yr? 1000 ueq"
       " is 1 meq)\n"},
      {"K in ueq/m2/yr", DepHeader + "1990 60 150 20 25 30 32 6000.0 130\n", "line 2:\n the K deposition is 6000.0:\n"},
      {"the edges", DepHeader + "1990 5000 20000 5000 5000 5000 5000 5000 20000\n", ""},
      {"rows passed over before the start year",
       DepHeader + "1980,60000,-999,,1,2,3,4,5\n1985 -999 -999 -999 -999 -999 -999 -999 -999\n" + depRow(1990, 1) +
           "\n",
       ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    if (!*k.message) {
      EXPECT_EQ(read(k.content, 1990).table[0][0], 1990.0);
      continue;
    }
    const std::string out = fails(k.content, 1990);
    EXPECT_TRUE(contains(out, std::string(" Error in file d.dep1, ") + k.message)) << out;
  }
}

// ---------------------------------------------------------------------------
// The yearly deposition drivers.

class DepositionDrivers : public ::testing::Test {
 protected:
  DepositionDrivers() {
    site.depositionTable = {{1990, 1, 2, 3, 4, 5, 6, 7, 8}, {1991, 11, 12, 13, 14, 15, 16, 17, 18},
                            {1992, 21, 22, 23, 24, 25, 26, 27, 28}, {Max, 21, 22, 23, 24, 25, 26, 27, 28}};
    site.lastDriverTime = 2 * 1990.0;
  }
  /// One lookup; returns the SO4 value (first column after the key).
  double look(double time) {
    double d[8];
    SITEDATA::QUILDERDRIVERS(c.rt, st, time, dt, d[0], d[1], d[2], d[3], d[4], d[5], d[6], d[7], site);
    for (int k = 1; k < 8; ++k) EXPECT_EQ(d[k], d[0] + k);
    return d[0];
  }
  ScriptedConsole c;
  SITEDATA::State st;
  SiteRecord site;
  double dt = 0.0;
};

TEST_F(DepositionDrivers, RowsHoldFromTheirKeyToTheNext) {
  st.DepositionTableRow = 3;  // left by an earlier series: the first time is below 2 x start and restarts
  struct Step {
    double time;
    double so4;
    int row;
    double dtOut;
    bool newSeries = false;  ///< the driver builder starts a series with dt 0.0
  } steps[] = {
      {1990, 1, 1, 1.0},  // dt 0.0: no step on the first call
      {1990, 1, 1, 1.0},
      {1991, 11, 2, 1.0},
      {1991, 11, 2, 1.0},
      {1990, 1, 1, 1.0},  // back in time: from the first row again
      {1991, 11, 2, 1.0},
      {1992, 21, 3, Max - 1992},
      {1993, 21, 3, Max - 1993},  // the sentinel is never reached
      {1990.5, 1, 1, 0.5, true},
  };
  for (const Step& k : steps) {
    SCOPED_TRACE(k.time);
    if (k.newSeries) dt = 0.0;
    EXPECT_EQ(look(k.time), k.so4);
    EXPECT_EQ(st.DepositionTableRow, k.row);
    EXPECT_EQ(dt, k.dtOut);
  }
}

TEST_F(DepositionDrivers, ToleranceIsASingleThousandthOfTheStep) {
  site.depositionTable = {{0.0, 1, 2, 3, 4, 5, 6, 7, 8}, {1.0, 11, 12, 13, 14, 15, 16, 17, 18},
                          {Max, 11, 12, 13, 14, 15, 16, 17, 18}};
  site.lastDriverTime = 0.0;
  struct Case {
    double time;
    double dtIn;
    double so4;
  } cases[] = {
      {0.999, 1.0, 11},   // 1 - 0.999 is just above 0.001 but below the single 0.001
      {0.998, 1.0, 1},
      {0.9995, 0.0, 1},   // no tolerance without a step
      {0.9995, -1.0, 1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.time);
    st.DepositionTableRow = 1;
    site.lastDriverTime = 0.0;
    dt = k.dtIn;
    EXPECT_EQ(look(k.time), k.so4);
  }
}

TEST_F(DepositionDrivers, ARowBeyondTheTableStops) {
  c.rt.OSCode = 3;
  st.DepositionTableRow = 9;
  site.lastDriverTime = 0.0;  // a start year of 0 does not restart the search
  try {
    look(5.0);
    ADD_FAILURE() << "the lookup went on";
  } catch (const FIO::ProgramEnd& e) {
    EXPECT_EQ(e.status, FIO::EXIT_FATAL);
  }
  EXPECT_TRUE(contains(c.text(), " The deposition table has no row")) << c.text();
}

}  // namespace
