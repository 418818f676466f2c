#include "luabinding/luastate.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "luabinding/chunkinfo.h"
#include "luabinding/luaconvert.h"
#include "luabinding/luaprotected.h"

namespace LuaBinding {

namespace {

using Impl::Failure;
using Impl::ProtectedContext;

// Lua functions with more upvalues than this are loaded afresh on every call
// (a chunk has at most 200 locals to make fresh upvalue cells from).
constexpr int maxRefreshedUpvalues = 200;
// Loaded forms kept per interpreter before the cache starts over.
constexpr std::size_t maxLoadedChunks = 256;

int openLibsTrampoline(lua_State* L) {
    luaL_openlibs(L);
    return 0;
}

struct LoadArgs {
    bool isText;
    const std::string* textOrPath;
    ProtectedContext* ctx;
};

int loadTrampoline(lua_State* L) {
    auto* args = static_cast<LoadArgs*>(lua_touserdata(L, 1));
    int status = args->isText
                     ? luaL_loadbufferx(L, args->textOrPath->data(), args->textOrPath->size(), "line", nullptr)
                     : luaL_loadfilex(L, args->textOrPath->c_str(), nullptr);
    if (status != LUA_OK) {
        args->ctx->status = status;
        lua_error(L);
    }
    return 1;
}

struct CallArgs {
    const LuaValueList* params;
    ProtectedContext* ctx;
};

// Pushes `count` arguments after the function at the top and calls it; inside a trampoline.
template <typename Argument, typename Push>
int pushAndCall(lua_State* L, const Argument* args, std::size_t count, ProtectedContext& ctx, int base, Push push) {
    if (count > static_cast<std::size_t>(LUAI_MAXSTACK) || !lua_checkstack(L, static_cast<int>(count) + 3))
        Impl::RaiseFailure(L, ctx, Failure::StackFull);
    for (std::size_t i = 0; i < count; ++i) push(args[i]);
    lua_call(L, static_cast<int>(count), LUA_MULTRET);
    return lua_gettop(L) - base;
}

// Pushes the parameters after the function at the top and calls it; inside a trampoline.
int pushParamsAndCall(lua_State* L, const LuaValueList& params, ProtectedContext& ctx, int base) {
    return pushAndCall(L, params.data(), params.size(), ctx, base,
                       [&](const LuaValue& param) { Impl::PushRaw(L, param, ctx, 0); });
}

// Stack: 1 the arguments record, 2 the function.
int callTrampoline(lua_State* L) {
    auto* args = static_cast<CallArgs*>(lua_touserdata(L, 1));
    return pushParamsAndCall(L, *args->params, *args->ctx, 1);
}

} // namespace

// The parameters of one invoke: a value list, or borrowed arguments when values is null.
struct Impl::InvokeParams {
    const LuaValueList* values;
    const LuaArgument* arguments;
    std::size_t count;
};

namespace {

struct InvokeArgs {
    const LuaCallable* callable;
    const Impl::InvokeParams* params;
    ProtectedContext* ctx;
    int ref;           // registry reference of the loaded form, or LUA_NOREF
    int upvalues;      // its upvalue count
    bool freshCells;   // new cells for every call; else its own are reset
    bool keptValues;   // its cells keep the values of its first load: nothing to do
    std::vector<Impl::UpvalueCells>* cells;  // the cell sources, sized past that count
    bool remember;     // keep the form loaded by this call
    int newRef;        // set when this call kept a loaded form
    int newUpvalues;
};

// Sets of `count` cells one holder carries: as many as its maker's locals allow.
int cellSetsPerHolder(int count) { return maxRefreshedUpvalues / count; }

// Writes the chunk that returns a holder: a function with `cells` fresh upvalue
// cells, all nil. Writes into `buffer`; returns the length.
std::size_t writeMakerChunk(char* buffer, int cells) {
    std::size_t length = 0;
    auto put = [&](const char* text) {
        std::size_t n = std::strlen(text);
        std::memcpy(buffer + length, text, n);
        length += n;
    };
    auto putNames = [&]() {
        for (int i = 1; i <= cells; ++i) {
            char reversed[4];
            int digits = 0;
            for (int v = i; v > 0; v /= 10) reversed[digits++] = static_cast<char>('0' + v % 10);
            buffer[length++] = i > 1 ? ',' : ' ';
            buffer[length++] = 'a';
            while (digits > 0) buffer[length++] = reversed[--digits];
        }
    };
    put("local");
    putNames();
    put(" return function() return");
    putNames();
    put(" end");
    return length;
}

// Gives the loaded function at `fn` fresh upvalue cells: the globals in the first,
// nil in every other, exactly as a fresh load would. The cells are taken from a
// holder made by the maker chunk, one unused set per call; a used-up holder is
// replaced by a new one. A function that defines no functions keeps its cells,
// their values reset; one that also stores into none of them leaves them as its
// first load set them, which is what every fresh load gives.
void refreshUpvalues(lua_State* L, InvokeArgs& args, int fn) {
    if (args.keptValues) return;
    if (!lua_checkstack(L, 3)) Impl::RaiseFailure(L, *args.ctx, Failure::StackFull);
    if (!args.freshCells) {
        // No closure of an earlier call can hold these cells: resetting their
        // values is all a fresh load would give.
        for (int i = 2; i <= args.upvalues; ++i) {
            lua_pushnil(L);
            lua_setupvalue(L, fn, i);
        }
        lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
        lua_setupvalue(L, fn, 1);
        return;
    }
    const std::size_t slot = static_cast<std::size_t>(args.upvalues);
    if ((*args.cells)[slot].left == 0) {
        if ((*args.cells)[slot].maker == LUA_NOREF) {
            char chunk[maxRefreshedUpvalues * 10 + 64];
            std::size_t length =
                writeMakerChunk(chunk, args.upvalues * cellSetsPerHolder(args.upvalues));
            if (luaL_loadbufferx(L, chunk, length, "=upvalues", "t") != LUA_OK) lua_error(L);
            lua_pushvalue(L, -1);
            (*args.cells)[slot].maker = luaL_ref(L, LUA_REGISTRYINDEX);
        } else {
            lua_rawgeti(L, LUA_REGISTRYINDEX, (*args.cells)[slot].maker);
        }
        lua_call(L, 0, 1);
        // Read again after the call: a finalizer it ran may have used the sources.
        Impl::UpvalueCells& cells = (*args.cells)[slot];
        lua_pushvalue(L, -1);
        if (cells.holder == LUA_NOREF)
            cells.holder = luaL_ref(L, LUA_REGISTRYINDEX);
        else
            lua_rawseti(L, LUA_REGISTRYINDEX, cells.holder);
        cells.left = cellSetsPerHolder(args.upvalues);
    } else {
        lua_rawgeti(L, LUA_REGISTRYINDEX, (*args.cells)[slot].holder);
    }
    Impl::UpvalueCells& cells = (*args.cells)[slot];
    const int holder = lua_gettop(L);
    const int first = (cells.left - 1) * args.upvalues;
    --cells.left;
    for (int i = 1; i <= args.upvalues; ++i) lua_upvaluejoin(L, fn, i, holder, first + i);
    lua_pop(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    lua_setupvalue(L, fn, 1);
}

// Stack: 1 the arguments record.
int invokeTrampoline(lua_State* L) {
    auto* args = static_cast<InvokeArgs*>(lua_touserdata(L, 1));
    ProtectedContext& ctx = *args->ctx;
    const LuaCallable& callable = *args->callable;
    if (!lua_checkstack(L, 4)) Impl::RaiseFailure(L, ctx, Failure::StackFull);
    if (callable.kind() == LuaCallable::NativeFunction) {
        if (callable.upvaluesLost()) Impl::RaiseFailure(L, ctx, Failure::LostUpvalues);
        if (callable.cFunction() == nullptr) Impl::RaiseFailure(L, ctx, Failure::NullFunction);
        lua_pushcfunction(L, callable.cFunction());
    } else if (args->ref != LUA_NOREF) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, args->ref);
        if (args->upvalues > 0) refreshUpvalues(L, *args, lua_gettop(L));
    } else {
        Impl::LoadChunk(L, callable, ctx);
        if (args->remember) {
            lua_Debug info;
            lua_pushvalue(L, -1);
            lua_getinfo(L, ">u", &info);
            if (info.nups <= maxRefreshedUpvalues) {
                lua_pushvalue(L, -1);
                args->newUpvalues = info.nups;
                args->newRef = luaL_ref(L, LUA_REGISTRYINDEX);
            }
        }
    }
    const Impl::InvokeParams& params = *args->params;
    if (params.values != nullptr) return pushParamsAndCall(L, *params.values, ctx, 1);
    return pushAndCall(L, params.arguments, params.count, ctx, 1, [L](const LuaArgument& arg) { arg.push(L); });
}

struct BusyMark {
    explicit BusyMark(int* counter) : counter_(counter) {
        if (counter_) ++*counter_;
    }
    ~BusyMark() {
        if (counter_) --*counter_;
    }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;
    int* counter_;
};

// Converts the stack entries above `base` first to last.
LuaValueList collectResults(lua_State* L, int base) {
    int top = lua_gettop(L);
    LuaValueList results;
    results.reserve(static_cast<std::size_t>(top - base));
    for (int i = base + 1; i <= top; ++i) results.push_back(ToLuaValue(L, i));
    return results;
}

} // namespace

LuaState::LuaState(bool openStdLibs) : L_(luaL_newstate()), ownsState_(true) {
    if (L_ == nullptr) throw LuaError("Error opening Lua state.");
    if (openStdLibs) {
        lua_pushcfunction(L_, openLibsTrampoline);
        int status = lua_pcall(L_, 0, 0, 0);
        if (status != LUA_OK) {
            lua_close(L_);
            L_ = nullptr;
            throw LuaError("Error opening Lua state.");
        }
    }
}

LuaState::LuaState(lua_State* existing, bool openStdLibs) : L_(existing), ownsState_(false) {
    if (L_ == nullptr) throw LuaError("Constructor of 'LuaState' got a NULL pointer.");
    if (openStdLibs) {
        Impl::StackRestorer restore(L_);
        Impl::RequireStack(L_, 1);
        lua_pushcfunction(L_, openLibsTrampoline);
        Impl::ThrowOnLuaError(L_, lua_pcall(L_, 0, 0, 0));
    }
}

LuaState::~LuaState() {
    if (L_ == nullptr) return;
    if (ownsState_) {
        lua_close(L_);
    } else {
        forgetLoaded();
    }
}

LuaValueList LuaState::runChunk(bool isText, const std::string& textOrPath) {
    Impl::StackRestorer restore(L_);
    Impl::RequireStack(L_, 3);
    ProtectedContext ctx;
    LoadArgs args{isText, &textOrPath, &ctx};
    lua_pushcfunction(L_, loadTrampoline);
    lua_pushlightuserdata(L_, &args);
    int status = lua_pcall(L_, 1, 1, 0);
    if (status != LUA_OK) Impl::ThrowProtectedFailure(L_, status, ctx);
    Impl::ThrowOnLuaError(L_, lua_pcall(L_, 0, LUA_MULTRET, 0));
    return collectResults(L_, restore.top());
}

LuaValueList LuaState::invoke(const LuaCallable& callable, const LuaValueList& params, std::string_view) {
    return invokeWith(callable, Impl::InvokeParams{&params, nullptr, params.size()});
}

LuaValueList LuaState::invoke(const LuaCallable& callable, const LuaArgument* args, std::size_t count,
                              std::string_view) {
    return invokeWith(callable, Impl::InvokeParams{nullptr, args, count});
}

LuaValueList LuaState::invokeWith(const LuaCallable& callable, const Impl::InvokeParams& params) {
    Impl::StackRestorer restore(L_);
    Impl::RequireStack(L_, 3);
    ProtectedContext ctx;
    InvokeArgs args{&callable, &params, &ctx, LUA_NOREF, 0, true, false, &upvalueCells_, false, LUA_NOREF, 0};
    LoadedChunk* entry = nullptr;
    if (callable.kind() == LuaCallable::LuaFunction) {
        entry = findLoaded(callable);
        if (entry == nullptr) {
            args.remember = true;
        } else if (entry->busy == 0) {
            // A call in progress keeps its cells: a nested call of it loads afresh.
            if (upvalueCells_.size() <= static_cast<std::size_t>(entry->upvalues))
                upvalueCells_.resize(static_cast<std::size_t>(entry->upvalues) + 1);
            args.ref = entry->ref;
            args.upvalues = entry->upvalues;
            args.freshCells = entry->freshCells;
            args.keptValues = entry->keptValues;
        }
    }
    int status;
    {
        BusyMark busy(entry != nullptr ? &entry->busy : nullptr);
        lua_pushcfunction(L_, invokeTrampoline);
        lua_pushlightuserdata(L_, &args);
        status = lua_pcall(L_, 1, LUA_MULTRET, 0);
    }
    if (args.newRef != LUA_NOREF) rememberLoaded(callable, args.newRef, args.newUpvalues);
    if (status != LUA_OK) Impl::ThrowProtectedFailure(L_, status, ctx);
    return collectResults(L_, restore.top());
}

LuaKeyPath LuaState::operator[](const std::string& name) const { return LuaKeyPath(L_, LuaValue(name)); }

LuaValueMap LuaState::globalTable() const {
    Impl::StackRestorer restore(L_);
    Impl::RequireStack(L_, 3);
    lua_rawgeti(L_, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    int globals = lua_gettop(L_);
    std::vector<const void*> ancestors{lua_topointer(L_, globals)};
    LuaValueMap map;
    lua_pushnil(L_);
    while (lua_next(L_, globals) != 0) {
        int top = lua_gettop(L_);
        if (lua_type(L_, top - 1) == LUA_TSTRING) {
            std::size_t length = 0;
            const char* key = lua_tolstring(L_, top - 1, &length);
            if ((length == 2 && std::memcmp(key, "_G", 2) == 0) || (length == 7 && std::memcmp(key, "package", 7) == 0)) {
                lua_pop(L_, 1);
                continue;
            }
        }
        LuaValue value = Impl::ConvertWithin(L_, top, ancestors);
        LuaValue key = Impl::ConvertWithin(L_, top - 1, ancestors);
        map.insert_or_assign(std::move(key), std::move(value));
        lua_pop(L_, 1);
    }
    return map;
}

void LuaState::registerFunction(const std::string& name, lua_CFunction fn) { (*this)[name] = LuaValue(fn); }

LuaState::LoadedChunk* LuaState::findLoaded(const LuaCallable& callable) {
    const std::uint64_t identity = callable.identity();
    if (identity == lastIdentity_) return lastLoaded_;
    auto range = loaded_.equal_range(callable.chunkHash());
    for (auto it = range.first; it != range.second; ++it) {
        if (it->second.bytes == callable.chunk()) {
            lastIdentity_ = identity;
            lastLoaded_ = &it->second;
            return lastLoaded_;
        }
    }
    return nullptr;
}

void LuaState::rememberLoaded(const LuaCallable& callable, int ref, int upvalues) {
    try {
        if (loaded_.size() >= maxLoadedChunks) {
            lastIdentity_ = 0;
            lastLoaded_ = nullptr;
            for (auto it = loaded_.begin(); it != loaded_.end();) {
                if (it->second.busy == 0) {
                    luaL_unref(L_, LUA_REGISTRYINDEX, it->second.ref);
                    it = loaded_.erase(it);
                } else {
                    ++it;
                }
            }
        }
        const Impl::ChunkFacts facts = Impl::chunkFacts(callable.chunk());
        auto it = loaded_.emplace(callable.chunkHash(),
                                  LoadedChunk{callable.chunk(), ref, upvalues, 0, facts.definesFunctions,
                                              !facts.definesFunctions && !facts.setsUpvalues});
        lastIdentity_ = callable.identity();
        lastLoaded_ = &it->second;
    } catch (...) {
        luaL_unref(L_, LUA_REGISTRYINDEX, ref);
    }
}

void LuaState::forgetLoaded() noexcept {
    for (auto& entry : loaded_) luaL_unref(L_, LUA_REGISTRYINDEX, entry.second.ref);
    loaded_.clear();
    lastIdentity_ = 0;
    lastLoaded_ = nullptr;
    for (const Impl::UpvalueCells& cells : upvalueCells_) {
        if (cells.maker != LUA_NOREF) luaL_unref(L_, LUA_REGISTRYINDEX, cells.maker);
        if (cells.holder != LUA_NOREF) luaL_unref(L_, LUA_REGISTRYINDEX, cells.holder);
    }
    upvalueCells_.clear();
}

namespace Impl {

LuaValueList CallStackTopFunction(lua_State* L, const LuaValueList& params) {
    int function = lua_gettop(L);
    StackRestorer restore(L, function - 1);
    if (function == 0 || lua_type(L, function) != LUA_TFUNCTION)
        throw TypeMismatchError("function", lua_typename(L, function == 0 ? LUA_TNONE : lua_type(L, function)));
    RequireStack(L, 3);
    ProtectedContext ctx;
    CallArgs args{&params, &ctx};
    lua_pushcfunction(L, callTrampoline);
    lua_pushlightuserdata(L, &args);
    lua_pushvalue(L, function);
    int status = lua_pcall(L, 2, LUA_MULTRET, 0);
    if (status != LUA_OK) ThrowProtectedFailure(L, status, ctx);
    return collectResults(L, function);
}

} // namespace Impl
} // namespace LuaBinding
