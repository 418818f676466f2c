// Exceptions of the Lua binding and the mapping of interpreter status codes.
#ifndef SORVANE_LUABINDING_LUAERROR_H
#define SORVANE_LUABINDING_LUAERROR_H

#include <stdexcept>
#include <string>

struct lua_State;

namespace LuaBinding {

// Base of every exception of the binding; also raised for a failed interpreter
// creation, a null interpreter handle and an unknown status code.
class LuaError : public std::runtime_error {
public:
    explicit LuaError(const std::string& message);
};

// A value had another kind than the one asked for.
// what(): "Type mismatch: '<expected>' was expected but '<found>' was found."
class TypeMismatchError : public LuaError {
public:
    TypeMismatchError(const std::string& expected, const std::string& found);
    // The kind name that was asked for ("table", "string", ...).
    const std::string& expectedKind() const { return expected_; }
    // The kind name of the value that was met ("nil", "number", ...).
    const std::string& foundKind() const { return found_; }

private:
    std::string expected_;
    std::string found_;
};

// Interpreter status 2: a run-time error of a script or a called function.
class LuaRunTimeError : public LuaError {
public:
    explicit LuaRunTimeError(const std::string& message);
};

// Interpreter status 3: a syntax error while loading a text, file or function chunk.
class LuaSyntaxError : public LuaError {
public:
    explicit LuaSyntaxError(const std::string& message);
};

// Interpreter status 4 (memory exhaustion), and a stack that cannot grow.
class LuaMemoryError : public LuaError {
public:
    explicit LuaMemoryError(const std::string& message);
};

// Interpreter status 5: an error while running a message handler.
class LuaErrorError : public LuaError {
public:
    explicit LuaErrorError(const std::string& message);
};

// Interpreter status 6: a script file that cannot be opened or read.
class LuaFileError : public LuaError {
public:
    explicit LuaFileError(const std::string& message);
};

// A value the binding cannot convert or carry (light user data, thread, no value,
// a table that contains itself or nests too deeply, a native closure).
class LuaTypeError : public LuaError {
public:
    explicit LuaTypeError(const std::string& message);
};

namespace Impl {

// The message used when an error value is neither a string nor a number.
extern const char* const noErrorInformation;

// Returns for status 0. Otherwise pops the error value on top of the stack (any
// kind) and throws the exception that belongs to the status (2..6), or LuaError
// for an unknown status. Call it from C++ code only, never inside a Lua frame.
void ThrowOnLuaError(lua_State* L, int status);

} // namespace Impl
} // namespace LuaBinding

#endif
