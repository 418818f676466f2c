// The growing block behind the match table: small and huge-page sizes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/largebuffer.h"

namespace sorvane {
namespace {

TEST(LargeBuffer, GrowsOnlyWhenAskedForMoreAndIsWritableThroughout) {
  LargeBuffer buffer;
  EXPECT_EQ(buffer.data(), nullptr);
  for (std::size_t bytes : {std::size_t(1), std::size_t(100), std::size_t(64 * 1024),
                            std::size_t(5 * 1024 * 1024 + 3), std::size_t(9 * 1024 * 1024)}) {
    void* block = buffer.reserve(bytes);
    ASSERT_NE(block, nullptr) << bytes;
    EXPECT_EQ(block, buffer.data());
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u) << bytes;
    std::memset(block, 0xA5, bytes);
    // Less than what it has: the same block, contents kept.
    EXPECT_EQ(buffer.reserve(bytes / 2), block) << bytes;
    EXPECT_EQ(static_cast<unsigned char*>(block)[bytes - 1], 0xA5) << bytes;
  }
}

}  // namespace
}  // namespace sorvane
