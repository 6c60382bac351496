// The settings record of a run, `GeneralData`: the counts of sites, layers
// and minerals, the names of each site run's files, the process switches, the
// nitrogen and uptake constants, the water entering the top soil layer, the
// years, the time unit and the location. The initial record is
// `site.general`; `TYPES::ASSIGN_GENERAL` makes the run copy `RunGeneral`.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "SINGLE.h"

namespace TYPES {

constexpr std::size_t MineralNameLength = 30;  ///< characters of a mineral name
constexpr std::size_t SiteTextLength = 300;    ///< characters of a site, vegetation or file name
constexpr double RunEndYear = 2100.0;          ///< last year of every run, whatever the site and soil file gives, yr

}  // namespace TYPES

/// Model-wide settings of a run. `site.general` holds the settings as the run
/// configuration and the site files give them; `RunGeneral` is the run copy
/// made by `TYPES::ASSIGN_GENERAL`.
struct GeneralData {
  int nSites = 0;     ///< number of site runs of the run configuration; size of the per-site arrays
  int nLayers = 0;    ///< number of soil layers of the site
  int nMinerals = 0;  ///< number of minerals of the site
  int calLayer = 0;   ///< soil layer being calibrated (1 = top); kept for the record, nothing reads it
  std::vector<std::string> mineralNames;  ///< mineral names (nMinerals, at most 30 characters), matched case-insensitively against the mineral data table
  std::vector<std::string> siteName;       ///< site name of each site run (nSites); builds the site folder, site path and file names
  std::vector<std::string> vegFile;        ///< vegetation parameter file of each site run, "data\common\" + vegetation name + ".veg"
  std::vector<std::string> vegName;        ///< bare vegetation name of each site run; chooses the carbon litter-class table
  std::vector<std::string> groundVegFile;  ///< ground-vegetation plant-group file of each site run, "data\common\" + file name; only in the initial record
  std::vector<int> regionClass;  ///< latitude region class of each site run: 1 above 61 degrees, 2 above 57 up to 61, 3 up to 57
  bool accountForNProcesses = false;   ///< nitrogen immobilisation and denitrification coefficients on
  bool driverInputs = false;           ///< take the incoming water and the top layer's sulphate source from the month's climate record
  bool siteSwitch3 = false;            ///< switch of the site file that no process reads
  bool skipHarvestTable = false;       ///< the management scenario reader skips the harvest table
  bool siteSwitch4 = true;             ///< switch of the site file that no process reads
  bool lumpBaseCations = true;         ///< true: Ca, Mg and K are one divalent base cation Bc; false: exchanged and taken up separately
  bool coupledUptake = false;          ///< coupled uptake of Bc and N (not implemented; stops the chemistry step)
  bool limitingImmobilisation = false; ///< limiting immobilisation (not implemented; stops the chemistry step)
  bool separateNH4 = false;            ///< true keeps NH4 apart; false folds NH4 into NO3
  bool precipWeightedDeposition = false;  ///< weight each month's deposition by its share of the precipitation of its 12-month block
  bool calibrate = true;               ///< calibrate the initial base saturation on the first scenario combination of each site
  bool readInit = true;                ///< read the initial-state files
  double immobilisationConstant = 0.0;   ///< factor of the NO3 immobilisation coefficient
  double denitrificationConstant = 0.0;  ///< factor of the denitrification coefficient
  double nitrificationConstant = 0.0;    ///< nitrification rate constant at 298 K, 1/yr
  double nh4RootParameter = sp(0.999f);  ///< parameter p of the NH4 uptake factor 1 - (1 - p)^thickness
  double bcUptakeLimitation = 1.0;       ///< Bc uptake cap: at 1 or more Bc^4/(Bc^4 + (1.5e-6)^4), below 1 it is 1 - (1 - g)^thickness
  double so4In = 0.0;  ///< SO4 of the water entering layer 1, mol/l
  double clIn = 0.0;   ///< Cl of the incoming water, mol/l
  double no3In = 0.0;  ///< NO3 of the incoming water, mol/l (NH4 included unless separateNH4)
  double bc0 = 0.0;    ///< Bc = (2 Ca + 2 Mg + K)/2 of the incoming water, mol/l (divalent)
  double naIn = 0.0;   ///< Na of the incoming water, mol/l
  double ancIn = 0.0;  ///< ANC of the incoming water, eq/l
  double docIn = 0.0;  ///< DOC of the incoming water, mg/l (unit of SoilLayer::doc)
  double nh4In = 0.0;  ///< NH4 of the incoming water, mol/l
  double caIn = 0.0;   ///< Ca of the incoming water, mol/l (separate base cations only)
  double mgIn = 0.0;   ///< Mg of the incoming water, mol/l (separate base cations only)
  double kIn = 0.0;    ///< K of the incoming water, mol/l (separate base cations only)
  double cumulativeNO3Input = 0.0;  ///< running sum of no3In x precipitation x 1e6 over the year
  double cumulativeNH4Input = 0.0;  ///< running sum of nh4In x precipitation x 1e6 over the year
  double startYear = 0.0;         ///< first simulated year, yr; also the start key of the deposition table
  double endYear = 0.0;           ///< last simulated year, yr
  double internalTimeUnit = 0.0;  ///< seconds per year (31536000); scales the weathering rate constants
  std::array<double, 2> location{};  ///< [0] a site value that is only printed, [1] latitude in degrees
  bool siteSwitch7 = false;  ///< switch of the site file that no process reads
  bool siteSwitch9 = false;  ///< switch of the site file that no process reads
  double siteParam8 = 0.0;   ///< value of the site file that no process reads
  double siteParam7 = 0.0;   ///< value of the site file that no process reads
  double siteParam4 = 0.0;   ///< value of the site file that no process reads
  double siteParam9 = 0.0;   ///< value of the site file that no process reads
  bool oldFormat0607 = false;  ///< an older site file of version 0.6 or 0.7 is being translated
  double oldParamA = 0.0;      ///< value of older site files only (multiplied by 365 after reading); nothing reads it
  double oldParamB = 0.0;      ///< value of older site files only (divided by 365 after reading); nothing reads it

  bool operator==(const GeneralData&) const = default;
};
