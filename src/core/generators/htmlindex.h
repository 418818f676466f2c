// The index page of a batch conversion to HTML or XHTML: one link per
// converted input, grouped under a heading per input directory.
#ifndef SORVANE_GENERATORS_HTMLINDEX_H
#define SORVANE_GENERATORS_HTMLINDEX_H

#include <functional>
#include <string>
#include <vector>

namespace sorvane {

// What the page takes from its generator.
struct IndexPageFormat {
  std::string preamble;        // document start up to the title, inclusive
  std::string hrTag;           // "<hr>" or "<hr />"
  std::string fileSuffix;      // ".html" or ".xhtml"
  bool omitVersionInfo = false;
  // Escape of headings and link texts; identity when empty.
  std::function<std::string(const std::string&)> escape;
};

// The whole index page for the inputs, in their order. Paths are split at
// the last '/'; a name met before gets its directory (every '/' made '_')
// in front.
std::string buildIndexPage(const IndexPageFormat& format, const std::vector<std::string>& fileList);

// Path of the index file: outputDirectory + "index" + fileSuffix when the
// directory is empty or ends with '/', else outputDirectory itself.
std::string indexFilePath(const std::string& outputDirectory, const std::string& fileSuffix);

// The text with every byte but A-Z, a-z, 0-9, '-', '.', '_' and '~'
// written as %XX (upper-case hexadecimal): a safe relative link address.
std::string percentEncode(const std::string& text);

// Writes text to the file at path (created or truncated); true when it was
// opened, written and closed without error.
bool writeIndexPage(const std::string& path, const std::string& text);

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_HTMLINDEX_H
