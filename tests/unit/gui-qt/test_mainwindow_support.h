// Shared pieces of the main window tests: the application, read access to
// the window's members, a data directory and settings location of their own
// per test, and an observer that answers the modal boxes and dialogs.
#ifndef SORVANE_TESTS_GUI_MAINWINDOW_SUPPORT_H
#define SORVANE_TESTS_GUI_MAINWINDOW_SUPPORT_H

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include "test_application.h"

#include "datapaths.h"
#include "mainwindow.h"

// Read access to the members of a MainWindow.
class MainWindowInspector {
 public:
  static const QString& openFileFilter(const MainWindow& w) { return w.openFileFilter; }
  static const QString& twoPassPluginPath(const MainWindow& w) { return w.twoPassPluginPath; }
  static const QString& selectedThemeName(const MainWindow& w) { return w.selectedThemeName; }
  static bool runFirstTime(const MainWindow& w) { return w.runFirstTime; }
  static QString& clipboardText(MainWindow& w) { return w.clipboardText; }
  static QShortcut* copyShortcut(const MainWindow& w) { return w.copyShortcut; }
  static QShortcut* pasteShortcut(const MainWindow& w) { return w.pasteShortcut; }
  static const std::map<std::string, LanguageServerProfile>& serverProfiles(const MainWindow& w) {
    return w.serverProfiles;
  }
  static const QFileSystemWatcher& scriptWatcher(const MainWindow& w) { return w.scriptWatcher; }
};

namespace mwtest {

using guitest::ensureApplication;

// The widget of the window with that object name; fails the test when the
// window has none of that kind.
template <class T>
T* widget(const QWidget& window, const char* name) {
  T* found = window.findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(found, nullptr) << name;
  return found;
}

// One modal box or dialog as it was answered.
struct ModalSeen {
  QString className;  // "QMessageBox", "ShowTextFile", ...
  QString title;      // window title
  QString text;       // message text, or the text of a label named lbTitle
  QString content;    // for dialogs with a text browser: its plain text
};

// Closes every modal window that opens while it lives and records it.
class ModalCloser {
 public:
  ModalCloser() {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] { closeActive(); });
    timer.start();
  }
  std::vector<ModalSeen> seen;
  // The titles of the recorded windows, in order.
  QStringList titles() const {
    QStringList list;
    for (const ModalSeen& s : seen) list << s.title;
    return list;
  }

 private:
  void closeActive() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    ModalSeen s;
    s.className = QString::fromLatin1(modal->metaObject()->className());
    s.title = modal->windowTitle();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      s.text = box->text();
    } else if (auto* label = modal->findChild<QLabel*>(QStringLiteral("lbTitle"))) {
      s.text = label->text();
    }
    if (auto* browser = modal->findChild<QTextEdit*>()) s.content = browser->toPlainText();
    seen.push_back(s);
    if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      dialog->reject();
    } else {
      modal->close();
    }
  }
  QTimer timer;
};

// A fresh data directory and settings location for each test; the data
// directory starts with the files a normal start needs (no themes).
class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() { ensureApplication(); }

  void SetUp() override {
    ASSERT_TRUE(dataDir.isValid());
    ASSERT_TRUE(settingsDir.isValid());
    setGuiDataDirectory(dataDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    writeData("lsp.conf", "Servers = {\n"
                          "  { Server = \"zeta\", Exec = \"zeta-ls\", Syntax = \"c\" },\n"
                          "  { Server = \"alpha\", Exec = \"alpha-ls\", Syntax = \"cpp\", Legacy = true },\n"
                          "}\n");
    writeData("filetypes.conf", "FileMapping = {\n"
                                "  { Lang = \"c\", Extensions = { \"c\", \"h\" } },\n"
                                "}\n");
    writeData("gui_files/ext/fileopenfilter.conf", "C (*.c *.h)\nPython (*.py)\nAll files (*)\n");
  }

  void TearDown() override { setGuiDataDirectory(QString()); }

  // Writes (or replaces) a file of the data directory.
  void writeData(const QString& relative, const QByteArray& content) {
    const QString path = dataDir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
  }
  void removeData(const QString& relative) { QFile::remove(dataDir.filePath(relative)); }

  // Writes a small complete theme into the data directory's themes folder.
  void writeTheme(const QString& relative, const QByteArray& description) {
    writeData(QStringLiteral("themes/") + relative,
              "Description = \"" + description + "\"\n"
              "Categories = { \"dark\" }\n"
              "Canvas = { Colour = \"#101010\" }\n"
              "Default = { Colour = \"#e0e0e0\" }\n"
              "BlockComment = { Colour = \"#808080\" }\n"
              "LineComment = { Colour = \"#808080\" }\n"
              "PreProcessor = { Colour = \"#80ff80\" }\n"
              "StringPreProc = { Colour = \"#ff8080\" }\n"
              "String = { Colour = \"#ff8000\" }\n"
              "Escape = { Colour = \"#ff80ff\" }\n"
              "Interpolation = { Colour = \"#ff80ff\" }\n"
              "Number = { Colour = \"#ffff00\" }\n"
              "Operator = { Colour = \"#c0c0c0\" }\n"
              "LineNum = { Colour = \"#606060\" }\n"
              "Keywords = { { Colour = \"#8080ff\" }, { Colour = \"#00ffff\" } }\n");
  }

  // The settings file the window reads and writes.
  QString settingsFile() const { return settingsDir.filePath(QStringLiteral("sorvane/sorvane-gui.ini")); }

  // A window built while modal boxes are answered (and recorded in boxes).
  std::unique_ptr<MainWindow> makeWindow() {
    ModalCloser closer;
    auto window = std::make_unique<MainWindow>();
    boxes = closer.seen;
    return window;
  }

  QTemporaryDir dataDir;
  QTemporaryDir settingsDir;
  std::vector<ModalSeen> boxes;  // the boxes of the last makeWindow
};

}  // namespace mwtest

#endif  // SORVANE_TESTS_GUI_MAINWINDOW_SUPPORT_H
