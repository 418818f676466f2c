// The token loop of CodeGenerator, its state handlers and the token output:
// every token, blank and pending text of a document's body is written here.
#include <algorithm>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "engine/codegenerator.h"
#include "platform/conversionstack.h"
#include "platform/outputbuffer.h"
#include "platform/stringhelpers.h"
#include "platform/terminalcells.h"
#include "platform/utf8text.h"

namespace sorvane {

namespace {

// Most test records kept for the current line; above it the oldest
// kRecordDrop go.
constexpr std::size_t kRecordLimit = 200;
constexpr std::size_t kRecordDrop = 100;

bool isBlankOrTab(char c) { return c == ' ' || c == '\t'; }

// True for the second byte of a UTF-8 encoded C1 control (after 0xC2).
bool isC1Continuation(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

// Writes bytes straight into the stream's buffer: the token loop writes a
// few pieces per token, and the stream layer's checks per write cost more
// than the copy. A short write marks the stream bad, as write() would.
void put(std::ostream& os, const char* data, std::size_t size) {
  if (size == 0 || !os.good())
    return;
  std::streambuf* buffer = os.rdbuf();
  if (!buffer || buffer->sputn(data, static_cast<std::streamsize>(size)) != static_cast<std::streamsize>(size))
    os.setstate(std::ios_base::badbit);
}

void put(std::ostream& os, const std::string& text) { put(os, text.data(), text.size()); }

// States whose tokens count as code of the line.
bool isCodeState(int state) {
  return state == SV_STANDARD || state == SV_STRING || state == SV_NUMBER ||
         state == SV_KEYWORD || state == SV_IDENTIFIER_BEGIN;
}

}  // namespace

void CodeGenerator::writeOut(std::string_view text) {
  if (!outputBuffer) {
    put(*out, text.data(), text.size());
  } else if (!outputBuffer->append(text.data(), text.size())) {
    out->setstate(std::ios_base::badbit);
  }
}

// ---- token loop ----

void CodeGenerator::runTokenLoop() {
  // The loop runs on the generator's large stack (made at the first
  // document); on the caller's own stack when none can be mapped.
  if (!conversionStack)
    conversionStack = ConversionStack::create();

  // Its writes collect in a large buffer that goes to the output stream at
  // the end, also when a hook error ends the document.
  std::ostream* const target = out;
  OutputBuffer buffer(target->rdbuf());
  std::ostream buffered(&buffer);
  buffered.copyfmt(*target);
  buffered.exceptions(std::ios_base::goodbit);
  buffered.setstate(target->rdstate());
  out = &buffered;
  outputBuffer = &buffer;
  struct Restore {
    CodeGenerator& generator;
    std::ostream* target;
    ~Restore() {
      std::ostream* used = generator.out;
      OutputBuffer* held = generator.outputBuffer;
      generator.out = target;
      generator.outputBuffer = nullptr;
      if (!held->drain() || used->bad())
        target->setstate(std::ios_base::badbit);
    }
  } restore{*this, target};

  const std::function<void()> work = [this] {
    try {
      tokenLoop();
    } catch (...) {
      // An error ends the document in the middle; the next one starts in
      // the host, with no token, pending text or open state of this one.
      tokenBuffer.clear();
      pendingText.clear();
      dropHeldTag();
      reopenedTag.clear();
      currentState = SV_UNKNOWN;
      currentKeywordClass = 0;
      leaveEmbeddedSections();
      throw;
    }
  };
  if (conversionStack)
    conversionStack->run(work);
  else
    work();
}

void CodeGenerator::tokenLoop() {
  syntaxTestMode = inFile.find("syntax_test_") != std::string::npos;
  prepareEscapeTable();

  if (currentSyntax && currentSyntax->colouringDisabled()) {
    copyWithoutColouring();
    return;
  }

  openState(SV_STANDARD);
  bool atFirstLine = true;
  for (;;) {
    const int kind = scanToken(SV_STANDARD);
    bool ended = false;
    switch (kind) {
      case SV_STRING:
      case SV_NUMBER:
      case SV_LINE_COMMENT:
      case SV_BLOCK_COMMENT:
      case SV_ESC_SEQ:
      case SV_PREPROC:
      case SV_OPERATOR:
      case SYNTAX_ERROR:
      case SV_KEYWORD:
      case SV_EMBEDDED_CODE_END:
        closeState(SV_STANDARD);
        switch (kind) {
          case SV_STRING: ended = handleString(SV_STANDARD); break;
          case SV_NUMBER: ended = handleNumber(); break;
          case SV_LINE_COMMENT: ended = handleLineComment(); break;
          case SV_BLOCK_COMMENT: ended = handleBlockComment(); break;
          case SV_ESC_SEQ: ended = handleEscape(); break;
          case SV_PREPROC: ended = handlePreprocessor(); break;
          case SV_OPERATOR: ended = handleOperator(); break;
          case SYNTAX_ERROR: ended = handleSyntaxError(); break;
          case SV_KEYWORD: ended = handleKeyword(); break;
          default: ended = handleEmbeddedEnd(SV_EMBEDDED_CODE_END); break;
        }
        openState(SV_STANDARD);
        break;
      case WHITESPACE:
        handleWhitespace();
        break;
      case LINE_END: {
        // The first line end comes before the first character: it frames
        // only what precedes the first line (its number, its guides).
        const bool frame = !atFirstLine || showLineNumbers || !guideMarkup.empty();
        if (frame)
          closeState(SV_STANDARD);
        emitLineStart(!atFirstLine);
        atFirstLine = false;
        if (frame) {
          flushPending(5);
          testRecords.clear();
          openState(SV_STANDARD);
        }
        break;
      }
      case INPUT_END:
        ended = true;
        break;
      default:
        emitToken(true, 0);
        break;
    }
    if (ended)
      break;
  }

  if (!(tokenBuffer.empty() && lineNumber <= 1 &&
        (outputTypeNumber == XTERM256 || outputTypeNumber == TRUECOLOR)))
    closeState(SV_STANDARD);

  if (currentSyntax && currentSyntax->decorateLineEnd()) {
    const LuaBinding::LuaValueList values = callLineDecorator(false);
    if (values.size() == 1 && !values[0].isNil()) {
      const std::string& text = values[0].toString();
      writeOut(text);
    }
  }

  writeFinalLineEnd();
  leaveEmbeddedSections();
}

void CodeGenerator::writeFinalLineEnd() {
  if (trailingNewlineMode == 0)
    addNewline = true;
  else if (trailingNewlineMode == 2)
    addNewline = !tokenBuffer.empty() || lineNumber > 1;
  else
    addNewline = false;
  writeOut(lineEndText());
  out->flush();
}

void CodeGenerator::copyWithoutColouring() {
  // The lines of the range only, numbered like converted lines.
  std::string text;
  bool ended = false;
  for (int skip = firstLine - 1; skip > 0 && !ended; --skip)
    ended = readInputLine(text);
  while (!ended && lineNumber != static_cast<std::uint32_t>(lineLimit)) {
    if (readInputLine(text)) {
      ++lineNumber;  // the fetch that meets the end counts, as in the token loop
      break;
    }
    ++lineNumber;
    printLineNumber = true;
    emitLineStart(lineNumber > 1);
    flushPending(4);
    writeTokenText(*out, text);
  }
  writeFinalLineEnd();
}

// ---- simple handlers ----

bool CodeGenerator::emitTokenRun(int state, int keywordClass, int caseMode) {
  int kind = -1;
  for (;;) {
    emitToken(kind != WHITESPACE, caseMode);
    kind = scanToken(state);
    if (kind == INPUT_END)
      return true;
    if (kind == WHITESPACE) {
      handleWhitespace();
      if (isolateTokens)
        return false;
      continue;
    }
    if (kind == LINE_END) {
      emitLineStart(true);
      return false;
    }
    if (kind != state || (state == SV_KEYWORD && currentKeywordClass != keywordClass))
      return false;
  }
}

bool CodeGenerator::handleSimpleState(int state) {
  openState(state);
  const bool ended = emitTokenRun(state, 0, 0);
  closeState(state);
  return ended;
}

bool CodeGenerator::handleNumber() { return handleSimpleState(SV_NUMBER); }

bool CodeGenerator::handleOperator() { return handleSimpleState(SV_OPERATOR); }

bool CodeGenerator::handleSyntaxError() { return handleSimpleState(SYNTAX_ERROR); }

bool CodeGenerator::handleEscape() { return handleSimpleState(SV_ESC_SEQ); }

bool CodeGenerator::handleInterpolation() { return handleSimpleState(SV_INTERPOLATION); }

bool CodeGenerator::handleKeyword() {
  const int keywordClass = currentKeywordClass;
  openKeywordState(keywordClass);
  const std::size_t index = 12 + static_cast<std::size_t>(keywordClass == 0 ? 1 : keywordClass);
  // Copies: a switch of language in the run gives the tables new tags.
  keywordRunOpenTag = openTagAt(index);
  keywordRunCloseTag = closeTagAt(index);
  const int caseMode = (currentSyntax && currentSyntax->ignoreCase()) ? keywordCaseMode : 0;
  const bool ended = emitTokenRun(SV_KEYWORD, keywordClass, caseMode);
  closeRun(keywordRunOpenTag, keywordRunCloseTag, 3);
  currentState = SV_UNKNOWN;
  currentKeywordClass = 0;
  return ended;
}

// ---- comments ----

bool CodeGenerator::previousSegmentWrapped() const {
  if (!wrapper.isEnabled() && !wrapper.replacesTabs())
    return false;
  return wrapper.wrappedLines.count(wrapper.segmentCounter() - 1) != 0;
}

void CodeGenerator::takeTestMarker(int commentStartColumn) {
  // A "<" marker tests the comment's first column, a "^" marker its own.
  checkSyntaxTest(tokenBuffer == "<" ? commentStartColumn : static_cast<int>(column) - 1);
  emitToken(true, 0);
}

bool CodeGenerator::handleLineComment() {
  const int startColumn = static_cast<int>(column) - static_cast<int>(tokenBuffer.size());
  openState(SV_LINE_COMMENT);
  bool assertionSeen = false;
  bool ended = false;
  int kind = -1;
  for (;;) {
    emitToken(kind != WHITESPACE, 0);
    kind = scanToken(SV_LINE_COMMENT);
    if (kind == WHITESPACE) {
      handleWhitespace();
      continue;
    }
    if (kind == TEST_MARKER) {
      takeTestMarker(startColumn);
      assertionSeen = true;
      continue;
    }
    if (kind == LINE_END) {
      emitToken(true, 0);
      if (previousSegmentWrapped()) {
        // The wrapper cut the comment: it goes on in the next output line.
        continueRunOnNextLine(SV_LINE_COMMENT);
        continue;
      }
      emitLineStart(true);
      break;
    }
    if (kind == INPUT_END) {
      ended = true;
      break;
    }
  }
  closeState(SV_LINE_COMMENT);
  if (assertionSeen)
    testRecords.clear();
  return ended;
}

bool CodeGenerator::handleBlockComment() {
  const int openId = currentSyntax->matchingDelimiterId(tokenBuffer, SV_BLOCK_COMMENT);
  int startColumn = static_cast<int>(column) - static_cast<int>(tokenBuffer.size());
  openState(SV_BLOCK_COMMENT);
  int depth = 1;
  bool assertionSeen = false;
  bool ended = false;
  int kind = -1;
  for (;;) {
    emitToken(kind != WHITESPACE, 0);
    kind = scanToken(SV_BLOCK_COMMENT);
    if (kind == SV_BLOCK_COMMENT) {
      const int id = currentSyntax->matchingDelimiterId(tokenBuffer, SV_BLOCK_COMMENT);
      const auto& distinct = currentSyntax->delimiterDistinct();
      const auto it = distinct.find(id);
      if (it != distinct.end() && it->second) {
        if (currentSyntax->allowNestedComments())
          ++depth;
        continue;
      }
      // Equal opening and closing texts: the token closes, it opens nothing.
      kind = SV_BLOCK_COMMENT_END;
    }
    if (kind == SV_BLOCK_COMMENT_END) {
      if (currentSyntax->matchesPairedDelimiter(tokenBuffer, SV_BLOCK_COMMENT_END, openId)) {
        --depth;
        if (depth == 0) {
          emitToken(true, 0);
          break;
        }
      }
      continue;
    }
    if (kind == LINE_END) {
      continueRunOnNextLine(SV_BLOCK_COMMENT);
      startColumn = 0;
      continue;
    }
    if (kind == WHITESPACE) {
      handleWhitespace();
      continue;
    }
    if (kind == TEST_MARKER) {
      takeTestMarker(startColumn);
      assertionSeen = true;
      continue;
    }
    if (kind == INPUT_END) {
      ended = true;
      break;
    }
  }
  closeState(SV_BLOCK_COMMENT);
  if (assertionSeen)
    testRecords.clear();
  return ended;
}

// ---- strings ----

bool CodeGenerator::handleString(int previousState) {
  const int stringState = previousState == SV_PREPROC ? SV_PREPROC_STRING : SV_STRING;
  const int openId = currentSyntax->matchingDelimiterId(tokenBuffer, stringState);
  const std::string opening = tokenBuffer;

  const auto& rawPairs = currentSyntax->rawStringPairs();
  const auto rawIt = rawPairs.find(openId);
  bool raw = rawIt != rawPairs.end() && rawIt->second;
  if (!raw)
    raw = rawStrings;
  const std::size_t tokenStart =
      column >= opening.size() ? static_cast<std::size_t>(column) - opening.size() : 0;
  const char prefix = currentSyntax->rawStringPrefix();
  if (tokenStart > 0 && prefix != 0 && tokenStart - 1 < line.size() && line[tokenStart - 1] == prefix)
    raw = true;

  openState(stringState);
  bool ended = false;
  int kind = -1;
  bool emitFirst = true;
  for (;;) {
    if (emitFirst)
      emitToken(kind != WHITESPACE, 0);
    emitFirst = true;
    kind = scanToken(stringState);
    if (kind == SV_STRING_END) {
      if (stateHookReturnedValues ||
          currentSyntax->matchesPairedDelimiter(tokenBuffer, SV_STRING_END, openId)) {
        const std::size_t length = tokenBuffer.size();
        emitToken(true, 0);
        if (!currentSyntax->assertEqualLength() || length == opening.size())
          break;
      }
      continue;
    }
    if (kind == SV_STRING) {
      const int id = currentSyntax->matchingDelimiterId(tokenBuffer, SV_STRING);
      const auto& distinct = currentSyntax->delimiterDistinct();
      const auto it = distinct.find(id);
      const bool closes = it != distinct.end() && it->second && tokenBuffer == opening;
      emitToken(true, 0);
      if (closes)
        break;
      continue;
    }
    if (kind == SV_ESC_SEQ) {
      if (raw) {
        // In a raw string a backslash is text; one before the quote ends it.
        const bool closes = tokenBuffer.size() > 1 && !opening.empty() && tokenBuffer[1] == opening[0];
        emitToken(true, 0);
        if (closes)
          break;
        continue;
      }
      closeState(stringState);
      ended = handleEscape();
      openState(stringState);
      if (ended)
        break;
      emitFirst = false;  // the token that ended the escape is scanned again
      continue;
    }
    if (kind == SV_INTERPOLATION) {
      closeState(stringState);
      ended = handleInterpolation();
      openState(stringState);
      if (ended)
        break;
      emitFirst = false;
      continue;
    }
    if (kind == LINE_END) {
      continueRunOnNextLine(static_cast<std::size_t>(stringState));
      continue;
    }
    if (kind == WHITESPACE) {
      handleWhitespace();
      continue;
    }
    if (kind == INPUT_END) {
      ended = true;
      break;
    }
    emitToken(true, 0);
  }
  closeState(stringState);
  rawStrings = false;
  return ended;
}

// ---- preprocessor ----

bool CodeGenerator::handlePreprocessor() {
  openState(SV_PREPROC);
  const char continuation = currentSyntax->continuationChar();
  bool ended = false;
  int kind = -1;
  for (;;) {
    emitToken(kind != WHITESPACE, 0);
    // The last byte of the line being scanned, read before a line end
    // replaces the line.
    const char lastByte = line.empty() ? '\0' : line.back();
    kind = scanToken(SV_PREPROC);
    if (kind == SV_PREPROC_END) {
      emitToken(true, 0);
      break;
    }
    if (kind == SV_STRING || kind == SV_BLOCK_COMMENT) {
      closeState(SV_PREPROC);
      ended = kind == SV_STRING ? handleString(SV_PREPROC) : handleBlockComment();
      openState(SV_PREPROC);
      if (ended)
        break;
      continue;
    }
    if (kind == SV_LINE_COMMENT) {
      closeState(SV_PREPROC);
      ended = handleLineComment();
      openState(SV_PREPROC);
      break;
    }
    if (kind == LINE_END) {
      emitToken(true, 0);
      const bool continues = previousSegmentWrapped() || continuation == '\x13' ||
                             (continuation != 0 && lastByte == continuation);
      if (continues) {
        continueRunOnNextLine(SV_PREPROC);
        continue;
      }
      emitLineStart(true);
      break;
    }
    if (kind == WHITESPACE) {
      handleWhitespace();
      continue;
    }
    if (kind == INPUT_END) {
      ended = true;
      break;
    }
  }
  closeState(SV_PREPROC);
  return ended;
}

// ---- token output ----

void CodeGenerator::emitToken(bool flushFirst, int caseMode) {
  if (flushFirst)
    flushPending(1);
  const std::string* text = &tokenBuffer;
  if (caseMode != 0) {
    caseBuffer = applyCase(tokenBuffer, caseMode);
    text = &caseBuffer;
  }
  if (currentSyntax && currentSyntax->decorate()) {
    const LuaBinding::LuaValueList values = callTokenDecorator(*text);
    // nil (as "return map[token]" gives for most tokens) is no decoration.
    if (values.size() == 1 && !values[0].isNil()) {
      const std::string& decorated = values[0].toString();
      if (!decorated.empty())
        releaseOpenTag();
      writeOut(decorated);
    } else {
      writeTokenText(*out, *text);
    }
  } else if (!text->empty()) {
    writeTokenText(*out, *text);
  }
  if (isCodeState(currentState))
    lineHasCode = true;
  tokenBuffer.clear();
}

void CodeGenerator::writeTokenText(std::ostream& os, const std::string& text) {
  if (&os != out || text.empty()) {
    // Text that is not a token of the document (line numbers, prefixes).
    std::string escaped;
    appendEscaped(escaped, text);
    if (&os == out)
      writeOut(escaped);
    else
      put(os, escaped);
    return;
  }

  releaseOpenTag();
  bool hoverWritten = false;
  if (hoverOn && (currentState == SV_STANDARD || currentState == SV_NUMBER || currentState == SV_KEYWORD)) {
    const long long start = static_cast<long long>(column) - static_cast<long long>(text.size());
    const std::string hover = lspClient.hover(hoverDocumentPath, start < 0 ? 0 : static_cast<int>(start),
                                              static_cast<int>(lineNumber) - 1);
    std::string ascii;
    for (char ch : hover)
      if (static_cast<unsigned char>(ch) < 0x80)
        ascii += ch;
    std::string escapedHover;
    appendEscaped(escapedHover, ascii);
    if (!escapedHover.empty()) {
      const std::string tag = hoverStartTag(escapedHover);
      writeOut(tag);
      hoverWritten = true;
    }
  }

  if (outputBuffer) {
    // In the token loop: escaped straight into the output.
    appendTokenEscapedTo(*outputBuffer, text);
    if (outputBuffer->failed())
      out->setstate(std::ios_base::badbit);
  } else {
    escapeOutput.clear();
    appendTokenEscapedTo(escapeOutput, text);
    writeOut(escapeOutput);
  }

  if (hoverWritten) {
    const std::string tag = hoverEndTag();
    writeOut(tag);
  }

  if (syntaxTestMode) {
    const std::size_t count = encodingIsUtf8 ? utf8Length(text) : text.size();
    addTestRecords(count, currentState == SV_KEYWORD ? currentKeywordClassNumber() : 0, false);
  }
}


void CodeGenerator::addTestRecords(std::size_t count, int keywordClassNumber, bool whitespace) {
  if (!syntaxTestMode || count == 0)
    return;
  TestStateRecord record;
  record.state = currentState;
  record.keywordClassNumber = keywordClassNumber;
  record.whitespace = whitespace;
  testRecords.insert(testRecords.end(), count, record);
  if (testRecords.size() > kRecordLimit) {
    // Drop the oldest, kRecordDrop at a time, until the cap holds.
    const std::size_t excess = testRecords.size() - kRecordLimit;
    const std::size_t drop = ((excess + kRecordDrop - 1) / kRecordDrop) * kRecordDrop;
    testRecords.erase(testRecords.begin(), testRecords.begin() + static_cast<std::ptrdiff_t>(drop));
  }
}

void CodeGenerator::handleWhitespace() {
  if (!maskWs) {
    if (guideSkipCount > 0)
      --guideSkipCount;
    else
      pendingText += tokenBuffer;
    tokenBuffer.clear();
    return;
  }

  // The whole run of blanks and tabs from the character just read.
  std::size_t count = tokenBuffer.empty() ? 0 : 1;
  if (column >= 1) {
    std::size_t index = column;  // the byte after the one read
    while (index < line.size() && isBlankOrTab(line[index])) {
      ++index;
      ++count;
    }
    column = static_cast<std::uint32_t>(index);
  }

  const std::size_t skipped = guideSkipCount > 0 ? std::min<std::size_t>(guideSkipCount, count) : 0;
  guideSkipCount -= static_cast<int>(skipped);
  count -= skipped;

  std::size_t index = static_cast<std::size_t>(currentState);
  if (currentState == SV_KEYWORD && currentKeywordClass != 0)
    index = 12 + static_cast<std::size_t>(currentKeywordClass);
  const bool reopen = count >= 2 && currentState != SV_UNKNOWN && closeTagsAroundWs &&
                      index < openTags.size() && index < closeTags.size();
  flushPending(6);
  if (count >= 2) {
    // A run without text yet opens after the blanks; one with text closes
    // before them and reopens with its next text.
    if (reopen && !tagHeld())
      writeOut(closeTags[index]);
    else if (!reopen)
      releaseOpenTag();
    writeOut(maskWsBegin);
    for (std::size_t i = 0; i < count; ++i)
      writeOut(spacer);
    writeOut(maskWsEnd);
    if (reopen)
      holdTag(index);
  } else if (count == 1) {
    releaseOpenTag();
    writeOut(spacer);
  }
  addTestRecords(count, 0, true);
  spacer = formatSpacer;
  tokenBuffer.clear();
}

void CodeGenerator::flushPending(int reason) {
  if (pendingText.empty())
    return;
  if (syntaxTestMode && (reason > 3 || column > 1))
    addTestRecords(pendingText.size(), 0, true);
  releaseOpenTag();
  // A run reopened at the end of the text waits for its own text.
  const bool reopened = !reopenedTag.empty() && hasSuffix(pendingText, reopenedTag);
  if (reopened)
    pendingText.resize(pendingText.size() - reopenedTag.size());
  if (!pendingText.empty()) {
    if (outputTypeNumber == XTERM256 || outputTypeNumber == TRUECOLOR)
      writeOut(maskWsBegin);
    writeOut(pendingText);
    pendingText.clear();
  }
  // Assigned, not swapped: both strings keep their storage.
  if (reopened)
    holdTagCopy(reopenedTag);
  else
    dropHeldTag();
  reopenedTag.clear();
}

void CodeGenerator::closeState(int state) {
  const std::size_t index = static_cast<std::size_t>(state);
  closeRun(openTagAt(index), closeTagAt(index), 2);
  currentState = SV_UNKNOWN;
}

void CodeGenerator::releaseOpenTag() {
  if (!tagHeld())
    return;
  writeOut(heldTag());
  dropHeldTag();
}

void CodeGenerator::closeRun(const std::string& openTag, const std::string& closeTag, int reason) {
  if (tagHeld()) {
    // Nothing was written in the run: neither of its tags is.
    dropHeldTag();
  } else if (!openTag.empty() && hasSuffix(pendingText, openTag)) {
    // Reopened after a line break and ended before any text.
    pendingText.resize(pendingText.size() - openTag.size());
  } else {
    writeOut(closeTag);
  }
  flushPending(reason);
}

void CodeGenerator::continueRunOnNextLine(std::size_t index) {
  const std::string& openTag = openTagAt(index);
  if (tagHeld()) {
    // Still empty: the run opens on the next line instead.
    dropHeldTag();
  } else if (!openTag.empty() && hasSuffix(pendingText, openTag)) {
    pendingText.resize(pendingText.size() - openTag.size());
  } else {
    pendingText += closeTagAt(index);
  }
  emitLineStart(true);
  pendingText += openTag;
  reopenedTag = openTag;
}

// ---- escapes ----

void CodeGenerator::prepareEscapeTable() {
  escapeTable.clear();
  escapeIsIdentity.clear();
  if (!escapeByTable)
    return;
  escapeTable.resize(256);
  escapeIsIdentity.resize(256);
  for (unsigned b = 0; b < 256; ++b) {
    escapeTable[b] = escapeChar(static_cast<unsigned char>(b));
    escapeIsIdentity[b] = escapeTable[b].size() == 1 && static_cast<unsigned char>(escapeTable[b][0]) == b;
  }
  if (showC1Controls)
    escapeIsIdentity[0xC2] = false;
  escapeTableSpacer = spacer;
}

namespace {

// Appends text to either kind of target.
void appendTo(std::string& into, const char* data, std::size_t size) { into.append(data, size); }
void appendTo(OutputBuffer& into, const char* data, std::size_t size) { into.append(data, size); }

}  // namespace

template <typename Target>
void CodeGenerator::appendEscapedTo(Target& into, std::string_view text) {
  if (escapeTable.empty()) {
    for (char ch : text) {
      const std::string escaped = escapeChar(static_cast<unsigned char>(ch));
      appendTo(into, escaped.data(), escaped.size());
    }
    return;
  }
  if (spacer.size() != escapeTableSpacer.size() ||
      !std::equal(spacer.begin(), spacer.end(), escapeTableSpacer.begin()))
    prepareEscapeTable();
  // Runs of bytes that stand for themselves are copied in one piece.
  const char* data = text.data();
  const std::size_t size = text.size();
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const unsigned char b = static_cast<unsigned char>(data[i]);
    if (escapeIsIdentity[b])
      continue;
    appendTo(into, data + runStart, i - runStart);
    const unsigned char next = i + 1 < size ? static_cast<unsigned char>(data[i + 1]) : 0;
    if (b == 0xC2 && showC1Controls && isC1Continuation(next)) {
      const std::string shown = terminalC1Text(next);
      appendTo(into, shown.data(), shown.size());
      ++i;
    } else {
      const std::string& escaped = escapeTable[b];
      appendTo(into, escaped.data(), escaped.size());
    }
    runStart = i + 1;
  }
  appendTo(into, data + runStart, size - runStart);
}

void CodeGenerator::appendEscaped(std::string& into, std::string_view text) { appendEscapedTo(into, text); }

template <typename Target>
void CodeGenerator::appendTokenEscapedTo(Target& into, const std::string& text) {
  // The token is the text before the column of the line, unless a hook or
  // the case mode changed it.
  const std::size_t size = text.size();
  if (!repairUtf8 && !showC1Controls && !c1ContinuationWritten) {
    appendEscapedTo(into, text);
    return;
  }
  const bool fromLine = column >= size && column <= line.size() && line.compare(column - size, size, text) == 0;
  if (repairUtf8) {
    // Judged within the line, so a character split between tokens stays.
    repairedText = fromLine ? utf8Repaired(line, column - size, column) : utf8Repaired(text, 0, size);
    appendEscapedTo(into, repairedText);
    return;
  }
  std::string_view rest = text;
  if (c1ContinuationWritten && isC1Continuation(static_cast<unsigned char>(rest.front())))
    rest.remove_prefix(1);
  c1ContinuationWritten = false;
  if (showC1Controls && fromLine && !rest.empty() && static_cast<unsigned char>(rest.back()) == 0xC2 &&
      column < line.size() && isC1Continuation(static_cast<unsigned char>(line[column]))) {
    // A C1 control split between this token and the next: written whole here.
    appendEscapedTo(into, rest.substr(0, rest.size() - 1));
    const std::string shown = terminalC1Text(static_cast<unsigned char>(line[column]));
    appendTo(into, shown.data(), shown.size());
    c1ContinuationWritten = true;
    return;
  }
  appendEscapedTo(into, rest);
}

std::string CodeGenerator::escapedText(const std::string& text) {
  std::string escaped;
  appendEscaped(escaped, text);
  return escaped;
}

}  // namespace sorvane
