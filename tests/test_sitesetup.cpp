// Site set-up: the names of the site's files, the forced run settings, the
// per-layer reset, the empty litter and harvest records and the nutrient table.
#include "ROUTINES_SITE.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

TEST(SiteSetupNames, FileNamesFollowThePathSeparator) {
  struct Case {
    char sep;
    const char* hyd;
    const char* decc;
    const char* nutrients;
  } cases[] = {
      {'/', "data\\sites\\S1/S1.hyd", "data/morvat/decc.txt", "data/common/nutrients.txt"},
      {'\\', "data\\sites\\S1\\S1.hyd", "data\\morvat\\decc.txt", "data\\common\\nutrients.txt"},
      {':', "data\\sites\\S1:S1.hyd", "data:morvat:decc.txt", "data:common:nutrients.txt"},
  };
  for (const Case& k : cases) {
    ROUTINES::SiteFiles f;
    f.DataRoot = "data";
    ROUTINES::buildFileNames(f, "data\\sites\\S1", "S1", k.sep);
    EXPECT_EQ(f.HydFile.name, k.hyd);
    EXPECT_EQ(f.DeccFile.name, k.decc);
    EXPECT_EQ(f.NutrientsFile.name, k.nutrients);
  }
  ROUTINES::SiteFiles f;
  f.DataRoot = "data";
  ROUTINES::buildFileNames(f, "data\\sites\\S1", "S1", '/');
  const std::pair<const FileSpec*, const char*> tables[] = {
      {&f.DecnFile, "data/morvat/decn.txt"},         {&f.DecbcFile, "data/morvat/decbc.txt"},
      {&f.DeckFile, "data/morvat/deck.txt"},         {&f.LfclasscFile, "data/morvat/lfclassc.txt"},
      {&f.LfclassnFile, "data/morvat/lfclassn.txt"}, {&f.LfclassbcFile, "data/morvat/lfclassbc.txt"},
      {&f.LfclasskFile, "data/morvat/lfclassk.txt"},
  };
  for (const auto& [fileSpec, name] : tables) EXPECT_EQ(fileSpec->name, name);
}

TEST(SiteSetupNames, LongSiteNamesAreCutSilently) {
  const std::string site(300, 's');
  const std::string folder = std::string("data\\sites\\").append(site);
  const std::string path = ROUTINES::sitePathOf(folder, site);
  EXPECT_EQ(path.size(), ROUTINES::SitePathLength);
  EXPECT_EQ(path, folder.substr(0, 255));
  ROUTINES::SiteFiles f;
  f.DataRoot = "data";
  ROUTINES::buildFileNames(f, folder, site, '/');
  EXPECT_EQ(f.HydFile.name, folder.substr(0, 100));
  EXPECT_EQ(ROUTINES::sitePathOf("data\\sites\\S1", "S1"), "data\\sites\\S1\\S1");
}

TEST(SiteSetupState, ForcedSettingsAndLayerReset) {
  GeneralData g;
  g.endYear = 1990.0;
  g.immobilisationConstant = 0.3;
  g.denitrificationConstant = 0.2;
  g.accountForNProcesses = true;
  g.so4In = g.clIn = g.no3In = g.bc0 = g.naIn = 5.0;
  ROUTINES::forceRunSettings(g);
  EXPECT_EQ(g.endYear, 2100.0);
  EXPECT_EQ(g.immobilisationConstant, 0.0);
  EXPECT_EQ(g.denitrificationConstant, 0.0);
  EXPECT_FALSE(g.accountForNProcesses);
  for (double v : {g.so4In, g.clIn, g.no3In, g.bc0, g.naIn}) EXPECT_EQ(v, -1.0);

  std::vector<SoilLayer> layers(3);
  for (SoilLayer& l : layers) l.NMBc = l.NMN = l.layerInflow = l.layerOutflow = l.soilTemp = 9.0;
  ROUTINES::resetLayers(layers, 6.5);
  for (const SoilLayer& l : layers) {
    EXPECT_EQ(l.NMBc + l.NMN + l.layerInflow + l.layerOutflow, 0.0);
    EXPECT_EQ(l.soilTemp, 6.5);
  }
}

TEST(SiteSetupState, AllocateMemStartsLitterAndHarvestEmpty) {
  ScriptedConsole c;
  GeneralData g;
  g.nLayers = 3;
  NutrientTable nuts(7);
  BiomassData litter, harv;
  litter.foliage.dw = 5.0;
  harv.root.assign(9, BiomassPool{1.0, {1, 1, 1, 1}});
  ROUTINES::ALLOCATEMEM(c.rt, g, nuts, litter, harv);
  EXPECT_EQ(nuts.size(), 4u);
  EXPECT_EQ(litter, (BiomassData{{}, {}, std::vector<BiomassPool>(3)}));
  EXPECT_EQ(harv, (BiomassData{{}, {}, std::vector<BiomassPool>(3)}));
  g.nLayers = -2;
  ROUTINES::ALLOCATEMEM(c.rt, g, nuts, litter, harv);
  EXPECT_TRUE(litter.root.empty());
}

class NutrientTableFile : public testsupport::TempDirTest {};

TEST_F(NutrientTableFile, FourRecordsInFileOrder) {
  ScriptedConsole c;
  writeFile("data/common/nutrients.txt",
            "heading 1 2 3\nNitrogen 14.007 1.0 extra\nMg 24.305\n 2.0\nCa 40.08 2.0\nK 39.1 1.0\nignored\n");
  FileSpec fileSpec{"data/common/nutrients.txt", 33};
  NutrientTable nuts;
  bool err = true;
  ROUTINES::INITNUTS(c.rt, fileSpec, nuts, err);
  EXPECT_FALSE(err);
  ASSERT_EQ(nuts.size(), 4u);
  EXPECT_EQ(nuts[0].name, "Nit");
  EXPECT_EQ(nuts[0].molarMass, 14.007);
  EXPECT_EQ(nuts[1].charge, 2.0);
  EXPECT_EQ(nuts[3].name, "K");
  EXPECT_EQ(fileSpec.unit, 20);
  EXPECT_FALSE(FIO::isConnected(c.rt, 20));
}

TEST_F(NutrientTableFile, ShortTableEndsTheRun) {
  ScriptedConsole c;
  writeFile("nutrients.txt", "heading\nN 14 1\nMg 24.3 2\n");
  FileSpec fileSpec{"nutrients.txt", -1};
  NutrientTable nuts;
  bool err = false;
  EXPECT_THROW(ROUTINES::INITNUTS(c.rt, fileSpec, nuts, err), FIO::ProgramEnd);
  EXPECT_NE(c.text().find("Unexpected end of file nutrients.txt after line 3: expected a text"), std::string::npos)
      << c.text();
}

}  // namespace
