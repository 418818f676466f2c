// RTF character escapes: the byte table, the UTF-8 decoder with its \u
// escapes and its state across tokens and documents, and the escape of
// texts from outside.
#include <gtest/gtest.h>

#include <string>

#include "test_rtf_probe.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::plainDefinition;
using generatortest::TempDir;
using rtftest::RtfProbe;

// The body of a whole document whose definition switches colouring off:
// the input through escapeChar, without tags.
std::string copiedBody(const std::string& input) {
  // The first closing brace with a line feed directly behind it is that of the empty last line.
  // The returned text therefore includes the end of the first paragraph and the start of that last
  // line, and callers have to add both to what they expect.
  const std::string document = convertText(RTF, input, nullptr, generatortest::noColourDefinition());
  return generatortest::between(document, "\\pard \\cbpat1{", "}\n");
}

// Outside UTF-8 mode one byte gives its text at once. Digits are wrapped in a group, the RTF
// specials get a backslash, and a chosen set of high bytes becomes hex escapes such as \'e9. High
// bytes outside that set, among them 0xe3 and 0xa9, are passed on unchanged.
TEST(RtfEscapes, ByteTable) {
  RtfProbe rtf;
  const struct {
    unsigned char byte;
    const char* text;
  } cases[] = {
      {'0', "{0}"},       {'5', "{5}"},       {'9', "{9}"},       {'\\', "\\\\"},    {'{', "\\{"},
      {'}', "\\}"},       {'a', "a"},         {' ', " "},         {';', ";"},        {'\'', "'"},
      {'\t', "\t"},       {0x01, "\x01"},     {0x7f, "\x7f"},     {0xc0, "\\'c0"},   {0xc1, "\\'c1"},
      {0xc4, "\\'c4"},    {0xc8, "\\'c8"},    {0xc9, "\\'c9"},    {0xd2, "\\'d2"},   {0xd3, "\\'d3"},
      {0xd6, "\\'d6"},    {0xd9, "\\'d9"},    {0xda, "\\'da"},    {0xdc, "\\'dc"},   {0xdf, "\\'df"},
      {0xe0, "\\'e0"},    {0xe1, "\\'e1"},    {0xe4, "\\'e4"},    {0xe8, "\\'e8"},   {0xe9, "\\'e9"},
      {0xf2, "\\'f2"},    {0xf3, "\\'f3"},    {0xf6, "\\'f6"},    {0xf9, "\\'f9"},   {0xfa, "\\'fa"},
      {0xfc, "\\'fc"},    {0xc2, "\xc2"},     {0xc3, "\xc3"},     {0xe3, "\xe3"},    {0xa9, "\xa9"},
      {0xff, "\xff"},     {0x80, "\x80"},
  };
  // The byte is turned into an int for the message, because an unsigned char would be printed as a
  // character.
  for (const auto& c : cases) EXPECT_EQ(rtf.escapeChar(c.byte), c.text) << int(c.byte);
  EXPECT_EQ(rtf.pendingBytes, 0);
  // Blanks and tabs pass unmasked; a line ends its paragraph.
  EXPECT_EQ(generatortest::convertText(
                RTF, "a  b\n\tc\n", [](CodeGenerator& g) { g.setFragment(true); },
                generatortest::plainDefinition()),
            "\n\\pard \\cbpat1{{\\cf2{a  b}}}\\par\\pard\n\\cbpat1{{\\cf2{\tc}}}\\par\\pard\n\\cbpat1{}\n");
}

TEST(RtfEscapes, TokenTextOfAWholeDocument) {
  const struct {
    const char* input;
    const char* body;
  } cases[] = {
      {"x = 10;", "x = {1}{0};"},
      {"{\\}", "\\{\\\\\\}"},
      {"caf\xe9 \xe3", "caf\\'e9 \xe3"},
      // Without UTF-8 mode a UTF-8 sequence is two bytes of their own.
      {"\xc3\xa9", "\xc3\xa9"},
  };
  // The copy ends its last line like a converted text.
  for (const auto& c : cases)
    EXPECT_EQ(copiedBody(c.input), std::string(c.body) + "}\\par\\pard\n\\cbpat1{") << c.input;
}

TEST(RtfEscapes, UnicodeEscapes) {
  const struct {
    std::uint32_t codePoint;
    const char* text;
  } cases[] = {
      {0x41, "\\u65?"},
      {0xe9, "\\u233?"},
      {0x20ac, "\\u8364?"},
      {0x7fff, "\\u32767?"},
      {0x8000, "\\u-32768?"},
      {0xfffd, "\\u-3?"},
      {0xffff, "\\u-1?"},
      {0x10000, "\\u-10240?\\u-9216?"},
      {0x1f600, "\\u-10179?\\u-8704?"},
      {0x10ffff, "\\u-9217?\\u-8193?"},
      // Values that are no Unicode scalar values.
      {0xd800, "\\u-3?"},
      {0x110000, "\\u-3?"},
  };
  for (const auto& c : cases) EXPECT_EQ(RtfGenerator::unicodeEscape(c.codePoint), c.text) << c.codePoint;
}

// A starting byte says how many bytes must follow. In "caf\xe9 x" the byte 0xe9 expects two more,
// so the blank breaks the sequence: one replacement is written and then the blank itself.
// Sequences of complete length with a forbidden value, such as overlong forms and surrogates, also
// give a single replacement, not one for each byte. Some literals are split in two because a hex
// escape would otherwise take in the letter or digit behind it.
TEST(RtfEscapes, Utf8ModeDecodesSequences) {
  const struct {
    const char* label;
    const char* bytes;
    const char* text;
  } cases[] = {
      {"two bytes", "\xc3\xa9", "\\u233?"},
      {"three bytes", "\xe2\x82\xac", "\\u8364?"},
      {"replacement character", "\xef\xbf\xbd", "\\u-3?"},
      {"four bytes", "\xf0\x9f\x98\x80", "\\u-10179?\\u-8704?"},
      {"smallest two-byte value", "\xc2\x80", "\\u128?"},
      {"mixed with escaped ASCII", "1\xc3\xa9{", "{1}\\u233?\\{"},
      // Broken sequences give one replacement each and lose no byte that
      // follows them.
      {"Latin-1 byte before ASCII", "caf\xe9 x", "caf\\u-3? x"},
      {"stray continuation byte", "\xa9" "a", "\\u-3?a"},
      {"byte UTF-8 never uses", "\xf8" "a\xff", "\\u-3?a\\u-3?"},
      {"sequence cut by a starting byte", "\xc3\xe2\x82\xac", "\\u-3?\\u8364?"},
      {"sequence cut by a digit", "\xe2\x82" "7", "\\u-3?{7}"},
      {"overlong form", "\xc0\x80\xc1\xbf", "\\u-3?\\u-3?"},
      {"overlong three bytes", "\xe0\x80\xaf", "\\u-3?"},
      {"surrogate", "\xed\xa0\x80", "\\u-3?"},
      {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\u-3?"},
      {"starting byte beyond U+10FFFF", "\xf5\x80\x80\x80", "\\u-3?"},
  };
  for (const auto& c : cases) {
    RtfProbe rtf;
    // The flag is set by hand because no conversion runs here that would derive it from the
    // encoding.
    rtf.utf8Mode = true;
    EXPECT_EQ(rtf.escapeBytes(c.bytes), c.text) << c.label;
    EXPECT_EQ(rtf.pendingBytes, 0) << c.label;
  }
}

TEST(RtfEscapes, OpenSequenceWritesNothingYet) {
  RtfProbe rtf;
  rtf.utf8Mode = true;
  // 0xe2 opens a sequence of three bytes and 0x82 leaves one outstanding. The last byte completes
  // 0x20ac, which is 8364. Callers must expect empty results in between and may not take them for
  // dropped text.
  EXPECT_EQ(rtf.escapeChar(0xe2), "");
  EXPECT_EQ(rtf.escapeChar(0x82), "");
  EXPECT_EQ(rtf.pendingBytes, 1);
  // The decoder state holds across calls, as between two tokens.
  EXPECT_EQ(rtf.escapeChar(0xac), "\\u8364?");
  // The collected value is cleared with the finished sequence, so no bits are carried into the
  // next one.
  EXPECT_EQ(rtf.pendingCodePoint, 0u);
}

// The encoding name is compared without regard to case, but the hyphen counts: "utf8" leaves the
// bytes undecoded.
TEST(RtfEscapes, Utf8ModeFollowsTheOutputEncoding) {
  const Configure whole = nullptr;
  const Configure fragment = [](CodeGenerator& g) { g.setFragment(true); };
  const struct {
    const char* encoding;
    const char* label;
    Configure configure;
    const char* expected;
  } cases[] = {
      {"utf-8", "document", whole, "\\u233?"},
      {"UTF-8", "document", whole, "\\u233?"},
      {"Utf-8", "document", whole, "\\u233?"},
      {"none", "document", whole, "\xc3\xa9"},
      {"ISO-8859-1", "document", whole, "\xc3\xa9"},
      {"utf8", "document", whole, "\xc3\xa9"},
      // A fragment has no header, but its text is decoded all the same.
      {"utf-8", "fragment", fragment, "\\u233?"},
      {"none", "fragment", fragment, "\xc3\xa9"},
  };
  for (const auto& c : cases) {
    const std::string output = convertText(RTF, "\xc3\xa9",
                                           [&c](CodeGenerator& g) {
                                             g.setOutputEncoding(c.encoding);
                                             // The entry for a whole document carries no function,
                                             // so it is tested before the call.
                                             if (c.configure) c.configure(g);
                                           },
                                           plainDefinition());
    EXPECT_NE(output.find(std::string("{\\cf2{") + c.expected + "}}"), std::string::npos)
        << c.encoding << " " << c.label << ":\n" << output;
  }
}

// One generator is used throughout and the encoding is changed between conversions. The mode must
// be worked out afresh at the start of each conversion, also for fragments, which write no header.
TEST(RtfEscapes, ModeIsDecidedForEveryDocument) {
  std::unique_ptr<CodeGenerator> rtf = generatortest::makeGenerator(RTF, [](CodeGenerator& g) {
    g.setOutputEncoding("utf-8");
  });
  ASSERT_TRUE(rtf);
  ASSERT_EQ(rtf->loadSyntax(plainDefinition()), 0);
  EXPECT_NE(rtf->convertString("\xc3\xa9").find("\\u233?"), std::string::npos);
  // A fragment after a whole document follows the encoding in force, not
  // the mode of the last header.
  rtf->setFragment(true);
  rtf->setOutputEncoding("none");
  EXPECT_EQ(rtf->convertString("\xc3\xa9"), "\n\\pard \\cbpat1{{\\cf2{\xc3\xa9}}}\\par\\pard\n\\cbpat1{}\n");
  rtf->setOutputEncoding("utf-8");
  EXPECT_EQ(rtf->convertString("\xc3\xa9"), "\n\\pard \\cbpat1{{\\cf2{\\u233?}}}\\par\\pard\n\\cbpat1{}\n");
}

// The bytes 0xe2 0x82 still wait for a third when the input ends. The replacement has to be
// written before the tag closes, so it stands inside the group of the token and not behind the
// paragraph.
TEST(RtfEscapes, SequenceCutByTheEndOfADocument) {
  const Configure utf8 = [](CodeGenerator& g) {
    g.setOutputEncoding("utf-8");
    g.setFragment(true);
  };
  std::unique_ptr<CodeGenerator> rtf = generatortest::makeGenerator(RTF, utf8);
  ASSERT_TRUE(rtf);
  ASSERT_EQ(rtf->loadSyntax(plainDefinition()), 0);
  // The cut sequence is shown as one replacement where its bytes stand ...
  EXPECT_EQ(rtf->convertString("a\xe2\x82"), "\n\\pard \\cbpat1{{\\cf2{a\\u-3?}}}\\par\\pard\n\\cbpat1{}\n");
  // ... and the next document starts with no sequence open.
  const std::string fresh = convertText(RTF, "bc", utf8, plainDefinition());
  EXPECT_EQ(rtf->convertString("bc"), fresh);
  EXPECT_EQ(fresh, "\n\\pard \\cbpat1{{\\cf2{bc}}}\\par\\pard\n\\cbpat1{}\n");
}

TEST(RtfEscapes, Utf8DocumentsAreSevenBit) {
  std::unique_ptr<CodeGenerator> rtf = generatortest::makeGenerator(RTF, [](CodeGenerator& g) {
    g.setOutputEncoding("utf-8");
    g.setCharStyles(true);
    g.setShowIndentGuides(true);
    g.setLineNumbering(true, 1);
  });
  ASSERT_TRUE(rtf);
  ASSERT_EQ(rtf->loadSyntax(generatortest::kitDefinition()), 0);
  const std::string output = rtf->convertFileToString(generatortest::awkwardInput());
  ASSERT_FALSE(output.empty());
  // The cast is needed where char is signed: high bytes would be negative there and pass the
  // comparison. The assertion stops at the first bad byte, so the whole document is printed at
  // most once.
  for (std::size_t i = 0; i < output.size(); ++i)
    ASSERT_LT(static_cast<unsigned char>(output[i]), 0x80) << "byte " << i << " of\n" << output;
  EXPECT_NE(output.find("gr\\u252?\\u223?"), std::string::npos);
  EXPECT_NE(output.find("\\u8364?"), std::string::npos);
  EXPECT_NE(output.find("\\u-10179?\\u-8704?"), std::string::npos);
}

TEST(RtfEscapes, Utf16InputSwitchesToUtf8ModeForItsConversion) {
  TempDir dir;
  // UTF-16 little-endian "é" with its byte-order mark.
  const std::string path = dir.write("utf16.txt", std::string("\xff\xfe\xe9\x00", 4));
  const struct {
    const char* encoding;
    const char* text;
  } cases[] = {
      {"ISO-8859-1", "\\u233?"},
      {"none", "\xc3\xa9"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CodeGenerator> rtf =
        generatortest::makeGenerator(RTF, [&c](CodeGenerator& g) { g.setOutputEncoding(c.encoding); });
    ASSERT_TRUE(rtf);
    ASSERT_EQ(rtf->loadSyntax(plainDefinition()), 0);
    const std::string output = rtf->convertFileToString(path);
    EXPECT_NE(output.find(std::string("{\\cf2{") + c.text + "}}"), std::string::npos) << c.encoding << ":\n" << output;
    EXPECT_EQ(rtf->outputEncoding(), c.encoding);
  }
}

// This escape is stricter than the one for token text: a semicolon becomes \'3b, and without UTF-8
// the bytes 0xc3 and 0xa9 are written as hex escapes, although escapeChar passes them on. With
// UTF-8 a broken sequence gives the same replacement as in a document. The encoding set on the
// generator is enough to choose between the two, without a conversion before it.
TEST(RtfEscapes, TextsFromOutside) {
  const struct {
    const char* encoding;
    const char* text;
    const char* escaped;
  } cases[] = {
      {"none", "Courier New", "Courier New"},
      {"none", "A{b}\\c;d", "A\\{b\\}\\\\c\\'3bd"},
      {"none", "Caf\xc3\xa9", "Caf\\'c3\\'a9"},
      {"utf-8", "Caf\xc3\xa9", "Caf\\u233?"},
      {"utf-8", "x\xe9y", "x\\u-3?y"},
      {"utf-8", "\xf0\x9f\x98\x80", "\\u-10179?\\u-8704?"},
  };
  for (const auto& c : cases) {
    RtfProbe rtf([&c](RtfProbe& g) { g.setOutputEncoding(c.encoding); });
    EXPECT_EQ(rtf.rtfText(c.text), c.escaped) << c.text;
    // The decoder of token text is not touched.
    EXPECT_EQ(rtf.pendingBytes, 0);
  }
}

}  // namespace
}  // namespace sorvane
