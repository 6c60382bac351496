// Morvat: decomposition of litter and soil organic matter.
//
// Each soil layer holds its organic carbon in four pools, "easy", "cell",
// "lign" and "recal". Every month the pools decay at rates set by the soil
// temperature, the water filling of the pores and the H+ concentration;
// decomposed carbon passes on from the faster to the slower pools or is
// mineralised, and N, Mg, Ca and K are released in proportion to the carbon
// mineralised. Part of the released elements stays in the organic matter; the
// rest goes to the soil solution as net mineralisation, together with the
// production and loss rates of dissolved organic carbon.
//
// The tables of kinetics and litter shares are read once, at the first site
// of the program run, from the folder "morvat" under "data".
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "BIOMASS.h"
#include "DECOMPOSESTATE.h"
#include "FIO.h"
#include "GENERALDATA.h"
#include "NUTRIENTS.h"
#include "SITEFILES.h"
#include "SOILLAYER.h"
#include "VEGPARAMS.h"

namespace DECOMPOSE {

constexpr std::size_t nPools = 4;          ///< organic matter pools per layer
constexpr std::size_t Easy = 0;            ///< pool of easily decomposed matter
constexpr std::size_t Cell = 1;            ///< cellulose pool
constexpr std::size_t Lign = 2;            ///< lignin pool
constexpr std::size_t Recal = 3;           ///< recalcitrant pool; also holds the layer's element totals
constexpr std::size_t nKineticsColumns = 12;  ///< values per pool in "decc.txt"
constexpr std::size_t nLitterClasses = 3;  ///< rows of a litter-class table
constexpr std::size_t FoliageLitter = 0;   ///< litter class of the foliage litter
constexpr std::size_t DeadWoodLitter = 1;  ///< litter class of the decayed dead wood
constexpr std::size_t RootLitter = 2;      ///< litter class of the root litter

// Columns of a pool's row of `poolKinetics`.
constexpr std::size_t RateConstant = 0;      ///< rate constant, 1/yr
constexpr std::size_t ActivationEnergy = 1;  ///< activation energy of the temperature factor, kJ/mol
constexpr std::size_t RefTemperature = 2;    ///< reference temperature of the temperature factor, K
constexpr std::size_t MoistureA = 3;         ///< coefficient a of the moisture factor
constexpr std::size_t MoistureB = 4;         ///< exponent b of the moisture factor
constexpr std::size_t AcidityA = 5;          ///< coefficient a of the acidity factor
constexpr std::size_t AcidityB = 6;          ///< exponent b of the acidity factor
/// Column of the share of decomposed carbon that goes to pool `pool` (Cell, Lign or Recal), fraction.
constexpr std::size_t shareColumn(std::size_t pool) { return 7 + pool; }

// Elements released with the carbon, in the order of the nutrient arrays.
constexpr std::size_t nElements = 4;  ///< N, Mg, Ca, K
constexpr std::size_t ElemN = 0, ElemMg = 1, ElemCa = 2, ElemK = 3;
constexpr std::size_t DeadWoodMassFlux = 4;  ///< index of the dry mass in the dead-wood flux (0..3 are N, Mg, Ca, K)

}  // namespace DECOMPOSE

/// The decomposition tables. Read at the first site of the program run and
/// kept for every later site (whatever its vegetation type).
struct LitterDecayParams {
  /// Per pool [Easy..Recal] the twelve values of "decc.txt": rate constant (1/yr), activation energy
  /// (kJ/mol), reference temperature (K), moisture a and b, acidity a and b, an unused value, the shares
  /// of decomposed carbon passed to "cell", "lign" and "recal" (fractions), an unused value.
  std::array<std::array<double, DECOMPOSE::nKineticsColumns>, DECOMPOSE::nPools> poolKinetics{};
  double docToRecalRate = 0.0;          ///< rate of dissolved organic carbon turning into recalcitrant matter, 1/yr
  std::array<double, 3> decnValues{};   ///< values of "decn.txt"; no process uses them
  double bcRetention = 0.0;             ///< share of the released Mg, Ca and K kept in the organic matter, fraction
  double deckValue = 0.0;               ///< value of "deck.txt"; no process uses it
  /// Share of each litter class's dry mass [FoliageLitter, DeadWoodLitter, RootLitter] entering each carbon pool, fraction.
  std::array<std::array<double, DECOMPOSE::nPools>, DECOMPOSE::nLitterClasses> litterFracC{};
  std::array<std::array<double, DECOMPOSE::nPools>, DECOMPOSE::nLitterClasses> litterFracBC{};  ///< "lfclassbc.txt"; unused
  std::array<std::array<double, DECOMPOSE::nPools>, DECOMPOSE::nLitterClasses> litterFracN{};   ///< "lfclassn.txt"; unused
  std::array<std::array<double, DECOMPOSE::nPools>, DECOMPOSE::nLitterClasses> litterFracK{};   ///< "lfclassk.txt"; unused
};

namespace DECOMPOSE {

/// Decomposition set-up of a scenario combination: the six per-layer yearly
/// arrays get one element per soil layer; at the first site run (isite 1)
/// the eight tables are read into `params`, the C litter-class table chosen
/// by the site's vegetation name, NetNMinLastYr set to 10 g/m2 and every
/// layer's recalInput to 0. `errorFlag` is set false and never true.
void INITMORVAT(FIO::Runtime& rt, State& st, ROUTINES::SiteFiles& files, const GeneralData& general,
                LitterDecayParams& params, bool& errorFlag, std::vector<SoilLayer>& layers, int isite);

/// The file name of the C litter-class table of vegetation `vegName`
/// ("lfclassc-c.txt", "lfclassc-cd.txt", "lfclassc-d.txt"), empty when the
/// default table "lfclassc.txt" applies.
std::string_view litterClassCVariant(std::string_view vegName);

/// Monthly decomposition step of every layer: decays the carbon pools fed by
/// the step's litter, the decayed dead wood (top layer) and the carbon from
/// dissolved organic matter; releases and retains N, Mg, Ca and K; sets the
/// layers' net mineralisation (keq/m2/yr), carbon mineralised (g/m2), DOC
/// production (g/m2/yr) and DOC loss rate (1/yr), and adds the month's
/// amounts to the yearly sums of `st`. `deadWoodFlux` holds N, Mg, Ca, K and
/// the dry mass of the dead wood decayed in the step (g/m2).
void MORVAT(FIO::Runtime& rt, State& st, const GeneralData& general, std::vector<SoilLayer>& layers,
            const BiomassData& litter, const std::array<double, 5>& deadWoodFlux, double dt,
            const LitterDecayParams& params, const NutrientTable& nutrients, const VegParams& veg);

/// Temperature factor of decomposition at T (deg C), activation energy E (kJ/mol) and reference
/// temperature Tref (K): exp(E/(R Tref) - E/(R (T + 273.16))), R = 0.0083143 kJ/mol/K.
double TREG(double T, double E, double Tref);
/// Moisture factor of decomposition at pore filling x: a x^b / (1 + a x^b).
double H2OREG(double x, double a, double b);
/// Acidity factor of decomposition at H+ concentration x (mol/l): 1 / (1 + a x^b).
double PHREG(double x, double a, double b);

}  // namespace DECOMPOSE
