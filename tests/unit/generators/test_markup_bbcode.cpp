// BBCode: colour and font tags of the styles, the tag tables, the size
// frame and the text that passes unescaped.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "generators/bbcodegenerator.h"
#include "support/generatorkit.h"
#include "test_markup_kit.h"

namespace sorvane {
namespace {

using generatortest::convertText;
using generatortest::kitColour;
using generatortest::kitDefinition;
using generatortest::kitTheme;
using generatortest::plainDefinition;
using markuptest::markupFixture;

class BBCodeProbe : public generatortest::Exposed<BBCodeGenerator> {
 public:
  // A null configure has to be tested for before use, because calling an empty std::function
  // throws.
  explicit BBCodeProbe(const std::function<void(BBCodeProbe&)>& configure = nullptr,
                       const std::string& themeFile = kitTheme()) {
    // Options go in before the theme loads, so whatever loadTheme builds from the theme already
    // sees them.
    if (configure) configure(*this);
    loadTheme(themeFile);
  }
};

// Open and close tag the kit theme gives an element ("b", "i" or "u" for
// its one font flag).
std::string kitOpen(const std::string& element, const std::string& flag = std::string()) {
  // The flag tag goes inside the colour tag. An empty flag gives the colour tag alone, not an
  // empty pair of brackets.
  return "[color=#" + kitColour(element) + "]" + (flag.empty() ? "" : "[" + flag + "]");
}
std::string kitClose(const std::string& flag = std::string()) {
  // Mirrors kitOpen in reverse, flag first and colour last, so that the pair nests.
  return (flag.empty() ? "" : "[/" + flag + "]") + "[/color]";
}

TEST(BBCodeTags, OpenAndCloseTagsNest) {
  // The channel values pin down the hex form: 10, 11, 12 must come out as 0a0b0c, in lower case
  // and padded to two digits. In the clamped row 597 becomes ff and -4 becomes 00; cutting to the
  // low byte would give 55 and fc instead.
  const struct {
    const char* label;
    TokenStyle style;
    const char* open;
    const char* close;
  } cases[] = {
      {"black", TokenStyle(RgbColour(0, 0, 0), false, false, false), "[color=#000000]", "[/color]"},
      {"all flags", TokenStyle(RgbColour(255, 128, 0), true, true, true), "[color=#ff8000][b][i][u]",
       "[/u][/i][/b][/color]"},
      {"bold", TokenStyle(RgbColour(10, 11, 12), true, false, false), "[color=#0a0b0c][b]", "[/b][/color]"},
      {"italic and underline", TokenStyle(RgbColour(1, 2, 3), false, true, true), "[color=#010203][i][u]",
       "[/u][/i][/color]"},
      {"clamped channels", TokenStyle(RgbColour(597, -4, 255), false, false, false), "[color=#ff00ff]",
       "[/color]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BBCodeGenerator::styleOpenTag(c.style), c.open) << c.label;
    EXPECT_EQ(BBCodeGenerator::styleCloseTag(c.style), c.close) << c.label;
  }

  // Custom texts and the custom-only flag are not used.
  TokenStyle customOnly(RgbColour(1, 1, 1), false, true, false);
  customOnly.setCustomOnly(true);
  customOnly.setCustomStyle("[s]");
  EXPECT_EQ(BBCodeGenerator::styleOpenTag(customOnly), "[color=#010101][i]");
}

TEST(BBCodeTags, TablesFromTheTheme) {
  BBCodeProbe bbcode;
  const struct {
    std::size_t index;
    const char* element;
    const char* flag;
  } cases[] = {
      {0, "Default", ""},        {1, "String", ""},        {2, "Number", ""},
      {3, "LineComment", "i"},   {4, "BlockComment", "i"}, {5, "Escape", "b"},
      {6, "PreProcessor", ""},   {7, "StringPreProc", ""}, {8, "LineNum", ""},
      {9, "Operator", ""},       {10, "Interpolation", "u"}, {11, "Error", "u"},
      {12, "ErrorMessage", "b"},
  };
  // The sizes are asserted, not just expected, because the loop below indexes both tables and must
  // not run past their end.
  ASSERT_EQ(bbcode.openTags.size(), kFixedTagCount);
  ASSERT_EQ(bbcode.closeTags.size(), kFixedTagCount);
  for (const auto& c : cases) {
    EXPECT_EQ(bbcode.openTags[c.index], kitOpen(c.element, c.flag)) << c.index;
    EXPECT_EQ(bbcode.closeTags[c.index], kitClose(c.flag)) << c.index;
  }
  EXPECT_EQ(bbcode.guideOpenTag, kitOpen("IndentGuide"));
  EXPECT_EQ(bbcode.guideCloseTag, kitClose());

  ASSERT_EQ(bbcode.loadSyntax(kitDefinition()), 0);
  // Loading a definition adds one entry for each of its three keyword classes behind the fixed
  // ones, so kwa lands at 13, kwb at 14 and kwc at 15.
  ASSERT_EQ(bbcode.openTags.size(), kFixedTagCount + 3);
  const char* const flags[] = {"b", "i", "u"};
  const char* const classes[] = {"kwa", "kwb", "kwc"};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(bbcode.openTags[13 + k], kitOpen(classes[k], flags[k])) << k;
    EXPECT_EQ(bbcode.closeTags[13 + k], kitClose(flags[k])) << k;
  }
}

TEST(BBCodeTags, TablesFollowAReloadedTheme) {
  BBCodeProbe bbcode;
  // The probe has already loaded the kit theme. The second load must replace the entries, not
  // append to them, so the size stays at the fixed count.
  ASSERT_TRUE(bbcode.loadTheme(markupFixture("markup.theme")));
  ASSERT_EQ(bbcode.openTags.size(), kFixedTagCount);
  EXPECT_EQ(bbcode.openTags[9], "[color=#ff8000][b][i][u]");
  EXPECT_EQ(bbcode.closeTags[9], "[/u][/i][/b][/color]");
  // A custom-only style keeps its (black) colour.
  EXPECT_EQ(bbcode.openTags[2], "[color=#000000]");
}

TEST(BBCodeEscapes, EveryBytePassesUnchanged) {
  BBCodeProbe bbcode;
  // The counter is wider than a byte, since an unsigned char would wrap to 0 after 255 and the
  // loop would not end. Byte 0 is covered too: the expected string is built by length and holds
  // one zero character.
  for (unsigned b = 0; b < 256; ++b)
    EXPECT_EQ(bbcode.escapeChar(static_cast<unsigned char>(b)), std::string(1, static_cast<char>(b))) << b;
  EXPECT_EQ(convertText(BBCODE, "[b]<&>\"'", [](CodeGenerator& g) { g.setFragment(true); }, plainDefinition()),
            kitOpen("Default") + "[b]<&>\"'" + kitClose() + "\n");
}

TEST(BBCodeDocument, SizeFrame) {
  // The closing size tag follows the last line end, so the newline sits inside the frame. Trailing
  // newline mode 1 drops that newline and keeps the frame, while a fragment drops the frame even
  // when a size was set, and keeps the newline.
  const struct {
    const char* label;
    generatortest::Configure configure;
    std::string document;
  } cases[] = {
      {"default size", nullptr, "[size=10]" + kitOpen("Default") + "x" + kitClose() + "\n[/size]"},
      {"size as set", [](CodeGenerator& g) { g.setFontSize("12"); },
       "[size=12]" + kitOpen("Default") + "x" + kitClose() + "\n[/size]"},
      {"fragment", [](CodeGenerator& g) {
         g.setFontSize("12");
         g.setFragment(true);
       },
       kitOpen("Default") + "x" + kitClose() + "\n"},
      {"no trailing newline", [](CodeGenerator& g) { g.setTrailingNewlineMode(1); },
       "[size=10]" + kitOpen("Default") + "x" + kitClose() + "[/size]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(convertText(BBCODE, "x\n", c.configure, plainDefinition()), c.document) << c.label;
}

}  // namespace
}  // namespace sorvane
