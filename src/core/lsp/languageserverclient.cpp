// LanguageServerClient: the server process, the reply loops of initialize,
// hover and semantic tokens, the notifications and the recorded marks.
#include "lsp/languageserverclient.h"

#include <picojson.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>
#include <utility>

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
  content << file.rdbuf();
  if (file.bad()) return std::string();
  return content.str();
}

}  // namespace

LanguageServerClient::LanguageServerClient() = default;

LanguageServerClient::~LanguageServerClient() {
  if (started_) process_.terminate();
}

void LanguageServerClient::reset() {
  semanticTokens_.clear();
  syntaxErrors_.clear();
  tokenTypes_.clear();
  tokenModifiers_.clear();
  hoverProvider_ = false;
  semanticTokensProvider_ = false;
  requestId_ = 1.0f;
  lastErrorCode_ = 0;
  lastErrorMessage_.clear();
  readBuffer_.clear();
  serverName_ = "?";
  serverVersion_ = "?";
}

bool LanguageServerClient::startServer() {
  reset();
  started_ = true;
  if (!process_.openPipes()) return false;
  std::string commandLine = executable_;
  for (const std::string& option : options_) commandLine += " " + option;
  if (logging_) std::cerr << "\nLSP CMD " << commandLine << "\n";
  if (!process_.spawn(splitAtBlanks(commandLine))) {
    std::cerr << "sorvane: CreateProcess failed\n";
    return false;
  }
  return true;
}

bool LanguageServerClient::sendMessage(const std::string& json) {
  const std::string frame = frameMessage(json);
  if (logging_) std::cerr << "LSP REQ:\n" << frame << "\n";
  return process_.writeAll(frame, Clock::now() + replyTimeLimit_, readBuffer_);
}

std::string LanguageServerClient::readMessage() {
  std::string message;
  if (!readFramedMessage(process_, readBuffer_, replyTimeLimit_, message)) return std::string();
  if (logging_)
    std::cerr << "LSP RES:\nContent-Length:" << message.size() << "\n\n" << message << "\n";
  return message;
}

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
  if (message.contains("error") && message.get("error").is<picojson::object>()) {
    const picojson::value& error = message.get("error");
    lastErrorCode_ = truncateToInt(error.get("code").get<double>());
    lastErrorMessage_ = error.get("message").get<std::string>();
    return false;
  }
  return true;
}

bool LanguageServerClient::isReplyTo(const picojson::value& message, float id) const {
  if (!message.contains("id")) return false;
  const picojson::value& messageId = message.get("id");
  if (messageId.is<double>()) return messageId.get<double>() == static_cast<double>(id);
  if (messageId.is<std::string>())
    return messageId.get<std::string>() == std::to_string(truncateToInt(id));
  return false;
}

std::string LanguageServerClient::readParsed(picojson::value& value) {
  const std::string text = readMessage();
  value = picojson::value();
  return picojson::parse(value, text);
}

bool LanguageServerClient::timeUp(Clock::time_point start) const {
  return Clock::now() - start >= replyTimeLimit_;
}

void LanguageServerClient::sleepMilliseconds(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

bool LanguageServerClient::initialize() {
  const float id = requestId_;
  requestId_ += 1.0f;
  sendMessage(initializeRequest(id, static_cast<double>(getpid()), workspace_));

  const Clock::time_point start = Clock::now();
  picojson::value reply;
  while (!timeUp(start)) {
    picojson::value message;
    const std::string parseError = readParsed(message);
    if (!checkReplyError(message, parseError)) return false;
    // A message without an id is taken as the reply; an id that is not a
    // number raises the type error.
    if (!message.contains("id") ||
        message.get("id").get<double>() == static_cast<double>(id)) {
      reply = std::move(message);
      break;
    }
    handleDiagnostics(message);
  }
  if (timeUp(start)) return false;

  if (legacy_) {
    hoverProvider_ = true;
    return true;
  }

  const picojson::value& result = reply.get("result");
  if (!result.is<picojson::object>()) return false;
  const picojson::value& capabilities = result.get("capabilities");
  if (!capabilities.is<picojson::object>()) return false;

  if (result.get("serverInfo").is<picojson::object>()) {
    const picojson::value& info = result.get("serverInfo");
    serverName_ = info.get("name").get<std::string>();
    // The version is optional in the protocol.
    if (info.contains("version")) serverVersion_ = info.get("version").get<std::string>();
  }

  // A missing hoverProvider means no hover; HoverOptions (an object) means hover.
  if (capabilities.contains("hoverProvider")) {
    const picojson::value& hover = capabilities.get("hoverProvider");
    hoverProvider_ = hover.is<picojson::object>() ? true : hover.get<bool>();
  }

  semanticTokensProvider_ = capabilities.contains("semanticTokensProvider");
  if (semanticTokensProvider_) {
    const picojson::value& provider = capabilities.get("semanticTokensProvider");
    const picojson::value& legend = provider.get("legend");
    const picojson::array& types = legend.get("tokenTypes").get<picojson::array>();
    const picojson::array& modifiers = legend.get("tokenModifiers").get<picojson::array>();
    for (std::size_t i = 0; i < types.size(); ++i)
      tokenTypes_.emplace(static_cast<int>(i), types[i].get<std::string>());
    for (std::size_t i = 0; i < modifiers.size(); ++i)
      tokenModifiers_.emplace(static_cast<int>(i), modifiers[i].get<std::string>());
  }
  return true;
}

void LanguageServerClient::sendNotification(const std::string& method, int delayMs) {
  sendMessage(notificationMessage(method));
  if (delayMs >= 1) {
    if (logging_) std::cerr << "waiting " << delayMs << "ms for language server\n";
    sleepMilliseconds(delayMs);
  }
}

void LanguageServerClient::sendInitialized() { sendNotification("initialized", initDelay_); }

void LanguageServerClient::sendShutdown() { sendNotification("shutdown", 0); }

void LanguageServerClient::sendExit() { sendNotification("exit", 0); }

bool LanguageServerClient::didOpen(const std::string& path, const std::string& syntax) {
  if (path.empty() || syntax != syntax_) return false;
  sendMessage(didOpenNotification(path, syntax_, fileContent(path)));
  return true;
}

bool LanguageServerClient::didClose(const std::string& path, const std::string& syntax) {
  semanticTokens_.clear();
  syntaxErrors_.clear();
  if (path.empty() || syntax != syntax_) return false;
  sendMessage(didCloseNotification(path));
  return true;
}

std::string LanguageServerClient::hover(const std::string& path, int column, int line) {
  if (path.empty()) return std::string();
  requestId_ += 1.0f;
  const float id = requestId_;
  if (!sendMessage(hoverRequest(id, path, line, column))) return std::string();
  if (initDelay_ >= 1) sleepMilliseconds(initDelay_);

  const Clock::time_point start = Clock::now();
  picojson::value reply;
  for (;;) {
    if (timeUp(start)) return std::string();
    picojson::value message;
    const std::string parseError = readParsed(message);
    if (!checkReplyError(message, parseError)) return std::string();
    if (isReplyTo(message, id)) {
      reply = std::move(message);
      break;
    }
    handleDiagnostics(message);
  }
  const picojson::value& result = reply.get("result");
  if (!result.is<picojson::object>()) return std::string();
  return hoverContentsText(result);
}

bool LanguageServerClient::semanticTokensFull(const std::string& path) {
  if (path.empty() || !semanticTokensProvider_) return false;
  requestId_ += 1.0f;
  const float id = requestId_;
  if (!sendMessage(semanticTokensRequest(id, path))) return false;

  const Clock::time_point start = Clock::now();
  picojson::value reply;
  while (!timeUp(start)) {
    picojson::value message;
    const std::string parseError = readParsed(message);
    if (!checkReplyError(message, parseError)) return false;
    if (isReplyTo(message, id)) {
      // A reply without a result object is passed over.
      if (message.get("result").is<picojson::object>()) {
        reply = std::move(message);
        break;
      }
      continue;
    }
    handleDiagnostics(message);
  }
  if (timeUp(start)) return false;

  const picojson::array& items = reply.get("result").get("data").get<picojson::array>();
  std::vector<int> data;
  data.reserve(items.size());
  for (const picojson::value& item : items) data.push_back(truncateToInt(item.get<double>()));
  return decodeSemanticTokens(data, tokenTypes_, semanticTokens_);
}

void LanguageServerClient::handleDiagnostics(const picojson::value& message) {
  if (!message.is<picojson::object>() || !message.contains("method")) return;
  if (message.get("method").get<std::string>() != "textDocument/publishDiagnostics") return;
  if (!message.contains("params")) return;
  const picojson::value& params = message.get("params");
  if (!params.contains("diagnostics")) return;
  const picojson::value& diagnostics = params.get("diagnostics");
  if (!diagnostics.is<picojson::array>()) return;
  for (const picojson::value& diagnostic : diagnostics.get<picojson::array>()) {
    try {
      MarkedPosition position;
      MarkedRange range;
      if (readErrorDiagnostic(diagnostic, position, range)) syntaxErrors_[position] = range;
    } catch (const std::runtime_error&) {
      // A malformed diagnostic is skipped; the others still count.
    }
  }
}

bool LanguageServerClient::isSyntaxError(int line, int column) const {
  return syntaxErrors_.count(MarkedPosition(line, column)) != 0;
}

MarkedRange LanguageServerClient::getSyntaxError(int line, int column) const {
  auto found = syntaxErrors_.find(MarkedPosition(line, column));
  return found != syntaxErrors_.end() ? found->second : MarkedRange();
}

bool LanguageServerClient::isSemanticToken(int line, int column) const {
  return semanticTokensProvider_ && semanticTokens_.count(MarkedPosition(line, column)) != 0;
}

MarkedRange LanguageServerClient::getSemanticToken(int line, int column) const {
  auto found = semanticTokens_.find(MarkedPosition(line, column));
  return found != semanticTokens_.end() ? found->second : MarkedRange();
}

}  // namespace sorvane
