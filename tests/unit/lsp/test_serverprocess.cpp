// The server process: start with an argument vector, descriptors that the
// child does not inherit, the end of a child seen at once by reads and
// writes, bounded waits, and the child killed and reaped at the end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <picojson.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <dirent.h>
#include <set>

#include "lsp/serverprocess.h"
#include "unit/lsp/fakeserverkit.h"

namespace sorvane {
namespace {

using lsptest::FakeServer;
using Status = ByteSource::ReadStatus;

std::vector<std::string> fakeWords(const FakeServer& fake) {
  std::vector<std::string> words = {fake.executable()};
  for (const std::string& option : fake.options()) words.push_back(option);
  return words;
}

FramingClock::time_point in(std::chrono::milliseconds ms) { return FramingClock::now() + ms; }

// Reads until the output ends, fails or times out; the bytes read go to text.
Status readToEnd(ServerProcess& process, std::string& text, FramingClock::time_point deadline) {
  char buffer[4096];
  for (;;) {
    std::size_t count = 0;
    const Status status = process.readSome(buffer, sizeof buffer, count, deadline);
    if (status != Status::Data) return status;
    text.append(buffer, count);
  }
}

TEST(ServerProcess, ProgramsThatCannotStart) {
  ServerProcess notOpened;
  EXPECT_FALSE(notOpened.spawn({"true"})) << "pipes must be opened first";

  for (const std::vector<std::string>& words :
       {std::vector<std::string>{}, std::vector<std::string>{"sv-no-such-program"},
        std::vector<std::string>{"/nonexistent/dir/server"}, std::vector<std::string>{"/dev/null"}}) {
    ServerProcess process;
    ASSERT_TRUE(process.openPipes());
    EXPECT_FALSE(process.spawn(words)) << (words.empty() ? "(no words)" : words[0]);
    EXPECT_FALSE(process.running());
    std::size_t count = 0;
    char c;
    // Nothing to read from a process that never ran: the pipe has no writer.
    EXPECT_NE(process.readSome(&c, 1, count, in(std::chrono::milliseconds(5000))), Status::Data);
  }
}

TEST(ServerProcess, ErrorOutputStaysOutOfThePipe) {
  enginetest::TempDir dir;
  const std::string captured = dir.file("stderr.txt");
  for (bool shown : {false, true}) {
    // This process's standard error goes to a file for the run.
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    std::string text;
    {
      ServerProcess process;
      ASSERT_TRUE(process.openPipes());
      ASSERT_TRUE(process.spawn({"sh", "-c", "echo log >&2; echo reply; head -c 300000 /dev/zero >&2; echo end"}, shown));
      readToEnd(process, text, in(std::chrono::milliseconds(10000)));
    }
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    EXPECT_EQ(text, "reply\nend\n") << shown;
    const std::string logged = enginetest::readFile(captured);
    EXPECT_EQ(logged.size(), shown ? 4u + 300000u : 0u) << shown;
  }
}

TEST(ServerProcess, ChildGetsOnlyItsStandardStreams) {
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(R"([{"fds":true}])");
  ServerProcess process;
  ASSERT_TRUE(process.openPipes());
  ASSERT_TRUE(process.spawn(fakeWords(fake)));
  for (int fd : {process.inputWriteFd(), process.outputReadFd()}) {
    ASSERT_GE(fd, 3);
    EXPECT_TRUE(fcntl(fd, F_GETFD) & FD_CLOEXEC) << fd;
  }

  // Descriptors of this test program that any child inherits.
  std::set<int> inheritable;
  if (DIR* dir = opendir("/proc/self/fd")) {
    const int own = dirfd(dir);
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      const int fd = std::atoi(entry->d_name);
      if (fd != own && fd > 2 && !(fcntl(fd, F_GETFD) & FD_CLOEXEC)) inheritable.insert(fd);
    }
    closedir(dir);
  }

  const std::vector<std::string> listed = fake.awaitLines("FDS ", 1);
  ASSERT_EQ(listed.size(), 1u);
  picojson::value fds;
  ASSERT_EQ(picojson::parse(fds, listed[0]), "");
  std::set<int> extra;
  for (const picojson::value& fd : fds.get<picojson::array>()) {
    const int n = static_cast<int>(fd.get<double>());
    if (n > 2 && !inheritable.count(n)) extra.insert(n);
  }
  // The one extra descriptor is the child's own listing of its directory.
  EXPECT_LE(extra.size(), 1u);
  for (int n : {0, 1, 2}) {
    bool present = false;
    for (const picojson::value& fd : fds.get<picojson::array>()) present |= fd.get<double>() == n;
    EXPECT_TRUE(present) << n;
  }
}

TEST(ServerProcess, EndedChildEndsReadsAndFailsWritesWithoutSignal) {
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(R"([{"raw":"bye"},{"exit":3}])");
  ServerProcess process;
  ASSERT_TRUE(process.openPipes());
  ASSERT_TRUE(process.spawn(fakeWords(fake)));

  // The end is seen when the child exits, long before the deadline: this
  // side holds no copy of the child's pipe ends.
  std::string text;
  EXPECT_EQ(readToEnd(process, text, in(std::chrono::milliseconds(30000))), Status::EndOfStream);
  EXPECT_EQ(text, "bye");

  // Writing to the ended child fails; SIGPIPE neither ends this program
  // nor stays pending, and the signal mask is as before.
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  std::string spill;
  EXPECT_FALSE(process.writeAll(std::string(100000, 'a'), in(std::chrono::milliseconds(30000)), spill));
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  EXPECT_EQ(sigismember(&before, SIGPIPE), sigismember(&after, SIGPIPE));
  sigset_t pending;
  sigpending(&pending);
  EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

TEST(ServerProcess, SilentChildTimesOut) {
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(R"([{"hang":true}])");
  ServerProcess process;
  ASSERT_TRUE(process.openPipes());
  ASSERT_TRUE(process.spawn(fakeWords(fake)));
  char c;
  std::size_t count = 0;
  EXPECT_EQ(process.readSome(&c, 1, count, in(std::chrono::milliseconds(100))), Status::TimedOut);
  EXPECT_EQ(count, 0u);
  // A deadline already past gives up at once.
  EXPECT_EQ(process.readSome(&c, 1, count, FramingClock::now()), Status::TimedOut);
}

TEST(ServerProcess, WriteTakesInTheOutputOfABusyChild) {
  SV_REQUIRE_FAKE_SERVER();
  // The child writes far more than a pipe holds before it reads anything;
  // a write that only waited for room would never end.
  FakeServer fake(R"([{"flood":300000},{"read":1}])");
  ServerProcess process;
  ASSERT_TRUE(process.openPipes());
  ASSERT_TRUE(process.spawn(fakeWords(fake)));
  const std::string body = "{\"text\":\"" + std::string(1 << 20, 'b') + "\"}";
  std::string spill;
  ASSERT_TRUE(process.writeAll(frameMessage(body), in(std::chrono::milliseconds(20000)), spill));
  std::string rest;
  readToEnd(process, rest, in(std::chrono::milliseconds(200)));
  EXPECT_EQ(spill + rest, std::string(300000, 'x'));
  const std::vector<std::string> received = fake.awaitMessages(1);
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0], body);
}

TEST(ServerProcess, WriteIsBoundedWhenTheChildReadsNothing) {
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(R"([{"hang":true}])");
  ServerProcess process;
  ASSERT_TRUE(process.openPipes());
  ASSERT_TRUE(process.spawn(fakeWords(fake)));
  std::string spill;
  EXPECT_FALSE(process.writeAll(std::string(1 << 20, 'a'), in(std::chrono::milliseconds(100)), spill));
}

TEST(ServerProcess, TerminateKillsAndReaps) {
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(R"([{"hang":true}])");
  pid_t pid = -1;
  {
    ServerProcess process;
    ASSERT_TRUE(process.openPipes());
    ASSERT_TRUE(process.spawn(fakeWords(fake)));
    pid = process.processId();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(process.running());
    process.terminate();
    EXPECT_FALSE(process.running());
    EXPECT_EQ(process.inputWriteFd(), -1);
    EXPECT_EQ(process.outputReadFd(), -1);
    errno = 0;
    EXPECT_EQ(kill(pid, 0), -1) << "the child must be gone, not a zombie";
    EXPECT_EQ(errno, ESRCH);
    process.terminate();  // a second call does nothing
  }
  {
    ServerProcess process;
    ASSERT_TRUE(process.openPipes());
    ASSERT_TRUE(process.spawn(fakeWords(fake)));
    pid = process.processId();
  }
  errno = 0;
  EXPECT_EQ(kill(pid, 0), -1) << "the destructor must end and reap the child";
  EXPECT_EQ(errno, ESRCH);
}

}  // namespace
}  // namespace sorvane
