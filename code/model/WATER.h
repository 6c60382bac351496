// The water that leaves the soil as stream water (`StreamWater`) and the
// water that enters the top soil layer in the step (`InputConcentrations`),
// each with its ion concentrations.
#pragma once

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
