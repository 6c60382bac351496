// The mineral data table of the run: finding the file (the site folder before
// the working directory), deciding when to read it again, reading the records
// of the requested minerals and bringing the rate constants to a temperature.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "FIO.h"
#include "WEATH.h"

namespace LOCALWEATHERING {

/// See WEATH::INITWEATH: (re)read the table when the site folder holds the
/// file, the number of minerals changed or the requested names differ from
/// the stored ones; recompute the rate constants when the table was read or
/// the temperature changed. Empty `names` or `path` count as not given.
void INIT(FIO::Runtime& rt, WEATH::State& s, double temperature, double timeUnit, int nMinerals, bool printFlag,
          std::span<const std::string> names, std::string_view path);

/// Does the requested name `name` match the file word `word`? It does when
/// the word is the name (case ignored) followed by exactly one character.
bool MATCHES(std::string_view name, std::string_view word);

}  // namespace LOCALWEATHERING
