#include "telvar/value/detail/member_index.h"

#include <cstring>
#include <functional>
#include <string>

#include "telvar/threads/chunks.h"
#include "telvar/unicode/text.h"

namespace telvar::detail {
namespace {

constexpr std::uint64_t slotOf(std::size_t entry, std::uint32_t hash) {
  return (std::uint64_t{hash} << 32) | static_cast<std::uint32_t>(entry + 1);
}

// Files the slot word `s` (an entry and its hash) in the first free slot of its probe.
void fileSlot(std::uint64_t* slots, std::size_t mask, std::uint64_t s) {
  std::size_t slot = (s >> 32) & mask;
  while (slots[slot] != 0) slot = (slot + 1) & mask;
  slots[slot] = s;
}

std::unique_ptr<std::uint64_t[]> zeroedSlots(std::size_t count) {
  std::unique_ptr<std::uint64_t[]> slots(new std::uint64_t[count]);
  zeroed(slots.get(), count * sizeof(std::uint64_t));
  return slots;
}

// The old slots a thread moves to a larger table at a time.
constexpr std::size_t kSlotsAChunk = std::size_t{1} << 17;
// The new entries that make a thread's share of filing them worth handing out. Fewer are filed
// on the calling thread, each slot fetched a few entries ahead: the table outgrows the caches.
constexpr std::size_t kEntriesAChunk = 8192;
constexpr std::size_t kAhead = 16;

}  // namespace

std::uint32_t memberHash(std::string_view key) {
  // ASCII text is its own composition: most keys skip the normaliser's check.
  if (isAscii(key)) return static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
  std::string scratch;
  return static_cast<std::uint32_t>(std::hash<std::string_view>{}(nfcView(key, scratch)));
}

MemberIndex::MemberIndex(const MemberIndex& other) {
  if (!other.m_slots) return;
  const std::size_t n = other.slotCount() + 1;
  m_slots = std::make_unique<std::uint64_t[]>(n);
  std::memcpy(m_slots.get(), other.m_slots.get(), n * sizeof(std::uint64_t));
}

MemberIndex MemberIndex::forEntries(std::size_t entries) {
  std::size_t count = 32;
  while (count < entries * 2) count *= 2;
  MemberIndex index;
  index.m_slots = zeroedSlots(count + 1);
  index.m_slots[0] = count;
  return index;
}

void MemberIndex::insert(std::size_t entry, std::uint32_t hash) {
  fileSlot(m_slots.get() + 1, slotCount() - 1, slotOf(entry, hash));
}

void MemberIndex::insertAll(std::size_t first, std::span<const std::uint32_t> hashes) {
  std::uint64_t* table = m_slots.get() + 1;
  const std::size_t count = slotCount();
  const std::size_t mask = count - 1;
  const std::size_t chunks = chunksFor(hashes.size(), kEntriesAChunk);
  if (chunks == 1) {
    for (std::size_t i = 0; i < hashes.size(); ++i) {
      if (i + kAhead < hashes.size()) __builtin_prefetch(table + (hashes[i + kAhead] & mask), 1);
      fileSlot(table, mask, slotOf(first + i, hashes[i]));
    }
    return;
  }
  // The table is cut into stretches of slots, one a chunk: a chunk files the entries at home in
  // its stretch, within it, where no other chunk writes. An entry whose probe would leave its
  // stretch waits, and the few that wait are filed afterwards in order. Every slot a probe passes
  // is filled before the entry it leads to, so look-ups find every entry.
  const std::vector<std::size_t> waiting = joinedFromChunks<std::size_t>(
      count, chunks, [&](std::size_t begin, std::size_t end, std::vector<std::size_t>& out) {
        for (std::size_t i = 0; i < hashes.size(); ++i) {
          const std::size_t home = hashes[i] & mask;
          if (home < begin || home >= end) continue;
          std::size_t slot = home;
          while (slot < end && table[slot] != 0) ++slot;
          if (slot < end) {
            table[slot] = slotOf(first + i, hashes[i]);
          } else {
            out.push_back(i);
          }
        }
      });
  for (const std::size_t i : waiting) fileSlot(table, mask, slotOf(first + i, hashes[i]));
}

void MemberIndex::grow(std::size_t count) {
  // The new table is filled before it takes the old one's place.
  std::unique_ptr<std::uint64_t[]> grown = zeroedSlots(count + 1);
  grown[0] = count;
  const std::uint64_t* old = m_slots.get() + 1;
  const std::size_t oldCount = m_slots[0];
  const std::size_t mask = count - 1;
  std::uint64_t* table = grown.get() + 1;
  // The old slots hold the hashes of the entries they name: no key is hashed again.
  const std::size_t chunks = chunksFor(oldCount, kSlotsAChunk);
  if (chunks == 1) {
    for (std::size_t i = 0; i < oldCount; ++i) {
      if (static_cast<std::uint32_t>(old[i]) != 0) fileSlot(table, mask, old[i]);
    }
    m_slots = std::move(grown);
    return;
  }
  // Both sizes are powers of two, so an entry whose home in the old table is h has its new home
  // at h plus a multiple of the old size. The chunk of old slots [begin, end) files the entries
  // at home there into the new slots whose position modulo the old size is in [begin, end), which
  // no other chunk writes; an entry pushed out of its chunk's stretch waits, and the few that
  // wait are filed afterwards in one pass. Every slot a probe passes is filled before the entry
  // that it leads to, so look-ups find every entry.
  std::vector<std::vector<std::uint64_t>> waiting(chunks);
  forChunks(oldCount, chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) {
      const std::uint64_t s = old[i];
      if (static_cast<std::uint32_t>(s) == 0) continue;
      const std::size_t home = (s >> 32) & mask;
      const std::size_t oldHome = home & (oldCount - 1);
      if (oldHome < begin || oldHome >= end) {
        waiting[chunk].push_back(s);
        continue;
      }
      const std::size_t stretchEnd = home - oldHome + end;
      std::size_t slot = home;
      while (slot < stretchEnd && table[slot] != 0) ++slot;
      if (slot < stretchEnd) {
        table[slot] = s;
      } else {
        waiting[chunk].push_back(s);
      }
    }
  });
  for (const std::vector<std::uint64_t>& entries : waiting) {
    for (const std::uint64_t s : entries) fileSlot(table, mask, s);
  }
  m_slots = std::move(grown);
}

std::vector<std::uint32_t> MemberIndex::hashes(std::size_t entries) const {
  std::vector<std::uint32_t> out;
  if (!m_slots) return out;
  out.resize(entries);
  for (std::size_t i = 1; i <= slotCount(); ++i) {
    const std::uint64_t s = m_slots[i];
    if (static_cast<std::uint32_t>(s) != 0) out[static_cast<std::uint32_t>(s) - 1] = s >> 32;
  }
  return out;
}

}  // namespace telvar::detail
