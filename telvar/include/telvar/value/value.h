#pragma once

// The engine's one representation of a JSON sample: `Value`, the tree that the grammar builds,
// the merge and the rewrites refine, and the walks, the printer and inference read; with the
// object keys (`Key`, `KeyList`) and members (`ValueMap`) it is made of. How the two words of a
// value or key are laid out, the counted nodes and texts they share, and the look-up tables of
// large maps live under `value/detail/`.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "telvar/value/detail/key_rep.h"
#include "telvar/value/detail/member_index.h"
#include "telvar/value/detail/value_rep.h"

namespace telvar {

class Value;

/// A key path: the JSON keys from the root down to a node, the model name first.
using Names = std::vector<std::string>;

/// The key path of a node in one word: nothing is allocated for the empty path that every parsed
/// value has. Reads as a `const Names&`.
class NodeNames {
 public:
  NodeNames() noexcept = default;
  NodeNames(Names names)  // NOLINT: every key path converts
      : m_names(names.empty() ? nullptr : std::make_unique<const Names>(std::move(names))) {}
  NodeNames(const NodeNames& other)
      : m_names(other.m_names ? std::make_unique<const Names>(*other.m_names) : nullptr) {}
  NodeNames(NodeNames&&) noexcept = default;
  NodeNames& operator=(const NodeNames& other) {
    if (this != &other) *this = NodeNames(other);
    return *this;
  }
  NodeNames& operator=(NodeNames&&) noexcept = default;
  ~NodeNames() = default;

  [[nodiscard]] const Names& get() const noexcept { return m_names ? *m_names : none(); }
  operator const Names&() const noexcept { return get(); }  // NOLINT
  [[nodiscard]] std::size_t size() const noexcept { return get().size(); }
  [[nodiscard]] bool empty() const noexcept { return !m_names; }
  [[nodiscard]] const std::string& back() const { return get().back(); }
  [[nodiscard]] const std::string& front() const { return get().front(); }
  [[nodiscard]] const std::string& operator[](std::size_t i) const { return get()[i]; }
  [[nodiscard]] Names::const_iterator begin() const noexcept { return get().begin(); }
  [[nodiscard]] Names::const_iterator end() const noexcept { return get().end(); }
  friend bool operator==(const NodeNames& a, const NodeNames& b) { return a.get() == b.get(); }
  friend bool operator==(const NodeNames& a, const Names& b) { return a.get() == b; }

 private:
  static const Names& none() noexcept {
    static const Names empty;
    return empty;
  }
  std::unique_ptr<const Names> m_names;
};

/// An object key: an immutable text in two machine words. Short keys (most keys) are held in
/// the words themselves; longer ones share one counted copy among all the handles. Compares by
/// bytes like `std::string`; canonical equivalence is the business of `ValueMap`.
class Key {
 public:
  Key() noexcept = default;
  // NOLINTNEXTLINE: every text converts to its key
  Key(std::string_view text) : m_rep(text) {}
  Key(const std::string& text) : Key(std::string_view(text)) {}  // NOLINT
  Key(const char* text) : Key(std::string_view(text)) {}         // NOLINT

  [[nodiscard]] std::string_view view() const noexcept { return m_rep.view(); }
  operator std::string_view() const noexcept { return view(); }  // NOLINT
  [[nodiscard]] std::string str() const { return std::string(view()); }
  [[nodiscard]] std::size_t size() const noexcept { return view().size(); }
  [[nodiscard]] bool empty() const noexcept { return view().empty(); }
  /// Whether every byte is ASCII; a short key answers without reading its text byte by byte.
  [[nodiscard]] bool ascii() const noexcept { return m_rep.ascii(); }

  void swap(Key& other) noexcept { m_rep.swap(other.m_rep); }

  friend bool operator==(const Key& a, const Key& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const Key& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const Key& a, const std::string& b) noexcept { return a.view() == b; }
  friend bool operator==(const Key& a, const char* b) noexcept {
    return a.view() == std::string_view(b);
  }
  friend auto operator<=>(const Key& a, const Key& b) noexcept { return a.view() <=> b.view(); }

 private:
  detail::KeyRep m_rep;
};

/// The keys of an object in their order: the order of its members when that is the same, its
/// own list otherwise. A view into the object; valid while the object lives.
class KeyList {
 public:
  using Member = std::pair<Key, Value>;

  KeyList(const Key* keys, const Member* members, std::size_t size) noexcept
      : m_keys(keys), m_members(members), m_size(size) {}

  [[nodiscard]] std::size_t size() const noexcept { return m_size; }
  [[nodiscard]] bool empty() const noexcept { return m_size == 0; }
  [[nodiscard]] const Key& operator[](std::size_t i) const noexcept;

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Key;
    using difference_type = std::ptrdiff_t;
    using pointer = const Key*;
    using reference = const Key&;
    Iterator() = default;
    Iterator(const KeyList& list, std::size_t i)
        : m_keys(list.m_keys), m_members(list.m_members), m_i(i) {}
    reference operator*() const;
    pointer operator->() const { return &**this; }
    Iterator& operator++() {
      ++m_i;
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++m_i;
      return old;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_i == b.m_i; }

   private:
    // The list's own pointers, so that an iterator outlives the view it came from.
    const Key* m_keys = nullptr;
    const Member* m_members = nullptr;
    std::size_t m_i = 0;
  };
  [[nodiscard]] Iterator begin() const { return {*this, 0}; }
  [[nodiscard]] Iterator end() const { return {*this, m_size}; }

  /// A copy of the keys, to build another object from.
  [[nodiscard]] std::vector<Key> toVector() const { return {begin(), end()}; }

  /// The same keys (bytes) in the same order.
  friend bool operator==(const KeyList& a, const KeyList& b) noexcept;

 private:
  const Key* m_keys;
  const Member* m_members;
  std::size_t m_size;
};

/// An immutable map from text to `Value`, keyed by canonical equivalence: two keys that differ
/// only in Unicode normalisation are one key. Iteration follows insertion order, which is never
/// used for output (objects print by their `orderedKeys`). Look-ups are hashed for large maps.
class ValueMap {
 public:
  using Member = std::pair<Key, Value>;

  ValueMap() noexcept = default;
  ValueMap(const ValueMap& other);
  ValueMap(ValueMap&& other) noexcept;
  ValueMap& operator=(const ValueMap& other);
  ValueMap& operator=(ValueMap&& other) noexcept;
  ~ValueMap();
  /// Takes members whose keys are already known to differ (the grammar's first-wins list).
  explicit ValueMap(std::vector<Member> distinctMembers);

  /// Inserts `value` under `key`, or replaces the value already stored under an equivalent key
  /// (which keeps its original position and spelling).
  void insertOrAssign(Key key, Value value);
  /// Inserts only when no equivalent key is stored; returns whether it inserted.
  bool insertIfAbsent(Key key, Value value);
  /// Appends a member whose key the caller knows to be absent (no equivalent key is stored).
  void appendAbsent(Key key, Value value);
  /// `appendAbsent` with the key's `hashOf` known.
  void appendAbsent(Key key, Value value, std::uint32_t hash);
  /// Appends `member(i)` for each `i` below `count`: members whose keys the map lacks and that
  /// differ among themselves, `hashes[i]` their keys' `hashOf` (read only while the map is hashed).
  /// A wide record's many new members are filed in the table on several threads.
  void appendAllAbsent(std::size_t count, const std::function<Member(std::size_t)>& member,
                       std::span<const std::uint32_t> hashes);
  /// Removes the member under `key`, if any.
  void erase(std::string_view key);

  [[nodiscard]] const Value* find(std::string_view key) const;
  [[nodiscard]] bool contains(std::string_view key) const { return find(key) != nullptr; }
  /// The position in `entries()` of the member under an equivalent key, or -1. Hashed for large
  /// maps.
  [[nodiscard]] std::ptrdiff_t position(std::string_view key) const { return indexOf(key); }
  /// Whether look-ups hash the key (the map is large).
  [[nodiscard]] bool hashed() const noexcept { return m_index.built(); }
  /// The hash under which a hashed map files `key`: a fold over wide records looks each new key
  /// up and then appends it, and hashes it once for both.
  [[nodiscard]] static std::uint32_t hashOf(std::string_view key);
  /// The `hashOf` of each member's key in member order, read from the look-up table: no key is
  /// hashed. Empty when the map has no table. For a fold over wide records, which looks every
  /// key of one record up in another (see `mergedInto`).
  [[nodiscard]] std::vector<std::uint32_t> hashes() const { return m_index.hashes(m_size); }
  /// `position` with the key's `hashOf` known (used only while the map is hashed).
  [[nodiscard]] std::ptrdiff_t position(std::string_view key, std::uint32_t hash) const {
    return m_index.built() ? indexOf(key, hash) : indexOf(key);
  }
  /// Starts loading the slot where a look-up of `hash` begins, for a caller about to look up
  /// many keys of a large map: its table is larger than the caches, and a look-up that waits on
  /// each probe in turn is slow (see `mergedInto`).
  void prefetch(std::uint32_t hash) const noexcept { m_index.prefetch(hash); }
  /// The value of the member at `position`, for a merge or refinement that changes member values
  /// in place; only for a map no other value can see (see `Value::uniqueObject`).
  [[nodiscard]] Value& valueAt(std::size_t position) noexcept;
  [[nodiscard]] std::size_t size() const noexcept { return m_size; }
  [[nodiscard]] bool empty() const noexcept { return m_size == 0; }
  /// Makes room for `n` members, in the storage and, where the map hashes, in its table.
  void reserve(std::size_t n);
  /// How many members the map has room for.
  [[nodiscard]] std::size_t capacity() const noexcept {
    return m_capacity == kExternal ? m_size : m_capacity;
  }
  /// Lets go of the look-up table, where there is one: finding a key then reads the members one
  /// by one, and adding one builds the table again.
  void dropIndex() noexcept { m_index.reset(); }

  /// The members in insertion order, as (key, value) pairs.
  [[nodiscard]] std::span<const Member> entries() const noexcept;

  /// Same key set, and equal values under each key; insertion order plays no part.
  friend bool operator==(const ValueMap& a, const ValueMap& b);

 private:
  friend class Value;
  // Capacity of a map whose members live in storage it does not own: an object node's.
  static constexpr std::uint32_t kExternal = 0xFFFFFFFF;

  [[nodiscard]] std::ptrdiff_t indexOf(std::string_view key) const;
  // The same with the key's hash known (only while the table is there).
  [[nodiscard]] std::ptrdiff_t indexOf(std::string_view key, std::uint32_t hash) const;
  // `appendAbsent` with the key's hash known.
  void appendHashed(Key key, Value value, std::uint32_t hash);
  void rebuildIndex();
  // Moves the members to `size()` places at `storage`, owned from then on by the caller.
  void moveInto(Member* storage) noexcept;
  // Makes an empty map hold `members`, moved to `storage`, owned by the caller.
  void adopt(Member* storage, std::span<Member> members);
  // The same with the members taken over as they lie (see `Value::objectTakingDistinct`); only
  // for maps too small for an index.
  void adoptTaken(Member* storage, std::span<Member> members) noexcept;
  void reallocate(std::size_t capacity);
  void clear() noexcept;

  Member* m_data = nullptr;
  std::uint32_t m_size = 0;
  std::uint32_t m_capacity = 0;
  // Built once the map grows past a few members.
  detail::MemberIndex m_index;
};

/// A parsed and refined JSON sample: a tagged union of twelve cases (`Kind`) with structural
/// equality. Children live in shared immutable nodes, so a copy is cheap (two machine words and
/// at most one count) and shares its subtrees; no operation changes a value that another copy
/// can see.
class Value {
 public:
  enum class Kind : std::uint8_t {
    bool_,
    number,
    string,
    object,
    array,
    null,
    url,
    date,
    enum_,
    dictionary,
    empty,
    // Values were seen here whose kinds do not merge (a number and a text): nothing is known of
    // them but that, and no later merge makes it known. `empty` means nothing was seen yet.
    mixed,
  };

  /// A JSON number: a signed 64-bit integer or a double. An int never equals a double.
  class Number {
   public:
    enum class Kind : std::uint8_t { int_, double_ };
    static Number int_(std::int64_t v) { return Number(v); }
    static Number double_(double v) { return Number(v); }

    [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(m_value.index()); }
    [[nodiscard]] bool isInt() const noexcept { return m_value.index() == 0; }
    [[nodiscard]] bool isDouble() const noexcept { return m_value.index() == 1; }
    [[nodiscard]] std::int64_t intValue() const { return std::get<0>(m_value); }
    [[nodiscard]] double doubleValue() const { return std::get<1>(m_value); }
    /// The value as a double, whichever case it is.
    [[nodiscard]] double asDouble() const noexcept {
      return isInt() ? static_cast<double>(std::get<0>(m_value)) : std::get<1>(m_value);
    }

    friend bool operator==(const Number& a, const Number& b) noexcept;

   private:
    explicit Number(std::int64_t v) : m_value(v) {}
    explicit Number(double v) : m_value(v) {}
    std::variant<std::int64_t, double> m_value;
  };

  /// One case of an inferred enumeration: its name and its raw value as text.
  struct Case {
    std::string name;
    std::string value;
    friend bool operator==(const Case& a, const Case& b);
  };

  enum class RawType : std::uint8_t { int_, string };
  /// How a date is written in the sample: an ISO 8601 text, or seconds since 1970 as a number
  /// or as a text of digits (which a schema must still call a string).
  enum class DateKind : std::uint8_t { iso8601, timeIntervalSince1970, timeIntervalText };

  /// An absolute URL with a host, kept as its text.
  struct Url {
    std::string text;
    friend bool operator==(const Url& a, const Url& b) = default;
  };

  /// A JSON object: its members by key, and the keys in the order the sample gave them (each
  /// key once; the same key set as the members).
  class Object {
   public:
    Object(Names names, ValueMap dictionary, std::vector<Key> orderedKeys);
    /// Keys in the order of the members.
    Object(Names names, ValueMap dictionary);
    /// No members yet.
    explicit Object(Names n) : names(std::move(n)) {}
    Object(const Object& other);
    Object(Object&&) noexcept = default;
    Object& operator=(const Object&) = delete;
    Object& operator=(Object&&) noexcept = default;
    ~Object() = default;

    NodeNames names;
    ValueMap dictionary;
    /// A hint for folding records in place: the members before this position are all nullable.
    /// Merging keeps a nullable member nullable and appends new members at the end, so the hint
    /// stays true; a fold over wide records then looks only at the members after it.
    std::size_t nullablePrefix = 0;
    /// The keys in the order the sample gave them.
    [[nodiscard]] KeyList orderedKeys() const noexcept {
      if (m_orderedKeys) return {m_orderedKeys->data(), nullptr, m_orderedKeys->size()};
      return {nullptr, dictionary.entries().data(), dictionary.entries().size()};
    }

    /// Whether `orderedKeys` are the keys of `dictionary.entries()` in that order, so that a walk
    /// in key order can take the members as they lie.
    [[nodiscard]] bool keysInMemberOrder() const noexcept { return !m_orderedKeys; }

   private:
    // Kept only when the order differs from the members' own (rare: merges of equivalent keys).
    std::unique_ptr<const std::vector<Key>> m_orderedKeys;
  };
  /// A JSON array, elements in the sample's order.
  struct Array {
    NodeNames names;
    /// The elements, which live in the array's own node.
    std::span<const Value> values;

    Array(NodeNames n, std::span<const Value> v) : names(std::move(n)), values(v) {}
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
  };
  /// A member mapped to an enumeration.
  struct Enum {
    NodeNames names;
    RawType rawType;
    std::vector<Case> cases;
  };
  /// An object treated as a dictionary: `value` is the one value type of all its entries.
  struct Dictionary {
    NodeNames names;
    std::shared_ptr<const Value> value;  // never null
  };

  // One constructor per case, payload fields in order.
  static Value bool_(bool value);
  // In line, so that the number's case is known where it is made: a number handed over whole
  // was written in parts and read back at once, which stalls.
  static Value number(Number value) {
    if (value.isInt()) {
      return withWords(Kind::number, 0, std::bit_cast<std::uint64_t>(value.intValue()));
    }
    return withWords(Kind::number, 1, std::bit_cast<std::uint64_t>(value.doubleValue()));
  }
  static Value string(std::string_view value);
  static Value object(Names names, ValueMap dictionary, std::vector<Key> orderedKeys);
  /// An object whose key order is the order of its members.
  static Value object(Names names, ValueMap dictionary);
  /// An object of members whose keys are known to differ, in key order, moved from `members`
  /// (the grammar's gathered members: no map is built on the way).
  static Value objectMovingDistinct(std::span<ValueMap::Member> members, Names names = {});
  /// An array of the elements moved from `values`.
  static Value arrayMoving(std::span<Value> values);
  /// The same two, taking the members or elements over as they lie: the caller ends their
  /// lives without destroying them, unless this throws, which takes nothing. The object has at
  /// most 32 members, too few for a look-up table. The small objects and arrays a parse gathers in
  /// place are made so, sparing a move and a destruction of each member.
  static Value objectTakingDistinct(std::span<ValueMap::Member> members);
  static Value arrayTaking(std::span<Value> values);
  static Value array(Names names, std::vector<Value> values);
  static Value null(std::optional<Value> optionalValue = std::nullopt);
  static Value url(const Url& value);
  static Value date(DateKind kind);
  static Value enum_(Names names, RawType rawType, std::vector<Case> cases);
  static Value dictionary(Names names, Value value);
  static Value empty();
  static Value mixed();

  /// `empty`.
  Value() noexcept : m_rep(tagOf(Kind::empty)) {}

  [[nodiscard]] Kind kind() const noexcept { return static_cast<Kind>(m_rep.tag()); }
  [[nodiscard]] bool is(Kind k) const noexcept { return kind() == k; }

  // Payload accessors; each requires the matching case.
  [[nodiscard]] bool boolValue() const noexcept { return m_rep.small() != 0; }
  [[nodiscard]] Number numberValue() const noexcept;
  [[nodiscard]] std::string_view stringValue() const noexcept { return m_rep.textView(); }
  [[nodiscard]] const Object& objectValue() const noexcept { return node<Object>(); }
  [[nodiscard]] const Array& arrayValue() const noexcept { return node<Array>(); }
  /// Whether a `null` has an inner value (it is not a plain JSON null).
  [[nodiscard]] bool hasNullInner() const noexcept { return !m_rep.innerAbsent(); }
  /// The inner value of a `null`, or nothing for a plain JSON null.
  [[nodiscard]] std::optional<Value> nullInner() const;
  /// The inner value of a `null` that keeps it in a node of its own, valid while this value
  /// lives; nullptr for a plain JSON null and for an inner value kept in place. Only scalars are
  /// kept in place: every inner value a walk enters (an object, an array, a null, an
  /// enumeration, a dictionary) has its node.
  [[nodiscard]] const Value* nullInnerNode() const noexcept {
    return m_rep.innerBoxed() ? &node<Value>() : nullptr;
  }
  /// The text of a `url`.
  [[nodiscard]] std::string_view urlValue() const noexcept { return m_rep.textView(); }
  [[nodiscard]] DateKind dateKind() const noexcept { return static_cast<DateKind>(m_rep.small()); }
  [[nodiscard]] const Enum& enumValue() const noexcept { return node<Enum>(); }
  [[nodiscard]] const Dictionary& dictionaryValue() const noexcept { return node<Dictionary>(); }

  /// For changing in place: an object's members, or an array's elements, when this value is the
  /// only owner of its node (no copy can see the change); empty otherwise, and then the value is
  /// to be rebuilt instead. Members keep their keys: only their values may change.
  [[nodiscard]] std::span<ValueMap::Member> uniqueMembers() noexcept;
  /// For changing in place: the object, members may be added too, when this value is the only
  /// owner of its node; nullptr otherwise. A merge, parse fold or refinement works on it instead
  /// of rebuilding an object it alone holds.
  [[nodiscard]] Object* uniqueObject() noexcept;
  [[nodiscard]] std::span<Value> uniqueElements() noexcept;
  /// For changing in place: the array (its key path), when this value is the only owner of its
  /// node; nullptr otherwise.
  [[nodiscard]] Array* uniqueArray() noexcept;
  /// For changing in place: the inner value of a `null` that keeps it in a node
  /// (`nullInnerNode`), when this value is the only owner of that node; nullptr otherwise.
  [[nodiscard]] Value* uniqueNullInner() noexcept;
  /// Lets go of the look-up tables of the objects of `minMembers` members or more that this
  /// value alone holds, at any depth (`ValueMap::dropIndex`): for a tree that is only walked
  /// from here on.
  void dropIndexes(std::size_t minMembers) noexcept;

  /// Structural equality; texts compare by canonical equivalence.
  friend bool operator==(const Value& a, const Value& b);

  ~Value() { release(); }
  Value(const Value& other) noexcept : m_rep(other.m_rep) { retain(); }
  // As with `Key`, a copy of the bytes alone must stay a valid move (`Value::arrayTaking`).
  Value(Value&& other) noexcept : m_rep(other.m_rep) { other.m_rep.setTag(tagOf(Kind::empty)); }
  Value& operator=(const Value& other) noexcept {
    Value copy(other);
    swap(copy);
    return *this;
  }
  Value& operator=(Value&& other) noexcept {
    Value moved(std::move(other));
    swap(moved);
    return *this;
  }
  void swap(Value& other) noexcept { std::swap(m_rep, other.m_rep); }

 private:
  explicit Value(detail::ValueRep rep) noexcept : m_rep(rep) {}
  static constexpr unsigned char tagOf(Kind kind) noexcept {
    return static_cast<unsigned char>(kind);
  }

  template <class T>
  [[nodiscard]] const T& node() const noexcept {
    return static_cast<const detail::ValueNode<T>*>(
               static_cast<const detail::ValueNodeBase*>(m_rep.pointer()))
        ->payload;
  }
  template <class T>
  [[nodiscard]] detail::ValueNode<T>* uniqueNode() noexcept;
  static Value withWords(Kind kind, unsigned char small, std::uint64_t payload) noexcept {
    return Value(detail::ValueRep::words(tagOf(kind), small, payload));
  }
  static Value withPointer(Kind kind, const void* p) noexcept {
    return Value(detail::ValueRep::pointing(tagOf(kind), p));
  }
  template <class T>
  static Value make(Kind kind, T&& payload);
  // An object node holds its members right after itself: one allocation per object.
  static Value makeObject(Object&& object);
  static Value makeArray(Names names, std::span<Value> values);
  // A block holding a node of `T` followed by `count` elements of `E`.
  template <class T, class E>
  static std::pair<void*, E*> allocateNode(std::size_t count);
  // Whether the value holds a node or a shared text. In line, with the count's work out of line:
  // most values a parse makes, copies and lets go of hold neither (scalars, short texts, the
  // empty values that moves leave), and they answer without a call.
  [[nodiscard]] bool holdsPointer() const noexcept {
    constexpr auto bit = [](Kind k) { return 1u << static_cast<unsigned>(k); };
    constexpr unsigned kNodes =
        bit(Kind::object) | bit(Kind::array) | bit(Kind::enum_) | bit(Kind::dictionary);
    constexpr unsigned kTexts = bit(Kind::string) | bit(Kind::url);
    const unsigned kind = bit(this->kind());
    if (kind & kNodes) return true;
    if (kind & kTexts) return m_rep.textShared();
    return kind == bit(Kind::null) && m_rep.innerBoxed();
  }
  void retain() const noexcept {
    if (holdsPointer()) retainPointer();
  }
  void release() noexcept {
    if (holdsPointer()) releasePointer();
  }
  void retainPointer() const noexcept;
  void releasePointer() noexcept;

  detail::ValueRep m_rep;
};

static_assert(sizeof(Value) == 16);
static_assert(sizeof(Key) == 16);

// Defined here, where `Value` is complete.
inline std::span<const ValueMap::Member> ValueMap::entries() const noexcept {
  return {m_data, m_size};
}

inline std::optional<Value> Value::nullInner() const {
  if (m_rep.innerBoxed()) return node<Value>();
  if (!m_rep.innerInPlace()) return std::nullopt;
  return Value(m_rep.heldInner(tagOf(Kind::number)));
}

inline const Key& KeyList::Iterator::operator*() const {
  return m_keys ? m_keys[m_i] : m_members[m_i].first;
}

inline const Key& KeyList::operator[](std::size_t i) const noexcept {
  return m_keys ? m_keys[i] : m_members[i].first;
}

/// Whether two key paths are equal, text by text under canonical equivalence.
[[nodiscard]] bool namesEqual(const Names& a, const Names& b);

}  // namespace telvar
