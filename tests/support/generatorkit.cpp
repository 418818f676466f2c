/*
 * Carries a generator test from setup to checking. newGenerator() yields a generator with its
 * theme loaded, convertWith() loads a definition into it and converts a text, and the string
 * helpers pick the result apart. A failed load is recorded as a non-fatal test failure and
 * answered with null or "", so the calling test runs on and must cope with that value. External
 * programs run through the shell, their output passing through a temporary file.
 */
#include "support/generatorkit.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>

namespace sorvane {
namespace generatortest {

namespace {

struct ElementColour {
  const char* element;
  const char* colour;
};

// Must match tests/fixtures/generators/kit.theme.
const ElementColour kKitColours[] = {
    {"Canvas", "f7f6f5"},        {"Default", "101112"},      {"BlockComment", "3c6e3d"},
    {"LineComment", "4d7f4e"},   {"PreProcessor", "7a3e9d"}, {"String", "a31515"},
    {"StringPreProc", "b5651d"}, {"Escape", "c05000"},       {"Interpolation", "2a7ab0"},
    {"Number", "0b61a4"},        {"LineNum", "8a8b8c"},      {"Operator", "5c3317"},
    {"Hover", "224466"},         {"ErrorMessage", "cc2200"}, {"Error", "dd1144"},
    {"IndentGuide", "d0d1d2"},   {"kwa", "00008b"},          {"kwb", "006d6d"},
    {"kwc", "8b0057"},
};

}  // namespace

// Compares names exactly, letter case included: "kwa" is found, "KWA" gives "".
std::string kitColour(const std::string& element) {
  for (const ElementColour& entry : kKitColours)
    if (element == entry.element) return entry.colour;
  return std::string();
}

std::unique_ptr<CodeGenerator> newGenerator(int outputType, const Configure& configure,
                                            const std::string& themePath) {
  std::unique_ptr<CodeGenerator> generator(CodeGenerator::createGenerator(outputType));
  if (!generator) {
    ADD_FAILURE() << "no generator for output type " << outputType;
    return generator;
  }
  // An empty function is skipped because calling it would throw. The options must be set before
  // loadTheme() so that they are in force while the theme loads.
  if (configure) configure(*generator);
  if (!generator->loadTheme(themePath)) {
    ADD_FAILURE() << "theme " << themePath << " did not load: " << generator->themeErrorMessage();
    // Only after the message is built, since the error text comes from the generator destroyed
    // here.
    generator.reset();
  }
  return generator;
}

std::string convertWith(CodeGenerator& generator, const std::string& text, const std::string& definitionPath) {
  const int loaded = generator.loadSyntax(definitionPath);
  // Zero means loaded; other values go into the failure text.
  if (loaded != 0) {
    ADD_FAILURE() << "definition " << definitionPath << " did not load (" << loaded
                  << "): " << generator.syntaxPatternError() << generator.syntaxScriptError();
    return std::string();
  }
  return generator.convertString(text);
}

std::string between(const std::string& text, const std::string& begin, const std::string& end) {
  const std::size_t start = text.find(begin);
  if (start == std::string::npos) return std::string();
  // The search for end starts behind begin, so equal markers work: "|a|b|" with "|" for both gives
  // "a".
  const std::size_t from = start + begin.size();
  const std::size_t stop = text.find(end, from);
  if (stop == std::string::npos) return std::string();
  return text.substr(from, stop - from);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  // An empty part would match at the same place again and again, and the loop below would not end.
  if (part.empty()) return 0;
  std::size_t count = 0;
  // Steps over the whole match: "aa" counts twice in "aaaa", at 0 and 2.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
    ++count;
  return count;
}

std::string shellQuote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one added
    // and a new one opened: it's becomes 'it'\''s'.
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  quoted += "'";
  return quoted;
}

bool toolAvailable(const std::string& program) {
  const std::string command = "command -v " + shellQuote(program) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

ToolResult runTool(const std::string& commandLine) {
  ToolResult result;
  // Goes with its file on return, so the output must be read before that.
  TempDir dir;
  const std::string log = dir.file("output.txt");
  // The parentheses make the redirection cover a whole list such as "a; b" and not just its last
  // command.
  const std::string command = "(" + commandLine + ") >" + shellQuote(log) + " 2>&1";
  const int status = std::system(command.c_str());
  // system() returns a wait status, from which the exit code must be extracted. When the shell
  // could not be started or was ended by a signal, exitCode stays -1.
  if (status != -1 && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  result.output = readFile(log);
  return result;
}

}  // namespace generatortest
}  // namespace sorvane
