// The key-path match shared by every path-keyed record: longest trailing part first, then list
// order; only trailing parts; canonical text comparison; an empty path finds nothing.
#include "telvar/options/path_lookup.h"

#include <random>
#include <string>
#include <vector>

#include "telvar/options/swift_meta.h"
#include "telvar/options/value_meta.h"
#include "test_support.h"

namespace telvar {
namespace {

using testing::uuid;
using Keys = std::vector<std::string>;

// The trailing parts of this path are "name", "user.name" and "Unknown.user.name".
const Keys kUserName{"Unknown", "user", "name"};

// Ids count up from 1 in row order, so each record is distinct and list order matches the rows.
std::vector<TypeNameMap> typeMaps(std::vector<std::pair<std::string, std::string>> rows) {
  std::vector<TypeNameMap> maps;
  int n = 0;
  for (auto& [path, name] : rows) maps.emplace_back(uuid(++n), path, name);
  return maps;
}

TEST(PathLookup, ALongerTrailingPartWinsWhereverItStands) {
  EXPECT_EQ(nameForPath(typeMaps({{"name", "Short"}, {"user.name", "Long"}}), kUserName), "Long");
  // Both orders give "Long", so a longer match wins wherever it stands in the list.
  EXPECT_EQ(nameForPath(typeMaps({{"user.name", "Long"}, {"name", "Short"}}), kUserName), "Long");
}

TEST(PathLookup, TheWholePathIncludingTheModelNameMatchesFirst) {
  EXPECT_EQ(
      nameForPath(typeMaps({{"user.name", "Trailing"}, {"Unknown.user.name", "Whole"}}), kUserName),
      "Whole");
}

TEST(PathLookup, OnlyTrailingPartsMatch) {
  // "Unknown.user" and "user" are not at the end of the path, so neither matches.
  EXPECT_EQ(nameForPath(typeMaps({{"Unknown.user", "Middle"}}), kUserName), std::nullopt);
  EXPECT_EQ(nameForPath(typeMaps({{"user", "Middle"}}), kUserName), std::nullopt);
  EXPECT_EQ(nameForPath(typeMaps({{"Unknown", "Root"}}), kUserName), std::nullopt);
}

TEST(PathLookup, AmongEqualPathsTheFirstInTheListWins) {
  EXPECT_EQ(nameForPath(typeMaps({{"name", "First"}, {"name", "Second"}}), kUserName), "First");
}

TEST(PathLookup, AnEmptyKeyPathFindsNothingEvenForAnEmptyRecordPath) {
  EXPECT_EQ(nameForPath(typeMaps({{"", "Empty"}}), Keys{}), std::nullopt);
  // containsPath follows the same empty-path rule as nameForPath.
  EXPECT_FALSE(containsPath(std::vector{IgnoredProperty(uuid(1), "")}, Keys{}));
}

TEST(PathLookup, AnEmptyRecordPathMatchesOnlyAnEmptyCandidate) {
  EXPECT_EQ(nameForPath(typeMaps({{"", "Empty"}}), kUserName), std::nullopt);
  // Keys{""} joins to "", so an empty record path matches it.
  EXPECT_EQ(nameForPath(typeMaps({{"", "Empty"}}), Keys{""}), "Empty");
  // The key "" under the root joins to "Unknown." and then to "".
  EXPECT_EQ(nameForPath(typeMaps({{"", "Empty"}}), Keys{"Unknown", ""}), "Empty");
}

TEST(PathLookup, DotsInsideKeysAreNotEscaped) {
  // The keys "a.b" then "c" join to the same text as "a", "b", "c".
  EXPECT_EQ(nameForPath(typeMaps({{"a.b.c", "Dotted"}}), Keys{"Unknown", "a.b", "c"}), "Dotted");
}

TEST(PathLookup, TextsCompareByCanonicalEquivalenceWithoutTrimmingOrCaseFolding) {
  // The composed and decomposed spellings of "café" are equal, but case and trailing spaces still
  // matter.
  EXPECT_EQ(nameForPath(typeMaps({{"caf\u00e9", "Cafe"}}), Keys{"Unknown", "cafe\u0301"}), "Cafe");
  EXPECT_EQ(nameForPath(typeMaps({{"Name", "X"}}), kUserName), std::nullopt);
  EXPECT_EQ(nameForPath(typeMaps({{"name ", "X"}}), kUserName), std::nullopt);
}

TEST(PathLookup, NothingIsDistinctFromAnEmptyResult) {
  // A record mapped to "" is found and returns an empty string, not nullopt.
  EXPECT_EQ(nameForPath(typeMaps({{"name", ""}}), kUserName), std::optional<std::string>(""));
  std::vector<SwiftMeta::PropertyEnumMap> enumMaps{{uuid(1), "name", {}}};
  std::optional<std::vector<SwiftMeta::PropertyEnumMap::Case>> cases =
      casesForPath(enumMaps, kUserName);
  ASSERT_TRUE(cases.has_value());
  // An enum map with no cases still counts as a hit.
  EXPECT_TRUE(cases->empty());
  EXPECT_EQ(casesForPath(enumMaps, Keys{"Unknown", "other"}), std::nullopt);
}

TEST(PathLookup, EveryLookUpFollowsTheSameRule) {
  std::vector<PropertyNameMap> propertyMaps{{uuid(1), "name", "short"},
                                            {uuid(2), "user.name", "long"}};
  EXPECT_EQ(nameForPath(propertyMaps, kUserName), "long");

  std::vector<SwiftMeta::IdentifiableType> identifiable{{uuid(1), "name", "a"},
                                                        {uuid(2), "user.name", "b"}};
  // keyForPath, casesForPath and containsPath pick the longest trailing match just as nameForPath
  // does.
  EXPECT_EQ(keyForPath(identifiable, kUserName), "b");

  SwiftMeta::PropertyEnumMap::Case active(uuid(3), "active", "A");
  std::vector<SwiftMeta::PropertyEnumMap> enumMaps{{uuid(1), "name", {}},
                                                   {uuid(2), "user.name", {active}}};
  EXPECT_EQ(casesForPath(enumMaps, kUserName), std::vector{active});

  EXPECT_TRUE(containsPath(std::vector{IgnoredProperty(uuid(1), "user.name")}, kUserName));
  EXPECT_TRUE(containsPath(std::vector{DictionaryObject(uuid(1), "name")}, kUserName));
  // The whole path, root included, counts as a trailing part.
  EXPECT_TRUE(containsPath(std::vector{ValueMeta::OptionalProperty(uuid(1), "Unknown.user.name")},
                           kUserName));
  EXPECT_FALSE(containsPath(std::vector{ValueMeta::OptionalProperty(uuid(1), "user")}, kUserName));
  EXPECT_FALSE(containsPath(std::vector<IgnoredProperty>{}, kUserName));
}

// The index that generation builds once must select exactly the record the rule selects. Keys
// and paths are drawn from a few texts that hold dots, nothing, and both spellings of "café",
// so that ties, dotted keys, empty parts and canonical equivalence all come up.
TEST(PathIndex, SelectsTheSameRecordAsTheRuleForEveryPathAndList) {
  // The pool of keys includes dots, an empty key and both spellings of "café".
  const std::vector<std::string> words{"a", "b", "a.b", "", "caf\u00e9", "cafe\u0301", "Unknown"};
  // The fixed seed makes every run draw the same lists and paths.
  std::mt19937 random(7);
  // The bound n is inclusive, so pick(6) gives 0 to 6.
  const auto pick = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n)(random);
  };
  const auto keysOf = [&](std::size_t count) {
    Keys keys;
    for (std::size_t i = 0; i < count; ++i) keys.push_back(words[pick(words.size() - 1)]);
    return keys;
  };
  const auto joined = [](const Keys& keys) {
    std::string path;
    for (std::size_t i = 0; i < keys.size(); ++i) path += (i ? "." : "") + keys[i];
    return path;
  };
  int matched = 0;
  for (int list = 0; list < 300; ++list) {
    std::vector<TypeNameMap> maps;
    const std::size_t size = pick(6);
    for (std::size_t i = 0; i < size; ++i) {
      // Each record path has 1 to 3 keys, and its name is its list index so the test can see which
      // record won.
      maps.emplace_back(uuid(static_cast<int>(i) + 1), joined(keysOf(1 + pick(2))),
                        std::to_string(i));
    }
    const IndexedRecords<TypeNameMap> indexed(maps);
    for (int path = 0; path < 40; ++path) {
      // Paths have 0 to 4 keys, so empty paths also come up.
      const Keys keys = keysOf(pick(4));
      const TypeNameMap* byRule = recordForPath(maps, keys);
      const TypeNameMap* byIndex = indexed.find(keys);
      // The rule and the index must both find a record or both find none.
      ASSERT_EQ(byRule == nullptr, byIndex == nullptr) << joined(keys);
      if (byRule) {
        EXPECT_EQ(byIndex->name(), byRule->name()) << joined(keys);
        ++matched;
      }
    }
  }
  // At least 1000 hits show that the random draw actually produced matching cases.
  EXPECT_GT(matched, 1000);  // the draw does reach the interesting cases
}

TEST(PathIndex, KeepsTheRuleOrderAmongTiesAndLongerParts) {
  const auto find = [](std::vector<TypeNameMap> maps, const Keys& keys) {
    const IndexedRecords<TypeNameMap> indexed(std::move(maps));
    const TypeNameMap* found = indexed.find(keys);
    return found ? std::optional<std::string>(found->name()) : std::nullopt;
  };
  EXPECT_EQ(find(typeMaps({{"name", "First"}, {"name", "Second"}}), kUserName), "First");
  // Canonically equal paths tie too: the first of the two spellings wins.
  EXPECT_EQ(find(typeMaps({{"cafe\u0301", "Decomposed"}, {"caf\u00e9", "Composed"}}),
                 Keys{"Unknown", "caf\u00e9"}),
            "Decomposed");
  EXPECT_EQ(
      find(typeMaps({{"name", "Short"}, {"user.name", "Long"}, {"user.name", "Later"}}), kUserName),
      "Long");
  EXPECT_EQ(find(typeMaps({{"user.name", "Trailing"}, {"Unknown.user.name", "Whole"}}), kUserName),
            "Whole");
  EXPECT_EQ(find(typeMaps({{"Unknown.user", "Middle"}}), kUserName), std::nullopt);
  EXPECT_EQ(find(typeMaps({{"", "Empty"}}), Keys{}), std::nullopt);
  EXPECT_EQ(find(typeMaps({{"b.c", "Dotted"}}), Keys{"Unknown", "a", "b.c"}), "Dotted");
  // "c" is only part of the key "b.c", not a whole trailing key, so it does not match.
  EXPECT_EQ(find(typeMaps({{"c", "Part"}}), Keys{"Unknown", "a", "b.c"}), std::nullopt);
  EXPECT_EQ(find({}, kUserName), std::nullopt);
}

// Generation reads its maps through an index built once; names come out as from the list.
TEST(PathIndex, IndexedOptionsNameAsTheirListsDo) {
  SwiftMeta meta;
  meta._typeNameMaps = typeMaps({{"name", "Short"}, {"user.name", "Long"}, {"user.name", "Late"}});
  meta._propertyNameMaps =
      std::vector<PropertyNameMap>{{uuid(9), "id", "identifier"}, {uuid(10), "id", "later"}};
  // Names read through the index must match names read from the lists, including the first-of-ties
  // rule.
  const SwiftMeta indexed = withIndexedNameMaps(meta);
  EXPECT_EQ(mappedTypeName(indexed, kUserName), "Long");
  EXPECT_EQ(mappedTypeName(indexed, Keys{"Unknown", "other"}), std::nullopt);
  EXPECT_EQ(mappedPropertyName(indexed, Keys{"Unknown", "user", "id"}), "identifier");
  EXPECT_EQ(mappedTypeName(meta, kUserName), "Long");
  // Equality ignores the index, so the indexed copy still equals the original.
  EXPECT_TRUE(indexed == meta);  // the index is no setting
}

}  // namespace
}  // namespace telvar
