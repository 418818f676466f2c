// The texts shared by the markup and TeX outputs and the tag elements:
// entities, forbidden control bytes, section and comment splitting, sizes,
// CSS declarations, TeX macro lists and keyword class names.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "generators/markuptext.h"
#include "generators/tagelements.h"
#include "generators/texstyle.h"
#include "support/generatorkit.h"

namespace sorvane {
namespace {

using namespace std::string_literals;

TEST(MarkupText, CharactersAndAttributes) {
  // Works on single bytes: 0xC3 passes through although it is only half of a character. DEL (0x7F)
  // also passes, since XML 1.0 permits it.
  const struct {
    unsigned char c;
    std::string text;
  } cases[] = {
      {' ', "_"},       {'"', "&quot;"},   {'&', "&amp;"},    {'<', "&lt;"},   {'>', "&gt;"},
      {'\'', "'"},      {'\t', "\t"},      {'\n', "\n"},      {'\r', "\r"},    {0x00, "&#xFFFD;"},
      {0x1F, "&#xFFFD;"}, {0x0B, "&#xFFFD;"}, {0x7F, "\x7F"}, {0xC3, "\xC3"},  {'a', "a"},
  };
  for (const auto& c : cases) {
    // The second argument is what a blank turns into, hence the underscore expected for the space.
    EXPECT_EQ(xmlCharText(c.c, "_"), c.text) << int(c.c);
    // The flag is derived from the table: a byte counts as forbidden exactly where the replacement
    // reference is expected.
    EXPECT_EQ(isXmlForbiddenControl(c.c), c.text == "&#xFFFD;") << int(c.c);
  }

  // The two functions differ only in control bytes: the plain one keeps 0x01 and 0x1F, the clean
  // one replaces them. Both keep the tab.
  const std::string text = "a\"b&c<d>e\x01\tf\x1Fg\x7F"s;
  EXPECT_EQ(xmlAttributeText(text), "a&quot;b&amp;c&lt;d&gt;e\x01\tf\x1Fg\x7F");
  EXPECT_EQ(xmlCleanAttributeText(text), "a&quot;b&amp;c&lt;d&gt;e&#xFFFD;\tf&#xFFFD;g\x7F");
  // The s suffix matters here. Built from a plain literal, the string would end at the leading NUL
  // and be empty.
  EXPECT_EQ(xmlCleanAttributeText("\0x"s), "&#xFFFD;x");
}

TEST(MarkupText, SectionsAndCommentsCannotCloseEarly) {
  const struct {
    std::string text;
    std::string section;
    std::string comment;
  } cases[] = {
      {"plain", "plain", "plain"},
      {"a]]>b", "a]]]]><![CDATA[>b", "a]]>b"},
      {"]]>]]>", "]]]]><![CDATA[>]]]]><![CDATA[>", "]]>]]>"},
      {"]]]>>", "]]]]]><![CDATA[>>", "]]]>>"},
      {"]]", "]]", "]]"},
      {"a*/b", "a*/b", "a* /b"},
      {"*/*/", "*/*/", "* /* /"},
      {"**//", "**//", "** //"},
      {"/* x */", "/* x */", "/* x * /"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(characterDataSafe(c.text), c.section) << c.text;
    EXPECT_EQ(cssCommentSafe(c.text), c.comment) << c.text;
  }
}

TEST(MarkupText, SizesAndColours) {
  // Text made of digits and dots gets the unit pt, and so does the empty string, which gives a
  // bare pt. Any other character, such as the minus in -3, leaves the value as it is.
  const struct {
    std::string size;
    std::string points;
  } sizes[] = {
      {"10", "10pt"}, {"1.5", "1.5pt"}, {"", "pt"}, {"12px", "12px"}, {"-3", "-3"}, {"large", "large"},
  };
  for (const auto& s : sizes) EXPECT_EQ(sizeInPoints(s.size), s.points) << s.size;

  EXPECT_EQ(hexColour(RgbColour(0, 128, 255)), "0080ff");
  // Channels are clamped to 0..255 before they are written as two hex digits: -5 gives 00, 300
  // gives ff and 10 gives 0a.
  EXPECT_EQ(hexColour(RgbColour(-5, 300, 10)), "00ff0a");
}

TEST(MarkupText, CssDeclarations) {
  TokenStyle plain(RgbColour(1, 2, 3), false, false, false);
  TokenStyle flags(RgbColour(255, 0, 0), true, true, true);
  TokenStyle custom(RgbColour(0, 0, 0), true, false, false);
  custom.setCustomStyle("content:'x'");
  // Copied after the custom text is set, so both styles carry it and differ only in the flag. The
  // flag drops colour and font attributes, and with no custom text nothing is left.
  TokenStyle customOnly = custom;
  customOnly.setCustomOnly(true);
  TokenStyle emptyCustomOnly = plain;
  emptyCustomOnly.setCustomOnly(true);

  EXPECT_EQ(cssDeclarations("color", plain), "color:#010203");
  EXPECT_EQ(cssDeclarations("fill", flags),
            "fill:#ff0000; font-weight:bold; font-style:italic; text-decoration:underline");
  EXPECT_EQ(cssDeclarations("color", custom), "color:#000000; font-weight:bold; content:'x'");
  EXPECT_EQ(cssDeclarations("color", customOnly), "content:'x'");
  EXPECT_EQ(cssDeclarations("color", emptyCustomOnly), "");
}

// Passed as the macro writer, so the expected strings show the order of the calls and whether the
// right style came with each name.
std::string bracketMacro(const std::string& name, const TokenStyle& style) {
  return "[" + name + (style.isBold() ? " bold" : "") + "]";
}

TEST(MarkupText, InvalidUtf8BecomesOneReplacementPerMaximalSubpart) {
  // A maximal subpart is the longest start of a valid sequence, or else a single byte. E2 82
  // before x is therefore one replacement, while E0 80 80 gives three, because 80 can't follow E0.
  const std::string r = kUtf8Replacement;
  const struct {
    std::string text;
    std::string repaired;
  } cases[] = {
      {"a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"a\xFF" "b", "a" + r + "b"},
      {"\xE2\x82x", r + "x"},                       // a cut sequence is one subpart
      {"\xF0\x9F\x98", r},
      {"\xC0\xAF", r + r},                          // overlong lead bytes stand alone
      {"\xE0\x80\x80", r + r + r},                   // overlong three-byte form
      {"\xED\xA0\x80", r + r + r},                   // surrogate
      {"\xF4\x90\x80\x80", r + r + r + r},            // above U+10FFFF
      {"\x80\xBF", r + r},                          // stray continuation bytes
      {"\xC3", r},
  };
  // The last two arguments are a half-open byte range within the text, here the whole of it.
  for (const auto& c : cases) EXPECT_EQ(utf8Repaired(c.text, 0, c.text.size()), c.repaired) << c.text;

  // Judged within the whole text: a character cut by the span keeps its
  // bytes, a subpart gives its replacement at its first byte only.
  const std::string line = "x\xC3\xA9\xE2\x82 y";
  // Offsets in the line: x 0, C3 1, A9 2, E2 3, 82 4, blank 5, y 6. Byte 4 alone gives nothing
  // because the replacement belongs to byte 3, so text converted piece by piece adds up to the
  // same result as in one go.
  EXPECT_EQ(utf8Repaired(line, 1, 2), "\xC3");
  EXPECT_EQ(utf8Repaired(line, 2, 3), "\xA9");
  EXPECT_EQ(utf8Repaired(line, 3, 4), r);
  EXPECT_EQ(utf8Repaired(line, 4, 5), "");
  EXPECT_EQ(utf8Repaired(line, 4, line.size()), " y");
  EXPECT_TRUE(isUtf8EncodingName("UTF-8"));
  EXPECT_TRUE(isUtf8EncodingName("utf8"));
  EXPECT_FALSE(isUtf8EncodingName("ISO-8859-1"));
}

TEST(MarkupText, FontValuesCannotLeaveTheirDeclaration) {
  // A bare number gets pt and a number with a unit is kept. A value with other characters is not
  // escaped but replaced as a whole by 10pt.
  EXPECT_EQ(cssFontSizeValue("12"), "12pt");
  EXPECT_EQ(cssFontSizeValue("1.2em"), "1.2em");
  EXPECT_EQ(cssFontSizeValue("90%"), "90%");
  EXPECT_EQ(cssFontSizeValue("10;}body{x"), "10pt");
  EXPECT_EQ(cssFontSizeValue("1</style>"), "10pt");
  EXPECT_EQ(cssFontFamilyValue("DejaVu Sans Mono, monospace"), "DejaVu Sans Mono, monospace");
  EXPECT_EQ(cssFontFamilyValue("'Fira Code',monospace"), "'Fira Code',monospace");
  // Each unsuitable character becomes a backslash, its hex code and a blank. The blank ends the
  // escape: without it, the quote in a'b would read as \27b, a different character.
  EXPECT_EQ(cssFontFamilyValue("</style>"), "\\3c \\2f style\\3e ");
  EXPECT_EQ(cssFontFamilyValue("a'b;}"), "a\\27 b\\3b \\7d ");  // an unpaired quote too
  EXPECT_EQ(cssFontFamilyValue("x\ny"), "x\\a y");
}

TEST(TexStyle, MacrosInOrderWithGuidesAndKeywords) {
  ColourTheme theme;
  ASSERT_TRUE(theme.load(generatortest::kitTheme()));
  // Given in reverse of the table's order, so the expected [num][def] proves that the macros
  // follow the array passed in.
  const ThemeElement elements[] = {kTagElements[2], kTagElements[0]};
  const std::string head = "% sorvane theme: Generator kit\n[num][def]";
  const std::string keywords = "[kwa bold][kwb][kwc]";
  EXPECT_EQ(texStyleMacros(theme, elements, 2, false, {}, &bracketMacro), head + keywords);
  EXPECT_EQ(texStyleMacros(theme, elements, 2, true, {}, &bracketMacro), head + "[gui]" + keywords);
  // Classes of the definition without a theme style get the Default style
  // (not bold in the kit theme), after the theme's; names become letters.
  EXPECT_EQ(texStyleMacros(theme, elements, 2, false, {"kwb", "kwg", "kw~"}, &bracketMacro),
            head + keywords + "[kwg][kwxho]");

  // A TeX comment ends with its line, so a break would turn the rest into live input. CR and LF
  // each become a blank, hence two after two.
  EXPECT_EQ(texCommentText("one\ntwo\r\nthree"), "one two  three");
  EXPECT_EQ(texFileNameText("a\\b{c}d%e#f\ng\x7Fh.sty"), "abcdefgh.sty");
}

TEST(TexStyle, MacroNamesAndGuardedSwitches) {
  EXPECT_EQ(texMacroName("kwa"), "kwa");
  // A character that is no letter becomes x and two letters, one per hex digit with a for 0 and p
  // for 15. The brace is 0x7B: 7 gives h and 11 gives l, so xhl. 0xE8 gives xoi.
  EXPECT_EQ(texMacroName("kw{"), "kwxhl");
  EXPECT_EQ(texMacroName(std::string("kw\xE8")), "kwxoi");
  EXPECT_NE(texMacroName("kw~"), texMacroName("kw}"));

  const std::set<std::string> known = {"tt", "sffamily"};
  EXPECT_EQ(texGuardedSwitch("tt", known, "\\rm"), "\\tt");
  EXPECT_EQ(texGuardedSwitch("sffamily", known, "\\rm"), "\\sffamily");
  // \csname makes an undefined name equal to \relax, so \ifx then picks the fallback. \expandafter
  // lets the name be built before \ifx compares it.
  EXPECT_EQ(texGuardedSwitch("Consolas", known, "\\rm"),
            "\\expandafter\\ifx\\csname Consolas\\endcsname\\relax\\rm\\else\\csname Consolas\\endcsname\\fi");
  // A value that is empty or holds anything but letters goes straight to the fallback, so a brace
  // or percent sign does not reach the TeX text.
  for (const char* value : {"Courier New", "x}\\y", "", "12pt", "a%b"})
    EXPECT_EQ(texGuardedSwitch(value, known, "\\rm"), "\\rm") << value;
}

TEST(TagElements, IndexOrderAndKeywordClassNames) {
  // The position in this list is the tag index that generators use, so reordering the table would
  // give tokens the wrong class.
  const char* const names[kFixedTagCount] = {"def", "sng", "num", "slc", "com", "esc", "ppc",
                                             "pps", "lin", "opt", "ipl", "err", "erm"};
  for (std::size_t i = 0; i < kFixedTagCount; ++i) EXPECT_STREQ(kTagElements[i].name, names[i]) << i;
  EXPECT_EQ(kTagElements[SYNTAX_ERROR].style, &ColourTheme::errorStyle);
  EXPECT_EQ(kTagElements[ERROR_MESSAGE].style, &ColourTheme::errorMessageStyle);

  EXPECT_EQ(keywordClassName(nullptr, 0), "kwa");
  EXPECT_EQ(keywordClassName(nullptr, 25), "kwz");
  // The letters wrap round after z, so indexes 0 and 26 share a name.
  EXPECT_EQ(keywordClassName(nullptr, 26), "kwa");

  // The definition's own names, then the letters past its three classes.
  std::unique_ptr<CodeGenerator> generator = generatortest::makeGenerator(HTML);
  ASSERT_TRUE(generator);
  ASSERT_EQ(generator->loadSyntax(generatortest::kitDefinition()), 0);
  const LanguageDefinition* definition = generator->currentDefinition();
  // Checked first because the next lines depend on it: index 1 is one of the definition's own
  // names, while index 3 is the first past them and falls back to the fourth letter.
  ASSERT_EQ(definition->keywordClassNames().size(), 3u);
  EXPECT_EQ(keywordClassName(definition, 1), "kwb");
  EXPECT_EQ(keywordClassName(definition, 3), "kwd");
}

}  // namespace
}  // namespace sorvane
