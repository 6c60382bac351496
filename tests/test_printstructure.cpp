// The console dump of the settings, the month's drivers and the layers: every
// label appears with the values that belong to it, layer by layer.
#include "VELMSTEP.h"

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"

namespace {

using testsupport::ScriptedConsole;

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

/// The line that begins with " " + label, joined with the lines of numbers
/// it wraps onto; "" when no line begins so.
std::string lineWith(const std::vector<std::string>& lines, const std::string& label, int occurrence = 1) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].rfind(" " + label, 0) != 0 || --occurrence != 0) continue;
    std::string joined = lines[i];
    for (std::size_t j = i + 1; j < lines.size(); ++j) {
      const std::size_t first = lines[j].find_first_not_of(' ');
      if (first == std::string::npos || !(std::isdigit(static_cast<unsigned char>(lines[j][first])) ||
                                          lines[j][first] == '-'))
        break;
      joined += lines[j];
    }
    return joined;
  }
  return "";
}

TEST(PrintStructure, LabelsCarryTheirValues) {
  GeneralData g;
  g.nLayers = 2;
  g.nMinerals = 2;
  g.mineralNames = {"Quartz", "Albite"};
  g.so4In = 1.5;
  g.ancIn = -6.5;
  g.startYear = 1950;
  g.endYear = 2100;
  std::vector<SoilLayer> layers(3);  // one more than nLayers: not printed
  layers[0].thickness = 0.25;
  layers[0].mineralContent = {0.125, 0.5};
  layers[1].thickness = 0.75;
  layers[1].NMBc = 3.25;
  layers[1].UBc = 4.5;
  layers[2].thickness = 9.0;
  ClimateRecord clim;
  clim.tMin = -2.5;
  clim.tMax = 7.5;
  clim.wetDeposition = {1, 2, 3, 4, 5, 6, 7, 8};
  ScriptedConsole c;
  PRINTSTRUCTURE(c.rt, g, layers, clim);
  const std::vector<std::string> lines = linesOf(c.text());
  EXPECT_EQ(lines.front(), " Driver data:");
  const std::string stars(70, '*');
  EXPECT_EQ(lines.back(), " " + stars);
  int starLines = 0;
  for (const std::string& l : lines) starLines += l == " " + stars;
  EXPECT_EQ(starLines, 3);  // one before each of the two layers, one closing
  struct Case {
    const char* label;
    int occurrence;
    std::vector<std::string> values;  ///< texts the line must hold, in order
  } cases[] = {
      {"Temperatures", 1, {"-2.5", "7.5"}},
      {"Wet deposition:", 1, {"1.0", "2.0", "8.0"}},
      {"Mineralnames:", 1, {"Quartz", "Albite"}},
      {"Concentration in incoming water", 1, {"1.5", "-6.5"}},
      {"Start and end year", 1, {"1950.", "2100."}},
      {"Data for layer", 2, {"2"}},
      {"Soil layer thickness", 1, {"0.25"}},
      {"Soil layer thickness", 2, {"0.75"}},
      {"Mineralogy:", 1, {"0.125", "0.5"}},
      {"Net mineralisation Bc:", 2, {"3.25"}},
      {"Actual uptake Bc:", 2, {"4.5"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.label);
    const std::string l = lineWith(lines, k.label, k.occurrence);
    ASSERT_FALSE(l.empty()) << c.text();
    std::size_t at = 0;
    for (const std::string& v : k.values) {
      at = l.find(v, at);
      EXPECT_NE(at, std::string::npos) << l;
    }
  }
  EXPECT_TRUE(lineWith(lines, "Data for layer", 3).empty());
  EXPECT_EQ(c.text().find("9.0"), std::string::npos) << "a layer beyond nLayers was printed";
}

}  // namespace
