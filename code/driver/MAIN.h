// The main program: start-up, the site runs and their scenario combinations,
// the set-up of each combination in its fixed order, the run copies, and the
// run with output. It owns the whole model state.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ALLYR.h"
#include "ANNUALSUMS.h"
#include "BIODIVERSITY.h"
#include "CALIBRATION.h"
#include "DECOMPOSE.h"
#include "FIO.h"
#include "HYDROLOGY.h"
#include "LAYERPRINTOUT.h"
#include "NUTUPT.h"
#include "PRINTOUT.h"
#include "READ_CLIMATE_DATA.h"
#include "READ_FILENAMES.h"
#include "READ_SCENARIOFILE.h"
#include "READ_STAND.h"
#include "ROUTINES.h"
#include "ROUTINES_SITE.h"
#include "SITEDATA.h"
#include "STANDDYNAMICS.h"
#include "TRANS.h"
#include "TYPES.h"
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

/// The main program's variables: the initial state of the current site run,
/// its run copies, the step variables and the state of every module. They
/// live for the whole program run.
///
/// What carries from one run to the next within a scenario combination
/// (calibration trials, then the run with output): the run copies are made
/// anew from `site` and the forest state is restored from ForestStateBackup
/// before each run, and the monthly loop resets its run-start values; but
/// `run.LastDay`, `Harv`, `DeadWoodFlux`, `cover`, the rest of `growth`, the
/// decomposition and hydrology states (the snow pack among them) and the
/// chemistry's bracket factor carry over as the previous run left them.
struct MainState {
  // Start-up and the initial state of the site run.
  ROUTINES::State routines;
  SiteRecord site;
  NutrientTable nutTable;
  int SiteIndex = 0;          ///< current site run, from 1
  std::string SiteFolder;     ///< "data\sites\" + site name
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
  ANNUALSUMS::ForestBackup ForestStateBackup{};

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
  LitterDecayParams litterDecay;
  BIODIVERSITY::State vegetation;
  WQ::WaterChemistryState waterChemistry;
  WEATH::State weathering;  ///< the mineral table and its rate constants at the current soil temperature
  PRINTOUT::State printout;
  LAYERPRINTOUT::State layerPrintout;
  CalibrationState calibration;

  /// When set, the monthly loop records the name of every process it calls.
  std::vector<const char*>* trace = nullptr;
};

/// Run the program on the files under the working directory. Ends by
/// returning (normal end) or by FIO::ProgramEnd (a stop).
void MAIN(FIO::Runtime& rt);
/// The same on a given state (for tests).
void MAIN(FIO::Runtime& rt, MainState& m);
/// Set up scenario combination (c, d, mg) of site run m.SiteIndex: the
/// input files, the run state, the calibrated or stored base saturation.
void setUpCombination(FIO::Runtime& rt, MainState& m, int c, int d, int mg, bool firstCombination);
/// Set up scenario combination (c, d, mg) of site run m.SiteIndex and run it.
void runCombination(FIO::Runtime& rt, MainState& m, int c, int d, int mg, bool firstCombination);
