#include "telvar/value/detail/member_index.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "telvar/threads/chunks.h"

namespace telvar::detail {
namespace {

// Entries whose probes run across the places where a large table's move is split among
// threads, and across the old table's end, must each be found under their hash after the move,
// whatever the growth.
TEST(MemberIndex, EveryEntryIsFoundAfterALargeTableGrowsThoughItsProbesCrossTheSplits) {
  constexpr std::size_t kEntries = 200'000;
  std::vector<std::uint32_t> hashes(kEntries);
  for (std::size_t e = 0; e < kEntries; ++e) {
    if (e < 1000) {
      hashes[e] = (1u << 17) - 10;  // a cluster running over the first split
    } else if (e < 2000) {
      hashes[e] = (1u << 19) - 5;  // a cluster wrapping round the end of the first table
    } else if (e < 3000) {
      hashes[e] = 0x80000000u | ((3u << 17) - 1);  // high bits that only a larger table reads
    } else {
      hashes[e] = static_cast<std::uint32_t>(e * 2654435761u);
    }
  }
  for (const std::size_t growth : {2, 4}) {
    MemberIndex index = MemberIndex::forEntries(kEntries);
    ASSERT_EQ(index.slotCount(), std::size_t{1} << 19);
    for (std::size_t e = 0; e < kEntries; ++e) index.insert(e, hashes[e]);
    index.grow(index.slotCount() * growth);
    ASSERT_EQ(index.slotCount(), (std::size_t{1} << 19) * growth);

    EXPECT_EQ(index.hashes(kEntries), hashes);
    for (std::size_t e = 0; e < kEntries; ++e) {
      const std::ptrdiff_t found = index.find(hashes[e], [&](std::size_t x) { return x == e; });
      ASSERT_EQ(found, static_cast<std::ptrdiff_t>(e)) << "growth " << growth << ", entry " << e;
    }
    EXPECT_EQ(index.find(12345, [](std::size_t) { return true; }), -1);
  }
}

// Entries filed many at once are split among threads by where their probes start: clusters that
// run over the splits and round the table's end, after entries filed one by one, must each be
// found, and a batch filed across two calls reads as one.
TEST(MemberIndex, EveryEntryFiledInABatchIsFoundThoughItsProbesCrossTheSplits) {
  constexpr std::size_t kEntries = 100'000;
  constexpr std::size_t kSlots = std::size_t{1} << 18;
  // Clusters running over the splits, however many threads the batch is split among.
  std::vector<std::uint32_t> splits;
  for (std::size_t chunks = 2; chunks <= 8; ++chunks) {
    for (std::size_t chunk = 1; chunk < chunks; ++chunk) {
      splits.push_back(static_cast<std::uint32_t>(chunkBegin(kSlots, chunks, chunk) - 2));
    }
  }
  std::vector<std::uint32_t> hashes(kEntries);
  for (std::size_t e = 0; e < kEntries; ++e) {
    if (e % 50 == 0) {
      hashes[e] = kSlots - 3;  // a cluster wrapping round the table's end
    } else if (e % 50 == 1) {
      hashes[e] = splits[(e / 50) % splits.size()];
    } else {
      hashes[e] = static_cast<std::uint32_t>(e * 2654435761u);
    }
  }
  MemberIndex index = MemberIndex::forEntries(kEntries);
  ASSERT_EQ(index.slotCount(), kSlots);
  const std::span<const std::uint32_t> all(hashes);
  for (std::size_t e = 0; e < 500; ++e) index.insert(e, hashes[e]);
  index.insertAll(500, all.subspan(500, 40'000));
  index.insertAll(40'500, all.subspan(40'500));

  EXPECT_EQ(index.hashes(kEntries), hashes);
  for (std::size_t e = 0; e < kEntries; ++e) {
    const std::ptrdiff_t found = index.find(hashes[e], [&](std::size_t x) { return x == e; });
    ASSERT_EQ(found, static_cast<std::ptrdiff_t>(e)) << "entry " << e;
  }
}

}  // namespace
}  // namespace telvar::detail
