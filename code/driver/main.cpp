// Quilder: the console program. All of the model is in the library; this
// entry only runs it and turns the end of the run into the exit status.
#include <iostream>
#include <new>

#include "FIO.h"
#include "MAIN.h"

int main() {
  FIO::Runtime rt;
  int status = FIO::EXIT_NORMAL;
  try {
    MAIN(rt);
  } catch (const FIO::ProgramEnd& end) {
    status = end.status;
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {"Can not allocate memory: the program stops"});
    status = FIO::EXIT_FATAL;
  } catch (const std::exception& e) {
    FIO::say(rt, {std::string("Internal error: ") + e.what()});
    status = FIO::EXIT_FATAL;
  }
  rt.closeAll();
  return status;
}
