// The key/value store shared by every script of a run (the StoreValue
// function of definition and theme interpreters).
#ifndef SORVANE_DEFINITIONS_VALUESTORE_H
#define SORVANE_DEFINITIONS_VALUESTORE_H

#include <map>
#include <string>

struct lua_State;

namespace LuaBinding {
class LuaState;
}

namespace sorvane {

/// The process-wide store behind StoreValue: key -> text. Never emptied.
extern std::map<std::string, std::string> storedValueMap;

/// Native Lua function StoreValue: (key) answers the stored text (creating ""
/// first), (key, value) stores and answers true, anything else answers false.
/// Never raises a Lua error.
int StoreValue(lua_State* L);

/// Sets the global StoreValue of the interpreter to the native function.
/// Returns false when the interpreter refused (null handle, no memory).
bool registerStoreValue(lua_State* L);

/// Same for a binding interpreter; throws LuaBinding::LuaError on failure.
void registerStoreValue(LuaBinding::LuaState& state);

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_VALUESTORE_H
