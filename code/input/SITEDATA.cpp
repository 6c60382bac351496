#include "SITEDATA.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <span>
#include <utility>

#include "INPUTBOUNDS.h"
#include "INPUTCHECK.h"
#include "MYOPENFILE.h"
#include "SINGLE.h"
#include "STOP.h"
#include "TABLES.h"
#include "TEXTUTIL.h"

namespace SITEDATA {

namespace {

constexpr std::size_t WordLength = 255;        ///< kind and version words
constexpr std::size_t FileNameLength = 255;    ///< the deposition table's name
constexpr double SecondsPerYear = 31536000.0;  ///< internal time unit
constexpr int DepositionColumns = static_cast<int>(TYPES::DepositionColumns);

constexpr long long MaxValues = 1LL << 62;    ///< values counted in a file at most

std::size_t countOf(int n) { return static_cast<std::size_t>(std::max(n, 0)); }

/// One read item for the whole list of mineral names (texts of 30 characters).
FIO::ReadItem mineralNameItems(std::vector<std::string>& names) {
  return {FIO::ReadItem::Kind::Text, names.data(), names.size(), TYPES::MineralNameLength};
}

/// Values that one item of a free-format line can stand for: r for "r*v"
/// and "r*", 1 for any other item.
long long valuesOf(std::string_view item) {
  const std::size_t star = item.find('*');
  if (star == 0 || star == std::string_view::npos) return 1;
  long long r = 0;
  for (char c : item.substr(0, star)) {
    if (c < '0' || c > '9') return 1;
    r = std::min(r * 10 + (c - '0'), MaxValues);
  }
  return r;
}

/// At most how many values the lines hold: the items with their repeat
/// counts, and one null value for every comma.
long long valuesIn(const std::vector<std::string>& lines) {
  long long n = 0;
  for (const std::string& line : lines) {
    std::size_t i = 0;
    while (i < line.size()) {
      if (line[i] == ',') ++n;
      if (line[i] == ' ' || line[i] == '\t' || line[i] == ',') {
        ++i;
        continue;
      }
      const std::size_t end = std::min(line.find_first_of(" \t,", i), line.size());
      n = std::min(n + valuesOf(std::string_view(line).substr(i, end - i)), MaxValues);
      i = end;
    }
  }
  return n;
}

/// Refuse counts that no file of this size can fill, before the arrays are
/// made: every layer takes at least a line, and the mineral names and the
/// mineral contents of every layer take a value each.
void checkRoom(FIO::Runtime& rt, int unit, const GeneralData& g,
               std::string_view failure = "Memory allocation failure in readvelmfiles (1)") {
  const FIO::Unit& file = rt.units.at(unit);
  const long long values = valuesIn(file.lines);
  const long long layers = std::max(g.nLayers, 0), minerals = std::max(g.nMinerals, 0);
  if (layers <= static_cast<long long>(file.lines.size()) && minerals <= values && layers * minerals <= values)
    return;
  FIO::say(rt, {"The site and soil file ", file.name, " is too short for its counts of"});
  FIO::say(rt, {"layers and minerals:", g.nLayers, g.nMinerals});
  FIO::say(rt, {failure});
  EXITPROGRAM(rt);
}

/// A site without soil layers has nothing to simulate; negative counts have
/// been refused by the layer defaults.
void checkLayerCount(FIO::Runtime& rt, int u, int nLayers) {
  if (nLayers == 0)
    INPUTCHECK::refuse(rt, rt.units.at(u).name, INPUTCHECK::lineOf(rt, u), "the number of soil layers", nLayers,
                       "a site needs at least one layer");
}

/// The third read of the file: counts, years and location (latitude first).
void readCounts(FIO::Runtime& rt, int u, GeneralData& g) {
  g.internalTimeUnit = SecondsPerYear;
  FIO::READ(rt, u, g.nLayers, g.startYear, g.endYear, g.nMinerals, g.location[1], g.location[0]);
  INPUTCHECK::requireYear(rt, u, "the start year", g.startYear);
}

/// The values of the third read through their entries, once the arrays are
/// made: the counts that no array can take have stopped the run there with
/// their own messages.
void checkCounts(FIO::Runtime& rt, int u, const GeneralData& g) {
  const double values[] = {static_cast<double>(g.nLayers), g.startYear,   g.endYear,
                           static_cast<double>(g.nMinerals), g.location[1], g.location[0]};
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::SoilCountsLine, values);
}

/// The layer array and the mineral arrays, sized from the counts just read.
void makeArrays(FIO::Runtime& rt, int u, SiteRecord& site) {
  GeneralData& g = site.general;
  checkRoom(rt, u, g);
  g.mineralNames.assign(countOf(g.nMinerals), std::string());
  site.layers.assign(countOf(g.nLayers), SoilLayer{});
  for (SoilLayer& layer : site.layers) layer.mineralContent.assign(countOf(g.nMinerals), 0.0);
  FIO::say(rt, {"xminer layers and minerals:", g.nLayers, g.nMinerals});
  DEFAULTSOIL(rt, site, g.nLayers, g.nMinerals);
  if (g.nMinerals < 0) {
    FIO::say(rt, {"Number of minerals below zero in file ", rt.units.at(u).name, ":", g.nMinerals});
    EXITPROGRAM(rt);
  }
  checkLayerCount(rt, u, g.nLayers);
}

/// Reads 4 to 7 of the file: switches, constants, stream water, mineral names.
void readSettings(FIO::Runtime& rt, int u, SiteRecord& site) {
  GeneralData& g = site.general;
  FIO::READ(rt, u, g.accountForNProcesses, g.limitingImmobilisation, g.siteSwitch3, g.siteSwitch4,
            g.coupledUptake, g.lumpBaseCations, g.siteSwitch7, g.separateNH4, g.siteSwitch9);
  FIO::READ(rt, u, g.immobilisationConstant, g.denitrificationConstant, g.nitrificationConstant, g.siteParam4,
            g.bcUptakeLimitation, g.nh4RootParameter, g.siteParam7, g.siteParam8, g.siteParam9);
  const double constants[] = {g.immobilisationConstant, g.denitrificationConstant, g.nitrificationConstant,
                              g.siteParam4, g.bcUptakeLimitation, g.nh4RootParameter,
                              g.siteParam7, g.siteParam8, g.siteParam9};
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::SoilConstantsLine, constants);
  FIO::READ(rt, u, site.stream.doc, site.stream.pCO2, site.stream.alSolubility);
  const double stream[] = {site.stream.doc, site.stream.pCO2, site.stream.alSolubility};
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::StreamWaterLine, stream);
  FIO::READ(rt, u, mineralNameItems(g.mineralNames));
}

/// The exchanger and the adsorbed sulphate are held per soil mass: the
/// chemistry divides by the bulk density.
void checkBulkDensity(FIO::Runtime& rt, int u, int l, const SoilLayer& L) {
  if (!INPUTCHECK::positive(L.bulkDensity))
    INPUTCHECK::refuse(rt, rt.units.at(u).name, INPUTCHECK::lineOf(rt, u),
                       "the bulk density of layer " + std::to_string(l), L.bulkDensity, "it must be a number above 0");
}

/// A layer that adsorbs sulphate raises SO4 and H+ to the two exponents of
/// its isotherm; an exponent of 0 or below leaves the adsorption solver
/// without a root.
void checkIsotherm(FIO::Runtime& rt, int u, int l, const SoilLayer& L) {
  if (!(L.so4AdsorptionCoefficient > 0.0)) return;
  const std::string layer = " of the sulphate isotherm of layer " + std::to_string(l);
  for (const auto& [ion, exponent] : {std::pair{"the SO4 exponent", L.so4IsothermSO4Exponent},
                                      std::pair{"the H exponent", L.so4IsothermHExponent}})
    if (!INPUTCHECK::positive(exponent))
      INPUTCHECK::refuse(rt, rt.units.at(u).name, INPUTCHECK::lineOf(rt, u), ion + layer, exponent,
                         "it must be a number above 0 where the adsorption coefficient is above 0");
}

/// The 16 values of the layer line of layer `l`, read last from `u`, through
/// their entries, as read (before the conversions); the older versions give
/// the first `n` of them.
void checkLayerValues(FIO::Runtime& rt, int u, int l, const SoilLayer& L,
                      std::size_t n = std::size(INPUTBOUNDS::SoilLayerLine)) {
  const double values[] = {L.thickness,
                           L.moisture,
                           L.bulkDensity,
                           L.mineralSurfaceArea,
                           L.pCO2,
                           L.layerLineFractionA,
                           L.layerLineFractionB,
                           L.layerLineFractionC,
                           L.layerLineFractionD,
                           L.doc,
                           L.alSolubility,
                           L.cec,
                           L.coadsorptionCharge,
                           L.so4AdsorptionCoefficient,
                           L.so4IsothermSO4Exponent,
                           L.so4IsothermHExponent};
  INPUTBOUNDS::check(rt, u, std::span(INPUTBOUNDS::SoilLayerLine).first(n), std::span(values).first(n),
                     " of layer " + std::to_string(l));
}

/// The contents of a layer's minerals add up to 100 % at most; the rounding
/// of contents written with few digits may take them a little above.
constexpr double MostMineralSum = 101.0;  ///< %

/// A sum as the stop shows it: to 12 digits, without the last bits that the
/// additions leave (40.1 + 50.2 is 90.30000000000001).
std::string shownSum(double sum) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", sum);
  return INPUTCHECK::shown(std::strtod(text, nullptr));
}

/// The mineral contents of layer `l`, read last from `u`, in percent: each
/// a part of the soil, and all of them together not more than the whole
/// soil (contents in g/kg, each below 100, can add up to more). The older
/// versions name no minerals: their k-th is "mineral k".
void checkMineralContents(FIO::Runtime& rt, int u, int l, const SoilLayer& L, const std::vector<std::string>& names) {
  const std::string layer = " of layer " + std::to_string(l);
  INPUTBOUNDS::checkList(rt, u, INPUTBOUNDS::SoilMineralContent, L.mineralContent, [&](std::size_t k) {
    const std::string_view name = FIO::rtrim(names.at(k));
    return (name.empty() ? "mineral " + std::to_string(k + 1) : "the " + std::string(name) + " content") + layer;
  });
  double sum = 0.0;
  for (double x : L.mineralContent) sum += x;
  if (sum > MostMineralSum)
    INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, u), INPUTCHECK::lineOfValue(rt, u, 0),
                                "the mineral contents" + layer + " add up to " + shownSum(sum),
                                "the contents of a layer add up to at most 100 % (g/kg? 100 g/kg is 10 %)");
}

/// A layer block begins with the number of its layer, from 1 at the top.
constexpr std::string_view LayerOrder = "the layer blocks run in order from the top, layer 1 first";

/// Value `position` (from 1) of the read last from `u`, where it stands.
FIO::ValuePlace placeOfValue(const FIO::Runtime& rt, int u, std::size_t position) {
  return FIO::findValue(rt, u, FIO::lastRead(rt, u).firstLine, position);
}

/// One layer block: its number, the 16 layer values, the mineral contents;
/// `thickness` receives where the thickness stands. A block with another
/// number stops the run: blocks out of order would be read into the wrong
/// layers.
void readLayer(FIO::Runtime& rt, int u, int l, SoilLayer& L, const std::vector<std::string>& mineralNames,
               FIO::ValuePlace& thickness) {
  int number = 0;
  FIO::READ(rt, u, number);
  INPUTBOUNDS::requireLayerNumber(rt, u, 0, number, l, LayerOrder);
  FIO::READ(rt, u, L.thickness, L.moisture, L.bulkDensity, L.mineralSurfaceArea, L.pCO2, L.layerLineFractionA,
            L.layerLineFractionB, L.layerLineFractionC, L.layerLineFractionD, L.doc, L.alSolubility, L.cec,
            L.coadsorptionCharge, L.so4AdsorptionCoefficient, L.so4IsothermSO4Exponent, L.so4IsothermHExponent);
  thickness = placeOfValue(rt, u, 1);
  INPUTCHECK::requireNoNumberAfter(rt, u, "the 16 values of layer " + std::to_string(l),
                                   "a layer line holds 16 values");
  checkBulkDensity(rt, u, l, L);
  checkLayerValues(rt, u, l, L);
  checkIsotherm(rt, u, l, L);
  FIO::READ(rt, u, L.mineralContent);
  checkMineralContents(rt, u, l, L, mineralNames);
}

/// The version 1.1 layout after the kind and version words.
void readVersion11(FIO::Runtime& rt, int u, SiteRecord& site) {
  readCounts(rt, u, site.general);
  site.soilPlaces.startYear = placeOfValue(rt, u, 2);
  makeArrays(rt, u, site);
  checkCounts(rt, u, site.general);
  readSettings(rt, u, site);
  site.soilPlaces.thickness.assign(site.layers.size(), {});
  for (int l = 1; l <= site.general.nLayers; ++l)
    readLayer(rt, u, l, site.layers[static_cast<std::size_t>(l - 1)], site.general.mineralNames,
              site.soilPlaces.thickness[static_cast<std::size_t>(l - 1)]);
  FIO::close(rt, u);
}

/// Model units: logarithms to values, CO2 multiples to atm, percent to
/// fractions, the divalent concentrations halved.
void convertUnits(SiteRecord& site) {
  site.stream.alSolubility = std::pow(10.0, site.stream.alSolubility);
  site.stream.pCO2 *= AtmosphericCO2;
  for (SoilLayer& L : site.layers) {
    L.layerLineFractionA /= 100.0;
    L.layerLineFractionB /= 100.0;
    L.layerLineFractionC /= 100.0;
    L.layerLineFractionD /= 100.0;
    L.alSolubility = std::pow(10.0, L.alSolubility);
    L.pCO2 *= AtmosphericCO2;
    L.H = std::pow(10.0, -L.H);  // the older versions give a pH here; 0 for version 1.1
    L.Bc *= 0.5;
    L.Ca *= 0.5;
    L.Mg *= 0.5;
    L.SO4 *= 0.5;
    for (double& x : L.mineralContent) x /= 100.0;
  }
  GeneralData& g = site.general;
  g.oldParamA *= 365.0;
  g.oldParamB /= 365.0;
  g.internalTimeUnit = SecondsPerYear;
}

/// Organic matter starts empty; the uptake factors are fixed at 1.
void clearOrganicMatter(SiteRecord& site) {
  for (SoilLayer& L : site.layers) {
    L.somc.fill(0.0);
    L.somn.fill(0.0);
    L.somBc.fill(0.0);
    L.NMC = L.NMN = L.NMBc = L.NMS = 0.0;
  }
  site.general.bcUptakeLimitation = 1.0;
  site.general.nh4RootParameter = 1.0;
}

/// Initial sulphate adsorption and the cations adsorbed with it. The initial
/// isotherm raises H to the SO4 exponent and SO4 to the H exponent; the
/// adsorption solver of the chemistry step uses them the other way round.
void initialAdsorption(SiteRecord& site) {
  for (SoilLayer& L : site.layers) {
    if (L.H > 0.0) {
      L.so4AdsorptionCoefficient = L.so4AdsorptionCoefficient * 2.0 / 1000.0;
      L.adsorbedSO4 = L.thickness * L.bulkDensity * L.so4AdsorptionCoefficient *
                      std::pow(L.H, L.so4IsothermSO4Exponent) * std::pow(L.SO4, L.so4IsothermHExponent);
    }
  }
  for (SoilLayer& L : site.layers) {
    L.coadsorbedBc = (2.0 - L.coadsorptionCharge) * L.adsorbedSO4;
    const double s = L.Ca + L.Mg + L.K;
    const auto share = [&](double x) { return s == 0.0 ? 0.0 : L.coadsorbedBc * x / s; };
    L.coadsorbedCa = share(L.Ca);
    L.coadsorbedMg = share(L.Mg);
    L.coadsorbedK = share(L.K);
  }
}

/// Lumped base cations keep no separate Ca, Mg and K; without separate
/// ammonium, NH4 counts as nitrate.
void applyOptions(SiteRecord& site) {
  for (SoilLayer& L : site.layers) {
    if (site.general.lumpBaseCations) L.Ca = L.Mg = L.K = L.coadsorbedCa = L.coadsorbedMg = L.coadsorbedK = 0.0;
    if (!site.general.separateNH4) {
      L.NO3 += L.NH4;
      L.NH4 = 0.0;
    }
  }
}

/// The defaults of a layer before its values are read.
SoilLayer defaultLayer(int nMinerals) {
  SoilLayer L;
  L.thickness = L.layerLineFractionC = L.layerLineFractionD = L.wiltWater = sp(0.15f);
  L.so4IsothermSO4Exponent = L.so4IsothermHExponent = sp(0.15f);
  L.bulkDensity = 1200.0;
  L.mineralSurfaceArea = 5.0e6;
  L.cec = sp(2.0e-5f);
  L.moisture = sp(0.3f);
  L.fieldCapWater = sp(0.4f);
  L.relWater = L.EBc = 0.5;
  L.doc = L.pCO2 = 5.0;
  L.alSolubility = 9.0;
  L.bcSelectivity = L.kH_Al = L.kH_Ca = L.kH_Mg = L.kH_K = -1.0;
  L.layerInflow = L.layerOutflow = L.layerLineFractionA = L.layerLineFractionB = 1.0;
  L.coadsorptionCharge = 2.0;
  L.Bc = sp(1.0e-5f);
  L.mineralContent.assign(countOf(nMinerals), 0.0);
  return L;
}

[[noreturn]] void mismatch(FIO::Runtime& rt, std::string_view routine, std::string_view what, int expected,
                           std::size_t size) {
  FIO::say(rt, {std::string("Error in data given to subroutine ").append(routine).append(":")});
  FIO::say(rt, {std::string("Mismatch in number of ").append(what).append(" ("), expected, static_cast<int>(size),
                ")"});
  EXITPROGRAM(rt);
}

/// Where the start year stands, for the warning of a deposition table
/// without its row: a typo in the year (1690 for 1960) shows there. Empty
/// where the file's version does not tell.
std::string startYearNote(const SoilFilePlaces& places) {
  if (places.startYear.line == 0) return {};
  return "The start year is " + places.startYear.written + " in " + places.file + ", line " +
         std::to_string(places.startYear.line);
}

}  // namespace

void READVELMFILES(FIO::Runtime& rt, std::string_view sitePath, SiteRecord& site, int depScen) {
  const std::string path(FIO::rtrim(sitePath));
  int u = -1;
  MYOPENFILE::OPENFILE(rt, u, std::string(path).append(".soil"), "old", "read");
  site.soilPlaces = {FIO::connectedName(rt, u), {}, {}};
  std::string kind, version;
  FIO::READ(rt, u, FIO::TXT(kind, WordLength));
  FIO::READ(rt, u, FIO::VERSION(version, WordLength));
  if (COMPARECHARS(kind, "velm") && COMPARECHARS(version, "1.1")) {
    readVersion11(rt, u, site);
  } else {
    READOLDVELMFILES(rt, u, site, kind, version);
    if (!COMPARECHARS(kind, "velm")) {
      FIO::say(rt, {"This seems to be the wrong kind of file. Expected 'Velm' but found", kind});
      EXITPROGRAM(rt);
    }
  }
  int nLines = 0;
  READTHEFILE2(rt, path, std::string(".dep").append(FIO::fieldI(depScen, 1)), site.general.startYear,
               TYPES::RunEndYear, site.depositionTable, DepositionColumns, nLines, site.depositionRow,
               startYearNote(site.soilPlaces));
  site.lastDriverTime = 2.0 * site.general.startYear;
  convertUnits(site);
  clearOrganicMatter(site);
  initialAdsorption(site);
  applyOptions(site);
}

void DEFAULTSOIL(FIO::Runtime& rt, SiteRecord& site, int nLayers, int nMinerals) {
  if (site.layers.size() != countOf(nLayers) || nLayers < 0)
    mismatch(rt, "defaultsoil", "layers", nLayers, site.layers.size());
  for (const SoilLayer& L : site.layers)
    if (L.mineralContent.size() != countOf(nMinerals) || nMinerals < 0)
      mismatch(rt, "defaultsoil", "minerals", nMinerals, L.mineralContent.size());
  for (SoilLayer& L : site.layers) L = defaultLayer(nMinerals);
}

void DEFAULTGENERAL(FIO::Runtime& rt, GeneralData& general, int nMinerals, bool keepNames) {
  general.nLayers = 1;
  general.nMinerals = 14;
  if (!keepNames) {
    if (general.mineralNames.size() != countOf(nMinerals) || nMinerals < 0)
      mismatch(rt, "defaultgeneral", "minerals", nMinerals, general.mineralNames.size());
    for (std::string& name : general.mineralNames) name.clear();
  }
  general.startYear = 1800.0;
  general.endYear = 2100.0;
  general.location = {-1.0, -1.0};
  general.bcUptakeLimitation = sp(0.99f);
  general.nh4RootParameter = sp(0.99f);
  general.internalTimeUnit = SecondsPerYear;
  general.accountForNProcesses = true;
  general.lumpBaseCations = true;
  general.coupledUptake = false;
  general.limitingImmobilisation = false;
  general.separateNH4 = false;
  general.immobilisationConstant = general.denitrificationConstant = general.nitrificationConstant = 0.0;
  general.so4In = general.clIn = general.no3In = general.bc0 = general.naIn = general.ancIn = 0.0;
  general.docIn = general.nh4In = general.caIn = general.mgIn = general.kIn = 0.0;
}

void DEFAULTSTREAM(StreamWater& stream) {
  stream.doc = 7.0;
  stream.pCO2 = 2.0;
  stream.alSolubility = sp(8.1f);
}

namespace {

// ---------------------------------------------------------------------------
// The older layouts (versions 0.2 to 0.7).

constexpr int OldMineralCount = 14;       ///< minerals of versions 0.2 to 0.5, which name none
constexpr double OldStreamAlLog = 8.5;    ///< log10 of the stream's Al solubility for versions 0.2 to 0.5
constexpr std::size_t LayerValuesV02 = 15;    ///< layer values of version 0.2
constexpr std::size_t LayerValuesV0306 = 19;  ///< layer values of versions 0.3 to 0.6 (NO3, Na, SO4, Cl added)

/// The layer values of an older file in their order; version 0.2 stops after EBc.
constexpr double SoilLayer::*OldLayerValues[LayerValuesV0306] = {
    &SoilLayer::thickness,          &SoilLayer::moisture,           &SoilLayer::bulkDensity,
    &SoilLayer::mineralSurfaceArea, &SoilLayer::pCO2,               &SoilLayer::layerLineFractionA,
    &SoilLayer::layerLineFractionB, &SoilLayer::layerLineFractionC, &SoilLayer::layerLineFractionD,
    &SoilLayer::doc,                &SoilLayer::alSolubility,       &SoilLayer::cec,
    &SoilLayer::H,  // given as pH
    &SoilLayer::Bc,                 &SoilLayer::EBc,                &SoilLayer::NO3,
    &SoilLayer::Na,                 &SoilLayer::SO4,                &SoilLayer::Cl};

/// A read whose failure ends the run with its own message.
template <class... A>
void readOrStop(FIO::Runtime& rt, int u, std::initializer_list<FIO::Item> failure, A&&... a) {
  if (FIO::READ_STATUS(rt, u, std::forward<A>(a)...) == FIO::READ_OK) return;
  FIO::say(rt, failure);
  EXITPROGRAM(rt);
}

bool isVersion(std::string_view version, std::string_view word) { return FIO::rtrim(version) == word; }

/// Versions 0.2 to 0.5 begin with a platform and version line and the task
/// line; the caller took these as the kind and version words, so start again.
void readPlatformAndTask(FIO::Runtime& rt, int u, std::string& kind, std::string& version) {
  FIO::rewind(rt, u);
  std::string platform;
  readOrStop(rt, u, {"Error reading platform & task"}, FIO::TXT(platform, WordLength),
             FIO::VERSION(version, WordLength));
  readOrStop(rt, u, {"Error reading task"}, FIO::TXT(kind, WordLength));
}

void checkVersion(FIO::Runtime& rt, std::string_view version) {
  for (const char* known : {"0.7", "0.6", "0.2", "0.3", "0.4", "0.5"})
    if (isVersion(version, known)) return;
  FIO::say(rt, {"This input file is version", version});
  FIO::say(rt, {"The file version should be 0.2, 0.3, 0.4, 0.5, 0.6 or 0.7"});
  EXITPROGRAM(rt);
}

/// A leading "continue" is dropped; the task must start with Velm or RegionalVelm.
void checkTask(FIO::Runtime& rt, std::string& task) {
  if (COMPARECHARS(std::string_view(task).substr(0, 8), "continue")) task.erase(0, std::min<std::size_t>(8, task.size()));
  const std::string_view t(task);
  if (COMPARECHARS(t.substr(0, 4), "Velm") || COMPARECHARS(t.substr(0, 12), "RegionalVelm")) return;
  FIO::say(rt, {"The task is specified as", task});
  FIO::say(rt, {"It should be specified as Velm, RegionalVelm (both optionally preceded by \"continue\""});
  FIO::say(rt, {"or followed by \"W\") or Parameters"});
  EXITPROGRAM(rt);
}

/// Read 3 of an older layout as read, for the check of its values once the
/// arrays are made: the values from `from` on, through `layout`.
struct OldCounts {
  std::span<const INPUTBOUNDS::Value> layout;
  std::vector<double> values;
  std::size_t from = 0;
};

/// Read 3 of versions 0.6 and 0.7: counts, years, two values (for 0.7 the
/// immobilisation and the denitrification constant), stream water and the
/// location (latitude first).
OldCounts readCountsV06(FIO::Runtime& rt, int u, bool v07, SiteRecord& site) {
  GeneralData& g = site.general;
  StreamWater& s = site.stream;
  double& fourth = v07 ? g.immobilisationConstant : g.oldParamA;
  double& fifth = v07 ? g.denitrificationConstant : g.oldParamB;
  readOrStop(rt, u, {v07 ? "Error reading general data 1" : "Error reading general data 2"}, g.nLayers, g.startYear,
             g.endYear, fourth, fifth, g.nMinerals, s.doc, s.pCO2, s.alSolubility, g.location[1], g.location[0]);
  return {INPUTBOUNDS::SoilCountsLineV06,
          {static_cast<double>(g.nLayers), g.startYear, g.endYear, fourth, fifth, static_cast<double>(g.nMinerals),
           s.doc, s.pCO2, s.alSolubility, g.location[1], g.location[0]}};
}

/// Read 3 of versions 0.2 to 0.5: the first layer's number, counts, years,
/// five values and two of the stream water.
OldCounts readCountsV02(FIO::Runtime& rt, int u, SiteRecord& site) {
  GeneralData& g = site.general;
  StreamWater& s = site.stream;
  s.alSolubility = OldStreamAlLog;
  int firstLayer = 0;
  double unused[3];
  readOrStop(rt, u, {"Error reading general data 3"}, firstLayer, g.nLayers, g.startYear, g.endYear,
             std::span<double>(unused), g.oldParamA, g.oldParamB, s.doc, s.pCO2);
  if (firstLayer != 1) {
    FIO::say(rt, {"firstlayer must equal 1"});
    EXITPROGRAM(rt);
  }
  INPUTBOUNDS::requireLayerNumber(rt, u, 0, firstLayer, 1, "the layers are counted from 1");
  return {INPUTBOUNDS::SoilCountsLineV02,
          {static_cast<double>(g.nLayers), g.startYear, g.endYear, unused[0], unused[1], unused[2], g.oldParamA,
           g.oldParamB, s.doc, s.pCO2},
          1};
}

/// Read 3 of the older layouts, after the defaults of what it gives.
OldCounts readOldCounts(FIO::Runtime& rt, int u, std::string_view version, SiteRecord& site) {
  GeneralData& g = site.general;
  g.oldParamA = -1.0;
  g.oldParamB = 14.0;
  g.immobilisationConstant = g.denitrificationConstant = 0.0;
  g.nMinerals = OldMineralCount;
  const OldCounts read = isVersion(version, "0.7") || isVersion(version, "0.6")
                             ? readCountsV06(rt, u, isVersion(version, "0.7"), site)
                             : readCountsV02(rt, u, site);
  INPUTCHECK::requireYear(rt, u, "the start year", g.startYear);
  return read;
}

/// The layer array (defaults) and the blank mineral names of an older file.
void makeOldArrays(FIO::Runtime& rt, int u, SiteRecord& site) {
  GeneralData& g = site.general;
  checkRoom(rt, u, g, "Memory allocation failure in initsitedata (1)");
  g.mineralNames.assign(countOf(g.nMinerals), std::string());
  site.layers.assign(countOf(g.nLayers), SoilLayer{});
  for (SoilLayer& layer : site.layers) layer.mineralContent.assign(countOf(g.nMinerals), 0.0);
  DEFAULTSOIL(rt, site, g.nLayers, g.nMinerals);
  FIO::say(rt, {"xminer layers and minerals:", g.nLayers, g.nMinerals});
  if (g.nMinerals < 0) {  // only reached without layers: DEFAULTSOIL stops otherwise
    FIO::say(rt, {"Number of minerals below zero in file ", rt.units.at(u).name, ":", g.nMinerals});
    EXITPROGRAM(rt);
  }
  checkLayerCount(rt, u, g.nLayers);
}

/// The values of an older layer line after the 12 that a version 1.1 line
/// gives in the same units, through their entries.
void checkOldLayerValues(FIO::Runtime& rt, int u, int l, std::size_t nValues, const SoilLayer& L) {
  constexpr std::size_t Shared = std::size(INPUTBOUNDS::SoilLayerLine) - 4;  ///< thickness to exchange capacity
  checkLayerValues(rt, u, l, L, Shared);
  double rest[LayerValuesV0306 - Shared];
  for (std::size_t k = Shared; k < nValues; ++k) rest[k - Shared] = L.*OldLayerValues[k];
  INPUTBOUNDS::check(rt, u, std::span(INPUTBOUNDS::SoilOldLayerLineEnd).first(nValues - Shared),
                     std::span(rest).first(nValues - Shared), " of layer " + std::to_string(l), Shared);
}

/// One layer block of an older file; a block out of order stops the run.
void readOldLayer(FIO::Runtime& rt, int u, int l, std::size_t nValues, SoilLayer& L,
                  const std::vector<std::string>& mineralNames) {
  int number = 0;
  readOrStop(rt, u, {"Error reading layer number", l}, number);
  if (number != l) {
    FIO::say(rt, {"Unexpected file format. Expected info on layer", l});
    FIO::say(rt, {"but found info on layer", number});
    EXITPROGRAM(rt);
  }
  INPUTBOUNDS::requireLayerNumber(rt, u, 0, number, l, LayerOrder);
  FIO::ReadItem values[LayerValuesV0306];
  for (std::size_t k = 0; k < nValues; ++k) values[k] = FIO::toReadItem(L.*OldLayerValues[k]);
  if (FIO::readList(rt, u, std::span<const FIO::ReadItem>(values, nValues), true) != FIO::READ_OK) {
    FIO::say(rt, {"Error reading layer data"});
    EXITPROGRAM(rt);
  }
  checkBulkDensity(rt, u, l, L);
  checkOldLayerValues(rt, u, l, nValues, L);
  L.bcSelectivity = -1.0;
  readOrStop(rt, u, {"Error reading mineral data"}, L.mineralContent);
  checkMineralContents(rt, u, l, L, mineralNames);
}

/// Older files knew only lumped base cations and no nitrogen processes.
void oldSwitches(GeneralData& g) {
  g.accountForNProcesses = g.siteSwitch3 = g.siteSwitch4 = g.coupledUptake = false;
  g.limitingImmobilisation = g.separateNH4 = false;
  g.lumpBaseCations = true;
}

}  // namespace

void READOLDVELMFILES(FIO::Runtime& rt, int unit, SiteRecord& site, std::string& kind, std::string& version) {
  FIO::say(rt, {"Translating site input from old file format"});
  GeneralData& g = site.general;
  g.oldFormat0607 = isVersion(version, "0.6") || isVersion(version, "0.7");
  if (!g.oldFormat0607) readPlatformAndTask(rt, unit, kind, version);
  checkVersion(rt, version);
  checkTask(rt, kind);
  const OldCounts counts = readOldCounts(rt, unit, version, site);
  makeOldArrays(rt, unit, site);
  INPUTBOUNDS::check(rt, unit, counts.layout, counts.values, {}, counts.from);
  if (g.oldFormat0607) readOrStop(rt, unit, {"Error reading mineral names"}, mineralNameItems(g.mineralNames));
  if (isVersion(version, "0.7")) {
    FIO::say(rt, {"Reading 0.7 file format not fully implemented"});
    EXITPROGRAM(rt);
  }
  for (SoilLayer& L : site.layers)
    L.coadsorptionCharge = L.layerOutflow = L.so4IsothermSO4Exponent = L.so4IsothermHExponent = 0.0;
  const std::size_t nValues = isVersion(version, "0.2") ? LayerValuesV02 : LayerValuesV0306;
  for (int l = 1; l <= g.nLayers; ++l)
    readOldLayer(rt, unit, l, nValues, site.layers[static_cast<std::size_t>(l - 1)], g.mineralNames);
  FIO::close(rt, unit);
  oldSwitches(g);
}

namespace {

/// A key taken to the nearest whole number, halves away from zero.
double nearestWhole(double key) { return std::round(key); }

/// The reader's stop: the lines of the reason, then "Can't continue".
[[noreturn]] void cannotContinue(FIO::Runtime& rt, std::initializer_list<FIO::Item> first,
                                 std::string_view second = {}) {
  FIO::say(rt, first);
  if (!second.empty()) FIO::say(rt, {second});
  FIO::say(rt, {"Can't continue"});
  EXITPROGRAM(rt);
}

constexpr std::string_view TableRow = "a deposition row";

/// The keys of the rows that a run can use, from the start key to the last
/// key that it looks up, both taken to the nearest whole number: the start
/// search passes over the rows before them, and no lookup reaches a row
/// after them.
struct UsedKeys {
  double first, last;
  bool before(double key) const { return nearestWhole(key) < first; }
  bool after(double key) const { return nearestWhole(key) > last; }
  bool within(double key) const { return !before(key) && !after(key); }
};

/// The row read before: its key and its line (0 before the first row).
struct PreviousRow {
  double key = 0.0;
  std::size_t line = 0;
};

/// Read the next row of the table: a read of one value per column that
/// returns its status. The end of the file before a row, and a row with a
/// value that does not convert on its own line, end the table. A row stands
/// on one line of its own; a note may follow its values, a further number
/// may not. A row that goes on to the next line, or ends with the file, or
/// has a number too many, stops the run, and so does a decimal comma.
int readRow(FIO::Runtime& rt, int u, std::vector<double>& row) {
  const FIO::ReadItem columns = FIO::toReadItem(row);
  const int status = FIO::readList(rt, u, std::span(&columns, 1), true, FIO::ValuesOn::OneLine);
  const FIO::ReadExtent& r = FIO::lastRead(rt, u);
  if (r.firstLine == 0 || (status == FIO::READ_BADVALUE && r.lastLine == r.firstLine)) return status;
  if (status == FIO::READ_EOF) INPUTCHECK::refuseShortRecord(rt, u, TableRow, row.size());
  INPUTCHECK::requireOneLine(rt, u, TableRow, row.size());
  INPUTCHECK::requireNoNumberAfter(rt, u, "the " + std::to_string(row.size()) + " columns",
                                   "the heading line names " + std::to_string(row.size()) + " columns");
  return status;
}

/// The line with its semicolons read as commas: a row of a spreadsheet that
/// separates its values by semicolons.
std::string semicolonsAsCommas(std::string line) {
  std::replace(line.begin(), line.end(), ';', ',');
  return line;
}

/// Does `line` hold a row, its `columns` numbers on the line (semicolons
/// taken as separators)? `year` receives its first.
bool holdsRow(const std::string& line, std::size_t columns, double& year) {
  const std::string values = semicolonsAsCommas(line);
  std::vector<double> row(columns);
  const FIO::ReadItem items = FIO::toReadItem(row);
  return FIO::beginsWithNumber(values, year) && FIO::readFromText(values, std::span(&items, 1)) == FIO::READ_OK;
}

/// Do the values of `line` after its first hold `count` numbers, none of
/// them empty: a row whose year does not read?
bool numbersAfterFirst(const std::string& line, std::size_t count) {
  const std::string values = semicolonsAsCommas(line);
  std::size_t at = values.find_first_not_of(" \t,");
  if (at == std::string::npos) return false;
  at = std::min(values.find_first_of(" \t,", at), values.size());
  at = std::min(values.find_first_not_of(" \t", at), values.size());
  if (at < values.size() && values[at] == ',') ++at;
  std::vector<double> numbers(count, std::numeric_limits<double>::quiet_NaN());
  const FIO::ReadItem items = FIO::toReadItem(numbers);
  return FIO::readFromText(std::string_view(values).substr(at), std::span(&items, 1)) == FIO::READ_OK &&
         std::none_of(numbers.begin(), numbers.end(), [](double v) { return std::isnan(v); });
}

/// The value of `line` that begins at `from`, as written, up to the first of
/// `ends` or the line's end.
std::string valueAt(const std::string& line, std::size_t from, const char* ends) {
  return line.substr(from, std::min(line.find_first_of(ends, from), line.size()) - from);
}

/// Where the first value of `line` begins that does not read as a number
/// (values end at blanks, tabs and commas): the value on which a row failed.
std::size_t firstNonNumber(const std::string& line) {
  std::size_t from = 0;
  while ((from = line.find_first_not_of(" \t,", from)) != std::string::npos) {
    double number = 0.0;
    const std::string value = valueAt(line, from, " \t,");
    if (!FIO::beginsWithNumber(value, number)) return from;
    from += value.size();
  }
  return 0;
}

/// The stop for the row of line `line`, whose year does not follow the year
/// of the row of line `before`: the lookup moves on only to a later year, so
/// the rows after it would never be used (and of a year given twice, the
/// second row).
[[noreturn]] void refuseOrder(FIO::Runtime& rt, int u, std::size_t line, std::size_t before) {
  INPUTCHECK::refuseOutOfOrder(rt, u, line, "the year " + FIO::findValue(rt, u, line, 1).written,
                               FIO::findValue(rt, u, before, 1).written, before,
                               "the rows run in order of year, each year once");
}

/// A row after the run's last year that does not read ends the table, since
/// the run never uses it (a spreadsheet that runs on past 2100 writes such
/// rows); a later row of a year that the run uses would never be reached.
void endAfterTheRun(FIO::Runtime& rt, int u, std::size_t line, std::size_t columns, const UsedKeys& used) {
  const std::vector<std::string>& lines = rt.units.at(u).lines;
  for (std::size_t later = line; later < lines.size(); ++later) {
    double year = 0.0;
    if (holdsRow(lines[later], columns, year) && !used.after(year)) refuseOrder(rt, u, later + 1, line);
  }
}

/// A row that did not read, on its own line, ends the table only as a note
/// after the last row, or as a row after the run's last year: a row whose
/// year reads holds a value that is not a number (a typo, or a spreadsheet's
/// "n.a."), a line whose first value is no year but which goes on with a
/// row's other values is a row with a broken year, and a line whose first
/// value is no year may not stand before a later row. Each would end the
/// table early, and the last row read would hold to the end of the run. A
/// row whose values are separated by semicolons is shown up to its first
/// blank, with the separators that a row takes.
void checkUnreadRow(FIO::Runtime& rt, int u, std::size_t columns, const UsedKeys& used) {
  const std::size_t line = FIO::lastRead(rt, u).firstLine;
  const std::vector<std::string>& lines = rt.units.at(u).lines;
  const std::string& text = lines.at(line - 1);
  const std::size_t at = firstNonNumber(text);
  const std::string value = valueAt(text, at, " \t,"), file = FIO::connectedName(rt, u);
  const std::string place = "line " + std::to_string(line);
  double year = 0.0;
  if (FIO::beginsWithNumber(text, year) && used.after(year)) return endAfterTheRun(rt, u, line, columns, used);
  if (value.find(';') != std::string::npos && FIO::beginsWithNumber(semicolonsAsCommas(text), year))
    INPUTCHECK::refuseAsWritten(rt, file, place, valueAt(text, at, " \t"),
                                "values in a row are separated by blanks, tabs or commas");
  const std::string holds = "a deposition row holds " + std::to_string(columns) + " numbers";
  if (FIO::beginsWithNumber(text, year))
    INPUTCHECK::refuseAsWritten(rt, file, place, value, "does not read as a number; " + holds);
  if (numbersAfterFirst(text, columns - 1))
    INPUTCHECK::refuseAsWritten(rt, file, place, value, "does not read as a year; " + holds);
  for (std::size_t later = line; later < lines.size(); ++later)
    if (holdsRow(lines[later], columns, year))
      INPUTCHECK::refuseAsWritten(rt, file, place, value,
                                  "does not read as a year, and a row follows on line " + std::to_string(later + 1));
}

/// A row read whole: the rows run in order of year, and a row that the run
/// uses holds no empty cell and only depositions that a site can get (none
/// below 0, none that only another unit gives). Rows that the run never uses
/// (before its start year, or after its last year) may stand in any order
/// among themselves, and their values are passed over unchecked.
void checkRow(FIO::Runtime& rt, int u, const std::vector<double>& row, const UsedKeys& used,
              PreviousRow& previous) {
  const std::size_t line = FIO::lastRead(rt, u).firstLine;
  const double key = row[0];
  const bool unusedPair =
      (used.before(key) && used.before(previous.key)) || (used.after(key) && used.after(previous.key));
  if (previous.line != 0 && !(key > previous.key) && !unusedPair) refuseOrder(rt, u, line, previous.line);
  if (used.within(key))
    INPUTBOUNDS::check(rt, u, INPUTBOUNDS::DepositionRow, row);
  else
    INPUTBOUNDS::passOver(rt, u, row.size());
  previous = {key, line};
}

/// The next row of the table, as readRow reads it; a row that does not read
/// may end the table only where checkUnreadRow lets it, and one that reads
/// is checked by checkRow.
int readTableRow(FIO::Runtime& rt, int u, std::vector<double>& row, const UsedKeys& used, PreviousRow& previous) {
  const int status = readRow(rt, u, row);
  if (status == FIO::READ_BADVALUE) checkUnreadRow(rt, u, row.size(), used);
  if (status == FIO::READ_OK) checkRow(rt, u, row, used, previous);
  return status;
}

/// The columns of the table are counted on its heading, line 1, by the
/// separators between its names: tabs (or commas or semicolons). Names
/// separated by blanks count as one.
[[noreturn]] void refuseHeading(FIO::Runtime& rt, int u, int nCols, int found) {
  const std::vector<std::string>& lines = rt.units.at(u).lines;
  const std::string_view heading = lines.empty() ? std::string_view() : FIO::trim(lines[0]);
  const std::string names = std::to_string(nCols) + " names";
  std::string what, rule;
  if (heading.empty()) {
    what = "line 1 is empty";
    rule = "it holds the heading, " + names + " separated by tabs";
  } else if (found == 1 && heading.find_first_of(" \t") != std::string_view::npos) {
    what = "the heading's names are separated by blanks";
    rule = "they are separated by tabs";
  } else {
    what = "the heading holds " + std::to_string(found) + (found == 1 ? " name" : " names");
    rule = "it holds " + names + ", one for each column";
  }
  INPUTCHECK::refuseAsWritten(rt, FIO::connectedName(rt, u), "line 1", what, rule);
}

/// Read rows into the first row of the table until its key reaches the
/// start key.
void findStart(FIO::Runtime& rt, int u, const std::string& file, const UsedKeys& used, std::vector<double>& first,
               PreviousRow& previous) {
  do {
    if (readTableRow(rt, u, first, used, previous) != FIO::READ_OK)
      cannotContinue(rt, {"Error in reading file", file}, "It seems it is only one line long!?");
  } while (used.before(first[0]));
}

}  // namespace

void READTHEFILE2(FIO::Runtime& rt, std::string_view prefix, std::string_view name, double start, double last,
                  std::vector<std::vector<double>>& table, int nCols, int& nLines, int& row,
                  std::string_view startNote) {
  std::string file(FIO::rtrim(prefix));
  file.append(name);
  if (file.size() > FileNameLength) file.resize(FileNameLength);
  int u = -1;
  MYOPENFILE::OPENFILE(rt, u, file, "old", "read");
  int n = 0, c = 0;
  GETDIM(rt, u, n, c);
  nLines = n;
  if (c != nCols) {
    FIO::say(rt, {"Unexpected number of columns in file", file});
    FIO::say(rt, {"Expected ", nCols, " columns, but found ", c});
    refuseHeading(rt, u, nCols, c);
  }
  // n counts the lines of the file, so the table is never larger than the file.
  table.assign(static_cast<std::size_t>(n) + 1, std::vector<double>(static_cast<std::size_t>(c), 0.0));
  if (FIO::READ_STATUS(rt, u) != FIO::READ_OK)
    cannotContinue(rt, {"Couldn't read the file", file}, "Check that it is not empty and make sure it is a text file");
  const UsedKeys used{nearestWhole(start), nearestWhole(last)};
  PreviousRow previous;
  findStart(rt, u, file, used, table[0], previous);
  row = 1;
  int i = 1;
  for (;;) {
    if (i > n) cannotContinue(rt, {"Capacity exceeded, too many lines in file", file});
    ++i;
    if (readTableRow(rt, u, table[static_cast<std::size_t>(i - 1)], used, previous) != FIO::READ_OK) break;
  }
  FIO::close(rt, u);
  // The warning waits for the whole table, so that a table whose rows do not
  // run in order of year stops without it.
  if (nearestWhole(table[0][0]) != used.first) {
    FIO::say(rt, {"Could not find", start, "in the file", file});
    if (!startNote.empty()) FIO::say(rt, {startNote});
  }
  std::vector<double>& sentinel = table[static_cast<std::size_t>(i - 1)];
  sentinel = table[static_cast<std::size_t>(i - 2)];
  sentinel[0] = std::numeric_limits<double>::max();
}

void QUILDERDRIVERS(FIO::Runtime& rt, State& st, double time, double& dt, double& dep1, double& dep2,
                    double& dep3, double& dep4, double& dep5, double& dep6, double& dep7, double& dep8,
                    SiteRecord& site) {
  if (time < site.lastDriverTime) st.DepositionTableRow = 1;
  site.lastDriverTime = time;
  const std::vector<std::vector<double>>& table = site.depositionTable;
  const int rows = static_cast<int>(table.size());
  const auto usable = [&](int r) {
    return r >= 1 && r <= rows && table[static_cast<std::size_t>(r - 1)].size() >= TYPES::DepositionColumns;
  };
  const auto key = [&](int r) { return table[static_cast<std::size_t>(r - 1)][0]; };
  const double tolerance = dt * sp(0.001f);
  int& r = st.DepositionTableRow;
  while (usable(r + 1) && std::fabs(key(r + 1) - time) < tolerance) ++r;
  if (!usable(r) || !usable(r + 1)) {
    FIO::say(rt, {"The deposition table has no row", r + 1, "for the time", time});
    FIO::say(rt, {"Rows in the table:", rows});
    EXITPROGRAM(rt);
  }
  dt = key(r + 1) - time;
  const std::vector<double>& v = table[static_cast<std::size_t>(r - 1)];
  dep1 = v[1];
  dep2 = v[2];
  dep3 = v[3];
  dep4 = v[4];
  dep5 = v[5];
  dep6 = v[6];
  dep7 = v[7];
  dep8 = v[8];
}

}  // namespace SITEDATA
