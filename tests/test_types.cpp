// Tests of the record types and their run copies: the defaults a new record
// holds, and which fields each ASSIGN carries into the run copy and which
// start the run at the default.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "SITERECORD.h"
#include "TYPES.h"

namespace {

// ---------------------------------------------------------------------------
// Field helpers. `mark` moves a field away from its default; different seeds
// give different values, so a field copied from the wrong place shows up.
// `isZero` tells whether a field holds zero, false or nothing.

void mark(int& x, int seed) { x += seed; }
// Flipping ignores the seed, so any bool field marks to the opposite of its default whatever seed
// it gets.
void mark(bool& x, int) { x = !x; }
// Adding 0.5 on top of the seed keeps the value off its start even at seed 0; a zero field marked
// with seed 3 becomes 3.5.
void mark(double& x, int seed) { x += 0.5 + seed; }
template <std::size_t N>
void mark(std::array<double, N>& x, int seed) {
  // Each element gets its own offset, so elements differ from one another and a shuffled copy
  // fails: seed 2 on three zeros gives 2.25, 2.5, 2.75.
  for (std::size_t i = 0; i < N; ++i) x[i] += seed + 0.25 * static_cast<double>(i + 1);
}
void mark(std::vector<std::string>& x, int seed) {
  // The vector is replaced rather than appended to, so the result does not depend on what it held;
  // seed 4 gives {"name4", "other4"}.
  x = {"name" + std::to_string(seed), "other" + std::to_string(seed)};
}
// Seed 5 gives {5, 6}.
void mark(std::vector<int>& x, int seed) { x = {seed, seed + 1}; }
// Seed 2 gives {2.1, 2.2, 2.3}.
void mark(std::vector<double>& x, int seed) { x = {seed + 0.1, seed + 0.2, seed + 0.3}; }

bool isZero(int x) { return x == 0; }
bool isZero(bool x) { return !x; }
bool isZero(double x) { return x == 0.0; }
template <std::size_t N>
bool isZero(const std::array<double, N>& x) {
  // The array counts as zero only when every element is 0.0.
  for (double v : x)
    if (v != 0.0) return false;
  return true;
}
template <typename T>
bool isZero(const std::vector<T>& x) { return x.empty(); }

// Each table entry states whether ASSIGN carries the field into the run copy (COPIED) or leaves
// the run copy at the default-constructed value (DEFAULTED).
enum Copy { COPIED, DEFAULTED };  // what the ASSIGN does with the field

template <typename Record>
struct Field {
  // Used in SCOPED_TRACE messages and matched against the name sets in the tests.
  const char* name;
  Copy copy;
  void (*mark)(Record&, int);
  // Applies the isZero overload for the field's type to that one field.
  bool (*isZero)(const Record&);
  // Compares only this field with the field's own operator==, so a failure names the single field
  // that went wrong.
  bool (*same)(const Record&, const Record&);
};

// One table entry per field, in declaration order.
#define FIELD(Record, f, copy)                                   \
  Field<Record> {                                                \
    #f, copy, [](Record& r, int seed) { mark(r.f, seed); },      \
        [](const Record& r) { return isZero(r.f); },             \
        [](const Record& a, const Record& b) { return a.f == b.f; } \
  }

// A record with the fields marked by seeds seedBase+1, seedBase+2, ... in table
// order; with copiedOnly the fields that the ASSIGN does not copy keep the
// default, which is what the run copy of the fully marked record must hold.
template <typename Record>
Record markedRecord(const std::vector<Field<Record>>& fields, int seedBase, bool copiedOnly) {
  // Default-constructed, so every field that is not marked below keeps the record's default.
  Record r;
  int seed = seedBase;
  for (const auto& f : fields) {
    // The seed advances before the copiedOnly check, so the k-th field always gets seedBase+k;
    // this keeps the copied fields of the copiedOnly record equal to the same fields of the fully
    // marked record.
    ++seed;
    if (!copiedOnly || f.copy == COPIED) f.mark(r, seed);
  }
  return r;
}

// ---------------------------------------------------------------------------
// GeneralData

#define G(f, copy) FIELD(GeneralData, f, copy)
// The order of entries fixes the seed each field gets in markedRecord.
const std::vector<Field<GeneralData>> generalFields = {
    G(nSites, COPIED),
    G(nLayers, COPIED),
    G(nMinerals, COPIED),
    G(calLayer, COPIED),
    G(mineralNames, COPIED),
    G(siteName, COPIED),
    G(vegFile, COPIED),
    G(vegName, COPIED),
    G(groundVegFile, DEFAULTED),
    G(regionClass, COPIED),
    G(accountForNProcesses, COPIED),
    G(driverInputs, COPIED),
    G(siteSwitch3, COPIED),
    G(skipHarvestTable, DEFAULTED),
    G(siteSwitch4, COPIED),
    G(lumpBaseCations, COPIED),
    G(coupledUptake, COPIED),
    G(limitingImmobilisation, COPIED),
    G(separateNH4, COPIED),
    G(precipWeightedDeposition, DEFAULTED),
    G(calibrate, COPIED),
    G(readInit, DEFAULTED),
    G(immobilisationConstant, COPIED),
    G(denitrificationConstant, COPIED),
    G(nitrificationConstant, COPIED),
    G(nh4RootParameter, COPIED),
    G(bcUptakeLimitation, COPIED),
    G(so4In, COPIED),
    G(clIn, COPIED),
    G(no3In, COPIED),
    G(bc0, COPIED),
    G(naIn, COPIED),
    G(ancIn, COPIED),
    G(docIn, COPIED),
    G(nh4In, COPIED),
    G(caIn, COPIED),
    G(mgIn, COPIED),
    G(kIn, COPIED),
    G(cumulativeNO3Input, DEFAULTED),
    G(cumulativeNH4Input, DEFAULTED),
    G(startYear, COPIED),
    G(endYear, COPIED),
    G(internalTimeUnit, COPIED),
    G(location, COPIED),
    G(siteSwitch7, DEFAULTED),
    G(siteSwitch9, DEFAULTED),
    G(siteParam8, DEFAULTED),
    G(siteParam7, DEFAULTED),
    G(siteParam4, DEFAULTED),
    G(siteParam9, DEFAULTED),
    G(oldFormat0607, DEFAULTED),
    G(oldParamA, DEFAULTED),
    G(oldParamB, DEFAULTED),
};
#undef G

TEST(TypesGeneralData, DefaultsAreZeroFalseOrNotMadeExceptSix) {
  // For these six fields the default is not zero or false, so isZero must be false; every other
  // field in the table must start at zero, false or empty.
  const std::set<std::string> nonZero = {"siteSwitch4",      "lumpBaseCations",
                                         "calibrate",        "readInit",
                                         "nh4RootParameter", "bcUptakeLimitation"};
  const GeneralData g;
  for (const auto& f : generalFields) {
    SCOPED_TRACE(f.name);
    // Compares the isZero result with "not in the set", catching both a field that should be
    // non-zero and one that should be zero.
    EXPECT_EQ(f.isZero(g), nonZero.count(f.name) == 0);
  }
  EXPECT_TRUE(g.siteSwitch4);
  EXPECT_TRUE(g.lumpBaseCations);
  EXPECT_TRUE(g.calibrate);
  EXPECT_TRUE(g.readInit);
  EXPECT_EQ(g.nh4RootParameter, 0.9990000128746033);  // 0.999 as a single-precision value
  EXPECT_EQ(g.bcUptakeLimitation, 1.0);
}

// Source and stale target both hold a non-default value in every field: the
// copy must hold the source's value in the copied fields (each from its own
// field) and the default in all others, whatever the target held before.
TEST(TypesAssignGeneral, CopiesTheListedFieldsAndDefaultsTheOthers) {
  // Source fields get seeds 1, 2, 3, ...; the stale target below gets 501, 502, ..., so a field
  // left untouched by ASSIGN keeps a value different from the source.
  const GeneralData source = markedRecord(generalFields, 0, false);
  // Same seeds as the source in the copied fields and the default in the others.
  const GeneralData expected = markedRecord(generalFields, 0, true);
  GeneralData target = markedRecord(generalFields, 500, false);

  TYPES::ASSIGN_GENERAL(target, source);

  for (const auto& f : generalFields) {
    SCOPED_TRACE(f.name);
    // Guards the set-up: a mark that left a field at its default could not show whether that field
    // was copied or defaulted.
    EXPECT_FALSE(f.same(source, GeneralData{})) << "test set-up: source field not marked";
    EXPECT_TRUE(f.same(target, expected)) << (f.copy == COPIED ? "not copied" : "not defaulted");
  }
  // The whole-record comparison also covers any field the table does not list.
  EXPECT_TRUE(target == expected);
}

// A default source into a target that holds something everywhere: nothing of
// the earlier run copy survives (run sums, readInit, file names, ...).
TEST(TypesAssignGeneral, LeavesNothingOfTheEarlierRunCopy) {
  // Every field of the target is marked away from its default before the copy.
  GeneralData target = markedRecord(generalFields, 500, false);
  TYPES::ASSIGN_GENERAL(target, GeneralData{});
  for (const auto& f : generalFields) {
    SCOPED_TRACE(f.name);
    // A default source must give a fully default run copy, copied and defaulted fields alike.
    EXPECT_TRUE(f.same(target, GeneralData{}));
  }
}

// A calibration trial moves the run copy's years and sums its inputs; the
// next copy brings back the site file's years and starts the sums at zero.
TEST(TypesAssignGeneral, NextCopyUndoesTheChangesOfACalibrationTrial) {
  GeneralData initial;
  initial.startYear = 1800.0;
  initial.endYear = 2100.0;
  initial.nSites = 0;
  GeneralData run;
  // The first copy builds the run copy that the trial then changes.
  TYPES::ASSIGN_GENERAL(run, initial);
  // These four changes stand for what a trial leaves behind: moved years, a run sum and a cleared
  // readInit.
  run.startYear = 1990.0;
  run.endYear = 1998.0;
  run.cumulativeNO3Input = 12.5;
  run.readInit = false;

  // The second copy from the same initial record must undo every one of them.
  TYPES::ASSIGN_GENERAL(run, initial);

  EXPECT_EQ(run.startYear, 1800.0);
  EXPECT_EQ(run.endYear, 2100.0);
  EXPECT_EQ(run.cumulativeNO3Input, 0.0);
  EXPECT_TRUE(run.readInit);
  // siteName is copied, and the initial record never set it, so it stays empty.
  EXPECT_TRUE(run.siteName.empty());
  // The copy reads the source without changing it.
  EXPECT_EQ(initial.endYear, 2100.0);
}

// ---------------------------------------------------------------------------
// SoilLayer

#define L(f, copy) FIELD(SoilLayer, f, copy)
// Soil fields in declaration order; the DEFAULTED entries are the yearly sums, the means and the
// values read from the init file.
const std::vector<Field<SoilLayer>> layerFields = {
    L(somc, COPIED),
    L(somn, COPIED),
    L(somBc, COPIED),
    L(somk, COPIED),
    L(sommg, COPIED),
    L(somca, COPIED),
    L(thickness, COPIED),
    L(midDepth, COPIED),
    L(bulkDensity, COPIED),
    L(mineralSurfaceArea, COPIED),
    L(cec, COPIED),
    L(NMC, COPIED),
    L(NMN, COPIED),
    L(NMBc, COPIED),
    L(NMK, COPIED),
    L(NMS, COPIED),
    L(NMMg, COPIED),
    L(NMCa, COPIED),
    L(tempLagDays, COPIED),
    L(soilTemp, COPIED),
    L(layerLineFractionC, DEFAULTED),
    L(layerLineFractionD, DEFAULTED),
    L(doc, COPIED),
    L(pCO2, COPIED),
    L(alSolubility, COPIED),
    L(bcSelectivity, COPIED),
    L(moisture, COPIED),
    L(moistureChange, COPIED),
    L(meanMoistureYr, DEFAULTED),
    L(relWater, COPIED),
    L(fieldCapWater, COPIED),
    L(maxWater, COPIED),
    L(wiltWater, COPIED),
    L(layerInflow, COPIED),
    L(layerOutflow, COPIED),
    L(outflowYr, DEFAULTED),
    L(evapotranspirationFlow, COPIED),
    L(initFileValue1, DEFAULTED),
    L(uptakeLimitWater, COPIED),
    L(rootFraction, COPIED),
    L(Mg, COPIED),
    L(Ca, COPIED),
    L(K, COPIED),
    L(NH4, COPIED),
    L(pH, DEFAULTED),
    L(so4IsothermHExponent, COPIED),
    L(so4IsothermSO4Exponent, COPIED),
    L(coadsorptionCharge, COPIED),
    L(initFileValue2, DEFAULTED),
    L(initFileValue3, DEFAULTED),
    L(initFileValue4, DEFAULTED),
    L(initFileValue5, DEFAULTED),
    L(docRate, COPIED),
    L(docProduction, COPIED),
    L(recalInput, COPIED),
    L(SO4, COPIED),
    L(Cl, COPIED),
    L(NO3, COPIED),
    L(Bc, COPIED),
    L(Na, COPIED),
    L(ANC, COPIED),
    L(EBc, COPIED),
    L(ECa, COPIED),
    L(EMg, COPIED),
    L(EK, COPIED),
    L(EH, COPIED),
    L(EAl, COPIED),
    L(kH_Al, COPIED),
    L(kH_Ca, COPIED),
    L(kH_Mg, COPIED),
    L(kH_K, COPIED),
    L(coadsorbedBc, COPIED),
    L(adsorbedSO4, COPIED),
    L(coadsorbedCa, COPIED),
    L(coadsorbedMg, COPIED),
    L(coadsorbedK, COPIED),
    L(so4AdsorptionCoefficient, COPIED),
    L(H, COPIED),
    L(initFileValue6, COPIED),
    L(al, COPIED),
    L(altot, COPIED),
    L(initFileValue7, COPIED),
    L(initFileValue8, COPIED),
    L(organicAnion, COPIED),
    L(initFileValue9, COPIED),
    L(mineralContent, COPIED),
    L(PotNUpt, COPIED),
    L(PotBcUpt, COPIED),
    L(PotCaUpt, COPIED),
    L(PotMgUpt, COPIED),
    L(PotKUpt, COPIED),
    L(moistureStart, COPIED),
    L(weathBcNa, COPIED),
    L(weathBc, COPIED),
    L(immno3, COPIED),
    L(rdenit, COPIED),
    L(Uno3, COPIED),
    L(UBc, COPIED),
    L(Unh4, COPIED),
    L(UCa, COPIED),
    L(UMg, COPIED),
    L(UK, COPIED),
    L(weathElement, COPIED),
    L(immnh4, COPIED),
    L(rnit, COPIED),
    L(layerLineFractionA, DEFAULTED),
    L(layerLineFractionB, DEFAULTED),
    L(meanNO3Yr, DEFAULTED),
    L(meanBcYr, DEFAULTED),
    L(meanCaYr, DEFAULTED),
    L(moistureSumYr, DEFAULTED),
    L(outflowNO3Yr, DEFAULTED),
    L(outflowSumYr, DEFAULTED),
};
#undef L

TEST(TypesSoilLayer, NewLayerIsZeroWithoutMinerals) {
  // Pins the table at 113 entries, so an entry dropped or added by mistake shows here.
  EXPECT_EQ(layerFields.size(), 113u);
  const SoilLayer layer;
  for (const auto& f : layerFields) {
    SCOPED_TRACE(f.name);
    EXPECT_TRUE(f.isZero(layer));
  }
}

// Layers differ from one another (seeds per layer) and in their number of
// minerals (none, two, five); the target held more layers before.
TEST(TypesAssignSoil, CopiesLayerByLayerAndZeroesTheEighteen) {
  // Layer 1 has no minerals, layer 2 has two and layer 3 has five, so the copy must handle mineral
  // vectors of differing lengths.
  const std::vector<std::vector<double>> minerals = {{}, {0.1, 0.2}, {0.01, 0.02, 0.03, 0.04, 0.05}};
  std::vector<SoilLayer> source, expected;
  for (std::size_t l = 0; l < minerals.size(); ++l) {
    // Seed bases 1000, 2000 and 3000 keep each layer's values apart, so a field taken from the
    // wrong layer fails.
    const int seedBase = 1000 * static_cast<int>(l + 1);
    source.push_back(markedRecord(layerFields, seedBase, false));
    expected.push_back(markedRecord(layerFields, seedBase, true));
    // Set after marking on both source and expected, so the two agree on the mineral vectors.
    source.back().mineralContent = minerals[l];
    expected.back().mineralContent = minerals[l];
  }
  // Five stale layers, all marked from base 9000, against three source layers: ASSIGN_SOIL must
  // shrink the target to the source's length.
  std::vector<SoilLayer> target(5, markedRecord(layerFields, 9000, false));

  TYPES::ASSIGN_SOIL(target, source);

  // ASSERT stops the test before the loop indexes past the end of a target that is too short.
  ASSERT_EQ(target.size(), source.size());
  for (std::size_t l = 0; l < target.size(); ++l) {
    SCOPED_TRACE("layer " + std::to_string(l + 1));
    for (const auto& f : layerFields) {
      SCOPED_TRACE(f.name);
      if (std::string(f.name) != "mineralContent") {  // layer 1 has no minerals on purpose
        EXPECT_FALSE(f.same(source[l], SoilLayer{})) << "test set-up: source field not marked";
      }
      EXPECT_TRUE(f.same(target[l], expected[l])) << (f.copy == COPIED ? "not copied" : "not zeroed");
    }
    // The whole-layer comparison also covers any field the table does not list.
    EXPECT_TRUE(target[l] == expected[l]);
  }
}

TEST(TypesAssignSoil, SourceWithoutLayersEmptiesTheTarget) {
  std::vector<SoilLayer> target(3, markedRecord(layerFields, 0, false));
  // An empty source leaves no layer of the earlier target behind.
  TYPES::ASSIGN_SOIL(target, {});
  EXPECT_TRUE(target.empty());
}

// The monthly loop's yearly sums of a finished run never reach the next run,
// while the exchanger starts again from the initial layer.
TEST(TypesAssignSoil, NextCopyRestartsTheYearlySumsAndRestoresTheInitialState) {
  std::vector<SoilLayer> initial(2);
  initial[0].EBc = 0.35;
  initial[1].EBc = 0.2;
  std::vector<SoilLayer> run;
  // The first copy gives the run two layers holding the initial exchanger values.
  TYPES::ASSIGN_SOIL(run, initial);
  // Stands for a finished run: the exchanger moved and the yearly sums filled.
  for (SoilLayer& layer : run) {
    layer.EBc = 0.9;
    layer.outflowYr = 0.4;
    layer.meanNO3Yr = 1e-5;
    layer.moistureSumYr = 2.5;
  }

  // Copying again from the same initial layers must bring back EBc per layer and zero the sums.
  TYPES::ASSIGN_SOIL(run, initial);

  ASSERT_EQ(run.size(), 2u);
  EXPECT_EQ(run[0].EBc, 0.35);
  EXPECT_EQ(run[1].EBc, 0.2);
  for (const SoilLayer& layer : run) {
    EXPECT_EQ(layer.outflowYr, 0.0);
    EXPECT_EQ(layer.meanNO3Yr, 0.0);
    EXPECT_EQ(layer.moistureSumYr, 0.0);
  }
}

// ---------------------------------------------------------------------------
// Biomass, stream water, input water

static_assert(sizeof(BiomassPool) == 5 * sizeof(double), "dry mass and four nutrients");
// Each size equals the stated number of doubles, so each record holds only double fields and no
// padding.
static_assert(sizeof(StreamWater) == 12 * sizeof(double), "the stream record is 12 doubles");
static_assert(sizeof(InputConcentrations) == 9 * sizeof(double), "eight ions and the water");

// pool(1.0) gives dry mass 1.0 and nutrients 1.1, 1.2, 1.3, 1.4.
BiomassPool pool(double base) { return {base, {base + 0.1, base + 0.2, base + 0.3, base + 0.4}}; }

BiomassData stand(std::size_t nRoots, double base) {
  // Foliage takes the base and wood base+10; root pool l gets base+20+l, so stand(3, 1.0) has wood
  // 11.0 and roots 21.0, 22.0, 23.0.
  BiomassData b{pool(base), pool(base + 10.0), {}};
  for (std::size_t l = 0; l < nRoots; ++l) b.root.push_back(pool(base + 20.0 + static_cast<double>(l)));
  return b;
}

TEST(TypesBiomass, NewRecordsAreZero) {
  const BiomassData b;
  EXPECT_TRUE(b.root.empty());
  EXPECT_EQ(b.foliage, (BiomassPool{0.0, {0.0, 0.0, 0.0, 0.0}}));
  EXPECT_EQ(b.wood, (BiomassPool{0.0, {0.0, 0.0, 0.0, 0.0}}));

  const StreamWater s;
  // All twelve double members are checked by pointer-to-member, matching the size check above.
  for (double StreamWater::*m : {&StreamWater::so4, &StreamWater::cl, &StreamWater::no3,
                                 &StreamWater::bc, &StreamWater::na, &StreamWater::flow,
                                 &StreamWater::mg, &StreamWater::ca, &StreamWater::k,
                                 &StreamWater::doc, &StreamWater::pCO2, &StreamWater::alSolubility})
    EXPECT_EQ(s.*m, 0.0);

  const InputConcentrations in;
  for (double InputConcentrations::*m :
       {&InputConcentrations::so4, &InputConcentrations::cl, &InputConcentrations::no3,
        &InputConcentrations::nh4, &InputConcentrations::ca, &InputConcentrations::mg,
        &InputConcentrations::k, &InputConcentrations::na, &InputConcentrations::water})
    EXPECT_EQ(in.*m, 0.0);
}

TEST(TypesAssignBiomass, TargetEqualsSourceWhateverItsRootsWere) {
  struct Case {
    std::size_t sourceRoots, targetRoots;
  };
  // The cases cover empty and non-empty roots and a source with fewer, equal or more roots than
  // the target.
  for (const Case c : {Case{0, 0}, Case{0, 3}, Case{3, 0}, Case{3, 3}, Case{2, 5}, Case{5, 2}}) {
    SCOPED_TRACE("source roots " + std::to_string(c.sourceRoots) + ", target roots " +
                 std::to_string(c.targetRoots));
    const BiomassData source = stand(c.sourceRoots, 1.0);
    BiomassData target = stand(c.targetRoots, 100.0);
    // Kept so the test can tell whether ASSIGN_BIOMASS reused the target's root buffer.
    const BiomassPool* storage = target.root.data();

    TYPES::ASSIGN_BIOMASS(target, source);

    EXPECT_EQ(target, source);
    // Checked only for equal, non-zero sizes: an empty vector need not hold a buffer, and a resize
    // may reallocate.
    if (c.sourceRoots == c.targetRoots && c.sourceRoots > 0) {
      EXPECT_EQ(target.root.data(), storage) << "root array of the right size is reused";
    }
  }
}

TEST(TypesNullitter, ZeroesEveryPoolAndKeepsTheNumberOfRoots) {
  // Runs with no roots and with three roots.
  for (const std::size_t nRoots : {std::size_t{0}, std::size_t{3}}) {
    SCOPED_TRACE("roots " + std::to_string(nRoots));
    BiomassData litter = stand(nRoots, 7.0);
    // NULLITTER must zero foliage, wood and every root pool.
    TYPES::NULLITTER(litter);
    BiomassData zero;
    // The expected record keeps the same number of root pools, each default (zero).
    zero.root.resize(nRoots);
    EXPECT_EQ(litter, zero);
  }
}

// ---------------------------------------------------------------------------
// SiteRecord

TEST(TypesSiteRecord, NewRecordHoldsZeroAndTheSettingsDefaults) {
  // A site record built with no arguments.
  const SiteRecord site;
  EXPECT_TRUE(site.layers.empty());
  EXPECT_TRUE(site.depositionTable.empty());
  // The general part compares equal to a default GeneralData, so it carries the six non-zero
  // defaults checked earlier.
  EXPECT_EQ(site.general, GeneralData{});
  EXPECT_TRUE(site.general.calibrate);
  EXPECT_EQ(site.veg, BiomassData{});
  EXPECT_EQ(site.stream, StreamWater{});
  EXPECT_EQ(site.depositionRow, 0);
  EXPECT_EQ(site.lastDriverTime, 0.0);
  // Every cell of the five observation tables, all 20 by 8, must start at 0.0.
  for (const ObservationTable* table :
       {&site.obsYear, &site.obsEBc, &site.obsECa, &site.obsEMg, &site.obsEK})
    for (const auto& observation : *table)
      for (double v : observation) EXPECT_EQ(v, 0.0);
  // Each observation count starts at zero.
  for (int n : site.nObs) EXPECT_EQ(n, 0);
  EXPECT_EQ(site.obsYear.size(), 20u);    // observations
  EXPECT_EQ(site.obsYear[0].size(), 8u);  // layers
}

}  // namespace
