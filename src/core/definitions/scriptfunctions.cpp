/*
 * Lets Lua definition scripts change the keywords, override parameters and persistent state of the
 * definition that runs them, and builds the Lua text that carries persistent state. The four
 * script functions defined here check their arguments, resolve the calling interpreter to its
 * definition through a Lua global and the map of live definitions, then call a LanguageDefinition
 * method inside guarded. A definition has to be registered before it is bound to its interpreter,
 * because binding skips unknown definitions. Snippets, descriptions and override parameters are
 * static, so all definitions share them.
 */
#include "definitions/scriptfunctions.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <map>

#include <lua.hpp>

#include "definitions/languagedefinition.h"
#include "definitions/valuestore.h"
#include "luabinding/luanative.h"

namespace sorvane {

// Process-wide state of persistent snippets and override parameters.
std::vector<std::string> LanguageDefinition::persistentSnippets;
// A set, so a definition that records several snippets is named once in the prologue.
std::set<std::string> LanguageDefinition::persistentDescriptions;
std::map<std::string, std::string> LanguageDefinition::overrideParams;

namespace {

// Live definitions -> the interpreter each created (null before its load).
// Never destroyed, so definitions outliving other statics stay safe.
std::map<const LanguageDefinition*, lua_State*>& liveDefinitions() {
    // Created on the first call, so a definition built during the static initialisation of another
    // source file already finds the map.
    static auto* definitions = new std::map<const LanguageDefinition*, lua_State*>();
    return *definitions;
}

// The argument as text when it is a string or a number (a number becomes its
// Lua text form); null for every other kind.
const char* textArgument(lua_State* L, int index) {
    const int type = lua_type(L, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return nullptr;
    // For a number this replaces the stack slot with its string form. The pointer belongs to Lua
    // and holds only while the value stays on the stack, so callers copy it into a std::string.
    return lua_tostring(L, index);
}

// The argument as a number truncated toward zero to an int; 0 for values that
// are not numbers or numeric strings, clamped to the int range.
int intArgument(lua_State* L, int index) {
    int isNumber = 0;
    const lua_Number n = lua_tonumberx(L, index, &isNumber);
    // NaN compares false with both limits below and would reach the cast, where the conversion is
    // undefined.
    if (!isNumber || std::isnan(n))
        return 0;
    // Clamped before the cast, since converting an out-of-range floating value to int is
    // undefined. 1e12 becomes INT_MAX, while 2.9 becomes 2 and -2.9 becomes -2.
    if (n >= static_cast<lua_Number>(INT_MAX))
        return INT_MAX;
    if (n <= static_cast<lua_Number>(INT_MIN))
        return INT_MIN;
    return static_cast<int>(n);
}

// True for a keyword class index a definition can have (1 to 26).
bool validKeywordClass(int classIndex) {
    // Also rejects a class that was no number at all, because intArgument turns that into 0.
    return classIndex >= 1 && classIndex <= LanguageDefinition::kMaxKeywordClass;
}

// Pushes the boolean answer of a script function; returns the result count.
int answer(lua_State* L, bool value) {
    lua_pushboolean(L, value ? 1 : 0);
    return 1;
}

// Runs the action, turning any C++ exception into false.
template <typename Action>
bool guarded(Action action) {
    // The callers run under the Lua interpreter, and an exception must not unwind through its
    // frames. False means the action did not finish; nothing is rolled back.
    try {
        action();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace

void registerLiveDefinition(LanguageDefinition* definition) {
    // Until bindDefinitionInterpreter replaces the null, definitionOfInterpreter refuses this
    // definition.
    liveDefinitions()[definition] = nullptr;
}

void unregisterLiveDefinition(LanguageDefinition* definition) {
    // From here on an interpreter whose global still holds this pointer gets null instead of a
    // dangling definition.
    liveDefinitions().erase(definition);
}

void bindDefinitionInterpreter(LanguageDefinition* definition, lua_State* L) {
    // Uses find rather than operator[], which would add an unregistered pointer to the live
    // definitions.
    auto it = liveDefinitions().find(definition);
    if (it != liveDefinitions().end())
        it->second = L;
}

bool isLiveDefinition(const LanguageDefinition* definition) {
    // Compares only the pointer value, so a pointer to a destroyed definition may be passed.
    return liveDefinitions().count(definition) != 0;
}

LanguageDefinition* definitionOfInterpreter(lua_State* L) {
    // Raw reads: no metamethod of the script can run (or raise) here.
    LanguageDefinition* candidate = nullptr;
    std::size_t size = 0;
    const void* block = LuaBinding::GlobalUserData(L, "SV_SRInstance", &size);
    // The block must be exactly one pointer wide before its bytes are taken as one.
    if (block && size == sizeof candidate)
        std::memcpy(&candidate, block, sizeof candidate);
    if (!candidate)
        return nullptr;
    // A script may call from a coroutine, whose lua_State differs from the one that was bound. The
    // registry's main thread is the same for all coroutines of an interpreter, so that is what
    // gets compared.
    lua_rawgeti(L, LUA_REGISTRYINDEX, LUA_RIDX_MAINTHREAD);
    lua_State* mainThread = lua_tothread(L, -1);
    lua_pop(L, 1);

    try {
        const auto& live = liveDefinitions();
        // The candidate serves only as a lookup key and is never dereferenced here.
        auto it = live.find(candidate);
        if (it == live.end() || it->second == nullptr || it->second != mainThread)
            return nullptr;
        return candidate;
    } catch (...) {
        return nullptr;
    }
}

int AddKeyword(lua_State* L) {
    if (lua_gettop(L) != 2)
        return answer(L, false);
    const char* keyword = textArgument(L, 1);
    const int classIndex = intArgument(L, 2);
    LanguageDefinition* definition = definitionOfInterpreter(L);
    bool ok = false;
    // The string is built inside the guarded action, so a failed allocation also ends as false.
    if (keyword && definition && validKeywordClass(classIndex))
        ok = guarded([&] { definition->insertKeyword(classIndex, std::string(keyword)); });
    return answer(L, ok);
}

int RemoveKeyword(lua_State* L) {
    if (lua_gettop(L) != 1)
        return answer(L, false);
    const char* keyword = textArgument(L, 1);
    LanguageDefinition* definition = definitionOfInterpreter(L);
    bool ok = false;
    // A word that was no keyword still gives true, since removeKeyword then simply returns.
    if (keyword && definition)
        ok = guarded([&] { definition->removeKeyword(std::string(keyword)); });
    return answer(L, ok);
}

int AddPersistentState(lua_State* L) {
    const int argc = lua_gettop(L);
    bool ok = false;
    if (argc == 2) {
        const char* keyword = textArgument(L, 1);
        const int classIndex = intArgument(L, 2);
        LanguageDefinition* definition = definitionOfInterpreter(L);
        if (keyword && definition && validKeywordClass(classIndex)) {
            ok = guarded([&] {
                const std::string text(keyword);
                // An existing keyword is neither inserted nor recorded again, yet the answer is
                // true.
                if (!definition->hasKeyword(text)) {
                    definition->insertKeyword(classIndex, text);
                    definition->recordPersistentKeyword(classIndex, text);
                }
            });
        }
    } else if (argc == 4) {
        const int line = intArgument(L, 1);
        const int classIndex = intArgument(L, 2);
        const int column = intArgument(L, 3);
        const int length = intArgument(L, 4);
        LanguageDefinition* definition = definitionOfInterpreter(L);
        // Both numbers become repeat counts in the snippet's regular expression, where a negative
        // count has no meaning. The region is only recorded; this definition's keywords stay as
        // they are.
        if (definition && column >= 0 && length >= 0) {
            ok = guarded([&] {
                definition->recordPersistentRegion(classIndex, column, length, line,
                                                   definition->inputFileName());
            });
        }
    }
    return answer(L, ok);
}

int OverrideParam(lua_State* L) {
    if (lua_gettop(L) != 2)
        return answer(L, false);
    const char* name = textArgument(L, 1);
    const char* value = textArgument(L, 2);
    LanguageDefinition* definition = definitionOfInterpreter(L);
    bool ok = false;
    // Numbers arrive as text, so a value of 4 is stored as "4".
    if (name && value && definition)
        ok = guarded([&] { definition->setOverrideParam(std::string(name), std::string(value)); });
    return answer(L, ok);
}

namespace {

int setScriptFunctionGlobals(lua_State* L) {
    lua_pushcfunction(L, &AddKeyword);
    lua_setglobal(L, "AddKeyword");
    lua_pushcfunction(L, &RemoveKeyword);
    lua_setglobal(L, "RemoveKeyword");
    lua_pushcfunction(L, &AddPersistentState);
    lua_setglobal(L, "AddPersistentState");
    lua_pushcfunction(L, &OverrideParam);
    lua_setglobal(L, "OverrideParam");
    // Unlike the four above, this one looks up no definition and works on a process-wide map.
    lua_pushcfunction(L, &StoreValue);
    lua_setglobal(L, "StoreValue");
    return 0;
}

}  // namespace

// Setting globals can raise a Lua error, for example when memory runs out, so it happens within a
// protected call.
bool registerScriptFunctions(lua_State* L) { return LuaBinding::CallProtected(L, &setScriptFunctionGlobals); }

std::string luaStringLiteral(const std::string& text) {
    std::string literal;
    literal.reserve(text.size() + 2);
    literal += '"';
    for (const char c : text) {
        // Unsigned, so that bytes from 128 up, such as those of UTF-8 text, do not look negative
        // and get escaped as control bytes.
        const unsigned char byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\\': literal += "\\\\"; break;
        case '"': literal += "\\\""; break;
        case '\n': literal += "\\n"; break;
        case '\r': literal += "\\r"; break;
        default:
            if (byte < 32 || byte == 127) {
                // Three digits, so that a following digit is not taken in.
                literal += '\\';
                // Hundreds, tens and units: byte 27 gives 0, 2, 7 and so \027.
                literal += static_cast<char>('0' + byte / 100);
                literal += static_cast<char>('0' + byte / 10 % 10);
                literal += static_cast<char>('0' + byte % 10);
            } else {
                literal += c;
            }
        }
    }
    literal += '"';
    return literal;
}

std::string keywordSnippet(int classIndex, const std::string& keyword) {
    return "AddKeyword(" + luaStringLiteral(keyword) + ", " + std::to_string(classIndex) + ")";
}

std::string regionSnippet(int classIndex, int column, int length, int line,
                          const std::string& fileName) {
    std::string snippet = "table.insert(Keywords,\n";
    snippet += "{ Id=" + std::to_string(classIndex) + ",\n";
    // Column 4 and length 3 give ^.{4}(.{3}), which skips four characters from the line start and
    // captures the next three. Only digits are inserted, so the long brackets need no escaping.
    snippet += "  Regex=[[^.{" + std::to_string(column) + "}(.{" + std::to_string(length) + "})]],\n";
    snippet += "  Priority=1,\n";
    snippet += "  Constraints = {\n";
    snippet += "    Line = " + std::to_string(line) + ",\n";
    snippet += "    Filename = " + luaStringLiteral(fileName) + ",\n";
    snippet += " }\n";
    snippet += "})";
    return snippet;
}

std::string persistentPrologue(const std::set<std::string>& descriptions) {
    // The check returns early, so this text has to stand before the snippets it governs. With no
    // descriptions the table is empty and every desc returns.
    std::string prologue = "ValidDesc = {";
    for (const std::string& description : descriptions)
        prologue += "[" + luaStringLiteral(description) + "]=true,";
    prologue += "}\nif ValidDesc[desc] == nil then return end\n\n";
    return prologue;
}

// Keyword and persistent-state operations of LanguageDefinition.

bool LanguageDefinition::hasKeyword(const std::string& keyword) const {
    return !keyword.empty() && keywords_.count(keyword) != 0;
}

void LanguageDefinition::insertKeyword(int classIndex, const std::string& keyword) {
    // The first class wins: adding "if" with class 2 after class 1 changes neither the map nor the
    // index.
    if (keywords_.emplace(keyword, classIndex).second)
        keywordIndex_.insert(keyword, classIndex);
}

void LanguageDefinition::removeKeyword(const std::string& keyword) {
    if (keywords_.erase(keyword) == 0)
        return;
    // Removals are rare: the index is built again from the map.
    keywordIndex_.clear();
    for (const auto& [text, classIndex] : keywords_)
        keywordIndex_.insert(text, classIndex);
}

void LanguageDefinition::setOverrideParam(const std::string& name, const std::string& value) {
    overrideParams[name] = value;
    // Raised even when the value equals the old one.
    paramsChanged_ = true;
}

bool LanguageDefinition::takeParamsChanged() {
    const bool changed = paramsChanged_;
    // Reading clears the flag, so a change is reported once.
    paramsChanged_ = false;
    return changed;
}

void LanguageDefinition::recordPersistentKeyword(int classIndex, const std::string& keyword) {
    persistentSnippets.push_back(keywordSnippet(classIndex, keyword));
    // Stored along with the snippet so that the prologue's check lets this description through.
    persistentDescriptions.insert(description_);
}

void LanguageDefinition::recordPersistentRegion(int classIndex, int column, int length, int line,
                                                const std::string& fileName) {
    persistentSnippets.push_back(regionSnippet(classIndex, column, length, line, fileName));
    persistentDescriptions.insert(description_);
}

bool LanguageDefinition::hasPersistentState() const {
    // Goes by description, so another definition with the same description also answers true.
    return persistentDescriptions.count(description_) != 0;
}

void LanguageDefinition::clearPersistentState() {
    // Empties the state of all definitions; override parameters are kept.
    persistentDescriptions.clear();
    persistentSnippets.clear();
}

std::string LanguageDefinition::persistentStatePrologue() {
    return persistentPrologue(persistentDescriptions);
}

}  // namespace sorvane
