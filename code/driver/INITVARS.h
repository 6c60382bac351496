// Initial exchange state of the soil layers: the exchanger of each initial
// layer made consistent with its solution before a run (and before every
// calibration trial).
#pragma once

#include "FIO.h"
#include "SITERECORD.h"
#include "WQ.h"

/// The modified selectivity coefficient of the lumped base cations from each
/// layer's initial base saturation, H+ and Bc (the Gapon relation solved for
/// it); with Ca, Mg and K exchanged separately also the aluminium species,
/// the exchangeable H and Al fractions and the cation/H exchange constants.
/// The equilibrium constants are those `wc` holds.
void INITVARS(FIO::Runtime& rt, const WQ::WaterChemistryState& wc, const GeneralData& general, SiteRecord& site);

/// The modified selectivity coefficient of layer `l` (numbered `layer` from 1)
/// from its base saturation, H+ and Bc, as INITVARS derives it: H = (1 -
/// EBc)/EBc x sqrt(bcSelectivity x Bc) solved for the coefficient. Where the
/// relation has no value (EBc 1 or Bc 0) the layer keeps its coefficient and
/// the console says so.
void gaponSelectivity(FIO::Runtime& rt, SoilLayer& l, int layer);
