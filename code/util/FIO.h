// The program's I/O layer: units connected to text files and the console,
// free-format (list-directed) reading, free-format lines and fixed-format
// layouts. Every reader and writer of the model goes through this header, so
// the rules of value separation, line skipping and field formatting live here
// once. Its definitions stand in one file per role: FIO_UNITS.cpp (the runtime
// and the units), FIO_WRITE.cpp (fields, free-format lines, formatted writes),
// FIO_LAYOUT.cpp (layouts) and FIO_READ.cpp (reading); FIO_INTERNAL.h holds
// what they share.
//
// Texts: the model's texts have a fixed length with blank padding; here a text
// is held as a std::string cut to its length and without its trailing blanks,
// which compares the same way (trailing blanks never matter).
#pragma once

#include <cstdio>
#include <initializer_list>
#include <iosfwd>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace FIO {

/// Unit number of the console (screen for writing, keyboard for reading).
constexpr int CONSOLE = 6;

/// Exit status of the program.
constexpr int EXIT_NORMAL = 0;       ///< normal end
constexpr int EXIT_FATAL = 1;        ///< fatal stop of the model
constexpr int EXIT_READ_FAILED = 2;  ///< failed free-format read

/// Thrown to end the program run; `main` catches it, completes and closes
/// every unit and exits with `status`.
struct ProgramEnd {
  int status;
};

/// Where the last free-format read of a unit took its values from. Lines
/// count from 1. The line it ended on is that of its last value or of its
/// failure, or the file's last line when it met the end of the file.
struct ReadExtent {
  std::size_t firstLine = 0;    ///< line of its first value (a null value included); 0 when it found none
  std::size_t onFirstLine = 0;  ///< values it took from that line
  std::size_t lastLine = 0;     ///< line it ended on
  std::size_t restColumn = 0;   ///< column of lastLine after its values and their separator; beyond the line: no rest
  /// The first decimal comma that it passed over (see readList): its line
  /// (0 when there was none) and its column (from 0).
  std::size_t digitCommaLine = 0, digitCommaColumn = 0;
  /// That comma may as well join two values that the read took, a number
  /// after blanks being its only sign of a decimal comma.
  bool digitCommaOrTwoValues = false;
  /// The first null value that it took from between two commas on one line
  /// (an empty spreadsheet cell, "150.0,,48.3"), or from before a comma that
  /// begins a line (",0.012"); the null value keeps its item's value: its
  /// line (0 when there was none), the column of its second comma, or of the
  /// comma that begins the line (from 0), and its place among the values
  /// read (from 0).
  std::size_t emptyValueLine = 0, emptyValueColumn = 0, emptyValuePosition = 0;
};

/// One connected unit. Files opened for reading are held as their lines.
struct Unit {
  std::string name;  ///< name as opened (backslashes kept), trailing blanks removed
  std::string path;  ///< the host file-system path
  std::string fileKey;  ///< the file's full path with links resolved, taken once when it is opened
  bool reading = false;
  bool writing = false;
  bool scratch = false;
  std::vector<std::string> lines;  ///< the file's lines (reading, scratch)
  std::size_t line = 0;            ///< index of the line the next transfer begins in
  std::size_t col = 0;             ///< column inside that line (character reads)
  bool midLine = false;            ///< a character read left the position inside `line`
  ReadExtent lastRead;             ///< the lines of the last free-format read
  /// Numbers (integer and real values) that the free-format reads took from
  /// the file, and how many of them its reader declared, each through the
  /// entry that gives its unit and bound (INPUTBOUNDS), or as passed over.
  std::size_t numbersRead = 0, numbersDeclared = 0;
  /// Line of the first read that began while numbers read before it were
  /// not yet declared (0: none so far): where to look when the two counts
  /// differ at the close.
  std::size_t firstUndeclaredLine = 0;
  /// The first read of the file (since it was opened or rewound) whose
  /// values belong on one line and that took values from a line after the
  /// line of its first value: where it began and where it ended (lines from
  /// 1; 0 when no such read went on so far). A short line shows itself that
  /// way when a later read fails.
  std::size_t firstOverrunFrom = 0, firstOverrunTo = 0;
  std::FILE* out = nullptr;        ///< the file being written
  bool dropped = false;            ///< opened for writing in a rehearsal: connected to no file, its lines dropped
  bool lineOpen = false;           ///< a non-advancing write left the last line open
  std::string lineBuffer;          ///< the line being written, reused from line to line
};

class Rehearsal;

/// The I/O state of one program run: the console, the connected units and the
/// platform settings that the start-up fixes from the run configuration.
struct Runtime {
  std::istream* keyboard;
  std::ostream* screen;
  bool screenLineOpen = false;  ///< a prompt or dot left the console line open
  bool progressLineOpen = false;  ///< the open console line holds progress marks (writeProgress)
  std::string consoleLine;      ///< the console line being written, reused from line to line
  int OSCode = 0;      ///< 1 classic Mac, 2 Windows, 3 Unix or Linux, 4 Mac OS X; 0 before start-up
  char PathSep = '/';  ///< path separator of OSCode (set with it at start-up)
  std::map<int, Unit> units;
  /// When set (the tests), a file whose reader took more or fewer numbers
  /// than it declared is named here as it is closed: "F: N numbers read, M
  /// declared, the first undeclared by line L".
  std::vector<std::string>* undeclaredNumbers = nullptr;
  Rehearsal* rehearsal = nullptr;  ///< the rehearsal in progress, if any

  Runtime();  ///< the process's standard input and output
  Runtime(std::istream& keyboard, std::ostream& screen);
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  ~Runtime();  ///< completes and closes every unit still open
  void closeAll();
};

// ---------------------------------------------------------------------------
// Items of free-format and formatted writes.

struct Item {
  enum class Kind { Text, Int, Real, Real4, Logical };
  Kind kind;
  std::string_view text;
  long long i = 0;
  double d = 0.0;
  bool b = false;

  Item(const char* s) : kind(Kind::Text), text(s) {}
  Item(std::string_view s) : kind(Kind::Text), text(s) {}
  Item(const std::string& s) : kind(Kind::Text), text(s) {}
  Item(int v) : kind(Kind::Int), i(v) {}
  Item(long v) : kind(Kind::Int), i(v) {}
  Item(double v) : kind(Kind::Real), d(v) {}
  Item(float v) : kind(Kind::Real4), d(v) {}  ///< a single-precision value
  Item(bool v) : kind(Kind::Logical), b(v) {}
};

/// Free-format write of one line (or more, when it wraps at 80 characters).
void freeLine(Runtime& rt, int unit, std::span<const Item> items);
void freeLine(Runtime& rt, int unit, std::initializer_list<Item> items);
/// Free-format console line.
void say(Runtime& rt, std::initializer_list<Item> items);
/// The text of a free-format line (without wrapping): for messages and tests.
std::string freeText(std::span<const Item> items);
std::string freeText(std::initializer_list<Item> items);

/// A fixed-format layout such as "(F10.4,50(A1,F12.2))", parsed once.
/// Fields: A, Aw, Iw, Fw.d, Ew.d, Gw.d, kP, nX, 'literal', /, groups n(...)
/// and a closing $ (the line is left open). The groups are written out into
/// one plain list of fields, which a write walks from the start. The scale
/// factor kP holds for the F, E and G fields after it: an F field shows the
/// value times 10^k, an E field k digits before the point (k > 0), a G field
/// outside its fixed form is the E field with k.
class Format {
 public:
  explicit Format(std::string_view layout);
  struct Field {
    enum class Kind : unsigned char { A, I, F, E, G, X, P, Literal, Slash } kind;
    int w = 0;  ///< width (A: 0 for the whole text); X: the blanks; P: the scale factor; Literal: its index
    int d = 0;  ///< decimals (F, E) or significant digits (G)
  };
  std::span<const Field> fields() const { return fields_; }
  std::string_view literal(int k) const { return literals_[static_cast<std::size_t>(k)]; }
  bool dollar() const { return dollar_; }
  /// Index of the field where items left after the last field go on (in a new line).
  std::size_t reversionStart() const { return reversion_; }

 private:
  std::vector<Field> fields_;
  std::vector<std::string> literals_;
  bool dollar_ = false;
  std::size_t reversion_ = 0;
};

/// Formatted write. `advance` false leaves the line open, as a closing $ does.
void writeFormatted(Runtime& rt, int unit, const Format& f, std::span<const Item> items,
                    bool advance = true);
void writeFormatted(Runtime& rt, int unit, const Format& f, std::initializer_list<Item> items,
                    bool advance = true);
/// Internal write: the layout's output as text (lines joined by '\n').
std::string internalWrite(const Format& f, std::span<const Item> items);
/// The same into `text`, whose storage is reused from call to call (no text
/// item may view `text` itself).
void internalWrite(const Format& f, std::span<const Item> items, std::string& text);
std::string internalWrite(const Format& f, std::initializer_list<Item> items);

/// Single fields, as the layouts write them.
std::string fieldI(long long v, int w);
std::string fieldF(double v, int w, int d, int scale = 0);
std::string fieldE(double v, int w, int d, int scale = 0);
std::string fieldG(double v, int w, int d);
std::string fieldA(std::string_view s, int w);  ///< w <= 0: the whole text

// ---------------------------------------------------------------------------
// Free-format reading.

/// One target of a free-format read: a scalar or `count` consecutive values.
struct ReadItem {
  enum class Kind { Int, Real, Real4, Logical, Text } kind;
  void* target;
  std::size_t count = 1;
  std::size_t length = 0;  ///< texts: the fixed length
  bool version = false;    ///< texts: a version number read as a word (VERSION)
};

/// A text target of `length` characters.
ReadItem TXT(std::string& s, std::size_t length);
/// A text target that holds a version number written as a word ("1.1"): a
/// comma after its digits may be a decimal comma, as after a number. After
/// other texts (titles, headings, names) a comma never is one.
ReadItem VERSION(std::string& s, std::size_t length);
inline ReadItem toReadItem(int& v) { return {ReadItem::Kind::Int, &v}; }
inline ReadItem toReadItem(double& v) { return {ReadItem::Kind::Real, &v}; }
inline ReadItem toReadItem(float& v) { return {ReadItem::Kind::Real4, &v}; }
inline ReadItem toReadItem(bool& v) { return {ReadItem::Kind::Logical, &v}; }
inline ReadItem toReadItem(ReadItem v) { return v; }
inline ReadItem toReadItem(std::span<double> v) { return {ReadItem::Kind::Real, v.data(), v.size()}; }
inline ReadItem toReadItem(std::span<int> v) { return {ReadItem::Kind::Int, v.data(), v.size()}; }
inline ReadItem toReadItem(std::vector<double>& v) { return toReadItem(std::span<double>(v)); }
inline ReadItem toReadItem(std::vector<int>& v) { return toReadItem(std::span<int>(v)); }

/// Status of a handled read.
constexpr int READ_OK = 0;
constexpr int READ_EOF = -1;      ///< the file ended before every item had a value
/// A value did not convert to its item's type: a word where a number stands,
/// a value beyond the type's range, or a repeat count of 0.
constexpr int READ_BADVALUE = 1;

/// Where the values of a read belong. Either way a read takes as many lines
/// as its values need; only a read whose values belong on one line shows a
/// short line when it goes on to the next.
enum class ValuesOn {
  OneLine,   ///< a record of one line: going on to the next line is the sign of a short line
  ManyLines  ///< a block of values laid out over several lines
};

/// Free-format read. With `handled` false a failure prints a message naming
/// the file, the line and the kind of value expected and ends the run with
/// EXIT_READ_FAILED; with `handled` true the status is returned.
///
/// A decimal comma stops the run either way, after a read that succeeds
/// (INPUTCHECK::refuseDecimalComma); after one that fails, the failure
/// report names it. A comma directly between two digits is a decimal comma
/// ("14,0067", which the read takes as 14 and 67, every later value one
/// place along) where commas do not join the values of its line: what
/// stands around it, up to a blank or a comma beside a blank, has the form
/// of one number with the comma for its point ("1,5", "-6,0e-5"; not
/// "1,2,3", "1.5,2" or "3e-6,2e-6"); the digits before it are read as a
/// number or a version (VERSION), not as a word; and either that value
/// stands apart by blanks from a neighbour on its line (a value the read
/// took before it, or after it a value the read took or a number), or the
/// read took only the digits before the comma from the line ("0,06" for one
/// value). A line of values joined by commas reads as it is: its values
/// after the read's last one and a note after a blank are passed over.
int readList(Runtime& rt, int unit, std::span<const ReadItem> items, bool handled,
             ValuesOn on = ValuesOn::OneLine);

template <class... A>
void READ(Runtime& rt, int unit, A&&... a) {
  const ReadItem items[] = {toReadItem(a)..., ReadItem{ReadItem::Kind::Int, nullptr, 0}};
  readList(rt, unit, std::span<const ReadItem>(items, sizeof...(A)), false);
}
template <class... A>
int READ_STATUS(Runtime& rt, int unit, A&&... a) {
  const ReadItem items[] = {toReadItem(a)..., ReadItem{ReadItem::Kind::Int, nullptr, 0}};
  return readList(rt, unit, std::span<const ReadItem>(items, sizeof...(A)), true);
}

/// The reader of `unit` declares `n` numbers of its reads (see
/// Unit::numbersRead).
void declareNumbers(Runtime& rt, int unit, std::size_t n);

/// Internal free-format read from a text (one line); returns a read status.
int readFromText(std::string_view text, std::span<const ReadItem> items);

/// The lines of the last free-format read of `unit`.
const ReadExtent& lastRead(const Runtime& rt, int unit);
/// A value of the file of `unit` as it stands there: its line (from 1; 0
/// when the file ends before it) and its text as written.
struct ValuePlace {
  std::size_t line = 0;
  std::string written;
  bool operator==(const ValuePlace&) const = default;
};
/// The value at `position` (from 1) of a free-format read that begins at
/// line `line` (from 1) of the file of `unit`, found without moving the
/// unit.
ValuePlace findValue(const Runtime& rt, int unit, std::size_t line, std::size_t position);
/// What stands on the last line of that read after its values: the place of
/// a note after a record (empty when the values end the line).
std::string_view restOfLastRead(const Runtime& rt, int unit);
/// Does `text` begin with a number, read as a free-format value? A word, a
/// null value, a slash or nothing is none; `value` receives the number.
bool beginsWithNumber(std::string_view text, double& value);

// ---------------------------------------------------------------------------
// Line and character transfers, positioning, units.

/// Line read into a text of `length` characters; the end of the file ends the
/// run as a failed read does.
void readLine(Runtime& rt, int unit, std::string& text, std::size_t length);
/// Handled line read: READ_OK or READ_EOF.
int readLineStatus(Runtime& rt, int unit, std::string& text, std::size_t length);

enum class CharRead { Ok, EndOfLine, EndOfFile };
/// Non-advancing read of one character of the current line.
CharRead readChar(Runtime& rt, int unit, char& c);

/// End-of-file test: true once nothing but empty lines and lines of blanks
/// (and tabs) is left to read. Such lines after the last record of a file,
/// as editors and spreadsheets leave them, are read as its end.
bool endOfFile(Runtime& rt, int unit);
void rewind(Runtime& rt, int unit);
/// Step back over the line read last.
void backspace(Runtime& rt, int unit);

/// Write a whole line (advancing); `writeText` leaves the line open.
void writeLine(Runtime& rt, int unit, std::string_view text);
void writeText(Runtime& rt, int unit, std::string_view text);
/// Progress marks on the console, on the line they leave open. A console
/// line with text other than blanks that follows them begins a line of its
/// own; a blank line (the empty free-format line) ends theirs.
void writeProgress(Runtime& rt, std::string_view marks);

/// Connect a file to `unit`. Keywords are lower case: status old, new,
/// replace, unknown, scratch; action read, write, readwrite (held for reading
/// at this layer); position asis, rewind, append. Returns 0 or an errno code.
int openUnit(Runtime& rt, int unit, std::string_view name, std::string_view status,
             std::string_view action, std::string_view position);
void close(Runtime& rt, int unit);
bool isConnected(const Runtime& rt, int unit);
/// Name of the file connected to `unit` (empty when none).
std::string connectedName(const Runtime& rt, int unit);
/// Is the named file connected to some unit?
bool isOpenByName(const Runtime& rt, std::string_view name);

/// Read one console line; false at the end of the console input. A
/// rehearsal first shows what it holds: a line is never waited for while
/// the text that asks for it is held.
bool readConsoleLine(Runtime& rt, std::string& line);

/// Thrown where a rehearsal meets a question: it does not ask it.
struct Unasked {};
/// Read the answer to a question of the program (a yes or no, a file name,
/// a number) from the console, as readConsoleLine does. Within a rehearsal
/// the question is not asked: FIO::Unasked. The waits for the Enter key (a
/// pause, the wait of a stop) read with readConsoleLine.
bool ask(Runtime& rt, std::string& answer);

/// A rehearsal of reading: while it lasts, what the program writes to the
/// console is held instead of shown, and a file opened for writing (or one
/// that an opening would make) is connected to no file, so that it writes
/// nothing. Reading from the keyboard and the plain stop (and so every stop
/// of the model) first show what is held, which then goes on to the console
/// as it comes; so does an exception that leaves the rehearsal. When it ends
/// otherwise, what it held is dropped and the console is as it was before
/// it, and every unit connected during it is closed, so that the units that
/// the program opens afterwards are numbered as without it. One at a time.
class Rehearsal {
 public:
  explicit Rehearsal(Runtime& rt);
  ~Rehearsal();
  Rehearsal(const Rehearsal&) = delete;
  Rehearsal& operator=(const Rehearsal&) = delete;
  /// Show what is held; what follows is shown as it comes.
  void release();

 private:
  Runtime& rt_;
  std::unique_ptr<std::ostringstream> held_;  ///< the console while it is held
  std::ostream* screen_;                      ///< the console, shown
  bool screenLineOpen_, progressLineOpen_;    ///< the console line before the rehearsal
  std::vector<int> unitsBefore_;              ///< units connected before it
  int uncaught_;                              ///< exceptions in flight when it began
  bool released_ = false;
};

/// Plain stop: show what a rehearsal holds, print `text` (when given) on a
/// line of its own and end the run.
[[noreturn]] void stop(Runtime& rt, int status, std::string_view text = {});

/// Trailing blanks removed.
std::string_view rtrim(std::string_view s);
/// Leading and trailing blanks removed.
std::string_view trim(std::string_view s);
/// Store a text by the fixed-length rule: cut to `length`, padding dropped.
void storeText(std::string& dst, std::string_view src, std::size_t length);

}  // namespace FIO
