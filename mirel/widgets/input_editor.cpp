#include "mirel/widgets/input_editor.h"

#include <cmath>
#include <iterator>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextBlock>
#include <QUrl>

#include "mirel/app/file_reading.h"
#include "mirel/app/qt_text.h"
#include "mirel/widgets/key_row.h"
#include "mirel/widgets/long_text.h"

namespace mirel {

namespace {

// Marks the data of a drag that starts in an input editor, with the editor's address, so that a
// drop back into the same editor moves the text instead of replacing the input.
constexpr auto ownDragFormat = "application/x-mirel-input-drag";

constexpr double phoneDiagonalMm = 7 * 25.4;

[[nodiscard]] QString withLineFeeds(QString text) {
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

// The text edit keeps a CR LF, and a lone CR, as one line break; a text in which they are line
// feeds counts its characters as the edit does.
[[nodiscard]] QString withPlainLineEnds(QString text) {
  if (!text.contains(QLatin1Char('\r'))) return text;
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return text;
}

[[nodiscard]] std::optional<QString> strictUtf8(const QByteArray& bytes) {
  QStringDecoder decoder(QStringDecoder::Utf8);
  QString text = decoder.decode(bytes);
  if (decoder.hasError()) return std::nullopt;
  return text;
}

[[nodiscard]] bool isNewlineKey(const QKeyEvent* event) {
  if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) return false;
  const auto modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
  return modifiers == Qt::NoModifier;
}

[[nodiscard]] bool isUndoOrRedo(const QKeyEvent* event) {
  return event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

// Ctrl+Tab and Ctrl+Shift+Tab leave the editor, since a plain Tab is typed into the text. The
// shifted key arrives as Backtab on most platforms and as a shifted Tab on some.
enum class FocusStep { none, next, previous };

[[nodiscard]] FocusStep focusStep(const QKeyEvent* event) {
  const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
  if (!(modifiers & Qt::ControlModifier) || (modifiers & (Qt::AltModifier | Qt::MetaModifier))) {
    return FocusStep::none;
  }
  const bool shift = modifiers & Qt::ShiftModifier;
  if (event->key() == Qt::Key_Backtab) return FocusStep::previous;
  if (event->key() == Qt::Key_Tab) return shift ? FocusStep::previous : FocusStep::next;
  return FocusStep::none;
}

}  // namespace

InputEditor::InputEditor(QWidget* parent) : QPlainTextEdit(parent) {
  setPlaceholderText(tr(placeholder));
  // The document keeps the one undo history; a second one in the editor would disagree with it.
  setUndoRedoEnabled(false);
  setTabChangesFocus(false);
  document()->setDocumentMargin(8);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
  setAcceptDrops(true);
  setFontSize(15);

  m_reportTimer.setSingleShot(true);
  connect(&m_reportTimer, &QTimer::timeout, this, &InputEditor::report);
  connect(this, &QPlainTextEdit::textChanged, this, &InputEditor::textEdited);
  connect(document(), &QTextDocument::contentsChange, this, &InputEditor::shownTextChanged);
  m_loadTimer.setSingleShot(true);
  connect(&m_loadTimer, &QTimer::timeout, this, &InputEditor::loadSome);
  updateKeyRow();
}

InputEditor::~InputEditor() {
  m_reportTimer.stop();
  m_loadTimer.stop();
}

QString InputEditor::inputText() const {
  // Until the user edits it, the text is the one given, its CR LFs too.
  if (m_loading || m_readOnlyCut || !m_edited) return m_shownSource;
  return documentText();
}

QString InputEditor::documentText() const {
  if (m_loading || m_readOnlyCut) return plainSource();
  if (m_display.isCut()) return m_display.sourceText();
  // toPlainText() would turn no-break spaces into spaces; the raw text keeps every character and
  // only marks line ends as paragraph separators.
  return withLineFeeds(document()->toRawText());
}

const QString& InputEditor::plainSource() const {
  return m_plainSource.isEmpty() ? m_shownSource : m_plainSource;
}

void InputEditor::setInputText(const QString& text) {
  if (text == m_shownSource) return;
  const TextShape shape = shapeOf(text);
  if (m_loading || m_readOnlyCut || shape.longestLine > DisplayText::longestInputLine ||
      (!m_display.isCut() && shape.longestLine > DisplayText::longestEditedLine)) {
    showText(text, shape);
    return;
  }
  replaceChangedRange(text, shape);
}

void InputEditor::replaceChangedRange(const QString& text, const TextShape& shape) {
  const QString shown = documentText();
  const TextChange change = textChange(shown, withPlainLineEnds(text));
  // In a text shown cut, the change starts after a cut that stands where it starts and ends
  // before one that stands where it ends, so that the cuts around it stay.
  const qsizetype start = m_display.shownPosition(change.start, true);
  const qsizetype removed =
      std::max(start, m_display.shownPosition(change.start + change.removed, false)) - start;
  if (change.inserted.size() > longestTextShownAtOnce ||
      (m_display.isCut() && makesLongLine(static_cast<int>(start),
                                          static_cast<int>(start + removed), change.inserted))) {
    // As a paste: a large text a part at a time, a long line cut.
    showText(text, shape);
    return;
  }
  if (change.removed == 0 && change.inserted.isEmpty()) {
    m_shownSource = text;
    m_plainSource = QString();
    m_edited = false;
    return;
  }
  // An undo or a format is applied as the edit it is: only the range that differs is replaced,
  // so that the rest of a large text keeps its laid-out lines, and the caret and the view stay
  // where they were.
  const int scroll = verticalScrollBar()->value();
  QTextCursor caret = textCursor();
  const int anchor = caret.anchor();
  const int position = caret.position();
  m_settingText = true;
  m_reportTimer.stop();
  setPending(false);
  setWrapMode(this, wrapModeFor(shape));
  // Before the change a caret stays put, after it it moves with the text, inside it it goes to
  // where the change starts.
  const auto moved = [&](int at) {
    if (at <= start) return at;
    if (at >= start + removed) return static_cast<int>(at - removed + change.inserted.size());
    return static_cast<int>(start);
  };
  QTextCursor edit(document());
  edit.setPosition(static_cast<int>(start));
  edit.setPosition(static_cast<int>(start + removed), QTextCursor::KeepAnchor);
  if (change.inserted.isEmpty()) {
    edit.removeSelectedText();
  } else {
    edit.insertText(change.inserted);
  }
  const int last = document()->characterCount() - 1;
  caret.setPosition(std::min(moved(anchor), last));
  caret.setPosition(std::min(moved(position), last), QTextCursor::KeepAnchor);
  setTextCursor(caret);
  verticalScrollBar()->setValue(scroll);
  m_settingText = false;
  m_shownSource = text;
  m_plainSource = QString();
  m_edited = false;
}

bool InputEditor::makesLongLine(int start, int end, const QString& inserted) const {
  const QTextBlock first = document()->findBlock(start);
  const QTextBlock last = document()->findBlock(end);
  const qsizetype around = start - first.position() + last.position() + last.length() - end;
  return around + inserted.size() > DisplayText::longestEditedLine &&
         DisplayText::needsCuts(inserted, DisplayText::longestEditedLine - around);
}

void InputEditor::showText(const QString& text, const TextShape& shape) {
  m_settingText = true;
  m_replacingAll = true;
  m_reportTimer.stop();
  setPending(false);
  stopLoading();
  m_readOnlyCut = shape.longestLine > DisplayText::longestInputLine;
  m_shownSource = text;
  m_edited = false;
  // Shown positions count line ends as the text edit does, one for one.
  m_plainSource = text.contains(QLatin1Char('\r')) ? withPlainLineEnds(text) : QString();
  const QString& plain = plainSource();
  m_display = shape.longestLine > DisplayText::longestEditedLine
                  ? DisplayText::of(plain, DisplayText::longestEditedLine)
                  : DisplayText();
  // A text that is only read keeps no second copy of itself; one that is edited keeps its
  // shown text to follow the edits through the cuts.
  QString shown = !m_display.isCut() ? plain
                  : m_readOnlyCut    ? m_display.takeText()
                                     : m_display.text();
  // The text's own runs decide the mode, also where a cut splits one.
  setWrapMode(this, wrapModeFor(shape));
  if (shown.size() <= longestTextShownAtOnce) {
    setReadOnly(m_readOnlyCut);
    setPlainText(shown);
  } else {
    // Laying out every line at once would hold the window for seconds; the parts that are
    // shown first are the ones the reader sees first.
    setReadOnly(true);
    setPlainText(QString());
    m_loadText = std::move(shown);
    m_loaded = 0;
    m_loading = true;
    loadSome();
  }
  m_replacingAll = false;
  m_settingText = false;
}

void InputEditor::loadSome() {
  constexpr qsizetype pieceLength = 16 << 10;
  constexpr qint64 turnBudgetMs = 15;
  QElapsedTimer clock;
  clock.start();
  const bool setting = m_settingText;
  m_settingText = true;
  m_replacingAll = true;
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  do {
    qsizetype to = std::min(m_loadText.size(), m_loaded + pieceLength);
    if (to < m_loadText.size()) {
      // A piece ends with a line, so no line is laid out again by the next piece; only a line
      // longer than a piece is split, between two whole characters and never inside a CR LF.
      const qsizetype lineEnd = m_loadText.lastIndexOf(QLatin1Char('\n'), to - 1);
      if (lineEnd >= m_loaded) {
        to = lineEnd + 1;
      } else {
        while (to > m_loaded + 1 &&
               (m_loadText.at(to).isLowSurrogate() || m_loadText.at(to - 1) == QLatin1Char('\r'))) {
          --to;
        }
      }
    }
    end.insertText(m_loadText.mid(m_loaded, to - m_loaded));
    m_loaded = to;
  } while (m_loaded < m_loadText.size() && clock.elapsed() < turnBudgetMs);
  m_replacingAll = false;
  m_settingText = setting;
  if (m_loaded < m_loadText.size()) {
    m_loadTimer.start(0);
    return;
  }
  m_loading = false;
  m_loadText = QString();
  setReadOnly(m_readOnlyCut);
  if (m_caretAfterLoad >= 0) placeCaret(m_caretAfterLoad);
  m_caretAfterLoad = -1;
  replayHeldInput();
}

void InputEditor::replayHeldInput() {
  std::vector<std::unique_ptr<QEvent>> held = std::move(m_heldInput);
  m_heldInput.clear();
  for (auto event = held.begin(); event != held.end(); ++event) {
    if (m_loading) {
      // A key started laying out a new text (a large paste); the rest waits for that one.
      std::move(event, held.end(), std::back_inserter(m_heldInput));
      return;
    }
    if ((*event)->type() == QEvent::KeyPress) {
      keyPressEvent(static_cast<QKeyEvent*>(event->get()));
    } else if ((*event)->type() == QEvent::InputMethod) {
      inputMethodEvent(static_cast<QInputMethodEvent*>(event->get()));
    }
  }
}

void InputEditor::stopLoading() {
  m_loadTimer.stop();
  m_loading = false;
  m_loadText = QString();
  m_caretAfterLoad = -1;
  // What was typed for the text being laid out does not go into another one.
  m_heldInput.clear();
}

void InputEditor::placeCaret(qsizetype sourcePosition) {
  if (m_loading) {
    m_caretAfterLoad = sourcePosition;
    return;
  }
  const qsizetype last = document()->characterCount() - 1;
  QTextCursor caret = textCursor();
  caret.setPosition(
      static_cast<int>(std::min(m_display.shownPosition(sourcePosition, false), last)));
  setTextCursor(caret);
  ensureCursorVisible();
}

void InputEditor::shownTextChanged(int position, int removed, int added) {
  if (m_replacingAll || !m_display.isCut() || m_readOnlyCut) return;
  QTextCursor range(document());
  const int last = document()->characterCount() - 1;
  range.setPosition(std::clamp(position, 0, last));
  range.setPosition(std::clamp(position + added, 0, last), QTextCursor::KeepAnchor);
  const QString now = withLineFeeds(range.selectedText());
  if (!m_inInputMethod) {
    m_display.edited(position, removed, now);
    return;
  }
  // An input method's commit is reported with its whole block, the cut that closes it too;
  // only what differs is the edit, so that cut stays one.
  const TextChange change = textChange(QStringView(m_display.text()).mid(position, removed), now);
  m_display.edited(position + change.start, change.removed, change.inserted);
}

QString InputEditor::selectionSource(const QTextCursor& selection) const {
  if (m_loading && selection.selectionEnd() >= document()->characterCount() - 1) {
    // The rest of the text is not laid out yet; a selection up to the end takes it too.
    return plainSource().mid(m_display.sourcePosition(selection.selectionStart()));
  }
  if (m_readOnlyCut) {
    return m_display.sourceText(plainSource(), selection.selectionStart(),
                                selection.selectionEnd());
  }
  return m_display.withoutCuts(withLineFeeds(selection.selectedText()), selection.selectionStart());
}

void InputEditor::setFontSize(double pointSize) {
  setFont(withoutShaping(fixedPitchFont(pointSize > 0 ? pointSize : 15)));
}

void InputEditor::textEdited() {
  if (m_settingText) return;
  m_edited = true;
  // The count is the editor's characters; the last block's closing separator is not one.
  const qsizetype length = std::max(0, document()->characterCount() - 1);
  m_reportTimer.start(reportDelayMs(length));
  setPending(true);
}

void InputEditor::report() {
  setPending(false);
  // While an input method composes, the text is not final; its commit is another edit.
  if (m_composing) return;
  const QString text = inputText();
  setWrapModeFor(this, text);
  m_shownSource = text;
  m_plainSource = QString();
  if (onUpdatedText) onUpdatedText(text);
}

void InputEditor::deliverPendingReport() {
  if (!m_reportTimer.isActive()) return;
  m_reportTimer.stop();
  setPending(false);
  const QString text = inputText();
  m_shownSource = text;
  m_plainSource = QString();
  if (onUpdatedText) onUpdatedText(text);
}

void InputEditor::setPending(bool pending) {
  if (pending == m_pending) return;
  m_pending = pending;
  if (onPendingChanged) onPendingChanged(pending);
}

QString InputEditor::leadingWhitespace(const QString& line) {
  qsizetype end = 0;
  while (end < line.size() && (line.at(end).isSpace() || line.at(end) == QChar::LineSeparator)) {
    ++end;
  }
  return line.left(end);
}

void InputEditor::insertNewline() {
  QTextCursor cursor = textCursor();
  QTextBlock line = document()->findBlock(cursor.selectionStart());
  // A display line that follows a cut continues its line; the line's own start has its indent.
  while (line.position() > 0 && m_display.isCutAt(line.position() - 1)) line = line.previous();
  // Inserting through the cursor makes this an edit like any other, so it is reported too.
  cursor.insertText(QLatin1Char('\n') + leadingWhitespace(line.text()));
  setTextCursor(cursor);
  ensureCursorVisible();
}

void InputEditor::keyPressEvent(QKeyEvent* event) {
  if (isUndoOrRedo(event)) {
    event->ignore();  // the window's Undo steps the document back
    return;
  }
  if (m_loading && !m_readOnlyCut) {
    // The text is read-only only until it is laid out; what is typed meanwhile is typed then.
    m_heldInput.push_back(std::unique_ptr<QEvent>(event->clone()));
    event->accept();
    return;
  }
  if (isNewlineKey(event) && !m_composing && !isReadOnly()) {
    insertNewline();
    event->accept();
    return;
  }
  if (m_display.isCut() && !isReadOnly() && !textCursor().hasSelection()) {
    // A cut is no character of the text: deleting next to it deletes the character beyond it.
    QTextCursor caret = textCursor();
    const int at = caret.position();
    if (event->key() == Qt::Key_Backspace && at > 0 && m_display.isCutAt(at - 1)) {
      caret.setPosition(at - 1);
      setTextCursor(caret);
    } else if (event->matches(QKeySequence::Delete) && m_display.isCutAt(at)) {
      caret.setPosition(at + 1);
      setTextCursor(caret);
    }
  }
  QPlainTextEdit::keyPressEvent(event);
}

bool InputEditor::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride && isUndoOrRedo(static_cast<QKeyEvent*>(event))) {
    event->ignore();  // let the window's Undo shortcut have it
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    const FocusStep step = focusStep(static_cast<QKeyEvent*>(event));
    if (step != FocusStep::none) {
      // The text edit's own step refuses while Tab is typed; the widget's always moves.
      QWidget::focusNextPrevChild(step == FocusStep::next);
      event->accept();
      return true;
    }
  }
  return QPlainTextEdit::event(event);
}

QMenu* InputEditor::createContextMenu(QPoint position) {
  QMenu* menu = createStandardContextMenu(position);
  // The editor keeps no history, so its own Undo and Redo could never do anything; Edit > Undo
  // steps the document back.
  const QList<QAction*> actions = menu->actions();
  for (QAction* action : actions) {
    const QString name = action->objectName();
    if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
      menu->removeAction(action);
      delete action;
    }
  }
  // And no separator is left standing first.
  while (!menu->actions().isEmpty() && menu->actions().first()->isSeparator()) {
    QAction* separator = menu->actions().first();
    menu->removeAction(separator);
    delete separator;
  }
  return menu;
}

void InputEditor::contextMenuEvent(QContextMenuEvent* event) {
  QMenu* menu = createContextMenu(event->pos());
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(event->globalPos());
}

void InputEditor::inputMethodEvent(QInputMethodEvent* event) {
  if (m_loading && !m_readOnlyCut) {
    // Only a commit is text; what is being composed is shown again by the input method.
    if (!event->commitString().isEmpty()) {
      m_heldInput.push_back(
          std::make_unique<QInputMethodEvent>(QString(), QList<QInputMethodEvent::Attribute>{}));
      static_cast<QInputMethodEvent*>(m_heldInput.back().get())
          ->setCommitString(event->commitString(), event->replacementStart(),
                            event->replacementLength());
    }
    event->accept();
    return;
  }
  m_composing = !event->preeditString().isEmpty();
  m_inInputMethod = true;
  QPlainTextEdit::inputMethodEvent(event);
  m_inInputMethod = false;
}

void InputEditor::focusInEvent(QFocusEvent* event) {
  QPlainTextEdit::focusInEvent(event);
  updateKeyRow();
}

void InputEditor::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // What was typed reaches the model before another control edits it; delivered in the middle
  // of that edit, it would reload the control under the user's caret.
  if (!m_composing) deliverPendingReport();
  updateKeyRow();
}

void InputEditor::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  updateKeyRow();
}

bool InputEditor::isPhoneIdiom() const {
  if (m_phoneIdiom) return *m_phoneIdiom;
  bool touch = false;
  for (const QInputDevice* device : QInputDevice::devices()) {
    if (device->type() == QInputDevice::DeviceType::TouchScreen) touch = true;
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!touch || screen == nullptr) return false;
  const QSizeF size = screen->physicalSize();
  const double diagonal = std::hypot(size.width(), size.height());
  return diagonal > 0 && diagonal < phoneDiagonalMm;
}

void InputEditor::setPhoneIdiom(std::optional<bool> phone) {
  m_phoneIdiom = phone;
  updateKeyRow();
}

void InputEditor::updateKeyRow() {
  if (!isPhoneIdiom()) {
    delete m_keyRow;
    setViewportMargins(0, 0, 0, 0);
    return;
  }
  if (m_keyRow == nullptr) {
    m_keyRow = new KeyRow(this);
    QPointer<InputEditor> editor(this);
    m_keyRow->onInsertText = [editor](const QString& key) {
      // As if typed, at the caret; a read-only text takes no keys.
      if (editor && !editor->isReadOnly()) editor->insertPlainText(key);
    };
  }
  // The row is docked under the text while the editor has the focus, as a keyboard's row is.
  const bool shown = hasFocus();
  setViewportMargins(0, 0, 0, shown ? KeyRow::rowHeight : 0);
  const QRect area = contentsRect();
  m_keyRow->setGeometry(area.left(), area.bottom() + 1 - KeyRow::rowHeight, area.width(),
                        KeyRow::rowHeight);
  m_keyRow->setVisible(shown);
}

QMimeData* InputEditor::createMimeDataFromSelection() const {
  QMimeData* data = nullptr;
  if (m_display.isCut() || m_loading) {
    data = new QMimeData;
    data->setText(selectionSource(textCursor()));
  } else {
    data = QPlainTextEdit::createMimeDataFromSelection();
  }
  data->setData(ownDragFormat, QByteArray::number(reinterpret_cast<quintptr>(this)));
  return data;
}

void InputEditor::insertFromMimeData(const QMimeData* source) {
  if (isReadOnly() || !source->hasText()) return;
  const QString pasted = withPlainLineEnds(source->text());
  QTextCursor cursor = textCursor();
  const QTextBlock first = document()->findBlock(cursor.selectionStart());
  const QTextBlock last = document()->findBlock(cursor.selectionEnd());
  const qsizetype around = cursor.selectionStart() - first.position() + last.position() +
                           last.length() - cursor.selectionEnd();
  if (pasted.size() > longestTextShownAtOnce ||
      (around + pasted.size() > DisplayText::longestEditedLine &&
       DisplayText::needsCuts(pasted, DisplayText::longestEditedLine - around))) {
    // A large paste, or one that makes a long line, is shown as a new text is: a part at a time,
    // long lines cut. It is reported at once, as a drop is.
    QString text = documentText();
    const qsizetype start = m_display.sourcePosition(cursor.selectionStart());
    text.replace(start, m_display.sourcePosition(cursor.selectionEnd()) - start, pasted);
    showEdited(text, start + pasted.size());
    return;
  }
  // A pasted long run is laid out by the cheaper wrap mode from the start.
  if (hasLongRun(pasted)) setWordWrapMode(QTextOption::WrapAnywhere);
  // Inserted as typed text is: the text edit's own paste builds a second document first.
  cursor.insertText(pasted);
  setTextCursor(cursor);
  ensureCursorVisible();
}

void InputEditor::showEdited(const QString& text, qsizetype caret) {
  deliverPendingReport();
  showText(text, shapeOf(text));
  placeCaret(caret);
  if (onUpdatedText) onUpdatedText(text);
}

void InputEditor::paintEvent(QPaintEvent* event) {
  m_caretGlyphs.update(this);
  QPlainTextEdit::paintEvent(event);
}

bool InputEditor::canInsertFromMimeData(const QMimeData* source) const {
  return source->hasUrls() || QPlainTextEdit::canInsertFromMimeData(source);
}

bool InputEditor::isOwnDrag(const QMimeData* data) const {
  return data->data(ownDragFormat) == QByteArray::number(reinterpret_cast<quintptr>(this)) &&
         textCursor().hasSelection();
}

std::optional<QString> InputEditor::droppedText(const QMimeData* data) {
  std::optional<QString> text;
  const QList<QUrl> urls = data->hasUrls() ? data->urls() : QList<QUrl>{};
  if (!urls.isEmpty() && urls.first().isLocalFile()) {
    const FileContents contents = readRegularFile(urls.first().toLocalFile());
    if (contents.error == FileReadError::none) text = strictUtf8(contents.data);
  } else if (data->hasFormat("text/plain;charset=utf-8")) {
    text = strictUtf8(data->data("text/plain;charset=utf-8"));
  } else if (data->hasFormat("text/plain")) {
    text = strictUtf8(data->data("text/plain"));
  } else if (data->hasText()) {
    text = data->text();
  }
  if (!text || text->isEmpty()) return std::nullopt;
  return text;
}

void InputEditor::moveSelectionTo(int position) {
  QTextCursor selection = textCursor();
  const int start = selection.selectionStart();
  const int end = selection.selectionEnd();
  if (position >= start && position <= end) return;  // dropped onto itself
  const QString moved = selectionSource(selection);
  const int target = position > end ? position - (end - start) : position;
  if (m_display.isCut() && makesLongLine(position, position, moved)) {
    // Moved into one line, the text would make a line too long to edit uncut.
    QString text = documentText();
    const qsizetype from = m_display.sourcePosition(start);
    const qsizetype to = m_display.sourcePosition(end);
    const qsizetype at = m_display.sourcePosition(position) - (position > end ? to - from : 0);
    text.remove(from, to - from);
    text.insert(at, moved);
    showEdited(text, at + moved.size());
    return;
  }
  // Two edits, not one block: a block would report one range from the removal to the insertion,
  // and the cuts of a long line between them would seem removed and typed again.
  selection.removeSelectedText();
  selection.setPosition(target);
  selection.insertText(moved);
  selection.setPosition(target);
  selection.setPosition(target + static_cast<int>(moved.size()), QTextCursor::KeepAnchor);
  setTextCursor(selection);
}

bool InputEditor::takesOutsideDropWhileReadOnly(const QDropEvent* event) const {
  const QMimeData* data = event->mimeData();
  return isReadOnly() && data != nullptr && !isOwnDrag(data) &&
         (data->hasUrls() || data->hasText());
}

void InputEditor::dragEnterEvent(QDragEnterEvent* event) {
  // A text shown cut or still being laid out is read-only, yet a drop from outside may still
  // replace it.
  if (takesOutsideDropWhileReadOnly(event)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return;
  }
  QPlainTextEdit::dragEnterEvent(event);
}

void InputEditor::dragMoveEvent(QDragMoveEvent* event) {
  if (takesOutsideDropWhileReadOnly(event)) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return;
  }
  QPlainTextEdit::dragMoveEvent(event);
}

void InputEditor::dropEvent(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  if (data == nullptr || (isReadOnly() && !takesOutsideDropWhileReadOnly(event))) {
    event->ignore();
    return;
  }
  if (isOwnDrag(data)) {
    moveSelectionTo(cursorForPosition(event->position().toPoint()).position());
    // The move is done here; a copy action keeps the drag's source from removing text again.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return;
  }
  // A drop from outside replaces the whole input; anything typed before it is reported first so
  // that undo returns to it.
  event->setDropAction(Qt::CopyAction);
  event->accept();
  const std::optional<QString> text = droppedText(data);
  if (!text) return;
  deliverPendingReport();
  setInputText(*text);
  if (onUpdatedText) onUpdatedText(*text);
}

}  // namespace mirel
