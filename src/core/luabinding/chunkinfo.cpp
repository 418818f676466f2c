#include "luabinding/chunkinfo.h"

#include <cstddef>
#include <cstring>

#include <lua.hpp>

namespace LuaBinding {
namespace Impl {

namespace {

// The operation that stores into an upvalue (OP_SETUPVAL of Lua 5.4).
constexpr unsigned char kSetUpvalue = 10;

// Reads the parts of a binary chunk in the layout of Lua 5.4's dump format.
class ChunkReader {
public:
    explicit ChunkReader(std::string_view chunk) : s_(chunk) {}

    bool skip(std::size_t n) {
        if (s_.size() - pos_ < n) return false;
        pos_ += n;
        return true;
    }
    bool byte(unsigned char& value) {
        if (pos_ >= s_.size()) return false;
        value = static_cast<unsigned char>(s_[pos_++]);
        return true;
    }
    bool literal(const char* text, std::size_t n) {
        if (s_.size() - pos_ < n || std::memcmp(s_.data() + pos_, text, n) != 0) return false;
        pos_ += n;
        return true;
    }
    // A size: groups of 7 bits, most significant first, the last marked by 0x80.
    bool size(std::size_t& value) {
        value = 0;
        for (int i = 0; i < 10; ++i) {
            unsigned char b;
            if (!byte(b)) return false;
            value = (value << 7) | (b & 0x7f);
            if (b & 0x80) return true;
        }
        return false;
    }
    bool atEnd() const { return pos_ == s_.size(); }
    bool string() {
        std::size_t n;
        if (!size(n)) return false;
        return n == 0 || skip(n - 1);
    }

private:
    std::string_view s_;
    std::size_t pos_ = 0;
};

} // namespace

ChunkFacts chunkFacts(std::string_view chunk) {
    const ChunkFacts unknown;
    static const char kData[] = "\x19\x93\r\n\x1a\n";
    ChunkReader r(chunk);
    unsigned char version, format, instruction, integer, number, lowByte, upvalues;
    // The test integer 0x5678 comes first: its first byte tells the byte order.
    if (!r.literal(LUA_SIGNATURE, 4) || !r.byte(version) || version != 0x54 || !r.byte(format) ||
        format != 0 || !r.literal(kData, 6) || !r.byte(instruction) || !r.byte(integer) ||
        !r.byte(number) || integer == 0 || !r.byte(lowByte) || lowByte != 0x78 ||
        !r.skip(static_cast<std::size_t>(integer) - 1 + number) || !r.byte(upvalues))
        return unknown;
    // The main function: source, line defined, last line, parameters,
    // vararg flag, stack size, code, constants, upvalues, then its functions.
    std::size_t n, count;
    if (!r.string() || !r.size(n) || !r.size(n) || !r.skip(3)) return unknown;
    if (!r.size(count) || count > chunk.size() / 4 || instruction != 4) return unknown;
    bool setsUpvalues = false;
    for (std::size_t i = 0; i < count; ++i) {
        // An instruction is a little-endian word whose low 7 bits are its
        // operation.
        unsigned char first;
        if (!r.byte(first) || !r.skip(3)) return unknown;
        if ((first & 0x7f) == kSetUpvalue) setsUpvalues = true;
    }
    if (!r.size(count)) return unknown;
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char tag;
        if (!r.byte(tag)) return unknown;
        switch (tag) {
            case LUA_TNIL:                 // nil
            case LUA_TBOOLEAN:             // false
            case LUA_TBOOLEAN | (1 << 4):  // true
                break;
            case LUA_TNUMBER:              // integer
                if (!r.skip(integer)) return unknown;
                break;
            case LUA_TNUMBER | (1 << 4):   // float
                if (!r.skip(number)) return unknown;
                break;
            case LUA_TSTRING:              // short string
            case LUA_TSTRING | (1 << 4):   // long string
                if (!r.string()) return unknown;
                break;
            default:
                return unknown;
        }
    }
    if (!r.size(count) || !r.skip(count * 3)) return unknown;
    std::size_t functions;
    if (!r.size(functions)) return unknown;
    if (functions != 0) return unknown;
    // Debug information: line steps, absolute lines, locals, upvalue names;
    // then the chunk must end.
    if (!r.size(count) || !r.skip(count)) return unknown;
    if (!r.size(count)) return unknown;
    for (std::size_t i = 0; i < count; ++i)
        if (!r.size(n) || !r.size(n)) return unknown;
    if (!r.size(count)) return unknown;
    for (std::size_t i = 0; i < count; ++i)
        if (!r.string() || !r.size(n) || !r.size(n)) return unknown;
    if (!r.size(count)) return unknown;
    for (std::size_t i = 0; i < count; ++i)
        if (!r.string()) return unknown;
    if (!r.atEnd()) return unknown;
    return ChunkFacts{false, setsUpvalues};
}

} // namespace Impl
} // namespace LuaBinding
