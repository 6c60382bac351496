#include "WQ.h"

#include <algorithm>
#include <cmath>

#include "MYOPENFILE.h"
#include "STOP.h"
#include "WATERCHEMISTRY.h"

namespace WQ {

namespace {

constexpr double DocToCOOH = 7e-6;  // organic acid sites, mol/l per mg/l of DOC
constexpr double Oliv1 = 0.9;       // exponent of H in the organic-acid constant
constexpr double Oliv2 = 0.039;     // pH dependence of that exponent
constexpr double Tiny = 1e-30;      // function values and differences below this count as zero

// Organic acid constant at H+ x: Oliv0 x^(Oliv1 + Oliv2 log10 x).
inline double organicAcidConstant(const WaterChemistryState& wc, double x) {
  return wc.Oliv0 * std::pow(x, Oliv1 + Oliv2 * std::log10(x));
}

// Aluminium species, their total and the organic anion at H+ H.
inline double speciesAt(const WaterChemistryState& wc, double H, double DOC, double Kgibb, double& altot,
                        std::array<double, 3>& al) {
  al[0] = wc.k_aloh2 * Kgibb * H;
  al[1] = wc.k_aloh * Kgibb * (H * H);
  al[2] = Kgibb * (H * H * H);
  altot = al[0] + al[1] + al[2];
  const double Ka = organicAcidConstant(wc, H);
  return DocToCOOH * DOC * Ka / (H + Ka);
}

// Charge balance of the weak acids at H+ H, as CALCANC writes it.
inline double ancAt(const WaterChemistryState& wc, double H, double pCO2, double DOC, double Kgibb,
                    double& altot, std::array<double, 3>& al, double& R) {
  const double sites = DocToCOOH * DOC;
  const double Ka = organicAcidConstant(wc, H);
  R = sites * Ka / (Ka + H);
  al[0] = wc.k_aloh2 * Kgibb * H;
  al[1] = wc.k_aloh * Kgibb * (H * H);
  al[2] = Kgibb * (H * H * H);
  altot = al[0] + al[1] + al[2];
  return R + (wc.kco2_1 * wc.k_henry * pCO2 * (1.0 + 2.0 * wc.kco2_2 / H) + wc.k_water) / H - H - al[0] -
         2.0 * al[1] - 3.0 * al[2];
}

// ANC as a function of the trial H+ x for one solution, with the carbonate
// and aluminium coefficients worked out once per solver call.
struct AncCurve {
  const WaterChemistryState& wc;
  double DOC, Kgibb;
  double c0, c1, c2;  // kco2_1 k_henry pCO2; 2 k_aloh Kgibb; k_aloh2 Kgibb

  AncCurve(const WaterChemistryState& w, double pCO2, double doc, double kgibb)
      : wc(w), DOC(doc), Kgibb(kgibb),
        c0(w.kco2_1 * w.k_henry * pCO2), c1(2.0 * w.k_aloh * kgibb), c2(w.k_aloh2 * kgibb) {}

  // CALCANCFROMH: the ANC at the trial H+ x.
  double operator()(double x) const {
    const double Ka = organicAcidConstant(wc, x);
    const double R = DocToCOOH * DOC * Ka / (Ka + x);
    return R + (c0 * (1.0 + 2.0 * wc.kco2_2 / x) + wc.k_water) / x - x - ((3.0 * Kgibb * x + c1) * x + c2) * x;
  }
};

void countEvaluations(std::array<int, HistogramLength>& histogram, int t) {
  ++histogram[static_cast<std::size_t>(std::clamp(t, 1, HistogramLength) - 1)];
}

// Refinement of a bracket [a, b] with g(a) <= 0 < g(b) of the surface-H
// solvers: alternating bisection and secant steps (the secant point only
// when it lies inside the bracket), until |b - a| <= eps |x|/100 or
// |g(x)| <= 1e-30, at most 200 steps. Returns false when the steps run out.
template <class G>
bool refineSurface(const G& g, double eps, double& a, double& b, double& ga, double& gb, double& x, int& k) {
  bool bisect = true;
  for (k = 0; k < 200;) {
    if (bisect || std::abs(gb - ga) <= Tiny) {
      x = 0.5 * (a + b);
    } else {
      x = b - (b - a) * gb / (gb - ga);
      if (!(x > std::min(a, b) && x < std::max(a, b))) x = 0.5 * (a + b);
    }
    bisect = !bisect;
    const double gx = g(x);
    ++k;
    if (std::isnan(gx)) return false;
    if (gx <= 0.0) {
      a = x;
      ga = gx;
    } else {
      b = x;
      gb = gx;
    }
    if (std::abs(gx) <= Tiny || std::abs(b - a) <= eps * std::abs(x) / 100.0) return true;
  }
  return false;
}

}  // namespace

void INITWATERCHEMISTRY(WaterChemistryState& wc, double temperature, std::optional<double> eps) {
  WATERCHEMISTRY::INIT(wc, temperature, eps);
}

double CALCANC(FIO::Runtime& rt, const WaterChemistryState& wc, double H, double pCO2, double DOC,
               bool use_solid_phase, double Kgibb, double& altot, std::array<double, 3>& al, double& R,
               bool& ok) {
  if (!use_solid_phase) {
    FIO::say(rt, {"Not implemented"});
    ok = false;
    return 0.0;
  }
  const double ANC = ancAt(wc, H, pCO2, DOC, Kgibb, altot, al, R);
  ok = true;
  return ANC;
}

double CALCBCFROMH(const WaterChemistryState& wc, double H, double otherCharge, double Kgibb, double pCO2,
                   double DOC) {
  const double h = H < 1e-15 ? 1e-15 : H;
  double altot = 0.0, R = 0.0;
  std::array<double, 3> al{};
  const double ANC = ancAt(wc, h, pCO2, DOC, Kgibb, altot, al, R);
  // The floor holds a charge balance that the strong ions overdraw. A balance
  // that is not a number (from an H that is none or infinite, or so high
  // that the organic-acid constant overflows) fails the comparison and stays
  // not a number, for the exchange solvers' checks to reject.
  const double excess = ANC - otherCharge;
  return (excess < 2.0 * BcFloor ? 2.0 * BcFloor : excess) / 2.0;
}

double CALCHFROMANC(FIO::Runtime& rt, WaterChemistryState& wc, double ANC, double pCO2, double DOC,
                    bool use_solid_phase, double Kgibb, double& altot, std::array<double, 3>& al, double& R,
                    double Hguess, bool& ok) {
  if (!use_solid_phase) {
    FIO::say(rt, {"calcHfromANC called with use_solid_phase as false"});
    FIO::say(rt, {"not implemented"});
    EXITPROGRAM(rt);
  }
  const AncCurve ancOf(wc, pCO2, DOC, Kgibb);
  // f rises with x: f(x) <= 0 means x is at or below the root.
  auto f = [&](double x) { return ANC - ancOf(x); };
  const double factor = wc.Hfactor[0];  // below 1: a is the lower end
  const double step = wc.Hfactor[1];

  double a, b, ref;
  if (Hguess > 0.0) {
    a = factor * Hguess;
    b = Hguess / factor;
    ref = Hguess;
  } else {
    a = 5e-6;
    b = 2e-5;
    ref = 1e-5;
  }
  const double a0 = a, b0 = b;

  auto failed = [&]() {
    FIO::say(rt, {"failed H iteration", static_cast<float>(-std::log10(a0)), static_cast<float>(-std::log10(b0))});
    ok = false;
    return FailedH;
  };

  ok = true;
  int n = 2;
  double fa = f(a);
  double fb = f(b);

  // Bracket search: move the bracket towards the root until f changes sign
  // (an exact zero at either end ends it too).
  while (fa * fb > 0.0 && n < MaxHBracketEvaluations) {
    if (fa > 0.0) {  // the root lies below a
      const double s = std::abs(fb - fa) <= Tiny ? a * 0.5 : a * factor;
      b = a;
      fb = fa;
      a = s / step;
      fa = f(a);
    } else {  // both negative: the root lies above b
      double s;
      if (std::abs(fb - fa) > Tiny) {
        const double x = b - (b - a) * fb / (fb - fa);
        s = std::max(x, b / factor);
      } else {
        s = 2.0 * b;
      }
      a = b;
      fa = fb;
      b = s * step;
      fb = f(b);
    }
    ++n;
    if (n > 200) {
      FIO::say(rt, {"iteration problems H iteration"});
      FIO::say(rt, {a, b, fa, fb});
    }
  }
  // No change of sign within reach, or a value that is not a number.
  if (!(fa * fb <= 0.0)) return failed();

  // Refinement: secant and bisection steps in turn.
  bool secantTurn = true;
  int k = 0;
  for (;;) {
    if (!ok) return failed();
    if (std::min(std::abs(fa), std::abs(fb)) <= Tiny) break;
    if (std::abs(a - b) <= wc.eps * std::min(std::abs(a), std::abs(b))) break;
    double x;
    if (secantTurn && std::abs(fb - fa) > Tiny) {
      x = b - (b - a) * fb / (fb - fa);
    } else {
      x = (a + b) / 2.0;
    }
    secantTurn = !secantTurn;
    const double fx = f(x);
    if (fx <= 0.0) {
      a = x;
      fa = fx;
    } else {
      b = x;
      fb = fx;
    }
    ++k;
    if (k > MaxHRefinementSteps || std::isnan(fx)) ok = false;
  }

  const double H = std::abs(fa) < std::abs(fb) ? a : b;
  R = speciesAt(wc, H, DOC, Kgibb, altot, al);

  const int t = n + k;
  if (t > 4) {
    const double m = std::min(H / ref, ref / H);
    wc.Hfactor[0] = (wc.HfactorWeight * wc.Hfactor[0] + m * m * (1.0 - 10.0 * wc.eps)) / (wc.HfactorWeight + 1.0);
    if (wc.Hfactor[0] > 1.0) FIO::say(rt, {"hfactor", wc.Hfactor[0], H, ref});
  }
  countEvaluations(wc.HIterationCounts, t);
  return H;
}

double CALCSURFACEH(FIO::Runtime& rt, WaterChemistryState& wc, double H1, double H2, double EBc, double Bc0,
                    double ANC0, double kG, double pCO2, double DOC, bool use_solid_phase, double Kgibb,
                    double& altot, std::array<double, 3>& al, double& R, bool& ok) {
  if (!use_solid_phase) {
    FIO::say(rt, {"CalcSurfaceH was called with use_solid_phase=.false.: Not implemented"});
    EXITPROGRAM(rt);
  }
  const AncCurve ancOf(wc, pCO2, DOC, Kgibb);
  const double c = std::sqrt(kG) * (1.0 - EBc) / EBc;
  auto bcOf = [&](double x) { return Bc0 - (ANC0 - ancOf(x)) / 2.0; };
  // Rises with x: a higher H gives a lower ANC, so fewer base cations.
  auto g = [&](double x) { return x - c * std::sqrt(std::max(bcOf(x), 0.0)); };

  const double lo = std::min(H1, H2), hi = std::max(H1, H2);
  double a = wc.SurfaceHfactor[1] * lo;
  double b = wc.SurfaceHfactor[0] * hi;
  if (a > b) std::swap(a, b);
  double ga = g(a), gb = g(b);
  ok = true;

  int n = 0;
  while (ga * gb > 0.0) {
    if (n >= MaxHBracketEvaluations) {
      FIO::say(rt, {"Problems in iteration"});
      ok = false;
      return FailedH;
    }
    ++n;
    const double widen = std::pow(1.1, n);
    if (ga > 0.0) {  // the root lies below a
      a = a / widen;
      ga = g(a);
    } else {
      b = std::abs(gb - ga) > Tiny ? std::max(b - (b - a) * gb / (gb - ga), b * widen) : b * widen;
      gb = g(b);
    }
    if (n > 200) {
      FIO::say(rt, {"iteration problems Hsurface"});
      FIO::say(rt, {a, b, ga, gb});
    }
  }
  double H = a;
  int k = 0;
  if (!(ga * gb <= 0.0) || !refineSurface(g, wc.eps, a, b, ga, gb, H, k)) {
    FIO::say(rt, {"Problems in iteration"});
    ok = false;
    return FailedH;
  }

  wc.SurfaceHfactor[0] = (wc.HfactorWeight * wc.SurfaceHfactor[0] + H / hi) / (wc.HfactorWeight + 1.0);
  wc.SurfaceHfactor[1] = (wc.HfactorWeight * wc.SurfaceHfactor[1] + H / lo) / (wc.HfactorWeight + 1.0);
  const double bcSurface = bcOf(H);
  if (bcSurface <= 0.0) FIO::say(rt, {"BCsurface zeroed", bcSurface, H});
  R = speciesAt(wc, H, DOC, Kgibb, altot, al);
  countEvaluations(wc.SurfaceHIterationCounts, 2 + n + k);
  return H;
}

double NEWCALCSURFACEH(FIO::Runtime& rt, WaterChemistryState& wc, double& Bc, double EBc, double ANC0, double Bc0,
                       double kG, double pCO2, double DOC, bool use_solid_phase, double Kgibb, double& altot,
                       std::array<double, 3>& al, double& R, bool& ok) {
  if (!use_solid_phase) {
    FIO::say(rt, {"CalcSurfaceH was called with use_solid_phase=.false.: Not implemented"});
    EXITPROGRAM(rt);
  }
  const AncCurve ancOf(wc, pCO2, DOC, Kgibb);
  const double c = std::sqrt(kG) * (1.0 - EBc) / EBc;
  auto hOf = [&](double y) { return c * std::sqrt(std::max(y, 0.0)); };
  // Rises with y: more base cations give a higher H and a lower ANC.
  auto g = [&](double y) { return y - (Bc0 - (ANC0 - ancOf(hOf(y))) / 2.0); };

  double a = Bc > 0.0 ? Bc : (Bc0 > 0.0 ? Bc0 : 1e-5);
  double b = a;
  double ga = g(a), gb = ga;
  ok = true;

  // Bracket: the lower end halved, the upper end widened by factors of 10.
  int n = 0;
  while (ga * gb > 0.0) {
    if (n >= MaxHBracketEvaluations) {
      FIO::say(rt, {"Problems in iteration"});
      ok = false;
      return FailedH;
    }
    ++n;
    if (ga > 0.0) {
      b = a;
      gb = ga;
      a = a / 2.0;
      ga = g(a);
    } else {
      a = b;
      ga = gb;
      b = 10.0 * b;
      gb = g(b);
    }
    if (n > 200) {
      FIO::say(rt, {"iteration problems Hsurface"});
      FIO::say(rt, {a, b, ga, gb});
    }
  }
  double y = ga == 0.0 ? a : b;  // an exact root ends the search
  int k = 0;
  if (ga != 0.0 && gb != 0.0 && !(ga * gb < 0.0 && refineSurface(g, wc.eps, a, b, ga, gb, y, k))) {
    FIO::say(rt, {"Problems in iteration"});
    ok = false;
    return FailedH;
  }
  if (y <= 0.0) FIO::say(rt, {"BCsurface zeroed", y});
  Bc = y;
  const double H = hOf(y);
  R = speciesAt(wc, H, DOC, Kgibb, altot, al);
  countEvaluations(wc.SurfaceHIterationCounts, 1 + n + k);
  return H;
}

void PRINTWCPARAMETERS(FIO::Runtime& rt, WaterChemistryState& wc) {
  FIO::say(rt, {"ANC package:"});
  FIO::say(rt, {"   Oliv1", Oliv1});
  FIO::say(rt, {"   Oliv2", Oliv2});
  FIO::say(rt, {"   DOC to COOH", DocToCOOH});
  FIO::say(rt, {"   Al species considered", 3});
  FIO::say(rt, {"   Eq konstants at ", 298.0, " K"});
  INITWATERCHEMISTRY(wc, 298.0);
  FIO::say(rt, {"   k_henry", wc.k_henry});
  FIO::say(rt, {"   k_water", wc.k_water});
  FIO::say(rt, {"   kco2_1", wc.kco2_1});
  FIO::say(rt, {"   kco2_2", wc.kco2_2});
  FIO::say(rt, {"   k_aloh2", wc.k_aloh2});
  FIO::say(rt, {"   k_aloh", wc.k_aloh});
  FIO::say(rt, {"   Initial H guess factors", wc.Hfactor[0], wc.Hfactor[1]});
  FIO::say(rt, {"   Initial surfaceH guess factors", wc.SurfaceHfactor[0], wc.SurfaceHfactor[1]});
  FIO::say(rt, {"   eps", wc.eps});
  FIO::say(rt, {});
}

void CHANGEWEIGHT(WaterChemistryState& wc) { wc.HfactorWeight += 0.5; }

void DIAGNOSTICWC(FIO::Runtime& rt, WaterChemistryState& wc) {
  if (wc.DiagnosticUnit < 0) {
    MYOPENFILE::OPENFILE(rt, wc.DiagnosticUnit, "diagnosticWC", "unknown", "write");
    FIO::freeLine(rt, wc.DiagnosticUnit, {"Diagnostics about waterchemistry"});
  }
  const int u = wc.DiagnosticUnit;
  FIO::freeLine(rt, u, {"SurfaceHfactor", wc.SurfaceHfactor[0], wc.SurfaceHfactor[1]});
  FIO::freeLine(rt, u, {"Hfactor", wc.Hfactor[0], wc.Hfactor[1]});
  FIO::freeLine(rt, u, {"number of iterations, calcHfromANC, CalcSurfaceH"});
  long callsH = 0, callsS = 0, itersH = 0, itersS = 0;
  for (int n = 1; n <= HistogramLength; ++n) {
    int& h = wc.HIterationCounts[static_cast<std::size_t>(n - 1)];
    int& s = wc.SurfaceHIterationCounts[static_cast<std::size_t>(n - 1)];
    if (h == 0 && s == 0) continue;
    FIO::freeLine(rt, u, {n, h, s});
    callsH += h;
    callsS += s;
    itersH += static_cast<long>(n) * h;
    itersS += static_cast<long>(n) * s;
    h = 0;
    s = 0;
  }
  // A histogram without calls averages to 0.
  auto average = [](long iters, long calls) {
    return calls > 0 ? static_cast<float>(iters) / static_cast<float>(calls) : 0.0f;
  };
  FIO::freeLine(rt, u, {"calls:     ", callsH, callsS});
  FIO::freeLine(rt, u, {"iterations:", itersH, itersS});
  FIO::freeLine(rt, u, {"average:   ", average(itersH, callsH), average(itersS, callsS)});
}

}  // namespace WQ
