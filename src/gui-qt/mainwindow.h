// The one main window of sorvane-gui: the form, the file-type maps, the
// language-server settings, the theme list, the script pools, the preview and
// every slot that the form's widgets reach.
#ifndef SORVANE_GUI_MAINWINDOW_H
#define SORVANE_GUI_MAINWINDOW_H

#include <map>
#include <string>
#include <vector>

#include <QFileSystemWatcher>
#include <QMainWindow>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>

// The record of one lsp.conf profile (a header-only value type).
#include "lsp/languageserverprofile.h"

class QCheckBox;
class QComboBox;
class QDragEnterEvent;
class QDragLeaveEvent;
class QDragMoveEvent;
class QDropEvent;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QSettings;
class QShortcut;
class QSpinBox;
class QTabWidget;
class QWidget;

class Ui_MainWindowClass;
class ThemeListModel;
class ThemeFilterProxyModel;
class SyntaxPalette;
class MainWindowInspector;

namespace sorvane {
class CodeGenerator;
}

namespace LuaBinding {
class LuaValue;
}

using sorvane::LanguageServerProfile;

// Registers the compiled-in images (":/sorvane.png" and the rest); safe to
// call more than once. Done once before main by a static initialiser.
void initGuiResources();
// Unregisters the compiled-in images; done once when the program exits.
void cleanupGuiResources();

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the whole window: form, data files, lists, connections, settings.
  explicit MainWindow(QWidget* parent = nullptr);
  // Writes the settings and removes the two-pass plug-in file.
  ~MainWindow() override;

  // "<data directory>/<name>": the path of a data file such as "lsp.conf".
  static QString dataFilePath(const QString& name);
  // The path of gui_files/ext/fileopenfilter.conf in the data directory.
  static QString fileOpenFilterPath();
  // The form of a path handed to the core; Linux has no short names, so the
  // path comes back unchanged.
  static QString shortPathName(const QString& path);
  // Whether the file system has short names switched off; always false here.
  static bool shortNamesDisabled();

  // Settings.
  // Restores the saved window state and option widgets (no file: no change).
  void readSettings();
  // Saves the window state and every stored option widget.
  void writeSettings();
  // Restores a check box from the key named by its property (objectName).
  static void restoreChecked(QSettings* settings, const char* property, QCheckBox* box);
  // Restores a combo box by index, or by text inserted as a new first entry.
  static void restoreComboBox(QSettings* settings, const char* property, QComboBox* box,
                              bool byText);
  // Restores a line edit's text.
  static void restoreLineEdit(QSettings* settings, const char* property, QLineEdit* edit);
  // Restores a spin box's value.
  static void restoreIntValue(QSettings* settings, const char* property, QSpinBox* box);
  // Restores a tab widget's current page.
  static void restoreTabIndex(QSettings* settings, const char* property, QTabWidget* tabs);
  // Saves a check box's state under its object name.
  static void saveChecked(QSettings* settings, const char* property, QCheckBox* box);
  // Saves a combo box's current index, or its current text when byText.
  static void saveComboBox(QSettings* settings, const char* property, QComboBox* box,
                           bool byText);
  // Saves a line edit's text.
  static void saveLineEdit(QSettings* settings, const char* property, QLineEdit* edit);
  // Checks the rows of list named by the integer list under key; rows that do
  // not exist are skipped. For lvUserScripts also shows each one's description.
  void restoreCheckedRows(QSettings* settings, QListWidget* list, const QString& key);
  // Appends each row's path (user role) to paths and, when checkedRows is
  // given, the number of each checked row to checkedRows.
  static void saveCheckedRows(QListWidget* list, QStringList& paths,
                              QVariantList* checkedRows);

  // Help menu.
  // Shows one document of the data directory in a modal text viewer, under
  // the title (the file name when it is empty).
  void showTextFile(const QString& name, const QString& title = QString());

  // Generator set-up, batch conversion, syntax detection and clipboard.
  // Hands every option widget, the plug-ins, the theme and the reformatting
  // scheme to generator; nothing when generator is null.
  void applyGeneratorOptions(sorvane::CodeGenerator* generator, bool preview);
  // Sets the output encoding once a definition (definitionPath) is loaded.
  void applyEncoding(sorvane::CodeGenerator* generator, const QString& definitionPath);
  // The output type number of comboFormat's current entry (HTML for none).
  int outputType() const;
  // The output file suffix of comboFormat's current entry (".html" for none).
  QString outputSuffix() const;
  // The wrap mode for configureWrapping: 0 off, 1 simple, 2 indented.
  int wrappingStyle() const;
  // "<data directory>/langDefs/<syntax>.lang".
  static QString langDefPath(const std::string& syntax);
  // "<data directory>/themes/<selectedThemeName>.theme".
  QString themePath() const;
  // The text after the last '.' that follows the last '/', else the text
  // after the last '/', else the whole path.
  static std::string fileSuffix(const std::string& path);
  // The text after the last '/', the whole path when it has none.
  static std::string baseName(const std::string& path);
  // Reads filetypes.conf into the file-type maps; false after a Lua error.
  bool readFileTypes();
  // The syntax name of an input: file name, extension (asking the user when
  // several syntaxes claim it), first line, else the lower-cased suffix.
  std::string syntaxForFile(const std::string& suffix, const std::string& path);
  // The syntax whose Shebang expression matches the file's first line; "".
  std::string syntaxFromShebang(const std::string& path) const;
  // Converts the clipboard text (fromClipboard) or the current input row in
  // the chosen format and puts the result on the clipboard.
  void copyConversionToClipboard(bool fromClipboard);

  // Theme list, script pools, language server and input list.
  // Makes the named theme the current card (the first theme for an unknown name).
  void selectTheme(const QString& name);
  // Filters the theme cards by the search text without changing the chosen theme.
  void filterThemes(const QString& text);
  // Opens the syntax palette under tbSelectSyntax.
  void showSyntaxPalette();
  // Shows comboSelectSyntax's current text on tbSelectSyntax.
  void updateSyntaxButtonText();
  // Reads lsp.conf into serverProfiles; false after a Lua error.
  bool readServerProfiles();
  // Starts the language server of the current settings on generator; true
  // when it runs and is initialised. showResult shows the capabilities.
  bool initLanguageServer(sorvane::CodeGenerator* generator, bool showResult = false);
  // Shows in the status bar what the document name lost because the server
  // stopped answering or ended; nothing when it lost nothing.
  void showLanguageServerReport(const sorvane::CodeGenerator* generator, const QString& name);
  // The path of the first checked user script whose path ends with kind
  // ("lang" or "theme"); "" when none is checked.
  QString checkedUserScript(const QString& kind) const;
  // Asks for one existing file and writes its path into edit (cancel: no change).
  void chooseFileInto(QLineEdit* edit, const QString& caption, const QString& filter);
  // "<data directory>/plugins" in native separators.
  static QString pluginDirPath();
  // Adds each new path as a row of list (duplicates and empty names skipped).
  void addFilesToList(const QStringList& paths, QListWidget* list, const QString& iconPath,
                      bool checkable, bool showBaseName);

 public slots:
  void on_pbClearSelection_clicked();
  void on_pbOutputDest_clicked();
  void on_pbStartConversion_clicked();
  void on_pbCopyFile2CP_clicked();
  void on_actionVisit_website_triggered();
  void on_pbClearAllPlugins_clicked();
  void on_pbClearAll_clicked();
  void on_pbClearSelPlugin_clicked();
  void on_pbSelectPlugin_clicked();
  void on_pbSelectScript_clicked();
  void on_pbClearAllScripts_clicked();
  void on_pbClearSelScript_clicked();
  void on_pbCopyToCP_clicked();
  void on_pbPasteFromCB_clicked();
  void on_actionAbout_translations_triggered();
  void on_pbTEXChooseStyleIncFile_clicked();
  void on_pbLATEXChooseStyleIncFile_clicked();
  void on_pbHTMLChooseStyleIncFile_clicked();
  void on_pbSVGChooseStyleIncFile_clicked();
  void on_pbCopyAndPaste_clicked();
  void on_pbLSInitialize_clicked();
  void on_leLSExec_textChanged();
  void on_pbSelWorkspace_clicked();
  void on_pbSelExecutable_clicked();
  void on_action_License_triggered();
  void on_action_Changelog_triggered();
  void on_action_Plug_Ins_triggered();
  void on_action_Manual_triggered();
  void on_action_About_Sorvane_triggered();
  void on_action_Exit_triggered();
  void plausibility();
  void updatePreview();
  void openFiles();
  void loadLSProfile();
  void on_pbPluginReadFilePath_clicked();
  void on_pbBrowseOutDir_clicked();
  void on_lvUserScripts_itemClicked(QListWidgetItem* item);
  void onUserScriptChanged(QListWidgetItem* item);
  void on_lvPluginScripts_itemClicked(QListWidgetItem* item);
  void on_browserPreview_selectionChanged();
  void onThemeCurrentChanged(QModelIndex current);

 protected:
  // Drag and drop of input files onto the window.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  // Reads fileopenfilter.conf into openFileFilter and comboSelectSyntax.
  void readFileOpenFilter();
  // Installs the dark palette when the desktop asks for a dark look.
  void applyDesktopLook();

  friend class MainWindowInspector;  // read access for the unit tests

  // ---- conversion, preview and clipboard ----
  // The widgets that describe the style file of an output type.
  struct StyleWidgets {
    QCheckBox* embed = nullptr;
    QLineEdit* styleFile = nullptr;
    QLineEdit* includeFile = nullptr;
  };
  // The style widgets of the output type; all null for a type without them.
  StyleWidgets styleWidgetsFor(int type) const;
  // A modal box with one OK button; its text is never read as markup.
  void showPlainMessage(bool critical, const QString& title, const QString& text);
  // The bytes of a path as the core opens it: the short form, 8-bit encoded.
  static std::string corePathOf(const QString& path);
  // Loads the two-pass plug-in written after the first pass of a preview or
  // a clipboard conversion; true when the plug-in was written.
  bool prepareSecondPass(sorvane::CodeGenerator* generator);
  // ---- end ----

  // ---- themes, scripts, language server and inputs ----
  // ---- end ----

  Ui_MainWindowClass* ui = nullptr;
  std::multimap<std::string, std::string> extensionSyntaxes;
  std::multimap<std::string, std::string> fileNameSyntaxes;
  std::map<std::string, std::string> shebangSyntaxes;
  std::map<std::string, std::string> encodingHints;
  std::map<std::string, std::string> rememberedSyntaxes;
  std::map<std::string, LanguageServerProfile> serverProfiles;
  QString openFileFilter;
  QString clipboardText;
  QString twoPassPluginPath;
  std::string lsProfileName;
  std::string lsExecutable;
  std::string lsSyntax;
  int lsDelay = 0;
  std::vector<std::string> lsOptions;
  QShortcut* copyShortcut = nullptr;
  QShortcut* pasteShortcut = nullptr;
  QFileSystemWatcher scriptWatcher;
  ThemeListModel* themeModel = nullptr;
  ThemeFilterProxyModel* themeProxy = nullptr;
  QString selectedThemeName;
  SyntaxPalette* syntaxPalette = nullptr;
  bool clipboardPreview = false;
  bool runFirstTime = true;
  bool filteringThemes = false;
};

#endif  // SORVANE_GUI_MAINWINDOW_H
