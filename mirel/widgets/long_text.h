#pragma once

#include <QString>
#include <QStringView>
#include <QTextOption>

class QPlainTextEdit;

namespace mirel {

// What keeps the text panes responsive with large samples: edits that replace only the part of a
// text that changed, a wrap mode that stays linear on runs without a break opportunity, and
// laid-out lines that are kept between paints.

/// The one range in which two texts differ: `from` becomes `to` by replacing `removed`
/// characters at `start` with `inserted`. The range never splits a surrogate pair.
struct TextChange {
  qsizetype start = 0;
  qsizetype removed = 0;
  QString inserted;
};
[[nodiscard]] TextChange textChange(QStringView from, QStringView to);

/// Runs of more characters than this without a space, tab or line break are laid out by
/// breaking them anywhere: breaking them at word boundaries takes time that grows with the
/// square of their length.
inline constexpr qsizetype longRunLength = 2000;

/// Whether `text` holds a run of more than `longRunLength` characters without a space, tab or
/// line break.
[[nodiscard]] bool hasLongRun(QStringView text);

/// The wrap mode for a pane that shows `text`: at word boundaries where that is cheap, anywhere
/// when the text holds a long run.
[[nodiscard]] QTextOption::WrapMode wrapModeFor(QStringView text);

/// Sets `pane`'s wrap mode for `text`; true when it changed.
bool setWrapModeFor(QPlainTextEdit* pane, QStringView text);

/// Blocks at least this long keep their shaped glyphs between paints, up to the longest, whose
/// glyphs would take more memory than shaping them again takes time.
inline constexpr int longBlockLength = 4096;
inline constexpr int longestBlockWithKeptGlyphs = 4 << 20;

/// Lets the visible blocks of `pane` that are at least `longBlockLength` characters long keep
/// their shaped glyphs, so that repainting a part of them (the blinking caret) does not shape
/// the whole block again.
void keepGlyphsOfVisibleLongBlocks(QPlainTextEdit* pane);

}  // namespace mirel
