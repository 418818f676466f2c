// SyntaxPalette: a searchable popup list over the syntax entries of the
// clipboard page; choosing an entry reports its source row.
#ifndef SORVANE_GUI_SYNTAXPALETTE_H
#define SORVANE_GUI_SYNTAXPALETTE_H

#include <QFrame>
#include <QString>

class QAbstractItemModel;
class QEvent;
class QLineEdit;
class QListView;
class SyntaxFilterProxyModel;

class SyntaxPalette : public QFrame {
  Q_OBJECT

 public:
  // A hidden popup over sourceModel (not owned), sorted by match rank.
  SyntaxPalette(QAbstractItemModel* sourceModel, QWidget* parent = nullptr);

  // Clears the search, selects and centres source row row, and shows the
  // palette below anchor (above it when there is no room below).
  void popup(QWidget* anchor, int row);

  // The parts, for the window and for tests.
  QLineEdit* searchField() const { return search; }
  QListView* listView() const { return list; }
  SyntaxFilterProxyModel* proxyModel() const { return proxy; }

 signals:
  // A row of the source model was chosen.
  void syntaxSelected(int row);

 public slots:
  // Filters by text and makes the first remaining row current.
  void onSearchTextChanged(QString text);
  // Closes the palette and reports the current row; nothing without one.
  void acceptCurrent();

 protected:
  // Sends Up, Down, Page Up and Page Down of the search field to the list
  // (returns true); every other event passes (false).
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* search;
  SyntaxFilterProxyModel* proxy;
  QListView* list;
};

#endif  // SORVANE_GUI_SYNTAXPALETTE_H
