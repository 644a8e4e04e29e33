/*
 * Saves PNG pictures of the editor window, options dialog and settings dialog in light and dark
 * palettes and at regular and compact sizes. Pictures go to MIREL_SCREENSHOT_DIR, and the sample
 * document is opened from MIREL_EXAMPLES_DIR. Data rows pick each state, and the row's tag names
 * the file. The only checks are that the window produced code or a lint message and that each grab
 * was saved.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include "app/support/dark_palette.h"
#include "mirel/app/mirel_document.h"
#include "mirel/widgets/editor_window.h"
#include "mirel/widgets/input_editor.h"
#include "mirel/widgets/output_view.h"
#include "mirel/widgets/settings_dialog.h"
#include "widgets/support/window_driver.h"

using namespace mirel;
using namespace mirel::testing;

namespace {

std::unique_ptr<MirelDocument> sampleDocument() {
  // opened.error is dropped, so a sample that fails to open yields a null document.
  MirelDocument::OpenResult opened =
      MirelDocument::open(QStringLiteral(MIREL_EXAMPLES_DIR "/sample.mirel"));
  return std::move(opened.document);
}

void save(QWidget* widget, const QString& name) {
  // mkpath creates the folder, with any missing parents, before the first save.
  QDir().mkpath(QStringLiteral(MIREL_SCREENSHOT_DIR));
  const QString path = QStringLiteral(MIREL_SCREENSHOT_DIR "/") + name + QStringLiteral(".png");
  QVERIFY2(widget->grab().save(path), qPrintable(path));
}

}  // namespace

// Pictures of each state of the windows, for people to look at.
class ScreenshotTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Every picture is drawn in the Fusion style rather than the platform's default style.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    resetSettings();
  }
  // A dark row sets the application palette, so it is reset after each row.
  void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }

  void window_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("compact");
    QTest::addColumn<bool>("lint");
    QTest::newRow("regular-light-code") << false << false << false;
    QTest::newRow("regular-dark-code") << true << false << false;
    QTest::newRow("compact-light-lint") << false << true << true;
    QTest::newRow("compact-dark-lint") << true << true << true;
    QTest::newRow("regular-light-lint") << false << false << true;
    QTest::newRow("compact-dark-code") << true << true << false;
  }

  void window() {
    QFETCH(bool, dark);
    QFETCH(bool, compact);
    QFETCH(bool, lint);
    if (dark) QApplication::setPalette(mirel::testing::darkPalette());
    QPointer<EditorWindow> window =
        openWindow(sampleDocument(), compact ? QSize(600, 760) : QSize(1180, 760));
    QVERIFY(waitForCode(window, "struct"));
    if (lint) {
      // Typing an unclosed object at the start makes the input invalid. The test then waits until
      // the output shows a message instead of code.
      QTextCursor cursor = window->inputEditor()->textCursor();
      cursor.movePosition(QTextCursor::Start);
      window->inputEditor()->setTextCursor(cursor);
      type(window, "{\"broken\" ");
      QTRY_VERIFY(!window->generationRun()->isOutputCode());
      QTRY_VERIFY(!window->outputView()->toPlainText().isEmpty());
    }
    // Events are processed for 50 ms before the grab, so pending layout and painting take effect.
    QTest::qWait(50);
    save(window, QStringLiteral("window-") + QTest::currentDataTag());
    // The options dialog is captured only for compact rows that show code, and each picture is
    // named by its palette.
    if (compact && !lint) {
      window->showOptions();
      QVERIFY(QTest::qWaitForWindowExposed(window->optionsDialog()));
      save(window->optionsDialog(), QStringLiteral("options-dialog-") + (dark ? "dark" : "light"));
    }
    // The window is deleted so the next row starts without it.
    delete window.data();
  }

  void emptyWindowAndKeyRow() {
    QPointer<EditorWindow> window = openWindow(std::make_unique<MirelDocument>(), {420, 640});
    // The phone idiom makes the input build its key row. The test waits until the key row exists.
    window->inputEditor()->setPhoneIdiom(true);
    QTRY_VERIFY(window->inputEditor()->keyRow() != nullptr);
    QTest::qWait(50);
    save(window, "window-phone-empty-key-row");
    delete window.data();
  }

  void settingsDialog_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
  }

  void settingsDialog() {
    QFETCH(bool, dark);
    if (dark) QApplication::setPalette(mirel::testing::darkPalette());
    SettingsDialog dialog;
    dialog.resize(440, 1000);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    save(&dialog, QStringLiteral("settings-dialog-") + QTest::currentDataTag());
  }
};

QTEST_MAIN(ScreenshotTest)
#include "screenshot_test.moc"
