/*
 * Provides the console pause and the heading-line check, which reads the headers with GETHEADERS
 * and hands them to COMPAREHEADERS.
 */
#include "VARIOUS.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "STOP.h"
#include "TABLES.h"

namespace VARIOUS {

void PAUSEPROGRAM(FIO::Runtime& rt, std::optional<std::string_view> text) {
  if (text)
    FIO::say(rt, {FIO::rtrim(*text)});
  else
    FIO::say(rt, {"Press any key to continue"});
  FIO::pause(rt);
}

void CHECKHEADER(FIO::Runtime& rt, int unit, std::span<const std::string> names, int count,
                 std::string_view mismatchTitle) {
  // A negative count compares no names, and a count beyond the array is cut to its size.
  const std::size_t n = std::min(names.size(), static_cast<std::size_t>(std::max(count, 0)));
  std::vector<std::string> headers;
  int found = 0;
  bool atEnd = false;
  // Headers beyond the expected ones are not compared; the line bounds their number.
  GETHEADERS(rt, unit, headers, 255, std::numeric_limits<int>::max(), found, atEnd);
  COMPAREHEADERS(rt, unit, headers, names.first(n), mismatchTitle);
  // This comes after the comparison, so a wrong heading is reported before the missing data.
  if (atEnd) {
    FIO::say(rt, {"A header line, but no data in file", FIO::trim(FIO::connectedName(rt, unit))});
    EXITPROGRAM(rt);
  }
}

}  // namespace VARIOUS
