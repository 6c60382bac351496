// Per-layer chemistry result files and the console progress table. A run with
// output writes one tab-separated file per soil layer, one compacted row per
// monthly step with 30 columns of the layer's solution, exchanger, weathering
// and nitrogen state, and one console line per model year with the pH of the
// top layer, the wood mass and the top layer's organic carbon.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "FIO.h"
#include "GENERALDATA.h"
#include "SOILLAYER.h"
#include "WATER.h"
#include "WQ.h"

namespace LAYERPRINTOUT {

/// Number of columns of a per-layer row (after the year).
constexpr int NumColumns = 30;
/// Length of the column-selection text.
constexpr std::size_t SelectionLength = 100;
/// Length of the header line.
constexpr std::size_t HeaderLength = 900;
/// Length of a per-layer row before its compaction.
constexpr std::size_t RowLength = 450;
/// Previous H+ handed to the per-layer solves: none.
constexpr double LayerHGuess = -1.0;
/// LastPrintYear before the first progress line of the program run.
constexpr int NoPrintYear = -2147483647;

/// Column names of the per-layer files; the micro sign is the single byte 0xB5.
inline constexpr std::array<std::string_view, NumColumns> ResultColumnNames{
    "Modelled BS",
    "BC weath(kEq/ha/yr)",
    "BC+Na weath (kEq/ha/yr)",
    "Modelled pH",
    "Modelled ANC (\xB5" "eq/l)",
    "Modelled SO4 (\xB5" "eq/l)",
    "Modelled Cl (\xB5" "eq/l)",
    "Modelled NO3 (\xB5" "eq/l)",
    "Modelled Bc (\xB5" "eq/l)",
    "Modelled Na (\xB5" "eq/l)",
    "Modelled Al-tot (\xB5" "eq/l)",
    "Modelled molar Bc/Al",
    "Modelled Alm (\xB5" "mol/l)",
    "Modelled Al (\xB5" "mol/l)",
    "Al(OH) (\xB5" "mol/l)",
    "Al(OH)2 (\xB5" "mol/l)",
    "W_Ca (kEq/ha/yr)",
    "W_Mg (kEq/ha/yr)",
    "W_K (kEq/ha/yr)",
    "W_Na (kEq/ha/yr)",
    "W_Al (kEq/ha/yr)",
    "W_Si (kEq/ha/yr)",
    "W_PO4 (kEq/ha/yr)",
    "Eq sat",
    "checkANC",
    "rdenit (keq/ha,yr)",
    "immno3 (keq/ha,yr)",
    "Uno3 (keq/ha,yr)",
    "UBc (keq/ha,yr)",
    "DOC (mg/l)",
};

/// Module state of the per-layer output, owned by the main program.
/// `ColumnMask`, `ResultHeader`, `RunCode` and the files are made anew at every
/// scenario combination; `LastPrintYear` and `StreamHGuess` carry over from
/// run to run within a combination, and every combination starts from their
/// program-start values; `SoilPrintFirstCall` is set by the monthly loop at
/// the start of every run.
struct State {
  bool SoilPrintFirstCall = true;  ///< the next SOILPRINTOUT call writes the console header
  std::string ColumnSelection;     ///< column selection in page-range notation, always "1-30"
  std::string ColumnMask = std::string(NumColumns, '1');  ///< character k is "1" when column k is written (full 30 characters)
  std::string ResultHeader;        ///< header line of the per-layer files: "year" and the selected names, TAB-separated
  std::vector<int> ResultUnits;    ///< unit of each layer's file ([l-1] is layer l); -1 when not open
  std::string RunCode;             ///< the three scenario numbers, one digit each
  int LastPrintYear = NoPrintYear;  ///< whole year of the last console progress line
  double StreamHGuess = -1.0;      ///< H+ of the last stream solve, mol/l; -1 before the first
  std::string row;                 ///< the row being written (kept to reuse its storage)
};

/// Decode the column selection into the mask and build the header line.
void CHOOSEOUTPUT(FIO::Runtime& rt, State& st);

/// Open the file of every layer in the results folder, named
/// site.res<layer>.<RunCode>.txt, and write its header line.
void OPENRESULTFILES(FIO::Runtime& rt, State& st, std::string_view ResultsFolder, std::string_view siteName,
                     int nLayers, int climScen, int depScen, int mgmtScen);

/// The month's output: the console progress line (with its header at the
/// first call of a run) once per model year, and one row per layer. The H+
/// solves of the stream and of each layer only adapt the solver's shared
/// bracket factor in `wc`. `woodMass` is the tree wood dry mass (g/m2),
/// `somC1` the layer-1 organic carbon (g/m2), `cn1` its C/N ratio.
void SOILPRINTOUT(FIO::Runtime& rt, State& st, WQ::WaterChemistryState& wc, double RunTime,
                  const GeneralData& general, const std::vector<SoilLayer>& layers, const StreamWater& stream,
                  double co2, int SiteIndex, double woodMass, double somC1, double cn1);

/// Write the row of one layer to `unit`: `RunTime` and the 30 column values in
/// their fixed-width fields, compacted with `ColumnMask`, as one line. The
/// row is built in `row` of the state, whose storage it reuses.
void writeLayerRow(FIO::Runtime& rt, State& st, int unit, double RunTime, const SoilLayer& l);

/// Close the per-layer files.
void CLOSERESULTFILES(FIO::Runtime& rt, State& st);

/// The 30 column values of a layer's row, in the order of ResultColumnNames.
std::array<double, NumColumns> columnValues(const SoilLayer& l);

}  // namespace LAYERPRINTOUT
