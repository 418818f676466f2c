// Real files converted to XHTML must be well-formed for xmllint, and to
// HTML must parse without errors in tidy; the index pages too.
#include <gtest/gtest.h>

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

using generatortest::InputFile;
using generatortest::sourcePath;

// Real files of the project with the definitions of its data directory,
// and a fixture full of markup characters, control bytes and UTF-8.
std::vector<InputFile> realInputs() {
  // Each entry pairs an input with the definition that colours it. The awkward file runs twice,
  // with the C definition and with the kit's, so its bytes are split into tokens in two ways. The
  // project's own sources are live input: an edit there changes what the tools get to see.
  return {
      {sourcePath("src/core/engine/conversion.cpp"), sourcePath("data/langDefs/cpp.lang")},
      {sourcePath("src/core/engine/codegenerator.h"), sourcePath("data/langDefs/cpp.lang")},
      {sourcePath("src/core/generators/htmlgenerator.cpp"), sourcePath("data/langDefs/cpp.lang")},
      {sourcePath("cmake/version.h.in"), sourcePath("data/langDefs/c.lang")},
      {generatortest::awkwardInput(), sourcePath("data/langDefs/c.lang")},
      {generatortest::awkwardInput(), generatortest::kitDefinition()},
  };
}

struct Variant {
  const char* name;
  // Works on the base class, so that one variant can configure the HTML and the XHTML generator
  // alike.
  Configure configure;
};

// The variants that both validity tests run. The ordered list is not among them; the HTML test
// adds it for itself.
std::vector<Variant> sharedVariants() {
  return {
      {"linked", [](CodeGenerator& g) { g.setStyleFileName("style.css"); }},
      {"embedded",
       [](CodeGenerator& g) {
         g.setEmbedStyle(true);
         g.setOutputEncoding("UTF-8");
         // The title has an element-like word, an ampersand and quotes, so the head is well-formed
         // only if the title is escaped.
         g.setDocumentTitle("a <title> & 'more'");
       }},
      {"inline", [](CodeGenerator& g) { g.setInlineCss(true); }},
      {"numbered",
       [](CodeGenerator& g) {
         // Numbers, anchors, guides and wrapping are combined because each puts markup of its own
         // into a line, and the spans have to nest correctly where a line is cut at 60 characters.
         g.setEmbedStyle(true);
         g.setLineNumbering(true, 1);
         g.setLineNumberZeroFill(true);
         g.setLineAnchors(true);
         g.setShowIndentGuides(true);
         g.configureWrapping(2, 60, 4);
       }},
      {"no class name",
       [](CodeGenerator& g) {
         // With no class name and inline styles together, the tags must come out without empty or
         // half-built class attributes.
         g.setCssClassName("none");
         g.setLineNumbering(true, 1);
         g.setInlineCss(true);
       }},
  };
}

// Writes every input in the variant into dir; the paths written.
std::vector<std::string> writeOutputs(int outputType, const Variant& variant, const TempDir& dir,
                                      const std::string& suffix) {
  std::vector<std::string> written;
  // Numbers the files from 0 in each call, so the next variant writes over the files of the one
  // before. The paths have to be checked before the function is called again in the same
  // directory.
  int n = 0;
  for (const InputFile& input : realInputs()) {
    // Every input gets a new generator, so keyword classes and cached styles of one definition do
    // not leak into the next file.
    std::unique_ptr<CodeGenerator> generator = makeGenerator(outputType, variant.configure);
    // The lines below dereference the generator, so a null one ends the function with the paths
    // written so far.
    if (!generator) return written;
    // Expected and not asserted: a fatal assertion of googletest cannot be used in a function that
    // returns a value.
    EXPECT_EQ(generator->loadSyntax(input.definition), 0) << input.definition;
    const std::string out = dir.file(std::to_string(n++) + suffix);
    EXPECT_EQ(generator->convertFile(input.path, out), 0) << input.path;
    // The path is added even when the conversion has reported an error, so the tool looks at that
    // file too.
    written.push_back(out);
  }
  return written;
}

TEST(XhtmlValidity, RealFilesAreWellFormedXml) {
  // Without the tool nothing can be checked, so the test counts as skipped and not as passed.
  if (!generatortest::toolAvailable("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  TempDir dir;
  for (const Variant& variant : sharedVariants()) {
    for (const std::string& path : writeOutputs(XHTML, variant, dir, ".xhtml")) {
      // With --noout the document is not echoed, so output consists of messages only. With --nonet
      // the DTD named in the document is not fetched from the network.
      const ToolResult result = runTool("xmllint --noout --nonet " + shellQuote(path));
      EXPECT_EQ(result.exitCode, 0) << variant.name << " " << path;
      // A warning leaves the exit code at 0 but prints a line, so the empty output is checked as
      // well.
      EXPECT_EQ(result.output, "") << variant.name << " " << path;
    }
  }

  std::unique_ptr<CodeGenerator> generator = makeGenerator(XHTML);
  // The list has the same file name in two directories, and a path with an ampersand and a tag in
  // it, which must be escaped in the index.
  ASSERT_TRUE(generator->writeIndexFile({"src/a.c", "inc/a.c", "x & y/<b>.c", "c.c"}, dir.path() + "/"));
  const ToolResult index = runTool("xmllint --noout --nonet " + shellQuote(dir.file("index.xhtml")));
  EXPECT_EQ(index.exitCode, 0);
  EXPECT_EQ(index.output, "");
}

// tidy reports no error, and no warning but the note that it would drop
// empty elements (blank lines in lists, empty spans, the index's first list).
void expectTidyAccepts(const std::string& path, const std::string& label) {
  const ToolResult result = runTool("tidy -q -e " + shellQuote(path));
  EXPECT_GE(result.exitCode, 0) << label;
  // The exit code of tidy is 1 for warnings and 2 for errors. Warnings get past this line and are
  // sorted out one by one below.
  EXPECT_LT(result.exitCode, 2) << label << "\n" << result.output;
  std::istringstream lines(result.output);
  // Each line of output must be the note about trimming; any other message fails. No output means
  // no pass through the loop, which is accepted.
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(line.find("Warning: trimming empty <"), std::string::npos) << label << "\n" << line;
}

TEST(HtmlValidity, RealFilesParseWithoutErrors) {
  if (!generatortest::toolAvailable("tidy")) GTEST_SKIP() << "tidy is not installed";
  std::vector<Variant> variants = sharedVariants();
  // Added to a copy of the shared list, so the XHTML test is not affected.
  variants.push_back({"ordered list", [](CodeGenerator& g) {
                        g.setOrderedList(true);
                        g.setLineNumbering(true, 1);
                        g.setLineAnchors(true);
                      }});
  variants.push_back({"ordered list inline", [](CodeGenerator& g) {
                        g.setOrderedList(true);
                        // Here the numbering starts at 3, so the list does not begin with its
                        // default number.
                        g.setLineNumbering(true, 3);
                        g.setInlineCss(true);
                      }});
  TempDir dir;
  // Writing and checking take turns by variant, as the output names repeat. The label joins
  // variant and path, because the path alone would not tell which options produced the file.
  for (const Variant& variant : variants)
    for (const std::string& path : writeOutputs(HTML, variant, dir, ".html"))
      expectTidyAccepts(path, std::string(variant.name) + " " + path);

  std::unique_ptr<CodeGenerator> generator = makeGenerator(HTML);
  // The last path starts with a drive letter, so its colon has to get through the index page as
  // well.
  ASSERT_TRUE(generator->writeIndexFile({"src/a.c", "inc/a.c", "x & y/<b>.c", "c:/d.c"}, dir.path() + "/"));
  expectTidyAccepts(dir.file("index.html"), "index");
}

}  // namespace
}  // namespace sorvane
