// Syntax detection: the filetypes.conf reader, the resolution order, the
// first-line expressions, the chooser dialog with its remembered choices and
// the syntax filter of the clipboard page.
#include <map>
#include <string>
#include <vector>

#include <QStandardItemModel>

#include "syntaxdetection.h"
#include "syntaxfilterproxymodel.h"
#include "test_conversion_support.h"

using syntaxdetection::ClaimMap;
using syntaxdetection::FirstClaimMap;

namespace {

// The four maps of one reading.
struct Maps {
  // ClaimMap can hold several values for one key, so an extension or file name may be claimed by
  // more than one syntax.
  ClaimMap extensions, fileNames;
  // FirstClaimMap holds one value per key; a later claim on the same key is dropped.
  FirstClaimMap shebangs, hints;
  // The reader fills the four members through the returned value, so it must not outlive this
  // object.
  syntaxdetection::FileTypeMaps refs() { return {extensions, fileNames, shebangs, hints}; }
};

// Every (key, value) pair of a multimap in iteration order.
std::vector<std::pair<std::string, std::string>> pairs(const ClaimMap& map) {
  // A multimap sorts by key and keeps equal keys in insertion order, so the result can be compared
  // with a fixed list.
  return {map.begin(), map.end()};
}

// Each test starts with its own folder, empty maps and an empty error text. Within one test
// nothing is reset between two calls of read().
class FileTypesReader : public ::testing::Test {
 protected:
  // Writes the script and reads it into maps; the reader's result.
  bool read(const QByteArray& script) {
    // Every call uses the same path, so a test that reads several scripts replaces the previous
    // one.
    const QString path = dir.filePath("filetypes.conf");
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function returning bool.
    EXPECT_TRUE(convtest::writeText(path, script));
    return syntaxdetection::readFileTypeMaps(path.toStdString(), maps.refs(), error);
  }
  QTemporaryDir dir;
  // Filled by read() and left as it is on failure, so a test can check what was stored before the
  // error.
  Maps maps;
  std::string error;
};

// The keys are tried in the order Extensions, Filenames, Shebang, EncodingHint, and the first one
// present ends the entry. The first "c" entry shows it: its hint ISO-8859-2 would be the first
// claim for "c" if it were stored, but the map holds ISO-8859-9 from the fourth entry. An entry
// with nothing but Lang adds nothing and is no error.
TEST_F(FileTypesReader, EachEntryContributesOnlyItsFirstKey) {
  ASSERT_TRUE(read(R"(FileMapping = {
    { Lang = "c", Extensions = { "c", "h" }, Shebang = "ccc", EncodingHint = "ISO-8859-2" },
    { Lang = "mk", Filenames = { "Makefile" }, Shebang = "make" },
    { Lang = "sh", Shebang = "^#!.*sh", EncodingHint = "UTF-8" },
    { Lang = "c", EncodingHint = "ISO-8859-9" },
    { Lang = "none" },
  })"));
  EXPECT_EQ(pairs(maps.extensions),
            (std::vector<std::pair<std::string, std::string>>{{"c", "c"}, {"h", "c"}}));
  EXPECT_EQ(pairs(maps.fileNames), (std::vector<std::pair<std::string, std::string>>{{"Makefile", "mk"}}));
  EXPECT_EQ(maps.shebangs, (FirstClaimMap{{"^#!.*sh", "sh"}}));
  EXPECT_EQ(maps.hints, (FirstClaimMap{{"c", "ISO-8859-9"}}));
}

// Claims on the same key come back in script order, which later decides the order of the chooser
// and which claim is the first. File names keep both claims here as well; taking the first of them
// is left to resolveSyntax(). Shebangs and hints ignore the second claim already while reading.
TEST_F(FileTypesReader, ExtensionsKeepEveryClaimOtherMapsTheFirst) {
  ASSERT_TRUE(read(R"(FileMapping = {
    { Lang = "c", Extensions = { "h" } },
    { Lang = "cpp", Extensions = { "h", "hpp" } },
    { Lang = "objc", Extensions = { "h" } },
    { Lang = "a", Filenames = { "BUILD" } },
    { Lang = "b", Filenames = { "BUILD" } },
    { Lang = "first", Shebang = "x" },
    { Lang = "second", Shebang = "x" },
    { Lang = "c", EncodingHint = "one" },
    { Lang = "c", EncodingHint = "two" },
  })"));
  EXPECT_EQ(syntaxdetection::claimsOf(maps.extensions, "h"), (std::vector<std::string>{"c", "cpp", "objc"}));
  EXPECT_EQ(syntaxdetection::claimsOf(maps.fileNames, "BUILD"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(maps.shebangs.at("x"), "first");
  EXPECT_EQ(maps.hints.at("c"), "one");
}

TEST_F(FileTypesReader, EmptyListIsReadToItsEnd) {
  // An empty table counts as success, unlike a script that does not define FileMapping at all.
  EXPECT_TRUE(read("FileMapping = {}"));
  EXPECT_TRUE(maps.extensions.empty() && maps.fileNames.empty() && maps.shebangs.empty() &&
              maps.hints.empty());
}

// Each script has a valid entry for "c" followed by a faulty one. The reader has to return false
// and set an error text, yet the claim stored before the fault stays in the map. The window relies
// on this to go on working with a partly read configuration.
TEST_F(FileTypesReader, ErrorsStopTheReadingAndKeepWhatWasRead) {
  struct Case {
    const char* name;
    QByteArray script;
  };
  const std::vector<Case> cases = {
      {"entry without Lang",
       R"(FileMapping = { { Lang = "c", Extensions = { "c" } }, { Extensions = { "x" } } })"},
      {"list element not a string",
       R"(FileMapping = { { Lang = "c", Extensions = { "c" } }, { Lang = "y", Extensions = { {} } } })"},
      {"entry not a table", R"(FileMapping = { { Lang = "c", Extensions = { "c" } }, 5 })"},
      {"Shebang not a string",
       R"(FileMapping = { { Lang = "c", Extensions = { "c" } }, { Lang = "y", Shebang = {} } })"},
  };
  for (const Case& c : cases) {
    // Fresh maps, so that the "c" found below was read in this case and not in an earlier one.
    maps = Maps();
    // Cleared for the same reason: a text left by the previous case would satisfy the check for a
    // non-empty error.
    error.clear();
    EXPECT_FALSE(read(c.script)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_EQ(syntaxdetection::claimsOf(maps.extensions, "c"), std::vector<std::string>{"c"}) << c.name;
  }
}

// Three different failures: the file does not exist, the script does not parse, and the script
// runs but leaves FileMapping undefined. For the last one just the result is checked, not the
// text.
TEST_F(FileTypesReader, MissingOrBrokenScriptIsAnError) {
  EXPECT_FALSE(
      syntaxdetection::readFileTypeMaps(dir.filePath("absent.conf").toStdString(), maps.refs(), error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(read("FileMapping = { {"));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(read("Other = 1"));
}

// The map iterates in key order, not in the order written here. "#!/usr/bin/env python3" matches
// both "^#!" and "python"; '^' sorts before 'p', so the answer is "shell" although "python" is
// listed first. "  # run with python" does not begin with "#!" and is left to "python".
TEST(FirstLine, ExpressionsAreSearchedInTextOrder) {
  const FirstClaimMap shebangs = {{"python", "py"}, {"^#!", "shell"}, {"[unclosed", "broken"}};
  struct Case {
    const char* line;
    const char* syntax;
  };
  // "[unclosed" sorts between "^#!" and "python"; it never matches and does
  // not stop the search.
  const std::vector<Case> cases = {
      {"#!/usr/bin/env python3", "shell"},
      {"  # run with python", "py"},
      {"plain text", ""},
      {"", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(syntaxdetection::syntaxForFirstLine(shebangs, c.line), c.syntax) << c.line;
}

// The line ends before the line feed, and a carriage return in front of it is dropped too,
// otherwise an expression ending in "$" could fail on files with CRLF. A file without a line feed
// gives its whole content. A missing file and an empty path both give an empty string instead of
// an error.
TEST(FirstLine, ReadsUpToTheLineFeedWithoutCarriageReturn) {
  QTemporaryDir dir;
  const QString crlf = dir.filePath("crlf");
  const QString single = dir.filePath("single");
  ASSERT_TRUE(convtest::writeText(crlf, "#!/bin/sh\r\necho\n"));
  ASSERT_TRUE(convtest::writeText(single, "no line feed"));
  EXPECT_EQ(syntaxdetection::firstLineOf(crlf.toStdString()), "#!/bin/sh");
  EXPECT_EQ(syntaxdetection::firstLineOf(single.toStdString()), "no line feed");
  EXPECT_EQ(syntaxdetection::firstLineOf(dir.filePath("absent").toStdString()), "");
  EXPECT_EQ(syntaxdetection::firstLineOf(""), "");
}

// The resolution order with a recording question.
class Resolution : public ::testing::Test {
 protected:
  // "h" is the one extension with two claims and so the one that leads to a question. "Makefile"
  // has two claims as well, to show that names do not ask, and "build.c" is claimed by name while
  // its extension "c" is claimed too.
  void SetUp() override {
    extensions = {{"c", "c"}, {"h", "c"}, {"h", "cpp"}, {"Upper", "never"}, {"py", "python"}};
    fileNames = {{"Makefile", "make"}, {"Makefile", "other"}, {"build.c", "buildfile"}};
    shebangs = {{"^#!.*python", "python"}};
  }

  // Calls resolveSyntax() with a callback in place of the chooser. The callback notes the
  // extension and the candidates, then gives the prepared answer, or the first candidate when none
  // is prepared.
  std::string resolve(const std::string& suffix, const std::string& path) {
    return syntaxdetection::resolveSyntax(
        extensions, fileNames, shebangs, remembered, suffix, path,
        [this](const std::string& extension, const std::vector<std::string>& candidates, bool& remember) {
          asked.push_back(extension);
          lastCandidates = candidates;
          // An output parameter: true asks resolveSyntax() to store the answer in the remembered
          // map.
          remember = rememberAnswer;
          return answer.empty() ? candidates.front() : answer;
        });
  }

  ClaimMap extensions, fileNames;
  // The remembered map lives as long as the test, so an answer kept by one resolve() call is seen
  // by the next.
  FirstClaimMap shebangs, remembered;
  // One element per question; its size tells how often the user would have been interrupted.
  std::vector<std::string> asked;
  std::vector<std::string> lastCandidates;
  std::string answer;
  bool rememberAnswer = false;
};

// The steps stop at the first hit. For "tool" neither name nor extension is claimed, so the first
// line of the real file decides. When the first line gives nothing either, the lower-cased suffix
// itself is the result, as in "README" to "readme".
TEST_F(Resolution, NameThenExtensionThenFirstLineThenSuffix) {
  QTemporaryDir dir;
  const QString script = dir.filePath("tool");
  ASSERT_TRUE(convtest::writeText(script, "#!/usr/bin/python\n"));
  struct Case {
    std::string suffix, path, syntax;
  };
  const std::vector<Case> cases = {
      {"", "src/Makefile", "make"},       // first claim of the name, no question
      {"c", "dir/build.c", "buildfile"},  // the name wins over the extension
      {"c", "dir/BUILD.c", "c"},          // names compare case-sensitively
      {"C", "x/main.C", "c"},             // the suffix is lower-cased
      {"upper", "x/a.Upper", "upper"},    // a key with capitals never matches
      {"tool", script.toStdString(), "python"},
      {"README", "docs/README", "readme"},
      {"PY", "", "python"},  // clipboard text: no path
      {"Rs", "", "rs"},
  };
  for (const Case& c : cases) EXPECT_EQ(resolve(c.suffix, c.path), c.syntax) << c.path << " " << c.suffix;
  // No case uses "h", and the double claim on "Makefile" must not ask either.
  EXPECT_TRUE(asked.empty());
}

// The first two calls ask because remember stays false. The third asks once more, with "H" passed
// on as "h", and stores "cpp". The last two are answered from the map in either letter case, so
// the number of questions stays at three.
TEST_F(Resolution, SeveralClaimsAskAndAKeptAnswerIsReused) {
  answer = "cpp";
  EXPECT_EQ(resolve("h", "a.h"), "cpp");
  EXPECT_EQ(lastCandidates, (std::vector<std::string>{"c", "cpp"}));
  EXPECT_EQ(resolve("h", "b.h"), "cpp");
  EXPECT_EQ(asked.size(), 2u) << "not kept: asked every time";

  rememberAnswer = true;
  EXPECT_EQ(resolve("H", "c.H"), "cpp");
  // Changed so that a further question would show up as "c" in the results below.
  answer = "c";
  EXPECT_EQ(resolve("h", "d.h"), "cpp");
  EXPECT_EQ(resolve("H", "e.H"), "cpp");
  EXPECT_EQ(asked, (std::vector<std::string>{"h", "h", "h"}));
  EXPECT_EQ(remembered, (FirstClaimMap{{"h", "cpp"}}));
}

// The window: chooser dialog, kept choices and the configuration error.
class WindowSyntax : public convtest::WindowFixture {};

TEST_F(WindowSyntax, ChooserListsTheClaimsAndEscapeKeepsThePick) {
  // Written before open(), because the window reads the configuration while it starts.
  ASSERT_TRUE(convtest::writeText(dataDir + "/filetypes.conf", R"(FileMapping = {
    { Lang = "c", Extensions = { "h" } },
    { Lang = "cpp", Extensions = { "h" } },
    { Lang = "objc", Extensions = { "h" } },
  })"));
  MainWindow& w = open();
  convtest::DialogWatcher watcher;
  // Picks the second of three entries and then rejects the dialog. The result is still "cpp": the
  // current entry counts, not the way the dialog was closed.
  watcher.onChooser = [](syntax_chooser& chooser) {
    chooser.findChild<QComboBox*>("cbSyntaxNames")->setCurrentIndex(1);
    chooser.reject();
  };
  EXPECT_EQ(w.syntaxForFile("h", "/x/a.h"), "cpp");
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0].kind, "chooser");
  EXPECT_EQ(watcher.seen[0].title, "Syntax selection");
  EXPECT_EQ(watcher.seen[0].lines, (QStringList{"c", "cpp", "objc"}));
  EXPECT_EQ(watcher.seen[0].text,
            "The file extension h is assigned to multiple syntax definitions.\nSelect the correct one:");

  // Untouched and closed: the first candidate.
  watcher.onChooser = nullptr;
  // The earlier pick was not marked to be remembered, so the same extension opens a second dialog.
  EXPECT_EQ(w.syntaxForFile("h", "/x/b.h"), "c");
  EXPECT_EQ(watcher.seen.size(), 2u);

  // Kept for the session: no further dialog, in any letter case.
  watcher.onChooser = [](syntax_chooser& chooser) {
    chooser.findChild<QComboBox*>("cbSyntaxNames")->setCurrentIndex(2);
    chooser.findChild<QCheckBox*>("cbRemember")->setChecked(true);
  };
  EXPECT_EQ(w.syntaxForFile("h", "/x/c.h"), "objc");
  EXPECT_EQ(w.syntaxForFile("H", "/x/d.H"), "objc");
  // Two calls but one more dialog: the second call, with "H", used the choice kept for "h".
  EXPECT_EQ(watcher.seen.size(), 3u);
}

TEST_F(WindowSyntax, BrokenConfigurationIsReportedAndTheWindowStillStarts) {
  ASSERT_TRUE(convtest::writeText(
      dataDir + "/filetypes.conf",
      R"(FileMapping = { { Lang = "c", Extensions = { "c" } }, { Extensions = { "x" } } })"));
  // Has to exist before open(), since both messages appear while the window is starting.
  convtest::DialogWatcher watcher;
  MainWindow& w = open();
  const QStringList titles = watcher.titles();
  // ASSERT, because the lines below index the first two elements. More dialogs than these are
  // allowed.
  ASSERT_GE(titles.size(), 2);
  EXPECT_EQ(titles[0], "Configuration error");
  EXPECT_EQ(titles[1], "Initialization error");
  EXPECT_EQ(watcher.seen[1].text, "Could not find syntax definitions. Check installation.");
  // "c" was read before the faulty entry. "x" was not stored, and its result below is merely the
  // suffix handed back.
  EXPECT_EQ(w.syntaxForFile("c", "/x/a.c"), "c");
  EXPECT_EQ(w.syntaxForFile("x", "/x/a.x"), "x");
}

// No configuration is written here, so the window uses the shipped one. "runner" has no claim
// there by name or extension, which leaves the first line to decide, and an empty path gives an
// empty result.
TEST_F(WindowSyntax, FirstLineOfTheShippedConfiguration) {
  MainWindow& w = open();
  const QString script = workFile("runner", "#!/usr/bin/env python3\nprint(1)\n");
  EXPECT_EQ(w.syntaxFromShebang(script.toStdString()), "python");
  EXPECT_EQ(w.syntaxFromShebang(""), "");
  EXPECT_EQ(w.syntaxForFile("runner", script.toStdString()), "python");
}

// The filter and ranking of the clipboard page's syntax list.
TEST(SyntaxFilter, FiltersOnCaptionOrExtensionAndRanksPrefixesFirst) {
  convtest::ensureApplication();
  QStandardItemModel model;
  const std::vector<std::pair<QString, QString>> entries = {{"Objective-C", "m"}, {"C", "c"},
                                                            {"C++", "cpp"},       {"Scheme", "scm"},
                                                            {"Python", "py"},     {"CSharp", "cs"}};
  for (const auto& [caption, extension] : entries) {
    auto* item = new QStandardItem(caption);
    item->setData(extension, Qt::UserRole);
    // appendRow() hands the item over to the model, which deletes it.
    model.appendRow(item);
  }
  SyntaxFilterProxyModel proxy;
  proxy.setSourceModel(&model);
  // Sorting is switched on once and stays active; without it the rows would keep the plain source
  // order and the ranking would not show.
  proxy.sort(0, Qt::AscendingOrder);

  // Reads the captions in proxy order, so both the filtering and the ranking are compared.
  const auto shown = [&proxy] {
    QStringList captions;
    for (int row = 0; row < proxy.rowCount(); ++row) captions << proxy.index(row, 0).data().toString();
    return captions;
  };
  struct Case {
    QString search;
    QStringList rows;
  };
  // Matching ignores case and blanks around the text. For "s", "Scheme" starts with it and comes
  // first, while "CSharp" merely contains it. For "m", "Objective-C" leads because its extension
  // is exactly "m", ahead of "Scheme" with an "m" inside. "CPP" finds "C++" through the extension
  // alone.
  const std::vector<Case> cases = {
      {"", {"Objective-C", "C", "C++", "Scheme", "Python", "CSharp"}},
      // caption prefix or exact extension first, each group in source order
      {"c", {"C", "C++", "CSharp", "Objective-C", "Scheme"}},
      {"  CPP ", {"C++"}},
      {"s", {"Scheme", "CSharp"}},
      {"m", {"Objective-C", "Scheme"}},
      {"zz", {}},
  };
  for (const Case& c : cases) {
    proxy.setSearchText(c.search);
    EXPECT_EQ(shown(), c.rows) << c.search.toStdString();
  }
  // The getter returns the text without the blanks around it.
  proxy.setSearchText("  py ");
  EXPECT_EQ(proxy.searchText(), "py");
}

}  // namespace
