// HTML and XHTML generators: factory entries, escapes, class names, tag
// tables, element CSS, hover tags and the font rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "test_html_probe.h"

namespace sorvane {
namespace {

using generatortest::customTheme;
using generatortest::kitColour;
using generatortest::kitDefinition;
using htmltest::HtmlProbe;
using htmltest::XHtmlProbe;

TEST(HtmlFactory, MakesTheHtmlAndXhtmlGenerators) {
  // The factory hands out a raw pointer, and the test takes ownership of it.
  std::unique_ptr<CodeGenerator> html(CodeGenerator::createGenerator(HTML));
  std::unique_ptr<CodeGenerator> xhtml(CodeGenerator::createGenerator(XHTML));
  // A cast of a null pointer is null as well, so this one check covers a missing generator and a
  // wrong type before the pointer is used below.
  ASSERT_NE(dynamic_cast<HtmlGenerator*>(html.get()), nullptr);
  EXPECT_EQ(dynamic_cast<XHtmlGenerator*>(html.get()), nullptr);
  ASSERT_NE(dynamic_cast<XHtmlGenerator*>(xhtml.get()), nullptr);
  EXPECT_EQ(html->outputType(), HTML);
  EXPECT_EQ(xhtml->outputType(), XHTML);
  // XHTML is switched to type 1 before anything reads the type.
  EXPECT_EQ(xhtml->fontName(), "'Courier New',monospace");
}

TEST(HtmlConstruction, FormatStringsAndDefaults) {
  HtmlProbe html;
  EXPECT_EQ(html.brTag, "<br>");
  EXPECT_EQ(html.hrTag, "<hr>");
  EXPECT_EQ(html.fileSuffix, ".html");
  EXPECT_EQ(html.cssClassName, "sv");
  EXPECT_EQ(html.anchorPrefix, "l");
  EXPECT_EQ(html.spacer, " ");
  EXPECT_EQ(html.formatSpacer, " ");
  EXPECT_EQ(html.styleCommentOpen, "/*");
  EXPECT_EQ(html.styleCommentClose, "*/");
  // One check for four switches: it fails when one of them is on, but does not tell which.
  EXPECT_FALSE(html.orderedList || html.inlineCss || html.enclosePre || html.lineAnchors);

  XHtmlProbe xhtml;
  EXPECT_EQ(xhtml.brTag, "<br />");
  EXPECT_EQ(xhtml.hrTag, "<hr />");
  EXPECT_EQ(xhtml.fileSuffix, ".xhtml");
  EXPECT_EQ(xhtml.cssClassName, "sv");
  EXPECT_EQ(xhtml.outputType(), XHTML);
}

// ---- escapes ----

// The bytes that HTML writes other than as themselves.
const struct {
  unsigned char c;
  // An empty text means that the byte is dropped. Tab (0x09), line feed (0x0A) and carriage return
  // (0x0D) are left out of the table, because they are written as themselves.
  const char* text;
} kHtmlEscapes[] = {
    {'"', "&quot;"}, {'&', "&amp;"}, {'\'', "&#39;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'@', "&#64;"},
    {0x00, ""},      {0x01, ""},     {0x02, ""},      {0x03, ""},    {0x04, ""},    {0x05, ""},
    {0x06, ""},      {0x07, ""},     {0x08, ""},      {0x0B, ""},    {0x0C, ""},    {0x0E, ""},
    {0x0F, ""},      {0x10, ""},     {0x11, ""},      {0x12, ""},    {0x13, ""},    {0x14, ""},
    {0x15, ""},      {0x16, ""},     {0x17, ""},      {0x18, ""},    {0x19, ""},    {0x1A, ""},
    {0x1B, ""},      {0x1C, ""},     {0x1D, ""},      {0x1E, ""},    {0x1F, ""},
};

// The text kHtmlEscapes gives the byte; null when the byte stands for itself.
const char* listedEscape(unsigned char c) {
  for (const auto& e : kHtmlEscapes)
    if (e.c == c) return e.text;
  // Null and the empty string mean different things to the callers: null is a byte that stays, ""
  // is a byte that goes. Merging the two would make the tests expect dropped bytes in the output.
  return nullptr;
}

TEST(HtmlEscape, SixMarkupBytesAreEntitiesControlBytesGoEveryOtherByteStandsForItself) {
  HtmlProbe html;
  // The cast to unsigned makes a failure print the byte's number and not a raw control character.
  for (const auto& e : kHtmlEscapes) EXPECT_EQ(html.escapeChar(e.c), e.text) << "byte " << unsigned(e.c);
  // Tab, line feed, carriage return, 127 and every high byte among the rest.
  for (unsigned b = 0; b < 256; ++b) {
    const unsigned char c = static_cast<unsigned char>(b);
    if (!listedEscape(c)) EXPECT_EQ(html.escapeChar(c), std::string(1, static_cast<char>(c))) << "byte " << b;
  }
}

TEST(XhtmlEscape, ControlBytesXmlForbidsAreReplacedOrDropped) {
  // The encoding decides what takes the place of a forbidden byte, so all 256 bytes run once with
  // each.
  for (bool utf8 : {false, true}) {
    XHtmlProbe xhtml;
    xhtml.setOutputEncoding(utf8 ? "utf-8" : "ISO-8859-1");
    for (unsigned b = 0; b < 256; ++b) {
      const unsigned char c = static_cast<unsigned char>(b);
      const char* listed = listedEscape(c);
      // Listed with an empty text, which picks the 29 control bytes and leaves out the six that
      // have entities.
      const bool forbidden = listed && *listed == '\0';
      // Three steps in this order: a forbidden byte gives U+FFFD in UTF-8 (EF BF BD) and nothing
      // in ISO-8859-1, which has no such character; a listed byte gives its entity; the rest give
      // themselves. So 0x01 becomes three bytes or none, '<' becomes &lt; and 'a' stays.
      const std::string expected =
          forbidden ? (utf8 ? "\xEF\xBF\xBD" : "") : listed ? listed : std::string(1, static_cast<char>(c));
      EXPECT_EQ(xhtml.escapeChar(c), expected) << "byte " << b << (utf8 ? " utf-8" : "");
    }
  }
}

TEST(XhtmlEscape, ControlBytesInTokensAndTitleNeverReachTheDocument) {
  // The literal is split after each hex escape because an escape takes in all hex digits that
  // follow: "\x01b" in one piece would be the single byte 0x1B and not 0x01 and a b.
  const std::string input = std::string("a\x01" "b\x1f" "c\x0b" "d\te\r\n", 12);
  const auto configure = [](bool utf8) {
    // The flag is captured by value, since the returned function runs after the parameter of the
    // outer one is gone.
    return [utf8](CodeGenerator& g) {
      if (utf8) g.setOutputEncoding("utf-8");
      g.setDocumentTitle(std::string("T\x02itle"));
    };
  };
  // Without UTF-8 the three control bytes disappear and their neighbours close up to "abcd". The
  // tab stays, and the line end comes out as a single line feed.
  const std::string plain = generatortest::convertText(XHTML, input, configure(false));
  EXPECT_NE(plain.find("abcd\te\n"), std::string::npos) << plain;
  EXPECT_NE(plain.find("<title>Title</title>"), std::string::npos);

  // With UTF-8 each forbidden byte leaves one replacement character, so its place in the token or
  // the title remains visible.
  const std::string utf8 = generatortest::convertText(XHTML, input, configure(true));
  EXPECT_NE(utf8.find("a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c\xEF\xBF\xBD" "d\te\n"), std::string::npos) << utf8;
  EXPECT_NE(utf8.find("<title>T\xEF\xBF\xBDitle</title>"), std::string::npos);

  // HTML drops them too.
  const std::string html = generatortest::convertText(HTML, input);
  EXPECT_NE(html.find("abcd\te\n"), std::string::npos) << html;
}

TEST(HtmlEscape, TokenTextOfAWholeConversionIsEscaped) {
  // As a fragment the output has no head or foot, so it can be compared whole. The quotes that
  // delimit the string token are escaped like its content, and the blanks around the operator stay
  // outside the spans.
  const std::string out = generatortest::convertText(HTML, "x = \"<a href='m@x'>&</a>\"\n",
                                                     [](CodeGenerator& g) { g.setFragment(true); });
  EXPECT_EQ(out,
            "x <span class=\"sv opt\">=</span> <span class=\"sv sng\">&quot;&lt;a href=&#39;m&#64;x&#39;&gt;"
            "&amp;&lt;/a&gt;&quot;</span>\n");
}

// ---- class names ----

TEST(HtmlClassName, NoneInAnyLetterCaseMeansNoClassName) {
  // The word has to match as a whole: "nonexistent" and "none " with a trailing blank are ordinary
  // class names and are stored unchanged. Names that are kept also keep their letter case.
  const struct {
    const char* given;
    const char* stored;
  } cases[] = {
      {"sv", "sv"},   {"none", ""},   {"NONE", ""},         {"None", ""},          {"nonE", ""},
      {"", ""},       {"My", "My"},   {"nonexistent", "nonexistent"}, {"none ", "none "},
  };
  for (const auto& c : cases) {
    HtmlProbe html([&](HtmlProbe& g) { g.setCssClassName(c.given); });
    EXPECT_EQ(html.cssClassName, c.stored) << "given \"" << c.given << "\"";
  }
}

TEST(HtmlClassName, WithoutClassNameSpansCarryTheElementClassAlone) {
  const auto none = [](CodeGenerator& g) { g.setCssClassName("None"); };
  const std::string doc = generatortest::convertText(HTML, "int x = 42;\n", none);
  EXPECT_NE(doc.find("<body>\n<pre><span class=\"kwb\">int</span> x <span class=\"opt\">=</span> "
                     "<span class=\"num\">42</span>"),
            std::string::npos)
      << doc;
  // Without a class name the attribute must not stay behind empty.
  EXPECT_EQ(doc.find("class=\"\""), std::string::npos);
  // A blank in front of num would be the separator left over from a class name that is no longer
  // there.
  EXPECT_EQ(doc.find(" num"), std::string::npos);

  // Numbering is on, but in an ordered list no number is written into the text: the item holds
  // only x, and neither the list nor the item has a class attribute.
  const auto list = [](CodeGenerator& g) {
    g.setCssClassName("NONE");
    g.setOrderedList(true);
    g.setLineNumbering(true, 1);
  };
  const std::string listed = generatortest::convertText(HTML, "x\n", list);
  EXPECT_NE(listed.find("<body>\n<ol>\n<li>x</li>\n</ol>"), std::string::npos) << listed;
}

TEST(HtmlClassName, ClassNameFromOutsideIsEscapedInAttributes) {
  HtmlProbe html([](HtmlProbe& g) { g.setCssClassName("a\"b"); });
  // The double quote would end the attribute early, so it is an entity here and in the body tag
  // below.
  EXPECT_EQ(html.classSpanTag("num"), "<span class=\"a&quot;b num\">");
  EXPECT_NE(html.documentHeader().find("<body class=\"a&quot;b\">"), std::string::npos);
}

// ---- tag tables ----

TEST(HtmlTagTables, ThirteenClassTagsWithEmptyDefault) {
  HtmlProbe html;
  // The position in this list is the index in the tag tables: names[2] is "num", so openTags[2]
  // must be the span with "sv num". The first name is empty because text of the default kind gets
  // no tag at all.
  const char* const names[] = {"",    "sng", "num", "slc", "com", "esc", "ppc",
                               "pps", "lin", "opt", "ipl", "err", "erm"};
  // Both sizes are asserted and not just expected, because the loop below indexes both tables up
  // to this count.
  ASSERT_EQ(html.openTags.size(), kFixedTagCount);
  ASSERT_EQ(html.closeTags.size(), kFixedTagCount);
  EXPECT_EQ(html.openTags[0], "");
  EXPECT_EQ(html.closeTags[0], "");
  for (std::size_t i = 1; i < kFixedTagCount; ++i) {
    EXPECT_EQ(html.openTags[i], std::string("<span class=\"sv ") + names[i] + "\">") << i;
    EXPECT_EQ(html.closeTags[i], "</span>") << i;
  }
  // The tags of the indent guides are members of their own and take no place in the tables, so
  // they do not shift the indexes of the keyword tags.
  EXPECT_EQ(html.guideOpenTag, "<span class=\"sv gui\">");
  EXPECT_EQ(html.guideCloseTag, "</span>");
}

TEST(HtmlTagTables, InlineTagsCarryTheElementStyles) {
  HtmlProbe html([](HtmlProbe& g) { g.setInlineCss(true); });
  const struct {
    // The enumerators are used directly as indexes into openTags.
    std::size_t index;
    // The colour is read from the kit by the name of the entry. What follows it is fixed here: the
    // flags of that entry, or for LineNum its own declarations.
    std::string style;
  } cases[] = {
      {SV_STRING, "color:#" + kitColour("String")},
      {SV_NUMBER, "color:#" + kitColour("Number")},
      {SV_LINE_COMMENT, "color:#" + kitColour("LineComment") + "; font-style:italic"},
      {SV_ESC_SEQ, "color:#" + kitColour("Escape") + "; font-weight:bold"},
      {SV_INTERPOLATION, "color:#" + kitColour("Interpolation") + "; text-decoration:underline"},
      {SV_LINENUMBER, "color:#" + kitColour("LineNum") + "; user-select: none;-webkit-user-select: none"},
      {SYNTAX_ERROR, "color:#" + kitColour("Error") + "; text-decoration:underline"},
      {ERROR_MESSAGE, "color:#" + kitColour("ErrorMessage") + "; font-weight:bold"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(html.openTags[c.index], "<span style=\"" + c.style + "\">") << c.index;
  // Inline styles do not give the default kind a tag either; plain text stays bare.
  EXPECT_EQ(html.openTags[0], "");
  EXPECT_EQ(html.guideOpenTag, "<span style=\"color:#" + kitColour("IndentGuide") + "\">");
}

TEST(HtmlTagTables, KeywordClassesFollowTheDefinition) {
  for (bool inlineCss : {false, true}) {
    HtmlProbe html([&](HtmlProbe& g) { g.setInlineCss(inlineCss); });
    ASSERT_EQ(html.loadSyntax(kitDefinition()), 0);
    // The keyword tags follow the fixed ones: 13 plus the three classes of this definition makes
    // 16, at the indexes 13 to 15. The assertion guards those accesses.
    ASSERT_EQ(html.openTags.size(), kFixedTagCount + 3);
    if (inlineCss) {
      EXPECT_EQ(html.openTags[13], "<span style=\"color:#" + kitColour("kwa") + "; font-weight:bold\">");
      EXPECT_EQ(html.openTags[15], "<span style=\"color:#" + kitColour("kwc") + "; text-decoration:underline\">");
    } else {
      EXPECT_EQ(html.openTags[13], "<span class=\"sv kwa\">");
      EXPECT_EQ(html.openTags[14], "<span class=\"sv kwb\">");
      EXPECT_EQ(html.openTags[15], "<span class=\"sv kwc\">");
    }
    EXPECT_EQ(html.closeTags[14], "</span>");
  }
}

// The tags are texts made when a theme is loaded, so setters alone leave them as they were.
// Callers have to set class name and inline mode before the load, or load the theme again.
TEST(HtmlTagTables, OptionsSetAfterTheThemeLoadReachTheTagsOnlyAtTheNextLoad) {
  HtmlProbe html;
  html.setCssClassName("x");
  html.setInlineCss(true);
  // Neither option has had an effect yet: the tag still has the old class name and no style.
  EXPECT_EQ(html.openTags[SV_NUMBER], "<span class=\"sv num\">");
  html.loadTheme(generatortest::kitTheme());
  // After the reload the inline mode shows. The new class name x does not, since an inline tag has
  // a style attribute in place of a class.
  EXPECT_EQ(html.openTags[SV_NUMBER], "<span style=\"color:#" + kitColour("Number") + "\">");
}

// ---- element CSS ----

TEST(HtmlElementCss, RulesAndDeclarations) {
  // The three flags stand side by side as plain booleans, in the order bold, italic, underline; a
  // call with two of them swapped would still compile.
  auto style = [](bool bold, bool italic, bool underline) {
    return TokenStyle(RgbColour("#0a0b0c"), bold, italic, underline);
  };
  // Custom text without the custom-only flag is added after the generated declarations.
  TokenStyle custom = style(false, false, false);
  custom.setCustomStyle("text-shadow:none");
  // Bold is set here to show that custom-only suppresses the font flags as well as the colour:
  // just cursor:help remains.
  TokenStyle customOnly = style(true, false, false);
  customOnly.setCustomOnly(true);
  customOnly.setCustomStyle("cursor:help");
  // No custom text at all, which leaves the list of declarations empty.
  TokenStyle emptyCustomOnly;
  emptyCustomOnly.setCustomOnly(true);

  const struct {
    const char* className;  // the generator's class name
    // An empty name asks for the bare declarations, with no selector, braces or final semicolon:
    // the form that goes into a style attribute. With a name the result is a complete rule with
    // its line end.
    const char* name;
    TokenStyle style;
    const char* css;
  } cases[] = {
      {"sv", "num", style(false, false, false), ".sv.num { color:#0a0b0c; }\n"},
      {"sv", "kwa", style(true, true, true),
       ".sv.kwa { color:#0a0b0c; font-weight:bold; font-style:italic; text-decoration:underline; }\n"},
      {"sv", "slc", style(false, true, false), ".sv.slc { color:#0a0b0c; font-style:italic; }\n"},
      {"sv", "sng", custom, ".sv.sng { color:#0a0b0c; text-shadow:none; }\n"},
      {"sv", "hvr", customOnly, ".sv.hvr { cursor:help; }\n"},
      {"sv", "num", emptyCustomOnly, ".sv.num { ; }\n"},
      {"none", "num", style(false, false, true), ".num { color:#0a0b0c; text-decoration:underline; }\n"},
      {"sv", "", style(true, false, false), "color:#0a0b0c; font-weight:bold"},
      {"sv", "", custom, "color:#0a0b0c; text-shadow:none"},
      {"sv", "", customOnly, "cursor:help"},
      {"sv", "", emptyCustomOnly, ""},
  };
  for (const auto& c : cases) {
    HtmlProbe html([&](HtmlProbe& g) { g.setCssClassName(c.className); });
    EXPECT_EQ(html.elementCss(c.name, c.style), c.css) << c.className << " / " << c.name;
  }
  HtmlProbe html;
  // An empty style still yields a complete opening tag, so it stays paired with its closing span.
  EXPECT_EQ(html.inlineSpanTag(emptyCustomOnly), "<span style=\"\">");
  EXPECT_EQ(html.inlineSpanTag(custom), "<span style=\"color:#0a0b0c; text-shadow:none\">");
}

TEST(HtmlElementCss, ThemeCustomTextIsEscapedInStyleAttributes) {
  HtmlProbe html;
  TokenStyle style;
  style.setCustomOnly(true);
  // The text has double quotes and angle brackets, which mean something in an attribute value but
  // are ordinary characters inside a CSS string.
  style.setCustomStyle("content:\"<x>\"");
  EXPECT_EQ(html.inlineSpanTag(style), "<span style=\"content:&quot;&lt;x&gt;&quot;\">");
  // The style sheet is CSS: the text stays as it is there.
  EXPECT_EQ(html.elementCss("x", style), ".sv.x { content:\"<x>\"; }\n");
}

TEST(HtmlElementCss, CustomThemeEntries) {
  HtmlProbe html([](HtmlProbe&) {}, customTheme());
  // The number entry of this theme is custom-only and empty, the string entry adds its text to the
  // colour, so the two ways of combining both go through a real theme file.
  EXPECT_EQ(html.elementCss("num", html.theme.numberStyle()), ".sv.num { ; }\n");
  EXPECT_EQ(html.elementCss("sng", html.theme.stringStyle()), ".sv.sng { color:#a31515; text-shadow:none; }\n");
  // An "xhtml" entry serves HTML too.
  EXPECT_EQ(html.elementCss("opt", html.theme.operatorStyle()), ".sv.opt { color:#123456; }\n");

  HtmlProbe inlined([](HtmlProbe& g) { g.setInlineCss(true); }, customTheme());
  // The same empty entry seen from the inline side: the tag is built at the theme load and has an
  // empty style attribute.
  EXPECT_EQ(inlined.openTags[SV_NUMBER], "<span style=\"\">");
}

// ---- hover tags ----

TEST(HtmlHover, TagsCarryTheTextAsReceived) {
  HtmlProbe classes;
  // The text already has &amp;amp; as an entity and must come out once and not as a doubly escaped
  // one. Whoever supplies the text has to escape it beforehand.
  EXPECT_EQ(classes.hoverStartTag("int x &amp; y"), "<span class=\"sv hvr\" title=\"int x &amp; y\">");
  EXPECT_EQ(classes.hoverEndTag(), "</span>");

  HtmlProbe bare([](HtmlProbe& g) { g.setCssClassName("none"); });
  EXPECT_EQ(bare.hoverStartTag("t"), "<span class=\"hvr\" title=\"t\">");

  // The theme without a Hover entry keeps the default custom-only style.
  HtmlProbe inlined([](HtmlProbe& g) { g.setInlineCss(true); }, customTheme());
  // In inline mode the style attribute takes the place of the class, and the title attribute
  // follows it as before.
  EXPECT_EQ(inlined.hoverStartTag("t"), "<span style=\"cursor:help\" title=\"t\">");
  EXPECT_EQ(inlined.hoverEndTag(), "</span>");
}

// ---- fonts ----

TEST(HtmlFonts, SizeGetsPointsOnlyWhenItIsAPlainNumber) {
  // A decimal point still counts as a plain number, so 1.5 gets pt. A unit or a word such as
  // "large" makes the text pass unchanged.
  const struct {
    const char* given;
    const char* css;
  } cases[] = {
      {"10", "10pt"}, {"12", "12pt"}, {"1.5", "1.5pt"}, {"12px", "12px"}, {"1.2em", "1.2em"}, {"", "pt"},
      {"large", "large"},
  };
  for (const auto& c : cases) {
    HtmlProbe html([&](HtmlProbe& g) { g.setFontSize(c.given); });
    EXPECT_EQ(html.cssFontSize(), c.css) << "\"" << c.given << "\"";
  }
}

TEST(HtmlFonts, FamilyIsQuotedOnlyWhenItIsASingleName) {
  // A comma marks a list, and an existing quote marks a name that is already quoted; both pass
  // unchanged. Blanks alone do not prevent quoting, and an empty name selects the default family.
  const struct {
    const char* given;
    const char* css;
  } cases[] = {
      {"", "'Courier New',monospace"},
      {"Consolas", "'Consolas'"},
      {"DejaVu Sans Mono", "'DejaVu Sans Mono'"},
      {"Courier New,monospace", "Courier New,monospace"},
      {"'Fira Code'", "'Fira Code'"},
  };
  for (const auto& c : cases) {
    HtmlProbe html([&](HtmlProbe& g) { g.setFontName(c.given); });
    EXPECT_EQ(html.cssFontFamily(), c.css) << "\"" << c.given << "\"";
  }
}

TEST(HtmlFonts, FontTextsFromOutsideAreEscapedInAttributes) {
  // The double quote in the name would end a style attribute, and the size is neither a number nor
  // a length.
  HtmlProbe html([](HtmlProbe& g) {
    g.setFontName("A\"B");
    g.setFontSize("1<2");
  });
  // A character that could end the declaration is a CSS escape; a size
  // that is no CSS length is refused.
  EXPECT_EQ(html.cssFontFamily(true), "'A\\22 B'");
  // The refused size falls back to 10pt, the same value that the kit sheet has by default.
  EXPECT_EQ(html.cssFontSize(true), "10pt");
  // The default family is the format's own text.
  HtmlProbe defaults;
  // This text has quotes and a comma of its own and still passes unchanged with the attribute flag
  // set.
  EXPECT_EQ(defaults.cssFontFamily(true), "'Courier New',monospace");
}

}  // namespace
}  // namespace sorvane
