// CodeGenerator: plug-in loading and the script hooks of definitions and
// format plug-ins. These are the forms without plug-in or hook support:
// no plug-in is registered, and every hook answers as an absent one.
#include "engine/codegenerator.h"

namespace sorvane {

bool CodeGenerator::loadPlugin(const std::string& scriptPath) {
  if (scriptPath.empty()) return true;
  pluginErrorText = "plug-ins are not supported by this build: " + scriptPath;
  return false;
}

void CodeGenerator::runFormatPluginHook(const std::string&, std::string&, bool&) {}

int CodeGenerator::checkStateChange(int newState, int) {
  stateHookReturnedValues = false;
  return newState;
}

LuaBinding::LuaValueList CodeGenerator::callTokenDecorator(const std::string&) {
  return LuaBinding::LuaValueList();
}

LuaBinding::LuaValueList CodeGenerator::callLineDecorator(bool) {
  return LuaBinding::LuaValueList();
}

void CodeGenerator::applyOverrideParams() {}

}  // namespace sorvane
