// Conversion of clipboard text or of the selected input onto the clipboard.
#include <exception>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>

#include "engine/codegenerator.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

// Converts either pasted clipboard text or the current input row into the chosen output format and
// puts the result back on the clipboard. Pasting stores the text in clipboardText and refreshes
// the preview, and a later clipboard conversion reads that stored text, not the live clipboard, so
// a paste has to come first. Both copy slots end in one shared function, which sets up a fresh
// generator, runs one or two passes and publishes the result after the passes are over.
void MainWindow::on_pbPasteFromCB_clicked() {
  QClipboard* clipboard = QApplication::clipboard();
  if (clipboard == nullptr) return;
  clipboardText = clipboard->text(QClipboard::Clipboard);
  updatePreview();
  ui->pbCopyToCP->setEnabled(!clipboardText.isEmpty());
}

void MainWindow::on_pbCopyToCP_clicked() { copyConversionToClipboard(true); }

void MainWindow::on_pbCopyFile2CP_clicked() { copyConversionToClipboard(false); }

// Works by pressing the two buttons in turn. The paste handler enables pbCopyToCP for non-empty
// text and disables it otherwise, and click() on a disabled button does nothing, so an empty
// clipboard ends the sequence after the paste.
void MainWindow::on_pbCopyAndPaste_clicked() {
  ui->pbPasteFromCB->click();
  ui->pbCopyToCP->click();
}

void MainWindow::copyConversionToClipboard(bool fromClipboard) {
  QListWidgetItem* current = ui->lvInputFiles->currentItem();
  if (fromClipboard && clipboardText.isEmpty()) return;
  // Past this check current is not null in the file branch, which reads its path without testing
  // again. Both checks come before the wait cursor is set, so they can return without restoring
  // it.
  if (!fromClipboard && current == nullptr) return;

  setCursor(Qt::WaitCursor);
  const int type = outputType();
  std::unique_ptr<sorvane::CodeGenerator> generator(sorvane::CodeGenerator::createGenerator(type));
  if (!generator) {
    setCursor(Qt::ArrowCursor);
    return;
  }
  applyGeneratorOptions(generator.get(), false);

  QString name;
  std::string corePath;
  std::string syntax;
  bool serverWanted = false;
  if (fromClipboard) {
    name = tr("clipboard data");
    // Pasted text has no path, so the data of the chosen syntax entry takes the place of the file
    // suffix and the path stays empty.
    syntax = syntaxForFile(ui->comboSelectSyntax->currentData(Qt::UserRole).toString().toStdString(),
                           std::string());
    if (ui->cbCopyRange->isEnabled() && ui->cbCopyRange->isChecked()) {
      const QTextCursor selection = ui->browserPreview->textCursor();
      if (selection.selectionStart() != selection.selectionEnd()) {
        const QTextDocument* document = ui->browserPreview->document();
        const int first = document->findBlock(selection.selectionStart()).blockNumber();
        const int last = document->findBlock(selection.selectionEnd() - 1).blockNumber();
        const int count = last - first + 1;
        if (count > 0) {
          generator->setFirstLine(first + 1);
          generator->setLineLimit(count);
        }
      }
    }
  } else {
    const QString shortPath = shortPathName(current->data(Qt::UserRole).toString());
    name = shortPath;
    corePath = QFile::encodeName(shortPath).toStdString();
    syntax = syntaxForFile(fileSuffix(corePath), corePath);
    generator->setDocumentTitle(QFileInfo(shortPath).fileName().toStdString());
    // The server serves one syntax, so it is used for a file whose detected syntax equals
    // lsSyntax. Clipboard text leaves this flag false, having no file to open on the server.
    serverWanted = (ui->cbLSSemantic->isChecked() || ui->cbLSHover->isChecked()) && !corePath.empty() &&
                   syntax == lsSyntax;
  }

  QString definitionPath = checkedUserScript(QStringLiteral("lang"));
  if (definitionPath.isEmpty()) definitionPath = langDefPath(syntax);
  definitionPath = shortPathName(definitionPath);

  bool serverInUse = false;
  try {
    std::string converted;
    bool ready = true;
    for (int pass = 1; pass <= 2; ++pass) {
      if (generator->loadSyntax(QFile::encodeName(definitionPath).toStdString(), false) == 1) {
        statusBar()->showMessage(tr("Conversion of \"%1\" not possible.").arg(name));
        ready = false;
        break;
      }
      applyEncoding(generator.get(), definitionPath);

      // Cleared in each pass, so that after the loop the flag tells whether the last pass left a
      // document open on the server.
      serverInUse = false;
      if (serverWanted && initLanguageServer(generator.get(), false)) {
        generator->setServerErrorMarks(ui->cbLSSyntaxErrors->isChecked());
        generator->setHoverRequests(ui->cbLSHover->isChecked());
        generator->openDocumentOnServer(corePath, syntax);
        if (ui->cbLSSemantic->isChecked()) generator->fetchSemanticTokens(corePath, syntax);
        serverInUse = true;
      }

      converted = fromClipboard ? generator->convertString(clipboardText.toStdString())
                                : generator->convertFileToString(corePath);
      if (serverInUse) showLanguageServerReport(generator.get(), name);

      if (pass == 2 || !generator->needsSecondPass()) break;
      // The second pass opens the document again.
      if (serverInUse) generator->closeDocumentOnServer(corePath, syntax);
      serverInUse = false;
      prepareSecondPass(generator.get());
    }

    QClipboard* clipboard = QApplication::clipboard();
    // A definition that could not be loaded clears ready, and the previous clipboard content then
    // stays as it was.
    if (ready && clipboard != nullptr) {
      const QString text = QString::fromStdString(converted);
      if (type == 4) {
        auto* mime = new QMimeData;
        // Linux applications look for the MIME types, others for the name.
        const QByteArray rtf = text.toLatin1();
        for (const char* format : {"Rich Text Format", "text/rtf", "application/rtf"})
          mime->setData(QString::fromLatin1(format), rtf);
        // The clipboard takes ownership of the QMimeData object, so it must not be deleted here.
        clipboard->setMimeData(mime, QClipboard::Clipboard);
      } else if ((type == 0 || type == 1) && ui->cbHTMLPasteMIME->isChecked()) {
        // The document is the core's UTF-8 text; whatever the output
        // encoding, it goes over as decoded, up to its first NUL.
        QString html = text;
        const int nul = html.indexOf(QChar(0));
        if (nul >= 0) html.truncate(nul);
        auto* mime = new QMimeData;
        mime->setHtml(html);
        clipboard->setMimeData(mime, QClipboard::Clipboard);
      } else {
        clipboard->setText(text, QClipboard::Clipboard);
      }
    }

    generator->resetPersistentSyntaxState();
    if (serverWanted && serverInUse) generator->closeDocumentOnServer(corePath, syntax);
  } catch (const std::exception& error) {
    showPlainMessage(true, tr("Conversion error"),
                     tr("Could not convert %1:\n%2").arg(name, QString::fromStdString(error.what())));
    // An exception skips the reset at the end of the try block, so it is repeated here.
    generator->resetPersistentSyntaxState();
  }
  setCursor(Qt::ArrowCursor);
}
