#pragma once

// Work on many items split over the task library's threads: a wide object's members, a large
// block's bytes.

#include <cstddef>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace telvar {

// Every split of work goes through the task library's one set of threads (as many as the
// processors), whoever asks for it and however deeply splits nest.

/// Work on many items (the members of a wide object or type, the bytes of a large block) split
/// over several threads: each of `chunks` consecutive ranges of `[0, count)` is handed to
/// `work(chunk, begin, end)`, on the calling thread or another. Returns once every call has
/// returned, and then throws the exception of the first chunk that threw (the one a single pass
/// would have met first). `work` must only read what the calls share, or write parts of it that
/// no other call touches.
void forChunks(
    std::size_t count, std::size_t chunks,
    const std::function<void(std::size_t chunk, std::size_t begin, std::size_t end)>& work);

/// The lists that `walk(begin, end, list)` makes of the chunks of `[0, count)` on several threads
/// (as `forChunks` has them), joined in the chunks' order.
template <class T, class Walk>
[[nodiscard]] std::vector<T> joinedFromChunks(std::size_t count, std::size_t chunks,
                                              const Walk& walk) {
  if (chunks <= 1 || count <= 1) {  // most objects: one list, nothing to join
    std::vector<T> list;
    walk(std::size_t{0}, count, list);
    return list;
  }
  std::vector<std::vector<T>> parts(chunks);
  forChunks(count, chunks, [&](std::size_t chunk, std::size_t begin, std::size_t end) {
    // Filled apart and moved in once: neighbouring lists share a cache line.
    std::vector<T> part;
    walk(begin, end, part);
    parts[chunk] = std::move(part);
  });
  std::size_t size = 0;
  for (const std::vector<T>& part : parts) size += part.size();
  std::vector<T> joined;
  joined.reserve(size);
  for (std::vector<T>& part : parts) {
    joined.insert(joined.end(), std::make_move_iterator(part.begin()),
                  std::make_move_iterator(part.end()));
  }
  return joined;
}

/// Where chunk `chunk` of `forChunks(count, chunks, ...)` begins (`chunk == chunks`: `count`), for
/// `chunks` as `forChunks` clamps it (from 1 to `count`, or 1 for no items).
[[nodiscard]] std::size_t chunkBegin(std::size_t count, std::size_t chunks, std::size_t chunk);

/// Texts written on several threads and taken in order: `[0, count)` is cut into chunks of
/// `chunkSize` items, up to `workers` threads at once write the chunks with
/// `write(begin, end, text)` into a text of the chunk's own (emptied first), and each chunk's
/// text is handed to `take` in the chunks' order as soon as it is written, one call after
/// another. No chunk is written more than `2 * workers` chunks ahead of the taking, so a long run
/// of text is never held whole, and a slow chunk holds up only the taking, not the other threads.
/// Returns once every call has returned, and then throws the exception of the first chunk whose
/// `write` or `take` threw; nothing after that chunk is taken. `write` must only read what the
/// calls share.
void writeInOrder(
    std::size_t count, std::size_t chunkSize, std::size_t workers,
    const std::function<void(std::size_t begin, std::size_t end, std::string& text)>& write,
    const std::function<void(std::string_view text)>& take);

/// Zeroes `bytes` bytes at `block`; from `kZeroedOnThreads` on, on several threads, a share of at
/// least one huge page (2 MB) to a thread. Memory a process takes afresh costs a page fault per
/// page the first time it is written, and more again on a virtual machine whose host took it back
/// meanwhile, so a large block is first touched on several threads at once rather than page by page
/// by the thread that fills it. A large map's storage is zeroed so for its pages alone, as soon as
/// it is allocated.
void zeroed(void* block, std::size_t bytes) noexcept;
inline constexpr std::size_t kZeroedAThread = std::size_t{2} << 20;
inline constexpr std::size_t kZeroedOnThreads = 2 * kZeroedAThread;

/// The members of a chunk: objects and types of fewer than twice as many are worked on by one
/// thread, where handing out work would cost more than it saves.
inline constexpr std::size_t kMembersAChunk = 8192;

/// `each(i)` for every member `i` in `[0, count)`, a wide type's on several threads at once
/// (`kMembersAChunk` members a thread's turn). `each` must only read what the calls share, or
/// write parts of it that no other call touches; the first exception a single pass would have met
/// is thrown once every call has returned.
void forEachMember(std::size_t count, const std::function<void(std::size_t i)>& each);

/// How many chunks `count` items are worth: one below `2 * minimum`, else one per `minimum` items
/// up to the number of processors the task library runs on (at most eight, or the `ChunkLimit` of
/// the calling thread).
[[nodiscard]] std::size_t chunksFor(std::size_t count, std::size_t minimum);

/// While it lives, `chunksFor` gives at most `most` chunks on the calling thread (not on the
/// others): with 1, a wide sample is refined and written in one pass there, which the tests
/// compare the chunked work with.
class ChunkLimit {
 public:
  explicit ChunkLimit(std::size_t most) noexcept;
  ChunkLimit(const ChunkLimit&) = delete;
  ChunkLimit& operator=(const ChunkLimit&) = delete;
  ~ChunkLimit();

 private:
  std::size_t m_before;
};

}  // namespace telvar
