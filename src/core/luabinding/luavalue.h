// Copyable images of Lua values that live outside any interpreter.
#ifndef SORVANE_LUABINDING_LUAVALUE_H
#define SORVANE_LUABINDING_LUAVALUE_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "luabinding/luaerror.h"

namespace LuaBinding {

class LuaValue;

// Results and arguments of a call, first element first.
using LuaValueList = std::vector<LuaValue>;
// The image of a Lua table, ordered by the value order (LuaValue::operator<).
using LuaValueMap = std::map<LuaValue, LuaValue>;

// A function value: a native function address (kind 0) or a Lua function held as
// its precompiled binary chunk (kind 1).
class LuaCallable {
public:
    enum Kind { NativeFunction = 0, LuaFunction = 1 };

    // A native function; `fn` may be null (an empty callable).
    explicit LuaCallable(lua_CFunction fn = nullptr);
    // A Lua function from chunk bytes (copied).
    explicit LuaCallable(const std::string& chunkBytes);
    // A Lua function from `count` chunk bytes at `bytes` (copied).
    LuaCallable(const void* bytes, std::size_t count);
    // Copies kind, bytes and the lost-upvalues mark; handedOut starts false.
    LuaCallable(const LuaCallable& other);
    LuaCallable(LuaCallable&& other) noexcept;
    // Copies kind, bytes and the lost-upvalues mark; handedOut keeps its value.
    LuaCallable& operator=(const LuaCallable& other);
    LuaCallable& operator=(LuaCallable&& other) noexcept;
    ~LuaCallable();

    // 0 for a native function, 1 for a Lua function.
    int kind() const { return kind_; }
    // Chunk byte count of a Lua function; the size of a function address for a native one.
    std::size_t size() const;
    // The chunk bytes of a Lua function (empty for a native one).
    const std::string& chunk() const { return chunk_; }
    // The first chunk byte of a Lua function; the stored address's bytes for a native one.
    const unsigned char* data() const;
    // The stored native function address (null for a Lua function).
    lua_CFunction cFunction() const { return function_; }
    // Replaces the chunk bytes by a copy of `count` bytes at `bytes`; makes it a Lua function.
    void setBytes(const void* bytes, std::size_t count);
    // Appends `count` bytes to the chunk; makes it a Lua function.
    void appendBytes(const void* bytes, std::size_t count);
    // A hash of the chunk bytes (computed once, kept until the bytes change).
    std::size_t chunkHash() const;
    // A nonzero number that no other callable and no other content of this one
    // ever shares in this process (drawn once, drawn anew after a change or a copy).
    std::uint64_t identity() const;

    // True while a loader has taken the chunk bytes during the current load.
    bool handedOut() const { return handedOut_; }
    // Sets or clears the handedOut flag (the loader's reader and every push use it).
    void setHandedOut(bool value) const { handedOut_ = value; }

    // True for a native function read from a closure whose upvalues were dropped;
    // such a function cannot be pushed or invoked (LuaTypeError).
    bool upvaluesLost() const { return upvaluesLost_; }
    // Marks a native function as one whose upvalues were dropped.
    void setUpvaluesLost(bool value) { upvaluesLost_ = value; }

    // Order: smaller kind first; natives by address bytes; Lua functions by size, then bytes.
    bool operator<(const LuaCallable& other) const;
    // True exactly when `other` < this.
    bool operator>(const LuaCallable& other) const;
    // Same kind and same address (native) or same chunk bytes (Lua).
    bool operator==(const LuaCallable& other) const;
    bool operator!=(const LuaCallable& other) const { return !(*this == other); }

private:
    int kind_;
    lua_CFunction function_;
    std::string chunk_;
    mutable bool handedOut_ = false;
    bool upvaluesLost_ = false;
    mutable bool hashKnown_ = false;
    mutable std::size_t hash_ = 0;
    mutable std::uint64_t identity_ = 0;
};

// A copy of a full user data block's bytes (no metatable, no user values).
class LuaDataBlock {
public:
    // A block of `size` zeroed bytes for the caller to fill.
    explicit LuaDataBlock(std::size_t size = 0);
    // A block holding a copy of `size` bytes at `bytes`.
    LuaDataBlock(const void* bytes, std::size_t size);
    LuaDataBlock(const LuaDataBlock& other) = default;
    LuaDataBlock(LuaDataBlock&& other) noexcept = default;
    LuaDataBlock& operator=(const LuaDataBlock& other) = default;
    LuaDataBlock& operator=(LuaDataBlock&& other) noexcept = default;

    // The byte count.
    std::size_t size() const { return bytes_.size(); }
    // The bytes (null when the block is empty).
    unsigned char* data() { return bytes_.empty() ? nullptr : bytes_.data(); }
    const unsigned char* data() const { return bytes_.empty() ? nullptr : bytes_.data(); }

    // Order: smaller block first, then byte-wise.
    bool operator<(const LuaDataBlock& other) const;
    // True exactly when `other` < this.
    bool operator>(const LuaDataBlock& other) const { return other < *this; }
    // Same size and same bytes.
    bool operator==(const LuaDataBlock& other) const { return bytes_ == other.bytes_; }
    bool operator!=(const LuaDataBlock& other) const { return !(*this == other); }

private:
    std::vector<unsigned char> bytes_;
};

// One Lua value tagged with the interpreter's type code: nil (0), boolean (1),
// number (3, always a double), string (4), table (5), function (6), userdata (7).
// Copies are deep.
class LuaValue {
public:
    // nil
    LuaValue() noexcept;
    LuaValue(bool value);
    LuaValue(float value);
    LuaValue(double value);
    LuaValue(long double value);
    LuaValue(short value);
    LuaValue(unsigned short value);
    LuaValue(int value);
    LuaValue(unsigned int value);
    LuaValue(long value);
    LuaValue(unsigned long value);
    LuaValue(long long value);
    LuaValue(unsigned long long value);
    // string values (byte strings; NUL bytes are kept)
    LuaValue(std::string text);
    LuaValue(const char* text);
    LuaValue(char* text);
    LuaValue(const char* bytes, std::size_t length);
    // function of kind 0
    LuaValue(lua_CFunction fn);
    LuaValue(const LuaCallable& callable);
    LuaValue(LuaCallable&& callable);
    LuaValue(const LuaDataBlock& block);
    LuaValue(LuaDataBlock&& block);
    LuaValue(const LuaValueMap& table);
    LuaValue(LuaValueMap&& table);
    // the list's first element; nil for an empty list
    LuaValue(const LuaValueList& list);
    // Other pointers would silently become booleans.
    template <typename T>
    LuaValue(T*) = delete;

    LuaValue(const LuaValue& other);
    LuaValue(LuaValue&& other) noexcept;
    LuaValue& operator=(const LuaValue& other);
    LuaValue& operator=(LuaValue&& other) noexcept;
    // Assigns the list's first element (nil for an empty list); returns the list.
    const LuaValueList& operator=(const LuaValueList& list);
    ~LuaValue();

    // The tag (LUA_TNIL, LUA_TBOOLEAN, LUA_TNUMBER, ...).
    int type() const { return tag_; }
    // The kind name ("nil", "boolean", ...); "" for a tag without one.
    const char* kindName() const;
    // The kind name of a tag; "" for a tag without one.
    static const char* kindNameOf(int tag);
    // True for nil.
    bool isNil() const { return tag_ == LUA_TNIL; }

    // The number; throws TypeMismatchError (expected "number") for another kind.
    double toNumber() const;
    // The number truncated toward zero, saturated to the 64-bit range, NaN as 0;
    // throws TypeMismatchError (expected "number").
    std::int64_t toInteger() const;
    // Like toInteger, saturated to the range of int.
    int toInt() const;
    // The stored bytes (no copy); throws TypeMismatchError (expected "string").
    const std::string& toString() const;
    std::string& toString();
    // The bool; throws TypeMismatchError (expected "boolean").
    bool toBool() const;
    // The stored callable (no copy); throws TypeMismatchError (expected "function").
    const LuaCallable& toCallable() const;
    LuaCallable& toCallable();
    // The stored block (no copy); throws TypeMismatchError (expected "userdata").
    const LuaDataBlock& toDataBlock() const;
    LuaDataBlock& toDataBlock();
    // A copy of the map; throws TypeMismatchError (expected "table").
    LuaValueMap toTable() const;
    // The stored map (no copy); throws TypeMismatchError (expected "table").
    const LuaValueMap& tableView() const;

    // The entry under `key`, inserted as nil when absent; throws TypeMismatchError
    // (expected "table") for a value that is not a table.
    LuaValue& operator[](const LuaValue& key);
    // The entry under `key`, or nilValue when absent (nothing is inserted); throws
    // TypeMismatchError (expected "table") for a value that is not a table.
    const LuaValue& operator[](const LuaValue& key) const;

    // The value order: by kind name, then by content (tables recursively).
    bool operator<(const LuaValue& other) const;
    // True exactly when `other` < this.
    bool operator>(const LuaValue& other) const { return other < *this; }
    // Same kind and same content (tables recursively); NaN is unequal to itself.
    bool operator==(const LuaValue& other) const;
    bool operator!=(const LuaValue& other) const { return !(*this == other); }

private:
    void release() noexcept;
    void copyFrom(const LuaValue& other);
    void moveFrom(LuaValue& other) noexcept;
    [[noreturn]] void mismatch(const char* expected) const;

    int tag_;
    bool boolean_ = false;
    double number_ = 0.0;
    std::string string_;
    std::unique_ptr<LuaValueMap> table_;
    std::unique_ptr<LuaCallable> callable_;
    std::unique_ptr<LuaDataBlock> block_;
};

// A nil value.
inline const LuaValue nilValue;
// An empty map.
inline const LuaValueMap emptyValueMap;
// A table value holding an empty map.
inline const LuaValue emptyTableValue{LuaValueMap()};

} // namespace LuaBinding

#endif
