#pragma once

// The JSON grammar: the shared parsers that read a sample's text into a `Value`.

#include <optional>
#include <string_view>
#include <utility>

#include "telvar/parse/parser.h"
#include "telvar/value/value.h"

namespace telvar {

/// The deepest nesting of arrays and objects the grammar accepts; deeper input is no match, so
/// that no later stage can run out of stack.
inline constexpr int kMaxJsonDepth = 512;

/// The shared JSON element parser: whitespace, one JSON value, whitespace. Text after the value
/// is handed back unread as the rest. Built once, on first use; safe to use from any thread.
///
/// The grammar is standard JSON, read by code points, except that U+0000 is whitespace too, an
/// escaped surrogate reads as "_", nesting deeper than `kMaxJsonDepth` is no match, and text
/// after the value is handed back. The first of duplicate keys (canonically equivalent) wins.
[[nodiscard]] const parse::Parser<Value>& jsonValueParser();

/// `jsonValueParser` for a reader that sees each array lying inside no other array only as the
/// fold of its elements (`mergedElements`): such an array comes out as that one merged element,
/// or empty. Its elements are merged as they are read and let go, so a sample of many records is
/// never held whole. Accepts exactly what `jsonValueParser` accepts.
[[nodiscard]] const parse::Parser<Value>& jsonMergingValueParser();

namespace detail {
/// A value read at the start of `text`, with the length of text left.
using Reading = std::optional<std::pair<Value, std::size_t>>;

/// A string value at the start of `text` as the parsers read it (in one pass, which leaves to
/// the rules only what it cannot settle) and as the grammar's rules alone read it, each with the
/// length of text left, and whether the one pass settled it: for tests that hold the two equal.
struct StringReadings {
  Reading parsed;
  Reading byRules;
  bool inOnePass = false;
};
[[nodiscard]] StringReadings readStringBothWays(std::string_view text);

/// A number at the start of `text` as the parsers read it (in one scan) and as the grammar's
/// rules read its text, converted from that text: for tests that hold the two equal.
struct NumberReadings {
  Reading parsed;
  Reading byRules;
};
[[nodiscard]] NumberReadings readNumberBothWays(std::string_view text);
}  // namespace detail

}  // namespace telvar
