/*
 * Turns the theme files of a folder into list rows. loadThemes() has a ColourTheme read each file,
 * makeEntry() copies what the views need into a ThemeEntry, and data() answers from these copies,
 * so painting and searching read no theme file. Rows are only ever appended, so a row number stays
 * good after later loads.
 */
#include "themelistmodel.h"

#include <exception>
#include <string>

#include <QFileInfo>

#include "definitions/colourtheme.h"
#include "luabinding/luaerror.h"

QColor toQColor(const sorvane::RgbColour& colour) {
  const int red = colour.red();
  const int green = colour.green();
  const int blue = colour.blue();
  // Both ends belong to the range: 0 and 255 pass, -1 and 256 do not.
  const auto inRange = [](int channel) { return channel >= 0 && channel <= 255; };
  if (!inRange(red) || !inRange(green) || !inRange(blue)) return QColor();
  return QColor(red, green, blue);
}

namespace {

// The entry of a theme that loaded from a file whose bare name is baseName.
ThemeEntry makeEntry(const sorvane::ColourTheme& theme, const QString& prefix,
                     const QString& baseName) {
  ThemeEntry entry;
  entry.name = prefix + baseName;
  entry.description = QString::fromStdString(theme.description());
  // Keeps the display text from being blank for a theme without a description.
  if (entry.description.isEmpty()) entry.description = baseName;
  // "dark,,light" gives two categories, and an empty text gives none.
  entry.categories = QString::fromStdString(theme.categories()).split(',', Qt::SkipEmptyParts);
  entry.canvasColour = toQColor(theme.canvasColour());
  entry.defaultColour = toQColor(theme.defaultStyle().colour());
  entry.keywordAColour = toQColor(theme.keywordStyle("kwa").colour());
  entry.keywordBColour = toQColor(theme.keywordStyle("kwb").colour());
  entry.stringColour = toQColor(theme.stringStyle().colour());
  entry.numberColour = toQColor(theme.numberStyle().colour());
  entry.blockCommentColour = toQColor(theme.blockCommentStyle().colour());
  return entry;
}

}  // namespace

ThemeListModel::ThemeListModel(QObject* parent) : QAbstractListModel(parent) {}

QStringList ThemeListModel::loadThemes(const QDir& folder, const QString& prefix) {
  QStringList errors;
  QList<ThemeEntry> loaded;
  // Sorting by name fixes the row order within one load; a later load goes below the existing
  // rows.
  const QStringList files =
      folder.entryList(QStringList() << "*.theme", QDir::Files, QDir::Name);
  for (const QString& file : files) {
    const std::string path = folder.filePath(file).toUtf8().toStdString();
    // A new object for each file, so nothing carries over from the file before.
    sorvane::ColourTheme theme;
    QString message;
    bool ok = false;
    // A load fails either by returning false or by throwing. A throw leaves ok false, so both ways
    // end in the error list and the remaining files are still tried.
    try {
      ok = theme.load(path, 0, false);
      if (!ok) message = QString::fromStdString(theme.errorMessage());
    } catch (const LuaBinding::LuaError& error) {
      message = QString::fromStdString(error.what());
    } catch (const std::exception& error) {
      message = QString::fromStdString(error.what());
    }
    if (!ok) {
      // The two-argument arg() fills both places in one pass, so a "%2" inside a file name is not
      // taken for a place marker.
      errors << QStringLiteral("%1: %2").arg(file, message);
      continue;
    }
    // baseName() stops at the first '.', so "dark.v1.theme" and "dark.v2.theme" both become
    // "dark"; indexOfTheme() then finds the upper one.
    loaded << makeEntry(theme, prefix, QFileInfo(file).baseName());
  }
  // An insertion needs at least one row: with nothing loaded, the last row would lie before the
  // first.
  if (!loaded.isEmpty()) {
    const int first = themes.size();
    // With 5 rows present and 3 loaded, rows 5 to 7 are announced. The list may change only
    // between the begin and end calls, or attached views and proxies lose step with it.
    beginInsertRows(QModelIndex(), first, first + loaded.size() - 1);
    themes << loaded;
    endInsertRows();
  }
  return errors;
}

int ThemeListModel::indexOfTheme(const QString& name) const {
  for (int row = 0; row < themes.size(); ++row) {
    if (themes.at(row).name == name) return row;
  }
  return -1;
}

int ThemeListModel::rowCount(const QModelIndex& parent) const {
  // A flat list: the themes sit under the invalid root index, and no theme has children.
  return parent.isValid() ? 0 : themes.size();
}

QVariant ThemeListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= themes.size()) return QVariant();
  const ThemeEntry& entry = themes.at(index.row());
  switch (role) {
    case Qt::DisplayRole:
      return entry.description;
    case Qt::ToolTipRole:
      return QStringLiteral("%1\n%2").arg(entry.name, entry.categories.join(QStringLiteral(", ")));
    case NameRole:
      return entry.name;
    case CategoriesRole:
      return entry.categories;
    case SearchTextRole:
      // One joined string lets one search word match the name and another a category.
      return QStringLiteral("%1 %2 %3")
          .arg(entry.name, entry.description, entry.categories.join(QStringLiteral(" ")));
    case CanvasColourRole:
      return entry.canvasColour;
    case DefaultColourRole:
      return entry.defaultColour;
    case KeywordAColourRole:
      return entry.keywordAColour;
    case KeywordBColourRole:
      return entry.keywordBColour;
    case StringColourRole:
      return entry.stringColour;
    case NumberColourRole:
      return entry.numberColour;
    case BlockCommentColourRole:
      return entry.blockCommentColour;
    default:
      return QVariant();
  }
}
