// The table of conversions from a lab's units in docs/new-site.md: every
// factor and example is computed anew from the model's own molar masses and
// charges (the demo's nutrient table), its CO2 of the atmosphere and its day
// length, so that the docs cannot drift from the model.
#include <chrono>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ENVCALC.h"
#include "NUTRIENTS.h"
#include "ROUTINES_SITE.h"
#include "SITEDATA.h"
#include "TestSupport.h"

namespace {

using testsupport::readFile;

// Values the docs name for what the model holds no table of: the standard
// atomic weights of S, Cl and Na (g/mol), photons per J of daylight PAR
// (µmol/J) and the share of PAR in the global radiation.
constexpr double MolarMassS = 32.06;
constexpr double MolarMassCl = 35.45;
constexpr double MolarMassNa = 22.990;
constexpr double PhotonsPerJoule = 4.57;
constexpr double ParShareOfGlobal = 0.46;
constexpr double DemoLatitude = 56.55;  // deg N, read 3 of Skogaby.soil

std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  const std::size_t b = s.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

/// The cells of a Markdown table row.
std::vector<std::string> cells(const std::string& row) {
  std::vector<std::string> out;
  std::stringstream s(row.substr(1));
  for (std::string c; std::getline(s, c, '|');) out.push_back(trim(c));
  return out;
}

/// A number as written in the docs, with the half unit of its last digit.
struct Written {
  double value = 0.0;
  double halfUnit = 0.0;
};

/// The words of `text` that are numbers as a whole (brackets and a comma or
/// colon after them aside): "0.10", "4.990e-5", "-50"; not "m3" or "SO4".
std::vector<Written> numbers(const std::string& text) {
  std::vector<Written> out;
  std::istringstream words(text);
  for (std::string w; words >> w;) {
    while (!w.empty() && (w.front() == '(')) w.erase(0, 1);
    while (!w.empty() && (w.back() == ')' || w.back() == ',' || w.back() == ':')) w.pop_back();
    double v = 0.0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || end != w.data() + w.size()) continue;
    const std::size_t e = w.find_first_of("eE");
    const std::string mantissa = w.substr(0, e);
    const std::size_t point = mantissa.find('.');
    const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    const int exponent = e == std::string::npos ? 0 : std::stoi(w.substr(e + 1));
    out.push_back({v, 0.5 * std::pow(10.0, exponent - decimals) * (1.0 + 1e-9)});
  }
  return out;
}

/// The rows of the first table after `heading`, by their first cell.
std::map<std::string, std::vector<std::string>> tableAfter(const std::string& doc, const std::string& heading) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream lines(doc.substr(doc.find(heading)));
  bool inTable = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("|", 0) != 0) {
      if (inTable) break;
      continue;
    }
    inTable = true;
    const std::vector<std::string> c = cells(line);
    if (c.empty() || c[0].rfind("---", 0) == 0) continue;
    rows[c[0]] = c;
  }
  return rows;
}

class ConversionTable : public testsupport::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    testsupport::writeFile("nutrients.txt", readFile(QUILDER_SOURCE_DIR "/examples/demo/data/common/nutrients.txt"));
    testsupport::ScriptedConsole c;
    FileSpec file{"nutrients.txt", -1};
    bool err = false;
    ROUTINES::INITNUTS(c.rt, file, nutrients, err);
    doc = readFile(QUILDER_SOURCE_DIR "/docs/new-site.md");
  }

  double molarMass(std::size_t i) const { return nutrients.at(i).molarMass; }
  double charge(std::size_t i) const { return nutrients.at(i).charge; }

  NutrientTable nutrients;
  std::string doc;
  const std::string heading = "## 11. From a lab's sheet: units and conversions";
};

/// A row of the table: its factor (NaN for a formula) and the file's value
/// that the lab's values of its example give.
struct Row {
  double factor;
  std::function<double(const std::vector<double>&)> fromLab;
};

TEST_F(ConversionTable, FactorsAndExamplesFollowTheModelsConstants) {
  using ANNUALSUMS::iCa;
  using ANNUALSUMS::iK;
  using ANNUALSUMS::iMg;
  using ANNUALSUMS::iN;
  const double nan = std::nan("");
  const auto times = [](double f) { return Row{f, [f](const std::vector<double>& x) { return x.at(0) * f; }}; };
  const auto formula = [&](std::function<double(const std::vector<double>&)> f) { return Row{nan, std::move(f)}; };
  // mol/l per mg/l of an ion of molar mass M; meq/m2/yr per kg/ha/yr of charge z
  // (0.1 g/m2 per kg/ha, 1000 meq per eq).
  const auto perMgPerL = [&](double M) { return times(1.0 / (1000.0 * M)); };
  const auto perKgPerHa = [&](double z, double M) { return times(0.1 * 1000.0 * z / M); };
  const double D = ENVCALC::DAYLENGTH(DemoLatitude, 196);  // s, 15 July

  const std::map<std::string, Row> expected = {
      {"layer thickness", times(0.01)},
      {"bulk density", times(1000.0)},
      {"exchange capacity", times(0.01 / 1000.0)},  // cmol(+) is 0.01 eq
      {"exchangeable Ca, Mg or K", formula([](const auto& x) { return x.at(0) / x.at(1); })},
      {"mineral contents", times(0.1)},
      {"organic carbon of a layer", formula([](const auto& x) { return x.at(0) * 10.0 * x.at(1) * x.at(2); })},
      {"dry mass of a tree part", times(1e6 / 1e4)},
      {"nutrient of a tree part", formula([](const auto& x) { return x.at(0) / 100.0 * x.at(1); })},
      {"Ca of the soil solution", perMgPerL(molarMass(iCa))},
      {"Mg of the soil solution", perMgPerL(molarMass(iMg))},
      {"K of the soil solution", perMgPerL(molarMass(iK))},
      {"Na of the soil solution", perMgPerL(MolarMassNa)},
      {"NH4-N of the soil solution", perMgPerL(molarMass(iN))},
      {"NO3-N of the soil solution", perMgPerL(molarMass(iN))},
      {"SO4-S of the soil solution", perMgPerL(MolarMassS)},
      {"Cl of the soil solution", perMgPerL(MolarMassCl)},
      // Bc counted as divalent: the charge of Ca, Mg and K over 2.
      {"Bc of the soil solution", formula([&](const auto& x) {
         return (x.at(0) * charge(iCa) + x.at(1) * charge(iMg) + x.at(2) * charge(iK)) / 2.0;
       })},
      {"a concentration in µmol/l", times(1e-6)},
      {"a concentration in µeq/l", formula([](const auto& x) { return x.at(0) * 1e-6 / 2.0; })},  // SO4
      {"ANC", times(1e-6)},
      {"S deposition (SO4-S)", perKgPerHa(2.0, MolarMassS)},
      {"N deposition as nitrate (NO3-N)", perKgPerHa(charge(iN), molarMass(iN))},
      {"N deposition as ammonium (NH4-N)", perKgPerHa(charge(iN), molarMass(iN))},
      {"Ca deposition", perKgPerHa(charge(iCa), molarMass(iCa))},
      {"Mg deposition", perKgPerHa(charge(iMg), molarMass(iMg))},
      {"K deposition", perKgPerHa(charge(iK), molarMass(iK))},
      {"Na deposition", perKgPerHa(1.0, MolarMassNa)},
      {"Cl deposition", perKgPerHa(1.0, MolarMassCl)},
      // µeq/l x mm is µeq/m2
      {"deposition from a concentration in precipitation",
       formula([](const auto& x) { return x.at(0) * x.at(1) / 1000.0; })},
      {"the same from mg/l", formula([](const auto& x) { return x.at(0) * x.at(1) / MolarMassNa; })},  // Na
      {"percent", times(0.01)},
      {"soil CO2 in atm", times(1e-6)},
      {"soil CO2 as a multiple of the atmosphere's", times(1e-6 / SITEDATA::AtmosphericCO2)},
      {"PAR", times(PhotonsPerJoule)},
      {"PAR from a mean of 24 hours", formula([](const auto& x) { return x.at(0) * PhotonsPerJoule * 86400.0 / x.at(1); })},
      {"PAR from a daily sum", formula([](const auto& x) { return x.at(0) * PhotonsPerJoule * 1e6 / x.at(1); })},
      {"PAR from global radiation",
       formula([](const auto& x) { return x.at(0) * ParShareOfGlobal * PhotonsPerJoule * 1e6 / x.at(1); })},
      {"day of year", formula([](const auto& x) {  // the day of July: the days of January to June before it
         using namespace std::chrono;
         return x.at(0) + static_cast<double>((sys_days{2023y / July / 1} - sys_days{2023y / January / 1}).count());
       })},
  };

  const auto rows = tableAfter(doc, heading);
  std::set<std::string> documented;
  for (const auto& [key, c] : rows)
    if (key != "value") documented.insert(key);
  std::set<std::string> tested;
  for (const auto& [key, row] : expected) tested.insert(key);
  EXPECT_EQ(documented, tested) << "every row of the table has its case here";

  for (const auto& [key, row] : expected) {
    SCOPED_TRACE(key);
    const auto it = rows.find(key);
    if (it == rows.end()) continue;
    ASSERT_EQ(it->second.size(), 6u);
    const std::string& factorCell = it->second[4];
    const std::string& example = it->second[5];
    if (!std::isnan(row.factor)) {
      // "x 0.01", "/ 400", or the value after the last "=".
      const std::size_t eq = factorCell.rfind('=');
      const std::vector<Written> f = numbers(eq == std::string::npos ? factorCell : factorCell.substr(eq + 1));
      ASSERT_FALSE(f.empty()) << factorCell;
      const bool divides = eq == std::string::npos && factorCell.rfind("/", 0) == 0;
      const double written = divides ? 1.0 / f.back().value : f.back().value;
      const double halfUnit = divides ? 0.0 : f.back().halfUnit;
      EXPECT_NEAR(written, row.factor, std::max(halfUnit, 1e-12 * std::abs(row.factor))) << factorCell;
    }
    const std::size_t is = example.find(" is ");
    ASSERT_NE(is, std::string::npos) << example;
    std::vector<double> lab;
    for (const Written& w : numbers(example.substr(0, is))) lab.push_back(w.value);
    const std::vector<Written> file = numbers(example.substr(is + 4));
    ASSERT_FALSE(file.empty()) << example;
    EXPECT_NEAR(file.front().value, row.fromLab(lab), file.front().halfUnit) << example;
    if (key.rfind("PAR from ", 0) == 0) {
      EXPECT_NEAR(lab.at(1), D, 0.5) << "D is the model's day length of 15 July at 56.55 deg N";
    }
  }
}

TEST_F(ConversionTable, MolarMassesOfTheModelStandInTheFactors) {
  // The factor of each soil-solution ion names the molar mass it divides by.
  const auto rows = tableAfter(doc, heading);
  const std::pair<const char*, std::size_t> ions[] = {{"Ca of the soil solution", ANNUALSUMS::iCa},
                                                      {"Mg of the soil solution", ANNUALSUMS::iMg},
                                                      {"K of the soil solution", ANNUALSUMS::iK},
                                                      {"NO3-N of the soil solution", ANNUALSUMS::iN}};
  for (const auto& [key, i] : ions) {
    ASSERT_TRUE(rows.count(key)) << key;
    bool named = false;
    for (const Written& w : numbers(rows.at(key)[4])) named = named || w.value == molarMass(i);
    EXPECT_TRUE(named) << key << ": " << rows.at(key)[4] << " does not name " << molarMass(i);
  }
}

TEST_F(ConversionTable, DaysOfYearAndDayLengthsOfTheMonths) {
  const auto rows = tableAfter(doc, "| month | Jan |");
  const auto values = [&](const std::string& key) {
    std::vector<Written> v;
    for (std::size_t k = 1; k < rows.at(key).size(); ++k) v.push_back(numbers(rows.at(key)[k]).at(0));
    return v;
  };
  const std::vector<Written> before = values("days of the months before");
  const std::vector<Written> fifteenth = values("day of year of the 15th");
  const std::vector<Written> hours = values("D on the 15th at 56.55 deg N (h)");
  ASSERT_EQ(before.size(), 12u);
  ASSERT_EQ(fifteenth.size(), 12u);
  ASSERT_EQ(hours.size(), 12u);

  // The demo's climate records: the 15th of each month.
  std::istringstream climate(readFile(QUILDER_SOURCE_DIR "/examples/demo/data/sites/Skogaby/Skogaby.clim1"));
  std::string line;
  std::getline(climate, line);
  using namespace std::chrono;
  for (unsigned m = 1; m <= 12; ++m) {
    SCOPED_TRACE(m);
    const int first = (sys_days{2023y / month{m} / 1} - sys_days{2023y / January / 1}).count();
    EXPECT_EQ(before[m - 1].value, first);
    EXPECT_EQ(fifteenth[m - 1].value, first + 15);
    std::getline(climate, line);
    int year = 0, day = 0;
    std::istringstream(line) >> year >> day;
    EXPECT_EQ(fifteenth[m - 1].value, day) << line;
    EXPECT_NEAR(hours[m - 1].value, ENVCALC::DAYLENGTH(DemoLatitude, day) / 3600.0, hours[m - 1].halfUnit);
  }
  std::istringstream soil(readFile(QUILDER_SOURCE_DIR "/examples/demo/data/sites/Skogaby/Skogaby.soil"));
  for (int i = 0; i < 3; ++i) std::getline(soil, line);
  std::istringstream read3(line);
  double layers, start, end, minerals, latitude;
  read3 >> layers >> start >> end >> minerals >> latitude;
  EXPECT_EQ(latitude, DemoLatitude);
}

}  // namespace
