// SVGGenerator: tags, escapes, document frame, body, line ends and the
// style sheet of SVG output.
#include "generators/svggenerator.h"

#include <climits>
#include <ostream>
#include <sstream>

#include "engine/stringhelpers.h"
#include "version.h"

namespace sorvane {

namespace {

// Turns highlighted source into an SVG drawing: one text element per output line, with tspan
// elements whose classes pick up their colours from CSS rules. documentHeader opens the svg
// element and pulls in buildStyleSheet when the style is embedded. writeBody then opens the first
// text element and runs the token loop, and documentFooter closes the drawing. lineEndText closes
// one text element and opens the next, so its nesting depends on what writeBody has opened. Class
// names in the tags and in the sheet must match, or a token falls back to the plain text colour.
const char kTspanClose[] = "</tspan>";

// Theme element of a tag index or style rule, with its class name.
struct SvgElement {
  // A pointer to the getter, not a style value: the table stays constant while buildStyleSheet
  // reads whichever theme is in force.
  TokenStyle (ColourTheme::*style)() const;
  const char* className;
};

// Tag indices 1 to 12.
const SvgElement kTagElements[kFixedTagCount - 1] = {
    {&ColourTheme::stringStyle, "sng"},        {&ColourTheme::numberStyle, "num"},
    {&ColourTheme::lineCommentStyle, "slc"},   {&ColourTheme::blockCommentStyle, "com"},
    {&ColourTheme::escapeStyle, "esc"},        {&ColourTheme::preProcessorStyle, "ppc"},
    {&ColourTheme::stringPreProcStyle, "pps"}, {&ColourTheme::lineNumberStyle, "lin"},
    {&ColourTheme::operatorStyle, "opt"},      {&ColourTheme::interpolationStyle, "ipl"},
    {&ColourTheme::errorStyle, "err"},         {&ColourTheme::errorMessageStyle, "erm"},
};

// The element rules of the style sheet, in their order.
const SvgElement kSheetElements[] = {
    {&ColourTheme::numberStyle, "num"},        {&ColourTheme::escapeStyle, "esc"},
    {&ColourTheme::stringStyle, "sng"},        {&ColourTheme::stringPreProcStyle, "pps"},
    {&ColourTheme::lineCommentStyle, "slc"},   {&ColourTheme::blockCommentStyle, "com"},
    {&ColourTheme::preProcessorStyle, "ppc"},  {&ColourTheme::operatorStyle, "opt"},
    {&ColourTheme::interpolationStyle, "ipl"}, {&ColourTheme::lineNumberStyle, "lin"},
    {&ColourTheme::errorMessageStyle, "erm"},  {&ColourTheme::errorStyle, "err"},
};

// Text for a character-data section: every "]]>" split across two sections.
std::string characterDataSafe(std::string text) {
  // The replacement is 15 characters long and itself contains "]]>", so the search resumes behind
  // it; starting again at the same place would never end.
  for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", at + 15))
    text.replace(at, 3, "]]]]><![CDATA[>");
  return text;
}

// a * b, saturated at the range of long long.
long long saturatedProduct(long long a, long long b) {
  long long product = 0;
  // An overflow means neither factor is zero, so comparing the signs is enough to pick the limit.
  if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? LLONG_MIN : LLONG_MAX;
  return product;
}

}  // namespace

SVGGenerator::SVGGenerator() : CodeGenerator(SVG) {
  // A numeric reference, because XML predefines no name for the no-break space.
  spacer = "&#160;";
  formatSpacer = "&#160;";
  maskWs = true;
  newlineString = "\n";
  styleCommentOpen = "/*";
  styleCommentClose = "*/";
  escapeByTable = true;
}

SVGGenerator::~SVGGenerator() = default;

void SVGGenerator::setImageSize(const std::string& width, const std::string& height) {
  imageWidth = width;
  imageHeight = height;
}

// ---- escapes and tags ----

std::string SVGGenerator::escapeChar(unsigned char c) {
  switch (c) {
    case ' ': return spacer;
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default:
      // XML admits no other C0 control character, not even as a reference.
      if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return "&#xFFFD;";
      // Bytes from 0x80 up pass unchanged, which keeps multi-byte characters whole although they
      // arrive one byte at a time.
      return std::string(1, static_cast<char>(c));
  }
}

std::string SVGGenerator::xmlText(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '"': result += "&quot;"; break;
      case '&': result += "&amp;"; break;
      case '<': result += "&lt;"; break;
      case '>': result += "&gt;"; break;
      default: result += c; break;
    }
  }
  return result;
}

std::string SVGGenerator::styleOpenTag(const std::string& name) { return "<tspan class=\"" + name + "\">"; }

void SVGGenerator::buildTagTables() {
  // Index 0, default text, gets empty tags and is coloured by the sheet's "text" rule. The twelve
  // table entries follow in order, so an entry's position plus one is its tag index.
  openTags.assign(1, std::string());
  for (const SvgElement& element : kTagElements) openTags.push_back(styleOpenTag(element.className));
  closeTags.assign(kFixedTagCount, kTspanClose);
  closeTags[0].clear();
  guideOpenTag = styleOpenTag("gui");
  guideCloseTag = kTspanClose;
}

// Without a definition name the class is made from the index: 3 gives "kwd", and 29 gives "kwd"
// again, since 29 % 26 is 3.
std::string SVGGenerator::keywordStartTag(unsigned classIndex) {
  std::string className;
  if (currentSyntax && classIndex < currentSyntax->keywordClassNames().size())
    className = currentSyntax->keywordClassNames()[classIndex];
  else
    className = std::string("kw") + static_cast<char>('a' + classIndex % 26);
  return styleOpenTag(className);
}

std::string SVGGenerator::keywordEndTag(unsigned) { return kTspanClose; }

// ---- style sheet ----

std::string SVGGenerator::elementCss(const std::string& selector, const TokenStyle& style) {
  std::string css;
  if (!selector.empty()) css += selector + " { ";
  const bool customOnly = style.isCustomOnly();
  // A custom-only style contributes just its own text, with no fill or font declarations from the
  // theme.
  if (!customOnly) {
    const RgbColour colour = style.colour();
    css += "fill:#" + colour.redText(SVG) + colour.greenText(SVG) + colour.blueText(SVG);
    // Each further declaration brings its separator in front, and the closing text supplies the
    // last semicolon. A bold style thus reads "fill:#...; font-weight:bold; }".
    if (style.isBold()) css += "; font-weight:bold";
    if (style.isItalic()) css += "; font-style:italic";
    if (style.isUnderline()) css += "; text-decoration:underline";
  }
  const std::string custom = style.customStyle();
  if (!custom.empty()) {
    if (!customOnly) css += "; ";
    css += custom;
  }
  if (!selector.empty()) css += "; }\n";
  return css;
}

std::string SVGGenerator::buildStyleSheet() {
  // A cached sheet of the other form (embedded or external) is not reused.
  if (!stylesChanged && !styleSheetCache.empty() && cacheEmbedded == embedStyle) return styleSheetCache;

  const RgbColour canvas = theme.canvasColour();
  // The rect, g and text rules select by element name because writeBody writes those elements
  // without a class or colour of their own.
  std::string rules = "rect { fill:#" + canvas.redText(SVG) + canvas.greenText(SVG) + canvas.blueText(SVG) + "; } \n";
  rules += "g { font-size: " + fontSize() + "; font-family: " + fontName() + "; white-space: pre;}\n";
  rules += elementCss("text", theme.defaultStyle());
  for (const SvgElement& element : kSheetElements)
    rules += elementCss(std::string("tspan.") + element.className, (theme.*element.style)());
  if (showIndentGuides) rules += elementCss("tspan.gui", theme.indentGuideStyle());
  // The map key becomes the class name, so a keyword class is coloured only if keywordStartTag
  // writes the same name.
  for (const auto& entry : theme.keywordStyles()) rules += elementCss("tspan." + entry.first, entry.second);

  // Only the embedded form needs the character-data wrapping; a linked sheet is plain CSS, where
  // those markers would be invalid.
  if (embedStyle)
    styleSheetCache = "<style type=\"text/css\">\n<![CDATA[\n" + characterDataSafe(rules) + "]]>\n</style>";
  else
    styleSheetCache = rules;
  cacheEmbedded = embedStyle;
  return styleSheetCache;
}

// ---- document frame ----

std::string SVGGenerator::documentHeader() {
  std::string text = "<?xml version=\"1.0\"";
  // The encoding "none" leaves the attribute out, so a reader of the XML falls back to its own
  // detection.
  if (applyCase(encoding, kCaseLower) != "none") text += " encoding=\"" + xmlText(encoding) + "\"";
  text += "?>\n";
  // The instruction has to stand before the root element to take effect as a style sheet link.
  if (!embedStyle)
    text += "<?xml-stylesheet type=\"text/css\" href=\"" + xmlText(styleFileName()) + "\"?>\n";
  text += "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.2//EN\" "
          "\"http://www.w3.org/Graphics/SVG/1.2/DTD/svg12.dtd\">\n";
  text += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.2\" baseProfile=\"full\" xml:space=\"preserve\"";
  if (!imageWidth.empty()) text += " width=\"" + xmlText(imageWidth) + "\"";
  if (!imageHeight.empty()) text += " height=\"" + xmlText(imageHeight) + "\"";
  text += ">\n<desc>" + xmlText(docTitle) + "</desc>\n";
  if (embedStyle) text += "<defs>\n" + buildStyleSheet() + "\n</defs>\n";
  return text;
}

std::string SVGGenerator::documentFooter() {
  std::string text = "</svg>\n";
  if (!omitVersionComment) text += "<!-- SVG generated by Sorvane " SORVANE_VERSION ", " SORVANE_WEB_ADDRESS " -->\n";
  return text;
}

// ---- body and lines ----

long long SVGGenerator::fontSizeNumber(const std::string& text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r' ||
                              text[at] == '\f' || text[at] == '\v'))
    ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  long long value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    value = value * 10 + (text[at] - '0');
    // Stopping here keeps the next multiplication far from overflow, however many digits follow.
    // For a negative number the magnitude is 2147483648, one more than INT_MAX, so that negating
    // it gives exactly INT_MIN. Ordinary input such as " 12pt" yields 12.
    if (value > INT_MAX) {
      value = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
      break;
    }
  }
  return negative ? -value : value;
}

long long SVGGenerator::lineY(long long lineNo) const {
  return saturatedProduct(saturatedProduct(lineNo, fontSizeNumber(fontSize())), 2);
}

void SVGGenerator::writeBody() {
  *out << "<g>\n<rect x=\"0\" y=\"0\" width=\"100%\" height=\"100%\"/>\n<text x=\"10\" y=\"" << lineY(1) << "\">";
  // The text element opened above is still open here; the closing tag below ends whichever line
  // element lineEndText opened last.
  runTokenLoop();
  *out << "</text>\n</g>\n";
}

std::string SVGGenerator::lineEndText() {
  std::string text;
  // The message goes through a string stream so that it lands in the returned text ahead of the
  // closing tag, inside the line it belongs to.
  if (!lspErrorText.empty()) {
    std::ostringstream message;
    writeErrorMessage(message);
    text = message.str();
  }
  if (lineNumber > 1) {
    text += "</text>\n<text x=\"10\" y=\"";
    text += std::to_string(lineY(lineNumber));
    text += "\">";
  }
  return text;
}

}  // namespace sorvane
