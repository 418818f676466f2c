// Facts read from a dumped Lua 5.4 function without loading it.
#ifndef SORVANE_LUABINDING_CHUNKINFO_H
#define SORVANE_LUABINDING_CHUNKINFO_H

#include <string_view>

namespace LuaBinding {
namespace Impl {

// True when the dumped function defines functions of its own (closures that
// could share its upvalue cells), and also when the chunk is not a dump this
// reader understands; false only for a function known to define none.
bool chunkDefinesFunctions(std::string_view chunk);

} // namespace Impl
} // namespace LuaBinding

#endif // SORVANE_LUABINDING_CHUNKINFO_H
