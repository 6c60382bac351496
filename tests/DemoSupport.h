// The demo site set up as the main program sets up a scenario combination,
// for tests that drive the model's routines on a real site.
#pragma once

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "MAIN.h"
#include "TestSupport.h"

namespace testsupport {

/// What a run of the program in the test's own process left.
struct InProcessRun {
  int status = 0;       ///< the exit status the program ends with
  std::string console;  ///< what it wrote to the console
};

/// The program run in the test's own process, as the program runs: a fresh
/// model state, an empty console input, the folder `dir` (which holds the
/// program's `data` folder) the working directory during the run, a stop
/// and the failures that the program turns into an exit status turned into
/// theirs, and every file closed at the end. Its result files are those of
/// the program run in `dir`. With `undeclared`, every file whose numbers a
/// reader did not all declare is named there (FIO::Runtime).
inline InProcessRun runInProcess(const std::filesystem::path& dir,
                                 std::vector<std::string>* undeclared = nullptr) {
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  ScriptedConsole c;
  c.rt.undeclaredNumbers = undeclared;
  InProcessRun r;
  try {
    MAIN(c.rt);
  } catch (const FIO::ProgramEnd& end) {
    r.status = end.status;
  } catch (const std::bad_alloc&) {
    FIO::say(c.rt, {"Can not allocate memory: the program stops"});
    r.status = FIO::EXIT_FATAL;
  } catch (const std::exception& e) {
    FIO::say(c.rt, {std::string("Internal error: ") + e.what()});
    r.status = FIO::EXIT_FATAL;
  }
  c.rt.closeAll();
  std::filesystem::current_path(before);
  r.console = c.text();
  return r;
}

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
