/*
 * Checks the matcher for '*' and '?' with a table of pairs, then with zero bytes and a long name
 * that invites heavy backtracking. A pattern has to cover the whole name, and letters match in
 * either case. Brackets and backslashes have no special meaning.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace sorvane {
namespace {

struct WildcardCase {
  const char* pattern;
  const char* name;
  bool expected;
};

// "*aab" against "aaaab" fails at offsets 0 and 1 and fits at 2; a retry that skipped past the
// bytes already compared would miss it.
TEST(WildcardMatch, Table) {
  const WildcardCase cases[] = {
      {"*.C", "main.c", true},
      {"?.c", "ab.c", false},
      {"?.c", "a.c", true},
      {"*", "", true},
      {"**", "", true},
      {"", "", true},
      {"", "a", false},
      {"a", "", false},
      {"?", "", false},
      {"a*", "a", true},
      {"*b*c", "abXbc", true},
      {"*b*c", "abXbcX", false},
      {"*.lua", "x.lua", true},
      {"*.lua", "x.luac", false},
      {"*.lua", ".lua", true},
      {"*.lua", "lua", false},
      {"a*b*c", "aXbYc", true},
      {"a*b*c", "acb", false},
      {"a*a", "aaa", true},
      {"a*a", "ab", false},
      {"*aab", "aaaab", true},    // retry must restart one past the last try
      {"*ab*ab", "abXabab", true},
      {"*?", "x", true},
      {"*?", "", false},
      {"?*?", "ab", true},
      {"?*?", "a", false},
      {"abc", "ABC", true},
      {"ABC", "abc", true},
      {"abc", "abcd", false},
      {"abcd", "abc", false},
      {"a*", "A_long_name", true},
      {"*x", "y", false},
      {"*x*", "axb", true},
      {"*x*", "ab", false},
      {"*.*", "noext", false},
      {"*.*", "a.b.c", true},
      {"a**b", "ab", true},
      {"a**b", "aXYb", true},
      // Bytes above 0x7F compare exactly; only ASCII letters fold.
      {"\xC3\xA9*", "\xC3\xA9t\xC3\xA9", true},
      {"\xC3\x89", "\xC3\xA9", false},
      {"?", "\xC3", true},
      // '\' is an ordinary byte on this platform.
      {"a\\*", "a\\b", true},
      {"a\\*", "ab", false},
      {"[ab]", "a", false},
      {"[ab]", "[AB]", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(wildcardMatch(c.pattern, c.name), c.expected) << "pattern \"" << c.pattern << "\" name \"" << c.name << '"';
  }
}

TEST(WildcardMatch, EmbeddedNulBytesAreCharacters) {
  using namespace std::string_literals;
  // The s suffix keeps the zero byte in the string, so '?' has a real character to match.
  EXPECT_TRUE(wildcardMatch("a?c"s, "a\0c"s));
  EXPECT_FALSE(wildcardMatch("a"s, "a\0"s));
}

// The name has no 'b', so every placement of the four 'a's fails. Trying them all would take more
// than 10^11 attempts, so the matcher must not explore every combination.
TEST(WildcardMatch, LongBacktrackingTerminates) {
  const std::string name(2000, 'a');
  EXPECT_FALSE(wildcardMatch("*a*a*a*a*b", name));
  EXPECT_TRUE(wildcardMatch("*a*a*a*a*", name));
}

}  // namespace
}  // namespace sorvane
