// CliApp: the service mode. Ahead of each conversion one command line is
// read from standard input; its commands change the syntax, the line
// length, the end-of-input marker and the tag, and the document that
// follows on standard input is then converted by the batch loop.
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <limits>
#include <string>

#include "cli/cliapp.h"
#include "cli/clioptions.h"
#include "engine/codegenerator.h"
#include "platform/stringhelpers.h"

namespace sorvane {

namespace {

using Traits = std::char_traits<char>;

// Puts standard input into its ended state: every later read fails, so a
// conversion of standard input counts as a read failure.
void endStandardInput() { std::cin.setstate(std::ios::eofbit | std::ios::failbit); }

// Consumes the next byte of standard input when it equals c; true when it did.
bool consumeByte(int c) {
  if (std::cin.peek() != c) return false;
  std::cin.get();
  return true;
}

// The wrapping line length for the generator: the line length less the
// width of the line numbers when they are shown, clamped to the int range.
int wrappingLength(const CliOptions& options, const CodeGenerator& generator) {
  std::int64_t length = options.lineLength();
  if (generator.lineNumbering()) length -= options.lineNumberWidth();
  if (length < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(length);
}

}  // namespace

bool CliApp::serveNextRequest(CliOptions& options, CodeGenerator& generator,
                              std::string& currentSyntax, std::size_t& inputIndex) {
  if (!options.serviceMode()) return false;

  // The marker ends every document of the service, 255 included.
  generator.setEndOfInputMarker(true);

  // The tag closes the previous document; a client waiting for it has
  // then received the whole document and every message.
  std::cerr.flush();
  if (!serviceTag.empty()) std::cout << printableText(serviceTag) << "\n";
  std::cout.flush();

  if (std::cin.peek() == Traits::eof()) {
    endStandardInput();
    return false;
  }

  // The marker that ended the previous document, with its line end.
  if (consumeByte(generator.endOfInputChar())) {
    if (!consumeByte('\n') && std::cin.peek() == '\r') {
      std::cin.get();
      if (!consumeByte('\n')) std::cin.unget();
    }
  }

  std::string line;
  if (!std::getline(std::cin, line)) {
    endStandardInput();
    return false;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();

  if (line == "exit") {
    endStandardInput();
    return false;
  }

  inputIndex = 0;

  std::string updatedItems;
  std::string::size_type start = 0;
  while (start < line.size()) {
    std::string::size_type end = line.find(';', start);
    if (end == std::string::npos) end = line.size();
    const std::string command = line.substr(start, end - start);
    start = end + 1;
    if (command.empty()) continue;

    const std::string::size_type equals = command.find('=');
    const std::string key = command.substr(0, equals);
    const std::string value = equals == std::string::npos ? std::string() : command.substr(equals + 1);

    if (key == "syntax") {
      currentSyntax = value.find('.') == std::string::npos
                          ? value
                          : guessSyntax(fileSuffix(value), value, false, false);
      updatedItems += "Syntax: " + currentSyntax + " ";
    } else if (key == "line-length") {
      int length = 0;
      parseIntOption(length, value);
      options.setLineLength(length);
      generator.configureWrapping(options.wrappingStyle(), wrappingLength(options, generator),
                                  options.tabWidth());
      updatedItems += "LineLen: " + value + " ";
    } else if (key == "eof") {
      const bool one = !value.empty() && value[0] != '\0';
      generator.setEndOfInputChar(one ? 1 : 0);
      updatedItems += one ? "eof char val: 1 " : "eof char val: 0 ";
    } else if (key == "tag") {
      serviceTag = value;
      updatedItems += "Tag: " + value + " ";
    } else if (!key.empty()) {
      std::cerr << "Invalid service mode key change of: " << printableText(key) << " ignoring.\n";
    }
  }

  if (options.verbosity() > 0) {
    std::cerr << "Updated Items: " << printableText(updatedItems) << "\n";
    std::cerr.flush();
  }
  return true;
}

}  // namespace sorvane
