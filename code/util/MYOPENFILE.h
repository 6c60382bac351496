// File opening: the one routine through which every file of the model is
// opened, with its keyword checks, unit choice, collected failure messages and
// log line; the status-code explanations and the read-error report.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "FIO.h"

namespace MYOPENFILE {

/// Units chosen by OPENFILE start here.
constexpr int FirstUserUnit = 20;
/// Separates the lines of OpenErrorText.
inline constexpr std::string_view LineBreakMark = "\xB6n";
/// Length of the file-name and message texts.
constexpr std::size_t NameLength = 800;

/// Open `thefile` with the given keywords and connect it to `unit` (a negative
/// `unit` asks for the lowest free unit from FirstUserUnit upward). Without
/// `errText` a failure is reported and the run stops; with it the collected
/// message is handed back and the call returns. A non-empty `errText` on entry
/// gives the text its fixed length (its size); an empty one holds 800 characters.
void OPENFILE(FIO::Runtime& rt, int& unit, std::optional<std::string_view> thefile = std::nullopt,
              std::optional<std::string_view> status = std::nullopt,
              std::optional<std::string_view> theaction = std::nullopt,
              std::string* errText = nullptr,
              std::optional<std::string_view> position = std::nullopt,
              std::optional<std::string_view> thedefault = std::nullopt);

/// The text with A to Z lower-cased, cut to `length` characters.
std::string SMALL_LETTERS(std::string_view text, std::size_t length);
/// Print a text as console lines split at each LineBreakMark.
void WRITETEXT(FIO::Runtime& rt, std::string_view text);
/// Lowest unit from FirstUserUnit upward that no open file uses.
int GETFILEUNIT(const FIO::Runtime& rt);
/// List the open units from FirstUserUnit to n in "openfiles.txt".
void CHECKOPENFILES(FIO::Runtime& rt, int n, int& listUnit);

}  // namespace MYOPENFILE

/// The explanation of an open or read status code (classic Mac and Mac OS X).
std::string ABSOFTIOSTATERRORS(int code);
/// Report a read error on `unit` and make the fatal stop.
[[noreturn]] void IOERROR(FIO::Runtime& rt, int code, int unit);
