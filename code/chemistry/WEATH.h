// Mineral weathering: the mineral data table of the run's minerals, the rate
// constants of their four weathering reactions at the current soil
// temperature, and the weathering of a soil layer.
//
// Each mineral weathers by four parallel reactions: r = 1 driven by H+, r = 2
// by water, r = 3 by CO2 and r = 4 by organic acids. Its table entry holds the
// kinetic parameters of the four reactions, nine reaction coefficients and the
// stoichiometry of the seven released elements Ca, Mg, K, Na, Al, Si, PO4.
// Fluxes are keq per m2 of ground per year, as the SoilLayer fields.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FIO.h"
#include "SOILLAYER.h"

namespace WEATH {

constexpr int nReactions = 4;     ///< weathering reactions per mineral: H+, water, CO2, organic acid
constexpr int nCoefficients = 9;  ///< reaction coefficients per mineral
constexpr int nElements = 7;      ///< released elements per mineral

/// Index (from 0) of a reaction in MineralPk, MineralEa and MineralRateK.
enum Reaction : int { ReactionH = 0, ReactionWater = 1, ReactionCO2 = 2, ReactionOrganic = 3 };
/// Index (from 0) of an element in MineralStoich and weathElement.
enum Element : int { Ca = 0, Mg = 1, K = 2, Na = 3, Al = 4, Si = 5, PO4 = 6 };
/// Index (from 0) of a reaction coefficient c1 .. c9 in MineralCoef.
enum Coefficient : int {
  HOrder = 0,          ///< c1: reaction order of H+ in the H+ reaction, -
  HAlExponent = 1,     ///< c2: exponent of the aluminium brake of the H+ reaction, -
  HBcExponent = 2,     ///< c3: exponent of the base-cation brake of the H+ reaction, -
  WaterAlExponent = 3, ///< c4: exponent of the aluminium brake of the water reaction, -
  WaterBcExponent = 4, ///< c5: exponent of the base-cation brake of the water reaction, -
  CO2Order = 5,        ///< c6: reaction order of pCO2 in the CO2 reaction, -
  AlLimit = 6,         ///< c7: Al3+ at which the aluminium brake is 2, mol/l
  OrganicLimit = 7,    ///< c8: organic anion at which the organic reaction is half saturated, eq/l
  BcLimit = 8          ///< c9: Bc at which the base-cation brake is 2, mol/l
};

/// Charges of the released elements Ca, Mg, K, Na, Al, Si, PO4 (eq/mol).
constexpr std::array<double, nElements> ElementCharge{2.0, 2.0, 1.0, 1.0, 3.0, 4.0, 2.0};

/// The mineral data table: its file and format.
inline constexpr std::string_view MineralDataFile = "mineraldata_140514.txt";
inline constexpr std::string_view MineralDataFormat = "2.0";

/// Module state of the weathering: the table of the run's minerals and their
/// rate constants at the temperature of the last call. It lives for the whole
/// program run and carries over across layers, months, calibration trials,
/// scenario combinations and sites: the table is read again only when the
/// set-up hands over a site folder holding the file, the number of minerals
/// changes or the requested names differ from the stored ones (which they
/// always do at set-up, the stored names keeping the file's extra character);
/// the rate constants are recomputed only when the temperature changes.
struct State {
  std::string MineralDataSource = "none";  ///< where the table was last found: "none", "local" (site folder) or "global" (working directory)
  int LoadedMineralCount = -1;              ///< number of minerals the tables are sized for; -1 before the first call
  double LastRateTemperature = -1000.0;     ///< temperature of the current rate constants, K
  double LastTimeUnit = 0.0;                ///< seconds per year of the current rate constants

  std::vector<std::string> MineralNames;                          ///< name as read from the file (at most 30 characters, extra character kept)
  std::vector<std::array<double, nReactions>> MineralPk;          ///< -log10 of each reaction's rate constant at 1/0.00356 K (kmol/m2/s)
  std::vector<std::array<double, nReactions>> MineralEa;          ///< temperature coefficient of each reaction, K (log10 units)
  std::vector<std::array<double, nCoefficients>> MineralCoef;     ///< reaction coefficients c1 .. c9 (see Coefficient)
  std::vector<std::array<double, nElements>> MineralStoich;       ///< mol of each element released per mol of mineral (Ca, Mg, K, Na, Al, Si, PO4)
  std::vector<double> MineralBcEq;                                ///< eq of Ca, Mg, K, Na released per mol (2 Ca + 2 Mg + K + Na), or the Al number when that is below 1e-7
  std::vector<std::array<double, nReactions>> MineralRateK;       ///< rate constants at LastRateTemperature, kmol/m2/yr
};

/// Bring the mineral table up to date for `nMinerals` minerals and the rate
/// constants to `temperature` (degrees C below 200, else K); `timeUnit` is
/// the number of seconds in a year. The set-up hands over the site's mineral
/// `names` and `path` (the site folder followed by "\"); the chemistry step
/// passes neither (empty), and then nothing is read or allocated unless the
/// number of minerals changed.
void INITWEATH(FIO::Runtime& rt, State& s, double temperature, double timeUnit, int nMinerals, bool printFlag,
               std::span<const std::string> names = {}, std::string_view path = {});

/// Copy the stored mineral names out (n must equal the number of stored
/// minerals, 0 when no table exists); otherwise a message and the fatal stop.
void RETRIEVEMINERALNAMES(FIO::Runtime& rt, const State& s, int n, std::vector<std::string>& names);

/// Make mineral 2 a plagioclase of the given Ca/Na ratio (mol/mol): Ca
/// 2 ratio/(ratio + 1), Na 1 - 2 ratio/(ratio + 1), no Mg or K. A table with
/// fewer than two minerals, or a negative ratio, is a fatal error.
void ADJUSTSTOICH(FIO::Runtime& rt, State& s, double ratio);

/// Console lines on the dimensions of the weathering package.
void PRINTWEATHPARAMETERS(FIO::Runtime& rt);

/// Weathering of one soil layer in its current solution: each mineral with a
/// content of at least 1e-20 weathers at the sum of its four reaction rates,
/// braked by Al3+ and Bc, times the exposed mineral surface A x_j s z, so that
/// its release of Ca + Mg + K + Na (eq) equals that rate. Writes the release
/// of Ca + Mg + K + Na, of Ca + Mg + K and of every element (keq/m2/yr,
/// charge-weighted). `perMineral`, when given (sized for the minerals),
/// receives each mineral's charge-weighted release of every element.
/// Inputs: mineral contents (fractions), A (m2/m3 bulk soil), z (m), s
/// (fraction of the pores filled with water), pCO2 (atm), Bc (mol/l), H
/// (mol/l), R (organic anion, eq/l), al (Al(OH)2+, AlOH2+, Al3+; mol/l). A
/// negative H, pCO2 or R (a solver's failure mark) drives no reaction.
void CALCWEATH(const State& s, std::span<const double> mineralContent, double mineralSurfaceArea, double thickness,
               double relWater, double pCO2, double Bc, double H, double R, const std::array<double, 3>& al,
               double& weathBcNa, double& weathBc, std::array<double, nElements>& weathElement,
               std::span<std::array<double, nElements>> perMineral = {});

/// The weathering of a soil layer in its current state (mineral contents,
/// surface area, thickness, relWater, pCO2, H, organicAnion, al) with the Bc
/// handed to it: writes the layer's weathBcNa, weathBc and weathElement.
void CALCWEATH(const State& s, SoilLayer& layer, double Bc);

/// The older form of the layer's weathering: the same rate law, in which the
/// exposed surface is `factor1` x x_j x `factor2` / `divisor` in place of
/// A x_j s z. A divisor of 0 gives no weathering.
void CALCWEATHOLD(const State& s, double& weathBcNa, double& weathBc, std::array<double, nElements>& weathElement,
                  std::span<const double> mineralContent, double factor1, double factor2, double divisor, double pCO2,
                  double Bc, double H, double R, const std::array<double, 3>& al);

}  // namespace WEATH
