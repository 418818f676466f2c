// XHtmlGenerator: XHTML 1.1 output (output type 1). Everything of
// HtmlGenerator but the preamble (XML declaration, XHTML document type and
// namespace), the header (sheet in a character-data section, empty-element
// link), the index page's tags and suffix, and the escapes of the control
// bytes XML forbids.
#ifndef SORVANE_GENERATORS_XHTMLGENERATOR_H
#define SORVANE_GENERATORS_XHTMLGENERATOR_H

#include <string>

#include "generators/htmlgenerator.h"

namespace sorvane {

class XHtmlGenerator : public HtmlGenerator {
 public:
  XHtmlGenerator();
  ~XHtmlGenerator() override;

  // XML declaration (with the encoding unless it is "none"), document type,
  // html element with the namespace, head start and the title (escaped).
  std::string documentPreamble(const std::string& title) override;

 protected:
  // As HTML with the sheet in a character-data section and "/>" links.
  std::string documentHeader() override;
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_XHTMLGENERATOR_H
