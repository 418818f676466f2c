// The HTML style sheet: rule order, selectors, font rules, the cache and
// texts from the theme.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "test_html_probe.h"

namespace sorvane {
namespace {

using generatortest::TempDir;
using htmltest::HtmlProbe;

// The whole sheet a probe with default settings must give, compared byte for byte: the order of
// the rules, the tab after body.sv and pre.sv and the blanks after the colons all count. The
// option cases derive their sheets from it, so a change here moves them too.
const char kKitSheet[] =
    "/* sorvane theme: Generator kit */\n"
    "body.sv\t{ background-color:#f7f6f5; }\n"
    "pre.sv\t{ color:#101112; background-color:#f7f6f5; font-size:10pt; font-family:'Courier New',monospace; "
    "white-space: pre-wrap; }\n"
    ".sv.num { color:#0b61a4; }\n"
    ".sv.esc { color:#c05000; font-weight:bold; }\n"
    ".sv.sng { color:#a31515; }\n"
    ".sv.pps { color:#b5651d; }\n"
    ".sv.slc { color:#4d7f4e; font-style:italic; }\n"
    ".sv.com { color:#3c6e3d; font-style:italic; }\n"
    ".sv.ppc { color:#7a3e9d; }\n"
    ".sv.opt { color:#5c3317; }\n"
    ".sv.ipl { color:#2a7ab0; text-decoration:underline; }\n"
    ".sv.lin { color:#8a8b8c; user-select: none;-webkit-user-select: none; }\n"
    ".sv.hvr { color:#224466; }\n"
    ".sv.erm { color:#cc2200; font-weight:bold; }\n"
    ".sv.err { color:#dd1144; text-decoration:underline; }\n"
    ".sv.kwa { color:#00008b; font-weight:bold; }\n"
    ".sv.kwb { color:#006d6d; font-style:italic; }\n"
    ".sv.kwc { color:#8b0057; text-decoration:underline; }\n";

TEST(HtmlStyleSheet, RulesInTheirOrder) {
  HtmlProbe html;
  EXPECT_EQ(html.buildStyleSheet(), kKitSheet);
}

TEST(HtmlStyleSheet, OptionsChangeSelectorsAndRules) {
  const std::string kit = kKitSheet;
  // Swaps the first occurrence only. A fragment that is not found leaves the text as it is, so a
  // case whose fragment has gone stale expects the plain kit sheet and fails as soon as its option
  // changes anything.
  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  const struct {
    const char* label;
    // Handed to the probe's constructor and not called afterwards, because options that come after
    // the theme load do not reach tags already built.
    std::function<void(HtmlProbe&)> configure;
    std::string sheet;
  } cases[] = {
      {"ordered list", [](HtmlProbe& g) { g.setOrderedList(true); }, replaced(kit, "pre.sv\t{", "ol.sv\t{")},
      {"guides", [](HtmlProbe& g) { g.setShowIndentGuides(true); },
       replaced(kit, ".sv.kwa {", ".sv.gui { color:#d0d1d2; }\n.sv.kwa {")},
      {"fonts",
       [](HtmlProbe& g) {
         // Both values land in the pre rule: the size has a unit and stays 1.2em, the single name
         // gets quotes and becomes 'Consolas'.
         g.setFontName("Consolas");
         g.setFontSize("1.2em");
       },
       replaced(kit, "font-size:10pt; font-family:'Courier New',monospace;",
                "font-size:1.2em; font-family:'Consolas';")},
  };
  for (const auto& c : cases) {
    HtmlProbe html(c.configure);
    EXPECT_EQ(html.buildStyleSheet(), c.sheet) << c.label;
  }
}

TEST(HtmlStyleSheet, WithoutClassNameSelectorsAreBare) {
  // The word "none" is stored as an empty class name, so the body.sv rule becomes body and .sv.num
  // becomes .num.
  HtmlProbe html([](HtmlProbe& g) { g.setCssClassName("none"); });
  const std::string sheet = html.buildStyleSheet();
  EXPECT_NE(sheet.find("\nbody\t{ background-color:#f7f6f5; }\npre\t{ color:#101112;"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("\n.num { color:#0b61a4; }\n"), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("\n.kwc { "), std::string::npos) << sheet;
  // Searches the whole sheet, so a rule that the three samples above do not touch cannot keep the
  // class name either.
  EXPECT_EQ(sheet.find(".sv"), std::string::npos) << sheet;
}

TEST(HtmlStyleSheet, ThemeTexts) {
  TempDir dir;
  // The description holds a comment end and markup, Default sets both font flags, and Number has a
  // custom entry for html with an empty style. Each of the checks below picks one of these.
  const std::string themePath = dir.write(
      "texts.theme",
      "Description = \"A <b> */ & theme\"\n"
      "Canvas = { Colour = \"#ffffff\" }\nDefault = { Colour = \"#123456\", Bold = true, Italic = true }\n"
      "BlockComment = {}\nLineComment = {}\nPreProcessor = {}\nEscape = {}\nInterpolation = {}\n"
      "Number = { Custom = { { Format = \"html\", Style = \"\" } } }\nStringPreProc = {}\nLineNum = {}\n"
      "Operator = {}\nString = {}\nKeywords = {}\n");
  // The theme path is the second argument, so an empty configure function has to stand before it.
  HtmlProbe html([](HtmlProbe&) {}, themePath);
  ASSERT_TRUE(html.theme.isLoaded()) << html.themeErrorMessage();
  const std::string sheet = html.buildStyleSheet();
  // The description cannot end the comment or bring markup into a head.
  EXPECT_EQ(sheet.substr(0, sheet.find('\n') + 1), "/* sorvane theme: A &lt;b&gt; * / &amp; theme */\n");
  // The Default flags stay out of the sheet.
  EXPECT_NE(sheet.find("pre.sv\t{ color:#123456; background-color:#ffffff; font-size:10pt;"), std::string::npos);
  EXPECT_EQ(sheet.find("font-weight:bold; background"), std::string::npos);
  // The custom entry replaces the colour with nothing, yet the rule keeps its braces and closing
  // semicolon, which leaves a lone one.
  EXPECT_NE(sheet.find("\n.sv.num { ; }\n"), std::string::npos) << sheet;
}

TEST(HtmlStyleSheet, FirstSheetIsReusedUntilFormatHintsChangeTheStyles) {
  HtmlProbe html;
  // This first call fills the cache. Loading another theme afterwards does not empty it, so the
  // second call still returns the kit sheet.
  const std::string first = html.buildStyleSheet();
  html.loadTheme(generatortest::customTheme());
  EXPECT_EQ(html.buildStyleSheet(), first);

  HtmlProbe hinted;
  // The sheet is built before the syntax is loaded, so that a stored sheet exists which the format
  // hints have to displace.
  const std::string before = hinted.buildStyleSheet();
  ASSERT_EQ(hinted.loadSyntax(generatortest::hintsDefinition()), 0);
  // Run between the two sheets, so that the second is asked for after a conversion with the hints
  // definition.
  hinted.convertString("if x\n");
  const std::string after = hinted.buildStyleSheet();
  EXPECT_NE(after, before);
  // The kit gives kwa bold and kwb italic. With the hints each has both flags and keeps its own
  // colour, so the hints add to the theme's style and do not replace it.
  EXPECT_NE(after.find(".sv.kwa { color:#00008b; font-weight:bold; font-style:italic; }\n"), std::string::npos)
      << after;
  EXPECT_NE(after.find(".sv.kwb { color:#006d6d; font-weight:bold; font-style:italic; }\n"), std::string::npos)
      << after;
  // From now on every call builds the sheet again.
  hinted.loadTheme(generatortest::customTheme());
  EXPECT_NE(hinted.buildStyleSheet(), after);
}

}  // namespace
}  // namespace sorvane
