// PangoGenerator: span tags, escapes and body of Pango markup.
#include "generators/pangogenerator.h"

#include <iconv.h>

#include <ostream>

#include "platform/stringhelpers.h"
#include "generators/markuptext.h"
#include "generators/tagelements.h"

namespace sorvane {

namespace {

const char kSpanClose[] = "</span>";

}  // namespace

PangoGenerator::PangoGenerator() : CodeGenerator(PANGO) {
  // Pango keeps line breaks and blanks as they stand, so neither needs markup.
  newlineString = "\n";
  formatSpacer = " ";
  spacer = formatSpacer;
  escapeByTable = true;
}

PangoGenerator::~PangoGenerator() = default;

// ---- escapes and tags ----

std::string PangoGenerator::escapeChar(unsigned char c) {
  // The table starts at byte 128, so 0xE9 is looked up at index 105. An empty table means the
  // input is taken as UTF-8 and high bytes pass through.
  if (c >= 0x80 && !highByteTexts.empty()) return highByteTexts[c - 0x80];
  // Token text is element content, where a quote needs no entity; xmlCharText would write one.
  if (c == '"') return "\"";
  return xmlCharText(c, spacer);
}

void PangoGenerator::prepareConversion() {
  // Reuses the table while the encoding stays the same. An empty name is never taken as cached.
  if (encoding == convertedEncoding && !convertedEncoding.empty()) return;
  convertedEncoding = encoding;
  highByteTexts.clear();
  if (applyCase(encoding, kCaseLower) == "none" || isUtf8EncodingName(encoding)) return;
  // Filled before the converter is opened, so an encoding iconv doesn't know leaves U+FFFD for
  // every high byte and the markup is still valid UTF-8.
  highByteTexts.assign(128, kUtf8Replacement);
  iconv_t converter = iconv_open("UTF-8", encoding.c_str());
  if (converter == reinterpret_cast<iconv_t>(-1)) return;
  for (unsigned b = 0x80; b < 0x100; ++b) {
    char inByte = static_cast<char>(b);
    char outBytes[8];
    char* inPtr = &inByte;
    char* outPtr = outBytes;
    std::size_t inLeft = 1, outLeft = sizeof outBytes;
    // Resets the converter, so an incomplete sequence from the previous byte cannot affect this
    // one.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    // Accepts a byte only when it was consumed and gave output by itself. 0xE9 in ISO-8859-1
    // becomes C3 A9; a lead byte of a multibyte encoding keeps U+FFFD.
    if (iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1) && inLeft == 0 &&
        outPtr != outBytes)
      highByteTexts[b - 0x80].assign(outBytes, static_cast<std::size_t>(outPtr - outBytes));
  }
  iconv_close(converter);
}

std::string PangoGenerator::spanAttributes(const TokenStyle& style) {
  std::string attributes;
  const bool customOnly = style.isCustomOnly();
  if (!customOnly) {
    attributes += "foreground=\"#" + hexColour(style.colour()) + "\"";
    if (style.isBold()) attributes += " weight=\"bold\"";
    if (style.isItalic()) attributes += " style=\"italic\"";
    if (style.isUnderline()) attributes += " underline=\"single\"";
  }
  const std::string custom = style.customStyle();
  if (!custom.empty()) {
    // The blank separates the custom text from the attributes before it; a custom-only style has
    // none.
    if (!customOnly) attributes += " ";
    attributes += custom;
  }
  return attributes;
}

std::string PangoGenerator::styleOpenTag(const TokenStyle& style) { return "<span " + spanAttributes(style) + ">"; }

void PangoGenerator::buildTagTables() {
  openTags.assign(1, std::string());
  // Pango has no style sheet, so each tag carries its full attributes and must be rebuilt when the
  // theme changes.
  for (std::size_t i = 1; i < kFixedTagCount; ++i) openTags.push_back(styleOpenTag((theme.*kTagElements[i].style)()));
  closeTags.assign(kFixedTagCount, kSpanClose);
  closeTags[0].clear();
  guideOpenTag = styleOpenTag(theme.indentGuideStyle());
  guideCloseTag = kSpanClose;
}

std::string PangoGenerator::keywordStartTag(unsigned classIndex) {
  return styleOpenTag(theme.keywordStyle(keywordClassName(currentSyntax, classIndex)));
}

std::string PangoGenerator::keywordEndTag(unsigned) { return kSpanClose; }

// ---- document frame and body ----

std::string PangoGenerator::documentHeader() { return std::string(); }

std::string PangoGenerator::documentFooter() { return std::string(); }

long long PangoGenerator::pangoSize(const std::string& fontSizeText) {
  long long points = leadingInt(fontSizeText);
  // Pango refuses a negative size: it falls back like a missing number.
  if (points <= 0) points = 10;
  // Pango counts sizes in 1024ths of a point: "12" gives 12288.
  return points * 1024;
}

void PangoGenerator::writeBody() {
  prepareConversion();
  // Needs the table prepared just before. With a table, every high byte already comes out as valid
  // UTF-8; without one, broken sequences in the input must be repaired.
  repairUtf8 = highByteTexts.empty();
  *out << "<span size=\"" << pangoSize(fontSize()) << "\" font_family=\"" << xmlAttributeText(fontName()) << "\">";
  runTokenLoop();
  *out << kSpanClose;
}

}  // namespace sorvane
