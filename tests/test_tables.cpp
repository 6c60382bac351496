// Delimited tables: the separator and size of a table, the heading-line
// utilities and the time-series table with its interpolating lookup.
#include <limits>

#include "FIO.h"
#include "TABLES.h"
#include "TestSupport.h"
#include "VARIOUS.h"

using testsupport::ScriptedConsole;
using testsupport::writeFile;

namespace {

// Each test runs in its own temporary folder from TempDirTest, so the relative names t.txt,
// in2.txt and out.txt never meet files from other tests.
class TableFile : public testsupport::TempDirTest {
 protected:
  /// Write `content` to t.txt and connect it to unit 20 of the console.
  int open(ScriptedConsole& c, const std::string& content) {
    writeFile("t.txt", content);
    // EXPECT_EQ rather than ASSERT_EQ, because gtest's ASSERT macros return void and cannot be
    // used in a function that returns the unit number.
    EXPECT_EQ(FIO::openUnit(c.rt, 20, "t.txt", "old", "read", "asis"), 0);
    // The unit is fixed at 20, so the loops close it at the end of each case before the next open
    // reuses it.
    return 20;
  }
  std::string nextLine(ScriptedConsole& c, int unit) {
    std::string line;
    // Any read status other than READ_OK becomes the text "<eof>", which lets a case say that
    // nothing at all can be read, as for the empty file.
    return FIO::readLineStatus(c.rt, unit, line, 200) == FIO::READ_OK ? line : "<eof>";
  }
};

/// Expect the call to end the run with the fatal stop.
template <class F>
void expectStop(F&& f) {
  // A fatal stop arrives as a thrown FIO::ProgramEnd. If f returns normally, the test fails.
  // Exceptions of any other type are not caught here.
  try {
    f();
    ADD_FAILURE() << "the run went on";
  } catch (const FIO::ProgramEnd& e) {
    EXPECT_EQ(e.status, FIO::EXIT_FATAL);
  }
}

TEST_F(TableFile, MeasuresRowsAndColumnsAndRewinds) {
  struct Case {
    const char* name;
    const char* content;
    int rows, columns;
    const char* firstLine;  ///< what the next read gets after measuring
  } cases[] = {
      {"three names, two tabs", "a\tb\tc\n1\t2\t3\n", 2, 3, "a\tb\tc"},
      {"the tab wins over a comma in a name", "a\tb,x\tc\n", 1, 3, "a\tb,x\tc"},
      {"a trailing separator adds a column", "a,b,\n", 1, 3, "a,b,"},
      {"no separator, digits 0 not counted", "a 0 b 00\n1\n", 2, 1, "a 0 b 00"},
      {"blank lines are rows", "h\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n\n\n", 13, 1, "h"},
      {"semicolons lose to commas", "a;b,c;d\n", 1, 2, "a;b,c;d"},
      {"semicolons alone", "a;b;c;d\n1;2;3;4\n", 2, 4, "a;b;c;d"},
      {"last line without line end", "a,b\n1,2", 2, 2, "a,b"},
      {"empty file", "", 1, 1, "<eof>"},
  };
  // A trailing separator counts as one more column: "a,b," has 3. With no separator the column
  // count is 1, and the "blank lines" case has 13 rows: "h", ten numbers and the two empty lines.
  // An empty file still measures as 1 row and 1 column.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptedConsole c;
    const int u = open(c, k.content);
    FIO::READ_STATUS(c.rt, u);  // measuring starts from the first line wherever the unit stands
    int rows = 0, columns = 0;
    GETDIM(c.rt, u, rows, columns);
    EXPECT_EQ(rows, k.rows);
    EXPECT_EQ(columns, k.columns);
    // The line read right after GETDIM must be the first line of the file, which shows that GETDIM
    // rewinds the unit.
    EXPECT_EQ(nextLine(c, u), k.firstLine);
    FIO::close(c.rt, u);
  }
}

TEST_F(TableFile, SeparatorOfTheCurrentLineWhichIsReadAgain) {
  struct Case {
    const char* line;
    char separator;
  } cases[] = {
      {"x;y,z\tw", '\t'},  // all three found before the line ends
      {";,", ','},
      {"a;b", ';'},
      {"plain 0 text", '0'},
      {"", '0'},
  };
  // The cases rank the separators: a tab beats a comma, and a comma beats a semicolon. '0' is
  // reported when none of them is found, including for an empty line.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.line);
    ScriptedConsole c;
    // "head" is put first so that READ moves the unit onto the line under test. "next" follows so
    // that an empty test line is still not the end of the file.
    const int u = open(c, std::string("head\n") + k.line + "\nnext\n");
    FIO::READ(c.rt, u);
    char sep = 'x';
    GETDELIM(c.rt, u, sep);
    EXPECT_EQ(sep, k.separator);
    // The line under test must come back from the next read, so GETDELIM leaves the unit in front
    // of that line again.
    EXPECT_EQ(nextLine(c, u), k.line);
    FIO::close(c.rt, u);
  }
}

TEST_F(TableFile, LineCounts) {
  ScriptedConsole c;
  const int u = open(c, "h\n1\n2\n\n");
  // The file holds four lines, the last one empty, but both counts are 3. After each count the
  // next read gets "h" again, so the unit is rewound.
  EXPECT_EQ(COUNTLINES(c.rt, u), 3);
  EXPECT_EQ(nextLine(c, u), "h");
  EXPECT_EQ(GETLINES(c.rt, u), 3);  // from the second line on
  EXPECT_EQ(nextLine(c, u), "h");
  int columns = 0;
  COUNTCOLUMNS(c.rt, u, columns);
  EXPECT_EQ(columns, 1);
}

TEST_F(TableFile, HeadersSplitAtTheSeparatorAndCutToTheirLength) {
  ScriptedConsole c;
  const int u = open(c, "Year,  SO4 ,Chloride,\nlast\n");
  std::vector<std::string> h;
  int count = 0;
  bool atEnd = true;
  // The arguments 5 and 10 are the cut length and the room. "Chloride" is cut to "Chlor", the
  // blanks before "SO4" stay while those after it go, and the trailing comma adds an empty fourth
  // name. atEnd is false because the line "last" still follows.
  GETHEADERS(c.rt, u, h, 5, 10, count, atEnd);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(h, (std::vector<std::string>{"Year", "  SO4", "Chlor", ""}));
  EXPECT_FALSE(atEnd);
  GETHEADERS(c.rt, u, h, 5, 10, count, atEnd);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(atEnd);
  GETHEADERS(c.rt, u, h, 5, 10, count, atEnd);  // nothing left: the last line is not read again
  EXPECT_EQ(count, 0);
  EXPECT_TRUE(atEnd);
}

TEST_F(TableFile, MoreHeadersThanRoomStops) {
  ScriptedConsole c;
  const int u = open(c, "a\tb\tc\n");
  std::vector<std::string> h;
  int count = 0;
  bool atEnd = false;
  // Three names with room for only two end the run. The unit number is printed on a continuation
  // line because the message is longer than one console line.
  expectStop([&] { GETHEADERS(c.rt, u, h, 10, 2, count, atEnd); });
  // The line is longer than a console line and goes on on the next.
  EXPECT_EQ(c.text().substr(0, c.text().find(" Press")),
            " Capacity exceeded, maximum number of columns is            2  File unit:\n           20\n");
}

TEST_F(TableFile, WritesAndEchoesHeaders) {
  ScriptedConsole c;
  ASSERT_EQ(FIO::openUnit(c.rt, 30, "out.txt", "replace", "write", "asis"), 0);
  const std::vector<std::string> h{" Year ", "SO4", "", "Na"};
  // The expected file shows " Year " written as "Year" and the empty name written as a single
  // blank, with the names joined by the tab.
  WRITEHEADERS(c.rt, 30, h, 4, '\t');
  writeFile("in2.txt", "a , b;c\nrow\n");
  ASSERT_EQ(FIO::openUnit(c.rt, 21, "in2.txt", "old", "read", "asis"), 0);
  // "a , b;c" is echoed as "ab;c": blanks and commas are dropped and the semicolon is kept. The
  // second call names unit 31, which is not open, so nothing is written and the two console lines
  // are printed instead.
  ECHOHEADERS(c.rt, 21, 30, 5);
  ECHOHEADERS(c.rt, 21, 31, 5);
  FIO::close(c.rt, 30);
  EXPECT_EQ(testsupport::readFile("out.txt"), "Year\tSO4\t \tNa\nab;c\n");
  EXPECT_EQ(c.text(), " Could not echo headers from one file to another\n Output unit not open\n");
}

TEST_F(TableFile, HeaderCheck) {
  const std::vector<std::string> names{"Year", "SO4", "Cl"};
  struct Case {
    const char* name;
    const char* content;
    const char* answer;
    bool stops;
    const char* output;
  } cases[] = {
      {"same names in other case", "year\tso4\t CL \n1\t2\t3\n", "", false, ""},
      {"differences, going on", "Year,NO3\n1,2\n", "Y\n", false,
       " Input mismatch. Database seems to be of wrong format\n Problem file: t.txt\n"
       " \"NO3\"  /=  \"SO4\"\n \"\"  /=  \"Cl\"\n"
       " Are the input correct in spite of their wrong headers? (y/n)\n OK, we continue anyway\n"},
      {"differences, stopping", "Year,SO4,Na\n1,2,3\n", "n\n", true,
       " Input mismatch. Database seems to be of wrong format\n Problem file: t.txt\n \"Na\"  /=  \"Cl\"\n"
       " Are the input correct in spite of their wrong headers? (y/n)\n Press return to quit\n"},
      {"no data after the heading line", "Year,SO4,Cl\n", "", true,
       " A header line, but no data in filet.txt\n Press return to quit\n"},
  };
  // " CL " matches "Cl", so case and surrounding blanks are ignored. Each differing pair is
  // listed, and a missing name is shown as "". The answer y goes on and n stops. A heading line
  // with no data after it stops without asking.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptedConsole c(k.answer);
    c.rt.OSCode = 3;
    const int u = open(c, k.content);
    bool stopped = false;
    try {
      VARIOUS::CHECKHEADER(c.rt, u, names, 3);
    } catch (const FIO::ProgramEnd&) {
      stopped = true;
    }
    EXPECT_EQ(stopped, k.stops);
    const std::string out = c.text();
    // The output is compared only up to "Press Enter", so the text of the pause prompt that
    // follows does not affect the result.
    EXPECT_EQ(out.substr(0, out.find("Press Enter")), k.output);
    FIO::close(c.rt, u);
  }
}

TEST_F(TableFile, SeriesInterpolatesAndRestartsItsCursor) {
  ScriptedConsole c;
  writeFile("s.txt", "time,a,b\n2000,10,0\n2010,20,100\n2020,40,100\n");
  TIMESERIES::SeriesTable t;
  const std::vector<std::string> names{"Time", "A", "B"};
  TIMESERIES::READFILE(c.rt, "s.txt", names, 4, 3, t);
  // rows counts only the three data rows; the heading line is not included.
  EXPECT_EQ(t.rows, 3);
  EXPECT_EQ(t.columns, 3);
  struct Lookup {
    double time;
    double a, b;
    int cursor;
  } lookups[] = {
      {1990, 10, 0, 1},    // before the first key: the first row
      {2005, 15, 50, 1},   // between rows 1 and 2
      {2015, 30, 100, 2},  // moves on
      {2020, 40, 100, 2},  // the last key itself
      {2001, 11, 10, 1},   // earlier than the cursor row: starts again at row 1
  };
  std::vector<double> v;
  // The values are interpolated linearly between the bracketing rows. At 2005, a = 10 + (20 − 10)
  // × 0.5 = 15 and b = 0 + 100 × 0.5 = 50. A time before the first key gives the first row's
  // values. The cursor is the row at the start of the interval used.
  for (const Lookup& k : lookups) {
    SCOPED_TRACE(k.time);
    TIMESERIES::GETVALUES(c.rt, t, k.time, v);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_DOUBLE_EQ(v[1], k.a);
    EXPECT_DOUBLE_EQ(v[2], k.b);
    EXPECT_EQ(t.cursor, k.cursor);
  }
  // 2021 lies beyond the last key, 2020, so the lookup ends the run.
  expectStop([&] { TIMESERIES::GETVALUES(c.rt, t, 2021, v); });
  EXPECT_NE(c.text().find(" failure in getvalue subroutine"), std::string::npos);
}

TEST_F(TableFile, SeriesFileFaultsStopWithTheirMessage) {
  struct Case {
    const char* name;
    const char* content;
    const char* message;
  } cases[] = {
      {"columns", "t,a\n1,2\n",
       " Found wrong number of columns in file s.txt\n Expected            3  columns, but found            2"},
      {"rows", "t,a,b\n1,2,3\n",
       " Found wrong number of rows in file s.txt\n Expected            3  columns, but found            2"},
      {"a word for a number", "t,a,b\n1,x,3\n2,3,4\n", " Error reading data"},
      {"short last row", "t,a,b\n1,2,3\n2,3\n", " Failure reading file. Unexpected EOF"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptedConsole c;
    c.rt.OSCode = 3;
    writeFile("s.txt", k.content);
    TIMESERIES::SeriesTable t;
    // Passing std::nullopt gives no heading names to check. Each message is matched as a substring
    // of the console text, so other lines around it do not matter.
    expectStop([&] { TIMESERIES::READFILE(c.rt, "s.txt", std::nullopt, 3, 3, t); });
    EXPECT_NE(c.text().find(k.message), std::string::npos) << c.text();
  }
}

}  // namespace
