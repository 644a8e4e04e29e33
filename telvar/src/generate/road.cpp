#include "telvar/generate/road.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <new>
#include <stdexcept>

#include "generate/programming_error.h"
#include "telvar/generate/code_printer.h"
#include "telvar/parse/json_grammar.h"
#include "telvar/refine/rewrites.h"
#include "telvar/threads/chunks.h"
#include "telvar/value/walks.h"

namespace telvar::generate {

std::optional<Value> parsedInput(SampleText sample) {
  try {
    auto parsed = jsonMergingValueParser().parse(sample.text);
    sample.keeper.reset();  // the value holds its own texts
    if (!parsed) return std::nullopt;
    return std::move(parsed->output);
  } catch (const std::bad_alloc&) {
    throw;  // the machine's failure, not the sample's: the entry point reports it
  } catch (const std::length_error&) {
    throw;
  } catch (const std::exception& e) {
    std::cerr << "error: " << e.what() << "\n";
    return std::nullopt;
  }
}

Names rootPath(const Model& model) { return {model.modelName()}; }

Value refined(Value parsed, const Model& model, const ValueMeta& meta,
              const std::vector<SwiftMeta::PropertyEnumMap>& enumMaps,
              std::initializer_list<Rewrite> rewrites) {
  Value value = detected(std::move(parsed), meta, enumMaps, rootPath(model));
  for (Rewrite r : rewrites) {
    switch (r) {
      case Rewrite::ignoredProperties:
        value = removingIgnoredProperties(value, meta);
        break;
      case Rewrite::optionalProperties:
        value = applyingOptionalProperties(value, meta);
        break;
      case Rewrite::dictionaryObjects:
        value = applyingDictionaryObjects(value, meta);
        break;
    }
  }
  // From here the sample is only walked: a wide object's look-up table would be held through
  // inference for nothing, and memory touched afresh is what a large sample costs.
  value.dropIndexes(kMembersAChunk);
  return value;
}

std::string header(std::initializer_list<std::string_view> lines, const Indentation& indentation) {
  std::string out;
  CodePrinter p(out, indentation, indentation.effectiveLevel());
  for (std::string_view line : lines) {
    if (line.empty()) {
      p.blank();
    } else {
      p.line(line);
    }
  }
  return out;
}

namespace {
std::size_t blockHash(std::string_view block) { return std::hash<std::string_view>{}(block); }

// The header and the empty line after it; nothing for no header.
std::string headerLead(const std::optional<std::string>& header) {
  return header && !header->empty() ? *header + "\n\n" : std::string();
}
}  // namespace

std::optional<std::string> oneDeclarationFile(std::string_view header,
                                              const Indentation& indentation,
                                              const TextDrain& drain,
                                              const std::function<bool(CodePrinter&)>& write) {
  std::string file(header);
  if (!file.empty()) file += "\n\n";
  CodePrinter p(file, indentation, indentation.effectiveLevel());
  p.drainInto(&drain);
  if (!write(p)) return std::nullopt;
  return file;
}

void Blocks::add(std::optional<std::string> block) {
  if (!block) return;
  const std::size_t position = m_blocks.size();
  auto [bySize, first] = m_bySize.try_emplace(block->size(), position);
  if (!first) {
    if (bySize->second != kHashed) {
      m_index.emplace(blockHash(m_blocks[bySize->second]), bySize->second);
      bySize->second = kHashed;
    }
    const std::size_t hash = blockHash(*block);
    if (indexed(*block, hash)) return;
    m_index.emplace(hash, position);
  }
  m_blocks.push_back(std::move(*block));
}

bool Blocks::contains(std::string_view block) const {
  auto bySize = m_bySize.find(block.size());
  if (bySize == m_bySize.end()) return false;
  if (bySize->second != kHashed) return m_blocks[bySize->second] == block;
  return indexed(block, blockHash(block));
}

bool Blocks::indexed(std::string_view block, std::size_t hash) const {
  auto [first, last] = m_index.equal_range(hash);
  for (auto it = first; it != last; ++it) {
    if (m_blocks[it->second] == block) return true;
  }
  return false;
}

std::optional<std::string> Blocks::file(const std::optional<std::string>& header) && {
  if (m_blocks.empty()) return std::nullopt;
  const std::string lead = headerLead(header);
  std::size_t size = lead.size();
  for (const std::string& block : m_blocks) size += block.size() + 2;
  // Built in the largest block's storage, which a renderer may have reserved with room to spare:
  // the text before it is moved up in place, so that a large file is never held twice.
  const auto largest =
      static_cast<std::size_t>(std::max_element(m_blocks.begin(), m_blocks.end(),
                                                [](const std::string& a, const std::string& b) {
                                                  return a.size() < b.size();
                                                }) -
                               m_blocks.begin());
  std::string before = lead;
  for (std::size_t i = 0; i < largest; ++i) {
    before += m_blocks[i];
    before += "\n\n";
    std::string().swap(m_blocks[i]);  // each block is let go of once copied
  }
  std::string out = std::move(m_blocks[largest]);
  out.reserve(size);
  out.insert(0, before);
  for (std::size_t i = largest + 1; i < m_blocks.size(); ++i) {
    out += "\n\n";
    out += m_blocks[i];
    std::string().swap(m_blocks[i]);
  }
  m_blocks.clear();
  m_bySize.clear();
  m_index.clear();
  return out;
}

Blocks::Appended Blocks::appended(std::string text, bool afterBlock, const TextDrain& drain,
                                  bool keep) {
  // Nothing to add: the header alone never goes to the drain.
  if (m_blocks.empty()) return {std::move(text), 0};
  std::size_t drained = 0;
  const auto put = [&](std::string_view part) {
    if (!drain) {
      text += part;
      return;
    }
    drain(part);
    drained += part.size();
  };
  if (drain) {
    put(text);
    text.clear();
  } else {
    std::size_t size = text.size();
    for (const std::string& block : m_blocks) size += block.size() + 2;
    text.reserve(size);
  }
  for (std::string& block : m_blocks) {
    if (afterBlock) put("\n\n");
    afterBlock = true;
    put(block);
    if (!keep) std::string().swap(block);
  }
  if (!keep) {
    m_blocks.clear();
    m_bySize.clear();
    m_index.clear();
  }
  return {std::move(text), drained};
}

std::size_t Blocks::largest() const noexcept {
  std::size_t size = 0;
  for (const std::string& block : m_blocks) size = std::max(size, block.size());
  return size;
}

namespace {

using TypeKind = PropertyType::Kind;

// The value walks look through arrays and nulls; the walk over the code tree follows the types
// they infer, lists and nullable types.
constexpr Wrappers kAsValuesWalk = Wrappers::listsAndNullables;

// Whether a nested value of this type declares a type (`hasNestedType` of the value).
bool declares(const PropertyType& type) {
  const PropertyType* t = type.innermost();
  return t && (t->is(TypeKind::object) || t->is(TypeKind::enum_));
}

// The walk over the code tree, mirroring the value walk: it lists each type that declares, before
// the types inside it (parent-first) or after them (children-first). It recurses once per level
// of the sample, which the grammar caps at 512.
class NestedTypeWalk {
 public:
  explicit NestedTypeWalk(Order order) : m_parentFirst(order == Order::parentFirst) {}

  // The properties of `object` from `begin` to `end` (a chunk of a wide object's).
  void properties(const Object& object, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) child(object.properties[i].type);
  }
  // The children of the type the walk looks through to, if it has any.
  void inside(const PropertyType* type) {
    if (!type) return;
    if (type->is(TypeKind::object)) {
      const Object& object = type->objectValue();
      properties(object, 0, object.properties.size());
    } else if (type->is(TypeKind::dictionary)) {
      child(type->dictionaryValue());
    }
  }
  // One child: listed when it declares, with the children of what it holds.
  void child(const PropertyType& type) {
    const bool declaresType = declares(type);
    if (declaresType && m_parentFirst) m_listed.push_back(&type);
    inside(type.innermost(kAsValuesWalk));
    if (declaresType && !m_parentFirst) m_listed.push_back(&type);
  }
  [[nodiscard]] std::vector<const PropertyType*> listed() && { return std::move(m_listed); }

 private:
  bool m_parentFirst;
  std::vector<const PropertyType*> m_listed;
};

// The types of the nested values, in the order of the value walks.
std::vector<const PropertyType*> nestedTypes(const Code& rootCode, Order order) {
  NestedTypeWalk walk(order);
  switch (rootCode.kind()) {
    case Code::Kind::object: {
      const Object& root = rootCode.objectValue();
      const std::size_t properties = root.properties.size();
      // In chunks on several threads, as the value walk (`nestedValuesParentFirst`).
      if (const std::size_t chunks = chunksFor(properties, kMembersAChunk); chunks > 1) {
        return joinedFromChunks<const PropertyType*>(
            properties, chunks,
            [&](std::size_t begin, std::size_t end, std::vector<const PropertyType*>& part) {
              NestedTypeWalk chunk(order);
              chunk.properties(root, begin, end);
              part = std::move(chunk).listed();
            });
      }
      walk.properties(root, 0, properties);
      break;
    }
    case Code::Kind::dictionary:
      walk.child(rootCode.dictionaryValue().propertyType);
      break;
    case Code::Kind::propertyType:
      walk.inside(rootCode.propertyTypeValue().innermost(kAsValuesWalk));
      break;
    case Code::Kind::property:  // never inferred
      break;
  }
  return std::move(walk).listed();
}

// The case of the type `Code(value)` infers for a value of this case.
TypeKind inferredKind(Value::Kind kind) {
  switch (kind) {
    case Value::Kind::object:
      return TypeKind::object;
    case Value::Kind::dictionary:
      return TypeKind::dictionary;
    case Value::Kind::enum_:
      return TypeKind::enum_;
    case Value::Kind::array:
      return TypeKind::array;
    case Value::Kind::null:
      return TypeKind::optional;
    default:
      return TypeKind::primitive;
  }
}

// What `Code(value)` infers, given the type inferred for `value`.
Code codeOf(const Value& value, const PropertyType& type) {
  if (inferredKind(value.kind()) != type.kind()) {
    detail::programmingError("nestedCodes: a nested value was paired with another's type");
  }
  if (type.is(TypeKind::object)) return Code::object(type.sharedObject());
  if (type.is(TypeKind::dictionary)) {
    return Code::dictionary(Dictionary{value.dictionaryValue().names, type.dictionaryValue()});
  }
  return Code::propertyType(type);
}

}  // namespace

std::vector<Code> nestedCodes(const Value& root, const Code& rootCode, Order order) {
  const std::vector<Value> values =
      order == Order::parentFirst ? nestedValuesParentFirst(root) : nestedValuesChildrenFirst(root);
  const std::vector<const PropertyType*> types = nestedTypes(rootCode, order);
  std::vector<Code> codes;
  codes.reserve(values.size());
  // The two walks follow the same rules over the same sample, so they list the same values in the
  // same order; if they ever part, one of them is wrong, and pairing a value with another's type
  // would write wrong declarations.
  if (types.size() != values.size()) {
    detail::programmingError("nestedCodes: the value and code walks list different values");
  }
  for (std::size_t i = 0; i < values.size(); ++i) codes.push_back(codeOf(values[i], *types[i]));
  return codes;
}

namespace {

// Writes `code` after what `text` holds, at the document's level, handing the text to `drain`
// (when given) as it goes; false, having written nothing, when the code declares nothing.
bool writeInto(std::string& text, const Write& write, const Code& code,
               const Indentation& indentation, const TextDrain* drain) {
  CodePrinter p(text, indentation, indentation.effectiveLevel());
  p.drainInto(drain);
  return write(p, code);
}

// A nested value's declaration, written apart at the document's level.
std::optional<std::string> writtenApart(const Write& write, const Code& code,
                                        const Indentation& indentation) {
  std::string out;
  if (!writeInto(out, write, code, indentation, nullptr)) return std::nullopt;
  return out;
}

// The root's declaration first, then the nested values' parent-first, none repeating an earlier
// one.
std::optional<std::string> rootFirstFile(std::string file, const std::vector<Code>& nested,
                                         const Code& rootCode, const Indentation& indentation,
                                         const TextDrain& drain, const Write& write) {
  const std::size_t lead = file.size();
  std::size_t drained = 0;
  const TextDrain counted = [&](std::string_view text) {
    drained += text.size();
    drain(text);
  };
  const bool wroteRoot = writeInto(file, write, rootCode, indentation, drain ? &counted : nullptr);
  const std::size_t rootSize = drained + file.size() - lead;
  // Written again only when a nested declaration of its size comes, which is rare: the two are
  // then compared whole, never by less.
  std::optional<std::string> rootText;
  Blocks blocks;
  for (const Code& code : nested) {
    std::optional<std::string> block = writtenApart(write, code, indentation);
    if (block && wroteRoot && block->size() == rootSize) {
      if (!rootText) rootText = writtenApart(write, rootCode, indentation);
      if (*block == *rootText) continue;
    }
    blocks.add(std::move(block));
  }
  if (!wroteRoot && blocks.empty()) return std::nullopt;
  return blocks.appended(std::move(file), wroteRoot, drain, false).text;
}

// The nested values' declarations children-first, none repeating an earlier one, then the
// root's, unless `checked` and it repeats one of them.
std::optional<std::string> rootLastFile(std::string file, const std::vector<Code>& nested,
                                        const Code& rootCode, const Indentation& indentation,
                                        const TextDrain& drain, const Write& write, bool checked) {
  Blocks blocks;
  for (const Code& code : nested) blocks.add(writtenApart(write, code, indentation));
  const bool anyNested = !blocks.empty();
  checked = checked && anyNested;
  const std::size_t longest = blocks.largest();
  // The nested declarations are kept for the comparison only when the root's is checked.
  Blocks::Appended appended = blocks.appended(std::move(file), false, drain, checked);
  file = std::move(appended.text);
  const std::size_t drainedBefore = appended.drained;
  // Where the empty line before the root's declaration begins, in the whole file.
  const std::size_t rootStart = drainedBefore + file.size();
  if (anyNested) file += "\n\n";

  // A checked root's text is held back from the flush until it is longer than every nested
  // declaration, and so cannot repeat one.
  std::size_t handed = drainedBefore;  // how much of the file was flushed
  std::string heldBack;  // the root's text (after the empty line) handed on while held back
  bool holding = checked;
  const TextDrain rootDrain = [&](std::string_view text) {
    if (holding) {
      const std::size_t before = rootStart > handed ? std::min(rootStart - handed, text.size()) : 0;
      if (before > 0) drain(text.substr(0, before));
      heldBack.append(text.substr(before));
      handed += text.size();
      if (heldBack.size() <= longest + 2) return;
      holding = false;
      drain(heldBack);
      std::string().swap(heldBack);
      blocks = Blocks();  // no longer compared with
      return;
    }
    handed += text.size();
    drain(text);
  };
  const bool wroteRoot =
      writeInto(file, write, rootCode, indentation, drain ? &rootDrain : nullptr);
  if (!holding) {
    if (wroteRoot) return file;
    // Nothing of the root was written, so nothing of it was handed on.
    file.resize(rootStart > handed ? rootStart - handed : 0);
    if (!anyNested) return std::nullopt;
    return file;
  }
  // The empty line and the root's text are what was held back and the file's rest.
  const std::size_t at = rootStart > handed ? rootStart - handed : 0;
  const std::string rootText = heldBack + file.substr(at);
  if (!wroteRoot || blocks.contains(std::string_view(rootText).substr(2))) {
    file.resize(at);
    return file;
  }
  if (!heldBack.empty()) drain(heldBack);
  return file;
}

}  // namespace

std::optional<std::string> subtypeFile(Value&& root, const Code& rootCode, std::string_view header,
                                       const Indentation& indentation, const TextDrain& drain,
                                       const Write& write, RootPlace place) {
  const bool rootFirst = place == RootPlace::first;
  const std::vector<Code> nested =
      nestedCodes(root, rootCode, rootFirst ? Order::parentFirst : Order::childrenFirst);
  root = Value();  // the codes hold all that is written: the sample goes first
  std::string file(header);
  if (!file.empty()) file += "\n\n";
  if (rootFirst) return rootFirstFile(std::move(file), nested, rootCode, indentation, drain, write);
  return rootLastFile(std::move(file), nested, rootCode, indentation, drain, write,
                      place == RootPlace::lastUnlessRepeated);
}

}  // namespace telvar::generate
