/*
 * Drives MirelApplication the way a user would: starting with no files or with given paths,
 * opening the same file twice, reading its menus and pressing its shortcuts. Each test builds its
 * own application, calls start, newDocument or openFile, then inspects windows() and the
 * EditorWindow pointers these return. Files that cannot be opened are reported through the onError
 * callback and get no window.
 */
#include "mirel/widgets/mirel_application.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/support/test_files.h"
#include "mirel/app/mirel_document.h"
#include "mirel/widgets/editor_window.h"
#include "mirel/widgets/input_editor.h"
#include "widgets/support/url_catcher.h"
#include "widgets/support/window_driver.h"

using namespace mirel;
using namespace mirel::testing;

// The application: its windows, its menus and the files it cannot open.
class MirelApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  // Stored settings are cleared before every test, so one test's changes do not carry into the
  // next.
  void init() { resetSettings(); }

  void startsWithAnUntitledDocumentOrTheGivenFiles() {
    MirelApplication application;
    QVERIFY(application.start({}));
    QCOMPARE(application.windows().size(), 1);
    QCOMPARE(application.windows().first()->document()->filePath(), QString());
    EditorWindow* second = application.newDocument();
    QCOMPARE(application.windows().size(), 2);
    // The second window is placed somewhere other than the first window's position, not stacked
    // exactly on it.
    QVERIFY(second->pos() != application.windows().first()->pos());
  }

  void filesThatDoNotOpenShowTheReasonAndOpenNoWindow() {
    QTemporaryDir dir;
    const QString broken = dir.filePath("broken.mirel");
    QVERIFY(writeFile(broken, "{\"id\": 3}"));
    MirelApplication application;
    QStringList errors;
    application.onError = [&](const QString& message) { errors.append(message); };
    // The three paths fail for three reasons: bad content, a missing file, and a directory. start
    // returns false, reports one message per path in argument order, and opens no window for any
    // of them.
    QVERIFY(!application.start({broken, dir.filePath("missing.mirel"), dir.path()}));
    QCOMPARE(errors.size(), 3);
    QVERIFY(errors.first().contains("broken.mirel"));
    QVERIFY(application.windows().isEmpty());
  }

  void openingAnOpenFileRaisesItsWindow() {
    QTemporaryDir dir;
    const QString path = dir.filePath("once.mirel");
    MirelDocument document;
    // The test needs saveTo to return a false result here before it opens the written file.
    QVERIFY(!document.saveTo(path));
    MirelApplication application;
    EditorWindow* first = application.openFile(path);
    QVERIFY(first != nullptr);
    // Opening a path that is already open returns the existing window instead of creating another.
    QCOMPARE(application.openFile(path), first);
    QCOMPARE(application.windows().size(), 1);
  }

  void theMenusHoldTheDesktopCommands() {
    MirelApplication application;
    QVERIFY(application.start({}));
    EditorWindow* window = application.windows().first();
    QStringList menus;
    QMap<QString, QStringList> items;
    // Each top-level menu is walked with its '&' mnemonic markers stripped, and each item is
    // recorded as its text plus its PortableText shortcut, e.g. "New Ctrl+N". Separators are
    // skipped, and the two Copy items in Edit differ only by their shortcuts.
    for (QAction* menu : window->menuBar()->actions()) {
      menus.append(menu->text().remove('&'));
      for (QAction* item : menu->menu()->actions()) {
        if (!item->isSeparator()) {
          items[menus.last()].append(item->text().remove('&') + " " +
                                     item->shortcut().toString(QKeySequence::PortableText));
        }
      }
    }
    QCOMPARE(menus, (QStringList{"File", "Edit", "Help"}));
    QCOMPARE(items["File"],
             (QStringList{"New Ctrl+N", "Open... Ctrl+O", "Save Ctrl+S", "Save As... Ctrl+Shift+S",
                          "Close Ctrl+W", "Quit Ctrl+Q"}));
    QCOMPARE(items["Edit"], (QStringList{"Undo Ctrl+Z", "Cut Ctrl+X", "Copy Ctrl+C", "Paste Ctrl+V",
                                         "Select All Ctrl+A", "Format Ctrl+Shift+F",
                                         "Copy Ctrl+Shift+C", "Settings Ctrl+,"}));
    QCOMPARE(items["Help"], QStringList{"Introducing Mirel Ctrl+?"});
  }

  void helpOpensTheIntroductionPage() {
    UrlCatcher catcher;
    // https URLs go to the catcher's open slot, so the help action is recorded rather than sent to
    // a browser.
    QDesktopServices::setUrlHandler("https", &catcher, "open");
    MirelApplication application;
    QVERIFY(application.start({}));
    EditorWindow* window = application.windows().first();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // Ctrl+? is sent as the question key with Shift held, as a keyboard produces it.
    QTest::keyClick(window->inputEditor(), Qt::Key_Question,
                    Qt::ControlModifier | Qt::ShiftModifier);
    // The handler is removed before the checks, because a failing QCOMPARE returns at once and
    // would leave the handler installed.
    QDesktopServices::unsetUrlHandler("https");
    QCOMPARE(catcher.opened.size(), 1);
    QCOMPARE(catcher.opened.first().host(), QStringLiteral("veltro.dev"));
  }

  void newAndQuitFollowTheShortcuts() {
    MirelApplication application;
    QVERIFY(application.start({}));
    EditorWindow* window = application.windows().first();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTest::keyClick(window->inputEditor(), Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(application.windows().size(), 2);
    application.quit();  // nothing modified: nothing to ask
    // QTRY_VERIFY keeps the event loop running until the windows are gone, since they may close
    // after quit returns.
    QTRY_VERIFY(application.windows().isEmpty());
  }
};

QTEST_MAIN(MirelApplicationTest)
#include "mirel_application_test.moc"
