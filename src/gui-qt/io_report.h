// io_report: the error summary of a batch conversion, with the choice to
// drop the unreadable inputs from the input list.
#ifndef SORVANE_GUI_IO_REPORT_H
#define SORVANE_GUI_IO_REPORT_H

#include <QDialog>
#include <QStringList>

class QEvent;
namespace Ui {
class io_report;
}

class io_report : public QDialog {
  Q_OBJECT

 public:
  // Builds the form.
  explicit io_report(QWidget* parent = nullptr);
  ~io_report() override;

  io_report(const io_report&) = delete;
  io_report& operator=(const io_report&) = delete;

  // Each replaces the rows of its list by one row per text, in order.
  void setInputErrors(QStringList errors);
  void setOutputErrors(QStringList errors);
  void setReformatErrors(QStringList errors);
  void setSyntaxErrors(QStringList errors);
  // Whether "Remove files above from input file list" is ticked.
  bool removeFilesChecked() const;

 protected:
  // Sets the texts again on a language change; other events are ignored.
  void changeEvent(QEvent* event) override;

 private:
  Ui::io_report* ui;
};

#endif  // SORVANE_GUI_IO_REPORT_H
