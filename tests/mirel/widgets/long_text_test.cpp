#include "mirel/widgets/long_text.h"

#include <random>

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using mirel::TextChange;

namespace {

QString applied(const QString& from, const TextChange& change) {
  QString result = from;
  result.replace(change.start, change.removed, change.inserted);
  return result;
}

// Short texts from a small alphabet, so that random pairs share prefixes and suffixes often;
// the emoji brings surrogate pairs that share their first half.
QString randomText(std::mt19937& rng) {
  static const QStringList pieces{"a",
                                  "b",
                                  " ",
                                  "\n",
                                  QStringLiteral("\U0001F600"),
                                  QStringLiteral("\U0001F601"),
                                  QStringLiteral("\u00e9")};
  QString text;
  const int length = static_cast<int>(rng() % 8);
  for (int i = 0; i < length; ++i) text += pieces.at(static_cast<qsizetype>(rng() % pieces.size()));
  return text;
}

}  // namespace

class LongTextTest : public QObject {
  Q_OBJECT

 private slots:
  void aChangeIsTheOneRangeThatDiffers() {
    const TextChange middle = mirel::textChange(u"abcXdef", u"abcYYdef");
    QCOMPARE(middle.start, 3);
    QCOMPARE(middle.removed, 1);
    QCOMPARE(middle.inserted, QStringLiteral("YY"));
    // A repeated character: the common ends must not overlap.
    const TextChange shorter = mirel::textChange(u"aaa", u"aa");
    QCOMPARE(shorter.removed, 1);
    QVERIFY(shorter.inserted.isEmpty());
    const TextChange same = mirel::textChange(u"[1]", u"[1]");
    QCOMPARE(same.removed, 0);
    QVERIFY(same.inserted.isEmpty());
    // Two emoji that share their first surrogate are replaced whole.
    const TextChange emoji =
        mirel::textChange(QStringLiteral("a\U0001F600b"), QStringLiteral("a\U0001F601b"));
    QCOMPARE(emoji.start, 1);
    QCOMPARE(emoji.removed, 2);
    QCOMPARE(emoji.inserted, QStringLiteral("\U0001F601"));
  }

  void anyChangeRebuildsItsTargetBetweenWholeCharacters() {
    std::mt19937 rng(5);
    for (int i = 0; i < 20000; ++i) {
      const QString from = randomText(rng);
      const QString to = randomText(rng);
      const TextChange change = mirel::textChange(from, to);
      QCOMPARE(applied(from, change), to);
      if (change.start > 0) QVERIFY(!from.at(change.start - 1).isHighSurrogate());
      const qsizetype end = change.start + change.removed;
      if (end < from.size()) QVERIFY(!from.at(end).isLowSurrogate());
    }
  }

  void onlyRunsLongerThanTheLimitCount() {
    const QString limit(mirel::longRunLength, QLatin1Char('x'));
    QVERIFY(!mirel::hasLongRun(limit));
    QVERIFY(mirel::hasLongRun(limit + QLatin1Char('x')));
    // Spaces, tabs and every kind of line break end a run.
    for (const QChar separator : {QChar(' '), QChar('\t'), QChar('\n'), QChar('\r'),
                                  QChar(QChar::LineSeparator), QChar(QChar::ParagraphSeparator)}) {
      QVERIFY(!mirel::hasLongRun(limit + separator + limit));
    }
    QCOMPARE(mirel::wrapModeFor(u"{\"a\": 1}"), QTextOption::WrapAtWordBoundaryOrAnywhere);
    QCOMPARE(
        mirel::wrapModeFor(QStringLiteral("{\"a\": \"") + limit + limit + QStringLiteral("\"}")),
        QTextOption::WrapAnywhere);
  }

  void overLongLinesAreCutIntoDisplayLinesThatMapBack() {
    const qsizetype length = mirel::DisplayText::longestInputLine + 10;
    QString text = QStringLiteral("[\n\"");
    text += QString(length, QLatin1Char('a'));
    text += QStringLiteral("\"]");
    // A line of emoji: every cut falls between two whole characters.
    text += QLatin1Char('\n');
    for (qsizetype i = 0; i < mirel::DisplayText::longestInputLine / 2 + 10; ++i) {
      text += QStringLiteral("\U0001F600");
    }
    QVERIFY(mirel::DisplayText::needsCuts(text, mirel::DisplayText::longestInputLine));
    QVERIFY(!mirel::DisplayText::needsCuts(QString(mirel::DisplayText::longestInputLine, 'b'),
                                           mirel::DisplayText::longestInputLine));

    mirel::DisplayText shown = mirel::DisplayText::of(text, mirel::DisplayText::longestInputLine);
    QVERIFY(shown.isCut());
    const QStringList lines = shown.text().split(QLatin1Char('\n'));
    for (const QString& line : lines) {
      QVERIFY(line.size() <= mirel::DisplayText::displayLineLength + 1);
      QVERIFY(line.isEmpty() || !line.front().isLowSurrogate());
    }
    QString joined = shown.text();
    joined.remove(QLatin1Char('\n'));
    QString expected = text;
    expected.remove(QLatin1Char('\n'));
    QCOMPARE(joined, expected);
    // Any shown range maps back to the same characters of the text.
    QCOMPARE(shown.sourceText(text, 0, shown.text().size()), text);
    const qsizetype cut = shown.text().indexOf(QLatin1Char('\n'), 10);
    QCOMPARE(shown.sourcePosition(cut), cut);
    QCOMPARE(shown.sourcePosition(cut + 1), cut);
    QCOMPARE(shown.sourceText(text, cut - 3, cut + 4), text.mid(cut - 3, 6));
  }

  void aTextsShapeIsItsLongestLineAndItsLongestRun() {
    QCOMPARE(mirel::shapeOf(u"").longestLine, 0);
    const mirel::TextShape shape = mirel::shapeOf(u"ab cd\tefg\r\nabcdef ghijklmn");
    QCOMPARE(shape.longestLine, 15);
    QCOMPARE(shape.longestRun, 8);
    // Every kind of line break ends a line and a run; spaces and tabs end only a run.
    for (const QChar separator : {QChar('\n'), QChar('\r'), QChar(QChar::LineSeparator),
                                  QChar(QChar::ParagraphSeparator)}) {
      const mirel::TextShape split = mirel::shapeOf(QStringLiteral("xxx") + separator + "yy");
      QCOMPARE(split.longestLine, 3);
      QCOMPARE(split.longestRun, 3);
    }
    const QString run(mirel::longRunLength + 1, QLatin1Char('z'));
    QCOMPARE(mirel::wrapModeFor(mirel::shapeOf(run)), QTextOption::WrapAnywhere);
    QCOMPARE(mirel::wrapModeFor(mirel::shapeOf(run.mid(1) + " " + run.mid(1))),
             QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  void editsOfACutTextKeepTheMappingToTheText() {
    const qsizetype length = mirel::DisplayText::displayLineLength;
    QString text;
    for (qsizetype i = 0; i < length * 3; ++i) text += QChar(static_cast<char16_t>(u'a' + i % 26));
    mirel::DisplayText shown = mirel::DisplayText::of(text, length);
    QVERIFY(shown.isCut());
    QCOMPARE(shown.sourceText(), text);
    const qsizetype cut = length;  // the first cut's shown position
    QVERIFY(shown.isCutAt(cut));
    QVERIFY(!shown.isCutAt(cut - 1) && !shown.isCutAt(cut + 1));
    // A text position where a cut stands maps before or after it, as asked.
    QCOMPARE(shown.shownPosition(length, false), cut);
    QCOMPARE(shown.shownPosition(length, true), cut + 1);
    QCOMPARE(shown.shownPosition(length - 1, true), length - 1);
    QCOMPARE(shown.shownPosition(text.size(), true), text.size() + 2);

    // Typing before a cut moves it; typing a line feed adds a character of the text.
    shown.edited(5, 0, u"\nxy");
    text.insert(5, QStringLiteral("\nxy"));
    QCOMPARE(shown.sourceText(), text);
    QVERIFY(shown.isCutAt(cut + 3));
    // Deleting a range across a cut deletes the cut with the characters.
    shown.edited(cut, 6, u"Q");
    text.replace(cut - 3 + 3, 5, QStringLiteral("Q"));
    QCOMPARE(shown.sourceText(), text);
    QVERIFY(!shown.isCutAt(cut + 3));
    // Copying a range drops the cuts inside it.
    const qsizetype second = shown.shownPosition(2 * length + 3 - 4, false);
    QVERIFY(shown.isCutAt(second));
    QCOMPARE(shown.withoutCuts(QStringView(shown.text()).mid(second - 2, 5), second - 2),
             QStringView(shown.text()).mid(second - 2, 2).toString() +
                 QStringView(shown.text()).mid(second + 1, 2).toString());
    // A report of unchanged characters (a change of formats) leaves the cuts alone.
    const QString all = shown.text();
    shown.edited(0, all.size(), all);
    QCOMPARE(shown.sourceText(), text);
    QVERIFY(shown.isCutAt(second));
  }

  void onlyTheLongBlockOfTheCaretKeepsItsGlyphs() {
    QPlainTextEdit pane;
    const QString longLine(mirel::CaretGlyphs::longBlockLength * 2, QLatin1Char('y'));
    pane.setPlainText(longLine + QStringLiteral("\nshort\n") + longLine);
    const QTextDocument* document = pane.document();
    const auto keeps = [document](int block) {
      return document->findBlockByNumber(block).layout()->cacheEnabled();
    };
    mirel::CaretGlyphs glyphs;
    QTextCursor caret = pane.textCursor();
    caret.setPosition(10);  // in the first long line
    pane.setTextCursor(caret);
    glyphs.update(&pane);
    QVERIFY(keeps(0));
    caret.movePosition(QTextCursor::End);  // in the other long line
    pane.setTextCursor(caret);
    glyphs.update(&pane);
    QVERIFY(!keeps(0));
    QVERIFY(keeps(2));
    caret.setPosition(longLine.size() + 2);  // in the short line
    pane.setTextCursor(caret);
    glyphs.update(&pane);
    QVERIFY(!keeps(1));
    QVERIFY(!keeps(2));
  }
};

QTEST_MAIN(LongTextTest)
#include "long_text_test.moc"
