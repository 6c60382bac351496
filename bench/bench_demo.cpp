// Benchmarks of the model on the demo site: a full program run (every
// scenario combination, output on), reported per simulated year, as the demo
// ships and with isotherm exponents 0.5 / 1.5 in its four layers (where the
// sulphate solver scans for its root in most layer-months); the
// calibration of the base saturation of its four layers, with the number of
// trials it makes; the chemistry step alone, per layer-month; and the writing
// of the per-layer result rows alone, in rows per second.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "FIO.h"
#include "LAYERPRINTOUT.h"
#include "MAIN.h"
#include "VELMSTEP.h"

namespace {

/// A copy of the demo site in a temporary folder of this process, the
/// working directory while the benchmark runs.
struct DemoCopy {
  std::filesystem::path old = std::filesystem::current_path();
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("quilder-bench-demo-" + std::to_string(::getpid()));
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

/// Values 15 and 16 of the four layer lines of the demo's soil file, the
/// exponents of SO4 and H+ in the sulphate isotherm, set to the given texts.
void setIsothermExponents(const std::string& SO4Exponent, const std::string& HExponent) {
  const std::filesystem::path soil = "data/sites/Skogaby/Skogaby.soil";
  std::vector<std::string> lines;
  {
    std::ifstream in(soil);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  for (const std::size_t k : {8u, 11u, 14u, 17u}) {
    std::istringstream values(lines.at(k));
    std::string line, value;
    for (int v = 0; values >> value; ++v) line += (v ? " " : "") + (v == 14 ? SO4Exponent : v == 15 ? HExponent : value);
    lines[k] = line;
  }
  std::ofstream out(soil);
  for (const std::string& line : lines) out << line << '\n';
}

/// Full program runs of the demo copy in the working directory.
void runDemo(benchmark::State& state) {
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

void FullDemoRun(benchmark::State& state) {
  DemoCopy demo;
  runDemo(state);
}
BENCHMARK(FullDemoRun)->Unit(benchmark::kMillisecond);

void FullDemoRunIsothermExponents05And15(benchmark::State& state) {
  DemoCopy demo;
  setIsothermExponents("0.5", "1.5");
  runDemo(state);
}
BENCHMARK(FullDemoRunIsothermExponents05And15)->Unit(benchmark::kMillisecond);

/// A run's console on strings, and the main state of the demo site set up
/// for its first scenario combination.
struct FirstCombination {
  std::istringstream keyboard;
  std::ostringstream screen;
  FIO::Runtime rt{keyboard, screen};
  std::unique_ptr<MainState> m = std::make_unique<MainState>();
  FirstCombination() {
    ROUTINES::INITIALISE(rt, m->routines, m->site.general);
    m->SiteIndex = 1;
    m->SiteFolder = std::string("data\\sites\\").append(m->site.general.siteName[0]);
    const ScenarioLists& l = m->routines.scenarioLists;
    setUpCombination(rt, *m, l.climateScenarios[0], l.depositionScenarios[0], l.managementScenarios[0], true);
  }
  /// One chemistry step of the month's record.
  void chemistryStep(const ClimateRecord& rec, double dt) {
    VELMSTEP(rt, m->waterChemistry, m->weathering, m->hydro, m->veg, m->RunGeneral, rec, m->RunLayers, dt,
             m->ChemistryOk, m->RunStream, m->inputConcentrations, m->litterDecay.docToRecalRate);
  }
};

/// The calibration of the demo site's four layers against its targets file,
/// from the set-up of its first scenario combination (not timed) to the
/// calibrated base saturation file. The counter is the number of trials
/// (silent runs to the observation year) that one calibration makes.
void DemoCalibration(benchmark::State& state) {
  DemoCopy demo;
  std::size_t trials = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Each calibration starts from the site's own files, not from the
    // calibrated values that the one before it stored.
    std::filesystem::remove("data/sites/Skogaby/Skogaby.bs");
    FirstCombination c;
    const std::size_t from = c.screen.str().size();
    state.ResumeTiming();
    calibrateBaseSaturation(c.rt, *c.m);
    state.PauseTiming();
    const std::string text = c.screen.str().substr(from);
    trials = 0;
    for (std::size_t at = text.find("calling stepthroughquilder"); at != std::string::npos;
         at = text.find("calling stepthroughquilder", at + 1))
      ++trials;
    state.ResumeTiming();
  }
  state.counters["trials"] = double(trials);
}
BENCHMARK(DemoCalibration)->Unit(benchmark::kMillisecond);

/// The chemistry step alone on the demo site's layers as its first scenario
/// combination sets them up, reported per layer-month.
void ChemistryStep(benchmark::State& state) {
  DemoCopy demo;
  FirstCombination c;
  const double dt = 31.0 / 365.0;
  std::size_t month = 0;
  for (auto _ : state) {
    c.chemistryStep(c.m->climate.ClimData[month++ % c.m->climate.ClimData.size()], dt);
    benchmark::DoNotOptimize(c.m->RunLayers.data());
  }
  const double layerMonths = double(state.iterations()) * double(c.m->RunGeneral.nLayers);
  state.counters["time_per_layer_month"] =
      benchmark::Counter(layerMonths, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ChemistryStep);

/// The per-layer result rows alone: formatting, compaction and the line to
/// the file, for the layer states of the demo site's first year (the
/// chemistry step run month by month on its first scenario combination).
/// The rows go to the null device, so that the figure is the writer's and
/// not the disk's.
void LayerRowWriting(benchmark::State& state) {
  DemoCopy demo;
  FirstCombination c;
  std::vector<SoilLayer> layerStates;
  for (std::size_t month = 0; month < 12; ++month) {
    c.chemistryStep(c.m->climate.ClimData[month], 31.0 / 365.0);
    layerStates.insert(layerStates.end(), c.m->RunLayers.begin(), c.m->RunLayers.end());
  }
  LAYERPRINTOUT::State out;
  LAYERPRINTOUT::CHOOSEOUTPUT(c.rt, out);
  constexpr int Unit = 40;
  FIO::openUnit(c.rt, Unit, "/dev/null", "unknown", "write", "asis");
  std::size_t k = 0;
  for (auto _ : state) {
    const double RunTime = 1900.0 + double(k % 2400) / 12.0;
    LAYERPRINTOUT::writeLayerRow(c.rt, out, Unit, RunTime, layerStates[k % layerStates.size()]);
    ++k;
  }
  FIO::close(c.rt, Unit);
  state.counters["rows_per_second"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(LayerRowWriting);

}  // namespace

BENCHMARK_MAIN();
