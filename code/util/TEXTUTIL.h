// Small routines on the model's fixed-length texts: the non-blank span of a
// text, the comparison of keywords and names without regard to case and
// surrounding blanks, lower-casing, and a family of text and path helpers.
//
// Texts are held as std::string (see FIO.h): the string's size stands for the
// text's fixed length, and trailing blanks never matter in a comparison.
// Routines that change a text in place keep its size and fill with blanks;
// result texts are stored without their trailing blanks, cut to their length.
// Positions are counted from 1.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "FIO.h"

/// The non-blank span of `text`: the first and last positions holding a
/// character that is neither a blank nor code 0; (0, 0) when there is none.
void STRIP(std::string_view text, int& first, int& last);

/// True when `a` and `b` are the same word: their non-blank spans have the
/// same length and match character by character, A to Z matching a to z.
bool COMPARECHARS(std::string_view a, std::string_view b);

/// Turn every capital A to Z of `text` into lower case; nothing else changes.
void REMOVECAPS(std::string& text);

// ---------------------------------------------------------------------------
// Further text and path helpers.

/// Remove every `c` from `text`, moving the kept characters to the front and
/// blank-filling the rest; `count` is the number of characters kept. A text of
/// length 0 prints a warning and leaves `count` alone.
void REMOVECHAR(FIO::Runtime& rt, std::string& text, char c, int& count);

/// Replace every `oldChar` of `text` by `newChar`.
void REPLACECHAR(std::string& text, char oldChar, char newChar);

/// The characters of `line` (trailing blanks removed) before the first
/// occurrence of the delimiter's first character, with their blanks dropped;
/// the whole line when the delimiter does not occur.
void FIRSTCOLUMN(std::string_view line, std::string_view delimiter, std::string& result);
/// As FIRSTCOLUMN; `position` is the delimiter's position, or -1.
void FIRSTCOLUMN2(std::string_view line, std::string_view delimiter, std::string& result,
                  int& position);

/// Left-adjust `line`, blank everything up to and including the first `c`
/// (all of it when there is none) and left-adjust again.
void DELETEUNTILCHAR(std::string& line, char c);

/// The span of the last ":"-separated item of `path` ((0, 0) for a blank
/// path; first = last when the path ends in ":").
void LASTPATHITEM(std::string_view path, int& first, int& last);

/// The path (leading blanks removed) before its last `pathSep`; blank when
/// the path holds fewer than two separators. Result cut to 255 characters.
void FOLDERPATH(std::string_view path, char pathSep, std::string& result);
/// The name between the last two `pathSep` of the path; "n/a" when the path
/// holds fewer than two separators. Result cut to 255 characters.
void FOLDERNAME(std::string_view path, char pathSep, std::string& result);

/// The span of the parent folder of `path` (separator rt.PathSep), printed on
/// four console lines. A blank path or one without a parent prints an error,
/// pauses and stops the run.
void PARENTFOLDER(FIO::Runtime& rt, std::string_view path, int& first, int& last);

/// The first `count` values as texts without blanks, written with (1X,F5.3).
void REAL4TOCHAR(std::span<std::string> texts, std::span<const float> values, int count);
/// The first `count` values as texts without blanks, written with (1X,I9).
void INTEGERTOCHAR(std::span<std::string> texts, std::span<const int> values, int count);

/// Store `f` of each of the first `nInputs` inputs in `results`, in order;
/// with more inputs than the `nResults` places, says so and treats that many.
void SUBCHAR(FIO::Runtime& rt, const std::function<std::string(std::string_view)>& f,
             std::span<std::string> results, int nResults,
             std::span<const std::string> inputs, int nInputs);

/// Cut `line` before its first `commentChar` (the rest becomes blank); a line
/// that begins with it keeps that one character.
void UNCOMMENT(std::string& line, char commentChar);

/// A layout describing a row of the first `count` sample fields separated by
/// single characters: "fw.d" for numbers with a point, "iw" for other
/// numbers, "aw" for anything else, joined by ",a1,".
void GETFORMAT(std::span<const std::string> fields, int count, std::string& result);

/// Insert `text` at `position` of `vec`, moving entries position..count one
/// place on (the caller updates count). A full vector or a position beyond
/// count + 1 is reported and ignored.
void ADDTOCHARVECTOR(FIO::Runtime& rt, std::span<std::string> vec, int count, int capacity,
                     std::string_view text, int position);
