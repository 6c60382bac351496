// The monthly and yearly result files of a run with output.
//
// Ten tab-separated text files in the site's results folder: eight with one
// row per monthly step (trees, water, uptake, nutrient concentrations and
// pools of the trees, mineralisation, leaching, dissolved organic carbon) and
// two with one row per model year (soil organic matter of the top layer,
// ground-vegetation cover). INITOUTPUT opens them and writes their header
// lines at the set-up of every scenario combination; the run with output
// fills them through PRINTMONTHLY and PRINTANNUALLY and closes them with
// CLOSE_OUTPUTFILES. The silent calibration runs write nothing into them.
//
// Every file name carries the scenario code `RunCode`, so each combination
// has its own files, and a later run of the same combination writes them anew.
// Rows are fixed-width fields joined by single TABs; a row with more values
// than its layout holds goes on in a new line that begins with the TAB of the
// next value. Quotients whose divisor is zero (wood, root or bud mass, organic
// nitrogen of the top layer) are written as the IEEE result, "Infinity" or
// "NaN"; the foliage percentages are 0 for trees without foliage.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "BIOMASS.h"
#include "CLIMATE.h"
#include "FIO.h"
#include "GENERALDATA.h"
#include "GROUNDVEGETATION.h"
#include "GROWTHSTATE.h"
#include "HYDROLOGYSTATE.h"
#include "SOILLAYER.h"

namespace PRINTOUT {

/// Module state of the result files, set by INITOUTPUT.
struct State {
  std::string RunCode;  ///< scenario numbers of the combination, one digit each: climate, deposition, management ("213")
  // Units of the ten files, in the order they are opened; -1 when not open.
  int TreUnit = -1;             ///< site.tre.code.txt: trees
  int WatUnit = -1;             ///< site.wat.code.txt: water
  int UptakeResUnit = -1;       ///< uptakeres.code.txt: actual and potential uptake per layer
  int VegNutResUnit = -1;       ///< vegnutres.code.txt: nutrient stores and concentrations of the trees
  int NutPoolsVegUnit = -1;     ///< nutpoolsveg.code.txt: nutrient stores, store limits and buds
  int MineralisationUnit = -1;  ///< decomposed.code.txt: mineralisation per layer
  int SomUnit = -1;             ///< site.som.code.txt: soil organic matter of the top layer, yearly
  int LeachMonthlyUnit = -1;    ///< Leachmonthly.code.txt: leaching
  int DocUnit = -1;             ///< DOC.code.txt: dissolved organic carbon per layer
  int VegUnit = -1;             ///< site.code.veg: ground-vegetation cover, yearly
  std::vector<std::string> layerLabels;  ///< "1" to nLayers: the suffixes of the per-layer column names
  std::vector<FIO::Item> row;            ///< the items of the row being written, reused from row to row
};

/// Make `RunCode` and the layer labels, open the ten files in the results
/// folder (existing files of the same names are written anew) and write their
/// header lines. A file that cannot be opened stops the run in OPENFILE.
void INITOUTPUT(FIO::Runtime& rt, State& st, std::string_view ResultsFolder, int nLayers, int nPlants,
                const std::vector<PlantGroup>& plants, std::string_view siteName, int climScen, int depScen,
                int mgmtScen);

/// Write the month's rows of the eight monthly files, in the order trees,
/// water, uptake, tree nutrient concentrations, tree nutrient pools,
/// mineralisation, leaching, dissolved organic carbon. `MonthIndex` is the
/// step's record in `clim.ClimData` (1 = first).
void PRINTMONTHLY(FIO::Runtime& rt, State& st, const GeneralData& RunGeneral, const std::vector<SoilLayer>& RunLayers,
                  const BiomassData& RunVeg, int MonthIndex, double RunTime, int nLayers, const BiomassData& Harv,
                  double TimeStep, const GrowthState& growth, const HYDROLOGY::State& hydro,
                  const ClimateSeries& clim);

/// Write the year's rows of the soil organic matter file and the cover file
/// (at the December record); nothing when `year` is -999.
void PRINTANNUALLY(FIO::Runtime& rt, State& st, const std::vector<SoilLayer>& RunLayers, int year,
                   const std::vector<double>& cover, int nPlants, const GrowthState& growth,
                   const BIODIVERSITY::State& veg);

/// Close the ten files.
void CLOSE_OUTPUTFILES(FIO::Runtime& rt, State& st);

}  // namespace PRINTOUT
