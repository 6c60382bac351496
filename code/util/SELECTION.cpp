#include "SELECTION.h"

#include <algorithm>
#include <array>

#include "TEXTUTIL.h"

namespace {

bool isSeparator(char c) { return c == ',' || c == '-' || c == ' ' || c == '\0'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

/// Most digits of one number of a selection.
constexpr int MaxSelectionDigits = 9;

}  // namespace

void DECODEC(std::string_view text, std::string& mask, std::size_t maskLength, int& count, int& err) {
  err = 1;
  mask.assign(maskLength, ' ');
  int first, last;
  STRIP(text, first, last);
  if (first > 0) {
    if (text[static_cast<std::size_t>(first - 1)] < '1' || text[static_cast<std::size_t>(first - 1)] > '9') return;
    long value = text[static_cast<std::size_t>(first - 1)] - '0';  // number being read
    int digits = 1;
    bool inNumber = true, range = false;
    long previous = 0;
    // The position after the span acts as a final blank separator.
    for (int pos = first + 1; pos <= last + 1; ++pos) {
      const char c = pos <= last ? text[static_cast<std::size_t>(pos - 1)] : ' ';
      if (isDigit(c)) {
        if (!inNumber) value = digits = 0;
        inNumber = true;
        if (++digits > MaxSelectionDigits) return;
        value = value * 10 + (c - '0');
        continue;
      }
      if (!isSeparator(c)) return;
      if (inNumber) {
        if (value == 0 || value > static_cast<long>(maskLength) || (range && value < previous)) return;
        for (long k = range ? previous : value; k <= value; ++k) mask[static_cast<std::size_t>(k - 1)] = '1';
        previous = value;
        inNumber = range = false;
      }
      if (c == '-') range = true;
    }
  }
  count = 0;
  for (char c : mask)
    if (c == '1') ++count;
  err = 0;
}

namespace {

constexpr int None = -1;  ///< no point or exponent noted in the field

/// Most digits of an exponent that are read directly.
constexpr std::size_t MaxDirectDigits = 9;

/// The integer that the digits of an exponent stand for, read as a
/// free-format value; plain digits, as the writer gives them, are read
/// directly without going through the reader. False when they do not convert.
bool exponentValue(std::string_view digits, int& value) {
  if (digits.size() <= MaxDirectDigits && std::all_of(digits.begin(), digits.end(), isDigit)) {
    value = 0;
    for (char c : digits) value = value * 10 + (c - '0');
    return true;
  }
  return FIO::readFromText(digits, std::array{FIO::toReadItem(value)}) == FIO::READ_OK;
}

/// What a character of a result line is to the compaction.
enum class CharKind : unsigned char { Plain, FieldEnd, Point, Exponent };

constexpr std::array<CharKind, 256> makeKinds() {
  std::array<CharKind, 256> k{};
  k[static_cast<unsigned char>('\t')] = k[static_cast<unsigned char>(',')] = CharKind::FieldEnd;
  k[static_cast<unsigned char>('.')] = CharKind::Point;
  k[static_cast<unsigned char>('E')] = CharKind::Exponent;  // only the capital E
  return k;
}
constexpr std::array<CharKind, 256> Kinds = makeKinds();

/// The compacted line being built in place: positions are 1-based as `n`.
struct Compactor {
  std::string& line;
  int n = 0;             ///< output length so far
  int point = None;      ///< output position of the field's point
  int exponent = None;   ///< output position of the field's "E"

  char& at(int pos) { return line[static_cast<std::size_t>(pos - 1)]; }

  /// Remove `count` characters of the output from `from` on, moving the rest left.
  void removeAt(int from, int count) {
    for (int p = from; p + count <= n; ++p) at(p) = at(p + count);
    for (int p = n - count + 1; p <= n; ++p) at(p) = ' ';
    n -= count;
  }

  /// Drop an exponent of value zero; `hasSep` tells whether the field's tab or
  /// comma stands at output position n.
  void zeroExponent(FIO::Runtime& rt, int i, bool hasSep) {
    if (exponent == None) return;
    const int lastDigit = hasSep ? n - 1 : n;
    if (lastDigit - (exponent + 1) < 2) return;
    const std::string_view digits(&at(exponent + 2), static_cast<std::size_t>(lastDigit - exponent - 1));
    int value = 0;
    if (!exponentValue(digits, value))
      FIO::stop(rt, FIO::EXIT_READ_FAILED,
                std::string(" Error reading the exponent \"").append(digits).append("\" of a result line"));
    if (value != 0) return;
    FIO::say(rt, {"before", std::string_view(line).substr(0, static_cast<std::size_t>(i))});
    removeAt(exponent, lastDigit - exponent + 1);
    exponent = None;
    FIO::say(rt, {"after", std::string_view(line).substr(0, static_cast<std::size_t>(i))});
  }

  /// Drop the zeros that end the number after its point (before the exponent
  /// when there is one).
  void trailingZeros(bool hasSep) {
    if (point == None) return;
    int end;  // last position of the digits that may lose zeros
    if (exponent != None) {
      if (exponent < point) return;
      end = exponent - 1;
    } else {
      end = hasSep ? n - 1 : n;
    }
    int j = end;
    while (j > point && at(j) == '0') --j;
    if (end > j) {
      removeAt(j + 1, end - j);
      if (exponent != None) exponent -= end - j;
    }
  }
};

}  // namespace

void COMPRESSRESULTS(FIO::Runtime& rt, std::string& line, char sep, int& outLength, std::string_view mask) {
  const int L = static_cast<int>(FIO::rtrim(std::string_view(line).substr(0, ResultLineTreated)).size());
  if (L == 0) {
    FIO::say(rt, {"Can not remove a character from a zero-length string. Proceed with caution"});
    return;
  }
  const int M = static_cast<int>(FIO::rtrim(mask).size());
  Compactor out{line};
  int f = 0;         // field number: 0 the year, 1 to 30 the columns
  bool kept = true;  // the characters of field f are moved to the output
  // The field ends with the character c at position i (its tab or comma when
  // `hasSep`); false when it was the last field to treat.
  const auto endField = [&](int i, char c, bool hasSep) {
    if (kept) {
      line[static_cast<std::size_t>(i - 1)] = ' ';
      out.at(++out.n) = c;
      out.zeroExponent(rt, i, hasSep);
      out.trailingZeros(hasSep);
    }
    if (f == M) return false;
    ++f;
    out.point = out.exponent = None;
    kept = f <= static_cast<int>(mask.size()) && mask[static_cast<std::size_t>(f - 1)] != ' ';
    return true;
  };
  // The characters before the last, with the output's end in a local
  // pointer while the field goes on. A kept character is blanked where it
  // stood before it is moved to the output, which may be the same place.
  char* const text = line.data();
  char* o = text;
  const char* const lastChar = text + (L - 1);
  bool more = true;
  for (char* p = text; p < lastChar; ++p) {
    const char c = *p;
    if (c == sep) continue;
    const CharKind k = Kinds[static_cast<unsigned char>(c)];
    if (k == CharKind::Plain) {
      if (kept) {
        *p = ' ';
        *o++ = c;
      }
      continue;
    }
    if (k != CharKind::FieldEnd) {
      if (kept) {
        *p = ' ';
        *o++ = c;
        (k == CharKind::Point ? out.point : out.exponent) = static_cast<int>(o - text);
      }
      continue;
    }
    out.n = static_cast<int>(o - text);
    more = endField(static_cast<int>(p - text) + 1, c, true);
    o = text + out.n;
    if (!more) break;
  }
  out.n = static_cast<int>(o - text);
  // The last character ends the last field, whatever it is.
  const char last = text[L - 1];
  if (more && last != sep) endField(L, last, Kinds[static_cast<unsigned char>(last)] == CharKind::FieldEnd);
  // The characters after the output are blank: the line ends there.
  line.resize(static_cast<std::size_t>(out.n));
  outLength = out.n;
}
