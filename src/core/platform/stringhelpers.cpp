/*
 * Turns byte strings into other byte strings or numbers, one byte or code unit at a time. Numbers
 * are read in two stages: readLeadingNumber scans the text into a sign and a saturated magnitude,
 * and clampNumber then fits that into a caller's range, so overflow is settled before a signed
 * value exists. Wide text runs through readUnit, which assembles a code unit, and appendUtf8,
 * which encodes it; bad units become the replacement character instead of stopping the conversion.
 * The functions share no state and can be called in any order.
 */
#include "platform/stringhelpers.h"

#include <limits>

#include "platform/utf8text.h"

namespace sorvane {

namespace {

// Appends the UTF-8 form of a valid code point (at most 0x10FFFF, no surrogate).
void appendUtf8(std::string& out, std::uint32_t cp) {
  // The thresholds are the largest values that fit in one, two and three bytes. For example,
  // 0x20AC takes the third branch and becomes E2 82 AC. The caller has to filter out surrogates,
  // since that branch would encode them without complaint.
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp <= 0xFFFF) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Reads the unit of unitSize bytes at offset in the given byte order.
std::uint32_t readUnit(std::string_view bytes, std::size_t offset, int unitSize, bool bigEndian) {
  std::uint32_t value = 0;
  for (int i = 0; i < unitSize; ++i) {
    // The loop visits the most significant byte first in both orders: the little-endian pair 3D D8
    // is read from index 1 down and gives 0xD83D. The caller guarantees that offset plus unitSize
    // stays inside the bytes.
    const int index = bigEndian ? i : unitSize - 1 - i;
    value = (value << 8) | static_cast<unsigned char>(bytes[offset + static_cast<std::size_t>(index)]);
  }
  return value;
}

}  // namespace

std::string applyCase(std::string_view text, int mode) {
  std::string out(text);
  switch (mode) {
    case kCaseLower:
      for (char& c : out) c = asciiToLower(c);
      break;
    case kCaseUpper:
      for (char& c : out) c = asciiToUpper(c);
      break;
    case kCaseCapitalize:
      for (char& c : out) c = asciiToLower(c);
      if (!out.empty()) out[0] = asciiToUpper(out[0]);
      break;
    default:
      break;
  }
  return out;
}

std::string stripBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  // A non-space byte exists at this point, so this search succeeds too. For "  a b " first is 2
  // and last is 4, giving the three bytes "a b".
  const auto last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

bool hasSuffix(std::string_view text, std::string_view suffix) {
  // The size test has to come first: with a longer suffix the subtraction would wrap and compare
  // would throw.
  return suffix.size() <= text.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

LeadingNumber readLeadingNumber(std::string_view text) {
  constexpr unsigned long long kMax = std::numeric_limits<unsigned long long>::max();
  LeadingNumber number;
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    number.negative = text[i] == '-';
    ++i;
  }
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    number.found = true;
    const unsigned digit = static_cast<unsigned>(text[i] - '0');
    // The test runs before the multiplication, so the product cannot wrap. At 1844674407370955161
    // a next digit 5 still gives exactly kMax, while 6 saturates. Once saturated, further digits
    // leave the value at kMax.
    number.magnitude = number.magnitude > (kMax - digit) / 10 ? kMax : number.magnitude * 10 + digit;
  }
  return number;
}

long long clampNumber(const LeadingNumber& number, long long low, long long high) {
  if (!number.found) return 0;
  if (number.negative) {
    // Negating in unsigned arithmetic gives the distance of low from zero even for the smallest
    // long long, whose signed negation would overflow. A magnitude below this limit can then be
    // negated as a signed value.
    const unsigned long long limit = 0ULL - static_cast<unsigned long long>(low);
    return number.magnitude >= limit ? low : -static_cast<long long>(number.magnitude);
  }
  return number.magnitude >= static_cast<unsigned long long>(high) ? high
                                                                   : static_cast<long long>(number.magnitude);
}

int leadingInt(std::string_view text) {
  // Both limits lie in the range of int, so the narrowing cast loses nothing.
  return static_cast<int>(
      clampNumber(readLeadingNumber(text), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::string utf16Or32ToUtf8(std::string_view bytes, int unitSize, bool bigEndian) {
  std::string out;
  if (bytes.empty() || (unitSize != 2 && unitSize != 4)) return out;
  out.reserve(bytes.size());
  const std::size_t unit = static_cast<std::size_t>(unitSize);
  // Only complete units are decoded in the loop: 7 bytes of UTF-32 give whole = 4, and the 3 left
  // over become one replacement character after it.
  const std::size_t whole = bytes.size() - bytes.size() % unit;
  std::size_t pos = 0;
  while (pos < whole) {
    std::uint32_t value = readUnit(bytes, pos, unitSize, bigEndian);
    pos += unit;
    if (unitSize == 2 && value >= 0xD800 && value <= 0xDBFF) {
      if (pos < whole) {
        const std::uint32_t low = readUnit(bytes, pos, unitSize, bigEndian);
        if (low >= 0xDC00 && low <= 0xDFFF) {
          pos += unit;
          // Each half of the pair carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
          // = 0x1F600.
          appendUtf8(out, 0x10000 + ((value - 0xD800) << 10) + (low - 0xDC00));
          continue;
        }
      }
      // The unit after an unpaired high surrogate has not been consumed, so it is decoded by
      // itself in the next round: D800 0041 gives U+FFFD and then "A".
      out += kUtf8Replacement;
      continue;
    }
    if ((value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
      out += kUtf8Replacement;
    } else {
      appendUtf8(out, value);
    }
  }
  if (whole != bytes.size()) out += kUtf8Replacement;
  return out;
}

std::size_t utf8Length(std::string_view text) {
  std::size_t count = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    std::size_t advance;
    if (c < 0x80) {
      advance = 1;
    } else if ((c & 0xE0) == 0xC0) {
      advance = 2;
    } else if ((c & 0xF0) == 0xE0) {
      advance = 3;
    } else if ((c & 0xF8) == 0xF0) {
      advance = 4;
    } else {
      return 0;
    }
    ++count;
    pos += advance;  // may pass the end: the loop condition stops there
  }
  return count;
}

std::string printableText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Where char is signed, bytes from 0x80 up would compare as negative and be replaced; the
    // unsigned copy keeps UTF-8 sequences intact.
    const unsigned char u = static_cast<unsigned char>(c);
    if (u < 32 && u != '\t') c = '?';
  }
  return out;
}

std::string printableText(std::int64_t length, std::string_view text) {
  if (length <= 0) return std::string();
  // The length is positive here, so the conversion to unsigned keeps its value and the comparison
  // with size() is sound.
  if (static_cast<std::uint64_t>(length) < text.size()) text = text.substr(0, static_cast<std::size_t>(length));
  return printableText(text);
}

}  // namespace sorvane
