// Choosing the colour theme in the main window: the saved name, clicks on
// cards and the search field.
#include <QItemSelectionModel>
#include <QListView>

#include "test_inputs_kit.h"

namespace {

using windowtest::WindowTest;

// Helpers around the theme list of a window started by open(). They look up the widgets at each
// call, so they keep working after a test has replaced the window.
class ThemeChoice : public WindowTest {
 protected:
  QListView* view() const { return widget<QListView>("lvThemes"); }
  // The name of the current card, "" without one.
  QString currentCard() const { return view()->currentIndex().data(257).toString(); }
  // Asks the view's model, so rows hidden by the search are missing.
  QStringList visibleCards() const {
    QStringList names;
    for (int row = 0; row < view()->model()->rowCount(); ++row) {
      names << view()->model()->index(row, 0).data(257).toString();
    }
    return names;
  }
  // The theme the generator set-up would load.
  QString chosen() const { return QFileInfo(window->themePath()).completeBaseName(); }
  void search(const QString& text) { widget<QLineEdit>("leThemeSearch")->setText(text); }
  // Saves a theme name as the last session's choice.
  void saveChoice(const QString& name) {
    // Must run before open(), which reads the name. The destructor of QSettings writes the value
    // out at the end of this function.
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, "sorvane", "sorvane-gui");
    settings.setValue("input/selectedTheme", name);
  }
};

TEST_F(ThemeChoice, FirstStartChoosesTheFirstTheme) {
  open();
  EXPECT_EQ(visibleCards(), QStringList({"alpha", "bravo", "base16/charlie"}));
  EXPECT_EQ(currentCard(), "alpha");
  EXPECT_EQ(chosen(), "alpha");
}

TEST_F(ThemeChoice, SavedNameIsSelectedAgainOrReplacedWhenGone) {
  const struct {
    const char* saved;
    // The comparison is case-sensitive, so "BRAVO" is treated like a name that is gone and the
    // first theme takes its place.
    const char* selected;
  } cases[] = {{"base16/charlie", "base16/charlie"}, {"bravo", "bravo"}, {"gone", "alpha"},
               {"BRAVO", "alpha"}};
  for (const auto& c : cases) {
    saveChoice(c.saved);
    open();
    EXPECT_EQ(currentCard(), c.selected) << c.saved;
    EXPECT_EQ(window->themePath(), dir.filePath("data/themes/") + c.selected + ".theme") << c.saved;
    // The old window goes before the next name is saved, so each case starts from the settings
    // alone.
    window.reset();
  }
}

// With an empty list there is no first theme to fall back on, so the saved name is kept.
TEST_F(ThemeChoice, WithoutThemesTheSavedNameStays) {
  for (const char* file : {"themes/alpha.theme", "themes/bravo.theme", "themes/base16/charlie.theme"}) {
    QFile::remove(dir.filePath(QString("data/") + file));
  }
  saveChoice("bravo");
  open();
  EXPECT_EQ(view()->model()->rowCount(), 0);
  EXPECT_EQ(chosen(), "bravo");
}

TEST_F(ThemeChoice, ClickingACardChoosesIt) {
  open();
  // Sets the current index, the change a click on the card also causes.
  view()->setCurrentIndex(view()->model()->index(2, 0));
  EXPECT_EQ(chosen(), "charlie");
  EXPECT_EQ(window->themePath(), dir.filePath("data/themes/base16/charlie.theme"));
}

// "LIGHT" hides bravo, which leaves no current card, and the next search shows a different one
// without choosing it. Once the search is blank again, bravo must be both current and selected.
TEST_F(ThemeChoice, SearchHidingTheChoiceClearsTheSelectionButKeepsTheTheme) {
  MainWindow& w = open();
  w.selectTheme("bravo");
  ASSERT_EQ(currentCard(), "bravo");

  search("LIGHT");
  EXPECT_EQ(visibleCards(), QStringList({"alpha"}));
  EXPECT_FALSE(view()->currentIndex().isValid());
  EXPECT_FALSE(view()->selectionModel()->hasSelection());
  EXPECT_EQ(chosen(), "bravo");

  search("dark base16");
  EXPECT_EQ(visibleCards(), QStringList({"base16/charlie"}));
  EXPECT_EQ(chosen(), "bravo");

  search("  ");
  EXPECT_EQ(visibleCards().size(), 3);
  EXPECT_EQ(currentCard(), "bravo");
  EXPECT_TRUE(view()->selectionModel()->isSelected(view()->currentIndex()));
  EXPECT_EQ(chosen(), "bravo");
}

// Hiding alpha moves charlie from row 2 to row 1; the current card follows the theme, not the row
// number.
TEST_F(ThemeChoice, SearchKeepingTheChoiceKeepsItCurrent) {
  MainWindow& w = open();
  w.selectTheme("base16/charlie");
  search("dark");
  EXPECT_EQ(visibleCards(), QStringList({"bravo", "base16/charlie"}));
  EXPECT_EQ(currentCard(), "base16/charlie");
}

}  // namespace
