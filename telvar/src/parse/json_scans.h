#pragma once

// The grammar's fast path for the two tokens that most of a sample's bytes are in: a string read
// in one pass, and a number read in one scan. Each gives what the grammar's rules for it give
// (json_grammar.cpp holds the rules, and a test holds the two equal).

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "telvar/parse/detail/byte_scan.h"
#include "telvar/parse/parser.h"
#include "telvar/unicode/text.h"
#include "telvar/value/value.h"

namespace telvar::detail {

using parse::Character;
using parse::character;
using parse::Input;
using parse::Match;
using parse::Result;
using parse::Rule;

// A piece of a string's text: a run of the input, or one decoded code point.
struct StringPiece {
  std::string_view text;
  char32_t codePoint = 0;
};

// The text of a string that is not one run of the input, gathered in place up to a length most
// such strings stay within, so that the usual one needs no heap text made and let go. The places
// are on the stack of a call that reads no nested value, so that they cost no depth.
class InPlaceText {
 public:
  InPlaceText() noexcept {}  // NOLINT: the places at hand stay raw
  InPlaceText(const InPlaceText&) = delete;
  InPlaceText& operator=(const InPlaceText&) = delete;

  TELVAR_PARSE_INLINE void append(std::string_view piece) {
    if (!m_spilled && m_size + piece.size() <= kInPlace) {
      if (!piece.empty()) std::memcpy(m_places + m_size, piece.data(), piece.size());
      m_size += piece.size();
      return;
    }
    spill(piece);
  }
  /// The same for the few bytes an escape yields, copied without a call.
  TELVAR_PARSE_INLINE void appendShort(const char* bytes, std::size_t n) {
    if (!m_spilled && m_size + n <= kInPlace) {
      for (std::size_t k = 0; k < n; ++k) m_places[m_size + k] = bytes[k];
      m_size += n;
      return;
    }
    spill({bytes, n});
  }
  [[nodiscard]] bool empty() const noexcept { return m_size == 0 && !m_spilled; }
  [[nodiscard]] std::string_view view() const noexcept {
    return m_spilled ? std::string_view(m_heap) : std::string_view(m_places, m_size);
  }

 private:
  // Out of line, so that the usual append saves no registers for it.
  TELVAR_PARSE_NOINLINE void spill(std::string_view more) {
    if (!m_spilled) m_heap.assign(m_places, m_size);
    m_spilled = true;
    m_heap.append(more);
  }

  static constexpr std::size_t kInPlace = 1024;
  std::size_t m_size = 0;
  bool m_spilled = false;
  std::string m_heap;
  char m_places[kInPlace];
};

// ---- Numbers ---------------------------------------------------------------------------------

// A number's text as one scan reads it: "-"? ("0" | [1-9] [0-9]*) ("." [0-9]+)? ([eE] [+-]?
// [0-9]+)?, longest match (every character of a number is one ASCII byte, which no other
// character is equivalent to).
// The digits are gathered on the way, so that the usual number is converted without reading it
// again.
struct NumberText {
  std::string_view text;
  std::uint64_t digits = 0;     // the significant digits, while they fit (`exact`)
  std::int64_t exponent10 = 0;  // the number is `digits` times ten to this
  bool exact = true;            // `digits` and `exponent10` hold the number
  bool integral = true;         // no fraction and no exponent
  bool negative = false;
};

struct NumberScan {
  using Output = NumberText;

  Result<Output> parse(const Input& i) const {
    NumberText n;
    const std::size_t length = scan(i.text, n);
    if (length == 0) return std::nullopt;
    n.text = i.first(length);
    return Match<Output>{n, i.advanced(length)};
  }

 private:
  // The length of the number at the start of `t` (0 for none), its digits gathered into `n`.
  static TELVAR_PARSE_INLINE std::size_t scan(std::string_view t, NumberText& n) {
    std::size_t pos = 0;
    if (is(t, pos, '-', '-')) {
      n.negative = true;
      ++pos;
    }
    if (is(t, pos, '0', '0')) {
      ++pos;
    } else if (is(t, pos, '1', '9')) {
      pos = digitsFrom(t, pos, n);
    } else {
      return 0;
    }
    if (is(t, pos, '.', '.') && is(t, pos + 1, '0', '9')) {
      n.integral = false;
      const std::size_t fractionStart = pos + 1;
      pos = digitsFrom(t, fractionStart, n);
      n.exponent10 -= static_cast<std::int64_t>(pos - fractionStart);
    }
    if (is(t, pos, 'e', 'e') || is(t, pos, 'E', 'E')) {
      std::size_t at = pos + 1;
      const bool negativeExponent = is(t, at, '-', '-');
      if (negativeExponent || is(t, at, '+', '+')) ++at;
      if (is(t, at, '0', '9')) {
        n.integral = false;
        std::int64_t exponent = 0;
        for (; is(t, at, '0', '9'); ++at) {
          exponent = std::min<std::int64_t>(exponent * 10 + (t[at] - '0'), 100000);
        }
        // A capped exponent no longer says where the point is: a long fraction could bring it
        // back into the short way's range with the wrong value.
        if (exponent == 100000) n.exact = false;
        n.exponent10 += negativeExponent ? -exponent : exponent;
        pos = at;
      }
    }
    return pos;
  }

  // Whether the byte at `at` is from `low` to `high`.
  static TELVAR_PARSE_INLINE bool is(std::string_view t, std::size_t at, char low, char high) {
    return at < t.size() && t[at] >= low && t[at] <= high;
  }

  // Past the digits from `at` on, adding them to `n`.
  static std::size_t digitsFrom(std::string_view t, std::size_t at, NumberText& n) {
    // Gathered in locals: `n` could alias the text's bytes, and would be stored at every digit.
    std::uint64_t digits = n.digits;
    bool exact = n.exact;
    std::size_t end = at;
    for (; end < t.size(); ++end) {
      const auto digit = static_cast<unsigned>(static_cast<unsigned char>(t[end]) - '0');
      if (digit > 9) break;
      exact = exact && digits < kDigitsBelow;
      if (exact) digits = digits * 10 + digit;
    }
    n.digits = digits;
    n.exact = exact;
    return end;
  }
  static constexpr std::uint64_t kDigitsBelow = 100000000000000000;  // 10^17: no overflow
};

/// The number that `text` (a number's text as the grammar reads it) stands for.
[[nodiscard]] Value numberValue(std::string_view text);

// The value of a number's text when its conversion is exact by simple arithmetic: an integer of
// up to 18 digits, or up to 2^53 times a power of ten that a double holds exactly, where one
// rounded multiplication or division gives the correctly rounded double, as from_chars does.
// Other numbers are converted from their text.
[[nodiscard]] Value numberValue(const NumberText& n);

// ---- Strings ---------------------------------------------------------------------------------

// The escapes of one letter after the backslash, and what each stands for.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kEscapes{{
    {"\"", "\""},
    {"\\", "\\"},
    {"/", "/"},
    {"b", "\b"},
    {"f", "\f"},
    {"n", "\n"},
    {"r", "\r"},
    {"t", "\t"},
}};

// The characters that stand in a string only escaped: U+0000 to U+001F, '"' and '\\'.
constexpr std::array<char, 34> kNotPlainCharacters = [] {
  std::array<char, 34> set{};
  for (int c = 0; c < 0x20; ++c) set[static_cast<std::size_t>(c)] = static_cast<char>(c);
  set[0x20] = '"';
  set[0x21] = '\\';
  return set;
}();
constexpr std::string_view kNotPlain(kNotPlainCharacters.data(), kNotPlainCharacters.size());

// What each ASCII letter after a backslash yields (0: no escape of one letter).
constexpr std::array<char, 128> kLetterEscapes = [] {
  std::array<char, 128> table{};
  for (const auto& [letter, yields] : kEscapes) {
    table[static_cast<unsigned char>(letter[0])] = yields[0];
  }
  return table;
}();

// The value of each hex digit byte, -1 for any other byte.
constexpr std::array<signed char, 256> kHexDigits = [] {
  std::array<signed char, 256> table{};
  for (auto& v : table) v = -1;
  for (int k = 0; k < 10; ++k) table['0' + k] = static_cast<signed char>(k);
  for (int k = 0; k < 6; ++k) {
    table['a' + k] = static_cast<signed char>(10 + k);
    table['A' + k] = static_cast<signed char>(10 + k);
  }
  return table;
}();

// What a `\u` escape's four hex digits yield: the code point, or an underscore for a surrogate
// (surrogates are not combined into pairs: each reads as one underscore).
TELVAR_PARSE_INLINE inline std::optional<StringPiece> unicodeEscape(std::string_view digits) {
  char32_t n = 0;
  for (char h : digits)
    n = n * 16 + static_cast<char32_t>(kHexDigits[static_cast<unsigned char>(h)]);
  if (n >= 0xD800 && n <= 0xDFFF) return StringPiece{"_"};
  return StringPiece{{}, n};
}

// An escape read at the start of `t` (at its backslash) and its length; nothing where it is no
// escape.
struct EscapeRead {
  StringPiece piece;
  std::size_t length = 0;
};
TELVAR_PARSE_INLINE inline std::optional<EscapeRead> escapeFromBytes(std::string_view t) {
  const auto byte = [&](std::size_t k) { return parse::detail::byteAt(t, k); };
  if (t.size() < 2 || byte(0) != '\\') return std::nullopt;
  const unsigned letter = byte(1);
  if (letter == 'u') {
    if (t.size() < 6 || (kHexDigits[byte(2)] | kHexDigits[byte(3)] | kHexDigits[byte(4)] |
                         kHexDigits[byte(5)]) < 0) {
      return std::nullopt;
    }
    return EscapeRead{*unicodeEscape(t.substr(2, 4)), 6};
  }
  if (letter >= 0x80 || kLetterEscapes[letter] == 0) return std::nullopt;
  const char* yields = &kLetterEscapes[letter];
  return EscapeRead{StringPiece{{yields, 1}}, 2};
}

// A string as `whole` reads it, made by `C` from its text, read here in one pass: reading it
// piece by piece by the rules costs a call and a result for each of its runs and escapes. What
// the pass does not settle (no closing quotation mark, ill-formed text, a raw control character,
// an unknown escape) is left to `whole` from the start, so that the rules alone decide a failure.
template <class C, Rule W>
struct QuickString {
  using Output = typename C::Output;
  C collect;
  W whole;
  Character quote = character("\"");

  Result<Output> parse(const Input& i) const {
    if (!quote.parse(i)) return std::nullopt;  // so does `whole`, which begins with one
    const std::string_view t = i.text;
    std::size_t pos = 1;
    switch (nextStop(t, pos)) {
      case Stop::quote:
        return Match<Output>{collect.single(between(t, 1, pos)), i.advanced(pos + 1)};
      case Stop::escape:
        return gather(i, pos);
      case Stop::other:
        break;
    }
    return whole.parse(i);
  }

 private:
  enum class Stop { quote, escape, other };

  // The bytes of `t` from `from` to `to`, both within it: no bounds to check, unlike `substr`.
  static std::string_view between(std::string_view t, std::size_t from, std::size_t to) {
    return {t.data() + from, to - from};
  }

  // Moves `pos` to the next quotation mark or backslash, past well-formed text; `other` for
  // anything else there (the end, ill-formed text, a control character).
  TELVAR_PARSE_INLINE static Stop nextStop(std::string_view t, std::size_t& pos) {
    const std::size_t n = t.size();
    for (;;) {
      pos = parse::detail::firstStringStop(t, pos);
      if (pos >= n) return Stop::other;
      unsigned b = parse::detail::byteAt(t, pos);
      // Non-ASCII characters come in words: each is checked where it is, the next byte after it
      // looked at before going back to the scan.
      while (b >= 0x80) {
        const std::size_t length = parse::detail::wellFormedLength(t, pos);
        if (length == 0) return Stop::other;
        pos += length;
        if (pos >= n) return Stop::other;
        b = parse::detail::byteAt(t, pos);
      }
      if (b == '"') return Stop::quote;
      if (b == '\\') return Stop::escape;
      if (b < 0x20) return Stop::other;
    }
  }

  // The rest of a string from its first escape, at `pos`, gathered in place and then made into
  // the output at once. Out of line, so that the usual string, one run, stays small.
  TELVAR_PARSE_NOINLINE Result<Output> gather(const Input& i, std::size_t pos) const {
    const std::string_view t = i.text;
    InPlaceText text;
    text.append(between(t, 1, pos));
    for (;;) {
      const auto escape = escapeFromBytes(between(t, pos, t.size()));
      if (!escape) return whole.parse(i);
      if (!escape->piece.text.empty()) {
        text.appendShort(escape->piece.text.data(), escape->piece.text.size());
      } else {
        char bytes[4];
        text.appendShort(bytes, encodeUtf8(escape->piece.codePoint, bytes));
      }
      pos += escape->length;
      const std::size_t start = pos;
      const Stop stop = nextStop(t, pos);
      if (stop == Stop::other) return whole.parse(i);
      text.append(between(t, start, pos));
      if (stop == Stop::quote) {
        return Match<Output>{collect.single(text.view()), i.advanced(pos + 1)};
      }
    }
  }
};

template <class C, Rule W>
QuickString<C, W> quickString(C collect, W whole) {
  return {std::move(collect), std::move(whole)};
}

}  // namespace telvar::detail
