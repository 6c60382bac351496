// The run copies of the model's records.
//
// A site run starts from one `SiteRecord` that its input files fill: the
// settings (`GeneralData`), the soil layers (`SoilLayer`), the trees
// (`BiomassData`), the stream water (`StreamWater`) and the calibration
// observations. The processes never work on that initial state: every run and
// every calibration trial works on run copies made by the ASSIGN routines
// below. The copies are partial on purpose: a field that an ASSIGN does not
// copy starts the run at the type's default, so run sums, per-run flags and
// values of the site file that no process reads never leak from the initial
// record (or from an earlier run) into a run.
//
// The records themselves are in code/model (SITERECORD.h and the headers it
// includes).
#pragma once

#include <vector>

#include "BIOMASS.h"
#include "GENERALDATA.h"
#include "SOILLAYER.h"

namespace TYPES {

/// Make `target` a fresh run copy of `source`: the counts, mineral and
/// per-site names, region classes, process switches, nitrogen and uptake
/// constants, incoming-water values, years, location and time unit are
/// copied; every other field holds the `GeneralData` default.
void ASSIGN_GENERAL(GeneralData& target, const GeneralData& source);

/// Make `target` a copy of `source`, layer by layer, with the yearly sums and
/// the values that no process reads at zero.
void ASSIGN_SOIL(std::vector<SoilLayer>& target, const std::vector<SoilLayer>& source);

/// Make `target` equal to `source` in every value; a `root` array of the
/// right size is reused.
void ASSIGN_BIOMASS(BiomassData& target, const BiomassData& source);

/// Set every pool of `record` to zero; the number of root pools stays.
void NULLITTER(BiomassData& record);

}  // namespace TYPES
