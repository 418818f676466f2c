// The Language Server Protocol messages of the client: the compact JSON
// texts it sends, and the decoders of the parts of replies and
// notifications it reads. Objects are written by picojson (members in
// ascending key order, no white space, whole numbers without a fraction).
#ifndef SORVANE_LSP_PROTOCOLMESSAGES_H
#define SORVANE_LSP_PROTOCOLMESSAGES_H

#include <picojson.h>

#include <map>
#include <string>
#include <vector>

#include "lsp/documenturi.h"
#include "lsp/markedrange.h"

namespace sorvane {

// The token types and modifiers the client offers in initialize.
extern const std::vector<std::string> kOfferedTokenTypes;      // 22 names
extern const std::vector<std::string> kOfferedTokenModifiers;  // 10 names

// The initialize request: id, process id, "rootUri" (documentUri of the
// workspace) and "workspaceFolders" (that one folder), both null for an
// empty workspace, and the client's capabilities.
std::string initializeRequest(double id, double processId, const std::string& workspace);

// The workspace folders of the workspace: one {"name", "uri"} object, or
// null for an empty workspace.
picojson::value workspaceFolders(const std::string& workspace);

// The shutdown request (it has no parameters).
std::string shutdownRequest(double id);

// The answer to a request that the server sent (message has "id" and a
// string "method"): the result that the protocol defines for the method
// (null for the progress, registration, refresh and message requests, one
// null per item for workspace/configuration, the folders for
// workspace/workspaceFolders, a refusal for applyEdit and showDocument), or
// the error -32601 "method not found" for any other method.
std::string answerToServerRequest(const picojson::value& request, const std::string& workspace);

// A notification without parameters ("params" is an empty object).
std::string notificationMessage(const std::string& method);

// textDocument/didOpen for the document: uri, language id, text, version 0.
std::string didOpenNotification(const std::string& path, const std::string& languageId,
                                const std::string& text);

// textDocument/didClose for the document.
std::string didCloseNotification(const std::string& path);

// textDocument/hover at a 0-based line and byte column.
std::string hoverRequest(double id, const std::string& path, int line, int character);

// textDocument/semanticTokens/full for the document.
std::string semanticTokensRequest(double id, const std::string& path);

// A number cut toward zero; values beyond the int range give its nearest
// end.
int truncateToInt(double number);

// The hover text of a hover reply's "result" object: "contents" as a string,
// an object's string "value", or an array whose string items are appended
// and whose object items with a string "value" replace the text so far; ""
// for anything else.
std::string hoverContentsText(const picojson::value& result);

// Decodes relative semantic-token data (groups of delta line, delta start,
// length, type index, modifiers) into tokens at 1-based positions, naming
// each by the legend; an index the legend lacks is added with the empty
// name; types "comment", "string" and "macro" are not recorded. Entries
// already in tokens stay. False, with nothing changed, when the count is no
// multiple of 5.
bool decodeSemanticTokens(const std::vector<int>& data, std::map<int, std::string>& legend,
                          MarkedRangeMap& tokens);

// Reads one diagnostic of a publishDiagnostics notification: true, with the
// 1-based start position and the range {width, 1, message with line feeds
// turned into blanks}, for an error (severity 1) on one line with a positive
// width; false for any other diagnostic, also one with members of the
// wrong type.
bool readErrorDiagnostic(const picojson::value& diagnostic, MarkedPosition& position,
                         MarkedRange& range);

}  // namespace sorvane

#endif  // SORVANE_LSP_PROTOCOLMESSAGES_H
