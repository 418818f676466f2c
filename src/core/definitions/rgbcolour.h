// One colour of a theme, with its channel texts in the notations of the
// output formats, and the colour arithmetic themes need (mix, luminance).
#ifndef SORVANE_DEFINITIONS_RGBCOLOUR_H
#define SORVANE_DEFINITIONS_RGBCOLOUR_H

#include <cstddef>
#include <string>

namespace sorvane {

/// Red, green and blue channels. Channels read from text are not limited to
/// 0..255 (the words "255 0 0" are hexadecimal and give 597 red), but every
/// channel text is clamped to 0..255 before it is formatted.
class RgbColour {
 public:
  /// Black.
  RgbColour();
  /// Black, then setFromText(text).
  explicit RgbColour(const std::string& text);
  /// The three channels as given.
  RgbColour(int red, int green, int blue);

  /// Reads "#rrggbb" (extra characters ignored) or three blank-separated
  /// hexadecimal words. An empty text or a '#' word shorter than six
  /// characters changes nothing; a missing word leaves its channel as it was.
  void setFromText(const std::string& text);
  /// Reads the colour at the start of text as setFromText does; returns the
  /// offset after the colour's words, or std::string::npos (nothing changed)
  /// when a '#' word is shorter than six characters.
  std::size_t readText(const std::string& text);

  /// The channel's integer.
  int red() const { return red_; }
  int green() const { return green_; }
  int blue() const { return blue_; }

  /// Set one channel from a hexadecimal text (parseNumber(text, 16)).
  void setRedHex(const std::string& text);
  void setGreenHex(const std::string& text);
  void setBlueHex(const std::string& text);

  /// The channel's text for an output type: TeX (2) 1 - v/255 with two
  /// decimals, LaTeX (3) v/255 with two decimals, RTF (4) decimal with at
  /// least two digits, every other type two lower-case hexadecimal digits.
  std::string redText(int outputType) const;
  std::string greenText(int outputType) const;
  std::string blueText(int outputType) const;

  /// Text of one channel value (clamped to 0..255) for an output type.
  static std::string channelText(int value, int outputType);
  /// value in base 10 or 16, at least two digits, '0'-padded, lower case.
  static std::string numberText(int value, int base);
  /// x rounded to two decimals in the shortest general notation ("0.5", "1").
  static std::string fractionText(double x);
  /// Value of the digits of that base at the start of the text, 0 when there
  /// are none; saturates at the largest int instead of overflowing.
  static int parseNumber(const std::string& text, int base);

 private:
  int red_;
  int green_;
  int blue_;
};

/// 0.25 * first + 0.75 * second per channel (truncated), channels clamped to
/// 0..255 first; the indentation-guide colour of a theme.
RgbColour mixColourText(const RgbColour& first, const RgbColour& second);

/// The linear value of one sRGB channel (clamped to 0..255), in single
/// precision, with the 0.03928 threshold.
float linearChannel(int channel);

/// Relative luminance 0..1 of a colour.
float relativeLuminance(const RgbColour& colour);

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_RGBCOLOUR_H
