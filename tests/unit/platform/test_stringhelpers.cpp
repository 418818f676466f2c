/*
 * Checks byte-level text helpers: case change, trimming, suffixes, UTF conversion and counting,
 * printable output and number parsing. Most tests walk a table of inputs and expected results, so
 * a new edge case is a new row. Strings with zero bytes are built with the s suffix, because a
 * plain literal would end at the first zero. The number tests work in two stages:
 * readLeadingNumber gives sign and magnitude, and clampNumber fits them into a range.
 */
#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <string>

#include "platform/stringhelpers.h"

namespace sorvane {
namespace {

using namespace std::string_literals;

struct CaseCase {
  std::string text;
  int mode;
  std::string expected;
};

// Mode 1 lowers, 2 raises, and 3 raises the first byte and lowers the rest; 0, 4 and -1 return the
// text unchanged. In mode 3 a leading digit uses up the first place, so "1abc" keeps its small
// 'a'.
TEST(ApplyCase, Modes) {
  const CaseCase cases[] = {
      {"hELLO wORLD", 3, "Hello world"},
      {"hELLO wORLD", 0, "hELLO wORLD"},
      {"hELLO wORLD", 4, "hELLO wORLD"},
      {"hELLO wORLD", -1, "hELLO wORLD"},
      {"MiXeD_09", 1, "mixed_09"},
      {"MiXeD_09", 2, "MIXED_09"},
      {"", 3, ""},
      {"1abc", 3, "1abc"},
      {"x", 3, "X"},
      // Bytes outside ASCII never change, whatever the mode.
      {"\xC3\xA9\xC9\xFF", 1, "\xC3\xA9\xC9\xFF"},
      {"\xC3\xA9\xC9\xFF", 2, "\xC3\xA9\xC9\xFF"},
      {"\xE9t\xC9", 3, "\xE9t\xC9"},
      // Characters next to the letter ranges stay.
      {"@[`{", 1, "@[`{"},
      {"@[`{", 2, "@[`{"},
      {"a\0B"s, 1, "a\0b"s},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(applyCase(c.text, c.mode), c.expected) << "mode " << c.mode << " text " << c.text;
  }
}

TEST(ApplyCase, IgnoresProcessLocale) {
  // An 8-bit locale would make tolower() change bytes >= 0x80.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied at once, because a later setlocale call may overwrite the string it returned.
  const std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "");
  // If neither locale is installed, the one set from the environment stays, and the checks below
  // must hold there too.
  if (!std::setlocale(LC_ALL, "en_US.ISO-8859-1")) std::setlocale(LC_ALL, "de_DE.ISO-8859-1");
  EXPECT_EQ(applyCase("\xC0\xE0Z", 1), "\xC0\xE0z");
  EXPECT_EQ(applyCase("\xC0\xE0z", 2), "\xC0\xE0Z");
  // The locale belongs to the whole process, so leaving it changed would affect later tests.
  std::setlocale(LC_ALL, saved.c_str());
}

// Only the space character is removed. A tab or newline stops the trimming: "\ta b " loses its
// last space but keeps the tab.
TEST(StripBlanks, Cases) {
  const std::pair<std::string, std::string> cases[] = {
      {"  a b  ", "a b"},
      {"\ta b ", "\ta b"},
      {" a\t", "a\t"},
      {"", ""},
      {"    ", ""},
      {"x", "x"},
      {" \n ", "\n"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(stripBlanks(text), expected) << '"' << text << '"';
}

// The comparison is exact in case. An empty suffix fits any text, and a suffix longer than the
// text gives false.
TEST(HasSuffix, Cases) {
  struct {
    const char* text;
    const char* suffix;
    bool expected;
  } const cases[] = {
      {"c.lang", ".lang", true},
      {"c.LANG", ".lang", false},
      {"c.lang", "", true},
      {"", "", true},
      {"", "a", false},
      {"lang", ".lang", false},
      {".lang", ".lang", true},
      {"c.langx", ".lang", false},
  };
  for (const auto& c : cases) EXPECT_EQ(hasSuffix(c.text, c.suffix), c.expected) << c.text << " / " << c.suffix;
}

struct UnicodeCase {
  std::string bytes;
  int unitSize;
  bool bigEndian;
  std::string expected;
};

// U+FFFD in UTF-8, expected once for each unit that cannot be converted.
const std::string kFffd = "\xEF\xBF\xBD";

// Bytes 3D D8 00 DE are the units D83D and DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. After a
// bad unit, reading resumes at the very next one, so in "high, high, low" the first high is
// replaced and the other two still form a pair. An incomplete unit at the end adds one
// replacement, and unit sizes 1 and 3 give an empty result.
TEST(Utf16Or32ToUtf8, Conversions) {
  const UnicodeCase cases[] = {
      // UTF-16 little-endian
      {"\x3D\xD8\x00\xDE"s, 2, false, "\xF0\x9F\x98\x80"},  // U+1F600 from a surrogate pair
      {"\x00\xDE"s, 2, false, kFffd},                       // lone low surrogate
      {"\x41\x00\x42"s, 2, false, "A" + kFffd},             // trailing half unit
      {"\x41"s, 2, false, kFffd},                           // shorter than one unit
      {""s, 2, false, ""},
      {"\x41\x00\xE9\x00\xAC\x20"s, 2, false, "A\xC3\xA9\xE2\x82\xAC"},  // 1, 2 and 3 byte forms
      {"\x00\x00"s, 2, false, "\0"s},
      {"\x7F\x00\x80\x00\xFF\x07\x00\x08"s, 2, false, "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80"},  // range edges
      {"\xFF\xFF"s, 2, false, "\xEF\xBF\xBF"},
      {"\x3D\xD8"s, 2, false, kFffd},                      // high surrogate at the end
      {"\x3D\xD8\x41\x00"s, 2, false, kFffd + "A"},        // high surrogate before a normal unit
      {"\x3D\xD8\x3D\xD8\x00\xDE"s, 2, false, kFffd + "\xF0\x9F\x98\x80"},  // two highs, then a pair
      {"\x00\xDC\x00\xD8"s, 2, false, kFffd + kFffd},      // low before high
      {"\x3D\xD8\x00"s, 2, false, kFffd + kFffd},          // high surrogate, then half a unit
      {"\xFF\xDB\xFF\xDF"s, 2, false, "\xF4\x8F\xBF\xBF"}, // U+10FFFF
      {"\x00\xD8\x00\xDC"s, 2, false, "\xF0\x90\x80\x80"}, // U+10000
      // UTF-16 big-endian
      {"\xD8\x3D\xDE\x00"s, 2, true, "\xF0\x9F\x98\x80"},
      {"\x00\x41\x20\xAC"s, 2, true, "A\xE2\x82\xAC"},
      // UTF-32
      {"\x00\x11\x00\x00"s, 4, true, kFffd},               // above U+10FFFF
      {"\x00\x10\xFF\xFF"s, 4, true, "\xF4\x8F\xBF\xBF"},
      {"\x00\x01\xF6\x00"s, 4, true, "\xF0\x9F\x98\x80"},
      {"\x00\xF6\x01\x00"s, 4, false, "\xF0\x9F\x98\x80"},
      {"\x41\x00\x00\x00\x42\x00"s, 4, false, "A" + kFffd},
      {"\x00\xD8\x00\x00"s, 4, false, kFffd},              // surrogate value in UTF-32
      {"\x00\xDC\x00\x00\x00\xD8\x00\x00"s, 4, false, kFffd + kFffd},
      {"\xFF\xFF\xFF\xFF"s, 4, false, kFffd},              // no sign trouble at the top
      {"\x80\x00\x00\x00"s, 4, true, kFffd},
      {"\x41\x00\x00"s, 4, false, kFffd},
      // Unsupported unit sizes
      {"\x41\x00"s, 1, false, ""},
      {"\x41\x00\x00\x00"s, 3, false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(utf16Or32ToUtf8(c.bytes, c.unitSize, c.bigEndian), c.expected)
        << "unit " << c.unitSize << (c.bigEndian ? " BE" : " LE") << " input size " << c.bytes.size();
  }
}

TEST(Utf16Or32ToUtf8, EveryBmpValueRoundTripsLength) {
  // Each non-surrogate BMP value gives exactly the UTF-8 length of its range.
  for (std::uint32_t v = 0; v <= 0xFFFF; ++v) {
    // Low byte first, to match the little-endian call below.
    std::string in;
    in += static_cast<char>(v & 0xFF);
    in += static_cast<char>(v >> 8);
    const std::string out = utf16Or32ToUtf8(in, 2, false);
    // The steps lie at 0x80 and 0x800: 0x7F takes one byte, 0x7FF two and 0x800 three.
    std::size_t expected = v < 0x80 ? 1 : v < 0x800 ? 2 : 3;
    if (v >= 0xD800 && v <= 0xDFFF) {
      // Compared by content, because the replacement is itself three bytes long and a size check
      // would not tell it from a converted value.
      ASSERT_EQ(out, kFffd) << std::hex << v;
    } else {
      ASSERT_EQ(out.size(), expected) << std::hex << v;
      ASSERT_EQ(utf8Length(out), 1u) << std::hex << v;
    }
  }
}

// A start byte decides by its own value how many bytes to step over, so E2 82 AC F0 9F 98 80
// counts 2. One byte that cannot start a character makes the whole result 0, even after valid
// ones, as in "a\xBF".
TEST(Utf8Length, Counts) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"\x61\xC3\xA9", 2},
      {"\x80" "abc", 0},
      {"", 0},
      {"abc", 3},
      {"a\xC3", 2},                 // a trailing start byte counts one; nothing is read past the end
      {"\xF0\x9F", 1},
      {"\xE2\x82\xAC\xF0\x9F\x98\x80", 2},
      {"a\xBF", 0},                 // continuation byte where a start byte is expected
      {"\xF8\x80\x80\x80\x80", 0},
      {"\xFF", 0},
      {"\xC3\xA9\xFE", 0},
      // Following bytes are not inspected: C3 takes 'b' along.
      {"\xC3" "bc", 2},
      {"\0\0"s, 2},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(utf8Length(text), expected) << text.size() << " bytes";
}

// Bytes below 0x20 become '?', except the tab. 0x7F and higher bytes pass through, which keeps
// UTF-8 text intact, and a zero byte is replaced without ending the text.
TEST(PrintableText, ReplacesControlBytes) {
  EXPECT_EQ(printableText("a\rb\tc\n"), "a?b\tc?");
  EXPECT_EQ(printableText("\x01\x1F \x7F\x80\xFF"), "?? \x7F\x80\xFF");
  EXPECT_EQ(printableText("\0x"s), "?x");
  EXPECT_EQ(printableText(""), "");
}

// Negative lengths act as 0 and lengths beyond the text as its size. The extreme values guard
// against converting to an unsigned type before the sign has been checked.
TEST(PrintableText, LengthIsClampedToText) {
  const struct {
    std::int64_t length;
    std::string expected;
  } cases[] = {
      {3, "a?b"}, {1, "a"}, {0, ""}, {-1, ""}, {100, "a?bc"}, {4, "a?bc"},
      {INT64_MAX, "a?bc"}, {INT64_MIN, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(printableText(c.length, "a\nbc"), c.expected) << c.length;
}

// The sign is reported apart from the digits: "-" alone sets negative but not found, and "-0"
// stays negative with magnitude 0. A blank after the sign ends the attempt. Too many digits stop
// at the largest 64-bit value instead of wrapping.
TEST(LeadingNumber, ReadsLikeStreamExtraction) {
  const struct {
    std::string text;
    bool found;
    bool negative;
    unsigned long long magnitude;
  } cases[] = {
      {"42", true, false, 42},
      {" \t\n\v\f\r-17px", true, true, 17},
      {"+0009", true, false, 9},
      {"-0", true, true, 0},
      {"", false, false, 0},
      {"-", false, true, 0},
      {"+ 5", false, false, 0},
      {"x12", false, false, 0},
      {"1.5", true, false, 1},
      // No locale: a non-breaking space is no white space.
      {"\xA0" "7", false, false, 0},
      {"18446744073709551615", true, false, 18446744073709551615ULL},
      {"99999999999999999999999", true, false, 18446744073709551615ULL},
  };
  for (const auto& c : cases) {
    const LeadingNumber number = readLeadingNumber(c.text);
    EXPECT_EQ(number.found, c.found) << c.text;
    EXPECT_EQ(number.negative, c.negative) << c.text;
    EXPECT_EQ(number.magnitude, c.magnitude) << c.text;
  }
}

// With the range 0 to 255, "256" gives 255 and "-3" gives 0; text without a number counts as 0.
// The magnitude of INT64_MIN is one more than INT64_MAX, so it cannot simply be converted to
// signed and then negated.
TEST(LeadingNumber, ClampsToRange) {
  const struct {
    std::string text;
    long long low, high;
    long long expected;
  } cases[] = {
      {"250", 0, 255, 250},     {"256", 0, 255, 255},       {"-3", 0, 255, 0},
      {"-3", -2, 255, -2},      {"-2", -2, 255, -2},        {"abc", -5, 5, 0},
      {"-9223372036854775808", INT64_MIN, INT64_MAX, INT64_MIN},
      {"-99999999999999999999", INT64_MIN, INT64_MAX, INT64_MIN},
      {"9223372036854775808", INT64_MIN, INT64_MAX, INT64_MAX},
  };
  for (const auto& c : cases)
    EXPECT_EQ(clampNumber(readLeadingNumber(c.text), c.low, c.high), c.expected) << c.text;

  // leadingInt clamps to the range of int; one above INT_MAX gives INT_MAX, not a negative number.
  EXPECT_EQ(leadingInt("2147483647"), INT_MAX);
  EXPECT_EQ(leadingInt("2147483648"), INT_MAX);
  EXPECT_EQ(leadingInt("-2147483648"), INT_MIN);
  EXPECT_EQ(leadingInt("-99999999999"), INT_MIN);
  EXPECT_EQ(leadingInt(" 12pt"), 12);
  EXPECT_EQ(leadingInt("pt"), 0);
}

}  // namespace
}  // namespace sorvane
