// The editor window with large samples, each case with the longest time the event loop was
// blocked (goal under 100 ms everywhere):
// - opening a pretty-printed 10 MB document until its output shows (goal under 1.5 s);
// - a keystroke at the end of a 1 MB sample, pretty-printed and on one line, until the output is
//   updated (goal under 100 ms beyond the designed pauses);
// - an undo in a pretty-printed 1 MB and 10 MB sample until the output is updated;
// - opening samples whose text has long runs without a break opportunity (a hex value, a value
//   of one repeated letter, a long key) until their output shows;
// - the processor time an idle window spends with the caret in a 1 MB line.
// Times are wall-clock, measured on the offscreen platform.

#include <algorithm>
#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "corpus.h"
#include "mirel/app/app_settings.h"
#include "mirel/app/generation_run.h"
#include "mirel/app/mirel_document.h"
#include "mirel/widgets/editor_window.h"
#include "mirel/widgets/input_editor.h"
#include "mirel/widgets/output_view.h"
#include "telvar/value/printer.h"
#include <time.h>

namespace {

using mirel::EditorWindow;
using mirel::MirelDocument;

// The pauses the design puts between a keystroke in a long text and its output: the input
// editor's report and the generation run's.
constexpr double keystrokePausesMs = mirel::InputEditor::longPauseMs + 150.0;

// Measures the longest stretch in which the event loop did not turn, by a timer that asks to
// fire every millisecond.
class LoopWatch {
 public:
  LoopWatch() {
    m_timer.setInterval(1);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
      m_longest = std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6);
      m_sinceTick.restart();
    });
  }
  void start() {
    m_longest = 0;
    m_sinceTick.start();
    m_timer.start();
  }
  double stop() {
    m_timer.stop();
    return std::max(m_longest, m_sinceTick.nsecsElapsed() / 1e6);
  }

 private:
  QTimer m_timer;
  QElapsedTimer m_sinceTick;
  double m_longest = 0;
};

// The shapes of the samples: the record corpus pretty-printed or on one line, and one-line
// samples whose text has a long run without a break opportunity.
enum Sample : int64_t { pretty, oneLine, hexValue, letterValue, longKey, twoLongKeys };

std::string sampleText(Sample sample, std::size_t bytes) {
  switch (sample) {
    case pretty:
      return telvar::Formatter::format(telvar::bench::recordCorpus(bytes), {});
    case oneLine: {
      std::string text = telvar::bench::recordCorpus(bytes);
      std::erase(text, '\n');
      return text;
    }
    case hexValue: {
      std::string hex;
      hex.reserve(bytes);
      unsigned state = 1;
      while (hex.size() < bytes) {
        state = state * 1103515245u + 12345u;
        hex += "0123456789abcdef"[(state >> 16) & 15];
      }
      return "{\"id\": 1, \"hash\": \"" + hex + "\"}";
    }
    case letterValue:
      return "{\"id\": 1, \"blob\": \"" + std::string(bytes, 'x') + "\"}";
    case longKey:
      return "{\"" + std::string(bytes, 'k') + "\": 1}";
    case twoLongKeys: {
      const std::string key(bytes / 2, 'k');
      return "[{\"" + key + "\": 1}, {\"" + key + "\": 2}]";
    }
  }
  return {};
}

QString writeDocument(const QTemporaryDir& dir, Sample sample, std::size_t bytes) {
  MirelDocument document;
  telvar::Model model = document.model();
  model.setInput(sampleText(sample, bytes));
  document.setModel(std::move(model));
  const QString path = dir.filePath(QStringLiteral("sample-%1-%2.mirel").arg(sample).arg(bytes));
  if (document.saveTo(path)) return {};
  return path;
}

// Waits until the input editor has laid out the whole of its text.
void waitForInput(EditorWindow* window) {
  while (window->inputEditor()->isLoading()) QTest::qWait(5);
}

// Opens `path` in a new window and waits until its first output shows and its input is complete.
EditorWindow* openAndShow(const QString& path) {
  MirelDocument::OpenResult opened = MirelDocument::open(path);
  auto* window = new EditorWindow(std::move(opened.document));
  QSignalSpy shown(window->generationRun(), &mirel::GenerationRun::outputChanged);
  window->show();
  shown.wait(600000);
  waitForInput(window);
  return window;
}

double processSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_OpenDocumentUntilOutputShows(benchmark::State& state) {
  QTemporaryDir dir;
  const QString path = writeDocument(dir, static_cast<Sample>(state.range(0)),
                                     static_cast<std::size_t>(state.range(1)));
  double longestBlock = 0;
  double inputComplete = 0;
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    MirelDocument::OpenResult opened = MirelDocument::open(path);
    auto* window = new EditorWindow(std::move(opened.document));
    QSignalSpy shown(window->generationRun(), &mirel::GenerationRun::outputChanged);
    window->show();
    LoopWatch watch;
    watch.start();
    shown.wait(600000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    // The input is shown a part at a time; the time until all of it is laid out is told apart.
    waitForInput(window);
    inputComplete = std::max(inputComplete, clock.nsecsElapsed() / 1e6);
    longestBlock = std::max(longestBlock, watch.stop());
    state.SetIterationTime(seconds);
    if (!window->generationRun()->isOutputCode()) state.SkipWithError("no code was generated");
    delete window;
  }
  state.counters["longest_block_ms"] = longestBlock;
  state.counters["input_complete_ms"] = inputComplete;
}
BENCHMARK(BM_OpenDocumentUntilOutputShows)
    ->ArgNames({"sample", "bytes"})
    ->Args({pretty, 10 << 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
// The samples with long unbreakable runs take long enough before the views guard against them
// that one run each says enough.
BENCHMARK(BM_OpenDocumentUntilOutputShows)
    ->ArgNames({"sample", "bytes"})
    ->Args({hexValue, 500 << 10})
    ->Args({letterValue, 1 << 20})
    ->Args({longKey, 400 << 10})
    ->Args({twoLongKeys, 2 << 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_KeystrokeAtTheEndOfALargeSample(benchmark::State& state) {
  QTemporaryDir dir;
  EditorWindow* window = openAndShow(writeDocument(dir, static_cast<Sample>(state.range(0)),
                                                   static_cast<std::size_t>(state.range(1))));
  mirel::InputEditor* input = window->inputEditor();
  QTextCursor cursor = input->textCursor();
  cursor.movePosition(QTextCursor::End);
  input->setTextCursor(cursor);
  input->setFocus();
  double longestBlock = 0;
  double beyondPauses = 0;
  bool add = true;
  for (auto _ : state) {
    QSignalSpy updated(window->generationRun(), &mirel::GenerationRun::outputChanged);
    LoopWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    // A space and its removal in turn keep the sample the same size and valid.
    QTest::keyClick(input, add ? Qt::Key_Space : Qt::Key_Backspace);
    add = !add;
    updated.wait(30000);
    const double ms = clock.nsecsElapsed() / 1e6;
    longestBlock = std::max(longestBlock, watch.stop());
    beyondPauses = std::max(beyondPauses, ms - keystrokePausesMs);
    state.SetIterationTime(ms / 1e3);
  }
  state.counters["beyond_pauses_ms"] = beyondPauses;
  state.counters["longest_block_ms"] = longestBlock;
  delete window;
}
BENCHMARK(BM_KeystrokeAtTheEndOfALargeSample)
    ->ArgNames({"sample", "bytes"})
    ->Args({pretty, 1 << 20})
    ->Args({oneLine, 1 << 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

void BM_UndoInALargeSample(benchmark::State& state) {
  QTemporaryDir dir;
  EditorWindow* window = openAndShow(writeDocument(dir, static_cast<Sample>(state.range(0)),
                                                   static_cast<std::size_t>(state.range(1))));
  mirel::InputEditor* input = window->inputEditor();
  input->setFocus();
  double longestBlock = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      // An edit in the middle of the text, delivered and run, is what the undo takes back.
      QTextCursor cursor = input->textCursor();
      cursor.setPosition(input->document()->characterCount() / 2);
      input->setTextCursor(cursor);
      QSignalSpy updated(window->generationRun(), &mirel::GenerationRun::outputChanged);
      QTest::keyClick(input, Qt::Key_Space);
      input->deliverPendingReport();
      updated.wait(30000);
    }
    state.ResumeTiming();
    QSignalSpy updated(window->generationRun(), &mirel::GenerationRun::outputChanged);
    LoopWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, window, &EditorWindow::undo);
    updated.wait(30000);
    const double ms = clock.nsecsElapsed() / 1e6;
    longestBlock = std::max(longestBlock, watch.stop());
    state.SetIterationTime(ms / 1e3);
  }
  state.counters["longest_block_ms"] = longestBlock;
  delete window;
}
BENCHMARK(BM_UndoInALargeSample)
    ->ArgNames({"sample", "bytes"})
    ->Args({pretty, 1 << 20})
    ->Args({pretty, 10 << 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4);

// Pasting a pretty-printed sample into an empty window, until its output shows.
void BM_PasteALargeSample(benchmark::State& state) {
  QTemporaryDir dir;
  const QString text =
      QString::fromStdString(sampleText(pretty, static_cast<std::size_t>(state.range(0))));
  double longestBlock = 0;
  double inputComplete = 0;
  for (auto _ : state) {
    EditorWindow* window = openAndShow(writeDocument(dir, longKey, 1));
    QApplication::clipboard()->setText(text);
    window->inputEditor()->setFocus();
    QSignalSpy updated(window->generationRun(), &mirel::GenerationRun::outputChanged);
    LoopWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    QTimer::singleShot(0, window->inputEditor(), &QPlainTextEdit::paste);
    updated.wait(600000);
    state.SetIterationTime(clock.nsecsElapsed() / 1e9);
    waitForInput(window);
    inputComplete = std::max(inputComplete, clock.nsecsElapsed() / 1e6);
    longestBlock = std::max(longestBlock, watch.stop());
    delete window;
  }
  state.counters["longest_block_ms"] = longestBlock;
  state.counters["input_complete_ms"] = inputComplete;
}
BENCHMARK(BM_PasteALargeSample)
    ->Arg(40 << 20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// The processor time of the whole process per second of an idle window whose caret stands in a
// 1 MB line (the caret blinks meanwhile).
void BM_IdleWithTheCaretInALongLine(benchmark::State& state) {
  QTemporaryDir dir;
  EditorWindow* window = openAndShow(writeDocument(dir, oneLine, 1 << 20));
  mirel::InputEditor* input = window->inputEditor();
  window->activateWindow();
  input->setFocus();
  QTextCursor cursor = input->textCursor();
  cursor.setPosition(input->document()->characterCount() / 2);
  input->setTextCursor(cursor);
  QTest::qWait(500);
  double busy = 0;
  for (auto _ : state) {
    const double before = processSeconds();
    QTest::qWait(3000);
    busy = (processSeconds() - before) / 3;
    state.SetIterationTime(3);
  }
  state.counters["busy_ms_per_s"] = busy * 1e3;
  delete window;
}
BENCHMARK(BM_IdleWithTheCaretInALongLine)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
