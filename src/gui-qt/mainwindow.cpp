// Start-up and shut-down of the main window, its data paths and the
// compiled-in images.
#include "mainwindow.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeySequence>
#include <QMessageBox>
#include <QPalette>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <QStyleFactory>
#include <QSysInfo>
#include <QTextStream>
#include <QVBoxLayout>

#include "datapaths.h"
#include "platform/platform.h"
#include "syntaxpalette.h"
#include "themefilterproxymodel.h"
#include "themelistmodel.h"
#include "themeswatchdelegate.h"
#include "ui_mainwindow.h"
#include "version.h"

// Q_INIT_RESOURCE declares an external function, so it cannot be used inside a namespace; this
// wrapper and the next stay at global scope for that reason.
void initGuiResources() {
  Q_INIT_RESOURCE(resources);
}

void cleanupGuiResources() {
  Q_CLEANUP_RESOURCE(resources);
}

namespace {

// Registers the images before main runs and unregisters them at exit.
struct GuiResourceRegistration {
  GuiResourceRegistration() { initGuiResources(); }
  ~GuiResourceRegistration() { cleanupGuiResources(); }
};
const GuiResourceRegistration guiResourceRegistration;

// The desktop's "apps use the light theme" value; invalid when the desktop
// has none (there is no such value outside Windows).
QVariant appsUseLightTheme() {
  // An invalid value makes applyDesktopLook return without touching the style.
  return QVariant();
}

// The dark palette over the application's current one.
QPalette darkPalette() {
  // Starting from the current palette keeps the roles that are not set below.
  QPalette palette = QApplication::palette();
  const QColor grey(45, 45, 45);
  const QColor disabled(127, 127, 127);
  palette.setColor(QPalette::Window, grey);
  palette.setColor(QPalette::WindowText, Qt::white);
  palette.setColor(QPalette::Base, QColor(18, 18, 18));
  palette.setColor(QPalette::AlternateBase, grey);
  palette.setColor(QPalette::ToolTipBase, Qt::white);
  palette.setColor(QPalette::ToolTipText, Qt::white);
  palette.setColor(QPalette::Text, Qt::white);
  // The two-argument setColor writes all colour groups, so a disabled colour has to be set after
  // the general one or it would be overwritten.
  palette.setColor(QPalette::Disabled, QPalette::Text, disabled);
  palette.setColor(QPalette::Button, grey);
  palette.setColor(QPalette::ButtonText, Qt::white);
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
  palette.setColor(QPalette::BrightText, Qt::red);
  palette.setColor(QPalette::Link, QColor(42, 130, 218));
  palette.setColor(QPalette::Highlight, QColor(153, 153, 153));
  palette.setColor(QPalette::HighlightedText, Qt::black);
  palette.setColor(QPalette::Disabled, QPalette::HighlightedText, disabled);
  return palette;
}

}  // namespace

QString MainWindow::dataFilePath(const QString& name) {
  return guiDataPath(name);
}

QString MainWindow::fileOpenFilterPath() {
  return guiDataPath(QStringLiteral("gui_files/ext/fileopenfilter.conf"));
}

QString MainWindow::shortPathName(const QString& path) {
  return path;
}

bool MainWindow::shortNamesDisabled() {
  // With false here, the short-name notice at the end of the constructor is not shown, even on a
  // first run.
  return false;
}

// The order matters: models and combo boxes are filled first, then most signals are connected,
// then the settings are read, and finally plausibility runs once over the resulting state.
// Connecting earlier would run slots while the lists are still being filled.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui_MainWindowClass) {
  ui->setupUi(this);
  setWindowTitle(QStringLiteral("Sorvane %1").arg(QStringLiteral(SORVANE_VERSION)));

  // Also fills comboSelectSyntax, so it runs before that box is connected to updatePreview and
  // before its model goes to the palette.
  readFileOpenFilter();

  themeModel = new ThemeListModel(this);
  QStringList themeErrors = themeModel->loadThemes(QDir(guiDataPath(QStringLiteral("themes"))), QString());
  // Problems from both directories are gathered into one list, so the user sees a single message.
  themeErrors += themeModel->loadThemes(QDir(guiDataPath(QStringLiteral("themes/base16"))),
                                        QStringLiteral("base16/"));
  if (!themeErrors.isEmpty()) {
    QMessageBox::warning(this, tr("Initialization error"),
                         tr("Could not read a colour theme: ") + themeErrors.join(QLatin1Char('\n')));
  }

  themeProxy = new ThemeFilterProxyModel(this);
  // The view sees the themes through the proxy, so its indexes are proxy indexes and not rows of
  // themeModel.
  themeProxy->setSourceModel(themeModel);
  ui->lvThemes->setModel(themeProxy);
  // The view does not take ownership of a delegate; the parent passed here is what deletes it.
  ui->lvThemes->setItemDelegate(new ThemeSwatchDelegate(ui->lvThemes));
  ui->lvThemes->setMouseTracking(true);
  connect(ui->leThemeSearch, &QLineEdit::textChanged, this, &MainWindow::filterThemes);
  // setModel gives the view a new selection model, so this connection has to follow it; made
  // earlier, it would watch the old one.
  connect(ui->lvThemes->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &MainWindow::onThemeCurrentChanged);

  ui->comboLSProfiles->addItem(tr("Please select a Server"));
  // A failure only warns. Start-up goes on, and the loop below adds whatever serverProfiles holds.
  if (!readServerProfiles()) {
    QMessageBox::warning(this, tr("Initialization error"),
                         tr("Could not find LSP profiles. Check installation."));
  }
  for (const auto& profile : serverProfiles) {
    ui->comboLSProfiles->addItem(QString::fromStdString(profile.first));
  }

  // Clearing first prevents duplicates should the form bring entries of its own.
  ui->comboReformat->clear();
  ui->comboReformat->addItems({"Allman", "GNU", "Google", "Horstmann", "Lisp", "Java", "K&R", "Linux",
                               "Mozilla", "OTBS", "Pico", "Ratliff", "Stroustrup", "VTK", "Webkit",
                               "Whitesmith"});

  if (!readFileTypes()) {
    QMessageBox::warning(this, tr("Initialization error"),
                         tr("Could not find syntax definitions. Check installation."));
  }

  for (QPushButton* button : {ui->pbPluginReadFilePath, ui->pbOutputDest, ui->pbHTMLChooseStyleIncFile,
                              ui->pbLATEXChooseStyleIncFile, ui->pbTEXChooseStyleIncFile,
                              ui->pbSVGChooseStyleIncFile}) {
    button->setMaximumWidth(30);
  }
  ui->tabIOSelection->setDocumentMode(false);

  // The dock's two tab widgets scroll vertically when the window is low.
  auto* scrolled = new QWidget;
  auto* scrolledLayout = new QVBoxLayout(scrolled);
  scrolledLayout->setContentsMargins(0, 0, 0, 0);
  // removeWidget only takes a widget out of the layout; adding it to scrolledLayout below gives it
  // its new parent.
  ui->verticalLayout_16->removeWidget(ui->tabIOSelection);
  ui->verticalLayout_16->removeWidget(ui->tabWidgetOptions);
  scrolledLayout->addWidget(ui->tabIOSelection);
  scrolledLayout->addWidget(ui->tabWidgetOptions);
  auto* scrollArea = new QScrollArea;
  scrollArea->setWidgetResizable(true);
  scrollArea->setFrameShape(QFrame::NoFrame);
  // Without a horizontal bar, content wider than the area would be cut off, hence the minimum
  // width set near the end of the constructor.
  scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // The scroll area takes ownership of the widget, which must already have its layout at this
  // point.
  scrollArea->setWidget(scrolled);
  ui->verticalLayout_16->insertWidget(0, scrollArea);

  applyDesktopLook();

  connect(ui->pbOpenFiles, &QPushButton::clicked, this, &MainWindow::openFiles);
  connect(ui->action_Open_files, &QAction::triggered, this, &MainWindow::openFiles);

  // QOverload selects the int version of signals that may also exist with a text argument.
  const auto comboIndexChanged = QOverload<int>::of(&QComboBox::currentIndexChanged);
  const auto spinValueChanged = QOverload<int>::of(&QSpinBox::valueChanged);
  for (QCheckBox* box : {ui->cbWrite2Src, ui->cbIncLineNo, ui->cbWrapping, ui->cbEncoding}) {
    // clicked is not emitted by setChecked, so a box set from code does not run the slot. The
    // direct call of plausibility further down covers the initial state.
    connect(box, &QCheckBox::clicked, this, &MainWindow::plausibility);
  }
  connect(ui->comboFormat, comboIndexChanged, this, &MainWindow::plausibility);
  for (QCheckBox* box : {ui->cbReformat, ui->cbKwCase, ui->cbHTMLEmbedStyle, ui->cbHTMLAnchors,
                         ui->cbHTMLInlineCSS, ui->cbLATEXEmbedStyle, ui->cbTEXEmbedStyle,
                         ui->cbSVGEmbedStyle, ui->cbFragment, ui->cbLSHover, ui->cbLSSemantic}) {
    connect(box, &QCheckBox::clicked, this, &MainWindow::plausibility);
  }
  for (QCheckBox* box : {ui->cbLSHover, ui->cbLSSemantic, ui->cbLSSyntaxErrors}) {
    // Slots run in the order of connection, so for the boxes that are also in the previous list
    // plausibility runs before the preview is updated.
    connect(box, &QCheckBox::clicked, this, &MainWindow::updatePreview);
  }
  connect(ui->tabIOSelection, &QTabWidget::currentChanged, this, &MainWindow::plausibility);
  connect(ui->lvInputFiles, &QListWidget::itemSelectionChanged, this, &MainWindow::updatePreview);
  connect(ui->lvPluginScripts, &QListWidget::itemChanged, this, &MainWindow::updatePreview);
  // One changed item runs three slots in this order: onUserScriptChanged, updatePreview,
  // plausibility.
  connect(ui->lvUserScripts, &QListWidget::itemChanged, this, &MainWindow::onUserScriptChanged);
  connect(ui->lvUserScripts, &QListWidget::itemChanged, this, &MainWindow::updatePreview);
  connect(ui->lvUserScripts, &QListWidget::itemChanged, this, &MainWindow::plausibility);
  for (QCheckBox* box : {ui->cbIncLineNo, ui->cbKwCase, ui->cbPadZeroes, ui->cbReformat, ui->cbWrapping,
                         ui->cbAdvWrapping, ui->cbValidateInput, ui->cbEncoding}) {
    connect(box, &QCheckBox::clicked, this, &MainWindow::updatePreview);
  }
  connect(ui->comboEncoding, comboIndexChanged, this, &MainWindow::updatePreview);
  connect(ui->comboFontName, &QComboBox::currentTextChanged, this, &MainWindow::updatePreview);
  for (QComboBox* combo : {ui->comboKwCase, ui->comboReformat, ui->comboSelectSyntax}) {
    connect(combo, comboIndexChanged, this, &MainWindow::updatePreview);
  }

  // The hidden combo box keeps the syntax choice; the button and its palette
  // stand for it.
  ui->comboSelectSyntax->hide();
  syntaxPalette = new SyntaxPalette(ui->comboSelectSyntax->model(), this);
  connect(ui->tbSelectSyntax, &QToolButton::clicked, this, &MainWindow::showSyntaxPalette);
  // A choice in the palette only moves the combo box; its index change then updates the preview
  // and the button text. Choosing the current entry again changes no index and triggers neither.
  connect(syntaxPalette, &SyntaxPalette::syntaxSelected, ui->comboSelectSyntax, &QComboBox::setCurrentIndex);
  connect(ui->comboSelectSyntax, comboIndexChanged, this, &MainWindow::updateSyntaxButtonText);

  // Connected after the box was filled, because adding the first entry to an empty box already
  // changes the index and would call loadLSProfile.
  connect(ui->comboLSProfiles, comboIndexChanged, this, &MainWindow::loadLSProfile);

  connect(ui->sbLineNoWidth, spinValueChanged, this, &MainWindow::updatePreview);
  connect(ui->sbLineNoStart, spinValueChanged, this, &MainWindow::updatePreview);
  connect(ui->leFontSize, &QLineEdit::textChanged, this, &MainWindow::updatePreview);
  connect(ui->sbTabWidth, spinValueChanged, this, &MainWindow::updatePreview);
  connect(ui->sbLineLength, spinValueChanged, this, &MainWindow::updatePreview);
  // editingFinished comes on Return or loss of focus, so a half-typed path does not update the
  // preview at each keystroke.
  connect(ui->lePluginReadFilePath, &QLineEdit::editingFinished, this, &MainWindow::updatePreview);
  connect(ui->cbOmitWrappedLineNumbers, &QCheckBox::clicked, this, &MainWindow::updatePreview);
  connect(&scriptWatcher, &QFileSystemWatcher::fileChanged, this, &MainWindow::updatePreview);

  copyShortcut = new QShortcut(QKeySequence::Copy, this);
  pasteShortcut = new QShortcut(QKeySequence::Paste, this);
  // The shortcut goes through the button, so it does nothing while the button is disabled.
  connect(copyShortcut, &QShortcut::activated, ui->pbCopyToCP, &QPushButton::click);
  connect(pasteShortcut, &QShortcut::activated, ui->pbPasteFromCB, &QPushButton::click);
  // The place marker in the form's text is replaced by the platform's name for the key, such as
  // Ctrl+C.
  ui->pbCopyToCP->setText(
      ui->pbCopyToCP->text().arg(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText)));
  ui->pbPasteFromCB->setText(
      ui->pbPasteFromCB->text().arg(QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText)));

  setAcceptDrops(true);

  readSettings();
  selectTheme(selectedThemeName);

  // A file of this process alone (mode 0600), so that no other user or
  // instance can plant or overwrite the plug-in that a second pass loads.
  twoPassPluginPath = QString::fromStdString(sorvane::temporaryFileName());

  // Watched only after readSettings, so that rows added during it do not run plausibility one by
  // one; the single call below covers them.
  QAbstractItemModel* inputModel = ui->lvInputFiles->model();
  connect(inputModel, &QAbstractItemModel::rowsInserted, this, &MainWindow::plausibility);
  connect(inputModel, &QAbstractItemModel::rowsRemoved, this, &MainWindow::plausibility);
  connect(inputModel, &QAbstractItemModel::modelReset, this, &MainWindow::plausibility);

  plausibility();
  // Set directly because updateSyntaxButtonText runs only when the index changes, which may not
  // have happened yet.
  ui->tbSelectSyntax->setText(ui->comboSelectSyntax->currentText());

  // Room for the vertical bar is added to the content's minimum: with 300 and 16 pixels the area
  // needs at least 316.
  scrollArea->setMinimumWidth(scrolled->minimumSizeHint().width() +
                              scrollArea->verticalScrollBar()->sizeHint().width());

  if (runFirstTime && shortNamesDisabled()) {
    QMessageBox::warning(this, tr("NTFS Short Names"),
                         tr("NTFS short names may be disabled on your volumes. Sorvane can not read input "
                            "with multibyte file names if no short name is available. This information "
                            "will no longer bother you."));
  }

  statusBar()->showMessage(tr("Always at your service"), 2500);
}

MainWindow::~MainWindow() {
  // Comes first, while the widgets still exist.
  writeSettings();
  // The child widgets and models still emit signals while the base classes
  // destroy them (the input list's model resets, selections change); none of
  // them may reach this window's slots any more.
  for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
  // findChildren reports only objects parented below the window, which this member need not be, so
  // it is disconnected separately.
  disconnect(&scriptWatcher, nullptr, this, nullptr);
  // The file was created in the constructor and belongs to this window; the path is empty when
  // that creation failed.
  if (!twoPassPluginPath.isEmpty()) QFile::remove(twoPassPluginPath);
  // Deletes the holder of the widget pointers, not the widgets, which the base class destroys
  // later. Code after this line must not use ui.
  delete ui;
  // A deleted shortcut leaves its parent's child list, so the base class does not delete it a
  // second time.
  delete copyShortcut;
  delete pasteShortcut;
}

void MainWindow::readFileOpenFilter() {
  QFile file(fileOpenFilterPath());
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    // Without the file the dialog still gets a usable filter, but no syntax is added to the combo
    // box here.
    openFileFilter = QStringLiteral("All files (*)");
    return;
  }
  // Captures the last word before the bracket and the first extension in it: "C and C++ (*.c
  // *.cpp)" gives "C++" and "c". At most one white-space character may stand between word and
  // bracket.
  static const QRegularExpression captionAndExtension(QStringLiteral("(\\S+)\\s?\\(\\*\\.([\\w\\d]+)"));
  QTextStream in(&file);
  // Must be set before the first read; the stream would otherwise decode with the locale's codec.
  in.setCodec("UTF-8");
  while (!in.atEnd()) {
    const QString line = in.readLine();
    // Two semicolons separate the filters of a Qt file dialog.
    openFileFilter += line + QStringLiteral(";;");
    const QRegularExpressionMatch match = captionAndExtension.match(line);
    // The extension is stored as the entry's user data. A line such as "All files (*)" does not
    // match and serves the dialog filter alone.
    if (match.hasMatch()) ui->comboSelectSyntax->addItem(match.captured(1), match.captured(2));
  }
}

void MainWindow::applyDesktopLook() {
  if (QSysInfo::productVersion() != QLatin1String("10")) return;
  const QVariant lightTheme = appsUseLightTheme();
  // Only a valid value of 0 leads on to the dark look; a missing value or 1 keeps the desktop's
  // own.
  if (!lightTheme.isValid() || lightTheme.toInt() != 0) return;
  // The style goes first because darkPalette starts from the application's palette at that moment,
  // which a style change can alter.
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setPalette(darkPalette());
  qApp->setStyleSheet(QStringLiteral(
      "QToolTip { color: #ffffff; background-color: #404040; border: 1px solid white; }"));
}
