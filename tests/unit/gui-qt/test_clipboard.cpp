// Clipboard conversion: paste, copy, both at once and the selected file;
// the clipboard formats of each output type, the line range of a preview
// selection and the failures.
#include <QClipboard>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextBrowser>

#include "test_conversion_support.h"

namespace {

// Adds clipboard shortcuts to the window fixture. The clipboard belongs to the application and not
// to a window, so its content would carry over from one test to the next if SetUp did not clear
// it.
class Clipboard : public convtest::WindowFixture {
 protected:
  void SetUp() override {
    convtest::WindowFixture::SetUp();
    QApplication::clipboard()->clear();
  }

  QClipboard* clipboard() { return QApplication::clipboard(); }
  void click(const char* button) { widget<QPushButton>(button)->click(); }
  QString statusText() { return window->statusBar()->currentMessage(); }
};

// One click reads the clipboard, converts the text and puts the document back in its place. The
// same text reaches the preview, and the separate copy button becomes available.
TEST_F(Clipboard, CopyAndPasteConvertsTheClipboardText) {
  open();
  clipboard()->setText("int fromClipboard;\n");
  click("pbCopyAndPaste");
  const QString result = clipboard()->text();
  EXPECT_TRUE(result.startsWith("<!DOCTYPE html>")) << result.toStdString();
  EXPECT_TRUE(result.contains("fromClipboard"));
  EXPECT_TRUE(widget<QTextBrowser>("browserPreview")->toPlainText().contains("fromClipboard"));
  EXPECT_TRUE(widget<QPushButton>("pbCopyToCP")->isEnabled());
}

TEST_F(Clipboard, EmptyClipboardDoesNothing) {
  open();
  click("pbCopyAndPaste");
  EXPECT_FALSE(widget<QPushButton>("pbCopyToCP")->isEnabled());
  EXPECT_TRUE(clipboard()->text().isEmpty());
  const QMimeData* data = clipboard()->mimeData();
  // An empty clipboard may be reported as a null pointer or as data without formats, so either
  // counts as untouched.
  EXPECT_TRUE(data == nullptr || data->formats().isEmpty());
}

TEST_F(Clipboard, FormatsOfTheOutputTypes) {
  open();
  struct Case {
    const char* format;
    bool mime;
    QStringList formats;
    const char* start;
  };
  // The MIME box moves HTML from text/plain to text/html. BBCode stays plain text even with the
  // box ticked, and RTF is offered under three names.
  const std::vector<Case> cases = {
      {"RTF", false, {"Rich Text Format", "text/rtf", "application/rtf"}, "{\\rtf1"},
      {"HTML", true, {"text/html"}, "<!DOCTYPE html>"},
      {"XHTML", true, {"text/html"}, "<?xml"},         {"HTML", false, {"text/plain"}, "<!DOCTYPE html>"},
      {"BBCode", true, {"text/plain"}, "[size="},
  };
  for (const Case& c : cases) {
    chooseFormat(c.format);
    widget<QCheckBox>("cbHTMLPasteMIME")->setChecked(c.mime);
    // The previous round left its result on the clipboard, so each round needs fresh source text.
    clipboard()->setText("int a;\n");
    click("pbCopyAndPaste");
    const QMimeData* data = clipboard()->mimeData();
    QStringList formats = data->formats();
    // A variant of the plain text format with a charset may be listed as well, so it is dropped.
    // Sorting both lists keeps their order out of the comparison.
    formats.removeAll("text/plain;charset=utf-8");
    formats.sort();
    QStringList wanted = c.formats;
    wanted.sort();
    EXPECT_EQ(formats, wanted) << c.format << c.mime;
    // Every format holds the same document.
    for (const QString& format : c.formats) {
      const QByteArray content = data->data(format);
      EXPECT_TRUE(content.trimmed().startsWith(c.start)) << c.format << ": " << content.left(60).toStdString();
      EXPECT_EQ(content, data->data(c.formats.front())) << format.toStdString();
    }
  }
}

TEST_F(Clipboard, HtmlForPastingKeepsNonAsciiText) {
  open();
  widget<QCheckBox>("cbHTMLPasteMIME")->setChecked(true);
  // The text holds two-byte and three-byte UTF-8 sequences, which would come out as different
  // characters if the bytes were read in another encoding on the way.
  clipboard()->setText(QString::fromUtf8("s = \"d\xC3\xA9j\xC3\xA0 vu \xE2\x82\xAC\";\n"));
  click("pbCopyAndPaste");
  const QString html = clipboard()->mimeData()->html();
  EXPECT_TRUE(html.contains(QString::fromUtf8("d\xC3\xA9j\xC3\xA0 vu \xE2\x82\xAC"))) << html.toStdString();
  EXPECT_FALSE(html.contains("<!--HTML generated")) << "MIME copies omit the version comment";
}

TEST_F(Clipboard, PreviewSelectionLimitsTheLines) {
  open();
  chooseFormat("BBCode");
  clipboard()->setText("first0;\nkeep1;\nkeep2;\nkeep3;\nkeep4;\nlast5;\n");
  click("pbPasteFromCB");
  QTextBrowser* preview = widget<QTextBrowser>("browserPreview");
  QTextDocument* document = preview->document();
  // Block numbers start at 0, so block 2 is keep2. Despite its name, keep1 lies just before the
  // selection and must be left out.
  const QTextBlock from = document->findBlockByNumber(2);
  const QTextBlock to = document->findBlockByNumber(4);
  ASSERT_TRUE(from.text().contains("keep2")) << preview->toPlainText().toStdString();
  ASSERT_TRUE(to.text().contains("keep4"));
  QTextCursor cursor(document);
  cursor.setPosition(from.position());
  // The length of a block includes its separator. Taking one off ends the selection behind the
  // last character of keep4; otherwise the cursor would stand at the start of last5.
  cursor.setPosition(to.position() + to.length() - 1, QTextCursor::KeepAnchor);
  preview->setTextCursor(cursor);
  widget<QCheckBox>("cbCopyRange")->setChecked(true);

  click("pbCopyToCP");
  const QString result = clipboard()->text();
  for (const char* word : {"keep2", "keep3", "keep4"}) EXPECT_TRUE(result.contains(word)) << word;
  for (const char* word : {"first0", "keep1", "last5"}) EXPECT_FALSE(result.contains(word)) << word;

  // Without a selection the whole text is converted.
  cursor.clearSelection();
  // Clearing the selection changes only this cursor object, so it must be set on the preview
  // again. The range box stays ticked, which shows that it has no effect without a selection.
  preview->setTextCursor(cursor);
  click("pbCopyToCP");
  EXPECT_TRUE(clipboard()->text().contains("first0"));
  EXPECT_TRUE(clipboard()->text().contains("last5"));
}

TEST_F(Clipboard, SelectedFileGoesToTheClipboardWithItsName) {
  open();
  addInputs({workFile("shown.c", "int fromFile;\n")});
  auto* list = widget<QListWidget>("lvInputFiles");
  // The button converts the current row, so one has to be chosen first. The title then carries the
  // file name without its directory.
  list->setCurrentRow(0);
  click("pbCopyFile2CP");
  const QString result = clipboard()->text();
  EXPECT_TRUE(result.contains("<title>shown.c</title>")) << result.left(200).toStdString();
  EXPECT_TRUE(result.contains("fromFile"));
}

TEST_F(Clipboard, UnknownSyntaxLeavesTheClipboardAlone) {
  open();
  auto* syntaxes = widget<QComboBox>("comboSelectSyntax");
  // The added entry points to zzq, for which there is no definition. The failure is reported in
  // the status bar, and the source text must survive because it is replaced only by a finished
  // result.
  syntaxes->addItem("Nothing", "zzq");
  syntaxes->setCurrentIndex(syntaxes->count() - 1);
  clipboard()->setText("some text\n");
  click("pbCopyAndPaste");
  EXPECT_EQ(statusText(), "Conversion of \"clipboard data\" not possible.");
  EXPECT_EQ(clipboard()->text(), "some text\n");

  // The file button fails in the same way, but its message gives the full path. The clipboard
  // still holds the text set above.
  addInputs({workFile("odd.zzq", "x\n")});
  widget<QListWidget>("lvInputFiles")->setCurrentRow(0);
  click("pbCopyFile2CP");
  EXPECT_EQ(statusText(), "Conversion of \"" + QDir(workDir).filePath("odd.zzq") + "\" not possible.");
  EXPECT_EQ(clipboard()->text(), "some text\n");
}

}  // namespace
