// Site set-up: the site path, the site and soil file with its deposition
// table, the forced run settings, the per-site arrays, the run input files,
// the names of the hydrology, decomposition and nutrient tables, and the
// nutrient table "nutrients.txt".
#pragma once

#include <array>
#include <string>
#include <vector>

#include "FIO.h"
#include "NUTRIENTS.h"
#include "SITEFILES.h"
#include "SITERECORD.h"

struct RunFileNames;
struct RunInputs;

namespace ROUTINES {

constexpr std::size_t SitePathLength = 255;
constexpr std::size_t FileSpecLength = 100;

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
