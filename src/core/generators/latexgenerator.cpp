// LatexGenerator: macros, escapes, document frame, body, line ends and the
// style definition of LaTeX output.
#include "generators/latexgenerator.h"

#include <cstdlib>
#include <iterator>
#include <ostream>
#include <sstream>

#include "platform/stringhelpers.h"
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
    {&ColourTheme::operatorStyle, "opt"},      {&ColourTheme::interpolationStyle, "ipl"},
    {&ColourTheme::lineNumberStyle, "lin"},    {&ColourTheme::errorStyle, "err"},
    {&ColourTheme::errorMessageStyle, "erm"},
};

// Save boxes of pretty symbols: box name and the \verb filling.
struct SaveBox {
  const char* name;
  const char* filling;
};

const SaveBox kSaveBoxes[] = {
    {"svboxopenbrace", "{"},  {"svboxclosebrace", "}"}, {"svboxlessthan", "<"},   {"svboxgreaterthan", ">"},
    {"svboxdollar", "$"},     {"svboxunderscore", "_"}, {"svboxand", "&"},        {"svboxhash", "#"},
    {"svboxat", "@"},         {"svboxbackslash", "\\"}, {"svboxpercent", "\\%"},  {"svboxhat", "^"},
};

const char kNumberedNewline[] = "\\\\\n";
const char kBeamerNewline[] = "\n\n";
const char kFillLine[] = "\\hspace*{\\fill}";

// The escape of a printable character without the options; null for a
// character that stands for itself. The blank is the caller's.
const char* plainEscape(unsigned char c) {
  switch (c) {
    case '#': return "\\#";
    case '$': return "\\$";
    case '%': return "\\%";
    case '&': return "\\&";
    case '*': return "{*}";
    case '-': return "{-}";
    case '[': return "{[}";
    case ']': return "{]}";
    case '<': return "$<$";
    case '>': return "$>$";
    case '\\': return "$\\backslash$";
    case '^': return "\\textasciicircum ";
    case '_': return "\\textunderscore ";
    case '{': return "\\{";
    case '|': return "\\textbar ";
    case '}': return "\\}";
    case '~': return "$\\sim$";
    default: return nullptr;
  }
}

std::string colourText(const RgbColour& colour, const char* separator) {
  return colour.redText(LATEX) + separator + colour.greenText(LATEX) + separator + colour.blueText(LATEX);
}

// The inputenc option of an encoding name, compared without case, "-" and
// "_"; "" for a name inputenc does not know.
std::string inputencOption(const std::string& name) {
  std::string key;
  for (char c : applyCase(name, kCaseLower))
    if (c != '-' && c != '_') key += c;
  static const struct {
    const char* name;
    const char* option;
  } kOptions[] = {
      {"utf8", "utf8"},          {"ascii", "ascii"},       {"usascii", "ascii"},     {"iso88591", "latin1"},
      {"latin1", "latin1"},      {"iso88592", "latin2"},   {"latin2", "latin2"},     {"iso88593", "latin3"},
      {"latin3", "latin3"},      {"iso88594", "latin4"},   {"latin4", "latin4"},     {"iso88599", "latin5"},
      {"latin5", "latin5"},      {"iso885915", "latin9"},  {"latin9", "latin9"},     {"iso885916", "latin10"},
      {"latin10", "latin10"},    {"cp1250", "cp1250"},     {"windows1250", "cp1250"}, {"cp1252", "cp1252"},
      {"windows1252", "cp1252"}, {"cp1257", "cp1257"},     {"windows1257", "cp1257"}, {"cp437", "cp437"},
      {"cp850", "cp850"},        {"cp852", "cp852"},       {"cp858", "cp858"},       {"cp865", "cp865"},
      {"macintosh", "applemac"}, {"macroman", "applemac"}, {"applemac", "applemac"}, {"decmulti", "decmulti"},
  };
  for (const auto& entry : kOptions)
    if (key == entry.name) return entry.option;
  return std::string();
}

// The sizes LaTeX itself defines.
const std::set<std::string> kSizeCommands = {"tiny",  "scriptsize", "footnotesize", "small", "normalsize",
                                             "large", "Large",      "LARGE",        "huge",  "Huge"};
// The font family switches of LaTeX (the older \tt and the like are not
// defined by every class).
const std::set<std::string> kFontCommands = {"ttfamily", "rmfamily", "sffamily"};

// A number with at most two decimals, without trailing zeros.
std::string decimalText(double value) {
  std::ostringstream text;
  text.setf(std::ios::fixed);
  text.precision(2);
  text << value;
  std::string result = text.str();
  while (result.back() == '0') result.pop_back();
  if (result.back() == '.') result.pop_back();
  return result;
}

// For a size that is a number, optionally with a TeX unit ("12", "1.2em",
// "11pt"), "\fontsize{size}{1.2 x size}\selectfont" (points when no unit is
// given); "" for any other text.
std::string numericSize(const std::string& size) {
  static const std::set<std::string> kUnits = {"pt", "bp", "mm", "cm", "in", "pc", "dd", "cc", "sp", "em", "ex"};
  std::size_t digits = size.find_first_not_of("0123456789.");
  if (digits == 0 || size.find('.') != size.rfind('.') || size.find_first_of("0123456789") == std::string::npos)
    return std::string();
  const std::string number = size.substr(0, digits);
  const std::string unit = digits == std::string::npos ? "pt" : size.substr(digits);
  if (!kUnits.count(unit)) return std::string();
  const double value = std::strtod(number.c_str(), nullptr);
  if (!(value >= 0.01) || value > 16383) return std::string();
  return "\\fontsize{" + decimalText(value) + unit + "}{" + decimalText(value * 1.2) + unit + "}\\selectfont";
}

}  // namespace

LatexGenerator::LatexGenerator()
    : CodeGenerator(LATEX),
      replaceQuotes(false),
      babelShorthandsOff(false),
      prettySymbols(false),
      beamerMode(false) {
  newlineString = kNumberedNewline;
  unnumberedNewline = std::string(kFillLine) + newlineString;
  spacer = "\\ ";
  formatSpacer = "\\ ";
  maskWs = true;
  expandTabsByDefault(wrapper);
  closeTagsAroundWs = true;
  maskWsBegin = "\\svdef{";
  maskWsEnd = "}";
  styleCommentOpen = "%";
  // The escapes depend on the byte, the space string and the options, which
  // do not change while a document is written.
  escapeByTable = true;
}

LatexGenerator::~LatexGenerator() = default;

// ---- options ----

void LatexGenerator::setReplaceQuotes(bool on) { replaceQuotes = on; }
void LatexGenerator::setBabelShorthandsOff(bool on) { babelShorthandsOff = on; }
void LatexGenerator::setPrettySymbols(bool on) { prettySymbols = on; }

void LatexGenerator::setBeamerMode(bool on) {
  beamerMode = on;
  newlineString = on ? kBeamerNewline : kNumberedNewline;
  unnumberedNewline = std::string(kFillLine) + newlineString;
}

// ---- escapes and tags ----

std::string LatexGenerator::escapeChar(unsigned char c) {
  // Control bytes have no glyph and would act as TeX input (a form feed
  // ends the paragraph); a tab is a blank.
  if (c == '\t') return spacer;
  if (c < 32 || c == 127) return std::string();
  if (c > 126) return std::string(1, static_cast<char>(c));
  switch (c) {
    case ' ': return spacer;
    case '"': return replaceQuotes ? "\\dq{}" : "\"";
    case '<': if (prettySymbols) return "\\usebox{\\svboxlessthan}"; break;
    case '>': if (prettySymbols) return "\\usebox{\\svboxgreaterthan}"; break;
    case '{': if (prettySymbols) return "\\usebox{\\svboxopenbrace}"; break;
    case '}': if (prettySymbols) return "\\usebox{\\svboxclosebrace}"; break;
    case '~': if (prettySymbols) return "\\urltilda "; break;
    default: break;
  }
  const char* escaped = plainEscape(c);
  return escaped ? std::string(escaped) : std::string(1, static_cast<char>(c));
}

std::string LatexGenerator::escapeText(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (unsigned char c : text) {
    if (c < 32 || c == 127) {
      result += ' ';
      continue;
    }
    const char* escaped = c < 127 ? plainEscape(c) : nullptr;
    if (escaped)
      result += escaped;
    else
      result += static_cast<char>(c);
  }
  return result;
}

std::string LatexGenerator::fileNameText(const std::string& name) { return texFileNameText(name); }

void LatexGenerator::buildTagTables() {
  fillTexTagTables("\\sv", "{", openTags, closeTags, guideOpenTag, guideCloseTag);
}

std::string LatexGenerator::keywordStartTag(unsigned classIndex) {
  const std::string name = keywordClassName(currentSyntax, classIndex);
  definitionClasses.insert(name);
  return "\\sv" + texMacroName(name) + "{";
}

std::string LatexGenerator::keywordEndTag(unsigned) { return "}"; }

// ---- style definition ----

std::string LatexGenerator::styleMacro(const std::string& name, const TokenStyle& style) {
  std::string macro = "\\newcommand{\\sv" + name + "}[1]{";
  if (!style.isCustomOnly()) {
    // \bfseries and \itshape keep the font family (typewriter).
    macro += "\\textcolor[rgb]{" + colourText(style.colour(), ",") + "}{";
    if (style.isBold()) macro += "\\bfseries";
    if (style.isItalic()) macro += "\\itshape";
    if (style.isBold() || style.isItalic()) macro += " ";
    macro += "#1}";
  }
  macro += style.customStyle();
  macro += "}\n";
  return macro;
}

std::string LatexGenerator::buildStyleSheet() {
  // Classes of a definition loaded since the cache was built need macros.
  if (!stylesChanged && !styleSheetCache.empty() && cacheClassCount == definitionClasses.size())
    return styleSheetCache;

  std::string sheet = texStyleMacros(theme, kSheetElements, std::size(kSheetElements), showIndentGuides,
                                     definitionClasses, &styleMacro);
  sheet += "\\definecolor{bgcolor}{rgb}{" + colourText(theme.canvasColour(), ",") + "}\n";

  styleSheetCache = sheet;
  cacheClassCount = definitionClasses.size();
  return sheet;
}

// ---- document frame ----

std::string LatexGenerator::documentHeader() {
  std::string text = beamerMode ? "\\documentclass{beamer}\n" : "\\documentclass{article}\n";
  text += "\\usepackage{color}\n\\usepackage{alltt}\n\\usepackage[T1]{fontenc}\n";
  // \dq and the shorthand switches come from German and Babel packages
  // where they are installed; without them the document still compiles.
  if (replaceQuotes)
    text += "\\IfFileExists{ngerman.sty}{\\usepackage{ngerman}}{}\n\\providecommand*{\\dq}{\\char34 }\n";
  if (babelShorthandsOff)
    text += "\\providecommand*{\\shorthandoff}[1]{}\n\\providecommand*{\\shorthandon}[1]{}\n";

  // The input encoding is the one in force; one inputenc does not know is
  // left to LaTeX's own UTF-8 default.
  if (applyCase(encoding, kCaseLower) != "none") {
    const std::string option = inputencOption(encoding);
    text += "\\usepackage[" + (option.empty() ? std::string("utf8") : option) + "]{inputenc}\n";
  }

  // \Righttorque marks the lines the wrapper cut.
  if (wrapper.isEnabled())
    text += "\\IfFileExists{marvosym.sty}{\\usepackage{marvosym}}"
            "{\\providecommand*{\\Righttorque}{\\ensuremath{\\hookleftarrow}}}\n";

  const bool colouring = !(currentSyntax && currentSyntax->colouringDisabled());
  if (colouring) {
    if (embedStyle)
      text += "\n" + buildStyleSheet() + buildStyleAppendix();
    else
      text += "\n\\input {" + fileNameText(styleFileName()) + "}\n";
  }

  text += "\n\\title{" + escapeText(docTitle) + "}\n";
  text += "\\begin{document}\n";
  // bgcolor is defined by the style definition, which a document without
  // colouring does not have.
  if (colouring) text += "\\pagecolor{bgcolor}\n";
  // \verb cannot stand in the argument of \frame: the boxes are filled
  // before the frame opens.
  if (prettySymbols) {
    for (const SaveBox& box : kSaveBoxes) text += std::string("\\newsavebox{\\") + box.name + "}\n";
    for (const SaveBox& box : kSaveBoxes)
      text += std::string("\\setbox\\") + box.name + "=\\hbox{\\verb." + box.filling + ".}\n";
    text += "\\def\\urltilda{\\kern -.15em\\lower .7ex\\hbox{\\~{}}\\kern .04em}\n";
  }
  if (beamerMode) text += "\\frame{\\frametitle{Code section}\n";
  return text;
}

std::string LatexGenerator::documentFooter() {
  std::string text;
  if (beamerMode) text += "}\n";
  text += "\\end{document}\n";
  if (!omitVersionComment) text += "% LaTeX generated by sorvane " SORVANE_VERSION ", " SORVANE_WEB_ADDRESS "\n";
  return text;
}

// ---- body and lines ----

void LatexGenerator::writeBody() {
  const std::string size = fontSize();
  *out << "\\noindent\n" << texGuardedSwitch(fontName(), kFontCommands, "\\ttfamily") << "\n";
  if (!size.empty() && size != "10") {
    std::string sizeSwitch = numericSize(size);
    if (sizeSwitch.empty()) sizeSwitch = texGuardedSwitch(size, kSizeCommands, "");
    if (!sizeSwitch.empty()) *out << sizeSwitch << "\n";
  }
  if (babelShorthandsOff) *out << "\\shorthandoff{\"}\n";
  runTokenLoop();
  *out << "\\mbox{}\n\\normalfont\n";
  if (!size.empty()) *out << "\\normalsize\n";
  if (babelShorthandsOff) *out << "\\shorthandon{\"}\n";
}

std::string LatexGenerator::lineEndText() {
  std::string text;
  if (!lspErrorText.empty()) {
    std::ostringstream message;
    writeErrorMessage(message);
    text = message.str();
  }
  // The line counter has moved on to the next output line: the line that
  // ends here is its predecessor.
  if (lineNumber > 0 && wrapper.wrappedLines.count(static_cast<int>(lineNumber - 1))) text += "\\Righttorque";
  if (addNewline) text += showLineNumbers ? newlineString : unnumberedNewline;
  return text;
}

}  // namespace sorvane
