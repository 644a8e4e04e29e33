#include "telvar/generate/schema/schema_renderers.h"

#include <algorithm>
#include <numeric>

#include "generate/programming_error.h"
#include "telvar/generate/code_printer.h"
#include "telvar/generate/literals.h"
#include "telvar/unicode/text.h"

namespace telvar::generate::schema {
namespace {

// The JSON key of a property: the last key of its key path, as the sample spells it.
std::string_view keyOf(const Property& property) {
  return property.names.empty() ? std::string_view() : std::string_view(property.names.back());
}

std::optional<std::string_view> primitiveFormat(const PropertyType* type) {
  if (!type || !type->is(PropertyType::Kind::primitive)) return std::nullopt;
  const Primitive& primitive = type->primitiveValue();
  switch (primitive.kind()) {
    case Primitive::Kind::url:
      return "uri";
    case Primitive::Kind::date:
      // A time interval is a number of seconds, which no string format describes.
      if (primitive.dateKind() == Value::DateKind::iso8601) return "date-time";
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

template <typename... Parts>
void line(CodePrinter& p, std::int64_t depth, const Parts&... parts) {
  auto at = p.indented(depth);
  p.line(parts...);
}

void member(CodePrinter& p, std::int64_t depth, std::string_view key, std::string_view value) {
  line(p, depth, '"', key, "\": \"", value, '"');
}

// The "type" member; a type that was null somewhere allows null too.
void typeMember(CodePrinter& p, std::int64_t depth, std::string_view name, bool nullable) {
  if (nullable) {
    line(p, depth, "\"type\": [\"", name, "\", \"null\"]");
  } else {
    member(p, depth, "type", name);
  }
}

// Whether a property's schema holds an object.
bool holdsObject(const PropertyType& type) {
  const PropertyType* inner = type.innermost(Wrappers::listsAndNullables);
  return inner && inner->is(PropertyType::Kind::object);
}

// The positions of `properties` in writing order; empty for their own order, so that a wide
// object in its own order needs no list of positions.
std::vector<std::size_t> writingOrder(const std::vector<Property>& properties,
                                      PropertySortMethod sortMethod) {
  std::vector<std::size_t> order;
  if (sortMethod == PropertySortMethod::alphabet) {
    order.resize(properties.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      return textCompare(keyOf(properties[a]), keyOf(properties[b])) < 0;
    });
  }
  return order;
}

void writeObject(CodePrinter& p, const std::vector<Property>& properties, std::int64_t depth,
                 bool nullable, PropertySortMethod sortMethod);

// Writes the schema of `type` after a key at `depth`; a list's "items" go one level deeper.
// Schemas nest as deep as the sample does, one or two calls per level, which the grammar's depth
// limit keeps small.
void writeSchema(CodePrinter& p, const PropertyType& type, std::int64_t depth,
                 PropertySortMethod sortMethod) {
  const PropertyType* bare = type.innermost(Wrappers::nullables);
  const bool nullable = type.is(PropertyType::Kind::optional) && bare;
  if (bare && bare->is(PropertyType::Kind::object)) {
    writeObject(p, bare->objectValue().properties, depth, nullable, sortMethod);
    return;
  }
  // Each member on its own line; a type of which nothing is known has none, which leaves the
  // braces on two lines of their own.
  p.add('{');
  bool first = true;
  auto next = [&] {
    if (!first) p.add(',');
    first = false;
  };
  if (auto name = typeName(type)) {
    next();
    typeMember(p, depth + 1, *name, nullable);
  }
  if (auto format = formatName(type)) {
    next();
    member(p, depth + 1, "format", *format);
  }
  if (bare && bare->is(PropertyType::Kind::array)) {
    next();
    line(p, depth + 1, "\"items\": ");
    writeSchema(p, bare->arrayValue(), depth + 1, sortMethod);
  }
  line(p, depth, '}');
}

// Writes a property, its key and its schema, at `depth`.
void writeProperty(CodePrinter& p, const Property& property, std::int64_t depth,
                   PropertySortMethod sortMethod) {
  // Most keys need no escape: written in place, without a literal of their own.
  if (const std::string_view key = keyOf(property); isPlainLiteral(key)) {
    line(p, depth, '"', key, "\": ");
  } else {
    line(p, depth, jsonStringLiteral(key), ": ");
  }
  writeSchema(p, property.type, depth, sortMethod);
}

// Writes the schema of an object with `properties` after a key at `depth` (or at the start).
void writeObject(CodePrinter& p, const std::vector<Property>& properties, std::int64_t depth,
                 bool nullable, PropertySortMethod sortMethod) {
  const std::vector<std::size_t> order = writingOrder(properties, sortMethod);
  auto at = [&](std::size_t position) { return order.empty() ? position : order[position]; };
  p.add('{');
  typeMember(p, depth + 1, "object", nullable);
  p.add(',');
  line(p, depth + 1, "\"properties\": {");
  for (std::size_t next = 0; next < properties.size();) {
    p.settle();
    // A run of properties that hold no object (all of a wide record's) is written as the
    // members of a type are.
    std::size_t runEnd = next;
    while (runEnd < properties.size() && !holdsObject(properties[at(runEnd)].type)) ++runEnd;
    if (runEnd > next) {
      p.members(runEnd - next, [&, first = next](CodePrinter& q, std::size_t i) {
        if (first + i > 0) q.add(',');
        writeProperty(q, properties[at(first + i)], depth + 2, sortMethod);
      });
      next = runEnd;
      continue;
    }
    if (next > 0) p.add(',');
    writeProperty(p, properties[at(next++)], depth + 2, sortMethod);
  }
  p.settle();
  // An object without properties keeps an empty line between the braces of "properties".
  if (properties.empty()) p.blank();
  line(p, depth + 1, '}');
  bool first = true;
  for (std::size_t position = 0; position < properties.size(); ++position) {
    const Property& property = properties[at(position)];
    if (property.type.is(PropertyType::Kind::optional)) continue;
    p.settle();
    p.add(',');
    if (first) {
      line(p, depth + 1, "\"required\": [");
      first = false;
    }
    line(p, depth + 2, jsonStringLiteral(keyOf(property)));
  }
  if (!first) line(p, depth + 1, ']');
  line(p, depth, '}');
}

}  // namespace

std::string jsonStringLiteral(std::string_view text) { return quoted(text, kJsonLiteral); }

std::optional<std::string_view> typeName(const PropertyType& type) {
  const PropertyType* bare = type.innermost(Wrappers::nullables);
  if (!bare) return "null";
  switch (bare->kind()) {
    case PropertyType::Kind::primitive: {
      const Primitive& primitive = bare->primitiveValue();
      switch (primitive.kind()) {
        case Primitive::Kind::bool_:
          return "boolean";
        case Primitive::Kind::int_:
          return "integer";
        case Primitive::Kind::double_:
          return "number";
        case Primitive::Kind::date:
          // Only seconds written as a number are one; the others are texts.
          return primitive.dateKind() == Value::DateKind::timeIntervalSince1970 ? "number"
                                                                                : "string";
        case Primitive::Kind::string:
        case Primitive::Kind::url:
          return "string";
        case Primitive::Kind::any:
          return std::nullopt;
      }
      return std::nullopt;
    }
    case PropertyType::Kind::object:
    case PropertyType::Kind::dictionary:
      return "object";
    case PropertyType::Kind::array:
      return "array";
    case PropertyType::Kind::enum_:
      detail::programmingError("an enumeration cannot reach the JSON Schema renderer");
    case PropertyType::Kind::optional:
      break;  // looked through above
  }
  return std::nullopt;
}

std::optional<std::string_view> formatName(const PropertyType& type) {
  return primitiveFormat(type.innermost(Wrappers::nullables));
}

std::string objectSchema(const std::vector<Property>& properties, std::int64_t level,
                         const Style& style, const TextDrain* drain) {
  std::string out;
  CodePrinter printer(out, style.unit, level);
  printer.drainInto(drain);
  writeObject(printer, properties, 0, false, style.sortMethod);
  return out;
}

std::string propertySchema(const Property& property, std::int64_t level, const Style& style,
                           const TextDrain* drain) {
  std::string out;
  CodePrinter printer(out, style.unit, level);
  printer.drainInto(drain);
  writeProperty(printer, property, 0, style.sortMethod);
  return out;
}

}  // namespace telvar::generate::schema
