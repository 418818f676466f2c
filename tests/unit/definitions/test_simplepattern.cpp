// Expressions matched without the expression engine: which ones qualify, and
// that their matches are the engine's at every place of every sample text.
#include <gtest/gtest.h>

#include <string>

#include <boost/xpressive/xpressive.hpp>

#include "definitions/simplepattern.h"

namespace sorvane {
namespace {

namespace xp = boost::xpressive;

// Length of the engine's match that starts at offset; 0 for none.
std::size_t engineMatchAt(const xp::sregex& regex, const std::string& text, std::size_t offset) {
  xp::smatch what;
  if (!xp::regex_search(text.begin() + static_cast<std::ptrdiff_t>(offset), text.end(), what, regex,
                        xp::regex_constants::match_continuous))
    return 0;
  return static_cast<std::size_t>(what[0].length());
}

TEST(SimplePattern, FormsThatQualify) {
  const char* simple[] = {
      "//", "/\\*", "\\*/", "#", "\"|'", "\"\"\"|'''|\"|'", "[a-zA-Z_]\\w*",
      "[~!%^&*()\\-+=\\[\\]{}|:;,.<>/?]", "[-+]", "[a-]", "\\d\\d*", "x\\s*y", "ca?b",
      "\"[^\"\\\\]*\"", "\\$\\{", "-->", "\\\\", "\\t", "\\$[\\w$]*",
  };
  for (const char* pattern : simple) EXPECT_TRUE(SimplePattern::of(pattern).has_value()) << pattern;
  const char* notSimple[] = {
      "",          "a|",         "|a",        "(a)",      "a(?=b)",  "^a",       "a$",
      "\\ba",      "\\<in",      "a\\>",      ".",        "a{2}",    "a*?",      "a++",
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
  };
  const std::string texts[] = {
      "int main(void) { return a->b[2] /* c */ + 'x' // d",
      "\"\"\" ''' \"\" '' \" '",
      "x y x  y x\ty xy x\ny",
      "ab a b aab ba",
      "$x _y9 9z \xc3\xa9t\xff\x80 \x01\x7f",
      "a\"b\\c\"x yx",
      "+1 -2 +x --3",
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
