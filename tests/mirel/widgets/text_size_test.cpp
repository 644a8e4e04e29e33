/*
 * Checks that a text size stored outside the settings' 8 to 32 range is shown clamped to the
 * nearest end, while the stored value itself stays unchanged. The size is checked in the output
 * view, the input editor and the settings dialog. One test writes the size into QSettings before a
 * window opens; the other sets it through AppSettings while a window is open. Every test starts
 * from reset settings and ends with its windows deleted.
 */
#include <QApplication>
#include <QLabel>
#include <QSettings>
#include <QSlider>
#include <QTest>

#include "mirel/app/app_settings.h"
#include "mirel/widgets/input_editor.h"
#include "mirel/widgets/output_view.h"
#include "mirel/widgets/settings_dialog.h"
#include "widgets/support/window_driver.h"

using namespace mirel;
using namespace mirel::testing;

namespace {

// The model is copied, given the input and set back whole on the document.
std::unique_ptr<MirelDocument> documentWithInput(const std::string& input) {
  auto document = std::make_unique<MirelDocument>();
  telvar::Model model = document->model();
  model.setInput(input);
  document->setModel(std::move(model));
  return document;
}

// The text sizes the window and its settings show.
void checkShownSize(EditorWindow* window, double expected) {
  // Retried while events are processed, since the output may take the new size only after pending
  // work runs; the remaining checks follow once it matches.
  QTRY_COMPARE(window->outputView()->output().font.pointSize, expected);
  QCOMPARE(window->outputView()->font().pointSizeF(), expected);
  QCOMPARE(window->inputEditor()->font().pointSizeF(), expected);
  window->showSettings();
  SettingsDialog* dialog = window->settingsDialog();
  QVERIFY(dialog != nullptr);
  QCOMPARE(dialog->fontSizeLabel()->text(), SettingsDialog::fontSizeTitle(expected));
  // The slider holds whole numbers; every expected size here is whole, so 32.0 compares as 32.
  QCOMPARE(dialog->fontSizeSlider()->value(), static_cast<int>(expected));
  dialog->close();
}

}  // namespace

// A stored text size outside the settings' range, stored by hand or by another program, is shown
// at the nearest size the settings offer, and stays stored as it was.
class TextSizeTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { resetSettings(); }
  // Windows left open are dropped without their close prompt.
  void cleanup() { closeOpenWindows(); }

  void aStoredSizeOutsideTheRangeIsShownAtItsNearestEnd_data() {
    // Sizes above 32, such as 33 or 1e9, show as 32. Sizes below 8, including zero and negative
    // values, show as 8. 20 lies within the range and shows unchanged.
    QTest::addColumn<double>("stored");
    QTest::addColumn<double>("shown");
    QTest::newRow("a billion") << 1e9 << 32.0;
    QTest::newRow("2000") << 2000.0 << 32.0;
    QTest::newRow("33") << 33.0 << 32.0;
    QTest::newRow("1") << 1.0 << 8.0;
    QTest::newRow("nothing") << 0.0 << 8.0;
    QTest::newRow("below nothing") << -40.0 << 8.0;
    QTest::newRow("within") << 20.0 << 20.0;
  }
  void aStoredSizeOutsideTheRangeIsShownAtItsNearestEnd() {
    QFETCH(double, stored);
    QFETCH(double, shown);
    // Written straight into the store, bypassing AppSettings. AppSettings is then expected to
    // report this raw value, not the clamped one.
    QSettings("Mirel", "Mirel").setValue("fontSize", stored);
    QPointer<EditorWindow> window = openWindow(documentWithInput("{\"a\": 1}"));
    checkShownSize(window, shown);
    // A failed check inside the helper only returns from the helper, so the test stops here
    // instead of running further checks.
    if (QTest::currentTestFailed()) return;
    QCOMPARE(QSettings("Mirel", "Mirel").value("fontSize").toDouble(), stored);
    QCOMPARE(AppSettings::shared().fontSize(), stored);
  }

  void aSizeOutsideTheRangeSetWhileWindowsAreOpenIsShownAtItsNearestEnd() {
    QPointer<EditorWindow> window = openWindow(documentWithInput("[1]"));
    // 15 lies within the range, then one size above and one below. The last one set, 3, stays in
    // AppSettings unclamped.
    for (auto [stored, shown] : {std::pair{15.0, 15.0}, {2000.0, 32.0}, {3.0, 8.0}}) {
      AppSettings::shared().setFontSize(stored);
      checkShownSize(window, shown);
      if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(AppSettings::shared().fontSize(), 3.0);
  }
};

QTEST_MAIN(TextSizeTest)
#include "text_size_test.moc"
