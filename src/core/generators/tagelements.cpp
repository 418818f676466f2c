// The theme elements behind the tag tables.
#include "generators/tagelements.h"

namespace sorvane {

// Links each fixed tag index to its theme getter and short name, and names keyword classes from
// the definition. The position in the table is the index itself, so reordering entries changes
// which style a tag gets.
const ThemeElement kTagElements[kFixedTagCount] = {
    {&ColourTheme::defaultStyle, "def"},       {&ColourTheme::stringStyle, "sng"},
    {&ColourTheme::numberStyle, "num"},        {&ColourTheme::lineCommentStyle, "slc"},
    {&ColourTheme::blockCommentStyle, "com"},  {&ColourTheme::escapeStyle, "esc"},
    {&ColourTheme::preProcessorStyle, "ppc"},  {&ColourTheme::stringPreProcStyle, "pps"},
    {&ColourTheme::lineNumberStyle, "lin"},    {&ColourTheme::operatorStyle, "opt"},
    {&ColourTheme::interpolationStyle, "ipl"}, {&ColourTheme::errorStyle, "err"},
    {&ColourTheme::errorMessageStyle, "erm"},
};

std::string keywordClassName(const LanguageDefinition* definition, unsigned classIndex) {
  if (definition && classIndex < definition->keywordClassNames().size())
    return definition->keywordClassNames()[classIndex];
  // Index 27 gives "kwb", as 27 % 26 is 1, so fallback names repeat after 26 classes.
  return std::string("kw") + static_cast<char>('a' + classIndex % 26);
}

}  // namespace sorvane
