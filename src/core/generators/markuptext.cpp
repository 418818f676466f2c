// Texts shared by the markup outputs.
#include "generators/markuptext.h"

#include <algorithm>

#include "engine/enginetypes.h"

namespace sorvane {

namespace {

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

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

const char kUtf8Replacement[] = "\xEF\xBF\xBD";

bool isUtf8EncodingName(const std::string& name) {
  std::string lower;
  for (char c : name) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower == "utf-8" || lower == "utf8";
}

std::size_t utf8UnitAt(std::string_view text, std::size_t at, bool& valid) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  valid = true;
  if (lead < 0x80) return 1;
  // Continuation bytes the lead asks for, and the range of the first one
  // (which excludes overlong forms, surrogates and values above U+10FFFF).
  std::size_t needed = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    valid = false;
    return 1;
  }
  std::size_t length = 1;
  for (; length <= needed; ++length) {
    if (at + length >= text.size()) break;
    const unsigned char c = static_cast<unsigned char>(text[at + length]);
    if (c < low || c > high) break;
    low = 0x80;
    high = 0xBF;
  }
  valid = length == needed + 1;
  return length;
}

std::string utf8Repaired(std::string_view text, std::size_t start, std::size_t end) {
  // Units start at a byte that is no continuation byte, at most three bytes
  // before start; a continuation byte with none before it is a unit alone.
  std::size_t at = start;
  for (std::size_t back = 1; back <= 3 && back <= start && isContinuation(static_cast<unsigned char>(text[at])); ++back)
    if (!isContinuation(static_cast<unsigned char>(text[start - back]))) at = start - back;
  std::string result;
  result.reserve(end - start);
  while (at < end) {
    bool valid = true;
    const std::size_t length = utf8UnitAt(text, at, valid);
    const std::size_t unitEnd = at + length;
    if (unitEnd > start) {
      if (valid)
        result.append(text.data() + std::max(at, start), std::min(unitEnd, end) - std::max(at, start));
      else if (at >= start)
        result += kUtf8Replacement;
    }
    at = unitEnd;
  }
  return result;
}

bool isXmlForbiddenControl(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

std::string xmlCharText(unsigned char c, const std::string& spacer) {
  if (c == ' ') return spacer;
  if (const char* entity = xmlEntity(static_cast<char>(c))) return entity;
  if (isXmlForbiddenControl(c)) return kReplacementReference;
  return std::string(1, static_cast<char>(c));
}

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
  for (char c : size)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '%'))
      return "10pt";
  return sizeInPoints(size);
}

std::string cssFontFamilyValue(const std::string& family) {
  static const char kHex[] = "0123456789abcdef";
  const bool quotesPair = std::count(family.begin(), family.end(), '\'') % 2 == 0;
  std::string css;
  for (char ch : family) {
    const unsigned char c = static_cast<unsigned char>(ch);
    const bool plain = c >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       c == ' ' || c == ',' || c == '-' || c == '_' || c == '.' || (c == '\'' && quotesPair);
    if (plain) {
      css += ch;
    } else {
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
    if (!customOnly) css += "; ";
    css += custom;
  }
  return css;
}

}  // namespace sorvane
