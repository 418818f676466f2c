// Xterm256Generator: 256-colour and 24-bit terminal sequences.
#include "generators/xterm256generator.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/enginetypes.h"
#include "generators/tagelements.h"
#include "generators/terminaltext.h"

namespace sorvane {

namespace {

const char kReset[] = "\033[m";

// Longest line that widens the canvas; a padding of this size or less is
// accepted.
constexpr std::uint32_t kMaxCanvasWidth = 511;

// Palette indices 0-253 (254 and 255 are never written).
constexpr int kPaletteSize = 254;

// Channels are plain ints from 0 to 255, so differences between two entries can go negative
// without wrapping.
struct PaletteEntry {
  int red, green, blue;
};

// The sixteen base colours of the xterm palette.
const PaletteEntry xtermBaseColours[16] = {
    {0, 0, 0},       {205, 0, 0},     {0, 205, 0},   {205, 205, 0}, {0, 0, 238},   {205, 0, 205},
    {0, 205, 205},   {229, 229, 229}, {127, 127, 127}, {255, 0, 0}, {0, 255, 0},   {255, 255, 0},
    {92, 92, 255},   {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
};

// Base colours, the 6x6x6 colour cube and the grey ramp 8..218.
void buildPalette(PaletteEntry (&palette)[kPaletteSize]) {
  // The steps are uneven, so a cube colour cannot be found by dividing a channel;
  // nearestPaletteIndex searches the finished table instead.
  static const int levels[6] = {0, 95, 135, 175, 215, 255};
  for (int i = 0; i < 16; ++i) palette[i] = xtermBaseColours[i];
  for (int i = 16; i < 232; ++i) {
    const int c = i - 16;
    // The offset is read as three digits of base 6, red first. Index 208 has offset 192, which
    // gives the digits 5, 2, 0 and so the colour 255, 135, 0.
    palette[i] = {levels[c / 36], levels[(c / 6) % 6], levels[c % 6]};
  }
  for (int i = 232; i < kPaletteSize; ++i) {
    const int grey = 8 + 10 * (i - 232);
    palette[i] = {grey, grey, grey};
  }
}

// The process-wide palette, filled at its first use.
const PaletteEntry* xtermPalette() {
  static PaletteEntry palette[kPaletteSize];
  // The initialiser of a local static runs once, also when several threads arrive together, so the
  // table is complete before a pointer to it is returned.
  static const bool filled = (buildPalette(palette), true);
  (void)filled;
  return palette;
}

// The channel limited to 0-255.
int clampChannel(int value) { return std::min(255, std::max(0, value)); }

}  // namespace

// Starts with the 256-colour output type, which setTrueColor can change later. spacer is copied
// from formatSpacer, so formatSpacer has to be set first.
Xterm256Generator::Xterm256Generator() : CodeGenerator(XTERM256), trueColorOn(false), canvasWidth(0) {
  newlineString = "\n";
  formatSpacer = " ";
  spacer = formatSpacer;
  escapeByTable = true;
  showC1Controls = true;
}

Xterm256Generator::~Xterm256Generator() = default;

void Xterm256Generator::setTrueColor(bool on) {
  trueColorOn = on;
  if (on) outputTypeNumber = TRUECOLOR;
}

void Xterm256Generator::setCanvasPadding(unsigned width) {
  // A larger width leaves the earlier one in force; it is not cut down to the limit.
  if (width <= kMaxCanvasWidth) canvasWidth = width;
}

int Xterm256Generator::nearestPaletteIndex(int red, int green, int blue) {
  const PaletteEntry* palette = xtermPalette();
  const double r = clampChannel(red), g = clampChannel(green), b = clampChannel(blue);
  // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so the first entry is
  // taken and result is a real index.
  double best = 1e10;
  int result = 0;
  for (int i = 0; i < kPaletteSize; ++i) {
    const double d = std::pow(palette[i].red - r, 2.0) + std::pow(palette[i].green - g, 2.0) +
                     std::pow(palette[i].blue - b, 2.0);
    // The strict comparison decides between equal entries: pure red is in the table as 9 and again
    // in the cube as 196, and 9 wins.
    if (d < best) {
      best = d;
      result = i;
    }
  }
  return result;
}

std::string Xterm256Generator::styleOpenTag(const TokenStyle& style) const {
  // The canvas escape goes first because the reset that closed the run before also switched the
  // background off. Bold pure red without a canvas gives "\033[1;38;5;9m".
  std::string tag = canvasEscape + "\033[";
  if (style.isBold()) tag += "1;";
  if (style.isItalic()) tag += "3;";
  if (style.isUnderline()) tag += "4;";
  const RgbColour colour = style.colour();
  if (trueColorOn) {
    tag += "38;2;" + std::to_string(clampChannel(colour.red())) + ";" + std::to_string(clampChannel(colour.green())) +
           ";" + std::to_string(clampChannel(colour.blue()));
  } else {
    tag += "38;5;" + std::to_string(nearestPaletteIndex(colour.red(), colour.green(), colour.blue()));
  }
  tag += "m";
  return tag;
}

std::string Xterm256Generator::escapeChar(unsigned char c) { return terminalCharText(c); }

std::string Xterm256Generator::lineEndText() {
  std::ostringstream text;
  writeErrorMessage(text);
  if (canvasWidth != 0) {
    const auto length = static_cast<std::uint32_t>(visibleLineLength());
    // A longer line widens the canvas for itself and the lines after it; lines already written
    // keep their width. A line above the limit neither widens the canvas nor gets blanks.
    if (length <= kMaxCanvasWidth && canvasWidth < length) canvasWidth = length;
    text << canvasEscape;
    // With a canvas of 80 a line of 72 characters gets 8 blanks. The canvas escape before them is
    // needed because the last token's reset cleared the background.
    if (length < canvasWidth) text << std::string(canvasWidth - length, ' ');
    text << kReset;
  }
  if (addNewline) text << newlineString;
  return text.str();
}

std::string Xterm256Generator::documentFooter() { return std::string(); }

std::string Xterm256Generator::documentHeader() { return std::string(); }

void Xterm256Generator::writeBody() { runTokenLoop(); }

void Xterm256Generator::buildTagTables() {
  // This block must come before the tags below, since styleOpenTag puts canvasEscape in front of
  // each of them.
  if (canvasWidth != 0) {
    const RgbColour canvas = theme.canvasColour();
    if (trueColorOn) {
      canvasEscape = "\033[48;2;" + std::to_string(clampChannel(canvas.red())) + ";" +
                     std::to_string(clampChannel(canvas.green())) + ";" + std::to_string(clampChannel(canvas.blue())) +
                     "m";
    } else {
      const int index = nearestPaletteIndex(canvas.red(), canvas.green(), canvas.blue());
      // Black is written as 16, which terminals keep black; they recolour 0-15.
      canvasEscape = "\033[48;5;" + std::to_string(index == 0 ? 16 : index) + "m";
    }
    maskWsBegin = canvasEscape;
  }
  openTags.clear();
  for (const ThemeElement& element : kTagElements) openTags.push_back(styleOpenTag((theme.*element.style)()));
  closeTags.assign(kFixedTagCount, kReset);
  guideOpenTag = styleOpenTag(theme.indentGuideStyle());
  guideCloseTag = kReset;
}

std::string Xterm256Generator::keywordStartTag(unsigned classIndex) {
  // The sequence is built anew at each call, so it follows the current syntax and theme, and it
  // relies on the canvasEscape that buildTagTables made.
  return styleOpenTag(theme.keywordStyle(keywordClassName(currentSyntax, classIndex)));
}

std::string Xterm256Generator::keywordEndTag(unsigned) { return kReset; }

}  // namespace sorvane
