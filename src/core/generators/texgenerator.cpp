// TexGenerator: macros, escapes, document frame, body and the style
// definition of plain TeX output.
#include "generators/texgenerator.h"

#include <iterator>
#include <ostream>

#include "generators/tabstops.h"
#include "generators/tagelements.h"
#include "generators/texstyle.h"
#include "version.h"

namespace sorvane {

namespace {

// The style definition's macros, in their order.
const ThemeElement kSheetElements[] = {
    {&ColourTheme::defaultStyle, "def"},       {&ColourTheme::numberStyle, "num"},
    {&ColourTheme::escapeStyle, "esc"},        {&ColourTheme::stringStyle, "sng"},
    {&ColourTheme::stringPreProcStyle, "pps"}, {&ColourTheme::lineCommentStyle, "slc"},
    {&ColourTheme::blockCommentStyle, "com"},  {&ColourTheme::preProcessorStyle, "ppc"},
    {&ColourTheme::lineNumberStyle, "lin"},    {&ColourTheme::operatorStyle, "opt"},
    {&ColourTheme::interpolationStyle, "ipl"}, {&ColourTheme::errorStyle, "err"},
    {&ColourTheme::errorMessageStyle, "erm"},
};

// The accent character and base letter of an ISO 8859-1 accented letter;
// 0 for any other byte.
struct Accented {
  char accent;
  char letter;
};

Accented accentedLetter(unsigned char c) {
  switch (c) {
    case 0xC0: return {'`', 'A'};
    case 0xC1: return {'\'', 'A'};
    case 0xC4: return {'"', 'A'};
    case 0xC8: return {'`', 'E'};
    case 0xC9: return {'\'', 'E'};
    case 0xD2: return {'`', 'O'};
    case 0xD3: return {'\'', 'O'};
    case 0xD6: return {'"', 'O'};
    case 0xD9: return {'`', 'U'};
    case 0xDA: return {'\'', 'U'};
    case 0xDC: return {'"', 'U'};
    case 0xE0: return {'`', 'a'};
    case 0xE1: return {'\'', 'a'};
    case 0xE4: return {'"', 'a'};
    case 0xE8: return {'`', 'e'};
    case 0xE9: return {'\'', 'e'};
    case 0xF2: return {'`', 'o'};
    case 0xF3: return {'\'', 'o'};
    case 0xF6: return {'"', 'o'};
    case 0xF9: return {'`', 'u'};
    case 0xFA: return {'\'', 'u'};
    case 0xFC: return {'"', 'u'};
    default: return {0, 0};
  }
}

// The font switches of plain TeX.
const std::set<std::string> kFontCommands = {"tt", "rm", "sl", "it", "bf"};

std::string colourText(const RgbColour& colour, int outputType) {
  return colour.redText(outputType) + " " + colour.greenText(outputType) + " " + colour.blueText(outputType);
}

}  // namespace

TexGenerator::TexGenerator() : CodeGenerator(TEX) {
  newlineString = "\\leavevmode\\par\n";
  spacer = "\\ ";
  formatSpacer = "\\ ";
  maskWs = true;
  expandTabsByDefault(wrapper);
  closeTagsAroundWs = true;
  maskWsBegin = "{\\svdef";
  maskWsEnd = "}";
  styleCommentOpen = "%";
  escapeByTable = true;
}

TexGenerator::~TexGenerator() = default;

// ---- escapes and tags ----

std::string TexGenerator::escapeChar(unsigned char c) {
  // Control bytes have no glyph and are TeX input of their own (invalid,
  // end of line, \par); a tab is a blank.
  if (c == '\t') return spacer;
  if (c < 32 || c == 127) return std::string();
  // In UTF-8 the bytes above 127 are parts of characters, not letters of
  // ISO 8859-1.
  if (c > 127 && encodingIsUtf8) return std::string(1, static_cast<char>(c));
  switch (c) {
    case ' ': return spacer;
    case '~': return "\\char126{}";
    case '#': return "\\#{}";
    case '$': return "\\${}";
    case '%': return "\\%{}";
    case '&': return "\\&{}";
    case '_': return "\\_{}";
    case '+': return "$\\mathord{+}$";
    case '-': return "$\\mathord{-}$";
    case '<': return "$\\mathord{<}$";
    case '=': return "$\\mathord{=}$";
    case '>': return "$\\mathord{>}$";
    case '\\': return "$\\backslash$";
    case '^': return "{\\bf\\^{}}";
    case '{': return "$\\{$";
    case '}': return "$\\}$";
    case 0xDF: return "\\ss ";
    default: break;
  }
  const Accented accented = accentedLetter(c);
  if (accented.accent) return std::string{'\\', accented.accent, accented.letter};
  return std::string(1, static_cast<char>(c));
}

std::string TexGenerator::fileNameText(const std::string& name) { return texFileNameText(name); }

void TexGenerator::buildTagTables() {
  fillTexTagTables("{\\sv", " ", openTags, closeTags, guideOpenTag, guideCloseTag);
}

std::string TexGenerator::keywordStartTag(unsigned classIndex) {
  const std::string name = keywordClassName(currentSyntax, classIndex);
  definitionClasses.insert(name);
  return "{\\sv" + texMacroName(name) + " ";
}

std::string TexGenerator::keywordEndTag(unsigned) { return "}"; }

// ---- style definition ----

std::string TexGenerator::styleMacro(const std::string& name, const TokenStyle& style) {
  std::string macro = "\\def\\sv" + name + "{";
  if (!style.isCustomOnly()) {
    if (style.isBold()) macro += "\\svbold";
    if (style.isItalic()) macro += "\\svitalic";
    macro += "\\textColor{" + colourText(style.colour(), TEX) + " 0.0}";
  }
  macro += style.customStyle();
  macro += "}\n";
  return macro;
}

std::string TexGenerator::buildStyleSheet() {
  // Classes of a definition loaded since the cache was built need macros.
  if (!stylesChanged && !styleSheetCache.empty() && cacheClassCount == definitionClasses.size())
    return styleSheetCache;

  std::string sheet = texStyleMacros(theme, kSheetElements, std::size(kSheetElements), showIndentGuides,
                                     definitionClasses, &styleMacro);
  // Bold and italic inside the typewriter font keep it: italic is the
  // slanted typewriter font (the italic one prints "$" as a pound sign),
  // bold has no typewriter font in plain TeX and changes nothing.
  sheet += "\\font\\svtypewriterslanted=cmsltt10\n";
  sheet += "\\def\\svitalic{\\ifnum\\fam=\\ttfam\\svtypewriterslanted\\else\\it\\fi}\n";
  sheet += "\\def\\svbold{\\ifnum\\fam=\\ttfam\\else\\bf\\fi}\n";
  sheet += "% The special option is not supported by all dvi drivers\n";
  sheet += "\\special{background rgb " + colourText(theme.canvasColour(), LATEX) + "}\n";
  sheet += "\\nopagenumbers\n";
  sheet += "\\input colordvi\n";

  styleSheetCache = sheet;
  cacheClassCount = definitionClasses.size();
  return sheet;
}

// ---- document frame ----

std::string TexGenerator::documentHeader() {
  std::string text = styleCommentOpen + " Document title: " + texCommentText(docTitle) + "\n\n";
  if (!(currentSyntax && currentSyntax->colouringDisabled())) {
    if (embedStyle)
      text += buildStyleSheet() + buildStyleAppendix();
    else
      text += "\\input " + fileNameText(styleFileName()) + "\n\n";
  }
  return text;
}

std::string TexGenerator::documentFooter() {
  std::string text = "\\bye\n";
  if (!omitVersionComment) text += "% TeX generated by Sorvane " SORVANE_VERSION ", " SORVANE_WEB_ADDRESS "\n";
  return text;
}

// ---- body ----

void TexGenerator::writeBody() {
  *out << "{\n" << texGuardedSwitch(fontName(), kFontCommands, "\\tt") << "\n";
  runTokenLoop();
  *out << "}\n";
}

}  // namespace sorvane
