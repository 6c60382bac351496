// The date and time of day from the system clock, for the yearly console
// progress table.
#pragma once

#include <string>

namespace THEDATE {

/// Placeholders the texts hold before the clock is read (and keep when the
/// clock cannot be read); the time placeholder is "nnnnnn" and four blanks,
/// held without its trailing blanks.
inline constexpr const char* DatePlaceholder = "nnnnnnnn";
inline constexpr const char* TimePlaceholder = "nnnnnn";

/// Fill whichever texts are passed from the local clock: `date` as yyyymmdd
/// (8 characters), `time` as hhmmss.sss (10 characters: hours, minutes,
/// seconds, a point and the milliseconds).
void DATE_AND_TIME2(std::string* date = nullptr, std::string* time = nullptr);

}  // namespace THEDATE
