/*
 * Test helpers that drive editor windows. They reset the shared settings to their defaults, open a
 * document in a shown, active window with the input focused, type keys, wait for generated code,
 * answer a modal message box from a timer, and delete the windows left at the end. Windows are
 * handed out as QPointer, so a window deleted under a test reads as null.
 */
#include "widgets/support/window_driver.h"

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include "app/support/isolated_settings.h"
#include "mirel/app/app_settings.h"
#include "mirel/app/qt_text.h"
#include "mirel/widgets/input_editor.h"
#include "mirel/widgets/output_view.h"

namespace mirel::testing {

void closeOpenWindows() {
  // Guards are collected first and deleted in a second loop. If deleting one window also deletes
  // another, that window's guard turns null and deleting null does nothing.
  QList<QPointer<EditorWindow>> open;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* window = qobject_cast<EditorWindow*>(widget)) open.append(window);
  }
  for (const QPointer<EditorWindow>& window : open) delete window.data();
}

void resetSettings() {
  isolateSettings();
  QSettings("Mirel", "Mirel").clear();
  // Clearing empties the store, but AppSettings may still hold values from earlier tests in
  // memory, so the defaults are also set through it.
  AppSettings& settings = AppSettings::shared();
  settings.setFontSize(15);
  settings.setDefaultIndentationUnit(QStringLiteral("  "));
  settings.setDefaultOutputType(telvar::OutputType::swift);
}

QPointer<EditorWindow> openWindow(std::unique_ptr<MirelDocument> document, QSize size) {
  QPointer<EditorWindow> window = new EditorWindow(std::move(document));
  window->resize(size);
  window->show();
  window->activateWindow();
  // Only a warning: the test goes on even if the window system never activates the window.
  if (!QTest::qWaitForWindowActive(window)) qWarning("the window did not become active");
  window->inputEditor()->setFocus();
  return window;
}

void type(EditorWindow* window, const QString& text) {
  QTest::keyClicks(window->inputEditor(), text);
}

QString outputText(const EditorWindow* window) { return window->outputView()->toPlainText(); }

bool waitForCode(const EditorWindow* window, const QString& part) {
  // qWaitFor keeps processing events until both conditions hold, and returns false if its timeout
  // passes first.
  return QTest::qWaitFor(
      [&] { return window->generationRun()->isOutputCode() && outputText(window).contains(part); });
}

void answerNextMessageBox(QMessageBox::StandardButton button, QString* text) {
  // The box is shown after this returns, inside its own modal loop, so a 10 ms timer polls from
  // within that loop. When it finds the box, it copies the text, stops itself and schedules its
  // own deletion before clicking, because the click closes the box.
  auto* poll = new QTimer;
  poll->setInterval(10);
  QObject::connect(poll, &QTimer::timeout, [poll, button, text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    if (text != nullptr) *text = box->text();
    poll->stop();
    poll->deleteLater();
    box->button(button)->click();
  });
  poll->start();
}

}  // namespace mirel::testing
