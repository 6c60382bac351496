// Opening files: keyword checks, collected messages, unit choice, log line,
// the errText mode, and the stop with its wait.
#include "MYOPENFILE.h"
#include "STOP.h"
#include "TestSupport.h"
#include "VARIOUS.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

class OpenFile : public testsupport::TempDirTest {
 protected:
  /// Open expecting the fatal stop; returns the console text.
  std::string openFails(ScriptedConsole& c, std::optional<std::string_view> name, std::optional<std::string_view> status,
                        std::optional<std::string_view> action, std::optional<std::string_view> position = {},
                        int unit = -1) {
    try {
      MYOPENFILE::OPENFILE(c.rt, unit, name, status, action, nullptr, position);
      ADD_FAILURE() << "open did not stop";
    } catch (const FIO::ProgramEnd& e) {
      EXPECT_EQ(e.status, FIO::EXIT_FATAL);
    }
    return c.text();
  }
};

// Each successful open logs its unit right-aligned in a field, then "=" and the name; keywords are
// matched regardless of case.
TEST_F(OpenFile, UnitsStartAt20AndAreReused) {
  ScriptedConsole c;
  writeFile("a.txt", "1\n");
  writeFile("b.txt", "2\n");
  int a = -1, b = -1, again = -1;
  MYOPENFILE::OPENFILE(c.rt, a, "a.txt", "old", "read");
  MYOPENFILE::OPENFILE(c.rt, b, "b.txt", "OLD", "READ");
  EXPECT_EQ(a, 20);
  EXPECT_EQ(b, 21);
  // Closing unit 20 frees it, so the next open takes 20 again rather than 22.
  FIO::close(c.rt, a);
  MYOPENFILE::OPENFILE(c.rt, again, "a.txt", "old", "read");
  EXPECT_EQ(again, 20);
  EXPECT_EQ(c.text(), "          20 =a.txt\n          21 =b.txt\n          20 =a.txt\n");
}

// The backslashes are turned into the host's folder separators to reach the file, while the log
// line keeps the name as written.
TEST_F(OpenFile, BackslashNamesOpenTheFolderTreeAndLogAsGiven) {
  ScriptedConsole c;
  writeFile("data/common/initfile.txt", "x\n");
  int u = -1;
  MYOPENFILE::OPENFILE(c.rt, u, "data\\common\\initfile.txt", "old", "read");
  EXPECT_EQ(c.text(), "          20 =data\\common\\initfile.txt\n");
}

// Each case is one refused call; two faults in one call give both messages, position before
// status.
TEST_F(OpenFile, MessagesOfRefusedCalls) {
  struct Case {
    const char* what;
    std::optional<std::string_view> name, status, action, position;
    int unit;
    const char* console;
  } cases[] = {
      {"leading blank in status", "x.txt", " old", "read", {}, -1,
       " Specifying status as old is not legal\n Change code and recompile\n"},
      {"bad position and bad status give both messages", "x.txt", "odd", "read", "middle", -1,
       " Specifying position as middle is not legal\n Change code and recompile\n"
       " Specifying status as odd is not legal\n Change code and recompile\n"},
      {"bad action", "x.txt", "old", "append", {}, -1,
       " Error theactionappend\n Specifying action as append is not legal\n Change code and recompile\n"},
      {"unit given by the caller", "x.txt", "unknown", "write", {}, 30,
       " Error opening file x.txt\n Specifying the unit number in the code\n"
       " is bad programming (perhaps there is a bug?)\n Change code and recompile\n"},
      {"new file for reading", "x.txt", "new", "read", {}, -1,
       " Program error. Opening a new file with\n action='read' is not reasonable. Change code and recompile\n"},
      {"scratch with a name and for reading", "x.txt", "scratch", "read", {}, -1,
       " It is not permitted to supply a file name for a scratch file\n  Change code and recompile\n"
       " Opening a scratch file for anything except readwrite is not reasonable\n Change code and recompile\n"},
      {"old with write", "x.txt", "old", "write", {}, -1, " old file with write suggests append\n"},
      {"missing old file", "missing.txt", "old", "read", {}, -1,
       " Can not open file missing.txt\n with status=old since the file does not exist\n"},
      {"existing new file", "here.txt", "new", "write", {}, -1,
       " Can not open file here.txt\n as new since the file already exists\n"},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    // Written for every case so that the "existing new file" case finds here.txt already there.
    writeFile("here.txt", "x\n");
    const std::string text = openFails(c, k.name, k.status, k.action, k.position, k.unit);
    // Every refused call on the default OSCode ends with the quit prompt and one pause.
    EXPECT_EQ(text, std::string(k.console) + " Press return to quit\nPress Enter to continue\n") << k.what;
  }
}

TEST_F(OpenFile, FailureWhileOsCodeIsZeroWaitsAndGivesNoExplanation) {
  ScriptedConsole c;
  std::filesystem::create_directories("folder");
  // Opening a folder as a file fails on open itself, with iostat 21; since the name exists, the
  // message suggests it may be held by another application.
  const std::string text = openFails(c, "folder", "old", "read");
  EXPECT_NE(text.find(" Error on opening file folder\n iostat=21 action=read status=old\n"), std::string::npos) << text;
  EXPECT_NE(text.find(" The file does exist, but maybe it is open in another application?\n"), std::string::npos);
  EXPECT_NE(text.find(" Detailed information not implemented\n Press return to quit\n"), std::string::npos);
}

TEST_F(OpenFile, ClassicMacStopsAtOnceAndMacOsXExplains) {
  std::filesystem::create_directories("folder");
  ScriptedConsole mac;
  // OSCode 1 prints the message and stops with no prompt or pause.
  mac.rt.OSCode = 1;
  EXPECT_EQ(openFails(mac, "missing.txt", "old", "read"),
            " Can not open file missing.txt\n with status=old since the file does not exist\n");
  ScriptedConsole osx;
  // OSCode 4 adds the text of the status table for the failing iostat.
  osx.rt.OSCode = 4;
  EXPECT_NE(openFails(osx, "folder", "old", "read").find(" Absoft explanation:is a directory\n"), std::string::npos);
}

TEST_F(OpenFile, AlreadyOpenFileIsRefused) {
  ScriptedConsole c;
  writeFile("a.txt", "1\n");
  int a = -1;
  MYOPENFILE::OPENFILE(c.rt, a, "a.txt", "old", "read");
  // A second open of a file that is still open is refused, even with the same keywords.
  const std::string text = openFails(c, "a.txt", "old", "read");
  EXPECT_NE(text.find(" Can not open file a.txt\n since the file is already open\n"), std::string::npos) << text;
}

TEST_F(OpenFile, ErrTextModeReturnsTheMessageAndLogs) {
  ScriptedConsole c;
  int u = -1;
  std::string err;
  // With an error string the call returns the message joined by line-break marks instead of
  // stopping; the unit line is still logged.
  MYOPENFILE::OPENFILE(c.rt, u, "missing.txt", "old", "read", &err);
  EXPECT_EQ(err, std::string(MYOPENFILE::LineBreakMark) + "Can not open file missing.txt" +
                     std::string(MYOPENFILE::LineBreakMark) + "with status=old since the file does not exist");
  EXPECT_EQ(c.text(), "          20 =missing.txt\n");
  // A preset string of 10 characters is the room the message may fill: the message is cut to it, a
  // warning is printed and the length stays 10.
  std::string shortText(10, ' ');
  int v = -1;
  MYOPENFILE::OPENFILE(c.rt, v, "missing.txt", "old", "read", &shortText);
  EXPECT_NE(c.text().find(" Warning. Error message from openfile truncated\n"), std::string::npos);
  EXPECT_EQ(shortText.size(), 10u);
}

TEST_F(OpenFile, UnknownWriteReplacesOldContents) {
  ScriptedConsole c;
  writeFile("res.txt", "old line 1\nold line 2\n");
  int u = -1;
  // Status unknown with action write truncates an existing file, so the old two lines are gone.
  MYOPENFILE::OPENFILE(c.rt, u, "res.txt", "unknown", "write");
  FIO::writeLine(c.rt, u, "new");
  FIO::close(c.rt, u);
  EXPECT_EQ(testsupport::readFile("res.txt"), "new\n");
}

TEST_F(OpenFile, OverlongNameWarnsAndIsCut) {
  ScriptedConsole c;
  // Seven folders of 99 characters and a file name of 100: 800 characters.
  std::string name, host;
  for (int k = 0; k < 7; ++k) {
    name += std::string(99, 'd') + "\\";
    host += std::string(99, 'd') + "/";
  }
  std::filesystem::create_directories(host);
  name += std::string(100, 'f');
  host += std::string(100, 'f');
  int u = -1;
  // The name given is 801 characters; the warning reports 801 against the 800 allowed, and the
  // file is created under the first 800, without the final x.
  MYOPENFILE::OPENFILE(c.rt, u, name + "x", "unknown", "write");
  EXPECT_TRUE(std::filesystem::exists(host));
  // One free-format line, wrapped where an item no longer fits in 80 characters.
  EXPECT_EQ(c.text().rfind(" Warning, it might be wise to recompile this program\n"
                           "  with length of filename characters set to          801  characters (currently \n"
                           "          800  characters)\n",
                           0),
            0u)
      << c.text();
}

TEST(OpenFileText, WriteTextSplitsAtMarks) {
  ScriptedConsole c;
  const std::string m(MYOPENFILE::LineBreakMark);
  // Leading marks start no empty line, a pair inside the text leaves a line holding one blank,
  // trailing blanks are dropped and each line begins with a blank.
  MYOPENFILE::WRITETEXT(c.rt, m + m + "one  " + m + m + "two");
  EXPECT_EQ(c.text(), " one\n \n two\n");
}

TEST(OpenFileText, StatusExplanations) {
  EXPECT_EQ(ABSOFTIOSTATERRORS(2), " no such file or directory ");
  EXPECT_EQ(ABSOFTIOSTATERRORS(31), "too many links; can\xD5t delete an open file ");
  EXPECT_EQ(ABSOFTIOSTATERRORS(10036), "endian specifier not \xD2" "big-endian\xD3 or \xD2little_endian\xD3");
  EXPECT_EQ(ABSOFTIOSTATERRORS(10043), "size= specified with advance=\"yes\"");
  // Codes missing from the table, small or large, all give "undefined error".
  for (int code : {4, 8, 27, 1, 32, 9999, 10070}) EXPECT_EQ(ABSOFTIOSTATERRORS(code), "undefined error") << code;
  // Only the first four characters are kept and lowered.
  EXPECT_EQ(MYOPENFILE::SMALL_LETTERS("AbC-Ä", 4), "abc-");
}

// ---------------------------------------------------------------------------

TEST(Stops, ExitProgramWaitsExceptOnClassicMac) {
  // Each OS code other than 1 prompts and then waits for an empty line.
  for (int os : {0, 2, 3, 4}) {
    ScriptedConsole c("typed\n\n");
    c.rt.OSCode = os;
    EXPECT_THROW(EXITPROGRAM(c.rt), FIO::ProgramEnd);
    // A line with text does not end the pause: the prompt comes again.
    EXPECT_EQ(c.text(), " Press return to quit\nPress Enter to continue\nPress Enter to continue\n") << os;
  }
  ScriptedConsole mac;
  mac.rt.OSCode = 1;
  // On OSCode 1 the stop still ends with the fatal status but prints nothing and waits for
  // nothing.
  try {
    EXITPROGRAM(mac.rt);
  } catch (const FIO::ProgramEnd& e) {
    EXPECT_EQ(e.status, FIO::EXIT_FATAL);
  }
  EXPECT_EQ(mac.text(), "");
}

TEST(Stops, PauseEndsAtEndOfInput) {
  // An empty script makes the pause meet end of input, which ends the wait after one prompt.
  ScriptedConsole c("");
  VARIOUS::PAUSEPROGRAM(c.rt);
  EXPECT_EQ(c.text(), " Press any key to continue\nPress Enter to continue\n");
}

}  // namespace

namespace {

TEST(OpenFileText, ExplanationsOfSpecifierCodes) {
  // The expected texts are joined from pieces; each must equal the table entry for its code.
  EXPECT_EQ(ABSOFTIOSTATERRORS(10014), std::string("bad file ") + "specifi" + "cation ");
  EXPECT_EQ(ABSOFTIOSTATERRORS(10035), std::string("bad ") + "specifi" + "cation for window");
}

}  // namespace
