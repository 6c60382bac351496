// The stand's pools through harvests that leave little or nothing standing:
// no pool goes below 0, a bare site grows nothing from a reserve it does not
// hold, and the stand's carbon balance closes year by year. The site is the
// shortened demo, from 2094 to 2100, with its harvest rows replaced, run in
// the process: once with output, for the months of the result files, and
// year by year, each year a silent run of its own that goes on from the
// state the year before left, for the pools at its end and its yearly sums.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "DemoSupport.h"
#include "RUNQUILDER.h"
#include "ShortDemo.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScriptedConsole;

constexpr int FirstYear = 2094, LastYear = 2100;  ///< the years of the runs
constexpr int ReplantYear = 2096;                 ///< the year of the replanting rows below

/// One harvest case: the management file's rows and the vegetation's root
/// allocation independent of foliage (g C/m2/yr).
struct Case {
  const char* what;
  std::vector<std::string> rows;
  double RootAllocBase;
  bool bare;      ///< nothing grows again: foliage and stem 0 from the harvest's December to the end
  bool replants;  ///< a row of -1.0 puts a new stand in place in ReplantYear
};

const char* const Thinning = "2095 0.99 0.90 0.00 0.00 F";
const char* const WholeTree = "2095 1.0 1.0 1.0 0.00 T";
const char* const ClearCut = "2095 1.0 1.0 0.0 0.00 F";
const char* const Replanting = "2096 -1.0 0.0 0.0 0.00 F";

const Case Cases[] = {
    {"a thinning of 0.99", {Thinning}, 0.0, false, false},
    {"a thinning of 0.99", {Thinning}, 10.0, false, false},
    {"a whole-tree clear-cut", {WholeTree}, 0.0, true, false},
    {"a whole-tree clear-cut", {WholeTree}, 10.0, true, false},
    {"a clear-cut leaving the needles", {ClearCut}, 0.0, true, false},
    {"a clear-cut leaving the needles", {ClearCut}, 50.0, true, false},
    {"a clear-cut replanted a year later", {ClearCut, Replanting}, 0.0, false, true},
    {"a clear-cut replanted a year later", {ClearCut, Replanting}, 10.0, false, true},
};

std::string label(const Case& t) {
  std::ostringstream s;
  s << t.what << ", RootAllocBase " << t.RootAllocBase;
  return s.str();
}

/// Every pool of the stand that can hold mass, by name, with its value.
std::vector<std::pair<std::string, double>> standPools(const MainState& m) {
  const GrowthState& g = m.growth;
  std::vector<std::pair<std::string, double>> v{{"PlantC", g.PlantC}, {"BudC", g.BudC}, {"WoodC", g.WoodC},
                                                {"RootC", g.RootC},   {"FolMassMax", g.FolMassMax},
                                                {"FolMassMin", g.FolMassMin}, {"Fineroots", g.Fineroots}};
  const auto pool = [&v](const std::string& name, const BiomassPool& p) {
    v.emplace_back(name, p.dw);
    for (std::size_t k = 0; k < p.nuts.size(); ++k) v.emplace_back(name + " nutrient " + std::to_string(k + 1), p.nuts[k]);
  };
  pool("foliage", m.RunVeg.foliage);
  pool("wood", m.RunVeg.wood);
  for (std::size_t l = 0; l < m.RunVeg.root.size(); ++l) pool("roots of layer " + std::to_string(l + 1), m.RunVeg.root[l]);
  for (std::size_t k = 0; k < g.PlantNut.size(); ++k) {
    v.emplace_back("store " + std::to_string(k + 1), g.PlantNut[k]);
    v.emplace_back("bud nutrient " + std::to_string(k + 1), g.BudNut[k]);
  }
  for (std::size_t k = 0; k < g.DeadWood.size(); ++k) v.emplace_back("dead wood " + std::to_string(k), g.DeadWood[k]);
  return v;
}

/// Carbon that passes the year change, g C/m2: the tissue, the reserve and
/// the root carbon pool. The yearly allocation then divides the reserve into
/// itself, the buds and the wood carbon of the new year.
double carriedCarbon(const MainState& m) {
  double dw = m.RunVeg.foliage.dw + m.RunVeg.wood.dw;
  for (const BiomassPool& r : m.RunVeg.root) dw += r.dw;
  return dw * m.veg.CarbonFrac + m.growth.PlantC + m.growth.RootC;
}

/// Bud and wood carbon of the year not built in by its end, g C/m2: the year
/// change drops it.
double unbuiltCarbon(const GrowthState& g) {
  return g.BudC * (1.0 - g.FolGDDFracLast) + g.WoodC * (1.0 - g.WoodGDDFracLast);
}

/// The year's net photosynthesis less its respiration, litter and harvest,
/// g C/m2, from the yearly sums at its December record.
double netCarbonOfTheYear(const MainState& m) {
  const GrowthState& g = m.growth;
  using ANNUALSUMS::LitterMass;
  const double respired =
      g.FolGrowthRespYr + g.WoodGrowthRespYr + g.WoodMaintRespYr + g.RootMaintRespYr + g.RootGrowthRespYr;
  const double shed = g.FolLitYr[LitterMass] + g.WoodLitYr[LitterMass] + g.RootLitYr[LitterMass] +
                      m.Harv.foliage.dw + m.Harv.wood.dw;  // harvests are taken in December only
  return g.NetPhotoYr - respired - shed * m.veg.CarbonFrac;
}

/// The numbers of a tab-separated result file below its header line.
std::vector<std::vector<double>> table(const fs::path& file) {
  std::istringstream in(testsupport::readFile(file));
  std::vector<std::vector<double>> rows;
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream cells(line);
    std::vector<double> row;
    for (std::string cell; std::getline(cells, cell, '\t');) row.push_back(std::stod(cell));
    rows.push_back(row);
  }
  return rows;
}

class StandPools : public testsupport::TempDirTest {
 protected:
  /// The shortened demo with the case's harvest rows and root allocation.
  void makeSite(const Case& t) {
    fs::remove_all(dir() / "data");
    shortdemo::makeSite(dir());
    testsupport::editFile(fs::path(shortdemo::Site) / "Skogaby.soil", "4 2090 2100", "4 2094 2100");
    testsupport::setValue("data/common/spruce.veg", 8, 1, std::to_string(t.RootAllocBase));
    const fs::path sce = fs::path(shortdemo::Site) / "Skogaby.sce2";
    std::istringstream in(testsupport::readFile(sce));
    std::string text, line;
    for (int k = 0; k < 4 && std::getline(in, line); ++k) text += line + "\n";
    for (const std::string& row : t.rows) text += row + "\n";
    testsupport::writeFile(sce, text);
  }

  /// The runs of the years FirstYear to LastYear, one after another, each
  /// from the state the last left; `atItsEnd`(year, balance) after each,
  /// balance being the change of the stand's carbon over the year less the
  /// year's net carbon (0 when the balance closes).
  template <class F>
  static void yearByYear(ScriptedConsole& c, MainState& m, F&& atItsEnd) {
    double carried = carriedCarbon(m);
    for (int year = FirstYear; year <= LastYear; ++year) {
      m.RunGeneral.startYear = m.RunGeneral.endYear = year;
      RUNQUILDER(c.rt, m, false);
      atItsEnd(year, carriedCarbon(m) + unbuiltCarbon(m.growth) - carried - netCarbonOfTheYear(m));
      carried = carriedCarbon(m);
    }
  }
};

// The demo edit in every row of the table: a root allocation
// independent of foliage (above 0, or 0) drew the carbon of the roots from
// the reserve of a bare site month after month; the yearly allocation made
// negative wood and bud carbon of the debt, which the wood growth and the
// flush carried into the stem, the foliage, the wood litter and the dead
// wood. Now no pool goes below 0 at the end of any year or in any month of
// the result files, a bare site stays bare, and the carbon balance of the
// stand closes in every year without a replanting.
TEST_F(StandPools, NoPoolBelowZeroAfterHarvestsThatLeaveLittleOrNothing) {
  for (const Case& t : Cases) {
    SCOPED_TRACE(label(t));
    makeSite(t);
    ScriptedConsole c;
    auto m = testsupport::demoCombination(c.rt, true, 1, 1, 2);
    double shares = 0.0;
    for (double share : m->veg.RootDistribution) shares += share;
    ASSERT_NEAR(shares, 1.0, 1e-12) << "new roots take their whole carbon only when the shares add up to 1";
    const CombinationState setUp = *m;
    RUNQUILDER(c.rt, *m, true);
    const fs::path results = fs::path(shortdemo::Site) / "results";
    for (const char* file : {"Skogaby.tre.112.txt", "vegnutres.112.txt", "nutpoolsveg.112.txt", "Skogaby.som.112.txt",
                             "Skogaby.112.veg"}) {
      const auto rows = table(results / file);
      ASSERT_FALSE(rows.empty()) << file;
      for (const auto& row : rows)
        for (std::size_t k = 1; k < row.size(); ++k) EXPECT_GE(row[k], 0.0) << file << " at " << row[0] << ", column " << k + 1;
    }
    if (t.bare)
      for (const auto& row : table(results / "Skogaby.tre.112.txt"))
        if (row[0] > 2095.9) {
          EXPECT_EQ(row[1], 0.0) << "foliage at " << row[0];
          EXPECT_EQ(row[3], 0.0) << "stem at " << row[0];
        }

    static_cast<CombinationState&>(*m) = setUp;
    yearByYear(c, *m, [&](int year, double balance) {
      for (const auto& [name, value] : standPools(*m)) EXPECT_GE(value, 0.0) << name << " at the end of " << year;
      if (!(t.replants && year == ReplantYear)) {
        EXPECT_NEAR(balance, 0.0, 1e-4) << "the carbon balance of " << year;
      }
    });
    EXPECT_EQ(c.text().find("PlantC = "), std::string::npos) << c.text();
  }
}

// A stand thinned to 1 % whose roots ask more carbon of it each year than
// its foliage can make: the roots take all the reserve holds, and in winter
// the foliage's respiration overdraws the empty reserve. That shortfall is
// real, the warnings report it, and photosynthesis makes it good; the reserve
// in debt gives no buds and no wood carbon, so no tissue follows it below 0,
// and the carbon balance still closes.
TEST_F(StandPools, AReserveOverdrawnByRespirationKeepsItsDebtAndTheTissueStaysSound) {
  const Case t{"a thinning of 0.99", {Thinning}, 50.0, false, false};
  makeSite(t);
  ScriptedConsole c;
  auto m = testsupport::demoCombination(c.rt, true, 1, 1, 2);
  bool inDebt = false;
  yearByYear(c, *m, [&](int year, double balance) {
    for (const auto& [name, value] : standPools(*m)) {
      if (name != "PlantC") {
        EXPECT_GE(value, 0.0) << name << " at the end of " << year;
      }
    }
    inDebt = inDebt || m->growth.PlantC < 0.0;
    EXPECT_NEAR(balance, 0.0, 1e-4) << "the carbon balance of " << year;
  });
  EXPECT_TRUE(inDebt);
  EXPECT_NE(c.text().find(" in AllocMo 1"), std::string::npos);
  EXPECT_NE(c.text().find(" after allocation to wood"), std::string::npos);
}

}  // namespace
