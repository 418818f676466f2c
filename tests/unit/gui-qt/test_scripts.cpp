// The script pools: adding plug-ins and user scripts, one checked user
// script per kind, descriptions of clicked entries, removal and the watch
// on checked scripts.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QThread>

#include "test_inputs_kit.h"

namespace {

using windowtest::WindowTest;

// Fixture for the two script lists. The helpers read the lists of the open window anew at each
// call, so their results are snapshots, and open() has to come first.
class ScriptPools : public WindowTest {
 protected:
  QListWidget* scripts() const { return widget<QListWidget>("lvUserScripts"); }
  QListWidget* plugins() const { return widget<QListWidget>("lvPluginScripts"); }
  static QStringList texts(const QListWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
    return rows;
  }
  // Gives the names in row order, not in the order of checking: a script checked last can still
  // come first in the result.
  QStringList checked() const {
    QStringList rows;
    for (int row = 0; row < scripts()->count(); ++row) {
      if (scripts()->item(row)->checkState() == Qt::Checked) rows << scripts()->item(row)->text();
    }
    return rows;
  }
  // Returns null when no row has this text. The tests use the result directly, so they ask only
  // for rows they have added.
  QListWidgetItem* scriptRow(const QString& text) const {
    const QList<QListWidgetItem*> found = scripts()->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
  }
  // Adds user scripts by their paths below the test directory.
  void addScripts(MainWindow& w, const QStringList& names) {
    // The paths need not exist: several tests add names without writing a file, as the list takes
    // them without reading the scripts.
    QStringList paths;
    for (const QString& name : names) paths << dir.filePath(name);
    // With false as the last argument the rows keep their extension, as in "one.lang". Plug-ins
    // are added with true and appear without it, as in "mark".
    w.addFilesToList(paths, scripts(), ":/script.png", true, false);
  }
  QString status() const { return window->statusBar()->currentMessage(); }
};

TEST_F(ScriptPools, PluginDialogOpensInThePluginFolder) {
  // Writing a file creates the plug-in folder, which the dialog is expected to open in.
  writeData("plugins/keep.txt", "");
  const QString first = writeFile("mine/zz.beta.lua", "Description = 'z'\n");
  const QString second = writeFile("mine/aa.lua", "Description = 'a'\n");
  open();
  // The answer has to be queued before the click, because the click runs the dialog to its end.
  modals.queueFiles({first, second});
  widget<QPushButton>("pbSelectPlugin")->click();

  ASSERT_EQ(modals.seen.size(), 1u);
  EXPECT_EQ(modals.seen[0].title, "Select one or more plug-ins");
  EXPECT_EQ(modals.seen[0].text, QDir(dir.filePath("data/plugins")).absolutePath());
  EXPECT_EQ(modals.seen[0].filters, QStringList({"*.lua"}));
  EXPECT_EQ(modals.seen[0].fileMode, static_cast<int>(QFileDialog::ExistingFiles));
  // The files were chosen as zz, aa and are listed as aa, zz, so the rows are sorted.
  // "zz.beta.lua" becomes "zz": the row text ends at the first dot.
  EXPECT_EQ(texts(plugins()), QStringList({"aa", "zz"}));
  // The row text has lost folder and extension, so the tool tip is where the user finds the full
  // path.
  EXPECT_EQ(plugins()->item(1)->toolTip(), first);
  EXPECT_EQ(MainWindow::pluginDirPath(), dir.filePath("data/plugins"));
}

TEST_F(ScriptPools, ScriptDialogOffersDefinitionsAndThemes) {
  const QString lang = writeFile("mine/my.lang", "");
  const QString theme = writeFile("mine/my.theme", "");
  open();
  modals.queueFiles({theme, lang});
  widget<QPushButton>("pbSelectScript")->click();
  ASSERT_EQ(modals.seen.size(), 1u);
  EXPECT_EQ(modals.seen[0].title, "Select one or more syntax or theme scripts");
  EXPECT_EQ(modals.seen[0].filters,
            QStringList({"Language definitions (*.lang)", "Colour themes (*.theme)"}));
  EXPECT_EQ(texts(scripts()).size(), 2);
  EXPECT_TRUE(scripts()->findItems("my.lang", Qt::MatchExactly).size() == 1);
}

// The extension decides the kind. Checking a second .lang script clears the first one but leaves
// the .theme script alone, so one of each can be active together.
TEST_F(ScriptPools, OneCheckedScriptPerKind) {
  MainWindow& w = open();
  addScripts(w, {"a/one.lang", "b/two.lang", "c/look.theme", "d/other.theme"});

  scriptRow("one.lang")->setCheckState(Qt::Checked);
  scriptRow("look.theme")->setCheckState(Qt::Checked);
  EXPECT_EQ(checked(), QStringList({"one.lang", "look.theme"}));

  scriptRow("two.lang")->setCheckState(Qt::Checked);
  // two.lang was checked after look.theme but sits in an earlier row, so it comes first here.
  EXPECT_EQ(checked(), QStringList({"two.lang", "look.theme"}));
  EXPECT_EQ(w.checkedUserScript("lang"), dir.filePath("b/two.lang"));
  EXPECT_EQ(w.checkedUserScript("theme"), dir.filePath("c/look.theme"));

  scriptRow("look.theme")->setCheckState(Qt::Unchecked);
  // With no script of the kind checked the path is empty, although both themes are still in the
  // list.
  EXPECT_EQ(w.checkedUserScript("theme"), "");
}

TEST_F(ScriptPools, CheckedThemeScriptDisablesTheThemeList) {
  MainWindow& w = open();
  addScripts(w, {"c/look.theme"});
  auto* themes = widget<QWidget>("lvThemes");
  EXPECT_TRUE(themes->isEnabled());
  scriptRow("look.theme")->setCheckState(Qt::Checked);
  EXPECT_FALSE(themes->isEnabled());
  // The checked row is removed here without being unchecked first, so clearing the list must
  // itself release the theme list again.
  widget<QPushButton>("pbClearAllScripts")->click();
  EXPECT_TRUE(themes->isEnabled());
}

TEST_F(ScriptPools, ClickedEntryShowsItsDescriptionOrTheError) {
  // Each case runs one script. With a description the label must change and no box may appear;
  // with null there the label must stay and one box must name the cause. The failures cover a
  // missing or wrongly typed description, a syntax error, a runtime error, a call to AddKeyword
  // and a missing file.
  const struct {
    const char* file;
    QByteArray script;
    const char* description;  // null: an error box is expected
    const char* errorPart;
  } cases[] = {
      {"good.lang", "Description = 'A custom syntax'\nreturn 1, 2\n", "A custom syntax", nullptr},
      {"nodesc.lang", "Keywords = {}\n", nullptr, "Type mismatch"},
      {"number.theme", "Description = 42\n", nullptr, "Type mismatch"},
      {"broken.lang", "Description = \n", nullptr, "broken.lang"},
      {"runtime.theme", "error('script stopped')\n", nullptr, "script stopped"},
      {"core.lang", "AddKeyword('x', 1)\nDescription = 'core'\n", nullptr, "AddKeyword"},
      {"missing.lang", QByteArray(), nullptr, "missing.lang"},
  };
  MainWindow& w = open();
  auto* label = widget<QLabel>("lblScriptDescription");
  for (const auto& c : cases) {
    // A null array, unlike an empty one, means that no file is written, so "missing.lang" is in
    // the list but not on disk.
    if (!c.script.isNull()) writeFile(QString("s/") + c.file, c.script);
    // The list grows with each case, which works because the file names all differ and scriptRow()
    // finds the right one.
    addScripts(w, {QString("s/") + c.file});
    // A known text in the label and an empty record of boxes let each case be judged by itself,
    // without traces of the one before.
    label->setText("previous");
    modals.seen.clear();
    w.on_lvUserScripts_itemClicked(scriptRow(c.file));
    if (c.description) {
      EXPECT_EQ(label->text(), c.description) << c.file;
      EXPECT_TRUE(modals.seen.empty()) << c.file;
    } else {
      EXPECT_EQ(label->text(), "previous") << c.file;
      ASSERT_EQ(modals.seen.size(), 1u) << c.file;
      EXPECT_EQ(modals.seen[0].title, "User script error") << c.file;
      EXPECT_TRUE(modals.seen[0].text.contains(c.errorPart))
          << c.file << ": " << modals.seen[0].text.toStdString();
    }
  }
}

TEST_F(ScriptPools, ClickedPluginShowsDescriptionAndANoteInTheStatusBar) {
  const QString good = writeFile("p/mark.lua", "Description = 'Marks things'\nPlugins = {}\n");
  const QString bad = writeFile("p/bad.lua", "Plugins = {}\n");
  MainWindow& w = open();
  w.addFilesToList({good, bad}, plugins(), ":/plugin.png", true, true);
  auto* label = widget<QLabel>("lblPluginDescription");

  w.on_lvPluginScripts_itemClicked(plugins()->findItems("mark", Qt::MatchExactly).front());
  EXPECT_EQ(label->text(), "Marks things");
  EXPECT_EQ(status(), "Some plug-in effects may not be visible in the preview.");

  // The broken plug-in has no description, so its click ends in an error box and the label keeps
  // the text of the plug-in clicked before.
  w.on_lvPluginScripts_itemClicked(plugins()->findItems("bad", Qt::MatchExactly).front());
  EXPECT_EQ(label->text(), "Marks things");
  EXPECT_EQ(modals.boxTitles(), QStringList({"Plug-In error"}));
}

TEST_F(ScriptPools, ClearButtonsEmptyListsAndDescriptions) {
  MainWindow& w = open();
  w.addFilesToList({"/p/a.lua", "/p/b.lua", "/p/c.lua"}, plugins(), ":/plugin.png", true, true);
  addScripts(w, {"s/a.lang", "s/b.theme", "s/c.lang"});
  widget<QLabel>("lblPluginDescription")->setText("plug-in text");
  widget<QLabel>("lblScriptDescription")->setText("script text");

  // Without a selection no row goes, but the description is wiped all the same.
  widget<QPushButton>("pbClearSelPlugin")->click();  // nothing selected
  EXPECT_EQ(plugins()->count(), 3);
  EXPECT_EQ(widget<QLabel>("lblPluginDescription")->text(), "");
  // Row 1 is "b", so "a" and "c" must remain and keep their order.
  plugins()->item(1)->setSelected(true);
  widget<QPushButton>("pbClearSelPlugin")->click();
  EXPECT_EQ(texts(plugins()), QStringList({"a", "c"}));
  widget<QPushButton>("pbClearAllPlugins")->click();
  EXPECT_EQ(plugins()->count(), 0);

  scriptRow("b.theme")->setSelected(true);
  widget<QPushButton>("pbClearSelScript")->click();
  EXPECT_EQ(texts(scripts()), QStringList({"a.lang", "c.lang"}));
  EXPECT_EQ(widget<QLabel>("lblScriptDescription")->text(), "");
  widget<QPushButton>("pbClearAllScripts")->click();
  EXPECT_EQ(scripts()->count(), 0);
}

TEST_F(ScriptPools, PluginParameterDialogFillsTheFieldUnlessCancelled) {
  const QString input = writeFile("p/input.csv", "1,2\n");
  open();
  auto* field = widget<QLineEdit>("lePluginReadFilePath");
  // An empty answer stands for a cancelled dialog, which must leave the field as it was.
  modals.queueFiles({});
  widget<QPushButton>("pbPluginReadFilePath")->click();
  EXPECT_EQ(field->text(), "");
  modals.queueFiles({input});
  widget<QPushButton>("pbPluginReadFilePath")->click();
  EXPECT_EQ(field->text(), input);
  ASSERT_EQ(modals.seen.size(), 2u);
  // The cancelled dialog was recorded as well, so the second one has index 1.
  EXPECT_EQ(modals.seen[1].title, "Choose a plug-in input file");
  EXPECT_EQ(modals.seen[1].filters, QStringList({"*"}));
}

// A checked user theme drives the preview of the current input; saving it
// refreshes the preview while it is checked and watched.
class ScriptWatch : public ScriptPools {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the files below are written into the directories it
    // provides.
    ScriptPools::SetUp();
    QFile definition(QStringLiteral(SV_SOURCE_DIR) + "/data/langDefs/txt.lang");
    ASSERT_TRUE(definition.open(QIODevice::ReadOnly));
    // The input is a .txt file, so the real text definition is copied into the data directory for
    // the preview to load.
    writeData("langDefs/txt.lang", definition.readAll());
    input = writeFile("in/notes.txt", "some words\n");
    themeFile = writeFile("s/mine.theme", themeScript("First look", ""));
  }
  // Rewrites the user theme with another description.
  void saveTheme(const QByteArray& description) {
    // The same path is written again, so a window that watches this file sees it change.
    writeFile(themeFile, themeScript(description, ""));
  }
  // Runs the event loop until the status bar names the theme, at most 5 s.
  bool awaitTheme(const QString& description) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
      // The notice of a changed file and the refresh after it both need the event loop, so a plain
      // sleep would wait in vain. The short pause below keeps the loop from using a full
      // processor.
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      if (status().contains("Current theme: " + description)) return true;
      QThread::msleep(10);
    }
    return false;
  }
  // Runs the event loop for a while.
  static void settle(int milliseconds) {
    // Used to show that something does not happen, so it runs for the whole time and has no early
    // exit as awaitTheme() has.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(5);
    }
  }
  // Opens the window with the input selected and the user theme checked.
  MainWindow& openWatched() {
    MainWindow& w = open();
    w.addFilesToList({input}, widget<QListWidget>("lvInputFiles"), ":/file.png", false, false);
    w.addFilesToList({themeFile}, scripts(), ":/script.png", true, false);
    // The theme is checked before the input row becomes current, so the preview that the row
    // brings up already uses it.
    scriptRow("mine.theme")->setCheckState(Qt::Checked);
    widget<QListWidget>("lvInputFiles")->setCurrentRow(0);
    return w;
  }
  QString input;
  QString themeFile;
};

TEST_F(ScriptWatch, SavingACheckedScriptRefreshesThePreview) {
  openWatched();
  // Waiting for the first look makes sure the preview is up with the user theme before the file
  // changes. Otherwise the second text could come from the first rendering.
  ASSERT_TRUE(awaitTheme("First look")) << status().toStdString();
  saveTheme("Second look");
  EXPECT_TRUE(awaitTheme("Second look")) << status().toStdString();
}

TEST_F(ScriptWatch, UncheckedOrClearedScriptsAreNoLongerWatched) {
  const struct {
    const char* how;
    bool uncheck;  // else the "Clear all" button
  } cases[] = {{"unchecked", true}, {"cleared", false}};
  for (const auto& c : cases) {
    openWatched();
    ASSERT_TRUE(awaitTheme("First look")) << c.how;
    if (c.uncheck) {
      scriptRow("mine.theme")->setCheckState(Qt::Unchecked);
    } else {
      widget<QPushButton>("pbClearAllScripts")->click();
    }
    // Set after the script was released, because that step may itself renew the status. From here
    // on, a preview caused by the saved file would overwrite "quiet".
    window->statusBar()->showMessage("quiet");
    saveTheme("Unseen look");
    settle(600);
    EXPECT_EQ(status(), "quiet") << c.how;
    // The window goes first, then the theme gets its first text back. The next round thus starts
    // from the same file, and no old window sees this write.
    window.reset();
    saveTheme("First look");
  }
}

}  // namespace
