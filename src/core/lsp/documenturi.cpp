// Percent-encoding and decoding of file URIs.
#include "lsp/documenturi.h"

#include <unistd.h>

#include <cstdlib>

namespace sorvane {

namespace {

// True for the bytes that a URI path carries unescaped (besides '/').
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// The value of a hexadecimal digit; -1 for another character.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The case-insensitive test for an ASCII prefix.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

std::string absolutePath(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  std::string directory;
  if (char* current = getcwd(nullptr, 0)) {
    directory = current;
    std::free(current);
  }
  if (directory.empty()) return path;
  if (directory.back() != '/') directory += '/';
  return directory + path;
}

std::string documentUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  const std::string absolute = absolutePath(path);
  // A relative path in a URI would name a host.
  if (absolute.empty() || absolute[0] != '/') uri += '/';
  for (char ch : absolute) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (unreserved(c) || c == '/') {
      uri += ch;
    } else {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0f];
    }
  }
  return uri;
}

bool pathFromDocumentUri(const std::string& uri, std::string& path) {
  if (!startsWithNoCase(uri, "file:")) return false;
  std::string rest = uri.substr(5);
  if (rest.compare(0, 2, "//") == 0) {
    const std::size_t pathStart = rest.find('/', 2);
    if (pathStart == std::string::npos) return false;
    const std::string host = rest.substr(2, pathStart - 2);
    if (!host.empty() && !(host.size() == 9 && startsWithNoCase(host, "localhost"))) return false;
    rest.erase(0, pathStart);
  }
  if (rest.empty() || rest[0] != '/') return false;
  // A query or fragment is no part of the path.
  const std::size_t end = rest.find_first_of("?#");
  if (end != std::string::npos) rest.erase(end);

  std::string decoded;
  decoded.reserve(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) {
    if (rest[i] != '%') {
      decoded += rest[i];
      continue;
    }
    if (i + 2 >= rest.size()) return false;
    const int high = hexValue(rest[i + 1]);
    const int low = hexValue(rest[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
    decoded += static_cast<char>(high * 16 + low);
    i += 2;
  }
  path = decoded;
  return true;
}

}  // namespace sorvane
