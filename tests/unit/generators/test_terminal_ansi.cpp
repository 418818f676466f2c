// ANSI output: sequences, tag tables, terminal colour indices of a theme,
// keyword classes, fragments and injections, line ends and line numbers.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generators/ansigenerator.h"
#include "support/generatorkit.h"
#include "test_terminal_kit.h"

namespace sorvane {
namespace {

using generatortest::convertText;
using generatortest::Exposed;
using generatortest::kitDefinition;
using generatortest::kitTheme;
using generatortest::plainDefinition;

using terminaltest::kReset;
using terminaltest::terminalFixture;

// An ANSI generator with the theme loaded (and a definition when given).
std::unique_ptr<Exposed<AnsiGenerator>> loadedAnsi(const std::string& themePath = kitTheme(),
                                                   const std::string& definitionPath = std::string()) {
  auto ansi = std::make_unique<Exposed<AnsiGenerator>>();
  EXPECT_TRUE(ansi->loadTheme(themePath)) << ansi->themeErrorMessage();
  if (!definitionPath.empty()) {
    EXPECT_EQ(ansi->loadSyntax(definitionPath), 0);
  }
  return ansi;
}

TEST(AnsiSequences, EscapeSequenceJoinsTheCodesThatAreGiven) {
  const struct {
    const char* font;
    const char* foreground;
    const char* background;
    const char* sequence;
  } cases[] = {
      {"00", "39", "", "\033[00;39m"},
      {"01", "31", "44", "\033[01;31;44m"},
      {"00", "", "44", "\033[00;44m"},
      {"", "31", "", "\033[;31m"},  // the font code is written even when empty
      {"", "", "", "\033[m"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(AnsiGenerator::escapeSequence(c.font, c.foreground, c.background), c.sequence)
        << c.font << "|" << c.foreground << "|" << c.background;
}

TEST(AnsiSequences, StyleOpenTagMapsTheTerminalColourIndex) {
  const struct {
    int index;
    const char* tag;
  } cases[] = {
      {-1, "\033[00;36m"},  // no index: the default colour code
      {0, "\033[00;30m"},  {3, "\033[00;33m"},  {7, "\033[00;37m"},
      {8, "\033[00;90m"},  {9, "\033[00;91m"},  {15, "\033[00;97m"},
      {16, "\033[00;36m"},  // beyond the sixteen colours: as no index
      {-7, "\033[00;36m"},
  };
  for (const auto& c : cases) {
    TokenStyle style;
    style.setAnsiColourIndex(c.index);
    EXPECT_EQ(AnsiGenerator::styleOpenTag(style, "00", "36"), c.tag) << c.index;
  }
  TokenStyle bold("#ff0000 bold italic underline");
  EXPECT_EQ(AnsiGenerator::styleOpenTag(bold, "01", "32"), "\033[01;32m") << "RGB and font flags play no part";
}

TEST(AnsiTags, FixedEntriesWithoutTerminalColours) {
  // The kit theme sets RGB colours and font flags only.
  auto ansi = loadedAnsi();
  const char* const open[] = {
      "\033[00;39m", "\033[00;31m", "\033[00;34m", "\033[00;34m", "\033[00;34m", "\033[00;35m", "\033[00;35m",
      "\033[00;31m", "\033[00;39m", "\033[00;39m", "\033[00;35m", "\033[01;31m", "\033[01;31m",
  };
  ASSERT_EQ(ansi->openTags.size(), 13u);
  ASSERT_EQ(ansi->closeTags.size(), 13u);
  for (std::size_t i = 0; i < 13; ++i) {
    EXPECT_EQ(ansi->openTags[i], open[i]) << i;
    EXPECT_EQ(ansi->closeTags[i], i == 0 ? "" : kReset) << i;
  }
  EXPECT_EQ(ansi->guideOpenTag, "\033[02;39m");
  EXPECT_EQ(ansi->guideCloseTag, kReset);
}

TEST(AnsiTags, ThemeTerminalColoursReplaceTheDefaults) {
  auto ansi = loadedAnsi(terminalFixture("ansi.theme"));
  EXPECT_EQ(ansi->openTags[1], "\033[00;91m") << "String index 9";
  EXPECT_EQ(ansi->openTags[2], "\033[00;33m") << "Number index 3";
  EXPECT_EQ(ansi->openTags[9], "\033[00;39m") << "Operator index 16 is no index";
  EXPECT_EQ(ansi->openTags[11], "\033[01;37m") << "Error index 7 keeps its bold font code";
  EXPECT_EQ(ansi->openTags[0], "\033[00;39m");
  EXPECT_EQ(ansi->openTags[12], "\033[01;31m");
}

TEST(AnsiTags, KeywordClasses) {
  // kit.lang has three classes; the kit theme sets no terminal colours.
  auto kit = loadedAnsi(kitTheme(), kitDefinition());
  ASSERT_EQ(kit->openTags.size(), 16u);
  EXPECT_EQ(kit->openTags[13], "\033[00;33m");
  EXPECT_EQ(kit->openTags[14], "\033[00;32m");
  EXPECT_EQ(kit->openTags[15], "\033[00;32m");
  for (std::size_t i = 13; i < 16; ++i) EXPECT_EQ(kit->closeTags[i], kReset) << i;

  // ansi.theme gives the second class index 12; the third has no style of
  // its own and takes the Default style, which has no index either.
  auto themed = loadedAnsi(terminalFixture("ansi.theme"), kitDefinition());
  EXPECT_EQ(themed->openTags[13], "\033[00;33m");
  EXPECT_EQ(themed->openTags[14], "\033[00;94m");
  EXPECT_EQ(themed->openTags[15], "\033[00;32m");
  EXPECT_EQ(themed->keywordEndTag(1), kReset);
}

TEST(AnsiDocument, FragmentEqualsWholeDocumentExceptForInjections) {
  const std::string text = "int x; // c\n";
  const std::string whole = convertText(ANSI, text);
  EXPECT_EQ(convertText(ANSI, text, [](CodeGenerator& g) { g.setFragment(true); }), whole);

  const std::string injected = terminalFixture("injections.lang");
  EXPECT_EQ(convertText(ANSI, "x\n", nullptr, injected), "[head]\n\033[00;39mx\n[foot]\n");
  EXPECT_EQ(convertText(ANSI, "x\n", [](CodeGenerator& g) { g.setFragment(true); }, injected), "\033[00;39mx\n");
  EXPECT_EQ(convertText(ANSI, "x\n",
                        [](CodeGenerator& g) {
                          g.setFragment(true);
                          g.setInjectionsInFragments(true);
                        },
                        injected),
            "[head]\n\033[00;39mx\n[foot]\n");
}

TEST(AnsiDocument, LineEndCarriesTheServerMessage) {
  auto ansi = loadedAnsi();
  ansi->lspErrorText = "bad \033 thing";
  EXPECT_EQ(ansi->lineEndText(), "\033[01;31mbad ^[ thing" + kReset + "\n");
  EXPECT_EQ(ansi->lspErrorText, "");
  EXPECT_EQ(ansi->lineEndText(), "\n");
  ansi->addNewline = false;
  EXPECT_EQ(ansi->lineEndText(), "");
}

TEST(AnsiDocument, LineNumbersSitBetweenTheLineNumberTags) {
  const std::string def = "\033[00;39m", lin = "\033[00;39m";
  EXPECT_EQ(convertText(ANSI, "a\nb\n", [](CodeGenerator& g) { g.setLineNumbering(true, 9); }, plainDefinition()),
            lin + "    9 " + kReset + def + "a\n" + lin + "   10 " + kReset + def + "b\n");
  auto themed = convertText(
      ANSI, "a\n",
      [](CodeGenerator& g) {
        g.setLineNumbering(true);
        g.setLineNumberZeroFill(true);
        g.setLineNumberWidth(3);
      },
      plainDefinition(), terminalFixture("ansi.theme"));
  EXPECT_EQ(themed, lin + "001 " + kReset + def + "a\n");
}

}  // namespace
}  // namespace sorvane
