// XHtmlGenerator: the XHTML preamble and header and the escapes XML needs.
#include "generators/xhtmlgenerator.h"

#include "platform/stringhelpers.h"
#include "generators/markuptext.h"

namespace sorvane {

// The HtmlGenerator part is constructed first, so these values replace the ones it set. XML has no
// unclosed elements, hence the " />" in both tags.
XHtmlGenerator::XHtmlGenerator() {
  fileSuffix = ".xhtml";
  brTag = "<br />";
  hrTag = "<hr />";
  cssClassName = "sv";
  outputTypeNumber = XHTML;
}

XHtmlGenerator::~XHtmlGenerator() = default;

std::string XHtmlGenerator::documentPreamble(const std::string& title) {
  std::string text = "<?xml version=\"1.0\"";
  // The name is compared in lower case, so "NONE" leaves the attribute out as well. Any other name
  // is escaped because it stands inside quotes.
  if (applyCase(encoding, kCaseLower) != "none") text += " encoding=\"" + escapeText(encoding) + "\"";
  text +=
      "?>\n<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"  "
      "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
      "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n"
      "<head>\n<title>";
  text += escapeText(title) + "</title>\n";
  return text;
}

std::string XHtmlGenerator::documentHeader() { return documentPreamble(docTitle) + headerAfterPreamble(true); }

}  // namespace sorvane
