// LanguageServerClient against the fake server: start and command line,
// the initialize exchange and capabilities, reply tests, notifications,
// document services, diagnostics, and servers that die, hang or answer
// garbage.
#include <gtest/gtest.h>
#include <picojson.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "lsp/documenturi.h"
#include "lsp/languageserverclient.h"
#include "lsp/protocolmessages.h"
#include "unit/lsp/fakeserverkit.h"

namespace sorvane {
namespace {

using lsptest::CerrCapture;
using lsptest::FakeServer;
using lsptest::kHoverCapabilities;

// The check is an EXPECT because gtest's ASSERT macros need a function that returns void. After a
// parse failure the test is marked failed but goes on with whatever the value then holds, so a
// broken literal can cause further failures below it.
picojson::value parsed(const std::string& json) {
  picojson::value value;
  EXPECT_EQ(picojson::parse(value, json), "") << json;
  return value;
}

// A scenario that answers initialize with the result and then serves with
// the rules (JSON object text).
std::string servedAfterInit(const std::string& initResult, const std::string& rules = "{}") {
  // Both arguments are pasted in as raw JSON, so initResult may be an object or plain null, and a
  // text value needs its own quotes. The first read takes the initialize request; without it the
  // reply would have no request to belong to.
  return "[{\"read\":1},{\"reply\":" + initResult + "},{\"serve\":" + rules + "}]";
}

// A client running the fake. start() starts and initialises it with the
// usual limit (the fake may be slow to start), then shortens the reply time
// limit to the one given.
struct Session {
  // The constructor starts no process. A test can therefore still call setWorkspace, setLegacy or
  // setReplyTimeLimit on the client before the server runs.
  explicit Session(const std::string& scenario, std::chrono::milliseconds shortLimit = std::chrono::seconds(10))
      : fake(scenario), limit(shortLimit) {
    fake.attach(client);
  }
  bool start() {
    // A failed start skips initialize, so false can mean either step. Tests that expect initialize
    // to fail call startServer and initialize themselves to tell the two apart.
    const bool ok = client.startServer() && client.initialize();
    // The limit is set after initialize has returned, whatever its result. A test that wants a
    // short limit for initialize itself must set it on the client and not use start().
    client.setReplyTimeLimit(limit);
    return ok;
  }

  // The order of the members matters. They are destroyed in reverse, so client, whose destruction
  // ends the server process, goes before fake, whose directory holds the scenario and log that
  // process uses.
  FakeServer fake;
  LanguageServerClient client;
  std::chrono::milliseconds limit;
};

// ---- start and command line ----

TEST(LanguageServerClientStart, OptionsAreSplitAtBlanks) {
  // GTEST_SKIP returns from the function it stands in, so the macro has to be used in the test
  // body itself and before anything that needs python3.
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(R"([{"read":1}])");
  LanguageServerClient client;
  // No shell sees the words: its special characters reach the server as they are.
  fake.attach(client, {"--log=verbose", "-j 4", "a\tb", "$HOME;|*>x"});
  ASSERT_TRUE(client.startServer());
  EXPECT_TRUE(client.isStarted());
  client.sendMessage("{}");
  // lines() reads the log as it is at that moment. Waiting for the message first makes sure that
  // the fake is up and has written its log; asking for the ARGV line right after startServer could
  // find nothing.
  fake.awaitMessages(1);
  const std::vector<std::string> argv = fake.lines("ARGV ");
  ASSERT_EQ(argv.size(), 1u);
  // Four options became six words: "-j 4" was split at the blank and "a\tb" at the tab, while the
  // word with shell characters stayed whole. The script, scenario and log paths that options()
  // puts in front are not part of this log line.
  EXPECT_EQ(argv[0], R"(["--log=verbose", "-j", "4", "a", "b", "$HOME;|*>x"])");
}

TEST(LanguageServerClientStart, ProgramThatDoesNotStart) {
  for (bool logging : {false, true}) {
    LanguageServerClient client;
    client.setExecutable("sv-no-such-server");
    client.setOptions({"--stdio", "x;rm -rf y"});
    client.setLogging(logging);
    // The capture has to exist before startServer, which writes the command line and the failure
    // text. The text is compared before the further operations run, so whatever those might print
    // is not part of this check.
    CerrCapture err;
    EXPECT_FALSE(client.startServer());
    // isStarted is true even though the start has just failed. It must not be read as a sign that
    // a server process is running.
    EXPECT_TRUE(client.isStarted());
    // With logging on, the command line comes first, after an empty line, with the words joined by
    // single blanks and not quoted. The failure line follows in both rounds, so it does not depend
    // on logging.
    const std::string expected = std::string(logging ? "\nLSP CMD sv-no-such-server --stdio x;rm -rf y\n" : "") +
                                 "sorvane: CreateProcess failed\n";
    EXPECT_EQ(err.text(), expected);
    // Nothing to talk to: every operation answers at once.
    EXPECT_FALSE(client.sendMessage("{}"));
    EXPECT_EQ(client.readMessage(), "");
    EXPECT_FALSE(client.initialize());
    // Code 1 is also what FailedReplies expects when a running server ends without a usable reply,
    // so a caller cannot tell from the code alone that no process was ever there.
    EXPECT_EQ(client.getErrorCode(), 1);
    EXPECT_EQ(client.hover("a.c", 0, 0), "");
  }
}

// Nothing is configured here, so the client has no executable name. That gives the same false
// result and the same text as a name that cannot be found, and the test needs no python3.
TEST(LanguageServerClientStart, EmptyExecutableDoesNotStart) {
  LanguageServerClient client;
  CerrCapture err;
  EXPECT_FALSE(client.startServer());
  EXPECT_EQ(err.text(), "sorvane: CreateProcess failed\n");
}

// A hanging fake never ends of its own accord, so if its process is gone afterwards, the client's
// destructor must have ended it.
TEST(LanguageServerClientStart, DestructionEndsAndReapsTheServer) {
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(R"([{"hang":true}])");
  pid_t pid = -1;
  {
    LanguageServerClient client;
    fake.attach(client);
    ASSERT_TRUE(client.startServer());
    // The id is copied out because the process object goes away with the client at the end of the
    // block.
    pid = client.process().processId();
    // This guards the kill below: with 0 or -1 as the id, kill would address a whole group of
    // processes and not the server.
    ASSERT_GT(pid, 0);
  }
  // errno is cleared so that an ESRCH left by an earlier call cannot satisfy the check below.
  errno = 0;
  // Signal 0 is not delivered; it just tests whether the process exists. A process that has ended
  // but was not waited for still exists as a zombie, so ESRCH proves that the server was reaped as
  // well as ended.
  EXPECT_EQ(kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// ---- initialize ----

TEST(LanguageServerClientInitialize, RequestOnTheWireAndIds) {
  SV_REQUIRE_FAKE_SERVER();
  // The empty workspace is a case of its own, since the initialize request is built from the
  // workspace and must also be right when none is set.
  for (const std::string workspace : {"", "/work/space"}) {
    Session s(servedAfterInit(R"({"capabilities":{"hoverProvider":true,
      "semanticTokensProvider":{"legend":{"tokenTypes":["a"],"tokenModifiers":[]}}}})"));
    s.client.setWorkspace(workspace);
    ASSERT_TRUE(s.start());
    // initialize sent id 1 and left the counter at 2. The next request raises it first and so
    // carries 3, which is why hand-written scenarios elsewhere in these tests use 3 for the first
    // request after initialize.
    EXPECT_EQ(s.client.requestId(), 2);
    s.client.sendInitialized();
    const std::string source = s.fake.writeFile("a.c", "x");
    s.client.hover(source, 0, 0);
    s.client.semanticTokensFull(source);
    s.client.hover(source, 1, 0);
    // The log can be read without waiting because the last hover returns after its reply, and by
    // then the fake has received all five messages. Had the last message been a notification,
    // awaitMessages would be needed.
    const std::vector<std::string> sent = s.fake.messages();
    ASSERT_EQ(sent.size(), 5u);
    // The expected text comes from the same builder the client's library offers. This proves which
    // id, process id and workspace are passed to it, but it does not pin the JSON text itself.
    EXPECT_EQ(sent[0], initializeRequest(1, getpid(), workspace));
    EXPECT_EQ(sent[1], R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
    // initialize takes 1 and then counts on; later requests count first.
    EXPECT_EQ(parsed(sent[2]).get("id").to_str(), "3");
    EXPECT_EQ(parsed(sent[3]).get("id").to_str(), "4");
    EXPECT_EQ(parsed(sent[4]).get("id").to_str(), "5");
    EXPECT_TRUE(s.fake.lines("BADHEADER ").empty());
  }
}

TEST(LanguageServerClientInitialize, Capabilities) {
  SV_REQUIRE_FAKE_SERVER();
  // In ok, false means that initialize itself must fail. types is the number of token types in the
  // legend, and "?" stands for a server name or version that was not given.
  struct Case {
    const char* name;
    const char* result;
    bool ok;
    bool hover;
    bool semantic;
    int types;
    const char* serverName;
    const char* serverVersion;
  };
  // Hover and semantic tokens are independent: the legend case has hover off and tokens on. A
  // usable capabilities object is needed before anything is recorded. In the "no capabilities"
  // case the reply does name a server, "n", yet name and version stay "?".
  const Case cases[] = {
      {"hover only", R"({"capabilities":{"hoverProvider":true}})", true, true, false, 0, "?", "?"},
      {"legend and server info",
       R"({"capabilities":{"hoverProvider":false,"semanticTokensProvider":{"full":true,
          "legend":{"tokenTypes":["keyword","variable","function"],"tokenModifiers":["static"]}}},
          "serverInfo":{"name":"fake","version":"1.2"}})",
       true, false, true, 3, "fake", "1.2"},
      {"no hover capability", R"({"capabilities":{}})", true, false, false, 0, "?", "?"},
      {"hover options object", R"({"capabilities":{"hoverProvider":{"workDoneProgress":true}}})", true, true,
       false, 0, "?", "?"},
      {"server info without version", R"({"capabilities":{"hoverProvider":true},"serverInfo":{"name":"n"}})", true,
       true, false, 0, "n", "?"},
      {"server info no object", R"({"capabilities":{"hoverProvider":true},"serverInfo":"n"})", true, true, false, 0,
       "?", "?"},
      {"result null", "null", false, false, false, 0, "?", "?"},
      {"no capabilities", R"({"serverInfo":{"name":"n","version":"1"}})", false, false, false, 0, "?", "?"},
      {"capabilities no object", R"({"capabilities":7})", false, false, false, 0, "?", "?"},
  };
  for (const Case& c : cases) {
    Session s(servedAfterInit(c.result));
    // startServer and initialize are called separately because some cases expect initialize to
    // return false, while a failed start would make the case meaningless.
    ASSERT_TRUE(s.client.startServer()) << c.name;
    EXPECT_EQ(s.client.initialize(), c.ok) << c.name;
    EXPECT_EQ(s.client.isHoverProvider(), c.hover) << c.name;
    EXPECT_EQ(s.client.isSemanticTokensProvider(), c.semantic) << c.name;
    EXPECT_EQ(s.client.getTokenTypeCount(), c.types) << c.name;
    EXPECT_EQ(s.client.getServerName(), c.serverName) << c.name;
    EXPECT_EQ(s.client.getServerVersion(), c.serverVersion) << c.name;
  }
}

TEST(LanguageServerClientInitialize, LegendIsStoredByIndex) {
  SV_REQUIRE_FAKE_SERVER();
  Session s(servedAfterInit(R"({"capabilities":{"hoverProvider":true,"semanticTokensProvider":{
      "legend":{"tokenTypes":["keyword","variable","function"],"tokenModifiers":["static","readonly"]}}}})"));
  ASSERT_TRUE(s.start());
  // The key is the position in the legend array, because semantic token data refers to a type by
  // that number. Modifiers are kept the same way in a map of their own.
  EXPECT_EQ(s.client.tokenTypes(), (std::map<int, std::string>{{0, "keyword"}, {1, "variable"}, {2, "function"}}));
  EXPECT_EQ(s.client.tokenModifiers(), (std::map<int, std::string>{{0, "static"}, {1, "readonly"}}));

  // reset forgets all of it, also the name and the request counter.
  s.client.reset();
  EXPECT_EQ(s.client.getTokenTypeCount(), 0);
  EXPECT_TRUE(s.client.tokenModifiers().empty());
  EXPECT_FALSE(s.client.isHoverProvider());
  EXPECT_FALSE(s.client.isSemanticTokensProvider());
  // The counter is back at its first value, so an initialize sent after reset would again carry id
  // 1.
  EXPECT_EQ(s.client.requestId(), 1);
  // reset drops what the server has told the client, not how the client was set up: the started
  // state and the executable stay.
  EXPECT_TRUE(s.client.isStarted());
  EXPECT_EQ(s.client.executable(), "python3");
}

TEST(LanguageServerClientInitialize, WrongTypesCountAsAbsent) {
  SV_REQUIRE_FAKE_SERVER();
  struct Case {
    const char* result;
    bool hover;
    bool semantic;
    std::map<int, std::string> types;
    const char* serverName;
    const char* serverVersion;
  };
  // A wrong type switches off just the member it affects. hoverProvider "yes" is not true, and
  // semanticTokensProvider must be an object, though one without a legend still counts. In the
  // list [1,"b",null] the unusable entries are left out but keep their places, so "b" stays at
  // index 1.
  const Case cases[] = {
      {R"({"capabilities":{"hoverProvider":"yes"}})", false, false, {}, "?", "?"},
      {R"({"capabilities":{"hoverProvider":true,"semanticTokensProvider":true}})", true, false, {}, "?", "?"},
      {R"({"capabilities":{"hoverProvider":true,"semanticTokensProvider":{"full":true}}})", true, true, {}, "?", "?"},
      {R"({"capabilities":{"hoverProvider":true,"semanticTokensProvider":{"legend":{"tokenTypes":["a"]}}}})", true,
       true, {{0, "a"}}, "?", "?"},
      {R"({"capabilities":{"semanticTokensProvider":{"legend":{"tokenTypes":[1,"b",null],"tokenModifiers":7}}}})",
       false, true, {{1, "b"}}, "?", "?"},
      {R"({"capabilities":{"hoverProvider":true},"serverInfo":{"version":"1"}})", true, false, {}, "?", "1"},
      {R"({"capabilities":{"hoverProvider":true},"serverInfo":{"name":["n"],"version":2}})", true, false, {}, "?",
       "?"},
  };
  for (const Case& c : cases) {
    Session s(servedAfterInit(c.result));
    ASSERT_TRUE(s.client.startServer());
    EXPECT_TRUE(s.client.initialize()) << c.result;
    EXPECT_EQ(s.client.isHoverProvider(), c.hover) << c.result;
    EXPECT_EQ(s.client.isSemanticTokensProvider(), c.semantic) << c.result;
    EXPECT_EQ(s.client.tokenTypes(), c.types) << c.result;
    EXPECT_EQ(s.client.getServerName(), c.serverName) << c.result;
    EXPECT_EQ(s.client.getServerVersion(), c.serverVersion) << c.result;
  }
  // A reply whose id is a string is still the reply.
  Session s(R"([{"read":1},{"reply":{"capabilities":{"hoverProvider":true}},"id":"1"}])");
  // The session above uses a hand-written scenario because its reply carries the text "1" as id,
  // while the client sent the number 1.
  ASSERT_TRUE(s.client.startServer());
  EXPECT_TRUE(s.client.initialize());
  EXPECT_TRUE(s.client.isHoverProvider());
}

TEST(LanguageServerClientInitialize, UnreadableMessagesAreSkippedWithAWarning) {
  SV_REQUIRE_FAKE_SERVER();
  const std::string reply = std::string(R"({"reply":)") + kHoverCapabilities + "}";
  // These are, in order, a body that is no JSON, valid JSON that is no object, an empty body, and
  // a header block without a length. In each case the reader must find the start of the next
  // message again, or the good reply behind it would be lost.
  const char* const skipped[] = {
      R"({"raw":"Content-Length: 7\r\n\r\ngarbage"})",
      R"({"raw":"Content-Length: 5\r\n\r\n[1,2]"})",
      R"({"raw":"Content-Length: 0\r\n\r\n"})",
      R"({"raw":"Content-Type: x\r\n\r\n"})",
  };
  for (const char* bad : skipped) {
    Session s(std::string(R"([{"read":1},)") + bad + "," + reply + "]");
    CerrCapture err;
    ASSERT_TRUE(s.client.startServer());
    EXPECT_TRUE(s.client.initialize()) << bad;
    EXPECT_TRUE(s.client.isHoverProvider()) << bad;
    // Comparing the whole text proves that one bad message gives exactly one warning and that the
    // good reply gives none.
    EXPECT_EQ(err.text(), "sorvane: language server sent a message that cannot be read; skipped\n") << bad;
  }
  // A number beyond the range of double reads as absent, wherever it is.
  Session s(R"([{"read":1},{"raw":"Content-Length: 67\r\n\r\n{\"id\":1,\"result\":{\"capabilities\":{\"hoverProvider\":true},\"x\":1e999}}"}])");
  // The length 67 in the scenario above is the exact byte count of its body. Whoever edits that
  // JSON must count again, or the message is cut short or the client waits for more.
  CerrCapture err;
  ASSERT_TRUE(s.client.startServer());
  EXPECT_TRUE(s.client.initialize());
  EXPECT_TRUE(s.client.isHoverProvider());
  // In contrast to the frames above, the message is used and not skipped, so there is no warning.
  // The unusable number stands in a member that initialize does not need.
  EXPECT_EQ(err.text(), "");
}

TEST(LanguageServerClientInitialize, RequestsOfTheServerAreAnswered) {
  SV_REQUIRE_FAKE_SERVER();
  // Requests with string and number ids arrive before the reply; each gets
  // its answer, none is taken for the reply.
  Session s(std::string(R"([{"read":1},
    {"send":{"jsonrpc":"2.0","id":"p1","method":"window/workDoneProgress/create","params":{"token":"x"}}},
    {"send":{"jsonrpc":"2.0","id":1,"method":"workspace/configuration","params":{"items":[{"section":"a"},{}]}}},
    {"send":{"jsonrpc":"2.0","id":7,"method":"sorvane/unknown","params":{}}},
    {"send":{"jsonrpc":"2.0","id":8,"method":"workspace/workspaceFolders"}},
    {"send":{"jsonrpc":"2.0","method":"window/logMessage","params":{"type":3,"message":"ready"}}},
    {"reply":)") + kHoverCapabilities + R"(},{"read":4}])");
  // The workspace must be set before start, because the fake asks for the folders while initialize
  // is still waiting. The blank in the path tests the escaping in the answer.
  s.client.setWorkspace("/work/my space");
  ASSERT_TRUE(s.start());
  EXPECT_TRUE(s.client.isHoverProvider());
  // Five messages are the initialize request and four answers. The logMessage notification has no
  // id and gets no answer. The last answers are not followed by any reply, so the log has to be
  // waited for.
  const std::vector<std::string> sent = s.fake.awaitMessages(5);
  ASSERT_EQ(sent.size(), 5u);
  EXPECT_EQ(sent[1], R"({"id":"p1","jsonrpc":"2.0","result":null})");
  // This request carried id 1, the same as the waiting initialize request, and was still answered
  // as a request because it has a method. The result holds one null for each of the two items
  // asked for.
  EXPECT_EQ(sent[2], R"({"id":1,"jsonrpc":"2.0","result":[null,null]})");
  EXPECT_EQ(sent[3], R"({"error":{"code":-32601,"message":"method not found"},"id":7,"jsonrpc":"2.0"})");
  // The folder's name is the last part of the workspace path, unescaped, while the uri has the
  // blank as %20. The members appear in sorted order and the slashes as \/ because that is how
  // PicoJSON writes objects and strings.
  EXPECT_EQ(sent[4],
            R"({"id":8,"jsonrpc":"2.0","result":[{"name":"my space","uri":"file:\/\/\/work\/my%20space"}]})");
}

TEST(LanguageServerClientInitialize, MessagesBeforeTheReply) {
  SV_REQUIRE_FAKE_SERVER();
  // This is an action for the fake's list, not a bare message, so it can be put between a read and
  // a reply.
  const std::string log = R"({"send":{"jsonrpc":"2.0","method":"window/logMessage","params":{"type":3,"message":"hi"}}})";
  struct Case {
    const char* name;
    std::string scenario;
    bool legacy;
    bool ok;
  };
  // The split frame announces 57 bytes, which is exactly the length of the body sent after the
  // error output. If standard error shared the pipe, "log line" would be counted as part of those
  // bytes and the JSON would be ruined.
  const Case cases[] = {
      // A notification is never taken for the reply.
      {"log notification first", "[{\"read\":1}," + log + ",{\"reply\":" + kHoverCapabilities + "}]", false, true},
      // A response without an id is (servers of legacy mode send them).
      {"response without id", std::string(R"([{"read":1},{"send":{"jsonrpc":"2.0","result":)") +
                                  kHoverCapabilities + "}}]", false, true},
      {"log notification first, legacy", "[{\"read\":1}," + log + ",{\"reply\":{}}]", true, true},
      {"legacy without capabilities", R"([{"read":1},{"reply":{}}])", true, true},
      {"legacy with result null", R"([{"read":1},{"reply":null}])", true, true},
      // The server's error output stays out of the protocol pipe, also
      // between a header and its body.
      {"error output first", std::string(R"([{"read":1},{"stderr":"starting up\n"},{"reply":)") + kHoverCapabilities + "}]",
       false, true},
      {"error output inside a frame",
       std::string(R"([{"read":1},{"raw":"Content-Length: 57\r\n\r\n"},{"stderr":"log line\n"},)") +
           R"({"raw":"{\"id\":1,\"result\":)" + R"({\"capabilities\":{\"hoverProvider\":true}}}"}])",
       false, true},
  };
  for (const Case& c : cases) {
    Session s(c.scenario);
    // Legacy mode has to be chosen before initialize, as it decides whether a reply without
    // capabilities is accepted: {} and null fail normally and succeed here.
    s.client.setLegacy(c.legacy);
    ASSERT_TRUE(s.client.startServer()) << c.name;
    EXPECT_EQ(s.client.initialize(), c.ok) << c.name;
    // A legacy server announces nothing, so hover is taken as available and semantic tokens are
    // not.
    if (c.legacy) {
      EXPECT_TRUE(s.client.isHoverProvider()) << c.name;
      EXPECT_FALSE(s.client.isSemanticTokensProvider()) << c.name;
    }
  }
}

TEST(LanguageServerClientInitialize, ReplyForAnotherIdGoesToDiagnostics) {
  SV_REQUIRE_FAKE_SERVER();
  Session s(std::string(R"([{"read":1},
    {"send":{"jsonrpc":"2.0","id":3,"method":"textDocument/publishDiagnostics","params":{"diagnostics":[
      {"severity":1,"range":{"start":{"line":0,"character":1},"end":{"line":0,"character":3}},"message":"e"}]}}},
    {"reply":)") + kHoverCapabilities + "}]");
  ASSERT_TRUE(s.start());
  EXPECT_TRUE(s.client.isSyntaxError(1, 2));
  EXPECT_EQ(s.client.getSyntaxError(1, 2).length, 2);
}

TEST(LanguageServerClientInitialize, FailedReplies) {
  SV_REQUIRE_FAKE_SERVER();
  // code is the server's own number when it sent an error object, and 1 when no usable reply
  // arrived at all.
  struct Case {
    const char* name;
    std::string scenario;
    int code;
    std::string message;  // start of the recorded text
  };
  const Case cases[] = {
      {"error reply", R"([{"read":1},{"error":{"code":-32601,"message":"no such method"}}])", -32601,
       "no such method"},
      // Skipped with a warning; then the server ends.
      {"garbage body", R"([{"read":1},{"raw":"Content-Length: 5\r\n\r\nhello"},{"exit":0}])", 1,
       "syntax error at line 1 near: "},
      {"array body", R"([{"read":1},{"raw":"Content-Length: 5\r\n\r\n[1,2]"},{"exit":0}])", 1, "syntax error"},
      {"server ends", R"([{"read":1},{"exit":0}])", 1, "syntax error"},
      {"server closes its output", R"([{"read":1},{"closeOutput":true}])", 1, "syntax error"},
      {"body cut short", R"([{"read":1},{"raw":"Content-Length: 50\r\n\r\n{\"id\":1"},{"exit":0}])", 1,
       "syntax error"},
  };
  for (const Case& c : cases) {
    Session s(c.scenario);
    // The capture keeps the expected warnings for unreadable messages out of the test output. Its
    // text is not compared.
    CerrCapture err;
    ASSERT_TRUE(s.client.startServer()) << c.name;
    EXPECT_FALSE(s.client.initialize()) << c.name;
    EXPECT_EQ(s.client.getErrorCode(), c.code) << c.name;
    // Just the start of the message is compared, so the cases need not spell out what follows
    // "near: ".
    EXPECT_EQ(s.client.getErrorMessage().compare(0, c.message.size(), c.message), 0)
        << c.name << ": " << s.client.getErrorMessage();
  }
}

TEST(LanguageServerClientInitialize, SilentServerIsGivenUp) {
  SV_REQUIRE_FAKE_SERVER();
  // The server falls silent at three points: before any byte, inside the header, and inside a body
  // of which one byte of ten has come. The limit must end the wait in the middle of a message too.
  for (const char* scenario : {R"([{"read":1},{"hang":true}])",
                               R"([{"read":1},{"raw":"Content-Length: 10\r\n"},{"hang":true}])",
                               R"([{"read":1},{"raw":"Content-Length: 10\r\n\r\n{"},{"hang":true}])"}) {
    Session s(scenario);
    // The limit is set directly, because Session::start would apply it only after initialize. It
    // may pass before python3 has even come up; the expected result is false in that case too.
    s.client.setReplyTimeLimit(std::chrono::milliseconds(150));
    ASSERT_TRUE(s.client.startServer());
    EXPECT_FALSE(s.client.initialize()) << scenario;
  }
}

TEST(LanguageServerClientInitialize, ChattyServerIsGivenUpAfterTheLimit) {
  SV_REQUIRE_FAKE_SERVER();
  // Replies to other ids keep coming without end; each read succeeds, so
  // only the wait's own limit ends it.
  Session s(R"([{"read":1},{"chatter":{"jsonrpc":"2.0","id":99,"result":null}}])");
  // Id 99 never matches the initialize id 1. If the time were counted afresh for each message
  // read, this test would not end.
  s.client.setReplyTimeLimit(std::chrono::milliseconds(300));
  ASSERT_TRUE(s.client.startServer());
  EXPECT_FALSE(s.client.initialize());
}

// ---- reply tests without a server ----

TEST(LanguageServerClientReplies, IsReplyTo) {
  LanguageServerClient client;
  struct Case {
    const char* message;
    bool reply;
  };
  // The number 3.0 equals 3, but an id given as text must be exactly "3", so "03" and "3.0" are
  // refused. A member named method rules a message out whatever its id is.
  const Case cases[] = {
      {R"({"id":3})", true},    {R"({"id":3.0})", true}, {R"({"id":"3"})", true}, {R"({"id":"03"})", false},
      {R"({"id":"3.0"})", false}, {R"({"id":4})", false}, {R"({"id":3.5})", false}, {R"({"id":null})", false},
      {R"({"result":1})", false},
      // A request of the server with the same id is no reply.
      {R"({"id":3,"method":"window/workDoneProgress/create"})", false},
      {R"({"id":"3","method":"x","params":{}})", false},
      {"[3]", false},
      {"3", false},
  };
  for (const Case& c : cases) EXPECT_EQ(client.isReplyTo(parsed(c.message), 3.0f), c.reply) << c.message;
}

TEST(LanguageServerClientReplies, CheckReplyError) {
  LanguageServerClient client;
  // false means that the message reports or is a failure. The second argument is the parser's
  // error text, empty when parsing went well. One client is used throughout, so each call must
  // also replace what the call before it recorded.
  EXPECT_FALSE(client.checkReplyError(parsed(R"({"id":1,"error":{"code":-32601,"message":"Method not found"}})"), ""));
  EXPECT_EQ(client.getErrorCode(), -32601);
  EXPECT_EQ(client.getErrorMessage(), "Method not found");

  // A usable message clears the recorded failure.
  EXPECT_TRUE(client.checkReplyError(parsed(R"({"id":1,"result":null})"), ""));
  EXPECT_EQ(client.getErrorCode(), 0);
  EXPECT_EQ(client.getErrorMessage(), "");

  // An error member that is not an object counts as absent, so this message is usable.
  EXPECT_TRUE(client.checkReplyError(parsed(R"({"id":1,"error":"text"})"), ""));
  // A parse error text decides the result without regard to the value: it is recorded with code 1.
  // A value that parsed but is no object, as in the next call, gives code 2 and a fixed text.
  EXPECT_FALSE(client.checkReplyError(parsed("{}"), "syntax error at line 1 near: x"));
  EXPECT_EQ(client.getErrorCode(), 1);
  EXPECT_EQ(client.getErrorMessage(), "syntax error at line 1 near: x");
  EXPECT_FALSE(client.checkReplyError(parsed("\"text\""), ""));
  EXPECT_EQ(client.getErrorCode(), 2);
  EXPECT_EQ(client.getErrorMessage(), "could not initialize PicoJSON");

  // Members of the wrong type count as absent.
  EXPECT_FALSE(client.checkReplyError(parsed(R"({"error":{"code":"x","message":"m"}})"), ""));
  // The call failed and yet the code is 0, because the server's code was not a number. Callers
  // have to go by the returned value and not by getErrorCode.
  EXPECT_EQ(client.getErrorCode(), 0);
  EXPECT_EQ(client.getErrorMessage(), "m");
  EXPECT_FALSE(client.checkReplyError(parsed(R"({"error":{"code":1,"message":2}})"), ""));
  EXPECT_EQ(client.getErrorCode(), 1);
  EXPECT_EQ(client.getErrorMessage(), "");
}

// ---- notifications and logging ----

TEST(LanguageServerClientNotifications, InitializedShutdownAndExit) {
  SV_REQUIRE_FAKE_SERVER();
  // The fake answers shutdown and ends at exit; a fake that never answers
  // costs the bounded wait, and exit follows all the same.
  for (const std::string& scenario :
       {servedAfterInit(kHoverCapabilities), std::string(R"([{"read":1},{"reply":)") + kHoverCapabilities + "}]"}) {
    Session s(scenario);
    ASSERT_TRUE(s.start());
    s.client.sendInitialized();
    EXPECT_EQ(s.client.requestId(), 2) << "notifications leave the counter alone";
    s.client.sendShutdown();
    s.client.sendExit();
    // exit has no reply that sendExit could wait for, so its arrival in the log must be awaited.
    // The four messages are initialize, initialized, shutdown and exit.
    const std::vector<std::string> sent = s.fake.awaitMessages(4);
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[1], R"({"jsonrpc":"2.0","method":"initialized","params":{}})");
    // shutdown is a request without parameters.
    EXPECT_EQ(sent[2], R"({"id":3,"jsonrpc":"2.0","method":"shutdown"})");
    EXPECT_EQ(sent[3], R"({"jsonrpc":"2.0","method":"exit","params":{}})");
  }
}

TEST(LanguageServerClientNotifications, ShutdownWaitsForItsReply) {
  SV_REQUIRE_FAKE_SERVER();
  // The reply comes late: exit must not be sent before it.
  Session s(std::string(R"([{"read":1},{"reply":)") + kHoverCapabilities +
            R"(},{"read":1},{"sleep":0.3},{"send":{"jsonrpc":"2.0","method":"window/logMessage",
            "params":{"type":3,"message":"bye"}}},{"reply":null},{"exit":0}])");
  ASSERT_TRUE(s.start());
  s.client.sendShutdown();
  // The reply came about 0.3 seconds late, behind a log notification that had to be passed over.
  // The condition shows that the wait ended with the reply and did not run out.
  EXPECT_EQ(s.client.condition(), ServerCondition::Answering);
  // Had sendShutdown returned early, this read would deliver the log message or the late reply. An
  // empty text shows that both were consumed and the pipe is at its end.
  EXPECT_EQ(s.client.readMessage(), "") << "the reply was taken and the server has ended";
}

TEST(LanguageServerClientNotifications, DelayIsLoggedAndWaited) {
  SV_REQUIRE_FAKE_SERVER();
  struct Case {
    int delay;
    bool logging;
    const char* line;
  };
  // The waiting line needs both a delay above zero and logging. An empty line in a case means that
  // no such text may appear.
  const Case cases[] = {{30, true, "waiting 30ms for language server\n"}, {30, false, ""}, {0, true, ""}};
  for (const Case& c : cases) {
    FakeServer fake(R"([{"read":1}])");
    LanguageServerClient client;
    fake.attach(client);
    ASSERT_TRUE(client.startServer());
    // Logging is switched on after the start, so the command line is not in the captured text. The
    // message itself can still be logged, which is why the waiting line is looked for at the end
    // of the text.
    client.setLogging(c.logging);
    client.setInitDelay(c.delay);
    CerrCapture err;
    client.sendInitialized();
    const std::string text = err.text();
    EXPECT_EQ(text.find("waiting") != std::string::npos, c.line[0] != 0) << text;
    if (c.line[0]) {
      EXPECT_EQ(text.substr(text.size() - std::string(c.line).size()), c.line);
    }
  }
}

TEST(LanguageServerClientNotifications, ProtocolLog) {
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(R"([{"read":1},{"raw":"Content-Length: 2\r\n\r\n{}"}])");
  LanguageServerClient client;
  fake.attach(client, {"-x"});
  // Logging must be on before startServer for the command line to be logged.
  client.setLogging(true);
  CerrCapture err;
  ASSERT_TRUE(client.startServer());
  ASSERT_TRUE(client.sendMessage(R"({"a":1})"));
  EXPECT_EQ(client.readMessage(), "{}");
  // The command is put together from fake.options because the script, scenario and log paths
  // differ from machine to machine and run to run.
  std::string command = "python3";
  for (const std::string& option : fake.options({"-x"})) command += " " + option;
  // A request is logged just as it is sent, with "\r\n" and the length 7 of {"a":1}. A reply is
  // logged in a form of its own: no blank after the colon, and plain line feeds.
  EXPECT_EQ(err.text(), "\nLSP CMD " + command + "\n" +
                            "LSP REQ:\nContent-Length: 7\r\n\r\n{\"a\":1}\n"
                            "LSP RES:\nContent-Length:2\n\n{}\n");
}

// ---- documents ----

TEST(LanguageServerClientDocuments, OpenSendsTheWholeFile) {
  SV_REQUIRE_FAKE_SERVER();
  Session s(std::string(R"([{"read":1},{"reply":)") + kHoverCapabilities + "}]");
  ASSERT_TRUE(s.start());
  // The text mixes both kinds of line end, a two-byte UTF-8 character, a tab and quotes. They must
  // all survive the JSON escaping, since a changed line or column would shift the positions that
  // later requests name.
  const std::string text = "int main() {\r\n  return 0; // \xc3\xa9\t\"q\"\n}\n";
  const std::string source = s.fake.writeFile("main.c", text);
  EXPECT_TRUE(s.client.didOpen(source, "c"));
  EXPECT_TRUE(s.client.didOpen(s.fake.path("missing.c"), "c"));
  EXPECT_TRUE(s.client.didClose(source, "c"));
  const std::vector<std::string> sent = s.fake.awaitMessages(4);
  ASSERT_EQ(sent.size(), 4u);
  EXPECT_EQ(sent[1], didOpenNotification(source, "c", text));
  // Parsing the message back checks the text itself. The comparison above would also pass if the
  // builder escaped something wrongly on both sides.
  EXPECT_EQ(parsed(sent[1]).get("params").get("textDocument").get("text").to_str(), text);
  // An unreadable file is opened with the empty text.
  EXPECT_EQ(sent[2], didOpenNotification(s.fake.path("missing.c"), "c", ""));
  EXPECT_EQ(sent[3], didCloseNotification(source));
}

TEST(LanguageServerClientDocuments, OtherSyntaxOrNoPathSendsNothing) {
  SV_REQUIRE_FAKE_SERVER();
  Session s(servedAfterInit(kHoverCapabilities));
  ASSERT_TRUE(s.start());
  const std::string source = s.fake.writeFile("a.c", "x");
  // The syntax must equal the "c" set by attach exactly: case, a trailing blank and a longer name
  // with the same first letter all make it another syntax.
  for (const char* syntax : {"C", "c ", "cpp", ""}) {
    EXPECT_FALSE(s.client.didOpen(source, syntax)) << syntax;
    EXPECT_FALSE(s.client.didClose(source, syntax)) << syntax;
  }
  EXPECT_FALSE(s.client.didOpen("", "c"));
  EXPECT_FALSE(s.client.didClose("", "c"));
  EXPECT_EQ(s.client.hover("", 0, 0), "");
  EXPECT_FALSE(s.client.semanticTokensFull(""));
  // A request with a reply shows that nothing else was sent before it.
  s.client.hover(source, 0, 0);
  // The two messages are initialize and the last hover. Messages arrive in order, so anything sent
  // by the refused calls would stand between them.
  EXPECT_EQ(s.fake.messages().size(), 2u);
}

TEST(LanguageServerClientDocuments, CloseForgetsTokensAndErrors) {
  SV_REQUIRE_FAKE_SERVER();
  const std::string error =
      R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[
        {"severity":1,"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}},"message":"e"}]}})";
  Session s(servedAfterInit(R"({"capabilities":{"hoverProvider":true,"semanticTokensProvider":{"legend":
      {"tokenTypes":["variable"],"tokenModifiers":[]}}}})",
                            R"({"semanticTokens":{"data":[0,0,1,0,0]},"onOpen":[)" + error + "]}"));
  ASSERT_TRUE(s.start());
  const std::string source = s.fake.writeFile("a.c", "x");
  // didClose with "python" sends nothing, as the syntax does not match, but it must still drop the
  // stored positions. Otherwise they would show up in the next document.
  for (const char* closingSyntax : {"c", "python"}) {
    ASSERT_TRUE(s.client.didOpen(source, "c"));
    // This call also brings in the error. The fake sends the diagnostics on didOpen, ahead of the
    // token reply, so the client meets them while it waits and isSyntaxError needs no wait of its
    // own.
    ASSERT_TRUE(s.client.semanticTokensFull(source));
    ASSERT_TRUE(s.client.isSemanticToken(1, 1));
    ASSERT_TRUE(s.client.isSyntaxError(1, 1));
    s.client.didClose(source, closingSyntax);
    EXPECT_FALSE(s.client.isSemanticToken(1, 1)) << closingSyntax;
    EXPECT_FALSE(s.client.isSyntaxError(1, 1)) << closingSyntax;
  }
}

// ---- hover ----

TEST(LanguageServerClientHover, TextsFromTheServer) {
  SV_REQUIRE_FAKE_SERVER();
  // The keys of the rules are "line:character". "hover" gives the contents of a reply, while
  // "hoverRaw" gives the whole result, so it can hold results that are not objects.
  Session s(servedAfterInit(kHoverCapabilities, R"({"hover":{
      "0:4":"int x",
      "1:2":{"kind":"markdown","value":"**bold**"},
      "2:0":[{"language":"c","value":"V"},"D"]},
      "hoverRaw":{"3:0":{"contents":"no"},"4:0":"text"}})"));
  ASSERT_TRUE(s.start());
  const std::string source = s.fake.writeFile("a.c", "x");
  struct Case {
    int line;
    int character;
    const char* text;
  };
  // Contents may be a text, an object with a value, or a list whose parts are joined without a
  // separator, "V" and "D" to "VD". Position 9:9 has no rule and 4:0 has a bare text as its
  // result; both give no text.
  const Case cases[] = {{0, 4, "int x"}, {1, 2, "**bold**"}, {2, 0, "VD"}, {9, 9, ""}, {4, 0, ""}};
  // hover takes the column before the line, the reverse of the (line, column) order of the token
  // and error lookups.
  for (const Case& c : cases) EXPECT_EQ(s.client.hover(source, c.character, c.line), c.text) << c.line;
  // The request names the 0-based line and column.
  const picojson::value request = parsed(s.fake.messages()[1]);
  EXPECT_EQ(request.get("params").get("position").get("line").to_str(), "0");
  EXPECT_EQ(request.get("params").get("position").get("character").to_str(), "4");
}

TEST(LanguageServerClientHover, RepliesAndOtherMessages) {
  SV_REQUIRE_FAKE_SERVER();
  // The list is left open with a trailing comma, so each case adds its own actions and the closing
  // bracket.
  const std::string init = std::string(R"([{"read":1},{"reply":)") + kHoverCapabilities + "},";
  struct Case {
    const char* name;
    std::string actions;
    const char* text;
    bool error;  // an error at (1, 1) was recorded meanwhile
  };
  // The hover request has id 3, so the text "3" is accepted and the result for id 7 is passed
  // over. Diagnostics that come first are stored and not lost, and the text behind them is still
  // returned.
  const Case cases[] = {
      {"string id", init + R"({"read":1},{"reply":{"contents":"S"},"id":"3"}])", "S", false},
      {"other id first",
       init + R"({"read":1},{"send":{"jsonrpc":"2.0","id":7,"result":{"contents":"wrong"}}},{"reply":{"contents":"R"}}])",
       "R", false},
      {"diagnostics first",
       init + R"({"read":1},{"send":{"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[
         {"severity":1,"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":4}},"message":"bad"}]}}},
         {"reply":{"contents":"H"}}])",
       "H", true},
      {"error reply", init + R"({"read":1},{"error":{"code":-32800,"message":"cancelled"}}])", "", false},
      {"garbage", init + R"({"read":1},{"raw":"Content-Length: 3\r\n\r\nxyz"}])", "", false},
      {"server ends", init + R"({"read":1},{"exit":1}])", "", false},
  };
  for (const Case& c : cases) {
    Session s(c.actions);
    ASSERT_TRUE(s.start()) << c.name;
    // The file is never written: hover needs the path for the request and does not read the file.
    EXPECT_EQ(s.client.hover(s.fake.path("a.c"), 0, 0), c.text) << c.name;
    EXPECT_EQ(s.client.isSyntaxError(1, 1), c.error) << c.name;
  }
}

TEST(LanguageServerClientHover, SilentOrDeadServer) {
  SV_REQUIRE_FAKE_SERVER();
  const std::string init = std::string(R"([{"read":1},{"reply":)") + kHoverCapabilities + "},";
  {
    Session s(init + R"({"hang":true}])", std::chrono::milliseconds(150));
    ASSERT_TRUE(s.start());
    EXPECT_EQ(s.client.hover(s.fake.path("a.c"), 0, 0), "");
  }
  {
    // Writing to a server that has ended fails instead of ending this program.
    Session s(init + R"({"exit":0}])");
    ASSERT_TRUE(s.start());
    // This read returns when the fake has closed its output, so the write below meets a server
    // that is ending and not one still running.
    EXPECT_EQ(s.client.readMessage(), "") << "the end of the server is seen";
    // More than a pipe holds, so that the write cannot end in the pipe's
    // buffer while the ended server's input is still being released.
    EXPECT_FALSE(s.client.sendMessage("{\"text\":\"" + std::string(200000, 'a') + "\"}"));
    EXPECT_EQ(s.client.hover(s.fake.path("a.c"), 0, 0), "");
    // Neither call returns anything to check. The test passes if they come back and the process
    // survives writing to a pipe without a reader.
    s.client.sendShutdown();
    s.client.sendExit();
  }
}

TEST(LanguageServerClientHover, WrongTypesOfTheReplyGiveNoText) {
  SV_REQUIRE_FAKE_SERVER();
  // The cases are contents without a value, a value that is a number, a list with one usable part,
  // and a result that is a bare text. In the list, 7 and the null value are left out and "t"
  // remains.
  Session s(servedAfterInit(kHoverCapabilities, R"({"hoverRaw":{"0:0":{"contents":{"kind":"plaintext"}},
      "0:1":{"contents":{"value":7}},"0:2":{"contents":[7,{"value":null},"t"]},"0:3":"text"}})"));
  ASSERT_TRUE(s.start());
  EXPECT_EQ(s.client.hover(s.fake.path("a.c"), 0, 0), "");
  EXPECT_EQ(s.client.hover(s.fake.path("a.c"), 1, 0), "");
  EXPECT_EQ(s.client.hover(s.fake.path("a.c"), 2, 0), "t");
  EXPECT_EQ(s.client.hover(s.fake.path("a.c"), 3, 0), "");
  // Replies without usable text are still replies. If they counted as silence, one odd answer
  // would stop the remaining hovers of the document.
  EXPECT_EQ(s.client.condition(), ServerCondition::Answering);
}

TEST(LanguageServerClientHover, UnansweredRequestStopsTheRequestsOfTheDocument) {
  SV_REQUIRE_FAKE_SERVER();
  // The fake reads and logs everything but answers only initialize.
  Session s(std::string(R"([{"read":1},{"reply":)") + kHoverCapabilities + "}]", std::chrono::milliseconds(200));
  ASSERT_TRUE(s.start());
  const std::string source = s.fake.writeFile("a.c", "int a;\n");
  ASSERT_TRUE(s.client.didOpen(source, "c"));
  // The first call waits the full 200 ms and the other four return without sending. With one
  // request for each name in a source file, waiting every time would add up to a very long run.
  for (int column = 0; column < 5; ++column) EXPECT_EQ(s.client.hover(source, column, 0), "");
  EXPECT_EQ(s.client.condition(), ServerCondition::NotResponding);
  EXPECT_TRUE(s.client.hoverTextsLost());
  // No semantic tokens were asked for, so none count as lost even though the server is silent.
  EXPECT_FALSE(s.client.semanticTokensLost());
  s.client.didClose(source, "c");
  // The next document asks again.
  ASSERT_TRUE(s.client.didOpen(source, "c"));
  EXPECT_EQ(s.client.condition(), ServerCondition::Answering);
  EXPECT_FALSE(s.client.hoverTextsLost());
  EXPECT_EQ(s.client.hover(source, 0, 0), "");
  std::vector<std::string> methods;
  // Six messages, with one hover for each opening, prove that the four later calls sent nothing.
  // didClose is a notification and is sent even to a server that does not respond.
  for (const std::string& message : s.fake.awaitMessages(6)) methods.push_back(parsed(message).get("method").to_str());
  EXPECT_EQ(methods, (std::vector<std::string>{"initialize", "textDocument/didOpen", "textDocument/hover",
                                               "textDocument/didClose", "textDocument/didOpen", "textDocument/hover"}));
}

TEST(LanguageServerClientHover, ServerThatEndsLosesTheTexts) {
  SV_REQUIRE_FAKE_SERVER();
  Session s(std::string(R"([{"read":1},{"reply":)") + kHoverCapabilities + R"(},{"exit":0}])");
  ASSERT_TRUE(s.start());
  const std::string source = s.fake.writeFile("a.c", "int a;\n");
  // The result is ignored, since the fake may or may not have ended by the time the message is
  // written.
  s.client.didOpen(source, "c");
  EXPECT_EQ(s.client.hover(source, 0, 0), "");
  EXPECT_EQ(s.client.hover(source, 4, 0), "");
  // Ended is final, whereas NotResponding is cleared by the next didOpen.
  EXPECT_EQ(s.client.condition(), ServerCondition::Ended);
  EXPECT_TRUE(s.client.hoverTextsLost());
  // An ended server is not asked for the next document either.
  s.client.didOpen(source, "c");
  EXPECT_EQ(s.client.condition(), ServerCondition::Ended);
}

TEST(LanguageServerClientHover, DelayAfterEachRequest) {
  SV_REQUIRE_FAKE_SERVER();
  Session s(servedAfterInit(kHoverCapabilities, R"({"hover":{"0:0":"t"}})"));
  ASSERT_TRUE(s.start());
  // The delay and logging are set after start, so neither affects initialize and the capture below
  // sees just this one hover.
  s.client.setInitDelay(20);
  s.client.setLogging(true);
  CerrCapture err;
  EXPECT_EQ(s.client.hover(s.fake.path("a.c"), 0, 0), "t");
  EXPECT_EQ(err.text().find("waiting"), std::string::npos) << "the hover pause is not logged";
}

// ---- semantic tokens ----

const char* const kLegendCapabilities = R"({"capabilities":{"hoverProvider":true,"semanticTokensProvider":{
    "legend":{"tokenTypes":["keyword","variable","comment"],"tokenModifiers":["static"]},"full":true}}})";

TEST(LanguageServerClientSemanticTokens, TokensFromTheServer) {
  SV_REQUIRE_FAKE_SERVER();
  Session s(servedAfterInit(kLegendCapabilities,
                            R"({"semanticTokens":{"resultId":"1","data":[0,4,3,0,0,1,2,5,1,0,0,7,2,0,0,1,0,4,2,0,0,1,1,30,0]}})"));
  // The data comes in groups of five: line step, column step, length, type and modifiers. The
  // column step counts from the previous token on the same line and from 0 on a new line.
  ASSERT_TRUE(s.start());
  const std::string source = s.fake.writeFile("a.c", "x");
  ASSERT_TRUE(s.client.semanticTokensFull(source));
  struct Expected {
    int line;
    int column;
    int length;
    int kind;
    const char* text;
  };
  const Expected expected[] = {
      {1, 5, 3, 0, "keyword"}, {2, 3, 5, 1, "variable"}, {2, 10, 2, 0, "keyword"}, {3, 2, 1, 30, ""}};
  for (const Expected& e : expected) {
    ASSERT_TRUE(s.client.isSemanticToken(e.line, e.column)) << e.line << ":" << e.column;
    const MarkedRange range = s.client.getSemanticToken(e.line, e.column);
    EXPECT_EQ(range.length, e.length);
    EXPECT_EQ(range.kind, e.kind);
    EXPECT_EQ(range.text, e.text);
  }
  EXPECT_FALSE(s.client.isSemanticToken(3, 1)) << "comment tokens are not recorded";
  EXPECT_FALSE(s.client.isSemanticToken(2, 4)) << "only the first column of a token is a match";
  // The legend named three types. The count is now four because type 30 appeared in the data, so
  // it can exceed what the server announced.
  EXPECT_EQ(s.client.getTokenTypeCount(), 4);
  // A lookup that finds nothing returns a range of length 0, so it may be called without asking
  // isSemanticToken first.
  EXPECT_EQ(s.client.getSemanticToken(7, 7).length, 0);
  const picojson::value request = parsed(s.fake.messages()[1]);
  EXPECT_EQ(request.get("method").to_str(), "textDocument/semanticTokens/full");
  EXPECT_EQ(request.get("params").get("textDocument").get("uri").to_str(), "file://" + source);
}

TEST(LanguageServerClientSemanticTokens, NoProviderSendsNothing) {
  SV_REQUIRE_FAKE_SERVER();
  Session s(servedAfterInit(kHoverCapabilities));
  ASSERT_TRUE(s.start());
  const std::string source = s.fake.writeFile("a.c", "x");
  EXPECT_FALSE(s.client.semanticTokensFull(source));
  // The hover serves as a marker: once it is answered, the log holds everything sent before it,
  // and the second message shows that no token request went out.
  s.client.hover(source, 0, 0);
  ASSERT_EQ(s.fake.messages().size(), 2u);
  EXPECT_EQ(parsed(s.fake.messages()[1]).get("method").to_str(), "textDocument/hover");
}

TEST(LanguageServerClientSemanticTokens, UnusableReplies) {
  SV_REQUIRE_FAKE_SERVER();
  const std::string init = std::string(R"([{"read":1},{"reply":)") + kLegendCapabilities + "},";
  struct Case {
    const char* name;
    std::string actions;
  };
  // A reply is taken as a whole or not at all. The 14 numbers contain two complete tokens, but 14
  // is no multiple of five, so not even the first is stored.
  const Case cases[] = {
      {"14 numbers", init + R"({"read":1},{"reply":{"data":[0,0,1,0,0,0,1,1,0,0,0,2,1,0]}}])"},
      {"error reply", init + R"({"read":1},{"error":{"code":-32603,"message":"internal"}}])"},
      {"data no array", init + R"({"read":1},{"reply":{"data":"0,0,1,0,0"}}])"},
      {"data with a text", init + R"({"read":1},{"reply":{"data":[0,0,1,"0",0]}}])"},
      {"no data", init + R"({"read":1},{"reply":{"resultId":"1"}}])"},
  };
  for (const Case& c : cases) {
    Session s(c.actions, std::chrono::milliseconds(200));
    ASSERT_TRUE(s.start()) << c.name;
    EXPECT_FALSE(s.client.semanticTokensFull(s.fake.path("a.c"))) << c.name;
    // (1, 1) is where the first token of the 14 numbers, and the one in the data with a text,
    // would be if part of the reply were used.
    EXPECT_FALSE(s.client.isSemanticToken(1, 1)) << c.name;
    // The server answered: nothing is lost to a silent server.
    EXPECT_EQ(s.client.condition(), ServerCondition::Answering) << c.name;
    EXPECT_FALSE(s.client.semanticTokensLost()) << c.name;
  }
  {
    Session s(init + R"({"read":1},{"hang":true}])", std::chrono::milliseconds(200));
    ASSERT_TRUE(s.start());
    EXPECT_FALSE(s.client.semanticTokensFull(s.fake.path("a.c")));
    // This is the contrast to the cases above: no reply at all changes the condition and marks the
    // tokens as lost, while a bad reply does neither.
    EXPECT_EQ(s.client.condition(), ServerCondition::NotResponding);
    EXPECT_TRUE(s.client.semanticTokensLost());
  }
}

TEST(LanguageServerClientSemanticTokens, ResultNullEndsTheWait) {
  SV_REQUIRE_FAKE_SERVER();
  // null is the server's answer that it has no tokens: no wait for more.
  Session s(std::string(R"([{"read":1},{"reply":)") + kLegendCapabilities + R"(},{"read":1},{"reply":null},
      {"read":1},{"reply":{"data":[0,1,2,1,0]}}])");
  ASSERT_TRUE(s.start());
  EXPECT_FALSE(s.client.semanticTokensFull(s.fake.path("a.c")));
  EXPECT_EQ(s.client.condition(), ServerCondition::Answering);
  // A null result does not switch the provider off: the second request is sent and its tokens are
  // stored, [0,1,2,1,0] being the token at (1, 2).
  ASSERT_TRUE(s.client.semanticTokensFull(s.fake.path("a.c")));
  EXPECT_TRUE(s.client.isSemanticToken(1, 2));
}

TEST(LanguageServerClientSemanticTokens, LookupNeedsTheProvider) {
  SV_REQUIRE_FAKE_SERVER();
  Session s(servedAfterInit(kLegendCapabilities, R"({"semanticTokens":{"data":[0,0,1,0,0]}})"));
  ASSERT_TRUE(s.start());
  ASSERT_TRUE(s.client.semanticTokensFull(s.fake.path("a.c")));
  EXPECT_TRUE(s.client.isSemanticToken(1, 1));
  // reset clears the provider flag; the lookups follow it.
  s.client.reset();
  // A caller that resets the client must initialize it and fetch the tokens again before lookups
  // can succeed.
  EXPECT_FALSE(s.client.isSemanticToken(1, 1));
}

// ---- diagnostics ----

TEST(LanguageServerClientDiagnostics, PublishedErrorsBecomeRanges) {
  // No server is started. handleDiagnostics works on a parsed message alone, so the test runs
  // without python3.
  LanguageServerClient client;
  client.handleDiagnostics(parsed(R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{
      "diagnostics":[
      {"severity":1,"range":{"start":{"line":4,"character":2},"end":{"line":4,"character":9}},"message":"two\nlines"},
      {"severity":1,"range":"4:2","message":"skipped"},
      {"severity":1,"range":{"start":{"line":6,"character":0},"end":{"line":6,"character":3}},"message":"first"},
      {"severity":2,"range":{"start":{"line":7,"character":0},"end":{"line":7,"character":3}},"message":"warning"},
      {"severity":1,"range":{"start":{"line":8,"character":0},"end":{"line":9,"character":3}},"message":"two lines"},
      {"severity":1,"range":{"start":{"line":6,"character":0},"end":{"line":6,"character":5}},"message":"second"}]}})"));
  ASSERT_TRUE(client.isSyntaxError(5, 3));
  const MarkedRange first = client.getSyntaxError(5, 3);
  EXPECT_EQ(first.length, 7);
  // kind holds the severity for an error range, where a token range has its type number.
  EXPECT_EQ(first.kind, 1);
  // The line feed in the server's message has become a blank.
  EXPECT_EQ(first.text, "two lines");
  ASSERT_TRUE(client.isSyntaxError(7, 1));
  EXPECT_EQ(client.getSyntaxError(7, 1).text, "second") << "a later error at the same start replaces";
  EXPECT_EQ(client.getSyntaxError(7, 1).length, 5);
  EXPECT_FALSE(client.isSyntaxError(8, 1));
  EXPECT_FALSE(client.isSyntaxError(9, 1));
  EXPECT_FALSE(client.isSyntaxError(5, 4)) << "only the first column of a range is a match";
  // Error ranges need no capability.
  EXPECT_FALSE(client.isSemanticTokensProvider());
}

TEST(LanguageServerClientDiagnostics, OtherMessagesAreIgnored) {
  LanguageServerClient client;
  // The second message carries a complete error, so the method name alone must keep it out. The
  // others lack a usable list: no method, no params, no diagnostics, an object in place of an
  // array, or no object at all.
  const char* const ignored[] = {
      R"({"jsonrpc":"2.0","id":3,"result":null})",
      R"({"method":"window/logMessage","params":{"diagnostics":[{"severity":1,"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}},"message":"m"}]}})",
      R"({"method":"textDocument/publishDiagnostics"})",
      R"({"method":"textDocument/publishDiagnostics","params":{"uri":"x"}})",
      R"({"method":"textDocument/publishDiagnostics","params":{"diagnostics":{"severity":1}}})",
      R"("not an object")",
  };
  // The same client takes all the messages, so an error stored by mistake would also fail the
  // checks after it.
  for (const char* message : ignored) {
    client.handleDiagnostics(parsed(message));
    EXPECT_FALSE(client.isSyntaxError(1, 1)) << message;
  }
  // Members of the wrong type are ignored like absent ones.
  for (const char* message : {R"({"method":7})", R"({"method":"textDocument/publishDiagnostics","params":[1]})",
                              R"({"method":"textDocument/publishDiagnostics","params":{"diagnostics":[
                                {"severity":1,"range":{"start":{"line":0,"character":"0"},"end":{"line":0,"character":1}},
                                 "message":"m"},
                                {"severity":1,"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":1}},
                                 "message":["m"]}]}})"}) {
    client.handleDiagnostics(parsed(message));
    EXPECT_FALSE(client.isSyntaxError(1, 1)) << message;
  }
}

TEST(LanguageServerClientDiagnostics, OnlyThoseOfTheOpenDocumentCount) {
  // The blank and the # both need escaping in a uri, so a comparison of raw path and uri could not
  // match.
  const std::string path = "/tmp/sv dir/a#1.c";
  const auto publish = [](const std::string& uri, int line) {
    return parsed(R"({"method":"textDocument/publishDiagnostics","params":{"uri":")" + uri +
                  R"(","diagnostics":[{"severity":1,"range":{"start":{"line":)" + std::to_string(line) +
                  R"(,"character":0},"end":{"line":)" + std::to_string(line) + R"(,"character":1}},"message":"m"}]}})");
  };
  LanguageServerClient client;
  // Without a syntax that matches, didOpen would refuse the document and none of the cases could
  // count.
  client.setSyntax("c");
  client.handleDiagnostics(publish(documentUri(path), 0));
  EXPECT_FALSE(client.isSyntaxError(1, 1)) << "no document is open";
  CerrCapture quiet;
  // This returns true although no server was ever started. It says that the syntax fits and that
  // this is now the open document, not that a message was delivered.
  ASSERT_TRUE(client.didOpen(path, "c"));
  struct Case {
    std::string uri;
    bool counts;
  };
  // The decoded paths are what must match, so %2E for the dot and the host localhost are accepted.
  // Another path, another scheme, or an escape cut off as in "%2" is not.
  const Case cases[] = {
      {"file:///tmp/sv%20dir/a%231.c", true},
      {"file:///tmp/sv%20dir/a%231%2Ec", true},  // other escapes of the same path
      {"file://localhost/tmp/sv%20dir/a%231.c", true},
      {"file:///tmp/sv%20dir/b.c", false},  // late diagnostics of another document
      {"file:///tmp/sv dir/a", false},
      {"untitled:a.c", false},
      {"file:///tmp/sv%2", false},
  };
  int line = 1;
  for (const Case& c : cases) {
    client.handleDiagnostics(publish(c.uri, line));
    EXPECT_EQ(client.isSyntaxError(line + 1, 1), c.counts) << c.uri;
    ++line;
  }
}

}  // namespace
}  // namespace sorvane
