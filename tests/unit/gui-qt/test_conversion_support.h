// Shared pieces of the conversion, preview, clipboard and syntax tests: the
// application, a private data directory and settings location, a main window
// over them, and a watcher that answers the modal dialogs a slot opens.
#ifndef SORVANE_TESTS_GUI_TEST_CONVERSION_SUPPORT_H
#define SORVANE_TESTS_GUI_TEST_CONVERSION_SUPPORT_H

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include "test_application.h"

#include "datapaths.h"
#include "io_report.h"
#include "mainwindow.h"
#include "syntax_chooser.h"

// Readable Qt strings in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
  *out << '{' << list.join(" | ").toStdString() << '}';
}

namespace convtest {

using guitest::ensureApplication;

// Copies the directory tree from into to; false on any failure.
inline bool copyTree(const QString& from, const QString& to) {
  QDir source(from);
  if (!QDir().mkpath(to)) return false;
  for (const QString& name : source.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
    const QString path = source.filePath(name);
    if (QFileInfo(path).isDir()) {
      if (!copyTree(path, to + "/" + name)) return false;
    } else if (!QFile::copy(path, to + "/" + name)) {
      return false;
    }
  }
  return true;
}

// Writes text into the file (created or replaced); false on failure.
inline bool writeText(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text) == text.size();
}

// The whole content of a file; empty when it cannot be read.
inline QByteArray readBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// One modal dialog that the watcher met.
struct SeenDialog {
  QString kind;        // "warning", "critical", "information", "chooser", "report"
  QString title;       // window title
  QString text;        // message text; for a chooser its description
  QStringList lines;   // chooser candidates; report rows as "list: row"
  bool plain = false;  // a message box showing its text as plain text
};

inline void PrintTo(const SeenDialog& dialog, std::ostream* out) {
  *out << dialog.kind.toStdString() << " '" << dialog.title.toStdString()
       << "': " << dialog.text.toStdString();
}

// Answers every modal dialog while it lives: message boxes are closed, a
// syntax chooser and an io_report are handed to the callbacks (then closed
// unless the callback closed them). Everything seen is recorded in order.
class DialogWatcher {
 public:
  std::function<void(syntax_chooser&)> onChooser;
  std::function<void(io_report&)> onReport;
  std::vector<SeenDialog> seen;

  DialogWatcher() {
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [this] { answer(); });
    timer.start();
  }

  // Titles of the message boxes seen, in order.
  QStringList titles() const {
    QStringList result;
    for (const SeenDialog& dialog : seen) result << dialog.title;
    return result;
  }

 private:
  void answer() {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr || !modal->isVisible() || modal->property("sv_answered").toBool()) return;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      const char* kind = box->icon() == QMessageBox::Critical  ? "critical"
                         : box->icon() == QMessageBox::Warning ? "warning"
                                                               : "information";
      seen.push_back({kind, box->windowTitle(), box->text(), {}, box->textFormat() == Qt::PlainText});
      close(box);
    } else if (auto* chooser = qobject_cast<syntax_chooser*>(modal)) {
      SeenDialog dialog{"chooser", chooser->windowTitle(), QString(), {}};
      if (auto* label = chooser->findChild<QLabel*>("lblDescription")) dialog.text = label->text();
      if (auto* names = chooser->findChild<QComboBox*>("cbSyntaxNames"))
        for (int i = 0; i < names->count(); ++i) dialog.lines << names->itemText(i);
      seen.push_back(dialog);
      if (onChooser) onChooser(*chooser);
      close(chooser);
    } else if (auto* report = qobject_cast<io_report*>(modal)) {
      SeenDialog dialog{"report", report->windowTitle(), QString(), {}};
      for (const char* name :
           {"listInputErrors", "listOutputErrors", "listReformatErrors", "listSyntaxErrors"}) {
        if (auto* list = report->findChild<QListWidget*>(name))
          for (int i = 0; i < list->count(); ++i)
            dialog.lines << QString(name) + ": " + list->item(i)->text();
      }
      seen.push_back(dialog);
      if (onReport) onReport(*report);
      close(report);
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
      seen.push_back({"other", dialog->windowTitle(), QString(), {}});
      close(dialog);
    }
  }

  void close(QDialog* dialog) {
    dialog->setProperty("sv_answered", true);
    if (dialog->isVisible()) dialog->done(QDialog::Accepted);
  }

  QTimer timer;
};

// A private copy of the shipped data directory and a private settings
// location; the main window built over them.
class WindowFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ensureApplication();
    ASSERT_TRUE(root.isValid());
    dataDir = root.filePath("data");
    workDir = root.filePath("work");
    ASSERT_TRUE(copyTree(QString(SV_SOURCE_DIR) + "/data", dataDir));
    ASSERT_TRUE(QDir().mkpath(workDir));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, root.filePath("settings"));
    setGuiDataDirectory(dataDir);
  }

  void TearDown() override {
    window.reset();
    setGuiDataDirectory(QString());
  }

  // Builds the window (after the test has changed the data it wants).
  MainWindow& open() {
    window = std::make_unique<MainWindow>();
    return *window;
  }

  // A widget of the window by its object name.
  template <typename T>
  T* widget(const char* name) {
    T* found = window->findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  // Writes a file under the work directory and returns its path.
  QString workFile(const QString& name, const QByteArray& text) {
    const QString path = QDir(workDir).filePath(name);
    EXPECT_TRUE(writeText(path, text)) << path.toStdString();
    return path;
  }

  // Adds input rows (the window's own list logic) and makes the first current.
  void addInputs(const QStringList& paths) {
    auto* list = widget<QListWidget>("lvInputFiles");
    window->addFilesToList(paths, list, QStringLiteral(":/file.png"), false, false);
  }

  // Selects the comboFormat entry with the text.
  void chooseFormat(const QString& text) {
    auto* combo = widget<QComboBox>("comboFormat");
    const int index = combo->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo->setCurrentIndex(index);
  }

  QTemporaryDir root;
  QString dataDir;
  QString workDir;
  std::unique_ptr<MainWindow> window;
};

}  // namespace convtest

#endif  // SORVANE_TESTS_GUI_TEST_CONVERSION_SUPPORT_H
