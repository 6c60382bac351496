/*
 * Gives the std::to_chars forms of the writer's number fields: rounded significant digits with
 * their exponent, fixed-point text that always carries a point, and exponent form.
 */
#include "DIGITS.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace DIGITS {

Significant significant(double v, int sig) {
  Significant s;
  if (sig < 1 || sig > MaxSignificant) return s;
  char b[MaxSignificant + 16];
  const auto r = std::to_chars(b, b + sizeof b, std::fabs(v), std::chars_format::scientific, sig - 1);
  const char* e = b;
  for (; e < r.ptr && *e != 'e'; ++e)
    if (*e != '.') s.digits[s.n++] = *e;
  // std::from_chars takes no plus sign, so it is skipped: "1.23e+03" gives the exponent 3.
  if (e < r.ptr) std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, s.exponent);
  return s;
}

std::size_t fixed(char* out, std::size_t room, double v, int decimals) {
  if (room < 2) return 0;
  // One character stays free for the point added when none is written: 5.0 with 0 decimals gives
  // "5.".
  const auto r = std::to_chars(out, out + room - 1, v, std::chars_format::fixed, decimals);
  if (r.ec != std::errc()) return 0;
  std::size_t n = static_cast<std::size_t>(r.ptr - out);
  if (std::memchr(out, '.', n) == nullptr) out[n++] = '.';
  return n;
}

std::size_t scientific(char* out, std::size_t room, double v, int decimals) {
  const auto r = std::to_chars(out, out + room, v, std::chars_format::scientific, decimals);
  if (r.ec != std::errc()) return 0;
  return static_cast<std::size_t>(r.ptr - out);
}

}  // namespace DIGITS
