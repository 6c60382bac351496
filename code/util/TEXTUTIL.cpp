// Text and path utilities on fixed-length texts.
#include "TEXTUTIL.h"

#include <algorithm>
#include <cctype>

#include "STOP.h"

namespace {

/// Length of the texts of the path and conversion helpers.
constexpr std::size_t LongText = 255;

/// A blank for the span of a text: the blank itself or the character code 0
/// (unfilled text storage).
bool isBlank(char c) { return c == ' ' || c == '\0'; }

/// Only A to Z have a lower-case form; accented letters and all other
/// characters stay as they are, whatever the locale.
char lowerAZ(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

/// Move the kept characters (all but `c`) to the front, blank the rest and
/// return how many were kept.
int squeezeOut(std::string& text, char c) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] != c) text[kept++] = text[i];
  std::fill(text.begin() + static_cast<std::ptrdiff_t>(kept), text.end(), ' ');
  return static_cast<int>(kept);
}

/// Move leading blanks to the end; the text keeps its length.
void adjustLeft(std::string& text) {
  const std::size_t k = text.find_first_not_of(' ');
  if (k == std::string::npos || k == 0) return;
  text.erase(0, k);
  text.append(k, ' ');
}

/// The number of items that a count argument asks for and the arrays hold.
std::size_t itemsFor(int count, std::size_t a, std::size_t b) {
  return std::min({static_cast<std::size_t>(std::max(count, 0)), a, b});
}

/// The internal write of a number with `layout`, without any blanks.
std::string compactField(const FIO::Format& layout, FIO::Item value) {
  std::string s = FIO::internalWrite(layout, {value});
  s.resize(static_cast<std::size_t>(squeezeOut(s, ' ')));
  return s;
}

/// The layout piece of one sample field: "fw.d" for a number with a point,
/// "iw" for one without, "aw" for anything else; w is the field's width up
/// to its last non-blank character.
std::string fieldLayout(std::string_view field) {
  const std::string width = std::to_string(FIO::rtrim(field).size());
  const std::string_view v = FIO::trim(field);
  bool digit = false;
  int points = 0;
  for (char c : v) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digit = true;
    else if (c == '.')
      ++points;
    else if (std::string_view("+-eEdD").find(c) == std::string_view::npos)
      return "a" + width;
  }
  if (!digit || points > 1) return "a" + width;
  if (points == 0) return "i" + width;
  std::size_t decimals = 0;
  for (std::size_t i = v.find('.') + 1;
       i < v.size() && std::isdigit(static_cast<unsigned char>(v[i])); ++i)
    ++decimals;
  return "f" + width + "." + std::to_string(decimals);
}

}  // namespace

void STRIP(std::string_view text, int& first, int& last) {
  first = 0;
  last = static_cast<int>(text.size());
  while (last > 0 && isBlank(text[static_cast<std::size_t>(last - 1)])) --last;
  if (last == 0) return;
  first = 1;
  while (isBlank(text[static_cast<std::size_t>(first - 1)])) ++first;
}

bool COMPARECHARS(std::string_view a, std::string_view b) {
  int fa, la, fb, lb;
  STRIP(a, fa, la);
  STRIP(b, fb, lb);
  // A blank text has the span (0, 0), as long as a one-character span, so
  // blank texts are told apart before the lengths are compared.
  if (fa == 0 || fb == 0) return fa == fb;
  if (la - fa != lb - fb) return false;
  for (int i = 0; i <= la - fa; ++i)
    if (lowerAZ(a[static_cast<std::size_t>(fa - 1 + i)]) !=
        lowerAZ(b[static_cast<std::size_t>(fb - 1 + i)]))
      return false;
  return true;
}

void REMOVECAPS(std::string& text) {
  for (char& c : text) c = lowerAZ(c);
}

void REMOVECHAR(FIO::Runtime& rt, std::string& text, char c, int& count) {
  if (text.empty()) {
    FIO::say(rt, {"Can not remove a character from a zero-length string. Proceed with caution"});
    return;
  }
  count = squeezeOut(text, c);
}

void REPLACECHAR(std::string& text, char oldChar, char newChar) {
  std::replace(text.begin(), text.end(), oldChar, newChar);
}

void FIRSTCOLUMN(std::string_view line, std::string_view delimiter, std::string& result) {
  int position;
  FIRSTCOLUMN2(line, delimiter, result, position);
}

void FIRSTCOLUMN2(std::string_view line, std::string_view delimiter, std::string& result,
                  int& position) {
  // A delimiter text of blanks held empty still has a blank as its first character.
  const char d = delimiter.empty() ? ' ' : delimiter.front();
  const std::string_view content = FIO::rtrim(line);
  const std::size_t p = content.find(d);
  if (p == std::string_view::npos) {
    result = content;
    position = -1;
    return;
  }
  result = content.substr(0, p);
  std::erase(result, ' ');
  position = static_cast<int>(p) + 1;
}

void DELETEUNTILCHAR(std::string& line, char c) {
  const std::size_t length = line.size();
  adjustLeft(line);
  const std::size_t p = line.find(c);
  line.erase(0, p == std::string::npos ? length : p + 1);
  adjustLeft(line);
  line.resize(length, ' ');
}

void LASTPATHITEM(std::string_view path, int& first, int& last) {
  int lead;
  STRIP(path, lead, last);
  if (last == 0) {
    first = 0;
    return;
  }
  if (path[static_cast<std::size_t>(last - 1)] == ':') {
    first = last;
    return;
  }
  const std::size_t colon = path.substr(0, static_cast<std::size_t>(last)).rfind(':');
  first = colon == std::string_view::npos ? 1 : static_cast<int>(colon) + 2;
}

void FOLDERPATH(std::string_view path, char pathSep, std::string& result) {
  const std::string_view p = FIO::trim(path);
  if (std::count(p.begin(), p.end(), pathSep) < 2) {
    result.clear();
    return;
  }
  FIO::storeText(result, p.substr(0, p.rfind(pathSep)), LongText);
}

void FOLDERNAME(std::string_view path, char pathSep, std::string& result) {
  const std::string_view p = FIO::rtrim(path);
  if (std::count(p.begin(), p.end(), pathSep) < 2) {
    FIO::storeText(result, "n/a", LongText);
    return;
  }
  const std::size_t last = p.rfind(pathSep);
  const std::size_t before = p.rfind(pathSep, last - 1);
  FIO::storeText(result, p.substr(before + 1, last - before - 1), LongText);
}

void PARENTFOLDER(FIO::Runtime& rt, std::string_view path, int& first, int& last) {
  const char sep = rt.PathSep;
  int end;
  STRIP(path, first, end);
  if (end == 0) {
    FIO::say(rt, {"Runtime error: routine parentfolder called with bad arguments (null string?)"});
    FIO::pause(rt);
    FIO::stop(rt, FIO::EXIT_FATAL);
  }
  // A folder path may end in its separator; the parent then keeps its own.
  const bool trailing = path[static_cast<std::size_t>(end - 1)] == sep;
  last = trailing ? end - 1 : end;
  while (last > 0 && path[static_cast<std::size_t>(last - 1)] != sep) --last;
  if (last == 0) {
    FIO::say(rt, {"Runtime error: routine parentfolder called with bad arguments (no parent "
                  "folder in string)"});
    FIO::say(rt, {path.substr(0, static_cast<std::size_t>(end))});
    FIO::pause(rt);
    FIO::stop(rt, FIO::EXIT_FATAL);
  }
  if (!trailing) --last;
  FIO::say(rt, {"Parent to "});
  FIO::say(rt, {path.substr(0, static_cast<std::size_t>(end))});
  FIO::say(rt, {" is ", path.substr(static_cast<std::size_t>(first - 1),
                                    static_cast<std::size_t>(last - first + 1))});
  FIO::say(rt, {"(", first, last, end, ")"});
}

void REAL4TOCHAR(std::span<std::string> texts, std::span<const float> values, int count) {
  static const FIO::Format layout("(1X,F5.3)");
  for (std::size_t i = 0; i < itemsFor(count, texts.size(), values.size()); ++i)
    FIO::storeText(texts[i], compactField(layout, values[i]), LongText);
}

void INTEGERTOCHAR(std::span<std::string> texts, std::span<const int> values, int count) {
  static const FIO::Format layout("(1X,I9)");
  for (std::size_t i = 0; i < itemsFor(count, texts.size(), values.size()); ++i)
    FIO::storeText(texts[i], compactField(layout, values[i]), LongText);
}

void SUBCHAR(FIO::Runtime& rt, const std::function<std::string(std::string_view)>& f,
             std::span<std::string> results, int nResults,
             std::span<const std::string> inputs, int nInputs) {
  int n = nInputs;
  if (nInputs > nResults) {
    FIO::say(rt, {"will only treat the first", nResults, "names"});
    n = nResults;
  }
  for (std::size_t i = 0; i < itemsFor(n, results.size(), inputs.size()); ++i) {
    const std::string_view in = std::string_view(inputs[i]).substr(0, LongText);
    FIO::storeText(results[i], f(FIO::rtrim(in)), LongText);
  }
}

void UNCOMMENT(std::string& line, char commentChar) {
  const std::size_t p = line.find(commentChar);
  if (p == std::string::npos) return;
  std::fill(line.begin() + static_cast<std::ptrdiff_t>(std::max<std::size_t>(p, 1)), line.end(),
            ' ');
}

void GETFORMAT(std::span<const std::string> fields, int count, std::string& result) {
  // The pieces hold no blanks, so the joined layout needs no blank removal.
  result.clear();
  for (std::size_t i = 0; i < itemsFor(count, fields.size(), fields.size()); ++i) {
    if (i > 0) result += ",a1,";
    result += fieldLayout(fields[i]);
  }
}

void ADDTOCHARVECTOR(FIO::Runtime& rt, std::span<std::string> vec, int count, int capacity,
                     std::string_view text, int position) {
  if (count >= std::min(capacity, static_cast<int>(vec.size()))) {
    FIO::say(rt, {"Attempting to add a new character string to an already full vector"});
    FIO::say(rt, {"->Instruction ignored"});
    FIO::pause(rt);
    return;
  }
  if (position < 1 || position > count + 1) {
    FIO::say(rt, {"Attempting to add a new character string in position", position});
    FIO::say(rt, {"when the original vector is only", count, " positions"});
    FIO::say(rt, {"->Instruction ignored"});
    return;
  }
  for (int i = count; i >= position; --i)
    vec[static_cast<std::size_t>(i)] = vec[static_cast<std::size_t>(i - 1)];
  FIO::storeText(vec[static_cast<std::size_t>(position - 1)], text, LongText);
}
