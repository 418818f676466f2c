// Test kit of the output generators: the fixtures under
// tests/fixtures/generators (a theme with one colour per element, small
// definitions), generators whose options are set before their theme load,
// conversions of texts, paths of real inputs, a class template that opens a
// generator's protected parts, and the runner of external checkers.
#ifndef SORVANE_TESTS_SUPPORT_GENERATORKIT_H
#define SORVANE_TESTS_SUPPORT_GENERATORKIT_H

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "engine/codegenerator.h"
#include "support/testgenerator.h"

namespace sorvane {
namespace generatortest {

using enginetest::readFile;
using enginetest::TempDir;

// The colour ("rrggbb", lower case) the kit theme gives an element ("Canvas",
// "Default", "String", ..., "IndentGuide") or a keyword class ("kwa", "kwb",
// "kwc"); "" for any other name.
std::string kitColour(const std::string& element);

// Options set on a generator before its theme is loaded.
using Configure = std::function<void(CodeGenerator&)>;

// A new generator of the output type (CodeGenerator::createGenerator), with
// configure applied and then the theme loaded. Null, with a test failure,
// when the factory has no generator for the type or the theme does not load.
std::unique_ptr<CodeGenerator> newGenerator(int outputType, const Configure& configure,
                                            const std::string& themePath);

// Loads the definition into the generator and converts the text; a test
// failure (and "") when the definition does not load.
std::string convertWith(CodeGenerator& generator, const std::string& text, const std::string& definitionPath);

// The fixture paths and the forms with default paths need SV_TEST_FIXTURES,
// which the unit test programs define.
#ifdef SV_TEST_FIXTURES
// Path of a file under tests/fixtures/generators.
inline std::string fixture(const std::string& name) {
  return std::string(SV_TEST_FIXTURES) + "/generators/" + name;
}

// The kit theme: Canvas, Default, every element and three keyword classes,
// each with its own colour (kitColour).
inline std::string kitTheme() { return fixture("kit.theme"); }
// A theme with custom HTML styles (custom-only Number with an empty text,
// String with colour and custom text, Operator custom-only).
inline std::string customTheme() { return fixture("custom.theme"); }
// A C-like definition with every token kind: keywords kwa (if else return
// while), kwb (int char void), kwc (capitals by expression); "/* */" and
// "//" comments; strings in '"' or '\'' with "${name}" interpolation;
// '#' directives with '\' continuation; operators of "-+*/=<>!;,(){}&@".
inline std::string kitDefinition() { return fixture("kit.lang"); }
// A definition without rules: all text is Default.
inline std::string plainDefinition() { return fixture("plain.lang"); }
// A definition that switches colouring off.
inline std::string noColourDefinition() { return fixture("nocolour.lang"); }
// A definition whose keyword format hints make kwa ("if") italic and kwb
// ("int") bold: its conversions set the styles-changed flag.
inline std::string hintsDefinition() { return fixture("hints.lang"); }
// A C source with CRLF line ends, markup characters ("</pre>", "]]>",
// "-->", quotes, '@'), control bytes, tabs and UTF-8 text.
inline std::string awkwardInput() { return fixture("awkward.c"); }

// newGenerator with the kit theme by default.
inline std::unique_ptr<CodeGenerator> makeGenerator(int outputType, const Configure& configure = nullptr,
                                                    const std::string& themePath = kitTheme()) {
  return newGenerator(outputType, configure, themePath);
}

// convertWith the kit definition by default: the whole output document.
inline std::string convertText(CodeGenerator& generator, const std::string& text,
                               const std::string& definitionPath = kitDefinition()) {
  return convertWith(generator, text, definitionPath);
}

// makeGenerator and convertText in one.
inline std::string convertText(int outputType, const std::string& text, const Configure& configure = nullptr,
                               const std::string& definitionPath = kitDefinition(),
                               const std::string& themePath = kitTheme()) {
  std::unique_ptr<CodeGenerator> generator = newGenerator(outputType, configure, themePath);
  return generator ? convertWith(*generator, text, definitionPath) : std::string();
}
#endif

#ifdef SV_SOURCE_DIR
// Path of a file of the source tree: a real input or a shipped definition.
inline std::string sourcePath(const std::string& relative) { return std::string(SV_SOURCE_DIR) + "/" + relative; }
#endif

// An input file and the definition it is converted with.
struct InputFile {
  std::string path;
  std::string definition;
};

// The text between the first begin and the next end after it; "" when
// either is missing.
std::string between(const std::string& text, const std::string& begin, const std::string& end);

// Number of non-overlapping occurrences of part in text (0 for an empty part).
std::size_t occurrences(const std::string& text, const std::string& part);

// A generator class with the protected parts of CodeGenerator opened, for
// tests that call a format's operations one by one:
//   generatortest::Exposed<HtmlGenerator> g;  g.escapeChar('<');
template <class Generator>
class Exposed : public Generator {
 public:
  using Generator::Generator;

  // Streams of tests that drive operations without a conversion.
  void attachInput(std::istream& stream) { this->in = &stream; }
  void attachOutput(std::ostream& stream) { this->out = &stream; }

  using Generator::escapeChar;
  using Generator::lineEndText;
  using Generator::emitLineStart;
  using Generator::documentHeader;
  using Generator::documentFooter;
  using Generator::writeBody;
  using Generator::buildTagTables;
  using Generator::keywordStartTag;
  using Generator::keywordEndTag;
  using Generator::buildKeywordTags;
  using Generator::openTagAt;
  using Generator::closeTagAt;

  using Generator::openTags;
  using Generator::closeTags;
  using Generator::theme;
  using Generator::newlineString;
  using Generator::spacer;
  using Generator::formatSpacer;
  using Generator::maskWs;
  using Generator::maskWsBegin;
  using Generator::maskWsEnd;
  using Generator::styleCommentOpen;
  using Generator::styleCommentClose;
  using Generator::encodingIsUtf8;
  using Generator::pendingText;
  using Generator::lineNumber;
  using Generator::printLineNumber;
  using Generator::lspErrorText;
  using Generator::addNewline;
  using Generator::guideOpenTag;
  using Generator::guideCloseTag;
  using Generator::wrapper;
  using Generator::stylesChanged;
  using Generator::escapeByTable;
};

// Output and exit status of an external program.
struct ToolResult {
  int exitCode = -1;   // the program's exit status; -1 when it did not run
  std::string output;  // standard output and standard error together
};

// True when the program is found on the search path.
bool toolAvailable(const std::string& program);

// Runs the shell command line with its output collected.
ToolResult runTool(const std::string& commandLine);

// The text quoted for the shell as one word.
std::string shellQuote(const std::string& text);

}  // namespace generatortest
}  // namespace sorvane

#endif  // SORVANE_TESTS_SUPPORT_GENERATORKIT_H
