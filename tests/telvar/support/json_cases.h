#pragma once

// Whole texts that standard JSON accepts or rejects, written from its grammar: every reader of
// the application (the engine's grammar, the lint script) must give the same verdicts. None
// relies on what our readers add to the standard (U+0000 as whitespace, raw control characters
// in strings, one comma ending an array, a depth limit) or on what the standard leaves open (a
// byte-order mark, an escaped surrogate standing alone). What our readers add has cases of its
// own, and a rewrite into standard JSON for comparing with another reader.

#include <cstddef>
#include <cstdio>
#include <string>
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
      // DEL is no control character JSON needs escaped.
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

// Whole texts on which our readers widen the standard, with our readers' verdicts: U+0000 is
// whitespace, raw control characters may stand in strings, and one comma may end an array's
// elements or stand alone between its brackets, but not end an object's members.
inline const std::vector<JsonCase>& widenedCases() {
  using namespace std::string_view_literals;
  static const std::vector<JsonCase> cases = {
      {"[1,]", true},
      {"[,]", true},
      {" [ 1 , \"a\" , ] ", true},
      {"[\r\n1,\r\n]", true},
      {"[[1,],{\"a\":[,]},]", true},
      {"{\"a\":[1,]}", true},
      {"[1,,]", false},
      {"[,1]", false},
      {"[,,]", false},
      {"[1,,2,]", false},
      {"[,]]", false},
      {"{\"a\":1,}", false},
      {"{\"a\":[1],}", false},
      {"{,}", false},
      {"\"a\tb\"", true},
      {"\"a\nb\"", true},
      {"\"\r\n\"", true},
      {"\"\x01\x1F\"", true},
      {"\"a\0b\""sv, true},
      {"{\"k\x08\":[\"\\n\x02\"]}", true},
      {"\"\\\t\"", false},
      {"\"\\u00\x01\x01\"", false},
      {"[1,\0 2]\0"sv, true},
      {"[\"a\",\0]"sv, true},
  };
  return cases;
}

// `text` with what our readers add to the standard written as the standard has it: a raw control
// character in a string escaped, U+0000 outside strings a space, and a comma that only whitespace
// parts from a closing bracket dropped. A standard reader's verdict on the result is our readers'
// verdict on `text`, and what it reads is what ours read.
inline std::string standardForm(std::string_view text) {
  const auto isSpace = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\0';
  };
  std::string out;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '"') {
        inString = false;
      } else if (c == '\\' && i + 1 < text.size()) {
        // What follows a backslash is never the string's end, and is left as it is.
        out += c;
        out += text[++i];
        continue;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
        out += escape;
        continue;
      }
      out += c;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '\0') {
      out += ' ';
      continue;
    } else if (c == ',') {
      std::size_t next = i + 1;
      while (next < text.size() && isSpace(text[next])) ++next;
      if (next < text.size() && text[next] == ']') continue;
    }
    out += c;
  }
  return out;
}

}  // namespace telvar::testing
