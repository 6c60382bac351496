// The management scenario of a run, `ManagementScenario`: the window of
// observed climate in the climate file and the harvest table with its saved
// twins, which the scenario file reader fills and the tree transfers work
// through.
#pragma once

#include <string>
#include <vector>

/// Module state of the management scenario: the window, the foliage floor
/// after a harvest and the harvest table with its twins. Element i-1 of each
/// array is harvest row i of the file (the rows keep the file's order).
struct ManagementScenario {
  int ClimDataFirstYear = 0;    ///< first calendar year of observed climate in the climate file, yr
  int ClimDataLastYear = 0;     ///< last calendar year of observed climate in the climate file, yr
  std::string windowFile;       ///< the management scenario file that gave the window, for the climate file's messages
  int windowLine = 3;           ///< its line that holds the window's first year
  std::vector<int> harvestRowLines;  ///< line of each harvest row in windowFile, for the climate file's messages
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
