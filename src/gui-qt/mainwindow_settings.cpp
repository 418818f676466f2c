// Saving and restoring the window state and the option widgets.
#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>

#include "mainwindow.h"
#include "ui_mainwindow.h"

namespace {

// Widgets are stored under their object names, so renaming a widget in the form orphans the value
// saved for it.
const char kKeyProperty[] = "objectName";

// The settings file of the program: INI, user scope.
QSettings* openSettings() {
  // The caller owns the returned object; readSettings and writeSettings both put it into a
  // unique_ptr at once.
  return new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("sorvane"),
                       QStringLiteral("sorvane-gui"));
}

// The key of a widget: the value of its key property.
QString keyOf(const QObject* widget, const char* property) {
  return widget->property(property).toString();
}

}  // namespace

// A missing key reads as false, so a box without a saved value ends up unticked whatever state the
// form gave it.
void MainWindow::restoreChecked(QSettings* settings, const char* property, QCheckBox* box) {
  box->setChecked(settings->value(keyOf(box, property)).toBool());
}

// With byText the saved text is put in front of the list and selected, so a text that the list
// does not offer can still be restored. Without it the saved index is selected, which holds only
// while the entries keep their order; a missing key selects index 0. The flag must match the one
// given to saveComboBox, as both forms share one key.
void MainWindow::restoreComboBox(QSettings* settings, const char* property, QComboBox* box,
                                 bool byText) {
  const QVariant value = settings->value(keyOf(box, property));
  if (byText) {
    box->insertItem(0, value.toString());
    box->setCurrentIndex(0);
  } else {
    box->setCurrentIndex(value.toInt());
  }
}

void MainWindow::restoreLineEdit(QSettings* settings, const char* property, QLineEdit* edit) {
  edit->setText(settings->value(keyOf(edit, property)).toString());
}

// A missing key reads as 0, and setValue moves a number outside the range of the box to the
// nearest limit: 0 becomes 1 in a box that starts at 1.
void MainWindow::restoreIntValue(QSettings* settings, const char* property, QSpinBox* box) {
  box->setValue(settings->value(keyOf(box, property)).toInt());
}

// A missing key reads as 0 and so selects the first tab.
void MainWindow::restoreTabIndex(QSettings* settings, const char* property, QTabWidget* tabs) {
  tabs->setCurrentIndex(settings->value(keyOf(tabs, property)).toInt());
}

void MainWindow::saveChecked(QSettings* settings, const char* property, QCheckBox* box) {
  settings->setValue(keyOf(box, property), box->isChecked());
}

// Writes the text or the index under the same key, so the kind of value stored depends on byText
// alone.
void MainWindow::saveComboBox(QSettings* settings, const char* property, QComboBox* box,
                              bool byText) {
  if (byText) {
    settings->setValue(keyOf(box, property), box->currentText());
  } else {
    settings->setValue(keyOf(box, property), box->currentIndex());
  }
}

void MainWindow::saveLineEdit(QSettings* settings, const char* property, QLineEdit* edit) {
  settings->setValue(keyOf(edit, property), edit->text());
}

// Ticks the rows whose numbers were saved. They are positions in the list, so the list must
// already hold its items in the saved order. A missing key gives no rows, and rows that are not
// named keep their state.
void MainWindow::restoreCheckedRows(QSettings* settings, QListWidget* list, const QString& key) {
  const QVariantList rows = settings->value(key).toList();
  for (const QVariant& row : rows) {
    QListWidgetItem* item = list->item(row.toInt());
    // item() returns null for a row outside the list, as when fewer items were added than were
    // saved.
    if (!item) continue;
    item->setCheckState(Qt::Checked);
    // Acts as if the script had been clicked, so its description appears. With several checked
    // scripts, the last one that can be read supplies the text; one that fails brings up its
    // warning here.
    if (list == ui->lvUserScripts) on_lvUserScripts_itemClicked(item);
  }
}

// Appends the path of every row to paths and, when checkedRows is given, the numbers of the
// checked rows. With three rows of which the first and third are checked, paths gains three
// entries and checkedRows gains 0 and 2, the form restoreCheckedRows expects.
void MainWindow::saveCheckedRows(QListWidget* list, QStringList& paths, QVariantList* checkedRows) {
  for (int row = 0; row < list->count(); ++row) {
    const QListWidgetItem* item = list->item(row);
    paths.append(item->data(Qt::UserRole).toString());
    // Qt::Checked is compared exactly, so a partially checked row or one without a check state is
    // not counted.
    if (checkedRows && item->data(Qt::CheckStateRole).toInt() == Qt::Checked) checkedRows->append(row);
  }
}

// Restores what writeSettings stored, using the same two groups and the same keys. A widget added
// to one of the two methods needs its counterpart in the other, and with the same byText flag if
// it is a combo box.
void MainWindow::readSettings() {
  // Done ahead of the early return below, so the first tab is also selected when there is no
  // settings file yet.
  ui->tabIOSelection->setCurrentIndex(0);

  const std::unique_ptr<QSettings> settings(openSettings());
  // Without this return, the missing keys would overwrite the defaults of the form with unticked
  // boxes, empty texts and zeros.
  if (!QFile::exists(settings->fileName())) return;

  settings->beginGroup(QStringLiteral("MainWindow"));
  restoreGeometry(settings->value(QStringLiteral("geometry")).toByteArray());
  // The version number 0 has to equal the one given to saveState; restoreState refuses a state
  // saved under another number.
  restoreState(settings->value(QStringLiteral("windowState")).toByteArray(), 0);
  settings->endGroup();

  settings->beginGroup(QStringLiteral("input"));
  QSettings* s = settings.get();
  // The three lists are filled before any row is checked, because the saved check marks are row
  // numbers in these lists.
  addFilesToList(s->value(QStringLiteral("lvInputFiles")).toStringList(), ui->lvInputFiles,
                 QStringLiteral(":/file.png"), false, false);
  addFilesToList(s->value(QStringLiteral("lvPluginScripts")).toStringList(), ui->lvPluginScripts,
                 QStringLiteral(":/plugin.png"), true, true);
  addFilesToList(s->value(QStringLiteral("lvUserScripts")).toStringList(), ui->lvUserScripts,
                 QStringLiteral(":/script.png"), true, false);
  restoreCheckedRows(s, ui->lvPluginScripts, QStringLiteral("selectedPlugins"));
  restoreCheckedRows(s, ui->lvUserScripts, QStringLiteral("selectedUserScripts"));

  restoreLineEdit(s, kKeyProperty, ui->leOutputDest);

  for (QCheckBox* box :
       {ui->cbWrite2Src, ui->cbAdvWrapping, ui->cbEncoding, ui->cbFragment, ui->cbKeepInjections,
        ui->cbOmitVersionInfo, ui->cbHTMLAnchors, ui->cbHTMLEmbedStyle, ui->cbHTMLEnclosePreTags,
        ui->cbHTMLFileNameAnchor, ui->cbHTMLIndex, ui->cbHTMLInlineCSS, ui->cbHTMLOrderedList,
        ui->cbIncLineNo, ui->cbKwCase, ui->cbLATEXBabel, ui->cbLATEXBeamer, ui->cbLATEXEscQuotes,
        ui->cbLATEXPrettySymbols, ui->cbPadZeroes, ui->cbReformat, ui->cbRTFCharStyles,
        ui->cbRTFPageColor, ui->cbWrapping, ui->cbValidateInput, ui->cbLSHover, ui->cbLSSemantic,
        ui->cbLSSyntaxErrors, ui->cbLSLegacy, ui->cbHTMLPasteMIME, ui->cbLATEXEmbedStyle,
        ui->cbTEXEmbedStyle, ui->cbSVGEmbedStyle}) {
    restoreChecked(s, kKeyProperty, box);
  }

  // These two are saved by text and the combo boxes after them by index, as in writeSettings.
  restoreComboBox(s, kKeyProperty, ui->comboEncoding, true);
  restoreComboBox(s, kKeyProperty, ui->comboFontName, true);
  for (QComboBox* box : {ui->comboFormat, ui->comboKwCase, ui->comboReformat, ui->comboRTFPageSize,
                         ui->comboSelectSyntax, ui->comboLSProfiles}) {
    restoreComboBox(s, kKeyProperty, box, false);
  }

  for (QLineEdit* edit :
       {ui->leHTMLStyleFile, ui->leHTMLStyleIncFile, ui->leLATEXStyleFile, ui->leTEXStyleFile,
        ui->leLATEXStyleIncFile, ui->leTEXStyleIncFile, ui->leSVGHeight, ui->leSVGWidth, ui->leFontSize,
        ui->leHTMLCssPrefix, ui->lePluginReadFilePath, ui->leLSWorkspace, ui->leSVGStyleFile,
        ui->leSVGStyleIncFile}) {
    restoreLineEdit(s, kKeyProperty, edit);
  }

  for (QSpinBox* box : {ui->sbLineLength, ui->sbTabWidth, ui->sbLineNoWidth, ui->sbLineNoStart}) {
    restoreIntValue(s, kKeyProperty, box);
  }

  for (QTabWidget* tabs : {ui->tabWidget, ui->tabIOSelection, ui->tabWidgetOptions}) {
    restoreTabIndex(s, kKeyProperty, tabs);
  }

  selectedThemeName = s->value(QStringLiteral("selectedTheme")).toString();
  restoreLineEdit(s, kKeyProperty, ui->leThemeSearch);
  // The default of true applies when the file exists without this key; writeSettings stores false,
  // so later reads give false.
  runFirstTime = s->value(QStringLiteral("runFirstTime"), true).toBool();
  settings->endGroup();
}

// Stores the window layout in one group and the lists and option widgets in another. Each list is
// written as all its paths, with the checked rows of plug-ins and user scripts under separate
// keys.
void MainWindow::writeSettings() {
  const std::unique_ptr<QSettings> settings(openSettings());
  QSettings* s = settings.get();

  s->beginGroup(QStringLiteral("MainWindow"));
  s->setValue(QStringLiteral("geometry"), saveGeometry());
  s->setValue(QStringLiteral("windowState"), saveState(0));
  s->endGroup();

  s->beginGroup(QStringLiteral("input"));
  QStringList inputPaths;
  // No check marks are collected for the input files, hence the null pointer.
  saveCheckedRows(ui->lvInputFiles, inputPaths, nullptr);
  s->setValue(QStringLiteral("lvInputFiles"), inputPaths);
  QStringList pluginPaths;
  // Each list needs fresh containers, since saveCheckedRows appends and does not clear.
  QVariantList checkedPlugins;
  saveCheckedRows(ui->lvPluginScripts, pluginPaths, &checkedPlugins);
  s->setValue(QStringLiteral("lvPluginScripts"), pluginPaths);
  s->setValue(QStringLiteral("selectedPlugins"), checkedPlugins);
  QStringList scriptPaths;
  QVariantList checkedScripts;
  saveCheckedRows(ui->lvUserScripts, scriptPaths, &checkedScripts);
  s->setValue(QStringLiteral("lvUserScripts"), scriptPaths);
  s->setValue(QStringLiteral("selectedUserScripts"), checkedScripts);

  for (QCheckBox* box :
       {ui->cbWrite2Src, ui->cbAdvWrapping, ui->cbEncoding, ui->cbFragment, ui->cbKeepInjections,
        ui->cbOmitVersionInfo, ui->cbHTMLAnchors, ui->cbHTMLEmbedStyle, ui->cbHTMLEnclosePreTags,
        ui->cbHTMLFileNameAnchor, ui->cbHTMLIndex, ui->cbHTMLInlineCSS, ui->cbHTMLOrderedList,
        ui->cbHTMLPasteMIME, ui->cbIncLineNo, ui->cbKwCase, ui->cbLATEXBabel, ui->cbLATEXBeamer,
        ui->cbLATEXEscQuotes, ui->cbLATEXPrettySymbols, ui->cbLATEXEmbedStyle, ui->cbTEXEmbedStyle,
        ui->cbSVGEmbedStyle, ui->cbPadZeroes, ui->cbReformat, ui->cbRTFCharStyles, ui->cbRTFPageColor,
        ui->cbWrapping, ui->cbValidateInput, ui->cbLSHover, ui->cbLSSemantic, ui->cbLSSyntaxErrors,
        ui->cbLSLegacy}) {
    saveChecked(s, kKeyProperty, box);
  }

  for (QComboBox* box : {ui->comboFormat, ui->comboKwCase, ui->comboReformat, ui->comboRTFPageSize,
                         ui->comboSelectSyntax, ui->comboLSProfiles}) {
    saveComboBox(s, kKeyProperty, box, false);
  }
  saveComboBox(s, kKeyProperty, ui->comboEncoding, true);
  saveComboBox(s, kKeyProperty, ui->comboFontName, true);

  for (QLineEdit* edit :
       {ui->leOutputDest, ui->leThemeSearch, ui->leHTMLCssPrefix, ui->leHTMLStyleFile,
        ui->leHTMLStyleIncFile, ui->leLATEXStyleFile, ui->leLATEXStyleIncFile, ui->leTEXStyleFile,
        ui->leTEXStyleIncFile, ui->leSVGStyleFile, ui->leSVGStyleIncFile, ui->leSVGWidth,
        ui->leSVGHeight, ui->leFontSize, ui->lePluginReadFilePath, ui->leLSWorkspace}) {
    saveLineEdit(s, kKeyProperty, edit);
  }

  for (QSpinBox* box : {ui->sbLineLength, ui->sbTabWidth, ui->sbLineNoWidth, ui->sbLineNoStart}) {
    // Stored as a plain number under the object name, which is how restoreIntValue reads it back.
    s->setValue(keyOf(box, kKeyProperty), box->value());
  }
  for (QTabWidget* tabs : {ui->tabWidget, ui->tabIOSelection, ui->tabWidgetOptions}) {
    s->setValue(keyOf(tabs, kKeyProperty), tabs->currentIndex());
  }

  s->setValue(QStringLiteral("selectedTheme"), selectedThemeName);
  s->setValue(QStringLiteral("runFirstTime"), false);
  s->endGroup();
  // Writes pending changes to the file now instead of leaving that to the destructor of QSettings.
  s->sync();
}
