/*
 * Checks how OutputView shows an AttributedText. It must be read-only but selectable, colour each
 * run through the widget's palette, take the run's font, and switch wrap mode for unbroken text.
 * It must also cut over-long lines for display while copying the full text, and keep the selection
 * when the same text comes again. Colours are read back from each block's layout format ranges, so
 * tests check what the view laid out rather than what it was given.
 */
#include "mirel/widgets/output_view.h"

#include <QApplication>
#include <QClipboard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include "app/support/dark_palette.h"
#include "app/support/isolated_settings.h"
#include "mirel/app/qt_text.h"

using mirel::AttributedText;
using mirel::OutputView;

namespace {

QPalette lightPalette() {
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(236, 236, 236));
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::Text, Qt::black);
  return palette;
}

// "let x" with "let" in the keyword colour and the rest in the base colour.
AttributedText code() {
  AttributedText text;
  // Nine characters, with runs given as (start, length): 0–2 "let", 3–5 " x" plus the newline, and
  // 6–8 "var" in the second block.
  text.text = u"let x\nvar";
  text.font = mirel::Font::monospacedSystem(20);
  text.runs = {{{0, 3}, mirel::palette::keyword},
               {{3, 3}, mirel::palette::base},
               {{6, 3}, mirel::palette::keyword}};
  return text;
}

// The position is counted from the block's start. The first layout format range covering that
// position gives the foreground colour. With no covering range, an invalid QColor is returned.
QColor colourAt(const OutputView& view, int blockNumber, int position) {
  const QTextBlock block = view.document()->findBlockByNumber(blockNumber);
  for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
    if (position >= range.start && position < range.start + range.length) {
      return range.format.foreground().color();
    }
  }
  return {};
}

}  // namespace

class OutputViewTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { mirel::testing::isolateSettings(); }

  void isReadOnlyButSelectable() {
    OutputView view;
    view.setOutput(code());
    view.show();
    QVERIFY(view.isReadOnly());
    QVERIFY(view.textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(view.textInteractionFlags() & Qt::TextSelectableByKeyboard);
    view.setFocus();
    // Typing into the view leaves its text unchanged, which is what read-only means here.
    QTest::keyClicks(&view, "zz");
    QCOMPARE(view.toPlainText(), QStringLiteral("let x\nvar"));
    view.selectAll();
    // QTextCursor::selectedText returns a line break as U+2029, the paragraph separator.
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("let x\u2029var"));
    QVERIFY(view.placeholderText().isEmpty());
  }

  void showsTheRunsColoursAndFont() {
    OutputView view;
    view.setPalette(lightPalette());
    view.setOutput(code());
    QCOMPARE(view.font().pointSizeF(), 20.0);
    // Position 1 of block 0 lies in "let", position 4 is "x" in the base run, and position 0 of
    // block 1 is the "v" of "var".
    QCOMPARE(colourAt(view, 0, 1), QColor(161, 68, 160));
    QCOMPARE(colourAt(view, 0, 4), QColor(39, 38, 39));
    QCOMPARE(colourAt(view, 1, 0), QColor(161, 68, 160));
  }

  void followsAChangeOfAppearanceWithoutANewOutput() {
    OutputView view;
    view.resize(300, 200);
    view.setPalette(lightPalette());
    view.setOutput(code());
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QCOMPARE(view.backgroundColour(), QColor(249, 249, 255));
    // Point (250, 150) lies in the 300×200 viewport past the short text, so it shows only the
    // background fill.
    QCOMPARE(view.viewport()->grab().toImage().pixelColor(250, 150), QColor(249, 249, 255));

    // Only the palette changes here. The background and the run colours must follow it without
    // another setOutput.
    view.setPalette(mirel::testing::darkPalette());
    QCOMPARE(view.backgroundColour(), QColor(42, 42, 48));
    QCOMPARE(colourAt(view, 0, 1), QColor(239, 129, 177));
    QCOMPARE(view.viewport()->grab().toImage().pixelColor(250, 150), QColor(42, 42, 48));
  }

  void aLongRunWithoutABreakIsWrappedAnywhere() {
    OutputView view;
    AttributedText text = code();
    // "let k = \"" plus 5000 k's plus a closing quote makes one 5010-character line with no break
    // point, under a single base run.
    text.text = u"let k = \"" + std::u16string(5000, u'k') + u"\"";
    text.runs = {{{0, static_cast<int>(text.text.size())}, mirel::palette::base}};
    view.setOutput(text);
    QCOMPARE(view.wordWrapMode(), QTextOption::WrapAnywhere);
    view.setOutput(code());
    QCOMPARE(view.wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  void aLineTooLongToLayOutIsCutKeepingItsColoursAndCopiedText() {
    OutputView view;
    view.setPalette(lightPalette());
    AttributedText text = code();
    const int length = static_cast<int>(mirel::DisplayText::longestOutputLine) + 100;
    text.text = u"let " + std::u16string(static_cast<std::size_t>(length), u'k') + u"\nvar";
    // "let " takes 4 characters and the k's take length, so "var" starts after the newline at 4 +
    // length + 1. The middle run of length + 2 covers the space, every k and the newline.
    const int second = 4 + length + 1;
    text.runs = {{{0, 3}, mirel::palette::keyword},
                 {{3, length + 2}, mirel::palette::base},
                 {{second, 3}, mirel::palette::keyword}};
    view.setOutput(text);
    // A block count above longestOutputLine / displayLineLength shows the long line was split into
    // several display blocks.
    QVERIFY(view.document()->blockCount() >
            mirel::DisplayText::longestOutputLine / mirel::DisplayText::displayLineLength);
    // The first cut line continues the key in the base colour; the last line is "var".
    QCOMPARE(colourAt(view, 1, 0), QColor(39, 38, 39));
    QCOMPARE(colourAt(view, view.document()->blockCount() - 1, 1), QColor(161, 68, 160));
    view.selectAll();
    view.copy();
    // The clipboard must hold the original text, not the cut display lines.
    QCOMPARE(QApplication::clipboard()->text(), mirel::toQString(text.text));
  }

  void theSameTextAgainKeepsTheSelection() {
    OutputView view;
    view.setOutput(code());
    QTextCursor cursor = view.textCursor();
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    view.setTextCursor(cursor);
    AttributedText larger = code();
    larger.font = mirel::Font::monospacedSystem(24);
    // Only the font differs, so the selection at positions 1–3 ("et") survives the new output.
    view.setOutput(larger);
    QCOMPARE(view.textCursor().selectedText(), QStringLiteral("et"));
    QCOMPARE(view.font().pointSizeF(), 24.0);
  }
};

QTEST_MAIN(OutputViewTest)
#include "output_view_test.moc"
