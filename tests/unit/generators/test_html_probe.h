// HtmlGenerator and XHtmlGenerator with their protected parts opened, and
// the pieces of a document that the HTML tests compare.
#ifndef SORVANE_TESTS_UNIT_GENERATORS_TEST_HTML_PROBE_H
#define SORVANE_TESTS_UNIT_GENERATORS_TEST_HTML_PROBE_H

#include <functional>
#include <string>

#include "generators/htmlgenerator.h"
#include "generators/xhtmlgenerator.h"
#include "support/generatorkit.h"

namespace sorvane {
namespace htmltest {

template <class Generator>
class Probe : public generatortest::Exposed<Generator> {
 public:
  using Generator::escapeText;
  using Generator::cssFontSize;
  using Generator::cssFontFamily;

  // Options, then the theme (the tags are built at the theme load).
  explicit Probe(const std::function<void(Probe&)>& configure = nullptr,
                 const std::string& themeFile = generatortest::kitTheme()) {
    if (configure) configure(*this);
    this->loadTheme(themeFile);
  }
};

using HtmlProbe = Probe<HtmlGenerator>;
using XHtmlProbe = Probe<XHtmlGenerator>;

// The document type and root element of XHTML documents.
const char kXhtmlDoctype[] =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\"  \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\n";

// The part of a whole document between the opening body tag's line and
// the footer's "\n</body>".
inline std::string bodyOf(const std::string& document) {
  const std::size_t open = document.find("<body");
  if (open == std::string::npos) return std::string();
  const std::size_t start = document.find(">\n", open);
  const std::size_t end = document.rfind("\n</body>");
  if (start == std::string::npos || end == std::string::npos || end < start + 2) return std::string();
  return document.substr(start + 2, end - start - 2);
}

// The head of a whole document: from its start to the end of the opening
// body tag's line.
inline std::string headOf(const std::string& document) {
  const std::size_t open = document.find("<body");
  if (open == std::string::npos) return std::string();
  const std::size_t end = document.find(">\n", open);
  return end == std::string::npos ? std::string() : document.substr(0, end + 2);
}

}  // namespace htmltest
}  // namespace sorvane

#endif  // SORVANE_TESTS_UNIT_GENERATORS_TEST_HTML_PROBE_H
