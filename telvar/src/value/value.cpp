#include "telvar/value/value.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cassert>
#include <cstring>
#include <new>
#include <utility>

#include "telvar/threads/chunks.h"
#include "telvar/unicode/text.h"

namespace telvar {

// Value

Value::Object::Object(Names n, ValueMap d) : names(std::move(n)), dictionary(std::move(d)) {}

Value::Object::Object(const Object& other)
    : names(other.names),
      dictionary(other.dictionary),
      nullablePrefix(other.nullablePrefix),
      m_orderedKeys(other.m_orderedKeys
                        ? std::make_unique<const std::vector<Key>>(*other.m_orderedKeys)
                        : nullptr) {}

Value::Object::Object(Names n, ValueMap d, std::vector<Key> keys)
    : names(std::move(n)), dictionary(std::move(d)) {
  // The order is usually the members' own, and then needs no list of its own.
  const auto& entries = dictionary.entries();
  bool same = keys.size() == entries.size();
  for (std::size_t i = 0; same && i < keys.size(); ++i) same = keys[i] == entries[i].first;
  if (!same) m_orderedKeys = std::make_unique<const std::vector<Key>>(std::move(keys));
}

template <class T>
Value Value::make(Kind kind, T&& payload) {
  using Payload = std::decay_t<T>;
  auto* node =
      static_cast<detail::ValueNodeBase*>(new detail::ValueNode<Payload>(std::forward<T>(payload)));
  return withPointer(kind, node);
}

Value::Number Value::numberValue() const noexcept {
  if (m_rep.small() == 0) return Number::int_(std::bit_cast<std::int64_t>(m_rep.word()));
  return Number::double_(std::bit_cast<double>(m_rep.word()));
}

template <class T>
detail::ValueNode<T>* Value::uniqueNode() noexcept {
  auto* node =
      static_cast<detail::ValueNode<T>*>(static_cast<detail::ValueNodeBase*>(m_rep.pointer()));
  return node->refs.load(std::memory_order_acquire) == 1 ? node : nullptr;
}

std::span<ValueMap::Member> Value::uniqueMembers() noexcept {
  if (!is(Kind::object)) return {};
  auto* node = uniqueNode<Object>();
  if (!node) return {};
  ValueMap& members = node->payload.dictionary;
  return {members.m_data, members.m_size};
}

void Value::dropIndexes(std::size_t minMembers) noexcept {
  // An explicit stack: samples nest 512 deep. Only nodes this value alone holds are changed, and
  // only below them is looked for more.
  std::vector<Value*> open;
  // Scalars and bare nulls hold no table: a wide object's leaves are not worth a place on the
  // stack.
  const auto mayHoldTables = [](const Value& v) noexcept {
    return v.is(Kind::object) || v.is(Kind::array) ||
           (v.is(Kind::null) && v.nullInnerNode() != nullptr);
  };
  try {
    for (Value* v = this; v;) {
      if (Value* inner = v->uniqueNullInner()) {
        v = inner;
        continue;
      }
      if (Object* object = v->uniqueObject()) {
        if (object->dictionary.size() >= minMembers) object->dictionary.dropIndex();
        // A wide record's members are mostly leaves: they are looked over on several threads.
        const std::span<ValueMap::Member> members = v->uniqueMembers();
        const std::vector<Value*> found = joinedFromChunks<Value*>(
            members.size(), chunksFor(members.size(), kMembersAChunk),
            [&](std::size_t begin, std::size_t end, std::vector<Value*>& part) {
              for (std::size_t i = begin; i < end; ++i) {
                if (mayHoldTables(members[i].second)) part.push_back(&members[i].second);
              }
            });
        open.insert(open.end(), found.begin(), found.end());
      } else {
        for (Value& element : v->uniqueElements()) {
          if (mayHoldTables(element)) open.push_back(&element);
        }
      }
      v = open.empty() ? nullptr : open.back();
      if (v) open.pop_back();
    }
  } catch (const std::bad_alloc&) {
    // No memory for the walk: what it did not reach keeps its tables.
  }
}

Value::Object* Value::uniqueObject() noexcept {
  if (!is(Kind::object)) return nullptr;
  auto* node = uniqueNode<Object>();
  return node ? &node->payload : nullptr;
}

std::span<Value> Value::uniqueElements() noexcept {
  if (!is(Kind::array)) return {};
  auto* node = uniqueNode<Array>();
  if (!node) return {};
  // The elements were made in the node's own block, not as constants.
  const std::span<const Value> values = node->payload.values;
  return {const_cast<Value*>(values.data()), values.size()};
}

Value::Array* Value::uniqueArray() noexcept {
  if (!is(Kind::array)) return nullptr;
  auto* node = uniqueNode<Array>();
  return node ? &node->payload : nullptr;
}

Value* Value::uniqueNullInner() noexcept {
  if (!is(Kind::null) || !m_rep.innerBoxed()) return nullptr;
  auto* node = uniqueNode<Value>();
  return node ? &node->payload : nullptr;
}

void Value::retainPointer() const noexcept {
  if (kind() == Kind::string || kind() == Kind::url) {
    detail::TextRep::retain(static_cast<detail::TextRep*>(m_rep.pointer()));
    return;
  }
  static_cast<detail::ValueNodeBase*>(m_rep.pointer())
      ->refs.fetch_add(1, std::memory_order_relaxed);
}

void Value::releasePointer() noexcept {
  void* p = m_rep.pointer();
  if (kind() == Kind::string || kind() == Kind::url) {
    detail::TextRep::release(static_cast<detail::TextRep*>(p));
    return;
  }
  auto* base = static_cast<detail::ValueNodeBase*>(p);
  // A count of one is this value's own: no other value can copy the node meanwhile, so a tree
  // nobody shares is let go without a locked decrement per node.
  if (base->refs.load(std::memory_order_acquire) != 1 &&
      base->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) {
    return;
  }
  switch (kind()) {
    case Kind::object: {
      // The members after the node go with the node's own block (see makeObject).
      auto* node = static_cast<detail::ValueNode<Object>*>(base);
      node->~ValueNode<Object>();
      ::operator delete(static_cast<void*>(node));
      break;
    }
    case Kind::array: {
      // The elements after the node go with the node's own block (see makeArray).
      auto* node = static_cast<detail::ValueNode<Array>*>(base);
      for (const Value& element : node->payload.values) element.~Value();
      node->~ValueNode<Array>();
      ::operator delete(static_cast<void*>(node));
      break;
    }
    case Kind::null:
      delete static_cast<detail::ValueNode<Value>*>(base);
      break;
    case Kind::enum_:
      delete static_cast<detail::ValueNode<Enum>*>(base);
      break;
    case Kind::dictionary:
      delete static_cast<detail::ValueNode<Dictionary>*>(base);
      break;
    default:
      break;
  }
}

Value Value::bool_(bool value) { return withWords(Kind::bool_, value ? 1 : 0, 0); }

Value Value::string(std::string_view value) {
  return Value(detail::ValueRep::text(tagOf(Kind::string), value));
}
template <class T, class E>
std::pair<void*, E*> Value::allocateNode(std::size_t count) {
  constexpr std::size_t header =
      (sizeof(detail::ValueNode<T>) + alignof(E) - 1) / alignof(E) * alignof(E);
  void* block = ::operator new(header + count * sizeof(E));
  return {block, reinterpret_cast<E*>(static_cast<unsigned char*>(block) + header)};
}

Value Value::objectMovingDistinct(std::span<ValueMap::Member> members, Names names) {
  NodeNames path(std::move(names));  // before anything is moved: this may throw
  auto [block, storage] = allocateNode<Object, ValueMap::Member>(members.size());
  // Made in place: one moved in left an empty one to let go, a call for each object a parse reads.
  auto* node = new (block) detail::ValueNode<Object>(Names());
  node->payload.names = std::move(path);
  // Owned by the value from here on, so that a throwing index build frees the node.
  Value v = withPointer(Kind::object, static_cast<detail::ValueNodeBase*>(node));
  node->payload.dictionary.adopt(storage, members);
  return v;
}

Value Value::objectTakingDistinct(std::span<ValueMap::Member> members) {
  assert(members.size() <=
         detail::kIndexedAbove);  // an index, which may throw, is never built here
  auto [block, storage] = allocateNode<Object, ValueMap::Member>(members.size());
  auto* node = new (block) detail::ValueNode<Object>(Names());
  node->payload.dictionary.adoptTaken(storage, members);
  return withPointer(Kind::object, static_cast<detail::ValueNodeBase*>(node));
}

Value Value::makeObject(Object&& object) {
  auto [block, storage] = allocateNode<Object, ValueMap::Member>(object.dictionary.size());
  auto* node = new (block) detail::ValueNode<Object>(std::move(object));
  node->payload.dictionary.moveInto(storage);
  return withPointer(Kind::object, static_cast<detail::ValueNodeBase*>(node));
}

Value Value::object(Names names, ValueMap dictionary, std::vector<Key> orderedKeys) {
  return makeObject(Object(std::move(names), std::move(dictionary), std::move(orderedKeys)));
}
Value Value::object(Names names, ValueMap dictionary) {
  return makeObject(Object(std::move(names), std::move(dictionary)));
}
Value Value::makeArray(Names names, std::span<Value> values) {
  NodeNames path(std::move(names));  // before anything is moved: this may throw
  auto [block, elements] = allocateNode<Array, Value>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) new (elements + i) Value(std::move(values[i]));
  auto* node = new (block)
      detail::ValueNode<Array>(std::move(path), std::span<const Value>(elements, values.size()));
  return withPointer(Kind::array, static_cast<detail::ValueNodeBase*>(node));
}

Value Value::array(Names names, std::vector<Value> values) {
  return makeArray(std::move(names), values);
}

Value Value::arrayMoving(std::span<Value> values) { return makeArray({}, values); }

Value Value::arrayTaking(std::span<Value> values) {
  auto [block, elements] = allocateNode<Array, Value>(values.size());
  auto* node = new (block)
      detail::ValueNode<Array>(NodeNames(), std::span<const Value>(elements, values.size()));
  // A value is its bytes alone, which its moves copy (see `ValueMap::adoptTaken`).
  std::memcpy(static_cast<void*>(elements), static_cast<const void*>(values.data()),
              values.size_bytes());
  return withPointer(Kind::array, static_cast<detail::ValueNodeBase*>(node));
}

Value Value::null(std::optional<Value> optionalValue) {
  if (!optionalValue) return Value(detail::ValueRep::plainNull(tagOf(Kind::null)));
  // A scalar is kept in the null's own two words: members absent from some records (most
  // members of wide records) are such nulls, and each would otherwise be a node of its own.
  const Value& inner = *optionalValue;
  bool inPlace = false;
  switch (inner.kind()) {
    case Kind::bool_:
    case Kind::number:
    case Kind::date:
    case Kind::empty:
    case Kind::mixed:
      inPlace = true;
      break;
    case Kind::string:
    case Kind::url:
      // Never a shared text, which the null would have to count.
      inPlace = !inner.m_rep.textShared() &&
                inner.m_rep.textView().size() <= detail::ValueRep::kInPlaceInnerText;
      break;
    default:
      break;
  }
  if (!inPlace) {
    auto* node = new detail::ValueNode<Value>(std::move(*optionalValue));
    return Value(detail::ValueRep::nullBoxing(tagOf(Kind::null), node));
  }
  return Value(
      detail::ValueRep::nullHolding(tagOf(Kind::null), inner.m_rep, inner.is(Kind::number)));
}
Value Value::url(const Url& value) {
  return Value(detail::ValueRep::text(tagOf(Kind::url), value.text));
}
Value Value::date(DateKind kind) {
  return Value(detail::ValueRep::words(tagOf(Kind::date), static_cast<unsigned char>(kind), 0));
}
Value Value::enum_(Names names, RawType rawType, std::vector<Case> cases) {
  return make(Kind::enum_, Enum{std::move(names), rawType, std::move(cases)});
}
Value Value::dictionary(Names names, Value value) {
  return make(Kind::dictionary,
              Dictionary{std::move(names), std::make_shared<const Value>(std::move(value))});
}
Value Value::empty() { return Value(); }

Value Value::mixed() { return withWords(Kind::mixed, 0, 0); }

bool operator==(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::bool_:
      return a.boolValue() == b.boolValue();
    case Value::Kind::number:
      return a.numberValue() == b.numberValue();
    case Value::Kind::string:
      return textEquals(a.stringValue(), b.stringValue());
    case Value::Kind::object: {
      const auto& x = a.objectValue();
      const auto& y = b.objectValue();
      if (&x == &y) return true;
      if (!namesEqual(x.names, y.names) || !(x.dictionary == y.dictionary)) return false;
      const KeyList kx = x.orderedKeys();
      const KeyList ky = y.orderedKeys();
      if (kx.size() != ky.size()) return false;
      for (std::size_t i = 0; i < kx.size(); ++i) {
        if (!textEquals(kx[i], ky[i])) return false;
      }
      return true;
    }
    case Value::Kind::array: {
      const auto& x = a.arrayValue();
      const auto& y = b.arrayValue();
      if (&x == &y) return true;
      return namesEqual(x.names, y.names) && std::ranges::equal(x.values, y.values);
    }
    case Value::Kind::null: {
      const Value* boxed = a.nullInnerNode();
      if (boxed && boxed == b.nullInnerNode()) return true;
      const std::optional<Value> x = a.nullInner();
      const std::optional<Value> y = b.nullInner();
      if (!x || !y) return !x && !y;
      return *x == *y;
    }
    case Value::Kind::url:
      return a.urlValue() == b.urlValue();
    case Value::Kind::date:
      return a.dateKind() == b.dateKind();
    case Value::Kind::enum_: {
      const auto& x = a.enumValue();
      const auto& y = b.enumValue();
      return namesEqual(x.names, y.names) && x.rawType == y.rawType && x.cases == y.cases;
    }
    case Value::Kind::dictionary: {
      const auto& x = a.dictionaryValue();
      const auto& y = b.dictionaryValue();
      return namesEqual(x.names, y.names) && *x.value == *y.value;
    }
    case Value::Kind::empty:
    case Value::Kind::mixed:
      return true;
  }
  return false;
}

}  // namespace telvar
