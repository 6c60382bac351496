// The input file records: one file's name and unit (`FileSpec`), and the
// names that site set-up builds for the rest of a run (`ROUTINES::SiteFiles`:
// the site path and the hydrology, decomposition and nutrient tables).
#pragma once

#include <string>

/// An input file: its name and the unit of the open file.
struct FileSpec {
  std::string name;  ///< file name relative to the working directory (at most 100 characters)
  int unit = -1;     ///< unit of the open file; -1 asks the file opening for a free one
};

namespace ROUTINES {

/// The names that site set-up builds for the rest of the run; rebuilt at
/// every set-up.
struct SiteFiles {
  std::string SitePath;  ///< "data\sites\" + site + "\" + site (at most 255 characters)
  std::string DataRoot;  ///< "data"
  FileSpec HydFile;      ///< hydrology file
  FileSpec DeccFile, DecnFile, DecbcFile, DeckFile;  ///< decomposition kinetics of C, N, Bc, K
  FileSpec LfclasscFile, LfclassnFile, LfclassbcFile, LfclasskFile;  ///< litter-class shares
  FileSpec NutrientsFile;  ///< the nutrient table
};

}  // namespace ROUTINES
