// One embedded Lua 5.4 interpreter.
#ifndef SORVANE_LUABINDING_LUASTATE_H
#define SORVANE_LUABINDING_LUASTATE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <lua.hpp>

#include "luabinding/luaargument.h"
#include "luabinding/luakeypath.h"
#include "luabinding/luavalue.h"

namespace LuaBinding {

namespace Impl {
struct InvokeParams;

// The source of fresh upvalue cells for loaded functions of one upvalue count:
// registry references of the maker chunk and of its last holder (a function
// whose upvalues are unshared cells), and the number of cell sets of that
// holder not yet handed out.
struct UpvalueCells {
    int maker = LUA_NOREF;
    int holder = LUA_NOREF;
    int left = 0;
};
} // namespace Impl

class LuaState {
public:
    // Creates and owns a new interpreter, with every standard library when
    // `openStdLibs`; throws LuaError "Error opening Lua state." when it cannot.
    explicit LuaState(bool openStdLibs = true);
    // Wraps an interpreter created elsewhere (not closed by this object); a null
    // handle throws LuaError "Constructor of 'LuaState' got a NULL pointer.".
    LuaState(lua_State* existing, bool openStdLibs);
    LuaState(const LuaState&) = delete;
    LuaState& operator=(const LuaState&) = delete;
    // Closes the interpreter when owned.
    virtual ~LuaState();

    // Runs a script given as text (`isText`, chunk name "line") or as a file path
    // and returns every value it returns, first first. Throws the status exceptions
    // (LuaSyntaxError, LuaRunTimeError, LuaFileError, ...) and LuaTypeError for a
    // result that cannot be converted; the stack is unchanged afterwards.
    LuaValueList runChunk(bool isText, const std::string& textOrPath);
    // runChunk(true, text).
    LuaValueList runText(const std::string& text) { return runChunk(true, text); }
    // runChunk(false, path).
    LuaValueList runFile(const std::string& path) { return runChunk(false, path); }

    // Calls a function value in this interpreter and returns all its results. A Lua
    // function sees this interpreter's globals as its first upvalue and nil in every
    // other one, afresh on every call. `callName` names the call site and is unused.
    // Throws the status exceptions, LuaSyntaxError for a bad chunk, LuaTypeError for
    // a native function whose upvalues were lost; the stack is unchanged afterwards.
    LuaValueList invoke(const LuaCallable& callable, const LuaValueList& params,
                        std::string_view callName = std::string_view());
    // invoke with the `count` borrowed arguments at `args`, pushed first to last.
    LuaValueList invoke(const LuaCallable& callable, const LuaArgument* args, std::size_t count,
                        std::string_view callName = std::string_view());

    // The global variable `name` (a path of one string key).
    LuaKeyPath operator[](const std::string& name) const;
    // A copy of the global table without the string keys "_G" and "package".
    // Throws LuaTypeError when a global cannot be converted.
    LuaValueMap globalTable() const;

    // Stores a native function (no upvalues) as the global `name`; throws like
    // LuaKeyPath assignment.
    void registerFunction(const std::string& name, lua_CFunction fn);

    // The raw interpreter handle, for native functions written against the C API.
    lua_State* handle() const { return L_; }
    // True when this object created the interpreter and closes it.
    bool ownsState() const { return ownsState_; }

private:
    struct LoadedChunk {
        std::string bytes;
        int ref;
        int upvalues;
        int busy;
        bool freshCells;  // it defines functions: each call needs new upvalue cells
        bool keptValues;  // nor does it store into an upvalue: they keep their first values
    };
    // Both invoke forms: calls `callable` with `params`.
    LuaValueList invokeWith(const LuaCallable& callable, const Impl::InvokeParams& params);
    // The kept loaded form of `callable`, or null; the last one found is remembered
    // by the callable's identity.
    LoadedChunk* findLoaded(const LuaCallable& callable);
    // Keeps a loaded form (registry reference `ref`); releases `ref` when it cannot.
    void rememberLoaded(const LuaCallable& callable, int ref, int upvalues);
    void forgetLoaded() noexcept;

    lua_State* L_;
    bool ownsState_;
    // Loaded forms of invoked Lua functions (registry references), by chunk hash.
    std::unordered_multimap<std::size_t, LoadedChunk> loaded_;
    // The entry of loaded_ found or made last, and its callable's identity (0: none).
    std::uint64_t lastIdentity_ = 0;
    LoadedChunk* lastLoaded_ = nullptr;
    // Fresh upvalue cells, by upvalue count.
    std::vector<Impl::UpvalueCells> upvalueCells_;
};

namespace Impl {

// Calls the function on top of the stack with `params` (pushed first to last) and
// returns all results; the function and results are removed, the stack is left as
// below the function also on a throw. Throws TypeMismatchError (expected "function")
// when the top is no function, and the status exceptions. Call from C++ code only.
LuaValueList CallStackTopFunction(lua_State* L, const LuaValueList& params);

} // namespace Impl
} // namespace LuaBinding

#endif
