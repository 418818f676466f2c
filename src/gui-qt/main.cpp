// Entry point of sorvane-gui.
#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "datapaths.h"
#include "mainwindow.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);

  // Installed before the window exists so that its constructor already gets translated texts.
  QTranslator translator;
  if (translator.load(guiDataPath(QStringLiteral("gui_files/l10n/sorvane_") + QLocale::system().name()))) {
    QApplication::installTranslator(&translator);
  }

  if (QApplication::arguments().contains(QStringLiteral("--portable"))) {
    // Must precede the window, because setPath does not affect QSettings objects that already
    // exist.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, guiProgramDirectory());
  }

  MainWindow window;
  window.show();
  return app.exec();
}
