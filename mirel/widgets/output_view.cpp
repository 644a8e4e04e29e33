/*
 * Shows an `AttributedText` as read-only, selectable plain text whose colours come from the
 * output's runs. `setOutput` stores the output and either recolours the existing document or
 * rebuilds it, possibly from a `DisplayText` that cuts over-long lines. `OutputHighlighter` reads
 * the stored output and that `DisplayText` whenever a block is highlighted, so both must be
 * current before the document changes. Colours and the background are resolved from the palette at
 * highlight or paint time. A palette change therefore triggers a full rehighlight. Copying from
 * cut text maps the selection back to the output's own characters.
 */
#include "mirel/widgets/output_view.h"

#include <algorithm>

#include <QEvent>
#include <QMimeData>
#include <QPainter>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include "mirel/app/qt_text.h"
#include "mirel/widgets/long_text.h"

namespace mirel {

/// Colours each block of the view from the output's runs, resolved for the view's palette.
class OutputHighlighter : public QSyntaxHighlighter {
 public:
  OutputHighlighter(OutputView* view) : QSyntaxHighlighter(view->document()), m_view(view) {}

 protected:
  void highlightBlock(const QString& text) override {
    const AttributedText& output = m_view->output();
    // With no runs or an empty block, the block keeps the widget's default format.
    if (output.runs.empty() || text.isEmpty()) return;
    const Appearance appearance = appearanceOf(m_view->palette());
    // The shown document can differ from the output text when lines were cut, so the block's
    // position is mapped back to a position in the output before it is compared with the runs.
    const int blockStart =
        static_cast<int>(m_view->m_display.sourcePosition(currentBlock().position()));
    const int blockEnd = blockStart + static_cast<int>(text.size());
    // The first run that ends after the block starts.
    auto run = std::upper_bound(output.runs.begin(), output.runs.end(), blockStart,
                                [](int position, const ColourRun& r) {
                                  return position < r.range.location + r.range.length;
                                });
    // Stops at the first run that starts at or after the block's end.
    for (; run != output.runs.end() && run->range.location < blockEnd; ++run) {
      // The run is clipped to the block, and the format offset is made relative to the block.
      // Example: block 10..20 and a run at 8 of length 5 give from 10 and to 13, so setFormat(0,
      // 3).
      const int from = std::max(blockStart, run->range.location);
      const int to = std::min(blockEnd, run->range.location + run->range.length);
      if (to > from) {
        setFormat(from - blockStart, to - from,
                  toQColor(dynamicColorProvider(appearance, run->colour)));
      }
    }
  }

 private:
  OutputView* m_view;
};

OutputView::OutputView(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setUndoRedoEnabled(false);
  setFrameShape(QFrame::NoFrame);
  document()->setDocumentMargin(8);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFontSize(15);
  // Created last, after the font is set; it is attached to the view's own document.
  m_highlighter = new OutputHighlighter(this);
}

OutputView::~OutputView() = default;

void OutputView::setFontSize(double pointSize) {
  // A size of zero or below falls back to 15 points.
  setFont(withoutShaping(fixedPitchFont(pointSize > 0 ? pointSize : 15)));
}

void OutputView::setOutput(const AttributedText& output) {
  // The same text again (a new size, say) keeps the reader's place and selection.
  const bool same = output.text == m_output.text && !document()->isEmpty();
  m_output = output;
  if (output.font.pointSize > 0) setFont(withoutShaping(toQFont(output.font)));
  if (same) {
    // Only the colours are redone; the document is not replaced, so the cursor, selection and
    // scroll position stay.
    m_highlighter->rehighlight();
  } else {
    QString shown = toQString(output.text);
    // Reset first, so that cuts made for an earlier output never apply to uncut text.
    m_display = DisplayText();
    if (DisplayText::needsCuts(shown, DisplayText::longestOutputLine)) {
      m_display = DisplayText::of(shown, DisplayText::longestOutputLine);
      shown = m_display.takeText();
    }
    setWrapModeFor(this, shown);
    // Setting the text runs the highlighter at once, which reads `m_output` and `m_display`; both
    // are already updated above.
    setPlainText(shown);
  }
  viewport()->update();
}

QMimeData* OutputView::createMimeDataFromSelection() const {
  // When lines were cut, the selection's positions are display positions, so `sourceText` resolves
  // them against the output's own text.
  if (!m_display.isCut()) return QPlainTextEdit::createMimeDataFromSelection();
  auto* data = new QMimeData;
  const QTextCursor selection = textCursor();
  data->setText(m_display.sourceText(toQString(m_output.text), selection.selectionStart(),
                                     selection.selectionEnd()));
  return data;
}

QColor OutputView::backgroundColour() const {
  return toQColor(dynamicColorProvider(appearanceOf(palette()), background));
}

void OutputView::paintEvent(QPaintEvent* event) {
  m_caretGlyphs.update(this);
  {
    QPainter painter(viewport());
    // The painter is scoped so that it ends before the base class paints the text over this fill
    // on the same viewport.
    painter.fillRect(event->rect(), backgroundColour());
  }
  QPlainTextEdit::paintEvent(event);
}

void OutputView::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) {
    // Colours are resolved from the palette only while highlighting, so a palette change must
    // rehighlight every block.
    m_highlighter->rehighlight();
    viewport()->update();
  }
}

}  // namespace mirel
