// The four run input files of a scenario combination: vegetation parameters,
// initial stand, management scenario and climate file, named and read in
// this order.
#pragma once

#include <string>
#include <string_view>

#include "CLIMATE.h"
#include "FIO.h"
#include "GROWTHSTATE.h"
#include "HYDROLOGYSTATE.h"
#include "MANAGEMENTSCENARIO.h"
#include "SITEDATA.h"
#include "SITERECORD.h"
#include "VEGPARAMS.h"

/// The names of the run input files; rebuilt at every call of READ_FILENAMES.
struct RunFileNames {
  std::string VegParFileName;    ///< the site run's vegetation parameter file
  std::string StandFileName;     ///< "data\common\sitefile.site"; the tree transfers reopen it by this name
  std::string ScenarioFileName;  ///< SitePath + ".sce" + management scenario digit
  std::string ClimateFileName;   ///< SitePath + ".clim" + climate scenario digit
};

/// What the run input files fill.
struct RunInputs {
  VegParams& veg;
  GrowthState& growth;
  HYDROLOGY::State& hydro;
  ManagementScenario& scenario;
  SITEDATA::State& deposition;
  ClimateSeries& climate;
};

/// Build the four names and read the files: vegetation parameters, initial
/// stand, management scenario, the climate file's average year, then the
/// climate file again for the run's monthly series.
void READ_FILENAMES(FIO::Runtime& rt, RunFileNames& names, const RunInputs& in, std::string_view sitePath,
                    std::string_view vegFile, SiteRecord& site, int climScen, int mgmtScen);

/// Read the four names from the batch file open on `unit`, one name a line
/// (vegetation parameters, initial stand, management scenario, climate), and
/// close it. The first three are taken from `dataRoot` + "\veget\", the
/// climate file from `dataRoot` + "\". No routine of the model calls it.
void READ_BATCH(FIO::Runtime& rt, RunFileNames& names, std::string_view dataRoot, int unit);
