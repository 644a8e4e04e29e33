#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "telvar/threads/chunks.h"
#include "telvar/unicode/text.h"
#include "telvar/value/value.h"

namespace telvar {

bool operator==(const KeyList& a, const KeyList& b) noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

// ValueMap

ValueMap::ValueMap(const ValueMap& other) {
  try {
    reallocate(other.m_size);
    for (std::uint32_t i = 0; i < other.m_size; ++i) {
      new (m_data + i) Member(other.m_data[i]);
      ++m_size;
    }
    m_index = other.m_index;
  } catch (...) {
    clear();  // a constructor that throws runs no destructor
    throw;
  }
}

ValueMap::ValueMap(ValueMap&& other) noexcept
    : m_data(other.m_data),
      m_size(other.m_size),
      m_capacity(other.m_capacity),
      m_index(std::move(other.m_index)) {
  other.m_data = nullptr;
  other.m_size = other.m_capacity = 0;
}

ValueMap& ValueMap::operator=(const ValueMap& other) {
  if (this != &other) *this = ValueMap(other);
  return *this;
}

ValueMap& ValueMap::operator=(ValueMap&& other) noexcept {
  if (this != &other) {
    clear();
    m_data = other.m_data;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    m_index = std::move(other.m_index);
    other.m_data = nullptr;
    other.m_size = other.m_capacity = 0;
  }
  return *this;
}

ValueMap::~ValueMap() { clear(); }

void ValueMap::clear() noexcept {
  const auto destroy = [this](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) m_data[i].~Member();
  };
  // A wide record's members are let go of on several threads: one by one, the merged record of
  // a thousand wide records held up the calling thread after inference. Their counts are atomic.
  // The many small maps a parse lets go of are not asked about.
  const std::size_t chunks = m_size < 2 * kMembersAChunk ? 1 : chunksFor(m_size, kMembersAChunk);
  if (chunks > 1) {
    std::vector<char> done;
    try {
      done.assign(chunks, 0);
      forChunks(m_size, chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
        destroy(begin, end);
        done[chunk] = 1;
      });
    } catch (...) {
      // The work could not be handed out (no memory): what is left goes here.
      for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
        if (done.empty() || !done[chunk]) {
          destroy(chunkBegin(m_size, chunks, chunk), chunkBegin(m_size, chunks, chunk + 1));
        }
      }
    }
  } else {
    destroy(0, m_size);
  }
  if (m_capacity != kExternal && m_data) std::free(m_data);
  m_data = nullptr;
  m_size = m_capacity = 0;
  m_index.reset();
}

void ValueMap::reallocate(std::size_t capacity) {
  if (capacity > kExternal - 1) throw std::length_error("an object has too many members");
  const std::size_t bytes = capacity * sizeof(Member);
  if (m_capacity != kExternal && m_data && capacity >= m_size && capacity > 0) {
    // A member is its bytes alone (see `adoptTaken`): the storage is grown where it lies or
    // moved by `realloc`, which moves a large block by its pages rather than copying them.
    void* grown = std::realloc(static_cast<void*>(m_data), bytes);
    if (!grown) throw std::bad_alloc();
    m_data = static_cast<Member*>(grown);
    const std::size_t used = std::size_t{m_size} * sizeof(Member);
    // Only for the new pages: see `zeroed`.
    if (bytes - used >= kZeroedOnThreads) zeroed(static_cast<char*>(grown) + used, bytes - used);
    m_capacity = static_cast<std::uint32_t>(capacity);
    return;
  }
  auto* storage = capacity ? static_cast<Member*>(std::malloc(bytes)) : nullptr;
  if (capacity && !storage) throw std::bad_alloc();
  if (bytes >= kZeroedOnThreads) zeroed(storage, bytes);
  for (std::uint32_t i = 0; i < m_size; ++i) {
    new (storage + i) Member(std::move(m_data[i]));
    m_data[i].~Member();
  }
  if (m_capacity != kExternal && m_data) std::free(m_data);
  m_data = storage;
  m_capacity = static_cast<std::uint32_t>(capacity);
}

void ValueMap::reserve(std::size_t n) {
  if (m_capacity == kExternal || n > m_capacity) reallocate(std::max<std::size_t>(n, m_size));
  if (!m_index.built()) return;
  std::size_t count = m_index.slotCount();
  while (count < n * 2) count *= 2;
  if (count > m_index.slotCount()) m_index.grow(count);
}

void ValueMap::adopt(Member* storage, std::span<Member> members) {
  if (members.size() > kExternal - 1) throw std::length_error("an object has too many members");
  for (std::size_t i = 0; i < members.size(); ++i) new (storage + i) Member(std::move(members[i]));
  m_data = storage;
  m_size = static_cast<std::uint32_t>(members.size());
  m_capacity = kExternal;
  rebuildIndex();
}

void ValueMap::adoptTaken(Member* storage, std::span<Member> members) noexcept {
  // A key and a value are each their bytes alone, which their moves copy: the members' bytes
  // are the members, wherever they lie.
  std::memcpy(static_cast<void*>(storage), static_cast<const void*>(members.data()),
              members.size_bytes());
  m_data = storage;
  m_size = static_cast<std::uint32_t>(members.size());
  m_capacity = kExternal;
}

void ValueMap::moveInto(Member* storage) noexcept {
  for (std::uint32_t i = 0; i < m_size; ++i) {
    new (storage + i) Member(std::move(m_data[i]));
    m_data[i].~Member();
  }
  if (m_capacity != kExternal && m_data) std::free(m_data);
  m_data = storage;
  m_capacity = kExternal;
}

std::ptrdiff_t ValueMap::indexOf(std::string_view key) const {
  if (!m_index.built()) {
    for (std::size_t i = 0; i < m_size; ++i) {
      if (textEquals(m_data[i].first, key)) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }
  return indexOf(key, detail::memberHash(key));
}

std::ptrdiff_t ValueMap::indexOf(std::string_view key, std::uint32_t hash) const {
  return m_index.find(hash,
                      [&](std::size_t entry) { return textEquals(m_data[entry].first, key); });
}

void ValueMap::rebuildIndex() {
  m_index.reset();
  if (m_size <= detail::kIndexedAbove) return;
  detail::MemberIndex index = detail::MemberIndex::forEntries(m_size);
  for (std::size_t i = 0; i < m_size; ++i) index.insert(i, detail::memberHash(m_data[i].first));
  m_index = std::move(index);
}

ValueMap::ValueMap(std::vector<Member> distinctMembers) {
  try {
    reallocate(distinctMembers.size());
    for (Member& member : distinctMembers) new (m_data + m_size++) Member(std::move(member));
    rebuildIndex();
  } catch (...) {
    clear();  // a constructor that throws runs no destructor
    throw;
  }
}

bool ValueMap::insertIfAbsent(Key key, Value value) {
  if (!m_index.built()) {
    if (indexOf(key) >= 0) return false;
    appendAbsent(std::move(key), std::move(value));
    return true;
  }
  // One hash for the look-up and the insertion: the grammar adds every key of a wide object
  // here.
  const std::uint32_t hash = detail::memberHash(key);
  if (indexOf(key, hash) >= 0) return false;
  appendHashed(std::move(key), std::move(value), hash);
  return true;
}

void ValueMap::appendAbsent(Key key, Value value) {
  const std::uint32_t hash = m_size + 1 > detail::kIndexedAbove ? detail::memberHash(key) : 0;
  appendHashed(std::move(key), std::move(value), hash);
}

std::uint32_t ValueMap::hashOf(std::string_view key) { return detail::memberHash(key); }

void ValueMap::appendAbsent(Key key, Value value, std::uint32_t hash) {
  appendHashed(std::move(key), std::move(value), hash);
}

void ValueMap::appendAllAbsent(std::size_t count, const std::function<Member(std::size_t)>& member,
                               std::span<const std::uint32_t> hashes) {
  if (!m_index.built()) {
    for (std::size_t i = 0; i < count; ++i) {
      Member m = member(i);
      appendAbsent(std::move(m.first), std::move(m.second));
    }
    return;
  }
  // Room for all of them first, grown as appending them one by one would grow it: should that
  // fail, the map is as it was.
  const std::size_t size = std::size_t{m_size} + count;
  if (size > kExternal - 1) throw std::length_error("an object has too many members");
  if (m_capacity == kExternal || size > m_capacity) {
    reallocate(std::max(size, m_capacity == kExternal ? size : 2 * std::size_t{m_capacity}));
  }
  std::size_t slots = m_index.slotCount();
  while (slots < size * 2) slots *= 2;
  if (slots > m_index.slotCount()) m_index.grow(slots);
  const std::size_t first = m_size;
  try {
    for (std::size_t i = 0; i < count; ++i) {
      new (m_data + m_size) Member(member(i));
      ++m_size;
    }
  } catch (...) {
    m_index.insertAll(first, hashes.first(m_size - first));  // the members made so far
    throw;
  }
  m_index.insertAll(first, hashes.first(count));
}

void ValueMap::appendHashed(Key key, Value value, std::uint32_t hash) {
  if (m_capacity == kExternal || m_size == m_capacity) {
    reallocate(m_capacity == kExternal ? std::size_t{m_size} + 1
                                       : std::max<std::size_t>(4, std::size_t{m_size} * 2));
  }
  // The table grows before the member is added: should that fail, the map is as it was.
  if (m_index.built() && m_index.slotCount() < (std::size_t{m_size} + 1) * 2) {
    m_index.grow(m_index.slotCount() * 2);
  }
  new (m_data + m_size) Member(std::move(key), std::move(value));
  ++m_size;
  if (m_size <= detail::kIndexedAbove) return;
  if (!m_index.built()) {
    rebuildIndex();  // the first table, of a few keys
    return;
  }
  m_index.insert(m_size - 1, hash);
}

void ValueMap::insertOrAssign(Key key, Value value) {
  std::ptrdiff_t i = indexOf(key);
  if (i >= 0) {
    if (m_capacity == kExternal) reallocate(m_size);
    m_data[static_cast<std::size_t>(i)].second = std::move(value);
    return;
  }
  insertIfAbsent(std::move(key), std::move(value));
}

void ValueMap::erase(std::string_view key) {
  std::ptrdiff_t i = indexOf(key);
  if (i < 0) return;
  if (m_capacity == kExternal) reallocate(m_size);
  for (auto j = static_cast<std::size_t>(i); j + 1 < m_size; ++j) {
    m_data[j] = std::move(m_data[j + 1]);
  }
  m_data[--m_size].~Member();
  rebuildIndex();  // the positions moved: every key is hashed again
}

Value& ValueMap::valueAt(std::size_t position) noexcept { return m_data[position].second; }

const Value* ValueMap::find(std::string_view key) const {
  std::ptrdiff_t i = indexOf(key);
  return i < 0 ? nullptr : &m_data[static_cast<std::size_t>(i)].second;
}

bool operator==(const ValueMap& a, const ValueMap& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a.entries()) {
    const Value* other = b.find(key);
    if (!other || !(value == *other)) return false;
  }
  return true;
}

bool operator==(const Value::Number& a, const Value::Number& b) noexcept {
  if (a.m_value.index() != b.m_value.index()) return false;
  if (a.isInt()) return std::get<0>(a.m_value) == std::get<0>(b.m_value);
  return std::get<1>(a.m_value) == std::get<1>(b.m_value);
}

bool operator==(const Value::Case& a, const Value::Case& b) {
  return textEquals(a.name, b.name) && textEquals(a.value, b.value);
}

bool namesEqual(const Names& a, const Names& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!textEquals(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace telvar
