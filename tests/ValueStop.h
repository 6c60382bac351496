// The stop for a value of an input file beyond its bound, as the tests of
// the readers look for it in the console.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testsupport {

/// A case of a value beyond its bound: the text that holds it (a file, or
/// the line's new text), the line the stop names (from 1), the value as the
/// stop names it ("FolRespFrac is 10", or a cell "5.1,,5.3") and the rule
/// (a part of it will do).
struct ValueStop {
  std::string text;
  std::size_t line;
  const char* value;
  const char* rule;
};

/// `console` holds the stop of `k` in `file`: "Error in file F, line N:",
/// then the value followed by its colon, and the rule.
inline void expectValueStop(const std::string& console, std::string_view file, const ValueStop& k) {
  EXPECT_NE(console.find(std::string(" Error in file ").append(file).append(", line ").append(std::to_string(k.line)) +
                         ":\n"),
            std::string::npos)
      << console;
  EXPECT_NE(console.find(std::string(" ").append(k.value).append(":")), std::string::npos) << console;
  EXPECT_NE(console.find(k.rule), std::string::npos) << console;
}

}  // namespace testsupport
