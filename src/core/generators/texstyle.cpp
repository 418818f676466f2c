// Texts shared by the TeX and LaTeX outputs.
#include "generators/texstyle.h"

namespace sorvane {

std::string texCommentText(const std::string& text) {
  std::string result = text;
  // Each break becomes one blank, so a CR LF pair gives two blanks and the text keeps its length.
  for (char& c : result)
    if (c == '\n' || c == '\r') c = ' ';
  return result;
}

void fillTexTagTables(const std::string& before, const std::string& after, std::vector<std::string>& openTags,
                      std::vector<std::string>& closeTags, std::string& guideOpenTag, std::string& guideCloseTag) {
  // Cleared first, so a second call replaces the tags instead of appending to them. The order of
  // kTagElements decides the index of each open tag.
  openTags.clear();
  for (const ThemeElement& element : kTagElements) openTags.push_back(before + element.name + after);
  closeTags.assign(kFixedTagCount, "}");
  guideOpenTag = before + "gui" + after;
  guideCloseTag = "}";
}

std::string texFileNameText(const std::string& name) {
  std::string result;
  result.reserve(name.size());
  for (unsigned char c : name) {
    // The byte is unsigned, so the UTF-8 bytes from 128 up do not count as below 32 and stay in
    // the name. A name made up of dropped characters gives "".
    if (c < 32 || c == 127 || c == '\\' || c == '{' || c == '}' || c == '%' || c == '#') continue;
    result += static_cast<char>(c);
  }
  return result;
}

namespace {

bool isLetter(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isLetters(const std::string& text) {
  // The loop below would accept an empty text, and texGuardedSwitch would then build a \csname
  // without a name.
  if (text.empty()) return false;
  for (unsigned char c : text)
    if (!isLetter(c)) return false;
  return true;
}

}  // namespace

std::string texMacroName(const std::string& name) {
  std::string result;
  result.reserve(name.size());
  for (unsigned char c : name) {
    if (isLetter(c)) {
      result += static_cast<char>(c);
    } else {
      result += 'x';
      // The digit "1" is byte 0x31: the high nibble 3 gives "d" and the low nibble 1 gives "b", so
      // "h1" becomes "hxdb".
      result += static_cast<char>('a' + (c >> 4));
      result += static_cast<char>('a' + (c & 15));
    }
  }
  return result;
}

std::string texGuardedSwitch(const std::string& value, const std::set<std::string>& known,
                             const std::string& fallback) {
  if (known.count(value)) return "\\" + value;
  if (!isLetters(value)) return fallback;
  // \csname of an undefined name gives \relax (inside the current group).
  return "\\expandafter\\ifx\\csname " + value + "\\endcsname\\relax" + fallback + "\\else\\csname " + value +
         "\\endcsname\\fi";
}

std::string texStyleMacros(const ColourTheme& theme, const ThemeElement* elements, std::size_t count,
                           bool indentGuides, const std::set<std::string>& classes, TexStyleMacro macro) {
  std::string text = "% sorvane theme: " + texCommentText(theme.description()) + "\n";
  for (std::size_t i = 0; i < count; ++i) text += macro(elements[i].name, (theme.*elements[i].style)());
  if (indentGuides) text += macro("gui", theme.indentGuideStyle());
  const auto& keywordStyles = theme.keywordStyles();
  for (const auto& entry : keywordStyles) text += macro(texMacroName(entry.first), entry.second);
  // A keyword group may open with the macro of a class the theme does not style; without a
  // definition here TeX would stop at an undefined control sequence.
  for (const std::string& name : classes)
    if (!keywordStyles.count(name)) text += macro(texMacroName(name), theme.defaultStyle());
  return text;
}

}  // namespace sorvane
