// Pango markup: escapes, span attributes, tag tables, the size span of the
// body and the frame that only the definition's injections make.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "generators/pangogenerator.h"
#include "support/generatorkit.h"
#include "test_markup_kit.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::kitColour;
using generatortest::kitDefinition;
using generatortest::kitTheme;
using generatortest::plainDefinition;
using generatortest::TempDir;
using markuptest::kitSpan;
using markuptest::markupFixture;

class PangoProbe : public generatortest::Exposed<PangoGenerator> {
 public:
  explicit PangoProbe(const std::function<void(PangoProbe&)>& configure = nullptr,
                      const std::string& themeFile = kitTheme()) {
    if (configure) configure(*this);
    loadTheme(themeFile);
  }
};

// The open tag the kit theme gives an element, with its font flags.
TEST(PangoEscapes, Table) {
  PangoProbe pango;
  // Of the bytes listed, the ampersand and the two angle brackets are replaced; both quotes pass,
  // which is enough for text between tags. The byte 0xc3 passes as it is, so a UTF-8 sequence that
  // starts with it is not broken up.
  const struct {
    unsigned char byte;
    const char* text;
  } cases[] = {
      {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "\""},  {'\'', "'"},
      {' ', " "},     {'@', "@"},    {'\t', "\t"},  {0xc3, "\xc3"}, {0x7f, "\x7f"},
  };
  for (const auto& c : cases) EXPECT_EQ(pango.escapeChar(c.byte), c.text) << int(c.byte);
  // Blanks, tabs and line ends pass unmasked.
  EXPECT_EQ(convertText(
                PANGO, "a  b\n\tc\n", [](CodeGenerator& g) { g.setFragment(true); }, plainDefinition()),
            "<span size=\"10240\" font_family=\"Courier New\">a  b\n\tc\n</span>");
}

TEST(PangoTags, SpanAttributes) {
  TokenStyle customOnly;
  customOnly.setCustomOnly(true);
  customOnly.setCustomStyle("background=\"#eeeeee\"");
  TokenStyle mixed(RgbColour(1, 2, 3), false, false, true);
  mixed.setCustomStyle("strikethrough=\"true\"");
  // Attributes come in a fixed order: colour, weight, style, underline, custom text. A custom-only
  // style puts out its custom text alone. 300 is clamped to 255 and -1 to 0, which gives ff0000.
  const struct {
    const char* label;
    TokenStyle style;
    const char* attributes;
  } cases[] = {
      {"colour alone", TokenStyle(RgbColour(0, 0, 0), false, false, false), "foreground=\"#000000\""},
      {"bold and italic", TokenStyle(RgbColour(255, 0, 10), true, true, false),
       "foreground=\"#ff000a\" weight=\"bold\" style=\"italic\""},
      {"all flags", TokenStyle(RgbColour(16, 32, 48), true, true, true),
       "foreground=\"#102030\" weight=\"bold\" style=\"italic\" underline=\"single\""},
      {"custom text after the colour", mixed, "foreground=\"#010203\" underline=\"single\" strikethrough=\"true\""},
      {"custom only", customOnly, "background=\"#eeeeee\""},
      {"clamped channels", TokenStyle(RgbColour(300, -1, 0), false, false, false), "foreground=\"#ff0000\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PangoGenerator::spanAttributes(c.style), c.attributes) << c.label;
    EXPECT_EQ(PangoGenerator::styleOpenTag(c.style), std::string("<span ") + c.attributes + ">") << c.label;
  }
}

TEST(PangoTags, TablesFromTheTheme) {
  PangoProbe pango([](PangoProbe& g) { g.setShowIndentGuides(true); });
  // Entry 0, the default text, has neither an open nor a close tag, so such text stands bare
  // inside the body span. BBCode differs here and wraps default text in its own colour tag.
  const struct {
    std::size_t index;
    std::string open;
  } cases[] = {
      {0, ""},
      {1, kitSpan("String")},
      {2, kitSpan("Number")},
      {3, kitSpan("LineComment", " style=\"italic\"")},
      {4, kitSpan("BlockComment", " style=\"italic\"")},
      {5, kitSpan("Escape", " weight=\"bold\"")},
      {6, kitSpan("PreProcessor")},
      {7, kitSpan("StringPreProc")},
      {8, kitSpan("LineNum")},
      {9, kitSpan("Operator")},
      {10, kitSpan("Interpolation", " underline=\"single\"")},
      {11, kitSpan("Error", " underline=\"single\"")},
      {12, kitSpan("ErrorMessage", " weight=\"bold\"")},
  };
  ASSERT_EQ(pango.openTags.size(), kFixedTagCount);
  ASSERT_EQ(pango.closeTags.size(), kFixedTagCount);
  for (const auto& c : cases) {
    EXPECT_EQ(pango.openTags[c.index], c.open) << c.index;
    // The two tables must stay in step: an empty open tag needs an empty close tag, or the output
    // would hold an unmatched end tag.
    EXPECT_EQ(pango.closeTags[c.index], c.index == 0 ? "" : "</span>") << c.index;
  }
  EXPECT_EQ(pango.guideOpenTag, kitSpan("IndentGuide"));
  EXPECT_EQ(pango.guideCloseTag, "</span>");

  ASSERT_EQ(pango.loadSyntax(kitDefinition()), 0);
  ASSERT_EQ(pango.openTags.size(), kFixedTagCount + 3);
  EXPECT_EQ(pango.openTags[13], kitSpan("kwa", " weight=\"bold\""));
  EXPECT_EQ(pango.openTags[14], kitSpan("kwb", " style=\"italic\""));
  EXPECT_EQ(pango.openTags[15], kitSpan("kwc", " underline=\"single\""));
  EXPECT_EQ(pango.closeTags[15], "</span>");
}

TEST(PangoTags, CustomTextsOfTheTheme) {
  PangoProbe pango(nullptr, markupFixture("markup.theme"));
  // Entry 1 has a custom text added to its colour; entry 2 is custom only and so carries no colour
  // of its own. For the same entry 2 BBCode writes black, as it does not use custom texts.
  EXPECT_EQ(pango.openTags[1], "<span foreground=\"#aa1111\" background=\"#eeeeee\">");
  EXPECT_EQ(pango.openTags[2], "<span foreground=\"blue\">");
}

TEST(PangoBody, SizeAttribute) {
  // The result is the leading integer times 1024: 10.5 stops at the point and gives 10 * 1024 =
  // 10240, and 14pt stops at the unit. Text without a number, zero and negative values fall back
  // to 10. The huge value saturates at 2147483647 before the multiplication, whose result,
  // 2199023254528, needs 64 bits.
  const struct {
    const char* fontSize;
    long long size;
  } cases[] = {
      {"10", 10240}, {"12", 12288}, {"10.5", 10240}, {" 14pt", 14336}, {"abc", 10240},
      {"", 10240},   {"0", 10240},  {"-5", 10240},   {"+8", 8192},     {"99999999999", 2147483647LL * 1024},
  };
  for (const auto& c : cases) EXPECT_EQ(PangoGenerator::pangoSize(c.fontSize), c.size) << c.fontSize;
}

TEST(PangoBody, SizeAndFamilySpan) {
  // A double quote is escaped in the font name although escapeChar leaves it alone in text,
  // because here it would end the attribute. The close tag comes after the final newline, which is
  // added even though the input x has no line end.
  const struct {
    const char* label;
    Configure configure;
    const char* open;
  } cases[] = {
      {"defaults", nullptr, "<span size=\"10240\" font_family=\"Courier New\">"},
      {"size and font", [](CodeGenerator& g) {
         g.setFontSize("12");
         g.setFontName("DejaVu Sans Mono");
       },
       "<span size=\"12288\" font_family=\"DejaVu Sans Mono\">"},
      // A font name is outside text in an attribute value.
      {"font name escaped", [](CodeGenerator& g) { g.setFontName("A\"B&<C>"); },
       "<span size=\"10240\" font_family=\"A&quot;B&amp;&lt;C&gt;\">"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(convertText(PANGO, "x", c.configure, plainDefinition()), std::string(c.open) + "x\n</span>") << c.label;
}

TEST(PangoDocument, DocumentDiffersFromFragmentOnlyByInjections) {
  TempDir dir;
  // The injections are written out as they stand, while the angle brackets of the source text in
  // the same run are escaped.
  const std::string definition = dir.write("inject.lang",
                                           "Description = \"inject\"\nKeywords = {}\n"
                                           "HeaderInjection = \"<i>head</i>\"\nFooterInjection = \"<i>foot</i>\"\n");
  const std::string body = "<span size=\"10240\" font_family=\"Courier New\">a &lt;b&gt;\n</span>";
  EXPECT_EQ(convertText(PANGO, "a <b>\n", nullptr, definition), "<i>head</i>" + body + "<i>foot</i>");
  EXPECT_EQ(convertText(PANGO, "a <b>\n", [](CodeGenerator& g) { g.setFragment(true); }, definition), body);
  // The span with size and family stays in a fragment, unlike the size frame of BBCode. A fragment
  // loses just the injections, and setInjectionsInFragments brings them back, which makes it equal
  // to the document.
  EXPECT_EQ(convertText(PANGO, "a <b>\n",
                        [](CodeGenerator& g) {
                          g.setFragment(true);
                          g.setInjectionsInFragments(true);
                        },
                        definition),
            "<i>head</i>" + body + "<i>foot</i>");

  PangoProbe pango;
  EXPECT_EQ(pango.documentHeader(), "");
  EXPECT_EQ(pango.documentFooter(), "");
}

TEST(PangoDocument, LineNumbersUseTheLineNumberSpan) {
  EXPECT_EQ(convertText(PANGO, "a\nb\n",
                        [](CodeGenerator& g) {
                          // Starting at 9 makes the second number two digits long: with a width of
                          // 3 the numbers read as two blanks and 9, then one blank and 10, each
                          // followed by one more blank inside the span. The line end after b opens
                          // no third numbered line.
                          g.setLineNumbering(true, 9);
                          g.setLineNumberWidth(3);
                        },
                        plainDefinition()),
            "<span size=\"10240\" font_family=\"Courier New\">" + kitSpan("LineNum") + "  9 </span>a\n" +
                kitSpan("LineNum") + " 10 </span>b\n</span>");
}

}  // namespace
}  // namespace sorvane
