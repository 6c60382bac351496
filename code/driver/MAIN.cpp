#include "MAIN.h"

#include <memory>

#include "BIODIVERSITY.h"
#include "HYDROLOGY.h"
#include "INITVARS.h"
#include "READINIT.h"
#include "ROUTINES_SITE.h"
#include "RUNQUILDER.h"
#include "STOP.h"
#include "TYPES.h"
#include "WEATH.h"

namespace {

const std::string& siteNameOf(const MainState& m) {
  return m.site.general.siteName.at(static_cast<std::size_t>(m.SiteIndex - 1));
}

/// Initialisation of a combination from the input files, in its fixed order.
void initialise(FIO::Runtime& rt, MainState& m, int c, int d, int mg) {
  const RunInputs inputs{m.veg, m.growth, m.hydro, m.scenario, m.deposition, m.climate};
  ROUTINES::INITSITE(rt, m.files, m.runFiles, inputs, m.SiteIndex, m.SiteFolder, m.site, m.nutTable, m.litter, m.Harv,
                     c, d, mg);
  GeneralData& g = m.site.general;
  const double soilTemp = m.site.layers.empty() ? 0.0 : m.site.layers[0].soilTemp;
  WQ::INITWATERCHEMISTRY(m.waterChemistry, soilTemp);
  WEATH::INITWEATH(rt, m.weathering, soilTemp, g.internalTimeUnit, g.nMinerals, false, g.mineralNames,
                   std::string(FIO::rtrim(m.SiteFolder)).append("\\"));
  HYDROLOGY::INITHYDRO(rt, m.hydro, m.veg, m.site.layers, m.files.HydFile, g.nLayers, m.ErrorFlag);
  ROUTINES::CHECKERROR(rt, m.ErrorFlag, "initializing hydrology");
  ROUTINES::INITNUTS(rt, m.files.NutrientsFile, m.nutTable, m.ErrorFlag);
  ROUTINES::CHECKERROR(rt, m.ErrorFlag, "initializing nutrients");
  DECOMPOSE::INITMORVAT(rt, m.decomposition, m.files, g, m.litterDecay, m.ErrorFlag, m.site.layers, m.SiteIndex);
  ROUTINES::CHECKERROR(rt, m.ErrorFlag, "initialising morvat");
  const std::size_t s = static_cast<std::size_t>(m.SiteIndex - 1);
  BIODIVERSITY::INITGRNDVEG(rt, g.groundVegFile.at(s), m.plants, m.nPlants, m.cover, g.location[1],
                            g.regionClass.at(s));
  m.ResultsFolder = std::string(FIO::rtrim(m.SiteFolder)).append("\\results");
  PRINTOUT::INITOUTPUT(rt, m.printout, m.ResultsFolder, g.nLayers, m.nPlants, m.plants, FIO::rtrim(siteNameOf(m)), c,
                       d, mg);
  LAYERPRINTOUT::CHOOSEOUTPUT(rt, m.layerPrintout);
  if (g.readInit)
    ROUTINES::READINIT(rt, g, m.SiteIndex, m.site, m.site.veg, m.nutTable, m.litter, m.veg, m.growth, m.decomposition,
                       m.hydro);
  LAYERPRINTOUT::OPENRESULTFILES(rt, m.layerPrintout, m.ResultsFolder, siteNameOf(m), g.nLayers, c, d, mg);
}

/// The run state of a combination: the run control and the run copies.
void makeRunState(FIO::Runtime& rt, MainState& m) {
  m.run.LastYear = -999;
  m.site.general.internalTimeUnit = 31536000.0;
  m.run.RunTime = m.site.general.startYear;
  m.run.LastDay = 351.0;
  m.run.TimeStep = 0.0;
  TYPES::ASSIGN_GENERAL(m.RunGeneral, m.site.general);
  TYPES::ASSIGN_BIOMASS(m.RunVeg, m.site.veg);
  m.RunStream = m.site.stream;
  INITVARS(rt, m.waterChemistry, m.site.general, m.site);
  TYPES::ASSIGN_SOIL(m.RunLayers, m.site.layers);
}

void makeRunCopies(MainState& m) {
  TYPES::ASSIGN_SOIL(m.RunLayers, m.site.layers);
  TYPES::ASSIGN_GENERAL(m.RunGeneral, m.site.general);
  TYPES::ASSIGN_BIOMASS(m.RunVeg, m.site.veg);
}

/// Stored calibrated base saturation, where an earlier calibration left it.
void storedBaseSaturation(FIO::Runtime& rt, MainState& m) {
  ROUTINES::RETREIVE_CAL(rt, siteNameOf(m), m.site.general.nLayers, m.site.layers);
  makeRunCopies(m);
}

/// The model state of a scenario combination as a fresh program start gives
/// it; `site.general` and what the program run keeps stay as they are.
void renewCombinationState(MainState& m) {
  GeneralData general = std::move(m.site.general);
  static_cast<CombinationState&>(m) = CombinationState{};
  m.site.general = std::move(general);
}

}  // namespace

void setUpCombination(FIO::Runtime& rt, MainState& m, int c, int d, int mg, bool firstCombination) {
  renewCombinationState(m);
  initialise(rt, m, c, d, mg);
  makeRunState(rt, m);
  if (firstCombination && m.RunGeneral.calibrate)
    calibrateBaseSaturation(rt, m);
  else
    storedBaseSaturation(rt, m);
}

void runCombination(FIO::Runtime& rt, MainState& m, int c, int d, int mg, bool firstCombination) {
  setUpCombination(rt, m, c, d, mg, firstCombination);
  RUNQUILDER(rt, m, true);
}

void MAIN(FIO::Runtime& rt, MainState& m) {
  ROUTINES::INITIALISE(rt, m.routines, m.site.general);
  const ScenarioLists& lists = m.routines.scenarioLists;
  const int nSites = m.site.general.nSites;
  for (m.SiteIndex = 1; m.SiteIndex <= nSites; ++m.SiteIndex) {
    m.SiteFolder = std::string("data\\sites\\").append(FIO::rtrim(siteNameOf(m)));
    for (std::size_t ci = 0; ci < lists.climateScenarios.size(); ++ci)
      for (std::size_t di = 0; di < lists.depositionScenarios.size(); ++di)
        for (std::size_t mi = 0; mi < lists.managementScenarios.size(); ++mi)
          runCombination(rt, m, lists.climateScenarios[ci], lists.depositionScenarios[di],
                         lists.managementScenarios[mi], ci == 0 && di == 0 && mi == 0);
  }
  FIO::pause(rt);
}

void MAIN(FIO::Runtime& rt) {
  // The model state is large; it lives on the heap for the whole run.
  auto m = std::make_unique<MainState>();
  MAIN(rt, *m);
}
