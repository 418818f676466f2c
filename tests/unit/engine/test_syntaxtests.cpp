// Syntax tests: the assertion names, negation and whitespace rules checked
// one marker at a time, then whole test files converted through the token
// loop with their exact failure messages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testgenerator.h"

namespace sorvane {
namespace {

using enginetest::readFile;
using enginetest::TempDir;
using enginetest::ThemedGenerator;

std::string fixturePath(const std::string& name) {
  return std::string(SV_TEST_FIXTURES) + "/syntaxtests/" + name;
}

// The themed test generator without document frame, with the mini
// definition loaded and the assertion check opened.
class SyntaxTestGenerator : public ThemedGenerator {
 public:
  SyntaxTestGenerator() {
    headerText.clear();
    footerText.clear();
    loadResult = loadSyntax(fixturePath("mini.lang"));
  }
  int loadResult;
  using CodeGenerator::checkSyntaxTest;
  using CodeGenerator::testStateName;
};

// ---- one assertion at a time ----

// Records of a code line, one per column.
const std::vector<TestStateRecord> kRecords = {
    {SV_STANDARD, 0, false},        // 0 def
    {SV_STANDARD, 0, true},         // 1 whitespace
    {SV_NUMBER, 0, false},          // 2
    {SV_STRING, 0, false},          // 3
    {SV_ESC_SEQ, 0, false},         // 4
    {SV_INTERPOLATION, 0, false},   // 5
    {SV_OPERATOR, 0, false},        // 6
    {SV_PREPROC, 0, false},         // 7
    {SV_LINE_COMMENT, 0, false},    // 8
    {SV_BLOCK_COMMENT, 0, false},   // 9
    {SV_PREPROC_STRING, 0, false},  // 10
    {SV_KEYWORD, 1, false},         // 11 keyword a
    {SV_KEYWORD, 2, false},         // 12 keyword b
    {SV_KEYWORD, 0, false},         // 13 keyword without class number
    {SYNTAX_ERROR, 0, false},       // 14
    {SV_LINENUMBER, 0, false},      // 15
    {SV_KEYWORD, 26, false},        // 16 keyword z
};

struct AssertionCase {
  const char* text;  // the comment text after the marker
  int column;        // the column the marker tests
  const char* failure;  // the message after "t/syntax_test_probe line 5, column N: ", or ""
};

const AssertionCase kAssertionCases[] = {
    // Every name under a record of its state holds.
    {" num", 2, ""}, {" sng", 3, ""}, {" str", 3, ""}, {" esc", 4, ""}, {" ipl", 5, ""},
    {" opt", 6, ""}, {" ppc", 7, ""}, {" slc", 8, ""}, {" com", 9, ""}, {" ws", 1, ""},
    {" def", 0, ""}, {" std", 0, ""}, {" pps", 10, ""}, {" kwa", 11, ""}, {" kwb", 12, ""},
    {" stb", 12, ""}, {" kwz", 16, ""}, {" stz", 16, ""},
    // Names are prefixes; separators are blanks, tabs and further carets.
    {" numbers", 2, ""}, {" \t^^ num", 2, ""}, {"num", 2, ""},
    // kw or st without a letter expects class 0, which is named "ws".
    {" kw", 13, ""}, {" kw1", 13, ""}, {" kwA", 13, ""}, {" st", 13, ""},
    {" kw", 11, "got keyword a instead of ws"},
    // Mismatches.
    {" num", 0, "got def instead of num"},
    {" std", 2, "got num instead of def"},
    {" kwa", 12, "got keyword b instead of keyword a"},
    {" stb", 11, "got keyword a instead of keyword b"},
    {" opt", 14, "got err instead of opt"},
    {" def", 15, "got unknown_test instead of def"},
    {" xyz", 0, "got def instead of unknown_test"},
    {" err", 14, "got err instead of unknown_test"},
    // A whitespace record holds for any name of class 0, not for a keyword.
    {" def", 1, ""}, {" num", 1, ""}, {" kwa", 1, "got def instead of keyword a"},
    // The whitespace name.
    {" ws", 0, "got def instead of ws"}, {" ws", 11, "got keyword a instead of ws"},
    {" ~ws", 1, ""}, {" ~ws", 0, ""},
    // Negation.
    {" ~def", 0, "got def instead of ~def"}, {" ~def", 2, ""}, {" ~def", 1, ""},
    {" ~kwa", 11, "got keyword a instead of ~keyword a"}, {" ~kwa", 0, ""}, {" ~xyz", 0, ""},
};

TEST(SyntaxTestAssertion, NamesNegationAndWhitespace) {
  for (const AssertionCase& c : kAssertionCases) {
    SyntaxTestGenerator g;
    g.inFile = "t/syntax_test_probe";
    g.lineNumber = 5;
    g.previousTestRecords = kRecords;
    g.line = std::string("//^") + c.text;
    g.column = 3;  // the character after the marker
    g.checkSyntaxTest(c.column);
    EXPECT_TRUE(g.testAssertionSeen) << c.text;
    std::vector<std::string> expected;
    if (*c.failure)
      expected.push_back("t/syntax_test_probe line 5, column " + std::to_string(c.column) + ": " + c.failure);
    EXPECT_EQ(g.testFailures, expected) << '"' << c.text << "\" at " << c.column;
  }
}

TEST(SyntaxTestAssertion, SkippedAssertions) {
  struct Case {
    const char* name;
    int column;
    const char* text;
    bool seen;
  };
  const Case cases[] = {
      {"column beyond the records", 17, " num", false},
      {"nothing after the marker", 0, "", true},
      {"only separators after the marker", 0, " ^\t ", true},
  };
  for (const Case& c : cases) {
    SyntaxTestGenerator g;
    g.inFile = "t/syntax_test_probe";
    g.lineNumber = 5;
    g.previousTestRecords = kRecords;
    g.line = std::string("//^") + c.text;
    g.column = 3;
    g.checkSyntaxTest(c.column);
    EXPECT_EQ(g.testAssertionSeen, c.seen) << c.name;
    EXPECT_TRUE(g.testFailures.empty()) << c.name;
  }
}

// With UTF-8 output the marker's byte column counts characters instead.
TEST(SyntaxTestAssertion, Utf8OutputCountsCharactersOfTheCommentLine) {
  for (const bool utf8 : {true, false}) {
    SyntaxTestGenerator g;
    g.inFile = "syntax_test_u";
    g.lineNumber = 2;
    g.encodingIsUtf8 = utf8;
    g.previousTestRecords = kRecords;
    g.line = "\xC3\xA9x^ num";  // the marker is character 2, byte 3
    g.column = 4;
    g.checkSyntaxTest(3);
    const std::vector<std::string> expected =
        utf8 ? std::vector<std::string>{} : std::vector<std::string>{"syntax_test_u line 2, column 3: got sng instead of num"};
    EXPECT_EQ(g.testFailures, expected) << utf8;
  }
}

TEST(SyntaxTestAssertion, StateNames) {
  struct Case {
    int state;
    int classNumber;
    const char* name;
  };
  const Case cases[] = {
      {0, 0, "def"},  {1, 0, "sng"},  {2, 0, "num"},         {3, 0, "slc"},
      {4, 0, "com"},  {5, 0, "esc"},  {6, 0, "ppc"},         {7, 0, "pps"},
      {8, 0, "unknown_test"},         {9, 0, "opt"},         {10, 0, "ipl"},
      {11, 0, "err"}, {12, 0, "unknown_test"},               {13, 1, "keyword a"},
      {13, 26, "keyword z"},          {13, 0, "ws"},         {104, 0, "ws"},
      {100, 0, "unknown_test"},       {-1, 0, "unknown_test"},
  };
  SyntaxTestGenerator g;
  for (const Case& c : cases) EXPECT_EQ(g.testStateName(c.state, c.classNumber), c.name) << c.state;
}

// ---- whole files through the token loop ----

TEST(SyntaxTestFile, PassingFileRecordsNoFailure) {
  SyntaxTestGenerator g;
  ASSERT_EQ(g.loadResult, 0) << g.syntaxScriptError() << g.syntaxPatternError();
  const std::string path = fixturePath("syntax_test_pass.c");
  const std::string output = g.convertFileToString(path);
  EXPECT_FALSE(output.empty());
  EXPECT_EQ(g.testFailures, std::vector<std::string>{});
}

std::vector<std::string> failingFileMessages(const std::string& path) {
  const char* const messages[] = {
      " line 3, column 4: got num instead of def",
      " line 5, column 8: got def instead of ws",
      " line 7, column 9: got opt instead of ~opt",
      " line 8, column 8: got def instead of unknown_test",
      " line 12, column 0: got keyword a instead of ~keyword a",
      " line 14, column 9: got keyword a instead of keyword b",
      " line 15, column 9: got keyword a instead of keyword b",
      " line 16, column 9: got keyword a instead of ws",
      " line 17, column 5: got opt instead of keyword a",
      " line 18, column 7: got keyword a instead of def",
      " line 21, column 3: got keyword a instead of num",
  };
  std::vector<std::string> result;
  for (const char* m : messages) result.push_back(path + m);
  return result;
}

TEST(SyntaxTestFile, FailingFileRecordsEachFailedAssertion) {
  SyntaxTestGenerator g;
  const std::string path = fixturePath("syntax_test_fail.c");
  g.convertFileToString(path);
  EXPECT_EQ(g.testFailures, failingFileMessages(path));
}

// The failure list grows over the documents of a run, and the first line of
// a later document never tests the last line of the one before it.
TEST(SyntaxTestFile, FailuresAccumulateOverDocuments) {
  TempDir dir;
  SyntaxTestGenerator g;
  const std::string path = fixturePath("syntax_test_fail.c");
  const std::string output = dir.file("out.txt");
  ASSERT_EQ(g.convertFile(path, output), CONVERTED);
  ASSERT_EQ(g.convertFile(path, output), CONVERTED);
  std::vector<std::string> expected = failingFileMessages(path);
  const std::vector<std::string> once = expected;
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(g.testFailures, expected);
}

// Test mode changes no byte of the output, and a path without
// "syntax_test_" runs no test at all.
TEST(SyntaxTestFile, OutputIsTheSameWithoutTestMode) {
  TempDir dir;
  const std::string plain = dir.write("fail.c", readFile(fixturePath("syntax_test_fail.c")));
  SyntaxTestGenerator tested;
  SyntaxTestGenerator untested;
  const std::string testOutput = tested.convertFileToString(fixturePath("syntax_test_fail.c"));
  EXPECT_EQ(untested.convertFileToString(plain), testOutput);
  EXPECT_TRUE(untested.testFailures.empty());
  EXPECT_FALSE(tested.testFailures.empty());
  // Nor does a text conversion, which has no path.
  EXPECT_EQ(untested.convertString(readFile(plain)), testOutput);
  EXPECT_TRUE(untested.testFailures.empty());
}

// The code line holds a two-byte character, and so does the second comment
// line before its marker: with UTF-8 output both count as one column.
TEST(SyntaxTestFile, Utf8OutputCountsCharacters) {
  TempDir dir;
  const std::string path = dir.write("syntax_test_utf8.c",
                                     "\xC3\xA9=1;\n"
                                     "/*^ num\n"
                                     "\xC3\xA9x^ num */\n");
  struct Case {
    const char* encoding;
    std::vector<std::string> failures;
  };
  const Case cases[] = {
      {"utf-8", {}},
      {"none", {path + " line 2, column 2: got opt instead of num"}},
  };
  for (const Case& c : cases) {
    SyntaxTestGenerator g;
    g.setOutputEncoding(c.encoding);
    g.convertFileToString(path);
    EXPECT_EQ(g.testFailures, c.failures) << c.encoding;
  }
}

}  // namespace
}  // namespace sorvane
