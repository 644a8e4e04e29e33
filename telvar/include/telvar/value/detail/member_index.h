#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace telvar::detail {

/// Maps of up to this many members are searched in order: comparing a few keys costs less than
/// hashing one, and the records a parse reads, often of 17 to 32 members, need no table.
inline constexpr std::size_t kIndexedAbove = 32;

/// The hash under which a member index files `key`: of the key's canonical composition, so that
/// equivalent keys meet.
[[nodiscard]] std::uint32_t memberHash(std::string_view key);

/// The look-up table of a large `ValueMap`: open addressing with linear probing over a power of
/// two of slots. A slot holds the entry's position plus one in its low half (0 marks an empty
/// slot) and the key's hash in its high half, so that a probe skips most keys without reading
/// them and growing the table hashes no key again.
class MemberIndex {
 public:
  MemberIndex() noexcept = default;
  MemberIndex(const MemberIndex& other);
  MemberIndex(MemberIndex&&) noexcept = default;
  MemberIndex& operator=(const MemberIndex& other) {
    if (this != &other) *this = MemberIndex(other);
    return *this;
  }
  MemberIndex& operator=(MemberIndex&&) noexcept = default;
  ~MemberIndex() = default;

  /// A table of at least twice `entries` slots (and at least 32), the entries not yet filed.
  [[nodiscard]] static MemberIndex forEntries(std::size_t entries);

  /// Whether there is a table.
  [[nodiscard]] bool built() const noexcept { return m_slots != nullptr; }
  void reset() noexcept { m_slots.reset(); }
  [[nodiscard]] std::size_t slotCount() const noexcept { return m_slots ? m_slots[0] : 0; }

  /// Files entry `entry` under `hash`.
  void insert(std::size_t entry, std::uint32_t hash);
  /// Files entries `first`, `first + 1`, ... under `hashes`, in order, on several threads when
  /// there are many. The table must have room for them (at most half full after).
  void insertAll(std::size_t first, std::span<const std::uint32_t> hashes);
  /// Moves the table, which names all its entries already, to one of `count` slots (a power of
  /// two, larger than the table). Should that fail, the table is kept as it was.
  void grow(std::size_t count);

  /// The first entry filed under `hash` for which `matches(entry)` holds, or -1.
  template <class Matches>
  [[nodiscard]] std::ptrdiff_t find(std::uint32_t hash, const Matches& matches) const {
    // Comparing the stored hashes first keeps a probe from reading the keys' text.
    const std::size_t mask = slotCount() - 1;
    const std::uint64_t* table = m_slots.get() + 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
      const std::uint64_t s = table[slot];
      if (s == 0) return -1;
      if ((s >> 32) != hash) continue;
      const std::size_t entry = static_cast<std::uint32_t>(s) - 1;
      if (matches(entry)) return static_cast<std::ptrdiff_t>(entry);
    }
  }

  /// The hash of each of the `entries` entries, read from the table.
  [[nodiscard]] std::vector<std::uint32_t> hashes(std::size_t entries) const;

  /// Starts loading the slot where a look-up of `hash` begins.
  void prefetch(std::uint32_t hash) const noexcept {
    if (m_slots) __builtin_prefetch(m_slots.get() + 1 + (hash & (slotCount() - 1)));
  }

 private:
  // The first word holds the number of slots; the slots follow.
  std::unique_ptr<std::uint64_t[]> m_slots;
};

}  // namespace telvar::detail
