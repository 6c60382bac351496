// The monthly chemistry step: the option check, the incoming water of the
// month, and the balances of the layers.
#include <algorithm>
#include <cmath>

#include "DemoSupport.h"
#include "MAIN.h"
#include "SINGLE.h"
#include "TestSupport.h"
#include "VELMSTEP.h"
#include "WEATH.h"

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
    std::string lines;
  } cases[] = {
      {true, false, false, true, " Coupled uptake of Bc and N not implemented\n"},
      {false, true, false, true, " Limiting immobilisation not implemented\n"},
      {true, true, true, false,
       " Separate treatment of NH4 not implemented\n Separate treatment of Ca, Mg and K not implemented\n"
       " Coupled uptake of Bc and N not implemented\n Limiting immobilisation not implemented\n"},
      // Separate Ca, Mg and K are refused alone as well; separate NH4 is not.
      {false, false, false, false, " Separate treatment of Ca, Mg and K not implemented\n"},
      {false, false, true, false, " Separate treatment of Ca, Mg and K not implemented\n"},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    GeneralData g;
    g.coupledUptake = k.coupled;
    g.limitingImmobilisation = k.limiting;
    g.separateNH4 = k.separateNH4;
    g.lumpBaseCations = k.lump;
    std::vector<SoilLayer> layers(1);
    layers[0].NMS = 3.0;
    EXPECT_THROW(PREPVELMSTEP(c.rt, g, layers, ClimateRecord{}, 0.08, rain(0.1)), FIO::ProgramEnd);
    EXPECT_EQ(c.text().rfind(k.lines, 0), 0u) << c.text();
    EXPECT_EQ(c.text().find("not implemented", k.lines.size()), std::string::npos) << c.text();
    EXPECT_EQ(layers[0].NMS, 3.0);  // stopped before anything of the month changed
  }
  // Separate NH4 alone is a working mode.
  ScriptedConsole c;
  GeneralData g;
  g.separateNH4 = true;
  std::vector<SoilLayer> layers(1);
  PREPVELMSTEP(c.rt, g, layers, ClimateRecord{}, 0.08, rain(0.1));
  EXPECT_EQ(c.text(), "");
}

TEST(VelmPrep, NitrogenCoefficientsAreZeroWithTheProcessesOff) {
  double a = 1, b = 2, h = 3;
  NPARA(1e-5, 0.3, {}, a, b, h, 0.5, 0.5, 8.0, 0.5, 1e-4, 1e-4, false);
  EXPECT_EQ(a + b + h, 0.0);
}

// A forest soil layer whose exchanger and solution are about in equilibrium
// (pH 4.5, base saturation 0.3), with water flowing through.
SoilLayer velmLayer(double thickness, double qIn, double qOut) {
  SoilLayer l;
  l.thickness = thickness;
  l.bulkDensity = 1200.0;
  l.cec = 1e-4;
  l.moistureStart = 0.3;
  l.moistureChange = 0.05;
  l.layerInflow = qIn;
  l.layerOutflow = qOut;
  l.soilTemp = 7.0;
  l.doc = 10.0;
  l.docRate = 2.0;
  l.docProduction = 4.0;
  l.pCO2 = 0.004;
  l.alSolubility = std::pow(10.0, 8.5);
  l.Bc = 1e-4;
  l.EBc = 0.3;
  l.H = std::pow(10.0, -4.5);
  l.bcSelectivity = l.H * l.H * l.EBc * l.EBc / ((1 - l.EBc) * (1 - l.EBc) * l.Bc);
  l.SO4 = 5e-5;
  l.Cl = 3e-5;
  l.NO3 = 1e-5;
  l.NH4 = 2e-6;
  l.Na = 5e-5;
  l.NMN = 3e-5;
  l.NMBc = 5e-6;
  l.PotBcUpt = 1.0;  // the uptake limit decides
  return l;
}

// What VELMSTEP works on besides the layers and the month's record: the
// console, the module states (a table of no minerals loaded), the
// vegetation's parameters, the run settings and the stream record.
struct StepWorld {
  ScriptedConsole c;
  WQ::WaterChemistryState wc;
  WEATH::State weathering;
  HYDROLOGY::State hydro;
  VegParams veg;
  GeneralData g;
  StreamWater stream;
  StepWorld() { weathering.LoadedMineralCount = 0; }
};

// The balances of the step for each layer, written out as the step states
// them, against the layers that VELMSTEP leaves: the water of layer 1 comes
// from outside, that of layer 2 carries what layer 1 has just become. The
// layers hold no minerals, so the weathering of the step is the same at its
// start and at its end.
TEST(VelmStep, LayerBalancesOfTheStep) {
  struct Case {
    const char* what;
    bool separateNH4;
    double PotNUpt;  // of each layer, keq/m2/yr
    double alSolubility = std::pow(10.0, 8.5);
  } cases[] = {
      {"separate NH4, the potential uptake leaves ammonium to nitrify", true, 1e-5},
      {"separate NH4, nitrate uptake limited to 0.8 of the nitrate", true, 1.0},
      {"NH4 counted as NO3", false, 1.0},
      {"NH4 counted as NO3, little uptake", false, 1e-6},
      {"no aluminium: no aluminium limit on the base-cation uptake", false, 1.0, 0.0},
  };
  const double dt = 1.0 / 12.0, docToRecalRate = 0.02;
  int nitrifying = 0;  // layers where ammonium was left to nitrify
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ScriptedConsole c;
    WQ::WaterChemistryState wc;
    WEATH::State weathering;
    weathering.LoadedMineralCount = 0;  // a table of no minerals is loaded
    HYDROLOGY::State hydro;
    VegParams veg;
    veg.kBcAl = 0.0;  // r/(r + kBcAl) = 1: the limit is the availability
    GeneralData g;
    g.nLayers = 2;
    g.separateNH4 = k.separateNH4;
    g.lumpBaseCations = true;
    g.nitrificationConstant = 0.5;
    ClimateRecord rec;
    rec.precipitation = 0.08;
    StreamWater stream;
    std::vector<SoilLayer> layers{velmLayer(0.2, 0.7, 0.6), velmLayer(0.4, 0.6, 0.5)};
    for (SoilLayer& l : layers) {
      l.PotNUpt = k.PotNUpt;
      l.alSolubility = k.alSolubility;
    }
    const std::vector<SoilLayer> old = layers;
    bool ok = false;
    VELMSTEP(c.rt, wc, weathering, hydro, veg, g, rec, layers, dt, ok, stream, rain(0.1), docToRecalRate);
    EXPECT_TRUE(ok);
    EXPECT_EQ(c.text(), "");
    if (k.separateNH4) {
      EXPECT_EQ(g.nh4RootParameter, 1.0);
    }

    for (std::size_t i = 0; i < layers.size(); ++i) {
      SCOPED_TRACE("layer " + std::to_string(i + 1));
      const SoilLayer& o = old[i];
      const SoilLayer& l = layers[i];
      const SoilLayer* up = i > 0 ? &layers[i - 1] : nullptr;
      const double z = o.thickness, theta = o.moistureStart, mc = o.moistureChange;
      const double qIn = o.layerInflow, qOut = o.layerOutflow, w = up ? 0.0 : qIn;
      auto near = [](double got, double expected) { EXPECT_NEAR(got, expected, 1e-13 * std::abs(expected)); };

      const double doc = (o.doc * theta * z + dt * (qIn * (up ? up->doc : 0.0) + o.docProduction)) /
                         (theta * z + dt * qOut + dt * o.docRate + docToRecalRate + dt * z * mc);
      near(l.doc, doc);
      near(l.recalInput, doc * theta * z * docToRecalRate);

      const double D = theta * z + dt * qOut + dt * z * mc;
      const double Na =
          (o.Na * theta * z + dt * (w * g.naIn + qIn * (up ? up->Na : 0.0)) + dt * (l.weathBcNa - l.weathBc)) / D;
      near(l.Na, Na);
      near(l.Cl, (o.Cl * theta * z + dt * (w * g.clIn + qIn * (up ? up->Cl : 0.0))) / D);

      double NH4 = 0.0, Unh4 = 0.0, rnit = 0.0;
      if (k.separateNH4) {
        const double nh4Up = up ? up->NH4 : 0.0;
        const double left = qIn * nh4Up + w * g.nh4In + theta * z * o.NH4 / dt;
        Unh4 = std::min(o.PotNUpt, left);
        // Nitrification at the new NH4, which it leaves.
        NH4 = l.NH4;
        EXPECT_GE(NH4, 0.0);
        const double TK = o.soilTemp + sp(273.2f);
        const double kNit = g.nitrificationConstant * std::pow(10.0, -4670 * (1 / TK - 1 / 298.0));
        rnit = kNit * NH4 / (NH4 + sp(5e-4f)) * theta * z;
        EXPECT_NEAR(NH4 * (theta * z / dt + qOut + z * mc), left - Unh4 - rnit, 1e-13 * left);
        if (rnit > 0.0) ++nitrifying;
      }
      near(l.NH4, NH4);
      near(l.Unh4, Unh4);
      near(l.rnit, rnit);
      EXPECT_EQ(l.immnh4, 0.0);

      const double no3Up = up ? up->NO3 : 0.0;
      const double A3 = qIn * no3Up + w * g.no3In + rnit + o.NMN + theta * z * o.NO3 / dt;
      const double Uno3 = std::min(o.PotNUpt - Unh4, sp(0.8f) * std::max(A3, 0.0));
      near(l.Uno3, Uno3);
      near(l.NO3, (qIn * no3Up + w * g.no3In - Uno3 + o.NMN + rnit + theta * z * o.NO3 / dt) /
                      (theta * z / dt + qOut + z * mc));
      EXPECT_EQ(l.immno3, 0.0);
      EXPECT_EQ(l.rdenit, 0.0);

      // Sulphate without adsorption: its own balance.
      const double SO4 = (o.SO4 * theta * z + dt * (w * g.so4In + qIn * (up ? up->SO4 : 0.0))) / D;
      near(l.SO4, SO4);

      // Base-cation uptake: at most the available base cations, with the
      // uptake factor of the new Bc.
      const double P = o.cec * o.bulkDensity * z / dt;
      const double Av = std::max(0.0, 2 * qIn * (up ? up->Bc : 0.0) + 2 * w * g.bc0 + o.NMBc + l.weathBc +
                                          o.EBc * P + 2 * o.Bc * theta * z / dt);
      const double b4 = std::pow(l.Bc, 4);
      near(l.UBc, b4 / (b4 + EXCHANGE::c4) * Av);

      // The final ANC closes the charge balance of the new state.
      near(l.ANC, 2 * l.Bc + (l.Na - 2 * l.SO4 - l.Cl - l.NO3 + l.NH4));
    }
  }
  EXPECT_GT(nitrifying, 0);
}

// A closed layer (no water flows, no mineralisation, no uptake) nitrifies:
// what leaves the ammonium enters the nitrate, so its nitrogen stays, and
// however fast the nitrification the ammonium does not fall below 0.
TEST(VelmStep, NitrificationConservesTheNitrogenOfAClosedLayer) {
  const double dt = 1.0 / 12.0;
  for (const double nitrificationConstant : {2.0, 1e4}) {
    SCOPED_TRACE(nitrificationConstant);
    StepWorld w;
    w.g.nLayers = 1;
    w.g.separateNH4 = true;
    w.g.nitrificationConstant = nitrificationConstant;
    std::vector<SoilLayer> layers{velmLayer(0.3, 0.0, 0.0)};
    SoilLayer& l = layers[0];
    l.moistureChange = l.NMN = l.PotNUpt = 0.0;
    l.NH4 = 3e-5;
    l.NO3 = 2e-5;
    const double nitrogen = l.NH4 + l.NO3;
    bool ok = false;
    VELMSTEP(w.c.rt, w.wc, w.weathering, w.hydro, w.veg, w.g, ClimateRecord{}, layers, dt, ok, w.stream, rain(0.1), 0.0);
    EXPECT_TRUE(ok);
    EXPECT_GT(l.rnit, 0.0);
    EXPECT_GE(l.NH4, 0.0);
    EXPECT_LT(l.NH4, 3e-5);
    EXPECT_NEAR(l.NH4 + l.NO3, nitrogen, 1e-13 * nitrogen);
    EXPECT_NEAR(l.rnit * dt, (l.NO3 - 2e-5) * l.moistureStart * l.thickness, 1e-13 * nitrogen);
  }
}

// A month in which no state of a layer solves its balances names the layer,
// the year and the day of the month's record, without a pause, and the step
// signals that the month has no solution (the monthly loop decides whether
// that ends the program): layer 2 immobilises far more base cations than its
// exchanger holds (cec z rho = 0.048 keq/m2), in a layer without sulphate
// adsorption and in one with it.
TEST(VelmStep, NoSolutionOfALayersBalancesNamesTheLayerAndTheDay) {
  struct Case {
    const char* balances;
    double so4AdsorptionCoefficient;
  } cases[] = {
      {"base-cation balance", 0.0},
      {"sulphate and base-cation balances", 1e-3},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.balances);
    StepWorld w;
    w.g.nLayers = 2;
    w.g.lumpBaseCations = true;
    ClimateRecord rec;
    rec.year = 1965;
    rec.dayOfYear = 258;
    std::vector<SoilLayer> layers{velmLayer(0.2, 0.7, 0.6), velmLayer(0.4, 0.6, 0.5)};
    SoilLayer& l = layers[1];
    l.NMBc = -1.0;
    if (k.so4AdsorptionCoefficient > 0.0) {
      l.so4AdsorptionCoefficient = k.so4AdsorptionCoefficient;
      l.so4IsothermSO4Exponent = 0.5;
      l.so4IsothermHExponent = 0.3;
      l.coadsorptionCharge = 2.0;
      l.adsorbedSO4 = l.thickness * l.bulkDensity * l.so4AdsorptionCoefficient * std::sqrt(l.SO4) * std::pow(l.H, 0.3);
    }
    bool ok = true;
    EXPECT_THROW(VELMSTEP(w.c.rt, w.wc, w.weathering, w.hydro, w.veg, w.g, rec, layers, 1.0 / 12.0, ok, w.stream,
                          rain(0.1), 0.0),
                 EXCHANGE::NoSolution);
    const std::string text = w.c.text();
    const std::string stop = " No solution of the " + std::string(k.balances) +
                             " in layer 2, year 1965,\n day 258: the base cations that leave need more than the layer "
                             "holds\n";
    ASSERT_GE(text.size(), stop.size()) << text;
    EXPECT_EQ(text.substr(text.size() - stop.size()), stop);
    EXPECT_EQ(text.find("Press Enter to continue"), std::string::npos);
  }
}

// The base-cation uptake limits of a layer: what of each cation is available
// in the step (Ca and Mg counted twice as divalent ions, K once), times
// r/(r + kBcAl) with r the cation over the total aluminium; without
// aluminium the availability itself.
TEST(VelmStep, BaseCationUptakeLimits) {
  const double dt = 1.0 / 12.0, kBcAl = 0.5;
  GeneralData g;
  g.lumpBaseCations = false;
  g.bc0 = 4e-5;
  g.caIn = 2e-5;
  g.mgIn = 1e-5;
  g.kIn = 8e-6;
  std::vector<SoilLayer> layers{velmLayer(0.2, 0.7, 0.6), velmLayer(0.4, 0.6, 0.5)};
  for (SoilLayer& l : layers) {
    l.Ca = 3e-5;
    l.Mg = 1.5e-5;
    l.K = 2e-5;
    l.ECa = 0.2;
    l.EMg = 0.07;
    l.EK = 0.03;
    l.NMCa = 2e-6;
    l.NMMg = 1e-6;
    l.NMK = 1.5e-6;
    l.weathBc = 3e-6;
    l.weathElement = {1e-6, 5e-7, 4e-7, 0, 0, 0, 0};
    l.altot = 2e-5;
  }
  for (const double altot : {2e-5, 0.0}) {
    for (std::size_t i = 0; i < layers.size(); ++i) {
      SCOPED_TRACE("layer " + std::to_string(i + 1) + ", altot " + std::to_string(altot));
      layers[i].altot = altot;
      const SoilLayer& l = layers[i];
      const SoilLayer* up = i > 0 ? &layers[i - 1] : nullptr;
      VelmStepState step;
      EXCHANGE::saveOldValues(step, l, g.lumpBaseCations);
      uptakeLimits(step, layers, static_cast<int>(i + 1), g, kBcAl, dt);
      const double z = l.thickness, theta = l.moistureStart, qIn = l.layerInflow, w = up ? 0.0 : qIn;
      const double P = l.cec * l.bulkDensity * z / dt;
      struct Cation {
        const char* name;
        double got, upValue, in, NM, weath, E, c, valence;
      } cations[] = {
          {"Bc", step.L_Bc, up ? up->Bc : 0.0, g.bc0, l.NMBc, l.weathBc, l.EBc, l.Bc, 2.0},
          {"Ca", step.L_Ca, up ? up->Ca : 0.0, g.caIn, l.NMCa, l.weathElement[0], l.ECa, l.Ca, 2.0},
          {"Mg", step.L_Mg, up ? up->Mg : 0.0, g.mgIn, l.NMMg, l.weathElement[1], l.EMg, l.Mg, 2.0},
          {"K", step.L_K, up ? up->K : 0.0, g.kIn, l.NMK, l.weathElement[2], l.EK, l.K, 1.0},
      };
      for (const Cation& x : cations) {
        SCOPED_TRACE(x.name);
        const double Av = x.valence * qIn * x.upValue + x.valence * w * x.in + x.NM + x.weath + x.E * P +
                          x.valence * x.c * theta * z / dt;
        const double share = altot > 0.0 ? (x.c / altot) / (x.c / altot + kBcAl) : 1.0;
        EXPECT_NEAR(x.got, Av * share, 1e-13 * Av);
        EXPECT_GT(x.got, 0.0);
      }
    }
  }
  // Altot tending to 0 meets the value at 0.
  VelmStepState near, at;
  layers[0].altot = 1e-300;
  uptakeLimits(near, layers, 1, g, kBcAl, dt);
  layers[0].altot = 0.0;
  uptakeLimits(at, layers, 1, g, kBcAl, dt);
  EXPECT_DOUBLE_EQ(near.L_Bc, at.L_Bc);
}

/// The mineral data of one plagioclase that releases Ca and Na, as if read
/// from the mineral data table.
WEATH::State plagioclase() {
  WEATH::State minerals;
  minerals.LoadedMineralCount = 1;
  minerals.MineralNames = {"plagioclase"};
  minerals.MineralPk = {{12.0, 13.5, 14.0, 13.0}};
  minerals.MineralEa = {{3000.0, 2000.0, 1500.0, 1000.0}};
  minerals.MineralCoef = {{0.5, 0.0, 0.0, 0.0, 0.0, 0.5, 1.0, 1.0, 1.0}};
  minerals.MineralStoich = {{0.4, 0.0, 0.0, 0.6, 1.4, 2.6, 0.0}};
  minerals.MineralBcEq = {0.0};
  minerals.MineralRateK = {{0.0, 0.0, 0.0, 0.0}};
  return minerals;
}

// Each layer weathers with the mineral rate constants of its own
// temperature, at the start of its step and again at the end.
TEST(VelmStep, WeatheringAtEachLayersTemperature) {
  const double dt = 1.0 / 12.0, timeUnit = 31536000.0;
  ScriptedConsole c;
  WQ::WaterChemistryState wc;
  WEATH::State weathering = plagioclase();
  const WEATH::State& minerals = weathering;
  HYDROLOGY::State hydro;
  VegParams veg;
  GeneralData g;
  g.nLayers = 2;
  g.nMinerals = 1;
  g.internalTimeUnit = timeUnit;
  ClimateRecord rec;
  StreamWater stream;
  std::vector<SoilLayer> layers{velmLayer(0.2, 0.7, 0.6), velmLayer(0.4, 0.6, 0.5)};
  layers[0].soilTemp = 14.0;
  layers[1].soilTemp = 3.0;
  for (SoilLayer& l : layers) {
    l.mineralContent = {0.1};
    l.mineralSurfaceArea = 1e5;
    l.relWater = 0.5;
  }
  bool ok = false;
  VELMSTEP(c.rt, wc, weathering, hydro, veg, g, rec, layers, dt, ok, stream, rain(0.1), 0.0);
  EXPECT_TRUE(ok);

  for (std::size_t i = 0; i < layers.size(); ++i) {
    SCOPED_TRACE("layer " + std::to_string(i + 1));
    const SoilLayer& l = layers[i];
    EXPECT_GT(l.weathBc, 0.0);
    EXPECT_GT(l.weathBcNa, l.weathBc);
    // The weathering of the layer's final state at the layer's temperature.
    auto weathBcAt = [&](double temperature) {
      WEATH::State at = minerals;
      WEATH::INITWEATH(c.rt, at, temperature, timeUnit, 1, false);
      SoilLayer copy = l;
      WEATH::CALCWEATH(at, copy, std::max(l.Bc, 1e-20));
      return copy.weathBc;
    };
    EXPECT_EQ(l.weathBc, weathBcAt(l.soilTemp));
    EXPECT_NE(l.weathBc, weathBcAt(layers[1 - i].soilTemp));
  }
}

// Sodium is balanced with the weathering of the same step: a layer that
// starts the step without weathering (its weathBcNa and weathBc of 0) but
// holds a mineral that releases sodium gains the sodium weathered in this
// step, dt (weathBcNa - weathBc) / D, besides what its water brings. The
// weathering the layer ends the step with (that of its new state) stands for
// the step's own, which differs from it only through the change of H+.
TEST(VelmStep, SodiumGainsTheWeatheringOfTheSameStep) {
  const double dt = 1.0 / 12.0;
  ScriptedConsole c;
  WQ::WaterChemistryState wc;
  WEATH::State weathering = plagioclase();
  HYDROLOGY::State hydro;
  VegParams veg;
  GeneralData g;
  g.nLayers = 1;
  g.nMinerals = 1;
  g.internalTimeUnit = 31536000.0;
  StreamWater stream;
  std::vector<SoilLayer> layers{velmLayer(0.3, 0.6, 0.5)};
  SoilLayer& l = layers[0];
  l.mineralContent = {0.1};
  l.mineralSurfaceArea = 1e5;
  l.relWater = 0.5;
  l.weathBcNa = l.weathBc = 0.0;
  const SoilLayer old = l;
  bool ok = false;
  VELMSTEP(c.rt, wc, weathering, hydro, veg, g, ClimateRecord{}, layers, dt, ok, stream, rain(0.1), 0.0);
  ASSERT_TRUE(ok);
  const double z = old.thickness, theta = old.moistureStart;
  const double D = theta * z + dt * old.layerOutflow + dt * z * old.moistureChange;
  const double withoutWeathering = (old.Na * theta * z + dt * old.layerInflow * g.naIn) / D;
  const double weathered = dt * (l.weathBcNa - l.weathBc) / D;
  ASSERT_GT(weathered, 0.05 * withoutWeathering);
  EXPECT_NEAR(l.Na - withoutWeathering, weathered, 0.05 * weathered);
}

class VelmDemo : public testsupport::TempDirTest {};

TEST_F(VelmDemo, AYearOfChemistryOnTheDemoLayersKeepsThemSound) {
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
  ScriptedConsole c;
  auto m = testsupport::demoCombination(c.rt, true);
  ASSERT_EQ(m->RunLayers.size(), 4u);
  for (int month = 0; month < 12; ++month) {
    VELMSTEP(c.rt, m->waterChemistry, m->weathering, m->hydro, m->veg, m->RunGeneral, m->climate.ClimData[month], m->RunLayers,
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

// The demo site asking for separate Ca, Mg and K: the set-up runs, then the
// first month's chemistry refuses the mode before any result line is written.
TEST_F(VelmDemo, SeparateBaseCationsStopTheRunBeforeItsFirstResult) {
  std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir(), std::filesystem::copy_options::recursive);
  const std::filesystem::path soil = "data/sites/Skogaby/Skogaby.soil";
  std::string text = testsupport::readFile(soil);
  const std::string lumped = "\nF F F T F T F F F ";
  ASSERT_NE(text.find(lumped), std::string::npos);
  text.replace(text.find(lumped), lumped.size(), "\nF F F T F F F F F ");
  testsupport::writeFile(soil, text);
  const auto r = testsupport::runQuilder(dir());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find(" Separate treatment of Ca, Mg and K not implemented\n Press return to quit\n"),
            std::string::npos)
      << r.output;
  for (const char* file : {"Skogaby.res1.111.txt", "Skogaby.tre.111.txt", "Skogaby.wat.111.txt"}) {
    const std::string result = testsupport::readFile(dir() / "data/sites/Skogaby/results" / file);
    EXPECT_EQ(std::count(result.begin(), result.end(), '\n'), 1) << file;  // the header only
  }
}

}  // namespace
