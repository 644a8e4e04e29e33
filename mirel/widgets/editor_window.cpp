/*
 * Main editor window. It takes ownership of a MirelDocument and drives a GenerationRun over it. It
 * shows the input pane, the output pane and the options form, and builds the menus and the
 * toolbar. Typed text reaches the document through the input editor's callbacks. Each document
 * change refreshes the input, the form and the Undo state, and each new run output refreshes the
 * output pane and the code-only commands. The window's width decides whether the form sits in a
 * side column or in a dialog. Saving and closing pass through maybeSave, save, saveAs, saveTo and
 * writeTo, and stopWork detaches every callback before the window goes away.
 */
#include "mirel/widgets/editor_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "mirel/app/app_settings.h"
#include "mirel/app/generation_run.h"
#include "mirel/app/mirel_document.h"
#include "mirel/app/qt_text.h"
#include "mirel/options/options_form.h"
#include "mirel/widgets/input_editor.h"
#include "mirel/widgets/links.h"
#include "mirel/widgets/mirel_application.h"
#include "mirel/widgets/output_view.h"
#include "mirel/widgets/overlay_button.h"
#include "mirel/widgets/settings_dialog.h"
#include "mirel/widgets/symbols.h"
#include "telvar/value/printer.h"

namespace mirel {

namespace {

// The pause before a run after the window appears or the model changes.
constexpr double runPause = 0.15;

// The widget follows the area's width, and there is no horizontal bar, so the form fits the fixed
// column width. The vertical bar always shows, so the form's width stays the same whether or not
// its content overflows.
[[nodiscard]] QScrollArea* formScrollArea(QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  return scroll;
}

}  // namespace

EditorWindow::EditorWindow(std::unique_ptr<MirelDocument> document, MirelApplication* application)
    : m_application(application), m_document(document.release()) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The document is released from its unique_ptr and made a child of the window, so Qt deletes it
  // along with the window.
  m_document->setParent(this);
  m_run = new GenerationRun(m_document, this);

  buildPanes();
  buildMenus();

  // These connections come after buildPanes and buildMenus because their handlers use m_input,
  // m_output, m_form and the actions.
  connect(m_document, &MirelDocument::modelChanged, this, &EditorWindow::modelChanged);
  connect(m_document, &MirelDocument::modifiedChanged, this, &EditorWindow::updateTitle);
  connect(m_document, &MirelDocument::filePathChanged, this, &EditorWindow::updateTitle);
  connect(m_run, &GenerationRun::outputChanged, this, &EditorWindow::outputChanged);
  connect(&AppSettings::shared(), &AppSettings::fontSizeChanged, this, [this](double size) {
    // Font sizes pass through usableFontSize before they reach either pane.
    m_input->setFontSize(AppSettings::usableFontSize(size));
    m_output->setFontSize(AppSettings::usableFontSize(size));
  });

  m_input->setInputText(QString::fromStdString(m_document->model().input()));
  updateTitle();
  updateUndo();
  resize(1100, 720);
  // The size class is set here directly, so the options column and the Options action match the
  // starting width before the window is first shown.
  updateSizeClass();
  m_input->setFocus();
}

// This covers a window deleted without a close event, for example one that never closes through
// the user.
EditorWindow::~EditorWindow() { stopWork(); }

void EditorWindow::buildPanes() {
  auto* central = new QWidget(this);
  auto* row = new QHBoxLayout(central);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);

  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  m_input = new InputEditor(central);
  m_input->setFrameShape(QFrame::NoFrame);
  m_input->setFontSize(AppSettings::shared().usedFontSize());
  // Each delivered text becomes a new model. m_takingInput tells modelChanged not to write that
  // same text back into the editor.
  m_input->onUpdatedText = [this](const QString& text) {
    telvar::Model model = m_document->model();
    model.setInput(text.toStdString());
    // The editor shows this text already; converting a large one back to compare would cost
    // as much again.
    m_takingInput = true;
    m_document->setModel(std::move(model));
    m_takingInput = false;
  };
  m_input->onPendingChanged = [this](bool pending) {
    // While typed text waits to be delivered, the document holds a callback that flushes it from
    // the editor. That is how deliverPendingInput, and reads of the form, see the latest text.
    if (pending) {
      m_document->setPendingInputReport([input = m_input] { input->deliverPendingReport(); });
    } else {
      m_document->setPendingInputReport({});
    }
    // A pending report alone enables Undo, so the Undo state is refreshed on every change of it.
    updateUndo();
  };
  auto* divider = new QFrame(central);
  divider->setFrameShape(QFrame::HLine);
  divider->setFrameShadow(QFrame::Plain);
  divider->setForegroundRole(QPalette::Mid);
  m_output = new OutputView(central);
  m_output->setFontSize(AppSettings::shared().usedFontSize());
  // The view's own wrap mode is kept, so outputChanged can restore it after showing a lint message
  // without wrapping.
  m_outputWrap = m_output->lineWrapMode();

  // "Format" and "Copy" stand in a strip above their panes, in the panes' own colours, so that
  // they never hide the text, at any text size.
  const auto inputBacking = [input = m_input] { return input->palette().color(QPalette::Base); };
  const auto outputBacking = [output = m_output] { return output->backgroundColour(); };
  m_formatButton = new OverlayButton(Symbol::paintbrush, tr("Format"), inputBacking);
  connect(m_formatButton, &QToolButton::clicked, this, &EditorWindow::format);
  m_copyButton = new OverlayButton(Symbol::copy, tr("Copy"), outputBacking);
  connect(m_copyButton, &QToolButton::clicked, this, &EditorWindow::copyOutput);
  // Both buttons stay hidden until outputChanged reports output that is code.
  m_formatButton->hide();
  m_copyButton->hide();
  column->addWidget(new PaneHeader(m_formatButton, inputBacking, central));
  column->addWidget(m_input, 1);
  column->addWidget(divider);
  column->addWidget(new PaneHeader(m_copyButton, outputBacking, central));
  column->addWidget(m_output, 1);
  row->addLayout(column, 1);

  // The form reads the latest model (typed text delivered first) and writes whole models back.
  MirelDocument* document = m_document;
  Binding<telvar::Model> model(
      [document] {
        // Every read of the form first flushes the typed text, so a write based on that read never
        // drops what was just typed.
        document->deliverPendingInput();
        return document->model();
      },
      [document](telvar::Model changed) { document->setModel(std::move(changed)); });
  // The form has no parent yet; the scroll area takes it, and showOptions later moves it between
  // the column and the dialog.
  m_form = new OptionsForm(model);
  m_optionsColumn = formScrollArea(central);
  m_optionsColumn->setFixedWidth(optionsColumnWidth);
  m_optionsColumn->setWidget(m_form);
  row->addWidget(m_optionsColumn);
  setCentralWidget(central);
}

void EditorWindow::buildMenus() {
  QMenu* file = menuBar()->addMenu(tr("&File"));
  // New, Open and Quit are offered only when the window belongs to an application object.
  if (m_application != nullptr) {
    file->addAction(tr("&New"), QKeySequence::New, m_application, &MirelApplication::newDocument);
    file->addAction(tr("&Open..."), QKeySequence::Open, m_application,
                    [this] { m_application->openWithDialog(this); });
  }
  file->addAction(tr("&Save"), QKeySequence::Save, this, &EditorWindow::save);
  file->addAction(tr("Save &As..."), QKeySequence(tr("Ctrl+Shift+S")), this, &EditorWindow::saveAs);
  file->addAction(tr("&Close"), QKeySequence(tr("Ctrl+W")), this, &QWidget::close);
  if (m_application != nullptr) {
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence(tr("Ctrl+Q")), m_application,
                    &MirelApplication::quit);
  }

  QMenu* edit = menuBar()->addMenu(tr("&Edit"));
  // Undo goes to the document's own history, which the form's text fields leave to the window.
  m_undoAction = edit->addAction(tr("&Undo"), QKeySequence::Undo, this, &EditorWindow::undo);
  edit->addSeparator();
  // The text commands act on whichever text has the focus: the input, the output or a field of
  // the options form.
  const auto onText = [](auto plainText, auto lineEdit) {
    return [plainText, lineEdit] {
      QWidget* focus = QApplication::focusWidget();
      if (auto* text = qobject_cast<QPlainTextEdit*>(focus)) {
        (text->*plainText)();
      } else if (auto* field = qobject_cast<QLineEdit*>(focus)) {
        (field->*lineEdit)();
      }
    };
  };
  edit->addAction(tr("Cu&t"), QKeySequence::Cut, this,
                  onText(&QPlainTextEdit::cut, &QLineEdit::cut));
  edit->addAction(tr("&Copy"), QKeySequence::Copy, this,
                  onText(&QPlainTextEdit::copy, &QLineEdit::copy));
  edit->addAction(tr("&Paste"), QKeySequence::Paste, this,
                  onText(&QPlainTextEdit::paste, &QLineEdit::paste));
  edit->addAction(tr("Select &All"), QKeySequence::SelectAll, this,
                  onText(&QPlainTextEdit::selectAll, &QLineEdit::selectAll));
  edit->addSeparator();
  // The panes' two buttons, for the keyboard; like them, only while the output is code.
  m_formatAction =
      edit->addAction(tr("Format"), QKeySequence(tr("Ctrl+Shift+F")), this, &EditorWindow::format);
  m_copyOutputAction = edit->addAction(tr("Copy"), QKeySequence(tr("Ctrl+Shift+C")), this,
                                       &EditorWindow::copyOutput);
  // Both stay disabled until outputChanged finds output that is code.
  m_formatAction->setEnabled(false);
  m_copyOutputAction->setEnabled(false);
  edit->addSeparator();
  m_settingsAction = edit->addAction(tr("Settings"), QKeySequence(tr("Ctrl+,")), this,
                                     &EditorWindow::showSettings);
  for (QAction* action : edit->actions()) action->setShortcutContext(Qt::WindowShortcut);

  QMenu* help = menuBar()->addMenu(tr("&Help"));
  QAction* introduction =
      help->addAction(tr("Introducing Mirel"), this, [] { openLink(Link::introduction); });
  introduction->setShortcuts({QKeySequence(tr("Ctrl+?")), QKeySequence(tr("Ctrl+Shift+?"))});

  QToolBar* toolbar = addToolBar(tr("Editor"));
  toolbar->setObjectName("editorToolbar");
  toolbar->setMovable(false);
  toolbar->setFloatable(false);
  // Pictures only when the theme has both, so that the two buttons always look alike.
  const bool pictures = hasThemeIcon(Symbol::sliders) && hasThemeIcon(Symbol::gear);
  toolbar->setToolButtonStyle(pictures ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextOnly);
  // Blocking the context menu stops the main window from offering to hide the toolbar.
  toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
  auto* spacer = new QWidget(toolbar);
  // The expanding spacer pushes Options and Settings to the trailing end.
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  toolbar->addWidget(spacer);
  m_optionsAction = toolbar->addAction(themeIcon(Symbol::sliders), tr("Options"), this,
                                       &EditorWindow::showOptions);
  // The same Settings action serves both the Edit menu and the toolbar, so its shortcut and its
  // enabled state are shared.
  m_settingsAction->setIcon(themeIcon(Symbol::gear));
  toolbar->addAction(m_settingsAction);
}

void EditorWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the first show schedules the first run; later shows, such as after a restore, do not
  // start another.
  if (!m_shownOnce) {
    m_shownOnce = true;
    m_run->scheduleInfer(runPause, AppSettings::shared().usedFontSize());
  }
}

void EditorWindow::modelChanged() {
  // When the change came from typing, the editor already shows the text.
  if (!m_takingInput) m_input->setInputText(QString::fromStdString(m_document->model().input()));
  // The form reloads on every change, undo included, so its fields follow the model.
  m_form->reload();
  updateUndo();
}

void EditorWindow::outputChanged() {
  const bool code = m_run->isOutputCode();
  // The lint message's excerpt and caret line must stay one above the other: they are laid out
  // without wrapping; code keeps the view's own wrapping.
  if (!code && !m_run->output().text.empty()) {
    // Output that is not code and not empty is a lint message, and it is shown without wrapping.
    m_output->setLineWrapMode(QPlainTextEdit::NoWrap);
  } else {
    m_output->setLineWrapMode(m_outputWrap);
  }
  m_output->setOutput(m_run->output());
  m_formatButton->setVisible(code);
  m_copyButton->setVisible(code);
  m_formatAction->setEnabled(code);
  m_copyOutputAction->setEnabled(code);
}

void EditorWindow::format() {
  // Formatting uses the text just typed, not the last delivered one.
  m_document->deliverPendingInput();
  telvar::Model model = m_document->model();
  // Running out of memory on a huge sample leaves the input as it is, like a text that does not
  // parse, rather than ending the program with the user's work unsaved.
  telvar::Outcome formatted = telvar::Formatter::checkedFormat(model.input(), model.indentation());
  // When formatting fails, no text comes back: the input stays as it is and no message is shown.
  if (!formatted.text) return;
  model.setInput(std::move(*formatted.text));
  // Assigned even when nothing changed, as any edit is.
  m_document->setModel(std::move(model));
}

void EditorWindow::copyOutput() {
  QApplication::clipboard()->setText(toQString(m_run->output().text));
}

void EditorWindow::undo() {
  m_document->undo();  // delivers typed text first, so undo never brings it back
  updateUndo();
}

void EditorWindow::updateUndo() {
  if (m_undoAction == nullptr) return;
  // The first history entry is the starting state, so Undo needs more than one entry, or typed
  // text not yet delivered, which undo would remove.
  m_undoAction->setEnabled(m_document->historySize() > 1 || m_input->hasPendingReport());
}

void EditorWindow::updateTitle() {
  const QString path = m_document->filePath();
  const QString name = path.isEmpty() ? tr("Untitled") : QFileInfo(path).fileName();
  // Qt replaces "[*]" with its modified mark while the window is modified. For the path
  // ".../notes.mirel" the title reads "notes.mirel[*] — Mirel".
  setWindowTitle(name + QStringLiteral("[*] \u2014 Mirel"));
  setWindowModified(m_document->isModified());
}

bool EditorWindow::save() {
  const QString path = m_document->filePath();
  // A document never saved has no path, so Save behaves as Save As.
  if (path.isEmpty()) return saveAs();
  // Declining to overwrite returns false and writes nothing, so maybeSave keeps the window open.
  if (m_document->fileChangedOnDisk() && !confirmOverwritingChangedFile(path)) return false;
  return writeTo(path);
}

bool EditorWindow::saveAs() {
  m_document->deliverPendingInput();
  QString start = m_document->filePath();
  if (start.isEmpty()) {
    // An unsaved document starts in the user's documents folder under "Untitled.mirel".
    start = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
            QStringLiteral("/Untitled.mirel");
  }
  const QString path =
      QFileDialog::getSaveFileName(this, tr("Save As"), start, tr("Mirel documents (*.mirel)"));
  // An empty path means the chooser was cancelled.
  if (path.isEmpty()) return false;
  return saveTo(path);
}

bool EditorWindow::saveTo(const QString& path) {
  QString target = path;
  // A file the chooser offered to replace is written under its own name.
  if (QFileInfo(target).suffix().isEmpty() && !QFileInfo::exists(target)) {
    target += QStringLiteral(".mirel");
    // The chooser asked about the name without the suffix; the file we now write may be another
    // document, so it is replaced only when the user says so.
    if (QFileInfo::exists(target) && !confirmReplacingFile(target)) return false;
  }
  return writeTo(target);
}

bool EditorWindow::writeTo(const QString& path) {
  // saveTo returns an error text on failure. The user sees the path in native form together with
  // that text.
  if (const std::optional<QString> error = m_document->saveTo(path)) {
    QMessageBox::warning(this, tr("Mirel"),
                         tr("The document could not be saved to %1.\n%2")
                             .arg(QDir::toNativeSeparators(path), *error));
    return false;
  }
  // The title changes at once to the new name and the cleared modified mark.
  updateTitle();
  return true;
}

bool EditorWindow::confirmReplacingFile(const QString& path) {
  QMessageBox question(QMessageBox::Warning, tr("Mirel"),
                       tr("%1 already exists.\nDo you want to replace it?")
                           .arg(QDir::toNativeSeparators(path)),
                       QMessageBox::Ok | QMessageBox::Cancel, this);
  question.button(QMessageBox::Ok)->setText(tr("Replace"));
  // Cancel is the default, so pressing Enter never replaces a file.
  question.setDefaultButton(QMessageBox::Cancel);
  return question.exec() == QMessageBox::Ok;
}

bool EditorWindow::confirmOverwritingChangedFile(const QString& path) {
  QMessageBox question(QMessageBox::Warning, tr("Mirel"),
                       tr("The file %1 has been changed by another program since it was opened "
                          "or saved here.\nDo you want to overwrite those changes?")
                           .arg(QDir::toNativeSeparators(path)),
                       QMessageBox::Ok | QMessageBox::Cancel, this);
  question.button(QMessageBox::Ok)->setText(tr("Overwrite"));
  question.setDefaultButton(QMessageBox::Cancel);
  // Cancel is the default here too, so pressing Enter never overwrites the other program's
  // changes.
  return question.exec() == QMessageBox::Ok;
}

bool EditorWindow::maybeSave() {
  // Text that is still pending must count as a change before the modified flag is checked.
  m_document->deliverPendingInput();
  if (!m_document->isModified()) return true;
  const QMessageBox::StandardButton answer = QMessageBox::warning(
      this, tr("Mirel"), tr("The document has been modified.\nDo you want to save your changes?"),
      QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  // Save returns false when its own dialogs are cancelled or the write fails, which keeps the
  // window open.
  if (answer == QMessageBox::Save) return save();
  // Cancel, or closing the box, keeps the window open.
  return answer == QMessageBox::Discard;
}

void EditorWindow::closeEvent(QCloseEvent* event) {
  // Once a close has been accepted, a later close event does not ask again.
  if (!m_closing && !maybeSave()) {
    event->ignore();
    return;
  }
  m_closing = true;
  // The destructor calls stopWork again.
  stopWork();
  event->accept();
}

void EditorWindow::stopWork() {
  // Delayed work must never reach a closed window.
  if (m_run != nullptr) m_run->cancel();
  if (m_input != nullptr) {
    // Without these, a late edit or a pending report would call into a window that is closing.
    m_input->onUpdatedText = nullptr;
    m_input->onPendingChanged = nullptr;
  }
  // The document keeps no callback into this window's editor.
  if (m_document != nullptr) m_document->setPendingInputReport({});
}

void EditorWindow::showOptions() {
  // At regular width the form already sits in the column.
  if (m_regular) return;  // the form is in the column already
  if (m_optionsDialog == nullptr) {
    auto* dialog = new QDialog(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(tr("Options"));
    dialog->setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(dialog);
    m_optionsDialogScroll = formScrollArea(dialog);
    // Only one form exists, so it is taken out of the column while the dialog shows it.
    m_optionsDialogScroll->setWidget(m_optionsColumn->takeWidget());
    layout->addWidget(m_optionsDialogScroll);
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    done->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // The form goes back to the column when the dialog closes, whichever way it closes.
    connect(dialog, &QDialog::finished, this, [this] {
      // The form returns to the column only if the dialog's scroll area still holds it.
      if (m_optionsDialogScroll != nullptr && m_optionsDialogScroll->widget() == m_form) {
        m_optionsColumn->setWidget(m_optionsDialogScroll->takeWidget());
      }
      m_optionsDialogScroll = nullptr;
      // Closed is gone: the dialog is deleted later, and Options must not show it again meanwhile.
      m_optionsDialog = nullptr;
    });
    // The dialog is 40 wider than the column, and as tall as the window minus 80, but never under
    // 420: a 720-high window gives 640.
    dialog->resize(optionsColumnWidth + 40, std::max(420, height() - 80));
    // The dialog holds the keyboard while it is open; Undo must still reach the document.
    dialog->addAction(m_undoAction);
    m_optionsDialog = dialog;
  }
  // The form is reloaded from the latest model before it shows.
  m_form->reload();
  m_optionsDialog->show();
  m_optionsDialog->raise();
  m_optionsDialog->activateWindow();
}

void EditorWindow::showSettings() {
  if (m_settingsDialog == nullptr) {
    m_settingsDialog = new SettingsDialog(this);
    m_settingsDialog->setAttribute(Qt::WA_DeleteOnClose);
    // The dialog deletes itself on close; clearing the pointer makes the next Settings build a new
    // one.
    connect(m_settingsDialog, &QDialog::finished, this, [this] { m_settingsDialog = nullptr; });
  }
  m_settingsDialog->show();
  m_settingsDialog->raise();
}

void EditorWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  updateSizeClass();
}

void EditorWindow::updateSizeClass() {
  const bool regular = width() >= regularWidth;
  m_regular = regular;
  // Once the window grows wide enough, the dialog closes, and its finished handler puts the form
  // back into the column.
  if (regular && m_optionsDialog != nullptr) m_optionsDialog->close();
  m_optionsColumn->setVisible(regular);
  m_optionsAction->setVisible(!regular);
}

}  // namespace mirel
