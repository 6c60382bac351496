// Benchmarks of the model on the demo site: a full program run (every
// scenario combination, output on), reported per simulated year.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "FIO.h"
#include "MAIN.h"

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

}  // namespace

BENCHMARK_MAIN();
