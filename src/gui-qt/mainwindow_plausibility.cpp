// Keeps the enabled states of the option widgets consistent with each other.
#include <QShortcut>

#include "mainwindow.h"
#include "ui_mainwindow.h"

namespace {

// The page of stackedSpecificOptions for a comboFormat index.
int optionsPageOfFormat(int formatIndex) {
  // Page numbers do not follow format indexes: 0 and 1 share page 0, so index 4 leads to page 3.
  // Index 5, anything above 6 and -1 for no selection end on the empty page.
  switch (formatIndex) {
    case 0:
    case 1:
      return 0;  // HTMLOptions
    case 2:
      return 1;  // LATEXOptions
    case 3:
      return 2;  // TEXOptions
    case 4:
      return 3;  // RTFOptions
    case 6:
      return 4;  // SVGOptions
    default:
      return 5;  // EmptyPage
  }
}

}  // namespace

// Computes each state afresh from the current widgets and keeps none of its own, so it can be
// called after any change. setEnabled() leaves check marks alone: a disabled box may still be
// checked, which is why several conditions below test both.
void MainWindow::plausibility() {
  Ui_MainWindowClass& f = *ui;
  const bool serverFeatures = f.cbLSSemantic->isChecked() || f.cbLSHover->isChecked();
  f.cbLSSyntaxErrors->setEnabled(serverFeatures);

  const bool toOutputDirectory = !f.cbWrite2Src->isChecked();
  f.leOutputDest->setEnabled(toOutputDirectory);
  f.pbOutputDest->setEnabled(toOutputDirectory);
  f.pbBrowseOutDir->setEnabled(toOutputDirectory);

  f.cbPadZeroes->setEnabled(f.cbIncLineNo->isChecked());

  // Wrapping and reformatting are ruled out while semantic tokens or hover are on. A checked
  // wrapping box keeps its mark but no longer enables its sub-options.
  f.cbWrapping->setEnabled(!serverFeatures);
  const bool wrapping = f.cbWrapping->isChecked() && !serverFeatures;
  f.cbAdvWrapping->setEnabled(wrapping);
  f.sbLineLength->setEnabled(wrapping);
  f.cbOmitWrappedLineNumbers->setEnabled(wrapping);

  f.comboEncoding->setEnabled(f.cbEncoding->isChecked());

  f.cbReformat->setEnabled(!serverFeatures);
  f.comboReformat->setEnabled(f.cbReformat->isChecked() && !serverFeatures);
  f.comboKwCase->setEnabled(f.cbKwCase->isChecked());

  // A checked user script for themes or languages takes the place of the list choice, so the
  // matching selectors are greyed out.
  f.lvThemes->setEnabled(checkedUserScript(QStringLiteral("theme")).isEmpty());
  f.leThemeSearch->setEnabled(checkedUserScript(QStringLiteral("theme")).isEmpty());
  f.comboSelectSyntax->setEnabled(checkedUserScript(QStringLiteral("lang")).isEmpty());
  f.tbSelectSyntax->setEnabled(checkedUserScript(QStringLiteral("lang")).isEmpty());

  f.cbHTMLInlineCSS->setEnabled(f.cbHTMLEmbedStyle->isChecked());
  f.leHTMLStyleFile->setEnabled(!f.cbHTMLEmbedStyle->isChecked());
  // Relies on the box's enabled state set just above. With embedding off, a still checked inline
  // box does not count, and the include file and class prefix fields stay usable.
  const bool inlineCss = f.cbHTMLInlineCSS->isEnabled() && f.cbHTMLInlineCSS->isChecked();
  f.leHTMLStyleIncFile->setEnabled(!inlineCss);
  f.pbHTMLChooseStyleIncFile->setEnabled(!inlineCss);
  f.leHTMLCssPrefix->setEnabled(!inlineCss);
  f.leLATEXStyleFile->setEnabled(!f.cbLATEXEmbedStyle->isChecked());
  f.leTEXStyleFile->setEnabled(!f.cbTEXEmbedStyle->isChecked());
  f.leSVGStyleFile->setEnabled(!f.cbSVGEmbedStyle->isChecked());

  const int type = outputType();
  f.cbFragment->setEnabled(type != 4 && type != 8);  // RTF and SVG are always whole documents

  f.sbLineNoWidth->setEnabled(f.cbIncLineNo->isChecked());
  f.sbLineNoStart->setEnabled(f.cbIncLineNo->isChecked());
  f.cbHTMLIndex->setEnabled(toOutputDirectory);
  f.cbHTMLEnclosePreTags->setEnabled(f.cbFragment->isChecked());
  // Reads the enabled state of cbFragment, so it has to come after the line that sets it from the
  // output type.
  f.cbKeepInjections->setEnabled(f.cbFragment->isEnabled() && f.cbFragment->isChecked());
  f.cbHTMLAnchors->setEnabled(f.cbIncLineNo->isChecked());
  // Depends on two levels: without line numbers the anchor box is disabled, and this one follows
  // even if the anchors are still checked.
  f.cbHTMLFileNameAnchor->setEnabled(f.cbHTMLAnchors->isEnabled() && f.cbHTMLAnchors->isChecked());
  f.cbHTMLOrderedList->setEnabled(f.cbIncLineNo->isChecked());

  f.pbCopyToCP->setEnabled(!clipboardText.isEmpty());
  const bool haveInputs = f.lvInputFiles->count() > 0;
  const bool onClipboardPage = f.tabIOSelection->currentWidget() == f.tab_clipboard;
  f.pbStartConversion->setEnabled(haveInputs);
  // Copying a converted file needs an input and is offered only outside the clipboard page.
  f.pbCopyFile2CP->setEnabled(haveInputs && !onClipboardPage);
  // The two shortcuts are active only on the clipboard page, leaving their keys to other widgets
  // elsewhere. The pointers may still be null when this runs.
  if (copyShortcut) copyShortcut->setEnabled(onClipboardPage);
  if (pasteShortcut) pasteShortcut->setEnabled(onClipboardPage);

  // The visible option page and its tab title both follow the format combo box; a format named "X"
  // gives the title "X options".
  f.stackedSpecificOptions->setCurrentIndex(optionsPageOfFormat(f.comboFormat->currentIndex()));
  f.tabWidgetOptions->setTabText(1, tr("%1 options").arg(f.comboFormat->currentText()));
}
