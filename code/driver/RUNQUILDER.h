// The monthly simulation loop: one run of the model over its climate records.
#pragma once

#include "FIO.h"
#include "MAIN.h"

/// One run from the start year's first record to the end year's December
/// record. With `output` the result writers are called every step and the
/// result files closed at the end; without, the run is silent and shows dots.
void RUNQUILDER(FIO::Runtime& rt, MainState& m, bool output);

/// Range of records [first, last] (from 1) of a run, from the run copy's and
/// the initial start and end years; last < first when the run has no step.
std::pair<int, int> recordRange(const GeneralData& RunGeneral, const GeneralData& initial, int NumClimSteps);

/// Mean of (tMin + tMax)/2 over the twelve records from `from` (index from 1),
/// or over the records that exist when fewer than twelve remain.
double meanAnnualTemp(const std::vector<ClimateRecord>& ClimData, int from);

/// Write the ground-vegetation response file of `year`.
void writeVegResponse(FIO::Runtime& rt, const MainState& m, int year);
