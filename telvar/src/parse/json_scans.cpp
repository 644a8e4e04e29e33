/*
 * Turns a number's text, as the grammar reads it, into a value. The text overload gives a 64-bit
 * integer when the text has no point or exponent and fits. Otherwise it gives a double, and a
 * double beyond range becomes infinity or zero with the text's sign. The NumberText overload
 * converts by arithmetic on the digits gathered during the scan where that is exact, and otherwise
 * falls back to the text overload.
 */
#include "parse/json_scans.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace telvar::detail {

Value numberValue(std::string_view text) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  bool integral = true;
  for (char c : text) integral = integral && c != '.' && c != 'e' && c != 'E';
  if (integral) {
    std::int64_t i = 0;
    auto [ptr, ec] = std::from_chars(first, last, i);
    // An integer too long for int64, such as "9223372036854775808", fails here and is read as a
    // double below.
    if (ec == std::errc() && ptr == last) return Value::number(Value::Number::int_(i));
  }
  double d = 0;
  auto [ptr, ec] = std::from_chars(first, last, d);
  if (ec == std::errc::result_out_of_range) {
    // Beyond the range of a double: infinity when the magnitude is too large, zero when it is
    // too small, with the text's sign. The decimal exponent of the first significant digit
    // tells which.
    const bool negative = text[0] == '-';
    std::size_t mantissaEnd = text.find_first_of("eE");
    if (mantissaEnd == std::string_view::npos) mantissaEnd = text.size();
    long exponent = 0;
    if (mantissaEnd < text.size()) {
      std::string_view e = text.substr(mantissaEnd + 1);
      bool negativeExponent = !e.empty() && e[0] == '-';
      if (!e.empty() && (e[0] == '-' || e[0] == '+')) e.remove_prefix(1);
      // The cap keeps a long exponent from overflowing `long`; it still decides the sign of
      // `exponent + position`.
      for (char c : e) exponent = std::min(exponent * 10 + (c - '0'), 100000L);
      if (negativeExponent) exponent = -exponent;
    }
    std::string_view mantissa(text.data() + (negative ? 1 : 0), mantissaEnd - (negative ? 1 : 0));
    std::size_t point = mantissa.find('.');
    if (point == std::string_view::npos) point = mantissa.size();
    std::size_t firstDigit = mantissa.find_first_not_of("0.");
    // `position` puts the value at 0.d times ten to it. For "123.4" it is 3. For "0.05" it is -1.
    // So "1e400" gives 401 and infinity, and "1e-400" gives -399 and zero.
    long position = firstDigit == std::string_view::npos
                        ? 0
                        : (firstDigit < point ? static_cast<long>(point - firstDigit)
                                              : -static_cast<long>(firstDigit - point - 1));
    const bool tooLarge = firstDigit != std::string_view::npos && exponent + position > 0;
    d = tooLarge ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) d = -d;
  }
  return Value::number(Value::Number::double_(d));
}

Value numberValue(const NumberText& n) {
  if (n.exact) {
    if (n.integral) {
      const auto i = static_cast<std::int64_t>(n.digits);
      return Value::number(Value::Number::int_(n.negative ? -i : i));
    }
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Both the digits and the power are exact doubles, so the one rounding gives the right result.
    // For "1.5", 15 / 1e1.
    if (n.digits <= (std::uint64_t{1} << 53) && n.exponent10 >= -22 && n.exponent10 <= 22) {
      const auto m = static_cast<double>(n.digits);
      double d = n.exponent10 < 0 ? m / kPowers[-n.exponent10] : m * kPowers[n.exponent10];
      return Value::number(Value::Number::double_(n.negative ? -d : d));
    }
  }
  return numberValue(n.text);
}

}  // namespace telvar::detail
