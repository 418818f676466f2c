/*
 * Gives engine tests an output format whose tags can be read and compared as plain text. The
 * constructor sets the separators and mask strings, and buildTagTables fills both tag lists in the
 * order of the shared name array. Keyword start and end tags take their name from one lookup, so a
 * pair matches as long as the current syntax stays the same.
 */
#include "support/testgenerator.h"

namespace sorvane {

const char* const kTestTagNames[13] = {
    "def", "sng", "num", "slc", "com", "esc", "ppc",
    "pps", "lin", "opt", "ipl", "err", "erm",
};

TestGenerator::TestGenerator(int outputType) : CodeGenerator(outputType) {
  newlineString = "\n";
  spacer = " ";
  formatSpacer = " ";
  maskWsBegin = "<ws>";
  maskWsEnd = "</ws>";
  styleCommentOpen = "/*";
  styleCommentClose = "*/";
}

std::string TestGenerator::escapeChar(unsigned char c) {
  switch (c) {
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '&':
      return "&amp;";
    default:
      return std::string(1, static_cast<char>(c));
  }
}

void TestGenerator::writeBody() {
  if (body)
    body();
  else
    runTokenLoop();
}

void TestGenerator::buildTagTables() {
  ++tagTableBuilds;
  // Without clearing, a second build would append another 13 tags to both lists.
  openTags.clear();
  closeTags.clear();
  for (const char* name : kTestTagNames) {
    openTags.push_back(std::string("<") + name + ">");
    closeTags.push_back(std::string("</") + name + ">");
  }
  guideOpenTag = "<gui>";
  guideCloseTag = "</gui>";
}

std::string TestGenerator::keywordClassName(unsigned classIndex) const {
  if (currentSyntax && classIndex < currentSyntax->keywordClassNames().size())
    return currentSyntax->keywordClassNames()[classIndex];
  // Index 0 gives "kwa"; index 26 wraps back to it.
  return std::string("kw") + static_cast<char>('a' + classIndex % 26);
}

std::string TestGenerator::keywordStartTag(unsigned classIndex) {
  return "<" + keywordClassName(classIndex) + ">";
}

std::string TestGenerator::keywordEndTag(unsigned classIndex) {
  return "</" + keywordClassName(classIndex) + ">";
}

}  // namespace sorvane
