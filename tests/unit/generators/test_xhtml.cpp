// XHTML documents: the XML preamble, split character data sections, anchor
// ids and what they share byte for byte with HTML.
#include <gtest/gtest.h>

#include <string>

#include "test_html_probe.h"
#include "version.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::kitColour;
using generatortest::plainDefinition;
using generatortest::TempDir;
using htmltest::headOf;
using htmltest::kXhtmlDoctype;
using htmltest::XHtmlProbe;

// The three spellings of none leave the encoding attribute out of the declaration, while other
// names are copied with their case kept. Comparing the whole preamble and searching it for a meta
// element pins down that the encoding appears nowhere else.
TEST(XhtmlDocument, EncodingGoesIntoTheXmlDeclarationOnly) {
  const struct {
    const char* encoding;
    const char* declaration;
  } cases[] = {
      {"none", "<?xml version=\"1.0\"?>\n"},
      {"None", "<?xml version=\"1.0\"?>\n"},
      {"NONE", "<?xml version=\"1.0\"?>\n"},
      {"UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
      {"iso-8859-1", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\n"},
  };
  for (const auto& c : cases) {
    XHtmlProbe xhtml([&](XHtmlProbe& g) { g.setOutputEncoding(c.encoding); });
    const std::string preamble = xhtml.documentPreamble("T");
    EXPECT_EQ(preamble, std::string(c.declaration) + kXhtmlDoctype + "<head>\n<title>T</title>\n") << c.encoding;
    EXPECT_EQ(preamble.find("<meta"), std::string::npos);
  }
}

// The embedded sheet sits in a character data section, which the first ]]> would end. The string
// style contains that sequence, so the section is closed after its two brackets and a new one is
// opened before its closing >.
TEST(XhtmlDocument, SectionEndInsideTheSheetIsSplit) {
  TempDir dir;
  const std::string themePath = dir.write("cdata.theme",
                                          "Description = \"cdata\"\n"
                                          "Canvas = { Colour = \"#ffffff\" }\nDefault = { Colour = \"#000000\" }\n"
                                          "BlockComment = {}\nLineComment = {}\nPreProcessor = {}\nEscape = {}\n"
                                          "Interpolation = {}\nNumber = {}\nStringPreProc = {}\nLineNum = {}\n"
                                          "Operator = {}\nKeywords = {}\n"
                                          "String = { Custom = { { Format = \"xhtml\", Style = \"content:']]>'\" } } }\n");
  XHtmlProbe xhtml([](XHtmlProbe& g) { g.setEmbedStyle(true); }, themePath);
  // Without the theme the custom style would be absent, and the searches below would fail for an
  // unrelated reason.
  ASSERT_TRUE(xhtml.theme.isLoaded()) << xhtml.themeErrorMessage();
  const std::string head = xhtml.documentHeader();
  EXPECT_NE(head.find(".sv.sng { content:']]]]><![CDATA[>'; }\n"), std::string::npos) << head;
  // One end comes from the split inside the string style, the other closes the section after the
  // sheet.
  EXPECT_EQ(generatortest::occurrences(head, "]]>"), 2u) << head;
}

// An XML name may not begin with a digit, so 1st.c gets a leading underscore in XHTML but not in
// HTML. Blanks, colons and slashes become underscores, and the single input line adds the final
// _1.
TEST(XhtmlDocument, AnchorIdsAreXmlNames) {
  const struct {
    int type;
    const char* prefix;
    const char* id;
  } cases[] = {
      {XHTML, "1st.c", "_1st.c_1"}, {XHTML, "a b", "a_b_1"},   {XHTML, "x:y/z", "x_y_z_1"},
      {XHTML, "l", "l_1"},          {HTML, "1st.c", "1st.c_1"}, {HTML, "a b", "a_b_1"},
  };
  for (const auto& c : cases) {
    const std::string doc = convertText(c.type, "a\n", [&c](CodeGenerator& g) {
      g.setFragment(true);
      g.setLineNumbering(true, 1);
      g.setLineAnchors(true);
      g.setAnchorPrefix(c.prefix);
    });
    // The quotes on both sides make the search match the whole id, so 1st.c_1 cannot pass for
    // _1st.c_1.
    EXPECT_NE(doc.find(std::string(" id=\"") + c.id + "\""), std::string::npos) << c.prefix << "\n" << doc;
  }
}

TEST(XhtmlDocument, BodyFragmentsAndFooterAreThoseOfHtml) {
  const std::string text = "int main() { return 'a' + 0x1f; } // <x>\n/* c\n d */\n#define A 1\n";
  const Configure configs[] = {
      [](CodeGenerator& g) { g.setFragment(true); },
      [](CodeGenerator& g) {
        g.setFragment(true);
        g.setLineNumbering(true, 1);
        g.setLineAnchors(true);
      },
      [](CodeGenerator& g) {
        g.setFragment(true);
        g.setLineNumbering(true, 1);
        g.setInlineCss(true);
      },
  };
  // Each XHTML result is compared with the HTML result for the same input, so no markup is spelled
  // out here and a change to only one of the two types shows up.
  for (const Configure& configure : configs)
    EXPECT_EQ(convertText(XHTML, text, configure), convertText(HTML, text, configure));
  // But for the masked blank: XML readers know no "&nbsp;" without the DTD.
  const Configure list = [](CodeGenerator& g) {
    g.setFragment(true);
    g.setOrderedList(true);
    g.setLineNumbering(true, 1);
  };
  std::string html = convertText(HTML, text, list);
  // Both entities are six characters long and the replacement does not contain the searched text,
  // so the next search can start at the same position.
  for (std::size_t at = html.find("&nbsp;"); at != std::string::npos; at = html.find("&nbsp;", at))
    html.replace(at, 6, "&#160;");
  EXPECT_EQ(convertText(XHTML, text, list), html);

  html = convertText(HTML, text);
  const std::string xhtml = convertText(XHTML, text);
  // The heads of full documents differ, so the comparison starts at the body element and runs
  // through the footer.
  EXPECT_EQ(xhtml.substr(xhtml.find("<body")), html.substr(html.find("<body")));

  htmltest::HtmlProbe htmlProbe([](htmltest::HtmlProbe& g) { g.setShowIndentGuides(true); });
  XHtmlProbe xhtmlProbe([](XHtmlProbe& g) { g.setShowIndentGuides(true); });
  EXPECT_EQ(xhtmlProbe.buildStyleSheet(), htmlProbe.buildStyleSheet());
}

}  // namespace
}  // namespace sorvane
