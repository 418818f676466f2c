// LanguageServerClient: the server process, the reply loops of initialize,
// hover and semantic tokens, the notifications and the recorded marks.
#include "lsp/languageserverclient.h"

#include <picojson.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <utility>

#include "lsp/documenturi.h"
#include "lsp/jsonreading.h"
#include "lsp/protocolmessages.h"

namespace sorvane {

namespace {

// The command line split into words at blanks (spaces and tabs); nothing is
// quoted, so an option holding blanks becomes several words.
std::vector<std::string> splitAtBlanks(const std::string& commandLine) {
  std::vector<std::string> words;
  std::string word;
  for (char c : commandLine) {
    if (c == ' ' || c == '\t') {
      // The test drops the empty words that leading or repeated blanks would give: "a  b" yields
      // two words.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// The whole file, or "" when it cannot be opened or read.
std::string fileContent(const std::string& path) {
  std::ifstream file(path, std::ios::in | std::ios::binary);
  if (!file) return std::string();
  std::ostringstream content;
  // An empty file sets the fail state of the string stream, not the bad state of the file, and its
  // text is "" all the same.
  content << file.rdbuf();
  if (file.bad()) return std::string();
  return content.str();
}

// The limit of new clients.
std::chrono::nanoseconds& defaultReplyTimeLimit() {
  // Handed out by reference so that setDefaultReplyTimeLimit can change it; a client copies it
  // when constructed and keeps its own value from then on.
  static std::chrono::nanoseconds limit = std::chrono::seconds(10);
  return limit;
}

// Longest wait for the reply to shutdown.
constexpr std::chrono::seconds kShutdownWait{2};

// True when both paths name the same file: equal, or equal once resolved.
bool samePath(const std::string& a, const std::string& b) {
  if (a == b) return true;
  char* resolvedA = realpath(a.c_str(), nullptr);
  char* resolvedB = realpath(b.c_str(), nullptr);
  // A path that cannot be resolved, for instance because the file does not exist, gives a null
  // pointer and counts as different.
  const bool same = resolvedA != nullptr && resolvedB != nullptr && std::string(resolvedA) == resolvedB;
  std::free(resolvedA);
  std::free(resolvedB);
  return same;
}

// Tells the user that a message was passed over.
void warnUnreadable() {
  std::cerr << "sorvane: language server sent a message that cannot be read; skipped\n";
}

// The message that the empty text gives: what a failed read records.
const std::string& failedReadText() {
  // Taken from the parser itself, once, so that a failed read records the same wording as an empty
  // message would.
  static const std::string text = [] {
    picojson::value none;
    return parseReceived(std::string(), none);
  }();
  return text;
}

}  // namespace

LanguageServerClient::LanguageServerClient() : replyTimeLimit_(defaultReplyTimeLimit()) {}

LanguageServerClient::~LanguageServerClient() {
  // startServer sets started_ before it opens the pipes, so a start that failed halfway is
  // terminated here too.
  if (started_) process_.terminate();
}

void LanguageServerClient::setDefaultReplyTimeLimit(std::chrono::nanoseconds limit) {
  defaultReplyTimeLimit() = limit;
}

// Clears what one server session has learned and recorded. The settings, such as the executable,
// its options and the workspace, stay as they are and serve the next start.
void LanguageServerClient::reset() {
  semanticTokens_.clear();
  syntaxErrors_.clear();
  tokenTypes_.clear();
  tokenModifiers_.clear();
  hoverProvider_ = false;
  semanticTokensProvider_ = false;
  // Whole numbers in a float are exact up to 16777216, which the exact comparison in isReplyTo
  // depends on.
  requestId_ = 1.0f;
  lastErrorCode_ = 0;
  lastErrorMessage_.clear();
  readBuffer_.clear();
  serverName_ = "?";
  serverVersion_ = "?";
  condition_ = ServerCondition::Answering;
  hoverLost_ = false;
  semanticTokensLost_ = false;
  openDocument_.clear();
}

bool LanguageServerClient::startServer() {
  reset();
  started_ = true;
  if (!process_.openPipes()) return false;
  std::string commandLine = executable_;
  // Joined here and split again at blanks below, so the logged line shows the same words that the
  // process receives.
  for (const std::string& option : options_) commandLine += " " + option;
  if (logging_) std::cerr << "\nLSP CMD " << commandLine << "\n";
  if (!process_.spawn(splitAtBlanks(commandLine), serverErrorsShown_)) {
    std::cerr << "sorvane: CreateProcess failed\n";
    condition_ = ServerCondition::Ended;
    return false;
  }
  return true;
}

bool LanguageServerClient::sendMessage(const std::string& json) {
  const std::string frame = frameMessage(json);
  if (logging_) std::cerr << "LSP REQ:\n" << frame << "\n";
  // The write gets the same buffer that readFrame reads from, so bytes placed there stay available
  // to the next read.
  return process_.writeAll(frame, Clock::now() + replyTimeLimit_, readBuffer_);
}

bool LanguageServerClient::deliver(const std::string& json) {
  // Taken before the write sets its own deadline, so a write that used up its whole limit is sure
  // to count as time up. With a limit of ten seconds, a failure after one second means Ended.
  const Clock::time_point start = Clock::now();
  if (sendMessage(json)) return true;
  // A write fails early only when the server has gone.
  condition_ = timeUp(start) ? ServerCondition::NotResponding : ServerCondition::Ended;
  return false;
}

std::string LanguageServerClient::readMessage() {
  std::string message;
  // A timeout, a closed pipe and an unreadable frame all give "", so a caller that has to tell
  // them apart needs readFrame.
  return readFrame(message, replyTimeLimit_) == FrameRead::Message ? message : std::string();
}

FrameRead LanguageServerClient::readFrame(std::string& message, std::chrono::nanoseconds phaseLimit) {
  const FrameRead read = readFramedMessage(process_, readBuffer_, phaseLimit, message);
  if (read == FrameRead::Message && logging_)
    std::cerr << "LSP RES:\nContent-Length:" << message.size() << "\n\n" << message << "\n";
  return read;
}

// Leaves the outcome of this message alone in the last error fields: code 1 for text that did not
// parse, 2 for a value that is no object, otherwise the server's own code. The return value
// decides, because a server error without a numeric code fails with code 0.
bool LanguageServerClient::checkReplyError(const picojson::value& message,
                                           const std::string& parseError) {
  lastErrorCode_ = 0;
  lastErrorMessage_.clear();
  if (!parseError.empty()) {
    lastErrorCode_ = 1;
    lastErrorMessage_ = parseError;
    return false;
  }
  if (!message.is<picojson::object>()) {
    lastErrorCode_ = 2;
    lastErrorMessage_ = "could not initialize PicoJSON";
    return false;
  }
  // Only an object counts as an error, so a reply that carries "error": null is a success.
  if (const picojson::value* error = objectMember(&message, "error")) {
    double code = 0;
    if (numberMember(error, "code", code)) lastErrorCode_ = truncateToInt(code);
    if (const std::string* text = stringMember(error, "message")) lastErrorMessage_ = *text;
    return false;
  }
  return true;
}

bool LanguageServerClient::isReplyTo(const picojson::value& message, float id) const {
  // Requests from the server have ids of their own that may equal ours; the method member tells
  // them from replies.
  if (member(message, "method") != nullptr) return false;
  const picojson::value* messageId = member(message, "id");
  if (messageId == nullptr) return false;
  if (messageId->is<double>()) return messageId->get<double>() == static_cast<double>(id);
  // Some servers send the number back as text: the id 3.0 also matches "3".
  if (messageId->is<std::string>())
    return messageId->get<std::string>() == std::to_string(truncateToInt(id));
  return false;
}

bool LanguageServerClient::timeUp(Clock::time_point start) const {
  return Clock::now() - start >= replyTimeLimit_;
}

void LanguageServerClient::sleepMilliseconds(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Reads messages until the reply to id arrives. A timeout or a closed pipe changes condition_,
// while an error reply returns Failed and leaves it alone; callers use that difference to tell a
// lost server from a refused request.
LanguageServerClient::Wait LanguageServerClient::awaitReply(float id, std::chrono::nanoseconds limit,
                                                            bool initializing, picojson::value& reply) {
  const Clock::time_point start = Clock::now();
  for (;;) {
    // The remaining time is worked out again for every message, so a server that keeps sending
    // other messages cannot restart the wait.
    const std::chrono::nanoseconds left = limit - (Clock::now() - start);
    if (left <= std::chrono::nanoseconds::zero()) {
      condition_ = ServerCondition::NotResponding;
      return Wait::TimedOut;
    }
    std::string text;
    const FrameRead read = readFrame(text, left);
    if (read == FrameRead::TimedOut) {
      condition_ = ServerCondition::NotResponding;
      return Wait::TimedOut;
    }
    if (read == FrameRead::Closed) {
      condition_ = ServerCondition::Ended;
      // Records the failed read as the last error, with code 1; the result is ignored because this
      // path fails in any case.
      checkReplyError(picojson::value(), failedReadText());
      return Wait::Failed;
    }
    picojson::value message;
    const std::string parseError =
        read == FrameRead::Message ? parseReceived(text, message) : failedReadText();
    if (!parseError.empty() || !message.is<picojson::object>()) {
      // The fault is recorded but the wait goes on, since the reply may still follow; a good reply
      // clears the record again.
      checkReplyError(message, parseError);
      warnUnreadable();
      continue;
    }
    const bool response = member(message, "method") == nullptr;
    // While initializing, a response without an id is taken as the answer, because no other
    // request is under way then. Later the id has to match.
    if (response && (isReplyTo(message, id) || (initializing && member(message, "id") == nullptr))) {
      if (!checkReplyError(message, std::string())) return Wait::Failed;
      reply = std::move(message);
      return Wait::Reply;
    }
    // Late replies to requests given up earlier arrive here as well; having no method, they are
    // dropped without effect.
    handleOther(message);
  }
}

void LanguageServerClient::handleOther(const picojson::value& message) {
  // An id together with a method makes it a request, which the server may be waiting on; a
  // notification has no id and gets no answer.
  if (member(message, "id") != nullptr && member(message, "method") != nullptr)
    deliver(answerToServerRequest(message, workspace_));
  handleDiagnostics(message);
}

bool LanguageServerClient::initialize() {
  // Takes the number first and raises it afterwards, while the later requests raise it first.
  // After a reset this one is 1 and the next request is 3.
  const float id = requestId_;
  requestId_ += 1.0f;
  // A failed write is not handled here; awaitReply then finds the pipe closed or the time used up
  // and returns no reply.
  deliver(initializeRequest(id, static_cast<double>(getpid()), workspace_));

  picojson::value reply;
  if (awaitReply(id, replyTimeLimit_, true, reply) != Wait::Reply) return false;

  // In this mode the capabilities are not read: hover is assumed, and semantic tokens stay off as
  // reset left them.
  if (legacy_) {
    hoverProvider_ = true;
    return true;
  }

  const picojson::value* result = objectMember(&reply, "result");
  const picojson::value* capabilities = objectMember(result, "capabilities");
  if (capabilities == nullptr) return false;

  // The server information is optional, and a part that is missing keeps the "?" from reset.
  if (const picojson::value* info = objectMember(result, "serverInfo")) {
    if (const std::string* name = stringMember(info, "name")) serverName_ = *name;
    if (const std::string* version = stringMember(info, "version")) serverVersion_ = *version;
  }

  // A boolean, or HoverOptions (an object) for hover.
  const picojson::value* hover = member(capabilities, "hoverProvider");
  hoverProvider_ = hover != nullptr &&
                   ((hover->is<bool>() && hover->get<bool>()) || hover->is<picojson::object>());

  const picojson::value* provider = objectMember(capabilities, "semanticTokensProvider");
  semanticTokensProvider_ = provider != nullptr;
  // Without a provider this lookup and the ones below yield null, and fill then leaves the tables
  // empty.
  const picojson::value* legend = objectMember(provider, "legend");
  const auto fill = [](const picojson::array* names, std::map<int, std::string>& into) {
    if (names == nullptr) return;
    // The key is the position in the legend, which the token data refers to, so an entry that is
    // no string is skipped without moving the others: "type", 5, "class" gives the keys 0 and 2.
    for (std::size_t i = 0; i < names->size() && i <= static_cast<std::size_t>(INT_MAX); ++i)
      if ((*names)[i].is<std::string>()) into.emplace(static_cast<int>(i), (*names)[i].get<std::string>());
  };
  fill(arrayMember(legend, "tokenTypes"), tokenTypes_);
  fill(arrayMember(legend, "tokenModifiers"), tokenModifiers_);
  return true;
}

void LanguageServerClient::sendNotification(const std::string& method, int delayMs) {
  deliver(notificationMessage(method));
  // The pause also follows a failed delivery; zero or a negative delay means none.
  if (delayMs >= 1) {
    if (logging_) std::cerr << "waiting " << delayMs << "ms for language server\n";
    sleepMilliseconds(delayMs);
  }
}

void LanguageServerClient::sendInitialized() { sendNotification("initialized", initDelay_); }

void LanguageServerClient::sendShutdown() {
  requestId_ += 1.0f;
  const float id = requestId_;
  const bool answering = condition_ == ServerCondition::Answering;
  // The request is written even to a server that stopped answering, but its reply is awaited only
  // if the server was answering before.
  if (!deliver(shutdownRequest(id)) || !answering) return;
  picojson::value reply;
  // At most two seconds, or the client's own limit if that is shorter. The reply is thrown away,
  // since only its arrival matters.
  awaitReply(id, std::min<std::chrono::nanoseconds>(replyTimeLimit_, kShutdownWait), false, reply);
}

void LanguageServerClient::sendExit() { sendNotification("exit", 0); }

// False means the document is not for this server, while true does not promise delivery: a failed
// write shows in condition_. A file that cannot be read is opened with empty text.
bool LanguageServerClient::didOpen(const std::string& path, const std::string& syntax) {
  if (path.empty() || syntax != syntax_) return false;
  // A server that was too slow for one document gets another chance with the next. One that has
  // ended stays ended.
  if (condition_ == ServerCondition::NotResponding) condition_ = ServerCondition::Answering;
  hoverLost_ = false;
  semanticTokensLost_ = false;
  // Made absolute because handleDiagnostics compares it with the path taken from the server's URI.
  openDocument_ = absolutePath(path);
  deliver(didOpenNotification(path, syntax_, fileContent(path)));
  return true;
}

bool LanguageServerClient::didClose(const std::string& path, const std::string& syntax) {
  // The marks go before the test below, so they are dropped even when the document is not for this
  // server.
  semanticTokens_.clear();
  syntaxErrors_.clear();
  if (path.empty() || syntax != syntax_) return false;
  openDocument_.clear();
  deliver(didCloseNotification(path));
  return true;
}

// Both a position without hover text and a failed request give ""; hoverLost_ is set when the
// server is to blame. Column comes before line here, but hoverRequest takes the line first.
std::string LanguageServerClient::hover(const std::string& path, int column, int line) {
  if (path.empty()) return std::string();
  // Every text asked for takes a request number, also one not sent.
  requestId_ += 1.0f;
  const float id = requestId_;
  if (condition_ != ServerCondition::Answering) {
    hoverLost_ = true;
    return std::string();
  }
  if (!deliver(hoverRequest(id, path, line, column))) {
    hoverLost_ = true;
    return std::string();
  }
  if (initDelay_ >= 1) sleepMilliseconds(initDelay_);

  picojson::value reply;
  if (awaitReply(id, replyTimeLimit_, false, reply) != Wait::Reply) {
    // An error reply leaves the server answering, so it counts as no text rather than as a lost
    // one.
    hoverLost_ = condition_ != ServerCondition::Answering;
    return std::string();
  }
  const picojson::value* result = objectMember(&reply, "result");
  return result != nullptr ? hoverContentsText(*result) : std::string();
}

// Unlike hover, this takes a request number only once the checks have passed. The tokens go into
// semanticTokens_, and a false result with semanticTokensLost_ unset means the server offered or
// returned none that can be used.
bool LanguageServerClient::semanticTokensFull(const std::string& path) {
  if (path.empty() || !semanticTokensProvider_) return false;
  if (condition_ != ServerCondition::Answering) {
    semanticTokensLost_ = true;
    return false;
  }
  requestId_ += 1.0f;
  const float id = requestId_;
  if (!deliver(semanticTokensRequest(id, path))) {
    semanticTokensLost_ = true;
    return false;
  }

  picojson::value reply;
  if (awaitReply(id, replyTimeLimit_, false, reply) != Wait::Reply) {
    semanticTokensLost_ = condition_ != ServerCondition::Answering;
    return false;
  }
  // A null result: the server has no tokens for the document.
  const picojson::array* items = arrayMember(objectMember(&reply, "result"), "data");
  if (items == nullptr) return false;
  std::vector<int> data;
  data.reserve(items->size());
  for (const picojson::value& item : *items) {
    // Each token's position is relative to the one before, so a single bad value would misplace
    // the rest; the whole list is refused before any token is stored.
    if (!item.is<double>()) return false;
    data.push_back(truncateToInt(item.get<double>()));
  }
  return decodeSemanticTokens(data, tokenTypes_, semanticTokens_);
}

void LanguageServerClient::handleDiagnostics(const picojson::value& message) {
  const std::string* method = stringMember(&message, "method");
  if (method == nullptr || *method != "textDocument/publishDiagnostics") return;
  const picojson::value* params = member(message, "params");
  const picojson::array* diagnostics = arrayMember(params, "diagnostics");
  if (diagnostics == nullptr) return;
  // Late diagnostics of a document closed before belong to no position here.
  if (const std::string* uri = stringMember(params, "uri")) {
    std::string path;
    // Compared as files and not only as text, because a server may name the document by its
    // resolved path when ours goes through a link. Diagnostics without a URI skip this test and
    // are recorded.
    if (openDocument_.empty() || !pathFromDocumentUri(*uri, path) || !samePath(path, openDocument_))
      return;
  }
  for (const picojson::value& diagnostic : *diagnostics) {
    MarkedPosition position;
    MarkedRange range;
    // Ranges are keyed by their position, so a later diagnostic at the same position replaces the
    // earlier range.
    if (readErrorDiagnostic(diagnostic, position, range)) syntaxErrors_[position] = range;
  }
}

bool LanguageServerClient::isSyntaxError(int line, int column) const {
  return syntaxErrors_.count(MarkedPosition(line, column)) != 0;
}

MarkedRange LanguageServerClient::getSyntaxError(int line, int column) const {
  auto found = syntaxErrors_.find(MarkedPosition(line, column));
  // A position without an error gives a default range; isSyntaxError tells the two cases apart.
  return found != syntaxErrors_.end() ? found->second : MarkedRange();
}

bool LanguageServerClient::isSemanticToken(int line, int column) const {
  // Also false for a server that announced no semantic tokens; getSemanticToken looks in the map
  // alone.
  return semanticTokensProvider_ && semanticTokens_.count(MarkedPosition(line, column)) != 0;
}

MarkedRange LanguageServerClient::getSemanticToken(int line, int column) const {
  auto found = semanticTokens_.find(MarkedPosition(line, column));
  return found != semanticTokens_.end() ? found->second : MarkedRange();
}

}  // namespace sorvane
