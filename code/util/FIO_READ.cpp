// The I/O layer's reading: free-format (list-directed) reads of values from
// the lines of a unit or from a text, the lines each read took its values
// from, the stop at a decimal comma in a file, the failure report of a read,
// and the line and character reads and positioning of a unit. One of the
// files of FIO.
#include "FIO.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FIO_INTERNAL.h"
#include "INPUTCHECK.h"

namespace FIO {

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
        const std::size_t commaBefore = digitCommaLine_;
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
          digitCommaLine_ = commaBefore;  // only a comma before the value that failed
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
  /// Line and column (from 0) of the first comma that the read passed over
  /// and that may split a number ("0,06"); line npos when there was none.
  std::size_t digitCommaLine() const { return digitCommaLine_; }
  std::size_t digitCommaColumn() const { return digitCommaColumn_; }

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
      if (digitCommaLine_ == std::string::npos && splitsNumber(l, ci_)) {
        digitCommaLine_ = li_;
        digitCommaColumn_ = ci_;
      }
      ++ci_;
      afterComma_ = true;
    }
  }

  /// Can the comma at `at`, just after the value read, split one number in
  /// two? It stands directly between two digits, and neither the value
  /// before it nor the one after it holds a decimal point ("1.5,2.5" are
  /// two numbers).
  bool splitsNumber(const std::string& l, std::size_t at) const {
    if (quoted_ || at == 0 || at + 1 >= l.size() || !std::isdigit(static_cast<unsigned char>(l[at - 1])) ||
        !std::isdigit(static_cast<unsigned char>(l[at + 1])) || value_.find('.') != std::string::npos)
      return false;
    std::size_t e = at + 1;
    while (e < l.size() && !ends(l[e])) ++e;
    return l.find('.', at + 1) >= e;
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
  std::size_t digitCommaLine_ = std::string::npos;
  std::size_t digitCommaColumn_ = 0;
};

/// The failure report. A read that looked for its values on later lines also
/// names the line where it began, where a short line is to be found; so does
/// an earlier read of the file whose values belong on one line that went on
/// to a later line and succeeded (a short line whose read took the next
/// line's first value). A value that does not convert after a comma between
/// two digits is most often one that a decimal comma moved one place along:
/// a second line names that comma. A value with a semicolon is most often a
/// row saved with semicolons between its values, and a read that met the end
/// of the file without a value most often one that began on an empty last
/// line (taken for one more record or harvest row): a second line says so.
[[noreturn]] void readFailed(Runtime& rt, int unit, const Unit& u, const ReadFailure& f, std::size_t firstLine) {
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
  if (f.status == READ_BADVALUE && u.lastRead.digitCommaLine != 0) {
    std::string hint = INPUTCHECK::decimalCommaHint(rt, unit);
    hint.insert(hint.begin(), ' ');
    writeLine(rt, CONSOLE, hint);
  }
  if (f.status == READ_BADVALUE && f.found.find(';') != std::string::npos)
    writeLine(rt, CONSOLE, " Values in a row are separated by blanks, tabs or commas, not semicolons");
  if (f.status == READ_EOF && firstLine == 0 && !u.lines.empty() &&
      u.lines.back().find_first_not_of(" \t") == std::string::npos)
    writeLine(rt, CONSOLE, " The last line of the file (line " + std::to_string(u.lines.size()) + ") is empty");
  throw ProgramEnd{EXIT_READ_FAILED};
}

/// What stands on the last line of the unit's last read after its values.
std::string_view restOf(const Unit& u) {
  const std::size_t last = u.lastRead.lastLine;
  if (last == 0 || last > u.lines.size()) return {};
  const std::string_view line(u.lines[last - 1]);
  return line.substr(std::min(u.lastRead.restColumn, line.size()));
}

/// The comma between two digits that the last read passed over: a decimal
/// comma where the read leaves a number on its last line, the number that
/// the comma split in two having pushed the last one out (the stop). Where
/// the values run over lines, the number pushed out can stand alone on the
/// next line, the read ending at its line's end: the next reads take it, and
/// the unit keeps the comma for a later check that finds a number left over.
void checkDigitComma(Runtime& rt, int unit, Unit& u) {
  const ReadExtent& r = u.lastRead;
  const std::string_view rest = restOf(u);
  double number = 0.0;
  if (beginsWithNumber(rest, number)) INPUTCHECK::refuseDecimalComma(rt, unit);
  if (u.firstDigitCommaLine == 0 && trim(rest).empty()) {
    u.firstDigitCommaLine = r.digitCommaLine;
    u.firstDigitCommaColumn = r.digitCommaColumn;
  }
}

Unit& readableUnit(Runtime& rt, int unit) {
  Unit& u = unitOf(rt, unit);
  if (!u.reading) programError(rt, "file " + u.name + " is not open for reading");
  return u;
}

}  // namespace

int readList(Runtime& rt, int unit, std::span<const ReadItem> items, bool handled, ValuesOn on, DigitComma comma) {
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
  const std::size_t commaLine = scan.digitCommaLine() == std::string::npos ? 0 : scan.digitCommaLine() + 1;
  u.lastRead = {first, scan.onFirstLine(), u.line, scan.restColumn(), commaLine, scan.digitCommaColumn()};
  if (st != READ_OK && !handled) readFailed(rt, unit, u, fail, first);
  if (st == READ_OK && comma == DigitComma::Decimal && commaLine != 0) checkDigitComma(rt, unit, u);
  if (st == READ_OK && on == ValuesOn::OneLine && first != 0 && u.line > first && u.firstOverrunFrom == 0) {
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

std::string_view restOfLastRead(const Runtime& rt, int unit) { return restOf(rt.units.at(unit)); }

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
    readFailed(rt, unit, u, {READ_EOF, u.lines.size(), ReadItem::Kind::Text, {}}, 0);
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
  u.firstDigitCommaLine = u.firstDigitCommaColumn = 0;
}

void backspace(Runtime& rt, int unit) {
  Unit& u = unitOf(rt, unit);
  if (u.col > 0)
    u.col = 0;
  else if (u.line > 0)
    --u.line;
}

}  // namespace FIO
