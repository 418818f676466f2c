// The generator factory: the class, output type and default font of the
// generator made for each output type.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "generators/ansigenerator.h"
#include "generators/bbcodegenerator.h"
#include "generators/htmlgenerator.h"
#include "generators/latexgenerator.h"
#include "generators/odtgenerator.h"
#include "generators/pangogenerator.h"
#include "generators/rtfgenerator.h"
#include "generators/svggenerator.h"
#include "generators/texgenerator.h"
#include "generators/xhtmlgenerator.h"
#include "generators/xterm256generator.h"

namespace sorvane {
namespace {

// Makes a generator for each output type number and checks what comes back: its dynamic class,
// reported type, default font and whether it yields a style sheet. The class checks go through is,
// which looks at the object behind a CodeGenerator pointer, so a table row can hold a plain
// instantiation or a lambda that combines two. The tests take ownership of each created object
// through a unique_ptr. Numbers that belong to no type must give a null pointer.
template <class Generator>
bool is(const CodeGenerator* generator) {
  // An object of a derived class passes too, and a null pointer gives false.
  return dynamic_cast<const Generator*>(generator) != nullptr;
}

TEST(GeneratorFactory, EveryOutputTypeGetsItsGenerator) {
  const struct {
    const char* label;
    int type;
    std::function<bool(const CodeGenerator*)> isItsClass;
    const char* font;
    bool styleSheet;  // whether the format has a style definition
  } cases[] = {
      // HTML is no XHTML generator; XHTML is switched to its type before
      // anything reads the type.
      {"HTML", HTML, [](const CodeGenerator* g) { return is<HtmlGenerator>(g) && !is<XHtmlGenerator>(g); },
       "'Courier New',monospace", true},
      {"XHTML", XHTML, is<XHtmlGenerator>, "'Courier New',monospace", true},
      {"TeX", TEX, is<TexGenerator>, "tt", true},
      {"LaTeX", LATEX, is<LatexGenerator>, "ttfamily", true},
      {"RTF", RTF, is<RtfGenerator>, "Courier New", false},
      {"ANSI", ANSI, is<AnsiGenerator>, "Courier New", false},
      {"xterm-256", XTERM256, is<Xterm256Generator>, "Courier New", false},
      {"truecolor", TRUECOLOR, is<Xterm256Generator>, "Courier New", false},
      {"SVG", SVG, is<SVGGenerator>, "'Courier New',monospace", true},
      {"BBCode", BBCODE, is<BBCodeGenerator>, "Courier New", false},
      {"Pango", PANGO, is<PangoGenerator>, "Courier New", false},
      {"ODT", ODT, is<ODTGenerator>, "Courier New", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    std::unique_ptr<CodeGenerator> made(CodeGenerator::createGenerator(c.type));
    // Ends the whole test at a null result, because the checks below dereference the pointer.
    ASSERT_TRUE(made);
    EXPECT_TRUE(c.isItsClass(made.get()));
    EXPECT_EQ(made->outputType(), c.type);
    EXPECT_EQ(made->fontName(), c.font);
    EXPECT_EQ(made->buildStyleSheet().empty(), !c.styleSheet);
  }
  // The palette generator of xterm-256 and truecolor differ in their mode.
  std::unique_ptr<CodeGenerator> palette(CodeGenerator::createGenerator(XTERM256));
  std::unique_ptr<CodeGenerator> truecolor(CodeGenerator::createGenerator(TRUECOLOR));
  // The static casts below rely on this check: ASSERT leaves the test before a null or wrongly
  // typed pointer is cast.
  ASSERT_TRUE(is<Xterm256Generator>(palette.get()) && is<Xterm256Generator>(truecolor.get()));
  EXPECT_FALSE(static_cast<Xterm256Generator*>(palette.get())->isTrueColor());
  EXPECT_TRUE(static_cast<Xterm256Generator*>(truecolor.get())->isTrueColor());
}

TEST(GeneratorFactory, NumbersOutsideTheTypesGiveNoGenerator) {
  // A new output type numbered 12 would have to change this list.
  for (int type : {-1, 12, 99}) {
    std::unique_ptr<CodeGenerator> made(CodeGenerator::createGenerator(type));
    EXPECT_EQ(made, nullptr) << type;
  }
}

}  // namespace
}  // namespace sorvane
