/*
 * Converts the highlighters' UTF-16 strings, fonts, colours and colour runs to and from their Qt
 * forms. Text is converted by reading each 16-bit unit as it is, so lengths and run positions
 * carry over unchanged. Requests for a fixed-pitch font go through fixedPitchOr, which measures
 * each candidate font instead of relying on the font database alone. formatRanges uses toQFont and
 * toQColor to turn one AttributedText into the ranges a QTextLayout paints.
 */
#include "mirel/app/qt_text.h"

#include <cmath>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTextCharFormat>

namespace mirel {

QString toQString(std::u16string_view text) {
  // QChar and char16_t are both 16-bit units, so the cast keeps every unit, and QString copies
  // them, so the view need not outlive the result.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string toU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

bool isFixedPitch(const QFont& font) {
  if (QFontInfo(font).fixedPitch()) return true;
  const QFontMetricsF metrics(font);
  // 'i', 'W' and '.' have very different widths in a proportional font. Requiring narrow > 0 stops
  // a font that measures everything as zero from passing.
  const qreal narrow = metrics.horizontalAdvance(QLatin1Char('i'));
  return narrow > 0 && narrow == metrics.horizontalAdvance(QLatin1Char('W')) &&
         narrow == metrics.horizontalAdvance(QLatin1Char('.'));
}

QFont fixedPitchOr(const QFont& preferred) {
  if (isFixedPitch(preferred)) return preferred;
  const auto withFamily = [&preferred](const QString& family) {
    QFont font = preferred;
    font.setFamilies({family});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
  };
  // These families are tried first, in this order. Installed families that the database marks as
  // fixed-pitch come after them. Every candidate is still measured, so a family that is wrongly
  // marked is skipped.
  static const QStringList common{
      "DejaVu Sans Mono", "Noto Sans Mono", "Liberation Mono", "Cousine",    "Source Code Pro",
      "Ubuntu Mono",      "Hack",           "FreeMono",        "Courier New"};
  QStringList candidates;
  const QStringList installed = QFontDatabase::families();
  for (const QString& family : common) {
    if (installed.contains(family)) candidates.append(family);
  }
  for (const QString& family : installed) {
    if (QFontDatabase::isFixedPitch(family)) candidates.append(family);
  }
  for (const QString& family : candidates) {
    QFont font = withFamily(family);
    if (isFixedPitch(font)) return font;
  }
  // Nothing installed is fixed-pitch: the hint is all that is left to ask for.
  return withFamily(QStringLiteral("monospace"));
}

QFont fixedPitchFont(double pointSize) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // A NaN, zero or negative size keeps the system font's own size. toQFont relies on this when it
  // passes 0.
  if (std::isfinite(pointSize) && pointSize > 0) font.setPointSizeF(pointSize);
  return fixedPitchOr(font);
}

QFont toQFont(const Font& font) {
  QFont result;
  if (font.family.empty() && font.monospaced) {
    result = fixedPitchFont(0);
  } else if (font.family.empty()) {
    result = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  } else {
    result = QFont(QString::fromStdString(font.family));
    // A named family only gets the monospace hint; unlike the empty family, it is not measured or
    // replaced.
    if (font.monospaced) result.setStyleHint(QFont::Monospace);
  }
  if (std::isfinite(font.pointSize) && font.pointSize > 0) result.setPointSizeF(font.pointSize);
  return result;
}

QColor toQColor(Rgb rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

Appearance appearanceOf(const QPalette& palette) {
  // A window lightness of 127 gives dark and 128 gives light.
  return palette.color(QPalette::Window).lightness() < 128 ? Appearance::dark : Appearance::light;
}

QList<QTextLayout::FormatRange> formatRanges(const AttributedText& text, Appearance appearance) {
  QList<QTextLayout::FormatRange> ranges;
  ranges.reserve(static_cast<qsizetype>(text.runs.size()));
  const QFont font = toQFont(text.font);
  for (const ColourRun& run : text.runs) {
    QTextLayout::FormatRange range;
    range.start = run.range.location;
    range.length = run.range.length;
    range.format.setFont(font);
    range.format.setForeground(toQColor(dynamicColorProvider(appearance, run.colour)));
    ranges.append(range);
  }
  return ranges;
}

}  // namespace mirel
