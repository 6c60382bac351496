// The host file system. The model builds its file names with literal
// backslashes ("data\common\initfile.txt") and shows them so in messages; only
// the calls into the file system map each backslash to a slash, so the data
// tree is an ordinary folder tree here.
#pragma once

#include <string>
#include <string_view>

namespace PLATFORM {

/// The host path of a model file name: trailing blanks removed, '\' -> '/'.
std::string hostPath(std::string_view name);
/// Does the named file (or folder) exist?
bool exists(std::string_view name);
/// Is the name a folder?
bool isFolder(std::string_view name);
/// A normalised form of a host path, for asking whether two names are one file.
std::string sameFileKey(std::string_view hostPath);

}  // namespace PLATFORM
