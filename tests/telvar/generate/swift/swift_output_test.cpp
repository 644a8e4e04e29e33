// What the golden files cannot show: hand-built code models the inference never makes, and odd
// option values that must not crash.
#include <string>

#include <gtest/gtest.h>

#include "telvar/generate/generate.h"
#include "telvar/generate/swift/swift_renderers.h"
#include "telvar/model/model.h"

namespace telvar::generate::swift {
namespace {

// Builds a Model whose only option is Swift's, carrying meta; every other positional option is
// left empty.
Model modelWith(std::string input, SwiftMeta meta) {
  return Model(Uuid::random(), std::move(input), std::nullopt, std::nullopt, std::nullopt,
               std::nullopt, SwiftOptions(std::nullopt, std::move(meta)), std::nullopt,
               std::nullopt, std::nullopt, std::nullopt);
}

Property property(Names names, PropertyType type) {
  return Property{std::move(names), std::move(type)};
}

// An optional with no wrapped type is written "Any?"; inside a dictionary the optional around an
// array loses its question mark, and an interval date is still Date.
TEST(SwiftRenderer, WritesTypeTextsTheInferenceNeverMakes) {
  const SwiftRenderer renderer(SwiftMeta{}, Indentation::default_());
  const auto any = PropertyType::optional(std::nullopt);
  EXPECT_EQ(renderer.baseType(any), "Any?");
  EXPECT_EQ(renderer.baseType(PropertyType::dictionary(any)), "[String: Any?]");
  EXPECT_EQ(renderer.baseType(PropertyType::dictionary(PropertyType::optional(
                PropertyType::array(PropertyType::primitive(Primitive::int_()))))),
            "[String: [Int]]");
  EXPECT_EQ(renderer.baseType(
                PropertyType::primitive(Primitive::date(Value::DateKind::timeIntervalSince1970))),
            "Date");
}

TEST(SwiftRenderer, EnumMapNamesTheEnumerationInEveryShape) {
  SwiftMeta meta;
  // An enum map with no cases still names the enumeration: the key "kinds" becomes "Kind".
  meta.setPropertyEnumMaps({SwiftMeta::PropertyEnumMap(Uuid::random(), "kinds", {})});
  const SwiftRenderer renderer(meta, Indentation::default_());
  const Names names{"Unknown", "kinds"};
  const auto kind = PropertyType::enum_(Enum{names, Enum::RawType::string, {}});
  // A nullable list of nullable values keeps both question marks.
  EXPECT_EQ(renderer.type(property(
                names, PropertyType::optional(PropertyType::array(PropertyType::optional(kind))))),
            "[Kind?]?");
  // The map names a member that is no enumeration: its own type stays.
  EXPECT_EQ(renderer.type(property(names, PropertyType::primitive(Primitive::double_()))),
            "Double");
}

// A caller's own nested object may list its members at its holder's path: naming them afresh
// must leave the holder's names, still being written, as they were.
TEST(SwiftRenderer, NestedMembersAtTheHoldersPathKeepTheHoldersNames) {
  // The child lists its member at the holder's path {"R", "zzz"} rather than under "a", so naming
  // it reuses the path whose names the parent is still writing.
  const Object child{{"R", "a"},
                     {property({"R", "zzz"}, PropertyType::primitive(Primitive::int_()))}};
  const Object parent{
      {"R"},
      {property({"R", "a"}, PropertyType::object(child)),
       property({"R", "first_long_member_name"}, PropertyType::primitive(Primitive::int_())),
       property({"R", "second_long_member_name"}, PropertyType::primitive(Primitive::string()))}};
  const SwiftRenderer renderer(SwiftMeta{}, Indentation::default_());
  const std::string text = renderer.objectDeclaration(parent, 0);
  // Both long members must still come out camel-cased after the child has been named.
  EXPECT_NE(text.find("let firstLongMemberName: Int"), std::string::npos) << text;
  EXPECT_NE(text.find("let secondLongMemberName: String"), std::string::npos) << text;
  EXPECT_NE(text.find("let zzz: Int"), std::string::npos) << text;
}

TEST(SwiftRenderer, RendersAPropertyCodeAsItsLine) {
  // One tab per level, so level 1 gives a single tab; "default" is backquoted in the declaration,
  // and typePath gives the holder's name, not the property's.
  const SwiftRenderer renderer(SwiftMeta{}, Indentation{1, "\t"});
  const Code code = Code::property(
      property({"Unknown", "default"}, PropertyType::primitive(Primitive::string())));
  EXPECT_EQ(renderer.render(code, 1), "\tlet `default`: String");
  EXPECT_EQ(renderer.typePath(code, {}), "Unknown");
  // A primitive type declares nothing, so render returns no text.
  EXPECT_EQ(renderer.render(Code::propertyType(PropertyType::primitive(Primitive::int_())), 0),
            std::nullopt);
}

// Keys of dictionary objects declare no type and are left out of an extension's type path,
// matched as canonically equal texts, from the first path named to the last.
TEST(SwiftRenderer, TypePathsLeaveOutDictionaryKeysInEitherSpelling) {
  const SwiftRenderer renderer(SwiftMeta{}, Indentation::default_());
  const Code code = Code::property(property({"Root", "caf\u00e9", "user", "name"},
                                            PropertyType::primitive(Primitive::string())));
  EXPECT_EQ(renderer.typePath(code, {}), "Root.Caf\u00e9.User");
  EXPECT_EQ(renderer.typePath(code, {"other", "cafe\u0301"}), "Root.User");
  EXPECT_EQ(renderer.typePath(code, {"user"}), "Root.Caf\u00e9");
}

TEST(SwiftRenderer, WritesEachPieceAtTheLevelAsked) {
  const SwiftRenderer renderer(SwiftMeta{}, Indentation{0, "  "});
  const std::vector<Property> renamed{
      property({"Root", "first_name"}, PropertyType::primitive(Primitive::string())),
      property({"Root", "default"}, PropertyType::primitive(Primitive::int_()))};
  // CodingKeys appear only when some key differs from its Swift name; "default" alone needs no raw
  // value, so the next line gets no enum at all.
  EXPECT_EQ(renderer.codingKeys(renamed, 1),
            "  private enum CodingKeys: String, CodingKey {\n"
            "    case firstName = \"first_name\"\n"
            "    case `default`\n"
            "  }");
  EXPECT_EQ(renderer.codingKeys({renamed[1]}, 1), std::nullopt);
  // Plain keys are written as they are; any byte Swift escapes sends a key through the escapes.
  EXPECT_EQ(renderer.codingKeys({property({"Root",
                                           "a\x01"
                                           "b\x7F"
                                           "\xC3\xA9 \"c\\"},
                                          PropertyType::primitive(Primitive::int_()))},
                                0),
            "private enum CodingKeys: String, CodingKey {\n"
            "  case aB\xC3\x89"
            "C = \"a\\u{1}b\\u{7F}\xC3\xA9 \\\"c\\\\\"\n"
            "}");
  // At level 0 the assignment is still indented one unit, and the key is read by member access on
  // json.
  EXPECT_EQ(renderer.decodeExpression(renamed[0], 0), "  firstName = json.first_name.string()");
  EXPECT_EQ(renderer.jsonInitializer(renamed, 1),
            "  init(json: SorbelJSON) {\n"
            "    firstName = json.first_name.string()\n"
            "    `default` = json.default.int()\n"
            "  }");
  // "default" is bare as an argument label and after "self.", and backquoted only where it stands
  // as a value.
  EXPECT_EQ(renderer.memberwiseInitializer(renamed, 0),
            "init(firstName: String, default: Int) {\n"
            "  self.firstName = firstName\n"
            "  self.default = `default`\n"
            "}");
}

TEST(SwiftRenderer, WritesADeclarationAfterWhatThePrinterHolds) {
  const SwiftRenderer renderer(SwiftMeta{}, Indentation{0, "  "});
  std::string text = "// before";
  // The printer appends to text at level 1: the first line follows "// before" with no break, and
  // write starts the declaration on a new line at the printer's level.
  CodePrinter p(text, "  ", 1);
  p.line("// first");
  const Code code =
      Code::property(property({"Root", "name"}, PropertyType::primitive(Primitive::string())));
  // write reports whether it added a declaration.
  EXPECT_TRUE(renderer.write(p, code));
  // A primitive type declares nothing and leaves the text as it was.
  EXPECT_FALSE(renderer.write(p, Code::propertyType(PropertyType::primitive(Primitive::int_()))));
  EXPECT_EQ(text, "// before  // first\n  let name: String");
}

TEST(SwiftRenderer, ReadsTheMembersOfTheJsonTypeBySubscript) {
  const SwiftRenderer renderer(SwiftMeta{}, Indentation::default_());
  EXPECT_EQ(renderer.jsonAccessor("name"), "json.name");
  // Keys this test treats as the JSON type's own members (isNull, photoUrl), keys Swift keeps
  // after a dot (self, Type) and keys needing escapes go through the subscript, with quotes and
  // backslashes escaped.
  EXPECT_EQ(renderer.jsonAccessor("isNull"), "json[\"isNull\"]");
  EXPECT_EQ(renderer.jsonAccessor("photoUrl"), "json[\"photoUrl\"]");
  EXPECT_EQ(renderer.jsonAccessor("self"), "json[\"self\"]");
  EXPECT_EQ(renderer.jsonAccessor("Type"), "json[\"Type\"]");
  EXPECT_EQ(renderer.jsonAccessor("a\"b"), "json[\"a\\\"b\"]");

  SwiftMeta meta;
  meta.setAcronyms({Acronym(Uuid::random(), "")});
  // The empty acronym ends every key.
  EXPECT_EQ(SwiftRenderer(meta, Indentation::default_()).jsonAccessor("name"), "json[\"name\"]");
}

TEST(SwiftOutput, AcceptsEnumMapsWithEmptyNames) {
  // Starts from the default Swift meta with an enum map whose property name, case name and case
  // value are all empty, plus the sorbelModel protocol type.
  SwiftMeta meta = SwiftOptions::defaultSwiftMeta();
  meta.setPropertyEnumMaps({SwiftMeta::PropertyEnumMap(
      Uuid::random(), "", {SwiftMeta::PropertyEnumMap::Case(Uuid::random(), "", "")})});
  meta.setProtocolType(SwiftMeta::ProtocolType::sorbelModel);
  const auto out = swiftOutput(modelWith(R"({"": "x"})", meta));
  ASSERT_TRUE(out.has_value());
  EXPECT_NE(out->find("  enum __: String {\n  }"), std::string::npos) << *out;
  EXPECT_NE(out->find("__ = .init(rawValue: json[\"\"].string()) ?? <#TODO#>"), std::string::npos)
      << *out;
}

}  // namespace
}  // namespace telvar::generate::swift
