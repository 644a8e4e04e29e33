/*
 * Checks how type and property names are formed from a key path for the Kotlin, Dart, Swift, Go
 * and Proto option sets, and which words the Swift reserved-word check accepts. Each test sets up
 * a meta object with a prefix, acronyms, name maps or a naming style. It then compares what
 * typeName, unmappedTypeName, propertyName or swiftEscaped return with the expected text. The
 * helpers put each key under the root "Unknown" and give every map or acronym a random id, so only
 * paths, names and list order affect the results.
 */
#include "telvar/naming/names.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace telvar {
namespace {

// Only the last key is named, so path("users") becomes {"Unknown", "users"} and the root key plays
// no part unless it is the whole path.
Names path(std::string key) { return {"Unknown", std::move(key)}; }

// The list keeps the order of the names given, and the tests rely on that because the first
// acronym that matches wins.
std::vector<Acronym> acronyms(std::vector<std::string> names) {
  std::vector<Acronym> out;
  for (auto& name : names) out.emplace_back(Uuid::random(), std::move(name));
  return out;
}

// mapPath is dot-joined keys such as "a.user", and it matches against trailing keys of the
// looked-up path.
std::vector<TypeNameMap> typeMaps(std::string mapPath, std::string name) {
  return {TypeNameMap(Uuid::random(), std::move(mapPath), std::move(name))};
}

std::vector<PropertyNameMap> propertyMaps(std::string mapPath, std::string name) {
  return {PropertyNameMap(Uuid::random(), std::move(mapPath), std::move(name))};
}

struct NameCase {
  std::string key;
  std::string expected;
};

// ---- Type names ---------------------------------------------------------------------------------

TEST(TypeName, FormsTheSingularWordOfTheLastKeyWithTheFixUp) {
  // Each case makes the last key singular and camel-cased, then puts an underscore before a
  // leading digit or '$', as in "2fa_codes" to "_2faCode".
  const KotlinMeta meta;
  const std::vector<NameCase> cases{
      {"users", "User"},
      {"_", "_"},  // nothing left of the key
      {"2fa_codes", "_2faCode"},
      {"$refs", "_$ref"},
  };
  // The key is streamed into the failure message so a failing row names itself.
  for (const auto& c : cases) EXPECT_EQ(typeName(meta, path(c.key)), c.expected) << c.key;
}

TEST(TypeName, PutsTheModelPrefixInFrontBeforeTheFixUp) {
  KotlinMeta kotlin;
  kotlin.setModelPrefix("My");
  EXPECT_EQ(typeName(kotlin, path("users")), "MyUser");
  EXPECT_EQ(typeName(kotlin, path("_")), "My");  // a separator-only key names the prefix alone
  DartMeta dart;
  dart.setModelPrefix("9");
  // The fix-up runs after the prefix is joined, so prefix "9" plus "User" gives "9User", which
  // then becomes "_9User".
  EXPECT_EQ(typeName(dart, path("users")), "_9User");
  GoMeta go;
  go.setModelPrefix("Go");
  // A one-key path is the root alone, and "my_model" is camel-cased rather than made singular.
  EXPECT_EQ(typeName(go, {"my_model"}), "GoMyModel");  // the root is named after the model
  // An empty path is named, not made singular.
  EXPECT_EQ(typeName(kotlin, {}), "My...");
  // The SwiftMeta here has no prefix, so an empty path gives the bare "...".
  EXPECT_EQ(unmappedTypeName(SwiftMeta(), {}), "...");
}

TEST(TypeName, UsesAMapHitVerbatimWithoutPrefixOrFixUp) {
  KotlinMeta kotlin;
  kotlin.setModelPrefix("My");
  kotlin.setTypeNameMaps(typeMaps("user", "2person_list"));
  // The mapped name keeps its leading digit and gets no "My" prefix.
  EXPECT_EQ(typeName(kotlin, {"Unknown", "user"}), "2person_list");
  EXPECT_EQ(typeName(kotlin, {"Unknown", "other"}), "MyOther");

  GoMeta go;
  // "a.user" matches only where the last two keys are "a" and "user", so the same last key under
  // "b" falls back to the formed name.
  go.setTypeNameMaps(typeMaps("a.user", ""));
  EXPECT_EQ(typeName(go, {"Unknown", "a", "user"}), "");  // an empty hit is still a hit
  EXPECT_EQ(typeName(go, {"Unknown", "b", "user"}), "User");

  DartMeta dart;
  dart.setTypeNameMaps(typeMaps("item", "Thing"));
  // A one-key map path matches the last key of a path of any length.
  EXPECT_EQ(typeName(dart, {"Unknown", "list", "item"}), "Thing");
}

TEST(TypeName, ProtoHasNoPrefixButTheSameMapAndFixUp) {
  ProtoMeta meta;
  EXPECT_EQ(typeName(meta, {"my_model"}), "MyModel");
  EXPECT_EQ(typeName(meta, path("1st_items")), "_1stItem");
  // The map list field is assigned directly here.
  meta._typeNameMaps = typeMaps("items", "Entry");
  EXPECT_EQ(typeName(meta, path("items")), "Entry");
}

TEST(SwiftTypeName, EscapesReservedWordsMappedOrNot) {
  SwiftMeta meta;
  // "types" forms "Type", a Swift reserved word, so typeName adds backticks while unmappedTypeName
  // returns the bare form.
  EXPECT_EQ(typeName(meta, path("types")), "`Type`");
  EXPECT_EQ(unmappedTypeName(meta, path("types")), "Type");
  EXPECT_EQ(typeName(meta, path("self")), "`Self`");
  meta.setTypeNameMaps(typeMaps("item", "Any"));
  // A mapped name is escaped as well.
  EXPECT_EQ(typeName(meta, path("item")), "`Any`");
  meta.setModelPrefix("A");
  // The prefix makes "AType", which is not reserved, so no backticks are added.
  EXPECT_EQ(typeName(meta, path("types")), "AType");
  // Sorbel models ignore type name maps.
  meta.setProtocolType(SwiftMeta::ProtocolType::sorbelModel);
  EXPECT_EQ(typeName(meta, path("item")), "AItem");
}

// ---- Property names -----------------------------------------------------------------------------

TEST(PropertyName, DefaultFormWithTheDefaultAcronyms) {
  // Expected names for the default form, where the acronym list makes "id" into "ID" and "url"
  // into "URL".
  const std::vector<NameCase> cases{
      {"user_id", "userID"},
      {"avatar_url", "avatarURL"},
      {"id", "id"},  // the acronym test is case-sensitive on "Id"
      {"URL", "uRL"},
      {"user_name", "userName"},
      {"1st", "_1st"},
      {"$ref", "_$ref"},
      {"_", "_"},
      {"2_id", "2ID"},  // an acronym match skips the fix-up
  };
  for (const auto& c : cases) {
    // Kotlin, Dart and the default Swift style share the same expected form.
    EXPECT_EQ(propertyName(KotlinMeta(), path(c.key)), c.expected) << c.key;
    EXPECT_EQ(propertyName(DartMeta(), path(c.key)), c.expected) << c.key;
    EXPECT_EQ(propertyName(SwiftMeta(), path(c.key)), c.expected) << c.key;
  }
  EXPECT_EQ(propertyName(KotlinMeta(), {}), "...");
}

TEST(PropertyName, GoFormKeepsTheFirstCharacterUpperCased) {
  const std::vector<NameCase> cases{
      {"user_id", "UserID"}, {"id", "ID"}, {"url", "URL"},  {"URL", "URL"},
      {"name", "Name"},      {"_", "_"},   {"1st", "_1st"},
  };
  // In Go the first character is upper-cased, so a lone acronym such as "id" becomes "ID".
  for (const auto& c : cases) EXPECT_EQ(propertyName(GoMeta(), path(c.key)), c.expected) << c.key;
  EXPECT_EQ(propertyName(GoMeta(), {}), "...");
}

TEST(PropertyName, AcronymsAreTriedInListOrderAndTheFirstMatchWins) {
  KotlinMeta meta;
  meta.setAcronyms(acronyms({"id"}));  // typed in lower case, written upper-cased
  EXPECT_EQ(propertyName(meta, path("user_id")), "userID");
  // "url" is no longer in the list, so it is only camel-cased.
  EXPECT_EQ(propertyName(meta, path("avatar_url")), "avatarUrl");

  meta.setAcronyms(acronyms({"URL", "ID", ""}));
  EXPECT_EQ(propertyName(meta, path("user_id")), "userID");  // before the empty one is reached
  // The empty acronym matched "1st" before the digit fix-up could run, so no underscore is added.
  EXPECT_EQ(propertyName(meta, path("1st")), "1st");         // the empty one matched
  GoMeta go;
  go.setAcronyms(acronyms({"", "ID"}));
  // The empty acronym sits first and matches, so "ID" later in the list is never tried.
  EXPECT_EQ(propertyName(go, path("user_id")), "UserId");
  EXPECT_EQ(propertyName(go, path("_")), "");

  meta.setAcronyms({});
  // With no acronyms, "id" stays "Id" and "1st" gets its underscore again.
  EXPECT_EQ(propertyName(meta, path("user_id")), "userId");
  EXPECT_EQ(propertyName(meta, path("1st")), "_1st");
}

TEST(PropertyName, AMapHitIsReturnedVerbatimEvenWhenEmptyOrStartingWithADigit) {
  DartMeta dart;
  dart.setPropertyNameMaps(propertyMaps("user.id", "9lives"));
  EXPECT_EQ(propertyName(dart, Names{"Unknown", "user", "id"}), "9lives");
  EXPECT_EQ(propertyName(dart, Names{"Unknown", "other", "id"}), "id");
  GoMeta go;
  go.setPropertyNameMaps(propertyMaps("id", ""));
  // A one-key map path matches the last key even under another parent.
  EXPECT_EQ(propertyName(go, Names{"Unknown", "user", "id"}), "");
}

TEST(SwiftPropertyName, ThreeStyles) {
  struct StyleCase {
    std::string key;
    std::string byDefault;
    std::string raw;
    std::string snakeToCamel;
  };
  // The raw style keeps the key but applies maps, while snakeToCamel ignores maps, so "mapped"
  // stays "mapped" and "_" becomes "".
  const std::vector<StyleCase> cases{
      {"user_id", "userID", "user_id", "userId"},
      {"_", "_", "_", ""},
      {"1st", "_1st", "1st", "1st"},
      {"URL", "uRL", "URL", "uRL"},
      {"mapped", "renamed", "renamed", "mapped"},
  };
  SwiftMeta byDefault;
  byDefault.setPropertyNameMaps(propertyMaps("mapped", "renamed"));
  // The copies keep byDefault's property map, so only the style differs among the three.
  SwiftMeta raw = byDefault;
  raw.setPropertyNamingStyle(SwiftMeta::PropertyNamingStyle::raw);
  SwiftMeta snake = byDefault;
  snake.setPropertyNamingStyle(SwiftMeta::PropertyNamingStyle::snakeToCamel);
  for (const auto& c : cases) {
    EXPECT_EQ(propertyName(byDefault, path(c.key)), c.byDefault) << c.key;
    EXPECT_EQ(propertyName(raw, path(c.key)), c.raw) << c.key;
    EXPECT_EQ(propertyName(snake, path(c.key)), c.snakeToCamel) << c.key;
  }
  EXPECT_EQ(propertyName(raw, {}), "...");
  EXPECT_EQ(propertyName(snake, {}), "...");
  EXPECT_EQ(propertyName(raw, path("default")), "default");  // escaping is the renderers' job
}

// ---- Reserved words -----------------------------------------------------------------------------

TEST(SwiftEscaped, QuotesExactlyTheReservedWords) {
  for (const char* word : {"Any", "default", "inout", "Self", "self", "Type"}) {
    EXPECT_EQ(swiftEscaped(word), std::string("`") + word + "`") << word;
  }
  // Lower-case "type", upper-case "SELF", an already quoted word, a trailing space and "get" all
  // stay bare.
  for (const char* word : {"type", "SELF", "", "`default`", "default ", "get"}) {
    EXPECT_EQ(swiftEscaped(word), word) << word;
  }
}

// The words are case-sensitive ("Type" is reserved, "type" is not), and contextual keywords
// ("get", "set", "willSet", "some") stay bare. Names are turned away by length and first letter
// before any comparison: each word must get through, and names that share its length and first
// letter, or one of them, must not.
TEST(SwiftReservedWord, AreExactlyTheFiftySevenOfTheLanguageAndTheirNeighboursAreNot) {
  const std::vector<std::string> words{
      "Any",      "Self",      "Type",        "actor",  "as",          "associatedtype",
      "async",    "await",     "break",       "case",   "catch",       "class",
      "continue", "default",   "defer",       "deinit", "do",          "else",
      "enum",     "extension", "fallthrough", "false",  "fileprivate", "for",
      "func",     "guard",     "if",          "import", "in",          "init",
      "inout",    "internal",  "is",          "let",    "nil",         "open",
      "operator", "private",   "protocol",    "public", "repeat",      "rethrows",
      "return",   "self",      "static",      "struct", "subscript",   "super",
      "switch",   "throw",     "throws",      "true",   "try",         "typealias",
      "var",      "where",     "while"};
  // The count guards against a word being dropped from or added to the list.
  ASSERT_EQ(words.size(), 57u);
  for (const std::string& word : words) {
    EXPECT_TRUE(isSwiftReservedWord(word)) << word;
    std::string last = word;
    // 'z' changes to 'y' so the last letter always differs from the original.
    last.back() = last.back() == 'z' ? 'y' : 'z';
    EXPECT_FALSE(isSwiftReservedWord(last)) << last;
    EXPECT_FALSE(isSwiftReservedWord(word + "s" + word)) << word;
    // The last letter is swapped for '_', so the length and first letter stay the same.
    EXPECT_FALSE(isSwiftReservedWord(word.substr(0, word.size() - 1) + "_")) << word;
  }
  // "\xC3\xA9" is a two-byte UTF-8 name, and "associatedtypes" is one letter longer than a
  // reserved word.
  for (const char* name : {"", "a", "z", "Z", "_", "\xC3\xA9", "r0Field12", "associatedtypes",
                           "type", "get", "set", "willSet", "some", "Protocol", "self_"}) {
    EXPECT_FALSE(isSwiftReservedWord(name)) << name;
  }
}

}  // namespace
}  // namespace telvar
