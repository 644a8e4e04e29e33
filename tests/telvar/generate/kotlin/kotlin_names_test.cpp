/*
 * Checks Kotlin name writing in layers: kotlinIdentifier replaces characters no name may hold with
 * underscores, kotlinName then wraps in backticks whatever Kotlin forbids bare, and
 * kotlinMappedName keeps a mapped type as typed, quoting only keyword segments. Each table test
 * feeds NameCase rows through one function and reports the failing input.
 */
#include "telvar/generate/kotlin/kotlin_names.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace telvar::generate::kotlin {
namespace {

// One row: the input name and the exact text the function must return for it.
struct NameCase {
  std::string name;
  std::string written;
};

TEST(KotlinName, WritesOrdinaryNamesAsTheyAre) {
  const std::vector<NameCase> cases{
      {"userName", "userName"}, {"_1st", "_1st"}, {"名前", "名前"}, {"café", "café"}, {"a١", "a١"},
      {"data", "data"},         {"Item", "Item"}, {"x_", "x_"},
  };
  for (const auto& c : cases) EXPECT_EQ(kotlinName(c.name), c.written) << c.name;
}

TEST(KotlinName, QuotesNamesKotlinForbidsBare) {
  const std::vector<NameCase> cases{
      {"in", "`in`"},
      {"typeof", "`typeof`"},
      {"_$ref", "`_$ref`"},
      {"price$", "`price$`"},
      {"2ID", "`2ID`"},  // a digit first
      {"_", "`_`"},      // underscores alone are reserved
      {"__", "`__`"},
      {"e\u0301", "`e\u0301`"},  // a combining mark is no letter
      {"\u0301x", "`\u0301x`"},
      {"_\u00b2nd", "`_\u00b2nd`"},  // nor is a superscript digit
      {"a b", "`a b`"},
      {"\xF0\x9F\x98\x80", "`\xF0\x9F\x98\x80`"},
      {"a\"b", "`a\"b`"},
  };
  for (const auto& c : cases) EXPECT_EQ(kotlinName(c.name), c.written) << c.name;
}

// Replacement runs before quoting is decided: "in." becomes "in_", no keyword, so it stays bare,
// while "a b.c" becomes "a b_c", whose space still needs backticks; an empty name becomes "_" and
// is then quoted.
TEST(KotlinName, ReplacesWhatNoNameMayHoldEvenQuoted) {
  const std::vector<NameCase> cases{
      {"", "`_`"},          {"a.b", "a_b"},       {"a`b", "a_b"},  {"a\nb", "a_b"}, {"a\rb", "a_b"},
      {"a;b[c]", "a_b_c_"}, {"a/b:c", "a_b_c"},   {"<a>", "_a_"},  {"a\\b", "a_b"}, {"`", "`_`"},
      {"in.", "in_"},       {"a b.c", "`a b_c`"}, {"\xFF", "`_`"},  // not UTF-8
  };
  for (const auto& c : cases) EXPECT_EQ(kotlinName(c.name), c.written) << c.name;
  EXPECT_EQ(kotlinIdentifier("a.b"), "a_b");
  EXPECT_EQ(kotlinIdentifier("in"), "in");  // the identifier itself, before quoting
}

// Quoting here is per dot-separated segment, as "fun.Label" shows; spaces, angle brackets and the
// empty segment of "a..b" pass through untouched.
TEST(KotlinMappedName, KeepsTheNameAsTypedAndQuotesOnlyKeywords) {
  const std::vector<NameCase> cases{
      {"Int", "Int"},
      {"java.time.Instant", "java.time.Instant"},
      {"Map<String, String>", "Map<String, String>"},  // never rewritten into an identifier
      {"com.example.Foo", "com.example.Foo"},
      {"fun.Label", "`fun`.Label"},
      {"class", "`class`"},
      {"a..b", "a..b"},
  };
  for (const auto& c : cases) EXPECT_EQ(kotlinMappedName(c.name), c.written) << c.name;
}

// Kotlin's hard keywords can never stand bare; soft and modifier keywords ("data", "value",
// "open", "get") can, and are written as they are.
TEST(KotlinHardKeywords, AreExactlyTheLanguagesTwentyEight) {
  const std::vector<std::string> hard{
      "as",     "break",     "class",  "continue", "do",        "else",  "false",
      "for",    "fun",       "if",     "in",       "interface", "is",    "null",
      "object", "package",   "return", "super",    "this",      "throw", "true",
      "try",    "typealias", "typeof", "val",      "var",       "when",  "while"};
  // Stops the test if the list loses or gains a word, so the loops below check the full set.
  ASSERT_EQ(hard.size(), 28u);
  for (const std::string& word : hard) {
    EXPECT_TRUE(isKotlinHardKeyword(word)) << word;
    EXPECT_EQ(kotlinName(word), "`" + word + "`");
  }
  // Soft keywords and near-misses such as "Class" and "vals" show the keyword match is exact and
  // case-sensitive.
  for (const char* word : {"data", "value", "open", "get", "set", "import", "Class", "vals"}) {
    EXPECT_FALSE(isKotlinHardKeyword(word)) << word;
    EXPECT_EQ(kotlinName(word), word);
  }
}

}  // namespace
}  // namespace telvar::generate::kotlin
