// Language-server marks in the token loop: error ranges are cut at the line
// end or ignored, and line-number fields never ask for hover texts.
#include <gtest/gtest.h>
#include <picojson.h>

#include <string>

#include "test_scanner_support.h"

namespace sorvane {
namespace {

using scannertest::ScannerGenerator;

// The scanner's test generator with its client in reach.
class MarkedGenerator : public ScannerGenerator {
 public:
  using CodeGenerator::lspClient;
};

// Records one error diagnostic of the first line, from start to end (0-based
// byte offsets).
void markError(MarkedGenerator& gen, int start, int end, const std::string& message) {
  const std::string json = R"({"method":"textDocument/publishDiagnostics","params":{"diagnostics":[)"
                           R"({"severity":1,"range":{"start":{"line":0,"character":)" +
                           std::to_string(start) + R"(},"end":{"line":0,"character":)" +
                           std::to_string(end) + R"(}},"message":")" + message + R"("}]}})";
  picojson::value value;
  ASSERT_EQ(picojson::parse(value, json), "");
  gen.lspClient.handleDiagnostics(value);
}

TEST(ServerErrorMarks, RangesAreCutAtTheLineEndOrIgnored) {
  const struct {
    const char* name;
    int start;
    int end;
    std::string expected;
  } cases[] = {
      {"inside the line", 0, 1, "<err>x</err> <def>yz</def><erm>bad</erm>\n<def>w</def>\n"},
      {"to the line end", 2, 4, "<def>x</def> <err>yz</err><erm>bad</erm>\n<def>w</def>\n"},
      {"past the line end: cut", 2, 40, "<def>x</def> <err>yz</err><erm>bad</erm>\n<def>w</def>\n"},
      {"far past the line end: cut", 2, 1000000, "<def>x</def> <err>yz</err><erm>bad</erm>\n<def>w</def>\n"},
      {"starting at the line end: ignored", 4, 9, "<def>x yz</def>\n<def>w</def>\n"},
      {"starting beyond the line: ignored", 20, 30, "<def>x yz</def>\n<def>w</def>\n"},
  };
  for (const auto& c : cases) {
    MarkedGenerator gen;
    gen.load("clike.lang");
    markError(gen, c.start, c.end, "bad");
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_TRUE(gen.lspClient.isSyntaxError(1, c.start + 1)) << c.name;
    gen.setServerErrorMarks(true);
    EXPECT_EQ(gen.convertString("x yz\nw"), c.expected) << c.name;
  }
}

TEST(ServerHover, LineNumberFieldsAskForNoHoverText) {
  // Without a running server every request fails, but each one still takes
  // a request number: the count shows how many were asked for.
  auto requestsFor = [](bool numbered) {
    MarkedGenerator gen;
    gen.load("clike.lang");
    gen.setHoverRequests(true);
    gen.openDocumentOnServer("doc.c", "");
    if (numbered) {
      gen.setLineNumbering(true, 1);
      gen.setLineNumberWidth(3);
    }
    const int before = gen.lspClient.requestId();
    const std::string output = gen.convertString("a 1\nif b\n\n");
    EXPECT_NE(output.find("<def>a</def>"), std::string::npos) << output;
    return gen.lspClient.requestId() - before;
  };
  const int plain = requestsFor(false);
  EXPECT_GT(plain, 0);
  EXPECT_EQ(requestsFor(true), plain);
}

}  // namespace
}  // namespace sorvane
