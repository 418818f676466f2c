// Client of a language server run as a child process, spoken to with
// JSON-RPC 2.0 messages in Content-Length frames over the child's standard
// input and output. The generator holds one and reaches it only through the
// operations below; every operation blocks its caller, and every wait for
// the server is bounded by the reply time limit (10 seconds). Marks are
// asked for by 1-based line and column, hover texts by 0-based column and
// line.
//
// Everything received is read defensively: a member of the wrong JSON type
// counts as absent, a message that cannot be parsed is skipped with a
// warning on standard error, requests of the server are answered, and no
// JSON library error leaves the client.
#ifndef SORVANE_LSP_LANGUAGESERVERCLIENT_H
#define SORVANE_LSP_LANGUAGESERVERCLIENT_H

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lsp/markedrange.h"
#include "lsp/serverprocess.h"

namespace picojson {
class value;
}  // namespace picojson

namespace sorvane {

// How the server behaved towards the open document.
enum class ServerCondition {
  Answering,      // every request so far was answered
  NotResponding,  // a request went unanswered within the time limit
  Ended,          // the server closed its pipes or ended
};

class LanguageServerClient {
 public:
  // An idle client: not started, no capabilities, logging and legacy off,
  // empty settings, server name and version "?", request counter 1, no delay.
  LanguageServerClient();
  // Ends a started server process (killed and reaped) and closes its pipes;
  // sends nothing.
  ~LanguageServerClient();

  LanguageServerClient(const LanguageServerClient&) = delete;
  LanguageServerClient& operator=(const LanguageServerClient&) = delete;

  // True once startServer was called, whether or not the start succeeded.
  bool isStarted() const { return started_; }

  // Settings, used by the next startServer.
  void setLogging(bool on) { logging_ = on; }
  void setExecutable(const std::string& executable) { executable_ = executable; }
  void setWorkspace(const std::string& workspace) { workspace_ = workspace; }
  void setOptions(const std::vector<std::string>& options) { options_ = options; }
  void setSyntax(const std::string& syntax) { syntax_ = syntax; }
  void setInitDelay(int milliseconds) { initDelay_ = milliseconds; }
  void setLegacy(bool on) { legacy_ = on; }
  // Whether the server's error output goes to this program's standard error
  // (else to /dev/null); used by the next startServer.
  void setServerErrorsShown(bool on) { serverErrorsShown_ = on; }
  // How long each wait for the server may last (10 seconds by default): each
  // phase of a message read, each reply loop and each write.
  void setReplyTimeLimit(std::chrono::nanoseconds limit) { replyTimeLimit_ = limit; }
  // The limit that new clients start with (10 seconds unless changed).
  static void setDefaultReplyTimeLimit(std::chrono::nanoseconds limit);
  // A function called about every 50 ms while the client waits for the
  // server, so that a window can repaint (an empty function: none).
  void setWaitHook(std::function<void()> hook) { process_.setWaitHook(std::move(hook)); }

  // Current settings and what the server announced.
  bool logging() const { return logging_; }
  const std::string& executable() const { return executable_; }
  const std::string& workspace() const { return workspace_; }
  const std::vector<std::string>& options() const { return options_; }
  const std::string& syntax() const { return syntax_; }
  int initDelay() const { return initDelay_; }
  bool legacy() const { return legacy_; }
  std::chrono::nanoseconds replyTimeLimit() const { return replyTimeLimit_; }
  const std::string& serverName() const { return serverName_; }
  const std::string& serverVersion() const { return serverVersion_; }
  // The request counter cut toward zero.
  int requestId() const { return static_cast<int>(requestId_); }

  // Copies of the server's name and version ("?" until announced).
  std::string getServerName() const { return serverName_; }
  std::string getServerVersion() const { return serverVersion_; }
  // Code and text of the last reply failure found by checkReplyError.
  int getErrorCode() const { return lastErrorCode_; }
  std::string getErrorMessage() const { return lastErrorMessage_; }
  // Number of entries in the semantic-token legend.
  int getTokenTypeCount() const { return static_cast<int>(tokenTypes_.size()); }
  // The legend's type and modifier names by index.
  const std::map<int, std::string>& tokenTypes() const { return tokenTypes_; }
  const std::map<int, std::string>& tokenModifiers() const { return tokenModifiers_; }
  // The child process and its pipes (not running before a successful start).
  const ServerProcess& process() const { return process_; }

  // Forgets what a previous server announced and sent: capabilities, legend,
  // tokens, errors, error code and text, unread bytes; request counter 1,
  // name and version "?". Settings and the started flag stay.
  void reset();

  // Marks the client started, resets it and starts the executable with its
  // options (the command line split into words at blanks) as a child
  // process. False when the pipes cannot be made, or, after writing
  // "sorvane: CreateProcess failed\n" to standard error, when the process
  // cannot be started.
  bool startServer();

  // Frames and writes one message; true when the whole frame was written.
  bool sendMessage(const std::string& json);
  // Reads one framed message; its body, or "" on failure or time-out.
  std::string readMessage();
  // Tests a parsed message (parseError: picojson's error text, "" when the
  // text parsed): true when usable; false after recording code 1 (parse
  // error), 2 (no object) or the "code" and "message" of an "error" object
  // (0 and "" for members of the wrong type).
  bool checkReplyError(const picojson::value& message, const std::string& parseError);
  // True when the message is a response (no "method") whose "id" is the
  // number id, or the string of id cut toward zero.
  bool isReplyTo(const picojson::value& message, float id) const;

  // Sends initialize and waits for the reply; false on time-out, a failed
  // read, an error reply, or (outside legacy mode) a reply without a
  // "result" object holding a "capabilities" object. In legacy mode any
  // reply makes the server a hover provider. The server's notifications and
  // requests meanwhile are handled, never taken for the reply.
  bool initialize();
  // Sends the notification; then pauses delayMs milliseconds when it is 1
  // or more (logged as "waiting <n>ms for language server").
  void sendNotification(const std::string& method, int delayMs);
  // Sends the initialized notification, then waits the initialisation delay.
  void sendInitialized();
  // Sends the shutdown request and waits for its reply at most 2 seconds
  // (not at all when the server is not answering).
  void sendShutdown();
  // Sends the exit notification.
  void sendExit();

  // Opens the document on the server (its whole file as the text, "" when
  // unreadable); false without sending when the path is empty or the syntax
  // differs from the client's, else true. A server that did not answer for
  // the previous document is asked again.
  bool didOpen(const std::string& path, const std::string& syntax);
  // Forgets all semantic tokens and errors, then closes the document; false
  // without sending when the path is empty or the syntax differs.
  bool didClose(const std::string& path, const std::string& syntax);
  // Asks for the semantic tokens of the document and records them; true when
  // the reply was decoded; false when the server provides none, the request
  // cannot be sent, no usable reply comes or its data is no multiple of 5.
  bool semanticTokensFull(const std::string& path);
  // Records the error diagnostics of a textDocument/publishDiagnostics
  // notification; other messages are ignored, malformed diagnostics
  // skipped, and so are the diagnostics of a "uri" other than the open
  // document's (without an open document, of any "uri").
  void handleDiagnostics(const picojson::value& message);

  // How the server behaved since the document was opened.
  ServerCondition condition() const { return condition_; }
  // A hover text or the semantic tokens of the open document were asked for
  // and not received because the server stopped answering or ended.
  bool hoverTextsLost() const { return hoverLost_; }
  bool semanticTokensLost() const { return semanticTokensLost_; }

  // The server announced hover support, or legacy mode is on.
  bool isHoverProvider() const { return hoverProvider_ || legacy_; }
  // The server announced semantic-token support.
  bool isSemanticTokensProvider() const { return semanticTokensProvider_; }

  // Hover text at a 0-based position of the document; "" when there is none
  // or the request failed. After a request that went unanswered, nothing is
  // asked until the next document.
  std::string hover(const std::string& path, int column, int line);

  // True when an error diagnostic starts at that 1-based position.
  bool isSyntaxError(int line, int column) const;
  // The error recorded at that position (default range when none).
  MarkedRange getSyntaxError(int line, int column) const;
  // True when the server provides semantic tokens and one was recorded at
  // that position.
  bool isSemanticToken(int line, int column) const;
  // The semantic token recorded at that position (default range when none).
  MarkedRange getSemanticToken(int line, int column) const;

 private:
  using Clock = FramingClock;

  // How a wait for a reply ended.
  enum class Wait { Reply, Failed, TimedOut };

  // Reads messages until the reply to id arrives (into reply), handing every
  // other message on; Failed when the server ended or sent an error reply
  // (recorded by checkReplyError), TimedOut after the limit. In the
  // initialize exchange (initializing set) a response without "id" counts
  // as the reply.
  Wait awaitReply(float id, std::chrono::nanoseconds limit, bool initializing, picojson::value& reply);
  // A message that is not the awaited reply: requests are answered,
  // diagnostics recorded, anything else ignored.
  void handleOther(const picojson::value& message);
  // sendMessage, noting a server that ended or does not read.
  bool deliver(const std::string& json);
  // Reads one framed message, each phase limited to phaseLimit (logged).
  FrameRead readFrame(std::string& message, std::chrono::nanoseconds phaseLimit);
  // True when the reply time limit has passed since start.
  bool timeUp(Clock::time_point start) const;
  // Pauses for the milliseconds (resumed after a signal).
  static void sleepMilliseconds(int milliseconds);

  bool started_ = false;
  bool serverErrorsShown_ = false;
  ServerCondition condition_ = ServerCondition::Answering;
  bool hoverLost_ = false;
  bool semanticTokensLost_ = false;
  std::string openDocument_;  // absolute path of the open document
  bool hoverProvider_ = false;
  bool semanticTokensProvider_ = false;
  bool logging_ = false;
  bool legacy_ = false;
  std::string executable_;
  std::string workspace_;
  std::string serverName_ = "?";
  std::string serverVersion_ = "?";
  std::string syntax_;
  std::vector<std::string> options_;
  std::map<int, std::string> tokenTypes_;
  std::map<int, std::string> tokenModifiers_;
  MarkedRangeMap semanticTokens_;
  MarkedRangeMap syntaxErrors_;
  int initDelay_ = 0;
  ServerProcess process_;
  float requestId_ = 1.0f;
  int lastErrorCode_ = 0;
  std::string lastErrorMessage_;
  std::string readBuffer_;
  std::chrono::nanoseconds replyTimeLimit_;
};

}  // namespace sorvane

#endif  // SORVANE_LSP_LANGUAGESERVERCLIENT_H
