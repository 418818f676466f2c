// Control codes in a visible form and the width of text in terminal cells.
#include "platform/terminalcells.h"

#include <cstdint>
#include <cstdio>

namespace sorvane {

namespace {

// Code point ranges that terminals draw two cells wide (East Asian Wide and
// Fullwidth characters), in ascending order.
struct CodeRange {
  std::uint32_t first;
  // Inclusive, so a single code point has first equal to last.
  std::uint32_t last;
};

// isWideCharacter searches this table by halving, so a new entry must keep the ascending order and
// must not overlap its neighbours; otherwise some code points are missed.
const CodeRange kWideRanges[] = {
    {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
    {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x267F, 0x267F},
    {0x2693, 0x2693},   {0x26A1, 0x26A1},   {0x26AA, 0x26AB},   {0x26BD, 0x26BE},   {0x26C4, 0x26C5},
    {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},   {0x26F2, 0x26F3},   {0x26F5, 0x26F5},
    {0x26FA, 0x26FA},   {0x26FD, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
    {0x274C, 0x274C},   {0x274E, 0x274E},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},
    {0x27B0, 0x27B0},   {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},
    {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},
    {0xA960, 0xA97F},   {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},
    {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},   {0x16FE0, 0x16FE4}, {0x17000, 0x18CFF}, {0x1B000, 0x1B2FF},
    {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A}, {0x1F200, 0x1F251},
    {0x1F300, 0x1F320}, {0x1F32D, 0x1F335}, {0x1F337, 0x1F37C}, {0x1F37E, 0x1F393}, {0x1F3A0, 0x1F3CA},
    {0x1F3CF, 0x1F3D3}, {0x1F3E0, 0x1F3F0}, {0x1F3F4, 0x1F3F4}, {0x1F3F8, 0x1F43E}, {0x1F440, 0x1F440},
    {0x1F442, 0x1F4FC}, {0x1F4FF, 0x1F53D}, {0x1F54B, 0x1F54E}, {0x1F550, 0x1F567}, {0x1F57A, 0x1F57A},
    {0x1F595, 0x1F596}, {0x1F5A4, 0x1F5A4}, {0x1F5FB, 0x1F64F}, {0x1F680, 0x1F6C5}, {0x1F6CC, 0x1F6CC},
    {0x1F6D0, 0x1F6D2}, {0x1F6D5, 0x1F6D7}, {0x1F6EB, 0x1F6EC}, {0x1F6F4, 0x1F6FC}, {0x1F7E0, 0x1F7EB},
    {0x1F90C, 0x1F93A}, {0x1F93C, 0x1F945}, {0x1F947, 0x1F9FF}, {0x1FA70, 0x1FAFF}, {0x20000, 0x2FFFD},
    {0x30000, 0x3FFFD},
};

// Length of the valid UTF-8 sequence at text[at] and its code point; 0 when
// no valid sequence starts there.
std::size_t decodeAt(std::string_view text, std::size_t at, std::uint32_t& cp) {
  // The index must lie inside the text. The code point is built up in cp while checking, so cp is
  // meaningful only when the result is not 0.
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  std::size_t length;
  std::uint32_t min;
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  // C0 and C1 are left out because they could only start overlong forms of ASCII characters.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, min = 0x80, cp = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, min = 0x800, cp = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, min = 0x10000, cp = lead & 0x07u;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[at + i]);
    if ((c & 0xC0) != 0x80) return 0;
    // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
    cp = (cp << 6) | (c & 0x3Fu);
  }
  // The bytes can have the right shape and still be invalid: E0 80 80 gives 0, below the minimum
  // for three bytes, ED A0 80 gives a surrogate, and F4 90 80 80 gives 0x110000.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

bool isWideCharacter(std::uint32_t cp) {
  // The candidates are the entries from low up to but not including high. The loop ends when none
  // are left, which is how a code point in a gap or beyond the table yields false.
  std::size_t low = 0, high = sizeof kWideRanges / sizeof kWideRanges[0];
  while (low < high) {
    const std::size_t mid = (low + high) / 2;
    if (cp < kWideRanges[mid].first)
      high = mid;
    else if (cp > kWideRanges[mid].last)
      low = mid + 1;
    else
      return true;
  }
  return false;
}

std::string terminalC1Text(unsigned char code) {
  char text[16];
  // A byte needs at most two hex digits, so the padded result has eight characters and fits the
  // buffer. terminalCellWidth adds 8 for these codes and must change together with this format.
  std::snprintf(text, sizeof text, "<U+%04X>", static_cast<unsigned>(code));
  return text;
}

std::size_t terminalCellWidth(std::string_view text) {
  std::size_t cells = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::uint32_t cp = 0;
    const std::size_t length = decodeAt(text, at, cp);
    // Skipping one byte lets decoding resume at the next one. The cut sequence E4 B8 therefore
    // counts as two cells, one per byte.
    if (length == 0) {
      ++cells;
      ++at;
      continue;
    }
    at += length;
    // A tab is excluded here and ends up as one cell in the last branch. As a sum, "a", U+0085 and
    // U+4E2D take 1 + 8 + 2 = 11 cells.
    if ((cp < 0x20 && cp != '\t') || cp == 0x7F)
      cells += 2;
    else if (cp >= 0x80 && cp <= 0x9F)
      cells += 8;
    else
      cells += isWideCharacter(cp) ? 2 : 1;
  }
  return cells;
}

}  // namespace sorvane
