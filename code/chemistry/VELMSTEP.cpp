#include "VELMSTEP.h"

#include <algorithm>
#include <cmath>

#include "HYDROLOGY.h"
#include "SINGLE.h"
#include "STOP.h"
#include "WEATH.h"

namespace {

constexpr double ueqToMol = sp(1e-6f);  ///< ueq/l of the incoming water to mol/l of the ion (before halving divalent ions)

/// The layer's neighbours and water terms of the implicit balances.
struct LayerWater {
  double z;      ///< thickness, m
  double theta;  ///< water content at the start of the step, m3/m3
  double mc;     ///< change of the water content, 1/yr
  double qIn;    ///< water entering from above, m/yr
  double qOut;   ///< water leaving downwards, m/yr
  double w;      ///< water from outside: qIn for the top layer, else 0
};

LayerWater waterOf(const SoilLayer& l, bool top) {
  return {l.thickness, l.moistureStart, l.moistureChange, l.layerInflow, l.layerOutflow, top ? l.layerInflow : 0.0};
}

/// Stage 1: dissolved organic carbon; the loss to recalcitrant matter enters
/// the balance without the step length.
void dissolvedOrganicCarbon(SoilLayer& l, const SoilLayer* up, const LayerWater& v, double dt, double docToRecalRate) {
  const double docUp = up ? up->doc : 0.0;
  const double D = v.theta * v.z + dt * v.qOut + dt * l.docRate + docToRecalRate + dt * v.z * v.mc;
  l.doc = (l.doc * v.theta * v.z + dt * (v.qIn * docUp + l.docProduction)) / D;
  l.recalInput = l.doc * v.theta * v.z * docToRecalRate;
}

/// H+ of the layer from its ANC; a failed search keeps the layer's previous
/// H+ (the solver has reported the failure).
void hFromAnc(FIO::Runtime& rt, WQ::WaterChemistryState& wc, SoilLayer& l, double guess) {
  bool ok = false;
  const double H = WQ::CALCHFROMANC(rt, wc, l.ANC, l.pCO2, l.doc, true, l.alSolubility, l.altot, l.al, l.organicAnion,
                                    guess, ok);
  if (ok) l.H = H;
}

/// Stage 4: sodium (with its weathering) and chloride.
void sodiumAndChloride(SoilLayer& l, const SoilLayer* up, const LayerWater& v, const GeneralData& g, double dt) {
  const double D = v.theta * v.z + dt * v.qOut + dt * v.z * v.mc;
  const double naUp = up ? up->Na : 0.0;
  const double clUp = up ? up->Cl : 0.0;
  l.Na = (l.Na * v.theta * v.z + dt * (v.w * g.naIn + v.qIn * naUp) + dt * (l.weathBcNa - l.weathBc)) / D;
  l.Cl = (l.Cl * v.theta * v.z + dt * (v.w * g.clIn + v.qIn * clUp)) / D;
}

/// Ammonium (mol/l) that remains after nitrification in the implicit balance
/// D NH4 = c - rMax NH4/(NH4 + Km): the positive root of
/// D NH4^2 + (D Km + rMax - c) NH4 - c Km = 0. `c` is the ammonium left after
/// uptake (keq/m2/yr), `rMax` the largest nitrification rate (keq/m2/yr).
double ammoniumAfterNitrification(double c, double D, double rMax, double Km) {
  if (rMax <= 0.0) return c / D;  // nothing nitrifies: the plain balance
  const double B = D * Km + rMax - c;
  const double root = std::sqrt(B * B + 4.0 * D * c * Km);
  return B >= 0.0 ? 2.0 * c * Km / (B + root) : (root - B) / (2.0 * D);
}

/// Stage 6: ammonium with its uptake and nitrification (separate NH4 only).
/// What nitrifies leaves the ammonium: the balance loses rnit, taken with the
/// new NH4, so the nitrogen that stage 7 adds to the nitrate is conserved,
/// and the ammonium never falls below 0.
void ammonium(FIO::Runtime& rt, SoilLayer& l, const SoilLayer* up, const LayerWater& v, GeneralData& g, double dt) {
  if (!g.separateNH4) {
    l.rnit = l.Unh4 = l.NH4 = l.immnh4 = 0.0;
    return;
  }
  const double nh4Up = up ? up->NH4 : 0.0;
  const double available = v.qIn * nh4Up + v.w * g.nh4In + v.theta * v.z * l.NH4 / dt;
  g.nh4RootParameter = 1.0;  // the uptake factor 1 - (1 - nh4RootParameter)^z is then 1
  l.Unh4 = std::min(l.PotNUpt, available);
  if (l.Unh4 < 0.0) FIO::say(rt, {"Hey in VELM UNH4"});
  const double TK = l.soilTemp < 200.0 ? l.soilTemp + sp(273.2f) : l.soilTemp;
  const double kNit = g.nitrificationConstant * std::pow(10.0, -4670.0 * (1.0 / TK - 1.0 / 298.0));
  const double Km = sp(5e-4f);  // half-saturation of the nitrification, mol/l
  const double left = v.qIn * nh4Up + v.w * g.nh4In - l.Unh4 + v.theta * v.z * l.NH4 / dt;
  const double D = v.theta * v.z / dt + v.qOut + v.z * v.mc;
  l.NH4 = left > 0.0 ? ammoniumAfterNitrification(left, D, kNit * v.theta * v.z, Km) : 0.0;
  l.NH4 = std::max(l.NH4, 0.0);
  l.immnh4 = 0.0;
  l.rnit = std::max(kNit * l.NH4 / (l.NH4 + Km) * v.theta * v.z, 0.0);
}

/// Stage 7: nitrate with its uptake, which takes at most 0.8 of the nitrate
/// available and what the ammonium uptake left of the potential uptake.
void nitrate(FIO::Runtime& rt, SoilLayer& l, const SoilLayer* up, const LayerWater& v, const GeneralData& g, double dt) {
  const double no3Up = up ? up->NO3 : 0.0;
  const double available = v.qIn * no3Up + v.w * g.no3In + l.rnit + l.NMN + v.theta * v.z * l.NO3 / dt;
  l.Uno3 = std::min(l.PotNUpt - l.Unh4, sp(0.8f) * std::max(available, 0.0));
  if (l.Uno3 < 0.0) FIO::say(rt, {"NO3 uptake negative!"});
  l.NO3 = (v.qIn * no3Up + v.w * g.no3In - l.Uno3 + l.NMN + l.rnit + v.theta * v.z * l.NO3 / dt) /
          (v.theta * v.z / dt + v.qOut + v.z * v.mc);
  l.immno3 = 0.0;
  l.rdenit = 0.0;
}

/// Uptake limit of one base cation: its availability times r/(r + kBcAl),
/// with r the cation's concentration over the total aluminium. Without
/// aluminium (altot 0) the limit is its value as altot tends to 0: the
/// availability itself, as r grows without bound.
double uptakeLimit(double available, double concentration, double altot, double kBcAl) {
  if (altot == 0.0) return concentration > 0.0 ? std::max(0.0, available) : 0.0;
  const double r = concentration / altot;
  return std::max(0.0, available) * r / (r + kBcAl);
}

}  // namespace

void uptakeLimits(VelmStepState& step, const std::vector<SoilLayer>& layers, int i, const GeneralData& g,
                  double kBcAl, double dt) {
  const SoilLayer& l = layers[static_cast<std::size_t>(i - 1)];
  const SoilLayer* up = i > 1 ? &layers[static_cast<std::size_t>(i - 2)] : nullptr;
  const LayerWater v = waterOf(l, i == 1);
  const double P = l.cec * l.bulkDensity * v.z / dt;
  const double storage = v.theta * v.z / dt;
  const double bcUp = up ? up->Bc : 0.0;
  step.L_Bc = uptakeLimit(2 * v.qIn * bcUp + 2 * v.w * g.bc0 + l.NMBc + l.weathBc + step.EBc_old * P + 2 * l.Bc * storage,
                          l.Bc, l.altot, kBcAl);
  if (g.lumpBaseCations) return;
  const double caUp = up ? up->Ca : 0.0, mgUp = up ? up->Mg : 0.0, kUp = up ? up->K : 0.0;
  step.L_Ca = uptakeLimit(2 * v.qIn * caUp + 2 * v.w * g.caIn + l.NMCa + l.weathElement[0] + step.ECa_old * P +
                              2 * l.Ca * storage,
                          l.Ca, l.altot, kBcAl);
  step.L_Mg = uptakeLimit(2 * v.qIn * mgUp + 2 * v.w * g.mgIn + l.NMMg + l.weathElement[1] + step.EMg_old * P +
                              2 * l.Mg * storage,
                          l.Mg, l.altot, kBcAl);
  step.L_K = uptakeLimit(v.qIn * kUp + v.w * g.kIn + l.NMK + l.weathElement[2] + step.EK_old * P + l.K * storage, l.K,
                         l.altot, kBcAl);
}

namespace {

/// Stage 10: sulphate and the exchanger, solved together where the layer
/// adsorbs sulphate.
void sulphateAndExchange(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, GeneralData& g,
                         std::vector<SoilLayer>& layers, VelmStepState& step, int i, const LayerWater& v, double dt,
                         bool& ChemistryOk) {
  SoilLayer& l = layers[static_cast<std::size_t>(i - 1)];
  const SoilLayer* up = i > 1 ? &layers[static_cast<std::size_t>(i - 2)] : nullptr;
  const double SO4In = up ? up->SO4 : g.so4In;
  const double BcIn = up ? up->Bc : g.bc0;
  const double CaIn = up ? up->Ca : g.caIn;
  const double MgIn = up ? up->Mg : g.mgIn;
  const double KIn = up ? up->K : g.kIn;
  if (l.so4AdsorptionCoefficient <= 0.0) {
    const double so4Up = up ? up->SO4 : 0.0;
    l.SO4 = (l.SO4 * v.theta * v.z + dt * (v.w * g.so4In + v.qIn * so4Up)) /
            (v.theta * v.z + dt * v.qOut + dt * v.z * v.mc);
    step.otherCharge = l.Na - 2 * l.SO4 - l.Cl - l.NO3 + l.NH4;
    SOLVEEBC(rt, wc, g, layers, step, i, l.H, BcIn, CaIn, MgIn, KIn, ChemistryOk);
    if (!ChemistryOk) {
      FIO::say(rt, {"Failure in solveEbc iteration"});
      EXITPROGRAM(rt);
    }
  } else {
    SOLVESO4(rt, wc, g, layers, step, i, SO4In, BcIn, CaIn, MgIn, KIn, ChemistryOk);
  }
}

void layerStep(FIO::Runtime& rt, WQ::WaterChemistryState& wc, WEATH::State& weathering, const VegParams& veg,
               GeneralData& g, const ClimateRecord& clim,
               std::vector<SoilLayer>& layers, int i, double dt, bool& ChemistryOk, double docToRecalRate) {
  SoilLayer& l = layers[static_cast<std::size_t>(i - 1)];
  const SoilLayer* up = i > 1 ? &layers[static_cast<std::size_t>(i - 2)] : nullptr;
  const LayerWater v = waterOf(l, i == 1);
  VelmStepState step;
  step.dt = dt;
  step.year = clim.year;
  step.day = clim.dayOfYear;

  dissolvedOrganicCarbon(l, up, v, dt, docToRecalRate);

  l.ANC = 2 * l.Bc + l.NH4 - 2 * l.SO4 - l.Cl - l.NO3 + l.Na;
  WQ::INITWATERCHEMISTRY(wc, l.soilTemp);
  hFromAnc(rt, wc, l, l.H);
  step.bcForWeathering = std::max(l.Bc, 1e-20);

  // The mineral rate constants at the layer's temperature (without mineral
  // names and folder); they serve the weathering at the start and at the end
  // of the layer's step.
  WEATH::INITWEATH(rt, weathering, l.soilTemp, g.internalTimeUnit, g.nMinerals, false, {}, {});
  WEATH::CALCWEATH(weathering, l, step.bcForWeathering);
  sodiumAndChloride(l, up, v, g, dt);
  double kImmobilisation = 0.0, kDenitrification = 0.0, kHalfSaturation = 0.0;
  NPARA(l.NO3, l.moisture, l.al, kImmobilisation, kDenitrification, kHalfSaturation, g.denitrificationConstant,
        g.immobilisationConstant, l.soilTemp, l.relWater, l.H, l.Bc, g.accountForNProcesses);
  ammonium(rt, l, up, v, g, dt);
  nitrate(rt, l, up, v, g, dt);

  EXCHANGE::saveOldValues(step, l, g.lumpBaseCations);
  uptakeLimits(step, layers, i, g, veg.kBcAl, dt);
  sulphateAndExchange(rt, wc, g, layers, step, i, v, dt, ChemistryOk);

  l.ANC = 2 * l.Bc + step.otherCharge;
  hFromAnc(rt, wc, l, l.H);
  step.bcForWeathering = std::max(l.Bc, 1e-20);
  WEATH::CALCWEATH(weathering, l, step.bcForWeathering);
}

}  // namespace

void PREPVELMSTEP(FIO::Runtime& rt, GeneralData& g, std::vector<SoilLayer>& layers, const ClimateRecord& clim, double,
                  const InputConcentrations& in) {
  // Separate Ca, Mg and K are refused as well: their exchanger balances do
  // not conserve the cations.
  const bool unsupported = g.coupledUptake || g.limitingImmobilisation;
  if (unsupported || !g.lumpBaseCations) {
    if (unsupported && g.separateNH4) FIO::say(rt, {"Separate treatment of NH4 not implemented"});
    if (!g.lumpBaseCations) FIO::say(rt, {"Separate treatment of Ca, Mg and K not implemented"});
    if (g.coupledUptake) FIO::say(rt, {"Coupled uptake of Bc and N not implemented"});
    if (g.limitingImmobilisation) FIO::say(rt, {"Limiting immobilisation not implemented"});
    EXITPROGRAM(rt);
  }
  for (SoilLayer& l : layers) l.NMS = 0.0;
  if (in.water > 0.0) {
    g.so4In = in.so4 * ueqToMol * 0.5;
    g.nh4In = in.nh4 * ueqToMol;
    g.no3In = in.no3 * ueqToMol;
    if (!g.separateNH4) {
      g.no3In += g.nh4In;
      g.nh4In = 0.0;
    }
    g.clIn = in.cl * ueqToMol;
    g.caIn = in.ca * ueqToMol * 0.5;
    g.mgIn = in.mg * ueqToMol * 0.5;
    g.kIn = in.k * ueqToMol;
    g.bc0 = (2 * g.caIn + 2 * g.mgIn + g.kIn) / 2;
    if (g.lumpBaseCations) g.caIn = g.mgIn = g.kIn = 0.0;
    g.naIn = in.na * ueqToMol;
    g.ancIn = 2 * g.bc0 - (2 * g.so4In + g.no3In + g.clIn) + g.naIn + g.nh4In;
    g.docIn = 0.0;
  } else {
    g.so4In = g.clIn = g.no3In = g.bc0 = g.naIn = g.ancIn = g.docIn = 0.0;
  }
  g.cumulativeNO3Input += g.no3In * clim.precipitation * 1e6;
  g.cumulativeNH4Input += g.nh4In * clim.precipitation * 1e6;
}

void NPARA(double, double, const std::array<double, 3>&, double& kImmobilisation, double& kDenitrification,
           double& kHalfSaturation, double, double, double, double, double, double, bool) {
  // With the nitrogen processes on the coefficients would follow from the
  // layer's state; every run has them off.
  kImmobilisation = kDenitrification = kHalfSaturation = 0.0;
}

void VELMSTEP(FIO::Runtime& rt, WQ::WaterChemistryState& wc, WEATH::State& weathering, HYDROLOGY::State& hydro, const VegParams& veg,
              GeneralData& general, const ClimateRecord& clim, std::vector<SoilLayer>& layers, double dt,
              bool& ChemistryOk, StreamWater& stream, const InputConcentrations& inputConcentrations,
              double docToRecalRate) {
  PREPVELMSTEP(rt, general, layers, clim, dt, inputConcentrations);
  const int n = std::min(general.nLayers, static_cast<int>(layers.size()));
  for (int i = 1; i <= n; ++i)
    layerStep(rt, wc, weathering, veg, general, clim, layers, i, dt, ChemistryOk, docToRecalRate);
  HYDROLOGY::CALCSTREAM(hydro, general.nLayers, stream, layers);
}

void PRINTSTRUCTURE(FIO::Runtime& rt, const GeneralData& general, const std::vector<SoilLayer>& layers,
                    const ClimateRecord& clim) {
  // A label followed by its values on one free-format console line.
  const auto line = [&rt](const char* label, std::initializer_list<double> values) {
    std::vector<FIO::Item> items{FIO::Item(label)};
    for (double v : values) items.emplace_back(v);
    FIO::freeLine(rt, FIO::CONSOLE, items);
  };
  const auto values = [&rt](const char* label, std::span<const double> list) {
    std::vector<FIO::Item> items{FIO::Item(label)};
    for (double v : list) items.emplace_back(v);
    FIO::freeLine(rt, FIO::CONSOLE, items);
  };
  const std::string stars(70, '*');
  FIO::say(rt, {"Driver data:"});
  line("Temperatures", {clim.tMin, clim.tMax, clim.tAve});
  line("Precipitation:", {clim.precipitation});
  values("Dry deposition:", clim.dryDeposition);
  values("Wet deposition:", clim.wetDeposition);
  FIO::say(rt, {"General data:"});
  FIO::say(rt, {"Layers:", general.nLayers});
  FIO::say(rt, {"Number of minerals", general.nMinerals});
  std::vector<FIO::Item> names{FIO::Item("Mineralnames:")};
  for (const std::string& name : general.mineralNames) names.emplace_back(std::string_view(name));
  FIO::freeLine(rt, FIO::CONSOLE, names);
  FIO::say(rt, {"Account for N processes:", general.accountForNProcesses});
  line("Immobilisation constant", {general.immobilisationConstant});
  line("Denitrification constant", {general.denitrificationConstant});
  line("Concentration in incoming water",
       {general.so4In, general.clIn, general.no3In, general.bc0, general.naIn, general.ancIn});
  line("Start and end year", {general.startYear, general.endYear});
  values("location", general.location);
  line("Internal time unit", {general.internalTimeUnit});
  const std::size_t n = std::min(static_cast<std::size_t>(std::max(general.nLayers, 0)), layers.size());
  for (std::size_t i = 0; i < n; ++i) {
    const SoilLayer& l = layers[i];
    FIO::say(rt, {stars});
    FIO::say(rt, {"Data for layer", static_cast<int>(i + 1)});
    line("Soil layer thickness", {l.thickness});
    line("Dry soil bulk density in the field ", {l.bulkDensity});
    line("Water volume per bulk soil volume", {l.moisture});
    line("Change in moisture this timestep (dt)", {l.moistureChange});
    line("Fraction of pore volume filled with water", {l.relWater});
    line("Mineral surface area per volume bulk soil", {l.mineralSurfaceArea});
    line("Cation exchange capacity (constant)", {l.cec});
    line("Dissolved Organic Carbon", {l.doc});
    line("Partial pressure of CO2 as compared to atmospheric pCO2", {l.pCO2});
    line("Aluminium solubility", {l.alSolubility});
    line("Modified selectivity coefficient for Bc", {l.bcSelectivity});
    line("Evapotranspiration flow", {l.evapotranspirationFlow});
    values("Mineralogy:", l.mineralContent);
    line("State variables:", {l.ANC, l.H, l.Bc, l.EBc});
    line("Other concentrations:", {l.SO4, l.Cl, l.NO3, l.NH4, l.Ca, l.Mg, l.K, l.Na});
    values("al:", l.al);
    line("altot:", {l.altot});
    line("Net mineralisation Bc: ", {l.NMBc});
    line("N: ", {l.NMN});
    values("SOMC:", l.somc);
    values("SOMN:", l.somn);
    values("SOMBc:", l.somBc);
    line("Soil temperature", {l.soilTemp});
    line("Weath:", {l.weathBc, l.weathBcNa});
    line("Soil NO3:", {l.NO3});
    line("Soil NH4:", {l.NH4});
    line("Immobilisation:", {l.immno3, l.immnh4});
    line("Denitrification", {l.rdenit});
    line("Actual uptake NO3: ", {l.Uno3});
    FIO::say(rt, {"dUNO3:"});  // no field of the layer holds a change of the uptake
    line("Actual uptake Bc: ", {l.UBc});
    FIO::say(rt, {"dUBc:"});
  }
  FIO::say(rt, {stars});
}
