/*
 * Tests how a detected Value tree becomes Code. Object properties follow key order and carry key
 * paths. Nulls become optional types, arrays are typed by their first element, and dictionaries
 * keep their key path only at the root. Enumeration and scalar roots give property-type code.
 * Further tests check that a wide object inferred in chunks equals one pass, that members share
 * their object's path storage, and that the deepest allowed nesting is fully inferred within a
 * small stack.
 */
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/small_stack.h"
#include "support/values.h"
#include "telvar/code/code.h"
#include "telvar/threads/chunks.h"

namespace telvar {
namespace {

using testing::integer;
using testing::object;
using testing::parsed;

PropertyType prim(Primitive p) { return PropertyType::primitive(p); }

TEST(Inference, ObjectPropertiesFollowKeyOrderWithTheirKeyPaths) {
  const Value root = object({"M"}, {{"a", integer(1)},
                                    {"b", Value::number(Value::Number::double_(2.5))},
                                    {"c", Value::string("x")},
                                    {"d", Value::bool_(true)}});
  const Code code(root);
  ASSERT_TRUE(code.is(Code::Kind::object));
  // Each property's names are the object's path "M" followed by its key, in the members' own order
  // a, b, c, d.
  EXPECT_EQ(code.objectValue(), (Object{{"M"},
                                        {{{"M", "a"}, prim(Primitive::int_())},
                                         {{"M", "b"}, prim(Primitive::double_())},
                                         {{"M", "c"}, prim(Primitive::string())},
                                         {{"M", "d"}, prim(Primitive::bool_())}}}));
}

TEST(Inference, KeysWithoutAMemberAreSkipped) {
  ValueMap members;
  members.insertOrAssign("b", integer(1));
  members.insertOrAssign("a", Value::bool_(false));
  const std::vector<Key> keys{"a", "gone", "b"};
  const auto properties =
      Object::inferredProperties(KeyList(keys.data(), nullptr, keys.size()), members, {"M"});
  EXPECT_EQ(properties, (std::vector<Property>{{{"M", "a"}, prim(Primitive::bool_())},
                                               {{"M", "b"}, prim(Primitive::int_())}}));
}

// A member of each kind the inference tells apart, by position.
Value wideMember(int i, const std::string& key) {
  // Nine kinds cycle with i mod 9, so each chunk of members contains every kind many times.
  switch (i % 9) {
    case 0:
      return integer(i);
    case 1:
      return Value::number(Value::Number::double_(0.5));
    case 2:
      return Value::string("text");
    case 3:
      return Value::null(integer(i));
    case 4:
      return Value::null();
    case 5:
      return object({"M", key}, {{"x", integer(1)}, {"y", Value::null(Value::string("t"))}});
    case 6:
      return Value::array({"M", key}, {Value::bool_(true)});
    case 7:
      return Value::array({"M", key}, {object({"M", key}, {{"z", integer(2)}})});
    default:
      return Value::null(object({"M", key}, {{"w", Value::bool_(false)}}));
  }
}

TEST(Inference, AWideObjectIsInferredAsInOnePass) {
  // Wide enough to be inferred in chunks on several threads: the properties, their paths and
  // types, must be those of one pass, whether the keys are the members' own or a list of their
  // own in another order with keys that have no member (runs of them leave some chunks empty).
  constexpr int kMembers = 5 * static_cast<int>(kMembersAChunk);
  // When the members split into a single chunk, there is no chunked inference to compare with.
  if (chunksFor(kMembers, kMembersAChunk) == 1) GTEST_SKIP() << "one processor: no chunks";
  ValueMap members;
  std::vector<Key> keys;
  for (int i = 0; i < kMembers; ++i) {
    const std::string key = "m" + std::to_string(i);
    members.appendAbsent(key, wideMember(i, key));
    keys.emplace_back(key);
    // Every seventh member is followed by a missing key. A run of missing keys also follows each
    // member past the first third, for up to 9000 members.
    if (i % 7 == 0 || (i > kMembers / 3 && i < kMembers / 3 + 9000)) {
      keys.emplace_back("gone" + std::to_string(i));
    }
  }
  // Reversed, the list order differs from the members' own, so the first property must be the last
  // member, m(kMembers - 1).
  std::reverse(keys.begin(), keys.end());
  const KeyList listed(keys.data(), nullptr, keys.size());
  const Value root = Value::object({"M"}, members);
  const std::vector<Property> chunked = Object::inferredProperties(listed, members, {"M"});
  const Code chunkedCode(root);
  // The two results above were computed before onePass. Both inferences below run while it is
  // alive and are the one-pass results they must match.
  const ChunkLimit onePass(1);
  const std::vector<Property> whole = Object::inferredProperties(listed, members, {"M"});
  ASSERT_EQ(whole.size(), static_cast<std::size_t>(kMembers));
  EXPECT_EQ(whole.front().names, (Names{"M", "m" + std::to_string(kMembers - 1)}));
  EXPECT_TRUE(chunked == whole);
  EXPECT_TRUE(chunkedCode == Code(root));
  EXPECT_EQ(chunkedCode.objectValue().properties.size(), static_cast<std::size_t>(kMembers));
}

TEST(Inference, MembersShareTheirObjectsKeyPath) {
  const Value inner = object({"M", "o"}, {{"a", integer(1)}, {"b", integer(2)}});
  const Code code(object({"M"}, {{"o", inner}, {"p", integer(3)}}));
  const auto& outer = code.objectValue().properties;
  const auto& members = outer.at(0).type.objectValue().properties;
  // An inner member's names are the inner object's path "M", "o" plus its own key.
  EXPECT_EQ(members.at(1).names, (Names{"M", "o", "b"}));
  // One copy of an object's path, however many members it has.
  EXPECT_EQ(members[0].names[1].data(), members[1].names[1].data());
  // The same sharing holds at the root: both outer properties point at one "M" string.
  EXPECT_EQ(outer[0].names[0].data(), outer.at(1).names[0].data());
}

TEST(Inference, ListsOfObjectsCarryTheMembersKeyPath) {
  // As the detection walk leaves it: the element has the array's key path.
  const Value element = object({"M", "users"}, {{"id", integer(7)}});
  // The array and its element both carry the path "M", "users", as detection leaves them.
  const Value root = object({"M"}, {{"users", Value::array({"M", "users"}, {element})}});
  const Object o{{"M", "users"}, {{{"M", "users", "id"}, prim(Primitive::int_())}}};
  EXPECT_EQ(Code(root).objectValue().properties.at(0).type,
            PropertyType::array(PropertyType::object(o)));
}

TEST(Inference, ListsLookOnlyAtTheFirstElement) {
  // An empty list gives an array of any, at each depth. In "[[1], \"x\"]" only [1] is looked at,
  // so the string is ignored and the type is an array of arrays of int.
  EXPECT_EQ(Code(parsed("[]")).propertyTypeValue(), PropertyType::array(prim(Primitive::any())));
  EXPECT_EQ(Code(parsed("[[]]")).propertyTypeValue(),
            PropertyType::array(PropertyType::array(prim(Primitive::any()))));
  EXPECT_EQ(Code(parsed("[[1], \"x\"]")).propertyTypeValue(),
            PropertyType::array(PropertyType::array(prim(Primitive::int_()))));
}

TEST(Inference, NullsBecomeOptionalTypes) {
  // A null without a sample becomes optional of nothing, and a null with an object sample becomes
  // optional of that object. An empty value becomes any, not optional.
  const Value root = object(
      {"M"},
      {{"n", Value::null()}, {"o", Value::null(object({"M", "o"}, {}))}, {"e", Value::empty()}});
  const Code code(root);
  const auto& properties = code.objectValue().properties;
  EXPECT_EQ(properties[0].type, PropertyType::optional(std::nullopt));
  EXPECT_EQ(properties[1].type,
            PropertyType::optional(PropertyType::object(Object{{"M", "o"}, {}})));
  EXPECT_EQ(properties[2].type, prim(Primitive::any()));
}

TEST(Inference, ScalarListAndEnumerationRootsGivePropertyTypeCode) {
  // A date root is not an object, so its code is property-type code holding the date primitive.
  EXPECT_EQ(Code(Value::date(Value::DateKind::timeIntervalSince1970)),
            Code::propertyType(prim(Primitive::date(Value::DateKind::timeIntervalSince1970))));
  EXPECT_TRUE(Code(parsed("[{}]")).is(Code::Kind::propertyType));
  const Value e = Value::enum_({"M", "level"}, Value::RawType::int_, {{"low", "1"}, {"high", "9"}});
  EXPECT_EQ(Code(e).propertyTypeValue(),
            PropertyType::enum_(
                Enum{{"M", "level"}, Enum::RawType::int_, {{"low", "1"}, {"high", "9"}}}));
}

TEST(Inference, DictionariesKeepTheirKeyPathOnlyAtTheRoot) {
  const Value values = object({"M", "map"}, {{"x", integer(1)}});
  const Value map = Value::dictionary({"M", "map"}, values);
  const Object o{{"M", "map"}, {{{"M", "map", "x"}, prim(Primitive::int_())}}};

  // At the root the dictionary code keeps its path "M", "map". Inside an object the property type
  // is a dictionary of the value type, with no path of its own.
  EXPECT_EQ(Code(map), Code::dictionary(Dictionary{{"M", "map"}, PropertyType::object(o)}));
  EXPECT_EQ(Code(object({"M"}, {{"map", map}})).objectValue().properties.at(0).type,
            PropertyType::dictionary(PropertyType::object(o)));
}

TEST(Inference, DeepestSampleInfersEveryLevel) {
  const Value root = parsed(testing::nestedJson(kMaxJsonDepth));
  const Code code(root);
  // Count the levels back down: objects and arrays alternate to the innermost int.
  int levels = 1;
  PropertyType type = code.objectValue().properties.at(0).type;
  while (true) {
    ++levels;
    if (type.is(PropertyType::Kind::array)) {
      type = type.arrayValue();
    } else if (type.is(PropertyType::Kind::object)) {
      // Every object in the nested sample has exactly one member.
      ASSERT_EQ(type.objectValue().properties.size(), 1u);
      type = type.objectValue().properties[0].type;
    } else {
      break;
    }
  }
  EXPECT_EQ(levels, kMaxJsonDepth + 1);
  EXPECT_EQ(type, prim(Primitive::int_()));
  // Inferring the same root again must give equal code.
  EXPECT_EQ(Code(root), code);
}

TEST(Inference, StackUseDoesNotGrowWithDepth) {
  const Value root = parsed(testing::nestedJson(kMaxJsonDepth));
  std::optional<Code> code;
  // The result is kept and released on this thread: only inference runs on the small stack.
  ASSERT_TRUE(testing::runOnSmallStack(64 * 1024, [&] { code.emplace(root); }));
  ASSERT_TRUE(code.has_value());
  EXPECT_TRUE(code->is(Code::Kind::object));
}

}  // namespace
}  // namespace telvar
