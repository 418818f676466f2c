// Units of the application object: output naming, failure reports,
// progress lines, the usage layout and the definition dump.
#include "cli/cliapp.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/languagedefinition.h"

namespace sorvane {
namespace {

using Strings = std::vector<std::string>;

// The final slash matters, since file names are appended to this string directly.
const std::string kDumpFixtures = std::string(SV_TEST_FIXTURES) + "/e2e/dump/";

struct NamingCase {
  const char* what;
  Strings inputs;
  Strings names;
};

TEST(OutputNameRegisterTest, NamesOfOneBatch) {
  // A name already taken in the batch gets its directory as a prefix, with separators turned into
  // underscores: after src/a.c, lib/a.c becomes lib_a.c. Without a directory the name itself is
  // the prefix, minus its dots, so a second a.c becomes ac_a.c. Where that gives nothing usable or
  // the result is taken as well, a number from 2 up is added, as in k_a_2 and k_a_3.
  const std::vector<NamingCase> cases = {
      {"distinct names stay", {"a.c", "b.c", "src/c.py"}, {"a.c", "b.c", "c.py"}},
      {"directory prefix", {"src/a.c", "lib/a.c", "x/y/a.c"}, {"a.c", "lib_a.c", "x_y_a.c"}},
      {"same name twice", {"a.c", "a.c"}, {"a.c", "ac_a.c"}},
      {"dot directory gets a number", {"a.c", "./a.c"}, {"a.c", "a.c_2"}},
      {"leading separator dropped", {"a.c", "/abs/a.c"}, {"a.c", "abs_a.c"}},
      {"dots of directories removed", {"a.c", "../up.d/a.c"}, {"a.c", "upd_a.c"}},
      {"prefixed names are taken too", {"src/a.c", "lib/a.c", "lib_a.c"},
       {"a.c", "lib_a.c", "lib_ac_lib_a.c"}},
      {"numbers count up", {"a.c", "./a.c", "././a.c", "a.c"}, {"a.c", "a.c_2", "a.c_3", "ac_a.c"}},
      {"a number already taken is skipped", {"k/a", "k_a", "k/a", "k/a"},
       {"a", "k_a", "k_a_2", "k_a_3"}},
      {"standard input", {"", ""}, {"", "_2"}},
  };
  for (const NamingCase& c : cases) {
    OutputNameRegister names;
    Strings got;
    for (const std::string& input : c.inputs) got.push_back(names.take(input));
    EXPECT_EQ(got, c.names) << c.what;
  }
}

TEST(OutputNameRegisterTest, ClearForgetsNames) {
  OutputNameRegister names;
  EXPECT_EQ(names.take("src/a.c"), "a.c");
  // Without this call lib/a.c would become lib_a.c, because a.c is still taken.
  names.clear();
  EXPECT_EQ(names.take("lib/a.c"), "a.c");
}

TEST(FailureListTest, RecordsFiveUnlessAll) {
  FailureList few;
  FailureList all;
  // count goes up on every add, while the names stop at five unless the flag is set, so the report
  // can tell how many it leaves out.
  for (int i = 1; i <= 7; ++i) {
    few.add("f" + std::to_string(i), false);
    all.add("f" + std::to_string(i), true);
  }
  EXPECT_EQ(few.count, 7);
  EXPECT_EQ(few.names, (Strings{"f1", "f2", "f3", "f4", "f5"}));
  EXPECT_EQ(all.names.size(), 7u);
  few.clear();
  EXPECT_EQ(few.count, 0);
  EXPECT_TRUE(few.names.empty());
}

struct ReportCase {
  std::int64_t count;
  Strings names;
  std::string expected;
};

TEST(CliAppReportTest, FailedFiles) {
  const std::vector<ReportCase> cases = {
      {1, {"a.c"}, "sorvane: Could not read input file:\na.c\n"},
      {1, {""}, "sorvane: Could not read input file:\n<stdin>\n"},
      {2, {"", "b.c"}, "sorvane: Could not read input files:\n\nb.c\n"},
      {7, {"1", "2", "3", "4", "5"},
       "sorvane: Could not read input files:\n1\n2\n3\n4\n5\n"
       "... [2 of 7 failures not shown, use --verbose switch to print all failures]\n"},
      {1, {"bad\x01name"}, "sorvane: Could not read input file:\nbad?name\n"},
  };
  for (const ReportCase& c : cases) {
    std::ostringstream out;
    CliApp::printFailedFiles(c.count, c.names, "read input", "<stdin>", out);
    EXPECT_EQ(out.str(), c.expected);
  }
}

TEST(CliAppReportTest, ProgressBar) {
  const struct {
    int total, current;
    const char* expected;
  } cases[] = {
      {10, 1, "\r[#         ]  10%, 1 / 10  "},
      {3, 1, "\r[###       ]  33%, 1 / 3  "},
      {3, 2, "\r[######    ]  66%, 2 / 3  "},
      {7, 7, "\r[##########] 100%, 7 / 7  \n"},
      {200, 1, "\r[          ]   0%, 1 / 200  "},
  };
  for (const auto& c : cases) {
    std::ostringstream out;
    CliApp::printProgressBar(c.total, c.current, out);
    EXPECT_EQ(out.str(), c.expected) << c.current << " of " << c.total;
  }
}

TEST(CliAppReportTest, ProgressLineAlignsTheNumber) {
  std::ostringstream out;
  // The fourth argument is the width of the running number, so 7 is padded to three places to line
  // up with 120.
  CliApp::printProgressLine("out/a.c.html", 120, 7, 3, out);
  CliApp::printProgressLine("b\nc", 1, 1, 1, out);
  EXPECT_EQ(out.str(), "Writing file   7 of 120: out/a.c.html\nWriting file 1 of 1: b?c\n");
}

TEST(CliAppHelpTest, OptionLinesKeepTheirColumns) {
  std::ostringstream out;
  CliApp::printUsage("", out);
  std::istringstream lines(out.str());
  std::string line;
  int optionLines = 0;
  bool continuation = false;
  while (std::getline(lines, line)) {
    // An option line starts either with a letter option after one blank or, without a letter, with
    // five blanks and the long name.
    if (line.compare(0, 2, " -") == 0 || line.compare(0, 7, "     --") == 0) {
      ++optionLines;
      // An assertion rather than an expectation, because the next checks read positions 31 and 32
      // of this line.
      ASSERT_GT(line.size(), 33u) << line;
      EXPECT_EQ(line[31], ' ') << line;
      EXPECT_NE(line[32], ' ') << line;
      continuation = true;
    } else if (continuation && line.compare(0, 34, std::string(34, ' ')) == 0) {
      // Continuation text starts exactly at column 34. Reading that position is valid even for a
      // line of 34 blanks, since a std::string yields a null character at its size.
      EXPECT_NE(line[34], ' ') << line;
    } else {
      continuation = false;
    }
  }
  // Guards against a test that passes because no line was recognised as an option line.
  EXPECT_GT(optionLines, 0);
  EXPECT_NE(out.str().find("\n -B, --batch-recursive=<wc>     convert all matching files, searches "
                           "subdirs\n"),
            std::string::npos);
  EXPECT_NE(out.str().find("\n     --config-file=<file>       set path to a lang or theme file\n"),
            std::string::npos);
  EXPECT_EQ(out.str().find("reformat-option"), std::string::npos);
  EXPECT_EQ(out.str().find("ls-rainbow"), std::string::npos);
}

TEST(CliAppHelpTest, TopicsAreMatchedExactly) {
  const auto text = [](const std::string& topic) {
    std::ostringstream out;
    CliApp::printUsage(topic, out);
    return out.str();
  };
  const std::string general = text("");
  // An unknown topic gives the general text. Case and a trailing blank count, so "Syntax" and
  // "syntax " are both unknown.
  EXPECT_EQ(text("Syntax"), general);
  EXPECT_EQ(text("syntax "), general);
  EXPECT_EQ(text("lang"), text("syntax"));
  EXPECT_EQ(text("plug-in"), text("plugin"));
  const struct {
    const char* topic;
    const char* heading;
  } topics[] = {{"syntax", "SYNTAX HELP:\n\n"},   {"theme", "THEME HELP:\n\n"},
                {"plugin", "PLUG-IN HELP:\n\n"},  {"config", "CONFIG HELP:\n\n"},
                {"test", "SYNTAX TEST HELP:\n\n"}, {"lsp", "LANGUAGE SERVER PROTOCOL HELP:\n\n"}};
  // rfind with position 0 can match at the start alone, so this tests for a prefix.
  for (const auto& t : topics) EXPECT_EQ(text(t.topic).rfind(t.heading, 0), 0u) << t.topic;
  EXPECT_EQ(general.rfind("USAGE: sorvane [OPTIONS]... [FILES]...\n\n", 0), 0u);
}

TEST(CliAppHelpTest, QuietVersionIsTheNumberAlone) {
  std::ostringstream out;
  CliApp::printVersion(true, out);
  EXPECT_EQ(out.str(), "4.22\n");
  std::ostringstream banner;
  CliApp::printVersion(false, banner);
  EXPECT_EQ(banner.str().rfind("\n sorvane version 4.22\n", 0), 0u);
}

// The report of the definition at the fixture path.
std::string dumpOf(const std::string& name, int verbosity) {
  // The load is checked with EXPECT, so a failed load still prints the report and shows it next to
  // the Lua error.
  LanguageDefinition definition;
  const std::string path = kDumpFixtures + name;
  EXPECT_EQ(definition.load(path, "", 0), 0) << definition.luaErrorText();
  std::ostringstream out;
  CliApp::printLanguageInfo(&definition, path, verbosity, out);
  return out.str();
}

TEST(CliAppDumpTest, OneVerboseSwitchGivesPathAndDescription) {
  EXPECT_EQ(dumpOf("dump.lang", 1),
            "\nLoading language definition:\n" + kDumpFixtures + "dump.lang" +
                "\n\nDescription: Dump?test\n\n");
}

TEST(CliAppDumpTest, NullDefinitionWritesNothing) {
  std::ostringstream out;
  CliApp::printLanguageInfo(nullptr, "x.lang", 2, out);
  EXPECT_EQ(out.str(), "");
}

TEST(CliAppDumpTest, GlobalsRulesAndKeywords) {
  const std::string dump = dumpOf("dump.lang", 2);
  // Values in the stream's default number form, texts and flags.
  for (const char* line : {"\nRatio: number [ 0.5 ]\n", "\nBig: number [ 1e+06 ]\n",
                           "\nEnabled: boolean [ 1 ]\n", "\nGreeting: string [ hi?there ]\n",
                           "\nNested: table\n", "\nSV_OUTPUT: number [ 0 ]\n"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\nin\n" << dump;
  }
  // SV_Z_ALIAS (3) comes after SV_LINE_COMMENT in key order and names state
  // 3; format numbers never name a state.
  EXPECT_NE(dump.find("\nREGEX:\nState "), std::string::npos) << dump;
  EXPECT_NE(dump.find("State 3 (SV_Z_ALIAS):\t"), std::string::npos) << dump;
  EXPECT_EQ(dump.find("(SV_FORMAT"), std::string::npos) << dump;
  // Keywords on one line in byte order, with a printable copy of each.
  EXPECT_NE(dump.find("\nKEYWORDS:\n alpha(1) be?ta(1) gamma(2)\n\n"), std::string::npos) << dump;
  EXPECT_EQ(dump.substr(dump.size() - 2), "\n\n");
}

TEST(CliAppDumpTest, NoKeywordsNoHeading) {
  const std::string dump = dumpOf("empty.lang", 2);
  EXPECT_EQ(dump.find("KEYWORDS:"), std::string::npos) << dump;
  // Shows that the report was written at all, so that the missing heading above means something.
  EXPECT_NE(dump.find("LUA GLOBALS:"), std::string::npos) << dump;
}

TEST(CliAppDumpTest, KeysThatAreNoTextsAreWrittenByKindAndTheDumpGoesOn) {
  const std::string dump = dumpOf("numberkey.lang", 2);
  for (const char* line : {"\nnumber 7: string [ seven ]\n", "\nnumber 2.5: string [ two and a half ]\n",
                           "\nboolean: string [ yes ]\n", "\ntable: string [ a table ]\n",
                           "\nDescription: string [ Number key ]\n"}) {
    EXPECT_NE(dump.find(line), std::string::npos) << line << "\nin\n" << dump;
  }
  EXPECT_EQ(dump.substr(dump.size() - 2), "\n\n");
}

TEST(CliAppTest, PluginPathsKeepOrderAndSuffix) {
  CliApp app;
  app.initSearchDirs(kDumpFixtures, nullptr, "");
  // The first entry is an existing file and stays as it is. The other two are looked for in the
  // plugins directory with ".lua" appended, even where the name already ends in it.
  const Strings paths = app.collectPluginPaths({kDumpFixtures + "dump.lang", "x.lua", "reduce"});
  EXPECT_EQ(paths, (Strings{kDumpFixtures + "dump.lang", kDumpFixtures + "plugins/x.lua.lua",
                            kDumpFixtures + "plugins/reduce.lua"}));
}

}  // namespace
}  // namespace sorvane
