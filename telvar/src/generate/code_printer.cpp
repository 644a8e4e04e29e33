#include "telvar/generate/code_printer.h"

#include <algorithm>

#include "generate/programming_error.h"
#include "telvar/threads/chunks.h"

namespace telvar::generate {
namespace {

// `unit` repeated `level` times; nothing below 1. Only the document's own level is clamped (by
// the caller, through `Indentation::effectiveLevel`); nesting below it is never cut, so the 105th
// nested object stands one step further in than the 104th.
std::string indentationOf(std::string_view unit, std::int64_t level) {
  std::string out;
  if (level <= 0 || unit.empty()) return out;
  // Deep nesting: the indentation doubles itself, so a line 500 levels in costs a few copies
  // rather than 500.
  const std::size_t total = unit.size() * static_cast<std::size_t>(level);
  out.reserve(total);
  out.append(unit);
  while (out.size() < total) out.append(out, 0, std::min(out.size(), total - out.size()));
  return out;
}

}  // namespace

void CodePrinter::setLevel(std::int64_t level) {
  m_level = level;
  const std::size_t units = level > 0 ? static_cast<std::size_t>(level) : 0;
  m_lineLength = 1 + m_unit.size() * units;
  if (m_lineLength > m_lineStart.size()) {
    const auto built = static_cast<std::int64_t>((m_lineStart.size() - 1) /
                                                 std::max<std::size_t>(m_unit.size(), 1));
    m_lineStart += indentationOf(m_unit, level - built);
  }
}

void CodePrinter::grow() { m_out.reserve(8 * m_out.capacity()); }

void CodePrinter::drain() {
  (*m_drain)(m_out);
  m_out.clear();  // the room stays for what comes next
  ++m_drains;
}

void CodePrinter::members(std::size_t count,
                          const std::function<void(CodePrinter&, std::size_t)>& write) {
  const std::size_t chunks = chunksFor(count, kMembersAChunk);
  if (chunks == 1) {
    for (std::size_t i = 0; i < count; ++i) {
      settle();
      write(*this, i);
    }
    return;
  }
  // The first chunk starts as this printer stands and leaves it as its own printer ends; the
  // others start as after a member, and where nothing has started this printer yet when one is
  // taken, the line break its first line began with goes.
  const bool startedBefore = m_started;
  bool firstEnded = startedBefore;  // the first chunk's, read once it is taken
  bool first = true;
  writeInOrder(
      count, kMembersAChunk, chunks,
      [&](std::size_t begin, std::size_t end, std::string& text) {
        CodePrinter printer(text, m_unit, m_level);
        printer.m_started = begin > 0 || startedBefore;
        for (std::size_t i = begin; i < end; ++i) write(printer, i);
        if (begin == 0) firstEnded = printer.m_started;
      },
      [&](std::string_view text) {
        if (std::exchange(first, false)) {
          m_started = firstEnded;
        } else if (!m_started && !text.empty()) {
          if (text.front() == '\n') text.remove_prefix(1);
          m_started = true;
        }
        takeWritten(text);
      });
}

void CodePrinter::takeWritten(std::string_view text) {
  if (text.empty()) return;
  // Taking a chunk is a point where all before it is final (the members' loop settles there):
  // a chunk of a megabyte is flushed as it is, not copied first.
  if (m_drain && m_holds == 0 && m_out.size() + text.size() >= kDrainAt) {
    if (!m_out.empty()) drain();
    (*m_drain)(text);
    ++m_drains;
    return;
  }
  if (m_out.size() + text.size() > m_out.capacity() && m_out.capacity() >= kLargeText) {
    m_out.reserve(std::max(m_out.size() + text.size(), 8 * m_out.capacity()));
  }
  m_out.append(text);
}

void CodePrinter::markBeforeDrain() {
  detail::programmingError("CodePrinter: a mark was used after the text it marks was drained");
}

}  // namespace telvar::generate
