// The theme list: loading the theme folders, the item data of a row, the
// search filter and the painted cards.
#include <utility>
#include <ostream>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "test_application.h"

#include "themefilterproxymodel.h"
#include "themelistmodel.h"
#include "themeswatchdelegate.h"

// Readable QString values in failure messages.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// Found by argument-dependent lookup, so it has to stand in the global namespace like QString,
// outside the unnamed one. The elements "a" and "b" are printed as {a|b}.
[[maybe_unused]] static void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{' << list.join("|").toStdString() << '}';
}

namespace {

// The (first, last) rows of every rowsInserted signal of a model.
struct InsertionLog {
  // The lambda keeps a pointer to this object and the connection lasts as long as the model. The
  // log must therefore stay in place while rows are still being inserted, and it sees just the
  // insertions made after its construction.
  explicit InsertionLog(QAbstractItemModel* model) {
    QObject::connect(model, &QAbstractItemModel::rowsInserted,
                     [this](const QModelIndex&, int first, int last) { ranges.push_back({first, last}); });
  }
  std::vector<std::pair<int, int>> ranges;
};

using guitest::ensureApplication;
using guitest::WithApplication;

// A theme script whose element colours are all different.
QByteArray themeScript(const QByteArray& description, const QByteArray& categories) {
  // The description is put between quotes here, whereas the categories go between braces as they
  // are and must bring their own quotes, such as "\"dark\", \"calm\"". Keywords has to remain the
  // last line, because one test cuts the script off at that word. Neighbouring colours such as
  // #708090 and #708091 differ by one step, so that mixing up two elements is noticed.
  return "Description = \"" + description + "\"\n"
         "Categories = {" + categories + "}\n"
         "Canvas = { Colour = \"#102030\" }\n"
         "Default = { Colour = \"#a0b0c0\" }\n"
         "BlockComment = { Colour = \"#708090\" }\n"
         "LineComment = { Colour = \"#708091\" }\n"
         "PreProcessor = { Colour = \"#00ff00\" }\n"
         "String = { Colour = \"#ff8000\" }\n"
         "Escape = { Colour = \"#ff8001\" }\n"
         "Interpolation = { Colour = \"#ff8002\" }\n"
         "Number = { Colour = \"#ff00ff\" }\n"
         "StringPreProc = { Colour = \"#ff8003\" }\n"
         "LineNum = { Colour = \"#999999\" }\n"
         "Operator = { Colour = \"#888888\" }\n"
         "Keywords = { { Colour = \"#0000ff\" }, { Colour = \"#00ffff\" } }\n";
}

// Gives each test an empty temporary folder and an empty model. Tests write theme files first and
// then load them, since loadThemes() reads the folder at the time of the call.
class ThemeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    // A failed ASSERT in SetUp() keeps the test body from running without a folder.
    ASSERT_TRUE(dir.isValid());
  }
  void write(const QString& relativePath, const QByteArray& content) {
    const QString path = dir.filePath(relativePath);
    // Creates subfolders such as base16 on demand; QFile does not create missing folders when it
    // opens a file.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // ASSERT leaves this helper only; the calling test goes on and fails at its own checks.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
  }
  // Without an argument this is the temporary folder itself. A subfolder is not created here,
  // which is how a test gets a missing one.
  QDir folder(const QString& sub = QString()) const {
    return QDir(sub.isEmpty() ? dir.path() : dir.filePath(sub));
  }
  QTemporaryDir dir;
  ThemeListModel model;
};

// The files are written in the order zeta, alpha and must come out sorted. The text file is passed
// over without an error line, and loading the upper folder does not descend into base16: "ocean"
// appears only through the second call, with its prefix.
TEST_F(ThemeFolder, LoadsThemesInNameOrderAndPrefixesSecondFolder) {
  write("zeta.theme", themeScript("Zeta", "\"dark\""));
  write("alpha.theme", themeScript("Alpha", "\"light\""));
  write("notes.txt", "not a theme");
  write("base16/ocean.theme", themeScript("Ocean", "\"dark\", \"base16\""));

  // Connected before the first load, otherwise the first range would be missed.
  InsertionLog inserted(&model);
  EXPECT_TRUE(model.loadThemes(folder(), QString()).isEmpty());
  EXPECT_TRUE(model.loadThemes(folder("base16"), "base16/").isEmpty());

  // ASSERT, because the entries are indexed right below.
  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.entries()[0].name, "alpha");
  EXPECT_EQ(model.entries()[1].name, "zeta");
  EXPECT_EQ(model.entries()[2].name, "base16/ocean");
  // The lookup takes the full name including the prefix and returns -1 when there is no such
  // theme.
  EXPECT_EQ(model.indexOfTheme("base16/ocean"), 2);
  EXPECT_EQ(model.indexOfTheme("ocean"), -1);
  EXPECT_EQ(model.indexOfTheme("Alpha"), -1);  // names compare case-sensitively

  // One insertion per folder, appended at the end.
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {2, 2}};
  // Two themes fill rows 0 to 1 in one signal, then the single base16 theme is added as row 2.
  EXPECT_EQ(inserted.ranges, expected);
}

// The three bad files fail at different stages: while parsing, while running, and while reading a
// table where a string is expected. Each gives one line that starts with its file name, in the
// order of the names, and takes no row in the model. The file after them must still load, so one
// failure does not end the loop.
TEST_F(ThemeFolder, FailingFilesGiveErrorLinesAndTheRestStillLoads) {
  write("a_syntax.theme", "Description = ");
  write("b_runtime.theme", "error('theme exploded')");
  write("c_type.theme", "Description = {}\n");
  write("d_good.theme", themeScript("Good", "\"light\""));

  const QStringList errors = model.loadThemes(folder(), QString());
  ASSERT_EQ(errors.size(), 3);
  EXPECT_TRUE(errors[0].startsWith("a_syntax.theme: ")) << errors[0].toStdString();
  EXPECT_TRUE(errors[1].startsWith("b_runtime.theme: ")) << errors[1].toStdString();
  EXPECT_TRUE(errors[1].contains("theme exploded")) << errors[1].toStdString();
  EXPECT_TRUE(errors[2].startsWith("c_type.theme: Type mismatch")) << errors[2].toStdString();
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.entries()[0].name, "d_good");
}

// Neither case is an error. The model must not announce an insertion either, as an empty range
// would have its last row in front of its first.
TEST_F(ThemeFolder, EmptyOrMissingFolderAddsNothing) {
  InsertionLog inserted(&model);
  EXPECT_TRUE(model.loadThemes(folder(), QString()).isEmpty());
  EXPECT_TRUE(model.loadThemes(folder("missing"), "base16/").isEmpty());
  EXPECT_EQ(model.rowCount(), 0);
  EXPECT_TRUE(inserted.ranges.empty());
}

// "plain.v2.theme" and "plain.v3.theme" both become "plain", since everything after the first dot
// is cut off. Both rows are kept, and a lookup by name reaches the first one. An empty description
// is replaced by the file's own name, for "base16/bare" without the folder prefix.
TEST_F(ThemeFolder, NamesAndCaptionsComeFromTheFileNameUpToItsFirstDot) {
  write("plain.v2.theme", themeScript("", ""));
  write("plain.v3.theme", themeScript("Second plain", ""));
  write("base16/bare.theme", themeScript("", "\"dark\""));
  model.loadThemes(folder(), QString());
  model.loadThemes(folder("base16"), "base16/");

  ASSERT_EQ(model.rowCount(), 3);
  EXPECT_EQ(model.entries()[0].name, "plain");
  EXPECT_EQ(model.entries()[0].description, "plain");
  EXPECT_EQ(model.entries()[1].name, "plain");
  EXPECT_EQ(model.entries()[1].description, "Second plain");
  EXPECT_EQ(model.indexOfTheme("plain"), 0);  // the first of equal names
  EXPECT_EQ(model.entries()[2].name, "base16/bare");
  EXPECT_EQ(model.entries()[2].description, "bare");  // caption without the prefix
}

// From "light", "" and " warm" the empty part goes, while the leading blank of " warm" is kept, so
// parts are not trimmed.
TEST_F(ThemeFolder, CategoriesDropEmptyPartsButKeepBlanks) {
  write("cats.theme", themeScript("Cats", "\"light\", \"\", \" warm\""));
  model.loadThemes(folder(), QString());
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.entries()[0].categories, QStringList({"light", " warm"}));
}

// The role numbers are written out so that a shift in the model's enumeration makes this test
// fail, including for code that uses plain numbers.
TEST_F(ThemeFolder, ItemDataByRole) {
  write("night.theme", themeScript("Night Sky", "\"dark\", \"calm\""));
  // The prefix is simply put in front of the name; the file itself lies in the upper folder.
  model.loadThemes(folder(), "base16/");
  const QModelIndex index = model.index(0, 0);

  EXPECT_EQ(index.data(Qt::DisplayRole).toString(), "Night Sky");
  EXPECT_EQ(index.data(Qt::ToolTipRole).toString(), "base16/night\ndark, calm");
  EXPECT_EQ(index.data(257).toString(), "base16/night");
  EXPECT_EQ(index.data(258).toStringList(), QStringList({"dark", "calm"}));
  // The search text joins name, description and categories with blanks. The search filter of the
  // list matches against this role.
  EXPECT_EQ(index.data(259).toString(), "base16/night Night Sky dark calm");

  // Roles 262 and 263 take the first and the second element of Keywords. The expected values
  // 0xff8000 and 0x708090 also show that Escape and LineComment, one step away, were not taken by
  // mistake.
  const struct {
    int role;
    QColor colour;
  } colours[] = {
      {260, QColor(0x10, 0x20, 0x30)}, {261, QColor(0xa0, 0xb0, 0xc0)},
      {262, QColor(0x00, 0x00, 0xff)}, {263, QColor(0x00, 0xff, 0xff)},
      {264, QColor(0xff, 0x80, 0x00)}, {265, QColor(0xff, 0x00, 0xff)},
      {266, QColor(0x70, 0x80, 0x90)},
  };
  for (const auto& c : colours) {
    EXPECT_EQ(index.data(c.role).value<QColor>(), c.colour) << "role " << c.role;
  }

  // Everything else has no value.
  for (int role : {int(Qt::DecorationRole), int(Qt::EditRole), int(Qt::UserRole), 267}) {
    EXPECT_FALSE(index.data(role).isValid()) << "role " << role;
  }
  // An invalid index and a row past the end give an empty value instead of reading outside the
  // entries.
  EXPECT_FALSE(model.data(QModelIndex(), Qt::DisplayRole).isValid());
  EXPECT_FALSE(model.data(model.index(1, 0), Qt::DisplayRole).isValid());
  // A row has no children; a list model has to answer 0 for a valid parent.
  EXPECT_EQ(model.rowCount(index), 0);
}

// With an empty Keywords table there is no first or second class to read. Both colours then fall
// back to that of Default, #a0b0c0, and the theme still loads.
TEST_F(ThemeFolder, MissingKeywordClassesTakeTheDefaultColour) {
  QByteArray script = themeScript("No keywords", "");
  // Works because Keywords is the last line of the generated script; what follows it would be lost
  // as well.
  script.truncate(script.indexOf("Keywords"));
  script += "Keywords = {}\n";
  write("nokw.theme", script);
  model.loadThemes(folder(), QString());
  ASSERT_EQ(model.rowCount(), 1);
  EXPECT_EQ(model.entries()[0].keywordAColour, QColor(0xa0, 0xb0, 0xc0));
  EXPECT_EQ(model.entries()[0].keywordBColour, QColor(0xa0, 0xb0, 0xc0));
}

// Values outside 0 to 255 must neither wrap nor be clamped. Cut down to a byte, 256 would become 0
// and 597 would become 85, both of which look like proper colours. One channel at a time is out of
// range, so each of the three needs its own check.
TEST(ThemeColour, ChannelsOutsideTheByteRangeGiveAnInvalidColour) {
  const struct {
    int red, green, blue;
    bool valid;
  } cases[] = {
      {0, 0, 0, true},     {255, 255, 255, true}, {18, 52, 86, true},
      {256, 0, 0, false},  {0, -1, 0, false},     {0, 0, 597, false},
  };
  for (const auto& c : cases) {
    const QColor colour = toQColor(sorvane::RgbColour(c.red, c.green, c.blue));
    EXPECT_EQ(colour.isValid(), c.valid) << c.red << " " << c.green << " " << c.blue;
    // An invalid colour has no channels worth comparing, so the value is checked just for the
    // valid cases.
    if (c.valid) {
      EXPECT_EQ(colour, QColor(c.red, c.green, c.blue));
      EXPECT_EQ(colour.alpha(), 255);
    }
  }
}

// A source model with role-259 texts only.
class ThemeSearch : public ::testing::Test {
 protected:
  // Fills a plain item model instead of a ThemeListModel, so the filter is tested without theme
  // files. In the third row a tab stands inside the name, to tell blanks from other white space.
  void SetUp() override {
    ensureApplication();
    for (const char* text : {"edit-kwrite Edit KWrite light", "base16/ocean Ocean dark base16",
                             "night\tsky Night dark calm", "Mono Plain"}) {
      auto* item = new QStandardItem;
      item->setData(QString(text), ThemeListModel::SearchTextRole);
      // The source model takes ownership of the item.
      source.appendRow(item);
    }
    proxy.setSourceModel(&source);
  }
  QStringList visible() const {
    QStringList rows;
    for (int row = 0; row < proxy.rowCount(); ++row) {
      // The part up to the first blank is enough to identify a row. "night\tsky" stays whole
      // because a tab does not separate here.
      rows << proxy.index(row, 0).data(ThemeListModel::SearchTextRole).toString().section(' ', 0, 0);
    }
    return rows;
  }
  QStandardItemModel source;
  // Declared after its source model and therefore destroyed before it.
  ThemeFilterProxyModel proxy;
};

// All terms must be found, in any order and also inside a word, as "16/oc" in "base16/ocean".
// "light dark" finds nothing: the first row has "light" but no "dark", and no other row has
// "light". Text made of blanks contains no term and shows every row.
TEST_F(ThemeSearch, EveryTermMustOccurIgnoringCase) {
  const struct {
    const char* search;
    QStringList rows;
  } cases[] = {
      {"", {"edit-kwrite", "base16/ocean", "night\tsky", "Mono"}},
      {"   ", {"edit-kwrite", "base16/ocean", "night\tsky", "Mono"}},
      {"dark", {"base16/ocean", "night\tsky"}},
      {"DARK  base16", {"base16/ocean"}},
      {"base16 DARK", {"base16/ocean"}},
      {"16/oc", {"base16/ocean"}},
      {"light dark", {}},
      {"kwrite", {"edit-kwrite"}},
      {"t\ts", {"night\tsky"}},         // a tab belongs to the term
      {"sky dark", {"night\tsky"}},
      {"plain", {"Mono"}},
  };
  for (const auto& c : cases) {
    proxy.setSearchText(c.search);
    EXPECT_EQ(visible(), c.rows) << '"' << c.search << '"';
  }
}

// Runs of blanks and those at the ends produce no empty terms. The tab stays inside "b\tc", which
// is what lets the search for "t\ts" above succeed.
TEST_F(ThemeSearch, TermsSplitAtBlanksOnly) {
  proxy.setSearchText(" a  b\tc ");
  EXPECT_EQ(proxy.searchTerms(), QStringList({"a", "b\tc"}));
}

// Sorted by name, "base16/ocean" would come before "edit-kwrite"; the filter must leave the order
// as loaded.
TEST_F(ThemeSearch, RowsKeepTheSourceOrder) {
  proxy.setSearchText("d");
  EXPECT_EQ(visible(), QStringList({"edit-kwrite", "base16/ocean", "night\tsky"}));
}

// Paints one card of a themed row into an image.
class ThemeCard : public WithApplication, public ::testing::Test {
 protected:
  // Sets the colour roles the delegate needs directly on one item, each with a different value, so
  // a pixel tells which role painted it. The caption is wider than a card on purpose.
  void SetUp() override {
    ensureApplication();
    item = new QStandardItem("A rather long description that cannot fit into one card");
    item->setData(QColor(0x10, 0x20, 0x30), ThemeListModel::CanvasColourRole);
    item->setData(QColor(0xa0, 0xb0, 0xc0), ThemeListModel::DefaultColourRole);
    item->setData(QColor(0x00, 0x00, 0xff), ThemeListModel::KeywordAColourRole);
    item->setData(QColor(0x00, 0xff, 0xff), ThemeListModel::KeywordBColourRole);
    item->setData(QColor(0xff, 0x80, 0x00), ThemeListModel::StringColourRole);
    item->setData(QColor(0xff, 0x00, 0xff), ThemeListModel::NumberColourRole);
    item->setData(QColor(0x70, 0x80, 0x90), ThemeListModel::BlockCommentColourRole);
    model.appendRow(item);
  }
  // Paints the card for the given state and returns the image. The size comes from sizeHint() and
  // the card lies at the origin, so positions in the image are positions in the card.
  QImage paint(QStyle::State state) {
    QStyleOptionViewItem option;
    option.initFrom(&host);
    // Set after initFrom(), which fills in the state of the host widget and would overwrite it.
    option.state = state;
    // Fixed palette colours make the expected pixels independent of the desktop's style.
    option.palette.setColor(QPalette::Window, QColor(200, 200, 200));
    option.palette.setColor(QPalette::Base, QColor(255, 255, 255));
    option.palette.setColor(QPalette::Highlight, QColor(0, 100, 200));
    const QSize size = delegate.sizeHint(option, model.index(0, 0));
    option.rect = QRect(QPoint(0, 0), size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(0, 0));
    return image;
  }
  // A QWidget needs an existing QApplication, and members are built before SetUp() runs. The
  // application therefore has to be there by the time the base classes are constructed.
  QWidget host;
  QStandardItemModel model;
  // Owned by the model once it has been appended.
  QStandardItem* item = nullptr;
  ThemeSwatchDelegate delegate;
};

// The width 158 is the picture's 146 plus 6 on each side. In height the caption starts at 70,
// followed by one font line and 6 more, which gives the 76 on top of the font height. An invalid
// index is passed, so the size must not depend on the row's data.
TEST_F(ThemeCard, SizeHintFollowsTheFontHeight) {
  QStyleOptionViewItem option;
  option.initFrom(&host);
  EXPECT_EQ(delegate.sizeHint(option, QModelIndex()),
            QSize(158, option.fontMetrics.height() + 76));
}

TEST_F(ThemeCard, PictureShowsCanvasAndBarsInTheThemeColours) {
  const QImage image = paint(QStyle::State_Enabled);
  // Card (2,2); picture at (6,6), 146 x 60; bars from x = 12, rows 12 apart,
  // each 6.6 high and centred in its row; usable width 134.
  const struct {
    int x, y;
    QColor colour;
    const char* what;
  } probes[] = {
      {75, 13, QColor(0x10, 0x20, 0x30), "canvas above the first row"},
      {20, 18, QColor(0x00, 0x00, 0xff), "row 1, keyword A"},
      {50, 18, QColor(0x00, 0xff, 0xff), "row 1, keyword B"},
      {90, 18, QColor(0xa0, 0xb0, 0xc0), "row 1, default text"},
      {140, 18, QColor(0x10, 0x20, 0x30), "canvas after row 1"},
      {15, 30, QColor(0xa0, 0xb0, 0xc0), "row 2, default text"},
      {60, 30, QColor(0xff, 0x80, 0x00), "row 2, string"},
      {95, 30, QColor(0xff, 0x00, 0xff), "row 2, number"},
      {40, 42, QColor(0xff, 0x00, 0xff), "row 3, number"},
      {100, 54, QColor(0x70, 0x80, 0x90), "row 4, block comment"},
      {130, 54, QColor(0x10, 0x20, 0x30), "canvas after the comment"},
  };
  for (const auto& p : probes) {
    EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour) << p.what;
  }
  // The card itself is filled with Base outside the picture.
  EXPECT_EQ(image.pixelColor(79, 68), QColor(255, 255, 255));
}

// Probes the same free strip as the test above. The second probe makes sure that the selection
// does not tint the theme's own canvas colour.
TEST_F(ThemeCard, SelectedCardIsFilledWithALightSelectionColour) {
  const QImage image = paint(QStyle::State_Enabled | QStyle::State_Selected);
  EXPECT_EQ(image.pixelColor(79, 68), QColor(0, 100, 200).lighter(170));
  EXPECT_EQ(image.pixelColor(75, 13), QColor(0x10, 0x20, 0x30));
}

// Without State_Enabled the window colour, 200 in each channel, is laid over the finished card
// with alpha 140 of 255. For the red channel of the canvas, 16, this gives (200 * 140 + 16 * 115)
// / 255 = 117.
TEST_F(ThemeCard, DisabledCardIsCoveredByTranslucentWindowColour) {
  const QImage enabled = paint(QStyle::State_Enabled);
  const QImage disabled = paint(QStyle::State_None);
  const QColor canvas = enabled.pixelColor(75, 13);
  const QColor covered = disabled.pixelColor(75, 13);
  // 115 is the remainder 255 - 140. The checks below allow a difference of 2 for the rounding of
  // the painter.
  const auto blend = [](int under, int over) { return (over * 140 + under * 115) / 255; };
  EXPECT_NEAR(covered.red(), blend(canvas.red(), 200), 2);
  EXPECT_NEAR(covered.green(), blend(canvas.green(), 200), 2);
  EXPECT_NEAR(covered.blue(), blend(canvas.blue(), 200), 2);
}

TEST_F(ThemeCard, LongCaptionStaysInsideTheCard) {
  const QImage image = paint(QStyle::State_Enabled);
  // Caption line from y = 70; the 4-pixel margins at both sides stay Base
  // (x 3..5 lies between the frame and the caption rectangle).
  QStyleOptionViewItem option;
  option.initFrom(&host);
  // Every pixel row of the caption line is looked at, because a letter running over the edge need
  // not touch each of them. Column 153 mirrors column 4 in a card 158 wide.
  const int top = 70;
  for (int y = top; y < top + option.fontMetrics.height(); ++y) {
    EXPECT_EQ(image.pixelColor(4, y), QColor(255, 255, 255)) << "left margin at y " << y;
    EXPECT_EQ(image.pixelColor(153, y), QColor(255, 255, 255)) << "right margin at y " << y;
  }
}

// The shipped theme folders: every file becomes a card, filed under light or
// dark, with bars that stand out from its canvas.
TEST(ShippedThemeList, EveryShippedThemeHasACardWithItsCategory) {
  // Loads the folders in the same way as the tests above, the second with the prefix "base16/". An
  // added theme file is checked here without any change to the test.
  ensureApplication();
  const QDir themes(QStringLiteral(SV_SOURCE_DIR) + "/data/themes");
  const QDir base16(themes.filePath("base16"));
  ThemeListModel model;
  EXPECT_EQ(model.loadThemes(themes, QString()), QStringList());
  EXPECT_EQ(model.loadThemes(base16, "base16/"), QStringList());
  // Comparing with the number of files on disk shows that none was dropped without an error line.
  const int files = themes.entryList({"*.theme"}, QDir::Files).size() + base16.entryList({"*.theme"}, QDir::Files).size();
  // With no files at all the loop below would pass without checking anything.
  ASSERT_GT(files, 0);
  ASSERT_EQ(model.rowCount(), files);
  for (const ThemeEntry& entry : model.entries()) {
    const std::string name = entry.name.toStdString();
    // A missing description is replaced by the name without its prefix, so equality means that the
    // file has none.
    EXPECT_NE(entry.description, entry.name.section('/', -1)) << name << " has no description";
    // Two truth values that differ: a theme is either light or dark, never both and never neither.
    EXPECT_NE(entry.categories.contains("light"), entry.categories.contains("dark")) << name;
    // Goes through the name on purpose. If two files shared one, the lookup would return the first
    // row for both.
    const QModelIndex index = model.index(model.indexOfTheme(entry.name), 0);
    // Everything after the first line break, that is the tooltip without its name line.
    EXPECT_EQ(index.data(Qt::ToolTipRole).toString().section('\n', 1), entry.categories.join(", ")) << name;
    for (const QColor& bar : {entry.defaultColour, entry.keywordAColour, entry.keywordBColour, entry.stringColour,
                              entry.numberColour, entry.blockCommentColour}) {
      EXPECT_TRUE(bar.isValid()) << name;
      // A bar in the canvas colour could not be seen on the card.
      EXPECT_NE(bar, entry.canvasColour) << name;
    }
  }
}

}  // namespace
