// The reader of lsp.conf.
#ifndef SORVANE_CLI_SERVERPROFILE_H
#define SORVANE_CLI_SERVERPROFILE_H

#include <iosfwd>
#include <string>

#include "lsp/languageserverprofile.h"

namespace sorvane {

// Runs the lsp.conf script at path and stores every entry of its Servers
// list into profiles, a later entry replacing an earlier one of the same
// name. Returns true when the list was read to its end; after a Lua error
// (missing file, script error, wrong types) writes the error text and a line
// feed to errors and returns false, keeping the profiles stored before it.
bool readServerProfileFile(const std::string& path, ServerProfileMap& profiles,
                           std::ostream& errors);

}  // namespace sorvane

#endif  // SORVANE_CLI_SERVERPROFILE_H
