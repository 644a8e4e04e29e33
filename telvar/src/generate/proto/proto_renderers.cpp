#include "telvar/generate/proto/proto_renderers.h"

#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "telvar/generate/code_printer.h"

namespace telvar::generate::proto {
namespace {

using Kind = PropertyType::Kind;

// The object a type holds through lists and nullable types, or nullptr.
const Object* heldObject(const PropertyType& type) {
  const PropertyType* t = type.innermost(Wrappers::listsAndNullables);
  return t && t->is(Kind::object) ? &t->objectValue() : nullptr;
}

// The label a field's type takes: "repeated " for a list or a nullable list, "optional " for any
// other nullable type.
std::string_view fieldLabel(const PropertyType& type) {
  switch (type.kind()) {
    case Kind::array:
      return "repeated ";
    case Kind::optional: {
      const PropertyType* wrapped = type.optionalValue();
      return wrapped && wrapped->is(Kind::array) ? "repeated " : "optional ";
    }
    default:
      return "";
  }
}

// A dictionary has no field: its place stays an empty line.
void writeField(CodePrinter& printer, const Property& property, std::size_t position,
                const ProtoFieldName& name, const ProtoMeta& meta, const TypeNames* types) {
  if (property.type.is(Kind::dictionary)) {
    printer.blank();
    return;
  }
  // The texts go in at once and the number after them: a line of texts alone grows the text once.
  printer.line(fieldLabel(property.type), protoType(property, meta, types), ' ', name.identifier,
               " = ");
  printer.add(protoFieldNumber(position));
  if (name.jsonName) printer.add(" [json_name = ", protoStringLiteral(*name.jsonName), ']');
  printer.add(';');
}

// The fields of a message whose nested messages are named `nestedNames`, and its closing brace.
void closeMessage(CodePrinter& printer, const Object& object,
                  const std::vector<std::string>& nestedNames, const ProtoMeta& meta,
                  const TypeNames* types) {
  const std::vector<Property>& properties = object.properties;
  const ProtoFieldNames names(properties, nestedNames);
  {
    auto body = printer.indented();
    printer.members(properties.size(), [&](CodePrinter& p, std::size_t i) {
      writeField(p, properties[i], i, names[i], meta, types);
    });
  }
  printer.line('}');
}

// The texts of the nested messages kept in one message, as places in the printer's text (which
// moves as it grows). A new text is compared only with kept texts of its size, and by hash once
// there are several of that size: a message holding 100,000 small nested messages stays linear,
// while a long chain of single nested messages (each of its own size) is never hashed.
class KeptTexts {
 public:
  // Whether the text written since `start` equals a kept one; when not, it is kept.
  bool repeats(const CodePrinter& printer, CodePrinter::Mark start) {
    const std::string_view text = printer.since(start);
    auto [bySize, first] = m_bySize.try_emplace(text.size(), Kept{start, false});
    if (first) return false;
    Kept& sameSize = bySize->second;
    if (!sameSize.hashed) {
      m_byHash.emplace(hashOf(textOf(printer, sameSize.start, text.size())), sameSize.start);
      sameSize.hashed = true;
    }
    const std::size_t hash = hashOf(text);
    auto [from, to] = m_byHash.equal_range(hash);
    for (auto it = from; it != to; ++it) {
      if (textOf(printer, it->second, text.size()) == text) return true;
    }
    m_byHash.emplace(hash, start);
    return false;
  }

 private:
  struct Kept {
    CodePrinter::Mark start;  // the first kept text of its size
    bool hashed;              // whether it stands in the hash index
  };
  static std::string_view textOf(const CodePrinter& printer, CodePrinter::Mark start,
                                 std::size_t size) {
    return printer.since(start).substr(0, size);
  }
  static std::size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

  std::unordered_map<std::size_t, Kept> m_bySize;
  std::unordered_multimap<std::size_t, CodePrinter::Mark> m_byHash;
};

// Writes, one level deeper, the messages of the objects the properties of `object` hold, each
// followed by an empty line; one equal to a message written before it here is taken back. Returns
// the names of all of them, which the fields of `object` avoid. Recursion goes one call per
// nesting level, which the grammar's depth limit keeps small.
std::vector<std::string> writeNestedMessages(CodePrinter& printer, const Object& object,
                                             const ProtoMeta& meta, const TypeNames* types) {
  auto inside = printer.indented();
  std::vector<std::string> names;
  KeptTexts kept;
  for (const Property& property : object.properties) {
    const Object* child = heldObject(property.type);
    if (!child) continue;
    const CodePrinter::Mark start = printer.mark();
    names.push_back(protoTypeName(meta, child->names, types));
    printer.line("message ", names.back(), " {");
    closeMessage(printer, *child, writeNestedMessages(printer, *child, meta, types), meta, types);
    if (kept.repeats(printer, start)) {
      printer.takeBack(start);
    } else {
      printer.blank();
    }
  }
  return names;
}

// Writes the message of `object` at the printer's level; in the nested style, the messages of
// the objects its properties hold go inside it, before its fields.
void writeMessage(CodePrinter& printer, const Object& object, const ProtoMeta& meta,
                  const TypeNames* types) {
  printer.line("message ", protoTypeName(meta, object.names, types), " {");
  std::vector<std::string> nestedNames;
  if (meta.structureStyle() == ProtoMeta::StructureStyle::nested) {
    // Nested messages are compared and taken back: none is drained until they are all written.
    CodePrinter::Hold held = printer.hold();
    nestedNames = writeNestedMessages(printer, object, meta, types);
  }
  closeMessage(printer, object, nestedNames, meta, types);
}

}  // namespace

std::string protoBaseType(const PropertyType& type, const ProtoMeta& meta, const TypeNames* types) {
  const PropertyType* t = type.innermost(Wrappers::listsAndNullables);
  if (!t) return "Value";  // a nullable of nothing
  switch (t->kind()) {
    case Kind::primitive:
      switch (t->primitiveValue().kind()) {
        case Primitive::Kind::bool_:
          return "bool";
        case Primitive::Kind::int_:
          return "int64";
        case Primitive::Kind::double_:
          return "double";
        case Primitive::Kind::string:
          return "string";
        case Primitive::Kind::url:
          return "URL";
        case Primitive::Kind::any:
          return "Value";
        case Primitive::Kind::date:
          return "Date";
      }
      return "";
    case Kind::object:
      return protoTypeName(meta, t->objectValue().names, types);
    case Kind::dictionary:
    case Kind::enum_:
    case Kind::array:  // looked through above
    case Kind::optional:
      break;
  }
  return "";
}

std::string protoType(const Property& property, const ProtoMeta& meta, const TypeNames* types) {
  if (!property.type.is(Kind::dictionary) && hasTypeNameMaps(meta)) {
    if (auto mapped = mappedTypeName(meta, property.names)) return std::move(*mapped);
  }
  return protoBaseType(property.type, meta, types);
}

std::string protoField(const Property& property, std::size_t position, const ProtoFieldName& name,
                       const ProtoMeta& meta, const Indentation& indentation, std::int64_t level,
                       const TypeNames* types) {
  std::string out;
  CodePrinter printer(out, indentation, level);
  writeField(printer, property, position, name, meta, types);
  return out;
}

std::string protoMessage(const Object& object, const ProtoMeta& meta,
                         const Indentation& indentation, std::int64_t level,
                         const TypeNames* types) {
  std::string out;
  CodePrinter printer(out, indentation, level);
  writeMessage(printer, object, meta, types);
  return out;
}

bool writeProtoCode(CodePrinter& printer, const Code& code, const ProtoMeta& meta,
                    const TypeNames* types) {
  const Object* object = nullptr;
  switch (code.kind()) {
    case Code::Kind::object:
      object = &code.objectValue();
      break;
    case Code::Kind::propertyType:
      object = heldObject(code.propertyTypeValue());
      break;
    case Code::Kind::property:
    case Code::Kind::dictionary:
      break;
  }
  if (!object) return false;
  writeMessage(printer, *object, meta, types);
  return true;
}

}  // namespace telvar::generate::proto
