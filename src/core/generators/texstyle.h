// Texts shared by the TeX and LaTeX outputs: comment lines and file names
// from outside, and the macro definitions of a theme that open the style
// definition of both formats.
#ifndef SORVANE_GENERATORS_TEXSTYLE_H
#define SORVANE_GENERATORS_TEXSTYLE_H

#include <cstddef>
#include <set>
#include <string>
#include <vector>

#include "definitions/colourtheme.h"
#include "generators/tagelements.h"

namespace sorvane {

// Text from outside for a TeX comment line: line breaks as blanks, so that
// the text cannot leave the comment.
std::string texCommentText(const std::string& text);

// A file name for "\input": line breaks, control bytes and the characters
// that would end or break the argument ("\", "{", "}", "%", "#") left out.
std::string texFileNameText(const std::string& name);

// Fills the tag tables of a TeX-like output: the open tag of each fixed tag
// index and of the guides is before + the short name + after ("{\svnum ",
// "\svnum{"), every close tag "}".
void fillTexTagTables(const std::string& before, const std::string& after, std::vector<std::string>& openTags,
                      std::vector<std::string>& closeTags, std::string& guideOpenTag, std::string& guideCloseTag);

// A class name as part of a control sequence, which takes letters only:
// letters kept, every other byte as "x" and two letters ('a' + high and low
// nibble), so that distinct names stay distinct.
std::string texMacroName(const std::string& name);

// The command that switches to a font or size given from outside: "\" +
// value for a value among known; for another value of letters only a test
// that runs \value when it is defined and fallback otherwise; fallback for
// any other value (blanks, digits, characters that would break the command).
std::string texGuardedSwitch(const std::string& value, const std::set<std::string>& known,
                             const std::string& fallback);

// Builds one macro definition of the style definition from a short name
// and a style.
using TexStyleMacro = std::string (*)(const std::string& name, const TokenStyle& style);

// The theme comment ("% sorvane theme: " and the description), then
// macro(name, style) of the count elements in their order, of the guides
// ("gui") when indentGuides is set, of the theme's keyword styles and, with
// the Default style, of every name in classes that the theme has no style
// for; class names pass through texMacroName.
std::string texStyleMacros(const ColourTheme& theme, const ThemeElement* elements, std::size_t count,
                           bool indentGuides, const std::set<std::string>& classes, TexStyleMacro macro);

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_TEXSTYLE_H
