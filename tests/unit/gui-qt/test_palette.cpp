// The syntax palette: filtering and choosing with the keyboard and the
// mouse, and where the popup opens.
#include <ostream>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QWindow>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include "test_application.h"

#include "syntaxfilterproxymodel.h"
#include "syntaxpalette.h"

// Readable QString values in failure messages.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// Each list is joined with bars inside braces, so a failed comparison prints {C++|C|Cobol}. The
// overload stands outside the unnamed namespace because GoogleTest finds it by argument-dependent
// lookup in the namespace of the Qt types.
[[maybe_unused]] static void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{' << list.join("|").toStdString() << '}';
}

namespace {

using guitest::ensureApplication;
using guitest::WithApplication;

// Each test gets a fresh window, model and palette, and drives the palette through its search
// field and list while the rows it announces collect in chosen. The window member is a QWidget and
// is built with the fixture, before SetUp runs, so the application has to exist by then; base
// classes are built before members.
class Palette : public WithApplication, public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    // The position here is the source row the tests expect back: Python 0, C++ 1, C 2, Objective-C
    // 3, Lua 4, Cobol 5, XML 6. Reordering or inserting entries changes the expected numbers and
    // the expected list order.
    const char* entries[][2] = {
        {"Python", "py"}, {"C++", "cpp"}, {"C", "c"}, {"Objective-C", "m"},
        {"Lua", "lua"},   {"Cobol", "cbl"}, {"XML", "xml"},
    };
    for (const auto& entry : entries) {
      auto* item = new QStandardItem(entry[0]);
      item->setData(QString(entry[1]), Qt::UserRole);
      // The model takes ownership of the item, so nothing here deletes it.
      model.appendRow(item);
    }
    window.resize(400, 200);
    anchor = new QPushButton("anchor", &window);
    anchor->setGeometry(10, 10, 120, 30);
    palette = new SyntaxPalette(&model, &window);
    QObject::connect(palette, &SyntaxPalette::syntaxSelected,
                     [this](int row) { chosen.push_back(row); });
  }
  // Some tests end with the popup still open; it is closed here, before the fixture's members are
  // destroyed.
  void TearDown() override { palette->hide(); }

  // The captions in list order.
  QStringList shown() const {
    QStringList captions;
    // Reading through the view's own model gives the filtered and ranked rows, not the seven rows
    // of the source model.
    const QAbstractItemModel* proxy = palette->listView()->model();
    for (int row = 0; row < proxy->rowCount(); ++row) {
      captions << proxy->index(row, 0).data().toString();
    }
    return captions;
  }
  // Where the palette's outer frame was put.
  QPoint placed() const { return palette->windowHandle()->framePosition(); }
  // With no current row the index is invalid and the result is an empty string.
  QString current() const { return palette->listView()->currentIndex().data().toString(); }
  void key(int code) {
    // The event goes straight to the search field and is handled before sendEvent returns, so a
    // test can check the result on the next line without real keyboard focus.
    QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
    QApplication::sendEvent(palette->searchField(), &press);
  }
  // The window is placed and shown before the popup opens, because the popup's position follows
  // from the anchor's place on the screen. Row 2, "C", is the row handed over as current.
  void showAt(const QPoint& topLeft, int anchorWidth = 120) {
    window.move(topLeft);
    anchor->resize(anchorWidth, 30);
    window.show();
    palette->popup(anchor, 2);
  }

  QWidget window;
  QPushButton* anchor = nullptr;
  QStandardItemModel model;
  SyntaxPalette* palette = nullptr;
  std::vector<int> chosen;
};

TEST_F(Palette, IsAPopupWithASearchFieldThatKeepsTheFocus) {
  EXPECT_TRUE(palette->windowFlags() & Qt::Popup);
  EXPECT_EQ(palette->searchField()->placeholderText(), "Search syntax or file extension");
  EXPECT_TRUE(palette->searchField()->isClearButtonEnabled());
  EXPECT_EQ(palette->listView()->focusPolicy(), Qt::NoFocus);
  EXPECT_EQ(palette->listView()->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_FALSE(palette->isVisible());
}

TEST_F(Palette, TypingRanksMatchesAndMakesTheFirstCurrent) {
  showAt(QPoint(0, 0));
  // The blanks around the letter must not count. Objective-C comes last although its source row 3
  // lies before Cobol's 5: its caption only contains the letter and its extension is "m".
  palette->searchField()->setText("  c ");
  // Captions starting with "c" and the exact extension "c" come first, in file order.
  EXPECT_EQ(shown(), QStringList({"C++", "C", "Cobol", "Objective-C"}));
  EXPECT_EQ(current(), "C++");

  palette->searchField()->setText("xm");
  EXPECT_EQ(shown(), QStringList({"XML"}));
  EXPECT_EQ(current(), "XML");
}

TEST_F(Palette, ReturnChoosesTheCurrentRowBySourceRow) {
  showAt(QPoint(0, 0));
  palette->searchField()->setText("lu");
  key(Qt::Key_Return);
  // Lua is the only row left, row 0 of the filtered list, yet the signal must carry its row in the
  // source model, 4.
  EXPECT_EQ(chosen, std::vector<int>({4}));
  EXPECT_FALSE(palette->isVisible());
}

TEST_F(Palette, NoMatchLeavesTheListEmptyAndReturnDoesNothing) {
  showAt(QPoint(0, 0));
  palette->searchField()->setText("zzz");
  EXPECT_TRUE(shown().isEmpty());
  EXPECT_FALSE(palette->listView()->currentIndex().isValid());
  key(Qt::Key_Return);
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(palette->isVisible());
}

TEST_F(Palette, ArrowKeysMoveInTheListWhileTheTextStays) {
  showAt(QPoint(0, 0));
  palette->searchField()->setText("c");
  key(Qt::Key_Down);
  EXPECT_EQ(current(), "C");
  key(Qt::Key_Down);
  EXPECT_EQ(current(), "Cobol");
  key(Qt::Key_Up);
  EXPECT_EQ(current(), "C");
  // The four matches fit on one page, so Page Down goes to the last of them.
  key(Qt::Key_PageDown);
  EXPECT_EQ(current(), "Objective-C");
  EXPECT_EQ(palette->searchField()->text(), "c");

  // Left and Right stay in the search field: they move its cursor.
  palette->searchField()->setCursorPosition(1);
  key(Qt::Key_Left);
  EXPECT_EQ(palette->searchField()->cursorPosition(), 0);
  EXPECT_EQ(current(), "Objective-C");

  key(Qt::Key_Return);
  EXPECT_EQ(chosen, std::vector<int>({3}));
}

TEST_F(Palette, ClickChoosesTheClickedRow) {
  showAt(QPoint(0, 0));
  const QModelIndex index = palette->listView()->model()->index(5, 0);
  palette->listView()->setCurrentIndex(index);
  // The signal is emitted by hand in place of a mouse event; the row is made current first, as a
  // real click would do.
  emit palette->listView()->clicked(index);
  EXPECT_EQ(chosen, std::vector<int>({5}));
}

TEST_F(Palette, OpeningAgainShowsAllRowsWithTheGivenRowCurrent) {
  showAt(QPoint(0, 0));
  palette->searchField()->setText("lua");
  key(Qt::Key_Return);
  // The filter "lua" leaves a single row, so row 6 can only become current once the old text has
  // been cleared.
  palette->popup(anchor, 6);
  EXPECT_TRUE(palette->searchField()->text().isEmpty());
  EXPECT_EQ(shown().size(), 7);
  EXPECT_EQ(current(), "XML");
  EXPECT_TRUE(palette->isVisible());
}

TEST_F(Palette, OpensBelowTheAnchorAtLeast280Wide) {
  showAt(QPoint(50, 50));
  const QPoint below = anchor->mapToGlobal(QPoint(0, anchor->height()));
  EXPECT_EQ(placed(), below);
  // The anchor is 120 wide here, so the minimum of 280 applies; the 330 wide anchor below sets the
  // width itself.
  EXPECT_EQ(palette->size(), QSize(280, 320));

  palette->hide();
  showAt(QPoint(50, 50), 330);
  EXPECT_EQ(palette->size(), QSize(330, 320));
}

TEST_F(Palette, MovesAboveNearTheBottomAndLeftNearTheRightEdge) {
  const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
  // On an available area of 1920 by 1080 at the origin, and without a window frame, the anchor's
  // top left is (1779, 989). Opened below it, the popup would reach 2059 across and 1339 down, so
  // it is expected at (1639, 669).
  showAt(QPoint(avail.right() - 150, avail.bottom() - 100));
  const QPoint top = anchor->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(placed(), QPoint(avail.right() - 280, top.y() - 320));
}

}  // namespace
