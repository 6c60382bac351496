// The monthly soil-solution chemistry step of all layers, from the top down:
// dissolved organic carbon, ANC and H+, weathering, sodium and chloride,
// ammonium and nitrate with uptake and nitrification, the base-cation uptake
// limits, sulphate and the exchanger, then ANC, H+ and weathering again; it
// ends with the stream water of the step.
#pragma once

#include <vector>

#include "EXCHANGE.h"
#include "FIO.h"
#include "HYDROLOGY.h"
#include "READ_CLIMATE_DATA.h"
#include "READ_STAND.h"
#include "TYPES.h"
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
