// Scenario combinations and site runs are independent of one another: the
// set-up of a combination that follows another gives exactly the model state
// of a fresh set-up; a combination gives the same result files whether it
// runs alone or after other combinations; and two site runs of the same site
// give the same results. The adaptive bracket of the H+ solver, which the
// program run keeps, may move the last printed digit, so result numbers are
// compared within one unit of their last printed digit.
//
// The runs use the demo site shortened to the years 2094-2100, with the
// thinning of management scenario 2 moved into them (2096).
#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>

#include "MAIN.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::editFile;
using testsupport::readFile;
using testsupport::writeFile;

/// The shortened demo in `dir`, run with the given scenario lines.
void shortDemo(const fs::path& dir, const std::string& deposition, const std::string& management) {
  fs::copy(QUILDER_SOURCE_DIR "/examples/demo", dir, fs::copy_options::recursive);
  const fs::path site = dir / "data/sites/Skogaby";
  editFile(site / "Skogaby.soil", "4 1950 2100", "4 2094 2100");
  editFile(site / "Skogaby.sce2", "\n1995 0.30", "\n2096 0.30");
  const fs::path config = dir / "data/common/initfile.txt";
  editFile(config, "1 2    ! deposition", deposition + "    ! deposition");
  editFile(config, "1 2    ! management", management + "    ! management");
}

/// Value of one unit in the last digit of a printed number ("0.7588E-01",
/// "4.1476", "1950."); 0 when the text is not a number.
double lastDigitUnit(const std::string& field) {
  const std::string text = field.substr(0, field.find_last_not_of(' ') + 1);
  std::size_t end = 0;
  try {
    std::stod(text, &end);
  } catch (const std::exception&) {
    return 0.0;
  }
  if (end != text.size()) return 0.0;
  const std::size_t e = text.find_first_of("Ee");
  const std::string mantissa = text.substr(0, e);
  const int exponent = e == std::string::npos ? 0 : std::stoi(text.substr(e + 1));
  const std::size_t point = mantissa.find('.');
  const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
  return std::pow(10.0, exponent - decimals);
}

/// The two result files hold the same lines and texts, and numbers that
/// differ by at most one unit of the last digit printed.
void expectSameResults(const fs::path& expected, const fs::path& actual) {
  SCOPED_TRACE(actual.string());
  ASSERT_TRUE(fs::exists(expected)) << expected;
  ASSERT_TRUE(fs::exists(actual)) << actual;
  std::istringstream a(readFile(expected)), b(readFile(actual));
  std::string la, lb;
  int line = 0, failures = 0;
  while (std::getline(a, la)) {
    ++line;
    ASSERT_TRUE(std::getline(b, lb)) << "ends before line " << line;
    if (la == lb) continue;
    std::istringstream fa(la), fb(lb);
    std::string x, y;
    while (std::getline(fa, x, '\t')) {
      ASSERT_TRUE(std::getline(fb, y, '\t')) << "line " << line;
      if (x == y) continue;
      const double unit = std::max(lastDigitUnit(x), lastDigitUnit(y));
      const bool close = unit > 0.0 && std::abs(std::stod(x) - std::stod(y)) <= unit * (1 + 1e-9);
      if (!close && ++failures <= 5) ADD_FAILURE() << "line " << line << ": " << x << " against " << y;
    }
  }
  EXPECT_FALSE(std::getline(b, lb)) << "longer than " << line << " lines";
  EXPECT_EQ(failures, 0);
}

/// The result files of scenario code `code` of a site, by name without the
/// site's name: "tre.", "res1." and so on for the files that carry it.
std::vector<std::string> resultFiles(const std::string& site, const std::string& code) {
  std::vector<std::string> names;
  for (const char* kind : {".tre.", ".wat.", ".som.", ".res1.", ".res2.", ".res3.", ".res4."})
    names.push_back(site + kind + code + ".txt");
  for (const char* kind : {"uptakeres.", "vegnutres.", "nutpoolsveg.", "decomposed.", "Leachmonthly.", "DOC."})
    names.push_back(std::string(kind) + code + ".txt");
  names.push_back(site + "." + code + ".veg");
  return names;
}

class Combinations : public testsupport::TempDirTest {};

TEST_F(Combinations, ACombinationGivesTheSameResultsAloneAndAfterOthers) {
  shortDemo(dir() / "alone", "2", "2");
  shortDemo(dir() / "after", "1 2", "1 2");  // 111, 112, 121, then 122
  for (const char* run : {"alone", "after"}) {
    const auto r = testsupport::runQuilder(dir() / run);
    ASSERT_EQ(r.status, 0) << run << "\n" << r.output;
  }
  ASSERT_FALSE(fs::exists(dir() / "alone/data/sites/Skogaby/results/Skogaby.tre.111.txt"));
  for (const std::string& name : resultFiles("Skogaby", "122"))
    expectSameResults(dir() / "alone/data/sites/Skogaby/results" / name,
                      dir() / "after/data/sites/Skogaby/results" / name);
}

TEST_F(Combinations, TwoSiteRunsOfTheSameSiteGiveTheSameResults) {
  // The second site line names a copy of the site, so that its result files
  // stand beside the first run's.
  shortDemo(dir(), "1", "1 2");
  const fs::path sites = dir() / "data/sites";
  fs::create_directories(sites / "Copy/results");
  for (const fs::directory_entry& f : fs::directory_iterator(sites / "Skogaby")) {
    if (!f.is_regular_file()) continue;
    std::string name = f.path().filename().string();
    if (name.rfind("Skogaby", 0) == 0) name.replace(0, 7, "Copy");
    fs::copy_file(f.path(), sites / "Copy" / name);
  }
  const fs::path config = dir() / "data/common/initfile.txt";
  editFile(config, "site runs\n1 ", "site runs\n2 ");
  writeFile(config, readFile(config) + "Copy  spruce  groundveg_south.txt\n");
  const auto r = testsupport::runQuilder(dir());
  ASSERT_EQ(r.status, 0) << r.output;
  for (const char* code : {"111", "112"}) {
    const std::vector<std::string> first = resultFiles("Skogaby", code), second = resultFiles("Copy", code);
    for (std::size_t k = 0; k < first.size(); ++k)
      expectSameResults(sites / "Skogaby/results" / first[k], sites / "Copy/results" / second[k]);
  }
}

TEST_F(Combinations, TheSetUpAfterAnotherCombinationGivesTheStateOfAFreshSetUp) {
  shortDemo(dir(), "1 2", "1 2");
  // Each state has a console and units of its own: both open the files of 122.
  testsupport::ScriptedConsole freshConsole, afterConsole;
  const auto fresh = std::make_unique<MainState>(), after = std::make_unique<MainState>();
  for (auto [m, c] : {std::pair{fresh.get(), &freshConsole}, std::pair{after.get(), &afterConsole}}) {
    ROUTINES::INITIALISE(c->rt, m->routines, m->site.general);
    m->SiteIndex = 1;
    m->SiteFolder = "data\\sites\\Skogaby";
  }
  runCombination(afterConsole.rt, *after, 1, 1, 1, true);
  setUpCombination(afterConsole.rt, *after, 1, 2, 2, false);
  setUpCombination(freshConsole.rt, *fresh, 1, 2, 2, false);
  EXPECT_TRUE(after->site == fresh->site);
  EXPECT_TRUE(after->RunGeneral == fresh->RunGeneral);
  EXPECT_TRUE(after->RunLayers == fresh->RunLayers);
  EXPECT_TRUE(after->RunVeg == fresh->RunVeg);
  EXPECT_TRUE(after->RunStream == fresh->RunStream);
  EXPECT_TRUE(after->litter == fresh->litter);
  EXPECT_TRUE(after->Harv == fresh->Harv);
  EXPECT_TRUE(after->growth == fresh->growth);
  EXPECT_TRUE(after->veg == fresh->veg);
  EXPECT_EQ(after->run.LastDay, fresh->run.LastDay);
  EXPECT_EQ(after->cover, fresh->cover);
  EXPECT_EQ(after->DeadWoodFlux, fresh->DeadWoodFlux);
  EXPECT_EQ(after->decomposition.NetNMinLastYr, fresh->decomposition.NetNMinLastYr);
  EXPECT_EQ(after->decomposition.NetNMinYr, fresh->decomposition.NetNMinYr);
  EXPECT_EQ(after->hydro.SnowPack, fresh->hydro.SnowPack);
  EXPECT_EQ(after->hydro.SnowSoluteConc, fresh->hydro.SnowSoluteConc);
  EXPECT_EQ(after->hydro.LeachNYr, fresh->hydro.LeachNYr);
  EXPECT_EQ(after->vegetation.MassIndex, fresh->vegetation.MassIndex);
  EXPECT_EQ(after->trans.FolRemoveNow, fresh->trans.FolRemoveNow);
  // What the program run keeps: the decomposition tables and the solver's bracket.
  EXPECT_EQ(after->litterDecay.poolKinetics, fresh->litterDecay.poolKinetics);
  EXPECT_NE(after->waterChemistry.HIterationCounts, fresh->waterChemistry.HIterationCounts);
}

}  // namespace
