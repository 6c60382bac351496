// The shared tables of the model on the shortened demo, run in-process: the
// mean annual temperature of the initial stand file at the coldest and the
// warmest sites, the molar masses and charges of the nutrient table at the
// edges of their bounds, the slips of a new user in the shared tables, which
// stop before the first month with the file, the line and the value as
// written, and the stand file re-read at the harvest codes -1 and 99 with
// every number of the shared tables declared.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "ShortDemo.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScriptedConsole;

/// One value of a file of the shortened demo: file under data/, line (from
/// 1), value (from 0) and its new text.
struct Edit {
  const char* file;
  std::size_t line;
  std::size_t v;
  const char* value;
};

/// What an in-process run of the program left.
struct RunOutcome {
  int status = -1;
  std::string console;
  std::vector<std::string> undeclared;  ///< files whose numbers were not all declared
};

class SharedTablesDemo : public testsupport::TempDirTest {
 protected:
  /// The shortened demo in a folder of its own with `edits`, and the program
  /// run in it, every file's numbers counted.
  RunOutcome runEdited(const std::vector<Edit>& edits) {
    work_ = dir() / ("case" + std::to_string(++cases_));
    shortdemo::makeSite(work_);
    for (const Edit& e : edits) testsupport::setValue(work_ / "data" / e.file, e.line - 1, e.v, e.value);
    RunOutcome r;
    const testsupport::InProcessRun run = testsupport::runInProcess(work_, &r.undeclared);
    r.status = run.status;
    r.console = run.console;
    return r;
  }

  /// The result files of the last run that hold NaN, Inf or a field of
  /// asterisks.
  std::vector<std::string> unsoundResults() const {
    std::vector<std::string> unsound;
    for (const auto& e : fs::directory_iterator(work_ / shortdemo::Site / "results")) {
      const std::string text = testsupport::readFile(e.path());
      for (const char* sign : {"NaN", "nan", "Inf", "inf", "***"})
        if (text.find(sign) != std::string::npos) unsound.push_back(e.path().filename().string() + ": " + sign);
    }
    return unsound;
  }

 private:
  fs::path work_;
  int cases_ = 0;
};

const char* const Stand = "common/sitefile.site";
const char* const Nutrients = "common/nutrients.txt";

TEST_F(SharedTablesDemo, TheColdestAndTheWarmestMeanAnnualTemperaturesRun) {
  for (const char* temperature : {"-15", "30"}) {
    SCOPED_TRACE(temperature);
    const RunOutcome r = runEdited({{Stand, 22, 2, temperature}});
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(unsoundResults(), std::vector<std::string>{});
  }
}

// A charge of 1e-30 made the Plant N column a row of asterisks; the charges
// and molar masses at the edges of their bounds keep every result finite.
TEST_F(SharedTablesDemo, MolarMassesAndChargesAtTheirBoundsKeepTheResultsFinite) {
  const struct {
    const char* molarMass;
    const char* charge;
  } cases[] = {{"300", "1"}, {"1", "3"}};
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.molarMass) + " g/mol, " + k.charge + " eq/mol");
    std::vector<Edit> edits;
    for (std::size_t line = 2; line <= 5; ++line) {
      edits.push_back({Nutrients, line, 1, k.molarMass});
      edits.push_back({Nutrients, line, 2, k.charge});
    }
    const RunOutcome r = runEdited(edits);
    EXPECT_EQ(r.status, 0) << r.console;
    EXPECT_EQ(unsoundResults(), std::vector<std::string>{});
  }
}

TEST_F(SharedTablesDemo, SlipsInTheSharedTablesStopBeforeTheFirstMonth) {
  const struct {
    const char* what;
    Edit edit;
    const char* message;  ///< after " Error in file "
  } cases[] = {
      {"a mean annual temperature in K", {Stand, 22, 2, "278.9"},
       "data\\common\\sitefile.site, line 22:\n the mean annual temperature is 278.9:\n a mean temperature lies from -60"
       " to 40 deg C (F or K? 7 deg C is 44.6 F, 280 K)\n"},
      {"a mean annual temperature in deg F", {Stand, 22, 2, "42.3"},
       "data\\common\\sitefile.site, line 22:\n the mean annual temperature is 42.3:\n"},
      {"a mean annual temperature with a digit too many", {Stand, 22, 2, "57"},
       "data\\common\\sitefile.site, line 22:\n the mean annual temperature is 57:\n"},
      {"an unknown value of the stand", {Stand, 18, 1, "-999"},
       "data\\common\\sitefile.site, line 18:\n the recalcitrant nitrogen of layer 2 is -999: a pool is not below 0 g/m2\n"},
      {"a plant N store with a sign slip", {Stand, 6, 0, "-2.4"},
       "data\\common\\sitefile.site, line 6:\n the plant store of N is -2.4: a store is not below 0 g/m2\n"},
      {"a charge of 1e-30", {Nutrients, 2, 2, "1e-30"},
       "data/common/nutrients.txt, line 2:\n the charge of N is 1e-30: a charge lies from 1 to 3 eq/mol\n"},
      // With spruce's leaf mass per area falling from 240 by 0.05 for each
      // g/m2 of foliage above, the lowest leaves of 4800 g/m2 have none: the
      // leaf area index would be infinite.
      {"a foliage that the canopy cannot hold", {Stand, 2, 0, "10000"},
       "data\\common\\sitefile.site, line 2:\n the dry mass of the foliage is 10000:\n the canopy holds less:"
       " LeafMassAreaTop / LeafMassAreaSlope is 4800\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    const RunOutcome r = runEdited({k.edit});
    EXPECT_EQ(r.status, FIO::EXIT_FATAL) << r.console;
    EXPECT_NE(r.console.find(std::string(" Error in file ") + k.message),
              std::string::npos)
        << r.console;
    EXPECT_EQ(r.console.find("Skogaby     2090"), std::string::npos) << "a month ran:\n" << r.console;
  }
}

// The harvest codes replace the stand by the initial stand file in the
// middle of the run: -1 reads its stand part, 99 the whole file. The
// numbers of that reading, as those of every shared table at the set-up,
// are all declared.
TEST_F(SharedTablesDemo, TheStandReReadAtAHarvestCodeDeclaresEveryNumber) {
  for (const char* code : {"-1", "99"}) {
    SCOPED_TRACE(code);
    const RunOutcome r = runEdited({{"sites/Skogaby/Skogaby.sce2", 5, 1, code}});
    EXPECT_EQ(r.status, 0) << r.console;
    std::size_t opened = 0;
    for (std::size_t at = r.console.find("sitefile.site"); at != std::string::npos;
         at = r.console.find("sitefile.site", at + 1))
      ++opened;
    EXPECT_EQ(opened, 2u) << "set-up and harvest:\n" << r.console;
    for (const std::string& file : r.undeclared)
      for (const char* shared : {"sitefile.site", "spruce.veg", "nutrients.txt", "mineraldata_140514.txt",
                                 "groundveg_south.txt", "morvat"})
        EXPECT_EQ(file.find(shared), std::string::npos) << file;
  }
}

}  // namespace
