/*
 * Checks MirelDocument: the model a new document starts from, a history of at most eleven models
 * with undo, input text shared between entries, storing the current output type's options in the
 * app settings, and opening and saving .mirel files. Each test starts from cleared settings, so a
 * new document sees a fresh installation. setModel is the single way in: it records history,
 * updates the modified flag, emits modelChanged and stores the options for the next new document.
 * saveTo and undo first call deliverPendingInput, so edits not yet reported are handled before the
 * file is written or the history steps back. fileChangedOnDisk compares the file's bytes with the
 * last bytes read or written.
 */
#include "mirel/app/mirel_document.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include "app/support/isolated_settings.h"
#include "app/support/test_files.h"
#include "mirel/app/app_settings.h"
#include "mirel/app/file_reading.h"

using mirel::AppSettings;
using mirel::MirelDocument;
using mirel::testing::readFile;
using mirel::testing::writeFile;
using telvar::Model;
using telvar::OutputType;

namespace {

// Returns a copy with only the name changed, so the document sees a distinct model.
Model withName(const Model& model, const std::string& name) {
  Model changed = model;
  changed.setModelName(name);
  return changed;
}

// Returns a copy with only the input text changed.
Model withInput(const Model& model, const std::string& input) {
  Model changed = model;
  changed.setInput(input);
  return changed;
}

// Reads the options the settings hold for one output type and parses them, so tests compare JSON
// values rather than key order and spacing.
nlohmann::json storedOptions(OutputType type) {
  return nlohmann::json::parse(AppSettings::shared().optionsData(type).toStdString());
}

// Written without "_outputType".
const QByteArray kDocument =
    "{\"id\":\"0F6A1E2C-3B8D-4E57-9A41-7C2D5B9E8F10\",\"input\":\"{\\\"a\\\": 1}\","
    "\"_modelName\":\"Shop\"}";

}  // namespace

class MirelDocumentTest : public QObject {
  Q_OBJECT

 private slots:
  // Settings are redirected once for the whole test case, so nothing reaches the user's real
  // settings.
  void initTestCase() { mirel::testing::isolateSettings(); }
  // Clearing before every test gives each test the defaults of a fresh installation.
  void init() { QSettings("Mirel", "Mirel").clear(); }

  // With nothing stored, a new document gets a two-space unit at level 0, Swift output, and
  // detecting schema and Swift options; the model name is unset and reads back as "Unknown".
  void aNewDocumentOnAFreshInstallation() {
    MirelDocument document;
    const Model& model = document.model();
    QCOMPARE(model.input(), std::string());
    QCOMPARE(model.indentation(), (telvar::Indentation{0, "  "}));
    QVERIFY(model._indentation.has_value());
    QVERIFY(!model._modelName.has_value());
    QCOMPARE(model.modelName(), std::string("Unknown"));
    QCOMPARE(model._outputType, std::optional(OutputType::swift));
    const telvar::ValueMeta detecting(true, true, true);
    QCOMPARE(model._schemaOptions, std::optional(telvar::SchemaOptions(detecting)));
    QCOMPARE(model._swiftOptions, std::optional(telvar::SwiftOptions(detecting)));
    QVERIFY(!model._kotlinOptions && !model._dartOptions && !model._goOptions &&
            !model._protoOptions);
    QCOMPARE(document.historySize(), 1);
    QVERIFY(!document.isModified());
    QVERIFY(document.filePath().isEmpty());
    // Two new documents are two documents.
    QVERIFY(!(MirelDocument().model().id() == model.id()));
  }

  void aNewDocumentTakesTheStoredUnitAndOutputType() {
    AppSettings::shared().setDefaultIndentationUnit("    ");
    AppSettings::shared().setDefaultOutputType(OutputType::go);
    MirelDocument document;
    QCOMPARE(document.model().indentation(), (telvar::Indentation{0, "    "}));
    QCOMPARE(document.model()._outputType, std::optional(OutputType::go));
  }

  // A truncated object, a Kotlin structure style given as 7 and an array each fail to decode, so
  // those records stay unset while schema options still get their defaults.
  void storedOptionsThatDoNotDecodeLeaveTheRecordUnset() {
    QSettings store("Mirel", "Mirel");
    store.setValue("previousSwiftOptionsData", QByteArray("{\"_valueMeta\":"));
    store.setValue("previousKotlinOptionsData",
                   QByteArray("{\"_kotlinMeta\":{\"_structureStyle\":7}}"));
    store.setValue("previousGoOptionsData", QByteArray("[]"));
    MirelDocument document;
    QVERIFY(!document.model()._swiftOptions);
    QVERIFY(!document.model()._kotlinOptions);
    QVERIFY(!document.model()._goOptions);
    QVERIFY(document.model()._schemaOptions);
    // Left for the next change to overwrite.
    QCOMPARE(store.value("previousGoOptionsData").toByteArray(), QByteArray("[]"));
  }

  // A model equal to the current one adds no history entry, but modelChanged still fires, so two
  // signals come for one new entry.
  void eachDistinctChangeAddsOneHistoryEntry() {
    MirelDocument document;
    QSignalSpy changed(&document, &MirelDocument::modelChanged);
    document.setModel(withInput(document.model(), "{}"));
    QCOMPARE(document.historySize(), 2);
    document.setModel(document.model());  // the same text written again
    QCOMPARE(document.historySize(), 2);
    QCOMPARE(changed.count(), 2);  // announced all the same
  }

  // The starting model and 15 renamed ones make 16 states; keeping the last 11 leaves names "5" to
  // "15", oldest first, and the newest is the current model.
  void fifteenChangesKeepTheLastElevenStatesOldestFirst() {
    MirelDocument document;
    for (int i = 1; i <= 15; ++i) document.setModel(withName(document.model(), std::to_string(i)));
    QCOMPARE(document.historySize(), 11);
    for (int i = 0; i < 11; ++i) {
      QCOMPARE(document.historyModels()[std::size_t(i)].modelName(), std::to_string(i + 5));
    }
    QVERIFY(document.historyModels().back() == document.model());
  }

  // Undo drops the newest entry and emits modelChanged; with one entry left it does nothing and
  // emits nothing. Going back to the first entry clears the modified flag.
  void undoStepsBackOneEntry() {
    MirelDocument document;
    const Model first = document.model();
    document.setModel(withName(first, "second"));
    const Model second = document.model();
    document.setModel(withName(second, "third"));
    QSignalSpy changed(&document, &MirelDocument::modelChanged);

    document.undo();  // 3 entries
    QCOMPARE(document.historySize(), 2);
    QVERIFY(document.model() == second);
    document.undo();  // 2 entries
    QCOMPARE(document.historySize(), 1);
    QVERIFY(document.model() == first);
    QVERIFY(!document.isModified());
    QCOMPARE(changed.count(), 2);
    document.undo();  // 1 entry: nothing happens
    QCOMPARE(document.historySize(), 1);
    QVERIFY(document.model() == first);
    QCOMPARE(changed.count(), 2);
  }

  // The 10 MiB input is set once and then 15 renames follow; every entry points at the same
  // string, so the text is shared rather than held once per entry.
  void theHistorySharesTheInputText() {
    MirelDocument document;
    document.setModel(withInput(document.model(), std::string(10 << 20, ' ') + "{}"));
    const std::string* text = &document.model().input();
    for (int i = 0; i < 15; ++i) document.setModel(withName(document.model(), std::to_string(i)));
    for (const Model& model : document.historyModels()) QCOMPARE(&model.input(), text);

    // A new text does not change what the older entries hold.
    document.setModel(withInput(document.model(), "[]"));
    // The oldest entry still holds the 10 MiB text plus "{}" after a new input is set.
    QCOMPARE(document.historyModels().front().input().size(), std::size_t((10 << 20) + 2));
    document.undo();
    QCOMPARE(&document.model().input(), text);
  }

  // setModel stores the options of the model's current output type, and a later new document
  // starts from them: unset Dart options are stored as "{}", and Kotlin stores only the package
  // name that was set.
  void optionsOfTheCurrentOutputTypeBecomeTheDefaults() {
    MirelDocument document;
    Model model = document.model();
    model.setOutputType(OutputType::dart);
    document.setModel(model);  // Dart options unset
    QCOMPARE(AppSettings::shared().optionsData(OutputType::dart), QByteArray("{}"));
    QVERIFY(MirelDocument().model()._dartOptions == std::optional(telvar::DartOptions()));

    model.setOutputType(OutputType::kotlin);
    model.editKotlinOptions([](telvar::KotlinOptions& options) {
      options.editKotlinMeta([](telvar::KotlinMeta& meta) { meta.setPackageName("shop"); });
    });
    document.setModel(model);
    QCOMPARE(storedOptions(OutputType::kotlin),
             nlohmann::json::parse(R"({"_kotlinMeta":{"_packageName":"shop"}})"));

    MirelDocument next;
    QCOMPARE(next.model().kotlinOptions().kotlinMeta().packageName(), std::string("shop"));
    // The other output types still start from their own keys.
    QCOMPARE(next.model()._swiftOptions,
             std::optional(telvar::SwiftOptions(telvar::ValueMeta(true, true, true))));
    QVERIFY(!QSettings("Mirel", "Mirel").contains("previousSwiftOptionsData"));
  }

  // A file with no "_outputType" opens with the field unset; outputType() reads it as Swift, and a
  // save writes back the same JSON without the key.
  void aFileWithoutOutputTypeIsSavedWithoutIt() {
    QTemporaryDir dir;
    const QString path = dir.filePath("plain.mirel");
    QVERIFY(writeFile(path, kDocument));
    auto opened = MirelDocument::open(path);
    QVERIFY2(opened.document, qPrintable(opened.error));
    MirelDocument& document = *opened.document;
    QVERIFY(!document.model()._outputType);
    QCOMPARE(document.model().outputType(), OutputType::swift);
    QCOMPARE(document.filePath(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(document.historySize(), 1);

    const QString copy = dir.filePath("copy.mirel");
    QCOMPARE(document.saveTo(copy), std::nullopt);
    const auto written = nlohmann::json::parse(readFile(copy).toStdString());
    QVERIFY(!written.contains("_outputType"));
    QCOMPARE(written, nlohmann::json::parse(kDocument.toStdString()));

    // A change stores its options as Swift's.
    document.setModel(withName(document.model(), "Other"));
    QCOMPARE(storedOptions(OutputType::swift), nlohmann::json::object());
  }

  // Saving writes JSON with no line breaks and clears the modified flag: modifiedChanged fires
  // once for the edit and once for the save, and filePathChanged once for the new path.
  void savingWritesCompactJsonAndClearsTheModifiedFlag() {
    QTemporaryDir dir;
    MirelDocument document;
    QSignalSpy modified(&document, &MirelDocument::modifiedChanged);
    QSignalSpy path(&document, &MirelDocument::filePathChanged);
    document.setModel(withInput(document.model(), "{\"a\": [1, 2]}"));
    QVERIFY(document.isModified());

    const QString file = dir.filePath("a.mirel");
    QCOMPARE(document.saveTo(file), std::nullopt);
    QVERIFY(!document.isModified());
    QCOMPARE(modified.count(), 2);
    QCOMPARE(path.count(), 1);
    const QByteArray text = readFile(file);
    QVERIFY(!text.contains('\n'));
    QVERIFY(text.startsWith("{\""));

    // Reopening the saved file gives an equal model, so nothing is lost on the round trip.
    auto reopened = MirelDocument::open(file);
    QVERIFY(reopened.document);
    QVERIFY(reopened.document->model() == document.model());
  }

  // A save into a missing folder returns an error and leaves the document modified and without a
  // path.
  void aFailedSaveLeavesTheDocumentAsItWas() {
    QTemporaryDir dir;
    MirelDocument document;
    document.setModel(withName(document.model(), "Kept"));
    const std::optional<QString> error = document.saveTo(dir.filePath("missing/folder/a.mirel"));
    QVERIFY(error && !error->isEmpty());
    QVERIFY(document.isModified());
    QVERIFY(document.filePath().isEmpty());

    // Text that JSON cannot hold is refused before the file is touched.
    const QString file = dir.filePath("kept.mirel");
    QCOMPARE(document.saveTo(file), std::nullopt);
    // "\xff\xfe" is not valid UTF-8, so the save returns an error and the file keeps the earlier
    // contents, an empty input and the name "Kept".
    document.setModel(withInput(document.model(), "\"\xff\xfe\""));
    QVERIFY(document.saveTo(file).has_value());
    QVERIFY(document.isModified());
    const auto kept = MirelDocument::open(file);
    QVERIFY(kept.document);
    QCOMPARE(kept.document->model().input(), std::string());
    QCOMPARE(kept.document->model().modelName(), std::string("Kept"));
  }

  // Only a byte-for-byte difference counts, so a same-size edit is caught and putting the old
  // bytes back clears it; an untitled document never reports a change.
  void aFileIsChangedOnDiskOnlyWhenItsBytesDifferFromTheLastReadOrWritten() {
    QTemporaryDir dir;
    MirelDocument untitled;
    QVERIFY(!untitled.fileChangedOnDisk());

    const QString path = dir.filePath("d.mirel");
    QVERIFY(writeFile(path, kDocument));
    auto opened = MirelDocument::open(path);
    QVERIFY(opened.document);
    MirelDocument& document = *opened.document;
    QVERIFY(!document.fileChangedOnDisk());
    QByteArray sameSize = kDocument;
    sameSize.replace("Shop", "Shoe");
    QVERIFY(writeFile(path, sameSize));
    QVERIFY(document.fileChangedOnDisk());
    QVERIFY(writeFile(path, kDocument));  // put back as it was read
    QVERIFY(!document.fileChangedOnDisk());

    // A missing file does not count as changed, but a folder at the same path does.
    QVERIFY(QFile::remove(path));
    QVERIFY(!document.fileChangedOnDisk());
    QVERIFY(QDir(dir.path()).mkdir("d.mirel"));
    QVERIFY(document.fileChangedOnDisk());
    QVERIFY(QDir(dir.path()).rmdir("d.mirel"));

    // Saving makes the written bytes the new reference, so only a later edit counts as a change.
    QCOMPARE(document.saveTo(path), std::nullopt);
    QVERIFY(!document.fileChangedOnDisk());
    QVERIFY(writeFile(path, readFile(path) + " "));
    QVERIFY(document.fileChangedOnDisk());
  }

  // "\xc3" alone is an unfinished UTF-8 sequence; the options cannot become JSON, so nothing is
  // stored, yet the change still enters the history.
  void textThatJsonCannotHoldStoresNoOptions() {
    MirelDocument document;
    Model model = document.model();
    model.editSwiftOptions([](telvar::SwiftOptions& options) {
      options.editSwiftMeta([](telvar::SwiftMeta& meta) { meta.setModelPrefix("\xc3"); });
    });
    document.setModel(model);
    QVERIFY(!QSettings("Mirel", "Mirel").contains("previousSwiftOptionsData"));
    QCOMPARE(document.historySize(), 2);
  }

  // Each row gives the file's bytes and a phrase the error must contain: a decoding failure, a
  // type mismatch, or the key that is missing, wrong or invalid.
  void badFilesOpenNoDocument_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("not JSON") << QByteArray("{\"id\": ") << "data corrupted";
    QTest::newRow("empty") << QByteArray() << "data corrupted";
    QTest::newRow("not an object") << QByteArray("[1, 2]") << "type mismatch";
    QTest::newRow("no id") << QByteArray(R"({"input": ""})") << "\"id\"";
    QTest::newRow("no input") << QByteArray(R"({"id": "0F6A1E2C-3B8D-4E57-9A41-7C2D5B9E8F10"})")
                              << "\"input\"";
    QTest::newRow("input of the wrong type")
        << QByteArray(R"({"id": "0F6A1E2C-3B8D-4E57-9A41-7C2D5B9E8F10", "input": 5})")
        << "\"input\"";
    QTest::newRow("an output type that names no case")
        << QByteArray(R"({"id": "0F6A1E2C-3B8D-4E57-9A41-7C2D5B9E8F10", "input": "",)"
                      R"( "_outputType": "cobol\nline two"})")
        << "\"_outputType\"";
    QTest::newRow("a malformed id") << QByteArray(R"({"id": "seven", "input": ""})") << "\"id\"";
    QTest::newRow("invalid UTF-8") << QByteArray("{\"id\": \"\xff\"}") << "data corrupted";
  }
  void badFilesOpenNoDocument() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, mentions);
    QTemporaryDir dir;
    const QString path = dir.filePath("bad.mirel");
    QVERIFY(writeFile(path, contents));
    const MirelDocument::OpenResult result = MirelDocument::open(path);
    QVERIFY(!result.document);
    QVERIFY2(result.error.contains(mentions), qPrintable(result.error));
    // Errors are a single line, even when the file's own text holds a line feed.
    QVERIFY(!result.error.contains('\n'));
  }

  // A folder, a device that never ends, a missing file and a file over the size limit all give a
  // non-empty error and no document.
  void aFolderADeviceAHugeOrAMissingFileOpensNoDocument() {
    QTemporaryDir dir;
    const auto folder = MirelDocument::open(dir.path());
    QVERIFY(!folder.document);
    QVERIFY(!folder.error.isEmpty());
    const auto device = MirelDocument::open("/dev/zero");  // would never end
    QVERIFY(!device.document);
    QVERIFY(!device.error.isEmpty());
    const auto missing = MirelDocument::open(dir.filePath("nothing.mirel"));
    QVERIFY(!missing.document);
    QVERIFY(!missing.error.isEmpty());
    // Refused by its size, before a byte is read (the file is sparse: it takes no disk space).
    const QString huge = dir.filePath("huge.mirel");
    QVERIFY(writeFile(huge, QByteArray()));
    // Resizing an empty file makes it one byte over kFileSizeLimit without writing data, so open
    // must refuse it by its size.
    QVERIFY(QFile::resize(huge, mirel::kFileSizeLimit + 1));
    const auto tooLarge = MirelDocument::open(huge);
    QVERIFY(!tooLarge.document);
    QVERIFY2(tooLarge.error.contains("too large"), qPrintable(tooLarge.error));
  }

  void pendingInputIsDeliveredBeforeSaveAndUndo() {
    QTemporaryDir dir;
    MirelDocument document;
    int deliveries = 0;
    // Each callback captures its text by value and the document and counter by reference, and
    // counts how often it runs.
    auto typed = [&](std::string text) {
      return [&document, &deliveries, text] {
        ++deliveries;
        document.setModel(withInput(document.model(), text));
      };
    };

    // saveTo runs the pending report first, so the saved file holds the typed text and the
    // document ends unmodified.
    document.setPendingInputReport(typed("{\"typed\": true}"));
    const QString file = dir.filePath("t.mirel");
    QCOMPARE(document.saveTo(file), std::nullopt);
    QCOMPARE(deliveries, 1);
    QVERIFY(readFile(file).contains("typed"));
    QVERIFY(!document.isModified());

    // Undo takes back the keystrokes that were still pending, not the step before them.
    document.setPendingInputReport(typed("{\"typed\": false}"));
    document.undo();
    QCOMPARE(deliveries, 2);
    QCOMPARE(document.model().input(), std::string("{\"typed\": true}"));

    // A delivered report is used up, so delivering again runs nothing.
    document.deliverPendingInput();  // nothing pending any more
    QCOMPARE(deliveries, 2);
  }
};

QTEST_MAIN(MirelDocumentTest)
#include "mirel_document_test.moc"
