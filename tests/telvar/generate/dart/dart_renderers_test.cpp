/*
 * These tests check the Dart text produced for property types, type-name maps, fromJSON and toJSON
 * expressions, copyWith parameters and arguments, and whole class declarations. Small builders
 * make PropertyType trees, and `mapped` makes a DartMeta with one type-name map. Object types are
 * named through dartTypeName, so a key such as "items" shows up as "Item" in the output. Under a
 * default Indentation each level is two spaces, as the expected strings show.
 */
#include "telvar/generate/dart/dart_renderers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace telvar::generate::dart {
namespace {

using PT = PropertyType;

PT int_() { return PT::primitive(Primitive::int_()); }
PT any() { return PT::primitive(Primitive::any()); }
PT nullable(PT t) { return PT::optional(std::move(t)); }
// An optional with no inner type: the type of a value seen only as null.
PT nullOnly() { return PT::optional(std::nullopt); }
PT list(PT t) { return PT::array(std::move(t)); }

Names memberPath(std::string key) { return {"Unknown", std::move(key)}; }

// By default the object gets one int member, so it is never empty.
Object objectAt(std::string key,
                std::vector<Property> properties = {{{"Unknown", "k", "n"}, int_()}}) {
  return Object{memberPath(std::move(key)), std::move(properties)};
}

Property member(std::string key, PT type) { return Property{memberPath(std::move(key)), type}; }

// Returns a DartMeta holding one TypeNameMap from `key` to `name`. Each call gets a fresh random
// Uuid.
DartMeta mapped(std::string key, std::string name) {
  DartMeta meta;
  meta.setTypeNameMaps({TypeNameMap(Uuid::random(), std::move(key), std::move(name))});
  return meta;
}

TEST(DartBaseType, WritesDynamicForNothingKnownAndNullForOnlyNull) {
  const DartMeta meta;
  EXPECT_EQ(dartBaseType(any(), meta), "dynamic");
  EXPECT_EQ(dartBaseType(list(any()), meta), "List<dynamic>");
  EXPECT_EQ(dartBaseType(nullable(any()), meta), "dynamic?");
  // A type known only as null is written "Null", not as an optional of something.
  EXPECT_EQ(dartBaseType(nullOnly(), meta), "Null");
  EXPECT_EQ(dartBaseType(list(nullOnly()), meta), "List<Null>");
  // The "?" goes on the level that is optional: here the inner list, not the outer one.
  EXPECT_EQ(dartBaseType(list(nullable(list(int_()))), meta), "List<List<int>?>");
  // A date primitive is written "Date" whatever kind of date it is.
  EXPECT_EQ(
      dartBaseType(PT::primitive(Primitive::date(Value::DateKind::timeIntervalSince1970)), meta),
      "Date");
  EXPECT_EQ(dartBaseType(nullable(PT::object(objectAt("items"))), meta), "Item?");
}

TEST(DartType, PutsAMappedNameInPlaceOfTheInnermostType) {
  const DartMeta meta = mapped("grid", "Matrix");
  // The mapped name replaces everything inside the outermost list. That list and every optional
  // marker around it stay: a list of lists of int becomes "List<Matrix>", and an optional outer
  // list becomes "List<Matrix>?".
  EXPECT_EQ(dartType(member("grid", list(list(int_()))), meta), "List<Matrix>");
  EXPECT_EQ(dartType(member("grid", list(nullable(int_()))), meta), "List<Matrix?>");
  EXPECT_EQ(dartType(member("grid", nullable(list(list(int_())))), meta), "List<Matrix>?");
  EXPECT_EQ(dartType(member("grid", nullOnly()), meta), "Matrix?");
  EXPECT_EQ(dartType(member("grid", int_()), meta), "Matrix");
  // A dictionary property gives an empty type text, even when its key is mapped.
  EXPECT_EQ(dartType(member("grid", PT::dictionary(int_())), meta), "");
  EXPECT_EQ(dartType(member("other", int_()), meta), "int");
}

TEST(DartFromJSON, KeepsAMappedPrimitivesReadingAndWriting) {
  const DartMeta meta = mapped("created", "DateTime");
  const Property p = member("created", PT::primitive(Primitive::string()));
  // A mapped primitive is read and written as the raw JSON value, with no conversion. Depth 2
  // gives four spaces of indent.
  EXPECT_EQ(dartFromJSON(p, 2, Indentation{}, meta), "    created: json[\"created\"],");
  EXPECT_EQ(dartToJSON(p, 2, Indentation{}, meta), "    \"created\": created,");
}

TEST(DartFromJSON, NamesNestedListsFromTheirInnermostTypeDespiteAMap) {
  const DartMeta meta = mapped("grid", "Matrix");
  // The map changes only the declared type. The fromJSON conversion is still built from
  // List<List<int>>.
  EXPECT_EQ(dartFromJSON(member("grid", list(list(int_()))), 0, Indentation{}, meta),
            "grid: List<List<int>>.from(json[\"grid\"].map((x) => List<int>.from(x.map((x) => "
            "x)))),");
}

TEST(DartFromJSON, ConvertsEveryLevelOfAnOptionalListOfLists) {
  const DartMeta meta;
  const Property p = member("m", nullable(list(list(PT::object(objectAt("m"))))));
  // The optional is checked once, at the outer level. Each list level then gets its own
  // List<...>.from(...map...), and each object is converted with M.fromJSON. toJSON writes
  // List<dynamic> at every level, forces "m!" after the null check, and calls x.toJSON() on each
  // object.
  EXPECT_EQ(dartFromJSON(p, 0, Indentation{}, meta),
            "m: json[\"m\"] == null ? null : List<List<M>>.from(json[\"m\"].map((x) => "
            "List<M>.from(x.map((x) => M.fromJSON(x))))),");
  EXPECT_EQ(dartToJSON(p, 0, Indentation{}, meta),
            "\"m\": m == null ? null : List<dynamic>.from(m!.map((x) => "
            "List<dynamic>.from(x.map((x) => x.toJSON())))),");
}

TEST(DartCopyWith, AddsTheQuestionMarkOnlyToTypesThatAreNotNullable) {
  const DartMeta meta;
  const std::vector<std::string> lines{
      dartCopyWithParameter(member("a", int_()), meta, "  "),
      dartCopyWithParameter(member("b", nullable(int_())), meta, "  "),
      dartCopyWithParameter(member("c", nullOnly()), meta, "  "),
      dartCopyWithParameter(member("d", any()), meta, "  "),
      dartCopyWithArgument(member("a", int_()), meta, "  ")};
  EXPECT_EQ(lines, (std::vector<std::string>{"  int? a,", "  int? b,", "  Null c,", "  dynamic d,",
                                             "  a: a ?? this.a,"}));
}

TEST(DartRendered, GivesADeclarationOnlyForObjectsAndProperties) {
  const DartMeta meta;
  const Indentation level1{1, "\t"};
  // A property renders as a declaration at the given level, here one tab.
  EXPECT_EQ(dartRendered(Code::property(member("a", int_())), meta, level1), "\tint a;");
  EXPECT_FALSE(dartRendered(Code::dictionary(Dictionary{memberPath("d"), int_()}), meta, level1));
  EXPECT_FALSE(dartRendered(Code::propertyType(list(list(int_()))), meta, level1));
  EXPECT_FALSE(dartRendered(Code::propertyType(nullOnly()), meta, level1));
  const auto nested =
      dartRendered(Code::propertyType(list(nullable(PT::object(objectAt("items"))))), meta, level1);
  ASSERT_TRUE(nested);
  // The first 13 characters are the tab plus "class Item {".
  EXPECT_EQ(nested->substr(0, 13), "\tclass Item {");
}

TEST(DartClass, RenamesMembersNamedLikeTheClassOrATypeItRefersTo) {
  DartMeta meta;
  meta.setNeedsFromJSON(false);
  meta.setNeedsToJSON(false);
  // These mapped names equal the name of a referenced type ("Item") and the class's own name
  // ("Unknown"). In a class they still take a trailing "_", unlike a plain map hit.
  meta.setPropertyNameMaps({PropertyNameMap(Uuid::random(), "item", "Item"),
                            PropertyNameMap(Uuid::random(), "self", "Unknown")});
  const Object object{{"Unknown"},
                      {member("item", PT::object(objectAt("item"))), member("self", int_()),
                       member("name", int_())}};
  // With fromJSON and toJSON turned off, the output holds only the fields and the named-parameter
  // constructor.
  EXPECT_EQ(dartClass(object, meta, Indentation{}),
            "class Unknown {\n"
            "  Item Item_;\n"
            "  int Unknown_;\n"
            "  int name;\n"
            "\n"
            "  Unknown({\n"
            "    required this.Item_,\n"
            "    required this.Unknown_,\n"
            "    required this.name,\n"
            "  });\n"
            "}");
}

TEST(DartClass, KeepsEachMembersKeyAndTypeWithItsNameWhenSorted) {
  DartMeta meta;
  // Alphabetical order sorts by key, so "a", "m$" and "z\"q" come out in that order. Each member
  // keeps its own type and JSON key after the sort.
  meta.setPropertySortMethod(PropertySortMethod::alphabet);
  meta.setNeedsCopyWith(false);
  const Object object{{"Unknown"},
                      {member("z\"q", nullable(list(int_()))), member("m$", nullOnly()),
                       member("a", PT::object(objectAt("a")))}};
  const std::string text = dartClass(object, meta, Indentation{});
  // The fromJSON factory is found by its indented start, and the text before the first blank line
  // holds only the field declarations.
  const auto from = text.find("  factory");
  ASSERT_NE(from, std::string::npos);
  EXPECT_EQ(text.substr(0, text.find("\n\n")),
            "class Unknown {\n  A a;\n  Null m$;\n  List<int>? zQ;");
  // A key is written inside Dart strings with the quote escaped and "$" written as "\$", since
  // Dart would otherwise read "$" as string interpolation.
  EXPECT_EQ(
      text.substr(from),
      "  factory Unknown.fromJSON(Map<String, dynamic> json) => Unknown(\n"
      "    a: A.fromJSON(json[\"a\"]),\n"
      "    m$: json[\"m\\$\"],\n"
      "    zQ: json[\"z\\\"q\"] == null ? null : List<int>.from(json[\"z\\\"q\"].map((x) => x)),\n"
      "  );\n"
      "\n"
      "  Map<String, dynamic> toJSON() => {\n"
      "    \"a\": a.toJSON(),\n"
      "    \"m\\$\": m$,\n"
      "    \"z\\\"q\": zQ == null ? null : List<dynamic>.from(zQ!.map((x) => x)),\n"
      "  };\n"
      "}");
}

}  // namespace
}  // namespace telvar::generate::dart
