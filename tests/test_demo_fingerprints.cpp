// A guard on the demo's results: every result file of a full run of the demo
// must keep the fingerprint stored for it in tests/data/fingerprints. Two
// configurations are run:
// - "demo": the demo as it ships, its four scenario combinations;
// - "demo-calibrated": calibration on (against the demo's targets file
//   Skogaby.cal) and the two upper layers without sulphate adsorption (their
//   sulphate adsorption coefficient, read from the site file, set to 0), so
//   that the calibration search and the exchange solver without sulphate run
//   in full runs; the calibrated base saturation file Skogaby.bs is
//   fingerprinted with the result files.
// A change meant to change results updates the fingerprints (see the header
// of the fingerprint files); any other change must leave them.
#include <filesystem>
#include <string>
#include <vector>

#include "Fingerprints.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::editFile;

/// The demo configuration `name`, checked by this file's tests.
fingerprints::Configuration demoRun(const std::string& name) {
  return {name, "the demo run", "tests/test_demo_fingerprints.cpp", "DemoFingerprints.*"};
}

class DemoFingerprints : public testsupport::TempDirTest {
 protected:
  const fs::path site = "data/sites/Skogaby";

  void SetUp() override {
    TempDirTest::SetUp();
    fs::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), fs::copy_options::recursive);
  }

  /// Run the demo as it stands in the working folder and compare (or, with
  /// the update variable set, store) the fingerprints of its result files:
  /// every file of the results folder that the demo does not ship, and the
  /// `extra` files of the site folder.
  void runAndCompare(const std::string& configuration, const std::vector<std::string>& extra = {}) {
    const auto r = testsupport::runQuilder(dir());
    ASSERT_EQ(r.status, 0) << r.output;
    const fs::path shipped = fs::path(QUILDER_SOURCE_DIR "/examples/demo") / site / "results";
    fingerprints::Fingerprints now;
    for (const fs::directory_entry& f : fs::directory_iterator(site / "results")) {
      const std::string name = f.path().filename().string();
      if (f.is_regular_file() && !fs::exists(shipped / name)) now[name] = fingerprints::of(f.path());
    }
    for (const std::string& name : extra) {
      ASSERT_TRUE(fs::exists(site / name)) << name;
      now[name] = fingerprints::of(site / name);
    }
    fingerprints::expectStored(demoRun(configuration), now);
  }
};

TEST_F(DemoFingerprints, TheDemoAsItShips) { runAndCompare("demo"); }

TEST_F(DemoFingerprints, CalibratedWithTheUpperLayersWithoutSulphateAdsorption) {
  editFile("data/common/initfile.txt", "\nF            ! T or F: T fits the base saturation",
       "\nT            ! T or F: T fits the base saturation");
  // The sulphate adsorption coefficient is the 14th of the 16 layer values of
  // the site file (the initial-state files do not carry it).
  editFile(site / "Skogaby.soil", "8.0 6.0e-5 2.0 0.5 0.5 0.5", "8.0 6.0e-5 2.0 0.0 0.5 0.5");
  editFile(site / "Skogaby.soil", "8.5 4.0e-5 2.0 2.0 0.5 0.5", "8.5 4.0e-5 2.0 0.0 0.5 0.5");
  runAndCompare("demo-calibrated", {"Skogaby.bs"});
}

}  // namespace
