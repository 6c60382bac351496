// Column selections and the compaction of per-layer result lines.
#include <set>

#include "SELECTION.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;

namespace {

// Each mask holds one character per column, so 30 is also the highest column a selection may name;
// "31" is refused further down.
constexpr std::size_t MaskLength = 30;

// Builds the expected mask: column k sets character k-1 to '1' and every other character stays
// blank, so {2, 4} gives " 1 1" followed by 26 blanks. It needs columns from 1 to 30.
std::string maskOf(const std::set<int>& columns) {
  std::string m(MaskLength, ' ');
  for (int k : columns) m[static_cast<std::size_t>(k - 1)] = '1';
  return m;
}

struct SelectionCase {
  const char* text;
  std::set<int> columns;
};

TEST(Decodec, RangesListsAndTheirSeparators) {
  std::set<int> all;
  for (int k = 1; k <= 30; ++k) all.insert(k);
  // A chain such as "1-3-5" reads as 1 to 5, a hyphen with no number on one side takes only the
  // number it has, and a repeated column counts once.
  const SelectionCase cases[] = {
      {"1-30", all},           {"1-5,8", {1, 2, 3, 4, 5, 8}}, {"1 - 5", {1, 2, 3, 4, 5}},
      {"1-3-5", {1, 2, 3, 4, 5}}, {"5,1-3", {1, 2, 3, 5}},    {"1,-5", {1, 2, 3, 4, 5}},
      {"1-", {1}},             {"30", {30}},                  {"  2-4  ", {2, 3, 4}},
      {"7,7,7-7", {7}},
  };
  for (const auto& c : cases) {
    std::string mask;
    // Both outputs start at -5, so each check proves that DECODEC wrote them.
    int count = -5, err = -5;
    DECODEC(std::string_view(c.text), mask, MaskLength, count, err);
    EXPECT_EQ(err, 0) << c.text;
    EXPECT_EQ(mask, maskOf(c.columns)) << c.text;
    EXPECT_EQ(count, static_cast<int>(c.columns.size())) << c.text;
  }
}

TEST(Decodec, CodeZeroSeparatesNumbers) {
  // The length 3 keeps the embedded character code 0. The literal is split so that "\0" is not
  // read together with the following "5" as one octal escape.
  const std::string text("3\0" "5", 3);
  std::string mask;
  int count = 0, err = 1;
  DECODEC(text, mask, MaskLength, count, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(mask, maskOf({3, 5}));
}

TEST(Decodec, MalformedSelectionsGiveTheErrorFlagAndKeepTheCount) {
  for (const char* text : {"0-5", ",3", "a", "3-1", "31", "1,0", "1234567890", "1;2", "2x", "-3"}) {
    std::string mask;
    // The count starts at 99, so the check proves that a failed selection leaves it as it was.
    int count = 99, err = 0;
    DECODEC(text, mask, MaskLength, count, err);
    EXPECT_EQ(err, 1) << text;
    EXPECT_EQ(count, 99) << text;
    EXPECT_EQ(mask.size(), MaskLength) << text;
  }
}

TEST(Decodec, AfterAnErrorTheMaskHoldsWhatWasSetBefore) {
  std::string mask;
  int count = 7, err = 0;
  // The columns before the reversed range "3-1" stay set in the mask.
  DECODEC("2,3-1", mask, MaskLength, count, err);
  EXPECT_EQ(err, 1);
  EXPECT_EQ(mask, maskOf({2, 3}));
  EXPECT_EQ(count, 7);
}

TEST(Decodec, NineDigitsAreAllowed) {
  std::string mask;
  int count = 0, err = 0;
  DECODEC("000000001", mask, MaskLength, count, err);  // first character must be 1 to 9
  EXPECT_EQ(err, 1);
  // After a comma, nine digits with leading zeros still read, here as column 2.
  DECODEC("1,000000002", mask, MaskLength, count, err);
  EXPECT_EQ(err, 0);
  EXPECT_EQ(mask, maskOf({1, 2}));
}

TEST(Decodec, BlankTextSelectsNothing) {
  for (const char* text : {"", "    "}) {
    // The mask starts as "junk" to show that blank text replaces it with MaskLength blanks.
    std::string mask = "junk";
    int count = 5, err = 1;
    DECODEC(text, mask, MaskLength, count, err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mask, std::string(MaskLength, ' '));
  }
}

const std::string AllColumns(MaskLength, '1');

struct CompactCase {
  std::string in;
  std::string mask;
  std::string out;
};

// Trailing zeros go down to a bare point, leading blanks go, and fields that the mask leaves out
// are dropped. The first field stays in every case, and n gets the new length.
TEST(CompressResults, BlanksZerosAndUnselectedFieldsGo) {
  const CompactCase cases[] = {
      {"  1950.00\t  12.50    \t0.1500E-03\t 0.000", AllColumns, "1950.\t12.5\t0.15E-03\t0."},
      {"1990.00\t1.50\t2.50\t3.50", maskOf({2}), "1990.\t2.5\t"},
      {"1990.00\t1.50\t2.50\t3.50", maskOf({3}), "1990.\t3.5"},
      {"1990.00\t1.50\t2.50\t3.50", maskOf({1, 3}), "1990.\t1.5\t3.5"},
      {"100\t200\t 3000", AllColumns, "100\t200\t3000"},
      {"0.1000E+01\t-25.00", AllColumns, "0.1E+01\t-25."},
      {"1.5,2.50,3", AllColumns, "1.5,2.5,3"},
      {"  4.5000", AllColumns, "4.5"},
      {"1.0500\t12.3400E-05", AllColumns, "1.05\t12.34E-05"},
      {"1990.00\t0.1234E-100\t0.1000E+121", AllColumns, "1990.\t0.1234E-100\t0.1E+121"},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh console, so the empty-text check sees only this call's output.
    ScriptedConsole con;
    std::string line = c.in;
    int n = -1;
    COMPRESSRESULTS(con.rt, line, ' ', n, c.mask);
    EXPECT_EQ(line, c.out) << c.in;
    EXPECT_EQ(n, static_cast<int>(c.out.size())) << c.in;
    EXPECT_EQ(con.text(), "") << c.in;
  }
}

TEST(CompressResults, ZeroExponentIsRemovedWithBeforeAndAfterLines) {
  // An exponent of E+00 is dropped, and the console shows the field before and after the change.
  for (const auto& [in, out] : {std::pair{"2.000E+00\t3.0", "2.\t3."}, std::pair{"1.0\t2.000E+00", "1.\t2."}}) {
    ScriptedConsole con;
    std::string line = in;
    int n = 0;
    COMPRESSRESULTS(con.rt, line, ' ', n, AllColumns);
    EXPECT_EQ(line, out);
    EXPECT_EQ(n, static_cast<int>(line.size()));
    EXPECT_NE(con.text().find(" before"), std::string::npos);
    EXPECT_NE(con.text().find(" after"), std::string::npos);
  }
}

TEST(CompressResults, OneExponentDigitIsLeftAlone) {
  ScriptedConsole con;
  // A one-digit exponent is not taken for a zero exponent, so only the trailing zero goes.
  std::string line = "2.50E+0";
  int n = 0;
  COMPRESSRESULTS(con.rt, line, ' ', n, AllColumns);
  EXPECT_EQ(line, "2.5E+0");
  EXPECT_EQ(con.text(), "");
}

TEST(CompressResults, OnlyTheFirst400CharactersCount) {
  ScriptedConsole con;
  // "1.50" plus 396 blanks fills exactly 400 characters, so the "77" after them is discarded.
  std::string line = "1.50" + std::string(396, ' ') + "77";
  int n = 0;
  COMPRESSRESULTS(con.rt, line, ' ', n, AllColumns);
  EXPECT_EQ(line, "1.5");
  EXPECT_EQ(n, 3);
}

TEST(CompressResults, BlankLineOnlyPrintsTheMessage) {
  // For empty or blank lines, the line and n stay as they came in.
  for (const std::string& in : {std::string(), std::string("     ")}) {
    ScriptedConsole con;
    std::string line = in;
    int n = 77;
    COMPRESSRESULTS(con.rt, line, ' ', n, AllColumns);
    EXPECT_EQ(n, 77);
    EXPECT_EQ(line, in);
    EXPECT_EQ(con.text(), " Can not remove a character from a zero-length string. Proceed with caution\n");
  }
}

TEST(CompressResults, ExponentThatIsNoNumberEndsTheRun) {
  ScriptedConsole con;
  // An exponent that does not read as a number ends the run with FIO::ProgramEnd.
  std::string line = "1.0E+x5\t2.0";
  int n = 0;
  EXPECT_THROW(COMPRESSRESULTS(con.rt, line, ' ', n, AllColumns), FIO::ProgramEnd);
}

}  // namespace
