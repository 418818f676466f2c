// ThemeSwatchDelegate: paints a theme row as a card with a small picture of
// code in the theme's colours and the description under it.
#ifndef SORVANE_GUI_THEMESWATCHDELEGATE_H
#define SORVANE_GUI_THEMESWATCHDELEGATE_H

#include <QModelIndex>
#include <QSize>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

class QPainter;

class ThemeSwatchDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  explicit ThemeSwatchDelegate(QObject* parent = nullptr);

  // Draws the card of index into the option's rectangle.
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // 158 wide, the option's font height + 76 high, for every item.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

#endif  // SORVANE_GUI_THEMESWATCHDELEGATE_H
