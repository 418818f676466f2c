// BBCodeGenerator: colour tags, the size frame and the body of BBCode.
#include "generators/bbcodegenerator.h"

#include "generators/markuptext.h"
#include "generators/tagelements.h"

namespace sorvane {

// Writes highlighted text as BBCode, where each style becomes a colour tag with nested font tags.
// buildTagTables prepares the open and close tags of the fixed entries and the guides; keyword
// tags are derived from the theme when asked for. Both go through styleOpenTag and styleCloseTag,
// which must agree on flags and order.
BBCodeGenerator::BBCodeGenerator() : CodeGenerator(BBCODE) {
  newlineString = "\n";
  formatSpacer = " ";
  spacer = formatSpacer;
  escapeByTable = true;
}

BBCodeGenerator::~BBCodeGenerator() = default;

std::string BBCodeGenerator::escapeChar(unsigned char c) { return std::string(1, static_cast<char>(c)); }

std::string BBCodeGenerator::styleOpenTag(const TokenStyle& style) {
  std::string tag = "[color=#" + hexColour(style.colour()) + "]";
  if (style.isBold()) tag += "[b]";
  if (style.isItalic()) tag += "[i]";
  if (style.isUnderline()) tag += "[u]";
  return tag;
}

std::string BBCodeGenerator::styleCloseTag(const TokenStyle& style) {
  std::string tag;
  // Tags close in reverse order of opening so that they nest: "[b][i]" is closed by
  // "[/i][/b][/color]".
  if (style.isUnderline()) tag += "[/u]";
  if (style.isItalic()) tag += "[/i]";
  if (style.isBold()) tag += "[/b]";
  tag += "[/color]";
  return tag;
}

void BBCodeGenerator::buildTagTables() {
  openTags.clear();
  closeTags.clear();
  for (const ThemeElement& element : kTagElements) {
    // One copy of the style feeds both tags, so entry i of closeTags matches entry i of openTags.
    const TokenStyle tokenStyle = (theme.*element.style)();
    openTags.push_back(styleOpenTag(tokenStyle));
    closeTags.push_back(styleCloseTag(tokenStyle));
  }
  const TokenStyle guide = theme.indentGuideStyle();
  guideOpenTag = styleOpenTag(guide);
  guideCloseTag = styleCloseTag(guide);
}

std::string BBCodeGenerator::keywordStartTag(unsigned classIndex) {
  return styleOpenTag(theme.keywordStyle(keywordClassName(currentSyntax, classIndex)));
}

std::string BBCodeGenerator::keywordEndTag(unsigned classIndex) {
  // The style is looked up again, so the tags match only while currentSyntax and the theme are the
  // same as for the start tag.
  return styleCloseTag(theme.keywordStyle(keywordClassName(currentSyntax, classIndex)));
}

std::string BBCodeGenerator::documentHeader() { return "[size=" + fontSize() + "]"; }

std::string BBCodeGenerator::documentFooter() { return "[/size]"; }

void BBCodeGenerator::writeBody() { runTokenLoop(); }

}  // namespace sorvane
