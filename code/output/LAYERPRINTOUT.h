// Per-layer chemistry result files and the console progress table.
//
// Not yet part of the model: the routines stand at their places in the set-up
// and the monthly loop and write nothing.
#pragma once

#include <string_view>
#include <vector>

#include "FIO.h"
#include "TYPES.h"

namespace LAYERPRINTOUT {

/// Module state of the per-layer output.
struct State {
  bool SoilPrintFirstCall = true;  ///< set by the monthly loop at the start of every run
};

void CHOOSEOUTPUT(FIO::Runtime& rt, State& st);
void OPENRESULTFILES(FIO::Runtime& rt, State& st, std::string_view ResultsFolder, std::string_view siteName,
                     int nLayers, int climScen, int depScen, int mgmtScen);
void SOILPRINTOUT(FIO::Runtime& rt, State& st, double RunTime, const GeneralData& general,
                  const std::vector<SoilLayer>& layers, const StreamWater& stream, double co2, int SiteIndex,
                  double woodMass, double somC1, double cn1);
void CLOSERESULTFILES(FIO::Runtime& rt, State& st);

}  // namespace LAYERPRINTOUT
