// Values of the input files that read well but that the model cannot work
// with: a divisor that is not positive, a year beyond what the record
// arithmetic holds, a record short of values on its line, a number left over
// after the values a read takes, a decimal comma (which the free-format read
// of a file refuses itself). Such a value stops the run with a message that
// names the file, the place in it and the value.
#pragma once

#include <climits>
#include <string>
#include <string_view>

#include "FIO.h"

namespace INPUTCHECK {

/// Largest magnitude of a year: twelve months of the difference of two such
/// years, and a year more, still fit an int (the record range of a run).
constexpr double MaxYear = INT_MAX / 24;

/// A finite number above zero that can be divided by.
bool positive(double x);
/// A year whose records the model can count.
bool holdsYear(double year);

/// Number of the line that the last read of `unit` ended on (1 for the first).
int lastLine(const FIO::Runtime& rt, int unit);
/// "line N" of the last read of `unit`.
std::string lineOf(const FIO::Runtime& rt, int unit);
/// "line N" of value `index` (from 0) of the last read of `unit`, which may
/// run over several lines; the read's last line where the file ends before it.
std::string lineOfValue(const FIO::Runtime& rt, int unit, std::size_t index);
/// A value as the messages show it: the shortest text that reads back to it.
std::string shown(double value);
/// Value `index` (from 0) of the last read of `unit` as written in the file
/// ("-999.0"); `value`, the value as read, shown where that text does not
/// read as it (a null value, a repeat count).
std::string writtenValue(const FIO::Runtime& rt, int unit, std::size_t index, double value);

/// The stop: "Error in file F, P:" and "W is V: R" (R on a line of its own
/// when the two do not fit one console line), then the fatal stop. `place`
/// names a line or a layer, `what` the value, `rule` what it must be.
[[noreturn]] void refuse(FIO::Runtime& rt, std::string_view file, std::string_view place, std::string_view what,
                         double value, std::string_view rule);
/// The same stop for a value refused as it stands in the file, `written`,
/// before it is read as a number: "V: R" in place of "W is V: R".
[[noreturn]] void refuseAsWritten(FIO::Runtime& rt, std::string_view file, std::string_view place,
                                  std::string_view written, std::string_view rule);

/// A decimal comma: "0,06" is read as the two values 0 and 6, and every
/// value after it is taken one place along. The stop for the first decimal
/// comma (FIO::readList) that the read last from `unit` passed over, naming
/// its line and the value as written: "0,06: a decimal comma? Write 0.06".
/// Where the comma may as well join two values the read took, both are
/// offered: "1300,11000: a decimal comma? Write 1300.11000, or 1300 11000
/// for two values". Where it may as well separate thousands (three digits
/// after it, and digits before it that do not begin with 0), that reading
/// is offered too: "1,200: a decimal comma or a thousands separator? Write
/// 1.200, or 1200". Nothing when the read passed over none.
void refuseDecimalComma(FIO::Runtime& rt, int unit);
/// The same comma as a line of a message: "0,06 at line 3: a decimal comma?
/// Write 0.06" (the read passed over one).
std::string decimalCommaHint(const FIO::Runtime& rt, int unit);

/// The stop for a row or record of a table whose year does not follow the
/// one before it, at line `line` of the file of `unit`: "W follows B of line
/// N:" and the rule, where `what` names the year ("the year 1976"), `before`
/// is the year before as written and `beforeLine` its line.
[[noreturn]] void refuseOutOfOrder(FIO::Runtime& rt, int unit, std::size_t line, std::string_view what,
                                   std::string_view before, std::size_t beforeLine, std::string_view rule);

/// An empty spreadsheet cell: a null value between two commas, or before a
/// comma that begins a line, keeps its item's value (0 in a fresh record,
/// else the record before's), so that a gap would be read as a value. The
/// stop for the first one that the read last from `unit` took among its
/// first `used` values, naming its line and the cell with its neighbours as
/// written: "150.0,,48.3: an empty value between two commas", ",0.012: an
/// empty value before the comma that begins the line". Empty cells after
/// the values a read takes are never read; nothing when the read took none
/// among those values.
void refuseEmptyValue(FIO::Runtime& rt, int unit, std::size_t used);

/// Refuse `value` read last from `unit` unless it is positive.
void requirePositive(FIO::Runtime& rt, int unit, std::string_view what, double value);
/// Refuse a year read last from `unit` that the model cannot count.
void requireYear(FIO::Runtime& rt, int unit, std::string_view what, double year);

/// Records that stand one to a line: the stop for the record read last from
/// `unit`, which found too few of its values on the line of its first value.
/// `record` names the record ("a climate record"), `values` how many it holds.
[[noreturn]] void refuseShortRecord(FIO::Runtime& rt, int unit, std::string_view record, std::size_t values);
/// Refuse the record read last from `unit` unless its values all stand on
/// the line of its first value: a short line takes the next line's values.
void requireOneLine(FIO::Runtime& rt, int unit, std::string_view record, std::size_t values);

/// Values left over: the read last from `unit` ignores the rest of its last
/// line, so a number there would be dropped without a word (the values of a
/// layer too many, a file written for more layers). A note may stand there;
/// a number stops the run with "the number after `values` is N: `rule`",
/// N as written, on its line. `values` names what the read took ("the 16
/// values of layer 2").
void requireNoNumberAfter(FIO::Runtime& rt, int unit, std::string_view values, std::string_view rule);
/// The same for the last read of a file, and no later line of the file may
/// begin with a number either; lines of notes may follow.
void requireNoNumberToTheEnd(FIO::Runtime& rt, int unit, std::string_view values, std::string_view rule);

}  // namespace INPUTCHECK
