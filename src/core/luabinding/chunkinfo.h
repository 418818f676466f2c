// Facts read from a dumped Lua 5.4 function without loading it.
#ifndef SORVANE_LUABINDING_CHUNKINFO_H
#define SORVANE_LUABINDING_CHUNKINFO_H

#include <string_view>

namespace LuaBinding {
namespace Impl {

// What a dumped function can do to its upvalue cells. Both facts are true
// when the chunk is not a dump this reader understands.
struct ChunkFacts {
    bool definesFunctions = true;  // closures of its own could share its cells
    bool setsUpvalues = true;      // it stores into an upvalue (an assignment to _ENV among them)
};

// The facts of a dumped function, read from the dump.
ChunkFacts chunkFacts(std::string_view chunk);

} // namespace Impl
} // namespace LuaBinding

#endif // SORVANE_LUABINDING_CHUNKINFO_H
