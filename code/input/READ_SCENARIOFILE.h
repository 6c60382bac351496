// Management scenario file: the observed-climate window of the climate file
// and the harvest table of the tree transfers, with its saved twins (the
// table as read; the driver starts every run from a state that holds it).
//
// File layout (free-format reads, one per line):
//   line 1  title (its first word is read)
//   line 2  two labels of line 3
//   line 3  first and last year of observed climate in the climate file
//   line 4  four labels of the harvest table
//   line 5+ one harvest row per line: year, intensity, wood removal share,
//           foliage removal share, soil loss share, root-harvest flag (T/F)
#pragma once

#include "FIO.h"
#include "GENERALDATA.h"
#include "MANAGEMENTSCENARIO.h"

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
/// in force. A row that the run could never take (before the start year of
/// `general`, or not after the row before it within its end year) stops the
/// run at its line.
void READ_SCENARIOFILE(FIO::Runtime& rt, int unit, bool skipHarvestTable, const GeneralData& general,
                       ManagementScenario& scen);

/// Make each twin again from its array (length and contents).
void SAVE_HARVEST_TWINS(ManagementScenario& scen);
