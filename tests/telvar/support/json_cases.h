#pragma once

// Whole texts that standard JSON accepts or rejects, written from its grammar: every reader of
// the application (the engine's grammar, the lint script) must give the same verdicts. None
// relies on what our readers add to the standard (U+0000 as whitespace, a depth limit) or on
// what the standard leaves open (a byte-order mark, an escaped surrogate standing alone).

#include <string_view>
#include <vector>

namespace telvar::testing {

struct JsonCase {
  std::string_view text;
  bool valid;
};

inline const std::vector<JsonCase>& jsonCases() {
  using namespace std::string_view_literals;
  static const std::vector<JsonCase> cases = {
      // Values and containers.
      {"{}", true},
      {"[]", true},
      {" [ ] ", true},
      {"\t{\"a\" : [ ] }\n", true},
      {"\r\n[1,\r\n2]\r\n", true},
      {"{\"a\":1,\"a\":2}", true},
      {"[1,\"a\",true,false,null,{},[]]", true},
      {"\"x\"", true},
      {"1", true},
      {"-0", true},
      {"-0.0e+0", true},
      {"1E5", true},
      {"1e-5", true},
      {"0.5", true},
      {"123456789012345678901234567890", true},
      {"true", true},
      {"false", true},
      {"null", true},
      {"", false},
      {" ", false},
      {"[1,]", false},
      {"[,]", false},
      {"[,1]", false},
      {"[1,,2]", false},
      {"{\"a\":1,}", false},
      {"{,}", false},
      {"[1 2]", false},
      {"{\"a\" 1}", false},
      {"{\"a\":}", false},
      {"{\"a\":1 \"b\":2}", false},
      {"{a:1}", false},
      {"{1:1}", false},
      {"[", false},
      {"{\"a\":1", false},
      {"[1]]", false},
      {"{} {}", false},
      {"nul", false},
      {"nullx", false},
      {"True", false},
      {"'a'", false},
      // Numbers.
      {"01", false},
      {"[01]", false},
      {"1.", false},
      {".5", false},
      {"+1", false},
      {"-", false},
      {"- 1", false},
      {"1e", false},
      {"1e+", false},
      {"0x10", false},
      {"NaN", false},
      {"Infinity", false},
      // Escapes: all eight of one letter, and \u with four hexadecimal digits.
      {R"("\"\\\/\b\f\n\r\t")", true},
      {R"("\u0041\u00e9\uFFFF\u0000")", true},
      {R"("\ud83d\ude00")", true},
      {R"("\x")", false},
      {R"("\a")", false},
      {R"("\u00")", false},
      {R"("\u00G0")", false},
      {R"("\U0041")", false},
      {R"("abc)", false},
      {"\"\\", false},
      // Control characters stand in strings only escaped; DEL may stand raw.
      {"\"a\tb\"", false},
      {"\"a\nb\"", false},
      {"\"a\rb\"", false},
      {"\"\x01\"", false},
      {"\"\x1F\"", false},
      {"\"a\0b\""sv, false},
      {"\"\x7F\"", true},
      // Whitespace is space, tab, line feed and carriage return only.
      {"\f1", false},
      {"\v1", false},
      {"\u00A01", false},
      {"1\u2028", false},
      // Structure is read by code points: a mark after a quotation mark, an escape or a digit is
      // a character of its own.
      {"{\"bio\":\"\uFF9F\u2200\uFF9F\"}", true},
      {"\"\u0301\"", true},
      {"\"a\u0301\"", true},
      {"[\"\u200D\",\"\uFE0F\",\"\U0001F3FB\",\"\u0E31\",\"\u0E33\",\"\u0903\"]", true},
      {"\"\\n\u0301\"", true},
      {"\"\\u0041\u0301\"", true},
      {"{\"k\u0301\":\"\\t\u200D\",\"\\\\\uFE0F\":\"\\\"\U0001F3FB\"}", true},
      {"\"\u0600\"", true},
      {"\"\\\u0301\"", false},
      {"[\"a\"\u0301]", false},
      {"[1\u0301]", false},
      {"1\u0301", false},
      {"\"a\"\u0301", false},
      {"nu\u0301ll", false},
      {"[1,\u0301 2]", false},
      // Text that is not UTF-8.
      {"\"\xFF\"", false},
      {"\"\xC0\xAF\"", false},
      {"\"\xED\xA0\x80\"", false},
      {"\"\xF4\x90\x80\x80\"", false},
      {"[\"a\xC3\"]", false},
  };
  return cases;
}

}  // namespace telvar::testing
