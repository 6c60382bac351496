/*
 * Reads delimited text tables through FIO units. GETDELIM finds the separator on the current line
 * and steps back, so the next reader sees that line again. The line counters and GETHEADERS build
 * on it, and COMPAREHEADERS checks headers against the expected ones, asking the user before going
 * on. TIMESERIES::READFILE opens a file, measures it with GETDIM, then reads headers and rows into
 * a SeriesTable. GETVALUES interpolates that table, with a cursor that persists between calls.
 */
#include "TABLES.h"

#include <new>

#include "MYOPENFILE.h"
#include "STOP.h"
#include "TEXTUTIL.h"

namespace {

constexpr char Tab = '\t';
// Marks that no separator was found; every test of a character against the separator checks for
// this value first, so a '0' in the text is never counted.
constexpr char NoSeparator = '0';

/// 1 + the separators of the rest of the current line, read to its end.
int separatorsPlusOne(FIO::Runtime& rt, int unit, char separator) {
  // Starts at 1, so n separators give n+1 columns: "a,b,c" gives 3, and a line without a separator
  // gives 1. The loop consumes the rest of the line.
  int columns = 1;
  char c = 0;
  while (FIO::readChar(rt, unit, c) == FIO::CharRead::Ok)
    if (separator != NoSeparator && c == separator) ++columns;
  return columns;
}

/// Count the lines skipped by empty reads until the end of the file.
int skipToEnd(FIO::Runtime& rt, int unit) {
  // Each READ_STATUS without items moves over one line; any status other than READ_OK, end of file
  // included, ends the count.
  int n = 0;
  while (FIO::READ_STATUS(rt, unit) == FIO::READ_OK) ++n;
  return n;
}

std::string nameOf(const FIO::Runtime& rt, int unit) {
  return std::string(FIO::trim(FIO::connectedName(rt, unit)));
}

/// A text without its surrounding blanks, at least one character.
std::string bare(std::string_view s) {
  const std::string_view t = FIO::trim(s);
  // An empty or all-blank header becomes one blank, so a written field is never empty.
  return t.empty() ? std::string(" ") : std::string(t);
}

}  // namespace

void GETDELIM(FIO::Runtime& rt, int unit, char& separator) {
  bool tab = false, comma = false, semicolon = false;
  char c = 0;
  FIO::CharRead got = FIO::CharRead::Ok;
  bool lineThere = false;
  // Reading stops once all three candidates have been seen, or at the end of the line or file.
  while (!(tab && comma && semicolon) && (got = FIO::readChar(rt, unit, c)) == FIO::CharRead::Ok) {
    lineThere = true;
    tab = tab || c == Tab;
    comma = comma || c == ',';
    semicolon = semicolon || c == ';';
  }
  // Tab wins over comma and comma over semicolon: a line holding both a tab and a comma gives a
  // tab.
  separator = tab ? Tab : comma ? ',' : semicolon ? ';' : NoSeparator;
  // At the end of the file there is no line to step back over.
  if (lineThere || got == FIO::CharRead::EndOfLine) FIO::backspace(rt, unit);
}

void GETDIM(FIO::Runtime& rt, int unit, int& rows, int& columns) {
  // Rewinds so the separator and column count always come from the first line, whatever the unit's
  // position.
  FIO::rewind(rt, unit);
  char separator = NoSeparator;
  GETDELIM(rt, unit, separator);
  columns = separatorsPlusOne(rt, unit, separator);
  // The first line is counted as a row: a header line followed by 10 data lines gives rows 11.
  rows = 1 + skipToEnd(rt, unit);
  FIO::rewind(rt, unit);
}

int GETLINES(FIO::Runtime& rt, int unit) {
  // Counts from the current position, not from the start, then rewinds.
  const int n = skipToEnd(rt, unit);
  FIO::rewind(rt, unit);
  return n;
}

int COUNTLINES(FIO::Runtime& rt, int unit) {
  FIO::rewind(rt, unit);
  // Skips the first line, so an 11-line file gives 10.
  FIO::READ_STATUS(rt, unit);
  const int n = skipToEnd(rt, unit);
  FIO::rewind(rt, unit);
  return n;
}

void COUNTCOLUMNS(FIO::Runtime& rt, int unit, int& columns) {
  char separator = NoSeparator;
  GETDELIM(rt, unit, separator);
  // Without a separator the line is one column, and the unit stays where GETDELIM left it.
  if (separator == NoSeparator) {
    columns = 1;
    return;
  }
  columns = separatorsPlusOne(rt, unit, separator);
  for (int k = 0; k < 3; ++k) FIO::backspace(rt, unit);
}

void GETHEADERS(FIO::Runtime& rt, int unit, std::vector<std::string>& headers, std::size_t length,
                int maxCount, int& count, bool& atEnd) {
  char separator = NoSeparator;
  GETDELIM(rt, unit, separator);
  headers.clear();
  // Adding a header once maxCount exist ends the run.
  const auto newHeader = [&] {
    if (static_cast<int>(headers.size()) >= maxCount) {
      FIO::say(rt, {"Capacity exceeded, maximum number of columns is ", maxCount, " File unit:", unit});
      EXITPROGRAM(rt);
    }
    headers.emplace_back();
  };
  char c = 0;
  FIO::CharRead got = FIO::readChar(rt, unit, c);
  // A line with no characters still gives one empty header; only an immediate end of file gives
  // none.
  if (got != FIO::CharRead::EndOfFile) newHeader();
  for (; got == FIO::CharRead::Ok; got = FIO::readChar(rt, unit, c)) {
    if (separator != NoSeparator && c == separator)
      newHeader();
    else if (headers.back().size() < length)
      headers.back() += c;
  }
  // Trailing blanks are removed after the cut.
  for (std::string& h : headers) h.assign(FIO::rtrim(h));
  count = static_cast<int>(headers.size());
  // Tells the caller whether nothing follows the header line.
  atEnd = FIO::endOfFile(rt, unit);
}

void WRITEHEADERS(FIO::Runtime& rt, int unit, std::span<const std::string> headers, int count,
                  char separator) {
  std::string line;
  // Writes no more than `count` headers and no more than the vector holds.
  for (int i = 0; i < count && i < static_cast<int>(headers.size()); ++i) {
    if (i > 0) line += separator;
    line += bare(headers[i]);
  }
  FIO::writeLine(rt, unit, line);
}

void ECHOHEADERS(FIO::Runtime& rt, int inUnit, int outUnit, int maxCount) {
  // Both units must be connected; otherwise the messages say which is not, and nothing is read.
  const bool inOpen = FIO::isConnected(rt, inUnit), outOpen = FIO::isConnected(rt, outUnit);
  if (!inOpen || !outOpen) {
    FIO::say(rt, {"Could not echo headers from one file to another"});
    if (!inOpen) FIO::say(rt, {"Input unit not open"});
    if (!outOpen) FIO::say(rt, {"Output unit not open"});
    return;
  }
  std::vector<std::string> headers;
  int count = 0;
  bool atEnd = false;
  // A failure to allocate while collecting headers becomes a message and the fatal stop.
  try {
    GETHEADERS(rt, inUnit, headers, 255, maxCount, count, atEnd);
  } catch (const std::bad_alloc&) {
    FIO::say(rt, {"Memory allocation failure in echoheaders"});
    EXITPROGRAM(rt);
  }
  // A header line with nothing after it is fatal.
  if (atEnd) EOFERROR(rt, inUnit);
  std::string line;
  for (const std::string& h : headers) line += bare(h);
  FIO::writeLine(rt, outUnit, line);
}

void EOFERROR(FIO::Runtime& rt, int unit) {
  FIO::say(rt, {"Unexpected EOF in file ", nameOf(rt, unit)});
  EXITPROGRAM(rt);
}

void COMPAREHEADERS(FIO::Runtime& rt, int unit, std::span<const std::string> found,
                    std::span<const std::string> expected, std::string_view mismatchTitle) {
  bool mismatch = false;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // A missing found header is compared as empty; found headers beyond the expected ones are not
    // checked.
    const std::string_view header = i < found.size() ? std::string_view(found[i]) : std::string_view();
    if (COMPARECHARS(header, expected[i])) continue;
    // The title and the file name are printed once, before the first mismatch.
    if (!mismatch) {
      FIO::say(rt, {mismatchTitle});
      FIO::say(rt, {"Problem file: ", nameOf(rt, unit)});
      mismatch = true;
    }
    FIO::say(rt, {std::string("\"").append(FIO::trim(header)).append("\"  /=  \"")
                      .append(FIO::trim(expected[i])).append("\"")});
  }
  if (!mismatch) return;
  FIO::say(rt, {"Are the input correct in spite of their wrong headers? (y/n)"});
  std::string answer;
  FIO::ask(rt, answer);
  // Any answer that COMPARECHARS does not match with "y" ends the run.
  if (!COMPARECHARS(answer, "y")) EXITPROGRAM(rt);
  FIO::say(rt, {"OK, we continue anyway"});
}

namespace {

constexpr int TestUnit = 50;

bool openTestUnit(FIO::Runtime& rt) {
  // A non-zero status from openUnit means the open failed.
  if (FIO::openUnit(rt, TestUnit, "", "old", "read", "asis") == 0) return true;
  FIO::say(rt, {"Could not open unit", TestUnit, "for the header test: no file chosen"});
  return false;
}

}  // namespace

void GETHEADERSTEST(FIO::Runtime& rt) {
  if (!openTestUnit(rt)) return;
  std::vector<std::string> headers;
  int count = 0;
  bool atEnd = false;
  GETHEADERS(rt, TestUnit, headers, 20, 30, count, atEnd);
  FIO::close(rt, TestUnit);
  // With no headers the first one is empty.
  const std::string first = count > 0 ? headers[0] : std::string();
  int from = 0, to = 0;
  STRIP(first, from, to);
  FIO::say(rt, {std::string("<").append(first).append(">"), from, to});
}

void TESTGETFORMAT(FIO::Runtime& rt) {
  if (!openTestUnit(rt)) return;
  std::vector<std::string> headers, fields;
  int nHeaders = 0, nFields = 0;
  bool atEnd = false;
  GETHEADERS(rt, TestUnit, headers, 20, 30, nHeaders, atEnd);
  // The second call reads the line after the header line as the fields.
  GETHEADERS(rt, TestUnit, fields, 20, 30, nFields, atEnd);
  FIO::close(rt, TestUnit);
  std::string layout;
  GETFORMAT(fields, nFields, layout);
  FIO::say(rt, {layout});
}

namespace TIMESERIES {

namespace {

void wrongCount(FIO::Runtime& rt, std::string_view what, std::string_view file, int expected, int found) {
  FIO::say(rt, {std::string("Found wrong number of ").append(what).append(" in file "), file});
  FIO::say(rt, {"Expected ", expected, " columns, but found ", found});
  EXITPROGRAM(rt);
}

/// The data rows, each one free-format read of all columns.
void readRows(FIO::Runtime& rt, int unit, SeriesTable& table) {
  // Each row starts as `columns` zeros and is filled by one free-format read of the next line.
  for (int r = 0; r < table.rows; ++r) {
    std::vector<double> row(static_cast<std::size_t>(table.columns), 0.0);
    const int status = FIO::READ_STATUS(rt, unit, row);
    // IOERROR does not return, so a bad value never reaches the table.
    if (status == FIO::READ_BADVALUE) {
      FIO::say(rt, {"Error reading data"});
      IOERROR(rt, status, unit);
    }
    if (status == FIO::READ_EOF) {
      FIO::say(rt, {"Failure reading file. Unexpected EOF"});
      EXITPROGRAM(rt);
    }
    table.data.push_back(std::move(row));
  }
}

}  // namespace

void READFILE(FIO::Runtime& rt, std::string_view fileName,
              std::optional<std::span<const std::string>> expectedHeaders, std::optional<int> expectedRows,
              std::optional<int> expectedColumns, SeriesTable& table) {
  int unit = -1;
  // Unit -1 asks for the lowest free unit; without errText a failed open stops the run.
  MYOPENFILE::OPENFILE(rt, unit, fileName, "old", "read");
  const std::string file(FIO::trim(fileName));
  int rows = 0, columns = 0;
  GETDIM(rt, unit, rows, columns);
  FIO::say(rt, {"dim:", rows, columns});
  if (expectedColumns && *expectedColumns != columns) wrongCount(rt, "columns", file, *expectedColumns, columns);
  // The expected row count includes the header line.
  if (expectedRows && *expectedRows != rows) wrongCount(rt, "rows", file, *expectedRows, rows);

  // Rows are added as they are read, so the memory taken is what the file holds.
  table = SeriesTable{};
  // The header line is not a data row.
  table.rows = rows - 1;
  table.columns = columns;
  FIO::say(rt, {"rows,cols", rows, columns});
  int count = 0;
  bool atEnd = false;
  // GETDIM rewound the unit, so this reads the first line, with the column count from GETDIM as
  // the header limit.
  GETHEADERS(rt, unit, table.headers, 255, columns, count, atEnd);
  if (count != columns) {
    FIO::say(rt, {"Failure reading file. Wrong number of columns", columns, count});
    EXITPROGRAM(rt);
  }
  // The headers are checked before any data is read.
  if (expectedHeaders)
    COMPAREHEADERS(rt, unit, table.headers, *expectedHeaders, "Input mismatch. File seems to be of wrong format");
  readRows(rt, unit, table);
  FIO::close(rt, unit);
}

void GETVALUES(FIO::Runtime& rt, SeriesTable& table, double time, std::vector<double>& values) {
  // Column 0 of each row is the key; rows are counted from 1.
  const auto key = [&](int r) { return table.data[static_cast<std::size_t>(r - 1)][0]; };
  const int previous = table.cursor;
  const auto fail = [&] {
    FIO::say(rt, {"failure in getvalue subroutine", table.cursor, previous, table.rows, table.columns});
    EXITPROGRAM(rt);
  };
  const int last = static_cast<int>(table.data.size());
  if (last == 0 || table.columns < 1) fail();
  // The cursor is kept between calls, so rising times resume the search; an earlier time or an
  // invalid cursor restarts at row 1.
  if (table.cursor < 1 || table.cursor > last || time < key(table.cursor)) table.cursor = 1;
  // A time at or before the cursor's key copies that row unchanged, so times before the first row
  // get the first row.
  if (time <= key(table.cursor)) {
    values = table.data[static_cast<std::size_t>(table.cursor - 1)];
    return;
  }
  while (table.cursor < last && time > key(table.cursor + 1)) ++table.cursor;
  // A time beyond the last key fails.
  if (table.cursor >= last) fail();
  const std::vector<double>& a = table.data[static_cast<std::size_t>(table.cursor - 1)];
  const std::vector<double>& b = table.data[static_cast<std::size_t>(table.cursor)];
  // Keys 2000 and 2010 with time 2004 give w = 0.4, so the values 10 and 20 give 14. The key
  // column itself comes out as the time.
  const double w = (time - a[0]) / (b[0] - a[0]);
  values.resize(a.size());
  for (std::size_t c = 0; c < a.size(); ++c) values[c] = a[c] + w * (b[c] - a[c]);
}

}  // namespace TIMESERIES
