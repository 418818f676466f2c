// RtfGenerator with its protected members opened, and a check of the group
// structure of RTF text.
#ifndef SORVANE_TESTS_UNIT_GENERATORS_TEST_RTF_PROBE_H
#define SORVANE_TESTS_UNIT_GENERATORS_TEST_RTF_PROBE_H

#include <functional>
#include <string>

#include "generators/rtfgenerator.h"
#include "support/generatorkit.h"

namespace sorvane {
namespace rtftest {

class RtfProbe : public generatortest::Exposed<RtfGenerator> {
 public:
  using RtfGenerator::charStylesOn;
  using RtfGenerator::pageColourOn;
  using RtfGenerator::pageSizeName;
  using RtfGenerator::pendingBytes;
  using RtfGenerator::pendingCodePoint;
  using RtfGenerator::utf8Mode;

  // Options, then the theme (the tags are built at the theme load).
  explicit RtfProbe(const std::function<void(RtfProbe&)>& configure = nullptr,
                    const std::string& themeFile = generatortest::kitTheme()) {
    if (configure) configure(*this);
    loadTheme(themeFile);
  }

  // The bytes through escapeChar one by one, the answers joined.
  std::string escapeBytes(const std::string& bytes) {
    std::string text;
    for (unsigned char c : bytes) text += escapeChar(c);
    return text;
  }
};

// "" when every group of the RTF text closes and none closes unopened;
// else a description of the first fault. Control symbols ("\{", "\}",
// "\\") are not groups.
inline std::string groupFault(const std::string& rtf) {
  long depth = 0;
  for (std::size_t i = 0; i < rtf.size(); ++i) {
    const char c = rtf[i];
    if (c == '\\') {
      ++i;
    } else if (c == '{') {
      ++depth;
    } else if (c == '}') {
      if (--depth < 0) return "group closed unopened at byte " + std::to_string(i);
    }
  }
  return depth == 0 ? std::string() : std::to_string(depth) + " groups left open";
}

}  // namespace rtftest
}  // namespace sorvane

#endif  // SORVANE_TESTS_UNIT_GENERATORS_TEST_RTF_PROBE_H
