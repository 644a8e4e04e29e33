#include "telvar/parse/json_grammar.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unicode/uchar.h>

#include "support/json_cases.h"
#include "support/small_stack.h"
#include "support/stack_budget.h"
#include "support/value_print.h"

namespace telvar {
namespace {

// "value|rest", or "no match".
std::string parse(std::string_view text) {
  auto r = jsonValueParser().parse(text);
  return r ? describe(r->output) + "|" + std::string(r->rest.text) : "no match";
}

std::string nested(int depth, std::string_view open, std::string_view close,
                   std::string_view inner = "") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += inner;
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

bool matches(std::string_view text) { return jsonValueParser().parse(text).has_value(); }

TEST(JsonGrammar, OneValueIsReadAndWhatFollowsIsHandedBackUnread) {
  EXPECT_EQ(parse(""), "no match");
  EXPECT_EQ(parse(" \t\r\n"), "no match");
  EXPECT_EQ(parse(" 1 "), "1|");
  EXPECT_EQ(parse("1 2"), "1|2");
  EXPECT_EQ(parse("{}}\xFF"), "{}|}\xFF");
  EXPECT_EQ(parse("nullx"), "null|x");
  EXPECT_EQ(parse("[nullx]"), "no match");
  EXPECT_EQ(parse("true false"), "true|false");
  EXPECT_EQ(parse("True"), "no match");
}

TEST(JsonGrammar, ContainersAndTheirCommas) {
  EXPECT_EQ(parse("{ }"), "{}|");
  EXPECT_EQ(parse("[ ]"), "[]|");
  EXPECT_EQ(parse("[ 1 , \"a\" ]"), "[1, \"a\"]|");
  for (std::string_view bad :
       {"[1,]", "[,]", "[ 1 , \"a\" , ]", "[1,,]", "[,1]", "[,,]", "{\"a\":1,}", "{,}", "[1 2]",
        "{\"a\" 1}", "{a:1}", "{1:1}", "[1", "{\"a\":1", "{\"a\"}"}) {
    EXPECT_EQ(parse(bad), "no match") << bad;
  }
}

TEST(JsonGrammar, ObjectsKeepTheFirstOfDuplicateKeysInInputOrder) {
  EXPECT_EQ(parse(R"({"a":1,"a":2})"), R"({"a": 1}|)");
  EXPECT_EQ(parse(R"({"b":1,"a":2,"b":[3]})"), R"({"b": 1, "a": 2}|)");
  // Keys that differ only in normalisation are one key; the first spelling is kept.
  EXPECT_EQ(parse("{\"\u00E9\":1,\"e\u0301\":2}"), "{\"\u00E9\": 1}|");
  // A later duplicate must still be valid.
  EXPECT_EQ(parse(R"({"a":1,"a":[})"), "no match");
}

TEST(JsonGrammar, LongKeysRepeatedAcrossRecordsKeepTheirOwnBytes) {
  // Records repeat their keys, and long keys share their text: keys that look alike at the end
  // (same length, same last bytes), keys past the shared length, and keys around the in-place
  // limit must each read as written (an escaped one too), also after an earlier tree with the
  // same keys is gone.
  const std::string veryLong(70, 'q');
  const std::vector<std::string> keys = {"x_created",  "y_created", "created",         "created_",
                                         "created_at", veryLong,    "\\u00e9_created", "k"};
  auto document = [&](int records) {
    std::string text = "[";
    std::vector<std::string> expected;
    for (int r = 0; r < records; ++r) {
      text += r ? ",{" : "{";
      std::string line = "{";
      for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string& key = keys[(k + static_cast<std::size_t>(r)) % keys.size()];
        text += (k ? ",\"" : "\"") + key + "\":" + std::to_string(r);
        const std::string shown = key == keys[6] ? "\u00e9_created" : key;
        line += (k ? ", \"" : "\"") + shown + "\": " + std::to_string(r);
      }
      text += "}";
      expected.push_back(line + "}");
    }
    return std::make_pair(text + "]", expected);
  };
  for (int round = 0; round < 2; ++round) {
    const auto [text, expected] = document(20 + round);
    const auto r = jsonValueParser().parse(text);
    ASSERT_TRUE(r);
    const auto& records = r->output.arrayValue().values;
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) EXPECT_EQ(describe(records[i]), expected[i]);
  }
}

TEST(JsonGrammar, NumbersStopWhereTheGrammarStops) {
  EXPECT_EQ(parse("01"), "0|1");
  EXPECT_EQ(parse("[01]"), "no match");
  EXPECT_EQ(parse("1."), "1|.");
  EXPECT_EQ(parse("1.e5"), "1|.e5");
  EXPECT_EQ(parse("2e+"), "2|e+");
  for (std::string_view bad : {".5", "+1", "-", "- 1", "[1\u0301]", "-\u0301"}) {
    EXPECT_EQ(parse(bad), "no match") << bad;
  }
  // A mark after a number is a character of its own, after the number.
  EXPECT_EQ(parse("12\u0301"), "12|\u0301");
  EXPECT_EQ(parse("1.25\u0301 "), "double(1.25)|\u0301 ");
  EXPECT_EQ(parse("2e15\u0301"), "double(2e+15)|\u0301");
  EXPECT_EQ(parse("7\u00E9"), "7|\u00E9");
}

TEST(JsonGrammar, IntegersWithinSixtyFourBitsStayIntegersAndTheRestAreDoubles) {
  EXPECT_EQ(parse("10"), "10|");
  EXPECT_EQ(parse("-0"), "0|");
  EXPECT_EQ(parse("1e5"), "double(1e+05)|");
  EXPECT_EQ(parse("1E+2"), "double(100)|");
  EXPECT_EQ(parse("2.5e-1"), "double(0.25)|");
  EXPECT_EQ(parse("1.0"), "double(1)|");
  EXPECT_EQ(parse("-0.0"), "double(-0)|");
  EXPECT_EQ(parse("0.1"), "double(0.1)|");
  EXPECT_EQ(parse("9223372036854775807"), "9223372036854775807|");
  EXPECT_EQ(parse("-9223372036854775808"), "-9223372036854775808|");
  EXPECT_EQ(parse("9223372036854775808"), "double(9223372036854775808)|");
  EXPECT_EQ(parse("-9223372036854775809"), "double(-9223372036854775808)|");
  EXPECT_EQ(parse("4.9e-324"), "double(5e-324)|");
}

// Short numbers are converted by exact arithmetic, the rest by from_chars: at the edges of the
// short way (2^53, 10^22, 18 and 19 digits, many fraction digits) both give the same double.
TEST(JsonGrammar, DoublesAreCorrectlyRoundedOnEitherSideOfTheShortWay) {
  for (std::string_view text :
       {"9007199254740992.5", "9007199254740993.0", "900719925474099.3", "4503599627370497.5",
        "1e22", "1e23", "1.5e-22", "3e-23", "123456789012345678.0", "1234567890123456789e-3",
        "0.30000000000000004", "0.1000000000000000055511151231257827", "2.2250738585072014e-308",
        "-17.25e+1", "7e0", "0.000001e28", "-123.456e-7"}) {
    const auto r = jsonValueParser().parse(text);
    ASSERT_TRUE(r && r->rest.text.empty() && r->output.numberValue().isDouble()) << text;
    double expected = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r->output.numberValue().doubleValue()),
              std::bit_cast<std::uint64_t>(expected))
        << text;
  }
  EXPECT_EQ(parse("123456789012345678"), "123456789012345678|");
  EXPECT_EQ(parse("-999999999999999999"), "-999999999999999999|");
}

// Numbers are read in one scan and converted without reading their text again where that is
// exact; random number texts must read the same as by the grammar's rules, converted from text.
TEST(JsonGrammar, ANumberReadsTheSameInOneScanAsByTheRules) {
  const std::vector<std::string> pieces = {"-",
                                           "0",
                                           "1",
                                           "5",
                                           "9",
                                           "00",
                                           "12",
                                           "007",
                                           ".",
                                           "e",
                                           "E",
                                           "+",
                                           "-",
                                           "22",
                                           "23",
                                           "308",
                                           "309",
                                           "324",
                                           "999",
                                           "9007199254740992",
                                           "9007199254740993",
                                           "99999999999999999",
                                           "1000000000000000000",
                                           "100000",
                                           "x",
                                           " ",
                                           "\u0301",
                                           "\xFF"};
  std::mt19937 random(20261214);
  int matched = 0;
  for (int round = 0; round < 40000; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 7);
    for (int k = 0; k < count; ++k) text += pieces[random() % pieces.size()];
    const auto readings = detail::readNumberBothWays(text);
    ASSERT_EQ(readings.parsed.has_value(), readings.byRules.has_value()) << text;
    if (!readings.parsed) continue;
    EXPECT_EQ(describe(readings.parsed->first), describe(readings.byRules->first)) << text;
    EXPECT_EQ(readings.parsed->second, readings.byRules->second) << text;
    ++matched;
  }
  EXPECT_GT(matched, 10000);
  // Around the edges of exact conversion: 2^53, 10^22 and 18 digits.
  for (std::string_view text :
       {"9007199254740993e1", "9007199254740992e22", "4503599627370497.5", "1e22", "1e23",
        "123456789012345678", "1234567890123456789", "-9223372036854775808", "0.1e-22", "1e-23",
        "17976931348623157e292", "1.7976931348623159e308", "2.4703282292062328e-324"}) {
    const auto readings = detail::readNumberBothWays(text);
    ASSERT_TRUE(readings.parsed && readings.byRules) << text;
    EXPECT_EQ(describe(readings.parsed->first), describe(readings.byRules->first)) << text;
  }
}

TEST(JsonGrammar, OutOfRangeDoublesBecomeSignedInfinityOrZero) {
  EXPECT_EQ(parse("1e999"), "double(inf)|");
  EXPECT_EQ(parse("-1e999"), "double(-inf)|");
  EXPECT_EQ(parse("10e308"), "double(inf)|");
  EXPECT_EQ(parse("0.00001e309"), "double(1e+304)|");
  EXPECT_EQ(parse("123456789e99999999999999999999"), "double(inf)|");
  EXPECT_EQ(parse("1e-999"), "double(0)|");
  EXPECT_EQ(parse("-1000e-330"), "double(-0)|");
  EXPECT_EQ(parse("0e99999"), "double(0)|");
  EXPECT_EQ(parse("-0.000e-99999"), "double(-0)|");
  EXPECT_EQ(parse("1E999"), "double(inf)|");
  EXPECT_EQ(parse("-1E-999"), "double(-0)|");
  // A fraction as long as the largest exponent kept must not cancel a larger one out.
  const std::string zeros(99999, '0');
  EXPECT_EQ(parse("0." + zeros + "1e100400"), "double(inf)|");
  EXPECT_EQ(parse("0." + zeros + "1e100005"), "double(1e+05)|");
}

TEST(JsonGrammar, StringEscapes) {
  EXPECT_EQ(parse(R"("\"\\\/\n\r\t")"), "\"\"\\/\n\r\t\"|");
  EXPECT_EQ(parse(R"(["\b\f", "a\bb\fc"])"), "[\"\b\f\", \"a\bb\fc\"]|");
  EXPECT_EQ(parse(R"("\u0041\u00e9\u00E9")"), "\"A\u00E9\u00E9\"|");
  EXPECT_EQ(parse(R"("\u0000")"), std::string("\"\0\"|", 4));
  // Runs of plain characters, non-ASCII ones and escapes, in any order.
  EXPECT_EQ(parse("[\"caf\u00E9\\n\u65E5\\u0041x\", \"\\t\"]"),
            "[\"caf\u00E9\n\u65E5Ax\", \"\t\"]|");
  // Surrogates are not combined: each escape reads as one underscore.
  EXPECT_EQ(parse(R"("\uD83D\uDE00")"), "\"__\"|");
  EXPECT_EQ(parse(R"("\ud800x\uDFFF\uE000")"), "\"_x_\uE000\"|");
  for (std::string_view bad : {R"("\a")", R"("\v")", R"("\x")", R"("\u00")", R"("\u00G0")",
                               R"("\U0041")", R"("abc)", "\"\\"}) {
    EXPECT_EQ(parse(bad), "no match") << bad;
  }
}

TEST(JsonGrammar, AStringReadsOnFromItsFirstRunOfPlainCharacters) {
  // Longer than the eight bytes that plain text is scanned by at a time, and not all ASCII.
  const std::string run = "abcdefgh ijklmnop \u00E9t\u00E9 qrstuvwx";
  const std::string q = "\"";
  EXPECT_EQ(parse(q + run + q + " x"), q + run + q + "|x");
  EXPECT_EQ(parse(q + run + R"(\n")"), q + run + "\n" + q + "|");
  EXPECT_EQ(parse(q + run + R"(\t)" + run + R"(\u0041\"" x)"), q + run + "\t" + run + "A\"\"|x");
  EXPECT_EQ(parse(q + R"(\\)" + run + q), q + "\\" + run + q + "|");
  EXPECT_EQ(parse("{" + q + run + R"(\/":")" + run + q + "}"),
            "{" + q + run + "/" + q + ": " + q + run + q + "}|");
  EXPECT_EQ(parse(R"(["", ")" + run + R"(\ud800"])"), R"(["", ")" + run + R"(_"]|)");
  // Malformed after a long run: a bad or cut escape, no closing mark, ill-formed UTF-8.
  for (const std::string& bad :
       {q + run + R"(\x")", q + run + R"(\u00")", q + run + R"(\u00e)", q + run, q + run + "\\",
        q + run + R"(\n)" + run, q + run + "\xC3\"", q + run + "\\n\xFF\"",
        "[" + q + run + R"(\n")", "{" + q + run + R"(\q":1})"}) {
    EXPECT_EQ(parse(bad), "no match") << bad;
  }
}

// A string read in pieces is gathered in place up to a length, and on the heap past it: values
// and keys of every length around that edge read the same.
TEST(JsonGrammar, AStringOfEscapesReadsTheSameWhateverItsLength) {
  for (std::size_t length :
       {0, 1, 13, 14, 15, 16, 119, 120, 230, 240, 500, 1017, 1018, 1019, 1020, 1023, 1024, 5000}) {
    const std::string run(length, 'a');
    const std::string q = "\"";
    SCOPED_TRACE(length);
    EXPECT_EQ(parse(q + run + R"(\u00e9")"), q + run + "\u00E9" + q + "|");
    EXPECT_EQ(parse(q + R"(\n)" + run + R"(\t)" + run + q), q + "\n" + run + "\t" + run + q + "|");
    EXPECT_EQ(parse("{" + q + run + R"(\u4e2d":)" + q + R"(\/)" + run + q + "}"),
              "{" + q + run + "\u4E2D" + q + ": " + q + "/" + run + q + "}|");
  }
}

TEST(JsonGrammar, RawControlCharactersStandInStringsOnlyEscaped) {
  for (std::string_view bad : {"\"a\tb\"", "\"a\nb\"", "\"\r\n\"", "\"\x01\"", "\"\x1F\"",
                               "[\"\\n\x02\"]", "{\"k\x08\":1}"}) {
    EXPECT_EQ(parse(bad), "no match") << bad;
  }
  EXPECT_EQ(parse(std::string_view("\"\0\"", 3)), "no match");
  EXPECT_EQ(parse("\"\x7F\""), "\"\x7F\"|");
  EXPECT_EQ(parse(R"("\t\n\r\u0000\u001f")"), std::string("\"\t\n\r\0\x1F\"|", 8));
}

// The structure is read by code points: a mark, a joiner, a variation selector or an emoji
// modifier after a quotation mark, a backslash or an escape is a character of its own.
TEST(JsonGrammar, MarksAfterQuotesAndEscapesAreCharactersOfTheirOwn) {
  EXPECT_EQ(parse("{\"bio\":\"\uFF9F\u2200\uFF9F\"}"), "{\"bio\": \"\uFF9F\u2200\uFF9F\"}|");
  EXPECT_EQ(parse("\"a\"\u0301\""), "\"a\"|\u0301\"");
  EXPECT_EQ(parse("\"\u0301a\""), "\"\u0301a\"|");
  EXPECT_EQ(parse("\"\\n\u0301\""), "\"\n\u0301\"|");
  EXPECT_EQ(parse("\"\\u0041\u0301\""), "\"A\u0301\"|");
  EXPECT_EQ(parse("\"\\t\\u00e9\u0301\""), "\"\t\u00E9\u0301\"|");
  EXPECT_EQ(parse("[\"\\\"\u200D\", \"\\\\\uFE0F\", \"\\/\U0001F3FB\", \"\u0E31\\b\u0E33\"]"),
            "[\"\"\u200D\", \"\\\uFE0F\", \"/\U0001F3FB\", \"\u0E31\b\u0E33\"]|");
  EXPECT_EQ(parse("{\"k\u0301\":1}"), "{\"k\u0301\": 1}|");
  // A backslash followed by a mark begins no escape.
  EXPECT_EQ(parse("\"\\\u0301\""), "no match");
  EXPECT_EQ(parse("[\"\\t\\\u0301x\"]"), "no match");
  EXPECT_EQ(parse("\"\\u004\u0301\""), "no match");
  // Outside strings a mark is no token.
  EXPECT_EQ(parse("[\"a\"\u0301]"), "no match");
  EXPECT_EQ(parse("{\"a\"\u0301:1}"), "no match");
  EXPECT_EQ(parse("[1,\u0301 2]"), "no match");
}

// Strings are read in one pass; random strings made of the characters where it could go wrong
// must read the same in one pass as by the grammar's rules.
TEST(JsonGrammar, AStringReadsTheSameInOnePassAsByTheRules) {
  const std::vector<std::string> tokens = {"\"",
                                           "\\",
                                           "n",
                                           "t",
                                           "u",
                                           "/",
                                           "0",
                                           "a",
                                           "e9",
                                           "D83D",
                                           "DE00",
                                           "\\u",
                                           "\\n",
                                           "\\\"",
                                           "\\\\",
                                           "\\u00e9",
                                           "\\ud800",
                                           "\\u004",
                                           "\\b",
                                           "\\f",
                                           "\r",
                                           "\n",
                                           "\r\n",
                                           "\x1F",
                                           "\x7F",
                                           std::string(1, '\0'),
                                           "\uFF9F",
                                           "\uFE0F",
                                           "\u00E9",
                                           "\u0301",
                                           "\u0600",
                                           "\u03B1",
                                           "\u0436",
                                           "\u65E5",
                                           "\u3042",
                                           "\u200D",
                                           "\u0903",
                                           "\U0001F600",
                                           "\xFF",
                                           "\xC0\xAF",
                                           "\xE3\x81",
                                           "\xED\xA0\x80",
                                           std::string(1030, 'x')};
  std::mt19937 random(20261213);
  int agreedOnAMatch = 0;
  int inOnePass = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = "\"";
    const int count = static_cast<int>(random() % 8);
    for (int k = 0; k < count; ++k) text += tokens[random() % tokens.size()];
    if (random() % 4 != 0) text += "\"";
    if (random() % 2 != 0) text += tokens[random() % tokens.size()];
    const auto readings = detail::readStringBothWays(text);
    inOnePass += readings.inOnePass ? 1 : 0;
    ASSERT_EQ(readings.parsed.has_value(), readings.byRules.has_value()) << text;
    if (!readings.parsed) continue;
    EXPECT_EQ(describe(readings.parsed->first), describe(readings.byRules->first)) << text;
    EXPECT_EQ(readings.parsed->second, readings.byRules->second) << text;
    ++agreedOnAMatch;
  }
  EXPECT_GT(agreedOnAMatch, 3000);
  // The rules are left only what does not match.
  EXPECT_EQ(inOnePass, agreedOnAMatch);
}

TEST(JsonGrammar, AMarkPrependedToAQuoteOrABackslashLeavesThemWhatTheyAre) {
  // U+0600-U+0605, U+06DD, U+070F, U+0890, U+08E2 and U+110BD are prepended to whatever follows
  // them; in a string the quotation mark and the backslash still begin characters of their own.
  for (std::string_view mark : {"\u0600", "\u0605", "\u06DD", "\u070F", "\u0890", "\u0891",
                                "\u08E2", "\U000110BD", "\U000110CD"}) {
    const std::string m(mark);
    SCOPED_TRACE(m);
    EXPECT_EQ(parse("[\"" + m + "\\u0301\"]"), "[\"" + m + "\u0301\"]|");
    EXPECT_EQ(parse("{\"a\":\"" + m + "\\\\ud800\"}"), "{\"a\": \"" + m + "\\ud800\"}|");
    EXPECT_EQ(parse("\"" + m + "\" x"), "\"" + m + "\"|x");
    EXPECT_EQ(parse("[\"" + m + "\",\"" + m + "\\n\"]"), "[\"" + m + "\", \"" + m + "\n\"]|");
    EXPECT_EQ(parse("{\"" + m + "\":1}"), "{\"" + m + "\": 1}|");
  }
}

TEST(JsonGrammar, WhitespaceIsSpaceNulTabLineFeedAndCarriageReturnOnly) {
  EXPECT_EQ(parse(std::string_view("\0 \t\r\n\n\r[\0 1\r\n,\r2\0]\0", 19)), "[1, 2]|");
  EXPECT_EQ(parse("1\f"), "1|\f");
  for (std::string_view bad : {"\f1", "\v1", "\xEF\xBB\xBF{}", "\u00A01", " \u0301 1"}) {
    EXPECT_EQ(parse(bad), "no match") << bad;
  }
}

TEST(JsonGrammar, InvalidUtf8InsideTheValueIsNoMatch) {
  for (std::string_view bad :
       {"\"\xFF\"", "[\"a\xC3\"]", "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"",
        "{\"k\xFE\":1}", "[1,\x80]", "\"a\u0301\xFF\""}) {
    EXPECT_EQ(parse(bad), "no match") << bad;
  }
}

// On a small stack, so that a grammar whose frames grow fails here rather than in use.
TEST(JsonGrammar, NestingUpTo512LevelsIsAcceptedAndDeeperIsNoMatch) {
  ASSERT_TRUE(testing::runOnSmallStack(testing::stackBudget(1024 * 1024), [] {
    EXPECT_TRUE(matches(nested(512, "[", "]")));
    EXPECT_FALSE(matches(nested(513, "[", "]")));
    EXPECT_TRUE(matches(nested(511, "{\"a\":", "}", "{}")));
    EXPECT_FALSE(matches(nested(512, "{\"a\":", "}", "{}")));
    EXPECT_TRUE(matches(nested(256, "[{\"k\":", "}]", "0")));
    EXPECT_FALSE(matches(nested(256, "[{\"k\":", "}]", "[]")));
    // Depth is counted per path, not per document: siblings at the deepest level are fine.
    EXPECT_TRUE(matches(nested(511, "[", "]", "[],[],{}")));
    EXPECT_TRUE(matches(nested(510, "[", "]", "[[]],{\"a\":[]},[1]")));
    EXPECT_FALSE(matches(nested(511, "[", "]", "[],[[]]")));
    // Far deeper input is no match without exhausting the stack.
    EXPECT_FALSE(matches(nested(100000, "[", "]")));
    EXPECT_FALSE(matches(std::string(100000, '{')));
  }));
}

// ---- Held equal to an independent reader of JSON -------------------------------------------

// Whether the grammar reads `text` whole as one value.
bool readsWhole(std::string_view text) {
  const auto r = jsonValueParser().parse(text);
  return r && r->rest.text.empty();
}

TEST(JsonGrammarAgainstAnotherReader, TheStandardsCasesGetTheirVerdicts) {
  for (const auto& [text, valid] : testing::jsonCases()) {
    EXPECT_EQ(readsWhole(text), valid) << text;
    EXPECT_EQ(nlohmann::json::accept(text), valid) << text;
  }
}

// One code point of each canonical combining class, and the characters that join the one before
// them into a grapheme cluster (extending marks, joiners, spacing marks, variation selectors,
// emoji modifiers, halfwidth sound marks) or the one after it (prepended marks).
std::vector<std::string> joiningCharacters() {
  std::vector<bool> seenClass(256, false);
  std::vector<bool> seenBreak(U_GCB_COUNT, false);
  std::vector<std::string> found;
  for (UChar32 c = 0x80; c <= 0x10FFFF; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const auto combining = static_cast<std::size_t>(u_getCombiningClass(c));
    const auto breaking =
        static_cast<std::size_t>(u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK));
    if (seenClass[combining] && (breaking >= seenBreak.size() || seenBreak[breaking])) continue;
    seenClass[combining] = true;
    if (breaking < seenBreak.size()) seenBreak[breaking] = true;
    char bytes[4];
    found.emplace_back(bytes, encodeUtf8(static_cast<char32_t>(c), bytes));
  }
  for (char32_t c : {0x200DU, 0xFE0FU, 0x1F3FBU, 0xFF9EU, 0xFF9FU, 0x0E31U, 0x0E33U, 0x0600U}) {
    char bytes[4];
    found.emplace_back(bytes, encodeUtf8(c, bytes));
  }
  return found;
}

TEST(JsonGrammarAgainstAnotherReader, EveryJoiningCharacterAfterQuotesAndEscapesReadsTheSame) {
  const std::vector<std::string> characters = joiningCharacters();
  ASSERT_GT(characters.size(), 50u);
  int strings = 0;
  for (const std::string& c : characters) {
    for (const std::string& text :
         {"\"" + c + "\"", "\"a" + c + "\"", "\"\\n" + c + "\"", "\"\\\"" + c + "\"",
          "\"\\\\" + c + "\"", "\"\\u0041" + c + "\"", "\"\\b" + c + "\\f\"", "\"\\" + c + "\"",
          "\"a\"" + c, "[\"a\"" + c + "]", "{\"k" + c + "\":\"" + c + "\"}", "{\"k\"" + c + ":1}",
          "[1" + c + "]", "[true" + c + "]", "[1," + c + "2]", c + "1"}) {
      SCOPED_TRACE(text);
      const bool valid = nlohmann::json::accept(text);
      ASSERT_EQ(readsWhole(text), valid);
      if (!valid || text[0] != '"') continue;
      // The text read is the text the other reader reads.
      const auto r = jsonValueParser().parse(text);
      EXPECT_EQ(r->output.stringValue(), nlohmann::json::parse(text).get<std::string>());
      ++strings;
    }
  }
  EXPECT_GT(strings, 300);
}

// Random texts of JSON's tokens and of the characters around which readers go wrong.
TEST(JsonGrammarAgainstAnotherReader, RandomTextsGetTheSameVerdicts) {
  const std::vector<std::string> tokens = {"{",
                                           "}",
                                           "[",
                                           "]",
                                           ",",
                                           ":",
                                           "\"",
                                           "\"a\"",
                                           "\\",
                                           "\\n",
                                           "\\b",
                                           "\\f",
                                           "\\u00e9",
                                           "\\u",
                                           "\\x",
                                           "\\/",
                                           "0",
                                           "1",
                                           "-",
                                           ".",
                                           "e",
                                           "E+",
                                           "12",
                                           "true",
                                           "null",
                                           "fals",
                                           " ",
                                           "\t",
                                           "\n",
                                           "\r",
                                           "\f",
                                           "\x01",
                                           "\x7F",
                                           "\u0301",
                                           "\u200D",
                                           "\uFE0F",
                                           "\uFF9F",
                                           "\U0001F3FB",
                                           "\u00E9",
                                           "\u65E5",
                                           "\xFF",
                                           "\xC3",
                                           "\xED\xA0\x80",
                                           "\u00A0"};
  std::mt19937 random(20261213);
  int valid = 0;
  for (int round = 0; round < 40000; ++round) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 10);
    for (int k = 0; k < count; ++k) text += tokens[random() % tokens.size()];
    const bool accepted = nlohmann::json::accept(text);
    ASSERT_EQ(readsWhole(text), accepted) << text;
    valid += accepted ? 1 : 0;
  }
  EXPECT_GT(valid, 500);
}

}  // namespace
}  // namespace telvar
