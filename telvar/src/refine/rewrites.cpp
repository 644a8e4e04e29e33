#include "telvar/refine/rewrites.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "refine/path_matcher.h"
#include "telvar/threads/chunks.h"
#include "telvar/unicode/text.h"
#include "telvar/value/detectable.h"
#include "telvar/value/merge.h"
#include "telvar/value/url.h"
#include "value/members.h"

namespace telvar {
namespace {

using refine_detail::PathMatcher;
using Kind = Value::Kind;
using EnumMaps = std::vector<SwiftMeta::PropertyEnumMap>;

// ---- The shared walk ----------------------------------------------------------------------------
//
// Every rewrite rebuilds a container after its children, on a stack of its own, so nesting depth
// costs no call stack. A rewrite gives nothing for a value it leaves unchanged: untouched subtrees
// are shared with the input rather than rebuilt.

// One container being rebuilt.
struct Frame {
  enum class Role : std::uint8_t {
    object,  // children: the members, in dictionary order
    array,   // children: the elements
    null,    // child: the inner value
    merged,  // child: `owned`, a value merged from the node's children
  };

  Role role;
  bool changed = false;
  std::uint32_t nextEntered = 0;  // the next of `entered`
  Value node;
  Value owned;
  std::size_t children;
  std::size_t next = 0;  // the child being rewritten
  // Per child: its rewrite, or nothing if unchanged. Made on the first rewrite: a walk that
  // changes nothing in a wide object allocates nothing for it.
  std::vector<std::optional<Value>> results;
  std::vector<char> skipped;  // members left out (ignored properties)
  // For a wide object whose leaves the walk keeps: the positions of the members it enters, the
  // only ones it visits. Held apart: most frames have none.
  std::unique_ptr<std::vector<std::uint32_t>> entered;

  Frame(Role r, Value n, std::size_t count) : role(r), node(std::move(n)), children(count) {}

  // The rewrite of child `i`, or nullptr when it is unchanged.
  [[nodiscard]] Value* rewritten(std::size_t i) {
    return results.empty() || !results[i] ? nullptr : &*results[i];
  }
  void setRewritten(std::size_t i, Value value) {
    if (results.empty()) results.resize(children);
    results[i] = std::move(value);
    changed = true;
  }
};

// Runs `walk` over `root` (see Detector for the operations a walk provides).
template <class Walk>
std::optional<Value> walked(const Value& root, Walk& walk) {
  std::vector<Frame> stack;
  if (!walk.open(root, stack)) return walk.leaf(root);
  while (true) {
    Frame& top = stack.back();
    if (const Value* child = walk.nextChild(top)) {
      // `top` stays valid when nothing was pushed.
      if (!walk.open(*child, stack)) walk.childDone(top, walk.leaf(*child));
      continue;
    }
    std::optional<Value> result = walk.close(top);
    stack.pop_back();
    if (stack.empty()) return result;
    walk.childDone(stack.back(), std::move(result));
  }
}

// The next child of a frame, past skipped members; nullptr when all are done. The pointer stays
// valid while the frame lives, even when the stack grows: it points into shared payloads, or
// into `owned`, which `open` copies before pushing.
const Value* nextChildOf(Frame& frame) {
  switch (frame.role) {
    case Frame::Role::object: {
      const auto& entries = frame.node.objectValue().dictionary.entries();
      if (frame.entered) {
        while (frame.nextEntered < frame.entered->size()) {
          const std::size_t i = (*frame.entered)[frame.nextEntered++];
          if (!frame.skipped.empty() && frame.skipped[i]) continue;
          frame.next = i;
          return &entries[i].second;
        }
        frame.next = entries.size();
        return nullptr;
      }
      while (frame.next < entries.size() && !frame.skipped.empty() && frame.skipped[frame.next]) {
        ++frame.next;
      }
      return frame.next < entries.size() ? &entries[frame.next].second : nullptr;
    }
    case Frame::Role::array: {
      const auto& values = frame.node.arrayValue().values;
      return frame.next < values.size() ? &values[frame.next] : nullptr;
    }
    case Frame::Role::null:
      return frame.next == 0 ? frame.node.nullInnerNode() : nullptr;
    case Frame::Role::merged:
      return frame.next == 0 ? &frame.owned : nullptr;
  }
  return nullptr;
}

void store(Frame& frame, std::optional<Value> result) {
  if (result) frame.setRewritten(frame.next, std::move(*result));
  ++frame.next;
}

// The frame's only child after its rewrite.
Value onlyChild(Frame& frame) {
  if (Value* result = frame.rewritten(0)) return std::move(*result);
  return frame.role == Frame::Role::merged ? frame.owned : *frame.node.nullInnerNode();
}

// The members with their rewrites, skipped ones left out.
ValueMap rebuiltMembers(Frame& frame) {
  const ValueMap& dictionary = frame.node.objectValue().dictionary;
  const auto& entries = dictionary.entries();
  const auto member = [&](std::size_t i) {
    Value* result = frame.rewritten(i);
    return ValueMap::Member(entries[i].first, result ? std::move(*result) : entries[i].second);
  };
  const bool skips = !frame.skipped.empty();
  ValueMap members;
  const std::size_t chunks = chunksFor(entries.size(), kMembersAChunk);
  if (chunks == 1) {
    members.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (skips && frame.skipped[i]) continue;
      // The members of one object: their keys differ already.
      ValueMap::Member m = member(i);
      members.appendAbsent(std::move(m.first), std::move(m.second));
    }
    return members;
  }
  // A wide object's look-up table is filed on several threads, from its keys' hashes: read from
  // the object's own table where it has one, else worked out in chunks.
  std::vector<std::uint32_t> kept;
  if (skips) {
    kept = joinedFromChunks<std::uint32_t>(
        entries.size(), chunks,
        [&](std::size_t begin, std::size_t end, std::vector<std::uint32_t>& part) {
          for (std::size_t i = begin; i < end; ++i) {
            if (!frame.skipped[i]) part.push_back(static_cast<std::uint32_t>(i));
          }
        });
  }
  const std::size_t count = skips ? kept.size() : entries.size();
  const auto position = [&](std::size_t j) -> std::size_t { return skips ? kept[j] : j; };
  std::vector<std::uint32_t> hashes = dictionary.hashes();
  if (skips || hashes.empty()) {
    std::vector<std::uint32_t> keptHashes(count);
    forChunks(count, chunksFor(count, kMembersAChunk),
              [&](std::size_t, std::size_t begin, std::size_t end) {
                for (std::size_t j = begin; j < end; ++j) {
                  const std::size_t i = position(j);
                  keptHashes[j] = hashes.empty() ? ValueMap::hashOf(entries[i].first) : hashes[i];
                }
              });
    hashes = std::move(keptHashes);
  }
  // Appended one by one until the map has a table, then all at once.
  std::size_t j = 0;
  for (; j < count && !members.hashed(); ++j) {
    ValueMap::Member m = member(position(j));
    members.appendAbsent(std::move(m.first), std::move(m.second));
  }
  const std::size_t first = j;
  members.appendAllAbsent(
      count - first, [&](std::size_t k) { return member(position(first + k)); },
      std::span<const std::uint32_t>(hashes).subspan(first));
  return members;
}

Value rebuiltArray(Frame& frame) {
  const Value::Array& array = frame.node.arrayValue();
  std::vector<Value> values;
  values.reserve(array.values.size());
  for (std::size_t i = 0; i < array.values.size(); ++i) {
    Value* result = frame.rewritten(i);
    values.push_back(result ? std::move(*result) : array.values[i]);
  }
  return Value::array(array.names, std::move(values));
}

// Whether a walk enters this value (see openPlain).
bool isContainer(const Value& value) {
  return value.is(Kind::object) || value.is(Kind::array) || value.is(Kind::null);
}

// Whether `openPlain` pushes a frame for `value`.
bool opensFrame(const Value& value) {
  if (!value.is(Kind::null)) return value.is(Kind::object) || value.is(Kind::array);
  // A nullable of a scalar holds nothing a walk enters: wide records are mostly such members, and
  // they cost no frame. (Every container is kept in a node of its own.)
  return value.nullInnerNode() && isContainer(*value.nullInnerNode());
}

// A frame for the containers that every rewrite enters alike: objects, arrays and nullables.
// `value` may live in the top frame, so it is copied (a shared payload) before the stack grows.
bool openPlain(const Value& value, std::vector<Frame>& stack) {
  switch (value.kind()) {
    case Kind::object: {
      const std::size_t members = value.objectValue().dictionary.entries().size();
      stack.emplace_back(Frame::Role::object, Value(value), members);
      return true;
    }
    case Kind::array: {
      const std::size_t elements = value.arrayValue().values.size();
      stack.emplace_back(Frame::Role::array, Value(value), elements);
      return true;
    }
    case Kind::null:
      if (!opensFrame(value)) return false;
      stack.emplace_back(Frame::Role::null, Value(value), 1);
      return true;
    default:
      return false;
  }
}

// For a walk that keeps every leaf as it is: in a wide object, the members that `openPlain` enters
// are found on several threads, and the walk passes the others by rather than taking each in turn.
void enterContainersOnly(Frame& frame) {
  if (frame.role != Frame::Role::object) return;
  const auto& entries = frame.node.objectValue().dictionary.entries();
  const std::size_t chunks = chunksFor(entries.size(), kMembersAChunk);
  if (chunks == 1) return;
  frame.entered = std::make_unique<std::vector<std::uint32_t>>(joinedFromChunks<std::uint32_t>(
      entries.size(), chunks,
      [&](std::size_t begin, std::size_t end, std::vector<std::uint32_t>& positions) {
        for (std::size_t i = begin; i < end; ++i) {
          if (opensFrame(entries[i].second)) positions.push_back(static_cast<std::uint32_t>(i));
        }
      }));
}

// The object rebuilt from a frame: its members (`rebuiltMembers`) under `names`, and the frame's
// key order less the members left out, made by `keys` only when the order is not the members'
// own (a wide object's would be a list of all its keys, copied and compared for nothing).
template <class Keys>
Value rebuiltObject(Frame& frame, Names names, const Keys& keys) {
  if (frame.node.objectValue().keysInMemberOrder()) {
    return Value::object(std::move(names), rebuiltMembers(frame));
  }
  return Value::object(std::move(names), rebuiltMembers(frame), keys());
}

// A plain frame rebuilt when a child changed, else nothing.
std::optional<Value> closePlain(Frame& frame) {
  if (!frame.changed) return std::nullopt;
  switch (frame.role) {
    case Frame::Role::object: {
      const Value::Object& object = frame.node.objectValue();
      return rebuiltObject(frame, object.names, [&] { return object.orderedKeys().toVector(); });
    }
    case Frame::Role::array:
      return rebuiltArray(frame);
    case Frame::Role::null:
      return Value::null(onlyChild(frame));
    case Frame::Role::merged:
      break;
  }
  return std::nullopt;
}

std::vector<std::string> nfcKeys(const Names& names) {
  std::vector<std::string> keys;
  keys.reserve(names.size() + 1);
  for (const auto& name : names) keys.push_back(nfc(name));
  return keys;
}

// ---- Detection ----------------------------------------------------------------------------------

// A walk: `open` pushes a frame for a value it enters and says whether it did; `leaf` rewrites a
// value it does not enter; `nextChild` and `childDone` bracket each child of the top frame;
// `close` gives the frame's rewrite. Here every container is rebuilt, as it gets its key path.
class Detector {
 public:
  Detector(const ValueMeta& meta, const EnumMaps& enumMaps, const Names& path)
      : m_url(meta.needsDetectURL()),
        m_iso8601(meta.needsDetectISO8601Date()),
        m_interval(meta.needsDetectTimeIntervalDate()),
        m_enumMaps(enumMaps),
        m_enumMatcher(enumMaps),
        m_path(path) {
    if (!m_enumMatcher.empty()) m_nfcPath = nfcKeys(path);
  }

  bool open(const Value& value, std::vector<Frame>& stack) {
    if (!value.is(Kind::array)) return openPlain(value, stack);
    // An array is refined as its one merged element, under the array's own path.
    Value merged = mergedElements(value.arrayValue().values);
    stack.emplace_back(Frame::Role::merged, Value(value), 1).owned = std::move(merged);
    return true;
  }

  std::optional<Value> leaf(const Value& value) const {
    if (value.is(Kind::number)) return detectedNumber(value.numberValue());
    if (value.is(Kind::string)) return detectedString(value.stringValue());
    if (value.is(Kind::null)) {
      // A nullable of a scalar (see openPlain).
      const std::optional<Value> inner = value.nullInner();
      if (!inner || inner->is(Kind::null)) return std::nullopt;
      if (auto refined = leaf(*inner)) return Value::null(std::move(*refined));
    }
    return std::nullopt;
  }

  const Value* nextChild(Frame& frame) {
    const Value* child = nextChildOf(frame);
    if (child && frame.role == Frame::Role::object) {
      enterKey(frame.node.objectValue().dictionary.entries()[frame.next].first);
    }
    return child;
  }

  void childDone(Frame& frame, std::optional<Value> result) {
    if (frame.role == Frame::Role::object) leaveKey();
    store(frame, std::move(result));
  }

  /// Refines `root` in place. The nodes it alone owns (a parsed sample's, all of them) are
  /// changed where they lie: they get their key paths and their detected leaves without being
  /// copied, so refining a sample allocates next to nothing and never holds two trees. A node
  /// shared with another value is rebuilt by the walk above instead.
  void refineInPlace(Value& root) {
    struct Open {
      Value::Object* object;
      std::size_t next;
      // Set when the other members were settled in chunks: the positions of those still to walk.
      std::optional<std::vector<std::uint32_t>> pathReaders;
    };
    std::vector<Open> stack;
    const auto open = [&](Value::Object* object) {
      stack.push_back({object, 0, settleLeavesInChunks(object->dictionary)});
    };
    if (Value::Object* object = settled(root)) open(object);
    while (!stack.empty()) {
      Open& top = stack.back();
      ValueMap& members = top.object->dictionary;
      const std::size_t count = top.pathReaders ? top.pathReaders->size() : members.size();
      if (top.next == count) {
        stack.pop_back();
        if (!stack.empty()) leaveKey();  // the key that led to the finished object
        continue;
      }
      const std::size_t i = top.pathReaders ? (*top.pathReaders)[top.next++] : top.next++;
      Value& member = members.valueAt(i);
      if (!top.pathReaders && !readsPath(member)) {
        settled(member);
        continue;
      }
      enterKey(members.entries()[i].first);
      if (Value::Object* object = settled(member)) {
        open(object);
        continue;
      }
      leaveKey();
    }
  }

  std::optional<Value> close(Frame& frame) const {
    switch (frame.role) {
      case Frame::Role::object:
        return rebuiltObject(frame, m_path,
                             [&] { return frame.node.objectValue().orderedKeys().toVector(); });
      case Frame::Role::merged: {
        std::vector<Value> values;
        values.push_back(onlyChild(frame));
        return Value::array(m_path, std::move(values));
      }
      case Frame::Role::null:
        return Value::null(onlyChild(frame));
      case Frame::Role::array:
        break;
    }
    return std::nullopt;
  }

 private:
  std::optional<Value> detectedNumber(const Value::Number& number) const {
    if (number.isInt()) {
      if (const auto* cases = enumCases()) return enumValue(Value::RawType::int_, *cases);
      if (m_interval && isIntervalNumber(number)) {
        return Value::date(Value::DateKind::timeIntervalSince1970);
      }
      return std::nullopt;
    }
    // Doubles are never mapped to enumerations.
    if (m_interval && isIntervalNumber(number)) {
      return Value::date(Value::DateKind::timeIntervalSince1970);
    }
    return std::nullopt;
  }

  std::optional<Value> detectedString(std::string_view text) const {
    if (const auto* cases = enumCases()) return enumValue(Value::RawType::string, *cases);
    if (m_url) {
      if (auto url = urlWithHost(text)) return Value::url(std::move(*url));
    }
    if (m_iso8601 && isIso8601Text(text)) return Value::date(Value::DateKind::iso8601);
    if (m_interval && isTimeIntervalText(text)) {
      return Value::date(Value::DateKind::timeIntervalText);
    }
    return std::nullopt;
  }

  void enterKey(const Key& key) {
    m_path.emplace_back(key);
    if (!m_enumMatcher.empty()) m_nfcPath.push_back(nfc(key));
  }
  void leaveKey() {
    m_path.pop_back();
    if (!m_enumMatcher.empty()) m_nfcPath.pop_back();
  }

  // Whether refining `value` reads its key path: the containers it reaches take it as their
  // names, and enumeration maps select leaves by it. Other leaves skip entering their key, which
  // cost 13 M of detection's 51 M instructions at wide-object-100.
  bool readsPath(const Value& value) const {
    if (!m_enumMatcher.empty()) return true;
    switch (value.kind()) {
      case Kind::object:
      case Kind::array:
        return true;
      case Kind::null:
        return value.nullInnerNode() != nullptr;
      default:
        return false;
    }
  }

  // Settles the members of a wide object that read no key path, in chunks on several threads,
  // and gives the positions of the others, which the walk still has to take with their key paths
  // (one by one they held up the calling thread, and the walk passed over every member). Nothing
  // for a small object, or where every member reads its path (enumeration maps). Each chunk
  // changes only its own members.
  std::optional<std::vector<std::uint32_t>> settleLeavesInChunks(ValueMap& members) {
    if (!m_enumMatcher.empty()) return std::nullopt;
    const std::size_t chunks = chunksFor(members.size(), kMembersAChunk);
    if (chunks == 1) return std::nullopt;
    // With nothing to detect no leaf changes: the chunks only look for the members to walk.
    const bool detecting = m_url || m_iso8601 || m_interval;
    return joinedFromChunks<std::uint32_t>(
        members.size(), chunks,
        [&](std::size_t begin, std::size_t end, std::vector<std::uint32_t>& readers) {
          for (std::size_t i = begin; i < end; ++i) {
            Value& member = members.valueAt(i);
            if (readsPath(member)) {
              readers.push_back(static_cast<std::uint32_t>(i));
            } else if (detecting) {
              settled(member);
            }
          }
        });
  }

  // Refines `value` in place down through the nullables and arrays around it (they share its
  // key path), and gives the object it ends in when that is to be walked member by member.
  Value::Object* settled(Value& value) {
    Value* v = &value;
    while (true) {
      switch (v->kind()) {
        case Kind::null:
          // Asked first: most members of a wide record are such.
          if (!v->nullInnerNode()) {  // a plain null, or a nullable scalar kept in place
            if (const std::optional<Value> inner = v->nullInner()) {
              if (auto refined = leaf(*inner)) *v = Value::null(std::move(*refined));
            }
            return nullptr;
          }
          if (Value* inner = v->uniqueNullInner()) {
            v = inner;
            continue;
          }
          break;
        case Kind::array: {
          // An array is refined as its one merged element, under the array's own path.
          if (v->arrayValue().values.size() != 1 || !v->uniqueArray()) {
            std::vector<Value> merged;
            merged.push_back(mergedElements(v->arrayValue().values));
            *v = Value::array({}, std::move(merged));
          }
          v->uniqueArray()->names = m_path;
          v = &v->uniqueElements()[0];
          continue;
        }
        case Kind::object:
          if (Value::Object* object = v->uniqueObject()) {
            object->names = m_path;
            return object;
          }
          break;
        default:
          if (auto refined = leaf(*v)) *v = std::move(*refined);
          return nullptr;
      }
      // Shared with another value: rebuilt, the other's left as it is.
      if (auto refined = walked(*v, *this)) *v = std::move(*refined);
      return nullptr;
    }
  }

  const std::vector<SwiftMeta::PropertyEnumMap::Case>* enumCases() const {
    if (m_enumMatcher.empty()) return nullptr;
    const std::ptrdiff_t selected = m_enumMatcher.select(m_nfcPath);
    return selected < 0 ? nullptr : &m_enumMaps[static_cast<std::size_t>(selected)].cases();
  }

  Value enumValue(Value::RawType rawType,
                  const std::vector<SwiftMeta::PropertyEnumMap::Case>& cases) const {
    std::vector<Value::Case> out;
    out.reserve(cases.size());
    for (const auto& c : cases) out.push_back(Value::Case{c.name(), c.value()});
    return Value::enum_(m_path, rawType, std::move(out));
  }

  bool m_url;
  bool m_iso8601;
  bool m_interval;
  const EnumMaps& m_enumMaps;
  PathMatcher m_enumMatcher;
  Names m_path;                        // the key path of the value being refined
  std::vector<std::string> m_nfcPath;  // m_path in canonical composition, kept for enum maps
};

// ---- Ignored properties -------------------------------------------------------------------------

class IgnoredRemover {
 public:
  explicit IgnoredRemover(const std::vector<IgnoredProperty>& records) : m_matcher(records) {}

  bool open(const Value& value, std::vector<Frame>& stack) {
    if (!openPlain(value, stack)) return false;
    Frame& frame = stack.back();
    if (frame.role != Frame::Role::object) return true;
    enterContainersOnly(frame);
    // Members are matched once, on entry, by their key paths.
    const Value::Object& object = frame.node.objectValue();
    const auto& entries = object.dictionary.entries();
    frame.skipped.assign(entries.size(), 0);
    // Marks the members of `[begin, end)` to leave out, and gives whether there are any.
    const auto skip = [&](std::size_t begin, std::size_t end) {
      std::vector<std::string> keys = nfcKeys(object.names);
      keys.emplace_back();
      bool any = false;
      for (std::size_t i = begin; i < end; ++i) {
        keys.back() = nfc(entries[i].first);
        if (m_matcher.contains(keys)) frame.skipped[i] = any = true;
      }
      return any;
    };
    const std::size_t chunks = chunksFor(entries.size(), kMembersAChunk);
    if (chunks == 1) {
      frame.changed = skip(0, entries.size());
      return true;
    }
    // A wide object's members are matched on several threads, each marking only its own.
    std::vector<char> skips(chunks, 0);
    forChunks(entries.size(), chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
      skips[chunk] = skip(begin, end);
    });
    for (const char any : skips) frame.changed = frame.changed || any;
    return true;
  }

  std::optional<Value> leaf(const Value&) const { return std::nullopt; }
  const Value* nextChild(Frame& frame) const { return nextChildOf(frame); }
  void childDone(Frame& frame, std::optional<Value> result) const {
    store(frame, std::move(result));
  }

  std::optional<Value> close(Frame& frame) const {
    if (!frame.changed || frame.role != Frame::Role::object) return closePlain(frame);
    return rebuiltObject(frame, frame.node.objectValue().names, [&] { return keptKeys(frame); });
  }

 private:
  // The key order without any place of a left-out key. The member at the same position answers
  // without a look-up, as the grammar stores members in key order.
  std::vector<Key> keptKeys(const Frame& frame) const {
    const Value::Object& object = frame.node.objectValue();
    const auto& entries = object.dictionary.entries();
    std::vector<std::string> keys;
    std::vector<std::string> path;
    std::vector<Key> kept;
    const KeyList ordered = object.orderedKeys();
    kept.reserve(ordered.size());
    for (std::size_t j = 0; j < ordered.size(); ++j) {
      const Key& key = ordered[j];
      bool skip = false;
      if (j < entries.size() && entries[j].first == key) {
        skip = frame.skipped[j] != 0;
      } else if (object.dictionary.contains(key)) {
        if (path.empty()) {
          path = nfcKeys(object.names);
          path.emplace_back();
        }
        path.back() = nfc(key);
        skip = m_matcher.contains(path);
      }
      if (!skip) kept.push_back(key);
    }
    return kept;
  }

  PathMatcher m_matcher;
};

// ---- Optional properties ------------------------------------------------------------------------

class OptionalApplier {
 public:
  OptionalApplier(bool all, const std::vector<ValueMeta::OptionalProperty>& records)
      : m_all(all), m_matcher(records) {}

  bool open(const Value& value, std::vector<Frame>& stack) const {
    if (!openPlain(value, stack)) return false;
    enterContainersOnly(stack.back());
    return true;
  }
  std::optional<Value> leaf(const Value&) const { return std::nullopt; }
  const Value* nextChild(Frame& frame) const { return nextChildOf(frame); }
  void childDone(Frame& frame, std::optional<Value> result) const {
    store(frame, std::move(result));
  }

  std::optional<Value> close(Frame& frame) const {
    switch (frame.role) {
      case Frame::Role::object:
        return closeObject(frame);
      case Frame::Role::null: {
        // A nullable of a nullable is the inner nullable.
        const Value* result = frame.rewritten(0);
        const Value& inner = result ? *result : *frame.node.nullInnerNode();
        if (inner.is(Kind::null)) return inner;
        return closePlain(frame);
      }
      default:
        return closePlain(frame);
    }
  }

 private:
  std::optional<Value> closeObject(Frame& frame) const {
    const Value::Object& object = frame.node.objectValue();
    const auto& entries = object.dictionary.entries();
    const bool byPath = !m_all && !m_matcher.empty();
    if (!m_all && !byPath) return closePlain(frame);
    // The members made nullable in `[begin, end)`, handed to `made(i, value)` in order.
    const auto nullables = [&](std::size_t begin, std::size_t end, const auto& made) {
      std::vector<std::string> keys;
      if (byPath) {
        keys = nfcKeys(object.names);
        keys.emplace_back();
      }
      for (std::size_t i = begin; i < end; ++i) {
        if (byPath) {
          keys.back() = nfc(entries[i].first);
          if (!m_matcher.contains(keys)) continue;
        }
        const Value* result = frame.rewritten(i);
        const Value& current = result ? *result : entries[i].second;
        if (!current.is(Kind::null)) made(i, Value::null(current));
      }
    };
    const std::size_t chunks = chunksFor(entries.size(), kMembersAChunk);
    if (chunks == 1) {
      nullables(0, entries.size(),
                [&](std::size_t i, Value v) { frame.setRewritten(i, std::move(v)); });
      return closePlain(frame);
    }
    // A wide object's members are looked at on several threads, and what they make is stored
    // here: storage for every member's rewrite is made only once one is needed.
    using Made = std::pair<std::uint32_t, Value>;
    std::vector<Made> made = joinedFromChunks<Made>(
        entries.size(), chunks, [&](std::size_t begin, std::size_t end, std::vector<Made>& part) {
          nullables(begin, end, [&](std::size_t i, Value v) {
            part.emplace_back(static_cast<std::uint32_t>(i), std::move(v));
          });
        });
    for (Made& m : made) frame.setRewritten(m.first, std::move(m.second));
    return closePlain(frame);
  }

  bool m_all;
  PathMatcher m_matcher;
};

// ---- Dictionary objects -------------------------------------------------------------------------

class DictionaryApplier {
 public:
  explicit DictionaryApplier(const std::vector<DictionaryObject>& records) : m_matcher(records) {}

  bool open(const Value& value, std::vector<Frame>& stack) const {
    if (!value.is(Kind::object) || !m_matcher.contains(nfcKeys(value.objectValue().names))) {
      if (!openPlain(value, stack)) return false;
      enterContainersOnly(stack.back());
      return true;
    }
    // The object becomes a dictionary of the merge of its member values, in key order.
    const Value::Object& object = value.objectValue();
    std::vector<Value> values;
    values.reserve(object.orderedKeys().size());
    for (std::size_t j = 0; j < object.orderedKeys().size(); ++j) {
      if (const Value* member = detail::memberAt(object, j)) values.push_back(*member);
    }
    Value merged = mergedElements(values);
    stack.emplace_back(Frame::Role::merged, Value(value), 1).owned = std::move(merged);
    return true;
  }

  std::optional<Value> leaf(const Value&) const { return std::nullopt; }
  const Value* nextChild(Frame& frame) const { return nextChildOf(frame); }
  void childDone(Frame& frame, std::optional<Value> result) const {
    store(frame, std::move(result));
  }

  std::optional<Value> close(Frame& frame) const {
    if (frame.role != Frame::Role::merged) return closePlain(frame);
    return Value::dictionary(frame.node.objectValue().names, onlyChild(frame));
  }

 private:
  PathMatcher m_matcher;
};

}  // namespace

Value detected(Value value, const ValueMeta& meta, const EnumMaps& enumMaps, const Names& path) {
  Detector detector(meta, enumMaps, path);
  detector.refineInPlace(value);
  return value;
}

Value removingIgnoredProperties(const Value& value, const ValueMeta& meta) {
  const std::vector<IgnoredProperty> records = meta.ignoredProperties();
  if (records.empty()) return value;
  IgnoredRemover walk(records);
  auto rewritten = walked(value, walk);
  return rewritten ? std::move(*rewritten) : value;
}

Value applyingOptionalProperties(const Value& value, const ValueMeta& meta) {
  OptionalApplier walk(meta.allPropertiesOptional(), meta.optionalProperties());
  auto rewritten = walked(value, walk);
  return rewritten ? std::move(*rewritten) : value;
}

Value applyingDictionaryObjects(const Value& value, const ValueMeta& meta) {
  const std::vector<DictionaryObject> records = meta.dictionaryObjects();
  if (records.empty()) return value;
  DictionaryApplier walk(records);
  auto rewritten = walked(value, walk);
  return rewritten ? std::move(*rewritten) : value;
}

}  // namespace telvar
