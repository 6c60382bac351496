// A shortened copy of the demo for sweeps of mutated input: one scenario
// combination (the management scenario with a thinning), from 2090 to 2100,
// with the years of the climate, the management and the calibration targets
// moved on by a hundred years so that the observed climate window, the
// thinning and the observations fall into the run.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <mutex>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestSupport.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

namespace shortdemo {

namespace fs = std::filesystem;

inline const char* const Site = "data/sites/Skogaby/";

constexpr int StartYear = 2090;  ///< first year of the shortened run
constexpr int EndYear = 2100;    ///< its last year, that of every run

/// Replace the first `from` in the file by `to`.
inline void replaceIn(const fs::path& file, const std::string& from, const std::string& to) {
  std::string text = testsupport::readFile(file);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << file << ": " << from;
  text.replace(at, from.size(), to);
  testsupport::writeFile(file, text);
}

/// Every year 19xx or 20xx on the data lines (those starting with a digit)
/// moved on by a hundred years.
inline void shiftYears(const fs::path& file) {
  static const std::regex year("(^|[^0-9.])((19|20)[0-9][0-9])(?![0-9.])");
  std::istringstream in(testsupport::readFile(file));
  std::string out, line;
  while (std::getline(in, line)) {
    if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0]))) {
      std::string shifted;
      auto from = line.cbegin();
      for (std::sregex_iterator m(line.begin(), line.end(), year), end; m != end; ++m) {
        shifted.append(from, (*m)[2].first);
        shifted += std::to_string(std::stoi((*m)[2].str()) + 100);
        from = (*m)[2].second;
      }
      shifted.append(from, line.cend());
      line = shifted;
    }
    out += line + "\n";
  }
  testsupport::writeFile(file, out);
}

/// The shortened demo in `dir`. With `everyFile` the second deposition table
/// and the management scenario without harvests stay, unread, beside the
/// files of the run.
inline void makeSite(const fs::path& dir, bool everyFile = false) {
  fs::copy(QUILDER_SOURCE_DIR "/examples/demo", dir, fs::copy_options::recursive);
  const fs::path site = dir / Site;
  if (!everyFile) {
    fs::remove(site / "Skogaby.dep2");
    fs::remove(site / "Skogaby.sce1");
  }
  replaceIn(dir / "data/common/initfile.txt", "1 2    ! deposition", "1      ! deposition");
  replaceIn(dir / "data/common/initfile.txt", "1 2    ! management", "2      ! management");
  replaceIn(site / "Skogaby.soil", "4 1950 2100",
            "4 " + std::to_string(StartYear) + " " + std::to_string(EndYear));
  shiftYears(site / "Skogaby.clim1");
  shiftYears(site / "Skogaby.sce2");
  shiftYears(site / "Skogaby.cal");
}

/// Longest run of a sweep case: a run that takes longer hangs.
constexpr int TimeLimitSeconds = 60;

/// What a run of the program in a site folder left.
struct TimedRun {
  bool signalled = false;  ///< ended by a signal
  int status = -1;         ///< its exit status (124 when the time limit ended it)
  std::string out, err;    ///< its standard output and error
};

/// The program run in `dir` with empty input, ended after TimeLimitSeconds.
inline TimedRun runTimed(const fs::path& dir) {
  const std::string cmd = "cd '" + dir.string() + "' && timeout -k 5 " + std::to_string(TimeLimitSeconds) +
                          " '" QUILDER_EXE "' < /dev/null > .stdout 2> .stderr";
  const int raw = std::system(cmd.c_str());
  TimedRun r;
  r.signalled = !WIFEXITED(raw);
  if (!r.signalled) r.status = WEXITSTATUS(raw);
  r.out = testsupport::readFile(dir / ".stdout");
  r.err = testsupport::readFile(dir / ".stderr");
  return r;
}

/// The watch over the cases of a sweep that runs the program in the test's
/// own process (testsupport::runInProcess), where a hang or a crash of one
/// case would end the whole test without naming it: a case that runs longer
/// than TimeLimitSeconds ends the test program with status 124, and a crash
/// (a fatal signal, or an AddressSanitizer report, after which it ends the
/// program) is reported with the case, both on standard error. One guard at
/// a time.
class CaseGuard {
 public:
  CaseGuard() : thread_([this] { watch(); }) {
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_set_death_callback(reportCase);
#else
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i)
      previous_[i] = std::signal(FatalSignals[i], reportSignal);
#endif
  }
  ~CaseGuard() {
#ifdef __SANITIZE_ADDRESS__
    __sanitizer_set_death_callback(nullptr);
#else
    for (std::size_t i = 0; i < std::size(FatalSignals); ++i) std::signal(FatalSignals[i], previous_[i]);
#endif
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  CaseGuard(const CaseGuard&) = delete;
  CaseGuard& operator=(const CaseGuard&) = delete;

  /// The case `what` begins.
  void start(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::size_t n = std::min(what.size(), sizeof current() - 1);
    std::memcpy(current(), what.data(), n);
    current()[n] = '\0';
    deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(TimeLimitSeconds);
  }

 private:
  /// The signals of a crash; AddressSanitizer handles them itself.
  static constexpr int FatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

  /// The case running, where a signal handler can read it.
  static char (&current())[512] {
    static char text[512] = "";
    return text;
  }

  /// Write `text` to standard error, as a signal handler may.
  static void say(const char* text) {
    if (::write(STDERR_FILENO, text, std::strlen(text)) < 0) return;
  }

  static void reportCase() {
    say("\nThe case that ended the test program: ");
    say(current());
    say("\n");
  }

  /// The crash's signal: the case, then the signal's own end of the program.
  static void reportSignal(int s) {
    reportCase();
    std::signal(s, SIG_DFL);
    std::raise(s);
  }

  void watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return done_; }))
      if (std::chrono::steady_clock::now() > deadline_) {
        std::cerr << "no end within " << TimeLimitSeconds << " s: " << current() << std::endl;
        std::_Exit(124);
      }
  }

  using Handler = void (*)(int);
  [[maybe_unused]] Handler previous_[std::size(FatalSignals)] = {};  ///< the handlers before the guard's
  std::mutex mutex_;
  std::condition_variable wake_;
  bool done_ = false;
  std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
  std::thread thread_;  ///< last: it starts once the rest is made
};

/// The input files of the site, in a fixed order.
inline std::vector<fs::path> inputFiles(const fs::path& dir) {
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(dir / "data"))
    if (e.is_regular_file() && e.path().parent_path().filename() != "results")
      files.push_back(fs::relative(e.path(), dir));
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace shortdemo
