// The folders of code/ form one stack, lowest first: util, model, input,
// processes, chemistry, output, driver. A file includes headers of its own
// folder and of the folders below it only. These tests read the include lines
// of every file under code/ and name each one that leaves the stack.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 7> Stack{"util", "model", "input", "processes", "chemistry", "output", "driver"};

/// Position of `folder` in the stack (0 lowest), -1 when it is not in it.
int level(const std::string& folder) {
  const auto at = std::find(Stack.begin(), Stack.end(), folder);
  return at == Stack.end() ? -1 : static_cast<int>(at - Stack.begin());
}

/// One message for every file under `code` whose folder is not in the stack
/// and for every quoted include that does not keep to it: "code/FILE:LINE:
/// "HEADER"" and why. Every folder is on the include path, so a header is
/// found by its file name, which must belong to exactly one file under `code`.
std::vector<std::string> includeFaults(const fs::path& code) {
  std::vector<fs::path> files;
  std::map<std::string, std::vector<std::string>> foldersOf;  // file name -> folders that hold it
  for (const auto& entry : fs::recursive_directory_iterator(code)) {
    if (!entry.is_regular_file()) continue;
    files.push_back(entry.path());
    foldersOf[entry.path().filename().string()].push_back(
        fs::relative(entry.path().parent_path(), code).generic_string());
  }
  std::sort(files.begin(), files.end());

  const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<std::string> faults;
  for (const fs::path& file : files) {
    const std::string folder = fs::relative(file.parent_path(), code).generic_string();
    const std::string name = "code/" + fs::relative(file, code).generic_string();
    if (level(folder) < 0) {
      faults.push_back(name + ": the folder code/" + folder + " is not in the stack");
      continue;
    }
    std::ifstream in(file);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string header = m[1];
      const std::string at = name + ":" + std::to_string(n) + ": \"" + header + "\"";
      const std::vector<std::string>& holders = foldersOf[fs::path(header).filename().string()];
      if (holders.size() != 1) {
        faults.push_back(at + (holders.empty() ? " is no file under code/" : " is the name of files in several folders"));
      } else if (level(holders.front()) > level(folder)) {
        faults.push_back(at + " is in code/" + holders.front() + ", above code/" + folder);
      }
    }
  }
  return faults;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text.append(l).append("\n");
  return text;
}

TEST(IncludeStack, NoIncludeOfTheCodeRunsUpward) {
  const std::vector<std::string> faults = includeFaults(fs::path(QUILDER_SOURCE_DIR) / "code");
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

// A small tree with one include of each kind shows what the check reports,
// and that includes within a folder and down the stack pass.
class IncludeStackFixture : public testsupport::TempDirTest {};

TEST_F(IncludeStackFixture, NamesEachIncludeThatLeavesTheStack) {
  using testsupport::writeFile;
  writeFile("code/util/FIO.h", "#pragma once\n");
  writeFile("code/model/SOILLAYER.h", "#pragma once\n#include <vector>\n#include \"FIO.h\"\n");
  writeFile("code/input/READER.h", "#pragma once\n#include \"SOILLAYER.h\"\n");
  writeFile("code/input/READER.cpp", "#include \"READER.h\"\n\n  #  include \"HYDRO.h\"\n#include \"GONE.h\"\n");
  writeFile("code/processes/HYDRO.h", "#pragma once\n#include \"READER.h\"\n#include \"MAIN.h\"\n");
  writeFile("code/output/SAME.h", "#pragma once\n");
  writeFile("code/chemistry/SAME.h", "#pragma once\n");
  writeFile("code/driver/MAIN.h", "#pragma once\n#include \"HYDRO.h\"\n#include \"SAME.h\"\n");
  writeFile("code/extra/NOTE.h", "#pragma once\n");

  const std::vector<std::string> expected{
      "code/driver/MAIN.h:3: \"SAME.h\" is the name of files in several folders",
      "code/extra/NOTE.h: the folder code/extra is not in the stack",
      "code/input/READER.cpp:3: \"HYDRO.h\" is in code/processes, above code/input",
      "code/input/READER.cpp:4: \"GONE.h\" is no file under code/",
      "code/processes/HYDRO.h:3: \"MAIN.h\" is in code/driver, above code/processes",
  };
  EXPECT_EQ(includeFaults(dir() / "code"), expected);
}

}  // namespace
