/*
 * Turns colour text into three integer channels and back into the channel notations, with mixing
 * and luminance built on both. Reading goes from readText through the hex setters to parseNumber
 * and stores the values unclamped. The limit to 0..255 is applied when channels are used: in
 * channelText, in the mix and in linearChannel.
 */
#include "definitions/rgbcolour.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>

namespace sorvane {

namespace {

// The cast matters: std::isspace is undefined for a negative char, which bytes from 0x80 up can
// be.
bool isBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Reads the next blank-separated word from pos; false when there is none.
bool nextWord(const std::string& text, std::size_t& pos, std::string& word) {
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  // On failure pos has already moved to the end and word keeps its old content.
  if (pos >= text.size()) return false;
  std::size_t start = pos;
  while (pos < text.size() && !isBlank(text[pos])) ++pos;
  word.assign(text, start, pos - start);
  return true;
}

// Value of one digit in the given base, -1 when c is no such digit.
int digitValue(char c, int base) {
  int v;
  if (c >= '0' && c <= '9') {
    v = c - '0';
  } else if (c >= 'a' && c <= 'z') {
    v = c - 'a' + 10;
  } else if (c >= 'A' && c <= 'Z') {
    v = c - 'A' + 10;
  } else {
    return -1;
  }
  // In base 16, 'f' gives 15, while 'g' comes to 16 and so gives -1.
  return v < base ? v : -1;
}

int clampChannel(int v) {
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

}  // namespace

RgbColour::RgbColour() : red_(0), green_(0), blue_(0) {}

// Zeroed first because readText may set none or only some of the channels.
RgbColour::RgbColour(const std::string& text) : red_(0), green_(0), blue_(0) {
  setFromText(text);
}

RgbColour::RgbColour(int red, int green, int blue) : red_(red), green_(green), blue_(blue) {}

void RgbColour::setFromText(const std::string& text) {
  readText(text);
}

std::size_t RgbColour::readText(const std::string& text) {
  std::size_t pos = 0;
  while (pos < text.size() && isBlank(text[pos])) ++pos;
  if (pos >= text.size()) return pos;
  std::string word;
  if (text[pos] == '#') {
    ++pos;
    // nextWord skips blanks, so "# ff8000" reads like "#ff8000". The length is tested before the
    // first setter runs, so a short word cannot leave a half-changed colour.
    if (!nextWord(text, pos, word) || word.size() < 6) return std::string::npos;
    setRedHex(word.substr(0, 2));
    setGreenHex(word.substr(2, 2));
    setBlueHex(word.substr(4, 2));
    return pos;
  }
  // A word without a leading hex digit, such as "zz", sets its channel to 0, unlike a missing
  // word.
  if (nextWord(text, pos, word)) setRedHex(word);
  if (nextWord(text, pos, word)) setGreenHex(word);
  if (nextWord(text, pos, word)) setBlueHex(word);
  return pos;
}

void RgbColour::setRedHex(const std::string& text) {
  red_ = parseNumber(text, 16);
}

void RgbColour::setGreenHex(const std::string& text) {
  green_ = parseNumber(text, 16);
}

void RgbColour::setBlueHex(const std::string& text) {
  blue_ = parseNumber(text, 16);
}

std::string RgbColour::redText(int outputType) const {
  return channelText(red_, outputType);
}

std::string RgbColour::greenText(int outputType) const {
  return channelText(green_, outputType);
}

std::string RgbColour::blueText(int outputType) const {
  return channelText(blue_, outputType);
}

std::string RgbColour::channelText(int value, int outputType) {
  const int v = clampChannel(value);
  switch (outputType) {
    case 2:  // TeX: the CMYK-like complement
      return fractionText(1.0f - static_cast<float>(v) / 255.0f);
    case 3:  // LaTeX
      return fractionText(static_cast<float>(v) / 255.0f);
    case 4:  // RTF
      return numberText(v, 10);
    default:
      return numberText(v, 16);
  }
}

std::string RgbColour::numberText(int value, int base) {
  if (base < 2 || base > 36) base = 10;
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  // Widened because negating the smallest int would overflow.
  long long magnitude = value;
  const bool negative = magnitude < 0;
  if (negative) magnitude = -magnitude;
  std::string text;
  // Runs at least once, so 0 yields a digit and is then padded to "00".
  do {
    text.insert(text.begin(), digits[magnitude % base]);
    magnitude /= base;
  } while (magnitude > 0);
  while (text.size() + (negative ? 1 : 0) < 2) text.insert(text.begin(), '0');
  if (negative) text.insert(text.begin(), '-');
  return text;
}

std::string RgbColour::fractionText(double x) {
  double rounded = std::floor(x * 100.0 + 0.5) / 100.0;
  if (rounded == 0.0) rounded = 0.0;  // no "-0"
  char buffer[64];
  // %g drops trailing zeros: 128/255 is 0.50196, rounds to 0.50 and prints as "0.5".
  std::snprintf(buffer, sizeof buffer, "%g", rounded);
  return buffer;
}

int RgbColour::parseNumber(const std::string& text, int base) {
  if (base < 2 || base > 36) return 0;
  long long value = 0;
  for (char c : text) {
    const int d = digitValue(c, base);
    if (d < 0) break;
    value = value * base + d;
    // Tested after each digit, so value is below INT_MAX before the next multiplication and the
    // product fits a long long.
    if (value >= INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

RgbColour mixColourText(const RgbColour& first, const RgbColour& second) {
  auto mix = [](int a, int b) {
    // Clamping keeps each text at two digits, which the fixed offsets of the "#" reader rely on.
    // Channels 16 and 32 give 4 + 24 = 28, "1c".
    long double m = 0.25L * clampChannel(a) + 0.75L * clampChannel(b);
    return RgbColour::numberText(static_cast<int>(m), 16);
  };
  return RgbColour("#" + mix(first.red(), second.red()) + mix(first.green(), second.green()) +
                   mix(first.blue(), second.blue()));
}

float linearChannel(int channel) {
  const float v = static_cast<float>(clampChannel(channel) / 255.0);
  // Channels 0 to 10 take this linear branch (10/255 is about 0.0392); from 11 up the power curve
  // applies.
  if (v <= 0.03928) return static_cast<float>(v / 12.92);
  return static_cast<float>(std::pow((v + 0.055) / 1.055, 2.4));
}

float relativeLuminance(const RgbColour& colour) {
  // The weights add up to 1, which keeps the sum within 0..1; full green alone gives about 0.7152.
  long double sum = 0.2126L * linearChannel(colour.red()) + 0.7152L * linearChannel(colour.green()) +
                    0.0722L * linearChannel(colour.blue());
  return static_cast<float>(sum);
}

}  // namespace sorvane
