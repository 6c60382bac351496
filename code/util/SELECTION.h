// Column selections of the per-layer result files and the compaction of their
// result lines: a selection text in page-range notation ("1-5,8") becomes a
// mask of "1" and blank characters, and a tab-separated result line loses its
// blanks, the fields of unselected columns, zero exponents and trailing zeros.
#pragma once

#include <string>
#include <string_view>

#include "FIO.h"

/// Characters of a result line that the compaction treats.
constexpr std::size_t ResultLineTreated = 400;

/// Decode the selection `text` into `mask`, made `maskLength` characters long:
/// position k (from 1) is "1" when column k is selected, a blank otherwise.
/// The mask keeps its full length, blanks included, since its positions are
/// the column numbers. On success `err` is 0 and `count` the number of
/// selected columns; a malformed selection gives `err` 1, leaves `count` as it
/// was and the mask with the positions set before the fault.
void DECODEC(std::string_view text, std::string& mask, std::size_t maskLength, int& count, int& err);

/// Compact a result line in place: drop every `sep` character, the fields of
/// the columns whose mask position is blank (field 0, the year, is always
/// kept), exponents of value zero and the zeros that end a number after its
/// point. `outLength` is the length of the compacted line, which ends there.
void COMPRESSRESULTS(FIO::Runtime& rt, std::string& line, char sep, int& outLength, std::string_view mask);
