// ODTGenerator: escapes, span tags, styles and the document frame of flat
// OpenDocument text.
#include "generators/odtgenerator.h"

#include <ostream>
#include <sstream>

#include "platform/stringhelpers.h"
#include "generators/markuptext.h"
#include "generators/tagelements.h"

namespace sorvane {

namespace {

// Spans never nest information into their end, so this one text serves the fixed entries, the
// keyword classes and the indent guides alike.
const char kSpanClose[] = "</text:span>";

// Shared by documentHeader, which opens the first paragraph, and newlineString, which closes one
// and opens the next. With documentFooter closing the last, two line breaks give three balanced
// paragraphs.
const char kParagraphStart[] = "<text:p text:style-name=\"Standard\">";

// The root element's start up to its namespace declarations, and the rest.
const char kRootStart[] =
    "<office:document"
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " xmlns:chart=\"urn:oasis:names:tc:opendocument:xmlns:chart:1.0\""
    " xmlns:dr3d=\"urn:oasis:names:tc:opendocument:xmlns:dr3d:1.0\""
    " xmlns:math=\"http://www.w3.org/1998/Math/MathML\""
    " xmlns:form=\"urn:oasis:names:tc:opendocument:xmlns:form:1.0\""
    " xmlns:script=\"urn:oasis:names:tc:opendocument:xmlns:script:1.0\""
    " xmlns:config=\"urn:oasis:names:tc:opendocument:xmlns:config:1.0\""
    " xmlns:ooo=\"http://openoffice.org/2004/office\""
    " xmlns:ooow=\"http://openoffice.org/2004/writer\""
    " xmlns:oooc=\"http://openoffice.org/2004/calc\""
    " xmlns:dom=\"http://www.w3.org/2001/xml-events\""
    " xmlns:xforms=\"http://www.w3.org/2002/xforms\""
    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xmlns:rpt=\"http://openoffice.org/2005/report\""
    " xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\""
    " xmlns:xhtml=\"http://www.w3.org/1999/xhtml\""
    " xmlns:grddl=\"http://www.w3.org/2003/g/data-view#\""
    " xmlns:tableooo=\"http://openoffice.org/2009/table\""
    " xmlns:field=\"urn:openoffice:names:experimental:ooo-ms-interop:xmlns:field:1.0\""
    " xmlns:formx=\"urn:openoffice:names:experimental:ooxml-odf-interop:xmlns:form:1.0\""
    " xmlns:css3t=\"http://www.w3.org/TR/css3-text/\""
    " office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n";

// The automatic text styles of the elements, in their order.
const ThemeElement kStyleElements[kFixedTagCount] = {
    {&ColourTheme::defaultStyle, "def"},       {&ColourTheme::numberStyle, "num"},
    {&ColourTheme::escapeStyle, "esc"},        {&ColourTheme::stringStyle, "sng"},
    {&ColourTheme::stringPreProcStyle, "pps"}, {&ColourTheme::lineCommentStyle, "slc"},
    {&ColourTheme::blockCommentStyle, "com"},  {&ColourTheme::preProcessorStyle, "ppc"},
    {&ColourTheme::operatorStyle, "opt"},      {&ColourTheme::interpolationStyle, "ipl"},
    {&ColourTheme::lineNumberStyle, "lin"},    {&ColourTheme::errorStyle, "err"},
    {&ColourTheme::errorMessageStyle, "erm"},
};

// Compares ASCII ranges directly, so the answer doesn't depend on the locale and a negative char
// is simply no letter.
bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// An encoding name as the XML declaration admits it.
bool isXmlEncodingName(const std::string& name) {
  // The empty test must come first, as name[0] is read right after it. A leading digit is refused:
  // "ISO-8859-1" passes, "8859-1" does not.
  if (name.empty() || !isAsciiLetter(name[0])) return false;
  for (char c : name)
    if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_' && c != '-') return false;
  return true;
}

}  // namespace

ODTGenerator::ODTGenerator() : CodeGenerator(ODT) {
  // A line break in the source ends the open paragraph and starts another, so it is only valid
  // while a paragraph is open.
  newlineString = std::string("</text:p>\n") + kParagraphStart;
  // OpenDocument collapses runs of literal blanks, so each blank is written as its own element to
  // keep indentation and alignment.
  formatSpacer = "<text:s text:c=\"1\"/>";
  spacer = formatSpacer;
  maskWs = true;
  // A literal tab would pass through escapeChar unchanged and count as collapsible white space, so
  // tabs have to be expanded beforehand. A width chosen earlier is kept; 4 applies only when
  // replacement was off.
  if (!wrapper.replacesTabs()) {
    wrapper.setReplaceTabs(true);
    wrapper.setTabWidth(4);
  }
  // The escape depends on the byte and the spacer, with no state carried from one byte to the
  // next, so it can be looked up per byte.
  escapeByTable = true;
}

ODTGenerator::~ODTGenerator() = default;

// ---- escapes and tags ----

std::string ODTGenerator::escapeChar(unsigned char c) { return xmlCharText(c, spacer); }

// Uses the variant that also replaces forbidden control bytes, because a single one of them would
// make the whole XML document malformed.
std::string ODTGenerator::attributeText(const std::string& text) { return xmlCleanAttributeText(text); }

std::string ODTGenerator::declaredEncoding(const std::string& encodingName) {
  // "none" consists of letters and would pass as an encoding name, hence its own test. An accepted
  // name keeps its spelling, so "utf-8" is returned in lower case; writeBody relies on knowing
  // this.
  if (applyCase(encodingName, kCaseLower) == "none" || !isXmlEncodingName(encodingName)) return "UTF-8";
  return encodingName;
}

// The name is escaped exactly as in textStyle. Both must stay alike, or a span would refer to a
// style that isn't defined.
std::string ODTGenerator::styleOpenTag(const std::string& name) {
  return "<text:span text:style-name=\"" + attributeText(name) + "\">";
}

std::string ODTGenerator::textStyle(const std::string& name, const TokenStyle& style) {
  std::string text = "<style:style style:name=\"" + attributeText(name) + "\" style:family=\"text\">\n";
  // hexColour gives six digits without the "#", which is why it is written here. Flags that are
  // off add no attribute, so the text keeps the paragraph's setting.
  text += "<style:text-properties fo:color=\"#" + hexColour(style.colour()) + "\"";
  if (style.isBold()) text += " fo:font-weight=\"bold\"";
  if (style.isItalic()) text += " fo:font-style=\"italic\"";
  if (style.isUnderline())
    text += " style:text-underline-style=\"solid\" style:text-underline-width=\"auto\""
            " style:text-underline-color=\"font-color\"";
  text += "/>\n</style:style>\n";
  return text;
}

void ODTGenerator::buildTagTables() {
  // Entry 0, the default text, gets neither an opening nor a closing tag and takes its look from
  // the "Standard" paragraph. Both tables share one index, so clearing only one side would leave
  // an unbalanced span.
  openTags.assign(1, std::string());
  for (std::size_t i = 1; i < kFixedTagCount; ++i) openTags.push_back(styleOpenTag(kTagElements[i].name));
  closeTags.assign(kFixedTagCount, kSpanClose);
  closeTags[0].clear();
  // The tag is prepared whatever showIndentGuides says; the style "gui" it names is defined in
  // buildStyleSheet only when guides are shown.
  guideOpenTag = styleOpenTag("gui");
  guideCloseTag = kSpanClose;
}

std::string ODTGenerator::keywordStartTag(unsigned classIndex) {
  // The span carries just the class name. Its look comes from the style that buildStyleSheet
  // writes for the theme's entry of the same name.
  return styleOpenTag(keywordClassName(currentSyntax, classIndex));
}

std::string ODTGenerator::keywordEndTag(unsigned) { return kSpanClose; }

// ---- styles ----

std::string ODTGenerator::buildStyleSheet() {
  // An empty cache means nothing was built yet, so the first call always builds. The text also
  // depends on the font, its size and showIndentGuides, and a change to these reaches the output
  // only through a rebuild.
  if (!stylesChanged && !styleSheetCache.empty()) return styleSheetCache;

  const std::string font = attributeText(fontName());
  // A plain number gets its unit here, so "10" becomes "10pt", while a size with a unit stays as
  // it is. It is escaped when inserted below.
  const std::string size = sizeInPoints(fontSize());

  std::string text =
      "<office:styles>\n<style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\">\n";
  text += "  <style:text-properties style:font-name=\"" + font + "\" fo:font-size=\"" + attributeText(size) + "\"/>";
  text += "</style:style>\n</office:styles><office:automatic-styles>\n";
  // Each element holds a pointer to a theme method; the call on theme fetches the current style.
  // The names must match those used in the span tags.
  for (const ThemeElement& element : kStyleElements) text += textStyle(element.name, (theme.*element.style)());
  if (showIndentGuides) text += textStyle("gui", theme.indentGuideStyle());
  for (const auto& entry : theme.keywordStyles()) text += textStyle(entry.first, entry.second);

  // The page layout belongs to the automatic styles, so it is written before that section closes.
  // The master page below refers to it by the name "pm1", and both places must change together.
  text += "<style:page-layout style:name=\"pm1\">"
          "<style:page-layout-properties fo:page-width=\"21.001cm\" fo:page-height=\"29.7cm\" style:num-format=\"1\""
          " style:print-orientation=\"portrait\" fo:margin=\"2cm\" fo:margin-top=\"2cm\" fo:margin-bottom=\"2cm\""
          " fo:margin-left=\"2cm\" fo:margin-right=\"2cm\" fo:background-color=\"#";
  text += hexColour(theme.canvasColour());
  text += "\" style:writing-mode=\"lr-tb\" style:footnote-max-height=\"0cm\">\n"
          " <style:background-image/>\n"
          " <style:footnote-sep style:width=\"0.018cm\" style:distance-before-sep=\"0.101cm\""
          " style:distance-after-sep=\"0.101cm\" style:line-style=\"solid\""
          " style:adjustment=\"left\" style:rel-width=\"25%\" style:color=\"#000000\"/>"
          "</style:page-layout-properties>\n"
          "<style:header-style/>\n"
          "<style:footer-style/>\n"
          "</style:page-layout>\n"
          "</office:automatic-styles>\n"
          "<office:master-styles>\n"
          " <style:master-page style:name=\"Standard\" style:page-layout-name=\"pm1\"/>\n"
          "</office:master-styles>\n";

  styleSheetCache = text;
  return text;
}

// ---- document frame ----

std::string ODTGenerator::documentHeader() {
  // The same escaped font name is used for the font declaration here and for style:font-name in
  // the style sheet, which finds the declaration by that name.
  const std::string font = attributeText(fontName());
  std::ostringstream header;
  // The XML declaration has to be the very first text of the document; even a blank before it
  // would make the XML malformed.
  header << "<?xml version=\"1.0\" encoding=\"" << declaredEncoding(encoding) << "\"?>\n";
  header << kRootStart;
  header << " <office:font-face-decls>\n  <style:font-face style:name=\"" << font << "\" svg:font-family=\""
         << font << "\" style:font-family-generic=\"modern\" style:font-pitch=\"fixed\"/>\n"
         << " </office:font-face-decls>\n";
  // The styles stand between the font declarations and the body, the order OpenDocument prescribes
  // for the root's children.
  header << buildStyleSheet();
  header << " <office:body>\n  <office:text>\n" << kParagraphStart;
  return header.str();
}

std::string ODTGenerator::documentFooter() {
  // Closes in reverse order what documentHeader and the last newlineString left open.
  return "</text:p>\n  </office:text>\n </office:body>\n</office:document>";
}

void ODTGenerator::writeBody() {
  // Must be set before the token loop runs. The first test covers "none" and names that fall back
  // to UTF-8; the second catches spellings such as "utf-8" or "utf8", which declaredEncoding
  // returns unchanged. For "ISO-8859-1" both fail and bytes are not repaired.
  repairUtf8 = declaredEncoding(encoding) == "UTF-8" || isUtf8EncodingName(encoding);
  runTokenLoop();
}

}  // namespace sorvane
