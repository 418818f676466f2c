// TexGenerator: plain TeX output (output type 2). A document that ends with
// \bye, or the body alone for a fragment; every token is a group that
// opens with its element's macro ({\svnum 42}), defined with \def from the
// theme in the style definition (colours by the colordvi macros), embedded
// in the header or read from a style file with \input. The format has no
// options of its own.
#ifndef SORVANE_GENERATORS_TEXGENERATOR_H
#define SORVANE_GENERATORS_TEXGENERATOR_H

#include <cstddef>
#include <set>
#include <string>

#include "engine/codegenerator.h"
#include "generators/texstyle.h"  // texCommentText

namespace sorvane {

class TexGenerator : public CodeGenerator {
 public:
  TexGenerator();
  ~TexGenerator() override;

  // The \def lines of the theme, background, page numbers off and the
  // colordvi input; the cached text unless the styles changed.
  std::string buildStyleSheet() override;

  // One macro definition: "\def\sv" + name + "{...}" and a line break.
  static std::string styleMacro(const std::string& name, const TokenStyle& style);
  // A file name for "\input ": line breaks, control bytes and the
  // characters that would break the command ("\", "{", "}", "%", "#") left
  // out.
  static std::string fileNameText(const std::string& name);

 protected:
  // One byte of token text: TeX specials and (unless the output is UTF-8)
  // ISO 8859-1 accented letters escaped, a tab as the space string, other
  // control bytes and 127 left out (""), every other byte itself; see the
  // table in texgenerator.cpp.
  std::string escapeChar(unsigned char c) override;
  // "\bye" and the generator comment.
  std::string documentFooter() override;
  // Title comment, then the style definition or its \input line.
  std::string documentHeader() override;
  // A group with the font switch around the token loop; a font name plain
  // TeX may not define is tested before it is used.
  void writeBody() override;
  // "{\sv" + short name + " " and "}" for the thirteen fixed entries and the
  // guide tags.
  void buildTagTables() override;
  // "{\sv" + the definition's class name at classIndex + " ".
  std::string keywordStartTag(unsigned classIndex) override;
  // "}".
  std::string keywordEndTag(unsigned classIndex) override;

  std::string styleSheetCache;              // the style definition built last
  std::size_t cacheClassCount = 0;          // definitionClasses.size() when it was built
  std::set<std::string> definitionClasses;  // keyword classes of the definitions loaded
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_TEXGENERATOR_H
