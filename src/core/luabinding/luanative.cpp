/*
 * Helpers for native code that find a global user data block and call a C function without letting
 * its error escape, reporting failure by null or false.
 */
#include "luabinding/luanative.h"

namespace LuaBinding {

void* GlobalUserData(lua_State* L, const char* name, std::size_t* size) {
    if (size != nullptr) *size = 0;
    if (name == nullptr || !lua_checkstack(L, 2)) return nullptr;
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_pushstring(L, name);
    lua_rawget(L, -2);
    void* block = nullptr;
    // lua_touserdata accepts light user data too, which has no block, so the exact type is tested.
    if (lua_type(L, -1) == LUA_TUSERDATA) {
        block = lua_touserdata(L, -1);
        if (size != nullptr) *size = lua_rawlen(L, -1);
    }
    lua_pop(L, 2);
    return block;
}

bool CallProtected(lua_State* L, lua_CFunction function) {
    if (L == nullptr || !lua_checkstack(L, 2)) return false;
    lua_pushcfunction(L, function);
    if (lua_pcall(L, 0, 0, 0) != LUA_OK) {
        lua_pop(L, 1);
        return false;
    }
    return true;
}

} // namespace LuaBinding
