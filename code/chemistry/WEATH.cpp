#include "WEATH.h"

#include <algorithm>
#include <cmath>

#include "LOCALWEATHERING.h"
#include "SINGLE.h"
#include "STOP.h"

namespace WEATH {
namespace {

constexpr double MinContent = sp(1e-20f);  ///< smallest mineral content (fraction) that weathers
constexpr double OrganicFactor = 0.7;      ///< share of the organic anion that attacks the minerals, -

/// The rate law of mineral j per m2 of exposed mineral surface: the sum of
/// its four reaction rates (kmol/m2/yr), the H+ and water reactions braked by
/// Al3+ and Bc.
double specificRate(const State& s, std::size_t j, double pCO2, double Bc, double H, double R, double al3) {
  const auto& c = s.MineralCoef[j];
  const auto& k = s.MineralRateK[j];
  const double fBc = 1.0 + Bc / c[BcLimit];
  const double fAl = 1.0 + al3 / c[AlLimit];
  const double h = std::max(H, 0.0), co2 = std::max(pCO2, 0.0), r = std::max(R, 0.0);
  const double T1 = k[ReactionH] * std::pow(h, c[HOrder]) / (std::pow(fAl, c[HAlExponent]) * std::pow(fBc, c[HBcExponent]));
  const double T2 = k[ReactionWater] / (std::pow(fAl, c[WaterAlExponent]) * std::pow(fBc, c[WaterBcExponent]));
  const double T3 = k[ReactionCO2] * std::pow(co2, c[CO2Order]);
  const double T4 = k[ReactionOrganic] * OrganicFactor * std::sqrt(r) / (1.0 + std::sqrt(r / c[OrganicLimit]));
  return T1 + T2 + T3 + T4;
}

/// Exposed mineral surface per unit of content: f0 x x_j x f1 x f2 / divisor
/// (m2 per m2 of ground and unit content), in this order of the products.
struct Exposure {
  double f0, f1, f2, divisor;
};

/// The weathering of every mineral for the given exposure: the rate of
/// mineral j is its rate law times its exposed surface over MineralBcEq, so
/// that its release of Ca, Mg, K and Na (eq) equals the rate law's value.
void weatherMinerals(const State& s, std::span<const double> mineralContent, const Exposure& a, double pCO2, double Bc,
                     double H, double R, const std::array<double, 3>& al, double& weathBcNa, double& weathBc,
                     std::array<double, nElements>& weathElement, std::span<std::array<double, nElements>> perMineral) {
  std::array<double, nElements> sums{};
  weathBcNa = 0.0;
  weathBc = 0.0;
  const std::size_t n = std::min(mineralContent.size(), s.MineralRateK.size());
  for (std::size_t j = 0; j < n; ++j) {
    const double x = mineralContent[j];
    double rate = 0.0;
    if (x >= MinContent && s.MineralBcEq[j] > 0.0)
      rate = specificRate(s, j, pCO2, Bc, H, R, al[2]) * a.f0 * x * a.f1 * a.f2 / a.divisor / s.MineralBcEq[j];
    const auto& S = s.MineralStoich[j];
    weathBcNa += rate * (2 * S[Ca] + 2 * S[Mg] + S[K] + S[Na]);
    weathBc += rate * (2 * S[Ca] + 2 * S[Mg] + S[K]);
    for (int e = 0; e < nElements; ++e) {
      const double release = ElementCharge[e] * S[e] * rate;
      sums[e] += release;
      if (j < perMineral.size()) perMineral[j][e] = release;
    }
  }
  weathElement = sums;
}

}  // namespace

void INITWEATH(FIO::Runtime& rt, State& s, double temperature, double timeUnit, int nMinerals, bool printFlag,
               std::span<const std::string> names, std::string_view path) {
  LOCALWEATHERING::INIT(rt, s, temperature, timeUnit, nMinerals, printFlag, names, path);
}

void RETRIEVEMINERALNAMES(FIO::Runtime& rt, const State& s, int n, std::vector<std::string>& names) {
  if (n < 0 || static_cast<std::size_t>(n) != s.MineralNames.size()) {
    FIO::say(rt, {"Error in retreiving mineralnames"});
    EXITPROGRAM(rt);
  }
  names.assign(s.MineralNames.begin(), s.MineralNames.end());
}

void ADJUSTSTOICH(FIO::Runtime& rt, State& s, double ratio) {
  if (s.MineralStoich.size() < 2 || !(ratio >= 0.0)) {
    FIO::say(rt, {"Can not adjust the stoichiometry of mineral 2 to the Ca/Na ratio", ratio});
    EXITPROGRAM(rt);
  }
  auto& S = s.MineralStoich[1];
  const double caShare = 2 * ratio / (ratio + 1);
  S[Ca] = caShare;
  S[Mg] = 0.0;
  S[K] = 0.0;
  S[Na] = 1 - caShare;
  // The weathering divides by the base-cation equivalents; keep them with
  // the new stoichiometry.
  s.MineralBcEq[1] = 2 * S[Ca] + 2 * S[Mg] + S[K] + S[Na];
}

void PRINTWEATHPARAMETERS(FIO::Runtime& rt) {
  FIO::say(rt, {"Weathering Package:"});
  FIO::say(rt, {"   Number of minerals is adjustable"});
  FIO::say(rt, {"   Number of weathering reactions", nReactions});
  FIO::say(rt, {"   Number of elements", nElements});
  FIO::say(rt, {"   Number of reaction coefficients", nCoefficients});
  FIO::say(rt, {});
}

void CALCWEATH(const State& s, std::span<const double> mineralContent, double mineralSurfaceArea, double thickness,
               double relWater, double pCO2, double Bc, double H, double R, const std::array<double, 3>& al,
               double& weathBcNa, double& weathBc, std::array<double, nElements>& weathElement,
               std::span<std::array<double, nElements>> perMineral) {
  weatherMinerals(s, mineralContent, {mineralSurfaceArea, relWater, thickness, 1.0}, pCO2, Bc, H, R, al, weathBcNa,
                  weathBc, weathElement, perMineral);
}

void CALCWEATH(const State& s, SoilLayer& layer, double Bc) {
  CALCWEATH(s, layer.mineralContent, layer.mineralSurfaceArea, layer.thickness, layer.relWater, layer.pCO2, Bc, layer.H,
            layer.organicAnion, layer.al, layer.weathBcNa, layer.weathBc, layer.weathElement);
}

void CALCWEATHOLD(const State& s, double& weathBcNa, double& weathBc, std::array<double, nElements>& weathElement,
                  std::span<const double> mineralContent, double factor1, double factor2, double divisor, double pCO2,
                  double Bc, double H, double R, const std::array<double, 3>& al) {
  const Exposure a = divisor != 0.0 ? Exposure{factor1, factor2, 1.0, divisor} : Exposure{0.0, 0.0, 0.0, 1.0};
  weatherMinerals(s, mineralContent, a, pCO2, Bc, H, R, al, weathBcNa, weathBc, weathElement, {});
}

}  // namespace WEATH
