// The input file list: adding paths (dialog, drop, shared adder), removing
// rows, the output directory and the style include file buttons.
#include <QCheckBox>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "test_inputs_kit.h"

namespace {

using windowtest::WindowTest;

// Drives the main window's input list through the shared adder, the open dialog, drops and the
// buttons, then reads the resulting rows and fields back from the widgets. Each test opens a
// window, finds its widgets by object name and acts on them. Where a dialog will appear, its
// answer is queued before the action that opens it, and an empty answer stands for cancelling. The
// dialogs met are then inspected in the order they appeared. Drops and drags are built by hand and
// passed straight to the window's event handler.
class InputList : public WindowTest {
 protected:
  // The texts and user-role paths of a list's rows.
  static QStringList texts(const QListWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) rows << list->item(row)->text();
    return rows;
  }
  // Rows can show the same text, as /src/a.c and /SRC/a.c do, so only the path tells them apart. A
  // row without a user-role value would yield an empty string.
  static QStringList paths(const QListWidget* list) {
    QStringList rows;
    for (int row = 0; row < list->count(); ++row) {
      rows << list->item(row)->data(Qt::UserRole).toString();
    }
    return rows;
  }
  // Hands an event to the window's own handler (the application refuses
  // drop events without a drag in progress).
  void deliver(QEvent* event) { static_cast<QObject*>(window.get())->event(event); }
  // Drops mime data on the window; returns whether the drop was accepted.
  bool drop(QMimeData* mime) {
    // The event only points at the mime data and does not own it, so the caller's object has to
    // outlive this call.
    QDropEvent event(QPointF(10, 10), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    // With the flag cleared first, a true result can only come from the handler accepting the
    // event.
    event.setAccepted(false);
    deliver(&event);
    return event.isAccepted();
  }
};

TEST_F(InputList, AddingSkipsKnownPathsAndEmptyNames) {
  MainWindow& w = open();
  auto* inputs = widget<QListWidget>("lvInputFiles");
  // Eight entries leave five rows: the second /src/d.c is an exact repeat, and /src/dir/ and the
  // empty string have no file name after the last slash. /SRC/a.c stays beside /src/a.c because
  // case counts.
  w.addFilesToList({"/src/d.c", "/src/a.c", "/src/d.c", "/other/d.c", "/src/dir/", "",
                    "/SRC/a.c", "/x/b.c"},
                   inputs, ":/file.png", false, false);
  // Sorted by text; the exact path decides what is known.
  QStringList added = paths(inputs);
  // Rows with equal text, such as the two d.c, have no order worth relying on, so the paths are
  // sorted before comparing. The sort is case sensitive, which puts /SRC ahead of /other.
  added.sort();
  EXPECT_EQ(added, QStringList({"/SRC/a.c", "/other/d.c", "/src/a.c", "/src/d.c", "/x/b.c"}));
  EXPECT_EQ(texts(inputs), QStringList({"a.c", "a.c", "b.c", "d.c", "d.c"}));

  w.addFilesToList({"/src/a.c", "/x/b.c"}, inputs, ":/file.png", false, false);
  EXPECT_EQ(inputs->count(), 5);

  // A backslash is part of the file name.
  auto* scripts = widget<QListWidget>("lvUserScripts");
  // Without a forward slash the whole second string is the file name, so the row shows it in full
  // instead of a second a.lang.
  w.addFilesToList({"/s/a.lang", "C:\\s\\a.lang"}, scripts, ":/script.png", true, false);
  EXPECT_EQ(texts(scripts), QStringList({"a.lang", "C:\\s\\a.lang"}));
}

TEST_F(InputList, RowsCarryPathIconAndTooltipAndCheckBoxesWhenAsked) {
  MainWindow& w = open();
  auto* inputs = widget<QListWidget>("lvInputFiles");
  auto* plugins = widget<QListWidget>("lvPluginScripts");
  auto* scripts = widget<QListWidget>("lvUserScripts");
  // The first flag asks for check boxes, the second for the base name up to the first dot:
  // mark.v2.lua becomes mark and z.tool.lua becomes z.
  w.addFilesToList({"/p/z.tool.lua", "/p/mark.v2.lua"}, plugins, ":/plugin.png", true, true);
  w.addFilesToList({"/s/z.theme", "/s/a.lang"}, scripts, ":/script.png", true, false);
  w.addFilesToList({"/in/main.c"}, inputs, ":/file.png", false, false);

  EXPECT_EQ(texts(plugins), QStringList({"mark", "z"}));  // base name, sorted
  EXPECT_EQ(texts(scripts), QStringList({"z.theme", "a.lang"}));  // file name, in order given
  const QListWidgetItem* plugin = plugins->item(0);
  EXPECT_EQ(plugin->data(Qt::UserRole).toString(), "/p/mark.v2.lua");
  EXPECT_EQ(plugin->toolTip(), "/p/mark.v2.lua");
  EXPECT_EQ(plugin->data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  EXPECT_FALSE(plugin->icon().isNull());
  EXPECT_EQ(scripts->item(1)->data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
  // An invalid value means the role was never set, which is how a row without a check box differs
  // from an unchecked one.
  EXPECT_FALSE(inputs->item(0)->data(Qt::CheckStateRole).isValid());
  EXPECT_EQ(inputs->item(0)->toolTip(), "/in/main.c");
}

TEST_F(InputList, DialogAddsChosenFilesWithTheOpenFilter) {
  writeData("gui_files/ext/fileopenfilter.conf", "C and C++ (*.c *.cpp *.h)\nAll files (*)\n");
  const QString first = writeFile("in/one.c", "int a;\n");
  const QString second = writeFile("in/two.c", "int b;\n");
  MainWindow& w = open();
  // The answers are used up in order: the first call gets two files, the second an empty list. The
  // files are given in reverse to show that the rows end up sorted by name.
  modals.queueFiles({second, first});
  modals.queueFiles({});
  w.openFiles();
  w.openFiles();  // cancelled

  // The cancelled dialog is recorded too, hence two. A wrong count ends the test here, before the
  // entries are indexed.
  ASSERT_EQ(modals.seen.size(), 2u);
  EXPECT_EQ(modals.seen[0].title, "Select one or more files to open");
  // Every line of fileopenfilter.conf is one filter.
  EXPECT_EQ(modals.seen[0].filters.mid(0, 2), QStringList({"C and C++ (*.c *.cpp *.h)", "All files (*)"}));
  EXPECT_EQ(modals.seen[0].fileMode, static_cast<int>(QFileDialog::ExistingFiles));
  EXPECT_EQ(paths(widget<QListWidget>("lvInputFiles")), QStringList({first, second}));
}

TEST_F(InputList, DropAddsLocalFilesAndFoldersOnly) {
  const QString file = writeFile("in/drop.py", "pass\n");
  QDir().mkpath(dir.filePath("in/folder"));
  open();
  auto* inputs = widget<QListWidget>("lvInputFiles");

  QMimeData files;
  // The folder becomes a single row of its own, and the web address is left out because it names
  // no local file.
  files.setUrls({QUrl::fromLocalFile(file), QUrl::fromLocalFile(dir.filePath("in/folder")),
                 QUrl("https://example.org/x.c")});
  EXPECT_TRUE(drop(&files));
  EXPECT_EQ(texts(inputs), QStringList({"drop.py", "folder"}));

  // The same file again, and text without URLs: nothing new, still accepted.
  EXPECT_TRUE(drop(&files));
  QMimeData text;
  text.setText("just words");
  EXPECT_TRUE(drop(&text));
  EXPECT_EQ(inputs->count(), 2);
  EXPECT_TRUE(modals.seen.empty());
}

TEST_F(InputList, DragsAreAcceptedWhateverTheyCarry) {
  open();
  QMimeData text;
  text.setText("words");
  // Plain text carries no file, yet both the enter and the move event must come back accepted.
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  enter.setAccepted(false);
  deliver(&enter);
  EXPECT_TRUE(enter.isAccepted());
  QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
  move.setAccepted(false);
  deliver(&move);
  EXPECT_TRUE(move.isAccepted());
}

TEST_F(InputList, ClearSelectionRemovesSelectedRowsOnlyAndClearAllEmpties) {
  MainWindow& w = open();
  auto* inputs = widget<QListWidget>("lvInputFiles");
  w.addFilesToList({"/a/1.c", "/a/2.c", "/a/3.c", "/a/4.c"}, inputs, ":/file.png", false, false);

  widget<QPushButton>("pbClearSelection")->click();  // nothing selected
  EXPECT_EQ(inputs->count(), 4);

  // Rows 1 and 3 hold 2.c and 4.c. Removing 2.c moves 4.c up to row 2, so the removal has to cope
  // with shifting rows.
  inputs->item(1)->setSelected(true);
  inputs->item(3)->setSelected(true);
  widget<QPushButton>("pbClearSelection")->click();
  EXPECT_EQ(texts(inputs), QStringList({"1.c", "3.c"}));

  widget<QPushButton>("pbClearAll")->click();
  EXPECT_EQ(inputs->count(), 0);
}

// The button is checked at zero rows, at one row and again after clearing, so it must follow
// changes in both directions.
TEST_F(InputList, ConversionButtonsFollowTheRowCount) {
  MainWindow& w = open();
  auto* convert = widget<QPushButton>("pbStartConversion");
  EXPECT_FALSE(convert->isEnabled());
  w.addFilesToList({"/a/1.c"}, widget<QListWidget>("lvInputFiles"), ":/file.png", false, false);
  EXPECT_TRUE(convert->isEnabled());
  widget<QPushButton>("pbClearAll")->click();
  EXPECT_FALSE(convert->isEnabled());
}

TEST_F(InputList, OutputDirectoryDialogFillsTheFieldUnlessCancelled) {
  const QString target = dir.filePath("out");
  QDir().mkpath(target);
  open();
  auto* field = widget<QLineEdit>("leOutputDest");
  // A recognisable earlier value shows that cancelling leaves the field alone rather than emptying
  // it.
  field->setText("/keep");
  modals.queueFiles({});
  widget<QPushButton>("pbOutputDest")->click();
  EXPECT_EQ(field->text(), "/keep");

  modals.queueFiles({target});
  widget<QPushButton>("pbOutputDest")->click();
  EXPECT_EQ(field->text(), target);

  ASSERT_EQ(modals.seen.size(), 2u);
  EXPECT_EQ(modals.seen[0].title, "Select destination directory");
  EXPECT_TRUE(modals.seen[0].directoriesOnly);
  EXPECT_TRUE(modals.seen[0].keepsSymlinks);
  // The expected start directory depends on the machine, so it is compared only where /home
  // exists.
  if (QFileInfo::exists("/home")) {
    EXPECT_EQ(modals.seen[0].text, "/home");
  }
}

TEST_F(InputList, StyleIncludeButtonsFillTheirFieldsWithTheirFilters) {
  const QString css = writeFile("styles/extra.css", "pre {}\n");
  const QString sty = writeFile("styles/extra.sty", "% sty\n");
  open();
  // Each row pairs a button with the field it fills, the one filter its dialog offers and the file
  // to choose. The HTML and SVG cases take css files, the LaTeX and TeX cases sty files.
  const struct {
    const char* button;
    const char* field;
    const char* filter;
    QString answer;
  } cases[] = {
      {"pbHTMLChooseStyleIncFile", "leHTMLStyleIncFile", "*.css", css},
      {"pbSVGChooseStyleIncFile", "leSVGStyleIncFile", "*.css", css},
      {"pbLATEXChooseStyleIncFile", "leLATEXStyleIncFile", "*.sty", sty},
      {"pbTEXChooseStyleIncFile", "leTEXStyleIncFile", "*.sty", sty},
  };
  for (const auto& c : cases) {
    // Forgetting the earlier dialogs keeps the indexes the same for each case: 0 is the cancelled
    // dialog, 1 the answered one.
    modals.seen.clear();
    widget<QLineEdit>(c.field)->setText("before");
    modals.queueFiles({});
    widget<QPushButton>(c.button)->click();
    EXPECT_EQ(widget<QLineEdit>(c.field)->text(), "before") << c.button;
    modals.queueFiles({c.answer});
    widget<QPushButton>(c.button)->click();
    EXPECT_EQ(widget<QLineEdit>(c.field)->text(), c.answer) << c.button;
    // A wrong count ends the whole test, including the remaining cases; the button name in the
    // message tells which case failed.
    ASSERT_EQ(modals.seen.size(), 2u) << c.button;
    EXPECT_EQ(modals.seen[1].title, "Choose a style include file") << c.button;
    EXPECT_EQ(modals.seen[1].filters, QStringList({c.filter})) << c.button;
    // Only a single file may be picked here, unlike the input dialog, which takes several.
    EXPECT_EQ(modals.seen[1].fileMode, static_cast<int>(QFileDialog::ExistingFile)) << c.button;
  }
}

}  // namespace
