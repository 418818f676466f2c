// The file-type maps of DataDirectory: the filetypes.conf reader, the syntax
// guessing and the encoding hints.
#include <fstream>
#include <iterator>

#include <boost/xpressive/xpressive.hpp>

#include "cli/datadirectory.h"
#include "definitions/configscript.h"
#include "platform/stringhelpers.h"
#include "luabinding/luabinding.h"

namespace sorvane {

namespace {

// The text without one trailing carriage return.
void dropCarriageReturn(std::string& line) {
  // std::getline removes only the line feed, so a line ending in CR LF would keep its '\r' and an
  // expression anchored at the end could miss.
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

}  // namespace

bool DataDirectory::readFileTypes(const std::string& configName, std::ostream& errors) {
  try {
    readConfigList(confPath(configName), "FileMapping", [this](const LuaBinding::LuaValue& entry) {
      readFileMappingEntry(entry, [this](FileMappingKind kind, const std::string& key,
                                         const std::string& syntax) {
        switch (kind) {
          case FileMappingKind::kExtension: extensionSyntaxes_.emplace(key, syntax); break;
          case FileMappingKind::kFileName: fileNameSyntaxes_.emplace(key, syntax); break;
          case FileMappingKind::kShebang: shebangSyntaxes_.emplace(key, syntax); break;
          // Key and value change places here: the syntax is the key, because encodingHint looks up
          // by syntax. As with the other maps, emplace leaves an existing entry alone.
          case FileMappingKind::kEncodingHint: encodingHints_.emplace(syntax, key); break;
        }
      });
    });
    return true;
  } catch (const LuaBinding::LuaError& error) {
    errors << printableText(error.what()) << "\n";
    return false;
  }
}

std::string DataDirectory::guessSyntax(const std::string& suffix, const std::string& path,
                                       bool takeSuffix, bool firstLineFromStdin) {
  // The full file name is tried first, so an entry for a special name beats the one for its
  // extension.
  const auto byName = fileNameSyntaxes_.find(baseName(path));
  if (byName != fileNameSyntaxes_.end()) return byName->second;

  const std::string extension = applyCase(suffix, kCaseLower);
  const auto byExtension = extensionSyntaxes_.find(extension);
  if (byExtension != extensionSyntaxes_.end()) return byExtension->second;
  // Returning before the shebang step also means that no input is opened or buffered.
  if (takeSuffix) return extension;

  std::string byFirstLine = syntaxFromShebang(firstLineFromStdin ? std::string() : path);
  if (!byFirstLine.empty()) return byFirstLine;
  return extension;
}

std::string DataDirectory::firstLineOfStdin() {
  if (!stdinBuffered_) {
    std::string input;
    char chunk[65536];
    std::streambuf* source = std::cin.rdbuf();
    if (source != nullptr) {
      std::streamsize got;
      // The size is tested before each read, so the buffer can pass the limit by up to one chunk.
      // With a limit of 100000 and full chunks, 65536 bytes lead to another read and 131072 end
      // the loop.
      while ((stdinLimit_ < 0 || static_cast<long long>(input.size()) <= stdinLimit_) &&
             (got = source->sgetn(chunk, sizeof chunk)) > 0) {
        input.append(chunk, static_cast<std::size_t>(got));
      }
    }
    stdinBuffer_.str(input);
    savedStdinBuffer_ = std::cin.rdbuf(stdinBuffer_.rdbuf());
    stdinBuffered_ = true;
  }
  // A later call reads the buffered input again from its start.
  stdinBuffer_.clear();
  stdinBuffer_.seekg(0);
  std::string line;
  std::getline(stdinBuffer_, line);
  stdinBuffer_.clear();
  // std::cin shares this buffer and its read position, so rewinding hands it the whole input
  // again, first line included. The clear before it matters because seekg does nothing while the
  // fail bit is set, as it is after getline on empty input.
  stdinBuffer_.seekg(0);
  std::cin.clear();
  return line;
}

std::string DataDirectory::syntaxFromShebang(const std::string& path) {
  std::string line;
  if (path.empty()) {
    line = firstLineOfStdin();
  } else {
    std::ifstream file(path);
    // A file that cannot be opened leaves the line empty, and the expressions are still tried on
    // it.
    if (file) std::getline(file, line);
  }
  dropCarriageReturn(line);

  // The map is ordered by expression text, so when several match, the smallest in byte order wins,
  // not the first in the configuration.
  for (const auto& [expression, syntax] : shebangSyntaxes_) {
    const boost::xpressive::sregex pattern = boost::xpressive::sregex::compile(expression);
    if (boost::xpressive::regex_search(line, pattern)) return syntax;
  }
  return std::string();
}

std::string DataDirectory::encodingHint(const std::string& syntax) const {
  const auto hint = encodingHints_.find(baseName(syntax));
  return hint == encodingHints_.end() ? std::string() : hint->second;
}

}  // namespace sorvane
