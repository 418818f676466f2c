// Pieces that the terminal format tests share: the reset sequence, the
// fixture paths and the kit colours as truecolor channels.
#ifndef SORVANE_TESTS_UNIT_GENERATORS_TEST_TERMINAL_KIT_H
#define SORVANE_TESTS_UNIT_GENERATORS_TEST_TERMINAL_KIT_H

#include <string>

#include "support/generatorkit.h"

namespace sorvane {
namespace terminaltest {

const std::string kReset = "\033[m";

// Path of a file under tests/fixtures/terminal.
inline std::string terminalFixture(const std::string& name) {
  return std::string(SV_TEST_FIXTURES) + "/terminal/" + name;
}

// "r;g;b" in decimal of a kit colour.
inline std::string kitRgb(const std::string& element) {
  const std::string hex = generatortest::kitColour(element);
  return std::to_string(std::stoi(hex.substr(0, 2), nullptr, 16)) + ";" +
         std::to_string(std::stoi(hex.substr(2, 2), nullptr, 16)) + ";" +
         std::to_string(std::stoi(hex.substr(4, 2), nullptr, 16));
}

}  // namespace terminaltest
}  // namespace sorvane

#endif  // SORVANE_TESTS_UNIT_GENERATORS_TEST_TERMINAL_KIT_H
