// Management scenario file: the observed-climate window of the climate file
// and the harvest table of the tree transfers, with the saved twins from which
// every run and every calibration trial starts again.
//
// File layout (free-format reads, one per line):
//   line 1  title (its first word is read)
//   line 2  two labels of line 3
//   line 3  first and last year of observed climate in the climate file
//   line 4  four labels of the harvest table
//   line 5+ one harvest row per line: year, intensity, wood removal share,
//           foliage removal share, soil loss share, root-harvest flag (T/F)
#pragma once

#include <vector>

#include "FIO.h"

/// Module state of the management scenario: the window, the foliage floor
/// after a harvest and the harvest table with its twins. Element i-1 of each
/// array is harvest row i of the file (the rows keep the file's order).
struct ManagementScenario {
  int ClimDataFirstYear = 0;    ///< first calendar year of observed climate in the climate file, yr
  int ClimDataLastYear = 0;     ///< last calendar year of observed climate in the climate file, yr
  double FolMassMinHarv = 0.0;  ///< lower bound of the foliage mass maximum in the year after a harvest, g/m2 dry mass
  bool HarvestTableLoaded = false;  ///< the harvest table holds rows; the tree transfers look at it only while true

  // The harvest table, worked on by the runs (the tree transfers shift it).
  std::vector<int> HarvYear;          ///< calendar year of the event, yr
  std::vector<double> HarvIntens;     ///< share of the stand harvested; -1.0 re-reads the stand part of the initial stand file, 99.0 the whole file
  std::vector<double> WoodRemoveFr;   ///< share of the harvested wood taken off the site (the rest becomes wood litter)
  std::vector<double> FolRemoveFr;    ///< share of the harvested foliage taken off the site (the rest becomes foliage litter)
  std::vector<double> SoilLossFrac;   ///< soil loss share carried with the row; no process uses it
  std::vector<bool> rootharv;         ///< root-harvest flag of the row
  std::vector<bool> HarvAuxFlag;      ///< auxiliary flag handed on with the event; false for every row

  // The saved twins: the table as the scenario file gave it.
  std::vector<int> SavedHarvYear;         ///< saved HarvYear, yr
  std::vector<double> SavedHarvIntens;    ///< saved HarvIntens
  std::vector<double> SavedWoodRemoveFr;  ///< saved WoodRemoveFr
  std::vector<double> SavedFolRemoveFr;   ///< saved FolRemoveFr
  std::vector<double> SavedSoilLossFrac;  ///< saved SoilLossFrac
  std::vector<bool> SavedRootharv;        ///< saved rootharv
  std::vector<bool> SavedHarvAuxFlag;     ///< saved HarvAuxFlag
};

/// Call `f(array, twin)` for each of the seven harvest arrays and its twin,
/// in the order HarvYear, HarvIntens, WoodRemoveFr, FolRemoveFr,
/// SoilLossFrac, rootharv, HarvAuxFlag.
template <class F>
void forEachHarvestPair(ManagementScenario& s, F&& f) {
  f(s.HarvYear, s.SavedHarvYear);
  f(s.HarvIntens, s.SavedHarvIntens);
  f(s.WoodRemoveFr, s.SavedWoodRemoveFr);
  f(s.FolRemoveFr, s.SavedFolRemoveFr);
  f(s.SoilLossFrac, s.SavedSoilLossFrac);
  f(s.rootharv, s.SavedRootharv);
  f(s.HarvAuxFlag, s.SavedHarvAuxFlag);
}

/// Read the management scenario file open on `unit` and close it. Sets the
/// window and FolMassMinHarv; unless `skipHarvestTable`, reads the harvest
/// rows into the arrays and their twins. A file without rows leaves an empty
/// table and HarvestTableLoaded false, so no earlier scenario's events stay
/// in force.
void READ_SCENARIOFILE(FIO::Runtime& rt, int unit, bool skipHarvestTable, ManagementScenario& scen);

/// Make each twin again from its array (length and contents): the driver
/// does it after the set-up of every scenario combination.
void SAVE_HARVEST_TWINS(ManagementScenario& scen);

/// Copy each twin back into its array, element by element over the array's
/// length: every run and calibration trial starts from the table as read.
void RESTORE_HARVEST_TABLE(ManagementScenario& scen);
