// Failures leave the interpreter usable: stack restored, no abort, no endless recursion.
#include <gtest/gtest.h>

#include <ostream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "luabinding/luabinding.h"

namespace LuaBinding {
// Readable values in test failures (defined in test_luaprint.cpp).
void PrintTo(const LuaValue& value, std::ostream* out);
} // namespace LuaBinding

using namespace LuaBinding;

namespace {

// Provokes failures of many kinds and checks that each arrives as a C++ exception, that the stack
// keeps its earlier contents and that the interpreter still runs scripts afterwards. The first
// test drives a table of actions, each in a new interpreter with two marker values on the stack.
// The later ones look closely at single limits: strict globals, tables that contain themselves,
// nesting depth, stack room and errors raised in native code. This script makes undefined globals
// raise errors; level 2 blames the code that touched the global rather than the handler.
const char* const strictGlobals =
    "setmetatable(_G, {\n"
    "  __index = function(_, k) error('undefined variable ' .. tostring(k), 2) end,\n"
    "  __newindex = function(_, k) error('assignment to undeclared ' .. tostring(k), 2) end })";

// Builds the value from the inside out: chain(0) is the plain string and chain(2) is { next = {
// next = 'leaf' } }, so depth equals the number of tables.
LuaValue chain(int depth) {
    LuaValue value("leaf");
    for (int i = 0; i < depth; ++i) value = LuaValue(LuaValueMap{{"next", value}});
    return value;
}

} // namespace

TEST(LuaRobust, StackUnchangedAfterEveryFailure) {
    struct Case {
        const char* name;
        const char* setup;
        std::function<void(LuaState&)> action;
    };
    // Each action must throw by itself and leave nothing of its own on the stack. Setup scripts
    // run before the markers are pushed, and an empty setup is skipped.
    const std::vector<Case> cases = {
        {"syntax error", "", [](LuaState& s) { s.runText("x = = 1"); }},
        {"run-time error", "", [](LuaState& s) { s.runText("error('x')"); }},
        {"table error value", "", [](LuaState& s) { s.runText("error({})"); }},
        {"missing file", "", [](LuaState& s) { s.runFile("/nonexistent.lua"); }},
        {"unconvertible result", "", [](LuaState& s) { s.runText("return 1, coroutine.create(print)"); }},
        {"path through nil", "", [](LuaState& s) { s["a"]["b"]["c"].read(); }},
        {"assignment through number", "n = 1", [](LuaState& s) { s["n"]["x"] = 2; }},
        {"call of a non-function", "n = 1", [](LuaState& s) { s["n"](); }},
        {"call that raises", "function f() error('no') end", [](LuaState& s) { s["f"](1, 2); }},
        {"call with unconvertible result", "function f() return coroutine.create(print) end",
         [](LuaState& s) { s["f"](); }},
        {"invoke that raises", "", [](LuaState& s) {
             s.invoke(s.runText("return function() error('x') end")[0].toCallable(), {});
         }},
        {"invoke of a corrupt chunk", "", [](LuaState& s) { s.invoke(LuaCallable(std::string("\x1bLua!")), {}); }},
        {"invoke of a native closure", "", [](LuaState& s) {
             // gmatch returns a C function with upvalues. Converting it to a value succeeds, and
             // the refusal comes when it is invoked.
             s.invoke(s.runText("return string.gmatch('', '')")[0].toCallable(), {});
         }},
        {"push of a native closure", "", [](LuaState& s) {
             PushLuaValue(s.handle(), s.runText("return string.gmatch('', '')")[0]);
         }},
        {"push of a NaN key", "", [](LuaState& s) {
             // The C++ map accepts NaN as a key but a Lua table raises an error for it, so the
             // failure happens while the table is being filled.
             LuaValueMap map{{std::numeric_limits<double>::quiet_NaN(), 1}};
             PushLuaValue(s.handle(), LuaValue(map));
         }},
        {"NaN key in an argument", "function f() end", [](LuaState& s) {
             // Here the bad key sits one level down, so the function, the outer table and the
             // inner one are already under construction when the push fails.
             LuaValueMap map{{1, LuaValueMap{{std::numeric_limits<double>::quiet_NaN(), 1}}}};
             s["f"](LuaValue(map));
         }},
        {"cyclic table", "t = {}; t.self = t", [](LuaState& s) { s["t"].read(); }},
        {"cyclic global", "alias = _G", [](LuaState& s) { s.globalTable(); }},
        {"strict read", strictGlobals, [](LuaState& s) { s["undefinedName"].read(); }},
        {"strict write", strictGlobals, [](LuaState& s) { s["undefinedName"] = 1; }},
        {"strict call", strictGlobals, [](LuaState& s) { s["undefinedName"](); }},
        {"thread at index", "", [](LuaState& s) {
             lua_newthread(s.handle());
             lua_State* L = s.handle();
             int top = lua_gettop(L);
             // ToLuaValue leaves the value it was asked to read where it is, also when it throws.
             // The action pushed the thread itself and so has to remove it before passing the
             // exception on, or the height check would fail.
             try {
                 ToLuaValue(L, -1);
             } catch (...) {
                 lua_settop(L, top - 1);
                 throw;
             }
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LuaState state;
        lua_State* L = state.handle();
        if (*c.setup) state.runText(c.setup);
        lua_pushstring(L, "below");
        lua_pushinteger(L, 2);
        // The base class is enough here, since the cases raise different derived classes.
        EXPECT_THROW(c.action(state), LuaError);
        EXPECT_EQ(lua_gettop(L), 2);
        EXPECT_STREQ(lua_tostring(L, 1), "below");
        // The interpreter stays usable.
        EXPECT_EQ(state.runText("return 40 + 2"), LuaValueList{42});
    }
}

TEST(LuaRobust, StrictGlobalsGiveRunTimeErrors) {
    LuaState state;
    state.runText("defined = 'yes'");
    // The handlers go in after defined is set, because __newindex would refuse that assignment
    // otherwise. Existing globals are found without calling a handler.
    state.runText(strictGlobals);
    EXPECT_EQ(state["defined"].read().toString(), "yes");
    try {
        state["Description"].read();
        ADD_FAILURE() << "no exception";
    } catch (const LuaRunTimeError& e) {
        EXPECT_NE(std::string(e.what()).find("undefined variable Description"), std::string::npos) << e.what();
    }
    // The key path assigns with metamethods in effect, so the __newindex handler runs and its
    // error has to come out as an exception.
    EXPECT_THROW(state["Description"] = "x", LuaRunTimeError);
    // The copy of the globals reads raw and still works.
    LuaValueMap globals = state.globalTable();
    EXPECT_EQ(globals["defined"].toString(), "yes");
}

TEST(LuaRobust, SelfContainingTablesAreRefused) {
    struct Case {
        const char* name;
        const char* script;
    };
    // The cycle is closed through a value, through a deeper table, through a key and through an
    // array slot, so the conversion has to watch keys as well as values.
    const std::vector<Case> cases = {
        {"direct", "t = {}; t.self = t"},
        {"through another table", "t = { a = { b = {} } }; t.a.b.back = t"},
        {"as a key", "t = {}; t[t] = 1"},
        {"in an array", "t = { 1, 2 }; t[3] = t"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LuaState state;
        state.runText(c.script);
        try {
            state["t"].read();
            ADD_FAILURE() << "no exception";
        } catch (const LuaTypeError& e) {
            EXPECT_STREQ(e.what(), "Unsupported table found in call to 'ToLuaValue()': the table contains itself");
        }
    }
    // A table met twice without a cycle converts.
    LuaState state;
    // shared appears twice side by side and once more inside an inner table, but never inside
    // itself. Remembering all tables met so far, rather than those still being converted, would
    // refuse it wrongly.
    state.runText("shared = { 1 }; t = { a = shared, b = shared, { shared } }");
    LuaValue t = state["t"].read();
    EXPECT_EQ(t["a"], t["b"]);
    // t[1] is the inner table and t[1][1] the shared one in it.
    EXPECT_EQ(t[1][1], t["a"]);
}

TEST(LuaRobust, DeepNestingIsRefusedBothWays) {
    LuaState state;
    state.runText("function nest(n) local t = 'leaf' for i = 1, n do t = { next = t } end return t end");
    // The limit is inclusive: maxTableDepth nested tables convert and one more is refused. The
    // call with 100000 levels shows that the depth check stops the recursion long before the end.
    EXPECT_NO_THROW(state.runText("return nest(" + std::to_string(maxTableDepth) + ")"));
    EXPECT_THROW(state.runText("return nest(" + std::to_string(maxTableDepth + 1) + ")"), LuaTypeError);
    EXPECT_THROW(state.runText("return nest(100000)"), LuaTypeError);

    EXPECT_NO_THROW(state["ok"] = chain(maxTableDepth));
    // Follows the next links in Lua and counts them, which proves that the full depth arrived and
    // the leaf is still at the end.
    EXPECT_EQ(state.runText("local t, n = ok, 0 while type(t) == 'table' do t, n = t.next, n + 1 end return n, t"),
              (LuaValueList{maxTableDepth, "leaf"}));
    EXPECT_THROW(state["deep"] = chain(maxTableDepth + 1), LuaTypeError);
    EXPECT_EQ(lua_gettop(state.handle()), 0);
}

TEST(LuaRobust, ManyArgumentsAndResults) {
    LuaState state;
    state.runText("function count(...) return select('#', ...) end; function many(n) return table.unpack({}, 1, n) end");
    LuaValueList args(5000, LuaValue(1));
    EXPECT_EQ(state["count"](args), LuaValueList{5000});
    // Unpacking an empty table over 1 to n gives n nils, and they must all be counted as results,
    // trailing ones included.
    EXPECT_EQ(state["many"](7000).size(), 7000u);
    // Nearly fill the interpreter's stack: the next pushes cannot get their room.
    lua_State* L = state.handle();
    // Leaves at most 10000 free slots below the interpreter's limit, so the 20000 arguments that
    // follow cannot fit.
    const int filled = LUAI_MAXSTACK - 10000;
    ASSERT_TRUE(lua_checkstack(L, filled));
    for (int i = 0; i < filled; ++i) lua_pushnil(L);
    LuaValueList tooMany(20000, LuaValue());
    EXPECT_THROW(state["count"](tooMany), LuaMemoryError);
    // The nils are still there, so the failed call removed just what it had pushed itself.
    EXPECT_EQ(lua_gettop(L), filled);
    // Gives the room back, after which an ordinary call has to work again.
    lua_settop(L, 0);
    EXPECT_EQ(state["count"](1, 2), LuaValueList{2});
}

TEST(LuaRobust, ErrorsRaisedByNativeFunctionsStayInLua) {
    LuaState state;
    state.registerFunction("checked", [](lua_State* L) -> int {
        // Raises a Lua error for a text argument and then does not return. The call is made in
        // protected mode, so the error ends there and becomes an exception.
        luaL_checkinteger(L, 1);
        lua_pushboolean(L, 1);
        return 1;
    });
    EXPECT_EQ(state["checked"](3), LuaValueList{true});
    try {
        state["checked"]("text");
        ADD_FAILURE() << "no exception";
    } catch (const LuaRunTimeError& e) {
        EXPECT_NE(std::string(e.what()).find("number expected"), std::string::npos) << e.what();
    }
}
