// Whole conversions through the engine with the fake server: hover texts,
// semantic-token classes and error marks in the HTML output, and servers
// that fail, die or answer garbage.
#include <gtest/gtest.h>
#include <picojson.h>

#include <memory>

#include "generators/htmlgenerator.h"
#include "lsp/documenturi.h"
#include "unit/lsp/fakeserverkit.h"

namespace sorvane {
namespace {

using lsptest::FakeServer;
using lsptest::fixture;

// An HTML generator whose client the tests can reach.
class OpenHtmlGenerator : public HtmlGenerator {
 public:
  using CodeGenerator::lspClient;
};

const char* const kCapabilities = R"({"capabilities":{"hoverProvider":true,"semanticTokensProvider":{
    "legend":{"tokenTypes":["function","parameter","variable","comment"],"tokenModifiers":[]},"full":true}},
    "serverInfo":{"name":"fake","version":"0.1"}})";

// Answers initialize, then serves by the rules.
std::string serving(const std::string& rules) {
  return std::string(R"([{"read":1},{"reply":)") + kCapabilities + R"(},{"serve":)" + rules + "}]";
}

// Semantic tokens of sample.c ("int add(int a, int b) {", "  return a + b; // sum",
// "}"): add (function), a and b (parameters); in line 2 a (parameter), b
// (variable, which the theme does not style) and the comment.
const char* const kTokens = R"({"data":[0,4,3,0,0, 0,8,1,1,0, 0,7,1,1,0, 1,9,1,1,0, 0,4,1,2,0, 0,3,6,3,0]})";

// Diagnostics sent after the document is opened: an error on "b" of line 2
// (a message of two lines with markup characters), a warning, and an error
// that spans two lines.
std::string diagnostics() {
  return R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{
    "uri":")" + documentUri(fixture("sample.c")) + R"(","diagnostics":[
    {"severity":1,"range":{"start":{"line":1,"character":13},"end":{"line":1,"character":14}},
     "message":"use of 'b' <here>\nsecond line"},
    {"severity":2,"range":{"start":{"line":0,"character":0},"end":{"line":0,"character":3}},"message":"warning"},
    {"severity":1,"range":{"start":{"line":0,"character":8},"end":{"line":1,"character":1}},"message":"long"}]}})";
}

// Hover texts: markup is escaped, characters outside ASCII are dropped.
const char* const kHover = R"({"0:4":"int add(int a, int b) <sum> caf\u00e9","1:9":{"kind":"plaintext","value":"int a"}})";

std::string allRules() {
  return std::string(R"({"semanticTokens":)") + kTokens + R"(,"hover":)" + kHover + R"(,"onOpen":[)" +
         diagnostics() + "]}";
}

struct Switches {
  bool hover;
  bool semantic;
  bool errors;
};

// sample.c converted as an HTML fragment; the generator stays open so that
// the test can look at what the fake received.
struct Conversion {
  std::unique_ptr<OpenHtmlGenerator> generator = std::make_unique<OpenHtmlGenerator>();
  std::string source = fixture("sample.c");
  int started = -1;
  bool tokensLoaded = false;
  std::string output;

  // Loads theme and definition and starts the fake.
  void start(const FakeServer& fake) {
    generator->setFragment(true);
    EXPECT_TRUE(generator->loadTheme(fixture("lsp.theme"), true));
    EXPECT_EQ(generator->loadSyntax(fixture("mini.lang")), 0);
    started = generator->startLanguageServer(fake.executable(), fake.options(), "", "c", 0, 0, false);
  }
  // One document on the server, converted with the switches.
  void convert(const Switches& on) {
    EXPECT_TRUE(generator->openDocumentOnServer(source, "c"));
    if (on.semantic) tokensLoaded = generator->fetchSemanticTokens(source, "c");
    generator->setHoverRequests(on.hover);
    generator->setServerErrorMarks(on.errors);
    output = generator->convertFileToString(source);
    EXPECT_TRUE(generator->closeDocumentOnServer(source, "c"));
  }
};

// sample.c with no server at all.
const std::string kPlain =
    "<span class=\"sv kwa\">int</span> add<span class=\"sv opt\">(</span><span class=\"sv kwa\">int</span> a"
    "<span class=\"sv opt\">,</span> <span class=\"sv kwa\">int</span> b<span class=\"sv opt\">) {</span>\n"
    "  <span class=\"sv kwa\">return</span> a <span class=\"sv opt\">+</span> b<span class=\"sv opt\">;</span> "
    "<span class=\"sv slc\">// sum</span>\n"
    "<span class=\"sv opt\">}</span>\n";

std::string method(const std::string& message) {
  picojson::value value;
  picojson::parse(value, message);
  return value.get("method").to_str();
}

TEST(LanguageServerConversion, PlainOutputWithoutServer) {
  OpenHtmlGenerator generator;
  generator.setFragment(true);
  ASSERT_TRUE(generator.loadTheme(fixture("lsp.theme"), true));
  ASSERT_EQ(generator.loadSyntax(fixture("mini.lang")), 0);
  EXPECT_EQ(generator.convertFileToString(fixture("sample.c")), kPlain);
}

TEST(LanguageServerConversion, HoverSemanticTokensAndErrorMarks) {
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(serving(allRules()));
  Conversion c;
  c.start(fake);
  ASSERT_EQ(c.started, 0);
  c.convert({true, true, true});
  EXPECT_TRUE(c.tokensLoaded);
  EXPECT_EQ(c.output,
            "<span class=\"sv kwa\">int</span> <span class=\"sv sta\"><span class=\"sv hvr\" "
            "title=\"int add(int a, int b) &lt;sum&gt; caf\">add</span></span><span class=\"sv opt\">(</span>"
            "<span class=\"sv kwa\">int</span> <span class=\"sv stb\">a</span><span class=\"sv opt\">,</span> "
            "<span class=\"sv kwa\">int</span> <span class=\"sv stb\">b</span><span class=\"sv opt\">) {</span>\n"
            "  <span class=\"sv kwa\">return</span> <span class=\"sv stb\"><span class=\"sv hvr\" "
            "title=\"int a\">a</span></span> <span class=\"sv opt\">+</span> <span class=\"sv err\">b</span>"
            "<span class=\"sv opt\">;</span> <span class=\"sv slc\">// sum</span><span class=\"sv erm\">use of "
            "&#39;b&#39; &lt;here&gt; second line</span>\n"
            "<span class=\"sv opt\">}</span>\n");

  c.generator->stopLanguageServer();
  const std::vector<std::string> sent = fake.awaitMessages(15);
  ASSERT_EQ(sent.size(), 15u);
  const std::vector<std::string> methods = {
      "initialize", "initialized", "textDocument/didOpen", "textDocument/semanticTokens/full"};
  for (std::size_t i = 0; i < methods.size(); ++i) EXPECT_EQ(method(sent[i]), methods[i]) << i;
  // One hover request per token of the default, number and keyword states,
  // at its 0-based line and start column; none for the error token.
  const std::vector<std::string> positions = {"0:0", "0:4", "0:8", "0:12", "0:15", "0:19", "1:2", "1:9"};
  for (std::size_t i = 0; i < positions.size(); ++i) {
    picojson::value hover;
    picojson::parse(hover, sent[4 + i]);
    EXPECT_EQ(hover.get("method").to_str(), "textDocument/hover");
    EXPECT_EQ(hover.get("id").to_str(), std::to_string(4 + i));
    const picojson::value& at = hover.get("params").get("position");
    EXPECT_EQ(at.get("line").to_str() + ":" + at.get("character").to_str(), positions[i]);
  }
  EXPECT_EQ(method(sent[12]), "textDocument/didClose");
  // shutdown is a request: it has an id and no parameters.
  EXPECT_EQ(sent[13], R"({"id":12,"jsonrpc":"2.0","method":"shutdown"})");
  EXPECT_EQ(method(sent[14]), "exit");
  EXPECT_EQ(c.generator->languageServerReport(c.source), "");
}

TEST(LanguageServerConversion, EachServiceOnItsOwn) {
  SV_REQUIRE_FAKE_SERVER();
  struct Case {
    const char* name;
    Switches on;
    std::string output;
  };
  const Case cases[] = {
      {"semantic tokens only", {false, true, false},
       "<span class=\"sv kwa\">int</span> <span class=\"sv sta\">add</span><span class=\"sv opt\">(</span>"
       "<span class=\"sv kwa\">int</span> <span class=\"sv stb\">a</span><span class=\"sv opt\">,</span> "
       "<span class=\"sv kwa\">int</span> <span class=\"sv stb\">b</span><span class=\"sv opt\">) {</span>\n"
       "  <span class=\"sv kwa\">return</span> <span class=\"sv stb\">a</span> <span class=\"sv opt\">+</span> b"
       "<span class=\"sv opt\">;</span> <span class=\"sv slc\">// sum</span>\n"
       "<span class=\"sv opt\">}</span>\n"},
      {"hover only", {true, false, false},
       "<span class=\"sv kwa\">int</span> <span class=\"sv hvr\" title=\"int add(int a, int b) &lt;sum&gt; caf\">"
       "add</span><span class=\"sv opt\">(</span><span class=\"sv kwa\">int</span> a<span class=\"sv opt\">,</span> "
       "<span class=\"sv kwa\">int</span> b<span class=\"sv opt\">) {</span>\n"
       "  <span class=\"sv kwa\">return</span> <span class=\"sv hvr\" title=\"int a\">a</span> "
       "<span class=\"sv opt\">+</span> b<span class=\"sv opt\">;</span> <span class=\"sv slc\">// sum</span>\n"
       "<span class=\"sv opt\">}</span>\n"},
      // The diagnostics are read while waiting for the semantic tokens.
      {"error marks with tokens fetched", {false, true, true}, ""},
      {"error marks switched off", {false, false, false}, kPlain},
  };
  for (const Case& c : cases) {
    FakeServer fake(serving(allRules()));
    Conversion conversion;
    conversion.start(fake);
    ASSERT_EQ(conversion.started, 0) << c.name;
    conversion.convert(c.on);
    if (c.output.empty()) {
      EXPECT_NE(conversion.output.find("<span class=\"sv err\">b</span>"), std::string::npos) << c.name;
      EXPECT_NE(conversion.output.find("<span class=\"sv erm\">use of &#39;b&#39;"), std::string::npos) << c.name;
    } else {
      EXPECT_EQ(conversion.output, c.output) << c.name;
    }
  }
}

TEST(LanguageServerConversion, FailingServersLeaveThePlainOutput) {
  SV_REQUIRE_FAKE_SERVER();
  const std::string init = std::string(R"([{"read":1},{"reply":)") + kCapabilities + "},";
  struct Case {
    const char* name;
    std::string scenario;
    int started;
    std::string report;  // what the document lost, before its name
  };
  const Case cases[] = {
      {"initialize refused", R"([{"read":1},{"error":{"code":-32603,"message":"broken"}}])", 2, ""},
      {"dies after initialize", init + R"({"read":1},{"exit":0}])", 0,
       "language server has ended; hover texts, semantic colours and error marks lost for "},
      {"answers garbage",
       init + R"({"read":2},{"raw":"Content-Length: 7\r\n\r\ngarbage"},{"raw":"Content-Length: 1\r\n\r\n["},{"hang":true}])",
       0, "language server not responding; hover texts and semantic colours disabled for "},
      {"stops answering", init + R"({"hang":true}])", 0,
       "language server not responding; hover texts and semantic colours disabled for "},
  };
  for (const Case& c : cases) {
    FakeServer fake(c.scenario);
    Conversion conversion;
    conversion.start(fake);
    EXPECT_EQ(conversion.started, c.started) << c.name;
    // Later waits end quickly; the first outcome is what matters here.
    conversion.generator->lspClient.setReplyTimeLimit(std::chrono::milliseconds(100));
    conversion.convert({true, true, true});
    EXPECT_FALSE(conversion.tokensLoaded) << c.name;
    EXPECT_EQ(conversion.output, kPlain) << c.name;
    if (!c.report.empty()) {
      EXPECT_EQ(conversion.generator->languageServerReport(conversion.source), c.report + conversion.source)
          << c.name;
    }
    // A failed start registers no semantic classes.
    if (c.started != 0) {
      EXPECT_EQ(conversion.generator->lspClient.getTokenTypeCount(), 0) << c.name;
    }
  }
}

TEST(LanguageServerConversion, SecondStartDoesNothing) {
  SV_REQUIRE_FAKE_SERVER();
  FakeServer fake(serving("{}"));
  Conversion c;
  c.start(fake);
  ASSERT_EQ(c.started, 0);
  EXPECT_EQ(c.generator->startLanguageServer("sv-no-such-server", {}, "", "c", 0, 0, false), 0);
  EXPECT_EQ(c.generator->lspClient.getServerName(), "fake");
  EXPECT_EQ(c.generator->lspClient.getServerVersion(), "0.1");
  EXPECT_TRUE(c.generator->serverProvidesHover());
  EXPECT_TRUE(c.generator->serverProvidesSemanticTokens());
  c.generator->lspClient.hover(c.source, 0, 0);
  EXPECT_EQ(fake.messages().size(), 3u) << "initialize, initialized and the hover only";
}

}  // namespace
}  // namespace sorvane
