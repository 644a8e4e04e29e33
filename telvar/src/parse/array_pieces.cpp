#include "parse/array_pieces.h"

#include <algorithm>
#include <atomic>
#include <new>

#include "telvar/parse/parser.h"
#include "telvar/unicode/text.h"
#include "threads/handover.h"
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

namespace telvar::detail {
namespace {

constexpr std::size_t kMinPieceBytes = std::size_t{32} << 10;
// Small pieces, not many of them ahead of the reader: what is parsed ahead is held until it is
// taken, and each worker's heap keeps what it once held. Pieces that are merged where they were
// read hold only their merged value, so four a worker ahead keep the workers busy without raising
// the peak; pieces of more than 48 KB would.
constexpr std::size_t kMaxPieceBytes = std::size_t{48} << 10;
constexpr std::size_t kPiecesAheadPerWorker = 4;
constexpr std::size_t kMaxWorkers = 8;
// Past this much text without a cut (one huge element, or text the scan does not follow), the
// rest is better read in order.
constexpr std::size_t kLongestUncut = std::size_t{1} << 20;

// Finds where a large array may be cut: top-level commas, at least a piece's length apart. It
// tracks only strings and brackets, and ends where it could lose track of the text.
class Cutter {
 public:
  // `text` starts at a comma after an element of the array.
  Cutter(std::string_view text, std::size_t pieceBytes) : m_text(text), m_pieceBytes(pieceBytes) {}

  // The next cut, or nothing once the scan has ended: at the array's end, at a quotation mark or
  // backslash joined to a combining mark after it, or long without a cut (one huge element, or
  // text this scan does not follow). Reading in order does better from there.
  std::optional<std::size_t> next() {
    const std::size_t n = m_text.size();
    for (; m_pos < n; ++m_pos) {
      if (m_pos - m_last > kLongestUncut) break;
      if (m_inString) {
        m_pos = quoteOrBackslashFrom(m_pos);
        if (m_pos >= n) break;
        if (joinsNeighbour(m_pos)) break;
        if (byte(m_pos) == '"') {
          m_inString = false;
        } else {
          ++m_pos;  // the escaped byte
        }
        continue;
      }
      const unsigned b = byte(m_pos);
      if (b == '"') {
        if (joinsNeighbour(m_pos)) break;
        m_inString = true;
      } else if (b == '[' || b == '{') {
        ++m_depth;
      } else if (b == ']' || b == '}') {
        if (--m_depth < 0) {
          m_end = m_pos;  // the array's end
          break;
        }
      } else if (b == ',' && m_depth == 0 && m_pos - m_last >= m_pieceBytes && cutsCleanly(m_pos)) {
        m_last = m_pos++;
        return m_last;
      }
    }
    m_pos = n;
    return std::nullopt;
  }

  // Where the array's closing bracket lies, once the scan has ended there; 0 before, or when it
  // ended elsewhere.
  [[nodiscard]] std::size_t end() const noexcept { return m_end; }

 private:
  [[nodiscard]] unsigned byte(std::size_t at) const {
    return static_cast<unsigned char>(m_text[at]);
  }

  // The first quotation mark or backslash from `at` on, or the end: most of a record's text is
  // inside strings, so this goes many bytes at a time.
  [[nodiscard]] std::size_t quoteOrBackslashFrom(std::size_t at) const {
    return parse::detail::firstOf(m_text, at, '"', '\\', false);
  }

  // The comma at `comma` is a character of its own and follows an ASCII byte, so each side of
  // it reads as it does within the whole text.
  [[nodiscard]] bool cutsCleanly(std::size_t comma) const {
    return byte(comma - 1) < 0x80 && firstCluster(m_text.substr(comma)).length == 1;
  }

  // Whether the quotation mark or backslash at `at` forms one character with a combining mark
  // after it: the grammar reads such a character as plain text, where this scan would take the
  // byte for what it is alone. (Nothing before it joins it: it always begins a character.)
  [[nodiscard]] bool joinsNeighbour(std::size_t at) const {
    const bool asciiAfter = at + 1 >= m_text.size() || byte(at + 1) < 0x80;
    return !asciiAfter && firstCluster(m_text.substr(at)).length != 1;
  }

  std::string_view m_text;
  std::size_t m_pieceBytes;
  std::size_t m_pos = 1;
  std::size_t m_last = 0;  // the last cut
  std::ptrdiff_t m_depth = 0;
  bool m_inString = false;
  std::size_t m_end = 0;
};

}  // namespace

std::size_t readInPieces(std::string_view rest, const PieceReader& read,
                         const PieceCollector& collect) {
  if (rest.empty() || rest.front() != ',' || firstCluster(rest).length != 1) return 0;
  const auto workers = static_cast<std::size_t>(
      std::min(tbb::this_task_arena::max_concurrency(), static_cast<int>(kMaxWorkers)));
  if (workers < 2) return 0;
  // Enough pieces to keep every worker busy to the end, each long enough to be worth it.
  const std::size_t pieceBytes =
      std::clamp(rest.size() / (8 * workers), kMinPieceBytes, kMaxPieceBytes);
  Cutter cutter(rest, pieceBytes);
  std::size_t lastCut = 0;
  // Where the array ends, once the cutting has found it: the collector's guess of the array's
  // size, which the cutting (running ahead) tells it as soon as it knows.
  std::atomic<std::size_t> arrayEnd{0};

  // The pieces under way at once are consecutive and at most `tokens` many (each is collected
  // before a later one is let in past the limit), so a piece's slot is its number modulo `tokens`.
  // A cache line each, as the slots of `writeInOrder`.
  struct alignas(64) Piece {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::optional<std::vector<Value>> values;
  };
  const std::size_t tokens = kPiecesAheadPerWorker * workers;
  std::vector<Piece> pieces(tokens);
  std::size_t cutPieces = 0;
  std::size_t at = 0;
  bool stopped = false;
  tbb::task_group_context reading;
  // The marks of the order the pipeline keeps (see `handOver`): each stage of a piece follows the
  // one before it in the piece's slot, and the serial stages follow themselves.
  const char started = 0;
  const char cutting = 0;
  const char collecting = 0;
  detail::handOver(&started);
  const auto ended = [&] {
    detail::takeOver(&cutting);
    detail::takeOver(&collecting);
    for (const Piece& piece : pieces) detail::takeOver(&piece);
  };
  try {
    tbb::parallel_pipeline(
        tokens,
        tbb::make_filter<void, std::size_t>(tbb::filter_mode::serial_in_order,
                                            [&](tbb::flow_control& flow) -> std::size_t {
                                              detail::takeOver(&started);
                                              detail::takeOver(&cutting);
                                              const std::optional<std::size_t> cut = cutter.next();
                                              if (!cut) {
                                                arrayEnd.store(cutter.end(),
                                                               std::memory_order_relaxed);
                                                detail::handOver(&cutting);
                                                flow.stop();
                                                return 0;
                                              }
                                              const std::size_t k = cutPieces++;
                                              Piece& piece = pieces[k % tokens];
                                              detail::takeOver(&piece);
                                              piece.begin = lastCut + 1;
                                              piece.end = *cut;
                                              lastCut = *cut;
                                              detail::handOver(&cutting);
                                              detail::handOver(&piece);
                                              return k;
                                            }) &
            tbb::make_filter<std::size_t, std::size_t>(
                tbb::filter_mode::parallel,
                [&](std::size_t k) {
                  Piece& piece = pieces[k % tokens];
                  detail::takeOver(&piece);
                  try {
                    piece.values = read(rest.substr(piece.begin, piece.end - piece.begin));
                  } catch (...) {
                    piece.values.reset();  // read again in order, which reports the failure
                  }
                  detail::handOver(&piece);
                  return k;
                }) &
            tbb::make_filter<std::size_t, void>(
                tbb::filter_mode::serial_in_order,
                [&](std::size_t k) {
                  Piece& piece = pieces[k % tokens];
                  detail::takeOver(&piece);
                  detail::takeOver(&collecting);
                  try {
                    if (!stopped && !piece.values) {
                      // From here on the caller reads in order: the pieces under way are dropped.
                      stopped = true;
                      reading.cancel_group_execution();
                    }
                    if (!stopped) {
                      collect(*piece.values, rest.substr(piece.begin, piece.end - piece.begin),
                              piece.end, arrayEnd.load(std::memory_order_relaxed));
                      at = piece.end;
                      piece.values.reset();  // what the collector left of it
                    }
                  } catch (...) {
                    detail::handOver(&collecting);
                    detail::handOver(&piece);
                    throw;
                  }
                  detail::handOver(&collecting);
                  detail::handOver(&piece);
                }),
        reading);
  } catch (...) {
    ended();
    throw;
  }
  ended();
  return at;
}

}  // namespace telvar::detail
