// Water chemistry of the soil solution: the acid neutralising capacity (ANC)
// of the weak acids at a given H+ (carbonate system, water, one organic acid,
// three inorganic aluminium species in equilibrium with gibbsite), the base
// cations that close the charge balance, and the solvers that find H+ from a
// given ANC.
//
// Concentrations are mol/l, charges eq/l, pCO2 atm, DOC mg/l. The aluminium
// array is ordered Al(OH)2+, AlOH2+, Al3+ (as SoilLayer::al).
//
// The module state (equilibrium constants, solver tolerance, the adaptive
// starting brackets and the evaluation-count histograms) is one record,
// `WaterChemistryState`, that the main program owns for the whole program run
// and hands to every routine that computes species.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "FIO.h"

namespace WQ {

/// Length of the evaluation-count histograms.
constexpr int HistogramLength = 200;

/// The value `CALCHFROMANC`, `CALCSURFACEH` and `NEWCALCSURFACEH` return when
/// they find no H+; their `ok` is then false and their aluminium and
/// organic-anion outputs are left as they were. It is a flag, not a
/// concentration: a caller must test `ok` (or a result <= 0) and keep its
/// previous H+ instead of using it.
constexpr double FailedH = -99.0;

/// Least Bc (mol/l) of `CALCBCFROMH`: where the other strong ions carry more
/// charge than the weak acids leave, the charge balance is not closed and Bc
/// is held at 1e-12/2.
constexpr double BcFloor = 1e-12 / 2.0;

/// Most evaluations of the bracket search of `CALCHFROMANC` before it gives
/// up. The downward bracket steps move by at least 1.2 per step, so 400
/// evaluations reach 30 orders of magnitude away from the previous H+.
constexpr int MaxHBracketEvaluations = 400;
/// Most refinement steps of `CALCHFROMANC`.
constexpr int MaxHRefinementSteps = 20000;

/// Module state of the water chemistry: one set for the whole program run.
/// The equilibrium constants, `eps` and `HfactorWeight` are set for one
/// temperature at a time by `WATERCHEMISTRY::INIT`; the bracket factors and
/// the histograms are never reset and carry over across layers, months,
/// scenario combinations, calibration trials and sites.
struct WaterChemistryState {
  double k_henry = 0.0;  ///< Henry constant of CO2, mol/(l atm)
  double k_water = 0.0;  ///< ion product of water, (mol/l)^2
  double kco2_1 = 0.0;   ///< first dissociation constant of carbonic acid, mol/l
  double kco2_2 = 0.0;   ///< second dissociation constant of carbonic acid, mol/l
  double k_aloh = 1e-5;              ///< hydrolysis constant Al3+ -> AlOH2+, mol/l
  double k_aloh2 = 5e-10;            ///< hydrolysis constant Al3+ -> Al(OH)2+, (mol/l)^2
  double Oliv0 = 0.1096478196143185;  ///< prefactor of the organic-acid constant, 10^-0.96

  double eps = 5e-9;            ///< relative tolerance of the H+ solvers
  double HfactorWeight = 25.0;  ///< weight of the old value in the running average of Hfactor[0]
  /// Bracket factors of CALCHFROMANC: [0] adapts to the squared ratio between
  /// successive solutions (the bracket is guess x [0] .. guess / [0]), [1] is
  /// the step factor of the bracket search and stays 1.2.
  std::array<double, 2> Hfactor{0.9999, 1.2};
  /// Bracket factors of CALCSURFACEH: [0] multiplies the larger, [1] the
  /// smaller of its two reference H+ values; both adapt.
  std::array<double, 2> SurfaceHfactor{0.9999, 1.0001};
  /// Solutions of CALCHFROMANC by their number of evaluations: [n-1] counts
  /// the calls that took n evaluations, [199] those with 200 or more.
  std::array<int, HistogramLength> HIterationCounts{};
  /// The same for CALCSURFACEH and NEWCALCSURFACEH.
  std::array<int, HistogramLength> SurfaceHIterationCounts{};
  int DiagnosticUnit = -1;  ///< unit of the file "diagnosticWC"; -1 while it is not open

  /// The temperature-dependent constants of the last set-up (k_henry,
  /// k_water, kco2_1, kco2_2) and the bits of the kelvin temperature they
  /// were computed for. A set-up at the same temperature copies them from here
  /// instead of computing them again; the constants above are still written
  /// at every set-up. No temperature before the first set-up.
  std::array<double, 4> ConstantsAtLastTK{};
  std::optional<std::uint64_t> LastTKBits;
};

/// Set the equilibrium constants for a soil temperature (degrees C below 200,
/// kelvin from 200 on) and the solver tolerance (5e-9 without `eps`).
void INITWATERCHEMISTRY(WaterChemistryState& wc, double temperature, std::optional<double> eps = std::nullopt);

/// ANC (eq/l) of a solution at H+ `H`, with its total inorganic aluminium,
/// the three aluminium species and the dissociated organic anion R (eq/l).
/// Only the solid phase (gibbsite) is implemented: with `use_solid_phase`
/// false it reports "Not implemented", sets `ok` false, leaves the outputs as
/// they were and returns 0.
double CALCANC(FIO::Runtime& rt, const WaterChemistryState& wc, double H, double pCO2, double DOC,
               bool use_solid_phase, double Kgibb, double& altot, std::array<double, 3>& al, double& R,
               bool& ok);

/// Divalent base cations Bc (mol/l, Ca + Mg + K counted as one divalent ion)
/// that close the charge balance 2 Bc + otherCharge = ANC(H), where
/// `otherCharge` is the net charge of the other strong ions
/// (Na + NH4 - 2 SO4 - Cl - NO3, eq/l). H is taken as at least 1e-15 and Bc is
/// at least BcFloor (5e-13). Where the charge balance is not a number, so is
/// Bc: at an H that is not a number or +infinity, and at a finite H above
/// about 1e78, where the organic-acid constant overflows. The exchange
/// solvers' checks then reject the evaluation instead of a made-up Bc
/// passing on.
double CALCBCFROMH(const WaterChemistryState& wc, double H, double otherCharge, double Kgibb, double pCO2,
                   double DOC);

/// H+ (mol/l) at which the solution's weak acids carry the given ANC (eq/l),
/// starting from a bracket around `Hguess`, the previous solution (0 or below:
/// none). On success `ok` is true, the aluminium species, `altot` and the
/// organic anion R of that H+ are written and Hfactor[0] learns from the
/// ratio H/Hguess. On failure (no bracket within MaxHBracketEvaluations, no
/// convergence within MaxHRefinementSteps, or a non-numeric ANC) the line
/// "failed H iteration" with the pH of the starting bracket is written, `ok`
/// is false, the outputs and the module state are left as they were and the
/// function returns FailedH (-99).
/// With `use_solid_phase` false the run ends (not implemented).
double CALCHFROMANC(FIO::Runtime& rt, WaterChemistryState& wc, double ANC, double pCO2, double DOC,
                    bool use_solid_phase, double Kgibb, double& altot, std::array<double, 3>& al, double& R,
                    double Hguess, bool& ok);

/// H+ of a water in contact with an exchanger of base saturation EBc whose
/// base cations and ANC change together from (Bc0, ANC0): the root of
/// H = sqrt(kG) (1 - EBc)/EBc sqrt(Bc(H)), Bc(H) = Bc0 - (ANC0 - ANC(H))/2,
/// searched near the two reference values H1 and H2. No routine of the model
/// calls it.
double CALCSURFACEH(FIO::Runtime& rt, WaterChemistryState& wc, double H1, double H2, double EBc, double Bc0,
                    double ANC0, double kG, double pCO2, double DOC, bool use_solid_phase, double Kgibb,
                    double& altot, std::array<double, 3>& al, double& R, bool& ok);

/// The same problem as CALCSURFACEH solved for Bc (H = c sqrt(Bc)); `Bc`
/// holds the starting value on entry and the solved Bc on return; returns H.
/// No routine of the model calls it.
double NEWCALCSURFACEH(FIO::Runtime& rt, WaterChemistryState& wc, double& Bc, double EBc, double ANC0, double Bc0,
                       double kG, double pCO2, double DOC, bool use_solid_phase, double Kgibb, double& altot,
                       std::array<double, 3>& al, double& R, bool& ok);

/// Console listing of the chemistry package's constants at 298 K (sets the
/// constants for 298 K). No routine of the model calls it.
void PRINTWCPARAMETERS(FIO::Runtime& rt, WaterChemistryState& wc);

/// Give the old value more weight in the running average of Hfactor[0]
/// (+0.5). No routine of the model calls it.
void CHANGEWEIGHT(WaterChemistryState& wc);

/// Write the bracket factors and the evaluation-count histograms to the file
/// "diagnosticWC" (opened at the first call) and clear the histograms. No
/// routine of the model calls it.
void DIAGNOSTICWC(FIO::Runtime& rt, WaterChemistryState& wc);

}  // namespace WQ
