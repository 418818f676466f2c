/*
 * Moves values between a Lua stack and LuaValue in both directions. Pushing runs PushRaw inside a
 * protected call: a failure is recorded in the ProtectedContext and raised as a Lua error, and
 * ThrowProtectedFailure turns it into a C++ exception after lua_pcall has returned. Reading runs
 * convert without a protected call of its own, recursing into tables with a list of those still
 * open, and throws C++ exceptions directly. Lua functions travel as dumped bytes, collected by
 * AppendDumpedChunk and fed back by ReadChunkOnce.
 */
#include "luabinding/luaconvert.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "luabinding/luaprotected.h"

namespace LuaBinding {

namespace Impl {

namespace {

const char* const stackFullMessage = "Not enough Lua stack space to push a value.";

struct PushArgs {
    const LuaValue* value;
    ProtectedContext* ctx;
};

int pushTrampoline(lua_State* L) {
    auto* args = static_cast<PushArgs*>(lua_touserdata(L, 1));
    PushRaw(L, *args->value, *args->ctx, 0);
    return 1;
}

} // namespace

void RaiseFailure(lua_State* L, ProtectedContext& ctx, Failure failure) {
    ctx.failure = failure;
    // The error value is a bare nil, which needs no allocation; the reason travels in ctx.
    lua_pushnil(L);
    lua_error(L);
    __builtin_unreachable();
}

void RequireStack(lua_State* L, int extra) {
    if (extra < 0 || !lua_checkstack(L, extra)) throw LuaMemoryError(stackFullMessage);
}

void LoadChunk(lua_State* L, const LuaCallable& callable, ProtectedContext& ctx) {
    // The flag may still be set from an earlier load, and ReadChunkOnce would then report an empty
    // chunk.
    callable.setHandedOut(false);
    int status = lua_load(L, ReadChunkOnce, const_cast<LuaCallable*>(&callable), "LuaBinding Lua chunk", nullptr);
    if (status != LUA_OK) {
        // lua_pcall reports a plain lua_error as LUA_ERRRUN, so the load's own status, such as
        // LUA_ERRSYNTAX, is saved here.
        ctx.status = status; // the message is on top
        lua_error(L);
    }
}

void PushRaw(lua_State* L, const LuaValue& value, ProtectedContext& ctx, int depth) {
    if (!lua_checkstack(L, 3)) RaiseFailure(L, ctx, Failure::StackFull);
    switch (value.type()) {
    case LUA_TNIL: lua_pushnil(L); return;
    case LUA_TBOOLEAN: lua_pushboolean(L, value.toBool() ? 1 : 0); return;
    case LUA_TNUMBER: lua_pushnumber(L, static_cast<lua_Number>(value.toNumber())); return;
    case LUA_TSTRING: {
        const std::string& text = value.toString();
        lua_pushlstring(L, text.data(), text.size());
        return;
    }
    case LUA_TTABLE: {
        // The outermost table has depth 0, so depths 0 to 199 pass and a table at depth 200 is
        // refused.
        if (depth >= maxTableDepth) RaiseFailure(L, ctx, Failure::TooDeep);
        lua_newtable(L);
        for (const auto& entry : value.tableView()) {
            // lua_settable raises an error for a nil key, so such an entry is skipped.
            if (entry.first.isNil()) continue;
            PushRaw(L, entry.first, ctx, depth + 1);
            PushRaw(L, entry.second, ctx, depth + 1);
            lua_settable(L, -3);
        }
        return;
    }
    case LUA_TFUNCTION: {
        const LuaCallable& callable = value.toCallable();
        if (callable.kind() == LuaCallable::LuaFunction) {
            LoadChunk(L, callable, ctx);
            return;
        }
        if (callable.upvaluesLost()) RaiseFailure(L, ctx, Failure::LostUpvalues);
        if (callable.cFunction() == nullptr) RaiseFailure(L, ctx, Failure::NullFunction);
        lua_pushcfunction(L, callable.cFunction());
        return;
    }
    case LUA_TUSERDATA: {
        const LuaDataBlock& block = value.toDataBlock();
        void* memory = lua_newuserdatauv(L, block.size(), 1);
        // memcpy may not get a null pointer even for zero bytes, so an empty block skips the copy.
        if (block.size() > 0) std::memcpy(memory, block.data(), block.size());
        return;
    }
    default:
        ctx.tag = value.type();
        RaiseFailure(L, ctx, Failure::UnsupportedTag);
    }
}

void ThrowProtectedFailure(lua_State* L, int status, const ProtectedContext& ctx) {
    if (ctx.failure == Failure::None) {
        // Returns only for LUA_OK; a recorded load status goes before the status of the call.
        ThrowOnLuaError(L, ctx.status != LUA_OK ? ctx.status : status);
        throw LuaError("Unknown Lua return code passed to 'LuaBinding::Impl::ThrowOnLuaError()'.");
    }
    lua_pop(L, 1);
    switch (ctx.failure) {
    case Failure::StackFull: throw LuaMemoryError(stackFullMessage);
    case Failure::UnsupportedTag:
        throw LuaTypeError("Unsupported type found in call to 'PushLuaValue()': " + std::to_string(ctx.tag) +
                           " (typename: '" + LuaValue::kindNameOf(ctx.tag) + "')");
    case Failure::LostUpvalues:
        throw LuaTypeError("Unsupported function found in call to 'PushLuaValue()': "
                           "a native function whose upvalues were not kept");
    case Failure::NullFunction:
        throw LuaTypeError("Unsupported function found in call to 'PushLuaValue()': "
                           "a native function without an address");
    case Failure::TooDeep:
        throw LuaTypeError("Unsupported table found in call to 'PushLuaValue()': tables nested deeper than " +
                           std::to_string(maxTableDepth) + " levels");
    case Failure::NotATable: throw TypeMismatchError("table", ctx.typeName ? ctx.typeName : "no value");
    case Failure::None: break;
    }
    throw LuaError("Unknown Lua return code passed to 'LuaBinding::Impl::ThrowOnLuaError()'.");
}

int AppendDumpedChunk(lua_State*, const void* piece, std::size_t size, void* callable) {
    // No exception may unwind through lua_dump; the 1 stops the dump and convertFunction reports
    // it as a LuaMemoryError.
    try {
        static_cast<LuaCallable*>(callable)->appendBytes(piece, size);
        return 0;
    } catch (...) {
        return 1;
    }
}

const char* ReadChunkOnce(lua_State*, void* callable, std::size_t* size) {
    auto* source = static_cast<const LuaCallable*>(callable);
    // A null piece of size 0 tells lua_load that the chunk has ended.
    if (source->handedOut()) {
        *size = 0;
        return nullptr;
    }
    source->setHandedOut(true);
    *size = source->chunk().size();
    return source->chunk().data();
}

} // namespace Impl

namespace {

using Ancestors = std::vector<const void*>;

LuaValue convert(lua_State* L, int index, Ancestors& ancestors);

// Only tables still being converted are listed in `ancestors`: one reached twice through sibling
// entries is converted twice, while a cycle is refused. `index` must be absolute, since the loop
// pushes onto the stack.
LuaValue convertTable(lua_State* L, int index, Ancestors& ancestors) {
    const void* identity = lua_topointer(L, index);
    if (std::find(ancestors.begin(), ancestors.end(), identity) != ancestors.end())
        throw LuaTypeError("Unsupported table found in call to 'ToLuaValue()': the table contains itself");
    if (ancestors.size() >= static_cast<std::size_t>(maxTableDepth))
        throw LuaTypeError("Unsupported table found in call to 'ToLuaValue()': tables nested deeper than " +
                           std::to_string(maxTableDepth) + " levels");
    Impl::RequireStack(L, 3);
    ancestors.push_back(identity);
    LuaValueMap map;
    lua_pushnil(L);
    while (lua_next(L, index) != 0) {
        int top = lua_gettop(L);
        LuaValue value = convert(L, top, ancestors);
        LuaValue key = convert(L, top - 1, ancestors);
        // Replaces the earlier entry when two keys convert to equal values, as the integers 2^53
        // and 2^53 + 1 do once they are doubles.
        map.insert_or_assign(std::move(key), std::move(value));
        lua_pop(L, 1);
    }
    ancestors.pop_back();
    return LuaValue(std::move(map));
}

LuaValue convertFunction(lua_State* L, int index) {
    if (lua_iscfunction(L, index)) {
        LuaCallable callable(lua_tocfunction(L, index));
        // A non-null name means at least one upvalue. Its value cannot be carried along, so the
        // callable is marked here and refused only when pushed or called.
        if (lua_getupvalue(L, index, 1) != nullptr) {
            lua_pop(L, 1);
            callable.setUpvaluesLost(true);
        }
        return LuaValue(std::move(callable));
    }
    Impl::RequireStack(L, 1);
    LuaCallable callable{std::string()};
    lua_pushvalue(L, index);
    // Strip 0 keeps the debug information; the values of upvalues are not part of a dump.
    int status = lua_dump(L, Impl::AppendDumpedChunk, &callable, 0);
    lua_pop(L, 1);
    if (status != 0) throw LuaMemoryError("not enough memory");
    return LuaValue(std::move(callable));
}

LuaValue convert(lua_State* L, int index, Ancestors& ancestors) {
    int kind = index == 0 ? LUA_TNONE : lua_type(L, index);
    switch (kind) {
    case LUA_TNIL: return LuaValue();
    case LUA_TBOOLEAN: return LuaValue(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
        if (lua_isinteger(L, index)) return LuaValue(static_cast<double>(lua_tointeger(L, index)));
        return LuaValue(static_cast<double>(lua_tonumber(L, index)));
    // lua_tolstring is called on real strings only: on a number key it would change the stack slot
    // to a string and confuse lua_next.
    case LUA_TSTRING: {
        std::size_t length = 0;
        const char* bytes = lua_tolstring(L, index, &length);
        return LuaValue(bytes, length);
    }
    case LUA_TTABLE: return convertTable(L, index, ancestors);
    case LUA_TFUNCTION: return convertFunction(L, index);
    case LUA_TUSERDATA: return LuaValue(LuaDataBlock(lua_touserdata(L, index), lua_rawlen(L, index)));
    default:
        throw LuaTypeError("Unsupported type found in call to 'ToLuaValue()': " + std::to_string(kind) +
                           " (typename: '" + lua_typename(L, kind) + "')");
    }
}

} // namespace

// An index that names no stack slot (nor a pseudo-index) as 0, which holds no value.
static int checkedIndex(lua_State* L, int index) {
    // Registry and upvalue pseudo-indices lie at or below LUA_REGISTRYINDEX and stay as they are.
    if (index <= LUA_REGISTRYINDEX) return index;
    int top = lua_gettop(L);
    // With 5 values on the stack, -1 becomes 5, -5 becomes 1 and -6 becomes 0.
    if (index < 0) return -index > top ? 0 : top + 1 + index;
    return index > top ? 0 : index;
}

namespace Impl {

// Has no StackRestorer: after a throw inside a table the caller must drop the leftover entries and
// the unfinished `ancestors`.
LuaValue ConvertWithin(lua_State* L, int index, std::vector<const void*>& ancestors) {
    return convert(L, checkedIndex(L, index), ancestors);
}

} // namespace Impl

void PushLuaValue(lua_State* L, const LuaValue& value) {
    Impl::StackRestorer restore(L);
    Impl::RequireStack(L, 3);
    Impl::ProtectedContext ctx;
    Impl::PushArgs args{&value, &ctx};
    lua_pushcfunction(L, Impl::pushTrampoline);
    lua_pushlightuserdata(L, &args);
    int status = lua_pcall(L, 1, 1, 0);
    if (status != LUA_OK) Impl::ThrowProtectedFailure(L, status, ctx);
    restore.dismiss();
}

LuaValue ToLuaValue(lua_State* L, int index) {
    // An exception in the middle of a table leaves lua_next's key and value behind; this removes
    // them.
    Impl::StackRestorer restore(L);
    int absolute = checkedIndex(L, index);
    std::vector<const void*> ancestors;
    return convert(L, absolute, ancestors);
}

} // namespace LuaBinding
