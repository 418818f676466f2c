// astyle::ASStreamIterator: the source iterator through which the Artistic
// Style formatter pulls raw lines from a conversion's input stream.
//
// Lines end at CR, LF, CR LF or LF CR; the line end is not part of the line.
// Peeked lines are kept here, so any stream works, seekable or not.
// With an end-of-input byte in force the input ends before that byte, which
// stays in the stream. A read error ends the input and stays visible on the
// stream (its bad state is never cleared here).
#ifndef SORVANE_ENGINE_ASSTREAMITERATOR_H
#define SORVANE_ENGINE_ASSTREAMITERATOR_H

#include <astyle.h>

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <string>

namespace astyle {

class ASStreamIterator : public ASSourceIterator {
 public:
  // Reads from input (not owned); endOfInputChar ends the input unless it is
  // 0xFF (none).
  ASStreamIterator(std::istream* input, unsigned char endOfInputChar);
  // As above; markerInForce decides whether endOfInputChar ends the input
  // (so that 0xFF too can be a marker).
  ASStreamIterator(std::istream* input, unsigned char endOfInputChar, bool markerInForce);
  ~ASStreamIterator() override;

  // Always 0: the formatter needs no peek position.
  std::streamoff getPeekStart() const override;
  // Always 0: the length of the input is not known ahead.
  int getStreamLength() const override;
  // True while the input has not ended (see the class comment).
  bool hasMoreLines() const override;
  // The next line without its line end; the argument is not used. After a
  // last line that ends with a line end, one more (empty) line follows
  // unless a marker ends the input there.
  std::string nextLine(bool emptyLineWasDeleted = false) override;
  // The line after the last one read or peeked; peekReset goes back to the
  // line after the last one returned by nextLine.
  std::string peekNextLine() override;
  // Returns to the position before the first peek.
  void peekReset() override;
  // Always 0: the formatter needs no stream position.
  std::streamoff tellg() override;

 private:
  // One line read from the stream, with whether a line end followed it.
  struct RawLine {
    std::string text;
    bool lineEnd;
  };

  // The input ends before the next byte: end of stream, a failed stream, or
  // the marker (when in force) is next.
  bool atInputEnd() const;
  // Reads up to the input end or a line end into text; consumes a CR LF or
  // LF CR pair as one line end. True when a line end was read.
  bool readRawLine(std::string& text);
  // Clears the end-of-file and fail states; a bad state stays.
  void clearEndState();

  std::istream* inStream;          // the conversion's input, not owned
  std::string currentLine;         // the line nextLine is reading
  unsigned char endOfInput;        // the marker byte
  bool markerInForce;              // endOfInput ends the input
  // Lines read ahead by peekNextLine, oldest first, and how many of them
  // the peeks since the last peekReset have returned. Peeking keeps the
  // lines instead of seeking back, so pipes and standard input work too.
  std::deque<RawLine> peekedLines;
  std::size_t peekCursor;
};

}  // namespace astyle

#endif  // SORVANE_ENGINE_ASSTREAMITERATOR_H
