// The initial state of a site run, `SiteRecord`, as its input files give it:
// the soil layers, the deposition table, the settings, the trees, the stream
// water and the calibration observations.
//
// Conventions of the model's records (this one and those it holds):
// - Texts are std::string without trailing blanks, cut to their fixed length
//   (`MineralNameLength`, `SiteTextLength`) by the code that stores them.
// - Arrays that are sized at run time are std::vector; "not made" is an empty
//   vector. Indexes are 0-based: layer l (1 = top layer), site run i, mineral m
//   and table row r are element l-1, i-1, m-1 and r-1.
// - Four nutrients standing together are in the order N, Mg, Ca, K.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "BIOMASS.h"
#include "FIO.h"
#include "GENERALDATA.h"
#include "SOILLAYER.h"
#include "WATER.h"

namespace TYPES {

constexpr std::size_t DepositionColumns = 9;   ///< year key and the eight deposition values
constexpr std::size_t MaxObservations = 20;    ///< calibration observations held per layer
constexpr std::size_t MaxObservedLayers = 8;   ///< layers that can hold calibration observations

}  // namespace TYPES

/// Calibration observations of one kind: [j][l] is observation j+1 of layer
/// l+1; room for 20 observations of each of the top 8 layers.
using ObservationTable =
    std::array<std::array<double, TYPES::MaxObservedLayers>, TYPES::MaxObservations>;

/// Where values of the site and soil file stand in it, for the messages of
/// the later steps of the set-up that find a layer or the years wrong;
/// unknown (line 0) for the older versions of the file.
struct SoilFilePlaces {
  std::string file;                        ///< the site and soil file, as opened
  FIO::ValuePlace startYear;               ///< the start year
  std::vector<FIO::ValuePlace> thickness;  ///< the thickness of each layer ([l-1] is layer l), m

  bool operator==(const SoilFilePlaces&) const = default;
};

/// Initial state of the current site run as its input files give it.
struct SiteRecord {
  std::vector<SoilLayer> layers;  ///< initial soil layers (nLayers; [l-1] is layer l)
  std::vector<std::vector<double>> depositionTable;  ///< deposition table, [r-1][c-1] is row r, column c: column 1 the year key, columns 2 to 9 the wet deposition of SO4, Cl, NO3, NH4, Ca, Mg, K, Na, meq/m2/yr
  GeneralData general;  ///< initial settings record
  BiomassData veg;      ///< initial trees
  StreamWater stream;   ///< initial stream record (the site file gives doc, pCO2, alSolubility)
  int depositionRow = 0;         ///< set to 1 by the deposition-table reader; nothing reads it
  ObservationTable obsYear{};    ///< year of each calibration observation, yr
  ObservationTable obsEBc{};     ///< observed base saturation (obsECa + obsEMg + obsEK), fraction
  ObservationTable obsECa{};     ///< observed exchangeable Ca, fraction
  ObservationTable obsEMg{};     ///< observed exchangeable Mg, fraction
  ObservationTable obsEK{};      ///< observed exchangeable K, fraction
  std::array<int, TYPES::MaxObservedLayers> nObs{};  ///< number of observations of each layer ([l-1] is layer l)
  double lastDriverTime = 0.0;  ///< model time of the previous deposition-driver lookup, yr
  SoilFilePlaces soilPlaces;    ///< where the start year and the thicknesses stand in the site and soil file

  bool operator==(const SiteRecord&) const = default;
};
