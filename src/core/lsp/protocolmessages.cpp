// The client's outgoing message texts and the decoders of what it reads.
#include "lsp/protocolmessages.h"

#include <climits>
#include <cstdlib>
#include <utility>

#include "lsp/jsonreading.h"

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

// The document identifier that the close, hover and token messages share. didOpenNotification
// builds its own object because it needs the language id, text and version next to the uri.
value textDocument(const std::string& path) {
  object document;
  document["uri"] = value(documentUri(path));
  return value(document);
}

// Builds a notification. It has no "id", which in JSON-RPC tells the server that no reply is
// expected.
std::string message(const std::string& method, const object& params) {
  object top;
  top["jsonrpc"] = value("2.0");
  top["method"] = value(method);
  top["params"] = value(params);
  return value(top).serialize();
}

// Differs from message() by the "id", which the server repeats in its reply so that the two can be
// matched. The id is a double because that is how picojson holds numbers.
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
  // Takes long long so that a coordinate already raised by 1 can be tested before it is narrowed:
  // a 0-based line of 2147483647 arrives as 2147483648 and is refused instead of overflowing.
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

std::string initializeRequest(double id, double processId, const std::string& workspace) {
  object requests;
  // Only whole-document tokens are announced, which is the one form semanticTokensRequest asks
  // for.
  requests["range"] = value(false);
  requests["full"] = value(true);

  object semanticTokens;
  semanticTokens["requests"] = value(requests);
  semanticTokens["tokenTypes"] = stringArray(kOfferedTokenTypes);
  semanticTokens["tokenModifiers"] = stringArray(kOfferedTokenModifiers);
  // The decoder adds up differences between neighbouring tokens, so it depends on this format.
  semanticTokens["formats"] = stringArray({"relative"});
  // decodeSemanticTokens keeps a single length per start position, which can describe neither
  // overlapping tokens nor one that runs over a line end.
  semanticTokens["overlappingTokenSupport"] = value(false);
  semanticTokens["multilineTokenSupport"] = value(false);

  object documentCapabilities;
  documentCapabilities["semanticTokens"] = value(semanticTokens);

  object capabilities;
  // Asks for columns counted in bytes; the protocol's default is UTF-16 units. After one "é" the
  // next character is at column 2 in UTF-8 but at column 1 in UTF-16, so hover and token columns
  // would drift on lines with non-ASCII text.
  capabilities["offsetEncoding"] = stringArray({"utf-8"});
  capabilities["textDocument"] = value(documentCapabilities);

  object params;
  params["processId"] = value(processId);
  params["rootUri"] = workspace.empty() ? value() : value(documentUri(workspace));
  params["workspaceFolders"] = workspaceFolders(workspace);
  params["capabilities"] = value(capabilities);
  return request(id, "initialize", params);
}

value workspaceFolders(const std::string& workspace) {
  if (workspace.empty()) return value();
  std::string name = absolutePath(workspace);
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  const std::size_t cut = name.rfind('/');
  // Keeps the last path component: "/home/a/proj/" has lost its trailing slash above and becomes
  // "proj". The root "/" is left whole, since cutting after its slash would give an empty name.
  if (cut != std::string::npos && name.size() > 1) name.erase(0, cut + 1);
  object folder;
  folder["uri"] = value(documentUri(workspace));
  folder["name"] = value(name);
  return value(array{value(folder)});
}

// Does not go through request(), which would write a "params" member.
std::string shutdownRequest(double id) {
  object top;
  top["jsonrpc"] = value("2.0");
  top["id"] = value(id);
  top["method"] = value("shutdown");
  return value(top).serialize();
}

std::string answerToServerRequest(const value& request, const std::string& workspace) {
  const value* id = member(request, "id");
  const std::string* method = stringMember(&request, "method");
  object top;
  top["jsonrpc"] = value("2.0");
  // The id goes back exactly as it came, number or string, because the server finds its pending
  // request by it.
  top["id"] = id != nullptr ? *id : value();
  // A request without a string "method" gets the empty name, matches no branch below and is
  // answered with the error.
  const std::string name = method != nullptr ? *method : std::string();
  if (name == "window/workDoneProgress/create" || name == "client/registerCapability" ||
      name == "client/unregisterCapability" || name == "window/showMessageRequest" ||
      name == "workspace/semanticTokens/refresh" || name == "workspace/codeLens/refresh" ||
      name == "workspace/inlayHint/refresh" || name == "workspace/inlineValue/refresh" ||
      name == "workspace/diagnostic/refresh") {
    // The null is written out as a member, since a JSON-RPC response must carry either "result" or
    // "error".
    top["result"] = value();
  } else if (name == "workspace/configuration") {
    // No settings of its own: the server's defaults for every item.
    const array* items = arrayMember(member(request, "params"), "items");
    // Builds an array of that many null values. The server pairs answers with items by position,
    // so three items need [null,null,null]; without an item list the array is empty.
    top["result"] = value(array(items != nullptr ? items->size() : 0));
  } else if (name == "workspace/workspaceFolders") {
    top["result"] = workspaceFolders(workspace);
  } else if (name == "workspace/applyEdit") {
    object refused;
    refused["applied"] = value(false);
    top["result"] = value(refused);
  } else if (name == "window/showDocument") {
    object refused;
    refused["success"] = value(false);
    top["result"] = value(refused);
  } else {
    object error;
    error["code"] = value(-32601.0);
    error["message"] = value("method not found");
    top["error"] = value(error);
  }
  return value(top).serialize();
}

std::string notificationMessage(const std::string& method) { return message(method, object()); }

std::string didOpenNotification(const std::string& path, const std::string& languageId,
                                const std::string& text) {
  object document;
  document["uri"] = value(documentUri(path));
  document["languageId"] = value(languageId);
  document["text"] = value(text);
  // The literal is a double because a plain 0 would be ambiguous among picojson's constructors.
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

// Line and character count from 0 while the marked maps count from 1, so a token stored at (5, 3)
// is asked for with 4 and 2.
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
  // Converting a double outside the int range is undefined, so both ends are tested first. The
  // negated comparison also catches NaN, which gives INT_MIN. -2147483648.5 passes, as cutting its
  // fraction still yields INT_MIN.
  if (!(number > static_cast<double>(INT_MIN) - 1.0)) return INT_MIN;
  // Compares with INT_MAX + 1.0 so that 2147483647.9 still reaches the cast and is cut to INT_MAX.
  if (number >= static_cast<double>(INT_MAX) + 1.0) return INT_MAX;
  return static_cast<int>(number);
}

std::string hoverContentsText(const value& result) {
  const value* contents = member(result, "contents");
  if (contents == nullptr) return std::string();
  if (contents->is<std::string>()) return contents->get<std::string>();
  if (const std::string* text = stringMember(contents, "value")) return *text;
  std::string text;
  if (contents->is<array>()) {
    for (const value& item : contents->get<array>()) {
      if (item.is<std::string>()) {
        text += item.get<std::string>();
      } else if (const std::string* itemText = stringMember(&item, "value")) {
        // Assigns where the string case appends: ["a", {"value": "b"}, "c"] gives "bc". Items of
        // other kinds are passed over.
        text = *itemText;
      }
    }
  }
  return text;
}

bool decodeSemanticTokens(const std::vector<int>& data, std::map<int, std::string>& legend,
                          MarkedRangeMap& tokens) {
  if (data.size() % 5 != 0) return false;
  // Running 0-based position of the current token, in long long because a sum of int deltas can
  // leave the int range.
  long long line = 0;
  long long column = 0;
  for (std::size_t i = 0; i < data.size(); i += 5) {
    const int deltaLine = data[i];
    const int deltaStart = data[i + 1];
    const int length = data[i + 2];
    const int type = data[i + 3];
    // The start delta counts from the previous token on the same line, but from column 0 on a new
    // one. Deltas (2,4), (0,5), (1,2) give 0-based positions (2,4), (2,9), (3,2), stored as (3,5),
    // (3,10), (4,3).
    if (deltaLine != 0) column = 0;
    line += deltaLine;
    column += deltaStart;
    // An index the legend lacks joins it with the empty name.
    const std::string name = legend[type];
    // Skipping must come after the sums above: the next token's deltas count from this one even
    // when it is not recorded.
    if (name == "comment" || name == "string" || name == "macro") continue;
    if (!fitsPosition(line + 1, column + 1)) continue;
    // A later token at the same position takes the place of the earlier one.
    MarkedRange& range = tokens[MarkedPosition(static_cast<int>(line + 1), static_cast<int>(column + 1))];
    range.length = length;
    range.kind = type;
    range.text = name;
  }
  return true;
}

bool readErrorDiagnostic(const value& diagnostic, MarkedPosition& position, MarkedRange& range) {
  double severity = 0;
  // A diagnostic without a severity is refused too, not taken for an error.
  if (!numberMember(&diagnostic, "severity", severity) || truncateToInt(severity) != 1) return false;
  const value* where = member(diagnostic, "range");
  const std::string* message = stringMember(&diagnostic, "message");
  if (where == nullptr || message == nullptr) return false;
  const value* start = member(where, "start");
  const value* end = member(where, "end");
  double numbers[4];
  if (!numberMember(start, "line", numbers[0]) || !numberMember(start, "character", numbers[1]) ||
      !numberMember(end, "line", numbers[2]) || !numberMember(end, "character", numbers[3]))
    return false;
  const int startLine = truncateToInt(numbers[0]);
  const int startCharacter = truncateToInt(numbers[1]);
  const int endLine = truncateToInt(numbers[2]);
  const int endCharacter = truncateToInt(numbers[3]);
  // A MarkedRange has one length and no end line, so ranges over several lines are refused, as are
  // empty or reversed ones.
  if (startLine != endLine || startCharacter >= endCharacter) return false;
  std::string text = *message;
  const long long line = static_cast<long long>(startLine) + 1;
  const long long column = static_cast<long long>(startCharacter) + 1;
  // Subtracted in long long because startCharacter is not yet checked and may be as low as
  // INT_MIN, where an int difference would overflow.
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
