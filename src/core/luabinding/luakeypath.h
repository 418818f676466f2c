// A variable named by a chain of keys from an interpreter's global table.
#ifndef SORVANE_LUABINDING_LUAKEYPATH_H
#define SORVANE_LUABINDING_LUAKEYPATH_H

#include <lua.hpp>

#include "luabinding/luavalue.h"

namespace LuaBinding {

// The first key is looked up in the global table, each further key in the table
// the previous one gave. Every access walks the chain again (ordinary, non-raw
// reads and writes, run protected). A path must not outlive its interpreter.
class LuaKeyPath {
public:
    // The path `parentKeys` followed by `key`.
    LuaKeyPath(lua_State* L, const LuaValue& key, const LuaValueList& parentKeys = LuaValueList());
    LuaKeyPath(const LuaKeyPath& other) = default;
    LuaKeyPath(LuaKeyPath&& other) noexcept = default;
    // Rebinding a path by assignment is refused: `a = b` would not store b's value.
    LuaKeyPath& operator=(const LuaKeyPath& other) = delete;

    // A path one level deeper (same interpreter).
    LuaKeyPath operator[](const LuaValue& key) const;

    // The variable's current value (nil when absent). Throws TypeMismatchError
    // (expected "table") when the chain runs through a non-table, LuaRunTimeError
    // when a metamethod fails, LuaTypeError when the value cannot be converted.
    LuaValue read() const;

    // Stores `value` in the variable (creating the entry) and returns it. Throws
    // TypeMismatchError when the chain runs through a non-table, LuaRunTimeError
    // when a metamethod fails, and the errors of PushLuaValue.
    LuaValue operator=(const LuaValue& value);

    // Calls the function the variable holds with the arguments and returns all its
    // results. Throws TypeMismatchError (expected "function") when it holds none,
    // and the status exceptions of the call.
    LuaValueList operator()(const LuaValueList& args) const;
    LuaValueList operator()() const;
    LuaValueList operator()(const LuaValue& a1) const;
    LuaValueList operator()(const LuaValue& a1, const LuaValue& a2) const;
    LuaValueList operator()(const LuaValue& a1, const LuaValue& a2, const LuaValue& a3) const;
    LuaValueList operator()(const LuaValue& a1, const LuaValue& a2, const LuaValue& a3,
                            const LuaValue& a4) const;
    LuaValueList operator()(const LuaValue& a1, const LuaValue& a2, const LuaValue& a3,
                            const LuaValue& a4, const LuaValue& a5) const;

    // Leaves the table that holds the last key on top of the stack (one value).
    // Throws like read(); on a throw the stack is unchanged.
    void pushContainingTable() const;
    // Leaves the variable's value on top of the stack (one value).
    // Throws like read(); on a throw the stack is unchanged.
    void pushValue() const;

    // The keys, first (global) key first; never empty.
    const LuaValueList& keys() const { return keys_; }
    // The interpreter handle (not owned).
    lua_State* handle() const { return L_; }

private:
    void walk(bool toContainingTable) const;

    lua_State* L_;
    LuaValueList keys_;
};

} // namespace LuaBinding

#endif
