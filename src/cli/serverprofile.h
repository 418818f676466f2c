// One language-server profile of lsp.conf and the reader of that file.
#ifndef SORVANE_CLI_SERVERPROFILE_H
#define SORVANE_CLI_SERVERPROFILE_H

#include <iosfwd>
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

// Runs the lsp.conf script at path and stores every entry of its Servers
// list into profiles, a later entry replacing an earlier one of the same
// name. Returns true when the list was read to its end; after a Lua error
// (missing file, script error, wrong types) writes the error text and a line
// feed to errors and returns false, keeping the profiles stored before it.
bool readServerProfileFile(const std::string& path, ServerProfileMap& profiles,
                           std::ostream& errors);

}  // namespace sorvane

#endif  // SORVANE_CLI_SERVERPROFILE_H
