// AnsiGenerator: sixteen-colour terminal sequences.
#include "generators/ansigenerator.h"

#include "engine/enginetypes.h"

namespace sorvane {

namespace {

const char kReset[] = "\033[m";

// The theme style, font code and default colour of one fixed tag entry.
struct AnsiElement {
  TokenStyle (ColourTheme::*style)() const;
  const char* fontCode;
  const char* defaultColour;
};

// Indices 0-12 of the tag tables.
const AnsiElement kAnsiElements[kFixedTagCount] = {
    {&ColourTheme::defaultStyle, "00", "39"},       {&ColourTheme::stringStyle, "00", "31"},
    {&ColourTheme::numberStyle, "00", "34"},        {&ColourTheme::lineCommentStyle, "00", "34"},
    {&ColourTheme::blockCommentStyle, "00", "34"},  {&ColourTheme::escapeStyle, "00", "35"},
    {&ColourTheme::preProcessorStyle, "00", "35"},  {&ColourTheme::stringPreProcStyle, "00", "31"},
    {&ColourTheme::lineNumberStyle, "00", "39"},    {&ColourTheme::operatorStyle, "00", "39"},
    {&ColourTheme::interpolationStyle, "00", "35"}, {&ColourTheme::errorStyle, "01", "31"},
    {&ColourTheme::errorMessageStyle, "01", "31"},
};

}  // namespace

AnsiGenerator::AnsiGenerator() : CodeGenerator(ANSI) {
  newlineString = "\n";
  formatSpacer = " ";
  spacer = formatSpacer;
  escapeByTable = true;
}

AnsiGenerator::~AnsiGenerator() = default;

std::string AnsiGenerator::escapeSequence(const std::string& fontCode, const std::string& foregroundCode,
                                          const std::string& backgroundCode) {
  std::string sequence = "\033[" + fontCode;
  if (!foregroundCode.empty()) sequence += ";" + foregroundCode;
  if (!backgroundCode.empty()) sequence += ";" + backgroundCode;
  sequence += "m";
  return sequence;
}

std::string AnsiGenerator::styleOpenTag(const TokenStyle& style, const std::string& fontCode,
                                        const std::string& defaultColourCode) {
  const int index = style.ansiColourIndex();
  std::string colour = defaultColourCode;
  if (index >= 0 && index <= 7)
    colour = std::to_string(30 + index);
  else if (index >= 8 && index <= 15)
    colour = std::to_string(82 + index);
  return escapeSequence(fontCode, colour);
}

std::string AnsiGenerator::escapeChar(unsigned char c) {
  if (c == 7 || c == 27) return std::string();
  return std::string(1, static_cast<char>(c));
}

std::string AnsiGenerator::documentFooter() { return std::string(); }

std::string AnsiGenerator::documentHeader() { return std::string(); }

void AnsiGenerator::writeBody() { runTokenLoop(); }

void AnsiGenerator::buildTagTables() {
  openTags.clear();
  for (const AnsiElement& element : kAnsiElements)
    openTags.push_back(styleOpenTag((theme.*element.style)(), element.fontCode, element.defaultColour));
  closeTags.assign(kFixedTagCount, kReset);
  closeTags[0].clear();
  guideOpenTag = escapeSequence("02", "39");
  guideCloseTag = kReset;
}

std::string AnsiGenerator::keywordStartTag(unsigned classIndex) {
  std::string className;
  if (currentSyntax && classIndex < currentSyntax->keywordClassNames().size())
    className = currentSyntax->keywordClassNames()[classIndex];
  else
    className = std::string("kw") + static_cast<char>('a' + classIndex % 26);
  return styleOpenTag(theme.keywordStyle(className), "00", classIndex == 0 ? "33" : "32");
}

std::string AnsiGenerator::keywordEndTag(unsigned) { return kReset; }

}  // namespace sorvane
