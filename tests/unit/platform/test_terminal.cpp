/*
 * Checks how colour support and background darkness are derived from environment variables. Colour
 * support also depends on what standard output is, so the tests put a pseudo-terminal or a pipe in
 * its place for the length of the call. The answer is stored inside that scope and compared after
 * it, so failure messages reach the real output.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "platform/platform.h"
#include "support/tempdir.h"

namespace sorvane {
namespace {

using testsupport::ScopedEnv;

// Puts the given descriptor in place of standard output for the scope.
class StdoutSwap {
 public:
  // Both output layers are flushed first, or text still held would end up in the replacement. The
  // caller keeps ownership of fd.
  explicit StdoutSwap(int fd) {
    std::cout.flush();
    std::fflush(stdout);
    saved_ = dup(STDOUT_FILENO);
    // Without a saved copy there would be no way back, so the swap is then not attempted.
    ok_ = saved_ >= 0 && dup2(fd, STDOUT_FILENO) >= 0;
  }
  // Runs on early returns too, so a failed ASSERT inside the scope still restores standard output.
  ~StdoutSwap() {
    if (saved_ >= 0) {
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
    }
  }
  bool ok() const { return ok_; }
  StdoutSwap(const StdoutSwap&) = delete;
  StdoutSwap& operator=(const StdoutSwap&) = delete;

 private:
  int saved_ = -1;
  bool ok_ = false;
};

// A pseudo-terminal whose secondary side stands in for a real terminal.
class PseudoTerminal {
 public:
  // Any failed step leaves secondary_ at -1, which the test takes as a reason to skip. O_NOCTTY
  // keeps the device from becoming the controlling terminal of the test process.
  PseudoTerminal() {
    primary_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (primary_ < 0 || grantpt(primary_) != 0 || unlockpt(primary_) != 0) return;
    const char* name = ptsname(primary_);
    if (name) secondary_ = open(name, O_RDWR | O_NOCTTY);
  }
  ~PseudoTerminal() {
    if (secondary_ >= 0) close(secondary_);
    if (primary_ >= 0) close(primary_);
  }
  int secondary() const { return secondary_; }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

 private:
  int primary_ = -1;
  int secondary_ = -1;
};

// COLORTERM is looked at first and compared in exact case: "TrueColor" does not count. Failing
// that, "256color" in TERM gives 1.
TEST(TerminalColourSupport, FromEnvironmentOnATerminal) {
  PseudoTerminal pty;
  if (pty.secondary() < 0) GTEST_SKIP() << "no pseudo-terminal available";
  const struct {
    const char* colorterm;
    const char* term;
    int expected;
  } cases[] = {
      {"truecolor", "xterm", 2},
      {"24bit", nullptr, 2},
      {"truecolor", "xterm-256color", 2},
      {"TrueColor", "xterm", 0},
      {"yes", "xterm-256color", 1},
      {nullptr, "screen-256color", 1},
      {nullptr, "256color", 1},
      {nullptr, "xterm", 0},
      {nullptr, nullptr, 0},
      {"", "", 0},
  };
  for (const auto& c : cases) {
    ScopedEnv env;
    env.set("COLORTERM", c.colorterm);
    env.set("TERM", c.term);
    int answer;
    {
      StdoutSwap swap(pty.secondary());
      ASSERT_TRUE(swap.ok());
      answer = terminalColourSupport();
    }
    EXPECT_EQ(answer, c.expected) << (c.colorterm ? c.colorterm : "(unset)") << " / " << (c.term ? c.term : "(unset)");
  }
}

// The variables are the ones that would give 2 on a terminal, so only the pipe can explain the 0.
TEST(TerminalColourSupport, ZeroWhenNotATerminal) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ScopedEnv env;
  env.set("COLORTERM", "truecolor");
  env.set("TERM", "xterm-256color");
  int answer;
  {
    StdoutSwap swap(fds[1]);
    ASSERT_TRUE(swap.ok());
    answer = terminalColourSupport();
  }
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(answer, 0);
}

// The last field is the background: "0;default;15" is light because of 15. Among the numbers
// tried, 0, 6 and 8 are dark while 7, 9 and 15 are light. A value that is missing, not a number or
// too large counts as dark.
TEST(TerminalHasDarkBackground, FromColourFgBg) {
  const struct {
    const char* value;
    bool dark;
  } cases[] = {
      {nullptr, true},
      {"15;0", true},
      {"15;6", true},
      {"15;8", true},
      {"0;7", false},
      {"0;15", false},
      {"0;9", false},
      {"15;default;0", true},
      {"0;default;15", false},
      {"15", false},     // a lone field is the background
      {"0", true},
      {"default", true}, // not a number: unknown
      {"15;", true},
      {"", true},
      {"15;x7", true},
      {"15;99999999999", true},
  };
  for (const auto& c : cases) {
    ScopedEnv env;
    env.set("COLORFGBG", c.value);
    EXPECT_EQ(terminalHasDarkBackground(), c.dark) << (c.value ? c.value : "(unset)");
  }
}

}  // namespace
}  // namespace sorvane
