// Set-up of the equilibrium constants of the soil-solution chemistry for one
// temperature, and the total inorganic aluminium of a given Al3+. The
// constants live in WQ::WaterChemistryState.
#pragma once

#include <optional>

#include "WQ.h"

namespace WATERCHEMISTRY {

/// Kelvin of a temperature handed to the chemistry: below 200 it is degrees
/// Celsius (+273.2), from 200 on it is already kelvin.
double kelvinOf(double temperature);

/// Set the constants for `temperature` (degrees C below 200, kelvin from 200
/// on): the Henry constant of CO2, the ion product of water and the two
/// carbonic-acid constants; the aluminium hydrolysis constants and the
/// organic-acid prefactor; `eps` (5e-9 without the argument) and
/// `HfactorWeight` (25). The bracket factors and histograms are not touched.
void INIT(WQ::WaterChemistryState& wc, double temperature, std::optional<double> eps = std::nullopt);

/// Total inorganic aluminium (mol/l) of a solution holding `Al3` mol/l Al3+
/// at H+ `H`; `ok` is set true. No routine of the model calls it.
double LOCALCALCALTOT(const WQ::WaterChemistryState& wc, double Al3, double H, bool& ok);

}  // namespace WATERCHEMISTRY
