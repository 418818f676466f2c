// ThemeListModel: one row per readable colour theme of the theme folders,
// with the colours its card shows and the text the search looks at.
#ifndef SORVANE_GUI_THEMELISTMODEL_H
#define SORVANE_GUI_THEMELISTMODEL_H

#include <QAbstractListModel>
#include <QColor>
#include <QDir>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "definitions/rgbcolour.h"

// One theme file that loaded.
struct ThemeEntry {
  QString name;         // folder prefix + file name up to its first '.'
  QString description;  // the theme's description, else the bare file name
  QStringList categories;
  QColor canvasColour;
  QColor defaultColour;
  QColor keywordAColour;
  QColor keywordBColour;
  QColor stringColour;
  QColor numberColour;
  QColor blockCommentColour;
};

// An opaque QColor of the same channels; an invalid QColor when a channel
// lies outside 0..255.
QColor toQColor(const sorvane::RgbColour& colour);

class ThemeListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // Item data roles beyond the display text (0) and the tool tip (3).
  enum Role {
    NameRole = Qt::UserRole + 1,  // 257: ThemeEntry::name
    CategoriesRole,               // 258: the categories as a string list
    SearchTextRole,               // 259: "name description categories"
    CanvasColourRole,             // 260
    DefaultColourRole,            // 261
    KeywordAColourRole,           // 262
    KeywordBColourRole,           // 263
    StringColourRole,             // 264
    NumberColourRole,             // 265
    BlockCommentColourRole        // 266
  };

  // An empty list.
  explicit ThemeListModel(QObject* parent = nullptr);

  // Loads every "*.theme" file of folder (by name) and appends the themes
  // that loaded in one row insertion, their names prefixed with prefix.
  // Returns one "file: message" line per file that did not load.
  QStringList loadThemes(const QDir& folder, const QString& prefix);

  // The first row whose name equals name (case-sensitive), else -1.
  int indexOfTheme(const QString& name) const;

  // The rows in order.
  const QList<ThemeEntry>& entries() const { return themes; }

  // The number of themes; 0 for a valid parent.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // The value of a role for a row; an invalid QVariant for an invalid index,
  // a row outside the list or a role without a value.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

 private:
  QList<ThemeEntry> themes;
};

#endif  // SORVANE_GUI_THEMELISTMODEL_H
