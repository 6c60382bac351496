/*
 * Holds the fatal stop, which first waits for the user unless OSCode is 1, and the pause, which
 * repeats its prompt until an empty console line or the end of console input.
 */
#include "STOP.h"

#include "VARIOUS.h"

void EXITPROGRAM(FIO::Runtime& rt) {
  if (rt.OSCode != 1) VARIOUS::PAUSEPROGRAM(rt, "Press return to quit");
  FIO::stop(rt, FIO::EXIT_FATAL);
}

namespace FIO {

void pause(Runtime& rt, std::optional<std::string_view> text) {
  const std::string_view prompt = text ? *text : std::string_view("Press Enter to continue");
  std::string line;
  do {
    writeLine(rt, CONSOLE, prompt);
    if (!readConsoleLine(rt, line)) return;  // no more console input: go on
  } while (!line.empty());
}

}  // namespace FIO
