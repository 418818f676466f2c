// Generator set-up from the option widgets and the batch conversion.
#include <exception>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QStatusBar>

#include "datapaths.h"
#include "engine/codegenerator.h"
#include "io_report.h"
#include "mainwindow.h"
#include "syntaxdetection.h"
#include "ui_mainwindow.h"

namespace {

// Output type and file suffix of each comboFormat entry.
struct FormatEntry {
  int type;
  const char* suffix;
};

// The position in this table is the index in comboFormat, so both must keep the same order. Index
// 5, for example, gives type 11 and the suffix ".fodt". The type numbers themselves are not in
// sequence: type 3 stands before type 2.
constexpr FormatEntry kFormats[] = {
    {0, ".html"}, {1, ".xhtml"},  {3, ".tex"}, {2, ".tex"}, {4, ".rtf"}, {11, ".fodt"},
    {8, ".svg"},  {9, ".bbcode"}, {5, ".esc"}, {6, ".esc"}, {7, ".esc"},
};
// Derived from the table, so the range checks in outputType() and outputSuffix() follow when an
// entry is added.
constexpr int kFormatCount = static_cast<int>(sizeof kFormats / sizeof kFormats[0]);

// Widget text as the core takes it.
std::string utf8(const QString& text) { return text.toStdString(); }

// The output file name of a batch row inside the output directory. The row's
// file name is used once; a later row with the same name gets its directory
// in front ("/work/b" gives "_work_b_"), and a number after that prefix
// should that name be taken as well, so that no output overwrites another.
QString uniqueOutputName(const QString& title, const QString& inputPath, QSet<QString>& usedNames) {
  if (!usedNames.contains(title)) {
    usedNames.insert(title);
    return title;
  }
  const QFileInfo input(inputPath);
  // canonicalPath() is empty for a file that does not exist, and the absolute path then stands in
  // for it.
  QString directory = input.canonicalPath();
  if (directory.isEmpty()) directory = input.absolutePath();
  // The root directory already ends in a slash, so the test keeps its prefix at "_" instead of
  // "__".
  if (!directory.endsWith(QLatin1Char('/'))) directory += QLatin1Char('/');
  directory.replace(QLatin1Char('/'), QLatin1Char('_'));

  QString name = directory + title;
  // Numbering starts at 2: if "_work_b_main.c" is taken, the next candidate is "_work_b_2_main.c".
  // The set is finite, so the loop reaches a free name.
  for (int number = 2; usedNames.contains(name); ++number)
    name = directory + QString::number(number) + QLatin1Char('_') + title;
  usedNames.insert(name);
  return name;
}

}  // namespace

// ---- shared pieces ----

std::string MainWindow::corePathOf(const QString& path) {
  // Core paths are byte strings in the file system's encoding, whereas option texts go through
  // utf8(). The two helpers should not be swapped.
  return QFile::encodeName(shortPathName(path)).toStdString();
}

// exec() blocks until the box is closed, so a batch run pauses at each message and then carries on
// with the caller's next step.
void MainWindow::showPlainMessage(bool critical, const QString& title, const QString& text) {
  QMessageBox box(critical ? QMessageBox::Critical : QMessageBox::Warning, title, text, QMessageBox::Ok,
                  this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

// Types 0 and 1 share one set of widgets. The three pointers are either all set or all null, which
// is why callers test embed alone before using the others.
MainWindow::StyleWidgets MainWindow::styleWidgetsFor(int type) const {
  switch (type) {
    case 0:
    case 1:
      return {ui->cbHTMLEmbedStyle, ui->leHTMLStyleFile, ui->leHTMLStyleIncFile};
    case 3:
      return {ui->cbLATEXEmbedStyle, ui->leLATEXStyleFile, ui->leLATEXStyleIncFile};
    case 2:
      return {ui->cbTEXEmbedStyle, ui->leTEXStyleFile, ui->leTEXStyleIncFile};
    case 8:
      return {ui->cbSVGEmbedStyle, ui->leSVGStyleFile, ui->leSVGStyleIncFile};
    default:
      return {};
  }
}

// An index of -1 (no current entry) or one beyond the table falls back to type 0, which matches
// the ".html" fallback of outputSuffix().
int MainWindow::outputType() const {
  const int index = ui->comboFormat->currentIndex();
  return index >= 0 && index < kFormatCount ? kFormats[index].type : 0;
}

QString MainWindow::outputSuffix() const {
  const int index = ui->comboFormat->currentIndex();
  return QString::fromLatin1(index >= 0 && index < kFormatCount ? kFormats[index].suffix : ".html");
}

// The result is 1 while cbAdvWrapping is enabled and unchecked, without a look at cbWrapping. In
// the other cases cbWrapping alone decides between 2 and 0.
int MainWindow::wrappingStyle() const {
  if (ui->cbAdvWrapping->isEnabled() && !ui->cbAdvWrapping->isChecked()) return 1;
  return ui->cbWrapping->isChecked() ? 2 : 0;
}

QString MainWindow::langDefPath(const std::string& syntax) {
  return QDir::toNativeSeparators(
      guiDataPath(QStringLiteral("langDefs/") + QString::fromStdString(syntax) + QStringLiteral(".lang")));
}

QString MainWindow::themePath() const {
  return guiDataPath(QStringLiteral("themes/") + selectedThemeName + QStringLiteral(".theme"));
}

// A dot counts only after the last slash, so that a dotted directory is not taken for a suffix.
// "/src/a.tar.gz" gives "gz", "/etc.d/Makefile" gives "Makefile", and a bare "Makefile" comes back
// whole.
std::string MainWindow::fileSuffix(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path.substr(dot + 1);
  if (slash != std::string::npos) return path.substr(slash + 1);
  return path;
}

std::string MainWindow::baseName(const std::string& path) { return syntaxdetection::baseNameOf(path); }

// ---- generator set-up ----

void MainWindow::applyGeneratorOptions(sorvane::CodeGenerator* generator, bool preview) {
  if (generator == nullptr) return;
  const int type = outputType();

  // A preview skips this block, so style files, fragments and the other format-specific options
  // here keep the generator's own values. Options that a preview must show belong below it.
  if (!preview) {
    const StyleWidgets style = styleWidgetsFor(type);
    if (style.embed != nullptr) {
      generator->setStyleIncludeFile(utf8(QDir::toNativeSeparators(style.includeFile->text())));
      generator->setStyleFileName(utf8(style.styleFile->text()));
      generator->setEmbedStyle(style.embed->isChecked());
    }
    // A disabled box can still be checked, so the enabled state is tested as well and a greyed-out
    // choice has no effect.
    generator->setFragment(ui->cbFragment->isEnabled() && ui->cbFragment->isChecked());
    generator->setInjectionsInFragments(ui->cbKeepInjections->isEnabled() &&
                                        ui->cbKeepInjections->isChecked());
    generator->setLineAnchors(ui->cbHTMLAnchors->isChecked());
    generator->setOrderedList(ui->cbIncLineNo->isChecked() && ui->cbHTMLOrderedList->isChecked());
    generator->setInlineCss(ui->cbHTMLInlineCSS->isChecked() && ui->cbHTMLInlineCSS->isEnabled());
    generator->setEnclosePre(ui->cbHTMLEnclosePreTags->isChecked());
    // An empty prefix is not passed on, which leaves the class name the generator already has.
    if (!ui->leHTMLCssPrefix->text().isEmpty()) generator->setCssClassName(utf8(ui->leHTMLCssPrefix->text()));
    generator->setReplaceQuotes(ui->cbLATEXEscQuotes->isChecked());
    generator->setBabelShorthandsOff(ui->cbLATEXBabel->isChecked());
    generator->setPrettySymbols(ui->cbLATEXPrettySymbols->isChecked());
    generator->setBeamerMode(ui->cbLATEXBeamer->isChecked());
    generator->setPageSize(utf8(ui->comboRTFPageSize->currentText().toLower()));
    generator->setCharStyles(ui->cbRTFCharStyles->isChecked());
    generator->setPageColor(ui->cbRTFPageColor->isChecked());
    generator->setImageSize(utf8(ui->leSVGWidth->text()), utf8(ui->leSVGHeight->text()));
  }

  generator->setLineNumbering(ui->cbIncLineNo->isChecked(), ui->sbLineNoStart->value());
  generator->setLineNumberZeroFill(ui->cbPadZeroes->isEnabled() && ui->cbPadZeroes->isChecked());
  generator->setPluginArgument(utf8(ui->lePluginReadFilePath->text()));
  generator->setOmitVersionInfo(ui->cbHTMLPasteMIME->isChecked() || ui->cbOmitVersionInfo->isChecked());
  // A preview handles one document whatever the length of the input list.
  generator->setInputFileCount(preview ? 1 : ui->lvInputFiles->count());

  // A checked user theme script takes precedence over the theme chosen in the list.
  QString theme = checkedUserScript(QStringLiteral("theme"));
  if (theme.isEmpty()) theme = themePath();

  // Plug-ins load in row order. One that fails is reported and the loop goes on, so a bad script
  // does not keep the later ones from loading.
  for (int row = 0; row < ui->lvPluginScripts->count(); ++row) {
    const QListWidgetItem* item = ui->lvPluginScripts->item(row);
    if (item->checkState() != Qt::Checked) continue;
    if (!generator->loadPlugin(corePathOf(item->data(Qt::UserRole).toString())))
      showPlainMessage(true, QStringLiteral("Plug-In init error"),
                       QString::fromStdString(generator->pluginError()));
  }

  // A run-time error of a theme script leaves loadTheme as an exception; it is
  // reported like a theme that did not load.
  try {
    if (!generator->loadTheme(corePathOf(theme), ui->cbLSSemantic->isChecked()))
      showPlainMessage(true, QStringLiteral("Theme init error"),
                       QString::fromStdString(generator->themeErrorMessage()));
  } catch (const std::exception& error) {
    showPlainMessage(true, QStringLiteral("Theme init error"), QString::fromStdString(error.what()));
  }

  generator->setCheckInputIsText(ui->cbValidateInput->isChecked());
  generator->setLineNumberWidth(ui->sbLineNoWidth->value());
  generator->setNumberContinuationLines(!ui->cbOmitWrappedLineNumbers->isChecked());

  // Types 3 and 2 take no font from the form. For the others an empty field leaves the generator's
  // own font or size in place.
  if (type != 3 && type != 2) {
    if (!ui->comboFontName->currentText().isEmpty())
      generator->setFontName(utf8(ui->comboFontName->currentText()));
    if (!ui->leFontSize->text().isEmpty()) generator->setFontSize(utf8(ui->leFontSize->text()));
  }

  // With semantic tokens or hovers switched on, neither wrapping nor reformatting is configured,
  // even if their boxes are checked. The tab width is passed in the same call as wrapping and is
  // left out with it.
  const bool serverFeatures = ui->cbLSSemantic->isChecked() || ui->cbLSHover->isChecked();
  if (!serverFeatures) {
    int length = 0;
    if (ui->cbWrapping->isChecked()) {
      length = ui->sbLineLength->value();
      // The number column is taken out of the line length: 80 columns with a width of 5 leave 75.
      // A length that does not exceed the width stays unchanged, so the subtraction cannot yield
      // zero or less.
      if (ui->cbIncLineNo->isChecked() && length > ui->sbLineNoWidth->value())
        length -= ui->sbLineNoWidth->value();
    }
    generator->configureWrapping(wrappingStyle(), length, ui->sbTabWidth->value());
  }

  if (ui->cbKwCase->isChecked()) {
    // Maps the combo box index to the core's mode number: 0 to 2, 1 to 1 and 2 to 3. An index
    // outside the table selects mode 0.
    static const int kCaseModes[] = {2, 1, 3};
    const int index = ui->comboKwCase->currentIndex();
    generator->setKeywordCaseMode(index >= 0 && index < 3 ? kCaseModes[index] : 0);
  }

  if (ui->cbReformat->isChecked() && !serverFeatures)
    generator->enableReformatting(utf8(ui->comboReformat->currentText().toLower()));
}

// The encoding chosen in the form wins outright. Otherwise a non-empty entry in encodingHints
// beats the hint of the loaded definition, and "none" remains when neither exists. The hint comes
// from the generator, so loadSyntax() has to run first.
void MainWindow::applyEncoding(sorvane::CodeGenerator* generator, const QString& definitionPath) {
  if (generator == nullptr) return;
  if (ui->cbEncoding->isChecked()) {
    generator->setOutputEncoding(utf8(ui->comboEncoding->currentText()));
    return;
  }
  std::string encoding = "none";
  const std::string hint = generator->languageEncodingHint();
  if (!hint.empty()) encoding = hint;

  // baseName() stops at the first dot, so ".../langDefs/c.lang" is looked up as "c".
  const std::string name = utf8(QFileInfo(definitionPath).baseName());
  const auto configured = encodingHints.find(name);
  if (configured != encodingHints.end() && !configured->second.empty()) encoding = configured->second;
  generator->setOutputEncoding(encoding);
}

// ---- batch conversion ----

void MainWindow::on_pbStartConversion_clicked() {
  QListWidget* inputs = ui->lvInputFiles;
  if (inputs->count() == 0) return;

  const bool toSourceDirs = ui->cbWrite2Src->isChecked();
  if (!toSourceDirs) {
    if (ui->leOutputDest->text().isEmpty()) {
      // Opens the directory chooser in place of a message. The run does not resume afterwards; the
      // user has to start it again.
      ui->pbOutputDest->click();
      return;
    }
    if (!QDir(ui->leOutputDest->text()).exists()) {
      showPlainMessage(false, tr("Output error"), tr("Output directory does not exist!"));
      ui->leOutputDest->setFocus(Qt::OtherFocusReason);
      return;
    }
  }

  const int type = outputType();
  const StyleWidgets style = styleWidgetsFor(type);
  const bool styleOptions = style.embed != nullptr;
  // Without embedding, a separate style file is written after the run, so its name must be known
  // before any input is converted.
  if (styleOptions && !style.embed->isChecked() && style.styleFile->text().isEmpty()) {
    ui->tabWidget->setCurrentIndex(1);
    if (type == 0 || type == 1) ui->tabWidget->setCurrentIndex(0);
    style.styleFile->setFocus(Qt::OtherFocusReason);
    showPlainMessage(false, tr("Output error"), tr("You must define a style output file!"));
    return;
  }

  ui->pbStartConversion->setEnabled(false);
  ui->pbCopyFile2CP->setEnabled(false);
  setCursor(Qt::WaitCursor);

  QElapsedTimer timer;
  timer.start();
  std::unique_ptr<sorvane::CodeGenerator> generator(sorvane::CodeGenerator::createGenerator(type));
  // A null generator is tolerated from here on: this call returns at once, the loop condition
  // fails, and the closing work is guarded by its own test.
  applyGeneratorOptions(generator.get(), false);

  const QString userDefinition = checkedUserScript(QStringLiteral("lang"));
  QStringList inputErrors, outputErrors, reformatErrors, syntaxTestErrors;
  QSet<QString> usedNames;
  // Output paths of the first pass, so that the second pass writes each row
  // to the same file whichever rows it skips.
  QHash<int, QString> outputPaths;
  // Inputs of the list: an output path that names one of them is refused
  // rather than overwriting that source before it is read.
  QSet<QString> inputPaths;
  for (int i = 0; i < inputs->count(); ++i)
    inputPaths.insert(QFileInfo(inputs->item(i)->data(Qt::UserRole).toString()).absoluteFilePath());
  bool serverStarted = false;
  QStringList serverReports;  // what documents lost because of the server
  bool secondPass = false;
  const bool serverWanted = ui->cbLSSemantic->isChecked() || ui->cbLSHover->isChecked();

  // Walks the list once, or twice when the generator asks for a second pass; the end of the body
  // then restarts the count. The generator is shared by all rows, so per-document values such as
  // the title are set again for each.
  for (int i = 0; generator && i < inputs->count(); ++i) {
    const int rowCount = inputs->count();
    // The plug-in written after the first pass is loaded once, before the first row of the second
    // pass. If it fails to load, the run ends with the first pass's output in place.
    if (i == 0 && secondPass) {
      if (!generator->loadPlugin(QFile::encodeName(twoPassPluginPath).toStdString())) {
        showPlainMessage(true, QStringLiteral("Plug-In init error"),
                         QString::fromStdString(generator->pluginError()));
        break;
      }
    }

    const QListWidgetItem* row = inputs->item(i);
    const QString path = row->data(Qt::UserRole).toString();
    const QString shortPath = shortPathName(path);
    const std::string corePath = corePathOf(path);

    statusBar()->showMessage(
        tr("Processing %1 (%2/%3)").arg(path, QString::number(i + 1), QString::number(rowCount)));
    // The loop does not return to the event loop between rows, so the message is painted at once
    // to become visible.
    statusBar()->repaint();

    QString definitionPath = userDefinition;
    if (definitionPath.isEmpty()) definitionPath = langDefPath(syntaxForFile(fileSuffix(corePath), corePath));
    definitionPath = shortPathName(definitionPath);

    bool stopRun = false;
    bool converted = false;
    try {
      // Results 1 and 3 fail this row and let the run continue, whereas 2 leaves the whole loop.
      // Other values go on to the conversion.
      const int loaded = generator->loadSyntax(QFile::encodeName(definitionPath).toStdString(), false);
      if (loaded == 1) {
        showPlainMessage(false, tr("Unknown syntax"), tr("Could not convert %1").arg(path));
        inputErrors << path;
      } else if (loaded == 3) {
        showPlainMessage(false, tr("Lua error"),
                         tr("Could not convert %1:\nLua Syntax error: %2")
                             .arg(path, QString::fromStdString(generator->syntaxScriptError())));
        inputErrors << path;
      } else if (loaded == 2) {
        showPlainMessage(false, tr("Language definition error"),
                         tr("Invalid regular expression in %1:\n%2")
                             .arg(definitionPath, QString::fromStdString(generator->syntaxPatternError())));
        break;
      } else {
        // In the second pass, rows whose definition does not need two passes keep their first
        // output. Skipping the end-of-list test below does no harm, since it applies to the first
        // pass alone.
        if (secondPass && !generator->isTwoPassSyntax()) continue;

        // Noted for the final report only; the row is still converted.
        if (ui->cbReformat->isChecked() && !generator->reformattingPossible())
          reformatErrors << QFile::decodeName(QByteArray::fromStdString(corePath));

        const QString title = row->text();
        QString outputPath;
        if (toSourceDirs) {
          // The suffix is added to the full input name, so "/work/a.c" becomes "/work/a.c.html"
          // and inputs that differ only in their extension do not collide.
          outputPath = path + outputSuffix();
        } else if (secondPass && outputPaths.contains(i)) {
          outputPath = outputPaths.value(i);
        } else {
          const QString name = uniqueOutputName(title, shortPath, usedNames);
          outputPath = shortPathName(QDir(ui->leOutputDest->text()).absoluteFilePath(name) + outputSuffix());
          outputPaths.insert(i, outputPath);
        }
        const std::string coreOutput = QFile::encodeName(outputPath).toStdString();

        if (ui->cbHTMLFileNameAnchor->isChecked()) generator->setAnchorPrefix(utf8(title));
        generator->setDocumentTitle(utf8(title));
        applyEncoding(generator.get(), definitionPath);
        const std::string syntaxName = utf8(QFileInfo(definitionPath).baseName());

        bool withServer = false;
        if ((serverWanted || serverStarted) && syntaxName == lsSyntax) {
          // The server starts at the first row whose syntax equals lsSyntax and is then reused for
          // later matching rows. After a failed start the row is converted without it, and the
          // next matching row tries again.
          if (!serverStarted && initLanguageServer(generator.get(), false)) serverStarted = true;
          withServer = serverStarted;
        }

        int result;
        // Result 2 is set without calling convertFile(), so the source stays untouched and the row
        // is listed among the output errors.
        if (inputPaths.contains(QFileInfo(outputPath).absoluteFilePath())) {
          result = 2;
        } else if (withServer) {
          generator->setServerErrorMarks(ui->cbLSSyntaxErrors->isChecked());
          generator->setHoverRequests(ui->cbLSHover->isChecked());
          generator->openDocumentOnServer(corePath, syntaxName);
          if (ui->cbLSSemantic->isChecked()) generator->fetchSemanticTokens(corePath, syntaxName);
          result = generator->convertFile(corePath, coreOutput);
          // The report is fetched after the conversion and before the document is closed, while
          // the server exchange for this path is complete but still open.
          const std::string report = generator->languageServerReport(corePath);
          if (!report.empty()) serverReports << QString::fromStdString(report);
          generator->closeDocumentOnServer(corePath, syntaxName);
        } else {
          result = generator->convertFile(corePath, coreOutput);
        }
        if (result == 1) {
          inputErrors << path;
        } else if (result != 0) {
          outputErrors << path;
        }
        // Set for rows with an error result too, because it drives the progress bar and not the
        // success count.
        converted = true;
      }
    } catch (const std::exception& error) {
      // A Lua error of a hook or a bad reply of a language server: the row
      // failed, and the run stops here.
      showPlainMessage(true, tr("Conversion error"),
                       tr("Could not convert %1:\n%2").arg(path, QString::fromStdString(error.what())));
      inputErrors << path;
      stopRun = true;
    }
    if (stopRun) break;

    if (converted) {
      // Integer percentage of the rows before this one: the third of four rows has i = 2 and shows
      // 50.
      ui->progressBar->setValue(100 * i / rowCount);
      ui->progressBar->repaint();
    }

    // A second pass starts after the last row, and only when no input or output error has been
    // recorded. Requiring secondPass to be false limits the run to two passes.
    if (i == rowCount - 1 && !secondPass && generator->needsSecondPass() && !twoPassPluginPath.isEmpty() &&
        inputErrors.isEmpty() && outputErrors.isEmpty()) {
      if (!generator->writeTwoPassPlugin(QFile::encodeName(twoPassPluginPath).toStdString())) {
        outputErrors << twoPassPluginPath;
        break;
      }
      secondPass = true;
      usedNames.clear();
      generator->clearSyntaxCache();
      ui->progressBar->setValue(0);
      // The loop's increment turns this into 0, the index at which the second pass loads its
      // plug-in.
      i = -1;
    }
  }

  if (generator) {
    try {
      // Reached after an early break as well, so a server started during the run is stopped either
      // way. These calls have their own try block, which lets the style and index files still be
      // written after an exception.
      generator->resetPersistentSyntaxState();
      if (serverStarted) generator->stopLanguageServer();
    } catch (const std::exception& error) {
      showPlainMessage(true, tr("Conversion error"), QString::fromStdString(error.what()));
    }

    // One style file serves the whole run. When output goes beside the sources, it lands in the
    // directory of the last row; the list is known not to be empty from the check at the start.
    if (styleOptions && !style.embed->isChecked()) {
      QString directory;
      if (toSourceDirs) {
        directory = QFileInfo(shortPathName(inputs->item(inputs->count() - 1)->data(Qt::UserRole).toString()))
                        .absolutePath();
      } else {
        directory = ui->leOutputDest->text();
      }
      if (!directory.isEmpty()) {
        const QString file = shortPathName(QDir(directory).absoluteFilePath(style.styleFile->text()));
        if (!generator->writeStyleFile(QFile::encodeName(QDir::toNativeSeparators(file)).toStdString()))
          outputErrors << file;
      }
    }

    // The index needs a single output directory, so it is left out when results go beside their
    // sources. Its name takes the output suffix, giving "index.html" or "index.xhtml".
    if ((type == 0 || type == 1) && ui->cbHTMLIndex->isChecked() && !toSourceDirs) {
      std::vector<std::string> fileList;
      for (int i = 0; i < inputs->count(); ++i)
        fileList.push_back(
            QFile::encodeName(QDir::toNativeSeparators(inputs->item(i)->data(Qt::UserRole).toString()))
                .toStdString());
      QString directory = QDir::toNativeSeparators(ui->leOutputDest->text());
      if (!directory.endsWith(QDir::separator())) directory += QDir::separator();
      const QString file = shortPathName(directory + QStringLiteral("index") + outputSuffix());
      if (!generator->writeIndexFile(fileList, QFile::encodeName(file).toStdString())) outputErrors << file;
    }

    for (const std::string& failure : generator->syntaxTestFailures())
      syntaxTestErrors << QString::fromStdString(failure);
  }

  QString summary = tr("Converted %1 files in %2 ms").arg(inputs->count()).arg(timer.elapsed());
  for (const QString& report : serverReports) summary += QStringLiteral(" | ") + report;
  statusBar()->showMessage(summary);
  ui->progressBar->reset();
  setCursor(Qt::ArrowCursor);
  plausibility();

  if (!inputErrors.isEmpty() || !outputErrors.isEmpty() || !reformatErrors.isEmpty() ||
      !syntaxTestErrors.isEmpty()) {
    io_report report;
    report.setInputErrors(inputErrors);
    report.setOutputErrors(outputErrors);
    report.setReformatErrors(reformatErrors);
    report.setSyntaxErrors(syntaxTestErrors);
    report.exec();
    // Removes rows with input errors if the user asked for it; rows whose output failed stay in
    // the list for another try.
    if (report.removeFilesChecked()) {
      for (const QString& failed : inputErrors) {
        for (int i = 0; i < inputs->count(); ++i) {
          if (inputs->item(i)->data(Qt::UserRole).toString() == failed) {
            // takeItem() hands the item over to the caller, so it is deleted here. The later rows
            // then move up by one, and the break ends the scan before the shifted indexes matter.
            delete inputs->takeItem(i);
            break;
          }
        }
      }
    }
  }
}
