// Shared code of the scanner and state handler tests: a themed test
// generator with the scanner's own members opened, and one-call conversions
// of a text with a definition from tests/fixtures/scanner.
#ifndef SORVANE_TESTS_UNIT_ENGINE_TEST_SCANNER_SUPPORT_H
#define SORVANE_TESTS_UNIT_ENGINE_TEST_SCANNER_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/testgenerator.h"

namespace sorvane {
namespace scannertest {

// Path of a definition under tests/fixtures/scanner.
inline std::string definition(const std::string& name) {
  return std::string(SV_TEST_FIXTURES) + "/scanner/" + name;
}

// The readable test generator without document frame.
class ScannerGenerator : public enginetest::ThemedGenerator {
 public:
  explicit ScannerGenerator(int outputType = HTML) : enginetest::ThemedGenerator(outputType) {
    headerText.clear();
    footerText.clear();
  }

  // Loads a definition of tests/fixtures/scanner; a failure fails the test.
  void load(const std::string& name) {
    ASSERT_EQ(loadSyntax(definition(name)), 0) << syntaxScriptError() << syntaxPatternError();
  }

  using CodeGenerator::enterNestedSyntax;
  using CodeGenerator::escapeByTable;
  using CodeGenerator::escapeTable;
  using CodeGenerator::escapedText;
  using CodeGenerator::linesScanned;
};

using Setup = std::function<void(ScannerGenerator&)>;

// The body written for input with the named definition, after setup.
inline std::string convert(const std::string& lang, const std::string& input,
                           const Setup& setup = nullptr, int outputType = HTML) {
  ScannerGenerator gen(outputType);
  gen.load(lang);
  if (setup)
    setup(gen);
  return gen.convertString(input);
}

// One whole-output case of a table.
struct OutputCase {
  const char* name;
  const char* lang;
  std::string input;
  std::string expected;
  Setup setup = nullptr;
};

// Runs every case of a table and reports each mismatch by its name.
inline void expectOutputs(const std::vector<OutputCase>& cases) {
  for (const OutputCase& c : cases)
    EXPECT_EQ(convert(c.lang, c.input, c.setup), c.expected) << c.name;
}

}  // namespace scannertest
}  // namespace sorvane

#endif  // SORVANE_TESTS_UNIT_ENGINE_TEST_SCANNER_SUPPORT_H
