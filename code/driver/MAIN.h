// The main program: start-up, the site runs and their scenario combinations,
// the set-up of each combination in its fixed order, the run copies, and the
// run with output. It owns the whole model state.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ALLYR.h"
#include "ANNUALSUMS.h"
#include "CALIBRATION.h"
#include "CLIMATE.h"
#include "DECOMPOSE.h"
#include "DECOMPOSESTATE.h"
#include "FIO.h"
#include "GROUNDVEGETATION.h"
#include "GROWTHSTATE.h"
#include "HYDROLOGYSTATE.h"
#include "LAYERPRINTOUT.h"
#include "MANAGEMENTSCENARIO.h"
#include "NUTRIENTS.h"
#include "NUTUPT.h"
#include "PRINTOUT.h"
#include "READ_FILENAMES.h"
#include "ROUTINES.h"
#include "SITEDATA.h"
#include "SITEFILES.h"
#include "SITERECORD.h"
#include "STANDDYNAMICS.h"
#include "TRANS.h"
#include "VEGPARAMS.h"
#include "WATER.h"
#include "WEATH.h"
#include "WQ.h"

/// Run-control values shared by the main program and the monthly loop.
struct RunControl {
  double RunTime = 0.0;   ///< model time at the start of the current step, yr
  double TimeStep = 0.0;  ///< length of the current step, yr
  int NDays = 0;          ///< days of the current step
  int LastYear = -999;    ///< year of the previous climate record
  double LastDay = 351.0; ///< day of year of the previous climate record; carried from run to run
  int MonthIndex = 0;     ///< index (from 1) in ClimData of the current record
};

/// The model state of one scenario combination: the initial state of the
/// site run, its run copies, the step variables and the state of every
/// module that a set-up reader fills or a run advances.
///
/// At the set-up of every scenario combination, and so of every site run,
/// all of it is renewed: it starts from a default-constructed record, as at
/// a fresh program start, before the set-up's readers fill what they read
/// (`setUpCombination`). The one part kept is the settings record
/// `site.general`: it holds the run configuration of the start-up, and the
/// site's settings, which the site and soil file reader and the site set-up
/// write anew (a field that the site's files do not set keeps the value of
/// the set-up before).
///
/// A combination that calibrates runs many times (the calibration trials,
/// then the run with output); each of those runs starts from a copy of this
/// state as the set-up left it (`restoreSetUpState`), so nothing passes from
/// one run to the next within the combination. What does pass, from run to
/// run and from combination to combination, is held in `MainState`.
struct CombinationState {
  // The initial state of the site run.
  SiteRecord site;
  NutrientTable nutTable;
  std::string ResultsFolder;  ///< SiteFolder + "\results"
  bool ErrorFlag = false;

  // Run copies and the records of the step.
  GeneralData RunGeneral;
  std::vector<SoilLayer> RunLayers;
  BiomassData RunVeg;
  StreamWater RunStream;
  BiomassData litter;  ///< litter of the current step
  BiomassData Harv;    ///< biomass removed by the current harvest
  InputConcentrations inputConcentrations;

  // Run control and the step variables of the monthly loop.
  RunControl run;
  bool NewMonth = false;
  std::array<double, 5> DeadWoodFlux{};  ///< dead wood passed to decomposition in the step: N, Mg, Ca, K, then the dry mass, g/m2
  bool ChemistryOk = true;
  bool HarvAuxFlagNow = false;
  bool VegFirstCall = true;
  std::vector<std::array<double, 7>> resp;  ///< the seven responses of each plant group

  // Ground vegetation of the site run.
  std::vector<PlantGroup> plants;
  int nPlants = 0;
  std::vector<double> cover;

  // Module states.
  ROUTINES::SiteFiles files;
  RunFileNames runFiles;
  SITEDATA::State deposition;
  ManagementScenario scenario;
  ClimateSeries climate;
  VegParams veg;
  GrowthState growth;
  TRANS::State trans;  ///< the shares of the harvest in progress
  ALLYR::State allocation;
  STANDDYNAMICS::State stand;  ///< the mean tree's dimensions (no process calls its routines)
  HYDROLOGY::State hydro;
  NUTUPT::State uptake;  ///< the base-cation shares of the uptake step
  DECOMPOSE::State decomposition;
  BIODIVERSITY::State vegetation;
  PRINTOUT::State printout;
  LAYERPRINTOUT::State layerPrintout;
  CalibrationState calibration;
};

/// The main program's variables: the model state of the current scenario
/// combination, and what the program run keeps from one combination and
/// site run to the next:
/// - the start-up's results: the scenario lists (`routines`) and the run
///   configuration in `site.general`;
/// - the loop position, `SiteIndex` and `SiteFolder`;
/// - the decomposition tables `litterDecay`, read at the first site run only;
/// - the water chemistry `waterChemistry`: its adaptive bracket factors and
///   their histograms, which change only the solver's path to the same root
///   (its equilibrium constants are set anew at every set-up);
/// - the mineral table of the weathering, `weathering`, which its module
///   keeps for the whole program run; every set-up brings it up to date for
///   the site's minerals and the set-up's soil temperature, so nothing of a
///   run passes through it to the next combination.
struct MainState : CombinationState {
  ROUTINES::State routines;
  int SiteIndex = 0;       ///< current site run, from 1
  std::string SiteFolder;  ///< "data\sites\" + site name
  LitterDecayParams litterDecay;
  WQ::WaterChemistryState waterChemistry;
  WEATH::State weathering;  ///< the mineral table and its rate constants at the current soil temperature

  /// When set, the monthly loop records the name of every process it calls.
  std::vector<const char*>* trace = nullptr;
};

/// Run the program on the files under the working directory. Ends by
/// returning (normal end) or by FIO::ProgramEnd (a stop).
void MAIN(FIO::Runtime& rt);
/// The same on a given state (for tests).
void MAIN(FIO::Runtime& rt, MainState& m);
/// The check before the first month: every input file that the set-ups of
/// the run will read, for every site run and scenario combination of the
/// run configuration in `m` (as the start-up left it), read and checked in
/// the order of the run by the readers of the set-up, so that a slip in any
/// of them stops the program with the message of its reader before the
/// first calibration or month, and before any result file or calibrated
/// base saturation file is written. It works on a copy of `m` and in a
/// rehearsal (FIO::Rehearsal): it changes nothing that the run carries from
/// one combination to the next, writes no file, and shows nothing but the
/// console of the set-up that stops, from its start. A question of a
/// set-up ends the check there, unasked.
void checkInputFiles(FIO::Runtime& rt, const MainState& m);
/// Set up scenario combination (c, d, mg) of site run m.SiteIndex: a fresh
/// model state of the combination, the input files, the run state, the
/// calibrated or stored base saturation.
void setUpCombination(FIO::Runtime& rt, MainState& m, int c, int d, int mg, bool firstCombination);
/// Set up scenario combination (c, d, mg) of site run m.SiteIndex and run it.
void runCombination(FIO::Runtime& rt, MainState& m, int c, int d, int mg, bool firstCombination);
