// Rule matching per line and the token scanner: the match table, keyword
// classes, put-back, single characters, and embedded languages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_scanner_support.h"

namespace sorvane {
namespace {

using scannertest::convert;
using scannertest::expectOutputs;
using scannertest::OutputCase;
using scannertest::ScannerGenerator;

// Keyword class of the recorded match at a column; -1 when there is none.
int classAt(const ScannerGenerator& gen, int column) {
  const RegexMatch* m = gen.regexMatches.find(column);
  return m ? gen.regexMatches.ruleOf(*m).keywordClass : -1;
}

TEST(MatchTable, LongestMatchWinsAndEqualLengthsKeepTheFirstRule) {
  ScannerGenerator gen;
  gen.load("matching.lang");
  // Classes: ab -> 1, abc -> 2, the second ab -> 3.
  gen.findRegexMatches("abc ab", SV_UNKNOWN);
  const RegexMatch* first = gen.regexMatches.find(1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->length, 3u);
  EXPECT_EQ(gen.regexMatches.ruleOf(*first).openState, SV_KEYWORD);
  EXPECT_EQ(gen.regexMatches.ruleOf(*first).keywordClass, 2);
  const RegexMatch* second = gen.regexMatches.find(5);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->length, 2u);
  EXPECT_EQ(gen.regexMatches.ruleOf(*second).keywordClass, 1);
  // The identifier rule matched the same texts but was never longer.
  EXPECT_EQ(gen.regexMatches.find(2), nullptr);
}

TEST(MatchTable, CaptureGroupsChooseColumnAndLength) {
  ScannerGenerator gen;
  gen.load("matching.lang");
  // (q)(r)?s without a group: the last group; (%)& with Group 1.
  gen.findRegexMatches("qs qrs %&", SV_UNKNOWN);
  // "qs": the last group took no part and is recorded at column 0.
  const RegexMatch* unmatched = gen.regexMatches.find(0);
  ASSERT_NE(unmatched, nullptr);
  EXPECT_EQ(unmatched->length, 0u);
  EXPECT_EQ(gen.regexMatches.ruleOf(*unmatched).keywordClass, 4);
  // "qrs": the group "r" at column 5.
  EXPECT_EQ(classAt(gen, 5), 4);
  EXPECT_EQ(gen.regexMatches.find(5)->length, 1u);
  // "%&" with Group 1: "%" at column 8, length 1.
  EXPECT_EQ(classAt(gen, 8), 5);
  EXPECT_EQ(gen.regexMatches.find(8)->length, 1u);
}

TEST(MatchTable, ConstraintsLimitRulesToOneLineAndOneFile) {
  struct Case {
    std::uint32_t line;
    const char* file;
    int expectedOnLine;  // class at the "on2" column
    int expectedOnFile;  // class at the "onfile" column
  };
  const Case cases[] = {
      {1, "", -1, -1},
      {2, "", 6, -1},
      {2, "only.c", 6, 7},
      {3, "only.c", -1, 7},
      {3, "dir/only.c", -1, -1},
  };
  for (const Case& c : cases) {
    ScannerGenerator gen;
    gen.load("matching.lang");
    gen.lineNumber = c.line;
    gen.inFile = c.file;
    gen.findRegexMatches("on2 onfile", SV_UNKNOWN);
    // Without its rule, the identifier rule (class 0) has the column.
    EXPECT_EQ(classAt(gen, 1), c.expectedOnLine == -1 ? 0 : c.expectedOnLine) << c.line << c.file;
    EXPECT_EQ(classAt(gen, 5), c.expectedOnFile == -1 ? 0 : c.expectedOnFile) << c.line << c.file;
  }
}

TEST(MatchTable, PriorityMatchEndsTheLineButKeepsEarlierMatches) {
  ScannerGenerator gen;
  gen.load("priority.lang");
  gen.findRegexMatches("x z y z x", SV_UNKNOWN);
  EXPECT_EQ(classAt(gen, 1), 1);
  EXPECT_EQ(classAt(gen, 9), 1);
  EXPECT_EQ(classAt(gen, 5), 2);
  // Neither the rule after it nor the identifier rule ran.
  EXPECT_EQ(classAt(gen, 3), -1);
  EXPECT_EQ(classAt(gen, 7), -1);
  EXPECT_EQ(gen.regexMatches.size(), 3u);
}

TEST(MatchTable, ExcludedStateAndRebuildPerLine) {
  ScannerGenerator gen;
  gen.load("host.lang");
  gen.findRegexMatches("<? host", SV_UNKNOWN);
  ASSERT_NE(gen.regexMatches.find(1), nullptr);
  const RegexRule& section = gen.regexMatches.ruleOf(*gen.regexMatches.find(1));
  EXPECT_EQ(section.openState, SV_EMBEDDED_CODE_BEGIN);
  EXPECT_EQ(section.languageName, "inner");
  gen.findRegexMatches("<? host", SV_EMBEDDED_CODE_BEGIN);
  EXPECT_EQ(gen.regexMatches.find(1), nullptr);
  EXPECT_NE(gen.regexMatches.find(4), nullptr);
  // A new line leaves nothing of the previous one.
  gen.findRegexMatches("", SV_UNKNOWN);
  EXPECT_TRUE(gen.regexMatches.empty());
}

TEST(MatchTable, LookBehindAndLineStartSeeTheWholeLine) {
  ScannerGenerator gen;
  gen.load("lookbehind.lang");
  // (?<=\d)\d after a match that ended just before; ^x at the start only.
  gen.findRegexMatches("x123 x", SV_UNKNOWN);
  EXPECT_EQ(classAt(gen, 1), 2);
  EXPECT_EQ(classAt(gen, 3), 1);
  EXPECT_EQ(classAt(gen, 4), 1);
  EXPECT_EQ(classAt(gen, 6), -1);
}

TEST(TokenScanner, KeywordsAndCharacters) {
  expectOutputs({
      {"listed keyword takes the list's class over the expression's", "clike.lang", "MAX FOO",
       "<kwa>MAX</kwa> <kwc>FOO</kwc>\n"},
      {"unlisted identifiers are standard text", "clike.lang", "foo If",
       "<def>foo If</def>\n"},
      {"keywords are found in any case with IgnoreCase", "ignorecase.lang", "SELECT x From",
       "<kwa>SELECT</kwa> <def>x</def> <kwa>From</kwa>\n"},
      {"a token that ends a run is scanned again by the next state", "clike.lang", "1+x",
       "<num>1</num><opt>+</opt><def>x</def>\n"},
      {"a blank is its own token whatever rule starts there", "emptymatch.lang", "a k",
       "<def>a k</def>\n"},
      {"an empty match drops no character", "emptymatch.lang", "+xx+",
       "<def>+</def><kwa>xx</kwa><def>+</def>\n"},
      {"markers are text outside syntax tests", "clike.lang", "// ^ <",
       "<slc>// ^ &lt;</slc>\n"},
  });
}

TEST(TokenScanner, BytesThatLookLikeLineAndInputEnds) {
  // A NUL byte is text, not the end of the input.
  EXPECT_EQ(convert("clike.lang", std::string("a\0b\nc", 5)),
            std::string("<def>a\0b</def>\n<def>c</def>\n", 28));
  // With lines ending at carriage returns, a line feed is text of the line.
  EXPECT_EQ(convert("clike.lang", "a\nb\rc", [](ScannerGenerator& g) { g.setLineDelimiter('\r'); }),
            "<def>a\nb</def>\n<def>c</def>\n");
}

TEST(TokenScanner, SyntaxTestMarkersOnlyInComments) {
  ScannerGenerator gen;
  gen.load("clike.lang");
  std::istringstream input("// ^x\n^");
  std::ostringstream output;
  gen.attachInput(input);
  gen.attachOutput(output);
  gen.syntaxTestMode = true;
  EXPECT_EQ(gen.scanToken(SV_STANDARD), LINE_END);
  EXPECT_EQ(gen.scanToken(SV_STANDARD), SV_LINE_COMMENT);
  gen.tokenBuffer.clear();
  EXPECT_EQ(gen.scanToken(SV_LINE_COMMENT), WHITESPACE);
  gen.tokenBuffer.clear();
  EXPECT_EQ(gen.scanToken(SV_LINE_COMMENT), TEST_MARKER);
  EXPECT_EQ(gen.tokenBuffer, "^");
  gen.tokenBuffer.clear();
  EXPECT_EQ(gen.scanToken(SV_LINE_COMMENT), SV_STANDARD);
  EXPECT_EQ(gen.tokenBuffer, "x");
  gen.tokenBuffer.clear();
  EXPECT_EQ(gen.scanToken(SV_STANDARD), LINE_END);
  // Outside a comment the caret is an ordinary character.
  EXPECT_EQ(gen.scanToken(SV_STANDARD), SV_STANDARD);
  EXPECT_EQ(gen.tokenBuffer, "^");
  gen.tokenBuffer.clear();
  EXPECT_EQ(gen.scanToken(SV_STANDARD), INPUT_END);
}

TEST(TokenScanner, PutBackRescansTheBufferFromItsFirstByte) {
  ScannerGenerator gen;
  gen.load("clike.lang");
  std::istringstream input("int x");
  std::ostringstream output;
  gen.attachInput(input);
  gen.attachOutput(output);
  EXPECT_EQ(gen.scanToken(SV_STANDARD), LINE_END);
  EXPECT_EQ(gen.scanToken(SV_STANDARD), SV_KEYWORD);
  EXPECT_EQ(gen.tokenBuffer, "int");
  EXPECT_EQ(gen.column, 3u);
  EXPECT_EQ(gen.currentKeywordClass, 2);
  // Not consumed: the same token comes again, from the same column.
  EXPECT_EQ(gen.scanToken(SV_STANDARD), SV_KEYWORD);
  EXPECT_EQ(gen.tokenBuffer, "int");
  EXPECT_EQ(gen.column, 3u);
  gen.tokenBuffer.clear();
  EXPECT_EQ(gen.scanToken(SV_STANDARD), WHITESPACE);
}

TEST(EmbeddedLanguages, SectionsAreEnteredAndLeft) {
  expectOutputs({
      {"the delimiters are written in the host, the inside in the embedded language", "host.lang",
       "host <? inner host ?> host inner",
       "<kwa>host</kwa> <def>&lt;?</def> <kwa>inner</kwa> <def>host</def> "
       "<kwa>?&gt;</kwa> <kwa>host</kwa> <def>inner</def>\n"},
      {"a delimiter at the line end switches at the next line's first non-blank", "host.lang",
       "host <?\n  inner ?>",
       "<kwa>host</kwa> <def>&lt;?</def>\n"
       "  <kwa>inner</kwa> <kwa>?&gt;</kwa>\n"},
      {"sections two deep return one language per exit", "host.lang",
       "<? inner [[ deep ]] inner ?> host",
       "<def>&lt;?</def> <kwa>inner</kwa> <def>[[</def> <kwa>deep</kwa> <kwa>]]</kwa> "
       "<kwa>inner</kwa> <kwa>?&gt;</kwa> <kwa>host</kwa>\n"},
      {"blanks after an exit do not leave the outer section too", "host.lang",
       "<? [[ deep ]]   \t inner ?>",
       "<def>&lt;? [[</def> <kwa>deep</kwa> <kwa>]]</kwa>   \t "
       "<kwa>inner</kwa> <kwa>?&gt;</kwa>\n"},
  });
}

TEST(EmbeddedLanguages, SealedSectionIsNotLeftForAnother) {
  ScannerGenerator gen;
  // The embedded definition marks its own path leavable when it loads, so
  // it is loaded before the host that seals it.
  gen.load("inner.lang");
  gen.load("sealedhost.lang");
  EXPECT_EQ(gen.convertString("<? [[ deep ]] inner ?> host"),
            "<def>&lt;? [[ deep ]]</def> <kwa>inner</kwa> "
            "<kwa>?&gt;</kwa> <kwa>host</kwa>\n");
}

TEST(EmbeddedLanguages, DocumentEndingInsideASectionLeavesTheHostCurrent) {
  ScannerGenerator gen;
  gen.load("host.lang");
  const std::string hostPath = gen.currentSyntax->definitionPath();
  EXPECT_EQ(gen.convertString("<? [[ deep"),
            "<def>&lt;? [[</def> <kwa>deep</kwa>\n");
  EXPECT_EQ(gen.currentSyntax->definitionPath(), hostPath);
  EXPECT_TRUE(gen.nestedSyntaxStack.empty());
  // The next document starts in the host, without loadSyntax between.
  EXPECT_EQ(gen.convertString("host inner"), "<kwa>host</kwa> <def>inner</def>\n");
}

TEST(EmbeddedLanguages, EnteringPushesHostAndPathOnce) {
  ScannerGenerator gen;
  gen.load("host.lang");
  const std::string hostPath = gen.currentSyntax->definitionPath();
  const std::string innerPath = gen.currentSyntax->nestedDefinitionPath("inner");
  EXPECT_TRUE(gen.enterNestedSyntax(innerPath));
  EXPECT_EQ(gen.currentSyntax->definitionPath(), innerPath);
  EXPECT_TRUE(gen.enterNestedSyntax(innerPath));
  ASSERT_EQ(gen.nestedSyntaxStack.size(), 2u);
  EXPECT_EQ(gen.nestedSyntaxStack.front(), hostPath);
  EXPECT_EQ(gen.nestedSyntaxStack.back(), innerPath);
  // The exit rule leads the embedded definition's rules.
  EXPECT_EQ(gen.currentSyntax->rules().front()->openState, SV_EMBEDDED_CODE_END);
  EXPECT_FALSE(gen.enterNestedSyntax(scannertest::definition("missing.lang")));
}

}  // namespace
}  // namespace sorvane

namespace sorvane {
namespace {

// A line that enters and leaves an embedded section many times is matched
// once per definition and rule set, not again at every switch: the work
// stays linear in the line's length.
TEST(MatchTable, SwitchesWithinALineReuseTheirTables) {
  std::string line;
  for (int i = 0; i < 200; ++i)
    line += "<< k >> ";
  ScannerGenerator gen;
  gen.load("selfnest.lang");
  const unsigned long long before = gen.regexMatches.buildCount();
  const std::string body = gen.convertString(line + "\n");
  EXPECT_LE(gen.regexMatches.buildCount() - before, 8u);
  // Every section was entered and left: each k and each exit is a keyword.
  std::size_t keywords = 0;
  for (std::size_t at = body.find("<kwa>"); at != std::string::npos; at = body.find("<kwa>", at + 1))
    ++keywords;
  EXPECT_EQ(keywords, 400u) << body.substr(0, 400);
}

// A fresh line always gets a fresh table, also for the same key.
TEST(MatchTable, NewLineForgetsTheTables) {
  MatchTableCache cache;
  MatchTableKey key;
  key.excludedState = SV_UNKNOWN;
  EXPECT_TRUE(cache.select(key));
  EXPECT_FALSE(cache.select(key));
  key.excludedState = SV_EMBEDDED_CODE_BEGIN;
  EXPECT_TRUE(cache.select(key));
  cache.newLine();
  key.excludedState = SV_UNKNOWN;
  EXPECT_TRUE(cache.select(key));
  EXPECT_EQ(cache.buildCount(), 3u);
}

}  // namespace
}  // namespace sorvane
