// What the files of the I/O layer share among themselves and no other module
// uses: the report of a programming error of the layer and the look-up of a
// connected unit.
#pragma once

#include <string>

#include "FIO.h"

namespace FIO {

/// A unit used against its connection, or a layout given an item of the
/// wrong kind: a console line naming it, then the fatal stop.
[[noreturn]] void programError(Runtime& rt, const std::string& what);

/// The connected unit `unit`; a unit not connected is a programming error.
Unit& unitOf(Runtime& rt, int unit);

}  // namespace FIO
