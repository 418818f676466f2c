// Xterm256Generator: output types 6 (the xterm palette of 256 colours) and
// 7 (24-bit "truecolor"). Every styled run opens with one SGR sequence that
// sets bold, italic, underline and the foreground colour and closes with
// "\033[m"; in 256-colour mode each theme colour becomes the nearest entry
// of the xterm palette. With a canvas width every line is padded with
// blanks in the theme's canvas colour up to the longest line so far
// (at most 511 characters). No document frame of its own.
//
// The canvas escape is made when the tag tables are built: set the canvas
// width and truecolor before CodeGenerator::loadTheme.
#ifndef SORVANE_GENERATORS_XTERM256GENERATOR_H
#define SORVANE_GENERATORS_XTERM256GENERATOR_H

#include <cstdint>
#include <string>

#include "definitions/tokenstyle.h"
#include "engine/codegenerator.h"

namespace sorvane {

class Xterm256Generator : public CodeGenerator {
 public:
  // Output type 6, 256-colour mode, no canvas.
  Xterm256Generator();
  ~Xterm256Generator() override;

  // Truecolor on or off; on also makes the output type 7 (off leaves it).
  void setTrueColor(bool on) override;
  // Canvas width in characters; 0 no canvas; 512 or more is ignored.
  void setCanvasPadding(unsigned width) override;

  // True in 24-bit colour mode.
  bool isTrueColor() const { return trueColorOn; }
  // The canvas width now (it grows with the longest line converted).
  unsigned canvasPadding() const { return canvasWidth; }

  // The canvas escape, then "\033[" + "1;" bold + "3;" italic + "4;"
  // underline + the colour ("38;2;r;g;b" or "38;5;index") + "m".
  std::string styleOpenTag(const TokenStyle& style) const;

  // Index 0-253 of the palette entry nearest to the colour (squared
  // distance; ties keep the lower index). Channels are clamped to 0-255.
  static int nearestPaletteIndex(int red, int green, int blue);

 protected:
  // Controls shown visibly (terminalCharText): "^M" for CR, "^?" for DEL;
  // tab and every other byte itself.
  std::string escapeChar(unsigned char c) override;
  // Error message, the canvas padding of the line that ended, newline.
  std::string lineEndText() override;
  // "".
  std::string documentFooter() override;
  // "".
  std::string documentHeader() override;
  // The token loop with nothing around it.
  void writeBody() override;
  // Canvas escape, the thirteen element sequences, resets and guide tags.
  void buildTagTables() override;
  // styleOpenTag of the definition's keyword class at classIndex.
  std::string keywordStartTag(unsigned classIndex) override;
  // "\033[m".
  std::string keywordEndTag(unsigned classIndex) override;

  bool trueColorOn;           // write 24-bit colours instead of palette indices
  std::string canvasEscape;   // SGR of the canvas background; "" without canvas
  std::uint32_t canvasWidth;  // width lines are padded to; 0 = no canvas
};

}  // namespace sorvane

#endif  // SORVANE_GENERATORS_XTERM256GENERATOR_H
