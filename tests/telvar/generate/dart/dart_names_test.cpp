/*
 * These tests check how Dart property and type names are formed from a key, and which words count
 * as Dart reserved words or built-in identifiers. Property names keep what the shared naming rule
 * gives them unless the result would be rejected by Dart, would hide a type or member, or would
 * start with an underscore or digit. Type names are checked again after the model prefix is added.
 * Names taken from a map are checked here only to show that they pass through unchanged.
 */
#include "telvar/generate/dart/dart_names.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace telvar::generate::dart {
namespace {

// Every case uses the same first element, so only the key changes what the name functions produce.
Names path(std::string key) { return {"Unknown", std::move(key)}; }

// One key and the name expected from it, for the table-driven tests below.
struct NameCase {
  std::string key;
  std::string expected;
};

TEST(DartPropertyName, KeepsOrdinaryNamesAsTheSharedRuleFormsThem) {
  const DartMeta meta;
  EXPECT_EQ(dartPropertyName(meta, path("user_name")), "userName");
  // The shared rule writes the "url" segment in capitals, so "avatar_url" becomes "avatarURL", not
  // "avatarUrl".
  EXPECT_EQ(dartPropertyName(meta, path("avatar_url")), "avatarURL");
  // "$" is a legal Dart identifier character, so it is kept.
  EXPECT_EQ(dartPropertyName(meta, path("price$")), "price$");
  EXPECT_EQ(dartPropertyName(meta, path("map")), "map");
}

TEST(DartPropertyName, GivesNamesThatDartRejectsOrThatHideTypesATrailingUnderscore) {
  const DartMeta meta;
  const std::vector<NameCase> cases{
      {"class", "class_"},
      {"null", "null_"},
      {"this", "this_"},
      {"void", "void_"},
      {"with", "with_"},
      {"int", "int_"},
      {"dynamic", "dynamic_"},
      {"double", "double_"},
      {"toJSON", "toJSON_"},
      {"fromJSON", "fromJSON_"},
      {"copyWith", "copyWith_"},
      {"hashCode", "hashCode_"},
      {"toString", "toString_"},
      {"runtimeType", "runtimeType_"},
      // Built-in identifiers may name members.
      {"get", "get"},
      {"required", "required"},
      {"factory", "factory"},
  };
  // Streaming the key tags any failure with the input that caused it.
  for (const auto& c : cases) EXPECT_EQ(dartPropertyName(meta, path(c.key)), c.expected) << c.key;
}

TEST(DartPropertyName, NeverBeginsWithAnUnderscoreOrADigit) {
  // Named parameters may not be private, and the shared fix-up puts "_" in front.
  const DartMeta meta;
  // A leading digit or an empty result gets "$" in front. "2_id" first becomes "2ID" under the
  // shared rule and then "$2ID". "___" leaves nothing, just like "".
  const std::vector<NameCase> cases{
      {"1st", "$1st"}, {"$ref", "$ref"}, {"", "$"}, {"___", "$"}, {"2_id", "$2ID"},
  };
  for (const auto& c : cases) EXPECT_EQ(dartPropertyName(meta, path(c.key)), c.expected) << c.key;
}

TEST(DartPropertyName, SpellsOutCharactersOutsideDartIdentifiers) {
  const DartMeta meta;
  EXPECT_EQ(dartPropertyName(meta, path("名前")), "u540Du524D");
  // Each character outside Dart identifiers becomes "u" plus its code point in upper-case hex, so
  // "ï" becomes "u00EF".
  EXPECT_EQ(dartPropertyName(meta, path("naïve")), "nau00EFve");
  // A character outside the Basic Multilingual Plane is written as one five-digit code point,
  // "u1D518", not as two UTF-16 halves.
  EXPECT_EQ(dartPropertyName(meta, path("𝔘")), "u1D518");
}

TEST(DartPropertyName, UsesAMapHitVerbatim) {
  DartMeta meta;
  // A map hit skips every check: the reserved "class" and the underscored "_first" both come out
  // as written.
  meta.setPropertyNameMaps({PropertyNameMap(Uuid::random(), "class", "class"),
                            PropertyNameMap(Uuid::random(), "first", "_first")});
  EXPECT_EQ(dartPropertyName(meta, path("class")), "class");
  EXPECT_EQ(dartPropertyName(meta, path("first")), "_first");
}

TEST(DartTypeName, RenamesNamesThatCannotNameAClassOrWouldHideACoreType) {
  const DartMeta meta;
  // Type names are singularised and capitalised ("users" becomes "User"). One that would hide a
  // core type takes "_" after it, so "maps" becomes "Map_". A leading digit or an empty result
  // takes "_" in front, where property names take "$". "class" is fine once it becomes "Class".
  const std::vector<NameCase> cases{
      {"users", "User"},  {"名前", "U540DU524D"}, {"list", "List_"},
      {"maps", "Map_"},   {"strings", "String_"}, {"function", "Function_"},
      {"class", "Class"}, {"café", "CafU00E9"},   {"1st", "_1st"},
      {"", "_"},
  };
  for (const auto& c : cases) EXPECT_EQ(dartTypeName(meta, path(c.key)), c.expected) << c.key;
}

TEST(DartTypeName, ChecksThePrefixedName) {
  DartMeta meta;
  meta.setModelPrefix("in");
  // The prefix alone, "in", is a reserved word, so "_" is added after it.
  EXPECT_EQ(dartTypeName(meta, path("")), "in_");
  meta.setModelPrefix("My");
  // "MyList" no longer matches the core type List, so no "_" is added.
  EXPECT_EQ(dartTypeName(meta, path("list")), "MyList");
}

TEST(DartTypeName, UsesAMapHitVerbatim) {
  DartMeta meta;
  meta.setTypeNameMaps({TypeNameMap(Uuid::random(), "items", "List")});
  // A mapped type name is kept even when it matches a core Dart type.
  EXPECT_EQ(dartTypeName(meta, path("items")), "List");
}

// Dart's reserved words may name nothing; its built-in identifiers may name members but not
// classes. Contextual keywords ("async", "on", "show") name anything.
TEST(DartReservedWords, AreExactlyTheLanguagesAndBuiltInsAreApart) {
  // Words on this list must count as reserved and must not count as built-in identifiers. The test
  // checks both directions so that neither list overlaps the other.
  const std::vector<std::string> reserved{
      "assert", "break", "case",    "catch",   "class",  "const",   "continue", "default", "do",
      "else",   "enum",  "extends", "false",   "final",  "finally", "for",      "if",      "in",
      "is",     "new",   "null",    "rethrow", "return", "super",   "switch",   "this",    "throw",
      "true",   "try",   "var",     "void",    "while",  "with"};
  // Checking the size catches a word lost or added by mistake.
  ASSERT_EQ(reserved.size(), 33u);
  for (const std::string& word : reserved) {
    EXPECT_TRUE(isDartReservedWord(word)) << word;
    EXPECT_FALSE(isDartBuiltInIdentifier(word)) << word;
  }
  const std::vector<std::string> builtIn{
      "abstract",  "as",        "covariant", "deferred", "dynamic", "export",
      "extension", "external",  "factory",   "Function", "get",     "implements",
      "import",    "interface", "late",      "library",  "mixin",   "operator",
      "part",      "required",  "set",       "static",   "typedef"};
  ASSERT_EQ(builtIn.size(), 23u);
  for (const std::string& word : builtIn) {
    EXPECT_TRUE(isDartBuiltInIdentifier(word)) << word;
    EXPECT_FALSE(isDartReservedWord(word)) << word;
  }
  // Contextual keywords, a capitalised or plural form, and the empty string belong to neither
  // list.
  for (const char* word : {"async", "await", "on", "show", "hide", "Class", "classes", ""}) {
    EXPECT_FALSE(isDartReservedWord(word)) << word;
    EXPECT_FALSE(isDartBuiltInIdentifier(word)) << word;
  }
}

}  // namespace
}  // namespace telvar::generate::dart
