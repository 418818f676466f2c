// The style of one kind of token or of one keyword class.
#ifndef SORVANE_DEFINITIONS_TOKENSTYLE_H
#define SORVANE_DEFINITIONS_TOKENSTYLE_H

#include <string>

#include "definitions/rgbcolour.h"

namespace sorvane {

/// Colour, font flags, an optional format-specific custom text with its
/// custom-only flag, and an ANSI colour index (-1 for none, else 0..15).
class TokenStyle {
 public:
  /// Black, no flags, empty custom text, no ANSI index.
  TokenStyle();
  /// Those values; not custom-only, empty custom text, no ANSI index.
  TokenStyle(const RgbColour& colour, bool bold, bool italic, bool underline);
  /// The defaults, then parseDescription(description).
  explicit TokenStyle(const std::string& description);

  /// Reads a colour ("#rrggbb" or three hexadecimal words) followed by the
  /// words "bold", "italic", "underline" (case-sensitive; others ignored).
  /// A '#' word shorter than six characters ends the parse with nothing set.
  /// Leaves the custom-only flag, the custom text and the ANSI index alone.
  void parseDescription(const std::string& description);

  /// A copy of the colour.
  RgbColour colour() const { return colour_; }
  void setColour(const RgbColour& colour) { colour_ = colour; }

  bool isBold() const { return bold_; }
  void setBold(bool on) { bold_ = on; }
  bool isItalic() const { return italic_; }
  void setItalic(bool on) { italic_ = on; }
  bool isUnderline() const { return underline_; }
  void setUnderline(bool on) { underline_ = on; }

  /// True when generators that support custom text write only that text.
  bool isCustomOnly() const { return customOnly_; }
  void setCustomOnly(bool on) { customOnly_ = on; }

  /// A copy of the custom text, verbatim from the theme.
  std::string customStyle() const { return customStyle_; }
  void setCustomStyle(const std::string& text) { customStyle_ = text; }

  /// -1 for none, else the terminal colour 0..15.
  int ansiColourIndex() const { return ansiColourIndex_; }
  void setAnsiColourIndex(int index) { ansiColourIndex_ = index; }

 private:
  RgbColour colour_;
  bool bold_;
  bool italic_;
  bool underline_;
  bool customOnly_;
  std::string customStyle_;
  int ansiColourIndex_;
};

}  // namespace sorvane

#endif  // SORVANE_DEFINITIONS_TOKENSTYLE_H
