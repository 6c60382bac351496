// The initial-state files: where each of the 82 layer values and every value
// of the vegetation, organic-matter and growth files goes, the order of the
// four files, the buds going back into the stores, the layout freedoms of
// free-format rows, missing and short files, values left over, the writer
// read back, the built-in trees, and the chemical consistency of the demo
// site's files.
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "EXCHANGE.h"
#include "HYDROLOGY.h"
#include "INPUTCHECK.h"
#include "READINIT.h"
#include "RUNQUILDER.h"
#include "SITEDATA.h"
#include "TestSupport.h"
#include "WQ.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

using Lines = std::vector<std::string>;
using Nuts = std::array<double, 4>;

std::string join(const Lines& lines) {
  std::string s;
  for (const std::string& l : lines) s.append(l).append("\n");
  return s;
}

std::string numbers(double first, int count) {
  std::string s;
  for (int k = 0; k < count; ++k) s.append(std::to_string(first + k)).append(" ");
  return s;
}

using testsupport::status;

/// The 82 layer values in file order; nullptr marks the three aluminium
/// species, which stand at positions 57 to 59.
const std::array<double SoilLayer::*, 82> FileOrder = {
    &SoilLayer::cec,          &SoilLayer::NMC,           &SoilLayer::NMN,
    &SoilLayer::NMBc,         &SoilLayer::NMK,           &SoilLayer::NMS,
    &SoilLayer::NMMg,         &SoilLayer::NMCa,          &SoilLayer::tempLagDays,
    &SoilLayer::soilTemp,     &SoilLayer::doc,           &SoilLayer::pCO2,
    &SoilLayer::alSolubility, &SoilLayer::bcSelectivity, &SoilLayer::moisture,
    &SoilLayer::moistureChange, &SoilLayer::layerInflow, &SoilLayer::layerOutflow,
    &SoilLayer::evapotranspirationFlow, &SoilLayer::initFileValue1, &SoilLayer::Mg,
    &SoilLayer::Ca,           &SoilLayer::K,             &SoilLayer::NH4,
    &SoilLayer::pH,           &SoilLayer::coadsorptionCharge, &SoilLayer::initFileValue2,
    &SoilLayer::initFileValue3, &SoilLayer::initFileValue4, &SoilLayer::initFileValue5,
    &SoilLayer::docRate,      &SoilLayer::docProduction, &SoilLayer::recalInput,
    &SoilLayer::SO4,          &SoilLayer::Cl,            &SoilLayer::NO3,
    &SoilLayer::Bc,           &SoilLayer::Na,            &SoilLayer::ANC,
    &SoilLayer::EBc,          &SoilLayer::ECa,           &SoilLayer::EMg,
    &SoilLayer::EK,           &SoilLayer::EH,            &SoilLayer::EAl,
    &SoilLayer::kH_Al,        &SoilLayer::kH_Ca,         &SoilLayer::kH_Mg,
    &SoilLayer::kH_K,         &SoilLayer::coadsorbedBc,  &SoilLayer::adsorbedSO4,
    &SoilLayer::coadsorbedCa, &SoilLayer::coadsorbedMg,  &SoilLayer::coadsorbedK,
    &SoilLayer::H,            &SoilLayer::initFileValue6, nullptr,
    nullptr,                  nullptr,                   &SoilLayer::altot,
    &SoilLayer::initFileValue7, &SoilLayer::initFileValue8, &SoilLayer::organicAnion,
    &SoilLayer::initFileValue9, &SoilLayer::PotNUpt,     &SoilLayer::PotBcUpt,
    &SoilLayer::PotCaUpt,     &SoilLayer::PotMgUpt,      &SoilLayer::PotKUpt,
    &SoilLayer::moistureStart, &SoilLayer::weathBcNa,    &SoilLayer::weathBc,
    &SoilLayer::immno3,       &SoilLayer::rdenit,        &SoilLayer::Uno3,
    &SoilLayer::UBc,          &SoilLayer::Unh4,          &SoilLayer::UCa,
    &SoilLayer::UMg,          &SoilLayer::UK,            &SoilLayer::immnh4,
    &SoilLayer::rnit,
};

/// Value k (0-based) of a layer in file order.
double layerValue(const SoilLayer& L, std::size_t k) {
  return FileOrder[k] ? L.*FileOrder[k] : L.al[k - 56];
}

// ---------------------------------------------------------------------------
// Files of a two-layer site "Test", the second site run of the configuration.

/// Value k (1 to 82) of layer l (1 or 2) in the soil file: l000 + k, 1001
/// ... 1082, 2001 ... 2082, but for the base saturation (value 40), which is
/// a fraction, 0.1040 and 0.2040, and for the values that no soil has above
/// 1, 2 or 0.01 in their unit, a millionth: 0.001001 for the exchange
/// capacity, 0.002034 for SO4 of layer 2.
double soilValue(int l, int k) {
  const double value = 1000.0 * l + k;
  static const std::set<int> small = {1, 10, 11, 12, 15, 21, 22, 23, 24, 26, 34, 35, 36, 37, 38, 39,
                                      41, 42, 43, 44, 45, 55, 57, 58, 59, 60, 63, 70};
  return k == 40 ? value / 1e4 : small.count(k) ? value / 1e6 : value;
}

Lines soilFile() {
  Lines lines = {"title 1 2 3", "label"};
  for (int k = 1; k <= 82; ++k) lines.push_back(std::to_string(soilValue(1, k)));  // layer 1, one value per line
  std::string layer2;
  for (int k = 1; k <= 82; ++k) layer2.append(std::to_string(soilValue(2, k))).append(" ");
  lines.push_back(layer2 + "a note, 99 words");  // layer 2 on one line
  return lines;
}

Lines vegFile() {
  return {
      "title",
      "foliage DW, foliage nuts 9 9 9",  // a label's values are never read
      "80 1.1 1.2 1.3 1.4",              // foliage
      "wood",
      "500,2.1,2.2 , 2.3 2.4",           // wood: commas separate as blanks do
      "roots",
      "30 3.1 3.2 3.3 3.4",              // root of layer 1
      "20 4.1",                          // root of layer 2 over two lines
      "4.2 4.3 4.4 ignored",
      "bud",
      "10 1 0.2 0.5 0.7",                // BudC, BudNut
      "wood alloc",
      "300 5.1 5.2 5.3 5.4 5.5 5.6 5.7 5.8",  // WoodC, YrWoodAllocNut, MoWoodAllocNut
      "root alloc",
      "100 6.1 6.2 6.3 6.4 6.5 6.6 6.7 6.8",  // RootC, YrRootAllocNut, MoRootAllocNut
      "stores",
      "3 0.3 1 1.2 40",                  // PlantNut, PlantC
      "ratios",
      "1.1 1.05 1.0 1.2",                // NutRatio
  };
}

Lines somFile() {
  return {
      "title",
      "dead wood, N min",
      "700 21 22",                             // DeadWood dry mass, NetNMinYr
      "leaf litter",
      "15 7.1 7.2 7.3 7.4",                    // litter.foliage
      "root litter",
      "1 8.1 8.2 8.3 8.4",                     // layer, root litter nuts
      "2 9.1 9.2 9.3 9.4",
      "som",
      numbers(101, 20).insert(0, "1 "),        // somc 101-104, somn 105-108, sommg 109-112, somca 113-116, somk 117-120
      numbers(201, 20).insert(0, "2 "),
  };
}

/// The one read of 95 values: each value is its position, except items 2
/// and 15 (5 and 7), items 20 to 23 (0.1 to 0.4) and the light efficiency,
/// a share (item 33: 0.33).
Lines growthFile() {
  std::vector<double> v(95);
  for (std::size_t k = 0; k < v.size(); ++k) v[k] = static_cast<double>(k + 1);
  v[1] = 5;
  v[14] = 7;
  v[19] = 0.1;
  v[20] = 0.2;
  v[21] = 0.3;
  v[22] = 0.4;
  v[32] = 0.33;
  Lines lines = {"title", "label"};
  std::string line;
  for (std::size_t k = 0; k < v.size(); ++k) {
    line.append(std::to_string(v[k])).append(" ");
    if (k % 10 == 9) {
      lines.push_back(line);
      line.clear();
    }
  }
  lines.push_back(line + "note 96 97");
  return lines;
}

class ReadInit : public testsupport::TempDirTest {
 protected:
  ScriptedConsole c;
  GeneralData general;
  SiteRecord site;
  BiomassData litter;
  VegParams vegParams;
  GrowthState growth;
  DECOMPOSE::State decomposition;
  HYDROLOGY::State hydro;
  NutrientTable nutTable;

  void SetUp() override {
    TempDirTest::SetUp();
    reset();
  }

  /// Fresh records and the four files as above.
  void reset() {
    site = SiteRecord{};
    litter = BiomassData{};
    growth = GrowthState{};
    decomposition = DECOMPOSE::State{};
    hydro = HYDROLOGY::State{};
    general.nLayers = 2;
    general.siteName = {"Other", "Test   "};
    site.layers.assign(2, SoilLayer{});
    // Water limits as the hydrology set-up gives them, wide enough for every
    // water content of the files.
    for (SoilLayer& L : site.layers) {
      L.thickness = 1.0;
      L.maxWater = 1.0;
    }
    site.veg.root.assign(2, BiomassPool{});
    litter.root.assign(2, BiomassPool{});
    vegParams.CarbonFrac = 0.5;
    write("soil", soilFile());
    write("veg", vegFile());
    write("som", somFile());
    write("grw", growthFile());
  }

  static std::string path(const char* suffix) {
    return std::string("data/sites/Test/Test_").append(suffix).append(".init");
  }
  static void write(const char* suffix, const Lines& lines) { writeFile(path(suffix), join(lines)); }

  int read() { return readInto(c); }
  /// Read the files with the console `console`; the exit status.
  int readInto(ScriptedConsole& console) {
    return status([&] {
      ROUTINES::READINIT(console.rt, general, 2, site, site.veg, nutTable, litter, vegParams, growth, decomposition,
                         hydro);
    });
  }
};

TEST_F(ReadInit, EveryLayerValueLandsInItsFieldInFileOrder) {
  // Fields outside the 82 keep what the site file gave them. (The layers do
  // not adsorb sulphate: their values would not make an adsorbing layer.)
  for (SoilLayer& L : site.layers) {
    L.thickness = 0.25;
    L.so4IsothermHExponent = 0.004;
    L.mineralContent = {0.1, 0.2};
    L.meanNO3Yr = 3e-5;
  }
  ASSERT_EQ(read(), 0) << c.text();
  for (std::size_t l = 0; l < 2; ++l) {
    const SoilLayer& L = site.layers[l];
    for (std::size_t k = 0; k < FileOrder.size(); ++k)
      EXPECT_EQ(layerValue(L, k), soilValue(static_cast<int>(l + 1), static_cast<int>(k + 1)))
          << "layer " << l + 1 << ", value " << k + 1;
    EXPECT_EQ(L.thickness, 0.25);
    EXPECT_EQ(L.so4IsothermHExponent, 0.004);
    EXPECT_EQ(L.mineralContent, (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(L.meanNO3Yr, 3e-5);
  }
  // Every file is closed after its reading.
  for (const auto& [unit, u] : c.rt.units) EXPECT_EQ(unit, FIO::CONSOLE) << u.name;
}

TEST_F(ReadInit, VegetationFileFillsTheTreesAndTheBudsGoBackIntoTheStores) {
  // Without the growth file the reading stops after the organic-matter file,
  // before the growth file replaces the yearly allocation nutrients.
  std::filesystem::remove(path("grw"));
  site.veg.root[1].dw = 99.0;  // replaced
  ASSERT_EQ(read(), FIO::EXIT_FATAL) << c.text();
  const BiomassData& veg = site.veg;
  const struct {
    const char* what;
    BiomassPool actual, expected;
  } pools[] = {
      {"foliage", veg.foliage, {80, {1.1, 1.2, 1.3, 1.4}}},
      {"wood", veg.wood, {500, {2.1, 2.2, 2.3, 2.4}}},
      {"root 1", veg.root[0], {30, {3.1, 3.2, 3.3, 3.4}}},
      {"root 2", veg.root[1], {20, {4.1, 4.2, 4.3, 4.4}}},
  };
  for (const auto& p : pools) EXPECT_EQ(p.actual, p.expected) << p.what;

  const struct {
    const char* what;
    std::vector<double> actual, expected;
  } vectors[] = {
      {"YrWoodAllocNut", growth.YrWoodAllocNut, {5.1, 5.2, 5.3, 5.4}},
      {"MoWoodAllocNut", growth.MoWoodAllocNut, {5.5, 5.6, 5.7, 5.8}},
      {"YrRootAllocNut", growth.YrRootAllocNut, {6.1, 6.2, 6.3, 6.4}},
      {"MoRootAllocNut", growth.MoRootAllocNut, {6.5, 6.6, 6.7, 6.8}},
  };
  for (const auto& v : vectors) EXPECT_EQ(v.actual, v.expected) << v.what;
  EXPECT_EQ(growth.WoodC, 300);
  EXPECT_EQ(growth.RootC, 100);
  EXPECT_EQ(growth.NutRatio, (Nuts{1.1, 1.05, 1.0, 1.2}));

  // BudC 10 and PlantC 40: the store holds 50, the buds nothing. The foliage
  // and bud mass is 10 / 0.5 + 80 = 100 g/m2, so the bud nutrients are the
  // percentages; the foliage's own nutrients do not count.
  EXPECT_EQ(growth.PlantC, 50);
  EXPECT_EQ(growth.BudC, 0);
  EXPECT_EQ(growth.BudNut, (Nuts{}));
  const Nuts stores = {4.0, 0.5, 1.5, 1.9}, percent = {1.0, 0.2, 0.5, 0.7};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_DOUBLE_EQ(growth.PlantNut[k], stores[k]) << k;
    EXPECT_DOUBLE_EQ(growth.FolNutPct[k], percent[k]) << k;
  }
}

TEST_F(ReadInit, OrganicMatterFileFillsLitterDeadWoodAndThePools) {
  growth.DeadWood = {1, 2, 3, 4, 5};
  litter.root[0].dw = 6.5;
  litter.root[1].dw = 7.5;
  litter.wood = {50, {1, 1, 1, 1}};
  ASSERT_EQ(read(), 0) << c.text();

  // The dead wood's nutrients and the root litter's dry mass are not in the file.
  EXPECT_EQ(growth.DeadWood, (std::array<double, 5>{700, 2, 3, 4, 5}));
  EXPECT_EQ(litter.foliage, (BiomassPool{15, {7.1, 7.2, 7.3, 7.4}}));
  EXPECT_EQ(litter.root[0], (BiomassPool{6.5, {8.1, 8.2, 8.3, 8.4}}));
  EXPECT_EQ(litter.root[1], (BiomassPool{7.5, {9.1, 9.2, 9.3, 9.4}}));
  EXPECT_EQ(litter.wood, (BiomassPool{50, {1, 1, 1, 1}}));

  for (std::size_t l = 0; l < 2; ++l) {
    const SoilLayer& L = site.layers[l];
    const double base = 100.0 * static_cast<double>(l + 1);
    const struct {
      const char* what;
      Nuts actual;
      double first;
    } pools[] = {{"somc", L.somc, 1}, {"somn", L.somn, 5}, {"sommg", L.sommg, 9}, {"somca", L.somca, 13},
                 {"somk", L.somk, 17}};
    for (const auto& p : pools)
      for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ(p.actual[k], base + p.first + static_cast<double>(k)) << p.what << " layer " << l + 1;
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(L.somBc[k], L.sommg[k] + L.somca[k] + L.somk[k]) << k;
  }
}

TEST_F(ReadInit, GrowthFileFillsItsItemsInOrderWithTheLayerIndexFastest) {
  // The first set-up of a program run: no yearly array is made yet, and the
  // decomposition's per-layer sums are not made either.
  ASSERT_EQ(read(), 0) << c.text();
  const GrowthState& g = growth;
  const struct {
    const char* what;
    double actual, expected;
  } scalars[] = {
      {"DegreeDaySum", g.DegreeDaySum, 1},       {"WoodMaintRespYr (item 15 replaces 2)", g.WoodMaintRespYr, 7},
      {"SpareYrSum03", g.SpareYrSum03, 3},       {"SpareYrSum04", g.SpareYrSum04, 4},
      {"NetPhotoYr", g.NetPhotoYr, 5},           {"SpareYrSum06", g.SpareYrSum06, 6},
      {"SpareYrSum07", g.SpareYrSum07, 7},       {"SpareYrSum08", g.SpareYrSum08, 8},
      {"SpareYrSum09", g.SpareYrSum09, 9},       {"WoodGDDFrac", g.WoodGDDFrac, 10},
      {"WoodGDDFracLast", g.WoodGDDFracLast, 11}, {"FolProdCYr", g.FolProdCYr, 12},
      {"WoodProdCYr", g.WoodProdCYr, 13},        {"RootProdCYr", g.RootProdCYr, 14},
      {"RootMaintRespYr", g.RootMaintRespYr, 16}, {"FolGrowthRespYr", g.FolGrowthRespYr, 17},
      {"WoodGrowthRespYr", g.WoodGrowthRespYr, 18}, {"RootGrowthRespYr", g.RootGrowthRespYr, 19},
      {"FolGDDFrac (item 23 replaces 20)", g.FolGDDFrac, 0.4},
      {"FolGDDFracLast (item 22 replaces 21)", g.FolGDDFracLast, 0.3},
      {"DWaterSum", g.DWaterSum, 24},            {"DWaterDays", g.DWaterDays, 25},
      {"SpareYrSum26", g.SpareYrSum26, 26},      {"SpareYrSum27", g.SpareYrSum27, 27},
      {"SpareYrSum28", g.SpareYrSum28, 28},      {"SpareYrSum29", g.SpareYrSum29, 29},
      {"DeadWoodRespYr", g.DeadWoodRespYr, 30},  {"FolPosBalSum", g.FolPosBalSum, 31},
      {"FolPosBalDays", g.FolPosBalDays, 32},    {"MinLightEff", g.MinLightEff, 0.33},
      {"SpareYrSum36", g.SpareYrSum36, 38},
  };
  for (const auto& s : scalars) EXPECT_EQ(s.actual, s.expected) << s.what;

  const DECOMPOSE::State& d = decomposition;
  const struct {
    const char* what;
    std::vector<double> actual, expected;
  } vectors[] = {
      {"NetNMinLastYr", d.NetNMinLastYr, {34, 35}},
      {"NetNMinYr (replaces the organic-matter file's 21, 22)", d.NetNMinYr, {36, 37}},
      {"NetCMinYr", d.NetCMinYr, {39, 40}},
      {"NetMgMinYr", d.NetMgMinYr, {41, 42}},
      {"NetCaMinYr", d.NetCaMinYr, {43, 44}},
      {"NetKMinYr", d.NetKMinYr, {45, 46}},
      {"UptakeYr", g.UptakeYr, {59, 60, 61, 62}},
      {"YrWoodAllocNut (replaces the vegetation file's)", g.YrWoodAllocNut, {63, 64, 65, 66}},
      {"YrRootAllocNut (replaces the vegetation file's)", g.YrRootAllocNut, {67, 68, 69, 70}},
      {"FolLitYr", g.FolLitYr, {71, 72, 73, 74, 75}},
      {"WoodLitYr", g.WoodLitYr, {76, 77, 78, 79, 80}},
      {"RootLitYr", g.RootLitYr, {81, 82, 83, 84, 85}},
  };
  for (const auto& v : vectors) EXPECT_EQ(v.actual, v.expected) << v.what;
  EXPECT_EQ(hydro.SnowDayNutDepYr, (std::array<double, 4>{47, 48, 49, 50}));
  EXPECT_EQ(g.MoWoodAllocNut, (std::vector<double>{5.5, 5.6, 5.7, 5.8}));  // not in the growth file

  // Two-dimensional arrays: layer 1, layer 2 of the first element, then of the next.
  ASSERT_EQ(g.UptakeLayerYr.size(), 2u);
  ASSERT_EQ(g.RootLitLayerYr.size(), 2u);
  for (std::size_t k = 0; k < 4; ++k)
    for (std::size_t l = 0; l < 2; ++l)
      EXPECT_EQ(g.UptakeLayerYr[l][k], static_cast<double>(51 + 2 * k + l)) << l << " " << k;
  for (std::size_t k = 0; k < 5; ++k)
    for (std::size_t l = 0; l < 2; ++l)
      EXPECT_EQ(g.RootLitLayerYr[l][k], static_cast<double>(86 + 2 * k + l)) << l << " " << k;
}

TEST_F(ReadInit, YearlyArraysOfAnEarlierRunAreMadeAnewForTheLayers) {
  growth.RootLitLayerYr.assign(5, {1, 1, 1, 1, 1});
  growth.UptakeLayerYr.assign(1, {1, 1, 1, 1});
  growth.UptakeYr = {9, 9, 9, 9};
  decomposition.NetCMinYr = {1, 2, 3};
  ASSERT_EQ(read(), 0) << c.text();
  EXPECT_EQ(growth.RootLitLayerYr.size(), 2u);
  EXPECT_EQ(growth.UptakeLayerYr.size(), 2u);
  EXPECT_EQ(growth.UptakeLayerYr[1][3], 58.0);
  EXPECT_EQ(growth.UptakeYr, (std::vector<double>{59, 60, 61, 62}));
  EXPECT_EQ(decomposition.NetCMinYr, (std::vector<double>{39, 40}));
}

// ---------------------------------------------------------------------------
// Broken files

TEST_F(ReadInit, MissingFileStopsAtItsOpeningAfterTheFilesBefore) {
  const struct {
    const char* suffix;
    bool soilRead, vegRead;
  } cases[] = {{"soil", false, false}, {"veg", true, false}, {"som", true, true}, {"grw", true, true}};
  for (const auto& k : cases) {
    reset();
    std::filesystem::remove(path(k.suffix));
    ScriptedConsole fresh;
    const int st = status([&] {
      ROUTINES::READINIT(fresh.rt, general, 2, site, site.veg, nutTable, litter, vegParams, growth, decomposition,
                         hydro);
    });
    EXPECT_EQ(st, FIO::EXIT_FATAL) << k.suffix;
    const std::string message = std::string(" Can not open file data\\sites\\Test\\Test_")
                                    .append(k.suffix)
                                    .append(".init\n with status=old since the file does not exist\n");
    EXPECT_NE(fresh.text().find(message), std::string::npos) << fresh.text();
    EXPECT_EQ(site.layers[0].cec == soilValue(1, 1), k.soilRead) << k.suffix;
    EXPECT_EQ(site.veg.foliage.dw == 80, k.vegRead) << k.suffix;
  }
}

TEST_F(ReadInit, ShortFileOrBadValueStopsWithTheFileAndLine) {
  Lines soilOneLayer = soilFile();
  soilOneLayer.pop_back();
  Lines vegNoRatios = vegFile();
  vegNoRatios.pop_back();
  Lines somOneLayer = somFile();
  somOneLayer.pop_back();
  Lines growthShort = {"title", "label", numbers(1, 94)};  // 95 values for two layers
  Lines vegBadValue = vegFile();
  vegBadValue[2] = "80 1.1 1.2x 1.3 1.4";
  const struct {
    const char* suffix;
    Lines lines;
    const char* message;
  } cases[] = {
      {"soil", soilOneLayer, " Unexpected end of file data\\sites\\Test\\Test_soil.init after line 84"},
      {"veg", vegNoRatios, " Unexpected end of file data\\sites\\Test\\Test_veg.init after line 18"},
      {"som", somOneLayer, " Unexpected end of file data\\sites\\Test\\Test_som.init after line 10"},
      {"grw", growthShort, " Unexpected end of file data\\sites\\Test\\Test_grw.init after line 3"},
      {"veg", vegBadValue, " Read error in file data\\sites\\Test\\Test_veg.init at line 3: \"1.2x\""},
  };
  for (const auto& k : cases) {
    reset();
    write(k.suffix, k.lines);
    ScriptedConsole fresh;
    EXPECT_EQ(readInto(fresh), FIO::EXIT_READ_FAILED) << k.message;
    EXPECT_NE(fresh.text().find(k.message), std::string::npos) << fresh.text();
  }
}

TEST_F(ReadInit, ValuesThatCannotHoldStopWithTheFileThePlaceAndTheValue) {
  /// The soil file with value k (1 to 82) of layer 1 replaced.
  const auto soilWith = [](int k, const char* value) {
    Lines lines = soilFile();
    lines[static_cast<std::size_t>(k + 1)] = value;
    return lines;
  };
  Lines vegNegativeFoliage = vegFile();
  vegNegativeFoliage[2] = "-999999 1.1 1.2 1.3 1.4";
  Lines vegNegativeRoot = vegFile();
  vegNegativeRoot[7] = "-20 4.1";
  // Values left over: a file written for more layers, or a value too many,
  // named as written.
  Lines soilThreeLayers = soilFile();
  soilThreeLayers.push_back(numbers(3001, 82));
  Lines soilNumberAfterLayer1 = soilFile();
  soilNumberAfterLayer1[83] = "1082 5";
  Lines vegNumberAfterRatios = vegFile();
  vegNumberAfterRatios.back() = "1.1 1.05 1.0 1.2   1,3";
  Lines somThreeLayers = somFile();
  somThreeLayers[2] = "700 21 22 23";
  Lines somPoolsOfThreeLayers = somFile();
  somPoolsOfThreeLayers.push_back(numbers(301, 20).insert(0, "3 "));
  const Lines growthOfThreeLayers = {"title", "label", numbers(1, 110)};
  const Lines growthOnLaterLines = {"title", "label", numbers(1, 95) + "end of the values", "", "96 97"};
  const struct {
    const char* suffix;
    Lines lines;
    const char* message;
  } cases[] = {
      // The line of the value and the value as written.
      {"soil", soilWith(1, "0"), "_soil.init, line 3:\n cec of layer 1 is 0: it must be a number above 0\n"},
      {"soil", soilWith(55, "0.0e0"), "_soil.init, line 57:\n H of layer 1 is 0.0e0: it must be a number above 0\n"},
      {"soil", soilWith(1, "-1e-5"), "_soil.init, line 3:\n cec of layer 1 is -1e-5: a CEC lies from 0 to 0.01 keq/kg\n"},
      {"soil", soilWith(55, "-1e-5"), "_soil.init, line 57:\n H of layer 1 is -1e-5: a concentration lies from 0 to 1"
                                      " mol/l\n"},
      {"soil", soilWith(15, "0.0005"),
       "_soil.init, line 17:\n moisture of layer 1 is 0.0005: below the wilting point 0.001\n"},
      {"soil", soilWith(15, "0.6"), "_soil.init, line 17:\n moisture of layer 1 is 0.6: above the largest content 0.5\n"},
      {"veg", vegNegativeFoliage,
       "_veg.init, line 3:\n the dry mass of the foliage is -999999: a tree mass lies from 0 to 1e+06 g/m2\n"},
      {"veg", vegNegativeRoot,
       "_veg.init, line 8:\n the dry mass of the roots of layer 2 is -20:\n a tree mass lies from 0 to 1e+06 g/m2\n"},
      {"soil", soilThreeLayers, "_soil.init, line 86:\n the number after the 82 values of layer 2 is 3001.000000:\n"
                                " the site's 2 layers need 82 values each\n"},
      {"soil", soilNumberAfterLayer1, "_soil.init, line 84:\n the number after the 82 values of layer 1 is 5:\n"
                                      " the site's 2 layers need 82 values each\n"},
      {"veg", vegNumberAfterRatios, "_veg.init, line 19:\n the number after the nutrient ratios is 1:\n"
                                    " the site's 2 layers need 52 values in this file\n"},
      {"som", somThreeLayers, "_som.init, line 3:\n the number after the 3 values of the row is 23:\n"
                              " the site's 2 layers need the dead wood and one value each\n"},
      {"som", somPoolsOfThreeLayers, "_som.init, line 12:\n the number after the organic matter of layer 2 is 3:\n"
                                     " the site's 2 layers need 60 values in this file\n"},
      {"grw", growthOfThreeLayers, "_grw.init, line 3:\n the number after the 95 values is 96.000000:\n"
                                   " the site's 2 layers need 95 values in this file\n"},
      {"grw", growthOnLaterLines, "_grw.init, line 5:\n the number after the 95 values is 96:\n"
                                  " the site's 2 layers need 95 values in this file\n"},
  };
  for (const auto& k : cases) {
    reset();
    site.layers[0].wiltWater = 0.001;
    site.layers[0].maxWater = 0.5;
    write(k.suffix, k.lines);
    ScriptedConsole fresh;
    EXPECT_EQ(readInto(fresh), FIO::EXIT_FATAL) << k.message;
    EXPECT_NE(fresh.text().find(std::string(" Error in file data\\sites\\Test\\Test") + k.message),
              std::string::npos)
        << fresh.text();
  }
}

// A value that no soil has in the unit of the file, most often one written in
// another unit, stops the run at its line with the value as written and a
// hint at the likely unit; each bounded value once, by its place in the
// layer (layer 1 stands one value to a line: value k on line k + 2). Rates
// and changes keep their signs, ANC may be negative, and the edges read.
TEST_F(ReadInit, ValuesThatNoSoilHasStopAtTheirLineWithAHint) {
  const std::string concentration = " a concentration lies from 0 to 1 mol/l (ueq/l or mg/l? 1 umol/l is 1e-6)\n";
  const std::string percent = " (30 % is 0.30)\n";
  const struct {
    int k;
    const char* written;
    std::string message;  ///< after "Error in file ...Test_soil.init, line k + 2:\n"; empty: read
  } cases[] = {
      {1, "9.0", " cec of layer 1 is 9.0:\n a CEC lies from 0 to 0.01 keq/kg (cmol/kg? 9 cmol/kg is 9e-5 keq/kg)\n"},
      {1, "0.01", ""},
      {10, "283.15", " soilTemp of layer 1 is 283.15:\n a soil temperature lies from -90 to 60 deg C (K? 283.15 K is 10"
                     " deg C)\n"},
      {10, "-999.0", " soilTemp of layer 1 is -999.0:\n a soil temperature lies from -90 to 60 deg C (a missing-value"
                     " code?)\n"},
      {10, "-90", ""},
      {10, "60.0", ""},
      {11, "-8", " doc of layer 1 is -8: a DOC is not below 0 mg/l\n"},
      {12, "5", " pCO2 of layer 1 is 5:\n a pCO2 lies from 0 to 1 atm (5 times the air's, or 2000 ppm, is 0.002 atm)\n"},
      {12, "1", ""},
      {13, "8.0", " alSolubility of layer 1 is 8.0:\n an Al solubility is not below 1000 (the constant, not its log10:"
                  " 8.0 is 1e8)\n"},
      {13, "1e3", ""},
      {15, "30", " moisture of layer 1 is 30:\n a water content lies from 0 to 1 m3/m3" + percent},
      {15, "1", ""},
      {16, "-30", ""},  // the change of the water content
      {21, "2.5", " Mg of layer 1 is 2.5:\n" + concentration},
      {22, "-1e-5", " Ca of layer 1 is -1e-5: a concentration lies from 0 to 1 mol/l\n"},
      {23, "3", " K of layer 1 is 3:\n" + concentration},
      {24, "12", " NH4 of layer 1 is 12:\n" + concentration},
      {34, "80", " SO4 of layer 1 is 80:\n" + concentration},
      {34, "-2", " SO4 of layer 1 is -2: a concentration lies from 0 to 1 mol/l\n"},
      {34, "1", ""},
      {35, "45.2", " Cl of layer 1 is 45.2:\n" + concentration},
      {36, "1.7", " NO3 of layer 1 is 1.7:\n" + concentration},
      {37, "-1", " Bc of layer 1 is -1: a concentration lies from 0 to 1 mol/l\n"},
      {38, "60", " Na of layer 1 is 60:\n" + concentration},
      {39, "-15", " ANC of layer 1 is -15:\n an ANC lies from -1 to 1 eq/l (ueq/l? 15 ueq/l is 1.5e-5 eq/l)\n"},
      {39, "15", " ANC of layer 1 is 15:\n an ANC lies from -1 to 1 eq/l (ueq/l? 15 ueq/l is 1.5e-5 eq/l)\n"},
      {39, "-1", ""},
      {41, "25", " ECa of layer 1 is 25: an exchangeable fraction lies from 0 to 1" + percent},
      {42, "2", " EMg of layer 1 is 2: an exchangeable fraction lies from 0 to 1" + percent},
      {43, "-0.1", " EK of layer 1 is -0.1: an exchangeable fraction lies from 0 to 1\n"},
      {44, "5", " EH of layer 1 is 5: an exchangeable fraction lies from 0 to 1" + percent},
      {45, "92", " EAl of layer 1 is 92: an exchangeable fraction lies from 0 to 1" + percent},
      {45, "1", ""},
      {55, "50", " H of layer 1 is 50:\n" + concentration},
      {57, "2.5", " al(1) of layer 1 is 2.5:\n" + concentration},
      {58, "2.5", " al(2) of layer 1 is 2.5:\n" + concentration},
      {59, "12.6", " al(3) of layer 1 is 12.6:\n" + concentration},
      {60, "17.6", " altot of layer 1 is 17.6:\n" + concentration},
      {63, "106", " organicAnion of layer 1 is 106:\n an organic anion lies from 0 to 1 eq/l (ueq/l? 100 ueq/l is 1e-4"
                  " eq/l)\n"},
      {70, "30.0", " moistureStart of layer 1 is 30.0:\n a water content lies from 0 to 1 m3/m3" + percent},
      {71, "-2e-5", ""},  // a rate
      {9, "-5", " tempLagDays of layer 1 is -5: a temperature lag is not below 0 days\n"},
      {14, "-1e-7", " bcSelectivity of layer 1 is -1e-7: a selectivity coefficient is not below 0\n"},
      {26, "2.5", " coadsorptionCharge of layer 1 is 2.5: a co-adsorption charge lies from 0 to 2\n"},
      {26, "2", ""},
      {33, "-0.5", " recalInput of layer 1 is -0.5: a carbon input is not below 0 g/m2/yr\n"},
      {50, "-1e-6", " coadsorbedBc of layer 1 is -1e-6: an adsorbed amount is not below 0\n"},
      {54, "-1", " coadsorbedK of layer 1 is -1: an adsorbed amount is not below 0\n"},
      // Values not used take any number, a missing-value code too.
      {2, "-999", ""},   // a rate of the last step, given anew by the first month
      {20, "-999", ""},  // read by no process
      {25, "-999", ""},  // the pH
      {47, "-999", ""},  // an exchange constant, derived anew where Ca, Mg and K are separate
      {82, "-999", ""},
      {40, "0.999", ""},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::to_string(k.k) + ": " + k.written);
    reset();
    Lines lines = soilFile();
    lines[static_cast<std::size_t>(k.k + 1)] = k.written;
    write("soil", lines);
    ScriptedConsole fresh;
    EXPECT_EQ(readInto(fresh), k.message.empty() ? 0 : FIO::EXIT_FATAL) << fresh.text();
    if (!k.message.empty()) {
      EXPECT_NE(fresh.text().find(" Error in file data\\sites\\Test\\Test_soil.init, line " +
                                  std::to_string(k.k + 2) + ":\n" + k.message),
                std::string::npos)
          << fresh.text();
    }
  }
}

// The values of the vegetation, organic-matter and growth files through
// their entries: a mass, store or pool below 0 (or -999 for a value not
// known), nutrients beyond the dry mass that holds them, a layer number out
// of place and an empty cell stop at their line, as written; the values not
// used take any number, and the edges read.
TEST_F(ReadInit, ValuesOfTheTreeAndOrganicMatterFilesHoldTheirBounds) {
  /// A file of the fixture with line `index` (from 0) replaced.
  const auto with = [](Lines lines, std::size_t index, const char* text) {
    lines.at(index) = text;
    return lines;
  };
  /// The growth file with the value written `from` replaced by `to`.
  const auto growthWith = [](const std::string& from, const char* to) {
    Lines lines = growthFile();
    for (std::string& line : lines) {
      const std::size_t at = (" " + line).find(" " + from + " ");
      if (at == std::string::npos) continue;
      line.replace(at, from.size(), to);
      break;
    }
    return lines;
  };
  const struct {
    const char* suffix;
    Lines lines;
    const char* message;  ///< after "Error in file ...Test"; empty: read
  } cases[] = {
      {"veg", with(vegFile(), 2, "4 1.1 1.2 1.3 1.4"),
       "_veg.init, line 3:\n the nutrients of the foliage add up to 5, above the dry mass 4:\n"
       " the nutrients are part of the dry mass\n"},
      {"veg", with(vegFile(), 7, "2 4.1"), "_veg.init, line 8:\n the nutrients of the roots of layer 2 add up to 17,"},
      {"veg", with(vegFile(), 10, "1 1 0.2 0.5 0.7"),
       "_veg.init, line 11:\n the bud nutrients add up to 2.4, above the bud carbon 1 / CarbonFrac 0.5:\n"},
      {"veg", with(vegFile(), 10, "-10 1 0.2 0.5 0.7"),
       "_veg.init, line 11:\n the bud carbon is -10: a carbon pool lies from 0 to 1e+05 g C/m2\n"},
      {"veg", with(vegFile(), 12, "-300 5.1 5.2 5.3 5.4 5.5 5.6 5.7 5.8"),
       "_veg.init, line 13:\n the carbon for wood growth is -300: a carbon pool lies from 0 to 1e+05 g C/m2\n"},
      {"veg", with(vegFile(), 16, "3 0.3 1 -1.2 40"),
       "_veg.init, line 17:\n the plant K store is -1.2: a nutrient store lies from 0 to 10000 g/m2\n"},
      {"veg", with(vegFile(), 16, "3 0.3 1 1.2 -999"),
       "_veg.init, line 17:\n the carbon reserve is -999: a carbon pool lies from 0 to 1e+05 g C/m2\n"},
      {"veg", with(vegFile(), 4, "500,2.1,,2.3,2.4"), "_veg.init, line 5:\n 2.1,,2.3: an empty value between two commas\n"},
      {"veg", with(vegFile(), 4, "2e6 2.1 2.2 2.3 2.4"),
       "_veg.init, line 5:\n the dry mass of the wood is 2e6: a tree mass lies from 0 to 1e+06 g/m2\n"},
      {"veg", with(vegFile(), 6, "0 0 0 0 0"), ""},
      {"veg", with(vegFile(), 12, "300 -999 5.2 5.3 5.4 5.5 5.6 5.7 -5.8"), ""},
      {"veg", with(vegFile(), 18, "-999 0 1.0 1.2"), ""},
      {"som", with(somFile(), 2, "-700 21 22"),
       "_som.init, line 3:\n the dead-wood dry mass is -700: a dead-wood mass lies from 0 to 1e+06 g/m2\n"},
      {"som", with(somFile(), 6, "2 8.1 8.2 8.3 8.4"),
       "_som.init, line 7:\n the layer number is 2, in the place of layer 1:\n"
       " the lines of the layers run from the top, one line a layer\n"},
      {"som", with(somFile(), 10, numbers(201, 20).insert(0, "3 ").c_str()),
       "_som.init, line 11:\n the layer number is 3, in the place of layer 2:\n"},
      {"som", with(somFile(), 9, numbers(101, 20).insert(0, "1 -0.5 ").c_str()),
       "_som.init, line 10:\n somc easy of layer 1 is -0.5: an organic pool lies from 0 to 1e+07 g/m2\n"},
      {"som", with(somFile(), 7, "2,9.1,,9.3,9.4"), "_som.init, line 8:\n 9.1,,9.3: an empty value between two commas\n"},
      {"som", with(somFile(), 2, "700,,22"), "_som.init, line 3:\n 700,,22: an empty value between two commas\n"},
      {"som", with(with(somFile(), 2, "0 -999 -999"), 4, "-999 -1 -1 -1 -1"), ""},
      {"grw", growthWith("13.000000", "-13"), "_grw.init, line 4:\n WoodProdCYr is -13: a wood production is not below 0"
                                              " g C/m2\n"},
      {"grw", growthWith("25.000000", "-999"), "_grw.init, line 5:\n DWaterDays is -999: a sum over days is not below 0\n"},
      {"grw", growthWith("0.330000", "1.5"), "_grw.init, line 6:\n MinLightEff is 1.5: a light efficiency lies from 0 to"
                                             " 1 (30 % is 0.30)\n"},
      {"grw", growthWith("37.000000", "370"), "_grw.init, line 6:\n NetNMinYr(2) is 370:\n a net N mineralisation lies"
                                              " from -100 to 100 g/m2 (kg/ha? 30 kg/ha is 3 g/m2)\n"},
      {"grw", growthWith("1.000000 5.000000", "1.000000,,5.000000"), "_grw.init, line 3:\n 1.000000,,5.000000: an empty value between two"
                                                   " commas\n"},
      {"grw", growthWith("36.000000", "-100"), ""},
      {"grw", growthWith("37.000000", "100"), ""},
      {"grw", growthWith("0.330000", "1"), ""},
      {"grw", growthWith("1.000000", "-999"), ""},  // restarted by the first new year
      {"grw", growthWith("3.000000", "-999"), ""},  // a spare value
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(join(k.lines));
    reset();
    write(k.suffix, k.lines);
    ScriptedConsole fresh;
    EXPECT_EQ(readInto(fresh), *k.message ? FIO::EXIT_FATAL : 0) << fresh.text();
    if (*k.message) {
      EXPECT_NE(fresh.text().find(std::string(" Error in file data\\sites\\Test\\Test") + k.message),
                std::string::npos)
          << fresh.text();
    }
  }
}

// The leaves' mass per area falls from LeafMassAreaTop by LeafMassAreaSlope
// for each g/m2 of foliage above them: a canopy of more foliage than Top /
// Slope would have leaves of no mass per area and an infinite leaf area.
TEST_F(ReadInit, FoliageBeyondWhatTheCanopyHoldsStops) {
  vegParams.LeafMassAreaTop = 240.0;
  vegParams.LeafMassAreaSlope = 0.05;
  write("veg", [] {
    Lines lines = vegFile();
    lines[2] = "4799.9 1.1 1.2 1.3 1.4";
    return lines;
  }());
  EXPECT_EQ(read(), 0) << c.text();
  write("veg", [] {
    Lines lines = vegFile();
    lines[2] = "4800 1.1 1.2 1.3 1.4";
    return lines;
  }());
  ScriptedConsole fresh;
  EXPECT_EQ(readInto(fresh), FIO::EXIT_FATAL);
  EXPECT_NE(fresh.text().find(" Error in file data\\sites\\Test\\Test_veg.init, line 3:\n the dry mass of the foliage is"
                              " 4800:\n the canopy holds less: LeafMassAreaTop / LeafMassAreaSlope is 4800\n"),
            std::string::npos)
      << fresh.text();
}

// The base saturation is a fraction of the exchange capacity that the
// exchanger holds, from 2^-52 to 1 - 2^-52: one in percent, 0 or 1 (where
// the Gapon relation gives no H+ or no selectivity) stops the run with the
// layer and the line of its value, before the chemistry meets it.
TEST_F(ReadInit, BaseSaturationIsAFractionThatTheExchangerHolds) {
  const double least = EXCHANGE::EpsilonEBc, most = 1 - EXCHANGE::EpsilonEBc;
  const std::string percent = ": it must lie above 0 and below 1 (40 % is 0.40)\n";
  const std::string fraction = ": it must lie above 0 and below 1\n";
  const std::string limits = ":\n the exchanger holds 2.220446049250313e-16 to 1 - 2.220446049250313e-16\n";
  const struct {
    int layer;
    std::string written;
    std::string message;  ///< after "Error in file ...Test_soil.init, "; empty: read
  } cases[] = {
      {1, "40", "line 42:\n EBc of layer 1 is 40" + percent},
      {2, "40.0", "line 85:\n EBc of layer 2 is 40.0" + percent},
      {1, "1.5", "line 42:\n EBc of layer 1 is 1.5" + percent},
      {1, "0", "line 42:\n EBc of layer 1 is 0" + fraction},
      {1, "1", "line 42:\n EBc of layer 1 is 1" + fraction},
      {1, "1.0", "line 42:\n EBc of layer 1 is 1.0" + fraction},
      {1, "-0.12", "line 42:\n EBc of layer 1 is -0.12" + fraction},
      {1, INPUTCHECK::shown(least), ""},
      {2, INPUTCHECK::shown(most), ""},
      {1, INPUTCHECK::shown(std::nextafter(least, 0.0)),
       "line 42:\n EBc of layer 1 is " + INPUTCHECK::shown(std::nextafter(least, 0.0)) + limits},
      {2, INPUTCHECK::shown(std::nextafter(most, 1.0)),
       "line 85:\n EBc of layer 2 is " + INPUTCHECK::shown(std::nextafter(most, 1.0)) + limits},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.written);
    reset();
    Lines lines = soilFile();
    if (k.layer == 1) {
      lines[41] = k.written;
    } else {
      std::istringstream values(lines[84]);
      std::string layer2, value;
      for (int position = 1; values >> value; ++position) layer2.append(position == 40 ? k.written : value).append(" ");
      lines[84] = layer2;
    }
    write("soil", lines);
    ScriptedConsole fresh;
    EXPECT_EQ(readInto(fresh), k.message.empty() ? 0 : FIO::EXIT_FATAL);
    if (k.message.empty()) {
      EXPECT_EQ(site.layers[static_cast<std::size_t>(k.layer - 1)].EBc, std::stod(k.written));
    } else {
      EXPECT_NE(fresh.text().find(" Error in file data\\sites\\Test\\Test_soil.init, " + k.message),
                std::string::npos)
          << fresh.text();
    }
  }
}

TEST_F(ReadInit, PerLayerRecordsOfAnotherLengthAreAProgramFault) {
  litter.root.assign(3, BiomassPool{});
  EXPECT_EQ(read(), FIO::EXIT_FATAL);
  EXPECT_NE(c.text().find("READINIT: 2 layers, but 3 entries in the root litter"), std::string::npos) << c.text();
}

// ---------------------------------------------------------------------------
// The writer, read back

TEST_F(ReadInit, WrittenFilesReadBackToTheSameState) {
  ASSERT_EQ(read(), 0) << c.text();
  // A state with buds, so that the read back shows them going into the stores.
  growth.BudC = 10;
  growth.BudNut = {1, 0.2, 0.5, 0.7};
  growth.PlantC = 40;
  growth.PlantNut = {3, 0.3, 1, 1.2};
  for (SoilLayer& L : site.layers) L.pCO2 = 0.0123456789012345;  // more digits than a formatted field holds
  const std::vector<SoilLayer> layers = site.layers;
  const BiomassData veg = site.veg, litterBefore = litter;
  const GrowthState g = growth;
  const DECOMPOSE::State d = decomposition;
  const HYDROLOGY::State h = hydro;
  ASSERT_EQ(status([&] { ROUTINES::WRITEINITFILE(c.rt, general, 2, layers, veg, litter, g, d, h); }), 0)
      << c.text();

  EXPECT_EQ(testsupport::readFile(path("soil")).rfind(" Quilder init, soil file\n entire soil struct without som\n", 0),
            0u);
  EXPECT_EQ(testsupport::readFile(path("grw")).rfind(
                " Quilder init, growth parameters file\n Growth pars needed to continue growth from init data\n", 0),
            0u);
  const std::string vegText = testsupport::readFile(path("veg"));
  EXPECT_EQ(vegText.rfind(" Quilder init, vegetation file\nfoliage DW, foliage nuts\n", 0), 0u) << vegText;
  EXPECT_NE(vegText.find("\n root dw, root nuts\n"), std::string::npos) << vegText;
  const std::string somText = testsupport::readFile(path("som"));
  EXPECT_NE(somText.find("\nlayer ,somc easy ,somc cell ,somc lign ,somc recal ,somn easy "), std::string::npos);
  EXPECT_NE(somText.find(",somk lign ,somk recal\n 1,"), std::string::npos) << somText;

  site = SiteRecord{};
  site.layers.assign(2, SoilLayer{});
  site.veg.root.assign(2, BiomassPool{});
  litter = BiomassData{{}, {}, std::vector<BiomassPool>(2)};
  growth = GrowthState{};
  decomposition = DECOMPOSE::State{};
  hydro = HYDROLOGY::State{};
  ASSERT_EQ(read(), 0) << c.text();

  for (std::size_t l = 0; l < 2; ++l)
    for (std::size_t k = 0; k < FileOrder.size(); ++k)
      EXPECT_EQ(layerValue(site.layers[l], k), layerValue(layers[l], k)) << l << " " << k;
  EXPECT_EQ(site.veg, veg);
  EXPECT_EQ(litter.foliage, litterBefore.foliage);
  for (std::size_t l = 0; l < 2; ++l) EXPECT_EQ(litter.root[l].nuts, litterBefore.root[l].nuts);
  for (std::size_t l = 0; l < 2; ++l) {
    EXPECT_EQ(site.layers[l].somc, layers[l].somc);
    EXPECT_EQ(site.layers[l].somk, layers[l].somk);
  }
  EXPECT_EQ(growth.PlantC, 50);
  EXPECT_EQ(growth.PlantNut, (Nuts{4, 0.5, 1.5, 1.9}));
  EXPECT_EQ(growth.BudC, 0);
  EXPECT_EQ(growth.WoodC, g.WoodC);
  EXPECT_EQ(growth.MoRootAllocNut, g.MoRootAllocNut);
  EXPECT_EQ(growth.NutRatio, g.NutRatio);
  EXPECT_EQ(growth.DeadWood[0], g.DeadWood[0]);
  EXPECT_EQ(growth.FolGDDFrac, g.FolGDDFrac);
  EXPECT_EQ(growth.UptakeLayerYr, g.UptakeLayerYr);
  EXPECT_EQ(growth.RootLitLayerYr, g.RootLitLayerYr);
  EXPECT_EQ(growth.FolLitYr, g.FolLitYr);
  EXPECT_EQ(decomposition.NetKMinYr, d.NetKMinYr);
  EXPECT_EQ(hydro.SnowDayNutDepYr, h.SnowDayNutDepYr);
}

TEST_F(ReadInit, WriterGivesArraysNotMadeYetAsZeros) {
  // A state before any year change: no yearly or allocation array is made.
  // The layers hold an exchanger, H+ and an aluminium solubility, as every
  // layer read must.
  std::vector<SoilLayer> layers(2);
  for (SoilLayer& L : layers) {
    L.cec = 6e-5;
    L.EBc = 0.2;
    L.H = 1e-4;
    L.alSolubility = 1e8;
  }
  const BiomassData veg{{}, {}, std::vector<BiomassPool>(2)};
  ASSERT_EQ(status([&] {
              ROUTINES::WRITEINITFILE(c.rt, general, 2, layers, veg, litter, GrowthState{}, DECOMPOSE::State{},
                                      HYDROLOGY::State{});
            }),
            0)
      << c.text();
  growth.UptakeYr = {1, 1, 1, 1};
  ASSERT_EQ(read(), 0) << c.text();
  EXPECT_EQ(growth.UptakeYr, (std::vector<double>(4, 0.0)));
  EXPECT_EQ(growth.YrRootAllocNut, (std::vector<double>(4, 0.0)));
  EXPECT_EQ(growth.RootLitLayerYr.size(), 2u);
}

// ---------------------------------------------------------------------------
// Built-in trees

TEST(ReadInitDefaultVeg, BuiltInTreesForAnyNumberOfLayers) {
  BiomassData veg;
  GrowthState g;
  ROUTINES::DEFAULTVEG(veg, 12, g);
  EXPECT_EQ(veg.foliage, (BiomassPool{25, {0.25, 0.25, 0.25, 0.25}}));
  EXPECT_EQ(veg.wood, (BiomassPool{250, {0.25, 0.25, 0.25, 0.25}}));
  ASSERT_EQ(veg.root.size(), 12u);
  const double roots[12] = {4, 10, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  for (std::size_t l = 0; l < 12; ++l) {
    EXPECT_EQ(veg.root[l].dw, roots[l]) << l;
    for (double n : veg.root[l].nuts) EXPECT_DOUBLE_EQ(n, roots[l] / 100.0) << l;
  }
  EXPECT_EQ(g.PlantNut, (Nuts{1.0, 0.15000000596046448, 0.3499999940395355, 0.6499999761581421}));
  EXPECT_EQ(g.PlantC, 250);
  EXPECT_EQ(g.BudC, 2);
  EXPECT_EQ(g.WoodC, 15);
  EXPECT_EQ(g.NutRatio, (Nuts{1.0499999523162842, 1.0499999523162842, 1.0499999523162842, 1.0499999523162842}));
  ROUTINES::DEFAULTVEG(veg, -1, g);
  EXPECT_TRUE(veg.root.empty());
}

// ---------------------------------------------------------------------------
// The demo site's files

class ReadInitDemo : public testsupport::TempDirTest {
 protected:
  ScriptedConsole c;
  SiteRecord site;
  BiomassData litter;
  VegParams vegParams;
  GrowthState growth;
  DECOMPOSE::State decomposition;
  HYDROLOGY::State hydro;

  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::create_directories("data/sites");
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo/data/sites/Skogaby", "data/sites/Skogaby");
    vegParams.CarbonFrac = 0.45;
  }

  /// Fresh records filled from the site and soil file, the water limits and
  /// the four initial-state files of the demo site, as the set-up of a run
  /// reads them, with the console `console`; the exit status.
  int readSkogaby(ScriptedConsole& console) {
    site = SiteRecord{};
    litter = BiomassData{};
    growth = GrowthState{};
    decomposition = DECOMPOSE::State{};
    hydro = HYDROLOGY::State{};
    return status([&] {
      site.general.siteName = {"Skogaby"};
      SITEDATA::READVELMFILES(console.rt, "data\\sites\\Skogaby\\Skogaby", site, 1);
      const std::size_t n = site.layers.size();
      site.veg.root.assign(n, BiomassPool{});
      litter.root.assign(n, BiomassPool{});
      // The layers' water limits come first, as in the set-up of a run.
      FileSpec hydFile{"data\\sites\\Skogaby\\Skogaby.hyd", -1};
      bool err = false;
      HYDROLOGY::INITHYDRO(console.rt, hydro, vegParams, site.layers, hydFile, static_cast<int>(n), err);
      ROUTINES::READINIT(console.rt, site.general, 1, site, site.veg, {}, litter, vegParams, growth, decomposition,
                         hydro);
    });
  }
};

TEST_F(ReadInitDemo, SkogabyStateIsChemicallyConsistent) {
  ASSERT_EQ(readSkogaby(c), 0) << c.text();
  ASSERT_EQ(site.layers.size(), 4u);
  WQ::WaterChemistryState wc;
  double pHAbove = 0.0;
  for (std::size_t l = 0; l < 4; ++l) {
    const SoilLayer& L = site.layers[l];
    SCOPED_TRACE(l + 1);
    EXPECT_NEAR(L.H, std::pow(10.0, -L.pH), 1e-9 * L.H);
    EXPECT_GT(L.pH, pHAbove);  // less acid with depth
    pHAbove = L.pH;
    EXPECT_GE(L.pH, l == 0 ? 4.0 : 4.4);
    EXPECT_LE(L.pH, l == 0 ? 4.3 : 4.8);
    EXPECT_GT(L.EBc, 0.04);
    EXPECT_LT(L.EBc, 0.2);
    EXPECT_NEAR(L.ANC, 2 * L.Bc + L.NH4 - 2 * L.SO4 - L.Cl - L.NO3 + L.Na, 1e-12);
    // The weak acids carry the same ANC at the layer's H+.
    WQ::INITWATERCHEMISTRY(wc, L.soilTemp);
    double altot = 0.0, R = 0.0;
    std::array<double, 3> al{};
    bool ok = false;
    EXPECT_NEAR(WQ::CALCANC(c.rt, wc, L.H, L.pCO2, L.doc, true, L.alSolubility, altot, al, R, ok), L.ANC, 1e-10);
    EXPECT_NEAR(altot, L.altot, 1e-12);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(al[k], L.al[k], 1e-12) << k;
    EXPECT_NEAR(R, L.organicAnion, 1e-12);
    // Gapon: H = (1 - EBc)/EBc sqrt(bcSelectivity Bc).
    EXPECT_NEAR((1 - L.EBc) / L.EBc * std::sqrt(L.bcSelectivity * L.Bc), L.H, 1e-7 * L.H);
    // The sulphate isotherm holds at the layer's sulphate and H+.
    EXPECT_NEAR(L.adsorbedSO4,
                L.thickness * L.bulkDensity * L.so4AdsorptionCoefficient * std::pow(L.SO4, L.so4IsothermSO4Exponent) *
                    std::pow(L.H, L.so4IsothermHExponent),
                1e-8 * L.adsorbedSO4);
    EXPECT_EQ(L.coadsorbedBc, (2 - L.coadsorptionCharge) * L.adsorbedSO4);
    EXPECT_NEAR(L.NMBc, L.NMK + L.NMMg + L.NMCa, 1e-15);
    EXPECT_GE(L.weathBcNa, L.weathBc);
    EXPECT_LE(L.UBc, L.PotBcUpt);
    EXPECT_LE(L.Uno3, L.PotNUpt);
    EXPECT_GT(L.moisture, 0.0);
    EXPECT_EQ(L.moistureStart, L.moisture);
    EXPECT_NEAR(L.docProduction, 0.5 * L.NMC / (31.0 / 365.0), 1e-6);
    // The site file's values are kept: CO2 and aluminium as held.
    EXPECT_NEAR(L.pCO2, 0.0004 * (5.0 + 5.0 * static_cast<double>(l)), 1e-12);
    EXPECT_GT(L.alSolubility, 1e7);
  }
  // Trees: the buds are in the stores, the needles about 1.4 % N, the ratios
  // in their range.
  EXPECT_EQ(growth.BudC, 0.0);
  EXPECT_NEAR(site.veg.foliage.nuts[0] / site.veg.foliage.dw, 0.0138, 1e-4);
  for (double r : growth.NutRatio) {
    EXPECT_GE(r, 1.0);
    EXPECT_LE(r, 1.2);
  }
  for (const SoilLayer& L : site.layers) EXPECT_GT(L.somc[3], 0.0);
  EXPECT_EQ(growth.UptakeLayerYr.size(), 4u);
}

// A layer that adsorbs sulphate carries with its adsorbed sulphate the base
// cations that its charge leaves, (2 - charge) x the pool: layer 2 at charge
// 1.8 with 3.976353644e-5 adsorbed, 7.952707288e-6. Written to fewer digits,
// rounded or cut off, it reads while it lies less than one unit of its last
// digit from that, or within 1e-6 of it; a written zero is a digit too.
TEST_F(ReadInitDemo, CoadsorbedBaseCationsOfAnAdsorbingLayerHoldToTheirDigits) {
  const std::filesystem::path soil = "data/sites/Skogaby/Skogaby_soil.init";
  const std::string demoSoil = testsupport::readFile(soil);
  const std::string refused = " Error in file data\\sites\\Skogaby\\Skogaby_soil.init, line 21:\n coadsorbedBc of layer 2 is ";
  const struct {
    const char* pool;
    bool accepted;
  } cases[] = {
      {"7.952707288e-6", true},  {"7.95270728e-6", true}, {"7.9527073e-6", true}, {"7.953e-6", true},
      {"7.952e-6", true},        {"7.95e-6", true},       {"0.00000795", true},   {"8e-6", true},
      {"7e-6", true},            {"7.952715e-6", true},   {"7.952716e-6", false}, {"7.950e-6", false},
      {"7.94e-6", false},        {"0", false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.pool);
    writeFile(soil, demoSoil);
    testsupport::setValue(soil, 16, 5, "1.8");
    testsupport::setValue(soil, 20, 0, k.pool);
    ScriptedConsole fresh;
    EXPECT_EQ(readSkogaby(fresh), k.accepted ? 0 : FIO::EXIT_FATAL) << fresh.text();
    if (!k.accepted) {
      EXPECT_NE(fresh.text().find(refused + std::string(k.pool) +
                                  ":\n it must be (2 - 1.8) x adsorbedSO4, 7.952707287999998e-06, to its digits\n"),
                std::string::npos)
          << fresh.text();
    }
  }
  // Layer 1 without sulphate adsorption (its coefficient, the 14th of its 16
  // values in the site file, 0): no sulphate and a co-adsorbed pool of its own.
  writeFile(soil, demoSoil);
  testsupport::setValue(soil, 9, 0, "1e-6");
  testsupport::setValue(soil, 7, 0, "0");
  testsupport::setValue("data/sites/Skogaby/Skogaby.soil", 8, 13, "0");
  EXPECT_EQ(readSkogaby(c), 0) << c.text();
}

// An adsorbing layer that holds no adsorbed sulphate yet, and so no base
// cations adsorbed with it, reads at any charge: 0 is the least adsorbed
// amount, and only an amount below it stops. Layer 2 of the demo, whose
// pools stand on line 21.
TEST_F(ReadInitDemo, AnAdsorbingLayerWithNothingAdsorbedReads) {
  const std::filesystem::path soil = "data/sites/Skogaby/Skogaby_soil.init";
  const std::string demoSoil = testsupport::readFile(soil);
  const struct {
    const char *charge, *adsorbed, *coadsorbed;
    const char* refused;  // the stop, or null where the layer reads
  } cases[] = {
      {"2", "0", "0", nullptr},
      {"1.8", "0", "0", nullptr},
      {"1.8", "0.0", "0.0e0", nullptr},
      {"2", "-1e-30", "0", "adsorbedSO4 of layer 2 is -1e-30: an adsorbed amount is not below 0\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.charge) + " " + k.adsorbed + " " + k.coadsorbed);
    writeFile(soil, demoSoil);
    testsupport::setValue(soil, 16, 5, k.charge);
    testsupport::setValue(soil, 20, 0, k.coadsorbed);
    testsupport::setValue(soil, 20, 1, k.adsorbed);
    ScriptedConsole fresh;
    EXPECT_EQ(readSkogaby(fresh), k.refused ? FIO::EXIT_FATAL : 0) << fresh.text();
    if (k.refused) {
      EXPECT_NE(fresh.text().find(" Error in file data\\sites\\Skogaby\\Skogaby_soil.init, line 21:\n " +
                                  std::string(k.refused)),
                std::string::npos)
          << fresh.text();
    } else {
      EXPECT_EQ(site.layers[1].adsorbedSO4, 0.0);
      EXPECT_EQ(site.layers[1].coadsorbedBc, 0.0);
    }
  }
}

TEST_F(ReadInitDemo, AWordInALayerBlockNamesOnlyTheLinesOfItsOwnRead) {
  // Each layer of the soil file is one read of 82 values over 11 lines, layer
  // 2 from line 14 on. That layer 1 went on over its lines is no sign of a
  // short line, so a failure in layer 2 does not name it.
  const struct {
    std::size_t line;
    const char* message;
  } cases[] = {
      {14, " Read error in file data\\sites\\Skogaby\\Skogaby_soil.init at line 14: \"forty\" is not a real number\n"},
      {15, " Read error in file data\\sites\\Skogaby\\Skogaby_soil.init at line 15 (the read began at line 14):"
           " \"forty\" is not a real number\n"},
  };
  const std::string soilPath = "data/sites/Skogaby/Skogaby_soil.init";
  const std::string demoSoil = testsupport::readFile(soilPath);
  for (const auto& k : cases) {
    Lines lines;
    std::istringstream in(demoSoil);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::string& line = lines[k.line - 1];
    line.replace(0, line.find(' '), "forty");  // its first value
    writeFile(soilPath, join(lines));
    ScriptedConsole fresh;
    EXPECT_EQ(readSkogaby(fresh), FIO::EXIT_READ_FAILED) << k.line;
    EXPECT_NE(fresh.text().find(k.message), std::string::npos) << fresh.text();
  }
}

// The program's own files: the initial-state files that the writer gives for
// the state at the set-up and at the end of a run of the demo, with layer 2
// adsorbing base cations with its sulphate at charge 1.8, read back without
// a refusal. The co-adsorbed pool the solver keeps, (2 - charge) x the
// adsorbed sulphate, holds to the digits the writer gives.
class ReadInitOfWrittenFiles : public testsupport::TempDirTest {};

TEST_F(ReadInitOfWrittenFiles, TheWritersFilesOfARunReadBack) {
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
  const std::filesystem::path site = "data/sites/Skogaby";
  testsupport::setValue(site / "Skogaby.soil", 11, 12, "1.8");
  testsupport::setValue(site / "Skogaby_soil.init", 16, 5, "1.8");
  testsupport::setValue(site / "Skogaby_soil.init", 20, 0, INPUTCHECK::shown(0.2 * 3.976353644e-5));
  ScriptedConsole c;
  std::unique_ptr<MainState> m;
  ASSERT_EQ(status([&] { m = testsupport::demoCombination(c.rt, true); }), 0) << c.text();
  for (const bool afterRun : {false, true}) {
    SCOPED_TRACE(afterRun ? "after the run" : "at the set-up");
    if (afterRun) {
      ASSERT_EQ(status([&] { RUNQUILDER(c.rt, *m, false); }), 0) << c.text();
    }
    const std::vector<SoilLayer>& layers = afterRun ? m->RunLayers : m->site.layers;
    ASSERT_EQ(status([&] {
                ROUTINES::WRITEINITFILE(c.rt, m->site.general, 1, layers, m->RunVeg, m->litter, m->growth,
                                        m->decomposition, m->hydro);
              }),
              0);
    ScriptedConsole again;
    std::unique_ptr<MainState> read;
    ASSERT_EQ(status([&] { read = testsupport::demoCombination(again.rt, true); }), 0) << again.text();
    const SoilLayer& L = read->site.layers[1];
    EXPECT_EQ(L.coadsorptionCharge, 1.8);
    EXPECT_GT(L.adsorbedSO4, 0.0);
    EXPECT_NEAR(L.coadsorbedBc, 0.2 * L.adsorbedSO4, 1e-14 * L.coadsorbedBc);
  }
}

}  // namespace
