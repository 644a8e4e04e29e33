/*
 * Maps each `Symbol` to the icon names a theme may use for it, and looks them up in order in the
 * current icon theme. `themeIcon` and `hasThemeIcon` share that lookup. `symbolIcon` adds a
 * fallback: one character drawn into a transparent 48×48 pixmap, so a row has a mark even when the
 * theme lacks the picture.
 */
#include "mirel/widgets/symbols.h"

#include <QPainter>
#include <QPixmap>

namespace mirel {

namespace {

// One character per symbol, used only when the theme has none of the symbol's names.
[[nodiscard]] QString fallbackCharacter(Symbol symbol) {
  switch (symbol) {
    case Symbol::link:
      return QStringLiteral("\u2197");
    case Symbol::envelope:
      return QStringLiteral("\u2709");
    case Symbol::star:
      return QStringLiteral("\u2605");
    case Symbol::copy:
      return QStringLiteral("\u2750");
    case Symbol::at:
      return QStringLiteral("@");
    case Symbol::paintbrush:
      return QStringLiteral("\u00B6");
    case Symbol::sliders:
      return QStringLiteral("\u2630");
    case Symbol::gear:
      return QStringLiteral("\u2699");
  }
  // Reached only for a value outside the enum's cases.
  return {};
}

}  // namespace

QStringList symbolIconNames(Symbol symbol) {
  switch (symbol) {
    case Symbol::link:
      return {QStringLiteral("insert-link")};
    case Symbol::envelope:
      return {QStringLiteral("mail-message-new")};
    case Symbol::star:
      return {QStringLiteral("starred")};
    case Symbol::copy:
      return {QStringLiteral("edit-copy")};
    case Symbol::at:
      return {QStringLiteral("im-user")};
    case Symbol::paintbrush:
      return {QStringLiteral("format-justify-left")};
    case Symbol::sliders:
      return {QStringLiteral("configure"), QStringLiteral("preferences-other"),
              QStringLiteral("document-properties")};
    case Symbol::gear:
      return {QStringLiteral("preferences-system"), QStringLiteral("emblem-system")};
  }
  return {};
}

QIcon themeIcon(Symbol symbol) {
  // Order matters: the first name the theme has wins; `sliders` tries three names, `gear` two.
  for (const QString& name : symbolIconNames(symbol)) {
    if (QIcon::hasThemeIcon(name)) return QIcon::fromTheme(name);
  }
  return {};
}

// Runs the full name lookup on every call.
bool hasThemeIcon(Symbol symbol) { return !themeIcon(symbol).isNull(); }

QIcon symbolIcon(Symbol symbol, const QPalette& palette) {
  const QIcon themed = themeIcon(symbol);
  if (!themed.isNull()) return themed;
  // Drawn large with a 32-pixel font on a transparent fill, so the icon scales down cleanly to the
  // button's size.
  QPixmap pixmap(48, 48);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont font = painter.font();
  font.setPixelSize(32);
  painter.setFont(font);
  // The star is drawn in a fixed yellow; every other symbol uses the palette's button text colour.
  painter.setPen(symbol == Symbol::star ? QColor(255, 204, 0)
                                        : palette.color(QPalette::ButtonText));
  painter.drawText(pixmap.rect(), Qt::AlignCenter, fallbackCharacter(symbol));
  // The painter is ended before the pixmap is handed to `QIcon`, while it is no longer being
  // painted on.
  painter.end();
  return QIcon(pixmap);
}

}  // namespace mirel
