#include "FIO.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

#include "DIGITS.h"
#include "PLATFORM.h"

namespace FIO {

// ---------------------------------------------------------------------------
// Runtime

Runtime::Runtime() : keyboard(&std::cin), screen(&std::cout) {}
Runtime::Runtime(std::istream& kb, std::ostream& sc) : keyboard(&kb), screen(&sc) {}
Runtime::~Runtime() { closeAll(); }

void Runtime::closeAll() {
  for (auto& [number, u] : units) {
    if (u.out) {
      if (u.lineOpen) std::fputc('\n', u.out);
      std::fclose(u.out);
      u.out = nullptr;
    }
  }
  units.clear();
  if (screenLineOpen) {
    *screen << '\n';
    screenLineOpen = false;
  }
  screen->flush();
}

// ---------------------------------------------------------------------------
// Texts

std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view trim(std::string_view s) {
  s = rtrim(s);
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

void storeText(std::string& dst, std::string_view src, std::size_t length) {
  dst.assign(rtrim(src.substr(0, std::min(length, src.size()))));
}

namespace {

[[noreturn]] void programError(Runtime& rt, const std::string& what) {
  say(rt, {"Internal error in the I/O layer: " + what});
  throw ProgramEnd{EXIT_FATAL};
}

Unit& unitOf(Runtime& rt, int unit) {
  auto it = rt.units.find(unit);
  if (it == rt.units.end()) programError(rt, "unit " + std::to_string(unit) + " is not connected");
  return it->second;
}

// ---------------------------------------------------------------------------
// Line output to a unit or the console.

void emit(Runtime& rt, int unit, std::string_view text, bool endLine) {
  if (unit == CONSOLE) {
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

/// A scaled value that left the range of doubles, as "%#.*f" writes it
/// ("inf", "-inf", "nan", "-nan"), with the point of a field without decimals.
template <std::size_t N>
void nonFiniteDigits(Chars<N>& c, double x, int d) {
  if (std::signbit(x)) c.add('-');
  c.add(std::isnan(x) ? "nan" : "inf", 3);
  if (d == 0) c.add('.');
}

void putF(Line& line, double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return putNonFinite(line, v, w);
  const double x = scale == 0 ? v : v * std::pow(10.0, scale);
  std::uint64_t N = 0;
  if (std::isfinite(x) && DIGITS::scaledInteger(x, d, N)) return putFixed(line, std::signbit(x), N, d, w);
  Chars<FixedRoom> c;
  if (std::isfinite(x))
    c.n = DIGITS::fixed(c.b, FixedRoom, x, d);
  else
    nonFiniteDigits(c, x, d);
  if (c.n == 0) return putStars(line, w);
  if (static_cast<int>(c.n) > w) dropLeadingZero(c);
  putRight(line, c.view(), w);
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
// Layouts

namespace {

/// A descriptor of a layout as parsed, groups holding their fields.
struct LayoutNode {
  enum class Kind { A, I, F, E, G, X, P, Literal, Slash, Group } kind;
  int w = 0, d = 0, repeat = 1;
  std::string literal;
  std::vector<LayoutNode> children;
};

struct FormatParser {
  std::string_view s;
  std::size_t p = 0;
  std::string_view whole;

  [[noreturn]] void fail(const std::string& why) const {
    throw std::invalid_argument("bad layout \"" + std::string(whole) + "\": " + why);
  }
  void blanks() {
    while (p < s.size() && (s[p] == ' ' || s[p] == ',')) ++p;
  }
  bool digit() const { return p < s.size() && std::isdigit(static_cast<unsigned char>(s[p])); }
  int number() {
    if (!digit()) fail("number expected");
    int n = 0;
    while (digit()) n = n * 10 + (s[p++] - '0');
    return n;
  }

  /// Parse descriptors until the closing parenthesis of the current group.
  std::vector<LayoutNode> list(bool& dollar) {
    std::vector<LayoutNode> nodes;
    for (;;) {
      blanks();
      if (p >= s.size()) fail("missing )");
      if (s[p] == ')') {
        ++p;
        return nodes;
      }
      if (s[p] == '$') {
        ++p;
        dollar = true;
        continue;
      }
      LayoutNode n;
      bool negative = false;
      if (s[p] == '-' || s[p] == '+') negative = s[p++] == '-';
      const bool counted = digit();
      int count = counted ? number() : 1;
      if (negative) count = -count;
      if (p >= s.size()) fail("descriptor expected");
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
      if (c == '(') {
        ++p;
        n.kind = LayoutNode::Kind::Group;
        n.repeat = count;
        bool inner = false;
        n.children = list(inner);
      } else if (c == '\'' || c == '"') {
        const char q = s[p++];
        n.kind = LayoutNode::Kind::Literal;
        for (;;) {
          if (p >= s.size()) fail("unclosed quote");
          if (s[p] == q) {
            if (p + 1 < s.size() && s[p + 1] == q) {
              n.literal += q;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          n.literal += s[p++];
        }
      } else {
        ++p;
        switch (c) {
          case 'P': n.kind = LayoutNode::Kind::P; n.w = count; count = 1; break;
          case 'X': n.kind = LayoutNode::Kind::X; n.w = counted ? count : 1; count = 1; break;
          case '/': n.kind = LayoutNode::Kind::Slash; break;
          case 'A': n.kind = LayoutNode::Kind::A; n.w = digit() ? number() : 0; break;
          case 'I': n.kind = LayoutNode::Kind::I; n.w = number(); break;
          case 'F': case 'E': case 'G':
            n.kind = c == 'F' ? LayoutNode::Kind::F : c == 'E' ? LayoutNode::Kind::E : LayoutNode::Kind::G;
            n.w = number();
            if (p >= s.size() || s[p] != '.') fail("missing .d");
            ++p;
            n.d = number();
            break;
          default: fail(std::string("unknown descriptor ") + c);
        }
        n.repeat = count;
      }
      nodes.push_back(std::move(n));
    }
  }
};

/// A parsed descriptor written out as plain fields, every repeat of a group
/// in turn, so that a row walks the list once.
void flatten(const LayoutNode& n, std::vector<Format::Field>& fields, std::vector<std::string>& literals) {
  using K = LayoutNode::Kind;
  using F = Format::Field::Kind;
  for (int r = 0; r < std::max(n.repeat, 1); ++r) {
    switch (n.kind) {
      case K::Group:
        for (const LayoutNode& c : n.children) flatten(c, fields, literals);
        break;
      case K::Literal:
        fields.push_back({F::Literal, static_cast<int>(literals.size()), 0});
        literals.push_back(n.literal);
        break;
      case K::A: fields.push_back({F::A, n.w, n.d}); break;
      case K::I: fields.push_back({F::I, n.w, n.d}); break;
      case K::F: fields.push_back({F::F, n.w, n.d}); break;
      case K::E: fields.push_back({F::E, n.w, n.d}); break;
      case K::G: fields.push_back({F::G, n.w, n.d}); break;
      case K::X: fields.push_back({F::X, n.w, 0}); break;
      case K::P: fields.push_back({F::P, n.w, 0}); break;
      case K::Slash: fields.push_back({F::Slash, 0, 0}); break;
    }
  }
}

}  // namespace

Format::Format(std::string_view layout) {
  FormatParser fp{layout, 0, layout};
  fp.blanks();
  if (fp.p >= layout.size() || layout[fp.p] != '(') fp.fail("missing (");
  ++fp.p;
  const std::vector<LayoutNode> nodes = fp.list(dollar_);
  fp.blanks();
  if (fp.p < layout.size() && layout[fp.p] == '$') dollar_ = true;
  // Items left when the layout is used up continue from the last group of
  // the outer level (from the start when there is none).
  for (const LayoutNode& n : nodes) {
    if (n.kind == LayoutNode::Kind::Group) reversion_ = fields_.size();
    flatten(n, fields_, literals_);
  }
}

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
    case K::G: return putG(line, numberOf(it), f.w, f.d);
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
// Free-format reading

ReadItem TXT(std::string& s, std::size_t length) { return {ReadItem::Kind::Text, &s, 1, length}; }

namespace {

const char* expected(ReadItem::Kind k) {
  switch (k) {
    case ReadItem::Kind::Int: return "an integer";
    case ReadItem::Kind::Real:
    case ReadItem::Kind::Real4: return "a real number";
    case ReadItem::Kind::Logical: return "a logical value (T or F)";
    case ReadItem::Kind::Text: return "a text";
  }
  return "a value";
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool ends(char c) { return isBlank(c) || c == ',' || c == '/'; }

bool convertInt(std::string_view t, int& out) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i == t.size()) return false;
  for (std::size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  const std::string s(t);
  errno = 0;
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool convertReal(std::string_view t, double& out, bool single) {
  std::string s;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) s += t[i++];
  std::size_t digits = 0;
  while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) s += t[i++], ++digits;
  if (i < t.size() && t[i] == '.') {
    s += t[i++];
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) s += t[i++], ++digits;
  }
  if (digits == 0) return false;
  if (i < t.size()) {
    const char e = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
    if (e != 'E' && e != 'D' && e != 'Q') return false;
    s += 'e';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) s += t[i++];
    std::size_t ed = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) s += t[i++], ++ed;
    if (ed == 0 || i != t.size()) return false;
  }
  // A value beyond the range of the item's type does not convert; one that
  // underflows to a subnormal value or to 0 is kept.
  out = single ? static_cast<double>(std::strtof(s.c_str(), nullptr)) : std::strtod(s.c_str(), nullptr);
  return !std::isinf(out);
}

bool convertLogical(std::string_view t, bool& out) {
  std::size_t i = (!t.empty() && t[0] == '.') ? 1 : 0;
  if (i >= t.size()) return false;
  const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
  if (c != 'T' && c != 'F') return false;
  out = c == 'T';
  return true;
}

/// What the scanner's search for a value returns when a slash ends the read.
/// It is no read status and differs from every one of them, so that no
/// failure can end a read the way a slash does.
constexpr int FOUND_SLASH = 2;
static_assert(FOUND_SLASH != READ_OK && FOUND_SLASH != READ_EOF && FOUND_SLASH != READ_BADVALUE);

/// What a failed read reports.
struct ReadFailure {
  int status;
  std::size_t line;  ///< 1-based line of the failure (EOF: the number of lines)
  ReadItem::Kind kind;
  std::string found;
};

/// One free-format read over a sequence of lines.
class ListScanner {
 public:
  ListScanner(const std::vector<std::string>& lines, std::size_t li, std::size_t ci)
      : lines_(lines), li_(li), ci_(ci) {}

  /// Fill the items; returns READ_OK or a failure, and where the read ended.
  int read(std::span<const ReadItem> items, ReadFailure& fail) {
    if (li_ >= lines_.size()) {
      fail = {READ_EOF, lines_.size(), items.empty() ? ReadItem::Kind::Text : items[0].kind, {}};
      return READ_EOF;
    }
    if (items.empty()) {
      ++li_;
      ci_ = 0;
      return READ_OK;
    }
    for (const ReadItem& item : items) {
      for (std::size_t k = 0; k < item.count; ++k) {
        if (repeat_ == 0) {
          const int st = fetch(item.kind, fail);
          if (st == FOUND_SLASH) return finish();
          if (st == READ_BADVALUE) return finish(st);
          if (st != READ_OK) return st;
        }
        --repeat_;
        if (valueLine_ == first_) ++onFirst_;
        if (isNull_) continue;
        if (!assign(item, k)) {
          fail = {READ_BADVALUE, valueLine_ + 1, item.kind, value_};
          return finish(READ_BADVALUE);
        }
        ++assigned_;
      }
    }
    return finish();
  }

  std::size_t line() const { return li_; }
  /// Line (from 0) of the read's first value; npos when it found none.
  std::size_t firstLine() const { return first_; }
  /// Values (null values included) taken from that line.
  std::size_t onFirstLine() const { return onFirst_; }
  /// Column of the read's last line after its values.
  std::size_t restColumn() const { return rest_; }
  /// Values stored into the items (null values leave them as they were).
  std::size_t assigned() const { return assigned_; }

 private:
  int finish(int status = READ_OK) {
    rest_ = ci_;
    ++li_;
    ci_ = 0;
    return status;
  }

  /// The next value stands on the current line.
  void valueHere() {
    valueLine_ = li_;
    if (first_ == std::string::npos) first_ = li_;
  }

  const std::string& cur() const { return lines_[li_]; }

  /// Find the next value (or null value) with its repeat count. Returns
  /// READ_OK, READ_EOF, READ_BADVALUE (a repeat count of 0) or FOUND_SLASH.
  int fetch(ReadItem::Kind kind, ReadFailure& fail) {
    for (;;) {
      if (li_ >= lines_.size()) {
        fail = {READ_EOF, lines_.size(), kind, {}};
        return READ_EOF;
      }
      const std::string& l = cur();
      while (ci_ < l.size() && isBlank(l[ci_])) ++ci_;
      if (ci_ >= l.size()) {
        ++li_;
        ci_ = 0;
        continue;
      }
      const char c = l[ci_];
      if (c == ',') {
        ++ci_;
        if (afterComma_) {
          valueHere();
          repeat_ = 1;
          isNull_ = true;
          return READ_OK;
        }
        afterComma_ = true;
        continue;
      }
      if (c == '/') return FOUND_SLASH;
      break;
    }
    valueHere();
    repeat_ = 1;
    const std::string& l = cur();
    std::size_t d = ci_;
    while (d < l.size() && std::isdigit(static_cast<unsigned char>(l[d]))) ++d;
    if (d > ci_ && d < l.size() && l[d] == '*') {
      repeat_ = std::strtoull(l.substr(ci_, d - ci_).c_str(), nullptr, 10);
      if (repeat_ == 0) {
        fail = {READ_BADVALUE, li_ + 1, kind, l.substr(ci_, d + 1 - ci_)};
        return READ_BADVALUE;
      }
      ci_ = d + 1;
      if (ci_ >= l.size() || ends(l[ci_])) {
        isNull_ = true;
        separator();
        return READ_OK;
      }
    }
    isNull_ = false;
    const int st = token(kind, fail);
    if (st != READ_OK) return st;
    separator();
    return READ_OK;
  }

  /// Read the value at the position: a quoted text (which may continue over
  /// lines) or everything up to a blank, comma, slash or the line end.
  int token(ReadItem::Kind kind, ReadFailure& fail) {
    value_.clear();
    const std::string& l = cur();
    const char q = l[ci_];
    quoted_ = q == '\'' || q == '"';
    if (!quoted_) {
      std::size_t e = ci_;
      while (e < l.size() && !ends(l[e])) ++e;
      value_ = l.substr(ci_, e - ci_);
      ci_ = e;
      return READ_OK;
    }
    ++ci_;
    for (;;) {
      if (li_ >= lines_.size()) {
        fail = {READ_EOF, lines_.size(), kind, {}};
        return READ_EOF;
      }
      const std::string& t = cur();
      if (ci_ >= t.size()) {
        ++li_;
        ci_ = 0;
        continue;
      }
      if (t[ci_] == q) {
        if (ci_ + 1 < t.size() && t[ci_ + 1] == q) {
          value_ += q;
          ci_ += 2;
          continue;
        }
        ++ci_;
        return READ_OK;
      }
      value_ += t[ci_++];
    }
  }

  /// Pass over the blanks after a value and the comma that ends it.
  void separator() {
    afterComma_ = false;
    const std::string& l = cur();
    while (ci_ < l.size() && isBlank(l[ci_])) ++ci_;
    if (ci_ < l.size() && l[ci_] == ',') {
      ++ci_;
      afterComma_ = true;
    }
  }

  bool assign(const ReadItem& item, std::size_t k) {
    switch (item.kind) {
      case ReadItem::Kind::Int: {
        int v;
        if (quoted_ || !convertInt(value_, v)) return false;
        static_cast<int*>(item.target)[k] = v;
        return true;
      }
      case ReadItem::Kind::Real: {
        double v;
        if (quoted_ || !convertReal(value_, v, false)) return false;
        static_cast<double*>(item.target)[k] = v;
        return true;
      }
      case ReadItem::Kind::Real4: {
        double v;
        if (quoted_ || !convertReal(value_, v, true)) return false;
        static_cast<float*>(item.target)[k] = static_cast<float>(v);
        return true;
      }
      case ReadItem::Kind::Logical: {
        bool v;
        if (quoted_ || !convertLogical(value_, v)) return false;
        static_cast<bool*>(item.target)[k] = v;
        return true;
      }
      case ReadItem::Kind::Text:
        storeText(static_cast<std::string*>(item.target)[k], value_, item.length);
        return true;
    }
    return false;
  }

  const std::vector<std::string>& lines_;
  std::size_t li_, ci_;
  bool afterComma_ = true;
  std::size_t repeat_ = 0;
  bool isNull_ = false;
  bool quoted_ = false;
  std::string value_;
  std::size_t valueLine_ = 0;
  std::size_t first_ = std::string::npos;
  std::size_t onFirst_ = 0;
  std::size_t rest_ = std::string::npos;  // no rest: a read without items, or one that met the end of the file
  std::size_t assigned_ = 0;
};

/// The failure report. A read that looked for its values on later lines also
/// names the line where it began, where a short line is to be found; so does
/// an earlier read of the file that went on to a later line and succeeded
/// (a short line whose read took the next line's first value).
[[noreturn]] void readFailed(Runtime& rt, const Unit& u, const ReadFailure& f, std::size_t firstLine) {
  // One console line, not wrapped, so the file name and the line stay whole.
  std::string msg = f.status == READ_EOF ? std::string(" Unexpected end of file ") : std::string(" Read error in file ");
  msg.append(u.name);
  msg.append(f.status == READ_EOF ? " after line " : " at line ").append(std::to_string(f.line));
  if (firstLine != 0 && firstLine != f.line)
    msg.append(" (the read began at line ").append(std::to_string(firstLine)).append(")");
  else if (u.firstOverrunFrom != 0)
    msg.append(" (a read that began at line ")
        .append(std::to_string(u.firstOverrunFrom))
        .append(" went on to line ")
        .append(std::to_string(u.firstOverrunTo))
        .append(")");
  if (f.status == READ_EOF)
    msg.append(": expected ");
  else
    msg.append(": \"").append(f.found).append("\" is not ");
  msg.append(expected(f.kind));
  writeLine(rt, CONSOLE, msg);
  throw ProgramEnd{EXIT_READ_FAILED};
}

Unit& readableUnit(Runtime& rt, int unit) {
  Unit& u = unitOf(rt, unit);
  if (!u.reading) programError(rt, "file " + u.name + " is not open for reading");
  return u;
}

}  // namespace

int readList(Runtime& rt, int unit, std::span<const ReadItem> items, bool handled) {
  if (unit == CONSOLE) {
    // The console is read for the Enter key only: one line, its values unused.
    std::string line;
    return readConsoleLine(rt, line) ? READ_OK : READ_EOF;
  }
  Unit& u = readableUnit(rt, unit);
  ListScanner scan(u.lines, u.line, u.col);
  ReadFailure fail{READ_OK, 0, ReadItem::Kind::Text, {}};
  const int st = scan.read(items, fail);
  u.line = std::min(scan.line(), u.lines.size());
  u.col = 0;
  const std::size_t first = scan.firstLine() == std::string::npos ? 0 : scan.firstLine() + 1;
  u.lastRead = {first, scan.onFirstLine(), u.line, scan.restColumn()};
  if (st != READ_OK && !handled) readFailed(rt, u, fail, first);
  if (st == READ_OK && first != 0 && u.line > first && u.firstOverrunFrom == 0) {
    u.firstOverrunFrom = first;
    u.firstOverrunTo = u.line;
  }
  return st;
}

int readFromText(std::string_view text, std::span<const ReadItem> items) {
  const std::vector<std::string> lines{std::string(text)};
  ListScanner scan(lines, 0, 0);
  ReadFailure fail{READ_OK, 0, ReadItem::Kind::Text, {}};
  return scan.read(items, fail);
}

const ReadExtent& lastRead(const Runtime& rt, int unit) { return rt.units.at(unit).lastRead; }

std::string_view restOfLastRead(const Runtime& rt, int unit) {
  const Unit& u = rt.units.at(unit);
  const std::size_t last = u.lastRead.lastLine;
  if (last == 0 || last > u.lines.size()) return {};
  const std::string_view line(u.lines[last - 1]);
  return line.substr(std::min(u.lastRead.restColumn, line.size()));
}

bool beginsWithNumber(std::string_view text, double& value) {
  const std::vector<std::string> lines{std::string(text)};
  ListScanner scan(lines, 0, 0);
  ReadFailure fail{READ_OK, 0, ReadItem::Kind::Real, {}};
  const ReadItem item{ReadItem::Kind::Real, &value};
  return scan.read(std::span<const ReadItem>(&item, 1), fail) == READ_OK && scan.assigned() == 1;
}

// ---------------------------------------------------------------------------
// Lines, characters, positions

int readLineStatus(Runtime& rt, int unit, std::string& text, std::size_t length) {
  Unit& u = readableUnit(rt, unit);
  if (u.line >= u.lines.size()) return READ_EOF;
  const std::string& l = u.lines[u.line];
  storeText(text, std::string_view(l).substr(std::min(u.col, l.size())), length);
  ++u.line;
  u.col = 0;
  return READ_OK;
}

void readLine(Runtime& rt, int unit, std::string& text, std::size_t length) {
  if (readLineStatus(rt, unit, text, length) != READ_OK) {
    const Unit& u = unitOf(rt, unit);
    readFailed(rt, u, {READ_EOF, u.lines.size(), ReadItem::Kind::Text, {}}, 0);
  }
}

CharRead readChar(Runtime& rt, int unit, char& c) {
  Unit& u = readableUnit(rt, unit);
  if (u.line >= u.lines.size()) return CharRead::EndOfFile;
  const std::string& l = u.lines[u.line];
  if (u.col >= l.size()) {
    ++u.line;
    u.col = 0;
    return CharRead::EndOfLine;
  }
  c = l[u.col++];
  return CharRead::Ok;
}

bool endOfFile(Runtime& rt, int unit) {
  const Unit& u = readableUnit(rt, unit);
  return u.line >= u.lines.size();
}

void rewind(Runtime& rt, int unit) {
  Unit& u = unitOf(rt, unit);
  u.line = 0;
  u.col = 0;
  u.firstOverrunFrom = u.firstOverrunTo = 0;
}

void backspace(Runtime& rt, int unit) {
  Unit& u = unitOf(rt, unit);
  if (u.col > 0)
    u.col = 0;
  else if (u.line > 0)
    --u.line;
}

void writeLine(Runtime& rt, int unit, std::string_view text) { emit(rt, unit, text, true); }
void writeText(Runtime& rt, int unit, std::string_view text) { emit(rt, unit, text, false); }

// ---------------------------------------------------------------------------
// Units

namespace {

/// The UTF-8 byte-order mark that some editors write at the start of a file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

/// The lines of a file; one trailing carriage return is dropped from each,
/// and a byte-order mark from the start of the first.
int loadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno ? errno : EIO;
  std::ostringstream all;
  all << in.rdbuf();
  const std::string data = all.str();
  lines.clear();
  std::size_t start = std::string_view(data).starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::size_t len = end - start;
    if (len > 0 && data[start + len - 1] == '\r') --len;
    lines.emplace_back(data, start, len);
    start = end + 1;
  }
  return 0;
}

}  // namespace

int openUnit(Runtime& rt, int unit, std::string_view name, std::string_view status, std::string_view action,
             std::string_view position) {
  Unit u;
  u.name = std::string(rtrim(name));
  if (status == "scratch") {
    u.scratch = u.reading = u.writing = true;
    rt.units[unit] = std::move(u);
    return 0;
  }
  u.path = PLATFORM::hostPath(name);
  if (PLATFORM::isFolder(name)) return EISDIR;
  const bool exists = PLATFORM::exists(name);
  if (action == "write") {
    errno = 0;
    u.out = std::fopen(u.path.c_str(), position == "append" ? "a" : "w");
    if (!u.out) return errno ? errno : EIO;
    u.writing = true;
  } else {
    if (!exists) {
      if (status == "old") return ENOENT;
      std::FILE* f = std::fopen(u.path.c_str(), "w");
      if (!f) return errno ? errno : EIO;
      std::fclose(f);
    }
    errno = 0;
    if (const int err = loadLines(u.path, u.lines)) return err;
    u.reading = true;
    if (position == "append") u.line = u.lines.size();
  }
  // The question whether a named file is open compares these keys: taking
  // them once spares a look-up in the file system per open unit and question.
  u.fileKey = PLATFORM::sameFileKey(u.path);
  rt.units[unit] = std::move(u);
  return 0;
}

void close(Runtime& rt, int unit) {
  auto it = rt.units.find(unit);
  if (it == rt.units.end()) return;
  Unit& u = it->second;
  if (u.out) {
    if (u.lineOpen) std::fputc('\n', u.out);
    std::fclose(u.out);
  }
  rt.units.erase(it);
}

bool isConnected(const Runtime& rt, int unit) { return rt.units.count(unit) > 0; }

std::string connectedName(const Runtime& rt, int unit) {
  auto it = rt.units.find(unit);
  return it == rt.units.end() ? std::string() : it->second.name;
}

bool isOpenByName(const Runtime& rt, std::string_view name) {
  const std::string key = PLATFORM::sameFileKey(PLATFORM::hostPath(name));
  for (const auto& [number, u] : rt.units)
    if (!u.scratch && u.fileKey == key) return true;
  return false;
}

bool readConsoleLine(Runtime& rt, std::string& line) {
  rt.screen->flush();
  if (!std::getline(*rt.keyboard, line)) {
    line.clear();
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  rt.screenLineOpen = false;
  return true;
}

void stop(Runtime& rt, int status, std::string_view text) {
  if (!text.empty()) writeLine(rt, CONSOLE, text);
  throw ProgramEnd{status};
}

}  // namespace FIO
