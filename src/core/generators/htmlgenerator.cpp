// HtmlGenerator: tags, escapes, document frame, body, line starts and the
// style sheet of HTML output.
#include "generators/htmlgenerator.h"

#include <ostream>
#include <sstream>

#include "platform/stringhelpers.h"
#include "generators/htmlindex.h"
#include "generators/markuptext.h"
#include "generators/tagelements.h"
#include "version.h"

namespace sorvane {

namespace {

// Produces HTML documents and fragments, with styles either as classes backed by a style sheet or
// as inline style attributes. The inlineCss switch runs through everything: tag tables, keyword
// and hover tags, head, body and list items. writeBody puts a pre or an ordered list around the
// token loop. During the loop, emitLineStart ends the old line through lineEndText and starts the
// new one, and listItemOpen keeps the list items paired. Several steps also test for the XHTML
// output type, which has stricter rules for names and entities.
const char kSpanClose[] = "</span>";

// The element rules of the style sheet, in their order.
const ThemeElement kSheetElements[] = {
    {&ColourTheme::numberStyle, "num"},        {&ColourTheme::escapeStyle, "esc"},
    {&ColourTheme::stringStyle, "sng"},        {&ColourTheme::stringPreProcStyle, "pps"},
    {&ColourTheme::lineCommentStyle, "slc"},   {&ColourTheme::blockCommentStyle, "com"},
    {&ColourTheme::preProcessorStyle, "ppc"},  {&ColourTheme::operatorStyle, "opt"},
    {&ColourTheme::interpolationStyle, "ipl"}, {&ColourTheme::lineNumberStyle, "lin"},
    {&ColourTheme::hoverStyle, "hvr"},         {&ColourTheme::errorMessageStyle, "erm"},
    {&ColourTheme::errorStyle, "err"},
};

// A comma means a list of families and an apostrophe means the name brings its own quotes, so
// neither is quoted again. "Courier New" gets quotes; "Consolas, monospace" does not.
bool needsFamilyQuotes(const std::string& name) {
  return name.find(',') == std::string::npos && name.find('\'') == std::string::npos;
}

}  // namespace

std::string cssColour(const RgbColour& colour) { return hexColour(colour); }

HtmlGenerator::HtmlGenerator()
    : CodeGenerator(HTML),
      brTag("<br>"),
      hrTag("<hr>"),
      fileSuffix(".html"),
      cssClassName("sv"),
      orderedList(false),
      inlineCss(false),
      enclosePre(false),
      lineAnchors(false),
      anchorPrefix("l") {
  newlineString = "\n";
  spacer = " ";
  formatSpacer = " ";
  styleCommentOpen = "/*";
  styleCommentClose = "*/";
  escapeByTable = true;
}

HtmlGenerator::~HtmlGenerator() = default;

// ---- options ----

void HtmlGenerator::setLineAnchors(bool on) { lineAnchors = on; }

// Switching the list on also changes how blanks and tabs are written. Switching it off resets only
// orderedList and maskWs; the spacers and the tab settings stay as they are.
void HtmlGenerator::setOrderedList(bool on) {
  orderedList = on;
  maskWs = on;
  if (!on) return;
  // XML knows no "&nbsp;" without the document type's definitions.
  spacer = outputTypeNumber == XHTML ? "&#160;" : "&nbsp;";
  formatSpacer = spacer;
  // A tab width that is already in use is kept; 4 applies only when tabs were not being replaced.
  if (!wrapper.replacesTabs()) {
    wrapper.setReplaceTabs(true);
    wrapper.setTabWidth(4);
  }
}

void HtmlGenerator::setInlineCss(bool on) { inlineCss = on; }
void HtmlGenerator::setEnclosePre(bool on) { enclosePre = on; }
void HtmlGenerator::setAnchorPrefix(const std::string& prefix) { anchorPrefix = prefix; }

void HtmlGenerator::setCssClassName(const std::string& name) {
  // "none" in any letter case stands for no class name, and the tag and selector builders then
  // leave out the prefix.
  cssClassName = applyCase(name, kCaseLower) == "none" ? std::string() : name;
}

// ---- escapes and tags ----

std::string HtmlGenerator::escapeChar(unsigned char c) {
  // Both kinds of quotes are escaped, so the result fits a quoted attribute value as well as
  // element text.
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '\'': return "&#39;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '@': return "&#64;";
    default:
      // Control bytes below 32 but tab, line feed and carriage return are
      // no characters of a document: U+FFFD with UTF-8 output, else dropped.
      if (isXmlForbiddenControl(c)) return isUtf8EncodingName(encoding) ? std::string(kUtf8Replacement) : std::string();
      return std::string(1, static_cast<char>(c));
  }
}

// Makes the configured prefix usable in an id by replacing each unsuitable byte with one
// underscore. "my file" becomes "my_file"; "a:b" stays as it is in HTML but becomes "a_b" in
// XHTML.
std::string HtmlGenerator::anchorIdPrefix() const {
  std::string id;
  for (char ch : anchorPrefix) {
    const unsigned char c = static_cast<unsigned char>(ch);
    // Bytes from 0x80 up are kept so that multi-byte UTF-8 characters are not broken apart.
    const bool nameChar = c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          c == '-' || c == '_' || c == '.';
    // HTML only forbids blanks; an XML name has no other ASCII punctuation.
    const bool kept = outputTypeNumber == XHTML ? nameChar : !(c == ' ' || (c >= '\t' && c <= '\r'));
    id += kept ? ch : '_';
  }
  // An XML name may not begin with a digit, hyphen or full stop, so "1a" becomes "_1a". An empty
  // prefix needs nothing here, because emitLineStart puts an underscore after it.
  if (outputTypeNumber == XHTML && !id.empty() && (id[0] == '-' || id[0] == '.' || (id[0] >= '0' && id[0] <= '9')))
    id.insert(0, 1, '_');
  return id;
}

std::string HtmlGenerator::escapeText(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (unsigned char c : text) result += escapeChar(c);
  return result;
}

std::string HtmlGenerator::classSpanTag(const std::string& name) {
  // The common class comes first, as in class="sv num". Only that class is escaped; name is
  // inserted unchanged.
  std::string tag = "<span class=\"";
  if (!cssClassName.empty()) tag += escapeText(cssClassName) + " ";
  tag += name;
  tag += "\">";
  return tag;
}

std::string HtmlGenerator::inlineSpanTag(const TokenStyle& style) {
  return "<span style=\"" + escapeText(elementCss(std::string(), style)) + "\">";
}

// Serves two uses: with a name it returns a complete rule such as ".sv.num { ... }", and with an
// empty name just the declarations, for a style attribute. The two class selectors are joined
// without a blank because both classes sit on the same span.
std::string HtmlGenerator::elementCss(const std::string& name, const TokenStyle& style) const {
  std::string css;
  if (!name.empty()) {
    if (!cssClassName.empty()) css += "." + cssClassName;
    css += "." + name + " { ";
  }
  css += cssDeclarations("color", style);
  if (!name.empty()) css += "; }\n";
  return css;
}

std::string HtmlGenerator::cssFontSize(bool inAttribute) {
  const std::string size = cssFontSizeValue(fontSize());
  // Only the attribute form is escaped, since entities are not decoded inside an HTML style
  // element.
  return inAttribute ? escapeText(size) : size;
}

std::string HtmlGenerator::cssFontFamily(bool inAttribute) {
  const std::string name = fontName();
  // The format's default family is written as it is.
  if (fontNameValue.empty()) return needsFamilyQuotes(name) ? "'" + name + "'" : name;
  const std::string css = cssFontFamilyValue(name);
  const std::string text = inAttribute ? escapeText(css) : css;
  // The test looks at css rather than text: once escaped, an apostrophe reads "&#39;" and would no
  // longer be found, so a name with its own quotes would be quoted twice.
  return needsFamilyQuotes(css) ? "'" + text + "'" : text;
}

void HtmlGenerator::buildTagTables() {
  // The empty first entry keeps its place so that the later entries stay at the indices of
  // kTagElements.
  openTags.assign(1, std::string());
  // Default (index 0) has no tag.
  for (std::size_t i = 1; i < kFixedTagCount; ++i) {
    const ThemeElement& element = kTagElements[i];
    openTags.push_back(inlineCss ? inlineSpanTag((theme.*element.style)()) : classSpanTag(element.name));
  }
  closeTags.assign(kFixedTagCount, kSpanClose);
  // Cleared after the assign, which fills every entry, so that Default text gets no closing tag
  // without an opening one.
  closeTags[0].clear();
  guideOpenTag = inlineCss ? inlineSpanTag(theme.indentGuideStyle()) : classSpanTag("gui");
  guideCloseTag = kSpanClose;
}

std::string HtmlGenerator::keywordStartTag(unsigned classIndex) {
  // The class name serves as the key for the theme's style and as the CSS class, which ties the
  // span to the rule that buildStyleSheet writes for it.
  const std::string className = keywordClassName(currentSyntax, classIndex);
  return inlineCss ? inlineSpanTag(theme.keywordStyle(className)) : classSpanTag(className);
}

std::string HtmlGenerator::keywordEndTag(unsigned) { return kSpanClose; }

std::string HtmlGenerator::hoverStartTag(const std::string& hoverText) {
  std::string tag;
  if (inlineCss) {
    tag = "<span style=\"" + escapeText(elementCss(std::string(), theme.hoverStyle())) + "\"";
  } else {
    tag = "<span class=\"";
    if (!cssClassName.empty()) tag += escapeText(cssClassName) + " ";
    tag += "hvr\"";
  }
  // hoverText is inserted unchanged, so the caller must pass it already escaped for a
  // double-quoted attribute.
  tag += " title=\"" + hoverText + "\">";
  return tag;
}

std::string HtmlGenerator::hoverEndTag() { return kSpanClose; }

// ---- document frame ----

std::string HtmlGenerator::documentPreamble(const std::string& title) {
  std::string text = "<!DOCTYPE html>\n<html>\n<head>\n";
  // The encoding name "none", in any letter case, leaves out the charset declaration.
  if (applyCase(encoding, kCaseLower) != "none") text += "<meta charset=\"" + escapeText(encoding) + "\">\n";
  text += "<title>" + escapeText(title) + "</title>\n";
  return text;
}

std::string HtmlGenerator::headerAfterPreamble(bool xmlForm) {
  // With inline styles there is neither a style sheet nor a link to one, and the canvas colour
  // goes on the body element itself.
  if (inlineCss)
    return "</head>\n<body style=\"background-color:#" + cssColour(theme.canvasColour()) + "\">\n";

  std::string text;
  if (embedStyle) {
    const std::string style = buildStyleSheet() + buildStyleAppendix();
    text += "<style type=\"text/css\">\n";
    // An XML parser would read "<" and "&" in the style text as markup; the CDATA section prevents
    // that.
    if (xmlForm)
      text += "<![CDATA[\n" + characterDataSafe(style) + "]]>\n";
    else
      text += style;
    text += "</style>\n";
  } else {
    text += "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + escapeText(styleFileName()) + "\"";
    text += xmlForm ? "/>\n" : ">\n";
  }
  text += "</head>\n<body";
  if (!cssClassName.empty()) text += " class=\"" + escapeText(cssClassName) + "\"";
  text += ">\n";
  return text;
}

std::string HtmlGenerator::documentHeader() { return documentPreamble(docTitle) + headerAfterPreamble(false); }

std::string HtmlGenerator::closingText() const {
  std::string text = "\n</body>\n</html>\n";
  if (!omitVersionComment) text += "<!--HTML generated by sorvane " SORVANE_VERSION ", " SORVANE_WEB_ADDRESS "-->\n";
  return text;
}

std::string HtmlGenerator::documentFooter() { return closingText(); }

// ---- body and lines ----

void HtmlGenerator::writeBody() {
  // XML readers reject a document that is not the UTF-8 it declares.
  repairUtf8 = outputTypeNumber == XHTML && isUtf8EncodingName(encoding);
  // Built before the list case is decided, because the enclosing div reuses it: cutting the four
  // characters "<pre" from <pre class="sv"> leaves the attributes and the closing bracket.
  std::string preOpening;
  if (inlineCss) {
    preOpening = "<pre style=\"color:#" + cssColour(theme.defaultStyle().colour()) +
                 "; background-color:#" + cssColour(theme.canvasColour()) +
                 "; font-size:" + cssFontSize(true) + "; font-family:" + cssFontFamily(true) +
                 ";white-space: pre-wrap;\">";
  } else {
    preOpening = "<pre";
    if (!cssClassName.empty()) preOpening += " class=\"" + escapeText(cssClassName) + "\"";
    preOpening += ">";
  }

  if (numberedList()) {
    // A list cannot stand inside pre: the enclosing element is a div with
    // the attributes of the pre.
    if (enclosePre) *out << "<div" << preOpening.substr(4);
    *out << "<ol";
    if (!cssClassName.empty()) *out << " class=\"" << escapeText(cssClassName) << "\"";
    *out << ">\n";
    // Cleared so that the first line finds no item to close. emitLineStart sets the flag,
    // lineEndText clears it, and an item still open after the loop is closed below.
    listItemOpen = false;
    runTokenLoop();
    // A copy without colouring ends without a line end.
    if (listItemOpen) *out << "</li>";
    listItemOpen = false;
    *out << "</ol>";
    if (enclosePre) *out << "</div>";
    return;
  }
  // A fragment omits the pre unless enclosePre asks for it; a whole document has it in either
  // case.
  const bool bare = fragmentOutput && !enclosePre;
  if (!bare) *out << preOpening;
  runTokenLoop();
  if (!bare) *out << "</pre>";
}

// The order matters: the error message belongs to the line and so goes inside the list item, then
// the item is closed, and the line break comes last.
std::string HtmlGenerator::lineEndText() {
  std::string text;
  // A stream only for the rare line with a language-server message.
  if (!lspErrorText.empty()) {
    std::ostringstream message;
    writeErrorMessage(message);
    text = message.str();
  }
  // Only an item that was opened is closed: an empty input has none.
  if (numberedList() && listItemOpen) {
    text += "</li>";
    listItemOpen = false;
  }
  // Without addNewline the message and the closing list tag are still returned, only the break is
  // missing.
  if (addNewline) text += newlineString;
  return text;
}

void HtmlGenerator::emitLineStart(bool withBreak) {
  // The hooks' single results go into the pending text unescaped; changed
  // override parameters wait for the engine's next look at them.
  auto appendDecoration = [this](bool lineBegin) {
    const LuaBinding::LuaValueList values = callLineDecorator(lineBegin);
    // Any other number of results adds nothing to the line.
    if (values.size() == 1) pendingText += values[0].toString();
  };

  // The end of the old line is queued before the start of the new one. Its decoration comes ahead
  // of lineEndText, which would otherwise have closed the list item already.
  if (withBreak) {
    if (currentSyntax && currentSyntax->decorateLineEnd()) appendDecoration(false);
    pendingText += lineEndText();
  }
  if (currentSyntax && currentSyntax->decorateLineBegin()) appendDecoration(true);

  // List items are opened only in this block, so a list needs line numbers switched on.
  if (showLineNumbers) {
    const long long shown = static_cast<long long>(lineNumberOffset) + lineNumber;
    std::string id;
    if (lineAnchors && printLineNumber)
      id = " id=\"" + escapeText(anchorIdPrefix()) + "_" + std::to_string(shown) + "\"";

    if (orderedList) listItemOpen = true;
    if (orderedList && inlineCss) {
      // The item holds the code: it takes the Default style, not LineNum's.
      pendingText += "<li" + id + " style=\"" + escapeText(elementCss(std::string(), theme.defaultStyle())) +
                     "; font-size:" + cssFontSize(true) + "; font-family:" + cssFontFamily(true) + ";\">";
    } else if (orderedList) {
      pendingText += "<li" + id;
      if (!cssClassName.empty()) pendingText += " class=\"" + escapeText(cssClassName) + "\"";
      pendingText += ">";
    } else {
      // A negative width counts as zero, since converting it directly to an unsigned size would
      // give a huge number.
      const std::size_t width = lineNumberFieldWidth > 0 ? static_cast<std::size_t>(lineNumberFieldWidth) : 0;
      std::string field;
      if (printLineNumber) {
        field = std::to_string(shown);
        // Numbers wider than the field are not cut. With width 5, 42 becomes three blanks and
        // "42", or "00042" with zero filling.
        if (field.size() < width) field.insert(0, width - field.size(), lineNumberFillZeroes ? '0' : ' ');
      } else {
        // Blanks of the same width keep the code aligned with that of numbered lines.
        field.assign(width, ' ');
      }
      std::string tag = openTagAt(SV_LINENUMBER);
      // The id goes just before the tag's final ">". An empty tag is skipped because size() - 1
      // would wrap around.
      if (!tag.empty()) tag.insert(tag.size() - 1, id);
      pendingText += tag;
      pendingText += escapeText(field);
      pendingText += spacer;
      pendingText += closeTagAt(SV_LINENUMBER);
    }
  }
  flushLinePrefix();
}

// ---- style sheet ----

std::string HtmlGenerator::buildStyleSheet() {
  // The cached sheet is returned only while stylesChanged is unset. The flag is not cleared here,
  // so as long as it is set each call builds the sheet anew.
  if (!stylesChanged && !styleSheetCache.empty()) return styleSheetCache;

  const std::string prefix = cssClassName.empty() ? std::string() : "." + cssClassName;
  const std::string canvas = cssColour(theme.canvasColour());
  std::string sheet = "/* sorvane theme: " + cssCommentSafe(escapeText(theme.description())) + " */\n";
  sheet += "body" + prefix + "\t{ background-color:#" + canvas + "; }\n";
  // The base rule must name the element that writeBody puts around the code, ol for a list and pre
  // otherwise.
  sheet += (orderedList ? "ol" : "pre") + prefix + "\t{ color:#" + cssColour(theme.defaultStyle().colour()) +
           "; background-color:#" + canvas + "; font-size:" + cssFontSize() +
           "; font-family:" + cssFontFamily() + "; white-space: pre-wrap; }\n";
  for (const ThemeElement& element : kSheetElements) sheet += elementCss(element.name, (theme.*element.style)());
  if (showIndentGuides) sheet += elementCss("gui", theme.indentGuideStyle());
  // Keyword rules come last. They are as specific as the element rules, so where a class name
  // occurs in both, the later declarations win.
  for (const auto& entry : theme.keywordStyles()) sheet += elementCss(entry.first, entry.second);

  styleSheetCache = sheet;
  return sheet;
}

// ---- index page ----

bool HtmlGenerator::writeIndexFile(const std::vector<std::string>& fileList,
                                   const std::string& outputDirectory) {
  IndexPageFormat format;
  format.preamble = documentPreamble("Source Index");
  format.hrTag = hrTag;
  format.fileSuffix = fileSuffix;
  format.omitVersionInfo = omitVersionComment;
  // The lambda captures this, so format must not outlive the generator; here it is used only
  // within this call.
  format.escape = [this](const std::string& text) { return escapeText(text); };
  // The page text is built completely before writeIndexPage is called, and that call's result is
  // passed on to the caller.
  return writeIndexPage(indexFilePath(outputDirectory, fileSuffix), buildIndexPage(format, fileList));
}

}  // namespace sorvane
