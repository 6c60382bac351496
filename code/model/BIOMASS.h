// The biomass records: one pool, a dry mass with its nutrients
// (`BiomassPool`), and a stand's foliage, wood and fine roots of each soil
// layer (`BiomassData`), which serves for the trees, the step's litter and
// the harvested biomass.
#pragma once

#include <array>
#include <vector>

/// One biomass pool per m2 of ground: a dry mass and the nutrients in it.
struct BiomassPool {
  double dw = 0.0;               ///< dry mass, g/m2
  std::array<double, 4> nuts{};  ///< nutrients contained, g/m2, order N, Mg, Ca, K

  bool operator==(const BiomassPool&) const = default;
};

/// Biomass of a stand: foliage, wood and the fine roots of each soil layer.
/// Serves for the trees (`site.veg`, `RunVeg`), the step's `litter` and the
/// harvested biomass `Harv`.
struct BiomassData {
  BiomassPool foliage;            ///< foliage (litter: leaf litter of the step; harvest: removed foliage)
  BiomassPool wood;               ///< wood (litter: wood litter; harvest: removed wood)
  std::vector<BiomassPool> root;  ///< fine roots of each soil layer (nLayers; [l-1] is layer l), made at run time

  bool operator==(const BiomassData&) const = default;
};
