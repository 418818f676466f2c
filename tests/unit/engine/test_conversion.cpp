// The conversion calls, the reset, the definition cache, the document frame,
// byte-order marks, the binary check and stream failures. The body is
// replaced by a marker or by a copy of the decoded input, so these tests do
// not depend on the token loop.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <stdexcept>
#include <string>

#include "support/testgenerator.h"

namespace sorvane {
namespace {

using enginetest::fileExists;
using enginetest::fixture;
using enginetest::readFile;
using enginetest::TempDir;
using enginetest::ThemedGenerator;

// A generator whose body is "[body]".
class FrameGenerator : public ThemedGenerator {
 public:
  // The body ignores its input, so whatever surrounds the marker in a result comes from the frame.
  // The lambda holds this, so a copied generator would still write through the original's stream.
  FrameGenerator() {
    body = [this] { *out << "[body]"; };
  }
};

// A generator whose body copies the (decoded) input and records the output
// encoding in force during the body.
class CopyGenerator : public ThemedGenerator {
 public:
  CopyGenerator() {
    // With the header and footer texts empty, the result can be compared byte for byte with the
    // decoded input.
    headerText.clear();
    footerText.clear();
    body = [this] {
      // Recorded while the body runs, because a conversion may switch the encoding and put it back
      // before it returns, which a look afterwards cannot show.
      encodingDuringBody = encoding;
      char c;
      while (in->get(c)) *out << c;
    };
  }
  std::string encodingDuringBody;
};

// Uses the plain TestGenerator, which has no theme loaded. The input file exists, so NO_THEME
// cannot come from a failed open. The reset would clear inFile, so the surviving "kept" shows that
// the call returns before it.
TEST(ConversionWithoutTheme, NothingIsOpenedOrWritten) {
  TempDir dir;
  const std::string input = dir.write("in.txt", "text\n");
  const std::string output = dir.file("out.txt");
  TestGenerator g;
  g.inFile = "kept";
  EXPECT_EQ(g.convertFile(input, output), NO_THEME);
  EXPECT_FALSE(fileExists(output));
  EXPECT_EQ(g.inFile, "kept");  // no reset either
  EXPECT_EQ(g.convertString("text"), "");
  EXPECT_EQ(g.convertFileToString(input), "");
}

// The injections sit inside the document header and footer, directly around the body. The counter
// goes up by one with each conversion, from 0 to 1 and then 2.
TEST(ConversionFrame, WholeDocumentOrder) {
  FrameGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("injections.lang")), 0);
  EXPECT_EQ(g.convertString("x"), "<doc>\n[header injection][body][footer injection]</doc>\n");
  EXPECT_EQ(g.documentCounter, 1);
  g.convertString("x");
  EXPECT_EQ(g.documentCounter, 2);
}

TEST(ConversionFrame, FragmentsKeepOnlyTheBodyAndOptionallyTheInjections) {
  FrameGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("injections.lang")), 0);
  g.setFragment(true);
  EXPECT_EQ(g.convertString("x"), "[body]");
  // Fragment mode alone drops the injections together with the frame; this second switch brings
  // back the injections but not the doc tags.
  g.setInjectionsInFragments(true);
  EXPECT_EQ(g.convertString("x"), "[header injection][body][footer injection]");
}

TEST(ConversionFile, WritesTheDocumentIntoTheOutputFile) {
  TempDir dir;
  const std::string input = dir.write("in.txt", "abc");
  const std::string output = dir.file("out.txt");
  FrameGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("plain.lang")), 0);
  EXPECT_EQ(g.convertFile(input, output), CONVERTED);
  EXPECT_EQ(readFile(output), "<doc>\n[body]</doc>\n");
  // The definition still knows the input name after the call, while both stream pointers are null
  // again and must not be used between conversions.
  EXPECT_EQ(g.currentSyntax->inputFileName(), input);
  EXPECT_EQ(g.in, nullptr);
  EXPECT_EQ(g.out, nullptr);
  EXPECT_EQ(g.convertFileToString(input), "<doc>\n[body]</doc>\n");
}

// Uses the body that ThemedGenerator brings along instead of a marker. The input has no newline
// after y, yet its last line is closed with one before the footer.
TEST(ConversionBody, TheTokenLoopRunsInsideTheFrame) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  EXPECT_EQ(g.convertString("if x\nint y"),
            "<doc>\n"
            "<kwa>if</kwa> <def>x</def>\n"
            "<kwb>int</kwb> <def>y</def>\n"
            "</doc>\n");
  // The settings add up on the same generator. Numbering starts at 9, and width 3 with zero fill
  // gives "009" and a separating space. The final newline of the input does not open a second
  // numbered line.
  g.setFragment(true);
  g.setLineNumbering(true, 9);
  g.setLineNumberZeroFill(true);
  g.setLineNumberWidth(3);
  EXPECT_EQ(g.convertString("x\n"), "<lin>009 </lin><def>x</def>\n");
}

// Each field gets a value that differs from its reset value, so a field the reset forgets is
// noticed. The second group must come through untouched.
TEST(ConversionReset, ResetsOnlyThePerConversionState) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("injections.lang")), 0);
  g.lookaheadLines.push_back("ahead");
  g.inputEnded = true;
  g.column = 3;
  g.lineNumber = 9;
  g.line = "line";
  g.wrapper.wrappedLines.insert(2);
  g.inFile = "in";
  g.outFile = "out";
  g.nestedSyntaxPath = "nested.lang";
  g.nestedSwitchColumn = 4;
  g.nestedSwitchLine = 5;
  // The reset takes the range counter from this setting: it is 0 before the call and 3 after it.
  g.setFirstLine(3);
  g.rangeLineCount = 0;
  g.addNewline = false;
  g.testAssertionSeen = true;
  g.syntaxTestMode = true;
  // Kept across conversions:
  g.pendingText = "pending";
  g.currentState = SV_STRING;
  g.testRecords.push_back(TestStateRecord());
  g.documentCounter = 6;
  g.guideChar = "|";
  g.nestedSyntaxStack.push_back("host.lang");

  g.resetForConversion();

  EXPECT_TRUE(g.lookaheadLines.empty());
  EXPECT_FALSE(g.inputEnded);
  EXPECT_EQ(g.column, 0u);
  EXPECT_EQ(g.lineNumber, 0u);
  EXPECT_TRUE(g.line.empty());
  EXPECT_TRUE(g.wrapper.wrappedLines.empty());
  EXPECT_TRUE(g.inFile.empty());
  EXPECT_TRUE(g.outFile.empty());
  EXPECT_TRUE(g.nestedSyntaxPath.empty());
  EXPECT_EQ(g.nestedSwitchColumn, -1);
  EXPECT_EQ(g.nestedSwitchLine, -1);
  EXPECT_EQ(g.rangeLineCount, 3);
  EXPECT_TRUE(g.addNewline);
  EXPECT_FALSE(g.testAssertionSeen);
  EXPECT_FALSE(g.syntaxTestMode);
  EXPECT_TRUE(g.stylesChanged);  // the definition has keyword format hints

  EXPECT_EQ(g.pendingText, "pending");
  EXPECT_EQ(g.currentState, SV_STRING);
  EXPECT_EQ(g.testRecords.size(), 1u);
  EXPECT_EQ(g.documentCounter, 6);
  EXPECT_EQ(g.guideChar, "|");
  EXPECT_EQ(g.nestedSyntaxStack.size(), 1u);
}

// Counterpart to the check above: the flag follows the loaded definition and is not simply raised
// by each reset.
TEST(ConversionReset, DefinitionWithoutHintsLeavesTheStylesUnchanged) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("twoclasses.lang")), 0);
  g.resetForConversion();
  EXPECT_FALSE(g.stylesChanged);
}

// ---- definition cache ----

TEST(SyntaxCache, ALoadedDefinitionIsReadOnce) {
  // Works on a private copy, because the test deletes the definition file.
  TempDir dir;
  const std::string path = dir.write("copy.lang", readFile(fixture("twoclasses.lang")));
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(path), 0);
  LanguageDefinition* first = g.currentDefinition();
  ASSERT_EQ(std::remove(path.c_str()), 0);
  // Makes another definition current, so that the next load has to switch back to the first one
  // instead of finding it still in place.
  ASSERT_EQ(g.loadSyntax(fixture("plain.lang")), 0);
  EXPECT_EQ(g.loadSyntax(path), 0);  // from the cache, the file is gone
  // The same address means that the cached object itself is used again, and that adding a second
  // entry did not move it.
  EXPECT_EQ(g.currentDefinition(), first);
  // The tag table has to be in place after a load from the cache too, not only after a read from
  // disk.
  EXPECT_EQ(g.openTags.size(), 15u);
  // One entry each for the copy and for plain.lang; loading the copy again adds none.
  EXPECT_EQ(g.syntaxCache.size(), 2u);
}

// Asks for the same result in three situations: on the first load, while the failed definition is
// still current, and after another one has replaced it. A failed load that was remembered as
// success would return 0 on the later calls.
TEST(SyntaxCache, AFailedLoadIsReportedAgain) {
  const struct {
    const char* name;
    int result;
  } cases[] = {{"missing.lang", 1}, {"scripterror.lang", 3}};
  for (const auto& c : cases) {
    ThemedGenerator g;
    const std::string path = fixture(c.name);
    EXPECT_EQ(g.loadSyntax(path), c.result) << c.name;
    EXPECT_EQ(g.loadSyntax(path), c.result) << c.name << " while current";
    ASSERT_EQ(g.loadSyntax(fixture("plain.lang")), 0);
    EXPECT_EQ(g.loadSyntax(path), c.result) << c.name << " from the cache";
    EXPECT_FALSE(g.reformattingPossible());
  }
}

TEST(SyntaxCache, ScriptErrorTextIsKept) {
  ThemedGenerator g;
  EXPECT_EQ(g.loadSyntax(fixture("scripterror.lang")), 3);
  // Searches for the message instead of comparing the whole text, so wording around it may differ.
  EXPECT_NE(g.syntaxScriptError().find("stop here"), std::string::npos);
}

// The second argument marks a load made for nested code. Such a load must leave the stack of host
// definitions alone, since they are still needed for the way back; a top-level load starts afresh
// and empties it.
TEST(SyntaxCache, OnlyTopLevelLoadsEmptyTheNestedStack) {
  ThemedGenerator g;
  g.nestedSyntaxStack = {"host.lang", "inner.lang"};
  ASSERT_EQ(g.loadSyntax(fixture("plain.lang"), true), 0);
  EXPECT_EQ(g.nestedSyntaxStack.size(), 2u);
  ASSERT_EQ(g.loadSyntax(fixture("plain.lang"), false), 0);
  EXPECT_TRUE(g.nestedSyntaxStack.empty());
}

TEST(SyntaxCache, ClearForgetsEveryDefinition) {
  ThemedGenerator g;
  ASSERT_EQ(g.loadSyntax(fixture("plain.lang")), 0);
  g.clearSyntaxCache();
  // The current definition is dropped along with the cache, so callers must expect null here until
  // the next load. The description then falls back to a fixed text.
  EXPECT_EQ(g.currentDefinition(), nullptr);
  EXPECT_TRUE(g.syntaxCache.empty());
  EXPECT_EQ(g.languageDescription(), "syntax undef");
}

// ---- line start and line end ----

TEST(ConversionLineEnd, ErrorMessageThenNewline) {
  // The pending message is escaped, placed before the newline and used up by the call. That is why
  // the last call, with newlines switched off, returns nothing at all.
  ThemedGenerator g;
  EXPECT_EQ(g.lineEndText(), "\n");
  g.lspErrorText = "a<b";
  EXPECT_EQ(g.lineEndText(), "<erm>a&lt;b</erm>\n");
  EXPECT_TRUE(g.lspErrorText.empty());
  g.addNewline = false;
  EXPECT_EQ(g.lineEndText(), "");
}

TEST(ConversionLineStart, LineNumberFields) {
  // The width is a minimum: 1234 in width 2 is not cut, and width 0 adds no padding. A line that
  // is not numbered gets blanks of the same width, even with zero fill on, so the text stays
  // aligned.
  const struct {
    int width;
    bool zeroFill;
    bool numbered;
    int offset;
    unsigned line;
    const char* field;
  } cases[] = {
      {5, true, true, 0, 7, "00007"},   {5, false, true, 0, 7, "    7"},
      {5, true, false, 0, 7, "     "},  {2, false, true, 0, 1234, "1234"},
      {3, false, true, 99, 1, "100"},   {0, false, true, 0, 12, "12"},
  };
  for (const auto& c : cases) {
    ThemedGenerator g;
    g.setLineNumbering(true, c.offset + 1);
    g.setLineNumberWidth(c.width);
    g.setLineNumberZeroFill(c.zeroFill);
    g.printLineNumber = c.numbered;
    g.lineNumber = c.line;
    g.emitLineStart(false);
    EXPECT_EQ(g.pendingText, std::string("<lin>") + c.field + " </lin>") << c.field;
  }
}

TEST(ConversionLineStart, BreakComesBeforeTheNumberAndGuides) {
  ThemedGenerator g;
  g.setLineNumbering(true, 1);
  g.printLineNumber = true;
  g.lineNumber = 2;
  g.guideMarkup = "<gui>|</gui>";
  // The line break has to come first, or the number and guides would land at the end of the
  // previous line. Without a set width the number is padded to five places, and the guide markup
  // is used up once it is emitted.
  g.emitLineStart(true);
  EXPECT_EQ(g.pendingText, "\n<lin>    2 </lin><gui>|</gui>");
  EXPECT_TRUE(g.guideMarkup.empty());
}

// ---- byte-order marks ----

TEST(ConversionUnicodeInput, MarksAreDecoded) {
  // The lengths are explicit because the inputs contain zero bytes, and the literals are split
  // where a letter would otherwise extend a hex escape. FF FE starts both little-endian marks:
  // followed by 00 00 it is UTF-32, but followed by 00 41 it is UTF-16 with the unit 0x4100, so
  // the longer mark needs all four bytes. The last case is the surrogate pair D83D DE00, which
  // must join into U+1F600.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {std::string("\xFF\xFE" "A\0B\0", 6), "AB"},
      {std::string("\xFE\xFF\0A\0B", 6), "AB"},
      {std::string("\xFF\xFE\0\0" "A\0\0\0", 8), "A"},
      {std::string("\0\0\xFE\xFF\0\0\0A", 8), "A"},
      {std::string("\xFF\xFE\0" "A", 4), "\xE4\x84\x80"},  // U+4100
      {std::string("\xFF\xFE" "\x3D\xD8\x00\xDE", 6), "\xF0\x9F\x98\x80"},
  };
  TempDir dir;
  for (const auto& c : cases) {
    CopyGenerator g;
    // An encoding other than UTF-8 makes both the switch during the body and the return to the old
    // value visible.
    g.setOutputEncoding("ISO-8859-1");
    const std::string input = dir.write("in.txt", c.bytes);
    const std::string output = dir.file("out.txt");
    EXPECT_EQ(g.convertFile(input, output), CONVERTED);
    EXPECT_EQ(readFile(output), c.text);
    EXPECT_EQ(g.encodingDuringBody, "utf-8");
    EXPECT_EQ(g.outputEncoding(), "ISO-8859-1");
    EXPECT_FALSE(g.encodingIsUtf8);
    EXPECT_EQ(g.convertFileToString(input), c.text);
    EXPECT_EQ(g.outputEncoding(), "ISO-8859-1");
  }
}

// The input is still decoded when no output encoding is set, but "none" is not replaced by utf-8
// during the body.
TEST(ConversionUnicodeInput, EncodingNoneStaysNone) {
  TempDir dir;
  CopyGenerator g;
  const std::string input = dir.write("in.txt", std::string("\xFF\xFE" "A\0", 4));
  EXPECT_EQ(g.convertFileToString(input), "A");
  EXPECT_EQ(g.encodingDuringBody, "none");
}

TEST(ConversionUnicodeInput, BytesWithoutAMarkAreReadFromTheStart) {
  // These begin like a mark but break off or differ later, such as 00 00 FE followed by x instead
  // of FF. The second case takes just the first byte of its literal, giving FF and x. Bytes read
  // for the test must reappear in the output.
  const std::string cases[] = {
      std::string("\xFF" "A", 2),
      std::string("\xFF\xFE", 1) + "x",
      std::string("\0\0A", 3),
      std::string("\0\0\xFE" "x", 4),
      std::string("\xFE", 1),
      "plain",
      "",
  };
  TempDir dir;
  for (const std::string& bytes : cases) {
    CopyGenerator g;
    g.setOutputEncoding("utf-8");
    const std::string input = dir.write("in.txt", bytes);
    EXPECT_EQ(g.convertFileToString(input), bytes);
    EXPECT_EQ(g.encodingDuringBody, "utf-8");
  }
}

TEST(ConversionUnicodeInput, UnseekableInputGetsTheTakenBytesBack) {
  // Standard input from a pipe cannot seek back over the bytes the mark
  // test has taken.
  enginetest::PipeBuf pipe(std::string("\0\0A\n", 4));
  // Two zero bytes could begin the big-endian UTF-32 mark, so the mismatch only shows at the A,
  // after several bytes have been taken.
  enginetest::StdinRedirect redirect(&pipe);
  CopyGenerator g;
  std::ostringstream captured;
  std::streambuf* savedOut = std::cout.rdbuf(captured.rdbuf());
  const int result = g.convertFile("", "");
  // Put back before the checks, so that std::cout does not keep pointing at the buffer of a local
  // stream.
  std::cout.rdbuf(savedOut);
  EXPECT_EQ(result, CONVERTED);
  EXPECT_EQ(captured.str(), std::string("\0\0A\n", 4));
}

TEST(ConversionUnicodeInput, AMarkerAtTheStartStaysInTheStream) {
  // Service mode: 255 is in force and an empty document is the marker alone.
  enginetest::PipeBuf pipe("\xFF\nnext");
  // FF is also the first byte of a little-endian mark, but a newline follows instead of FE. The
  // mark test must therefore leave the byte for the end-of-input check.
  enginetest::StdinRedirect redirect(&pipe);
  CopyGenerator g;
  g.setEndOfInputMarker(true);
  g.body = [&g] { *g.out << (g.atEndOfInput() ? "[end]" : "[text]"); };
  TempDir dir;
  const std::string output = dir.file("out.txt");
  EXPECT_EQ(g.convertFile("", output), CONVERTED);
  EXPECT_EQ(readFile(output), "[end]");
  // The marker is recognised without being consumed and is still the next byte after the
  // conversion.
  EXPECT_EQ(std::cin.get(), 0xFF);
}

// ---- binary input ----

TEST(ConversionBinaryCheck, SignaturesAreRejected) {
  // Signatures are matched at the start of the input. The gzip entry needs an explicit length,
  // since its last byte is zero.
  const std::string binaries[] = {
      "GIF89a",
      "\x89PNG\r\n",
      "\xFF\xD8\xFF\xE0",
      "BMtext",
      "%PDF-1.4",
      "\xCA\xFE\xBA\xBE",
      "Rar!\x1A",
      "PK\x03\x04",
      "**ACE**",
      std::string("\x1F\x8B\x08\0", 4),
      "BZh9",
  };
  TempDir dir;
  for (const std::string& bytes : binaries) {
    FrameGenerator g;
    g.setCheckInputIsText(true);
    const std::string input = dir.write("in.bin", bytes);
    const std::string output = dir.file("out.txt");
    EXPECT_EQ(g.convertFile(input, output), BAD_INPUT) << bytes;
    EXPECT_FALSE(fileExists(output)) << bytes;
    // This call has no status to return, so the rejection is reported as the text itself.
    EXPECT_EQ(g.convertFileToString(input), "ERROR: detected binary input");

    // Without the check the same input converts.
    g.setCheckInputIsText(false);
    EXPECT_EQ(g.convertFile(input, output), CONVERTED);
    // The next round expects that no output file exists, so the one just written has to go.
    std::remove(output.c_str());
  }
}

TEST(ConversionBinaryCheck, TextPassesAndTheUtf8MarkIsSkipped) {
  // A lone B is only the beginning of signatures such as BM and BZh, and input that ends there
  // counts as text. The three UTF-8 mark bytes are left out of the result, so a mark alone gives
  // an empty document.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"abcde", "abcde"},
      {"a", "a"},
      {"\xEF\xBB\xBFint x;", "int x;"},
      {"\xEF\xBB\xBF", ""},
      {"B", "B"},
      {"", ""},
  };
  TempDir dir;
  for (const auto& c : cases) {
    CopyGenerator g;
    g.setCheckInputIsText(true);
    const std::string input = dir.write("in.txt", c.bytes);
    const std::string output = dir.file("out.txt");
    EXPECT_EQ(g.convertFile(input, output), CONVERTED) << c.bytes;
    EXPECT_EQ(readFile(output), c.text);
    EXPECT_EQ(g.convertFileToString(input), c.text);
  }
}

TEST(ConversionBinaryCheck, StandardInputIsNeverRejected) {
  // The same bytes are rejected when they come from a file. A seekable buffer rules out that they
  // pass here only because the stream cannot be rewound.
  std::stringbuf bytes("GIF89a");  // seekable, like a redirected file
  enginetest::StdinRedirect redirect(&bytes);
  CopyGenerator g;
  g.setCheckInputIsText(true);
  TempDir dir;
  const std::string output = dir.file("out.txt");
  EXPECT_EQ(g.convertFile("", output), CONVERTED);
  EXPECT_EQ(readFile(output), "GIF89a");
}

// The signature appears only after decoding, when the encoding has already been switched to utf-8.
// The early return on rejection must therefore restore it, in both conversion calls.
TEST(ConversionBinaryCheck, BinaryRejectionRestoresTheEncoding) {
  TempDir dir;
  // UTF-16 text whose decoded form starts like a PDF.
  const std::string input = dir.write("in.txt", std::string("\xFF\xFE%\0P\0D\0F\0", 10));
  CopyGenerator g;
  g.setCheckInputIsText(true);
  g.setOutputEncoding("ISO-8859-1");
  EXPECT_EQ(g.convertFileToString(input), "ERROR: detected binary input");
  EXPECT_EQ(g.outputEncoding(), "ISO-8859-1");
  EXPECT_EQ(g.convertFile(input, dir.file("out.txt")), BAD_INPUT);
  EXPECT_EQ(g.outputEncoding(), "ISO-8859-1");
}

// ---- stream failures ----

TEST(ConversionFailures, InputsThatCannotBeRead) {
  TempDir dir;
  const std::string inputs[] = {
      dir.file("missing.txt"),  // does not exist
      dir.path(),               // a directory
      "/proc/self/mem",         // opens, but every read fails
  };
  for (const std::string& input : inputs) {
    // The body would write its marker without reading, so an empty result shows that the failure
    // is detected independently of the body.
    FrameGenerator g;
    const std::string output = dir.file("out.txt");
    EXPECT_EQ(g.convertFile(input, output), BAD_INPUT) << input;
    EXPECT_FALSE(fileExists(output)) << input;
    EXPECT_EQ(g.convertFileToString(input), "") << input;
  }
  FrameGenerator g;
  EXPECT_EQ(g.convertFileToString(""), "");
}

// The copy loop stops at a read error just as it does at the end of the input, so the body cannot
// tell the two apart. The conversion has to examine the stream afterwards to report BAD_INPUT.
TEST(ConversionFailures, ReadErrorDuringTheBodyIsAnInputFailure) {
  enginetest::FailingBuf failing("first line\n");
  enginetest::StdinRedirect redirect(&failing);
  CopyGenerator g;
  TempDir dir;
  const std::string output = dir.file("out.txt");
  EXPECT_EQ(g.convertFile("", output), BAD_INPUT);
  EXPECT_FALSE(fileExists(output));  // the partial output is removed
}

TEST(ConversionFailures, OutputsThatCannotBeWritten) {
  TempDir dir;
  const std::string input = dir.write("in.txt", "text\n");
  // The first two fail on opening, while the device accepts the open and fails only once data is
  // written to it, so success cannot be decided from the open alone.
  const std::string outputs[] = {
      dir.file("no/such/dir/out.txt"),  // cannot be opened
      dir.path(),                       // a directory
      "/dev/full",                      // opens, but writing fails
  };
  for (const std::string& output : outputs) {
    FrameGenerator g;
    EXPECT_EQ(g.convertFile(input, output), BAD_OUTPUT) << output;
  }
  // Cleaning up after a failed write must not remove a device node.
  EXPECT_TRUE(fileExists("/dev/full"));
}

TEST(ConversionFailures, AnEscapingErrorRemovesTheOutputFile) {
  TempDir dir;
  // The mark causes the encoding to be switched, so the exception strikes while there is a saved
  // value to restore.
  const std::string input = dir.write("in.txt", std::string("\xFF\xFE" "A\0", 4));
  const std::string output = dir.file("out.txt");
  ThemedGenerator g;
  g.setOutputEncoding("ISO-8859-1");
  g.body = [&g] {
    *g.out << "partial";
    throw std::runtime_error("hook failed");
  };
  // The exception reaches the caller with its type intact, but only after the partial file is
  // gone, the encoding is restored and the stream pointer is cleared.
  EXPECT_THROW(g.convertFile(input, output), std::runtime_error);
  EXPECT_FALSE(fileExists(output));
  EXPECT_EQ(g.outputEncoding(), "ISO-8859-1");
  EXPECT_EQ(g.in, nullptr);
  // Converting a string must also clear its output pointer when the body throws, or the generator
  // would keep a stream from a conversion that has ended.
  EXPECT_THROW(g.convertString("x"), std::runtime_error);
  EXPECT_EQ(g.out, nullptr);
}

}  // namespace
}  // namespace sorvane
