/*
 * Tests InputEditor on its own: how it reports typed text through onUpdatedText, how a new text
 * set by the program replaces only the range that differs, and how long lines are shown cut into
 * display lines and large texts laid out a part at a time while inputText still returns the text's
 * own characters. A Fixture puts one focused editor on screen and records every report, so tests
 * can count reports and compare them with the whole expected text. Short texts are reported on the
 * next turn of the event loop, texts from 1,000 characters after 250 ms, and deliverPendingReport
 * sends a waiting report at once. Drops, pastes, input method events, undo keys, the context menu,
 * the font and the phone key row are covered in turn.
 */
#include "mirel/widgets/input_editor.h"

#include <memory>

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QUrl>
#include <QVBoxLayout>

#include "app/support/isolated_settings.h"
#include "app/support/test_files.h"
#include "mirel/app/file_reading.h"
#include "mirel/app/qt_text.h"
#include "mirel/widgets/key_row.h"
#include "mirel/widgets/long_text.h"
#include <sys/stat.h>

using mirel::InputEditor;

namespace {

// An editor on screen with its reports collected.
struct Fixture {
  // Shown, activated and focused by the constructor, so key clicks and input method events reach
  // it.
  InputEditor editor;
  // Every text passed to onUpdatedText, in the order it was reported.
  QStringList reports;

  Fixture() {
    // Captures this; the editor is a member, so it cannot call back after the Fixture is gone.
    editor.onUpdatedText = [this](const QString& text) { reports.append(text); };
    editor.resize(400, 300);
    editor.show();
    editor.activateWindow();
    editor.setFocus();
  }
  void caretToEnd() {
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    editor.setTextCursor(cursor);
  }
  // A drag that enters the editor and is released over it.
  void drop(QMimeData* data, QPoint at = {5, 5}) {
    // Both copy and move are offered, so a drag of the editor's own selection can be taken as a
    // move.
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    // The enter event comes before the drop, as in a real drag.
    QDragEnterEvent enter(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &enter);
    QDropEvent event(at, actions, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor.viewport(), &event);
  }
};

// The longest block the editor lays out, without its closing separator.
int longestBlock(const InputEditor& editor) {
  // block.length() counts the block's separator, so a block holding abc has length 4 and counts as
  // 3.
  int longest = 0;
  for (QTextBlock block = editor.document()->firstBlock(); block.isValid(); block = block.next()) {
    longest = std::max(longest, block.length() - 1);
  }
  return longest;
}

// Puts the caret at `position` of the shown text.
void placeCaret(InputEditor& editor, int position, int anchor = -1) {
  // With an anchor, the cursor starts there and moves to `position` keeping it, selecting the
  // range between; with the default -1 there is no selection.
  QTextCursor caret = editor.textCursor();
  caret.setPosition(anchor < 0 ? position : anchor);
  if (anchor >= 0) caret.setPosition(position, QTextCursor::KeepAnchor);
  editor.setTextCursor(caret);
}

// The editor's own text as laid out, line ends as line feeds.
QString shownText(const InputEditor& editor) {
  // toRawText separates blocks with U+2029, so this gives the shown text with line feeds, which
  // for an uncut text can be compared with inputText.
  return editor.document()->toRawText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

}  // namespace

class InputEditorTest : public QObject {
  Q_OBJECT

 private slots:
  // Settings are isolated once for the whole case.
  void initTestCase() { mirel::testing::isolateSettings(); }

  void reportsAShortTextOnTheNextTurnOfTheLoop() {
    Fixture f;
    QCOMPARE(f.editor.placeholderText(), QStringLiteral("Enter or drag JSON here..."));
    // The editor's own undo stack is off; undo is left to the document.
    QVERIFY(!f.editor.isUndoRedoEnabled());
    QTest::keyClicks(&f.editor, "{\"a\"");
    QVERIFY(f.reports.isEmpty());  // never inside the keystroke itself
    QVERIFY(f.editor.hasPendingReport());
    QTRY_COMPARE(f.reports, QStringList{"{\"a\""});
    QVERIFY(!f.editor.hasPendingReport());
  }

  void waitsAQuarterSecondFromAThousandCharactersAndReportsABurstOnce() {
    // Delay is 0 ms up to 999 characters and 250 ms from 1,000.
    QCOMPARE(InputEditor::reportDelayMs(999), 0);
    QCOMPARE(InputEditor::reportDelayMs(1000), 250);
    Fixture f;
    f.editor.setInputText(QString(998, QLatin1Char(' ')));
    f.caretToEnd();
    QTest::keyClick(&f.editor, Qt::Key_A);  // 999 characters
    QTRY_COMPARE(f.reports.size(), 1);
    QTest::keyClick(&f.editor, Qt::Key_B);  // 1,000 characters
    // Each 50 ms gap is under 250 ms, so b, c and d each restart the wait and together give one
    // report ending in abcd.
    QTest::qWait(50);
    QTest::keyClick(&f.editor, Qt::Key_C);
    QTest::qWait(50);
    QTest::keyClick(&f.editor, Qt::Key_D);
    QTest::qWait(50);
    QCOMPARE(f.reports.size(), 1);  // each key restarted the pause
    QTRY_COMPARE(f.reports.size(), 2);
    QVERIFY(f.reports.last().endsWith("abcd"));
    // Waiting past the pause again brings no further report.
    QTest::qWait(300);
    QCOMPARE(f.reports.size(), 2);
  }

  void reportsNothingWhileAnInputMethodComposes() {
    Fixture f;
    QTest::keyClick(&f.editor, Qt::Key_X);
    // A preedit of ka is shown but not committed, so nothing is reported while it lasts.
    QInputMethodEvent composing(QStringLiteral("ka"), {});
    QApplication::sendEvent(&f.editor, &composing);
    QTest::qWait(50);
    QVERIFY(f.reports.isEmpty());
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u304B"));
    QApplication::sendEvent(&f.editor, &commit);
    // The commit replaces the preedit, so the one report is x followed by the committed character,
    // not ka.
    QTRY_COMPARE(f.reports, QStringList{QStringLiteral("x\u304B")});
  }

  void deliversAPendingReportOnRequest() {
    Fixture f;
    // 2,000 characters puts the key's report behind the 250 ms wait.
    f.editor.setInputText(QString(2000, QLatin1Char(' ')));
    f.caretToEnd();
    QTest::keyClick(&f.editor, Qt::Key_1);
    QVERIFY(f.reports.isEmpty());
    f.editor.deliverPendingReport();
    QCOMPARE(f.reports.size(), 1);
    QVERIFY(f.reports.first().endsWith('1'));
    QTest::qWait(300);
    QCOMPARE(f.reports.size(), 1);  // delivered once, not again when the pause ends
  }

  // Return copies the line's leading spaces, tabs and no-break spaces: four spaces before "a"
  // start the new line with four spaces, while { has none, so only a line feed follows.
  void aNewLineCarriesTheLinesLeadingWhitespaceAndIsReported() {
    struct Case {
      QString line;
      QString expected;
    };
    const QList<Case> cases{{"    \"a\": 1,", "    \"a\": 1,\n    "},
                            {"\t  x", "\t  x\n\t  "},
                            {"{", "{\n"},
                            {QStringLiteral("\u00A0 y"), QStringLiteral("\u00A0 y\n\u00A0 ")}};
    for (const Case& c : cases) {
      Fixture f;
      f.editor.setInputText(c.line);
      f.caretToEnd();
      QTest::keyClick(&f.editor, Qt::Key_Return);
      QCOMPARE(f.editor.inputText(), c.expected);
      // The caret ends after the inserted indent, at the end of the expected text.
      QCOMPARE(f.editor.textCursor().position(), c.expected.size());
      QTRY_COMPARE(f.reports, QStringList{c.expected});
    }
  }

  void aNewLineReplacesTheSelection() {
    Fixture f;
    f.editor.setInputText("  abcd");
    QTextCursor cursor = f.editor.textCursor();
    // Positions 3 to 5 select bc; keypad Enter replaces them with a line feed plus the line's
    // two-space indent, giving two spaces, a, line feed, two spaces, d.
    cursor.setPosition(3);
    cursor.setPosition(5, QTextCursor::KeepAnchor);
    f.editor.setTextCursor(cursor);
    QTest::keyClick(&f.editor, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.editor.inputText(), QStringLiteral("  a\n  d"));
  }

  void keepsNoBreakSpacesAndLineSeparators() {
    Fixture f;
    // A no-break space and a U+2028 line separator must come back from inputText and the report
    // exactly as set.
    const QString text = QStringLiteral("{\"a\u00A0b\": \"x\u2028y\"}");
    f.editor.setInputText(text);
    QCOMPARE(f.editor.inputText(), text);
    f.caretToEnd();
    QTest::keyClick(&f.editor, Qt::Key_Space);
    QTRY_COMPARE(f.reports, QStringList{text + ' '});
  }

  void undoKeysLeaveTheTextToTheDocument() {
    Fixture f;
    QTest::keyClicks(&f.editor, "ab");
    // Ctrl+Z inside the editor leaves ab in place, as its own undo is disabled.
    QTest::keyClick(&f.editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(f.editor.inputText(), QStringLiteral("ab"));
  }

  void showingTheSameTextAgainKeepsTheCaret() {
    Fixture f;
    f.editor.setInputText("[1, 2]");
    QTextCursor cursor = f.editor.textCursor();
    cursor.setPosition(3);
    f.editor.setTextCursor(cursor);
    // Setting the identical text keeps the caret at 3 and is not reported.
    f.editor.setInputText("[1, 2]");
    QCOMPARE(f.editor.textCursor().position(), 3);
    QTest::qWait(10);
    QVERIFY(f.reports.isEmpty());  // text set by the program is not an edit
  }

  void aNewTextReplacesOnlyTheRangeThatDiffers() {
    Fixture f;
    QStringList lines;
    // 3,000 lines; only the value of key1500 changes, 1500 to true, four characters each, so every
    // contentsChange must remove and add at most 4.
    for (int i = 0; i < 3000; ++i) lines.append(QStringLiteral("  \"key%1\": %1,").arg(i));
    const QString text = lines.join('\n');
    f.editor.setInputText(text);
    QTextCursor caret = f.editor.textCursor();
    caret.setPosition(10);
    f.editor.setTextCursor(caret);
    QString changed = text;
    changed.replace(QStringLiteral("\"key1500\": 1500"), QStringLiteral("\"key1500\": true"));
    QSignalSpy changes(f.editor.document(), &QTextDocument::contentsChange);
    f.editor.setInputText(changed);
    QCOMPARE(f.editor.inputText(), changed);
    QVERIFY(!changes.isEmpty());
    for (const QList<QVariant>& change : changes) {
      QVERIFY(change.at(1).toInt() <= 4);  // removed
      QVERIFY(change.at(2).toInt() <= 4);  // added
    }
    // The caret at 10 lies before the change and stays where it was.
    QCOMPARE(f.editor.textCursor().position(), 10);

    // A caret after the change moves with the text; one inside it goes to its start.
    f.caretToEnd();
    // Cutting the first 100 characters moves a caret at the end 100 to the left.
    f.editor.setInputText(changed.mid(100));
    QCOMPARE(f.editor.textCursor().position(), changed.size() - 100);
    f.editor.setInputText(changed);
    caret = f.editor.textCursor();
    caret.setPosition(100);
    f.editor.setTextCursor(caret);
    const QString cut = changed.left(20) + changed.mid(150);
    f.editor.setInputText(cut);
    QCOMPARE(f.editor.inputText(), cut);
    // The differing range starts at 20 or later, since the texts may still agree past 20; the
    // caret at 100, inside the removed range, goes to that start.
    const qsizetype start = mirel::textChange(changed, cut).start;
    QVERIFY(start >= 20 && start < 100);
    QCOMPARE(f.editor.textCursor().position(), start);
    QTest::qWait(10);
    QVERIFY(f.reports.isEmpty());
  }

  void longRunsWithoutABreakAreWrappedAnywhere() {
    Fixture f;
    const QString hex = QString(5000, QLatin1Char('f'));
    f.editor.setInputText(QStringLiteral("{\"hash\": \"") + hex + QStringLiteral("\"}"));
    // 5,000 f's without a break switch wrapping to anywhere; a short text switches back to word
    // boundaries.
    QCOMPARE(f.editor.wordWrapMode(), QTextOption::WrapAnywhere);
    f.editor.setInputText(QStringLiteral("{\"hash\": \"f\"}"));
    QCOMPARE(f.editor.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Pasted: the mode changes before the text is laid out.
    QApplication::clipboard()->setText(hex);
    f.editor.paste();
    QCOMPARE(f.editor.wordWrapMode(), QTextOption::WrapAnywhere);
    QVERIFY(f.editor.inputText().contains(hex));
  }

  // A line longer than longestInputLine is shown cut into display lines and read-only; keys change
  // nothing, yet inputText and copy give the text whole.
  void aLineTooLongToLayOutIsShownCutAndReadOnlyWithItsTextKept() {
    Fixture f;
    const QString text = QStringLiteral("{\"k\": \"") +
                         QString(mirel::DisplayText::longestInputLine + 5, QLatin1Char('x')) +
                         QStringLiteral("\u00A0\"}");
    f.editor.setInputText(text);
    QVERIFY(f.editor.isReadOnly());
    QTRY_VERIFY(!f.editor.isLoading());
    QVERIFY(f.editor.isReadOnly());
    // More blocks than longestInputLine divided by displayLineLength shows the line was cut into
    // display-length pieces.
    QVERIFY(f.editor.document()->blockCount() >
            mirel::DisplayText::longestInputLine / mirel::DisplayText::displayLineLength);
    QCOMPARE(f.editor.inputText(), text);
    f.caretToEnd();
    QTest::keyClick(&f.editor, Qt::Key_A);
    QTest::keyClick(&f.editor, Qt::Key_Return);
    // The a and Return were ignored while read-only.
    QCOMPARE(f.editor.inputText(), text);
    // Copying gives the text's own characters, without the cuts.
    f.editor.selectAll();
    f.editor.copy();
    QCOMPARE(QApplication::clipboard()->text(), text);
    QTest::qWait(10);
    QVERIFY(f.reports.isEmpty());

    // A drop from outside still replaces it.
    auto* dropped = new QMimeData;
    dropped->setText("[2]");
    f.drop(dropped);
    delete dropped;
    // The drop replaces the read-only text, makes the editor editable and is reported once.
    QVERIFY(!f.editor.isReadOnly());
    QCOMPARE(f.editor.inputText(), QStringLiteral("[2]"));
    QCOMPARE(f.reports, QStringList{"[2]"});
    f.reports.clear();

    // A paste that would make such a line is shown the same way and reported whole.
    f.editor.setInputText("[\"\"]");
    QVERIFY(!f.editor.isReadOnly());
    QTextCursor caret = f.editor.textCursor();
    caret.setPosition(2);
    f.editor.setTextCursor(caret);
    // Pasting longestInputLine y's between the quotes makes a line over the limit.
    const QString run(mirel::DisplayText::longestInputLine, QLatin1Char('y'));
    QApplication::clipboard()->setText(run);
    f.editor.paste();
    const QString pasted = QStringLiteral("[\"") + run + QStringLiteral("\"]");
    QVERIFY(f.editor.isReadOnly());
    QCOMPARE(f.editor.inputText(), pasted);
    // The paste is reported at once and whole, not after the pause.
    QCOMPARE(f.reports.size(), 1);
    QCOMPARE(f.reports.first(), pasted);
    f.reports.clear();

    // A text that fits is editable again.
    f.editor.setInputText("[1]");
    QVERIFY(!f.editor.isReadOnly());
    QCOMPARE(f.editor.inputText(), QStringLiteral("[1]"));
    f.caretToEnd();
    QTest::keyClick(&f.editor, Qt::Key_Space);
    QTRY_COMPARE(f.reports, QStringList{"[1] "});
  }

  // One line of 200,000 characters with spaces is shown cut into more than 10 display lines yet
  // stays editable.
  void aLongLineIsShownCutAndEditsReachTheTextWithoutTheCuts() {
    Fixture f;
    // One line of 200,000 characters, with a no-break space that must survive.
    QString line = QStringLiteral("{\"k\": \"");
    for (int i = 0; i < 20000; ++i) line += QStringLiteral("abcdefghi ");
    line += QStringLiteral("\u00A0\"}");
    f.editor.setInputText(line);
    QVERIFY(!f.editor.isReadOnly());
    QVERIFY(!f.editor.isLoading());
    QVERIFY(f.editor.document()->blockCount() > 10);
    QCOMPARE(f.editor.inputText(), line);
    const QTextBlock second = f.editor.document()->firstBlock().next();
    const int cutEnd = second.position();  // just after the first cut

    // Typing at the end is reported as the text plus the key.
    f.caretToEnd();
    QTest::keyClick(&f.editor, Qt::Key_Space);
    f.editor.deliverPendingReport();
    QCOMPARE(f.reports.takeLast(), line + QLatin1Char(' '));

    // Backspace at the start of a display line deletes the character before the cut; Delete at
    // the end of one deletes the character after it.
    QTextCursor caret = f.editor.textCursor();
    // The caret at the second block's start sits right after the first cut; Backspace removes the
    // text character before it, at cutEnd - 2 in the text, since the cut's separator takes one
    // shown position.
    caret.setPosition(cutEnd);
    f.editor.setTextCursor(caret);
    QTest::keyClick(&f.editor, Qt::Key_Backspace);
    QString expected = line + QLatin1Char(' ');
    expected.remove(cutEnd - 2, 1);
    QCOMPARE(f.editor.inputText(), expected);
    caret = f.editor.textCursor();
    QVERIFY(f.editor.document()->findBlock(caret.position()).next().isValid());
    // The end of the first display line; Delete removes the character after the cut, which has
    // that same index in the text.
    caret.setPosition(f.editor.document()->firstBlock().length() - 1);
    f.editor.setTextCursor(caret);
    QTest::keyClick(&f.editor, Qt::Key_Delete);
    expected.remove(caret.position(), 1);
    QCOMPARE(f.editor.inputText(), expected);

    // A real line break typed at a cut is the text's own; the cut stays invisible.
    caret.setPosition(f.editor.document()->firstBlock().next().position());
    f.editor.setTextCursor(caret);
    // The second block's start in text index: its shown position minus the one cut before it.
    const qsizetype breakAt = caret.position() - 1;
    QTest::keyClick(&f.editor, Qt::Key_Return);
    expected.insert(breakAt, QLatin1Char('\n'));
    QCOMPARE(f.editor.inputText(), expected);

    // Copying and pasting across cuts carries the text's characters only.
    caret.setPosition(10);
    caret.setPosition(20000, QTextCursor::KeepAnchor);
    f.editor.setTextCursor(caret);
    f.editor.copy();
    int cuts = -1;  // one of the line breaks in the range is the text's own
    // Each block starting in the shown range 10..20,000 stands for one separator there; one of
    // them is the real break typed above, hence counting from -1.
    for (QTextBlock block = f.editor.document()->findBlock(10).next();
         block.isValid() && block.position() <= 20000; block = block.next()) {
      ++cuts;
    }
    QVERIFY(cuts >= 3);
    // The copy holds 20,000 - 10 shown positions minus the cut separators.
    QCOMPARE(QApplication::clipboard()->text(), expected.mid(10, 20000 - 10 - cuts));
    // Pasting over the same selection puts back the same characters, so the text does not change.
    f.editor.paste();
    QCOMPARE(f.editor.inputText(), expected);
    f.caretToEnd();
    f.editor.paste();
    expected += QApplication::clipboard()->text();
    QCOMPARE(f.editor.inputText(), expected);
    f.editor.deliverPendingReport();
    QCOMPARE(f.reports.takeLast(), expected);

    // A change of the model, such as an undo, replaces only what differs and keeps the cuts.
    caret.setPosition(50000);
    f.editor.setTextCursor(caret);
    QString changed = expected;
    // 30 characters at 60,000 become xyz; a removal may include one cut separator, so up to 31.
    changed.replace(60000, 30, QStringLiteral("xyz"));
    QSignalSpy changes(f.editor.document(), &QTextDocument::contentsChange);
    f.editor.setInputText(changed);
    QCOMPARE(f.editor.inputText(), changed);
    QVERIFY(!changes.isEmpty());
    for (const QList<QVariant>& change : changes) {
      QVERIFY(change.at(1).toInt() <= 31);  // removed, a cut among them at most
      QVERIFY(change.at(2).toInt() <= 3);   // added
    }
    // The caret at 50,000 lies before the change and stays.
    QCOMPARE(f.editor.textCursor().position(), 50000);
    // Setting the original line back is not an edit, so no report follows.
    f.editor.setInputText(line);
    QCOMPARE(f.editor.inputText(), line);
    QTest::qWait(10);
    QVERIFY(f.reports.isEmpty());
  }

  void aLargeTextIsLaidOutAPartAtATimeWithTheWholeTextKept() {
    Fixture f;
    QStringList lines;
    // 40,000 lines exceed longestTextShownAtOnce, so the text is laid out in parts, read-only
    // while loading, with inputText and copy still giving the whole text.
    for (int i = 0; i < 40000; ++i) {
      lines.append(QStringLiteral("  \"key%1\": \"\u00A0%1\",").arg(i));
    }
    const QString text = QStringLiteral("{\n") + lines.join('\n') + QStringLiteral("\n}");
    QVERIFY(text.size() > InputEditor::longestTextShownAtOnce);
    f.editor.setInputText(text);
    QCOMPARE(f.editor.inputText(), text);
    QVERIFY(f.editor.isLoading());
    QVERIFY(f.editor.isReadOnly());
    // Copying all of it meanwhile gives all of it.
    f.editor.selectAll();
    f.editor.copy();
    QCOMPARE(QApplication::clipboard()->text(), text);
    // What is typed meanwhile is typed, in order, once the text is laid out.
    placeCaret(f.editor, 0);
    QTest::keyClick(&f.editor, Qt::Key_A);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("é"));
    QApplication::sendEvent(&f.editor, &commit);
    QTest::keyClick(&f.editor, Qt::Key_B);
    // Nothing typed has reached the text yet.
    QCOMPARE(f.editor.inputText(), text);
    QTRY_VERIFY_WITH_TIMEOUT(!f.editor.isLoading(), 60000);
    QVERIFY(!f.editor.isReadOnly());
    const QString typed = QStringLiteral("aéb") + text;
    QCOMPARE(f.editor.inputText(), typed);
    // One block per line plus the { and } lines.
    QCOMPARE(f.editor.document()->blockCount(), lines.size() + 2);
    f.editor.deliverPendingReport();
    QCOMPARE(f.reports, QStringList{typed});
    f.reports.clear();
    f.editor.setInputText(text);
    QCOMPARE(f.editor.inputText(), text);

    // A new text while one is still being laid out starts over with it.
    const QString other = text.left(text.size() - 2) + QStringLiteral(",\n  \"last\": 1\n}");
    // Texts set one after another restart the layout each time; only the last one, other, must end
    // up shown.
    f.editor.setInputText(text.left(40));
    f.editor.setInputText(other);
    QVERIFY(f.editor.isLoading());
    f.editor.setInputText(text);
    f.editor.setInputText(other);
    QTRY_VERIFY_WITH_TIMEOUT(!f.editor.isLoading(), 60000);
    QCOMPARE(shownText(f.editor), other);
    QCOMPARE(f.editor.inputText(), other);

    // A large paste is shown the same way, reported at once, and leaves the caret after it.
    f.editor.setInputText(QStringLiteral("[]"));
    QTextCursor caret = f.editor.textCursor();
    caret.setPosition(1);
    f.editor.setTextCursor(caret);
    QApplication::clipboard()->setText(text);
    f.editor.paste();
    const QString pasted = QLatin1Char('[') + text + QLatin1Char(']');
    // The large paste is reported at once, whole.
    QCOMPARE(f.reports, QStringList{pasted});
    QCOMPARE(f.editor.inputText(), pasted);
    QTRY_VERIFY_WITH_TIMEOUT(!f.editor.isLoading(), 60000);
    // The caret lands after the pasted text: position 1 plus its size.
    QCOMPARE(f.editor.textCursor().position(), text.size() + 1);
    QCOMPARE(f.editor.inputText(), pasted);
    QTest::keyClick(&f.editor, Qt::Key_Space);
    f.editor.deliverPendingReport();
    QCOMPARE(f.reports.last(), QLatin1Char('[') + text + QStringLiteral(" ]"));
  }

  void aDropFromOutsideReplacesATextStillBeingLaidOut() {
    Fixture f;
    // 4 times longestTextShownAtOnce line feeds are still being laid out when x is typed.
    const QString text = QString(InputEditor::longestTextShownAtOnce * 4, QLatin1Char('\n'));
    f.editor.setInputText(text);
    QVERIFY(f.editor.isLoading());
    QTest::keyClick(&f.editor, Qt::Key_X);  // typed into the text being replaced: gone with it
    auto* dropped = new QMimeData;
    dropped->setText("[3]");
    f.drop(dropped);
    delete dropped;
    // The drop ends the loading at once, and the x typed into the old text goes with it.
    QVERIFY(!f.editor.isLoading());
    QVERIFY(!f.editor.isReadOnly());
    QCOMPARE(f.editor.inputText(), QStringLiteral("[3]"));
    QCOMPARE(f.reports, QStringList{"[3]"});
    // After a short wait the view still shows [3], so no leftover part of the old layout was
    // written back.
    QTest::qWait(20);
    QCOMPARE(shownText(f.editor), QStringLiteral("[3]"));
  }

  void dropsFromOutsideReplaceTheWholeInput() {
    Fixture f;
    f.editor.setInputText("old text");
    auto* text = new QMimeData;
    text->setText("[true]");
    f.drop(text);
    QCOMPARE(f.editor.inputText(), QStringLiteral("[true]"));
    QCOMPARE(f.reports, QStringList{"[true]"});
    delete text;

    QTemporaryDir dir;
    const QString path = dir.filePath("sample.json");
    // A UTF-8 file dropped by URL is read and replaces the text, giving a second report.
    QVERIFY(mirel::testing::writeFile(path, "{\"caf\xC3\xA9\": 1}"));
    auto* fileDrop = new QMimeData;
    fileDrop->setUrls({QUrl::fromLocalFile(path)});
    f.drop(fileDrop);
    QCOMPARE(f.editor.inputText(), QStringLiteral("{\"caf\u00E9\": 1}"));
    QCOMPARE(f.reports.size(), 2);
    delete fileDrop;
  }

  // Each drop must leave kept untouched: empty text, non-UTF-8 data, a Latin-1 file, an empty
  // file, a folder, a FIFO, /dev/zero and a file one byte over kFileSizeLimit.
  void emptyNonUtf8EndlessOrHugeDropsChangeNothing() {
    Fixture f;
    f.editor.setInputText("kept");
    QTemporaryDir dir;
    const QString latin1 = dir.filePath("latin1.json");
    QVERIFY(mirel::testing::writeFile(latin1, "{\"caf\xE9\": 1}"));
    const QString empty = dir.filePath("empty.json");
    QVERIFY(mirel::testing::writeFile(empty, QByteArray()));

    QList<QMimeData*> drops;
    drops.append(new QMimeData);
    drops.last()->setText("");
    drops.append(new QMimeData);
    drops.last()->setData("text/plain", "\xFF\xFE[1]");
    drops.append(new QMimeData);
    drops.last()->setUrls({QUrl::fromLocalFile(latin1)});
    drops.append(new QMimeData);
    drops.last()->setUrls({QUrl::fromLocalFile(empty)});
    drops.append(new QMimeData);
    drops.last()->setUrls({QUrl::fromLocalFile(dir.path())});
    // Devices and pipes are not read: one would never end, the other never begin.
    const QString pipe = dir.filePath("pipe.json");
    // mkfifo returns 0 on success; 0600 gives the owner read and write.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    drops.append(new QMimeData);
    drops.last()->setUrls({QUrl::fromLocalFile(pipe)});
    drops.append(new QMimeData);
    drops.last()->setUrls({QUrl::fromLocalFile("/dev/zero")});
    const QString huge = dir.filePath("huge.json");  // sparse: no disk space taken
    QVERIFY(mirel::testing::writeFile(huge, QByteArray()));
    // Resizing an empty file makes it sparse, so the limit is tested without writing that much
    // data.
    QVERIFY(QFile::resize(huge, mirel::kFileSizeLimit + 1));
    drops.append(new QMimeData);
    drops.last()->setUrls({QUrl::fromLocalFile(huge)});
    for (QMimeData* data : drops) {
      f.drop(data);
      QCOMPARE(f.editor.inputText(), QStringLiteral("kept"));
      delete data;
    }
    // None of the rejected drops was reported.
    QVERIFY(f.reports.isEmpty());
  }

  void anInputMethodCommitInACutLineAddsOnlyItsText() {
    Fixture f;
    // 100,000 x's between the brackets are cut, so a shown position p after the first cut is text
    // index p - 1.
    const QString text =
        QStringLiteral("[\"") + QString(100000, QLatin1Char('x')) + QStringLiteral("\"]");
    f.editor.setInputText(text);
    QVERIFY(f.editor.document()->blockCount() > 2);
    const int second = f.editor.document()->firstBlock().next().position();
    QString expected = text;

    // A commit, with and without a preedit first, lands where the caret is and nothing else.
    placeCaret(f.editor, second + 10);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("é"));
    QApplication::sendEvent(&f.editor, &commit);
    // Shown second + 10 is text index second - 1 + 10.
    expected.insert(second - 1 + 10, QChar(0x00E9));
    QCOMPARE(f.editor.inputText(), expected);
    QInputMethodEvent composing(QStringLiteral("e"), {});
    QApplication::sendEvent(&f.editor, &composing);
    QApplication::sendEvent(&f.editor, &commit);
    // The preedit e does not stay; only the committed é lands, one index further.
    expected.insert(second - 1 + 11, QChar(0x00E9));
    QCOMPARE(f.editor.inputText(), expected);
    f.editor.deliverPendingReport();
    QCOMPARE(f.reports.takeLast(), expected);

    // A commit that replaces characters on both sides of a cut takes only those.
    placeCaret(f.editor, second + 5);
    QInputMethodEvent across;
    // Replacing 20 shown characters from 10 before the caret covers second - 5 to second + 14 with
    // the cut at second - 1 inside, so 19 text characters from second - 5 are replaced by Q.
    across.setCommitString(QStringLiteral("Q"), -10, 20);
    QApplication::sendEvent(&f.editor, &across);
    expected.replace(second - 5, 19, QStringLiteral("Q"));  // 20 shown, a cut among them
    QCOMPARE(f.editor.inputText(), expected);

    // So does typing over a selection across a cut.
    const int third = f.editor.document()->firstBlock().next().next().position();
    // Shown range third - 4 to third + 2 has the first cut before it and one at third - 1 inside,
    // so the text range starts at third - 5 and spans 6 characters.
    placeCaret(f.editor, third + 3, third - 4);
    QTest::keyClick(&f.editor, Qt::Key_Z);
    expected.replace(third - 5, 6, QStringLiteral("z"));  // one cut before, one inside
    QCOMPARE(f.editor.inputText(), expected);
    f.editor.deliverPendingReport();
    QCOMPARE(f.reports.takeLast(), expected);
  }

  void crLfTextsKeepTheirLineEndsUntilEditedAndTakeEditsWhereTyped() {
    Fixture f;
    // Uncut: the text edit keeps a CR LF as one line break, so an edit gives line feeds.
    const QString small = QStringLiteral("{\r\n\"a\": 1\r\n}");
    f.editor.setInputText(small);
    QCOMPARE(f.editor.inputText(), small);
    // Typing at the second line's start turns every CR LF into a line feed.
    placeCaret(f.editor, f.editor.document()->firstBlock().next().position());
    QTest::keyClick(&f.editor, Qt::Key_Z);
    QCOMPARE(f.editor.inputText(), QStringLiteral("{\nz\"a\": 1\n}"));

    // Cut: the same, with every edit where it was made.
    const QString run(100000, QLatin1Char('x'));
    // The trailing lone CR also becomes a line feed once an edit happens.
    const QString text = QStringLiteral("{\r\n\"a\": \"") + run + QStringLiteral("\"\r\n}\r");
    f.editor.setInputText(text);
    QVERIFY(f.editor.document()->blockCount() > 4);
    QCOMPARE(f.editor.inputText(), text);
    QString expected = QStringLiteral("{\n\"a\": \"") + run + QStringLiteral("\"\n}\n");
    const QTextBlock line2 = f.editor.document()->firstBlock().next();
    placeCaret(f.editor, line2.position());
    QTest::keyClick(&f.editor, Qt::Key_Z);
    // The second line starts at index 2 of the line-feed text, after { and its line feed.
    expected.insert(2, QLatin1Char('z'));
    QCOMPARE(f.editor.inputText(), expected);
    // Delete at the end of a display line takes the character after the cut.
    const QTextBlock display = f.editor.document()->firstBlock().next();
    // The end of the second block; with line feeds and no cut before it, this shown index is also
    // the text index of the character after the cut.
    placeCaret(f.editor, display.position() + display.length() - 1);
    QTest::keyClick(&f.editor, Qt::Key_Delete);
    expected.remove(display.position() + display.length() - 1, 1);
    QCOMPARE(f.editor.inputText(), expected);
    // A new line carries the indent of the line's own start, not of a display line.
    f.editor.setInputText(QStringLiteral("\r\n  \"") + run + QStringLiteral("\""));
    // Block 0 is empty, block 1 holds the two-space indent and the start of the run, block 2
    // continues it after a cut.
    const QTextBlock third = f.editor.document()->findBlockByNumber(2);
    placeCaret(f.editor, third.position() + 1);
    QTest::keyClick(&f.editor, Qt::Key_Return);
    expected = QStringLiteral("\n  \"") + run + QLatin1Char('"');
    // Minus the one cut before block 2, plus the one character after its start; the new line takes
    // the text line's two-space indent.
    expected.insert(third.position() - 1 + 1, QStringLiteral("\n  "));
    QCOMPARE(f.editor.inputText(), expected);
    // Copying gives the characters shown.
    placeCaret(f.editor, 30, 0);
    f.editor.copy();
    QCOMPARE(QApplication::clipboard()->text(), expected.left(30));
    f.editor.deliverPendingReport();
    QCOMPARE(f.reports.takeLast(), expected);
  }

  void anUndoOrAMoveThatMakesALongLineShowsItCut() {
    Fixture f;
    const QString text =
        QStringLiteral("[\"") + QString(200000, QLatin1Char('x')) + QStringLiteral("\"]");
    // Setting a shorter text and then the long one again, as an undo does, must cut the long line
    // again so no block exceeds displayLineLength.
    f.editor.setInputText(text);
    const int cutLength = static_cast<int>(mirel::DisplayText::displayLineLength);
    QVERIFY(longestBlock(f.editor) <= cutLength);
    QString shorter = text;
    shorter.remove(100, 150000);
    f.editor.setInputText(shorter);
    QCOMPARE(f.editor.inputText(), shorter);
    f.editor.setInputText(text);  // as an undo does
    QCOMPARE(f.editor.inputText(), text);
    QVERIFY(longestBlock(f.editor) <= cutLength);

    // Dragging a long stretch to the line's start.
    const QString moved = QStringLiteral("[\"") + QString(100000, QLatin1Char('x')) +
                          QString(100000, QLatin1Char('y')) + QStringLiteral("\"]");
    f.editor.setInputText(moved);
    // The last 100,010 shown positions include cuts, so fewer text characters are copied.
    const int last = f.editor.document()->characterCount() - 1;
    placeCaret(f.editor, last, last - 100010);
    f.editor.copy();
    const QString taken = QApplication::clipboard()->text();
    QVERIFY(taken.size() < 100010);
    struct Probe : InputEditor {
      using InputEditor::createMimeDataFromSelection;
    };
    // The protected createMimeDataFromSelection is reached through a subclass with a using
    // declaration, giving the data a drag of this selection would carry.
    QMimeData* data = static_cast<Probe&>(f.editor).createMimeDataFromSelection();
    QTextCursor start = f.editor.textCursor();
    start.setPosition(1);
    f.editor.ensureCursorVisible();
    // Scrolled to the top so position 1 is under a point inside the viewport.
    f.editor.verticalScrollBar()->setValue(0);
    const QPoint at = f.editor.cursorRect(start).center();
    QCOMPARE(f.editor.cursorForPosition(at).position(), 1);
    f.drop(data, at);
    delete data;
    // After the move: [, then the taken text, then the rest of the text without it.
    const QString expected =
        QLatin1Char('[') + taken + moved.mid(1, moved.size() - 1 - taken.size());
    QCOMPARE(f.editor.inputText(), expected);
    QVERIFY(longestBlock(f.editor) <= cutLength);
    QCOMPARE(f.reports.last(), expected);
  }

  void aDragInsideMovesTheSelectedText() {
    Fixture f;
    // Dropping the editor's own selection at the end moves abc there instead of copying it, and
    // leaves it selected.
    f.editor.setInputText("abc def");
    QTextCursor cursor = f.editor.textCursor();
    cursor.setPosition(0);
    cursor.setPosition(3, QTextCursor::KeepAnchor);  // "abc"
    f.editor.setTextCursor(cursor);
    // The drag's data is what the editor itself makes for its selection.
    struct Probe : InputEditor {
      using InputEditor::createMimeDataFromSelection;
    };
    QMimeData* data = static_cast<Probe&>(f.editor).createMimeDataFromSelection();
    QTextCursor end = f.editor.textCursor();
    end.movePosition(QTextCursor::End);
    // Two pixels right of the end caret so the point maps after the last character.
    const QPoint atEnd = f.editor.cursorRect(end).center() + QPoint(2, 0);
    f.drop(data, atEnd);
    QCOMPARE(f.editor.inputText(), QStringLiteral(" defabc"));
    QCOMPARE(f.editor.textCursor().selectedText(), QStringLiteral("abc"));
    QTRY_COMPARE(f.reports, QStringList{" defabc"});
    delete data;
  }

  // Tab is typed into the editor, while Ctrl+Tab moves focus forward and Ctrl+Shift with Backtab
  // or Tab moves it back, inserting nothing.
  void ctrlTabLeavesTheEditorWhileTabIsTyped() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    auto* editor = new InputEditor(&window);
    auto* after = new QLineEdit(&window);
    layout->addWidget(before);
    layout->addWidget(editor);
    layout->addWidget(after);
    window.show();
    window.activateWindow();
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Tab);
    QCOMPARE(editor->inputText(), QStringLiteral("\t"));
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    QTRY_VERIFY(after->hasFocus());
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(before->hasFocus());
    editor->setFocus();
    QTRY_VERIFY(editor->hasFocus());
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QTRY_VERIFY(before->hasFocus());
    QCOMPARE(editor->inputText(), QStringLiteral("\t"));
  }

  void theContextMenuOffersNoUndoOrRedo() {
    Fixture f;
    f.editor.setInputText("[1]");
    f.editor.selectAll();
    // The caller owns the returned menu, so it is held in a unique_ptr.
    std::unique_ptr<QMenu> menu(f.editor.createContextMenu({5, 5}));
    QStringList names;
    for (const QAction* action : menu->actions()) {
      // Actions are matched by object name; the menu must not start with a separator.
      if (!action->isSeparator()) names.append(action->objectName());
    }
    QVERIFY(!names.contains("edit-undo"));
    QVERIFY(!names.contains("edit-redo"));
    QVERIFY(names.contains("edit-copy"));
    QVERIFY(names.contains("edit-paste"));
    QVERIFY(names.contains("select-all"));
    QVERIFY(!menu->actions().first()->isSeparator());
  }

  void theFontIsFixedPitchAtTheChosenSize() {
    Fixture f;
    f.editor.setFontSize(19);
    QCOMPARE(f.editor.font().pointSizeF(), 19.0);
    // The font must have the chosen size and be fixed-pitch.
    QVERIFY(mirel::isFixedPitch(f.editor.font()));
  }

  void theKeyRowIsOfferedOnlyOnAPhone() {
    Fixture f;
    f.editor.setPhoneIdiom(false);
    QVERIFY(f.editor.keyRow() == nullptr);
    // The phone idiom adds a row of seven JSON keys; clicking { and " types both and yields one
    // report, and leaving the idiom removes the row.
    f.editor.setPhoneIdiom(true);
    QVERIFY(f.editor.keyRow() != nullptr);
    QStringList titles;
    for (const QPushButton* button : f.editor.keyRow()->buttons()) titles.append(button->text());
    QCOMPARE(titles, (QStringList{"{", "}", "[", "]", "\"", ":", ","}));
    QTRY_VERIFY(f.editor.hasFocus());
    QTRY_VERIFY(f.editor.keyRow()->isVisible());
    QTest::mouseClick(f.editor.keyRow()->buttons().at(0), Qt::LeftButton);
    QTest::mouseClick(f.editor.keyRow()->buttons().at(4), Qt::LeftButton);
    QCOMPARE(f.editor.inputText(), QStringLiteral("{\""));
    QTRY_COMPARE(f.reports.size(), 1);
    f.editor.setPhoneIdiom(false);
    QVERIFY(f.editor.keyRow() == nullptr);
  }
};

QTEST_MAIN(InputEditorTest)
#include "input_editor_test.moc"
