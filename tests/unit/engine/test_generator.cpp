// The generator base: construction, factory, options, theme and tag tables.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "support/testgenerator.h"

namespace sorvane {
namespace {

using enginetest::fixture;
using enginetest::ThemedGenerator;

// The factory hands back a raw pointer and answers null for a number it has no generator for, so
// callers must check the result before using it. The list tries values far below zero, just below
// it, 12 and 13, and one far above.
TEST(GeneratorFactory, NumbersOutsideTheTableGiveNoGenerator) {
  for (int type : {-100, -1, 12, 13, 1000}) {
    // The unique_ptr takes ownership, so a generator made against expectation would still be freed
    // when the check fails.
    std::unique_ptr<CodeGenerator> made(CodeGenerator::createGenerator(type));
    EXPECT_EQ(made, nullptr) << "type " << type;
  }
}

// Checks the state of a generator before any option, theme or definition is set. RTF is passed
// because a generator built without an argument reports HTML, so the outputType check proves that
// the constructor keeps what it is given.
TEST(GeneratorConstruction, MembersStartAsListed) {
  TestGenerator g(RTF);
  EXPECT_TRUE(g.openTags.empty());
  EXPECT_TRUE(g.closeTags.empty());
  EXPECT_EQ(g.currentSyntax, nullptr);
  EXPECT_EQ(g.currentDefinition(), nullptr);
  EXPECT_EQ(g.in, nullptr);
  EXPECT_EQ(g.out, nullptr);
  EXPECT_EQ(g.encoding, "none");
  EXPECT_EQ(g.docTitle, "Source file");
  EXPECT_FALSE(g.encodingIsUtf8);
  EXPECT_FALSE(g.maskWs);
  EXPECT_FALSE(g.fragmentOutput);
  EXPECT_FALSE(g.showLineNumbers);
  EXPECT_TRUE(g.addNewline);
  EXPECT_FALSE(g.stylesChanged);
  EXPECT_EQ(g.fontSize(), "10");
  EXPECT_EQ(g.lineNumber, 0u);
  EXPECT_EQ(g.currentState, 100);
  EXPECT_EQ(g.currentKeywordClass, 0);
  EXPECT_EQ(g.nestedSwitchColumn, -1);
  EXPECT_EQ(g.nestedSwitchLine, -1);
  EXPECT_EQ(g.lineNumberWidth(), 5);
  // firstLine and rangeLineCount start out equal, and setFirstLine keeps them so by writing both.
  EXPECT_EQ(g.firstLine, 1);
  EXPECT_EQ(g.rangeLineCount, 1);
  // The marker byte has a value from the start although no marker is in force. Code that looks for
  // the end of input must therefore ask endOfInputMarkerInForce and not judge by the byte alone.
  EXPECT_EQ(g.endOfInputChar(), 0xFF);
  EXPECT_FALSE(g.endOfInputMarkerInForce());
  EXPECT_EQ(g.lineLimit, -1);
  EXPECT_EQ(g.trailingNewlineMode, 0);
  EXPECT_EQ(g.formatter, nullptr);
  EXPECT_EQ(g.formatterInput, nullptr);
  EXPECT_TRUE(g.numberWrappedLines);
  EXPECT_FALSE(g.reformattingPossible());
  EXPECT_EQ(g.lineDelimiter, '\n');
  EXPECT_TRUE(g.guideChar.empty());
  EXPECT_EQ(g.outputType(), RTF);
  EXPECT_TRUE(g.syntaxTestFailures().empty());
  EXPECT_FALSE(g.lspClient.isStarted());
}

// Covers the setters that do more than copy their argument: an empty title is ignored, the line
// number is stored as an offset, and two setters also write a second member.
TEST(GeneratorOptions, SettersStoreWhatTheyAreGiven) {
  TestGenerator g;
  g.setDocumentTitle("Title");
  g.setDocumentTitle("");
  EXPECT_EQ(g.docTitle, "Title");

  g.setLineNumbering(true, 10);
  EXPECT_TRUE(g.lineNumbering());
  EXPECT_EQ(g.lineNumberOffset, 9);

  g.setFirstLine(4);
  EXPECT_EQ(g.firstLine, 4);
  EXPECT_EQ(g.rangeLineCount, 4);

  // The counter is made non-zero first, since otherwise its reset by setInputFileCount could not
  // be seen.
  g.documentCounter = 7;
  g.setInputFileCount(3);
  EXPECT_EQ(g.inputFileCount, 3);
  EXPECT_EQ(g.documentCounter, 0);

  g.setStyleFileName("my.css");
  EXPECT_EQ(g.styleFileName(), "my.css");
  g.setFontSize("12pt");
  EXPECT_EQ(g.fontSize(), "12pt");
}

TEST(GeneratorOptions, OnlyTheExactLowerCaseNameSwitchesUtf8On) {
  const struct {
    const char* name;
    bool utf8;
  } cases[] = {{"utf-8", true}, {"UTF-8", false}, {"utf8", false}, {"none", false}, {"", false}};
  // One generator serves all cases on purpose. The first case switches UTF-8 on, and the second
  // must then switch it off again, so the flag is recomputed on each call and does not stick.
  TestGenerator g;
  for (const auto& c : cases) {
    g.setOutputEncoding(c.name);
    EXPECT_EQ(g.encodingIsUtf8, c.utf8) << c.name;
    // The name is stored as given even where it does not count as UTF-8, the empty name included.
    EXPECT_EQ(g.outputEncoding(), c.name);
  }
}

TEST(GeneratorOptions, FontNameDefaultsByOutputType) {
  const struct {
    int type;
    const char* font;
  } cases[] = {
      {HTML, "'Courier New',monospace"}, {XHTML, "'Courier New',monospace"},
      {SVG, "'Courier New',monospace"},  {TEX, "tt"},
      {LATEX, "ttfamily"},               {RTF, "Courier New"},
      {ANSI, "Courier New"},             {PANGO, "Courier New"},
      {ODT, "Courier New"},
  };
  // The default name depends on the type given to the constructor, so each case needs a generator
  // of its own. A name set later replaces the default for each type in the table.
  for (const auto& c : cases) {
    TestGenerator g(c.type);
    EXPECT_EQ(g.fontName(), c.font) << "type " << c.type;
    g.setFontName("Mono");
    EXPECT_EQ(g.fontName(), "Mono");
  }
}

// Choosing a byte other than 0xFF puts the marker in force. 0xFF by itself means no marker, so
// using that very byte as a marker takes the separate switch setEndOfInputMarker.
TEST(GeneratorOptions, EndOfInputMarkerIsInForceOnlyWhenSet) {
  TestGenerator g;
  g.setEndOfInputChar(0x04);
  EXPECT_EQ(g.endOfInputChar(), 0x04);
  EXPECT_TRUE(g.endOfInputMarkerInForce());
  g.setEndOfInputChar(0xFF);
  EXPECT_FALSE(g.endOfInputMarkerInForce());
  // Forcing the marker leaves the byte as it was, so from here on 0xFF itself ends the input.
  g.setEndOfInputMarker(true);
  EXPECT_TRUE(g.endOfInputMarkerInForce());
  EXPECT_EQ(g.endOfInputChar(), 0xFF);
}

// The arguments are the wrapping mode, the line length and the tab width. Mode 1 wraps without
// indenting continuations, mode 2 indents them, and a tab width above zero turns tab replacement
// on, whatever the mode.
TEST(GeneratorOptions, ConfigureWrapping) {
  TestGenerator g;
  g.configureWrapping(1, 60, 0);
  EXPECT_TRUE(g.wrapper.isEnabled());
  EXPECT_FALSE(g.wrapper.indentContinuation());
  EXPECT_EQ(g.wrapper.maxLineLength(), 60u);
  EXPECT_FALSE(g.wrapper.replacesTabs());

  // Mode 0 without a tab width leaves the earlier setting.
  g.configureWrapping(0, 10, 0);
  // The call was ignored as a whole: the length is still 60 and not 10.
  EXPECT_TRUE(g.wrapper.isEnabled());
  EXPECT_EQ(g.wrapper.maxLineLength(), 60u);

  g.configureWrapping(2, 70, 4);
  EXPECT_TRUE(g.wrapper.isEnabled());
  EXPECT_TRUE(g.wrapper.indentContinuation());
  EXPECT_TRUE(g.wrapper.replacesTabs());
  EXPECT_EQ(g.wrapper.tabWidth(), 4u);

  // Mode 0 with a tab width: tabs only.
  g.configureWrapping(0, 80, 8);
  // Here mode 0 does switch wrapping off, because the tab width makes the call count. The wrapper
  // stays in use for replacing tabs.
  EXPECT_FALSE(g.wrapper.isEnabled());
  EXPECT_TRUE(g.wrapper.replacesTabs());
  EXPECT_EQ(g.wrapper.tabWidth(), 8u);
}

// With no definition loaded, the error and description texts carry a fixed message, while the
// encoding hint and the categories are empty. None of these calls may rely on currentSyntax, which
// is null at this point.
TEST(GeneratorDefinitionTexts, AnswersWithoutADefinition) {
  TestGenerator g;
  EXPECT_EQ(g.syntaxPatternError(), "syntax undef");
  EXPECT_EQ(g.syntaxScriptError(), "syntax undef");
  EXPECT_EQ(g.languageDescription(), "syntax undef");
  EXPECT_EQ(g.languageEncodingHint(), "");
  EXPECT_EQ(g.languageCategories(), "");
  EXPECT_FALSE(g.needsSecondPass());
  EXPECT_FALSE(g.isTwoPassSyntax());
  EXPECT_EQ(g.currentKeywordClassNumber(), 0);
}

TEST(GeneratorDefinitionTexts, AnswersOfTheCurrentDefinition) {
  ThemedGenerator g;
  // loadSyntax answers 0 for success, unlike loadTheme, which answers true. The fatal form of the
  // check is used since the texts below come from the loaded definition.
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  EXPECT_EQ(g.languageDescription(), "Two classes");
  EXPECT_EQ(g.languageEncodingHint(), "ISO-8859-1");
  EXPECT_EQ(g.languageCategories(), "test,small");
  EXPECT_EQ(g.syntaxPatternError(), "");
  EXPECT_FALSE(g.reformattingPossible());
  // A second load replaces the current definition, and the answer about reformatting changes with
  // it.
  ASSERT_EQ(g.loadSyntax(fixture("fiveclasses.lang")), 0);
  EXPECT_TRUE(g.reformattingPossible());
}

TEST(GeneratorKeywordClassNumber, ReadFromTheClassName) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  // Ending in a letter is not enough for a class to have a number: "longa" must give 0 although
  // class 1 gives 1.
  const int longName = g.currentSyntax->classIndexFor(1, "long");  // "longa"
  const struct {
    int keywordClass;
    int number;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {longName, 0}, {longName + 1, 0}, {-1, 0}};
  for (const auto& c : cases) {
    // The class is set directly, without any scanning. The last two cases lie outside the known
    // classes and must give 0 too, so the lookup has to check its range at both ends.
    g.currentKeywordClass = c.keywordClass;
    EXPECT_EQ(g.currentKeywordClassNumber(), c.number) << "class " << c.keywordClass;
  }
}

TEST(GeneratorTheme, LoadFillsTheThirteenFixedTags) {
  TestGenerator g;
  EXPECT_TRUE(g.loadTheme(fixture("readable.theme")));
  EXPECT_EQ(g.themePath, fixture("readable.theme"));
  ASSERT_EQ(g.openTags.size(), 13u);
  ASSERT_EQ(g.closeTags.size(), 13u);
  // The fixed tags take the indices 0 to 12, whatever definition is loaded, and keyword tags
  // follow from index 13.
  EXPECT_EQ(g.openTags[2], "<num>");
  // "erm" has index 12 in the tag tables but 13 in elementShortNames, so an index of one table is
  // not valid for the other throughout.
  EXPECT_EQ(g.closeTags[12], "</erm>");
  EXPECT_EQ(g.colourThemeDescription(), "Engine test theme");
  EXPECT_EQ(g.colourThemeCategories(), "light,test");
  EXPECT_GT(g.themeContrast(), 10.0f);
}

// A failed load reports false and leaves a message, yet both tables get their 13 entries. Code
// that indexes the fixed tags therefore still finds them after an error.
TEST(GeneratorTheme, FailedLoadStillBuildsTheTables) {
  TestGenerator g;
  EXPECT_FALSE(g.loadTheme(fixture("broken.theme")));
  EXPECT_FALSE(g.themeErrorMessage().empty());
  EXPECT_EQ(g.openTags.size(), 13u);
  EXPECT_EQ(g.closeTags.size(), 13u);
}

TEST(GeneratorTagTables, KeywordEntriesFollowTheCurrentDefinition) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("fiveclasses.lang")), 0);
  // 13 fixed tags plus five keyword classes make 18, with the first class at 13 and the fifth at
  // 17.
  ASSERT_EQ(g.openTags.size(), 18u);
  EXPECT_EQ(g.openTags[13], "<kwa>");
  EXPECT_EQ(g.closeTags[17], "</kwe>");
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  // The keyword entries of the earlier definition are dropped and not added to: 13 + 2 = 15.
  EXPECT_EQ(g.openTags.size(), 15u);
  EXPECT_EQ(g.closeTags.size(), 15u);
  // The keyword-class offset: the definition's classes minus the theme's
  // three keyword styles.
  EXPECT_EQ(g.keywordClassOffset, -1);
}

// Loading a theme rebuilds the tables, so the keyword entries have to be put back as well. The
// second class is expected at 13 + 1 = 14.
TEST(GeneratorTagTables, ThemeReloadKeepsTheKeywordTagsOfTheCurrentDefinition) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  ASSERT_TRUE(g.loadTheme(fixture("readable.theme")));
  ASSERT_EQ(g.openTags.size(), 15u);
  EXPECT_EQ(g.openTags[14], "<kwb>");
  EXPECT_EQ(g.closeTags[14], "</kwb>");
}

// The opposite order of loading: a definition alone leaves the tables empty, and the theme that
// comes later fills in fixed and keyword tags in one go. Both orders end with 15 entries.
TEST(GeneratorTagTables, KeywordTagsNeedATheme) {
  TestGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  EXPECT_TRUE(g.openTags.empty());
  ASSERT_TRUE(g.loadTheme(fixture("readable.theme")));
  EXPECT_EQ(g.openTags.size(), 15u);
}

TEST(GeneratorTagTables, OpenStateAndKeywordState) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  std::ostringstream out;
  g.attachOutput(out);

  // A run's open tag waits for the run's first text.
  g.openState(SV_NUMBER);
  EXPECT_EQ(g.currentState, SV_NUMBER);
  EXPECT_EQ(out.str(), "");
  g.releaseOpenTag();
  // The second release has nothing pending and must write nothing, which is why "<num>" occurs
  // only once in the final text.
  g.releaseOpenTag();
  g.openKeywordState(2);
  EXPECT_EQ(g.currentState, SV_KEYWORD);
  g.releaseOpenTag();
  // Class 0 is shown as class 1.
  g.openKeywordState(0);
  g.releaseOpenTag();
  g.openKeywordState(1);
  g.releaseOpenTag();
  // Keyword class n uses index 13 + n - 1, so class 2 gives entry 14, "<kwb>". Classes 0 and 1
  // both give entry 13, "<kwa>".
  EXPECT_EQ(out.str(), "<num><kwb><kwa><kwa>");
}

TEST(GeneratorTagTables, IndicesOutsideTheTablesGiveTheDefaultTags) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  std::ostringstream out;
  g.attachOutput(out);
  // The index comes from 13 + 9 - 1 = 21. An index past the end falls back to the default
  // element's tag.
  g.openKeywordState(9);  // index 21, beyond the 15 entries
  g.releaseOpenTag();
  EXPECT_EQ(out.str(), "<def>");
  EXPECT_EQ(g.closeTagAt(400), "</def>");

  // Without a theme the tables are empty and there is no default tag to fall back to, so the
  // answer is an empty string.
  TestGenerator bare;
  EXPECT_EQ(bare.openTagAt(0), "");
  EXPECT_EQ(bare.closeTagAt(13), "");
}

TEST(GeneratorElementNames, FifteenShortNamesInTagOrder) {
  const char* expected[] = {"def", "sng", "num", "slc", "com", "esc", "ppc", "pps",
                            "lin", "opt", "ipl", "hvr", "err", "erm", "gui"};
  // The loop runs to kElementCount, so a name added to the table needs its entry in the expected
  // list too.
  for (std::size_t i = 0; i < kElementCount; ++i) EXPECT_STREQ(elementShortNames[i], expected[i]);
}

TEST(GeneratorLanguageServer, AnswersWithoutARunningServer) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  EXPECT_FALSE(g.serverProvidesHover());
  EXPECT_FALSE(g.serverProvidesSemanticTokens());

  // The result 1 reports that the server could not be run. The client still counts as started,
  // which here means only that a start was tried.
  EXPECT_EQ(g.startLanguageServer("no-such-server", {"--stdio"}, "/tmp", "c", 0, 0, false), 1);
  EXPECT_TRUE(g.lspClient.isStarted());
  EXPECT_EQ(g.lspClient.executable(), "no-such-server");
  // A start was attempted: later calls do nothing.
  EXPECT_EQ(g.startLanguageServer("other", {}, "", "c", 0, 0, true), 0);
  // The second call answered 0 and left the executable and the legacy flag alone, so 0 does not
  // prove that a server is running.
  EXPECT_EQ(g.lspClient.executable(), "no-such-server");
  EXPECT_FALSE(g.lspClient.legacy());

  // The language must match the "c" given at the start, or the document is refused. The path is
  // remembered even so.
  EXPECT_FALSE(g.openDocumentOnServer("a.c", "python"));
  EXPECT_EQ(g.hoverDocumentPath, "a.c");
  EXPECT_FALSE(g.openDocumentOnServer("", "c"));
  EXPECT_TRUE(g.openDocumentOnServer("a.c", "c"));
  // Set by hand so that the failed fetch can be seen to clear it.
  g.semanticTokensLoaded = true;
  EXPECT_FALSE(g.fetchSemanticTokens("a.c", "c"));
  EXPECT_FALSE(g.semanticTokensLoaded);
  EXPECT_TRUE(g.closeDocumentOnServer("a.c", "c"));
  EXPECT_TRUE(g.hoverDocumentPath.empty());
  EXPECT_FALSE(g.lspClient.isSyntaxError(1, 1));
  EXPECT_FALSE(g.lspClient.isSemanticToken(1, 1));
  EXPECT_EQ(g.lspClient.hover("a.c", 0, 0), "");
  // None of the calls above may have changed the tag tables.
  EXPECT_EQ(g.openTags.size(), 15u);
}

TEST(GeneratorLanguageServer, IdleClient) {
  LanguageServerClient client;
  EXPECT_FALSE(client.isStarted());
  EXPECT_FALSE(client.isHoverProvider());
  EXPECT_FALSE(client.isSemanticTokensProvider());
  EXPECT_EQ(client.serverName(), "?");
  EXPECT_EQ(client.serverVersion(), "?");
  EXPECT_EQ(client.requestId(), 1);
  EXPECT_EQ(client.initDelay(), 0);
  EXPECT_FALSE(client.logging());
  // Legacy mode makes the client claim hover support without having heard from any server.
  client.setLegacy(true);
  EXPECT_TRUE(client.isHoverProvider());
  // A position with no entry gives an empty record and not an error, so callers test the length or
  // the text.
  EXPECT_EQ(client.getSyntaxError(3, 4).length, 0);
  EXPECT_EQ(client.getSemanticToken(3, 4).text, "");
}

// The base class gives neutral answers for the operations an output format may supply. Writing an
// index reports success even for a directory that does not exist, and setTrueColor leaves the
// output type as it was.
TEST(GeneratorBaseOperations, AnswersOfTheBase) {
  TestGenerator g;
  EXPECT_TRUE(g.writeIndexFile({"a.c"}, "/nonexistent"));
  EXPECT_EQ(g.buildStyleSheet(), "");
  EXPECT_EQ(g.hoverStartTag("text"), "");
  EXPECT_EQ(g.hoverEndTag(), "");
  g.setTrueColor(true);
  EXPECT_EQ(g.outputType(), HTML);
}

}  // namespace
}  // namespace sorvane
