/*
 * Runs readServerProfileList and turns a LuaBinding::LuaError into one line on the error stream
 * and a false result; exceptions of other types pass through.
 */
#include "cli/serverprofile.h"

#include <ostream>

#include "definitions/configscript.h"
#include "platform/stringhelpers.h"
#include "luabinding/luabinding.h"

namespace sorvane {

bool readServerProfileFile(const std::string& path, ServerProfileMap& profiles,
                           std::ostream& errors) {
  try {
    readServerProfileList(path, profiles);
    return true;
  } catch (const LuaBinding::LuaError& error) {
    errors << printableText(error.what()) << "\n";
    return false;
  }
}

}  // namespace sorvane
