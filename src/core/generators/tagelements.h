// The theme elements behind the tag tables of the output generators: the
// element and short name of each fixed tag index, and the class name of a
// keyword class.
#ifndef SORVANE_GENERATORS_TAGELEMENTS_H
#define SORVANE_GENERATORS_TAGELEMENTS_H

#include <string>

#include "definitions/colourtheme.h"
#include "definitions/languagedefinition.h"
#include "engine/enginetypes.h"

namespace sorvane {

// A theme element: its style in the theme and its short name ("num"),
// used as class, style and macro name.
struct ThemeElement {
  TokenStyle (ColourTheme::*style)() const;
  const char* name;
};

// The elements of the fixed tag indices, 0 ("def", Default) to 12 ("erm",
// ErrorMessage), in index order.
extern const ThemeElement kTagElements[kFixedTagCount];

// The definition's name of keyword class classIndex (0-based); "kw" and the
// letter 'a' + classIndex % 26 without a definition or past its classes.
std::string keywordClassName(const LanguageDefinition* definition, unsigned classIndex);

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_TAGELEMENTS_H
