// ServerProcess: a child program whose standard input and output are pipes
// to this process; its standard error is this process's own or /dev/null,
// never the output pipe. Started with an argument vector (never through a
// shell), pipes close-on-exec, ended and reaped when the object goes.
#ifndef SORVANE_LSP_SERVERPROCESS_H
#define SORVANE_LSP_SERVERPROCESS_H

#include <poll.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "lsp/messageframing.h"

namespace sorvane {

class ServerProcess : public ByteSource {
 public:
  ServerProcess() = default;
  // terminate().
  ~ServerProcess() override;

  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Creates the two pipes; false when either cannot be made (nothing is
  // kept open then). Called once, before spawn.
  bool openPipes();

  // Starts words[0] (searched on PATH when it holds no '/') with the words
  // as its arguments and this process's environment and directory; its
  // standard input reads the input pipe, its standard output writes the
  // output pipe, its standard error is this process's when showErrorOutput
  // is set and /dev/null otherwise. False when the pipes are not open, words
  // is empty or the program cannot be started (the pipes are closed then).
  bool spawn(const std::vector<std::string>& words, bool showErrorOutput = false);

  // A function called about every 50 ms while a read or write waits for the
  // child (an empty function: none).
  void setWaitHook(std::function<void()> hook) { waitHook_ = std::move(hook); }

  // True after a successful spawn until terminate.
  bool running() const { return pid_ > 0; }
  // The child's process id; -1 when none runs.
  pid_t processId() const { return pid_; }
  // This side's pipe ends (write end of the input pipe, read end of the
  // output pipe); -1 when not open.
  int inputWriteFd() const { return inputWrite_; }
  int outputReadFd() const { return outputRead_; }

  // Writes all bytes, waiting for room in the pipe no later than the
  // deadline; output that the child writes meanwhile is appended to spill so
  // that a child busy writing cannot block this write. False on a broken
  // pipe (the child has ended), a write error, the deadline, or no pipe.
  // A broken pipe never raises SIGPIPE in this process.
  bool writeAll(const std::string& bytes, FramingClock::time_point deadline, std::string& spill);

  // ByteSource: reads the child's output with poll, so that no read waits
  // past the deadline. Failed when no pipe is open.
  ReadStatus readSome(char* buffer, std::size_t capacity, std::size_t& count,
                      FramingClock::time_point deadline) override;
  // Sleeps for the duration (resumed after a signal).
  void pause(std::chrono::milliseconds duration) override;

  // Kills the child (SIGKILL), reaps it and closes all pipe ends; nothing
  // for what was never obtained. Safe to call more than once.
  void terminate();

 private:
  void closeAll();
  // poll on the descriptors until the deadline, in slices between which the
  // wait hook runs; poll's result.
  int pollUntil(pollfd* fds, int count, FramingClock::time_point deadline);

  std::function<void()> waitHook_;
  pid_t pid_ = -1;
  int inputRead_ = -1;    // child's standard input; closed here once spawned
  int inputWrite_ = -1;   // this side writes the child's standard input
  int outputRead_ = -1;   // this side reads the child's output
  int outputWrite_ = -1;  // child's standard output and error; closed here once spawned
};

}  // namespace sorvane

#endif  // SORVANE_LSP_SERVERPROCESS_H
