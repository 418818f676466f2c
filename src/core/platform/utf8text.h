// UTF-8 text judged unit by unit: a whole valid character or a maximal
// subpart of an invalid sequence, and the text with U+FFFD for the latter.
#ifndef SORVANE_PLATFORM_UTF8TEXT_H
#define SORVANE_PLATFORM_UTF8TEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

// The UTF-8 replacement character U+FFFD.
extern const char kUtf8Replacement[];

// Length of the UTF-8 unit that starts at text[at]: a whole valid
// character (valid set) or a maximal subpart of an invalid sequence (valid
// cleared), at least 1.
std::size_t utf8UnitAt(std::string_view text, std::size_t at, bool& valid);

// The bytes start to end of text with U+FFFD for every maximal invalid
// subpart, judged within the whole text: a valid character cut by start or
// end keeps its bytes, an invalid subpart gives U+FFFD at its first byte.
std::string utf8Repaired(std::string_view text, std::size_t start, std::size_t end);

}  // namespace sorvane

#endif  // SORVANE_PLATFORM_UTF8TEXT_H
