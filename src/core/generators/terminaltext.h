// Texts shared by the terminal outputs (ANSI, xterm 256-colour, truecolor):
// control characters in a visible form and the width of text in cells.
#ifndef SORVANE_GENERATORS_TERMINALTEXT_H
#define SORVANE_GENERATORS_TERMINALTEXT_H

#include <cstddef>
#include <string>
#include <string_view>

namespace sorvane {

// One byte of token text for a terminal: a C0 control but tab as "^@" to
// "^_", DEL as "^?", every other byte itself.
std::string terminalCharText(unsigned char c);

// The visible form of the C1 control code (0x80 to 0x9F): "<U+0085>".
std::string terminalC1Text(unsigned char code);

// The cells a terminal gives the UTF-8 text: East Asian wide and fullwidth
// characters two, controls their visible forms, a byte that starts no
// valid character one, every other character one.
std::size_t terminalCellWidth(std::string_view text);

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_TERMINALTEXT_H
