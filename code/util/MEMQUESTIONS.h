// Console questions that offer the previous answer as the default. Each
// question remembers its answer as the first line of a small text file (the
// memory file), so the default survives from one program run to the next.
#pragma once

#include <string>
#include <string_view>

#include "FIO.h"

/// Characters of a console answer (and of a remembered number) that count.
constexpr std::size_t MemAnswerLength = 70;

/// Ask `prompt` on the console with the answer remembered in `MemoryFile` as
/// the default ("prompt[default]:"). A typed answer that is not blank becomes
/// `answer` (cut to `answerLength` characters, trailing blanks dropped);
/// otherwise `answer` is the remembered one. The answer, left-adjusted, is
/// remembered for the next question.
void MEMCHAR(FIO::Runtime& rt, std::string_view MemoryFile, std::string_view prompt, std::string& answer,
             std::size_t answerLength);

/// The same for a number: `value` is read from the typed text, or from the
/// remembered one when nothing is typed; when neither reads as a number
/// (a new memory file and an empty answer) `value` is left as it was.
void MEMNUMBER(FIO::Runtime& rt, std::string_view MemoryFile, std::string_view prompt, double& value);
