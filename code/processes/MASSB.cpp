/*
 * Checks the tree mass balance. The first call records the nutrient totals and dry mass of
 * foliage, wood, roots and stores, and zeroes the yearly photosynthesis, uptake and litter sums.
 * Each later call not made quiet compares the change since then, plus the year's litter, against
 * net photosynthesis for carbon and uptake for each nutrient. Any difference above 0.0001 is
 * written out.
 */
#include "MASSB.h"

#include <cmath>

#include "SINGLE.h"

namespace MASSB {

namespace {

constexpr double CarbonShare = sp(0.45f);  ///< carbon per dry mass of the check, g C/g

double nutrientTotal(const GrowthState& g, const BiomassData& veg, std::size_t k) {
  double sum = veg.foliage.nuts[k] + veg.wood.nuts[k] + g.PlantNut[k] + g.BudNut[k];
  for (const BiomassPool& r : veg.root) sum += r.nuts[k];
  return sum;
}

double dryMassTotal(const GrowthState& g, const BiomassData& veg) {
  double sum = veg.foliage.dw + veg.wood.dw;
  for (const BiomassPool& r : veg.root) sum += r.dw;
  // The carbon reserves are divided by the carbon share to count as dry mass, so multiplying by it
  // in the check turns them back into carbon.
  return sum + (g.PlantC + g.BudC + g.RootC + g.WoodC) / CarbonShare;
}

double yearLitter(const GrowthState& g, std::size_t k) {
  double sum = 0.0;
  // A litter vector too short for nutrient k adds 0 for it.
  for (const std::vector<double>* lit : {&g.FolLitYr, &g.WoodLitYr, &g.RootLitYr})
    if (k < lit->size()) sum += (*lit)[k];
  return sum;
}

}  // namespace

void MBCHECK(FIO::Runtime& rt, State& st, bool& firstCall, bool quiet, GrowthState& g, const BiomassData& veg,
             const NutrientTable& nutrients) {
  if (firstCall) {
    firstCall = false;
    for (std::size_t k = 0; k < ANNUALSUMS::nNuts; ++k) st.NutStart[k] = nutrientTotal(g, veg, k);
    st.DryMassStart = dryMassTotal(g, veg);
    // These sums restart together with the recorded totals, so later checks measure from the same
    // moment.
    g.NetPhotoYr = 0.0;
    for (std::vector<double>* v : {&g.UptakeYr, &g.FolLitYr, &g.WoodLitYr, &g.RootLitYr})
      std::fill(v->begin(), v->end(), 0.0);
    return;
  }
  if (quiet) return;
  const double limit = sp(0.0001f);
  const double litterMass = yearLitter(g, ANNUALSUMS::LitterMass);
  // Example: dry mass up 10 g/m2 with 2 g/m2 of litter gives 12 x 0.45 = 5.4 g C, which NetPhotoYr
  // of 5.4 balances to 0.
  const double carbon = (dryMassTotal(g, veg) - st.DryMassStart + litterMass) * CarbonShare - g.NetPhotoYr;
  if (std::abs(carbon) > limit) FIO::say(rt, {"MB C error ", carbon});
  for (std::size_t k = 0; k < ANNUALSUMS::nNuts; ++k) {
    const double uptake = k < g.UptakeYr.size() ? g.UptakeYr[k] : 0.0;
    // A missing uptake entry counts 0.
    const double diff = nutrientTotal(g, veg, k) - st.NutStart[k] + yearLitter(g, k) - uptake;
    if (std::abs(diff) > limit)
      FIO::say(rt, {"MBtree error in ", k < nutrients.size() ? nutrients[k].name : std::string("?"), diff});
  }
}

}  // namespace MASSB
