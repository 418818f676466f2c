// The script functions AddKeyword, RemoveKeyword, AddPersistentState,
// OverrideParam and StoreValue: argument rules, the definition lookup,
// persistent-state snippets and the shared value store.
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/languagedefinition.h"
#include "definitions/scriptfunctions.h"
#include "definitions/valuestore.h"
#include "luabinding/luabinding.h"

using LuaBinding::LuaValue;
using sorvane::LanguageDefinition;

namespace {

std::string fixture(const std::string& name) {
    return std::string(SV_TEST_FIXTURES) + "/definitions/" + name;
}

// Runs a Lua expression in the interpreter and returns its one value.
LuaValue evaluate(LuaBinding::LuaState& state, const std::string& expression) {
    // The "return " in front turns an expression into a chunk that yields a value. Only the first
    // result is kept, and nil stands for none, so a call that returned nothing fails the boolean
    // type checks.
    const LuaBinding::LuaValueList results = state.runText("return " + expression);
    return results.empty() ? LuaValue() : results[0];
}

// Plug-ins and persistent state are static, so both are cleared before the load; otherwise
// snippets or functions from another test could take part. The definition is loaded from
// minimal.lang, has no keywords of its own, and lets tests count from zero.
class ScriptFunctions : public ::testing::Test {
protected:
    void SetUp() override {
        LanguageDefinition::syntaxUserFunctions.clear();
        LanguageDefinition::clearPersistentState();
        ASSERT_EQ(definition.load(fixture("minimal.lang"), "", 0), 0) << definition.luaErrorText();
    }
    void TearDown() override { LanguageDefinition::clearPersistentState(); }

    // The expression runs in the definition's own interpreter. This matters because the script
    // functions accept a definition only if its interpreter is the calling one.
    LuaValue call(const std::string& expression) { return evaluate(*definition.luaState(), expression); }

    LanguageDefinition definition;
};

TEST_F(ScriptFunctions, CalledWhileTheScriptRuns) {
    LanguageDefinition script;
    // The script calls the functions from its top level, so they must be registered before it
    // runs. Otherwise the name would be nil, the call would raise, and the load would return 3.
    ASSERT_EQ(script.load(fixture("script_functions.lang"), "", 0), 0) << script.luaErrorText();
    LuaBinding::LuaState& lua = *script.luaState();
    EXPECT_TRUE(lua["early"].read().toBool());
    EXPECT_FALSE(lua["wrongCount"].read().toBool());
    // Added before Keywords was read, so the list does not change its class.
    EXPECT_EQ(script.keywordClassOf("foo"), 3);
    EXPECT_EQ(script.keywordClassOf("baz"), 1);
    EXPECT_EQ(script.keywordClassOf("bar"), 0);
}

TEST_F(ScriptFunctions, AddKeywordArguments) {
    struct Case {
        const char* call;
        bool result;
        const char* keyword;  // the keyword expected afterwards; null: nothing added
        int classIndex;
    };
    // The class is cut toward zero before the range 1 to 26 is checked: 2.9 becomes 2 and passes,
    // -2.9 becomes -2 and fails. Numbers and numeric texts convert both ways, as Lua does, and a
    // keyword ends at its first NUL. 1e300 and NaN have no int value and are refused. The class is
    // stored as given, without the renumbering by first appearance that Ids get in the Keywords
    // list.
    const std::vector<Case> cases = {
        {"AddKeyword('alpha', 2)", true, "alpha", 2},
        {"AddKeyword('trunc', 2.9)", true, "trunc", 2},
        {"AddKeyword('negtrunc', -2.9)", false, nullptr, 0},
        {"AddKeyword('word', 'abc')", false, nullptr, 0},
        {"AddKeyword('numtext', '7')", true, "numtext", 7},
        {"AddKeyword(12, 5)", true, "12", 5},
        {"AddKeyword('last', 26)", true, "last", 26},
        {"AddKeyword('big', 27)", false, nullptr, 0},  // classes are kwa to kwz
        {"AddKeyword('zero', 0)", false, nullptr, 0},
        {"AddKeyword('cut\\0off', 4)", true, "cut", 4},
        {"AddKeyword('huge', 1e300)", false, nullptr, 0},
        {"AddKeyword('nan', 0/0)", false, nullptr, 0},
        {"AddKeyword('three', 1, 2)", false, nullptr, 0},
        {"AddKeyword('one')", false, nullptr, 0},
        {"AddKeyword()", false, nullptr, 0},
        {"AddKeyword({}, 1)", false, nullptr, 0},
        {"AddKeyword(nil, 1)", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        const std::size_t before = definition.keywords().size();
        const LuaValue result = call(c.call);
        // The type is checked first, because a refusal must be a real false and not nil or an
        // error.
        ASSERT_EQ(result.type(), LUA_TBOOLEAN);
        EXPECT_EQ(result.toBool(), c.result);
        if (c.keyword) {
            ASSERT_EQ(definition.keywords().count(c.keyword), 1u);
            EXPECT_EQ(definition.keywords().at(c.keyword), c.classIndex);
        } else {
            EXPECT_EQ(definition.keywords().size(), before);
        }
    }
    EXPECT_EQ(definition.keywords().count("three"), 0u);
}

TEST_F(ScriptFunctions, AddKeywordKeepsAnExistingClass) {
    EXPECT_TRUE(call("AddKeyword('kw', 1)").toBool());
    // The result says that the call was accepted, not that anything changed: the second call
    // returns true and the keyword keeps class 1.
    EXPECT_TRUE(call("AddKeyword('kw', 2)").toBool());
    EXPECT_EQ(definition.keywordClassOf("kw"), 1);
}

TEST_F(ScriptFunctions, RemoveKeyword) {
    definition.insertKeyword(2, "gone");
    definition.insertKeyword(2, "stays");
    EXPECT_TRUE(call("RemoveKeyword('gone')").toBool());
    EXPECT_EQ(definition.keywordClassOf("gone"), 0);
    // Removing an unknown keyword also counts as success. False is kept for a wrong number of
    // arguments, and then nothing is removed, as 'stays' shows.
    EXPECT_TRUE(call("RemoveKeyword('never')").toBool());
    EXPECT_FALSE(call("RemoveKeyword('stays', 1)").toBool());
    EXPECT_FALSE(call("RemoveKeyword()").toBool());
    EXPECT_EQ(definition.keywordClassOf("stays"), 2);
    EXPECT_EQ(definition.keywords().size(), 1u);
    // A removed keyword may come back with another class.
    EXPECT_TRUE(call("AddKeyword('gone', 3)").toBool());
    // Both removal and re-adding must reach the lookup behind keywordClassOf as well as the
    // keywords() map, or the two would give different answers.
    EXPECT_EQ(definition.keywordClassOf("gone"), 3);
    EXPECT_EQ(definition.keywordClassOf("stays"), 2);
}

TEST_F(ScriptFunctions, OverrideParam) {
    EXPECT_FALSE(definition.paramsChanged());
    EXPECT_TRUE(call("OverrideParam('format.spacer', 'x')").toBool());
    EXPECT_TRUE(definition.paramsChanged());
    EXPECT_EQ(LanguageDefinition::overrideParams.at("format.spacer"), "x");
    EXPECT_TRUE(call("OverrideParam('format.spacer', 5)").toBool());
    EXPECT_EQ(LanguageDefinition::overrideParams.at("format.spacer"), "5");
    // Taking the flag also resets it, so the second call gives false. paramsChanged() only looks,
    // which is why it could be asked before without losing the change.
    EXPECT_TRUE(definition.takeParamsChanged());
    EXPECT_FALSE(definition.takeParamsChanged());

    // Wrong counts and a table as value are refused before anything is stored, so neither the
    // shared map nor the flag changes.
    EXPECT_FALSE(call("OverrideParam('format.maskws')").toBool());
    EXPECT_FALSE(call("OverrideParam('format.maskws', 'true', 1)").toBool());
    EXPECT_FALSE(call("OverrideParam('format.maskws', {})").toBool());
    EXPECT_FALSE(definition.paramsChanged());
    EXPECT_EQ(LanguageDefinition::overrideParams.count("format.maskws"), 0u);

    // The flag belongs to the calling definition only.
    LanguageDefinition other;
    ASSERT_EQ(other.load(fixture("minimal.lang"), "", 0), 0);
    EXPECT_TRUE(evaluate(*other.luaState(), "OverrideParam('state.string.raw', 'true')").toBool());
    EXPECT_TRUE(other.paramsChanged());
    EXPECT_FALSE(definition.paramsChanged());
}

TEST_F(ScriptFunctions, AddPersistentStateKeyword) {
    EXPECT_TRUE(call("AddPersistentState('foo', 5)").toBool());
    EXPECT_EQ(definition.keywordClassOf("foo"), 5);
    // The call does two things: it adds the keyword to this definition now, and it records Lua
    // source that adds it again in a later load. The description is stored beside it, so the
    // source can be limited to the same language.
    EXPECT_EQ(LanguageDefinition::persistentSnippets,
              (std::vector<std::string>{"AddKeyword(\"foo\", 5)"}));
    EXPECT_EQ(LanguageDefinition::persistentDescriptions, (std::set<std::string>{"Minimal"}));
    EXPECT_TRUE(definition.hasPersistentState());

    // A keyword already known records nothing more.
    EXPECT_TRUE(call("AddPersistentState('foo', 6)").toBool());
    EXPECT_EQ(LanguageDefinition::persistentSnippets.size(), 1u);
    EXPECT_EQ(definition.keywordClassOf("foo"), 5);

    // The empty text is never a keyword, so it is recorded each time.
    EXPECT_TRUE(call("AddPersistentState('', 2)").toBool());
    EXPECT_TRUE(call("AddPersistentState('', 2)").toBool());
    EXPECT_EQ(LanguageDefinition::persistentSnippets.size(), 3u);
    EXPECT_EQ(LanguageDefinition::persistentSnippets.back(), "AddKeyword(\"\", 2)");
}

TEST_F(ScriptFunctions, AddPersistentStateRegion) {
    // The file name goes into the snippet's constraint, so it has to be set before the region is
    // recorded.
    definition.setInputFileName("x.c");
    // The arguments are line, Id, start column and length. Column 3 and length 7 give
    // "^.{3}(.{7})": skip three characters, then capture seven. With four arguments the first is a
    // line number and no keyword is added.
    EXPECT_TRUE(call("AddPersistentState(12, 4, 3, 7)").toBool());
    ASSERT_EQ(LanguageDefinition::persistentSnippets.size(), 1u);
    EXPECT_EQ(LanguageDefinition::persistentSnippets[0],
              "table.insert(Keywords,\n"
              "{ Id=4,\n"
              "  Regex=[[^.{3}(.{7})]],\n"
              "  Priority=1,\n"
              "  Constraints = {\n"
              "    Line = 12,\n"
              "    Filename = \"x.c\",\n"
              " }\n"
              "})");
    EXPECT_TRUE(definition.keywords().empty());
    // Regions are recorded every time.
    EXPECT_TRUE(call("AddPersistentState(12, 4, 3, 7)").toBool());
    EXPECT_EQ(LanguageDefinition::persistentSnippets.size(), 2u);
}

TEST_F(ScriptFunctions, AddPersistentStateRefusals) {
    // Only two or four arguments are accepted, and column and length may not be negative. A
    // refused call must leave no trace, not even the description, since that alone would let a
    // later prologue accept this language.
    const char* calls[] = {
        "AddPersistentState('foo')",
        "AddPersistentState('foo', 1, 2)",
        "AddPersistentState(1, 2, 3, 4, 5)",
        "AddPersistentState()",
        "AddPersistentState(12, 4, -1, 7)",
        "AddPersistentState(12, 4, 3, -7)",
        "AddPersistentState({}, 1)",
    };
    for (const char* c : calls) {
        EXPECT_FALSE(call(c).toBool()) << c;
    }
    EXPECT_TRUE(LanguageDefinition::persistentSnippets.empty());
    EXPECT_TRUE(LanguageDefinition::persistentDescriptions.empty());
    EXPECT_FALSE(definition.hasPersistentState());
    EXPECT_TRUE(definition.keywords().empty());
}

TEST_F(ScriptFunctions, NoDefinitionBehindTheInterpreter) {
    // The lookup accepts only a pointer-sized block naming a live definition
    // whose own interpreter is the calling one.
    LanguageDefinition other;
    ASSERT_EQ(other.load(fixture("minimal.lang"), "", 0), 0);
    LanguageDefinition* otherPointer = &other;
    // This is the address of a local pointer variable, where no definition lives. The lookup must
    // compare it with the live definitions and never read through it.
    LanguageDefinition* bogus = reinterpret_cast<LanguageDefinition*>(&otherPointer);

    struct Case {
        const char* name;
        LuaValue instance;
    };
    // The cases fail at different steps: wrong type, although the string has the right length;
    // wrong size, one byte short; an address that is not alive; and a live definition whose
    // interpreter is not the calling one.
    const std::vector<Case> cases = {
        {"nil", LuaValue()},
        {"number", LuaValue(5)},
        {"string of pointer size", LuaValue(std::string(sizeof(void*), 'x'))},
        {"empty block", LuaValue(LuaBinding::LuaDataBlock())},
        {"short block", LuaValue(LuaBinding::LuaDataBlock(&otherPointer, sizeof(void*) - 1))},
        {"unknown pointer", LuaValue(LuaBinding::LuaDataBlock(&bogus, sizeof bogus))},
        {"another definition", LuaValue(LuaBinding::LuaDataBlock(&otherPointer, sizeof otherPointer))},
    };
    LuaBinding::LuaState& lua = *definition.luaState();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The script can overwrite this global at any time, so its content is checked again on
        // each call and not only when the functions are registered.
        lua["SV_SRInstance"] = c.instance;
        EXPECT_FALSE(call("AddKeyword('k', 1)").toBool());
        EXPECT_FALSE(call("RemoveKeyword('k')").toBool());
        EXPECT_FALSE(call("AddPersistentState('k', 1)").toBool());
        EXPECT_FALSE(call("AddPersistentState(1, 1, 1, 1)").toBool());
        EXPECT_FALSE(call("OverrideParam('k', 'v')").toBool());
        // StoreValue works on the shared map and needs no definition, so it goes on working where
        // the other functions return false.
        EXPECT_TRUE(call("StoreValue('no-definition', 'still works')").toBool());
    }
    EXPECT_TRUE(definition.keywords().empty());
    EXPECT_TRUE(other.keywords().empty());
    EXPECT_FALSE(other.paramsChanged());
    EXPECT_TRUE(LanguageDefinition::persistentSnippets.empty());
}

TEST_F(ScriptFunctions, InterpreterWithoutDefinition) {
    LuaBinding::LuaState state;
    // Registration alone sets no SV_SRInstance, so the functions exist here but have no definition
    // to act on. A null handle is reported with false.
    ASSERT_TRUE(sorvane::registerScriptFunctions(state.handle()));
    EXPECT_FALSE(evaluate(state, "AddKeyword('k', 1)").toBool());
    EXPECT_FALSE(evaluate(state, "OverrideParam('k', 'v')").toBool());
    EXPECT_TRUE(evaluate(state, "StoreValue('interp-key', 'v')").toBool());
    EXPECT_FALSE(sorvane::registerScriptFunctions(nullptr));
}

TEST_F(ScriptFunctions, NeverRaiseEvenAgainstHostileGlobals) {
    // Metamethods on the global table must not be run by the lookup.
    EXPECT_TRUE(call("(function() setmetatable(_G, {"
                     "__index = function() error('index') end, "
                     "__newindex = function() error('newindex') end}) return true end)()")
                    .toBool());
    EXPECT_TRUE(call("AddKeyword('safe', 2)").toBool());
    EXPECT_EQ(definition.keywordClassOf("safe"), 2);
    // Called from a coroutine, the function still finds its definition.
    EXPECT_TRUE(call("coroutine.wrap(function() return AddKeyword('co', 3) end)()").toBool());
    EXPECT_EQ(definition.keywordClassOf("co"), 3);
}

TEST_F(ScriptFunctions, HookCallsChangeTheDefinitionLater) {
    LanguageDefinition hooks;
    ASSERT_EQ(hooks.load(fixture("hooks.lang"), "", 0), 0);
    hooks.luaState()->runText("function DecorateLineBegin(line) AddKeyword('late', 2) return '' end");
    const LuaBinding::LuaCallable hook = (*hooks.luaState())["DecorateLineBegin"].read().toCallable();
    // The load is long over, yet the added keyword shows in keywordClassOf at once. Code that runs
    // hooks cannot treat the keyword table as fixed after loading.
    hooks.luaState()->invoke(hook, {LuaValue(1)});
    EXPECT_EQ(hooks.keywordClassOf("late"), 2);
}

TEST(LuaStringLiteral, Escapes) {
    struct Case {
        std::string text;
        std::string literal;
    };
    // Quotes and backslashes get a backslash, line ends become \n and \r, and other control
    // characters become three decimal digits: tab is 9 and gives \009, 0x7f gives \127. The "7" is
    // joined separately because "\x017" would be read as one hex escape in C++.
    const std::vector<Case> cases = {
        {"plain09", "\"plain09\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"line\nfeed\rreturn", "\"line\\nfeed\\rreturn\""},
        {std::string("\x01") + "7", "\"\\0017\""},  // three digits: the 7 stays a 7
        {"tab\t", "\"tab\\009\""},
        {"\x7f", "\"\\127\""},
        {"\xc3\xa9", "\"\xc3\xa9\""},  // UTF-8 bytes stay as they are
    };
    for (const Case& c : cases)
        EXPECT_EQ(sorvane::luaStringLiteral(c.text), c.literal) << c.text;
}

TEST_F(ScriptFunctions, KeywordSnippetRoundTrip) {
    // The digit 9 right after \x01 is the hard case: with a shorter escape than three digits, Lua
    // would read it as part of the number. The text is split in C++ for the same reason.
    const std::string keyword = std::string("q\"uote b\\ack\nline\rret\x01") + "9\t\x7f" + "\xc3\xa9";
    (*definition.luaState())["odd"] = LuaValue(keyword);
    EXPECT_TRUE(call("AddPersistentState(odd, 3)").toBool());
    ASSERT_EQ(LanguageDefinition::persistentSnippets.size(), 1u);

    LanguageDefinition second;
    ASSERT_EQ(second.load(fixture("minimal.lang"), "", 0), 0);
    second.luaState()->runText(LanguageDefinition::persistentSnippets[0]);
    ASSERT_EQ(second.keywords().size(), 1u);
    // The bytes must be equal after passing through Lua source and a second interpreter, so
    // luaStringLiteral may neither drop nor change one.
    EXPECT_EQ(second.keywords().begin()->first, keyword);
    EXPECT_EQ(second.keywords().begin()->second, 3);
}

TEST_F(ScriptFunctions, RegionSnippetRoundTrip) {
    const std::string fileName = "dir\\with \"quotes\"\n.c";
    definition.setInputFileName(fileName);
    EXPECT_TRUE(call("AddPersistentState(12, 4, 3, 7)").toBool());
    LuaBinding::LuaState state;
    // A region snippet needs nothing but a Keywords table, so a bare interpreter is enough to run
    // it. The table must exist first, since table.insert raises on nil.
    state.runText("Keywords = {}");
    state.runText(LanguageDefinition::persistentSnippets.at(0));
    const LuaBinding::LuaKeyPath entry = state["Keywords"][LuaValue(1)];
    EXPECT_EQ(entry[LuaValue("Id")].read().toInt(), 4);
    EXPECT_EQ(entry[LuaValue("Regex")].read().toString(), "^.{3}(.{7})");
    EXPECT_EQ(entry[LuaValue("Priority")].read().toInt(), 1);
    EXPECT_EQ(entry[LuaValue("Constraints")][LuaValue("Line")].read().toInt(), 12);
    EXPECT_EQ(entry[LuaValue("Constraints")][LuaValue("Filename")].read().toString(), fileName);
}

TEST_F(ScriptFunctions, Prologue) {
    // With no description recorded, ValidDesc is empty and each language returns at once. The name
    // desc is the parameter of the surrounding plug-in function, so the text works only inside one
    // that calls it so.
    EXPECT_EQ(LanguageDefinition::persistentStatePrologue(),
              "ValidDesc = {}\nif ValidDesc[desc] == nil then return end\n\n");
    // The set is sorted, so the text does not depend on the order of recording: the entry starting
    // with A comes out before "C". The bracket form lets any quoted text be a key.
    LanguageDefinition::persistentDescriptions = {"C", "A \"quoted\" one"};
    EXPECT_EQ(LanguageDefinition::persistentStatePrologue(),
              "ValidDesc = {[\"A \\\"quoted\\\" one\"]=true,[\"C\"]=true,}\n"
              "if ValidDesc[desc] == nil then return end\n\n");
}

TEST_F(ScriptFunctions, SecondPassReachesOnlyTheRecordingDefinition) {
    // The two-pass plug-in: the prologue and the snippets inside a "lang" function.
    EXPECT_TRUE(call("AddPersistentState('recorded', 2)").toBool());
    definition.setInputFileName("in.c");
    EXPECT_TRUE(call("AddPersistentState(3, 1, 0, 2)").toBool());
    std::string body = LanguageDefinition::persistentStatePrologue();
    for (const std::string& snippet : LanguageDefinition::persistentSnippets)
        body += snippet + "\n";
    LuaBinding::LuaState plugin;
    // The prologue has to come before the snippets, because its early return is what keeps them
    // from running for other languages.
    plugin.runText("function f(desc)\n" + body + "end");
    const LuaBinding::LuaCallable secondPass = plugin["f"].read().toCallable();

    LanguageDefinition::syntaxUserFunctions.push_back(secondPass);
    // This definition stays alive during the next load. If it ended first, its destructor would
    // empty the plug-in list, and the other definition would pass without ever running the
    // function.
    LanguageDefinition same;
    ASSERT_EQ(same.load(fixture("minimal.lang"), "", 0), 0) << same.luaErrorText();
    LanguageDefinition different;
    ASSERT_EQ(different.load(fixture("hooks.lang"), "", 0), 0) << different.luaErrorText();

    EXPECT_EQ(same.keywordClassOf("recorded"), 2);
    // The recorded region comes first, followed by the identifier and number rules that
    // minimal.lang always gets. The other definition has just its 2 rules.
    ASSERT_EQ(same.rules().size(), 3u);
    const sorvane::RegexRule& region = *same.rules()[0];
    // Column 0 and length 2 from the recorded call give a skip of zero characters and a capture of
    // two.
    EXPECT_EQ(region.pattern, "^.{0}(.{2})");
    EXPECT_EQ(region.constraintLine, 3);
    EXPECT_EQ(region.constraintFile, "in.c");
    EXPECT_EQ(region.priority, 1);
    EXPECT_EQ(region.keywordClass, 1);

    EXPECT_EQ(different.keywordClassOf("recorded"), 0);
    EXPECT_EQ(different.rules().size(), 2u);
}

TEST_F(ScriptFunctions, ClearPersistentState) {
    EXPECT_TRUE(call("AddPersistentState('k', 1)").toBool());
    LanguageDefinition::clearPersistentState();
    EXPECT_TRUE(LanguageDefinition::persistentSnippets.empty());
    EXPECT_FALSE(definition.hasPersistentState());
}

TEST(StoreValue, SharedAcrossInterpreters) {
    LuaBinding::LuaState first;
    sorvane::registerStoreValue(first);
    LuaBinding::LuaState second;
    ASSERT_TRUE(sorvane::registerStoreValue(second.handle()));

    // Reading a key that was never set returns an empty text and also creates the entry, as the
    // count of 1 shows. A script cannot tell it from a key set to "".
    const LuaValue fresh = evaluate(first, "StoreValue('shared-k')");
    ASSERT_EQ(fresh.type(), LUA_TSTRING);
    EXPECT_EQ(fresh.toString(), "");
    EXPECT_EQ(sorvane::storedValueMap.count("shared-k"), 1u);

    EXPECT_TRUE(evaluate(first, "StoreValue('shared-k', 'v')").toBool());
    // The value was set in the first interpreter. Both ways of registering, by state object and by
    // raw handle, lead to the same process-wide map.
    EXPECT_EQ(evaluate(second, "StoreValue('shared-k')").toString(), "v");
    EXPECT_TRUE(evaluate(second, "StoreValue('shared-k', 'w')").toBool());
    EXPECT_EQ(evaluate(first, "StoreValue('shared-k')").toString(), "w");
}

TEST(StoreValue, Arguments) {
    LuaBinding::LuaState state;
    sorvane::registerStoreValue(state);
    struct Case {
        const char* call;
        LuaValue result;
    };
    // The rows run in order and build on each other: StoreValue(7, 8) turns both numbers into
    // text, so the next row reads "8". A value ends at its first NUL, so 'a\0b' comes back as "a".
    const std::vector<Case> cases = {
        {"StoreValue()", LuaValue(false)},
        {"StoreValue('a', 'b', 'c')", LuaValue(false)},
        {"StoreValue({})", LuaValue(false)},
        {"StoreValue('args-k', {})", LuaValue(false)},
        {"StoreValue(7, 8)", LuaValue(true)},
        {"StoreValue(7)", LuaValue("8")},
        {"StoreValue('args-nul', 'a\\0b')", LuaValue(true)},
        {"StoreValue('args-nul')", LuaValue("a")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(evaluate(state, c.call), c.result) << c.call;
    // A refused value must not leave the key behind, unlike a read, which creates it.
    EXPECT_EQ(sorvane::storedValueMap.count("args-k"), 0u);
    // The cast picks the overload that takes a raw handle.
    EXPECT_FALSE(sorvane::registerStoreValue(static_cast<lua_State*>(nullptr)));
}

TEST(LiveDefinitions, Registry) {
    LanguageDefinition* address = nullptr;
    {
        LanguageDefinition definition;
        address = &definition;
        EXPECT_TRUE(sorvane::isLiveDefinition(address));
    }
    // The address is only compared, not followed, so asking about a destroyed definition is
    // allowed. The destructor has to take it off the registry, or a script could still reach it
    // through a stale pointer.
    EXPECT_FALSE(sorvane::isLiveDefinition(address));
}

}  // namespace
