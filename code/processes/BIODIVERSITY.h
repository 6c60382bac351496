// Ground vegetation: the relative cover of the plant groups.
//
// Not yet part of the model: the routines below stand at their places in the
// set-up and at the December record and change nothing; no plant groups are
// read, so the lists stay empty.
#pragma once

#include <string>
#include <vector>

#include "FIO.h"
#include "TYPES.h"

/// One ground-vegetation plant group.
struct PlantGroup {
  std::string name;  ///< the group's name (40 characters): heading of the cover file, label of the response file
};

namespace BIODIVERSITY {

/// Shared values of the ground vegetation.
struct State {
  double MassIndex = 0.0;  ///< sum of the strengths of all groups at the last yearly computation
};

void INITGRNDVEG(FIO::Runtime& rt, const std::string& groundVegFile, std::vector<PlantGroup>& plants, int& nPlants,
                 std::vector<double>& cover, double latitude, int& regionClass);
void GRNDVEGCOMP(State& st, std::vector<std::array<double, 7>>& resp, const std::vector<PlantGroup>& plants,
                 std::vector<double>& cover, int nPlants, int regionClass, int nLayers,
                 const std::vector<SoilLayer>& layers, bool& VegFirstCall);

}  // namespace BIODIVERSITY
