// Tree transfers: litterfall, root and wood turnover, dead wood and harvests.
//
// Once per monthly step, after the senescence of the foliage and before the
// decomposition, CNTRANS carries out the harvest event of the harvest table
// that falls due, turns fine roots and wood over into litter, lets the dead
// wood decay into the input of the decomposition, moves nutrients back from
// dying roots and shed foliage into the plant stores and adds the step's
// litter to the yearly sums. Two harvest codes replace the stand instead of
// harvesting it: -1.0 re-reads the stand part of the initial stand file,
// 99.0 the whole file.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "BIOMASS.h"
#include "FIO.h"
#include "GROWTHSTATE.h"
#include "MANAGEMENTSCENARIO.h"
#include "NUTRIENTS.h"
#include "SOILLAYER.h"
#include "VEGPARAMS.h"

namespace TRANS {

/// Harvest codes of `HarvIntens` that re-read the initial stand file.
constexpr double RereadStandPart = -1.0;  ///< the stand part only (foliage, wood, roots, stores, BudC, WoodC)
constexpr double RereadWholeFile = 99.0;  ///< the whole file, the soil organic matter and the snow included

/// Elements of the dead-wood flux handed to the decomposition: N, Mg, Ca, K,
/// then the dry mass (the order of the decomposition's input).
constexpr std::size_t FluxMass = 4;  ///< index of the dry mass
constexpr std::size_t nFlux = 5;     ///< elements of the flux

/// Module state: the shares of the harvest in progress, copied from the
/// first row of the harvest table at a harvest event and read while
/// `HarvFrac` > 0. Carries from run to run within a scenario combination
/// until the next harvest event overwrites it; every combination starts from
/// a fresh one (zero shares).
struct State {
  double FolRemoveNow = 0.0;   ///< share of the harvested foliage taken off the site
  double WoodRemoveNow = 0.0;  ///< share of the harvested wood (with the carbon reserve) taken off the site
  bool RootHarvNow = false;    ///< root-harvest flag of the event; the root handling is the same for both values
};

/// What the transfers read and change besides the step's records: the growth
/// state, the vegetation parameters, the harvest table, the name of the
/// initial stand file, the decomposition's mineralisation of the previous
/// year and the snow that a whole re-read of the stand file empties.
struct Links {
  GrowthState& growth;
  const VegParams& veg;
  ManagementScenario& scenario;
  std::string_view StandFileName;            ///< initial stand file, reopened at the re-read codes
  const std::vector<double>& NetNMinLastYr;  ///< net N mineralisation of the previous year per layer, g/m2
  double& SnowPack;                          ///< water of the snow pack, m
  std::span<double> SnowSolutes;             ///< solutes of the snow pack, meq/m2
};

/// Tree transfers of one step of dt years, for the record of `year` and
/// `dayOfYear`: the harvest event due (taken only while NewMonth is true,
/// which it clears), root, wood and foliage litter (g/m2 per step, written
/// into `litter`; the leaf-litter dry mass comes from the senescence),
/// the dead-wood flux to the decomposition and the biomass taken off the
/// site (`Harv`: foliage and wood of this step; `Harv.root` is set to zero by
/// a root harvest). HarvAuxFlagNow takes the event's auxiliary flag.
void CNTRANS(FIO::Runtime& rt, State& s, const Links& in, int nLayers, std::vector<SoilLayer>& layers,
             BiomassData& veg, BiomassData& litter, std::array<double, nFlux>& DeadWoodFlux, int year,
             int dayOfYear, BiomassData& Harv, double dt, bool& NewMonth, bool& HarvAuxFlagNow);

/// The ash of harvested biomass returned to the soil, meq/m2.
struct AshReturn {
  double Mg = 0.0;  ///< magnesium of the ash, meq/m2
  double Bc = 0.0;  ///< the magnesium counted again into the divalent base cations, meq/m2
  double K = 0.0;   ///< potassium of the ash, meq/m2
};

/// Adds the Mg and K of the harvested foliage and wood, as charge (meq/m2),
/// to the ash record: Mg to `Mg` and `Bc`, K to `K`. Only while a harvest
/// table is loaded. No routine of the model calls it.
void ASHRECYCLING(AshReturn& ash, const BiomassData& Harv, const NutrientTable& nutrients,
                  const ManagementScenario& scenario);

}  // namespace TRANS
