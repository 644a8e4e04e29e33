/*
 * Builds the output options form for each language on a model and drives it by field title with
 * the t helpers, checking the values it shows and the JSON each edit writes to the held model.
 * Unset options show their defaults without writing them; each edit writes only the fields it
 * touches and keeps stored fields that have no control. ui.json() reads the model back after each
 * action, and holder.writes() counts how often the form wrote it.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "mirel/options/form_blocks.h"
#include "mirel/options/list_editors.h"
#include "support/model_holder.h"

using nlohmann::json;
using telvar::OutputType;
namespace t = mirel::testing;

namespace {

// True unless the field carries the hint that turns off automatic capitals.
bool capitalises(QLineEdit* field) { return !(field->inputMethodHints() & Qt::ImhNoAutoUppercase); }

}  // namespace

class LanguageScreensTest : public QObject {
  Q_OBJECT

 private slots:
  // Unset Kotlin options show defaults such as package "mirel", "Nested" and acronyms ID and URL,
  // and there is no URL detection toggle for Kotlin.
  void unsetKotlinOptionsShowTheDefaultsAndEachEditStoresOnlyItsField() {
    t::FormUnderTest ui(t::emptyModel(OutputType::kotlin));
    QCOMPARE(t::textField(&ui.form, "Package Name")->text(), "mirel");
    QCOMPARE(t::textField(&ui.form, "Model Prefix")->text(), QString());
    QCOMPARE(t::selectedLabel(t::picker(&ui.form, "Structure Style")), "Nested");
    QCOMPARE(t::selectedLabel(t::picker(&ui.form, "Property Declare Type")), "Immutable");
    QCOMPARE(t::selectedLabel(t::picker(&ui.form, "Property Sorted By")), "Default");
    QVERIFY(!t::toggle(&ui.form, "All Properties Optional")->isChecked());
    QVERIFY(t::listEditor(&ui.form, "Optional Properties"));
    QCOMPARE(t::rowTexts(t::listEditor(&ui.form, "Acronyms"), "Name"), QStringList({"ID", "URL"}));
    QVERIFY(!t::toggle(&ui.form, "Detects URL"));

    // Clearing the package name stores the empty text; the placeholder shows again.
    QLineEdit* package = t::textField(&ui.form, "Package Name");
    package->selectAll();
    QTest::keyClick(package, Qt::Key_Delete);
    JSON_COMPARE(ui.json()["_kotlinOptions"],
                 json::parse(R"({"_kotlinMeta":{"_packageName":""}})"));
    QCOMPARE(package->text(), QString());

    // Choosing "Mutable" adds "_propertyDeclareType": "var" beside the empty package name already
    // stored.
    t::clickSegment(t::picker(&ui.form, "Property Declare Type"), "Mutable");
    JSON_COMPARE(ui.json()["_kotlinOptions"]["_kotlinMeta"],
                 json::parse(R"({"_packageName":"","_propertyDeclareType":"var"})"));
  }

  // Dart's fromJSON and toJSON switches show as on and copyWith as off while unset; clicking one
  // writes only that flag, as an explicit true or false.
  void dartSwitchesStoreExplicitFlagsAndKeepFieldsWithoutControls() {
    t::FormUnderTest ui(t::modelFrom(json::parse(R"({"_outputType":"dart","_dartOptions":{
        "_valueMeta":{"_needsDetectURL":true,"_dictionaryObjects":[
          {"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F","path":"a"}]}}})")));
    QVERIFY(!t::toggle(&ui.form, "Needs `copyWith`")->isChecked());
    QVERIFY(t::toggle(&ui.form, "Needs `fromJSON`")->isChecked());
    QVERIFY(t::toggle(&ui.form, "Needs `toJSON`")->isChecked());
    QVERIFY(!t::toggle(&ui.form, "All Properties Final")->isChecked());

    QTest::mouseClick(t::toggle(&ui.form, "Needs `copyWith`"), Qt::LeftButton);
    JSON_COMPARE(ui.json()["_dartOptions"]["_dartMeta"], json::parse(R"({"_needsCopyWith":true})"));
    QVERIFY(t::toggle(&ui.form, "Needs `fromJSON`")->isChecked());

    QTest::mouseClick(t::toggle(&ui.form, "Needs `fromJSON`"), Qt::LeftButton);
    JSON_COMPARE(ui.json()["_dartOptions"]["_dartMeta"]["_needsFromJSON"], false);
    QTest::mouseClick(t::toggle(&ui.form, "Needs `fromJSON`"), Qt::LeftButton);
    JSON_COMPARE(ui.json()["_dartOptions"]["_dartMeta"]["_needsFromJSON"], true);

    // Adding an ignored property rewrites the value meta but keeps the stored URL detection and
    // dictionary objects, which have no control in this form.
    t::clickAdd(t::listEditor(&ui.form, "Ignored Properties"));
    const json value = ui.json()["_dartOptions"]["_valueMeta"];
    JSON_COMPARE(value["_needsDetectURL"], true);
    JSON_COMPARE(value["_dictionaryObjects"][0]["path"], "a");

    // A property-name map's name keeps a typed first letter; a type-name map's may not.
    t::clickAdd(t::listEditor(&ui.form, "Property Name Maps"));
    t::clickAdd(t::listEditor(&ui.form, "Type Name Maps"));
    QVERIFY(!capitalises(t::rowFields(t::listEditor(&ui.form, "Property Name Maps"), "Name")[0]));
    QVERIFY(capitalises(t::rowFields(t::listEditor(&ui.form, "Type Name Maps"), "Name")[0]));
    QVERIFY(!capitalises(t::rowFields(t::listEditor(&ui.form, "Type Name Maps"), "Path")[0]));
    QVERIFY(t::rowFields(t::listEditor(&ui.form, "Type Name Maps"), "Name")[0]->inputMethodHints() &
            Qt::ImhNoPredictiveText);
  }

  // Go defaults to package "main" and "Inline" structure, and its property names may be
  // capitalised, unlike Dart's.
  void goShowsItsDefaultsAndAStoredStyleWithoutChoiceSelectsNone() {
    t::FormUnderTest ui(t::emptyModel(OutputType::go));
    QCOMPARE(t::textField(&ui.form, "Package Name")->text(), "main");
    QCOMPARE(t::selectedLabel(t::picker(&ui.form, "Structure Style")), "Inline");
    t::clickAdd(t::listEditor(&ui.form, "Property Name Maps"));
    QVERIFY(capitalises(t::rowFields(t::listEditor(&ui.form, "Property Name Maps"), "Name")[0]));

    // The stored style "subtypeFirst" matches no choice, so nothing is selected; choosing "Flat"
    // writes "subtypeLast".
    t::FormUnderTest stored(t::modelFrom(json::parse(
        R"({"_outputType":"go","_goOptions":{"_goMeta":{"_structureStyle":"subtypeFirst"}}})")));
    QCOMPARE(t::selectedLabel(t::picker(&stored.form, "Structure Style")), QString());
    t::clickSegment(t::picker(&stored.form, "Structure Style"), "Flat");
    JSON_COMPARE(stored.json()["_goOptions"]["_goMeta"]["_structureStyle"], "subtypeLast");
  }

  // Proto shows Kotlin-like defaults and has optional properties but no ignored properties; edits
  // must leave the stored enum maps, which have no control, as they were.
  void protoEditsKeepTheStoredEnumMaps() {
    const json enumMaps = json::parse(R"([{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E5F",
        "path":"kind","cases":[{"id":"E621E1F8-C36C-495A-93FC-0C247A3E6E60","name":"a",
        "value":"1"}]}])");
    json settings = json::parse(R"({"_outputType":"proto","_protoOptions":{"_protoMeta":{}}})");
    settings["_protoOptions"]["_protoMeta"]["_propertyEnumMaps"] = enumMaps;
    t::FormUnderTest ui(t::modelFrom(settings));
    QCOMPARE(t::textField(&ui.form, "Package Name")->text(), "mirel");
    QCOMPARE(t::selectedLabel(t::picker(&ui.form, "Structure Style")), "Nested");
    QVERIFY(t::listEditor(&ui.form, "Optional Properties"));
    QVERIFY(!t::listEditor(&ui.form, "Ignored Properties"));

    // Typing "x" at the end of the default package name gives "mirelx".
    t::typeAtEnd(t::textField(&ui.form, "Package Name"), "x");
    t::clickAdd(t::listEditor(&ui.form, "Type Name Maps"));
    const json meta = ui.json()["_protoOptions"]["_protoMeta"];
    JSON_COMPARE(meta["_packageName"], "mirelx");
    JSON_COMPARE(meta["_propertyEnumMaps"], enumMaps);
  }

  // All three stored detections show as on; turning off URL keeps the other two as they were
  // stored, and choosing "Alphabet" writes "alphabet" to the schema meta.
  void schemaShowsStoredDetectionsAndEditsOnlyWhatItTouches() {
    t::FormUnderTest ui(t::modelFrom(json::parse(R"({"_outputType":"schema","_schemaOptions":{
        "_valueMeta":{"_needsDetectURL":true,"_needsDetectISO8601Date":true,
        "_needsDetectTimeIntervalDate":true}}})")));
    for (const char* title :
         {"Detects URL", "Detects ISO 8601 Date", "Detects Time Interval Date"}) {
      QVERIFY(t::toggle(&ui.form, title)->isChecked());
    }
    QCOMPARE(t::selectedLabel(t::picker(&ui.form, "Property Sorted By")), "Default");
    QTest::mouseClick(t::toggle(&ui.form, "Detects URL"), Qt::LeftButton);
    JSON_COMPARE(ui.json()["_schemaOptions"]["_valueMeta"],
                 json::parse(R"({"_needsDetectURL":false,"_needsDetectISO8601Date":true,
                     "_needsDetectTimeIntervalDate":true})"));
    t::clickSegment(t::picker(&ui.form, "Property Sorted By"), "Alphabet");
    JSON_COMPARE(ui.json()["_schemaOptions"]["_schemaMeta"],
                 json::parse(R"({"_propertySortMethod":"alphabet"})"));
    QVERIFY(!t::listEditor(&ui.form, "Acronyms"));
    QVERIFY(!t::textField(&ui.form, "Model Prefix"));
  }

  // Empty lists show no remove buttons and every toggle is off; picking the choice already
  // selected makes no write at all.
  void unsetSchemaOptionsShowTheDefaultsAndReselectingStoresNothing() {
    t::FormUnderTest ui(t::emptyModel(OutputType::schema));
    QVERIFY(t::listEditor(&ui.form, "Ignored Properties")->removeButtons().isEmpty());
    QVERIFY(t::listEditor(&ui.form, "Optional Properties")->removeButtons().isEmpty());
    QVERIFY(!t::toggle(&ui.form, "All Properties Optional")->isChecked());
    for (const char* title :
         {"Detects URL", "Detects ISO 8601 Date", "Detects Time Interval Date"}) {
      QVERIFY(!t::toggle(&ui.form, title)->isChecked());
    }
    // Picking the choice already shown changes nothing, as a picker whose selection stays.
    t::clickSegment(t::picker(&ui.form, "Property Sorted By"), "Default");
    QVERIFY(!ui.json().contains("_schemaOptions"));
    QCOMPARE(ui.holder.writes(), 0);
  }
};

QTEST_MAIN(LanguageScreensTest)
#include "language_screens_test.moc"
