/*
 * Checks the numbers that readers take from input files against the bounds of `Table` and words
 * the stops and the documentation rows. A reader calls `check` or `checkList` right after a read;
 * each value that fails `holds` goes to `require`, which joins "W is V" with `rule` and hands both
 * to INPUTCHECK::refuseAsWritten, while entries with an order go through `requireOrder`. Each
 * check path ends by declaring the read's numbers to FIO. `stated` and `row` word the same bounds
 * for the documentation.
 */
#include "INPUTBOUNDS.h"

#include <stdexcept>

#include "INPUTCHECK.h"

namespace INPUTBOUNDS {

namespace {

// A side is open only when it is infinite; any finite least or most bounds that side.
bool bounded(double bound) { return bound != Open && bound != -Open; }

/// The codes of `b` as a list: "-1 or 99".
std::string codeList(const Bound& b) {
  std::string list;
  // Joins the codes with " or ", so HarvestCodes gives "-1 or 99".
  for (double code : b.codes) list.append(list.empty() ? "" : " or ").append(INPUTCHECK::shown(code));
  return list;
}

/// `text` after a blank, nothing for an empty text.
std::string afterBlank(std::string_view text) { return text.empty() ? std::string() : std::string(" ").append(text); }

/// " U" for the unit of `b`, nothing where it has none to name.
std::string unitAfter(const Bound& b) { return afterBlank(b.unit == NoUnit ? std::string_view() : b.unit); }

/// The hint of the side that `value` passed, after a blank; nothing where
/// that side has none.
std::string hintFor(const Bound& b, double value) { return afterBlank(value < b.least ? b.below : b.above); }

}  // namespace

// An entry with an order counts as bounded even with both sides open, so `stated` returns its
// order text rather than "no bound".
bool bounded(const Bound& b) { return !b.order.empty() || bounded(b.least) || bounded(b.most); }

std::string stated(const Bound& b) {
  if (!b.order.empty()) return std::string(b.order);
  if (!bounded(b)) return b.emptyCell ? "no bound, or an empty cell" : "no bound";
  const std::string least = INPUTCHECK::shown(b.least), most = INPUTCHECK::shown(b.most);
  // HarvestIntensity, bounded on both sides and with codes, reads "0 to 1, or -1 or 99".
  std::string bound = bounded(b.least) && bounded(b.most) ? least + " to " + most
                      : bounded(b.least)                  ? "not below " + least
                                                          : "not above " + most;
  if (!b.codes.empty()) bound.append(", or ").append(codeList(b));
  return bound;
}

std::string row(const Bound& b) {
  std::string r("| ");
  for (const std::string_view cell : {b.place, b.values, b.unit}) r.append(cell).append(" | ");
  return r.append(stated(b)).append(" | ").append(b.why).append(" |");
}

bool holds(const Bound& b, double value) {
  if (!bounded(b)) return true;
  // Codes are tried before the range, so -1 passes for a harvest intensity although it lies below
  // 0.
  for (double code : b.codes)
    if (value == code) return true;
  return value >= b.least && value <= b.most;
}

std::string rule(const Bound& b, double value) {
  const std::string least = INPUTCHECK::shown(b.least), most = INPUTCHECK::shown(b.most);
  std::string rule(b.kind);
  if (bounded(b.least) && bounded(b.most))
    rule.append(" lies from ").append(least).append(" to ").append(most);
  else if (bounded(b.least))
    rule.append(" is not below ").append(least);
  else
    rule.append(" is not above ").append(most);
  // A unit of NoUnit adds nothing, so a share reads "a share lies from 0 to 1 (30 % is 0.30)".
  rule.append(unitAfter(b));
  if (!b.codes.empty()) rule.append(", or is ").append(codeList(b));
  // The hint follows the failed side: a value below `least` gets `below`, any other gets `above`.
  return rule.append(hintFor(b, value));
}

void require(FIO::Runtime& rt, int unit, Entry entry, std::string_view what, std::size_t index, double value) {
  const Bound& b = Table[entry];
  if (holds(b, value)) return;
  INPUTCHECK::refuseAsWritten(
      rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOfValue(rt, unit, index),
      std::string(what).append(" is ").append(INPUTCHECK::writtenValue(rt, unit, index, value)), rule(b, value));
}

void requireOrder(FIO::Runtime& rt, int unit, Entry entry, std::span<const ReadValue> values) {
  const Bound& b = Table[entry];
  // Only neighbours are compared: Tmin, Tave, Tmax is checked as two pairs, and equal values pass.
  for (std::size_t k = 0; k + 1 < values.size(); ++k) {
    const ReadValue &v = values[k], &next = values[k + 1];
    if (v.value <= next.value) continue;
    const std::string found = std::string(v.what)
                                  .append(" is ")
                                  .append(INPUTCHECK::writtenValue(rt, unit, v.index, v.value))
                                  .append(", above ")
                                  .append(next.what)
                                  .append(" ")
                                  .append(INPUTCHECK::writtenValue(rt, unit, next.index, next.value));
    INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOfValue(rt, unit, v.index), found,
                                std::string(b.kind).append(" ").append(b.order).append(afterBlank(b.above)));
  }
}

void check(FIO::Runtime& rt, int unit, std::span<const Value> layout, std::span<const double> values,
           std::string_view of, std::size_t from) {
  // Layout and values of different lengths are a program error, not an input error, hence a thrown
  // exception rather than a stop.
  if (layout.size() != values.size())
    throw std::logic_error("a layout of " + std::to_string(layout.size()) + " values checks " +
                           std::to_string(values.size()));
  // Empty cells stop up to the last value whose entry takes none.
  std::size_t cells = values.size();
  while (cells > 0 && Table[layout[cells - 1].entry].emptyCell) --cells;
  INPUTCHECK::refuseEmptyValue(rt, unit, from + cells);
  for (std::size_t k = 0; k < values.size(); ++k)
    if (!holds(Table[layout[k].entry], values[k]))
      require(rt, unit, layout[k].entry, std::string(layout[k].what).append(of), from + k, values[k]);
  // All values are declared, the empty trailing cells included.
  FIO::declareNumbers(rt, unit, values.size());
}

void checkList(FIO::Runtime& rt, int unit, Entry entry, std::span<const double> values, const NameOf& nameOf,
               std::size_t from) {
  // No value of a list may be an empty cell.
  INPUTCHECK::refuseEmptyValue(rt, unit, from + values.size());
  for (std::size_t k = 0; k < values.size(); ++k)
    if (!holds(Table[entry], values[k])) require(rt, unit, entry, nameOf(k), from + k, values[k]);
  FIO::declareNumbers(rt, unit, values.size());
}

void passOver(FIO::Runtime& rt, int unit, std::size_t n) { FIO::declareNumbers(rt, unit, n); }

void requireLayerNumber(FIO::Runtime& rt, int unit, std::size_t index, double number, int layer,
                        std::string_view rule) {
  // The number is declared before the comparison; 2.0 matches layer 2, while 2.5 or 3 stops.
  FIO::declareNumbers(rt, unit, 1);
  if (number == layer) return;
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, unit), INPUTCHECK::lineOfValue(rt, unit, index),
                              "the layer number is " + INPUTCHECK::writtenValue(rt, unit, index, number) +
                                  ", in the place of layer " + std::to_string(layer),
                              rule);
}

}  // namespace INPUTBOUNDS
