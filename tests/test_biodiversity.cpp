// Ground vegetation: the plant-group file with its class tables, the root-zone
// values, the seven responses and the yearly relative covers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BIODIVERSITY.h"
#include "TestSupport.h"
#include "ValueStop.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

// ---------------------------------------------------------------------------
// The plant-group file.

const char* const FileHead = "Plant groups of a test site\n3\nname delay ...\nclasses and letters\n";

/// One group's record with the given classes and letters after the name.
std::string record(const std::string& name, const std::string& rest) { return name + " " + rest + "\n"; }

class PlantGroupFile : public testsupport::TempDirTest {
 protected:
  std::vector<PlantGroup> plants{PlantGroup{"left over"}};
  std::vector<double> cover{0.7, 0.3};
  int nPlants = -5;
  int regionClass = 0;

  void read(const std::string& text, double latitude = 56.5) {
    writeFile("groundveg.txt", text);
    ScriptedConsole c;
    BIODIVERSITY::INITGRNDVEG(c.rt, "groundveg.txt", plants, nPlants, cover, latitude, regionClass);
  }
  /// Read one group given by its items 2-18.
  const PlantGroup& one(const std::string& items) {
    read(std::string("title\n1\nh1\nh2\n").append(record("G", items)));
    EXPECT_EQ(plants.size(), 1u);
    return plants.at(0);
  }
};

TEST_F(PlantGroupFile, WorkedClassValues) {
  struct Case {
    const char* items;
    float PlantGroup::*field;
    double expected;
  };
  // Items: delay, -, root, shade, -, tLow, tHigh, light, L, water, WL, WH, N, NH, pH, PL, PH.
  const Case cases[] = {
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::lightOpt, 0.2},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::lightWidth, 0.125},
      {"1 0 1 1 0 0 9 3 II  3 II II 5 I  2 I  II", &PlantGroup::lightWidth, 0.25},
      {"1 0 1 1 0 0 9 3 III 3 II II 5 I  2 I  II", &PlantGroup::lightWidth, 0.375},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::waterOpt, 0.3},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::waterLowWidth, 0.075},
      {"1 0 1 1 0 0 9 3 II  3 II II 5 I  2 I  II", &PlantGroup::waterLowWidth, 0.1},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::waterHighWidth, 0.05},
      {"1 0 1 1 0 0 9 3 II  3 II II 5 I  2 I  II", &PlantGroup::waterHighWidth, 0.15},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::nOpt, 2.0},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::nLowWidth, 0.125},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::nHighWidth, 4.0},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::phOpt, 4.75},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::phLowWidth, 0.375},
      {"1 0 1 1 0 0 9 3 I   3 I  I  5 I  2 I  II", &PlantGroup::phHighWidth, 0.625},
      {"1 0 1 1 0 0 9 3 I 2.5 I  I  5 I  2 I  II", &PlantGroup::waterOpt, 0.2},
      {"1 0 1 2.5 0 0 9 3 I 3 I  I  5 I  2 I  II", &PlantGroup::shadeValue, 0.2},
      // Classes with fractions at the last entry take the last entry.
      {"1 0 1 6.7 0 0 9 5.5 I 3 I I  5.9 I 4.5 I I", &PlantGroup::shadeValue, 0.8},
      {"1 0 1 6.7 0 0 9 5.5 I 3 I I  5.9 I 4.5 I I", &PlantGroup::lightOpt, 0.95},
      {"1 0 1 6.7 0 0 9 5.5 I 3 I I  5.9 I 4.5 I I", &PlantGroup::nOpt, 2.0},
      {"1 0 1 6.7 0 0 9 5.5 I 3 I I  5.9 I 4.5 I I", &PlantGroup::phOpt, 7.5},
      // Cover delay and root depth by the integer part of their class.
      {"2.9 0 3.99 1 0 0 9 3 I 3 I I 5 I 2 I II", &PlantGroup::coverDelay, 3.5},
      {"2.9 0 3.99 1 0 0 9 3 I 3 I I 5 I 2 I II", &PlantGroup::rootDepth, 0.45},
      {"4 0 4 1 0 0 9 3 I 3 I I 5 I 2 I II", &PlantGroup::coverDelay, 10.0},
      {"4 0 4 1 0 0 9 3 I 3 I I 5 I 2 I II", &PlantGroup::rootDepth, 1.0},
      // pH letters above "III", lower case and unknown texts give the width 0.
      {"1 0 1 1 0 0 9 3 I 3 I I 5 I 2 IV V", &PlantGroup::phLowWidth, 0.0},
      {"1 0 1 1 0 0 9 3 I 3 I I 5 I 2 IV V", &PlantGroup::phHighWidth, 0.0},
      {"1 0 1 1 0 0 9 3 ii 3 i I 5 x 2 I II", &PlantGroup::lightWidth, 0.0},
      {"1 0 1 1 0 0 9 3 ii 3 i I 5 x 2 I II", &PlantGroup::waterLowWidth, 0.0},
      {"1 0 1 1 0 0 9 3 ii 3 i I 5 x 2 I II", &PlantGroup::nHighWidth, 0.0},
      {"1 0 1 1 0 0 9 3 I 3 '' I 5 I 2 I II", &PlantGroup::waterLowWidth, 0.0},
      // Water and nitrogen know "IV" and "V": class 1 with "V" looks at class 5.
      {"1 0 1 1 0 0 9 1 V 1 I V 1 V 1 I II", &PlantGroup::waterHighWidth, (1.0 - 0.05) * 0.5},
      {"1 0 1 1 0 0 9 1 V 1 I V 1 V 1 I II", &PlantGroup::nHighWidth, (2.0 - 0.1) * 0.5},
      {"1 0 1 1 0 0 9 1 V 1 I V 1 V 1 I II", &PlantGroup::lightWidth, (0.95 - 0.03) * 0.5},
      {"1 0 1 1 0 0 9 5 V 5 V I 1 V 1 I II", &PlantGroup::waterLowWidth, (1.0 - 0.05) * 0.5},
      // Classes below 1 have the optimum 0 and the widths 0.
      {"1 0 1 0.5 0 0 9 0.5 III 0 II II 0.9 II 0 II II", &PlantGroup::shadeValue, 0.0},
      {"1 0 1 0.5 0 0 9 0.5 III 0 II II 0.9 II 0 II II", &PlantGroup::lightOpt, 0.0},
      {"1 0 1 0.5 0 0 9 0.5 III 0 II II 0.9 II 0 II II", &PlantGroup::lightWidth, 0.0},
      {"1 0 1 0.5 0 0 9 0.5 III 0 II II 0.9 II 0 II II", &PlantGroup::waterLowWidth, 0.0},
      {"1 0 1 0.5 0 0 9 0.5 III 0 II II 0.9 II 0 II II", &PlantGroup::nLowWidth, 0.0},
      {"1 0 1 0.5 0 0 9 0.5 III 0 II II 0.9 II 0 II II", &PlantGroup::phHighWidth, 0.0},
  };
  for (const Case& c : cases) {
    const PlantGroup& p = one(c.items);
    EXPECT_NEAR(p.*c.field, c.expected, 2e-7) << c.items;
  }
}

TEST_F(PlantGroupFile, SinglePrecisionClassesAndTemperatures) {
  // A water class 2.3 is read as 2.2999999523: its fraction is that of the single value.
  const PlantGroup& p = one("1 0 1 1 0 -1.3 5.1 3 I 2.3 I I 5 I 2 I II");
  const float f = std::fmod(2.3f, 1.0f);
  EXPECT_EQ(p.waterOpt, static_cast<float>((1.0 - f) * static_cast<double>(0.1f) + f * static_cast<double>(0.3f)));
  EXPECT_EQ(p.tempLow, -1.3f);
  EXPECT_EQ(p.tempHigh, 5.1f);
  EXPECT_EQ(p.rootDepth, 0.0f);
  EXPECT_EQ(p.coverDelay, 1.5f);
  // Widths are single-precision results of the widened table values.
  EXPECT_EQ(p.lightWidth, static_cast<float>((static_cast<double>(0.7f) - static_cast<double>(0.2f)) * 0.25));
}

TEST_F(PlantGroupFile, GroupsInFileOrderAndTheListsRemade) {
  read(std::string(FileHead) + record("Vaccinium_myrtillus", "3 2 2 3.5 0 -3 10 2.5 III 3 II II 1.5 IV 1.5 I II") +
       "'Deschampsia flexuosa', 2 1 2 2.5 0 -4 12.5\n 3 III 3 III II 3 III 2 II I rest of the line, ignored\n" +
       record("Pleurozium_schreberi", "2 3 1 4 0 -5 10 2 III 3 II II 1.5 IV 1.5 I II") +
       "Nothing after the last group is read: not a number\n");
  EXPECT_EQ(nPlants, 3);
  ASSERT_EQ(plants.size(), 3u);
  EXPECT_EQ(plants[0].name, "Vaccinium_myrtillus");
  EXPECT_EQ(plants[1].name, "Deschampsia flexuosa");
  EXPECT_NEAR(plants[1].lightWidth, 0.375, 1e-7);  // continued over two lines
  EXPECT_EQ(plants[2].name, "Pleurozium_schreberi");
  EXPECT_EQ(plants[2].rootDepth, 0.0f);
  EXPECT_EQ(cover, std::vector<double>(3, 0.0));
}

// A count below 0 lies below its bound (ValuesBeyondTheirBoundsStopAtTheirLine).
TEST_F(PlantGroupFile, CountOfZeroGivesEmptyLists) {
  plants = {PlantGroup{"left over"}};
  cover = {1.0};
  read("title\n0\nh1\nh2\n");
  EXPECT_EQ(nPlants, 0);
  EXPECT_TRUE(plants.empty());
  EXPECT_TRUE(cover.empty());
}

TEST_F(PlantGroupFile, RegionClassOfTheLatitude) {
  const std::pair<double, int> cases[] = {{68.0, 1}, {61.01, 1}, {61.0, 2}, {58.0, 2}, {57.01, 2}, {57.0, 3}, {56.55, 3}};
  for (const auto& [latitude, expected] : cases) {
    read(std::string("title\n0\nh1\nh2\n"), latitude);
    EXPECT_EQ(regionClass, expected) << latitude;
  }
}

TEST_F(PlantGroupFile, CountLargerThanTheFileEndsTheRunAtTheFileEnd) {
  writeFile("groundveg.txt", std::string("title\n2000000000\nh1\nh2\n") +
                                 record("G", "1 0 1 1 0 0 9 3 I 3 I I 5 I 2 I II"));
  ScriptedConsole c;
  try {
    BIODIVERSITY::INITGRNDVEG(c.rt, "groundveg.txt", plants, nPlants, cover, 56.5, regionClass);
    FAIL() << "the read past the end must end the run";
  } catch (const FIO::ProgramEnd& e) {
    EXPECT_EQ(e.status, FIO::EXIT_READ_FAILED);
  }
  EXPECT_LE(plants.size(), 1u);
}

TEST_F(PlantGroupFile, ClassOutsideItsTableStopsNamingFileLineAndGroup) {
  struct Case {
    const char* items;
    const char* what;
  };
  const Case cases[] = {
      {"5 0 1 1 0 0 9 3 I 3 I I 5 I 2 I II", "cover-delay class 5"},
      {"0.5 0 1 1 0 0 9 3 I 3 I I 5 I 2 I II", "cover-delay class 0.5"},
      {"1 0 0 1 0 0 9 3 I 3 I I 5 I 2 I II", "root-depth class 0"},
      {"1 0 1 7 0 0 9 3 I 3 I I 5 I 2 I II", "shade class 7"},
      {"1 0 1 1 0 0 9 6 I 3 I I 5 I 2 I II", "light class 6"},
      {"1 0 1 1 0 0 9 3 I 9 I I 5 I 2 I II", "water class 9"},
      {"1 0 1 1 0 0 9 3 I 3 I I 1e30 I 2 I II", "nitrogen class"},
      {"1 0 1 1 0 0 9 3 I 3 I I 5 I 5 I II", "pH class 5"},
  };
  for (const Case& k : cases) {
    writeFile("groundveg.txt", std::string("title\n2\nh1\nh2\n") + record("Good", "1 0 1 1 0 0 9 3 I 3 I I 5 I 2 I II") +
                                   record("Bad", k.items));
    ScriptedConsole c("\n");
    c.rt.OSCode = 3;
    EXPECT_THROW(BIODIVERSITY::INITGRNDVEG(c.rt, "groundveg.txt", plants, nPlants, cover, 56.5, regionClass),
                 FIO::ProgramEnd)
        << k.items;
    EXPECT_NE(c.text().find("plant-group file groundveg.txt"), std::string::npos) << c.text();
    EXPECT_NE(c.text().find("line 6, group Bad: "), std::string::npos) << c.text();
    EXPECT_NE(c.text().find(k.what), std::string::npos) << c.text();
  }
}

// A value that no plant group has: a negative count or class, a missing-value
// code, a temperature in kelvin, the temperature columns in another order,
// and a gap between two commas among the items, a letter's included. The
// class tables' own stop comes first (ClassOutsideItsTableStopsNamingFileLineAndGroup).
TEST_F(PlantGroupFile, ValuesBeyondTheirBoundsStopAtTheirLine) {
  const std::string good = record("Good", "1 0 1 1 0 0 9 3 I 3 I I 5 I 2 I II");
  const testsupport::ValueStop cases[] = {
      {"title\n-3\nh1\nh2\n", 2, "the number of plant groups is -3", "a number of groups is not below 0"},
      {"title\n2\nh1\nh2\n" + good + record("Bad", "1 0 1 -999 0 0 9 3 I 3 I I 5 I 2 I II"), 6,
       "the shade class of group Bad is -999", "a class is not below 0"},
      {"title\n2\nh1\nh2\n" + good + record("Bad", "1 0 1 1 0 0 9 3 I 3 I I -1 I 2 I II"), 6,
       "the nitrogen class of group Bad is -1", "a class is not below 0"},
      {"title\n2\nh1\nh2\n" + good + record("Bad", "1 0 1 1 0 270.15 283.15 3 I 3 I I 5 I 2 I II"), 6,
       "the lowest temperature of group Bad is 270.15", "a temperature lies from -90 to 60 deg C (K? 283.15 K is 10 deg C)"},
      {"title\n2\nh1\nh2\n" + good + record("Bad", "1 0 1 1 0 9 0 3 I 3 I I 5 I 2 I II"), 6,
       "the lowest temperature of group Bad is 9, above the highest temperature 0",
       "a group needs TLow <= THigh (columns in another order?)"},
      {"title\n2\nh1\nh2\n" + good + "Bad,1,0,1,1,0,0,9,3,I,3,,I,5,I,2,I,II\n", 6, "3,,I",
       "an empty value between two commas"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.value);
    writeFile("groundveg.txt", k.text);
    ScriptedConsole c;
    EXPECT_EQ(testsupport::status([&] {
                BIODIVERSITY::INITGRNDVEG(c.rt, "groundveg.txt", plants, nPlants, cover, 56.5, regionClass);
              }),
              FIO::EXIT_FATAL);
    testsupport::expectValueStop(c.text(), "groundveg.txt", k);
  }
}

// The items that no process reads take any number; the temperatures at
// their bounds and equal (a window that never opens) read.
TEST_F(PlantGroupFile, ValuesWithoutABoundAndAtTheirBoundsRead) {
  const PlantGroup& p = one("1 -999 1 0 -999 -90 60 0 I 0 I I 0 I 0 I II");
  EXPECT_EQ(p.tempLow, -90.0f);
  EXPECT_EQ(p.tempHigh, 60.0f);
  EXPECT_EQ(one("1 0 1 1 0 5 5 3 I 3 I I 5 I 2 I II").tempLow, 5.0f);
}

// A decimal comma in a record stops the run, though in its last class it
// leaves a letter rather than a number after the values; a number as a
// letter without one is a letter of no tolerance. A record joined by
// commas, with a value after its own, reads as the one with blanks.
TEST_F(PlantGroupFile, ADecimalCommaStopsAndARecordJoinedByCommasReads) {
  writeFile("groundveg.txt", std::string("title\n1\nh1\nh2\n") + record("G", "1 0 1 1 0 0 9 3 I 3 I I 5 I 2,5 I II"));
  ScriptedConsole c;
  EXPECT_EQ(testsupport::status([&] {
              BIODIVERSITY::INITGRNDVEG(c.rt, "groundveg.txt", plants, nPlants, cover, 56.5, regionClass);
            }),
            FIO::EXIT_FATAL);
  EXPECT_NE(c.text().find(" Error in file groundveg.txt, line 5:\n 2,5: a decimal comma? Write 2.5\n"),
            std::string::npos)
      << c.text();
  EXPECT_EQ(one("1 0 1 1 0 0 9 3 I 3 I I 5 I 2 5 II").phLowWidth, 0.0f);

  const auto values = [](const PlantGroup& p) {
    return std::vector<float>{p.coverDelay, p.rootDepth,     p.shadeValue,     p.tempLow,    p.tempHigh, p.lightOpt,
                              p.lightWidth, p.waterOpt,      p.waterLowWidth,  p.waterHighWidth, p.nOpt,
                              p.nLowWidth,  p.nHighWidth,    p.phOpt,          p.phLowWidth, p.phHighWidth};
  };
  const std::vector<float> blanks = values(one("3 2 2 3.5 0 -3.0 10.0 2.5 III 3.0 II II 1.5 IV 1.5 I II"));
  read("title\n1\nh1\nh2\nG,3,2,2,3.5,0,-3.0,10.0,2.5,III,3.0,II,II,1.5,IV,1.5,I,II,7\n");
  ASSERT_EQ(plants.size(), 1u);
  EXPECT_EQ(plants[0].name, "G");
  EXPECT_EQ(values(plants[0]), blanks);
}

TEST_F(PlantGroupFile, DemoFileOfTheSouthernSpruceForestReads) {
  ScriptedConsole c;
  BIODIVERSITY::INITGRNDVEG(c.rt, QUILDER_SOURCE_DIR "/examples/demo/data/common/groundveg_south.txt", plants, nPlants,
                            cover, 56.55, regionClass);
  EXPECT_GE(nPlants, 5);
  EXPECT_EQ(plants.size(), static_cast<std::size_t>(nPlants));
  EXPECT_EQ(plants.at(0).name, "Vaccinium_myrtillus");
  EXPECT_EQ(regionClass, 3);
  for (const PlantGroup& p : plants) {
    EXPECT_GT(p.tempHigh, 7.5f) << p.name;  // Skogaby's annual mean lies in every window
    EXPECT_LT(p.tempLow, 5.0f) << p.name;
    EXPECT_GT(p.lightWidth, 0.0f) << p.name;
    EXPECT_GT(p.phLowWidth * p.phHighWidth * p.waterLowWidth * p.waterHighWidth * p.nHighWidth, 0.0f) << p.name;
  }
}

// ---------------------------------------------------------------------------
// Responses.

/// A group whose optima are n 1, pH 4, water 0.5, light 0.1, with width 1 on
/// every side (light 0.1), a wide temperature window and no shade.
PlantGroup plainGroup(const std::string& name = "G") {
  PlantGroup p;
  p.name = name;
  p.coverDelay = 3.5f;
  p.tempLow = -10.0f;
  p.tempHigh = 20.0f;
  p.lightOpt = 0.1f;
  p.lightWidth = 0.1f;
  p.waterOpt = 0.5f;
  p.waterLowWidth = p.waterHighWidth = 1.0f;
  p.nOpt = 1.0f;
  p.nLowWidth = p.nHighWidth = 1.0f;
  p.phOpt = 4.0f;
  p.phLowWidth = p.phHighWidth = 1.0f;
  return p;
}

GrowthState growthAt(double meanTemp, double top = 100.0, double bottom = 10.0) {
  GrowthState g;
  g.MeanAnnualTemp = meanTemp;
  g.TopLightYr = top;
  g.BottomLightYr = bottom;
  return g;
}

TEST(VegResp, TemperatureWindowOpenBelowClosedAbove) {
  PlantGroup p = plainGroup();
  p.tempLow = 2.0f;
  p.tempHigh = 5.1f;
  std::array<double, 7> r{};
  const std::pair<double, double> cases[] = {{2.0, 0.0}, {2.01, 1.0}, {5.0999999, 1.0}, {5.1, 0.0}, {-4.0, 0.0}};
  for (const auto& [temp, factor] : cases) {
    const double s = BIODIVERSITY::VEGRESP(growthAt(temp), p, 1.0, 4.0, 0.5, 3, r);
    EXPECT_EQ(r[2], factor) << temp;
    if (factor == 0.0) {
      EXPECT_EQ(s, 0.0) << temp;
    }
  }
}

TEST(VegResp, ResponsesInTheirOrderAndTheirProduct) {
  PlantGroup p = plainGroup();
  p.shadeValue = 0.2f;
  p.nHighWidth = 0.5f;   // n above its optimum uses the upper width
  p.phLowWidth = 0.25f;  // pH below its optimum uses the lower width
  std::array<double, 7> r{};
  const double s = BIODIVERSITY::VEGRESP(growthAt(7.0, 200.0, 40.0), p, 1.5, 3.5, 0.5, 3, r);
  EXPECT_DOUBLE_EQ(r[0], std::exp(-0.25 / (2 * 0.25)));
  EXPECT_DOUBLE_EQ(r[1], std::exp(-0.25 / (2 * 0.0625)));
  EXPECT_EQ(r[2], 1.0);
  EXPECT_EQ(r[3], 1.0);  // at the optimum
  EXPECT_EQ(r[4], 1.0);
  const double L = 0.2;
  EXPECT_NEAR(r[5], std::exp(-(L - 0.1) * (L - 0.1) / (2 * 0.01)), 1e-6);
  EXPECT_NEAR(r[6], 0.0497, 5e-5);
  EXPECT_EQ(r[6], 0.027300000190734863 * std::exp(3.0 * static_cast<double>(0.2f)));
  EXPECT_EQ(s, r[0] * r[1] * r[2] * r[3] * r[4] * r[5] * r[6]);
}

TEST(VegResp, ZeroWidthsAndMissingLightStaySound) {
  PlantGroup p = plainGroup();
  p.phLowWidth = p.phHighWidth = 0.0f;  // e.g. pH letters "IV" and "V"
  std::array<double, 7> r{};
  BIODIVERSITY::VEGRESP(growthAt(7.0), p, 1.0, 4.0, 0.5, 3, r);
  EXPECT_EQ(r[1], 1.0);  // exactly at the optimum
  BIODIVERSITY::VEGRESP(growthAt(7.0), p, 1.0, 4.2, 0.5, 3, r);
  EXPECT_EQ(r[1], 0.0);
  // No light above the canopy yet: the ground gets none, the light response stays finite.
  const double s = BIODIVERSITY::VEGRESP(growthAt(7.0, 0.0, 0.0), p, 1.0, 4.0, 0.5, 3, r);
  EXPECT_NEAR(r[5], std::exp(-0.5), 1e-6);
  EXPECT_TRUE(std::isfinite(s));
  // A pH that is not finite (H+ of 0) gives the response 0, not NaN.
  BIODIVERSITY::VEGRESP(growthAt(7.0), plainGroup(), 1.0, INFINITY, 0.5, 3, r);
  EXPECT_EQ(r[1], 0.0);
}

// ---------------------------------------------------------------------------
// The yearly covers.

/// Five layers of 0.1 m with tops at 0, 0.1, ..., 0.4 m, then one of 0.1 m at
/// 0.45 m; each layer has its own nitrate, H+, moisture and water range.
std::vector<SoilLayer> layersWithTops(const std::vector<double>& tops) {
  std::vector<SoilLayer> layers;
  for (std::size_t k = 0; k < tops.size(); ++k) {
    SoilLayer l;
    const double next = k + 1 < tops.size() ? tops[k + 1] : tops[k] + 0.2;
    l.thickness = next - tops[k];
    l.midDepth = tops[k] + l.thickness * 0.5;
    l.maxWater = 0.4 * l.thickness;
    l.wiltWater = 0.1 * l.thickness;
    l.meanMoistureYr = 0.2 + 0.03 * static_cast<double>(k);
    l.H = 1e-4 / static_cast<double>(k + 1);
    l.meanNO3Yr = 1e-5 * static_cast<double>(k + 1);
    layers.push_back(l);
  }
  return layers;
}

/// Root-zone values as the ground vegetation defines them, over layers [0, count).
struct Zone {
  double n, ph, water;
};
Zone zoneOf(const std::vector<SoilLayer>& layers, std::size_t count) {
  double no3 = 0, h = 0, m = 0, w = 0, t = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const SoilLayer& l = layers[k];
    no3 += l.meanNO3Yr * 1000 * 14.010000228881836 * l.meanMoistureYr;
    h += l.H * l.meanMoistureYr;
    m += l.meanMoistureYr;
    const double r = (l.meanMoistureYr - l.wiltWater / l.thickness) /
                     (l.maxWater / l.thickness - l.wiltWater / l.thickness);
    w += l.thickness * r;
    t += l.thickness;
  }
  return {no3 / m, -std::log10(h / m), w / t};
}

struct CoverRun {
  BIODIVERSITY::State st;
  GrowthState growth = growthAt(7.0);
  std::vector<std::array<double, 7>> resp;
  std::vector<PlantGroup> plants;
  std::vector<double> cover;
  bool first = true;

  void run(const std::vector<SoilLayer>& layers) {
    resp.assign(plants.size(), {});
    if (cover.size() != plants.size()) cover.assign(plants.size(), 0.0);
    BIODIVERSITY::GRNDVEGCOMP(st, growth, resp, plants, cover, static_cast<int>(plants.size()), 3,
                              static_cast<int>(layers.size()), layers, first);
  }
  std::array<double, 7> expectedResp(const PlantGroup& p, const Zone& z) const {
    std::array<double, 7> r{};
    BIODIVERSITY::VEGRESP(growth, p, z.n, z.ph, z.water, 3, r);
    return r;
  }
};

TEST(GrndVegComp, RootZoneByTheSinglePrecisionRootDepth) {
  // Tops at 0, 0.1, 0.15, 0.3, 0.45: a 0.15 m zone takes the layer at 0.15
  // (0.15000000596), a 0.45 m zone not the one at 0.45 (0.44999998808).
  const std::vector<SoilLayer> layers = layersWithTops({0.0, 0.1, 0.15, 0.3, 0.45});
  struct Case {
    float rootDepth;
    std::size_t count;
  };
  for (const Case& k : {Case{0.15f, 3}, Case{0.45f, 4}, Case{1.0f, 5}, Case{0.05f, 1}}) {
    CoverRun c;
    c.plants = {plainGroup()};
    c.plants[0].rootDepth = k.rootDepth;
    c.run(layers);
    EXPECT_EQ(c.resp[0], c.expectedResp(c.plants[0], zoneOf(layers, k.count))) << k.rootDepth;
  }
}

TEST(GrndVegComp, RootDepthZeroUsesTheTopLayerWithoutWeights) {
  std::vector<SoilLayer> layers = layersWithTops({0.0, 0.1, 0.3});
  layers[0].meanMoistureYr = 0.25;
  CoverRun c;
  c.plants = {plainGroup()};
  c.run(layers);
  const SoilLayer& l = layers[0];
  const Zone z{l.meanNO3Yr * 1000 * 14.010000228881836, -std::log10(l.H),
               (l.meanMoistureYr - l.wiltWater / l.thickness) / (l.maxWater / l.thickness - l.wiltWater / l.thickness)};
  EXPECT_EQ(c.resp[0], c.expectedResp(c.plants[0], z));
}

TEST(GrndVegComp, FirstCallUndampedThenIncreasesDampedAndDecreasesAtOnce) {
  const std::vector<SoilLayer> layers = layersWithTops({0.0, 0.1, 0.3});
  CoverRun c;
  c.plants = {plainGroup("A"), plainGroup("B")};
  c.cover = {0.2, 0.8};  // left by an earlier run: ignored on the first call
  c.run(layers);
  EXPECT_FALSE(c.first);
  EXPECT_DOUBLE_EQ(c.cover[0], 0.5);
  EXPECT_DOUBLE_EQ(c.cover[1], 0.5);
  std::array<double, 7> r{};
  const Zone z = zoneOf(layers, 1);
  EXPECT_EQ(c.st.MassIndex, BIODIVERSITY::VEGRESP(c.growth, c.plants[0], z.n, z.ph, z.water, 3, r) * 2.0);
  // A later December: A rises from 0.2 to 0.5 by 0.3 / 3.5, B falls to 0.5 at once.
  c.cover = {0.2, 0.8};
  c.run(layers);
  const double a = 0.2 + 0.3 / 3.5;
  EXPECT_NEAR(c.cover[0], a / (a + 0.5), 1e-12);
  EXPECT_NEAR(c.cover[1], 0.5 / (a + 0.5), 1e-12);
}

TEST(GrndVegComp, SmallCoversCutOffAndTheRestScaledUp) {
  const std::vector<SoilLayer> layers = layersWithTops({0.0, 0.1});
  CoverRun c;
  c.plants = {plainGroup("A"), plainGroup("B"), plainGroup("rare")};
  const double n = zoneOf(layers, 1).n;
  c.plants[2].nOpt = static_cast<float>(n - 4.0);  // response exp(-8): a cover of about 0.00017
  c.run(layers);
  EXPECT_EQ(c.cover[2], 0.0);
  EXPECT_DOUBLE_EQ(c.cover[0], 0.5);
  EXPECT_DOUBLE_EQ(c.cover[0] + c.cover[1] + c.cover[2], 1.0);
  EXPECT_GT(c.st.MassIndex, 0.0);
}

TEST(GrndVegComp, NoStrengthGivesZeroCoversAndMassIndex) {
  const std::vector<SoilLayer> layers = layersWithTops({0.0, 0.1});
  CoverRun c;
  c.plants = {plainGroup("A"), plainGroup("B")};
  c.growth.MeanAnnualTemp = 30.0;  // outside every window
  c.first = false;
  c.cover = {0.4, 0.6};
  c.run(layers);
  EXPECT_EQ(c.cover, std::vector<double>(2, 0.0));
  EXPECT_EQ(c.st.MassIndex, 0.0);
  EXPECT_EQ(c.resp[0][2], 0.0);
}

TEST(GrndVegComp, NoPlantGroupsChangesNothingButTheMassIndex) {
  CoverRun c;
  c.st.MassIndex = 5.0;
  c.run(layersWithTops({0.0}));
  EXPECT_EQ(c.st.MassIndex, 0.0);
  EXPECT_TRUE(c.cover.empty());
  EXPECT_FALSE(c.first);
}

TEST(GrndVegComp, DryOrDegenerateLayersGiveNoNaN) {
  // No moisture all year, a layer without a water range, H+ of 0 in the top layer.
  std::vector<SoilLayer> layers = layersWithTops({0.0, 0.1, 0.3});
  for (SoilLayer& l : layers) l.meanMoistureYr = 0.0;
  layers[1].maxWater = layers[1].wiltWater;
  CoverRun c;
  c.plants = {plainGroup("deep"), plainGroup("top")};
  c.plants[0].rootDepth = 1.0f;
  c.run(layers);
  for (std::size_t p = 0; p < 2; ++p) {
    EXPECT_TRUE(std::isfinite(c.cover[p])) << p;
    for (double r : c.resp[p]) EXPECT_TRUE(std::isfinite(r)) << p;
  }
  EXPECT_GT(c.cover[0], 0.0);
  layers[0].H = 0.0;
  c.run(layers);
  EXPECT_EQ(c.resp[1][1], 0.0);
  EXPECT_TRUE(std::isfinite(c.cover[0]) && std::isfinite(c.cover[1]));
  EXPECT_DOUBLE_EQ(c.cover[0] + c.cover[1], 1.0);
}

TEST(GrndVegComp, CountsLargerThanTheListsStayInBounds) {
  CoverRun c;
  c.plants = {plainGroup("A")};
  c.cover = {0.0};
  const std::vector<SoilLayer> layers = layersWithTops({0.0, 0.1});
  BIODIVERSITY::GRNDVEGCOMP(c.st, c.growth, c.resp, c.plants, c.cover, 4, 3, 9, layers, c.first);
  EXPECT_EQ(c.cover[0], 1.0);
  EXPECT_EQ(c.resp.size(), 1u);
}

}  // namespace
