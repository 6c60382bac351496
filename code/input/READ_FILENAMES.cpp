/*
 * Builds the names of the four run input files and reads each file through its reader in a fixed
 * order. Vegetation parameters come before the stand, because STAND_INIT uses them. The scenario
 * comes before the climate series, because READMO needs its observed-climate window. The climate
 * file is opened twice: first for the average year, then for the series. READ_BATCH takes the
 * names from a batch file instead.
 */
#include "READ_FILENAMES.h"

#include "MYOPENFILE.h"
#include "READ_CLIMATE_DATA.h"
#include "READ_SCENARIOFILE.h"
#include "READ_STAND.h"

namespace {

constexpr std::size_t NameLength = 255;

// Truncates to 255 characters before dropping trailing blanks, so a 300-character name keeps its
// first 255.
std::string cut(std::string s) {
  if (s.size() > NameLength) s.resize(NameLength);
  return std::string(FIO::rtrim(s));
}

int openOld(FIO::Runtime& rt, const std::string& name) {
  int unit = -1;
  MYOPENFILE::OPENFILE(rt, unit, name, "old", "read");
  return unit;
}

}  // namespace

void READ_FILENAMES(FIO::Runtime& rt, RunFileNames& names, const RunInputs& in, std::string_view sitePath,
                    std::string_view vegFile, SiteRecord& site, int climScen, int mgmtScen) {
  const std::string path(FIO::rtrim(sitePath));
  names.VegParFileName = cut(std::string(FIO::rtrim(vegFile.substr(0, std::min(vegFile.size(), NameLength)))));
  names.StandFileName = "data\\common\\sitefile.site";
  // With the path "site1" and management scenario 2 this gives "site1.sce2"; the digit is written
  // in a one-character field.
  names.ScenarioFileName = cut(std::string(path).append(".sce").append(FIO::fieldI(mgmtScen, 1)));
  names.ClimateFileName = cut(std::string(path).append(".clim").append(FIO::fieldI(climScen, 1)));

  const int nLayers = site.general.nLayers;
  READ_STAND::READ_VEG_PAR(rt, in.veg, nLayers, openOld(rt, names.VegParFileName));
  READ_STAND::STAND_INIT(rt, in.growth, in.veg, in.hydro.SnowPack, in.hydro.SnowSolutes, nLayers, site.layers,
                         site.veg, openOld(rt, names.StandFileName), false, false);
  READ_SCENARIOFILE(rt, openOld(rt, names.ScenarioFileName), site.general.skipHarvestTable, site.general,
                    in.scenario);
  // READMO fills the years around the window with `clim.Ave`, so the average year must be read
  // first.
  READ_AVERAGE_CLIMATE(rt, openOld(rt, names.ClimateFileName), in.climate);
  READ_CLIMATE_DATA::READMO(rt, openOld(rt, names.ClimateFileName), site, in.scenario, in.deposition, in.climate);
}

void READ_BATCH(FIO::Runtime& rt, RunFileNames& names, std::string_view dataRoot, int unit) {
  std::string* const targets[] = {&names.VegParFileName, &names.StandFileName, &names.ScenarioFileName,
                                  &names.ClimateFileName};
  // The batch lines are read in the order of `targets`: vegetation, stand, scenario, climate.
  for (std::string* name : targets) FIO::READ(rt, unit, FIO::TXT(*name, NameLength));
  const std::string root(FIO::rtrim(dataRoot));
  // The vegetation, stand and scenario files lie in the vegetation folder of
  // the data root, the climate file in the data root itself.
  for (std::string* name : {&names.VegParFileName, &names.StandFileName, &names.ScenarioFileName})
    *name = cut(std::string(root).append("\\veget\\").append(FIO::rtrim(*name)));
  names.ClimateFileName = cut(std::string(root).append("\\").append(FIO::rtrim(names.ClimateFileName)));
  FIO::close(rt, unit);
}
