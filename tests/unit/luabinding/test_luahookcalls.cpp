// Repeated calls of one function the way the engine's hooks make them: borrowed
// arguments, the kept loaded form and the fresh upvalue cells of every call.
#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>

#include "luabinding/luabinding.h"

namespace LuaBinding {
// Readable values in test failures (defined in test_luaprint.cpp).
void PrintTo(const LuaValue& value, std::ostream* out);
} // namespace LuaBinding

using namespace LuaBinding;

namespace {

LuaCallable functionFrom(LuaState& state, const std::string& script) {
    return state.runText(script)[0].toCallable();
}

// A function of `count` upvalues, _ENV first, each a counter local to its chunk:
// every call returns the sum of the counters after bumping each, so a cell left
// over from an earlier call shows as a sum above `count`.
std::string countersChunk(int count) {
    std::string script = "local ";
    for (int i = 2; i <= count; ++i) script += (i > 2 ? ",c" : "c") + std::to_string(i);
    if (count < 2) script = "";
    script += " return function() local sum = select('#', print)\n";
    for (int i = 2; i <= count; ++i) {
        const std::string name = "c" + std::to_string(i);
        script += name + " = (" + name + " or 0) + 1; sum = sum + " + name + "\n";
    }
    script += "return sum end";
    return script;
}

} // namespace

TEST(LuaHookCalls, BorrowedArgumentsArriveAsTheEqualValues) {
    LuaState state;
    LuaCallable describe = functionFrom(
        state, "return function(...) local out = {} for i = 1, select('#', ...) do local v = select(i, ...)\n"
               "  out[#out + 1] = (math.type(v) or type(v)) .. ':' .. tostring(v) .. (type(v) == 'string' and ('#' .. #v) or '') end\n"
               "  return table.concat(out, ' ') end");
    const std::string token("a\0b", 3);
    const LuaArgument args[] = {LuaArgument(), true, false, 7, 2.5, static_cast<unsigned char>(200), -3LL,
                                token, std::string_view("xy"), "text"};
    const LuaValueList expected{"nil:nil boolean:true boolean:false float:7.0 float:2.5 float:200.0 float:-3.0 "
                                "string:a" + std::string(1, '\0') + "b#3 string:xy#2 string:text#4"};
    EXPECT_EQ(state.invoke(describe, args, std::size(args)), expected);
    const LuaValueList sameAsValues{LuaValue(), true, false, 7, 2.5, 200, -3LL, token, "xy", "text"};
    EXPECT_EQ(state.invoke(describe, sameAsValues), expected);
    EXPECT_EQ(state.invoke(describe, args, 0), LuaValueList{""});
    EXPECT_EQ(lua_gettop(state.handle()), 0);
}

TEST(LuaHookCalls, ErrorsWithBorrowedArgumentsRestoreTheStack) {
    LuaState state;
    LuaCallable fail = functionFrom(state, "return function(token) error('bad ' .. token, 0) end");
    const std::string token = "while";
    const LuaArgument args[] = {token};
    for (int i = 0; i < 3; ++i) {
        try {
            state.invoke(fail, args, 1);
            ADD_FAILURE() << "no error";
        } catch (const LuaRunTimeError& error) {
            EXPECT_STREQ(error.what(), "bad while");
        }
        EXPECT_EQ(lua_gettop(state.handle()), 0);
    }
}

// Each upvalue count takes its cells from shared holders; calls well past a
// holder's supply, alternating between counts, must still start from fresh cells.
TEST(LuaHookCalls, CellsStayFreshAcrossManyCallsOfEveryUpvalueCount) {
    LuaState source, target;
    for (int count : {1, 2, 3, 7, 67, 200}) {
        SCOPED_TRACE(count);
        LuaCallable counters = functionFrom(source, countersChunk(count));
        LuaCallable other = functionFrom(source, countersChunk(count == 1 ? 2 : 1));
        for (int call = 0; call < 450; ++call) {
            ASSERT_EQ(target.invoke(counters, {}), LuaValueList{count}) << "call " << call;
            if (call % 7 == 0) ASSERT_EQ(target.invoke(other, {}), LuaValueList{count == 1 ? 2 : 1});
        }
    }
    EXPECT_EQ(lua_gettop(target.handle()), 0);
}

TEST(LuaHookCalls, ClosuresOfEarlierCallsKeepTheirCellsPastAHolder) {
    LuaState source, target;
    target.runText("kept = {}");
    LuaCallable keep = functionFrom(source,
                                    "return function(i)\n"
                                    "  kept[i] = function() return _ENV end\n"
                                    "  _ENV = { i = i }\n"
                                    "end");
    for (int i = 1; i <= 450; ++i) target.invoke(keep, {i});
    LuaValueList results = target.runText("for i = 1, #kept do if kept[i]().i ~= i then return i end end return 0");
    EXPECT_EQ(results, LuaValueList{0});
}

// The kept loaded form is found by the callable's identity: a changed, copied,
// moved or replaced callable must never run another one's chunk.
TEST(LuaHookCalls, ChangedCallablesRunTheirOwnChunk) {
    LuaState source, target;
    LuaCallable one = functionFrom(source, "return function() return 'one', who end");
    LuaCallable two = functionFrom(source, "return function() return 'two', who end");
    target.runText("who = 'target'");

    LuaCallable hook = one;
    EXPECT_EQ(target.invoke(hook, {}), (LuaValueList{"one", "target"}));
    hook.setBytes(two.data(), two.size());
    EXPECT_EQ(target.invoke(hook, {}), (LuaValueList{"two", "target"}));
    hook = one;
    EXPECT_EQ(target.invoke(hook, {}), (LuaValueList{"one", "target"}));
    LuaCallable moved = std::move(hook);
    EXPECT_EQ(target.invoke(moved, {}), (LuaValueList{"one", "target"}));
    moved = two;
    EXPECT_EQ(target.invoke(moved, {}), (LuaValueList{"two", "target"}));

    // A callable made where an earlier one lived.
    for (int i = 0; i < 3; ++i) {
        auto* slot = new LuaCallable(i % 2 == 0 ? one : two);
        EXPECT_EQ(target.invoke(*slot, {})[0], LuaValue(i % 2 == 0 ? "one" : "two"));
        delete slot;
    }
}

TEST(LuaHookCalls, ManyFunctionsThenTheFirstAgain) {
    LuaState source, target;
    LuaCallable first = functionFrom(source, "return function() return 'first' end");
    EXPECT_EQ(target.invoke(first, {}), LuaValueList{"first"});
    // Enough distinct functions to make the interpreter drop its kept forms.
    for (int i = 0; i < 300; ++i) {
        LuaCallable f = functionFrom(source, "return function() return " + std::to_string(i) + " end");
        ASSERT_EQ(target.invoke(f, {}), LuaValueList{i});
    }
    EXPECT_EQ(target.invoke(first, {}), LuaValueList{"first"});
    EXPECT_EQ(target.invoke(first, {}), LuaValueList{"first"});
}

// A function that replaces its _ENV starts every call with the globals again,
// as a fresh load does; one that never stores into an upvalue keeps them as
// loaded.
TEST(LuaHookCalls, EveryCallStartsWithTheGlobals) {
    LuaState source, target;
    target.runText("marker = 'global'");
    LuaCallable replace = functionFrom(source, "return function() local seen = marker; _ENV = { marker = 'own' } return seen end");
    LuaCallable read = functionFrom(source, "return function() return marker end");
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(target.invoke(replace, {}), LuaValueList{"global"}) << "call " << call;
        EXPECT_EQ(target.invoke(read, {}), LuaValueList{"global"}) << "call " << call;
    }
    target.runText("marker = 'changed'");
    EXPECT_EQ(target.invoke(read, {}), LuaValueList{"changed"});
    EXPECT_EQ(target.invoke(replace, {}), LuaValueList{"changed"});
}
