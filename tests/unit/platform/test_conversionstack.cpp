/*
 * Runs callables on a ConversionStack and checks that they stay on the caller's thread, can
 * recurse past its usual stack, let exceptions out and may nest. Each test creates its own stack
 * and skips itself when create returns null.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

#include "platform/conversionstack.h"

using sorvane::ConversionStack;

namespace {

// Recurses depth times with a frame of about 512 bytes; returns the sum of
// the frames' marks, so no call can be folded away.
__attribute__((noinline)) std::size_t recurse(std::size_t depth) {
  // volatile keeps the store and load, so the frame really takes up stack.
  volatile char frame[512];
  frame[0] = static_cast<char>(depth & 0x7F);
  if (depth == 0) return frame[0];
  return recurse(depth - 1) + static_cast<std::size_t>(frame[0]);
}

}  // namespace

TEST(ConversionStack, RunsWorkFarDeeperThanTheThreadStackInTheSameThread) {
  const std::shared_ptr<ConversionStack> stack = ConversionStack::create();
  if (!stack) GTEST_SKIP() << "no large mapping granted";
  // About 50 MB of frames: beyond the usual 8 MB of the main thread.
  const std::size_t depth = 100000;
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id worker;
  std::size_t sum = 0;
  stack->run([&] {
    worker = std::this_thread::get_id();
    sum = recurse(depth);
  });
  EXPECT_EQ(worker, caller);
  std::size_t expected = 0;
  // The mask keeps marks within 0 to 127, so they survive char whether it is signed or not.
  for (std::size_t d = 0; d <= depth; ++d) expected += d & 0x7F;
  EXPECT_EQ(sum, expected);
}

TEST(ConversionStack, ExceptionsReachTheCallerAndTheStackStaysUsable) {
  const std::shared_ptr<ConversionStack> stack = ConversionStack::create();
  if (!stack) GTEST_SKIP() << "no large mapping granted";
  EXPECT_THROW(stack->run([] { throw std::runtime_error("inside"); }), std::runtime_error);
  int runs = 0;
  // The same stack is reused after the throw, so unwinding must have left it ready.
  for (int i = 0; i < 3; ++i) stack->run([&] { ++runs; });
  EXPECT_EQ(runs, 3);
}

TEST(ConversionStack, ARunFromInsideTheWorkRunsInPlace) {
  const std::shared_ptr<ConversionStack> stack = ConversionStack::create();
  if (!stack) GTEST_SKIP() << "no large mapping granted";
  int order = 0, outer = 0, inner = 0, after = 0;
  stack->run([&] {
    outer = ++order;
    // The inner run finishes before the outer work continues, giving 1, 2, 3.
    stack->run([&] { inner = ++order; });
    after = ++order;
  });
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(inner, 2);
  EXPECT_EQ(after, 3);
  EXPECT_THROW(stack->run([&] { stack->run([] { throw std::logic_error("nested"); }); }), std::logic_error);
}
