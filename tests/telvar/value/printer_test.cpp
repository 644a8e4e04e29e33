#include "telvar/value/printer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "support/small_stack.h"
#include "support/stack_budget.h"
#include "support/value_print.h"
#include "telvar/coding/decoding_error.h"
#include "telvar/value/indentation.h"

namespace telvar {
namespace {

// Uses the default indentation, which its JSON form shows to be level 0 with a two-space unit.
std::string format(std::string_view text, Indentation indentation = Indentation::default_()) {
  return Formatter::format(text, indentation);
}

// What "Format" promises: it is idempotent, and a text it changes parses to the same value.
void expectFaithful(std::string_view original, const Indentation& indentation) {
  // Formatting the formatted text again must give the same bytes back.
  std::string formatted = Formatter::format(original, indentation);
  EXPECT_EQ(Formatter::format(formatted, indentation), formatted) << "not idempotent: " << original;
  // An unchanged text is faithful as it stands, so it needs no parse, even if it is not JSON.
  if (formatted == original) return;
  auto before = Formatter::parse(original);
  auto after = Formatter::parse(formatted);
  // Format may change a text only if that text parses.
  ASSERT_TRUE(before) << "changed a text that does not parse: " << original;
  ASSERT_TRUE(after) << "formatted text does not parse: " << formatted;
  EXPECT_EQ(after->first, before->first) << "from: " << original << "\nto: " << formatted;
  // The formatted text must hold exactly one value, with nothing left unread after it.
  EXPECT_EQ(after->second, "") << formatted;
}

TEST(Format, PrintsOneMemberOrElementPerLineAtTheGivenIndentation) {
  EXPECT_EQ(format(R"({"a":1,"b":[true,{}]})"),
            "{\n  \"a\": 1,\n  \"b\": [\n    true,\n    {\n\n    }\n  ]\n}");
  EXPECT_EQ(format(R"({"a":1})"), "{\n  \"a\": 1\n}");
  EXPECT_EQ(format("[null,false,\"x\"]", {0, "\t"}), "[\n\tnull,\n\tfalse,\n\t\"x\"\n]");
  // The first bracket gets no pad. With level 2 and a unit of one space, elements sit at level 3,
  // the inner element at level 4, the inner closing bracket at 3 spaces and the outer one at 2.
  EXPECT_EQ(format("[[1]]", {2, " "}), "[\n   [\n    1\n   ]\n  ]");
  // An empty unit still puts each element on its own line, just with no pad.
  EXPECT_EQ(format("[[1]]", {0, ""}), "[\n[\n1\n]\n]");
  // Empty containers: an empty line, then the closing bracket with the pad of their level.
  EXPECT_EQ(format("[]"), "[\n\n]");
  EXPECT_EQ(format("{ }", {0, "    "}), "{\n\n}");
  // The empty line carries no pad; only the closing bracket is padded, here to level 1.
  EXPECT_EQ(format("[]", {1, "  "}), "[\n\n  ]");
  EXPECT_EQ(format(R"({"a":[]})"), "{\n  \"a\": [\n\n  ]\n}");
}

TEST(Format, ReturnsUnparsableTextUnchangedAndDropsWhatFollowsTheValue) {
  for (std::string_view text :
       {"", "   ", "[1,,]", "{\"a\":1,}", "\"\\b\"", "nul", "\xFF", "\xEF\xBB\xBF{}"}) {
    EXPECT_EQ(format(text), text);
  }
  // A unit that is not whitespace would change what the text means, so the whole text is left as
  // it is.
  EXPECT_EQ(format("[[1]]", {0, "-"}), "[[1]]");  // a unit that is not whitespace
  // Once the first value has been read, whatever follows it is dropped, whether an extra brace or
  // a second value.
  EXPECT_EQ(format("{}}"), "{\n\n}");
  EXPECT_EQ(format("1 2"), "1");
  // The explicit length of 17 keeps the embedded NUL and the bytes after it in the view. The
  // leading CR LF and spaces are skipped, and everything from the NUL on is dropped.
  EXPECT_EQ(format(std::string_view("\r\n true \0garbage\xFF", 17)), "true");
}

TEST(Format, NumbersKeepTheirKindAndStringsEscapeQuotesBackslashesAndControls) {
  EXPECT_EQ(format("1.0"), "1.0");
  EXPECT_EQ(format("1"), "1");
  // An integer minus zero prints as 0, while the double -0.0 keeps its sign.
  EXPECT_EQ(format("-0"), "0");
  EXPECT_EQ(format("-0.0"), "-0.0");
  // An exponent makes the number a double, printed by doubleText as 100000.0.
  EXPECT_EQ(format("1e5"), "100000.0");
  EXPECT_EQ(format("1E-5"), "1e-05");
  // One more than the int64 maximum cannot stay an integer, so it becomes a double.
  EXPECT_EQ(format("9223372036854775808"), "9.223372036854776e+18");
  // An underflowing literal reads as the double zero.
  EXPECT_EQ(format("1e-999"), "0.0");

  // The escaped slash is printed bare, while quote, backslash, newline, carriage return and tab
  // are escaped again.
  EXPECT_EQ(format(R"(["a\\b\"c\nd\re\tf\/g"])"), "[\n  \"a\\\\b\\\"c\\nd\\re\\tf/g\"\n]");
  // U+0001 is printed as an escape, while é, U+2028 and DEL are printed as raw UTF-8.
  EXPECT_EQ(format(R"("\u0001\u00e9\u2028\u007f")"), "\"\\u0001\xC3\xA9\u2028\x7F\"");
  // Control characters without a short form are escaped with upper-case hex.
  EXPECT_EQ(format(R"("\u0000\u001F")"), R"("\u0000\u001F")");
  EXPECT_EQ(format(R"("\b\f\u0008\u000C")"), R"("\b\f\b\f")");
  EXPECT_EQ(format(R"("a\r\nb")"), "\"a\\r\\nb\"");
  EXPECT_EQ(format(R"({"say \"hi\"":1})"), "{\n  \"say \\\"hi\\\"\": 1\n}");
}

// Format never corrupts: what the grammar cannot read back the same way comes back unchanged.
TEST(Format, LossyParsesComeBackUnchanged) {
  // Surrogate escapes, a lone surrogate in a key and out-of-range numbers do not read back to the
  // same text, so each is returned unchanged.
  for (std::string_view text :
       {R"(["\uD83D\uDE00"])", R"({"k\udfff":1})", R"([1e999])", R"({"a":-1e400})"}) {
    EXPECT_EQ(format(text), text);
  }
  // At 513 levels the text comes back unchanged. The 512 levels used further down are still
  // formatted.
  std::string tooDeep = std::string(513, '[') + std::string(513, ']');
  EXPECT_EQ(format(tooDeep), tooDeep);
}

// "Format" handed out in pieces as it prints (the driver's way) gives the very text that the
// whole "Format" gives, lossy and unparsable samples included, which come back unchanged
// without a piece going out first.
TEST(Format, PrintedInPiecesGivesTheWholeTextInOrder) {
  // Joins the drained pieces with the returned rest and counts how many pieces went to the drain.
  const auto streamed = [](std::string_view text, const Indentation& indentation) {
    std::string pieces;
    std::size_t count = 0;
    const Formatter::Drain drain = [&](std::string_view piece) {
      pieces += piece;
      ++count;
    };
    // The return value is the part of the output that was never handed to the drain.
    const std::string rest = Formatter::format(text, indentation, drain);
    return std::make_pair(pieces + rest, count);
  };
  for (std::string_view text :
       {R"(["\uD83D\uDE00"])", R"({"k\udfff":1})", R"([1e999])", R"({"a":-1e400})",
        "[\"\n\U0001F3FB\"]", R"({"\u200Dk":"\u0903"})", "[\"\t\u0301\u0302x\"]", "not json",
        R"({"a": [1, 2.5, null, true, {"b": "c"}]} trailing)", ""}) {
    const auto [whole, pieces] = streamed(text, Indentation::default_());
    EXPECT_EQ(whole, format(text)) << text;
    EXPECT_EQ(pieces, 0u) << text;  // small texts go out at once at the end
  }
  // A printed text of some megabytes goes out in several pieces. The lossy member comes last,
  // after all the text that would have gone out before it was met.
  std::string large = "[";
  // Each record ends in a comma, which the "0]" or "1e999]" appended below closes.
  for (int i = 0; i < 100000; ++i) large += R"({"key": "value", "n": [1, 2]},)";
  const std::string faithful = large + "0]";
  // An eight-space unit makes the printed text much larger than the input, so it must leave in
  // several pieces.
  const Indentation wide{2, std::string(8, ' ')};
  const auto [whole, pieces] = streamed(faithful, wide);
  EXPECT_EQ(whole, Formatter::format(faithful, wide));
  EXPECT_GT(pieces, 2u);
  // Only the last element is lossy. Even so, the whole text must come back unchanged with no piece
  // drained, so nothing may go out before that element has been checked.
  const std::string lossy = large + "1e999]";
  const auto [unchanged, none] = streamed(lossy, wide);
  EXPECT_EQ(unchanged, lossy);
  EXPECT_EQ(none, 0u);
}

// A mark after a quotation mark or an escape is a character of its own, printed as it is.
TEST(Format, MarksAfterAQuoteOrAnEscapePrintRaw) {
  EXPECT_EQ(format(R"("\u0301a")"), "\"\u0301a\"");
  EXPECT_EQ(format(R"("\n\u0301")"), "\"\\n\u0301\"");
  EXPECT_EQ(format(R"("\u0022\u0301")"), "\"\\\"\u0301\"");
  EXPECT_EQ(format(R"("a\u0600")"), "\"a\u0600\"");
  EXPECT_EQ(format(R"({"\u200Dk":"\u0903"})"), "{\n  \"\u200Dk\": \"\u0903\"\n}");
  EXPECT_EQ(format("[\"\\n\U0001F3FB\"]"), "[\n  \"\\n\U0001F3FB\"\n]");

  // Each text must survive expectFaithful: formatting must be idempotent and must read back to the
  // same value.
  for (std::string_view text :
       {R"(["\u0301a"])", "[\"\\n\u0301\"]", R"(["\u005c\u0301"])", R"(["\u0600\n"])",
        "[\"\\t\u0301\u0302\u0600\u0600\"]", R"(["\u1161"])", R"(["\u0001\b"])"}) {
    expectFaithful(text, Indentation::default_());
  }
  // 510 brackets plus the object and its list make 512 levels. The text is still formatted, so it
  // must differ from the input, and it runs on a small stack to show that printing that deep fits
  // the 1 MB budget.
  const std::string deepest = std::string(510, '[') + R"({"a":["\u0301"]})" + std::string(510, ']');
  ASSERT_TRUE(testing::runOnSmallStack(testing::stackBudget(1024 * 1024), [&] {
    EXPECT_NE(format(deepest), deepest);
    expectFaithful(deepest, {});
  }));
}

TEST(DoubleText, ShortestDigitsLaidOutPlainOrWithAnExponent) {
  const std::pair<double, const char*> cases[] = {
      {1.0, "1.0"},
      {-0.0, "-0.0"},
      {1.0 / 3, "0.3333333333333333"},
      {1e-4, "0.0001"},
      {-2.5e-7, "-2.5e-07"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      // 2^53 is the first double written with an exponent.
      {9007199254740991.0, "9007199254740991.0"},
      {9007199254740992.0, "9.007199254740992e+15"},
      {123456789012.5, "123456789012.5"}};
  // Integral doubles below 2^53 keep a trailing ".0". Small magnitudes switch to a two-digit
  // signed exponent, as -2.5e-07 shows.
  for (const auto& [d, text] : cases) EXPECT_EQ(doubleText(d), text);
}

TEST(DoubleText, EveryPrintedDoubleReadsBackAsTheSameDouble) {
  // Random bit patterns cover subnormals, both zeros and extreme exponents; infinities and NaNs
  // are skipped because they have no JSON text.
  std::mt19937_64 random(20240611);
  for (int i = 0; i < 20000; ++i) {
    std::uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    if (!std::isfinite(d)) continue;
    auto back = Formatter::parse(doubleText(d));
    ASSERT_TRUE(back && back->first.is(Value::Kind::number) && back->first.numberValue().isDouble())
        << doubleText(d);
    const double read = back->first.numberValue().doubleValue();
    // The bitwise comparison tells -0.0 from 0.0, which == would treat as equal.
    ASSERT_EQ(std::memcmp(&d, &read, sizeof d), 0) << doubleText(d);
  }
}

TEST(Indentation, LevelsAreClampedWhereTheyAreUsedAndKeptAsStored) {
  for (std::int64_t level : {std::int64_t{-5}, std::numeric_limits<std::int64_t>::min()}) {
    // Negative levels, down to the int64 minimum, print as level 0.
    EXPECT_EQ(format("[[]]", {level, "  "}), format("[[]]", {0, "  "}));
  }
  const std::string huge = "[\n\n" + std::string(100, ' ') + "]";
  // At an enormous level, the closing bracket of a top-level container gets 100 units, the same as
  // at the int64 maximum.
  EXPECT_EQ(format("[]", {1'000'000'000'000'000'000, " "}), huge);
  EXPECT_EQ(format("[]", {std::numeric_limits<std::int64_t>::max(), " "}), huge);

  // The level is stored as given; only effectiveLevel and pad clamp it, and a negative pad count
  // gives an empty string.
  Indentation stored{-5, "\t"};
  EXPECT_EQ(stored.level, -5);
  EXPECT_EQ(stored.effectiveLevel(), 0);
  EXPECT_EQ(stored.pad(-3), "");
  EXPECT_EQ(stored.pad(2), "\t\t");
  // A huge pad count is cut to 101 units: 202 bytes of "ab".
  EXPECT_EQ(Indentation({0, "ab"}).pad(1'000'000'000'000'000'000).size(), 202u);
}

TEST(Indentation, LongUnitsAreCutToTheirBoundAtACharacterStartAndKeptAsStored) {
  const std::string bound(Indentation::kMaxUnitBytes, ' ');
  EXPECT_EQ(Indentation({0, bound}).effectiveUnit(), bound);
  // The unit is stored whole at 65,536 bytes, but effectiveUnit is cut to kMaxUnitBytes.
  const Indentation wide{3, std::string(65'536, ' ')};
  EXPECT_EQ(wide.unit.size(), 65'536u);
  EXPECT_EQ(wide.effectiveUnit(), bound);
  EXPECT_EQ(wide.pad(2), bound + bound);
  // At level 3 the element gets 4 cut units and the closing bracket gets 3.
  EXPECT_EQ(format("[1]", wide), "[\n" + std::string(4 * bound.size(), ' ') + "1\n" +
                                     std::string(3 * bound.size(), ' ') + "]");
  // "é" (two bytes) across the bound is left out whole.
  const std::string accents = std::string(Indentation::kMaxUnitBytes - 1, ' ') + "\u00e9\u00e9";
  // The first é would take the last byte inside the bound and one byte past it, so both é
  // characters are dropped, leaving kMaxUnitBytes - 1 spaces.
  EXPECT_EQ(Indentation({0, accents}).effectiveUnit(),
            std::string(Indentation::kMaxUnitBytes - 1, ' '));
}

// Returns the DecodingError that reading threw. If nothing was thrown, it records a test failure
// and returns a placeholder error so the caller can go on.
DecodingError readFailure(std::string_view json) {
  try {
    (void)indentationFromJson(nlohmann::json::parse(json));
  } catch (const DecodingError& e) {
    return e;
  }
  ADD_FAILURE() << "read without error: " << json;
  return DecodingError(DecodingError::Kind::dataCorrupted, {}, "");
}

TEST(Indentation, JsonCodingWritesBothKeysAndNeedsBothBack) {
  EXPECT_EQ(toJson(Indentation::default_()).dump(), R"({"level":0,"unit":"  "})");
  EXPECT_EQ(indentationFromJson(nlohmann::json::parse(R"({"level":0,"unit":"  "})")),
            Indentation::default_());
  // A negative level, a huge level, an empty unit and a non-ASCII unit all round-trip as stored,
  // with no clamping.
  for (const Indentation& i : {Indentation{-5, "\t"}, Indentation{1'000'000'000'000'000'000, ""},
                               Indentation{3, "\u00A0\u00A0"}}) {
    EXPECT_EQ(indentationFromJson(nlohmann::json::parse(toJson(i).dump())), i);
  }

  EXPECT_STREQ(readFailure(R"({"level":0})").what(), "key not found at \"unit\"");
  // A level given as a string is a type mismatch, and the message names the key.
  EXPECT_STREQ(readFailure(R"({"level":"0","unit":" "})").what(),
               "type mismatch at \"level\": expected integer, found string");
  // A fractional level has the right JSON type but is not an integer, so it counts as corrupted
  // data.
  EXPECT_EQ(readFailure(R"({"level":0.5,"unit":" "})").kind(), DecodingError::Kind::dataCorrupted);
  EXPECT_EQ(readFailure(R"({"level":null,"unit":" "})").kind(), DecodingError::Kind::valueNotFound);
  EXPECT_EQ(readFailure(R"([0," "])").kind(), DecodingError::Kind::typeMismatch);
}

TEST(FormatterParse, GivesTheValueAndTheUnreadRestAsItsOwnText) {
  // The rest starts at the first unread non-whitespace byte, so CR LF and spaces are skipped while
  // the trailing space after x is kept.
  auto r = Formatter::parse(" [1] \r\n x ");
  ASSERT_TRUE(r);
  EXPECT_EQ(describe(r->first), "[1]");
  EXPECT_EQ(r->second, "x ");
  // Whitespace alone holds no value, so parsing fails.
  EXPECT_FALSE(Formatter::parse(" "));
}

// Random JSON-like texts that lean on the corners of the grammar and the printer: non-ASCII text,
// combining and prepended marks next to quotes and escapes, surrogate escapes, CR LF, U+0000,
// odd numbers, duplicate keys, trailing commas, nesting, trailing garbage and stray bytes.
class SampleGenerator {
 public:
  // A fixed seed makes every run produce the same samples.
  explicit SampleGenerator(std::uint32_t seed) : m_random(seed) {}

  std::string next() {
    std::string s = space() + value(0) + space();
    // One sample in ten gets trailing junk appended, and one in twelve or so has a random byte
    // overwritten.
    if (chance(10)) s += pick({"}", "1", "\xFF", " x", "]]"});
    if (chance(8) && !s.empty()) s[below(s.size())] = static_cast<char>(below(256));
    return s;
  }

 private:
  bool chance(std::size_t percent) { return below(100) < percent; }
  // Draws uniformly from 0 to n - 1; n must be positive, which every caller ensures.
  std::size_t below(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
  }
  std::string pick(std::initializer_list<const char*> choices) {
    return *(choices.begin() + below(choices.size()));
  }
  std::string digits(std::size_t n) {
    std::string s;
    while (n-- > 0) s += static_cast<char>('0' + below(10));
    return s;
  }

  std::string space() {
    std::string s;
    while (chance(30)) s += pick({" ", "\t", "\n", "\r\n", "\r"});
    // One time in twenty a NUL byte is appended to the whitespace.
    return chance(5) ? s + std::string(1, '\0') : s;
  }

  std::string number() {
    // Three in ten numbers are corner literals, some out of range and some invalid JSON, such as
    // "01", "1." and ".5".
    if (chance(30)) {
      return pick({"-0", "-0.0", "1e999", "-1E+999", "1e-400", "9223372036854775808", "1.0",
                   "-9223372036854775809", "9007199254740993", "4.9e-324", "01", "1.", ".5"});
    }
    // The first digit is 1 to 9, so generated numbers never have a leading zero.
    std::string s = (chance(30) ? "-" : "") + std::to_string(1 + below(9)) + digits(below(20));
    if (chance(40)) s += "." + digits(1 + below(18));
    if (chance(30)) s += pick({"e", "E", "e+", "e-", "E-"}) + digits(1 + below(3));
    return s;
  }

  std::string string() {
    std::string s = "\"";
    for (std::size_t n = below(8); n > 0; --n) {
      // Raw and escaped marks sit next to quotes and escapes, alongside surrogate halves, raw
      // controls and CR LF.
      s += pick({"a",       " ",          "/",       "\u00E9",     "e\u0301",    "\u0301",
                 "\\u0301", "\u0600",     "\\u0600", "\\u0022",    "\\u005C",    "\\n",
                 "\\r",     "\\t",        "\\\\",    "\\\"",       "\\/",        "\\u0000",
                 "\\uD83D", "\\uDE00",    "\\u200D", "\u200D",     "\t",         "\n",
                 "\r\n",    "\r",         "\x01",    "\U0001F44D", "\U0001F3FD", "\u1100\u1161",
                 "\u1161",  "\U0001F1EB", "\u0903",  "\\b",        "\u06DD",     "\u0890",
                 "\u070F",  "\U000110BD", "\u0605",  "\\u06DD"});
      if (chance(3)) s += std::string(1, '\0');
    }
    return s + "\"";
  }

  std::string value(int depth) {
    // Below depth 6 all seven cases can be drawn; from depth 6 on only cases 0 to 3, which are
    // scalars, so nesting stops there.
    switch (below(depth < 6 ? 7 : 4)) {
      case 0:
        return pick({"null", "true", "false", "nul"});
      case 1:
      case 2:
        return number();
      case 3:
        return string();
      case 4:
      case 5: {
        std::string s = "[" + space();
        for (std::size_t n = below(5), i = 0; i < n; ++i) {
          s += (i ? "," + space() : "") + value(depth + 1) + space();
        }
        // One list in ten ends with a trailing comma, which makes it invalid.
        return s + (chance(10) ? "," : "") + space() + "]";
      }
      default: {
        std::string s = "{" + space();
        std::string key = string();
        for (std::size_t n = below(5), i = 0; i < n; ++i) {
          // One time in five the previous key is reused, which gives duplicate keys.
          if (!chance(20)) key = string();  // else a duplicate key
          s += (i ? "," + space() : "") + key + space() + ":" + space() + value(depth + 1);
        }
        return s + (chance(3) ? "," : "") + "}";
      }
    }
  }

  std::mt19937 m_random;
};

TEST(FormatProperty, FormattingIsIdempotentAndChangedTextsReadBackEqual) {
  // Samples cycle through five indentations, including an empty unit and one that is not
  // whitespace.
  const Indentation indentations[] = {{0, "  "}, {0, "\t"}, {3, " "}, {0, ""}, {1, "\r\n"}};
  SampleGenerator generator(1234567);
  const int samples = 4000;
  int changed = 0;
  // The loop stops at the first failing sample so a single fault does not flood the log.
  for (int i = 0; i < samples && !::testing::Test::HasFailure(); ++i) {
    const std::string sample = generator.next();
    const Indentation& indentation = indentations[i % 5];
    SCOPED_TRACE("sample " + std::to_string(i) + ": " + sample);
    expectFaithful(sample, indentation);
    if (Formatter::format(sample, indentation) != sample) ++changed;
  }
  // Most samples must parse, or the property says little.
  EXPECT_GT(changed, samples / 3);
}

}  // namespace
}  // namespace telvar
