/*
 * Displays either a document from the data directory or a text supplied by the caller, using one
 * browser and one title label. loadTextFile filters and loads a file, while setContent takes its
 * text as given; each replaces what was shown before. content and title read straight from the
 * widgets, so no second copy has to be kept in step.
 */
#include "showtextfile.h"

#include <QEvent>
#include <QFile>
#include <QScrollBar>
#include <QStringList>
#include <QTextCursor>
#include <QTextStream>

#include "datapaths.h"
#include "ui_showtextfile.h"

ShowTextFile::ShowTextFile(QWidget* parent) : QDialog(parent), ui(new Ui_ShowTextFile) {
  ui->setupUi(this);
}

ShowTextFile::~ShowTextFile() {
  delete ui;
}

bool ShowTextFile::loadTextFile(const QString& name) {
  const QString path = guiDataPath(name);
  QFile file(path);
  // An existing file that cannot be opened still gives true, so the result alone does not prove
  // that new text is shown.
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return file.exists();
  QTextStream in(&file);
  // The codec has to be set before the first read.
  in.setCodec("UTF-8");
  QStringList lines;
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // AsciiDoc attribute and comment lines
    if (line.startsWith(QLatin1Char(':')) || line.startsWith(QLatin1String("//"))) continue;
    lines << line;
  }
  // Plain text: a line holding markup is shown as it stands.
  ui->textBrowser->setPlainText(lines.join(QLatin1Char('\n')));
  ui->lbTitle->setText(name);
  ui->textBrowser->moveCursor(QTextCursor::Start);
  ui->textBrowser->verticalScrollBar()->setValue(ui->textBrowser->verticalScrollBar()->minimum());
  return true;
}

void ShowTextFile::setContent(const QString& text, const QString& title) {
  ui->textBrowser->setPlainText(text);
  ui->lbTitle->setText(title);
}

void ShowTextFile::setTitle(const QString& title) {
  ui->lbTitle->setText(title);
}

QString ShowTextFile::content() const {
  return ui->textBrowser->toPlainText();
}

QString ShowTextFile::title() const {
  return ui->lbTitle->text();
}

void ShowTextFile::on_pushButton_clicked() {
  close();
}

void ShowTextFile::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
}
