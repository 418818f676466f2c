// CodeGenerator: the line input. Turns the input stream of a conversion into
// lines and characters for the token scanner: end of input, look-ahead
// queue, line range and limit, leading columns, wrapping, line counting,
// syntax-test records of consecutive lines and indentation guides.
#include <astyle.h>

#include <istream>
#include <sstream>

#include "engine/codegenerator.h"
#include "platform/stringhelpers.h"
#include "platform/terminalcells.h"

namespace sorvane {

namespace {

// Blank lines skipped at most when looking for the next indentation.
constexpr int kMaxBlankLookahead = 4096;

// "│" (box drawings light vertical) for UTF-8 output, else "|".
const char kUtf8GuideChar[] = "\xE2\x94\x82";
const char kAsciiGuideChar[] = "|";

}  // namespace

bool CodeGenerator::atEndOfInput(int lastChar) {
  if (!in) return true;
  const int next = in->peek();
  if (next == std::char_traits<char>::eof()) return true;
  if (!endOfInputInForce) return false;
  const int marker = endOfInput;
  return lastChar == marker || next == marker;
}

bool CodeGenerator::readInputLine(std::string& text) {
  if (linesFromFormatter) {
    if (!formatter->hasMoreLines()) return true;
    text = formatter->nextLine();
    return false;
  }
  if (inputLimitReached || atEndOfInput()) return true;
  if (inputBytesLeft >= 0) {
    if (!readBoundedLine(text)) return true;
  } else if (!std::getline(*in, text, lineDelimiter)) {
    return true;
  }
  // A CR before the LF belongs to the line end.
  if (lineDelimiter == '\n' && !text.empty() && text.back() == '\r') text.pop_back();
  return false;
}

bool CodeGenerator::readBoundedLine(std::string& text) {
  text.clear();
  std::streambuf* buffer = in->rdbuf();
  bool taken = false;
  while (true) {
    const int c = buffer ? buffer->sgetc() : std::char_traits<char>::eof();
    if (c == std::char_traits<char>::eof()) {
      in->setstate(std::ios_base::eofbit);
      break;
    }
    if (inputBytesLeft <= 0) {
      inputLimitReached = true;
      break;
    }
    buffer->sbumpc();
    --inputBytesLeft;
    taken = true;
    if (static_cast<char>(c) == lineDelimiter) break;
    text.push_back(static_cast<char>(c));
  }
  return taken;
}

bool CodeGenerator::takeLookaheadLine(std::string& text) {
  if (!lookaheadLines.empty()) {
    text = std::move(lookaheadLines.front());
    lookaheadLines.pop_front();
    return false;
  }
  if (inputEnded) return true;
  // Read into a kept string and swapped in: neither allocates once both
  // have grown to the longest line.
  inputEnded = readInputLine(lineScratch);
  if (inputEnded) return true;
  text.swap(lineScratch);
  return false;
}

int CodeGenerator::nextNonBlankIndent() {
  const int tabWidth = static_cast<int>(wrapper.tabWidth());
  int skipped = 0;
  for (std::size_t index = 0;; ++index) {
    if (index == lookaheadLines.size()) {
      if (inputEnded) return 0;
      std::string next;
      if (readInputLine(next)) {
        inputEnded = true;
        return 0;
      }
      lookaheadLines.push_back(std::move(next));
    }
    const std::string& ahead = lookaheadLines[index];
    const std::size_t first = ahead.find_first_not_of(" \t");
    if (first == std::string::npos) {
      if (++skipped >= kMaxBlankLookahead) return 0;
      continue;
    }
    int width = 0;
    for (std::size_t i = 0; i < first; ++i) {
      if (ahead[i] == '\t' && tabWidth > 0)
        width = (width / tabWidth + 1) * tabWidth;
      else
        ++width;
    }
    return width;
  }
}

bool CodeGenerator::fetchLine(std::string& text) {
  // An empty line ends with no character: a continuation never reaches
  // across it.
  previousLineLastChar = (column != 0 && column <= text.size())
                             ? static_cast<unsigned char>(text[column - 1])
                             : 0;

  bool end = false;
  while (rangeLineCount > 0) {
    const bool taken = !takeLookaheadLine(text);
    --rangeLineCount;
    if (!taken) {
      end = true;
      break;
    }
  }
  rangeLineCount = 1;

  if (skipLeadingColumns > 0 && !end) {
    std::size_t pos = 0;
    int characters = 0;
    for (; pos < text.size(); ++pos) {
      const bool continuation = (static_cast<unsigned char>(text[pos]) & 0xC0) == 0x80;
      if (!continuation) {
        if (characters == skipLeadingColumns) break;
        ++characters;
      }
    }
    leadingColumnPrefix = text.substr(0, pos);
    text.erase(0, pos);
    linePrefixPending = true;
  }

  return end || (lineLimit >= 0 && lineNumber == static_cast<std::uint32_t>(lineLimit));
}

unsigned char CodeGenerator::readChar() {
  if (column < line.size()) return static_cast<unsigned char>(line[column++]);

  if (outputTypeNumber == XTERM256 || outputTypeNumber == TRUECOLOR)
    visibleLength = static_cast<int>(terminalCellWidth(line + lspErrorText)) + guideExtraWidth;

  bool end = false;
  bool newInputLine = true;
  if (wrapper.isEnabled() || wrapper.replacesTabs()) {
    if (wrapper.hasMoreSegments()) {
      newInputLine = false;
      if (numberWrappedLines) ++lineNumber;
      printLineNumber = numberWrappedLines;
      line = wrapper.nextSegment();
    } else {
      end = fetchLine(line);
      ++lineNumber;
      printLineNumber = true;
      // At the end the current line stays as it was; it is not fed again,
      // so no segment of it is left over for the next conversion.
      if (!end) {
        wrapper.feedLine(line);
        line = wrapper.nextSegment();
      }
    }
  } else {
    end = fetchLine(line);
    ++lineNumber;
    printLineNumber = true;
  }
  column = 0;

  if (syntaxTestMode && !testAssertionSeen) {
    previousTestRecords = std::move(testRecords);
    testRecords.clear();
  }
  testAssertionSeen = false;
  lineHasCode = false;

  if (newInputLine) buildIndentGuides();
  // At the end nothing more is scanned: the line is not matched again.
  if (!end) findRegexMatches(line, SV_UNKNOWN);
  return end ? 0 : '\n';
}

void CodeGenerator::buildIndentGuides() {
  guideMarkup.clear();
  guideSkipCount = 0;
  guideExtraWidth = 0;
  if (!showIndentGuides || guideOpenTag.empty() || !printLineNumber) return;

  if (guideChar.empty())
    guideChar = applyCase(encoding, kCaseLower) == "utf-8" ? kUtf8GuideChar : kAsciiGuideChar;

  // Guides stand for tab stops; without a tab width there are none.
  const int tabWidth = static_cast<int>(wrapper.tabWidth());
  if (tabWidth <= 0) return;

  int indentation = 0;
  const std::size_t first = line.find_first_not_of(" \t");
  if (first != std::string::npos) {
    if (first < static_cast<std::size_t>(tabWidth)) return;
    guideSkipCount = static_cast<int>(first);
    indentation = guideSkipCount;
  } else {
    guideSkipCount = static_cast<int>(line.size());
    indentation = nextNonBlankIndent();
    if (indentation < tabWidth) {
      guideExtraWidth = -guideSkipCount;
      return;
    }
  }

  std::string guides;
  for (int i = 0; i < indentation / tabWidth; ++i) {
    guides += guideChar;
    guides.append(static_cast<std::size_t>(tabWidth - 1), ' ');
  }
  guides.append(static_cast<std::size_t>(indentation % tabWidth), ' ');

  guideMarkup = guideOpenTag;
  for (unsigned char c : guides) guideMarkup += escapeChar(c);
  guideMarkup += guideCloseTag;
  guideExtraWidth = indentation - guideSkipCount;
}

void CodeGenerator::flushLinePrefix() {
  if (linePrefixPending) {
    std::ostringstream prefix;
    writeTokenText(prefix, leadingColumnPrefix);
    pendingText += prefix.str();
    linePrefixPending = false;
  }
  pendingText += guideMarkup;
  guideMarkup.clear();
}

}  // namespace sorvane
