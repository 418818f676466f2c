/*
 * Feeds lines to a LineWrapper and compares the segments it gives back. Most tests build a wrapper
 * with makeWrapper and collect its output with segmentsOf, which keeps to the order the class
 * needs: options first, then feedLine, then nextSegment until hasMoreSegments says no. Tables of
 * cases cover tabs, break positions and UTF-8 widths, and a run over random lines checks that no
 * text is lost. The wrapper also numbers its segments while wrapping is on, and this count goes on
 * from line to line until resetForConversion.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/linewrapper.h"

namespace sorvane {
namespace {

using Segments = std::vector<std::string>;

// All segments of one line in the engine's calling order. Stops (and fails)
// if the wrapper does not end within a bound.
Segments segmentsOf(LineWrapper& wrapper, const std::string& line) {
  // The first segment is fetched without asking, since an empty line also yields one segment, the
  // empty string.
  Segments out;
  wrapper.feedLine(line);
  out.push_back(wrapper.nextSegment());
  while (wrapper.hasMoreSegments()) {
    // With a limit of 0 each segment holds one character, so a line cannot need more segments than
    // this bound allows.
    if (out.size() > line.size() + 2) {
      // This failure does not leave the function, so the break is needed to end the loop.
      ADD_FAILURE() << "wrapper does not end for \"" << line << '"';
      break;
    }
    out.push_back(wrapper.nextSegment());
  }
  return out;
}

// Tab replacement and UTF-8 stay off here; tests that need them switch them on in the returned
// wrapper before feeding a line.
LineWrapper makeWrapper(unsigned maxLength, bool indented) {
  LineWrapper w;
  w.setEnabled(true);
  w.setMaxLineLength(maxLength);
  w.setIndentContinuation(indented);
  return w;
}

// Wrapping is off by default although a length of 80 and indented continuation are preset, so
// setEnabled alone is enough to get both.
TEST(LineWrapper, Defaults) {
  LineWrapper w;
  EXPECT_EQ(w.maxLineLength(), 80u);
  EXPECT_TRUE(w.indentContinuation());
  EXPECT_EQ(w.tabWidth(), 0u);
  EXPECT_FALSE(w.isEnabled());
  EXPECT_FALSE(w.replacesTabs());
  EXPECT_FALSE(w.hasMoreSegments());
  EXPECT_EQ(w.segmentCounter(), 0);
  EXPECT_TRUE(w.wrappedLines.empty());
}

// A tab fills up to the next multiple of the width and is not replaced by a fixed number of
// blanks: after the five characters of "abcde" it adds three to reach column 8. A tab that stands
// right on a stop moves a full width, as in "abcd".
TEST(LineWrapper, TabReplacementWithoutWrapping) {
  const struct {
    unsigned width;
    bool replace;
    std::string line;
    std::string expected;
  } cases[] = {
      {4, true, "\tx", "    x"},
      {4, true, "abcde\tx", "abcde   x"},
      {4, true, "abc\tx", "abc x"},
      {4, true, "abcd\tx", "abcd    x"},
      {4, true, "a\t\tb", "a       b"},
      {4, true, "x\t", "x   "},
      {8, true, "\t\t", std::string(16, ' ')},
      {1, true, "a\tb\t", "a b "},
      {0, true, "a\tb", "a\tb"},   // no width, no replacement
      {4, false, "a\tb", "a\tb"},  // replacement off
      {4, true, "", ""},
  };
  for (const auto& c : cases) {
    LineWrapper w;
    w.setTabWidth(c.width);
    w.setReplaceTabs(c.replace);
    // Replacement takes effect although wrapping was never switched on, and the whole line then
    // comes back as one segment.
    w.feedLine(c.line);
    EXPECT_EQ(w.nextSegment(), c.expected) << c.width << " \"" << c.line << '"';
    EXPECT_FALSE(w.hasMoreSegments());
    EXPECT_EQ(w.segmentCounter(), 0) << "counts only while wrapping";
  }
}

// A stored limit has no effect until wrapping is enabled, and nothing is recorded as broken.
TEST(LineWrapper, DisabledReturnsWholeLine) {
  LineWrapper w;
  w.setMaxLineLength(3);
  const std::string line = "a very long line indeed, far beyond three";
  EXPECT_EQ(segmentsOf(w, line), Segments{line});
  EXPECT_TRUE(w.wrappedLines.empty());
}

struct WrapCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores and must
  // be unique in the suite.
  const char* name;
  unsigned maxLength;
  bool indented;
  std::string line;
  Segments expected;
};

// GoogleTest finds this function by the type of its argument, so it has to stay in the namespace
// of WrapCase. It makes reports show the case name.
void PrintTo(const WrapCase& c, std::ostream* os) { *os << c.name; }

class Wrapping : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrapping, Segments) {
  const WrapCase& c = GetParam();
  LineWrapper w = makeWrapper(c.maxLength, c.indented);
  EXPECT_EQ(segmentsOf(w, c.line), c.expected);
}

const std::string k80(80, 'x');
const std::string k81(81, 'x');
// With no place to break, a segment takes one character more than the limit: at 80 the hundred
// characters split into 81 and 19. This is also why k81 stays whole.
const std::string k100(100, 'y');
const std::string kBlankAt5 = "abcde fghij";  // 11 characters for M = 10

// A break falls after a blank or a break character, within the limit plus one: "a(b, c, d, " has
// 11 characters at limit 10. Indented continuations start below the text after the opening
// parenthesis, here two blanks. A break character at the very start of a segment is no use, so
// ";abcdefg" is cut hard after four characters. An indentation beyond the limit gives an empty
// first segment and is then dropped. The cases with UINT_MAX matter because adding one to that
// limit would wrap round to 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrapping,
    ::testing::Values(
        WrapCase{"ExactlyMaxIsWhole", 80, false, k80, {k80}},
        WrapCase{"OneOverWithoutBreakIsOneSegment", 80, false, k81, {k81}},
        WrapCase{"OneOverBreaksAfterBlank", 10, false, kBlankAt5, {"abcde ", "fghij"}},
        WrapCase{"HundredWithoutBreaks", 80, false, k100, {std::string(81, 'y'), std::string(19, 'y')}},
        WrapCase{"SimpleCall", 10, false, "a(b, c, d, e, f)", {"a(b, c, d, ", "e, f)"}},
        WrapCase{"IndentedCall", 10, true, "a(b, c, d, e, f)", {"a(b, c, d, ", "  e, f)"}},
        WrapCase{"IndentedAfterParenAtEight",
                 20,
                 true,
                 "function(alpha, beta, gamma, delta)",
                 {"function(alpha, beta,", "         gamma, ", "         delta)"}},
        WrapCase{"SimpleKeepsLineIndentation",
                 12,
                 false,
                 "    alpha beta gamma",
                 {"    alpha ", "    beta ", "    gamma"}},
        WrapCase{"IndentCharBeyondLimitIndentsLikeLine",
                 12,
                 true,
                 "    alpha beta gamma=1",
                 {"    alpha ", "    beta ", "    gamma=1"}},
        WrapCase{"AllBlanksGiveOneEmptySegment", 10, false, std::string(15, ' '), {""}},
        WrapCase{"AllBlanksIndented", 10, true, std::string(15, ' '), {""}},
        WrapCase{"IndentationLongerThanLimit", 5, false, "            abc def", {"", "abc ", "def"}},
        WrapCase{"BlanksAtBreakAreDropped", 6, false, "abcdef     ghi", {"abcdef ", "ghi"}},
        WrapCase{"TrailingBlanksEndTheLine", 6, false, "abcdef      ", {"abcdef "}},
        WrapCase{"BreakCharacterEndsSegment", 5, false, "ab;cdefgh", {"ab;", "cdefgh"}},
        WrapCase{"BreakAtSegmentStartIsHard", 3, false, ";abcdefg", {";abc", "defg"}},
        WrapCase{"ZeroLengthOneCharacterEach", 0, false, "abc", {"a", "b", "c"}},
        WrapCase{"ZeroLengthIndented", 0, true, "a(b", {"a", "(", "b"}},
        WrapCase{"ZeroLengthEmptyLine", 0, false, "", {""}},
        WrapCase{"LargestLimitKeepsLineWhole", UINT_MAX, false, "hello world", {"hello world"}},
        WrapCase{"LargestLimitIndented", UINT_MAX, true, "f(a, b)", {"f(a, b)"}},
        // Indented wrapping that has no text after the indent character within
        // the limit falls back to simple wrapping instead of losing "ab=".
        WrapCase{"IndentFallbackTextBeyondLimit", 8, true, "ab=          cdefgh", {"ab=      ", "cdefgh"}},
        WrapCase{"IndentFallbackOnlyBlanksAfter", 8, true, "ab(         ", {"ab(      "}},
        WrapCase{"IndentFallbackKeepsIndentation", 8, true, "  x{          yz", {"  x{     ", "  yz"}}),
    [](const ::testing::TestParamInfo<WrapCase>& param) { return std::string(param.param.name); });

TEST(LineWrapper, TabsAreReplacedBeforeWrapping) {
  LineWrapper w = makeWrapper(6, false);
  w.setReplaceTabs(true);
  w.setTabWidth(4);
  // The tabs become blanks first, giving "    ab  cd". The first segment takes seven characters,
  // the second blank is dropped at the break, and the continuation repeats the line's indentation.
  EXPECT_EQ(segmentsOf(w, "\tab\tcd"), (Segments{"    ab ", "    cd"}));
}

// A number goes into wrappedLines when text was cut off behind that segment, so the last segment
// of a line is never in it. Numbers run on across the four lines.
TEST(LineWrapper, WrappedLinesHoldBrokenSegmentNumbers) {
  LineWrapper w = makeWrapper(10, false);
  // Segments 1, 2, 3 | 4 | 5, 6 | 7 (empty first segment of a deep indent), 8
  EXPECT_EQ(segmentsOf(w, "alpha beta gamma delta").size(), 3u);
  EXPECT_EQ(segmentsOf(w, "short").size(), 1u);
  EXPECT_EQ(segmentsOf(w, "0123456789 abc").size(), 2u);
  EXPECT_EQ(segmentsOf(w, std::string(12, ' ') + "tail").size(), 2u);
  // 3 + 1 + 2 + 2 segments, the empty one included.
  EXPECT_EQ(w.segmentCounter(), 8);
  // Continuation segments count as output lines of their own.
  EXPECT_EQ(w.wrappedLines, (std::set<int>{1, 2, 5}));

  // After the reset numbering starts again at 1; without it the next broken segment would be
  // number 9.
  w.resetForConversion();
  EXPECT_EQ(w.segmentCounter(), 0);
  EXPECT_TRUE(w.wrappedLines.empty());
  segmentsOf(w, "0123456789 abc");
  EXPECT_EQ(w.wrappedLines, (std::set<int>{1}));
}

TEST(LineWrapper, CounterStopsWhileDisabled) {
  LineWrapper w = makeWrapper(4, false);
  segmentsOf(w, "ab cd ef");
  // Taken while wrapping is on. Lines that pass through a disabled wrapper must not move the
  // count.
  const int counted = w.segmentCounter();
  w.setEnabled(false);
  segmentsOf(w, "ab cd ef");
  EXPECT_EQ(w.segmentCounter(), counted);
}

// feedLine may be called while segments are still waiting. The rest, "efgh ijkl", is thrown away
// and must not turn up in front of "xy".
TEST(LineWrapper, NewLineAbandonsRestOfPrevious) {
  LineWrapper w = makeWrapper(4, false);
  w.feedLine("abcd efgh ijkl");
  EXPECT_EQ(w.nextSegment(), "abcd ");
  EXPECT_TRUE(w.hasMoreSegments());
  EXPECT_EQ(segmentsOf(w, "xy"), Segments{"xy"});
}

// Every character of the input reappears, in order, in the segments; only
// blanks where a line is broken (and lines of blanks only) are dropped.
void checkNothingLost(const std::string& line, unsigned maxLength, bool indented) {
  // A fresh wrapper for each line makes segment i of the loop number i + 1 in wrappedLines, which
  // the checks below rely on.
  LineWrapper w = makeWrapper(maxLength, indented);
  const int before = w.segmentCounter();
  const Segments segments = segmentsOf(w, line);
  ASSERT_EQ(w.segmentCounter() - before, static_cast<int>(segments.size()));
  const std::string blanks = " \n\r\t";
  std::size_t pos = 0;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    std::string body = segments[i];
    if (i > 0) {
      // Blanks at the start of a continuation may have been added by the wrapper, so they are
      // taken off before comparing. The first segment keeps its own, as they come from the line
      // itself.
      const std::size_t start = body.find_first_not_of(blanks);
      ASSERT_NE(start, std::string::npos) << "blank continuation segment";
      body = body.substr(start);
    }
    // The limit is widened to size_t before one is added, so the sum cannot overflow in unsigned.
    ASSERT_LE(segments[i].size(), std::size_t{maxLength} + 1) << "segment " << i;
    ASSERT_EQ(line.compare(pos, body.size(), body), 0)
        << "segment " << i << " \"" << segments[i] << "\" of \"" << line << "\" M=" << maxLength
        << (indented ? " indented" : " simple");
    pos += body.size();
    // Looks past the blanks that may be dropped at a break to the next text, where the following
    // segment has to begin. An empty first segment leaves pos at 0, and this step then skips the
    // deep indentation.
    const std::size_t next = line.find_first_not_of(blanks, pos);
    if (i + 1 < segments.size()) {
      ASSERT_NE(next, std::string::npos) << "more segments than text";
      // A segment is recorded as broken exactly when text follows it, except
      // for the empty segment before a too deep indentation.
      EXPECT_EQ(w.wrappedLines.count(i + 1) == 1, !segments[i].empty()) << i;
    } else {
      EXPECT_EQ(w.wrappedLines.count(i + 1), 0u) << "last segment is not broken";
    }
    // If only blanks are left, the line counts as used up, which is what the final check expects
    // for trailing blanks.
    pos = next == std::string::npos ? line.size() : next;
  }
  ASSERT_EQ(pos, line.size()) << "text left over in \"" << line << "\" M=" << maxLength;
}

TEST(LineWrapper, NoCharacterIsLost) {
  // The fixed seed repeats the same lines on each run. Plain remainders are used, since the
  // results of the standard distributions may differ between libraries.
  std::mt19937 random(20240611);
  // The blank is listed four times to make breaks frequent. Tab replacement is off, so a tab
  // reaches the wrapper as just another blank.
  const std::string alphabet = "abcxyz    (){}=,;.-+<>:[]\t";
  for (int round = 0; round < 20000; ++round) {
    std::string line;
    // About one line in four starts with up to 19 blanks, often more than the limit allows.
    const int indent = static_cast<int>(random() % 4 == 0 ? random() % 20 : 0);
    line.append(static_cast<std::size_t>(indent), ' ');
    const std::size_t length = random() % 90;
    for (std::size_t i = 0; i < length; ++i) {
      if (random() % 15 == 0) {
        line.append(random() % 12, ' ');
      } else {
        line += alphabet[random() % alphabet.size()];
      }
    }
    // Limits run from 0 to 39 and so include the case of one character per segment.
    const unsigned maxLength = static_cast<unsigned>(random() % 40);
    checkNothingLost(line, maxLength, round % 2 == 0);
    // A fatal check inside the helper leaves only the helper. Without this line the loop would go
    // on and bury the first failure under later ones.
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

// With UTF-8 on, no segment holds part of a character, widths count
// characters (wide ones as two columns), and tab stops too.
TEST(LineWrapperUtf8, SegmentsEndOnCharacters) {
  const std::string e = "\xC3\xA9";          // é, two bytes, one column
  const std::string wide = "\xE6\x97\xA5";   // 日, three bytes, two columns
  struct Case {
    const char* name;
    std::string line;
    unsigned maxLength;
    Segments expected;
  };
  // The allowance of one beyond the limit holds for columns too: at limit 4 five narrow characters
  // fit. Wide ones stop after two, as a third would reach column 6.
  const Case cases[] = {
      {"narrow", e + e + e + e + e + e + e + e, 4, {e + e + e + e + e, e + e + e}},
      {"fits", e + e + e + e, 4, {e + e + e + e}},
      {"wide", wide + wide + wide + wide + wide + wide, 4, {wide + wide, wide + wide, wide + wide}},
      {"break after blank", e + e + " " + e + e + e + e, 4, {e + e + " ", e + e + e + e}},
      {"ascii unchanged", "abcdefghij", 4, {"abcde", "fghij"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LineWrapper w = makeWrapper(c.maxLength, false);
    w.setUtf8(true);
    EXPECT_EQ(segmentsOf(w, c.line), c.expected);
  }
}

// After "é" a tab adds three blanks when characters are counted, but two when its two bytes are.
// The wide character fills two columns and so also leaves two blanks, though it has three bytes.
TEST(LineWrapperUtf8, TabStopsCountColumns) {
  struct Case {
    bool utf8;
    std::string line;
    std::string expected;
  };
  const Case cases[] = {
      {true, "\xC3\xA9\tx", "\xC3\xA9   x"},
      {false, "\xC3\xA9\tx", "\xC3\xA9  x"},
      {true, "\xE6\x97\xA5\tx", "\xE6\x97\xA5  x"},
      {true, "ab\xC3\xA9\xC3\xA9\tx", "ab\xC3\xA9\xC3\xA9    x"},
  };
  for (const Case& c : cases) {
    LineWrapper w;
    w.setReplaceTabs(true);
    w.setTabWidth(4);
    w.setUtf8(c.utf8);
    w.feedLine(c.line);
    EXPECT_EQ(w.nextSegment(), c.expected) << c.line;
  }
}

// Indented wrapping aligns continuations by columns, not bytes.
TEST(LineWrapperUtf8, IndentIsAColumnCount) {
  const std::string e = "\xC3\xA9";
  // The text after the parenthesis starts at column 2 but at byte 3, so two blanks in the
  // continuation show that columns are counted. The first segment again takes the limit plus one,
  // nine columns.
  LineWrapper w = makeWrapper(8, true);
  w.setUtf8(true);
  EXPECT_EQ(segmentsOf(w, e + "(ab, cd, ef)"), (Segments{e + "(ab, cd,", "  ef)"}));
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

// Bytes that are no UTF-8 still come out whole, one column each at most.
TEST(LineWrapperUtf8, MalformedBytesAreKept) {
  // Mixes stray continuation bytes with a lead byte that is followed by far too many of them. The
  // line has no blanks, so nothing may be dropped at a break and the joined segments must equal
  // the input exactly.
  const std::string line = std::string("a\x80\x80\xC3") + std::string(40, '\x80') + "bcdefgh";
  LineWrapper w = makeWrapper(4, false);
  w.setUtf8(true);
  std::string joined;
  for (const std::string& segment : segmentsOf(w, line)) joined += segment;
  EXPECT_EQ(joined, line);
}

}  // namespace
}  // namespace sorvane
