#pragma once

// Byte scans behind the combinators and the grammar's fast path: finding where plain text ends
// many bytes at a time (SSE2 where there is, else eight bytes in a word), and telling the length
// of a well-formed UTF-8 sequence without a call.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "telvar/unicode/text.h"

// The common paths of the small rules are a few instructions and always inline; their rare,
// long paths stay out of line so that the common path inlines well.
#if defined(__GNUC__)
#define TELVAR_PARSE_NOINLINE __attribute__((noinline))
#define TELVAR_PARSE_INLINE __attribute__((always_inline))
#else
#define TELVAR_PARSE_NOINLINE
#define TELVAR_PARSE_INLINE
#endif

namespace telvar::parse::detail {

inline unsigned byteAt(std::string_view t, std::size_t at) {
  return static_cast<unsigned char>(t[at]);
}

/// The first position from `pos` on whose byte is `a` or `b`, or (with `nonAscii`) above 0x7F;
/// the end when there is none. Strings are most of a sample's text: the string reader and the
/// scan that cuts large arrays look through them sixteen bytes at a time where SSE2 is there
/// (every x86-64), else eight on little-endian machines.
TELVAR_PARSE_INLINE inline std::size_t firstOf(std::string_view t, std::size_t pos, unsigned char a,
                                               unsigned char b, bool nonAscii) {
  const std::size_t n = t.size();
#if defined(__SSE2__)
  const __m128i as = _mm_set1_epi8(static_cast<char>(a));
  const __m128i bs = _mm_set1_epi8(static_cast<char>(b));
  for (; pos + 16 <= n; pos += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + pos));
    auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(chunk, as), _mm_cmpeq_epi8(chunk, bs))));
    if (nonAscii) found |= static_cast<unsigned>(_mm_movemask_epi8(chunk));  // the high bits
    if (found != 0) return pos + static_cast<std::size_t>(std::countr_zero(found));
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    for (; pos + 8 <= n; pos += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, t.data() + pos, sizeof word);
      // A byte of zero in either marks a match; the lowest marked byte is always a true one.
      const std::uint64_t xa = word ^ (kOnes * a);
      const std::uint64_t xb = word ^ (kOnes * b);
      std::uint64_t found = (((xa - kOnes) & ~xa) | ((xb - kOnes) & ~xb)) & kHighs;
      if (nonAscii) found |= word & kHighs;
      if (found != 0) return pos + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  for (; pos < n; ++pos) {
    const unsigned c = byteAt(t, pos);
    if (c == a || c == b || (nonAscii && c >= 0x80)) break;
  }
  return pos;
}

/// The first position from `pos` on whose byte is a quotation mark, a backslash, a control
/// character (below 0x20) or above 0x7F: where a string's plain ASCII text ends. The end when
/// there is none.
TELVAR_PARSE_INLINE inline std::size_t firstStringStop(std::string_view t, std::size_t pos) {
  const std::size_t n = t.size();
#if defined(__SSE2__)
  const __m128i quotes = _mm_set1_epi8('"');
  const __m128i backslashes = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  for (; pos + 16 <= n; pos += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + pos));
    // Compared as signed bytes, everything above 0x7F is below a space too.
    const __m128i stops = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(chunk, quotes), _mm_cmpeq_epi8(chunk, backslashes)),
        _mm_cmplt_epi8(chunk, space));
    const auto found = static_cast<unsigned>(_mm_movemask_epi8(stops));
    if (found != 0) return pos + static_cast<std::size_t>(std::countr_zero(found));
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    for (; pos + 8 <= n; pos += 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, t.data() + pos, sizeof word);
      // A byte of zero in either marks a quotation mark or a backslash, a borrow out of a byte
      // one below a space; bytes above 0x7F have their high bit. The lowest marked byte is
      // always a true one.
      const std::uint64_t xq = word ^ (kOnes * '"');
      const std::uint64_t xb = word ^ (kOnes * '\\');
      const std::uint64_t found =
          (((xq - kOnes) & ~xq) | ((xb - kOnes) & ~xb) | ((word - kOnes * 0x20) & ~word) | word) &
          kHighs;
      if (found != 0) return pos + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  for (; pos < n; ++pos) {
    const unsigned c = byteAt(t, pos);
    if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
  }
  return pos;
}

/// The length of the well-formed UTF-8 sequence at `pos` (its first byte above 0x7F), or 0.
/// Two- and three-byte sequences (most non-ASCII text) are decided here without a call; the rest
/// as `decodeUtf8` decides.
TELVAR_PARSE_INLINE inline std::size_t wellFormedLength(std::string_view t, std::size_t pos) {
  const unsigned b = byteAt(t, pos);
  const auto continuation = [&](std::size_t at, unsigned low, unsigned high) {
    return at < t.size() && byteAt(t, at) >= low && byteAt(t, at) <= high;
  };
  if (b >= 0xC2 && b <= 0xDF) return continuation(pos + 1, 0x80, 0xBF) ? 2 : 0;
  if (b >= 0xE0 && b <= 0xEF) {
    // No overlong forms (after E0) and no surrogates (after ED).
    const unsigned low = b == 0xE0 ? 0xA0 : 0x80;
    const unsigned high = b == 0xED ? 0x9F : 0xBF;
    return continuation(pos + 1, low, high) && continuation(pos + 2, 0x80, 0xBF) ? 3 : 0;
  }
  int codePoint = 0;
  const std::size_t length = decodeUtf8(t.substr(pos), codePoint);
  return codePoint < 0 ? 0 : length;
}
}  // namespace telvar::parse::detail
