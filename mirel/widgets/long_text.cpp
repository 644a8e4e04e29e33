#include "mirel/widgets/long_text.h"

#include <algorithm>

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace mirel {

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
  if (suffix > 0 && from[from.size() - suffix].isLowSurrogate()) --suffix;
  TextChange change;
  change.start = prefix;
  change.removed = from.size() - prefix - suffix;
  change.inserted = to.mid(prefix, to.size() - prefix - suffix).toString();
  return change;
}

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

bool setWrapModeFor(QPlainTextEdit* pane, QStringView text) {
  const QTextOption::WrapMode mode = wrapModeFor(text);
  if (pane->wordWrapMode() == mode) return false;
  pane->setWordWrapMode(mode);
  return true;
}

void keepGlyphsOfVisibleLongBlocks(QPlainTextEdit* pane) {
  const QRect area = pane->viewport()->rect();
  const int first = pane->cursorForPosition(area.topLeft()).blockNumber();
  const int last = pane->cursorForPosition(area.bottomRight()).blockNumber();
  for (QTextBlock block = pane->document()->findBlockByNumber(first);
       block.isValid() && block.blockNumber() <= last; block = block.next()) {
    const int length = block.length();
    if (length >= longBlockLength && length <= longestBlockWithKeptGlyphs &&
        block.layout() != nullptr) {
      block.layout()->setCacheEnabled(true);
    }
  }
}

}  // namespace mirel
