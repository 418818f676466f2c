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
  // Markup is UTF-8 whatever the encoding: '&' '<' '>' as entities, a
  // control byte XML forbids as "&#xFFFD;", a byte of 128 or more in an
  // encoding other than UTF-8 converted to UTF-8 (U+FFFD when it is no
  // character of its own there), every other byte itself.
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

 private:
  // Prepares highByteTexts for the encoding in force (empty for UTF-8).
  void prepareConversion();

  std::string convertedEncoding;             // encoding highByteTexts belong to
  std::vector<std::string> highByteTexts;    // UTF-8 of the bytes 128-255; empty: bytes kept
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_PANGOGENERATOR_H
