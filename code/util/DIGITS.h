// Decimal digits of a double for the writer's number fields, correctly
// rounded from the exact binary value (ties to even), as std::to_chars with a
// precision and the C library's formatted output give them.
//
// Two ways to the same digits: for values whose rounded digits fit into 64
// bits, exact integer arithmetic on the value's binary mantissa and exponent
// (one product or quotient by a power of ten in 128 bits and one rounding),
// inline here because the writer calls it for every field; for every value,
// std::to_chars with a precision (the functions at the end).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace DIGITS {

// ---------------------------------------------------------------------------
// Exact integer digits

using u64 = std::uint64_t;
using u128 = unsigned __int128;

/// Largest power of ten in the table; 10^38 < 2^127.
constexpr int MaxPow10 = 38;
/// Largest k for which m x 10^k stays below 2^127 for every 53-bit mantissa m.
constexpr int MaxScaleUp = 22;
/// Most significant digits of `significantInteger` (10^19 < 2^64).
constexpr int MaxIntegerDigits = 19;

constexpr std::array<u128, MaxPow10 + 1> makePow10() {
  std::array<u128, MaxPow10 + 1> p{};
  p[0] = 1;
  for (std::size_t k = 1; k < p.size(); ++k) p[k] = p[k - 1] * 10;
  return p;
}
inline constexpr std::array<u128, MaxPow10 + 1> Pow10 = makePow10();

/// "00" to "99": digits two at a time.
constexpr std::array<char, 200> makeDigitPairs() {
  std::array<char, 200> p{};
  for (std::size_t k = 0; k < 100; ++k) {
    p[2 * k] = static_cast<char>('0' + k / 10);
    p[2 * k + 1] = static_cast<char>('0' + k % 10);
  }
  return p;
}
inline constexpr std::array<char, 200> DigitPairs = makeDigitPairs();

/// |v| = m x 2^q for a finite v.
struct Binary {
  u64 m;
  int q;
};

inline Binary binaryOf(double v) {
  const u64 bits = std::bit_cast<u64>(v);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const u64 fraction = bits & ((u64{1} << 52) - 1);
  if (biased == 0) return {fraction, -1074};
  return {fraction | (u64{1} << 52), biased - 1075};
}

/// floor(e x log10(2)), exact for |e| <= 2620.
inline int floorLog10Pow2(int e) { return (e * 315653) >> 20; }

/// The integer part of |v| x 10^k and whether rounding the product to the
/// nearest integer, ties to even, raises it by one.
struct Scaled {
  u64 T = 0;
  bool up = false;
  bool ok = false;  ///< false when the exact product or quotient leaves 128 bits, or T 64 bits
};

inline Scaled scaled(Binary b, int k) {
  Scaled r;
  if (k >= 0) {
    if (k > MaxScaleUp) return r;
    u128 x = static_cast<u128>(b.m) * Pow10[static_cast<std::size_t>(k)];
    if (b.q >= 0) {
      if (b.q >= 64 || (x >> (127 - b.q)) != 0) return r;
      x <<= b.q;
      if ((x >> 64) != 0) return r;
      r.T = static_cast<u64>(x);
      r.ok = true;
      return r;
    }
    const int s = -b.q;
    if (s >= 128) {  // x < 2^127, below half of 2^s: rounds to zero
      r.ok = true;
      return r;
    }
    const u128 t = x >> s;
    if ((t >> 64) != 0) return r;
    // The bits shifted out, moved to the top: above 2^127 is more than half.
    const u128 rest = x << (128 - s);
    const u128 half = u128{1} << 127;
    r.T = static_cast<u64>(t);
    r.up = rest > half || (rest == half && (r.T & 1) != 0);
    r.ok = true;
    return r;
  }
  const int j = -k;
  if (j > MaxPow10) return r;
  const u128 D = Pow10[static_cast<std::size_t>(j)];
  if (b.q >= 0) {
    if (b.q > 127 - 53) return r;
    const u128 x = static_cast<u128>(b.m) << b.q;
    const u128 t = x / D;
    const u128 rem = x - t * D;
    if ((t >> 64) != 0) return r;
    r.T = static_cast<u64>(t);
    r.up = rem > D - rem || (rem == D - rem && (r.T & 1) != 0);
    r.ok = true;
    return r;
  }
  // m / (10^j x 2^s): a divisor of 2^64 or more leaves 0 and rounds down.
  const int s = -b.q;
  r.ok = true;
  if (s >= 64 || (D >> (64 - s)) != 0) return r;
  const u64 dv = static_cast<u64>(D) << s;
  r.T = b.m / dv;
  const u64 rem = b.m - r.T * dv;
  r.up = rem > dv - rem || (rem == dv - rem && (r.T & 1) != 0);
  return r;
}

/// |v| x 10^k rounded to the nearest integer, ties to even, done exactly in
/// integers: for -38 <= k <= 22 and a result below 2^64 (v finite; 0 gives
/// 0). False when the value lies outside that range.
inline bool scaledInteger(double v, int k, u64& N) {
  if (k < -MaxPow10 || k > MaxScaleUp) return false;
  if (v == 0.0) {
    N = 0;
    return true;
  }
  const Scaled s = scaled(binaryOf(v), k);
  if (!s.ok || (s.up && s.T == UINT64_MAX)) return false;
  N = s.T + (s.up ? 1 : 0);
  return true;
}

/// |v| (finite, not zero) rounded to `sig` significant digits (1 to
/// MaxIntegerDigits) as an integer N, 10^(sig-1) <= N < 10^sig, with the
/// decimal exponent of its first digit, done exactly in integers. False when
/// the value lies outside the range that 128 bits hold (then use
/// `significant`).
inline bool significantInteger(double v, int sig, u64& N, int& exponent) {
  if (sig < 1 || sig > MaxIntegerDigits || v == 0.0) return false;
  const Binary b = binaryOf(v);
  int e = floorLog10Pow2(b.q + 63 - std::countl_zero(b.m));  // from floor(log2 |v|): the exponent or one less
  Scaled s = scaled(b, sig - 1 - e);
  if (!s.ok) return false;
  const u64 top = static_cast<u64>(Pow10[static_cast<std::size_t>(sig)]);
  if (s.T >= top) {
    ++e;
    s = scaled(b, sig - 1 - e);
    if (!s.ok) return false;
  }
  const u64 bottom = static_cast<u64>(Pow10[static_cast<std::size_t>(sig - 1)]);
  if (s.T < bottom || s.T >= top) return false;
  N = s.T + (s.up ? 1 : 0);
  if (N == top) {  // rounded up to the next power of ten
    N = bottom;
    ++e;
  }
  exponent = e;
  return true;
}

/// Number of decimal digits of n (1 for 0).
inline int digitCount(u64 n) {
  const u64 m = n | 1;
  const int t = ((64 - std::countl_zero(m)) * 1233) >> 12;  // log10 of 2^bits, or one more
  return t - (m < static_cast<u64>(Pow10[static_cast<std::size_t>(t)]) ? 1 : 0) + 1;
}

/// Write the `count` lowest decimal digits of n, leading zeros included, so
/// that they end just before `end`, and take them off n; returns where they
/// begin.
inline char* writeDigitsBefore(char* end, u64& n, int count) {
  u64 x = n;  // a local, which the character stores cannot touch
  for (; count >= 2; count -= 2) {
    const u64 q = x / 100;
    const std::size_t r = static_cast<std::size_t>(x - q * 100);
    end -= 2;
    std::memcpy(end, &DigitPairs[2 * r], 2);  // one two-byte store
    x = q;
  }
  if (count > 0) {
    *--end = static_cast<char>('0' + x % 10);
    x /= 10;
  }
  n = x;
  return end;
}

// ---------------------------------------------------------------------------
// Digits of any double, from std::to_chars

/// Most significant digits that `significant` gives.
constexpr int MaxSignificant = 100;

/// The first `n` significant digits of |v| after one rounding, and the
/// decimal exponent of the first of them (|v| ~ d.ddd x 10^exponent).
struct Significant {
  char digits[MaxSignificant + 8];
  std::size_t n = 0;
  int exponent = 0;
};

/// |v| rounded to `sig` significant digits (1 to MaxSignificant; v finite).
/// Zero gives `sig` zeros and the exponent 0.
Significant significant(double v, int sig);

/// v in fixed-point form with `decimals` decimals (0 or more) and always a
/// point, with a minus sign when v is negative (-0.0 included): what
/// "%#.*f" writes. Written at `out`; returns the length, or 0 when it needs
/// more than `room` characters. v finite.
std::size_t fixed(char* out, std::size_t room, double v, int decimals);

/// v in exponent form: a sign when negative, one digit, a point and
/// `decimals` decimals (no point for 0 decimals), "e", the exponent's sign
/// and at least two digits: what "%.*e" writes. Returns the length, or 0
/// when it needs more than `room` characters. v finite.
std::size_t scientific(char* out, std::size_t room, double v, int decimals);

}  // namespace DIGITS
