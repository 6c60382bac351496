// The exact integer digits of the writer's number fields against
// std::to_chars with a precision: the same correctly rounded digits for every
// value, precision and magnitude that the integer arithmetic takes on.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "DIGITS.h"

namespace {

std::string toChars(double v, std::chars_format f, int precision) {
  char b[512];
  const auto r = std::to_chars(b, b + sizeof b, v, f, precision);
  return std::string(b, r.ptr);
}

/// Values over the magnitudes the fast path covers and beyond it: random
/// mantissas at every decimal exponent, exact binary ties, neighbours of the
/// powers of ten and of the rounding thresholds, subnormals and zeros.
std::vector<double> values() {
  std::mt19937_64 g(20240515);
  std::vector<double> v = {0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308, 1.7976931348623157e308};
  for (int e = -40; e <= 40; ++e) {
    const double p = std::pow(10.0, e);
    for (double x : {p, std::nextafter(p, 0.0), std::nextafter(p, 1e300), p * 0.99995, p * 0.999995, p * 9.5})
      v.push_back(x);
    for (int k = 0; k < 60; ++k) {
      const double x = p * std::uniform_real_distribution<double>(1.0, 10.0)(g);
      v.push_back((g() & 1) != 0 ? -x : x);
    }
  }
  for (int k = 0; k < 600; ++k) {  // exact ties at 1 to 24 binary places
    const double x = std::ldexp(static_cast<double>(2 * (g() % 100000000) + 1), -1 - static_cast<int>(g() % 24));
    v.push_back(x);
  }
  for (int k = 0; k < 600; ++k) v.push_back(std::bit_cast<double>(g()));
  for (int k = 0; k < 50; ++k) v.push_back(std::bit_cast<double>(g() & 0x800FFFFFFFFFFFFFull));
  std::vector<double> finite;
  for (double x : v)
    if (std::isfinite(x)) finite.push_back(x);
  return finite;
}

/// The digits of a to_chars text without its sign, point and exponent, and
/// without leading zeros (one zero for zero).
std::string plainDigits(const std::string& text) {
  std::string d;
  for (char c : text.substr(0, text.find('e')))
    if (c >= '0' && c <= '9') d += c;
  const std::size_t first = d.find_first_not_of('0');
  return first == std::string::npos ? std::string("0") : d.substr(first);
}

TEST(Digits, ScaledIntegersAsToCharsFixed) {
  int failures = 0, fast = 0;
  for (double v : values()) {
    for (int d = 0; d <= 24; ++d) {
      std::uint64_t N = 0;
      if (!DIGITS::scaledInteger(v, d, N)) continue;  // outside the exact range: to_chars writes these
      ++fast;
      const std::string want = plainDigits(toChars(std::fabs(v), std::chars_format::fixed, d));
      if (std::to_string(N) != want && ++failures < 20)
        ADD_FAILURE() << std::hexfloat << v << " x 10^" << d << ": " << N << " vs " << want;
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(fast, 50000);  // the exact path holds most of them
}

TEST(Digits, SignificantIntegersAsToCharsScientific) {
  int failures = 0, fast = 0;
  for (double v : values()) {
    for (int sig = 1; sig <= 20; ++sig) {
      std::uint64_t N = 0;
      int e = 0;
      if (v == 0.0 || !DIGITS::significantInteger(v, sig, N, e)) continue;
      ++fast;
      const std::string a = toChars(std::fabs(v), std::chars_format::scientific, sig - 1);
      const int exponent = std::stoi(a.substr(a.find('e') + 1));
      if ((std::to_string(N) != plainDigits(a) || e != exponent) && ++failures < 20)
        ADD_FAILURE() << std::hexfloat << v << " to " << sig << " digits: " << N << "e" << e << " vs " << a;
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_GT(fast, 50000);
}

TEST(Digits, IntegerDigitsAndTheirCount) {
  std::mt19937_64 g(7);
  std::vector<std::uint64_t> v = {0, 1, 9, 10, 99, 100, std::numeric_limits<std::uint64_t>::max()};
  for (std::uint64_t p = 1; p <= 1000000000000000000ull; p *= 10) v.insert(v.end(), {p - 1, p, p + 1});
  for (int k = 0; k < 2000; ++k) v.push_back(g() >> (g() % 64));
  for (std::uint64_t n : v) {
    const std::string want = std::to_string(n);
    EXPECT_EQ(DIGITS::digitCount(n), static_cast<int>(want.size())) << n;
    // The lowest digits with leading zeros, then the rest of the number.
    char b[40];
    std::uint64_t rest = n;
    char* begin = DIGITS::writeDigitsBefore(b + sizeof b, rest, 22);
    EXPECT_EQ(std::string(begin, b + sizeof b), std::string(22 - want.size(), '0').append(want)) << n;
    EXPECT_EQ(rest, 0u);
    rest = n;
    DIGITS::writeDigitsBefore(b + sizeof b, rest, 3);
    EXPECT_EQ(rest, n / 1000) << n;
  }
}

}  // namespace
