// SVG drawings, and Pango markup inside one root element, must be
// well-formed XML for xmllint, for real files and awkward input.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/generatorkit.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::readFile;
using generatortest::runTool;
using generatortest::shellQuote;
using generatortest::TempDir;
using generatortest::ToolResult;

using generatortest::InputFile;
using generatortest::sourcePath;

// Pairs each source with the definition it is read under. The awkward text appears twice, so the
// same bytes pass through two sets of token rules.
std::vector<InputFile> inputs(const std::string& awkward) {
  return {
      {sourcePath("src/core/generators/svggenerator.cpp"), sourcePath("data/langDefs/cpp.lang")},
      {sourcePath("src/core/engine/codegenerator.h"), sourcePath("data/langDefs/cpp.lang")},
      {std::string(SV_TEST_FIXTURES) + "/markup/sample.c", generatortest::kitDefinition()},
      {awkward, sourcePath("data/langDefs/c.lang")},
      {awkward, generatortest::kitDefinition()},
  };
}

// One set of options to try. A null configure leaves the generator at its defaults.
struct Variant {
  const char* name;
  Configure configure;
  std::string theme;
};

std::vector<Variant> variants() {
  const std::string markupTheme = std::string(SV_TEST_FIXTURES) + "/markup/markup.theme";
  return {
      {"defaults", nullptr, generatortest::kitTheme()},
      {"embedded",
       [](CodeGenerator& g) {
         // The values below hold quotes, angle brackets and ampersands, which end an attribute or
         // open a tag or entity if they are copied unescaped.
         g.setEmbedStyle(true);
         g.setOutputEncoding("UTF-8");
         g.setDocumentTitle("a <title> & \"more\"");
         g.setImageSize("800\"", "<600>");
         g.setStyleFileName("a&b.css");
       },
       markupTheme},
      {"numbered",
       [](CodeGenerator& g) {
         g.setLineNumbering(true, 1);
         g.setLineNumberZeroFill(true);
         g.setShowIndentGuides(true);
         g.configureWrapping(2, 50, 4);
         g.setFontName("A \"mono\" & <font>");
         // The sequence ?> ends an XML processing instruction and the quote ends an attribute
         // value, so a raw copy of this name would break either place.
         g.setStyleFileName("x\"?>.css");
       },
       generatortest::kitTheme()},
      {"fragment", [](CodeGenerator& g) { g.setFragment(true); }, markupTheme},
  };
}

// Converts every input in every variant; wrap puts text around each output.
void expectWellFormed(int outputType, const std::string& awkward,
                      const std::function<std::string(const std::string&)>& wrap) {
  // Must outlive the loops, as xmllint reads the files written here. The counter runs on across
  // variants, so no output replaces another.
  TempDir dir;
  int n = 0;
  for (const Variant& variant : variants()) {
    // One generator serves all inputs of a variant, so state left by one conversion would show up
    // in the next.
    std::unique_ptr<CodeGenerator> generator =
        generatortest::newGenerator(outputType, variant.configure, variant.theme);
    // A fatal assertion needs a function returning void and leaves only this helper. The xmllint
    // check is an EXPECT, so one bad output does not hide the others.
    ASSERT_TRUE(generator) << variant.name;
    for (const InputFile& input : inputs(awkward)) {
      ASSERT_EQ(generator->loadSyntax(input.definition), 0) << input.definition;
      const std::string output = generator->convertFileToString(input.path);
      ASSERT_FALSE(output.empty()) << input.path;
      const std::string path = dir.write("out" + std::to_string(n++) + ".xml", wrap(output));
      const ToolResult result = runTool("xmllint --noout --nonet " + shellQuote(path));
      EXPECT_EQ(result.exitCode, 0) << variant.name << ", " << input.path << ":\n" << result.output;
    }
  }
}

TEST(MarkupValidity, SvgDrawingsAreWellFormed) {
  if (!generatortest::toolAvailable("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  // The text goes to xmllint unchanged, so even the fragment variant has to be a document with a
  // single root.
  expectWellFormed(SVG, generatortest::awkwardInput(), [](const std::string& text) { return text; });
}

TEST(MarkupValidity, PangoMarkupIsWellFormed) {
  if (!generatortest::toolAvailable("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  // Pango's markup parser takes raw control bytes that XML refuses; the
  // awkward input is checked without them.
  std::string awkward = readFile(generatortest::awkwardInput());
  std::string clean;
  // Without the cast, a signed char holding 0xC3 is -61, which is below 0x20, and the loop would
  // drop UTF-8 bytes as well.
  for (char c : awkward)
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') clean += c;
  TempDir dir;
  const std::string path = dir.write("awkward.c", clean);
  // XML allows one root element and no text outside it, while Pango markup may start with bare
  // text or hold several spans.
  expectWellFormed(PANGO, path, [](const std::string& text) { return "<markup>" + text + "</markup>"; });
}

}  // namespace
}  // namespace sorvane
