#include "MAIN.h"

#include "ROUTINES.h"
#include "STOP.h"
#include "TYPES.h"

void MAIN(FIO::Runtime& rt) {
  ROUTINES::State routines;
  SiteRecord site;
  ROUTINES::INITIALISE(rt, routines, site.general);
  // The site runs and their scenario combinations follow here.
  FIO::pause(rt);
}
