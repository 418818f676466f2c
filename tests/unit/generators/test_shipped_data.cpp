// The shipped data directory: every definition and every theme loads for
// every output type, converts a real source file, and the syntax tests of
// the shipped definitions pass.
#include <dirent.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/codegenerator.h"
#include "support/testgenerator.h"

namespace sorvane {
namespace {

const std::string kData = std::string(SV_SOURCE_DIR) + "/data/";

// Files of dir whose names end with suffix, sorted.
std::vector<std::string> filesIn(const std::string& dir, const std::string& suffix) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        names.push_back(dir + name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> shippedThemes() {
  std::vector<std::string> themes = filesIn(kData + "themes/", ".theme");
  const std::vector<std::string> base16 = filesIn(kData + "themes/base16/", ".theme");
  themes.insert(themes.end(), base16.begin(), base16.end());
  return themes;
}

TEST(ShippedData, EveryThemeLoadsForEveryOutputType) {
  const std::vector<std::string> themes = shippedThemes();
  ASSERT_GE(themes.size(), 4u);
  for (int type = 0; type < kOutputTypeCount; ++type) {
    for (const std::string& theme : themes) {
      std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(type));
      ASSERT_NE(generator, nullptr) << "output type " << type;
      EXPECT_TRUE(generator->loadTheme(theme, true))
          << theme << " for output type " << type << ": " << generator->themeErrorMessage();
    }
  }
}

TEST(ShippedData, EveryDefinitionConvertsRealTextInEveryOutputType) {
  const std::vector<std::string> definitions = filesIn(kData + "langDefs/", ".lang");
  ASSERT_GE(definitions.size(), 6u);
  const std::string sample = enginetest::readFile(std::string(SV_SOURCE_DIR) + "/src/core/engine/linewrapper.cpp");
  ASSERT_FALSE(sample.empty());
  for (int type = 0; type < kOutputTypeCount; ++type) {
    std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(type));
    ASSERT_NE(generator, nullptr);
    ASSERT_TRUE(generator->loadTheme(kData + "themes/edit-kwrite.theme", false));
    for (const std::string& definition : definitions) {
      ASSERT_EQ(generator->loadSyntax(definition), 0)
          << definition << ": " << generator->syntaxScriptError() << generator->syntaxPatternError();
      EXPECT_FALSE(generator->convertString(sample).empty()) << definition << " for output type " << type;
    }
  }
}

// The assertion files under tests/fixtures/data-check pin the states the
// shipped definitions give to real code: syntax_test_<name>.<ext> tests the
// definition <name>.
TEST(ShippedData, SyntaxTestsOfTheShippedDefinitionsPass) {
  const std::string dir = std::string(SV_TEST_FIXTURES) + "/data-check/";
  std::vector<std::string> inputs;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.rfind("syntax_test_", 0) == 0) inputs.push_back(name);
    }
    closedir(d);
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_GE(inputs.size(), 5u);
  enginetest::TempDir out;
  for (const std::string& input : inputs) {
    const std::string rest = input.substr(std::string("syntax_test_").size());
    const std::string definition = rest.substr(0, rest.find('.'));
    std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(HTML));
    ASSERT_TRUE(generator->loadTheme(kData + "themes/edit-kwrite.theme", false));
    ASSERT_EQ(generator->loadSyntax(kData + "langDefs/" + definition + ".lang"), 0) << input;
    ASSERT_EQ(generator->convertFile(dir + input, out.path() + "/out.html"), 0) << input;
    std::string failures;
    for (const std::string& f : generator->syntaxTestFailures()) failures += f + "\n";
    EXPECT_TRUE(generator->syntaxTestFailures().empty()) << input << ":\n" << failures;
  }
}

}  // namespace
}  // namespace sorvane
