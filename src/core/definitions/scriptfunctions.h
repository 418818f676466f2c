// The native functions offered to definition scripts, the lookup of the
// definition behind an interpreter, and the Lua texts of persistent state.
#ifndef SORVANE_DEFINITIONS_SCRIPTFUNCTIONS_H
#define SORVANE_DEFINITIONS_SCRIPTFUNCTIONS_H

#include <set>
#include <string>

struct lua_State;

namespace sorvane {

class LanguageDefinition;

// Native Lua functions. Each answers exactly one value, never raises a Lua
// error and lets no C++ exception out; the four definition functions find
// their definition through the global SV_SRInstance and answer false when it
// does not lead to a live definition of the calling interpreter.

/// AddKeyword(keyword, class): true after insertKeyword; false otherwise.
int AddKeyword(lua_State* L);
/// RemoveKeyword(keyword): true after removeKeyword; false otherwise.
int RemoveKeyword(lua_State* L);
/// AddPersistentState(keyword, class) or (line, class, column, length): true
/// when recorded or already a keyword; false for other argument counts, a
/// negative column or length, or no definition.
int AddPersistentState(lua_State* L);
/// OverrideParam(name, value): true after setOverrideParam; false otherwise.
int OverrideParam(lua_State* L);

/// Registers the five functions (AddKeyword, RemoveKeyword,
/// AddPersistentState, OverrideParam, StoreValue) as globals, in this order.
/// Returns false when the interpreter refused (null handle, no memory).
bool registerScriptFunctions(lua_State* L);

/// Marks a definition as alive / no longer alive (constructor, destructor).
void registerLiveDefinition(LanguageDefinition* definition);
void unregisterLiveDefinition(LanguageDefinition* definition);
/// Records the interpreter that the definition created for its script.
void bindDefinitionInterpreter(LanguageDefinition* definition, lua_State* L);
/// Whether the pointer is a live definition.
bool isLiveDefinition(const LanguageDefinition* definition);

/// The definition that the interpreter's SV_SRInstance leads to, or null when
/// the global is not a pointer-sized user data block naming a live
/// definition whose own interpreter is the calling one. Raw reads only.
LanguageDefinition* definitionOfInterpreter(lua_State* L);

/// The text as a Lua string literal between double quotes: backslash, double
/// quote, line feed and carriage return as \\ \" \n \r, every other control
/// byte (0-31, 127) as a three-digit \ddd.
std::string luaStringLiteral(const std::string& text);

/// "AddKeyword(" literal ", " class ")".
std::string keywordSnippet(int classIndex, const std::string& keyword);

/// The table.insert(Keywords, ...) snippet of a region of one line of one file.
std::string regionSnippet(int classIndex, int column, int length, int line,
                          const std::string& fileName);

/// "ValidDesc = {" ["desc"]=true, ... "}\nif ValidDesc[desc] == nil then return end\n\n".
std::string persistentPrologue(const std::set<std::string>& descriptions);

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_SCRIPTFUNCTIONS_H
