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
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::editFile;
using testsupport::readFile;
using testsupport::writeFile;

/// FNV-1a, 64 bits, of the bytes of a text.
std::uint64_t fnv1a64(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const unsigned char b : bytes) {
    h ^= b;
    h *= 0x100000001b3ULL;
  }
  return h;
}

std::string hex(std::uint64_t v) {
  std::ostringstream s;
  s << std::hex;
  s.width(16);
  s.fill('0');
  s << v;
  return s.str();
}

using Fingerprints = std::map<std::string, std::string>;  // file name -> fingerprint, sorted by name

const char* const UpdateVariable = "QUILDER_UPDATE_FINGERPRINTS";

fs::path storeOf(const std::string& configuration) {
  return fs::path(QUILDER_SOURCE_DIR) / "tests/data/fingerprints" / (configuration + ".txt");
}

std::string header(const std::string& configuration) {
  return "# Fingerprints (FNV-1a 64 of the bytes) of the result files of the demo run\n"
         "# \"" + configuration + "\", checked by tests/test_demo_fingerprints.cpp: one line per file,\n"
         "# its name and its fingerprint. A change meant to change results rewrites\n"
         "# this file in the same commit with\n"
         "#   QUILDER_UPDATE_FINGERPRINTS=1 build/tests/quilder_tests --gtest_filter='DemoFingerprints.*'\n"
         "# and its commit message names the files that changed and why.\n";
}

Fingerprints readStore(const fs::path& file) {
  Fingerprints stored;
  std::istringstream in(readFile(file));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, print;
    if (words >> name >> print) stored[name] = print;
  }
  return stored;
}

void writeStore(const fs::path& file, const std::string& configuration, const Fingerprints& prints) {
  std::string text = header(configuration);
  for (const auto& [name, print] : prints) text += name + " " + print + "\n";
  writeFile(file, text);
}

/// The names of the files that differ between the stored and the new
/// fingerprints, each with what differs; empty when none does.
std::string differences(const Fingerprints& stored, const Fingerprints& now) {
  std::string out;
  for (const auto& [name, print] : now) {
    const auto s = stored.find(name);
    if (s == stored.end())
      out += "  " + name + ": new file, no stored fingerprint\n";
    else if (s->second != print)
      out += "  " + name + ": " + print + ", stored " + s->second + "\n";
  }
  for (const auto& [name, print] : stored)
    if (!now.count(name)) out += "  " + name + ": not written by the run\n";
  return out;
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
    Fingerprints now;
    for (const fs::directory_entry& f : fs::directory_iterator(site / "results")) {
      const std::string name = f.path().filename().string();
      if (f.is_regular_file() && !fs::exists(shipped / name)) now[name] = hex(fnv1a64(readFile(f.path())));
    }
    for (const std::string& name : extra) {
      ASSERT_TRUE(fs::exists(site / name)) << name;
      now[name] = hex(fnv1a64(readFile(site / name)));
    }
    ASSERT_FALSE(now.empty());
    const fs::path store = storeOf(configuration);
    const char* update = std::getenv(UpdateVariable);
    if (update && std::string(update) == "1") {
      writeStore(store, configuration, now);
      std::cout << "Wrote the fingerprints of " << now.size() << " files to " << store.string() << "\n";
      return;
    }
    ASSERT_TRUE(fs::exists(store)) << store << " is missing; " << UpdateVariable << "=1 writes it";
    const std::string diff = differences(readStore(store), now);
    EXPECT_TRUE(diff.empty()) << "Result files of the demo run \"" << configuration
                              << "\" that differ from their stored fingerprints (" << store.string() << "):\n"
                              << diff << "A change meant to change them: rerun with " << UpdateVariable
                              << "=1 and name the files in its commit message.";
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
