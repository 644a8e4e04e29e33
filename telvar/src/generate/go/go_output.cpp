#include "telvar/generate/generate.h"
#include "telvar/generate/go/go_names.h"
#include "telvar/generate/go/go_renderers.h"
#include "telvar/generate/road.h"

namespace telvar::generate::go {
namespace {

// A declaration of the named styles at the printer's level: an object's struct, the struct of
// the object inside any other type, a lone field's line; a dictionary declares nothing here.
bool writeNamedDeclaration(CodePrinter& printer, const Code& code, const GoMeta& meta,
                           const Indentation& indentation, const TypeNames& types) {
  switch (code.kind()) {
    case Code::Kind::object:
      writeGoStruct(printer, code.objectValue(), meta, &types);
      return true;
    case Code::Kind::propertyType: {
      const PropertyType* t = code.propertyTypeValue().innermost(Wrappers::listsAndNullables);
      if (!t || !t->is(PropertyType::Kind::object)) return false;
      writeGoStruct(printer, t->objectValue(), meta, &types);
      return true;
    }
    case Code::Kind::property:
      printer.block(goField(code.propertyValue(), meta, indentation, printer.level(), &types));
      return true;
    case Code::Kind::dictionary:
      break;
  }
  return false;
}

// The inline style's one declaration: the root's type written out in place after its name. The
// "type" line itself takes no indent; the root's fields stand one level below the document's.
bool writeInlineDeclaration(CodePrinter& printer, const Code& code, const GoMeta& meta,
                            const Model& model) {
  printer.add("type ", goInlineRootName(meta, model.modelName()), ' ');
  switch (code.kind()) {
    case Code::Kind::object:
      writeGoInlineStruct(printer, code.objectValue(), meta);
      break;
    case Code::Kind::property:
      writeGoInlineFieldType(printer, code.propertyValue(), meta);
      break;
    case Code::Kind::propertyType:
      writeGoInlineBaseType(printer, code.propertyTypeValue(), meta);
      break;
    case Code::Kind::dictionary:
      break;
  }
  return true;
}

}  // namespace
}  // namespace telvar::generate::go

namespace telvar {

std::optional<std::string> goOutput(const Model& model, SampleText sample, const TextDrain& drain) {
  std::optional<Value> parsed = generate::parsedInput(std::move(sample));
  if (!parsed) return std::nullopt;

  const GoOptions options = model.goOptions();
  const GoMeta meta = withIndexedNameMaps(options.goMeta());
  const ValueMeta valueMeta = options.valueMeta();
  const Indentation indentation = model.indentation();
  // Every Go file needs a package clause: an empty name is the default package's.
  std::string package = meta.packageName();
  if (package.empty()) package = GoMeta::defaultPackageName();
  const std::string header = generate::header({"package " + package}, indentation);
  // Go has no enumerations or dictionaries here: no enum maps, no dictionary-objects rewrite.
  Value root = generate::refined(
      std::move(*parsed), model, valueMeta, {},
      {generate::Rewrite::ignoredProperties, generate::Rewrite::optionalProperties});

  // One inference serves the names and the declarations.
  const Code rootCode(root);
  generate::TypeNames types;
  if (meta.structureStyle() != GoMeta::StructureStyle::inline_) {
    types = generate::go::goTypeNames(rootCode, meta);
  }
  const generate::Write write = [&](generate::CodePrinter& printer, const Code& code) {
    return generate::go::writeNamedDeclaration(printer, code, meta, indentation, types);
  };
  switch (meta.structureStyle()) {
    case GoMeta::StructureStyle::inline_:
      break;
    case GoMeta::StructureStyle::subtypeFirst:
      return generate::subtypeFile(std::move(root), rootCode, header, indentation, drain, write,
                                   generate::RootPlace::last);
    case GoMeta::StructureStyle::subtypeLast:
      return generate::subtypeFile(std::move(root), rootCode, header, indentation, drain, write,
                                   generate::RootPlace::first);
  }
  root = Value();  // the code holds all that is written: the sample goes first
  return generate::oneDeclarationFile(header, indentation, drain, [&](auto& printer) {
    return generate::go::writeInlineDeclaration(printer, rootCode, meta, model);
  });
}

}  // namespace telvar
