// The JSON grammar, written with the combinators: one small rule per production of the standard.
// Strings and numbers are read by the fast path of json_scans.h, held equal to the rules here.

#include "telvar/parse/json_grammar.h"

#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "parse/array_folds.h"
#include "parse/array_pieces.h"
#include "parse/json_collectors.h"
#include "parse/json_scans.h"

namespace telvar {
namespace {

using namespace parse;
using telvar::detail::CollectElements;
using telvar::detail::CollectKey;
using telvar::detail::CollectMembers;
using telvar::detail::CollectStringValue;
using telvar::detail::kEscapes;
using telvar::detail::kNotPlain;
using telvar::detail::MergeElements;
using telvar::detail::NumberScan;
using telvar::detail::NumberText;
using telvar::detail::StringPiece;

template <class T>
auto constant(T value) {
  return [value](auto&&) { return std::optional<T>(value); };
}

auto whitespace() {
  // Space, U+0000, tab, line feed and carriage return.
  static constexpr char kWhitespace[] = {' ', '\0', '\t', '\n', '\r'};
  return zeroOrMore(characterIn(std::string_view(kWhitespace, sizeof kWhitespace)), CollectCount{});
}

template <Rule P>
auto token(P p) {
  return keepLeft(std::move(p), whitespace());
}

auto nullRule() { return map(literal("null"), constant(Value::null())); }

auto boolRule() {
  return orElse(map(literal("true"), constant(Value::bool_(true))),
                map(literal("false"), constant(Value::bool_(false))));
}

// A number's text: "-"? ("0" | [1-9] [0-9]*) ("." [0-9]+)? ([eE] [+-]? [0-9]+)?. What counts
// is the text it takes, which `numberRule` takes in one scan.
auto numberTextRule() {
  auto digit = characterIn("0123456789");
  auto digitPlus = map(zeroOrMore(digit, CollectCount{}), [](std::size_t n) {
    return n > 0 ? std::optional<std::size_t>(n) : std::nullopt;
  });
  auto integer = orElse(map(character("0"), constant(std::size_t{1})),
                        keepRight(characterIn("123456789"), zeroOrMore(digit, CollectCount{})));
  auto fraction = optional(keepRight(character("."), digitPlus));
  auto exponent =
      optional(keepRight(keepRight(characterIn("eE"), optional(characterIn("+-"))), digitPlus));
  return keepRight(keepRight(optional(character("-")), integer), keepRight(fraction, exponent));
}

auto numberRule() {
  return map(NumberScan{}, [](const NumberText& n) {
    return std::optional<Value>(telvar::detail::numberValue(n));
  });
}

// A string, its runs and escapes gathered by `C`.
template <class C>
auto stringRule(C collect) {
  // Any character but the quotation mark, the backslash and the control characters.
  auto plain = map(characterNotIn(kNotPlain), [](std::string_view run) {
    return std::optional<StringPiece>(StringPiece{run});
  });
  // What an escape yields is held as a view, not made from the text at each escape.
  auto escaped = [](const char* k, std::string_view yields) {
    return startingWith(k, map(character(k), [yields](std::string_view) {
                          return std::optional<StringPiece>(StringPiece{yields});
                        }));
  };
  auto hex = characterIn("0123456789ABCDEFabcdef");
  // Every hex digit is one ASCII byte: no other character is canonically equivalent to one.
  auto unicode = map(keepRight(character("u"), exactly<4>(hex)), telvar::detail::unicodeEscape);
  // An escape is decided by the character after the backslash, rather than by trying each in
  // turn.
  auto letters = [&]<std::size_t... k>(std::index_sequence<k...>) {
    return oneOfByFirstByte(escaped(kEscapes[k].first.data(), kEscapes[k].second)...,
                            startingWith("u", unicode));
  };
  auto escape = keepRight(character("\\"), letters(std::make_index_sequence<kEscapes.size()>{}));
  auto stringCharacter =
      oneOfByFirstByte(startingWithNoneOf("\"\\", plain), startingWith("\\", escape));
  auto quote = character("\"");
  return telvar::detail::quickString(
      collect, keepRight(quote, keepLeft(zeroOrMore(stringCharacter, collect), quote)));
}

auto stringValueRule() { return stringRule(CollectStringValue{}); }

const Parser<Value>& elementParser();

auto comma() { return token(character(",")); }

template <Rule V>
Parser<Value> objectRule(V value) {
  auto member =
      zip(token(keepLeft(token(stringRule(CollectKey{})), character(":"))), std::move(value));
  auto members = zeroOrMoreSeparated(member, comma(), CollectMembers{});
  auto object = map(keepRight(token(character("{")), keepLeft(members, character("}"))),
                    [](Value object) { return std::optional<Value>(std::move(object)); });
  return Parser<Value>(nested(object, kMaxJsonDepth));
}

template <Rule E>
Parser<Value> arrayRule(E elements) {
  auto array = map(keepRight(token(character("[")), keepLeft(std::move(elements), character("]"))),
                   [](Value array) { return std::optional<Value>(std::move(array)); });
  return Parser<Value>(nested(array, kMaxJsonDepth));
}

const Parser<std::string_view>& commaParser() {
  static const Parser<std::string_view> instance(comma());
  return instance;
}

// ---- Large arrays, read in pieces at once (parse/array_pieces.h) ---------------------------

// The elements of `text`, separated by commas, when they take up all of it.
std::optional<std::vector<Value>> elementsFilling(std::string_view text, std::ptrdiff_t depth) {
  std::vector<Value> values;
  auto element = elementParser().parse(Input(text, depth));
  while (element) {
    values.push_back(std::move(element->output));
    if (element->rest.text.empty()) return values;
    const auto separator = commaParser().parse(element->rest);
    if (!separator) break;
    element = elementParser().parse(separator->rest);
  }
  return std::nullopt;
}

// `zeroOrMoreSeparated(element, comma, collect)`, except that a large array is parsed in pieces
// at once.
template <class C>
struct ElementsInPieces {
  using Output = Value;
  C collect;

  Result<Output> parse(const Input& i) const {
    auto state = collect.start();
    auto first = elementParser().parse(i);
    if (!first) return Match<Output>{collect.finish(std::move(state)), i};
    collect.add(state, std::move(first->output));
    Input rest = first->rest;
    bool large = false;
    for (;;) {
      // Elements read in order that take up this much text make the array large: the rest is
      // read in pieces. Deciding by what was read keeps the cost of small arrays as it was.
      if (!large && i.text.size() - rest.text.size() >= telvar::detail::kInPiecesFrom) {
        large = true;
        const std::ptrdiff_t depth = rest.depth;
        const std::size_t before = i.text.size() - rest.text.size();
        rest = rest.advanced(telvar::detail::readInPieces(
            rest.text,
            [this, depth](std::string_view piece) {
              std::optional<std::vector<Value>> elements = elementsFilling(piece, depth);
              if (elements) collect.prepareOnWorker(*elements);
              return elements;
            },
            [&](std::vector<Value>& piece, std::string_view text, std::size_t end,
                std::size_t arrayEnd) {
              // The piece read whole once, so it reads the same again.
              const auto readAgain = [&] { return elementsFilling(text, depth).value(); };
              collect.addPiece(state, piece, before + end,
                               arrayEnd ? before + arrayEnd : i.text.size(), readAgain);
            }));
      }
      const auto separator = commaParser().parse(rest);
      if (!separator) break;
      auto next = elementParser().parse(separator->rest);
      if (!next) break;
      collect.add(state, std::move(next->output));
      rest = next->rest;
    }
    return Match<Output>{collect.finish(std::move(state)), rest};
  }
};

// A value with the whitespace after it (its alternatives read none after them): each
// alternative is decided by its first character. Inside a container the whitespace before a
// value is read by the token before it ("[", ",", ":"), so it is not looked for again. The
// scalars are composed in and the containers are reached through their handles, so that a
// scalar costs no call of its own. The recursion runs through the container handles alone, whose
// frames stay small (the scalars' rare, long paths are out of line), so nesting 512 deep stays far
// from the stack limit.
template <Rule O, Rule A>
auto valueRule(O object, A array) {
  return token(oneOfByFirstByte(
      startingWith("n", nullRule()), startingWith("tf", boolRule()),
      startingWith("-0123456789", numberRule()), startingWith("\"", stringValueRule()),
      startingWith("{", std::move(object)), startingWith("[", std::move(array))));
}

// The shared parsers of one way of reading arrays, each built once: `Arrays::elements()` reads
// an array's elements.
template <class Arrays>
struct Grammar {
  static const Parser<Value>& object() {
    static const Parser<Value> instance = objectRule(value());
    return instance;
  }
  static const Parser<Value>& array() {
    static const Parser<Value> instance = arrayRule(Arrays::elements());
    return instance;
  }
  static auto value() {
    return valueRule(deferred([]() -> const Parser<Value>& { return object(); }),
                     deferred([]() -> const Parser<Value>& { return array(); }));
  }
  /// A value with the whitespace around it: a whole document, or an element after a cut.
  static const Parser<Value>& valueParser() {
    static const Parser<Value> instance(keepRight(whitespace(), value()));
    return instance;
  }
};

// Values inside an array are read in order on the calling thread, whatever their size: only
// arrays inside no other array are shared out to worker threads, so workers never start more.
struct InOrder {
  static auto elements() {
    return zeroOrMoreSeparated(Grammar<InOrder>::value(), comma(), CollectElements{});
  }
};

// A large array inside no other array is read by worker threads at once.
struct OnWorkers {
  static auto elements() { return ElementsInPieces<CollectElements>{}; }
};

struct MergedOnWorkers {
  static auto elements() { return ElementsInPieces<MergeElements>{}; }
};

const Parser<Value>& elementParser() { return Grammar<InOrder>::valueParser(); }

}  // namespace

const Parser<Value>& jsonValueParser() { return Grammar<OnWorkers>::valueParser(); }

const Parser<Value>& jsonMergingValueParser() { return Grammar<MergedOnWorkers>::valueParser(); }

namespace detail {

// A rule that matches nothing: in place of the rules, what the one pass leaves to them fails.
struct NoMatch {
  using Output = Value;
  Result<Output> parse(const Input&) const { return std::nullopt; }
};

// What `parser` makes of `text`, with the length of text it leaves.
template <Rule P, class F>
Reading reading(const P& parser, std::string_view text, const F& value) {
  auto r = parser.parse(Input(text));
  if (!r) return std::nullopt;
  return std::pair<Value, std::size_t>(value(r->output, text.size() - r->rest.text.size()),
                                       r->rest.text.size());
}

StringReadings readStringBothWays(std::string_view text) {
  const auto rule = stringValueRule();
  const auto same = [](const Value& v, std::size_t) { return v; };
  const bool inOnePass =
      reading(quickString(CollectStringValue{}, NoMatch{}), text, same).has_value();
  return {reading(rule, text, same), reading(rule.whole, text, same), inOnePass};
}

NumberReadings readNumberBothWays(std::string_view text) {
  return {reading(numberRule(), text, [](const Value& v, std::size_t) { return v; }),
          reading(numberTextRule(), text, [&](const auto&, std::size_t length) {
            return numberValue(text.substr(0, length));
          })};
}

}  // namespace detail

}  // namespace telvar
