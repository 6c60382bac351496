// The vegetation parameters, `VegParams`: the physiology of the site run's
// vegetation type, which the vegetation parameter file gives and the tree
// processes, the uptake, the hydrology, the decomposition and the soil
// chemistry read.
#pragma once

#include <array>
#include <vector>

#include "BIOMASS.h"
#include "NUTRIENTS.h"

/// The vegetation parameters of the site run's vegetation type, set anew at
/// every scenario combination and changed by no process. Nutrient vectors
/// N, Mg, Ca, K.
struct VegParams {
  // Photosynthesis.
  double MaxPhotoIntercept = 0.0;  ///< maximum photosynthesis at 0 % foliar N, nmol CO2 per g foliage per s
  double MaxPhotoSlope = 0.0;      ///< increase of maximum photosynthesis per % foliar N, nmol CO2 per g per s per %
  double LightHalfSat = 0.0;       ///< light at which a canopy layer's light efficiency is one half, unit of the climate record's par
  double FolRespFrac = 0.0;        ///< foliar dark respiration as a share of maximum photosynthesis
  double FolRespQ10 = 0.0;         ///< Q10 of foliar respiration, factor per 10 deg C, referred to PhotoTOpt
  double PhotoTMin = 0.0;          ///< lower temperature limit of photosynthesis, deg C
  double PhotoTOpt = 0.0;          ///< optimum temperature of photosynthesis and reference of foliar respiration, deg C
  double DailyPhotoFrac = 0.0;     ///< daily mean photosynthesis as a share of the maximum

  // Canopy and phenology.
  double FolRetentionYrs = 0.0;    ///< foliage retention time, years: (1 - 1/FolRetentionYrs) of the foliage is kept through the year
  double LeafMassAreaTop = 0.0;    ///< leaf mass per leaf area at the top of the canopy, g dry mass per m2 leaf
  double LeafMassAreaSlope = 0.0;  ///< decrease of leaf mass per area with the foliage above, g per m2 leaf per g/m2
  double FolStartGDD = 0.0;        ///< degree-day sum at which foliage flushing starts, deg C x days
  double FolEndGDD = 0.0;          ///< degree-day sum at which foliage flushing is complete, deg C x days
  double WoodStartGDD = 0.0;       ///< degree-day sum at which wood growth starts, deg C x days
  double WoodEndGDD = 0.0;         ///< degree-day sum at which wood growth ends, deg C x days
  double SpareVegPar = 0.0;        ///< eighth value of its line; no process uses it
  double LightExtinction = 0.0;     ///< canopy light extinction coefficient, per unit leaf area index
  double FolMassIncreaseFrac = 0.0; ///< increase of the foliage mass target over the year's mean positive-balance foliage, share

  // Carbon allocation and respiration.
  double CarbonFrac = 0.0;         ///< carbon share of dry mass, g C per g
  double RootAllocBase = 0.0;      ///< root carbon allocation independent of foliage growth, g C/m2 per year
  double RootAllocPerFolC = 0.0;   ///< root carbon allocated per carbon built into foliage, g C per g C
  double GrowthRespFrac = 0.0;     ///< growth respiration as a share of the carbon built into tissue
  double WoodMaintRespFrac = 0.0;  ///< wood maintenance respiration as a share of the step's gross photosynthesis
  double RootMaintRespFrac = 0.0;  ///< root maintenance respiration per unit of root production, share
  double CReserveFrac = 0.0;       ///< share of the carbon reserve held back at the yearly allocation to buds and wood
  double MinWoodBudRatio = 0.0;    ///< lowest ratio of wood carbon to bud carbon at the yearly allocation

  // Water and uptake.
  double VpdEffectCoef = 0.0;  ///< coefficient c of the vapour-pressure-deficit factor 1 - c x VPD^e
  double VpdEffectExp = 0.0;   ///< exponent e of that factor
  double WaterUseEff = 0.0;    ///< water-use-efficiency constant of the potential transpiration
  double InterceptFrac = 0.0;  ///< share of the daily precipitation intercepted by the canopy
  double kBcAl = 0.0;          ///< half-saturation of the Bc to total Al ratio r in uptake, factor r/(r + kBcAl)

  // Nutrients of tissue.
  std::array<double, ANNUALSUMS::nNuts> FolNutFrac{};       ///< nutrient content of new foliage at nutrient ratio 1, g per g dry mass
  std::array<double, ANNUALSUMS::nNuts> WoodNutFrac{};      ///< nutrient content of new wood at nutrient ratio 1, g per g dry mass
  std::array<double, ANNUALSUMS::nNuts> NutRatioRange{};    ///< range of the nutrient-status ratios (1 to 1 + range)
  std::array<double, ANNUALSUMS::nNuts> FolRetransFrac{};   ///< share of the nutrients of shed foliage moved back into the stores
  std::array<double, ANNUALSUMS::nNuts> RootRetransFrac{};  ///< share of the nutrients of dying roots moved back into the stores

  // Turnover and decay.
  double WoodTurnoverRate = 0.0;   ///< wood turnover into wood litter, per year
  double RootTurnoverConst = 0.0;  ///< constant term of the root turnover rate, per year
  double RootTurnoverLin = 0.0;    ///< coefficient of the previous year's net N mineralisation in that rate, per year per g/m2
  double RootTurnoverQuad = 0.0;   ///< coefficient of its square, per year per (g/m2)^2
  double DeadWoodDecayRate = 0.0;  ///< decay rate of dead wood, per year
  double DeadWoodRespFrac = 0.0;   ///< share of the decayed dead-wood mass that is respired; the rest goes to decomposition
  double NRetainIntercept = 0.0;   ///< intercept of the top layer's retention of released organic N, %
  double NRetainSlope = 0.0;       ///< slope of that retention on the organic N:C percentage, % per %

  // Derived and per-layer values.
  double PhotoTMax = 0.0;  ///< upper temperature limit of photosynthesis, (PhotoTOpt - PhotoTMin) + PhotoTOpt, deg C
  std::vector<double> RootDistribution;  ///< share of new root growth going to each layer, not normalised (nLayers; filled by the hydrology set-up)
  std::vector<BiomassPool> MinFracRoot;  ///< root nutrient contents of each layer in `nuts`, g per g dry mass; `dw` unused (nLayers)

  bool operator==(const VegParams&) const = default;
};
