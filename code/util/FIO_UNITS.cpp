// The I/O layer's runtime and units: the run's console and connected units,
// opening a file (read whole into its lines, or connected for writing),
// closing and the questions about open units, the console line read, the
// plain stop and the texts' fixed-length rule. One of the files of FIO,
// with FIO_WRITE.cpp (writing), FIO_LAYOUT.cpp (layouts) and FIO_READ.cpp
// (reading).
#include "FIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>

#include "FIO_INTERNAL.h"
#include "PLATFORM.h"

namespace FIO {

// ---------------------------------------------------------------------------
// Runtime

Runtime::Runtime() : keyboard(&std::cin), screen(&std::cout) {}
Runtime::Runtime(std::istream& kb, std::ostream& sc) : keyboard(&kb), screen(&sc) {}
Runtime::~Runtime() { closeAll(); }

namespace {

/// Name `u` among the files whose numbers were not all declared, where the
/// runtime keeps such a list.
void noteUndeclared(Runtime& rt, const Unit& u) {
  if (!rt.undeclaredNumbers || !u.reading || u.scratch || u.numbersRead == u.numbersDeclared) return;
  rt.undeclaredNumbers->push_back(u.name + ": " + std::to_string(u.numbersRead) + " numbers read, " +
                                  std::to_string(u.numbersDeclared) + " declared, the first undeclared by line " +
                                  std::to_string(u.firstUndeclaredLine ? u.firstUndeclaredLine : u.lastRead.lastLine));
}

}  // namespace

void Runtime::closeAll() {
  if (rehearsal) rehearsal->release();
  for (auto& [number, u] : units) {
    noteUndeclared(*this, u);
    if (u.out) {
      if (u.lineOpen) std::fputc('\n', u.out);
      std::fclose(u.out);
      u.out = nullptr;
    }
  }
  units.clear();
  if (screenLineOpen) {
    *screen << '\n';
    screenLineOpen = false;
  }
  progressLineOpen = false;
  screen->flush();
}

// ---------------------------------------------------------------------------
// Texts

std::string_view rtrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return s.substr(0, n);
}

std::string_view trim(std::string_view s) {
  s = rtrim(s);
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return s.substr(i);
}

void storeText(std::string& dst, std::string_view src, std::size_t length) {
  dst.assign(rtrim(src.substr(0, std::min(length, src.size()))));
}

[[noreturn]] void programError(Runtime& rt, const std::string& what) {
  say(rt, {"Internal error in the I/O layer: " + what});
  throw ProgramEnd{EXIT_FATAL};
}

Unit& unitOf(Runtime& rt, int unit) {
  auto it = rt.units.find(unit);
  if (it == rt.units.end()) programError(rt, "unit " + std::to_string(unit) + " is not connected");
  return it->second;
}

// ---------------------------------------------------------------------------
// Units

namespace {

/// The UTF-8 byte-order mark that some editors write at the start of a file.
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

/// The lines of a file; one trailing carriage return is dropped from each,
/// and a byte-order mark from the start of the first.
int loadLines(const std::string& path, std::vector<std::string>& lines) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return errno ? errno : EIO;
  std::ostringstream all;
  all << in.rdbuf();
  const std::string data = all.str();
  lines.clear();
  std::size_t start = std::string_view(data).starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    if (end == std::string::npos) end = data.size();
    std::size_t len = end - start;
    if (len > 0 && data[start + len - 1] == '\r') --len;
    lines.emplace_back(data, start, len);
    start = end + 1;
  }
  return 0;
}

}  // namespace

int openUnit(Runtime& rt, int unit, std::string_view name, std::string_view status, std::string_view action,
             std::string_view position) {
  Unit u;
  u.name = std::string(rtrim(name));
  if (status == "scratch") {
    u.scratch = u.reading = u.writing = true;
    rt.units[unit] = std::move(u);
    return 0;
  }
  u.path = PLATFORM::hostPath(name);
  if (PLATFORM::isFolder(name)) return EISDIR;
  const bool exists = PLATFORM::exists(name);
  if (rt.rehearsal && (action == "write" || (!exists && status != "old"))) {
    // A rehearsal writes no file and makes none: a file to write takes
    // every line and keeps none, a file that the opening would make reads
    // as the empty file it would be.
    u.dropped = u.writing = action == "write";
    u.reading = !u.writing;
    rt.units[unit] = std::move(u);
    return 0;
  }
  if (action == "write") {
    errno = 0;
    u.out = std::fopen(u.path.c_str(), position == "append" ? "a" : "w");
    if (!u.out) return errno ? errno : EIO;
    u.writing = true;
  } else {
    if (!exists) {
      if (status == "old") return ENOENT;
      std::FILE* f = std::fopen(u.path.c_str(), "w");
      if (!f) return errno ? errno : EIO;
      std::fclose(f);
    }
    errno = 0;
    if (const int err = loadLines(u.path, u.lines)) return err;
    u.reading = true;
    if (position == "append") u.line = u.lines.size();
  }
  // The question whether a named file is open compares these keys: taking
  // them once spares a look-up in the file system per open unit and question.
  u.fileKey = PLATFORM::sameFileKey(u.path);
  if (const auto was = rt.units.find(unit); was != rt.units.end()) noteUndeclared(rt, was->second);
  rt.units[unit] = std::move(u);
  return 0;
}

void close(Runtime& rt, int unit) {
  auto it = rt.units.find(unit);
  if (it == rt.units.end()) return;
  Unit& u = it->second;
  noteUndeclared(rt, u);
  if (u.out) {
    if (u.lineOpen) std::fputc('\n', u.out);
    std::fclose(u.out);
  }
  rt.units.erase(it);
}

bool isConnected(const Runtime& rt, int unit) { return rt.units.count(unit) > 0; }

std::string connectedName(const Runtime& rt, int unit) {
  auto it = rt.units.find(unit);
  return it == rt.units.end() ? std::string() : it->second.name;
}

bool isOpenByName(const Runtime& rt, std::string_view name) {
  const std::string key = PLATFORM::sameFileKey(PLATFORM::hostPath(name));
  for (const auto& [number, u] : rt.units)
    if (!u.scratch && u.fileKey == key) return true;
  return false;
}

bool readConsoleLine(Runtime& rt, std::string& line) {
  if (rt.rehearsal) rt.rehearsal->release();
  rt.screen->flush();
  if (!std::getline(*rt.keyboard, line)) {
    line.clear();
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  rt.screenLineOpen = rt.progressLineOpen = false;
  return true;
}

bool ask(Runtime& rt, std::string& answer) {
  if (rt.rehearsal) throw Unasked{};
  return readConsoleLine(rt, answer);
}

void stop(Runtime& rt, int status, std::string_view text) {
  if (rt.rehearsal) rt.rehearsal->release();
  if (!text.empty()) writeLine(rt, CONSOLE, text);
  throw ProgramEnd{status};
}

// ---------------------------------------------------------------------------
// Rehearsal

Rehearsal::Rehearsal(Runtime& rt)
    : rt_(rt),
      held_(std::make_unique<std::ostringstream>()),
      screen_(rt.screen),
      screenLineOpen_(rt.screenLineOpen),
      progressLineOpen_(rt.progressLineOpen),
      uncaught_(std::uncaught_exceptions()) {
  if (rt.rehearsal) programError(rt, "a rehearsal began within another");
  for (const auto& [number, u] : rt.units) unitsBefore_.push_back(number);
  rt.screen = held_.get();
  rt.rehearsal = this;
}

void Rehearsal::release() {
  if (released_) return;
  released_ = true;
  rt_.screen = screen_;
  *rt_.screen << held_->view();
}

Rehearsal::~Rehearsal() {
  if (std::uncaught_exceptions() > uncaught_) {
    release();
  } else if (!released_) {
    rt_.screen = screen_;
    rt_.screenLineOpen = screenLineOpen_;
    rt_.progressLineOpen = progressLineOpen_;
  }
  rt_.rehearsal = nullptr;
  // Its units took no file to write (every one it connected for writing is
  // dropped), so closing them completes nothing.
  std::erase_if(rt_.units, [this](const auto& entry) {
    return std::find(unitsBefore_.begin(), unitsBefore_.end(), entry.first) == unitsBefore_.end();
  });
}

}  // namespace FIO
