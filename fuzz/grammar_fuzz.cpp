// Parses arbitrary bytes with the JSON grammar and checks what "Format" promises: formatting is
// idempotent, and a text it changes parses to the value the original parses to. The grammar must
// also read whole exactly the texts that nlohmann-json's reader accepts, where the two agree on
// what JSON is.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "telvar/parse/json_grammar.h"
#include "telvar/value/printer.h"

namespace {

[[noreturn]] void violation(const char* what, std::string_view input, std::string_view output) {
  std::fprintf(stderr, "grammar_fuzz: %s\ninput (%zu bytes): %.*s\noutput: %.*s\n", what,
               input.size(), static_cast<int>(input.size()), input.data(),
               static_cast<int>(output.size()), output.data());
  std::abort();
}

// Whether the standard leaves the verdict on `text` open or our reader adds to it: U+0000 is
// whitespace to us, a byte-order mark may be skipped, an escaped surrogate may stand alone, a
// number may be too large for a double, and we read no deeper than 512 levels.
bool verdictsMayDiffer(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return true;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") return true;
  std::size_t opened = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '[' || text[i] == '{') ++opened;
    if (text[i] == '\\' && i + 2 < text.size() && text[i + 1] == 'u' &&
        (text[i + 2] == 'd' || text[i + 2] == 'D')) {
      return true;
    }
  }
  return opened > static_cast<std::size_t>(telvar::kMaxJsonDepth);
}

// Whether `v` holds a number too large for a double (which the other reader refuses).
bool holdsInfinity(const telvar::Value& v) {
  switch (v.kind()) {
    case telvar::Value::Kind::number:
      return !v.numberValue().isInt() && std::isinf(v.numberValue().doubleValue());
    case telvar::Value::Kind::array:
      for (const auto& element : v.arrayValue().values) {
        if (holdsInfinity(element)) return true;
      }
      return false;
    case telvar::Value::Kind::object:
      for (const auto& member : v.objectValue().dictionary.entries()) {
        if (holdsInfinity(member.second)) return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the indentation, so that units and levels vary too.
  telvar::Indentation indentation;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!text.empty()) {
    static const char* const kUnits[] = {"  ", "\t", "", " ", "\r\n", "    "};
    const auto selector = static_cast<unsigned char>(text[0]);
    indentation.unit = kUnits[selector % 6];
    indentation.level = static_cast<std::int64_t>(selector / 6) - 20;
    text.remove_prefix(1);
  }

  const auto original = telvar::Formatter::parse(text);
  if (!verdictsMayDiffer(text)) {
    const bool whole = original && original->second.empty();
    if (whole != nlohmann::json::accept(text) && !(whole && holdsInfinity(original->first))) {
      violation(whole ? "read whole a text that is not JSON" : "refused a JSON text", text, "");
    }
  }
  const std::string formatted = telvar::Formatter::format(text, indentation);
  if (!original && formatted != text)
    violation("changed a text that does not parse", text, formatted);
  if (formatted == text) return 0;

  const auto reparsed = telvar::Formatter::parse(formatted);
  if (!reparsed) violation("formatted text does not parse", text, formatted);
  if (!reparsed->second.empty()) violation("formatted text has a rest", text, formatted);
  if (!(reparsed->first == original->first))
    violation("formatted text reads back differently", text, formatted);
  if (telvar::Formatter::format(formatted, indentation) != formatted) {
    violation("formatting is not idempotent", text, formatted);
  }
  return 0;
}
