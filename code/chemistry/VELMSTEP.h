// The monthly soil-solution chemistry step of all layers, from the top down:
// dissolved organic carbon, ANC and H+, weathering, sodium and chloride,
// ammonium and nitrate with uptake and nitrification, the base-cation uptake
// limits, sulphate and the exchanger, then ANC, H+ and weathering again; it
// ends with the stream water of the step.
#pragma once

#include <vector>

#include "CLIMATE.h"
#include "EXCHANGE.h"
#include "FIO.h"
#include "GENERALDATA.h"
#include "HYDROLOGYSTATE.h"
#include "SOILLAYER.h"
#include "VEGPARAMS.h"
#include "WATER.h"
#include "WEATH.h"
#include "WQ.h"

/// Check the options of the run, zero the layers' sulphate mineralisation and
/// set the incoming water's concentrations (mol/l) from the month's
/// InputConcentrations (ueq/l); add the month's N inputs to the yearly sums.
void PREPVELMSTEP(FIO::Runtime& rt, GeneralData& general, std::vector<SoilLayer>& layers, const ClimateRecord& clim,
                  double dt, const InputConcentrations& inputConcentrations);

/// Immobilisation and denitrification coefficients and the denitrification
/// half-saturation of a layer; all 0 unless the nitrogen processes are on,
/// which the site set-up switches off for every run.
void NPARA(double NO3, double moisture, const std::array<double, 3>& al, double& kImmobilisation,
           double& kDenitrification, double& kHalfSaturation, double denitrificationConstant,
           double immobilisationConstant, double soilTemp, double relWater, double H, double Bc,
           bool accountForNProcesses);

/// The base-cation uptake limits of layer i (from 1) in the step: L_Bc, and
/// with separate cations also L_Ca, L_Mg and L_K (keq/m2/yr), each the
/// cation's availability in the step (water from above, mineralisation,
/// weathering, exchanger and solution stores) times r/(r + kBcAl), r the
/// cation over the total aluminium. `step` holds the layer's old exchanger
/// fractions (EXCHANGE::saveOldValues).
void uptakeLimits(VelmStepState& step, const std::vector<SoilLayer>& layers, int i, const GeneralData& g,
                  double kBcAl, double dt);

/// One month of soil-solution chemistry in every layer of `layers`.
void VELMSTEP(FIO::Runtime& rt, WQ::WaterChemistryState& wc, WEATH::State& weathering, HYDROLOGY::State& hydro, const VegParams& veg,
              GeneralData& general, const ClimateRecord& clim, std::vector<SoilLayer>& layers, double dt,
              bool& ChemistryOk, StreamWater& stream, const InputConcentrations& inputConcentrations,
              double docToRecalRate);

/// Console dump of the run settings, the month's drivers and every layer's
/// properties, concentrations, pools, fluxes and uptake, each under its
/// label; a diagnostic aid that no step of the model calls.
void PRINTSTRUCTURE(FIO::Runtime& rt, const GeneralData& general, const std::vector<SoilLayer>& layers,
                    const ClimateRecord& clim);
