/*
 * Lets the user pick one of several syntaxes for an extension. The caller names the extension,
 * adds the candidates, runs the dialog and then reads the selection and the tick box. The
 * candidate added first is preselected.
 */
#include "syntax_chooser.h"

#include <QEvent>

#include "ui_syntax_chooser.h"

syntax_chooser::syntax_chooser(QWidget* parent) : QDialog(parent), ui(new Ui::syntax_chooser) {
  ui->setupUi(this);
}

syntax_chooser::~syntax_chooser() { delete ui; }

void syntax_chooser::setExtension(QString extension) {
  extensionShown = extension;
  ui->lblDescription->setText(
      tr("The file extension %1 is assigned to multiple syntax definitions.\nSelect the correct one:")
          .arg(extension));
}

void syntax_chooser::addSyntaxCandidate(QString name) { ui->cbSyntaxNames->addItem(name); }

QString syntax_chooser::selectedSyntax() const { return ui->cbSyntaxNames->currentText(); }

bool syntax_chooser::rememberChoice() const { return ui->cbRemember->isChecked(); }

void syntax_chooser::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LanguageChange) {
    ui->retranslateUi(this);
    // retranslateUi puts back the form's own description, so the text with the extension must be
    // built again.
    if (!extensionShown.isNull()) setExtension(extensionShown);
  }
}
