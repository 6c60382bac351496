#include "VARIOUS.h"

#include "STOP.h"

namespace VARIOUS {

void PAUSEPROGRAM(FIO::Runtime& rt, std::optional<std::string_view> text) {
  if (text)
    FIO::say(rt, {FIO::rtrim(*text)});
  else
    FIO::say(rt, {"Press any key to continue"});
  FIO::pause(rt);
}

}  // namespace VARIOUS
