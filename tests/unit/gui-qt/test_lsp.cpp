// The language-server page: the lsp.conf reader, choosing a profile and the
// capability test against the fake server of the client tests.
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include "engine/codegenerator.h"

#include "test_inputs_kit.h"

namespace {

using windowtest::WindowTest;

// True when python3 is on the search path (the fake server needs it).
bool pythonAvailable() {
  // getenv() returns null when PATH is not set, and a string stream must not be built from null,
  // so an unset PATH is searched as an empty one and the answer is false.
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty PATH entry is skipped, because it would turn into "/python3" in the root directory.
    // X_OK asks only for execute permission; the interpreter is not started.
    if (!dir.empty() && ::access((dir + "/python3").c_str(), X_OK) == 0) return true;
  }
  return false;
}

// The path is built from the source directory fixed at compile time, so it does not depend on
// where the tests are run.
QString fakeServerScript() { return QStringLiteral(SV_SOURCE_DIR) + "/tests/lsp-fake/fakeserver.py"; }

// The accessors look their widget up in the current window on each call, so open() has to come
// first, and a pointer they return lasts only as long as that window.
class LanguageServerPage : public WindowTest {
 protected:
  QComboBox* profiles() const { return widget<QComboBox>("comboLSProfiles"); }
  QStringList profileNames() const {
    QStringList names;
    for (int i = 0; i < profiles()->count(); ++i) names << profiles()->itemText(i);
    return names;
  }
  QString exec() const { return widget<QLineEdit>("leLSExec")->text(); }
  QCheckBox* box(const char* name) const { return widget<QCheckBox>(name); }

  // An lsp.conf with one profile "fake" that runs the fake server with the
  // scenario; its log goes to server.log in the test directory.
  void writeFakeProfile(const QByteArray& scenario, const QByteArray& extra = QByteArray()) {
    // The scenario lies beside the data directory, not in it. writeFile() returns the absolute
    // path, which the profile can pass on as it is.
    const QString scenarioPath = writeFile("scenario.json", scenario);
    logPath = dir.filePath("server.log");
    // Lua long brackets keep the paths free of escaping. The script comes first because python3
    // takes it as its program; the scenario and the log follow, then two plain options for the
    // ARGV check. The text in extra lands behind the closing brace of Options, so it has to begin
    // with a comma.
    writeData("lsp.conf", "Servers = { { Server = 'fake', Exec = 'python3', Syntax = 'c',\n"
                          "  Options = { [[" + fakeServerScript().toUtf8() + "]], [[" +
                              scenarioPath.toUtf8() + "]], [[" + logPath.toUtf8() +
                              "]], '--alpha', 'beta' }" + extra + " } }\n");
  }
  // Opens the window on the fake profile with the test directory as the
  // workspace, and presses the initialise button.
  void initializeFake() {
    // The window reads lsp.conf while it is built, so writeFakeProfile() must have run before
    // this.
    open();
    // Row 0 is the prompt, so the only profile of the file is row 1.
    profiles()->setCurrentIndex(1);
    widget<QLineEdit>("leLSWorkspace")->setText(dir.path());
    // The result box opens during this click, and the timer of modals closes it. Callers can
    // therefore inspect modals.seen right afterwards.
    widget<QPushButton>("pbLSInitialize")->click();
  }
  // The lines of the fake's log that begin with prefix.
  QStringList logLines(const QString& prefix) const {
    // A log that was never written gives an empty list, so callers check for entries before they
    // index into it.
    QFile file(logPath);
    QStringList found;
    if (!file.open(QIODevice::ReadOnly)) return found;
    for (const QByteArray& line : file.readAll().split('\n')) {
      // The prefix is measured in QString characters but cut off in bytes. The two agree for the
      // ASCII prefixes used here: "ARGV " removes 5 bytes.
      if (line.startsWith(prefix.toUtf8())) found << QString::fromUtf8(line.mid(prefix.size()));
    }
    return found;
  }
  // Empty until writeFakeProfile() sets it; the server writes this file and logLines() reads it.
  QString logPath;
};

TEST_F(LanguageServerPage, ProfilesAreOfferedInByteOrderAfterThePrompt) {
  // Four entries hold three names. Upper-case letters come before lower-case ones in byte order,
  // so Alpha leads although zeta stands first in the file. The fractional Delay must be accepted
  // as well.
  writeData("lsp.conf",
            "Servers = {\n"
            "  { Server = 'zeta', Exec = 'zeta-ls', Syntax = 'z' },\n"
            "  { Server = 'Alpha', Exec = 'first-alpha', Syntax = 'a', Legacy = true },\n"
            "  { Server = 'beta', Exec = 'beta-ls', Syntax = 'b', Delay = 2.9, Options = { '-x' } },\n"
            "  { Server = 'Alpha', Exec = 'second-alpha', Syntax = 'a' },\n"
            "}\n");
  open();
  EXPECT_TRUE(modals.seen.empty());
  EXPECT_EQ(profileNames(), QStringList({"Please select a Server", "Alpha", "beta", "zeta"}));

  // The later entry of a name replaces every field of the earlier one.
  profiles()->setCurrentIndex(1);
  EXPECT_EQ(exec(), "second-alpha");
  // Only the first Alpha sets Legacy. An unticked box shows that a field the later entry omits
  // falls back to its default and is not inherited.
  EXPECT_FALSE(box("cbLSLegacy")->isChecked());
}

TEST_F(LanguageServerPage, ReadingErrorsKeepTheProfilesReadBefore) {
  // Each row gives the file content, the names still offered after the error and a part of the
  // expected message. A null conf stands for a file that does not exist.
  const struct {
    const char* what;
    QByteArray conf;
    QStringList offered;
    const char* errorPart;
  } cases[] = {
      {"missing Exec",
       "Servers = { { Server = 'ok', Exec = 'ok-ls', Syntax = 'c' }, { Server = 'bad', Syntax = 'c' } }",
       {"ok"}, "Type mismatch: 'string' was expected but 'nil' was found."},
      {"delay as text", "Servers = { { Server = 'd', Exec = 'x', Syntax = 'c', Delay = '5' } }", {},
       "Type mismatch"},
      {"legacy as number", "Servers = { { Server = 'l', Exec = 'x', Syntax = 'c', Legacy = 1 } }", {},
       "Type mismatch"},
      {"option as number", "Servers = { { Server = 'o', Exec = 'x', Syntax = 'c', Options = { 3 } } }", {},
       "Type mismatch"},
      {"no Servers", "Other = {}", {}, "Type mismatch"},
      {"syntax error", "Servers = {", {}, "lsp.conf"},
      {"missing file", QByteArray(), {}, "lsp.conf"},
  };
  for (const auto& c : cases) {
    // isNull() is true for the default QByteArray() but not for empty content that was set on
    // purpose, which would be written as an empty file.
    if (c.conf.isNull()) {
      QFile::remove(dir.filePath("data/lsp.conf"));
    } else {
      writeData("lsp.conf", c.conf);
    }
    // The recorder belongs to the fixture and lives through all rounds, so the boxes of the
    // previous case have to go before the indexes below mean anything.
    modals.seen.clear();
    open();
    EXPECT_EQ(profileNames(), QStringList({"Please select a Server"}) + c.offered) << c.what;
    // Two entries are indexed next: first the reader's own message, then the general one of the
    // page. The second appears even in the first case, where one profile was still read.
    ASSERT_GE(modals.seen.size(), 2u) << c.what;
    EXPECT_EQ(modals.seen[0].title, "Configuration error") << c.what;
    EXPECT_TRUE(modals.seen[0].text.contains(c.errorPart))
        << c.what << ": " << modals.seen[0].text.toStdString();
    EXPECT_EQ(modals.seen[1].title, "Initialization error") << c.what;
    EXPECT_EQ(modals.seen[1].text, "Could not find LSP profiles. Check installation.") << c.what;
    // open() constructs the new window before it deletes the old one, so without this reset two
    // windows would exist together in the next round.
    window.reset();
  }
}

TEST_F(LanguageServerPage, ChoosingThePromptClearsTheExecutableButKeepsLegacy) {
  writeData("lsp.conf", "Servers = { { Server = 'old', Exec = 'old-ls', Syntax = 'c', Legacy = true } }");
  open();
  profiles()->setCurrentIndex(1);
  EXPECT_EQ(exec(), "old-ls");
  EXPECT_TRUE(box("cbLSLegacy")->isChecked());
  profiles()->setCurrentIndex(0);
  EXPECT_EQ(exec(), "");
  EXPECT_TRUE(box("cbLSLegacy")->isChecked());
}

TEST_F(LanguageServerPage, TestNeedsWorkspaceThenExecutable) {
  MainWindow& w = open();
  w.show();
  // hasFocus() is true only in the active window, so the window is shown and activated before any
  // focus is checked.
  QApplication::setActiveWindow(&w);
  auto* workspace = widget<QLineEdit>("leLSWorkspace");
  auto* executable = widget<QLineEdit>("leLSExec");
  executable->setText("some-server");
  // The button holds the focus before the click, so finding it in the workspace field proves that
  // the handler moved it.
  widget<QPushButton>("pbLSInitialize")->setFocus();
  widget<QPushButton>("pbLSInitialize")->click();
  EXPECT_TRUE(workspace->hasFocus());

  workspace->setText(dir.path());
  executable->clear();
  widget<QPushButton>("pbLSInitialize")->click();
  EXPECT_TRUE(executable->hasFocus());
  // Both refusals only move the focus; neither opens a box.
  EXPECT_TRUE(modals.seen.empty());
}

TEST_F(LanguageServerPage, ServerThatCannotStartIsReported) {
  MainWindow& w = open();
  widget<QLineEdit>("leLSWorkspace")->setText(dir.path());
  widget<QLineEdit>("leLSExec")->setText(dir.filePath("no-such-server"));
  widget<QPushButton>("pbLSInitialize")->click();
  ASSERT_EQ(modals.seen.size(), 1u);
  EXPECT_EQ(modals.seen[0].title, "LSP Error");
  EXPECT_EQ(modals.seen[0].text, "Language server connection failed");
  // A direct call after the failure reports it through the return value alone, so the number of
  // boxes stays at one.
  EXPECT_FALSE(w.initLanguageServer(nullptr, true));
  EXPECT_EQ(modals.seen.size(), 1u);
}

TEST_F(LanguageServerPage, SuccessfulTestShowsTheCapabilities) {
  if (!pythonAvailable()) GTEST_SKIP() << "python3 is not installed";
  writeFakeProfile(R"([{"serve":{"initialize":{"capabilities":{"hoverProvider":true}}}}])");
  initializeFake();

  ASSERT_EQ(modals.seen.size(), 1u);
  EXPECT_EQ(modals.seen[0].title, "LSP Init. OK");
  EXPECT_EQ(modals.seen[0].text, "Language server initialization successful");
  EXPECT_TRUE(box("cbLSHover")->isChecked());
  EXPECT_TRUE(box("cbLSHover")->isEnabled());
  EXPECT_FALSE(box("cbLSHover")->icon().isNull());
  EXPECT_FALSE(box("cbLSSemantic")->isChecked());
  EXPECT_FALSE(box("cbLSSemantic")->isEnabled());
  EXPECT_FALSE(box("cbLSSemantic")->icon().isNull());

  // The profile's options reach the server in order; the workspace is sent.
  // (What the server logs after its reply is not checked: the test ends the
  // process at once, so it may die before it reads the shutdown.)
  EXPECT_EQ(logLines("ARGV "), QStringList({"[\"--alpha\", \"beta\"]"}));
  const QStringList messages = logLines("MSG ");
  ASSERT_FALSE(messages.isEmpty());
  EXPECT_TRUE(messages.front().contains("\"initialize\"")) << messages.front().toStdString();
  // Only the last component of the directory is compared, so the test does not depend on how the
  // rest of the path is written in the URI.
  EXPECT_TRUE(messages.front().contains("\"rootUri\":\"file:") &&
              messages.front().contains(QFileInfo(dir.path()).fileName()))
      << messages.front().toStdString();

  // Choosing a profile again takes the marks away.
  profiles()->setCurrentIndex(0);
  // The detour over row 0 is needed because a combo box sends no change signal when its current
  // index is set again.
  profiles()->setCurrentIndex(1);
  EXPECT_TRUE(box("cbLSHover")->icon().isNull());
  EXPECT_TRUE(box("cbLSSemantic")->icon().isNull());
  EXPECT_TRUE(box("cbLSSemantic")->isEnabled());
}

TEST_F(LanguageServerPage, FailedInitializationIsReported) {
  if (!pythonAvailable()) GTEST_SKIP() << "python3 is not installed";
  // The scenario ends the process without a reply to initialize. The start itself succeeds, hence
  // the message about initialization and not the one about the connection.
  writeFakeProfile(R"([{"read":1},{"exit":0}])");
  initializeFake();
  ASSERT_EQ(modals.seen.size(), 1u);
  EXPECT_EQ(modals.seen[0].title, "LSP Error");
  EXPECT_EQ(modals.seen[0].text, "Language server initialization failed");
  EXPECT_TRUE(box("cbLSHover")->icon().isNull());
}

TEST_F(LanguageServerPage, MalformedCapabilitiesCountAsAbsent) {
  if (!pythonAvailable()) GTEST_SKIP() << "python3 is not installed";
  // A text where a boolean belongs: no hover, and no error either.
  writeFakeProfile(R"([{"serve":{"initialize":{"capabilities":{"hoverProvider":"yes",
      "semanticTokensProvider":{"legend":{"tokenTypes":[1,"b"],"tokenModifiers":"x"}}}}}}])");
  initializeFake();
  ASSERT_EQ(modals.seen.size(), 1u);
  EXPECT_EQ(modals.seen[0].title, "LSP Init. OK");
  EXPECT_FALSE(box("cbLSHover")->isEnabled());
  // The legend is malformed too, but the provider object is there, and that is enough for the
  // capability to count as present.
  EXPECT_TRUE(box("cbLSSemantic")->isEnabled());
  // The test ends with a shutdown request, whose reply is awaited.
  const QStringList messages = logLines("MSG ");
  ASSERT_GE(messages.size(), 3) << messages.join("\n").toStdString();
  EXPECT_TRUE(messages[2].contains("\"method\":\"shutdown\"")) << messages[2].toStdString();
  // In JSON-RPC a message with an id is a request that expects a reply; without one it would be a
  // notification.
  EXPECT_TRUE(messages[2].contains("\"id\":")) << messages[2].toStdString();
}

TEST_F(LanguageServerPage, StartWithoutShowResultIsQuietAndLeavesTheBoxes) {
  if (!pythonAvailable()) GTEST_SKIP() << "python3 is not installed";
  writeFakeProfile(R"([{"serve":{"initialize":{"capabilities":{}}}}])");
  MainWindow& w = open();
  profiles()->setCurrentIndex(1);
  widget<QLineEdit>("leLSWorkspace")->setText(dir.path());
  // The server reports no capabilities, so showing the result would untick and disable this box.
  // Ticking it first makes such a change visible.
  box("cbLSSemantic")->setChecked(true);
  {
    // The caller owns the generator and only lends it to the window. It is destroyed at the end of
    // this block, while the window lives on.
    std::unique_ptr<sorvane::CodeGenerator> generator(sorvane::CodeGenerator::createGenerator(0));
    EXPECT_TRUE(w.initLanguageServer(generator.get(), false));
  }
  EXPECT_TRUE(modals.seen.empty());
  EXPECT_TRUE(box("cbLSSemantic")->isChecked());
  EXPECT_TRUE(box("cbLSSemantic")->isEnabled());
  EXPECT_TRUE(box("cbLSSemantic")->icon().isNull());
}

}  // namespace
