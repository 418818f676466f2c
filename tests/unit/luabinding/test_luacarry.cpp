// Function values carried from one interpreter to another and invoked there.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "luabinding/luabinding.h"

namespace LuaBinding {
// Readable values in test failures (defined in test_luaprint.cpp).
void PrintTo(const LuaValue& value, std::ostream* out);
} // namespace LuaBinding

using namespace LuaBinding;

namespace {

// Takes functions out of one interpreter as LuaCallable values and invokes them in a second one,
// checking results, errors and the stack height. A Lua function travels as its dumped chunk, so
// the values of its upvalues stay behind: on loading, the first upvalue receives the globals of
// the calling interpreter and the others start as nil. Several scripts therefore mention a global
// before their own local, which makes _ENV upvalue 1. Native functions travel as a bare address
// and are refused if they had upvalues. The re-entry test has to set two file-wide pointers before
// its native function is called.
int twice(lua_State* L) {
    lua_pushnumber(L, 2 * luaL_checknumber(L, 1));
    return 1;
}

// Runs the script and takes its first result, so the script has to return a function.
LuaCallable functionFrom(LuaState& state, const std::string& script) {
    return state.runText(script)[0].toCallable();
}

// The interpreter and callable that the re-entering native below uses.
LuaState* reentryState = nullptr;
// Points at the test's local callable, so it is valid only while that test runs, and the test
// resets it at its end.
const LuaCallable* reentryCallable = nullptr;

// Invokes the shared callable again while an outer call of it is still running. An exception is
// caught here and reported as false, so that it does not unwind through the interpreter's frames
// of the outer call.
int reenter(lua_State* L) {
    double depth = lua_tonumber(L, 1);
    bool failed = false;
    try {
        reentryState->invoke(*reentryCallable, {depth}, "nested call");
    } catch (...) {
        failed = true;
    }
    lua_pushboolean(L, failed ? 0 : 1);
    return 1;
}

} // namespace

TEST(LuaCarry, FunctionFromOneInterpreterRunsInAnother) {
    LuaState source, target;
    LuaCallable doubler = functionFrom(source, "return function(x) return x * 2 end");
    EXPECT_EQ(doubler.kind(), LuaCallable::LuaFunction);
    int before = lua_gettop(target.handle());
    EXPECT_EQ(target.invoke(doubler, {21}, "test call"), LuaValueList{42});
    EXPECT_EQ(lua_gettop(target.handle()), before);
}

TEST(LuaCarry, ArgumentsAndResultsInOrder) {
    LuaState source, target;
    LuaCallable f = functionFrom(source, "return function(...) local t = {...}; return #t, 'end', ... end");
    // The table holds three values, so the function returns 3, 'end' and then the arguments
    // unchanged.
    EXPECT_EQ(target.invoke(f, {"a", true, 3.5}), (LuaValueList{3, "end", "a", true, 3.5}));
    EXPECT_EQ(target.invoke(f, {}), (LuaValueList{0, "end"}));
    LuaCallable join = functionFrom(source, "return function(line, t) return 'n=' .. line .. ' ' .. t.k end");
    LuaValueMap arg{{"k", "v"}};
    // The number arrives in Lua as a float, hence 21.0 in the joined text.
    EXPECT_EQ(target.invoke(join, {21, LuaValue(arg)}), LuaValueList{"n=21.0 v"});
}

TEST(LuaCarry, FunctionSeesTheCallingInterpreterGlobals) {
    LuaState source, target;
    source.runText("who = 'source'");
    target.runText("who = 'target'");
    LuaCallable f = functionFrom(source, "return function() return who end");
    // who is looked up through _ENV, which is bound anew in the interpreter that makes the call,
    // so the same callable gives a different answer in each.
    EXPECT_EQ(target.invoke(f, {}), LuaValueList{"target"});
    EXPECT_EQ(source.invoke(f, {}), LuaValueList{"source"});
}

TEST(LuaCarry, LocalOfTheDefiningScriptIsLost) {
    LuaState source, target;
    LuaCallable counter = functionFrom(source, "local n = 0; return function() n = n + 1; return n end");
    // n is the function's only upvalue and so takes the place meant for _ENV. n + 1 then does
    // arithmetic on a table and raises an error.
    EXPECT_THROW(target.invoke(counter, {}), LuaRunTimeError); // n is the global table here
    EXPECT_EQ(lua_gettop(target.handle()), 0);
}

TEST(LuaCarry, EveryCallStartsWithFreshUpvalues) {
    LuaState source, target;
    // Upvalue 1 is _ENV (print comes first), upvalue 2 the local n.
    LuaCallable bump = functionFrom(source, "local n; return function() local p = print; n = (n or 0) + 1; return n end");
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // n is nil at the start of each call, so (nil or 0) + 1 gives 1. A cell kept from the call
        // before would give 2.
        EXPECT_EQ(target.invoke(bump, {}), LuaValueList{1});
    }
    // A call that replaces its environment must not leave it to the next call.
    target.runText("marker = 'global'");
    LuaCallable swap = functionFrom(source, "return function() local seen = marker; _ENV = { marker = 'stale' }; return seen end");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(target.invoke(swap, {}), LuaValueList{"global"});
    }
}

TEST(LuaCarry, ClosuresMadeByEarlierCallsKeepTheirOwnCells) {
    LuaState source, target;
    // The first call stores 10 in its cell and leaves behind a closure that shares this cell. The
    // second call must work on another cell: if it reused the first, saved() would return 20
    // instead of 10.
    LuaCallable remember = functionFrom(source,
                                        "local cell\n"
                                        "return function(v)\n"
                                        "  local g = _G\n"
                                        "  cell = v\n"
                                        "  if g.saved == nil then g.saved = function() return cell end end\n"
                                        "  return cell\n"
                                        "end");
    EXPECT_EQ(target.invoke(remember, {10}), LuaValueList{10});
    EXPECT_EQ(target.invoke(remember, {20}), LuaValueList{20});
    EXPECT_EQ(target["saved"](), LuaValueList{10});
}

TEST(LuaCarry, NestedCallOfTheSameFunctionKeepsTheOuterCells) {
    LuaState source, target;
    LuaCallable f = functionFrom(source,
                                 "local depth\n"
                                 "return function(d)\n"
                                 "  local g = _G\n"
                                 "  depth = d\n"
                                 "  if d > 0 then g.reenter(d - 1) end\n"
                                 "  return depth\n"
                                 "end");
    reentryState = &target;
    reentryCallable = &f;
    target.registerFunction("reenter", &reenter);
    // The calls nest with d = 3, 2, 1 and 0, each storing its d before going deeper. If they
    // shared one cell, the innermost call would leave 0 there and the outermost would return 0
    // instead of 3.
    EXPECT_EQ(target.invoke(f, {3}), LuaValueList{3});
    EXPECT_EQ(target.invoke(f, {2}), LuaValueList{2});
    reentryState = nullptr;
    reentryCallable = nullptr;
}

TEST(LuaCarry, ErrorsOfInvokedFunctions) {
    LuaState source, target;
    LuaCallable failing = functionFrom(source, "return function(x) if x then error('bad ' .. x, 0) end return 'ok' end");
    // The second round shows that a raised error does not spoil the function for later calls.
    // Level 0 in error() keeps the position out of the message, so the text can be compared
    // exactly.
    for (int i = 0; i < 2; ++i) {
        try {
            target.invoke(failing, {"input"});
            ADD_FAILURE() << "no exception";
        } catch (const LuaRunTimeError& e) {
            EXPECT_STREQ(e.what(), "bad input");
        }
        EXPECT_EQ(target.invoke(failing, {}), LuaValueList{"ok"});
    }
    // The explicit length keeps the bytes behind the embedded NUL: 4 of signature, 2 of header and
    // 7 of text make 13.
    LuaCallable corrupt(std::string("\x1bLua\x54\x00garbage", 13));
    EXPECT_THROW(target.invoke(corrupt, {}), LuaSyntaxError);
    // Pushing has to load the chunk as well, so bad bytes show up here with the same exception as
    // on a call.
    EXPECT_THROW(PushLuaValue(target.handle(), LuaValue(corrupt)), LuaSyntaxError);
    LuaCallable badText(std::string("return +"));
    try {
        target.invoke(badText, {});
        ADD_FAILURE() << "no exception";
    } catch (const LuaSyntaxError& e) {
        EXPECT_NE(std::string(e.what()).find("LuaBinding Lua chunk"), std::string::npos) << e.what();
    }
    EXPECT_EQ(lua_gettop(target.handle()), 0);
}

TEST(LuaCarry, TextChunksAreAcceptedAsFunctions) {
    LuaState state;
    // A text chunk is itself a vararg function, so the argument 6 arrives in its ... and comes
    // back after the 5.
    EXPECT_EQ(state.invoke(LuaCallable(std::string("return 5, ...")), {6}), (LuaValueList{5, 6}));
}

TEST(LuaCarry, FunctionsInsideTablesAndAsArguments) {
    LuaState source, target;
    LuaValue hooks = source.runText("return { add = function(a, b) return a + b end }")[0];
    target["hooks"] = hooks;
    EXPECT_EQ(target.runText("return hooks.add(2, 3)"), LuaValueList{5});
    target.runText("function apply(f, x) return f(x) end");
    LuaCallable square = functionFrom(source, "return function(x) return x * x end");
    EXPECT_EQ(target["apply"](LuaValue(square), 7), LuaValueList{49});
}

TEST(LuaCarry, ManyDistinctFunctionsInOneInterpreter) {
    LuaState source, target;
    std::vector<LuaCallable> functions;
    for (int i = 0; i < 300; ++i)
        functions.push_back(functionFrom(source, "return function() return " + std::to_string(i) + " end"));
    // In the second round each function runs again after 299 others, so a mix-up of loaded
    // functions would show as another function's number.
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 300; ++i) ASSERT_EQ(target.invoke(functions[i], {}), LuaValueList{i});
    }
}

TEST(LuaCarry, NativeFunctionsTravelAsAddresses) {
    LuaState source, target;
    source.registerFunction("twice", &twice);
    LuaValue native = source["twice"].read();
    ASSERT_EQ(native.type(), LUA_TFUNCTION);
    EXPECT_EQ(native.toCallable().kind(), LuaCallable::NativeFunction);
    // The address is valid in any interpreter of this process, so a native function without
    // upvalues needs nothing else to run elsewhere.
    EXPECT_EQ(native.toCallable().cFunction(), &twice);
    EXPECT_FALSE(native.toCallable().upvaluesLost());
    target["double"] = native;
    EXPECT_EQ(target.runText("return double(4)"), LuaValueList{8});
    EXPECT_EQ(target.invoke(native.toCallable(), {5}), LuaValueList{10});

    LuaValue libraryNative = source["math"]["abs"].read();
    EXPECT_EQ(target.invoke(libraryNative.toCallable(), {-3}), LuaValueList{3});
}

TEST(LuaCarry, NativeClosuresAreRefusedNotCrashed) {
    LuaState source, target;
    // The iterator keeps the string, the pattern and its position in upvalues. Its address alone
    // would run without them, so the callable is marked and refused.
    LuaValue iterator = source.runText("return string.gmatch('a b', '%a')")[0];
    ASSERT_EQ(iterator.type(), LUA_TFUNCTION);
    const LuaCallable& closure = iterator.toCallable();
    EXPECT_EQ(closure.kind(), LuaCallable::NativeFunction);
    EXPECT_TRUE(closure.upvaluesLost());
    lua_State* L = target.handle();
    // With a value already on the stack, the check for height 1 tells a restored stack from an
    // emptied one.
    lua_pushinteger(L, 1);
    EXPECT_THROW(target.invoke(closure, {}), LuaTypeError);
    EXPECT_THROW(PushLuaValue(L, iterator), LuaTypeError);
    EXPECT_THROW(target["it"] = iterator, LuaTypeError);
    EXPECT_EQ(lua_gettop(L), 1);
    // The refused assignment must not have created the global.
    EXPECT_TRUE(target["it"].read().isNil());
    // A copy keeps the mark.
    LuaValue copy = iterator;
    EXPECT_TRUE(copy.toCallable().upvaluesLost());
    EXPECT_THROW(target.invoke(LuaCallable(static_cast<lua_CFunction>(nullptr)), {}), LuaTypeError);
}
