// Moving values between an interpreter's stack and LuaValue.
#ifndef SORVANE_LUABINDING_LUACONVERT_H
#define SORVANE_LUABINDING_LUACONVERT_H

#include <cstddef>

#include <lua.hpp>

#include "luabinding/luavalue.h"

namespace LuaBinding {

// Deepest table nesting that ToLuaValue and PushLuaValue accept (LuaTypeError beyond).
constexpr int maxTableDepth = 200;

// Pushes `value` as one new interpreter value (numbers as floats, tables as new
// tables, Lua functions loaded from their chunk under the name "LuaBinding Lua chunk").
// Runs protected: on failure throws (LuaSyntaxError for a bad chunk, LuaTypeError,
// LuaMemoryError, ...) and leaves the stack as it was. Call from C++ code only.
void PushLuaValue(lua_State* L, const LuaValue& value);

// Converts the value at `index` (negative counts from the top) without removing it.
// Throws LuaTypeError for light user data, threads, no value, a table that contains
// itself or nests deeper than maxTableDepth; LuaMemoryError when the stack cannot
// grow. Runs no Lua code and raises no Lua error, so it is safe inside native
// functions as long as the exception is caught there. The stack is left as it was.
LuaValue ToLuaValue(lua_State* L, int index);

namespace Impl {

// lua_Writer for lua_dump: appends the piece to the LuaCallable at `callable`;
// returns 0, or 1 when memory runs out (never throws).
int AppendDumpedChunk(lua_State* L, const void* piece, std::size_t size, void* callable);

// lua_Reader for lua_load: the first call hands out the whole chunk of the
// LuaCallable at `callable` and sets its handedOut flag; later calls return null.
const char* ReadChunkOnce(lua_State* L, void* callable, std::size_t* size);

} // namespace Impl
} // namespace LuaBinding

#endif
