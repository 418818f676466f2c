// ODTGenerator: flat OpenDocument text (output type 11). One XML file with
// the office:document root, the font declaration, the styles (a "Standard"
// paragraph style, one automatic text style per theme element and class, a
// page layout on the canvas colour) and the body: one "Standard" paragraph
// per line, a text:span per styled token, a text:s element per blank; tabs
// are expanded to blanks by the line wrapper.
#ifndef SORVANE_GENERATORS_ODTGENERATOR_H
#define SORVANE_GENERATORS_ODTGENERATOR_H

#include <string>

#include "engine/codegenerator.h"

namespace sorvane {

class ODTGenerator : public CodeGenerator {
 public:
  ODTGenerator();
  ~ODTGenerator() override;

  // The style text: paragraph style, automatic text styles, page layout and
  // master page; the cached text unless the styles changed.
  std::string buildStyleSheet() override;

  // "<text:span text:style-name=\"" + name (escaped) + "\">".
  static std::string styleOpenTag(const std::string& name);
  // The automatic text style of one element or class.
  static std::string textStyle(const std::string& name, const TokenStyle& style);
  // The text escaped for an XML attribute value in double quotes.
  static std::string attributeText(const std::string& text);
  // The encoding named in the XML declaration: "UTF-8" for "none" (any
  // case) and for a name that is no XML encoding name, else the name.
  static std::string declaredEncoding(const std::string& encodingName);

 protected:
  // Blank: the space string in use; '"' '&' '<' '>' as entities; control
  // characters that XML refuses as &#xFFFD;; every other byte itself.
  std::string escapeChar(unsigned char c) override;
  // Closes the last paragraph, the text, the body and the document.
  std::string documentFooter() override;
  // XML declaration, root element, font declaration, styles, first paragraph.
  std::string documentHeader() override;
  // The token loop alone.
  void writeBody() override;
  // Span tags of the thirteen fixed entries (none for Default) and the
  // guide tags.
  void buildTagTables() override;
  // Span of the definition's keyword class name.
  std::string keywordStartTag(unsigned classIndex) override;
  // "</text:span>".
  std::string keywordEndTag(unsigned classIndex) override;

  std::string styleSheetCache;  // the style text built last
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_ODTGENERATOR_H
