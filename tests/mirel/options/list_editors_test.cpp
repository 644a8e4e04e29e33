/*
 * Drives the options form's list editors with real clicks and keystrokes, then checks both the row
 * widgets and the document JSON the held model serializes to. Each test builds its own
 * FormUnderTest over an empty or parsed model. It finds an editor by its title among the shown
 * widgets, acts on it, and reads ui.json() under the output type's options record. The cases cover
 * writes to unset lists that start from shown defaults, row identity after removes and duplicate
 * ids, where focus lands after add and remove, the caret in long paths, nested enum-map cases, and
 * the contrast of the add and remove buttons under a dark palette.
 */
#include "mirel/options/list_editors.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include "app/support/dark_palette.h"
#include "support/model_holder.h"

using mirel::EnumMapRow;
using mirel::ListEditor;
using mirel::ListEditorFrame;
using nlohmann::json;
using telvar::OutputType;
namespace t = mirel::testing;

namespace {

// Collects the "name" of each element in order, so a stored list compares as plain strings, e.g.
// [{"id":…,"name":"ID"},{"id":…,"name":"URL"}] gives ["ID","URL"].
json names(const json& acronyms) {
  json out = json::array();
  for (const auto& acronym : acronyms) out.push_back(acronym["name"]);
  return out;
}

// The greatest contrast any pixel of `widget` has with `background`: that of its symbol or text.
double strongestContrast(QWidget* widget, const QColor& background) {
  // grab() renders the widget as it is drawn now, and every pixel is compared, so the result is
  // the maximum over fill, border and glyph pixels alike.
  const QImage shot = widget->grab().toImage();
  // Starts at 1, so a grab with no pixels yields 1, which is below the threshold of 3 the
  // dark-palette test asserts.
  double best = 1;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      best = std::max(best, mirel::contrastRatio(shot.pixelColor(x, y), background));
    }
  }
  return best;
}

// nlohmann::json's default object type is a std::map, so keys come out sorted; this is why the
// expected key lists below are written in sorted order.
json keysOf(const json& object) {
  json out = json::array();
  for (auto it = object.begin(); it != object.end(); ++it) out.push_back(it.key());
  return out;
}

}  // namespace

// Each private slot is one Qt Test case, and each builds its own form, so only the application
// palette could carry over between cases; the dark-palette case restores it itself.
class ListEditorsTest : public QObject {
  Q_OBJECT

 private slots:
  // An unset Swift acronym list shows the default rows "ID" and "URL"; the first add must store
  // those defaults plus the new empty row, so the stored list matches what was on screen.
  void addOnAnUnsetAcronymListStoresTheDefaultsAndTheNewOne() {
    t::FormUnderTest ui(t::emptyModel());
    ListEditorFrame* acronyms = t::listEditor(&ui.form, "Acronyms");
    QVERIFY(acronyms);
    QCOMPARE(t::rowTexts(acronyms, "Name"), QStringList({"ID", "URL"}));

    t::clickAdd(acronyms);
    const json meta = ui.json()["_swiftOptions"]["_swiftMeta"];
    JSON_COMPARE(names(meta["_acronyms"]), json({"ID", "URL", ""}));
    // Only the list and the flag an unset Swift meta reads with; the value options untouched.
    JSON_COMPARE(keysOf(meta), json({"_acronyms", "_needsInitializer"}));
    JSON_COMPARE(meta["_needsInitializer"], json(false));
    // Writing one list must not create the sibling value-options record.
    QVERIFY(!ui.json()["_swiftOptions"].contains("_valueMeta"));
    QCOMPARE(t::rowTexts(acronyms, "Name"), QStringList({"ID", "URL", ""}));
  }

  // Removing from unset defaults first takes the shown defaults as the list, then drops row 0,
  // leaving only "URL".
  void removeOnTheFirstRowOfAnUnsetAcronymListKeepsOnlyURL() {
    t::FormUnderTest ui(t::emptyModel(OutputType::kotlin));
    ListEditorFrame* acronyms = t::listEditor(&ui.form, "Acronyms");
    t::clickRemove(acronyms, 0);
    const json meta = ui.json()["_kotlinOptions"]["_kotlinMeta"];
    JSON_COMPARE(keysOf(meta), json({"_acronyms"}));
    JSON_COMPARE(names(meta["_acronyms"]), json({"URL"}));
    // QTRY_COMPARE runs the event loop until the rows match or it times out, so the widget list
    // need not change within the click itself; the stored JSON above is checked at once.
    QTRY_COMPARE(t::rowTexts(acronyms, "Name"), QStringList({"URL"}));
  }

  // The first keystroke on an unset list writes the defaults into the model and the form reloads.
  // Each pass checks that the same QLineEdit survives with focus, and that the caret stays at the
  // end after all five characters.
  void typingIntoARowOfAnUnsetAcronymListKeepsFocusAndCaret() {
    for (int row : {0, 1}) {
      t::FormUnderTest ui(t::emptyModel(OutputType::go));
      ListEditorFrame* acronyms = t::listEditor(&ui.form, "Acronyms");
      QLineEdit* field = t::rowFields(acronyms, "Name").at(row);
      QTest::mouseClick(field, Qt::LeftButton);
      field->setFocus();
      // Moves the caret to the end without selecting, so typing appends: "ID" becomes "IDabcde"
      // with the caret at 7, and "URL" becomes "URLabcde" at 8.
      field->end(false);
      QTest::keyClicks(field, "abcde");
      QCOMPARE(QApplication::focusWidget(), field);
      QCOMPARE(t::rowFields(acronyms, "Name").at(row), field);
      const QString typed = (row == 0 ? QStringLiteral("ID") : QStringLiteral("URL")) + "abcde";
      QCOMPARE(field->text(), typed);
      QCOMPARE(field->cursorPosition(), typed.size());
      const json stored = ui.json()["_goOptions"]["_goMeta"]["_acronyms"];
      // Two elements show that typing into one default row stored both defaults, not only the
      // edited one.
      QCOMPARE(stored.size(), std::size_t(2));
      JSON_COMPARE(stored[row]["name"], json(typed.toStdString()));
    }
  }

  // Unlike acronyms, this list has no shown defaults, and the options record gains only
  // _valueMeta, with no _swiftMeta beside it.
  void theFirstAddOfAValueListStoresOnlyThatList() {
    t::FormUnderTest ui(t::emptyModel());
    t::clickAdd(t::listEditor(&ui.form, "Ignored Properties"));
    const json options = ui.json()["_swiftOptions"];
    JSON_COMPARE(keysOf(options), json({"_valueMeta"}));
    JSON_COMPARE(keysOf(options["_valueMeta"]), json({"_ignoredProperties"}));
    JSON_COMPARE(options["_valueMeta"]["_ignoredProperties"][0]["path"], json(""));
  }

  void removingTheFirstOfThreeRowsKeepsTheOtherRows() {
    t::FormUnderTest ui(t::emptyModel(OutputType::dart));
    ListEditorFrame* maps = t::listEditor(&ui.form, "Type Name Maps");
    for (int i = 0; i < 3; ++i) t::clickAdd(maps);
    QList<QLineEdit*> paths = t::rowFields(maps, "Path");
    QCOMPARE(paths.size(), 3);
    // Equal texts are still separate rows: each edit lands in its own element.
    QTest::keyClicks(paths[0], "a");
    QTest::keyClicks(paths[1], "b");
    QTest::keyClicks(paths[2], "c");
    // A name in the middle row shows that a row's two columns move together when an earlier row
    // goes.
    QTest::keyClicks(t::rowFields(maps, "Name")[1], "Beta");

    t::clickRemove(maps, 0);
    // Compares pointers: the surviving fields are the same QLineEdit objects as before, moved up,
    // not rebuilt ones.
    QTRY_COMPARE(t::rowFields(maps, "Path"), QList<QLineEdit*>({paths[1], paths[2]}));
    QCOMPARE(t::rowTexts(maps, "Path"), QStringList({"b", "c"}));
    QCOMPARE(t::rowTexts(maps, "Name"), QStringList({"Beta", ""}));
    const json stored = ui.json()["_dartOptions"]["_dartMeta"]["_typeNameMaps"];
    QCOMPARE(stored.size(), std::size_t(2));
    JSON_COMPARE(stored[0]["path"], json("b"));
    JSON_COMPARE(stored[0]["name"], json("Beta"));

    // The surviving rows now write at their new positions.
    t::typeAtEnd(paths[2], "2");
    // Index 1 is where the old third row now lives; its edit lands there as "c2".
    JSON_COMPARE(ui.json()["_dartOptions"]["_dartMeta"]["_typeNameMaps"][1]["path"], json("c2"));
  }

  // Both elements carry the same id, so rows must be told apart by position: an edit to the second
  // changes only "B".
  void elementsSharingAnIdFromAFileAreStillSeparateRows() {
    t::FormUnderTest ui(t::modelFrom(json::parse(R"({"_swiftOptions":{"_swiftMeta":{"_acronyms":[
        {"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"A"},
        {"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","name":"B"}]}}})")));
    ListEditorFrame* acronyms = t::listEditor(&ui.form, "Acronyms");
    QCOMPARE(t::rowTexts(acronyms, "Name"), QStringList({"A", "B"}));
    t::typeAtEnd(t::rowFields(acronyms, "Name")[1], "z");
    const json stored = ui.json()["_swiftOptions"]["_swiftMeta"]["_acronyms"];
    JSON_COMPARE(names(stored), json({"A", "Bz"}));
    QCOMPARE(t::rowTexts(acronyms, "Name"), QStringList({"A", "Bz"}));
  }

  // Identifiable Types starts with no rows; an added row has an empty Path and its Key prefilled
  // with "id".
  void addOnIdentifiableTypesShowsAnEmptyPathAndTheKeyId() {
    t::FormUnderTest ui(t::emptyModel());
    ListEditorFrame* types = t::listEditor(&ui.form, "Identifiable Types");
    QCOMPARE(t::rowTexts(types, "Path"), QStringList());
    t::clickAdd(types);
    QCOMPARE(t::rowTexts(types, "Path"), QStringList({""}));
    QCOMPARE(t::rowTexts(types, "Key"), QStringList({"id"}));
  }

  void addFocusesTheNewRowAndRemoveKeepsTheFocusInTheList() {
    t::FormUnderTest ui(t::emptyModel(OutputType::go));
    // QApplication::focusWidget() reports focus only for the active window, so the focus checks
    // need the form active first.
    QVERIFY(QTest::qWaitForWindowActive(&ui.form));
    ListEditorFrame* maps = t::listEditor(&ui.form, "Type Name Maps");
    for (int i = 0; i < 3; ++i) {
      t::clickAdd(maps);
      QCOMPARE(QApplication::focusWidget(), t::rowFields(maps, "Path").last());
      // Typing the loop index into whatever has focus yields "0", "1", "2" only if each add moved
      // focus to the new last row.
      QTest::keyClicks(QApplication::focusWidget(), QString::number(i));
    }
    QCOMPARE(t::rowTexts(maps, "Path"), QStringList({"0", "1", "2"}));

    // The row that takes the removed one's place, the one before when the last goes, and the
    // "Add" button once the list is empty.
    t::clickRemove(maps, 1);
    // Removing "1" from [0,1,2] moves "2" into row 1, and focus follows that row.
    QCOMPARE(QApplication::focusWidget(), t::rowFields(maps, "Path").at(1));
    QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), QStringLiteral("2"));
    // Removing row 1 of [0,2] removes the last row, so focus goes to the row before it.
    t::clickRemove(maps, 1);
    QCOMPARE(QApplication::focusWidget(), t::rowFields(maps, "Path").at(0));
    t::clickRemove(maps, 0);
    QCOMPARE(QApplication::focusWidget(), maps->addButton());
  }

  void addCaseFocusesTheNewCaseAndRemovingTheLastCaseFocusesAddCase() {
    t::FormUnderTest ui(t::emptyModel());
    QVERIFY(QTest::qWaitForWindowActive(&ui.form));
    auto* editor =
        dynamic_cast<ListEditor<EnumMapRow::Map>*>(t::listEditor(&ui.form, "Property Enum Maps"));
    t::clickAdd(editor);
    // A new map starts with two cases, as the count of 3 after one "Add Case" shows.
    auto* map = dynamic_cast<EnumMapRow*>(editor->rows()->rows().at(0));
    QCOMPARE(QApplication::focusWidget(), map->pathField());
    QTest::mouseClick(map->addCaseButton(), Qt::LeftButton);
    auto* added = dynamic_cast<mirel::TextRow<EnumMapRow::Case>*>(map->cases()->rows().back());
    QCOMPARE(map->cases()->rows().size(), std::size_t(3));
    QCOMPARE(QApplication::focusWidget(), added->edits()[0]);
    // rows() is read again on each pass because every click changes the list; the loop ends when
    // no cases remain.
    while (!map->cases()->rows().empty()) {
      QTest::mouseClick(map->cases()->rows().front()->removeButton(), Qt::LeftButton);
    }
    QCOMPARE(QApplication::focusWidget(), map->addCaseButton());
  }

  void aLongPathShowsItsStartWhenNotBeingEdited() {
    const std::string path = "payload.items.attributes.a_rather_long_nested_member.and_a_leaf";
    // The id is generated per run and the path holds no quotes, so splicing both into the raw
    // string keeps the JSON valid.
    t::FormUnderTest ui(t::modelFrom(
        json::parse(R"({"_swiftOptions":{"_valueMeta":{"_ignoredProperties":[{"id":")" +
                    telvar::Uuid::random().text() + R"(","path":")" + path + R"("}]}}})")));
    QVERIFY(QTest::qWaitForWindowActive(&ui.form));
    QLineEdit* field = t::rowFields(t::listEditor(&ui.form, "Ignored Properties"), "Path").at(0);
    // A precondition: the text must be wider than the field, or the caret-at-start check below
    // would prove nothing.
    QVERIFY(field->fontMetrics().horizontalAdvance(field->text()) > field->width());
    QCOMPARE(field->cursorPosition(), 0);

    field->setFocus();
    field->end(false);
    QTest::keyClicks(field, "X");
    QCOMPARE(field->cursorPosition(), static_cast<int>(path.size()) + 1);
    // Moving focus to another field is the focus-out after which the start of the path shows
    // again.
    t::textField(&ui.form, "Model Prefix")->setFocus();
    QCOMPARE(field->cursorPosition(), 0);
    QCOMPARE(field->text(), QString::fromStdString(path + "X"));
  }

  void addAndAddCaseStandOutFromTheirBoxInDark() {
    // A common dark palette whose accent is too dark to read on the box as it is.
    QPalette dark = mirel::testing::darkPalette();
    // With Window 53,53,53 and Highlight 42,130,218, the check below confirms the accent alone
    // fails 3:1 on the box fill, so the buttons must be drawn with something stronger.
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    QApplication::setPalette(dark);
    t::FormUnderTest ui(t::emptyModel());
    auto* editor =
        dynamic_cast<ListEditor<EnumMapRow::Map>*>(t::listEditor(&ui.form, "Property Enum Maps"));
    t::clickAdd(editor);
    auto* map = dynamic_cast<EnumMapRow*>(editor->rows()->rows().at(0));
    const QColor box = mirel::boxFill(ui.form.palette());
    QVERIFY(mirel::contrastRatio(dark.color(QPalette::Highlight), box) < 3);
    const double add = strongestContrast(editor->addButton(), box);
    const double addCase = strongestContrast(map->addCaseButton(), box);
    const double remove = strongestContrast(map->removeButton(), box);
    // The palette is restored before asserting, because a failing QVERIFY2 returns at once and
    // would otherwise leave the dark palette for later cases.
    QApplication::setPalette(QApplication::style()->standardPalette());
    QVERIFY2(add >= 3, qPrintable(QString::number(add)));
    QVERIFY2(addCase >= 3, qPrintable(QString::number(addCase)));
    QVERIFY2(remove >= 3, qPrintable(QString::number(remove)));
  }

  void propertyEnumMapsKeepTheirCasesApart() {
    t::FormUnderTest ui(t::emptyModel());
    auto* editor =
        dynamic_cast<ListEditor<EnumMapRow::Map>*>(t::listEditor(&ui.form, "Property Enum Maps"));
    QVERIFY(editor);
    t::clickAdd(editor);
    t::clickAdd(editor);
    auto mapRow = [&](std::size_t i) {
      return dynamic_cast<EnumMapRow*>(editor->rows()->rows().at(i));
    };
    QCOMPARE(editor->rows()->rows().size(), std::size_t(2));
    QCOMPARE(mapRow(0)->cases()->rows().size(), std::size_t(2));
    // rowFields searches every descendant, so the nested case fields of both maps are found
    // together: 2 maps × 2 cases gives 4.
    QCOMPARE(t::rowTexts(editor, "Case"), QStringList({"", "", "", ""}));
    QCOMPARE(t::rowTexts(editor, "Value"), QStringList({"", "", "", ""}));

    QTest::mouseClick(mapRow(0)->addCaseButton(), Qt::LeftButton);
    // ui.json() returns a fresh parse each time, so maps is read again after each action.
    json maps = ui.json()["_swiftOptions"]["_swiftMeta"]["_propertyEnumMaps"];
    QCOMPARE(maps[0]["cases"].size(), std::size_t(3));
    QCOMPARE(maps[1]["cases"].size(), std::size_t(2));

    QTest::keyClicks(mapRow(1)->pathField(), "status");
    auto* firstCase =
        dynamic_cast<mirel::TextRow<EnumMapRow::Case>*>(mapRow(1)->cases()->rows().at(0));
    QTest::keyClicks(firstCase->edits()[0], "active");
    QTest::keyClicks(firstCase->edits()[1], "1");
    maps = ui.json()["_swiftOptions"]["_swiftMeta"]["_propertyEnumMaps"];
    JSON_COMPARE(maps[1]["path"], json("status"));
    JSON_COMPARE(maps[1]["cases"][0]["name"], json("active"));
    JSON_COMPARE(maps[1]["cases"][0]["value"], json("1"));
    JSON_COMPARE(maps[0]["cases"][0]["name"], json(""));

    // Removing every case leaves the map with its path line and its "Add Case" line.
    const std::string keptId = maps[1]["id"];
    while (!mapRow(1)->cases()->rows().empty()) {
      QTest::mouseClick(mapRow(1)->cases()->rows().front()->removeButton(), Qt::LeftButton);
    }
    maps = ui.json()["_swiftOptions"]["_swiftMeta"]["_propertyEnumMaps"];
    QCOMPARE(maps.size(), std::size_t(2));
    JSON_COMPARE(maps[1]["cases"], json::array());
    QVERIFY(t::shown(&ui.form, mapRow(1)->addCaseButton()));
    QVERIFY(t::shown(&ui.form, mapRow(1)->pathField()));

    // Removing a map removes its cases with it.
    t::clickRemove(editor, 0);
    maps = ui.json()["_swiftOptions"]["_swiftMeta"]["_propertyEnumMaps"];
    QCOMPARE(maps.size(), std::size_t(1));
    JSON_COMPARE(maps[0]["id"], json(keptId));
    QTRY_COMPARE(editor->rows()->rows().size(), std::size_t(1));
    QCOMPARE(mapRow(0)->pathField()->text(), QStringLiteral("status"));
  }
};

// QTEST_MAIN creates the QApplication and runs the slots. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(ListEditorsTest)
#include "list_editors_test.moc"
