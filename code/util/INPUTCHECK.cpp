#include "INPUTCHECK.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "STOP.h"

namespace INPUTCHECK {

namespace {

constexpr std::size_t ConsoleLine = 80;  ///< characters of a free-format console line

/// `text` on console lines of its own, broken where it does not fit one
/// line: after the last comma that fits, else at the last blank, so that a
/// value as written ("1300 110") stays on one line where it can (a word
/// longer than a line is cut by the console).
void sayWrapped(FIO::Runtime& rt, std::string_view text) {
  while (text.size() + 1 > ConsoleLine) {
    std::size_t blank = text.rfind(", ", ConsoleLine - 2);
    blank = blank == std::string_view::npos ? text.rfind(' ', ConsoleLine - 1) : blank + 1;
    if (blank == std::string_view::npos || blank == 0) break;
    FIO::say(rt, {text.substr(0, blank)});
    text.remove_prefix(blank + 1);
  }
  FIO::say(rt, {text});
}

/// "Error in file F, P:", then `line` and the rule, then the fatal stop.
[[noreturn]] void stopAt(FIO::Runtime& rt, std::string_view file, std::string_view place, std::string line,
                         std::string_view rule) {
  FIO::say(rt, {std::string("Error in file ").append(file).append(", ").append(place).append(":")});
  // A console line holds 80 characters, its leading blank included: a longer
  // one gives the rule a line of its own rather than cut a word.
  if (line.size() + 1 + rule.size() < ConsoleLine) {
    FIO::say(rt, {line.append(" ").append(rule)});
  } else {
    FIO::say(rt, {line});
    sayWrapped(rt, rule);
  }
  EXITPROGRAM(rt);
}

}  // namespace

// A subnormal value counts as 0: its reciprocal overflows.
bool positive(double x) { return x > 0.0 && std::isnormal(x); }

bool holdsYear(double year) { return std::fabs(year) <= MaxYear; }

int lastLine(const FIO::Runtime& rt, int unit) { return static_cast<int>(rt.units.at(unit).line); }

std::string lineOf(const FIO::Runtime& rt, int unit) { return "line " + std::to_string(lastLine(rt, unit)); }

std::string lineOfValue(const FIO::Runtime& rt, int unit, std::size_t index) {
  const std::size_t line = FIO::findValue(rt, unit, FIO::lastRead(rt, unit).firstLine, index + 1).line;
  return line != 0 ? "line " + std::to_string(line) : lineOf(rt, unit);
}

std::string shown(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string writtenValue(const FIO::Runtime& rt, int unit, std::size_t index, double value) {
  const FIO::ValuePlace place = FIO::findValue(rt, unit, FIO::lastRead(rt, unit).firstLine, index + 1);
  double read = 0.0;
  return place.line != 0 && FIO::beginsWithNumber(place.written, read) && read == value ? place.written
                                                                                        : shown(value);
}

void refuse(FIO::Runtime& rt, std::string_view file, std::string_view place, std::string_view what, double value,
            std::string_view rule) {
  stopAt(rt, file, place, std::string(what).append(" is ").append(shown(value)).append(":"), rule);
}

void refuseAsWritten(FIO::Runtime& rt, std::string_view file, std::string_view place, std::string_view written,
                     std::string_view rule) {
  stopAt(rt, file, place, std::string(written).append(":"), rule);
}

namespace {

constexpr std::string_view DecimalCommaRule = "a decimal comma? Write ";
constexpr std::string_view CommaOrThousandsRule = "a decimal comma or a thousands separator? Write ";

/// The value that holds a comma, as written (what stands on either side of
/// it up to a blank, comma or slash), and what to write for it: the same
/// with a decimal point for that comma, and, where the comma may as well
/// join two values, the two values apart.
struct CommaValue {
  std::string written, pointed;
  std::size_t at = 0;  ///< the comma's place in them
};

/// May the comma of `v` separate thousands: exactly three digits after it,
/// and digits before it that do not begin with 0 ("1,200", "-12,500")?
bool thousands(const CommaValue& v) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::string_view after = std::string_view(v.written).substr(v.at + 1);
  if (after.size() != 3 || !std::all_of(after.begin(), after.end(), digit)) return false;
  std::size_t from = v.at;
  while (from > 0 && digit(v.written[from - 1])) --from;
  return from < v.at && v.written[from] != '0';
}

/// The stop's rule for `v`: the question, then what to write.
std::string advice(const CommaValue& v, const FIO::ReadExtent& r) {
  const bool orThousands = thousands(v);
  std::string rule(orThousands ? CommaOrThousandsRule : DecimalCommaRule);
  rule.append(v.pointed);
  if (orThousands) rule.append(", or ").append(std::string(v.written).erase(v.at, 1));
  if (r.digitCommaOrTwoValues) {
    std::string apart = v.written;
    apart[v.at] = ' ';
    rule.append(", or ").append(apart).append(" for two values");
  }
  return rule;
}

/// The value of the comma at `column` of line `line` (from 1) of the file of
/// `unit`.
CommaValue commaValue(const FIO::Runtime& rt, int unit, std::size_t line, std::size_t column) {
  const std::string& text = rt.units.at(unit).lines.at(line - 1);
  const auto inValue = [](char c) { return c != ' ' && c != '\t' && c != ',' && c != '/'; };
  std::size_t from = column, to = column + 1;
  while (from > 0 && inValue(text[from - 1])) --from;
  while (to < text.size() && inValue(text[to])) ++to;
  CommaValue v{text.substr(from, to - from), text.substr(from, to - from), column - from};
  v.pointed[v.at] = '.';
  return v;
}

}  // namespace

void refuseDecimalComma(FIO::Runtime& rt, int unit) {
  const FIO::ReadExtent& r = FIO::lastRead(rt, unit);
  if (r.digitCommaLine == 0) return;
  const CommaValue v = commaValue(rt, unit, r.digitCommaLine, r.digitCommaColumn);
  refuseAsWritten(rt, FIO::connectedName(rt, unit), "line " + std::to_string(r.digitCommaLine), v.written,
                  advice(v, r));
}

std::string decimalCommaHint(const FIO::Runtime& rt, int unit) {
  const FIO::ReadExtent& r = FIO::lastRead(rt, unit);
  const CommaValue v = commaValue(rt, unit, r.digitCommaLine, r.digitCommaColumn);
  return v.written + " at line " + std::to_string(r.digitCommaLine) + ": " + advice(v, r);
}

void refuseOutOfOrder(FIO::Runtime& rt, int unit, std::size_t line, std::string_view what, std::string_view before,
                      std::size_t beforeLine, std::string_view rule) {
  refuseAsWritten(rt, FIO::connectedName(rt, unit), "line " + std::to_string(line),
                  std::string(what).append(" follows ").append(before).append(" of line ").append(
                      std::to_string(beforeLine)),
                  rule);
}

void refuseEmptyValue(FIO::Runtime& rt, int unit, std::size_t used) {
  const FIO::ReadExtent& r = FIO::lastRead(rt, unit);
  if (r.emptyValueLine == 0 || r.emptyValuePosition >= used) return;
  const std::string& text = rt.units.at(unit).lines.at(r.emptyValueLine - 1);
  // The cell from its first comma to its second, with the values on either
  // side as written; an empty first cell from the start of its line.
  const auto inValue = [](char c) { return c != ' ' && c != '\t' && c != ','; };
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  std::size_t from = r.emptyValueColumn, to = r.emptyValueColumn + 1;
  while (from > 0 && blank(text[from - 1])) --from;
  const bool first = from == 0;
  if (!first) {
    from = text.rfind(',', r.emptyValueColumn - 1);
    while (from > 0 && blank(text[from - 1])) --from;
    while (from > 0 && inValue(text[from - 1])) --from;
  }
  while (to < text.size() && blank(text[to])) ++to;
  while (to < text.size() && inValue(text[to])) ++to;
  refuseAsWritten(rt, FIO::connectedName(rt, unit), "line " + std::to_string(r.emptyValueLine),
                  text.substr(from, to - from),
                  first ? "an empty value before the comma that begins the line" : "an empty value between two commas");
}

void requirePositive(FIO::Runtime& rt, int unit, std::string_view what, double value) {
  if (!positive(value))
    refuse(rt, FIO::connectedName(rt, unit), lineOf(rt, unit), what, value, "it must be a number above 0");
}

void requireYear(FIO::Runtime& rt, int unit, std::string_view what, double year) {
  if (!holdsYear(year))
    refuse(rt, FIO::connectedName(rt, unit), lineOf(rt, unit), what, year,
           "the model counts years up to " + shown(MaxYear));
}

void refuseShortRecord(FIO::Runtime& rt, int unit, std::string_view record, std::size_t values) {
  const FIO::ReadExtent& r = FIO::lastRead(rt, unit);
  refuse(rt, FIO::connectedName(rt, unit), "line " + std::to_string(r.firstLine), "the number of values on the line",
         static_cast<double>(r.onFirstLine),
         std::string(record).append(" holds ").append(std::to_string(values)).append(" on one line"));
}

void requireOneLine(FIO::Runtime& rt, int unit, std::string_view record, std::size_t values) {
  const FIO::ReadExtent& r = FIO::lastRead(rt, unit);
  if (r.firstLine != 0 && r.lastLine != r.firstLine) refuseShortRecord(rt, unit, record, values);
}

namespace {

/// The first value of `text` as written: what follows its leading blanks up
/// to a blank, comma or slash.
std::string_view firstValue(std::string_view text) {
  const auto value = [](char c) { return c != ' ' && c != '\t' && c != ',' && c != '/'; };
  std::size_t from = 0;
  while (from < text.size() && (text[from] == ' ' || text[from] == '\t')) ++from;
  std::size_t to = from;
  while (to < text.size() && value(text[to])) ++to;
  return text.substr(from, to - from);
}

/// The stop for a number left over in `text`, the rest of line `line`.
void refuseNumberIn(FIO::Runtime& rt, int unit, std::size_t line, std::string_view text, std::string_view values,
                    std::string_view rule) {
  double number = 0.0;
  if (!FIO::beginsWithNumber(text, number)) return;
  refuseAsWritten(rt, FIO::connectedName(rt, unit), "line " + std::to_string(line),
                  std::string("the number after ").append(values).append(" is ").append(firstValue(text)), rule);
}

}  // namespace

void requireNoNumberAfter(FIO::Runtime& rt, int unit, std::string_view values, std::string_view rule) {
  refuseNumberIn(rt, unit, FIO::lastRead(rt, unit).lastLine, FIO::restOfLastRead(rt, unit), values, rule);
}

void requireNoNumberToTheEnd(FIO::Runtime& rt, int unit, std::string_view values, std::string_view rule) {
  requireNoNumberAfter(rt, unit, values, rule);
  const std::vector<std::string>& lines = rt.units.at(unit).lines;
  for (std::size_t i = FIO::lastRead(rt, unit).lastLine; i < lines.size(); ++i)
    refuseNumberIn(rt, unit, i + 1, lines[i], values, rule);
}

}  // namespace INPUTCHECK
