// The data directories of sorvane and what is read from them: the search
// list and its lookup, the path builders of the data sub-directories, the
// file-type maps of filetypes.conf with the syntax guessing, and the
// language-server profiles of lsp.conf.
#ifndef SORVANE_CLI_DATADIRECTORY_H
#define SORVANE_CLI_DATADIRECTORY_H

#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/serverprofile.h"

namespace LuaBinding {
class LuaValue;
}

namespace sorvane {

class DataDirectory {
 public:
  // Text to text, ordered by key in byte order.
  using SyntaxMap = std::map<std::string, std::string>;

  DataDirectory();
  // Gives std::cin back the buffer it had before syntaxFromShebang took it.
  ~DataDirectory();

  DataDirectory(const DataDirectory&) = delete;
  DataDirectory& operator=(const DataDirectory&) = delete;

  // The program's data directory: <program directory>/../share/sorvane/ as a
  // canonical path when that directory exists, else the program directory;
  // "" when the program directory is unknown.
  static std::string programDataDir();

  // programDataDir for a given program directory (ending with '/').
  static std::string dataDirOfProgram(const std::string& programDir);

  // Fills the search list once: firstDir when not empty, then the value of
  // SORVANE_DATADIR when set (with a trailing '/' when not empty), then
  // programDataDir().
  void initSearchDirs(const std::string& firstDir);

  // The same with the variable's value given (null when unset) and the last
  // directory given (left out when empty).
  void initSearchDirs(const std::string& firstDir, const char* dataDirVariable,
                      const std::string& programDir);

  // The data directories in search order.
  const std::vector<std::string>& searchDirs() const { return searchDirs_; }

  // The first search directory + relativePath that exists; when none does,
  // the path under the first search directory (the current directory is
  // never tried unless it is itself a search directory, as "").
  std::string searchFile(const std::string& relativePath) const;

  // searchFile of "langDefs/" + name; "" names the folder itself.
  std::string langDefPath(const std::string& name) const;

  // searchFile of "plugins/" + name; "" names the folder itself.
  std::string pluginPath(const std::string& name) const;

  // searchFile of "themes/" (+ "base16/") + name; "" names the folder.
  std::string themePath(const std::string& name, bool base16) const;

  // searchFile of name + ".conf".
  std::string confPath(const std::string& name) const;

  // The extension after the last '.'; the file name itself when the path
  // has no '.'; "" when the last '.' belongs to a directory name.
  static std::string fileSuffix(const std::string& path);

  // The text after the last '/'; the whole path when it has none.
  static std::string baseName(const std::string& path);

  // Writes each search directory that exists and a line feed.
  void printSearchDirs(std::ostream& out = std::cout) const;

  // The report of --print-config: search directories and filetypes.conf.
  void printConfigPaths(std::ostream& out = std::cout) const;

  // Runs configName + ".conf" from the data directories and fills the
  // file-type maps (first claim of a key wins). Returns true when the
  // FileMapping list was read to its end; after a Lua error writes its text
  // and a line feed to errors and returns false, keeping what was read.
  bool readFileTypes(const std::string& configName, std::ostream& errors = std::cerr);

  // The syntax for an input: by file name, by lower-cased suffix, the
  // suffix itself when takeSuffix, by first line, else the lower-cased
  // suffix. firstLineFromStdin takes the first line from standard input;
  // callers set it only when the input is standard input, never in service
  // mode. "" only when the suffix is empty and nothing matched.
  std::string guessSyntax(const std::string& suffix, const std::string& path, bool takeSuffix,
                          bool firstLineFromStdin);

  // The syntax whose Shebang expression is found in the first line of the
  // file at path, or of standard input when path is empty (standard input
  // is then buffered whole and std::cin reads it from the buffer, first line
  // included); "" when none matches. A Shebang expression that does not
  // compile raises boost::xpressive::regex_error.
  std::string syntaxFromShebang(const std::string& path);

  // The EncodingHint of the syntax (looked up by its base name); "" if none.
  std::string encodingHint(const std::string& syntax) const;

  const SyntaxMap& extensionSyntaxes() const { return extensionSyntaxes_; }
  const SyntaxMap& fileNameSyntaxes() const { return fileNameSyntaxes_; }
  const SyntaxMap& shebangSyntaxes() const { return shebangSyntaxes_; }
  const SyntaxMap& encodingHints() const { return encodingHints_; }

  // Runs configName + ".conf" from the data directories and stores its
  // server profiles (readServerProfileFile). Returns false after an error.
  bool readServerProfiles(const std::string& configName, std::ostream& errors = std::cerr);

  // True when a profile of exactly that name was read.
  bool hasServerProfile(const std::string& name) const;

  // The profile of that name; a default record is added for an absent name.
  LanguageServerProfile& serverProfile(const std::string& name);

  const ServerProfileMap& serverProfiles() const { return serverProfiles_; }

  // Most bytes of standard input buffered for its first line; negative for
  // no limit. One byte more is kept, so that the conversion of the buffer
  // still meets the limit.
  void setStdinLimit(long long bytes) { stdinLimit_ = bytes; }

 private:
  // The first line of the buffered standard input (buffering it first).
  std::string firstLineOfStdin();

  std::vector<std::string> searchDirs_;
  std::stringstream stdinBuffer_;
  std::streambuf* savedStdinBuffer_ = nullptr;  // std::cin's own buffer while redirected
  bool stdinBuffered_ = false;
  long long stdinLimit_ = -1;
  ServerProfileMap serverProfiles_;
  SyntaxMap extensionSyntaxes_;
  SyntaxMap fileNameSyntaxes_;
  SyntaxMap shebangSyntaxes_;
  SyntaxMap encodingHints_;
};

}  // namespace sorvane

#endif  // SORVANE_CLI_DATADIRECTORY_H
