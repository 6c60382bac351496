// The I/O layer's layouts: a fixed-format layout such as
// "(F10.4,50(A1,F12.2))" parsed once and written out into one plain list of
// fields, which the formatted writes walk. One of the files of FIO.
#include "FIO.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace FIO {

// ---------------------------------------------------------------------------
// Layouts

namespace {

/// A descriptor of a layout as parsed, groups holding their fields.
struct LayoutNode {
  enum class Kind { A, I, F, E, G, X, P, Literal, Slash, Group } kind;
  int w = 0, d = 0, repeat = 1;
  std::string literal;
  std::vector<LayoutNode> children;
};

struct FormatParser {
  std::string_view s;
  std::size_t p = 0;
  std::string_view whole;

  [[noreturn]] void fail(const std::string& why) const {
    throw std::invalid_argument("bad layout \"" + std::string(whole) + "\": " + why);
  }
  void blanks() {
    while (p < s.size() && (s[p] == ' ' || s[p] == ',')) ++p;
  }
  bool digit() const { return p < s.size() && std::isdigit(static_cast<unsigned char>(s[p])); }
  int number() {
    if (!digit()) fail("number expected");
    int n = 0;
    while (digit()) n = n * 10 + (s[p++] - '0');
    return n;
  }

  /// Parse descriptors until the closing parenthesis of the current group.
  std::vector<LayoutNode> list(bool& dollar) {
    std::vector<LayoutNode> nodes;
    for (;;) {
      blanks();
      if (p >= s.size()) fail("missing )");
      if (s[p] == ')') {
        ++p;
        return nodes;
      }
      if (s[p] == '$') {
        ++p;
        dollar = true;
        continue;
      }
      LayoutNode n;
      bool negative = false;
      if (s[p] == '-' || s[p] == '+') negative = s[p++] == '-';
      const bool counted = digit();
      int count = counted ? number() : 1;
      if (negative) count = -count;
      if (p >= s.size()) fail("descriptor expected");
      const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[p])));
      if (c == '(') {
        ++p;
        n.kind = LayoutNode::Kind::Group;
        n.repeat = count;
        bool inner = false;
        n.children = list(inner);
      } else if (c == '\'' || c == '"') {
        const char q = s[p++];
        n.kind = LayoutNode::Kind::Literal;
        for (;;) {
          if (p >= s.size()) fail("unclosed quote");
          if (s[p] == q) {
            if (p + 1 < s.size() && s[p + 1] == q) {
              n.literal += q;
              p += 2;
              continue;
            }
            ++p;
            break;
          }
          n.literal += s[p++];
        }
      } else {
        ++p;
        switch (c) {
          case 'P': n.kind = LayoutNode::Kind::P; n.w = count; count = 1; break;
          case 'X': n.kind = LayoutNode::Kind::X; n.w = counted ? count : 1; count = 1; break;
          case '/': n.kind = LayoutNode::Kind::Slash; break;
          case 'A': n.kind = LayoutNode::Kind::A; n.w = digit() ? number() : 0; break;
          case 'I': n.kind = LayoutNode::Kind::I; n.w = number(); break;
          case 'F': case 'E': case 'G':
            n.kind = c == 'F' ? LayoutNode::Kind::F : c == 'E' ? LayoutNode::Kind::E : LayoutNode::Kind::G;
            n.w = number();
            if (p >= s.size() || s[p] != '.') fail("missing .d");
            ++p;
            n.d = number();
            break;
          default: fail(std::string("unknown descriptor ") + c);
        }
        n.repeat = count;
      }
      nodes.push_back(std::move(n));
    }
  }
};

/// A parsed descriptor written out as plain fields, every repeat of a group
/// in turn, so that a row walks the list once.
void flatten(const LayoutNode& n, std::vector<Format::Field>& fields, std::vector<std::string>& literals) {
  using K = LayoutNode::Kind;
  using F = Format::Field::Kind;
  for (int r = 0; r < std::max(n.repeat, 1); ++r) {
    switch (n.kind) {
      case K::Group:
        for (const LayoutNode& c : n.children) flatten(c, fields, literals);
        break;
      case K::Literal:
        fields.push_back({F::Literal, static_cast<int>(literals.size()), 0});
        literals.push_back(n.literal);
        break;
      case K::A: fields.push_back({F::A, n.w, n.d}); break;
      case K::I: fields.push_back({F::I, n.w, n.d}); break;
      case K::F: fields.push_back({F::F, n.w, n.d}); break;
      case K::E: fields.push_back({F::E, n.w, n.d}); break;
      case K::G: fields.push_back({F::G, n.w, n.d}); break;
      case K::X: fields.push_back({F::X, n.w, 0}); break;
      case K::P: fields.push_back({F::P, n.w, 0}); break;
      case K::Slash: fields.push_back({F::Slash, 0, 0}); break;
    }
  }
}

}  // namespace

Format::Format(std::string_view layout) {
  FormatParser fp{layout, 0, layout};
  fp.blanks();
  if (fp.p >= layout.size() || layout[fp.p] != '(') fp.fail("missing (");
  ++fp.p;
  const std::vector<LayoutNode> nodes = fp.list(dollar_);
  fp.blanks();
  if (fp.p < layout.size() && layout[fp.p] == '$') dollar_ = true;
  // Items left when the layout is used up continue from the last group of
  // the outer level (from the start when there is none).
  for (const LayoutNode& n : nodes) {
    if (n.kind == LayoutNode::Kind::Group) reversion_ = fields_.size();
    flatten(n, fields_, literals_);
  }
}

}  // namespace FIO
