// The language-server settings of MainWindow: the lsp.conf reader, the
// profile choice and the server start.
#include "mainwindow.h"

#include <exception>
#include <memory>
#include <utility>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>

#include "definitions/configscript.h"
#include "engine/codegenerator.h"
#include "generators/htmlgenerator.h"
#include "luabinding/luabinding.h"
#include "ui_mainwindow.h"

// Moves language-server settings between the profile list, the form and the ls fields, and starts
// the server from those fields. The profiles have to be read into serverProfiles before
// loadLSProfile() can find the chosen one and copy it. Edits to the executable flow back into
// lsExecutable, so a start uses the text in the form. initLanguageServer() serves two uses: with
// showResult it is a trial that queries the server, stops it and updates the check boxes; without
// it the server is left running for the caller's conversion.
bool MainWindow::readServerProfiles() {
  const std::string path =
      QFile::encodeName(shortPathName(dataFilePath(QStringLiteral("lsp.conf")))).toStdString();
  QString failure;
  try {
    sorvane::readServerProfileList(path, serverProfiles);
    return true;
  } catch (const LuaBinding::LuaError& error) {
    failure = QString::fromStdString(error.what());
  } catch (const std::exception& error) {
    failure = QString::fromStdString(error.what());
  }
  // Both kinds of exception end in the same warning and a false result, so the caller need not
  // handle any error of its own.
  QMessageBox::warning(this, QStringLiteral("Configuration error"), failure, QMessageBox::Ok);
  return false;
}

void MainWindow::loadLSProfile() {
  // The icons and disabled boxes of an earlier trial belong to the previous server, so they are
  // reset for each choice. The check marks stay, and plausibility() derives the dependent widgets
  // from them.
  ui->cbLSHover->setIcon(QIcon());
  ui->cbLSSemantic->setIcon(QIcon());
  ui->cbLSHover->setEnabled(true);
  ui->cbLSSemantic->setEnabled(true);
  plausibility();

  // The first entry stands for no profile. Without a syntax name, updatePreview() finds no match
  // with lsSyntax for a file of known syntax and starts no server.
  if (ui->comboLSProfiles->currentIndex() == 0) {
    lsProfileName.clear();
    lsSyntax.clear();
    lsOptions.clear();
    lsDelay = 0;
    // lsExecutable is not cleared here directly; emptying the edit does it through
    // on_leLSExec_textChanged().
    ui->leLSExec->clear();
    return;
  }

  lsProfileName = ui->comboLSProfiles->currentText().toStdString();
  // A combo box without a current entry has index -1, passes the test above and ends here with an
  // empty text.
  if (lsProfileName.empty()) return;
  const auto found = serverProfiles.find(lsProfileName);
  if (found == serverProfiles.end()) return;
  const LanguageServerProfile& profile = found->second;
  lsExecutable = profile.executable;
  lsSyntax = profile.syntax;
  lsOptions = profile.options;
  lsDelay = profile.delay;
  ui->cbLSLegacy->setChecked(profile.legacy);
  ui->leLSExec->setText(QString::fromStdString(profile.executable));
}

void MainWindow::on_leLSExec_textChanged() {
  // A path typed by hand replaces only the executable; syntax, options and delay still come from
  // the profile.
  lsExecutable = ui->leLSExec->text().toStdString();
}

void MainWindow::on_pbSelExecutable_clicked() {
  chooseFileInto(ui->leLSExec, tr("Choose the Language Server executable"), QStringLiteral("*"));
}

void MainWindow::on_pbSelWorkspace_clicked() {
  const QString dir = QFileDialog::getExistingDirectory(
      this, tr("Select workspace directory"), QStringLiteral("/home"),
      QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  if (!dir.isEmpty()) ui->leLSWorkspace->setText(dir);
}

bool MainWindow::initLanguageServer(sorvane::CodeGenerator* generator, bool showResult) {
  if (!generator) return false;

  int result = 0;
  bool hover = false;
  bool semantic = false;
  // The window repaints while the conversion waits for the server; input
  // and file-watcher events wait until the conversion is done.
  generator->setLanguageServerWaitHook([] {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
  });
  try {
    result = generator->startLanguageServer(lsExecutable, lsOptions,
                                            ui->leLSWorkspace->text().toStdString(), lsSyntax,
                                            lsDelay, ui->cbLSDebug->isChecked() ? 2 : 0,
                                            ui->cbLSLegacy->isChecked());
    // The capabilities are read while the server runs and kept in locals, since it is stopped
    // before the result is shown.
    if (result == 0 && showResult) {
      hover = generator->serverProvidesHover();
      semantic = generator->serverProvidesSemanticTokens();
      generator->stopLanguageServer();
    }
  } catch (const std::exception& error) {
    // Exceptions end here as a message and false, so callers such as updatePreview() simply go on
    // without a server.
    QMessageBox::critical(this, QStringLiteral("LSP Error"),
                          tr("Language server initialization failed") + QStringLiteral("\n") +
                              QString::fromStdString(error.what()),
                          QMessageBox::Ok);
    return false;
  }

  if (result == 1) {
    QMessageBox::critical(this, QStringLiteral("LSP Error"),
                          tr("Language server connection failed"), QMessageBox::Ok);
    return false;
  }
  if (result == 2) {
    QMessageBox::critical(this, QStringLiteral("LSP Error"),
                          tr("Language server initialization failed"), QMessageBox::Ok);
    return false;
  }
  // Other non-zero results fail without a message.
  if (result != 0) return false;
  // From here the server is running, and the caller has to open and close its documents.
  if (!showResult) return true;

  const auto showCapability = [](QCheckBox* box, bool offered) {
    box->setIcon(QIcon(offered ? QStringLiteral(":/ls_supported.png")
                               : QStringLiteral(":/ls_not_supported.png")));
    // A feature that is not offered is also unchecked, so a later preview does not request it. The
    // box stays disabled until loadLSProfile() enables it again.
    box->setChecked(offered);
    box->setEnabled(offered);
  };
  showCapability(ui->cbLSHover, hover);
  showCapability(ui->cbLSSemantic, semantic);
  // Must follow both calls above, because wrapping, reformatting and the syntax error box depend
  // on the new check marks.
  plausibility();
  QMessageBox::information(this, QStringLiteral("LSP Init. OK"),
                           tr("Language server initialization successful"), QMessageBox::Ok);
  return true;
}

void MainWindow::showLanguageServerReport(const sorvane::CodeGenerator* generator, const QString& name) {
  const std::string report = generator->languageServerReport(name.toStdString());
  // An empty report leaves the current status message in place.
  if (!report.empty()) statusBar()->showMessage(QString::fromStdString(report));
}

void MainWindow::on_pbLSInitialize_clicked() {
  // A missing workspace or executable is pointed out by moving the focus to its field, without a
  // message box.
  if (ui->leLSWorkspace->text().isEmpty()) {
    ui->leLSWorkspace->setFocus();
    return;
  }
  if (lsExecutable.empty()) {
    ui->leLSExec->setFocus();
    return;
  }
  // This generator serves only the trial; its server is stopped inside initLanguageServer() before
  // the result is shown.
  sorvane::HtmlGenerator generator;
  initLanguageServer(&generator, true);
}
