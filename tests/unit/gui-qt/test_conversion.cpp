// Generator set-up from the widgets and the batch conversion of the input
// list: format table, path functions, which option reaches the generator, the
// output encoding, output names, style and index files, failures and the
// error summary.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

#include "support/testgenerator.h"
#include "test_conversion_support.h"

namespace {

using convtest::DialogWatcher;
using convtest::readBytes;
using convtest::writeText;

// A generator that records which format options it was given.
class RecordingGenerator : public sorvane::TestGenerator {
 public:
  // Holds one entry per setter call, in call order, as name=value with 1 or 0 for switches. A
  // setter that was not called leaves no entry, so a skipped option can be told from one that was
  // passed as off.
  std::vector<std::string> calls;
  // The overrides only record and do not pass the value on to the base class. Options without an
  // override, such as the fragment switch, are read from the generator's own fields instead.
  void setLineAnchors(bool on) override { record("anchors", on); }
  void setOrderedList(bool on) override { record("orderedList", on); }
  void setInlineCss(bool on) override { record("inlineCss", on); }
  void setEnclosePre(bool on) override { record("enclosePre", on); }
  void setCssClassName(const std::string& name) override { calls.push_back("cssClass=" + name); }
  void setReplaceQuotes(bool on) override { record("replaceQuotes", on); }
  void setBabelShorthandsOff(bool on) override { record("babel", on); }
  void setPrettySymbols(bool on) override { record("pretty", on); }
  void setBeamerMode(bool on) override { record("beamer", on); }
  void setPageSize(const std::string& size) override { calls.push_back("pageSize=" + size); }
  void setCharStyles(bool on) override { record("charStyles", on); }
  void setPageColor(bool on) override { record("pageColor", on); }
  // Both sizes arrive in one call and are joined by an x: two empty fields give imageSize=x, and a
  // width of 10cm alone gives imageSize=10cmx.
  void setImageSize(const std::string& width, const std::string& height) override {
    calls.push_back("imageSize=" + width + "x" + height);
  }

 private:
  void record(const char* name, bool on) { calls.push_back(std::string(name) + "=" + (on ? "1" : "0")); }
};

class Setup : public convtest::WindowFixture {};

// The position in the combo box is not the type number: entry 2 gives type 3 and entry 3 gives
// type 2, and entry 5 gives type 11. Index -1, which means no selection, falls back to type 0 and
// .html.
TEST_F(Setup, FormatEntriesGiveTypeAndSuffix) {
  MainWindow& w = open();
  auto* combo = widget<QComboBox>("comboFormat");
  struct Case {
    int index;
    int type;
    const char* suffix;
  };
  const std::vector<Case> cases = {{0, 0, ".html"}, {1, 1, ".xhtml"}, {2, 3, ".tex"},  {3, 2, ".tex"},
                                   {4, 4, ".rtf"},  {5, 11, ".fodt"}, {6, 8, ".svg"},  {7, 9, ".bbcode"},
                                   {8, 5, ".esc"},  {9, 6, ".esc"},   {10, 7, ".esc"}, {-1, 0, ".html"}};
  for (const Case& c : cases) {
    combo->setCurrentIndex(c.index);
    EXPECT_EQ(w.outputType(), c.type) << c.index;
    EXPECT_EQ(w.outputSuffix(), c.suffix) << c.index;
  }
}

// The suffix is what follows the last dot of the last path part, or the whole name if that part
// has no dot. So dir.d/Makefile gives Makefile and b.tar.gz gives gz. A final dot gives an empty
// suffix, and a final slash makes both results empty.
TEST_F(Setup, PathFunctions) {
  struct Case {
    const char* path;
    const char* suffix;
    const char* base;
  };
  const std::vector<Case> cases = {
      {"dir.d/Makefile", "Makefile", "Makefile"},
      {"src/main.c", "c", "main.c"},
      {"README", "README", "README"},
      {"a/b.tar.gz", "gz", "b.tar.gz"},
      {"x.", "", "x."},
      {"dir/", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MainWindow::fileSuffix(c.path), c.suffix) << c.path;
    EXPECT_EQ(MainWindow::baseName(c.path), c.base) << c.path;
  }
  // Splitting a path needs no window. The definition and theme paths are checked against the data
  // directory of this test, with the window open.
  open();
  EXPECT_EQ(MainWindow::langDefPath("cpp"), dataDir + "/langDefs/cpp.lang");
  EXPECT_TRUE(window->themePath().startsWith(dataDir + "/themes/"));
  EXPECT_TRUE(window->themePath().endsWith(".theme"));
}

// Both calls see the same widgets and differ only in the last argument. For a preview, the
// fragment box and the style file are ignored and the input count is 1 although two files are
// listed, yet the theme is still loaded.
TEST_F(Setup, PreviewSetsNoFormatOptionsAndCountsOneInput) {
  MainWindow& w = open();
  addInputs({workFile("a.c", "int a;\n"), workFile("b.c", "int b;\n")});
  widget<QCheckBox>("cbFragment")->setChecked(true);
  widget<QLineEdit>("leHTMLStyleFile")->setText("mine.css");
  RecordingGenerator preview;
  w.applyGeneratorOptions(&preview, true);
  EXPECT_TRUE(preview.calls.empty());
  EXPECT_FALSE(preview.fragmentOutput);
  // The expected value is taken from a new generator, so the test does not depend on what the
  // default name is.
  EXPECT_EQ(preview.styleFile, RecordingGenerator().styleFile);
  EXPECT_EQ(preview.inputFileCount, 1);
  EXPECT_TRUE(preview.theme.isLoaded());

  RecordingGenerator batch;
  w.applyGeneratorOptions(&batch, false);
  EXPECT_TRUE(batch.fragmentOutput);
  EXPECT_EQ(batch.styleFile, "mine.css");
  EXPECT_EQ(batch.inputFileCount, 2);
  // The recorder overrides 13 setters, and the one for the class name is skipped while its field
  // is empty, which leaves 12. A new override that applyGeneratorOptions calls changes this
  // number.
  EXPECT_EQ(batch.calls.size(), 12u) << "every format option but the empty class prefix";
}

// Each control changes what the generator is given: the value read back
// with the control in its first state differs from the value in its second,
// and both are what the control means.
TEST_F(Setup, EveryOptionControlReachesTheGenerator) {
  MainWindow& w = open();
  addInputs({workFile("a.c", "int a;\n")});
  using Read = std::function<std::string(const RecordingGenerator&)>;
  // Returns the first entry that starts with the given name and an equals sign, so a name cannot
  // match a longer one. A dash stands for a setter that was not called.
  const auto call = [](const std::string& prefix) -> Read {
    return [prefix](const RecordingGenerator& g) {
      for (const std::string& c : g.calls)
        if (c.rfind(prefix + "=", 0) == 0) return c;
      return std::string("-");
    };
  };
  // A pointer to member lets one reader serve all the bool fields in the table.
  const auto flag = [](bool RecordingGenerator::*member) -> Read {
    return [member](const RecordingGenerator& g) { return std::string(g.*member ? "1" : "0"); };
  };
  // The helpers return functions instead of changing a widget at once, so the table can be built
  // first and each control set when its row is reached. The captured name pointers stay valid
  // because they come from string literals.
  const auto box = [this](const char* name) {
    return [this, name](bool on) { widget<QCheckBox>(name)->setChecked(on); };
  };
  const auto text = [this](const char* name, const char* off, const char* on) {
    return [this, name, off, on](bool second) { widget<QLineEdit>(name)->setText(second ? on : off); };
  };
  struct Case {
    const char* control;
    std::function<void(bool)> set;
    Read read;
    std::string first, second;
  };
  // Some controls count only while another box is ticked. Line numbers and embedded styles are
  // therefore switched on before the table is walked, since an option that depends on a disabled
  // box would read the same in both states.
  widget<QCheckBox>("cbIncLineNo")->setChecked(true);
  widget<QCheckBox>("cbHTMLEmbedStyle")->setChecked(true);
  // Some rows are not a plain copy of the widget. An empty class prefix produces no call, the page
  // size is passed in lower case, and the box for omitting wrapped line numbers is inverted, so
  // ticked gives 0. The start number becomes an offset, one less than shown: 1 gives 0 and 10
  // gives 9.
  const std::vector<Case> cases = {
      {"cbHTMLAnchors", box("cbHTMLAnchors"), call("anchors"), "anchors=0", "anchors=1"},
      {"cbHTMLOrderedList", box("cbHTMLOrderedList"), call("orderedList"), "orderedList=0", "orderedList=1"},
      {"cbHTMLInlineCSS", box("cbHTMLInlineCSS"), call("inlineCss"), "inlineCss=0", "inlineCss=1"},
      {"cbHTMLEnclosePreTags", box("cbHTMLEnclosePreTags"), call("enclosePre"), "enclosePre=0", "enclosePre=1"},
      {"leHTMLCssPrefix", text("leHTMLCssPrefix", "", "pre"), call("cssClass"), "-", "cssClass=pre"},
      {"cbLATEXEscQuotes", box("cbLATEXEscQuotes"), call("replaceQuotes"), "replaceQuotes=0", "replaceQuotes=1"},
      {"cbLATEXBabel", box("cbLATEXBabel"), call("babel"), "babel=0", "babel=1"},
      {"cbLATEXPrettySymbols", box("cbLATEXPrettySymbols"), call("pretty"), "pretty=0", "pretty=1"},
      {"cbLATEXBeamer", box("cbLATEXBeamer"), call("beamer"), "beamer=0", "beamer=1"},
      {"comboRTFPageSize",
       [this](bool second) { widget<QComboBox>("comboRTFPageSize")->setCurrentText(second ? "Letter" : "A4"); },
       call("pageSize"), "pageSize=a4", "pageSize=letter"},
      {"cbRTFCharStyles", box("cbRTFCharStyles"), call("charStyles"), "charStyles=0", "charStyles=1"},
      {"cbRTFPageColor", box("cbRTFPageColor"), call("pageColor"), "pageColor=0", "pageColor=1"},
      {"leSVGWidth", text("leSVGWidth", "", "10cm"), call("imageSize"), "imageSize=x", "imageSize=10cmx"},
      {"leSVGHeight", text("leSVGHeight", "", "5cm"), call("imageSize"), "imageSize=x", "imageSize=x5cm"},
      {"cbFragment", box("cbFragment"), flag(&RecordingGenerator::fragmentOutput), "0", "1"},
      {"cbPadZeroes", box("cbPadZeroes"), flag(&RecordingGenerator::lineNumberFillZeroes), "0", "1"},
      {"cbOmitVersionInfo", box("cbOmitVersionInfo"), flag(&RecordingGenerator::omitVersionComment), "0", "1"},
      {"cbValidateInput", box("cbValidateInput"), flag(&RecordingGenerator::validateInput), "0", "1"},
      {"cbOmitWrappedLineNumbers", box("cbOmitWrappedLineNumbers"),
       flag(&RecordingGenerator::numberWrappedLines), "1", "0"},
      {"lePluginReadFilePath", text("lePluginReadFilePath", "", "/p/arg"),
       [](const RecordingGenerator& g) { return g.pluginParameter; }, "", "/p/arg"},
      {"sbLineNoWidth", [this](bool second) { widget<QSpinBox>("sbLineNoWidth")->setValue(second ? 6 : 3); },
       [](const RecordingGenerator& g) { return std::to_string(g.lineNumberFieldWidth); }, "3", "6"},
      {"sbLineNoStart", [this](bool second) { widget<QSpinBox>("sbLineNoStart")->setValue(second ? 10 : 1); },
       [](const RecordingGenerator& g) { return std::to_string(g.lineNumberOffset); }, "0", "9"},
  };
  for (const Case& c : cases) {
    std::string seen[2];
    for (int state = 0; state < 2; ++state) {
      c.set(state == 1);
      // Called before the options are read, so that controls which depend on each other match the
      // state just set.
      w.plausibility();
      // A new generator for each state keeps a value of the earlier state from being read again.
      RecordingGenerator generator;
      w.applyGeneratorOptions(&generator, false);
      seen[state] = c.read(generator);
    }
    EXPECT_EQ(seen[0], c.first) << c.control;
    EXPECT_EQ(seen[1], c.second) << c.control;
    // Puts the control back so that it cannot affect the next row. A width left at 10cm, for
    // instance, would turn the expected imageSize=x5cm of the height row into imageSize=10cmx5cm.
    c.set(false);
  }

  // Line numbers and the fragment's injections, each with the box it depends on.
  for (bool on : {false, true}) {
    widget<QCheckBox>("cbIncLineNo")->setChecked(on);
    // Ticked in both rounds, because keeping injections depends on it; the injections box alone
    // then decides the result.
    widget<QCheckBox>("cbFragment")->setChecked(true);
    widget<QCheckBox>("cbKeepInjections")->setChecked(on);
    w.plausibility();
    RecordingGenerator generator;
    w.applyGeneratorOptions(&generator, false);
    EXPECT_EQ(generator.showLineNumbers, on);
    EXPECT_EQ(generator.keepInjections, on);
  }
}

// The style file widgets are all filled before a format is chosen, so a mix-up would show the name
// meant for another type. RTF and BBCode use none of them and keep the generator's default. The
// font name is passed for every format in the table except LaTeX and TeX.
TEST_F(Setup, StyleWidgetsFollowTheOutputType) {
  MainWindow& w = open();
  widget<QLineEdit>("leHTMLStyleFile")->setText("html.css");
  widget<QLineEdit>("leLATEXStyleFile")->setText("latex.sty");
  widget<QLineEdit>("leTEXStyleFile")->setText("tex.sty");
  widget<QLineEdit>("leTEXStyleIncFile")->setText("/inc/tex.sty");
  widget<QCheckBox>("cbTEXEmbedStyle")->setChecked(true);
  widget<QLineEdit>("leSVGStyleFile")->setText("svg.css");
  widget<QComboBox>("comboFontName")->setEditText("Test Mono");
  struct Case {
    const char* format;
    std::string styleFile;
    bool fontSet;
  };
  const std::string untouched = RecordingGenerator().styleFile;
  const std::vector<Case> cases = {{"HTML", "html.css", true}, {"LaTeX", "latex.sty", false},
                                   {"TeX", "tex.sty", false},  {"SVG", "svg.css", true},
                                   {"RTF", untouched, true},   {"BBCode", untouched, true}};
  for (const Case& c : cases) {
    chooseFormat(c.format);
    RecordingGenerator generator;
    w.applyGeneratorOptions(&generator, false);
    EXPECT_EQ(generator.styleFile, c.styleFile) << c.format;
    EXPECT_EQ(generator.fontNameValue, c.fontSet ? "Test Mono" : "") << c.format;
    // The embed box and the include file set above are those of TeX, so they are read back for
    // that format alone.
    if (std::string(c.format) == "TeX") {
      EXPECT_TRUE(generator.embedStyle);
      EXPECT_EQ(generator.styleIncludeFile, "/inc/tex.sty");
    }
  }
}

TEST_F(Setup, CheckBoxRulesOfTheOptions) {
  MainWindow& w = open();
  auto* fragment = widget<QCheckBox>("cbFragment");
  auto* pasteMime = widget<QCheckBox>("cbHTMLPasteMIME");

  fragment->setChecked(true);
  // The box is now ticked and disabled at once, so its tick alone would give the wrong answer.
  fragment->setEnabled(false);
  // The box for omitting version information is not touched, so the omission checked below has to
  // come from this one.
  pasteMime->setChecked(true);
  widget<QLineEdit>("leFontSize")->setText("");
  RecordingGenerator generator;
  w.applyGeneratorOptions(&generator, false);
  EXPECT_FALSE(generator.fragmentOutput) << "a disabled box counts as not ticked";
  EXPECT_TRUE(generator.omitVersionComment) << "MIME copy omits the version comment";
  EXPECT_EQ(generator.fontSizeValue, "10") << "an empty size keeps the default";
  // An empty class prefix is not handed over.
  for (const std::string& call : generator.calls) EXPECT_NE(call.rfind("cssClass=", 0), 0u) << call;
  EXPECT_NE(std::find(generator.calls.begin(), generator.calls.end(), "pageSize=a4"), generator.calls.end());
}

// With numbering on, the number field takes its width out of the line: 80 less 4 leaves 76.
// Without numbers the full 80 remain, and without wrapping the length is 0. The tab width of 3 is
// passed in all three cases.
TEST_F(Setup, WrappingLengthAndServerFeatures) {
  MainWindow& w = open();
  auto* wrapping = widget<QCheckBox>("cbWrapping");
  auto* numbers = widget<QCheckBox>("cbIncLineNo");
  widget<QSpinBox>("sbLineLength")->setValue(80);
  widget<QSpinBox>("sbLineNoWidth")->setValue(4);
  widget<QSpinBox>("sbTabWidth")->setValue(3);
  struct Case {
    bool wrap, numbered;
    unsigned length;
  };
  for (const Case& c : std::vector<Case>{{true, true, 76}, {true, false, 80}, {false, true, 0}}) {
    wrapping->setChecked(c.wrap);
    numbers->setChecked(c.numbered);
    w.plausibility();
    RecordingGenerator generator;
    w.applyGeneratorOptions(&generator, false);
    EXPECT_EQ(generator.wrapper.maxLineLength(), c.length) << c.wrap << c.numbered;
    EXPECT_EQ(generator.wrapper.isEnabled(), c.wrap);
    EXPECT_EQ(generator.wrapper.tabWidth(), 3u);
  }

  wrapping->setChecked(true);
  widget<QCheckBox>("cbReformat")->setChecked(true);
  // Hovering wins over wrapping and reformatting: with all three boxes ticked, the wrapper stays
  // off and no formatter is set.
  widget<QCheckBox>("cbLSHover")->setChecked(true);
  RecordingGenerator served;
  w.applyGeneratorOptions(&served, false);
  EXPECT_FALSE(served.wrapper.isEnabled());
  EXPECT_EQ(served.formatter, nullptr);

  widget<QCheckBox>("cbLSHover")->setChecked(false);
  // Once hovering is off, the reformat box takes effect again without being ticked anew. A new
  // generator is used so that the formatter can only come from this call.
  RecordingGenerator reformatting;
  w.applyGeneratorOptions(&reformatting, false);
  EXPECT_NE(reformatting.formatter, nullptr);
}

// The combo box counts only while its box is ticked; otherwise the mode is 0. Its order is not
// that of the mode numbers: entries 0, 1 and 2 give modes 2, 1 and 3.
TEST_F(Setup, KeywordCaseEntries) {
  MainWindow& w = open();
  auto* combo = widget<QComboBox>("comboKwCase");
  auto* box = widget<QCheckBox>("cbKwCase");
  {
    RecordingGenerator generator;
    w.applyGeneratorOptions(&generator, false);
    EXPECT_EQ(generator.keywordCaseMode, 0);
  }
  box->setChecked(true);
  const int modes[] = {2, 1, 3};
  for (int index = 0; index < 3; ++index) {
    combo->setCurrentIndex(index);
    RecordingGenerator generator;
    w.applyGeneratorOptions(&generator, false);
    EXPECT_EQ(generator.keywordCaseMode, modes[index]) << index;
  }
}

TEST_F(Setup, FailingPluginsAreReportedInRowOrderBeforeTheTheme) {
  MainWindow& w = open();
  auto* plugins = widget<QListWidget>("lvPluginScripts");
  // This script ends inside a table and fails when it is parsed, while the next one parses and
  // raises an error of its own when it is run.
  const QString broken = workFile("a_broken.lua", "Plugins = {");
  const QString failing = workFile("b_failing.lua", "error('plug-in <refused>')");
  // The files are handed over with b_failing first, yet its message is expected second. The
  // reports follow the rows of the list and not the order of adding.
  w.addFilesToList({failing, broken}, plugins, ":/plugin.png", true, true);
  ASSERT_EQ(plugins->count(), 2);
  // Both rows are ticked so that both scripts take part.
  for (int row = 0; row < plugins->count(); ++row) plugins->item(row)->setCheckState(Qt::Checked);

  DialogWatcher watcher;
  RecordingGenerator generator;
  w.applyGeneratorOptions(&generator, false);
  ASSERT_EQ(watcher.titles(), (QStringList{"Plug-In init error", "Plug-In init error"}));
  // Different texts show that each script was reported once, and not one of them twice.
  EXPECT_NE(watcher.seen[0].text, watcher.seen[1].text);
  EXPECT_TRUE(watcher.seen[1].text.contains("<refused>")) << watcher.seen[1].text.toStdString();
  EXPECT_TRUE(watcher.seen[1].plain) << "script text is never read as markup";
  // Failing plug-ins do not keep the theme from being loaded afterwards.
  EXPECT_TRUE(generator.theme.isLoaded());
}

TEST_F(Setup, ThemeFailuresAreReportedAndNeverEscape) {
  MainWindow& w = open();
  QStringList themes;
  // The scripts overwrite every theme file in both folders, so the failure is met whichever theme
  // the window has selected.
  for (const QString& folder : {QString("/themes/"), QString("/themes/base16/")})
    for (const QString& name : QDir(dataDir + folder).entryList({"*.theme"}))
      themes << dataDir + folder + name;
  // The first script cannot be parsed; the second parses but fails when run, since Lua cannot add
  // a number to nil. Both must end in a single dialog and an unloaded theme, with no exception
  // leaving the call.
  const std::vector<QByteArray> scripts = {"Canvas = {", "local x = nil + 1"};
  for (const QByteArray& script : scripts) {
    for (const QString& path : themes) ASSERT_TRUE(writeText(path, script));
    DialogWatcher watcher;
    RecordingGenerator generator;
    w.applyGeneratorOptions(&generator, false);
    EXPECT_EQ(watcher.titles(), QStringList{"Theme init error"}) << script.toStdString();
    EXPECT_FALSE(generator.theme.isLoaded());
  }
}

// While the box is unticked, the encoding comes from a hint, either in the definition itself, as
// for hinted, or in its filetypes.conf entry, as for plainer. With neither, as for txt, it is
// none. A ticked box overrules the hint with the choice in the combo box.
TEST_F(Setup, OutputEncodingChoice) {
  ASSERT_TRUE(writeText(dataDir + "/langDefs/hinted.lang",
                        "Description = \"Hinted\"\nKeywords = {}\nEncodingHint = \"UTF-8\"\n"));
  ASSERT_TRUE(writeText(dataDir + "/langDefs/plainer.lang", "Description = \"Plain\"\nKeywords = {}\n"));
  // The definitions and the changed mapping are written before the window opens, so it does not
  // matter when the window reads them.
  QByteArray conf = readBytes(dataDir + "/filetypes.conf");
  conf += "\ntable.insert(FileMapping, { Lang = \"plainer\", EncodingHint = \"ISO-8859-2\" })\n";
  ASSERT_TRUE(writeText(dataDir + "/filetypes.conf", conf));
  MainWindow& w = open();
  auto* box = widget<QCheckBox>("cbEncoding");
  auto* combo = widget<QComboBox>("comboEncoding");

  struct Case {
    const char* definition;
    bool ticked;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"hinted", false, "UTF-8"},
      {"plainer", false, "ISO-8859-2"},
      {"txt", false, "none"},
      {"hinted", true, "ISO-8859-7"},
  };
  // The choice stays the same through the unticked rows, where it must have no effect.
  combo->setCurrentIndex(combo->findText("ISO-8859-7"));
  for (const Case& c : cases) {
    box->setChecked(c.ticked);
    RecordingGenerator generator;
    const QString definition = MainWindow::langDefPath(c.definition);
    // The definition is loaded first, as a hint may be part of it; 0 means that loading succeeded.
    ASSERT_EQ(generator.loadSyntax(definition.toStdString()), 0) << c.definition;
    w.applyEncoding(&generator, definition);
    EXPECT_EQ(generator.encoding, c.expected) << c.definition << c.ticked;
  }
}

// ---- batch conversion ----

class Batch : public convtest::WindowFixture {
 protected:
  // The base set-up has to come first, because the output directory is made below its root.
  // Keeping it apart from the input directory lets the tests count the outputs without meeting any
  // sources.
  void SetUp() override {
    convtest::WindowFixture::SetUp();
    outDir = root.filePath("out");
    ASSERT_TRUE(QDir().mkpath(outDir));
  }

  // Opens the window with the output directory set.
  MainWindow& openForBatch() {
    MainWindow& w = open();
    widget<QLineEdit>("leOutputDest")->setText(outDir);
    return w;
  }

  // The click returns after the run has ended, so the tests can read files and dialogs straight
  // after it.
  void convert() { widget<QPushButton>("pbStartConversion")->click(); }
  QString out(const QString& name) const { return QDir(outDir).filePath(name); }
  QString statusText() { return window->statusBar()->currentMessage(); }

  QString outDir;
};

TEST_F(Batch, SameNamesFromOtherDirectoriesGetTheirDirectoryInFront) {
  openForBatch();
  // The prefix is the directory path with slashes turned into underscores. For a work directory
  // /tmp/w, the file a/x.c gets the name _tmp_w_a_x.c.
  const QString prefix = QDir(workDir).canonicalPath().replace('/', '_');
  // d/ holds files literally named like the prefixed names of a/x.c and
  // b/x.c; they sort first, so they take those names.
  addInputs({workFile("a/x.c", "alpha\n"), workFile("b/x.c", "beta\n"),
             workFile("d/" + prefix + "_a_x.c", "clashA\n"), workFile("d/" + prefix + "_b_x.c", "clashB\n")});
  DialogWatcher watcher;
  convert();
  EXPECT_TRUE(watcher.seen.empty());

  EXPECT_TRUE(readBytes(out(prefix + "_a_x.c.html")).contains("clashA"));
  EXPECT_TRUE(readBytes(out(prefix + "_b_x.c.html")).contains("clashB"));
  // One of a/x.c and b/x.c gets the plain name, the other a numbered
  // prefixed one instead of overwriting a clashing file's output.
  const QByteArray plain = readBytes(out("x.c.html"));
  const bool alphaPlain = plain.contains("alpha");
  EXPECT_TRUE(alphaPlain || plain.contains("beta"));
  EXPECT_TRUE(readBytes(out(prefix + (alphaPlain ? "_b_2_x.c.html" : "_a_2_x.c.html")))
                  .contains(alphaPlain ? "beta" : "alpha"));
  // Four inputs must leave four documents; fewer would mean that one output had replaced another.
  EXPECT_EQ(QDir(outDir).entryList({"*.html"}).size(), 4);
  EXPECT_TRUE(QFile::exists(out("sorvane.css")));
  EXPECT_TRUE(statusText().startsWith("Converted 4 files in ")) << statusText().toStdString();
}

// Among three equal names, the first row keeps the plain one and each of the others gets its own
// directory in front. No number is needed, since the prefixed names already differ.
TEST_F(Batch, ThirdNameGetsItsOwnDirectory) {
  openForBatch();
  const QString prefix = QDir(workDir).canonicalPath().replace('/', '_');
  addInputs({workFile("a/x.c", "one\n"), workFile("b/x.c", "two\n"), workFile("c/x.c", "three\n")});
  DialogWatcher watcher;
  convert();
  QStringList outputs = QDir(outDir).entryList({"*.html"});
  outputs.sort();
  auto* inputs = widget<QListWidget>("lvInputFiles");
  // The directory is read from the path stored in row 0, so the test makes no assumption about how
  // the list orders its rows.
  const QString firstDir = QFileInfo(inputs->item(0)->data(Qt::UserRole).toString()).dir().dirName();
  QStringList expected{"x.c.html"};
  for (const QString dir : {"a", "b", "c"})
    if (dir != firstDir) expected << prefix + "_" + dir + "_x.c.html";
  expected.sort();
  EXPECT_EQ(outputs, expected);
}

// Outputs beside their sources cannot collide through equal names from different directories, so
// both keep x.c.html. The index box is ticked as well, but it has no effect in this mode.
TEST_F(Batch, WritingBesideTheSourcesNeverPrefixesAndWritesNoIndex) {
  openForBatch();
  widget<QCheckBox>("cbWrite2Src")->setChecked(true);
  widget<QCheckBox>("cbHTMLIndex")->setChecked(true);
  const QString a = workFile("one/x.c", "int a;\n");
  const QString b = workFile("two/x.c", "int b;\n");
  addInputs({a, b});
  DialogWatcher watcher;
  convert();
  EXPECT_TRUE(watcher.seen.empty());
  EXPECT_TRUE(QFile::exists(a + ".html"));
  EXPECT_TRUE(QFile::exists(b + ".html"));
  auto* inputs = widget<QListWidget>("lvInputFiles");
  const QString lastDir =
      QFileInfo(inputs->item(inputs->count() - 1)->data(Qt::UserRole).toString()).absolutePath();
  const QString firstDir = QFileInfo(inputs->item(0)->data(Qt::UserRole).toString()).absolutePath();
  // A single style sheet is written for the whole run, into the directory of the last row.
  EXPECT_TRUE(QFile::exists(lastDir + "/sorvane.css"));
  EXPECT_FALSE(QFile::exists(firstDir + "/sorvane.css"));
  // The output directory is still set, so a leftover use of it, for the index or a document, would
  // show up here.
  EXPECT_TRUE(QDir(outDir).entryList(QDir::Files).isEmpty());
}

TEST_F(Batch, IndexFileListsEveryRow) {
  openForBatch();
  widget<QCheckBox>("cbHTMLIndex")->setChecked(true);
  // The two inputs have different languages, and both rows must appear in the index under their
  // output names.
  addInputs({workFile("p/one.c", "int a;\n"), workFile("p/two.py", "x = 1\n")});
  DialogWatcher watcher;
  convert();
  const QByteArray index = readBytes(out("index.html"));
  EXPECT_TRUE(index.contains("one.c.html"));
  EXPECT_TRUE(index.contains("two.py.html"));
  EXPECT_TRUE(watcher.seen.empty());
}

// The blocks share one window, and each removes the obstacle that stopped the one before. The
// directory is checked first, then the style file, and neither refused run may leave a document
// behind.
TEST_F(Batch, ChecksBeforeAnyConversion) {
  openForBatch();
  addInputs({workFile("x.c", "int a;\n")});
  {
    widget<QLineEdit>("leOutputDest")->setText(root.filePath("missing"));
    DialogWatcher watcher;
    convert();
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].title, "Output error");
    EXPECT_EQ(watcher.seen[0].text, "Output directory does not exist!");
  }
  {
    widget<QLineEdit>("leOutputDest")->setText(outDir);
    widget<QLineEdit>("leHTMLStyleFile")->setText("");
    // Another tab is brought to the front, so the return to tab 0 along with the message can be
    // observed.
    widget<QTabWidget>("tabWidget")->setCurrentIndex(1);
    DialogWatcher watcher;
    convert();
    ASSERT_EQ(watcher.seen.size(), 1u);
    EXPECT_EQ(watcher.seen[0].text, "You must define a style output file!");
    EXPECT_EQ(widget<QTabWidget>("tabWidget")->currentIndex(), 0);
  }
  {
    // The style file field is still empty here, so the run succeeds only because the check depends
    // on the output type.
    chooseFormat("RTF");  // no style file needed
    DialogWatcher watcher;
    convert();
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_TRUE(QFile::exists(out("x.c.rtf")));
  }
  EXPECT_FALSE(QFile::exists(out("x.c.html")));
}

TEST_F(Batch, MissingDefinitionsAreSummarisedAndCanBeRemoved) {
  openForBatch();
  const QString good = workFile("good.c", "int a;\n");
  const QString odd1 = workFile("odd.zzq", "?\n");
  const QString odd2 = workFile("other.zzq", "?\n");
  addInputs({good, odd1, odd2});
  DialogWatcher watcher;
  // Runs on the summary dialog and ticks its box, which asks for the failed inputs to be taken off
  // the list.
  watcher.onReport = [](io_report& report) {
    report.findChild<QCheckBox*>("cbRemoveFiles")->setChecked(true);
  };
  convert();

  // Each file gets its own message although both lack the same definition, and the summary then
  // names them together. The good file before them is converted all the same.
  ASSERT_EQ(watcher.titles(), (QStringList{"Unknown syntax", "Unknown syntax", "Error summary"}));
  EXPECT_EQ(watcher.seen[0].text, "Could not convert " + odd1);
  EXPECT_EQ(watcher.seen[2].lines, (QStringList{"listInputErrors: " + odd1, "listInputErrors: " + odd2}));
  EXPECT_TRUE(QFile::exists(out("good.c.html")));
  EXPECT_FALSE(QFile::exists(out("odd.zzq.html")));
  auto* inputs = widget<QListWidget>("lvInputFiles");
  // Only the rows that failed are removed; the converted one stays, so the start button remains
  // usable.
  ASSERT_EQ(inputs->count(), 1);
  EXPECT_EQ(inputs->item(0)->data(Qt::UserRole).toString(), good);
  EXPECT_TRUE(widget<QPushButton>("pbStartConversion")->isEnabled());
}

TEST_F(Batch, BadExpressionStopsTheRunButFinishes) {
  // The fixture is copied under a new name, and the message below has to give the path of that
  // copy.
  ASSERT_TRUE(QFile::copy(QString(SV_TEST_FIXTURES) + "/definitions/bad_regex.lang",
                          dataDir + "/langDefs/broken.lang"));
  QByteArray conf = readBytes(dataDir + "/filetypes.conf");
  conf += "\ntable.insert(FileMapping, { Lang = \"broken\", Extensions = { \"brk\" } })\n";
  ASSERT_TRUE(writeText(dataDir + "/filetypes.conf", conf));
  openForBatch();
  widget<QCheckBox>("cbHTMLIndex")->setChecked(true);
  // The digits put the broken file between two good ones, which separates what is done before the
  // error from what is skipped after it.
  addInputs({workFile("1.c", "int a;\n"), workFile("2.brk", "1\n"), workFile("3.c", "int c;\n")});
  DialogWatcher watcher;
  convert();
  EXPECT_EQ(watcher.titles(), QStringList{"Language definition error"});
  EXPECT_TRUE(watcher.seen[0].text.startsWith("Invalid regular expression in " + dataDir +
                                              "/langDefs/broken.lang:\n"));
  EXPECT_TRUE(QFile::exists(out("1.c.html")));
  EXPECT_FALSE(QFile::exists(out("3.c.html")));
  // The run stops at the broken definition, so 3.c is not reached, but the closing steps still
  // write the style sheet and the index.
  EXPECT_TRUE(QFile::exists(out("sorvane.css")));
  EXPECT_TRUE(QFile::exists(out("index.html")));
  // The number is that of the listed files: 3, although only one of them was converted.
  EXPECT_TRUE(statusText().startsWith("Converted 3 files in "));
}

TEST_F(Batch, UnreadableInputsAndUnwritableStyleFileAreListed) {
  openForBatch();
  widget<QCheckBox>("cbValidateInput")->setChecked(true);
  // The directories in this name do not exist below the output directory, so the sheet cannot be
  // written there.
  widget<QLineEdit>("leHTMLStyleFile")->setText("no/such/dir/style.css");
  // The length is given because the data contains a zero byte: 6 letters and digits and 4 control
  // bytes make 10. Without it the array would end after the first 6, and nothing binary would be
  // left to reject.
  const QString binary = workFile("blob.c", QByteArray("GIF89a\0\1\2\3", 10));
  const QString text = workFile("fine.c", "int a;\n");
  addInputs({binary, text});
  DialogWatcher watcher;
  convert();
  ASSERT_EQ(watcher.titles(), QStringList{"Error summary"});
  // Input errors come before output errors. The sheet is listed with its full path, and its
  // failure does not undo the document already written for fine.c.
  EXPECT_EQ(watcher.seen[0].lines,
            (QStringList{"listInputErrors: " + binary, "listOutputErrors: " + out("no/such/dir/style.css")}));
  EXPECT_FALSE(QFile::exists(out("blob.c.html"))) << "no empty output for a rejected input";
  EXPECT_TRUE(QFile::exists(out("fine.c.html")));
}

TEST_F(Batch, ReformatRefusalsAndSyntaxTestFailuresAreListed) {
  ASSERT_TRUE(
      QFile::copy(QString(SV_TEST_FIXTURES) + "/syntaxtests/mini.lang", dataDir + "/langDefs/mini.lang"));
  QByteArray conf = readBytes(dataDir + "/filetypes.conf");
  // Position 1 puts this entry at the front of the mapping table, ahead of those already there.
  conf += "\ntable.insert(FileMapping, 1, { Lang = \"mini\", Extensions = { \"mini\" } })\n";
  ASSERT_TRUE(writeText(dataDir + "/filetypes.conf", conf));
  openForBatch();
  widget<QCheckBox>("cbReformat")->setChecked(true);
  // The content comes from a C fixture but is stored with the suffix mini, so the mini definition
  // is applied to it.
  const QString test = workFile("syntax_test_fail.mini",
                                readBytes(QString(SV_TEST_FIXTURES) + "/syntaxtests/syntax_test_fail.c"));
  addInputs({test});
  DialogWatcher watcher;
  convert();
  ASSERT_EQ(watcher.titles(), QStringList{"Error summary"});
  const QStringList lines = watcher.seen[0].lines;
  EXPECT_TRUE(lines.contains("listReformatErrors: " + test)) << lines.join("\n").toStdString();
  // Only the presence of failures is checked, not their number, so that the fixture can grow.
  EXPECT_GT(lines.filter("listSyntaxErrors: ").size(), 0) << lines.join("\n").toStdString();
  // Neither a refused reformatting nor a failed syntax test holds back the output.
  EXPECT_TRUE(QFile::exists(out("syntax_test_fail.mini.html")));
}

TEST_F(Batch, TwoPassDefinitionsAreConvertedAgain) {
  ASSERT_TRUE(
      QFile::copy(QString(SV_TEST_FIXTURES) + "/twopass/declare.lang", dataDir + "/langDefs/declare.lang"));
  QByteArray conf = readBytes(dataDir + "/filetypes.conf");
  conf += "\ntable.insert(FileMapping, { Lang = \"declare\", Extensions = { \"dcl\" } })\n";
  ASSERT_TRUE(writeText(dataDir + "/filetypes.conf", conf));
  openForBatch();
  // Foo is used in the first line and declared as a type in the second, so one pass over the text
  // meets the use before the declaration. The other two inputs hold no declaration.
  addInputs({workFile("a/first.dcl", "use Foo;\ntype Foo;\n"), workFile("b/other.dcl", "use Bar;\n"),
             workFile("notes.txt", "plain\n")});
  DialogWatcher watcher;
  convert();
  EXPECT_TRUE(watcher.seen.empty());
  const QByteArray first = readBytes(out("first.dcl.html"));
  // The second pass knows Foo as a type from its first line on.
  EXPECT_EQ(first.count("kwb"), 2) << first.toStdString();
  const QStringList outputs = QDir(outDir).entryList({"*.html"});
  // Converting again replaces the earlier output, so three inputs still give three documents.
  EXPECT_EQ(outputs.size(), 3) << outputs.join(" ").toStdString();
}

}  // namespace

namespace {

// A definition whose Decorate hook raises a Lua error on the word "boom".
const QByteArray kFailingHook = R"(Description = "Failing hook"
Keywords = {}
function Decorate(token)
  if token == "boom" then error("hook <failed>") end
end
)";

TEST_F(Batch, HookErrorStopsTheRunWithoutEndingTheProgram) {
  ASSERT_TRUE(writeText(dataDir + "/langDefs/failing.lang", kFailingHook));
  QByteArray conf = readBytes(dataDir + "/filetypes.conf");
  conf += "\ntable.insert(FileMapping, { Lang = \"failing\", Extensions = { \"fail\" } })\n";
  ASSERT_TRUE(writeText(dataDir + "/filetypes.conf", conf));
  openForBatch();
  // The harmless word comes first, so output has begun by the time the hook raises its error on
  // boom.
  const QString failing = workFile("1.fail", "quiet\nboom\n");
  addInputs({failing, workFile("2.c", "int a;\n")});
  DialogWatcher watcher;
  convert();
  // As with a bad expression the run stops and 2.c is not reached, but here the failing input is
  // also listed in a summary.
  ASSERT_EQ(watcher.titles(), (QStringList{"Conversion error", "Error summary"}));
  EXPECT_EQ(watcher.seen[0].kind, "critical");
  EXPECT_TRUE(watcher.seen[0].text.contains("hook <failed>")) << watcher.seen[0].text.toStdString();
  EXPECT_EQ(watcher.seen[1].lines, QStringList{"listInputErrors: " + failing});
  EXPECT_FALSE(QFile::exists(out("1.fail.html"))) << "the partial output is removed";
  EXPECT_FALSE(QFile::exists(out("2.c.html")));
  // The window must be ready for another run after the error.
  EXPECT_TRUE(widget<QPushButton>("pbStartConversion")->isEnabled());
}

}  // namespace

namespace {

TEST_F(Batch, AnOutputNeverOverwritesAnotherInput) {
  openForBatch();
  // The output directory is now the input directory, so x.c would be written to x.c.html, which is
  // itself an input of this run.
  widget<QLineEdit>("leOutputDest")->setText(workDir);
  const QString source = workFile("x.c", "int a;\n");
  const QString earlier = workFile("x.c.html", "<p>handwritten</p>\n");
  addInputs({source, earlier});
  DialogWatcher watcher;
  convert();
  // x.c.html itself is converted as HTML, to x.c.html.html.
  ASSERT_EQ(watcher.titles(), (QStringList{"Error summary"}));
  // The conversion of x.c is refused and listed by its source path, while the other input is still
  // converted.
  EXPECT_EQ(watcher.seen[0].lines, (QStringList{"listOutputErrors: " + source}));
  // Comparing the bytes shows that the file was not even opened for writing, which would have
  // emptied it.
  EXPECT_EQ(readBytes(earlier), "<p>handwritten</p>\n");
  EXPECT_TRUE(QFile::exists(QDir(workDir).filePath("x.c.html.html")));
}

}  // namespace
