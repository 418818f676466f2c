// The client's message texts on the wire, and the decoders of hover
// contents, semantic-token data and diagnostics.
#include <gtest/gtest.h>

#include <picojson.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "lsp/jsonreading.h"
#include "lsp/protocolmessages.h"

namespace sorvane {
namespace {

// picojson::parse reports failure through its returned text, which is empty on success. The check
// is an EXPECT because a gtest ASSERT needs a void function. With bad JSON the test is therefore
// marked failed but still goes on with whatever value holds.
picojson::value parsed(const std::string& json) {
  picojson::value value;
  const std::string error = picojson::parse(value, json);
  EXPECT_EQ(error, "") << json;
  return value;
}

// Builds compact JSON array text, so {"a","b"} becomes ["a","b"] and an empty list becomes [].
// Nothing is escaped, so names with quotes or backslashes would give broken JSON.
std::string quotedList(const std::vector<std::string>& names) {
  std::string text;
  // An empty text marks the first name, which takes no comma. This holds even for an empty name,
  // because its two quotes already make the text non-empty.
  for (const std::string& name : names) text += (text.empty() ? "\"" : ",\"") + name + "\"";
  return "[" + text + "]";
}

TEST(ProtocolMessages, InitializeRequestOnTheWire) {
  // The names are spelled out here instead of being taken from the constants, so adding, dropping
  // or reordering an offered name fails the test. Order counts because the arrays are compared as
  // text.
  const std::string types =
      "[\"keyword\",\"number\",\"regexp\",\"operator\",\"namespace\",\"type\",\"struct\",\"class\","
      "\"interface\",\"enum\",\"enumMember\",\"typeParameter\",\"function\",\"method\",\"property\","
      "\"macro\",\"variable\",\"parameter\",\"event\",\"modifier\",\"comment\",\"string\"]";
  const std::string modifiers =
      "[\"documentation\",\"declaration\",\"definition\",\"static\",\"abstract\",\"deprecated\","
      "\"readonly\",\"async\",\"modification\",\"defaultLibrary\"]";
  // The lists are compared on their own first, so a changed name is reported in a short text as
  // well as inside the long request below.
  EXPECT_EQ(quotedList(kOfferedTokenTypes), types);
  EXPECT_EQ(quotedList(kOfferedTokenModifiers), modifiers);
  // picojson keeps an object's members in a std::map, so keys are serialised in alphabetical
  // order. The expected text must follow that order, for example "offsetEncoding" before
  // "textDocument", because the comparison is byte for byte.
  const std::string capabilities =
      "{\"offsetEncoding\":[\"utf-8\"],\"textDocument\":{\"semanticTokens\":{\"formats\":[\"relative\"],"
      "\"multilineTokenSupport\":false,\"overlappingTokenSupport\":false,\"requests\":{\"full\":true,"
      "\"range\":false},\"tokenModifiers\":" +
      modifiers + ",\"tokenTypes\":" + types + "}}}";

  // An empty workspace must give null for both rootUri and workspaceFolders, not an empty string
  // or an empty list.
  EXPECT_EQ(initializeRequest(1, 4242, ""),
            "{\"id\":1,\"jsonrpc\":\"2.0\",\"method\":\"initialize\",\"params\":{\"capabilities\":" +
                capabilities + ",\"processId\":4242,\"rootUri\":null,\"workspaceFolders\":null}}");
  // The workspace is percent-encoded in both; picojson escapes '\' and '/'.
  EXPECT_EQ(initializeRequest(1, 7, "/srv/a\\b"),
            "{\"id\":1,\"jsonrpc\":\"2.0\",\"method\":\"initialize\",\"params\":{\"capabilities\":" +
                capabilities +
                ",\"processId\":7,\"rootUri\":\"file:\\/\\/\\/srv\\/a%5Cb\","
                "\"workspaceFolders\":[{\"name\":\"a\\\\b\",\"uri\":\"file:\\/\\/\\/srv\\/a%5Cb\"}]}}");
  // Parsing removes the JSON escapes, so the URI can be compared in its plain form. The space
  // becomes %20 and '#' becomes %23, since a bare '#' would start a fragment. The trailing slash
  // stays in the URI.
  const picojson::value params = parsed(initializeRequest(1, 7, "/home/me/my project#2/")).get("params");
  EXPECT_EQ(params.get("rootUri").to_str(), "file:///home/me/my%20project%232/");
  // The folder name is the last path component, neither percent-encoded nor carrying the trailing
  // slash: "/home/me/my project#2/" gives "my project#2". Serialising again brings back the
  // escaped slashes.
  EXPECT_EQ(params.get("workspaceFolders").serialize(),
            R"([{"name":"my project#2","uri":"file:\/\/\/home\/me\/my%20project%232\/"}])");
}

TEST(ProtocolMessages, NotificationsAndRequests) {
  struct Case {
    std::string built;
    std::string wire;
  };
  // A notification has no id, and without parameters of its own it still carries an empty params
  // object, while shutdown has no params at all. In the hover call 4 is the line and 9 the
  // character, and both reach the wire unchanged.
  const Case cases[] = {
      {notificationMessage("initialized"), "{\"jsonrpc\":\"2.0\",\"method\":\"initialized\",\"params\":{}}"},
      {shutdownRequest(12), "{\"id\":12,\"jsonrpc\":\"2.0\",\"method\":\"shutdown\"}"},
      {didOpenNotification("/s/a.c", "c", "int x;\n"),
       "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument\\/didOpen\",\"params\":{\"textDocument\":"
       "{\"languageId\":\"c\",\"text\":\"int x;\\n\",\"uri\":\"file:\\/\\/\\/s\\/a.c\",\"version\":0}}}"},
      {didCloseNotification("/s/a.c"),
       "{\"jsonrpc\":\"2.0\",\"method\":\"textDocument\\/didClose\",\"params\":{\"textDocument\":"
       "{\"uri\":\"file:\\/\\/\\/s\\/a.c\"}}}"},
      {hoverRequest(3, "/s/a.c", 4, 9),
       "{\"id\":3,\"jsonrpc\":\"2.0\",\"method\":\"textDocument\\/hover\",\"params\":{\"position\":"
       "{\"character\":9,\"line\":4},\"textDocument\":{\"uri\":\"file:\\/\\/\\/s\\/a.c\"}}}"},
      {semanticTokensRequest(4, "/a.c"),
       "{\"id\":4,\"jsonrpc\":\"2.0\",\"method\":\"textDocument\\/semanticTokens\\/full\",\"params\":"
       "{\"textDocument\":{\"uri\":\"file:\\/\\/\\/a.c\"}}}"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.wire);
}

TEST(ProtocolMessages, DocumentUri) {
  // With a null buffer, getcwd allocates the result itself, so it has to be freed here. The null
  // check must come before the copy, because building a std::string from a null pointer is
  // undefined.
  char* current = getcwd(nullptr, 0);
  ASSERT_NE(current, nullptr);
  const std::string cwd = current;
  std::free(current);
  const std::string base = cwd == "/" ? "" : cwd;
  struct Case {
    std::string path;
    std::string uri;
  };
  // Slashes stay as separators, and the hex digits are upper case. Encoding works on bytes: the
  // two UTF-8 bytes c3 a9 become %C3%A9. A '%' already in the path is encoded too, so "t%1" gives
  // "t%251" and cannot be mistaken for an escape when decoded.
  const Case cases[] = {
      {"/s/a.c", "file:///s/a.c"},
      // Bytes outside the unreserved set are percent-encoded; nothing is normalised.
      {"/my dir/%x#1.c", "file:///my%20dir/%25x%231.c"},
      {"/sp ace#x/t%1.c", "file:///sp%20ace%23x/t%251.c"},
      {"/a-b_c~d.e/f:g?h&i+j@k=l;m,n", "file:///a-b_c~d.e/f%3Ag%3Fh%26i%2Bj%40k%3Dl%3Bm%2Cn"},
      {"/caf\xc3\xa9/\x01\x7f", "file:///caf%C3%A9/%01%7F"},
      {"/a/../b.c", "file:///a/../b.c"},
      // A relative path would name a host; it is taken from the current directory.
      {"a.c", "file://" + base + "/a.c"},
      {"sub/../b.c", "file://" + base + "/sub/../b.c"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(documentUri(c.path), c.uri) << c.path;
    // Decoding gives the absolute path back.
    std::string path;
    ASSERT_TRUE(pathFromDocumentUri(c.uri, path)) << c.uri;
    // The way back does not restore a relative path. With base "/w", "sub/../b.c" comes back as
    // "/w/sub/../b.c", its dots still in place.
    EXPECT_EQ(path, c.path[0] == '/' ? c.path : base + "/" + c.path) << c.uri;
  }
  // A relative workspace is resolved against the current directory in the same way as a document
  // path.
  EXPECT_EQ(parsed(initializeRequest(1, 7, "work")).get("params").get("rootUri").to_str(), "file://" + base + "/work");
}

TEST(ProtocolMessages, UrisThatComeBack) {
  struct Case {
    const char* uri;
    bool ok;
    const char* path;
  };
  // The scheme matches in either case, the host may be absent, empty or localhost, and the path
  // must be absolute. Query and fragment are cut off. An escape takes exactly two hex digits, so
  // "%2ed" is '.' followed by 'd', while "%2" and "%zz" are rejected. "%00" is rejected as well,
  // since a zero byte would end the path early in C calls.
  const Case cases[] = {
      {"file:///a%20b/c%2ed", true, "/a b/c.d"},
      {"FILE://localhost/x", true, "/x"},
      {"file:/x%3a", true, "/x:"},
      {"file:///x?query#part", true, "/x"},
      {"file://host/x", false, ""},
      {"file://localhost", false, ""},
      {"file:x", false, ""},
      {"http:///x", false, ""},
      {"file:///x%2", false, ""},
      {"file:///x%zz", false, ""},
      {"file:///x%00y", false, ""},
  };
  for (const Case& c : cases) {
    // The preset text shows that a rejected URI leaves the output as it was.
    std::string path = "unchanged";
    EXPECT_EQ(pathFromDocumentUri(c.uri, path), c.ok) << c.uri;
    EXPECT_EQ(path, c.ok ? c.path : "unchanged") << c.uri;
  }
}

TEST(ProtocolMessages, AnswersToRequestsOfTheServer) {
  struct Case {
    const char* request;
    const char* answer;
  };
  // The id comes back with its own type, text or number. A configuration request gets one null per
  // item, so three items give three nulls, and params that are not an object give an empty list. A
  // method that is unknown or not even a string gets the error answer, so the server is not left
  // waiting.
  const Case cases[] = {
      {R"({"id":"p1","method":"window/workDoneProgress/create","params":{"token":"x"}})",
       R"({"id":"p1","jsonrpc":"2.0","result":null})"},
      {R"({"id":2,"method":"client/registerCapability","params":{"registrations":[]}})",
       R"({"id":2,"jsonrpc":"2.0","result":null})"},
      {R"({"id":3,"method":"workspace/configuration","params":{"items":[{},{},{}]}})",
       R"({"id":3,"jsonrpc":"2.0","result":[null,null,null]})"},
      {R"({"id":4,"method":"workspace/configuration","params":"x"})", R"({"id":4,"jsonrpc":"2.0","result":[]})"},
      {R"({"id":5,"method":"workspace/applyEdit","params":{}})",
       R"({"id":5,"jsonrpc":"2.0","result":{"applied":false}})"},
      {R"({"id":6,"method":"window/showDocument","params":{}})",
       R"({"id":6,"jsonrpc":"2.0","result":{"success":false}})"},
      {R"({"id":7,"method":"workspace/workspaceFolders"})", R"({"id":7,"jsonrpc":"2.0","result":null})"},
      {R"({"id":8,"method":"textDocument/unknown"})",
       R"({"error":{"code":-32601,"message":"method not found"},"id":8,"jsonrpc":"2.0"})"},
      {R"({"id":9,"method":7})", R"({"error":{"code":-32601,"message":"method not found"},"id":9,"jsonrpc":"2.0"})"},
  };
  for (const Case& c : cases) EXPECT_EQ(answerToServerRequest(parsed(c.request), ""), c.answer) << c.request;
  // The second argument is the workspace. With it set, the folder request is answered with a list
  // instead of the null expected for an empty one.
  EXPECT_EQ(answerToServerRequest(parsed(R"({"id":1,"method":"workspace/workspaceFolders"})"), "/w/x y"),
            R"({"id":1,"jsonrpc":"2.0","result":[{"name":"x y","uri":"file:\/\/\/w\/x%20y"}]})");
}

TEST(ProtocolMessages, ReceivedTextIsParsedWithoutThrowing) {
  struct Case {
    std::string text;
    bool ok;
    const char* value;  // serialised
  };
  // 1e999 is beyond the range of a double. Such a number becomes null while its neighbours
  // survive, so the 2 in the same array stays. Text that fails to parse leaves a null value.
  // Nesting is bounded too: 90 levels are accepted and 150 refused.
  const Case cases[] = {
      {R"({"a":1e999,"b":[-1e999,2]})", true, R"({"a":null,"b":[null,2]})"},
      {"{\"a\":1}", true, R"({"a":1})"},
      {"", false, "null"},
      {"{\"a\":", false, "null"},
      {std::string(150, '[') + std::string(150, ']'), false, "null"},
      {std::string(90, '[') + std::string(90, ']'), true, nullptr},
  };
  for (const Case& c : cases) {
    picojson::value value;
    const std::string error = parseReceived(c.text, value);
    EXPECT_EQ(error.empty(), c.ok) << c.text.substr(0, 20) << ": " << error;
    // A null expectation means that only success is checked, as for the deeply nested array. It
    // must not reach the comparison, which needs a real string.
    if (c.value != nullptr) {
      EXPECT_EQ(value.serialize(), c.value) << c.text.substr(0, 20);
    }
  }
}

TEST(ProtocolMessages, TruncateToInt) {
  struct Case {
    double number;
    int expected;
  };
  // Converting a double outside the range of int is undefined in C++, so such values are clamped
  // to the nearest limit. Values in range lose their fraction towards zero: -3.9 gives -3, not -4.
  const Case cases[] = {{3.0, 3},          {3.9, 3},           {-3.9, -3},        {-32601, -32601},
                        {1e300, INT_MAX},  {-1e300, INT_MIN},  {2147483647.5, INT_MAX},
                        {-2147483648.5, INT_MIN}};
  for (const Case& c : cases) EXPECT_EQ(truncateToInt(c.number), c.expected) << c.number;
}

TEST(ProtocolMessages, HoverContents) {
  struct Case {
    const char* result;
    const char* text;
  };
  // In an array, plain strings are appended, but an object with a string value replaces the text
  // gathered so far. Order therefore matters: "D" then V gives "V", while V then "D" gives "VD".
  // Elements without usable text are passed over, which leaves "DE" in the mixed case.
  const Case cases[] = {
      {R"({"contents":"S"})", "S"},
      {R"({"contents":{"kind":"markdown","value":"V"}})", "V"},
      {R"({"contents":{"language":"c","value":"V"}})", "V"},
      {R"({"contents":["A","B"]})", "AB"},
      {R"({"contents":[{"value":"V"},"D"]})", "VD"},
      {R"({"contents":["D",{"value":"V"}]})", "V"},
      {R"({"contents":["D",{"language":"c"},7,null,"E"]})", "DE"},
      {R"({"contents":[]})", ""},
      {R"({"contents":42})", ""},
      {R"({"range":{}})", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(hoverContentsText(parsed(c.result)), c.text) << c.result;
  // An object without a string value has no text.
  EXPECT_EQ(hoverContentsText(parsed(R"({"contents":{"kind":"plaintext"}})")), "");
  EXPECT_EQ(hoverContentsText(parsed(R"({"contents":{"value":3}})")), "");
  // A result that is not an object at all has no contents to look up and gives the empty text too.
  EXPECT_EQ(hoverContentsText(parsed("[1]")), "");
}

// Numbers the names from 0 in the order given, as token data refers to them by index. Callers keep
// the map in a non-const variable because decoding may add entries to it.
std::map<int, std::string> legend(std::initializer_list<std::string> names) {
  std::map<int, std::string> result;
  int i = 0;
  for (const std::string& name : names) result[i++] = name;
  return result;
}

TEST(ProtocolMessages, SemanticTokensDecodeRelativePositions) {
  const std::vector<int> data = {0, 4, 3, 0, 0, 1, 2, 5, 1, 0, 0, 7, 2, 0, 0};
  std::map<int, std::string> types = legend({"keyword", "variable"});
  MarkedRangeMap tokens;
  ASSERT_TRUE(decodeSemanticTokens(data, types, tokens));
  ASSERT_EQ(tokens.size(), 3u);
  struct Expected {
    MarkedPosition at;
    int length;
    int kind;
    const char* text;
  };
  const Expected expected[] = {{{1, 5}, 3, 0, "keyword"}, {{2, 3}, 5, 1, "variable"}, {{2, 10}, 2, 0, "keyword"}};
  for (const Expected& e : expected) {
    // The presence check has to stop the test here, because operator[] below would insert a
    // default entry for a missing position.
    ASSERT_EQ(tokens.count(e.at), 1u) << e.at.first << ":" << e.at.second;
    EXPECT_EQ(tokens[e.at].length, e.length);
    EXPECT_EQ(tokens[e.at].kind, e.kind);
    EXPECT_EQ(tokens[e.at].text, e.text);
  }
}

TEST(ProtocolMessages, SemanticTokensSkipCommentStringAndMacroButAdvance) {
  for (const char* skipped : {"comment", "string", "macro"}) {
    // The middle token has type 1, the skipped name. The last one is placed relative to it, so it
    // lands on (2, 10) only if the skipped token still moves the position. Otherwise it would be
    // counted from the first token and land on (1, 12).
    const std::vector<int> data = {0, 4, 3, 0, 0, 1, 2, 5, 1, 0, 0, 7, 2, 0, 0};
    std::map<int, std::string> types = legend({"keyword", skipped});
    MarkedRangeMap tokens;
    ASSERT_TRUE(decodeSemanticTokens(data, types, tokens));
    EXPECT_EQ(tokens.size(), 2u) << skipped;
    EXPECT_EQ(tokens.count(MarkedPosition(2, 3)), 0u) << skipped;
    EXPECT_EQ(tokens.count(MarkedPosition(2, 10)), 1u) << skipped;
  }
}

TEST(ProtocolMessages, SemanticTokensOddCountsAndUnknownTypes) {
  std::map<int, std::string> types = legend({"keyword", "variable"});
  MarkedRangeMap tokens;
  // An entry from before shows that decoding adds to the map and does not clear it.
  tokens[MarkedPosition(9, 9)] = MarkedRange{1, 0, "kept"};
  // Fourteen numbers are not a whole number of five-number tokens, so the data is refused as a
  // whole and neither map changes.
  EXPECT_FALSE(decodeSemanticTokens(std::vector<int>(14, 0), types, tokens));
  EXPECT_EQ(tokens.size(), 1u);
  EXPECT_EQ(types.size(), 2u);

  // An index the legend lacks joins it with the empty name; earlier entries stay.
  ASSERT_TRUE(decodeSemanticTokens({2, 1, 4, 30, 0}, types, tokens));
  EXPECT_EQ(types.size(), 3u);
  EXPECT_EQ(types.at(30), "");
  ASSERT_EQ(tokens.count(MarkedPosition(3, 2)), 1u);
  EXPECT_EQ(tokens[MarkedPosition(3, 2)].kind, 30);
  EXPECT_EQ(tokens[MarkedPosition(3, 2)].text, "");
  EXPECT_EQ(tokens.count(MarkedPosition(9, 9)), 1u);

  // The empty data is a valid reply without tokens.
  EXPECT_TRUE(decodeSemanticTokens({}, types, tokens));
}

TEST(ProtocolMessages, SemanticTokensSamePositionReplaces) {
  std::map<int, std::string> types = legend({"keyword", "variable"});
  MarkedRangeMap tokens;
  // The second token has both deltas 0 and so falls on the first one's position, (1, 3). The later
  // token wins with its length of 5 and type 1.
  ASSERT_TRUE(decodeSemanticTokens({0, 2, 3, 0, 0, 0, 0, 5, 1, 0}, types, tokens));
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[MarkedPosition(1, 3)].text, "variable");
  EXPECT_EQ(tokens[MarkedPosition(1, 3)].length, 5);
}

TEST(ProtocolMessages, SemanticTokensOutOfRangeDeltasAreNotRecorded) {
  std::map<int, std::string> types = legend({"keyword"});
  MarkedRangeMap tokens;
  // A line delta of INT_MAX already exceeds int once the position is counted from 1. The next
  // token doubles the line, and the -5 after it does not bring the sum back into range. The reply
  // still counts as valid, hence true with no tokens.
  ASSERT_TRUE(decodeSemanticTokens({INT_MAX, 0, 1, 0, 0, INT_MAX, 0, 1, 0, 0, -5, 0, 1, 0, 0}, types, tokens));
  EXPECT_TRUE(tokens.empty());
}

TEST(ProtocolMessages, ErrorDiagnostics) {
  struct Case {
    const char* name;
    const char* diagnostic;
    bool recorded;
    MarkedPosition at;
    int length;
    const char* text;
  };
  const Case cases[] = {
      {"one-line error", R"({"severity":1,"range":{"start":{"line":4,"character":2},"end":{"line":4,"character":9}},"message":"first\nsecond"})",
       true, {5, 3}, 7, "first second"},
      {"carriage return stays", R"({"severity":1.7,"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}},"message":"a\r\nb"})",
       true, {1, 1}, 1, "a\r b"},
      {"ends on the next line", R"({"severity":1,"range":{"start":{"line":4,"character":2},"end":{"line":5,"character":9}},"message":"m"})",
       false, {0, 0}, 0, ""},
      {"zero width", R"({"severity":1,"range":{"start":{"line":4,"character":2},"end":{"line":4,"character":2}},"message":"m"})",
       false, {0, 0}, 0, ""},
      {"warning", R"({"severity":2,"range":{"start":{"line":4,"character":2},"end":{"line":4,"character":9}},"message":"m"})",
       false, {0, 0}, 0, ""},
      {"no severity", R"({"range":{"start":{"line":4,"character":2},"end":{"line":4,"character":9}},"message":"m"})",
       false, {0, 0}, 0, ""},
      {"severity as text", R"({"severity":"1","range":{"start":{"line":4,"character":2},"end":{"line":4,"character":9}},"message":"m"})",
       false, {0, 0}, 0, ""},
      {"no message", R"({"severity":1,"range":{"start":{"line":4,"character":2},"end":{"line":4,"character":9}}})",
       false, {0, 0}, 0, ""},
      {"no end", R"({"severity":1,"range":{"start":{"line":4,"character":2}},"message":"m"})",
       false, {0, 0}, 0, ""},
  };
  for (const Case& c : cases) {
    MarkedPosition at(0, 0);
    MarkedRange range;
    EXPECT_EQ(readErrorDiagnostic(parsed(c.diagnostic), at, range), c.recorded) << c.name;
    // Refused diagnostics carry only placeholder values in the table, so nothing beyond the return
    // value is compared for them.
    if (!c.recorded) continue;
    EXPECT_EQ(at, c.at) << c.name;
    EXPECT_EQ(range.length, c.length) << c.name;
    EXPECT_EQ(range.kind, 1) << c.name;
    EXPECT_EQ(range.text, c.text) << c.name;
  }
}

TEST(ProtocolMessages, MalformedDiagnosticsAreNoErrors) {
  // Each entry has a wrong type or a missing member at a different depth. picojson's typed access
  // throws on a mismatch by default, so the reader has to check every kind before using it and
  // answer false.
  const char* const malformed[] = {
      R"("a string")",
      R"({"severity":1,"range":"1:2","message":"m"})",
      R"({"severity":1,"range":{"start":{"line":"4","character":2},"end":{"line":4,"character":9}},"message":"m"})",
      R"({"severity":1,"range":{"start":{"line":4},"end":{"line":4,"character":9}},"message":"m"})",
      R"({"severity":1,"range":{"start":{"line":4,"character":2},"end":{"line":4,"character":9}},"message":["m"]})",
  };
  for (const char* d : malformed) {
    MarkedPosition at;
    MarkedRange range;
    EXPECT_FALSE(readErrorDiagnostic(parsed(d), at, range)) << d;
  }
}

}  // namespace
}  // namespace sorvane
