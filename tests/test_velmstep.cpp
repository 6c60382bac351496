// The monthly chemistry step: the option check, the incoming water of the
// month, and the balances of the layers.
#include <cmath>

#include "MAIN.h"
#include "SINGLE.h"
#include "TestSupport.h"
#include "VELMSTEP.h"

using testsupport::ScriptedConsole;

namespace {

InputConcentrations rain(double water) {
  InputConcentrations in;
  in.water = water;
  in.so4 = 60.0;  // ueq/l
  in.cl = 80.0;
  in.no3 = 30.0;
  in.nh4 = 20.0;
  in.ca = 16.0;
  in.mg = 8.0;
  in.k = 4.0;
  in.na = 70.0;
  return in;
}

TEST(VelmPrep, IncomingWaterOfTheMonth) {
  const double f = sp(1e-6f);
  struct Case {
    const char* what;
    bool separateNH4, lump;
    double no3, nh4, caIn, kIn;
  } cases[] = {
      {"NH4 counted as NO3, lumped base cations", false, true, 30 * f + 20 * f, 0.0, 0.0, 0.0},
      {"separate NH4", true, true, 30 * f, 20 * f, 0.0, 0.0},
      {"separate base cations", false, false, 30 * f + 20 * f, 0.0, 16 * f * 0.5, 4 * f},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    GeneralData g;
    g.separateNH4 = k.separateNH4;
    g.lumpBaseCations = k.lump;
    std::vector<SoilLayer> layers(2);
    layers[1].NMS = 3.0;
    ClimateRecord rec;
    rec.precipitation = 0.1;
    PREPVELMSTEP(c.rt, g, layers, rec, 0.08, rain(0.1));
    EXPECT_EQ(g.so4In, 60 * f * 0.5) << k.what;
    EXPECT_EQ(g.no3In, k.no3) << k.what;
    EXPECT_EQ(g.nh4In, k.nh4) << k.what;
    EXPECT_EQ(g.clIn, 80 * f) << k.what;
    EXPECT_EQ(g.bc0, (2 * (16 * f * 0.5) + 2 * (8 * f * 0.5) + 4 * f) / 2) << k.what;
    EXPECT_EQ(g.caIn, k.caIn) << k.what;
    EXPECT_EQ(g.kIn, k.kIn) << k.what;
    EXPECT_EQ(g.naIn, 70 * f) << k.what;
    EXPECT_EQ(g.ancIn, 2 * g.bc0 - (2 * g.so4In + g.no3In + g.clIn) + g.naIn + g.nh4In) << k.what;
    EXPECT_EQ(g.cumulativeNO3Input, g.no3In * 0.1 * 1e6) << k.what;
    EXPECT_EQ(layers[1].NMS, 0.0);
  }
}

TEST(VelmPrep, MonthWithoutWaterKeepsNh4AndBaseCations) {
  ScriptedConsole c;
  GeneralData g;
  g.separateNH4 = true;
  g.lumpBaseCations = false;
  g.nh4In = 1.0;
  g.caIn = 2.0;
  g.mgIn = 3.0;
  g.kIn = 4.0;
  g.so4In = g.clIn = g.no3In = g.bc0 = g.naIn = g.ancIn = g.docIn = 9.0;
  std::vector<SoilLayer> layers(1);
  PREPVELMSTEP(c.rt, g, layers, ClimateRecord{}, 0.08, rain(0.0));
  for (double v : {g.so4In, g.clIn, g.no3In, g.bc0, g.naIn, g.ancIn, g.docIn}) EXPECT_EQ(v, 0.0);
  EXPECT_EQ(g.nh4In, 1.0);
  EXPECT_EQ(g.caIn, 2.0);
  EXPECT_EQ(g.mgIn, 3.0);
  EXPECT_EQ(g.kIn, 4.0);
}

TEST(VelmPrep, OptionsNotImplementedStopTheRun) {
  struct Case {
    bool coupled, limiting, separateNH4, lump;
    const char* lines;
  } cases[] = {
      {true, false, false, true, " Coupled uptake of Bc and N not implemented\n"},
      {false, true, false, true, " Limiting immobilisation not implemented\n"},
      {true, true, true, false,
       " Separate treatment of NH4 not implemented\n Separate treatment of Ca, Mg and K not implemented\n"
       " Coupled uptake of Bc and N not implemented\n Limiting immobilisation not implemented\n"},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    GeneralData g;
    g.coupledUptake = k.coupled;
    g.limitingImmobilisation = k.limiting;
    g.separateNH4 = k.separateNH4;
    g.lumpBaseCations = k.lump;
    std::vector<SoilLayer> layers(1);
    EXPECT_THROW(PREPVELMSTEP(c.rt, g, layers, ClimateRecord{}, 0.08, rain(0.1)), FIO::ProgramEnd);
    EXPECT_EQ(c.text().rfind(k.lines, 0), 0u) << c.text();
  }
  // Separate NH4 and separate base cations alone are working modes.
  ScriptedConsole c;
  GeneralData g;
  g.separateNH4 = true;
  g.lumpBaseCations = false;
  std::vector<SoilLayer> layers(1);
  PREPVELMSTEP(c.rt, g, layers, ClimateRecord{}, 0.08, rain(0.1));
  EXPECT_EQ(c.text(), "");
}

TEST(VelmPrep, NitrogenCoefficientsAreZeroWithTheProcessesOff) {
  double a = 1, b = 2, h = 3;
  NPARA(1e-5, 0.3, {}, a, b, h, 0.5, 0.5, 8.0, 0.5, 1e-4, 1e-4, false);
  EXPECT_EQ(a + b + h, 0.0);
}

class VelmDemo : public testsupport::TempDirTest {};

TEST_F(VelmDemo, AYearOfChemistryOnTheDemoLayersKeepsThemSound) {
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
  ScriptedConsole c;
  auto m = std::make_unique<MainState>();
  ROUTINES::INITIALISE(c.rt, m->routines, m->site.general);
  m->SiteIndex = 1;
  m->SiteFolder = "data\\sites\\Skogaby";
  setUpCombination(c.rt, *m, 1, 1, 1, true);
  ASSERT_EQ(m->RunLayers.size(), 4u);
  for (int month = 0; month < 12; ++month) {
    VELMSTEP(c.rt, m->waterChemistry, m->hydro, m->veg, m->RunGeneral, m->climate.ClimData[month], m->RunLayers,
             31.0 / 365.0, m->ChemistryOk, m->RunStream, m->inputConcentrations, m->litterDecay.docToRecalRate);
    for (std::size_t i = 0; i < m->RunLayers.size(); ++i) {
      const SoilLayer& l = m->RunLayers[i];
      const double pH = -std::log10(l.H);
      EXPECT_TRUE(pH > 3.5 && pH < 6.5) << "layer " << i + 1 << " month " << month << " pH " << pH;
      EXPECT_TRUE(l.EBc > 0.0 && l.EBc < 1.0) << "layer " << i + 1 << " EBc " << l.EBc;
      // The exchanger's base cations close the charge balance of the layer.
      EXPECT_NEAR(l.ANC, 2 * l.Bc + l.NH4 - 2 * l.SO4 - l.Cl - l.NO3 + l.Na, 1e-9 + 1e-6 * std::abs(l.ANC))
          << "layer " << i + 1;
    }
  }
  EXPECT_TRUE(m->ChemistryOk);
  EXPECT_EQ(c.text().find("failed H iteration"), std::string::npos) << c.text();
}

}  // namespace
