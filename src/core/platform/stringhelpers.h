// Byte-string utilities of the core: ASCII case conversion, blank
// stripping, suffix test, leading numbers, UTF-16/UTF-32 to UTF-8, UTF-8
// counting and printable copies of untrusted text. No locale is consulted.
#ifndef SORVANE_PLATFORM_STRINGHELPERS_H
#define SORVANE_PLATFORM_STRINGHELPERS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sorvane {

// Case modes of applyCase (also the keyword case modes of the generator).
enum CaseMode : int {
  kCaseUnchanged = 0,
  kCaseLower = 1,
  kCaseUpper = 2,
  kCaseCapitalize = 3,
};

// The byte lower-cased when it is an ASCII capital letter, else unchanged.
constexpr char asciiToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// The byte upper-cased when it is an ASCII small letter, else unchanged.
constexpr char asciiToUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// The text converted by mode: 1 lower case, 2 upper case, 3 lower case with
// the first byte upper-cased; any other mode returns the text unchanged.
// Only ASCII letters change; bytes of 0x80 and above never do.
std::string applyCase(std::string_view text, int mode);

// The text without leading and trailing spaces (only ' ', not tabs).
std::string stripBlanks(std::string_view text);

// True when the text ends with the suffix, byte for byte; an empty suffix
// is a suffix of every text.
bool hasSuffix(std::string_view text, std::string_view suffix);

// The leading decimal number of a text as stream extraction reads it: white
// space (blank, tab, line feed, vertical tab, form feed, carriage return),
// an optional sign, digits.
struct LeadingNumber {
  bool found = false;                // at least one digit was read
  bool negative = false;             // the sign was '-'
  unsigned long long magnitude = 0;  // saturated at the largest unsigned 64-bit value
};

// The leading number of the text; found is false when no digit follows the
// white space and the sign.
LeadingNumber readLeadingNumber(std::string_view text);

// The number clamped to [low, high] (low at most 0); 0 when no digit was
// found.
long long clampNumber(const LeadingNumber& number, long long low, long long high);

// The leading number of the text clamped to the range of int; 0 when the
// text does not begin with a number.
int leadingInt(std::string_view text);

// Converts UTF-16 (unitSize 2) or UTF-32 (unitSize 4) bytes in the given
// byte order to UTF-8. Unpaired surrogates, values above 0x10FFFF and a
// trailing partial unit each give U+FFFD. Returns "" for an empty input and
// for a unit size other than 2 or 4.
std::string utf16Or32ToUtf8(std::string_view bytes, int unitSize, bool bigEndian);

// Number of UTF-8 characters counted by their start bytes (continuation
// bytes are not inspected); 0 when a start byte is a continuation byte or
// 0xF8-0xFF. A start byte whose sequence runs past the end still counts one.
std::size_t utf8Length(std::string_view text);

// A copy of the text with every byte below 32 except the tab replaced by '?'.
std::string printableText(std::string_view text);

// printableText of the first length bytes of the text (clamped to its size;
// a negative length gives "").
std::string printableText(std::int64_t length, std::string_view text);

}  // namespace sorvane

#endif  // SORVANE_PLATFORM_STRINGHELPERS_H
