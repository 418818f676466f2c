// Reformatting: scheme names, the formatter's language mode, whole outputs
// of reformatted input, and the source iterator that feeds the formatter.
#include <gtest/gtest.h>

#include <astyle.h>

#include <iostream>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

#include "engine/asstreamiterator.h"
#include "support/testgenerator.h"

namespace sorvane {
namespace {

using enginetest::FailingBuf;
using enginetest::PipeBuf;
using enginetest::readFile;
using enginetest::StdinRedirect;
using enginetest::TempDir;
using enginetest::ThemedGenerator;

using Lines = std::vector<std::string>;

// These tests check reformatting from three sides: the lines a generator reads through its
// formatter, whole converted documents, and the iterator that feeds raw text to the formatter.
// Scheme tests take the library's own formatter as the reference, so they need no stored layouts
// except for webkit. Output tests convert text that is already laid out with a plain generator and
// expect the reformatting one to give the same. A generator is set up by choosing the scheme,
// loading a definition and then converting. Its formatter outlives a conversion, and several tests
// reuse one generator to show what persists and what follows the definition.
std::string fixture(const std::string& name) {
  return std::string(SV_TEST_FIXTURES) + "/reformatting/" + name;
}

// The readable test generator without document frame, with the formatter
// connection opened.
class ReformatGenerator : public ThemedGenerator {
 public:
  ReformatGenerator() {
    headerText.clear();
    footerText.clear();
  }
  using CodeGenerator::prepareReformatter;

  // ASSERT_EQ returns only from this function, so after a failed load the calling test runs on,
  // already marked as failed.
  void load(const std::string& definitionPath) {
    ASSERT_EQ(loadSyntax(definitionPath), 0) << syntaxScriptError() << syntaxPatternError();
  }

  // The lines the line input takes for text, after prepareReformatter.
  Lines inputLines(const std::string& text) {
    // The stream lives only as long as this call. That is why the generator's input pointer is
    // cleared before the return; left set, it would point to a destroyed object.
    std::istringstream stream(text);
    attachInput(stream);
    // Connects the formatter to the attached input, so it comes after attachInput. Without this
    // step readInputLine hands out the raw lines of the stream, as
    // LineInputBeforeAnyConversionReadsTheStream shows.
    prepareReformatter();
    // readInputLine answers true at the end of the input, so the loop stops there and whatever
    // that last call left in next is not collected.
    Lines lines;
    std::string next;
    while (!readInputLine(next)) lines.push_back(next);
    in = nullptr;
    return lines;
  }
};

// Hands out its bytes, fails once like a device with a read error, and then
// reports the end of the data: the error shows only in the stream's state.
class FailingOnceBuf : public std::streambuf {
 public:
  explicit FailingOnceBuf(std::string bytes) : bytes_(std::move(bytes)) {
    // The get area points into the object's own string, so the buffer must stay where it was
    // built. With empty bytes the area is empty too, and the first read goes straight to
    // underflow.
    setg(&bytes_[0], &bytes_[0], &bytes_[0] + bytes_.size());
  }

 protected:
  // Called once the bytes are used up. The stream's input functions catch the exception and set
  // badbit, without passing it on unless the stream was told to throw. For "int a;" a reader gets
  // six characters, then the error, then a plain end of data.
  int_type underflow() override {
    if (failed_) return traits_type::eof();
    // Set before the throw, because nothing after the throw runs; otherwise each later read would
    // fail again instead of reporting the end.
    failed_ = true;
    throw std::ios_base::failure("read error");
  }

 private:
  std::string bytes_;
  bool failed_ = false;
};

// Every line the iterator hands out until it has no more.
Lines drain(astyle::ASSourceIterator& iterator) {
  Lines lines;
  while (iterator.hasMoreLines()) lines.push_back(iterator.nextLine());
  return lines;
}

// The lines of the library's formatter over text in C mode, with style set
// unless it is STYLE_NONE: what a scheme is expected to give.
Lines libraryLines(const std::string& text, astyle::FormatStyle style) {
  astyle::ASFormatter formatter;
  if (style != astyle::STYLE_NONE) formatter.setFormattingStyle(style);
  // Fixes the language mode to C, matching the cstyle.lang definition that the compared generators
  // load.
  formatter.setCStyle();
  std::istringstream stream(text);
  // Given without the third argument, 0xFF is not in force as an end marker, so the whole text is
  // read. The iterator only borrows the stream, and both must last until the loop below is done.
  astyle::ASStreamIterator iterator(&stream, 0xFF);
  formatter.init(&iterator);
  Lines lines;
  while (formatter.hasMoreLines()) lines.push_back(formatter.nextLine());
  return lines;
}

// ---- scheme names ----

TEST(ReformattingSchemes, EachNameSelectsItsLibraryStyle) {
  // Several names may share one style, as allman, bsd and ansi do. "user" stands for the formatter
  // with no style set.
  const struct {
    const char* name;
    astyle::FormatStyle style;
  } cases[] = {
      {"allman", astyle::STYLE_ALLMAN},         {"bsd", astyle::STYLE_ALLMAN},
      {"ansi", astyle::STYLE_ALLMAN},           {"java", astyle::STYLE_JAVA},
      {"kr", astyle::STYLE_KR},                 {"k&r", astyle::STYLE_KR},
      {"k/r", astyle::STYLE_KR},                {"stroustrup", astyle::STYLE_STROUSTRUP},
      {"whitesmith", astyle::STYLE_WHITESMITH}, {"vtk", astyle::STYLE_VTK},
      {"banner", astyle::STYLE_RATLIFF},        {"ratliff", astyle::STYLE_RATLIFF},
      {"gnu", astyle::STYLE_GNU},               {"linux", astyle::STYLE_LINUX},
      {"horstmann", astyle::STYLE_HORSTMANN},   {"otbs", astyle::STYLE_1TBS},
      {"1tbs", astyle::STYLE_1TBS},             {"google", astyle::STYLE_GOOGLE},
      {"mozilla", astyle::STYLE_MOZILLA},       {"pico", astyle::STYLE_PICO},
      {"a11", astyle::STYLE_PICO},              {"lisp", astyle::STYLE_LISP},
      {"python", astyle::STYLE_LISP},           {"a12", astyle::STYLE_LISP},
      {"user", astyle::STYLE_NONE},
  };
  // Every style lays this text out in its own way, so a name mapped to the
  // wrong style shows.
  const std::string text = readFile(fixture("styles.cpp"));
  ASSERT_FALSE(text.empty());
  // Maps a layout to the first style that produced it. An alias such as bsd finds the entry of
  // allman, and the styles agree. Two different styles with the same layout would find each
  // other's entry and fail, since the sample text could then not tell them apart.
  std::map<Lines, astyle::FormatStyle> layouts;
  for (const auto& c : cases) {
    const auto entry = layouts.emplace(libraryLines(text, c.style), c.style);
    EXPECT_EQ(entry.first->second, c.style) << c.name << " looks like another style";
  }
  for (const auto& c : cases) {
    // A new generator for each name, because the first scheme a generator accepts stays in force.
    ReformatGenerator g;
    EXPECT_TRUE(g.enableReformatting(c.name)) << c.name;
    EXPECT_TRUE(g.reformattingOn) << c.name;
    g.load(fixture("cstyle.lang"));
    EXPECT_EQ(g.inputLines(text), libraryLines(text, c.style)) << c.name;
  }
}

TEST(ReformattingSchemes, WebKitBreaksOnlyFunctionBraces) {
  ReformatGenerator g;
  ASSERT_TRUE(g.enableReformatting("webkit"));
  g.load(fixture("cstyle.lang"));
  // Only the brace of f stands on its own line; those of the namespace, the class, the switch and
  // the if stay attached. The last entry is the empty line that follows the final line end.
  const Lines expected = {
      "namespace n {",
      "class A {",
      "public:",
      "    int f(int x)",
      "    {",
      "        switch (x) {",
      "        case 1: {",
      "            g();",
      "            break;",
      "        }",
      "        }",
      "        if (x) g();",
      "        while (x &&",
      "                y) h();",
      "        if (x) {",
      "            return 1;",
      "        } else {",
      "            return 2;",
      "        }",
      "    }",
      "};",
      "}",
      "",
  };
  EXPECT_EQ(g.inputLines(readFile(fixture("styles.cpp"))), expected);
}

TEST(ReformattingSchemes, UnknownNamesAreRefused) {
  const std::string text = "int f() { return 0; }\n";
  ReformatGenerator plain;
  plain.load(fixture("cstyle.lang"));
  // The reference for an untouched text: a generator that never had a scheme set.
  const std::string unformatted = plain.convertString(text);

  // Names are matched exactly: "K&R" differs from the known "k&r" only in case, and "allman " from
  // "allman" only by a trailing blank.
  for (const char* name : {"K&R", "Allman", "GNU", "allman ", "none", "webkit2", "kandr"}) {
    ReformatGenerator g;
    EXPECT_FALSE(g.enableReformatting(name)) << name;
    EXPECT_FALSE(g.reformattingOn) << name;
    // The formatter stays; a later known name is answered true but
    // reformatting stays off.
    EXPECT_TRUE(g.formatter) << name;
    EXPECT_TRUE(g.enableReformatting("gnu")) << name;
    EXPECT_FALSE(g.reformattingOn) << name;
    g.load(fixture("cstyle.lang"));
    EXPECT_EQ(g.convertString(text), unformatted) << name;
  }
}

TEST(ReformattingSchemes, EmptyNameMakesNoFormatter) {
  ReformatGenerator g;
  // Unlike an unknown name, an empty one leaves no formatter behind, and so does not block a later
  // choice.
  EXPECT_FALSE(g.enableReformatting(""));
  EXPECT_FALSE(g.formatter);
  EXPECT_FALSE(g.reformattingOn);
  // Nothing was made, so a real name still works afterwards.
  EXPECT_TRUE(g.enableReformatting("kr"));
  EXPECT_TRUE(g.reformattingOn);
}

TEST(ReformattingSchemes, LineInputBeforeAnyConversionReadsTheStream) {
  ReformatGenerator g;
  ASSERT_TRUE(g.enableReformatting("allman"));
  g.load(fixture("cstyle.lang"));
  std::istringstream stream("if (a) {\n");
  g.attachInput(stream);
  std::string next;
  // A false answer means that a line was read. The brace is still attached, whereas the allman
  // layout would have put it on a line of its own.
  ASSERT_FALSE(g.readInputLine(next));
  EXPECT_EQ(next, "if (a) {");
}

TEST(ReformattingSchemes, FirstSchemeStays) {
  ReformatGenerator g;
  ASSERT_TRUE(g.enableReformatting("allman"));
  // True here does not mean that the style changed; the comparison below still expects the allman
  // layout.
  EXPECT_TRUE(g.enableReformatting("kr"));
  g.load(fixture("cstyle.lang"));
  const std::string text = readFile(fixture("styles.cpp"));
  EXPECT_EQ(g.inputLines(text), libraryLines(text, astyle::STYLE_ALLMAN));
}

// ---- whole outputs ----

// A generator that reformats with scheme, or does not when scheme is empty,
// with the definition of the fixture loaded.
void prepare(ReformatGenerator& g, const std::string& scheme, const std::string& lang) {
  // An empty scheme does not switch reformatting off. On a generator that already has a scheme,
  // this call only changes the definition.
  if (!scheme.empty()) {
    ASSERT_TRUE(g.enableReformatting(scheme));
  }
  g.load(fixture(lang));
}

TEST(ReformattedOutput, WholeDocumentsInTwoStyles) {
  const struct {
    const char* scheme;
    const char* formatted;  // the input as the style lays it out
    bool numbered;
  } cases[] = {
      {"allman", "sample.allman.c", false},
      {"kr", "sample.kr.c", false},
      {"kr", "sample.kr.c", true},
  };
  const std::string input = readFile(fixture("sample.c"));
  for (const auto& c : cases) {
    const std::string formatted = readFile(fixture(c.formatted));
    ASSERT_FALSE(formatted.empty()) << c.formatted;
    // Guards the comparison: if the sample already had the target layout, a generator that
    // formatted nothing would pass.
    ASSERT_NE(formatted, input);

    ThemedGenerator reformatting;
    ASSERT_TRUE(reformatting.enableReformatting(c.scheme));
    ThemedGenerator plain;
    for (ThemedGenerator* g : {&reformatting, &plain}) {
      ASSERT_EQ(g->loadSyntax(fixture("cstyle.lang")), 0);
      // Both generators number their output, so a line added or lost by the formatter would also
      // show in the numbers.
      g->setLineNumbering(c.numbered, 1);
    }
    // After the final line end the formatter hands out one empty line.
    EXPECT_EQ(reformatting.convertString(input), plain.convertString(formatted + "\n"))
        << c.scheme << (c.numbered ? " numbered" : "");
    // The same generator converts a second time, now from a file, so the formatter must start
    // afresh for each document.
    EXPECT_EQ(reformatting.convertFileToString(fixture("sample.c")),
              plain.convertString(formatted + "\n"))
        << c.scheme;
  }
}

TEST(ReformattedOutput, DefinitionWithoutIndentationIsLeftAlone) {
  const std::string input = readFile(fixture("sample.c"));
  ReformatGenerator plain;
  prepare(plain, "", "fixed.lang");
  ReformatGenerator g;
  prepare(g, "kr", "fixed.lang");
  EXPECT_FALSE(g.reformattingPossible());
  EXPECT_EQ(g.convertString(input), plain.convertString(input));

  // The permission follows the definition made current, also from the cache.
  prepare(g, "", "cstyle.lang");
  EXPECT_TRUE(g.reformattingPossible());
  EXPECT_NE(g.convertString(input), plain.convertString(input));
  prepare(g, "", "fixed.lang");
  EXPECT_FALSE(g.reformattingPossible());
  EXPECT_EQ(g.convertString(input), plain.convertString(input));
}

TEST(ReformattedOutput, StandardInputFromAPipe) {
  // The formatter peeks ahead at "public:" to place the brace of the struct.
  const std::string input = "struct S {\npublic:\nint a;\n};\nint b;\n";
  TempDir dir;
  ReformatGenerator g;
  prepare(g, "allman", "cstyle.lang");
  // The conversion from a string comes first and is the reference for the piped one.
  const std::string expected = g.convertString(input);
  // Makes sure that the reference holds highlighted text, so two empty outputs cannot count as
  // equal.
  ASSERT_NE(expected.find("struct</kwa>"), std::string::npos);

  PipeBuf pipe(input);
  // Declared after the buffer and therefore destroyed before it, so the redirect does not outlive
  // what it points to.
  StdinRedirect redirect(&pipe);
  // An empty input name makes convertFile read standard input; 0 is its answer on success.
  ASSERT_EQ(g.convertFile("", dir.file("out")), 0);
  EXPECT_EQ(readFile(dir.file("out")), expected);
}

TEST(ReformattedOutput, EndOfInputMarkerStaysOnStandardInput) {
  TempDir dir;
  ReformatGenerator plain;
  prepare(plain, "", "cstyle.lang");
  ReformatGenerator g;
  prepare(g, "kr", "cstyle.lang");
  g.setEndOfInputChar(0x04);

  PipeBuf pipe("int a;\n\x04int b;\n");
  StdinRedirect redirect(&pipe);
  ASSERT_EQ(g.convertFile("", dir.file("out")), 0);
  // No empty line after the last line end: the marker follows it.
  EXPECT_EQ(readFile(dir.file("out")), plain.convertString("int a;\n"));
  // The marker is still the next character, so neither the formatter nor its iterator read beyond
  // it, and "int b;" remains for a later reader.
  EXPECT_EQ(std::cin.peek(), 0x04);
}

TEST(ReformattedOutput, ReadErrorIsAnInputFailure) {
  TempDir dir;
  for (bool once : {false, true}) {
    // With the line end, the error comes where a new line would begin; without it, in the middle
    // of a line.
    for (const char* bytes : {"int a;\n", "int a;"}) {
      ReformatGenerator g;
      prepare(g, "kr", "cstyle.lang");
      FailingBuf failing(bytes);
      FailingOnceBuf failingOnce(bytes);
      // The cast gives both branches of the conditional a common type, since the two buffer
      // classes are related only through std::streambuf.
      StdinRedirect redirect(once ? static_cast<std::streambuf*>(&failingOnce) : &failing);
      EXPECT_EQ(g.convertFile("", dir.file("out")), 1) << bytes << (once ? " once" : "");
    }
  }
}

// ---- language mode ----

TEST(ReformattingMode, ChosenByTheExactDescription) {
  const struct {
    const char* description;
    int fileType;
  } cases[] = {
      {"C#", astyle::SHARP_TYPE},      {"Java", astyle::JAVA_TYPE},
      {"Javascript", astyle::JAVA_TYPE}, {"Objective C", astyle::C_TYPE},
      {"c#", astyle::C_TYPE},          {"JavaScript", astyle::C_TYPE},
      {"java", astyle::C_TYPE},        {"C and C++", astyle::C_TYPE},
  };
  TempDir dir;
  // One generator serves all the cases, so the mode must be chosen again for each definition:
  // "Objective C" has to return to C mode after "Javascript" set Java mode.
  ReformatGenerator g;
  ASSERT_TRUE(g.enableReformatting("allman"));
  int index = 0;
  for (const auto& c : cases) {
    // The running index gives each definition its own path, so none is mistaken for one loaded
    // earlier.
    const std::string path = dir.write("mode" + std::to_string(index++) + ".lang",
                                       std::string("Description = \"") + c.description +
                                           "\"\nEnableIndentation = true\nKeywords = {}\n");
    g.load(path);
    // The mode is checked after a conversion because loading a definition alone is not expected to
    // have set it.
    g.convertString("x;\n");
    EXPECT_EQ(g.formatter->getFormatterFileType(), c.fileType) << c.description;
  }
}

TEST(ReformattingMode, AppliesToTheFirstDocument) {
  // C# mode breaks the braces of accessors; C mode leaves them alone.
  const std::string text = "class A {\nint X {\nget { return x; }\n}\n}\n";
  TempDir dir;
  const std::string sharp =
      dir.write("sharp.lang", "Description = \"C#\"\nEnableIndentation = true\nKeywords = {}\n");
  ReformatGenerator g;
  ASSERT_TRUE(g.enableReformatting("allman"));
  g.load(sharp);
  const Lines sharpLines = {
      "class A", "{",       "    int X", "    {", "        get", "        {",
      "            return x;", "        }", "    }", "}", "",
  };
  EXPECT_EQ(g.inputLines(text), sharpLines);

  // The same generator and text with another definition: the accessor now stays on one line, so
  // nothing of the C# mode is left over.
  g.load(fixture("cstyle.lang"));
  const Lines cLines = {
      "class A", "{", "    int X", "    {", "        get { return x; }", "    }", "}", "",
  };
  EXPECT_EQ(g.inputLines(text), cLines);
}

// ---- source iterator ----

struct IteratorCase {
  const char* name;
  std::string input;
  Lines lines;
};

void expectLines(const std::vector<IteratorCase>& cases, unsigned char marker, bool inForce) {
  for (const IteratorCase& c : cases) {
    std::istringstream stream(c.input);
    // With inForce false the marker value is passed but has no effect, which lets 0xFF appear as
    // data.
    astyle::ASStreamIterator iterator(&stream, marker, inForce);
    EXPECT_EQ(drain(iterator), c.lines) << c.name;
  }
}

TEST(StreamIterator, LineEnds) {
  // A CR and an LF side by side count as one line end in either order, while two equal characters
  // count as two. In "a\r\n\r\nb" the first pair ends "a", the second ends an empty line, and "b"
  // follows. Empty input still gives one empty line.
  expectLines(
      {
          {"LF", "a\nb", {"a", "b"}},
          {"CR LF", "a\r\nb", {"a", "b"}},
          {"LF CR", "a\n\rb", {"a", "b"}},
          {"lone CR", "a\rb", {"a", "b"}},
          {"CR CR is two line ends", "a\r\rb", {"a", "", "b"}},
          {"LF LF is two line ends", "a\n\nb", {"a", "", "b"}},
          {"CR LF CR LF", "a\r\n\r\nb", {"a", "", "b"}},
          {"final LF gives one more empty line", "a\nb\n", {"a", "b", ""}},
          {"final CR LF gives one more empty line", "a\r\n", {"a", ""}},
          {"no final line end", "a\nb", {"a", "b"}},
          {"empty input", "", {""}},
          {"0xFF is data without a marker", "a\xFF" "b\n", {"a\xFF" "b", ""}},
      },
      0xFF, false);
}

TEST(StreamIterator, EndOfInputMarker) {
  // Some literals are split after \x04 because a hexadecimal escape takes in all the hex digits
  // that follow, and "c" or "a" would become part of it. A marker directly after a line end
  // suppresses the usual extra empty line, and a marker at the very start gives no lines at all.
  const std::vector<IteratorCase> cases = {
      {"marker after a line end", "a\nb\n\x04" "c\n", {"a", "b"}},
      {"marker inside a line", "a\nx\x04y\n", {"a", "x"}},
      {"marker first", "\x04" "a\n", {}},
      {"marker after CR LF", "a\r\n\x04", {"a"}},
      {"no marker: the end of the stream", "a\n", {"a", ""}},
  };
  expectLines(cases, 0x04, true);

  // The marker is not consumed.
  std::istringstream stream("a\n\x04rest");
  // The two-argument form puts 0x04 in force, but not 0xFF, as the second half of this test shows.
  astyle::ASStreamIterator iterator(&stream, 0x04);
  EXPECT_EQ(drain(iterator), Lines{"a"});
  EXPECT_EQ(stream.peek(), 0x04);

  // 0xFF is a marker only when put in force.
  expectLines({{"0xFF in force", "a\n\xFF" "b", {"a"}}}, 0xFF, true);
  std::istringstream data("a\xFF");
  astyle::ASStreamIterator plain(&data, 0xFF);
  EXPECT_EQ(drain(plain), Lines{"a\xFF"});
}

TEST(StreamIterator, PeekAndReset) {
  for (bool pipe : {false, true}) {
    const std::string input = "l1\nl2\r\nl3\nl4";
    std::istringstream seekable(input);
    // Both sources are built in each pass and one is used. The peeked lines must come back the
    // same from either.
    PipeBuf pipeBuffer(input);
    std::istream piped(&pipeBuffer);
    std::istream* stream = pipe ? &piped : &seekable;
    astyle::ASStreamIterator iterator(stream, 0xFF);

    // A peek before any line is read, then a reset.
    EXPECT_EQ(iterator.peekNextLine(), "l1");
    iterator.peekReset();
    EXPECT_EQ(iterator.nextLine(), "l1");
    EXPECT_EQ(iterator.peekNextLine(), "l2");
    EXPECT_EQ(iterator.peekNextLine(), "l3");
    iterator.peekReset();
    // After a reset, peeking starts again behind the last line read, not behind the last line
    // peeked: "l1" was read, so "l2" comes again.
    EXPECT_EQ(iterator.peekNextLine(), "l2");
    iterator.peekReset();
    EXPECT_EQ(iterator.nextLine(), "l2");
    // Peeks past the end see empty lines and keep nothing.
    EXPECT_EQ(iterator.peekNextLine(), "l3");
    EXPECT_EQ(iterator.peekNextLine(), "l4");
    EXPECT_EQ(iterator.peekNextLine(), "");
    EXPECT_EQ(iterator.peekNextLine(), "");
    iterator.peekReset();
    // The input has no final line end, so no empty line follows "l4", and the empty answers of the
    // peeks past the end must not turn up here.
    EXPECT_EQ(drain(iterator), (Lines{"l3", "l4"})) << (pipe ? "pipe" : "seekable");
  }
}

TEST(StreamIterator, PeekedFinalLineEndStillGivesTheEmptyLine) {
  std::istringstream stream("a\nb\n");
  astyle::ASStreamIterator iterator(&stream, 0xFF);
  EXPECT_EQ(iterator.nextLine(), "a");
  EXPECT_EQ(iterator.peekNextLine(), "b");
  // This peek already reaches the empty line behind the final line end. The reset has to give that
  // line back as well, or the document would lose its last line.
  EXPECT_EQ(iterator.peekNextLine(), "");
  iterator.peekReset();
  EXPECT_EQ(iterator.nextLine(), "b");
  // A peek at the end leaves the empty line to come.
  ASSERT_TRUE(iterator.hasMoreLines());
  EXPECT_EQ(iterator.peekNextLine(), "");
  iterator.peekReset();
  EXPECT_EQ(drain(iterator), Lines{""});
}

TEST(StreamIterator, ReadErrorEndsTheInputAndStaysVisible) {
  for (bool once : {false, true}) {
    for (const char* bytes : {"a\nb", "a\n", ""}) {
      FailingBuf failing(bytes);
      FailingOnceBuf failingOnce(bytes);
      std::istream stream(once ? static_cast<std::streambuf*>(&failingOnce) : &failing);
      astyle::ASStreamIterator iterator(&stream, 0xFF);
      const Lines lines = drain(iterator);
      // An upper bound only: how much of a broken line is handed out is left open, but "a\nb" can
      // give no more than its two lines.
      EXPECT_LE(lines.size(), 2u) << bytes;
      // The error must remain in the stream's state even when later reads report an ordinary end;
      // otherwise a truncated input would look like a complete one.
      EXPECT_TRUE(stream.bad()) << bytes << (once ? " once" : "");
      EXPECT_FALSE(iterator.hasMoreLines()) << bytes;
    }
  }
}

TEST(StreamIterator, FixedAnswers) {
  std::istringstream stream("a\nb\n");
  astyle::ASStreamIterator iterator(&stream, 0xFF);
  // One line is read first, so that the zeros below are shown to hold after reading too, and not
  // just at the start of the stream.
  iterator.nextLine();
  EXPECT_EQ(iterator.getPeekStart(), 0);
  EXPECT_EQ(iterator.getStreamLength(), 0);
  EXPECT_EQ(iterator.tellg(), 0);
}

}  // namespace
}  // namespace sorvane
