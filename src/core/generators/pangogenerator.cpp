// PangoGenerator: span tags, escapes and body of Pango markup.
#include "generators/pangogenerator.h"

#include <ostream>

#include "engine/stringhelpers.h"
#include "generators/markuptext.h"
#include "generators/tagelements.h"

namespace sorvane {

namespace {

const char kSpanClose[] = "</span>";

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
    attributes += "foreground=\"#" + hexColour(style.colour()) + "\"";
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
  for (std::size_t i = 1; i < kFixedTagCount; ++i) openTags.push_back(styleOpenTag((theme.*kTagElements[i].style)()));
  closeTags.assign(kFixedTagCount, kSpanClose);
  closeTags[0].clear();
  guideOpenTag = styleOpenTag(theme.indentGuideStyle());
  guideCloseTag = kSpanClose;
}

std::string PangoGenerator::keywordStartTag(unsigned classIndex) {
  return styleOpenTag(theme.keywordStyle(keywordClassName(currentSyntax, classIndex)));
}

std::string PangoGenerator::keywordEndTag(unsigned) { return kSpanClose; }

// ---- document frame and body ----

std::string PangoGenerator::documentHeader() { return std::string(); }

std::string PangoGenerator::documentFooter() { return std::string(); }

long long PangoGenerator::pangoSize(const std::string& fontSizeText) {
  long long points = leadingInt(fontSizeText);
  // Pango refuses a negative size: it falls back like a missing number.
  if (points <= 0) points = 10;
  return points * 1024;
}

void PangoGenerator::writeBody() {
  *out << "<span size=\"" << pangoSize(fontSize()) << "\" font_family=\"" << xmlAttributeText(fontName()) << "\">";
  runTokenLoop();
  *out << kSpanClose;
}

}  // namespace sorvane
