#include "INPUTCHECK.h"

#include <charconv>
#include <cmath>

#include "STOP.h"

namespace INPUTCHECK {

// A subnormal value counts as 0: its reciprocal overflows.
bool positive(double x) { return x > 0.0 && std::isnormal(x); }

bool holdsYear(double year) { return std::fabs(year) <= MaxYear; }

int lastLine(const FIO::Runtime& rt, int unit) { return static_cast<int>(rt.units.at(unit).line); }

std::string lineOf(const FIO::Runtime& rt, int unit) { return "line " + std::to_string(lastLine(rt, unit)); }

std::string shown(double value) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

void refuse(FIO::Runtime& rt, std::string_view file, std::string_view place, std::string_view what, double value,
            std::string_view rule) {
  FIO::say(rt, {std::string("Error in file ").append(file).append(", ").append(place).append(":")});
  FIO::say(rt, {std::string(what).append(" is ").append(shown(value)).append(": ").append(rule)});
  EXITPROGRAM(rt);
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

}  // namespace INPUTCHECK
