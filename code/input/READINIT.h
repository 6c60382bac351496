// The initial-state files of a site: "_soil", "_veg", "_som" and "_grw" with
// ".init" after the site path. They carry the full state of every soil
// layer, the trees with their stores, the litter and soil organic matter, and
// the growth model's yearly sums and degree-day progress, so that a run can
// continue from a saved state.
//
// READINIT reads the four files at the set-up of every scenario combination;
// WRITEINITFILE writes them in the same order and grouping; DEFAULTVEG sets
// built-in tree values. No routine calls the last two.
//
// All four files are free-format value lists: every row of a file is one
// read that takes the values it needs (continuing on the next lines when a
// line holds too few) and ignores the rest of its last line; a title or label
// row is a read without values, which skips one line whatever it holds.
// Values are stored as read, in the units of their targets. A file holds the
// values of the site's layers and no more: a note may follow the values, a
// further number may not (it would be dropped without a word).
#pragma once

#include <vector>

#include "DECOMPOSESTATE.h"
#include "FIO.h"
#include "GROWTHSTATE.h"
#include "HYDROLOGYSTATE.h"
#include "NUTRIENTS.h"
#include "SITERECORD.h"
#include "VEGPARAMS.h"

namespace ROUTINES {

/// Values of one soil layer in the soil file.
constexpr std::size_t InitLayerValues = 82;

/// Values of the one read of the growth file: 65 + 15 per layer.
constexpr std::size_t growthFileValues(std::size_t nLayers) { return 65 + 15 * nLayers; }

/// The name of one initial-state file of site run `SiteIndex`:
/// "data\sites\" + site + "\" + site + `suffix` + ".init".
std::string initFileName(const GeneralData& general, int SiteIndex, std::string_view suffix);

/// Read the four initial-state files of site run `SiteIndex`, in this order:
/// - "_soil": the 82 values of every layer of `site.layers`;
/// - "_veg": the trees `veg` (foliage, wood, roots per layer) and, in
///   `growth`, BudC, BudNut, WoodC, RootC, the allocation nutrients, the
///   stores and NutRatio; FolNutPct follows from the buds (with
///   `vegParams.CarbonFrac`), and the buds then go back into the stores;
/// - "_som": the dead-wood dry mass, `decomposition.NetNMinYr`, the leaf
///   litter and the root-litter nutrients of `litter`, and the organic pools
///   of every layer (somBc is their Mg + Ca + K);
/// - "_grw": the yearly sums and arrays of `growth`, the yearly
///   mineralisation of `decomposition` and `hydro.SnowDayNutDepYr`.
/// The per-layer arrays of the decomposition are made with nLayers elements
/// when its set-up has not made them; the growth model's per-layer yearly
/// arrays are made anew. `site.layers`, `veg.root` and `litter.root` must
/// hold nLayers entries (a mismatch is a program fault and stops).
/// A missing file stops through the file opening; a short file or a value
/// that does not convert stops with the free-format reading's error. A
/// number after the values that the site's layers need (after a layer of the
/// soil file, on the dead-wood row of the organic-matter file, or after the
/// last values of a file) stops with the file, the line and the count. Every
/// value goes through its entry of INPUTBOUNDS: one that no site or stand
/// has in its unit stops at its line with the value as written, as do the
/// base saturation's own limits, an exchange capacity or H+ not above 0, a
/// water content outside the layer's limits, a pool whose nutrients exceed
/// its dry mass, foliage beyond what the canopy of `vegParams` holds and a
/// layer number other than the layer's place.
/// `nutTable` is not used.
void READINIT(FIO::Runtime& rt, GeneralData& general, int SiteIndex, SiteRecord& site, BiomassData& veg,
              const NutrientTable& nutTable, BiomassData& litter, const VegParams& vegParams, GrowthState& growth,
              DECOMPOSE::State& decomposition, HYDROLOGY::State& hydro);

/// The base saturation `EBc` of layer `layer`, value `index` (from 0) of the
/// last read of `unit`, is a fraction that the exchanger holds, from 2^-52
/// to 1 - 2^-52 (the Gapon relation gives no selectivity coefficient at 1
/// and no H+ at 0): another value stops the run at its line, as written,
/// with the hint at percent above 1.
void requireBaseSaturation(FIO::Runtime& rt, int unit, std::size_t index, std::size_t layer, double EBc);

/// Write the four initial-state files of site run `SiteIndex` (status
/// "replace") from the given state, in the reader's order and grouping.
/// No routine calls it.
void WRITEINITFILE(FIO::Runtime& rt, const GeneralData& general, int SiteIndex, const std::vector<SoilLayer>& layers,
                   const BiomassData& veg, const BiomassData& litter, const GrowthState& growth,
                   const DECOMPOSE::State& decomposition, const HYDROLOGY::State& hydro);

/// Built-in trees: foliage 25 and wood 250 g/m2 with 0.25 g/m2 of each
/// nutrient, fine roots 4, 10, 4 g/m2 in layers 1 to 3 and none deeper (one
/// hundredth of the dry mass of each nutrient), and in `growth` the stores,
/// BudC, WoodC and NutRatio. `veg.root` gets nLayers entries (none when
/// negative). No routine calls it.
void DEFAULTVEG(BiomassData& veg, int nLayers, GrowthState& growth);

}  // namespace ROUTINES
