// Run configuration and start-up: the defaults of the run settings, the
// banner, the run configuration "data\common\initfile.txt" with its site runs
// and scenario lists, the platform settings, and the set-up error check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "FIO.h"
#include "GENERALDATA.h"
#include "SOILLAYER.h"

/// The three scenario-number lists of the run configuration; every
/// combination of one number of each is run (first list outermost). Each
/// number is one digit, 0 to 9, and becomes one digit of the run code.
struct ScenarioLists {
  std::vector<int> climateScenarios;     ///< digit of the climate file; first digit of the run code
  std::vector<int> depositionScenarios;  ///< digit of the deposition table; second digit
  std::vector<int> managementScenarios;  ///< digit of the management scenario file; third digit
};

namespace ROUTINES {

/// What the start-up keeps for the whole program run.
struct State {
  ScenarioLists scenarioLists;  ///< filled once by READSCENS
  int InitFileUnit = -1;        ///< unit of the run configuration file, kept from call to call
};

/// Default settings, banner, run configuration, OSCode and PathSep.
void INITIALISE(FIO::Runtime& rt, State& st, GeneralData& general);
/// The three scenario lines: every digit before an exclamation mark in the
/// first 20 characters of each line is one scenario number.
void READSCENS(FIO::Runtime& rt, int unit, ScenarioLists& lists);
/// Stop with "error in " and the step's name when `flag` is true.
void CHECKERROR(FIO::Runtime& rt, bool flag, std::string_view step);

/// The site's calibrated base saturation file: "data\sites\" + site + "\" +
/// site + ".bs", written after a calibration and read back by the site's
/// other scenario combinations and by later program runs.
std::string calibrationFileName(std::string_view siteName);
/// Write the calibrated EBc and bcSelectivity of every layer.
void SAVE_CAL(FIO::Runtime& rt, std::string_view siteName, int nLayers, const std::vector<SoilLayer>& layers);
/// Read them back into the layers when the file exists; otherwise nothing changes.
void RETREIVE_CAL(FIO::Runtime& rt, std::string_view siteName, int nLayers, std::vector<SoilLayer>& layers);

}  // namespace ROUTINES
