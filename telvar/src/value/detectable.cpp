#include "telvar/value/detectable.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "telvar/value/iso8601.h"
#include "telvar/value/url.h"

namespace telvar {
namespace {

constexpr std::int64_t kFirstIntegerInterval = 1000000001;
constexpr double kDoubleIntervalAbove = 1000000000.0;

// The POSIX locale, made once: the number test must not follow the process's own locale.
locale_t posixLocale() {
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t{});
  return locale;
}

}  // namespace

bool isTimeIntervalText(std::string_view view) {
  if (view.empty()) return false;
  // A number strtod reads begins with a sign, a digit, a point, "inf" or "nan": most texts are
  // refused here without a copy (a blank would be skipped over by strtod, so it is refused too).
  const char first = view.front();
  if ((first < '0' || first > '9') && first != '+' && first != '-' && first != '.' &&
      first != 'i' && first != 'I' && first != 'n' && first != 'N') {
    return false;
  }
  const std::string text(view);  // strtod reads up to a terminating zero
  char* end = nullptr;
  const locale_t locale = posixLocale();
  const double number = locale ? strtod_l(text.c_str(), &end, locale) : strtod(text.c_str(), &end);
  // An embedded U+0000 stops the conversion early, so such a text is refused here too.
  return end == text.c_str() + text.size() && number > kDoubleIntervalAbove;
}

bool isIso8601Text(std::string_view text) {
  return isIso8601DateTime(text, Iso8601Format::internetDateTime) ||
         isIso8601DateTime(text, Iso8601Format::internetDateTimeWithFractionalSeconds);
}

TextClass textClassOf(std::string_view text) {
  if (isUrlWithHost(text)) return TextClass::url;
  if (isIso8601Text(text)) return TextClass::iso8601Date;
  if (isTimeIntervalText(text)) return TextClass::intervalDate;
  return TextClass::plain;
}

bool isIntervalNumber(const Value::Number& number) {
  return number.isInt() ? number.intValue() >= kFirstIntegerInterval
                        : number.doubleValue() > kDoubleIntervalAbove;
}

}  // namespace telvar
