// Content-Length framing: frames out, one message in per call.
#include "lsp/messageframing.h"

#include <cerrno>
#include <cstdlib>
#include <utility>
#include <vector>

namespace sorvane {

namespace {

const std::string kHeaderEnd = "\r\n\r\n";
const std::string kLengthField = "Content-Length: ";

// Largest read of the body phase; the buffer grows with what arrives, so a
// length the server only announces costs no memory.
constexpr std::size_t kBodyChunkLimit = 64 * 1024;

bool phaseOver(FramingClock::time_point begin, std::chrono::nanoseconds limit) {
  return FramingClock::now() - begin >= limit;
}

// What a read of the source means for the frame: Message when bytes came.
FrameRead readFailure(ByteSource::ReadStatus status, std::size_t count, std::size_t asked) {
  if (status == ByteSource::ReadStatus::TimedOut) return FrameRead::TimedOut;
  if (status != ByteSource::ReadStatus::Data || count == 0 || count > asked) return FrameRead::Closed;
  return FrameRead::Message;
}

}  // namespace

std::string frameMessage(const std::string& body) {
  return kLengthField + std::to_string(body.size()) + kHeaderEnd + body;
}

bool parseContentLength(const std::string& headerBlock, long long& length) {
  const std::size_t field = headerBlock.find(kLengthField);
  if (field == std::string::npos) return false;
  const std::size_t valueStart = field + kLengthField.size();
  const std::size_t lineEnd = headerBlock.find("\r\n", valueStart);
  if (lineEnd == std::string::npos) return false;
  const std::string value = headerBlock.substr(valueStart, lineEnd - valueStart);
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(value.c_str(), &end, 10);
  if (end == value.c_str() || errno == ERANGE || number < 0) return false;
  length = number;
  return true;
}

FrameRead readFramedMessage(ByteSource& source, std::string& readBuffer,
                            std::chrono::nanoseconds phaseLimit, std::string& message) {
  // Header phase: collect bytes until the blank line that ends the header.
  std::string received = readBuffer;
  std::size_t headerEnd = received.find(kHeaderEnd);
  const FramingClock::time_point headerBegin = FramingClock::now();
  std::vector<char> chunk(kHeaderChunkSize);
  while (headerEnd == std::string::npos) {
    if (phaseOver(headerBegin, phaseLimit)) return FrameRead::TimedOut;
    std::size_t count = 0;
    const ByteSource::ReadStatus status =
        source.readSome(chunk.data(), chunk.size(), count, headerBegin + phaseLimit);
    const FrameRead failure = readFailure(status, count, chunk.size());
    if (failure != FrameRead::Message) return failure;
    // The blank line may straddle the old and the new bytes.
    const std::size_t searchFrom = received.size() < 3 ? 0 : received.size() - 3;
    received.append(chunk.data(), count);
    headerEnd = received.find(kHeaderEnd, searchFrom);
    if (headerEnd != std::string::npos) break;
    source.pause(kHeaderPause);
  }

  const std::size_t bodyStart = headerEnd + kHeaderEnd.size();
  long long length = 0;
  if (!parseContentLength(received.substr(0, bodyStart), length)) {
    // The next header can only follow this one: reading goes on after it.
    readBuffer = received.substr(bodyStart);
    return FrameRead::Malformed;
  }

  const std::size_t have = received.size() - bodyStart;
  if (static_cast<unsigned long long>(length) <= have) {
    const std::size_t size = static_cast<std::size_t>(length);
    message = received.substr(bodyStart, size);
    readBuffer = received.substr(bodyStart + size);
    return FrameRead::Message;
  }

  // Body phase: read exactly the missing bytes, never beyond the message.
  std::string body = received.substr(bodyStart);
  unsigned long long missing = static_cast<unsigned long long>(length) - have;
  const FramingClock::time_point bodyBegin = FramingClock::now();
  std::vector<char> buffer;
  while (missing > 0) {
    if (phaseOver(bodyBegin, phaseLimit)) return FrameRead::TimedOut;
    const std::size_t ask =
        missing < kBodyChunkLimit ? static_cast<std::size_t>(missing) : kBodyChunkLimit;
    if (buffer.size() < ask) buffer.resize(ask);
    std::size_t count = 0;
    const ByteSource::ReadStatus status = source.readSome(buffer.data(), ask, count, bodyBegin + phaseLimit);
    const FrameRead failure = readFailure(status, count, ask);
    if (failure != FrameRead::Message) return failure;
    body.append(buffer.data(), count);
    missing -= count;
  }
  message = std::move(body);
  readBuffer.clear();
  return FrameRead::Message;
}

}  // namespace sorvane
