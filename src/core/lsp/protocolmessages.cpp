// The client's outgoing message texts and the decoders of what it reads.
#include "lsp/protocolmessages.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <utility>

namespace sorvane {

namespace {

using picojson::array;
using picojson::object;
using picojson::value;

value stringArray(const std::vector<std::string>& names) {
  array items;
  items.reserve(names.size());
  for (const std::string& name : names) items.emplace_back(name);
  return value(items);
}

value textDocument(const std::string& path) {
  object document;
  document["uri"] = value(documentUri(path));
  return value(document);
}

std::string message(const std::string& method, const object& params) {
  object top;
  top["jsonrpc"] = value("2.0");
  top["method"] = value(method);
  top["params"] = value(params);
  return value(top).serialize();
}

std::string request(double id, const std::string& method, const object& params) {
  object top;
  top["jsonrpc"] = value("2.0");
  top["id"] = value(id);
  top["method"] = value(method);
  top["params"] = value(params);
  return value(top).serialize();
}

// A position that fits the 1-based int coordinates of the maps.
bool fitsPosition(long long line, long long column) {
  return line >= 1 && line <= INT_MAX && column >= 1 && column <= INT_MAX;
}

}  // namespace

const std::vector<std::string> kOfferedTokenTypes = {
    "keyword", "number",     "regexp",   "operator",   "namespace",     "type",
    "struct",  "class",      "interface", "enum",      "enumMember",    "typeParameter",
    "function", "method",    "property", "macro",      "variable",      "parameter",
    "event",   "modifier",   "comment",  "string"};

const std::vector<std::string> kOfferedTokenModifiers = {
    "documentation", "declaration", "definition", "static",       "abstract",
    "deprecated",    "readonly",    "async",      "modification", "defaultLibrary"};

std::string documentUri(const std::string& path) {
  if (path.empty() || path[0] == '/') return "file://" + path;
  // A relative path would read as a host name after "file://".
  std::string directory;
  if (char* current = getcwd(nullptr, 0)) {
    directory = current;
    std::free(current);
  }
  if (directory.empty()) return "file://" + path;
  if (directory.back() != '/') directory += '/';
  return "file://" + directory + path;
}

std::string initializeRequest(double id, double processId, const std::string& workspace) {
  object requests;
  requests["range"] = value(false);
  requests["full"] = value(true);

  object semanticTokens;
  semanticTokens["requests"] = value(requests);
  semanticTokens["tokenTypes"] = stringArray(kOfferedTokenTypes);
  semanticTokens["tokenModifiers"] = stringArray(kOfferedTokenModifiers);
  semanticTokens["formats"] = stringArray({"relative"});
  semanticTokens["overlappingTokenSupport"] = value(false);
  semanticTokens["multilineTokenSupport"] = value(false);

  object documentCapabilities;
  documentCapabilities["semanticTokens"] = value(semanticTokens);

  object capabilities;
  capabilities["offsetEncoding"] = stringArray({"utf-8"});
  capabilities["textDocument"] = value(documentCapabilities);

  object params;
  params["processId"] = value(processId);
  params["rootUri"] = workspace.empty() ? value() : value(documentUri(workspace));
  params["capabilities"] = value(capabilities);
  return request(id, "initialize", params);
}

std::string notificationMessage(const std::string& method) { return message(method, object()); }

std::string didOpenNotification(const std::string& path, const std::string& languageId,
                                const std::string& text) {
  object document;
  document["uri"] = value(documentUri(path));
  document["languageId"] = value(languageId);
  document["text"] = value(text);
  document["version"] = value(0.0);
  object params;
  params["textDocument"] = value(document);
  return message("textDocument/didOpen", params);
}

std::string didCloseNotification(const std::string& path) {
  object params;
  params["textDocument"] = textDocument(path);
  return message("textDocument/didClose", params);
}

std::string hoverRequest(double id, const std::string& path, int line, int character) {
  object position;
  position["line"] = value(static_cast<double>(line));
  position["character"] = value(static_cast<double>(character));
  object params;
  params["textDocument"] = textDocument(path);
  params["position"] = value(position);
  return request(id, "textDocument/hover", params);
}

std::string semanticTokensRequest(double id, const std::string& path) {
  object params;
  params["textDocument"] = textDocument(path);
  return request(id, "textDocument/semanticTokens/full", params);
}

int truncateToInt(double number) {
  if (!(number > static_cast<double>(INT_MIN) - 1.0)) return INT_MIN;
  if (number >= static_cast<double>(INT_MAX) + 1.0) return INT_MAX;
  return static_cast<int>(number);
}

std::string hoverContentsText(const value& result) {
  if (!result.is<object>() || !result.contains("contents")) return std::string();
  const value& contents = result.get("contents");
  if (contents.is<std::string>()) return contents.get<std::string>();
  if (contents.is<object>()) return contents.get("value").get<std::string>();
  std::string text;
  if (contents.is<array>()) {
    for (const value& item : contents.get<array>()) {
      if (item.is<std::string>()) {
        text += item.get<std::string>();
      } else if (item.is<object>() && item.get("value").is<std::string>()) {
        text = item.get("value").get<std::string>();
      }
    }
  }
  return text;
}

bool decodeSemanticTokens(const std::vector<int>& data, std::map<int, std::string>& legend,
                          MarkedRangeMap& tokens) {
  if (data.size() % 5 != 0) return false;
  long long line = 0;
  long long column = 0;
  for (std::size_t i = 0; i < data.size(); i += 5) {
    const int deltaLine = data[i];
    const int deltaStart = data[i + 1];
    const int length = data[i + 2];
    const int type = data[i + 3];
    if (deltaLine != 0) column = 0;
    line += deltaLine;
    column += deltaStart;
    // An index the legend lacks joins it with the empty name.
    const std::string name = legend[type];
    if (name == "comment" || name == "string" || name == "macro") continue;
    if (!fitsPosition(line + 1, column + 1)) continue;
    MarkedRange& range = tokens[MarkedPosition(static_cast<int>(line + 1), static_cast<int>(column + 1))];
    range.length = length;
    range.kind = type;
    range.text = name;
  }
  return true;
}

bool readErrorDiagnostic(const value& diagnostic, MarkedPosition& position, MarkedRange& range) {
  if (!diagnostic.contains("severity")) return false;
  const value& severity = diagnostic.get("severity");
  if (!severity.is<double>() || truncateToInt(severity.get<double>()) != 1) return false;
  if (!diagnostic.contains("range") || !diagnostic.contains("message")) return false;
  const value& where = diagnostic.get("range");
  if (!where.contains("start") || !where.contains("end")) return false;
  const value& start = where.get("start");
  const value& end = where.get("end");
  const int startLine = truncateToInt(start.get("line").get<double>());
  const int startCharacter = truncateToInt(start.get("character").get<double>());
  const int endLine = truncateToInt(end.get("line").get<double>());
  const int endCharacter = truncateToInt(end.get("character").get<double>());
  if (startLine != endLine || startCharacter >= endCharacter) return false;
  std::string text = diagnostic.get("message").get<std::string>();
  const long long line = static_cast<long long>(startLine) + 1;
  const long long column = static_cast<long long>(startCharacter) + 1;
  const long long width = static_cast<long long>(endCharacter) - startCharacter;
  if (!fitsPosition(line, column)) return false;
  for (char& c : text)
    if (c == '\n') c = ' ';
  position = MarkedPosition(static_cast<int>(line), static_cast<int>(column));
  range.length = width > INT_MAX ? INT_MAX : static_cast<int>(width);
  range.kind = 1;
  range.text = std::move(text);
  return true;
}

}  // namespace sorvane
