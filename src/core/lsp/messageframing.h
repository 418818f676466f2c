// Content-Length framing of the messages exchanged with a language server:
// building a frame, and reading one framed message from a byte source with
// a time limit on each of the two reading phases (header, body).
#ifndef SORVANE_LSP_MESSAGEFRAMING_H
#define SORVANE_LSP_MESSAGEFRAMING_H

#include <chrono>
#include <cstddef>
#include <string>

namespace sorvane {

using FramingClock = std::chrono::steady_clock;

// Where the server's output comes from (a pipe, or a script in tests).
class ByteSource {
 public:
  enum class ReadStatus { Data, EndOfStream, Failed, TimedOut };

  virtual ~ByteSource() = default;

  // Reads at most capacity (> 0) bytes, waiting for them no later than the
  // deadline. Data with count > 0 when bytes arrived; EndOfStream when the
  // writer has closed; TimedOut when the deadline passed; Failed otherwise.
  virtual ReadStatus readSome(char* buffer, std::size_t capacity, std::size_t& count,
                              FramingClock::time_point deadline) = 0;

  // Pauses between two header reads (sleeps for a real pipe).
  virtual void pause(std::chrono::milliseconds duration) = 0;
};

// Size of each read in the header phase.
constexpr std::size_t kHeaderChunkSize = 4096;

// Pause between header reads that still lack the blank line.
constexpr std::chrono::milliseconds kHeaderPause{10};

// "Content-Length: " + body size in decimal + "\r\n\r\n" + body.
std::string frameMessage(const std::string& body);

// Reads the length of a header block (the bytes up to and including the
// first "\r\n\r\n"): the first "Content-Length: " (this case, one blank),
// then the text up to the next "\r\n" read like strtol (leading white space
// and a sign accepted, trailing characters ignored). False when the field or
// its line end is missing, or the value is no number, out of range or
// negative.
bool parseContentLength(const std::string& headerBlock, long long& length);

// How a read of one framed message ended.
enum class FrameRead {
  Message,    // a whole message arrived
  TimedOut,   // a phase's time limit passed
  Closed,     // the writer closed its end, or the read failed
  Malformed,  // a header without a usable "Content-Length: "
};

// Reads one framed message, starting with the bytes left in readBuffer.
// Each phase (header, body) fails once phaseLimit has passed since it began.
// On Message, message holds the body and readBuffer the bytes received
// after it. On Malformed, readBuffer holds the bytes after the unusable
// header block, so that the next read finds the next header. Otherwise
// readBuffer stays as it was and the bytes received meanwhile are
// discarded.
FrameRead readFramedMessage(ByteSource& source, std::string& readBuffer,
                            std::chrono::nanoseconds phaseLimit, std::string& message);

}  // namespace sorvane

#endif  // SORVANE_LSP_MESSAGEFRAMING_H
