// Where sorvane-gui finds its files: the data directory that sorvane uses
// too (<program directory>/../share/sorvane/ when it exists, else the program
// directory), never the current directory.
#ifndef SORVANE_GUI_DATAPATHS_H
#define SORVANE_GUI_DATAPATHS_H

#include <QString>

// The data directory, ending with '/'; "" when the program directory is unknown.
QString guiDataDirectory();

// The data directory followed by relativePath ("lsp.conf",
// "gui_files/ext/fileopenfilter.conf"); relativePath has no leading '/'.
QString guiDataPath(const QString& relativePath);

// The directory of the running program, ending with '/': where "--portable"
// keeps the settings file.
QString guiProgramDirectory();

// Replaces the data directory for the rest of the process (a trailing '/'
// is added when missing); an empty directory restores the normal rule.
void setGuiDataDirectory(const QString& directory);

#endif  // SORVANE_GUI_DATAPATHS_H
