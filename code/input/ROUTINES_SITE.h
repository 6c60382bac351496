// Site set-up: the site path, the site and soil file with its deposition
// table, the forced run settings, the per-site arrays, the run input files,
// the names of the hydrology, decomposition and nutrient tables, and the
// nutrient table "nutrients.txt".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "FIO.h"
#include "TYPES.h"

/// An input file: its name and the unit of the open file.
struct FileSpec {
  std::string name;  ///< file name relative to the working directory (at most 100 characters)
  int unit = -1;     ///< unit of the open file; -1 asks the file opening for a free one
};

/// One nutrient of the nutrient table.
struct NutrientData {
  std::string name;        ///< nutrient name (3 characters), shown in the processes' warnings
  double molarMass = 0.0;  ///< g/mol
  double charge = 0.0;     ///< eq/mol: eq x molarMass / charge gives g
};

/// The nutrient table: [0] N, [1] Mg, [2] Ca, [3] K, in the order of the lines of "nutrients.txt".
using NutrientTable = std::vector<NutrientData>;

struct RunFileNames;
struct RunInputs;

namespace ROUTINES {

constexpr std::size_t SitePathLength = 255;
constexpr std::size_t FileSpecLength = 100;

/// The names that site set-up builds for the rest of the run; rebuilt at
/// every set-up.
struct SiteFiles {
  std::string SitePath;  ///< "data\sites\" + site + "\" + site (at most 255 characters)
  std::string DataRoot;  ///< "data"
  FileSpec HydFile;      ///< hydrology file
  FileSpec DeccFile, DecnFile, DecbcFile, DeckFile;  ///< decomposition kinetics of C, N, Bc, K
  FileSpec LfclasscFile, LfclassnFile, LfclassbcFile, LfclasskFile;  ///< litter-class shares
  FileSpec NutrientsFile;  ///< the nutrient table
};

/// Set up a scenario combination of site run `isite` from its files: the
/// site and soil file with the deposition table of `depScen`, the forced
/// settings, the per-site arrays, the run input files of `climScen` and
/// `mgmtScen`, the names of the remaining tables and the layer reset.
void INITSITE(FIO::Runtime& rt, SiteFiles& files, RunFileNames& names, const RunInputs& in, int isite,
              std::string_view siteFolder, SiteRecord& site, NutrientTable& nutrients, BiomassData& litter,
              BiomassData& Harv, int climScen, int depScen, int mgmtScen);

/// Build the site path of `siteFolder` and the site's name.
std::string sitePathOf(std::string_view siteFolder, std::string_view siteName);
/// Build the ten file names of the run (hydrology, decomposition, nutrients).
void buildFileNames(SiteFiles& files, std::string_view siteFolder, std::string_view siteName, char pathSep);

/// Empty the harvest and litter records and give the nutrient table and the
/// per-layer root arrays of `litter` and `Harv` their sizes.
void ALLOCATEMEM(FIO::Runtime& rt, const GeneralData& general, NutrientTable& nutrients, BiomassData& litter,
                 BiomassData& Harv);
/// Read the nutrient table; `errorFlag` is set false and never true.
void INITNUTS(FIO::Runtime& rt, FileSpec& nutFile, NutrientTable& nutrients, bool& errorFlag);

/// The site's settings that no site file may change: the run ends in 2100,
/// nitrogen immobilisation and denitrification are off, and the concentrations
/// of the incoming water are set by each month's chemistry preparation.
void forceRunSettings(GeneralData& general);
/// The per-layer values every set-up starts from.
void resetLayers(std::vector<SoilLayer>& layers, double MeanAnnualTemp);

}  // namespace ROUTINES
