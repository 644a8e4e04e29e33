#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>

#include "mirel/widgets/key_row.h"
#include "mirel/widgets/long_text.h"

class QMenu;
class QMimeData;

namespace mirel {

/// The JSON input: a plain-text editor that reports the user's edits after a short pause, carries
/// a line's indentation onto a new line, and replaces the whole input with text dropped on it from
/// outside. It keeps no undo history of its own; the document's history is the only one.
///
///   InputEditor editor;
///   editor.onUpdatedText = [&](const QString& text) { document.setInput(text); };
///   editor.setInputText(document.input());   // whenever the model changes
class InputEditor : public QPlainTextEdit {
  Q_OBJECT

 public:
  /// The placeholder shown while the editor is empty.
  static constexpr const char* placeholder = "Enter or drag JSON here...";
  /// Texts of at least this many characters wait `longPause` before they are reported.
  static constexpr int longTextLength = 1000;
  static constexpr int longPauseMs = 250;

  explicit InputEditor(QWidget* parent = nullptr);
  ~InputEditor() override;

  /// Called with the editor's whole text once an edit has been reported (see `reportDelayMs`).
  std::function<void(const QString&)> onUpdatedText;
  /// Called when a report becomes pending and again when it is gone (delivered or dropped), so
  /// that readers of the model can ask for it first.
  std::function<void(bool pending)> onPendingChanged;

  /// The editor's text exactly as typed: no-break spaces and line separators stay as they are.
  [[nodiscard]] QString inputText() const;
  /// Shows `text`, unless the editor already shows exactly that (the caret then stays put). No
  /// report follows. A text with a long line shows it cut into display lines, and one with a
  /// line too long for the text layout is also read-only; copying from it, and what is reported,
  /// are still the text's own characters. A large text is laid out a part at each turn of the
  /// event loop, read-only until it is complete; `inputText` is the whole text meanwhile.
  void setInputText(const QString& text);

  /// Texts longer than this are shown a part at a time (see `setInputText`).
  static constexpr qsizetype longestTextShownAtOnce = 512 << 10;
  /// Whether a large text is still being laid out.
  [[nodiscard]] bool isLoading() const { return m_loading; }

  /// The system's fixed-pitch font at `pointSize` points, for the text and the placeholder.
  void setFontSize(double pointSize);

  /// Whether an edit waits to be reported.
  [[nodiscard]] bool hasPendingReport() const { return m_reportTimer.isActive(); }
  /// Reports a waiting edit now (nothing when none waits).
  void deliverPendingReport();

  /// The pause before an edit of a text of `length` characters is reported.
  [[nodiscard]] static int reportDelayMs(qsizetype length) {
    return length < longTextLength ? 0 : longPauseMs;
  }

  /// Whether the key row of JSON punctuation is offered: only on a phone (a touch screen and a
  /// primary screen under 7 inches across), unless `setPhoneIdiom` decided otherwise.
  [[nodiscard]] bool isPhoneIdiom() const;
  /// Forces the idiom (tests, or a user's choice); nullopt asks the hardware again.
  void setPhoneIdiom(std::optional<bool> phone);
  /// The key row, or nullptr when this is not a phone.
  [[nodiscard]] KeyRow* keyRow() const { return m_keyRow; }

  /// The editor's context menu for a click at `position` (viewport coordinates): the text
  /// commands without Undo and Redo, which belong to the document. The caller owns it.
  [[nodiscard]] QMenu* createContextMenu(QPoint position);

  /// The leading whitespace of `line`: its characters from the start up to the first one that is
  /// not white space or a line break.
  [[nodiscard]] static QString leadingWhitespace(const QString& line);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  [[nodiscard]] QMimeData* createMimeDataFromSelection() const override;
  [[nodiscard]] bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void textEdited();
  void report();
  void setPending(bool pending);
  void showText(const QString& text, const TextShape& shape);
  void loadSome();
  void stopLoading();
  void placeCaret(qsizetype sourcePosition);
  void replaceChangedRange(const QString& text, const TextShape& shape);
  void shownTextChanged(int position, int removed, int added);
  [[nodiscard]] QString selectionSource(const QTextCursor& selection) const;
  void insertNewline();
  void updateKeyRow();
  [[nodiscard]] bool isOwnDrag(const QMimeData* data) const;
  [[nodiscard]] bool takesOutsideDropWhileReadOnly(const QDropEvent* event) const;
  void moveSelectionTo(int position);
  [[nodiscard]] QString documentText() const;
  [[nodiscard]] const QString& plainSource() const;
  [[nodiscard]] bool makesLongLine(int start, int end, const QString& inserted) const;
  void showEdited(const QString& text, qsizetype caret);
  void replayHeldInput();

 public:
  /// The text that a drop from outside brings: a dropped local file's contents, else the dropped
  /// text; nothing when that is empty or not UTF-8.
  [[nodiscard]] static std::optional<QString> droppedText(const QMimeData* data);

 private:
  QTimer m_reportTimer;
  QTimer m_loadTimer;
  QString m_shownSource;       // the text last given to setInputText
  QString m_plainSource;       // it with CR LF and CR as the line feeds shown, when it has any
  bool m_edited = false;       // the user changed the shown text since
  DisplayText m_display;       // the cuts of a text with long lines
  bool m_readOnlyCut = false;  // its lines are too long to be edited
  QString m_loadText;          // the shown text while it is being laid out
  qsizetype m_loaded = 0;
  qsizetype m_caretAfterLoad = -1;
  bool m_loading = false;
  // What is typed while a text is laid out, typed once it is complete.
  std::vector<std::unique_ptr<QEvent>> m_heldInput;
  bool m_replacingAll = false;  // the whole shown text is being replaced
  CaretGlyphs m_caretGlyphs;
  bool m_settingText = false;    // programmatic changes are not edits
  bool m_composing = false;      // an input method holds uncommitted text
  bool m_inInputMethod = false;  // an input method's event is being applied
  bool m_pending = false;
  std::optional<bool> m_phoneIdiom;
  QPointer<KeyRow> m_keyRow;
};

}  // namespace mirel
