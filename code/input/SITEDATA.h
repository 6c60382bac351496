// The site and soil file and the deposition table of a site.
//
// READVELMFILES reads the site and soil file (SitePath + ".soil", format
// version 1.1; the older versions through READOLDVELMFILES) into the site record: the counts of layers and minerals, the
// years and location, the switches and nitrogen constants, the stream water's
// DOC, CO2 and aluminium, the mineral names and every layer's properties and
// mineral contents. It then reads the deposition table of the scenario with
// READTHEFILE2, converts the values to model units, derives the initial
// sulphate adsorption of the layers and applies the base-cation and ammonium
// options. QUILDERDRIVERS hands the builder of the monthly driver series the
// deposition of each month by stepping through the table as the years pass.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FIO.h"
#include "SITERECORD.h"

namespace SITEDATA {

/// CO2 of the atmosphere, atm: the site and soil file gives the CO2 partial
/// pressures of the stream water and of the layers as multiples of it.
inline constexpr double AtmosphericCO2 = 0.0004;

/// What the deposition lookup keeps from call to call within a scenario
/// combination (a backward step of time resets it, and every combination
/// starts from a fresh one).
struct State {
  int DepositionTableRow = 1;  ///< row (1-based) of site.depositionTable in use
};

/// Read the site and soil file `sitePath` + ".soil" and the deposition table
/// `sitePath` + ".dep" + depScen (one digit) into `site`, in model units. A
/// layer value of a version 1.1 file beyond its bound in the table of
/// INPUTBOUNDS (a value in another unit) stops the run at its line.
void READVELMFILES(FIO::Runtime& rt, std::string_view sitePath, SiteRecord& site, int depScen);

/// Give layers 1 to nLayers of `site` their defaults (zero in every field
/// without one), each with nMinerals zero mineral contents; the layer and
/// mineral-content arrays must already have these sizes.
void DEFAULTSOIL(FIO::Runtime& rt, SiteRecord& site, int nLayers, int nMinerals);

/// Defaults of the settings record for one layer and 14 minerals; unless
/// `keepNames`, the mineral-name array must hold nMinerals names and is blanked.
void DEFAULTGENERAL(FIO::Runtime& rt, GeneralData& general, int nMinerals, bool keepNames);

/// Defaults of the stream record's DOC, CO2 and aluminium solubility.
void DEFAULTSTREAM(StreamWater& stream);

/// Read a site and soil file of the older versions 0.2 to 0.6 into `site`,
/// the file `unit` being positioned after the two words its caller read as
/// `kind` and `version`; version 0.7 is recognised and stops after its mineral
/// names. Layer values stay in file units (pH, percent, logarithms) for the
/// caller's conversions; Ca, Mg and K are lumped and the nitrogen processes
/// off. On return the file is closed and `kind` holds the task word without a
/// leading "continue"; any failure stops the run with its message.
void READOLDVELMFILES(FIO::Runtime& rt, int unit, SiteRecord& site, std::string& kind, std::string& version);

/// Read the headed table prefix + name, which must have nCols columns, from
/// the first row whose key (column 1, rounded) is not below `start`; the row
/// after the last one read is its copy with the largest double as key.
/// `last` is the last key that the table's lookups reach: a row after it
/// that does not read ends the table, and rows after it (as rows before
/// `start`) may stand out of order among themselves; every other row comes
/// after the row before it. nLines is the number of lines of the file,
/// heading line included; row := 1. A table without a row of the key
/// `start` gives a warning, followed by `startNote` (where `start` comes
/// from) when that is not empty. A heading line with another number of
/// columns than nCols stops the run, naming the line.
void READTHEFILE2(FIO::Runtime& rt, std::string_view prefix, std::string_view name, double start, double last,
                  std::vector<std::vector<double>>& table, int nCols, int& nLines, int& row,
                  std::string_view startNote = {});

/// The deposition (SO4, Cl, NO3, NH4, Ca, Mg, K, Na, meq/m2/yr) of the driver
/// record at `time` (yr). A row holds from the call whose time equals its key
/// within dt x 0.001 until the call that reaches the next key; dt comes in as
/// the distance the previous call returned (0 on the first call of a series)
/// and goes out as the distance from `time` to the next key.
void QUILDERDRIVERS(FIO::Runtime& rt, State& st, double time, double& dt, double& dep1, double& dep2,
                    double& dep3, double& dep4, double& dep5, double& dep6, double& dep7, double& dep8,
                    SiteRecord& site);

}  // namespace SITEDATA
