// The token loop, the state handlers and the token output, through whole
// outputs of the readable test generator.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test_scanner_support.h"

namespace sorvane {
namespace {

using scannertest::convert;
using scannertest::expectOutputs;
using scannertest::OutputCase;
using scannertest::ScannerGenerator;

TEST(TokenLoop, DocumentEnds) {
  expectOutputs({
      {"empty input", "clike.lang", "", "\n"},
      {"one line with its delimiter", "clike.lang", "x\n", "<def>x</def>\n"},
      {"trailing mode 1: no final newline", "clike.lang", "x", "<def>x</def>",
       [](ScannerGenerator& g) { g.setTrailingNewlineMode(1); }},
      {"trailing mode 2 on an empty input: no final newline", "clike.lang", "", "",
       [](ScannerGenerator& g) { g.setTrailingNewlineMode(2); }},
      {"trailing mode 2 on one line: a final newline", "clike.lang", "x", "<def>x</def>\n",
       [](ScannerGenerator& g) { g.setTrailingNewlineMode(2); }},
      {"line numbers frame every line", "clike.lang", "a\nb",
       "<lin> 1 </lin><def>a</def>\n<lin> 2 </lin><def>b</def>\n",
       [](ScannerGenerator& g) {
         g.setLineNumbering(true, 1);
         g.setLineNumberWidth(2);
       }},
      {"a line range with numbers", "clike.lang", "l1\nl2\nl3\nl4\n",
       "<lin> 2 </lin><def>l2</def>\n<lin> 3 </lin><def>l3</def>\n",
       [](ScannerGenerator& g) {
         g.setFirstLine(2);
         g.setLineLimit(2);
         g.setLineNumbering(true, 2);
         g.setLineNumberWidth(2);
       }},
  });
}

TEST(TokenLoop, EmptyInputOfTerminalFormatsHasNoStandardClose) {
  for (int type : {XTERM256, TRUECOLOR})
    EXPECT_EQ(convert("clike.lang", "", nullptr, type), "\n") << type;
  EXPECT_EQ(convert("clike.lang", "x", nullptr, XTERM256), "<def>x</def>\n");
}

TEST(TokenLoop, DisabledColouringCopiesTheRangeEscaped) {
  EXPECT_EQ(convert("disabled.lang", "if <a>\nb\n"), "if &lt;a&gt;\nb\n");
  // The trailing-newline mode holds for the copy too.
  EXPECT_EQ(convert("disabled.lang", "if <a>\nb\n", [](ScannerGenerator& g) { g.setTrailingNewlineMode(1); }),
            "if &lt;a&gt;\nb");
  EXPECT_EQ(convert("disabled.lang", "a", [](ScannerGenerator& g) { g.setTrailingNewlineMode(2); }), "a\n");
  EXPECT_EQ(convert("disabled.lang", "", [](ScannerGenerator& g) { g.setTrailingNewlineMode(2); }), "");
  EXPECT_EQ(convert("disabled.lang", "l1\nl2 <if>\nl3\nl4\n",
                    [](ScannerGenerator& g) {
                      g.setFirstLine(2);
                      g.setLineLimit(2);
                      g.setLineNumbering(true, 2);
                      g.setLineNumberWidth(2);
                    }),
            "<lin> 2 </lin>l2 &lt;if&gt;\n<lin> 3 </lin>l3\n");
  // A marker in force ends the copy at the start of a line, as it ends the
  // token loop; otherwise its byte is data.
  const auto marker = [](ScannerGenerator& g) { g.setEndOfInputMarker(true); };
  EXPECT_EQ(convert("disabled.lang", "a\n\xFF" "b\nc\n", marker), "a\n");
  EXPECT_EQ(convert("clike.lang", "a\n\xFF" "b\nc\n", marker), "<def>a</def>\n");
  EXPECT_EQ(convert("disabled.lang", "a\n\xFF" "b\n"), "a\n\xFF" "b\n");
}

TEST(TokenLoop, DeepRecursionOfAUserPatternOnALongLineSurvives) {
  // About 150 000 repetitions of a group: far deeper than a thread's
  // usual stack allows.
  const std::string body(150000, 'a');
  const std::string output = convert("deeprepeat.lang", "x \"" + body + "\" y");
  EXPECT_EQ(output, "<def>x</def> <kwa>\"" + body + "\"</kwa> <def>y</def>\n");
}

TEST(TokenLoop, ErrorInsideTheLoopLeavesTheCallAndTheGeneratorUsable) {
  ScannerGenerator gen;
  gen.load("badexit.lang");
  EXPECT_THROW(gen.convertString("host <? deep"), boost::xpressive::regex_error);
  // The host is current again for the next document.
  EXPECT_EQ(gen.convertString("host"), "<kwa>host</kwa>\n");
}

TEST(SimpleHandlers, RunsAndIsolatedTokens) {
  expectOutputs({
      {"two numbers and a blank share one run", "clike.lang", "1 2",
       "<num>1 2</num>\n"},
      {"isolated tokens keep the blank outside", "clike.lang", "1 2 x",
       "<num>1</num> <num>2</num> <def>x</def>\n",
       [](ScannerGenerator& g) { g.setIsolateTokens(true); }},
      {"operators run together", "clike.lang", "a=(b);",
       "<def>a</def><opt>=(</opt><def>b</def><opt>);</opt>\n"},
      {"a run ending at the line end writes its close before the break", "clike.lang", "1\n2",
       "<num>1</num>\n<num>2</num>\n"},
      {"an escape outside a string", "strings.lang", "a\\n",
       "<def>a</def><esc>\\n</esc>\n"},
  });
}

TEST(KeywordHandler, ClassesAndCaseModes) {
  expectOutputs({
      {"another class ends the run", "clike.lang", "if int",
       "<kwa>if</kwa> <kwb>int</kwb>\n"},
      {"one class continues over blanks", "clike.lang", "if else x",
       "<kwa>if else</kwa> <def>x</def>\n"},
      {"upper case", "ignorecase.lang", "select x FROM",
       "<kwa>SELECT</kwa> <def>x</def> <kwa>FROM</kwa>\n",
       [](ScannerGenerator& g) { g.setKeywordCaseMode(2); }},
      {"capitalised", "ignorecase.lang", "SELECT x from",
       "<kwa>Select</kwa> <def>x</def> <kwa>From</kwa>\n",
       [](ScannerGenerator& g) { g.setKeywordCaseMode(3); }},
      {"lower case", "ignorecase.lang", "SELECT",
       "<kwa>select</kwa>\n",
       [](ScannerGenerator& g) { g.setKeywordCaseMode(1); }},
      {"case modes leave definitions that respect case alone", "clike.lang", "if x",
       "<kwa>if</kwa> <def>x</def>\n",
       [](ScannerGenerator& g) { g.setKeywordCaseMode(2); }},
  });
}

TEST(CommentHandlers, BlockAndLineComments) {
  expectOutputs({
      {"nested comments end at the matching close", "nestedcomments.lang", "/* a /* b */ c */ d",
       "<com>/* a /* b */ c */</com><def> d</def>\n"},
      {"unnested comments end at the first close", "clike.lang", "/* a /* b */ c */ d",
       "<com>/* a /* b */</com><def> c */ d</def>\n"},
      {"equal delimiters close the comment", "samedelimiters.lang", "%% c %% x",
       "<com>%% c %%</com><def> x</def>\n"},
      {"a block comment over lines reopens after each break", "clike.lang", "/* a\n  b */ x",
       "<com>/* a</com>\n<com>  b */</com><def> x</def>\n"},
      {"a line comment ends at the line end", "clike.lang", "x // c */\ny",
       "<def>x</def> <slc>// c */</slc>\n<def>y</def>\n"},
      {"an empty line of a block comment has no tags", "clike.lang", "/* a\n\n  b */",
       "<com>/* a</com>\n\n<com>  b */</com>\n"},
      {"a block comment open at the input end after an empty line", "clike.lang", "/* a\n\n",
       "<com>/* a</com>\n\n"},
  });
}

TEST(CommentHandlers, WrappedLinesContinueWithoutTheirOwnNumbers) {
  // Continuation segments keep the line counter when they get no number;
  // the comment and the directive still go on in them.
  const auto wrapped = [](ScannerGenerator& g) {
    g.configureWrapping(1, 8, 0);
    g.setNumberContinuationLines(false);
    g.setLineNumbering(true, 1);
    g.setLineNumberWidth(2);
  };
  expectOutputs({
      {"line comment", "clike.lang", "// aaaa bbbb cccc\nx",
       "<lin> 1 </lin><slc>// aaaa </slc>\n<lin>   </lin><slc>bbbb </slc>\n"
       "<lin>   </lin><slc>cccc</slc>\n<lin> 2 </lin><def>x</def>\n",
       wrapped},
      {"directive", "clike.lang", "#define A aaaa bbbb\nx",
       "<lin> 1 </lin><ppc>#define </ppc>\n<lin>   </lin><ppc>A aaaa </ppc>\n"
       "<lin>   </lin><ppc>bbbb</ppc>\n<lin> 2 </lin><def>x</def>\n",
       wrapped},
  });
}

TEST(StringHandler, DelimitersEscapesAndRawStrings) {
  expectOutputs({
      {"a quote of the other kind is text", "strings.lang", "\"a'b\" 'a\"b' x",
       "<sng>\"a'b\"</sng> <sng>'a\"b'</sng><def> x</def>\n"},
      {"an escape in its own tags", "strings.lang", "\"a\\\"b\"",
       "<sng>\"a</sng><esc>\\\"</esc><sng>b\"</sng>\n"},
      {"a verbatim string ends after a backslash and quote", "strings.lang", "@\"a\\\"b",
       "<def>@</def><sng>\"a\\\"</sng><def>b</def>\n"},
      {"a raw pair keeps escapes and quotes as text", "strings.lang", "R\"(a\\\"b)\" x",
       "<sng>R\"(a\\\"b)\"</sng><def> x</def>\n"},
      {"the raw-strings override applies to one string", "strings.lang", "\"a\\\"b\" \"\\n\"",
       "<sng>\"a\\\"</sng><def>b</def><sng>\" \"</sng><esc>\\n</esc>"
       "<sng>\"</sng>\n",
       [](ScannerGenerator& g) { g.rawStrings = true; }},
      {"interpolation", "strings.lang", "\"a ${x} b\"",
       "<sng>\"a</sng> <ipl>${x}</ipl> <sng>b\"</sng>\n"},
      {"a string over two lines", "strings.lang", "\"abc\n  def\" in",
       "<sng>\"abc</sng>\n<sng>  def\"</sng> <kwa>in</kwa>\n"},
      {"a string closed at the line end", "strings.lang", "\"abc\"\nx",
       "<sng>\"abc\"</sng>\n<def>x</def>\n"},
      {"a string open at the input end", "strings.lang", "\"abc",
       "<sng>\"abc</sng>\n"},
      {"no empty string run after an escape at the line end", "strings.lang", "\"a\\n\nb\"",
       "<sng>\"a</sng><esc>\\n</esc>\n<sng>b\"</sng>\n"},
      {"a closing bracket of another length is text", "longbrackets.lang", "[==[ a ]=] b ]==] c",
       "<sng>[==[ a ]=] b ]==]</sng><def> c</def>\n"},
  });
}

TEST(PreprocessorHandler, ContinuationAndContents) {
  expectOutputs({
      {"a continuation character carries the directive on", "clike.lang", "#define A \\\n  B\nC",
       "<ppc>#define A \\</ppc>\n<ppc>  B</ppc>\n<def>C</def>\n"},
      {"without it the next line is standard text", "clike.lang", "#define A\n  B",
       "<ppc>#define A</ppc>\n<def>  B</def>\n"},
      {"an empty line ends a continued directive", "clike.lang", "#define A \\\n\nB",
       "<ppc>#define A \\</ppc>\n\n<def>B</def>\n"},
      {"strings and comments inside a directive", "clike.lang", "#include \"a.h\" /* c */ x // d\ny",
       "<ppc>#include</ppc> <pps>\"a.h\"</pps> <com>/* c */</com><ppc> x</ppc> "
       "<slc>// d</slc>\n<def>y</def>\n"},
  });
}

TEST(Whitespace, MaskingAndIndentGuides) {
  const auto masked = [](ScannerGenerator& g) {
    g.maskWs = true;
    g.closeTagsAroundWs = true;
    g.spacer = g.formatSpacer = "_";
  };
  expectOutputs({
      {"a masked run closes and reopens the state, one blank is the space string", "clike.lang",
       "if    else x  y", "<kwa>if</kwa><ws>____</ws><kwa>else_</kwa><def>x</def><ws>__</ws><def>y</def>\n",
       masked},
      {"blanks that start a reopened run come before its tag", "clike.lang", "/* a\n    b */",
       "<com>/*_a</com>\n<ws>____</ws><com>b_*/</com>\n", masked},
      {"a run of blanks alone writes no tags of its run", "clike.lang", "x;  ", "<def>x</def><opt>;</opt><ws>__</ws>\n",
       masked},
      {"without closing around whitespace the tags stay", "clike.lang", "x  y", "<def>x<ws>__</ws>y</def>\n",
       [](ScannerGenerator& g) {
         g.maskWs = true;
         g.spacer = g.formatSpacer = "_";
       }},
      {"tabs stay tabs without masking", "clike.lang", "a\tb  c", "<def>a\tb  c</def>\n"},
      {"guides stand for the indentation", "clike.lang", "    x\n      y\n",
       "<gui>|   </gui><def>x</def>\n<gui>|     </gui><def>y</def>\n",
       [](ScannerGenerator& g) {
         g.setShowIndentGuides(true);
         g.configureWrapping(0, 80, 4);
       }},
      {"guides stand for masked indentation too", "clike.lang", "    x  y\n",
       "<gui>|   </gui><def>x</def><ws>__</ws><def>y</def>\n",
       [masked](ScannerGenerator& g) {
         masked(g);
         g.setShowIndentGuides(true);
         g.configureWrapping(0, 80, 4);
       }},
  });
}

TEST(Whitespace, GuideSkipCountDropsBlanks) {
  for (bool masking : {false, true}) {
    ScannerGenerator gen;
    gen.load("clike.lang");
    std::ostringstream output;
    gen.attachOutput(output);
    gen.maskWs = masking;
    gen.spacer = gen.formatSpacer = "_";
    gen.line = "    x";
    gen.guideSkipCount = 2;
    gen.currentState = SV_STANDARD;
    for (std::uint32_t c = 1; c <= 4 && (c == 1 || !masking); ++c) {
      gen.column = c;
      gen.tokenBuffer = " ";
      gen.handleWhitespace();
    }
    gen.flushPending(1);
    EXPECT_EQ(output.str(), masking ? "<ws>__</ws>" : "  ") << masking;
    EXPECT_EQ(gen.guideSkipCount, 0);
  }
}

TEST(TokenOutput, TestRecordsCountCharactersOrBytes) {
  struct Case {
    bool utf8;
    std::size_t records;
  };
  for (const Case& c : {Case{true, 2}, Case{false, 3}}) {
    ScannerGenerator gen;
    gen.load("clike.lang");
    std::ostringstream output;
    gen.attachOutput(output);
    gen.syntaxTestMode = true;
    gen.encodingIsUtf8 = c.utf8;
    gen.currentState = SV_STRING;
    gen.writeTokenText(*gen.out, "\xC3\xA9x");
    EXPECT_EQ(output.str(), "\xC3\xA9x");
    ASSERT_EQ(gen.testRecords.size(), c.records) << c.utf8;
    EXPECT_EQ(gen.testRecords[0].state, SV_STRING);
    EXPECT_FALSE(gen.testRecords[0].whitespace);
  }
}

TEST(TokenOutput, TestRecordsStayCappedAndWhitespaceIsMarked) {
  ScannerGenerator gen;
  gen.load("clike.lang");
  std::ostringstream output;
  gen.attachOutput(output);
  gen.syntaxTestMode = true;
  gen.currentState = SV_STANDARD;
  for (int i = 0; i < 201; ++i)
    gen.writeTokenText(*gen.out, "a");
  EXPECT_EQ(gen.testRecords.size(), 101u);
  gen.writeTokenText(*gen.out, std::string(300, 'b'));
  EXPECT_LE(gen.testRecords.size(), 200u);
  gen.testRecords.clear();
  // Pending text counts as whitespace, beyond the first column.
  gen.column = 2;
  gen.pendingText = "  ";
  gen.flushPending(1);
  ASSERT_EQ(gen.testRecords.size(), 2u);
  EXPECT_TRUE(gen.testRecords[1].whitespace);
  // Text that is not a token of the document adds no record.
  std::ostringstream elsewhere;
  gen.writeTokenText(elsewhere, "<9>");
  EXPECT_EQ(elsewhere.str(), "&lt;9&gt;");
  EXPECT_EQ(gen.testRecords.size(), 2u);
}

TEST(TokenOutput, EscapeTableGivesTheSameText) {
  const std::string input = "if (a<b && c>d) // <&>\n\"<\" x";
  const std::string plain = convert("clike.lang", input);
  ScannerGenerator gen;
  gen.load("clike.lang");
  gen.escapeByTable = true;
  EXPECT_EQ(gen.convertString(input), plain);
  EXPECT_EQ(gen.escapeTable.size(), 256u);
  EXPECT_EQ(gen.escapeTable['<'], "&lt;");
  // The blank's entry follows the space string in use.
  gen.spacer = "~";
  gen.escapeTable[' '] = "stale";
  EXPECT_EQ(gen.escapedText("a b"), "a b");
}

}  // namespace
}  // namespace sorvane
