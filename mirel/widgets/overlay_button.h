#pragma once

#include <functional>

#include <QColor>
#include <QToolButton>
#include <QWidget>

#include "mirel/widgets/symbols.h"

namespace mirel {

/// "Format" and "Copy": the icon theme's picture of the symbol, or the help text where the theme
/// has none, drawn in the accent colour. Colours are resolved whenever it paints, against the
/// colour of the pane it belongs to, so a switch between light and dark recolours it at once.
class OverlayButton : public QToolButton {
  Q_OBJECT

 public:
  /// `backing` gives the colour of the pane behind the button for the current palette.
  OverlayButton(Symbol symbol, const QString& help, std::function<QColor()> backing,
                QWidget* parent = nullptr);

  [[nodiscard]] QSize sizeHint() const override;
  [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
  /// The colour the picture or text is drawn in: the accent, made readable on the backing.
  [[nodiscard]] QColor glyphColour() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  [[nodiscard]] QFont labelFont() const;

  Symbol m_symbol;
  std::function<QColor()> m_backing;
};

/// A strip along the top of a pane that holds its button at the trailing end, in the pane's own
/// colour: the button sits beside the text, never on it, and the strip keeps its height while the
/// button is hidden so that the text does not jump.
class PaneHeader : public QWidget {
  Q_OBJECT

 public:
  PaneHeader(QToolButton* button, std::function<QColor()> backing, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<QColor()> m_backing;
};

}  // namespace mirel
