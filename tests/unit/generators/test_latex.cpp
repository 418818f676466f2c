// LaTeX output: escapes, the header, line ends, cut lines and the keyword
// macros of the style definition.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "generators/latexgenerator.h"
#include "support/generatorkit.h"
#include "test_tex_kit.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::makeGenerator;
using generatortest::occurrences;
using generatortest::plainDefinition;
using generatortest::TempDir;
using textest::kLatexKitSheet;

// Exposed opens members of the generator to the tests: they call escapeChar and lineEndText
// directly and set the line number, the pending message and the wrapper's record of cut lines.
class LatexProbe : public generatortest::Exposed<LatexGenerator> {
 public:
};

// The default title, the start of the document and the page colour. Expected heads end with it
// unless pretty symbols or beamer mode add something after it.
const std::string kFrameStart = "\\title{Source file}\n\\begin{document}\n\\pagecolor{bgcolor}\n";

// The declarations and fillings of the save boxes and the tilde macro.
const std::string kSaveBoxes = R"tex(\newsavebox{\svboxopenbrace}
\newsavebox{\svboxclosebrace}
\newsavebox{\svboxlessthan}
\newsavebox{\svboxgreaterthan}
\newsavebox{\svboxdollar}
\newsavebox{\svboxunderscore}
\newsavebox{\svboxand}
\newsavebox{\svboxhash}
\newsavebox{\svboxat}
\newsavebox{\svboxbackslash}
\newsavebox{\svboxpercent}
\newsavebox{\svboxhat}
\setbox\svboxopenbrace=\hbox{\verb.{.}
\setbox\svboxclosebrace=\hbox{\verb.}.}
\setbox\svboxlessthan=\hbox{\verb.<.}
\setbox\svboxgreaterthan=\hbox{\verb.>.}
\setbox\svboxdollar=\hbox{\verb.$.}
\setbox\svboxunderscore=\hbox{\verb._.}
\setbox\svboxand=\hbox{\verb.&.}
\setbox\svboxhash=\hbox{\verb.#.}
\setbox\svboxat=\hbox{\verb.@.}
\setbox\svboxbackslash=\hbox{\verb.\.}
\setbox\svboxpercent=\hbox{\verb.\%.}
\setbox\svboxhat=\hbox{\verb.^.}
\def\urltilda{\kern -.15em\lower .7ex\hbox{\~{}}\kern .04em}
)tex";

// The document up to the body.
std::string headOf(const std::string& document) { return document.substr(0, document.find("\\noindent\n")); }

// ---- escapes ----

TEST(LatexEscapes, SpecialCharactersInEachMode) {
  const struct {
    char c;
    const char* plain;
    // Only five characters differ from the plain column: the angle brackets and the braces use the
    // save boxes, and the tilde uses its own macro. These exist only if the head defines them,
    // which the header cases check.
    const char* pretty;  // with pretty symbols
    // The double quote is the only difference here. Its macro \dq also needs a definition in the
    // head.
    const char* quotes;  // with quote replacement
  } cases[] = {
      {'"', "\"", "\"", "\\dq{}"},
      {'#', "\\#", "\\#", "\\#"},
      {'$', "\\$", "\\$", "\\$"},
      {'%', "\\%", "\\%", "\\%"},
      {'&', "\\&", "\\&", "\\&"},
      {'*', "{*}", "{*}", "{*}"},
      {'-', "{-}", "{-}", "{-}"},
      {'[', "{[}", "{[}", "{[}"},
      {']', "{]}", "{]}", "{]}"},
      {'<', "$<$", "\\usebox{\\svboxlessthan}", "$<$"},
      {'>', "$>$", "\\usebox{\\svboxgreaterthan}", "$>$"},
      {'\\', "$\\backslash$", "$\\backslash$", "$\\backslash$"},
      {'^', "\\textasciicircum ", "\\textasciicircum ", "\\textasciicircum "},
      {'_', "\\textunderscore ", "\\textunderscore ", "\\textunderscore "},
      {'{', "\\{", "\\usebox{\\svboxopenbrace}", "\\{"},
      {'|', "\\textbar ", "\\textbar ", "\\textbar "},
      {'}', "\\}", "\\usebox{\\svboxclosebrace}", "\\}"},
      {'~', "$\\sim$", "\\urltilda ", "$\\sim$"},
      {' ', "\\ ", "\\ ", "\\ "},
      {'@', "@", "@", "@"},
      {'\'', "'", "'", "'"},
      {'a', "a", "a", "a"},
  };
  LatexProbe plain, pretty, quotes;
  pretty.setPrettySymbols(true);
  quotes.setReplaceQuotes(true);
  for (const auto& c : cases) {
    // A plain char may be signed, so the byte is converted before it is passed on.
    const unsigned char byte = static_cast<unsigned char>(c.c);
    EXPECT_EQ(plain.escapeChar(byte), c.plain) << c.c;
    EXPECT_EQ(pretty.escapeChar(byte), c.pretty) << c.c;
    EXPECT_EQ(quotes.escapeChar(byte), c.quotes) << c.c;
  }
}

TEST(LatexEscapes, EveryOtherByteStandsForItself) {
  const std::string special = " \"#$%&*-[]<>\\^_{|}~";
  LatexProbe all;
  // All switches are on together, to show that none of them reaches beyond the characters it is
  // meant for.
  all.setPrettySymbols(true);
  all.setReplaceQuotes(true);
  all.setBabelShorthandsOff(true);
  all.setBeamerMode(true);
  for (unsigned b = 32; b < 256; ++b) {
    // The characters of the list above have texts of their own, and 127 is dropped like a control
    // byte; the other tests cover both. Everything else from 32 up is compared, the high bytes
    // included, so a UTF-8 sequence gets through byte by byte.
    if (b == 127 || (b <= 126 && special.find(static_cast<char>(b)) != std::string::npos)) continue;
    EXPECT_EQ(all.escapeChar(static_cast<unsigned char>(b)), std::string(1, static_cast<char>(b))) << b;
  }
}

TEST(LatexEscapes, ControlBytesAreLeftOutAndATabIsABlank) {
  LatexProbe latex;
  for (unsigned b = 0; b < 32; ++b) {
    // The tab is the exception among the low bytes: it becomes one escaped blank, checked on its
    // own below. Line feed and carriage return are left out as well, since line ends are written
    // elsewhere.
    if (b == '\t') continue;
    EXPECT_EQ(latex.escapeChar(static_cast<unsigned char>(b)), "") << b;
  }
  EXPECT_EQ(latex.escapeChar(127), "");
  EXPECT_EQ(latex.escapeChar('\t'), "\\ ");
}

TEST(LatexEscapes, OptionsReachTheTokensOfAConversion) {
  const std::string out = convertText(
      LATEX, "a<{~\"}\n",
      [](CodeGenerator& g) {
        g.setFragment(true);
        g.setPrettySymbols(true);
        g.setReplaceQuotes(true);
      },
      plainDefinition());
  // The six characters are of one kind and share one macro. The options were set before the
  // conversion and show in its token text, just as in the single calls above.
  EXPECT_NE(out.find("\\svdef{a\\usebox{\\svboxlessthan}\\usebox{\\svboxopenbrace}\\urltilda \\dq{}"
                     "\\usebox{\\svboxclosebrace}}"),
            std::string::npos)
      << out;
}

TEST(LatexEscapes, TextsAndFileNamesFromOutside) {
  // Here a blank stays a plain blank and is not escaped, unlike in code. Each line feed, carriage
  // return and tab becomes one blank: "two\r\n\tend" gets three. The ^ is followed by two, one
  // that ends its macro and one from the text.
  const struct {
    const char* text;
    const char* escaped;
  } texts[] = {
      {"a.c", "a.c"},
      {"my file_1 & {x}", "my file\\textunderscore 1 \\& \\{x\\}"},
      {"50% #1 $x ^ ~ \\end", "50\\% \\#1 \\$x \\textasciicircum  $\\sim$ $\\backslash$end"},
      {"one\ntwo\r\n\tend", "one two   end"},
      {"gr\xC3\xBC\xC3\x9F", "gr\xC3\xBC\xC3\x9F"},
  };
  for (const auto& t : texts) EXPECT_EQ(LatexGenerator::escapeText(t.text), t.escaped) << t.text;

  // Unlike texts, names are not escaped: backslash, braces, percent, hash and line break are
  // removed, while letters, digits, blanks, slash, dot, hyphen and underscore stay. Nothing in the
  // written name can then close the \input group or begin a command.
  const struct {
    const char* name;
    const char* written;
  } names[] = {
      {"sorvane.sty", "sorvane.sty"},
      {"styles/my_style-2.sty", "styles/my_style-2.sty"},
      {"x}\\immediate\\write18{rm -rf x}%.sty", "ximmediatewrite18rm -rf x.sty"},
      {"a#b\nc.sty", "abc.sty"},
  };
  for (const auto& n : names) EXPECT_EQ(LatexGenerator::fileNameText(n.name), n.written) << n.name;
}

// ---- construction, factory and tags ----

// ---- document frame ----

TEST(LatexDocument, HeaderVariants) {
  const std::string start = "\\documentclass{article}\n\\usepackage{color}\n\\usepackage{alltt}\n\\usepackage[T1]{fontenc}\n";
  // Without a style file name the braces stay empty, but the line is still written.
  const std::string input = "\n\\input {}\n\n";
  const std::string utf8 = "\\usepackage[utf8]{inputenc}\n";
  // The torque mark is used at the end of cut lines. If the package is not installed, the same
  // macro is provided as a hooked arrow, so the document still compiles.
  const std::string marvosym =
      "\\IfFileExists{marvosym.sty}{\\usepackage{marvosym}}{\\providecommand*{\\Righttorque}{\\ensuremath{\\hookleftarrow}}}\n";
  // The escape of the double quote is \dq. The fallback defines it as character 34, the double
  // quote itself, where the package does not bring it.
  const std::string german = "\\IfFileExists{ngerman.sty}{\\usepackage{ngerman}}{}\n\\providecommand*{\\dq}{\\char34 }\n";
  const std::string shorthands = "\\providecommand*{\\shorthandoff}[1]{}\n\\providecommand*{\\shorthandon}[1]{}\n";
  const struct {
    const char* label;
    // A null function leaves the generator at its defaults.
    Configure configure;
    std::string head;
  } cases[] = {
      {"defaults", nullptr, start + input + kFrameStart},
      {"style file", [](CodeGenerator& g) { g.setStyleFileName("sorvane.sty"); },
       start + "\n\\input {sorvane.sty}\n\n" + kFrameStart},
      {"style file from outside", [](CodeGenerator& g) { g.setStyleFileName("a}\\b%.sty"); },
       start + "\n\\input {ab.sty}\n\n" + kFrameStart},
      {"utf-8", [](CodeGenerator& g) { g.setOutputEncoding("utf-8"); }, start + utf8 + input + kFrameStart},
      {"UTF-8", [](CodeGenerator& g) { g.setOutputEncoding("UTF-8"); }, start + utf8 + input + kFrameStart},
      {"ISO-8859-1", [](CodeGenerator& g) { g.setOutputEncoding("ISO-8859-1"); },
       start + "\\usepackage[latin1]{inputenc}\n" + input + kFrameStart},
      {"iso8859_15", [](CodeGenerator& g) { g.setOutputEncoding("iso8859_15"); },
       start + "\\usepackage[latin9]{inputenc}\n" + input + kFrameStart},
      {"Windows-1252", [](CodeGenerator& g) { g.setOutputEncoding("Windows-1252"); },
       start + "\\usepackage[cp1252]{inputenc}\n" + input + kFrameStart},
      {"encoding inputenc does not know", [](CodeGenerator& g) { g.setOutputEncoding("x-unknown"); },
       start + utf8 + input + kFrameStart},
      {"None", [](CodeGenerator& g) { g.setOutputEncoding("None"); }, start + input + kFrameStart},
      {"wrapping", [](CodeGenerator& g) { g.configureWrapping(1, 60, 0); }, start + marvosym + input + kFrameStart},
      {"tabs replaced", [](CodeGenerator& g) { g.configureWrapping(0, 80, 8); }, start + input + kFrameStart},
      {"title", [](CodeGenerator& g) { g.setDocumentTitle("src/a_b.c & {x}\nnext"); },
       start + input + "\\title{src/a\\textunderscore b.c \\& \\{x\\} next}\n\\begin{document}\n\\pagecolor{bgcolor}\n"},
      {"quote replacement", [](CodeGenerator& g) { g.setReplaceQuotes(true); },
       start + german + input + kFrameStart},
      {"shorthands off", [](CodeGenerator& g) { g.setBabelShorthandsOff(true); },
       start + shorthands + input + kFrameStart},
      {"beamer", [](CodeGenerator& g) { g.setBeamerMode(true); },
       "\\documentclass{beamer}\n\\usepackage{color}\n\\usepackage{alltt}\n\\usepackage[T1]{fontenc}\n" + input +
           kFrameStart + "\\frame{\\frametitle{Code section}\n"},
      {"pretty symbols", [](CodeGenerator& g) { g.setPrettySymbols(true); }, start + input + kFrameStart + kSaveBoxes},
      {"beamer and pretty symbols",
       [](CodeGenerator& g) {
         g.setBeamerMode(true);
         // The save boxes come before the frame opens, so the frame line is the last one ahead of
         // the body.
         g.setPrettySymbols(true);
       },
       "\\documentclass{beamer}\n\\usepackage{color}\n\\usepackage{alltt}\n\\usepackage[T1]{fontenc}\n" + input +
           kFrameStart + kSaveBoxes + "\\frame{\\frametitle{Code section}\n"},
      {"everything",
       [](CodeGenerator& g) {
         // The setters run in another order than their lines appear: the head always has the quote
         // macro, then the encoding, the wrapping mark and the style file.
         g.setReplaceQuotes(true);
         g.setOutputEncoding("utf-8");
         g.configureWrapping(2, 60, 4);
         g.setStyleFileName("x.sty");
       },
       start + german + utf8 + marvosym + "\n\\input {x.sty}\n\n" + kFrameStart},
  };
  // The cut is made at \noindent. If that line were absent, the find would give npos and the whole
  // document would be compared, so the failure shows all of it.
  for (const auto& c : cases) EXPECT_EQ(headOf(convertText(LATEX, "x\n", c.configure, plainDefinition())), c.head) << c.label;
}

TEST(LatexDocument, EmbeddedStyleSitsInTheHeader) {
  TempDir dir;
  // The text has no line end of its own; in the expected head its line is complete and a blank
  // line follows.
  const std::string include = dir.write("extra.sty", "\\def\\extra{1}");
  const std::string head = headOf(convertText(LATEX, "x\n", [&](CodeGenerator& g) {
    g.setEmbedStyle(true);
    // With an embedded style the name has no effect: there is no \input line, and the definitions
    // stand in its place.
    g.setStyleFileName("ignored.sty");
    g.setStyleIncludeFile(include);
  }));
  EXPECT_EQ(head, "\\documentclass{article}\n\\usepackage{color}\n\\usepackage{alltt}\n\\usepackage[T1]{fontenc}\n\n" +
                      kLatexKitSheet + "\n% Content of " + include + ": \n\\def\\extra{1}\n\n" + kFrameStart);
}

TEST(LatexDocument, DefinitionWithoutColouringGetsNoStyle) {
  // Nor the page colour: bgcolor would be an undefined colour.
  for (bool embedded : {false, true}) {
    // Both settings must give the same result, so embedding does not bring back a style that the
    // definition has no use for.
    const std::string doc = convertText(
        LATEX, "if x\n", [&](CodeGenerator& g) { g.setEmbedStyle(embedded); }, generatortest::noColourDefinition());
    EXPECT_EQ(headOf(doc), "\\documentclass{article}\n\\usepackage{color}\n\\usepackage{alltt}\n"
                           "\\usepackage[T1]{fontenc}\n\n\\title{Source file}\n\\begin{document}\n")
        << embedded;
    // These two look through the whole document and not only the head, so the body cannot refer to
    // a macro or colour that is nowhere defined.
    EXPECT_EQ(doc.find("\\newcommand"), std::string::npos);
    EXPECT_EQ(doc.find("bgcolor"), std::string::npos);
  }
}

// ---- line ends ----

TEST(LatexLines, LineEndText) {
  const struct {
    const char* label;
    bool numbered;
    bool beamer;
    // When this is off, the text is empty and the fill is left out too.
    bool addNewline;
    bool wrapped;          // the previous output line was cut
    // The message is escaped like code and set in the \sverm macro. It comes first, then the mark
    // of a cut line, then the line end.
    const char* message;   // pending language-server message
    const char* text;
  } cases[] = {
      {"unnumbered", false, false, true, false, "", "\\hspace*{\\fill}\\\\\n"},
      {"numbered", true, false, true, false, "", "\\\\\n"},
      {"beamer unnumbered", false, true, true, false, "", "\\hspace*{\\fill}\n\n"},
      {"beamer numbered", true, true, true, false, "", "\n\n"},
      {"no newline", false, false, false, false, "", ""},
      {"cut line", false, false, true, true, "", "\\Righttorque\\hspace*{\\fill}\\\\\n"},
      {"message and cut line", true, false, true, true, "bad_x {y}",
       "\\sverm{bad\\textunderscore x\\ \\{y\\}}\\Righttorque\\\\\n"},
  };
  for (const auto& c : cases) {
    LatexProbe latex;
    latex.loadTheme(generatortest::kitTheme());
    latex.setBeamerMode(c.beamer);
    latex.setLineNumbering(c.numbered, 1);
    latex.addNewline = c.addNewline;
    latex.lspErrorText = c.message;
    // The number already belongs to the line about to start, so the line that ends here is 3.
    // Looking up 4 in the wrapper's set would be off by one, and with 4 entered in each case it
    // would add the torque mark everywhere.
    latex.lineNumber = 4;
    if (c.wrapped) latex.wrapper.wrappedLines.insert(3);
    latex.wrapper.wrappedLines.insert(4);  // the line that starts now is no concern of this line end
    EXPECT_EQ(latex.lineEndText(), c.text) << c.label;
    // The line end uses the message up, so the next line does not show it again.
    EXPECT_TRUE(latex.lspErrorText.empty()) << c.label;
  }
}

TEST(LatexLines, BeamerModeCanBeSwitchedBack) {
  const auto fragment = [](bool beamer, bool back, bool numbered) {
    return convertText(
        LATEX, "x\n",
        [=](CodeGenerator& g) {
          g.setFragment(true);
          g.setLineNumbering(numbered, 1);
          g.setBeamerMode(beamer);
          // Switching on and off again in one run is what the comparisons below rely on: a setting
          // that beamer mode changed and did not restore would show there.
          if (back) g.setBeamerMode(false);
        },
        plainDefinition());
  };
  EXPECT_EQ(fragment(true, false, false),
            "\\noindent\n\\ttfamily\n\\svdef{x}\\hspace*{\\fill}\n\n\\mbox{}\n\\normalfont\n\\normalsize\n");
  // The number is padded to five places with escaped blanks and one more follows it. There is no
  // fill, since the line has content even without any code.
  EXPECT_EQ(fragment(true, false, true),
            "\\noindent\n\\ttfamily\n\\svlin{\\ \\ \\ \\ 1\\ }\\svdef{x}\n\n\\mbox{}\n\\normalfont\n\\normalsize\n");
  // Compared with output that never saw beamer mode, with and without numbers, as the two have
  // different line ends.
  EXPECT_EQ(fragment(true, true, false), fragment(false, false, false));
  EXPECT_EQ(fragment(true, true, true), fragment(false, false, true));
  EXPECT_EQ(fragment(false, false, true),
            "\\noindent\n\\ttfamily\n\\svlin{\\ \\ \\ \\ 1\\ }\\svdef{x}\\\\\n\\mbox{}\n\\normalfont\n\\normalsize\n");
}

TEST(LatexLines, CutLinesEndWithTheTorqueMark) {
  const std::string out = convertText(
      LATEX, "aaaa bbbb cccc dddd eeee\nx\n\n",
      [](CodeGenerator& g) {
        g.setFragment(true);
        // Lines hold ten characters: "aaaa bbbb " fills the first and "cccc dddd " the second, so
        // eeee is left for a third. Only the first two were cut and have the mark. The empty input
        // line still gives a line of its own, made of the fill alone.
        g.configureWrapping(1, 10, 0);
      },
      plainDefinition());
  EXPECT_EQ(out,
            "\\noindent\n\\ttfamily\n"
            "\\svdef{aaaa\\ bbbb\\ }\\Righttorque\\hspace*{\\fill}\\\\\n"
            "\\svdef{cccc\\ dddd\\ }\\Righttorque\\hspace*{\\fill}\\\\\n"
            "\\svdef{eeee}\\hspace*{\\fill}\\\\\n"
            "\\svdef{x}\\hspace*{\\fill}\\\\\n"
            "\\hspace*{\\fill}\\\\\n"
            "\\mbox{}\n\\normalfont\n\\normalsize\n");
}

// ---- style definition ----

TEST(LatexStyle, EveryKeywordClassOfTheDefinitionsHasAMacro) {
  TempDir dir;
  // The ids are turned into letters by their place in the alphabet: 1 is a, 7 is g and 26 is z.
  // The gaps show that only classes in use get a macro.
  const std::string many = dir.write(
      "many.lang", "Description=\"many\"\nKeywords={ {Id=1,List={\"aa\"}},{Id=7,List={\"gg\"}},{Id=26,List={\"zz\"}} }\n");
  std::unique_ptr<CodeGenerator> latex = makeGenerator(LATEX);
  ASSERT_TRUE(latex);
  ASSERT_EQ(latex->loadSyntax(generatortest::kitDefinition()), 0);
  // The state before the second definition: g is not known yet, so its later appearance comes from
  // the load and not from a fixed list.
  const std::string first = latex->buildStyleSheet();
  EXPECT_EQ(first.find("\\svkwg"), std::string::npos) << first;

  // A later definition's classes reach the style definition (and so the
  // style file written after the last input) with the Default style.
  ASSERT_EQ(latex->loadSyntax(many), 0);
  const std::string sheet = latex->buildStyleSheet();
  // The Default colour #101112 as fractions of 255 with two decimals: 16/255 is 0.06, 17/255 and
  // 18/255 are both 0.07.
  const std::string colour = "\\textcolor[rgb]{0.06,0.07,0.07}{#1}}\n";
  EXPECT_NE(sheet.find("\\newcommand{\\svkwg}[1]{" + colour), std::string::npos) << sheet;
  EXPECT_NE(sheet.find("\\newcommand{\\svkwz}[1]{" + colour), std::string::npos) << sheet;
  // Class a occurs in both definitions but may be defined once only, because \newcommand fails on
  // a macro that already exists.
  EXPECT_EQ(occurrences(sheet, "{\\svkwa}"), 1u) << sheet;
  // Class c is used by the first definition alone and must remain, so the sheet covers the union
  // of the definitions loaded.
  EXPECT_NE(sheet.find("{\\svkwc}"), std::string::npos) << sheet;

  // The same generator is used again, so the macros in the body can be matched with the sheet it
  // has just built. The blank after a keyword goes into that keyword's macro.
  const std::string doc = convertText(*latex, "aa gg zz\n", many);
  EXPECT_NE(doc.find("\\svkwa{aa\\ }\\svkwg{gg\\ }\\svkwz{zz}"), std::string::npos) << doc;
}

TEST(LatexStyle, KeywordFormatHintsReachTheEmbeddedStyle) {
  // The hints belong to the definition, yet the embedded style at the top of the document must
  // already have them. Both keywords end up bold and italic, whichever of the two the theme had
  // given them.
  const std::string doc = convertText(
      LATEX, "if int\n", [](CodeGenerator& g) { g.setEmbedStyle(true); }, generatortest::hintsDefinition());
  // The blue part of #00008b is 139/255, which is 0.55 with two decimals; a part of zero is
  // written as a bare 0.
  EXPECT_NE(doc.find("\\newcommand{\\svkwa}[1]{\\textcolor[rgb]{0,0,0.55}{\\bfseries\\itshape #1}}\n"), std::string::npos) << doc;
  EXPECT_NE(doc.find("\\newcommand{\\svkwb}[1]{\\textcolor[rgb]{0,0.43,0.43}{\\bfseries\\itshape #1}}\n"), std::string::npos) << doc;
}

// ---- whole document ----

}  // namespace
}  // namespace sorvane
