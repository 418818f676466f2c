// ThemeFilterProxyModel: keeps the theme rows whose search text holds every
// word of the search field; rows keep the source order.
#ifndef SORVANE_GUI_THEMEFILTERPROXYMODEL_H
#define SORVANE_GUI_THEMEFILTERPROXYMODEL_H

#include <QModelIndex>
#include <QSortFilterProxyModel>
#include <QString>
#include <QStringList>

class ThemeFilterProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  // No search terms: every row passes.
  explicit ThemeFilterProxyModel(QObject* parent = nullptr);

  // The terms in force.
  QStringList searchTerms() const { return terms; }

 public slots:
  // The terms become text split at each ' ' without empty parts; filters
  // again.
  void setSearchText(QString text);

 protected:
  // True without terms, else when every term occurs in the row's search
  // text (ThemeListModel::SearchTextRole), letter case ignored.
  bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

 private:
  QStringList terms;
};

#endif  // SORVANE_GUI_THEMEFILTERPROXYMODEL_H
