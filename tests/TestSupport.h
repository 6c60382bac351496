// Shared helpers of the tests: a temporary working directory, small files,
// a Runtime with a scripted console, and running the program end to end.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "FIO.h"

namespace testsupport {

/// Write a file (folders created), with the lines as given.
inline void writeFile(const std::filesystem::path& path, const std::string& text) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The lines of a text, without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// Replace the first `from` in the file by `to`; a test failure when the
/// file does not hold it.
inline void editFile(const std::filesystem::path& file, const std::string& from, const std::string& to) {
  std::string text = readFile(file);
  const std::size_t at = text.find(from);
  ASSERT_NE(at, std::string::npos) << file << ": " << from;
  text.replace(at, from.size(), to);
  writeFile(file, text);
}

/// Replace value `v` (from 0) of line `line` (from 0) of a file by `value`;
/// the line's words are joined again with single blanks.
inline void setValue(const std::filesystem::path& file, std::size_t line, std::size_t v, const std::string& value) {
  std::vector<std::string> lines;
  std::istringstream in(readFile(file));
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  std::istringstream words(lines.at(line));
  std::vector<std::string> values;
  for (std::string w; words >> w;) values.push_back(w);
  values.at(v) = value;
  std::string joined, out;
  for (const std::string& w : values) joined += (joined.empty() ? "" : " ") + w;
  lines[line] = joined;
  for (const std::string& l : lines) out += l + "\n";
  writeFile(file, out);
}

/// A fresh temporary folder that is the working directory during the test.
class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = std::filesystem::temp_directory_path() / ("quilder-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(dir_);
    old_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::filesystem::path& dir() const { return dir_; }

 private:
  std::filesystem::path dir_, old_;
};

/// A Runtime whose console reads `input` and writes into `out`.
struct ScriptedConsole {
  std::istringstream in;
  std::ostringstream out;
  FIO::Runtime rt;
  explicit ScriptedConsole(const std::string& input = "") : in(input), rt(in, out) {}
  std::string text() const { return out.str(); }
};

/// Status of a call: 0 when it returned, else the exit status of its stop.
template <class F>
int status(F&& f) {
  try {
    f();
  } catch (const FIO::ProgramEnd& e) {
    return e.status;
  }
  return 0;
}

struct RunResult {
  int status;
  std::string output;
};

/// Run the program in `workdir` with `input` on its standard input.
inline RunResult runQuilder(const std::filesystem::path& workdir, const std::string& input = "") {
  writeFile(workdir / ".stdin", input);
  const std::string cmd = "cd '" + workdir.string() + "' && '" QUILDER_EXE "' < .stdin > .stdout 2>&1";
  const int raw = std::system(cmd.c_str());
  RunResult r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(workdir / ".stdout")};
  return r;
}

}  // namespace testsupport
