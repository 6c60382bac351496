// Announced pause.
#pragma once

#include <optional>
#include <string_view>

#include "FIO.h"

namespace VARIOUS {
/// Print `text` (or "Press any key to continue") as a console line and wait
/// for the Enter key.
void PAUSEPROGRAM(FIO::Runtime& rt, std::optional<std::string_view> text = std::nullopt);
}  // namespace VARIOUS
