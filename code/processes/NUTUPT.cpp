#include "NUTUPT.h"

#include <algorithm>
#include <array>
#include <new>
#include <string_view>

#include "SINGLE.h"
#include "STOP.h"

namespace NUTUPT {

namespace {

using ANNUALSUMS::iCa;
using ANNUALSUMS::iK;
using ANNUALSUMS::iMg;
using ANNUALSUMS::iN;
using ANNUALSUMS::nNuts;

constexpr std::array<std::size_t, 3> BaseCations{iMg, iCa, iK};  ///< the base cations of the nutrient vectors
constexpr double TooMuchMargin = sp(0.00001f);                    ///< store excess above its limit that is reported, g/m2
constexpr double MolPerKmol = 1000.0;                             ///< mol per kmol

/// Layers the uptake works on: those of the run that have a layer record and
/// a root pool.
std::size_t layerCount(const GeneralData& general, const std::vector<SoilLayer>& layers, const BiomassData& veg) {
  const std::size_t n = general.nLayers > 0 ? static_cast<std::size_t>(general.nLayers) : 0;
  return std::min({n, layers.size(), veg.root.size()});
}

/// Room left in the store of nutrient i, kmol/m2; negative when the store is
/// above its limit; 0 for a nutrient without a molar mass.
double deficit(const GrowthState& g, const NutrientTable& nutTable, std::size_t i) {
  const double M = nutTable[i].molarMass;
  if (M == 0.0) return 0.0;
  return (g.NutMaxStore[i] - g.PlantNut[i]) / M / MolPerKmol;
}

/// Potential reduced by the ratio r of the cation concentration c to the
/// total inorganic aluminium: pot x r / (r + kBcAl). Unchanged without
/// aluminium; 0 when r + kBcAl is 0 (no cation in the solution).
double aluminiumLimited(double pot, double c, double altot, double kBcAl) {
  if (!(altot > 0.0)) return pot;
  const double r = c / altot;
  if (r + kBcAl == 0.0) return 0.0;
  return pot * r / (r + kBcAl);
}

/// The step has no uptake: no time passes or no nutrient table is there.
void noUptake(State& st, const GeneralData& general, std::vector<SoilLayer>& layers) {
  for (SoilLayer& L : layers) {
    L.PotNUpt = 0.0;
    if (general.lumpBaseCations)
      L.PotBcUpt = 0.0;
    else
      L.PotMgUpt = L.PotCaUpt = L.PotKUpt = 0.0;
  }
  std::fill(st.BcUptakeShares.begin(), st.BcUptakeShares.end(), 0.0);
}

/// Lumped base cations: N and one base-cation demand, after the start of
/// foliage flushing only.
void lumpedPotentials(FIO::Runtime& rt, State& st, const BiomassData& veg, const GrowthState& g,
                      const VegParams& vegPar, const NutrientTable& nutTable, std::vector<SoilLayer>& layers,
                      std::size_t n, double dt) {
  const bool haveShares = MAKESHARES(rt, st.BcUptakeShares);
  for (SoilLayer& L : layers) L.PotNUpt = L.PotBcUpt = 0.0;
  const double s = vegPar.FolStartGDD < g.DegreeDaySum ? 1.0 : 0.0;  // uptake waits for the flush
  double R = 0.0;
  for (std::size_t l = 0; l < n; ++l) R += veg.root[l].dw;
  std::array<double, nNuts> d{};
  for (std::size_t i = 0; i < nNuts; ++i) d[i] = deficit(g, nutTable, i);

  double T = 0.0;  // demand of the stand, keq/m2
  for (std::size_t l = 0; l < n; ++l) {
    SoilLayer& L = layers[l];
    const double root = veg.root[l].dw;
    if (R != 0.0) L.PotNUpt = d[iN] * root / R / dt * s;
    if (g.Fineroots != 0.0)
      for (std::size_t i : BaseCations) L.PotBcUpt += d[i] * root / g.Fineroots * nutTable[i].charge;
    T += L.PotBcUpt;
  }
  if (haveShares) {
    std::fill(st.BcUptakeShares.begin(), st.BcUptakeShares.end(), 0.0);
    if (T > 0.0)
      for (std::size_t i : BaseCations) st.BcUptakeShares[i] = d[i] * nutTable[i].charge / T;
  }
  for (std::size_t l = 0; l < n; ++l) {
    SoilLayer& L = layers[l];
    L.PotBcUpt = aluminiumLimited(L.PotBcUpt / dt, L.Bc, L.altot, vegPar.kBcAl);
    // Without the share table the uptake could not be split into Mg, Ca, K.
    L.PotBcUpt = haveShares ? std::max(L.PotBcUpt, 0.0) * s : 0.0;
  }
}

/// Separate base cations: N, Mg, Ca and K each by the layer's root share.
void separatePotentials(const BiomassData& veg, const GrowthState& g, const VegParams& vegPar,
                        const NutrientTable& nutTable, std::vector<SoilLayer>& layers, std::size_t n, double dt) {
  for (SoilLayer& L : layers) L.PotNUpt = L.PotMgUpt = L.PotCaUpt = L.PotKUpt = 0.0;
  double R = 0.0;
  for (std::size_t l = 0; l < n; ++l) R += veg.root[l].dw;
  if (R == 0.0) return;
  std::array<double, nNuts> d{};
  for (std::size_t i = 0; i < nNuts; ++i) d[i] = deficit(g, nutTable, i);
  // Base-cation potential in keq: kmol x charge, as the chemistry limits it.
  const auto cation = [&](std::size_t i, double share, double c, double altot) {
    return aluminiumLimited(std::max(d[i] * share / dt * nutTable[i].charge, 0.0), c, altot, vegPar.kBcAl);
  };
  for (std::size_t l = 0; l < n; ++l) {
    SoilLayer& L = layers[l];
    const double share = veg.root[l].dw / R;
    L.PotNUpt = d[iN] * share / dt;
    L.PotMgUpt = cation(iMg, share, L.Mg, L.altot);
    L.PotCaUpt = cation(iCa, share, L.Ca, L.altot);
    L.PotKUpt = cation(iK, share, L.K, L.altot);
  }
}

/// Add amount X (g/m2) of nutrient i taken up from layer l to the store and
/// the yearly sums (the sums once the new year has made them).
void takeUp(GrowthState& g, std::size_t l, std::size_t i, double X) {
  g.PlantNut[i] += X;
  if (l < g.UptakeLayerYr.size()) g.UptakeLayerYr[l][i] += X;
  if (i < g.UptakeYr.size()) g.UptakeYr[i] += X;
}

/// Grams of nutrient i in `keq` keq/m2 (x M / z x 1000); 0 for a nutrient
/// without a charge.
double gramsOfKeq(double keq, const NutrientTable& nutTable, std::size_t i) {
  const double z = nutTable[i].charge;
  return z != 0.0 ? keq * nutTable[i].molarMass / z * MolPerKmol : 0.0;
}

std::string_view trimmed(std::string_view s) {
  const std::size_t end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}

void lumpedActual(FIO::Runtime& rt, const State& st, const SoilLayer& L, std::size_t l, GrowthState& g,
                  const NutrientTable& nutTable, double dt) {
  takeUp(g, l, iN, gramsOfKeq(dt * (L.Uno3 + L.Unh4), nutTable, iN));
  for (std::size_t i : BaseCations) {
    const double share = i < st.BcUptakeShares.size() ? st.BcUptakeShares[i] : 0.0;
    takeUp(g, l, i, gramsOfKeq(dt * L.UBc * share, nutTable, i));
    if (g.PlantNut[i] - g.NutMaxStore[i] > TooMuchMargin)
      FIO::say(rt, {"Too much ", trimmed(nutTable[i].name), " in plant", g.PlantNut[i]});
  }
}

/// Separate base cations; N in kmol x M (its potential is in kmol).
void separateActual(const SoilLayer& L, std::size_t l, GrowthState& g, const NutrientTable& nutTable, double dt) {
  takeUp(g, l, iN, dt * (L.Uno3 + L.Unh4) * nutTable[iN].molarMass * MolPerKmol);
  takeUp(g, l, iMg, gramsOfKeq(dt * L.UMg, nutTable, iMg));
  takeUp(g, l, iCa, gramsOfKeq(dt * L.UCa, nutTable, iCa));
  takeUp(g, l, iK, gramsOfKeq(dt * L.UK, nutTable, iK));
}

}  // namespace

bool MAKESHARES(FIO::Runtime& rt, std::vector<double>& shares, std::size_t n) {
  if (!shares.empty()) return true;
  try {
    shares.assign(n, 0.0);
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {"Cannot allocate memory in subroutine PotUptake"});
    FIO::pause(rt);
  }
  return !shares.empty();
}

void POTUPTAKE(FIO::Runtime& rt, State& st, const GeneralData& general, const BiomassData& veg,
               const GrowthState& growth, const VegParams& vegPar, const NutrientTable& nutTable,
               std::vector<SoilLayer>& layers, double dt) {
  if (!(dt > 0.0) || nutTable.size() < nNuts) {
    noUptake(st, general, layers);
    return;
  }
  const std::size_t n = layerCount(general, layers, veg);
  if (general.lumpBaseCations)
    lumpedPotentials(rt, st, veg, growth, vegPar, nutTable, layers, n, dt);
  else
    separatePotentials(veg, growth, vegPar, nutTable, layers, n, dt);
}

void ACTUPTAKE(FIO::Runtime& rt, const State& st, const GeneralData& general, const std::vector<SoilLayer>& layers,
               GrowthState& growth, const NutrientTable& nutTable, double dt) {
  if (nutTable.size() < nNuts) return;
  const std::size_t n = std::min(general.nLayers > 0 ? static_cast<std::size_t>(general.nLayers) : 0, layers.size());
  for (std::size_t l = 0; l < n; ++l) {
    if (general.lumpBaseCations)
      lumpedActual(rt, st, layers[l], l, growth, nutTable, dt);
    else
      separateActual(layers[l], l, growth, nutTable, dt);
  }
}

}  // namespace NUTUPT
