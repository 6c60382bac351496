// The fatal stop of the model and the pause.
#pragma once

#include <optional>
#include <string_view>

#include "FIO.h"

/// The common fatal stop: after the caller's own message, asks
/// "Press return to quit" and waits (not on the classic Mac), then ends the run.
[[noreturn]] void EXITPROGRAM(FIO::Runtime& rt);

namespace FIO {
/// Pause: print `text` unchanged on a line of its own (or a prompt of its own
/// without it) and wait for an empty console line; the end of the console
/// input ends the wait.
void pause(Runtime& rt, std::optional<std::string_view> text = std::nullopt);
}  // namespace FIO
