// A small CodeGenerator for engine tests. It writes readable tags: every
// state as "<def>" ... "</def>" with the element short names ("<num>",
// "<slc>", "<lin>", "<err>", "<erm>", ...), keyword classes by their class
// names ("<kwa>if</kwa>"), indentation guides as "<gui>" ... "</gui>" and
// masked whitespace between "<ws>" and "</ws>". Only '<', '>' and '&' are
// escaped ("&lt;", "&gt;", "&amp;"). The newline string is "\n" and the
// space string " ". The document frame is "<doc>\n" ... "</doc>\n".
//
// The engine's internals are public here so that tests can set and read
// them directly.
#ifndef SORVANE_TESTS_SUPPORT_TESTGENERATOR_H
#define SORVANE_TESTS_SUPPORT_TESTGENERATOR_H

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <streambuf>
#include <string>

#include "engine/codegenerator.h"
#include "support/tempdir.h"

namespace sorvane {

class TestGenerator : public CodeGenerator {
 public:
  // A generator that claims the given output type (HTML by default).
  explicit TestGenerator(int outputType = HTML);

  // The format's own header and footer texts.
  std::string headerText = "<doc>\n";
  std::string footerText = "</doc>\n";
  // When set, writeBody runs this instead of the token loop.
  std::function<void()> body;
  // Number of buildTagTables calls so far.
  int tagTableBuilds = 0;

  // Streams for tests that drive the line input or the frame directly.
  void attachInput(std::istream& stream) { in = &stream; }
  void attachOutput(std::ostream& stream) { out = &stream; }

  // The operations of the format.
  std::string escapeChar(unsigned char c) override;
  std::string documentHeader() override { return headerText; }
  std::string documentFooter() override { return footerText; }
  void writeBody() override;
  void buildTagTables() override;
  std::string keywordStartTag(unsigned classIndex) override;
  std::string keywordEndTag(unsigned classIndex) override;

  // The name of keyword class index i (0-based): the current definition's
  // class name, else "kw" followed by the letter.
  std::string keywordClassName(unsigned classIndex) const;

  // Base operations and members, opened for tests.
  using CodeGenerator::lineEndText;
  using CodeGenerator::emitLineStart;

  using CodeGenerator::buildKeywordTags;
  using CodeGenerator::openTagAt;
  using CodeGenerator::closeTagAt;
  using CodeGenerator::openState;
  using CodeGenerator::openKeywordState;
  using CodeGenerator::releaseOpenTag;
  using CodeGenerator::resetForConversion;
  using CodeGenerator::writeDocumentHeader;
  using CodeGenerator::writeDocumentFooter;
  using CodeGenerator::writeErrorMessage;
  using CodeGenerator::decodeUnicodeInput;
  using CodeGenerator::looksLikeText;
  using CodeGenerator::atEndOfInput;
  using CodeGenerator::readInputLine;
  using CodeGenerator::takeLookaheadLine;
  using CodeGenerator::nextNonBlankIndent;
  using CodeGenerator::fetchLine;
  using CodeGenerator::readChar;
  using CodeGenerator::buildIndentGuides;
  using CodeGenerator::flushLinePrefix;
  using CodeGenerator::runTokenLoop;
  using CodeGenerator::scanToken;
  using CodeGenerator::findRegexMatches;
  using CodeGenerator::emitToken;
  using CodeGenerator::writeTokenText;
  using CodeGenerator::handleWhitespace;
  using CodeGenerator::flushPending;
  using CodeGenerator::closeState;

  using CodeGenerator::openTags;
  using CodeGenerator::closeTags;
  using CodeGenerator::theme;
  using CodeGenerator::currentSyntax;
  using CodeGenerator::newlineString;
  using CodeGenerator::spacer;
  using CodeGenerator::formatSpacer;
  using CodeGenerator::in;
  using CodeGenerator::out;
  using CodeGenerator::maskWsBegin;
  using CodeGenerator::maskWsEnd;
  using CodeGenerator::styleCommentOpen;
  using CodeGenerator::styleCommentClose;
  using CodeGenerator::encoding;
  using CodeGenerator::docTitle;
  using CodeGenerator::inFile;
  using CodeGenerator::outFile;
  using CodeGenerator::lspErrorText;
  using CodeGenerator::encodingIsUtf8;
  using CodeGenerator::maskWs;
  using CodeGenerator::closeTagsAroundWs;
  using CodeGenerator::fragmentOutput;
  using CodeGenerator::keepInjections;
  using CodeGenerator::showLineNumbers;
  using CodeGenerator::lineNumberFillZeroes;
  using CodeGenerator::addNewline;
  using CodeGenerator::omitVersionComment;
  using CodeGenerator::isolateTokens;
  using CodeGenerator::stylesChanged;
  using CodeGenerator::fontNameValue;
  using CodeGenerator::fontSizeValue;
  using CodeGenerator::line;
  using CodeGenerator::leadingColumnPrefix;
  using CodeGenerator::lineNumber;
  using CodeGenerator::lineNumberOffset;
  using CodeGenerator::currentState;
  using CodeGenerator::currentKeywordClass;
  using CodeGenerator::pendingText;
  using CodeGenerator::guideOpenTag;
  using CodeGenerator::guideCloseTag;
  using CodeGenerator::guideMarkup;
  using CodeGenerator::guideSkipCount;
  using CodeGenerator::guideExtraWidth;
  using CodeGenerator::showIndentGuides;
  using CodeGenerator::embedStyle;
  using CodeGenerator::wrapper;
  using CodeGenerator::printLineNumber;
  using CodeGenerator::themePath;
  using CodeGenerator::nestedSyntaxPath;
  using CodeGenerator::pluginParameter;
  using CodeGenerator::column;
  using CodeGenerator::visibleLength;
  using CodeGenerator::nestedSwitchColumn;
  using CodeGenerator::nestedSwitchLine;
  using CodeGenerator::lineNumberFieldWidth;
  using CodeGenerator::firstLine;
  using CodeGenerator::rangeLineCount;
  using CodeGenerator::endOfInput;
  using CodeGenerator::lineLimit;
  using CodeGenerator::skipLeadingColumns;
  using CodeGenerator::linePrefixPending;
  using CodeGenerator::inputFileCount;
  using CodeGenerator::documentCounter;
  using CodeGenerator::keywordClassOffset;
  using CodeGenerator::trailingNewlineMode;
  using CodeGenerator::previousLineLastChar;
  using CodeGenerator::formatter;
  using CodeGenerator::formatterInput;
  using CodeGenerator::reformattingOn;
  using CodeGenerator::syntaxAllowsReformatting;
  using CodeGenerator::validateInput;
  using CodeGenerator::numberWrappedLines;
  using CodeGenerator::stateHookReturnedValues;
  using CodeGenerator::testAssertionSeen;
  using CodeGenerator::lineHasCode;
  using CodeGenerator::syntaxTestMode;
  using CodeGenerator::rawStrings;
  using CodeGenerator::hoverOn;
  using CodeGenerator::semanticTokensLoaded;
  using CodeGenerator::syntaxErrorsLoaded;
  using CodeGenerator::keywordCaseMode;
  using CodeGenerator::tokenBuffer;
  using CodeGenerator::styleIncludeFile;
  using CodeGenerator::styleFile;
  using CodeGenerator::pluginErrorText;
  using CodeGenerator::hoverDocumentPath;
  using CodeGenerator::lineDelimiter;
  using CodeGenerator::lookaheadLines;
  using CodeGenerator::inputEnded;
  using CodeGenerator::guideChar;
  using CodeGenerator::outputTypeNumber;
  using CodeGenerator::nestedSyntaxStack;
  using CodeGenerator::regexMatches;
  using CodeGenerator::testRecords;
  using CodeGenerator::previousTestRecords;
  using CodeGenerator::testFailures;
  using CodeGenerator::syntaxCache;
  using CodeGenerator::lspClient;
  using CodeGenerator::endOfInputInForce;
};

// The readable tag names by tag index 0-12: the element short names without
// "hvr" and "gui".
extern const char* const kTestTagNames[13];

// Utilities of engine tests: fixtures, files, standard input.
namespace enginetest {

#ifdef SV_TEST_FIXTURES
// Path of a file under tests/fixtures/engine.
inline std::string fixture(const std::string& name) {
  return std::string(SV_TEST_FIXTURES) + "/engine/" + name;
}
#endif

// The whole content of a file; "" when it cannot be read.
inline std::string readFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline bool fileExists(const std::string& path) { return ::access(path.c_str(), F_OK) == 0; }

// A private directory for one test, removed with its files at the end.
using testsupport::TempDir;

#ifdef SV_TEST_FIXTURES
// A test generator with the readable test theme (three keyword styles) loaded.
class ThemedGenerator : public TestGenerator {
 public:
  explicit ThemedGenerator(int outputType = HTML) : TestGenerator(outputType) {
    loadTheme(fixture("readable.theme"));
  }
};
#endif

// Replaces the buffer of std::cin for one scope.
class StdinRedirect {
 public:
  explicit StdinRedirect(std::streambuf* buffer) : saved_(std::cin.rdbuf(buffer)) { std::cin.clear(); }
  ~StdinRedirect() {
    std::cin.rdbuf(saved_);
    std::cin.clear();
  }
  StdinRedirect(const StdinRedirect&) = delete;
  StdinRedirect& operator=(const StdinRedirect&) = delete;

 private:
  std::streambuf* saved_;
};

// A stream buffer over bytes that cannot seek, like a pipe.
class PipeBuf : public std::streambuf {
 public:
  explicit PipeBuf(std::string bytes) : bytes_(std::move(bytes)) {
    setg(&bytes_[0], &bytes_[0], &bytes_[0] + bytes_.size());
  }

 private:
  std::string bytes_;
};

// A stream buffer that hands out its bytes and then fails like a device
// with a read error.
class FailingBuf : public std::streambuf {
 public:
  explicit FailingBuf(std::string bytes) : bytes_(std::move(bytes)) {
    setg(&bytes_[0], &bytes_[0], &bytes_[0] + bytes_.size());
  }

 protected:
  int_type underflow() override { throw std::ios_base::failure("read error"); }

 private:
  std::string bytes_;
};

}  // namespace enginetest

}  // namespace sorvane

#endif  // SORVANE_TESTS_SUPPORT_TESTGENERATOR_H
