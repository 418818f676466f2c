// The settings of the main window: what one run writes at its end comes back
// at the next start, what an incomplete file gives, and what is never kept.
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>

#include "test_mainwindow_support.h"

// GoogleTest finds this overload through the type of its argument, which is why it stands in the
// global namespace like QString. Failed comparisons then print the text in quotes and not the raw
// bytes of the object.
static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace mwtest {
namespace {

// Names of the check boxes whose state must survive a restart. Boxes that are deliberately not
// kept, such as cbLSDebug, belong in SomeWidgetsAreNeverStored instead.
const char* const kStoredCheckBoxes[] = {
    "cbWrite2Src",      "cbAdvWrapping",        "cbEncoding",           "cbFragment",
    "cbKeepInjections", "cbOmitVersionInfo",    "cbHTMLAnchors",        "cbHTMLEmbedStyle",
    "cbHTMLEnclosePreTags", "cbHTMLFileNameAnchor", "cbHTMLIndex",      "cbHTMLInlineCSS",
    "cbHTMLOrderedList", "cbHTMLPasteMIME",     "cbIncLineNo",          "cbKwCase",
    "cbLATEXBabel",     "cbLATEXBeamer",        "cbLATEXEscQuotes",     "cbLATEXPrettySymbols",
    "cbLATEXEmbedStyle", "cbTEXEmbedStyle",     "cbSVGEmbedStyle",      "cbPadZeroes",
    "cbReformat",       "cbRTFCharStyles",      "cbRTFPageColor",       "cbWrapping",
    "cbValidateInput",  "cbLSHover",            "cbLSSemantic",         "cbLSSyntaxErrors",
    "cbLSLegacy"};

// Each field is given "v-" and its own name, such as "v-leSVGWidth". As the values all differ, two
// fields that shared one key would be noticed.
const char* const kStoredLineEdits[] = {
    "leOutputDest",     "leHTMLCssPrefix",      "leHTMLStyleFile",      "leHTMLStyleIncFile",
    "leLATEXStyleFile", "leLATEXStyleIncFile",  "leTEXStyleFile",       "leTEXStyleIncFile",
    "leSVGStyleFile",   "leSVGStyleIncFile",    "leSVGWidth",           "leSVGHeight",
    "leFontSize",       "lePluginReadFilePath", "leLSWorkspace"};

// Pairs a widget's object name with a number: an index for combo boxes and tabs, the value itself
// for spin boxes.
struct IntSetting {
  const char* name;
  int value;
};

// Index choices that differ from the form's.
const IntSetting kStoredComboIndexes[] = {{"comboFormat", 6}, {"comboKwCase", 2}, {"comboReformat", 5},
                                          {"comboRTFPageSize", 7}, {"comboSelectSyntax", 1}};
// The values must lie within the range of each box, as a spin box moves others to its nearest
// limit. The line length, for example, cannot go below 60.
const IntSetting kStoredSpinBoxes[] = {
    {"sbLineLength", 100}, {"sbTabWidth", 4}, {"sbLineNoWidth", 5}, {"sbLineNoStart", 0}};
const IntSetting kStoredTabs[] = {{"tabWidget", 1}, {"tabIOSelection", 3}, {"tabWidgetOptions", 0}};

using SettingsTest = MainWindowTest;

// The settings are written when the window is destroyed, so the inner block is needed: the file is
// absent while the first window lives and present after the brace.
TEST_F(SettingsTest, FirstStartAndNormalExit) {
  {
    auto w = makeWindow();
    EXPECT_TRUE(MainWindowInspector::runFirstTime(*w));
    EXPECT_FALSE(QFile::exists(settingsFile()));
  }
  ASSERT_TRUE(QFile::exists(settingsFile()));
  QSettings saved(settingsFile(), QSettings::IniFormat);
  // The default is true, so a key that was not written fails this check as well.
  EXPECT_FALSE(saved.value("input/runFirstTime", true).toBool());
  EXPECT_FALSE(saved.value("MainWindow/geometry").toByteArray().isEmpty());
  EXPECT_FALSE(saved.value("MainWindow/windowState").toByteArray().isEmpty());
  auto again = makeWindow();
  EXPECT_FALSE(MainWindowInspector::runFirstTime(*again));
}

// The first window sets each widget and saves as its block ends; the second must show the same
// values. The name in each message tells which widget of a list was lost.
TEST_F(SettingsTest, OptionWidgetsComeBack) {
  {
    auto w = makeWindow();
    for (const char* name : kStoredCheckBoxes) widget<QCheckBox>(*w, name)->setChecked(true);
    for (const char* name : kStoredLineEdits) widget<QLineEdit>(*w, name)->setText(QString("v-") + name);
    // The format is chosen before the tabs are set below, because the options page depends on it
    // and a later change could move the tab.
    for (const IntSetting& s : kStoredComboIndexes) widget<QComboBox>(*w, s.name)->setCurrentIndex(s.value);
    for (const IntSetting& s : kStoredSpinBoxes) widget<QSpinBox>(*w, s.name)->setValue(s.value);
    for (const IntSetting& s : kStoredTabs) widget<QTabWidget>(*w, s.name)->setCurrentIndex(s.value);
    widget<QComboBox>(*w, "comboEncoding")->setCurrentIndex(15);
    widget<QLineEdit>(*w, "leThemeSearch")->setText("dark");
  }
  auto w = makeWindow();
  for (const char* name : kStoredCheckBoxes) EXPECT_TRUE(widget<QCheckBox>(*w, name)->isChecked()) << name;
  for (const char* name : kStoredLineEdits) {
    EXPECT_EQ(widget<QLineEdit>(*w, name)->text(), QString("v-") + name) << name;
  }
  for (const IntSetting& s : kStoredComboIndexes) {
    EXPECT_EQ(widget<QComboBox>(*w, s.name)->currentIndex(), s.value) << s.name;
  }
  for (const IntSetting& s : kStoredSpinBoxes) EXPECT_EQ(widget<QSpinBox>(*w, s.name)->value(), s.value) << s.name;
  for (const IntSetting& s : kStoredTabs) {
    EXPECT_EQ(widget<QTabWidget>(*w, s.name)->currentIndex(), s.value) << s.name;
  }
  EXPECT_EQ(widget<QLineEdit>(*w, "leThemeSearch")->text(), "dark");
  // The options page follows the restored format.
  EXPECT_EQ(widget<QTabWidget>(*w, "tabWidgetOptions")->tabText(1), "SVG options");
}

// The encoding comes back by its text, which is put in as a new first entry. The form's own 16
// entries become 17, and "UTF-8" stands at index 0 and again at 16, where it was 15 before.
TEST_F(SettingsTest, ComboBoxesByTextGainOneFirstEntry) {
  QString font;
  // Run 0 makes the choice, and runs 1 and 2 check it. The last run shows that the entries do not
  // pile up: the count is still 17 after a second save and load.
  for (int run = 0; run < 3; ++run) {
    auto w = makeWindow();
    QComboBox* encoding = widget<QComboBox>(*w, "comboEncoding");
    if (run == 0) {
      widget<QCheckBox>(*w, "cbEncoding")->setChecked(true);
      encoding->setCurrentIndex(15);
      font = widget<QFontComboBox>(*w, "comboFontName")->currentText();
      // Leaving the round here destroys the window, which saves the settings for the next one.
      continue;
    }
    EXPECT_EQ(encoding->count(), 17) << run;
    EXPECT_EQ(encoding->currentIndex(), 0);
    EXPECT_EQ(encoding->currentText(), "UTF-8");
    EXPECT_EQ(encoding->itemText(16), "UTF-8");
    EXPECT_EQ(widget<QFontComboBox>(*w, "comboFontName")->currentText(), font);
  }
}

TEST_F(SettingsTest, ListsAndTheirCheckedRows) {
  // A real file is needed here, since the second window reads the description out of it. The
  // plug-in and input paths need not exist.
  writeData("scripts/mine.theme", "Description = \"My own theme\"\n");
  const QString script = dataDir.filePath("scripts/mine.theme");
  {
    auto w = makeWindow();
    w->addFilesToList({"/in/b.c", "/in/a.c"}, widget<QListWidget>(*w, "lvInputFiles"), ":/file.png", false, false);
    QListWidget* plugins = widget<QListWidget>(*w, "lvPluginScripts");
    w->addFilesToList({"/p/one.lua", "/p/two.lua", "/p/three.lua"}, plugins, ":/plugin.png", true, true);
    ASSERT_EQ(plugins->count(), 3);
    plugins->item(0)->setCheckState(Qt::Checked);
    plugins->item(2)->setCheckState(Qt::Checked);
    QListWidget* scripts = widget<QListWidget>(*w, "lvUserScripts");
    w->addFilesToList({script}, scripts, ":/script.png", true, false);
    scripts->item(0)->setCheckState(Qt::Checked);
  }
  QSettings saved(settingsFile(), QSettings::IniFormat);
  // The files were added as b, a and are saved in the sorted order of the list.
  EXPECT_EQ(saved.value("input/lvInputFiles").toStringList(), QStringList({"/in/a.c", "/in/b.c"}));
  // Checked plug-ins are saved as row numbers, here 0 and 2, so they fit only if the list comes
  // back in the same order.
  EXPECT_EQ(saved.value("input/selectedPlugins").toList(), QVariantList({0, 2}));

  auto w = makeWindow();
  QListWidget* inputs = widget<QListWidget>(*w, "lvInputFiles");
  ASSERT_EQ(inputs->count(), 2);
  EXPECT_EQ(inputs->item(0)->data(Qt::UserRole).toString(), "/in/a.c");
  QListWidget* plugins = widget<QListWidget>(*w, "lvPluginScripts");
  ASSERT_EQ(plugins->count(), 3);
  const Qt::CheckState expected[] = {Qt::Checked, Qt::Unchecked, Qt::Checked};
  for (int row = 0; row < 3; ++row) EXPECT_EQ(plugins->item(row)->checkState(), expected[row]) << row;
  QListWidget* scripts = widget<QListWidget>(*w, "lvUserScripts");
  ASSERT_EQ(scripts->count(), 1);
  EXPECT_EQ(scripts->item(0)->checkState(), Qt::Checked);
  // Restoring the check mark must do the rest of the work of a check by hand too: the script is
  // watched and its description is shown.
  EXPECT_TRUE(MainWindowInspector::scriptWatcher(*w).files().contains(script));
  EXPECT_EQ(widget<QLabel>(*w, "lblScriptDescription")->text(), "My own theme");
}

TEST_F(SettingsTest, IncompleteFileReadsMissingKeysAsEmpty) {
  {
    // The block ends the life of this object, which writes the values to disk before the window
    // reads them.
    QSettings file(settingsFile(), QSettings::IniFormat);
    file.setValue("input/comboFormat", 42);
    file.setValue("input/lvPluginScripts", QStringList({"/p/only.lua"}));
    // There is one plug-in, so row 5 does not exist. It must be passed over without stopping row 0
    // behind it from being checked.
    file.setValue("input/selectedPlugins", QVariantList({5, 0}));
  }
  auto w = makeWindow();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(widget<QLineEdit>(*w, "leHTMLStyleFile")->text(), "");
  EXPECT_EQ(widget<QLineEdit>(*w, "leFontSize")->text(), "");
  QComboBox* encoding = widget<QComboBox>(*w, "comboEncoding");
  // The missing encoding reads as an empty text and is still put in as the first entry, which
  // gives 16 + 1 and an empty choice.
  EXPECT_EQ(encoding->count(), 17);
  EXPECT_EQ(encoding->currentText(), "");
  // Index 42 is beyond the list, so no format is selected, and the options page falls back to its
  // first tab.
  EXPECT_EQ(widget<QComboBox>(*w, "comboFormat")->currentIndex(), -1);
  EXPECT_EQ(widget<QTabWidget>(*w, "tabWidgetOptions")->currentIndex(), 0);
  EXPECT_EQ(widget<QSpinBox>(*w, "sbLineLength")->value(), 60);  // 0 is held at the minimum
  EXPECT_EQ(widget<QListWidget>(*w, "lvPluginScripts")->item(0)->checkState(), Qt::Checked);
  // This key is an exception to the empty reading: when it is missing, the run counts as the
  // first.
  EXPECT_TRUE(MainWindowInspector::runFirstTime(*w));
}

TEST_F(SettingsTest, ProfileOverridesSavedExecutableAndLegacyFlag) {
  {
    auto w = makeWindow();
    // The profile is chosen first because choosing it fills in the executable and the legacy flag.
    // The two lines after it then make the saved state differ from the profile.
    widget<QComboBox>(*w, "comboLSProfiles")->setCurrentIndex(1);  // alpha, a legacy server
    widget<QCheckBox>(*w, "cbLSLegacy")->setChecked(false);
    widget<QLineEdit>(*w, "leLSExec")->setText("/usr/local/bin/my-ls");
  }
  auto w = makeWindow();
  EXPECT_EQ(widget<QComboBox>(*w, "comboLSProfiles")->currentText(), "alpha");
  // The saved state had the flag off and another program, so these values can only come from the
  // profile being applied again at the start.
  EXPECT_TRUE(widget<QCheckBox>(*w, "cbLSLegacy")->isChecked());
  EXPECT_EQ(widget<QLineEdit>(*w, "leLSExec")->text(), "alpha-ls");
}

TEST_F(SettingsTest, SomeWidgetsAreNeverStored) {
  {
    auto w = makeWindow();
    widget<QLineEdit>(*w, "leLSExec")->setText("typed");
    widget<QCheckBox>(*w, "cbLSDebug")->setChecked(true);
    widget<QCheckBox>(*w, "cbOmitWrappedLineNumbers")->setChecked(true);
  }
  QSettings saved(settingsFile(), QSettings::IniFormat);
  // The keys below are relative to this group, so "cbLSDebug" is looked up as "input/cbLSDebug".
  saved.beginGroup("input");
  for (const char* key : {"leLSExec", "cbLSDebug", "cbOmitWrappedLineNumbers", "cbCopyRange",
                          "stackedSpecificOptions"}) {
    EXPECT_FALSE(saved.contains(key)) << key;
  }
  saved.endGroup();
  // A fresh window must show the plain defaults again, which also covers a value kept under some
  // other key.
  auto w = makeWindow();
  EXPECT_FALSE(widget<QCheckBox>(*w, "cbLSDebug")->isChecked());
  EXPECT_TRUE(widget<QLineEdit>(*w, "leLSExec")->text().isEmpty());
}

TEST_F(SettingsTest, WindowGeometryAndChosenThemeComeBack) {
  writeTheme("first.theme", "First");
  writeTheme("second.theme", "Second");
  QSize size;
  {
    auto w = makeWindow();
    w->show();
    // Starting from the minimum hint keeps the size one the layout can accept, and the odd extra
    // of 31 by 17 makes it unlikely to arise by itself.
    w->resize(w->minimumSizeHint() + QSize(31, 17));
    QApplication::processEvents();
    // The size is read after the events are handled, so it is what the window really got and not
    // just what was asked for.
    size = w->size();
    ASSERT_NE(size, QSize(957, 860));
    // Of the two themes the second is chosen, so a window that simply took the first entry would
    // fail. The name is that of the file without its extension.
    w->selectTheme("second");
  }
  auto w = makeWindow();
  EXPECT_EQ(w->size(), size);
  EXPECT_EQ(MainWindowInspector::selectedThemeName(*w), "second");
}

}  // namespace
}  // namespace mwtest
