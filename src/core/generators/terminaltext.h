// Texts shared by the terminal outputs (ANSI, xterm 256-colour, truecolor):
// C0 controls in a visible form (C1 forms and cell widths: platform/terminalcells.h).
#ifndef SORVANE_GENERATORS_TERMINALTEXT_H
#define SORVANE_GENERATORS_TERMINALTEXT_H

#include <string>

#include "platform/terminalcells.h"

namespace sorvane {

// One byte of token text for a terminal: a C0 control but tab as "^@" to
// "^_", DEL as "^?", every other byte itself.
std::string terminalCharText(unsigned char c);

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_TERMINALTEXT_H
