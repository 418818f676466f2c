// BBCodeGenerator: colour tags, the size frame and the body of BBCode.
#include "generators/bbcodegenerator.h"

namespace sorvane {

namespace {

// Theme styles of the tag indices 0 to 12.
TokenStyle (ColourTheme::*const kTagStyles[kFixedTagCount])() const = {
    &ColourTheme::defaultStyle,       &ColourTheme::stringStyle,        &ColourTheme::numberStyle,
    &ColourTheme::lineCommentStyle,   &ColourTheme::blockCommentStyle,  &ColourTheme::escapeStyle,
    &ColourTheme::preProcessorStyle,  &ColourTheme::stringPreProcStyle, &ColourTheme::lineNumberStyle,
    &ColourTheme::operatorStyle,      &ColourTheme::interpolationStyle, &ColourTheme::errorStyle,
    &ColourTheme::errorMessageStyle,
};

}  // namespace

BBCodeGenerator::BBCodeGenerator() : CodeGenerator(BBCODE) {
  newlineString = "\n";
  formatSpacer = " ";
  spacer = formatSpacer;
  escapeByTable = true;
}

BBCodeGenerator::~BBCodeGenerator() = default;

std::string BBCodeGenerator::escapeChar(unsigned char c) { return std::string(1, static_cast<char>(c)); }

std::string BBCodeGenerator::styleOpenTag(const TokenStyle& style) {
  const RgbColour colour = style.colour();
  std::string tag = "[color=#" + colour.redText(HTML) + colour.greenText(HTML) + colour.blueText(HTML) + "]";
  if (style.isBold()) tag += "[b]";
  if (style.isItalic()) tag += "[i]";
  if (style.isUnderline()) tag += "[u]";
  return tag;
}

std::string BBCodeGenerator::styleCloseTag(const TokenStyle& style) {
  std::string tag;
  if (style.isUnderline()) tag += "[/u]";
  if (style.isItalic()) tag += "[/i]";
  if (style.isBold()) tag += "[/b]";
  tag += "[/color]";
  return tag;
}

void BBCodeGenerator::buildTagTables() {
  openTags.clear();
  closeTags.clear();
  for (TokenStyle (ColourTheme::*style)() const : kTagStyles) {
    const TokenStyle tokenStyle = (theme.*style)();
    openTags.push_back(styleOpenTag(tokenStyle));
    closeTags.push_back(styleCloseTag(tokenStyle));
  }
  const TokenStyle guide = theme.indentGuideStyle();
  guideOpenTag = styleOpenTag(guide);
  guideCloseTag = styleCloseTag(guide);
}

namespace {

// The definition's name of keyword class classIndex, "kw" + letter past its
// classes.
std::string keywordClassName(const LanguageDefinition* definition, unsigned classIndex) {
  if (definition && classIndex < definition->keywordClassNames().size())
    return definition->keywordClassNames()[classIndex];
  return std::string("kw") + static_cast<char>('a' + classIndex % 26);
}

}  // namespace

std::string BBCodeGenerator::keywordStartTag(unsigned classIndex) {
  return styleOpenTag(theme.keywordStyle(keywordClassName(currentSyntax, classIndex)));
}

std::string BBCodeGenerator::keywordEndTag(unsigned classIndex) {
  return styleCloseTag(theme.keywordStyle(keywordClassName(currentSyntax, classIndex)));
}

std::string BBCodeGenerator::documentHeader() { return "[size=" + fontSize() + "]"; }

std::string BBCodeGenerator::documentFooter() { return "[/size]"; }

void BBCodeGenerator::writeBody() { runTokenLoop(); }

}  // namespace sorvane
