// What LaTeX and plain TeX output share in form: the blank, line ends, the macro tags, the footer, fragments, options of
// other formats, numbered lines, style macros, the style definitions and
// their cache, style files and a whole document. One table row per format
// and case.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generators/latexgenerator.h"
#include "generators/texgenerator.h"
#include "support/generatorkit.h"
#include "test_tex_kit.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::makeGenerator;
using generatortest::occurrences;
using generatortest::plainDefinition;
using generatortest::readFile;
using generatortest::TempDir;
using textest::kLatexGeneratorComment;
using textest::kLatexKitSheet;
using textest::kStyleFileComment;
using textest::kTexGeneratorComment;
using textest::kTexKitSheet;
using textest::texFixture;

const char* typeName(int type) { return type == LATEX ? "LaTeX" : "TeX"; }

// A generator of the type with its protected parts opened.
template <class Generator>
class Probe : public generatortest::Exposed<Generator> {};

// The text the type's generator gives the byte, with the space string set.
std::string escapeWithSpacer(int type, const std::string& spacer, unsigned char c) {
  if (type == LATEX) {
    Probe<LatexGenerator> latex;
    latex.spacer = spacer;
    return latex.escapeChar(c);
  }
  Probe<TexGenerator> tex;
  tex.spacer = spacer;
  return tex.escapeChar(c);
}

TEST(TexFamilyEscapes, BlankIsTheSpaceStringInUse) {
  const struct {
    int type;
    const char* spacer;
  } cases[] = {{LATEX, "~"}, {TEX, "\\quad "}};
  for (const auto& c : cases) EXPECT_EQ(escapeWithSpacer(c.type, c.spacer, ' '), c.spacer) << typeName(c.type);
}

// The blanks and line ends of a fragment.
TEST(TexFamilyGenerator, FormatSettings) {
  const struct {
    int type;
    const char* body;      // a fragment of "a  b\n": blanks masked in the Default macro
    const char* numbered;  // the same, numbered
  } cases[] = {
      {LATEX,
       "\\noindent\n\\ttfamily\n\\svdef{a}\\svdef{\\ \\ }\\svdef{b}\\hspace*{\\fill}\\\\\n\\mbox{}\n\\normalfont\n"
       "\\normalsize\n",
       "\\noindent\n\\ttfamily\n\\svlin{\\ \\ \\ \\ 1\\ }\\svdef{a}\\svdef{\\ \\ }\\svdef{b}\\\\\n\\mbox{}\n"
       "\\normalfont\n\\normalsize\n"},
      {TEX, "{\n\\tt\n{\\svdef a}{\\svdef\\ \\ }{\\svdef b}\\leavevmode\\par\n}\n",
       "{\n\\tt\n{\\svlin \\ \\ \\ \\ 1\\ }{\\svdef a}{\\svdef\\ \\ }{\\svdef b}\\leavevmode\\par\n}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(typeName(c.type));
    const Configure fragment = [](CodeGenerator& g) { g.setFragment(true); };
    EXPECT_EQ(convertText(c.type, "a  b\n", fragment, plainDefinition()), c.body);
    EXPECT_EQ(convertText(
                  c.type, "a  b\n",
                  [](CodeGenerator& g) {
                    g.setFragment(true);
                    g.setLineNumbering(true, 1);
                  },
                  plainDefinition()),
              c.numbered);
  }
}

TEST(TexFamilyGenerator, TagTablesNameTheElementMacros) {
  const std::string latexTags[] = {"\\svdef{", "\\svsng{", "\\svnum{", "\\svslc{", "\\svcom{", "\\svesc{",
                                   "\\svppc{", "\\svpps{", "\\svlin{", "\\svopt{", "\\svipl{", "\\sverr{",
                                   "\\sverm{", "\\svkwa{", "\\svkwb{", "\\svkwc{"};
  const std::string texTags[] = {"{\\svdef ", "{\\svsng ", "{\\svnum ", "{\\svslc ", "{\\svcom ", "{\\svesc ",
                                 "{\\svppc ", "{\\svpps ", "{\\svlin ", "{\\svopt ", "{\\svipl ", "{\\sverr ",
                                 "{\\sverm ", "{\\svkwa ", "{\\svkwb ", "{\\svkwc "};
  const struct {
    const char* label;
    int type;
    bool options;  // LaTeX's pretty symbols, beamer mode and quote replacement
    const std::string* open;
    const char* guide;
  } cases[] = {
      {"LaTeX", LATEX, false, latexTags, "\\svgui{"},
      {"LaTeX with its options", LATEX, true, latexTags, "\\svgui{"},
      {"TeX", TEX, false, texTags, "{\\svgui "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    auto check = [&](auto& g) {
      ASSERT_TRUE(g.loadTheme(generatortest::kitTheme()));
      EXPECT_EQ(g.openTags.size(), kFixedTagCount);
      ASSERT_EQ(g.loadSyntax(generatortest::kitDefinition()), 0);
      ASSERT_EQ(g.openTags.size(), 16u);
      ASSERT_EQ(g.closeTags.size(), 16u);
      for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(g.openTags[i], c.open[i]) << i;
        EXPECT_EQ(g.closeTags[i], "}") << i;
      }
      EXPECT_EQ(g.guideOpenTag, c.guide);
      EXPECT_EQ(g.guideCloseTag, "}");
    };
    if (c.type == LATEX) {
      Probe<LatexGenerator> latex;
      latex.setPrettySymbols(c.options);
      latex.setBeamerMode(c.options);
      latex.setReplaceQuotes(c.options);
      check(latex);
    } else {
      Probe<TexGenerator> tex;
      check(tex);
    }
  }
}

// ---- document frame ----

TEST(TexFamilyDocument, Footer) {
  const auto beamer = [](CodeGenerator& g) { g.setBeamerMode(true); };
  const auto omit = [](CodeGenerator& g) { g.setOmitVersionInfo(true); };
  const struct {
    const char* label;
    int type;
    Configure configure;
    std::string footer;
  } cases[] = {
      {"LaTeX", LATEX, nullptr, "\\end{document}\n" + kLatexGeneratorComment},
      {"LaTeX beamer", LATEX, beamer, "}\n\\end{document}\n" + kLatexGeneratorComment},
      {"LaTeX beamer without version", LATEX,
       [&](CodeGenerator& g) {
         beamer(g);
         omit(g);
       },
       "}\n\\end{document}\n"},
      {"LaTeX beamer switched back without version", LATEX,
       [&](CodeGenerator& g) {
         beamer(g);
         omit(g);
         g.setBeamerMode(false);
       },
       "\\end{document}\n"},
      {"TeX", TEX, nullptr, "\\bye\n" + kTexGeneratorComment},
      {"TeX without version", TEX, omit, "\\bye\n"},
  };
  for (const auto& c : cases) {
    const std::string doc = convertText(c.type, "x\n", c.configure, plainDefinition());
    ASSERT_GE(doc.size(), c.footer.size()) << c.label;
    EXPECT_EQ(doc.substr(doc.size() - c.footer.size()), c.footer) << c.label;
    // Nothing of the footer comes earlier.
    EXPECT_EQ(occurrences(doc, c.type == LATEX ? "\\end{document}" : "\\bye"), 1u) << c.label;
    EXPECT_EQ(occurrences(doc, "generated by"), c.footer.find("generated by") == std::string::npos ? 0u : 1u)
        << c.label;
  }
}

TEST(TexFamilyDocument, FragmentIsTheBodyAlone) {
  const struct {
    const char* label;
    int type;
    Configure configure;
    std::string output;
  } cases[] = {
      {"defaults", LATEX, nullptr,
       "\\noindent\n\\ttfamily\n\\svdef{x}\\hspace*{\\fill}\\\\\n\\mbox{}\n\\normalfont\n\\normalsize\n"},
      {"font size", LATEX, [](CodeGenerator& g) { g.setFontSize("small"); },
       "\\noindent\n\\ttfamily\n\\small\n\\svdef{x}\\hspace*{\\fill}\\\\\n\\mbox{}\n\\normalfont\n\\normalsize\n"},
      {"no font size", LATEX, [](CodeGenerator& g) { g.setFontSize(""); },
       "\\noindent\n\\ttfamily\n\\svdef{x}\\hspace*{\\fill}\\\\\n\\mbox{}\n\\normalfont\n"},
      {"font name", LATEX, [](CodeGenerator& g) { g.setFontName("sffamily"); },
       "\\noindent\n\\sffamily\n\\svdef{x}\\hspace*{\\fill}\\\\\n\\mbox{}\n\\normalfont\n\\normalsize\n"},
      {"numeric font size", LATEX, [](CodeGenerator& g) { g.setFontSize("9.5"); },
       "\\noindent\n\\ttfamily\n\\fontsize{9.5pt}{11.4pt}\\selectfont\n\\svdef{x}\\hspace*{\\fill}\\\\\n\\mbox{}\n"
       "\\normalfont\n\\normalsize\n"},
      {"font size that is neither", LATEX, [](CodeGenerator& g) { g.setFontSize("12px"); },
       "\\noindent\n\\ttfamily\n\\svdef{x}\\hspace*{\\fill}\\\\\n\\mbox{}\n\\normalfont\n\\normalsize\n"},
      {"font name that is no command", LATEX, [](CodeGenerator& g) { g.setFontName("Consolas"); },
       "\\noindent\n\\expandafter\\ifx\\csname Consolas\\endcsname\\relax\\ttfamily\\else\\csname "
       "Consolas\\endcsname\\fi\n\\svdef{x}\\hspace*{\\fill}\\\\\n\\mbox{}\n\\normalfont\n\\normalsize\n"},
      {"shorthands off", LATEX,
       [](CodeGenerator& g) {
         g.setBabelShorthandsOff(true);
         g.setFontSize("large");
       },
       "\\noindent\n\\ttfamily\n\\large\n\\shorthandoff{\"}\n\\svdef{x}\\hspace*{\\fill}\\\\\n\\mbox{}\n\\normalfont\n"
       "\\normalsize\n\\shorthandon{\"}\n"},
      {"beamer", LATEX, [](CodeGenerator& g) { g.setBeamerMode(true); },
       "\\noindent\n\\ttfamily\n\\svdef{x}\\hspace*{\\fill}\n\n\\mbox{}\n\\normalfont\n\\normalsize\n"},
      {"defaults", TEX, nullptr, "{\n\\tt\n{\\svdef x}\\leavevmode\\par\n}\n"},
      {"font name", TEX, [](CodeGenerator& g) { g.setFontName("sl"); }, "{\n\\sl\n{\\svdef x}\\leavevmode\\par\n}\n"},
      {"font size is not used", TEX, [](CodeGenerator& g) { g.setFontSize("small"); },
       "{\n\\tt\n{\\svdef x}\\leavevmode\\par\n}\n"},
      {"no trailing newline", TEX, [](CodeGenerator& g) { g.setTrailingNewlineMode(1); }, "{\n\\tt\n{\\svdef x}}\n"},
  };
  for (const auto& c : cases) {
    const std::string out = convertText(
        c.type, "x\n",
        [&](CodeGenerator& g) {
          g.setFragment(true);
          if (c.configure) c.configure(g);
        },
        plainDefinition());
    EXPECT_EQ(out, c.output) << typeName(c.type) << ", " << c.label;
  }
}

TEST(TexFamilyDocument, OptionSettersOfOtherFormatsChangeNothing) {
  const struct {
    int type;
    Configure configure;
  } cases[] = {
      {LATEX,
       [](CodeGenerator& g) {
         g.setPageSize("a4");
         g.setCharStyles(true);
         g.setInlineCss(true);
         g.setOrderedList(true);
         g.setTrueColor(true);
       }},
      {TEX,
       [](CodeGenerator& g) {
         g.setReplaceQuotes(true);
         g.setBabelShorthandsOff(true);
         g.setPrettySymbols(true);
         g.setBeamerMode(true);
         g.setInlineCss(true);
       }},
  };
  const std::string source = "if (a < b) { x = \"~\"; }\n";
  for (const auto& c : cases) {
    const std::string plain = convertText(c.type, source);
    EXPECT_EQ(convertText(c.type, source, c.configure), plain) << typeName(c.type);
    EXPECT_EQ(occurrences(plain, c.type == LATEX ? "\\hspace*{\\fill}\\\\\n" : "\\leavevmode\\par\n"), 1u)
        << typeName(c.type);
  }
}

// ---- lines ----

TEST(TexFamilyLines, NumberedLinesAndMaskedWhitespace) {
  const struct {
    int type;
    bool zeroFill;
    const char* output;
  } cases[] = {
      {LATEX, false,
       "\\noindent\n\\ttfamily\n"
       "\\svlin{\\ 9\\ }\\svkwa{if}\\svdef{\\ \\ }\\svdef{x}\\\\\n"
       "\\svlin{10\\ }\\\\\n"
       "\\mbox{}\n\\normalfont\n\\normalsize\n"},
      {TEX, true,
       "{\n\\tt\n"
       "{\\svlin 09\\ }{\\svkwa if}{\\svdef\\ \\ }{\\svdef x}\\leavevmode\\par\n"
       "{\\svlin 10\\ }\\leavevmode\\par\n"
       "}\n"},
  };
  for (const auto& c : cases) {
    const std::string out = convertText(c.type, "if  x\n\n", [&](CodeGenerator& g) {
      g.setFragment(true);
      g.setLineNumbering(true, 9);
      g.setLineNumberWidth(2);
      g.setLineNumberZeroFill(c.zeroFill);
    });
    EXPECT_EQ(out, c.output) << typeName(c.type);
  }
}

// ---- style definition ----

TEST(TexFamilyStyle, OneMacro) {
  const RgbColour orange(255, 128, 0);
  auto custom = [](TokenStyle style, const std::string& text, bool only) {
    style.setCustomStyle(text);
    style.setCustomOnly(only);
    return style;
  };
  const struct {
    const char* label;
    int type;
    TokenStyle style;
    const char* macro;
  } cases[] = {
      {"plain", LATEX, TokenStyle(orange, false, false, false), "\\newcommand{\\svx}[1]{\\textcolor[rgb]{1,0.5,0}{#1}}\n"},
      {"bold", LATEX, TokenStyle(orange, true, false, false),
       "\\newcommand{\\svx}[1]{\\textcolor[rgb]{1,0.5,0}{\\bfseries #1}}\n"},
      {"italic", LATEX, TokenStyle(orange, false, true, false),
       "\\newcommand{\\svx}[1]{\\textcolor[rgb]{1,0.5,0}{\\itshape #1}}\n"},
      {"bold italic", LATEX, TokenStyle(orange, true, true, false),
       "\\newcommand{\\svx}[1]{\\textcolor[rgb]{1,0.5,0}{\\bfseries\\itshape #1}}\n"},
      {"underline is not expressed", LATEX, TokenStyle(orange, false, false, true),
       "\\newcommand{\\svx}[1]{\\textcolor[rgb]{1,0.5,0}{#1}}\n"},
      {"channels clamped", LATEX, TokenStyle(RgbColour(597, -3, 200), false, false, false),
       "\\newcommand{\\svx}[1]{\\textcolor[rgb]{1,0,0.78}{#1}}\n"},
      {"custom text", LATEX, custom(TokenStyle(orange, false, false, false), "\\fbox{#1}", false),
       "\\newcommand{\\svx}[1]{\\textcolor[rgb]{1,0.5,0}{#1}\\fbox{#1}}\n"},
      {"custom only", LATEX, custom(TokenStyle(orange, true, true, false), "\\underline{#1}", true),
       "\\newcommand{\\svx}[1]{\\underline{#1}}\n"},
      {"plain", TEX, TokenStyle(orange, false, false, false), "\\def\\svx{\\textColor{0 0.5 1 0.0}}\n"},
      {"bold", TEX, TokenStyle(orange, true, false, false), "\\def\\svx{\\svbold\\textColor{0 0.5 1 0.0}}\n"},
      {"italic", TEX, TokenStyle(orange, false, true, false), "\\def\\svx{\\svitalic\\textColor{0 0.5 1 0.0}}\n"},
      {"bold italic", TEX, TokenStyle(orange, true, true, false),
       "\\def\\svx{\\svbold\\svitalic\\textColor{0 0.5 1 0.0}}\n"},
      {"underline is not expressed", TEX, TokenStyle(orange, false, false, true),
       "\\def\\svx{\\textColor{0 0.5 1 0.0}}\n"},
      {"channels clamped", TEX, TokenStyle(RgbColour(597, -3, 200), false, false, false),
       "\\def\\svx{\\textColor{0 1 0.22 0.0}}\n"},
      {"custom text", TEX, custom(TokenStyle(orange, false, false, false), "\\sl", false),
       "\\def\\svx{\\textColor{0 0.5 1 0.0}\\sl}\n"},
      {"custom only", TEX, custom(TokenStyle(orange, true, false, false), "\\sl ", true), "\\def\\svx{\\sl }\n"},
  };
  for (const auto& c : cases) {
    const std::string macro =
        c.type == LATEX ? LatexGenerator::styleMacro("x", c.style) : TexGenerator::styleMacro("x", c.style);
    EXPECT_EQ(macro, c.macro) << typeName(c.type) << ", " << c.label;
  }
}

TEST(TexFamilyStyle, StyleDefinitionOfTheKitTheme) {
  const struct {
    int type;
    std::string sheet;
    std::string after;  // the macro the guide macro follows
    std::string guide;
  } cases[] = {
      {LATEX, kLatexKitSheet, "\\newcommand{\\sverm}[1]{\\textcolor[rgb]{0.8,0.13,0}{\\bfseries #1}}\n",
       "\\newcommand{\\svgui}[1]{\\textcolor[rgb]{0.82,0.82,0.82}{#1}}\n"},
      {TEX, kTexKitSheet, "\\def\\sverm{\\svbold\\textColor{0.2 0.87 1 0.0}}\n",
       "\\def\\svgui{\\textColor{0.18 0.18 0.18 0.0}}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(typeName(c.type));
    std::unique_ptr<CodeGenerator> plain = makeGenerator(c.type);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->buildStyleSheet(), c.sheet);

    std::unique_ptr<CodeGenerator> guides = makeGenerator(c.type, [](CodeGenerator& g) { g.setShowIndentGuides(true); });
    ASSERT_TRUE(guides);
    std::string withGuide = c.sheet;
    withGuide.insert(withGuide.find(c.after) + c.after.size(), c.guide);
    EXPECT_EQ(guides->buildStyleSheet(), withGuide);
  }
}

TEST(TexFamilyStyle, CustomTexts) {
  const struct {
    int type;
    const char* sheet;
  } cases[] = {
      // The margin message of LaTeX.
      {LATEX, R"tex(% sorvane theme: TeX kit \input{other}
\newcommand{\svdef}[1]{\textcolor[rgb]{1,0,0.5}{#1}}
\newcommand{\svnum}[1]{\underline{#1}}
\newcommand{\svesc}[1]{\textcolor[rgb]{0.75,0.31,0}{#1}}
\newcommand{\svsng}[1]{\textcolor[rgb]{0.64,0.08,0.08}{\itshape #1}\fbox{#1}}
\newcommand{\svpps}[1]{\textcolor[rgb]{0.71,0.4,0.11}{#1}}
\newcommand{\svslc}[1]{\textcolor[rgb]{0.3,0.5,0.31}{#1}}
\newcommand{\svcom}[1]{\textcolor[rgb]{0.24,0.43,0.24}{#1}}
\newcommand{\svppc}[1]{\textcolor[rgb]{0.48,0.24,0.62}{#1}}
\newcommand{\svopt}[1]{\textcolor[rgb]{0.36,0.2,0.09}{#1}}
\newcommand{\svipl}[1]{\textcolor[rgb]{0.16,0.48,0.69}{#1}}
\newcommand{\svlin}[1]{\textcolor[rgb]{0.54,0.55,0.55}{#1}}
\newcommand{\sverr}[1]{\textcolor[rgb]{1,0,0}{\bfseries #1}}
\newcommand{\sverm}[1]{\marginpar{\small\itshape\color{red}#1}}
\newcommand{\svkwa}[1]{\textcolor[rgb]{0,0,0.55}{\bfseries\itshape #1}}
\definecolor{bgcolor}{rgb}{1,1,1}
)tex"},
      // The clamped channels of TeX.
      {TEX, R"tex(% sorvane theme: TeX kit \input{other}
\def\svdef{\textColor{0 1 0.5 0.0}}
\def\svnum{\sl }
\def\svesc{\textColor{0.25 0.69 1 0.0}}
\def\svsng{\svitalic\textColor{0.36 0.92 0.92 0.0}\sl}
\def\svpps{\textColor{0.29 0.6 0.89 0.0}}
\def\svslc{\textColor{0.7 0.5 0.69 0.0}}
\def\svcom{\textColor{0.76 0.57 0.76 0.0}}
\def\svppc{\textColor{0.52 0.76 0.38 0.0}}
\def\svlin{\textColor{0.46 0.45 0.45 0.0}}
\def\svopt{\textColor{0.64 0.8 0.91 0.0}}
\def\svipl{\textColor{0.84 0.52 0.31 0.0}}
\def\sverr{\svbold\textColor{0 1 1 0.0}}
\def\sverm{\svbold\textColor{0 1 1 0.0}}
\def\svkwa{\svbold\svitalic\textColor{1 1 0.45 0.0}}
\font\svtypewriterslanted=cmsltt10
\def\svitalic{\ifnum\fam=\ttfam\svtypewriterslanted\else\it\fi}
\def\svbold{\ifnum\fam=\ttfam\else\bf\fi}
% The special option is not supported by all dvi drivers
\special{background rgb 1 1 1}
\nopagenumbers
\input colordvi
)tex"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CodeGenerator> generator = makeGenerator(c.type, nullptr, texFixture("custom.theme"));
    ASSERT_TRUE(generator);
    EXPECT_EQ(generator->buildStyleSheet(), c.sheet) << typeName(c.type);
  }
}

// The style definition of a first document serves the later ones; format
// hints that change the styles build it again.
TEST(TexFamilyStyle, CachedUntilTheStylesChange) {
  const struct {
    int type;
    std::string sheet;
  } cases[] = {{LATEX, kLatexKitSheet}, {TEX, kTexKitSheet}};
  for (const auto& c : cases) {
    SCOPED_TRACE(typeName(c.type));
    std::unique_ptr<CodeGenerator> generator = makeGenerator(c.type, [](CodeGenerator& g) { g.setEmbedStyle(true); });
    ASSERT_TRUE(generator);
    const std::string first = convertText(*generator, "x\n", plainDefinition());
    EXPECT_NE(first.find(c.sheet), std::string::npos) << first;
    ASSERT_TRUE(generator->loadTheme(texFixture("custom.theme")));
    EXPECT_EQ(convertText(*generator, "x\n", plainDefinition()), first);
    EXPECT_EQ(generator->buildStyleSheet(), c.sheet);

    // The hints of the definition change the styles: the sheet of the
    // theme now loaded is built.
    const std::string hinted = convertText(*generator, "if int\n", generatortest::hintsDefinition());
    EXPECT_NE(hinted.find("% sorvane theme: TeX kit"), std::string::npos) << hinted;
    ASSERT_TRUE(generator->loadTheme(generatortest::kitTheme()));
    EXPECT_EQ(generator->buildStyleSheet(), c.sheet);
  }
}

TEST(TexFamilyStyle, StyleFile) {
  TempDir dir;
  const std::string include = dir.write("user.sty", "\\def\\a{1}\n\\def\\b{2}");
  const struct {
    const char* label;
    int type;
    Configure configure;
    std::string text;
  } cases[] = {
      {"plain", LATEX, nullptr, kStyleFileComment + kLatexKitSheet + "\n"},
      {"no version", LATEX, [](CodeGenerator& g) { g.setOmitVersionInfo(true); }, kLatexKitSheet + "\n"},
      {"include file", LATEX, [&](CodeGenerator& g) { g.setStyleIncludeFile(include); },
       kStyleFileComment + kLatexKitSheet + "\n\n% Content of " + include + ": \n\\def\\a{1}\n\\def\\b{2}\n"},
      {"missing include file", LATEX, [&](CodeGenerator& g) { g.setStyleIncludeFile(dir.file("none.sty")); },
       kStyleFileComment + kLatexKitSheet + "\n% ERROR: Could not include " + dir.file("none.sty") + ".\n"},
      {"embedded", LATEX, [](CodeGenerator& g) { g.setEmbedStyle(true); }, ""},
      {"plain", TEX, nullptr, kStyleFileComment + kTexKitSheet + "\n"},
      {"no version", TEX, [](CodeGenerator& g) { g.setOmitVersionInfo(true); }, kTexKitSheet + "\n"},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(typeName(c.type)) + ", " + c.label);
    std::unique_ptr<CodeGenerator> generator = makeGenerator(c.type, c.configure);
    ASSERT_TRUE(generator);
    const std::string path = dir.file(std::to_string(++n) + ".sty");
    ASSERT_TRUE(generator->writeStyleFile(path));
    EXPECT_EQ(readFile(path), c.text);
  }
}

// ---- whole document ----

TEST(TexFamilyDocument, WholeDocumentOfASmallSource) {
  const struct {
    int type;
    Configure configure;
    std::string document;
  } cases[] = {
      {LATEX, [](CodeGenerator& g) { g.setStyleFileName("sorvane.sty"); },
       std::string(R"tex(\documentclass{article}
\usepackage{color}
\usepackage{alltt}
\usepackage[T1]{fontenc}

\input {sorvane.sty}

\title{Source file}
\begin{document}
\pagecolor{bgcolor}
\noindent
\ttfamily
\svppc{\#define\ MAX\ 10}\hspace*{\fill}\\
\svkwb{int\ }\svdef{f}\svopt{(}\svkwb{char\ }\svopt{{*}}\svdef{s}\svopt{)\ \{}\hspace*{\fill}\\
\svdef{\ \ \ \ }\svkwa{return\ }\svdef{s{[}}\svnum{0}\svdef{{]}\ }\svopt{==\ }\svsng{'$\sim$'}\svdef{\ ?\ }\svkwc{MAX\ }\svdef{:\ }\svopt{{-}}\svnum{1}\svopt{;\ }\svslc{//\ 50\%\ \&\ more\textunderscore }\hspace*{\fill}\\
\svopt{\}}\hspace*{\fill}\\
\svcom{/{*}\ gr)tex") + "\xFC\xDF" + R"tex(\ \{x\}\ {*}/}\hspace*{\fill}\\
\mbox{}
\normalfont
\normalsize
\end{document}
)tex" + kLatexGeneratorComment},
      {TEX,
       [](CodeGenerator& g) {
         g.setStyleFileName("sorvane.sty");
         g.setDocumentTitle("sample.c");
       },
       R"tex(% Document title: sample.c

\input sorvane.sty

{
\tt
{\svppc \#{}define\ MAX\ 10}\leavevmode\par
{\svkwb int\ }{\svdef f}{\svopt (}{\svkwb char\ }{\svopt *}{\svdef s}{\svopt )\ $\{$}\leavevmode\par
{\svdef\ \ \ \ }{\svkwa return\ }{\svdef s[}{\svnum 0}{\svdef ]\ }{\svopt $\mathord{=}$$\mathord{=}$\ }{\svsng '\char126{}'}{\svdef \ ?\ }{\svkwc MAX\ }{\svdef :\ }{\svopt $\mathord{-}$}{\svnum 1}{\svopt ;\ }{\svslc //\ 50\%{}\ \&{}\ more\_{}}\leavevmode\par
{\svopt $\}$}\leavevmode\par
{\svcom /*\ gr\"u\ss \ $\{$x$\}$\ */}\leavevmode\par
}
\bye
)tex" + kTexGeneratorComment},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CodeGenerator> generator = makeGenerator(c.type, c.configure);
    ASSERT_TRUE(generator);
    ASSERT_EQ(generator->loadSyntax(generatortest::kitDefinition()), 0);
    TempDir dir;
    const std::string output = dir.file("sample.tex");
    ASSERT_EQ(generator->convertFile(texFixture("sample.c"), output), 0);
    EXPECT_EQ(readFile(output), c.document) << typeName(c.type);
  }
}

}  // namespace
}  // namespace sorvane
