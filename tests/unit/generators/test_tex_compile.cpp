// Real files converted to LaTeX must typeset without errors in pdflatex,
// and to plain TeX in tex; the documents of awkward inputs and options must
// also print their source text (read back with pdftotext). Skipped where
// the programs are not installed.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/generatorkit.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::makeGenerator;
using generatortest::runTool;
using generatortest::shellQuote;
using generatortest::TempDir;
using generatortest::ToolResult;

using generatortest::sourcePath;

const char kPdflatex[] = "pdflatex -interaction=nonstopmode -halt-on-error";
const char kTex[] = "tex -interaction=nonstopmode -halt-on-error";
const char kPdftex[] = "pdftex -interaction=nonstopmode -halt-on-error";

// An input file, the definition and the encoding it is converted with.
struct RealInput {
  std::string path;
  std::string definition;
  const char* encoding;
};

// Sources of the project and the small fixture (ISO 8859-1 letters, tabs,
// every special character of both formats).
std::vector<RealInput> realInputs() {
  return {
      {sourcePath("src/core/generators/latexgenerator.cpp"), sourcePath("data/langDefs/cpp.lang"), "utf-8"},
      {sourcePath("src/core/generators/texgenerator.h"), sourcePath("data/langDefs/cpp.lang"), "utf-8"},
      {std::string(SV_TEST_FIXTURES) + "/tex/sample.c", generatortest::kitDefinition(), "ISO-8859-1"},
  };
}

struct Variant {
  const char* name;
  Configure configure;
};

// Runs the engine on each input in each variant; the style file, when not
// embedded, is written beside the document.
void typesetAll(int outputType, const std::string& engineCommand, const std::vector<Variant>& variants) {
  for (const Variant& variant : variants) {
    for (const RealInput& input : realInputs()) {
      TempDir dir;
      std::unique_ptr<CodeGenerator> generator = makeGenerator(outputType, [&](CodeGenerator& g) {
        g.setStyleFileName("sorvane.sty");
        g.setOutputEncoding(input.encoding);
        if (variant.configure) variant.configure(g);
      });
      ASSERT_TRUE(generator);
      ASSERT_EQ(generator->loadSyntax(input.definition), 0) << input.definition;
      ASSERT_EQ(generator->convertFile(input.path, dir.file("doc.tex")), 0) << input.path;
      ASSERT_TRUE(generator->writeStyleFile(dir.file("sorvane.sty")));
      const ToolResult result = runTool("cd " + shellQuote(dir.path()) + " && " + engineCommand + " doc.tex </dev/null");
      EXPECT_EQ(result.exitCode, 0) << variant.name << " " << input.path << "\n" << result.output;
    }
  }
}

TEST(LatexTypesetting, DocumentsTypesetWithoutErrors) {
  if (!generatortest::toolAvailable("pdflatex")) GTEST_SKIP() << "pdflatex is not installed";
  typesetAll(LATEX, kPdflatex,
             {
                 {"linked style", nullptr},
                 {"embedded style", [](CodeGenerator& g) { g.setEmbedStyle(true); }},
                 {"numbered and wrapped",
                  [](CodeGenerator& g) {
                    g.setLineNumbering(true, 1);
                    g.configureWrapping(2, 50, 4);
                  }},
                 {"pretty symbols", [](CodeGenerator& g) { g.setPrettySymbols(true); }},
                 {"beamer", [](CodeGenerator& g) { g.setBeamerMode(true); }},
                 {"beamer and pretty symbols",
                  [](CodeGenerator& g) {
                    g.setBeamerMode(true);
                    g.setPrettySymbols(true);
                  }},
                 {"quotes and shorthands",
                  [](CodeGenerator& g) {
                    g.setReplaceQuotes(true);
                    g.setBabelShorthandsOff(true);
                  }},
             });
}

TEST(TexTypesetting, DocumentsTypesetWithoutErrors) {
  if (!generatortest::toolAvailable("tex")) GTEST_SKIP() << "tex is not installed";
  typesetAll(TEX, kTex,
             {
                 {"linked style", nullptr},
                 {"embedded style", [](CodeGenerator& g) { g.setEmbedStyle(true); }},
                 {"numbered", [](CodeGenerator& g) { g.setLineNumbering(true, 1); }},
             });
}

// ---- printed text ----

// A definition with keyword classes 1, 7 and 26, more than any theme names.
const char kManyClasses[] =
    "Description=\"many classes\"\n"
    "Keywords={ {Id=1,List={\"aa\"}},{Id=7,List={\"gg\"}},{Id=26,List={\"zz\"}} }\n";

// One document: the text converted with the options, and the text it must
// print (blank runs compared as one blank, lines without trailing blanks).
struct Document {
  const char* name;
  int outputType;
  Configure configure;
  std::string input;
  std::string printed;
  const char* definition;  // a shipped definition under data/langDefs, or "" for kManyClasses
};

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary);
  file << text;
}

// The lines of the text with every blank run one blank, without blanks at
// either end, without empty lines and without a closing page number.
std::string normalised(const std::string& text) {
  std::istringstream lines(text);
  std::string line;
  std::string result;
  while (std::getline(lines, line, '\n')) {
    std::string compact;
    for (char c : line) {
      if (c == '\f') continue;
      if (c == ' ' && (compact.empty() || compact.back() == ' ')) continue;
      compact += c;
    }
    while (!compact.empty() && compact.back() == ' ') compact.pop_back();
    if (!compact.empty()) result += compact + "\n";
  }
  // The page number that LaTeX prints under the text is no source text.
  const std::string pageNumber = "\n1\n";
  const std::size_t end = result.size() - pageNumber.size();
  if (result.size() > pageNumber.size() && result.compare(end, pageNumber.size(), pageNumber) == 0)
    result.resize(end + 1);
  return result;
}

// Converts the document, typesets it with the format's engine (it must
// succeed) and returns what pdftotext reads from its PDF; "" after a
// failure, which is reported.
std::string typesetAndRead(const Document& doc, TempDir& dir, bool layout) {
  std::unique_ptr<CodeGenerator> generator = makeGenerator(doc.outputType, [&](CodeGenerator& g) {
    g.setEmbedStyle(true);
    if (doc.configure) doc.configure(g);
  });
  if (!generator) return std::string();
  std::string definition = std::string(doc.definition);
  if (definition.empty()) {
    definition = dir.file("many.lang");
    writeFile(definition, kManyClasses);
  } else {
    definition = sourcePath("data/langDefs/" + definition + ".lang");
  }
  writeFile(dir.file("input.txt"), doc.input);
  EXPECT_EQ(generator->loadSyntax(definition), 0) << doc.name;
  EXPECT_EQ(generator->convertFile(dir.file("input.txt"), dir.file("doc.tex")), 0) << doc.name;

  const std::string cd = "cd " + shellQuote(dir.path()) + " && ";
  const bool latex = doc.outputType == LATEX;
  if (!latex) {
    // The document must be accepted by tex itself; the text is read from
    // the PDF that pdftex makes of it.
    const ToolResult plain = runTool(cd + kTex + " doc.tex </dev/null");
    EXPECT_EQ(plain.exitCode, 0) << doc.name << "\n" << plain.output;
    if (plain.exitCode != 0) return std::string();
  }
  const ToolResult typeset = runTool(cd + (latex ? kPdflatex : kPdftex) + " doc.tex </dev/null");
  EXPECT_EQ(typeset.exitCode, 0) << doc.name << "\n" << typeset.output;
  if (typeset.exitCode != 0) return std::string();
  const ToolResult text = runTool(cd + "pdftotext " + (layout ? "-layout " : "") + "doc.pdf - </dev/null");
  EXPECT_EQ(text.exitCode, 0) << doc.name << "\n" << text.output;
  return text.output;
}

bool readersAvailable(int outputType) {
  if (!generatortest::toolAvailable("pdftotext")) return false;
  if (outputType == LATEX) return generatortest::toolAvailable("pdflatex");
  return generatortest::toolAvailable("tex") && generatortest::toolAvailable("pdftex");
}

TEST(TexTypesetting, DocumentsPrintTheirSourceText) {
  const std::string latin1 = "char c = \"\xE9\";\n";
  const std::vector<Document> documents = {
      {"numeric font size", LATEX, [](CodeGenerator& g) { g.setFontSize("12"); }, "int x;\n", "int x;\n", "c"},
      {"font size in em", LATEX, [](CodeGenerator& g) { g.setFontSize("1.2em"); }, "int x;\n", "int x;\n", "c"},
      {"size command", LATEX, [](CodeGenerator& g) { g.setFontSize("small"); }, "int x;\n", "int x;\n", "c"},
      {"unknown size name", LATEX, [](CodeGenerator& g) { g.setFontSize("enormous"); }, "int x;\n", "int x;\n", "c"},
      {"beamer with pretty symbols", LATEX,
       [](CodeGenerator& g) {
         g.setBeamerMode(true);
         g.setPrettySymbols(true);
       },
       "a{b}<c>#$%&_^\\\n", "Code section\na{b}<c>#$%&_^\\\n", "c"},
      {"keyword classes beyond the theme", LATEX, nullptr, "aa gg zz\n", "aa gg zz\n", ""},
      {"keyword classes beyond the theme", TEX, nullptr, "aa gg zz\n", "aa gg zz\n", ""},
      {"tilde", TEX, nullptr, "x = ~y; ~A();\n", "x = ~y; ~A();\n", "cpp"},
      {"form feed with line numbers", LATEX, [](CodeGenerator& g) { g.setLineNumbering(true, 1); },
       "int a;\n\f\nint b;\n", "1 int a;\n2\n3 int b;\n", "c"},
      {"control bytes", LATEX, nullptr, "a\x01" "b\x7F" "c\x1B" "d\rx\n", "abcdx\n", "c"},
      {"control bytes", TEX, nullptr, "a\x01" "b\x7F" "c\x1B" "d\f\rx\n", "abcdx\n", "c"},
      {"shorthands off", LATEX, [](CodeGenerator& g) { g.setBabelShorthandsOff(true); }, "s = \"a\";\n",
       "s = \"a\";\n", "c"},
      {"shorthands off with quote replacement", LATEX,
       [](CodeGenerator& g) {
         g.setBabelShorthandsOff(true);
         g.setReplaceQuotes(true);
       },
       "s = \"a\";\n", "s = \"a\";\n", "c"},
      {"ISO-8859-1", LATEX, [](CodeGenerator& g) { g.setOutputEncoding("ISO-8859-1"); }, latin1,
       "char c = \"\xC3\xA9\";\n", "c"},
      {"UTF-8", LATEX, [](CodeGenerator& g) { g.setOutputEncoding("utf-8"); }, "char c = \"\xC3\xA9\";\n",
       "char c = \"\xC3\xA9\";\n", "c"},
      {"font that is no command", LATEX, [](CodeGenerator& g) { g.setFontName("Consolas"); }, "int x;\n",
       "int x;\n", "c"},
      {"font that is no command", TEX, [](CodeGenerator& g) { g.setFontName("Consolas"); }, "int x;\n", "int x;\n",
       "c"},
      {"font name with blanks", TEX, [](CodeGenerator& g) { g.setFontName("Courier New"); }, "int x;\n",
       "int x;\n", "c"},
      // Comments are italic, keywords bold in the default theme: "$" stays
      // a dollar in the typewriter font.
      {"bold and italic", TEX, nullptr, "int a; /* $5 */\n", "int a; /* $5 */\n", "c"},
      {"bold and italic", LATEX, nullptr, "int a; /* $5 */\n", "int a; /* $5 */\n", "c"},
  };
  for (const Document& doc : documents) {
    if (!readersAvailable(doc.outputType)) GTEST_SKIP() << "pdflatex, tex, pdftex or pdftotext is not installed";
    TempDir dir;
    EXPECT_EQ(normalised(typesetAndRead(doc, dir, false)), doc.printed)
        << doc.name << (doc.outputType == LATEX ? " (LaTeX)" : " (TeX)");
  }
}

// The column of the first occurrence of the character on each line.
std::vector<std::size_t> columnsOf(const std::string& text, char c) {
  std::vector<std::size_t> columns;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line, '\n'))
    if (line.find(c) != std::string::npos) columns.push_back(line.find(c));
  return columns;
}

TEST(TexTypesetting, TabsAlignAtTabStops) {
  // "b" sits at the same stop after one and after two characters, "c" and
  // "d" after two tabs and after eight blanks.
  const std::string input = "a\tb\nxy\tb\n\t\tc\n        d\n";
  for (int type : {LATEX, TEX}) {
    if (!readersAvailable(type)) GTEST_SKIP() << "pdflatex, tex, pdftex or pdftotext is not installed";
    TempDir dir;
    const std::string text = typesetAndRead({"tabs", type, nullptr, input, "", "txt"}, dir, true);
    const std::vector<std::size_t> b = columnsOf(text, 'b');
    ASSERT_EQ(b.size(), 2u) << text;
    EXPECT_EQ(b[0], b[1]) << text;
    EXPECT_GT(b[0], 2u) << text;
    const std::vector<std::size_t> c = columnsOf(text, 'c');
    const std::vector<std::size_t> d = columnsOf(text, 'd');
    ASSERT_EQ(c.size(), 1u) << text;
    ASSERT_EQ(d.size(), 1u) << text;
    EXPECT_EQ(c[0], d[0]) << text;
  }
}

}  // namespace
}  // namespace sorvane
