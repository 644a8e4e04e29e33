#include <cerrno>
#include <csignal>
#include <cstring>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/support/test_files.h"
#include "mirel/app/mirel_document.h"
#include "mirel/widgets/editor_window.h"
#include "mirel/widgets/input_editor.h"
#include "mirel/widgets/mirel_application.h"
#include "widgets/support/window_driver.h"
#include <sys/resource.h>

using namespace mirel;
using namespace mirel::testing;

namespace {

// While it lives, no file of this process may grow past `bytes`: a write beyond fails with
// "File too large", as a write on a full disk fails with "No space left on device".
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = m_old;
    limited.rlim_cur = bytes;
    m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldSignal);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  [[nodiscard]] bool isSet() const { return m_set; }

 private:
  rlimit m_old{};
  void (*m_oldSignal)(int) = SIG_DFL;
  bool m_set = false;
};

// Answers every message box that appears while it lives with `button`, and keeps their texts,
// so that a question nobody expected is seen rather than waited on for ever.
class MessageBoxes {
 public:
  explicit MessageBoxes(QMessageBox::StandardButton button) : m_button(button) {
    m_poll.setInterval(10);
    QObject::connect(&m_poll, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      texts.append(box->text());
      QAbstractButton* answer = box->button(m_button);
      if (answer == nullptr) {
        // A box without the expected answer fails the test's checks rather than the test run.
        buttonTexts.append(QString());
        box->reject();
        return;
      }
      buttonTexts.append(answer->text());
      answer->click();
      if (!m_next.isEmpty()) m_button = m_next.takeFirst();
    });
    m_poll.start();
  }
  // The answers to the boxes after the first, in order; the last one given repeats.
  void thenAnswer(QMessageBox::StandardButton button) { m_next.append(button); }

  QStringList texts;
  QStringList buttonTexts;

 private:
  QMessageBox::StandardButton m_button;
  QList<QMessageBox::StandardButton> m_next;
  QTimer m_poll;
};

// Ctrl+S in the input, with the window active again after any message box.
void pressSave(EditorWindow* window) {
  window->activateWindow();
  if (!QTest::qWaitForWindowActive(window)) qWarning("the window did not become active");
  QTest::keyClick(window->inputEditor(), Qt::Key_S, Qt::ControlModifier);
}

void typeAtEnd(EditorWindow* window, const QString& text) {
  QTextCursor cursor = window->inputEditor()->textCursor();
  cursor.movePosition(QTextCursor::End);
  window->inputEditor()->setTextCursor(cursor);
  type(window, text);
}

// A document file at `path` whose input is `input`; its bytes.
QByteArray writeDocument(const QString& path, const std::string& input) {
  MirelDocument document;
  telvar::Model model = document.model();
  model.setInput(input);
  document.setModel(std::move(model));
  if (document.saveTo(path)) return {};
  return readFile(path);
}

QPointer<EditorWindow> openFileWindow(const QString& path) {
  MirelDocument::OpenResult opened = MirelDocument::open(path);
  if (!opened.document) qWarning("%s", qPrintable(opened.error));
  return openWindow(std::move(opened.document));
}

std::string savedInput(const QString& path) {
  MirelDocument::OpenResult reopened = MirelDocument::open(path);
  return reopened.document ? reopened.document->model().input() : "<does not open>";
}

}  // namespace

// Saving through the window as a user does: Ctrl+S, the questions it asks, and what lands on disk.
class SavingTest : public QObject {
  Q_OBJECT

 private slots:
  void init() { resetSettings(); }
  // Windows left open are dropped without their close prompt.
  void cleanup() { closeOpenWindows(); }

  void aSaveThatCannotBeWrittenKeepsTheOldFileAndTheChanges_data() {
    QTest::addColumn<int>("inputSize");
    QTest::newRow("a document smaller than a write buffer") << 100;
    QTest::newRow("a document larger than a write buffer") << 200'000;
  }
  void aSaveThatCannotBeWrittenKeepsTheOldFileAndTheChanges() {
    QFETCH(int, inputSize);
    QTemporaryDir dir;
    const QString path = dir.filePath("full.mirel");
    const std::string input = "[" + std::string(static_cast<std::size_t>(inputSize), ' ') + "]";
    const QByteArray before = writeDocument(path, input);
    QVERIFY(!before.isEmpty());
    QPointer<EditorWindow> window = openFileWindow(path);
    typeAtEnd(window, "x");
    QTRY_VERIFY(window->isWindowModified());
    {
      // No room for the one byte more.
      const FileSizeLimit limit(static_cast<rlim_t>(before.size()));
      QVERIFY(limit.isSet());
      MessageBoxes boxes(QMessageBox::Ok);
      pressSave(window);
      QCOMPARE(boxes.texts.size(), 1);
      QVERIFY2(boxes.texts.first().contains(QString::fromLocal8Bit(std::strerror(EFBIG))),
               qPrintable(boxes.texts.first()));
      QVERIFY(boxes.texts.first().contains("full.mirel"));
    }
    QCOMPARE(readFile(path), before);
    QVERIFY(window->isWindowModified());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"full.mirel"});

    // With room again, the same save goes through.
    pressSave(window);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(savedInput(path), input + "x");
  }

  void saveWritesTheFileTheWindowHoldsWhateverItsName() {
    QTemporaryDir dir;
    const QString path = dir.filePath("mydoc");
    QVERIFY(!writeDocument(path, "[1]").isEmpty());
    MirelApplication application;
    QVERIFY(application.start({path}));
    EditorWindow* window = application.windows().first();
    typeAtEnd(window, " ");
    pressSave(window);
    QVERIFY(!window->isWindowModified());
    QCOMPARE(savedInput(path), std::string("[1] "));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"mydoc"});
    QCOMPARE(window->document()->filePath(), QFileInfo(path).absoluteFilePath());
    QCOMPARE(window->windowTitle(), QStringLiteral("mydoc[*] \u2014 Mirel"));
    application.onError = nullptr;
  }

  void saveAsAddsTheSuffixOnlyToANewName() {
    QTemporaryDir dir;
    QPointer<EditorWindow> window = openWindow();
    type(window, "[2]");
    QVERIFY(window->saveTo(dir.filePath("fresh")));
    QCOMPARE(window->document()->filePath(), dir.filePath("fresh.mirel"));
    QCOMPARE(savedInput(dir.filePath("fresh.mirel")), std::string("[2]"));
    // A file chosen under its own name is the file written (the chooser asked to replace it).
    const QString chosen = dir.filePath("chosen");
    QVERIFY(writeFile(chosen, "old"));
    QVERIFY(window->saveTo(chosen));
    QCOMPARE(window->document()->filePath(), chosen);
    QCOMPARE(savedInput(chosen), std::string("[2]"));
    QVERIFY(!QFile::exists(dir.filePath("chosen.mirel")));
  }

  void saveAsAsksBeforeTheSuffixedNameReplacesAnotherDocument() {
    QTemporaryDir dir;
    const QString other = dir.filePath("notes.mirel");
    const QByteArray otherBytes = writeDocument(other, "[\"other\"]");
    QVERIFY(!otherBytes.isEmpty());
    QPointer<EditorWindow> window = openWindow();
    type(window, "[3]");
    {
      MessageBoxes boxes(QMessageBox::Cancel);
      QVERIFY(!window->saveTo(dir.filePath("notes")));
      QCOMPARE(boxes.texts.size(), 1);
      QVERIFY(boxes.texts.first().contains("notes.mirel"));
    }
    QCOMPARE(readFile(other), otherBytes);
    QVERIFY(window->document()->filePath().isEmpty());
    {
      MessageBoxes boxes(QMessageBox::Ok);
      QVERIFY(window->saveTo(dir.filePath("notes")));
      QCOMPARE(boxes.buttonTexts, QStringList{"Replace"});
    }
    QCOMPARE(savedInput(other), std::string("[3]"));
  }

  void aFileChangedByAnotherProgramIsOverwrittenOnlyWhenTheUserSaysSo() {
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.mirel");
    QVERIFY(!writeDocument(path, "[1]").isEmpty());
    QPointer<EditorWindow> window = openFileWindow(path);
    // The other program's text has the very same length, written within the same instant.
    const QByteArray theirs = writeDocument(dir.filePath("theirs.mirel"), "[7]");
    QVERIFY(writeFile(path, theirs));
    typeAtEnd(window, " ");
    {
      MessageBoxes boxes(QMessageBox::Cancel);
      pressSave(window);
      QCOMPARE(boxes.texts.size(), 1);
      QVERIFY2(boxes.texts.first().contains("changed"), qPrintable(boxes.texts.first()));
      QVERIFY(boxes.texts.first().contains("shared.mirel"));
    }
    QCOMPARE(readFile(path), theirs);
    QVERIFY(window->isWindowModified());
    {
      MessageBoxes boxes(QMessageBox::Ok);
      pressSave(window);
      QCOMPARE(boxes.texts.size(), 1);
      QCOMPARE(boxes.buttonTexts.first(), QStringLiteral("Overwrite"));
    }
    QCOMPARE(savedInput(path), std::string("[1] "));
    QVERIFY(!window->isWindowModified());

    // What the window wrote itself is not a change by another program; nor is a file that was
    // only touched, its text the same.
    {
      MessageBoxes boxes(QMessageBox::Cancel);
      typeAtEnd(window, " ");
      pressSave(window);
      QFile touched(path);
      QVERIFY(touched.open(QIODevice::ReadWrite));
      QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                  QFileDevice::FileModificationTime));
      touched.close();
      typeAtEnd(window, " ");
      pressSave(window);
      QCOMPARE(boxes.texts, QStringList());
    }
    QCOMPARE(savedInput(path), std::string("[1]   "));
  }

  void aFileDeletedMeanwhileIsSimplyWrittenAgain() {
    QTemporaryDir dir;
    const QString path = dir.filePath("gone.mirel");
    QVERIFY(!writeDocument(path, "[1]").isEmpty());
    QPointer<EditorWindow> window = openFileWindow(path);
    QVERIFY(QFile::remove(path));
    typeAtEnd(window, " ");
    MessageBoxes boxes(QMessageBox::Cancel);
    pressSave(window);
    QCOMPARE(boxes.texts, QStringList());
    QCOMPARE(savedInput(path), std::string("[1] "));
  }

  void closingAfterAnotherProgramChangedTheFileAsksBothQuestions() {
    QTemporaryDir dir;
    const QString path = dir.filePath("closing.mirel");
    QVERIFY(!writeDocument(path, "[1]").isEmpty());
    QPointer<EditorWindow> window = openFileWindow(path);
    const QByteArray theirs = writeDocument(dir.filePath("theirs.mirel"), "[2, 3]");
    QVERIFY(writeFile(path, theirs));
    typeAtEnd(window, " ");
    {
      // Save the changes, then decline to overwrite theirs: the window stays open.
      MessageBoxes boxes(QMessageBox::Save);
      boxes.thenAnswer(QMessageBox::Cancel);
      QVERIFY(!window->close());
      QCOMPARE(boxes.texts.size(), 2);
      QVERIFY(boxes.texts.at(1).contains("changed"));
    }
    QVERIFY(window->isVisible());
    QCOMPARE(readFile(path), theirs);
  }
};

QTEST_MAIN(SavingTest)
#include "saving_test.moc"
