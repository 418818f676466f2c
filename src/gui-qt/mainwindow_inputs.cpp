// The choosers of MainWindow: the input file list with drag and drop, the
// output directory and style include files, the theme cards and the syntax
// palette.
#include "mainwindow.h"

#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QMimeData>
#include <QUrl>

#include "syntaxpalette.h"
#include "themefilterproxymodel.h"
#include "themelistmodel.h"
#include "ui_mainwindow.h"

// ---- input list ----

void MainWindow::addFilesToList(const QStringList& paths, QListWidget* list,
                                const QString& iconPath, bool checkable, bool showBaseName) {
  // Callers may pass a null list; nothing is added then.
  if (!list) return;
  for (const QString& path : paths) {
    bool known = false;
    // A path counts as known only if its text matches exactly, so "/a/x.c" and "/a//x.c" give two
    // entries. Items are appended at once, so a path repeated within the same call is caught as
    // well.
    for (int row = 0; row < list->count() && !known; ++row) {
      known = list->item(row)->data(Qt::UserRole).toString() == path;
    }
    if (known) continue;

    const QFileInfo info(path);
    // baseName() stops at the first dot, so "/t/a.b.theme" is shown as "a", while fileName() keeps
    // "a.b.theme".
    const QString text = showBaseName ? info.baseName() : info.fileName();
    // An empty path, a path ending in a slash, or a dot file such as "/t/.x" shown by base name
    // gives no text and is skipped.
    if (text.isEmpty()) continue;

    auto* item = new QListWidgetItem(QIcon(iconPath), text);
    // The label is not unique and cannot lead back to the file. The full path under Qt::UserRole
    // is what the duplicate check above and updatePreview() read.
    item->setData(Qt::UserRole, path);
    item->setToolTip(path);
    // Qt draws a check box only for an item that has a check state, so the plain input list leaves
    // it unset.
    if (checkable) item->setCheckState(Qt::Unchecked);
    list->addItem(item);
  }
}

void MainWindow::openFiles() {
  // Cancelling the dialog returns an empty list, which makes the next call do nothing.
  const QStringList paths = QFileDialog::getOpenFileNames(
      this, tr("Select one or more files to open"), QString(), openFileFilter);
  addFilesToList(paths, ui->lvInputFiles, QStringLiteral(":/file.png"), false, false);
}

// Drags are accepted here and in dragMoveEvent() whatever they carry; the data is looked at only
// in dropEvent(), which adds nothing unless there are URLs.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) { event->acceptProposedAction(); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) { event->acceptProposedAction(); }

void MainWindow::dragLeaveEvent(QDragLeaveEvent* event) { event->accept(); }

void MainWindow::dropEvent(QDropEvent* event) {
  const QMimeData* mime = event->mimeData();
  if (mime && mime->hasUrls()) {
    QStringList paths;
    // toLocalFile() gives an empty string for a URL that is not a local file, and addFilesToList()
    // drops such entries.
    for (const QUrl& url : mime->urls()) paths << url.toLocalFile();
    addFilesToList(paths, ui->lvInputFiles, QStringLiteral(":/file.png"), false, false);
  }
  event->acceptProposedAction();
}

// Deleting a QListWidgetItem also takes it out of its list. selectedItems() returns a separate
// list of pointers, so the deletions do not disturb the iteration.
void MainWindow::on_pbClearSelection_clicked() { qDeleteAll(ui->lvInputFiles->selectedItems()); }

void MainWindow::on_pbClearAll_clicked() { ui->lvInputFiles->clear(); }

// ---- output directory and style include files ----

void MainWindow::on_pbOutputDest_clicked() {
  const QString dir = QFileDialog::getExistingDirectory(
      this, tr("Select destination directory"), QStringLiteral("/home"),
      QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  // A cancelled dialog returns an empty string; the test keeps the directory entered before.
  if (!dir.isEmpty()) ui->leOutputDest->setText(dir);
}

void MainWindow::on_pbBrowseOutDir_clicked() {
  QDesktopServices::openUrl(QUrl::fromLocalFile(ui->leOutputDest->text()));
}

void MainWindow::on_pbHTMLChooseStyleIncFile_clicked() {
  chooseFileInto(ui->leHTMLStyleIncFile, tr("Choose a style include file"), QStringLiteral("*.css"));
}

void MainWindow::on_pbSVGChooseStyleIncFile_clicked() {
  chooseFileInto(ui->leSVGStyleIncFile, tr("Choose a style include file"), QStringLiteral("*.css"));
}

void MainWindow::on_pbLATEXChooseStyleIncFile_clicked() {
  chooseFileInto(ui->leLATEXStyleIncFile, tr("Choose a style include file"), QStringLiteral("*.sty"));
}

void MainWindow::on_pbTEXChooseStyleIncFile_clicked() {
  chooseFileInto(ui->leTEXStyleIncFile, tr("Choose a style include file"), QStringLiteral("*.sty"));
}

// ---- theme cards ----

void MainWindow::selectTheme(const QString& name) {
  if (!themeModel || !themeProxy) return;
  // An unknown name falls back to the first row, so a theme is selected whenever the model has
  // rows. With an empty model the stored name stays as it is.
  int row = themeModel->indexOfTheme(name);
  if (row < 0) {
    if (themeModel->rowCount() == 0) return;
    row = 0;
  }
  const QModelIndex source = themeModel->index(row, 0);
  // The name is stored before the view changes. onThemeCurrentChanged() then finds it equal and
  // returns, so selecting a theme from code does not refresh the preview.
  selectedThemeName = source.data(ThemeListModel::NameRole).toString();

  // Rows of the model and of the filtered view differ, so the index has to be mapped. It is
  // invalid when the search text hides the theme; the view then shows no selection while
  // selectedThemeName keeps the choice.
  const QModelIndex shown = themeProxy->mapFromSource(source);
  if (shown.isValid()) {
    ui->lvThemes->setCurrentIndex(shown);
    ui->lvThemes->scrollTo(shown, QAbstractItemView::EnsureVisible);
  } else if (ui->lvThemes->selectionModel()) {
    ui->lvThemes->selectionModel()->clear();
  }
}

void MainWindow::onThemeCurrentChanged(QModelIndex current) {
  // An invalid index arrives when the selection is cleared, and changes during filtering come from
  // rows vanishing rather than from a choice by the user. Neither may overwrite selectedThemeName.
  if (filteringThemes || !current.isValid()) return;
  const QString name = current.data(ThemeListModel::NameRole).toString();
  if (name == selectedThemeName) return;
  selectedThemeName = name;
  updatePreview();
}

void MainWindow::filterThemes(const QString& text) {
  // The flag must cover both calls, since each can move the current index. If "dark" is selected
  // and the search hides it, the name survives and the card is selected again once the text
  // matches it.
  filteringThemes = true;
  if (themeProxy) themeProxy->setSearchText(text);
  selectTheme(selectedThemeName);
  filteringThemes = false;
}

// ---- syntax palette ----

void MainWindow::showSyntaxPalette() {
  if (syntaxPalette) syntaxPalette->popup(ui->tbSelectSyntax, ui->comboSelectSyntax->currentIndex());
}

void MainWindow::updateSyntaxButtonText() {
  // The button mirrors the combo box, which holds the actual choice; updatePreview() reads the
  // syntax from the combo box.
  ui->tbSelectSyntax->setText(ui->comboSelectSyntax->currentText());
}
