/*
 * Sets up one site run. INITSITE empties the litter and harvest records and builds the site path.
 * It then reads the site and soil file with its deposition table, overrides some of what that file
 * set, sizes the nutrient table and the per-layer root arrays, and reads the run's file names.
 * Last, it builds the table file names and resets the layers. ALLOCATEMEM and resetLayers depend
 * on the layer count and layers that READVELMFILES has just set. INITNUTS reads the nutrients file
 * whose name buildFileNames sets.
 */
#include "ROUTINES_SITE.h"

#include <array>

#include "INPUTBOUNDS.h"
#include "MYOPENFILE.h"
#include "READ_FILENAMES.h"
#include "SITEDATA.h"

namespace ROUTINES {

namespace {

// Stores s back into itself through FIO::storeText with the given length, passing a copy so the
// source is a separate string.
std::string cut(std::string s, std::size_t length) {
  FIO::storeText(s, std::string(s), length);
  return s;
}

}  // namespace

// Folder "sites " and name "s1 " give "sites\s1": trailing blanks are trimmed, and the backslash
// is used whatever rt.PathSep is.
std::string sitePathOf(std::string_view siteFolder, std::string_view siteName) {
  std::string path(FIO::rtrim(siteFolder));
  path.append("\\").append(FIO::rtrim(siteName));
  return cut(path, SitePathLength);
}

void buildFileNames(SiteFiles& files, std::string_view siteFolder, std::string_view siteName, char pathSep) {
  const std::string sep(1, pathSep);
  files.HydFile.name = cut(std::string(FIO::rtrim(siteFolder)).append(sep).append(FIO::rtrim(siteName)).append(".hyd"),
                           FileSpecLength);
  // All eight decomposition and litter-class tables sit under DataRoot/morvat/, so DataRoot must
  // be set before this call.
  const std::string morvat = std::string(FIO::rtrim(files.DataRoot)).append(sep).append("morvat").append(sep);
  const std::pair<FileSpec*, const char*> tables[] = {
      {&files.DeccFile, "decc.txt"},         {&files.DecnFile, "decn.txt"},
      {&files.DecbcFile, "decbc.txt"},       {&files.DeckFile, "deck.txt"},
      {&files.LfclasscFile, "lfclassc.txt"}, {&files.LfclassnFile, "lfclassn.txt"},
      {&files.LfclassbcFile, "lfclassbc.txt"}, {&files.LfclasskFile, "lfclassk.txt"},
  };
  for (const auto& [fileSpec, name] : tables) fileSpec->name = cut(std::string(morvat).append(name), FileSpecLength);
  files.NutrientsFile.name = cut(
      std::string(FIO::rtrim(files.DataRoot)).append(sep).append("common").append(sep).append("nutrients.txt"),
      FileSpecLength);
}

// Called after the site file is read, so these values replace whatever that file gave.
void forceRunSettings(GeneralData& general) {
  general.endYear = TYPES::RunEndYear;
  general.immobilisationConstant = 0.0;
  general.accountForNProcesses = false;
  general.denitrificationConstant = 0.0;
  for (double* in : {&general.so4In, &general.clIn, &general.no3In, &general.bc0, &general.naIn}) *in = -1.0;
}

void resetLayers(std::vector<SoilLayer>& layers, double MeanAnnualTemp) {
  for (SoilLayer& l : layers) {
    l.NMBc = 0.0;
    l.NMN = 0.0;
    l.layerInflow = 0.0;
    l.layerOutflow = 0.0;
    // Each layer's temperature starts at the run's mean annual temperature.
    l.soilTemp = MeanAnnualTemp;
  }
}

void ALLOCATEMEM(FIO::Runtime& rt, const GeneralData& general, NutrientTable& nutrients, BiomassData& litter,
                 BiomassData& Harv) {
  Harv = BiomassData{};
  litter = BiomassData{};
  // Four entries, one for each record that INITNUTS reads.
  nutrients.assign(4, NutrientData{});
  // The layer count has been checked by the site file reader; a negative
  // count gives no roots.
  const std::size_t n = general.nLayers > 0 ? static_cast<std::size_t>(general.nLayers) : 0;
  // If the allocation fails, the run ends with a fatal exit after naming the array.
  try {
    litter.root.assign(n, BiomassPool{});
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {"Can not allocate memory to litter%root array."});
    FIO::stop(rt, FIO::EXIT_FATAL);
  }
  try {
    Harv.root.assign(n, BiomassPool{});
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {"Can not allocate memory to Harv%root array."});
    FIO::stop(rt, FIO::EXIT_FATAL);
  }
}

void INITSITE(FIO::Runtime& rt, SiteFiles& files, RunFileNames& names, const RunInputs& in, int isite,
              std::string_view siteFolder, SiteRecord& site, NutrientTable& nutrients, BiomassData& litter,
              BiomassData& Harv, int climScen, int depScen, int mgmtScen) {
  litter = BiomassData{};
  Harv = BiomassData{};
  // isite counts from 1, and at() throws std::out_of_range for a run beyond the site list.
  const std::string& siteName = site.general.siteName.at(static_cast<std::size_t>(isite - 1));
  files.SitePath = sitePathOf(siteFolder, siteName);
  // Set before buildFileNames, which places the morvat and common tables under it.
  files.DataRoot = "data";
  SITEDATA::READVELMFILES(rt, files.SitePath, site, depScen);
  forceRunSettings(site.general);
  ALLOCATEMEM(rt, site.general, nutrients, litter, Harv);
  READ_FILENAMES(rt, names, in, files.SitePath, site.general.vegFile.at(static_cast<std::size_t>(isite - 1)), site,
                 climScen, mgmtScen);
  buildFileNames(files, siteFolder, siteName, rt.PathSep);
  resetLayers(site.layers, in.growth.MeanAnnualTemp);
}

void INITNUTS(FIO::Runtime& rt, FileSpec& nutFile, NutrientTable& nutrients, bool& errorFlag) {
  errorFlag = false;
  nutFile.unit = -1;
  MYOPENFILE::OPENFILE(rt, nutFile.unit, nutFile.name, "OLD", "READ");
  // A read with no items passes over the heading line.
  FIO::READ(rt, nutFile.unit);
  // Four entries, even without an earlier ALLOCATEMEM.
  nutrients.resize(4);
  // The model takes the records as N, Mg, Ca and K, whatever their names.
  static const char* const order[] = {"N", "Mg", "Ca", "K"};
  for (std::size_t k = 0; k < nutrients.size(); ++k) {
    NutrientData& n = nutrients[k];
    FIO::READ(rt, nutFile.unit, FIO::TXT(n.name, 3), n.molarMass, n.charge);
    // Amounts in eq are turned into g as eq x molarMass / charge: both lie
    // within the bounds of the ions N, Mg, Ca and K can be.
    INPUTBOUNDS::check(rt, nutFile.unit, INPUTBOUNDS::NutrientRecord, std::array{n.molarMass, n.charge},
                       std::string(" of ").append(order[k]), 1);
  }
  FIO::close(rt, nutFile.unit);
}

}  // namespace ROUTINES
