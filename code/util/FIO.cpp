#include "FIO.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>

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
// Number fields

std::string stars(int w) { return std::string(static_cast<std::size_t>(std::max(w, 0)), '*'); }

std::string rightAlign(const std::string& s, int w) {
  if (static_cast<int>(s.size()) > w) return stars(w);
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + s;
}

/// NaN and the infinities, as formatted output writes them.
std::string nonFinite(double v, int w) {
  if (std::isnan(v)) return w >= 3 ? rightAlign("NaN", w) : stars(w);
  if (v > 0) return w >= 8 ? rightAlign("Infinity", w) : w >= 3 ? rightAlign("Inf", w) : stars(w);
  return w >= 9 ? rightAlign("-Infinity", w) : w >= 4 ? rightAlign("-Inf", w) : stars(w);
}

/// Decimal exponent of |v| after rounding it to `sig` significant digits.
int roundedExponent(double v, int sig) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(v));
  const char* e = std::strchr(buf, 'e');
  return e ? std::atoi(e + 1) : 0;
}

std::string fixedDigits(double v, int decimals) {
  char buf[400];
  std::snprintf(buf, sizeof buf, "%#.*f", decimals, v);
  return buf;
}

/// "E", the sign and `digits` digits of the exponent.
std::string exponentText(int ex, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "E%c%0*d", ex < 0 ? '-' : '+', digits, std::abs(ex));
  return buf;
}

/// A value of a free-format line: fixed-point with `sig` significant digits
/// and `trailing` blanks inside 0.1 <= |v| < 10^sig, else one digit, `sig`
/// decimals and an exponent of `expDigits` digits. Zero lies outside that
/// range and takes the exponent form (-0.0 with its sign).
std::string listReal(double v, int sig, int width, int expDigits, int trailing) {
  const std::string blanks(static_cast<std::size_t>(trailing), ' ');
  if (!std::isfinite(v)) return nonFinite(v, width - trailing) + blanks;
  if (v != 0.0) {
    const int e10 = roundedExponent(v, sig);
    if (e10 >= -1 && e10 <= sig - 1)
      return rightAlign(fixedDigits(v, sig - 1 - e10), width - trailing) + blanks;
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", sig, v);
  std::string s(buf);
  const std::size_t e = s.find('e');
  const int ex = std::atoi(s.c_str() + e + 1);
  return rightAlign(s.substr(0, e) + exponentText(ex, expDigits), width);
}

std::string listField(const Item& it) {
  switch (it.kind) {
    case Item::Kind::Int: return fieldI(it.i, 12);
    case Item::Kind::Real: return listReal(it.d, 15, 24, 3, 5);
    case Item::Kind::Real4: return listReal(it.d, 7, 15, 2, 4);
    case Item::Kind::Logical: return it.b ? " T" : " F";
    case Item::Kind::Text: break;
  }
  return std::string(it.text);
}

constexpr std::size_t LineLength = 80;

template <class Sink>
void freeLines(std::span<const Item> items, Sink&& sink) {
  std::string line;
  if (items.empty()) {
    sink(" ");
    return;
  }
  bool prevNumber = false;
  bool started = false;
  for (const Item& it : items) {
    if (it.kind == Item::Kind::Text) {
      std::string_view piece = it.text;
      if (!started) {
        line.assign(1, ' ');
        started = true;
      } else if (prevNumber) {
        if (line.size() + 1 + piece.size() > LineLength) {
          sink(line);
          line.assign(1, ' ');
        } else {
          line += ' ';
        }
      } else if (line.size() + piece.size() > LineLength && line.size() > 1) {
        sink(line);
        line.assign(1, ' ');
      }
      while (line.size() + piece.size() > LineLength) {
        const std::size_t room = LineLength - line.size();
        line.append(piece.substr(0, room));
        piece.remove_prefix(room);
        sink(line);
        line.assign(1, ' ');
      }
      line.append(piece);
      prevNumber = false;
    } else {
      const std::string field = listField(it);
      if (!started) {
        line = field;
        started = true;
      } else if (line.size() + field.size() > LineLength) {
        sink(line);
        line = " " + field;
      } else {
        line += field;
      }
      prevNumber = true;
    }
  }
  sink(line);
}

}  // namespace

std::string fieldI(long long v, int w) { return rightAlign(std::to_string(v), w); }

std::string fieldF(double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return nonFinite(v, w);
  std::string s = fixedDigits(scale == 0 ? v : v * std::pow(10.0, scale), d);
  if (d == 0 && s.back() != '.') s += '.';
  if (static_cast<int>(s.size()) > w) {
    if (s.rfind("0.", 0) == 0)
      s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
      s.erase(1, 1);
  }
  return rightAlign(s, w);
}

std::string fieldE(double v, int w, int d, int scale) {
  if (!std::isfinite(v)) return nonFinite(v, w);
  const int sig = scale > 0 ? d + 1 : d + scale;
  if (sig <= 0 || (scale > 0 && scale >= d + 2)) return stars(w);
  char buf[80];
  std::snprintf(buf, sizeof buf, "%.*e", sig - 1, std::fabs(v));
  std::string digits;
  for (const char* p = buf; *p && *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int e = std::atoi(std::strchr(buf, 'e') + 1);
  const int ex = v == 0.0 ? 0 : e + 1 - scale;
  std::string s = std::signbit(v) ? "-" : "";
  if (scale > 0) {
    s += digits.substr(0, static_cast<std::size_t>(scale)) + "." + digits.substr(static_cast<std::size_t>(scale));
  } else {
    s += "0." + std::string(static_cast<std::size_t>(-scale), '0') + digits;
  }
  // Two exponent digits, three from 100 on; the field shows asterisks when
  // the longer form does not fit.
  if (std::abs(ex) > 999) return stars(w);
  s += exponentText(ex, std::abs(ex) <= 99 ? 2 : 3);
  if (static_cast<int>(s.size()) > w && scale <= 0) {
    const std::size_t z = s[0] == '-' ? 1 : 0;
    s.erase(z, 1);
  }
  return rightAlign(s, w);
}

std::string fieldG(double v, int w, int d) {
  if (!std::isfinite(v)) return nonFinite(v, w);
  if (v == 0.0) return fieldF(v, w - 4, d - 1) + "    ";
  // The d significant digits, rounded once; the fixed form places their point.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", d - 1, std::fabs(v));
  const char* e = std::strchr(buf, 'e');
  const int e10 = std::atoi(e + 1);
  if (e10 < -1 || e10 > d - 1) return fieldE(v, w, d, 0);
  std::string digits;
  for (const char* p = buf; p < e; ++p)
    if (*p != '.') digits += *p;
  std::string s = std::signbit(v) ? "-" : "";
  if (e10 == -1) {
    s += "0.";
    s += digits;
  } else {
    s.append(digits, 0, static_cast<std::size_t>(e10 + 1)).append(".").append(digits, static_cast<std::size_t>(e10 + 1));
  }
  if (static_cast<int>(s.size()) > w - 4) {
    if (s.rfind("0.", 0) == 0)
      s.erase(0, 1);
    else if (s.rfind("-0.", 0) == 0)
      s.erase(1, 1);
  }
  return rightAlign(s, w - 4) + "    ";
}

std::string fieldA(std::string_view s, int w) {
  if (w <= 0) return std::string(s);
  if (static_cast<int>(s.size()) >= w) return std::string(s.substr(0, static_cast<std::size_t>(w)));
  return std::string(static_cast<std::size_t>(w) - s.size(), ' ') + std::string(s);
}

// ---------------------------------------------------------------------------
// Free-format writing

std::string freeText(std::span<const Item> items) {
  std::string all;
  freeLines(items, [&](std::string_view l) {
    if (!all.empty()) all += '\n';
    all += l;
  });
  return all;
}
std::string freeText(std::initializer_list<Item> items) {
  return freeText(std::span<const Item>(items.begin(), items.size()));
}

void freeLine(Runtime& rt, int unit, std::span<const Item> items) {
  freeLines(items, [&](std::string_view l) { emit(rt, unit, l, true); });
}
void freeLine(Runtime& rt, int unit, std::initializer_list<Item> items) {
  freeLine(rt, unit, std::span<const Item>(items.begin(), items.size()));
}
void say(Runtime& rt, std::initializer_list<Item> items) { freeLine(rt, CONSOLE, items); }

// ---------------------------------------------------------------------------
// Layouts

namespace {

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
  std::vector<Format::Node> list(bool& dollar) {
    std::vector<Format::Node> nodes;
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
      Format::Node n;
      bool negative = false;
      if (s[p] == '-' || s[p] == '+') negative = s[p++] == '-';
      const bool counted = digit();
      int count = counted ? number() : 1;
      if (negative) count = -count;
      if (p >= s.size()) fail("descriptor expected");
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
      if (c == '(') {
        ++p;
        n.kind = Format::Node::Kind::Group;
        n.repeat = count;
        bool inner = false;
        n.children = list(inner);
      } else if (c == '\'' || c == '"') {
        const char q = s[p++];
        n.kind = Format::Node::Kind::Literal;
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
          case 'P': n.kind = Format::Node::Kind::P; n.w = count; count = 1; break;
          case 'X': n.kind = Format::Node::Kind::X; n.w = counted ? count : 1; count = 1; break;
          case '/': n.kind = Format::Node::Kind::Slash; break;
          case 'A': n.kind = Format::Node::Kind::A; n.w = digit() ? number() : 0; break;
          case 'I': n.kind = Format::Node::Kind::I; n.w = number(); break;
          case 'F': case 'E': case 'G':
            n.kind = c == 'F' ? Format::Node::Kind::F : c == 'E' ? Format::Node::Kind::E : Format::Node::Kind::G;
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

}  // namespace

Format::Format(std::string_view layout) {
  FormatParser fp{layout, 0, layout};
  fp.blanks();
  if (fp.p >= layout.size() || layout[fp.p] != '(') fp.fail("missing (");
  ++fp.p;
  nodes_ = fp.list(dollar_);
  fp.blanks();
  if (fp.p < layout.size() && layout[fp.p] == '$') dollar_ = true;
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].kind == Node::Kind::Group) reversion_ = i;
}

namespace {

struct LayoutWriter {
  std::span<const Item> items;
  std::size_t next = 0;
  int scale = 0;
  std::string line;
  bool wroteData = false;
  std::vector<std::string>* lines;

  bool isData(const Format::Node& n) const {
    using K = Format::Node::Kind;
    return n.kind == K::A || n.kind == K::I || n.kind == K::F || n.kind == K::E || n.kind == K::G;
  }

  static double number(const Item& it) {
    if (it.kind == Item::Kind::Int) return static_cast<double>(it.i);
    if (it.kind == Item::Kind::Real || it.kind == Item::Kind::Real4) return it.d;
    throw std::invalid_argument("a number field was given a text");
  }

  void field(const Format::Node& n, const Item& it) {
    using K = Format::Node::Kind;
    switch (n.kind) {
      case K::A:
        if (it.kind != Item::Kind::Text) throw std::invalid_argument("an A field was given a number");
        line += fieldA(it.text, n.w);
        break;
      case K::I:
        if (it.kind != Item::Kind::Int) throw std::invalid_argument("an I field was given a non-integer");
        line += fieldI(it.i, n.w);
        break;
      case K::F: line += fieldF(number(it), n.w, n.d, scale); break;
      case K::E: line += fieldE(number(it), n.w, n.d, scale); break;
      case K::G: line += fieldG(number(it), n.w, n.d); break;
      default: break;
    }
  }

  /// Walk the nodes; false when writing stopped at a data field without an item.
  bool run(const std::vector<Format::Node>& nodes, std::size_t from) {
    using K = Format::Node::Kind;
    for (std::size_t k = from; k < nodes.size(); ++k) {
      const Format::Node& n = nodes[k];
      const int reps = std::max(n.repeat, 1);
      for (int r = 0; r < reps; ++r) {
        if (n.kind == K::Group) {
          if (!run(n.children, 0)) return false;
          continue;
        }
        if (isData(n)) {
          if (next >= items.size()) return false;
          field(n, items[next++]);
          wroteData = true;
          continue;
        }
        switch (n.kind) {
          case K::X: line.append(static_cast<std::size_t>(n.w), ' '); break;
          case K::P: scale = n.w; break;
          case K::Literal: line += n.literal; break;
          case K::Slash:
            lines->push_back(line);
            line.clear();
            break;
          default: break;
        }
      }
    }
    return true;
  }
};

/// The lines a layout writes; the last one is the one left for the caller to end.
std::vector<std::string> layoutLines(const Format& f, std::span<const Item> items) {
  std::vector<std::string> lines;
  LayoutWriter w{items, 0, 0, {}, false, &lines};
  if (w.run(f.nodes(), 0)) {
    while (w.next < items.size()) {
      const std::size_t before = w.next;
      lines.push_back(w.line);
      w.line.clear();
      if (!w.run(f.nodes(), f.reversionStart())) break;
      if (w.next == before) throw std::invalid_argument("layout without a field for the items left");
    }
  }
  lines.push_back(w.line);
  return lines;
}

}  // namespace

void writeFormatted(Runtime& rt, int unit, const Format& f, std::span<const Item> items, bool advance) {
  std::vector<std::string> lines;
  try {
    lines = layoutLines(f, items);
  } catch (const std::invalid_argument& e) {
    programError(rt, e.what());
  }
  const bool open = !advance || f.dollar();
  for (std::size_t i = 0; i < lines.size(); ++i) emit(rt, unit, lines[i], i + 1 < lines.size() || !open);
}
void writeFormatted(Runtime& rt, int unit, const Format& f, std::initializer_list<Item> items, bool advance) {
  writeFormatted(rt, unit, f, std::span<const Item>(items.begin(), items.size()), advance);
}

std::string internalWrite(const Format& f, std::span<const Item> items) {
  std::string all;
  for (const std::string& l : layoutLines(f, items)) {
    if (!all.empty()) all += '\n';
    all += l;
  }
  return all;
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
    if (!u.scratch && PLATFORM::sameFileKey(u.path) == key) return true;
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
