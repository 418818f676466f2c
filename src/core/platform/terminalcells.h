// The visible form of C1 control codes and the width of UTF-8 text in
// terminal cells.
#ifndef SORVANE_PLATFORM_TERMINALCELLS_H
#define SORVANE_PLATFORM_TERMINALCELLS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvane {

// True when a terminal draws the code point two cells wide (East Asian Wide
// and Fullwidth characters).
bool isWideCharacter(std::uint32_t cp);

// The visible form of the C1 control code (0x80 to 0x9F): "<U+0085>".
std::string terminalC1Text(unsigned char code);

// The cells a terminal gives the UTF-8 text: East Asian wide and fullwidth
// characters two, controls their visible forms, a byte that starts no
// valid character one, every other character one.
std::size_t terminalCellWidth(std::string_view text);

}  // namespace sorvane

#endif  // SORVANE_PLATFORM_TERMINALCELLS_H
