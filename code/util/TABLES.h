// Delimited text tables: one heading line and one row per line, the columns
// separated by a tab, a comma or a semicolon. GETDELIM finds the separator of
// a line and GETDIM measures a table before it is read (the deposition table
// reader checks its column count and sizes its arrays with it). The header
// utilities and the TIMESERIES table reader with its time lookup complete the
// group; the model itself reads its tables with free-format reads.
//
// Every routine here works on a unit opened for reading (MYOPENFILE::OPENFILE)
// and leaves its position as stated. The separator "0" means that the line
// holds none of the three separators.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "FIO.h"

/// The separator of the line at the current position: the first of tab, ","
/// and ";" (in this order, wherever they stand in the line) that occurs in
/// it, else '0'. Steps back so that the same line is read next.
void GETDELIM(FIO::Runtime& rt, int unit, char& separator);

/// Size of the whole table: rows = lines of the file (heading and blank lines
/// included), columns = 1 + the separators of the first line. Leaves the unit
/// rewound to its first line.
void GETDIM(FIO::Runtime& rt, int unit, int& rows, int& columns);

/// Lines from the current position to the end of the file; rewinds.
int GETLINES(FIO::Runtime& rt, int unit);
/// Lines after the heading line; rewinds before and after.
int COUNTLINES(FIO::Runtime& rt, int unit);
/// Columns of the current line (1 without a separator); with a separator the
/// unit is then stepped back three lines.
void COUNTCOLUMNS(FIO::Runtime& rt, int unit, int& columns);

/// Split the current line at its separator into `headers` (each cut to
/// `length` characters). `count` is the number of headers found (0 only when
/// the file has no line left); more than `maxCount` stops the run. `atEnd` is
/// true when the line was the last of the file.
void GETHEADERS(FIO::Runtime& rt, int unit, std::vector<std::string>& headers, std::size_t length,
                int maxCount, int& count, bool& atEnd);
/// Write the first `count` headers on one line, each without surrounding
/// blanks (at least one character), `separator` between them.
void WRITEHEADERS(FIO::Runtime& rt, int unit, std::span<const std::string> headers, int count,
                  char separator);
/// Copy the heading line of `inUnit` to `outUnit`, the headers joined
/// without separator; reports units that are not open.
void ECHOHEADERS(FIO::Runtime& rt, int inUnit, int outUnit, int maxCount);
/// Report an unexpected end of the file connected to `unit` and stop.
[[noreturn]] void EOFERROR(FIO::Runtime& rt, int unit);

/// Compare the headers found on the heading line of `unit` with the expected
/// names, in order and ignoring case and surrounding blanks. On a difference
/// it prints `mismatchTitle`, the file and each differing pair and asks the
/// user whether to go on; any answer but "y" stops the run. Shared by
/// VARIOUS::CHECKHEADER and TIMESERIES::READFILE.
void COMPAREHEADERS(FIO::Runtime& rt, int unit, std::span<const std::string> found,
                    std::span<const std::string> expected, std::string_view mismatchTitle);

/// Test drivers on unit 50, opened with an empty file name.
void GETHEADERSTEST(FIO::Runtime& rt);
void TESTGETFORMAT(FIO::Runtime& rt);

namespace TIMESERIES {

/// A headed numeric table read whole, with the row cursor of GETVALUES.
struct SeriesTable {
  std::vector<std::string> headers;       ///< column names of the heading line
  std::vector<std::vector<double>> data;  ///< data rows, [r-1][c-1]; column 1 is the time key
  int rows = 0;     ///< number of data rows (lines of the file less the heading line)
  int columns = 0;  ///< number of columns
  int cursor = 1;   ///< row (1-based) where the next lookup starts
};

/// Read the table of `fileName`: measured with GETDIM and checked against the
/// expected column and row counts (rows: lines of the file), the heading line
/// against the expected names, then every data row as one free-format read.
void READFILE(FIO::Runtime& rt, std::string_view fileName,
              std::optional<std::span<const std::string>> expectedHeaders, std::optional<int> expectedRows,
              std::optional<int> expectedColumns, SeriesTable& table);

/// The row values at `time` (all columns, the key first), interpolated
/// linearly in time between the two rows around it; a time up to the key of
/// the cursor row gives that row. A time after the last key stops the run.
void GETVALUES(FIO::Runtime& rt, SeriesTable& table, double time, std::vector<double>& values);

}  // namespace TIMESERIES
