// "file:" URIs of the documents and the workspace named to a language
// server, and the paths of the URIs it names in return.
#ifndef SORVANE_LSP_DOCUMENTURI_H
#define SORVANE_LSP_DOCUMENTURI_H

#include <string>

namespace sorvane {

// The path made absolute (a relative path is taken from the current
// directory), unchanged otherwise.
std::string absolutePath(const std::string& path);

// "file://" + the absolute path, every byte outside the unreserved set
// (letters, digits, "-", ".", "_", "~") and "/" written as %XX (upper-case
// hexadecimal).
std::string documentUri(const std::string& path);

// The path of a "file:" URI ("file:///p", "file://localhost/p", "file:/p"),
// every %XX decoded; false, path unchanged, for another scheme or host, a
// malformed escape, or an escaped NUL byte.
bool pathFromDocumentUri(const std::string& uri, std::string& path);

}  // namespace sorvane

#endif  // SORVANE_LSP_DOCUMENTURI_H
