// The line input: line ends, range and limit, leading columns, the
// end-of-input marker, look-ahead, indentation guides and wrapping.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/testgenerator.h"

namespace sorvane {
namespace {

using enginetest::fixture;
using enginetest::ThemedGenerator;
using Lines = std::vector<std::string>;

// A themed generator with a definition, reading from a text.
class Reader : public ThemedGenerator {
 public:
  explicit Reader(int outputType = HTML) : ThemedGenerator(outputType) {
    loadSyntax(fixture("plain.lang"));
  }
  // Starts a conversion over the text (after the options are set).
  void start(const std::string& text) {
    // Giving the stream new text does not clear its end-of-file flag. Without clear(), a second
    // start on the same reader would find the stream already ended.
    input.str(text);
    input.clear();
    // The reset puts the counters and the line range back, so the same reader can convert several
    // texts in turn.
    resetForConversion();
    attachInput(input);
  }
  // Fetches every remaining line through readChar; each line is skipped as
  // if the scanner had read all of its bytes.
  Lines readAll() {
    // readChar answers a newline when it has fetched a line and 0 at the end of the input. Moving
    // column to the line's length makes the next call fetch again. As no character is read one by
    // one, a zero byte inside a line cannot end the loop early.
    Lines lines;
    while (readChar() != 0) {
      lines.push_back(line);
      column = static_cast<std::uint32_t>(line.size());
    }
    return lines;
  }
  // A member and not a local of start(), because the generator goes on reading from it after
  // start() has returned.
  std::stringstream input;
};

// A final line end adds no empty line, and only a single carriage return directly before the
// newline is cut: "a\r\r\n" keeps one. A carriage return elsewhere and a zero byte are ordinary
// text; that case gives its length, as the string would otherwise stop at the zero.
TEST(LineInput, LineEnds) {
  const struct {
    std::string text;
    Lines lines;
  } cases[] = {
      {"a\nb", {"a", "b"}},
      {"a\n", {"a"}},
      {"", {}},
      {"\n", {""}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\n", {"a\r"}},
      {"\r\n\r\n", {"", ""}},
      {"a\rb", {"a\rb"}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
  };
  for (const auto& c : cases) {
    Reader r;
    r.start(c.text);
    EXPECT_EQ(r.readAll(), c.lines) << c.text;
    // The fetch that meets the end is counted too.
    EXPECT_EQ(r.lineNumber, c.lines.size() + 1) << c.text;
  }
}

// Even with no line at all, the attempt to fetch one raises the line number to 1.
TEST(LineInput, EmptyInputEndsAtTheFirstRead) {
  Reader r;
  r.start("");
  EXPECT_EQ(r.readChar(), 0);
  EXPECT_EQ(r.lineNumber, 1u);
  EXPECT_TRUE(r.printLineNumber);
}

// The first call gives no character of the text but a newline, which announces the first line.
// After that each newline means that the old line is used up.
TEST(LineInput, CharactersOfALine) {
  Reader r;
  r.start("ab\nc");
  EXPECT_EQ(r.readChar(), '\n');  // the first line is fetched
  EXPECT_EQ(r.readChar(), 'a');
  EXPECT_EQ(r.column, 1u);
  EXPECT_EQ(r.readChar(), 'b');
  // By the time this newline is returned the next line is already in place, hence line number 2
  // and column 0.
  EXPECT_EQ(r.readChar(), '\n');
  EXPECT_EQ(r.lineNumber, 2u);
  EXPECT_EQ(r.column, 0u);
  EXPECT_EQ(r.readChar(), 'c');
  EXPECT_EQ(r.readChar(), 0);
}

// With another delimiter a newline is plain text, so it opens the second line here instead of
// being cut.
TEST(LineInput, LineDelimiterCarriageReturn) {
  Reader r;
  r.setLineDelimiter('\r');
  r.start("a\r\nb\rc");
  EXPECT_EQ(r.readAll(), (Lines{"a", "\nb", "c"}));
}

TEST(LineInput, RangeAndLimit) {
  const struct {
    int first;
    int limit;
    Lines lines;
  } cases[] = {
      {1, -1, {"1", "2", "3", "4", "5"}},
      {3, 2, {"3", "4"}},
      {4, -1, {"4", "5"}},
      {5, 3, {"5"}},
      {6, -1, {}},
      {1, 1, {"1"}},
      {1, 0, {}},
  };
  for (const auto& c : cases) {
    Reader r;
    r.setFirstLine(c.first);
    r.setLineLimit(c.limit);
    r.start("1\n2\n3\n4\n5\n");
    EXPECT_EQ(r.readAll(), c.lines) << "first " << c.first << " limit " << c.limit;
  }
}

// Skipping to the first line must start afresh for each text. If the count were used up by the
// first conversion, the second would deliver "a" as well.
TEST(LineInput, RangeAppliesToEveryConversion) {
  Reader r;
  r.setFirstLine(2);
  r.start("1\n2\n3\n");
  EXPECT_EQ(r.readAll(), (Lines{"2", "3"}));
  r.start("a\nb\n");
  EXPECT_EQ(r.readAll(), (Lines{"b"}));
}

// The cut counts UTF-8 characters: two columns of "éxyz" take three bytes and leave "yz". A line
// shorter than the cut goes into the prefix whole, leaving an empty rest.
TEST(LineInput, LeadingColumnsAreCutByCharacters) {
  const struct {
    int columns;
    std::string text;
    std::string prefix;
    std::string rest;
  } cases[] = {
      {2, "\xC3\xA9xyz", "\xC3\xA9x", "yz"},
      {1, "\xC3\xA9", "\xC3\xA9", ""},
      {2, "a", "a", ""},
      {3, "abcdef", "abc", "def"},
      {2, "", "", ""},
  };
  for (const auto& c : cases) {
    Reader r;
    r.setSkipLeadingColumns(c.columns);
    r.start(c.text + "\n");
    // A single call fetches the line and splits it. The prefix is only kept pending, to be written
    // by flushLinePrefix.
    ASSERT_EQ(r.readChar(), '\n');
    EXPECT_EQ(r.leadingColumnPrefix, c.prefix) << c.text;
    EXPECT_EQ(r.line, c.rest) << c.text;
    EXPECT_TRUE(r.linePrefixPending);
  }
}

TEST(LineInput, LeadingColumnsAreWrittenEscapedBeforeTheGuides) {
  Reader r;
  r.setSkipLeadingColumns(2);
  r.start("<a>b\n");
  ASSERT_EQ(r.readChar(), '\n');
  // The markup is set by hand to show the order. The cut text comes first and is escaped, while
  // the guide markup follows unchanged, since it already holds tags.
  r.guideMarkup = "<gui>|</gui>";
  r.flushLinePrefix();
  EXPECT_EQ(r.pendingText, "&lt;a<gui>|</gui>");
  EXPECT_FALSE(r.linePrefixPending);
  EXPECT_TRUE(r.guideMarkup.empty());
  // A second flush must add nothing, or the prefix would appear twice in the line.
  r.flushLinePrefix();
  EXPECT_EQ(r.pendingText, "&lt;a<gui>|</gui>");
}

// The marker counts only as the first byte of a line, so "a\x04" followed by "b" is ordinary text.
// The byte is left in the stream for whoever reads on. Some literals are split because a "b" right
// after \x04 would be read as another hex digit.
TEST(LineInput, EndOfInputMarker) {
  const struct {
    unsigned char marker;
    bool forceMarker;
    std::string text;
    Lines lines;
    int nextByte;  // left in the stream; -1 for none
  } cases[] = {
      {0x04, false, "a\n\x04" "b\n", {"a"}, 0x04},
      {0x04, false, "\x04", {}, 0x04},
      {0x04, false, "a\x04" "b\n", {"a\x04" "b"}, -1},
      {0xFF, false, "x\n\xFFy\n", {"x", "\xFFy"}, -1},
      {0xFF, true, "x\n\xFFy\n", {"x"}, 0xFF},
      {0x00, false, std::string("x\n\0", 3), {"x"}, 0x00},
  };
  for (const auto& c : cases) {
    Reader r;
    r.setEndOfInputChar(c.marker);
    if (c.forceMarker) r.setEndOfInputMarker(true);
    r.start(c.text);
    EXPECT_EQ(r.readAll(), c.lines) << c.text;
    // peek gives an int, so a marker of value 0 can be told from the end of the stream.
    EXPECT_EQ(r.input.peek(), c.nextByte < 0 ? std::char_traits<char>::eof() : c.nextByte) << c.text;
  }
}

TEST(LineInput, EndedInputIsNotReadAgain) {
  Reader r;
  r.start("a\n");
  EXPECT_EQ(r.readAll(), (Lines{"a"}));
  // The flags must be cleared before more text can be added to a stream that has hit its end. The
  // reader has to remember the end itself and not ask the stream again.
  r.input.clear();
  r.input << "late\n";
  std::string text = "unchanged";
  // The answer true means that no line could be taken, and the caller's string is left alone. The
  // line number stays at 2: one line plus the fetch that met the end.
  EXPECT_TRUE(r.takeLookaheadLine(text));
  EXPECT_EQ(text, "unchanged");
  EXPECT_EQ(r.lineNumber, 2u);
}

TEST(LineInput, LastCharacterOfThePreviousLine) {
  Reader r;
  r.start("ab\\\n\nc\\\nd\n");
  // Before the first line, and after an empty one, there is no last character and the value is 0.
  // The other two lines follow one that ends in a backslash.
  const unsigned char expected[] = {0, '\\', 0, '\\'};
  for (unsigned char last : expected) {
    ASSERT_NE(r.readChar(), 0);
    EXPECT_EQ(r.previousLineLastChar, last) << "line " << r.lineNumber;
    r.column = static_cast<std::uint32_t>(r.line.size());
  }
}

// The look-ahead passes over the empty line and the one of blanks and stops at the line with "y".
// The three lines it read are queued, and "z" is still in the stream.
TEST(LineInput, LookAheadFindsTheNextIndentationAndKeepsTheLines) {
  Reader r;
  r.configureWrapping(0, 80, 4);
  r.start("x\n\n  \t\n\t  y\nz\n");
  ASSERT_EQ(r.readChar(), '\n');
  EXPECT_EQ(r.nextNonBlankIndent(), 6);  // tab to 4, two blanks
  EXPECT_EQ(r.lookaheadLines.size(), 3u);
  // Marks "x" as read, so the next call moves on to the queued lines.
  r.column = 1;
  // Tabs are replaced when the lines are delivered.
  EXPECT_EQ(r.readAll(), (Lines{"", "    ", "      y", "z"}));
}

// The indentation is counted in columns with tab stops: in " \t z" the blank leads to column 1,
// the tab to 4 and the last blank to 5. If only blank lines or none follow, the answer is 0.
TEST(LineInput, LookAheadAnswers) {
  const struct {
    std::string ahead;
    int indent;
  } cases[] = {
      {"z\n", 0},
      {"\n\n", 0},
      {"", 0},
      {"    z\n", 4},
      {" \t z\n", 5},
  };
  for (const auto& c : cases) {
    Reader r;
    r.configureWrapping(0, 80, 4);
    r.start("x\n" + c.ahead);
    ASSERT_EQ(r.readChar(), '\n');
    EXPECT_EQ(r.nextNonBlankIndent(), c.indent) << c.ahead;
  }
}

// The search gives up after 4096 lines and answers 0 although an indented line follows. The limit
// affects only the answer: all 5001 remaining lines, 5000 empty ones and the last, are still
// delivered in order.
TEST(LineInput, LookAheadStopsAfter4096BlankLines) {
  std::string text = "x\n";
  for (int i = 0; i < 5000; ++i) text += "\n";
  text += "        y\n";
  Reader r;
  r.configureWrapping(0, 80, 4);
  r.start(text);
  ASSERT_EQ(r.readChar(), '\n');
  EXPECT_EQ(r.nextNonBlankIndent(), 0);
  EXPECT_EQ(r.lookaheadLines.size(), 4096u);
  r.column = 1;
  const Lines rest = r.readAll();
  ASSERT_EQ(rest.size(), 5001u);
  EXPECT_EQ(rest.back(), "        y");
}

// Guide markup, skip count and extra width of the first line.
struct GuideCase {
  std::string text;
  std::string markup;
  int skip;
  int extra;
};

// Each full tab width of indentation gets a guide: 6 / 4 gives one, 8 / 4 two and 3 / 4 none. A
// blank line borrows the indentation of the next line with text. The extra width is the width of
// the markup minus the blanks skipped: for two blanks before an indentation of 8 it is 8 - 2 = 6,
// and with no guide it is 0 - 2 = -2.
TEST(LineInputGuides, MarkupPerLine) {
  const std::string bar = "\xE2\x94\x82";
  const GuideCase cases[] = {
      {"      x\n", "<gui>" + bar + "     </gui>", 6, 0},
      {"    x\n", "<gui>" + bar + "   </gui>", 4, 0},
      {"   x\n", "", 0, 0},
      {"x\n", "", 0, 0},
      {"  \n        y\n", "<gui>" + bar + "   " + bar + "   </gui>", 2, 6},
      {"\n    y\n", "<gui>" + bar + "   </gui>", 0, 4},
      {"  \n  y\n", "", 2, -2},
      {"  \n", "", 2, -2},
  };
  for (const GuideCase& c : cases) {
    Reader r;
    r.setOutputEncoding("utf-8");
    r.setShowIndentGuides(true);
    r.configureWrapping(0, 80, 4);
    r.start(c.text);
    ASSERT_EQ(r.readChar(), '\n');
    EXPECT_EQ(r.guideMarkup, c.markup) << c.text;
    EXPECT_EQ(r.guideSkipCount, c.skip) << c.text;
    EXPECT_EQ(r.guideExtraWidth, c.extra) << c.text;
  }
}

TEST(LineInputGuides, CharacterIsChosenOnceByTheEncoding) {
  Reader r;
  r.setShowIndentGuides(true);
  r.configureWrapping(0, 80, 4);
  r.start("    x\n");
  ASSERT_EQ(r.readChar(), '\n');
  EXPECT_EQ(r.guideMarkup, "<gui>|   </gui>");
  // The first conversion has already fixed the character, so the later change of encoding must not
  // alter it.
  r.setOutputEncoding("utf-8");
  r.start("    x\n");
  ASSERT_EQ(r.readChar(), '\n');
  EXPECT_EQ(r.guideMarkup, "<gui>|   </gui>");
}

TEST(LineInputGuides, NoGuidesWhenSwitchedOffOrWithoutTabWidth) {
  // Width 0 goes with guides switched on, width 4 with guides switched off, so each pass lacks
  // exactly one of the two conditions.
  for (int tabWidth : {0, 4}) {
    Reader r;
    r.setShowIndentGuides(tabWidth == 0);
    r.configureWrapping(tabWidth == 0 ? 1 : 0, 80, tabWidth);
    r.start("        x\n");
    ASSERT_EQ(r.readChar(), '\n');
    EXPECT_EQ(r.guideMarkup, "");
    EXPECT_EQ(r.guideSkipCount, 0);
  }
}

TEST(LineInputWrapping, ContinuationSegments) {
  for (bool numbered : {false, true}) {
    Reader r;
    r.configureWrapping(1, 10, 0);
    r.setNumberContinuationLines(numbered);
    r.setShowIndentGuides(true);
    r.start("aaaa bbbb cccc dddd\nz\n");
    ASSERT_EQ(r.readChar(), '\n');
    EXPECT_EQ(r.line, "aaaa bbbb ");
    EXPECT_EQ(r.lineNumber, 1u);
    r.column = static_cast<std::uint32_t>(r.line.size());
    // Set by hand so that any rewriting of the markup for the continuation would show.
    r.guideMarkup = "untouched";
    ASSERT_EQ(r.readChar(), '\n');
    EXPECT_EQ(r.line, "cccc dddd");
    EXPECT_EQ(r.lineNumber, numbered ? 2u : 1u);
    EXPECT_EQ(r.printLineNumber, numbered);
    EXPECT_EQ(r.guideMarkup, "untouched");  // no guides for a continuation
    EXPECT_EQ(r.wrapper.wrappedLines.count(1), 1u);
    r.column = static_cast<std::uint32_t>(r.line.size());
    ASSERT_EQ(r.readChar(), '\n');
    EXPECT_EQ(r.line, "z");
    EXPECT_EQ(r.lineNumber, numbered ? 3u : 2u);
    EXPECT_TRUE(r.printLineNumber);
  }
}

TEST(LineInputWrapping, TabsAreReplaced) {
  Reader r;
  r.configureWrapping(0, 80, 4);
  r.start("\tx\n");
  ASSERT_EQ(r.readChar(), '\n');
  EXPECT_EQ(r.line, "    x");
}

TEST(LineInput, VisibleLengthOfTerminalOutput) {
  Reader r(XTERM256);
  r.start("h\xC3\xA9llo\nx\n");
  ASSERT_EQ(r.readChar(), '\n');
  r.column = static_cast<std::uint32_t>(r.line.size());
  // The error text counts as well: five characters in six bytes plus two give 7. The length is
  // worked out when the next line is fetched, and for HTML it stays 0.
  r.lspErrorText = "ab";
  ASSERT_EQ(r.readChar(), '\n');
  EXPECT_EQ(r.visibleLineLength(), 7);

  Reader html;
  html.start("abc\nx\n");
  ASSERT_EQ(html.readChar(), '\n');
  html.column = 3;
  ASSERT_EQ(html.readChar(), '\n');
  EXPECT_EQ(html.visibleLineLength(), 0);
}

TEST(LineInput, SyntaxTestRecordsMoveToThePreviousLine) {
  const TestStateRecord code{SV_NUMBER, 0, false};
  for (bool assertionSeen : {false, true}) {
    Reader r;
    r.start("1\n2\n");
    ASSERT_EQ(r.readChar(), '\n');
    r.syntaxTestMode = true;
    r.previousTestRecords = {TestStateRecord{SV_STRING, 0, false}};
    r.testRecords = {code, code};
    r.testAssertionSeen = assertionSeen;
    r.lineHasCode = true;
    r.column = 1;
    ASSERT_EQ(r.readChar(), '\n');
    // A line without an assertion becomes the new previous line and its two records move over.
    // After an assertion line the older record stays, so that several assertion lines in a row can
    // refer to the same code. Both flags are cleared either way.
    EXPECT_EQ(r.previousTestRecords.size(), assertionSeen ? 1u : 2u);
    EXPECT_EQ(r.previousTestRecords[0].state, assertionSeen ? SV_STRING : SV_NUMBER);
    EXPECT_EQ(r.testRecords.empty(), !assertionSeen);
    EXPECT_FALSE(r.testAssertionSeen);
    EXPECT_FALSE(r.lineHasCode);
  }
}

}  // namespace
}  // namespace sorvane
