// LuaState: running scripts, errors, key paths, globals and conversions.
#include <gtest/gtest.h>

#include <ostream>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "luabinding/luabinding.h"

namespace LuaBinding {
// Readable values in test failures (defined in test_luaprint.cpp).
void PrintTo(const LuaValue& value, std::ostream* out);
} // namespace LuaBinding

using namespace LuaBinding;

namespace {

// A script file that is removed again when the object goes.
class ScriptFile {
public:
    // Creates the file under a unique name and writes the text at once, so it can be run as soon
    // as the constructor is done. An unset or empty TMPDIR falls back to /tmp.
    explicit ScriptFile(const std::string& text) {
        const char* dir = std::getenv("TMPDIR");
        path_ = std::string(dir && *dir ? dir : "/tmp") + "/svtluaXXXXXX";
        // mkstemp replaces the six X characters in place, so it needs the string's own buffer, and
        // path_ holds the real name afterwards.
        int fd = mkstemp(&path_[0]);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        close(fd);
    }
    ~ScriptFile() { std::remove(path_.c_str()); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Turns the outcome of an action into text that can be compared. The expected class is tried
// first; another standard exception gets a prefix, so it cannot pass for the right one even with
// an equal message, and a normal return gives "no exception".
template <typename Error>
std::string messageOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    } catch (const std::exception& e) {
        return std::string("wrong exception: ") + e.what();
    }
    return "no exception";
}

// A text shorter than the prefix compares unequal, so it gives false without a separate length
// check.
bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

} // namespace

TEST(LuaStateRun, ReturnsEveryResultInOrder) {
    LuaState state;
    lua_State* L = state.handle();
    int before = lua_gettop(L);
    // The flag says that the string is the script itself; with false it is taken as the path of a
    // file.
    LuaValueList results = state.runChunk(true, "return 1, 'a', {2}");
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0], LuaValue(1));
    EXPECT_EQ(results[1], LuaValue("a"));
    EXPECT_EQ(results[2][1], LuaValue(2));
    EXPECT_EQ(lua_gettop(L), before);
    // A script without a return gives an empty list, not a list with one nil.
    EXPECT_TRUE(state.runText("x = 1").empty());
}

TEST(LuaStateRun, RunsFilesAndKeepsTheirGlobals) {
    ScriptFile script("Description = 'C'\nreturn 2 * 21\n");
    LuaState state;
    LuaValueList results = state.runFile(script.path());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].toNumber(), 42);
    // The global set by the file is still there after the run has ended.
    EXPECT_EQ(state["Description"].read().toString(), "C");
}

TEST(LuaStateRun, StandardLibrariesAreOpenOnlyWhenAsked) {
    LuaState with(true);
    EXPECT_EQ(with.runText("return string.upper('a'), utf8.char(65), type(debug), type(io), type(os)"),
              (LuaValueList{"A", "A", "table", "table", "table"}));
    LuaState without(false);
    // Without the libraries even string is missing, and reading an absent global gives nil instead
    // of an error.
    EXPECT_TRUE(without["string"].read().isNil());
}

TEST(LuaStateErrors, StatusesBecomeExceptionsWithTheirMessages) {
    ScriptFile badFile("x = = 1\n");
    struct Case {
        const char* name;
        bool isText;
        std::string chunk;
        std::function<std::string(LuaState&, bool, const std::string&)> run;
        std::function<bool(const std::string&)> check;
    };
    // The argument is used just for its type. The returned runner executes the chunk and expects
    // exactly this class, so a case fails if the status is mapped to another one.
    auto as = [](auto tag) {
        using Error = decltype(tag);
        return [](LuaState& s, bool isText, const std::string& chunk) {
            return messageOf<Error>([&] { s.runChunk(isText, chunk); });
        };
    };
    // The returned check copies the expected text, because the parameter may refer to a temporary
    // string that is gone by the time the check runs.
    auto is = [](const std::string& expected) { return [expected](const std::string& m) { return m == expected; }; };
    auto starts = [](const std::string& prefix) { return [prefix](const std::string& m) { return startsWith(m, prefix); }; };
    // Numbers are usable as messages and appear as Lua writes them: 3.0 keeps its fraction and
    // 2^60 is shortened to 14 digits. Tables, booleans and nil give the fixed text instead. 'a\0b'
    // reads as a, since what() returns a C string that ends at the NUL. An oversized string.rep
    // counts as a run-time error, not as a memory error.
    const std::vector<Case> cases = {
        {"syntax error names the chunk line", true, "x = = 1", as(LuaSyntaxError("")), starts("[string \"line\"]:1:")},
        {"syntax error on line 2", true, "x = 1\nlocal = 2", as(LuaSyntaxError("")), starts("[string \"line\"]:2:")},
        {"run-time error string", true, "error('boom')", as(LuaRunTimeError("")), is("[string \"line\"]:1: boom")},
        {"error string without position", true, "error('plain', 0)", as(LuaRunTimeError("")), is("plain")},
        {"table error value", true, "error({})", as(LuaRunTimeError("")), is(Impl::noErrorInformation)},
        {"nil error value", true, "error()", as(LuaRunTimeError("")), is(Impl::noErrorInformation)},
        {"boolean error value", true, "error(true)", as(LuaRunTimeError("")), is(Impl::noErrorInformation)},
        {"integer error value", true, "error(42)", as(LuaRunTimeError("")), is("42")},
        {"float error value", true, "error(4.5)", as(LuaRunTimeError("")), is("4.5")},
        {"integral float error value", true, "error(3.0)", as(LuaRunTimeError("")), is("3.0")},
        {"huge float error value", true, "error(2^60)", as(LuaRunTimeError("")), is("1.1529215046068e+18")},
        {"message cut at NUL", true, "error('a\\0b', 0)", as(LuaRunTimeError("")), is("a")},
        {"arithmetic on nil", true, "local t = nil; return t.x", as(LuaRunTimeError("")), starts("[string \"line\"]:1:")},
        {"missing file", false, "/nonexistent/dir/none.lua", as(LuaFileError("")), starts("cannot open /nonexistent/dir/none.lua")},
        {"directory as file", false, "/tmp", as(LuaFileError("")), starts("cannot read /tmp")},
        {"syntax error in a file names it", false, badFile.path(), as(LuaSyntaxError("")), starts(badFile.path() + ":1:")},
        {"string too large", true, "return string.rep('x', 1 << 62)", as(LuaRunTimeError("")), starts("[string \"line\"]:1:")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LuaState state;
        lua_pushinteger(state.handle(), 7); // something below the chunk
        std::string message = c.run(state, c.isText, c.chunk);
        EXPECT_TRUE(c.check(message)) << message;
        // Only the number pushed before the run may be left, so the error value has been taken off
        // the stack too.
        EXPECT_EQ(lua_gettop(state.handle()), 1);
    }
}

TEST(LuaStateErrors, EveryStatusMapsToItsClass) {
    LuaState state;
    lua_State* L = state.handle();
    // Pushes a message, hands over the status and names the class that was thrown. The handler for
    // LuaError has to come last: it is the base class and would catch the others first.
    auto thrownFor = [&](int status) -> std::string {
        lua_pushstring(L, "msg");
        try {
            Impl::ThrowOnLuaError(L, status);
        } catch (const LuaRunTimeError&) {
            return "run";
        } catch (const LuaSyntaxError&) {
            return "syntax";
        } catch (const LuaMemoryError&) {
            return "memory";
        } catch (const LuaErrorError&) {
            return "error";
        } catch (const LuaFileError&) {
            return "file";
        } catch (const LuaError& e) {
            return e.what();
        }
        // Reached only when nothing was thrown. In that case the message is left on the stack and
        // has to be removed here, while a throwing call takes it off itself, as the final height
        // of 0 shows.
        lua_pop(L, 1);
        return "none";
    };
    EXPECT_EQ(thrownFor(LUA_OK), "none");
    EXPECT_EQ(thrownFor(LUA_ERRRUN), "run");
    EXPECT_EQ(thrownFor(LUA_ERRSYNTAX), "syntax");
    EXPECT_EQ(thrownFor(LUA_ERRMEM), "memory");
    EXPECT_EQ(thrownFor(LUA_ERRERR), "error");
    EXPECT_EQ(thrownFor(LUA_ERRFILE), "file");
    // A status without a class of its own gives the base class with a fixed text, and the pushed
    // message is not used.
    EXPECT_EQ(thrownFor(LUA_YIELD), "Unknown Lua return code passed to 'LuaBinding::Impl::ThrowOnLuaError()'.");
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaStateConstruct, WrappingConstructor) {
    EXPECT_EQ(messageOf<LuaError>([] { LuaState s(nullptr, true); }), "Constructor of 'LuaState' got a NULL pointer.");
    lua_State* L = luaL_newstate();
    {
        LuaState wrapped(L, true);
        // The wrapper must not close an interpreter it was given. Everything after this block
        // relies on that, and the test closes the interpreter itself.
        EXPECT_FALSE(wrapped.ownsState());
        wrapped.runText("answer = 42");
        LuaCallable f = wrapped.runText("return function() return answer end")[0].toCallable();
        EXPECT_EQ(wrapped.invoke(f, {}), LuaValueList{42});
    }
    lua_getglobal(L, "answer"); // the wrapped interpreter is still open
    EXPECT_EQ(lua_tointeger(L, -1), 42);
    lua_close(L);
}

TEST(LuaKeyPathTest, ReadsAndMissingLinks) {
    LuaState state;
    lua_State* L = state.handle();
    state.runText("Keywords = { { Id = 1, List = {'if', 'else'} } }; n = 5");
    EXPECT_EQ(state["Keywords"][1]["Id"].read(), LuaValue(1));
    EXPECT_EQ(state["Keywords"][1]["List"][2].read().toString(), "else");
    // A missing last key is an ordinary nil. A missing link before it is an error, as the cases
    // below show.
    EXPECT_TRUE(state["Keywords"][2].read().isNil());
    EXPECT_TRUE(state["Undefined"].read().isNil());

    struct Case {
        const char* name;
        LuaKeyPath path;
        const char* found;
    };
    // Building these paths does not touch the interpreter, so nothing throws until read() walks
    // them. The kind found is that of the value standing where a table was needed, such as the
    // number in n.
    const std::vector<Case> cases = {
        {"through an absent global", state["Missing"][1]["Id"], "nil"},
        {"through a number", state["n"]["x"], "number"},
        {"through an absent entry", state["Keywords"][2]["Id"], "nil"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.path.read();
            ADD_FAILURE() << "no exception";
        } catch (const TypeMismatchError& e) {
            EXPECT_EQ(e.expectedKind(), "table");
            EXPECT_EQ(e.foundKind(), c.found);
        }
        EXPECT_EQ(lua_gettop(L), 0);
    }
    // The keys include the name of the global at the front.
    EXPECT_EQ(state["Keywords"][1].keys(), (LuaValueList{"Keywords", 1}));
}

TEST(LuaKeyPathTest, AssignmentCreatesEntries) {
    LuaState state;
    state.runText("t = {}; n = 3");
    LuaKeyPath entry = state["t"]["new"];
    // Assigning to a path object stores into the Lua table it leads to and does not make the
    // variable stand for something else.
    EXPECT_EQ(entry = LuaValue("v"), LuaValue("v"));
    EXPECT_EQ(state.runText("return t.new")[0].toString(), "v");
    state["g"] = 12;
    EXPECT_EQ(state.runText("return g + 1")[0].toNumber(), 13);
    try {
        state["n"]["x"] = 1;
        ADD_FAILURE() << "no exception";
    } catch (const TypeMismatchError& e) {
        // A path assignment needs a table before its last key and does not replace the number 3
        // with one.
        EXPECT_EQ(e.foundKind(), "number");
    }
    EXPECT_EQ(lua_gettop(state.handle()), 0);
}

TEST(LuaKeyPathTest, WalksAreNotRaw) {
    // Both handlers leave a visible trace: a read through __index appends an exclamation mark and
    // a write through __newindex doubles the number, so 4 is stored as 8. Raw access would give
    // nil and 4.
    LuaState state;
    state.runText("proxy = setmetatable({}, { __index = function(_, k) return k .. '!' end,"
                  "  __newindex = function(t, k, v) rawset(t, k, v * 2) end })");
    EXPECT_EQ(state["proxy"]["hi"].read().toString(), "hi!");
    state["proxy"]["x"] = 4;
    // rawget goes past the handlers and shows what was really stored.
    EXPECT_EQ(state.runText("return rawget(proxy, 'x')")[0].toNumber(), 8);
}

TEST(LuaKeyPathTest, SeesCurrentContents) {
    LuaState state;
    // The path is made before cfg exists and looks it up on each read, so it follows the later
    // replacement of the whole table.
    LuaKeyPath path = state["cfg"]["level"];
    state.runText("cfg = { level = 1 }");
    EXPECT_EQ(path.read(), LuaValue(1));
    state.runText("cfg = { level = 2 }");
    EXPECT_EQ(path.read(), LuaValue(2));
}

TEST(LuaKeyPathTest, CallsFunctionsWithEveryArity) {
    LuaState state;
    lua_State* L = state.handle();
    // pack returns the number of its arguments before the arguments themselves, so a lost or an
    // added one shows even if it is nil.
    state.runText("function pack(...) return select('#', ...), ... end; lib = { twice = function(x) return x * 2 end }");
    EXPECT_EQ(state["pack"](), LuaValueList{0});
    EXPECT_EQ(state["pack"](1), (LuaValueList{1, 1}));
    EXPECT_EQ(state["pack"](1, "b"), (LuaValueList{2, 1, "b"}));
    EXPECT_EQ(state["pack"](1, 2, 3), (LuaValueList{3, 1, 2, 3}));
    EXPECT_EQ(state["pack"](1, 2, 3, 4), (LuaValueList{4, 1, 2, 3, 4}));
    EXPECT_EQ(state["pack"](1, 2, 3, 4, 5), (LuaValueList{5, 1, 2, 3, 4, 5}));
    // A list is spread into separate arguments. Both nils have to arrive, so the count is 2.
    EXPECT_EQ(state["pack"](LuaValueList{LuaValue(), LuaValue()}), (LuaValueList{2, LuaValue(), LuaValue()}));
    EXPECT_EQ(state["lib"]["twice"](21), LuaValueList{42});
    try {
        // The missing function is noticed before the call and reported as a type mismatch rather
        // than as a Lua run-time error.
        state["missing"](1);
        ADD_FAILURE() << "no exception";
    } catch (const TypeMismatchError& e) {
        EXPECT_EQ(e.expectedKind(), "function");
        EXPECT_EQ(e.foundKind(), "nil");
    }
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaKeyPathTest, PushWalksLeaveOneValue) {
    LuaState state;
    lua_State* L = state.handle();
    state.runText("a = { b = { c = 'deep' } }");
    // The walk passes through a and b, but their tables must not stay on the stack, so the height
    // is 1 afterwards.
    state["a"]["b"]["c"].pushValue();
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_STREQ(lua_tostring(L, -1), "deep");
    // Stops one key early and leaves the table that holds c, which the lookup of c below confirms.
    state["a"]["b"]["c"].pushContainingTable();
    EXPECT_EQ(lua_gettop(L), 2);
    lua_getfield(L, -1, "c");
    EXPECT_STREQ(lua_tostring(L, -1), "deep");
    lua_settop(L, 0);
    state["x"].pushContainingTable(); // the global table
    // Fetches the global table from the registry, so that the comparison does not depend on the
    // name _G.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    EXPECT_TRUE(lua_rawequal(L, -1, -2));
}

TEST(LuaStateGlobals, CopyLeavesOutSelfReferences) {
    LuaState state;
    state.runText("mine = { 1, 2 }");
    LuaValueMap globals = state.globalTable();
    EXPECT_EQ(globals.count("string"), 1u);
    EXPECT_EQ(globals.count("math"), 1u);
    EXPECT_EQ(globals.count("_G"), 0u);
    // package is left out because package.loaded leads back to the global table, which would make
    // the copy contain itself.
    EXPECT_EQ(globals.count("package"), 0u);
    EXPECT_EQ(globals["mine"][2], LuaValue(2));
    EXPECT_DOUBLE_EQ(globals["math"]["pi"].toNumber(), 3.141592653589793);
    EXPECT_EQ(lua_gettop(state.handle()), 0);
}

TEST(LuaStateGlobals, UnconvertibleGlobalThrows) {
    LuaState state;
    state.runText("worker = coroutine.create(function() end)");
    // One global that cannot be converted fails the whole copy; it is not skipped silently.
    EXPECT_EQ(messageOf<LuaTypeError>([&] { state.globalTable(); }),
              "Unsupported type found in call to 'ToLuaValue()': 8 (typename: 'thread')");
    // The thread is removed first, so that the alias is what fails now. A reference to the global
    // table under a name other than _G is not left out and is refused.
    state.runText("worker = nil; alias = _G");
    EXPECT_THROW(state.globalTable(), LuaTypeError);
    EXPECT_EQ(lua_gettop(state.handle()), 0);
}

TEST(LuaConvert, TablesRoundTrip) {
    LuaState state;
    lua_State* L = state.handle();
    LuaValue value = state.runText("return { 's', flag = true, [2.5] = { nested = 'x' } }")[0];
    const LuaValueMap& map = value.tableView();
    ASSERT_EQ(map.size(), 3u);
    // The map is sorted, with numbers before strings, so the keys come as 1, 2.5 and "flag"
    // whatever order Lua walks the table in.
    auto it = map.begin();
    EXPECT_EQ(it->first, LuaValue(1));
    EXPECT_EQ((++it)->first, LuaValue(2.5));
    EXPECT_EQ((++it)->first, LuaValue("flag"));

    PushLuaValue(L, value);
    EXPECT_EQ(lua_gettop(L), 1);
    // Reading converts the value and leaves it on the stack, so the height is still 1 and the
    // value can be stored as a global next.
    EXPECT_EQ(ToLuaValue(L, -1), value);
    EXPECT_EQ(lua_gettop(L), 1);
    lua_setglobal(L, "back");
    EXPECT_EQ(state.runText("return back[1], back.flag, back[2.5].nested"), (LuaValueList{"s", true, "x"}));
}

TEST(LuaConvert, ScalarsAndStrings) {
    LuaState state;
    lua_State* L = state.handle();
    LuaValueList values = state.runText("return nil, false, 2^53 + 1, -0.5, 'a\\0b', math.maxinteger");
    ASSERT_EQ(values.size(), 6u);
    EXPECT_TRUE(values[0].isNil());
    EXPECT_EQ(values[1], LuaValue(false));
    EXPECT_EQ(values[2].toNumber(), 9007199254740992.0); // precision lost beyond 2^53
    EXPECT_EQ(values[3].toNumber(), -0.5);
    EXPECT_EQ(values[4].toString(), std::string("a\0b", 3));
    // The largest integer is 2^63 - 1, which a double cannot hold. Both sides round to 2^63 and so
    // compare equal.
    EXPECT_EQ(values[5].toNumber(), 9223372036854775807.0);
    // The length is passed along, otherwise the string would end at the NUL and have 1 byte
    // instead of 3.
    PushLuaValue(L, LuaValue("x\0y", 3));
    std::size_t length = 0;
    lua_tolstring(L, -1, &length);
    EXPECT_EQ(length, 3u);
}

TEST(LuaConvert, NumbersArePushedAsFloats) {
    LuaState state;
    state.runText("function label(n) return 'line ' .. n end; t = { [21] = 'found' }"
                  "function lookup(n) return t[n] end; function kind(n) return math.type(n) end");
    // A whole number pushed from C++ is a float in Lua, so it gains ".0" when joined to text.
    // Scripts that build text from numbers see this difference.
    EXPECT_EQ(state["label"](21), LuaValueList{"line 21.0"});
    // The entry is still found, because Lua turns a float key with a whole value into the integer
    // key.
    EXPECT_EQ(state["lookup"](21), LuaValueList{"found"});
    EXPECT_EQ(state["kind"](21), LuaValueList{"float"});
}

TEST(LuaConvert, NilKeysAreSkippedWhenPushing) {
    LuaState state;
    LuaValueMap map;
    // The C++ map accepts nil as a key, but a Lua table raises an error for it. The entry is
    // dropped, so one entry is counted on the Lua side.
    map[LuaValue()] = "lost";
    map["kept"] = 1;
    state["t"] = LuaValue(map);
    EXPECT_EQ(state.runText("local n = 0; for _ in pairs(t) do n = n + 1 end; return n, t.kept"), (LuaValueList{1, 1}));
}

TEST(LuaConvert, UserDataKeepsBytesNotMetatable) {
    LuaState state;
    lua_State* L = state.handle();
    void* memory = lua_newuserdatauv(L, 4, 1);
    // The third byte is zero, so a conversion that treated the block as text would lose the end.
    std::memcpy(memory, "\x01\x02\0\x04", 4);
    luaL_newmetatable(L, "probe");
    lua_setmetatable(L, -2);
    LuaValue value = ToLuaValue(L, -1);
    lua_pop(L, 1);
    ASSERT_EQ(value.type(), LUA_TUSERDATA);
    EXPECT_EQ(value.toDataBlock(), LuaDataBlock("\x01\x02\0\x04", 4));
    PushLuaValue(L, value);
    EXPECT_EQ(lua_rawlen(L, -1), 4u);
    EXPECT_EQ(std::memcmp(lua_touserdata(L, -1), "\x01\x02\0\x04", 4), 0);
    // lua_getmetatable returns 0 and pushes nothing when there is no metatable, so the copy is
    // still on top for the next line.
    EXPECT_EQ(lua_getmetatable(L, -1), 0);
    EXPECT_EQ(ToLuaValue(L, -1), value);
    lua_pop(L, 1);

    LuaDataBlock pointer(sizeof(void*));
    void* self = &state;
    // The block holds the address itself, not a copy of the object it refers to.
    std::memcpy(pointer.data(), &self, sizeof self);
    state["SV_Instance"] = LuaValue(pointer);
    std::size_t size = 0;
    void* found = GlobalUserData(L, "SV_Instance", &size);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(size, sizeof(void*));
    void* back = nullptr;
    // The pointer found leads to the bytes of the userdata, so the stored address has to be copied
    // out of them before it can be compared.
    std::memcpy(&back, found, sizeof back);
    EXPECT_EQ(back, self);
    // For an absent global the size is set to 0 as well, so the value left by the lookup before
    // does not survive.
    EXPECT_EQ(GlobalUserData(L, "Absent", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(lua_gettop(L), 0);
}

TEST(LuaNative, CallProtectedCatchesErrors) {
    LuaState state;
    lua_State* L = state.handle();
    // This number has to be the only value left at the end, after a successful call and a failed
    // one.
    lua_pushinteger(L, 7);
    // A lambda without captures converts to a plain C function pointer, which is what the
    // interpreter accepts.
    const lua_CFunction setsGlobal = [](lua_State* S) {
        lua_pushinteger(S, 42);
        lua_setglobal(S, "Marked");
        return 0;
    };
    EXPECT_TRUE(CallProtected(L, setsGlobal));
    EXPECT_EQ(state["Marked"].read(), LuaValue(42));
    const lua_CFunction raises = [](lua_State* S) { return luaL_error(S, "refused"); };
    // The error is reported by the return value alone. Its message must not stay on the stack, as
    // the height check below shows.
    EXPECT_FALSE(CallProtected(L, raises));
    // A null interpreter gives false, and the function is not run.
    EXPECT_FALSE(CallProtected(nullptr, setsGlobal));
    ASSERT_EQ(lua_gettop(L), 1);
    EXPECT_EQ(lua_tointeger(L, 1), 7);
}

TEST(LuaConvert, UnsupportedKindsAreRefused) {
    LuaState state;
    lua_State* L = state.handle();
    // A light userdata is a bare pointer without a size, so there are no bytes to copy. Lua uses
    // the name 'userdata' for both kinds, and the number 2 tells them apart.
    lua_pushlightuserdata(L, &state);
    EXPECT_EQ(messageOf<LuaTypeError>([&] { ToLuaValue(L, -1); }),
              "Unsupported type found in call to 'ToLuaValue()': 2 (typename: 'userdata')");
    lua_newthread(L);
    EXPECT_EQ(messageOf<LuaTypeError>([&] { ToLuaValue(L, -1); }),
              "Unsupported type found in call to 'ToLuaValue()': 8 (typename: 'thread')");
    // The stack holds two values at this point, so 5 lies above its top and -9 below its bottom.
    // Both are reported as no value instead of being read.
    EXPECT_EQ(messageOf<LuaTypeError>([&] { ToLuaValue(L, 5); }),
              "Unsupported type found in call to 'ToLuaValue()': -1 (typename: 'no value')");
    EXPECT_EQ(messageOf<LuaTypeError>([&] { ToLuaValue(L, -9); }),
              "Unsupported type found in call to 'ToLuaValue()': -1 (typename: 'no value')");
    EXPECT_EQ(lua_gettop(L), 2);
}
