// Content-Length framing over a scripted byte source: partial headers,
// several messages in one read, broken headers, the body phase and the
// bytes kept for the next message.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "lsp/messageframing.h"

namespace sorvane {
namespace {

using Status = ByteSource::ReadStatus;

// Delivers one scripted event per read; once the script is used up, every
// read times out as a silent pipe would.
class ScriptedSource : public ByteSource {
 public:
  struct Event {
    Status status;
    std::string bytes;
  };

  explicit ScriptedSource(std::vector<Event> events) : events_(events.begin(), events.end()) {}

  ReadStatus readSome(char* buffer, std::size_t capacity, std::size_t& count,
                      FramingClock::time_point) override {
    asked.push_back(capacity);
    count = 0;
    if (events_.empty()) return Status::TimedOut;
    Event& next = events_.front();
    if (next.status != Status::Data) {
      const Status status = next.status;
      events_.pop_front();
      return status;
    }
    count = std::min(capacity, next.bytes.size());
    next.bytes.copy(buffer, count);
    next.bytes.erase(0, count);
    if (next.bytes.empty()) events_.pop_front();
    return Status::Data;
  }

  void pause(std::chrono::milliseconds duration) override { pauses.push_back(duration); }

  std::size_t eventsLeft() const { return events_.size(); }

  std::vector<std::size_t> asked;                 // capacity of every read
  std::vector<std::chrono::milliseconds> pauses;  // every pause taken

 private:
  std::deque<Event> events_;
};

ScriptedSource::Event data(const std::string& bytes) { return {Status::Data, bytes}; }
ScriptedSource::Event status(Status s) { return {s, std::string()}; }

constexpr std::chrono::seconds kLimit{10};

TEST(MessageFraming, FrameHasOnlyTheLengthHeader) {
  EXPECT_EQ(frameMessage("{\"a\":1}"), "Content-Length: 7\r\n\r\n{\"a\":1}");
  EXPECT_EQ(frameMessage(""), "Content-Length: 0\r\n\r\n");
  // The length counts bytes, not characters.
  EXPECT_EQ(frameMessage("\xc3\xa9"), "Content-Length: 2\r\n\r\n\xc3\xa9");
}

TEST(MessageFraming, ContentLengthField) {
  struct Case {
    const char* header;
    bool ok;
    long long length;
  };
  const Case cases[] = {
      {"Content-Length: 12\r\n\r\n", true, 12},
      {"Content-Length: 12abc\r\n\r\n", true, 12},
      {"Content-Length:   +7\r\n\r\n", true, 7},
      {"Content-Length: 0\r\n\r\n", true, 0},
      {"Content-Type: x\r\nContent-Length: 5\r\n\r\n", true, 5},
      {" Content-Length: 5\r\n\r\n", true, 5},
      {"garbage Content-Length: 5\r\n\r\n", true, 5},
      {"content-length: 5\r\n\r\n", false, 0},
      {"Content-Length:5\r\n\r\n", false, 0},
      {"Content-Length: -5\r\n\r\n", false, 0},
      {"Content-Length: abc\r\n\r\n", false, 0},
      {"Content-Length: \r\n\r\n", false, 0},
      {"Content-Length: 99999999999999999999\r\n\r\n", false, 0},
      {"Content-Type: x\r\n\r\n", false, 0},
  };
  for (const Case& c : cases) {
    long long length = -1;
    EXPECT_EQ(parseContentLength(c.header, length), c.ok) << c.header;
    if (c.ok) {
      EXPECT_EQ(length, c.length) << c.header;
    }
  }
}

TEST(MessageFraming, TwoMessagesInOneReadAreReturnedOneByOne) {
  ScriptedSource source({data("Content-Length: 3\r\n\r\nabcContent-Length: 2\r\n\r\nde")});
  std::string buffer;
  std::string message;
  ASSERT_EQ(FrameRead::Message, readFramedMessage(source, buffer, kLimit, message));
  EXPECT_EQ(message, "abc");
  EXPECT_EQ(buffer, "Content-Length: 2\r\n\r\nde");
  ASSERT_EQ(source.asked.size(), 1u);

  ASSERT_EQ(FrameRead::Message, readFramedMessage(source, buffer, kLimit, message));
  EXPECT_EQ(message, "de");
  EXPECT_EQ(buffer, "");
  EXPECT_EQ(source.asked.size(), 1u) << "the second message must come from the buffer";
}

TEST(MessageFraming, HeaderSplitOverSeveralReads) {
  // The blank line itself is split between two reads.
  ScriptedSource source({data("Content-Le"), data("ngth: 4\r\n\r"), data("\nbody")});
  std::string buffer;
  std::string message;
  ASSERT_EQ(FrameRead::Message, readFramedMessage(source, buffer, kLimit, message));
  EXPECT_EQ(message, "body");
  EXPECT_EQ(source.asked, (std::vector<std::size_t>{kHeaderChunkSize, kHeaderChunkSize, kHeaderChunkSize}));
  // A pause follows each read that still lacked the blank line, none after the last.
  EXPECT_EQ(source.pauses, (std::vector<std::chrono::milliseconds>{kHeaderPause, kHeaderPause}));
}

TEST(MessageFraming, BodyPhaseReadsExactlyTheMissingBytes) {
  const std::string body(100, 'x');
  ScriptedSource source({data("Content-Length: 100\r\n\r\n" + body.substr(0, 40)),
                         data(body.substr(40, 25)), data(body.substr(65) + "NEXT")});
  std::string buffer;
  std::string message;
  ASSERT_EQ(FrameRead::Message, readFramedMessage(source, buffer, kLimit, message));
  EXPECT_EQ(message, body);
  EXPECT_EQ(buffer, "");
  // Header read, then 60 missing, then the 35 still missing; no pause.
  EXPECT_EQ(source.asked, (std::vector<std::size_t>{kHeaderChunkSize, 60, 35}));
  EXPECT_TRUE(source.pauses.empty());
  EXPECT_EQ(source.eventsLeft(), 1u) << "nothing after the body may be read";
}

TEST(MessageFraming, LengthZeroGivesTheEmptyBody) {
  ScriptedSource source({data("Content-Length: 0\r\n\r\nrest")});
  std::string buffer;
  std::string message = "old";
  ASSERT_EQ(FrameRead::Message, readFramedMessage(source, buffer, kLimit, message));
  EXPECT_EQ(message, "");
  EXPECT_EQ(buffer, "rest");
}

TEST(MessageFraming, FailuresKeepTheBufferOrSkipTheBadHeader) {
  struct Case {
    const char* name;
    std::vector<ScriptedSource::Event> events;
    FrameRead result;
  };
  const std::vector<Case> cases = {
      {"missing length field", {data("Content-Type: x\r\n\r\n{}")}, FrameRead::Malformed},
      {"lower-case field", {data("content-length: 2\r\n\r\n{}")}, FrameRead::Malformed},
      {"no blank after the colon", {data("Content-Length:2\r\n\r\n{}")}, FrameRead::Malformed},
      {"negative length", {data("Content-Length: -2\r\n\r\n{}")}, FrameRead::Malformed},
      {"length is no number", {data("Content-Length: two\r\n\r\n{}")}, FrameRead::Malformed},
      {"end of stream in the header", {data("Content-Len"), status(Status::EndOfStream)}, FrameRead::Closed},
      {"read failure in the header", {status(Status::Failed)}, FrameRead::Closed},
      {"silence in the header", {data("Content-Length: 2\r\n")}, FrameRead::TimedOut},
      {"end of stream in the body", {data("Content-Length: 9\r\n\r\nabc"), status(Status::EndOfStream)},
       FrameRead::Closed},
      {"silence in the body", {data("Content-Length: 9\r\n\r\nabc")}, FrameRead::TimedOut},
      {"failure in the body", {data("Content-Length: 9\r\n\r\nabc"), status(Status::Failed)}, FrameRead::Closed},
  };
  for (const Case& c : cases) {
    ScriptedSource source(c.events);
    // Bytes of an incomplete header kept from before; they must survive.
    std::string buffer = "Con";
    std::string message = "unchanged";
    EXPECT_EQ(readFramedMessage(source, buffer, kLimit, message), c.result) << c.name;
    // After an unusable header the reading goes on behind it.
    EXPECT_EQ(buffer, c.result == FrameRead::Malformed ? "{}" : "Con") << c.name;
    EXPECT_EQ(message, "unchanged") << c.name;
  }
}

TEST(MessageFraming, HeaderMayBeginInTheKeptBytes) {
  ScriptedSource source({data("ength: 2\r\n\r\nok")});
  std::string buffer = "Content-L";
  std::string message;
  ASSERT_EQ(FrameRead::Message, readFramedMessage(source, buffer, kLimit, message));
  EXPECT_EQ(message, "ok");
}

TEST(MessageFraming, LengthOnlyAfterTheHeaderBlockIsNotTaken) {
  // The blank line ends the header; a length field in the body is no header.
  ScriptedSource source({data("X: 1\r\n\r\nContent-Length: 1\r\n\r\nz")});
  std::string buffer;
  std::string message;
  EXPECT_EQ(readFramedMessage(source, buffer, kLimit, message), FrameRead::Malformed);
  // The bytes after the bad header come first in the next read.
  EXPECT_EQ(buffer, "Content-Length: 1\r\n\r\nz");
  ASSERT_EQ(readFramedMessage(source, buffer, kLimit, message), FrameRead::Message);
  EXPECT_EQ(message, "z");
}

TEST(MessageFraming, PhaseLimitBoundsEveryRead) {
  // With no time left the header phase fails before reading at all ...
  ScriptedSource silent({data("Content-Length: 1\r\n\r\na")});
  std::string buffer;
  std::string message;
  EXPECT_EQ(readFramedMessage(silent, buffer, std::chrono::nanoseconds(0), message), FrameRead::TimedOut);
  EXPECT_TRUE(silent.asked.empty());

  // ... but a message already complete in the buffer needs no read.
  ScriptedSource unused({});
  buffer = "Content-Length: 1\r\n\r\nb";
  ASSERT_EQ(FrameRead::Message, readFramedMessage(unused, buffer, std::chrono::nanoseconds(0), message));
  EXPECT_EQ(message, "b");
  EXPECT_TRUE(unused.asked.empty());
}

TEST(MessageFraming, AnnouncedLengthCostsNoMemoryBeforeTheBytesCome) {
  // A server announcing a huge body and then sending little: the read fails
  // when the stream ends instead of reserving the announced size.
  ScriptedSource source({data("Content-Length: 9000000000000\r\n\r\nab"), status(Status::EndOfStream)});
  std::string buffer;
  std::string message;
  EXPECT_EQ(readFramedMessage(source, buffer, kLimit, message), FrameRead::Closed);
  ASSERT_EQ(source.asked.size(), 2u);
  EXPECT_LE(source.asked[1], 64u * 1024u);
}

}  // namespace
}  // namespace sorvane
