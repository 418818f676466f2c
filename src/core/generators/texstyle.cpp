// Texts shared by the TeX and LaTeX outputs.
#include "generators/texstyle.h"

namespace sorvane {

std::string texCommentText(const std::string& text) {
  std::string result = text;
  for (char& c : result)
    if (c == '\n' || c == '\r') c = ' ';
  return result;
}

void fillTexTagTables(const std::string& before, const std::string& after, std::vector<std::string>& openTags,
                      std::vector<std::string>& closeTags, std::string& guideOpenTag, std::string& guideCloseTag) {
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
    if (c < 32 || c == 127 || c == '\\' || c == '{' || c == '}' || c == '%' || c == '#') continue;
    result += static_cast<char>(c);
  }
  return result;
}

std::string texStyleMacros(const ColourTheme& theme, const ThemeElement* elements, std::size_t count,
                           bool indentGuides, TexStyleMacro macro) {
  std::string text = "% sorvane theme: " + texCommentText(theme.description()) + "\n";
  for (std::size_t i = 0; i < count; ++i) text += macro(elements[i].name, (theme.*elements[i].style)());
  if (indentGuides) text += macro("gui", theme.indentGuideStyle());
  for (const auto& entry : theme.keywordStyles()) text += macro(entry.first, entry.second);
  return text;
}

}  // namespace sorvane
