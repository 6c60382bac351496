#include "PHENO.h"

namespace PHENO {

void PHENOLOGY(BiomassData&, BiomassData&, int, bool) {}

}  // namespace PHENO
