// BBCodeGenerator: BBCode markup for forum posts (output type 9). The
// document is wrapped in one size tag; every token kind and keyword class
// gets a colour tag with optional bold, italic and underline tags.
#ifndef SORVANE_GENERATORS_BBCODEGENERATOR_H
#define SORVANE_GENERATORS_BBCODEGENERATOR_H

#include <string>

#include "engine/codegenerator.h"

namespace sorvane {

class BBCodeGenerator : public CodeGenerator {
 public:
  BBCodeGenerator();
  ~BBCodeGenerator() override;

  // "[color=#rrggbb]" then "[b]", "[i]", "[u]" for the flags that are set.
  static std::string styleOpenTag(const TokenStyle& style);
  // "[/u]", "[/i]", "[/b]" for the flags that are set, then "[/color]".
  static std::string styleCloseTag(const TokenStyle& style);

 protected:
  // The byte itself: BBCode has no escapes.
  std::string escapeChar(unsigned char c) override;
  // "[/size]".
  std::string documentFooter() override;
  // "[size=" + font size + "]".
  std::string documentHeader() override;
  // The token loop alone.
  void writeBody() override;
  // Colour tags of the thirteen fixed entries and the guide tags.
  void buildTagTables() override;
  // Open tag of the theme's style for the definition's keyword class.
  std::string keywordStartTag(unsigned classIndex) override;
  // Close tag of the same style.
  std::string keywordEndTag(unsigned classIndex) override;
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_BBCODEGENERATOR_H
