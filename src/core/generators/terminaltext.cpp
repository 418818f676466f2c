// Texts shared by the terminal outputs.
#include "generators/terminaltext.h"

namespace sorvane {

std::string terminalCharText(unsigned char c) {
  if (c < 0x20 && c != '\t') return std::string{'^', static_cast<char>(c + 0x40)};
  if (c == 0x7F) return "^?";
  return std::string(1, static_cast<char>(c));
}

}  // namespace sorvane
