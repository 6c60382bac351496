/*
 * Runs one simulation of a scenario combination, month by month over the climate records.
 * RUNQUILDER resets the run values, picks the record range from the run and initial years, and
 * calls step for each record. Step handles the change of year and sets the step length from the
 * days between records. It then runs the processes in their fixed order and keeps weighted yearly
 * layer sums; after day 320 it closes them and updates the ground vegetation. With output, results
 * are written each month and the files closed at the end; without it, a dot marks progress.
 */
#include "RUNQUILDER.h"

#include <cmath>

#include "ALLMO.h"
#include "BIODIVERSITY.h"
#include "ENVCALC.h"
#include "EXCHANGE.h"
#include "HYDROLOGY.h"
#include "MYOPENFILE.h"
#include "NUTUPT.h"
#include "PHENO.h"
#include "PHOTO.h"
#include "STOP.h"
#include "TRANS.h"
#include "VELMSTEP.h"

namespace {

/// Integer nearest to x, halves away from zero.
int NINT(double x) { return static_cast<int>(std::lround(x)); }

// The name is recorded only when a trace vector is set.
void note(MainState& m, const char* routine) {
  if (m.trace) m.trace->push_back(routine);
}

/// Run start: the values every run resets. The harvest table needs no reset:
/// every run starts from a state whose table is the one the management
/// scenario file gave (the set-up's, or its copy that a calibration trial and
/// the run after a calibration start from).
void startRun(MainState& m) {
  m.growth.LastSurfaceTemp = 0.0;
  // LastYear at -999 sends the run's first step through the new-year branch, so step never reads
  // the record before the first one.
  m.run.LastYear = -999;
  m.VegFirstCall = true;
  m.run.RunTime = m.site.general.startYear;
  for (SoilLayer& l : m.RunLayers) l.meanMoistureYr = l.outflowYr = 0.0;
  m.layerPrintout.SoilPrintFirstCall = true;
  // The yearly allocation's skip flag starts set exactly when no initial-state file was read.
  m.allocation.SkipAllocYr = !m.RunGeneral.readInit;
  // One zeroed row of seven responses per plant group, so resp can be indexed by plant.
  m.resp.assign(m.plants.size(), std::array<double, 7>{});
}

// Gathers the decomposition's yearly mineralisation fields and the snow-day deposition sum for
// CNNEWYEAR.
ANNUALSUMS::NewYearResets newYearResets(MainState& m) {
  DECOMPOSE::State& d = m.decomposition;
  return {d.NetCMinYr, d.NetNMinYr, d.NetNMinLastYr, d.NetMgMinYr, d.NetCaMinYr, d.NetKMinYr,
          m.hydro.SnowDayNutDepYr};
}

/// The yearly steps at the first record of a year.
void newYear(FIO::Runtime& rt, MainState& m, const ClimateRecord& rec) {
  // The input sums and weighted layer sums restart at the first record of each year, to be divided
  // at its last record.
  m.RunGeneral.cumulativeNO3Input = 0.0;
  m.RunGeneral.cumulativeNH4Input = 0.0;
  for (SoilLayer& l : m.RunLayers)
    l.meanNO3Yr = l.meanBcYr = l.meanCaYr = l.moistureSumYr = l.outflowNO3Yr = l.outflowSumYr = 0.0;
  // Mean over the twelve records starting at the current one, the year now beginning.
  m.growth.MeanAnnualTemp = meanAnnualTemp(m.climate.ClimData, m.run.MonthIndex);
  note(m, "ALLYR::ALLOCATEYR");
  ALLYR::ALLOCATEYR(rt, m.allocation.SkipAllocYr, m.growth, m.veg, m.RunVeg.foliage, m.scenario.FolMassMinHarv, m.nutTable);
  HYDROLOGY::State& h = m.hydro;
  h.LeachNYr = h.LeachMgYr = h.LeachCaYr = h.LeachKYr = h.LeachBCYr = h.LeachDOCYr = 0.0;
  for (SoilLayer& l : m.RunLayers) l.meanMoistureYr = l.outflowYr = 0.0;
  note(m, "ANNUALSUMS::CNNEWYEAR");
  ANNUALSUMS::CNNEWYEAR(m.growth, newYearResets(m), m.RunGeneral.nLayers);
  // Days since the previous record across the year end: LastDay 351 and a first record on day 15
  // give 365 - 351 + 15 = 29.
  m.run.NDays = static_cast<int>(365.0 - m.run.LastDay + rec.dayOfYear);
}

bool hasRoots(const BiomassData& veg) {
  double sum = 0.0;
  for (const BiomassPool& r : veg.root) sum += r.dw;
  // Any nonzero root mass counts; with none, phenology's first call and photosynthesis are skipped
  // for the month.
  return sum != 0.0;
}

/// The processes of the month, in their fixed order.
void processes(FIO::Runtime& rt, MainState& m, const ClimateRecord& rec) {
  const int n = m.RunGeneral.nLayers;
  const int month = m.run.MonthIndex;
  const double dt = m.run.TimeStep;
  note(m, "ENVCALC::ATMENVIRON");
  ENVCALC::ATMENVIRON(m.growth, m.RunGeneral, m.RunLayers, m.climate, m.hydro.SnowPack, month, dt);
  if (hasRoots(m.RunVeg)) {
    note(m, "PHENO::PHENOLOGY");
    // PHENOLOGY runs twice a month, with its last argument true here and false after allocation.
    PHENO::PHENOLOGY(m.growth, m.veg, m.climate, m.RunVeg, m.litter, month, true);
    note(m, "PHOTO::PHOTOSYN");
    PHOTO::PHOTOSYN(m.growth, m.veg, m.climate, m.RunVeg, month, dt);
  }
  note(m, "HYDROLOGY::HYDRO");
  HYDROLOGY::HYDRO(rt, m.hydro, m.growth, m.veg, m.climate, n, m.RunLayers, month, dt, m.run.NDays,
                   m.inputConcentrations);
  note(m, "PHOTO::PHOTOSYN2");
  PHOTO::PHOTOSYN2(m.growth, m.RunVeg, dt);
  note(m, "ALLMO::ALLOCATEMO");
  ALLMO::ALLOCATEMO(rt, m.growth, m.veg, m.RunVeg, n, dt, m.nutTable);
  note(m, "PHENO::PHENOLOGY");
  PHENO::PHENOLOGY(m.growth, m.veg, m.climate, m.RunVeg, m.litter, month, false);
  note(m, "TRANS::CNTRANS");
  TRANS::CNTRANS(rt, m.trans,
                 {m.growth, m.veg, m.scenario, m.runFiles.StandFileName, m.decomposition.NetNMinLastYr,
                  m.hydro.SnowPack, m.hydro.SnowSolutes},
                 n, m.RunLayers, m.RunVeg, m.litter, m.DeadWoodFlux, rec.year, rec.dayOfYear, m.Harv, dt, m.NewMonth,
                 m.HarvAuxFlagNow);
  note(m, "DECOMPOSE::MORVAT");
  DECOMPOSE::MORVAT(rt, m.decomposition, m.RunGeneral, m.RunLayers, m.litter, m.DeadWoodFlux, dt, m.litterDecay,
                    m.nutTable, m.veg);
  note(m, "NUTUPT::POTUPTAKE");
  NUTUPT::POTUPTAKE(rt, m.uptake, m.RunGeneral, m.RunVeg, m.growth, m.veg, m.nutTable, m.RunLayers, dt);
  note(m, "VELMSTEP");
  VELMSTEP(rt, m.waterChemistry, m.weathering, m.hydro, m.veg, m.RunGeneral, rec, m.RunLayers, dt, m.ChemistryOk, m.RunStream,
           m.inputConcentrations, m.litterDecay.docToRecalRate);
  note(m, "NUTUPT::ACTUPTAKE");
  NUTUPT::ACTUPTAKE(rt, m.uptake, m.RunGeneral, m.RunLayers, m.growth, m.nutTable, dt);
  note(m, "HYDROLOGY::LEACHING");
  HYDROLOGY::LEACHING(m.hydro, m.RunStream, dt, m.nutTable);
}

/// Moisture- and outflow-weighted sums of the year, layer by layer.
void addYearlyLayerSums(std::vector<SoilLayer>& layers) {
  for (SoilLayer& l : layers) {
    // Concentrations are weighted by moisture, and NO3 also by layer outflow; the weights are
    // summed alongside for the division at year end.
    l.meanNO3Yr += l.NO3 * l.moisture;
    l.meanBcYr += l.Bc * l.moisture;
    l.meanCaYr += l.Ca * l.moisture;
    l.moistureSumYr += l.moisture;
    l.outflowNO3Yr += l.NO3 * l.layerOutflow;
    l.outflowSumYr += l.layerOutflow;
  }
}

/// The December means of the year; a year without moisture or outflow in a
/// layer gives that layer the mean 0.
void closeYearlyLayerMeans(std::vector<SoilLayer>& layers) {
  // A zero weight gives 0 instead of a division. Example: an NO3 sum of 6 over a moisture sum of 3
  // gives a mean of 2.
  const auto mean = [](double sum, double weight) { return weight != 0.0 ? sum / weight : 0.0; };
  for (SoilLayer& l : layers) {
    l.meanNO3Yr = mean(l.meanNO3Yr, l.moistureSumYr);
    l.meanBcYr = mean(l.meanBcYr, l.moistureSumYr);
    l.meanCaYr = mean(l.meanCaYr, l.moistureSumYr);
    l.outflowNO3Yr = mean(l.outflowNO3Yr, l.outflowSumYr);
  }
}

// Total of the four organic-matter pools of a layer.
double somSum(const std::array<double, 4>& pools) { return pools[0] + pools[1] + pools[2] + pools[3]; }

void output(FIO::Runtime& rt, MainState& m, const ClimateRecord& rec) {
  // Only the top layer's carbon and nitrogen are passed, as a total and as their C/N ratio; an
  // empty layer list passes 0.
  const double somc1 = m.RunLayers.empty() ? 0.0 : somSum(m.RunLayers[0].somc);
  const double somn1 = m.RunLayers.empty() ? 0.0 : somSum(m.RunLayers[0].somn);
  note(m, "LAYERPRINTOUT::SOILPRINTOUT");
  LAYERPRINTOUT::SOILPRINTOUT(rt, m.layerPrintout, m.waterChemistry, m.run.RunTime, m.RunGeneral, m.RunLayers,
                              m.RunStream, rec.co2, m.SiteIndex, m.RunVeg.wood.dw, somc1, somc1 / somn1);
  note(m, "PRINTOUT::PRINTMONTHLY");
  PRINTOUT::PRINTMONTHLY(rt, m.printout, m.RunGeneral, m.RunLayers, m.RunVeg, m.run.MonthIndex, m.run.RunTime,
                         m.RunGeneral.nLayers, m.Harv, m.run.TimeStep, m.growth, m.hydro, m.climate);
  // Annual output follows the monthly output on a record after day 320, the same test that closes
  // the year in step.
  if (rec.dayOfYear > 320) {
    note(m, "PRINTOUT::PRINTANNUALLY");
    PRINTOUT::PRINTANNUALLY(rt, m.printout, m.RunLayers, rec.year, m.cover, m.nPlants, m.growth, m.vegetation);
  }
}

void step(FIO::Runtime& rt, MainState& m, bool withOutput) {
  const std::vector<ClimateRecord>& clim = m.climate.ClimData;
  // MonthIndex counts from 1, so its record sits at MonthIndex - 1.
  const ClimateRecord& rec = clim[static_cast<std::size_t>(m.run.MonthIndex - 1)];
  m.NewMonth = true;
  // A record of a later year starts a new year; otherwise NDays is the day difference to the
  // previous record, so days 46 and 15 give 31.
  if (rec.year > m.run.LastYear)
    newYear(rt, m, rec);
  else
    m.run.NDays = rec.dayOfYear - clim[static_cast<std::size_t>(m.run.MonthIndex - 2)].dayOfYear;
  // 31 days give a step of 31/365, about 0.085 yr.
  m.run.TimeStep = m.run.NDays / 365.0;
  processes(rt, m, rec);
  addYearlyLayerSums(m.RunLayers);
  // A record after day 320 is taken as the year's last, and the means and ground-vegetation
  // composition use the sums gathered since the new year.
  if (rec.dayOfYear > 320) {
    closeYearlyLayerMeans(m.RunLayers);
    note(m, "BIODIVERSITY::GRNDVEGCOMP");
    const int regionClass = m.RunGeneral.regionClass.at(static_cast<std::size_t>(m.SiteIndex - 1));
    BIODIVERSITY::GRNDVEGCOMP(m.vegetation, m.growth, m.resp, m.plants, m.cover, m.nPlants, regionClass,
                              m.RunGeneral.nLayers, m.RunLayers, m.VegFirstCall);
    if (rec.year == 1997) writeVegResponse(rt, m, rec.year);
  }
  // These become the reference for the next record's year test and day count.
  m.run.LastYear = rec.year;
  m.run.LastDay = rec.dayOfYear;
  if (withOutput)
    output(rt, m, rec);
  else if (rec.dayOfYear == 15 && rec.year % 10 == 0)
    FIO::writeProgress(rt, ".");
  // RunTime now holds the start of the next step.
  m.run.RunTime += m.run.TimeStep;
}

}  // namespace

std::pair<int, int> recordRange(const GeneralData& RunGeneral, const GeneralData& initial, int NumClimSteps) {
  // Records are monthly from the initial start year, twelve per year. With an initial start of
  // 1900, a run start of 1950 and an end of 2000: first = 1 + 12 x 50 = 601, last = 12 + 12 x 100
  // = 1212. Both are then clipped to 1 and NumClimSteps.
  const int first = std::max(1, 1 + 12 * NINT(RunGeneral.startYear - initial.startYear));
  const int last = std::min(NumClimSteps, 12 + 12 * (NINT(RunGeneral.endYear) - NINT(initial.startYear)));
  return {first, last};
}

double meanAnnualTemp(const std::vector<ClimateRecord>& ClimData, int from) {
  double sum = 0.0;
  int count = 0;
  // At most twelve records from `from`, fewer near the end of the series; each adds (tMin +
  // tMax)/2.
  for (int k = from; k < from + 12 && k <= static_cast<int>(ClimData.size()); ++k, ++count) {
    const ClimateRecord& r = ClimData[static_cast<std::size_t>(k - 1)];
    sum += (r.tMin + r.tMax) * 0.5;
  }
  // With fewer than twelve records the mean is over those present; with none it is 0.
  return count == 12 ? sum / 12.0 : (count > 0 ? sum / count : 0.0);
}

void writeVegResponse(FIO::Runtime& rt, const MainState& m, int year) {
  const std::string& siteName = m.RunGeneral.siteName.at(static_cast<std::size_t>(m.SiteIndex - 1));
  // The name is the site name plus ".vegresp." and the year in four characters, under the site's
  // results folder.
  const std::string name = std::string(FIO::rtrim(m.SiteFolder))
                               .append("\\results\\")
                               .append(FIO::rtrim(siteName))
                               .append(".vegresp.")
                               .append(FIO::fieldI(year, 4));
  int unit = -1;
  // "unknown" opens the file whether or not it exists.
  MYOPENFILE::OPENFILE(rt, unit, name, "unknown", "write");
  FIO::writeLine(rt, unit, "Plant\tNresp\tpHresp\tTemp\tWater\tGif\tLight\tShade");
  static const FIO::Format row("(A,7(A1,F6.4))");
  // One tab-separated row per plant group: its name and its seven responses, each as F6.4.
  for (std::size_t p = 0; p < m.plants.size(); ++p) {
    const std::array<double, 7>& r = m.resp[p];
    FIO::writeFormatted(rt, unit, row,
                        {std::string_view(FIO::rtrim(m.plants[p].name)), "\t", r[0], "\t", r[1], "\t", r[2], "\t",
                         r[3], "\t", r[4], "\t", r[5], "\t", r[6]});
  }
  FIO::close(rt, unit);
}

void RUNQUILDER(FIO::Runtime& rt, MainState& m, bool output) {
  startRun(m);
  // The run's years come from RunGeneral, while the reference start year comes from the initial
  // settings in site.general.
  const auto [first, last] = recordRange(m.RunGeneral, m.site.general, m.climate.NumClimSteps);
  try {
    for (m.run.MonthIndex = first; m.run.MonthIndex <= last; ++m.run.MonthIndex) step(rt, m, output);
  } catch (const EXCHANGE::NoSolution&) {
    // A month whose chemistry has no solution ends a run with output; a
    // silent run is a calibration trial, which its search gives up.
    if (output) EXITPROGRAM(rt);
    throw;
  }
  FIO::say(rt, {});
  // The result files are closed only for a run with output.
  if (output) {
    PRINTOUT::CLOSE_OUTPUTFILES(rt, m.printout);
    LAYERPRINTOUT::CLOSERESULTFILES(rt, m.layerPrintout);
  }
}
