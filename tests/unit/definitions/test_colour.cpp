// RgbColour and TokenStyle: parsing colour texts and style descriptions, and
// the channel texts written into each output format.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "definitions/rgbcolour.h"
#include "definitions/tokenstyle.h"

using sorvane::RgbColour;
using sorvane::TokenStyle;

namespace {

// The expected channels are plain integers and may exceed 255, because parsing does not clamp.
struct ParseCase {
  const char* text;
  int red, green, blue;
};

// Text starting with '#' is read as one word of three digit pairs; other text gives up to three
// hexadecimal words separated by blanks. "255" is thus 2*256 + 5*16 + 5 = 597. In "bold" the 'b'
// gives 11 and the 'o' ends the number, leaving green and blue at 0.
TEST(RgbColourParse, TextForms) {
  const std::vector<ParseCase> cases = {
      {"#ff8000", 255, 128, 0},
      {"#FF8000aa", 255, 128, 0},       // characters after the sixth ignored
      {"#fff", 0, 0, 0},                // short word: unchanged
      {"#12345", 0, 0, 0},
      {"  #0a0B0c", 10, 11, 12},        // leading blanks, both cases
      {"# ff8000", 255, 128, 0},        // blank between '#' and the word
      {"#", 0, 0, 0},
      {"#zz8000", 0, 128, 0},           // no hex digit gives 0
      {"ff 80 0", 255, 128, 0},
      {"255 0 0", 597, 0, 0},           // words are hexadecimal
      {"\tc8\n80  ff  ", 200, 128, 255},
      {"ff", 255, 0, 0},                // missing words stay black
      {"0x12 1 2", 0, 1, 2},            // no base prefix: digits at the start only
      {"bold", 11, 0, 0},
      {"", 0, 0, 0},
      {"   ", 0, 0, 0},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    // A new colour starts black, so for rejected text the zeros mean that no channel was touched.
    RgbColour colour(c.text);
    EXPECT_EQ(colour.red(), c.red);
    EXPECT_EQ(colour.green(), c.green);
    EXPECT_EQ(colour.blue(), c.blue);
  }
}

// The first two words exceed the range of int and stop at INT_MAX, while 7fffffff is exactly
// INT_MAX and is reached without saturating. The stored values stay that large; only the texts are
// cut to 255.
TEST(RgbColourParse, LongHexWordsSaturateInsteadOfOverflowing) {
  RgbColour colour("ffffffffffffffffffffffff 100000000000 7fffffff");
  EXPECT_EQ(colour.red(), INT_MAX);
  EXPECT_EQ(colour.green(), INT_MAX);
  EXPECT_EQ(colour.blue(), INT_MAX);
  EXPECT_EQ(colour.redText(0), "ff");
  EXPECT_EQ(colour.greenText(4), "255");
}

// Starting from a colour other than black separates "unchanged" from "set to black", which the
// table above cannot do. "a0" is 10*16 = 160 and replaces red alone.
TEST(RgbColourParse, RejectedTextLeavesAnExistingColour) {
  RgbColour colour(1, 2, 3);
  colour.setFromText("#fff");
  colour.setFromText("");
  EXPECT_EQ(colour.red(), 1);
  EXPECT_EQ(colour.green(), 2);
  EXPECT_EQ(colour.blue(), 3);
  colour.setFromText("a0");  // only the words present change their channel
  EXPECT_EQ(colour.red(), 160);
  EXPECT_EQ(colour.green(), 2);
}

// Digits are read from the very first character up to the first one outside the base. Signs and
// blanks are not skipped, so "-5" and " 5" give 0. 80000000 in base 16 is one above INT_MAX and is
// held at the limit.
TEST(RgbColourParse, ParseNumber) {
  struct Case {
    const char* text;
    int base;
    int value;
  };
  const std::vector<Case> cases = {
      {"ff", 16, 255}, {"FF", 16, 255}, {"c8x", 16, 200}, {"g1", 16, 0},   {"", 16, 0},
      {"12ab", 10, 12}, {"-5", 10, 0},  {" 5", 10, 0},    {"7fffffff", 16, INT_MAX},
      {"80000000", 16, INT_MAX},        {"99999999999999999999", 10, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\" base " + std::to_string(c.base));
    EXPECT_EQ(RgbColour::parseNumber(c.text, c.base), c.value);
  }
}

struct ChannelCase {
  int value;
  int outputType;
  const char* text;
};

TEST(RgbColourText, ChannelTextPerOutputType) {
  // Fractions are rounded to two places and lose trailing zeros: 200/255 = 0.784 gives "0.78", its
  // complement 0.216 gives "0.22", and 128/255 = 0.502 gives "0.5". Clamping comes before the
  // conversion, so 597 behaves as 255 and -3 as 0 in every notation.
  const std::vector<ChannelCase> cases = {
      // TeX: 1 - v/255
      {0, 2, "1"}, {128, 2, "0.5"}, {200, 2, "0.22"}, {255, 2, "0"}, {10, 2, "0.96"},
      // LaTeX: v/255
      {0, 3, "0"}, {128, 3, "0.5"}, {200, 3, "0.78"}, {255, 3, "1"}, {10, 3, "0.04"},
      // RTF: decimal, two digits at least
      {0, 4, "00"}, {5, 4, "05"}, {10, 4, "10"}, {128, 4, "128"}, {255, 4, "255"},
      // everything else: two lower-case hex digits
      {0, 0, "00"}, {10, 0, "0a"}, {128, 0, "80"}, {200, 0, "c8"}, {255, 0, "ff"},
      {200, 1, "c8"}, {171, 5, "ab"}, {255, 6, "ff"}, {255, 7, "ff"}, {255, 8, "ff"},
      {255, 9, "ff"}, {255, 10, "ff"}, {255, 11, "ff"},
      // out-of-range channels are clamped into every notation
      {597, 0, "ff"}, {597, 4, "255"}, {597, 3, "1"}, {597, 2, "0"},
      {-3, 0, "00"}, {-3, 4, "00"}, {-3, 3, "0"}, {-3, 2, "1"},
  };
  for (const ChannelCase& c : cases) {
    SCOPED_TRACE("value " + std::to_string(c.value) + " type " + std::to_string(c.outputType));
    EXPECT_EQ(RgbColour::channelText(c.value, c.outputType), c.text);
    // The same value goes into all three channels, so each accessor must agree with the static
    // function, including for stored values outside 0 to 255.
    RgbColour colour(c.value, c.value, c.value);
    EXPECT_EQ(colour.redText(c.outputType), c.text);
    EXPECT_EQ(colour.greenText(c.outputType), c.text);
    EXPECT_EQ(colour.blueText(c.outputType), c.text);
  }
}

// The words look decimal but are read as hexadecimal. Clamping 597 when the text is made is what
// still turns "255 0 0" into pure red.
TEST(RgbColourText, ThemeWordsGiveValidColoursInEveryFormat) {
  RgbColour colour("255 0 0");
  EXPECT_EQ(colour.red(), 597);
  EXPECT_EQ(colour.redText(0) + colour.greenText(0) + colour.blueText(0), "ff0000");
  EXPECT_EQ(colour.redText(4), "255");
  EXPECT_EQ(colour.redText(3), "1");
  EXPECT_EQ(colour.redText(2), "0");
}

// numberText pads to two characters but does not clamp, so -5 stays "-5" and 0xabc keeps three
// digits. Keeping values in range is the work of channelText, which gives "00" for -3 in the
// decimal notation.
TEST(RgbColourText, NumberAndFractionFormatting) {
  EXPECT_EQ(RgbColour::numberText(5, 10), "05");
  EXPECT_EQ(RgbColour::numberText(1234, 10), "1234");
  EXPECT_EQ(RgbColour::numberText(0, 16), "00");
  EXPECT_EQ(RgbColour::numberText(0xabc, 16), "abc");
  EXPECT_EQ(RgbColour::numberText(-5, 10), "-5");

  EXPECT_EQ(RgbColour::fractionText(0.5), "0.5");
  EXPECT_EQ(RgbColour::fractionText(1.0), "1");
  EXPECT_EQ(RgbColour::fractionText(0.25), "0.25");
  EXPECT_EQ(RgbColour::fractionText(0.784), "0.78");
  EXPECT_EQ(RgbColour::fractionText(0.996), "1");
  EXPECT_EQ(RgbColour::fractionText(0.004), "0");
  EXPECT_EQ(RgbColour::fractionText(-0.001), "0");  // never "-0"
}

TEST(ColourArithmetic, MixForIndentGuides) {
  struct Case {
    const char* first;
    const char* second;
    int red, green, blue;
  };
  // The result is a quarter of the first colour and three quarters of the second, rounded down:
  // 255/4 = 63.75 gives 0x3f, and 255*3/4 = 191.25 gives 0xbf. Without clamping first, the channel
  // 597 would give 149 instead of 63.
  const std::vector<Case> cases = {
      {"#ffffff", "#000000", 0x3f, 0x3f, 0x3f},
      {"#000000", "#ffffff", 0xbf, 0xbf, 0xbf},
      {"#102030", "#102030", 0x10, 0x20, 0x30},
      {"255 0 0", "#000000", 0x3f, 0, 0},      // out-of-range channel clamped first
      {"#000000", "255 0 0", 0xbf, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " with " + c.second);
    RgbColour mixed = sorvane::mixColourText(RgbColour(c.first), RgbColour(c.second));
    EXPECT_EQ(mixed.red(), c.red);
    EXPECT_EQ(mixed.green(), c.green);
    EXPECT_EQ(mixed.blue(), c.blue);
  }
}

// Small channels are divided by 12.92 and larger ones follow the power curve of sRGB. The three
// channel weights add up to 1, so the grey #808080 has the same luminance as linearChannel(128).
TEST(ColourArithmetic, Luminance) {
  EXPECT_FLOAT_EQ(sorvane::linearChannel(0), 0.0f);
  EXPECT_FLOAT_EQ(sorvane::linearChannel(255), 1.0f);
  EXPECT_NEAR(sorvane::linearChannel(10), 10.0 / 255.0 / 12.92, 1e-7);  // below the threshold
  EXPECT_NEAR(sorvane::linearChannel(128), 0.2158605, 1e-6);
  EXPECT_NEAR(sorvane::linearChannel(597), 1.0, 1e-6);  // clamped
  EXPECT_NEAR(sorvane::relativeLuminance(RgbColour("#ffffff")), 1.0, 1e-6);
  EXPECT_NEAR(sorvane::relativeLuminance(RgbColour("#000000")), 0.0, 1e-9);
  EXPECT_NEAR(sorvane::relativeLuminance(RgbColour("#ff0000")), 0.2126, 1e-6);
  EXPECT_NEAR(sorvane::relativeLuminance(RgbColour("#00ff00")), 0.7152, 1e-6);
  EXPECT_NEAR(sorvane::relativeLuminance(RgbColour("#808080")), 0.2158605, 1e-6);
}

TEST(TokenStyleDescription, Descriptions) {
  struct Case {
    const char* text;
    int red, green, blue;
    bool bold, italic, underline;
  };
  // The colour is parsed first and uses up its words, one after '#' or up to three without it;
  // only what follows can set flags. In "1 2 italic underline" the word "italic" becomes blue with
  // value 0, and only "underline" is left as a flag. Unknown words such as "bolder" are skipped,
  // and the parse goes on after them.
  const std::vector<Case> cases = {
      {"#3366cc bold underline", 51, 102, 204, true, false, true},
      {"#102030 italic Bold", 16, 32, 48, false, true, false},  // case-sensitive
      {"#12 bold", 0, 0, 0, false, false, false},               // short word ends the parse
      {"bold", 11, 0, 0, false, false, false},                  // spent on the colour
      {"bold italic underline", 11, 0, 0, false, false, false},
      {"ff 80 0 bold", 255, 128, 0, true, false, false},
      {"1 2 italic underline", 1, 2, 0, false, false, true},
      {"# 3366cc italic", 51, 102, 204, false, true, false},
      {"#3366cc   italic\tbolder underline  ", 51, 102, 204, false, true, true},
      {"#3366cc", 51, 102, 204, false, false, false},
      {"", 0, 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("description \"") + c.text + "\"");
    TokenStyle style(c.text);
    EXPECT_EQ(style.colour().red(), c.red);
    EXPECT_EQ(style.colour().green(), c.green);
    EXPECT_EQ(style.colour().blue(), c.blue);
    EXPECT_EQ(style.isBold(), c.bold);
    EXPECT_EQ(style.isItalic(), c.italic);
    EXPECT_EQ(style.isUnderline(), c.underline);
    // No description can set the custom text or the ANSI index, so these keep their defaults in
    // every row.
    EXPECT_FALSE(style.isCustomOnly());
    EXPECT_EQ(style.customStyle(), "");
    EXPECT_EQ(style.ansiColourIndex(), -1);
  }
}

// Parsing into an existing style replaces its colour and flags only. The preset values differ from
// the defaults, so a parse that reset the whole style would fail here.
TEST(TokenStyleDescription, LeavesCustomTextAndAnsiIndexAlone) {
  TokenStyle style;
  style.setCustomOnly(true);
  style.setCustomStyle("color:red");
  style.setAnsiColourIndex(9);
  style.parseDescription("#ffffff bold");
  EXPECT_TRUE(style.isCustomOnly());
  EXPECT_EQ(style.customStyle(), "color:red");
  EXPECT_EQ(style.ansiColourIndex(), 9);
  EXPECT_TRUE(style.isBold());
  EXPECT_EQ(style.colour().red(), 255);
}

// An ANSI index of -1 means that none has been set, since 0 could not be told from a real index.
TEST(TokenStyleConstruction, Defaults) {
  TokenStyle plain;
  EXPECT_EQ(plain.ansiColourIndex(), -1);
  EXPECT_FALSE(plain.isCustomOnly());
  EXPECT_FALSE(plain.isBold() || plain.isItalic() || plain.isUnderline());
  EXPECT_EQ(plain.colour().red() + plain.colour().green() + plain.colour().blue(), 0);

  // The flags are passed as bold, italic, underline. This constructor leaves the custom setting
  // and the ANSI index at the same defaults as the plain one.
  TokenStyle flags(RgbColour(1, 2, 3), true, false, true);
  EXPECT_TRUE(flags.isBold());
  EXPECT_FALSE(flags.isItalic());
  EXPECT_TRUE(flags.isUnderline());
  EXPECT_EQ(flags.colour().blue(), 3);
  EXPECT_FALSE(flags.isCustomOnly());
  EXPECT_EQ(flags.ansiColourIndex(), -1);
}

}  // namespace
