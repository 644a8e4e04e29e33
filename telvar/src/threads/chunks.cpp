#include "telvar/threads/chunks.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "threads/handover.h"
#include <sys/mman.h>
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

namespace telvar {

std::size_t chunkBegin(std::size_t count, std::size_t chunks, std::size_t chunk) {
  // The first `count % chunks` chunks take one item more.
  return chunk * (count / chunks) + std::min(chunk, count % chunks);
}

namespace {
constexpr std::size_t kMaxThreads = 8;
thread_local std::size_t t_chunkLimit = kMaxThreads;

std::size_t processors() {
  return static_cast<std::size_t>(std::max(1, tbb::this_task_arena::max_concurrency()));
}

}  // namespace

std::size_t chunksFor(std::size_t count, std::size_t minimum) {
  if (minimum == 0 || count < 2 * minimum) return 1;  // most types: no question to the system
  return std::max<std::size_t>(1, std::min({processors(), t_chunkLimit, count / minimum}));
}

ChunkLimit::ChunkLimit(std::size_t most) noexcept : m_before(t_chunkLimit) {
  t_chunkLimit = std::min(most, kMaxThreads);
}

ChunkLimit::~ChunkLimit() { t_chunkLimit = m_before; }

void forChunks(std::size_t count, std::size_t chunks,
               const std::function<void(std::size_t, std::size_t, std::size_t)>& work) {
  chunks = std::clamp<std::size_t>(chunks, 1, std::max<std::size_t>(count, 1));
  if (chunks == 1) return work(0, 0, count);  // most types: nothing to set up
  const auto beginOf = [&](std::size_t chunk) { return chunkBegin(count, chunks, chunk); };
  // Each chunk's failure is kept apart, so that the one thrown is the first in order rather than
  // the first in time.
  std::vector<std::exception_ptr> failures(chunks);
  const char started = 0;
  const char ended = 0;
  detail::handOver(&started);
  tbb::parallel_for(
      tbb::blocked_range<std::size_t>(0, chunks, 1),
      [&](const tbb::blocked_range<std::size_t>& range) {
        detail::takeOver(&started);
        for (std::size_t chunk = range.begin(); chunk != range.end(); ++chunk) {
          try {
            work(chunk, beginOf(chunk), beginOf(chunk + 1));
          } catch (...) {
            failures[chunk] = std::current_exception();
          }
        }
        detail::handOver(&ended);
      },
      tbb::simple_partitioner());
  detail::takeOver(&ended);
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }
}

void forEachMember(std::size_t count, const std::function<void(std::size_t)>& each) {
  forChunks(count, chunksFor(count, kMembersAChunk),
            [&](std::size_t, std::size_t begin, std::size_t end) {
              for (std::size_t i = begin; i < end; ++i) each(i);
            });
}

void writeInOrder(std::size_t count, std::size_t chunkSize, std::size_t workers,
                  const std::function<void(std::size_t, std::size_t, std::string&)>& write,
                  const std::function<void(std::string_view)>& take) {
  chunkSize = std::max<std::size_t>(chunkSize, 1);
  const std::size_t chunks = count / chunkSize + (count % chunkSize != 0);
  workers = std::clamp<std::size_t>(workers, 1, std::max<std::size_t>(chunks, 1));
  const auto endOf = [&](std::size_t chunk) { return std::min(count, (chunk + 1) * chunkSize); };
  if (workers == 1) {
    std::string text;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) {
      text.clear();
      write(chunk * chunkSize, endOf(chunk), text);
      take(text);
    }
    return;
  }

  // The chunks under way at once are consecutive and at most `tokens` many (each is taken before
  // a later one is let in past the limit), so a chunk's slot is its number modulo `tokens`. A slot
  // keeps its room from one chunk to the next: the chunks of one call are much alike. Each slot
  // has a cache line of its own: a text's length changes at every piece written to it, and
  // neighbouring slots written on other threads would otherwise share the line.
  struct alignas(64) Slot {
    std::string text;
    std::exception_ptr failure;
  };
  const std::size_t tokens = 2 * workers;
  std::vector<Slot> slots(tokens);
  std::size_t next = 0;
  // The marks of the order the pipeline keeps (see `handOver`): each stage of a chunk follows the
  // one before it in the chunk's slot, and the serial stages follow themselves.
  const char started = 0;
  const char cut = 0;
  const char taken = 0;
  detail::handOver(&started);
  try {
    tbb::parallel_pipeline(
        tokens, tbb::make_filter<void, std::size_t>(tbb::filter_mode::serial_in_order,
                                                    [&](tbb::flow_control& flow) -> std::size_t {
                                                      detail::takeOver(&started);
                                                      detail::takeOver(&cut);
                                                      if (next == chunks) flow.stop();
                                                      const std::size_t chunk = next++;
                                                      detail::takeOver(&slots[chunk % tokens]);
                                                      detail::handOver(&cut);
                                                      detail::handOver(&slots[chunk % tokens]);
                                                      return chunk;
                                                    }) &
                    tbb::make_filter<std::size_t, std::size_t>(
                        tbb::filter_mode::parallel,
                        [&](std::size_t chunk) {
                          Slot& slot = slots[chunk % tokens];
                          detail::takeOver(&slot);
                          try {
                            slot.text.clear();
                            write(chunk * chunkSize, endOf(chunk), slot.text);
                          } catch (...) {
                            slot.failure = std::current_exception();
                          }
                          detail::handOver(&slot);
                          return chunk;
                        }) &
                    tbb::make_filter<std::size_t, void>(tbb::filter_mode::serial_in_order,
                                                        [&](std::size_t chunk) {
                                                          Slot& slot = slots[chunk % tokens];
                                                          detail::takeOver(&slot);
                                                          detail::takeOver(&taken);
                                                          try {
                                                            if (slot.failure)
                                                              std::rethrow_exception(slot.failure);
                                                            take(slot.text);
                                                          } catch (...) {
                                                            detail::handOver(&taken);
                                                            throw;
                                                          }
                                                          detail::handOver(&taken);
                                                          detail::handOver(&slot);
                                                        }));
  } catch (...) {
    detail::takeOver(&taken);
    detail::takeOver(&cut);
    for (const Slot& slot : slots) detail::takeOver(&slot);
    throw;
  }
  detail::takeOver(&taken);
  detail::takeOver(&cut);
  for (const Slot& slot : slots) detail::takeOver(&slot);
}

void zeroed(void* block, std::size_t bytes) noexcept {
  auto* at = static_cast<unsigned char*>(block);
  if (bytes >= kZeroedOnThreads) {
    // A block this large is often mapped for itself, or taken from a worker thread's heap, which
    // the allocator settings made at start-up do not reach: its whole huge pages are asked for
    // here. Advice only: where the system has no huge pages, nothing changes.
    constexpr std::uintptr_t kHugePage = kZeroedAThread;
    const std::uintptr_t first =
        (reinterpret_cast<std::uintptr_t>(at) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(at) + bytes) & ~(kHugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    try {
      forChunks(bytes, chunksFor(bytes, kZeroedAThread),
                [at](std::size_t, std::size_t begin, std::size_t end) {
                  std::memset(at + begin, 0, end - begin);
                });
      return;
    } catch (...) {
      // No memory to hand the work out with: zeroed here instead.
    }
  }
  std::memset(at, 0, bytes);
}

}  // namespace telvar
