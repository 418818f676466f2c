// The main window's start and end: the form's start values, the lists that
// come from the data files, the boxes of a broken installation, the images,
// the data paths, the two-pass file, and the help menu with its viewer.
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QEvent>
#include <QFontComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolButton>

#include "platform/platform.h"
#include "showtextfile.h"
#include "test_mainwindow_support.h"

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stand in the namespace of
// QString, the global one. Inside mwtest it would not be found.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// Entries are joined with a bar, so "a" and "b" print as {a|b}. An empty list and a list of one
// empty string both print as {}.
static void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{' << list.join("|").toStdString() << '}';
}

namespace mwtest {
namespace {

using StartupTest = MainWindowTest;

// Returns the entries in row order, so that one comparison catches a missing, additional or
// misplaced entry.
QStringList itemTexts(const QComboBox* box) {
  QStringList texts;
  for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
  return texts;
}

TEST_F(StartupTest, FormStartValuesWithoutSavedSettings) {
  auto w = makeWindow();
  // With intact data files the constructor must not open any message box.
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(w->windowTitle(), "Sorvane 4.22");
  EXPECT_EQ(widget<QTabWidget>(*w, "tabIOSelection")->currentIndex(), 0);
  // Tab indexes count from zero, so this is the third tab.
  EXPECT_EQ(widget<QTabWidget>(*w, "tabWidgetOptions")->currentIndex(), 2);
  EXPECT_EQ(widget<QTabWidget>(*w, "tabWidget")->currentIndex(), 0);
  EXPECT_EQ(widget<QComboBox>(*w, "comboFormat")->currentText(), "HTML");
  EXPECT_EQ(widget<QComboBox>(*w, "comboEncoding")->currentText(), "ISO-8859-1");
  EXPECT_EQ(widget<QComboBox>(*w, "comboRTFPageSize")->currentText(), "A4");
  EXPECT_EQ(widget<QComboBox>(*w, "comboKwCase")->currentText(), "UPPER");
  EXPECT_EQ(widget<QSpinBox>(*w, "sbLineNoStart")->value(), 1);
  EXPECT_EQ(widget<QSpinBox>(*w, "sbLineNoWidth")->value(), 2);
  EXPECT_EQ(widget<QSpinBox>(*w, "sbTabWidth")->value(), 0);
  // The start value is also the lowest one the field accepts, as the range test below shows.
  EXPECT_EQ(widget<QSpinBox>(*w, "sbLineLength")->value(), 60);
  // The form asks for Consolas; a system without it shows its closest
  // monospaced font.
  EXPECT_EQ(widget<QFontComboBox>(*w, "comboFontName")->fontFilters(), QFontComboBox::MonospacedFonts);
  EXPECT_FALSE(widget<QFontComboBox>(*w, "comboFontName")->currentText().isEmpty());
  EXPECT_EQ(widget<QLineEdit>(*w, "leFontSize")->text(), "10");
  EXPECT_EQ(widget<QLineEdit>(*w, "leHTMLStyleFile")->text(), "sorvane.css");
  EXPECT_EQ(widget<QLineEdit>(*w, "leLATEXStyleFile")->text(), "sorvane.sty");
  EXPECT_EQ(widget<QLineEdit>(*w, "leTEXStyleFile")->text(), "sorvane-tex.sty");
  EXPECT_EQ(widget<QLineEdit>(*w, "leSVGStyleFile")->text(), "sorvane-svg.css");
  // findChildren() searches the whole widget tree, so a check box added to the form later is
  // covered too. The object name in the message tells which one failed.
  for (const QCheckBox* box : w->findChildren<QCheckBox*>()) {
    EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
  }
  // Without saved settings the window counts as run for the first time; the closing test further
  // down finds the stored flag turned to false.
  EXPECT_TRUE(MainWindowInspector::runFirstTime(*w));
  EXPECT_EQ(w->statusBar()->currentMessage(), "Always at your service");
}

TEST_F(StartupTest, FormItemsAndRanges) {
  auto w = makeWindow();
  EXPECT_EQ(itemTexts(widget<QComboBox>(*w, "comboFormat")),
            QStringList({"HTML", "XHTML", "LaTeX", "TeX", "RTF", "ODT", "SVG", "BBCode", "ANSI ESC",
                         "XTerm256 ESC", "Truecolor ESC"}));
  QStringList encodings;
  // The numbers 1 to 15 give ISO-8859-1 up to ISO-8859-15, and with UTF-8 the list has 16 entries.
  for (int i = 1; i <= 15; ++i) encodings << QStringLiteral("ISO-8859-%1").arg(i);
  encodings << "UTF-8";
  EXPECT_EQ(itemTexts(widget<QComboBox>(*w, "comboEncoding")), encodings);
  EXPECT_EQ(itemTexts(widget<QComboBox>(*w, "comboRTFPageSize")),
            QStringList({"A3", "A4", "A5", "B4", "B5", "B6", "Letter", "Legal"}));
  EXPECT_EQ(itemTexts(widget<QComboBox>(*w, "comboReformat")),
            QStringList({"Allman", "GNU", "Google", "Horstmann", "Lisp", "Java", "K&R", "Linux", "Mozilla",
                         "OTBS", "Pico", "Ratliff", "Stroustrup", "VTK", "Webkit", "Whitesmith"}));
  const QSpinBox* start = widget<QSpinBox>(*w, "sbLineNoStart");
  EXPECT_EQ(start->minimum(), 0);
  EXPECT_EQ(start->maximum(), 500);
  const QSpinBox* length = widget<QSpinBox>(*w, "sbLineLength");
  // The step applies to the arrows: one press takes the field from 60 to 62.
  EXPECT_EQ(length->singleStep(), 2);
  EXPECT_EQ(length->minimum(), 60);
  EXPECT_EQ(length->maximum(), 120);

  // A typed encoding becomes the last entry.
  widget<QCheckBox>(*w, "cbEncoding")->click();
  QComboBox* encoding = widget<QComboBox>(*w, "comboEncoding");
  // The list can be used only once its check box is ticked, and that box starts unticked.
  ASSERT_TRUE(encoding->isEnabled());
  EXPECT_TRUE(encoding->isEditable());
  encoding->lineEdit()->setText("KOI8-R");
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent() delivers the key before it returns, so the new entry can be checked at once. It
  // does not take ownership, which is why the event may live on the stack.
  QApplication::sendEvent(encoding->lineEdit(), &enter);
  EXPECT_EQ(encoding->itemText(encoding->count() - 1), "KOI8-R");

  EXPECT_TRUE(widget<QPushButton>(*w, "pbStartConversion")->isDefault());
  // The button carries an icon in place of a caption, so losing the image would leave it blank.
  EXPECT_TRUE(widget<QPushButton>(*w, "pbBrowseOutDir")->text().isEmpty());
  EXPECT_FALSE(widget<QPushButton>(*w, "pbBrowseOutDir")->icon().isNull());
}

TEST_F(StartupTest, InputListKeepsRowsSortedAndClearAllEmptiesItFirst) {
  auto w = makeWindow();
  QListWidget* inputs = widget<QListWidget>(*w, "lvInputFiles");
  // The names are added out of order on purpose: a list that merely appended them would show
  // zeta.c in row 0.
  for (const char* name : {"zeta.c", "alpha.c", "mid.c"}) inputs->addItem(name);
  EXPECT_EQ(inputs->item(0)->text(), "alpha.c");
  EXPECT_EQ(inputs->item(2)->text(), "zeta.c");
  // The form's own connection clears the list; the window's handler follows.
  int rowsWhenWindowHandlerRan = -1;
  // Qt calls slots in the order they were connected. This one is connected after the window is
  // built, so it runs behind the connections made there. The start value -1 tells a handler that
  // never ran from one that found an empty list.
  QObject::connect(widget<QPushButton>(*w, "pbClearAll"), &QPushButton::clicked,
                   [&] { rowsWhenWindowHandlerRan = inputs->count(); });
  widget<QPushButton>(*w, "pbClearAll")->click();
  EXPECT_EQ(rowsWhenWindowHandlerRan, 0);
  EXPECT_EQ(inputs->count(), 0);
}

TEST_F(StartupTest, ProfilesAndSyntaxListComeFromTheDataFiles) {
  auto w = makeWindow();
  // The prompt stays in front of the sorted profile names.
  EXPECT_EQ(itemTexts(widget<QComboBox>(*w, "comboLSProfiles")),
            QStringList({"Please select a Server", "alpha", "zeta"}));
  const QComboBox* syntaxes = widget<QComboBox>(*w, "comboSelectSyntax");
  EXPECT_EQ(itemTexts(syntaxes), QStringList({"C", "Python"}));
  // The caption is what the user sees; the item data carries the extension without its "*." part.
  EXPECT_EQ(syntaxes->itemData(1).toString(), "py");
  // The combo box only holds the entries and stays hidden, while the tool button shows the current
  // one, at first the one in row 0.
  EXPECT_TRUE(syntaxes->isHidden());
  EXPECT_EQ(widget<QToolButton>(*w, "tbSelectSyntax")->text(), "C");
  // Each line of the file is followed by ";;", the last one included.
  EXPECT_EQ(MainWindowInspector::openFileFilter(*w), "C (*.c *.h);;Python (*.py);;All files (*);;");
}

// One line of the filter file and the syntax entry expected from it. A line without an entry still
// belongs to the file dialog's filter.
struct FilterLine {
  const char* line;
  const char* caption;    // nullptr: no syntax entry
  const char* extension;
};

TEST_F(StartupTest, FileOpenFilterLines) {
  // The caption is the single word before the parenthesis and the extension comes from the first
  // pattern only: "C and C++ (*.cpp *.cc)" gives "C++" with "cpp". The last two lines hold no "*."
  // pattern and so yield no extension.
  const std::vector<FilterLine> cases = {
      {"Python (*.py *.pyw)", "Python", "py"},
      {"Visual Basic (*.vb *.bas)", "Basic", "vb"},       // the word before the parenthesis
      {"Shell scripts(*.sh)", "scripts", "sh"},           // no blank needed
      {"C and C++ (*.cpp *.cc)", "C++", "cpp"},
      {"Far apart  (*.fa)", nullptr, nullptr},            // two blanks: no entry
      {"Makefiles (Makefile GNUmakefile)", nullptr, nullptr},
      {"All files (*)", nullptr, nullptr},
  };
  QByteArray content;
  QString filter;
  QStringList captions;
  for (const FilterLine& c : cases) {
    // One pass builds the file and both expectations. The filter takes in every line, but captions
    // only those with an entry, so the dialog offers more choices than the syntax list.
    content += QByteArray(c.line) + "\n";
    filter += QString::fromLatin1(c.line) + ";;";
    if (c.caption) captions << c.caption;
  }
  // The window reads the file while it is built, so this has to come before makeWindow().
  writeData("gui_files/ext/fileopenfilter.conf", content);
  auto w = makeWindow();
  const QComboBox* syntaxes = widget<QComboBox>(*w, "comboSelectSyntax");
  EXPECT_EQ(itemTexts(syntaxes), captions);
  // Counts entries, not lines, since lines without a caption take up no row.
  int row = 0;
  for (const FilterLine& c : cases) {
    if (!c.caption) continue;
    EXPECT_EQ(syntaxes->itemData(row++).toString(), c.extension) << c.line;
  }
  EXPECT_EQ(MainWindowInspector::openFileFilter(*w), filter);
}

TEST_F(StartupTest, MissingFileOpenFilterGivesAllFilesSilently) {
  removeData("gui_files/ext/fileopenfilter.conf");
  auto w = makeWindow();
  EXPECT_TRUE(boxes.empty());
  // The built-in fallback is a single filter and has no trailing ";;", unlike one read from the
  // file.
  EXPECT_EQ(MainWindowInspector::openFileFilter(*w), "All files (*)");
  EXPECT_EQ(widget<QComboBox>(*w, "comboSelectSyntax")->count(), 0);
}

TEST_F(StartupTest, EmptyDataDirectoryWarnsAndStillStarts) {
  removeData("lsp.conf");
  removeData("filetypes.conf");
  removeData("gui_files/ext/fileopenfilter.conf");
  auto w = makeWindow();
  // lsp.conf and filetypes.conf bring two boxes each, first the reader's error and then the
  // general hint. The missing filter file and the empty theme list add none. The count is asserted
  // because the boxes are indexed next.
  ASSERT_EQ(boxes.size(), 4u);
  EXPECT_EQ(boxes[0].title, "Configuration error");
  EXPECT_EQ(boxes[1].title, "Initialization error");
  EXPECT_EQ(boxes[1].text, "Could not find LSP profiles. Check installation.");
  EXPECT_EQ(boxes[2].title, "Configuration error");
  EXPECT_EQ(boxes[3].title, "Initialization error");
  EXPECT_EQ(boxes[3].text, "Could not find syntax definitions. Check installation.");
  EXPECT_EQ(itemTexts(widget<QComboBox>(*w, "comboLSProfiles")), QStringList({"Please select a Server"}));
  EXPECT_EQ(widget<QListView>(*w, "lvThemes")->model()->rowCount(), 0);
  EXPECT_EQ(MainWindowInspector::openFileFilter(*w), "All files (*)");
}

TEST_F(StartupTest, BrokenThemesAreReportedInOneBox) {
  // One good theme stands beside two that fail in different ways: the first does not parse, the
  // second raises an error when it is run.
  writeTheme("night.theme", "Night");
  writeData("themes/broken.theme", "Canvas = {");
  writeData("themes/base16/alsobroken.theme", "error('no colours here')");
  auto w = makeWindow();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].title, "Initialization error");
  EXPECT_TRUE(boxes[0].text.startsWith("Could not read a colour theme: broken.theme: ")) << boxes[0].text.toStdString();
  // All failures share one text, with a line for each file; the theme from the base16 directory
  // follows that of the directory above it.
  EXPECT_TRUE(boxes[0].text.contains("\nalsobroken.theme: ")) << boxes[0].text.toStdString();
  EXPECT_EQ(widget<QListView>(*w, "lvThemes")->model()->rowCount(), 1);
  // The good theme is still loaded and selected. Its name is the file name without the extension,
  // hence "night" and not "Night".
  EXPECT_EQ(MainWindowInspector::selectedThemeName(*w), "night");
}

TEST_F(StartupTest, ShortcutTextsAndDockScrollArea) {
  auto w = makeWindow();
  // NativeText differs between platforms, so the expected captions are built from the standard
  // keys and not written out as Ctrl+C.
  const QString copyKeys = QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText);
  const QString pasteKeys = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
  EXPECT_EQ(widget<QPushButton>(*w, "pbCopyToCP")->text(), "Copy preview to clipboard (" + copyKeys + ")");
  EXPECT_EQ(widget<QPushButton>(*w, "pbPasteFromCB")->text(), "Paste from clipboard (" + pasteKeys + ")");
  EXPECT_EQ(MainWindowInspector::copyShortcut(*w)->key(), QKeySequence(QKeySequence::Copy));
  EXPECT_EQ(MainWindowInspector::pasteShortcut(*w)->key(), QKeySequence(QKeySequence::Paste));

  // Both tab widgets moved into one scroll area at the top of the dock.
  QScrollArea* area = widget<QDockWidget>(*w, "dockWidget")->findChild<QScrollArea*>();
  // findChild() returns null when nothing matches, and the checks below would dereference it.
  ASSERT_NE(area, nullptr);
  EXPECT_TRUE(area->isAncestorOf(widget<QTabWidget>(*w, "tabIOSelection")));
  EXPECT_TRUE(area->isAncestorOf(widget<QTabWidget>(*w, "tabWidgetOptions")));
  EXPECT_EQ(area->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // With the horizontal bar switched off, content wider than the area could not be reached, so the
  // area must be at least as wide as its content needs.
  EXPECT_GE(area->minimumWidth(), area->widget()->minimumSizeHint().width());
  EXPECT_FALSE(widget<QTabWidget>(*w, "tabIOSelection")->documentMode());
  EXPECT_TRUE(w->acceptDrops());
}

TEST(GuiResources, AllImagesAreCompiledIn) {
  // A plain TEST has no fixture to provide the application object, so it is requested here.
  ensureApplication();
  for (const char* name : {"sorvane.png", "sorvane.xpm", "file.png", "script.png", "script_blue.png",
                           "ls_not_supported.png", "folder.png", "clipboard.png", "plugin.png",
                           "ls_supported.png"}) {
    // An image is null when the resource is missing and also when its data cannot be decoded, so
    // this covers both.
    const QImage image(QStringLiteral(":/") + name);
    EXPECT_FALSE(image.isNull()) << name;
  }
}

TEST(GuiDataPaths, FollowTheProgramNotTheCurrentDirectory) {
  ensureApplication();
  // A null string takes back any override that an earlier test left, so the paths come from the
  // program's own directory.
  setGuiDataDirectory(QString());
  const QString expected = QString::fromStdString(sorvane::programDataDirectory());
  ASSERT_TRUE(expected.endsWith('/'));
  QTemporaryDir elsewhere;
  const QString before = QDir::currentPath();
  // The working directory belongs to the whole process. Both paths are fetched while it points
  // elsewhere, and it is restored before they are compared, so a failed comparison cannot leave it
  // changed.
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  const QString lsp = MainWindow::dataFilePath("lsp.conf");
  const QString filter = MainWindow::fileOpenFilterPath();
  QDir::setCurrent(before);
  EXPECT_EQ(lsp, expected + "lsp.conf");
  EXPECT_EQ(filter, expected + "gui_files/ext/fileopenfilter.conf");
  // The path comes back unchanged, even with a blank and a non-ASCII letter in it.
  EXPECT_EQ(MainWindow::shortPathName("/some/dir/ä file.c"), "/some/dir/ä file.c");
  EXPECT_FALSE(MainWindow::shortNamesDisabled());

  setGuiDataDirectory("/opt/data");
  // The missing slash is added, because file names are appended directly to the directory.
  EXPECT_EQ(guiDataDirectory(), "/opt/data/");
  // The override would otherwise stay in force for the tests that follow in this process.
  setGuiDataDirectory(QString());
  EXPECT_EQ(guiDataDirectory(), expected);
}

using LifecycleTest = MainWindowTest;

TEST_F(LifecycleTest, TwoPassFileIsPrivateToTheWindowAndRemovedAtExit) {
  // The paths are kept outside the block, so that they can still be checked after both windows are
  // destroyed at its end.
  QString first;
  QString second;
  {
    auto a = makeWindow();
    auto b = makeWindow();
    first = MainWindowInspector::twoPassPluginPath(*a);
    second = MainWindowInspector::twoPassPluginPath(*b);
    ASSERT_FALSE(first.isEmpty());
    // Both windows are alive at this point; a shared path would let one overwrite or remove the
    // other's file.
    EXPECT_NE(first, second);
    struct stat status {};
    ASSERT_EQ(::stat(first.toLocal8Bit().constData(), &status), 0);
    // The mask drops the file type bits: a regular file with mode 0100600 leaves 0600, read and
    // write for the owner alone.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(status.st_uid, ::getuid());
  }
  EXPECT_FALSE(QFile::exists(first));
  EXPECT_FALSE(QFile::exists(second));
}

TEST_F(LifecycleTest, ClosingWithFilledListsSavesAndDoesNotCrash) {
  {
    auto w = makeWindow();
    w->show();
    w->addFilesToList({"/src/one.c", "/src/two.c"}, widget<QListWidget>(*w, "lvInputFiles"),
                      ":/file.png", false, false);
    w->addFilesToList({"/p/a.lua"}, widget<QListWidget>(*w, "lvPluginScripts"), ":/plugin.png", true, true);
    // Pending events are handled while the lists are filled, so the window is destroyed from the
    // state it has in real use.
    QApplication::processEvents();
  }
  // The settings are read only after the block, because the window stores them on its way out.
  QSettings saved(settingsFile(), QSettings::IniFormat);
  // The default is true, so a key that was never written fails the check just as a wrong value
  // does.
  EXPECT_EQ(saved.value("input/runFirstTime", true).toBool(), false);
  EXPECT_EQ(saved.value("input/lvInputFiles").toStringList(), QStringList({"/src/one.c", "/src/two.c"}));
}

TEST_F(LifecycleTest, ExitActionClosesTheWindow) {
  auto w = makeWindow();
  w->show();
  ASSERT_TRUE(w->isVisible());
  // trigger() runs the handler before it returns. The test still owns the window, so its
  // visibility can be asked after it has closed.
  widget<QAction>(*w, "action_Exit")->trigger();
  EXPECT_FALSE(w->isVisible());
}

using HelpTest = MainWindowTest;

TEST_F(HelpTest, ViewerLeavesOutAttributeAndCommentLines) {
  writeData("README.adoc", ":toc: left\n"
                           "= Title\n"
                           "// a comment\n"
                           "\n"
                           " :not an attribute\n"
                           "/ one slash\n"
                           "last line\n");
  // The viewer finds the document through the data directory and needs no main window.
  ShowTextFile viewer;
  EXPECT_EQ(viewer.title(), "TextLabel");
  EXPECT_TRUE(viewer.loadTextFile("README.adoc"));
  EXPECT_EQ(viewer.title(), "README.adoc");
  // Only a colon or a double slash at the very start of a line removes it, so the indented colon
  // and the single slash stay. The blank line is kept, and the final newline is gone.
  EXPECT_EQ(viewer.content(), "= Title\n\n :not an attribute\n/ one slash\nlast line");
}

TEST_F(HelpTest, ViewerShowsMarkupAsText) {
  writeData("README_PLUGINS.adoc", "return '<span class=\"todo\">' .. token .. '</span>'\n<b>bold?</b>\n");
  ShowTextFile viewer;
  ASSERT_TRUE(viewer.loadTextFile("README_PLUGINS.adoc"));
  // The tags must come back literally; read as rich text they would vanish from the content.
  EXPECT_EQ(viewer.content(), "return '<span class=\"todo\">' .. token .. '</span>'\n<b>bold?</b>");
}

TEST_F(HelpTest, ViewerOfMissingDocumentStaysEmpty) {
  ShowTextFile viewer;
  // A failed load returns false and leaves the viewer as it was built, with the placeholder title
  // of its form.
  EXPECT_FALSE(viewer.loadTextFile("ChangeLog.adoc"));
  EXPECT_EQ(viewer.title(), "TextLabel");
  EXPECT_TRUE(viewer.content().isEmpty());
}

TEST_F(HelpTest, LongDocumentOpensAtTheTopAndLanguageChangeResetsTheTitle) {
  QByteArray text;
  // The text has to be longer than the viewer, or the scroll bar would stay at 0 whatever the
  // viewer did.
  for (int i = 0; i < 500; ++i) text += "line " + QByteArray::number(i) + "\n";
  writeData("COPYING", text);
  ShowTextFile viewer;
  viewer.show();
  viewer.loadTextFile("COPYING");
  // Showing and laying out the text need a turn of the event loop; a jump to the end would take
  // effect here.
  QApplication::processEvents();
  QTextBrowser* browser = viewer.findChild<QTextBrowser*>("textBrowser");
  ASSERT_NE(browser, nullptr);
  EXPECT_EQ(browser->textCursor().position(), 0);
  EXPECT_EQ(browser->verticalScrollBar()->value(), 0);
  QEvent change(QEvent::LanguageChange);
  // The event makes the viewer set its form texts again, which replaces the name of the loaded
  // file with the placeholder.
  QApplication::sendEvent(&viewer, &change);
  EXPECT_EQ(viewer.title(), "TextLabel");
}

// A menu action by object name and the data file it opens. The file name also serves as the
// expected title, except for COPYING.
struct HelpAction {
  const char* action;
  const char* document;
};

TEST_F(HelpTest, EachDocumentActionShowsItsFile) {
  const std::vector<HelpAction> actions = {{"action_Manual", "README.adoc"},
                                           {"action_Plug_Ins", "README_PLUGINS.adoc"},
                                           {"action_Changelog", "ChangeLog.adoc"},
                                           {"action_License", "COPYING"}};
  // Each file contains its own name, so an action that opens the wrong document is noticed.
  for (const HelpAction& a : actions) writeData(a.document, QByteArray("text of ") + a.document + "\n");
  auto w = makeWindow();
  for (const HelpAction& a : actions) {
    // A new closer for each action starts with an empty record, so exactly one dialog is expected.
    // It has to exist before trigger(), since it closes the dialog the action opens.
    ModalCloser closer;
    widget<QAction>(*w, a.action)->trigger();
    ASSERT_EQ(closer.seen.size(), 1u) << a.action;
    EXPECT_EQ(closer.seen[0].className, "ShowTextFile");
    EXPECT_EQ(closer.seen[0].title, "Show text");
    // One side is made a std::string so that the characters are compared; two char pointers would
    // only compare addresses.
    EXPECT_EQ(closer.seen[0].text, a.document == std::string("COPYING")
                                       ? QString("Sorvane is released under the MIT License")
                                       : QString(a.document));
    EXPECT_EQ(closer.seen[0].content, QString("text of ") + a.document);
  }
}

TEST_F(HelpTest, LicenseViewerShowsTheShippedLicence) {
  QFile shipped(QStringLiteral(SV_SOURCE_DIR "/data/COPYING"));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  const QByteArray text = shipped.readAll();
  QFile top(QStringLiteral(SV_SOURCE_DIR "/COPYING"));
  ASSERT_TRUE(top.open(QIODevice::ReadOnly));
  // A change to one copy of the licence has to be made in the other as well.
  EXPECT_EQ(top.readAll(), text) << "the repository and the data directory hold the same licence";
  // The viewer reads from the test's own data directory, so the shipped text is copied there
  // before the window opens it.
  writeData("COPYING", text);
  auto w = makeWindow();
  ModalCloser closer;
  widget<QAction>(*w, "action_License")->trigger();
  ASSERT_EQ(closer.seen.size(), 1u);
  EXPECT_EQ(closer.seen[0].text, "Sorvane is released under the MIT License");
  EXPECT_TRUE(closer.seen[0].content.startsWith("MIT License\n\nCopyright (c) 2026 the sorvane authors\n"))
      << closer.seen[0].content.toStdString();
  EXPECT_TRUE(closer.seen[0].content.contains("THE SOFTWARE IS PROVIDED \"AS IS\""));
  // Apart from white space at the ends the text must arrive complete. This also means that no
  // licence line may begin with a colon or a double slash, as the viewer would leave it out.
  EXPECT_EQ(closer.seen[0].content, QString::fromUtf8(text).trimmed());
}

TEST_F(HelpTest, TranslationNoteNamesTheTranslationFolder) {
  auto w = makeWindow();
  ModalCloser closer;
  widget<QAction>(*w, "actionAbout_translations")->trigger();
  ASSERT_EQ(closer.seen.size(), 1u);
  EXPECT_EQ(closer.seen[0].title, "About providing translations");
  // The sentence is compared up to its line break, so the wording and the end of the first
  // paragraph are both fixed.
  EXPECT_TRUE(closer.seen[0].text.startsWith(
      "The GUI was developed using the Qt toolkit, and translations may be provided using the tools Qt "
      "Linguist and lrelease.\n"));
  EXPECT_TRUE(closer.seen[0].text.contains("has to be saved in gui_files/l10n.\n\n"));
}

TEST_F(HelpTest, AboutBoxNamesTheVersion) {
  auto w = makeWindow();
  ModalCloser closer;
  widget<QAction>(*w, "action_About_Sorvane")->trigger();
  ASSERT_EQ(closer.seen.size(), 1u);
  // The same version text is expected in the window title, so both tests need an update when the
  // version changes.
  EXPECT_TRUE(closer.seen[0].text.contains("Sorvane 4.22"));
}

}  // namespace
}  // namespace mwtest
