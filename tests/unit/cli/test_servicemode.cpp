// The service step: what it takes from standard input and leaves for the
// conversion, the commands of a line, the tag line and the reports.
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cliapp.h"
#include "cli/clioptions.h"
#include "engine/codegenerator.h"

namespace sorvane {
namespace {

// Standard input read from text and both output streams captured while
// the object lives.
class RedirectedStreams {
 public:
  // Members are built in declaration order, so the three string streams exist before their buffers
  // are installed here. Calling rdbuf with a new buffer returns the old one, which is kept for the
  // destructor.
  explicit RedirectedStreams(const std::string& input)
      : input_(input),
        savedIn_(std::cin.rdbuf(input_.rdbuf())),
        savedOut_(std::cout.rdbuf(output_.rdbuf())),
        savedErr_(std::cerr.rdbuf(errors_.rdbuf())) {
    std::cin.clear();
  }
  // The global streams get their own buffers back before the members are destroyed; otherwise they
  // would point into dead string streams. Clearing standard input keeps an end reached in one case
  // from failing the next reader.
  ~RedirectedStreams() {
    std::cin.rdbuf(savedIn_);
    std::cin.clear();
    std::cout.rdbuf(savedOut_);
    std::cerr.rdbuf(savedErr_);
  }
  // A copy would hold the same saved buffers and restore them a second time, possibly while
  // another redirection is active.
  RedirectedStreams(const RedirectedStreams&) = delete;
  RedirectedStreams& operator=(const RedirectedStreams&) = delete;

  // What is left of standard input; empty once it is in a failed state.
  std::string rest() {
    // The iterators below read the buffer directly and ignore the stream state. Without this check
    // the input "exit\nmore\n" would give back "more\n" although formatted reads already fail.
    if (!std::cin) return std::string();
    return std::string(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  }
  std::string output() const { return output_.str(); }
  std::string errors() const { return errors_.str(); }

 private:
  // These streams must stay declared above the saved pointers, because the constructor uses their
  // buffers while it initialises those pointers.
  std::istringstream input_;
  std::ostringstream output_;
  std::ostringstream errors_;
  std::streambuf* savedIn_;
  std::streambuf* savedOut_;
  std::streambuf* savedErr_;
};

// Options from the arguments, without SORVANE_OPTIONS.
std::unique_ptr<CliOptions> makeOptions(std::vector<const char*> args) {
  // Slot 0 holds the program name, as in argv, so callers pass only real arguments and the count
  // includes the name.
  args.insert(args.begin(), "sorvane");
  CliOptions::Environment environment;
  return std::make_unique<CliOptions>(static_cast<int>(args.size()), args.data(), environment);
}

// One row: the bytes on standard input, the expected return value, and the index and input left
// behind. A served request sets the index to 0; an ended service leaves the 5 it was given.
struct StreamCase {
  const char* what;
  std::string input;
  bool served;
  std::size_t index;  // the index starts at 5
  std::string rest;   // what the conversion would read
};

TEST(ServiceStepTest, TakesOneLineAndLeavesTheDocument) {
  // At most one leading marker is dropped, with its LF or CR LF, and then one line is taken as
  // commands. In "\xff\xff\ndoc\n" the second 255 is therefore the command line, and "doc\n" is
  // left. A \x escape swallows every hex digit after it, so text written directly behind a marker
  // must not begin with 0-9 or a-f; the 't' of "tag" ends it.
  const std::vector<StreamCase> cases = {
      {"command line, then the document", "tag=T\nint x;\n\xff\n", true, 0, "int x;\n\xff\n"},
      {"marker and newline of the last document", "\xff\ntag=T\ndoc\n", true, 0, "doc\n"},
      {"marker followed at once by a line", "\xfftag=T\ndoc\n", true, 0, "doc\n"},
      {"marker with CR LF, line with CR LF", "\xff\r\ntag=T\r\ndoc\r\n", true, 0, "doc\r\n"},
      {"a lone CR after the marker stays", "\xff\rtag=T\ndoc\n", true, 0, "doc\n"},
      {"only one marker is skipped", "\xff\xff\ndoc\n", true, 0, "doc\n"},
      {"empty line", "\ndoc\n", true, 0, "doc\n"},
      {"last line without newline", "tag=T", true, 0, ""},
      {"exit", "exit\nmore\n", false, 5, ""},
      {"exit with CR LF", "exit\r\nmore\n", false, 5, ""},
      {"exit after the marker", "\xff\nexit\nmore\n", false, 5, ""},
      {"not quite exit", "exit \ndoc\n", true, 0, "doc\n"},
      {"empty input", "", false, 5, ""},
      {"only the marker", "\xff", false, 5, ""},
      {"only the marker and its newline", "\xff\n", false, 5, ""},
  };
  // Options, generator and application are new for each row, so no marker, tag or syntax carries
  // over to the next.
  for (const StreamCase& c : cases) {
    auto options = makeOptions({"--service-mode"});
    std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(HTML));
    CliApp app;
    std::string syntax;
    std::size_t index = 5;
    RedirectedStreams streams(c.input);
    EXPECT_EQ(app.serveNextRequest(*options, *generator, syntax, index), c.served) << c.what;
    EXPECT_EQ(index, c.index) << c.what;
    // 255 ends the documents of the service until a command changes it.
    EXPECT_TRUE(generator->endOfInputMarkerInForce()) << c.what;
    // The marker is compared as 255; a value passed through a signed char would arrive as -1 and
    // fail here.
    EXPECT_EQ(generator->endOfInputChar(), 0xFF) << c.what;
    // Once the service ends, standard input stays ended for the conversion.
    EXPECT_EQ(static_cast<bool>(std::cin), c.served) << c.what;
    // This reads standard input to its end, so nothing after it in the loop may expect more input.
    EXPECT_EQ(streams.rest(), c.rest) << c.what;
  }
}

// The first call takes "eof=x" and sets the marker to 1. After "a" is read, the second call has to
// skip "\x01\n" and take the empty line as its commands. Were 255 still in force, "\x01" would be
// the command line and the rest would start with a newline.
TEST(ServiceStepTest, MarkerIsInForceAndComparedUnsigned) {
  auto options = makeOptions({"--service-mode"});
  std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(HTML));
  CliApp app;
  std::string syntax;
  std::size_t index = 1;
  RedirectedStreams streams("eof=x\na\n\x01\n\nb\n\x01\n");
  ASSERT_TRUE(app.serveNextRequest(*options, *generator, syntax, index));
  EXPECT_TRUE(generator->endOfInputMarkerInForce());
  EXPECT_EQ(generator->endOfInputChar(), 1);
  std::string document;
  // This read stands for the conversion: it takes the document's only line and stops just before
  // the marker.
  std::getline(std::cin, document);
  EXPECT_EQ(document, "a");
  // The new marker, not 255, ends the document; the empty line follows.
  index = 1;
  ASSERT_TRUE(app.serveNextRequest(*options, *generator, syntax, index));
  EXPECT_EQ(streams.rest(), "b\n\x01\n");
}

// A false result also means that the service has ended, but here standard input must remain
// readable for the ordinary conversion. The input holds a valid command and "exit", so acting on
// either would show in the checks.
TEST(ServiceStepTest, WithoutServiceModeReadsAndWritesNothing) {
  auto options = makeOptions({});
  std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(HTML));
  CliApp app;
  // With a tag set, a tag line written by mistake would appear in the captured output.
  app.serviceTag = "T";
  std::string syntax = "c";
  std::size_t index = 3;
  RedirectedStreams streams("syntax=cpp\nexit\n");
  EXPECT_FALSE(app.serveNextRequest(*options, *generator, syntax, index));
  EXPECT_EQ(index, 3u);
  EXPECT_EQ(syntax, "c");
  EXPECT_FALSE(generator->endOfInputMarkerInForce());
  EXPECT_EQ(streams.rest(), "syntax=cpp\nexit\n");
  EXPECT_EQ(streams.output(), "");
  EXPECT_EQ(streams.errors(), "");
}

// One command line with the state expected after it. Fields that a row does not aim at repeat
// their starting values, which proves that the commands left them alone.
struct CommandCase {
  const char* what;
  std::string line;
  std::string syntax;      // starts as "old"
  std::string tag;         // starts as "t0"
  int lineLength;          // starts at 80
  int marker;              // starts at 255
  std::string errors;      // with -v
};

TEST(ServiceStepTest, CommandsOfALine) {
  const std::string invalid = "Invalid service mode key change of: ";
  // Commands are split at ';' and each key ends at the first '=', so "tag=a=b" gives the value
  // "a=b". Nothing is trimmed: "tag =z" has the key "tag ", hence two blanks before "ignoring".
  // The report repeats the text of a line length, "72px", while the option gets 72. For eof, both
  // 'x' and '0' give marker 1, and an empty value or a first byte of 0 gives 0. That last row
  // passes length 6 explicitly, since the string would otherwise end at the zero byte.
  const std::vector<CommandCase> cases = {
      {"syntax name taken as it is", "syntax=cpp", "cpp", "t0", 80, 255,
       "Updated Items: Syntax: cpp \n"},
      {"empty syntax", "syntax=", "", "t0", 80, 255, "Updated Items: Syntax:  \n"},
      {"key without value", "tag", "old", "", 80, 255, "Updated Items: Tag:  \n"},
      {"value with '='", "tag=a=b", "old", "a=b", 80, 255, "Updated Items: Tag: a=b \n"},
      {"later command wins", "tag=a;tag=b", "old", "b", 80, 255,
       "Updated Items: Tag: a Tag: b \n"},
      {"empty commands", ";;tag=x;", "old", "x", 80, 255, "Updated Items: Tag: x \n"},
      {"line length read as a number", "line-length=72px", "old", "t0", 72, 255,
       "Updated Items: LineLen: 72px \n"},
      {"negative line length", "line-length=-3", "old", "t0", -3, 255,
       "Updated Items: LineLen: -3 \n"},
      {"line length without number", "line-length=wide", "old", "t0", 0, 255,
       "Updated Items: LineLen: wide \n"},
      {"line length beyond int", "line-length=99999999999", "old", "t0", 2147483647, 255,
       "Updated Items: LineLen: 99999999999 \n"},
      {"eof with a value", "eof=0", "old", "t0", 80, 1, "Updated Items: eof char val: 1 \n"},
      {"eof with an empty value", "eof=", "old", "t0", 80, 0, "Updated Items: eof char val: 0 \n"},
      {"eof without value", "eof", "old", "t0", 80, 0, "Updated Items: eof char val: 0 \n"},
      {"eof with the byte 0", std::string("eof=\0x", 6), "old", "t0", 80, 0,
       "Updated Items: eof char val: 0 \n"},
      {"keys are exact", "Tag=x; tag=y;tag =z", "old", "t0", 80, 255,
       invalid + "Tag ignoring.\n" + invalid + " tag ignoring.\n" + invalid +
           "tag  ignoring.\nUpdated Items: \n"},
      {"invalid key, the rest applies", "foo=1;tag=X", "old", "X", 80, 255,
       invalid + "foo ignoring.\nUpdated Items: Tag: X \n"},
      {"empty key is ignored", "=1", "old", "t0", 80, 255, "Updated Items: \n"},
      {"control bytes shown as '?'", "\x1bk=1;tag=a\x01", "old", "a\x01", 80, 255,
       invalid + "?k ignoring.\nUpdated Items: Tag: a? \n"},
  };
  for (const CommandCase& c : cases) {
    // With -v the summary line is written too, so the error text of a row can be compared in full.
    auto options = makeOptions({"--service-mode", "-v"});
    std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(HTML));
    CliApp app;
    // These values match the starting values noted in CommandCase and differ from those the rows
    // set, so a change can be told from no change.
    app.serviceTag = "t0";
    std::string syntax = "old";
    std::size_t index = 1;
    RedirectedStreams streams(c.line + "\n");
    EXPECT_TRUE(app.serveNextRequest(*options, *generator, syntax, index)) << c.what;
    EXPECT_EQ(syntax, c.syntax) << c.what;
    EXPECT_EQ(app.serviceTag, c.tag) << c.what;
    EXPECT_EQ(options->lineLength(), c.lineLength) << c.what;
    EXPECT_EQ(generator->endOfInputChar(), c.marker) << c.what;
    EXPECT_EQ(streams.errors(), c.errors) << c.what;
    // The tag of the previous document comes before the line is read.
    EXPECT_EQ(streams.output(), "t0\n") << c.what;
  }
}

// Without -v the summary disappears, but the message about a rejected key is still written. No tag
// is set on the application, and the output stays empty, without even a blank line.
TEST(ServiceStepTest, QuietWithoutVerbose) {
  auto options = makeOptions({"--service-mode"});
  std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(HTML));
  CliApp app;
  std::string syntax;
  std::size_t index = 1;
  RedirectedStreams streams("syntax=c;bad=1\n");
  EXPECT_TRUE(app.serveNextRequest(*options, *generator, syntax, index));
  EXPECT_EQ(streams.errors(), "Invalid service mode key change of: bad ignoring.\n");
  EXPECT_EQ(streams.output(), "");
}

}  // namespace
}  // namespace sorvane
