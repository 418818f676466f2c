// CliApp::printLanguageInfo: the report of a loaded language definition
// for --verbose, with its globals, rules and keywords when given twice.
#include <map>
#include <ostream>
#include <sstream>
#include <string>

#include "cli/cliapp.h"
#include "definitions/languagedefinition.h"
#include "platform/stringhelpers.h"
#include "luabinding/luabinding.h"

namespace sorvane {

namespace {

// The number in the stream's default form: six significant digits.
std::string numberText(double number) {
  std::ostringstream text;
  text << number;
  return text.str();
}

// A global's value: kind, and the content of numbers, texts and booleans.
std::string valueText(const LuaBinding::LuaValue& value) {
  switch (value.type()) {
    case LUA_TNUMBER: return "number [ " + numberText(value.toNumber()) + " ]";
    case LUA_TSTRING: return "string [ " + printableText(value.toString()) + " ]";
    case LUA_TBOOLEAN: return std::string("boolean [ ") + (value.toBool() ? "1" : "0") + " ]";
    default: return value.kindName();
  }
}

// A global's key: the text, or for another kind its kind name (with the
// number for a numeric key).
std::string keyText(const LuaBinding::LuaValue& key) {
  if (key.type() == LUA_TSTRING) return printableText(key.toString());
  if (key.type() == LUA_TNUMBER) return "number " + numberText(key.toNumber());
  return key.kindName();
}

}  // namespace

void CliApp::printLanguageInfo(const LanguageDefinition* definition, const std::string& path,
                               int verbosity, std::ostream& errors) {
  if (definition == nullptr) return;
  errors << "\nLoading language definition:\n" << printableText(path);
  errors << "\n\nDescription: " << printableText(definition->description());

  if (verbosity >= 2) {
    std::map<int, std::string> stateNames;
    if (const LuaBinding::LuaState* state = definition->luaState()) {
      errors << "\n\nLUA GLOBALS:\n";
      for (const auto& [key, value] : state->globalTable()) {
        errors << keyText(key) << ": " << valueText(value) << std::endl;
        if (key.type() != LUA_TSTRING || value.type() != LUA_TNUMBER) continue;
        const std::string& name = key.toString();
        if (name.compare(0, 3, "SV_") == 0 && name.find("SV_FORMAT") == std::string::npos) {
          stateNames[value.toInt()] = name;
        }
      }
    }
    if (!definition->rules().empty()) {
      errors << "\nREGEX:\n";
      for (const auto& rule : definition->rules()) {
        const auto name = stateNames.find(rule->openState);
        errors << "State " << rule->openState << " ("
               << (name == stateNames.end() ? std::string() : printableText(name->second))
               << "):\t" << printableText(rule->pattern) << "\n";
      }
    }
    if (!definition->keywords().empty()) {
      errors << "\nKEYWORDS:\n";
      for (const auto& [keyword, classIndex] : definition->keywords()) {
        errors << " " << printableText(keyword) << "(" << classIndex << ")";
      }
    }
  }
  errors << "\n\n";
  errors.flush();
}

}  // namespace sorvane
