// The main program: start-up, the site runs and their scenario combinations.
#pragma once

#include "FIO.h"

/// Run the program on the files under the working directory. Ends by
/// returning (normal end) or by FIO::ProgramEnd (a stop).
void MAIN(FIO::Runtime& rt);
