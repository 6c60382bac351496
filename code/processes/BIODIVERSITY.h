// Ground vegetation: the relative cover of the plant groups of the forest floor.
//
// INITGRNDVEG reads the site run's plant-group file, where each group is given
// by class numbers and tolerance letters, and turns them through the class
// tables into optima and response widths. Once a year, at the December record,
// GRNDVEGCOMP works out each group's root-zone nitrate, pH and relative water
// from the layers' yearly means, lets VEGRESP form the group's seven responses
// and their product (its strength), and turns the strengths into relative
// covers that add up to 1: covers below 0.001 are cut off and increases are
// slowed down by each group's cover delay. Nothing else in the model reads the
// covers; the ground vegetation does not feed back on the soil or the trees.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "FIO.h"
#include "GROUNDVEGETATION.h"
#include "GROWTHSTATE.h"
#include "SOILLAYER.h"

namespace BIODIVERSITY {

/// The built-in class tables of the plant-group file, indexed by class number
/// from 1 (entry [k-1] is class k); single-precision values.
namespace PlantClassTables {
inline constexpr std::array<float, 4> CoverDelayTable{1.5f, 3.5f, 7.5f, 10.0f};  ///< cover delay of classes 1-4, years
inline constexpr std::array<float, 4> RootDepthTable{0.0f, 0.15f, 0.45f, 1.0f};  ///< root depth of classes 1-4, m
inline constexpr std::array<float, 6> ShadeTable{0.0f, 0.1f, 0.3f, 0.6f, 0.7f, 0.8f};  ///< shade value of classes 1-6, none
inline constexpr std::array<float, 5> LightOptTable{0.03f, 0.065f, 0.2f, 0.7f, 0.95f};  ///< light optimum, share of the light above the canopy
inline constexpr std::array<float, 5> WaterOptTable{0.05f, 0.1f, 0.3f, 0.6f, 1.0f};   ///< water optimum, relative water
inline constexpr std::array<float, 5> WaterLowTable{0.0f, 0.07f, 0.15f, 0.4f, 0.8f};  ///< lower water limit of a class, relative water
inline constexpr std::array<float, 5> WaterHighTable{0.07f, 0.15f, 0.4f, 0.8f, 1.0f}; ///< upper water limit of a class, relative water
inline constexpr std::array<float, 5> NOptTable{0.1f, 0.4f, 0.8f, 1.5f, 2.0f};        ///< nitrogen optimum, mg N/l
inline constexpr std::array<float, 5> NLowTable{0.0f, 0.25f, 0.6f, 1.15f, 1.75f};     ///< lower nitrogen limit of a class, mg N/l
inline constexpr std::array<float, 5> NHighTable{0.25f, 0.6f, 1.15f, 1.75f, 10.0f};   ///< upper nitrogen limit of a class, mg N/l
inline constexpr std::array<float, 4> PhOptTable{3.0f, 4.75f, 6.0f, 7.5f};            ///< pH optimum, pH units
inline constexpr std::array<float, 4> PhLowTable{2.0f, 4.0f, 5.5f, 6.5f};             ///< lower pH limit of a class, pH units
inline constexpr std::array<float, 4> PhHighTable{4.0f, 5.5f, 6.5f, 9.0f};            ///< upper pH limit of a class, pH units
}  // namespace PlantClassTables

/// Number of responses of a group: nitrogen, pH, temperature, water, "Gif"
/// (always 1), light, shade.
constexpr std::size_t NRESP = 7;

/// Read the plant-group file `groundVegFile` into `plants` (remade, file
/// order), `nPlants` (the groups read, 0 for a count of 0 or below) and
/// `cover` (remade with one entry per group, 0 until the first December), and
/// place the latitude (degrees) in its region class (1 above 61, 2 above 57 up
/// to 61, 3 up to 57). A class outside its table ends the run with a message
/// naming the file and the line.
void INITGRNDVEG(FIO::Runtime& rt, const std::string& groundVegFile, std::vector<PlantGroup>& plants, int& nPlants,
                 std::vector<double>& cover, double latitude, int& regionClass);

/// The year's relative covers of the plant groups from the yearly layer means
/// of `layers` (nitrate, H+, moisture) and the year's light and mean air
/// temperature of `growth`; sets `st.MassIndex` and each group's seven
/// responses in `resp`. Increases are damped by the cover delay except on the
/// first call of a run (`VegFirstCall`, set false here). `regionClass` is not used.
void GRNDVEGCOMP(State& st, const GrowthState& growth, std::vector<std::array<double, NRESP>>& resp,
                 const std::vector<PlantGroup>& plants, std::vector<double>& cover, int nPlants, int regionClass,
                 int nLayers, const std::vector<SoilLayer>& layers, bool& VegFirstCall);

/// A group's strength for the root-zone nitrate `n` (mg N/l), `ph` and relative
/// water `water`: the product of its seven responses, which go to `responses`
/// in the order nitrogen, pH, temperature, water, "Gif" (1), light, shade.
/// `regionClass` is not used.
double VEGRESP(const GrowthState& growth, const PlantGroup& plant, double n, double ph, double water, int regionClass,
               std::array<double, NRESP>& responses);

}  // namespace BIODIVERSITY
