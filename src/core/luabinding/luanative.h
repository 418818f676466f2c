// Support for native functions (lua_CFunction) written against the C API.
//
// A native function runs inside a Lua frame: it must not let a C++ exception
// escape, and no C++ object with a destructor may be alive when it calls an API
// function that can raise a Lua error. The functions here own nothing, throw
// nothing and raise no Lua error but the interpreter's own memory error.
#ifndef SORVANE_LUABINDING_LUANATIVE_H
#define SORVANE_LUABINDING_LUANATIVE_H

#include <cstddef>

#include <lua.hpp>

namespace LuaBinding {

// The block of the full user data stored in the global `name` (raw lookup, no
// metamethods), with its byte count in `*size` when `size` is not null; null
// (size 0) when the global is absent or holds anything else.
void* GlobalUserData(lua_State* L, const char* name, std::size_t* size);

// Calls the native function in protected mode, without arguments or
// results, so that an error it raises cannot escape as a jump. False for a
// null L, when the stack cannot grow, and when the function raised an error
// (its message is popped); the stack is as before in every case.
bool CallProtected(lua_State* L, lua_CFunction function);

} // namespace LuaBinding

#endif
