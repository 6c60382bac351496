// The declared values of the site and soil file, the deposition table, the
// climate file and the management scenario file on the shortened demo: the
// slips that used to run to exit 0 stop at their line before the first
// month, realistic extremes run to 2100 without Inf, NaN or asterisks in a
// result file, and a harvest row after 2100 is named once at the set-up.
// Every case runs in the process: the set-up alone for a stop, the main
// program for a run.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "DemoSupport.h"
#include "MAIN.h"
#include "ShortDemo.h"
#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScriptedConsole;

/// The file `name` of the demo site in the working folder.
fs::path siteFile(const std::string& name) { return fs::path(shortdemo::Site) / name; }

/// The lines of a file, and a file of lines.
std::vector<std::string> linesOf(const fs::path& file) {
  std::vector<std::string> lines;
  std::istringstream in(testsupport::readFile(file));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}
void writeLines(const fs::path& file, const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  testsupport::writeFile(file, text);
}

/// An edit of the shortened demo, made in the working folder.
using Edit = void (*)();

/// The shortened demo in the folder `work`, which becomes the working folder,
/// with `edit` made.
void makeEditedSite(const fs::path& work, Edit edit) {
  shortdemo::makeSite(work);
  fs::current_path(work);
  edit();
}

/// The set-up of the shortened demo's combination in the working folder:
/// its exit status, 0 where it returned.
int setUp(ScriptedConsole& c) {
  return testsupport::status([&] { testsupport::demoCombination(c.rt, true, 1, 1, 2); });
}

/// A result file of the working folder's site that holds a value the writer
/// could not write (Inf, NaN, or a field of asterisks), or "".
std::string nonFiniteResult() {
  for (const auto& e : fs::directory_iterator(fs::path(shortdemo::Site) / "results")) {
    const std::string text = testsupport::readFile(e.path());
    for (const char* bad : {"NaN", "Inf", "**"})
      if (text.find(bad) != std::string::npos) return e.path().filename().string() + ": " + bad;
  }
  return "";
}

class SiteDeclarationsDemo : public testsupport::TempDirTest {};

// The slips of hand-converted files, one each, stop at the set-up with the
// file, the line and the value as written.
TEST_F(SiteDeclarationsDemo, SlipsThatRanToExit0StopAtTheirLine) {
  const struct {
    const char* what;
    Edit edit;
    const char* message;  ///< after " Error in file data\sites\Skogaby\"
  } cases[] = {
      {"a latitude given as a missing-value code",
       [] { testsupport::setValue(siteFile("Skogaby.soil"), 2, 4, "-999"); },
       "Skogaby.soil, line 3:\n the latitude is -999:\n a latitude lies from -90 to 90 deg N (a missing-value code?)\n"},
      {"a latitude in degrees and minutes", [] { testsupport::setValue(siteFile("Skogaby.soil"), 2, 4, "5862"); },
       "Skogaby.soil, line 3:\n the latitude is 5862:\n"},
      {"layer blocks 2 and 3 swapped",
       [] {
         std::vector<std::string> lines = linesOf(siteFile("Skogaby.soil"));
         std::swap_ranges(lines.begin() + 10, lines.begin() + 13, lines.begin() + 13);
         writeLines(siteFile("Skogaby.soil"), lines);
       },
       "Skogaby.soil, line 11:\n the layer number is 3, in the place of layer 2:\n the layer blocks run in order"
       " from the top, layer 1 first\n"},
      {"mineral contents in g/kg, each below 100",
       [] { shortdemo::replaceIn(siteFile("Skogaby.soil"), "10.0 8.0 0.3 0.1", "95 45 2 1"); },
       "Skogaby.soil, line 10:\n the mineral contents of layer 1 add up to 143:\n the contents of a layer add up to"
       " at most 100 % (g/kg? 100 g/kg is 10 %)\n"},
      {"a deposition table in ueq/m2/yr",
       [] {
         std::vector<std::string> lines = linesOf(siteFile("Skogaby.dep1"));
         for (std::size_t i = 1; i < lines.size(); ++i) {
           std::istringstream row(lines[i]);
           std::string out;
           row >> out;  // the year
           for (double v; row >> v;) out.append("\t").append(std::to_string(static_cast<long>(v * 1000.0)));
           lines[i] = out;
         }
         writeLines(siteFile("Skogaby.dep1"), lines);
       },
       // The first row of the run, 2090: the rows before it are passed over.
       "Skogaby.dep1, line 142:\n the SO4 deposition is 18000:\n a deposition lies from 0 to 5000 meq/m2/yr"
       " (ueq/m2/yr? 1000 ueq is 1 meq)\n"},
      {"the CO2 of the average year in atm",
       [] {
         for (std::size_t line = 1; line <= 12; ++line)
           testsupport::setValue(siteFile("Skogaby.clim1"), line, 7, "0.00035");
       },
       "Skogaby.clim1, line 2:\n the CO2 is 0.00035:\n an atmospheric CO2 lies from 50 to 10000 ppm (atm? 350 ppm"
       " is 0.00035 atm)\n"},
      {"an empty harvest intensity, read as no harvest",
       [] { shortdemo::replaceIn(siteFile("Skogaby.sce2"), "2095 0.30 0.90 0.00 0.00 F", "2095,,0.90,0.00,0.00,F"); },
       "Skogaby.sce2, line 5:\n 2095,,0.90: an empty value between two commas\n"},
      {"the window's years swapped", [] { shortdemo::replaceIn(siteFile("Skogaby.sce2"), "2090 2105", "2105 2090"); },
       "Skogaby.sce2, line 3:\n the first year of observed climate is 2105, above the last year 2090:\n"},
  };
  int number = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    makeEditedSite(dir() / ("case" + std::to_string(++number)), k.edit);
    ScriptedConsole c;
    EXPECT_EQ(setUp(c), FIO::EXIT_FATAL) << c.text();
    EXPECT_NE(c.text().find(std::string(" Error in file data\\sites\\Skogaby\\") + k.message), std::string::npos)
        << c.text();
  }
}

// Values at the far ends of what sites have run to 2100, and empty cells
// after the values that a read takes are passed over.
TEST_F(SiteDeclarationsDemo, RealisticExtremesRun) {
  const struct {
    const char* what;
    Edit edit;
  } cases[] = {
      {"a latitude of 70", [] { testsupport::setValue(siteFile("Skogaby.soil"), 2, 4, "70"); }},
      {"a latitude of -45", [] { testsupport::setValue(siteFile("Skogaby.soil"), 2, 4, "-45"); }},
      {"a peat top layer of 80 kg/m3 with an exchange capacity of 0.002 keq/kg",
       [] {
         testsupport::setValue(siteFile("Skogaby.soil"), 8, 2, "80");
         testsupport::setValue(siteFile("Skogaby.soil"), 8, 11, "0.002");
       }},
      {"a top layer 2 cm thick", [] { testsupport::setValue(siteFile("Skogaby.soil"), 8, 0, "0.02"); }},
      {"empty cells after the values of a deposition row, a climate record and a harvest row",
       [] {
         shortdemo::replaceIn(siteFile("Skogaby.dep1"), "2090\t18.0\t150.0\t22.0\t30.0\t12.0\t32.0\t4.0\t130.0",
                              "2090,18.0,150.0,22.0,30.0,12.0,32.0,4.0,130.0,,,");
         shortdemo::replaceIn(siteFile("Skogaby.clim1"), "2095  46   -2.8   -5.5   -0.0   76.2   229  362.8",
                              "2095,46,-2.8,-5.5,-0.0,76.2,229,362.8,,,");
         shortdemo::replaceIn(siteFile("Skogaby.sce2"), "2095 0.30 0.90 0.00 0.00 F", "2095,0.30,0.90,0.00,0.00,F,,");
       }},
  };
  int number = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    makeEditedSite(dir() / ("case" + std::to_string(++number)), k.edit);
    ScriptedConsole c;
    auto m = std::make_unique<MainState>();
    ASSERT_EQ(testsupport::status([&] { MAIN(c.rt, *m); }), 0) << c.text();
    EXPECT_NE(c.text().find("Skogaby     2100"), std::string::npos) << c.text();
    EXPECT_EQ(nonFiniteResult(), "");
  }
}

// A harvest row after 2100 (2401 typed for 2041) is read and never taken:
// the run goes on, and the console names the row once, at the set-up.
TEST_F(SiteDeclarationsDemo, AHarvestRowAfter2100IsNamedOnceAndTheRunGoesOn) {
  makeEditedSite(dir() / "site", [] {
    shortdemo::replaceIn(siteFile("Skogaby.sce2"), "root harvest\n", "root harvest\n2401 0.30 0.90 0.00 0.00 F\n");
  });
  ScriptedConsole c;
  auto m = std::make_unique<MainState>();
  ASSERT_EQ(testsupport::status([&] { MAIN(c.rt, *m); }), 0) << c.text();
  const std::string out = c.text();
  const std::string named =
      " Harvest rows after 2100, which the run never takes:\n"
      " data\\sites\\Skogaby\\Skogaby.sce2, line 6: the year 2401\n";
  const std::size_t at = out.find(named);
  ASSERT_NE(at, std::string::npos) << out;
  EXPECT_EQ(out.find("Harvest rows after", at + named.size()), std::string::npos) << out;
  EXPECT_LT(at, out.find("Skogaby     2090")) << "named at the set-up, before the first year";
  EXPECT_NE(out.find("Skogaby     2100"), std::string::npos) << out;
}

}  // namespace
