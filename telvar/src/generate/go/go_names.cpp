#include "telvar/generate/go/go_names.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <unordered_set>

#include <unicode/uchar.h>

#include "telvar/generate/identifiers.h"
#include "telvar/generate/literals.h"
#include "telvar/naming/names.h"
#include "telvar/naming/words.h"
#include "telvar/unicode/text.h"

namespace telvar::generate::go {
namespace {

constexpr std::array<std::string_view, 25> kGoKeywords{
    "break",  "case",        "chan", "const",   "continue", "default", "defer",
    "else",   "fallthrough", "for",  "func",    "go",       "goto",    "if",
    "import", "interface",   "map",  "package", "range",    "return",  "select",
    "struct", "switch",      "type", "var"};

// Go's identifier characters: letters (general category L), decimal digits and "_".
bool isGoLetter(int c) {
  if (c == '_') return true;
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return isUnicodeLetter(c);
}

bool isGoDigit(int c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  return u_charType(c) == U_DECIMAL_DIGIT_NUMBER;
}

// ASCII name characters by a table, because every character of every field name is looked up.
constexpr auto kAsciiNameCharacters = [] {
  std::array<bool, 128> table{};
  for (std::size_t c = 0; c < table.size(); ++c) {
    table[c] =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  }
  return table;
}();

bool mayStartGoName(char32_t c) { return isGoLetter(static_cast<int>(c)); }
bool mayContinueGoName(char32_t c) {
  if (c < 0x80) return kAsciiNameCharacters[c];
  return isGoLetter(static_cast<int>(c)) || isGoDigit(static_cast<int>(c));
}
// encoding/json sees exported fields only: a field name must begin with an upper-case letter.
bool mayStartGoField(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return u_isupper(static_cast<UChar32>(c)) != 0;
}

// Type names: Go's identifier characters, "_" before a digit or a keyword.
const IdentifierRules kGoTypeRules{mayStartGoName,
                                   mayContinueGoName,
                                   ForeignCharacter::dropped,
                                   'u',
                                   "_",
                                   "_",
                                   isGoKeyword,
                                   "_",
                                   ""};
// Field names: the same characters, "X" before a name that does not begin with a capital.
const IdentifierRules kGoFieldRules{
    mayStartGoField, mayContinueGoName, ForeignCharacter::dropped, 'u', "X", "_", nullptr, "", ""};

bool isBlank(std::string_view name) { return name == "_"; }

}  // namespace

bool isGoKeyword(std::string_view word) {
  return std::find(kGoKeywords.begin(), kGoKeywords.end(), word) != kGoKeywords.end();
}

std::string goIdentifier(std::string_view name) { return repairedIdentifier(name, kGoTypeRules); }

std::string goTypeName(const GoMeta& meta, const Names& path) {
  if (hasTypeNameMaps(meta)) {
    if (auto mapped = mappedTypeName(meta, path)) return std::move(*mapped);
  }
  std::string name = goIdentifier(typeName(meta, path));
  // Fields refer to their types by name, and Go cannot refer to the blank identifier.
  if (name == "_") name = "__";
  return name;
}

std::string goTypeName(const GoMeta& meta, const Names& path, const TypeNames* types) {
  if (types) {
    if (const std::string* name = types->find(path)) return *name;
  }
  return goTypeName(meta, path);
}

namespace {

std::string formedFieldName(const GoMeta& meta, KeyPath path) {
  // A formed name of ASCII letters and digits that begins with a capital is a field name as it is,
  // and the repair would hand back a copy of it for every member.
  std::string name = propertyName(meta, path);
  const auto isKept = [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x80 && kAsciiNameCharacters[byte];
  };
  if (name.empty() || name[0] < 'A' || name[0] > 'Z' ||
      !std::all_of(name.begin(), name.end(), isKept)) {
    name = repairedIdentifier(name, kGoFieldRules);
  }
  return name;
}

}  // namespace

std::string goFieldName(const GoMeta& meta, KeyPath path) {
  if (hasPropertyNameMaps(meta)) {
    if (auto mapped = mappedPropertyName(meta, path)) return std::move(*mapped);
  }
  return formedFieldName(meta, path);
}

NameList goFieldNames(const GoMeta& meta, const std::vector<Property>& properties) {
  // One more character a name for an "X" in front.
  NameList names = formedNames(
      properties, [&](const Property& property) { return goFieldName(meta, property.names); }, 1);
  return distinctNames(std::move(names), NumberStyle::appended, {}, nullptr, isBlank);
}

TypeNames goTypeNames(const Code& root, const GoMeta& meta) {
  TypeNames::Language language;
  language.formed = [&meta](const Names& path) { return goTypeName(meta, path); };
  language.isUsersOwn = [&meta](const Names& path) {
    return hasTypeNameMaps(meta) && mappedTypeName(meta, path).has_value();
  };
  // A type of ours named like a type the file refers to would stand for it.
  language.reservedIn = [](const Object*) {
    return std::unordered_set<std::string>{"URL", "Date"};
  };
  return TypeNames(root, language);
}

std::string goInlineRootName(const GoMeta& meta, std::string_view modelName) {
  std::string name = meta.modelPrefix();
  name += upperCamelCased(modelName);
  name = goIdentifier(name);
  // A sample is read into the root type by its name, and the blank identifier names nothing.
  if (name == "_") name = "__";
  return name;
}

std::string_view goJsonKey(KeyPath path) {
  return path.empty() ? std::string_view() : std::string_view(path.back());
}

std::string goTag(std::string_view key, bool omitEmpty) {
  // The tag's value is a Go string: quotes, backslashes and control characters are escaped in
  // it. The options after the key need no escape, so the key is escaped alone.
  const std::string_view options = goTagOptions(key, omitEmpty);
  // The tag itself is a raw string unless it holds a backquote, which would end one; escaping
  // adds none.
  const bool raw = key.find('`') == std::string_view::npos;
  std::string tag;
  if (raw) tag += '`';
  tag += "json:\"";
  tag += escaped(key, kGoLiteral);
  tag += options;
  tag += '"';
  if (raw) {
    tag += '`';
    return tag;
  }
  return quoted(tag, kGoLiteral);
}

}  // namespace telvar::generate::go
