// Where a match of an expression can start, worked out from its text.
#include <gtest/gtest.h>

#include <string>

#include "definitions/leadbytes.h"

namespace sorvane {
namespace {

// One expression with what is expected of it. The flags are compared exactly, while in and out are
// samples: bytes in neither list are not checked. Both are NUL-terminated, so a NUL byte cannot be
// listed.
struct Case {
  const char* pattern;
  const char* in;      // bytes that must be lead bytes
  const char* out;     // bytes that must not be
  bool anyPosition;
  bool lineStart;
  bool wordStart;
};

TEST(LeadBytes, FirstBytesOfExpressions) {
  // In "a?b" the a may be missing, so b can start a match too; "a{1,2}q" needs its a, so q cannot.
  // The lineStart and wordStart flags need every alternative to agree: "^x|y" may also start at y
  // anywhere, so lineStart is false.
  const Case cases[] = {
      {"abc", "a", "bc", false, false, false},
      {"ab|cd", "ac", "bd", false, false, false},
      {"a?b", "ab", "c", false, false, false},
      {"a*b*c", "abc", "d", false, false, false},
      {"(?:x|)y", "xy", "z", false, false, false},
      {"a{0,2}q", "aq", "b", false, false, false},
      {"a{1,2}q", "a", "q", false, false, false},
      {"[a-c_]+", "abc_", "d-", false, false, false},
      {"[\\]a-]k", "]a-", "k", false, false, false},
      {"\\x41B", "A", "Bx", false, false, false},
      {"\\d+|\\.", "09.", "a", false, false, false},
      {"[[:xdigit:]]", "09afAF", "gG", false, false, false},
      {"\\$\\{", "$", "{", false, false, false},
      {"(?=\\w)[^b]", "ab", "", false, false, false},
      {"(?<=a)b", "b", "a", false, false, false},
      {"^[ \\t]*(#)", " \t#", "a", false, true, false},
      {"^x|y", "xy", "z", false, false, false},
      {"\\b[A-Za-z_]\\w*", "aZ_", "1 ", false, false, true},
      {"\\b(?:if|in)\\b", "i", "fn", false, false, true},
      {"\\bfo+|ba?r", "fb", "o", false, false, false},
      {"\\b_\\w|\\Bn", "_n", "w", false, false, false},
      {"\\b\\.", ".", "a", false, false, false},
      // The engine's word start and end are no bytes.
      {"\\<ab", "a", "<b", false, false, false},
      {"x?\\>y", "xy", ">", false, false, false},
      // Never matches: tried nowhere.
      {"(?!)", "", "ab(!", false, false, false},
      {"a(?!)b", "", "ab", false, false, false},
      {"a(?!)|b", "b", "a", false, false, false},
      {"(?!)?x", "x", "", false, false, false},
      // Either case under "(?i:".
      {"(?i:ab)c", "aA", "bBcC", false, false, false},
      {"(?i:[x-z]|\\x41)", "xXzZaA", "wW", false, false, false},
      // May match empty, or not understood: tried everywhere.
      {"z*", "", "", true, false, false},
      {"^", "", "", true, false, false},
      {"\\b", "", "", true, false, false},
      {"(?:)", "", "", true, false, false},
      {"(?i)abc", "", "", true, false, false},
      {"(?!)*", "", "", true, false, false},
      {"\\1a", "", "", true, false, false},
      {"\\u00e9", "", "", true, false, false},
      {"[[=a=]]", "", "", true, false, false},
  };
  for (const Case& c : cases) {
    const LeadBytes lead = leadBytesOf(c.pattern);
    EXPECT_EQ(lead.anyPosition, c.anyPosition) << c.pattern;
    EXPECT_EQ(lead.lineStart, c.lineStart) << c.pattern;
    EXPECT_EQ(lead.wordStart, c.wordStart) << c.pattern;
    // With anyPosition set the byte set has no say, and those rows leave in and out empty.
    if (lead.anyPosition) continue;
    // Plain char may be signed, so a byte above 127 would become a huge index without the cast.
    for (const char* p = c.in; *p; ++p) EXPECT_TRUE(lead.bytes.test(static_cast<unsigned char>(*p))) << c.pattern << " " << *p;
    for (const char* p = c.out; *p; ++p) EXPECT_FALSE(lead.bytes.test(static_cast<unsigned char>(*p))) << c.pattern << " " << *p;
  }
}

TEST(LeadBytes, ClassesTakeEveryByteAboveAscii) {
  // The locale may make such bytes letters, digits or blanks.
  for (const char* pattern : {"\\w", "\\d", "\\s", "[[:alpha:]]", "[^a]", "."}) {
    // The byte 0xe9 stands in for the range above ASCII. Leaving it out would skip positions where
    // the engine could match under some locale.
    const LeadBytes lead = leadBytesOf(pattern);
    ASSERT_FALSE(lead.anyPosition) << pattern;
    EXPECT_TRUE(lead.bytes.test(0xe9)) << pattern;
  }
  // The two bytes are the UTF-8 form of one letter, but the expression is read bytewise: the plus
  // repeats only 0xa9, and a match can start only at 0xc3.
  EXPECT_TRUE(leadBytesOf("\xc3\xa9+").bytes.test(0xc3));
  EXPECT_FALSE(leadBytesOf("\xc3\xa9+").bytes.test(0xa9));
}

}  // namespace
}  // namespace sorvane
