// ServerProcess on POSIX: pipe2 with O_CLOEXEC, posix_spawnp with an
// argument vector, poll for every wait, SIGKILL and waitpid at the end.
#include "lsp/serverprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <thread>

extern char** environ;

namespace sorvane {

namespace {

// Milliseconds from now to the deadline for poll: 0 when it has passed,
// rounded up so that a wait does not end just before it.
int pollTimeout(FramingClock::time_point deadline) {
  const auto left = deadline - FramingClock::now();
  if (left <= FramingClock::duration::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

// Longest poll between two calls of the wait hook.
constexpr int kHookSliceMs = 50;

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Moves a descriptor to 3 or above (keeping close-on-exec), so that the
// child's dup2 onto 0, 1 and 2 never meets one of the pipe ends itself.
bool keepAboveStandardStreams(int& fd) {
  if (fd > 2) return true;
  const int moved = fcntl(fd, F_DUPFD_CLOEXEC, 3);
  if (moved < 0) return false;
  close(fd);
  fd = moved;
  return true;
}

bool openPipe(int& readEnd, int& writeEnd) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  readEnd = ends[0];
  writeEnd = ends[1];
  if (keepAboveStandardStreams(readEnd) && keepAboveStandardStreams(writeEnd)) return true;
  closeFd(readEnd);
  closeFd(writeEnd);
  return false;
}

// SIGPIPE held back on this thread while writing: a write to a child that
// has ended then fails with EPIPE instead of ending this process. The
// process-wide disposition is left alone.
class SigpipeHold {
 public:
  SigpipeHold() {
    sigemptyset(&pipeSet_);
    sigaddset(&pipeSet_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSet_, &previousMask_);
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    alreadyPending_ = sigismember(&pending, SIGPIPE) == 1;
  }
  ~SigpipeHold() {
    if (brokenPipe_ && !alreadyPending_) {
      const timespec zero{0, 0};
      while (sigtimedwait(&pipeSet_, nullptr, &zero) < 0 && errno == EINTR) {
      }
    }
    pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  }
  SigpipeHold(const SigpipeHold&) = delete;
  SigpipeHold& operator=(const SigpipeHold&) = delete;

  // The write failed with EPIPE: the signal it raised is taken away.
  void brokenPipe() { brokenPipe_ = true; }

 private:
  sigset_t pipeSet_;
  sigset_t previousMask_;
  bool alreadyPending_ = false;
  bool brokenPipe_ = false;
};

}  // namespace

ServerProcess::~ServerProcess() { terminate(); }

bool ServerProcess::openPipes() {
  if (inputWrite_ >= 0 || outputRead_ >= 0) return false;
  if (!openPipe(outputRead_, outputWrite_)) return false;
  if (!openPipe(inputRead_, inputWrite_)) {
    closeAll();
    return false;
  }
  return true;
}

bool ServerProcess::spawn(const std::vector<std::string>& words, bool showErrorOutput) {
  if (pid_ > 0) return false;
  if (words.empty() || inputRead_ < 0 || outputWrite_ < 0) {
    closeAll();
    return false;
  }

  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) {
    closeAll();
    return false;
  }
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&actions);
    closeAll();
    return false;
  }
  // dup2 clears close-on-exec on the copies, so the child keeps exactly
  // these three; every other descriptor of ours is close-on-exec.
  // The error output stays out of the protocol pipe: a log line between a
  // header and its body would break the frame.
  bool ready = posix_spawn_file_actions_adddup2(&actions, inputRead_, STDIN_FILENO) == 0 &&
               posix_spawn_file_actions_adddup2(&actions, outputWrite_, STDOUT_FILENO) == 0 &&
               (showErrorOutput ||
                posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0) == 0);
  // The child starts with no blocked signals and the default SIGPIPE.
  sigset_t noSignals;
  sigemptyset(&noSignals);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  ready = ready && posix_spawnattr_setsigmask(&attributes, &noSignals) == 0 &&
          posix_spawnattr_setsigdefault(&attributes, &defaults) == 0 &&
          posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;

  pid_t child = -1;
  const int result =
      ready ? posix_spawnp(&child, argv[0], &actions, &attributes, argv.data(), environ) : -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (result != 0) {
    // Nothing will ever talk on these pipes.
    closeAll();
    return false;
  }

  pid_ = child;
  // Only the child holds its ends now: its exit closes the output pipe (a
  // read then sees the end) and the input pipe (a write then fails).
  closeFd(inputRead_);
  closeFd(outputWrite_);
  // Writes wait in poll, never in write itself.
  const int flags = fcntl(inputWrite_, F_GETFL);
  if (flags >= 0) fcntl(inputWrite_, F_SETFL, flags | O_NONBLOCK);
  return true;
}

bool ServerProcess::writeAll(const std::string& bytes, FramingClock::time_point deadline,
                             std::string& spill) {
  if (inputWrite_ < 0) return false;
  SigpipeHold hold;
  bool outputOpen = outputRead_ >= 0;
  std::size_t done = 0;
  char drain[4096];
  while (done < bytes.size()) {
    const ssize_t written = write(inputWrite_, bytes.data() + done, bytes.size() - done);
    if (written > 0) {
      done += static_cast<std::size_t>(written);
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno == EPIPE) {
      hold.brokenPipe();
      return false;
    }
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;

    // The pipe is full: wait for room, taking in what the child writes.
    pollfd fds[2] = {{inputWrite_, POLLOUT, 0}, {outputRead_, POLLIN, 0}};
    if (FramingClock::now() >= deadline) return false;
    const int ready = pollUntil(fds, outputOpen ? 2 : 1, deadline);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if (outputOpen && (fds[1].revents & (POLLIN | POLLHUP | POLLERR))) {
      const ssize_t got = read(outputRead_, drain, sizeof drain);
      if (got > 0)
        spill.append(drain, static_cast<std::size_t>(got));
      else if (got == 0 || (errno != EINTR && errno != EAGAIN))
        outputOpen = false;
    }
  }
  return true;
}

ByteSource::ReadStatus ServerProcess::readSome(char* buffer, std::size_t capacity,
                                               std::size_t& count,
                                               FramingClock::time_point deadline) {
  count = 0;
  if (outputRead_ < 0 || capacity == 0) return ReadStatus::Failed;
  for (;;) {
    pollfd fd = {outputRead_, POLLIN, 0};
    const int ready = pollUntil(&fd, 1, deadline);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return ReadStatus::Failed;
    }
    if (ready == 0) {
      if (FramingClock::now() >= deadline) return ReadStatus::TimedOut;
      continue;
    }
    const ssize_t got = read(outputRead_, buffer, capacity);
    if (got > 0) {
      count = static_cast<std::size_t>(got);
      return ReadStatus::Data;
    }
    if (got == 0) return ReadStatus::EndOfStream;
    if (errno == EINTR || errno == EAGAIN) continue;
    return ReadStatus::Failed;
  }
}

int ServerProcess::pollUntil(pollfd* fds, int count, FramingClock::time_point deadline) {
  if (!waitHook_) return poll(fds, static_cast<nfds_t>(count), pollTimeout(deadline));
  for (;;) {
    const int timeout = pollTimeout(deadline);
    const int ready = poll(fds, static_cast<nfds_t>(count), timeout < kHookSliceMs ? timeout : kHookSliceMs);
    if (ready != 0 || timeout <= kHookSliceMs) return ready;
    waitHook_();
  }
}

void ServerProcess::pause(std::chrono::milliseconds duration) {
  std::this_thread::sleep_for(duration);
}

void ServerProcess::terminate() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  closeAll();
}

void ServerProcess::closeAll() {
  closeFd(inputRead_);
  closeFd(inputWrite_);
  closeFd(outputRead_);
  closeFd(outputWrite_);
}

}  // namespace sorvane
