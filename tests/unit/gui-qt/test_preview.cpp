// The preview: its source (file or clipboard), the line limit, the status
// text with syntax, theme and contrast, failures and the kept scroll position.
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>

#include <unistd.h>

#include <QComboBox>
#include <QTimer>

#include "lsp/languageserverclient.h"
#include "test_conversion_support.h"

namespace {

using convtest::DialogWatcher;

// True when python3 is on the search path (the fake server needs it).
bool pythonOnPath() {
  // Empty parts are skipped because an empty entry would turn into "/python3" in the root
  // directory. An unset PATH gives an empty list, so the loop does not run and the result is
  // false.
  const QStringList dirs = QString::fromLocal8Bit(qgetenv("PATH")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
  for (const QString& dir : dirs)
    if (::access(QFile::encodeName(dir + "/python3").constData(), X_OK) == 0) return true;
  return false;
}

// Numbered lines "line 1" ... "line count".
QByteArray numberedLines(int count) {
  QByteArray text;
  for (int i = 1; i <= count; ++i) text += "line " + QByteArray::number(i) + "\n";
  return text;
}

// Fixture for the preview tests. The helpers work on the window that open() creates, so a test
// writes its themes, definitions and configuration first, then calls open(), and only then uses
// them.
class Preview : public convtest::WindowFixture {
 protected:
  QTextBrowser* browser() { return widget<QTextBrowser>("browserPreview"); }
  // Plain text leaves out tags and colours, so tests can compare code as a reader sees it. Checks
  // on markup use toHtml() instead.
  QString shown() { return browser()->toPlainText(); }
  QString statusText() { return window->statusBar()->currentMessage(); }

  // Puts text on the clipboard and clicks "Paste from clipboard".
  void paste(const QString& text) {
    // The text must be on the clipboard before the click, since the click is what makes the window
    // take it over.
    QApplication::clipboard()->setText(text);
    widget<QPushButton>("pbPasteFromCB")->click();
  }
  // Makes the row with the file name current (the list's own signal).
  void select(const QString& fileName) {
    auto* list = widget<QListWidget>("lvInputFiles");
    // Rows are matched by file name, not by path, so the inputs of one test need different names.
    const QList<QListWidgetItem*> items = list->findItems(fileName, Qt::MatchExactly);
    // Guards front() below, which must not be called on an empty list. The assertion ends this
    // helper alone; the calling test runs on and its own checks then report.
    ASSERT_EQ(items.size(), 1) << fileName.toStdString();
    list->setCurrentItem(items.front());
  }
};

TEST_F(Preview, FileShowsItsFirstThousandLinesClipboardTextIsWhole) {
  open();
  addInputs({workFile("long.txt", numberedLines(1500))});
  select("long.txt");
  EXPECT_TRUE(shown().contains("line 1000"));
  EXPECT_FALSE(shown().contains("line 1001"));
  EXPECT_EQ(widget<QLabel>("lbPreview")->text(), "Preview (long.txt):");

  paste(QString::fromLatin1(numberedLines(1500)));
  EXPECT_TRUE(shown().contains("line 1500"));
  EXPECT_EQ(widget<QLabel>("lbPreview")->text(), "Preview (clipboard data):");
}

// The preview remembers where its text came from. An option click renders that source again, here
// the clipboard although a.c is still the current row, and a change of row makes the file the
// source.
TEST_F(Preview, OptionChangesKeepTheSourceRowChangesSwitchBack) {
  open();
  addInputs({workFile("a.c", "int fromFileA;\n"), workFile("b.c", "int fromFileB;\n")});
  select("a.c");
  EXPECT_TRUE(shown().contains("fromFileA"));

  paste("int fromClipboard;\n");
  EXPECT_TRUE(shown().contains("fromClipboard"));
  widget<QCheckBox>("cbIncLineNo")->click();
  EXPECT_TRUE(shown().contains("fromClipboard")) << shown().toStdString();
  EXPECT_TRUE(shown().contains("1 int")) << "line numbers now on: " << shown().toStdString();

  select("b.c");
  EXPECT_TRUE(shown().contains("fromFileB"));
  // This second click turns the line numbers off again. What counts is the refresh it causes,
  // which must now read b.c and not go back to the clipboard text.
  widget<QCheckBox>("cbIncLineNo")->click();
  EXPECT_TRUE(shown().contains("fromFileB"));
}

TEST_F(Preview, RtfChosenStillPreviewsHtmlWithTheCommonOptions) {
  open();
  addInputs({workFile("a.c", "int a;\nint b;\n")});
  chooseFormat("RTF");
  // Both options are set before the row is selected, so the preview is generated with them in
  // force. The line numbers must show up in it, the anchors must not.
  widget<QCheckBox>("cbIncLineNo")->setChecked(true);
  widget<QCheckBox>("cbHTMLAnchors")->setChecked(true);
  select("a.c");
  EXPECT_TRUE(shown().contains("1 int a;")) << shown().toStdString();
  EXPECT_TRUE(shown().contains("2 int b;"));
  // RTF output begins with a "rtf1" header, so finding that text would mean the chosen output
  // format had reached the preview.
  EXPECT_FALSE(browser()->toHtml().contains("rtf1"));
  EXPECT_FALSE(browser()->toHtml().contains("name=\"l_1\"")) << "no anchors in the preview";
}

TEST_F(Preview, StatusNamesSyntaxThemeAndContrast) {
  // Canvas #777777 and text #8a8a8a are close greys. By the WCAG formula their luminances are
  // about 0.184 and 0.254, and (0.254 + 0.05) / (0.184 + 0.05) gives about 1.3, hence the
  // "Contrast: 1." expected below. The file is written before open(), so it is in place when the
  // window starts.
  ASSERT_TRUE(convtest::writeText(dataDir + "/themes/dimgrey.theme", R"(Description = "Dim grey"
Categories = { "dark" }
Canvas = { Colour = "#777777" }
Default = { Colour = "#8a8a8a" }
BlockComment = { Colour = "#8a8a8a" } LineComment = { Colour = "#8a8a8a" } PreProcessor = { Colour = "#8a8a8a" }
StringPreProc = { Colour = "#8a8a8a" } String = { Colour = "#8a8a8a" } Escape = { Colour = "#8a8a8a" }
Interpolation = { Colour = "#8a8a8a" } Number = { Colour = "#8a8a8a" } Operator = { Colour = "#8a8a8a" }
LineNum = { Colour = "#8a8a8a" } IndentGuide = { Colour = "#8a8a8a" } Error = { Colour = "#8a8a8a" }
ErrorMessage = { Colour = "#8a8a8a" }
Keywords = { { Colour = "#8a8a8a" } }
)"));
  MainWindow& w = open();
  addInputs({workFile("a.c", "int a;\n")});
  w.selectTheme("dimgrey");
  select("a.c");
  const QStringList parts = statusText().split(" | ");
  // The three parts are syntax, theme and contrast. Stopping here on another count keeps parts[1]
  // and parts[2] within the list.
  ASSERT_EQ(parts.size(), 3) << statusText().toStdString();
  // The blank after "C" matters: without it a name such as "C++" would match too. The closing
  // bracket ends the list of categories.
  EXPECT_TRUE(parts[0].startsWith("Current syntax: C ")) << parts[0].toStdString();
  EXPECT_TRUE(parts[0].endsWith("]")) << parts[0].toStdString();
  EXPECT_EQ(parts[1], "Current theme: Dim grey  [dark]");
  EXPECT_TRUE(parts[2].startsWith("Contrast: 1.")) << parts[2].toStdString();
  EXPECT_TRUE(parts[2].endsWith(" !")) << parts[2].toStdString();

  w.selectTheme("edit-kwrite");
  // a.c is already the current row, so this changes no selection. The click on the next line is
  // what surely renders the preview again with the new theme.
  select("a.c");
  widget<QCheckBox>("cbIncLineNo")->click();
  // value(2) gives an empty string when there are fewer than three parts, so the check below fails
  // with a message where an index would run out of range.
  const QString contrast = statusText().split(" | ").value(2);
  EXPECT_TRUE(contrast.endsWith(" ")) << "a good contrast leaves the mark empty: " << contrast.toStdString();
}

TEST_F(Preview, SilentServerIsAskedOnceAndTheWindowKeepsPainting) {
  if (!pythonOnPath()) GTEST_SKIP() << "python3 is not installed";
  // The fake answers initialize and then reads and logs without answering.
  const QString scenario = root.filePath("scenario.json");
  const QString log = root.filePath("server.log");
  ASSERT_TRUE(convtest::writeText(scenario, R"([{"read":1},{"reply":{"capabilities":{"hoverProvider":true}}}])"));
  // The options reach the fake in this order: its script, the scenario to play and the log to
  // write. The paths stand in Lua long brackets, where quotes and backslashes need no escaping.
  ASSERT_TRUE(convtest::writeText(dataDir + "/lsp.conf",
                                  "Servers = { { Server = 'silent', Exec = 'python3', Syntax = 'c', Options = { [[" +
                                      QByteArray(SV_SOURCE_DIR) + "/tests/lsp-fake/fakeserver.py]], [[" +
                                      scenario.toUtf8() + "]], [[" + log.toUtf8() + "]] } } }\n"));
  // One second keeps the wait for the silent server short. The limit is a static default shared by
  // the whole process, so it is set before the client is used and put back to ten seconds after
  // the preview.
  sorvane::LanguageServerClient::setDefaultReplyTimeLimit(std::chrono::seconds(1));
  open();
  widget<QComboBox>("comboLSProfiles")->setCurrentIndex(1);
  widget<QCheckBox>("cbLSHover")->setChecked(true);
  addInputs({workFile("a.c", "int a = 1;\nint b;\n")});
  int ticks = 0;
  QTimer timer;
  // The ticks can only grow while select() below is running if the wait for the server handles
  // events. At 20 ms, one second allows about 50 ticks; asking for more than 5 leaves room for a
  // slow machine.
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start(20);
  select("a.c");
  sorvane::LanguageServerClient::setDefaultReplyTimeLimit(std::chrono::seconds(10));
  timer.stop();

  EXPECT_TRUE(shown().contains("int a = 1;")) << shown().toStdString();
  EXPECT_EQ(statusText(), "language server not responding; hover texts disabled for a.c");
  EXPECT_GT(ticks, 5) << "events were handled while the server was silent";
  QFile file(log);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The literal stands for textDocument\/hover, with the slash escaped as JSON permits, which is
  // how the log holds it. The input has several tokens, so a client that kept asking after the
  // first timeout would give a higher count.
  EXPECT_EQ(file.readAll().count("textDocument\\/hover"), 1) << "one request, not one per token";
}

// No definition is known for "zzq", so the second selection fails. Text and label must then both
// stay with a.c, so that the label still names what is shown.
TEST_F(Preview, MissingDefinitionKeepsTheOldContent) {
  open();
  addInputs({workFile("a.c", "int keptContent;\n"), workFile("b.zzq", "unknown\n")});
  select("a.c");
  select("b.zzq");
  EXPECT_EQ(statusText(), "Preview of \"b.zzq\" not possible.");
  EXPECT_TRUE(shown().contains("keptContent"));
  EXPECT_EQ(widget<QLabel>("lbPreview")->text(), "Preview (a.c):");
}

TEST_F(Preview, BinaryInputShowsTheCoreMessage) {
  open();
  widget<QCheckBox>("cbValidateInput")->setChecked(true);
  // The length of 10 is given because the data holds zero bytes: 6 for "GIF89a" and 4 after it.
  // Without it the array would end at the first zero. The .c name gives the file a known syntax,
  // so the content alone decides.
  addInputs({workFile("image.c", QByteArray("GIF89a\0\0\1\2", 10))});
  select("image.c");
  EXPECT_TRUE(shown().contains("ERROR: detected binary input")) << shown().toStdString();
}

TEST_F(Preview, UserDefinitionIsNamedInTheStatus) {
  MainWindow& w = open();
  const QString script =
      workFile("mine.lang", "Description = \"Mine\"\nCategories = { \"own\" }\nKeywords = {}\n");
  auto* scripts = widget<QListWidget>("lvUserScripts");
  w.addFilesToList({script}, scripts, ":/script.png", true, false);
  ASSERT_EQ(scripts->count(), 1);
  // Checking the script puts it ahead of the syntax that the name a.c would select, so the status
  // must read "Mine" and not "C".
  scripts->item(0)->setCheckState(Qt::Checked);
  addInputs({workFile("a.c", "int a;\n")});
  select("a.c");
  EXPECT_TRUE(statusText().startsWith("Current syntax: Mine (user script) [own] | "))
      << statusText().toStdString();
}

TEST_F(Preview, ScrollPositionSurvivesARefresh) {
  // The window is really shown and the pending events are handled below, because the range of the
  // scroll bar depends on a finished layout.
  open().show();
  addInputs({workFile("long.c", numberedLines(400))});
  select("long.c");
  QApplication::processEvents();
  QScrollBar* bar = browser()->verticalScrollBar();
  ASSERT_GT(bar->maximum(), 100);
  bar->setValue(bar->maximum() / 2);
  // The value is read back from the bar, so the comparison uses the position really taken. Line
  // numbers add no lines, so the same value remains valid after the refresh.
  const int position = bar->value();
  widget<QCheckBox>("cbIncLineNo")->click();
  EXPECT_EQ(bar->value(), position);
}

TEST_F(Preview, SelectionEnablesTheRangeBox) {
  open();
  auto* range = widget<QCheckBox>("cbCopyRange");
  paste("one\ntwo\nthree\n");
  // This cursor is separate from the browser's own. Moving it has no effect on the widget until
  // setTextCursor() hands it over, which is why each step ends with that call.
  QTextCursor cursor(browser()->document());
  cursor.setPosition(0);
  browser()->setTextCursor(cursor);
  EXPECT_FALSE(range->isEnabled());
  // The anchor stays at 0 while the position moves to 3, which selects "one".
  cursor.setPosition(3, QTextCursor::KeepAnchor);
  browser()->setTextCursor(cursor);
  EXPECT_TRUE(range->isEnabled());
  cursor.clearSelection();
  browser()->setTextCursor(cursor);
  EXPECT_FALSE(range->isEnabled());
}

TEST_F(Preview, NothingToShowChangesNothing) {
  open();
  // The marker text is put in by hand, so any rendering, even of empty text, would replace it and
  // be noticed.
  browser()->setPlainText("untouched");
  paste("");
  EXPECT_EQ(shown(), "untouched");
  addInputs({workFile("a.c", "int a;\n")});
  widget<QCheckBox>("cbIncLineNo")->click();  // clipboard source, still empty
  EXPECT_EQ(shown(), "untouched");
}

}  // namespace

namespace {

TEST_F(Preview, HookErrorIsShownInTheStatusBar) {
  ASSERT_TRUE(convtest::writeText(dataDir + "/langDefs/failing.lang", R"(Description = "Failing hook"
Keywords = {}
function Decorate(token)
  if token == "boom" then error("hook failed") end
end
)"));
  // The mapping is appended to the existing file and does not replace it, since a.c still needs
  // its own entry. The hook raises its error for the token "boom" alone.
  QByteArray conf = convtest::readBytes(dataDir + "/filetypes.conf");
  conf += "\ntable.insert(FileMapping, { Lang = \"failing\", Extensions = { \"fail\" } })\n";
  ASSERT_TRUE(convtest::writeText(dataDir + "/filetypes.conf", conf));
  open();
  addInputs({workFile("a.c", "int kept;\n"), workFile("b.fail", "boom\n")});
  select("a.c");
  select("b.fail");
  EXPECT_TRUE(statusText().startsWith("Preview of \"b.fail\" not possible.")) << statusText().toStdString();
  EXPECT_TRUE(statusText().contains("hook failed"));
  EXPECT_TRUE(shown().contains("kept"));
  // Going back to a.c shows that a failed hook does not spoil later previews.
  select("a.c");
  EXPECT_TRUE(statusText().startsWith("Current syntax: C ")) << "the next preview works again";
}

}  // namespace
