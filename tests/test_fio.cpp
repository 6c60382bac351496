// The I/O layer: free-format reading, free-format lines and the fields and
// layouts of fixed-format writing. Every input and result file rests on these.
#include <cmath>
#include <limits>
#include <stdexcept>

#include "FIO.h"
#include "INPUTCHECK.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using testsupport::TempDirTest;
using testsupport::writeFile;

namespace {

/// Read a file with one free-format read described by `kinds` (i integer,
/// d double, s single, l logical, t text of 10, v version of 10) and give
/// the values as text, joined by "|"; items start as 0, 0.0, F and "keep".
struct ReadOutcome {
  int status;
  std::string values;
  std::string nextLine;  ///< the line the next read starts on ("<eof>" at the end)
  int stop = 0;          ///< the exit status of a stop during the read (0: none)
  std::string console;
};

ReadOutcome readOnce(const std::string& content, const std::string& kinds, FIO::ValuesOn on = FIO::ValuesOn::OneLine) {
  ScriptedConsole c;
  writeFile("in.txt", content);
  FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
  std::vector<int> ints(kinds.size(), 0);
  std::vector<double> reals(kinds.size(), 0.0);
  std::vector<float> singles(kinds.size(), 0.0f);
  std::vector<char> logicals(kinds.size(), 0);
  std::vector<bool> dummy;
  std::vector<std::string> texts(kinds.size(), "keep");
  bool logicalStore[16] = {};
  std::vector<FIO::ReadItem> items;
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    switch (kinds[k]) {
      case 'i': items.push_back(FIO::toReadItem(ints[k])); break;
      case 'd': items.push_back(FIO::toReadItem(reals[k])); break;
      case 's': items.push_back(FIO::toReadItem(singles[k])); break;
      case 'l': items.push_back(FIO::toReadItem(logicalStore[k])); break;
      case 't': items.push_back(FIO::TXT(texts[k], 10)); break;
      case 'v': items.push_back(FIO::VERSION(texts[k], 10)); break;
    }
  }
  ReadOutcome r{-99, {}, {}, 0, {}};
  r.stop = testsupport::status([&] { r.status = FIO::readList(c.rt, 20, items, true, on); });
  r.console = c.text();
  std::ostringstream v;
  v.precision(17);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    if (k) v << '|';
    switch (kinds[k]) {
      case 'i': v << ints[k]; break;
      case 'd': v << reals[k]; break;
      case 's': v << singles[k]; break;
      case 'l': v << (logicalStore[k] ? 'T' : 'F'); break;
      case 't':
      case 'v': v << texts[k]; break;
    }
  }
  r.values = v.str();
  std::string line;
  r.nextLine = FIO::readLineStatus(c.rt, 20, line, 80) == FIO::READ_OK ? line : "<eof>";
  return r;
}

/// A case's name as a test name: every character other than a letter or a
/// digit becomes '_'.
const auto caseName = [](const auto& info) {
  std::string n = info.param.name;
  for (char& ch : n)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return n;
};

struct ReadCase {
  const char* name;
  const char* content;
  const char* kinds;
  int status;
  const char* values;
  const char* nextLine;
};

const ReadCase readCases[] = {
    {"commas and blanks", "1, 2 ,3\nnext\n", "iii", FIO::READ_OK, "1|2|3", "next"},
    {"continues over lines", "1\n2 3\nnext\n", "iii", FIO::READ_OK, "1|2|3", "next"},
    {"rest of last line ignored", "5 6 7\nnext\n", "ii", FIO::READ_OK, "5|6", "next"},
    {"tabs are blanks", "\t4\t5\nnext", "ii", FIO::READ_OK, "4|5", "next"},
    {"blank lines skipped", "\n   \n8\nnext\n", "i", FIO::READ_OK, "8", "next"},
    {"repeat count", "2*0.5\nnext\n", "dd", FIO::READ_OK, "0.5|0.5", "next"},
    {"repeat count spans items", "3*7 9\nnext\n", "iiii", FIO::READ_OK, "7|7|7|9", "next"},
    {"null value keeps the item", "1,,3\nnext\n", "iii", FIO::READ_OK, "1|0|3", "next"},
    {"leading comma is a null", ",2\nnext\n", "ii", FIO::READ_OK, "0|2", "next"},
    {"repeated nulls", "2*,5\nnext\n", "iii", FIO::READ_OK, "0|0|5", "next"},
    {"comma at line end is no null", "1,\n2\nnext\n", "ii", FIO::READ_OK, "1|2", "next"},
    {"slash ends the read", "1 / 2\nnext\n", "ii", FIO::READ_OK, "1|0", "next"},
    {"unquoted text ends at slash", "a/b 3\nnext\n", "ti", FIO::READ_OK, "a|0", "next"},
    {"unquoted text ends at blank", "mac os x\nnext\n", "t", FIO::READ_OK, "mac", "next"},
    {"quoted text holds blanks", "'mac os x' 2\nnext\n", "ti", FIO::READ_OK, "mac os x|2", "next"},
    {"doubled quote", "'it''s'\nnext\n", "t", FIO::READ_OK, "it's", "next"},
    {"double quotes and comma", "\"a,b/c\"\nnext\n", "t", FIO::READ_OK, "a,b/c", "next"},
    {"text cut to its length", "abcdefghijklmn\nnext\n", "t", FIO::READ_OK, "abcdefghij", "next"},
    {"real forms", "1.5 -2 3.2E-4 1D3 .5 2.\nnext\n", "dddddd", FIO::READ_OK, "1.5|-2|0.00032000000000000003|1000|0.5|2",
     "next"},
    {"single precision value", "0.15\nnext\n", "s", FIO::READ_OK, "0.15000000596046448", "next"},
    {"logical forms", "T .t. True F .false. f\nnext\n", "llllll", FIO::READ_OK, "T|T|T|F|F|F", "next"},
    {"letter in an integer", "12a\nnext\n", "i", FIO::READ_BADVALUE, "0", "next"},
    {"point in an integer", "1.5\nnext\n", "i", FIO::READ_BADVALUE, "0", "next"},
    {"word for a real", "abc\nnext\n", "d", FIO::READ_BADVALUE, "0", "next"},
    {"word for a logical", "yes\nnext\n", "l", FIO::READ_BADVALUE, "F", "next"},
    {"integer overflow", "99999999999\nnext\n", "i", FIO::READ_BADVALUE, "0", "next"},
    {"integer range ends", "2147483647 -2147483648\nnext\n", "ii", FIO::READ_OK, "2147483647|-2147483648", "next"},
    {"integer just beyond 32 bits", "2147483648\nnext\n", "i", FIO::READ_BADVALUE, "0", "next"},
    {"double overflow", "1e400\nnext\n", "d", FIO::READ_BADVALUE, "0", "next"},
    {"negative double overflow", "-2D308\nnext\n", "d", FIO::READ_BADVALUE, "0", "next"},
    {"double underflow kept", "1e-400 5e-324\nnext\n", "dd", FIO::READ_OK, "0|4.9406564584124654e-324", "next"},
    {"single overflow", "3.5e38\nnext\n", "s", FIO::READ_BADVALUE, "0", "next"},
    {"single range end and underflow", "3.4028234e38 1e-40 1e-50\nnext\n", "sss", FIO::READ_OK,
     "3.4028234663852886e+38|9.9999461011147596e-41|0", "next"},
    {"repeat count of zero", "0*5 7\nnext\n", "ii", FIO::READ_BADVALUE, "0|0", "next"},
    {"repeat count of zero for nulls", "0*\nnext\n", "d", FIO::READ_BADVALUE, "0", "next"},
    {"repeat count of zero after a value", "1 0*5\nnext\n", "ii", FIO::READ_BADVALUE, "1|0", "next"},
    {"end of file inside a read", "1 2\n", "iii", FIO::READ_EOF, "1|2|0", "<eof>"},
    {"empty file", "", "i", FIO::READ_EOF, "0", "<eof>"},
    {"carriage return dropped", "1 2\r\nnext\r\n", "ii", FIO::READ_OK, "1|2", "next"},
    {"byte-order mark dropped", "\xEF\xBB\xBFVelm\r\nnext\n", "t", FIO::READ_OK, "Velm", "next"},
    {"byte-order mark before a number", "\xEF\xBB\xBF" "7 8\nnext\n", "ii", FIO::READ_OK, "7|8", "next"},
    {"byte-order mark only at the start", "1\n\xEF\xBB\xBF" "2\n", "ii", FIO::READ_BADVALUE, "1|0", "<eof>"},
    {"quoted text over two lines", "'ab\ncd' 4\nnext\n", "ti", FIO::READ_OK, "abcd|4", "next"},
};

class FreeFormatRead : public TempDirTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FreeFormatRead, Rules) {
  const ReadCase& c = GetParam();
  const ReadOutcome r = readOnce(c.content, c.kinds);
  EXPECT_EQ(r.status, c.status);
  EXPECT_EQ(r.values, c.values);
  EXPECT_EQ(r.nextLine, c.nextLine);
}

INSTANTIATE_TEST_SUITE_P(Cases, FreeFormatRead, ::testing::ValuesIn(readCases), caseName);

// A comma directly between two digits is a decimal comma where commas do
// not join the values of its line: "14,0067" was read as 14 and 67, and
// every value after it taken one place along. The run stops with the line
// of the comma and the value as written. A line of values joined by commas
// reads as it always did, its surplus values and a note passed over.
struct CommaCase {
  const char* name;
  const char* content;
  const char* kinds;
  FIO::ValuesOn on;
  const char* values;   ///< as read, when the read does not stop
  const char* console;  ///< how a stop begins ("" for none)
};

constexpr auto One = FIO::ValuesOn::OneLine;
constexpr auto Many = FIO::ValuesOn::ManyLines;

const CommaCase commaCases[] = {
    {"values joined by commas, right count", "1,2,3\nnext\n", "iii", One, "1|2|3", ""},
    {"values joined by commas, one too many", "1,2,3,4\nnext\n", "iii", One, "1|2|3", ""},
    {"values joined by commas and blanks", "1, 2, 3,5\nnext\n", "iii", One, "1|2|3", ""},
    {"values joined by commas, a note that begins with a number", "4,1950,2100,4,56.55,13.22   4 layers\nnext\n",
     "iiiidd", One, "4|1950|2100|4|56.549999999999997|13.220000000000001", ""},
    {"a pair joined by a comma, a note", "1300,11000   foliage\nnext\n", "dd", One, "1300|11000", ""},
    {"numbers with points joined by commas, a value after a blank", "1.5,2,3.5 4\nnext\n", "ddd", One,
     "1.5|2|3.5", ""},
    {"numbers with points joined by a comma, a value after a blank", "1.5,2 3\nnext\n", "ddd", One, "1.5|2|3", ""},
    {"numbers with exponents joined by a comma", "1e3,2e3 4\nnext\n", "ddd", One, "1000|2000|4", ""},
    {"a title that begins with numbers", "1995,2030 thinnings\nnext\n", "t", One, "1995", ""},
    {"a title with numbers after a word", "spruce,1,2 cohorts\nnext\n", "ti", One, "spruce|1", ""},
    {"a value after a blank that the read leaves", "N 14.0067 1.0 2.0\nnext\n", "tdd", One, "N|14.0067|1", ""},
    {"a decimal comma in a value that the read leaves", "0.5 2.5 3,5\nnext\n", "dd", One, "0.5|2.5", ""},
    {"a note after the values", "0.5 2.5  note 1,2 and 3\nnext\n", "dd", One, "0.5|2.5", ""},
    {"a decimal comma", "N 14,0067 1.0\nnext\n", "tdd", One, "",
     " Error in file in.txt, line 1:\n 14,0067: a decimal comma? Write 14.0067\n"},
    {"a decimal comma between tabs", "1998\t74\t0,4\nnext\n", "iid", One, "",
     " Error in file in.txt, line 1:\n 0,4: a decimal comma? Write 0.4\n"},
    {"a decimal comma in the only value of a read", "0,06  observed\nnext\n", "d", One, "",
     " Error in file in.txt, line 1:\n 0,06: a decimal comma? Write 0.06\n"},
    {"a decimal comma in a version", "1,1   version of the layout\nnext\n", "v", One, "",
     " Error in file in.txt, line 1:\n 1,1: a decimal comma? Write 1.1\n"},
    {"a decimal comma before a number", "1300,0   11000.0   foliage\nnext\n", "dd", One, "",
     " Error in file in.txt, line 1:\n 1300,0: a decimal comma? Write 1300.0, or 1300 0 for two values\n"},
    {"a pair joined by a comma before a number", "1300,11000   5 notes\nnext\n", "dd", One, "",
     " Error in file in.txt, line 1:\n 1300,11000: a decimal comma? Write 1300.11000, or 1300 11000 for two values\n"},
    {"a decimal comma with a sign and an exponent", "-6,0e-5 2\nnext\n", "dd", One, "",
     " Error in file in.txt, line 1:\n -6,0e-5: a decimal comma? Write -6.0e-5, or -6 0e-5 for two values\n"},
    {"a decimal comma before a comma", "2 1,5, 3\nnext\n", "ddd", One, "",
     " Error in file in.txt, line 1:\n 1,5: a decimal comma? Write 1.5\n"},
    {"a decimal comma in the second line of a block", "1.0 2.0\n3,0 4.0\n5.0 6.0\nnext\n", "dddddd", Many, "",
     " Error in file in.txt, line 2:\n 3,0: a decimal comma? Write 3.0\n"},
    {"a decimal comma that ends a block at a line end", "1.5 2,5\n3.5\nnext\n", "ddd", Many, "",
     " Error in file in.txt, line 1:\n 2,5: a decimal comma? Write 2.5\n"},
    // Three digits after the comma may be thousands: following the hint for
    // a decimal comma alone would read 1.2.
    {"a thousands separator", "1,200   mm\nnext\n", "d", One, "",
     " Error in file in.txt, line 1:\n 1,200: a decimal comma or a thousands separator? Write 1.200, or 1200\n"},
    {"a thousands separator after a sign", "5 -12,500\nnext\n", "dd", One, "",
     " Error in file in.txt, line 1:\n -12,500: a decimal comma or a thousands separator? Write -12.500, or"
     " -12500\n"},
    {"three digits after a comma that follows a 0", "0,500  kg\nnext\n", "d", One, "",
     " Error in file in.txt, line 1:\n 0,500: a decimal comma? Write 0.500\n"},
    {"three digits after a comma that follows a sign and a 0", "-0,900  kg\nnext\n", "d", One, "",
     " Error in file in.txt, line 1:\n -0,900: a decimal comma? Write -0.900\n"},
    {"a pair of values or thousands before a number", "1300,110   5 notes\nnext\n", "dd", One, "",
     " Error in file in.txt, line 1:\n 1300,110:\n a decimal comma or a thousands separator? Write 1300.110, or"
     " 1300110,\n or 1300 110 for two values\n"},
};

class DecimalComma : public TempDirTest, public ::testing::WithParamInterface<CommaCase> {};

TEST_P(DecimalComma, StopsWhereCommasDoNotJoinTheValues) {
  const CommaCase& k = GetParam();
  const ReadOutcome r = readOnce(k.content, k.kinds, k.on);
  EXPECT_EQ(r.console.substr(0, std::string(k.console).size()), k.console);
  if (*k.console == '\0') {
    EXPECT_EQ(r.console, "");
    EXPECT_EQ(r.stop, 0);
    EXPECT_EQ(r.status, FIO::READ_OK);
    EXPECT_EQ(r.values, k.values);
    EXPECT_EQ(r.nextLine, "next");
  } else {
    EXPECT_EQ(r.stop, FIO::EXIT_FATAL);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalComma, ::testing::ValuesIn(commaCases), caseName);

class FreeFormatFile : public TempDirTest {};

// An empty spreadsheet cell, a null value between two commas of one line,
// is noted with its line, the column of its second comma and its place
// among the values read; other null values are not.
TEST_F(FreeFormatFile, AnEmptyCellBetweenTwoCommasOrBeforeALinesFirstCommaIsNoted) {
  const struct {
    const char* name;
    const char* content;
    std::size_t values, line, column, position;  ///< line 0: none noted
  } cases[] = {
      {"an empty cell", "1,,3\n", 3, 1, 2, 1},
      {"blanks in the cell", "1, 2 , ,4\n", 4, 1, 7, 2},
      {"the first of two empty cells", "1,2,,,5\n", 5, 1, 4, 2},
      {"an empty cell on the second line of a read", "1 2\n3,,5\n", 5, 2, 2, 3},
      {"empty cells after the values read", "1,2,3,,,\n", 3, 0, 0, 0},
      // A spreadsheet's empty first cell: the comma that begins a line.
      {"a comma that begins the read", ",2,3\n", 3, 1, 0, 0},
      // After a value, the end of its line and a comma that begins the
      // next line are one separator: no null value.
      {"a comma that begins a later line after a value", "1 2\n ,4\n", 3, 0, 0, 0},
      {"a null value of a repeat count", "1 2* 4\n", 4, 0, 0, 0},
      {"commas on either side of a line end", "1,\n,3\n", 3, 2, 0, 1},
      {"a comma that ends a line", "1,\n2,3\n", 3, 0, 0, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    ScriptedConsole c;
    writeFile("in.txt", k.content);
    FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
    std::vector<double> values(k.values);
    ASSERT_EQ(FIO::READ_STATUS(c.rt, 20, values), FIO::READ_OK);
    const FIO::ReadExtent& r = FIO::lastRead(c.rt, 20);
    EXPECT_EQ(r.emptyValueLine, k.line);
    if (k.line != 0) {
      EXPECT_EQ(r.emptyValueColumn, k.column);
      EXPECT_EQ(r.emptyValuePosition, k.position);
    }
    FIO::close(c.rt, 20);
  }
}

// A decimal comma that moves a word into a number: the read's failure
// report names the comma too, as written up to the next blank or comma. A
// decimal comma adds a value, so it cannot explain a value missing at the
// end of the file: that report names no comma.
TEST_F(FreeFormatFile, AValueThatFailsAfterADecimalCommaNamesTheComma) {
  const struct {
    const char* content;
    const char* console;
  } cases[] = {
      {"3,5 II 7\n", " Read error in file in.txt at line 1: \"II\" is not a real number\n"
                     " 3,5 at line 1: a decimal comma? Write 3.5\n"},
      {"2 1,5, II\n", " Read error in file in.txt at line 1: \"II\" is not a real number\n"
                      " 1,5 at line 1: a decimal comma? Write 1.5\n"},
      {"1 2,5\n", " Unexpected end of file in.txt after line 1: expected a real number\n"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.content);
    ScriptedConsole c;
    writeFile("in.txt", k.content);
    FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
    double values[4] = {};
    EXPECT_EQ(testsupport::status([&] { FIO::READ(c.rt, 20, std::span<double>(values)); }), FIO::EXIT_READ_FAILED);
    EXPECT_EQ(c.text(), k.console);
  }
}

// A number left over after a read is named as written on its own line, not
// after a group of values joined by commas that an earlier read took.
TEST_F(FreeFormatFile, ANumberLeftOverIsNamedAsWrittenOnItsLine) {
  ScriptedConsole c;
  writeFile("in.txt", "0,0,0\n1.5 2.5\n3.5 7.50 note\n");
  FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
  std::vector<double> three(3);
  const FIO::ReadItem items[] = {FIO::toReadItem(three)};
  FIO::readList(c.rt, 20, items, false, FIO::ValuesOn::ManyLines);
  FIO::readList(c.rt, 20, items, false, FIO::ValuesOn::ManyLines);
  EXPECT_EQ(testsupport::status([&] {
              INPUTCHECK::requireNoNumberToTheEnd(c.rt, 20, "the 3 values", "the block holds 3 values");
            }),
            FIO::EXIT_FATAL);
  EXPECT_EQ(c.text().rfind(" Error in file in.txt, line 3:\n the number after the 3 values is 7.50: the block holds"
                           " 3 values\n", 0),
            0u)
      << c.text();
}

TEST_F(FreeFormatFile, EmptyReadSkipsExactlyOneLine) {
  ScriptedConsole c;
  writeFile("in.txt", "title\nlabel\n7\n");
  FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
  int v = 0;
  FIO::READ(c.rt, 20);
  FIO::READ(c.rt, 20);
  FIO::READ(c.rt, 20, v);
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(FIO::endOfFile(c.rt, 20));
  EXPECT_EQ(FIO::READ_STATUS(c.rt, 20), FIO::READ_EOF);
}

// Empty lines and lines of blanks or tabs after the last line with text, as
// editors leave them, are the end of the file; an empty line before a line
// with text is not.
TEST_F(FreeFormatFile, EmptyLinesAtTheEndAreTheEndOfTheFile) {
  const struct {
    const char* content;
    bool atEnd;  ///< after the read of the first line
  } cases[] = {{"7\n", true},        {"7\n\n", true},     {"7\n  \n\t \n\n", true},
               {"7\n\n8\n", false}, {"7\n \n 8\n", false}};
  for (const auto& k : cases) {
    ScriptedConsole c;
    writeFile("in.txt", k.content);
    FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
    int v = 0;
    FIO::READ(c.rt, 20, v);
    EXPECT_EQ(FIO::endOfFile(c.rt, 20), k.atEnd) << testing::PrintToString(k.content);
  }
}

TEST_F(FreeFormatFile, ArraysFillInOrder) {
  ScriptedConsole c;
  writeFile("in.txt", "1 2\n3 4 5\n6\n");
  FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
  std::vector<double> a(4);
  int last = 0;
  FIO::READ(c.rt, 20, a, last);
  EXPECT_EQ(a, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(last, 5);
  FIO::READ(c.rt, 20, last);
  EXPECT_EQ(last, 6);
}

TEST_F(FreeFormatFile, FailedReadNamesFileLineAndKindAndExitsWith2) {
  struct Case {
    const char* content;
    const char* message;
  } cases[] = {
      // A read that fails on the line of its first value names that line.
      {"x\n", " Read error in file data\\in.txt at line 1: \"x\" is not an integer\n"},
      {"\n\n1 x\n", " Read error in file data\\in.txt at line 3: \"x\" is not an integer\n"},
      {"1\n", " Unexpected end of file data\\in.txt after line 1: expected an integer\n"},
      {"0*5 7\n", " Read error in file data\\in.txt at line 1: \"0*\" is not an integer\n"},
      // One that looked for values on later lines also names where it began.
      {"1\nx\n", " Read error in file data\\in.txt at line 2 (the read began at line 1): \"x\" is not an integer\n"},
      {"1\n\n\n2.5\n", " Read error in file data\\in.txt at line 4 (the read began at line 1): \"2.5\" is not an"
                       " integer\n"},
      {"1\n\n", " Unexpected end of file data\\in.txt after line 2 (the read began at line 1): expected an integer\n"},
      // A value with semicolons: a row saved with semicolons between values.
      {"1;2\n", " Read error in file data\\in.txt at line 1: \"1;2\" is not an integer\n"
                 " Values in a row are separated by blanks, tabs or commas, not semicolons\n"},
      // A read that found no value before the end, in a file whose last
      // line is empty.
      {"\n \t\n", " Unexpected end of file data\\in.txt after line 2: expected an integer\n"
                   " The last line of the file (line 2) is empty\n"},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    writeFile("data/in.txt", k.content);
    FIO::openUnit(c.rt, 20, "data\\in.txt", "old", "read", "asis");
    int a = 0, b = 0;
    try {
      FIO::READ(c.rt, 20, a, b);
      ADD_FAILURE() << "read did not stop";
    } catch (const FIO::ProgramEnd& e) {
      EXPECT_EQ(e.status, FIO::EXIT_READ_FAILED);
    }
    EXPECT_EQ(c.text(), k.message);
  }
}

TEST_F(FreeFormatFile, AFailedReadNamesTheFirstEarlierReadThatWentOnToALaterLine) {
  // The first read takes two values from lines 1 and 2; the second read goes
  // on without a fault, the third fails on the line after it. Only a read
  // whose values belong on one line shows a short line by going on; a block
  // of values laid out over lines is no sign of one. A rewind forgets the
  // earlier reads.
  struct Case {
    const char* content;
    FIO::ValuesOn first;
    bool rewound;
    const char* message;
  } cases[] = {
      {"1\n2 9\n3 4\nx 7\n", FIO::ValuesOn::OneLine, false,
       " Read error in file data\\in.txt at line 4 (a read that began at line 1 went on to line 2): \"x\" is not an"
       " integer\n"},
      {"1\n2 9\n3 4\nx 7\n", FIO::ValuesOn::OneLine, true,
       " Read error in file data\\in.txt at line 4: \"x\" is not an integer\n"},
      {"1\n2 9\n3 4\nx 7\n", FIO::ValuesOn::ManyLines, false,
       " Read error in file data\\in.txt at line 4: \"x\" is not an integer\n"},
      // A block first, then the short line 3: the short line is named.
      {"1\n2 9\n3\n4 5\nx 7\n", FIO::ValuesOn::ManyLines, false,
       " Read error in file data\\in.txt at line 5 (a read that began at line 3 went on to line 4): \"x\" is not an"
       " integer\n"},
  };
  for (const Case& k : cases) {
    ScriptedConsole c;
    writeFile("data/in.txt", k.content);
    FIO::openUnit(c.rt, 20, "data\\in.txt", "old", "read", "asis");
    int a = 0, b = 0;
    const FIO::ReadItem two[] = {FIO::toReadItem(a), FIO::toReadItem(b)};
    FIO::readList(c.rt, 20, two, false, k.first);  // lines 1 and 2
    if (k.rewound) {
      FIO::rewind(c.rt, 20);
      for (int line = 0; line < 3; ++line) FIO::READ(c.rt, 20);
    } else {
      FIO::READ(c.rt, 20, a, b);
    }
    EXPECT_EQ(testsupport::status([&] { FIO::READ(c.rt, 20, a, b); }), FIO::EXIT_READ_FAILED);
    EXPECT_EQ(c.text(), k.message) << k.content;
  }
}

TEST_F(FreeFormatFile, EveryReadKnowsTheLinesOfItsValues) {
  ScriptedConsole c;
  writeFile("in.txt", "title\n\n1 2 3  note\n4\n5 6 7\n/ 8\n,9\n");
  FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
  int a = 0, b = 0, d = 0;
  const auto expectRead = [&](std::size_t first, std::size_t onFirst, std::size_t last, const char* rest) {
    const FIO::ReadExtent& r = FIO::lastRead(c.rt, 20);
    EXPECT_EQ(r.firstLine, first);
    EXPECT_EQ(r.onFirstLine, onFirst);
    EXPECT_EQ(r.lastLine, last);
    EXPECT_EQ(FIO::restOfLastRead(c.rt, 20), rest);
  };
  FIO::READ(c.rt, 20);
  expectRead(0, 0, 1, "");  // a read without items takes no value
  FIO::READ(c.rt, 20, a, b, d);
  expectRead(3, 3, 3, "note");  // the empty line before the values does not count
  FIO::READ(c.rt, 20, a, b, d);
  expectRead(4, 1, 5, "7");
  FIO::READ(c.rt, 20, a, b);
  expectRead(0, 0, 6, "/ 8");  // a slash ends the read before any value
  FIO::READ(c.rt, 20, a, b);
  expectRead(7, 2, 7, "");     // a null value is a value of its line
  EXPECT_EQ(FIO::READ_STATUS(c.rt, 20, a), FIO::READ_EOF);
  expectRead(0, 0, 7, "");
}

// A value found where a read from a given line would take it, as written,
// and the unit left where it was.
TEST_F(FreeFormatFile, AValueIsFoundAsWrittenWithoutMovingTheUnit) {
  ScriptedConsole c;
  writeFile("in.txt", "title\n1 2.50\n3*7.9e-6 x,4\n");
  FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
  FIO::READ(c.rt, 20);
  const struct {
    std::size_t position, line;
    const char* written;
  } cases[] = {{1, 2, "1"}, {2, 2, "2.50"}, {5, 3, "7.9e-6"}, {6, 3, "x"}, {7, 3, "4"}, {8, 0, ""}};
  for (const auto& k : cases) {
    const FIO::ValuePlace v = FIO::findValue(c.rt, 20, 2, k.position);
    EXPECT_EQ(v.line, k.line) << k.position;
    EXPECT_EQ(v.written, k.written) << k.position;
  }
  int a = 0;
  FIO::READ(c.rt, 20, a);
  EXPECT_EQ(a, 1);
}

TEST(FreeFormatText, ANumberAfterTheValues) {
  const struct {
    const char* text;
    bool number;
    double value;
  } cases[] = {
      {"5  note", true, 5},     {"2*0.5", true, 0.5},   {", 3", false, 0},  {"  note 5", false, 0},
      {"", false, 0},           {"/ 3", false, 0},      {"'7'", false, 0},  {"-1.5e2,x", true, -150},
  };
  for (const auto& k : cases) {
    double v = 0;
    EXPECT_EQ(FIO::beginsWithNumber(k.text, v), k.number) << k.text;
    EXPECT_EQ(v, k.value) << k.text;
  }
}

TEST_F(FreeFormatFile, StepBackAndRewind) {
  ScriptedConsole c;
  writeFile("in.txt", "a\nb\nc\n");
  FIO::openUnit(c.rt, 20, "in.txt", "old", "read", "asis");
  std::string s;
  int n = 0;
  while (FIO::readLineStatus(c.rt, 20, s, 10) == FIO::READ_OK) ++n;
  EXPECT_EQ(n, 3);
  EXPECT_TRUE(FIO::endOfFile(c.rt, 20));
  for (int k = 0; k < 2; ++k) FIO::backspace(c.rt, 20);
  FIO::readLine(c.rt, 20, s, 10);
  EXPECT_EQ(s, "b");
  // A line read partly by character reads is stepped back to its start.
  char ch = 0;
  EXPECT_EQ(FIO::readChar(c.rt, 20, ch), FIO::CharRead::Ok);
  EXPECT_EQ(ch, 'c');
  FIO::backspace(c.rt, 20);
  FIO::readLine(c.rt, 20, s, 10);
  EXPECT_EQ(s, "c");
  EXPECT_EQ(FIO::readChar(c.rt, 20, ch), FIO::CharRead::EndOfFile);
  FIO::rewind(c.rt, 20);
  FIO::readLine(c.rt, 20, s, 10);
  EXPECT_EQ(s, "a");
  EXPECT_EQ(FIO::readChar(c.rt, 20, ch), FIO::CharRead::Ok);
  EXPECT_EQ(FIO::readChar(c.rt, 20, ch), FIO::CharRead::EndOfLine);
}

TEST(FreeFormatText, InternalRead) {
  int v = 5;
  EXPECT_EQ(FIO::readFromText("+00", std::vector<FIO::ReadItem>{FIO::toReadItem(v)}), FIO::READ_OK);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(FIO::readFromText("x", std::vector<FIO::ReadItem>{FIO::toReadItem(v)}), FIO::READ_BADVALUE);
  EXPECT_EQ(FIO::readFromText("0*5", std::vector<FIO::ReadItem>{FIO::toReadItem(v)}), FIO::READ_BADVALUE);
  EXPECT_EQ(v, 0);
}

// ---------------------------------------------------------------------------

struct FieldCase {
  const char* layout;
  double value;
  const char* text;
};

const double inf = std::numeric_limits<double>::infinity();
const double nan = std::numeric_limits<double>::quiet_NaN();

const FieldCase fieldCases[] = {
    {"(F6.1)", 1234.5, "1234.5"},
    {"(F5.1)", 1234.5, "*****"},
    {"(F5.2)", 0.125, " 0.12"},  // exact ties round to even
    {"(F5.2)", 0.375, " 0.38"},
    {"(F5.2)", -0.001, "-0.00"},
    {"(F4.3)", 0.5, ".500"},
    {"(F3.0)", 2.5, " 2."},
    {"(F10.4)", 1990.0, " 1990.0000"},
    {"(G12.4)", 0.000123, "  0.1230E-03"},
    {"(G12.4)", 12.5, "   12.50    "},
    {"(G12.4)", 0.0, "   0.000    "},
    {"(G12.4)", 9999.6, "  0.1000E+05"},
    {"(G12.4)", 99999.0, "  0.1000E+06"},
    {"(G12.2)", 0.099, "    0.99E-01"},
    {"(G12.4)", 1.0e120, " 0.1000E+121"},
    {"(G12.4)", 1.0e99, " 0.1000E+100"},
    {"(G12.4)", 9.9e98, "  0.9900E+99"},
    {"(G12.4)", -1.234e-101, "-0.1234E-100"},
    {"(G10.4)", 1.0e120, ".1000E+121"},
    {"(G9.4)", 1.0e120, "*********"},
    {"(1PE11.3)", 1.5e100, " 1.500E+100"},
    {"(1PE9.3)", 1.5e-100, "*********"},
    {"(G12.4)", -0.5, " -0.5000    "},
    {"(1PE11.3)", 12345.0, "  1.234E+04"},
    {"(1PE11.3)", 0.0, "  0.000E+00"},
    {"(E12.4)", 12345.0, "  0.1234E+05"},
    {"(F8.2)", inf, "Infinity"},
    {"(F7.2)", inf, "    Inf"},
    {"(F9.2)", -inf, "-Infinity"},
    {"(F6.2)", -inf, "  -Inf"},
    {"(G12.4)", nan, "         NaN"},
    {"(F2.0)", nan, "**"},
    {"(F7.3)", 2.0, "  2.000"},
    // A scale factor moves the point of the exact digits: 0.00345 is a little
    // below its decimal text, so ten times it rounds down.
    {"(1P,F10.3)", 0.00345, "     0.034"},
    {"(1P,F30.22)", 0.00345, "      0.0344999999999999994171"},
    {"(1P,F25.3)", 1.0e17, "  1000000000000000000.000"},
    {"(-1P,F30.3)", 1.0e25, " 1000000000000000090596966.400"},
    {"(-2P,F10.1)", 1234.0, "      12.3"},
    {"(-1P,F5.0)", 25.0, "   2."},
    // A G field takes the scale factor only in its exponent form.
    {"(1P,G12.4)", 12.5, "   12.50    "},
    {"(1P,G12.4)", 0.000123, "  1.2300E-04"},
    {"(1P,G12.4)", 99999.0, "  9.9999E+04"},
    {"(1P,G30.20)", 1.0e-5, "    1.00000000000000008180E-05"},
};

TEST(Fields, Layouts) {
  for (const FieldCase& c : fieldCases)
    EXPECT_EQ(FIO::internalWrite(FIO::Format(c.layout), {c.value}), c.text) << c.layout << " " << c.value;
}

TEST(Fields, IntegerAndText) {
  EXPECT_EQ(FIO::internalWrite(FIO::Format("(I4)"), {-12}), " -12");
  EXPECT_EQ(FIO::internalWrite(FIO::Format("(I2)"), {123}), "**");
  EXPECT_EQ(FIO::internalWrite(FIO::Format("(A,A3,A5)"), {"whole", "abcdef", "ab"}), "wholeabc   ab");
  EXPECT_EQ(FIO::internalWrite(FIO::Format("(1X,I9,2X,'ok')"), {7}), "         7  ok");
}

TEST(Layouts, StopAtFirstFieldWithoutItem) {
  // The layout's last A1 has no item, so the line ends after the third number.
  const FIO::Format f("(1P,I2,A,3(E11.3,A1))");
  EXPECT_EQ(FIO::internalWrite(f, {3, " x: ", 1.0, " ", 2.0, " ", 3.0}),
            " 3 x:   1.000E+00   2.000E+00   3.000E+00");
}

TEST(Layouts, ScaleFactorAppliesToLaterFixedFields) {
  EXPECT_EQ(FIO::internalWrite(FIO::Format("(1PE11.3,F8.2)"), {12345.0, 1.5}), "  1.234E+04   15.00");
}

TEST(Layouts, ReversionRestartsAtLastOuterGroup) {
  const FIO::Format f("(F10.4,3(A1,F5.1))");
  EXPECT_EQ(FIO::internalWrite(f, {1.0, "x", 2.0, "y", 3.0, "z", 4.0, "w", 5.0}),
            "    1.0000x  2.0y  3.0z  4.0\nw  5.0");
  const FIO::Format g("(I4,2(A1,I2))");
  EXPECT_EQ(FIO::internalWrite(g, {1, "a", 2, "b", 3, "c", 4, "d", 5}), "   1a 2b 3\nc 4d 5");
  const FIO::Format flat("(I3)");
  EXPECT_EQ(FIO::internalWrite(flat, {1, 2}), "  1\n  2");
}

class LayoutFile : public TempDirTest {};

TEST_F(LayoutFile, NonAdvancingWritesBuildOneLine) {
  ScriptedConsole c;
  FIO::openUnit(c.rt, 20, "out.txt", "unknown", "write", "asis");
  FIO::writeFormatted(c.rt, 20, FIO::Format("(A)"), {"Time"}, false);
  FIO::writeFormatted(c.rt, 20, FIO::Format("(A1,A)"), {"\t", "Wood"}, false);
  FIO::writeFormatted(c.rt, 20, FIO::Format("(A1,A)$"), {"\t", "Roots"});
  FIO::writeFormatted(c.rt, 20, FIO::Format("(A)"), {""});
  FIO::writeFormatted(c.rt, 20, FIO::Format("(F6.1)"), {1.0});
  FIO::close(c.rt, 20);
  EXPECT_EQ(testsupport::readFile("out.txt"), "Time\tWood\tRoots\n   1.0\n");
}

// ---------------------------------------------------------------------------

TEST(FreeFormatLines, Fields) {
  struct Case {
    std::vector<FIO::Item> items;
    const char* text;
  } cases[] = {
      {{"Press any key to continue"}, " Press any key to continue"},
      {{21}, "          21"},
      {{20, "=", "data\\common\\initfile.txt"}, "          20 =data\\common\\initfile.txt"},
      {{"a", "b"}, " ab"},
      {{"n=", 5, "x"}, " n=           5 x"},
      {{1.0}, "   1.00000000000000     "},
      {{0.1}, "  0.100000000000000     "},
      {{-123.456}, "  -123.456000000000     "},
      {{1.0e-5}, "  1.000000000000000E-005"},
      {{1.0e15}, "  1.000000000000000E+015"},
      {{0.0}, "  0.000000000000000E+000"},
      {{-0.0}, " -0.000000000000000E+000"},
      {{0.0f}, "  0.0000000E+00"},
      {{-0.0f}, " -0.0000000E+00"},
      {{1.5f}, "   1.500000    "},
      {{1.5e9f}, "  1.5000000E+09"},
      {{true, false}, " T F"},
      {{}, " "},
  };
  for (const Case& c : cases) EXPECT_EQ(FIO::freeText(c.items), c.text);
}

TEST(FreeFormatLines, WrapAt80) {
  const std::string x70(70, 'x'), y20(20, 'y'), z79(79, 'z'), z21(21, 'z');
  EXPECT_EQ(FIO::freeText({x70, 123}), std::string(" ").append(x70).append("\n          123"));
  EXPECT_EQ(FIO::freeText({x70, y20}), std::string(" ").append(x70).append("\n ").append(y20));
  EXPECT_EQ(FIO::freeText({std::string(100, 'z')}), std::string(" ").append(z79).append("\n ").append(z21));
}

}  // namespace

// A rehearsal holds the console and connects the files to write to nothing;
// when it ends, nothing of it is left: no text, no file, no unit, and the
// console line as before it.
class RehearsalTest : public TempDirTest {};

TEST_F(RehearsalTest, EndsWithoutATrace) {
  ScriptedConsole c;
  FIO::writeText(c.rt, FIO::CONSOLE, "open line ");
  writeFile("in.txt", "7\n");
  {
    FIO::Rehearsal rehearsal(c.rt);
    FIO::say(c.rt, {"held"});
    EXPECT_EQ(FIO::openUnit(c.rt, 20, "out.txt", "unknown", "write", "asis"), 0);
    FIO::writeLine(c.rt, 20, "a line");
    EXPECT_EQ(FIO::openUnit(c.rt, 21, "made.txt", "unknown", "read", "asis"), 0);
    EXPECT_TRUE(FIO::endOfFile(c.rt, 21));
    EXPECT_EQ(FIO::openUnit(c.rt, 22, "in.txt", "old", "read", "asis"), 0);
    int v = 0;
    FIO::READ(c.rt, 22, v);
    EXPECT_EQ(v, 7);
  }
  EXPECT_TRUE(c.rt.units.empty());
  EXPECT_FALSE(std::filesystem::exists("out.txt"));
  EXPECT_FALSE(std::filesystem::exists("made.txt"));
  FIO::writeLine(c.rt, FIO::CONSOLE, "goes on");
  EXPECT_EQ(c.text(), "open line goes on\n");
}

// A stop, a wait for the Enter key and an exception that leaves it show what
// it held first; a question is not asked.
TEST_F(RehearsalTest, StopsWaitsAndExceptionsShowWhatItHeld) {
  {
    ScriptedConsole c;
    FIO::Rehearsal rehearsal(c.rt);
    FIO::say(c.rt, {"the set-up so far"});
    EXPECT_NE(testsupport::status([&] { FIO::stop(c.rt, FIO::EXIT_FATAL, "stopped"); }), 0);
    EXPECT_EQ(c.text(), " the set-up so far\nstopped\n");
  }
  {
    ScriptedConsole c("\n");
    FIO::Rehearsal rehearsal(c.rt);
    FIO::say(c.rt, {"the set-up so far"});
    std::string line;
    EXPECT_TRUE(FIO::readConsoleLine(c.rt, line));
    EXPECT_EQ(c.text(), " the set-up so far\n");
    FIO::say(c.rt, {"then"});
    EXPECT_EQ(c.text(), " the set-up so far\n then\n");
  }
  {
    ScriptedConsole c;
    try {
      FIO::Rehearsal rehearsal(c.rt);
      FIO::say(c.rt, {"the set-up so far"});
      throw std::runtime_error("internal");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(c.text(), " the set-up so far\n");
  }
  {
    ScriptedConsole c("y\n");
    FIO::Rehearsal rehearsal(c.rt);
    std::string answer;
    EXPECT_THROW(FIO::ask(c.rt, answer), FIO::Unasked);
    EXPECT_EQ(c.in.tellg(), 0) << "nothing read from the console";
  }
}
