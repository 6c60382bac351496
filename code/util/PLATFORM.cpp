/*
 * Answers questions about model file names on the host file system, each name first mapped by
 * hostPath. The error_code overloads make a failing query answer false instead of throwing.
 */
#include "PLATFORM.h"

#include <filesystem>
#include <system_error>

namespace PLATFORM {

std::string hostPath(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && name[n - 1] == ' ') --n;
  std::string path(name.substr(0, n));
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

bool exists(std::string_view name) {
  std::error_code ec;
  return std::filesystem::exists(hostPath(name), ec);
}

bool isFolder(std::string_view name) {
  std::error_code ec;
  return std::filesystem::is_directory(hostPath(name), ec);
}

std::string sameFileKey(std::string_view path) {
  std::error_code ec;
  auto full = std::filesystem::weakly_canonical(std::filesystem::path(path), ec);
  // If weakly_canonical fails, the key falls back to the absolute path, lexically normalised, so
  // two spellings of one path still give one key.
  if (ec) full = std::filesystem::absolute(std::filesystem::path(path), ec).lexically_normal();
  return full.string();
}

}  // namespace PLATFORM
