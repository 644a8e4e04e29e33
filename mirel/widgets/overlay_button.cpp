/*
 * Provides a tool button that draws either the icon theme's picture of its symbol, tinted in one
 * colour, or its help text as a bold label. It also provides a header strip that fills itself with
 * a pane's colour and holds a button at its trailing end. Both call a `backing` function on every
 * paint and size query that needs it, so their colours follow the current palette without being
 * stored. The button's size hint switches between an icon-based and a text-based size depending on
 * whether the theme has the symbol.
 */
#include "mirel/widgets/overlay_button.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>

#include "mirel/options/form_blocks.h"

namespace mirel {

namespace {

// Used as the icon's side and as the least content height of a text label.
constexpr int kIconSize = 20;

}  // namespace

OverlayButton::OverlayButton(Symbol symbol, const QString& help, std::function<QColor()> backing,
                             QWidget* parent)
    : QToolButton(parent), m_symbol(symbol), m_backing(std::move(backing)) {
  setText(help);
  setToolTip(help);
  setAccessibleName(help);
  setAutoRaise(true);
  setIconSize(QSize(kIconSize, kIconSize));
  setCursor(Qt::ArrowCursor);
  setFocusPolicy(Qt::NoFocus);
  // Hidden while the output is not code; the strip it stands in keeps its place meanwhile.
  QSizePolicy policy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // Keeps the button's space in the layout while it is hidden.
  policy.setRetainSizeWhenHidden(true);
  setSizePolicy(policy);
}

QFont OverlayButton::labelFont() const {
  // A step above the text around it, as a title is.
  QFont title = font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.2);
  return title;
}

QSize OverlayButton::sizeHint() const {
  // Icon case: 20×20 plus padding gives 32×28. Text case: width is the label's advance plus 14,
  // height the larger of font height and 20 plus 8, e.g. font height 17 gives 28.
  if (hasThemeIcon(m_symbol)) return iconSize() + QSize(12, 8);
  const QFontMetrics metrics(labelFont());
  return QSize(metrics.horizontalAdvance(text()) + 14, std::max(metrics.height(), kIconSize) + 8);
}

QColor OverlayButton::glyphColour() const {
  // `m_backing` is called here on every paint, so it must stay callable for the button's whole
  // life.
  return readableOn(accentColour(palette()), m_backing());
}

void OverlayButton::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (isDown() || underMouse()) {
    QColor hover = palette().color(QPalette::WindowText);
    // Pressed draws a stronger veil of the text colour than hover; the half-pixel inset keeps the
    // antialiased edge inside the widget.
    hover.setAlphaF(isDown() ? 0.16f : 0.09f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hover);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
  }
  const QColor colour = glyphColour();
  const QIcon icon = themeIcon(m_symbol);
  if (!icon.isNull()) {
    // Theme pictures are drawn in the theme's own grey; only their shape is kept.
    const qreal ratio = devicePixelRatioF();
    // Rendered at the device pixel ratio for sharpness; its device-independent size below is the
    // logical size used for centring.
    QPixmap glyph = icon.pixmap(iconSize(), ratio);
    {
      QPainter tint(&glyph);
      // SourceIn keeps the picture's alpha and replaces every colour with `colour`.
      tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
      tint.fillRect(glyph.rect(), colour);
    }
    const QSize shown = glyph.deviceIndependentSize().toSize();
    painter.drawPixmap(QPoint((width() - shown.width()) / 2, (height() - shown.height()) / 2),
                       glyph);
    return;
  }
  painter.setFont(labelFont());
  painter.setPen(colour);
  painter.drawText(rect(), Qt::AlignCenter, text());
}

PaneHeader::PaneHeader(QToolButton* button, std::function<QColor()> backing, QWidget* parent)
    : QWidget(parent), m_backing(std::move(backing)) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 3, 6, 3);
  row->addStretch(1);
  // The button is moved into this strip; the stretch added before it pushes it to the trailing
  // end.
  button->setParent(this);
  row->addWidget(button);
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PaneHeader::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.fillRect(rect(), m_backing());
}

}  // namespace mirel
