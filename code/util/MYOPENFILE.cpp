/*
 * Opens the program's files under checked rules and reports failures in one place. OPENFILE lowers
 * and checks the position, status and action keywords and their combinations, picks a free unit
 * with GETFILEUNIT, checks whether the unit or the file is already in use and whether the file
 * exists, and asks the user for the name when it begins with "*" (through MEMCHAR when a memory
 * file is given). Every failure is added to one ErrorText, each message starting with
 * LineBreakMark. A caller that passes errText gets that text back; otherwise WRITETEXT prints it
 * line by line and the run stops. ABSOFTIOSTATERRORS turns an iostat code into text for OSCode 1
 * or 4, for both OPENFILE and IOERROR.
 */
#include "MYOPENFILE.h"

#include <cerrno>
#include <map>

#include "MEMQUESTIONS.h"
#include "PLATFORM.h"
#include "STOP.h"
#include "VARIOUS.h"

namespace MYOPENFILE {

namespace {

// Keywords are lowered and cut to this many characters before they are compared, so "ReadWrite"
// and "readwrite" are the same keyword.
constexpr std::size_t KeywordLength = 30;

/// The collected failure messages of one call, cut at NameLength characters.
struct ErrorText {
  // Never grows past NameLength characters; messages added once it is full are dropped.
  std::string text;
  void add(std::string_view piece) {
    // Only the part that still fits is appended: with text three characters short of NameLength, a
    // ten-character piece adds its first three.
    if (text.size() < NameLength) text.append(piece.substr(0, NameLength - text.size()));
  }
  /// One message: it starts on a line of its own; `lines` are separated by the mark.
  void message(std::initializer_list<std::string_view> lines) {
    // Every line, the first included, gets a mark in front, so the text of the first message
    // begins with a mark; WRITETEXT skips leading marks.
    for (std::string_view l : lines) {
      add(LineBreakMark);
      add(l);
    }
  }
  // OPENFILE reads blank text as "no failure so far" and runs its later checks only while it
  // holds.
  bool blank() const { return FIO::rtrim(text).empty(); }
};

std::string str(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string s(a);
  s += b;
  s += c;
  return s;
}

// A keyword outside its allowed set is an error in the calling code, not in the input, hence the
// advice to recompile.
void notLegal(ErrorText& err, std::string_view what, std::string_view keyword) {
  err.message({str("Specifying ", what, " as ") + std::string(FIO::trim(keyword)) + " is not legal",
               "Change code and recompile"});
}

}  // namespace

// Copies at most `length` characters and lowers only A to Z, by adding 32 to each; every other
// byte stays as it is ("ASIS" becomes "asis").
std::string SMALL_LETTERS(std::string_view text, std::size_t length) {
  std::string s(text.substr(0, std::min(length, text.size())));
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// Prints `text` as console lines split at each LineBreakMark, with trailing blanks dropped from
// each line.
void WRITETEXT(FIO::Runtime& rt, std::string_view text) {
  std::size_t pos = 0;
  while (text.substr(pos, LineBreakMark.size()) == LineBreakMark) pos += LineBreakMark.size();
  // A mark at the very end ends the loop without an empty line; two marks in a row inside the text
  // print an empty line.
  while (pos < text.size()) {
    std::size_t mark = text.find(LineBreakMark, pos);
    if (mark == std::string_view::npos) mark = text.size();
    FIO::say(rt, {FIO::rtrim(text.substr(pos, mark - pos))});
    pos = mark + LineBreakMark.size();
  }
}

// The lowest unconnected unit from FirstUserUnit upward; connected units are skipped one by one,
// with no upper limit.
int GETFILEUNIT(const FIO::Runtime& rt) {
  int unit = FirstUserUnit;
  while (FIO::isConnected(rt, unit)) ++unit;
  return unit;
}

// A negative `listUnit` means the list file is not open yet: it is opened (replacing any old
// openfiles.txt) and its unit is stored back, so later calls add to the same file.
void CHECKOPENFILES(FIO::Runtime& rt, int n, int& listUnit) {
  if (listUnit < 0) {
    listUnit = GETFILEUNIT(rt);
    FIO::openUnit(rt, listUnit, "openfiles.txt", "replace", "write", "asis");
  }
  // Scans from FirstUserUnit to `n`, and FirstUserUnit itself when `n` is lower, writing each
  // connected unit with its name cut to 255 characters.
  for (int unit = FirstUserUnit; unit <= std::max(n, FirstUserUnit); ++unit)
    if (FIO::isConnected(rt, unit))
      FIO::freeLine(rt, listUnit, {unit, std::string(FIO::rtrim(FIO::connectedName(rt, unit).substr(0, 255)))});
}

// Absent arguments take the defaults status "old", action "readwrite" and position "asis"; a
// negative `unit` gets the lowest free unit and returns it, and a positive one is refused.
void OPENFILE(FIO::Runtime& rt, int& unit, std::optional<std::string_view> thefile,
              std::optional<std::string_view> status, std::optional<std::string_view> theaction,
              std::string* errText, std::optional<std::string_view> position,
              std::optional<std::string_view> thedefault) {
  ErrorText err;

  const std::string pos = SMALL_LETTERS(position.value_or("asis"), KeywordLength);
  // `pos` keeps the trailing blanks of the keyword, so each comparison trims them first.
  if (FIO::rtrim(pos) != "asis" && FIO::rtrim(pos) != "rewind" && FIO::rtrim(pos) != "append")
    notLegal(err, "position", pos);

  // A name that begins with "*" is asked of the user; the rest of it is the question.
  std::string name = "*Choose file to open";
  if (thefile) {
    if (thefile->size() > NameLength)
      FIO::say(rt, {"Warning, it might be wise to recompile this program",
                    " with length of filename characters set to ", static_cast<int>(thefile->size()),
                    " characters (currently ", static_cast<int>(NameLength), " characters)"});
    // A longer name is warned about above and then cut to NameLength characters.
    name = std::string(FIO::rtrim(thefile->substr(0, NameLength)));
  }

  const std::string stat = std::string(FIO::rtrim(SMALL_LETTERS(status.value_or("old"), KeywordLength)));
  if (stat != "old" && stat != "new" && stat != "replace" && stat != "unknown" && stat != "scratch")
    notLegal(err, "status", stat);

  const std::string action = std::string(FIO::rtrim(SMALL_LETTERS(theaction.value_or("readwrite"), KeywordLength)));
  // A name that came in empty does not count as asked for.
  const bool asksUser = !name.empty() && name[0] == '*';

  // Only a notice: no error is added, so the open goes on and the default is ignored.
  if (thedefault && !asksUser) {
    FIO::say(rt, {"Ilegal parameter combination in openfile"});
    FIO::say(rt, {"Default filename can only be specified for user-specified files"});
    FIO::say(rt, {"thedefault", std::string(*thedefault)});
    FIO::say(rt, {"thefile", name});
  }

  if (action != "read" && action != "write" && action != "readwrite") {
    FIO::say(rt, {"Error theaction", action});
    notLegal(err, "action", action);
  }

  if (unit > 0)
    err.message({"Error opening file " + name, "Specifying the unit number in the code",
                 "is bad programming (perhaps there is a bug?)", "Change code and recompile"});

  // The branches exclude each other, so at most one of these combinations is reported.
  if (stat == "new" && action == "read") {
    err.message({"Program error. Opening a new file with",
                 "action='read' is not reasonable. Change code and recompile"});
  } else if (stat == "scratch") {
    if (thefile)
      err.message({"It is not permitted to supply a file name for a scratch file", " Change code and recompile"});
    if (action != "readwrite")
      err.message({"Opening a scratch file for anything except readwrite is not reasonable",
                   "Change code and recompile"});
  } else if (stat == "old" && action == "write") {
    err.message({"old file with write suggests append"});
  }

  bool exists = false;
  // The unit is chosen only once the keywords passed; a name still to be asked is not known yet,
  // so its existence and status checks are skipped.
  if (err.blank()) {
    if (unit < 0) unit = GETFILEUNIT(rt);
    if (FIO::isConnected(rt, unit))
      err.message({"Can't open file " + name, "File unit " + std::to_string(unit) + " is already occupied by file " +
                                                  std::string(FIO::rtrim(FIO::connectedName(rt, unit)))});
    if (err.blank() && !asksUser) {
      exists = PLATFORM::exists(name);
      if (FIO::isOpenByName(rt, name))
        err.message({"Can not open file " + name, "since the file is already open"});
      if (exists && stat == "new")
        err.message({"Can not open file " + name, "as new since the file already exists"});
      else if (!exists && stat == "old")
        err.message({"Can not open file " + name, "with status=old since the file does not exist"});
    }
  }

  if (err.blank()) {
    // Where a classic Mac or Mac OS X build let the user choose a file, the
    // name is asked for as one console line.
    std::string toOpen = name;
    bool canOpen = true;
    if (stat != "scratch" && asksUser) {
      // MEMCHAR offers the name remembered in the memory file `thedefault` and remembers the one
      // given, so `name` and the existence check follow the answer.
      if (thedefault) {
        // The question offers the answer remembered in the memory file.
        std::string answer;
        MEMCHAR(rt, *thedefault, name.substr(1), answer, NameLength);
        toOpen = name = answer;
        exists = PLATFORM::exists(toOpen);
      } else if (rt.OSCode == 1 || rt.OSCode == 4) {
        FIO::writeText(rt, FIO::CONSOLE, name.substr(1));
        std::string answer;
        FIO::ask(rt, answer);
        toOpen = name = std::string(FIO::rtrim(answer.substr(0, NameLength)));
        exists = PLATFORM::exists(toOpen);
      } else if (rt.OSCode != 2) {
        FIO::say(rt, {"Internal programming error, unexpected environment (compiler or platform:", rt.OSCode, ")"});
        EXITPROGRAM(rt);
      }
      // Windows refuses a name that begins with "*": the open fails.
      canOpen = !toOpen.empty() && toOpen[0] != '*';
    }
    // EINVAL stands for a name refused before the open, so that case takes the same failure
    // messages as a failed open.
    const int iostat = canOpen ? FIO::openUnit(rt, unit, toOpen, stat, action, FIO::rtrim(pos)) : EINVAL;
    if (iostat != 0) {
      err.message({"Error on opening file " + name,
                   "iostat=" + std::to_string(iostat) + " action=" + action + " status=" + stat});
      // A failure on an existing file adds a hint that another application may hold it.
      if (exists) err.message({"The file does exist, but maybe it is open in another application?"});
      if (rt.OSCode == 1 || rt.OSCode == 4)
        err.message({"Absoft explanation:" + std::string(FIO::rtrim(ABSOFTIOSTATERRORS(iostat)))});
      else
        err.message({"Detailed information not implemented"});
    }
  }

  if (errText) {
    // A non-empty `errText` fixes the length of the answer, which is cut to it and padded with
    // blanks; an empty one receives up to NameLength characters.
    const bool fixedLength = !errText->empty();
    const std::size_t room = fixedLength ? errText->size() : NameLength;
    if (FIO::rtrim(err.text).size() > room) FIO::say(rt, {"Warning. Error message from openfile truncated"});
    errText->assign(err.text.substr(0, room));
    if (fixedLength) errText->resize(room, ' ');
  } else if (!err.blank()) {
    WRITETEXT(rt, err.text);
    if (rt.OSCode != 1) VARIOUS::PAUSEPROGRAM(rt, "Press return to quit");
    FIO::stop(rt, FIO::EXIT_FATAL);
  }
  // Written each time the function returns, also after a failure that `errText` received.
  FIO::say(rt, {unit, "=", name});
}

}  // namespace MYOPENFILE

// The text for an iostat code; the table is built once, on the first call.
std::string ABSOFTIOSTATERRORS(int code) {
  static const std::map<int, std::string_view> table = {
      {2, " no such file or directory "},
      {3, " resource not found "},
      {5, " physical I/O error "},
      {6, " no such device or address "},
      {7, "insufficient space for return argument "},
      {9, "bad file number "},
      {12, "not enough space "},
      {13, "permission denied "},
      {17, "file exists "},
      {19, "no such device "},
      {20, "not a directory "},
      {21, "is a directory "},
      {22, "invalid parameter "},
      {23, "file table overflow; too many files open "},
      {24, "too many files open "},
      {28, "no space left on device; volume full "},
      {29, "illegal seek "},
      {30, "read-only file system access "},
      {31, "too many links; can\xD5t delete an open file "},
      {10000, "file not open for read "},
      {10001, "file not open for write "},
      {10002, "file not found "},
      {10003, "record length negative or zero "},
      {10004, "buffer allocation failed "},
      {10005, "bad io-list specifier "},
      {10006, "error in format string "},
      {10007, "illegal repeat count "},
      {10008, "Hollerith count exceeds remaining format string "},
      {10009, "format string missing opening ( "},
      {10010, "format string has unmatched parentheses "},
      {10011, "format string has unmatched quotes "},
      {10012, "nonrepeatable format descriptor "},
      {10013, "attempt to read past end of file "},
      {10014, "bad file speci" "fication "},
      {10015, "format group table overflow "},
      {10016, "illegal character in numeric input "},
      {10017, "no record specified for direct access "},
      {10018, "maximum record number exceeded "},
      {10019, "illegal file type for namelist I/O "},
      {10020, "illegal input for namelist I/O "},
      {10021, "variable not present in current namelist "},
      {10022, "variable type or size does not match edit descriptor "},
      {10023, "illegal direct access record number "},
      {10024, "illegal use of internal file "},
      {10025, "recl= valid only for direct access files"},
      {10026, " block= valid only for unformatted sequential files"},
      {10027, " unable to truncate after rewind, backspace, or endfile"},
      {10028, " formatted I/O attempted on entire structure"},
      {10029, " negative unit specifiers are not permitted"},
      {10030, "open specifiers do not match currently open file"},
      {10031, "cannot implicitly open for direct access"},
      {10032, "status \xD2new\xD3 specified for existing file"},
      {10033, "command not allowed for unit type"},
      {10034, "MRWE is required for that feature"},
      {10035, "bad speci" "fication for window"},
      {10036, "endian specifier not \xD2" "big-endian\xD3 or \xD2little_endian\xD3"},
      {10037, "cannot endian-convert entire structures"},
      {10038, "attempt to read past end of record"},
      {10039, "attempt to read past end of record in nonadvancing I/O"},
      {10040, "illegal specifier for advance="},
      {10041, "illegal specifier for delim="},
      {10042, "illegal specifier for pad="},
      {10043, "size= specified with advance=\"yes\""},
      {10044, "eor= specified with advance=\"yes\""},
      {10045, "cannot deallocate disassociated or unallocated object"},
      {10046, "cannot deallocate a portion of an original allocation"},
      {10047, "an allocatable array has already been allocated"},
      {10048, "internal or unknown runtime library error"},
      {10049, "unknown data type passed to runtime library"},
      {10050, "illegal dim argument to an array intrinsic"},
      {10051, "source argument to reshape smaller than shape array"},
      {10052, "shape array for reshape contains a negative value"},
      {10053, "cannot inquire about unallocated/disassociated array"},
      {10054, "the ncopies to repeat is negative"},
      {10055, "the s argument to nearest is negative"},
      {10056, "the order argument to reshape is illegal"},
      {10057, "result of transfer with no size is smaller than source"},
      {10058, "shape array for reshape is zero size"},
      {10059, "vector argument to unpack contains insufficient values"},
      {10060, "attempt to write a record longer than specified length"},
      {10061, "advance= specified for direct or unformatted file"},
      {10062, "namelist name is longer than specified record length"},
      {10063, "namelist variable name exceeds maximum length"},
      {10064, "pad= specified for unformatted file"},
      {10065, "namelist input contains multiple strided arrays"},
      {10066, "expected & or $ as first character in namelist input"},
      {10067, "namelist group does not match current input group"},
      {10068, "pointer or allocatable array not associated or allocated"},
      {10069, "namelist input contains negative array stride"},
  };
  // A code missing from the table gives "undefined error" rather than an empty text.
  const auto it = table.find(code);
  return std::string(it == table.end() ? std::string_view("undefined error") : it->second);
}

// Reports a failed read of `unit` by its file name (cut to 255 characters), detailed only for
// OSCode 1 or 4, then waits for return unless OSCode is 1 and ends with the fatal stop.
void IOERROR(FIO::Runtime& rt, int code, int unit) {
  FIO::say(rt, {"An I/O error occurred while reading file", FIO::connectedName(rt, unit).substr(0, 255)});
  if (rt.OSCode == 1 || rt.OSCode == 4)
    FIO::say(rt, {std::string(FIO::rtrim(ABSOFTIOSTATERRORS(code)))});
  else
    FIO::say(rt, {"Detailed information not implemented"});
  if (rt.OSCode != 1) VARIOUS::PAUSEPROGRAM(rt, "Press return to quit");
  FIO::stop(rt, FIO::EXIT_FATAL);
}
