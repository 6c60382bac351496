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
ReadItem VERSION(std::string& s, std::size_t length) { return {ReadItem::Kind::Text, &s, 1, length, true}; }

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

/// Characters kept of a value found as written (findValue).
constexpr std::size_t WrittenLength = 256;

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
    std::size_t position = 0;
    for (const ReadItem& item : items) {
      for (std::size_t k = 0; k < item.count; ++k, ++position) {
        const bool fetched = repeat_ == 0;
        if (fetched) {
          const int st = fetch(item.kind, fail);
          if (st == FOUND_SLASH) return finish();
          if (st == READ_BADVALUE) return finish(st);
          if (st != READ_OK) return st;
          if (emptyCell_ && emptyLine_ == std::string::npos) {
            emptyLine_ = li_;
            emptyColumn_ = ci_ - 1;
            emptyPosition_ = position;
          }
        }
        --repeat_;
        if (valueLine_ == first_) ++onFirst_;
        if (isNull_) continue;
        if (!assign(item, k)) {
          fail = {READ_BADVALUE, valueLine_ + 1, item.kind, value_};
          return finish(READ_BADVALUE);
        }
        if (fetched) noteCommaAfter(item);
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
  /// Line and column (from 0) of the first decimal comma that the read
  /// passed over (the decimal-comma rule below); line npos when there was
  /// none.
  std::size_t decimalCommaLine() const { return decimalLine_; }
  std::size_t decimalCommaColumn() const { return decimalColumn_; }
  /// That comma may also join two values (closeLine).
  bool decimalCommaOrTwoValues() const { return decimalOrTwo_; }
  /// Line (from 0) of the read's last value.
  std::size_t lastValueLine() const { return valueLine_; }
  /// Line, column of the second comma and place among the values (all from
  /// 0) of the first null value the read took from between two commas of
  /// one line; line npos when there was none.
  std::size_t emptyValueLine() const { return emptyLine_; }
  std::size_t emptyValueColumn() const { return emptyColumn_; }
  std::size_t emptyValuePosition() const { return emptyPosition_; }

 private:
  int finish(int status = READ_OK) {
    closeLine();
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
        emptyCell_ = afterComma_ && (commaBefore(l, ci_) || firstOnLine(l, ci_));
        ++ci_;
        if (afterComma_) {
          valueHere();
          repeat_ = 1;
          isNull_ = true;
          noteNull();
          return READ_OK;
        }
        afterComma_ = true;
        continue;
      }
      if (c == '/') return FOUND_SLASH;
      break;
    }
    emptyCell_ = false;
    valueHere();
    repeat_ = 1;
    const std::string& l = cur();
    const std::size_t start = ci_, line = li_;  // a repeat count included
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
        noteNull();
        separator();
        return READ_OK;
      }
    }
    isNull_ = false;
    const int st = token(kind, fail);
    if (st != READ_OK) return st;
    noteValue(li_ == line ? start : 0);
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

  /// Pass over the blanks after a value and the comma that ends it; note a
  /// comma that follows the value directly.
  void separator() {
    afterComma_ = false;
    commaAfter_ = std::string::npos;
    const std::string& l = cur();
    const std::size_t end = ci_;
    while (ci_ < l.size() && isBlank(l[ci_])) ++ci_;
    if (ci_ < l.size() && l[ci_] == ',') {
      if (ci_ == end) commaAfter_ = ci_;
      ++ci_;
      afterComma_ = true;
    }
  }

  // The decimal-comma rule. A comma directly between two digits is taken
  // for a decimal comma, one number split in two ("14,0067" read as 14 and
  // 67, every later value one place along), where commas do not join the
  // values of its line:
  //  - the digits around it have the form of one number with the comma for
  //    its point (isCommaNumber): "1,2,3", "1.5,2" and "3e-6,2e-6" are
  //    values joined by commas;
  //  - the digits before it are read as a number (or as a version, VERSION),
  //    not as a word: a title that begins with "1995,2030" reads;
  //  - and the value stands apart by blanks from a neighbour on its line (a
  //    value the read took before it, or after it a value the read took or
  //    a number), or the read took from the line only the digits before the
  //    comma ("0,06" for one value).
  // So a line of values joined by commas reads as it always did, with its
  // values past the read's last and a note after a blank passed over.

  /// A value (not a null value) from column `start` up to the position
  /// stands on the current line.
  void noteValue(std::size_t start) {
    enterLine();
    const std::string& l = cur();
    bool apart = prevEnd_ != std::string::npos && start > prevEnd_;
    for (std::size_t c = prevEnd_; apart && c < start; ++c) apart = isBlank(l[c]);
    apartBefore_ = apart;
    if (candidate_.line == li_) {
      if (!candidate_.secondTaken && start == candidate_.comma + 1) {
        candidate_.secondTaken = true;
      } else {
        if (apart) decimal(candidate_.comma);
        candidate_.line = std::string::npos;
      }
    }
    ++onLine_;
    prevEnd_ = ci_;
  }

  /// A null value stands on the current line: it joins its neighbours by
  /// commas.
  void noteNull() {
    enterLine();
    if (candidate_.line == li_ && candidate_.secondTaken) candidate_.line = std::string::npos;
    ++onLine_;
    prevEnd_ = std::string::npos;
  }

  void enterLine() {
    if (li_ == lineAt_) return;
    closeLine();
    lineAt_ = li_;
    onLine_ = 0;
    prevEnd_ = std::string::npos;
  }

  /// The value just stored into `item`, and a comma directly after it: a
  /// decimal comma, a comma that may be one once the line's later values
  /// are known, or none.
  void noteCommaAfter(const ReadItem& item) {
    if (commaAfter_ == std::string::npos || quoted_ || item.kind == ReadItem::Kind::Logical ||
        (item.kind == ReadItem::Kind::Text && !item.version))
      return;
    const std::size_t end = isCommaNumber(cur(), commaAfter_);
    if (end == std::string::npos) return;
    if (apartBefore_)
      decimal(commaAfter_);
    else
      candidate_ = {li_, commaAfter_, end, false};
  }

  /// The read leaves the line it took values from last: a comma there whose
  /// value had no neighbour among the values taken is a decimal comma when
  /// the read took only the digits before it, or when a number follows the
  /// value after blanks. In the second case the comma may as well join two
  /// values before a note that begins with a number ("1300,11000   5
  /// notes"): the stop offers both readings.
  void closeLine() {
    if (candidate_.line == std::string::npos || candidate_.line != lineAt_) return;
    const Candidate c = candidate_;
    candidate_.line = std::string::npos;
    if (onLine_ == 1)
      decimal(c.comma, c.line);
    else if (c.secondTaken && numberAfter(lines_[c.line], c.end))
      decimal(c.comma, c.line, true);
  }

  void decimal(std::size_t column, std::size_t line = std::string::npos, bool orTwoValues = false) {
    if (decimalLine_ != std::string::npos) return;
    decimalLine_ = line == std::string::npos ? li_ : line;
    decimalColumn_ = column;
    decimalOrTwo_ = orTwoValues;
  }

  /// Does a comma stand before column `at` of `l`, with only blanks between?
  /// Does nothing but blanks stand before column `at` of `l`?
  static bool firstOnLine(const std::string& l, std::size_t at) {
    while (at > 0 && isBlank(l[at - 1])) --at;
    return at == 0;
  }

  static bool commaBefore(const std::string& l, std::size_t at) {
    while (at > 0 && isBlank(l[at - 1])) --at;
    return at > 0 && l[at - 1] == ',';
  }

  /// Does a number follow column `at` of `l` after one or more blanks?
  static bool numberAfter(const std::string& l, std::size_t at) {
    if (at >= l.size() || !isBlank(l[at])) return false;
    while (at < l.size() && isBlank(l[at])) ++at;
    std::size_t e = at;
    while (e < l.size() && !ends(l[e])) ++e;
    double v = 0.0;
    return e > at && convertReal(std::string_view(l).substr(at, e - at), v, false);
  }

  /// A comma that joins two values without blanks: none on either side.
  static bool joins(const std::string& l, std::size_t comma) {
    return comma > 0 && !isBlank(l[comma - 1]) && comma + 1 < l.size() && !isBlank(l[comma + 1]);
  }

  /// Is the comma at `comma` of `l`, with what stands around it up to a
  /// blank, a slash, the line's end or another comma that joins values, one
  /// number with a comma for its point: a sign, digits, the comma, digits
  /// and an exponent (the last two optional, the digits not)? The column
  /// after that number, or npos.
  static std::size_t isCommaNumber(const std::string& l, std::size_t comma) {
    const auto digit = [&l](std::size_t c) { return c < l.size() && std::isdigit(static_cast<unsigned char>(l[c])); };
    std::size_t from = comma;
    while (from > 0 && digit(from - 1)) --from;
    if (from == comma) return std::string::npos;
    if (from > 0 && (l[from - 1] == '+' || l[from - 1] == '-')) --from;
    if (from > 0 && !isBlank(l[from - 1]) && !(l[from - 1] == ',' && !joins(l, from - 1)))
      return std::string::npos;
    std::size_t to = comma + 1;
    while (digit(to)) ++to;
    if (to == comma + 1) return std::string::npos;
    if (to < l.size() && std::string_view("EeDdQq").find(l[to]) != std::string_view::npos) {
      std::size_t e = to + 1;
      if (e < l.size() && (l[e] == '+' || l[e] == '-')) ++e;
      const std::size_t digits = e;
      while (digit(e)) ++e;
      if (e == digits) return std::string::npos;
      to = e;
    }
    if (to < l.size() && !isBlank(l[to]) && l[to] != '/' && !(l[to] == ',' && !joins(l, to)))
      return std::string::npos;
    return to;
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
  // The decimal-comma rule: the line whose values are being taken, the
  // values taken on it, the column after the last of them (npos after a
  // null value), whether the last stands apart from the one before it by
  // blanks, and the comma directly after the last value (npos: none).
  std::size_t lineAt_ = std::string::npos;
  std::size_t onLine_ = 0;
  std::size_t prevEnd_ = std::string::npos;
  bool apartBefore_ = false;
  std::size_t commaAfter_ = std::string::npos;
  /// A comma of the form of a decimal comma whose value had no neighbour
  /// apart from it so far: its line (npos: none), its column, the column
  /// after its value, and whether the read took the digits after it.
  struct Candidate {
    std::size_t line = std::string::npos, comma = 0, end = 0;
    bool secondTaken = false;
  } candidate_;
  std::size_t decimalLine_ = std::string::npos;
  std::size_t decimalColumn_ = 0;
  bool decimalOrTwo_ = false;
  // Empty cells: the value just found is a null value between two commas of
  // one line, or before a comma that begins a line (a spreadsheet's empty
  // first cell); the first such value the read took.
  bool emptyCell_ = false;
  std::size_t emptyLine_ = std::string::npos, emptyColumn_ = 0, emptyPosition_ = 0;
};

/// The failure report. A read that looked for its values on later lines also
/// names the line where it began, where a short line is to be found; so does
/// an earlier read of the file whose values belong on one line that went on
/// to a later line and succeeded (a short line whose read took the next
/// line's first value). A value that does not convert after a decimal comma
/// is most often one that the comma moved one place along: a second line
/// names that comma. A value with a semicolon is most often a row saved with
/// semicolons between its values; a read that met the end of the file
/// without a value, in a file whose last line is empty, gets a second line
/// that says so.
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

/// The numbers that `items` take: every integer and real value.
std::size_t numbersIn(std::span<const ReadItem> items) {
  std::size_t n = 0;
  for (const ReadItem& item : items)
    if (item.kind == ReadItem::Kind::Int || item.kind == ReadItem::Kind::Real || item.kind == ReadItem::Kind::Real4)
      n += item.count;
  return n;
}

Unit& readableUnit(Runtime& rt, int unit) {
  Unit& u = unitOf(rt, unit);
  if (!u.reading) programError(rt, "file " + u.name + " is not open for reading");
  return u;
}

}  // namespace

int readList(Runtime& rt, int unit, std::span<const ReadItem> items, bool handled, ValuesOn on) {
  if (unit == CONSOLE) {
    // The console is read for the Enter key only: one line, its values unused.
    std::string line;
    return readConsoleLine(rt, line) ? READ_OK : READ_EOF;
  }
  Unit& u = readableUnit(rt, unit);
  if (u.numbersRead > u.numbersDeclared && u.firstUndeclaredLine == 0)
    u.firstUndeclaredLine = std::max<std::size_t>(u.lastRead.lastLine, 1);
  ListScanner scan(u.lines, u.line, u.col);
  ReadFailure fail{READ_OK, 0, ReadItem::Kind::Text, {}};
  const int st = scan.read(items, fail);
  u.line = std::min(scan.line(), u.lines.size());
  u.col = 0;
  const std::size_t first = scan.firstLine() == std::string::npos ? 0 : scan.firstLine() + 1;
  const std::size_t commaLine = scan.decimalCommaLine() == std::string::npos ? 0 : scan.decimalCommaLine() + 1;
  const std::size_t emptyLine = scan.emptyValueLine() == std::string::npos ? 0 : scan.emptyValueLine() + 1;
  u.lastRead = {first,     scan.onFirstLine(),           u.line, scan.restColumn(), commaLine, scan.decimalCommaColumn(),
                scan.decimalCommaOrTwoValues(), emptyLine, scan.emptyValueColumn(), scan.emptyValuePosition()};
  if (st == READ_OK) u.numbersRead += numbersIn(items);
  if (st != READ_OK && !handled) readFailed(rt, unit, u, fail, first);
  if (st == READ_OK && commaLine != 0) INPUTCHECK::refuseDecimalComma(rt, unit);
  if (st == READ_OK && on == ValuesOn::OneLine && first != 0 && u.line > first && u.firstOverrunFrom == 0) {
    u.firstOverrunFrom = first;
    u.firstOverrunTo = u.line;
  }
  return st;
}

void declareNumbers(Runtime& rt, int unit, std::size_t n) { readableUnit(rt, unit).numbersDeclared += n; }

int readFromText(std::string_view text, std::span<const ReadItem> items) {
  const std::vector<std::string> lines{std::string(text)};
  ListScanner scan(lines, 0, 0);
  ReadFailure fail{READ_OK, 0, ReadItem::Kind::Text, {}};
  return scan.read(items, fail);
}

ValuePlace findValue(const Runtime& rt, int unit, std::size_t line, std::size_t position) {
  const Unit& u = rt.units.at(unit);
  if (line == 0 || position == 0) return {};
  std::string text;
  const std::vector<ReadItem> items(position, TXT(text, WrittenLength));
  ListScanner scan(u.lines, line - 1, 0);
  ReadFailure fail{READ_OK, 0, ReadItem::Kind::Text, {}};
  if (scan.read(items, fail) != READ_OK) return {};
  return {scan.lastValueLine() + 1, text};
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
  const auto blank = [](std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; };
  for (std::size_t i = u.line; i < u.lines.size(); ++i)
    if (!blank(std::string_view(u.lines[i]).substr(i == u.line ? std::min(u.col, u.lines[i].size()) : 0)))
      return false;
  return true;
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

}  // namespace FIO
