// CodeGenerator: plug-in loading, the document frame hooks of "format"
// plug-ins, the definition hooks called while scanning and writing, and the
// override parameters that scripts hand to the engine.
//
// Every hook error and every result of the wrong type is a LuaBinding::LuaError
// that is let through: it ends the conversion call and reaches the front end.
#include <cstdint>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/codegenerator.h"

namespace sorvane {

namespace {

using LuaBinding::LuaArgument;
using LuaBinding::LuaCallable;
using LuaBinding::LuaKeyPath;
using LuaBinding::LuaState;
using LuaBinding::LuaValue;
using LuaBinding::LuaValueList;
using LuaBinding::LuaValueMap;

// The output-type globals of the frame hooks' interpreter, in this order.
struct FormatGlobal {
  const char* name;
  int value;
};
const FormatGlobal kFormatGlobals[] = {
    {"SV_FORMAT_HTML", HTML},           {"SV_FORMAT_XHTML", XHTML},
    {"SV_FORMAT_TEX", TEX},             {"SV_FORMAT_LATEX", LATEX},
    {"SV_FORMAT_RTF", RTF},             {"SV_FORMAT_ANSI", ANSI},
    {"SV_FORMAT_XTERM256", XTERM256},   {"SV_FORMAT_TRUECOLOR", TRUECOLOR},
    {"SV_FORMAT_SVG", SVG},             {"SV_FORMAT_BBCODE", BBCODE},
    {"SV_FORMAT_PANGO", PANGO},         {"SV_FORMAT_ODT", ODT},
};

// A state a hook returned, as the scanner hands it on. The numbers of the
// scanner's own token kinds (line end, input end, whitespace, test marker)
// are no states: taken as such they would end the document early, write
// the token unescaped as whitespace or scan it again forever. Like every
// other number without a handler they become standard text.
int hookState(int state) {
  return state >= LINE_END && state <= TEST_MARKER ? SV_STANDARD : state;
}

// The 0-based column of a token's first byte when column is the 1-based
// column of its last byte; never below 0.
long long tokenStartColumn(std::uint32_t column, std::size_t tokenLength) {
  const long long start = static_cast<long long>(column) - static_cast<long long>(tokenLength);
  return start < 0 ? 0 : start;
}

}  // namespace

// ---- plug-ins ----

bool CodeGenerator::loadPlugin(const std::string& scriptPath) {
  if (scriptPath.empty()) return true;
  pluginErrorText.clear();
  try {
    // The loader's interpreter has the standard libraries and nothing of
    // the engine; only the Chunk functions outlive it.
    LuaState script(true);
    script.runChunk(false, scriptPath);

    const LuaKeyPath plugins = script["Plugins"];
    for (long long index = 1;; ++index) {
      const LuaKeyPath entry = plugins[LuaValue(index)];
      if (entry.read().isNil()) break;
      const std::string type = entry[LuaValue("Type")].read().toString();

      std::vector<LuaCallable>* audience = nullptr;
      if (type == "theme")
        audience = &theme.themeUserFunctions();
      else if (type == "lang")
        audience = &LanguageDefinition::syntaxUserFunctions;
      else if (type == "format")
        audience = &formatUserFunctions;
      if (!audience) continue;

      const LuaValue chunk = entry[LuaValue("Chunk")].read();
      if (chunk.type() == LUA_TFUNCTION) audience->push_back(chunk.toCallable());
    }
  } catch (const LuaBinding::LuaError& error) {
    // Entries registered before the error stay registered.
    pluginErrorText = error.what();
    return false;
  }
  return true;
}

// ---- document frame hooks ----

void CodeGenerator::runFormatPluginHook(const std::string& hookName, std::string& text,
                                        bool& keepDefault) {
  if (!currentSyntax || formatUserFunctions.empty()) return;

  // A fresh interpreter for every call, without the engine's script
  // functions: the format functions define the hooks anew each time.
  LuaState frame(true);
  const LuaValueList description{LuaValue(currentSyntax->description())};
  for (const LuaCallable& function : formatUserFunctions)
    frame.invoke(function, description, "format user function");

  // Only the one global is read: a copy of the whole global table would
  // fail on any global the binding cannot carry (a table holding itself).
  const LuaValue hook = frame[hookName].read();
  if (hook.isNil()) return;
  const LuaCallable& hookFunction = hook.toCallable();

  frame["SV_PLUGIN_PARAM"] = LuaValue(pluginParameter);
  frame["SV_OUTPUT"] = LuaValue(outputTypeNumber);
  for (const FormatGlobal& global : kFormatGlobals) frame[global.name] = LuaValue(global.value);

  LuaValueMap documentInfo;
  documentInfo[LuaValue("title")] = LuaValue(docTitle);
  documentInfo[LuaValue("encoding")] = LuaValue(encoding);
  documentInfo[LuaValue("fragment")] = LuaValue(fragmentOutput);
  documentInfo[LuaValue("font")] = LuaValue(fontName());
  documentInfo[LuaValue("fontsize")] = LuaValue(fontSizeValue);

  const LuaValueList results =
      frame.invoke(hookFunction,
                   LuaValueList{LuaValue(inputFileCount), LuaValue(documentCounter),
                                LuaValue(std::move(documentInfo))},
                   hookName + " call");
  if (results.empty()) return;
  keepDefault = false;
  text = results[0].toString();
  if (results.size() == 2) keepDefault = results[1].toBool();
}

// ---- definition hooks ----

int CodeGenerator::checkStateChange(int newState, int oldState) {
  const LuaCallable* hook = currentSyntax ? currentSyntax->onStateChange() : nullptr;
  LuaState* lua = currentSyntax ? currentSyntax->luaState() : nullptr;
  if (!hook || !lua) {
    stateHookReturnedValues = false;
    return newState;
  }

  const std::size_t tokenLength = tokenBuffer.size();
  const LuaArgument arguments[] = {oldState,   newState,
                                   tokenBuffer, currentKeywordClassNumber(),
                                   lineNumber, tokenStartColumn(column, tokenLength)};
  const LuaValueList results =
      lua->invoke(*hook, arguments, std::size(arguments), "getValidateStateChangeFct call");

  stateHookReturnedValues = !results.empty();
  if (results.empty()) return newState;

  if (currentSyntax->takeParamsChanged()) applyOverrideParams();

  const int state = results[0].toInt();
  const long long startColumn = tokenStartColumn(column, tokenLength);
  const bool repeated = rejectedLine == linesScanned && rejectedColumn == startColumn &&
                        rejectedToken == tokenBuffer;
  rejectedLine = ~std::uint64_t(0);
  if (state != SV_REJECT) return hookState(state);

  if (results.size() == 1) {
    // Only the first byte is taken, in the old state; the rest of the
    // matched text is scanned again byte by byte.
    if (tokenLength > 1) {
      column -= static_cast<std::uint32_t>(tokenLength - 1);
      tokenBuffer.resize(1);
    }
    return oldState;
  }

  // The whole token is read again, in the state the hook names; a second
  // rejection of the same token there keeps it in that state, so the
  // scanner always moves on.
  const int retryState = hookState(results[1].toInt());
  if (repeated) return retryState;
  rejectedLine = linesScanned;
  rejectedColumn = startColumn;
  rejectedToken = tokenBuffer;
  column = column >= tokenLength ? column - static_cast<std::uint32_t>(tokenLength) : 0;
  tokenBuffer.clear();
  return retryState;
}

LuaBinding::LuaValueList CodeGenerator::callTokenDecorator(const std::string& token) {
  const LuaCallable* hook = currentSyntax ? currentSyntax->decorate() : nullptr;
  LuaState* lua = currentSyntax ? currentSyntax->luaState() : nullptr;
  if (!hook || !lua) return LuaValueList();
  const LuaArgument arguments[] = {token,       currentState, currentKeywordClass,
                                   lineHasCode, lineNumber,   tokenStartColumn(column, token.size())};
  return lua->invoke(*hook, arguments, std::size(arguments), "getDecorateFct call");
}

LuaBinding::LuaValueList CodeGenerator::callLineDecorator(bool lineBegin) {
  if (!currentSyntax) return LuaValueList();
  const LuaCallable* hook =
      lineBegin ? currentSyntax->decorateLineBegin() : currentSyntax->decorateLineEnd();
  LuaState* lua = currentSyntax->luaState();
  if (!hook || !lua) return LuaValueList();
  const LuaArgument arguments[] = {lineNumber};
  return lua->invoke(*hook, arguments, std::size(arguments), "getDecorateLineFct call");
}

// ---- override parameters ----

void CodeGenerator::applyOverrideParams() {
  const std::map<std::string, std::string>& params = LanguageDefinition::overrideParams;

  auto raw = params.find("state.string.raw");
  if (raw != params.end() && raw->second == "true") rawStrings = true;

  // Masking is only ever switched on.
  auto mask = params.find("format.maskws");
  if (mask != params.end() && mask->second == "true") maskWs = true;

  auto space = params.find("format.spacer");
  if (space != params.end() && !space->second.empty()) spacer = space->second;
}

}  // namespace sorvane
