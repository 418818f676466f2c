// LatexGenerator: macros, escapes, document frame, body, line ends and the
// style definition of LaTeX output.
#include "generators/latexgenerator.h"

#include <iterator>
#include <ostream>
#include <sstream>

#include "engine/stringhelpers.h"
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
  if (c < 32 || c > 126) return std::string(1, static_cast<char>(c));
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
  return "\\sv" + keywordClassName(currentSyntax, classIndex) + "{";
}

std::string LatexGenerator::keywordEndTag(unsigned) { return "}"; }

// ---- style definition ----

std::string LatexGenerator::styleMacro(const std::string& name, const TokenStyle& style) {
  std::string macro = "\\newcommand{\\sv" + name + "}[1]{";
  if (!style.isCustomOnly()) {
    macro += "\\textcolor[rgb]{" + colourText(style.colour(), ",") + "}{";
    if (style.isBold()) macro += "\\bf{";
    if (style.isItalic()) macro += "\\it{";
    macro += "#1";
    if (style.isBold()) macro += "}";
    if (style.isItalic()) macro += "}";
    macro += "}";
  }
  macro += style.customStyle();
  macro += "}\n";
  return macro;
}

std::string LatexGenerator::buildStyleSheet() {
  if (!stylesChanged && !styleSheetCache.empty()) return styleSheetCache;

  std::string sheet = texStyleMacros(theme, kSheetElements, std::size(kSheetElements), showIndentGuides, &styleMacro);
  sheet += "\\definecolor{bgcolor}{rgb}{" + colourText(theme.canvasColour(), ",") + "}\n";

  styleSheetCache = sheet;
  return sheet;
}

// ---- document frame ----

std::string LatexGenerator::documentHeader() {
  std::string text = beamerMode ? "\\documentclass{beamer}\n" : "\\documentclass{article}\n";
  text += "\\usepackage{color}\n\\usepackage{alltt}\n\\usepackage[T1]{fontenc}\n";
  if (replaceQuotes) text += "\\usepackage{ngerman}\n";

  const std::string encodingName = applyCase(encoding, kCaseLower);
  if (encodingName == "utf-8")
    text += "\\usepackage{ucs}\n\\usepackage[utf8x]{inputenc}\n";
  else if (encodingName != "none")
    text += "\\usepackage[utf8]{inputenc}\n";

  if (wrapper.isEnabled() || wrapper.replacesTabs()) text += "\\usepackage{marvosym}\n";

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
  if (beamerMode) text += "\\frame{\\frametitle{Code section}\n";

  if (prettySymbols) {
    for (const SaveBox& box : kSaveBoxes) text += std::string("\\newsavebox{\\") + box.name + "}\n";
    for (const SaveBox& box : kSaveBoxes)
      text += std::string("\\setbox\\") + box.name + "=\\hbox{\\verb." + box.filling + ".}\n";
    text += "\\def\\urltilda{\\kern -.15em\\lower .7ex\\hbox{\\~{}}\\kern .04em}\n";
  }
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
  *out << "\\noindent\n\\" << fontName() << "\n";
  if (!size.empty() && size != "10") *out << "\\" << size << "\n";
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
