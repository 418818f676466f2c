// Whole documents of the sample sources in the markup and office formats,
// with the kit theme and definition.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/generatorkit.h"
#include "test_markup_kit.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using markuptest::kitSpan;
using markuptest::markupFixture;
using markuptest::officeFixture;

TEST(SampleDocuments, WholeDocumentOfTheSample) {
  const std::string kwa = kitSpan("kwa", " weight=\"bold\"");
  const std::string kwb = kitSpan("kwb", " style=\"italic\"");
  const std::string opt = kitSpan("Operator");
  const struct {
    const char* label;
    int type;
    Configure configure;
    std::string input;
    std::string document;
  } cases[] = {
      // Default text has a colour of its own; blanks between tokens stand
      // between their tags.
      {"BBCode", BBCODE, nullptr, markupFixture("sample.c"),
       "[size=10][color=#006d6d][i]int[/i][/color] [color=#101112]f[/color]"
       "[color=#5c3317]([/color][color=#006d6d][i]char[/i][/color] "
       "[color=#101112]c[/color][color=#5c3317]) {[/color]\n"
       "  [color=#00008b][b]return[/b][/color] [color=#101112]c[/color] "
       "[color=#5c3317]&[/color] [color=#0b61a4]1[/color]"
       "[color=#5c3317];[/color] [color=#4d7f4e][i]// <ok>[/i][/color]\n"
       "[color=#5c3317]}[/color]\n"
       "[/size]"},
      {"Pango", PANGO, nullptr, markupFixture("sample.c"),
       "<span size=\"10240\" font_family=\"Courier New\">" + kwb + "int</span> f" + opt + "(</span>" + kwb +
           "char</span> c" + opt + ") {</span>\n" + "  " + kwa + "return</span> c " + opt + "&amp;</span> " +
           kitSpan("Number") + "1</span>" + opt + ";</span> " + kitSpan("LineComment", " style=\"italic\"") +
           "// &lt;ok&gt;</span>\n" + opt + "}</span>\n" + "</span>"},
      {"SVG", SVG, nullptr, markupFixture("sample.c"),
       std::string(markuptest::kSvgPrologue) + markuptest::kSvgOpen + "<desc>Source file</desc>\n" +
           markuptest::kSvgGroupOpen +
           // A blank after a token stays in the token's element.
           "<text x=\"10\" y=\"20\"><tspan class=\"kwb\">int&#160;</tspan>f<tspan class=\"opt\">(</tspan>"
           "<tspan class=\"kwb\">char&#160;</tspan>c<tspan class=\"opt\">)&#160;{</tspan></text>\n"
           "<text x=\"10\" y=\"40\">&#160;&#160;<tspan class=\"kwa\">return&#160;</tspan>c&#160;"
           "<tspan class=\"opt\">&amp;&#160;</tspan><tspan class=\"num\">1</tspan>"
           "<tspan class=\"opt\">;&#160;</tspan><tspan class=\"slc\">//&#160;&lt;ok&gt;</tspan></text>\n"
           "<text x=\"10\" y=\"60\"><tspan class=\"opt\">}</tspan></text>\n"
           "<text x=\"10\" y=\"80\"></text>\n</g>\n" +
           markuptest::kSvgFooter},
      {"RTF", RTF, [](CodeGenerator& g) { g.setOutputEncoding("utf-8"); }, officeFixture("sample.c"),
       R"({\rtf1\ansi \deff1{\fonttbl{\f1\fmodern\fprq1\fcharset0 Courier New;}})"
       R"({\colortbl;\red247\green246\blue245;\red16\green17\blue18;\red163\green21\blue21;)"
       R"(\red11\green97\blue164;\red77\green127\blue78;\red60\green110\blue61;\red192\green80\blue00;)"
       R"(\red122\green62\blue157;\red181\green101\blue29;\red138\green139\blue140;\red92\green51\blue23;)"
       R"(\red42\green122\blue176;\red221\green17\blue68;\red204\green34\blue00;)"
       R"(\red00\green00\blue139;\red00\green109\blue109;\red139\green00\blue87;})"
       "\n"
       R"(\paperw11905\paperh16837\margl1134\margr1134\margt1134\margb1134\sectd\plain\f1\fs20)"
       "\n"
       R"(\pard \cbpat1{{\cf16{\i int\i0 }} {\cf2{f}}{\cf11{(}}{\cf16{\i char\i0 }} )"
       R"({\cf2{c}}{\cf11{) \{}}}\par\pard)"
       "\n"
       R"(\cbpat1{  {\cf15{\b return\b0 }} {\cf2{c}} {\cf11{+}} {\cf4{{1}{0}}})"
       R"({\cf11{;}} {\cf6{\i /* \{\u233?\} */\i0 }}}\par\pard)"
       "\n"
       R"(\cbpat1{{\cf11{\}}}}\par\pard)"
       "\n"
       R"(\cbpat1{})"
       "\n}"},
      {"ODT", ODT, nullptr, officeFixture("sample.c"), generatortest::readFile(officeFixture("sample.fodt"))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    ASSERT_FALSE(c.document.empty());
    std::unique_ptr<CodeGenerator> generator = generatortest::makeGenerator(c.type, c.configure);
    ASSERT_TRUE(generator);
    ASSERT_EQ(generator->loadSyntax(generatortest::kitDefinition()), 0);
    EXPECT_EQ(generator->convertFileToString(c.input), c.document);
  }
}

}  // namespace
}  // namespace sorvane
