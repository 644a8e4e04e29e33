/*
 * Implements the settings object over one QSettings store. Each getter reads its key and falls
 * back to a constant when the key is absent or cannot be converted. Each setter reads the old
 * value first, writes the new one, and emits its change signal only when the two differ. Options
 * data is stored under a key chosen per output type. The Schema and Swift defaults are encoded
 * from engine options once per process.
 */
#include "mirel/app/app_settings.h"

#include <algorithm>
#include <cmath>

#include <QCoreApplication>
#include <QVariant>

namespace mirel {
namespace {

constexpr double kDefaultFontSize = 15;

const char* const kFontSize = "fontSize";
const char* const kDefaultIndentationUnit = "defaultIndentationUnit";
const char* const kDefaultOutputType = "defaultOutputType";
const char* const kInferCount = "inferCount";

// The start-up options of Schema and Swift: value options that detect URLs and both kinds of
// dates, every other field unset, in the engine's own JSON coding.
template <class Options>
QByteArray startUpOptionsData() {
  // If building or encoding the options throws, the default becomes empty data, the same as the
  // other four types get.
  try {
    const Options options{telvar::ValueMeta(true, true, true)};
    return QByteArray::fromStdString(telvar::toJson(options).dump());
  } catch (...) {
    return {};
  }
}

}  // namespace

AppSettings& AppSettings::shared() {
  static AppSettings* const instance = new AppSettings;
  return *instance;
}

AppSettings::AppSettings() : m_store(QStringLiteral("Mirel"), QStringLiteral("Mirel")) {
  // Writes reach the file when the event loop next runs; the last ones before quitting too.
  if (QCoreApplication* application = QCoreApplication::instance()) {
    // The sync on quit is connected only if an application object already exists when shared() is
    // first called.
    connect(application, &QCoreApplication::aboutToQuit, this, [this] { m_store.sync(); });
  }
}

double AppSettings::fontSize() const {
  bool ok = false;
  const double value = m_store.value(kFontSize).toDouble(&ok);
  // The ok flag is false for an absent key or non-numeric text. An infinite or NaN value also
  // reads as 15, but a finite value outside 8 to 32 is returned as stored; clamping is left to
  // usableFontSize.
  return ok && std::isfinite(value) ? value : kDefaultFontSize;
}

double AppSettings::usableFontSize(double points) {
  // NaN compares false with everything, so std::clamp would pass it through; it is caught first.
  // For example, 100 becomes 32 and 3 becomes 8.
  if (std::isnan(points)) return kDefaultFontSize;
  return std::clamp(points, kSmallestFontSize, kLargestFontSize);
}

void AppSettings::setFontSize(double points) {
  // Because the old value is read through the getter, storing 15 while nothing is stored writes
  // the key but emits no signal.
  const double old = fontSize();
  m_store.setValue(kFontSize, points);
  if (old != points) emit fontSizeChanged(points);
}

QString AppSettings::defaultIndentationUnit() const {
  const QVariant value = m_store.value(kDefaultIndentationUnit);
  // Only an absent key gives two spaces; a stored empty string reads back as empty.
  return value.isValid() ? value.toString() : QStringLiteral("  ");
}

void AppSettings::setDefaultIndentationUnit(const QString& unit) {
  const QString old = defaultIndentationUnit();
  m_store.setValue(kDefaultIndentationUnit, unit);
  if (old != unit) emit defaultIndentationUnitChanged(unit);
}

telvar::OutputType AppSettings::defaultOutputType() const {
  const std::string text = m_store.value(kDefaultOutputType).toString().toStdString();
  return telvar::enumFromRawValue<telvar::OutputType>(text).value_or(telvar::OutputType::swift);
}

void AppSettings::setDefaultOutputType(telvar::OutputType type) {
  const telvar::OutputType old = defaultOutputType();
  // The raw-value text is what defaultOutputType parses back with enumFromRawValue.
  m_store.setValue(kDefaultOutputType, QString::fromLatin1(telvar::rawValue(type)));
  if (old != type) emit defaultOutputTypeChanged(type);
}

qint64 AppSettings::inferCount() const {
  bool ok = false;
  const qint64 value = m_store.value(kInferCount).toLongLong(&ok);
  // An absent or non-numeric value reads as 0.
  return ok ? value : 0;
}

void AppSettings::setInferCount(qint64 count) { m_store.setValue(kInferCount, count); }

QByteArray AppSettings::optionsData(telvar::OutputType type) const {
  const QVariant value = m_store.value(optionsDataKey(type));
  // A stored empty byte array is still valid and is returned as empty, not replaced by the
  // default.
  return value.isValid() ? value.toByteArray() : defaultOptionsData(type);
}

void AppSettings::setOptionsData(telvar::OutputType type, const QByteArray& data) {
  m_store.setValue(optionsDataKey(type), data);
}

QString AppSettings::optionsDataKey(telvar::OutputType type) {
  switch (type) {
    case telvar::OutputType::schema:
      return QStringLiteral("previousSchemaOptionsData");
    case telvar::OutputType::swift:
      return QStringLiteral("previousSwiftOptionsData");
    case telvar::OutputType::kotlin:
      return QStringLiteral("previousKotlinOptionsData");
    case telvar::OutputType::dart:
      return QStringLiteral("previousDartOptionsData");
    case telvar::OutputType::go:
      return QStringLiteral("previousGoOptionsData");
    case telvar::OutputType::proto:
      return QStringLiteral("previousProtoOptionsData");
  }
  // Reached only when the type holds a value outside the listed cases; it falls back to the Swift
  // key.
  return QStringLiteral("previousSwiftOptionsData");
}

QByteArray AppSettings::defaultOptionsData(telvar::OutputType type) {
  // Computed once per process, as the stored values are created once.
  static const QByteArray schema = startUpOptionsData<telvar::SchemaOptions>();
  static const QByteArray swift = startUpOptionsData<telvar::SwiftOptions>();
  switch (type) {
    case telvar::OutputType::schema:
      return schema;
    case telvar::OutputType::swift:
      return swift;
    // Kotlin, Dart, Go and Proto take empty data.
    default:
      return {};
  }
}

}  // namespace mirel
