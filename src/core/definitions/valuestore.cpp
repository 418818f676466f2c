#include "definitions/valuestore.h"

#include <lua.hpp>

#include "luabinding/luanative.h"
#include "luabinding/luastate.h"

namespace sorvane {

std::map<std::string, std::string> storedValueMap;

namespace {

// The argument as text when it is a string or a number (a number becomes its
// Lua text form); null for every other kind.
const char* textArgument(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return nullptr;
    return lua_tostring(L, index);
}

}  // namespace

int StoreValue(lua_State* L) {
    // Lua calls are made only while no C++ object with a destructor is alive,
    // so that a memory error raised by the interpreter skips no destructor.
    const int argc = lua_gettop(L);
    const char* key = (argc == 1 || argc == 2) ? textArgument(L, 1) : nullptr;
    const char* value = (argc == 2) ? textArgument(L, 2) : nullptr;

    const std::string* answer = nullptr;
    bool stored = false;
    if (key && (argc == 1 || value)) {
        try {
            std::string& entry = storedValueMap[std::string(key)];
            if (argc == 2) {
                entry = value;
                stored = true;
            } else {
                answer = &entry;
            }
        } catch (...) {
            answer = nullptr;
            stored = false;
        }
    }
    // Map entries stay where they are, so the answer can be pushed from the map.
    if (answer)
        lua_pushlstring(L, answer->data(), answer->size());
    else
        lua_pushboolean(L, stored ? 1 : 0);
    return 1;
}

namespace {

int setStoreValueGlobal(lua_State* L) {
    lua_pushcfunction(L, &StoreValue);
    lua_setglobal(L, "StoreValue");
    return 0;
}

}  // namespace

bool registerStoreValue(lua_State* L) { return LuaBinding::CallProtected(L, &setStoreValueGlobal); }

void registerStoreValue(LuaBinding::LuaState& state) {
    state.registerFunction("StoreValue", &StoreValue);
}

}  // namespace sorvane
