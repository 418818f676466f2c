// Flat ODT: escapes, span tags, text styles, the style text and its cache,
// the document frame, tabs, well-formed XML for awkward inputs and options,
// and the office reader.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "generators/odtgenerator.h"
#include "support/generatorkit.h"
#include "test_markup_kit.h"

namespace sorvane {
namespace {

using generatortest::Configure;
using generatortest::convertText;
using generatortest::kitColour;
using generatortest::kitDefinition;
using generatortest::occurrences;
using generatortest::plainDefinition;
using generatortest::readFile;
using generatortest::runTool;
using generatortest::shellQuote;
using generatortest::TempDir;
using generatortest::ToolResult;
using markuptest::officeFixture;

// XML readers of this format collapse runs of plain blanks, so a blank is written as an element to
// keep its place.
const char kSpace[] = "<text:s text:c=\"1\"/>";
const char kParagraph[] = "<text:p text:style-name=\"Standard\">";
// Closes one paragraph and opens the next. The header therefore ends with an open paragraph, and
// the footer starts by closing whichever is open last.
const char kLineEnd[] = "</text:p>\n<text:p text:style-name=\"Standard\">";
const char kFooter[] = "</text:p>\n  </office:text>\n </office:body>\n</office:document>";

// Gives the tests direct access to the tag tables, the space string and the header, footer and
// style builders. The theme is loaded after the options are set, and the tables can be read
// without a conversion.
class OdtProbe : public generatortest::Exposed<ODTGenerator> {
 public:
  explicit OdtProbe(const std::function<void(OdtProbe&)>& configure = nullptr,
                    const std::string& themeFile = generatortest::kitTheme()) {
    // An empty std::function tests false, so nullptr means no options.
    if (configure) configure(*this);
    loadTheme(themeFile);
  }
};

std::string span(const std::string& name) { return "<text:span text:style-name=\"" + name + "\">"; }

// The body of a whole document: between the first paragraph's start tag
// and the footer.
std::string bodyOf(const std::string& document) {
  const std::string start = std::string(" <office:body>\n  <office:text>\n") + kParagraph;
  const std::size_t from = document.find(start);
  // sizeof counts the terminating NUL, hence the minus one. The size check keeps the unsigned
  // subtraction below from wrapping round.
  if (from == std::string::npos || document.size() < sizeof(kFooter) - 1) return "(no body)";
  const std::size_t begin = from + start.size();
  const std::size_t end = document.size() - (sizeof(kFooter) - 1);
  // The first test catches a document too short to hold both parts. The returned words match no
  // expected body, so a failed comparison tells which part was absent.
  if (end < begin || document.compare(end, std::string::npos, kFooter) != 0) return "(no footer)";
  return document.substr(begin, end - begin);
}

// The text style of a kit element as the style text writes it.
std::string kitTextStyle(const std::string& name, const std::string& element, const std::string& flags = "") {
  return "<style:style style:name=\"" + name + "\" style:family=\"text\">\n<style:text-properties fo:color=\"#" +
         kitColour(element) + "\"" + flags + "/>\n</style:style>\n";
}

const char kBold[] = " fo:font-weight=\"bold\"";
const char kItalic[] = " fo:font-style=\"italic\"";
const char kUnderline[] =
    " style:text-underline-style=\"solid\" style:text-underline-width=\"auto\""
    " style:text-underline-color=\"font-color\"";

TEST(OdtEscapes, Table) {
  OdtProbe odt;
  const struct {
    unsigned char byte;
    const char* text;
  } cases[] = {
      {' ', kSpace},   {'"', "&quot;"}, {'&', "&amp;"}, {'<', "&lt;"},      {'>', "&gt;"},
      {'\'', "'"},     {'a', "a"},      {'0', "0"},     {'\t', "\t"},       {0xc3, "\xc3"},
      {0x7f, "\x7f"},  {'{', "{"},      {'\\', "\\"},
      // Control characters that XML refuses, even as references.
      {0x01, "&#xFFFD;"}, {0x0c, "&#xFFFD;"}, {0x1b, "&#xFFFD;"}, {0x00, "&#xFFFD;"},
  };
  for (const auto& c : cases) EXPECT_EQ(odt.escapeChar(c.byte), c.text) << int(c.byte);
  // A changed space string in use is what a blank is written as.
  odt.spacer = "_";
  EXPECT_EQ(odt.escapeChar(' '), "_");
}

// Every blank, those of tabs replaced at width 4 among them, is a space
// element of its own; a line ends its paragraph.
TEST(OdtEscapes, FormatSettings) {
  // The tab starts at column 0 and so fills four blanks. The final newline of the input adds no
  // line end beyond the one that closes the line with c.
  EXPECT_EQ(convertText(ODT, "a  b\n\tc\n", [](CodeGenerator& g) { g.setFragment(true); }, plainDefinition()),
            std::string("a") + kSpace + kSpace + "b" + kLineEnd + kSpace + kSpace + kSpace + kSpace + "c" + kLineEnd);
}

TEST(OdtEscapes, TokenText) {
  // Tab stops count from the start of the line: in the text ab, tab, c the letters take columns 0
  // and 1, so the tab fills 2 and 3 and gives two blanks.
  const struct {
    const char* input;
    std::string body;
  } cases[] = {
      {"a<b \"c\" & 'd'", std::string("a&lt;b") + kSpace + "&quot;c&quot;" + kSpace + "&amp;" + kSpace + "'d'"},
      {"a  b", std::string("a") + kSpace + kSpace + "b"},
      {"x\x0cy", "x&#xFFFD;y"},
      // Tabs become blanks up to the next multiple of 4.
      {"\tx", std::string(kSpace) + kSpace + kSpace + kSpace + "x"},
      {"ab\tc", std::string("ab") + kSpace + kSpace + "c"},
      {"a\nb", std::string("a") + kLineEnd + "b"},
  };
  // The inputs have no final newline, yet each body ends with a line end, which is added here
  // rather than in the table.
  for (const auto& c : cases)
    EXPECT_EQ(bodyOf(convertText(ODT, c.input, nullptr, plainDefinition())), c.body + kLineEnd) << c.input;

  // A front end may switch tab replacement off: the tab is then written.
  const std::string kept = convertText(ODT, "\tx", [](CodeGenerator& g) { g.configureWrapping(0, 80, 1); },
                                       plainDefinition());
  // One space element stands where the default settings gave four.
  EXPECT_EQ(bodyOf(kept), std::string(kSpace) + "x" + kLineEnd);
}

TEST(OdtTags, TablesAndTextStyles) {
  OdtProbe odt;
  const char* names[] = {"", "sng", "num", "slc", "com", "esc", "ppc", "pps", "lin", "opt", "ipl", "err", "erm"};
  // Fatal, because the lines below index both tables.
  ASSERT_EQ(odt.openTags.size(), kFixedTagCount);
  ASSERT_EQ(odt.closeTags.size(), kFixedTagCount);
  EXPECT_EQ(odt.openTags[0], "");
  EXPECT_EQ(odt.closeTags[0], "");
  // Starts at 1 because default text, at index 0, has empty tags and takes the look of its
  // paragraph.
  for (std::size_t i = 1; i < kFixedTagCount; ++i) {
    EXPECT_EQ(odt.openTags[i], span(names[i])) << i;
    EXPECT_EQ(odt.closeTags[i], "</text:span>") << i;
  }
  // Guide tags are set whether or not guides are on.
  EXPECT_EQ(odt.guideOpenTag, span("gui"));
  EXPECT_EQ(odt.guideCloseTag, "</text:span>");

  // Loading a definition appends one tag per keyword class after the thirteen fixed ones, so the
  // kit's three classes take indexes 13 to 15.
  ASSERT_EQ(odt.loadSyntax(kitDefinition()), 0);
  ASSERT_EQ(odt.openTags.size(), kFixedTagCount + 3);
  EXPECT_EQ(odt.openTags[13], span("kwa"));
  EXPECT_EQ(odt.openTags[15], span("kwc"));
  EXPECT_EQ(odt.closeTags[14], "</text:span>");

  // Attributes come in a set order: colour, bold, italic, underline. The last case also shows the
  // clamping, as 300 becomes ff and -2 becomes 00.
  const struct {
    TokenStyle style;
    std::string properties;
  } cases[] = {
      {TokenStyle(RgbColour(0, 0, 0), false, false, false), "fo:color=\"#000000\""},
      {TokenStyle(RgbColour(255, 16, 1), true, false, false), std::string("fo:color=\"#ff1001\"") + kBold},
      {TokenStyle(RgbColour(1, 2, 3), false, true, false), std::string("fo:color=\"#010203\"") + kItalic},
      {TokenStyle(RgbColour(1, 2, 3), false, false, true), std::string("fo:color=\"#010203\"") + kUnderline},
      {TokenStyle(RgbColour(300, -2, 0), true, true, true),
       std::string("fo:color=\"#ff0000\"") + kBold + kItalic + kUnderline},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ODTGenerator::textStyle("x", c.style),
              "<style:style style:name=\"x\" style:family=\"text\">\n<style:text-properties " + c.properties +
                  "/>\n</style:style>\n");
}

TEST(OdtTags, KeywordIdsOutsideTheLettersAreRefused) {
  TempDir dir;
  // Such ids would give class names with quotes and ampersands.
  const std::string definition = dir.write("odd.lang",
                                           "Description = \"odd\"\nKeywords = {\n"
                                           "  { Id = -62, List = { \"q\" } },\n"
                                           "  { Id = -58, List = { \"amp\" } },\n}\n");
  std::unique_ptr<CodeGenerator> odt = generatortest::makeGenerator(ODT, nullptr);
  ASSERT_TRUE(odt);
  // The definition is refused while loading, with a non-zero code, before a conversion can use its
  // class names.
  EXPECT_EQ(odt->loadSyntax(definition), 3);
}

TEST(OdtHeader, DeclaredEncoding) {
  // The word none in either case means UTF-8 here. Other names keep their spelling if XML accepts
  // them: a letter first, then letters, digits, dots, underscores or hyphens. That rules out 8bit
  // and the empty name.
  const struct {
    const char* encoding;
    const char* declared;
  } cases[] = {
      {"none", "UTF-8"},
      {"NONE", "UTF-8"},
      {"ISO-8859-1", "ISO-8859-1"},
      {"utf-8", "utf-8"},
      {"windows-1252", "windows-1252"},
      // Names that an XML declaration cannot carry.
      {"a\"b", "UTF-8"},
      {"", "UTF-8"},
      {"8bit", "UTF-8"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ODTGenerator::declaredEncoding(c.encoding), c.declared) << c.encoding;
    // Capturing c by reference works because the probe's constructor calls the lambda at once and
    // does not need it later.
    OdtProbe odt([&c](OdtProbe& g) { g.setOutputEncoding(c.encoding); });
    // rfind with position 0 can match only at the start, so this is a prefix test. An XML
    // declaration is valid only as the very first bytes of a document.
    EXPECT_EQ(odt.documentHeader().rfind(std::string("<?xml version=\"1.0\" encoding=\"") + c.declared + "\"?>\n", 0),
              0u)
        << c.encoding;
  }
}

TEST(OdtHeader, FontNameAndSize) {
  // An empty font name falls back to Courier New, while an empty size has no fallback and gives a
  // bare pt. Quotes, ampersands and angle brackets are escaped in both values.
  const struct {
    const char* font;
    const char* size;
    const char* name;
    const char* sizeValue;
  } cases[] = {
      {"", "10", "Courier New", "10pt"},
      {"DejaVu Sans Mono", "10.5", "DejaVu Sans Mono", "10.5pt"},
      {"Mono", "12px", "Mono", "12px"},
      {"Mono", "", "Mono", "pt"},
      {"A\"B&<C>", "1\"2", "A&quot;B&amp;&lt;C&gt;", "1&quot;2"},
  };
  for (const auto& c : cases) {
    OdtProbe odt([&c](OdtProbe& g) {
      g.setFontName(c.font);
      g.setFontSize(c.size);
    });
    const std::string header = odt.documentHeader();
    const std::string name = c.name;
    // The name stands both as the name of the font face and as its family. The text properties
    // checked below refer to the face by that name, so the spelling has to be the same in all
    // three places.
    EXPECT_NE(header.find(" <office:font-face-decls>\n  <style:font-face style:name=\"" + name +
                          "\" svg:font-family=\"" + name +
                          "\" style:font-family-generic=\"modern\" style:font-pitch=\"fixed\"/>\n"
                          " </office:font-face-decls>\n<office:styles>\n"),
              std::string::npos)
        << c.font;
    EXPECT_NE(header.find("  <style:text-properties style:font-name=\"" + name + "\" fo:font-size=\"" + c.sizeValue +
                          "\"/></style:style>\n</office:styles><office:automatic-styles>\n"),
              std::string::npos)
        << c.size;
  }
}

TEST(OdtStyles, StyleText) {
  OdtProbe plain;
  // The order is that of the style text, not of the tag indexes: num and esc come before sng here.
  // Spans find their style by name, so the two orders need not agree.
  const std::string elements =
      kitTextStyle("def", "Default") + kitTextStyle("num", "Number") + kitTextStyle("esc", "Escape", kBold) +
      kitTextStyle("sng", "String") + kitTextStyle("pps", "StringPreProc") +
      kitTextStyle("slc", "LineComment", kItalic) + kitTextStyle("com", "BlockComment", kItalic) +
      kitTextStyle("ppc", "PreProcessor") + kitTextStyle("opt", "Operator") +
      kitTextStyle("ipl", "Interpolation", kUnderline) + kitTextStyle("lin", "LineNum") +
      kitTextStyle("err", "Error", kUnderline) + kitTextStyle("erm", "ErrorMessage", kBold);
  const std::string classes =
      kitTextStyle("kwa", "kwa", kBold) + kitTextStyle("kwb", "kwb", kItalic) + kitTextStyle("kwc", "kwc", kUnderline);
  const std::string automatic = "<office:automatic-styles>\n";
  const std::string layout = "<style:page-layout style:name=\"pm1\">";
  // No definition has been loaded, so the keyword styles expected below come from the theme alone.
  const std::string sheet = plain.buildStyleSheet();
  EXPECT_EQ(generatortest::between(sheet, automatic, layout), elements + classes);
  EXPECT_NE(sheet.find(" fo:background-color=\"#" + kitColour("Canvas") + "\" "), std::string::npos);
  const std::string end = "</office:master-styles>\n";
  // Keeps the subtraction in the next line from wrapping round if the sheet is too short.
  ASSERT_GE(sheet.size(), end.size());
  EXPECT_EQ(sheet.substr(sheet.size() - end.size()), end);

  // The guide style is written only when guides are on, between the fixed elements and the keyword
  // classes, although the guide tags are set in either case.
  OdtProbe guides([](OdtProbe& g) { g.setShowIndentGuides(true); });
  EXPECT_EQ(generatortest::between(guides.buildStyleSheet(), automatic, layout),
            elements + kitTextStyle("gui", "IndentGuide") + classes);

  // The page is the same whatever the font and theme.
  EXPECT_NE(sheet.find("<style:page-layout-properties fo:page-width=\"21.001cm\" fo:page-height=\"29.7cm\" "
                       "style:num-format=\"1\" style:print-orientation=\"portrait\" fo:margin=\"2cm\" "
                       "fo:margin-top=\"2cm\" fo:margin-bottom=\"2cm\" fo:margin-left=\"2cm\" "
                       "fo:margin-right=\"2cm\" "),
            std::string::npos);
}

TEST(OdtStyles, CachedUntilTheStylesChange) {
  std::unique_ptr<CodeGenerator> odt = generatortest::makeGenerator(ODT);
  ASSERT_TRUE(odt);
  // This first conversion builds the style text that the later ones are compared with.
  const std::string first = convertText(*odt, "x", plainDefinition());
  ASSERT_NE(first.find("style:font-name=\"Courier New\""), std::string::npos) << first;
  // A later change of font, size or theme does not reach the cached text ...
  odt->setFontName("Other Mono");
  odt->setFontSize("13");
  ASSERT_TRUE(odt->loadTheme(generatortest::customTheme()));
  // The comparison starts at the end of the font declarations. What comes before it, including the
  // declared font name, is left open by this test.
  const std::string styles = " </office:font-face-decls>\n";
  const std::string later = convertText(*odt, "x", plainDefinition());
  ASSERT_NE(later.find(styles), std::string::npos) << later;
  EXPECT_EQ(later.substr(later.find(styles)), first.substr(first.find(styles)));
  // ... until the styles changed: a definition's keyword format hints
  // change the theme's styles, and the text is built again.
  const std::string hinted = convertText(*odt, "if int", generatortest::hintsDefinition());
  EXPECT_NE(hinted.find("style:font-name=\"Other Mono\" fo:font-size=\"13pt\""), std::string::npos) << hinted;

  std::unique_ptr<CodeGenerator> kit = generatortest::makeGenerator(ODT);
  ASSERT_TRUE(kit);
  // Fills the cache first, so that the check below fails if the hints changed the theme but the
  // old style text was still written.
  convertText(*kit, "x", plainDefinition());
  const std::string document = convertText(*kit, "if int", generatortest::hintsDefinition());
  // The kit theme makes kwa bold only. The hint adds italic and leaves the weight and colour as
  // they were.
  EXPECT_NE(document.find(kitTextStyle("kwa", "kwa", std::string(kBold) + kItalic)), std::string::npos) << document;
}

TEST(OdtDocument, Frame) {
  OdtProbe odt;
  EXPECT_EQ(odt.documentFooter(), kFooter);
  // The lengths pin the frame exactly. The footer's four lines take 10 + 17 + 16 + 18 = 61 bytes,
  // and the header's tail takes 15 + 16 + 35 = 66, so a changed blank or line break is noticed.
  EXPECT_EQ(odt.documentFooter().size(), 61u);
  const std::string header = odt.documentHeader();
  EXPECT_EQ(header.substr(header.size() - 66), std::string(" <office:body>\n  <office:text>\n") + kParagraph);
  // The sheet built on its own must appear in the header unchanged, which links the style tests to
  // real documents.
  EXPECT_NE(header.find(odt.buildStyleSheet()), std::string::npos);

  // An empty input still gives a paragraph; two lines give two paragraphs.
  EXPECT_EQ(convertText(ODT, "", nullptr, plainDefinition()), header + kLineEnd + kFooter);
  // The last line end opens one more paragraph, which stays empty and is closed by the footer.
  EXPECT_EQ(convertText(ODT, "a\nb", nullptr, plainDefinition()), header + "a" + kLineEnd + "b" + kLineEnd + kFooter);
  // Mode 1 leaves out the last line end, so the footer closes the paragraph of b itself and no
  // empty one follows.
  EXPECT_EQ(convertText(ODT, "a\nb", [](CodeGenerator& g) { g.setTrailingNewlineMode(1); }, plainDefinition()),
            header + "a" + kLineEnd + "b" + kFooter);
  // A fragment is the body alone.
  EXPECT_EQ(convertText(ODT, "a\nb", [](CodeGenerator& g) { g.setFragment(true); }, plainDefinition()),
            std::string("a") + kLineEnd + "b" + kLineEnd);
}

TEST(OdtDocument, LineNumbersAndGuides) {
  EXPECT_EQ(convertText(ODT, "a\nb\n",
                        [](CodeGenerator& g) {
                          g.setFragment(true);
                          g.setLineNumbering(true, 9);
                          // Numbers are padded on the left to three places: 9 gets two blanks and
                          // 10 gets one. The blank that parts the number from the code lies inside
                          // the lin span too.
                          g.setLineNumberWidth(3);
                        },
                        plainDefinition()),
            span("lin") + kSpace + kSpace + "9" + kSpace + "</text:span>a" + kLineEnd + span("lin") + kSpace +
                "10" + kSpace + "</text:span>b" + kLineEnd);
  const std::string guided =
      convertText(ODT, "if x\n        y\n", [](CodeGenerator& g) { g.setShowIndentGuides(true); });
  // Only the span's start tag is counted, so the gui style in the header does not add to the
  // number. The first line has no indent and gets no guide.
  EXPECT_EQ(occurrences(guided, span("gui")), 1u) << guided;
}

// ---- well-formed XML ----

struct Variant {
  const char* name;
  Configure configure;
  bool fragment;
};

std::vector<Variant> variants() {
  return {
      {"defaults", nullptr, false},
      {"options",
       [](CodeGenerator& g) {
         g.setOutputEncoding("utf-8");
         g.setFontName("A \"mono\" & <font>");
         // The quote would end the size attribute early if it were written raw.
         g.setFontSize("1\"0");
         g.setLineNumbering(true, 1);
         g.setLineNumberZeroFill(true);
         g.setShowIndentGuides(true);
         g.configureWrapping(2, 40, 4);
       },
       false},
      {"bad encoding name", [](CodeGenerator& g) { g.setOutputEncoding("x\"?><y"); }, false},
      {"fragment", [](CodeGenerator& g) { g.setFragment(true); }, true},
  };
}

TEST(OdtValidity, DocumentsAreWellFormed) {
  if (!generatortest::toolAvailable("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  TempDir dir;
  // Ids 1 and 26 are the two ends of the alphabet, so this definition covers the first and last
  // class letter that loading accepts.
  const std::string odd = dir.write("odd.lang",
                                    "Description = \"odd\"\nKeywords = {\n"
                                    "  { Id = 1, List = { \"q\" } },\n  { Id = 26, List = { \"lt\" } },\n}\n");
  const generatortest::InputFile inputs[] = {
      {generatortest::awkwardInput(), kitDefinition()},
      {generatortest::awkwardInput(), generatortest::sourcePath("data/langDefs/c.lang")},
      {generatortest::sourcePath("src/core/generators/odtgenerator.cpp"),
       generatortest::sourcePath("data/langDefs/cpp.lang")},
      {officeFixture("sample.c"), kitDefinition()},
      {officeFixture("sample.c"), odd},
  };
  int n = 0;
  for (const Variant& variant : variants()) {
    // Kept for all inputs of the variant, so the cached style text also has to hold up while
    // definitions change between conversions.
    std::unique_ptr<CodeGenerator> odt = generatortest::makeGenerator(ODT, variant.configure);
    ASSERT_TRUE(odt);
    for (const auto& input : inputs) {
      // Loaded anew for each input, since the definition belongs to the pair and not to the
      // generator's options.
      ASSERT_EQ(odt->loadSyntax(input.definition), 0) << input.definition;
      std::string output = odt->convertFileToString(input.path);
      ASSERT_FALSE(output.empty()) << input.path;
      // A fragment belongs inside a paragraph of a text element.
      if (variant.fragment)
        output = "<office:text xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                 "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\">" +
                 std::string(kParagraph) + output + "</text:p></office:text>";
      // The number keeps growing across variants, so each output has a file of its own.
      const std::string path = dir.write("out" + std::to_string(n++) + ".fodt", output);
      const ToolResult result = runTool("xmllint --noout --nonet " + shellQuote(path));
      EXPECT_EQ(result.exitCode, 0) << variant.name << ", " << input.path << ":\n" << result.output;
    }
  }
}

// Opens the outputs with LibreOffice when it is installed: the text of the
// converted document must come back from the office reader.
TEST(OfficeReader, OpensRtfAndFlatOdt) {
  if (!generatortest::toolAvailable("soffice")) GTEST_SKIP() << "LibreOffice (soffice) is not installed";
  TempDir dir;
  for (int type : {RTF, ODT}) {
    std::unique_ptr<CodeGenerator> generator =
        generatortest::makeGenerator(type, [](CodeGenerator& g) { g.setOutputEncoding("utf-8"); });
    ASSERT_TRUE(generator);
    ASSERT_EQ(generator->loadSyntax(kitDefinition()), 0);
    const std::string name = type == RTF ? "sample.rtf" : "sample.fodt";
    const std::string path = dir.file(name);
    ASSERT_EQ(generator->convertFile(officeFixture("sample.c"), path), 0);
    // A profile inside the temporary directory keeps the run apart from the user's own settings
    // and from an office instance that is already open. The filter asks for UTF-8 text, so the
    // result does not depend on the locale.
    const ToolResult result =
        runTool("cd " + shellQuote(dir.file("")) + " && soffice -env:UserInstallation=file://" + dir.file("profile") +
                " --headless --convert-to 'txt:Text (encoded):UTF8' --outdir " + shellQuote(dir.file("")) + " " +
                shellQuote(path));
    ASSERT_EQ(result.exitCode, 0) << result.output;
    // The reader swaps the extension, so sample.rtf and sample.fodt both end up as sample.txt. The
    // text has to be read before the next round replaces it.
    const std::string text = readFile(dir.file(name.substr(0, name.find('.')) + ".txt"));
    EXPECT_NE(text.find("int f(char c) {"), std::string::npos) << name << ":\n" << text;
    // This line tests the most at once: the two leading blanks must survive as blanks, the braces
    // are group marks in RTF and need escaping there, and the accented letter must pass through
    // both encodings.
    EXPECT_NE(text.find("  return c + 10; /* {\xc3\xa9} */"), std::string::npos) << name << ":\n" << text;
  }
}

}  // namespace
}  // namespace sorvane
