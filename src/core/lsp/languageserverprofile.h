// One profile of lsp.conf: how to start one language server.
#ifndef SORVANE_LSP_LANGUAGESERVERPROFILE_H
#define SORVANE_LSP_LANGUAGESERVERPROFILE_H

#include <map>
#include <string>
#include <vector>

namespace sorvane {

// The settings of one server: a copyable value record.
struct LanguageServerProfile {
  std::string name;                  // Server: the name --ls-profile selects
  std::string executable;            // Exec: the server program
  std::string syntax;                // Syntax: the definition the server serves
  int delay = 0;                     // Delay in milliseconds, truncated toward zero
  bool legacy = false;               // Legacy: the client's legacy mode
  std::vector<std::string> options;  // Options: further command-line words
};

// Profiles by name (exact, case-sensitive comparison).
using ServerProfileMap = std::map<std::string, LanguageServerProfile>;

}  // namespace sorvane

#endif  // SORVANE_LSP_LANGUAGESERVERPROFILE_H
