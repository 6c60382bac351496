// The clock texts and the console questions with remembered answers.
#include <cctype>

#include "MEMQUESTIONS.h"
#include "MYOPENFILE.h"
#include "THEDATE.h"
#include "TestSupport.h"

using testsupport::readFile;
using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

// digits is false for an empty text, so a field that came out empty fails the check instead of
// passing it. The cast to unsigned char is needed because std::isdigit has undefined behaviour for
// negative char values.
bool digits(std::string_view s) {
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return !s.empty();
}

TEST(TheDate, TimeAloneIsTenCharactersWithSixDigitsAPointAndMilliseconds) {
  std::string time = "junk";
  // A null date pointer asks for the time only. The "junk" start value proves that the text is
  // overwritten with the 10 characters hhmmss.mmm.
  THEDATE::DATE_AND_TIME2(nullptr, &time);
  ASSERT_EQ(time.size(), 10u);
  EXPECT_TRUE(digits(time.substr(0, 6)));
  EXPECT_EQ(time[6], '.');
  EXPECT_TRUE(digits(time.substr(7)));
  EXPECT_LT(std::stoi(time.substr(0, 2)), 24);
  EXPECT_LT(std::stoi(time.substr(2, 2)), 60);
  // The limit of 61 allows a leap second.
  EXPECT_LT(std::stoi(time.substr(4, 2)), 61);
}

TEST(TheDate, DateIsYearMonthDay) {
  std::string date;
  THEDATE::DATE_AND_TIME2(&date);
  ASSERT_EQ(date.size(), 8u);
  EXPECT_TRUE(digits(date));
  // 2000 is only a lower bound on the year; the month and day are checked against their calendar
  // ranges.
  EXPECT_GE(std::stoi(date.substr(0, 4)), 2000);
  const int month = std::stoi(date.substr(4, 2)), day = std::stoi(date.substr(6, 2));
  EXPECT_TRUE(month >= 1 && month <= 12);
  EXPECT_TRUE(day >= 1 && day <= 31);
}

class MemQuestions : public testsupport::TempDirTest {};

TEST_F(MemQuestions, MissingFileOffersABlankDefaultAndIsCreated) {
  ScriptedConsole c("\n");
  std::string answer = "before";
  // The prompt shows the question without its trailing blank, then the remembered answer in
  // brackets and a colon. With no memory file the default is empty, a file holding one empty line
  // is created, and no unit is left connected.
  MEMCHAR(c.rt, "name.tmp", "Name of the file? ", answer, 40);
  EXPECT_EQ(c.text(), "Name of the file?[]:");
  EXPECT_EQ(answer, "");
  EXPECT_EQ(readFile("name.tmp"), "\n");
  EXPECT_TRUE(c.rt.units.empty());
}

TEST_F(MemQuestions, TypedAnswerReplacesTheRememberedOneAndIsStoredLeftAdjusted) {
  writeFile("name.tmp", "old.txt\n");
  ScriptedConsole c("  abc\n");
  std::string answer;
  MEMCHAR(c.rt, "name.tmp", "File", answer, 40);
  EXPECT_EQ(c.text(), "File[old.txt]:");
  // The answer is returned exactly as typed, leading blanks included, but it is stored in the
  // memory file without them.
  EXPECT_EQ(answer, "  abc");
  EXPECT_EQ(readFile("name.tmp"), "abc\n");
}

TEST_F(MemQuestions, EmptyAnswerKeepsTheRememberedOne) {
  writeFile("name.tmp", "old.txt\nsecond line\n");
  ScriptedConsole c("   \n");
  std::string answer;
  MEMCHAR(c.rt, "name.tmp", "File", answer, 40);
  EXPECT_EQ(answer, "old.txt");
  // Rewriting the memory file keeps only the remembered first line; "second line" is lost.
  EXPECT_EQ(readFile("name.tmp"), "old.txt\n");
}

TEST_F(MemQuestions, AnswersAreCutToTheirLengths) {
  writeFile("name.tmp", "abcdefghij\n");
  {
    ScriptedConsole c("\n");
    std::string answer;
    MEMCHAR(c.rt, "name.tmp", "F", answer, 4);
    EXPECT_EQ(answer, "abcd");  // the remembered line, cut to the answer's length
  }
  {
    ScriptedConsole c(std::string(75, 'x') + "\n");
    std::string answer;
    MEMCHAR(c.rt, "name.tmp", "F", answer, 100);
    // Of 75 typed characters only the first 70 are kept, even though the answer has room for 100.
    EXPECT_EQ(answer, std::string(70, 'x'));  // the first 70 typed characters count
  }
}

TEST_F(MemQuestions, EndOfConsoleInputCountsAsAnEmptyAnswer) {
  writeFile("name.tmp", "kept\n");
  ScriptedConsole c("");
  std::string answer;
  // When console input has ended, the read counts as an empty answer, so the remembered value is
  // kept.
  MEMCHAR(c.rt, "name.tmp", "F", answer, 40);
  EXPECT_EQ(answer, "kept");
}

TEST_F(MemQuestions, NumberIsRememberedForTheNextQuestion) {
  double stems = 0.0;
  {
    ScriptedConsole c("1200\n");
    MEMNUMBER(c.rt, "stems.tmp", "Number of trees in stand? [stems/ha]", stems);
    EXPECT_EQ(c.text(), "Number of trees in stand? [stems/ha][]:");
    EXPECT_EQ(stems, 1200.0);
  }
  // A number is stored padded with blanks to 70 characters: "1200" plus 66 blanks.
  EXPECT_EQ(readFile("stems.tmp"), "1200" + std::string(66, ' ') + "\n");
  {
    ScriptedConsole c("\n");
    stems = 0.0;
    MEMNUMBER(c.rt, "stems.tmp", "Number of trees in stand? [stems/ha]", stems);
    EXPECT_EQ(c.text(), "Number of trees in stand? [stems/ha][1200]:");
    EXPECT_EQ(stems, 1200.0);
    EXPECT_TRUE(c.rt.units.empty());
  }
}

TEST_F(MemQuestions, NumberThatDoesNotReadLeavesTheValue) {
  {
    ScriptedConsole c("\n");
    double v = 42.0;
    // When nothing typed and nothing remembered reads as a number, here an empty new file and then
    // "tall", the variable keeps its value and the memory file is left unchanged.
    MEMNUMBER(c.rt, "new.tmp", "Height", v);  // new file, nothing typed
    EXPECT_EQ(v, 42.0);
  }
  writeFile("h.tmp", "tall\n");
  {
    ScriptedConsole c("\n");
    double v = 7.5;
    MEMNUMBER(c.rt, "h.tmp", "Height", v);
    EXPECT_EQ(v, 7.5);
    EXPECT_EQ(readFile("h.tmp"), "tall\n");
  }
}

TEST_F(MemQuestions, MemoryFileThatCannotBeOpenedEndsTheRun) {
  // A folder cannot be opened as a memory file. The run ends, and the message names the folder.
  std::filesystem::create_directories("folder.tmp");
  ScriptedConsole c("\n");
  std::string answer;
  EXPECT_THROW(MEMCHAR(c.rt, "folder.tmp", "F", answer, 40), FIO::ProgramEnd);
  EXPECT_NE(c.text().find("folder.tmp"), std::string::npos);
}

TEST_F(MemQuestions, OpenFileAsksThroughTheMemoryFile) {
  writeFile("result.tmp", "out.txt\n");
  ScriptedConsole c("\n");
  c.rt.OSCode = 3;
  int unit = -1;
  // The '*' of the question does not appear in the prompt. result.tmp supplies the default
  // out.txt, which the empty answer accepts, and the file is opened for writing.
  MYOPENFILE::OPENFILE(c.rt, unit, "*Result file? ", "unknown", "write", nullptr, std::nullopt, "result.tmp");
  EXPECT_EQ(FIO::connectedName(c.rt, unit), "out.txt");
  EXPECT_NE(c.text().find("Result file?[out.txt]:"), std::string::npos);
  FIO::writeLine(c.rt, unit, "written");
  FIO::close(c.rt, unit);
  EXPECT_EQ(readFile("out.txt"), "written\n");
}

}  // namespace
