// Test kit of the main-window tests: a private data directory and settings
// location, a window built over them, and an answerer that closes message
// boxes and answers file dialogs while a modal loop runs.
#ifndef SORVANE_TESTS_UNIT_GUI_TEST_INPUTS_KIT_H
#define SORVANE_TESTS_UNIT_GUI_TEST_INPUTS_KIT_H

#include <deque>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "test_application.h"

#include "datapaths.h"
#include "mainwindow.h"

namespace windowtest {

using guitest::ensureApplication;
using guitest::WithApplication;

// What a modal dialog showed.
struct SeenDialog {
  QString kind;  // "box" or "file"
  QString title;
  QString text;  // box text; for a file dialog its start directory
  QStringList filters;
  int fileMode = -1;
  bool directoriesOnly = false;    // ShowDirsOnly
  bool keepsSymlinks = false;      // DontResolveSymlinks
};

// Closes every message box (with OK) and answers every file dialog with
// the next queued answer (an empty answer cancels) while it exists.
class ModalAnswerer {
 public:
  ModalAnswerer() {
    QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
    timer.start(5);
  }

  // The next file dialog accepts these paths (absolute); none cancels it.
  void queueFiles(const QStringList& paths) { answers.push_back(paths); }

  // Boxes and dialogs seen so far, in order.
  std::vector<SeenDialog> seen;

  // The titles of the message boxes seen.
  QStringList boxTitles() const {
    QStringList titles;
    for (const SeenDialog& dialog : seen) {
      if (dialog.kind == "box") titles << dialog.title;
    }
    return titles;
  }

 private:
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      seen.push_back({"box", box->windowTitle(), box->text(), {}, -1, false, false});
      QAbstractButton* ok = box->button(QMessageBox::Ok);
      if (ok) {
        ok->click();
      } else {
        box->reject();
      }
      return;
    }
    if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
      seen.push_back({"file", dialog->windowTitle(), dialog->directory().absolutePath(),
                      dialog->nameFilters(), static_cast<int>(dialog->fileMode()),
                      dialog->testOption(QFileDialog::ShowDirsOnly),
                      dialog->testOption(QFileDialog::DontResolveSymlinks)});
      const QStringList paths = answers.empty() ? QStringList() : answers.front();
      if (!answers.empty()) answers.pop_front();
      if (paths.isEmpty()) {
        dialog->reject();
        return;
      }
      QStringList quoted;
      for (const QString& path : paths) quoted << '"' + path + '"';
      auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      if (edit) edit->setText(paths.size() == 1 ? paths.front() : quoted.join(' '));
      static_cast<QDialog*>(dialog)->accept();
      if (dialog->isVisible()) dialog->reject();  // a path the dialog refused
    }
  }

  QTimer timer;
  std::deque<QStringList> answers;
};

// A data directory and a settings location of one test, and the window
// built over them. The directory starts with two themes, one base16 theme,
// an empty server list and no file types.
class WindowTest : public WithApplication, public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    writeData("themes/alpha.theme", themeScript("Alpha", "\"light\""));
    writeData("themes/bravo.theme", themeScript("Bravo", "\"dark\""));
    writeData("themes/base16/charlie.theme", themeScript("Charlie", "\"dark\", \"base16\""));
    writeData("lsp.conf", "Servers = {}\n");
    writeData("filetypes.conf", "FileMapping = {}\n");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.filePath("settings"));
    setGuiDataDirectory(dir.filePath("data"));
  }
  void TearDown() override {
    window.reset();
    setGuiDataDirectory(QString());
  }

  // Writes a file below the data directory.
  void writeData(const QString& relativePath, const QByteArray& content) {
    writeFile(dir.filePath("data/" + relativePath), content);
  }
  // Writes a file below the test's directory and returns its path.
  QString writeFile(const QString& path, const QByteArray& content) {
    const QString full = QFileInfo(path).isAbsolute() ? path : dir.filePath(path);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << full.toStdString();
    file.write(content);
    return full;
  }

  // Builds the window (boxes of the constructor are answered and recorded).
  MainWindow& open() {
    window.reset(new MainWindow);
    return *window;
  }

  // A widget of the form by object name.
  template <typename T>
  T* widget(const char* name) const {
    T* found = window->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // A theme script with every required element.
  static QByteArray themeScript(const QByteArray& description, const QByteArray& categories) {
    return "Description = \"" + description + "\"\nCategories = {" + categories + "}\n"
           "Canvas = { Colour = \"#ffffff\" }\nDefault = { Colour = \"#000000\" }\n"
           "BlockComment = { Colour = \"#808080\" }\nLineComment = { Colour = \"#808080\" }\n"
           "PreProcessor = { Colour = \"#008000\" }\nString = { Colour = \"#a00000\" }\n"
           "Escape = { Colour = \"#a000a0\" }\nInterpolation = { Colour = \"#a000a0\" }\n"
           "Number = { Colour = \"#0000a0\" }\nStringPreProc = { Colour = \"#a00000\" }\n"
           "LineNum = { Colour = \"#999999\" }\nOperator = { Colour = \"#333333\" }\n"
           "Keywords = { { Colour = \"#0000ff\" } }\n";
  }

  QTemporaryDir dir;
  ModalAnswerer modals;
  std::unique_ptr<MainWindow> window;
};

}  // namespace windowtest

// Readable QString values in failure messages.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
[[maybe_unused]] static void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{' << list.join("|").toStdString() << '}';
}

#endif  // SORVANE_TESTS_UNIT_GUI_TEST_INPUTS_KIT_H
