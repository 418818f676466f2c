// LuaValue, LuaCallable and LuaDataBlock outside any interpreter.
#include <gtest/gtest.h>

#include <ostream>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "luabinding/luabinding.h"

namespace LuaBinding {
// Readable values in test failures (defined in test_luaprint.cpp).
void PrintTo(const LuaValue& value, std::ostream* out);
} // namespace LuaBinding

using namespace LuaBinding;

namespace {

// No test calls these two; only their addresses matter. The language gives distinct functions
// distinct addresses, which the ordering tests rely on.
int nativeA(lua_State*) { return 0; }
int nativeB(lua_State*) { return 0; }

// Entries are assigned in turn, so a later entry with an equal key replaces the earlier one and
// the table can end up smaller than the list. The order of the entries does not affect the result.
LuaValue table(std::initializer_list<std::pair<LuaValue, LuaValue>> entries) {
    LuaValueMap map;
    for (const auto& e : entries) map[e.first] = e.second;
    return LuaValue(map);
}

// The bytes are never loaded as Lua here, so any text will do. A literal passed in ends at its
// first NUL, because it goes through std::string.
LuaValue luaFunction(const std::string& bytes) { return LuaValue(LuaCallable(bytes)); }

LuaValue block(const std::string& bytes) { return LuaValue(LuaDataBlock(bytes.data(), bytes.size())); }

const double notANumber = std::numeric_limits<double>::quiet_NaN();

// The kind is tested first because toNumber throws TypeMismatchError for anything but a number.
bool isNan(const LuaValue& v) { return v.type() == LUA_TNUMBER && std::isnan(v.toNumber()); }

// One row of the ordering table. When less and equal are both false the pair is unordered, which
// only the NaN rows use.
struct OrderCase {
    const char* name;
    LuaValue a;
    LuaValue b;
    bool less;  // a < b
    bool equal; // a == b
};

} // namespace

TEST(LuaValueOrder, TableOfCases) {
    // Between kinds the kind name decides, alphabetically: boolean, function, nil, number, string,
    // table, userdata. So nil sorts below even -1e300. Tables, Lua chunks and data blocks compare
    // by size first and by content second: chunk "zz" with 2 bytes comes before "aaa" with 3.
    // Plain strings compare byte by byte instead, with a proper prefix first, and bytes count as
    // unsigned, so "a" (0x61) is below "\x80".
    const std::vector<OrderCase> cases = {
        {"nil-nil", LuaValue(), LuaValue(), false, true},
        {"false-true", false, true, true, false},
        {"true-true", true, true, false, true},
        {"boolean before function", true, LuaValue(&nativeA), true, false},
        {"function before nil", LuaValue(&nativeA), LuaValue(), true, false},
        {"nil before number", LuaValue(), -1e300, true, false},
        {"number before string", 1e300, "", true, false},
        {"string before table", "zzz", emptyTableValue, true, false},
        {"table before userdata", table({{1, 2}}), block(""), true, false},
        {"int 3 and double 3.0", 3, 3.0, false, true},
        {"numbers numerically", -1, 2, true, false},
        {"size_t and int", std::size_t(7), 7, false, true},
        {"strings byte-wise", "a", "b", true, false},
        {"proper prefix is less", "a", "ab", true, false},
        {"bytes compare unsigned", "a", "\x80", true, false},
        {"NUL byte kept", LuaValue("a\0b", 3), LuaValue("a\0c", 3), true, false},
        {"NUL byte extends", LuaValue("a"), LuaValue("a\0", 2), true, false},
        {"equal NUL strings", LuaValue("a\0b", 3), LuaValue("a\0b", 3), false, true},
        {"tables by count first", table({{"zz", "zz"}, {"zy", 9}}), table({{1, 1}, {2, 2}, {3, 3}}), true, false},
        {"tables same entries", table({{1, "x"}, {"k", true}}), table({{"k", true}, {1, "x"}}), false, true},
        {"tables by key", table({{1, 5}}), table({{2, 0}}), true, false},
        {"tables by value", table({{1, 1}}), table({{1, 2}}), true, false},
        {"nested tables", table({{1, table({{1, "a"}})}}), table({{1, table({{1, "b"}})}}), true, false},
        {"native before Lua function", LuaValue(&nativeB), luaFunction("\x1bLua"), true, false},
        {"same chunk bytes", luaFunction("abc"), luaFunction("abc"), false, true},
        {"shorter chunk first", luaFunction("zz"), luaFunction("aaa"), true, false},
        {"chunk bytes unsigned", luaFunction("a"), luaFunction("\xff"), true, false},
        {"same native", LuaValue(&nativeA), LuaValue(&nativeA), false, true},
        {"smaller block first", block("zz"), block("aaa"), true, false},
        {"blocks byte-wise", block("ab"), block("ac"), true, false},
        {"same blocks", block("ab"), block("ab"), false, true},
        {"NaN and number", notANumber, 1.0, false, false},
        {"NaN and NaN", notANumber, notANumber, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a < c.b, c.less);
        // The mirrored operators must agree with < and ==, so a row is written in one direction
        // only.
        EXPECT_EQ(c.b > c.a, c.less);
        EXPECT_EQ(c.a == c.b, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
        EXPECT_EQ(c.b == c.a, c.equal);
        if (c.equal) {
            // The forward direction is already covered by c.less; this adds that equal values are
            // not ordered backwards either.
            EXPECT_FALSE(c.b < c.a);
        } else if (!isNan(c.a) && !isNan(c.b)) {
            // Exactly one direction may hold. NaN rows are left out because both directions are
            // false there, as the table expects.
            EXPECT_NE(c.a < c.b, c.b < c.a) << "a total order between unequal values";
        }
    }
}

TEST(LuaValueOrder, NativeFunctionsOrderedByAddressBytes) {
    LuaCallable a(&nativeA), b(&nativeB);
    // Which address is lower depends on where the functions are placed, so the test demands only
    // that one direction holds and not which one.
    EXPECT_NE(a < b, b < a);
    EXPECT_EQ(a > b, b < a);
    EXPECT_FALSE(a < a);
    EXPECT_NE(a, b);
}

TEST(LuaValueMapOrder, IteratesByKindNameThenContent) {
    LuaValueMap map;
    // Keys go in exactly opposite to the expected order, so a container that kept insertion order
    // would fail.
    map[emptyTableValue] = 5;
    map["a"] = 4;
    map[2] = 3;
    map[LuaValue()] = 2;
    map[false] = 1;
    std::vector<int> kinds;
    for (const auto& entry : map) kinds.push_back(entry.first.type());
    EXPECT_EQ(kinds, (std::vector<int>{LUA_TBOOLEAN, LUA_TNIL, LUA_TNUMBER, LUA_TSTRING, LUA_TTABLE}));

    // Within numbers the value decides, and the string "x" comes last although it is listed first.
    LuaValueMap list{{"x", 0}, {3, 0}, {1, 0}, {2, 0}};
    std::vector<LuaValue> keys;
    for (const auto& entry : list) keys.push_back(entry.first);
    EXPECT_EQ(keys, (std::vector<LuaValue>{1, 2, 3, "x"}));
}

TEST(LuaValueMapOrder, IntegerAndFloatAreOneKey) {
    LuaValueMap map;
    map[3] = "int";
    // 3 and 3.0 compare equal, so this finds the existing entry and replaces its value instead of
    // adding a second one.
    map[3.0] = "float";
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->second.toString(), "float");
}

TEST(LuaValueBuild, KindsOfEveryConstructor) {
    struct Case {
        const char* name;
        LuaValue value;
        int tag;
    };
    std::string text = "s";
    char mutableText[] = "m";
    // A pointer converts to bool by a standard conversion, which overload resolution prefers to
    // the user-defined one to std::string. Without a constructor that takes character pointers,
    // "lit" would become a boolean. The numeric rows cover the arithmetic types one by one, so
    // that none of them is ambiguous or lands on the bool constructor. An empty list gives nil,
    // not an empty table.
    const std::vector<Case> cases = {
        {"default", LuaValue(), LUA_TNIL},
        {"bool", LuaValue(true), LUA_TBOOLEAN},
        {"literal is a string, not a bool", LuaValue("lit"), LUA_TSTRING},
        {"char pointer", LuaValue(mutableText), LUA_TSTRING},
        {"std::string", LuaValue(text), LUA_TSTRING},
        {"float", LuaValue(1.5f), LUA_TNUMBER},
        {"long double", LuaValue(1.5L), LUA_TNUMBER},
        {"short", LuaValue(short(1)), LUA_TNUMBER},
        {"unsigned short", LuaValue(static_cast<unsigned short>(1)), LUA_TNUMBER},
        {"unsigned", LuaValue(1u), LUA_TNUMBER},
        {"long", LuaValue(1L), LUA_TNUMBER},
        {"unsigned long", LuaValue(1UL), LUA_TNUMBER},
        {"long long", LuaValue(1LL), LUA_TNUMBER},
        {"unsigned long long", LuaValue(1ULL), LUA_TNUMBER},
        {"char promotes to number", LuaValue('a'), LUA_TNUMBER},
        {"native function", LuaValue(&nativeA), LUA_TFUNCTION},
        {"callable", LuaValue(LuaCallable("x")), LUA_TFUNCTION},
        {"data block", LuaValue(LuaDataBlock(4)), LUA_TUSERDATA},
        {"map", LuaValue(LuaValueMap()), LUA_TTABLE},
        {"empty list", LuaValue(LuaValueList()), LUA_TNIL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.value.type(), c.tag);
        EXPECT_STREQ(c.value.kindName(), LuaValue::kindNameOf(c.tag));
    }
    // Tags that no constructor above yields get an empty name, not a null pointer; EXPECT_STREQ
    // tells the two apart.
    EXPECT_STREQ(LuaValue::kindNameOf(LUA_TTHREAD), "");
    EXPECT_STREQ(LuaValue::kindNameOf(LUA_TLIGHTUSERDATA), "");
}

TEST(LuaValueBuild, FromListTakesFirstElement) {
    LuaValue first(LuaValueList{7, "x"});
    EXPECT_EQ(first, LuaValue(7));

    LuaValue target("old");
    LuaValueList list{"new", 1};
    // Assigning a list stores its first element but returns the list itself, not the target, so a
    // chained assignment passes on the whole list.
    const LuaValueList& returned = (target = list);
    EXPECT_EQ(&returned, &list);
    EXPECT_EQ(target.toString(), "new");
    // An empty list overwrites the old value with nil; it does not leave "new" in place.
    target = LuaValueList();
    EXPECT_TRUE(target.isNil());
}

TEST(LuaValueBuild, CopiesAreDeep) {
    LuaValue original = table({{"inner", table({{1, "a"}})}});
    LuaValue copy = original;
    // The write goes two levels down, so a copy that shared its inner table would change the
    // original too.
    copy["inner"][1] = "changed";
    EXPECT_EQ(original["inner"][1].toString(), "a");
    EXPECT_EQ(copy["inner"][1].toString(), "changed");

    LuaValue assigned;
    assigned = original;
    original["inner"] = 0;
    EXPECT_EQ(assigned["inner"][1].toString(), "a");

    LuaValue self = original;
    // Assignment must cope with source and destination being the same object; freeing the old
    // content before copying would lose it.
    self = self;
    EXPECT_EQ(self, original);
}

TEST(LuaValueBuild, StringKeepsNulBytes) {
    LuaValue value(std::string("a\0b", 3));
    EXPECT_EQ(value.toString().size(), 3u);
    EXPECT_EQ(value, LuaValue("a\0b", 3));
    // A value cut off at the NUL would equal "a", so this catches truncation.
    EXPECT_NE(value, LuaValue("a"));
}

TEST(LuaValueRead, WrongKindsThrowWithBothNames) {
    struct Case {
        const char* name;
        LuaValue value;
        // Lambdas without captures convert to plain function pointers, so each row can carry its
        // own read call.
        void (*read)(const LuaValue&);
        const char* expected;
        const char* found;
    };
    // Reads do not coerce: the string "7" is refused as a number, although Lua's own tonumber
    // would accept it.
    const std::vector<Case> cases = {
        {"toInteger of string", "7", [](const LuaValue& v) { (void)v.toInteger(); }, "number", "string"},
        {"toNumber of bool", true, [](const LuaValue& v) { (void)v.toNumber(); }, "number", "boolean"},
        {"toString of number", 5, [](const LuaValue& v) { (void)v.toString(); }, "string", "number"},
        {"toBool of nil", LuaValue(), [](const LuaValue& v) { (void)v.toBool(); }, "boolean", "nil"},
        {"toCallable of table", emptyTableValue, [](const LuaValue& v) { (void)v.toCallable(); }, "function", "table"},
        {"toDataBlock of string", "x", [](const LuaValue& v) { (void)v.toDataBlock(); }, "userdata", "string"},
        {"toTable of nil", LuaValue(), [](const LuaValue& v) { (void)v.toTable(); }, "table", "nil"},
        {"index of number", 1, [](const LuaValue& v) { (void)v[1]; }, "table", "number"},
        {"toInt of function", LuaValue(&nativeA), [](const LuaValue& v) { (void)v.toInt(); }, "number", "function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The exception is caught by hand because its kinds and message are checked too, not just
        // its type.
        try {
            c.read(c.value);
            // Without this line a read that throws nothing would pass unnoticed.
            ADD_FAILURE() << "no exception";
        } catch (const TypeMismatchError& e) {
            EXPECT_EQ(e.expectedKind(), c.expected);
            EXPECT_EQ(e.foundKind(), c.found);
            EXPECT_EQ(std::string(e.what()), std::string("Type mismatch: '") + c.expected + "' was expected but '" +
                                                 c.found + "' was found.");
        }
    }
    // The modifiable index also throws on a number; it does not turn the value into a table to
    // make room for the key.
    EXPECT_THROW(LuaValue(3)[1] = 2, TypeMismatchError);
    EXPECT_STREQ(TypeMismatchError("table", "nil").what(), "Type mismatch: 'table' was expected but 'nil' was found.");
}

TEST(LuaValueRead, IntegerConversionTruncatesAndSaturates) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::int64_t max64 = std::numeric_limits<std::int64_t>::max();
    const std::int64_t min64 = std::numeric_limits<std::int64_t>::min();
    struct Case {
        double in;
        std::int64_t asInteger;
        int asInt;
    };
    // Fractions are cut towards zero, NaN becomes 0 and values out of range stop at the nearest
    // limit. 2^63 is one more than the int64 maximum, so it is clamped, while -2^63 fits exactly.
    // 3e9 fits 64 bits but not int, so only asInt saturates, at 2147483647. A bare cast would not
    // do, as converting an out-of-range double is undefined in C++.
    const std::vector<Case> cases = {
        {-2.7, -2, -2},
        {2.7, 2, 2},
        {-0.5, 0, 0},
        {notANumber, 0, 0},
        {inf, max64, std::numeric_limits<int>::max()},
        {-inf, min64, std::numeric_limits<int>::min()},
        {9.3e18, max64, std::numeric_limits<int>::max()},
        {std::ldexp(1.0, 63), max64, std::numeric_limits<int>::max()},
        {-std::ldexp(1.0, 63), min64, std::numeric_limits<int>::min()},
        {3e9, 3000000000LL, std::numeric_limits<int>::max()},
        {-3e9, -3000000000LL, std::numeric_limits<int>::min()},
        {2147483647.9, 2147483647, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(LuaValue(c.in).toInteger(), c.asInteger);
        EXPECT_EQ(LuaValue(c.in).toInt(), c.asInt);
    }
}

TEST(LuaValueIndex, ReadOnlyInsertsNothingModifiableInsertsNil) {
    LuaValue value = table({{"a", 1}});
    const LuaValue& readOnly = value;
    EXPECT_TRUE(readOnly["absent"].isNil());
    // A missing key yields a reference to the shared nilValue, so reading through a const value
    // needs no insertion.
    EXPECT_EQ(&readOnly["absent"], &nilValue);
    EXPECT_EQ(value.tableView().size(), 1u);
    // On a modifiable value the same lookup inserts a nil entry, and the size grows from 1 to 2.
    EXPECT_TRUE(value["absent"].isNil());
    EXPECT_EQ(value.tableView().size(), 2u);
    value["a"] = "changed";
    EXPECT_EQ(readOnly["a"].toString(), "changed");
}

TEST(LuaValueConstants, AreEmpty) {
    EXPECT_TRUE(nilValue.isNil());
    EXPECT_TRUE(emptyValueMap.empty());
    EXPECT_EQ(emptyTableValue.type(), LUA_TTABLE);
    EXPECT_TRUE(emptyTableValue.tableView().empty());
}

TEST(LuaCallableTest, HandedOutFlagStartsFalseAndSurvivesAssignment) {
    LuaCallable source(std::string("bytes"));
    source.setHandedOut(true);
    LuaCallable copy(source);
    EXPECT_FALSE(copy.handedOut());
    // Equality ignores the flag: source has it set and copy does not.
    EXPECT_EQ(copy, source);

    LuaCallable target(std::string("other"));
    target.setHandedOut(true);
    // The flag belongs to the object, not to its content. Assignment replaces the bytes but keeps
    // the target's own flag, here true, although the temporary's is false.
    target = LuaCallable(std::string("x"));
    EXPECT_TRUE(target.handedOut());
    EXPECT_EQ(target.chunk(), "x");
    LuaCallable clear(std::string("y"));
    source = clear;
    EXPECT_TRUE(source.handedOut());
    EXPECT_EQ(source.chunk(), "y");
}

TEST(LuaCallableTest, KindsSizesAndBytes) {
    LuaCallable native(&nativeA);
    EXPECT_EQ(native.kind(), LuaCallable::NativeFunction);
    // A native function's bytes are the function pointer itself, so the size is that of the
    // pointer.
    EXPECT_EQ(native.size(), sizeof(lua_CFunction));
    EXPECT_EQ(native.cFunction(), &nativeA);

    const char raw[] = {'a', '\0', 'b'};
    // The length is passed explicitly because the NUL in the middle would end a C string after
    // "a".
    LuaCallable lua(raw, sizeof raw);
    EXPECT_EQ(lua.kind(), LuaCallable::LuaFunction);
    EXPECT_EQ(lua.size(), 3u);
    EXPECT_EQ(lua.data()[2], 'b');
    // setBytes replaces the three old bytes; it does not append to them.
    lua.setBytes("wxyz", 4);
    EXPECT_EQ(lua.chunk(), "wxyz");
    EXPECT_EQ(lua.cFunction(), nullptr);
}

TEST(LuaCallableTest, ChunkReaderHandsOutOnceAndWriterAppends) {
    LuaCallable callable(std::string("abc"));
    // 99 is a marker that shows the reader really writes the size.
    std::size_t size = 99;
    const char* first = Impl::ReadChunkOnce(nullptr, &callable, &size);
    EXPECT_EQ(std::string(first, size), "abc");
    EXPECT_TRUE(callable.handedOut());
    // The first call set the handed-out flag, so this one returns null with size 0, which is how a
    // lua_Reader signals the end of a chunk.
    EXPECT_EQ(Impl::ReadChunkOnce(nullptr, &callable, &size), nullptr);
    EXPECT_EQ(size, 0u);

    LuaCallable sink{std::string()};
    // A result of 0 tells lua_dump to continue. Pieces are added at the end, so "de" and "f"
    // become "def".
    EXPECT_EQ(Impl::AppendDumpedChunk(nullptr, "de", 2, &sink), 0);
    EXPECT_EQ(Impl::AppendDumpedChunk(nullptr, "f", 1, &sink), 0);
    EXPECT_EQ(sink.chunk(), "def");
}

TEST(LuaDataBlockTest, SizeCopyAndAssignment) {
    LuaDataBlock empty(3);
    EXPECT_EQ(empty.size(), 3u);
    EXPECT_EQ(empty.data()[0], 0);
    LuaDataBlock filled("xyz", 3);
    LuaDataBlock copy(filled);
    // The copy owns its buffer, so writing to it leaves filled unchanged.
    copy.data()[0] = 'Q';
    EXPECT_EQ(filled.data()[0], 'x');
    empty = filled;
    EXPECT_EQ(empty, filled);
    EXPECT_TRUE(LuaDataBlock(2) < LuaDataBlock(3));
    EXPECT_TRUE(LuaDataBlock(3) > LuaDataBlock(2));
    EXPECT_EQ(LuaDataBlock().data(), nullptr);
}
