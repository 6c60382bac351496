#include "INITVARS.h"

void INITVARS(FIO::Runtime&, WQ::WaterChemistryState&, GeneralData&, SiteRecord&) {}
