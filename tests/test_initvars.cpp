// The initial exchange state of the layers: the Gapon selectivity of the
// lumped base cations and the exchange constants of separate cations.
#include <algorithm>

#include "INITVARS.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;

namespace {

TEST(InitialExchangeState, GaponSelectivityAndLumpedFractions) {
  ScriptedConsole c;
  WQ::WaterChemistryState wc;
  WQ::INITWATERCHEMISTRY(wc, 8.0);
  GeneralData g;
  g.nLayers = 2;
  g.lumpBaseCations = true;
  SiteRecord site;
  site.layers.assign(2, SoilLayer{});
  site.layers[0].EBc = 0.5;
  site.layers[0].H = 1e-4;
  site.layers[0].Bc = 1e-4;
  site.layers[0].ECa = 0.2;
  site.layers[1].EBc = 1.0;  // no coefficient follows: the layer keeps its own
  site.layers[1].Bc = 5e-5;
  site.layers[1].bcSelectivity = 7.0;
  INITVARS(c.rt, wc, g, site);
  EXPECT_NEAR(site.layers[0].bcSelectivity, 1e-4, 1e-18);
  EXPECT_EQ(site.layers[0].ECa, 0.0);
  EXPECT_EQ(site.layers[1].bcSelectivity, 7.0);
  EXPECT_NE(c.text().find("No selectivity coefficient follows for layer           2"), std::string::npos) << c.text();
}

TEST(InitialExchangeState, SeparateCationsExchangeConstants) {
  ScriptedConsole c;
  WQ::WaterChemistryState wc;
  WQ::INITWATERCHEMISTRY(wc, 8.0);
  GeneralData g;
  g.nLayers = 1;
  g.lumpBaseCations = false;
  SiteRecord site;
  site.layers.assign(1, SoilLayer{});
  SoilLayer& l = site.layers[0];
  l.EBc = 0.6;
  l.H = 1e-4;
  l.Bc = 1e-4;
  l.ECa = 0.3;
  l.EMg = 0.2;
  l.EK = 0.1;
  l.K = 2e-5;
  l.pCO2 = 0.005;
  l.doc = 10.0;
  l.alSolubility = 1e8;
  INITVARS(c.rt, wc, g, site);
  EXPECT_EQ(l.kH_Al, 1.0);
  EXPECT_DOUBLE_EQ(l.EH, 0.4 / (1e4 + 1));
  EXPECT_DOUBLE_EQ(l.EAl, l.EH * 1e4);
  EXPECT_DOUBLE_EQ(l.kH_Ca, 1e-4 * 0.3 / l.EH);
  EXPECT_DOUBLE_EQ(l.kH_K, (1e-4 / 2e-5) * 0.1 / l.EH);
  EXPECT_GT(l.altot, 0.0);
  // Twelve labelled lines, one value per layer.
  const std::string out = c.text();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 12);
  EXPECT_EQ(out.rfind(" kH_Ca", 0), 0u);
  EXPECT_NE(out.find("\n Al3+"), std::string::npos);
}

}  // namespace
