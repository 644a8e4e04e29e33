/*
 * Drives whole editor windows with Qt Test: each slot opens a window, types, clicks, drops or
 * resizes, then checks the document model, the input editor, the generated output and the window's
 * buttons, actions and dialogs. Settings are reset before each slot and windows still open are
 * closed after it, so no slot sees another's font size or windows. Typed text is reported and
 * generated after pauses rather than inside the keystroke, so most checks on output wait with
 * QTRY_ or waitForCode. The helpers in the anonymous namespace build documents with a given input
 * and indentation unit, reopen saved files, find the Model Name field and read a field's context
 * menu.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

#include "app/support/test_files.h"
#include "mirel/app/app_settings.h"
#include "mirel/app/qt_text.h"
#include "mirel/options/options_form.h"
#include "mirel/widgets/input_editor.h"
#include "mirel/widgets/long_text.h"
#include "mirel/widgets/mirel_application.h"
#include "mirel/widgets/output_view.h"
#include "mirel/widgets/settings_dialog.h"
#include "telvar/value/printer.h"
#include "widgets/support/window_driver.h"

using namespace mirel;
using namespace mirel::testing;

namespace {

// Takes the document's model out, sets the input and the indentation pair {0, unit} on it, and
// moves it back with setModel; the default unit is two spaces.
std::unique_ptr<MirelDocument> documentWithInput(const std::string& input,
                                                 const std::string& unit = "  ") {
  auto document = std::make_unique<MirelDocument>();
  telvar::Model model = document->model();
  model.setInput(input);
  model.setIndentation({0, unit});
  document->setModel(std::move(model));
  return document;
}

// Reopens the file at `path` and returns its model input, or a marker text when it does not open,
// so a failed open shows up as a readable mismatch in QCOMPARE.
std::string savedInput(const QString& path) {
  MirelDocument::OpenResult reopened = MirelDocument::open(path);
  return reopened.document ? reopened.document->model().input() : "<does not open>";
}

// Returns the first visible line edit under `root` whose placeholder is Model Name, or null;
// hidden fields are passed over, so only a field on screen is returned.
QLineEdit* modelNameField(QWidget* root) {
  for (QLineEdit* field : root->findChildren<QLineEdit*>()) {
    if (field->placeholderText() == QStringLiteral("Model Name") && field->isVisible()) {
      return field;
    }
  }
  return nullptr;
}

// The texts of the context menu `field` offers, the menu closed again.
QStringList contextMenuTexts(QLineEdit* field) {
  // A synthetic mouse context-menu event at (5, 5) inside the field; the menu appears as a popup,
  // which is waited for rather than assumed to exist at once.
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(field, &event);
  QStringList texts;
  // An empty list means no popup appeared within qWaitFor's default timeout.
  if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; })) return texts;
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (menu == nullptr) return texts;
  for (QAction* action : menu->actions()) {
    // Mnemonic ampersands and any shortcut text after a tab are stripped, so an entry shown as
    // &Paste with a tab and a key sequence is listed as Paste.
    if (!action->isSeparator()) texts << action->text().remove('&').section('\t', 0, 0);
  }
  // Closed again so the popup does not stay active and take the keys of later steps.
  menu->close();
  return texts;
}

// Puts the caret after the last character, so keys typed next are appended.
void caretToEnd(InputEditor* editor) {
  QTextCursor cursor = editor->textCursor();
  cursor.movePosition(QTextCursor::End);
  editor->setTextCursor(cursor);
}

}  // namespace

// Each private slot is one test case that QTEST_MAIN runs; init and cleanup wrap every one of
// them.
class EditorWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Slots change the font size (16, 18, 32), so it is reset here before checks such as the
  // 15-point output of a fresh window.
  void init() { resetSettings(); }
  // Windows left open are dropped without their close prompt.
  void cleanup() { closeOpenWindows(); }

  // A new window starts focused on the input with Format hidden; typed JSON must become code after
  // the pauses, and only then do Format and Copy show.
  void typedJsonShowsHighlightedSwiftAfterThePauses() {
    QPointer<EditorWindow> window = openWindow();
    QCOMPARE(window->windowTitle(), QStringLiteral("Untitled[*] \u2014 Mirel"));
    QVERIFY(window->inputEditor()->hasFocus());
    QVERIFY(!window->formatButton()->isVisible());
    type(window, "{\"name\": \"Ada\", \"age\": 36}");
    QVERIFY(waitForCode(window, "struct Unknown"));
    QVERIFY(outputText(window).contains("let name: String"));
    QVERIFY(window->formatButton()->isVisible());
    QVERIFY(window->copyButton()->isVisible());
    const AttributedText& output = window->outputView()->output();
    // At least one run coloured as a keyword shows that the output was highlighted, not just set
    // as plain text.
    QVERIFY(std::any_of(output.runs.begin(), output.runs.end(),
                        [](const ColourRun& run) { return run.colour == palette::keyword; }));
    // Typing marks the window modified, which the [*] placeholder in the title reflects.
    QVERIFY(window->isWindowModified());
  }

  void invalidJsonShowsTheRedMessageAndHidesFormatAndCopy() {
    QPointer<EditorWindow> window = openWindow();
    type(window, "{\"a\": 1}");
    QVERIFY(waitForCode(window, "Int"));
    QTest::keyClick(window->inputEditor(), Qt::Key_Backspace);  // "{"a": 1"
    // Without the closing brace the input is invalid, so the run's output turns from code into a
    // message.
    QTRY_VERIFY(!window->generationRun()->isOutputCode());
    QVERIFY(!window->formatButton()->isVisible());
    QVERIFY(!window->copyButton()->isVisible());
    const AttributedText& output = window->outputView()->output();
    QVERIFY(!output.text.empty());
    // Every run of the message is red; an empty run list would pass this loop, which is why the
    // text is checked to be non-empty first.
    for (const ColourRun& run : output.runs) QVERIFY(run.colour == palette::systemRed);
    // Emptying the input shows nothing at all.
    window->inputEditor()->selectAll();
    QTest::keyClick(window->inputEditor(), Qt::Key_Backspace);
    QTRY_VERIFY(outputText(window).isEmpty());
    QVERIFY(!window->formatButton()->isVisible());
  }

  // Format must use the document's four-space unit rather than the two-space default, and must add
  // exactly one history step.
  void formatReindentsWithTheDocumentsUnit() {
    const std::string input = "{\"a\":[1,2],\"b\":{\"c\":true}}";
    QPointer<EditorWindow> window = openWindow(documentWithInput(input, "    "));
    QVERIFY(waitForCode(window, "struct"));
    const int history = window->document()->historySize();
    QTest::mouseClick(window->formatButton(), Qt::LeftButton);
    // The expected text comes from the formatter itself at level 0 with four spaces, so this
    // checks that the window passes the document's unit, not how the formatter lays text out.
    const std::string formatted = telvar::Formatter::format(input, {0, "    "});
    QVERIFY(formatted != input);
    // A line starting with four spaces before "a" proves the four-space unit was used.
    QVERIFY(formatted.find("\n    \"a\"") != std::string::npos);
    QCOMPARE(window->document()->model().input(), formatted);
    QCOMPARE(window->inputEditor()->inputText(), QString::fromStdString(formatted));
    QCOMPARE(window->document()->historySize(), history + 1);
  }

  void aLargeOneLineSampleIsEditedFormattedAndUndoneWhole() {
    // 20,000 objects on a single line, each name holding a no-break space, give one line longer
    // than the editor edits as is.
    std::string input = "[";
    for (int i = 0; i < 20000; ++i) {
      if (i > 0) input += ",";
      input += "{\"id\":" + std::to_string(i) + ",\"name\":\"n\u00a0" + std::to_string(i) + "\"}";
    }
    input += "]";
    QVERIFY(input.size() > static_cast<std::size_t>(DisplayText::longestEditedLine));
    QPointer<EditorWindow> window = openWindow(documentWithInput(input));
    QVERIFY(waitForCode(window, "struct"));
    InputEditor* editor = window->inputEditor();
    QTRY_VERIFY(!editor->isLoading());
    QVERIFY(!editor->isReadOnly());
    QVERIFY(editor->document()->blockCount() > 1);  // shown cut
    QCOMPARE(editor->inputText(), QString::fromStdString(input));

    // A key typed into the line reaches the model as the text's own characters.
    QTextCursor caret = editor->textCursor();
    caret.movePosition(QTextCursor::End);
    editor->setTextCursor(caret);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Space);
    // QTRY_ because a text this long is reported only after a pause.
    QTRY_COMPARE(window->document()->model().input(), input + " ");

    // Format replaces it with many lines, laid out a part at a time; Undo brings the line back.
    QTest::mouseClick(window->formatButton(), Qt::LeftButton);
    // The typed space is part of what gets formatted, with the two-space unit that
    // documentWithInput sets by default.
    const std::string formatted = telvar::Formatter::format(input + " ", {0, "  "});
    QCOMPARE(window->document()->model().input(), formatted);
    QCOMPARE(editor->inputText(), QString::fromStdString(formatted));
    QTRY_VERIFY(!editor->isLoading());
    // Once laid out, each line of the formatted text is one block, so none of its lines is cut any
    // longer.
    QCOMPARE(editor->document()->blockCount(),
             static_cast<int>(std::count(formatted.begin(), formatted.end(), '\n')) + 1);
    // One Ctrl+Z undoes the whole format and brings back the single long line with the typed
    // space.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->document()->model().input(), input + " ");
    QCOMPARE(editor->inputText(), QString::fromStdString(input + " "));
    // The text is compared again once loading ends, as it must stay whole after the layout too.
    QTRY_VERIFY(!editor->isLoading());
    QVERIFY(!editor->isReadOnly());
    QCOMPARE(editor->inputText(), QString::fromStdString(input + " "));
  }

  // Copy must put exactly the output's plain text on the clipboard, with no HTML carrying its
  // colours.
  void copyPutsThePlainOutputOnTheClipboard() {
    QPointer<EditorWindow> window = openWindow(documentWithInput("{\"id\": 7}"));
    QVERIFY(waitForCode(window, "let id: Int"));
    // Cleared first so leftover clipboard content cannot make the comparison pass.
    QApplication::clipboard()->clear();
    QTest::mouseClick(window->copyButton(), Qt::LeftButton);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    QCOMPARE(copied->text(), toQString(window->generationRun()->output().text));
    QVERIFY(!copied->hasHtml());
  }

  void undoWalksTheHistoryBackOneStepAtATime() {
    QPointer<EditorWindow> window = openWindow();
    // Waiting for each report before the next key makes every key a history step of its own: 1
    // initial entry plus 3 gives 4.
    for (const char* key : {"1", "2", "3"}) {
      type(window, key);
      QTRY_VERIFY(!window->inputEditor()->hasPendingReport());
    }
    QCOMPARE(window->document()->historySize(), 4);
    // The fourth Ctrl+Z finds nothing left to undo and leaves the text empty.
    const QStringList expected{"12", "1", "", ""};
    for (const QString& text : expected) {
      QTest::keyClick(window->inputEditor(), Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(window->inputEditor()->inputText(), text);
      QCOMPARE(QString::fromStdString(window->document()->model().input()), text);
    }
    QCOMPARE(window->document()->historySize(), 1);
    QVERIFY(!window->undoAction()->isEnabled());
  }

  void undoKeepsTheCaretWhereItWas() {
    // The caret is moved to 4, inside the part the undo leaves untouched, and must still be there
    // afterwards.
    QPointer<EditorWindow> window = openWindow(documentWithInput("[1, 2, 3]"));
    caretToEnd(window->inputEditor());
    type(window, " ");
    QTRY_VERIFY(!window->inputEditor()->hasPendingReport());
    QTextCursor cursor = window->inputEditor()->textCursor();
    cursor.setPosition(4);
    window->inputEditor()->setTextCursor(cursor);
    window->undo();
    QCOMPARE(window->inputEditor()->inputText(), QStringLiteral("[1, 2, 3]"));
    QCOMPARE(window->inputEditor()->textCursor().position(), 4);
  }

  void undoRightAfterTypingKeepsTheEarlierKeystrokes() {
    // A long text waits a quarter second before it is reported; undo must not lose or revive it.
    QPointer<EditorWindow> window = openWindow(documentWithInput(std::string(1200, ' ')));
    caretToEnd(window->inputEditor());
    type(window, "a");
    QTRY_VERIFY(!window->inputEditor()->hasPendingReport());
    type(window, "b");
    // The b is still pending when Ctrl+Z arrives; the undo must keep the a and remove b, and the
    // pending report of b must not bring it back when its pause ends within the 400 ms.
    QVERIFY(window->inputEditor()->hasPendingReport());
    QVERIFY(window->undoAction()->isEnabled());
    QTest::keyClick(window->inputEditor(), Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(window->inputEditor()->inputText().endsWith(" a"));
    QTest::qWait(400);
    QVERIFY(window->inputEditor()->inputText().endsWith(" a"));
  }

  // Ctrl+S right after typing into a long text must take the pending report first, or the file
  // would be saved without [true].
  void typingThenSavingAtOnceKeepsEveryKeystroke() {
    QTemporaryDir dir;
    const QString path = dir.filePath("typed.mirel");
    QPointer<EditorWindow> window = openWindow(documentWithInput(std::string(1500, ' ')));
    QVERIFY(window->saveTo(path));
    // Once saved, the title carries the file name in place of Untitled.
    QCOMPARE(window->windowTitle(), QStringLiteral("typed.mirel[*] \u2014 Mirel"));
    QVERIFY(!window->isWindowModified());
    caretToEnd(window->inputEditor());
    type(window, "[true]");
    QVERIFY(window->inputEditor()->hasPendingReport());
    QTest::keyClick(window->inputEditor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(savedInput(path), std::string(1500, ' ') + "[true]");
    QVERIFY(!window->isWindowModified());
  }

  // Focus moves to the form while the input's report is still pending; when that report lands it
  // must neither move the field's caret nor lose the typed input.
  void typingInTheFormRightAfterTheInputKeepsTheFieldsCaret() {
    QPointer<EditorWindow> window = openWindow(documentWithInput(std::string(1500, ' ')));
    caretToEnd(window->inputEditor());
    type(window, "[true]");
    QVERIFY(window->inputEditor()->hasPendingReport());
    QLineEdit* name = nullptr;
    for (QLineEdit* field : window->optionsForm()->findChildren<QLineEdit*>()) {
      if (field->placeholderText() == QStringLiteral("Model Name")) name = field;
    }
    QVERIFY(name != nullptr);
    name->setFocus();
    name->setCursorPosition(2);
    QTest::keyClicks(name, "XY");
    // XY is typed at position 2 of Unknown, giving UnXYknown.
    QCOMPARE(name->text(), QStringLiteral("UnXYknown"));
    QCOMPARE(window->document()->model().modelName(), "UnXYknown");
    QCOMPARE(window->document()->model().input(), std::string(1500, ' ') + "[true]");
  }

  void aFailedSaveSaysWhyAndKeepsTheDocumentModified() {
    QTemporaryDir dir;
    // The folder in the path does not exist, so the save fails; the message box is answered with
    // Ok and its text captured.
    QPointer<EditorWindow> window = openWindow(documentWithInput("[]"));
    const QString path = dir.filePath("missing-folder/x.mirel");
    QString message;
    answerNextMessageBox(QMessageBox::Ok, &message);
    QVERIFY(!window->saveTo(path));
    QVERIFY(message.contains("x.mirel"));
    QVERIFY(window->isWindowModified());
    // The title keeps Untitled because the failed save changed no file name.
    QCOMPARE(window->windowTitle(), QStringLiteral("Untitled[*] \u2014 Mirel"));
  }

  void aNewLineThenSaveKeepsTheNewLineAndItsIndentation() {
    QTemporaryDir dir;
    const QString path = dir.filePath("newline.mirel");
    QPointer<EditorWindow> window = openWindow(documentWithInput("{\n    \"a\": 1,"));
    QVERIFY(window->saveTo(path));
    caretToEnd(window->inputEditor());
    // Return after the comma carries the line's four-space indent, and Ctrl+S saves both the line
    // feed and that indent.
    QTest::keyClick(window->inputEditor(), Qt::Key_Return);
    QTest::keyClick(window->inputEditor(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(savedInput(path), std::string("{\n    \"a\": 1,\n    "));
  }

  void aDropReplacesTheInputAndUndoBringsItBack() {
    QPointer<EditorWindow> window = openWindow(documentWithInput("[1]"));
    QMimeData data;
    data.setText("{\"dropped\": true}");
    const QPoint at(20, 20);
    // A drag enter followed by a drop on the viewport stands for a drop from outside, which
    // replaces the whole input; one undo brings back [1].
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->inputEditor()->viewport(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window->inputEditor()->viewport(), &drop);
    QCOMPARE(window->document()->model().input(), std::string("{\"dropped\": true}"));
    QVERIFY(waitForCode(window, "let dropped: Bool"));
    window->undo();
    QCOMPARE(window->inputEditor()->inputText(), QStringLiteral("[1]"));
  }

  void closingWithARunPendingTouchesNothingAfterwards() {
    QPointer<EditorWindow> window = openWindow(documentWithInput("{\"a\": 1}"));
    // Closing with Discard while that run is still scheduled must leave nothing that later touches
    // the destroyed window.
    AppSettings::shared().setFontSize(18);  // schedules a run at once
    answerNextMessageBox(QMessageBox::Discard);
    QVERIFY(window->close());
    QTRY_VERIFY(window.isNull());
    QTest::qWait(300);  // the pauses of every run pass with the window gone
    // A further font change with the window gone must not reach it either; the short wait lets any
    // run scheduled by it go off.
    AppSettings::shared().setFontSize(15);
    QTest::qWait(50);
  }

  // One Right key on the slider raises 15 points to 16, and every window's output and editor
  // follow while the dialog is still shown.
  void theFontSizeFromTheSettingsDialogRegeneratesEveryWindow() {
    QPointer<EditorWindow> first = openWindow(documentWithInput("{\"a\": 1}"));
    QPointer<EditorWindow> second = openWindow(documentWithInput("[{\"s\": \"x\"}]"));
    QVERIFY(waitForCode(first, "struct"));
    QVERIFY(waitForCode(second, "String"));
    QCOMPARE(first->outputView()->output().font.pointSize, 15.0);
    first->showSettings();
    SettingsDialog* dialog = first->settingsDialog();
    QVERIFY(dialog != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    dialog->fontSizeSlider()->setFocus();
    QTest::keyClick(dialog->fontSizeSlider(), Qt::Key_Right);
    for (EditorWindow* window : {first.data(), second.data()}) {
      QTRY_COMPARE(window->outputView()->output().font.pointSize, 16.0);
      QCOMPARE(window->outputView()->font().pointSizeF(), 16.0);
      QCOMPARE(window->inputEditor()->font().pointSizeF(), 16.0);
    }
    QVERIFY(dialog->isVisible());  // the change shows while the dialog is still open
    QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
    // The window lets go of its dialog after Done, which may take a turn of the event loop.
    QTRY_VERIFY(first->settingsDialog() == nullptr);
  }

  // Below 800 pixels the options form moves from a 375-pixel column into a dialog opened by the
  // Options action, and back into the column at 800.
  void resizingAcross800PixelsMovesTheFormBetweenColumnAndDialog() {
    QPointer<EditorWindow> window = openWindow();
    QVERIFY(window->isRegularWidth());
    QVERIFY(window->optionsColumn()->isVisible());
    QCOMPARE(window->optionsColumn()->width(), 375);
    QVERIFY(!window->optionsAction()->isVisible());
    // Format and Copy stay in the top trailing corner of their panes across the change.
    const auto inTheirCorners = [&window] {
      for (auto [button, pane] :
           {std::pair<QWidget*, QWidget*>{window->formatButton(), window->inputEditor()},
            {window->copyButton(), window->outputView()}}) {
        // The button's bottom-right and the pane's top-right corner in window coordinates; e.g. a
        // button ending at (592, 34) next to a pane corner at (600, 40) passes with a gap of 8 and
        // a rise of 6, both within 12.
        const QPoint corner = button->mapTo(window, QPoint(button->width(), button->height()));
        const QPoint paneCorner = pane->mapTo(window, QPoint(pane->width(), 0));
        const int gap = paneCorner.x() - corner.x();
        if (gap < 0 || gap > 12 || corner.y() > paneCorner.y() ||
            paneCorner.y() - corner.y() > 12) {
          return false;
        }
      }
      return true;
    };
    QVERIFY(inTheirCorners());
    // 799 is one pixel under the width at which the layout changes.
    window->resize(799, 700);
    QTRY_VERIFY(!window->isRegularWidth());
    QVERIFY(inTheirCorners());
    QVERIFY(!window->optionsColumn()->isVisible());
    QVERIFY(window->optionsAction()->isVisible());
    window->optionsAction()->trigger();
    QDialog* dialog = window->optionsDialog();
    QVERIFY(dialog != nullptr);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Options"));
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QVERIFY(window->optionsForm()->isVisible());
    // The form itself has moved into the dialog rather than being shown twice.
    QVERIFY(dialog->isAncestorOf(window->optionsForm()));
    window->resize(800, 700);
    // At 800 the dialog goes away and the form is back in the column.
    QTRY_VERIFY(window->optionsDialog() == nullptr);
    QVERIFY(inTheirCorners());
    QVERIFY(window->optionsColumn()->isVisible());
    QCOMPARE(window->optionsColumn()->widget(), window->optionsForm());
  }

  // Reopening Options or Settings right after Done must show a new sheet that stays up, not one
  // removed by the close still pending for the old one.
  void sheetsReopenedAtOnceAfterDoneShowAgain() {
    QPointer<EditorWindow> window = openWindow();
    window->resize(700, 700);
    QTRY_VERIFY(!window->isRegularWidth());
    for (int round = 0; round < 2; ++round) {
      window->optionsAction()->trigger();
      QPointer<QDialog> options = window->optionsDialog();
      QVERIFY(options != nullptr);
      QVERIFY(QTest::qWaitForWindowExposed(options));
      QVERIFY(options->isAncestorOf(window->optionsForm()));
      options->accept();  // "Done", then Options again before the loop turns
    }
    QVERIFY(window->optionsDialog() == nullptr);
    QCOMPARE(window->optionsColumn()->widget(), window->optionsForm());

    window->settingsAction()->trigger();
    QPointer<SettingsDialog> first = window->settingsDialog();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    QTest::mouseClick(first->doneButton(), Qt::LeftButton);
    window->settingsAction()->trigger();
    QPointer<SettingsDialog> second = window->settingsDialog();
    // The second settings dialog is a new object; the first is destroyed afterwards and the second
    // must still be shown.
    QVERIFY(second != nullptr && second != first);
    QTRY_VERIFY(first == nullptr);
    QVERIFY(second != nullptr);
    QVERIFY(second->isVisible());
  }

  // Ctrl+Z in the Model Name field steps the document back one history entry at a time, and the
  // redo keys do nothing there.
  void ctrlZInAFormFieldStepsTheDocumentBackAndNothingRedoes() {
    QPointer<EditorWindow> window = openWindow(documentWithInput("{\"a\": 1}"));
    QLineEdit* name = modelNameField(window->optionsForm());
    QVERIFY(name != nullptr);
    name->setFocus();
    // Moves the field's cursor to the end without selecting, so XY is appended to Unknown.
    name->end(false);
    QTest::keyClicks(name, "XY");
    QCOMPARE(window->document()->model().modelName(), "UnknownXY");
    const int history = window->document()->historySize();

    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(window->document()->model().modelName(), "UnknownX");
    QCOMPARE(name->text(), QStringLiteral("UnknownX"));
    QCOMPARE(window->document()->historySize(), history - 1);
    // The redo keys bring nothing back, neither in the field nor in the document.
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(name, Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("UnknownX"));
    QCOMPARE(window->document()->model().modelName(), "UnknownX");
    QCOMPARE(window->document()->historySize(), history - 1);
    // A second Ctrl+Z takes the X away as well.
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(name->text(), QStringLiteral("Unknown"));

    // The field's own menu must offer Paste and Select All but neither Undo nor Redo; the listed
    // texts go into the failure message.
    const QStringList menu = contextMenuTexts(name);
    QVERIFY2(menu.contains("Paste") && menu.contains("Select All"), qPrintable(menu.join(',')));
    QVERIFY2(!menu.contains("Undo") && !menu.contains("Redo"), qPrintable(menu.join(',')));
  }

  void undoWorksWhileTheOptionsDialogIsOpen() {
    // At 700 pixels the window is narrow, so the form lives in the Options dialog, and Ctrl+Z is
    // pressed with that dialog as the active window.
    QPointer<EditorWindow> window = openWindow(documentWithInput("{\"a\": 1}"), {700, 700});
    QVERIFY(!window->isRegularWidth());
    window->optionsAction()->trigger();
    QDialog* dialog = window->optionsDialog();
    QVERIFY(dialog != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(dialog));
    QApplication::setActiveWindow(dialog);
    QTRY_COMPARE(QApplication::activeWindow(), dialog);
    QLineEdit* name = modelNameField(dialog);
    QVERIFY(name != nullptr);
    name->setFocus();
    name->end(false);
    QTest::keyClicks(name, "Z");
    QCOMPARE(window->document()->model().modelName(), "UnknownZ");
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    // The undo reached the document and the field shows its name again, while the dialog stays
    // open.
    QCOMPARE(window->document()->model().modelName(), "Unknown");
    QCOMPARE(name->text(), QStringLiteral("Unknown"));
    QVERIFY(dialog->isVisible());
  }

  // Ctrl+Shift+F formats, Ctrl+Shift+C copies the output and Ctrl+Comma opens the settings, each
  // checked against what the button or action would do.
  void formatCopyAndSettingsAnswerTheirKeys() {
    const std::string input = "{\"a\":[1,2]}";
    QPointer<EditorWindow> window = openWindow(documentWithInput(input, "    "));
    QVERIFY(waitForCode(window, "struct"));
    QTest::keyClick(window->inputEditor(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(window->document()->model().input(), telvar::Formatter::format(input, {0, "    "}));

    QVERIFY(waitForCode(window, "let a: [Int]"));
    QApplication::clipboard()->clear();
    QTest::keyClick(window->inputEditor(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QApplication::clipboard()->text(), outputText(window));

    // Not while the output is a lint message, as the buttons are hidden then.
    window->inputEditor()->selectAll();
    // The missing colon makes the output a lint message, which disables both the Format and Copy
    // actions.
    type(window, "{\"b\" 1}");
    QTRY_VERIFY(!window->generationRun()->isOutputCode());
    QVERIFY(!window->formatAction()->isEnabled());
    QVERIFY(!window->copyOutputAction()->isEnabled());
    QApplication::clipboard()->clear();
    QTest::keyClick(window->inputEditor(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // The shortcut of a disabled action copies nothing, so the cleared clipboard stays empty.
    QVERIFY(QApplication::clipboard()->text().isEmpty());

    QTest::keyClick(window->inputEditor(), Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(window->settingsDialog() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window->settingsDialog()));
  }

  void theLintMessagesExcerptAndCaretAreNeverWrappedApart() {
    // At 32 points in a 600-pixel window, the lint message's excerpt and caret line must each stay
    // on one laid-out line so the caret stays under its character.
    AppSettings::shared().setFontSize(32);
    QPointer<EditorWindow> window = openWindow(std::make_unique<MirelDocument>(), {600, 700});
    type(window, "{\"a rather long member name\": \"and a rather long text\" \"b\": 1}");
    QTRY_VERIFY(!window->generationRun()->isOutputCode() && !outputText(window).isEmpty());
    QTextDocument* shown = window->outputView()->document();
    QVERIFY(shown->blockCount() >= 3);
    // Block 1 of the shown message is the excerpt and block 2 the caret line ending in ^.
    const QTextBlock excerpt = shown->findBlockByNumber(1);
    const QTextBlock caret = shown->findBlockByNumber(2);
    QVERIFY(excerpt.text().contains("long text"));
    QVERIFY(caret.text().endsWith('^'));
    QCOMPARE(excerpt.layout()->lineCount(), 1);
    QCOMPARE(caret.layout()->lineCount(), 1);
    // The caret's index is its line length minus one; the excerpt holds a quote at that index, and
    // both lines must place that index at the same x.
    const int at = static_cast<int>(caret.text().size()) - 1;
    QCOMPARE(excerpt.text().at(at), QChar('"'));
    QCOMPARE(caret.layout()->lineAt(0).cursorToX(at), excerpt.layout()->lineAt(0).cursorToX(at));

    // Code is laid out as before once the input is mended.
    const QPlainTextEdit::LineWrapMode codeWrap = QPlainTextEdit::WidgetWidth;
    window->inputEditor()->selectAll();
    type(window, "{\"b\": 1}");
    QVERIFY(waitForCode(window, "Int"));
    // Once the input is valid again, the output wraps at the widget width as code does.
    QCOMPARE(window->outputView()->lineWrapMode(), codeWrap);
  }

  void aModifiedDocumentAsksBeforeClosing() {
    QPointer<EditorWindow> window = openWindow();
    type(window, "[]");
    QString question;
    answerNextMessageBox(QMessageBox::Cancel, &question);
    // Cancel in the prompt keeps the window open; the question names the document as modified.
    QVERIFY(!window->close());
    QVERIFY(question.contains("modified"));
    QVERIFY(window->isVisible());
    answerNextMessageBox(QMessageBox::Discard);
    QVERIFY(window->close());
    QTRY_VERIFY(window.isNull());
  }

  // Input with non-ASCII characters, a no-break space and a CR LF end is saved, reopened through
  // the application and saved again, and the bytes must not change.
  void aSavedClosedAndReopenedDocumentIsByteIdentical() {
    QTemporaryDir dir;
    const QString path = dir.filePath("round.mirel");
    QPointer<EditorWindow> window =
        openWindow(documentWithInput("{\"caf\xC3\xA9\u00A0\": [1.5, null]}\r\n"));
    QVERIFY(window->saveTo(path));
    const QByteArray saved = readFile(path);
    QVERIFY(!saved.isEmpty());
    QVERIFY(window->close());
    QTRY_VERIFY(window.isNull());

    // A fresh application opens the saved path; any error it reports is collected and fails the
    // test at the end.
    MirelApplication application;
    QStringList errors;
    application.onError = [&](const QString& message) { errors.append(message); };
    QVERIFY(application.start({path}));
    QCOMPARE(application.windows().size(), 1);
    EditorWindow* reopened = application.windows().first();
    QVERIFY(waitForCode(reopened, "struct"));
    QVERIFY(!reopened->isWindowModified());
    // Saving the unchanged reopened document must write the same bytes as the first save.
    QVERIFY(reopened->save());
    QCOMPARE(readFile(path), saved);
    QVERIFY(errors.isEmpty());
  }
};

// Creates the application and runs every slot of EditorWindowTest.
QTEST_MAIN(EditorWindowTest)
#include "editor_window_test.moc"
