// Site set-up: the names of the site's files, the forced run settings, the
// per-layer reset, the empty litter and harvest records, the nutrient table,
// and the names and reading order of the four run input files.
#include <filesystem>

#include "MYOPENFILE.h"
#include "READ_FILENAMES.h"
#include "ROUTINES_SITE.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

// Each case shows how buildFileNames uses the separator: the site folder is kept exactly as given
// and joined to "S1.hyd" by the separator, while the table files are built from DataRoot, a
// subfolder and the file name, all joined by the same separator. For example, ':' gives
// "data:morvat:decc.txt".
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
  // With '/' the seven remaining tables also lie in DataRoot's morvat folder, each under its own
  // fixed file name.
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

// The folder here is 311 characters long, so the 255-character cut keeps only part of the folder
// and none of the joined site name. The hyd file name is cut at 100 characters instead. Neither
// cut reports an error.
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
  // Short names are joined as folder, backslash, site name.
  EXPECT_EQ(ROUTINES::sitePathOf("data\\sites\\S1", "S1"), "data\\sites\\S1\\S1");
}

// Whatever the site held before, forceRunSettings sets the end year to 2100, sets the
// immobilisation and denitrification constants to zero, turns off N processes and sets all five
// inputs to -1.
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

  // Three layers start at 9.0. resetLayers must clear the four flows, which are checked through
  // their sum, and must set every layer's soil temperature to the value passed in.
  std::vector<SoilLayer> layers(3);
  for (SoilLayer& l : layers) l.NMBc = l.NMN = l.layerInflow = l.layerOutflow = l.soilTemp = 9.0;
  ROUTINES::resetLayers(layers, 6.5);
  for (const SoilLayer& l : layers) {
    EXPECT_EQ(l.NMBc + l.NMN + l.layerInflow + l.layerOutflow, 0.0);
    EXPECT_EQ(l.soilTemp, 6.5);
  }
}

// Earlier contents must not survive ALLOCATEMEM: the 7-entry table shrinks to 4, the litter
// foliage loses its 5.0, and the 9 harvest root pools become one default pool per layer.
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
  // A negative layer count gives an empty root list and does not fail.
  g.nLayers = -2;
  ROUTINES::ALLOCATEMEM(c.rt, g, nuts, litter, harv);
  EXPECT_TRUE(litter.root.empty());
}

// Each test here runs in its own temporary directory, so relative file names such as
// "nutrients.txt" are created there.
class NutrientTableFile : public testsupport::TempDirTest {};

// The heading line is skipped. The name "Nitrogen" is cut to "Nit", and the word after its charge
// is ignored. The missing Mg charge is read from the next line. Reading stops after four records,
// so the last line is never read. The err flag, which starts true, comes back false.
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
  // The unit 33 in the spec is replaced by 20, and that unit is closed again once the table has
  // been read.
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

// A molar mass or a charge beyond its bound: the stop names the line, the
// nutrient and the value as written. The charge of 1e-30 made the Plant N
// column of the monthly results a row of asterisks.
TEST_F(NutrientTableFile, MolarMassesAndChargesBeyondTheirBoundsEndTheRun) {
  struct Case {
    const char* name;
    const char* table;
    const char* message;
  } cases[] = {
      {"a charge of 0", "h\nN 14 1\nMg 24.3 0\nCa 40 2\nK 39 1\n",
       " Error in file nutrients.txt, line 3:\n the charge of Mg is 0: a charge lies from 1 to 3 eq/mol\n"},
      {"a charge left out by a slash", "h\nN 14 1\nMg 24.3 2\nCa 40 /\nK 39 1\n",
       " Error in file nutrients.txt, line 4:\n the charge of Ca is 0: a charge lies from 1 to 3 eq/mol\n"},
      {"a charge left out between two commas", "h\nN,14,1\nMg,24.3,,2\nCa 40 2\nK 39 1\n",
       " Error in file nutrients.txt, line 3:\n 24.3,,2: an empty value between two commas\n"},
      {"a negative molar mass", "h\nN 14 1\nMg 24.3 2\nCa 40 2\nK -39 1\n",
       " Error in file nutrients.txt, line 5:\n the molar mass of K is -39:\n a molar mass lies from 1 to 300 g/mol"},
      {"a molar mass in kg/mol", "h\nN 0.014 1\nMg 24.3 2\nCa 40 2\nK 39 1\n",
       " Error in file nutrients.txt, line 2:\n the molar mass of N is 0.014:\n a molar mass lies from 1 to 300 g/mol"
       " (kg/mol? 0.014 kg/mol is 14 g/mol)\n"},
      {"a molar mass in mg/mol", "h\nN 14 1\nMg 24305 2\nCa 40 2\nK 39 1\n",
       " Error in file nutrients.txt, line 3:\n the molar mass of Mg is 24305: a molar mass lies from 1 to 300 g/mol\n"},
      {"a charge too small to divide by", "h\nN 14 1e-30\nMg 24.3 2\nCa 40 2\nK 39 1\n",
       " Error in file nutrients.txt, line 2:\n the charge of N is 1e-30: a charge lies from 1 to 3 eq/mol\n"},
      {"a charge of 4", "h\nN 14 1\nMg 24.3 2\nCa 40 4\nK 39 1\n",
       " Error in file nutrients.txt, line 4:\n the charge of Ca is 4: a charge lies from 1 to 3 eq/mol\n"},
  };
  // Each case writes a fresh file and console. The table is pre-sized to 4 so that only the read
  // can fail.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptedConsole c;
    writeFile("nutrients.txt", k.table);
    FileSpec fileSpec{"nutrients.txt", -1};
    NutrientTable nuts(4);
    bool err = false;
    // The run must end with the fatal exit status, and the message must name the line, the
    // nutrient and the value as written. A slash ends the record and leaves the charge at 0. An
    // empty field between commas gets its own message. The kg/mol hint appears for 0.014, which is
    // 14 when scaled by 1000, but not for 24305.
    EXPECT_EQ(testsupport::status([&] { ROUTINES::INITNUTS(c.rt, fileSpec, nuts, err); }), FIO::EXIT_FATAL);
    EXPECT_NE(c.text().find(k.message), std::string::npos) << c.text();
  }
}

// ---------------------------------------------------------------------------
// The four run input files of a scenario combination.

/// The module state that the run input files fill.
struct RunState {
  VegParams veg;
  GrowthState growth;
  HYDROLOGY::State hydro;
  ManagementScenario scenario;
  SITEDATA::State deposition;
  ClimateSeries climate;
  // Bundles the six parts into the RunInputs argument that INITSITE takes, so each case can
  // inspect what was filled in.
  RunInputs inputs() { return {veg, growth, hydro, scenario, deposition, climate}; }
};

class RunInputFiles : public testsupport::TempDirTest {
 protected:
  // Copies the demo data tree from the source directory into "data" inside the temporary
  // directory.
  void copyDemo() {
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo/data", "data", std::filesystem::copy_options::recursive);
  }
  /// Set up the demo site Skogaby with the given scenario numbers.
  void setUpSite(ScriptedConsole& c, RunState& st, SiteRecord& site, ROUTINES::SiteFiles& files, RunFileNames& names,
                 int climScen, int mgmtScen) {
    // The trailing spaces in the veg file name are deliberate: the expected VegParFileName has
    // them trimmed.
    site.general.siteName = {"Skogaby"};
    site.general.vegFile = {"data\\common\\spruce.veg   "};
    NutrientTable nuts;
    BiomassData litter, harv;
    ROUTINES::INITSITE(c.rt, files, names, st.inputs(), 1, "data\\sites\\Skogaby", site, nuts, litter, harv, climScen,
                       1, mgmtScen);
  }
};

TEST_F(RunInputFiles, NamesOfTheScenarioCombination) {
  copyDemo();
  // The copies give scenario numbers 9 and 0 files to read, so those numbers reach the file names.
  std::filesystem::copy_file("data/sites/Skogaby/Skogaby.clim1", "data/sites/Skogaby/Skogaby.clim9");
  std::filesystem::copy_file("data/sites/Skogaby/Skogaby.sce1", "data/sites/Skogaby/Skogaby.sce0");
  struct Case {
    int climScen, mgmtScen;
    const char* climate;
    const char* scenario;
  } cases[] = {
      {1, 2, "data\\sites\\Skogaby\\Skogaby.clim1", "data\\sites\\Skogaby\\Skogaby.sce2"},
      {9, 0, "data\\sites\\Skogaby\\Skogaby.clim9", "data\\sites\\Skogaby\\Skogaby.sce0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.climate);
    ScriptedConsole c;
    RunState st;
    SiteRecord site;
    ROUTINES::SiteFiles files;
    RunFileNames names;
    setUpSite(c, st, site, files, names, k.climScen, k.mgmtScen);
    // The site path joins the folder and the site name. The scenario and climate names append
    // ".sce" and ".clim" plus the scenario number.
    EXPECT_EQ(files.SitePath, "data\\sites\\Skogaby\\Skogaby");
    EXPECT_EQ(names.VegParFileName, "data\\common\\spruce.veg");
    EXPECT_EQ(names.StandFileName, "data\\common\\sitefile.site");
    EXPECT_EQ(names.ScenarioFileName, k.scenario);
    EXPECT_EQ(names.ClimateFileName, k.climate);
    // Every file is closed again, and the climate file was read twice from its top.
    for (int unit = 0; unit < 200; ++unit) EXPECT_FALSE(FIO::isConnected(c.rt, unit)) << "unit " << unit;
    EXPECT_EQ(st.climate.Ave.size(), 12u);
    // The climate file holds 12 steps per year from the start year up to the forced end year 2100,
    // inclusive. For example, a start year of 1990 gives 12 × 111 = 1332.
    EXPECT_EQ(st.climate.NumClimSteps, 12 * (2100 - static_cast<int>(site.general.startYear) + 1));
    EXPECT_EQ(site.general.endYear, 2100.0);
    // Every layer's soil temperature is set to the growth state's mean annual temperature.
    for (const SoilLayer& L : site.layers) EXPECT_EQ(L.soilTemp, st.growth.MeanAnnualTemp);
  }
}

// The files are opened in their reading order, so with several of them
// missing the first in that order is the one reported.
TEST_F(RunInputFiles, MissingFilesAreReportedInReadingOrder) {
  copyDemo();
  struct Case {
    const char* removed[4];
    const char* reported;
  } cases[] = {
      {{"data/common/spruce.veg", "data/common/sitefile.site", "data/sites/Skogaby/Skogaby.sce1",
        "data/sites/Skogaby/Skogaby.clim1"},
       "spruce.veg"},
      {{"data/common/sitefile.site", "data/sites/Skogaby/Skogaby.sce1", "data/sites/Skogaby/Skogaby.clim1", nullptr},
       "sitefile.site"},
      {{"data/sites/Skogaby/Skogaby.sce1", "data/sites/Skogaby/Skogaby.clim1", nullptr, nullptr}, "Skogaby.sce1"},
      {{"data/sites/Skogaby/Skogaby.clim1", nullptr, nullptr, nullptr}, "Skogaby.clim1"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.reported);
    // Each case starts from a fresh copy, so only its own listed files are missing.
    std::filesystem::remove_all("data");
    copyDemo();
    for (const char* f : k.removed)
      if (f) std::filesystem::remove(f);
    ScriptedConsole c;
    c.rt.OSCode = 3;
    RunState st;
    SiteRecord site;
    ROUTINES::SiteFiles files;
    RunFileNames names;
    EXPECT_THROW(setUpSite(c, st, site, files, names, 1, 1), FIO::ProgramEnd);
    const std::string out = c.text();
    // The first "does not exist" is located, then the nearest "Can not open file" before it. The
    // expected name must lie between the two, so the first failure is the one checked.
    const std::size_t at = out.find("does not exist");
    ASSERT_NE(at, std::string::npos) << out;
    const std::size_t line = out.rfind("Can not open file", at);
    ASSERT_NE(line, std::string::npos) << out;
    EXPECT_NE(out.substr(line, at - line).find(k.reported), std::string::npos) << out;
  }
}

// READ_BATCH takes the first word of each of four lines and ignores the rest. The data root's
// trailing spaces are trimmed. The first three files go under the root's veget folder, while the
// climate file sits directly under the root. The unit is closed afterwards.
TEST_F(RunInputFiles, BatchFileNamesLieUnderTheDataRoot) {
  ScriptedConsole c;
  writeFile("batch.txt", "spruce.veg\nsitefile.site  extra words\nS1.sce1\nS1.clim1\n");
  int unit = -1;
  MYOPENFILE::OPENFILE(c.rt, unit, "batch.txt", "old", "read");
  RunFileNames names;
  READ_BATCH(c.rt, names, "data   ", unit);
  EXPECT_EQ(names.VegParFileName, "data\\veget\\spruce.veg");
  EXPECT_EQ(names.StandFileName, "data\\veget\\sitefile.site");
  EXPECT_EQ(names.ScenarioFileName, "data\\veget\\S1.sce1");
  EXPECT_EQ(names.ClimateFileName, "data\\S1.clim1");
  EXPECT_FALSE(FIO::isConnected(c.rt, unit));
}

}  // namespace

