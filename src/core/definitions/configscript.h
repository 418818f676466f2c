// Reading of the Lua configuration scripts lsp.conf and filetypes.conf: the
// walk over their entry lists and the fields of one entry. The callers keep
// their own maps, their own rule for repeated keys and their own messages.
#ifndef SORVANE_DEFINITIONS_CONFIGSCRIPT_H
#define SORVANE_DEFINITIONS_CONFIGSCRIPT_H

#include <functional>
#include <string>

#include "lsp/languageserverprofile.h"

namespace LuaBinding {
class LuaValue;
}

namespace sorvane {

// Receives one element of a Lua list.
using ConfigEntryVisitor = std::function<void(const LuaBinding::LuaValue& entry)>;

// Receives one string of a Lua list.
using ConfigStringVisitor = std::function<void(const std::string& text)>;

// Runs the script at path in a fresh Lua state and calls visit with
// listName[1], listName[2], ... up to the first nil. Returns nothing; throws
// the LuaBinding errors of a missing file, a script error or a wrong type,
// and whatever visit throws (the entries visited before it stay visited).
void readConfigList(const std::string& path, const std::string& listName,
                    const ConfigEntryVisitor& visit);

// Calls visit with list[1], list[2], ... up to the first nil. Returns
// nothing; throws the LuaBinding errors of a non-table list or a non-string
// element (the strings visited before it stay visited).
void readConfigStrings(const LuaBinding::LuaValue& list, const ConfigStringVisitor& visit);

// The fields of one lsp.conf Servers entry (Server, Exec, Syntax, then the
// optional Delay, Legacy and Options). Throws the LuaBinding errors of a
// field of the wrong type.
LanguageServerProfile readServerProfileEntry(const LuaBinding::LuaValue& entry);

// Runs the lsp.conf script at path and stores every Servers entry into
// profiles, a later entry replacing an earlier one of the same name. Returns
// nothing; throws as readConfigList, keeping the profiles stored before.
void readServerProfileList(const std::string& path, ServerProfileMap& profiles);

// The key a filetypes.conf FileMapping entry maps to its syntax.
enum class FileMappingKind { kExtension, kFileName, kShebang, kEncodingHint };

// Receives one key of a FileMapping entry: an extension, a file name, a
// first-line expression or an encoding name, with the entry's Lang.
using FileMappingVisitor =
    std::function<void(FileMappingKind kind, const std::string& key, const std::string& syntax)>;

// Reads one FileMapping entry: its Lang and the keys of the first of
// Extensions, Filenames, Shebang and EncodingHint it has, each passed to
// visit; an entry with none of them passes nothing. Throws the LuaBinding
// errors of a field of the wrong type (the keys visited before stay).
void readFileMappingEntry(const LuaBinding::LuaValue& entry, const FileMappingVisitor& visit);

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_CONFIGSCRIPT_H
