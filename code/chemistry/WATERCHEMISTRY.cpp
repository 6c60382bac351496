/*
 * Sets the temperature-dependent equilibrium constants in WQ::WaterChemistryState, recomputing the
 * four temperature-driven ones only when the kelvin value changes, and gives total inorganic
 * aluminium from Al3+ and H+.
 */
#include "WATERCHEMISTRY.h"

#include <bit>
#include <cmath>
#include <cstdint>

namespace WATERCHEMISTRY {

double kelvinOf(double temperature) { return temperature < 200.0 ? temperature + 273.2 : temperature; }

void INIT(WQ::WaterChemistryState& wc, double temperature, std::optional<double> eps) {
  wc.eps = eps ? *eps : 5e-9;
  const double TK = kelvinOf(temperature);
  wc.HfactorWeight = 25.0;
  // The four constants depend on TK alone: the same bits give the same values.
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(TK);
  std::array<double, 4>& k = wc.ConstantsAtLastTK;
  // A repeated call at the same temperature reuses the stored constants.
  if (wc.LastTKBits != bits) {
    k[0] = std::pow(10.0, 2198.0 / TK - 12.59 + 0.0126 * TK);
    k[1] = std::pow(10.0, -(4471.0 / TK - 6.09 + 0.0171 * TK));
    k[2] = std::pow(10.0, -(3401.0 / TK - 14.82 + 0.0327 * TK));
    k[3] = std::pow(10.0, -(2906.0 / TK - 6.53 + 0.0238 * TK));
    wc.LastTKBits = bits;
  }
  wc.k_henry = k[0];
  wc.k_water = k[1];
  wc.kco2_1 = k[2];
  wc.kco2_2 = k[3];
  wc.k_aloh2 = 5e-10;
  wc.k_aloh = 1e-5;
  wc.Oliv0 = 0.1096478196143185;  // 10^-0.96
}

double LOCALCALCALTOT(const WQ::WaterChemistryState& wc, double Al3, double H, bool& ok) {
  ok = true;
  // Al3+ plus its two hydroxo forms; at H = 1e-5 the bracket is 1 + 1 + 5 = 7.
  return Al3 * (1.0 + wc.k_aloh / H + wc.k_aloh2 / (H * H));
}

}  // namespace WATERCHEMISTRY
