// The hydrology: the hydrology file and the layer set-up, the daily water
// balance with the snow pack and its solutes, the water entering the top
// layer, the stream water and the leached amounts.
#include <cmath>
#include <numeric>

#include "HYDROLOGY.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

const char* const TwoLayerFile =
    "title\nsecond line\nthird line\n"
    "2.0 9 9 3.0 0.25 9\n"
    "label line\nlabel line\n"
    "1 0.30 0.10 0.20 0.50 0.7\n"
    "2 0.25, 0.05, 0.15, 0.40, 0.3\n"
    "nothing after the last layer is read: x y z\n";

class HydroFile : public testsupport::TempDirTest {
 protected:
  ScriptedConsole c;
  HYDROLOGY::State st;
  VegParams veg;
  std::vector<SoilLayer> layers = std::vector<SoilLayer>(2);
  FileSpec f{"s.hyd", -1};
  /// Set up from `text`; the exit status when the set-up stopped, else 0.
  int init(const std::string& text) {
    writeFile("s.hyd", text);
    layers[0].thickness = 0.1;
    layers[1].thickness = 0.3;
    bool err = true;
    try {
      HYDROLOGY::INITHYDRO(c.rt, st, veg, layers, f, 2, err);
    } catch (const FIO::ProgramEnd& e) {
      return e.status;
    }
    EXPECT_FALSE(err);
    return 0;
  }
  /// The set-up of `these` from the file `text`, with a console of its own
  /// (a stop leaves the file open, as the end of the program closes it):
  /// it stops with `message` in the console, or reads where that is empty.
  void stopsWithOrReads(const std::string& text, std::vector<SoilLayer>& these, const char* message) {
    writeFile("s.hyd", text);
    ScriptedConsole fresh;
    bool err = true;
    const int status = testsupport::status(
        [&] { HYDROLOGY::INITHYDRO(fresh.rt, st, veg, these, f, static_cast<int>(these.size()), err); });
    EXPECT_EQ(status, *message ? FIO::EXIT_FATAL : 0) << fresh.text();
    if (*message) {
      EXPECT_NE(fresh.text().find(message), std::string::npos) << fresh.text();
    }
  }
};

TEST_F(HydroFile, LayerLimitsRootsAndLags) {
  ASSERT_EQ(init(TwoLayerFile), 0);
  EXPECT_FALSE(FIO::isConnected(c.rt, f.unit));
  EXPECT_EQ(st.RootDecayCoef, 2.0);
  EXPECT_EQ(st.TempLagDepth, 3.0);
  EXPECT_EQ(st.SnowMeltFactor, 0.25);
  EXPECT_DOUBLE_EQ(layers[0].midDepth, 0.05);
  EXPECT_DOUBLE_EQ(layers[1].midDepth, 0.25);
  EXPECT_EQ(layers[0].tempLagDays, 6.0);   // 0.05 x 365 / 2.95 = 6.19
  EXPECT_EQ(layers[1].tempLagDays, 33.0);  // 0.25 x 365 / 2.75 = 33.2
  const double w1 = std::exp(-2.0 * 0.05) * 0.1, w2 = std::exp(-2.0 * 0.25) * 0.3;
  EXPECT_DOUBLE_EQ(st.RootSum, w1 + w2);
  EXPECT_DOUBLE_EQ(layers[0].rootFraction, w1 / (w1 + w2));
  EXPECT_DOUBLE_EQ(layers[0].rootFraction + layers[1].rootFraction, 1.0);
  // The file's order: field capacity, wilting point, uptake limit, largest.
  EXPECT_DOUBLE_EQ(layers[1].fieldCapWater, 0.25 * 0.3);
  EXPECT_DOUBLE_EQ(layers[1].wiltWater, 0.05 * 0.3);
  EXPECT_DOUBLE_EQ(layers[1].uptakeLimitWater, 0.15 * 0.3);
  EXPECT_DOUBLE_EQ(layers[1].maxWater, 0.40 * 0.3);
  EXPECT_EQ(layers[1].moisture, 0.25);  // the layers start at field capacity
  EXPECT_EQ(layers[1].moistureStart, 0.25);
  EXPECT_EQ(layers[1].meanMoistureYr, 0.25);
  ASSERT_EQ(veg.RootDistribution.size(), 2u);
  EXPECT_EQ(veg.RootDistribution[0], 0.7);
  EXPECT_EQ(veg.RootDistribution[1], 0.3);
}

TEST_F(HydroFile, NoRootDecayGivesFractionsOfTheThickness) {
  ASSERT_EQ(init("a\nb\nc\n0 0 0 3 0.3 0\nd\ne\n1 0.3 0.1 0.2 0.5 0.5\n2 0.3 0.1 0.2 0.5 0.5\n"), 0);
  EXPECT_DOUBLE_EQ(layers[0].rootFraction, 0.25);
  EXPECT_DOUBLE_EQ(layers[1].rootFraction, 0.75);
}

TEST_F(HydroFile, ValuesThatBreakTheBalanceStopTheSetUp) {
  struct Case {
    const char* what;
    const char* params;
    const char* layer2;
    const char* message;
  } cases[] = {
      {"field capacity at the wilting point", "2 9 9 3 0.25 9", "2 0.10 0.10 0.15 0.4 1",
       "has a field capacity not above its wilting point"},
      {"largest content below field capacity", "2 9 9 3 0.25 9", "2 0.30 0.10 0.15 0.2 1",
       "has a largest water content below its field capacity"},
      {"uptake limit below the wilting point", "2 9 9 3 0.25 9", "2 0.30 0.10 0.05 0.4 1",
       "has an uptake limit below its wilting point"},
      {"temperature lag depth above the layer", "2 9 9 0.2 0.25 9", "2 0.30 0.10 0.15 0.4 1",
       "lies below the temperature lag depth"},
      {"uptake limit above the largest content", "2 9 9 3 0.25 9", "2 0.30 0.10 0.45 0.40 1",
       "has an uptake limit above its largest water content\n uptake limit 0.45, largest content 0.40\n"},
  };
  for (const Case& k : cases) {
    const std::string text = std::string("a\nb\nc\n") + k.params + "\nd\ne\n1 0.3 0.1 0.2 0.5 0\n" + k.layer2 + "\n";
    EXPECT_EQ(init(text), FIO::EXIT_FATAL) << k.what;
    EXPECT_NE(c.text().find(std::string("layer 2 ") + k.message), std::string::npos) << k.what;
  }
  // The water contents of a layer line stop at its line, as written; the lag
  // depth stop names the lines of its own values.
  EXPECT_NE(c.text().find("Hydrology file s.hyd, line 8:\n layer 2 has an uptake limit above"), std::string::npos)
      << c.text();
  EXPECT_NE(c.text().find("Hydrology file s.hyd:\n layer 2 lies below"), std::string::npos) << c.text();
}

// Every value of a layer line through its entry: the water contents and the
// root distribution are shares, one in percent stops the set-up at its line,
// the value as written, before the checks of the balance; a share of exactly
// 0 or 1 reads. A wilting point of 0 would let the layer dry out, and its
// soil solution would have no volume. An empty cell stops before the value
// it leaves at 0 is looked at, and the label is the layer's place.
TEST_F(HydroFile, EveryValueOfALayerLineHoldsItsBound) {
  const struct {
    const char* layer2;
    const char* message;  ///< empty: read
  } cases[] = {
      {"2 30 10 20 50 20", " Error in file s.hyd, line 8:\n the field capacity of layer 2 is 30:\n a water content lies"
                           " from 0 to 1 m3/m3 (30 % is 0.30)\n"},
      {"2 0.30 -0.1 0.20 0.50 1", " Error in file s.hyd, line 8:\n the wilting point of layer 2 is -0.1:\n a wilting"
                                  " point lies from 0.001 to 1 m3/m3 (0 lets the layer dry out)\n"},
      {"2 0.30 0.00 0.15 0.4 1", " Error in file s.hyd, line 8:\n the wilting point of layer 2 is 0.00:\n"},
      {"2 0.30 0.10 20.0 0.50 1", " Error in file s.hyd, line 8:\n the uptake limit of layer 2 is 20.0:\n"},
      {"2 0.30 0.10 0.20 1.5 1", " Error in file s.hyd, line 8:\n the largest water content of layer 2 is 1.5:\n a"
                                 " water content lies from 0 to 1 m3/m3 (30 % is 0.30)\n"},
      {"2 0.30 0.10 0.20 0.50 20", " Error in file s.hyd, line 8:\n the root distribution of layer 2 is 20: a share"
                                   " lies from 0 to 1 (30 % is 0.30)\n"},
      {"2 0.30 0.10 0.20\n0.50 45.0", " Error in file s.hyd, line 9:\n the root distribution of layer 2 is 45.0:"},
      {"2,0.30,,0.20,0.50,1", " Error in file s.hyd, line 8:\n 0.30,,0.20: an empty value between two commas\n"},
      {",0.30,0.10,0.20,0.50,1", " Error in file s.hyd, line 8:\n ,0.30: an empty value before the comma that begins"
                                 " the line\n"},
      {"3 0.30 0.10 0.20 0.50 1", " Error in file s.hyd, line 8:\n the layer number is 3, in the place of layer 2:\n"
                                  " the layer lines run from the top, one line a layer\n"},
      {"1 0.30 0.10 0.20 0.50 1", " Error in file s.hyd, line 8:\n the layer number is 1, in the place of layer 2:"},
      {"2 0.30 0.10 0.20 1 1", ""},
      {"2 0.30 0.001 0.20 0.50 1.0", ""},
      {"2,0.30,0.10,0.20,0.50,1,,", ""},  // empty cells after the values
  };
  layers[0].thickness = 0.1;
  layers[1].thickness = 0.3;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.layer2);
    stopsWithOrReads(std::string("a\nb\nc\n2 9 9 3 0.25 9\nd\ne\n1 0.3 0.1 0.2 0.5 0\n") + k.layer2 + "\n", layers,
                     k.message);
  }
}

// The six parameters of line 4 through their entries: a value in another
// unit stops at the line, as written; the three values not used take any
// number.
TEST_F(HydroFile, ParametersHoldTheirBounds) {
  const struct {
    const char* params;
    const char* message;  ///< empty: read
  } cases[] = {
      {"2 9 9 3 -0.3 9", " Error in file s.hyd, line 4:\n the snow melt factor is -0.3:\n a snow melt factor lies from 0"
                         " to 2 cm per degree and day\n"},
      {"2 9 9 3 3.0 9", " Error in file s.hyd, line 4:\n the snow melt factor is 3.0:\n a snow melt factor lies from 0"
                        " to 2 cm per degree and day (mm? 3 mm is 0.3 cm)\n"},
      {"2 9 9 400 0.3 9", " Error in file s.hyd, line 4:\n the temperature lag depth is 400:\n a temperature lag depth"
                          " lies from 0 to 100 m (cm? 400 cm is 4 m)\n"},
      {"-2 9 9 3 0.3 9", " Error in file s.hyd, line 4:\n the root decay coefficient is -2:\n"},
      {"150 9 9 3 0.3 9", " Error in file s.hyd, line 4:\n the root decay coefficient is 150:\n"},
      {"2,,9,3,0.3,9", " Error in file s.hyd, line 4:\n 2,,9: an empty value between two commas\n"},
      {"100 -999 1e30 100 2 -999", ""},
      {"0 0 0 3 0 0", ""},
  };
  layers[0].thickness = 0.1;
  layers[1].thickness = 0.3;
  for (const auto& k : cases) {
    SCOPED_TRACE(k.params);
    stopsWithOrReads(std::string("a\nb\nc\n") + k.params + "\nd\ne\n1 0.3 0.1 0.2 0.5 0.5\n2 0.3 0.1 0.2 0.5 0.5\n",
                     layers, k.message);
  }
}

// The root distribution gives each layer its share of the new roots, which
// the allocation builds as they stand: the shares add up to 1, within the
// rounding of two-digit shares, 0.005 a layer. Cumulative shares, or shares
// that leave roots out, stop with every share as written.
TEST_F(HydroFile, RootSharesAddUpToOneWithinTheirRounding) {
  const struct {
    std::vector<const char*> shares;
    const char* message;  ///< empty: read
  } cases[] = {
      {{"0.40", "0.70", "0.88", "1.00"},
       " Error in file s.hyd, lines 7 to 10:\n the root distribution 0.40 + 0.70 + 0.88 + 1.00 adds up to 2.98:\n"
       " the root shares add up to 1: 0.98 to 1.02 for 4 layers (cumulative shares?)\n"},
      {{"0.45", "0.30", "0.17", "0.05"},
       " Error in file s.hyd, lines 7 to 10:\n the root distribution 0.45 + 0.30 + 0.17 + 0.05 adds up to 0.97:\n"
       " the root shares add up to 1: 0.98 to 1.02 for 4 layers\n"},
      {{"0.45", "0.30", "0.17", "0.06"}, ""},  // 0.98
      {{"0.46", "0.31", "0.17", "0.08"}, ""},  // 1.02
      {{"1", "0", "0", "0"}, ""},
      {{"0.50", "0.48"}, " Error in file s.hyd, lines 7 to 8:\n the root distribution 0.50 + 0.48 adds up to 0.98:"},
      {{"0.50", "0.49"}, ""},  // 0.99 for two layers
  };
  for (const auto& k : cases) {
    std::string text = "a\nb\nc\n2 9 9 30 0.25 9\nd\ne\n", trace;
    for (std::size_t l = 0; l < k.shares.size(); ++l) {
      text += std::to_string(l + 1) + " 0.3 0.1 0.2 0.5 " + k.shares[l] + "\n";
      trace += std::string(k.shares[l]) + " ";
    }
    SCOPED_TRACE(trace);
    std::vector<SoilLayer> these(k.shares.size());
    for (SoilLayer& L : these) L.thickness = 0.2;
    stopsWithOrReads(text, these, k.message);
  }
}

// A steep root decay over deep layers leaves no root weight that a double
// holds: the root fractions would be 0 / 0.
TEST_F(HydroFile, NoRootWeightInAnyLayerStops) {
  writeFile("s.hyd", "a\nb\nc\n100 0 0 60 0.3 0\nd\ne\n1 0.3 0.1 0.2 0.5 0.5\n2 0.3 0.1 0.2 0.5 0.5\n");
  layers[0].thickness = 16.0;
  layers[1].thickness = 20.0;
  bool err = true;
  EXPECT_EQ(testsupport::status([&] { HYDROLOGY::INITHYDRO(c.rt, st, veg, layers, f, 2, err); }), FIO::EXIT_FATAL);
  EXPECT_NE(c.text().find(" Error in file s.hyd, line 4:\n the root decay coefficient is 100:\n with it"),
            std::string::npos)
      << c.text();
}

TEST_F(HydroFile, DemoSiteFileGivesItsLayersTheirLags) {
  const std::string demo = std::string(QUILDER_SOURCE_DIR) + "/examples/demo/data/sites/Skogaby/Skogaby.hyd";
  layers.assign(4, SoilLayer{});
  const double thickness[4] = {0.1, 0.2, 0.2, 0.3};
  for (int l = 0; l < 4; ++l) layers[l].thickness = thickness[l];
  FileSpec d{demo, -1};
  bool err = true;
  HYDROLOGY::INITHYDRO(c.rt, st, veg, layers, d, 4, err);
  const double lags[4] = {5, 19, 41, 71};  // the lags of the demo's initial soil state
  double fractions = 0.0;
  for (int l = 0; l < 4; ++l) {
    EXPECT_EQ(layers[l].tempLagDays, lags[l]) << l + 1;
    EXPECT_GT(layers[l].fieldCapWater, layers[l].wiltWater);
    fractions += layers[l].rootFraction;
  }
  EXPECT_DOUBLE_EQ(fractions, 1.0);
}

TEST_F(HydroFile, ShortFileEndsTheRun) {
  EXPECT_NE(init("a\nb\nc\n2 9 9 3 0.25 9\nd\ne\n1 0.3 0.1 0.2 0.5 1\n"), 0);
}

TEST(DistribPrec, EvenDaysThroughSinglePrecision) {
  std::vector<double> daily(3, 7.0);
  HYDROLOGY::DISTRIBPREC(0.1, 30, 30 / 365.0, daily);
  ASSERT_EQ(daily.size(), 30u);
  for (double d : daily) EXPECT_EQ(d, 0.0033333334140479565);
  HYDROLOGY::DISTRIBPREC(0.1, 0, 0.0, daily);
  EXPECT_TRUE(daily.empty());
}

/// The day's precipitation of a step of n days (m): the step total in
/// single precision, then each day's share in single precision again.
double perDay(double precipitation, int n) {
  const float total = static_cast<float>(precipitation / n * n);
  return static_cast<double>(static_cast<float>(static_cast<double>(total) / n));
}

/// A two-layer column ready for one step: layer limits as amounts (m).
struct Column {
  ScriptedConsole c{"\n\n\n"};
  HYDROLOGY::State st;
  GrowthState g;
  VegParams veg;
  ClimateSeries clim;
  std::vector<SoilLayer> layers = std::vector<SoilLayer>(2);
  InputConcentrations in;
  int nDays = 30;
  Column(double precipitation, double meanTemp) {
    for (SoilLayer& l : layers) {
      l.thickness = 0.2;
      l.wiltWater = 0.02;
      l.uptakeLimitWater = 0.04;
      l.fieldCapWater = 0.06;
      l.maxWater = 0.10;
      l.moisture = 0.3;  // 0.06 m: at field capacity
      l.rootFraction = 0.5;
    }
    veg.InterceptFrac = 0.2;
    g.MeanTemp = meanTemp;
    ClimateRecord r;
    r.precipitation = precipitation;
    r.precipWeight = 1.0;
    r.wetDeposition = {36.5, 73.0, 36.5, 18.25, 7.3, 3.65, 3.65, 73.0};  // meq/m2/yr
    clim.ClimData = {r};
  }
  double dt() const { return nDays / 365.0; }
  void step() { HYDROLOGY::HYDRO(c.rt, st, g, veg, clim, 2, layers, 1, dt(), nDays, in); }
  double water() const { return layers[0].moisture * 0.2 + layers[1].moisture * 0.2; }
};

TEST(Hydro, RainPassesThroughLayersAtFieldCapacity) {
  Column k(0.1, 10.0);
  k.step();
  const double daily = perDay(0.1, 30), tf = 0.8 * daily;
  EXPECT_EQ(daily, 0.0033333334140479565);
  EXPECT_DOUBLE_EQ(k.layers[0].layerInflow, 30 * tf / k.dt());
  EXPECT_DOUBLE_EQ(k.layers[1].layerOutflow, 30 * tf / k.dt());
  EXPECT_DOUBLE_EQ(k.layers[0].moisture, 0.3);
  EXPECT_NEAR(k.layers[0].moistureChange, 0.0, 1e-13);
  EXPECT_EQ(k.layers[0].moistureStart, 0.3);
  EXPECT_DOUBLE_EQ(k.layers[0].relWater, 0.6);
  EXPECT_DOUBLE_EQ(k.layers[1].outflowYr, 30 * tf);
  EXPECT_DOUBLE_EQ(k.layers[0].meanMoistureYr, 0.3 / 12);
  EXPECT_EQ(k.g.ActEvp, 0.0);  // no potential transpiration given
  // Ions reach the soil with the water: meq/m2 per m of water is ueq/l.
  EXPECT_DOUBLE_EQ(k.in.water, 30 * tf);
  EXPECT_DOUBLE_EQ(k.in.so4, 36.5 / 365 * 30 / (30 * tf));
  EXPECT_DOUBLE_EQ(k.in.na, 73.0 / 365 * 30 / (30 * tf));
  EXPECT_EQ(k.st.SnowPack, 0.0);
  EXPECT_EQ(k.c.text(), "");
}

TEST(Hydro, DryLayersKeepInflowAndStayAtTheWiltingPoint) {
  Column k(0.03, 10.0);
  k.layers[0].moisture = 0.1;  // 0.02 m: at the wilting point
  k.layers[1].moisture = 0.45;  // 0.09 m: above field capacity
  k.g.HydroPotEvp = 0.004;      // m per day
  k.step();
  const double tf = 0.8 * perDay(0.03, 30);
  // Layer 1 passes nothing at first, and loses nothing below its wilting point.
  EXPECT_GT(k.layers[0].moisture, 0.1);
  EXPECT_LT(k.layers[0].layerOutflow * k.dt(), 30 * tf);
  EXPECT_GE(k.layers[0].moisture * 0.2, k.layers[0].wiltWater - 1e-15);
  EXPECT_GE(k.layers[1].moisture * 0.2, k.layers[1].wiltWater - 1e-15);
  EXPECT_DOUBLE_EQ(k.g.ActEvp, k.layers[0].evapotranspirationFlow + k.layers[1].evapotranspirationFlow);
  // The first day's transpiration of the wilted layer is zero.
  EXPECT_LT(k.layers[0].evapotranspirationFlow, 30 * 0.004 * 0.5);
}

TEST(Hydro, ExcessAboveTheLargestContentDrainsAtOnce) {
  Column k(0.0, 10.0);
  k.layers[0].moisture = 0.8;  // 0.16 m, 0.06 m above the largest amount
  k.step();
  EXPECT_DOUBLE_EQ(k.layers[0].moisture, 0.5);
  EXPECT_DOUBLE_EQ(k.layers[0].layerOutflow * k.dt(), 0.06);
  EXPECT_DOUBLE_EQ(k.layers[0].moistureChange, (0.5 - 0.8) / k.dt());
  EXPECT_EQ(k.in.water, 0.0);  // no water entered: no concentrations
  EXPECT_EQ(k.in.so4, 0.0);
  EXPECT_TRUE(std::isfinite(k.in.cl));
}

TEST(Hydro, ColdStepBuildsSnowThatStillMelts) {
  Column k(0.06, -6.0);
  k.st.SnowMeltFactor = 0.1;  // 1 mm per day at the least
  k.step();
  const double tf = 0.8 * perDay(0.06, 30), melt = 0.001;
  // All throughfall goes into the pack; the pack melts 1 mm a day.
  EXPECT_NEAR(k.st.SnowPack, 30 * (tf - melt), 1e-12);
  EXPECT_NEAR(k.in.water, 30 * melt, 1e-12);
  EXPECT_NEAR(k.layers[0].layerInflow * k.dt(), 30 * melt, 1e-12);
  // The snow keeps all the deposition; the melt carries it at the pack's concentration.
  const double dep = 36.5 / 365;  // SO4 per day, meq/m2
  EXPECT_NEAR(k.st.SnowSolutes[DepSO4] + k.in.so4 * k.in.water, 30 * dep, 1e-12);
  EXPECT_NEAR(k.st.SnowSoluteConc[DepSO4], k.st.SnowSolutes[DepSO4] / k.st.SnowPack, 1e-9);
  // Whole daily deposition on the snow days: N = NO3 + NH4, Mg, Ca, K.
  EXPECT_NEAR(k.st.SnowDayNutDepYr[ANNUALSUMS::iN], 30 * (36.5 + 18.25) / 365, 1e-12);
  EXPECT_NEAR(k.st.SnowDayNutDepYr[ANNUALSUMS::iMg], 30 * 3.65 / 365, 1e-12);
  EXPECT_NEAR(k.st.SnowDayNutDepYr[ANNUALSUMS::iCa], 30 * 7.3 / 365, 1e-12);
}

TEST(Hydro, MeltNeverTakesMoreThanLies) {
  Column k(0.0, 8.0);
  k.st.SnowMeltFactor = 0.3;  // 24 mm per day at 8 degrees
  k.st.SnowPack = 0.01;
  k.st.SnowSolutes[DepCl] = 2.0;  // meq/m2
  k.st.SnowSoluteConc[DepCl] = 200.0;
  k.step();
  EXPECT_EQ(k.st.SnowPack, 0.0);
  EXPECT_DOUBLE_EQ(k.in.water, 0.01);
  EXPECT_NEAR(k.in.cl, 200.0 + 73.0 / 365 * 30 / 0.01, 1e-9);
  EXPECT_NEAR(k.st.SnowSolutes[DepCl], 0.0, 1e-15);
}

TEST(Hydro, SnowShareAndWeightedDeposition) {
  struct Case {
    double T, share;
  } cases[] = {{2.0, 0.0}, {-1.5, 0.5}, {-5.0, 1.0}};
  for (const Case& s : cases) {
    Column k(0.03, s.T);
    k.st.SnowMeltFactor = 0.0;  // nothing melts
    k.clim.ClimData[0].precipWeight = 2.0;
    k.step();
    const double tf = 30 * 0.8 * perDay(0.03, 30);
    EXPECT_NEAR(k.st.SnowPack, tf * s.share, 1e-12) << s.T;
    EXPECT_NEAR(k.in.water, tf * (1 - s.share), 1e-12) << s.T;
    const double dep = 2.0 * 30 * 73.0 / 365;  // Na of the step, doubled by the weight
    const double toSoil = s.share == 0.0 ? dep : (1 - s.share) * dep;
    if (k.in.water > 0) {
      EXPECT_NEAR(k.in.na * k.in.water, toSoil, 1e-9) << s.T;
    }
    EXPECT_NEAR(k.st.SnowSolutes[DepNa], dep - toSoil, 1e-9) << s.T;
  }
}

TEST(Hydro, WaterIsConservedOverAStep) {
  Column k(0.12, 0.5);
  k.st.SnowMeltFactor = 0.2;
  k.layers[0].moisture = 0.15;
  k.g.HydroPotEvp = 0.002;
  const double before = k.water();
  k.step();
  const double tf = 30 * 0.8 * perDay(0.12, 30);
  const double out = k.layers[1].layerOutflow * k.dt() + k.g.ActEvp;
  EXPECT_NEAR(before + tf, k.water() + out + k.st.SnowPack, 1e-12);
}

TEST(Hydro, NegativeBalanceWarnsAndWaits) {
  Column k(0.0, 10.0);
  k.layers[0].wiltWater = -0.5;
  k.layers[0].uptakeLimitWater = -0.4;
  k.layers[0].fieldCapWater = 0.3;
  k.layers[0].moisture = -0.2;
  k.step();
  EXPECT_NE(k.c.text().find("moist bal neg\n"), std::string::npos);
}

/// Layers with drainage and concentrations (mol/l, doc mg/l).
std::vector<SoilLayer> drainingLayers(double bottomOut) {
  std::vector<SoilLayer> layers(2);
  layers[0].layerOutflow = 0.5;
  layers[1].layerInflow = 0.5;
  layers[1].layerOutflow = bottomOut;
  for (int i = 0; i < 2; ++i) {
    SoilLayer& l = layers[i];
    l.SO4 = 1e-4 * (i + 1);
    l.Cl = 2e-4 * (i + 1);
    l.NO3 = 3e-5 * (i + 1);
    l.Bc = 4e-5 * (i + 1);
    l.Na = 5e-5 * (i + 1);
    l.Mg = 1e-5 * (i + 1);
    l.Ca = 2e-5 * (i + 1);
    l.K = 6e-6 * (i + 1);
    l.NH4 = 1e-3;
    l.doc = 10.0 * (i + 1);
  }
  return layers;
}

TEST(Stream, BottomLayerDrainageAndConcentrations) {
  StreamWater s;
  s.pCO2 = 0.004;
  s.alSolubility = 1e8;
  const auto layers = drainingLayers(0.4);
  HYDROLOGY::State st;
  HYDROLOGY::CALCSTREAM(st, 2, s, layers);
  EXPECT_DOUBLE_EQ(s.flow, 0.4);
  EXPECT_DOUBLE_EQ(s.so4, 2e-4);
  EXPECT_DOUBLE_EQ(s.cl, 4e-4);
  EXPECT_DOUBLE_EQ(s.no3, 6e-5);
  EXPECT_DOUBLE_EQ(s.bc, 8e-5);
  EXPECT_DOUBLE_EQ(s.na, 1e-4);
  EXPECT_DOUBLE_EQ(s.mg, 2e-5);
  EXPECT_DOUBLE_EQ(s.ca, 4e-5);
  EXPECT_DOUBLE_EQ(s.k, 1.2e-5);
  EXPECT_DOUBLE_EQ(s.doc, 20.0);
  EXPECT_EQ(s.pCO2, 0.004);
  EXPECT_EQ(s.alSolubility, 1e8);
  // The same layer state gives the same stream, whatever came before.
  StreamWater again = s;
  HYDROLOGY::CALCSTREAM(st, 2, again, layers);
  EXPECT_EQ(again, s);
}

TEST(Stream, NoDrainageGivesAnEmptyStreamAndNoLeaching) {
  StreamWater s;
  s.doc = 5.0;
  HYDROLOGY::State st;
  HYDROLOGY::CALCSTREAM(st, 2, s, drainingLayers(0.0));
  EXPECT_EQ(s.flow, 0.0);
  EXPECT_EQ(s.doc, 0.0);
  EXPECT_EQ(s.so4, 0.0);
  const NutrientTable nut{{"N", 14.0, 1.0}, {"Mg", 24.3, 2.0}, {"Ca", 40.1, 2.0}, {"K", 39.1, 1.0}};
  st.LeachN = st.LeachDOC = 9.0;
  HYDROLOGY::LEACHING(st, s, 0.08, nut);
  for (double v : {st.LeachN, st.LeachMg, st.LeachCa, st.LeachK, st.LeachBC, st.LeachDOC}) EXPECT_EQ(v, 0.0);
}

TEST(Leaching, AmountsOfTheStepAndYearlySums) {
  StreamWater s;
  s.flow = 0.4;
  s.no3 = 6e-5;
  s.mg = 2e-5;
  s.ca = 4e-5;
  s.k = 1.2e-5;
  s.bc = 8e-5;
  s.doc = 20.0;
  const NutrientTable nut{{"N", 14.0, 1.0}, {"Mg", 24.3, 2.0}, {"Ca", 40.1, 2.0}, {"K", 39.1, 1.0}};
  HYDROLOGY::State st;
  st.LeachNYr = 1.0;
  const double dt = 31 / 365.0;
  HYDROLOGY::LEACHING(st, s, dt, nut);
  EXPECT_EQ(st.LeachN, 6e-5 * 0.4 * dt * 1000 * 14.0);  // nitrate only, no charge
  EXPECT_EQ(st.LeachMg, 2e-5 * 0.4 * dt * 1000 * 24.3 / 2.0);
  EXPECT_EQ(st.LeachCa, 4e-5 * 0.4 * dt * 1000 * 40.1 / 2.0);
  EXPECT_EQ(st.LeachK, 1.2e-5 * 0.4 * dt * 1000 * 39.1 / 1.0);
  EXPECT_EQ(st.LeachBC, 8e-5 * 0.4 * dt);
  EXPECT_EQ(st.LeachDOC, 20.0 * 0.4 * dt);
  HYDROLOGY::LEACHING(st, s, dt, nut);  // step values are set anew, the yearly ones add
  EXPECT_EQ(st.LeachN, 6e-5 * 0.4 * dt * 1000 * 14.0);
  EXPECT_DOUBLE_EQ(st.LeachNYr, 1.0 + 2 * st.LeachN);
  EXPECT_DOUBLE_EQ(st.LeachDOCYr, 2 * st.LeachDOC);
  EXPECT_DOUBLE_EQ(st.LeachKYr, 2 * st.LeachK);
}

}  // namespace
