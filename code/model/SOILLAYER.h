// One soil layer, `SoilLayer`: the record of each layer that the readers
// fill and the processes, the soil chemistry and the output read and change.
// The initial layers are `site.layers`; `TYPES::ASSIGN_SOIL` makes the run
// copy `RunLayers`.
#pragma once

#include <array>
#include <vector>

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
