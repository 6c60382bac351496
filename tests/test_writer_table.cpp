// The writer against a recorded table of its output: every field kind, width
// and precision the model's layouts use, the free-format fields, whole rows of
// the result layouts (with their line reversion), compacted per-layer rows and
// mixed free-format lines, for values over all magnitudes (random bit
// patterns, exact decimal ties, values at the rounding thresholds of each
// digit count, negative zero, subnormals, NaN and the infinities).
//
// tests/data/writer_table.txt holds the values and the strings the writer gave
// for them; any change of a digit, a blank or an asterisk shows here. The
// disabled test at the end wrote that file and writes it anew:
//   quilder_tests --gtest_also_run_disabled_tests --gtest_filter='WriterTable.DISABLED_Record'
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "FIO.h"
#include "SELECTION.h"
#include "TestSupport.h"

using testsupport::ScriptedConsole;
using testsupport::TempDirTest;

namespace {

const char* const TablePath = QUILDER_SOURCE_DIR "/tests/data/writer_table.txt";

/// Single-field layouts a value is written with: those of the model's result
/// files, progress lines, calibration lines and initial-state files, and a few
/// narrow ones that force the shortened and asterisk forms.
const char* const RealLayouts[] = {
    "(F10.4)", "(F12.2)", "(F12.6)", "(F7.3)",  "(F4.2)",  "(F7.1)",    "(F8.1)",   "(F7.2)",  "(F5.3)",
    "(F6.4)",  "(F9.2)",  "(F3.0)",  "(F6.1)",  "(G12.2)", "(G12.4)",   "(G15.8)",  "(G15.7)", "(G10.4)",
    "(G9.4)",  "(E12.4)", "(1PE11.3)", "(1PE9.3)", "(1PF8.2)",
};
const char* const IntLayouts[] = {"(I1)", "(I2)", "(I3)", "(I4)", "(I5)", "(I9)"};

/// The per-layer row layout and the column mask that keeps every column.
const char* const LayerRowLayout = "(F9.2,A1,G12.4,A1,2(G12.4,A1),F6.4,A1,19(G12.4,A1),F6.4,6(A1,G12.4))";
const std::string AllColumns(30, '1');

// ---------------------------------------------------------------------------
// Encoding of the table: values as the hexadecimal of their bits, texts and
// outputs with \t, \n and \\ escaped. Outputs of single fields are stored
// without their leading blanks ("*" when the field is all asterisks); every
// field is exactly as wide as its layout says, which restores them.

std::string hex64(double v) {
  char b[17];
  std::snprintf(b, sizeof b, "%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
  return b;
}
std::string hex32(float v) {
  char b[9];
  std::snprintf(b, sizeof b, "%08lx", static_cast<unsigned long>(std::bit_cast<std::uint32_t>(v)));
  return b;
}
double fromHex64(std::string_view s) {
  std::uint64_t u = 0;
  std::from_chars(s.data(), s.data() + s.size(), u, 16);
  return std::bit_cast<double>(u);
}
float fromHex32(std::string_view s) {
  std::uint32_t u = 0;
  std::from_chars(s.data(), s.data() + s.size(), u, 16);
  return std::bit_cast<float>(u);
}

std::string escape(std::string_view s) {
  std::string e;
  for (char c : s) {
    if (c == '\t') e += "\\t";
    else if (c == '\n') e += "\\n";
    else if (c == '\\') e += "\\\\";
    else e += c;
  }
  return e;
}
std::string unescape(std::string_view s) {
  std::string u;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      u += s[i];
      continue;
    }
    const char c = s[++i];
    u += c == 't' ? '\t' : c == 'n' ? '\n' : c;
  }
  return u;
}

std::string packField(const std::string& out) {
  if (!out.empty() && out.find_first_not_of('*') == std::string::npos) return "*";
  return out.substr(std::min(out.find_first_not_of(' '), out.size()));
}
std::string unpackField(std::string_view packed, std::size_t width) {
  if (packed == "*") return std::string(width, '*');
  return std::string(width > packed.size() ? width - packed.size() : 0, ' ').append(packed);
}

/// Width of a single-field layout such as "(1PE11.3)" or "(I4)".
std::size_t widthOf(std::string_view layout) {
  std::size_t i = layout.find_first_of("FEGI");
  std::size_t w = 0;
  for (++i; i < layout.size() && std::isdigit(static_cast<unsigned char>(layout[i])); ++i) w = w * 10 + (layout[i] - '0');
  return w;
}

std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t p = s.find(sep);
    parts.push_back(s.substr(0, p));
    if (p == std::string_view::npos) return parts;
    s.remove_prefix(p + 1);
  }
}

/// Items of a row or line, encoded as ';'-separated d<hex64>, f<hex32>,
/// i<integer>, b<T|F> and t<escaped text>. `texts` keeps the text items alive.
std::vector<FIO::Item> decodeItems(std::string_view s, std::vector<std::string>& texts) {
  std::vector<FIO::Item> items;
  if (s.empty()) return items;
  const std::vector<std::string_view> parts = split(s, ';');
  texts.reserve(parts.size());
  for (std::string_view p : parts) {
    const std::string_view rest = p.substr(1);
    switch (p[0]) {
      case 'd': items.emplace_back(fromHex64(rest)); break;
      case 'f': items.emplace_back(fromHex32(rest)); break;
      case 'i': items.emplace_back(static_cast<long>(std::stoll(std::string(rest)))); break;
      case 'b': items.emplace_back(rest == "T"); break;
      default:
        texts.push_back(unescape(rest));
        items.emplace_back(std::string_view(texts.back()));
        break;
    }
  }
  return items;
}

/// What the writer gives for one recorded line of the table.
struct Outputs {
  std::vector<std::string> fields;  ///< single fields, in the order of the layouts
  std::string text;                 ///< a row, line or compacted row
  std::string console;              ///< console lines of a compaction
};

std::string compactedRow(const FIO::Format& layout, std::span<const FIO::Item> items, std::string& console) {
  ScriptedConsole c;
  std::string line = FIO::internalWrite(layout, items);
  int n = 0;
  COMPRESSRESULTS(c.rt, line, ' ', n, AllColumns);
  console = c.text();
  return line;
}

// ---------------------------------------------------------------------------
// The recorded table.

struct Entry {
  std::string kind;  ///< d, s, i: single values; w: layout row; c: compacted row; f: free-format line
  std::string key;   ///< the value (d, s, i) or the layout (w, c)
  std::string items; ///< encoded items (w, c, f)
  std::vector<std::string> expected;
  int line;
};

std::vector<Entry> loadTable() {
  std::ifstream in(TablePath, std::ios::binary);
  std::vector<Entry> table;
  std::string l;
  int n = 0;
  while (std::getline(in, l)) {
    ++n;
    if (l.empty() || l[0] == '#') continue;
    std::vector<std::string_view> p = split(l, '|');
    Entry e{std::string(p[0]), {}, {}, {}, n};
    std::size_t k = 1;
    if (e.kind == "d" || e.kind == "s" || e.kind == "i") {
      e.key = p[k++];
    } else if (e.kind == "w" || e.kind == "c") {
      e.key = p[k++];
      e.items = p[k++];
    } else {
      e.items = p[k++];
    }
    for (; k < p.size(); ++k) e.expected.emplace_back(p[k]);
    table.push_back(std::move(e));
  }
  return table;
}

TEST(WriterTable, FieldsRowsAndLinesAsRecorded) {
  const std::vector<Entry> table = loadTable();
  ASSERT_GT(table.size(), 1000u) << "the table " << TablePath << " is missing or short";
  std::vector<FIO::Format> reals, ints;
  for (const char* f : RealLayouts) reals.emplace_back(f);
  for (const char* f : IntLayouts) ints.emplace_back(f);
  const FIO::Format layerRow(LayerRowLayout);
  int failures = 0;
  auto check = [&failures](const Entry& e, const std::string& what, const std::string& got, const std::string& want) {
    if (got == want) return;
    if (++failures <= 40)
      ADD_FAILURE() << "table line " << e.line << " (" << e.kind << " " << e.key << ") " << what << ": got \""
                    << escape(got) << "\", recorded \"" << escape(want) << "\"";
  };
  for (const Entry& e : table) {
    if (e.kind == "d") {
      const double v = fromHex64(e.key);
      ASSERT_EQ(e.expected.size(), std::size(RealLayouts) + 1) << "table line " << e.line;
      for (std::size_t k = 0; k < reals.size(); ++k)
        check(e, RealLayouts[k], FIO::internalWrite(reals[k], {v}), unpackField(e.expected[k], widthOf(RealLayouts[k])));
      check(e, "free format", FIO::freeText({v}), unpackField(e.expected.back(), 24));
    } else if (e.kind == "s") {
      ASSERT_EQ(e.expected.size(), 1u) << "table line " << e.line;
      check(e, "free format", FIO::freeText({fromHex32(e.key)}), unpackField(e.expected[0], 15));
    } else if (e.kind == "i") {
      const int v = std::stoi(e.key);
      ASSERT_EQ(e.expected.size(), std::size(IntLayouts) + 1) << "table line " << e.line;
      for (std::size_t k = 0; k < ints.size(); ++k)
        check(e, IntLayouts[k], FIO::internalWrite(ints[k], {v}), unpackField(e.expected[k], widthOf(IntLayouts[k])));
      check(e, "free format", FIO::freeText({v}), unpackField(e.expected.back(), 12));
    } else {
      std::vector<std::string> texts;
      const std::vector<FIO::Item> items = decodeItems(e.items, texts);
      if (e.kind == "w") {
        check(e, "row", FIO::internalWrite(FIO::Format(e.key), items), unescape(e.expected.at(0)));
      } else if (e.kind == "c") {
        std::string console;
        check(e, "compacted row", compactedRow(FIO::Format(e.key), items, console), unescape(e.expected.at(0)));
        check(e, "compaction console", console, unescape(e.expected.at(1)));
      } else {
        check(e, "free-format line", FIO::freeText(items), unescape(e.expected.at(0)));
      }
    }
  }
  EXPECT_EQ(failures, 0);
}

/// The recorded rows written to a file as the result files are, and the
/// recorded free-format lines to another: the same lines arrive.
class WriterTableFiles : public TempDirTest {};

TEST_F(WriterTableFiles, RowsAndLinesReachTheFileAsRecorded) {
  const std::vector<Entry> table = loadTable();
  ScriptedConsole c;
  ASSERT_EQ(FIO::openUnit(c.rt, 30, "rows.txt", "unknown", "write", "asis"), 0);
  ASSERT_EQ(FIO::openUnit(c.rt, 31, "lines.txt", "unknown", "write", "asis"), 0);
  std::string rows, lines;
  for (const Entry& e : table) {
    if (e.kind != "w" && e.kind != "f") continue;
    std::vector<std::string> texts;
    const std::vector<FIO::Item> items = decodeItems(e.items, texts);
    if (e.kind == "w") {
      FIO::writeFormatted(c.rt, 30, FIO::Format(e.key), items);
      rows.append(unescape(e.expected.at(0))).append("\n");
    } else {
      FIO::freeLine(c.rt, 31, items);
      lines.append(unescape(e.expected.at(0))).append("\n");
    }
  }
  FIO::close(c.rt, 30);
  FIO::close(c.rt, 31);
  EXPECT_EQ(testsupport::readFile("rows.txt"), rows);
  EXPECT_EQ(testsupport::readFile("lines.txt"), lines);
}

// ---------------------------------------------------------------------------
// Writing the table anew.

/// The values of the table, from a fixed seed.
struct ValueMaker {
  std::mt19937_64 g{20240514};

  double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(g); }
  std::uint64_t bits() { return g(); }
  bool coin() { return (g() & 1) != 0; }
  /// A decimal value with `digits` significant digits at 10^e, parsed as the
  /// readers do: close to, but mostly not exactly, a tie when it ends in 5.
  double decimal(long long mantissa, int e) {
    char b[64];
    std::snprintf(b, sizeof b, "%llde%d", mantissa, e);
    return std::strtod(b, nullptr);
  }

  std::vector<double> doubles() {
    std::vector<double> v = {0.0,
                             -0.0,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             DBL_MIN,
                             -DBL_MIN,
                             DBL_MAX,
                             -DBL_MAX,
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             static_cast<double>(FLT_MIN),
                             static_cast<double>(FLT_MAX),
                             1.0,
                             -1.0,
                             0.1,
                             0.5,
                             9.5,
                             99.5,
                             999.5,
                             9999.5,
                             1990.0,
                             2100.0};
    for (int k = 0; k < 24; ++k)  // subnormals
      v.push_back(std::bit_cast<double>(bits() & 0x800FFFFFFFFFFFFFull));
    for (int k = 0; k < 300; ++k) v.push_back(std::bit_cast<double>(bits()));  // all magnitudes
    for (int k = 0; k < 500; ++k) {  // the magnitudes of the model's values
      const double x = std::pow(10.0, uniform(-22.0, 22.0));
      v.push_back(coin() ? -x : x);
    }
    for (int k = 0; k < 250; ++k) {  // around the result values
      const double x = std::pow(10.0, uniform(-6.0, 5.0));
      v.push_back(coin() ? -x : x);
    }
    for (int k = 0; k < 200; ++k) {  // exact binary ties at 1 to 11 decimals
      const int bitsAfterPoint = 1 + static_cast<int>(g() % 11);
      const double x = std::ldexp(static_cast<double>(2 * (g() % 500000) + 1), -bitsAfterPoint);
      v.push_back(coin() ? -x : x);
    }
    for (int k = 0; k < 150; ++k) {  // decimal near-ties: ...5 in the last of 2 to 9 digits
      const int digits = 2 + static_cast<int>(g() % 8);
      long long m = static_cast<long long>(g() % static_cast<std::uint64_t>(std::pow(10.0, digits - 1)));
      m = m * 10 + 5;
      const double x = decimal(m, -static_cast<int>(g() % 12));
      v.push_back(coin() ? -x : x);
    }
    // Rounding thresholds of s significant digits below each power of ten,
    // with the neighbouring doubles, and the powers of ten themselves.
    for (int e = -12; e <= 16; ++e) {
      const double p = decimal(1, e);
      v.push_back(p);
      v.push_back(std::nextafter(p, 0.0));
      for (int s : {2, 4, 7, 8, 15}) {
        const double t = p * (1.0 - 0.5 * std::pow(10.0, -s));
        v.push_back(t);
        v.push_back(std::nextafter(t, 0.0));
        v.push_back(std::nextafter(t, 1e300));
      }
    }
    return v;
  }

  std::vector<float> singles() {
    std::vector<float> v = {0.0f, -0.0f, 1.5f, 0.1f, 1e-40f, FLT_MIN, FLT_MAX, -FLT_MAX,
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::denorm_min(),
                            0.09999999f, 0.1f, 9999999.0f, 9999999.5f, 10000000.0f};
    for (int k = 0; k < 150; ++k) v.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(bits())));
    for (int k = 0; k < 250; ++k) {
      const float x = static_cast<float>(std::pow(10.0, uniform(-10.0, 10.0)));
      v.push_back(coin() ? -x : x);
    }
    return v;
  }

  std::vector<int> ints() {
    std::vector<int> v = {0, 1, -1, 9, 10, -9, -10, 99, 100, 999, -999, 1000, 9999, -9999, 10000, 99999, -99999,
                          100000, 999999999, -99999999, 1000000000, 2147483647, -2147483647 - 1};
    for (int k = 0; k < 120; ++k) {
      const int digits = 1 + static_cast<int>(g() % 10);
      const long long x = static_cast<long long>(g() % static_cast<std::uint64_t>(std::pow(10.0, digits)));
      v.push_back(static_cast<int>(coin() ? -std::min(x, 2147483647LL) : std::min(x, 2147483647LL)));
    }
    return v;
  }

  std::string item(double v) { return std::string("d").append(hex64(v)); }
  std::string item(float v) { return std::string("f").append(hex32(v)); }
  std::string item(int v) { return std::string("i").append(std::to_string(v)); }
  std::string text(std::string_view s) { return std::string("t").append(escape(s)); }

  /// A value as the result rows hold them: mostly within the usual range,
  /// sometimes zero, tiny, huge, negative or not a number.
  double rowValue() {
    switch (g() % 20) {
      case 0: return 0.0;
      case 1: return -0.0;
      case 2: return std::pow(10.0, uniform(-40.0, 40.0));
      case 3: return -std::pow(10.0, uniform(-12.0, 6.0));
      case 4: return std::bit_cast<double>(bits());
      case 5: return g() % 4 == 0 ? std::numeric_limits<double>::quiet_NaN() : std::numeric_limits<double>::infinity();
      default: return std::pow(10.0, uniform(-8.0, 5.0));
    }
  }
  /// RunTime of a monthly step.
  double runTime() { return 1900.0 + static_cast<double>(g() % 200) + static_cast<double>(g() % 12) / 12.0; }

  std::string join(const std::vector<std::string>& items) {
    std::string s;
    for (const std::string& i : items) s.append(s.empty() ? "" : ";").append(i);
    return s;
  }
  /// A first value, then TAB and value pairs, as the result rows are made.
  std::string tabbedRow(std::vector<std::string> first, int n) {
    for (int k = 0; k < n; ++k) {
      first.push_back(text("\t"));
      first.push_back(item(rowValue()));
    }
    return join(first);
  }
  std::string freeLine() {
    std::vector<std::string> items;
    const int n = static_cast<int>(g() % 9);
    static const char letters[] = "abcdefghij klmnopqrstuvwxyz=:.()";
    for (int k = 0; k < n; ++k) {
      switch (g() % 5) {
        case 0: {
          std::string t(static_cast<std::size_t>(g() % 60), ' ');
          for (char& c : t) c = letters[g() % (sizeof letters - 1)];
          items.push_back(text(t));
          break;
        }
        case 1: items.push_back(item(rowValue())); break;
        case 2: items.push_back(item(static_cast<float>(rowValue()))); break;
        case 3: items.push_back(item(static_cast<int>(static_cast<std::int32_t>(bits() >> (g() % 32))))); break;
        default: items.push_back(coin() ? "bT" : "bF"); break;
      }
    }
    return join(items);
  }
};

TEST(WriterTable, DISABLED_Record) {
  ValueMaker mk;
  std::ofstream out(TablePath, std::ios::binary);
  out << "# The writer's output for a table of values, written by the disabled test\n"
         "# WriterTable.DISABLED_Record of tests/test_writer_table.cpp.\n"
         "# d|double bits|one field per real layout of that test|free format\n"
         "# s|single bits|free format;  i|integer|one field per integer layout|free format\n"
         "# w|layout|items|row;  c|layout|items|compacted row|console;  f|items|free-format line\n"
         "# Fields without their leading blanks, * for all asterisks; \\t \\n \\\\ escaped.\n";
  std::vector<FIO::Format> reals, ints;
  for (const char* f : RealLayouts) reals.emplace_back(f);
  for (const char* f : IntLayouts) ints.emplace_back(f);
  for (double v : mk.doubles()) {
    out << "d|" << hex64(v);
    for (const FIO::Format& f : reals) out << '|' << packField(FIO::internalWrite(f, {v}));
    out << '|' << packField(FIO::freeText({v})) << '\n';
  }
  for (float v : mk.singles()) out << "s|" << hex32(v) << '|' << packField(FIO::freeText({v})) << '\n';
  for (int v : mk.ints()) {
    out << "i|" << v;
    for (const FIO::Format& f : ints) out << '|' << packField(FIO::internalWrite(f, {v}));
    out << '|' << packField(FIO::freeText({v})) << '\n';
  }

  auto row = [&](const std::string& layout, const std::string& items) {
    std::vector<std::string> texts;
    out << "w|" << layout << '|' << items << '|'
        << escape(FIO::internalWrite(FIO::Format(layout), decodeItems(items, texts))) << '\n';
  };
  // The monthly and yearly result rows, some longer than their layouts.
  for (const char* layout : {"(F10.4,50(A1,F12.2))", "(F10.4,50(A1,F12.6))", "(F10.4,50(A1,G12.2))",
                             "(F10.4,50(A1,G12.4))"})
    for (int k = 0; k < 6; ++k) row(layout, mk.tabbedRow({mk.item(mk.runTime())}, 1 + static_cast<int>(mk.g() % 60)));
  for (int k = 0; k < 6; ++k) {
    const int year = 1900 + static_cast<int>(mk.g() % 201);
    row("(I4,50(A1,G12.4))", mk.tabbedRow({mk.item(year)}, 7));
    row("(I4,A1,I3,A1,F10.4,50(A1,G12.2))",
        mk.tabbedRow({mk.item(year), mk.text("\t"), mk.item(1 + static_cast<int>(mk.g() % 365)), mk.text("\t"),
                      mk.item(mk.runTime())},
                     1 + static_cast<int>(mk.g() % 55)));
    std::vector<std::string> cover = {mk.item(year)};
    for (int j = 0; j < 1 + static_cast<int>(mk.g() % 30); ++j) {
      cover.push_back(mk.text("\t"));
      cover.push_back(mk.item(mk.uniform(0.0, 1.2)));
    }
    row("(I4,500(A1,F7.3))", mk.join(cover));
  }
  // Progress, calibration, ground-vegetation response and initial-state lines.
  for (int k = 0; k < 8; ++k) {
    row("(A10,1X,I5,1X,A8,1X,F4.2,1X,F7.1,1X,F8.1,1X,F7.2)",
        mk.join({mk.text("Skogaby   "), mk.item(1900 + static_cast<int>(mk.g() % 201)), mk.text("22:22:37"),
                 mk.item(mk.uniform(2.0, 11.0)), mk.item(mk.rowValue() * 100.0), mk.item(mk.rowValue() * 100.0),
                 mk.item(mk.uniform(5.0, 80.0))}));
    row("(1P,I2,A,3(E11.3,A1))",
        mk.join({mk.item(1 + static_cast<int>(mk.g() % 9)), mk.text(" cumEBcError: "),
                 mk.item(static_cast<float>(mk.rowValue() - 1.0)), mk.text(" "),
                 mk.item(static_cast<float>(mk.uniform(0.0, 1.0))), mk.text(" "),
                 mk.item(static_cast<float>(mk.uniform(0.0, 1.0)))}));
    std::vector<std::string> resp = {mk.text(std::string("Plant group ").append(std::to_string(k)))};
    for (int j = 0; j < 7; ++j) {
      resp.push_back(mk.text("\t"));
      resp.push_back(mk.item(mk.uniform(0.0, 1.0)));
    }
    row("(A,7(A1,F6.4))", mk.join(resp));
    std::vector<std::string> values;
    for (int j = 0; j < 1 + static_cast<int>(mk.g() % 12); ++j) {
      values.push_back(mk.item(mk.rowValue()));
      values.push_back(mk.text(","));
    }
    row("(100(G15.8,A))", mk.join(values));
    values.insert(values.begin(), {mk.item(1 + static_cast<int>(mk.g() % 12)), mk.text(",")});
    row("(I2,A,100(G15.8,A))", mk.join(values));
  }
  // Per-layer rows, compacted; and rows whose exponents of zero the compaction drops.
  auto compacted = [&](const std::string& layout, const std::string& items) {
    std::vector<std::string> texts;
    const std::vector<FIO::Item> decoded = decodeItems(items, texts);
    std::string console;
    const std::string line = compactedRow(FIO::Format(layout), decoded, console);
    out << "c|" << layout << '|' << items << '|' << escape(line) << '|' << escape(console) << '\n';
  };
  for (int k = 0; k < 80; ++k) compacted(LayerRowLayout, mk.tabbedRow({mk.item(mk.runTime())}, 30));
  for (int k = 0; k < 8; ++k)
    compacted("(F9.2,5(A1,1PE11.3))", mk.tabbedRow({mk.item(mk.runTime())}, 1 + static_cast<int>(mk.g() % 5)));
  // Free-format lines of texts, numbers and logical values, some wrapped.
  for (int k = 0; k < 150; ++k) {
    const std::string items = mk.freeLine();
    std::vector<std::string> texts;
    out << "f|" << items << '|' << escape(FIO::freeText(decodeItems(items, texts))) << '\n';
  }
}

}  // namespace
