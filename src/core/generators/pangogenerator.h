// PangoGenerator: Pango markup (output type 10). The body is one span that
// sets the font size and family; every styled token kind is a span whose
// attributes carry the theme's colour and font flags. The format has no
// header or footer of its own.
#ifndef SORVANE_GENERATORS_PANGOGENERATOR_H
#define SORVANE_GENERATORS_PANGOGENERATOR_H

#include <string>

#include "engine/codegenerator.h"

namespace sorvane {

class PangoGenerator : public CodeGenerator {
 public:
  PangoGenerator();
  ~PangoGenerator() override;

  // foreground, weight, style and underline attributes of the style, then
  // its custom text (the custom text alone for a custom-only style).
  static std::string spanAttributes(const TokenStyle& style);
  // "<span " + spanAttributes(style) + ">".
  static std::string styleOpenTag(const TokenStyle& style);
  // The span size attribute for a font size text: the decimal number at
  // its start times 1024; 10240 when no positive number can be read.
  static long long pangoSize(const std::string& fontSizeText);

 protected:
  // '&' '<' '>' as entities; every other byte itself.
  std::string escapeChar(unsigned char c) override;
  // "".
  std::string documentFooter() override;
  // "".
  std::string documentHeader() override;
  // The size and family span around the token loop.
  void writeBody() override;
  // Span tags of the thirteen fixed entries and the guide tags.
  void buildTagTables() override;
  // Span tag of the theme's style for the definition's keyword class.
  std::string keywordStartTag(unsigned classIndex) override;
  // "</span>".
  std::string keywordEndTag(unsigned classIndex) override;
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_PANGOGENERATOR_H
