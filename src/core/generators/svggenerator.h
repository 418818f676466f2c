// SVGGenerator: SVG 1.2 output (output type 8). One text element per line
// at a height that grows with the line number, tspan elements with CSS
// classes for the token kinds, a background rectangle in the canvas colour
// and a style sheet embedded in the drawing's definitions or linked as an
// external style file.
//
// Options that shape the style sheet (setShowIndentGuides, font name and
// size) are read when the sheet is first built: set them before the first
// conversion.
#ifndef SORVANE_GENERATORS_SVGGENERATOR_H
#define SORVANE_GENERATORS_SVGGENERATOR_H

#include <string>

#include "engine/codegenerator.h"

namespace sorvane {

class SVGGenerator : public CodeGenerator {
 public:
  SVGGenerator();
  ~SVGGenerator() override;

  // The CSS of the theme, inside a style element and a character-data
  // section when the style is embedded; the cached sheet of the same form
  // unless the styles changed.
  std::string buildStyleSheet() override;
  // Values of the svg element's width and height attributes; an empty
  // value leaves its attribute out.
  void setImageSize(const std::string& width, const std::string& height) override;

  // "<tspan class=\"" + name + "\">".
  static std::string styleOpenTag(const std::string& name);
  // The CSS rule of one element ("tspan.num { fill:#...; }\n"); with an
  // empty selector only its declarations.
  static std::string elementCss(const std::string& selector, const TokenStyle& style);
  // The font size read as a decimal integer (blanks at the start skipped, an
  // optional sign, digits up to the first other character; 0 when the text
  // does not begin with a number; saturated at the int range).
  static long long fontSizeNumber(const std::string& text);
  // The text with '&', '<', '>' and '"' written as XML entities: texts from
  // outside in attribute values and element content.
  static std::string xmlText(const std::string& text);

 protected:
  // Blank: the space string in use; '"' '&' '<' '>' as entities; control
  // bytes that XML does not allow as "&#xFFFD;"; every other byte itself.
  std::string escapeChar(unsigned char c) override;
  // The pending error message, then for line numbers above 1 the end of the
  // previous text element and the start of the next one; no newline.
  std::string lineEndText() override;
  // "</svg>\n" and the generator comment.
  std::string documentFooter() override;
  // XML declaration, style-sheet instruction, document type, svg element,
  // description and the embedded style.
  std::string documentHeader() override;
  // The group with the rectangle and the text elements around the token
  // loop (also for fragments).
  void writeBody() override;
  // tspan tags of the thirteen fixed entries and the guide tags.
  void buildTagTables() override;
  // tspan tag of the definition's keyword class at classIndex.
  std::string keywordStartTag(unsigned classIndex) override;
  // "</tspan>".
  std::string keywordEndTag(unsigned classIndex) override;

  // The y position of output line n: 2 x n x font size (saturated).
  long long lineY(long long lineNo) const;

  std::string styleSheetCache;  // the last sheet built
  bool cacheEmbedded = false;   // the form of the cached sheet
  std::string imageWidth;       // svg width attribute; "" for none
  std::string imageHeight;      // svg height attribute; "" for none
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_SVGGENERATOR_H
