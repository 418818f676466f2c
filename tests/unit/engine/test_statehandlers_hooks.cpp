// The token output with definition hooks: Decorate, DecorateLineEnd and
// the rejections of OnStateChange.
#include <gtest/gtest.h>

#include <string>

#include "test_scanner_support.h"

namespace sorvane {
namespace {

using scannertest::expectOutputs;

// Converts short inputs through definition hooks and compares the tagged output, covering replaced
// tokens, line-end text and rejected tokens.
TEST(HookOutput, DecorateLineEndAndRejections) {
  // The number in [end N] is one above the line just finished: a, newline, b gives [end 2] after a
  // and [end 3] after b.
  expectOutputs({
      {"one result replaces the token unescaped, two leave it to the format", "hooks.lang",
       "once twice <x>", "<kwa><b>once@0</b> twice</kwa> <def>&lt;x&gt;</def>[end 2]\n"},
      {"a rejected keyword is written in the old state", "hooks.lang", "rej if",
       "<def>rej</def> <kwa>if</kwa>[end 2]\n"},
      {"a line-end text at every line end", "hooks.lang", "a\nb",
       "<def>a</def>[end 2]\n<def>b</def>[end 3]\n"},
      {"a rejection into a string rescans the token as string text", "hooks.lang", "x again",
       "<def>x</def> <sng>again</sng>[end 2]\n"},
  });
}

}  // namespace
}  // namespace sorvane
