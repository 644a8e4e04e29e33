/*
 * Checks the JSON validator that runs a linter script and turns its verdict into a four-line
 * message: a "Parse error on line L, column C:" header, an excerpt of the faulty line, a caret
 * line, and an "Expected …, found …" sentence. Most cases go through the shared validator; the
 * last two build their own validator from a script path to cover a missing script and one that
 * lacks the linter. Valid input must give std::nullopt. Columns count characters, not UTF-16
 * units, and the caret line repeats tabs so it lines up. The engine's parser and generator act as
 * the reference for which inputs must be rejected.
 */
#include "mirel/app/json_validator.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "../../telvar/support/json_cases.h"
#include "app/support/test_files.h"
#include "mirel/app/qt_text.h"
#include "telvar/generate/generate.h"
#include "telvar/parse/json_grammar.h"

using mirel::JSONValidator;

namespace {

// Wraps inner in levels copies of open and close, so nested(2, "[", "]", "1") gives "[[1]]"; the
// depth-limit cases use it to build exactly 512 or 513 levels.
QString nested(int levels, const QString& open, const QString& close, const QString& inner) {
  return open.repeated(levels) + inner + close.repeated(levels);
}

// The engine's verdict on a sample: does it generate anything?
bool generates(const QString& input) {
  // Every optional model field is left unset, so only the input text decides whether Swift output
  // comes back.
  const telvar::Model model(telvar::Uuid::random(), input.toStdString(), std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                            std::nullopt, std::nullopt);
  return telvar::swiftOutput(model).has_value();
}

}  // namespace

class JSONValidatorTest : public QObject {
  Q_OBJECT

 private slots:
  // Splitting on line feeds gives nine pieces, so the script holds eight line feeds; ending with
  // '}' shows nothing, not even a line feed, follows the last brace.
  void theWrapperIsNineLinesWithoutAFinalLineFeed() {
    const QString wrapper = QString::fromLatin1(JSONValidator::kWrapperScript);
    QCOMPARE(wrapper.size(), 155);
    QCOMPARE(wrapper.split('\n').size(), 9);
    QVERIFY(wrapper.endsWith('}'));
  }

  // Each row is valid JSON or a case the validator accepts on purpose, such as NUL between values,
  // an unpaired surrogate inside a string, and nesting at exactly the 512-level limit.
  void validJsonGivesNothing_data() {
    QTest::addColumn<QString>("json");
    QTest::newRow("object") << R"({"a": [1, -2.5e+3, true, false, null, "x\u00e9\n"], "b": {}})";
    QTest::newRow("scalar") << "  42 ";
    QTest::newRow("every escape") << "[\"\\\"\\\\\\/\\b\\f\\n\\r\\t\\u00e9\"]";
    QTest::newRow("a mark after a quotation mark") << QString("[\"\u0301\"]");
    QTest::newRow("NUL as whitespace") << QString("[1,") + QChar(0) + "2]";
    QTest::newRow("a lone surrogate in a string") << QString("\"") + QChar(0xD800) + "\"";
    QTest::newRow("escaped surrogates") << R"(["\uD83D\uDE00", "\udc00"])";
    QTest::newRow("512 levels") << nested(512, "[", "]", "1");
  }
  void validJsonGivesNothing() {
    QFETCH(QString, json);
    QCOMPARE(JSONValidator::shared().validate(json), std::nullopt);
  }

  void messagesPointAtTheFirstFault_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expectedAndFound");
    QTest::newRow("empty") << "" << 1 << 1
                           << "Expected a value (an object, array, string, number, true, false "
                              "or null), found the end of the input.";
    QTest::newRow("whitespace only") << "  \n   " << 2 << 4 << "found the end of the input.";
    QTest::newRow("misspelt word") << R"({"a": tru})" << 1 << 7 << "Expected 'true', found 'tru'.";
    QTest::newRow("missing colon")
        << "{\"a\" 1}" << 1 << 6 << "Expected ':' after the member name, found '1'.";
    QTest::newRow("comma ending an object")
        << "{\"a\": 1,\n}" << 2 << 1 << "Expected a string (a member name), found '}'.";
    QTest::newRow("missing comma") << "[1 2]" << 1 << 4 << "Expected ',' or ']', found '2'.";
    QTest::newRow("two commas") << "[1,,]" << 1 << 4 << "found ','.";
    QTest::newRow("unknown escape") << R"(["\a"])" << 1 << 3 << "found '\\a'.";
    QTest::newRow("comma ending an array") << "[1,\n]" << 2 << 1 << "found ']'.";
    QTest::newRow("raw tab in a string") << "[\"a\tb\"]" << 1 << 4 << "found a tab.";
    QTest::newRow("short unicode escape") << R"("\u12G4")" << 1 << 6 << "hexadecimal digit";
    QTest::newRow("unterminated string")
        << "{\"a\":\n\"abc" << 2 << 5 << "'\"' to end the string that starts on line 2";
    QTest::newRow("leading zero") << "01" << 1 << 2 << "Expected the end of the input, found '1'.";
    QTest::newRow("bare minus") << "[-]" << 1 << 3 << "a digit after '-', found ']'.";
    QTest::newRow("point without digits") << "[1.]" << 1 << 3 << "Expected ',' or ']', found '.'.";
    QTest::newRow("carriage return and line feed") << "[1,\r\n2\r\n}" << 3 << 1 << "found '}'.";
    QTest::newRow("single quotes") << "{'a': 1}" << 1 << 2 << "found \"'\".";
    QTest::newRow("a lone surrogate outside strings")
        << QString("[") + QChar(0xDC00) + "]" << 1 << 2 << "found the character U+DC00.";
    QTest::newRow("a control character") << QString("[\x01]") << 1 << 2 << "U+0001";
    // With 513 opening brackets and nothing inside, the fault is the 513th '[' itself, at column
    // 513.
    QTest::newRow("513 levels") << nested(513, "[", "]", "") << 1 << 513
                                << "Expected at most 512 nested arrays and objects, found '[' "
                                   "opening level 513.";
  }
  // Every error message has exactly four lines: header, excerpt, caret line and the
  // expected-and-found sentence.
  void messagesPointAtTheFirstFault() {
    QFETCH(QString, json);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QString, expectedAndFound);
    const std::optional<QString> message = JSONValidator::shared().validate(json);
    QVERIFY(message);
    const QStringList lines = message->split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QString("Parse error on line %1, column %2:").arg(line).arg(column));
    QVERIFY2(lines[3].contains(expectedAndFound), qPrintable(lines[3]));
    // The caret stands under the fault: for short lines, at its column.
    QVERIFY(lines[2].endsWith('^'));
    // When the excerpt is shortened it starts with "...", and the caret then no longer sits at the
    // raw column, so the length is only checked for whole lines.
    if (!lines[1].startsWith("...")) QCOMPARE(lines[2].size(), column);
  }

  // Characters that would be invisible in a quoted sample are named as U+XXXX followed by their
  // Unicode name; the column is the character's own.
  void invisibleCharactersAreNamedByTheirCodePoints_data() {
    QTest::addColumn<QString>("json");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("found");
    QTest::newRow("no-break space")
        << QString("[") + QChar(0x00A0) + "1]" << 2 << "found U+00A0 NO-BREAK SPACE.";
    QTest::newRow("zero-width space")
        << QString("{\"a\":") + QChar(0x200B) + "1}" << 6 << "found U+200B ZERO WIDTH SPACE.";
    QTest::newRow("byte order mark")
        << QString(QChar(0xFEFF)) + "{}" << 1 << "found U+FEFF BYTE ORDER MARK.";
    QTest::newRow("control character")
        << QString("[\x01]") << 2 << "found U+0001 START OF HEADING.";
    QTest::newRow("delete") << QString("[1\x7f]") << 3 << "found U+007F DELETE.";
  }
  void invisibleCharactersAreNamedByTheirCodePoints() {
    QFETCH(QString, json);
    QFETCH(int, column);
    QFETCH(QString, found);
    const std::optional<QString> message = JSONValidator::shared().validate(json);
    QVERIFY(message);
    const QStringList lines = message->split('\n');
    QCOMPARE(lines[0], QString("Parse error on line 1, column %1:").arg(column));
    QVERIFY2(lines[3].endsWith(found), qPrintable(lines[3]));
  }

  // Each emoji is one column but two UTF-16 units: in {"😀😀": x} the columns are '{' 1, '"' 2, the
  // emoji 3 and 4, '"' 5, ':' 6, space 7 and 'x' 8, giving a caret line of seven dashes and '^'.
  void columnsAndTheCaretCountCharactersNotCodeUnits() {
    // Two emoji (four UTF-16 units) before the fault.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    std::optional<QString> message =
        JSONValidator::shared().validate("{\"" + emoji + emoji + "\": x}");
    QVERIFY(message);
    QStringList lines = message->split('\n');
    QCOMPARE(lines[0], QString("Parse error on line 1, column 8:"));
    QCOMPARE(lines[2], QString("-------^"));
    QVERIFY(lines[3].endsWith("found 'x'."));

    // Tabs before the fault stand in the caret line too, so the caret stays under it.
    message = JSONValidator::shared().validate("[\t\tx]");
    QVERIFY(message);
    lines = message->split('\n');
    QCOMPARE(lines[1], QString("[\t\tx]"));
    // The caret line copies tabs from the excerpt and uses '-' for the other characters, so it
    // lines up under 'x' at any tab width.
    QCOMPARE(lines[2], QString("-\t\t^"));

    // Invisible and direction-changing characters show as one space each in the excerpt.
    message = JSONValidator::shared().validate(QString("[\"a") + QChar(0x202E) + QChar(0x200B) +
                                               "b\" x]");
    QVERIFY(message);
    lines = message->split('\n');
    // U+202E and U+200B each become a space, yet each still takes a column: the 'x' is at column
    // 9, so eight dashes come before the caret.
    QCOMPARE(lines[1], QString("[\"a  b\" x]"));
    QCOMPARE(lines[2], QString("--------^"));

    // An excerpt of a long line never starts or ends inside a character.
    const QString wide = "[\"" + emoji.repeated(100) + "\" " + emoji.repeated(100) + "]";
    message = JSONValidator::shared().validate(wide);
    QVERIFY(message);
    lines = message->split('\n');
    QCOMPARE(lines[0], QString("Parse error on line 1, column 105:"));
    // Checks both the excerpt and the found sentence for a surrogate cut in half at either end of
    // the excerpt.
    for (const QString& line : {lines[1], lines[3]}) {
      for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i).isHighSurrogate()) {
          QVERIFY(i + 1 < line.size() && line.at(i + 1).isLowSurrogate());
        } else {
          QVERIFY2(!line.at(i).isLowSurrogate() || (i > 0 && line.at(i - 1).isHighSurrogate()),
                   qPrintable(line));
        }
      }
    }
    QVERIFY(lines[3].endsWith("found '" + emoji + "'."));
    // The caret stands under the first character after "...".
    QCOMPARE(lines[1].toUcs4().at(lines[2].size() - 1), emoji.toUcs4().at(0));
  }

  void aLongLineIsShownAroundTheFault() {
    // One million "1, " items after '[' put 'x' at column 1 + 3,000,000 + 1 = 3000002.
    const QString json = "[" + QString("1, ").repeated(1'000'000) + "x]";
    const std::optional<QString> message = JSONValidator::shared().validate(json);
    QVERIFY(message);
    // However long the line, the excerpt is trimmed so the whole message stays short.
    QVERIFY(message->size() < 400);
    const QStringList lines = message->split('\n');
    QCOMPARE(lines[0], QString("Parse error on line 1, column 3000002:"));
    QVERIFY(lines[1].startsWith("...") && lines[1].endsWith("x]"));
    // In the shortened excerpt the caret line is one column longer than the offset of 'x', so it
    // still stands under 'x'.
    QCOMPARE(lines[1].at(lines[2].size() - 1), QChar('x'));
  }

  // Depth far past the limit, huge input and long runs of bad surrogates must each end in a
  // verdict, not a crash or a hang.
  void noInputCrashesOrHangsIt() {
    JSONValidator& validator = JSONValidator::shared();
    // Closed arrays, nested objects and unclosed arrays 100,000 deep all stop at the 512-level
    // limit.
    for (const QString& deep : {nested(100'000, "[", "]", ""), nested(100'000, "{\"a\":", "}", "1"),
                                QString("[").repeated(100'000)}) {
      const std::optional<QString> message = validator.validate(deep);
      QVERIFY(message && message->contains("at most 512"));
    }
    // 50 MB of records with the fault at the very end, over many lines.
    const QString big =
        "[" +
        QString("{\"name\": \"a\\\"b\", \"n\": [1.5e3, null]},\n").repeated(50 * 1024 * 1024 / 40) +
        "}";
    // The record repeats 50 × 1024 × 1024 / 40 = 1,310,720 times, and the closing '}' where ']'
    // belongs is only met at the very end.
    const std::optional<QString> message = validator.validate(big);
    QVERIFY(message);
    QVERIFY2(message->contains("Expected a value"), qPrintable(*message));
    // Runs of invalid surrogates, inside and outside strings.
    QString surrogates = "[\"";
    // The offsets stay below 1000, so every value lies from 0xD800 to 0xDBE7, all high surrogates
    // with no low partner.
    for (int i = 0; i < 1000; ++i) surrogates += QChar(0xD800 + i % 0x800);
    QCOMPARE(validator.validate(surrogates + "\"]"), std::nullopt);
    // Dropping the leading [" leaves the surrogates bare outside any string, which is an error.
    QVERIFY(validator.validate(surrogates.mid(2)));
  }

  // Each row is an input the engine refuses to generate from; the validator must also report it,
  // so no rejected input goes without a message.
  void everyInputTheEngineRejectsGetsAMessage_data() {
    QTest::addColumn<QString>("json");
    QTest::newRow("whitespace") << " \n\t";
    QTest::newRow("raw control character") << QString("{\"a\": \"\x01\"}");
    QTest::newRow("trailing comma in an array") << "[1, 2,]";
    QTest::newRow("trailing comma in an object") << R"({"a": 1,})";
    QTest::newRow("513 levels") << nested(513, "{\"k\":", "}", "0");
    QTest::newRow("plus sign") << "[+1]";
    QTest::newRow("unclosed") << "[{\"a\": 1}";
  }
  void everyInputTheEngineRejectsGetsAMessage() {
    QFETCH(QString, json);
    QVERIFY(!generates(json));
    QVERIFY(JSONValidator::shared().validate(json).has_value());
  }

  // The script gives the verdicts of the standard, as the engine does, on the same cases.
  void theStandardsCasesGetTheirVerdicts() {
    int checked = 0;
    // jsonCases pairs each sample's raw bytes with whether it should be accepted.
    for (const auto& [text, valid] : telvar::testing::jsonCases()) {
      const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
      const QString json = QString::fromUtf8(bytes);
      // The editor holds Unicode text: bytes that are not UTF-8 never reach the script.
      if (json.toUtf8() != bytes) continue;
      QVERIFY2(JSONValidator::shared().validate(json).has_value() == !valid, bytes.constData());
      // The engine reads the same text (after the editor's conversion) whole, or not.
      const std::string utf8 = json.toStdString();
      const auto read = telvar::jsonValueParser().parse(utf8);
      // The engine accepts only when its parser reads a value and leaves no unread text.
      QCOMPARE(read && read->rest.text.empty(), valid);
      ++checked;
    }
    // Guards against the UTF-8 filter skipping so many samples that the check proves little.
    QVERIFY(checked > 80);
  }

  // A validator whose script is absent on first use returns nothing; once it has failed it does
  // not load again, even after the script appears.
  void aMissingScriptGivesNothingAndIsNotTriedAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath("jsonlint.js");
    JSONValidator validator(path);
    QCOMPARE(validator.validate("{"), std::nullopt);
    // Copies the script from the Qt resource file to the path the validator already tried.
    QVERIFY(QFile::copy(":/jsonlint.js", path));
    QCOMPARE(validator.validate("{"), std::nullopt);
    // The same script found at its place on the first use works.
    QVERIFY(JSONValidator(path).validate("{").has_value());
  }

  // A script that loads but has no linter in it leads to an error message that names jsonlint,
  // instead of a silent pass.
  void aScriptWithoutTheLinterGivesTheEnginesMessage() {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.js");
    QVERIFY(mirel::testing::writeFile(path, "var unrelated = 1;"));
    const std::optional<QString> message = JSONValidator(path).validate("{}");
    QVERIFY(message);
    QVERIFY2(message->contains("jsonlint"), qPrintable(*message));
  }
};

QTEST_MAIN(JSONValidatorTest)
#include "json_validator_test.moc"
