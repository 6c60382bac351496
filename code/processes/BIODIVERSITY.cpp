#include "BIODIVERSITY.h"

namespace BIODIVERSITY {

void INITGRNDVEG(FIO::Runtime&, const std::string&, std::vector<PlantGroup>& plants, int& nPlants,
                 std::vector<double>& cover, double, int&) {
  plants.clear();
  nPlants = 0;
  cover.clear();
}
void GRNDVEGCOMP(State&, std::vector<std::array<double, 7>>&, const std::vector<PlantGroup>&, std::vector<double>&, int,
                 int, int, const std::vector<SoilLayer>&, bool&) {}

}  // namespace BIODIVERSITY
