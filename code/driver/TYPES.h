// The model's record types and their run copies.
//
// A site run starts from one `SiteRecord` that its input files fill: the
// settings (`GeneralData`), the soil layers (`SoilLayer`), the trees
// (`BiomassData`), the stream water (`StreamWater`) and the calibration
// observations. The processes never work on that initial state: every run and
// every calibration trial works on run copies made by the ASSIGN routines
// below. The copies are partial on purpose: a field that an ASSIGN does not
// copy starts the run at the type's default, so run sums, per-run flags and
// values of the site file that no process reads never leak from the initial
// record (or from an earlier run) into a run.
//
// Conventions of these records:
// - Texts are std::string without trailing blanks, cut to their fixed length
//   (`MineralNameLength`, `SiteTextLength`) by the code that stores them.
// - Arrays that are sized at run time are std::vector; "not made" is an empty
//   vector. Indexes are 0-based: layer l (1 = top layer), site run i, mineral m
//   and table row r are element l-1, i-1, m-1 and r-1.
// - Four nutrients standing together are in the order N, Mg, Ca, K.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "SINGLE.h"

namespace TYPES {

constexpr std::size_t MineralNameLength = 30;  ///< characters of a mineral name
constexpr std::size_t SiteTextLength = 300;    ///< characters of a site, vegetation or file name
constexpr std::size_t DepositionColumns = 9;   ///< year key and the eight deposition values
constexpr std::size_t MaxObservations = 20;    ///< calibration observations held per layer
constexpr std::size_t MaxObservedLayers = 8;   ///< layers that can hold calibration observations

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

/// One soil layer: geometry, organic matter, water, solution and exchanger
/// chemistry, sulphate adsorption, minerals, uptake, the fluxes of the step
/// and the yearly sums of the monthly loop. A new layer is zero throughout.
/// Concentrations are mol/l of the ion; fluxes are per m2 of ground.
struct SoilLayer {
  // Soil organic matter; [0..3] are the pools "easy", "cell", "lign", "recal".
  std::array<double, 4> somc{};   ///< soil organic carbon per pool, g/m2
  std::array<double, 4> somn{};   ///< soil organic nitrogen per pool, g/m2
  std::array<double, 4> somBc{};  ///< soil organic base cations per pool (sommg + somca + somk), g/m2
  std::array<double, 4> somk{};   ///< soil organic potassium per pool, g/m2
  std::array<double, 4> sommg{};  ///< soil organic magnesium per pool, g/m2
  std::array<double, 4> somca{};  ///< soil organic calcium per pool, g/m2

  // Geometry and soil properties.
  double thickness = 0.0;           ///< layer thickness, m
  double midDepth = 0.0;            ///< depth of the middle of the layer below the surface, m
  double bulkDensity = 0.0;         ///< dry soil bulk density in the field, kg/m3
  double mineralSurfaceArea = 0.0;  ///< mineral surface area per volume bulk soil, m2/m3
  double cec = 0.0;                 ///< cation exchange capacity (constant), keq/kg

  // Mineralisation and sources of the step.
  double NMC = 0.0;   ///< carbon mineralised in the step, g/m2 per step
  double NMN = 0.0;   ///< net nitrogen mineralisation, keq/m2/yr
  double NMBc = 0.0;  ///< net base-cation mineralisation (NMK + NMMg + NMCa), keq/m2/yr
  double NMK = 0.0;   ///< net potassium mineralisation, keq/m2/yr
  double NMS = 0.0;   ///< sulphate source of the layer (0 unless driverInputs), keq/m2/yr
  double NMMg = 0.0;  ///< net magnesium mineralisation, keq/m2/yr
  double NMCa = 0.0;  ///< net calcium mineralisation, keq/m2/yr

  // Temperature.
  double tempLagDays = 0.0;         ///< days of soil-surface temperature history averaged into the layer temperature (at least 1)
  double soilTemp = 0.0;            ///< soil temperature, degrees C
  double layerLineFractionC = 0.0;  ///< fraction of the site file layer line that no process reads
  double layerLineFractionD = 0.0;  ///< fraction of the site file layer line that no process reads

  // Solution properties.
  double doc = 0.0;            ///< dissolved organic carbon of the soil solution, mg/l
  double pCO2 = 0.0;           ///< CO2 partial pressure, atm (multiple of the atmosphere x 0.0004)
  double alSolubility = 0.0;   ///< aluminium solubility, (mol/l)^-2: Al3+ = alSolubility x H^3
  double bcSelectivity = 0.0;  ///< modified selectivity coefficient for Bc: H = (1 - EBc)/EBc x sqrt(bcSelectivity x Bc)

  // Water.
  double moisture = 0.0;                ///< volumetric water content at the end of the step, m3/m3
  double moistureChange = 0.0;          ///< (moisture - moistureStart)/step length, 1/yr
  double meanMoistureYr = 0.0;          ///< mean of moistureStart over the year, m3/m3
  double relWater = 0.0;                ///< fraction of the pore volume filled with water (water amount / maxWater)
  double fieldCapWater = 0.0;           ///< water amount above which the layer drains, m
  double maxWater = 0.0;                ///< largest water amount (more drains at once), m
  double wiltWater = 0.0;               ///< smallest water amount, m
  double layerInflow = 0.0;             ///< water entering from above (layer 1: rain and snow melt), m/yr
  double layerOutflow = 0.0;            ///< water leaving the layer downwards, m/yr
  double outflowYr = 0.0;               ///< water that has left the layer downwards in the current year, m
  double evapotranspirationFlow = 0.0;  ///< water taken from the layer by evapotranspiration, m per step
  double initFileValue1 = 0.0;          ///< value of the initial-state soil file that no process reads
  double uptakeLimitWater = 0.0;        ///< water amount below which transpiration from the layer falls linearly, m
  double rootFraction = 0.0;            ///< share of the transpiration taken from the layer, fraction

  // Solution concentrations (first part).
  double Mg = 0.0;   ///< solution magnesium, mol/l
  double Ca = 0.0;   ///< solution calcium, mol/l
  double K = 0.0;    ///< solution potassium, mol/l
  double NH4 = 0.0;  ///< solution ammonium, mol/l
  double pH = 0.0;   ///< pH value of the initial-state soil file that no process reads

  // Sulphate adsorption parameters: adsorbedSO4 = thickness x bulkDensity x
  // so4AdsorptionCoefficient x SO4^so4IsothermSO4Exponent x H^so4IsothermHExponent.
  double so4IsothermHExponent = 0.0;    ///< exponent of H in the sulphate isotherm
  double so4IsothermSO4Exponent = 0.0;  ///< exponent of SO4 in the sulphate isotherm
  double coadsorptionCharge = 0.0;      ///< cations adsorbed with sulphate are (2 - coadsorptionCharge) x adsorbedSO4
  double initFileValue2 = 0.0;          ///< value of the initial-state soil file that no process reads
  double initFileValue3 = 0.0;          ///< value of the initial-state soil file that no process reads
  double initFileValue4 = 0.0;          ///< value of the initial-state soil file that no process reads
  double initFileValue5 = 0.0;          ///< value of the initial-state soil file that no process reads

  // Dissolved organic carbon turnover.
  double docRate = 0.0;        ///< loss rate of dissolved organic carbon, 1/yr
  double docProduction = 0.0;  ///< source of dissolved organic carbon (0.5 x NMC / step length), g/m2/yr
  double recalInput = 0.0;     ///< extra carbon input rate to the "recal" pool (doc x thickness x moistureStart x recal-input rate)

  // Solution concentrations (second part).
  double SO4 = 0.0;  ///< solution sulphate, mol/l
  double Cl = 0.0;   ///< solution chloride, mol/l
  double NO3 = 0.0;  ///< solution nitrate, mol/l
  double Bc = 0.0;   ///< solution base cations counted as divalent, (2 Ca + 2 Mg + K)/2, mol/l
  double Na = 0.0;   ///< solution sodium, mol/l
  double ANC = 0.0;  ///< acid neutralising capacity of the solution, eq/l

  // Exchanger.
  double EBc = 0.0;    ///< base saturation of the exchanger, fraction 0 to 1
  double ECa = 0.0;    ///< exchangeable calcium fraction (0 when base cations are lumped)
  double EMg = 0.0;    ///< exchangeable magnesium fraction (0 when lumped)
  double EK = 0.0;     ///< exchangeable potassium fraction (0 when lumped)
  double EH = 0.0;     ///< exchangeable H fraction
  double EAl = 0.0;    ///< exchangeable aluminium fraction; no process reads it
  double kH_Al = 0.0;  ///< aluminium/H exchange constant
  double kH_Ca = 0.0;  ///< calcium/H exchange constant
  double kH_Mg = 0.0;  ///< magnesium/H exchange constant
  double kH_K = 0.0;   ///< potassium/H exchange constant

  // Sulphate adsorption state.
  double coadsorbedBc = 0.0;              ///< base cations adsorbed together with sulphate, per m2
  double adsorbedSO4 = 0.0;               ///< adsorbed sulphate, per m2
  double coadsorbedCa = 0.0;              ///< calcium share of coadsorbedBc, per m2
  double coadsorbedMg = 0.0;              ///< magnesium share of coadsorbedBc, per m2
  double coadsorbedK = 0.0;               ///< potassium share of coadsorbedBc, per m2
  double so4AdsorptionCoefficient = 0.0;  ///< factor of the sulphate isotherm; 0 or less means no sulphate adsorption

  // Acidity and aluminium.
  double H = 0.0;               ///< H+ concentration, mol/l (pH = -log10 H)
  double initFileValue6 = 0.0;  ///< value of the initial-state soil file that no process reads
  std::array<double, 3> al{};   ///< inorganic aluminium, mol/l: [0] Al(OH)2+, [1] AlOH2+, [2] Al3+
  double altot = 0.0;           ///< total inorganic aluminium, mol/l
  double initFileValue7 = 0.0;  ///< value of the initial-state soil file that no process reads
  double initFileValue8 = 0.0;  ///< value of the initial-state soil file that no process reads
  double organicAnion = 0.0;    ///< dissociated organic acid anion, eq/l
  double initFileValue9 = 0.0;  ///< value of the initial-state soil file that no process reads

  // Minerals.
  std::vector<double> mineralContent;  ///< content of each mineral (nMinerals, order of GeneralData::mineralNames), fraction

  // Potential uptake.
  double PotNUpt = 0.0;   ///< potential nitrogen uptake from the layer, keq/m2/yr
  double PotBcUpt = 0.0;  ///< potential base-cation uptake (lumped base cations), keq/m2/yr
  double PotCaUpt = 0.0;  ///< potential calcium uptake (separate base cations), keq/m2/yr
  double PotMgUpt = 0.0;  ///< potential magnesium uptake (separate base cations), keq/m2/yr
  double PotKUpt = 0.0;   ///< potential potassium uptake (separate base cations), keq/m2/yr

  // Water at the start of the step.
  double moistureStart = 0.0;  ///< volumetric water content at the start of the step, m3/m3

  // Weathering, nitrogen transformations and actual uptake.
  double weathBcNa = 0.0;  ///< weathering of Ca + Mg + K + Na, keq/m2/yr
  double weathBc = 0.0;    ///< weathering of Ca + Mg + K, keq/m2/yr
  double immno3 = 0.0;     ///< nitrate immobilisation, keq/m2/yr
  double rdenit = 0.0;     ///< denitrification, keq/m2/yr
  double Uno3 = 0.0;       ///< actual nitrate uptake, keq/m2/yr
  double UBc = 0.0;        ///< actual base-cation uptake (UCa + UMg + UK when separate), keq/m2/yr
  double Unh4 = 0.0;       ///< actual ammonium uptake, keq/m2/yr
  double UCa = 0.0;        ///< actual calcium uptake (separate base cations), keq/m2/yr
  double UMg = 0.0;        ///< actual magnesium uptake (separate base cations), keq/m2/yr
  double UK = 0.0;         ///< actual potassium uptake (separate base cations), keq/m2/yr
  std::array<double, 7> weathElement{};  ///< weathering per element, keq/m2/yr: [0..6] Ca, Mg, K, Na, Al, Si, PO4 (charges 2, 2, 1, 1, 3, 4, 2)
  double immnh4 = 0.0;              ///< ammonium immobilisation, keq/m2/yr
  double rnit = 0.0;                ///< nitrification, keq/m2/yr
  double layerLineFractionA = 0.0;  ///< fraction of the site file layer line that no process reads
  double layerLineFractionB = 0.0;  ///< fraction of the site file layer line that no process reads

  // Yearly sums of the monthly loop; the means are formed at the December record.
  double meanNO3Yr = 0.0;      ///< sum of NO3 x moisture over the year, then / moistureSumYr: moisture-weighted mean nitrate, mol/l
  double meanBcYr = 0.0;       ///< the same for Bc, mol/l
  double meanCaYr = 0.0;       ///< the same for Ca, mol/l
  double moistureSumYr = 0.0;  ///< sum of moisture over the steps of the year, m3/m3
  double outflowNO3Yr = 0.0;   ///< sum of NO3 x layerOutflow over the year, then / outflowSumYr, mol/l
  double outflowSumYr = 0.0;   ///< sum of layerOutflow over the steps of the year, m/yr

  bool operator==(const SoilLayer&) const = default;
};

/// One biomass pool per m2 of ground: a dry mass and the nutrients in it.
struct BiomassPool {
  double dw = 0.0;               ///< dry mass, g/m2
  std::array<double, 4> nuts{};  ///< nutrients contained, g/m2, order N, Mg, Ca, K

  bool operator==(const BiomassPool&) const = default;
};

/// Biomass of a stand: foliage, wood and the fine roots of each soil layer.
/// Serves for the trees (`site.veg`, `RunVeg`), the step's `litter` and the
/// harvested biomass `Harv`.
struct BiomassData {
  BiomassPool foliage;            ///< foliage (litter: leaf litter of the step; harvest: removed foliage)
  BiomassPool wood;               ///< wood (litter: wood litter; harvest: removed wood)
  std::vector<BiomassPool> root;  ///< fine roots of each soil layer (nLayers; [l-1] is layer l), made at run time

  bool operator==(const BiomassData&) const = default;
};

/// Water that leaves the soil laterally as stream water, with its
/// flow-weighted mean concentrations.
struct StreamWater {
  double so4 = 0.0;           ///< sulphate, mol/l
  double cl = 0.0;            ///< chloride, mol/l
  double no3 = 0.0;           ///< nitrate, mol/l
  double bc = 0.0;            ///< base cations counted as divalent, mol/l
  double na = 0.0;            ///< sodium, mol/l
  double flow = 0.0;          ///< total lateral outflow of the layers, m/yr
  double mg = 0.0;            ///< magnesium, mol/l
  double ca = 0.0;            ///< calcium, mol/l
  double k = 0.0;             ///< potassium, mol/l
  double doc = 0.0;           ///< dissolved organic carbon (site file value at start, then flow-weighted mean of the layers), mg/l
  double pCO2 = 0.0;          ///< CO2 partial pressure of the stream water, atm
  double alSolubility = 0.0;  ///< aluminium solubility of the stream water, (mol/l)^-2

  bool operator==(const StreamWater&) const = default;
};

/// Water that entered the top soil layer in the step and its ion
/// concentrations (the deposited amounts divided by `water`).
struct InputConcentrations {
  double so4 = 0.0;    ///< sulphate, ueq/l
  double cl = 0.0;     ///< chloride, ueq/l
  double no3 = 0.0;    ///< nitrate, ueq/l
  double nh4 = 0.0;    ///< ammonium, ueq/l
  double ca = 0.0;     ///< calcium, ueq/l
  double mg = 0.0;     ///< magnesium, ueq/l
  double k = 0.0;      ///< potassium, ueq/l
  double na = 0.0;     ///< sodium, ueq/l
  double water = 0.0;  ///< rain and snow melt that entered the top layer in the step, m; the concentrations mean something only when above 0

  bool operator==(const InputConcentrations&) const = default;
};

/// Calibration observations of one kind: [j][l] is observation j+1 of layer
/// l+1; room for 20 observations of each of the top 8 layers.
using ObservationTable =
    std::array<std::array<double, TYPES::MaxObservedLayers>, TYPES::MaxObservations>;

/// Initial state of the current site run as its input files give it.
struct SiteRecord {
  std::vector<SoilLayer> layers;  ///< initial soil layers (nLayers; [l-1] is layer l)
  std::vector<std::vector<double>> depositionTable;  ///< deposition table, [r-1][c-1] is row r, column c: column 1 the year key, columns 2 to 9 the wet deposition of SO4, Cl, NO3, NH4, Ca, Mg, K, Na, meq/m2/yr
  GeneralData general;  ///< initial settings record
  BiomassData veg;      ///< initial trees
  StreamWater stream;   ///< initial stream record (the site file gives doc, pCO2, alSolubility)
  int depositionRow = 0;         ///< set to 1 by the deposition-table reader; nothing reads it
  ObservationTable obsYear{};    ///< year of each calibration observation, yr
  ObservationTable obsEBc{};     ///< observed base saturation (obsECa + obsEMg + obsEK), fraction
  ObservationTable obsECa{};     ///< observed exchangeable Ca, fraction
  ObservationTable obsEMg{};     ///< observed exchangeable Mg, fraction
  ObservationTable obsEK{};      ///< observed exchangeable K, fraction
  std::array<int, TYPES::MaxObservedLayers> nObs{};  ///< number of observations of each layer ([l-1] is layer l)
  double lastDriverTime = 0.0;  ///< model time of the previous deposition-driver lookup, yr

  bool operator==(const SiteRecord&) const = default;
};

namespace TYPES {

/// Make `target` a fresh run copy of `source`: the counts, mineral and
/// per-site names, region classes, process switches, nitrogen and uptake
/// constants, incoming-water values, years, location and time unit are
/// copied; every other field holds the `GeneralData` default.
void ASSIGN_GENERAL(GeneralData& target, const GeneralData& source);

/// Make `target` a copy of `source`, layer by layer, with the yearly sums and
/// the values that no process reads at zero.
void ASSIGN_SOIL(std::vector<SoilLayer>& target, const std::vector<SoilLayer>& source);

/// Make `target` equal to `source` in every value; a `root` array of the
/// right size is reused.
void ASSIGN_BIOMASS(BiomassData& target, const BiomassData& source);

/// Set every pool of `record` to zero; the number of root pools stays.
void NULLITTER(BiomassData& record);

}  // namespace TYPES
