// A small JSON checker for the lint message: jsonlint.parse(text) returns nothing for a text
// that holds one JSON value, and otherwise throws an Error whose message gives the line and
// column of the first problem, that line with a caret under the place, what was expected there
// and what was found.
//
// It accepts and rejects what the application's own JSON reader does: standard JSON, where
// U+0000 also counts as whitespace, and nesting no deeper than 512 arrays and objects.
//
// It runs without recursion, in time linear in the text, so no input can exhaust the stack or
// hang it. Strings are searched with indexOf and numbers and whitespace matched with simple
// regular expressions, which run natively; the reader steps from token to token, in batches.
var jsonlint = (function () {
  "use strict";

  var MAX_DEPTH = 512;
  var EXCERPT_BEFORE = 40;
  var EXCERPT_AFTER = 30;

  var VALUE = "a value (an object, array, string, number, true, false or null)";
  var ESCAPE = "an escape (\\\", \\\\, \\/, \\n, \\r, \\t or \\u and four hexadecimal digits)";

  // What the reader expects next.
  var VALUE_NEXT = 0;        // a value
  var ELEMENT_NEXT = 1;      // a value or "]" (after "[")
  var MEMBER_FIRST = 2;      // a member name or "}" (after "{")
  var MEMBER_NEXT = 3;       // a member name (after a comma in an object)
  var AFTER_VALUE = 4;       // a comma, the container's end, or the end of the text

  // Neither pattern repeats a group: such patterns are matched reliably and compiled.
  var WHITESPACE = /[ \t\n\r\u0000]*/y;
  var NUMBER_AT = /-?(?:0|[1-9][0-9]*)(?:\.[0-9]+)?(?:[eE][+-]?[0-9]+)?/y;

  var text = "";
  var pos = 0;
  var state = VALUE_NEXT;
  var stack = [];  // 0x7b or 0x5b for each open object or array, innermost last
  var nextBackslash = -1;
  var nextControl = -1;  // the first control character at or after the string being read
  var CONTROL = /[\u0000-\u001f]/g;

  // The first control character at or after `at`, or -1.
  function controlFrom(at) {
    CONTROL.lastIndex = at;
    var match = CONTROL.exec(text);
    return match ? match.index : -1;
  }

  function isHexDigit(c) {
    return (c >= 0x30 && c <= 0x39) || (c >= 0x41 && c <= 0x46) || (c >= 0x61 && c <= 0x66);
  }

  function hex(c) {
    var digits = c.toString(16).toUpperCase();
    while (digits.length < 4) digits = "0" + digits;
    return "U+" + digits;
  }

  // Characters that look like nothing or like a plain space, named as Unicode names them, so that
  // the message says what is there. Control characters take their usual names.
  var CONTROL_NAMES = [
    "NULL", "START OF HEADING", "START OF TEXT", "END OF TEXT", "END OF TRANSMISSION", "ENQUIRY",
    "ACKNOWLEDGE", "BELL", "BACKSPACE", "CHARACTER TABULATION", "LINE FEED", "LINE TABULATION",
    "FORM FEED", "CARRIAGE RETURN", "SHIFT OUT", "SHIFT IN", "DATA LINK ESCAPE",
    "DEVICE CONTROL ONE", "DEVICE CONTROL TWO", "DEVICE CONTROL THREE", "DEVICE CONTROL FOUR",
    "NEGATIVE ACKNOWLEDGE", "SYNCHRONOUS IDLE", "END OF TRANSMISSION BLOCK", "CANCEL",
    "END OF MEDIUM", "SUBSTITUTE", "ESCAPE", "INFORMATION SEPARATOR FOUR",
    "INFORMATION SEPARATOR THREE", "INFORMATION SEPARATOR TWO", "INFORMATION SEPARATOR ONE"
  ];
  var INVISIBLE_NAMES = {
    0x7f: "DELETE", 0x85: "NEXT LINE", 0xa0: "NO-BREAK SPACE", 0xad: "SOFT HYPHEN",
    0x034f: "COMBINING GRAPHEME JOINER", 0x061c: "ARABIC LETTER MARK",
    0x115f: "HANGUL CHOSEONG FILLER", 0x1160: "HANGUL JUNGSEONG FILLER",
    0x1680: "OGHAM SPACE MARK", 0x180e: "MONGOLIAN VOWEL SEPARATOR", 0x2000: "EN QUAD",
    0x2001: "EM QUAD", 0x2002: "EN SPACE", 0x2003: "EM SPACE", 0x2004: "THREE-PER-EM SPACE",
    0x2005: "FOUR-PER-EM SPACE", 0x2006: "SIX-PER-EM SPACE", 0x2007: "FIGURE SPACE",
    0x2008: "PUNCTUATION SPACE", 0x2009: "THIN SPACE", 0x200a: "HAIR SPACE",
    0x200b: "ZERO WIDTH SPACE", 0x200c: "ZERO WIDTH NON-JOINER", 0x200d: "ZERO WIDTH JOINER",
    0x200e: "LEFT-TO-RIGHT MARK", 0x200f: "RIGHT-TO-LEFT MARK", 0x2028: "LINE SEPARATOR",
    0x2029: "PARAGRAPH SEPARATOR", 0x202a: "LEFT-TO-RIGHT EMBEDDING",
    0x202b: "RIGHT-TO-LEFT EMBEDDING", 0x202c: "POP DIRECTIONAL FORMATTING",
    0x202d: "LEFT-TO-RIGHT OVERRIDE", 0x202e: "RIGHT-TO-LEFT OVERRIDE",
    0x202f: "NARROW NO-BREAK SPACE", 0x205f: "MEDIUM MATHEMATICAL SPACE", 0x2060: "WORD JOINER",
    0x2061: "FUNCTION APPLICATION", 0x2062: "INVISIBLE TIMES", 0x2063: "INVISIBLE SEPARATOR",
    0x2064: "INVISIBLE PLUS", 0x2066: "LEFT-TO-RIGHT ISOLATE", 0x2067: "RIGHT-TO-LEFT ISOLATE",
    0x2068: "FIRST STRONG ISOLATE", 0x2069: "POP DIRECTIONAL ISOLATE",
    0x3000: "IDEOGRAPHIC SPACE", 0x3164: "HANGUL FILLER", 0xfeff: "ZERO WIDTH NO-BREAK SPACE",
    0xffa0: "HALFWIDTH HANGUL FILLER"
  };

  // The characters of INVISIBLE_NAMES and the controls but the tab, for the excerpt.
  var UNSHOWN = new RegExp("[\\u0000-\\u0008\\u000a-\\u001f\\u007f-\\u00a0\\u00ad\\u034f\\u061c" +
                           "\\u115f\\u1160\\u1680\\u180e\\u2000-\\u200f\\u2028-\\u202f" +
                           "\\u205f-\\u2064\\u2066-\\u2069\\u3000\\u3164\\ufeff\\uffa0]", "g");

  // "U+00A0 NO-BREAK SPACE" for a character that would not show, else nothing.
  function invisibleName(c) {
    if (c < 0x20) return hex(c) + " " + CONTROL_NAMES[c];
    if (c >= 0x80 && c < 0xa0 && c !== 0x85) return hex(c) + " (a control character)";
    if (c === 0xfeff) return hex(c) + " BYTE ORDER MARK";
    var name = INVISIBLE_NAMES[c];
    return name ? hex(c) + " " + name : "";
  }

  // What stands at `at`, as the message names it.
  function describe(at) {
    if (at >= text.length) return "the end of the input";
    var c = text.charCodeAt(at);
    if (c === 0x0a || c === 0x0d) return "a line break";
    if (c === 0x09) return "a tab";
    var invisible = invisibleName(c);
    if (invisible) return invisible;
    if (c >= 0xd800 && c <= 0xdfff) {
      var low = text.charCodeAt(at + 1);
      if (c >= 0xdc00 || !(low >= 0xdc00 && low <= 0xdfff)) return "the character " + hex(c);
      return "'" + text.substr(at, 2) + "'";
    }
    if (c === 0x27) return "\"'\"";
    // A word is shown whole, so that "tru" or "nul" reads as what was typed.
    var word = /[A-Za-z0-9_.+\-]{1,20}/y;
    word.lastIndex = at;
    var match = word.exec(text);
    return "'" + (match ? match[0] : text.charAt(at)) + "'";
  }

  // The line (from 1) and the offset at which that line starts, for the position `at`; a
  // carriage return and line feed count as one line break.
  function lineOf(at) {
    var line = 1;
    var lineStart = 0;
    var nextLf = text.indexOf("\n");
    var nextCr = text.indexOf("\r");
    for (;;) {
      var next = nextLf < 0 ? nextCr : nextCr < 0 ? nextLf : Math.min(nextLf, nextCr);
      if (next < 0 || next >= at) break;
      var after = next + 1;
      if (text.charCodeAt(next) === 0x0d && text.charCodeAt(after) === 0x0a) {
        if (after >= at) break;
        after++;
      }
      line++;
      lineStart = after;
      if (nextLf >= 0 && nextLf < after) nextLf = text.indexOf("\n", after);
      if (nextCr >= 0 && nextCr < after) nextCr = text.indexOf("\r", after);
    }
    return {line: line, start: lineStart};
  }

  function isHighSurrogate(c) { return c >= 0xd800 && c <= 0xdbff; }
  function isLowSurrogate(c) { return c >= 0xdc00 && c <= 0xdfff; }

  // The number of characters (code points, not UTF-16 units) from `from` up to `to`.
  function codePoints(from, to) {
    var pairs = text.substring(from, to).match(/[\ud800-\udbff][\udc00-\udfff]/g);
    return to - from - (pairs ? pairs.length : 0);
  }

  function fail(at, expected, found) {
    var place = lineOf(at);
    var lineEnd = at;
    while (lineEnd < text.length && codePoints(at, lineEnd) < EXCERPT_AFTER) {
      var c = text.charCodeAt(lineEnd);
      if (c === 0x0a || c === 0x0d) break;
      lineEnd++;
    }
    // The excerpt never splits a character made of two units.
    if (lineEnd > at && isHighSurrogate(text.charCodeAt(lineEnd - 1)) &&
        isLowSurrogate(text.charCodeAt(lineEnd))) {
      lineEnd++;
    }
    var from = Math.max(place.start, at - EXCERPT_BEFORE);
    if (from > place.start && isLowSurrogate(text.charCodeAt(from)) &&
        isHighSurrogate(text.charCodeAt(from - 1))) {
      from--;
    }
    var prefix = from > place.start ? "..." : "";
    var cut = lineEnd < text.length && text.charCodeAt(lineEnd) !== 0x0a &&
              text.charCodeAt(lineEnd) !== 0x0d;
    var before = text.substring(from, at);
    // Control characters would break the excerpt's single line, and invisible, direction-changing
    // or wide spaces would move its characters away from the caret: each shows as one space.
    // Tabs stay, and stand in the caret line too, so that the caret lines up however wide a tab
    // is shown.
    var excerpt = prefix + text.substring(from, lineEnd).replace(UNSHOWN, " ") + (cut ? "..." : "");
    var caret = prefix.replace(/./g, "-") +
                before.replace(/[\ud800-\udbff][\udc00-\udfff]/g, "-").replace(/[^\t]/g, "-") + "^";
    var column = codePoints(place.start, at) + 1;
    var error = new Error("Parse error on line " + place.line + ", column " + column + ":\n" +
                          excerpt + "\n" + caret + "\n" + "Expected " + expected + ", found " +
                          (found || describe(at)) + ".");
    error.line = place.line;
    error.column = column;
    throw error;
  }

  // Reads the string whose opening quotation mark is at `at`; returns the position after it.
  function stringEnd(at) {
    var start = at;
    at++;
    for (;;) {
      var quote = text.indexOf("\"", at);
      if (nextBackslash >= 0 && nextBackslash < at) nextBackslash = text.indexOf("\\", at);
      var backslash = nextBackslash;
      if (nextControl >= 0 && nextControl < at) nextControl = controlFrom(at);
      // A control character stands in a string only escaped.
      var end = quote < 0 ? backslash : backslash < 0 ? quote : Math.min(quote, backslash);
      if (nextControl >= 0 && (end < 0 || nextControl < end)) fail(nextControl, ESCAPE);
      if (quote >= 0 && (backslash < 0 || quote < backslash)) return quote + 1;
      if (backslash < 0) {
        fail(text.length, "'\"' to end the string that starts on line " + lineOf(start).line);
      }
      at = backslash + 1;
      var c = text.charCodeAt(at);
      if (c === 0x22 || c === 0x5c || c === 0x2f || c === 0x62 || c === 0x66 || c === 0x6e ||
          c === 0x72 || c === 0x74) {
        at++;
      } else if (c === 0x75) {
        for (var k = 1; k <= 4; k++) {
          if (!isHexDigit(text.charCodeAt(at + k))) {
            fail(at + k, "a hexadecimal digit (four follow \\u)");
          }
        }
        at += 5;
      } else if (at >= text.length) {
        fail(at, ESCAPE);
      } else {
        fail(backslash, ESCAPE,
             c < 0x20 || (c >= 0xd800 && c <= 0xdfff) ? describe(at)
                                                      : "'\\" + text.charAt(at) + "'");
      }
    }
  }

  function wordEnd(at, word) {
    if (text.substr(at, word.length) !== word) fail(at, "'" + word + "'");
    return at + word.length;
  }

  // Reads up to a batch of tokens; true once the text is read whole. The reader's position and
  // state live in locals while a batch runs: a function called often is compiled, and locals are
  // what compiled code reaches fastest.
  function readBatch() {
    var t = text;
    var p = pos;
    var st = state;
    for (var n = 0; n < 8192; n++) {
      var c = t.charCodeAt(p);
      if (c === 0x20 || c === 0x0a || c === 0x0d || c === 0x09 || c === 0x00) {
        WHITESPACE.lastIndex = p;
        WHITESPACE.test(t);
        p = WHITESPACE.lastIndex;
        c = t.charCodeAt(p);
      }
      if (st === AFTER_VALUE) {
        if (stack.length === 0) {
          if (p < t.length) fail(p, "the end of the input");
          return true;
        }
        var top = stack[stack.length - 1];
        if (c === 0x2c) {
          p++;
          st = top === 0x7b ? MEMBER_NEXT : VALUE_NEXT;
        } else if (c === (top === 0x7b ? 0x7d : 0x5d)) {
          stack.pop();
          p++;
        } else {
          fail(p, top === 0x7b ? "',' or '}'" : "',' or ']'");
        }
      } else if (st === MEMBER_FIRST || st === MEMBER_NEXT) {
        if (c === 0x7d && st === MEMBER_FIRST) {
          stack.pop();
          p++;
          st = AFTER_VALUE;
          continue;
        }
        if (c !== 0x22) {
          fail(p, st === MEMBER_FIRST ? "a string (a member name) or '}'" : "a string (a member name)");
        }
        p = stringEnd(p);
        c = t.charCodeAt(p);
        if (c === 0x20 || c === 0x0a || c === 0x0d || c === 0x09 || c === 0x00) {
          WHITESPACE.lastIndex = p;
          WHITESPACE.test(t);
          p = WHITESPACE.lastIndex;
          c = t.charCodeAt(p);
        }
        if (c !== 0x3a) fail(p, "':' after the member name");
        p++;
        st = VALUE_NEXT;
      } else if (c === 0x22) {
        p = stringEnd(p);
        st = AFTER_VALUE;
      } else if (c === 0x2d || (c >= 0x30 && c <= 0x39)) {
        // As in the application's reader a number ends where its form ends: "1." is the number
        // 1 followed by a stray point.
        NUMBER_AT.lastIndex = p;
        if (!NUMBER_AT.test(t)) fail(p + 1, "a digit after '-'");
        p = NUMBER_AT.lastIndex;
        st = AFTER_VALUE;
      } else if (c === 0x7b || c === 0x5b) {
        if (stack.length >= MAX_DEPTH) {
          fail(p, "at most " + MAX_DEPTH + " nested arrays and objects",
               "'" + t.charAt(p) + "' opening level " + (MAX_DEPTH + 1));
        }
        stack.push(c);
        p++;
        st = c === 0x7b ? MEMBER_FIRST : ELEMENT_NEXT;
      } else if (c === 0x5d && st === ELEMENT_NEXT) {
        stack.pop();
        p++;
        st = AFTER_VALUE;
      } else if (c === 0x74) {
        p = wordEnd(p, "true");
        st = AFTER_VALUE;
      } else if (c === 0x66) {
        p = wordEnd(p, "false");
        st = AFTER_VALUE;
      } else if (c === 0x6e) {
        p = wordEnd(p, "null");
        st = AFTER_VALUE;
      } else {
        fail(p, st === ELEMENT_NEXT ? VALUE + " or ']'" : VALUE);
      }
    }
    pos = p;
    state = st;
    return false;
  }

  function parse(input) {
    text = String(input);
    pos = 0;
    state = VALUE_NEXT;
    stack = [];
    nextBackslash = text.indexOf("\\");
    nextControl = controlFrom(0);
    try {
      while (!readBatch()) {}
    } finally {
      text = "";
      stack = [];
      // Pattern objects remember the last text they searched; an empty search lets the input go.
      WHITESPACE.lastIndex = 0;
      WHITESPACE.test("");
    }
  }

  return {parse: parse};
})();
