#include "telvar/parse/parser.h"

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace telvar::parse {
namespace {

using Text = std::string_view;

std::string show(Text t) { return std::string(t); }
std::string show(int i) { return std::to_string(i); }
template <class T>
std::string show(const std::optional<T>& o) {
  return o ? show(*o) : "none";
}
template <class A, class B>
std::string show(const std::pair<A, B>& p) {
  return "(" + show(p.first) + "," + show(p.second) + ")";
}
template <class T>
std::string show(const std::vector<T>& v) {
  std::string s = "[";
  for (const auto& e : v) s += (s.size() > 1 ? "," : "") + show(e);
  return s + "]";
}

// "output|rest", or "no match": one comparable line per case.
template <Rule P>
std::string run(const P& p, Text input) {
  auto r = p.parse(Input(input));
  return r ? show(r->output) + "|" + std::string(r->rest.text) : "no match";
}

struct Boom : std::runtime_error {
  Boom() : std::runtime_error("boom") {}
};

Parser<Text> thrower() {
  return Parser<Text>([](Input) -> Result<Text> { throw Boom(); });
}

// Counts its runs, then matches one "x".
Parser<Text> counting(int& runs) {
  return Parser<Text>([&runs](Input i) {
    ++runs;
    return literal("x").parse(i);
  });
}

auto some(int n) {
  return [n](auto&&) { return std::optional<int>(n); };
}

TEST(Combinators, SequencingKeepsTheChosenOutputsAndFailsIfEitherSideFails) {
  EXPECT_EQ(run(zip(literal("a"), literal("b")), "abc"), "(a,b)|c");
  EXPECT_EQ(run(zip(literal("a"), literal("b")), "ac"), "no match");
  EXPECT_EQ(run(zip(literal("a"), literal("b")), "b"), "no match");
  EXPECT_EQ(run(keepLeft(literal("a"), literal("b")), "abc"), "a|c");
  EXPECT_EQ(run(keepRight(literal("a"), literal("b")), "abc"), "b|c");
  EXPECT_EQ(run(keepLeft(literal("a"), literal("b")), "ax"), "no match");
  EXPECT_EQ(run(keepRight(literal("a"), literal("b")), "xb"), "no match");
}

TEST(Combinators, MapAndFlatMapTransformAndATransformYieldingNothingIsNoMatch) {
  auto length = [](Text t) { return std::optional<int>(static_cast<int>(t.size())); };
  auto declines = map(literal("abc"), [](Text) { return std::optional<int>(); });
  EXPECT_EQ(run(map(literal("abc"), length), "abcd"), "3|d");
  EXPECT_EQ(run(declines, "abcd"), "no match");
  // After the declined match the caller still holds its input.
  EXPECT_EQ(run(orElse(declines, map(literal("ab"), some(2))), "abcd"), "2|cd");

  // A digit n, then exactly n letters "x".
  auto counted = flatMap(characterIn("0123456789"),
                         [](Text digit) { return literal(std::string(digit[0] - '0', 'x')); });
  EXPECT_EQ(run(counted, "3xxxx"), "xxx|x");
  EXPECT_EQ(run(counted, "3xx"), "no match");
  EXPECT_EQ(run(counted, "0x"), "|x");
}

TEST(Combinators, OrderedChoiceTakesTheFirstMatchNotTheLongest) {
  EXPECT_EQ(run(oneOf(literal("a"), literal("abc")), "abc"), "a|bc");
  EXPECT_EQ(run(oneOf(std::vector<Parser<Text>>{literal("a"), literal("abc")}), "abc"), "a|bc");
  EXPECT_EQ(run(orElse(literal("a"), literal("abc")), "abc"), "a|bc");
  // The first alternative consumed "ab" before failing; the second still starts at "abd".
  EXPECT_EQ(run(oneOf(keepLeft(literal("ab"), literal("c")), literal("abd")), "abd!"), "abd|!");
  EXPECT_EQ(run(oneOf(std::vector<Parser<Text>>{}), "abc"), "no match");
  int runs = 0;
  EXPECT_EQ(run(oneOf(std::vector<Parser<Text>>{literal("x"), counting(runs)}), "x"), "x|");
  EXPECT_EQ(run(oneOf(literal("x"), counting(runs)), "x"), "x|");
  EXPECT_EQ(runs, 0);
}

TEST(Combinators, RepetitionsAlwaysMatchAndLeaveWhatTheyCannotUse) {
  EXPECT_EQ(run(optional(literal("a")), "bc"), "none|bc");
  EXPECT_EQ(run(optional(literal("a")), "ab"), "a|b");
  EXPECT_EQ(run(zeroOrMore(literal("ab")), "ababa"), "[ab,ab]|a");
  EXPECT_EQ(run(zeroOrMore(literal("x")), "abc"), "[]|abc");
  EXPECT_EQ(run(zeroOrMore(characterIn("ab"), CollectText{}), "abbac"), "abba|c");

  auto letters = zeroOrMoreSeparated(characterIn("abc"), character(","));
  EXPECT_EQ(run(letters, "a,b,c"), "[a,b,c]|");
  EXPECT_EQ(run(letters, "a,b,"), "[a,b]|,");  // a separator without an element is left
  EXPECT_EQ(run(letters, ",a"), "[]|,a");
  EXPECT_EQ(run(letters, "x"), "[]|x");
}

TEST(Combinators, LiteralNeedsAllItsCharacters) {
  EXPECT_EQ(run(literal("null"), "nul"), "no match");
  EXPECT_EQ(run(literal("null"), "nulL"), "no match");
  EXPECT_EQ(run(literal("null"), "nullx"), "null|x");
  EXPECT_EQ(run(literal("null"), "null"), "null|");
  EXPECT_EQ(run(literal(""), "abc"), "|abc");
}

// The unit of input is the code point; characters compare by canonical equivalence.
TEST(Characters, EachCodePointIsACharacterOfItsOwn) {
  EXPECT_EQ(run(character("\r"), "\r\n"), "\r|\n");
  EXPECT_EQ(run(literal("a\r"), "a\r\n"), "a\r|\n");
  EXPECT_EQ(run(zeroOrMore(characterIn("\r\n"), CollectCount{}), "\r\n\r\nx"), "4|x");
  // A combining mark, a joiner or a variation selector is a character after the one before it.
  EXPECT_EQ(run(character("\""), "\"\u0301"), "\"|\u0301");
  EXPECT_EQ(run(characterIn("\"\\"), "\\\u200D"), "\\|\u200D");
  EXPECT_EQ(run(literal("null"), "null\u0301"), "null|\u0301");
  EXPECT_EQ(run(characterIn("0123456789"), "7\uFE0F\u20E3"), "7|\uFE0F\u20E3");
  EXPECT_EQ(run(characterWhere([](Text c) { return c != "\""; }), "e\u0301x"), "e|\u0301x");
  // A character of several bytes is read whole.
  EXPECT_EQ(run(characterWhere([](Text) { return true; }), "\U0001F600!"), "\U0001F600|!");
  EXPECT_EQ(run(characterWhere([](Text c) { return c != "\""; }), ""), "no match");
}

TEST(Characters, CharactersCompareByCanonicalEquivalence) {
  // A precomposed letter is one character and a letter with its mark two: they differ.
  EXPECT_EQ(run(character("\u00E9"), "e\u0301x"), "no match");
  EXPECT_EQ(run(literal("caf\u00E9"), "caf\u00E9!"), "caf\u00E9|!");
  // The Kelvin sign is canonically the letter K, for all-ASCII sets and literals too; the Ohm
  // sign is the Greek omega.
  EXPECT_EQ(run(character("K"), "\u212A"), "\u212A|");
  EXPECT_EQ(run(characterIn("JK"), "\u212A"), "\u212A|");
  EXPECT_EQ(run(literal("OK"), "O\u212A"), "O\u212A|");
  EXPECT_EQ(run(character("\u03A9"), "\u2126x"), "\u2126|x");
}

TEST(Characters, InvalidUtf8IsNoCharacter) {
  EXPECT_EQ(run(characterWhere([](Text) { return true; }), "\xFF"), "no match");
  EXPECT_EQ(run(character("\xC3"), "\xC3"), "no match");
  EXPECT_EQ(run(characterIn("a\xE9"), "\xE9"), "no match");
}

// Every string of up to `length` pieces drawn from `pieces`.
std::vector<std::string> allTexts(const std::vector<std::string>& pieces, int length) {
  std::vector<std::string> texts{""};
  std::size_t from = 0;
  for (int n = 0; n < length; ++n) {
    const std::size_t to = texts.size();
    for (std::size_t k = from; k < to; ++k) {
      for (const auto& piece : pieces) texts.push_back(texts[k] + piece);
    }
    from = to;
  }
  return texts;
}

// ASCII runs, the characters that end them, and what may join or split a character there: a
// control, a combining mark, a prepended mark, a spacing mark, an ill-formed byte, the Kelvin sign.
const std::vector<std::string> kPieces = {"a",      "\"",     "\\",     "\r",     "\n",
                                          "\x01",   "\u0301", "\u0600", "\u0903", "\xFF",
                                          "\u00E9", "\u212A", "K"};

// Repetitions of a one-character rule skip ASCII runs in bulk; they must read exactly the
// characters that applying the rule one character at a time reads.
template <class P>
void expectBulkScanMatchesOneAtATime(const P& p, const char* what) {
  for (const std::string& text : allTexts(kPieces, 4)) {
    Input rest(text);
    std::size_t count = 0;
    while (auto r = p.parse(rest)) {
      rest = r->rest;
      ++count;
    }
    const std::string_view taken(text.data(), text.size() - rest.text.size());
    auto asText = zeroOrMore(p, CollectText{}).parse(Input(text));
    auto asCount = zeroOrMore(p, CollectCount{}).parse(Input(text));
    ASSERT_TRUE(asText && asCount);
    EXPECT_EQ(asText->output, taken) << what << " on " << text;
    EXPECT_EQ(asText->rest, rest) << what << " on " << text;
    EXPECT_EQ(asCount->output, count) << what << " on " << text;
  }
}

TEST(Characters, BulkScanReadsTheSameCharactersAsOneAtATime) {
  expectBulkScanMatchesOneAtATime(characterNotIn("\"\\"), "not quote or backslash");
  expectBulkScanMatchesOneAtATime(characterNotIn("\"\n\r\x01"), "not quote or a control");
  expectBulkScanMatchesOneAtATime(characterNotIn("\"K"), "not quote or K");
  expectBulkScanMatchesOneAtATime(characterIn(std::string_view(" \0\t\n\r", 5)), "whitespace");
  expectBulkScanMatchesOneAtATime(characterIn("a\r"), "a or CR");
  expectBulkScanMatchesOneAtATime(characterIn("aK"), "a or K");
  expectBulkScanMatchesOneAtATime(characterNotIn("\u212A"), "not the Kelvin sign");
  expectBulkScanMatchesOneAtATime(character("a"), "a");
}

TEST(Characters, CharacterNotInTakesEveryWellFormedCharacterOutsideItsSet) {
  auto plain = zeroOrMore(characterNotIn("\"\\"), CollectText{});
  EXPECT_EQ(run(plain, "ab\u0301\"\u0301c\"d"), "ab\u0301|\"\u0301c\"d");
  EXPECT_EQ(run(plain, "ab\\"), "ab|\\");
  EXPECT_EQ(run(plain, "a\r\nb\xC3"), "a\r\nb|\xC3");
  EXPECT_EQ(run(characterNotIn("K"), "\u212A"), "no match");
  EXPECT_EQ(run(characterNotIn("\r"), "\r\n"), "no match");
}

// The table's shortcut reads what the character rule reads, one at a time, on every input.
TEST(Combinators, ExactlyReadsThatManyCharactersAsOneText) {
  auto hex = characterIn("0123456789abcdef");
  auto four = exactly<4>(hex);
  auto oneByOne = map(zip(zip(zip(hex, hex), hex), hex), [](auto&& d) {
    return std::optional<Text>(Text(d.first.first.first.data(), 4));
  });
  for (Text input : {"00e9x", "00e9", "00e9\\u", "00e", "00g9", "", "00e9\u00E9", "00e9\u0301",
                     "004\u0301x", "\u00E9123", "12\r\n34", "1234\r\n", "0\u0301123", "abcdef"}) {
    EXPECT_EQ(run(four, input), run(oneByOne, input)) << input;
  }
  EXPECT_EQ(run(four, "00e9\u0301"), "00e9|\u0301");
  EXPECT_EQ(run(exactly<2>(characterIn("\r\n")), "\r\nx"), "\r\n|x");
  // A character of several bytes is read whole (the Kelvin sign is canonically "K").
  EXPECT_EQ(run(exactly<2>(characterIn("Kx")), "\u212Ax!"), "\u212Ax|!");
}

TEST(Combinators, ViewOrTextCopiesOnlyWhenThePiecesAreNotOneRun) {
  auto pieces =
      zeroOrMore(orElse(characterIn("ab"),
                        map(literal("\\n"), [](Text) { return std::optional<Text>("\n"); })),
                 CollectViewOrText{});
  const std::string plain = "abba!";
  auto r = pieces.parse(Input(plain));
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->output.isOwned());
  EXPECT_EQ(r->output.text().data(), plain.data());
  EXPECT_EQ(r->output.text(), "abba");
  r = pieces.parse(Input("a\\nb!"));
  ASSERT_TRUE(r);
  EXPECT_TRUE(r->output.isOwned());
  EXPECT_EQ(r->output.text(), "a\nb");
}

// Dispatching on the first byte gives what trying every alternative in order gives, on every
// first byte and whatever follows it (a combining mark, CR LF, nothing).
TEST(Combinators, OneOfByFirstByteMatchesOneOf) {
  auto number = orElse(literal("-1"), characterIn("0123456789"));
  auto ordered = oneOf(literal("null"), literal("nu"), number, character("K"), literal("\r\n"),
                       characterNotIn("n\"-0123456789"));
  auto dispatched =
      oneOfByFirstByte(startingWith("n", literal("null")), startingWith("n", literal("nu")),
                       startingWith("-0123456789", number), startingWith("K", character("K")),
                       startingWith("\r", literal("\r\n")),
                       startingWithNoneOf("n\"-0123456789", characterNotIn("n\"-0123456789")));
  std::vector<std::string> texts;
  for (int b = 0; b < 128; ++b) {
    for (std::string_view follow : {"", "ull", "1", "\u0301", "\n", "x"}) {
      texts.push_back(std::string(1, static_cast<char>(b)) + std::string(follow));
    }
  }
  for (std::string_view other : {"\u212A", "\u00E9", "\xFF", ""}) texts.emplace_back(other);
  for (const auto& text : texts) EXPECT_EQ(run(dispatched, text), run(ordered, text)) << text;
  EXPECT_EQ(run(dispatched, "nul"), "nu|l");
  EXPECT_EQ(run(dispatched, "\u212A!"), "\u212A|!");
}

TEST(Combinators, DeferredLetsARuleContainItself) {
  // Balanced parentheses, counting the pairs.
  static const Parser<int> parens =
      map(zeroOrMore(keepRight(
              character("("),
              keepLeft(deferred([]() -> const Parser<int>& { return parens; }), character(")")))),
          [](std::vector<int> inner) {
            int n = 0;
            for (int i : inner) n += i + 1;
            return std::optional<int>(n);
          });
  EXPECT_EQ(run(parens, "(()())()x"), "4|x");
  EXPECT_EQ(run(parens, "(()"), "0|(()");
}

// An error raised inside a parser passes through every combinator unchanged, and nothing after it
// runs: no later alternative, no further repetition.
TEST(Combinators, AnErrorPassesThroughEveryCombinatorAndStopsAllFurtherWork) {
  int runs = 0;
  auto x = literal("x");
  auto boom = thrower();
  auto same = [](Text t) { return std::optional<Text>(t); };
  EXPECT_THROW(run(zip(boom, counting(runs)), "x"), Boom);
  EXPECT_THROW(run(zip(x, boom), "x"), Boom);
  EXPECT_THROW(run(keepLeft(x, boom), "x"), Boom);
  EXPECT_THROW(run(keepRight(boom, counting(runs)), "x"), Boom);
  EXPECT_THROW(run(map(boom, same), "x"), Boom);
  EXPECT_THROW(run(flatMap(x, [&](Text) { return boom; }), "xx"), Boom);
  EXPECT_THROW(run(orElse(boom, counting(runs)), "x"), Boom);
  EXPECT_THROW(run(oneOf(boom, counting(runs)), "x"), Boom);
  EXPECT_THROW(run(oneOf(std::vector<Parser<Text>>{boom, counting(runs)}), "x"), Boom);
  EXPECT_THROW(run(optional(boom), "x"), Boom);
  // After some matches: the collected outputs go with the error.
  EXPECT_THROW(run(zeroOrMore(orElse(x, boom)), "xxy"), Boom);
  EXPECT_THROW(run(zeroOrMoreSeparated(orElse(x, boom), character(",")), "x,x,y"), Boom);
  EXPECT_THROW(run(zeroOrMoreSeparated(x, boom), "xx"), Boom);
  EXPECT_THROW(run(deferred([&]() -> const Parser<Text>& { return boom; }), "x"), Boom);
  EXPECT_THROW(run(nested(boom, 5), "x"), Boom);
  EXPECT_EQ(runs, 0);
}

// Programming errors stop the program with a message rather than hang.
TEST(CombinatorsDeathTest, ZeroOrMoreOfAParserThatConsumesNothingStops) {
  EXPECT_DEATH(run(zeroOrMore(optional(literal("a"))), "aab"),
               "zeroOrMore: the repeated parser matched without consuming input");
  EXPECT_DEATH(run(zeroOrMore(literal("")), ""), "without consuming input");
}

TEST(CombinatorsDeathTest, CharacterInOfAnEmptyTextStops) {
  EXPECT_DEATH((void)characterIn(""), "characterIn: the set of characters is empty");
  EXPECT_DEATH((void)characterNotIn(""), "characterNotIn: the set of characters is empty");
}

// Every length around the scans' blocks of sixteen and eight bytes, every place of a byte
// looked for, from every start.
template <class Scan, class Naive>
void expectScanFindsWhatOneByteAtATimeFinds(const Scan& scan, const Naive& naive,
                                            std::initializer_list<char> puts) {
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t at = 0; at <= size; ++at) {
      for (const char put : puts) {
        std::string text(size, 'x');
        if (at < size) text[at] = put;
        if (at + 3 < size) text[at + 3] = '"';
        for (std::size_t from = 0; from <= size; from += 3) {
          EXPECT_EQ(scan(text, from), naive(text, from))
              << size << " " << at << " " << from << " " << int(put);
        }
      }
    }
  }
}

TEST(ByteScans, FindWhatOneByteAtATimeFinds) {
  // A byte above 0x7F counts only when asked for.
  for (const bool nonAscii : {false, true}) {
    for (const char other : {'"', '\\'}) {
      expectScanFindsWhatOneByteAtATimeFinds(
          [&](std::string_view t, std::size_t from) {
            return detail::firstOf(t, from, static_cast<unsigned char>(other), '\\', nonAscii);
          },
          [&](std::string_view t, std::size_t pos) {
            for (; pos < t.size(); ++pos) {
              const auto c = static_cast<unsigned char>(t[pos]);
              if (c == static_cast<unsigned char>(other) || c == '\\' || (nonAscii && c >= 0x80)) {
                break;
              }
            }
            return pos;
          },
          {'"', '\\', '\xC3'});
    }
  }
  // Where a string's plain text ends: a quote, a backslash, a control, anything above 0x7F.
  expectScanFindsWhatOneByteAtATimeFinds(
      [](std::string_view t, std::size_t from) { return detail::firstStringStop(t, from); },
      [](std::string_view t, std::size_t pos) {
        for (; pos < t.size(); ++pos) {
          const auto c = static_cast<unsigned char>(t[pos]);
          if (c == '"' || c == '\\' || c < 0x20 || c >= 0x80) break;
        }
        return pos;
      },
      {'"', '\\', '\xC3', '\x7F', '\x1F', '\0', ' ', '!', '\xFF', '\x80', '\x1E'});
}

}  // namespace
}  // namespace telvar::parse
