// Initial exchange state of the soil layers (selectivity coefficients and
// exchange fractions from the initial base saturation).
//
// Not yet part of the model: the call stands at its place in the set-up of a
// scenario combination and changes nothing.
#pragma once

#include "FIO.h"
#include "TYPES.h"
#include "WQ.h"

void INITVARS(FIO::Runtime& rt, WQ::WaterChemistryState& wc, GeneralData& general, SiteRecord& site);
