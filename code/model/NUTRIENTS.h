// The four nutrients N, Mg, Ca, K: their index in every nutrient vector
// (`ANNUALSUMS::iN` to `ANNUALSUMS::iK`) and the nutrient table of their
// names, molar masses and charges (`NutrientTable`, read from "nutrients.txt").
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace ANNUALSUMS {

/// Nutrient vectors: index of each nutrient, order N, Mg, Ca, K.
constexpr std::size_t iN = 0;
constexpr std::size_t iMg = 1;
constexpr std::size_t iCa = 2;
constexpr std::size_t iK = 3;
constexpr std::size_t nNuts = 4;  ///< nutrients of a nutrient vector

}  // namespace ANNUALSUMS

/// One nutrient of the nutrient table.
struct NutrientData {
  std::string name;        ///< nutrient name (3 characters), shown in the processes' warnings
  double molarMass = 0.0;  ///< g/mol
  double charge = 0.0;     ///< eq/mol: eq x molarMass / charge gives g
};

/// The nutrient table: [0] N, [1] Mg, [2] Ca, [3] K, in the order of the lines of "nutrients.txt".
using NutrientTable = std::vector<NutrientData>;
