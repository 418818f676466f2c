// Shared helpers of the plug-in and script hook tests: a themed test
// generator with the hook operations opened, a fixture that empties the
// process-wide plug-in lists and override parameters around every test,
// plug-in scripts and hooked definitions written into a private directory,
// and the message of a Lua error raised by a conversion.
#ifndef SORVANE_TESTS_UNIT_ENGINE_TEST_PLUGINS_SUPPORT_H
#define SORVANE_TESTS_UNIT_ENGINE_TEST_PLUGINS_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/testgenerator.h"

namespace sorvane {
namespace plugintest {

// Path of a file under tests/fixtures/plugins.
inline std::string fixture(const std::string& name) {
  return std::string(SV_TEST_FIXTURES) + "/plugins/" + name;
}

// The readable test generator with its frame ("<doc>\n" ... "</doc>\n").
class HookGenerator : public enginetest::ThemedGenerator {
 public:
  explicit HookGenerator(int outputType = HTML) : enginetest::ThemedGenerator(outputType) {}

  // Loads a definition; a failure fails the test.
  void load(const std::string& path) {
    ASSERT_EQ(loadSyntax(path), 0) << syntaxScriptError() << syntaxPatternError();
  }

  using CodeGenerator::applyOverrideParams;
  using CodeGenerator::callLineDecorator;
  using CodeGenerator::callTokenDecorator;
  using CodeGenerator::checkStateChange;
  using CodeGenerator::formatUserFunctions;
  using CodeGenerator::runFormatPluginHook;
};

// Empties the process-wide lists before and after each test, so that no
// plug-in function or override of one test reaches another.
class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override { resetProcessState(); }
  void TearDown() override { resetProcessState(); }

  static void resetProcessState() {
    LanguageDefinition::syntaxUserFunctions.clear();
    HookGenerator::formatUserFunctions.clear();
    LanguageDefinition::overrideParams.clear();
  }

  // Writes a plug-in script and returns its path.
  std::string plugin(const std::string& name, const std::string& script) {
    return dir.write(name + ".lua", script);
  }

  // Writes a definition: the base fixture language followed by the hook
  // text, and returns its path.
  std::string hookedDefinition(const std::string& hooks) {
    return dir.write("hooked" + std::to_string(++definitionCount) + ".lang",
                     enginetest::readFile(fixture("base.lang")) + "\n" + hooks);
  }

  enginetest::TempDir dir;
  int definitionCount = 0;
};

// Runs a conversion that is to raise a Lua error; its message, or
// "no error" (a test failure) when nothing was raised.
inline std::string luaErrorOf(const std::function<void()>& conversion) {
  try {
    conversion();
  } catch (const LuaBinding::LuaError& error) {
    return error.what();
  }
  ADD_FAILURE() << "no Lua error was raised";
  return "no error";
}

// The message of the binding's type-mismatch error.
inline std::string mismatch(const std::string& expected, const std::string& found) {
  return "Type mismatch: '" + expected + "' was expected but '" + found + "' was found.";
}

}  // namespace plugintest
}  // namespace sorvane

#endif  // SORVANE_TESTS_UNIT_ENGINE_TEST_PLUGINS_SUPPORT_H
