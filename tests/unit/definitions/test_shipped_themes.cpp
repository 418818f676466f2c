// The shipped colour themes: each loads, names itself and its light or dark
// category, every style reads on the canvas, and each covers the keyword
// classes, the language servers' token types and 16-colour output.
#include <dirent.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/colourtheme.h"

using sorvane::ColourTheme;
using sorvane::RgbColour;
using sorvane::TokenStyle;

namespace {

const std::string kThemes = std::string(SV_SOURCE_DIR) + "/data/themes/";

// Theme files of one folder, sorted, as names with the given prefix.
std::vector<std::string> themesIn(const std::string& prefix) {
  std::vector<std::string> names;
  if (DIR* dir = opendir((kThemes + prefix).c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string file = entry->d_name;
      const std::string suffix = ".theme";
      if (file.size() > suffix.size() && file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
        names.push_back(prefix + file.substr(0, file.size() - suffix.size()));
    }
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Every shipped theme: the names of themes/ and then those of themes/base16/.
std::vector<std::string> shippedThemes() {
  std::vector<std::string> names = themesIn("");
  const std::vector<std::string> base16 = themesIn("base16/");
  names.insert(names.end(), base16.begin(), base16.end());
  return names;
}

// The categories text split at ",".
std::vector<std::string> categoriesOf(const ColourTheme& theme) {
  std::vector<std::string> parts;
  std::stringstream text(theme.categories());
  std::string part;
  while (std::getline(text, part, ',')) parts.push_back(part);
  return parts;
}

bool hasCategory(const ColourTheme& theme, const std::string& category) {
  const std::vector<std::string> parts = categoriesOf(theme);
  return std::find(parts.begin(), parts.end(), category) != parts.end();
}

// Contrast of a colour on another, computed as ColourTheme::contrastRatio
// does for Default on the Canvas.
float contrastOn(const RgbColour& canvas, const RgbColour& colour) {
  const float a = sorvane::relativeLuminance(canvas);
  const float b = sorvane::relativeLuminance(colour);
  return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f);
}

struct NamedStyle {
  std::string name;
  TokenStyle style;
};

// Every element style but the Canvas, then every class style by name.
std::vector<NamedStyle> stylesOf(const ColourTheme& theme) {
  std::vector<NamedStyle> styles = {
      {"Default", theme.defaultStyle()},
      {"BlockComment", theme.blockCommentStyle()},
      {"LineComment", theme.lineCommentStyle()},
      {"String", theme.stringStyle()},
      {"StringPreProc", theme.stringPreProcStyle()},
      {"Escape", theme.escapeStyle()},
      {"Number", theme.numberStyle()},
      {"PreProcessor", theme.preProcessorStyle()},
      {"LineNum", theme.lineNumberStyle()},
      {"Operator", theme.operatorStyle()},
      {"Interpolation", theme.interpolationStyle()},
      {"Hover", theme.hoverStyle()},
      {"ErrorMessage", theme.errorMessageStyle()},
      {"Error", theme.errorStyle()},
      {"IndentGuide", theme.indentGuideStyle()},
  };
  for (const auto& entry : theme.keywordStyles()) styles.push_back({entry.first, entry.second});
  return styles;
}

// Loads a shipped theme for HTML with its semantic token types.
bool loadShipped(ColourTheme& theme, const std::string& name) {
  return theme.load(kThemes + name + ".theme", 0, true);
}

class ShippedThemes : public ::testing::Test {
 protected:
  void SetUp() override {
    names = shippedThemes();
    ASSERT_GE(names.size(), 24u) << "themes not found under " << kThemes;
  }
  std::vector<std::string> names;
};

TEST_F(ShippedThemes, LoadWithDescriptionAndLightOrDarkCategory) {
  int light = 0;
  int dark = 0;
  for (const std::string& name : names) {
    ColourTheme theme;
    ASSERT_TRUE(loadShipped(theme, name)) << name << ": " << theme.errorMessage();
    EXPECT_FALSE(theme.description().empty()) << name;
    const bool isLight = hasCategory(theme, "light");
    const bool isDark = hasCategory(theme, "dark");
    EXPECT_NE(isLight, isDark) << name << " needs exactly one of light and dark: " << theme.categories();
    // The category says which of canvas and text is the lighter.
    const bool lightCanvas = sorvane::relativeLuminance(theme.canvasColour()) >
                             sorvane::relativeLuminance(theme.defaultStyle().colour());
    if (isLight != isDark) {
      EXPECT_EQ(isLight, lightCanvas) << name << " is filed under the wrong category";
    }
    light += isLight;
    dark += isDark;
  }
  EXPECT_EQ(light, dark) << "light and dark themes ship in equal number";
}

// Text styles need 4.5 on the canvas; line numbers and indent guides 3.0;
// in a "high-contrast" theme every style needs 7.0. Hover in HTML is only a
// cursor and keeps the colour of the text under it.
TEST_F(ShippedThemes, EveryStyleReadsOnTheCanvas) {
  std::string failures;
  for (const std::string& name : names) {
    ColourTheme theme;
    ASSERT_TRUE(loadShipped(theme, name)) << name << ": " << theme.errorMessage();
    const RgbColour canvas = theme.canvasColour();
    EXPECT_FLOAT_EQ(contrastOn(canvas, theme.defaultStyle().colour()), theme.contrastRatio()) << name;
    const bool highContrast = hasCategory(theme, "high-contrast");
    for (const NamedStyle& entry : stylesOf(theme)) {
      if (entry.name == "Hover" && entry.style.isCustomOnly()) continue;
      const bool decoration = entry.name == "LineNum" || entry.name == "IndentGuide";
      const float minimum = highContrast ? 7.0f : decoration ? 3.0f : 4.5f;
      const float ratio = contrastOn(canvas, entry.style.colour());
      if (ratio < minimum) {
        std::ostringstream line;
        line << name << ": " << entry.name << " has contrast " << ratio << ", needs " << minimum << "\n";
        failures += line.str();
      }
    }
  }
  EXPECT_TRUE(failures.empty()) << failures;
}

// Styles that 16-colour output shows in a terminal colour of their own:
// Default, Operator and the indent guide keep the terminal's own text colour
// unless the theme follows the terminal's palette in everything.
TEST_F(ShippedThemes, CoverKeywordClassesTokenTypesAndSixteenColours) {
  const char* const tokenTypes[] = {"function", "variable", "parameter", "type",
                                    "class",    "namespace", "macro",    "property"};
  std::string failures;
  for (const std::string& name : names) {
    ColourTheme theme;
    ASSERT_TRUE(loadShipped(theme, name)) << name << ": " << theme.errorMessage();
    if (theme.keywordStyleCount() < 8)
      failures += name + ": " + std::to_string(theme.keywordStyleCount()) + " keyword classes, needs 8\n";
    for (const char* type : tokenTypes)
      if (theme.semanticStyleIndex(type) == 0) failures += name + ": no style for token type " + type + "\n";
    const bool terminal = hasCategory(theme, "terminal");
    for (const NamedStyle& entry : stylesOf(theme)) {
      if (entry.name == "Hover") continue;
      const bool terminalText = entry.name == "Default" || entry.name == "Operator" || entry.name == "IndentGuide";
      if (entry.style.ansiColourIndex() < 0 && (terminal || !terminalText))
        failures += name + ": " + entry.name + " has no AnsiIndex\n";
    }
  }
  EXPECT_TRUE(failures.empty()) << failures;
}

}  // namespace
