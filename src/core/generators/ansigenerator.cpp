// AnsiGenerator: sixteen-colour terminal sequences.
#include "generators/ansigenerator.h"

#include "engine/enginetypes.h"
#include "generators/tagelements.h"
#include "generators/terminaltext.h"

namespace sorvane {

namespace {

// Turns token styles into terminal colour sequences. buildTagTables prepares the fixed entries and
// guide tags, while keyword tags are made per class through the same styleOpenTag. That method
// chooses the foreground colour and leaves the assembly to escapeSequence. The body is the bare
// token loop, with empty header and footer.
const char kReset[] = "\033[m";

// The font code and default colour of one fixed tag entry.
struct AnsiCodes {
  // Kept even when the theme supplies a colour index: only defaultColour is replaced then.
  const char* fontCode;
  const char* defaultColour;
};

// Indices 0-12 of the tag tables: def, sng, num, slc, com, esc, ppc, pps,
// lin, opt, ipl, err, erm.
const AnsiCodes kAnsiCodes[kFixedTagCount] = {
    {"00", "39"}, {"00", "31"}, {"00", "34"}, {"00", "34"}, {"00", "34"}, {"00", "35"}, {"00", "35"},
    {"00", "31"}, {"00", "39"}, {"00", "39"}, {"00", "35"}, {"01", "31"}, {"01", "31"},
};

}  // namespace

AnsiGenerator::AnsiGenerator() : CodeGenerator(ANSI) {
  newlineString = "\n";
  formatSpacer = " ";
  spacer = formatSpacer;
  escapeByTable = true;
  showC1Controls = true;
}

AnsiGenerator::~AnsiGenerator() = default;

std::string AnsiGenerator::escapeSequence(const std::string& fontCode, const std::string& foregroundCode,
                                          const std::string& backgroundCode) {
  // For example, "00" and "31" without a background give "\033[00;31m".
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
  // The two halves need different bases because the bright codes do not follow on from 37: index 7
  // gives 37, 8 gives 90 and 15 gives 97.
  if (index >= 0 && index <= 7)
    colour = std::to_string(30 + index);
  else if (index >= 8 && index <= 15)
    colour = std::to_string(82 + index);
  return escapeSequence(fontCode, colour);
}

std::string AnsiGenerator::escapeChar(unsigned char c) { return terminalCharText(c); }

std::string AnsiGenerator::documentFooter() { return std::string(); }

std::string AnsiGenerator::documentHeader() { return std::string(); }

void AnsiGenerator::writeBody() { runTokenLoop(); }

void AnsiGenerator::buildTagTables() {
  openTags.clear();
  // kTagElements and kAnsiCodes are paired by index, so both must keep the same order.
  for (std::size_t i = 0; i < kFixedTagCount; ++i)
    openTags.push_back(styleOpenTag((theme.*kTagElements[i].style)(), kAnsiCodes[i].fontCode,
                                    kAnsiCodes[i].defaultColour));
  closeTags.assign(kFixedTagCount, kReset);
  // Default text needs no reset unless the theme gives it a colour.
  if (theme.defaultStyle().ansiColourIndex() < 0) closeTags[0].clear();
  // The guide tags are fixed: the theme's guide style is not consulted.
  guideOpenTag = escapeSequence("02", "39");
  guideCloseTag = kReset;
}

std::string AnsiGenerator::keywordStartTag(unsigned classIndex) {
  // Without a theme index, class 0 opens with "\033[00;33m" and class 1 with "\033[00;32m".
  return styleOpenTag(theme.keywordStyle(keywordClassName(currentSyntax, classIndex)), "00",
                      classIndex == 0 ? "33" : "32");
}

std::string AnsiGenerator::keywordEndTag(unsigned) { return kReset; }

}  // namespace sorvane
