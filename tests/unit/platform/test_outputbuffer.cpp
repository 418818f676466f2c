// The write buffer in front of an output stream: order, large pieces and a
// target that stops taking bytes.
#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>

#include "platform/outputbuffer.h"

namespace sorvane {
namespace {

// Takes at most limit bytes, then refuses.
class LimitedBuffer : public std::streambuf {
 public:
  explicit LimitedBuffer(std::size_t limit) : limit_(limit) {}
  std::string taken;

 protected:
  // Returns a short count when the room runs out: with 102000 of 102400 bytes taken, a piece of
  // 1000 gives 400. n never exceeds room, so taken stays within limit_ and the subtraction cannot
  // wrap.
  std::streamsize xsputn(const char* data, std::streamsize size) override {
    const std::size_t room = limit_ - taken.size();
    const std::size_t n = std::min(room, static_cast<std::size_t>(size));
    taken.append(data, n);
    return static_cast<std::streamsize>(n);
  }
  // No put area is ever set, so single characters arrive here; eof tells the caller of the
  // refusal.
  int_type overflow(int_type c) override {
    if (taken.size() >= limit_) return traits_type::eof();
    taken.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::size_t limit_;
};

// Direct appends and formatted stream output share one buffer and must not overtake each other.
// The 200 KiB piece in the middle must wait for the smaller ones already held.
TEST(OutputBuffer, PiecesAndStreamWritesArriveInOrder) {
  std::ostringstream target;
  OutputBuffer buffer(target.rdbuf());
  std::ostream stream(&buffer);
  std::string expected;
  const std::string large(200 * 1024, 'L');
  for (int i = 0; i < 3000; ++i) {
    const std::string piece = "<" + std::to_string(i) + ">";
    ASSERT_TRUE(buffer.append(piece.data(), piece.size()));
    stream << i % 10 << ' ';
    expected += piece + std::to_string(i % 10) + " ";
    if (i == 1500) {
      ASSERT_TRUE(buffer.append(large.data(), large.size()));
      expected += large;
    }
  }
  EXPECT_LT(target.str().size(), expected.size());  // some still held
  ASSERT_TRUE(buffer.drain());
  EXPECT_EQ(target.str(), expected);
  stream << std::flush;
  EXPECT_TRUE(stream.good());
}

TEST(OutputBuffer, ATargetThatRefusesFailsTheDrainAndTheStream) {
  LimitedBuffer target(100 * 1024);
  OutputBuffer buffer(&target);
  std::ostream stream(&buffer);
  const std::string piece(1000, 'x');
  bool refused = false;
  // 200 pieces of 1000 bytes exceed the limit of 102400, so a refusal must come before the loop
  // ends.
  for (int i = 0; i < 200 && !refused; ++i) refused = !buffer.append(piece.data(), piece.size());
  EXPECT_TRUE(refused);
  EXPECT_TRUE(buffer.failed());
  EXPECT_FALSE(buffer.drain());
  stream << "more";
  stream.flush();
  EXPECT_TRUE(stream.bad());
  // The target is filled to the last byte: 102 whole pieces and 400 bytes of the next.
  EXPECT_EQ(target.taken.size(), 100u * 1024);
}

TEST(OutputBuffer, NothingHeldIsLostOnDrain) {
  LimitedBuffer target(10);
  OutputBuffer buffer(&target);
  ASSERT_TRUE(buffer.append("abcdefghij", 10));
  EXPECT_TRUE(buffer.drain());
  EXPECT_EQ(target.taken, "abcdefghij");
  // The append succeeds although the target is full, since the byte is only held; the refusal
  // shows at the drain.
  ASSERT_TRUE(buffer.append("k", 1));
  EXPECT_FALSE(buffer.drain());
}

}  // namespace
}  // namespace sorvane
