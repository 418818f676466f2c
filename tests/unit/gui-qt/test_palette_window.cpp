// The syntax button of the clipboard page and its palette in the window.
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QToolButton>

#include "syntaxpalette.h"
#include "test_inputs_kit.h"

namespace {

using windowtest::WindowTest;

class SyntaxButton : public WindowTest {
 protected:
  void SetUp() override {
    // The base fixture prepares the data directory first; the filter file is then written before a
    // test calls open(). Its Lua line supplies the entry that the palette test chooses.
    WindowTest::SetUp();
    writeData("gui_files/ext/fileopenfilter.conf",
              "C and C++ (*.c *.cpp *.h)\nPython (*.py)\nAll files (*)\nLua (*.lua)\n");
  }
  QComboBox* combo() const { return widget<QComboBox>("comboSelectSyntax"); }
  QToolButton* button() const { return widget<QToolButton>("tbSelectSyntax"); }
  SyntaxPalette* palette() const { return window->findChild<SyntaxPalette*>(); }
};

TEST_F(SyntaxButton, ShowsTheCurrentSyntaxFromTheStart) {
  open();
  // isVisibleTo() tells whether the combo box would show if the window did, so the check works on
  // a window that was never shown.
  EXPECT_FALSE(combo()->isVisibleTo(window.get()));
  EXPECT_EQ(button()->text(), combo()->currentText());
  EXPECT_FALSE(button()->text().isEmpty());
}

TEST_F(SyntaxButton, PaletteChoiceBecomesTheComboChoiceAndTheButtonText) {
  MainWindow& w = open();
  w.show();
  button()->click();
  // The lines below dereference the palette, so the test stops here if the click has not produced
  // one.
  ASSERT_NE(palette(), nullptr);
  EXPECT_TRUE(palette()->isVisible());
  EXPECT_EQ(palette()->listView()->currentIndex().data().toString(), combo()->currentText());

  palette()->searchField()->setText("lua");
  // Accepting directly takes the current row, which is the first match for "lua", without sending
  // a key event.
  palette()->acceptCurrent();
  EXPECT_FALSE(palette()->isVisible());
  EXPECT_EQ(combo()->currentText(), "Lua");
  EXPECT_EQ(combo()->currentData().toString(), "lua");
  EXPECT_EQ(button()->text(), "Lua");
}

}  // namespace
