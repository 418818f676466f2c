// Call arguments that borrow their content: the cheap form of a hook's
// parameters, pushed exactly as the equal LuaValue would be.
#ifndef SORVANE_LUABINDING_LUAARGUMENT_H
#define SORVANE_LUABINDING_LUAARGUMENT_H

#include <string>
#include <string_view>
#include <type_traits>

#include <lua.hpp>

namespace LuaBinding {

// A nil, boolean, number (kept as a double) or byte string (viewed, not copied;
// the bytes must outlive the call) argument.
class LuaArgument {
public:
    // nil
    LuaArgument() noexcept : tag_(LUA_TNIL) {}
    LuaArgument(bool value) noexcept : tag_(LUA_TBOOLEAN), boolean_(value) {}
    template <typename Number,
              typename = std::enable_if_t<std::is_arithmetic<Number>::value && !std::is_same<Number, bool>::value>>
    LuaArgument(Number value) noexcept : tag_(LUA_TNUMBER), number_(static_cast<double>(value)) {}
    LuaArgument(std::string_view bytes) noexcept : tag_(LUA_TSTRING), bytes_(bytes) {}
    LuaArgument(const std::string& bytes) noexcept : tag_(LUA_TSTRING), bytes_(bytes) {}
    // A NUL-terminated text (a pointer would otherwise become a boolean).
    LuaArgument(const char* text) noexcept : tag_(LUA_TSTRING), bytes_(text) {}
    template <typename T>
    LuaArgument(T*) = delete;

    // Pushes the argument (one slot must be free); may raise a memory error.
    void push(lua_State* L) const {
        switch (tag_) {
        case LUA_TBOOLEAN: lua_pushboolean(L, boolean_ ? 1 : 0); return;
        case LUA_TNUMBER: lua_pushnumber(L, static_cast<lua_Number>(number_)); return;
        case LUA_TSTRING: lua_pushlstring(L, bytes_.data(), bytes_.size()); return;
        default: lua_pushnil(L); return;
        }
    }

private:
    int tag_;
    bool boolean_ = false;
    double number_ = 0.0;
    std::string_view bytes_;
};

} // namespace LuaBinding

#endif
