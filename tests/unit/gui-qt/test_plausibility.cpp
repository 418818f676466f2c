// The enabling rules of the main window: each case acts as the user would
// (clicks, choices, list changes) and then compares the enabled states.
#include <functional>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include "test_mainwindow_support.h"

namespace mwtest {
namespace {

using Enabled = std::vector<std::pair<const char*, bool>>;

// One row of the rule table: act brings a new window into a state, and expected lists only the
// widgets that matter for that rule. The name appears in failure messages.
struct RuleCase {
  const char* name;
  std::function<void(MainWindow&)> act;
  Enabled expected;
};

// A click toggles a check box and emits clicked() as a user's click would, but does nothing on a
// disabled button. The order of clicks within a case therefore matters.
void click(MainWindow& w, const char* name) {
  widget<QAbstractButton>(w, name)->click();
}

// Setting an index that is already current emits no change signal, so the window reacts only to a
// real change of format.
void chooseFormat(MainWindow& w, int index) {
  widget<QComboBox>(w, "comboFormat")->setCurrentIndex(index);
}

class PlausibilityTest : public MainWindowTest {
 protected:
  // isEnabled() is also false when a parent widget is disabled, so the check covers what the user
  // can really operate.
  void expectEnabled(const MainWindow& w, const Enabled& expected, const char* caseName) {
    for (const auto& e : expected) {
      const QWidget* target = widget<QWidget>(w, e.first);
      // The lookup has already recorded the failure, so the remaining widgets of the case are
      // still compared.
      if (!target) continue;
      EXPECT_EQ(target->isEnabled(), e.second) << caseName << ": " << e.first;
    }
  }
};

TEST_F(PlausibilityTest, EnablingRules) {
  const std::vector<RuleCase> cases = {
      {"server hover switches wrapping and reformatting off",
       [](MainWindow& w) {
         // Both boxes are ticked before the server feature is switched on, since that disables
         // them and later clicks would have no effect. The line length and wrapping options must
         // then go off although wrapping is still ticked.
         click(w, "cbWrapping");
         click(w, "cbReformat");
         click(w, "cbLSHover");
       },
       {{"cbReformat", false}, {"comboReformat", false}, {"cbWrapping", false}, {"sbLineLength", false},
        {"cbAdvWrapping", false}, {"cbOmitWrappedLineNumbers", false}, {"cbLSSyntaxErrors", true}}},
      {"semantic tokens do the same",
       [](MainWindow& w) {
         click(w, "cbWrapping");
         click(w, "cbLSSemantic");
       },
       {{"cbWrapping", false}, {"sbLineLength", false}, {"cbReformat", false}, {"cbLSSyntaxErrors", true}}},
      {"syntax errors need a server feature",
       [](MainWindow& w) {
         // The box is expected to be disabled in this state, so click() would not tick it;
         // setChecked() does. It emits no clicked(), so the rules are applied by an explicit call.
         widget<QCheckBox>(w, "cbLSSyntaxErrors")->setChecked(true);
         w.plausibility();
       },
       {{"cbLSSyntaxErrors", false}}},
      {"wrapping and reformatting without a server",
       [](MainWindow& w) {
         click(w, "cbWrapping");
         click(w, "cbReformat");
       },
       {{"cbAdvWrapping", true}, {"sbLineLength", true}, {"cbOmitWrappedLineNumbers", true},
        {"comboReformat", true}, {"cbWrapping", true}}},
      {"no wrapping",
       [](MainWindow&) {},
       {{"cbAdvWrapping", false}, {"sbLineLength", false}, {"cbOmitWrappedLineNumbers", false},
        {"comboReformat", false}, {"comboEncoding", false}, {"comboKwCase", false}}},
      {"writing beside the sources",
       [](MainWindow& w) { click(w, "cbWrite2Src"); },
       {{"leOutputDest", false}, {"pbOutputDest", false}, {"pbBrowseOutDir", false}, {"cbHTMLIndex", false}}},
      {"writing into the output directory",
       [](MainWindow&) {},
       {{"leOutputDest", true}, {"pbOutputDest", true}, {"pbBrowseOutDir", true}, {"cbHTMLIndex", true}}},
      {"line numbers on",
       [](MainWindow& w) {
         // Line numbers come first because the anchor box cannot be clicked while they are off.
         click(w, "cbIncLineNo");
         click(w, "cbHTMLAnchors");
       },
       {{"cbPadZeroes", true}, {"sbLineNoWidth", true}, {"sbLineNoStart", true}, {"cbHTMLAnchors", true},
        {"cbHTMLFileNameAnchor", true}, {"cbHTMLOrderedList", true}}},
      {"anchors off leaves the file name anchor off",
       [](MainWindow& w) { click(w, "cbIncLineNo"); },
       {{"cbHTMLAnchors", true}, {"cbHTMLFileNameAnchor", false}}},
      {"line numbers off again, anchors still ticked",
       [](MainWindow& w) {
         click(w, "cbIncLineNo");
         click(w, "cbHTMLAnchors");
         // The third click turns line numbers off and leaves the anchors ticked. The file name
         // anchor and the ordered list must follow the state that is in force, not the tick alone.
         click(w, "cbIncLineNo");
       },
       {{"cbPadZeroes", false}, {"sbLineNoWidth", false}, {"sbLineNoStart", false}, {"cbHTMLAnchors", false},
        {"cbHTMLFileNameAnchor", false}, {"cbHTMLOrderedList", false}}},
      {"encoding and keyword case",
       [](MainWindow& w) {
         click(w, "cbEncoding");
         click(w, "cbKwCase");
       },
       {{"comboEncoding", true}, {"comboKwCase", true}}},
      {"embedded CSS",
       [](MainWindow& w) { click(w, "cbHTMLEmbedStyle"); },
       {{"cbHTMLInlineCSS", true}, {"leHTMLStyleFile", false}, {"leHTMLStyleIncFile", true},
        {"pbHTMLChooseStyleIncFile", true}, {"leHTMLCssPrefix", true}}},
      {"inline CSS",
       [](MainWindow& w) {
         // The inline box can only be clicked once embedding is on, so these two clicks must keep
         // this order.
         click(w, "cbHTMLEmbedStyle");
         click(w, "cbHTMLInlineCSS");
       },
       {{"leHTMLStyleIncFile", false}, {"pbHTMLChooseStyleIncFile", false}, {"leHTMLCssPrefix", false}}},
      {"inline CSS ticked but no longer possible",
       [](MainWindow& w) {
         click(w, "cbHTMLEmbedStyle");
         click(w, "cbHTMLInlineCSS");
         // Embedding goes off while inline CSS stays ticked but disabled. A tick that cannot take
         // effect must not count, so the include file and prefix fields are available again.
         click(w, "cbHTMLEmbedStyle");
       },
       {{"cbHTMLInlineCSS", false}, {"leHTMLStyleFile", true}, {"leHTMLStyleIncFile", true},
        {"pbHTMLChooseStyleIncFile", true}, {"leHTMLCssPrefix", true}}},
      {"embedded styles of the other formats",
       [](MainWindow& w) {
         // Embedding locks the style file field of each format, but the LaTeX include file stays
         // usable, as it does for HTML without inline CSS.
         click(w, "cbLATEXEmbedStyle");
         click(w, "cbTEXEmbedStyle");
         click(w, "cbSVGEmbedStyle");
       },
       {{"leLATEXStyleFile", false}, {"leTEXStyleFile", false}, {"leSVGStyleFile", false},
        {"leLATEXStyleIncFile", true}}},
      {"fragment",
       [](MainWindow& w) { click(w, "cbFragment"); },
       {{"cbFragment", true}, {"cbKeepInjections", true}, {"cbHTMLEnclosePreTags", true}}},
      {"no fragment",
       [](MainWindow&) {},
       {{"cbKeepInjections", false}, {"cbHTMLEnclosePreTags", false}}},
      {"RTF is always a whole document",
       [](MainWindow& w) {
         click(w, "cbFragment");
         widget<QCheckBox>(w, "cbKeepInjections")->setChecked(true);
         // Index 4 is RTF. The fragment box was ticked while it was still enabled and keeps its
         // tick, which is why the pre tag option stays enabled while the injection option goes
         // off.
         chooseFormat(w, 4);
       },
       {{"cbFragment", false}, {"cbKeepInjections", false}, {"cbHTMLEnclosePreTags", true}}},
      {"nothing pasted yet", [](MainWindow&) {}, {{"pbCopyToCP", false}}},
      {"text pasted",
       [](MainWindow& w) {
         // Writing the member directly emits no signal, so plausibility() has to be called for the
         // copy button to follow.
         MainWindowInspector::clipboardText(w) = "int x;";
         w.plausibility();
       },
       {{"pbCopyToCP", true}}},
      {"no inputs", [](MainWindow&) {}, {{"pbStartConversion", false}, {"pbCopyFile2CP", false}}},
      {"one input",
       [](MainWindow& w) { widget<QListWidget>(w, "lvInputFiles")->addItem("a.c"); },
       {{"pbStartConversion", true}, {"pbCopyFile2CP", true}}},
      {"one input, clipboard page",
       [](MainWindow& w) {
         widget<QListWidget>(w, "lvInputFiles")->addItem("a.c");
         // Page 1 is the clipboard page. Copying a file to the clipboard depends on the visible
         // page as well as on the list, while starting the conversion depends on the list alone.
         widget<QTabWidget>(w, "tabIOSelection")->setCurrentIndex(1);
       },
       {{"pbStartConversion", true}, {"pbCopyFile2CP", false}}},
      {"last input removed",
       [](MainWindow& w) {
         QListWidget* inputs = widget<QListWidget>(w, "lvInputFiles");
         inputs->addItem("a.c");
         // takeItem() hands the item to the caller, who must delete it. No rule update is called
         // here: the window has to notice the shrinking list itself.
         delete inputs->takeItem(0);
       },
       {{"pbStartConversion", false}, {"pbCopyFile2CP", false}}},
      {"inputs cleared",
       [](MainWindow& w) {
         widget<QListWidget>(w, "lvInputFiles")->addItem("a.c");
         click(w, "pbClearAll");
       },
       {{"pbStartConversion", false}}},
  };
  for (const RuleCase& c : cases) {
    QFile::remove(settingsFile());  // every case starts from the form
    // A new window per case matters because clicks toggle: a box left ticked by an earlier case
    // would be unticked by the next click on it. The window of the previous case is already
    // destroyed when the settings file is removed.
    auto w = makeWindow();
    c.act(*w);
    expectEnabled(*w, c.expected, c.name);
  }
}

TEST_F(PlausibilityTest, DisabledBoxesKeepTheirCheckStates) {
  auto w = makeWindow();
  click(*w, "cbWrapping");
  click(*w, "cbReformat");
  click(*w, "cbLSHover");
  EXPECT_TRUE(widget<QCheckBox>(*w, "cbWrapping")->isChecked());
  EXPECT_TRUE(widget<QCheckBox>(*w, "cbReformat")->isChecked());
  // The second click switches the hover feature off. Wrapping becomes available again with its old
  // tick, so the line length is enabled without another click on the wrapping box.
  click(*w, "cbLSHover");
  EXPECT_TRUE(widget<QCheckBox>(*w, "cbWrapping")->isEnabled());
  EXPECT_TRUE(widget<QSpinBox>(*w, "sbLineLength")->isEnabled());
}

// Ties a position in the format combo box to the options page, the title of the second options tab
// and whether a fragment can be chosen. Several formats share page 5, so the title is what tells
// them apart.
struct FormatCase {
  int index;
  int page;
  const char* tab;
  bool fragment;
};

TEST_F(PlausibilityTest, FormatChoosesOptionsPageAndTabTitle) {
  const std::vector<FormatCase> cases = {
      {0, 0, "HTML options", true},        {1, 0, "XHTML options", true},
      {2, 1, "LaTeX options", true},       {3, 2, "TeX options", true},
      {4, 3, "RTF options", false},        {5, 5, "ODT options", true},
      {6, 4, "SVG options", false},        {7, 5, "BBCode options", true},
      {8, 5, "ANSI ESC options", true},    {9, 5, "XTerm256 ESC options", true},
      {10, 5, "Truecolor ESC options", true},
  };
  // One window serves all rows, so the fragment box must also come back after a format that
  // disables it, as from index 4 to 5.
  auto w = makeWindow();
  QStackedWidget* pages = widget<QStackedWidget>(*w, "stackedSpecificOptions");
  for (const FormatCase& c : cases) {
    chooseFormat(*w, c.index);
    EXPECT_EQ(pages->currentIndex(), c.page) << c.tab;
    EXPECT_EQ(widget<QTabWidget>(*w, "tabWidgetOptions")->tabText(1).toStdString(), c.tab);
    EXPECT_EQ(widget<QCheckBox>(*w, "cbFragment")->isEnabled(), c.fragment) << c.tab;
  }
  // The loop ends at index 10, so page 5 is showing. Checking object names ties the page numbers
  // in the table to the intended pages: 5 is the empty one and 4 the SVG one.
  EXPECT_EQ(pages->currentWidget()->objectName(), "EmptyPage");
  chooseFormat(*w, 6);
  EXPECT_EQ(pages->currentWidget()->objectName(), "SVGOptions");
}

TEST_F(PlausibilityTest, ShortcutsOnlyOnTheClipboardPage) {
  auto w = makeWindow();
  QTabWidget* tabs = widget<QTabWidget>(*w, "tabIOSelection");
  for (int page = 0; page < tabs->count(); ++page) {
    tabs->setCurrentIndex(page);
    // The page is recognised by its object name, so this test holds even if the tabs change
    // places.
    const bool clipboardPage = tabs->currentWidget()->objectName() == "tab_clipboard";
    EXPECT_EQ(MainWindowInspector::copyShortcut(*w)->isEnabled(), clipboardPage) << page;
    EXPECT_EQ(MainWindowInspector::pasteShortcut(*w)->isEnabled(), clipboardPage) << page;
  }
}

TEST_F(PlausibilityTest, CheckedUserScriptsLockThemeAndSyntaxChoice) {
  writeData("mine.theme", "Description = \"mine\"\n");
  writeData("mine.lang", "Description = \"mine\"\n");
  auto w = makeWindow();
  QListWidget* scripts = widget<QListWidget>(*w, "lvUserScripts");
  w->addFilesToList({dataDir.filePath("mine.theme"), dataDir.filePath("mine.lang")}, scripts, ":/script.png",
                    true, false);
  // The checks below use items 0 and 1 directly, so the test stops unless both files were listed.
  // Item 0 is the theme and item 1 the language definition, in the order they were passed.
  ASSERT_EQ(scripts->count(), 2);
  const Enabled unlocked = {{"lvThemes", true}, {"leThemeSearch", true}, {"comboSelectSyntax", true},
                            {"tbSelectSyntax", true}};
  expectEnabled(*w, unlocked, "no script ticked");
  scripts->item(0)->setCheckState(Qt::Checked);
  // A ticked theme script locks the theme list and its search but must leave the syntax button
  // alone.
  expectEnabled(*w, {{"lvThemes", false}, {"leThemeSearch", false}, {"tbSelectSyntax", true}}, "theme ticked");
  scripts->item(1)->setCheckState(Qt::Checked);
  // The theme script is still ticked here; the definition adds the lock on the combo box and on
  // the button that stands for it.
  expectEnabled(*w, {{"comboSelectSyntax", false}, {"tbSelectSyntax", false}}, "definition ticked");
  scripts->item(0)->setCheckState(Qt::Unchecked);
  scripts->item(1)->setCheckState(Qt::Unchecked);
  // Removing both ticks must restore every widget of the starting state, so the same list is
  // compared again.
  expectEnabled(*w, unlocked, "both unticked");
}

}  // namespace
}  // namespace mwtest
