// syntax_chooser: asks which of several syntaxes that claim one file
// extension an input has, and whether to keep the choice for the session.
#ifndef SORVANE_GUI_SYNTAX_CHOOSER_H
#define SORVANE_GUI_SYNTAX_CHOOSER_H

#include <QDialog>
#include <QString>

class QEvent;
namespace Ui {
class syntax_chooser;
}

class syntax_chooser : public QDialog {
  Q_OBJECT

 public:
  // Builds the form.
  explicit syntax_chooser(QWidget* parent = nullptr);
  ~syntax_chooser() override;

  syntax_chooser(const syntax_chooser&) = delete;
  syntax_chooser& operator=(const syntax_chooser&) = delete;

  // Names the extension in the description text.
  void setExtension(QString extension);
  // Appends a candidate to the list of syntaxes.
  void addSyntaxCandidate(QString name);
  // The current entry of the list ("" when it is empty).
  QString selectedSyntax() const;
  // Whether "Remember selection" is ticked.
  bool rememberChoice() const;

 protected:
  // Sets the texts again on a language change; other events are ignored.
  void changeEvent(QEvent* event) override;

 private:
  Ui::syntax_chooser* ui;
  QString extensionShown;
};

#endif  // SORVANE_GUI_SYNTAX_CHOOSER_H
