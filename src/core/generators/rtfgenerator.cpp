// RtfGenerator: escapes, style tags, colour table, style sheet and the
// document frame of RTF output.
#include "generators/rtfgenerator.h"

#include <algorithm>
#include <ostream>
#include <sstream>
#include <vector>

#include "platform/stringhelpers.h"
#include "generators/tagelements.h"

namespace sorvane {

namespace {

// The style-sheet name of each element index 0-12.
const char* const kSheetNames[kFixedTagCount] = {
    "SV Default",
    "SV String",
    "SV Number",
    "SV SL Comment",
    "SV ML Comment",
    "SV Escape Character",
    "SV Directive",
    "SV Directive String",
    "SV Line",
    "SV Operator",
    "SV Interpolation",
    "SV Error",
    "SV Warning",
};

// Colour and style number of element index i; keyword class k is element
// index k + 13.
constexpr int kColourOffset = 2;

// The Latin-1 letters written as hexadecimal escapes outside UTF-8 mode.
bool isEscapedLatin1(unsigned char c) {
  switch (c) {
    case 0xC0: case 0xC1: case 0xC4: case 0xC8: case 0xC9: case 0xD2:
    case 0xD3: case 0xD6: case 0xD9: case 0xDA: case 0xDC: case 0xDF:
    case 0xE0: case 0xE1: case 0xE4: case 0xE8: case 0xE9: case 0xF2:
    case 0xF3: case 0xF6: case 0xF9: case 0xFA: case 0xFC:
      return true;
    default:
      return false;
  }
}

// "\'" and the two lower-case hexadecimal digits of c.
std::string hexEscape(unsigned char c) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text = "\\'";
  text += kDigits[c >> 4];
  text += kDigits[c & 0x0F];
  return text;
}

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// The smallest code point a UTF-8 sequence of that many bytes may carry.
std::uint32_t smallestCodePoint(int sequenceLength) {
  switch (sequenceLength) {
    case 2: return 0x80;
    case 3: return 0x800;
    default: return 0x10000;
  }
}

// A Unicode scalar value that a sequence of that length may encode.
bool validCodePoint(std::uint32_t codePoint, int sequenceLength) {
  return codePoint >= smallestCodePoint(sequenceLength) && codePoint <= 0x10FFFF &&
         (codePoint < 0xD800 || codePoint > 0xDFFF);
}

// Number of continuation bytes after the first byte of a sequence; -1 for
// a byte that cannot start a sequence.
int continuationCount(unsigned char first) {
  if (first >= 0xC0 && first <= 0xDF) return 1;
  if (first >= 0xE0 && first <= 0xEF) return 2;
  if (first >= 0xF0 && first <= 0xF7) return 3;
  return -1;
}

// Decodes the UTF-8 sequence at text[at]; advances at. False (at moved by
// one byte) for a byte that does not start a valid sequence.
bool nextCodePoint(const std::string& text, std::size_t& at, std::uint32_t& codePoint) {
  const unsigned char first = static_cast<unsigned char>(text[at]);
  const int more = continuationCount(first);
  if (more < 0 || at + static_cast<std::size_t>(more) >= text.size()) {
    ++at;
    return false;
  }
  std::uint32_t value = first & (0x3F >> more);
  for (int i = 1; i <= more; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
    if ((c & 0xC0) != 0x80) {
      ++at;
      return false;
    }
    value = value * 64 + (c & 0x3F);
  }
  if (!validCodePoint(value, more + 1)) {
    ++at;
    return false;
  }
  at += static_cast<std::size_t>(more) + 1;
  codePoint = value;
  return true;
}

// A channel value as the colour tables use it.
long long clampedChannel(int value) { return std::min(255, std::max(0, value)); }

}  // namespace

RtfGenerator::RtfGenerator()
    : CodeGenerator(RTF),
      pageSizes{
          {"a3", {16837, 23811}}, {"a4", {11905, 16837}},  {"a5", {8390, 11905}},
          {"b4", {14173, 20012}}, {"b5", {9977, 14173}},   {"b6", {7086, 9977}},
          {"letter", {12240, 15840}}, {"legal", {12240, 20163}},
      },
      pageSizeName("a4"),
      charStylesOn(false),
      pageColourOn(false),
      utf8Mode(false),
      pendingCodePoint(0),
      pendingBytes(0),
      sequenceBytes(0) {
  newlineString = "}\\par\\pard\n\\cbpat1{";
  spacer = " ";
  formatSpacer = " ";
}

RtfGenerator::~RtfGenerator() = default;

// ---- options ----

void RtfGenerator::setPageSize(const std::string& size) {
  if (pageSizes.count(size) != 0) pageSizeName = size;
}

void RtfGenerator::setCharStyles(bool on) { charStylesOn = on; }

void RtfGenerator::setPageColor(bool on) { pageColourOn = on; }

// ---- escapes ----

std::string RtfGenerator::unicodeEscape(std::uint32_t codePoint) {
  if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) codePoint = kReplacementCharacter;
  if (codePoint <= 0xFFFF) {
    const long value = codePoint > 0x7FFF ? static_cast<long>(codePoint) - 0x10000 : static_cast<long>(codePoint);
    return "\\u" + std::to_string(value) + "?";
  }
  const long high = static_cast<long>(codePoint >> 10) - 10304;
  const long low = 9216 - static_cast<long>(codePoint & 0x3FF);
  return "\\u" + std::to_string(high) + "?\\u-" + std::to_string(low) + "?";
}

std::string RtfGenerator::finishSequence() {
  if (pendingBytes == 0) return std::string();
  pendingBytes = 0;
  pendingCodePoint = 0;
  sequenceBytes = 0;
  return unicodeEscape(kReplacementCharacter);
}

std::string RtfGenerator::escapeChar(unsigned char c) {
  if ((utf8Mode && c >= 0x80) || pendingBytes != 0) {
    if (pendingBytes == 0) {
      const int more = continuationCount(c);
      // A stray continuation byte or a byte that UTF-8 never uses.
      if (more < 0) return unicodeEscape(kReplacementCharacter);
      pendingCodePoint = c & (0x3Fu >> more);
      pendingBytes = more;
      sequenceBytes = more + 1;
      return std::string();
    }
    // A byte that does not continue the sequence cuts it; the byte itself
    // is written as it would be on its own.
    if ((c & 0xC0) != 0x80) {
      std::string text = finishSequence();
      return text + escapeChar(c);
    }
    pendingCodePoint = pendingCodePoint * 64 + (c & 0x3Fu);
    if (--pendingBytes != 0) return std::string();
    const std::uint32_t codePoint = pendingCodePoint;
    const int length = sequenceBytes;
    pendingCodePoint = 0;
    sequenceBytes = 0;
    return unicodeEscape(validCodePoint(codePoint, length) ? codePoint : kReplacementCharacter);
  }
  if (c >= '0' && c <= '9') {
    std::string group = "{";
    group += static_cast<char>(c);
    group += '}';
    return group;
  }
  if (c == '\\' || c == '{' || c == '}') {
    std::string escaped = "\\";
    escaped += static_cast<char>(c);
    return escaped;
  }
  if (isEscapedLatin1(c)) return hexEscape(c);
  return std::string(1, static_cast<char>(c));
}

bool RtfGenerator::utf8Requested() const { return applyCase(encoding, kCaseLower) == "utf-8"; }

std::string RtfGenerator::rtfText(const std::string& text) const {
  const bool utf8 = utf8Requested();
  std::string result;
  result.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '\\' || c == '{' || c == '}') {
      result += '\\';
      result += static_cast<char>(c);
      ++at;
    } else if (c == ';') {
      // The separator of table entries.
      result += hexEscape(c);
      ++at;
    } else if (c < 0x80) {
      result += static_cast<char>(c);
      ++at;
    } else if (utf8) {
      std::uint32_t codePoint = kReplacementCharacter;
      nextCodePoint(text, at, codePoint);
      result += unicodeEscape(codePoint);
    } else {
      result += hexEscape(c);
      ++at;
    }
  }
  return result;
}

// ---- tags ----

std::string RtfGenerator::styleOpenTag(int elementIndex, const TokenStyle& style) const {
  const std::string number = std::to_string(elementIndex + kColourOffset);
  std::string tag = "{";
  if (charStylesOn) tag += "\\*\\cs" + number;
  tag += "\\cf" + number + "{";
  if (style.isBold()) tag += "\\b ";
  if (style.isItalic()) tag += "\\i ";
  if (style.isUnderline()) tag += "\\ul ";
  return tag;
}

std::string RtfGenerator::styleCloseTag(const TokenStyle& style) {
  std::string tag;
  if (style.isBold()) tag += "\\b0 ";
  if (style.isItalic()) tag += "\\i0 ";
  if (style.isUnderline()) tag += "\\ul0 ";
  tag += "}}";
  return tag;
}

TokenStyle RtfGenerator::elementStyle(int elementIndex) const { return (theme.*kTagElements[elementIndex].style)(); }

TokenStyle RtfGenerator::keywordClassStyle(unsigned classIndex) const {
  return theme.keywordStyle(keywordClassName(currentSyntax, classIndex));
}

void RtfGenerator::buildTagTables() {
  openTags.clear();
  closeTags.clear();
  for (int i = 0; i < static_cast<int>(kFixedTagCount); ++i) {
    const TokenStyle style = elementStyle(i);
    openTags.push_back(styleOpenTag(i, style));
    closeTags.push_back(styleCloseTag(style));
  }
}

std::string RtfGenerator::keywordStartTag(unsigned classIndex) {
  return styleOpenTag(static_cast<int>(classIndex + kFixedTagCount), keywordClassStyle(classIndex));
}

std::string RtfGenerator::keywordEndTag(unsigned classIndex) { return styleCloseTag(keywordClassStyle(classIndex)); }

// ---- header texts ----

std::string RtfGenerator::colourTableEntry(const RgbColour& colour) {
  return "\\red" + colour.redText(RTF) + "\\green" + colour.greenText(RTF) + "\\blue" + colour.blueText(RTF) + ";";
}

long long RtfGenerator::fontSizeNumber() const {
  const long long size = leadingInt(fontSize());
  // A size that is not positive would give RTF readers no usable font.
  return size > 0 ? 2 * size : 20;
}

long long RtfGenerator::shapeFillColour(const RgbColour& colour) {
  return clampedChannel(colour.red()) + 256 * clampedChannel(colour.green()) +
         65536 * clampedChannel(colour.blue());
}

namespace {

// The entry text of the style sheet with an escaped name.
std::string styleEntryText(int number, const TokenStyle& style, long long fontSize, const std::string& escapedName) {
  const std::string n = std::to_string(number);
  std::string entry = "{\\*\\cs" + n + "\\additive\\cf" + n + "\\f1\\fs" + std::to_string(fontSize);
  if (style.isBold()) entry += "\\b";
  if (style.isItalic()) entry += "\\i";
  if (style.isUnderline()) entry += "\\ul";
  entry += "\\sbasedon222\\snext0 " + escapedName + ";}\n";
  return entry;
}

}  // namespace

std::string RtfGenerator::charStyleEntry(int elementIndex, const TokenStyle& style, const std::string& name) const {
  return styleEntryText(elementIndex + kColourOffset, style, fontSizeNumber(), rtfText(name));
}

// ---- document frame ----

std::string RtfGenerator::documentHeader() {
  utf8Mode = utf8Requested();
  std::ostringstream header;
  header << "{\\rtf1\\ansi \\deff1";
  header << "{\\fonttbl{\\f1\\fmodern\\fprq1\\fcharset0 " << rtfText(fontName()) << ";}}";

  static const std::vector<std::string> kNoClasses;
  const std::vector<std::string>& classNames = currentSyntax ? currentSyntax->keywordClassNames() : kNoClasses;
  const int classCount = static_cast<int>(classNames.size());

  header << "{\\colortbl;" << colourTableEntry(theme.canvasColour());
  for (int i = 0; i < static_cast<int>(kFixedTagCount); ++i) header << colourTableEntry(elementStyle(i).colour());
  for (const std::string& name : classNames) header << colourTableEntry(theme.keywordStyle(name).colour());
  if (showIndentGuides) {
    const TokenStyle guide = theme.indentGuideStyle();
    header << colourTableEntry(guide.colour());
    guideOpenTag = styleOpenTag(classCount + static_cast<int>(kFixedTagCount), guide);
    guideCloseTag = styleCloseTag(guide);
  }
  header << "}\n";

  if (charStylesOn) {
    const long long size = fontSizeNumber();
    header << "{\\stylesheet{\n";
    for (int i = 0; i < static_cast<int>(kFixedTagCount); ++i)
      header << styleEntryText(i + kColourOffset, elementStyle(i), size, rtfText(kSheetNames[i]));
    for (int k = 0; k < classCount; ++k) {
      // Class letters go on in character-code order after 'Z'.
      const std::uint32_t letter = 65u + static_cast<std::uint32_t>(k);
      const std::string letterText =
          letter < 0x80 ? rtfText(std::string(1, static_cast<char>(letter))) : unicodeEscape(letter);
      header << styleEntryText(k + static_cast<int>(kFixedTagCount) + kColourOffset,
                               theme.keywordStyle(classNames[static_cast<std::size_t>(k)]), size,
                               rtfText("SV Keyword ") + letterText);
    }
    header << "}}\n";
  }

  if (pageColourOn) {
    header << "\\viewbksp1\\ilfomacatclnup0{\\*\\background{\\shp{{\\*\\shpinst\\shpleft0\\shptop0\\shpright0"
              "\\shpbottom0\\shpfhdr0\\shpbxmargin\\shpbymargin\\shpwr0\\shpwrk0\\shpfblwtxt1\\shpz0\\shplid1025"
              "{\\sp{\\sn shapeType}{\\sv 1}}{\\sp{\\sn fillColor}{\\sv "
           << shapeFillColour(theme.canvasColour())
           << "}}{\\sp{\\sn fFilled}{\\sv 1}}{\\sp{\\sn lineWidth}{\\sv 0}}{\\sp{\\sn fLine}{\\sv 0}}"
              "{\\sp{\\sn bWMode}{\\sv 9}}{\\sp{\\sn fBackground}{\\sv 1}}}}}}\n";
  }

  const PageSize& page = pageSizes.at(pageSizeName);
  header << "\\paperw" << page.width << "\\paperh" << page.height;
  header << "\\margl1134\\margr1134\\margt1134\\margb1134\\sectd";
  header << "\\plain\\f1\\fs" << fontSizeNumber();
  return header.str();
}

std::string RtfGenerator::documentFooter() { return "}"; }

void RtfGenerator::writeBody() {
  // Every document, fragments included, starts with no UTF-8 sequence open
  // and in the mode of the output encoding in force.
  pendingBytes = 0;
  pendingCodePoint = 0;
  sequenceBytes = 0;
  utf8Mode = utf8Requested();
  // The escape is a function of the byte alone outside UTF-8 mode.
  escapeByTable = !utf8Mode;
  // Broken sequences become U+FFFD where their bytes stand.
  repairUtf8 = utf8Mode;

  *out << "\n\\pard \\cbpat1{";
  runTokenLoop();
  // A sequence cut by the end of the input.
  *out << finishSequence() << "}\n";
  out->flush();
}

}  // namespace sorvane
