/*
 * Runs the argument parser over short argument lists and compares the error text and the recorded
 * (code, argument) pairs with written-out expectations. The parse helper puts a program name in
 * front of the arguments, builds a parser and copies its results. The larger tests use the
 * program's own option table; the prefix tests bring small tables, and the last two tests call the
 * constructors directly for missing input and for the single-argument form.
 */
#include "cli/argparser.h"

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/clioptions.h"

namespace sorvane {
namespace {

using Record = std::pair<int, std::string>;

// The code of the row with that long name in the program's option table.
int code(const char* longName) {
  // The table carries no length: a row with code 0 ends it, and the tables written in the tests
  // below close with such a row too.
  for (const Argparser::OptionSpec* row = CliOptions::optionTable(); row->code != 0; ++row) {
    // A row may have no long name, and strcmp on a null pointer is undefined, so the null test
    // comes first.
    if (row->name != nullptr && std::strcmp(row->name, longName) == 0) return row->code;
  }
  // ADD_FAILURE marks the test as failed without stopping it, so a value must still be returned.
  ADD_FAILURE() << "no option " << longName;
  return -1;
}

struct ParseResult {
  std::string error;
  std::vector<Record> records;
};

ParseResult parse(const std::vector<std::string>& args, const Argparser::OptionSpec* table,
                  bool inOrder = false) {
  // argv points into the strings of args, so these must stay alive and unchanged while the parser
  // works. Slot 0 is the program name, which makes argc 2 for one argument.
  std::vector<const char*> argv{"sorvane"};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  const Argparser parser(static_cast<int>(argv.size()), argv.data(), table, inOrder);
  ParseResult result{parser.error(), {}};
  for (const Argparser::ParsedOption& option : parser.options()) {
    result.records.emplace_back(option.code, option.argument);
  }
  return result;
}

struct Case {
  std::vector<std::string> args;
  std::string error;             // expected error text; empty for success
  std::vector<Record> records;   // expected records on success
};

TEST(ArgparserTest, ProgramTableCases) {
  // Plain arguments are expected after the options: "x.c", "-O", "rtf", "y.c" gives O first, then
  // x.c and y.c. An optional value counts only when attached, so "--force", "txt" yields an empty
  // value and a plain txt. A required value may be a separate argument that looks like an option,
  // as in "-O", "-v". An empty separate value is accepted for --out-format but refused for -O.
  const std::vector<Case> cases = {
      // Abbreviations and exact names.
      {{"--line"}, "option `--line' is ambiguous", {}},
      {{"--line-number"}, "", {{code("line-number"), ""}}},
      {{"--out"}, "option `--out' is ambiguous", {}},
      {{"--vers"}, "", {{'Q', ""}}},
      {{"--frag"}, "", {{'f', ""}}},
      {{"--sty=x"}, "option `--sty=x' is ambiguous", {}},
      {{"--=x"}, "option `--=x' is ambiguous", {}},
      {{"--foo=1"}, "unrecognized option `--foo=1'", {}},
      // Values of long options.
      {{"--style=x.theme"}, "", {{'s', "x.theme"}}},
      {{"--style", "x.theme"}, "", {{'s', "x.theme"}}},
      {{"--style="}, "option `--style' requires an argument", {}},
      {{"--style"}, "option `--style' requires an argument", {}},
      {{"--doc-t="}, "option `--doc-title' requires an argument", {}},
      {{"--doc-t", "T"}, "", {{'T', "T"}}},
      {{"--force="}, "", {{code("force"), ""}}},
      {{"--force=cpp"}, "", {{code("force"), "cpp"}}},
      {{"--force", "txt"}, "", {{code("force"), ""}, {0, "txt"}}},
      {{"--fragment=1"}, "option `--fragment' doesn't allow an argument", {}},
      {{"--frag=1"}, "option `--fragment' doesn't allow an argument", {}},
      {{"--out-format", ""}, "", {{'O', ""}}},
      {{"--out-format", "-v"}, "", {{'O', "-v"}}},
      {{"--line-number=0"}, "", {{code("line-number"), "0"}}},
      // One-letter options.
      {{"-lv"}, "", {{'l', ""}, {'v', ""}}},
      {{"-Ohtml"}, "", {{'O', "html"}}},
      {{"-lOrtf"}, "", {{'l', ""}, {'O', "rtf"}}},
      {{"-O", "rtf"}, "", {{'O', "rtf"}}},
      {{"-O", "-v"}, "", {{'O', "-v"}}},
      {{"-O"}, "option requires an argument -- O", {}},
      {{"-O", ""}, "option requires an argument -- O", {}},
      {{"-hsyntax"}, "", {{'h', "syntax"}}},
      {{"-h", "syntax"}, "", {{'h', ""}, {0, "syntax"}}},
      {{"-Z"}, "invalid option -- Z", {}},
      {{"-lZ"}, "invalid option -- Z", {}},
      {{"-l-"}, "invalid option -- -", {}},
      // Non-options, standard input and the end marker.
      {{"a.c", "--", "-v"}, "", {{0, "a.c"}, {0, "-v"}}},
      {{"-", "-v"}, "", {{'v', ""}, {0, "-"}}},
      {{""}, "", {{0, ""}}},
      {{"x.c", "-O", "rtf", "y.c"}, "", {{'O', "rtf"}, {0, "x.c"}, {0, "y.c"}}},
      {{"--", "--", "-l"}, "", {{0, "--"}, {0, "-l"}}},
      {{"-l", "a", "--", "b", "-v"}, "", {{'l', ""}, {0, "a"}, {0, "b"}, {0, "-v"}}},
      // The first failure discards what was recorded and stops.
      {{"-v", "a.c", "--foo", "-O"}, "unrecognized option `--foo'", {}},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const std::string& arg : c.args) label += "[" + arg + "]";
    SCOPED_TRACE(label);
    const ParseResult result = parse(c.args, CliOptions::optionTable());
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(result.records, c.records);
  }
}

TEST(ArgparserTest, InOrderKeepsPositions) {
  // With the in-order flag the v record stays between a and b instead of moving to the front. The
  // "--" marker leaves no record, and -l after it is a plain argument.
  const ParseResult result = parse({"a", "-v", "b", "--", "-l"}, CliOptions::optionTable(), true);
  EXPECT_EQ(result.error, "");
  EXPECT_EQ(result.records,
            (std::vector<Record>{{0, "a"}, {'v', ""}, {0, "b"}, {0, "-l"}}));
}

TEST(ArgparserTest, SharedCodeIsNotAmbiguousUnlessKindsDiffer) {
  // "--alp" is a prefix of both names, but both rows have the same code and argument kind, so the
  // choice makes no difference and no error is due.
  const Argparser::OptionSpec same[] = {
      {1, "alpha", Argparser::kNoArgument},
      {1, "alphabet", Argparser::kNoArgument},
      {0, nullptr, 0},
  };
  EXPECT_EQ(parse({"--alp"}, same).records, (std::vector<Record>{{1, ""}}));

  const Argparser::OptionSpec differentKind[] = {
      {1, "alpha", Argparser::kNoArgument},
      {1, "alphabet", Argparser::kRequiredArgument},
      {0, nullptr, 0},
  };
  EXPECT_EQ(parse({"--alp"}, differentKind).error, "option `--alp' is ambiguous");
  // An exact name wins even after an ambiguous prefix.
  EXPECT_EQ(parse({"--alpha"}, differentKind).records, (std::vector<Record>{{1, ""}}));

  // A row without a long name is reachable only by its letter.
  const Argparser::OptionSpec letterOnly[] = {
      {'x', nullptr, Argparser::kOptionalArgument},
      {0, nullptr, 0},
  };
  EXPECT_EQ(parse({"-xyz"}, letterOnly).records, (std::vector<Record>{{'x', "yz"}}));
  // An optional value is not taken from the next argument, so "yz" becomes a plain argument here.
  EXPECT_EQ(parse({"-x", "yz"}, letterOnly).records,
            (std::vector<Record>{{'x', ""}, {0, "yz"}}));
  EXPECT_EQ(parse({"--x"}, letterOnly).error, "unrecognized option `--x'");
}

TEST(ArgparserTest, NothingParsedWithoutArgumentsOrTable) {
  const char* argv[] = {"sorvane", "-v"};
  EXPECT_TRUE(Argparser(1, argv, CliOptions::optionTable(), false).options().empty());
  EXPECT_TRUE(Argparser(2, nullptr, CliOptions::optionTable(), false).options().empty());
  const Argparser noTable(2, argv, nullptr, false);
  EXPECT_TRUE(noTable.options().empty());
  EXPECT_TRUE(noTable.error().empty());
}

TEST(ArgparserTest, SingleArgumentForm) {
  const Argparser::OptionSpec* table = CliOptions::optionTable();
  struct SingleCase {
    const char* argument;
    const char* next;
    std::string error;
    std::vector<Record> records;
  };
  // The second text is used only as a value for an option that requires one: "-O" takes rtf, while
  // "--" leaves -v unread and records nothing. A null second text means there is no next argument.
  const std::vector<SingleCase> cases = {
      {"x.c", nullptr, "", {{0, "x.c"}}},
      {"-", nullptr, "", {{0, "-"}}},
      {"--", "-v", "", {}},
      {"-O", "rtf", "", {{'O', "rtf"}}},
      {"-O", nullptr, "option requires an argument -- O", {}},
      {"--style", "a", "", {{'s', "a"}}},
      {"-lv", nullptr, "", {{'l', ""}, {'v', ""}}},
      {"--foo", nullptr, "unrecognized option `--foo'", {}},
  };
  for (const SingleCase& c : cases) {
    SCOPED_TRACE(c.argument);
    const Argparser parser(c.argument, c.next, table);
    EXPECT_EQ(parser.error(), c.error);
    std::vector<Record> records;
    for (const auto& option : parser.options()) records.emplace_back(option.code, option.argument);
    EXPECT_EQ(records, c.records);
  }
}

}  // namespace
}  // namespace sorvane
