// SVG output: escapes, tags, the style sheet in both forms, the document
// frame and the line positions of the body.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "generators/svggenerator.h"
#include "support/generatorkit.h"
#include "test_markup_kit.h"
#include "version.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::kitColour;
using generatortest::kitDefinition;
using generatortest::kitTheme;
using generatortest::plainDefinition;
using generatortest::readFile;
using generatortest::TempDir;
using markuptest::markupFixture;

// An SVGGenerator with its protected parts opened; options, then the theme.
class SvgProbe : public generatortest::Exposed<SVGGenerator> {
 public:
  explicit SvgProbe(const std::function<void(SvgProbe&)>& configure = nullptr,
                    const std::string& themeFile = kitTheme()) {
    if (configure) configure(*this);
    loadTheme(themeFile);
  }
};

// The body of a fragment: the group with the text elements.
std::string fragmentOf(const std::string& text, const Configure& more = nullptr,
                       const std::string& definition = plainDefinition()) {
  return convertText(SVG, text, [&](CodeGenerator& g) {
    g.setFragment(true);
    if (more) more(g);
  }, definition);
}

TEST(SvgEscapes, Table) {
  SvgProbe svg;
  // Control bytes such as 0x01, 0x0c and 0x1b have no legal form in XML 1.0, not even as a
  // character reference, so the replacement character U+FFFD stands in for them. Tab is allowed
  // and passes, as do 0x7f, 0x80 and 0xff. A blank becomes a no-break space, so that runs of
  // blanks are not collapsed.
  const struct {
    unsigned char byte;
    const char* text;
  } cases[] = {
      {' ', "&#160;"},  {'"', "&quot;"}, {'&', "&amp;"},   {'<', "&lt;"},    {'>', "&gt;"},
      {'\'', "'"},      {'@', "@"},      {'a', "a"},       {'\t', "\t"},     {0x80, "\x80"},
      {0xff, "\xff"},   {0x7f, "\x7f"},  {0x01, "&#xFFFD;"}, {0x0c, "&#xFFFD;"}, {0x1b, "&#xFFFD;"},
  };
  for (const auto& c : cases) EXPECT_EQ(svg.escapeChar(c.byte), c.text) << int(c.byte);
}

// A tab is widened to blanks before the masking: the one before c gives four no-break spaces,
// although escapeChar on its own returns a tab unchanged.
TEST(SvgEscapes, BlankFollowsTheSpaceStringInUse) {
  SvgProbe svg;
  svg.spacer = "_";
  EXPECT_EQ(svg.escapeChar(' '), "_");
  // Blanks between tokens and those of replaced tabs are masked as well.
  EXPECT_EQ(fragmentOf("a  b\n\tc\n"), std::string(markuptest::kSvgGroupOpen) +
                                           "<text x=\"10\" y=\"20\">a&#160;&#160;b</text>\n"
                                           "<text x=\"10\" y=\"40\">&#160;&#160;&#160;&#160;c</text>\n"
                                           "<text x=\"10\" y=\"60\"></text>\n</g>\n");
}

TEST(SvgEscapes, BlanksOfTokensRunsAndNumberPaddingAreAllMasked) {
  // A run of blanks, a blank inside a string token, padded line numbers.
  const std::string body = fragmentOf("a  'b c'\n", [](CodeGenerator& g) { g.setLineNumbering(true, 1); },
                                      kitDefinition());
  // The number is right-aligned in five columns and followed by one blank, all inside the lin
  // span. The empty element at the end has no number.
  EXPECT_EQ(body, std::string(markuptest::kSvgGroupOpen) + "<text x=\"10\" y=\"20\">"
                      "<tspan class=\"lin\">&#160;&#160;&#160;&#160;1&#160;</tspan>"
                      "a&#160;&#160;<tspan class=\"sng\">'b&#160;c'</tspan>"
                      "</text>\n<text x=\"10\" y=\"40\"></text>\n</g>\n");
}

TEST(SvgTags, FixedEntriesKeywordsAndGuides) {
  SvgProbe svg;
  // The names follow the table order from index 1 on, so names[i - 1] belongs to entry i. There
  // must be one name for each fixed entry but the first, or the loop below would read past the
  // list.
  const char* const names[] = {"sng", "num", "slc", "com", "esc", "ppc", "pps", "lin", "opt", "ipl", "err", "erm"};
  ASSERT_EQ(svg.openTags.size(), kFixedTagCount);
  ASSERT_EQ(svg.closeTags.size(), kFixedTagCount);
  // Default text gets no tspan, as its colour comes from the text rule of the style sheet.
  EXPECT_EQ(svg.openTags[0], "");
  EXPECT_EQ(svg.closeTags[0], "");
  for (std::size_t i = 1; i < kFixedTagCount; ++i) {
    EXPECT_EQ(svg.openTags[i], std::string("<tspan class=\"") + names[i - 1] + "\">") << i;
    EXPECT_EQ(svg.closeTags[i], "</tspan>") << i;
  }
  EXPECT_EQ(svg.guideOpenTag, "<tspan class=\"gui\">");
  EXPECT_EQ(svg.guideCloseTag, "</tspan>");

  ASSERT_EQ(svg.loadSyntax(kitDefinition()), 0);
  ASSERT_EQ(svg.openTags.size(), kFixedTagCount + 3);
  EXPECT_EQ(svg.openTags[13], "<tspan class=\"kwa\">");
  EXPECT_EQ(svg.openTags[15], "<tspan class=\"kwc\">");
  EXPECT_EQ(svg.closeTags[14], "</tspan>");
}

TEST(SvgStyleSheet, ElementRules) {
  TokenStyle custom(RgbColour(1, 2, 255), true, false, true);
  custom.setCustomStyle("opacity:0.5");
  TokenStyle customOnly;
  customOnly.setCustomOnly(true);
  customOnly.setCustomStyle("fill:red");
  // An empty selector gives the bare declarations, without braces and without a final semicolon or
  // line end. A custom-only style yields its own text alone. In the last row 597 becomes ff and -3
  // becomes 00.
  const struct {
    const char* selector;
    TokenStyle style;
    const char* css;
  } cases[] = {
      {"text", TokenStyle(RgbColour(16, 17, 18), false, false, false), "text { fill:#101112; }\n"},
      {"tspan.x", TokenStyle(RgbColour(0, 0, 0), true, true, true),
       "tspan.x { fill:#000000; font-weight:bold; font-style:italic; text-decoration:underline; }\n"},
      {"tspan.y", custom, "tspan.y { fill:#0102ff; font-weight:bold; text-decoration:underline; opacity:0.5; }\n"},
      {"tspan.z", customOnly, "tspan.z { fill:red; }\n"},
      {"", custom, "fill:#0102ff; font-weight:bold; text-decoration:underline; opacity:0.5"},
      // Channels outside 0..255 are clamped.
      {"b", TokenStyle(RgbColour(597, -3, 128), false, false, false), "b { fill:#ff0080; }\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(SVGGenerator::elementCss(c.selector, c.style), c.css) << c.selector;
}

std::string kitSheetRules(const std::string& gui = std::string()) {
  auto rule = [](const std::string& name, const std::string& element, const std::string& flags = std::string()) {
    return "tspan." + name + " { fill:#" + kitColour(element) + flags + "; }\n";
  };
  // The rules have an order of their own, which is not that of the tag tables: num comes before
  // sng here but is entry 2 there, after sng. The sheet is compared as a whole, so even the blank
  // after the brace of the rect rule counts. The guide rule, if given, goes between err and the
  // keyword classes.
  return "rect { fill:#" + kitColour("Canvas") + "; } \n" +
         "g { font-size: 10; font-family: 'Courier New',monospace; white-space: pre;}\n" +
         "text { fill:#" + kitColour("Default") + "; }\n" + rule("num", "Number") +
         rule("esc", "Escape", "; font-weight:bold") + rule("sng", "String") + rule("pps", "StringPreProc") +
         rule("slc", "LineComment", "; font-style:italic") + rule("com", "BlockComment", "; font-style:italic") +
         rule("ppc", "PreProcessor") + rule("opt", "Operator") +
         rule("ipl", "Interpolation", "; text-decoration:underline") + rule("lin", "LineNum") +
         rule("erm", "ErrorMessage", "; font-weight:bold") +
         rule("err", "Error", "; text-decoration:underline") + gui + rule("kwa", "kwa", "; font-weight:bold") +
         rule("kwb", "kwb", "; font-style:italic") + rule("kwc", "kwc", "; text-decoration:underline");
}

TEST(SvgStyleSheet, ExternalFormWhole) {
  SvgProbe svg;
  // No definition has been loaded, yet rules for kwa, kwb and kwc are expected: they come from the
  // theme, while the tag tables gain their keyword entries with loadSyntax. The guide rule is
  // absent because this probe does not switch guides on.
  EXPECT_EQ(svg.buildStyleSheet(), kitSheetRules());
}

TEST(SvgStyleSheet, EmbeddedFormWithGuidesFontAndSize) {
  SvgProbe svg([](SvgProbe& g) {
    g.setEmbedStyle(true);
    g.setShowIndentGuides(true);
  });
  const std::string guide = "tspan.gui { fill:#" + kitColour("IndentGuide") + "; }\n";
  EXPECT_EQ(svg.buildStyleSheet(),
            "<style type=\"text/css\">\n<![CDATA[\n" + kitSheetRules(guide) + "]]>\n</style>");

  // Font size and family are written as they were given.
  SvgProbe sized([](SvgProbe& g) {
    // The sheet keeps 12pt with its unit, whereas the line positions use the number 12. A font
    // name that has been set also replaces the whole default list, quotes and monospace fallback
    // included.
    g.setFontSize("12pt");
    g.setFontName("DejaVu Sans Mono");
  });
  EXPECT_NE(sized.buildStyleSheet().find("g { font-size: 12pt; font-family: DejaVu Sans Mono; white-space: pre;}\n"),
            std::string::npos);
}

TEST(SvgStyleSheet, CustomTextsAndSectionEnds) {
  SvgProbe external(nullptr, markupFixture("markup.theme"));
  const std::string sheet = external.buildStyleSheet();
  EXPECT_NE(sheet.find("tspan.num { fill:blue; }\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("tspan.com { fill:#336633; content:']]>'; }\n"), std::string::npos) << sheet;

  // Inside the drawing a "]]>" of the theme cannot end the section early.
  SvgProbe embedded([](SvgProbe& g) { g.setEmbedStyle(true); }, markupFixture("markup.theme"));
  const std::string inside = embedded.buildStyleSheet();
  // The first section keeps the two brackets and is closed, and a second one opens with the angle
  // bracket, so an XML parser joins the pieces back into the three characters of the theme.
  EXPECT_NE(inside.find("tspan.com { fill:#336633; content:']]]]><![CDATA[>'; }\n"), std::string::npos) << inside;
  // One end mark comes from the split and one from the real end of the section; a third would mean
  // that some theme text got through unsplit.
  EXPECT_EQ(generatortest::occurrences(inside, "]]>"), 2u) << inside;
}

TEST(SvgStyleSheet, CacheKeepsItsFormAndFollowsChangedStyles) {
  SvgProbe svg;
  const std::string first = svg.buildStyleSheet();
  // A new font size does not discard the cached sheet, so options that shape the sheet have to be
  // set before the first buildStyleSheet call.
  svg.setFontSize("99");
  EXPECT_EQ(svg.buildStyleSheet(), first);  // cached

  // A cached sheet of the other form is not handed out.
  svg.setEmbedStyle(true);
  const std::string embedded = svg.buildStyleSheet();
  EXPECT_EQ(embedded.rfind("<style type=\"text/css\">\n<![CDATA[\n", 0), 0u) << embedded;
  svg.setEmbedStyle(false);
  EXPECT_EQ(svg.buildStyleSheet().find("<style"), std::string::npos);

  // Keyword format hints change the theme: the sheet is built again.
  SvgProbe hinted;
  const std::string plain = hinted.buildStyleSheet();
  ASSERT_EQ(hinted.loadSyntax(generatortest::fixture("hints.lang")), 0);
  // The sheet is asked for again after both the definition load and a conversion. The kwa rule
  // then has italic added to the bold of the kit theme, which a sheet kept from before would lack.
  hinted.convertString("if int\n");
  const std::string rebuilt = hinted.buildStyleSheet();
  EXPECT_NE(rebuilt, plain);
  EXPECT_NE(rebuilt.find("tspan.kwa { fill:#" + kitColour("kwa") + "; font-weight:bold; font-style:italic; }"),
            std::string::npos)
      << rebuilt;
}

TEST(SvgStyleSheet, StyleFileHoldsTheSheetWithoutTheStyleElement) {
  TempDir dir;
  // Without version info the file has no leading comment, so its whole content can be compared:
  // the sheet plus one line end.
  SvgProbe svg([](SvgProbe& g) { g.setOmitVersionInfo(true); });
  ASSERT_TRUE(svg.writeStyleFile(dir.file("s.css")));
  EXPECT_EQ(readFile(dir.file("s.css")), kitSheetRules() + "\n");

  SvgProbe commented;
  ASSERT_TRUE(commented.writeStyleFile(dir.file("c.css")));
  EXPECT_EQ(readFile(dir.file("c.css")).rfind("/* Style definition file generated by sorvane ", 0), 0u);
}

TEST(SvgDocument, HeaderVariants) {
  const std::string doctype =
      "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.2//EN\" \"http://www.w3.org/Graphics/SVG/1.2/DTD/svg12.dtd\">\n";
  // The tag is left open at the end, so that a case can add its width and height before the
  // closing bracket.
  const std::string svgStart =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"full\" xml:space=\"preserve\"";
  const std::string link = "<?xml-stylesheet type=\"text/css\" href=\"\"?>\n";
  // NONE leaves the encoding attribute out, just as in the cases that set no encoding. An empty
  // height drops its attribute instead of writing an empty one, and sizes keep their units.
  // Without a title the desc element reads Source file.
  const struct {
    const char* label;
    std::function<void(SvgProbe&)> configure;
    std::string header;
  } cases[] = {
      {"encoding none in capitals", [](SvgProbe& g) { g.setOutputEncoding("NONE"); },
       "<?xml version=\"1.0\"?>\n" + link + doctype + svgStart + ">\n<desc>Source file</desc>\n"},
      {"encoding as set", [](SvgProbe& g) { g.setOutputEncoding("ISO-8859-1"); },
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n" + link + doctype + svgStart +
           ">\n<desc>Source file</desc>\n"},
      {"style file", [](SvgProbe& g) { g.setStyleFileName("sorvane.css"); },
       "<?xml version=\"1.0\"?>\n<?xml-stylesheet type=\"text/css\" href=\"sorvane.css\"?>\n" + doctype + svgStart +
           ">\n<desc>Source file</desc>\n"},
      {"width only", [](SvgProbe& g) { g.setImageSize("800", ""); },
       "<?xml version=\"1.0\"?>\n" + link + doctype + svgStart + " width=\"800\">\n<desc>Source file</desc>\n"},
      {"both sizes unchanged", [](SvgProbe& g) { g.setImageSize("50%", "20cm"); },
       "<?xml version=\"1.0\"?>\n" + link + doctype + svgStart +
           " width=\"50%\" height=\"20cm\">\n<desc>Source file</desc>\n"},
      {"title", [](SvgProbe& g) { g.setDocumentTitle("main.c"); },
       "<?xml version=\"1.0\"?>\n" + link + doctype + svgStart + ">\n<desc>main.c</desc>\n"},
  };
  for (const auto& c : cases) {
    SvgProbe svg(c.configure);
    EXPECT_EQ(svg.documentHeader(), c.header) << c.label;
  }
}

TEST(SvgDocument, OutsideTextsAreEscaped) {
  // Left raw, a quote would end an attribute value, a question mark with an angle bracket would
  // end the processing instruction, and a less-than sign in the title would start an element.
  SvgProbe svg([](SvgProbe& g) {
    g.setDocumentTitle("a <b> & \"c\" d");
    g.setStyleFileName("x\"?><y&.css");
    g.setImageSize("1\"><z", "2&3");
    g.setOutputEncoding("u\"tf");
  });
  const std::string header = svg.documentHeader();
  EXPECT_NE(header.find("<?xml version=\"1.0\" encoding=\"u&quot;tf\"?>\n"), std::string::npos) << header;
  EXPECT_NE(header.find("href=\"x&quot;?&gt;&lt;y&amp;.css\"?>\n"), std::string::npos) << header;
  EXPECT_NE(header.find(" width=\"1&quot;&gt;&lt;z\" height=\"2&amp;3\">\n"), std::string::npos) << header;
  // Blanks in the title stay plain blanks; the no-break masking is for the body text.
  EXPECT_NE(header.find("<desc>a &lt;b&gt; &amp; &quot;c&quot; d</desc>\n"), std::string::npos) << header;
}

TEST(SvgDocument, EmbeddedStyleSitsInTheDefinitionsWithoutTheAppendix) {
  TempDir dir;
  const std::string include = dir.write("extra.css", "tspan.extra { fill:red; }\n");
  SvgProbe svg([&](SvgProbe& g) {
    // With the style embedded, the link to ignored.css is left out, and the content of the include
    // file does not reach the header.
    g.setEmbedStyle(true);
    g.setStyleIncludeFile(include);
    g.setStyleFileName("ignored.css");
  });
  const std::string header = svg.documentHeader();
  EXPECT_EQ(header, std::string("<?xml version=\"1.0\"?>\n") +
                        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.2//EN\" "
                        "\"http://www.w3.org/Graphics/SVG/1.2/DTD/svg12.dtd\">\n" +
                        markuptest::kSvgOpen + "<desc>Source file</desc>\n<defs>\n<style type=\"text/css\">\n<![CDATA[\n" +
                        kitSheetRules() + "]]>\n</style>\n</defs>\n");
  EXPECT_EQ(header.find("extra"), std::string::npos);
}

TEST(SvgDocument, FooterAndFragment) {
  SvgProbe svg;
  EXPECT_EQ(svg.documentFooter(), markuptest::kSvgFooter);
  SvgProbe quiet([](SvgProbe& g) { g.setOmitVersionInfo(true); });
  EXPECT_EQ(quiet.documentFooter(), "</svg>\n");

  EXPECT_EQ(fragmentOf("x"), std::string(markuptest::kSvgGroupOpen) +
                                 "<text x=\"10\" y=\"20\">x</text>\n<text x=\"10\" y=\"40\"></text>\n</g>\n");
}

// The line counter also counts the read that meets the end of the input:
// the last line end opens one more, empty text element (none for an empty
// input).
TEST(SvgBody, LinePositions) {
  // Each y is the line number * 2 * the whole part of the font size, and x stays at 10. With 10
  // the lines sit at 20, 40, 60 and 80; with 12pt at 24, 48 and 72. Decimals are cut, so 10.5
  // counts as 10, and a size that is not a number counts as 0, which puts every line at 0.
  const struct {
    const char* label;
    const char* text;
    const char* fontSize;
    std::string body;
  } cases[] = {
      {"three lines", "a\nb\nc\n", "10",
       "<text x=\"10\" y=\"20\">a</text>\n<text x=\"10\" y=\"40\">b</text>\n<text x=\"10\" y=\"60\">c</text>\n"
       "<text x=\"10\" y=\"80\"></text>\n"},
      {"one line without line end", "a", "10", "<text x=\"10\" y=\"20\">a</text>\n<text x=\"10\" y=\"40\"></text>\n"},
      {"size with a unit", "a\nb", "12pt",
       "<text x=\"10\" y=\"24\">a</text>\n<text x=\"10\" y=\"48\">b</text>\n<text x=\"10\" y=\"72\"></text>\n"},
      {"size with decimals", "a\nb", " 10.5",
       "<text x=\"10\" y=\"20\">a</text>\n<text x=\"10\" y=\"40\">b</text>\n<text x=\"10\" y=\"60\"></text>\n"},
      {"size not a number", "a\nb", "abc",
       "<text x=\"10\" y=\"0\">a</text>\n<text x=\"10\" y=\"0\">b</text>\n<text x=\"10\" y=\"0\"></text>\n"},
      {"empty input", "", "10", "<text x=\"10\" y=\"20\"></text>\n"},
  };
  for (const auto& c : cases) {
    const std::string size = c.fontSize;
    EXPECT_EQ(fragmentOf(c.text, [&](CodeGenerator& g) { g.setFontSize(size); }),
              markuptest::kSvgGroupOpen + c.body + "</g>\n")
        << c.label;
  }
}

TEST(SvgBody, FontSizeNumbers) {
  // Leading blanks and a sign are accepted, and reading stops at the first character that is no
  // digit. Text without digits gives 0, and a large value stops at 2147483647. Negative results
  // are passed on, whereas pangoSize replaces them with 10.
  const struct {
    const char* text;
    long long value;
  } cases[] = {
      {"10", 10},  {"10.5", 10}, {"12pt", 12}, {"  7", 7},          {"abc", 0},
      {"", 0},     {"-3", -3},   {"+4", 4},    {"99999999999", 2147483647},
  };
  for (const auto& c : cases) EXPECT_EQ(SVGGenerator::fontSizeNumber(c.text), c.value) << c.text;

  // Positions of huge sizes saturate instead of overflowing.
  const std::string body = fragmentOf("a\nb", [](CodeGenerator& g) { g.setFontSize("99999999999"); });
  EXPECT_NE(body.find("y=\"4294967294\""), std::string::npos) << body;
  EXPECT_NE(body.find("y=\"8589934588\""), std::string::npos) << body;
}

TEST(SvgBody, MultiLineCommentsAreClosedAtEveryTextEnd) {
  const std::string body = fragmentOf("/* a\nb */ x\n", nullptr, kitDefinition());
  // A tspan cannot reach across two text elements, so the comment span is closed at the line end
  // and opened again on the next line. The blank after the comment lies outside the span but is
  // masked too.
  EXPECT_EQ(body, std::string(markuptest::kSvgGroupOpen) + "<text x=\"10\" y=\"20\"><tspan class=\"com\">/*&#160;a</tspan></text>\n"
                      "<text x=\"10\" y=\"40\"><tspan class=\"com\">b&#160;*/</tspan>&#160;x</text>\n"
                      "<text x=\"10\" y=\"60\"></text>\n</g>\n");
}

TEST(SvgBody, LineEndCarriesTheErrorMessageAndNoNewline) {
  SvgProbe svg;
  const struct {
    std::uint32_t line;
    const char* message;
    bool addNewline;
    const char* text;
  } cases[] = {
      {1, "", true, ""},
      {3, "", true, "</text>\n<text x=\"10\" y=\"60\">"},
      {3, "", false, "</text>\n<text x=\"10\" y=\"60\">"},
      {2, "bad <x>", true, "<tspan class=\"erm\">bad&#160;&lt;x&gt;</tspan></text>\n<text x=\"10\" y=\"40\">"},
      {1, "e", true, "<tspan class=\"erm\">e</tspan>"},
  };
  for (const auto& c : cases) {
    svg.lineNumber = c.line;
    svg.lspErrorText = c.message;
    svg.addNewline = c.addNewline;
    EXPECT_EQ(svg.lineEndText(), c.text) << c.line << " " << c.message;
    // The call uses the message up; otherwise the same error would be written again at the next
    // line end.
    EXPECT_EQ(svg.lspErrorText, "");
  }
}

TEST(SvgBody, TextWithoutColouringKeepsOneElementPerLine) {
  // Escaping and line positions do not depend on colouring: no tspan is written, but blanks and
  // angle brackets are still replaced.
  const std::string body = fragmentOf("a <b>\nc\n", nullptr, generatortest::noColourDefinition());
  EXPECT_EQ(body, std::string(markuptest::kSvgGroupOpen) + "<text x=\"10\" y=\"20\">a&#160;&lt;b&gt;</text>\n"
                      "<text x=\"10\" y=\"40\">c</text>\n<text x=\"10\" y=\"60\"></text>\n</g>\n");
}

}  // namespace
}  // namespace sorvane
