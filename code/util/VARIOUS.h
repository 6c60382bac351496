// Announced pause.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "FIO.h"

namespace VARIOUS {
/// Print `text` (or "Press any key to continue") as a console line and wait
/// for the Enter key.
void PAUSEPROGRAM(FIO::Runtime& rt, std::optional<std::string_view> text = std::nullopt);

/// Read the heading line at the current position of `unit` and compare its
/// headers in order with the first `count` expected names (ignoring case and
/// surrounding blanks). A difference prints `mismatchTitle`, the file and the
/// differing pairs and asks whether to go on anyway; any answer but "y" stops
/// the run. A heading line that ends the file stops it as well.
void CHECKHEADER(FIO::Runtime& rt, int unit, std::span<const std::string> names, int count,
                 std::string_view mismatchTitle = "Input mismatch. Database seems to be of wrong format");
}  // namespace VARIOUS
