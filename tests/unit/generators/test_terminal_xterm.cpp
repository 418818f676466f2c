// xterm 256-colour and truecolor output: the palette search, open tags in
// both modes, the canvas (escape, padding, widening, limits), the truecolor
// switch and documents on a canvas.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generators/xterm256generator.h"
#include "support/generatorkit.h"
#include "test_terminal_kit.h"

namespace sorvane {
namespace {

using generatortest::convertText;
using generatortest::Exposed;
using generatortest::kitColour;
using generatortest::kitDefinition;
using generatortest::kitTheme;
using generatortest::plainDefinition;

using terminaltest::kitRgb;
using terminaltest::kReset;
using terminaltest::terminalFixture;

// The generator with the visible line length opened as well.
class Xterm : public Exposed<Xterm256Generator> {
 public:
  using Xterm256Generator::visibleLength;
};

// An xterm generator, switched and padded as given, with the theme loaded
// (and a definition when given).
std::unique_ptr<Xterm> loadedXterm(bool trueColor, unsigned canvas = 0, const std::string& themePath = kitTheme(),
                                   const std::string& definitionPath = std::string()) {
  auto xterm = std::make_unique<Xterm>();
  xterm->setTrueColor(trueColor);
  xterm->setCanvasPadding(canvas);
  EXPECT_TRUE(xterm->loadTheme(themePath)) << xterm->themeErrorMessage();
  if (!definitionPath.empty()) {
    EXPECT_EQ(xterm->loadSyntax(definitionPath), 0);
  }
  return xterm;
}

TEST(XtermPalette, NearestIndex) {
  const struct {
    int red, green, blue;
    int index;
  } cases[] = {
      {0, 0, 0, 0},          // not the cube's 16
      {255, 255, 255, 15},   // not the cube's 231
      {255, 0, 0, 9},        // not the cube's 196
      {8, 8, 8, 232},        // first grey of the ramp
      {218, 218, 218, 253},  // last grey of the ramp
      {250, 250, 250, 15},
      {228, 228, 228, 7},    // base colour 229, not a grey of the ramp
      {238, 238, 238, 7},    // the ramp ends at 218
      {127, 127, 127, 8},
      {95, 135, 175, 67},    // a cube entry: 16 + 36 * 1 + 6 * 2 + 3
      {38, 38, 38, 235},
      {597, 0, 0, 9},        // channels beyond 0-255 are clamped
      {-40, -1, -300, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Xterm256Generator::nearestPaletteIndex(c.red, c.green, c.blue), c.index)
        << c.red << "," << c.green << "," << c.blue;
}

TEST(XtermTags, StyleOpenTagInBothModes) {
  Xterm xterm;
  const struct {
    bool trueColor;
    const char* description;
    const char* tag;
  } cases[] = {
      {false, "#ff0000 bold", "\033[1;38;5;9m"},
      {false, "#000000", "\033[38;5;0m"},  // index 0 is written as 0 here
      {false, "#5f87af italic underline bold", "\033[1;3;4;38;5;67m"},
      {true, "#123456", "\033[38;2;18;52;86m"},
      {true, "#ff8000 italic underline", "\033[3;4;38;2;255;128;0m"},
      {true, "255 0 0", "\033[38;2;255;0;0m"},  // 597 red, clamped
  };
  for (const auto& c : cases) {
    xterm.setTrueColor(c.trueColor);
    EXPECT_EQ(xterm.styleOpenTag(TokenStyle(std::string(c.description))), c.tag) << c.description;
  }
}

TEST(XtermTags, FixedEntriesIn256ColourMode) {
  // The nearest palette entries of the kit theme's colours.
  const struct {
    std::size_t index;
    const char* element;
    const char* tag;
  } cases[] = {
      {0, "Default", "\033[38;5;233m"},        {1, "String", "\033[38;5;124m"},
      {2, "Number", "\033[38;5;25m"},          {3, "LineComment", "\033[3;38;5;65m"},
      {4, "BlockComment", "\033[3;38;5;239m"}, {5, "Escape", "\033[1;38;5;130m"},
      {6, "PreProcessor", "\033[38;5;97m"},    {7, "StringPreProc", "\033[38;5;130m"},
      {8, "LineNum", "\033[38;5;245m"},        {9, "Operator", "\033[38;5;237m"},
      {10, "Interpolation", "\033[4;38;5;31m"}, {11, "Error", "\033[4;38;5;161m"},
      {12, "ErrorMessage", "\033[1;38;5;1m"},
  };
  auto xterm = loadedXterm(false);
  ASSERT_EQ(xterm->openTags.size(), 13u);
  ASSERT_EQ(xterm->closeTags.size(), 13u);
  for (const auto& c : cases) {
    EXPECT_EQ(xterm->openTags[c.index], c.tag) << c.element;
    EXPECT_EQ(xterm->closeTags[c.index], kReset) << c.element << ": every entry closes, Default too";
  }
  EXPECT_EQ(xterm->guideOpenTag, "\033[38;5;252m");
  EXPECT_EQ(xterm->guideCloseTag, kReset);
}

TEST(XtermTags, FixedEntriesInTruecolorMode) {
  const struct {
    std::size_t index;
    const char* element;
    const char* flags;
  } cases[] = {
      {0, "Default", ""},        {1, "String", ""},        {2, "Number", ""},         {3, "LineComment", "3;"},
      {4, "BlockComment", "3;"}, {5, "Escape", "1;"},      {6, "PreProcessor", ""},   {7, "StringPreProc", ""},
      {8, "LineNum", ""},        {9, "Operator", ""},      {10, "Interpolation", "4;"}, {11, "Error", "4;"},
      {12, "ErrorMessage", "1;"},
  };
  auto xterm = loadedXterm(true);
  for (const auto& c : cases)
    EXPECT_EQ(xterm->openTags[c.index], std::string("\033[") + c.flags + "38;2;" + kitRgb(c.element) + "m")
        << c.element;
  EXPECT_EQ(xterm->guideOpenTag, "\033[38;2;" + kitRgb("IndentGuide") + "m");
}

TEST(XtermTags, KeywordClasses) {
  auto palette = loadedXterm(false, 0, kitTheme(), kitDefinition());
  ASSERT_EQ(palette->openTags.size(), 16u);
  EXPECT_EQ(palette->openTags[13], "\033[1;38;5;18m");
  EXPECT_EQ(palette->openTags[14], "\033[3;38;5;23m");
  EXPECT_EQ(palette->openTags[15], "\033[4;38;5;89m");
  for (std::size_t i = 13; i < 16; ++i) EXPECT_EQ(palette->closeTags[i], kReset);

  auto truecolor = loadedXterm(true, 0, kitTheme(), kitDefinition());
  EXPECT_EQ(truecolor->keywordStartTag(0), "\033[1;38;2;" + kitRgb("kwa") + "m");
  EXPECT_EQ(truecolor->keywordEndTag(0), kReset);
}

TEST(XtermCanvas, EscapeOfTheCanvasColour) {
  const struct {
    bool trueColor;
    std::string theme;
    const char* escape;
  } cases[] = {
      {false, kitTheme(), "\033[48;5;15m"},
      {true, kitTheme(), "\033[48;2;247;246;245m"},
      {false, terminalFixture("canvas.theme"), "\033[48;5;235m"},
      {false, terminalFixture("black.theme"), "\033[48;5;16m"},  // black background as 16, not 0
      {true, terminalFixture("black.theme"), "\033[48;2;0;0;0m"},
  };
  for (const auto& c : cases) {
    auto xterm = loadedXterm(c.trueColor, 10, c.theme);
    const std::string masked = generatortest::convertText(*xterm, "a  b\n", plainDefinition());
    EXPECT_NE(masked.find(std::string("a") + c.escape + "  b"), std::string::npos) << c.theme << "\n" << masked;
    EXPECT_EQ(xterm->openTags[0].substr(0, std::string(c.escape).size()), c.escape) << "open tags start with it";
    EXPECT_EQ(xterm->guideOpenTag.substr(0, std::string(c.escape).size()), c.escape);
  }
  // Black text on the black canvas keeps index 0 for the foreground.
  EXPECT_EQ(loadedXterm(false, 10, terminalFixture("black.theme"))->openTags[0], "\033[48;5;16m\033[38;5;0m");
  // No canvas: no background anywhere.
  auto plain = loadedXterm(false, 0);
  EXPECT_EQ(plain->openTags[0], "\033[38;5;233m");
  EXPECT_EQ(generatortest::convertText(*plain, "a  b\n", plainDefinition()), "\033[38;5;233ma  b" + kReset + "\n");
}

TEST(XtermCanvas, PaddingWidthLimits) {
  Xterm xterm;
  EXPECT_EQ(xterm.canvasPadding(), 0u);
  xterm.setCanvasPadding(512);
  EXPECT_EQ(xterm.canvasPadding(), 0u) << "512 is ignored";
  xterm.setCanvasPadding(511);
  EXPECT_EQ(xterm.canvasPadding(), 511u);
  xterm.setCanvasPadding(100000);
  EXPECT_EQ(xterm.canvasPadding(), 511u) << "the previous width stays";
  xterm.setCanvasPadding(20);
  EXPECT_EQ(xterm.canvasPadding(), 20u);
}

TEST(XtermCanvas, LineEndPadsAndWidens) {
  auto xterm = loadedXterm(false, 10, terminalFixture("canvas.theme"));
  const std::string canvas = "\033[48;5;235m";
  const struct {
    std::string line;
    std::string lineEnd;
    unsigned widthAfter;
  } cases[] = {
      {"abcd", canvas + std::string(6, ' ') + kReset + "\n", 10},
      {"", canvas + std::string(10, ' ') + kReset + "\n", 10},
      {"abcdefghijkl", canvas + kReset + "\n", 12},       // widens the canvas
      {"ab", canvas + std::string(10, ' ') + kReset + "\n", 12},  // and stays wide
      {std::string(511, 'x'), canvas + kReset + "\n", 511},
      {std::string(600, 'x'), canvas + kReset + "\n", 511},  // beyond 511: no widening, no blanks
      {"x", canvas + std::string(510, ' ') + kReset + "\n", 511},
  };
  for (const auto& c : cases) {
    xterm->visibleLength = static_cast<int>(c.line.size());
    EXPECT_EQ(xterm->lineEndText(), c.lineEnd) << c.line.size();
    EXPECT_EQ(xterm->canvasPadding(), c.widthAfter) << c.line.size();
  }
}

TEST(XtermCanvas, LineEndWithoutCanvasOrWithALateWidth) {
  auto none = loadedXterm(false, 0);
  none->visibleLength = 3;
  EXPECT_EQ(none->lineEndText(), "\n");
  none->lspErrorText = "oops";
  EXPECT_EQ(none->lineEndText(), "\033[1;38;5;1moops" + kReset + "\n");
  none->addNewline = false;
  EXPECT_EQ(none->lineEndText(), "");

  // A width set after the theme load pads with blanks that carry no
  // background sequence of their own.
  auto late = loadedXterm(false, 0);
  late->setCanvasPadding(5);
  late->visibleLength = 3;
  EXPECT_EQ(late->lineEndText(), "  " + kReset + "\n");
  EXPECT_EQ(late->openTags[0], "\033[38;5;233m");
}

TEST(XtermCanvas, ServerMessageComesBeforeThePadding) {
  auto xterm = loadedXterm(true, 12, terminalFixture("canvas.theme"));
  xterm->lspErrorText = "bad";
  xterm->visibleLength = 7;  // the line's 4 characters and the message's 3
  const std::string canvas = "\033[48;2;38;38;38m";
  EXPECT_EQ(xterm->lineEndText(), xterm->openTags[12] + "bad" + kReset + canvas + "     " + kReset + "\n");
}

TEST(XtermOptions, TruecolorSwitch) {
  std::unique_ptr<CodeGenerator> six(CodeGenerator::createGenerator(XTERM256));
  std::unique_ptr<CodeGenerator> seven(CodeGenerator::createGenerator(TRUECOLOR));
  auto* palette = dynamic_cast<Xterm256Generator*>(six.get());
  auto* truecolor = dynamic_cast<Xterm256Generator*>(seven.get());
  ASSERT_NE(palette, nullptr);
  ASSERT_NE(truecolor, nullptr);

  palette->setTrueColor(true);
  EXPECT_EQ(palette->outputType(), TRUECOLOR);
  truecolor->setTrueColor(false);
  EXPECT_FALSE(truecolor->isTrueColor());
  EXPECT_EQ(truecolor->outputType(), TRUECOLOR) << "switching off leaves the output type";

  Xterm fresh;
  EXPECT_EQ(fresh.outputType(), XTERM256);
  EXPECT_FALSE(fresh.isTrueColor());
}

TEST(XtermOptions, TruecolorAfterTheThemeLoadKeepsTheTags) {
  auto xterm = loadedXterm(false);
  xterm->setTrueColor(true);
  EXPECT_EQ(xterm->openTags[0], "\033[38;5;233m");
  xterm->loadTheme(kitTheme());
  EXPECT_EQ(xterm->openTags[0], "\033[38;2;" + kitRgb("Default") + "m");
}

TEST(XtermDocument, WholeDocumentInTruecolorWithCanvas) {
  // Width 4 widens to the 9 characters of the third line; a run of blanks
  // is written behind the canvas escape as well. Line ends inside the body
  // come through the pending text (canvas escape in front); the last one
  // is written directly.
  const std::string canvas = "\033[48;2;38;38;38m", def = canvas + "\033[38;2;255;255;255m";
  EXPECT_EQ(convertText(TRUECOLOR, "ab\n\nabcdef  x\n", [](CodeGenerator& g) { g.setCanvasPadding(4); },
                        plainDefinition(), terminalFixture("canvas.theme")),
            def + "ab" + kReset + canvas + canvas + "  " + kReset + "\n" +        //
                canvas + canvas + "    " + kReset + "\n" +                         //
                def + "abcdef" + canvas + "  x" + kReset + canvas + kReset + "\n");
}

TEST(XtermDocument, CanvasCountsCharactersNotBytes) {
  const std::string canvas = "\033[48;5;15m", def = canvas + "\033[38;5;233m";
  EXPECT_EQ(convertText(XTERM256, "gr\xc3\xbc\xc3\x9f\nab\n", [](CodeGenerator& g) { g.setCanvasPadding(5); },
                        plainDefinition()),
            def + "gr\xc3\xbc\xc3\x9f" + kReset + canvas + canvas + " " + kReset + "\n" +  //
                def + "ab" + kReset + canvas + "   " + kReset + "\n");
}

TEST(XtermDocument, CanvasCountsTerminalCells) {
  // East Asian wide characters take two cells, a control shown as ^X two.
  const std::string canvas = "\033[48;5;15m", def = canvas + "\033[38;5;233m";
  EXPECT_EQ(convertText(XTERM256, "\xe4\xb8\xad\xe6\x96\x87" "a\nb\x01\n\xef\xbc\xa1\n",
                        [](CodeGenerator& g) { g.setCanvasPadding(6); }, plainDefinition()),
            def + "\xe4\xb8\xad\xe6\x96\x87" "a" + kReset + canvas + canvas + " " + kReset + "\n" +  //
                def + "b^A" + kReset + canvas + canvas + "   " + kReset + "\n" +                      //
                def + "\xef\xbc\xa1" + kReset + canvas + "    " + kReset + "\n");
}

TEST(XtermDocument, LineNumbersWithCanvas) {
  // The number field does not count towards the padded width.
  const std::string canvas = "\033[48;5;15m", def = canvas + "\033[38;5;233m", lin = canvas + "\033[38;5;245m";
  EXPECT_EQ(convertText(XTERM256, "a\nbb\n",
                        [](CodeGenerator& g) {
                          g.setLineNumbering(true, 9);
                          g.setCanvasPadding(3);
                        },
                        plainDefinition()),
            canvas + lin + "    9 " + kReset + def + "a" + kReset + canvas + canvas + "  " + kReset +
                "\n" + lin + "   10 " + kReset + def + "bb" + kReset + canvas + " " + kReset + "\n");
}

}  // namespace
}  // namespace sorvane
