// CodeGenerator: the language-server operations of the front ends. The
// client is reached only through these.
#include "engine/codegenerator.h"

#include <vector>

namespace sorvane {

// Runs a language-server session by passing its steps to lspClient, while keeping in the generator
// the open document's path and whether semantic tokens were loaded. A start configures the client,
// launches the server and then initializes it, returning 1 if the launch fails and 2 if
// initializing does. Documents are opened and tokens fetched on the running server. The report
// turns the client's condition into one message, empty when there is nothing to tell.
int CodeGenerator::startLanguageServer(const std::string& executable,
                                       const std::vector<std::string>& options,
                                       const std::string& workspace, const std::string& syntax,
                                       int delay, int verbosity, bool legacy) {
  // A repeated start counts as success, but its arguments are ignored, even a different executable
  // or workspace.
  if (lspClient.isStarted()) return 0;
  lspClient.setLogging(verbosity > 1);
  lspClient.setServerErrorsShown(verbosity > 0);
  lspClient.setExecutable(executable);
  lspClient.setWorkspace(workspace);
  lspClient.setOptions(options);
  lspClient.setSyntax(syntax);
  lspClient.setInitDelay(delay);
  lspClient.setLegacy(legacy);
  if (!lspClient.startServer()) return 1;
  if (!lspClient.initialize()) return 2;
  // Semantic types are numbered from 1; without a loaded syntax they get no class here, yet the
  // start still succeeds.
  if (currentSyntax) {
    for (int i = 1; i <= theme.semanticTypeCount(); ++i) currentSyntax->classIndexFor(i, "st");
  }
  lspClient.sendInitialized();
  // Must follow the loop, so that the tags are built from the classes as it leaves them.
  buildKeywordTags();
  return 0;
}

void CodeGenerator::stopLanguageServer() {
  // The protocol wants the shutdown request before the exit notification.
  lspClient.sendShutdown();
  lspClient.sendExit();
}

bool CodeGenerator::openDocumentOnServer(const std::string& path, const std::string& syntax) {
  // Set whatever didOpen returns, so a failed open leaves the path in place too.
  hoverDocumentPath = path;
  return lspClient.didOpen(path, syntax);
}

bool CodeGenerator::closeDocumentOnServer(const std::string& path, const std::string& syntax) {
  hoverDocumentPath.clear();
  return lspClient.didClose(path, syntax);
}

bool CodeGenerator::fetchSemanticTokens(const std::string& path, const std::string&) {
  semanticTokensLoaded = lspClient.semanticTokensFull(path);
  return semanticTokensLoaded;
}

std::string CodeGenerator::languageServerReport(const std::string& document) const {
  const ServerCondition condition = lspClient.condition();
  if (condition == ServerCondition::Answering) return std::string();
  std::vector<std::string> lost;
  if (lspClient.hoverTextsLost()) lost.push_back("hover texts");
  if (lspClient.semanticTokensLost()) lost.push_back("semantic colours");
  // Error marks count as lost only once the server has ended, not while it merely fails to
  // respond.
  if (condition == ServerCondition::Ended && syntaxErrorsLoaded) lost.push_back("error marks");
  if (lost.empty()) return std::string();
  std::string features = lost.front();
  // The last item is joined with "and": three losses give "hover texts, semantic colours and error
  // marks", two give no comma.
  for (std::size_t i = 1; i < lost.size(); ++i) features += (i + 1 == lost.size() ? " and " : ", ") + lost[i];
  if (condition == ServerCondition::NotResponding)
    return "language server not responding; " + features + " disabled for " + document;
  return "language server has ended; " + features + " lost for " + document;
}

bool CodeGenerator::serverProvidesHover() const { return lspClient.isHoverProvider(); }

bool CodeGenerator::serverProvidesSemanticTokens() const {
  return lspClient.isSemanticTokensProvider();
}

}  // namespace sorvane
