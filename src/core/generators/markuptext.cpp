// Texts shared by the markup outputs.
#include "generators/markuptext.h"

#include <algorithm>

#include "engine/enginetypes.h"

namespace sorvane {

namespace {

// Builds the text fragments that markup outputs embed: escaped characters and attribute values,
// guarded character-data sections and comments, and CSS values. The functions keep no state
// between calls. Both attribute escapes and the character escape share one entity table, while
// font sizes are vetted before a unit is added and style declarations take their colour from the
// hex conversion.
const char kReplacementReference[] = "&#xFFFD;";

// The entity of '"', '&', '<' or '>'; null for any other byte.
const char* xmlEntity(char c) {
  switch (c) {
    case '"': return "&quot;";
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    default: return nullptr;
  }
}

}  // namespace

bool isUtf8EncodingName(const std::string& name) {
  std::string lower;
  for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower == "utf-8" || lower == "utf8";
}

bool isXmlForbiddenControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

// The blank is tested first and spacer goes out unescaped, so it may itself be an entity.
std::string xmlCharText(unsigned char c, const std::string& spacer) {
  if (c == ' ') return spacer;
  if (const char* entity = xmlEntity(static_cast<char>(c))) return entity;
  if (isXmlForbiddenControl(c)) return kReplacementReference;
  return std::string(1, static_cast<char>(c));
}

// Single quotes stay as they are, so the value must stand between double quotes. Control bytes
// also pass through.
std::string xmlAttributeText(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (const char* entity = xmlEntity(c))
      result += entity;
    else
      result += c;
  }
  return result;
}

std::string xmlCleanAttributeText(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text) {
    if (const char* entity = xmlEntity(c))
      result += entity;
    else if (isXmlForbiddenControl(static_cast<unsigned char>(c)))
      result += kReplacementReference;
    else
      result += c;
  }
  return result;
}

std::string characterDataSafe(std::string text) {
  // The replacement is 15 characters long and itself contains "]]>"; resuming behind it keeps the
  // loop from matching its own output forever.
  for (std::size_t at = text.find("]]>"); at != std::string::npos; at = text.find("]]>", at + 15))
    text.replace(at, 3, "]]]]><![CDATA[>");
  return text;
}

std::string cssCommentSafe(std::string text) {
  for (std::size_t at = text.find("*/"); at != std::string::npos; at = text.find("*/", at + 2))
    text.insert(at + 1, " ");
  return text;
}

std::string sizeInPoints(const std::string& size) {
  for (char c : size)
    if (!((c >= '0' && c <= '9') || c == '.')) return size;
  return size + "pt";
}

std::string cssFontSizeValue(const std::string& size) {
  // One byte outside letters, digits, '.' and '%' discards the whole size, so "x-large" gives
  // "10pt" and no ';' can end the declaration.
  for (char c : size)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '%'))
      return "10pt";
  return sizeInPoints(size);
}

std::string cssFontFamilyValue(const std::string& family) {
  static const char kHex[] = "0123456789abcdef";
  // Paired single quotes delimit CSS strings and stay; with an odd count each is escaped, as in
  // "O'Neil" to "O\27 Neil".
  const bool quotesPair = std::count(family.begin(), family.end(), '\'') % 2 == 0;
  std::string css;
  for (char ch : family) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool plain = c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       c == ' ' || c == ',' || c == '-' || c == '_' || c == '.' || (c == '\'' && quotesPair);
    if (plain) {
      css += ch;
    } else {
      // The blank ends the hexadecimal escape, so a following digit or letter is not read as part
      // of it: ';' becomes "\3b ".
      css += '\\';
      if (c >= 0x10) css += kHex[c >> 4];
      css += kHex[c & 0x0F];
      css += ' ';
    }
  }
  return css;
}

std::string hexColour(const RgbColour& colour) {
  return colour.redText(HTML) + colour.greenText(HTML) + colour.blueText(HTML);
}

std::string cssDeclarations(const std::string& colourProperty, const TokenStyle& style) {
  std::string css;
  const bool customOnly = style.isCustomOnly();
  if (!customOnly) {
    css += colourProperty + ":#" + hexColour(style.colour());
    if (style.isBold()) css += "; font-weight:bold";
    if (style.isItalic()) css += "; font-style:italic";
    if (style.isUnderline()) css += "; text-decoration:underline";
  }
  const std::string custom = style.customStyle();
  if (!custom.empty()) {
    // The separator is needed only after generated declarations; a custom-only style starts
    // directly with its own text.
    if (!customOnly) css += "; ";
    css += custom;
  }
  return css;
}

}  // namespace sorvane
