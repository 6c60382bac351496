#include "LOCALWEATHERING.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>

#include "GENERALDATA.h"
#include "INPUTBOUNDS.h"
#include "MYOPENFILE.h"
#include "PLATFORM.h"
#include "STOP.h"
#include "TEXTUTIL.h"

namespace LOCALWEATHERING {
namespace {

constexpr std::size_t WordLength = 80;             ///< characters of a name word read from the table
constexpr std::size_t FormatLength = 6;            ///< characters of the format word
constexpr double RefInverseTemperature = 0.00356;  ///< inverse of the reference temperature of MineralPk, 1/K (about 281 K)
constexpr double MinBaseCationEq = 1e-7;           ///< below this MineralBcEq (eq/mol) the Al number takes its place

/// The folder part of a path: up to and including its last '\', ':' or '/';
/// empty when the path holds none of them (the table is then looked for in
/// the working directory only).
std::string_view folderPart(std::string_view path) {
  const std::size_t p = path.find_last_of("\\:/");
  return p == std::string_view::npos ? std::string_view{} : path.substr(0, p + 1);
}

/// Size every table for n minerals.
void allocateTables(FIO::Runtime& rt, WEATH::State& s, int nMinerals) {
  const std::size_t n = static_cast<std::size_t>(std::max(nMinerals, 0));
  try {
    s.MineralNames.assign(n, std::string());
    s.MineralPk.assign(n, {});
    s.MineralEa.assign(n, {});
    s.MineralCoef.assign(n, {});
    s.MineralStoich.assign(n, {});
    s.MineralBcEq.assign(n, 0.0);
    s.MineralRateK.assign(n, {});
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {"Allocation failure in initweath"});
    EXITPROGRAM(rt);
  }
}

/// Do the stored names differ from the requested ones?
bool namesDiffer(const WEATH::State& s, std::span<const std::string> names) {
  const std::size_t n = std::min(names.size(), s.MineralNames.size());
  for (std::size_t k = 0; k < n; ++k)
    if (FIO::trim(s.MineralNames[k]) != FIO::rtrim(names[k])) return true;
  return false;
}

/// Base-cation and Na equivalents released per mol: 2 Ca + 2 Mg + K + Na.
double baseCationEq(const std::array<double, WEATH::nElements>& S) {
  return 2 * S[WEATH::Ca] + 2 * S[WEATH::Mg] + S[WEATH::K] + S[WEATH::Na];
}

/// MineralBcEq and the rate constants of every mineral at TK (kelvin).
void recomputeRates(WEATH::State& s, double timeUnit, double TK) {
  for (std::size_t j = 0; j < s.MineralRateK.size(); ++j) {
    s.MineralBcEq[j] = baseCationEq(s.MineralStoich[j]);
    if (s.MineralBcEq[j] < MinBaseCationEq) s.MineralBcEq[j] = s.MineralStoich[j][WEATH::Al];
    for (int r = 0; r < WEATH::nReactions; ++r)
      s.MineralRateK[j][r] =
          timeUnit * std::pow(10.0, -(s.MineralPk[j][r] + s.MineralEa[j][r] * (1.0 / TK - RefInverseTemperature)));
  }
}

/// The stop at the end of the table `file` with minerals still to find:
/// those whose entry is not filled (by name, or by number without names).
[[noreturn]] void notAllFound(FIO::Runtime& rt, const WEATH::State& s, std::span<const std::string> names,
                              std::string_view file) {
  FIO::say(rt, {"Failed to find all specified minerals in the mineraldata file"});
  FIO::say(rt, {"Is it possible that you misspelled a mineral name?"});
  std::string missing;
  for (std::size_t k = 0; k < s.MineralBcEq.size(); ++k) {
    if (s.MineralBcEq[k] >= 0.0) continue;
    missing.append(missing.empty() ? "" : ", ");
    missing.append(k < names.size() ? std::string(FIO::trim(names[k])) : "mineral " + std::to_string(k + 1));
  }
  FIO::say(rt, {std::string("Not found in the file ").append(file).append(": ").append(missing)});
  EXITPROGRAM(rt);
}

/// Search forward in the table `file` for the next record of a requested
/// mineral; returns the index (from 0) it is stored under: the first
/// requested name it matches, or `m` without names. Records of other
/// minerals are passed over.
std::size_t nextRecord(FIO::Runtime& rt, const WEATH::State& s, int u, std::span<const std::string> names,
                       std::size_t m, std::string& v, std::string_view file) {
  for (;;) {
    if (FIO::READ_STATUS(rt, u, FIO::TXT(v, WordLength)) != FIO::READ_OK) notAllFound(rt, s, names, file);
    FIO::say(rt, {FIO::trim(v)});
    if (names.empty()) return m;
    for (std::size_t k = 0; k < names.size(); ++k)
      if (MATCHES(names[k], v)) return k;
    for (int skip = 0; skip < 4; ++skip) FIO::READ(rt, u);
  }
}

/// A record whose rate law would divide by zero: a brake or half-saturation
/// value that is not positive, or a mineral that releases neither base
/// cations, Na nor Al. `line` is the line of its coefficients.
void checkRecord(FIO::Runtime& rt, const WEATH::State& s, std::size_t j, std::string_view file, int line) {
  const auto& c = s.MineralCoef[j];
  const auto& S = s.MineralStoich[j];
  const bool brakesOk = c[WEATH::AlLimit] > 0.0 && c[WEATH::OrganicLimit] > 0.0 && c[WEATH::BcLimit] > 0.0;
  const bool releaseOk = baseCationEq(S) >= MinBaseCationEq || S[WEATH::Al] > 0.0;
  if (brakesOk && releaseOk) return;
  FIO::say(rt, {std::string("Mineral ").append(FIO::trim(s.MineralNames[j])).append(" in the file ").append(file)});
  if (!brakesOk)
    FIO::say(rt, {"has a non-positive limit (coefficients 7, 8 or 9) on line", line});
  else
    FIO::say(rt, {"releases neither Ca, Mg, K, Na nor Al"});
  EXITPROGRAM(rt);
}

/// The four value lines of the record of mineral j, each through its
/// layout, its values named with `of` (" of Biotite"); returns the line of
/// the coefficients.
int readRecordValues(FIO::Runtime& rt, WEATH::State& s, int u, std::size_t j, const std::string& of) {
  FIO::READ(rt, u, std::span<double>(s.MineralPk[j]));
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::MineralPkLine, s.MineralPk[j], of);
  FIO::READ(rt, u, std::span<double>(s.MineralEa[j]));
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::MineralTemperatureLine, s.MineralEa[j], of);
  FIO::READ(rt, u, std::span<double>(s.MineralCoef[j]));
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::MineralCoefficientLine, s.MineralCoef[j], of);
  const int coefLine = static_cast<int>(rt.units.at(u).line);
  FIO::READ(rt, u, std::span<double>(s.MineralStoich[j]));
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::MineralStoichiometryLine, s.MineralStoich[j], of);
  return coefLine;
}

/// Read the records of the requested minerals from the table `file`.
void readTable(FIO::Runtime& rt, WEATH::State& s, bool printFlag, std::span<const std::string> names,
               const std::string& file) {
  int u = -1;
  MYOPENFILE::OPENFILE(rt, u, file, "old", "read");
  std::string word;
  FIO::READ(rt, u, FIO::VERSION(word, FormatLength));
  if (!COMPARECHARS(word, WEATH::MineralDataFormat)) {
    FIO::say(rt, {"the file mineraldata has an unknown data format (not 2.0)"});
    FIO::pause(rt, "press .lt.command.gt.q to exit");
    EXITPROGRAM(rt);
  }
  int nComments = 0;
  FIO::READ(rt, u, nComments);
  INPUTBOUNDS::check(rt, u, INPUTBOUNDS::MineralCommentLine, std::array{static_cast<double>(nComments)});
  for (int i = 0; i < nComments; ++i) FIO::READ(rt, u);
  if (printFlag) FIO::say(rt, {"Order of minerals:"});
  std::fill(s.MineralBcEq.begin(), s.MineralBcEq.end(), -1.0);
  std::string v;
  for (std::size_t m = 0; m < s.MineralNames.size(); ++m) {
    const std::size_t j = nextRecord(rt, s, u, names, m, v, file);
    if (printFlag) FIO::say(rt, {"Mineral", static_cast<int>(m + 1), ":", FIO::trim(v)});
    FIO::storeText(s.MineralNames[j], v, TYPES::MineralNameLength);
    const int coefLine =
        readRecordValues(rt, s, u, j, " of " + std::string(j < names.size() ? FIO::rtrim(names[j]) : FIO::trim(v)));
    s.MineralBcEq[j] = baseCationEq(s.MineralStoich[j]);
    checkRecord(rt, s, j, file, coefLine);
  }
  if (!s.MineralBcEq.empty() && *std::min_element(s.MineralBcEq.begin(), s.MineralBcEq.end()) < 0.0) {
    FIO::say(rt, {"Error in reading file mineraldata, possible mismatch between "});
    FIO::say(rt, {"mineral names in mineraldata and input"});
    EXITPROGRAM(rt);
  }
  FIO::close(rt, u);
}

}  // namespace

bool MATCHES(std::string_view name, std::string_view word) {
  const std::size_t L = std::max(FIO::rtrim(name).size(), FIO::rtrim(word).size());
  if (L == 0) return false;
  return COMPARECHARS(name, word.substr(0, std::min(L - 1, word.size())));
}

void INIT(FIO::Runtime& rt, WEATH::State& s, double temperature, double timeUnit, int nMinerals, bool printFlag,
          std::span<const std::string> names, std::string_view path) {
  bool reread = false;
  std::string file;  // the table's name, set only when it is to be read
  const std::string_view folder = folderPart(path);
  if (!folder.empty()) {
    std::string local = std::string(folder).append(WEATH::MineralDataFile);
    if (PLATFORM::exists(local)) {
      file = std::move(local);
      reread = true;
      s.MineralDataSource = "local";
    } else {
      reread = s.MineralDataSource != "global";
      s.MineralDataSource = "global";
    }
  }
  if (nMinerals != s.LoadedMineralCount) {
    s.LoadedMineralCount = nMinerals;
    reread = true;
    allocateTables(rt, s, nMinerals);
  } else if (!names.empty() && namesDiffer(s, names)) {
    reread = true;
  }
  const double TK = temperature < 200.0 ? temperature + 273.2 : temperature;
  // The constants also follow the time unit they are scaled to.
  const bool recompute = reread || TK != s.LastRateTemperature || timeUnit != s.LastTimeUnit;
  s.LastRateTemperature = TK;
  s.LastTimeUnit = timeUnit;
  // The table is opened even for a site without minerals; it then gives none.
  if (reread) {
    if (file.empty()) file = WEATH::MineralDataFile;
    readTable(rt, s, printFlag, names, file);
  }
  if (recompute) recomputeRates(s, timeUnit, TK);
}

}  // namespace LOCALWEATHERING
