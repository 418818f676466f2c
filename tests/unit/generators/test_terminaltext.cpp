// The texts shared by the terminal outputs: visible control characters and
// the width of a line in terminal cells.
#include <gtest/gtest.h>

#include <string>

#include "generators/terminaltext.h"

namespace sorvane {
namespace {

TEST(TerminalText, ControlsAreVisible) {
  EXPECT_EQ(terminalCharText('\r'), "^M");
  EXPECT_EQ(terminalCharText(0), "^@");
  EXPECT_EQ(terminalCharText(27), "^[");
  EXPECT_EQ(terminalCharText(31), "^_");
  EXPECT_EQ(terminalCharText(127), "^?");
  EXPECT_EQ(terminalCharText('\t'), "\t");
  EXPECT_EQ(terminalCharText('a'), "a");
  EXPECT_EQ(terminalCharText(0xC2), "\xC2");
  EXPECT_EQ(terminalC1Text(0x80), "<U+0080>");
  EXPECT_EQ(terminalC1Text(0x9B), "<U+009B>");
}

TEST(TerminalText, CellWidths) {
  const struct {
    std::string text;
    std::size_t cells;
  } cases[] = {
      {"", 0},
      {"abc", 3},
      {"gr\xC3\xBC\xC3\x9F", 4},                    // Latin letters: one cell each
      {"\xE4\xB8\xAD\xE6\x96\x87", 4},              // CJK ideographs: two
      {"\xEA\xB0\x80", 2},                          // Hangul syllable
      {"\xEF\xBC\xA1", 2},                          // fullwidth Latin A
      {"\xF0\x9F\x98\x80", 2},                      // emoji
      {"\xF0\xA0\x80\x80", 2},                      // CJK extension B
      {"\xE2\x94\x80", 1},                          // box drawing
      {"a\x01" "b", 4},                             // ^A
      {"\xC2\x85", 8},                              // <U+0085>
      {"\xFF\xE4\xB8", 3},                          // invalid bytes: one each
  };
  for (const auto& c : cases) EXPECT_EQ(terminalCellWidth(c.text), c.cells) << c.text;
}

}  // namespace
}  // namespace sorvane
