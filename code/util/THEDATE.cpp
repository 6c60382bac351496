/*
 * Reads the local clock once and fills whichever texts were passed, setting them to placeholders
 * first so that a failed conversion leaves those.
 */
#include "THEDATE.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace THEDATE {

void DATE_AND_TIME2(std::string* date, std::string* time) {
  if (date) *date = DatePlaceholder;
  if (time) *time = TimePlaceholder;
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The milliseconds past the whole second; for example, 1234567 ms since the epoch gives 567.
  const long millis = static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return;  // clock unreadable: the placeholders stay
  char buf[32];
  if (date) {
    // Taking the year modulo 10000 keeps the date at eight characters.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", (local.tm_year + 1900) % 10000, local.tm_mon + 1, local.tm_mday);
    *date = buf;
  }
  if (time) {
    std::snprintf(buf, sizeof buf, "%02d%02d%02d.%03ld", local.tm_hour, local.tm_min, local.tm_sec,
                  millis < 0 ? 0 : millis);
    *time = buf;
  }
}

}  // namespace THEDATE
