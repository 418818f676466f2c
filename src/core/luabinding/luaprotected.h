// Internal machinery of the binding: work that may raise Lua errors runs inside
// protected calls of small native trampolines, which keep no C++ object with a
// destructor alive and report their own failures through a context record.
#ifndef SORVANE_LUABINDING_LUAPROTECTED_H
#define SORVANE_LUABINDING_LUAPROTECTED_H

#include <vector>

#include <lua.hpp>

#include "luabinding/luavalue.h"

namespace LuaBinding {
namespace Impl {

// Failures found inside a trampoline, turned into C++ exceptions after the call.
enum class Failure {
    None,
    StackFull,     // LuaMemoryError
    UnsupportedTag,// LuaTypeError
    LostUpvalues,  // LuaTypeError
    NullFunction,  // LuaTypeError
    TooDeep,       // LuaTypeError
    NotATable      // TypeMismatchError, expected "table"
};

struct ProtectedContext {
    Failure failure = Failure::None;
    int status = LUA_OK;             // status of a failed load, reported in place of the call's
    int tag = 0;                     // the tag of an unsupported value
    const char* typeName = nullptr;  // the interpreter's type name of a non-table
};

// Records `failure` and raises a Lua error (nil error value). Inside trampolines only.
[[noreturn]] void RaiseFailure(lua_State* L, ProtectedContext& ctx, Failure failure);

// Pushes `value` (numbers as floats, tables rebuilt, functions loaded). May raise
// Lua errors; inside trampolines only.
void PushRaw(lua_State* L, const LuaValue& value, ProtectedContext& ctx, int depth);

// Loads a Lua function's chunk and pushes it; a failed load raises with ctx.status set.
void LoadChunk(lua_State* L, const LuaCallable& callable, ProtectedContext& ctx);

// After a failed protected call: pops the error value and throws the exception
// of the recorded failure, or of ctx.status, or of `status`.
[[noreturn]] void ThrowProtectedFailure(lua_State* L, int status, const ProtectedContext& ctx);

// ToLuaValue with the tables in `ancestors` counted as open (a table among them
// is refused as one that contains itself). C++ code only.
LuaValue ConvertWithin(lua_State* L, int index, std::vector<const void*>& ancestors);

// Throws LuaMemoryError when `extra` more stack slots cannot be had.
void RequireStack(lua_State* L, int extra);

// Sets the stack height back to the one at construction, unless dismissed.
class StackRestorer {
public:
    explicit StackRestorer(lua_State* L) : L_(L), top_(lua_gettop(L)) {}
    StackRestorer(lua_State* L, int top) : L_(L), top_(top < 0 ? 0 : top) {}
    StackRestorer(const StackRestorer&) = delete;
    StackRestorer& operator=(const StackRestorer&) = delete;
    ~StackRestorer() {
        if (active_) lua_settop(L_, top_);
    }
    // The height that will be restored.
    int top() const { return top_; }
    // Keeps whatever is on the stack at destruction.
    void dismiss() { active_ = false; }

private:
    lua_State* L_;
    int top_;
    bool active_ = true;
};

} // namespace Impl
} // namespace LuaBinding

#endif
