#pragma once

#include <vector>

#include <QFont>
#include <QString>
#include <QStringView>
#include <QTextOption>

class QPlainTextEdit;

namespace mirel {

// What keeps the text panes responsive with large samples: edits that replace only the part of a
// text that changed, a wrap mode that stays linear on runs without a break opportunity, and
// laid-out lines that are kept between paints.

/// `font`, asking the text layout to skip shaping where the text and the font need none: long
/// lines of code in a fixed-pitch font lay out in about two thirds of the time, and look the same.
[[nodiscard]] QFont withoutShaping(QFont font);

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

/// A text's longest line and longest run without a space, tab or line break, found in one pass.
struct TextShape {
  qsizetype longestLine = 0;
  qsizetype longestRun = 0;
};
[[nodiscard]] TextShape shapeOf(QStringView text);

/// The wrap mode for a pane that shows a text of `shape`.
[[nodiscard]] inline QTextOption::WrapMode wrapModeFor(const TextShape& shape) {
  return shape.longestRun > longRunLength ? QTextOption::WrapAnywhere
                                          : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

/// Sets `pane`'s wrap mode to `mode`; true when it changed.
bool setWrapMode(QPlainTextEdit* pane, QTextOption::WrapMode mode);

/// Sets `pane`'s wrap mode for `text`; true when it changed.
bool setWrapModeFor(QPlainTextEdit* pane, QStringView text);

/// Lets the long block that holds a pane's caret keep its shaped glyphs between paints, so that
/// the blinking caret does not shape the whole block again each time it is drawn. Only that
/// one block keeps them: a block the caret leaves gives its glyphs up at its next paint, so
/// memory stays bounded however many long lines the caret visits.
class CaretGlyphs {
 public:
  /// Blocks at least this long keep their glyphs, up to the longest, whose glyphs would take
  /// more memory than shaping them again takes time.
  static constexpr int longBlockLength = 4096;
  static constexpr int longestBlockWithKeptGlyphs = 4 << 20;

  /// Called before `pane` paints.
  void update(const QPlainTextEdit* pane);

 private:
  int m_block = -1;  // the number of the block that keeps its glyphs
};

/// A text as a pane shows it when some of its lines are too long for the text layout, which
/// takes time linear in a line's length on every change and fails outright on lines of a few
/// hundred million characters: such lines are cut into display lines of `displayLineLength`
/// characters. The cuts are remembered, so that positions and selections map back to the text.
class DisplayText {
 public:
  /// The input shows lines longer than `longestEditedLine` cut and still editable, so that a
  /// keystroke lays out one short display line instead of the whole line; lines longer than
  /// `longestInputLine` are shown cut and read-only, since every edit of such a text would copy
  /// hundreds of megabytes. The output, which is not edited, cuts lines longer than
  /// `longestOutputLine`, which lay out in well under the tenth of a second that a window may be
  /// busy.
  static constexpr qsizetype longestEditedLine = 64 << 10;
  static constexpr qsizetype longestInputLine = 2 << 20;
  static constexpr qsizetype longestOutputLine = 64 << 10;
  static constexpr qsizetype displayLineLength = 4096;

  /// Whether `text` has a line longer than `longestLine`.
  [[nodiscard]] static bool needsCuts(QStringView text, qsizetype longestLine);
  /// `text` cut into display lines of at most `displayLineLength` characters when it has a line
  /// longer than `longestLine`.
  [[nodiscard]] static DisplayText of(QStringView text, qsizetype longestLine);

  [[nodiscard]] const QString& text() const { return m_text; }
  /// Hands the shown text over, so that a pane does not hold it twice; the cuts stay.
  [[nodiscard]] QString takeText() { return std::move(m_text); }
  [[nodiscard]] bool isCut() const { return !m_cuts.empty(); }
  /// The position in the original text of the shown position `position`.
  [[nodiscard]] qsizetype sourcePosition(qsizetype position) const;
  /// The original text of the shown range from `start` to `end`.
  [[nodiscard]] QString sourceText(QStringView source, qsizetype start, qsizetype end) const;

  /// Whether the shown character at `position` is a line feed of a cut.
  [[nodiscard]] bool isCutAt(qsizetype position) const;
  /// The shown position of the original position `position`: after a cut that stands there when
  /// `afterCut`, else before it.
  [[nodiscard]] qsizetype shownPosition(qsizetype position, bool afterCut) const;

  /// Takes an edit of the shown text (which must still be held, not taken): the shown range of
  /// `removed` characters at `position` became `added`. The cuts in that range are gone with it;
  /// every added character belongs to the original text, so the range must be exactly the edit.
  void edited(qsizetype position, qsizetype removed, QStringView added);
  /// The original text of the shown characters `shown`, which start at shown position `start`.
  [[nodiscard]] QString withoutCuts(QStringView shown, qsizetype start) const;
  /// The original text of the whole shown text (which must still be held).
  [[nodiscard]] QString sourceText() const { return withoutCuts(m_text, 0); }

 private:
  QString m_text;
  std::vector<qsizetype> m_cuts;  // shown positions of the inserted line feeds, ascending
};

}  // namespace mirel
