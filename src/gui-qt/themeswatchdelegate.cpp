/*
 * Paints a theme as a rounded card holding a small picture of code and a caption. The fixed table
 * kRows stores colour roles instead of colours, and paint() asks the model for each one through
 * itemColour(), so one table serves every theme. Drawing runs from back to front: card, canvas,
 * bars, caption, and last a veil for disabled items. paint() and sizeHint() rest on the same
 * measures, so a change to one needs the other.
 */
#include "themeswatchdelegate.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QRectF>
#include <QStyle>

#include "themelistmodel.h"

namespace {

// One bar of the code picture: the colour role and its share of the width.
struct Bar {
  int role;
  // A share of the usable picture width; the gaps between bars come on top, so a row's shares must
  // add up to clearly less than 1.
  double fraction;
};

constexpr int kBarsPerRow = 3;
constexpr int kRowCount = 4;

// Four lines of "code": keyword, type, text; text, string, number; ...; a
// long comment line. Empty slots have a zero fraction and are skipped.
constexpr Bar kRows[kRowCount][kBarsPerRow] = {
    {{ThemeListModel::KeywordAColourRole, 0.18},
     {ThemeListModel::KeywordBColourRole, 0.22},
     {ThemeListModel::DefaultColourRole, 0.25}},
    {{ThemeListModel::DefaultColourRole, 0.12},
     {ThemeListModel::StringColourRole, 0.40},
     {ThemeListModel::NumberColourRole, 0.10}},
    {{ThemeListModel::KeywordAColourRole, 0.14},
     {ThemeListModel::NumberColourRole, 0.12},
     {ThemeListModel::DefaultColourRole, 0.20}},
    {{ThemeListModel::BlockCommentColourRole, 0.70}, {0, 0.0}, {0, 0.0}},
};

constexpr double kCardRadius = 4.0;
constexpr double kPictureHeight = 60.0;
// The bar rows plus a margin of 6 above and below fill the picture height: 48 + 12 = 60.
constexpr double kPictureRowsHeight = 48.0;

// The colour an item holds for role; an invalid colour when it has none.
QColor itemColour(const QModelIndex& index, int role) {
  const QVariant value = index.data(role);
  return value.canConvert<QColor>() ? value.value<QColor>() : QColor();
}

}  // namespace

ThemeSwatchDelegate::ThemeSwatchDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void ThemeSwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  // The view uses one painter for many items, so pen, brush, font and render hint must be restored
  // at the end.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);

  const QPalette& palette = option.palette;
  const bool selected = option.state & QStyle::State_Selected;
  const bool hovered = option.state & QStyle::State_MouseOver;
  const bool enabled = option.state & QStyle::State_Enabled;
  const QColor selection = palette.color(QPalette::Highlight);

  const QRectF item(option.rect);
  // The inset of 2 leaves room for the border and keeps neighbouring cards 4 pixels apart.
  const QRectF card(item.x() + 2, item.y() + 2, item.width() - 4, item.height() - 4);
  // Selection takes precedence over hovering, which changes only the border of an unselected card.
  if (selected) {
    painter->setPen(QPen(selection, 2));
    painter->setBrush(selection.lighter(170));
  } else {
    painter->setPen(QPen(hovered ? selection : palette.color(QPalette::Mid), 1));
    painter->setBrush(palette.color(QPalette::Base));
  }
  painter->drawRoundedRect(card, kCardRadius, kCardRadius);

  const QRectF picture(card.x() + 4, card.y() + 4, card.width() - 8, kPictureHeight);
  painter->setPen(QPen(palette.color(QPalette::Mid), 1));
  painter->setBrush(itemColour(index, ThemeListModel::CanvasColourRole));
  painter->drawRoundedRect(picture, kCardRadius, kCardRadius);

  painter->setPen(Qt::NoPen);
  // Each row gets 48 / 4 = 12 pixels and its bar 6.6 of them; centring leaves 2.7 above and below.
  const double pitch = kPictureRowsHeight / kRowCount;
  const double barHeight = pitch * 0.55;
  // For an item 158 wide the card is 154, the picture 146 and the usable width 134, so a bar of
  // share 0.18 is about 24 wide.
  const double usable = picture.width() - 12;
  for (int row = 0; row < kRowCount; ++row) {
    const double y = picture.y() + 6 + row * pitch + (pitch - barHeight) * 0.5;
    double x = picture.x() + 6;
    for (const Bar& bar : kRows[row]) {
      // Leaves before the model is asked, since the role 0 of an empty slot is the display text
      // and not a colour.
      if (bar.fraction <= 0.0) continue;
      const double width = usable * bar.fraction;
      painter->setBrush(itemColour(index, bar.role));
      painter->drawRoundedRect(QRectF(x, y, width, barHeight), barHeight * 0.5, barHeight * 0.5);
      x += width + 4;
    }
  }

  const QFontMetrics metrics = option.fontMetrics;
  const QRectF caption(card.x() + 4, picture.y() + picture.height() + 4, card.width() - 8,
                       metrics.height());
  // Shortened to the caption's width, with an ellipsis at the end of a long description.
  const QString text = metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                          static_cast<int>(card.width() - 8));
  // A selected card has a lightened highlight as its background, so its caption stays black
  // instead of following the palette.
  QColor textColour = Qt::black;
  if (!selected) {
    textColour = palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::Text);
  }
  painter->setFont(option.font);
  painter->setPen(textColour);
  painter->drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter, text);

  // Comes last so that it dims the caption too; an alpha of 140 out of 255 covers about 55
  // percent.
  if (!enabled) {
    QColor cover = palette.color(QPalette::Window);
    cover.setAlpha(140);
    painter->setPen(Qt::NoPen);
    painter->setBrush(cover);
    painter->drawRoundedRect(card, kCardRadius, kCardRadius);
  }

  painter->restore();
}

QSize ThemeSwatchDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& /*index*/) const {
  // The 76 adds up from top to bottom: 2 inset, 4 padding, 60 picture, 4 gap, then below the
  // caption 4 padding and 2 inset. A font height of 16 gives 92.
  return QSize(158, option.fontMetrics.height() + 76);
}
