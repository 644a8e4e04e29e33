// Which detection a text or number would fall under, so that merging and detection agree.
#pragma once

#include <string_view>

#include "telvar/value/value.h"

namespace telvar {

/// What date or URL detection could make of a text, whichever detection is on. The classes do
/// not overlap: a text is tried in detection's order (URL, internet date-time, time interval).
enum class TextClass {
  plain,         // no detection takes it
  url,           // an absolute URL with a host
  iso8601Date,   // an internet date-time, with or without a fraction of a second
  intervalDate,  // wholly a number above 1000000000.0, as strtod reads it
};

/// The class of `text`. Pure and thread-safe.
[[nodiscard]] TextClass textClassOf(std::string_view text);

/// Whether time-interval detection takes `number` for a date: an integer from 1000000001 on, a
/// double above 1000000000.0.
[[nodiscard]] bool isIntervalNumber(const Value::Number& number);

/// Whether all of `text` is an internet date-time that date detection takes.
[[nodiscard]] bool isIso8601Text(std::string_view text);

/// Whether all of `text` is one number above 1000000000.0 as strtod reads it in the POSIX locale
/// (signs, exponents, hexadecimal forms, "inf" and "nan" included; no leading blank).
[[nodiscard]] bool isTimeIntervalText(std::string_view text);

}  // namespace telvar
