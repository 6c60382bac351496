// The I/O layer's writing: the number and text fields with their correctly
// rounded digits, free-format lines, formatted writes with a parsed layout,
// internal writes, and the line output to a unit or the console. Result
// writing runs through here for every field, so a line is built in a buffer
// reused from line to line. One of the files of FIO.
#include "FIO.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <stdexcept>

#include "DIGITS.h"
#include "FIO_INTERNAL.h"

namespace FIO {

namespace {

// ---------------------------------------------------------------------------
// Line output to a unit or the console.

void emit(Runtime& rt, int unit, std::string_view text, bool endLine) {
  if (unit == CONSOLE) {
    if (rt.progressLineOpen && text.find_first_not_of(' ') != std::string_view::npos) *rt.screen << '\n';
    rt.progressLineOpen = false;
    *rt.screen << text;
    if (endLine) *rt.screen << '\n';
    rt.screenLineOpen = !endLine;
    return;
  }
  Unit& u = unitOf(rt, unit);
  if (u.scratch) {
    if (u.lineOpen && !u.lines.empty())
      u.lines.back().append(text);
    else
      u.lines.emplace_back(text);
    u.lineOpen = !endLine;
    return;
  }
  if (u.dropped) return;
  if (!u.out) programError(rt, "file " + u.name + " is not open for writing");
  std::fwrite(text.data(), 1, text.size(), u.out);
  if (endLine) std::fputc('\n', u.out);
  u.lineOpen = !endLine;
}

// ---------------------------------------------------------------------------
// Number fields. Each field is put at the end of the line being built,
// exactly as wide as its layout says, with digits correctly rounded from the
// exact binary value (DIGITS). The usual field is written straight into the
// line from the integer of its digits; the rest (very large or small values,
// many digits, NaN and the infinities) is built from std::to_chars text in a
// small buffer on the stack and copied once into the line.

/// A line being built in a std::string whose storage is kept from line to
/// line: the string stands at its full capacity while the line grows and is
/// cut to the line's length when the Line ends, so that putting a field is a
/// copy into storage already there.
class Line {
 public:
  explicit Line(std::string& s) : s_(s) { s_.resize(s_.capacity()); }
  ~Line() { s_.resize(n_); }
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  /// Characters that stay free after the end of the line.
  static constexpr int Slack = 32;

  /// Room for k more characters at the end of the line.
  char* extend(std::size_t k) {
    if (k + Slack > s_.size() - n_) s_.resize(std::max(2 * s_.size(), n_ + k + MinGrowth));
    char* p = s_.data() + n_;
    n_ += k;
    return p;
  }
  void put(char c) { *extend(1) = c; }
  void put(std::string_view t) {
    if (t.size() == 1)
      *extend(1) = t[0];
    else if (!t.empty())
      std::memcpy(extend(t.size()), t.data(), t.size());
  }
  void blanks(std::size_t k) {
    if (k > 0) std::memset(extend(k), ' ', k);
  }
  std::size_t size() const { return n_; }
  std::string_view view() const { return {s_.data(), n_}; }
  void clear() { n_ = 0; }

 private:
  static constexpr std::size_t MinGrowth = 128;
  std::string& s_;
  std::size_t n_ = 0;
};

/// Room for the digits of any double in fixed-point form with the decimals
/// the layouts use (309 integer digits, sign, point and decimals).
constexpr std::size_t FixedRoom = 400;
/// Room for a number field in exponent form.
constexpr std::size_t ExponentRoom = 2 * DIGITS::MaxSignificant + 16;

void putStars(Line& line, int w) {
  if (w > 0) std::memset(line.extend(static_cast<std::size_t>(w)), '*', static_cast<std::size_t>(w));
}

/// `n` characters at `s`, right-aligned in w characters; asterisks when longer.
void putRight(Line& line, const char* s, std::size_t n, int w) {
  if (w < 0 || n > static_cast<std::size_t>(w)) return putStars(line, w);
  char* p = line.extend(static_cast<std::size_t>(w));
  const std::size_t pad = static_cast<std::size_t>(w) - n;
  std::memset(p, ' ', pad);
  std::memcpy(p + pad, s, n);
}
void putRight(Line& line, std::string_view s, int w) { putRight(line, s.data(), s.size(), w); }

/// NaN and the infinities, as formatted output writes them.
void putNonFinite(Line& line, double v, int w) {
  if (std::isnan(v)) return w >= 3 ? putRight(line, "NaN", w) : putStars(line, w);
  if (v > 0) return w >= 8 ? putRight(line, "Infinity", w) : w >= 3 ? putRight(line, "Inf", w) : putStars(line, w);
  return w >= 9 ? putRight(line, "-Infinity", w) : w >= 4 ? putRight(line, "-Inf", w) : putStars(line, w);
}

/// A number's text being built in a stack buffer.
template <std::size_t N>
struct Chars {
  char b[N];
  std::size_t n = 0;
  void add(char c) { b[n++] = c; }
  void add(const char* s, std::size_t k) {
    std::memcpy(b + n, s, k);
    n += k;
  }
  void addZeros(std::size_t k) {
    std::memset(b + n, '0', k);
    n += k;
  }
  /// Drop the character at position i.
  void erase(std::size_t i) {
    std::memmove(b + i, b + i + 1, n - i - 1);
    --n;
  }
  bool startsWith(std::string_view s) const { return n >= s.size() && std::string_view(b, s.size()) == s; }
  std::string_view view() const { return {b, n}; }
};

/// "E", the sign and at least `digits` digits of the exponent.
template <std::size_t N>
void exponentText(Chars<N>& c, int ex, int digits) {
  c.add('E');
  c.add(ex < 0 ? '-' : '+');
  char b[16];
  const auto r = std::to_chars(b, b + sizeof b, ex < 0 ? -static_cast<long long>(ex) : ex);
  const std::size_t k = static_cast<std::size_t>(r.ptr - b);
  if (k < static_cast<std::size_t>(digits)) c.addZeros(static_cast<std::size_t>(digits) - k);
  c.add(b, k);
}

/// Drop the zero before the point ("0." or "-0.") of a number too wide for its field.
template <std::size_t N>
void dropLeadingZero(Chars<N>& c) {
  if (c.startsWith("0."))
    c.erase(0);
  else if (c.startsWith("-0."))
    c.erase(1);
}

// Fields from the integer of their digits, written straight into the line
// from the right: the common case of every F, E and G field.

using DIGITS::digitCount;
using DIGITS::writeDigitsBefore;

/// Room for a field of w characters at the end of the line, blank.
char* blankField(Line& line, int w) {
  char* p = line.extend(static_cast<std::size_t>(w));
  // The usual narrow field takes one fixed-size store; the line keeps room after its end for it.
  if (w <= Line::Slack)
    std::memset(p, ' ', Line::Slack);
  else
    std::memset(p, ' ', static_cast<std::size_t>(w));
  return p;
}

/// The fixed-point text of N x 10^-dec (a sign when `negative`, the digits
/// before the point, at least a zero, the point and `dec` decimals),
/// right-aligned in w characters. The zero before the point is dropped when
/// the text is too wide with it, and a text too wide without it shows
/// asterisks. This is "%#.*f" of the value that N stands for.
void putFixed(Line& line, bool negative, std::uint64_t N, int dec, int w) {
  const int nd = digitCount(N);
  const bool zeroBeforePoint = N == 0 || nd <= dec;
  int lead = zeroBeforePoint ? 1 : nd - dec;
  int len = (negative ? 1 : 0) + lead + 1 + dec;
  if (len > w && zeroBeforePoint) {
    --len;
    lead = 0;
  }
  if (len > w) return putStars(line, w);
  char* p = blankField(line, w);
  char* e = writeDigitsBefore(p + w, N, dec);
  *--e = '.';
  if (!zeroBeforePoint)
    e = writeDigitsBefore(e, N, lead);
  else if (lead == 1)
    *--e = '0';
  if (negative) *--e = '-';
}

/// The exponent form of Ew.d from the `sig` significant digits N (all zero
/// for the value zero) and the field's exponent `ex` (the decimal exponent of
/// the first digit plus one, less the scale factor): with a scale factor
/// k > 0, k digits, the point and the others; otherwise "0.", -k zeros and
/// the digits; then "E", the sign and two exponent digits, three from 100 on.
/// The zero before the point is dropped when the field is too narrow for it.
void putExponentDigits(Line& line, bool negative, std::uint64_t N, int sig, int ex, int w, int scale) {
  if (std::abs(ex) > 999) return putStars(line, w);
  const int expDigits = std::abs(ex) <= 99 ? 2 : 3;
  const int lead = scale > 0 ? scale : 1;
  const int after = sig - scale;  // digits after the point: sig - k of them, or -k zeros and sig digits
  int len = (negative ? 1 : 0) + lead + 1 + after + 2 + expDigits;
  bool dropZero = false;
  if (len > w && scale <= 0) {
    --len;
    dropZero = true;
  }
  if (len > w) return putStars(line, w);
  char* p = blankField(line, w);
  std::uint64_t x = static_cast<std::uint64_t>(std::abs(ex));
  char* e = writeDigitsBefore(p + w, x, expDigits);
  *--e = ex < 0 ? '-' : '+';
  *--e = 'E';
  if (scale > 0) {
    e = writeDigitsBefore(e, N, sig - scale);
    *--e = '.';
    e = writeDigitsBefore(e, N, scale);
  } else {
    e = writeDigitsBefore(e, N, sig);
    for (int k = 0; k < -scale; ++k) *--e = '0';
    *--e = '.';
    if (!dropZero) *--e = '0';
  }
  if (negative) *--e = '-';
}

/// Four blanks after the number of a G field.
void putFourBlanks(Line& line) { std::memcpy(line.extend(4), "    ", 4); }

void putI(Line& line, long long v, int w) {
  char b[24];
  const auto r = std::to_chars(b, b + sizeof b, v);
  putRight(line, b, static_cast<std::size_t>(r.ptr - b), w);
}

/// The fixed-point text `c` (a sign when negative, digits, the point and
/// decimals) with its point moved to `decimals` places before the end of its
/// digits: its value times a power of ten, by its exact digits. Zeros before
/// the first digit are dropped but one before the point. False when the text
/// would not fit into `c`.
template <std::size_t N>
bool placePoint(Chars<N>& c, int decimals) {
  const std::size_t dec = static_cast<std::size_t>(decimals);
  const bool negative = c.n > 0 && c.b[0] == '-';
  char digits[N];
  std::size_t n = 0;
  for (std::size_t i = negative ? 1 : 0; i < c.n; ++i)
    if (c.b[i] != '.') digits[n++] = c.b[i];
  if (std::max(n, dec) + 3 > N) return false;
  c.n = 0;
  if (negative) c.add('-');
  if (n > dec) {
    std::size_t first = 0;
    while (n - first > dec + 1 && digits[first] == '0') ++first;
    c.add(digits + first, n - dec - first);
    c.add('.');
    c.add(digits + n - dec, dec);
  } else {
    c.add("0.", 2);
    c.addZeros(dec - n);
    c.add(digits, n);
  }
  return true;
}

/// Fw.d from the text of the digits, where they lie beyond the exact integers.
void putFixedText(Line& line, double v, int w, int d, int scale) {
  const int decimals = d + scale;
  // A negative scale factor beyond d with 20 digits or more before the point,
  // or a scale factor wider than the digit buffers hold: no layout of the
  // model comes near.
  if (decimals < 0 || std::abs(scale) > DIGITS::MaxSignificant) return putStars(line, w);
  Chars<FixedRoom> c;
  c.n = DIGITS::fixed(c.b, FixedRoom, v, decimals);
  if (c.n == 0 || (scale != 0 && !placePoint(c, d))) return putStars(line, w);
  if (static_cast<int>(c.n) > w) dropLeadingZero(c);
  putRight(line, c.view(), w);
}

/// Fw.d; with a scale factor k the field shows the value times 10^k, whose
/// digits to d decimals are those of the value to d + k decimals: the point
/// moves, the digits come from the exact value.
void putF(Line& line, double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return putNonFinite(line, v, w);
  std::uint64_t N = 0;
  if (DIGITS::scaledInteger(v, d + scale, N)) return putFixed(line, std::signbit(v), N, d, w);
  putFixedText(line, v, w, d, scale);
}

/// The exponent form of Ew.d with the scale factor, from the digits of |v|.
void putExponentForm(Line& line, double v, const DIGITS::Significant& s, int w, int scale) {
  const int ex = v == 0.0 ? 0 : s.exponent + 1 - scale;
  // Two exponent digits, three from 100 on; the field shows asterisks when
  // the longer form does not fit.
  if (std::abs(ex) > 999) return putStars(line, w);
  Chars<ExponentRoom> c;
  if (std::signbit(v)) c.add('-');
  if (scale > 0) {
    const std::size_t k = static_cast<std::size_t>(scale);
    c.add(s.digits, k);
    c.add('.');
    c.add(s.digits + k, s.n - k);
  } else {
    c.add("0.", 2);
    c.addZeros(static_cast<std::size_t>(-scale));
    c.add(s.digits, s.n);
  }
  exponentText(c, ex, std::abs(ex) <= 99 ? 2 : 3);
  if (static_cast<int>(c.n) > w && scale <= 0) c.erase(c.b[0] == '-' ? 1 : 0);
  putRight(line, c.view(), w);
}

void putE(Line& line, double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return putNonFinite(line, v, w);
  const int sig = scale > 0 ? d + 1 : d + scale;
  if (sig <= 0 || (scale > 0 && scale >= d + 2)) return putStars(line, w);
  // Wider than the digit buffers hold: no layout of the model comes near.
  if (sig > DIGITS::MaxSignificant || std::abs(scale) > DIGITS::MaxSignificant) return putStars(line, w);
  std::uint64_t N = 0;
  int e10 = 0;
  if (sig <= DIGITS::MaxIntegerDigits && (v == 0.0 || DIGITS::significantInteger(v, sig, N, e10)))
    return putExponentDigits(line, std::signbit(v), N, sig, v == 0.0 ? 0 : e10 + 1 - scale, w, scale);
  putExponentForm(line, v, DIGITS::significant(v, sig), w, scale);
}

void putG(Line& line, double v, int w, int d) {
  if (!std::isfinite(v)) return putNonFinite(line, v, w);
  if (v == 0.0) {
    putF(line, v, w - 4, d - 1, 0);
    return putFourBlanks(line);
  }
  if (d < 1 || d > DIGITS::MaxSignificant) return putStars(line, w);
  // The d significant digits, rounded once; the fixed form places their point.
  std::uint64_t N = 0;
  int e = 0;
  if (d <= DIGITS::MaxIntegerDigits && DIGITS::significantInteger(v, d, N, e)) {
    if (e < -1 || e > d - 1) return putExponentDigits(line, std::signbit(v), N, d, e + 1, w, 0);
    putFixed(line, std::signbit(v), N, d - 1 - e, w - 4);
    return putFourBlanks(line);
  }
  const DIGITS::Significant s = DIGITS::significant(v, d);
  const int e10 = s.exponent;
  if (e10 < -1 || e10 > d - 1) return putExponentForm(line, v, s, w, 0);
  Chars<ExponentRoom> c;
  if (std::signbit(v)) c.add('-');
  if (e10 == -1) {
    c.add("0.", 2);
    c.add(s.digits, s.n);
  } else {
    const std::size_t k = static_cast<std::size_t>(e10 + 1);
    c.add(s.digits, k);
    c.add('.');
    c.add(s.digits + k, s.n - k);
  }
  if (static_cast<int>(c.n) > w - 4) dropLeadingZero(c);
  putRight(line, c.view(), w - 4);
  putFourBlanks(line);
}

/// Gw.d after a scale factor: outside the range of its fixed form the field
/// is the Ew.d field with that scale factor; inside it the scale factor has
/// no effect.
void putScaledG(Line& line, double v, int w, int d, int scale) {
  if (std::isfinite(v) && v != 0.0 && d >= 1 && d <= DIGITS::MaxSignificant) {
    const int e10 = DIGITS::significant(v, d).exponent;
    if (e10 < -1 || e10 > d - 1) return putE(line, v, w, d, scale);
  }
  putG(line, v, w, d);
}

void putA(Line& line, std::string_view s, int w) {
  if (w <= 0) {
    line.put(s);
  } else if (s.size() >= static_cast<std::size_t>(w)) {
    line.put(s.substr(0, static_cast<std::size_t>(w)));
  } else {
    putRight(line, s, w);
  }
}

// ---------------------------------------------------------------------------
// Free-format fields

/// A value of a free-format line: fixed-point with `sig` significant digits
/// and `trailing` blanks inside 0.1 <= |v| < 10^sig, else one digit, `sig`
/// decimals and an exponent of `expDigits` digits. Zero lies outside that
/// range and takes the exponent form (-0.0 with its sign).
void putListReal(Line& line, double v, int sig, int width, int expDigits, int trailing) {
  const std::size_t blanks = static_cast<std::size_t>(trailing);
  if (!std::isfinite(v)) {
    putNonFinite(line, v, width - trailing);
    line.blanks(blanks);
    return;
  }
  if (v != 0.0) {
    const int e10 = DIGITS::significant(v, sig).exponent;
    if (e10 >= -1 && e10 <= sig - 1) {
      Chars<FixedRoom> c;
      c.n = DIGITS::fixed(c.b, FixedRoom, v, sig - 1 - e10);
      putRight(line, c.view(), width - trailing);
      line.blanks(blanks);
      return;
    }
  }
  char b[ExponentRoom];
  const std::size_t n = DIGITS::scientific(b, sizeof b, v, sig);
  const char* e = std::find(b, b + n, 'e');
  int ex = 0;
  if (e < b + n) std::from_chars(e + (e[1] == '+' ? 2 : 1), b + n, ex);
  Chars<ExponentRoom> c;
  c.add(b, static_cast<std::size_t>(e - b));
  exponentText(c, ex, expDigits);
  putRight(line, c.view(), width);
}

/// Widths of the free-format number fields.
constexpr int ListIntWidth = 12;
constexpr int ListRealWidth = 24;
constexpr int ListReal4Width = 15;
constexpr int ListLogicalWidth = 2;

std::size_t listWidth(Item::Kind k) {
  switch (k) {
    case Item::Kind::Int: return ListIntWidth;
    case Item::Kind::Real: return ListRealWidth;
    case Item::Kind::Real4: return ListReal4Width;
    case Item::Kind::Logical: return ListLogicalWidth;
    case Item::Kind::Text: break;
  }
  return 0;
}

/// The free-format field of a number or logical item.
void putListField(Line& line, const Item& it) {
  switch (it.kind) {
    case Item::Kind::Int: return putI(line, it.i, ListIntWidth);
    case Item::Kind::Real: return putListReal(line, it.d, 15, ListRealWidth, 3, 5);
    case Item::Kind::Real4: return putListReal(line, it.d, 7, ListReal4Width, 2, 4);
    case Item::Kind::Logical: return line.put(it.b ? " T" : " F");
    case Item::Kind::Text: return;
  }
}

constexpr std::size_t LineLength = 80;

/// Build the lines of a free-format write in `line`; `lineDone` takes each
/// complete line, the last one included.
template <class Sink>
void freeLines(std::span<const Item> items, Line& line, Sink&& lineDone) {
  const auto newLine = [&line] {
    line.clear();
    line.put(' ');
  };
  newLine();
  if (items.empty()) return lineDone(line.view());
  bool prevNumber = false;
  bool started = false;
  for (const Item& it : items) {
    if (it.kind == Item::Kind::Text) {
      std::string_view piece = it.text;
      if (!started) {
        started = true;
      } else if (prevNumber) {
        if (line.size() + 1 + piece.size() > LineLength) {
          lineDone(line.view());
          newLine();
        } else {
          line.put(' ');
        }
      } else if (line.size() + piece.size() > LineLength && line.size() > 1) {
        lineDone(line.view());
        newLine();
      }
      while (line.size() + piece.size() > LineLength) {
        const std::size_t room = LineLength - line.size();
        line.put(piece.substr(0, room));
        piece.remove_prefix(room);
        lineDone(line.view());
        newLine();
      }
      line.put(piece);
      prevNumber = false;
    } else {
      if (!started) {
        line.clear();
        started = true;
      } else if (line.size() + listWidth(it.kind) > LineLength) {
        lineDone(line.view());
        newLine();
      }
      putListField(line, it);
      prevNumber = true;
    }
  }
  lineDone(line.view());
}

/// The line buffer of a unit (the console's for CONSOLE), reused from write
/// to write so that writing a line allocates nothing once it has grown.
std::string& lineBuffer(Runtime& rt, int unit) {
  return unit == CONSOLE ? rt.consoleLine : unitOf(rt, unit).lineBuffer;
}

/// The text a field routine puts into a line of its own.
template <class Put, class... A>
std::string fieldText(Put put, A... a) {
  std::string s;
  {
    Line line(s);
    put(line, a...);
  }
  return s;
}

}  // namespace

std::string fieldI(long long v, int w) { return fieldText(putI, v, w); }
std::string fieldF(double v, int w, int d, int scale) { return fieldText(putF, v, w, d, scale); }
std::string fieldE(double v, int w, int d, int scale) { return fieldText(putE, v, w, d, scale); }
std::string fieldG(double v, int w, int d) { return fieldText(putG, v, w, d); }
std::string fieldA(std::string_view s, int w) { return fieldText(putA, s, w); }

// ---------------------------------------------------------------------------
// Free-format writing

std::string freeText(std::span<const Item> items) {
  std::string all, buffer;
  Line line(buffer);
  freeLines(items, line, [&](std::string_view l) {
    if (!all.empty()) all += '\n';
    all += l;
  });
  return all;
}
std::string freeText(std::initializer_list<Item> items) {
  return freeText(std::span<const Item>(items.begin(), items.size()));
}

void freeLine(Runtime& rt, int unit, std::span<const Item> items) {
  Line line(lineBuffer(rt, unit));
  freeLines(items, line, [&](std::string_view l) { emit(rt, unit, l, true); });
}
void freeLine(Runtime& rt, int unit, std::initializer_list<Item> items) {
  freeLine(rt, unit, std::span<const Item>(items.begin(), items.size()));
}
void say(Runtime& rt, std::initializer_list<Item> items) { freeLine(rt, CONSOLE, items); }

// ---------------------------------------------------------------------------
// Formatted and internal writes

namespace {

double numberOf(const Item& it) {
  if (it.kind == Item::Kind::Int) return static_cast<double>(it.i);
  if (it.kind == Item::Kind::Real || it.kind == Item::Kind::Real4) return it.d;
  throw std::invalid_argument("a number field was given a text");
}

/// Append one data field of a layout, filled by `it`.
void putField(Line& line, const Format::Field& f, const Item& it, int scale) {
  using K = Format::Field::Kind;
  switch (f.kind) {
    case K::A:
      if (it.kind != Item::Kind::Text) throw std::invalid_argument("an A field was given a number");
      return putA(line, it.text, f.w);
    case K::I:
      if (it.kind != Item::Kind::Int) throw std::invalid_argument("an I field was given a non-integer");
      return putI(line, it.i, f.w);
    case K::F: return putF(line, numberOf(it), f.w, f.d, scale);
    case K::E: return putE(line, numberOf(it), f.w, f.d, scale);
    case K::G:
      if (scale != 0) return putScaledG(line, numberOf(it), f.w, f.d, scale);
      return putG(line, numberOf(it), f.w, f.d);
    default: return;
  }
}

/// Write the items with the layout into `line`. Writing stops at the first
/// data field without an item; items left when the layout is used up go on
/// in a new line from its reversion point. At every line end inside the
/// write (a slash, or that new line) `lineEnd` is called, which takes the
/// line and clears it, or marks the line end in it.
template <class LineEnd>
void writeLayout(const Format& f, std::span<const Item> items, Line& line, LineEnd&& lineEnd) {
  using K = Format::Field::Kind;
  const std::span<const Format::Field> fields = f.fields();
  std::size_t next = 0;
  int scale = 0;
  std::size_t k = 0;
  for (bool reverted = false;; reverted = true) {
    const std::size_t before = next;
    for (; k < fields.size(); ++k) {
      const Format::Field& fd = fields[k];
      switch (fd.kind) {
        case K::X: line.blanks(static_cast<std::size_t>(std::max(fd.w, 0))); continue;
        case K::P: scale = fd.w; continue;
        case K::Literal: line.put(f.literal(fd.w)); continue;
        case K::Slash: lineEnd(); continue;
        default: break;
      }
      if (next >= items.size()) return;
      putField(line, fd, items[next++], scale);
    }
    if (next >= items.size()) return;
    if (reverted && next == before) throw std::invalid_argument("layout without a field for the items left");
    lineEnd();
    k = f.reversionStart();
  }
}

}  // namespace

void writeFormatted(Runtime& rt, int unit, const Format& f, std::span<const Item> items, bool advance) {
  Line line(lineBuffer(rt, unit));
  try {
    writeLayout(f, items, line, [&] {
      emit(rt, unit, line.view(), true);
      line.clear();
    });
  } catch (const std::invalid_argument& e) {
    programError(rt, e.what());
  }
  emit(rt, unit, line.view(), advance && !f.dollar());
}
void writeFormatted(Runtime& rt, int unit, const Format& f, std::initializer_list<Item> items, bool advance) {
  writeFormatted(rt, unit, f, std::span<const Item>(items.begin(), items.size()), advance);
}

void internalWrite(const Format& f, std::span<const Item> items, std::string& text) {
  Line line(text);
  writeLayout(f, items, line, [&line] { line.put('\n'); });
}
std::string internalWrite(const Format& f, std::span<const Item> items) {
  std::string text;
  internalWrite(f, items, text);
  return text;
}
std::string internalWrite(const Format& f, std::initializer_list<Item> items) {
  return internalWrite(f, std::span<const Item>(items.begin(), items.size()));
}

// ---------------------------------------------------------------------------
// Whole lines

void writeLine(Runtime& rt, int unit, std::string_view text) { emit(rt, unit, text, true); }
void writeText(Runtime& rt, int unit, std::string_view text) { emit(rt, unit, text, false); }

void writeProgress(Runtime& rt, std::string_view marks) {
  rt.progressLineOpen = false;  // marks go on the line of the marks before them
  emit(rt, CONSOLE, marks, false);
  rt.progressLineOpen = true;
}

}  // namespace FIO
