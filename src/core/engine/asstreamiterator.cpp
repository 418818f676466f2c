// astyle::ASStreamIterator: raw input lines for the Artistic Style formatter.
#include "engine/asstreamiterator.h"

#include <istream>
#include <utility>

namespace astyle {

namespace {

constexpr unsigned char kNoMarker = 0xFF;
constexpr std::size_t kReservedLineLength = 200;

}  // namespace

ASStreamIterator::ASStreamIterator(std::istream* input, unsigned char endOfInputChar)
    : ASStreamIterator(input, endOfInputChar, endOfInputChar != kNoMarker) {}

ASStreamIterator::ASStreamIterator(std::istream* input, unsigned char endOfInputChar,
                                   bool markerInForceArg)
    : inStream(input), endOfInput(endOfInputChar), markerInForce(markerInForceArg), peekCursor(0) {
  currentLine.reserve(kReservedLineLength);
}

ASStreamIterator::~ASStreamIterator() = default;

std::streamoff ASStreamIterator::getPeekStart() const { return 0; }

int ASStreamIterator::getStreamLength() const { return 0; }

std::streamoff ASStreamIterator::tellg() { return 0; }

bool ASStreamIterator::atInputEnd() const {
  if (!inStream || !inStream->good()) return true;
  const int next = inStream->peek();
  if (next == std::char_traits<char>::eof()) return true;
  return markerInForce && next == endOfInput;
}

bool ASStreamIterator::hasMoreLines() const {
  if (!peekedLines.empty()) return true;
  // The end of the stream shows only once a read met it, so that the line
  // after a final line end is still delivered (empty).
  if (!inStream || !inStream->good()) return false;
  return !markerInForce || inStream->peek() != endOfInput;
}

void ASStreamIterator::clearEndState() {
  inStream->clear(inStream->rdstate() & std::ios::badbit);
}

bool ASStreamIterator::readRawLine(std::string& text) {
  text.clear();
  if (!inStream) return false;
  for (;;) {
    // The marker is looked at before it is read, so it stays in the stream.
    if (markerInForce && inStream->good() && inStream->peek() == endOfInput) return false;
    const int c = inStream->get();
    if (c == std::char_traits<char>::eof()) return false;
    if (c == '\r' || c == '\n') {
      if (!atInputEnd()) {
        const int next = inStream->peek();
        if ((c == '\r' && next == '\n') || (c == '\n' && next == '\r')) inStream->get();
      }
      return true;
    }
    text.push_back(static_cast<char>(c));
  }
}

std::string ASStreamIterator::nextLine(bool /*emptyLineWasDeleted*/) {
  bool lineEnd;
  if (!peekedLines.empty()) {
    RawLine& oldest = peekedLines.front();
    currentLine = std::move(oldest.text);
    lineEnd = oldest.lineEnd;
    peekedLines.pop_front();
    if (peekCursor > 0) --peekCursor;
  } else {
    lineEnd = readRawLine(currentLine);
  }
  // A line end with nothing after it: clearing the end state lets
  // hasMoreLines answer once more, for the empty line that follows.
  if (lineEnd && peekedLines.empty() && atInputEnd()) clearEndState();
  return currentLine;
}

std::string ASStreamIterator::peekNextLine() {
  if (peekCursor < peekedLines.size()) return peekedLines[peekCursor++].text;
  if (!inStream) return std::string();
  // Past the end there is nothing to keep: the peek sees an empty line, and
  // the stream keeps the state it had (a cleared end stays cleared).
  const std::ios::iostate before = inStream->rdstate();
  if (atInputEnd()) {
    inStream->clear(before | (inStream->rdstate() & std::ios::badbit));
    return std::string();
  }
  RawLine ahead;
  ahead.lineEnd = readRawLine(ahead.text);
  peekedLines.push_back(std::move(ahead));
  ++peekCursor;
  return peekedLines.back().text;
}

void ASStreamIterator::peekReset() { peekCursor = 0; }

}  // namespace astyle
