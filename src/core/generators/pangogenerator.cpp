// PangoGenerator: span tags, escapes and body of Pango markup.
#include "generators/pangogenerator.h"

#include <cctype>
#include <climits>
#include <ostream>

namespace sorvane {

namespace {

const char kSpanClose[] = "</span>";

// Theme styles of the tag indices 1 to 12.
TokenStyle (ColourTheme::*const kTagStyles[kFixedTagCount - 1])() const = {
    &ColourTheme::stringStyle,        &ColourTheme::numberStyle,       &ColourTheme::lineCommentStyle,
    &ColourTheme::blockCommentStyle,  &ColourTheme::escapeStyle,       &ColourTheme::preProcessorStyle,
    &ColourTheme::stringPreProcStyle, &ColourTheme::lineNumberStyle,   &ColourTheme::operatorStyle,
    &ColourTheme::interpolationStyle, &ColourTheme::errorStyle,        &ColourTheme::errorMessageStyle,
};

// The text as an attribute value in double quotes.
std::string attributeText(const std::string& text) {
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

}  // namespace

PangoGenerator::PangoGenerator() : CodeGenerator(PANGO) {
  newlineString = "\n";
  formatSpacer = " ";
  spacer = formatSpacer;
  escapeByTable = true;
}

PangoGenerator::~PangoGenerator() = default;

// ---- escapes and tags ----

std::string PangoGenerator::escapeChar(unsigned char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return std::string(1, static_cast<char>(c));
  }
}

std::string PangoGenerator::spanAttributes(const TokenStyle& style) {
  std::string attributes;
  const bool customOnly = style.isCustomOnly();
  if (!customOnly) {
    const RgbColour colour = style.colour();
    attributes += "foreground=\"#" + colour.redText(HTML) + colour.greenText(HTML) + colour.blueText(HTML) + "\"";
    if (style.isBold()) attributes += " weight=\"bold\"";
    if (style.isItalic()) attributes += " style=\"italic\"";
    if (style.isUnderline()) attributes += " underline=\"single\"";
  }
  const std::string custom = style.customStyle();
  if (!custom.empty()) {
    if (!customOnly) attributes += " ";
    attributes += custom;
  }
  return attributes;
}

std::string PangoGenerator::styleOpenTag(const TokenStyle& style) { return "<span " + spanAttributes(style) + ">"; }

void PangoGenerator::buildTagTables() {
  openTags.assign(1, std::string());
  for (TokenStyle (ColourTheme::*style)() const : kTagStyles) openTags.push_back(styleOpenTag((theme.*style)()));
  closeTags.assign(kFixedTagCount, kSpanClose);
  closeTags[0].clear();
  guideOpenTag = styleOpenTag(theme.indentGuideStyle());
  guideCloseTag = kSpanClose;
}

std::string PangoGenerator::keywordStartTag(unsigned classIndex) {
  std::string className;
  if (currentSyntax && classIndex < currentSyntax->keywordClassNames().size())
    className = currentSyntax->keywordClassNames()[classIndex];
  else
    className = std::string("kw") + static_cast<char>('a' + classIndex % 26);
  return styleOpenTag(theme.keywordStyle(className));
}

std::string PangoGenerator::keywordEndTag(unsigned) { return kSpanClose; }

// ---- document frame and body ----

std::string PangoGenerator::documentHeader() { return std::string(); }

std::string PangoGenerator::documentFooter() { return std::string(); }

long long PangoGenerator::pangoSize(const std::string& fontSizeText) {
  std::size_t at = 0;
  while (at < fontSizeText.size() && std::isspace(static_cast<unsigned char>(fontSizeText[at])) != 0) ++at;
  bool negative = false;
  if (at < fontSizeText.size() && (fontSizeText[at] == '+' || fontSizeText[at] == '-'))
    negative = fontSizeText[at++] == '-';
  long long points = 0;
  for (; at < fontSizeText.size() && fontSizeText[at] >= '0' && fontSizeText[at] <= '9'; ++at) {
    points = points * 10 + (fontSizeText[at] - '0');
    if (points > INT_MAX) {
      points = INT_MAX;
      break;
    }
  }
  // Pango refuses a negative size: it falls back like a missing number.
  if (negative || points == 0) points = 10;
  return points * 1024;
}

void PangoGenerator::writeBody() {
  *out << "<span size=\"" << pangoSize(fontSize()) << "\" font_family=\"" << attributeText(fontName()) << "\">";
  runTokenLoop();
  *out << kSpanClose;
}

}  // namespace sorvane
