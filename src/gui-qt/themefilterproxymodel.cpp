/*
 * Keeps a theme row when each search word occurs somewhere in its search text, in whatever order
 * the words were typed.
 */
#include "themefilterproxymodel.h"

#include "themelistmodel.h"

ThemeFilterProxyModel::ThemeFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void ThemeFilterProxyModel::setSearchText(QString text) {
  terms = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  // Has the rows judged again; without it the view would keep the result of the previous terms.
  invalidateFilter();
}

bool ThemeFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (terms.isEmpty()) return true;
  const QAbstractItemModel* model = sourceModel();
  if (!model) return true;
  const QString text =
      model->index(sourceRow, 0, sourceParent).data(ThemeListModel::SearchTextRole).toString();
  for (const QString& term : terms) {
    if (!text.contains(term, Qt::CaseInsensitive)) return false;
  }
  return true;
}
