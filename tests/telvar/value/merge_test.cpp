#include "telvar/value/merge.h"

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "support/small_stack.h"
#include "support/stack_budget.h"
#include "support/value_print.h"
#include "telvar/code/code.h"
#include "telvar/parse/json_grammar.h"
#include "telvar/refine/rewrites.h"

namespace telvar {
namespace {

Value json(std::string_view text) {
  auto r = jsonValueParser().parse(text);
  EXPECT_TRUE(r) << text;
  return r ? r->output : Value::empty();
}

Value text(std::string s) { return Value::string(std::move(s)); }

// The fold of the values of each JSON text, described.
std::string fold(const std::vector<std::string_view>& texts) {
  std::vector<Value> values;
  for (auto t : texts) values.push_back(json(t));
  return describe(mergedElements(values));
}

std::string merge(const Value& a, const Value& b) { return describe(mergedWith(a, b)); }

TEST(Merge, FoldsSamplesFromTheLeft) {
  const std::pair<std::vector<std::string_view>, const char*> cases[] = {
      {{}, "empty"},
      {{R"({"a":[1,"x"]})"}, R"({"a": [1, "x"]})"},
      // Kinds that do not merge give `mixed`, and nothing that follows makes it known again.
      {{"1", "2.5", "\"x\""}, "mixed"},
      {{"1", "\"a\"", "2"}, "mixed"},
      {{"\"a\"", "1", "\"b\""}, "mixed"},
      {{R"({"x":1})", R"({"x":"a"})", R"({"x":2})"}, R"({"x": mixed})"},
      {{"1", "\"a\"", "null"}, "null(mixed)"},
      {{"null", "1", "\"a\"", "2"}, "null(mixed)"},
      // Scalars of one kind: int widens to double, a bool takes the argument's value, a text
      // keeps the receiver's unless that is a web address.
      {{"1", "2.5"}, "double(2.5)"},
      {{"2.5", "1"}, "double(2.5)"},
      {{"1", "2"}, "1"},
      {{"true", "false"}, "false"},
      {{"\"abc\"", "\"def\""}, "\"abc\""},
      {{"\"https://example.com/a\"", "\"def\""}, "\"def\""},
      {{"\"def\"", "\"https://example.com/a\""}, "\"def\""},
      // Other kinds do not merge; null makes the other side nullable once.
      {{"true", "1"}, "mixed"},
      {{"{}", "[]"}, "mixed"},
      {{"1", "null"}, "null(1)"},
      {{"null", "1"}, "null(1)"},
      {{"null", "null"}, "null"},
      {{"1", "null", "2.5", "null"}, "null(double(2.5))"},
      // Objects merge members; one-sided members become nullable unless already null.
      {{R"({"a":1})", R"({"a":2,"b":"x"})"}, R"({"a": 1, "b": null("x")})"},
      {{R"({"a":null})", "{}"}, R"({"a": null})"},
      // Key order: the receiver's keys, then the argument's new keys in its order.
      {{R"({"x":1,"b":true})", R"({"c":1,"x":2.5,"d":null,"b":false})"},
       R"({"x": double(2.5), "b": false, "c": null(1), "d": null})"},
      // Keys match by canonical equivalence; the receiver's spelling stays.
      {{"{\"caf\u00E9\":1}", "{\"cafe\u0301\":2.5}"}, "{\"caf\u00E9\": double(2.5)}"},
      // Arrays merge into one element folded from both sides.
      {{"[1]", "[2.5,3]"}, "[double(2.5)]"},
      {{"[1,2]", "[\"x\"]"}, "[mixed]"},
      // An empty list has seen nothing: it takes the other list's element as it is.
      {{"[]", "[1]", "[]"}, "[1]"},
      {{"[[1],[null]]", "[]"}, "[[null(1)]]"},
      {{R"([{"a":1}])", R"([{"b":2}])"}, R"([{"a": null(1), "b": null(2)}])"},
  };
  for (const auto& [texts, expected] : cases) {
    EXPECT_EQ(fold(texts), expected) << (texts.empty() ? "" : texts[0]);
  }
}

// Cases that parsing alone never produces, and nulls on either side.
TEST(Merge, RefinedCasesAndNullsOnEitherSide) {
  EXPECT_EQ(merge(Value::date(Value::DateKind::iso8601), text("2020")), "mixed");
  EXPECT_EQ(merge(Value::url({"https://a.example"}), json("1")), "mixed");
  Value e = Value::enum_({"R"}, Value::RawType::string, {{"a", "a"}});
  EXPECT_EQ(merge(e, e), "mixed");
  Value d = Value::dictionary({"R"}, json("1"));
  EXPECT_EQ(merge(d, d), "mixed");
  EXPECT_EQ(merge(text("a"), Value::empty()), "\"a\"");
  // `mixed` stays so on either side, and a null makes it nullable.
  EXPECT_EQ(merge(Value::mixed(), text("a")), "mixed");
  EXPECT_EQ(merge(json("[1]"), Value::mixed()), "mixed");
  EXPECT_EQ(merge(Value::empty(), Value::mixed()), "mixed");
  EXPECT_EQ(merge(Value::mixed(), Value::empty()), "mixed");
  EXPECT_EQ(merge(Value::mixed(), Value::null()), "null(mixed)");
  EXPECT_EQ(merge(Value::null(json("1")), Value::mixed()), "null(mixed)");
  EXPECT_EQ(merge(Value::null(), Value::null(json("1"))), "null(1)");
  EXPECT_EQ(merge(Value::null(json("1")), json("2.5")), "null(double(2.5))");
  // The receiver keeps its texts, URL and date kind; a null argument makes its inner value the
  // receiver of the inner merge.
  EXPECT_EQ(merge(text("x"), Value::null(text("y"))), "null(\"y\")");
  EXPECT_EQ(merge(Value::null(text("y")), text("x")), "null(\"y\")");
  const Value a = Value::url({"https://a.example"});
  EXPECT_EQ(merge(a, Value::url({"https://b.example"})), "url(https://a.example)");
  EXPECT_EQ(merge(a, text("plain")), "\"plain\"");
  EXPECT_EQ(merge(Value::date(Value::DateKind::timeIntervalText),
                  Value::date(Value::DateKind::timeIntervalText)),
            "date(interval text)");
  // Dates written in different ways do not merge, in either order.
  for (const auto& kinds :
       {std::pair{Value::DateKind::iso8601, Value::DateKind::timeIntervalSince1970},
        std::pair{Value::DateKind::iso8601, Value::DateKind::timeIntervalText},
        std::pair{Value::DateKind::timeIntervalSince1970, Value::DateKind::timeIntervalText}}) {
    EXPECT_EQ(merge(Value::date(kinds.first), Value::date(kinds.second)), "mixed");
    EXPECT_EQ(merge(Value::date(kinds.second), Value::date(kinds.first)), "mixed");
  }
}

// Detection runs on the one value a fold keeps: that value must be one every element would be
// detected as, whichever came first.
TEST(Merge, KeepsATextOrNumberThatDetectionTakesOnlyWhereAllAreSuch) {
  const std::pair<std::vector<std::string_view>, const char*> cases[] = {
      // Texts of one class keep the first, or the last of web addresses.
      {{R"("2024-01-01T00:00:00Z")", R"("2025-06-01T12:00:00.5+02:00")"},
       R"("2024-01-01T00:00:00Z")"},
      {{R"("1700000000")", R"("1.8e9")"}, R"("1700000000")"},
      {{R"("https://a.example/x")", R"("https://b.example/y")"}, R"("https://b.example/y")"},
      // Texts of different classes keep one that nothing detects, in either order.
      {{R"("2024-01-01T00:00:00Z")", R"("abc")"}, R"("abc")"},
      {{R"("abc")", R"("2024-01-01T00:00:00Z")"}, R"("abc")"},
      {{R"("1700000000")", R"("5")"}, R"("5")"},
      {{R"("5")", R"("1700000000")"}, R"("5")"},
      {{R"("2024-01-01T00:00:00Z")", R"("plain")", R"("https://a.example/x")"}, R"("plain")"},
      // ... or no text at all when there is none such.
      {{R"("https://a.example/x")", R"("2024-01-01T00:00:00Z")"}, R"("")"},
      {{R"("1700000000")", R"("2024-01-01T00:00:00Z")", R"("1800000000")"}, R"("")"},
      // Numbers above the time-interval threshold are kept only over others above it.
      {{"1700000000", "5"}, "5"},
      {{"5", "1700000000"}, "5"},
      {{"1000000000", "1700000000"}, "1000000000"},
      {{"1700000000", "1800000000"}, "1700000000"},
      {{"2.5", "1.5e9"}, "double(2.5)"},
      {{"1.5e9", "2.5"}, "double(2.5)"},
      // A double on either side makes the kept number a double.
      {{"1.5e9", "5"}, "double(5)"},
      {{"5", "1.5e9"}, "double(5)"},
      {{"1700000000", "2.5"}, "double(2.5)"},
      {{"1.5e9", "1700000000"}, "double(1.5e+09)"},
      {{"1700000000", "1.5e9"}, "double(1.5e+09)"},
  };
  for (const auto& [texts, expected] : cases) {
    std::string what;
    for (auto t : texts) what += std::string(t) + " ";
    EXPECT_EQ(fold(texts), expected) << what;
  }
}

// A type as text with each object's properties sorted by key: the order of properties follows
// the order in which keys were first seen, which is no part of the type.
std::string typeText(const PropertyType& type) {
  switch (type.kind()) {
    case PropertyType::Kind::primitive: {
      const Primitive& primitive = type.primitiveValue();
      std::string out = std::to_string(static_cast<int>(primitive.kind()));
      if (primitive.kind() == Primitive::Kind::date) {
        out += "/" + std::to_string(static_cast<int>(primitive.dateKind()));
      }
      return out;
    }
    case PropertyType::Kind::object: {
      std::vector<std::string> members;
      for (const Property& p : type.objectValue().properties) {
        members.push_back(std::string(p.names.back()) + ":" + typeText(p.type));
      }
      std::sort(members.begin(), members.end());
      std::string out = "{";
      for (const std::string& m : members) out += m + ",";
      return out + "}";
    }
    case PropertyType::Kind::array:
      return "[" + typeText(type.arrayValue()) + "]";
    case PropertyType::Kind::optional:
      return type.optionalValue() ? "?" + typeText(*type.optionalValue()) : "null";
    case PropertyType::Kind::dictionary:
    case PropertyType::Kind::enum_:
      break;
  }
  return "unexpected";
}

// A small random JSON text of the kinds a sample mixes: scalars, nulls, lists and records that
// share some keys.
std::string randomJson(std::mt19937& random, int depth) {
  const int pick = static_cast<int>(random() % (depth > 2 ? 6 : 8));
  switch (pick) {
    case 0:
      return "null";
    case 1:
      return random() % 2 ? "true" : "false";
    case 2:
      return random() % 3 ? std::to_string(random() % 5) : "1700000000";
    case 3:
      return random() % 2 ? "2.5" : "1.5e9";
    case 4: {
      // A text of each class that detection tells apart, and one it takes for none.
      const char* texts[] = {"\"a\"", "\"https://example.com/x\"", "\"2024-01-02T03:04:05Z\"",
                             "\"1700000000\"", "\"7\""};
      return texts[random() % 5];
    }
    case 5:
      return "[]";
    case 6: {
      std::string out = "[";
      const int n = static_cast<int>(random() % 4);
      for (int i = 0; i < n; ++i) out += (i ? "," : "") + randomJson(random, depth + 1);
      return out + "]";
    }
    default: {
      std::string out = "{";
      bool first = true;
      for (const char* key : {"a", "b", "c"}) {
        if (random() % 3 == 0) continue;
        out += std::string(first ? "" : ",") + "\"" + key + "\":" + randomJson(random, depth + 1);
        first = false;
      }
      return out + "}";
    }
  }
}

// The type inferred for the list of `elements` in this order, as the road refines it with URL,
// ISO 8601 and time-interval detection on, or with every detection off.
std::string listType(const std::vector<std::string>& elements, bool detecting = true) {
  std::string text = "[";
  for (std::size_t i = 0; i < elements.size(); ++i) text += (i ? "," : "") + elements[i];
  text += "]";
  const ValueMeta meta = detecting ? ValueMeta(true, true, true) : ValueMeta();
  const Value refined = detected(json(text), meta, {}, Names{"Root"});
  return typeText(Code(refined).asPropertyType());
}

TEST(Merge, AListsTypeIsTheSameInEveryOrderOfItsElements) {
  std::mt19937 random(20261213);
  for (int sample = 0; sample < 300; ++sample) {
    std::vector<std::string> elements(2 + random() % 4);
    for (std::string& element : elements) element = randomJson(random, 0);
    std::sort(elements.begin(), elements.end());
    for (const bool detecting : {true, false}) {
      const std::string first = listType(elements, detecting);
      do {
        ASSERT_EQ(listType(elements, detecting), first)
            << ::testing::PrintToString(elements) << " detecting " << detecting;
      } while (std::next_permutation(elements.begin(), elements.end()));
    }
  }
}

TEST(Merge, AListIsOfDatesOrAddressesOnlyWhenEveryElementIsOne) {
  const std::string date = "0/0";      // an ISO 8601 date
  const std::string interval = "0/1";  // a time-interval date read from a number
  const std::string text = "4";
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{R"("2024-01-01T00:00:00Z")", R"("abc")"}, "[" + text + "]"},
      {{R"("2024-01-01T00:00:00Z")", R"("2025-01-01T00:00:00.25Z")"}, "[" + date + "]"},
      {{R"("https://a.example/x")", R"("x")"}, "[" + text + "]"},
      {{R"("https://a.example/x")", R"("2024-01-01T00:00:00Z")"}, "[" + text + "]"},
      {{R"("https://a.example/x")", R"("https://b.example")"}, "[5]"},
      {{"1700000000", "5"}, "[2]"},
      {{"1700000000", "1800000000"}, "[" + interval + "]"},
      {{"2.5", "1.5e9"}, "[3]"},
      {{"1.5e9", "1700000000"}, "[" + interval + "]"},
      {{"1700000000", "2.5"}, "[3]"},
  };
  for (auto [elements, expected] : cases) {
    std::sort(elements.begin(), elements.end());
    do {
      EXPECT_EQ(listType(elements), expected) << ::testing::PrintToString(elements);
    } while (std::next_permutation(elements.begin(), elements.end()));
  }
}

TEST(Merge, ALargeListReadInPiecesStaysMixedWhereverTheOddElementLies) {
  // Lists of 64 KB and more are read and folded in pieces on several threads: a record whose
  // member does not merge with the others' leaves it unknown whether it comes first, in a
  // middle piece or last, and a null anywhere makes it nullable.
  constexpr int kRecords = 6000;
  for (const int odd : {0, kRecords / 2, kRecords - 1}) {
    std::string text = "[";
    for (int i = 0; i < kRecords; ++i) {
      if (i > 0) text += ",";
      text += i == odd ? R"({"x":"a","y":null})" : R"({"x":1,"y":[1.5]})";
    }
    text += "]";
    ASSERT_GT(text.size(), std::size_t{64} << 10);
    const Value refined = detected(json(text), ValueMeta(), {}, Names{"Root"});
    EXPECT_EQ(typeText(Code(refined).asPropertyType()), "[{x:6,y:?[3],}]") << odd;
  }
}

TEST(Merge, ObjectsAndArraysKeepTheReceiversNames) {
  ValueMap members;
  members.insertOrAssign("k", json("1"));
  Value a = Value::object({"Root", "a"}, members, {"k"});
  Value b = Value::object({"Root", "b"}, members, {"k"});
  EXPECT_EQ(merge(a, b), R"({<Root.a> "k": 1})");
  EXPECT_EQ(merge(Value::array({"A"}, {}), Value::array({"B"}, {})), "[<A> empty]");
  // Through a null argument the inner value is the receiver, so its names win.
  EXPECT_EQ(merge(a, Value::null(b)), R"(null({<Root.b> "k": 1}))");
}

TEST(Merge, DeeplyNestedSamplesMergeWithoutExhaustingTheStack) {
  std::string deep = std::string(511, '[') + R"({"a":1})" + std::string(511, ']');
  std::string other = std::string(511, '[') + R"({"b":2})" + std::string(511, ']');
  std::string expected =
      std::string(511, '[') + R"({"a": null(1), "b": null(2)})" + std::string(511, ']');
  const Value a = json(deep);
  const Value b = json(other);
  std::string merged;
  ASSERT_TRUE(testing::runOnSmallStack(testing::stackBudget(512 * 1024),
                                       [&] { merged = describe(mergedWith(a, b)); }));
  EXPECT_EQ(merged, expected);
}

}  // namespace
}  // namespace telvar

namespace telvar {
namespace {

TEST(Merge, RecordsWithKeysOfTheirOwnFoldAsTheStepByStepMerge) {
  // Wide records: each brings keys the others lack, in its own order, some equivalent under
  // canonical composition; the fold finds them by hashing and must keep the stepwise result,
  // key order included. Records of thousands of keys are looked up and appended on several
  // threads.
  for (const auto& [keys, stride, span] : {std::tuple{40, 7, 90}, std::tuple{3000, 1300, 9000}}) {
    std::vector<std::string> records;
    for (int r = 0; r < 6; ++r) {
      std::string record = "{";
      for (int k = 0; k < keys; ++k) {
        record += "\"k" + std::to_string((r * stride + k) % span) + "\":";
        record += (k + r) % 5 == 0 ? "null" : (k % 3 == 0 ? "\"t\"" : std::to_string(k));
        record += ",";
      }
      record += r % 2 ? R"("caf\u00e9":1,"o":{"x":1})" : R"("cafe\u0301":2.5,"o":{"y":null})";
      records.push_back(record + "}");
    }
    std::vector<Value> values;
    for (const std::string& record : records) values.push_back(json(record));
    std::vector<Value> repeated = values;
    repeated.insert(repeated.end(), values.begin(), values.end());
    Value stepwise = repeated.front();
    for (std::size_t i = 1; i < repeated.size(); ++i) stepwise = mergedWith(stepwise, repeated[i]);
    EXPECT_EQ(describe(mergedElements(repeated)), describe(stepwise)) << keys;
  }
}

TEST(Merge, AFoldOverManyRecordsEqualsTheStepByStepMerge) {
  // The fold changes its own accumulator in place where it can; the result must be the one of
  // merging step by step, whatever the mix of shapes, key orders, nulls and nested lists.
  const std::vector<std::string_view> records{
      R"({"a":1,"b":"x","c":{"d":[1,2],"e":null},"f":[{"g":1}]})",
      R"({"a":2.5,"b":"https://example.com","c":{"d":[],"e":"y"},"f":[{"g":2},{"g":null}]})",
      R"({"a":3,"b":"z","c":{"d":[3.5],"e":{"h":1}},"f":[]})",
      R"({"b":"w","a":4,"c":{"e":1,"d":[4]},"f":[{"g":"t"}]})",
      R"({"a":5,"b":null,"c":null,"f":[{"g":1,"i":true}]})",
      R"({"a":6,"b":"v","c":{"d":[[1],[2]],"e":2},"f":[{"g":1}],"j":[]})",
      R"({"a":7,"b":"u","c":{"d":[5],"e":3},"f":[{"g":2}]})",
      R"([1])",
  };
  for (std::size_t n = 1; n <= records.size(); ++n) {
    std::vector<Value> values;
    for (std::size_t i = 0; i < n; ++i) values.push_back(json(records[i]));
    Value stepwise = values.front();
    for (std::size_t i = 1; i < n; ++i) stepwise = mergedWith(stepwise, values[i]);
    // Repeats make the accumulator its own node early, so later steps are taken in place.
    std::vector<Value> repeated;
    for (int round = 0; round < 3; ++round)
      repeated.insert(repeated.end(), values.begin(), values.end());
    Value stepwiseRepeated = repeated.front();
    for (std::size_t i = 1; i < repeated.size(); ++i) {
      stepwiseRepeated = mergedWith(stepwiseRepeated, repeated[i]);
    }
    EXPECT_EQ(describe(mergedElements(values)), describe(stepwise)) << n;
    EXPECT_EQ(describe(mergedElements(repeated)), describe(stepwiseRepeated)) << n;
    // The inputs are left as they were.
    EXPECT_EQ(describe(values.front()), describe(json(records[0])));
  }
}

TEST(Merge, OptionalMembersFoldAsTheStepByStepMerge) {
  // Members absent from some records become nulls around their values, and the fold merges into
  // those in place: a null with or without a value, an object, a list of nullable objects, and
  // a value met only after its null must all come out as merging step by step gives.
  const std::vector<std::string_view> records{
      R"({"a":{"v":1},"b":null,"c":[{"x":1},null]})",
      R"({"b":{"w":"t"},"d":1})",
      R"({"a":null,"b":{"w":null,"z":2.5},"c":[null,{"y":true}]})",
      R"({"a":{"v":2.5,"u":"https://example.com"},"c":[],"d":null})",
      R"({"b":null,"d":"x","c":[{"x":null}]})",
      R"({"a":{"u":"s"},"b":{"w":"r"},"d":2})",
  };
  std::vector<Value> values;
  for (int round = 0; round < 3; ++round) {
    for (std::string_view record : records) values.push_back(json(record));
  }
  Value stepwise = values.front();
  for (std::size_t i = 1; i < values.size(); ++i) stepwise = mergedWith(stepwise, values[i]);
  EXPECT_EQ(describe(mergedElements(values)), describe(stepwise));
  EXPECT_EQ(describe(values[1]), describe(json(records[1])));  // the inputs are left as they were

  // Nulls with values on the argument's side too (merged samples are such nulls).
  std::vector<Value> nulls{json(R"({"a":1})"),
                           json("null"),
                           Value::null(json(R"({"b":2})")),
                           json(R"({"a":2.5,"c":[1]})"),
                           Value::null(json(R"({"c":[null]})")),
                           Value::empty(),
                           json("null")};
  Value stepwiseNulls = nulls.front();
  for (std::size_t i = 1; i < nulls.size(); ++i) {
    stepwiseNulls = mergedWith(stepwiseNulls, nulls[i]);
  }
  EXPECT_EQ(describe(mergedElements(nulls)), describe(stepwiseNulls));
}

}  // namespace
}  // namespace telvar
