// Real files converted to LaTeX must typeset without errors in pdflatex,
// and to plain TeX in tex; skipped where the engines are not installed.
#include <gtest/gtest.h>

#include <memory>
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

using generatortest::InputFile;
using generatortest::sourcePath;

// Sources of the project and the small fixture (ISO 8859-1 letters, every
// special character of both formats).
std::vector<InputFile> realInputs() {
  return {
      {sourcePath("src/core/generators/latexgenerator.cpp"), sourcePath("data/langDefs/cpp.lang")},
      {sourcePath("src/core/generators/texgenerator.h"), sourcePath("data/langDefs/cpp.lang")},
      {std::string(SV_TEST_FIXTURES) + "/tex/sample.c", generatortest::kitDefinition()},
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
    for (const InputFile& input : realInputs()) {
      TempDir dir;
      std::unique_ptr<CodeGenerator> generator = makeGenerator(outputType, [&](CodeGenerator& g) {
        g.setStyleFileName("sorvane.sty");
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
  typesetAll(LATEX, "pdflatex -interaction=nonstopmode -halt-on-error",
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
             });
}

TEST(TexTypesetting, DocumentsTypesetWithoutErrors) {
  if (!generatortest::toolAvailable("tex")) GTEST_SKIP() << "tex is not installed";
  typesetAll(TEX, "tex -interaction=nonstopmode -halt-on-error",
             {
                 {"linked style", nullptr},
                 {"embedded style", [](CodeGenerator& g) { g.setEmbedStyle(true); }},
                 {"numbered", [](CodeGenerator& g) { g.setLineNumbering(true, 1); }},
             });
}

}  // namespace
}  // namespace sorvane
