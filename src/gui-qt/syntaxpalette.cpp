/*
 * Puts a search field above a list in a popup frame and turns a choice into a row of the source
 * model. The field's text filters the proxy that the list shows, so list rows and source rows
 * differ: popup() maps a source row in, and acceptCurrent() maps the current row back. Keyboard
 * focus stays in the field, and eventFilter() hands the navigation keys to the list.
 */
#include "syntaxpalette.h"

#include <algorithm>

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QVBoxLayout>

#include "syntaxfilterproxymodel.h"

SyntaxPalette::SyntaxPalette(QAbstractItemModel* sourceModel, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      search(new QLineEdit(this)),
      proxy(new SyntaxFilterProxyModel(this)),
      list(new QListView(this)) {
  setFrameStyle(QFrame::StyledPanel | QFrame::Raised);

  search->setPlaceholderText(tr("Search syntax or file extension"));
  search->setClearButtonEnabled(true);
  search->installEventFilter(this);

  proxy->setSourceModel(sourceModel);
  proxy->sort(0, Qt::AscendingOrder);

  list->setModel(proxy);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list->setUniformItemSizes(true);
  // The list takes no focus on a click, so typing keeps reaching the search field.
  list->setFocusPolicy(Qt::NoFocus);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(4);
  layout->addWidget(search);
  layout->addWidget(list);

  connect(search, &QLineEdit::textChanged, this, &SyntaxPalette::onSearchTextChanged);
  connect(search, &QLineEdit::returnPressed, this, &SyntaxPalette::acceptCurrent);
  connect(list, &QListView::clicked, this, &SyntaxPalette::acceptCurrent);
}

void SyntaxPalette::popup(QWidget* anchor, int row) {
  // Must come before the mapping: a row that the old filter hides would map to an invalid index.
  // Clearing a non-empty field also runs onSearchTextChanged(), whose choice of the first row is
  // replaced below.
  search->clear();

  const QModelIndex current = proxy->mapFromSource(proxy->sourceModel()
                                                       ? proxy->sourceModel()->index(row, 0)
                                                       : QModelIndex());
  list->setCurrentIndex(current);
  if (current.isValid()) list->scrollTo(current, QAbstractItemView::PositionAtCenter);

  const int width = std::max(280, anchor ? anchor->width() : 0);
  const int height = 320;
  resize(width, height);

  QPoint position = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : QPoint();
  QScreen* screen = anchor ? anchor->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect avail = screen->availableGeometry();
    // With an available bottom of 1079 and a 30 pixel high anchor at y 770, the palette would span
    // 800 to 1120, so it moves up to 770 - 320 = 450.
    if (position.y() + height > avail.bottom()) {
      position.setY(anchor ? anchor->mapToGlobal(QPoint(0, 0)).y() - height : avail.top());
    }
    // The left edge wins when the screen is narrower than the palette.
    position.setX(std::max(avail.left(), std::min(position.x(), avail.right() - width)));
  }
  move(position);
  show();
  search->setFocus(Qt::OtherFocusReason);
}

void SyntaxPalette::onSearchTextChanged(QString text) {
  proxy->setSearchText(text);
  // When no row matches, this index is invalid, and acceptCurrent() then does nothing.
  list->setCurrentIndex(proxy->index(0, 0));
}

void SyntaxPalette::acceptCurrent() {
  const QModelIndex current = list->currentIndex();
  if (!current.isValid()) return;
  const int row = proxy->mapToSource(current).row();
  // Closed before the signal, so connected slots run with the popup already gone from the screen.
  close();
  emit syntaxSelected(row);
}

bool SyntaxPalette::eventFilter(QObject* watched, QEvent* event) {
  if (watched == search && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
      case Qt::Key_Up:
      case Qt::Key_Down:
      case Qt::Key_PageUp:
      case Qt::Key_PageDown:
        QApplication::sendEvent(list, event);
        // Stops the field from handling the same key a second time.
        return true;
      default:
        break;
    }
  }
  return QFrame::eventFilter(watched, event);
}
