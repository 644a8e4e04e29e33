/*
 * Drives the settings dialog through its widgets and checks two directions: changes made in the
 * dialog land in the shared AppSettings, and changes made to AppSettings from outside show up in
 * the dialog. Settings are isolated and cleared once for the whole case. Opened https and mailto
 * URLs go to a UrlCatcher, so the link buttons can be checked without opening anything. All tests
 * share the one AppSettings instance, so a test that changes a value sets it back before it ends,
 * leaving the starting values for the tests that follow.
 */
#include "mirel/widgets/settings_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include "app/support/isolated_settings.h"
#include "mirel/app/app_settings.h"
#include "mirel/options/form_blocks.h"
#include "mirel/widgets/feedback_mail.h"
#include "mirel/widgets/links.h"
#include "mirel/widgets/version.h"
#include "widgets/support/url_catcher.h"

using mirel::AppSettings;
using mirel::ChoicePicker;
using mirel::SettingsDialog;
using mirel::testing::UrlCatcher;

class SettingsDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    mirel::testing::isolateSettings();
    // Clearing after isolation makes the dialog start from the values the tests below expect
    // first: font size 15, the first indentation segment and Swift.
    QSettings("Mirel", "Mirel").clear();
    for (const char* scheme : {"https", "mailto"}) {
      // QDesktopServices now calls the catcher's slot named "open" with each URL of these schemes
      // instead of handing it to the system.
      QDesktopServices::setUrlHandler(scheme, &m_catcher, "open");
    }
  }

  void cleanupTestCase() {
    // Removes the routing so no later openUrl call reaches the catcher once the case is over.
    for (const char* scheme : {"https", "mailto"}) QDesktopServices::unsetUrlHandler(scheme);
  }

  void showsAndMovesTheFontSizeInWholeSteps() {
    SettingsDialog dialog;
    QCOMPARE(dialog.fontSizeLabel()->text(), QStringLiteral("Font Size (15)"));
    QCOMPARE(dialog.fontSizeSlider()->minimum(), 8);
    QCOMPARE(dialog.fontSizeSlider()->maximum(), 32);
    QSignalSpy changes(&AppSettings::shared(), &AppSettings::fontSizeChanged);
    dialog.show();
    dialog.fontSizeSlider()->setFocus();
    // One Right key moves the slider a single step, 15 to 16. The shared setting becomes 16.0 and
    // fontSizeChanged is emitted exactly once.
    QTest::keyClick(dialog.fontSizeSlider(), Qt::Key_Right);
    QCOMPARE(AppSettings::shared().fontSize(), 16.0);
    QCOMPARE(dialog.fontSizeLabel()->text(), QStringLiteral("Font Size (16)"));
    QCOMPARE(changes.size(), 1);
    // End jumps the slider to its maximum, so the stored size becomes 32.0.
    QTest::keyClick(dialog.fontSizeSlider(), Qt::Key_End);
    QCOMPARE(AppSettings::shared().fontSize(), 32.0);
    AppSettings::shared().setFontSize(15);  // from elsewhere: the dialog follows
    // Setting 15 also puts the shared size back at its starting value for the tests after this
    // one.
    QCOMPARE(dialog.fontSizeSlider()->value(), 15);
    QCOMPARE(dialog.fontSizeLabel()->text(), QStringLiteral("Font Size (15)"));
  }

  void setsTheDefaultsOfNewDocuments() {
    SettingsDialog dialog;
    dialog.show();
    ChoicePicker* width = dialog.indentWidthPicker();
    // Segment 1 is the second choice, "4 Spaces". Index 0, the selection at start, is the
    // two-space default.
    QAbstractButton* four = width->segments().at(1);
    QCOMPARE(four->text(), QStringLiteral("4 Spaces"));
    QCOMPARE(width->selectedIndex(), 0);
    QTest::mouseClick(four, Qt::LeftButton);
    // Clicking the segment stores a unit of four spaces.
    QCOMPARE(AppSettings::shared().defaultIndentationUnit(), QStringLiteral("    "));

    QComboBox* types = dialog.outputTypePicker()->comboBox();
    QStringList labels;
    for (int i = 0; i < types->count(); ++i) labels.append(types->itemText(i));
    QCOMPARE(labels, (QStringList{"JSON Schema", "Swift", "Kotlin", "Dart", "Go", "Proto"}));
    QCOMPARE(types->currentText(), QStringLiteral("Swift"));
    types->setFocus();
    // Down moves the combo one item, from Swift at index 1 to Kotlin at index 2, and the new type
    // is stored at once.
    QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(AppSettings::shared().defaultOutputType(), telvar::OutputType::kotlin);
    // Setting both values back from outside restores the shared defaults, and both pickers follow:
    // segment 0 and Swift.
    AppSettings::shared().setDefaultIndentationUnit("  ");
    AppSettings::shared().setDefaultOutputType(telvar::OutputType::swift);
    QCOMPARE(width->selectedIndex(), 0);
    QCOMPARE(types->currentText(), QStringLiteral("Swift"));
  }

  void copyToSharePutsTwoLinesOnTheClipboard() {
    SettingsDialog dialog;
    QTest::mouseClick(dialog.linkButton("Copy to Share"), Qt::LeftButton);
    const QStringList lines = QApplication::clipboard()->text().split('\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), QStringLiteral("Mirel helps you infer models from JSON."));
    // The second line is parsed as a URL and must equal the store page link.
    QCOMPARE(QUrl(lines.at(1)), mirel::linkUrl(mirel::Link::storePage));
  }

  void feedbackOpensAMailWithTheSubject() {
    SettingsDialog dialog;
    // Drops URLs caught by earlier tests, so only this click's URL is counted.
    m_catcher.opened.clear();
    QTest::mouseClick(dialog.linkButton("Feedback"), Qt::LeftButton);
    QCOMPARE(m_catcher.opened.size(), 1);
    const QUrl mail = m_catcher.opened.first();
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(mail.path(), mirel::feedbackAddress());
    // The subject is decoded fully so the brackets and space compare as plain text.
    QCOMPARE(QUrlQuery(mail).queryItemValue("subject", QUrl::FullyDecoded),
             QStringLiteral("[Mirel] Feedback"));
    QVERIFY(QUrlQuery(mail).queryItemValue("body").isEmpty());
  }

  void doneClosesTheDialogAndShowsTheVersion() {
    // The version text puts the build number in parentheses after the version: "1.0.0" and "100"
    // give "Version 1.0.0 (100)".
    QCOMPARE(mirel::versionText("1.0.0", "100"), QStringLiteral("Version 1.0.0 (100)"));
    SettingsDialog dialog;
    QVERIFY(!dialog.findChildren<QLabel*>().isEmpty());
    bool hasFooter = false;
    // The footer is found by scanning every label for the running app's version text.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
      if (label->text() == mirel::versionText(mirel::appVersion(), mirel::appBuild())) {
        hasFooter = true;
      }
    }
    QVERIFY(hasFooter);
    dialog.show();
    // Done must finish the dialog exactly once and leave it hidden.
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(dialog.doneButton(), Qt::LeftButton);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!dialog.isVisible());
  }

 private:
  // Receives every https and mailto URL opened during the case; its opened list keeps growing
  // across tests until it is cleared.
  UrlCatcher m_catcher;
};

QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
