// The script pools of MainWindow: plug-ins and the user's own definitions
// and themes.
#include "mainwindow.h"

#include <exception>
#include <string>

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMessageBox>
#include <QStatusBar>

#include "luabinding/luabinding.h"
#include "ui_mainwindow.h"

namespace {

// Runs the script at path in a bare interpreter and returns its Description;
// false with the error's text in message when the run or the read fails.
bool readScriptDescription(const QString& path, QString& description, QString& message) {
  // A new interpreter for each call keeps the globals of one script out of the next. The
  // description is assigned only after both the run and the read have succeeded, so a failure
  // leaves it as it was.
  try {
    LuaBinding::LuaState state(true);
    state.runChunk(false, path.toUtf8().toStdString());
    description = QString::fromStdString(state["Description"].read().toString());
    return true;
  } catch (const LuaBinding::LuaError& error) {
    message = QString::fromStdString(error.what());
  } catch (const std::exception& error) {
    message = QString::fromStdString(error.what());
  }
  return false;
}

}  // namespace

QString MainWindow::pluginDirPath() {
  return QDir::toNativeSeparators(dataFilePath(QStringLiteral("plugins")));
}

// A cancelled dialog returns an empty path, which leaves the text of edit unchanged; a null edit
// is skipped too.
void MainWindow::chooseFileInto(QLineEdit* edit, const QString& caption, const QString& filter) {
  const QString path = QFileDialog::getOpenFileName(this, caption, QString(), filter);
  if (!path.isEmpty() && edit) edit->setText(path);
}

// Scans from the top and returns the path of the first checked row that ends with kind, letter
// case included: for "theme", a checked dark.theme matches and a checked ada.lang does not. A null
// string means that no row matched. onUserScriptChanged unchecks rivals with the same suffix, so
// the row order rarely matters.
QString MainWindow::checkedUserScript(const QString& kind) const {
  for (int row = 0; row < ui->lvUserScripts->count(); ++row) {
    const QListWidgetItem* item = ui->lvUserScripts->item(row);
    const QString path = item->data(Qt::UserRole).toString();
    if (item->checkState() == Qt::Checked && path.endsWith(kind)) return path;
  }
  return QString();
}

// ---- plug-ins ----

void MainWindow::on_pbSelectPlugin_clicked() {
  const QStringList paths = QFileDialog::getOpenFileNames(
      this, tr("Select one or more plug-ins"), pluginDirPath(), QStringLiteral("*.lua"));
  addFilesToList(paths, ui->lvPluginScripts, QStringLiteral(":/plugin.png"), true, true);
}

void MainWindow::on_pbClearSelPlugin_clicked() {
  // Deleting a QListWidgetItem also takes it out of its list. selectedItems() returns a list of
  // its own, so the deletions do not disturb the iteration.
  qDeleteAll(ui->lvPluginScripts->selectedItems());
  ui->lblPluginDescription->clear();
  updatePreview();
}

void MainWindow::on_pbClearAllPlugins_clicked() {
  ui->lvPluginScripts->clear();
  ui->lblPluginDescription->clear();
  updatePreview();
}

void MainWindow::on_lvPluginScripts_itemClicked(QListWidgetItem* item) {
  if (!item) return;
  QString description;
  QString message;
  // A script that fails leaves the description of the previous one in the label.
  if (!readScriptDescription(item->data(Qt::UserRole).toString(), description, message)) {
    QMessageBox::warning(this, tr("Plug-In error"), message, QMessageBox::Ok);
    return;
  }
  ui->lblPluginDescription->setText(description);
  statusBar()->showMessage(tr("Some plug-in effects may not be visible in the preview."));
}

void MainWindow::on_pbPluginReadFilePath_clicked() {
  chooseFileInto(ui->lePluginReadFilePath, tr("Choose a plug-in input file"), QStringLiteral("*"));
  updatePreview();
}

// ---- user scripts ----

void MainWindow::on_pbSelectScript_clicked() {
  // The line feed in the filter text separates two filters, so the dialog offers definitions and
  // themes as alternatives.
  const QStringList paths = QFileDialog::getOpenFileNames(
      this, tr("Select one or more syntax or theme scripts"), QString(),
      tr("Language definitions (*.lang)\nColour themes (*.theme)"));
  addFilesToList(paths, ui->lvUserScripts, QStringLiteral(":/script.png"), true, false);
}

void MainWindow::on_pbClearSelScript_clicked() {
  const QList<QListWidgetItem*> selected = ui->lvUserScripts->selectedItems();
  for (QListWidgetItem* item : selected) {
    // The path is stored in the item, so the watch has to be dropped before the item is deleted.
    scriptWatcher.removePath(item->data(Qt::UserRole).toString());
    delete item;
  }
  ui->lblScriptDescription->clear();
  plausibility();
  updatePreview();
}

void MainWindow::on_pbClearAllScripts_clicked() {
  ui->lvUserScripts->clear();
  // The watcher keeps its own list of files, so emptying the widget does not end the watching. The
  // check for an empty list is there because Qt prints a warning when removePaths gets nothing to
  // remove.
  const QStringList watched = scriptWatcher.files();
  if (!watched.isEmpty()) scriptWatcher.removePaths(watched);
  ui->lblScriptDescription->clear();
  plausibility();
  updatePreview();
}

void MainWindow::on_lvUserScripts_itemClicked(QListWidgetItem* item) {
  if (!item) return;
  QString description;
  QString message;
  if (!readScriptDescription(item->data(Qt::UserRole).toString(), description, message)) {
    QMessageBox::warning(this, tr("User script error"), message, QMessageBox::Ok);
    return;
  }
  ui->lblScriptDescription->setText(description);
}

// Keeps the watched files in step with the check marks and allows one checked script per suffix:
// checking b.theme while a.theme is checked unchecks a.theme, but leaves ada.lang alone.
void MainWindow::onUserScriptChanged(QListWidgetItem* item) {
  if (!item) return;
  const QString path = item->data(Qt::UserRole).toString();
  if (item->checkState() != Qt::Checked) {
    scriptWatcher.removePath(path);
    return;
  }
  scriptWatcher.addPath(path);
  const QString kind = QFileInfo(path).suffix();
  for (int row = 0; row < ui->lvUserScripts->count(); ++row) {
    QListWidgetItem* other = ui->lvUserScripts->item(row);
    // Without the test for item itself, the row just checked would be unchecked again, as its
    // suffix equals kind.
    if (other == item || other->checkState() != Qt::Checked) continue;
    if (QFileInfo(other->data(Qt::UserRole).toString()).suffix() == kind) {
      // When this change is reported back to this method, the unchecked branch above ends the
      // watch on the other file.
      other->setCheckState(Qt::Unchecked);
    }
  }
}
