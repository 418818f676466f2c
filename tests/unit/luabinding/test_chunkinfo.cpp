// What a dumped function can do to its upvalue cells, read from the dump.
#include <gtest/gtest.h>

#include <string>

#include <lua.hpp>

#include "luabinding/chunkinfo.h"

namespace {

// Compiles small scripts, dumps the function each one returns and checks what the analysis of the
// dump reports: whether the function defines further functions and whether it can store into an
// upvalue. The writer callback gathers the dump piece by piece in a string, which stays empty when
// a script fails to load, to run or to return a function. The first test therefore asserts a
// non-empty dump before it compares the facts. The second one damages a good dump and expects both
// facts to be true, the cautious answer.
int appendChunk(lua_State*, const void* data, std::size_t size, void* into) {
  static_cast<std::string*>(into)->append(static_cast<const char*>(data), size);
  return 0;
}

// The dump of the function a script returns, with its debug information.
std::string dumpOf(const std::string& script) {
  lua_State* L = luaL_newstate();
  std::string chunk;
  // The loaded script is just the outer function. It has to run first, so that the function it
  // returns lies on top of the stack, where lua_dump takes it from.
  if (luaL_loadstring(L, script.c_str()) == LUA_OK && lua_pcall(L, 0, 1, 0) == LUA_OK && lua_isfunction(L, -1))
    lua_dump(L, appendChunk, &chunk, 0);
  lua_close(L);
  return chunk;
}

TEST(ChunkInfo, FunctionsThatDefineFunctionsOrSetUpvalues) {
  struct Case {
    std::string script;
    bool defines;
    bool sets;
  };
  // Global = t stores into the table that _ENV refers to and leaves the upvalue itself alone, so
  // it does not count as a set, while _ENV = {} does. A function that defines another one counts
  // as setting too, even if nothing is assigned in it.
  const Case cases[] = {
      {"return function() end", false, false},
      {"return function(a, b) return a + b * 2.5, 'text', 1 << 40, nil, true, false end", false, false},
      // a long string constant: its size takes two bytes
      {"return function(t) return t:find('^[rR][bB]?$') or X == '" + std::string(300, 'x') + "' end", false, false},
      {"return function(t) Global = t; local l = t; l = l .. 'x'; return l end", false, false},
      {"local up = 1 return function() return up, _ENV end", false, false},
      {"local up = 1 return function() up = up + 1 return up end", false, true},
      {"return function() _ENV = {} end", false, true},
      {"return function() return function() end end", true, true},
      {"return function(k) kept[k] = function() return _ENV end end", true, true},
      {"return function() local function inner() end return inner end", true, true},
  };
  for (const Case& c : cases) {
    const std::string chunk = dumpOf(c.script);
    ASSERT_FALSE(chunk.empty()) << c.script;
    const LuaBinding::Impl::ChunkFacts facts = LuaBinding::Impl::chunkFacts(chunk);
    EXPECT_EQ(facts.definesFunctions, c.defines) << c.script;
    EXPECT_EQ(facts.setsUpvalues, c.sets) << c.script;
  }
}

TEST(ChunkInfo, UnreadableChunksCountAsDoingBoth) {
  auto unknown = [](const std::string& chunk) {
    const LuaBinding::Impl::ChunkFacts facts = LuaBinding::Impl::chunkFacts(chunk);
    return facts.definesFunctions && facts.setsUpvalues;
  };
  const std::string chunk = dumpOf("return function() return 1, 'two' end");
  // The intact dump has to be readable, otherwise the damaged ones below would prove nothing.
  ASSERT_FALSE(unknown(chunk));
  for (std::size_t length = 0; length < chunk.size(); length += 3) EXPECT_TRUE(unknown(chunk.substr(0, length))) << length;
  std::string otherVersion = chunk;
  // The version byte follows the four-byte signature. The rest of the dump stays intact, so this
  // byte alone must make it unreadable.
  otherVersion[4] = 0x53;
  EXPECT_TRUE(unknown(otherVersion));
  EXPECT_TRUE(unknown("return 1"));
}

}  // namespace
