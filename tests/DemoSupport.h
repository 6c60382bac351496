// The demo site set up as the main program sets up a scenario combination,
// for tests that drive the model's routines on a real site.
#pragma once

#include <memory>

#include "MAIN.h"

namespace testsupport {

/// The model state of scenario combination (c, d, mg) of the demo site,
/// whose files stand in the working folder (a copy of examples/demo), set up
/// as the main program does before its run.
inline std::unique_ptr<MainState> demoCombination(FIO::Runtime& rt, bool firstCombination, int c = 1, int d = 1,
                                                  int mg = 1) {
  auto m = std::make_unique<MainState>();
  ROUTINES::INITIALISE(rt, m->routines, m->site.general);
  m->SiteIndex = 1;
  m->SiteFolder = "data\\sites\\Skogaby";
  setUpCombination(rt, *m, c, d, mg, firstCombination);
  return m;
}

}  // namespace testsupport
