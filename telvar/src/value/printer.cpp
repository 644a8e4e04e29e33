#include "telvar/value/printer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "telvar/parse/json_grammar.h"

namespace telvar {
namespace {

const char* escapeOf(char c) {
  switch (c) {
    case '\\':
      return "\\\\";
    case '"':
      return "\\\"";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    default:
      return nullptr;
  }
}

// Whether the printed text of `v` reads back as `v` (see `Printer::faithful`), found before
// printing, for a printer whose text goes out as it is written and cannot be taken back. Every
// text prints faithfully; only a number read as infinity does not.
bool printsFaithfully(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::number:
      // The same test `value` applies while printing, where a NaN or infinite double sets
      // `m_faithful` false.
      return v.numberValue().isInt() || std::isfinite(v.numberValue().doubleValue());
    case Value::Kind::object: {
      const auto& o = v.objectValue();
      for (const auto& [key, member] : o.dictionary.entries()) {
        // Only members are checked: keys are texts, and texts always print faithfully.
        if (!printsFaithfully(member)) return false;
      }
      return true;
    }
    case Value::Kind::array: {
      const auto& values = v.arrayValue().values;
      return std::all_of(values.begin(), values.end(),
                         [](const Value& e) { return printsFaithfully(e); });
    }
    case Value::Kind::null:
      // A null around a value prints as that value, so the inner value decides.
      if (const std::optional<Value> inner = v.nullInner()) return printsFaithfully(*inner);
      return true;
    default:
      return true;
  }
}

// Appends the JSON text of a Value to `m_out`, and `take` hands it over; a drain, when given,
// receives completed pieces and the buffer is emptied between members.
class Printer {
 public:
  explicit Printer(const Indentation& indentation) : m_unit(indentation.effectiveUnit()) {}
  // Hands the text to `drain` in pieces of about `kDrainAt` characters as it is printed.
  Printer(const Indentation& indentation, const Formatter::Drain& drain)
      : m_unit(indentation.effectiveUnit()), m_drain(&drain) {}

  void value(const Value& v, std::int64_t level) {
    switch (v.kind()) {
      case Value::Kind::bool_:
        m_out += v.boolValue() ? "true" : "false";
        break;
      case Value::Kind::number: {
        const auto& n = v.numberValue();
        if (n.isInt()) {
          char buffer[24];
          // 24 characters hold any 64-bit integer, which needs 20 at most with its sign.
          auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, n.intValue());
          m_out.append(buffer, end);
        } else {
          if (!std::isfinite(n.doubleValue())) m_faithful = false;
          m_out += doubleText(n.doubleValue());
        }
        break;
      }
      case Value::Kind::string:
        string(v.stringValue());
        break;
      case Value::Kind::object: {
        const auto& o = v.objectValue();
        m_out += "{\n";
        bool first = true;
        const auto member = [&](const Key& key, const Value* found) {
          settle();
          if (!first) m_out += ",\n";
          first = false;
          pad(level + 1);
          string(key);
          m_out += ": ";
          // A key in the ordered list without a member prints as null.
          value(found ? *found : Value::null(), level + 1);
        };
        // Keys in member order need no look-up, so the entries are printed directly.
        if (o.keysInMemberOrder()) {
          for (const auto& [key, found] : o.dictionary.entries()) member(key, &found);
        } else {
          for (const auto& key : o.orderedKeys()) member(key, o.dictionary.find(key));
        }
        m_out += '\n';
        pad(level);
        m_out += '}';
        break;
      }
      case Value::Kind::array: {
        m_out += "[\n";
        bool first = true;
        for (const auto& element : v.arrayValue().values) {
          settle();
          if (!first) m_out += ",\n";
          first = false;
          pad(level + 1);
          value(element, level + 1);
        }
        m_out += '\n';
        pad(level);
        m_out += ']';
        break;
      }
      case Value::Kind::null:
        if (const std::optional<Value> inner = v.nullInner()) {
          // Printed at the same level: the wrapper adds no nesting.
          value(*inner, level);
        } else {
          m_out += "null";
        }
        break;
      case Value::Kind::empty:
      case Value::Kind::mixed:
        m_out += "null";
        break;
      // These kinds print as one marker character rather than as JSON.
      case Value::Kind::url:
        m_out += '@';
        break;
      case Value::Kind::date:
        m_out += '$';
        break;
      case Value::Kind::enum_:
        m_out += '%';
        break;
      case Value::Kind::dictionary:
        m_out += '~';
        break;
    }
  }

  std::string take() { return std::move(m_out); }
  void reserve(std::size_t bytes) { m_out.reserve(bytes); }
  [[nodiscard]] bool faithful() const { return m_faithful; }

 private:
  static constexpr std::size_t kDrainAt = std::size_t{1} << 20;

  void settle() {
    // Checked only between members and elements, so a piece may exceed kDrainAt by one member's
    // text; without a drain the buffer grows whole.
    if (m_drain && m_out.size() >= kDrainAt) {
      (*m_drain)(m_out);
      m_out.clear();
    }
  }

  void pad(std::int64_t n) {
    for (std::int64_t i = 0; i < n; ++i) m_out += m_unit;
  }

  // Escapes backslash, quote, line feed, carriage return and tab, and the other control
  // characters too, which a reader of JSON takes only escaped.
  void string(std::string_view text) {
    m_out += '"';
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      // Bytes 0x80 and above pass through unchanged, so UTF-8 sequences are copied as runs.
      if (c >= 0x20 && c != '"' && c != '\\') continue;
      m_out.append(text.data() + start, i - start);
      if (const char* e = escapeOf(text[i])) {
        m_out += e;
      } else {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(c));
        m_out += buffer;
      }
      start = i + 1;
    }
    m_out.append(text.data() + start, text.size() - start);
    m_out += '"';
  }

  std::string_view m_unit;
  std::string m_out;
  bool m_faithful = true;
  const Formatter::Drain* m_drain = nullptr;
};

// Only space, tab, line feed, carriage return and NUL may make up the unit; any other character
// makes `format` return the input.
bool isWhitespaceUnit(std::string_view unit) {
  for (char c : unit) {
    if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\0') return false;
  }
  return true;
}

// Whether the text holds an escape of a surrogate, which the grammar reads as "_".
bool hasEscapedSurrogate(std::string_view text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '\\') continue;
    if (text[i + 1] == 'u' && i + 3 < text.size()) {
      char a = text[i + 2];
      char b = static_cast<char>(text[i + 3] | 0x20);
      if ((a == 'd' || a == 'D') && b >= '8' && b <= 'f' && (b <= '9' || b >= 'a')) return true;
    }
    // A backslash and the character after it are stepped over as one pair, so the second of two
    // backslashes is never taken as the start of an escape.
    ++i;  // skip the escaped character, so "\\\\u" is not read as an escape
  }
  return false;
}

}  // namespace

std::string doubleText(double d) {
  if (std::isnan(d)) return "nan";
  if (std::isinf(d)) return d < 0 ? "-inf" : "inf";
  if (d == 0) return std::signbit(d) ? "-0.0" : "0.0";
  // Shortest round-trip digits in scientific form, then laid out plain or with an exponent.
  char buffer[64];
  // to_chars in scientific form gives the shortest digits that round-trip, e.g. 1234.5 as
  // 1.2345e+03.
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::scientific);
  std::string_view sci(buffer, static_cast<std::size_t>(end - buffer));
  const bool negative = sci[0] == '-';
  if (negative) sci.remove_prefix(1);
  std::size_t e = sci.find('e');
  std::string digits;
  for (char c : sci.substr(0, e)) {
    if (c != '.') digits += c;
  }
  int exponent = 0;
  std::from_chars(sci.data() + e + 1 + (sci[e + 1] == '+' ? 1 : 0), sci.data() + sci.size(),
                  exponent);
  std::string out = negative ? "-" : "";
  const double magnitude = std::fabs(d);
  // Magnitudes from 1e-4 up to 2^53 print plain; the others keep an exponent, e.g. 1e20 as 1e+20
  // and 0.00001 as 1e-05.
  if (magnitude >= 1e-4 && magnitude < 9007199254740992.0) {
    if (exponent >= 0) {
      auto intDigits = static_cast<std::size_t>(exponent) + 1;
      // Example: 100 has digits "1" and exponent 2, so two zeros and ".0" follow: 100.0; 1234.5
      // has five digits, split after four into 1234.5.
      if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
        out += ".0";
      } else {
        out += digits.substr(0, intDigits);
        out += '.';
        out += digits.substr(intDigits);
      }
    } else {
      // Example: 0.00123 has exponent -3, giving "0.", then two zeros, then 123.
      out += "0.";
      out.append(static_cast<std::size_t>(-exponent - 1), '0');
      out += digits;
    }
    return out;
  }
  out += digits.substr(0, 1);
  if (digits.size() > 1) {
    out += '.';
    out += digits.substr(1);
  }
  char exp[16];
  // The exponent keeps at least two digits, e.g. e+20, e-05, e+308.
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  out += exp;
  return out;
}

std::string jsonText(const Value& value, const Indentation& indentation) {
  Printer printer(indentation);
  // Printing starts at the indentation's level; the opening bracket gets no padding, only the
  // nested lines and the closing bracket do.
  printer.value(value, indentation.effectiveLevel());
  return printer.take();
}

std::string Formatter::format(std::string_view text, const Indentation& indentation) {
  return format(text, indentation, {});
}

std::string Formatter::format(std::string_view text, const Indentation& indentation,
                              const Formatter::Drain& drain) {
  auto parsed = jsonValueParser().parse(text);
  if (!parsed) return std::string(text);
  // The prefix the parser read, which the surrogate test scans.
  std::string_view consumed = text.substr(0, text.size() - parsed->rest.text.size());
  if (!isWhitespaceUnit(indentation.effectiveUnit()) || hasEscapedSurrogate(consumed)) {
    return std::string(text);
  }
  if (drain) {
    // What goes out cannot be taken back: whether the printed text reads back the same is
    // known before anything is printed.
    if (!printsFaithfully(parsed->output)) return std::string(text);
    Printer printer(indentation, drain);
    printer.value(parsed->output, indentation.effectiveLevel());
    return printer.take();
  }
  Printer printer(indentation);
  // Printed with indentation the text grows; room set aside at once saves copying it over and
  // over while it does (room never written costs no memory).
  printer.reserve(text.size() + std::min(text.size(), std::size_t{64} << 20));
  printer.value(parsed->output, indentation.effectiveLevel());
  // Without a drain the whole text is printed first, and it is dropped if a double turned out not
  // finite.
  if (!printer.faithful()) return std::string(text);
  return printer.take();
}

Outcome Formatter::checkedFormat(std::string_view text, const Indentation& indentation) noexcept {
  return guarded([&] { return format(text, indentation); });
}

Outcome Formatter::checkedFormat(std::string_view text, const Indentation& indentation,
                                 const Formatter::Drain& drain) noexcept {
  return guarded([&] { return format(text, indentation, drain); });
}

std::optional<std::pair<Value, std::string>> Formatter::parse(std::string_view text) {
  auto parsed = jsonValueParser().parse(text);
  if (!parsed) return std::nullopt;
  // The parsed value, paired with the text the parser left unread.
  return std::make_pair(std::move(parsed->output), std::string(parsed->rest.text));
}

}  // namespace telvar
