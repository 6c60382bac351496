// Stored fingerprints of result files: a run's result files must keep the
// fingerprints stored for its configuration in tests/data/fingerprints, one
// line per file, its name and the FNV-1a 64 of its bytes. A change meant to
// change results rewrites the store with QUILDER_UPDATE_FINGERPRINTS=1 and
// names the files that changed in its commit message; any other change must
// leave them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>

#include "TestSupport.h"

namespace fingerprints {

namespace fs = std::filesystem;

/// FNV-1a, 64 bits, of the bytes of a text.
inline std::uint64_t fnv1a64(const std::string& bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const unsigned char b : bytes) {
    h ^= b;
    h *= 0x100000001b3ULL;
  }
  return h;
}

inline std::string hex(std::uint64_t v) {
  std::ostringstream s;
  s << std::hex;
  s.width(16);
  s.fill('0');
  s << v;
  return s.str();
}

/// The fingerprint of a file's bytes.
inline std::string of(const fs::path& file) { return hex(fnv1a64(testsupport::readFile(file))); }

using Fingerprints = std::map<std::string, std::string>;  // file name -> fingerprint, sorted by name

inline const char* const UpdateVariable = "QUILDER_UPDATE_FINGERPRINTS";

/// A configuration whose result files are fingerprinted: its name (the
/// store's), the run it is ("the demo run"), the test file that checks it
/// and its tests, as a filter of the test program.
struct Configuration {
  std::string name;
  std::string run;
  std::string source;
  std::string tests;
};

inline fs::path storeOf(const Configuration& c) {
  return fs::path(QUILDER_SOURCE_DIR) / "tests/data/fingerprints" / (c.name + ".txt");
}

inline std::string header(const Configuration& c) {
  return "# Fingerprints (FNV-1a 64 of the bytes) of the result files of " + c.run + "\n"
         "# \"" + c.name + "\", checked by " + c.source + ": one line per file,\n"
         "# its name and its fingerprint. A change meant to change results rewrites\n"
         "# this file in the same commit with\n"
         "#   QUILDER_UPDATE_FINGERPRINTS=1 build/tests/quilder_tests --gtest_filter='" + c.tests + "'\n"
         "# and its commit message names the files that changed and why.\n";
}

inline Fingerprints readStore(const fs::path& file) {
  Fingerprints stored;
  std::istringstream in(testsupport::readFile(file));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string name, print;
    if (words >> name >> print) stored[name] = print;
  }
  return stored;
}

inline void writeStore(const Configuration& c, const Fingerprints& prints) {
  std::string text = header(c);
  for (const auto& [name, print] : prints) text += name + " " + print + "\n";
  testsupport::writeFile(storeOf(c), text);
}

/// The names of the files that differ between the stored and the new
/// fingerprints, each with what differs; empty when none does.
inline std::string differences(const Fingerprints& stored, const Fingerprints& now) {
  std::string out;
  for (const auto& [name, print] : now) {
    const auto s = stored.find(name);
    if (s == stored.end())
      out += "  " + name + ": new file, no stored fingerprint\n";
    else if (s->second != print)
      out += "  " + name + ": " + print + ", stored " + s->second + "\n";
  }
  for (const auto& [name, print] : stored)
    if (!now.count(name)) out += "  " + name + ": not written by the run\n";
  return out;
}

/// Compare `now` with the store of `c`, or, with the update variable set,
/// write the store.
inline void expectStored(const Configuration& c, const Fingerprints& now) {
  ASSERT_FALSE(now.empty());
  const fs::path store = storeOf(c);
  const char* update = std::getenv(UpdateVariable);
  if (update && std::string(update) == "1") {
    writeStore(c, now);
    std::cout << "Wrote the fingerprints of " << now.size() << " files to " << store.string() << "\n";
    return;
  }
  ASSERT_TRUE(fs::exists(store)) << store << " is missing; " << UpdateVariable << "=1 writes it";
  const std::string diff = differences(readStore(store), now);
  EXPECT_TRUE(diff.empty()) << "Result files of " << c.run << " \"" << c.name
                            << "\" that differ from their stored fingerprints (" << store.string() << "):\n"
                            << diff << "A change meant to change them: rerun with " << UpdateVariable
                            << "=1 and name the files in its commit message.";
}

}  // namespace fingerprints
