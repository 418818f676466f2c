/*
 * Shows four lists of error texts in a dialog built from a form; the setters share one helper that
 * swaps a list's rows, and the caller reads the check box for the user's choice.
 */
#include "io_report.h"

#include <QEvent>
#include <QListWidget>

#include "ui_io_report.h"

namespace {

// Replaces the rows of the list by the texts.
void fillList(QListWidget* list, const QStringList& texts) {
  // addItems appends, so old rows must go first.
  list->clear();
  list->addItems(texts);
}

}  // namespace

io_report::io_report(QWidget* parent) : QDialog(parent), ui(new Ui::io_report) { ui->setupUi(this); }

// Frees only the pointer holder; the widgets are children of the dialog.
io_report::~io_report() { delete ui; }

void io_report::setInputErrors(QStringList errors) { fillList(ui->listInputErrors, errors); }

void io_report::setOutputErrors(QStringList errors) { fillList(ui->listOutputErrors, errors); }

void io_report::setReformatErrors(QStringList errors) { fillList(ui->listReformatErrors, errors); }

void io_report::setSyntaxErrors(QStringList errors) { fillList(ui->listSyntaxErrors, errors); }

bool io_report::removeFilesChecked() const { return ui->cbRemoveFiles->isChecked(); }

void io_report::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
}
