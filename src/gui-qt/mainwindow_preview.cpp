// The HTML preview of the current input or of the clipboard text.
#include <exception>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QTextCursor>

#include "generators/htmlgenerator.h"
#include "mainwindow.h"
#include "ui_mainwindow.h"

namespace {

// A file preview shows at most this many lines.
constexpr int kPreviewLineLimit = 1000;
// Theme contrasts below this ratio are marked with "!".
constexpr float kContrastThreshold = 4.5f;

}  // namespace

bool MainWindow::prepareSecondPass(sorvane::CodeGenerator* generator) {
  // If the plugin cannot be written, the generator is left untouched. Otherwise the cache is
  // cleared before the plugin is loaded, and updatePreview() loads the syntax again on its next
  // pass.
  if (!generator->writeTwoPassPlugin(QFile::encodeName(twoPassPluginPath).toStdString())) return false;
  generator->clearSyntaxCache();
  generator->loadPlugin(QFile::encodeName(twoPassPluginPath).toStdString());
  return true;
}

void MainWindow::updatePreview() {
  // The sender decides between file and clipboard mode. Only the paste button and the input list
  // switch it; a direct call, with no sender, or a signal from another widget refreshes whatever
  // was shown last.
  const QObject* source = sender();
  if (source != nullptr && (source == ui->pbPasteFromCB || source == ui->lvInputFiles))
    clipboardPreview = source == ui->pbPasteFromCB;

  // These checks come before the wait cursor is set, so leaving early needs no clean-up and keeps
  // the old preview.
  if (selectedThemeName.isEmpty()) return;
  if (clipboardPreview && clipboardText.isEmpty()) return;
  QListWidgetItem* current = ui->lvInputFiles->currentItem();
  if (!clipboardPreview && current == nullptr) return;

  // setHtml() resets the scroll bars. The positions are kept so that changing an option or theme
  // does not move the reader away from the place being compared.
  const int verticalPosition = ui->browserPreview->verticalScrollBar()->value();
  const int horizontalPosition = ui->browserPreview->horizontalScrollBar()->value();
  setCursor(Qt::WaitCursor);

  sorvane::HtmlGenerator generator;
  generator.setEmbedStyle(true);
  generator.setInlineCss(true);
  // Only files are cut off at the limit; clipboard text is converted whole.
  if (!clipboardPreview) generator.setLineLimit(kPreviewLineLimit);
  applyGeneratorOptions(&generator, true);

  QString name;
  std::string corePath;
  std::string syntax;
  if (clipboardPreview) {
    // Clipboard text has no file name to derive a syntax from, so the combo box entry decides.
    // corePath stays empty in this mode.
    name = tr("clipboard data");
    syntax = syntaxForFile(ui->comboSelectSyntax->currentData(Qt::UserRole).toString().toStdString(),
                           std::string());
  } else {
    const QString path = current->data(Qt::UserRole).toString();
    name = QFileInfo(path).fileName();
    corePath = corePathOf(path);
    syntax = syntaxForFile(fileSuffix(corePath), corePath);
  }

  const QString userDefinition = checkedUserScript(QStringLiteral("lang"));
  QString syntaxNote;
  QString definitionPath;
  // A user script wins over the detected syntax for the definition file, but syntax keeps the
  // detected name, which is compared with the server profile below.
  if (!userDefinition.isEmpty()) {
    definitionPath = userDefinition;
    syntaxNote = tr("(user script)");
  } else {
    definitionPath = langDefPath(syntax);
  }
  definitionPath = shortPathName(definitionPath);
  QString themeNote;
  if (!checkedUserScript(QStringLiteral("theme")).isEmpty()) themeNote = tr("(user script)");

  bool serverInUse = false;
  try {
    QString previewText;
    bool shown = true;
    // Normally one pass is enough. A second runs only if the generator asks for it after
    // converting, and the loop never goes beyond two.
    for (int pass = 1; pass <= 2; ++pass) {
      // Each pass loads the definition again, the second one with the plugin from
      // prepareSecondPass() in place. A result of 1 ends the loop and leaves the browser content
      // as it was.
      if (generator.loadSyntax(QFile::encodeName(definitionPath).toStdString(), false) == 1) {
        statusBar()->showMessage(tr("Preview of \"%1\" not possible.").arg(name));
        shown = false;
        break;
      }

      // The notes are extended with +=, so running this twice would append the categories twice.
      if (pass == 1) {
        syntaxNote += QStringLiteral(" [%1]").arg(QString::fromStdString(generator.languageCategories()));
        themeNote += QStringLiteral(" [%1]").arg(QString::fromStdString(generator.colourThemeCategories()));
        // Plain text keeps a file name containing "<" or "&" from being read as markup.
        ui->lbPreview->setTextFormat(Qt::PlainText);
        ui->lbPreview->setText(tr("Preview (%1):").arg(name));
        const float contrast = generator.themeContrast();
        const QString syntaxPart =
            tr("Current syntax: %1 %2")
                .arg(QString::fromStdString(generator.languageDescription()), syntaxNote);
        const QString themePart =
            tr("Current theme: %1 %2")
                .arg(QString::fromStdString(generator.colourThemeDescription()), themeNote);
        // The comparison uses the exact ratio and the text a rounded one: 4.496 is shown as "4.50
        // !", while 4.5 gets no mark.
        const QString contrastPart =
            tr("Contrast: %1 %2")
                .arg(QString::number(static_cast<double>(contrast), 'f', 2),
                     contrast < kContrastThreshold ? QStringLiteral("!") : QString());
        statusBar()->showMessage(QStringLiteral("%1 | %2 | %3").arg(syntaxPart, themePart, contrastPart));
      }

      serverInUse = false;
      // initLanguageServer() stands last, so a server is started only for a file whose syntax
      // matches the profile and with a feature checked. If the start fails, the preview goes on
      // without it.
      if (!clipboardPreview && (ui->cbLSSemantic->isChecked() || ui->cbLSHover->isChecked()) &&
          !corePath.empty() && syntax == lsSyntax && initLanguageServer(&generator, false)) {
        // Marks, hover and tokens have to be set up before the conversion, which produces the text
        // that uses them.
        generator.setServerErrorMarks(ui->cbLSSyntaxErrors->isChecked());
        generator.setHoverRequests(ui->cbLSHover->isChecked());
        generator.openDocumentOnServer(corePath, syntax);
        if (ui->cbLSSemantic->isChecked()) generator.fetchSemanticTokens(corePath, syntax);
        serverInUse = true;
      }

      const std::string converted = clipboardPreview ? generator.convertString(clipboardText.toStdString())
                                                     : generator.convertFileToString(corePath);
      // Has to follow the conversion; a report that is not empty replaces the syntax and theme
      // line in the status bar.
      if (serverInUse) showLanguageServerReport(&generator, name);
      previewText = QString::fromStdString(converted);
      if (ui->cbEncoding->isChecked() &&
          ui->comboEncoding->currentText().compare(QStringLiteral("utf-8"), Qt::CaseInsensitive) == 0) {
        // For UTF-8 the text is cut at the first null character: "ab", null, "cd" becomes "ab".
        const int nul = previewText.indexOf(QChar(0));
        if (nul >= 0) previewText.truncate(nul);
      }

      // Leaving here keeps serverInUse set, so the document is closed after the loop.
      if (pass == 2 || !generator.needsSecondPass()) break;
      // The second pass opens the document again.
      if (serverInUse) generator.closeDocumentOnServer(corePath, syntax);
      // The document is closed by now. Clearing the flag prevents a second close if the next
      // loadSyntax() fails and breaks out.
      serverInUse = false;
      prepareSecondPass(&generator);
    }
    // Shown once after the loop, so the result of a first pass that needs a second never appears.
    if (shown) ui->browserPreview->setHtml(previewText);

    generator.resetPersistentSyntaxState();
    if (serverInUse) generator.closeDocumentOnServer(corePath, syntax);
  } catch (const std::exception& error) {
    // A Lua error of a hook or a bad reply of a language server: the preview
    // keeps its old content and the status bar names the error.
    statusBar()->showMessage(tr("Preview of \"%1\" not possible.").arg(name) + QLatin1Char(' ') +
                             QString::fromStdString(error.what()));
    // The reset in the try block is skipped by an exception, so it is repeated here.
    generator.resetPersistentSyntaxState();
  }

  // Reached after success and failure alike, so scroll positions and cursor are restored in every
  // case that got past the early returns.
  ui->browserPreview->verticalScrollBar()->setValue(verticalPosition);
  ui->browserPreview->horizontalScrollBar()->setValue(horizontalPosition);
  setCursor(Qt::ArrowCursor);
}

void MainWindow::on_browserPreview_selectionChanged() {
  const QTextCursor cursor = ui->browserPreview->textCursor();
  // Equal start and end mean that nothing is selected, so there is no range to copy.
  ui->cbCopyRange->setEnabled(cursor.selectionStart() != cursor.selectionEnd());
}
