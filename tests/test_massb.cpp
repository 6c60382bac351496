// The trees' mass-balance check: silent when the totals follow the year's
// uptake and litter, a line per nutrient that does not.
#include "MASSB.h"
#include "SINGLE.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;

namespace {

TEST(MassBalance, UptakeAndLitterAccountForTheChange) {
  ScriptedConsole c;
  GrowthState g;
  g.UptakeYr.assign(4, 0.0);
  g.FolLitYr.assign(5, 0.0);
  g.WoodLitYr.assign(5, 0.0);
  g.RootLitYr.assign(5, 0.0);
  BiomassData veg;
  veg.foliage = {1000.0, {10, 1, 5, 4}};
  NutrientTable nuts = {{"N", 14.0, 1.0}, {"Mg", 24.3, 2.0}, {"Ca", 40.1, 2.0}, {"K", 39.1, 1.0}};
  MASSB::State st;
  bool first = true;
  MASSB::MBCHECK(c.rt, st, first, false, g, veg, nuts);
  EXPECT_FALSE(first);
  // 2 g N taken up, 1 g N shed with 100 g of needles; 45 g C photosynthesised.
  g.UptakeYr[0] = 2.0;
  g.FolLitYr[0] = 1.0;
  g.FolLitYr[4] = 100.0;
  g.NetPhotoYr = (100.0 + 0.0) * sp(0.45f);
  veg.foliage.nuts[0] = 11.0;
  MASSB::MBCHECK(c.rt, st, first, false, g, veg, nuts);
  EXPECT_EQ(c.text(), "");
  veg.foliage.nuts[1] = 1.5;  // half a gram of Mg from nowhere
  MASSB::MBCHECK(c.rt, st, first, false, g, veg, nuts);
  EXPECT_NE(c.text().find(" MBtree error in Mg"), std::string::npos) << c.text();
  const std::string before = c.text();
  MASSB::MBCHECK(c.rt, st, first, true, g, veg, nuts);
  EXPECT_EQ(c.text(), before);
}

}  // namespace
