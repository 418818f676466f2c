// LatexGenerator: LaTeX output (output type 3). An article (or beamer)
// document, or the body alone for a fragment; every token sits in a
// one-argument macro named after its element (\svnum{42}) whose
// \newcommand definitions form the style definition, embedded in the
// header or read from a style file with \input.
//
// Options: German quote replacement, Babel shorthands off, pretty symbols
// (characters drawn from save boxes) and beamer slides. They are read when
// escapes, header, body and line ends are written, so they may be set at any
// time before a conversion.
#ifndef SORVANE_GENERATORS_LATEXGENERATOR_H
#define SORVANE_GENERATORS_LATEXGENERATOR_H

#include <cstddef>
#include <set>
#include <string>

#include "engine/codegenerator.h"

namespace sorvane {

class LatexGenerator : public CodeGenerator {
 public:
  LatexGenerator();
  ~LatexGenerator() override;

  // The \newcommand lines of the theme and the background colour; the
  // cached text unless the styles changed.
  std::string buildStyleSheet() override;
  // A double quote is written as "\dq{}" and the header loads ngerman.
  void setReplaceQuotes(bool on) override;
  // The body is wrapped in \shorthandoff{"} ... \shorthandon{"}.
  void setBabelShorthandsOff(bool on) override;
  // Braces, "<" and ">" from save boxes, "~" as \urltilda; the header
  // declares and fills the boxes.
  void setPrettySymbols(bool on) override;
  // A beamer document with one frame; a line ends with an empty line.
  void setBeamerMode(bool on) override;

  // One macro definition: "\newcommand{\sv" + name + "}[1]{...}" and a
  // line break.
  static std::string styleMacro(const std::string& name, const TokenStyle& style);
  // Text from outside (a title) for a macro argument: the special
  // characters escaped, line breaks and control bytes as blanks.
  static std::string escapeText(const std::string& text);
  // A file name for "\input {...}": line breaks, control bytes and the
  // characters that would end or break the argument ("\", "{", "}", "%",
  // "#") left out.
  static std::string fileNameText(const std::string& name);

 protected:
  // One byte of token text: printable ASCII escaped, a tab as the space
  // string, other control bytes and 127 left out (""), bytes above 127
  // themselves; see the table in latexgenerator.cpp.
  std::string escapeChar(unsigned char c) override;
  // Error message, "\Righttorque" after a cut line, then the newline string
  // (numbered lines) or the unnumbered newline.
  std::string lineEndText() override;
  // Closing frame brace (beamer), "\end{document}", generator comment.
  std::string documentFooter() override;
  // Document class, packages, style definition or \input, title, the start
  // of the document, frame and save boxes.
  std::string documentHeader() override;
  // "\noindent", font switches and shorthands around the token loop; a
  // numeric font size becomes \fontsize, a font or size name LaTeX may not
  // define is tested before it is used.
  void writeBody() override;
  // "\sv" + short name + "{" and "}" for the thirteen fixed entries and the
  // guide tags.
  void buildTagTables() override;
  // "\sv" + the definition's class name at classIndex + "{".
  std::string keywordStartTag(unsigned classIndex) override;
  // "}".
  std::string keywordEndTag(unsigned classIndex) override;

  std::string styleSheetCache;              // the style definition built last
  std::size_t cacheClassCount = 0;          // definitionClasses.size() when it was built
  std::set<std::string> definitionClasses;  // keyword classes of the definitions loaded
  std::string unnumberedNewline;            // line end without line numbers
  bool replaceQuotes;
  bool babelShorthandsOff;
  bool prettySymbols;
  bool beamerMode;
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_LATEXGENERATOR_H
