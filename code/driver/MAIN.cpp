#include "MAIN.h"

#include <memory>
#include <set>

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
  HYDROLOGY::INITHYDRO(rt, m.hydro, m.veg, m.site.layers, m.files.HydFile, g.nLayers, m.ErrorFlag,
                       m.site.soilPlaces);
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

/// Every scenario combination of every site run, in the order of the run:
/// `combination`(c, d, mg, first) with `m.SiteIndex` and `m.SiteFolder` set
/// for its site run, `first` for the first combination of the site run. A
/// combination that gives false ends the walk.
template <class F>
void forEachCombination(MainState& m, F&& combination) {
  const ScenarioLists& lists = m.routines.scenarioLists;
  const int nSites = m.site.general.nSites;
  for (m.SiteIndex = 1; m.SiteIndex <= nSites; ++m.SiteIndex) {
    m.SiteFolder = std::string("data\\sites\\").append(FIO::rtrim(siteNameOf(m)));
    for (std::size_t ci = 0; ci < lists.climateScenarios.size(); ++ci)
      for (std::size_t di = 0; di < lists.depositionScenarios.size(); ++di)
        for (std::size_t mi = 0; mi < lists.managementScenarios.size(); ++mi)
          if (!combination(lists.climateScenarios[ci], lists.depositionScenarios[di], lists.managementScenarios[mi],
                           ci == 0 && di == 0 && mi == 0))
            return;
  }
}

/// The check of scenario combination (c, d, mg) on the state of the check
/// `m`: its set-up up to the calibrated base saturation, with the readers
/// and stops of the set-up, in a rehearsal (the result files it opens are
/// connected to nothing, and what it writes to the console shows only at a
/// stop). In place of the calibration, its targets are read; the stored
/// base saturation is read where the run reads one that an earlier program
/// run left: not where a calibration of this run, in the first combination
/// of a site run of the same site, writes it anew first (`rewritten` holds
/// those sites). False where the set-up asks a question, which the check
/// does not ask: the run asks it where it comes.
bool checkCombination(FIO::Runtime& rt, MainState& m, int c, int d, int mg, bool first,
                      std::set<std::string>& rewritten) {
  FIO::Rehearsal rehearsal(rt);
  try {
    renewCombinationState(m);
    initialise(rt, m, c, d, mg);
    makeRunState(rt, m);
    const std::string site(FIO::rtrim(siteNameOf(m)));
    if (first && m.RunGeneral.calibrate) {
      readCalibrationTargets(rt, m);
      rewritten.insert(site);
    } else if (!rewritten.contains(site)) {
      storedBaseSaturation(rt, m);
    }
  } catch (const FIO::Unasked&) {
    return false;
  }
  return true;
}

}  // namespace

void checkInputFiles(FIO::Runtime& rt, const MainState& m) {
  // What the set-ups keep from one combination to the next (the tables of
  // the first site run, the mineral table, the solver's bracket) changes
  // here only in the copy, as the run will change it.
  const auto check = std::make_unique<MainState>(m);
  check->trace = nullptr;
  std::set<std::string> rewritten;
  forEachCombination(*check, [&](int c, int d, int mg, bool first) {
    return checkCombination(rt, *check, c, d, mg, first, rewritten);
  });
}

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
  checkInputFiles(rt, m);
  forEachCombination(m, [&](int c, int d, int mg, bool first) {
    runCombination(rt, m, c, d, mg, first);
    return true;
  });
  FIO::pause(rt);
}

void MAIN(FIO::Runtime& rt) {
  // The model state is large; it lives on the heap for the whole run.
  auto m = std::make_unique<MainState>();
  MAIN(rt, *m);
}
