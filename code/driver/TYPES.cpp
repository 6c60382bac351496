// Run copies of the settings, the soil layers and the trees.
#include "TYPES.h"

#include <utility>

namespace TYPES {

void ASSIGN_GENERAL(GeneralData& target, const GeneralData& source) {
  // Built aside and moved in at the end, so a source that is the target
  // itself is read before anything is reset.
  GeneralData copy;  // every field starts at the type's default

  copy.nSites = source.nSites;
  copy.nLayers = source.nLayers;
  copy.nMinerals = source.nMinerals;
  copy.calLayer = source.calLayer;

  // Arrays take the source's sizes; groundVegFile stays not made: the
  // ground-vegetation set-up reads it from the initial record only.
  copy.mineralNames = source.mineralNames;
  copy.siteName = source.siteName;
  copy.vegFile = source.vegFile;
  copy.vegName = source.vegName;
  copy.regionClass = source.regionClass;

  copy.accountForNProcesses = source.accountForNProcesses;
  copy.siteSwitch3 = source.siteSwitch3;
  copy.siteSwitch4 = source.siteSwitch4;
  copy.coupledUptake = source.coupledUptake;
  copy.limitingImmobilisation = source.limitingImmobilisation;
  copy.lumpBaseCations = source.lumpBaseCations;
  copy.separateNH4 = source.separateNH4;
  copy.driverInputs = source.driverInputs;
  copy.calibrate = source.calibrate;

  copy.startYear = source.startYear;
  copy.endYear = source.endYear;
  copy.location = source.location;
  copy.immobilisationConstant = source.immobilisationConstant;
  copy.denitrificationConstant = source.denitrificationConstant;
  copy.nitrificationConstant = source.nitrificationConstant;
  copy.bcUptakeLimitation = source.bcUptakeLimitation;
  copy.nh4RootParameter = source.nh4RootParameter;
  copy.so4In = source.so4In;
  copy.clIn = source.clIn;
  copy.no3In = source.no3In;
  copy.bc0 = source.bc0;
  copy.naIn = source.naIn;
  copy.ancIn = source.ancIn;
  copy.docIn = source.docIn;
  copy.nh4In = source.nh4In;
  copy.caIn = source.caIn;
  copy.mgIn = source.mgIn;
  copy.kIn = source.kIn;
  copy.internalTimeUnit = source.internalTimeUnit;

  // Left at the default, whatever the initial record holds: groundVegFile,
  // skipHarvestTable, precipWeightedDeposition, readInit (true), the two
  // cumulative inputs (so every run sums from 0), the site-file values that no
  // process reads and the older-format fields.
  target = std::move(copy);
}

void ASSIGN_SOIL(std::vector<SoilLayer>& target, const std::vector<SoilLayer>& source) {
  std::vector<SoilLayer> copy = source;  // every field, mineralContent included
  for (SoilLayer& layer : copy) {
    // The yearly sums, the yearly water means and the values that no process
    // reads start every run and every calibration trial at zero.
    layer.layerLineFractionC = 0.0;
    layer.layerLineFractionD = 0.0;
    layer.meanMoistureYr = 0.0;
    layer.outflowYr = 0.0;
    layer.initFileValue1 = 0.0;
    layer.pH = 0.0;
    layer.initFileValue2 = 0.0;
    layer.initFileValue3 = 0.0;
    layer.initFileValue4 = 0.0;
    layer.initFileValue5 = 0.0;
    layer.layerLineFractionA = 0.0;
    layer.layerLineFractionB = 0.0;
    layer.meanNO3Yr = 0.0;
    layer.meanBcYr = 0.0;
    layer.meanCaYr = 0.0;
    layer.moistureSumYr = 0.0;
    layer.outflowNO3Yr = 0.0;
    layer.outflowSumYr = 0.0;
  }
  target = std::move(copy);
}

void ASSIGN_BIOMASS(BiomassData& target, const BiomassData& source) {
  target.foliage = source.foliage;
  target.wood = source.wood;
  // Vector assignment keeps the target's root storage when the sizes agree
  // and replaces it by one of the source's size otherwise.
  target.root = source.root;
}

void NULLITTER(BiomassData& record) {
  record.foliage = BiomassPool{};
  record.wood = BiomassPool{};
  for (BiomassPool& pool : record.root) pool = BiomassPool{};
}

}  // namespace TYPES
