/*
 * Builds and compares the code model. MemberPath splits a name list into its last key and a shared
 * owner node holding the names before it. PropertyType factories go through make for most kinds,
 * but primitives point into the static kPrimitives table. Code holds an object, dictionary,
 * property or property type in a variant and can turn any of them into a property type. Each
 * equality operator compares kinds first, then payloads, and returns early when both sides share
 * one node; names compare with textEquals.
 */
#include "telvar/code/code.h"

#include <iterator>

#include "telvar/unicode/text.h"

namespace telvar {

// MemberPath

MemberPath::MemberPath(Names names) {
  // An empty list leaves the path with no key and no owner.
  if (names.empty()) return;
  // For {a, b, c} the key is c, and the owner node holds {a, b}.
  m_key = Key(names.back());
  names.pop_back();
  m_owner = detail::Shared<Names>::make(std::move(names));
}

// PropertyType

PropertyType PropertyType::primitive(Primitive primitive) {
  // Checked at compile time: the lookup below needs slot i to hold kind i for every kind up to
  // any, followed by exactly two more date entries.
  static_assert(
      [] {
        constexpr std::size_t kinds = static_cast<std::size_t>(Primitive::Kind::any) + 1;
        for (std::size_t i = 0; i < kinds; ++i) {
          if (static_cast<std::size_t>(kPrimitives[i].primitive.kind()) != i) return false;
        }
        return std::size(kPrimitives) == kinds + 2 &&
               kPrimitives[kinds].primitive.kind() == Primitive::Kind::date &&
               kPrimitives[kinds + 1].primitive.kind() == Primitive::Kind::date;
      }(),
      "each kind at its own slot, then the second and third date kinds");
  std::size_t slot = static_cast<std::size_t>(primitive.kind());
  // A non-iso8601 date goes past the kind slots. With a date kind of value 1 the slot is any's
  // index plus 1, the first slot after the kinds.
  if (primitive.kind() == Primitive::Kind::date &&
      primitive.dateKind() != Value::DateKind::iso8601) {
    slot = static_cast<std::size_t>(Primitive::Kind::any) +
           static_cast<std::size_t>(primitive.dateKind());
  }
  return {Kind::primitive, &kPrimitives[slot].primitive};
}
PropertyType PropertyType::object(Object object) { return make(Kind::object, std::move(object)); }
PropertyType PropertyType::object(detail::Shared<Object> object) {
  return {Kind::object, object.release()};
}
PropertyType PropertyType::dictionary(PropertyType valueType) {
  return make(Kind::dictionary, std::move(valueType));
}
PropertyType PropertyType::enum_(Enum enumeration) {
  return make(Kind::enum_, std::move(enumeration));
}
PropertyType PropertyType::array(PropertyType elementType) {
  return make(Kind::array, std::move(elementType));
}
PropertyType PropertyType::optional(std::optional<PropertyType> wrapped) {
  // An absent wrapped type gives an optional with a null payload. Two such optionals compare
  // equal, and a null one never equals a present one.
  if (!wrapped) return {Kind::optional, nullptr};
  return make(Kind::optional, std::move(*wrapped));
}
PropertyType PropertyType::optional(detail::Shared<PropertyType> wrapped) {
  return {Kind::optional, wrapped.release()};
}

const Object& PropertyType::objectValue() const noexcept { return payload<Object>(); }
detail::Shared<Object> PropertyType::sharedObject() const noexcept {
  return detail::Shared<Object>::of(node());
}

std::optional<Names> PropertyType::walk() const {
  const PropertyType* t = innermost();
  // Only an object or enum at the innermost level has names; any other kind, or no innermost type,
  // gives nothing.
  if (t && t->is(Kind::object)) return t->objectValue().names;
  if (t && t->is(Kind::enum_)) return t->enumValue().names;
  return std::nullopt;
}

bool operator==(const PropertyType& a, const PropertyType& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case PropertyType::Kind::primitive:
      return a.primitiveValue() == b.primitiveValue();
    case PropertyType::Kind::object: {
      const Object& x = a.objectValue();
      const Object& y = b.objectValue();
      // The same object node is equal without a deep comparison; otherwise names and properties
      // are compared.
      return &x == &y || x == y;
    }
    case PropertyType::Kind::dictionary:
      return a.dictionaryValue() == b.dictionaryValue();
    case PropertyType::Kind::enum_:
      return a.enumValue() == b.enumValue();
    case PropertyType::Kind::array:
      return a.arrayValue() == b.arrayValue();
    case PropertyType::Kind::optional: {
      const PropertyType* x = a.optionalValue();
      const PropertyType* y = b.optionalValue();
      // Both payloads null is equal; exactly one null is unequal.
      if (!x || !y) return !x && !y;
      return x == y || *x == *y;
    }
  }
  // Reached only for a kind the switch does not cover.
  return false;
}

// Records

namespace {

// `namesEqual` of a member's path, read in place.
bool pathsEqual(KeyPath a, KeyPath b) {
  // Paths of different lengths differ; otherwise each name is compared with textEquals, in order.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!textEquals(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

bool operator==(const Enum::Case& a, const Enum::Case& b) {
  return textEquals(a.name, b.name) && textEquals(a.value, b.value);
}

bool operator==(const Enum& a, const Enum& b) {
  return namesEqual(a.names, b.names) && a.rawType == b.rawType && a.cases == b.cases;
}

bool operator==(const Property& a, const Property& b) {
  // Properties compare their full member paths, not just their keys.
  return pathsEqual(a.names, b.names) && a.type == b.type;
}

bool operator==(const Object& a, const Object& b) {
  return namesEqual(a.names, b.names) && a.properties == b.properties;
}

bool operator==(const Dictionary& a, const Dictionary& b) {
  return namesEqual(a.names, b.names) && a.propertyType == b.propertyType;
}

// Code

Code Code::object(Object object) {
  return Code(FromStorage{}, detail::Shared<Object>::make(std::move(object)));
}
Code Code::object(detail::Shared<Object> object) {
  // The variant indexes are 0 object, 1 dictionary, 2 property, 3 property type; the std::get<0>
  // calls below rely on index 0 holding the shared object.
  return Code(FromStorage{}, Storage(std::in_place_index<0>, std::move(object)));
}
Code Code::dictionary(Dictionary dictionary) {
  return Code(FromStorage{}, Storage(std::in_place_index<1>, std::move(dictionary)));
}
Code Code::property(Property property) {
  return Code(FromStorage{}, Storage(std::in_place_index<2>, std::move(property)));
}
Code Code::propertyType(PropertyType type) {
  return Code(FromStorage{}, Storage(std::in_place_index<3>, std::move(type)));
}

PropertyType Code::asPropertyType() const {
  switch (kind()) {
    case Kind::object:
      // The shared object node is passed on, so the property type refers to the same object.
      return PropertyType::object(std::get<0>(m_storage));
    case Kind::dictionary:
      // A dictionary becomes a dictionary type of its value type, and its names are not kept.
      return PropertyType::dictionary(dictionaryValue().propertyType);
    case Kind::property:
      return propertyValue().type;
    case Kind::propertyType:
      break;
  }
  return propertyTypeValue();
}

bool operator==(const Code& a, const Code& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Code::Kind::object: {
      const auto& x = std::get<0>(a.m_storage);
      const auto& y = std::get<0>(b.m_storage);
      // Identical shared pointers are equal; otherwise the objects are compared deeply.
      return x == y || *x == *y;
    }
    case Code::Kind::dictionary:
      return a.dictionaryValue() == b.dictionaryValue();
    case Code::Kind::property:
      return a.propertyValue() == b.propertyValue();
    case Code::Kind::propertyType:
      return a.propertyTypeValue() == b.propertyTypeValue();
  }
  return false;
}

}  // namespace telvar
