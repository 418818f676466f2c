/*
 * Narrows a list of syntaxes to those matching a search text and moves the best matches to the
 * front. setSearchText stores the text and invalidates the proxy, after which the base class calls
 * filterAcceptsRow and lessThan again; the latter orders by matchRank.
 */
#include "syntaxfilterproxymodel.h"

SyntaxFilterProxyModel::SyntaxFilterProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void SyntaxFilterProxyModel::setSearchText(QString text) {
  search = text.trimmed();
  invalidate();
}

bool SyntaxFilterProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
  if (search.isEmpty()) return true;
  const QAbstractItemModel* model = sourceModel();
  if (model == nullptr) return false;
  const QModelIndex index = model->index(sourceRow, 0, sourceParent);
  if (index.data(Qt::DisplayRole).toString().contains(search, Qt::CaseInsensitive)) return true;
  return index.data(Qt::UserRole).toString().contains(search, Qt::CaseInsensitive);
}

int SyntaxFilterProxyModel::matchRank(const QModelIndex& index) const {
  if (search.isEmpty()) return 0;
  if (index.data(Qt::DisplayRole).toString().startsWith(search, Qt::CaseInsensitive)) return 0;
  if (index.data(Qt::UserRole).toString().compare(search, Qt::CaseInsensitive) == 0) return 0;
  return 1;
}

// For the search "c", a caption "C++" has rank 0 and "Basic" rank 1, so "C++" comes first.
bool SyntaxFilterProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const int leftRank = matchRank(left);
  const int rightRank = matchRank(right);
  if (leftRank != rightRank) return leftRank < rightRank;
  return left.row() < right.row();
}
