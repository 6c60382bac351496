// Nutrient uptake by the trees.
//
// Each month `POTUPTAKE` turns the room left in the trees' nutrient stores
// (`NutMaxStore` - `PlantNut`) into a potential uptake rate per soil layer,
// shared out by the layers' fine-root mass; the soil-solution chemistry then
// takes up what the solution can give, and `ACTUPTAKE` adds that actual
// uptake to the trees' stores and to the yearly uptake sums.
//
// Two modes, set by `GeneralData.lumpBaseCations`: with lumped base cations
// there is one base-cation demand beside N, waiting each year until the
// degree-day sum passes `FolStartGDD`, and the actual base-cation uptake is
// split into Mg, Ca and K by the stand's demand shares `BcUptakeShares`; with
// separate cations N, Mg, Ca and K each have a potential of their own.
//
// Potentials and actual uptakes are charge amounts, keq/m2/yr (for N the
// same as kmol/m2/yr), the unit in which the chemistry limits them.
#pragma once

#include <cstddef>
#include <vector>

#include "BIOMASS.h"
#include "FIO.h"
#include "GENERALDATA.h"
#include "GROWTHSTATE.h"
#include "NUTRIENTS.h"
#include "SOILLAYER.h"
#include "VEGPARAMS.h"

namespace NUTUPT {

/// Module state of the uptake.
///
/// What carries from run to run: `BcUptakeShares` is made once per scenario
/// combination, at its first lumped-mode step, and recomputed by every lumped-mode step
/// before the chemistry; `ACTUPTAKE` of the same step reads those values. So
/// nothing of one step is used in a later one.
struct State {
  /// Shares of Mg, Ca and K ([iMg], [iCa], [iK]) in the stand's base-cation
  /// demand, fraction of the keq demand; [iN] stays 0. Empty until made (then
  /// ANNUALSUMS::nNuts elements).
  std::vector<double> BcUptakeShares;
};

/// Potential uptake of every soil layer for the step (keq/m2/yr): `PotNUpt`
/// and, lumped, `PotBcUpt`; separate, `PotMgUpt`, `PotCaUpt`, `PotKUpt`.
/// The demand is the room left in the trees' stores, spread over the layers
/// by their share of the fine roots and over the step length dt (yr); the
/// base cations are reduced by the base-cation/aluminium ratio of the layer
/// solution and never negative, while a store above its limit gives a
/// negative N potential (the trees give N back). Lumped mode also sets
/// `BcUptakeShares`.
void POTUPTAKE(FIO::Runtime& rt, State& st, const GeneralData& general, const BiomassData& veg,
               const GrowthState& growth, const VegParams& vegPar, const NutrientTable& nutTable,
               std::vector<SoilLayer>& layers, double dt);

/// Actual uptake of the step: the chemistry's uptake rates of every layer
/// (`Uno3` + `Unh4`, and `UBc` split by `BcUptakeShares` or `UMg`, `UCa`,
/// `UK`; keq/m2/yr) times dt (yr), in g/m2, are added to the trees' stores
/// `PlantNut` and to the yearly sums `UptakeYr` and `UptakeLayerYr`. Lumped
/// mode warns of a base-cation store that rises above its limit.
void ACTUPTAKE(FIO::Runtime& rt, const State& st, const GeneralData& general, const std::vector<SoilLayer>& layers,
               GrowthState& growth, const NutrientTable& nutTable, double dt);

/// Make the share table with `n` zero elements when it is not made yet. A
/// failed allocation is reported ("Cannot allocate memory in subroutine
/// PotUptake") with a wait for the Enter key and the table stays empty.
/// True when the table is there.
bool MAKESHARES(FIO::Runtime& rt, std::vector<double>& shares, std::size_t n = ANNUALSUMS::nNuts);

}  // namespace NUTUPT
