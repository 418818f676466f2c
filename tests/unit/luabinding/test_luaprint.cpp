// Printing of values for test failure messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

#include "luabinding/luabinding.h"

namespace LuaBinding {

// Writes a value in a form close to Lua source, so that a failed comparison shows its contents;
// the test framework finds this function through the namespace of LuaValue. Tables recurse into it
// for keys and values, while functions and userdata appear just with their size.
void PrintTo(const LuaValue& value, std::ostream* out) {
    switch (value.type()) {
    case LUA_TNIL: *out << "nil"; return;
    case LUA_TBOOLEAN: *out << (value.toBool() ? "true" : "false"); return;
    case LUA_TNUMBER: *out << value.toNumber(); return;
    case LUA_TSTRING: *out << '"' << value.toString() << '"'; return;
    case LUA_TTABLE: {
        *out << '{';
        // Empty for the first entry only, so two entries read {[1]=5, [2]=6}.
        const char* separator = "";
        for (const auto& entry : value.tableView()) {
            *out << separator << '[';
            PrintTo(entry.first, out);
            *out << "]=";
            PrintTo(entry.second, out);
            separator = ", ";
        }
        *out << '}';
        return;
    }
    case LUA_TFUNCTION:
        *out << (value.toCallable().kind() == LuaCallable::NativeFunction ? "native function" : "function of ")
             << value.toCallable().size() << " bytes";
        return;
    case LUA_TUSERDATA: *out << "userdata of " << value.toDataBlock().size() << " bytes"; return;
    default: *out << "tag " << value.type();
    }
}

} // namespace LuaBinding
