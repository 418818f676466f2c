// UTF-8 units of text and their repair.
#include "platform/utf8text.h"

#include <algorithm>

namespace sorvane {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

const char kUtf8Replacement[] = "\xEF\xBF\xBD";

std::size_t utf8UnitAt(std::string_view text, std::size_t at, bool& valid) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  valid = true;
  if (lead < 0x80) return 1;
  // Continuation bytes the lead asks for, and the range of the first one
  // (which excludes overlong forms, surrogates and values above U+10FFFF).
  std::size_t needed = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    valid = false;
    return 1;
  }
  std::size_t length = 1;
  for (; length <= needed; ++length) {
    if (at + length >= text.size()) break;
    const unsigned char c = static_cast<unsigned char>(text[at + length]);
    if (c < low || c > high) break;
    low = 0x80;
    high = 0xBF;
  }
  valid = length == needed + 1;
  return length;
}

std::string utf8Repaired(std::string_view text, std::size_t start, std::size_t end) {
  // Units start at a byte that is no continuation byte, at most three bytes
  // before start; a continuation byte with none before it is a unit alone.
  std::size_t at = start;
  for (std::size_t back = 1; back <= 3 && back <= start && isContinuation(static_cast<unsigned char>(text[at])); ++back)
    if (!isContinuation(static_cast<unsigned char>(text[start - back]))) at = start - back;
  std::string result;
  result.reserve(end - start);
  while (at < end) {
    bool valid = true;
    const std::size_t length = utf8UnitAt(text, at, valid);
    const std::size_t unitEnd = at + length;
    if (unitEnd > start) {
      if (valid)
        result.append(text.data() + std::max(at, start), std::min(unitEnd, end) - std::max(at, start));
      else if (at >= start)
        result += kUtf8Replacement;
    }
    at = unitEnd;
  }
  return result;
}

}  // namespace sorvane
