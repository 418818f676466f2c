// AnsiGenerator: output type 5, text for terminals with the sixteen colours
// of ECMA-48 select-graphic-rendition sequences. Every token kind has a
// fixed default foreground colour that a theme's AnsiIndex replaces; the
// theme's RGB colours and font flags are not used. No document frame of its
// own: a whole document differs from a fragment only by the definition's
// injections.
#ifndef SORVANE_GENERATORS_ANSIGENERATOR_H
#define SORVANE_GENERATORS_ANSIGENERATOR_H

#include <string>

#include "definitions/tokenstyle.h"
#include "engine/codegenerator.h"

namespace sorvane {

class AnsiGenerator : public CodeGenerator {
 public:
  AnsiGenerator();
  ~AnsiGenerator() override;

  // "\033[" + fontCode, then ";" + foregroundCode and ";" + backgroundCode
  // for those that are not empty, then "m". The font code is always written.
  static std::string escapeSequence(const std::string& fontCode, const std::string& foregroundCode,
                                    const std::string& backgroundCode = std::string());
  // The sequence that opens a style: the style's ANSI index 0-7 as 30-37,
  // 8-15 as 90-97; without an index (or one outside 0-15) defaultColourCode.
  static std::string styleOpenTag(const TokenStyle& style, const std::string& fontCode,
                                  const std::string& defaultColourCode);

 protected:
  // Controls shown visibly (terminalCharText): "^M" for CR, "^?" for DEL;
  // tab and every other byte itself.
  std::string escapeChar(unsigned char c) override;
  // "".
  std::string documentFooter() override;
  // "".
  std::string documentHeader() override;
  // The token loop with nothing around it.
  void writeBody() override;
  // The thirteen element sequences, resets (none for Default) and the
  // guide tags.
  void buildTagTables() override;
  // Sequence of the definition's keyword class at classIndex: yellow for
  // the first class, green for the others, unless the theme sets an index.
  std::string keywordStartTag(unsigned classIndex) override;
  // "\033[m".
  std::string keywordEndTag(unsigned classIndex) override;
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_ANSIGENERATOR_H
