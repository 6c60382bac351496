// Benchmarks of the model on the demo site: a full program run (every
// scenario combination, output on), reported per simulated year.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "FIO.h"
#include "MAIN.h"
#include "VELMSTEP.h"

namespace {

/// A copy of the demo site in a temporary folder, the working directory
/// while the benchmark runs.
struct DemoCopy {
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "quilder-bench-demo";
  DemoCopy() {
    std::filesystem::remove_all(dir);
    std::filesystem::copy(QUILDER_SOURCE_DIR "/examples/demo", dir, std::filesystem::copy_options::recursive);
    std::filesystem::current_path(dir);
  }
  ~DemoCopy() {
    std::filesystem::current_path(old);
    std::filesystem::remove_all(dir);
  }
};

/// Years simulated by one program run: every combination from its start year to 2100.
double simulatedYears(const MainState& m) {
  const ScenarioLists& l = m.routines.scenarioLists;
  const double combinations =
      double(l.climateScenarios.size() * l.depositionScenarios.size() * l.managementScenarios.size());
  return combinations * m.site.general.nSites * (m.site.general.endYear - m.site.general.startYear + 1);
}

void FullDemoRun(benchmark::State& state) {
  DemoCopy demo;
  double years = 0;
  for (auto _ : state) {
    std::istringstream keyboard;
    std::ostringstream screen;
    FIO::Runtime rt(keyboard, screen);
    auto m = std::make_unique<MainState>();
    MAIN(rt, *m);
    years = simulatedYears(*m);
    benchmark::DoNotOptimize(m->RunLayers.data());
  }
  state.counters["simulated_years"] = years;
  state.counters["time_per_simulated_year"] =
      benchmark::Counter(years * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FullDemoRun)->Unit(benchmark::kMillisecond);

/// The chemistry step alone on the demo site's layers as its first scenario
/// combination sets them up, reported per layer-month.
void ChemistryStep(benchmark::State& state) {
  DemoCopy demo;
  std::istringstream keyboard;
  std::ostringstream screen;
  FIO::Runtime rt(keyboard, screen);
  auto m = std::make_unique<MainState>();
  ROUTINES::INITIALISE(rt, m->routines, m->site.general);
  m->SiteIndex = 1;
  m->SiteFolder = std::string("data\\sites\\").append(m->site.general.siteName[0]);
  const ScenarioLists& l = m->routines.scenarioLists;
  setUpCombination(rt, *m, l.climateScenarios[0], l.depositionScenarios[0], l.managementScenarios[0], true);
  const double dt = 31.0 / 365.0;
  std::size_t month = 0;
  for (auto _ : state) {
    const ClimateRecord& rec = m->climate.ClimData[month++ % m->climate.ClimData.size()];
    VELMSTEP(rt, m->waterChemistry, m->weathering, m->hydro, m->veg, m->RunGeneral, rec, m->RunLayers, dt, m->ChemistryOk,
             m->RunStream, m->inputConcentrations, m->litterDecay.docToRecalRate);
    benchmark::DoNotOptimize(m->RunLayers.data());
  }
  const double layerMonths = double(state.iterations()) * double(m->RunGeneral.nLayers);
  state.counters["time_per_layer_month"] =
      benchmark::Counter(layerMonths, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ChemistryStep);

}  // namespace

BENCHMARK_MAIN();
