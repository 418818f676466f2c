// ShowTextFile: a modal viewer of one text document of the data directory.
#ifndef SORVANE_GUI_SHOWTEXTFILE_H
#define SORVANE_GUI_SHOWTEXTFILE_H

#include <QDialog>
#include <QString>

class QEvent;
class Ui_ShowTextFile;

class ShowTextFile : public QDialog {
  Q_OBJECT

 public:
  // Builds the form: an empty browser under the title "TextLabel".
  explicit ShowTextFile(QWidget* parent = nullptr);
  ~ShowTextFile() override;

  // Shows the data directory's file name, without its lines that begin
  // with ":" or "//", scrolled to the top; an unreadable file changes
  // nothing. Returns whether the file exists.
  bool loadTextFile(const QString& name);
  // Shows text in the browser under the title.
  void setContent(const QString& text, const QString& title);
  // Replaces the title label's text.
  void setTitle(const QString& title);

  // The browser's plain text and the title label's text.
  QString content() const;
  QString title() const;

 public slots:
  // Closes the dialog.
  void on_pushButton_clicked();

 protected:
  // Sets the form's texts again on a language change; ignores other changes.
  void changeEvent(QEvent* event) override;

 private:
  Ui_ShowTextFile* ui;
};

#endif  // SORVANE_GUI_SHOWTEXTFILE_H
