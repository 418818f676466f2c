/*
 * Reads, writes and calls a variable reached through a chain of keys from the global table. Reads
 * and writes pass a WalkArgs record to walkTrampoline in a protected call, so an error from a key
 * or a metamethod comes back as a status for ThrowProtectedFailure. Reading and calling start from
 * pushValue, which leaves the value on the stack, while assignment stores inside the trampoline
 * and leaves nothing.
 */
#include "luabinding/luakeypath.h"

#include "luabinding/luaconvert.h"
#include "luabinding/luaprotected.h"
#include "luabinding/luastate.h"

namespace LuaBinding {

namespace {

using Impl::Failure;
using Impl::ProtectedContext;

struct WalkArgs {
    const LuaValueList* keys;
    std::size_t count;        // keys to look up
    const LuaValue* assigned; // the value to store under the last key, or null
    ProtectedContext* ctx;
};

// Pushes the global table and looks up the first `count` keys in turn; every value
// met must be a table except the last one of a full walk. Inside a trampoline.
void walkKeys(lua_State* L, const LuaValueList& keys, std::size_t count, ProtectedContext& ctx) {
    if (!lua_checkstack(L, 4)) Impl::RaiseFailure(L, ctx, Failure::StackFull);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    for (std::size_t i = 0; i < count; ++i) {
        Impl::PushRaw(L, keys[i], ctx, 0);
        lua_gettable(L, -2);
        // Measured against the whole chain, not `count`: for keys a, b, c the values of a and b
        // must be tables in a walk of 2 or 3 keys, and c may be anything.
        if (i + 1 < keys.size() && lua_type(L, -1) != LUA_TTABLE) {
            ctx.typeName = lua_typename(L, lua_type(L, -1));
            Impl::RaiseFailure(L, ctx, Failure::NotATable);
        }
        // Drops the parent table, so one value is left whatever the length of the chain.
        lua_remove(L, -2);
    }
}

// Stack: 1 the arguments record. Returns the value reached, or stores `assigned`.
int walkTrampoline(lua_State* L) {
    auto* args = static_cast<WalkArgs*>(lua_touserdata(L, 1));
    walkKeys(L, *args->keys, args->count, *args->ctx);
    if (args->assigned == nullptr) return 1;
    // The containing table is on top here; lua_settable takes the key and value pushed above it
    // and may run a __newindex metamethod.
    Impl::PushRaw(L, args->keys->back(), *args->ctx, 0);
    Impl::PushRaw(L, *args->assigned, *args->ctx, 0);
    lua_settable(L, -3);
    return 0;
}

} // namespace

LuaKeyPath::LuaKeyPath(lua_State* L, const LuaValue& key, const LuaValueList& parentKeys)
    : L_(L), keys_(parentKeys) {
    // At least one key is held from here on, which `size() - 1` and `back()` rely on.
    keys_.push_back(key);
}

LuaKeyPath LuaKeyPath::operator[](const LuaValue& key) const { return LuaKeyPath(L_, key, keys_); }

void LuaKeyPath::walk(bool toContainingTable) const {
    Impl::StackRestorer restore(L_);
    Impl::RequireStack(L_, 3);
    ProtectedContext ctx;
    // For a one-key path the containing table is the global table: the count is 0 and no key is
    // looked up.
    WalkArgs args{&keys_, toContainingTable ? keys_.size() - 1 : keys_.size(), nullptr, &ctx};
    lua_pushcfunction(L_, walkTrampoline);
    lua_pushlightuserdata(L_, &args);
    int status = lua_pcall(L_, 1, 1, 0);
    if (status != LUA_OK) Impl::ThrowProtectedFailure(L_, status, ctx);
    restore.dismiss();
}

void LuaKeyPath::pushContainingTable() const { walk(true); }

void LuaKeyPath::pushValue() const { walk(false); }

LuaValue LuaKeyPath::read() const {
    Impl::StackRestorer restore(L_);
    pushValue();
    return ToLuaValue(L_, -1);
}

LuaValue LuaKeyPath::operator=(const LuaValue& value) {
    Impl::StackRestorer restore(L_);
    Impl::RequireStack(L_, 3);
    ProtectedContext ctx;
    WalkArgs args{&keys_, keys_.size() - 1, &value, &ctx};
    lua_pushcfunction(L_, walkTrampoline);
    lua_pushlightuserdata(L_, &args);
    int status = lua_pcall(L_, 1, 0, 0);
    if (status != LUA_OK) Impl::ThrowProtectedFailure(L_, status, ctx);
    // The argument itself is returned, not a fresh read, so what a __newindex metamethod stored
    // instead does not show.
    return value;
}

LuaValueList LuaKeyPath::operator()(const LuaValueList& args) const {
    Impl::StackRestorer restore(L_);
    pushValue();
    return Impl::CallStackTopFunction(L_, args);
}

LuaValueList LuaKeyPath::operator()() const { return (*this)(LuaValueList()); }

LuaValueList LuaKeyPath::operator()(const LuaValue& a1) const { return (*this)(LuaValueList{a1}); }

LuaValueList LuaKeyPath::operator()(const LuaValue& a1, const LuaValue& a2) const {
    return (*this)(LuaValueList{a1, a2});
}

LuaValueList LuaKeyPath::operator()(const LuaValue& a1, const LuaValue& a2, const LuaValue& a3) const {
    return (*this)(LuaValueList{a1, a2, a3});
}

LuaValueList LuaKeyPath::operator()(const LuaValue& a1, const LuaValue& a2, const LuaValue& a3,
                                    const LuaValue& a4) const {
    return (*this)(LuaValueList{a1, a2, a3, a4});
}

LuaValueList LuaKeyPath::operator()(const LuaValue& a1, const LuaValue& a2, const LuaValue& a3,
                                    const LuaValue& a4, const LuaValue& a5) const {
    return (*this)(LuaValueList{a1, a2, a3, a4, a5});
}

} // namespace LuaBinding
