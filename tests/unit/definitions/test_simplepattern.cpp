// Expressions matched without the expression engine: which ones qualify, and
// that their matches are the engine's at every place of every sample text.
#include <gtest/gtest.h>

#include <string>

#include <boost/xpressive/xpressive.hpp>

#include "definitions/simplepattern.h"

namespace sorvane {
namespace {

namespace xp = boost::xpressive;

// Length of the engine's match that starts at offset; 0 for none. The bytes
// before offset count for word boundaries, as in a search of the whole text.
std::size_t engineMatchAt(const xp::sregex& regex, const std::string& text, std::size_t offset) {
  xp::smatch what;
  auto flags = xp::regex_constants::match_continuous;
  if (offset > 0)
    flags = flags | xp::regex_constants::match_prev_avail;
  if (!xp::regex_search(text.begin() + static_cast<std::ptrdiff_t>(offset), text.end(), what, regex, flags))
    return 0;
  return static_cast<std::size_t>(what[0].length());
}

TEST(SimplePattern, FormsThatQualify) {
  const char* simple[] = {
      "//", "/\\*", "\\*/", "#", "\"|'", "\"\"\"|'''|\"|'", "[a-zA-Z_]\\w*",
      "[~!%^&*()\\-+=\\[\\]{}|:;,.<>/?]", "[-+]", "[a-]", "\\d\\d*", "x\\s*y", "ca?b",
      "\"[^\"\\\\]*\"", "\\$\\{", "-->", "\\\\", "\\t", "\\$[\\w$]*",
      "\\b[A-Za-z_](?>\\w*)(?=[ \\t]*\\()", "\\ba", "a(?=b)", "a(?>\\w*)\\d", "\\bin|@\\w",
  };
  for (const char* pattern : simple) EXPECT_TRUE(SimplePattern::of(pattern).has_value()) << pattern;
  const char* notSimple[] = {
      "",          "a|",         "|a",        "(a)",      "a(?=b)c", "^a",       "a$",
      "a\\b",      "\\<in",      "a\\>",      ".",        "a{2}",    "a*?",      "a++",
      "a(?=)",     "a(?!b)",     "(?>a*)b",   "a(?>b|c)", "a(?=b|c)", "a\\w*(?=\\d)", "a(?=\\bx)",
      "\\w*",      "x*y",        "a\\w*\\d",  "a[ab]*b",  "a?",      "[[:digit:]]", "[]a]",
      "\\x41",     "\\1",        "[a-\\d]",   "[z-a]",    "[\\x41]", "\\Bn",     "a\\w+_",
      // A leading repeat, and a repeat that may have to give a byte back.
      "\\d+",      "a?b",        "[\\w$]+",   "\"[^\"\\\\]*x",
  };
  for (const char* pattern : notSimple) EXPECT_FALSE(SimplePattern::of(pattern).has_value()) << pattern;
}

TEST(SimplePattern, MatchesAreTheEngines) {
  const char* patterns[] = {
      "//", "/\\*", "\"\"\"|'''|\"|'", "[a-zA-Z_]\\w*", "[~!%^&*()\\-+=\\[\\]{}|:;,.<>/?]",
      "\\d\\d*", "x\\s*y", "ca?b", "\"[^\"\\\\]*\"", "ab|a", "a|ab", "\\$[\\w$]*", "[-+]\\d", "\\W\\S",
      "\\b[A-Za-z_](?>\\w*)(?=[ \\t]*\\()", "\\bin|@\\w", "a(?>\\w*)\\d", "[a-z](?=[0-9]+x)",
      "\\b[a-z](?>[\\w$]*)(?=\\()|\\$",
  };
  const std::string texts[] = {
      "int main(void) { return a->b[2] /* c */ + 'x' // d",
      "\"\"\" ''' \"\" '' \" '",
      "x y x  y x\ty xy x\ny",
      "ab a b aab ba",
      "$x _y9 9z \xc3\xa9t\xff\x80 \x01\x7f",
      "a\"b\\c\"x yx",
      "+1 -2 +x --3",
      "f (x) foo( bar(1) _b9 (c\t( d",
      "in int x in@y @ a1 ab1 b12x b1 bx $z(",
      "",
  };
  for (const char* pattern : patterns) {
    const auto simple = SimplePattern::of(pattern);
    ASSERT_TRUE(simple.has_value()) << pattern;
    const xp::sregex regex = xp::sregex::compile(pattern);
    for (const std::string& text : texts) {
      const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
      for (std::size_t offset = 0; offset <= text.size(); ++offset)
        EXPECT_EQ(simple->matchAt(bytes, text.size(), offset), engineMatchAt(regex, text, offset))
            << pattern << " in \"" << text << "\" at " << offset;
    }
  }
}

}  // namespace
}  // namespace sorvane
