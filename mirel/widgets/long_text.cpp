/*
 * Helpers that keep text panes responsive with large texts: finding the single range in which two
 * texts differ, choosing a wrap mode from the longest run without a space, tab or line break,
 * measuring a text's longest line and run in one pass, keeping the glyphs of the caret's long
 * block, and cutting over-long lines into display lines. DisplayText::of builds the cut text and
 * records each inserted line feed in an ascending list. edited keeps that list in step with the
 * pane's edits. sourcePosition, shownPosition and withoutCuts translate between shown and original
 * positions through the same list.
 */
#include "mirel/widgets/long_text.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace mirel {

QFont withoutShaping(QFont font) {
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

// The suffix scan stops at shorter - prefix so the prefix and suffix never overlap. Example: "abc"
// to "abxc" gives prefix 2 and suffix 1, so start 2, removed 0, inserted "x".
TextChange textChange(QStringView from, QStringView to) {
  const qsizetype shorter = std::min(from.size(), to.size());
  qsizetype prefix = 0;
  while (prefix < shorter && from[prefix] == to[prefix]) ++prefix;
  // Both ends of the change stand between whole characters.
  if (prefix > 0 && from[prefix - 1].isHighSurrogate()) --prefix;
  qsizetype suffix = 0;
  while (suffix < shorter - prefix &&
         from[from.size() - 1 - suffix] == to[to.size() - 1 - suffix]) {
    ++suffix;
  }
  // A suffix that would begin on a low surrogate leaves its high half inside the change, so one
  // character is given back to the change.
  if (suffix > 0 && from[from.size() - suffix].isLowSurrogate()) --suffix;
  TextChange change;
  change.start = prefix;
  change.removed = from.size() - prefix - suffix;
  change.inserted = to.mid(prefix, to.size() - prefix - suffix).toString();
  return change;
}

// Returns at the first character that takes a run past longRunLength, without scanning the rest of
// the text.
bool hasLongRun(QStringView text) {
  qsizetype run = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029) {
      run = 0;
    } else if (++run > longRunLength) {
      return true;
    }
  }
  return false;
}

QTextOption::WrapMode wrapModeFor(QStringView text) {
  return hasLongRun(text) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

bool setWrapMode(QPlainTextEdit* pane, QTextOption::WrapMode mode) {
  if (pane->wordWrapMode() == mode) return false;
  pane->setWordWrapMode(mode);
  return true;
}

bool setWrapModeFor(QPlainTextEdit* pane, QStringView text) {
  return setWrapMode(pane, wrapModeFor(text));
}

// Spaces and tabs end a run but still count toward the line; line breaks end both. The maxima
// after the loop cover a last line that has no break after it.
TextShape shapeOf(QStringView text) {
  TextShape shape;
  qsizetype line = 0;
  qsizetype run = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029) {
      shape.longestLine = std::max(shape.longestLine, line);
      shape.longestRun = std::max(shape.longestRun, run);
      line = 0;
      run = 0;
    } else if (u == ' ' || u == '\t') {
      shape.longestRun = std::max(shape.longestRun, run);
      run = 0;
      ++line;
    } else {
      ++line;
      ++run;
    }
  }
  shape.longestLine = std::max(shape.longestLine, line);
  shape.longestRun = std::max(shape.longestRun, run);
  return shape;
}

// The block the caret left stops caching only when the caret is in a different block. m_block is
// then cleared, so a block shorter than longBlockLength or longer than the limit keeps nothing.
void CaretGlyphs::update(const QPlainTextEdit* pane) {
  const QTextBlock block = pane->textCursor().block();
  if (m_block >= 0 && m_block != block.blockNumber()) {
    const QTextBlock left = pane->document()->findBlockByNumber(m_block);
    if (left.isValid() && left.layout() != nullptr) left.layout()->setCacheEnabled(false);
  }
  m_block = -1;
  const int length = block.length();
  if (length >= longBlockLength && length <= longestBlockWithKeptGlyphs &&
      block.layout() != nullptr) {
    block.layout()->setCacheEnabled(true);
    m_block = block.blockNumber();
  }
}

namespace {

[[nodiscard]] bool isLineBreak(char16_t u) {
  return u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029;
}

}  // namespace

bool DisplayText::needsCuts(QStringView text, qsizetype longestLine) {
  qsizetype line = 0;
  for (const QChar c : text) {
    if (isLineBreak(c.unicode())) {
      line = 0;
    } else if (++line > longestLine) {
      return true;
    }
  }
  return false;
}

DisplayText DisplayText::of(QStringView text, qsizetype longestLine) {
  DisplayText shown;
  if (!needsCuts(text, longestLine)) {
    shown.m_text = text.toString();
    return shown;
  }
  // One extra character is reserved for each displayLineLength characters, for the line feed of
  // each cut.
  shown.m_text.reserve(text.size() + text.size() / displayLineLength + 1);
  qsizetype line = 0;
  for (const QChar c : text) {
    if (isLineBreak(c.unicode())) {
      line = 0;
    } else if (++line > displayLineLength && !c.isLowSurrogate()) {
      shown.m_cuts.push_back(shown.m_text.size());
      shown.m_text += QLatin1Char('\n');
      line = 1;
    }
    shown.m_text += c;
  }
  return shown;
}

// lower_bound counts the cuts strictly before position. With cuts {4096}, shown 4096 (the cut's
// line feed) and shown 4097 both map to original 4096.
qsizetype DisplayText::sourcePosition(qsizetype position) const {
  const auto before = std::lower_bound(m_cuts.begin(), m_cuts.end(), position) - m_cuts.begin();
  return position - before;
}

QString DisplayText::sourceText(QStringView source, qsizetype start, qsizetype end) const {
  const qsizetype from = std::clamp<qsizetype>(sourcePosition(start), 0, source.size());
  const qsizetype to = std::clamp<qsizetype>(sourcePosition(end), from, source.size());
  return source.mid(from, to - from).toString();
}

bool DisplayText::isCutAt(qsizetype position) const {
  return std::binary_search(m_cuts.begin(), m_cuts.end(), position);
}

// With cuts {4096}, original 4096 maps to shown 4097 when afterCut, else to 4096.
qsizetype DisplayText::shownPosition(qsizetype position, bool afterCut) const {
  // The cut at index i stands before the original character at cuts[i] - i; those positions
  // never decrease.
  std::size_t low = 0;
  std::size_t high = m_cuts.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const qsizetype before = m_cuts[middle] - static_cast<qsizetype>(middle);
    if (afterCut ? before <= position : before < position) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return position + static_cast<qsizetype>(low);
}

// Cuts inside the removed range are dropped, and every later cut moves by the change in length. A
// cut exactly at position + removed survives.
void DisplayText::edited(qsizetype position, qsizetype removed, QStringView added) {
  position = std::clamp<qsizetype>(position, 0, m_text.size());
  removed = std::clamp<qsizetype>(removed, 0, m_text.size() - position);
  // A change of formats only is reported as its characters removed and added again.
  if (removed == added.size() && QStringView(m_text).mid(position, removed) == added) return;
  const qsizetype shift = added.size() - removed;
  auto first = std::lower_bound(m_cuts.begin(), m_cuts.end(), position);
  auto last = std::lower_bound(first, m_cuts.end(), position + removed);
  first = m_cuts.erase(first, last);
  for (auto cut = first; cut != m_cuts.end(); ++cut) *cut += shift;
  m_text.replace(position, removed, added.toString());
}

// Copies the shown characters between the cuts that fall inside the span and skips each cut's line
// feed.
QString DisplayText::withoutCuts(QStringView shown, qsizetype start) const {
  QString source;
  source.reserve(shown.size());
  qsizetype from = 0;
  for (auto cut = std::lower_bound(m_cuts.begin(), m_cuts.end(), start);
       cut != m_cuts.end() && *cut < start + shown.size(); ++cut) {
    source += shown.mid(from, *cut - start - from);
    from = *cut - start + 1;
  }
  source += shown.mid(from);
  return source;
}

}  // namespace mirel
