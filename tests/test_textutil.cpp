// Tests of the text and path utilities.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "FIO.h"
#include "TEXTUTIL.h"

using namespace std::string_literals;

namespace {

/// A runtime whose console is a string: `input` is what the keyboard gives.
struct Console {
  std::istringstream keyboard;
  std::ostringstream screen;
  FIO::Runtime rt;
  explicit Console(const std::string& input = "") : keyboard(input), rt(keyboard, screen) {}
  std::string out() const { return screen.str(); }
};

/// An integer as the 12-character field of a free-format line.
std::string i12(int v) {
  std::string s = std::to_string(v);
  return std::string(12 - s.size(), ' ') + s;
}

/// Console output with its line breaks before a blank removed. Where a line
/// longer than 80 characters wraps is the I/O layer's choice; its continuation
/// lines begin with a blank, so texts compared this way ignore the wrap.
std::string unbroken(std::string s) {
  for (std::size_t p; (p = s.find("\n ")) != std::string::npos;) s.erase(p, 2);
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------
// STRIP

struct StripCase {
  std::string text;
  int first, last;
};

TEST(TextUtilStrip, NonBlankSpan) {
  const std::vector<StripCase> cases = {
      {"", 0, 0},
      {"          ", 0, 0},
      {"  ab ", 3, 4},
      {"ab", 1, 2},
      {"x", 1, 1},
      {"    x", 5, 5},
      {" a b ", 2, 4},             // inner blanks belong to the span
      {"ab\0\0"s, 1, 2},           // trailing code 0 is blank, like trailing blanks
      {"\0 a\0 "s, 3, 3},          // leading code 0 and blanks mixed
      {"\0\0\0"s, 0, 0},           // only code 0
      {"a\0b"s, 1, 3},             // an inner code 0 stays inside
      {"\tx\t", 1, 3},             // a tab is not a blank here
  };
  for (const auto& c : cases) {
    int first = -7, last = -7;
    STRIP(c.text, first, last);
    EXPECT_EQ(first, c.first) << "text of length " << c.text.size() << ": [" << c.text << "]";
    EXPECT_EQ(last, c.last) << "text of length " << c.text.size() << ": [" << c.text << "]";
  }
}

// ---------------------------------------------------------------------------
// COMPARECHARS

struct CompareCase {
  std::string a, b;
  bool same;
};

TEST(TextUtilCompareChars, SameWordIgnoringCaseAndSurroundingBlanks) {
  const std::vector<CompareCase> cases = {
      {"Velm", " VELM ", true},
      {"velm", "Velm", true},
      {"Quartz", "quartz    ", true},
      {"  RegionalVelm", "regionalvelm", true},
      {"abc\0\0"s, "ABC", true},    // code 0 padding counts as blank
      {"\0abc"s, " abc", true},
      {"a b", "A B", true},
      {"", "", true},                // two blank texts are the same
      {"", "     ", true},
      {"\0\0"s, "  ", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(COMPARECHARS(c.a, c.b), c.same) << "[" << c.a << "] vs [" << c.b << "]";
    EXPECT_EQ(COMPARECHARS(c.b, c.a), c.same) << "[" << c.b << "] vs [" << c.a << "]";
  }
}

TEST(TextUtilCompareChars, DifferentWords) {
  const std::vector<CompareCase> cases = {
      {"1.1", "1.10", false},
      {"quartz", "quartzite", false},
      {"", "x", false},       // blank span (0,0) is as long as a one-character span
      {"   ", "x", false},
      {"x", "y", false},
      {"abc", "abd", false},  // mismatch at the last character
      {"xbc", "abc", false},  // mismatch at the first character
      {"a b", "a  b", false}, // inner blanks count
      {"a b", "ab", false},
      // Only A to Z fold: pairs 32 codes apart that are not letters A-Z / a-z.
      {"@", "`", false},
      {"[", "{", false},
      {"^", "~", false},
      {"\xC4", "\xE4", false},  // Latin-1 A and a with diaeresis
      {"1", "\x11", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(COMPARECHARS(c.a, c.b), c.same) << "[" << c.a << "] vs [" << c.b << "]";
    EXPECT_EQ(COMPARECHARS(c.b, c.a), c.same) << "[" << c.b << "] vs [" << c.a << "]";
  }
}

// ---------------------------------------------------------------------------
// REMOVECAPS

TEST(TextUtilRemoveCaps, LowersOnlyCapitalsAToZ) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"  Mac OS X", "  mac os x"},
      {"WINDOWS", "windows"},
      {"windows", "windows"},
      {"AZaz", "azaz"},
      {"@[`{^~", "@[`{^~"},       // neighbours of the letters stay
      {"\xC4\xD6\xDC", "\xC4\xD6\xDC"},  // accented capitals stay
      {"A1-B2  ", "a1-b2  "},     // trailing blanks kept: the length stays
      {"", ""},
      {"   ", "   "},
      {"X\0Y"s, "x\0y"s},
  };
  for (const auto& [in, expected] : cases) {
    std::string text = in;
    REMOVECAPS(text);
    EXPECT_EQ(text, expected) << "[" << in << "]";
  }
}

// ---------------------------------------------------------------------------
// Further text helpers

TEST(TextUtilHelpers, RemoveCharKeepsOrderAndLength) {
  Console con;
  std::string text = "a,b,,c";
  int count = -1;
  REMOVECHAR(con.rt, text, ',', count);
  EXPECT_EQ(text, "abc   ");
  EXPECT_EQ(count, 3);

  text = " 1 2 ";
  REMOVECHAR(con.rt, text, ' ', count);
  EXPECT_EQ(text, "12   ");
  EXPECT_EQ(count, 2);
  EXPECT_EQ(con.out(), "");
}

TEST(TextUtilHelpers, RemoveCharFromZeroLengthTextWarnsAndKeepsCount) {
  Console con;
  std::string text;
  int count = 42;
  REMOVECHAR(con.rt, text, 'x', count);
  EXPECT_EQ(count, 42);
  EXPECT_EQ(con.out(),
            " Can not remove a character from a zero-length string. Proceed with caution\n");
}

TEST(TextUtilHelpers, FirstColumn) {
  struct Case {
    std::string line, delimiter, result;
    int position;
  };
  const std::vector<Case> cases = {
      {"ab c;def", ";", "abc", 5},
      {" a ,b,c", ",;", "a", 4},   // only the delimiter's first character counts
      {";abc", ";", "", 1},
      {"abc", ";", "abc", -1},      // no delimiter: the whole line
      {"ab cd   ", " ", "ab", 3},
      {"abcd   ", " ", "abcd", -1}, // trailing blanks are not searched
      {"abcd   ", "", "abcd", -1},  // an empty delimiter is a blank
  };
  for (const auto& c : cases) {
    std::string result = "old";
    int position = -9;
    FIRSTCOLUMN2(c.line, c.delimiter, result, position);
    EXPECT_EQ(result, c.result) << "[" << c.line << "] / [" << c.delimiter << "]";
    EXPECT_EQ(position, c.position) << "[" << c.line << "] / [" << c.delimiter << "]";
    std::string result1 = "old";
    FIRSTCOLUMN(c.line, c.delimiter, result1);
    EXPECT_EQ(result1, c.result) << "[" << c.line << "] / [" << c.delimiter << "]";
  }
}

TEST(TextUtilHelpers, DeleteUntilCharAndUncomment) {
  struct Case {
    std::string in;
    char c;
    std::string out;
  };
  const std::vector<Case> deleteCases = {
      {"  key = value", '=', "value        "},
      {"a=b=c", '=', "b=c  "},
      {"abc", 'x', "   "},        // no such character: all blanked
      {"  abc", ' ', "     "},    // the blank after the left-adjusted word
  };
  for (const auto& c : deleteCases) {
    std::string line = c.in;
    DELETEUNTILCHAR(line, c.c);
    EXPECT_EQ(line, c.out) << "DELETEUNTILCHAR [" << c.in << "] '" << c.c << "'";
  }
  const std::vector<Case> uncommentCases = {
      {"abc!def!", '!', "abc     "},
      {"!abc", '!', "!   "},      // a comment at the very start keeps its mark
      {"abc", '!', "abc"},
      {" !a", '!', "   "},
  };
  for (const auto& c : uncommentCases) {
    std::string line = c.in;
    UNCOMMENT(line, c.c);
    EXPECT_EQ(line, c.out) << "UNCOMMENT [" << c.in << "]";
  }
}

// ---------------------------------------------------------------------------
// Path helpers

TEST(TextUtilPaths, LastPathItem) {
  const std::vector<StripCase> cases = {
      {"disk:folder:file", 13, 16},
      {"file", 1, 4},
      {"  file  ", 1, 6},           // first is 1 without a colon, blanks included
      {"disk:folder:", 12, 12},     // ending in ':' gives first = last
      {"a:b  ", 3, 3},
      {"   ", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    int first = -7, last = -7;
    LASTPATHITEM(c.text, first, last);
    EXPECT_EQ(first, c.first) << "[" << c.text << "]";
    EXPECT_EQ(last, c.last) << "[" << c.text << "]";
  }
}

TEST(TextUtilPaths, FolderPathAndFolderName) {
  struct Case {
    std::string path;
    char sep;
    std::string folderPath, folderName;
  };
  const std::vector<Case> cases = {
      {"data/sites/x.txt", '/', "data/sites", "sites"},
      {"  /a/b", '/', "/a", "a"},
      {"data\\sites\\Gard\\s.txt  ", '\\', "data\\sites\\Gard", "Gard"},
      {"a/b/", '/', "a/b", "b"},
      {"a/b", '/', "", "n/a"},        // one separator only
      {"x", '/', "", "n/a"},
      {"data\\x", '/', "", "n/a"},    // another separator does not count
  };
  for (const auto& c : cases) {
    std::string result = "old";
    FOLDERPATH(c.path, c.sep, result);
    EXPECT_EQ(result, c.folderPath) << "FOLDERPATH [" << c.path << "]";
    result = "old";
    FOLDERNAME(c.path, c.sep, result);
    EXPECT_EQ(result, c.folderName) << "FOLDERNAME [" << c.path << "]";
  }
}

TEST(TextUtilPaths, ParentFolderSpanAndLines) {
  struct Case {
    std::string path;
    int first, last, end;
    std::string parent;
  };
  const std::vector<Case> cases = {
      {"a/bc/d.txt", 1, 4, 10, "a/bc"},
      {"a/bc/d/", 1, 5, 7, "a/bc/"},   // a trailing separator: the parent keeps its own
      {"  x/y  ", 3, 3, 5, "x"},
  };
  for (const auto& c : cases) {
    Console con;
    con.rt.PathSep = '/';
    int first = -7, last = -7;
    PARENTFOLDER(con.rt, c.path, first, last);
    EXPECT_EQ(first, c.first) << "[" << c.path << "]";
    EXPECT_EQ(last, c.last) << "[" << c.path << "]";
    const std::string shown(FIO::rtrim(c.path));
    EXPECT_EQ(con.out(), " Parent to \n " + shown + "\n  is " + c.parent + "\n (" + i12(c.first) +
                             i12(c.last) + i12(c.end) + " )\n")
        << "[" << c.path << "]";
  }
}

TEST(TextUtilPaths, ParentFolderUsesTheRuntimeSeparator) {
  Console con;
  con.rt.PathSep = ':';
  int first = 0, last = 0;
  PARENTFOLDER(con.rt, "disk:a/b:c", first, last);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 8);
}

TEST(TextUtilPaths, ParentFolderWithoutParentPausesAndStops) {
  struct Case {
    std::string path, message;
  };
  const std::vector<Case> cases = {
      {"file.txt",
       " Runtime error: routine parentfolder called with bad arguments (no parent folder in "
       "string)\n file.txt\n"},
      {"dir/",
       " Runtime error: routine parentfolder called with bad arguments (no parent folder in "
       "string)\n dir/\n"},
      {"    ", " Runtime error: routine parentfolder called with bad arguments (null string?)\n"},
  };
  for (const auto& c : cases) {
    Console con("x\n\n");  // a typed letter does not end the pause, an empty line does
    con.rt.PathSep = '/';
    int first = 0, last = 0;
    try {
      PARENTFOLDER(con.rt, c.path, first, last);
      ADD_FAILURE() << "no stop for [" << c.path << "]";
    } catch (const FIO::ProgramEnd& end) {
      EXPECT_EQ(end.status, FIO::EXIT_FATAL);
    }
    const std::string shown = unbroken(con.out()), expected = unbroken(c.message);
    EXPECT_EQ(shown.substr(0, expected.size()), expected) << "[" << c.path << "]";
    EXPECT_EQ(con.keyboard.tellg(), std::streampos(3)) << "the pause read both lines";
  }
}

// ---------------------------------------------------------------------------
// Number texts, SUBCHAR, GETFORMAT, ADDTOCHARVECTOR

TEST(TextUtilConversions, NumbersAsTextsWithoutBlanks) {
  std::vector<std::string> texts(4, "old");
  const std::vector<float> reals = {0.5f, 1.25f, 12.5f, 3.0f};
  REAL4TOCHAR(texts, reals, 3);
  EXPECT_EQ(texts, (std::vector<std::string>{"0.500", "1.250", "*****", "old"}));

  const std::vector<int> ints = {42, -7, 0, 1234567890};
  INTEGERTOCHAR(texts, ints, 4);
  EXPECT_EQ(texts, (std::vector<std::string>{"42", "-7", "0", "*********"}));
}

TEST(TextUtilConversions, SubcharAppliesTheFunctionInOrder) {
  const auto upper = [](std::string_view s) {
    std::string r(s);
    for (char& ch : r) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return r;
  };
  const std::vector<std::string> inputs = {"ab", "cd", "ef"};

  Console fits;
  std::vector<std::string> results(3);
  SUBCHAR(fits.rt, upper, results, 3, inputs, 3);
  EXPECT_EQ(results, (std::vector<std::string>{"AB", "CD", "EF"}));
  EXPECT_EQ(fits.out(), "");

  Console tooMany;
  std::vector<std::string> two(2, "old");
  SUBCHAR(tooMany.rt, upper, two, 2, inputs, 3);
  EXPECT_EQ(two, (std::vector<std::string>{"AB", "CD"}));
  EXPECT_EQ(tooMany.out(), " will only treat the first" + i12(2) + " names\n");
}

TEST(TextUtilConversions, GetFormatDescribesTheFields) {
  const std::vector<std::string> fields = {"12.50", "abc", "123", "-1.5e3", "1.2.3", "+7", "-"};
  std::string layout;
  GETFORMAT(fields, 7, layout);
  EXPECT_EQ(layout, "f5.2,a1,a3,a1,i3,a1,f6.1,a1,a5,a1,i2,a1,a1");
  GETFORMAT(fields, 1, layout);
  EXPECT_EQ(layout, "f5.2");
}

TEST(TextUtilConversions, AddToCharVectorInserts) {
  Console con;
  std::vector<std::string> v = {"a", "b", "c", "", ""};
  ADDTOCHARVECTOR(con.rt, v, 3, 5, "x", 2);
  EXPECT_EQ(v, (std::vector<std::string>{"a", "x", "b", "c", ""}));
  ADDTOCHARVECTOR(con.rt, v, 4, 5, "z", 5);  // position count + 1 appends
  EXPECT_EQ(v, (std::vector<std::string>{"a", "x", "b", "c", "z"}));
  EXPECT_EQ(con.out(), "");
}

TEST(TextUtilConversions, AddToCharVectorRefusals) {
  Console full("\n");
  std::vector<std::string> v = {"a", "b"};
  ADDTOCHARVECTOR(full.rt, v, 2, 2, "x", 1);
  EXPECT_EQ(v, (std::vector<std::string>{"a", "b"}));
  const std::string refusal =
      " Attempting to add a new character string to an already full vector\n"
      " ->Instruction ignored\n";
  EXPECT_EQ(full.out().substr(0, refusal.size()), refusal);
  EXPECT_EQ(full.keyboard.tellg(), std::streampos(1)) << "a full vector pauses";

  Console beyond;
  std::vector<std::string> w = {"a", "", ""};
  ADDTOCHARVECTOR(beyond.rt, w, 1, 3, "x", 3);
  EXPECT_EQ(w, (std::vector<std::string>{"a", "", ""}));
  EXPECT_EQ(beyond.out(), " Attempting to add a new character string in position" + i12(3) +
                              "\n when the original vector is only" + i12(1) +
                              "  positions\n ->Instruction ignored\n");
}
