#include "EXCHANGE.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "SINGLE.h"
#include "STOP.h"

namespace EXCHANGE {

bool balancesHold(const SoilLayer& L, double EBcStar) {
  return L.EBc == EBcStar && L.Bc > WQ::BcFloor && L.H > 0.0 && std::isfinite(L.H);
}

void saveOldValues(VelmStepState& step, const SoilLayer& layer, bool lumpBaseCations) {
  step.Bc_old = layer.Bc;
  step.EBc_old = layer.EBc;
  step.coadsorbedBc_old = layer.coadsorbedBc;
  step.coadsorbedCa_old = layer.coadsorbedCa;
  step.coadsorbedMg_old = layer.coadsorbedMg;
  step.coadsorbedK_old = layer.coadsorbedK;
  step.adsorbedSO4_old = layer.adsorbedSO4;
  step.SO4_old = layer.SO4;
  if (!lumpBaseCations) {
    step.Ca_old = layer.Ca;
    step.Mg_old = layer.Mg;
    step.K_old = layer.K;
    step.ECa_old = layer.ECa;
    step.EMg_old = layer.EMg;
    step.EK_old = layer.EK;
  }
}

const std::array<double, ScanTrials::PowersAboveTail>& ScanTrials::scanPowers() {
  static const std::array<double, PowersAboveTail> powers = [] {
    std::array<double, PowersAboveTail> p{};
    for (int n = 0; n < PowersAboveTail; ++n)
      p[static_cast<std::size_t>(n)] = powerOfTen(n, ScanDecadesBelowSO4max * Coarse, Coarse);
    return p;
  }();
  return powers;
}

void bisectionError(FIO::Runtime& rt) {
  FIO::say(rt, {"program error, fa*fb>0"});
  EXITPROGRAM(rt);
}

}  // namespace EXCHANGE

namespace {

using EXCHANGE::EpsilonEBc;

constexpr double BcUptakeFloor = sp(1e-12f);  // no base-cation uptake at or below this Bc, mol/l
constexpr double StartH = sp(1e-5f);            // H+ where SOLVEEBC starts without a guess, mol/l

// Share of the uptake limit that the trees may take at the solution's Bc.
double uptakeFactor(const GeneralData& general, const SoilLayer& L) {
  if (L.Bc <= BcUptakeFloor) return 0.0;
  if (general.bcUptakeLimitation >= 1.0) {
    const double b2 = L.Bc * L.Bc;
    const double b4 = b2 * b2;
    return b4 / (b4 + EXCHANGE::c4);
  }
  return 1.0 - std::pow(1.0 - general.bcUptakeLimitation, L.thickness);
}

// Larger root of x^2 + b x + c = 0 for the balance of one separate cation.
// A negative discriminant (no real root) is taken as 0, with a warning.
double largerRoot(FIO::Runtime& rt, double b, double c, const char* twoRootsText, const char* noRootText) {
  double d = b * b / 4.0 - c;
  if (d < 0.0) {
    FIO::say(rt, {noRootText, d});
    d = 0.0;
  }
  const double s = std::sqrt(d);
  const double r1 = s - b / 2.0;
  const double r2 = -(b / 2.0 + s);
  if (r1 * r2 > 0.0) FIO::say(rt, {twoRootsText, r1, r2});
  return std::max(r1, r2);
}

// Bc and the base saturation of the exchanger balance before its limits
// (EBc*) after a solver: ok false, with a message, unless both lie in their
// physical range (a value that is not a number lies outside).
void checkBaseSaturation(FIO::Runtime& rt, const SoilLayer& L, double EBcStar, double BcIn, bool& ok) {
  if (L.Bc >= 0.0 && EBcStar <= 1.0 && EBcStar >= 0.0) return;
  ok = false;
  FIO::say(rt, {"Problem, unrealistic simulated base saturation", EBcStar, L.Bc, BcIn, L.H});
}

// Why the state of the last evaluation of layer L, whose exchanger balance
// gave `EBcStar`, does not solve the balances (balancesHold false).
const char* whyNot(const SoilLayer& L, const VelmStepState& step, double EBcStar) {
  if (EBcStar > 1.0 - EpsilonEBc) return "the exchanger cannot hold the base cations that come in";
  if (EBcStar < EpsilonEBc)
    return L.coadsorbedBc > step.coadsorbedBc_old ? "the co-adsorbed base cations need more than the layer holds"
                                                  : "the base cations that leave need more than the layer holds";
  if (L.Bc <= WQ::BcFloor) return "the other ions leave no room for base cations in the charge balance";
  return "the exchanger implies no H+ above 0";
}

// The lines that name where a solver found no state that solves the
// `balances` of layer i, and why.
void sayNoSolution(FIO::Runtime& rt, const VelmStepState& step, int i, std::string_view balances,
                   std::string_view why) {
  FIO::say(rt, {std::string("No solution of the ")
                    .append(balances)
                    .append(" in layer ")
                    .append(std::to_string(i))
                    .append(", year ")
                    .append(std::to_string(step.year))
                    .append(",")});
  FIO::say(rt, {std::string("day ").append(std::to_string(step.day)).append(": ").append(why)});
}

}  // namespace

double BC_FROM_H(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general,
                 std::vector<SoilLayer>& layers, const VelmStepState& step, int i, double Htrial, double BcIn,
                 double CaIn, double MgIn, double KIn) {
  SoilLayer& L = layers[static_cast<std::size_t>(i - 1)];
  const double dt = step.dt;
  const double z = L.thickness, rho = L.bulkDensity, cec = L.cec, theta = L.moistureStart, mc = L.moistureChange;
  const double q_in = L.layerInflow, q_out = L.layerOutflow;

  L.Bc = WQ::CALCBCFROMH(wc, Htrial, step.otherCharge, L.alSolubility, L.pCO2, L.doc);
  const double g = uptakeFactor(general, L);
  if (general.lumpBaseCations) {
    L.UBc = std::min(g * step.L_Bc, L.PotBcUpt);
  } else {
    L.UCa = std::min(g * step.L_Ca, L.PotCaUpt);
    L.UMg = std::min(g * step.L_Mg, L.PotMgUpt);
    L.UK = std::min(g * step.L_K, L.PotKUpt);
    L.UBc = L.UCa + L.UMg + L.UK;
  }

  // Exchanger mass balance, implicit in time.
  const double T1 = 2.0 * q_in * BcIn;                   // entering with the water
  const double T2 = L.weathBc - L.UBc + L.NMBc;          // weathering, uptake, net mineralisation
  const double T3 = 2.0 * q_out * L.Bc;                  // leaving with the water
  const double T4 = 2.0 * z * theta * (L.Bc - step.Bc_old) / dt + 2.0 * z * mc * L.Bc;  // solution store
  const double T5 = 2.0 * (L.coadsorbedBc - step.coadsorbedBc_old) / dt;  // co-adsorbed with sulphate (already per m2)
  const double EBcStar = step.EBc_old + (T1 + T2 - T3 - T4 - T5) * dt / (cec * z * rho);
  L.EBc = std::clamp(EBcStar, EpsilonEBc, 1.0 - EpsilonEBc);

  if (general.lumpBaseCations) {
    // Gapon equation: H = (1 - EBc)/EBc sqrt(kG Bc).
    const double H2 = (1.0 - L.EBc) * (1.0 - L.EBc) * L.Bc * L.bcSelectivity / (L.EBc * L.EBc);
    if (H2 > 0.0) {
      L.H = std::sqrt(H2);
    } else {
      L.H = H2;
      if (!std::isnan(H2)) {  // an H+ that is not a number is left to the solver to reject
        FIO::say(rt, {"Problems in calculating H in layer ", i});
        FIO::say(rt, {L.bcSelectivity, L.Bc, L.EBc, step.coadsorbedBc_old, step.EBc_old, step.Bc_old, EBcStar});
        FIO::say(rt, {"MB Bc:", T1, T2, T3, T4, T5});
        FIO::pause(rt);
      }
    }
    return EBcStar;
  }

  // Separate cations, with the H+ that the previous evaluation implied.
  const double H = L.H;
  L.EH = (1.0 - L.EBc) / (L.kH_Al / H + 1.0);
  L.EAl = L.EH * L.kH_Al / H;

  const double exchanger = cec * z * rho / dt;
  {
    const double A = 2.0 * q_out + 2.0 * z * theta / dt + exchanger;
    const double b = exchanger / A;
    const double c = -(L.weathElement[0] - L.UCa + L.NMCa + 2.0 * q_in * CaIn -
                       2.0 * z * rho * (L.coadsorbedCa - step.coadsorbedCa_old) / dt + step.ECa_old * cec * z * rho / dt +
                       step.Ca_old * 2.0 * z * theta / dt + step.coadsorbedCa_old * 2.0 * z * rho / dt) /
                     A;
    L.Ca = largerRoot(rt, b, c, "Two Ca solutions:", "Negative discriminant of the Ca balance taken as 0:");
    L.ECa = L.EH * L.kH_Ca / H;
  }
  {
    const double A = 2.0 * q_out + 2.0 * z * theta / dt + exchanger;
    const double b = exchanger / A;
    const double c = -(L.weathElement[1] - L.UMg + L.NMMg + 2.0 * q_in * MgIn -
                       2.0 * z * rho * (L.coadsorbedMg - step.coadsorbedMg_old) / dt + step.EMg_old * cec * z * rho / dt +
                       step.Mg_old * 2.0 * z * theta / dt + step.coadsorbedMg_old * 2.0 * z * rho / dt) /
                     A;
    L.Mg = largerRoot(rt, b, c, "Two Mg solutions:", "Negative discriminant of the Mg balance taken as 0:");
    L.EMg = L.EH * L.kH_Mg / H;
  }
  {
    const double A = q_out + z * theta / dt + exchanger;
    const double b = exchanger / A;
    const double c = -(L.weathElement[2] - L.UK + L.NMK + q_in * KIn - z * rho * (L.coadsorbedK - step.coadsorbedK_old) / dt +
                       step.EK_old * cec * z * rho / dt + step.K_old * z * theta / dt +
                       step.coadsorbedK_old * z * rho / dt) /
                     A;
    L.K = largerRoot(rt, b, c, "Two K solutions:", "Negative discriminant of the K balance taken as 0:");
  }
  L.EK = L.EBc - L.ECa - L.EMg;
  if (L.EK < 1e-11) L.EK = 1e-11;

  L.H = L.kH_K * L.K * L.EH / L.EK;
  if (L.H <= 0.0) {  // an H+ that is not a number is left to the solver to reject
    FIO::say(rt, {"Problems in calculating H from K and E_K"});
    FIO::say(rt, {L.Bc, L.Ca, L.Mg, L.K});
    FIO::say(rt, {L.EBc, L.ECa, L.EMg, L.EK});
    FIO::say(rt, {L.bcSelectivity, L.kH_Ca, L.kH_Mg, L.kH_K});
    FIO::pause(rt);
  }
  return EBcStar;
}

void SOLVEEBC(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general,
              std::vector<SoilLayer>& layers, const VelmStepState& step, int i, double Hguess, double BcIn,
              double CaIn, double MgIn, double KIn, bool& ok) {
  SoilLayer& L = layers[static_cast<std::size_t>(i - 1)];
  // f(x) = x - the implied H+; rises with x.
  auto f = [&](double x) {
    BC_FROM_H(rt, wc, general, layers, step, i, x, BcIn, CaIn, MgIn, KIn);
    return x - L.H;
  };

  ok = true;
  double a = Hguess > 0.0 ? Hguess : StartH;
  double fa = f(a);
  double b = a, fb = fa;

  // Bracket: halve a while f is positive there, else double b, until the
  // sign changes. An exact root ends the search at once.
  bool exact = fa == 0.0;
  double root = a;
  bool bracketed = false;
  if (!exact && !std::isnan(fa)) {
    const bool down = fa > 0.0;
    for (int s = 0; s < EXCHANGE::MaxBracketSteps; ++s) {
      double& x = down ? a : b;
      double& fx = down ? fa : fb;
      x = down ? x / 2.0 : 2.0 * x;
      fx = f(x);
      if (fx == 0.0) {
        exact = true;
        root = x;
        break;
      }
      if (fa * fb < 0.0) {
        bracketed = true;
        break;
      }
      if (std::isnan(fx)) break;
    }
  }

  if (exact) {
    a = root;
    fa = 0.0;
  } else if (!bracketed) {
    ok = false;  // no change of sign within reach
  } else {
    EXCHANGE::bisect(rt, f, a, b, fa, fb, ok, [](double fx, double) { return fx <= 0.0; });
  }

  const double H = std::abs(fa) < std::abs(fb) ? a : b;
  const double EBcStar = BC_FROM_H(rt, wc, general, layers, step, i, H, BcIn, CaIn, MgIn, KIn);
  checkBaseSaturation(rt, L, EBcStar, BcIn, ok);
  // The fixed point is unique: a root held by a limit or a floor means that
  // no state solves the month's balances.
  if ((exact || bracketed) && !EXCHANGE::balancesHold(L, EBcStar)) {
    sayNoSolution(rt, step, i, "base-cation balance", whyNot(L, step, EBcStar));
    throw EXCHANGE::NoSolution{};
  }
}

double ADSSO4_FROMSO4(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general,
                      std::vector<SoilLayer>& layers, VelmStepState& step, int i, double& SO4trial, double SO4In,
                      double BcIn, double CaIn, double MgIn, double KIn) {
  SoilLayer& L = layers[static_cast<std::size_t>(i - 1)];
  const double dt = step.dt;
  const double z = L.thickness, rho = L.bulkDensity, theta = L.moistureStart, mc = L.moistureChange;
  const double q_in = L.layerInflow, q_out = L.layerOutflow;

  // Adsorbed pool from the sulphate balance; a trial that would empty the
  // pool below zero is halved (it cannot be halved below zero).
  for (;;) {
    L.adsorbedSO4 = step.adsorbedSO4_old + dt * (2.0 * q_in * SO4In - 2.0 * q_out * SO4trial -
                                                 2.0 * z * theta * (SO4trial - step.SO4_old) / dt -
                                                 2.0 * z * mc * SO4trial);
    if (!(L.adsorbedSO4 < 0.0) || !(SO4trial > 0.0)) break;
    SO4trial = SO4trial / 2.0;
  }

  L.coadsorbedBc = (2.0 - L.coadsorptionCharge) * L.adsorbedSO4;
  if (!general.lumpBaseCations) {
    const double sum = L.Ca + L.Mg + L.K;
    L.coadsorbedCa = L.coadsorbedBc * L.Ca / sum;
    L.coadsorbedMg = L.coadsorbedBc * L.Mg / sum;
    L.coadsorbedK = L.coadsorbedBc * L.K / sum;
  }
  step.otherCharge = L.Na - 2.0 * SO4trial - L.Cl - L.NO3 + L.NH4;

  // Isotherm: adsorbedSO4 = z rho k SO4^nSO4 H^nH.
  const double zk = z * rho * L.so4AdsorptionCoefficient;
  L.H = std::pow(L.adsorbedSO4 / (zk * std::pow(SO4trial, L.so4IsothermSO4Exponent)), 1.0 / L.so4IsothermHExponent);
  const double EBcStar = BC_FROM_H(rt, wc, general, layers, step, i, L.H, BcIn, CaIn, MgIn, KIn);
  L.SO4 = std::pow(L.adsorbedSO4 / (zk * std::pow(L.H, L.so4IsothermHExponent)), 1.0 / L.so4IsothermSO4Exponent);
  return EBcStar;
}

namespace {

// The bracket search of SOLVESO4 from [a, b] until f changes sign, at most
// MaxBracketSteps steps: towards the end with the smaller |f|, the lower end
// down by a factor of 10 but not below `bottom`, the upper end up to `top`.
template <class F>
void searchBracket(F& f, double& a, double& b, double& fa, double& fb, double top, double bottom) {
  for (int s = 0; fa * fb > 0.0 && s < EXCHANGE::MaxBracketSteps; ++s) {
    if (std::abs(fa) <= std::abs(fb)) {
      if (a <= bottom) return;
      b = a;
      fb = fa;
      a = std::max(a / 10.0, bottom);
      fa = f(a);
    } else {
      a = b;
      fa = fb;
      b = top;
      fb = f(b);
    }
  }
}

[[noreturn]] void majorFailure(FIO::Runtime& rt, double a, double b, double fa, double fb) {
  FIO::say(rt, {"Major failure in solveSO4. Probably programming error."});
  FIO::say(rt, {"a,b,fa,fb", a, b, fa, fb});
  EXITPROGRAM(rt);
}

}  // namespace

void SOLVESO4(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general,
              std::vector<SoilLayer>& layers, VelmStepState& step, int i, double SO4In, double BcIn, double CaIn,
              double MgIn, double KIn, bool& ok) {
  SoilLayer& L = layers[static_cast<std::size_t>(i - 1)];
  // f(x) = x - the sulphate that the trial gives back; x as the evaluation left it.
  auto f = [&](double& x) {
    ADSSO4_FROMSO4(rt, wc, general, layers, step, i, x, SO4In, BcIn, CaIn, MgIn, KIn);
    return x - L.SO4;
  };
  // The state at x; why it does not solve the balances, or none when it does.
  double EBcStar = 0.0;
  auto solves = [&](double& x) -> const char* {
    EBcStar = ADSSO4_FROMSO4(rt, wc, general, layers, step, i, x, SO4In, BcIn, CaIn, MgIn, KIn);
    return EXCHANGE::balancesHold(L, EBcStar) ? nullptr : whyNot(L, step, EBcStar);
  };

  ok = true;
  const double SO4max = EXCHANGE::SO4max(L, step, SO4In);
  const double top = EXCHANGE::SO4maxShare * SO4max;
  const double bottom = top * std::pow(10.0, -EXCHANGE::ScanDecades);

  double a = L.SO4 / 2.0;
  double fa = f(a);
  double b = 4.0 * a;
  double fb = f(b);

  searchBracket(f, a, b, fa, fb, top, bottom);

  // A root of the search that does not solve the balances, and why.
  const char* whyNotThere = EXCHANGE::NoRootSolves;
  double failedDistance = HUGE_VAL;
  // A value that is not finite ends the search without a bracket.
  const bool signChange = fa * fb <= 0.0 && std::isfinite(fa) && std::isfinite(fb);
  if (signChange) {
    const EXCHANGE::RefinedRoot r = EXCHANGE::refinedRoot(rt, f, a, b, fa, fb);
    double SO4 = r.x;
    ok = r.ok;
    whyNotThere = EXCHANGE::whyNoRoot(r, solves(SO4));
    if (!whyNotThere) {
      checkBaseSaturation(rt, L, EBcStar, BcIn, ok);
      return;
    }
    failedDistance = std::abs(SO4 - step.SO4_old);
  }

  // The search ended on a state that does not solve the balances, or found
  // no change of sign: look for the solution over the whole range of the
  // sulphate.
  // With separate base cations an evaluation splits the co-adsorbed base
  // cations by the solution of the evaluation before, so the scan keeps to
  // one order of its trials.
  const bool ofXAlone = general.lumpBaseCations && SO4max > 0.0 && std::isfinite(SO4max) && std::isfinite(step.SO4_old);
  const EXCHANGE::SulphateScan scan =
      EXCHANGE::scanSulphate(rt, f, solves, SO4max, step.SO4_old,
                             ofXAlone ? EXCHANGE::ScanOrder::Outward : EXCHANGE::ScanOrder::FromTop);
  if (scan.found) {
    double SO4 = scan.SO4;
    solves(SO4);
    ok = scan.ok;
    checkBaseSaturation(rt, L, EBcStar, BcIn, ok);
    return;
  }
  if (!signChange && !scan.signChange) majorFailure(rt, a, b, fa, fb);
  if (scan.failedDistance < failedDistance) whyNotThere = scan.whyNot;
  sayNoSolution(rt, step, i, "sulphate and base-cation balances", whyNotThere);
  throw EXCHANGE::NoSolution{};
}
