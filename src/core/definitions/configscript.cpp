/*
 * Walks the entry lists of Lua configuration scripts and hands their contents to callers through
 * visitor callbacks. readConfigList owns the interpreter for one run; entries reach the visitor as
 * Lua values, which the entry readers turn into plain strings and profiles. Lists are read by
 * index from 1, so a gap ends them.
 */
#include "definitions/configscript.h"

#include <utility>

#include "luabinding/luabinding.h"

namespace sorvane {

using LuaBinding::LuaValue;

void readConfigList(const std::string& path, const std::string& listName,
                    const ConfigEntryVisitor& visit) {
  LuaBinding::LuaState state(true);
  state.runChunk(false, path);
  for (int i = 1;; ++i) {
    const LuaValue entry = state[listName][LuaValue(i)].read();
    if (entry.isNil()) return;
    visit(entry);
  }
}

void readConfigStrings(const LuaValue& list, const ConfigStringVisitor& visit) {
  for (int j = 1;; ++j) {
    const LuaValue& item = list[LuaValue(j)];
    if (item.isNil()) return;
    visit(item.toString());
  }
}

LanguageServerProfile readServerProfileEntry(const LuaValue& entry) {
  LanguageServerProfile profile;
  profile.name = entry["Server"].toString();
  profile.executable = entry["Exec"].toString();
  profile.syntax = entry["Syntax"].toString();
  const LuaValue& delay = entry["Delay"];
  if (!delay.isNil()) profile.delay = delay.toInt();
  const LuaValue& legacy = entry["Legacy"];
  if (!legacy.isNil()) profile.legacy = legacy.toBool();
  const LuaValue& options = entry["Options"];
  if (!options.isNil()) {
    readConfigStrings(options, [&](const std::string& option) { profile.options.push_back(option); });
  }
  return profile;
}

void readServerProfileList(const std::string& path, ServerProfileMap& profiles) {
  readConfigList(path, "Servers", [&](const LuaValue& entry) {
    LanguageServerProfile profile = readServerProfileEntry(entry);
    // std::move is only a cast, so profile.name still holds its text when it picks the map slot;
    // the fields move in the assignment after that.
    profiles[profile.name] = std::move(profile);
  });
}

void readFileMappingEntry(const LuaValue& entry, const FileMappingVisitor& visit) {
  const std::string syntax = entry["Lang"].toString();
  const auto readList = [&](const char* key, FileMappingKind kind) {
    readConfigStrings(entry[LuaValue(key)],
                      [&](const std::string& name) { visit(kind, name, syntax); });
  };
  // The order of the tests decides which key counts: an entry with an empty Extensions table and a
  // filled Filenames passes nothing, as Extensions is not nil.
  if (!entry["Extensions"].isNil()) {
    readList("Extensions", FileMappingKind::kExtension);
  } else if (!entry["Filenames"].isNil()) {
    readList("Filenames", FileMappingKind::kFileName);
  } else if (!entry["Shebang"].isNil()) {
    visit(FileMappingKind::kShebang, entry["Shebang"].toString(), syntax);
  } else if (!entry["EncodingHint"].isNil()) {
    visit(FileMappingKind::kEncodingHint, entry["EncodingHint"].toString(), syntax);
  }
}

}  // namespace sorvane
