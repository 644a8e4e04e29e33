/*
 * Tests CodePrinter, which appends code to a string the caller owns. Each line is indented by the
 * construction level plus any scoped indented() guards still alive, and a line starts with a line
 * feed only when the printer has already written text. add() continues the current line, and marks
 * let written text be read back or removed. A drain can take settled text out of the string,
 * unless a hold is alive.
 */
#include "telvar/generate/code_printer.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace telvar::generate {
namespace {

TEST(CodePrinter, IndentsLinesByScopeAndLeavesEmptyLinesBare) {
  std::string out;
  // Level 1 with a two-space unit, so every indented line starts with at least two spaces.
  CodePrinter p(out, "  ", 1);
  p.line("struct A {");
  {
    auto body = p.indented();
    p.line("let a: ", std::string("Int"));
    // The blank line gets no indentation, which is the bare "\n\n" in the expected text.
    p.blank();
    {
      // Two more levels on top of 2 make 4, eight spaces. The char, int, char and int64 parts are
      // written in order as "x42 -7".
      auto deeper = p.indented(2);
      p.line('x', 42, ' ', std::int64_t{-7});
    }
    p.line("}").add(" // end");
  }
  p.line("}");
  EXPECT_EQ(out, "  struct A {\n    let a: Int\n\n        x42 -7\n    } // end\n  }");
  // Once the guards end, the level is back to the constructed 1.
  EXPECT_EQ(p.level(), 1);
}

TEST(CodePrinter, AppendsAfterWhatTheTextHoldsWithoutALeadingLineFeed) {
  std::string out = "head ";
  CodePrinter p(out, "\t", 0);
  EXPECT_TRUE(p.empty());
  // empty() reflects only what this printer wrote, so the first text follows "head " directly,
  // with no line feed before it.
  p.add("struct {");
  p.line("}");
  EXPECT_EQ(out, "head struct {\n}");
}

TEST(CodePrinter, IndentationBelowTheDocumentLevelIsNeverCut) {
  std::string out;
  // 100 plus 5 levels of one space gives 105 spaces, with nothing cut.
  CodePrinter p(out, " ", 100);
  auto inner = p.indented(5);
  p.line("x");
  EXPECT_EQ(out, std::string(105, ' ') + "x");

  std::string none;
  // A negative level writes no indentation at all.
  CodePrinter q(none, "  ", -3);
  q.line("y");
  EXPECT_EQ(none, "y");
}

TEST(CodePrinter, LevelsGoingBackAndDeeperAgainKeepTheirIndentation) {
  std::string out;
  // The unit "ab" repeats once per level: level 2 gives "abab", level 1 gives "ab", 1 + 3 gives
  // four copies, and 1 - 1 gives none.
  CodePrinter p(out, "ab", 1);
  {
    auto two = p.indented();
    p.line(2);
  }
  p.line(1);
  {
    auto four = p.indented(3);
    p.line(4);
  }
  {
    auto zero = p.indented(-1);
    p.line(0);
  }
  EXPECT_EQ(out, "abab2\nab1\nabababab4\n0");
}

TEST(CodePrinter, JoinsWithSeparatorsBetweenItems) {
  std::string out;
  CodePrinter p(out, "  ", 0);
  const std::vector<std::string> names{"a", "b", "c"};
  p.line("(");
  {
    auto args = p.indented();
    // The separator follows every item except the last. An empty range writes nothing, as the
    // second printer shows.
    p.join(names, ",", [&](const std::string& n) { p.line(n); });
  }
  p.line(")");
  EXPECT_EQ(out, "(\n  a,\n  b,\n  c\n)");

  std::string empty;
  CodePrinter q(empty, "  ", 0);
  q.join(std::vector<int>{}, ", ", [&](int i) { q.add(i); });
  EXPECT_EQ(empty, "");
}

TEST(CodePrinter, TakesBackARepeatedDeclarationIncludingItsLineFeed) {
  std::string out;
  CodePrinter p(out, "  ", 0);
  const auto start = p.mark();
  p.line("first");
  EXPECT_EQ(p.since(start), "first");
  const auto second = p.mark();
  p.line("second");
  // The second mark is taken before the line feed, so the text since it is "\nsecond". Taking it
  // back removes the line feed as well.
  EXPECT_EQ(p.since(second), "\nsecond");
  p.takeBack(second);
  p.line("third");
  EXPECT_EQ(out, "first\nthird");
  // Back at the start the printer is empty again, so the next line gets no leading line feed.
  p.takeBack(start);
  EXPECT_TRUE(p.empty());
  p.line("again");
  EXPECT_EQ(out, "again");
}

// Lines of many parts are measured and copied in at once: every kind of text, empty parts and
// characters land in order after what the text held, and a mark still takes them back.
TEST(CodePrinter, LinesOfManyPartsKeepTheirOrder) {
  std::string out = "x";
  CodePrinter p(out, "  ", 1);
  const auto start = p.mark();
  const std::string name = "a_name_longer_than_a_short_string_holds";
  const char* lead = "let ";
  // The empty "" part adds nothing. A char pointer, a string_view and plain chars all land in
  // order.
  p.line(lead, std::string_view(name), ": ", "", 'T', '?');
  {
    auto in = p.indented();
    p.line("case ", name, " = \"", name, '"');
  }
  EXPECT_EQ(out, "x  let " + name + ": T?\n    case " + name + " = \"" + name + '"');
  p.takeBack(start);
  EXPECT_EQ(out, "x");
}

TEST(CodePrinter, BlockWritesARenderedDeclarationAsItStands) {
  std::string out;
  CodePrinter p(out, "  ", 3);
  p.line("{");
  // The block is copied as it stands after a line feed, keeping its own two spaces rather than the
  // printer's six.
  p.block("  a\n  b");
  EXPECT_EQ(out, "      {\n  a\n  b");
}

// A drain takes the text at settle points once there is a megabyte of it, never while something
// holds the text; a mark from before a drain is refused rather than pointing into text that went.
TEST(CodePrinter, DrainsSettledTextUnlessHeld) {
  std::string out;
  std::string drained;
  const TextDrain drain = [&](std::string_view text) { drained += text; };
  CodePrinter p(out, "  ", 0);
  p.drainInto(&drain);
  const std::string line(1000, 'x');
  {
    const CodePrinter::Hold held = p.hold();
    // 3000 lines of 1000 characters is well past the megabyte threshold, yet the hold keeps every
    // settle from draining.
    for (int i = 0; i < 3000; ++i) {
      p.line(line);
      p.settle();
    }
    EXPECT_TRUE(drained.empty());
    // Each line takes 1001 characters with its line feed, less one because the first line has
    // none.
    EXPECT_EQ(out.size(), 3000u * 1001 - 1);
  }
  // This mark is taken before the drain below, so it refers to text that will be gone.
  const auto before = p.mark();
  // With the hold released, settling drains all the text and leaves the string empty.
  p.settle();
  EXPECT_EQ(drained.size(), 3000u * 1001 - 1);
  EXPECT_TRUE(out.empty());
  // The next line still starts with a line feed, so the drained text and what remains join into
  // the whole.
  p.line("last");
  EXPECT_EQ(drained + out, [&] {
    std::string whole;
    for (int i = 0; i < 3000; ++i) whole += (i ? "\n" : "") + line;
    return whole + "\nlast";
  }());
  // Using a mark from before the drain ends the process with a message containing "drained".
  EXPECT_DEATH((void)p.since(before), "drained");
}

}  // namespace
}  // namespace telvar::generate
