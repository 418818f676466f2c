#include "cli/serverprofile.h"

#include <ostream>

#include "engine/stringhelpers.h"
#include "luabinding/luabinding.h"

namespace sorvane {

bool readServerProfileFile(const std::string& path, ServerProfileMap& profiles,
                           std::ostream& errors) {
  using LuaBinding::LuaValue;
  try {
    LuaBinding::LuaState state(true);
    state.runChunk(false, path);
    for (int i = 1;; ++i) {
      const LuaValue entry = state["Servers"][LuaValue(i)].read();
      if (entry.isNil()) return true;

      LanguageServerProfile profile;
      profile.name = entry["Server"].toString();
      profile.executable = entry["Exec"].toString();
      profile.syntax = entry["Syntax"].toString();
      const LuaValue& delay = entry["Delay"];
      if (!delay.isNil()) profile.delay = delay.toInt();
      const LuaValue& legacy = entry["Legacy"];
      if (!legacy.isNil()) profile.legacy = legacy.toBool();
      const LuaValue& options = entry["Options"];
      if (!options.isNil()) {
        for (int j = 1;; ++j) {
          const LuaValue& item = options[LuaValue(j)];
          if (item.isNil()) break;
          profile.options.push_back(item.toString());
        }
      }
      profiles[profile.name] = std::move(profile);
    }
  } catch (const LuaBinding::LuaError& error) {
    errors << printableText(error.what()) << "\n";
    return false;
  }
}

}  // namespace sorvane
