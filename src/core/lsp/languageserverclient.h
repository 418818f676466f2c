// Client of a language server run as a child process. The generator holds
// one and reaches it only through the operations below; every operation
// blocks its caller. Marks are asked for by 1-based line and column, hover
// texts by 0-based column and line.
#ifndef SORVANE_LSP_LANGUAGESERVERCLIENT_H
#define SORVANE_LSP_LANGUAGESERVERCLIENT_H

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sorvane {

// What the server marked at one source position.
struct MarkedRange {
  int length = 0;    // bytes of the line (the client asks for UTF-8 offsets)
  int kind = 0;      // legend index of a semantic token; 1 for an error diagnostic
  std::string text;  // token type name, or the diagnostic's message on one line
};

class LanguageServerClient {
 public:
  // An idle client: not started, no capabilities, logging and legacy off,
  // empty settings, server name and version "?", request counter 1, no delay.
  LanguageServerClient();
  // Ends a started server process and closes its pipes.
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

  // Current settings and what the server announced.
  bool logging() const { return logging_; }
  const std::string& executable() const { return executable_; }
  const std::string& workspace() const { return workspace_; }
  const std::vector<std::string>& options() const { return options_; }
  const std::string& syntax() const { return syntax_; }
  int initDelay() const { return initDelay_; }
  bool legacy() const { return legacy_; }
  const std::string& serverName() const { return serverName_; }
  const std::string& serverVersion() const { return serverVersion_; }
  int requestId() const { return requestId_; }

  // Marks the client started, forgets what a previous start recorded and
  // starts the executable with its options. False when the process cannot
  // be started, after writing "sorvane: CreateProcess failed\n" to stderr.
  bool startServer();
  // Sends initialize and waits for the reply; false on time-out, an error
  // reply, or when no server is running.
  bool initialize();
  // Sends the initialized notification, then waits the initialisation delay.
  void sendInitialized();

  // Opens the document on the server; false without sending when the path is
  // empty or the syntax differs from the client's, else true.
  bool didOpen(const std::string& path, const std::string& syntax);
  // Forgets all semantic tokens and diagnostics, then closes the document;
  // false without sending when the path is empty or the syntax differs.
  bool didClose(const std::string& path, const std::string& syntax);
  // Asks for the semantic tokens of the document and records them; false
  // when the server provides none or no usable reply comes.
  bool semanticTokensFull(const std::string& path);

  // The server announced hover support, or legacy mode is on.
  bool isHoverProvider() const { return hoverProvider_ || legacy_; }
  // The server announced semantic-token support.
  bool isSemanticTokensProvider() const { return semanticTokensProvider_; }

  // Hover text at a 0-based position of the document; "" when there is none
  // or the request failed.
  std::string hover(const std::string& path, int column, int line);

  // True when an error diagnostic starts at that 1-based position.
  bool isSyntaxError(int line, int column) const;
  // The error recorded at that position (default range when none).
  MarkedRange getSyntaxError(int line, int column) const;
  // True when the last semantic-token reply held a token at that position.
  bool isSemanticToken(int line, int column) const;
  // The semantic token recorded at that position (default range when none).
  MarkedRange getSemanticToken(int line, int column) const;

  // Sends "shutdown" as a notification; no reply is read.
  void sendShutdown();
  // Sends the exit notification.
  void sendExit();

 private:
  using Position = std::pair<int, int>;  // 1-based line, column

  bool started_ = false;
  bool hoverProvider_ = false;
  bool semanticTokensProvider_ = false;
  bool logging_ = false;
  bool legacy_ = false;
  std::string executable_;
  std::string workspace_;
  std::string syntax_;
  std::vector<std::string> options_;
  std::string serverName_ = "?";
  std::string serverVersion_ = "?";
  int requestId_ = 1;
  int initDelay_ = 0;
  std::vector<std::string> tokenLegend_;
  std::map<Position, MarkedRange> semanticTokens_;
  std::map<Position, MarkedRange> syntaxErrors_;
};

}  // namespace sorvane

#endif  // SORVANE_LSP_LANGUAGESERVERCLIENT_H
