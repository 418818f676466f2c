// SyntaxFilterProxyModel: filters and ranks the syntax entries of the
// clipboard page (caption as display text, first extension as Qt::UserRole
// data) by a search text.
#ifndef SORVANE_GUI_SYNTAXFILTERPROXYMODEL_H
#define SORVANE_GUI_SYNTAXFILTERPROXYMODEL_H

#include <QModelIndex>
#include <QSortFilterProxyModel>
#include <QString>

class SyntaxFilterProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  // An empty search text; the caller sets the source model and sorts on
  // column 0 so that lessThan ranks the rows.
  explicit SyntaxFilterProxyModel(QObject* parent = nullptr);

  // 0 when the search text is empty, the caption starts with it or the
  // extension equals it (letter case ignored); 1 otherwise. index is a
  // source index.
  int matchRank(const QModelIndex& index) const;
  // The trimmed search text in force.
  QString searchText() const { return search; }

 public slots:
  // Stores the text trimmed at both ends and filters and sorts again.
  void setSearchText(QString text);

 protected:
  // True for every row while the search text is empty, else when the
  // caption or the extension contains it (letter case ignored).
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
  // Lower rank first; equal ranks keep the source order.
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

 private:
  QString search;
};

#endif  // SORVANE_GUI_SYNTAXFILTERPROXYMODEL_H
