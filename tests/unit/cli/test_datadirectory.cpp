/*
 * Exercises DataDirectory from the search list upwards: building the list of directories, finding
 * files along it, reading the Lua configuration files, and choosing a syntax or language server
 * from what was read. Lookup tests build small trees under a TempDir and compare complete path
 * strings, while the configuration tests share a fixture whose list points at the stored fixture
 * files. The order of calls matters: initSearchDirs comes before lookups and reads, and a read
 * comes before the queries that use its result. Tests that replace the buffer of std::cin or the
 * current directory touch state of the whole process, so they put it back before they end.
 */
#include "cli/datadirectory.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support/tempdir.h"

namespace sorvane {
namespace {

using Strings = std::vector<std::string>;

// The trailing slash is part of the value: expected messages are built by plain joining, as in
// kConf + "none/nothing.conf".
const std::string kConf = std::string(SV_TEST_FIXTURES) + "/cli/conf/";

using testsupport::TempDir;

// True when message is text as the interpreter writes it: a chunk name too
// long for its messages keeps only its tail, after "...".
bool namesChunk(const std::string& message, const std::string& text) {
  if (message == text) return true;
  // A message without the leading dots gives an empty tail and so fails below, as does one made of
  // the dots alone, which would otherwise be a suffix of every text.
  const std::string tail = message.rfind("...", 0) == 0 ? message.substr(3) : std::string();
  // The text must be longer than the tail, because a name is shortened only by losing something.
  // For the text "/a/b/x.conf:2: m", "...b/x.conf:2: m" passes, but dots in front of the complete
  // text do not.
  return !tail.empty() && text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs the body with the current directory changed, then changes back.
template <typename Body>
void inDirectory(const std::string& dir, Body body) {
  char previous[PATH_MAX];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  // A fatal assertion inside the body returns from the body alone, so control still reaches the
  // change back and later tests keep their directory.
  body();
  ASSERT_EQ(chdir(previous), 0);
}

// Gives std::cin a text to read for the life of the object.
class StdinText {
 public:
  // Installs the new buffer and keeps the old one in a single step, since rdbuf returns the buffer
  // it replaces. This relies on buffer_ being constructed before saved_.
  explicit StdinText(const std::string& text) : buffer_(text), saved_(std::cin.rdbuf(&buffer_)) {}
  // Anything that has put its own buffer on std::cin in the meantime must be gone by now, or its
  // later restore would point std::cin at the destroyed buffer_. The tests therefore end the
  // reader's life first, by an inner block or by declaring it last.
  ~StdinText() {
    std::cin.rdbuf(saved_);
    std::cin.clear();
  }
  std::streambuf* buffer() { return &buffer_; }

 private:
  // Declared before saved_, and members are initialised in that order: the initialiser of saved_
  // hands the address of this buffer to std::cin.
  std::stringbuf buffer_;
  std::streambuf* saved_;
};

// Drains whatever buffer std::cin has at the moment, so it sees a replacement made by the reader.
// With nothing to read the insertion sets a failure flag on the local stream, and the result is
// still an empty string.
std::string readAllOfStdin() {
  std::ostringstream text;
  text << std::cin.rdbuf();
  std::cin.clear();
  return text.str();
}

// The suffix is what follows the last dot of the whole path, cut off at a slash. In
// "/src.d/Makefile" the last dot lies before the last slash, so the suffix is empty;
// "dir/Makefile" has no dot at all, so the base name serves as suffix.
TEST(DataDirectoryTest, SuffixAndBaseName) {
  struct Case {
    std::string path;
    std::string suffix;
    std::string baseName;
  };
  const std::vector<Case> cases = {
      {"/src/main.c", "c", "main.c"},
      {"archive.tar.gz", "gz", "archive.tar.gz"},
      {"Makefile", "Makefile", "Makefile"},
      {"/src/README", "README", "README"},
      {"/src.d/Makefile", "", "Makefile"},
      {"name.", "", "name."},
      {".profile", "profile", ".profile"},
      {"dir/Makefile", "Makefile", "Makefile"},
      {"dir/", "", ""},
      {"", "", ""},
      // A backslash is an ordinary byte of a name.
      {"C:\\src\\main.c", "c", "C:\\src\\main.c"},
      {"C:\\src.d\\Makefile", "d\\Makefile", "C:\\src.d\\Makefile"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(DataDirectory::fileSuffix(c.path), c.suffix);
    EXPECT_EQ(DataDirectory::baseName(c.path), c.baseName);
  }
}

// The order is first directory, variable, program directory, and repeats are kept. A non-empty
// entry gets a closing slash if it lacks one, so "/env" becomes "/env/". An empty first or program
// directory is dropped, but an empty variable stays as an entry of its own.
TEST(DataDirectoryTest, SearchListForms) {
  struct Case {
    std::string firstDir;
    // A pointer, because null (variable not set) and "" (set to nothing) give different lists.
    const char* variable;
    std::string programDir;
    Strings expected;
  };
  const std::vector<Case> cases = {
      {"/prog/", nullptr, "/prog/", {"/prog/", "/prog/"}},
      {"/data/", nullptr, "/prog/", {"/data/", "/prog/"}},
      {"/data/", "/env", "/prog/", {"/data/", "/env/", "/prog/"}},
      {"/prog/", "/env/", "/prog/", {"/prog/", "/env/", "/prog/"}},
      {"/prog/", "", "/prog/", {"/prog/", "", "/prog/"}},
      {"", nullptr, "/prog/", {"/prog/"}},
      {"/data", nullptr, "", {"/data/"}},
  };
  for (const Case& c : cases) {
    // The null case is replaced by a word here, since a null pointer cannot be appended to a
    // string.
    SCOPED_TRACE(c.firstDir + "|" + (c.variable ? c.variable : "(unset)") + "|" + c.programDir);
    DataDirectory data;
    data.initSearchDirs(c.firstDir, c.variable, c.programDir);
    EXPECT_EQ(data.searchDirs(), c.expected);
  }
}

TEST(DataDirectoryTest, SearchListReadsTheEnvironment) {
  // Must be in place before initSearchDirs, whose one-argument form takes the second entry from
  // this variable and the third from programDataDir().
  testsupport::ScopedEnv env("SORVANE_DATADIR", "/from/env");
  DataDirectory data;
  data.initSearchDirs("/first/");
  // Fatal, because the lines below index the list up to element 2.
  ASSERT_EQ(data.searchDirs().size(), 3u);
  EXPECT_EQ(data.searchDirs()[1], "/from/env/");
  EXPECT_EQ(data.searchDirs()[2], DataDirectory::programDataDir());
}

// Each file is placed in a chosen subset of the three directories, so the returned path tells
// which entry of the list answered.
TEST(DataDirectoryTest, LookupOrder) {
  TempDir root;
  ASSERT_FALSE(root.path().empty());
  const std::string first = root.makeDir("first") + "/";
  const std::string env = root.makeDir("env") + "/";
  const std::string prog = root.makeDir("prog") + "/";
  // all.lang exists in all three directories, both.lang in the last two, and the remaining files
  // in one each.
  for (const char* name : {"first", "env", "prog"}) root.write(std::string(name) + "/langDefs/all.lang", "x");
  root.write("env/langDefs/both.lang", "x");
  root.write("prog/langDefs/both.lang", "x");
  root.write("env/themes/only-env.theme", "x");
  root.write("prog/themes/base16/b16.theme", "x");
  root.write("prog/plugins/p.lua", "x");
  root.write("prog/filetypes.conf", "x");

  DataDirectory data;
  data.initSearchDirs(first, env.c_str(), prog);
  EXPECT_EQ(data.langDefPath("all.lang"), first + "langDefs/all.lang");
  EXPECT_EQ(data.langDefPath("both.lang"), env + "langDefs/both.lang");
  EXPECT_EQ(data.themePath("only-env.theme", false), env + "themes/only-env.theme");
  // The flag moves the search to themes/base16. The same name without it is not found in any
  // themes folder, so the next line expects the fallback path under the first directory, where no
  // such file exists.
  EXPECT_EQ(data.themePath("b16.theme", true), prog + "themes/base16/b16.theme");
  EXPECT_EQ(data.themePath("b16.theme", false), first + "themes/b16.theme");
  EXPECT_EQ(data.pluginPath("p.lua"), prog + "plugins/p.lua");
  EXPECT_EQ(data.confPath("filetypes"), prog + "filetypes.conf");
  // An empty name gives the folder of the first directory that has it.
  EXPECT_EQ(data.langDefPath(""), first + "langDefs/");
  // Neither first nor env has a plugins folder, so the search goes on to the third entry. For
  // themes it stops at env, the first of the three with that folder.
  EXPECT_EQ(data.pluginPath(""), prog + "plugins/");
  EXPECT_EQ(data.themePath("", false), env + "themes/");

  // Without --data-dir the program's directory comes before the variable's.
  DataDirectory plain;
  plain.initSearchDirs(prog, env.c_str(), prog);
  EXPECT_EQ(plain.langDefPath("both.lang"), prog + "langDefs/both.lang");
  EXPECT_EQ(plain.themePath("only-env.theme", false), env + "themes/only-env.theme");
}

// A failed lookup still returns a path, built from the first entry, so that a later error message
// can name a sensible place.
TEST(DataDirectoryTest, MissingFilesAreNamedUnderTheFirstDirectory) {
  TempDir root;
  ASSERT_FALSE(root.path().empty());
  const std::string first = root.makeDir("first") + "/";
  const std::string prog = root.makeDir("prog") + "/";
  const std::string work = root.makeDir("work") + "/";
  // These files lie in the directory that becomes current below. A lookup that tried the bare
  // relative name would find them, and the first two expectations would fail.
  root.write("work/langDefs/evil.lang", "x");
  root.write("work/lsp.conf", "x");

  inDirectory(work, [&] {
    DataDirectory data;
    data.initSearchDirs(first, nullptr, prog);
    EXPECT_EQ(data.langDefPath("evil.lang"), first + "langDefs/evil.lang");
    EXPECT_EQ(data.confPath("lsp"), first + "lsp.conf");

    // SORVANE_DATADIR="" is the explicit choice of the current directory.
    DataDirectory current;
    // The empty entry adds nothing in front of the name, so "langDefs/evil.lang" is found relative
    // to the current directory. A file missing there too is again named under the first entry, not
    // under the empty one.
    current.initSearchDirs(first, "", prog);
    EXPECT_EQ(current.langDefPath("evil.lang"), "langDefs/evil.lang");
    EXPECT_EQ(current.langDefPath("none.lang"), first + "langDefs/none.lang");
  });

  // Without initSearchDirs the list is empty and there is no first entry to prefix, so the
  // relative name comes back alone.
  DataDirectory empty;
  EXPECT_EQ(empty.langDefPath("x.lang"), "langDefs/x.lang");
}

TEST(DataDirectoryTest, ProgramDataDirectory) {
  TempDir root;
  ASSERT_FALSE(root.path().empty());
  const std::string bin = root.makeDir("inst/bin") + "/";
  // The share directory does not exist yet, so the program's own directory is the answer. The same
  // call gives another result once it has been made.
  EXPECT_EQ(DataDirectory::dataDirOfProgram(bin), bin);

  root.makeDir("inst/share/sorvane");
  char canonical[PATH_MAX];
  // The expected value goes through realpath as well, because the temporary directory may itself
  // be reached through a symbolic link.
  ASSERT_NE(realpath(root.file("inst/share/sorvane").c_str(), canonical), nullptr);
  EXPECT_EQ(DataDirectory::dataDirOfProgram(bin), std::string(canonical) + "/");
  EXPECT_EQ(DataDirectory::dataDirOfProgram(bin).find(".."), std::string::npos);

  // A file of that name is not a data directory.
  const std::string other = root.makeDir("other/bin") + "/";
  root.makeDir("other/share");
  root.write("other/share/sorvane", "x");
  EXPECT_EQ(DataDirectory::dataDirOfProgram(other), other);

  EXPECT_EQ(DataDirectory::dataDirOfProgram(""), "");
}

TEST(DataDirectoryTest, ConfigurationReport) {
  TempDir root;
  ASSERT_FALSE(root.path().empty());
  const std::string prog = root.makeDir("prog") + "/";
  root.write("prog/filetypes.conf", "x");

  DataDirectory twice;
  // The program directory is given as first directory too, as in a run without --data-dir, and the
  // report prints it twice because the list keeps repeats.
  twice.initSearchDirs(prog, nullptr, prog);
  std::ostringstream out;
  twice.printConfigPaths(out);
  EXPECT_EQ(out.str(), "\nConfig file search directories:\n" + prog + "\n" + prog +
                           "\n\nFiletype config file:\n" + prog + "filetypes.conf\n\n\n");

  // Directories that do not exist are left out of the report.
  DataDirectory some;
  some.initSearchDirs(root.file("none/"), "", prog);
  std::ostringstream dirs;
  some.printSearchDirs(dirs);
  // Of three entries one is printed: "none/" was not created, and the empty entry yields no line
  // either.
  EXPECT_EQ(dirs.str(), prog + "\n");
}

// A data directory of the fixture configuration files.
class ConfigReaderTest : public ::testing::Test {
 protected:
  // A null variable and an empty program directory leave kConf as the single entry, so the
  // environment of the test run has no influence.
  ConfigReaderTest() { data.initSearchDirs(kConf, nullptr, std::string()); }
  DataDirectory data;
  std::ostringstream errors;
};

TEST_F(ConfigReaderTest, FileTypesFirstClaimWins) {
  ASSERT_TRUE(data.readFileTypes("filetypes", errors));
  EXPECT_EQ(errors.str(), "");
  // Keys keep the case they have in the file: "PY3" and "py" are separate entries. GuessSyntax
  // relies on this, since it looks for lower-cased suffixes.
  const DataDirectory::SyntaxMap extensions = {{"PY3", "python"}, {"c", "c"},     {"cfg", "ini"},
                                               {"cpp", "cpp"},    {"h", "c"},     {"hpp", "cpp"},
                                               {"ini", "ini"},    {"py", "python"}};
  EXPECT_EQ(data.extensionSyntaxes(), extensions);
  const DataDirectory::SyntaxMap names = {{"CMakeLists.txt", "cmake"},
                                          {"GNUmakefile", "make"},
                                          {"Makefile", "make"},
                                          {"build\\Makefile", "make"}};
  EXPECT_EQ(data.fileNameSyntaxes(), names);
  // These keys are regular expressions, and their sorted order is the order in which they are
  // tried. '.' sorts before '/', and '^' before 'p', so the general shell expression comes first
  // and "perl|python" last.
  const DataDirectory::SyntaxMap shebangs = {{R"(^#!.*\b(ba|z)?sh\b)", "sh"},
                                             {"^#!.*python", "python"},
                                             {"^#!/bin/dash$", "dash"},
                                             {"perl|python", "perl"}};
  EXPECT_EQ(data.shebangSyntaxes(), shebangs);
  // The python entry's hint is ignored: its Extensions came first.
  EXPECT_EQ(data.encodingHints(), (DataDirectory::SyntaxMap{{"latin", "ISO-8859-15"}}));
  EXPECT_EQ(data.encodingHint("latin"), "ISO-8859-15");
  // A path with directories finds the hint of its last part; a name without a hint gives an empty
  // string.
  EXPECT_EQ(data.encodingHint("some/dir/latin"), "ISO-8859-15");
  EXPECT_EQ(data.encodingHint("python"), "");
}

// A list that is present but empty counts as success, unlike the missing list of the no-mapping
// case below.
TEST_F(ConfigReaderTest, FileTypesEmptyList) {
  EXPECT_TRUE(data.readFileTypes("empty-mapping", errors));
  EXPECT_EQ(errors.str(), "");
  EXPECT_TRUE(data.extensionSyntaxes().empty());
}

// Reading fails at a bad value with one message, and what was stored up to then is not rolled
// back. The two maps of each case hold these remains, such as "c" for no-lang.
TEST_F(ConfigReaderTest, FileTypesErrors) {
  struct Case {
    std::string name;
    std::string message;  // the whole line written
    DataDirectory::SyntaxMap extensions;
    DataDirectory::SyntaxMap names;
  };
  const std::string nilForTable = "Type mismatch: 'table' was expected but 'nil' was found.\n";
  const std::vector<Case> cases = {
      {"no-lang", "Type mismatch: 'string' was expected but 'nil' was found.\n", {{"c", "c"}}, {}},
      {"no-mapping", nilForTable, {}, {}},
      {"entry-not-table", "Type mismatch: 'table' was expected but 'string' was found.\n", {},
       {{"cfile", "c"}}},
      {"extensions-not-table", "Type mismatch: 'table' was expected but 'string' was found.\n", {},
       {}},
      {"element-not-string", "Type mismatch: 'string' was expected but 'number' was found.\n",
       {{"c", "c"}}, {}},
      {"shebang-not-string", "Type mismatch: 'string' was expected but 'boolean' was found.\n", {},
       {}},
      {"hint-not-string", "Type mismatch: 'string' was expected but 'number' was found.\n", {}, {}},
      {"runtime-error", kConf + "runtime-error.conf:2: broken on purpose\n", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new reader for each case, as the remains of one failed read would otherwise show up in the
    // maps of the next.
    DataDirectory reader;
    reader.initSearchDirs(kConf, nullptr, std::string());
    std::ostringstream messages;
    EXPECT_FALSE(reader.readFileTypes(c.name, messages));
    // The runtime error begins with the path of the script, which may be shortened, so a plain
    // comparison would depend on where the fixtures are stored.
    EXPECT_PRED2(namesChunk, messages.str(), c.message);
    EXPECT_EQ(reader.extensionSyntaxes(), c.extensions);
    EXPECT_EQ(reader.fileNameSyntaxes(), c.names);
  }
}

TEST_F(ConfigReaderTest, FileTypesScriptAndFileErrors) {
  EXPECT_FALSE(data.readFileTypes("syntax-error", errors));
  const std::string syntaxError = errors.str();
  // Keeps the message up to and including ".conf:", which is six characters long. The line number
  // and the parser's wording after it are left out of the comparison.
  const std::string where = syntaxError.substr(0, syntaxError.find(".conf:") + 6);
  EXPECT_PRED2(namesChunk, where, kConf + "syntax-error.conf:");
  EXPECT_EQ(errors.str().back(), '\n');

  // A missing file is named under the first data directory.
  DataDirectory missing;
  // The file is missing from both entries, and the message must name the first although that
  // directory lacks it.
  missing.initSearchDirs(kConf + "none/", nullptr, kConf);
  std::ostringstream fileError;
  EXPECT_FALSE(missing.readFileTypes("nothing", fileError));
  const std::string message = fileError.str();
  EXPECT_NE(message.find(kConf + "none/nothing.conf"), std::string::npos) << message;
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
}

TEST_F(ConfigReaderTest, GuessSyntax) {
  ASSERT_TRUE(data.readFileTypes("filetypes", errors));
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // The files cover the ways a first line can end: a newline, a carriage return with newline, and
  // the end of the file. "tool" also fits "perl|python", but "^#!.*python" sorts earlier and wins.
  const std::string python = dir.write("tool", "#!/usr/bin/env python3\nprint(1)\n");
  const std::string bash = dir.write("run.SH", "#!/bin/bash\r\necho\r\n");
  const std::string plain = dir.write("README", "Read me first\n");
  const std::string noNewline = dir.write("script", "#!/bin/zsh");
  // The general shell expression does not match here, as there is no word boundary before the "sh"
  // of "dash". The next fitting one ends in "$", so the carriage return must not spoil the match.
  const std::string dash = dir.write("job", "#!/bin/dash\r\nexit\r\n");
  // Its first line would say python, but the extension h is known and is consulted earlier, so the
  // result is c.
  const std::string known = dir.write("x.h", "#!/usr/bin/python\n");

  struct Case {
    // Passed separately from the path, and returned in lower case when nothing matches: "PY3"
    // gives "py3", because the list holds the key in capitals and x.PY3 does not exist to be read.
    std::string suffix;
    std::string path;
    bool takeSuffix;
    std::string expected;
  };
  const std::vector<Case> cases = {
      // By file name, only the text after the last '/'.
      {"Makefile", "src/Makefile", false, "make"},
      {"txt", "CMakeLists.txt", false, "cmake"},
      {"Makefile", "build\\Makefile", false, "make"},
      {"d\\Makefile", "src.d\\Makefile", false, "d\\makefile"},
      // By lower-cased extension; capitals in the list never match.
      {"C", "X.C", false, "c"},
      {"h", known, false, "c"},
      {"PY3", "x.PY3", false, "py3"},
      {"py3", "x.py3", false, "py3"},
      // The suffix itself, when asked for, before the first line.
      {"Cpp", "", true, "cpp"},
      {"HPP", "", true, "cpp"},
      {"Weird", python, true, "weird"},
      // By first line; the expression sorted first wins.
      {"tool", python, false, "python"},
      {"SH", bash, false, "sh"},
      {"script", noNewline, false, "sh"},
      {"job", dash, false, "dash"},
      {"README", plain, false, "readme"},
      {"x", dir.file("missing"), false, "x"},
      {"", dir.file("missing"), false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix + " | " + c.path);
    // The last argument is false because these cases read files; the standard input test passes
    // true.
    EXPECT_EQ(data.guessSyntax(c.suffix, c.path, c.takeSuffix, false), c.expected);
  }
}

TEST_F(ConfigReaderTest, FirstLineOfStandardInput) {
  ASSERT_TRUE(data.readFileTypes("filetypes", errors));
  const std::string text = "#!/bin/sh\necho one\n";
  // Created before the reader, which takes over this buffer and must give it back while it still
  // exists.
  StdinText input(text);
  {
    DataDirectory reader;
    reader.initSearchDirs(kConf, nullptr, std::string());
    ASSERT_TRUE(reader.readFileTypes("filetypes", errors));
    // Finding the syntax consumes input, so the reader leaves a buffer on std::cin that can
    // deliver the complete text again.
    EXPECT_EQ(reader.guessSyntax("", "", false, true), "sh");
    // The conversion that follows reads the whole input, first line included.
    EXPECT_EQ(readAllOfStdin(), text);
    // A second look examines the same first line; the buffer is not copied
    // into itself and the input can be read whole again.
    EXPECT_EQ(reader.syntaxFromShebang(""), "sh");
    EXPECT_EQ(readAllOfStdin(), text);
  }
  // The reader gives std::cin its buffer back when it goes.
  EXPECT_EQ(std::cin.rdbuf(), input.buffer());
}

TEST_F(ConfigReaderTest, StandardInputIsBufferedWithoutExpressions) {
  StdinText input("line one\nline two\n");
  {
    DataDirectory reader;
    // An empty path means standard input. No file types were read, so nothing can match, but the
    // input is still buffered and can be read in full.
    EXPECT_EQ(reader.syntaxFromShebang(""), "");
    EXPECT_EQ(readAllOfStdin(), "line one\nline two\n");
  }
  EXPECT_EQ(std::cin.rdbuf(), input.buffer());

  // Replaces the first text while that object is still alive. Destruction runs in reverse: the
  // reader, then this object, then the first, each putting back the buffer it found.
  StdinText empty("");
  DataDirectory reader;
  EXPECT_EQ(reader.syntaxFromShebang(""), "");
  EXPECT_EQ(readAllOfStdin(), "");
}

TEST_F(ConfigReaderTest, BadShebangExpressionRaises) {
  // The read succeeds because expressions are stored as text; a malformed one shows up when a
  // first line is compared with it.
  ASSERT_TRUE(data.readFileTypes("bad-shebang", errors));
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  const std::string script = dir.write("script", "#!/bin/sh\n");
  // "(" sorts before "sh", so it is compiled first.
  EXPECT_THROW(data.syntaxFromShebang(script), std::runtime_error);
  // Name and extension matches never compile the expressions.
  EXPECT_EQ(data.guessSyntax("x", "", true, false), "x");
}

// Profiles are filed under their server name, and number values are converted to int with limits.
TEST_F(ConfigReaderTest, ServerProfiles) {
  ASSERT_TRUE(data.readServerProfiles("lsp", errors));
  EXPECT_EQ(errors.str(), "");

  ASSERT_TRUE(data.hasServerProfile("clangd"));
  const LanguageServerProfile& clangd = data.serverProfile("clangd");
  EXPECT_EQ(clangd.name, "clangd");
  EXPECT_EQ(clangd.executable, "clangd-15");
  EXPECT_EQ(clangd.syntax, "cpp");
  // Negative delays are kept as they are, not raised to zero.
  EXPECT_EQ(clangd.delay, -1);
  EXPECT_FALSE(clangd.legacy);
  EXPECT_TRUE(clangd.options.empty());

  const LanguageServerProfile& pylsp = data.serverProfile("pylsp");
  EXPECT_EQ(pylsp.delay, 2);
  EXPECT_TRUE(pylsp.legacy);

  const LanguageServerProfile& plain = data.serverProfile("plain");
  EXPECT_EQ(plain.delay, 0);
  EXPECT_FALSE(plain.legacy);
  EXPECT_TRUE(plain.options.empty());

  // Values outside the range of int stop at its ends, and a value that is not a number becomes 0.
  // Converting such doubles directly would be undefined behaviour.
  EXPECT_EQ(data.serverProfile("huge").delay, INT_MAX);
  EXPECT_EQ(data.serverProfile("tiny").delay, INT_MIN);
  EXPECT_EQ(data.serverProfile("nan").delay, 0);

  // Names are exact.
  EXPECT_FALSE(data.hasServerProfile("Clangd"));
  // The count must come before the lookup of "absent", which adds a seventh record. The check for
  // "Clangd" above adds none.
  EXPECT_EQ(data.serverProfiles().size(), 6u);
  // Asking for an absent name adds a default record.
  const LanguageServerProfile& absent = data.serverProfile("absent");
  EXPECT_EQ(absent.name, "");
  EXPECT_EQ(absent.delay, 0);
  EXPECT_TRUE(data.hasServerProfile("absent"));
}

TEST_F(ConfigReaderTest, ServerProfileOptions) {
  TempDir dir;
  ASSERT_FALSE(dir.path().empty());
  // Delay and legacy settings are left out, which is accepted. The nil in the third place ends the
  // list of options, so "--never" is not read although it stands in the table.
  dir.write("lsp.conf",
           "Servers = { { Server = 'c', Exec = 'clangd', Syntax = 'c',"
           " Options = { '--log=error', '--pretty', nil, '--never' } } }");
  DataDirectory reader;
  reader.initSearchDirs(dir.path() + "/", nullptr, std::string());
  ASSERT_TRUE(reader.readServerProfiles("lsp", errors));
  EXPECT_EQ(reader.serverProfile("c").options, (Strings{"--log=error", "--pretty"}));
}

TEST_F(ConfigReaderTest, ServerProfileErrors) {
  struct Case {
    std::string name;
    std::string message;
    // Names of the profiles present after the failure. In the first case "first" was stored before
    // the bad delay was met; in the others nothing was.
    Strings stored;
  };
  const std::vector<Case> cases = {
      {"lsp-delay-string", "Type mismatch: 'number' was expected but 'string' was found.\n",
       {"first"}},
      {"lsp-no-exec", "Type mismatch: 'string' was expected but 'nil' was found.\n", {}},
      {"lsp-legacy-number", "Type mismatch: 'boolean' was expected but 'number' was found.\n", {}},
      {"lsp-options-string", "Type mismatch: 'table' was expected but 'string' was found.\n", {}},
      {"lsp-option-number", "Type mismatch: 'string' was expected but 'number' was found.\n", {}},
      {"lsp-no-servers", "Type mismatch: 'table' was expected but 'nil' was found.\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataDirectory reader;
    reader.initSearchDirs(kConf, nullptr, std::string());
    std::ostringstream messages;
    EXPECT_FALSE(reader.readServerProfiles(c.name, messages));
    // These messages carry no script name, so they can be compared exactly, unlike those of the
    // file type errors.
    EXPECT_EQ(messages.str(), c.message);
    Strings stored;
    for (const auto& entry : reader.serverProfiles()) stored.push_back(entry.first);
    EXPECT_EQ(stored, c.stored);
  }

  std::ostringstream missing;
  // A file that cannot be found is reported through the stream and the return value, with its full
  // path under the first directory.
  EXPECT_FALSE(data.readServerProfiles("no-such-lsp", missing));
  EXPECT_NE(missing.str().find(kConf + "no-such-lsp.conf"), std::string::npos) << missing.str();
}

}  // namespace
}  // namespace sorvane
