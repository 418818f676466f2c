/*
 * Holds Lua values as plain C++ data: a LuaValue is a tag plus the member that the tag selects,
 * with tables, functions and userdata on the heap behind owning pointers. Copies are deep and go
 * through copyFrom; moves go through moveFrom and leave the source nil. The typed accessors check
 * the tag and throw through mismatch before they touch a payload. Comparisons rank the kind first
 * and then the payload, down into nested tables. LuaCallable also caches a hash and an identity
 * number, so code that changes its bytes has to reset or replace both.
 */
#include "luabinding/luavalue.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

namespace LuaBinding {

namespace {

// Byte-wise comparison of two byte ranges as unsigned bytes; a proper prefix is less.
int compareBytes(const void* a, std::size_t aSize, const void* b, std::size_t bSize) {
    std::size_t common = aSize < bSize ? aSize : bSize;
    // An empty range may come with a null pointer, which memcmp must not be given even for zero
    // bytes.
    if (common > 0) {
        int c = std::memcmp(a, b, common);
        if (c != 0) return c;
    }
    // The shared part is equal here, so length decides: "ab" against "abc" compares two bytes and
    // then gives -1.
    if (aSize == bSize) return 0;
    return aSize < bSize ? -1 : 1;
}

// Rank of a tag in the alphabetical order of kind names; -1 for a tag without
// one (the empty name sorts first).
int kindRank(int tag) {
    // The ranks must stay in step with the names in kindNameOf; operator< and operator== of
    // LuaValue both start from them.
    switch (tag) {
    case LUA_TBOOLEAN: return 0;
    case LUA_TFUNCTION: return 1;
    case LUA_TNIL: return 2;
    case LUA_TNUMBER: return 3;
    case LUA_TSTRING: return 4;
    case LUA_TTABLE: return 5;
    case LUA_TUSERDATA: return 6;
    default: return -1;
    }
}

// Truncation toward zero of `value`, saturated to [low, high]; NaN gives 0.
template <typename Int>
Int saturate(double value) {
    if (std::isnan(value)) return 0;
    constexpr Int low = std::numeric_limits<Int>::min();
    constexpr Int high = std::numeric_limits<Int>::max();
    // low is a power of two and exact; high + 1 is too.
    if (value <= static_cast<double>(low)) return low;
    // high itself may not be exact as a double: for 64 bits it would round up to 2^63. Comparing
    // with -low, which is exactly 2^63, keeps the cast below in range. For int, 3e9 is at least
    // 2147483648 and gives 2147483647.
    if (value >= -static_cast<double>(low)) return high;
    return static_cast<Int>(value);
}

} // namespace

// ---- LuaCallable ----------------------------------------------------------

LuaCallable::LuaCallable(lua_CFunction fn) : kind_(NativeFunction), function_(fn) {}

LuaCallable::LuaCallable(const std::string& chunkBytes)
    : kind_(LuaFunction), function_(nullptr), chunk_(chunkBytes) {}

LuaCallable::LuaCallable(const void* bytes, std::size_t count)
    : kind_(LuaFunction), function_(nullptr), chunk_(static_cast<const char*>(bytes), count) {}

// The identity is not taken over, since it stands for one object's contents; the hash is, because
// equal bytes hash alike.
LuaCallable::LuaCallable(const LuaCallable& other)
    : kind_(other.kind_), function_(other.function_), chunk_(other.chunk_), handedOut_(false),
      upvaluesLost_(other.upvaluesLost_), hashKnown_(other.hashKnown_), hash_(other.hash_) {}

LuaCallable::LuaCallable(LuaCallable&& other) noexcept
    : kind_(other.kind_), function_(other.function_), chunk_(std::move(other.chunk_)), handedOut_(false),
      upvaluesLost_(other.upvaluesLost_), hashKnown_(other.hashKnown_), hash_(other.hash_) {
    // The move leaves the source's chunk_ with unspecified contents, so its cached hash and
    // identity no longer describe it. Its kind_ and function_ stay as they were.
    other.hashKnown_ = false;
    other.identity_ = 0;
}

LuaCallable& LuaCallable::operator=(const LuaCallable& other) {
    if (this != &other) {
        kind_ = other.kind_;
        function_ = other.function_;
        chunk_ = other.chunk_;
        upvaluesLost_ = other.upvaluesLost_;
        hashKnown_ = other.hashKnown_;
        hash_ = other.hash_;
        // New contents need a new identity. A number kept from before would let a lookup
        // remembered by identity, as LuaState does, return the loaded form of the old chunk.
        identity_ = 0;
    }
    return *this;
}

LuaCallable& LuaCallable::operator=(LuaCallable&& other) noexcept {
    if (this != &other) {
        kind_ = other.kind_;
        function_ = other.function_;
        chunk_ = std::move(other.chunk_);
        upvaluesLost_ = other.upvaluesLost_;
        hashKnown_ = other.hashKnown_;
        hash_ = other.hash_;
        // Both sides change contents here, so both lose their identity, while only the source
        // loses its hash: the target has just received the one that matches its new bytes.
        other.hashKnown_ = false;
        identity_ = 0;
        other.identity_ = 0;
    }
    return *this;
}

// Hashes the chunk on first use and keeps the result until the bytes change. For a native function
// this is the hash of its chunk_, not of the function pointer.
std::size_t LuaCallable::chunkHash() const {
    if (!hashKnown_) {
        hash_ = std::hash<std::string>()(chunk_);
        hashKnown_ = true;
    }
    return hash_;
}

// Numbers are handed out on first request, starting at 1, because 0 means that none is assigned
// yet. The counter is shared by all callables; relaxed ordering is enough, as the numbers only
// have to differ and order no other memory.
std::uint64_t LuaCallable::identity() const {
    static std::atomic<std::uint64_t> lastIdentity{0};
    if (identity_ == 0) identity_ = lastIdentity.fetch_add(1, std::memory_order_relaxed) + 1;
    return identity_;
}

LuaCallable::~LuaCallable() = default;

std::size_t LuaCallable::size() const {
    return kind_ == NativeFunction ? sizeof(lua_CFunction) : chunk_.size();
}

// The pointer leads into this object, for a native function to the stored function pointer itself,
// so it must not be used after the object is changed or destroyed. size() gives the matching byte
// count.
const unsigned char* LuaCallable::data() const {
    if (kind_ == NativeFunction) return reinterpret_cast<const unsigned char*>(&function_);
    return reinterpret_cast<const unsigned char*>(chunk_.data());
}

// Turns a native function into a Lua one as well. The string is assigned first, so if that throws,
// kind, hash and identity still fit the old contents.
void LuaCallable::setBytes(const void* bytes, std::size_t count) {
    chunk_.assign(static_cast<const char*>(bytes), count);
    hashKnown_ = false;
    identity_ = 0;
    kind_ = LuaFunction;
    function_ = nullptr;
    upvaluesLost_ = false;
}

// Lets a chunk be built up piece by piece. Hash and identity are dropped with every piece, so
// asking for them between two calls costs a new hash and a new number.
void LuaCallable::appendBytes(const void* bytes, std::size_t count) {
    chunk_.append(static_cast<const char*>(bytes), count);
    hashKnown_ = false;
    identity_ = 0;
    kind_ = LuaFunction;
    function_ = nullptr;
    upvaluesLost_ = false;
}

// Orders by kind, then chunks by length before content, so the one-byte chunk "z" comes before
// "ab". Native functions compare by the bytes of their pointers, which gives a consistent order
// within a run but no meaningful one.
bool LuaCallable::operator<(const LuaCallable& other) const {
    if (kind_ != other.kind_) return kind_ < other.kind_;
    if (kind_ == NativeFunction) return std::memcmp(&function_, &other.function_, sizeof function_) < 0;
    if (chunk_.size() != other.chunk_.size()) return chunk_.size() < other.chunk_.size();
    return compareBytes(chunk_.data(), chunk_.size(), other.chunk_.data(), other.chunk_.size()) < 0;
}

bool LuaCallable::operator>(const LuaCallable& other) const { return other < *this; }

// Identity, cached hash and upvaluesLost_ play no part: two separately made callables with the
// same chunk bytes are equal.
bool LuaCallable::operator==(const LuaCallable& other) const {
    if (kind_ != other.kind_) return false;
    if (kind_ == NativeFunction) return function_ == other.function_;
    return chunk_ == other.chunk_;
}

// ---- LuaDataBlock ---------------------------------------------------------

LuaDataBlock::LuaDataBlock(std::size_t size) : bytes_(size, 0) {}

// Copies the range; a null pointer is acceptable only together with size 0.
LuaDataBlock::LuaDataBlock(const void* bytes, std::size_t size)
    : bytes_(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size) {}

// Size decides before content, as for chunks, so a block of one byte 255 is less than a block of
// two zero bytes.
bool LuaDataBlock::operator<(const LuaDataBlock& other) const {
    if (bytes_.size() != other.bytes_.size()) return bytes_.size() < other.bytes_.size();
    return compareBytes(bytes_.data(), bytes_.size(), other.bytes_.data(), other.bytes_.size()) < 0;
}

// ---- LuaValue -------------------------------------------------------------

LuaValue::LuaValue() noexcept : tag_(LUA_TNIL) {}
LuaValue::LuaValue(bool value) : tag_(LUA_TBOOLEAN), boolean_(value) {}
// Every arithmetic type ends up as one double, so integers and floats are not told apart:
// LuaValue(2) == LuaValue(2.0).
LuaValue::LuaValue(float value) : tag_(LUA_TNUMBER), number_(value) {}
LuaValue::LuaValue(double value) : tag_(LUA_TNUMBER), number_(value) {}
LuaValue::LuaValue(long double value) : tag_(LUA_TNUMBER), number_(static_cast<double>(value)) {}
LuaValue::LuaValue(short value) : tag_(LUA_TNUMBER), number_(value) {}
LuaValue::LuaValue(unsigned short value) : tag_(LUA_TNUMBER), number_(value) {}
LuaValue::LuaValue(int value) : tag_(LUA_TNUMBER), number_(value) {}
LuaValue::LuaValue(unsigned int value) : tag_(LUA_TNUMBER), number_(value) {}
LuaValue::LuaValue(long value) : tag_(LUA_TNUMBER), number_(static_cast<double>(value)) {}
LuaValue::LuaValue(unsigned long value) : tag_(LUA_TNUMBER), number_(static_cast<double>(value)) {}
// Integers beyond 2^53 in magnitude can be rounded: 9007199254740993 is stored as
// 9007199254740992.
LuaValue::LuaValue(long long value) : tag_(LUA_TNUMBER), number_(static_cast<double>(value)) {}
LuaValue::LuaValue(unsigned long long value) : tag_(LUA_TNUMBER), number_(static_cast<double>(value)) {}
LuaValue::LuaValue(std::string text) : tag_(LUA_TSTRING), string_(std::move(text)) {}
// Without a pointer overload a string literal would convert to bool rather than to std::string.
// Null gives the empty string, and the text ends at its first zero byte.
LuaValue::LuaValue(const char* text) : tag_(LUA_TSTRING), string_(text ? text : "") {}
LuaValue::LuaValue(char* text) : tag_(LUA_TSTRING), string_(text ? text : "") {}
// Takes the length as given, so zero bytes inside the text are kept.
LuaValue::LuaValue(const char* bytes, std::size_t length) : tag_(LUA_TSTRING), string_(bytes, length) {}
LuaValue::LuaValue(lua_CFunction fn) : tag_(LUA_TFUNCTION), callable_(new LuaCallable(fn)) {}
LuaValue::LuaValue(const LuaCallable& callable) : tag_(LUA_TFUNCTION), callable_(new LuaCallable(callable)) {}
LuaValue::LuaValue(LuaCallable&& callable)
    : tag_(LUA_TFUNCTION), callable_(new LuaCallable(std::move(callable))) {}
LuaValue::LuaValue(LuaDataBlock&& block) : tag_(LUA_TUSERDATA), block_(new LuaDataBlock(std::move(block))) {}
LuaValue::LuaValue(const LuaDataBlock& block) : tag_(LUA_TUSERDATA), block_(new LuaDataBlock(block)) {}
LuaValue::LuaValue(const LuaValueMap& table) : tag_(LUA_TTABLE), table_(new LuaValueMap(table)) {}
LuaValue::LuaValue(LuaValueMap&& table) : tag_(LUA_TTABLE), table_(new LuaValueMap(std::move(table))) {}

// Takes the first value of a result list and drops the rest; an empty list gives nil.
LuaValue::LuaValue(const LuaValueList& list) : tag_(LUA_TNIL) {
    if (!list.empty()) copyFrom(list.front());
}

LuaValue::LuaValue(const LuaValue& other) : tag_(LUA_TNIL) { copyFrom(other); }

LuaValue::LuaValue(LuaValue&& other) noexcept : tag_(LUA_TNIL) { moveFrom(other); }

LuaValue& LuaValue::operator=(const LuaValue& other) {
    if (this != &other) {
        LuaValue copy(other); // a throwing copy leaves this value unchanged
        // The copy is complete before the old payload goes, so other may even be an element of
        // this value's own table.
        release();
        moveFrom(copy);
    }
    return *this;
}

LuaValue& LuaValue::operator=(LuaValue&& other) noexcept {
    if (this != &other) {
        release();
        moveFrom(other);
    }
    return *this;
}

// Returns the list and not this value, so in a = b = list both variables receive the first
// element.
const LuaValueList& LuaValue::operator=(const LuaValueList& list) {
    if (list.empty()) {
        release();
    } else {
        *this = list.front();
    }
    return list;
}

LuaValue::~LuaValue() = default;

// Clears every member and not just the one in use, so that a value tagged nil holds no leftover
// payload.
void LuaValue::release() noexcept {
    tag_ = LUA_TNIL;
    boolean_ = false;
    number_ = 0.0;
    string_.clear();
    table_.reset();
    callable_.reset();
    block_.reset();
}

// Expects a target that is still nil, since it does not clear members of another kind. Nested
// tables are copied through the copy constructor of their elements.
void LuaValue::copyFrom(const LuaValue& other) {
    switch (other.tag_) {
    case LUA_TSTRING: string_ = other.string_; break;
    case LUA_TTABLE: table_.reset(new LuaValueMap(*other.table_)); break;
    case LUA_TFUNCTION: callable_.reset(new LuaCallable(*other.callable_)); break;
    case LUA_TUSERDATA: block_.reset(new LuaDataBlock(*other.block_)); break;
    default: break;
    }
    boolean_ = other.boolean_;
    number_ = other.number_;
    // The tag is set last: if an allocation above throws, the target is still tagged nil and does
    // not claim a payload it lacks.
    tag_ = other.tag_;
}

void LuaValue::moveFrom(LuaValue& other) noexcept {
    tag_ = other.tag_;
    boolean_ = other.boolean_;
    number_ = other.number_;
    string_ = std::move(other.string_);
    table_ = std::move(other.table_);
    callable_ = std::move(other.callable_);
    block_ = std::move(other.block_);
    // The source still has its old tag but its pointers are now null, and a later access would
    // dereference them; release makes it a proper nil. For the same reason other must not be this
    // value.
    other.release();
}

const char* LuaValue::kindNameOf(int tag) {
    switch (tag) {
    case LUA_TNIL: return "nil";
    case LUA_TBOOLEAN: return "boolean";
    case LUA_TNUMBER: return "number";
    case LUA_TSTRING: return "string";
    case LUA_TTABLE: return "table";
    case LUA_TFUNCTION: return "function";
    case LUA_TUSERDATA: return "userdata";
    default: return "";
    }
}

const char* LuaValue::kindName() const { return kindNameOf(tag_); }

// Never returns, and the accessors rely on that: the code after each check uses the payload
// without testing it again.
void LuaValue::mismatch(const char* expected) const { throw TypeMismatchError(expected, kindName()); }

double LuaValue::toNumber() const {
    if (tag_ != LUA_TNUMBER) mismatch("number");
    return number_;
}

std::int64_t LuaValue::toInteger() const { return saturate<std::int64_t>(toNumber()); }

int LuaValue::toInt() const { return saturate<int>(toNumber()); }

const std::string& LuaValue::toString() const {
    if (tag_ != LUA_TSTRING) mismatch("string");
    return string_;
}

std::string& LuaValue::toString() {
    if (tag_ != LUA_TSTRING) mismatch("string");
    return string_;
}

bool LuaValue::toBool() const {
    if (tag_ != LUA_TBOOLEAN) mismatch("boolean");
    return boolean_;
}

const LuaCallable& LuaValue::toCallable() const {
    if (tag_ != LUA_TFUNCTION) mismatch("function");
    // Relies on callable_ being set whenever the tag is function, which the constructors, copyFrom
    // and moveFrom maintain; tables and userdata follow the same rule.
    return *callable_;
}

LuaCallable& LuaValue::toCallable() {
    if (tag_ != LUA_TFUNCTION) mismatch("function");
    return *callable_;
}

const LuaDataBlock& LuaValue::toDataBlock() const {
    if (tag_ != LUA_TUSERDATA) mismatch("userdata");
    return *block_;
}

LuaDataBlock& LuaValue::toDataBlock() {
    if (tag_ != LUA_TUSERDATA) mismatch("userdata");
    return *block_;
}

// Deep copy of the whole table, so changes to the result do not reach this value; tableView avoids
// that cost by returning a reference.
LuaValueMap LuaValue::toTable() const { return tableView(); }

const LuaValueMap& LuaValue::tableView() const {
    if (tag_ != LUA_TTABLE) mismatch("table");
    return *table_;
}

// Goes through the map's own subscript and returns a reference that can be assigned to; the const
// form below uses find and leaves the table as it is.
LuaValue& LuaValue::operator[](const LuaValue& key) {
    if (tag_ != LUA_TTABLE) mismatch("table");
    return (*table_)[key];
}

const LuaValue& LuaValue::operator[](const LuaValue& key) const {
    if (tag_ != LUA_TTABLE) mismatch("table");
    auto found = table_->find(key);
    // An absent key and a key stored with nil look the same to the caller. The reference to
    // nilValue is shared by all such lookups.
    return found == table_->end() ? nilValue : found->second;
}

bool LuaValue::operator<(const LuaValue& other) const {
    int rank = kindRank(tag_);
    int otherRank = kindRank(other.tag_);
    // Kind outweighs content: true (rank 0) is less than 5 (rank 3), which is less than "a" (rank
    // 4).
    if (rank != otherRank) return rank < otherRank;
    switch (tag_) {
    case LUA_TNUMBER: return number_ < other.number_;
    case LUA_TSTRING:
        return compareBytes(string_.data(), string_.size(), other.string_.data(), other.string_.size()) < 0;
    case LUA_TBOOLEAN: return !boolean_ && other.boolean_;
    case LUA_TTABLE: {
        // The smaller table is less whatever it contains. It also means that below this line the
        // sizes are equal, so the loop has to test only one iterator for the end.
        if (table_->size() != other.table_->size()) return table_->size() < other.table_->size();
        auto a = table_->begin();
        auto b = other.table_->begin();
        for (; a != table_->end(); ++a, ++b) {
            // The first differing pair decides, key before value. For {1=5} and {1=7} neither key
            // is less, then 5 < 7 gives true. Nested tables recurse through the same operator.
            if (a->first < b->first) return true;
            if (b->first < a->first) return false;
            if (a->second < b->second) return true;
            if (b->second < a->second) return false;
        }
        return false;
    }
    case LUA_TFUNCTION: return *callable_ < *other.callable_;
    case LUA_TUSERDATA: return *block_ < *other.block_;
    default: return false;
    }
}

bool LuaValue::operator==(const LuaValue& other) const {
    if (kindRank(tag_) != kindRank(other.tag_)) return false;
    switch (tag_) {
    case LUA_TNIL: return true;
    case LUA_TBOOLEAN: return boolean_ == other.boolean_;
    case LUA_TNUMBER: return number_ == other.number_;
    case LUA_TSTRING: return string_ == other.string_;
    case LUA_TTABLE: {
        // Equal sizes let the loop step both iterators together without checking b for its end.
        if (table_->size() != other.table_->size()) return false;
        auto a = table_->begin();
        auto b = other.table_->begin();
        for (; a != table_->end(); ++a, ++b) {
            if (!(a->first == b->first) || !(a->second == b->second)) return false;
        }
        return true;
    }
    // Compares function pointers or chunk bytes, so two Lua functions dumped to the same bytes are
    // equal here even if they were distinct closures.
    case LUA_TFUNCTION: return *callable_ == *other.callable_;
    case LUA_TUSERDATA: return *block_ == *other.block_;
    default: return false;
    }
}

} // namespace LuaBinding
