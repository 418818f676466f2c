// LanguageServerClient: the idle client and the answers it gives while no
// server process runs.
#include "lsp/languageserverclient.h"

#include <iostream>

namespace sorvane {

LanguageServerClient::LanguageServerClient() = default;

LanguageServerClient::~LanguageServerClient() = default;

bool LanguageServerClient::startServer() {
  started_ = true;
  hoverProvider_ = false;
  semanticTokensProvider_ = false;
  tokenLegend_.clear();
  semanticTokens_.clear();
  syntaxErrors_.clear();
  requestId_ = 1;
  // No process can be started by this client.
  std::cerr << "sorvane: CreateProcess failed\n";
  return false;
}

bool LanguageServerClient::initialize() { return false; }

void LanguageServerClient::sendInitialized() {}

bool LanguageServerClient::didOpen(const std::string& path, const std::string& syntax) {
  return !path.empty() && syntax == syntax_;
}

bool LanguageServerClient::didClose(const std::string& path, const std::string& syntax) {
  semanticTokens_.clear();
  syntaxErrors_.clear();
  return !path.empty() && syntax == syntax_;
}

bool LanguageServerClient::semanticTokensFull(const std::string&) { return false; }

std::string LanguageServerClient::hover(const std::string&, int, int) { return std::string(); }

bool LanguageServerClient::isSyntaxError(int line, int column) const {
  return syntaxErrors_.count(Position(line, column)) != 0;
}

MarkedRange LanguageServerClient::getSyntaxError(int line, int column) const {
  auto found = syntaxErrors_.find(Position(line, column));
  return found != syntaxErrors_.end() ? found->second : MarkedRange();
}

bool LanguageServerClient::isSemanticToken(int line, int column) const {
  return semanticTokensProvider_ && semanticTokens_.count(Position(line, column)) != 0;
}

MarkedRange LanguageServerClient::getSemanticToken(int line, int column) const {
  auto found = semanticTokens_.find(Position(line, column));
  return found != semanticTokens_.end() ? found->second : MarkedRange();
}

void LanguageServerClient::sendShutdown() {}

void LanguageServerClient::sendExit() {}

}  // namespace sorvane
