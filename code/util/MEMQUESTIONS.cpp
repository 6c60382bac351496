#include "MEMQUESTIONS.h"

#include <array>

#include "MYOPENFILE.h"

namespace {

/// Open the memory file (created empty when missing) on the lowest free unit
/// from 20 upward, without the checks and the log line of OPENFILE.
int openMemoryFile(FIO::Runtime& rt, std::string_view MemoryFile) {
  const int unit = MYOPENFILE::GETFILEUNIT(rt);
  if (FIO::openUnit(rt, unit, MemoryFile, "unknown", "readwrite", "asis") != 0)
    FIO::stop(rt, FIO::EXIT_FATAL, std::string(" Can not open the memory file ").append(FIO::rtrim(MemoryFile)));
  return unit;
}

/// The first line of the open memory file; blank when the file has none.
std::string rememberedLine(FIO::Runtime& rt, int unit, std::size_t length) {
  std::string text;
  if (FIO::readLineStatus(rt, unit, text, length) != FIO::READ_OK) text.clear();
  FIO::rewind(rt, unit);
  return text;
}

/// Show "prompt[default]:" and read the typed line (its first 70 characters);
/// the end of the console input counts as an empty answer.
std::string ask(FIO::Runtime& rt, std::string_view prompt, std::string_view remembered) {
  FIO::writeText(rt, FIO::CONSOLE,
                 std::string(FIO::rtrim(prompt)).append("[").append(FIO::rtrim(remembered)).append("]:"));
  std::string typed;
  FIO::ask(rt, typed);
  std::string counted;
  FIO::storeText(counted, typed, MemAnswerLength);
  return counted;
}

/// Make `text` the only line of the memory file and close it.
void remember(FIO::Runtime& rt, int unit, std::string_view MemoryFile, std::string_view text) {
  FIO::close(rt, unit);
  if (FIO::openUnit(rt, unit, MemoryFile, "replace", "write", "asis") != 0)
    FIO::stop(rt, FIO::EXIT_FATAL, std::string(" Can not write the memory file ").append(FIO::rtrim(MemoryFile)));
  FIO::writeLine(rt, unit, text);
  FIO::close(rt, unit);
}

}  // namespace

void MEMCHAR(FIO::Runtime& rt, std::string_view MemoryFile, std::string_view prompt, std::string& answer,
             std::size_t answerLength) {
  const int unit = openMemoryFile(rt, MemoryFile);
  answer = rememberedLine(rt, unit, answerLength);
  const std::string typed = ask(rt, prompt, answer);
  if (!FIO::trim(typed).empty()) FIO::storeText(answer, typed, answerLength);
  remember(rt, unit, MemoryFile, FIO::trim(answer));
}

void MEMNUMBER(FIO::Runtime& rt, std::string_view MemoryFile, std::string_view prompt, double& value) {
  const int unit = openMemoryFile(rt, MemoryFile);
  std::string line = rememberedLine(rt, unit, MemAnswerLength);
  const std::string typed = ask(rt, prompt, line);
  if (!FIO::trim(typed).empty()) {
    line = typed;
    std::string padded = typed;
    padded.resize(MemAnswerLength, ' ');  // the whole 70-character line is remembered
    remember(rt, unit, MemoryFile, padded);
  } else {
    FIO::close(rt, unit);
  }
  double read = value;
  if (FIO::readFromText(line, std::array{FIO::toReadItem(read)}) == FIO::READ_OK) value = read;
}
