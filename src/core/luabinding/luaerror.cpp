/*
 * Defines the binding's exceptions and turns an interpreter status code, with the error value on
 * top of the stack, into the matching one. ThrowOnLuaError copies the message out, pops the value
 * and then throws; numberText supplies the text when that value is a number.
 */
#include "luabinding/luaerror.h"

#include <cstdio>
#include <cstring>

#include <lua.hpp>

namespace LuaBinding {

LuaError::LuaError(const std::string& message) : std::runtime_error(message) {}

TypeMismatchError::TypeMismatchError(const std::string& expected, const std::string& found)
    : LuaError("Type mismatch: '" + expected + "' was expected but '" + found + "' was found."),
      expected_(expected),
      found_(found) {}

LuaRunTimeError::LuaRunTimeError(const std::string& message) : LuaError(message) {}
LuaSyntaxError::LuaSyntaxError(const std::string& message) : LuaError(message) {}
LuaMemoryError::LuaMemoryError(const std::string& message) : LuaError(message) {}
LuaErrorError::LuaErrorError(const std::string& message) : LuaError(message) {}
LuaFileError::LuaFileError(const std::string& message) : LuaError(message) {}
LuaTypeError::LuaTypeError(const std::string& message) : LuaError(message) {}

namespace Impl {

const char* const noErrorInformation = "Sorry, there is no additional information about this error.";

namespace {

// The interpreter's text of a number, made without asking the interpreter (which
// would allocate and could raise a memory error outside a protected call).
std::string numberText(lua_State* L, int index) {
    char buffer[64];
    if (lua_isinteger(L, index)) {
        std::snprintf(buffer, sizeof buffer, LUA_INTEGER_FMT, static_cast<LUAI_UACINT>(lua_tointeger(L, index)));
        return buffer;
    }
    std::snprintf(buffer, sizeof buffer, LUA_NUMBER_FMT, static_cast<LUAI_UACNUMBER>(lua_tonumber(L, index)));
    std::string text = buffer;
    // A float that prints like an integer gets the ending Lua shows: 3.0 is formatted as 3 and
    // becomes 3.0, while 1e+20 or inf stays.
    if (text.find_first_not_of("-0123456789") == std::string::npos) text += ".0";
    return text;
}

} // namespace

void ThrowOnLuaError(lua_State* L, int status) {
    if (status == LUA_OK) return;
    // Stays in place for error values such as nil or a table, and for an empty stack.
    std::string message = noErrorInformation;
    if (lua_gettop(L) > 0) {
        int kind = lua_type(L, -1);
        // The exact type is tested because lua_tostring on a number would convert it in place and
        // allocate.
        if (kind == LUA_TSTRING) {
            message = lua_tostring(L, -1); // up to the first NUL byte
        } else if (kind == LUA_TNUMBER) {
            message = numberText(L, -1);
        }
        // The text was copied above, so the interpreter may collect the string after this.
        lua_pop(L, 1);
    }
    switch (status) {
    case LUA_ERRRUN: throw LuaRunTimeError(message);
    case LUA_ERRSYNTAX: throw LuaSyntaxError(message);
    case LUA_ERRMEM: throw LuaMemoryError(message);
    case LUA_ERRERR: throw LuaErrorError(message);
    case LUA_ERRFILE: throw LuaFileError(message);
    default: throw LuaError("Unknown Lua return code passed to 'LuaBinding::Impl::ThrowOnLuaError()'.");
    }
}

} // namespace Impl
} // namespace LuaBinding
