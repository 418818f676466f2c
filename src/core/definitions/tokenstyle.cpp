/*
 * Builds token styles from given values or from a text description. The text constructor runs the
 * default one first, so parsing starts with all flags off. Parsing only switches flags on, so a
 * second description keeps those set earlier.
 */
#include "definitions/tokenstyle.h"

#include <cctype>

namespace sorvane {

TokenStyle::TokenStyle()
    : bold_(false), italic_(false), underline_(false), customOnly_(false), ansiColourIndex_(-1) {}

TokenStyle::TokenStyle(const RgbColour& colour, bool bold, bool italic, bool underline)
    : colour_(colour),
      bold_(bold),
      italic_(italic),
      underline_(underline),
      customOnly_(false),
      ansiColourIndex_(-1) {}

TokenStyle::TokenStyle(const std::string& description) : TokenStyle() {
  parseDescription(description);
}

void TokenStyle::parseDescription(const std::string& description) {
  // The returned position is where the flag words begin; npos leaves the flags untouched.
  std::size_t pos = colour_.readText(description);
  if (pos == std::string::npos) return;
  auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (pos < description.size()) {
    while (pos < description.size() && blank(description[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < description.size() && !blank(description[pos])) ++pos;
    // Only trailing blanks were left, so there is no word.
    if (pos == start) break;
    const std::string word = description.substr(start, pos - start);
    if (word == "bold") {
      bold_ = true;
    } else if (word == "italic") {
      italic_ = true;
    } else if (word == "underline") {
      underline_ = true;
    }
  }
}

}  // namespace sorvane
